/*
 * Runs the second-phase head through four event timelines whose frame tables call back into the
 * head, plus per-step following, slowing and time-out checks. The constructor fills all four
 * timelines from the tables below through one shared runner deque and starts only the damage one,
 * which hits advance instead of frames. Activate starts appear, whose frame 150 starts attack.
 * Attack restarts muzzle patterns by slot and opens and closes a guard window. A defeat begins
 * once, by 3000 damage or by the time-out: it stops the attack and the muzzles and starts the weak
 * point's destruction, and 90 frames later the head stops following its model and drifts.
 */
#include "game/bosses/Boss4Head.h"

#include "game/bosses/Boss4LayerParts.h"
#include "game/bosses/Boss4Weapons.h"
#include "game/stage/StaticModelRoot.h"
#include "game/stage/WorldBullets.h"
#include "game/stage/WorldEventLog.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldSound.h"
#include "game/stage/WorldStage.h"

namespace mareldon {

namespace {

using H = Boss4LayerPart23;
using Event = BodyEvent<Boss4LayerPart23>;

constexpr float kDegreesPerRadian = 57.29578f;

// Each table lists the entries of one frame in the order they run (see AddSchedule).
const Event kAppear[] = {
    {0, &H::AppearBegin, "appear.begin"},
    {150, &H::StopThis, "appear.stop"},
    {150, &H::AttackBegin, "appear.attack"},
};

// One 2041-frame pass; at 2040 Loop hands the timeline to TimelineLoopCallback. Entries at the
// same frame run in order, so at 0 each eye's pattern 1 restarts before pattern 0, and at 1710
// medarion2's pattern 2 before 0. Guard at 840 and Unguard at 1160 bound the window in which
// AddDamage drops hits and the time-out waits.
const Event kAttack[] = {
    {0, &H::Restart<kBoss4UMeL2, 1>, "head.L1"},
    {0, &H::Restart<kBoss4UMeL2, 0>, "head.L0"},
    {0, &H::Restart<kBoss4UMeR2, 1>, "head.R1"},
    {0, &H::Restart<kBoss4UMeR2, 0>, "head.R0"},
    {780, &H::Restart<kBoss4UMeL2, 2>, "head.L2"},
    {780, &H::Restart<kBoss4UMeR2, 2>, "head.R2"},
    {840, &H::Restart<kBoss4Medarion2, 1>, "head.medarion2.1"},
    {840, &H::Guard, "head.guard"},
    {1160, &H::Restart<kBoss4UMeL2, 3>, "head.L3"},
    {1160, &H::Restart<kBoss4UMeR2, 3>, "head.R3"},
    {1160, &H::Unguard, "head.unguard"},
    {1260, &H::Restart<kBoss4UMeL2, 4>, "head.L4"},
    {1260, &H::Restart<kBoss4UMeR2, 4>, "head.R4"},
    {1320, &H::Restart<kBoss4UMeL2, 5>, "head.L5"},
    {1320, &H::Restart<kBoss4UMeR2, 5>, "head.R5"},
    {1380, &H::Restart<kBoss4UMeL2, 6>, "head.L6"},
    {1380, &H::Restart<kBoss4UMeR2, 6>, "head.R6"},
    {1440, &H::Restart<kBoss4UMeL2, 5>, "head.L5"},
    {1440, &H::Restart<kBoss4UMeR2, 5>, "head.R5"},
    {1500, &H::Restart<kBoss4UMeL2, 4>, "head.L4"},
    {1500, &H::Restart<kBoss4UMeR2, 4>, "head.R4"},
    {1560, &H::Restart<kBoss4UMeL2, 5>, "head.L5"},
    {1560, &H::Restart<kBoss4UMeR2, 5>, "head.R5"},
    {1620, &H::Restart<kBoss4UMeL2, 6>, "head.L6"},
    {1620, &H::Restart<kBoss4UMeR2, 6>, "head.R6"},
    {1710, &H::Restart<kBoss4Medarion2, 2>, "head.medarion2.2"},
    {1710, &H::Restart<kBoss4Medarion2, 0>, "head.medarion2.0"},
    {2040, &H::Loop, "head.loop"},
};

// Fed by AddDamage rather than by frames, so its time is the weak point's summed damage; Beaten
// runs when the sum reaches 3000.
const Event kDamage[] = {
    {3000, &H::Beaten, "head.damage.3000"},
};

const Event kDefeat[] = {
    {0, &H::DefeatBegin, "head.defeat.begin"},
    {90, &H::Release, "head.defeat.release"},
    {900, &H::DefeatEnd, "head.defeat.end"},
};

template <typename T, size_t N>
constexpr int32_t Count(const T (&)[N]) {
    return int32_t(N);
}

}  // namespace

Boss4LayerPart23::Boss4LayerPart23(TaskObject* parentTask, NodeSpawnInfo& info)
    : EnemySubPart(parentTask, info, kDurability), root(FindAncestor<Boss4LayerPart0>(this, 1, info.name)) {
    visible = 0;
    hittable = 0;
    // Built hidden: the sweep keeps it so until the body's defeat shows it.
    heldHidden = 1;
    nodeDrawSelf = 0;
    nodeChildren = 0;
    SetUpdateSelf(false);
    SetDrawSelf(false);
    attack = new EventTimeline(this);
    appear = new EventTimeline(this);
    defeat = new EventTimeline(this);
    damage = new EventTimeline(this);
    // All four schedules append to the one runners deque; a deque keeps earlier elements at their
    // addresses when more are appended.
    AddSchedule(*appear, this, kAppear, Count(kAppear), runners);
    AddSchedule(*attack, this, kAttack, Count(kAttack), runners);
    AddSchedule(*damage, this, kDamage, Count(kDamage), runners);
    AddSchedule(*defeat, this, kDefeat, Count(kDefeat), runners);
    // Only the damage timeline starts here. OnUpdatePre never feeds it, so it advances only
    // through AddDamage.
    damage->Start();
    if (root != nullptr)
        root->head = this;
}

void Boss4LayerPart23::RegisterMuzzle(int32_t slot, Boss4Muzzle* muzzle) {
    if (slot >= 0 && slot < kBoss4HeadSlotCount)
        muzzles[slot] = muzzle;
}

void Boss4LayerPart23::RegisterWeakPoint(Boss4LayerPart* part) {
    weakPoint = part;
}

Boss4Muzzle* Boss4LayerPart23::Muzzle(int32_t slot) const {
    return slot >= 0 && slot < kBoss4HeadSlotCount ? muzzles[slot].Get() : nullptr;
}

void Boss4LayerPart23::RestartPattern(int32_t slot, int32_t pattern) {
    if (Boss4Muzzle* muzzle = Muzzle(slot))
        muzzle->Restart(pattern);
}

void Boss4LayerPart23::LogEvent(const char* label, int32_t frame) {
    if (WorldEventLog* log = BossLog(world))
        log->RecordFormat("BossEvent", "%s %d", label, frame);
}

void Boss4LayerPart23::Activate() {
    heldHidden = 0;
    nodeDrawSelf = 1;
    nodeChildren = 1;
    SetUpdateSelf(true);
    SetDrawSelf(true);
    // Its own layer stays undrawn; the parts under it show.
    visible = 0;
    appear->Start();
    if (WorldEventLog* log = BossLog(world))
        log->Record("BossShown", name.Text());
}

void Boss4LayerPart23::AddDamage(float amount) {
    // Hits that land while guarded or after the time-out are dropped, not deferred.
    if (guarded != 0 || timedOut != 0)
        return;
    damage->AddTime(amount);
}

void Boss4LayerPart23::StartDefeat() {
    // Both Beaten and the time-out path in OnUpdatePre call this; the flag keeps the defeat
    // timeline from restarting at frame 0.
    if (defeatStarted != 0)
        return;
    defeatStarted = 1;
    defeat->Start();
}

void Boss4LayerPart23::OnUpdatePre() {
    // Each step feeds appear, attack and defeat the frames since the last call; lastFrame starts
    // at 0, so the first call feeds the whole step count so far.
    const int32_t frame = GetStepCount();
    const float fed = float(frame - lastFrame);
    attack->AddTime(fed);
    appear->AddTime(fed);
    defeat->AddTime(fed);
    lastFrame = frame;
    if (released == 0)
        FollowHeadModel();
    else
        Drift();
    // Once DefeatBegin sets slowing, the head clock's time scale falls by 0.008333334 per step and
    // clamps at 0: from 1.0 it reaches 0 after 120 steps.
    if (slowing != 0 && headClock != nullptr) {
        const float rate = headClock->timeScale - 0.008333334f;
        headClock->timeScale = rate > 0.0f ? rate : 0.0f;
    }
    // Checked only until it fires: at 1 second or less left, the stage time limit is switched off
    // and timedOut stays set.
    if (timedOut == 0 && world != nullptr && world->Stage().GetTimeLeft() <= 1.0f) {
        timedOut = 1;
        world->Stage().SetTimeLimitEnabled(false);
        if (WorldEventLog* log = BossLog(world))
            log->Record("BossTimedOut", "head");
    }
    // A time-out inside a guarded window waits for the window's end.
    if (timedOut != 0 && guarded == 0)
        StartDefeat();
}

void Boss4LayerPart23::FollowHeadModel() {
    if (headModel == nullptr)
        return;
    Object3D* node = nullptr;
    headModel->ForEachChildNode([&node](Object3D& child) {
        if (node == nullptr)
            node = &child;
    });
    if (node == nullptr)
        return;
    SetPosition(node->GetWorldPosition());
    SetRotation(node->GetRotation());
    SetScale(node->GetScale());
    SetPivot(node->GetPivot());
}

void Boss4LayerPart23::Drift() {
    // Built on the first drifting step, under the time-scale owner or else the stage's world root,
    // at the head's world position; with neither, the step does nothing.
    if (follow == nullptr) {
        Object3D* source = timeScaleOwner != nullptr
                               ? timeScaleOwner
                               : (world != nullptr ? world->Stage().GetWorldRoot() : nullptr);
        if (source == nullptr)
            return;
        follow = new Object3D(source, 0);
        follow->SetPosition(GetWorldPosition());
    }
    const Vec3 target = follow->GetPosition();
    const Vec3 at = GetPosition();
    // Each axis steps from the head's position toward the follow object's. Then the follow object
    // moves 0.026 down in y and 0.025 up in z, so the head trails a target that keeps leaving.
    SetPosition(
        Vec3{approach.Step(target.x, at.x), approach.Step(target.y, at.y), approach.Step(target.z, at.z)});
    follow->SetPosition(Vec3{target.x, target.y - 0.026f, target.z + 0.025f});
    const Vec3 rotation = GetRotation();
    // The z rotation is brought into about [0, 360) degrees (e.g. -30 becomes 330); then the
    // tracker pulls it toward 0 and it goes back to radians.
    float degrees = rotation.z * kDegreesPerRadian;
    if (degrees > 359.0f)
        degrees -= 360.0f;
    if (degrees < 0.0f)
        degrees += 360.0f;
    degrees = tracker.Update(0.0f, degrees);
    SetRotation(Vec3{rotation.x, rotation.y, degrees * kBossRadiansPerDegree});
}

// ---- schedule actions ------------------------------------------------------------------------

void Boss4LayerPart23::AppearBegin(EventTimeline&) {
    // headClock is created only once; the head model hangs under it, so the slowing in OnUpdatePre
    // acts on that model's clock.
    FreezePose(*this);
    if (headClock == nullptr && world != nullptr && world->Stage().GetWorldRoot() != nullptr) {
        headClock = new StaticModelRoot(world->Stage().GetWorldRoot());
        headClock->timeScale = 1.0f;
        auto* model = new StaticModelPart(headClock);
        if (BindNamedModel(*model, String(kHeadModel)))
            headModel = model;
    }
    if (weakPoint != nullptr)
        weakPoint->SetHittable(true);
}

void Boss4LayerPart23::AttackBegin(EventTimeline&) {
    attack->Start();
}

void Boss4LayerPart23::StopThis(EventTimeline& t) {
    t.Stop();
}

void Boss4LayerPart23::Guard(EventTimeline&) {
    guarded = 1;
}

void Boss4LayerPart23::Unguard(EventTimeline&) {
    guarded = 0;
}

void Boss4LayerPart23::Loop(EventTimeline& t) {
    TimelineLoopCallback(*this, t);
}

void Boss4LayerPart23::Beaten(EventTimeline& t) {
    // After a time-out, OnUpdatePre starts the defeat. The damage timeline is left running here,
    // but AddDamage no longer feeds it.
    if (timedOut != 0)
        return;
    StartDefeat();
    t.Stop();
}

void Boss4LayerPart23::DefeatBegin(EventTimeline&) {
    slowing = 1;
    // Stopping attack first keeps its table from restarting any pattern once the muzzles below are
    // stopped; the spare slots are not stopped.
    attack->Stop();
    for (int32_t slot : {kBoss4Medarion2, kBoss4UMeR2, kBoss4UMeL2}) {
        if (Boss4Muzzle* muzzle = Muzzle(slot))
            muzzle->StopAll();
    }
    if (world != nullptr) {
        world->Stage().SetTimeLimitEnabled(false);
        world->Bullets().CancelAllEnemyBullets();
    }
    if (weakPoint != nullptr) {
        // The weak point's destruction runs from here to its stage-clear step; making it
        // unhittable keeps further damage from reaching AddDamage.
        weakPoint->StartDestruction();
        weakPoint->SetHittable(false);
    }
    if (world != nullptr)
        world->Sound().PlayExplosionSeRandom();
}

void Boss4LayerPart23::Release(EventTimeline&) {
    released = 1;
    if (world != nullptr)
        world->Sound().PlayExplosionSeRandom();
}

void Boss4LayerPart23::DefeatEnd(EventTimeline& t) {
    if (world != nullptr)
        world->Sound().PlayExplosionSeRandom();
    t.Stop();
}

}  // namespace mareldon
