/*
 * Runs the stage-5 boss as three controllers (the ball, then the mandala's centre and ring) plus
 * the weak points that take their hits. Each controller owns event timelines built from the
 * frame-keyed tables below. Every frame its OnUpdatePre feeds those timelines the stage frames
 * elapsed since the last call, and the entries that come due restart muzzle patterns by slot, stop
 * their own timeline or start another. The damage and trigger timelines are not fed frames; they
 * advance only by the damage that weak points pass to their owner. The ball's defeat ends in
 * HandOver, which wakes the centre and ring through the shared mandala root and hides the ball.
 * RegisterBoss5 maps each model layer name to the builder that spawns its node.
 */
#include "game/bosses/Boss5Body.h"

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/RotationTrack.h"
#include "game/bosses/Boss5Cube.h"
#include "game/objects/LayerEnemy.h"
#include "game/stage/EffectModel.h"
#include "game/stage/Emitters.h"
#include "game/stage/StageNodeRegistry.h"
#include "game/stage/StaticModelRoot.h"
#include "game/stage/WorldBullets.h"
#include "game/stage/WorldEffects.h"
#include "game/stage/WorldEventLog.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldSound.h"
#include "game/stage/WorldStage.h"

namespace mareldon {

namespace {

using Ball = Boss5Body;
using Centre = Boss5MandaraLayerPart0;
using Ring = Boss5MandaraLayerPart22;
using Weak = Boss5WeakPoint;

// Each table lists the entries of one frame in the order they run (see AddSchedule).
const BodyEvent<Ball> kBallStart[] = {
    {Ball::kFightStart, &Ball::FightStart, "ball.start"},
    {Ball::kFightStart, &Ball::StopThis, "ball.start.stop"},
};

// Frames on the ball's attack timeline. Patterns 7 and 8 alternate every 60 frames from 1080 to
// 1320, followed by 9 at 1380 and 10 and 11 together at 1500. The entry at 1980 hands the timeline
// to Loop.
const BodyEvent<Ball> kBallAttack[] = {
    {0, &Ball::Patterns0And1, "ball.0.1"}, {120, &Ball::Pattern2, "ball.2"},
    {240, &Ball::Pattern3, "ball.3"},      {480, &Ball::Patterns4And5, "ball.4.5"},
    {600, &Ball::Pattern6, "ball.6"},      {1080, &Ball::Pattern7, "ball.7"},
    {1140, &Ball::Pattern8, "ball.8"},     {1200, &Ball::Pattern7, "ball.7"},
    {1260, &Ball::Pattern8, "ball.8"},     {1320, &Ball::Pattern7, "ball.7"},
    {1380, &Ball::Pattern9, "ball.9"},     {1500, &Ball::Patterns10And11, "ball.10.11"},
    {1980, &Ball::Loop, "ball.loop"},
};

// OnUpdatePre never feeds this timeline frames, so 4500 is a damage total rather than a time.
// Beaten runs first, and then StopThis halts the timeline so the entry cannot come due again.
const BodyEvent<Ball> kBallDamage[] = {
    {4500, &Ball::Beaten, "ball.damage.4500"},
    {4500, &Ball::StopThis, "ball.damage.stop"},
};

// The ball's defeat in order: slow down and stop firing, home at 180, burst at 240, the weak
// point's destruction at 270, recovery effects at 330, and the hand-over to the mandala at 360.
const BodyEvent<Ball> kBallDefeat[] = {
    {0, &Ball::DefeatBegin, "ball.defeat.begin"},   {180, &Ball::HomingBegin, "ball.defeat.home"},
    {240, &Ball::Burst, "ball.defeat.burst"},       {270, &Ball::WeakPointGoes, "ball.defeat.weak"},
    {330, &Ball::Recovery, "ball.defeat.recovery"}, {360, &Ball::HandOver, "ball.defeat.handover"},
    {360, &Ball::StopThis, "ball.defeat.stop"},
};

// Once the centre is activated, it appears for 180 frames. AppearAttack then starts the attack
// timeline, and the appear timeline stops itself on the same frame.
const BodyEvent<Centre> kCentreAppear[] = {
    {0, &Centre::Appear, "centre.appear"},
    {180, &Centre::AppearAttack, "centre.appear.attack"},
    {180, &Centre::StopThis, "centre.appear.stop"},
};

// Pattern 1 fires four times in two pairs 60 frames apart. No entry uses pattern 3 of the medarion
// muzzle.
const BodyEvent<Centre> kCentreAttack[] = {
    {120, &Centre::Pattern0, "centre.0"},  {1020, &Centre::Pattern1, "centre.1"},
    {1080, &Centre::Pattern1, "centre.1"}, {1260, &Centre::Pattern1, "centre.1"},
    {1320, &Centre::Pattern1, "centre.1"}, {1620, &Centre::Pattern2, "centre.2"},
    {2280, &Centre::Pattern4, "centre.4"}, {2310, &Centre::Pattern5, "centre.5"},
    {2700, &Centre::Pattern6, "centre.6"}, {2820, &Centre::Loop, "centre.loop"},
};

// This entry has no stop beside it, because Beaten stops the damage timeline itself.
const BodyEvent<Centre> kCentreDamage[] = {
    {5500, &Centre::Beaten, "centre.damage.5500"},
};

// Starts from Beaten or from the time-out. The stage clear comes 360 frames after DefeatBegin.
const BodyEvent<Centre> kCentreDefeat[] = {
    {0, &Centre::DefeatBegin, "centre.defeat.begin"},
    {360, &Centre::StageClear, "centre.defeat.clear"},
    {360, &Centre::StopThis, "centre.defeat.stop"},
};

const BodyEvent<Ring> kRingAppear[] = {
    {0, &Ring::Appear, "ring.appear"},
    {180, &Ring::AppearAttack, "ring.appear.attack"},
    {180, &Ring::StopThis, "ring.appear.stop"},
};

// The ring's attack cycle, which reaches Loop at 2820, the same frame as the centre's.
const BodyEvent<Ring> kRingAttack[] = {
    {0, &Ring::AllPattern0, "ring.0"},
    {900, &Ring::InazumaPattern1, "ring.inazuma.1"},
    {960, &Ring::InazumaPattern2, "ring.inazuma.2"},
    {1140, &Ring::CyuouPattern1, "ring.cyuou.1"},
    {1200, &Ring::CyuouPattern2, "ring.cyuou.2"},
    {1380, &Ring::AllPattern3, "ring.3"},
    {2820, &Ring::Loop, "ring.loop"},
};

// The trigger timeline is started in the constructor and is not fed frames, so this entry waits on
// what AddTrigger adds from the ring trigger's damage. When it comes due it starts the ring's
// defeat and stops itself.
const BodyEvent<Ring> kRingTrigger[] = {
    {1, &Ring::TriggerDefeat, "ring.trigger"},
    {1, &Ring::StopThis, "ring.trigger.stop"},
};

// Stopped marks the ring at 160 frames, the same length as the trigger weak point's destruction
// table.
const BodyEvent<Ring> kRingDefeat[] = {
    {0, &Ring::DefeatBegin, "ring.defeat.begin"},
    {160, &Ring::Stopped, "ring.defeat.stopped"},
    {160, &Ring::StopThis, "ring.defeat.stop"},
};

// Started by WeakPointGoes at frame 270 of the ball's defeat. The point stops taking hits at 60
// and is killed at 120.
const BodyEvent<Weak> kBallWeakDeath[] = {
    {0, &Weak::Nothing, "ballweak.0"},
    {30, &Weak::Nothing, "ballweak.30"},
    {60, &Weak::NotHittable, "ballweak.60"},
    {120, &Weak::Kill, "ballweak.kill"},
};

// Started by the centre's DefeatBegin. The point goes unhittable and blasts at once, and CentreEnd
// at 160 zeroes its durability and stops this timeline.
const BodyEvent<Weak> kCentreWeakDeath[] = {
    {0, &Weak::NotHittable, "centreweak.0"},     {0, &Weak::CentreBlast, "centreweak.blast"},
    {120, &Weak::CentreSmall, "centreweak.120"}, {150, &Weak::CentreMedium, "centreweak.150"},
    {160, &Weak::CentreEnd, "centreweak.end"},
};

const BodyEvent<Weak> kTriggerDeath[] = {
    {0, &Weak::TriggerMedium, "trigger.0"},       {120, &Weak::TriggerSmall, "trigger.120"},
    {120, &Weak::NotHittable, "trigger.120.off"}, {150, &Weak::TriggerMedium, "trigger.150"},
    {160, &Weak::Kill, "trigger.kill"},
};

// Takes the count from the array type, so the count passed to AddSchedule always matches the
// table's length.
template <typename Body, size_t N>
void AddTable(EventTimeline& timeline, Body* body, const BodyEvent<Body> (&table)[N],
              std::deque<BodyEventRunner<Body>>& runners) {
    AddSchedule(timeline, body, table, int32_t(N), runners);
}

// Records only when BossLog returns a log. Hide passes 1 and Activate passes 0.
void LogHidden(WorldServices* world, const String& name, int on) {
    if (WorldEventLog* log = BossLog(world))
        log->RecordFormat("BossHidden", "%s %d", name.Text(), on);
}

}  // namespace

// ---- shared ----------------------------------------------------------------------------

Boss5Controller::Boss5Controller(TaskObject* parentTask, NodeSpawnInfo& info)
    : EnemySubPart(parentTask, info, BossSection::kDurability) {
    // Controllers start invisible. Activate and Appear leave visible at 0 as well, so the bound
    // model is what shows.
    visible = 0;
}

// Slots at or past kCount are ignored. A second registration in the same slot replaces the first.
void Boss5Controller::RegisterMuzzle(Boss5Slot slot, Boss5Muzzle* muzzle) {
    if (slot < Boss5Slot::kCount)
        muzzles[int32_t(slot)] = muzzle;
}

// Turns off this node's own update and draw and its children. This is how a mandala part waits
// before the hand-over and how the ball leaves after it.
void Boss5Controller::Hide() {
    heldHidden = 1;
    visible = 0;
    nodeDrawSelf = 0;
    nodeChildren = 0;
    SetUpdateSelf(false);
    SetDrawSelf(false);
    LogHidden(world, name, 1);
}

void Boss5Controller::LogEvent(const char* label, int32_t frame) {
    if (WorldEventLog* log = BossLog(world))
        log->RecordFormat("BossEvent", "%s %d", label, frame);
}

void Boss5Controller::Loop(EventTimeline& t) {
    TimelineLoopCallback(*this, t);
}

void Boss5Controller::StopThis(EventTimeline& t) {
    t.Stop();
}

// Advances every listed timeline by the frames elapsed since the last call. For example, lastFrame
// 100 and frame 103 add 3 to each. lastFrame must be current before the first call, or the first
// step carries every frame counted before it.
void Boss5Controller::Feed(int32_t frame, EventTimeline* const* timelines, int32_t count) {
    const float fed = float(frame - lastFrame);
    for (int32_t i = 0; i < count; ++i)
        timelines[i]->AddTime(fed);
    lastFrame = frame;
}

void Boss5Controller::FreezeTracks() {
    HoldPose(*this);
}

// Does nothing while no muzzle is registered in the slot.
void Boss5Controller::Restart(Boss5Slot slot, int32_t pattern) {
    if (Boss5Muzzle* muzzle = Muzzle(slot))
        muzzle->Restart(pattern);
}

void Boss5Controller::StopPattern(Boss5Slot slot, int32_t pattern) {
    if (Boss5Muzzle* muzzle = Muzzle(slot))
        muzzle->Stop(pattern);
}

// ---- the mandala -----------------------------------------------------------------------

Boss5MandaraLayerPart21::Boss5MandaraLayerPart21(TaskObject* parentTask, NodeSpawnInfo& info)
    : EnemySubPart(parentTask, info, 1.0f) {
    visible = 0;
}

// root is set only when the direct parent is the mandala root; otherwise the part logs a warning
// and acts alone. Every part hides at once and waits for Activate.
Boss5MandaraPart::Boss5MandaraPart(TaskObject* parentTask, NodeSpawnInfo& info, const char* motion)
    : Boss5Controller(parentTask, info), motionModel(motion) {
    root = dynamic_cast<Boss5MandaraLayerPart21*>(parentTask);
    if (root == nullptr)
        LOG_WARN("boss", "\"%s\" is not under the mandala root; it acts alone", info.name.Text());
    Hide();
}

// Called from the ball's HandOver. It reverses Hide and starts the appear timeline. Resetting
// lastFrame keeps the frames spent hidden out of the first Feed.
void Boss5MandaraPart::Activate() {
    heldHidden = 0;
    nodeDrawSelf = 0;
    nodeChildren = 1;
    SetUpdateSelf(true);
    SetDrawSelf(true);
    visible = 0;
    appear->Start();
    lastFrame = GetStepCount();
    LogHidden(world, name, 0);
}

// FreezeTracks runs on every call, but the model is built only once. If binding fails the model is
// deleted and cleared, so a later call can try again.
void Boss5MandaraPart::Appear(EventTimeline&) {
    FreezeTracks();
    if (model != nullptr)
        return;
    // Beside the controller, so that its first node's pose is one the controller can take.
    TaskObject* at =
        root != nullptr ? static_cast<TaskObject*>(root) : static_cast<TaskObject*>(this->parent);
    model = new StaticModelPart(at);
    if (!BindNamedModel(*model, String(motionModel))) {
        delete model;
        model = nullptr;
    }
}

// Feeds attack, appear and defeat only; damage and trigger advance by damage instead. Afterwards
// the controller copies the first child node of its model, so it takes the model's pose each
// frame.
void Boss5MandaraPart::StepMandara() {
    EventTimeline* const lines[] = {attack, appear, defeat};
    Feed(GetStepCount(), lines, 3);
    if (model == nullptr)
        return;
    // The visit runs over all children but keeps only the first one it meets.
    Object3D* first = nullptr;
    model->ForEachChildNode([&](Object3D& child) {
        if (first == nullptr)
            first = &child;
    });
    if (first == nullptr)
        return;
    SetPosition(first->GetPosition());
    SetRotation(first->GetRotation());
    SetScale(first->GetScale());
    SetPivot(first->GetPivot());
}

// The damage timeline starts now, but the weak point stays unhittable until AppearAttack. Setting
// root->centre lets the ball's HandOver find this part.
Boss5MandaraLayerPart0::Boss5MandaraLayerPart0(TaskObject* parentTask, NodeSpawnInfo& info)
    : Boss5MandaraPart(parentTask, info, "ba_05_1madara1top_box_motion") {
    appear = new EventTimeline(this);
    attack = new EventTimeline(this);
    damage = new EventTimeline(this);
    defeat = new EventTimeline(this);
    AddTable(*appear, this, kCentreAppear, runners);
    AddTable(*attack, this, kCentreAttack, runners);
    AddTable(*damage, this, kCentreDamage, runners);
    AddTable(*defeat, this, kCentreDefeat, runners);
    damage->Start();
    if (root != nullptr)
        root->centre = this;
}

// The time-out starts the defeat at most once, and only if the boss was not already beaten.
// Afterwards timedOut blocks both AddDamage and Beaten, so the defeat timeline cannot be started a
// second time.
void Boss5MandaraLayerPart0::OnUpdatePre() {
    StepMandara();
    if (beaten == 0 && timedOut == 0 && world != nullptr && world->Stage().GetTimeLeft() <= kTimeOut) {
        timedOut = 1;
        if (WorldEventLog* log = BossLog(world))
            log->Record("BossTimedOut");
        defeat->Start();
    }
}

// The damage timeline's time is the damage taken. For example, eleven hits of 500 reach the 5500
// entry and run Beaten.
void Boss5MandaraLayerPart0::AddDamage(float amount) {
    if (timedOut == 0)
        damage->AddTime(amount);
}

// Runs at frame 180 of the appear timeline. It opens the weak point to hits and starts the attack
// schedule.
void Boss5MandaraLayerPart0::AppearAttack(EventTimeline&) {
    if (weakPoint != nullptr)
        weakPoint->SetHittable(true);
    attack->Start();
}

void Boss5MandaraLayerPart0::Pattern0(EventTimeline&) {
    Restart(Boss5Slot::kMedarion5Boss, 0);
}
void Boss5MandaraLayerPart0::Pattern1(EventTimeline&) {
    Restart(Boss5Slot::kMedarion5Boss, 1);
}
void Boss5MandaraLayerPart0::Pattern2(EventTimeline&) {
    Restart(Boss5Slot::kMedarion5Boss, 2);
}
void Boss5MandaraLayerPart0::Pattern4(EventTimeline&) {
    Restart(Boss5Slot::kMedarion5Boss, 4);
}
void Boss5MandaraLayerPart0::Pattern5(EventTimeline&) {
    Restart(Boss5Slot::kMedarion5Boss, 5);
}
void Boss5MandaraLayerPart0::Pattern6(EventTimeline&) {
    Restart(Boss5Slot::kMedarion5Boss, 6);
}

// Runs on the damage timeline, so stopping t stops further damage entries.
void Boss5MandaraLayerPart0::Beaten(EventTimeline& t) {
    if (timedOut != 0)
        return;
    beaten = 1;
    defeat->Start();
    t.Stop();
}

// Starts the weak point's destruction and the ring's defeat. It then turns off the stage time
// limit, cancels every enemy bullet, stops the schedule and stops each medarion pattern, so
// nothing fires during the 360 frames before the clear.
void Boss5MandaraLayerPart0::DefeatBegin(EventTimeline&) {
    if (weakPoint != nullptr) {
        weakPoint->destruction->Start();
        weakPoint->SetHittable(false);
    }
    // Without a ring there is nothing to stop; the clear still comes.
    if (root != nullptr && root->ring != nullptr)
        root->ring->defeat->Start();
    if (world != nullptr) {
        world->Stage().SetTimeLimitEnabled(false);
        world->Bullets().CancelAllEnemyBullets();
    }
    attack->Stop();
    if (Boss5Muzzle* muzzle = Muzzle(Boss5Slot::kMedarion5Boss))
        muzzle->StopAll();
}

// cleared records that StageClear ran, even when there is no world to begin the clear.
void Boss5MandaraLayerPart0::StageClear(EventTimeline&) {
    cleared = 1;
    if (world != nullptr)
        world->Stage().BeginStageClear();
}

// Only trigger starts here. appear waits for Activate, attack waits for AppearAttack, and defeat
// waits for TriggerDefeat or the centre's DefeatBegin.
Boss5MandaraLayerPart22::Boss5MandaraLayerPart22(TaskObject* parentTask, NodeSpawnInfo& info)
    : Boss5MandaraPart(parentTask, info, "ba_05_1madara23top_box_basehontai_motion") {
    appear = new EventTimeline(this);
    attack = new EventTimeline(this);
    trigger = new EventTimeline(this);
    defeat = new EventTimeline(this);
    AddTable(*appear, this, kRingAppear, runners);
    AddTable(*attack, this, kRingAttack, runners);
    AddTable(*trigger, this, kRingTrigger, runners);
    AddTable(*defeat, this, kRingDefeat, runners);
    trigger->Start();
    if (root != nullptr)
        root->ring = this;
}

void Boss5MandaraLayerPart22::OnUpdatePre() {
    StepMandara();
}

void Boss5MandaraLayerPart22::AppearAttack(EventTimeline&) {
    attack->Start();
}

namespace {

// kInazuma17_20 appears only here, so it runs patterns 0 and 3 alone. For this reason DefeatBegin
// stops only those two on it.
constexpr Boss5Slot kRingSlots[] = {Boss5Slot::kUCyuou,       Boss5Slot::kRCyuou,
                                    Boss5Slot::kLCyuou,       Boss5Slot::kInazuma15_18,
                                    Boss5Slot::kInazuma16_19, Boss5Slot::kInazuma17_20};
constexpr Boss5Slot kCyuou[] = {Boss5Slot::kUCyuou, Boss5Slot::kRCyuou, Boss5Slot::kLCyuou};
constexpr Boss5Slot kInazuma[] = {Boss5Slot::kInazuma15_18, Boss5Slot::kInazuma16_19};

}  // namespace

void Boss5MandaraLayerPart22::AllPattern0(EventTimeline&) {
    for (Boss5Slot slot : kRingSlots)
        Restart(slot, 0);
}
void Boss5MandaraLayerPart22::InazumaPattern1(EventTimeline&) {
    for (Boss5Slot slot : kInazuma)
        Restart(slot, 1);
}
void Boss5MandaraLayerPart22::InazumaPattern2(EventTimeline&) {
    for (Boss5Slot slot : kInazuma)
        Restart(slot, 2);
}
void Boss5MandaraLayerPart22::CyuouPattern1(EventTimeline&) {
    for (Boss5Slot slot : kCyuou)
        Restart(slot, 1);
}
void Boss5MandaraLayerPart22::CyuouPattern2(EventTimeline&) {
    for (Boss5Slot slot : kCyuou)
        Restart(slot, 2);
}
void Boss5MandaraLayerPart22::AllPattern3(EventTimeline&) {
    for (Boss5Slot slot : kRingSlots)
        Restart(slot, 3);
}

// Reached from the trigger timeline once enough trigger damage has been added.
void Boss5MandaraLayerPart22::TriggerDefeat(EventTimeline&) {
    defeat->Start();
}

// Stops the attack schedule and then patterns 0 to 3 of the five slots that use them, plus the two
// patterns kInazuma17_20 runs.
void Boss5MandaraLayerPart22::DefeatBegin(EventTimeline&) {
    attack->Stop();
    for (Boss5Slot slot : kCyuou) {
        for (int32_t k = 0; k < 4; ++k)
            StopPattern(slot, k);
    }
    for (Boss5Slot slot : kInazuma) {
        for (int32_t k = 0; k < 4; ++k)
            StopPattern(slot, k);
    }
    StopPattern(Boss5Slot::kInazuma17_20, 0);
    StopPattern(Boss5Slot::kInazuma17_20, 3);
}

void Boss5MandaraLayerPart22::Stopped(EventTimeline&) {
    stopped = 1;
}

// ---- the ball --------------------------------------------------------------------------

Boss5Body::Boss5Body(TaskObject* parentTask, NodeSpawnInfo& info)
    : Boss5Controller(parentTask, info), clock(dynamic_cast<StaticModelRoot*>(parentTask)) {
    // The mandala root is looked up two levels up. clock is set only when the direct parent is a
    // StaticModelRoot, which BuildBall provides. The start and damage timelines run from
    // construction, and the start table's kFightStart entry starts the attack.
    root = FindAncestor<Boss5MandaraLayerPart21>(this, 2, info.name);
    if (root != nullptr)
        root->ball = this;
    hittable = 0;
    start = new EventTimeline(this);
    attack = new EventTimeline(this);
    damage = new EventTimeline(this);
    defeat = new EventTimeline(this);
    AddTable(*start, this, kBallStart, runners);
    AddTable(*attack, this, kBallAttack, runners);
    AddTable(*damage, this, kBallDamage, runners);
    AddTable(*defeat, this, kBallDefeat, runners);
    start->Start();
    damage->Start();
}

// home is created by HomingBegin and owned by the ball, so it goes with it.
Boss5Body::~Boss5Body() {
    delete home.Get();
}

// Two thresholds on the stage time left. kStopFiring stops the attack and muzzle, and kGiveUp
// starts the defeat. Without a world, left is 1.0e9, so neither fires.
void Boss5Body::OnUpdatePre() {
    // The stage's frames, not the ball's own clock: slowing the ball keeps its schedule.
    Object3D* worldRoot = world != nullptr ? static_cast<Object3D*>(world->Stage().GetWorldRoot()) : nullptr;
    if (worldRoot != nullptr) {
        EventTimeline* const lines[] = {attack, start, defeat};
        Feed(worldRoot->GetStepCount(), lines, 3);
    }
    const float left = world != nullptr ? world->Stage().GetTimeLeft() : 1.0e9f;
    if (attackTimedOut == 0 && left <= kStopFiring) {
        attackTimedOut = 1;
        attack->Stop();
        StopAllChusin();
        LogEvent("ball.timeout.40", lastFrame);
    }
    if (timedOut == 0 && left <= kGiveUp) {
        timedOut = 1;
        LogEvent("ball.timeout.38", lastFrame);
        // A defeat already under way runs on; starting it over would replay it.
        if (defeatStarted == 0) {
            defeatStarted = 1;
            defeat->Start();
        }
    }
    // Each axis takes one approach step from the world position toward home. That world-space step
    // is then added to the local position.
    if (homing != 0 && home != nullptr) {
        const Vec3 target = home->GetWorldPosition();
        const Vec3 at = GetWorldPosition();
        const Vec3 next{approach.Step(target.x, at.x), approach.Step(target.y, at.y),
                        approach.Step(target.z, at.z)};
        const Vec3 p = GetPosition();
        SetPosition(Vec3{p.x + next.x - at.x, p.y + next.y - at.y, p.z + next.z - at.z});
    }
    // The clock slows by 1/120 a frame and is clamped at 0. A scale of 1 reaches 0 after 120
    // frames.
    if (slowing != 0 && clock != nullptr) {
        const float rate = clock->timeScale - 0.008333334f;
        clock->timeScale = rate > 0.0f ? rate : 0.0f;
    }
}

// Stops every pattern on the one muzzle this controller fires, which is used both at the time-out
// and in DefeatBegin.
void Boss5Body::StopAllChusin() {
    if (Boss5Muzzle* muzzle = Muzzle(Boss5Slot::kChusin1))
        muzzle->StopAll();
}

// Opens the weak point to hits and starts the attack schedule when the start timeline reaches
// kFightStart.
void Boss5Body::FightStart(EventTimeline&) {
    if (weakPoint != nullptr)
        weakPoint->SetHittable(true);
    attack->Start();
}

void Boss5Body::Patterns0And1(EventTimeline&) {
    Restart(Boss5Slot::kChusin1, 0);
    Restart(Boss5Slot::kChusin1, 1);
}
void Boss5Body::Pattern2(EventTimeline&) {
    Restart(Boss5Slot::kChusin1, 2);
}
void Boss5Body::Pattern3(EventTimeline&) {
    Restart(Boss5Slot::kChusin1, 3);
}
void Boss5Body::Patterns4And5(EventTimeline&) {
    Restart(Boss5Slot::kChusin1, 4);
    Restart(Boss5Slot::kChusin1, 5);
}
void Boss5Body::Pattern6(EventTimeline&) {
    Restart(Boss5Slot::kChusin1, 6);
}
void Boss5Body::Pattern7(EventTimeline&) {
    Restart(Boss5Slot::kChusin1, 7);
}
void Boss5Body::Pattern8(EventTimeline&) {
    Restart(Boss5Slot::kChusin1, 8);
}
void Boss5Body::Pattern9(EventTimeline&) {
    Restart(Boss5Slot::kChusin1, 9);
}
void Boss5Body::Patterns10And11(EventTimeline&) {
    Restart(Boss5Slot::kChusin1, 10);
    Restart(Boss5Slot::kChusin1, 11);
}

// Both guards keep a time-out and a beaten ball from each starting the defeat.
void Boss5Body::Beaten(EventTimeline&) {
    if (timedOut != 0 || defeatStarted != 0)
        return;
    defeatStarted = 1;
    defeat->Start();
}

// Setting slowing makes OnUpdatePre wind the clock down from this frame on.
void Boss5Body::DefeatBegin(EventTimeline&) {
    slowing = 1;
    attack->Stop();
    StopAllChusin();
    if (weakPoint != nullptr)
        weakPoint->SetHittable(false);
}

// home is made once, under the world root at (0, -30, 4.8). Later calls only turn homing on and
// freeze the tracks.
void Boss5Body::HomingBegin(EventTimeline&) {
    homing = 1;
    if (home == nullptr && world != nullptr && world->Stage().GetWorldRoot() != nullptr) {
        home = new Object3D(world->Stage().GetWorldRoot(), 0);
        home->SetPosition(Vec3{0.0f, -30.0f, 4.8f});
    }
    FreezeTracks();
}

// Spawns the named effect twice under the world root, 5 units below the ball.
void Boss5Body::Effects(const char* effect) {
    if (world == nullptr || world->Stage().GetWorldRoot() == nullptr)
        return;
    const Vec3 at = GetWorldPosition();
    const Vec3 below{at.x, at.y - 5.0f, at.z};
    for (int32_t i = 0; i < 2; ++i)
        new EffectObject(world->Stage().GetWorldRoot(), world, below, Vec3{0.0f, 0.0f, 0.0f}, 0.0f,
                         Vec3{1.0f, 1.0f, 1.0f}, 0, String(effect));
}

// 64 sparks go out from the ball in random directions in the x-z plane, with angle a in [0, 2π),
// speed in [0.1, 0.5) and size in [50, 100).
void Boss5Body::Burst(EventTimeline&) {
    if (world == nullptr)
        return;
    Effects("REFLECT_HATSUDOU");
    Effects("EXPLOSION_S5BOSS");
    world->Sound().PlayExplosionSe5();
    const Vec3 at = GetWorldPosition();
    Random& random = world->GetRandom();
    for (int32_t i = 0; i < 64; ++i) {
        const float a = random.Range(0.0f, 6.2831855f);
        const float speed = random.Range(0.1f, 0.5f);
        const float size = random.Range(50.0f, 100.0f);
        world->Effects().SpawnSpark(at, Vec3{std::cos(a) * speed, 0.0f, std::sin(a) * speed}, size);
    }
}

// Setting the marker's flag happens in the same step as the weak point's destruction start.
void Boss5Body::WeakPointGoes(EventTimeline&) {
    if (weakPoint != nullptr)
        weakPoint->destruction->Start();
    if (marker != nullptr)
        marker->flag = 1;
}

void Boss5Body::Recovery(EventTimeline&) {
    Effects("REFLECT_KAIFUKU");
}

// Wakes the centre and ring before hiding itself. Either can be missing, and then only the one
// present appears.
void Boss5Body::HandOver(EventTimeline&) {
    if (root != nullptr) {
        if (root->centre != nullptr)
            root->centre->Activate();
        if (root->ring != nullptr)
            root->ring->Activate();
    }
    Hide();
    hidden = 1;
}

// ---- weak points -----------------------------------------------------------------------

Boss5WeakPoint::Boss5WeakPoint(TaskObject* parentTask, NodeSpawnInfo& info, Kind which, AttachKind attach)
    : EnemySubPart(parentTask, info, BossSection::kDurability, attach), kind(which) {
    // The ball's weak point looks for its owner two levels up and the mandala's one level up. The
    // ball and centre points start unhittable, while the trigger keeps its default. Registering
    // lets the owner open and close its hits.
    destruction = new EventTimeline(this);
    switch (kind) {
        case Kind::kBall:
            hittable = 0;
            owner = FindAncestor<Boss5Body>(this, 2, info.name);
            AddTable(*destruction, this, kBallWeakDeath, runners);
            break;
        case Kind::kCentre:
            hittable = 0;
            owner = FindAncestor<Boss5MandaraLayerPart0>(this, 1, info.name);
            AddTable(*destruction, this, kCentreWeakDeath, runners);
            break;
        case Kind::kRingTrigger:
            owner = FindAncestor<Boss5MandaraLayerPart22>(this, 1, info.name);
            AddTable(*destruction, this, kTriggerDeath, runners);
            break;
    }
    if (owner != nullptr)
        owner->RegisterWeakPoint(this);
}

// The destruction timeline runs on this node's frames. The hit sphere of radius 4 is registered
// only while the point is hittable.
void Boss5WeakPoint::OnUpdatePre() {
    const int32_t frame = GetStepCount();
    destruction->AddTime(float(frame - lastFrame));
    lastFrame = frame;
    // The ring's trigger never enters the target list.
    if (kind != Kind::kRingTrigger && hittable != 0)
        RegisterHitSphere(GetWorldPosition(), 4.0f);
}

// Each cast matches the type FindAncestor looked up for that kind in the constructor, and a point
// without an owner drops the damage.
void Boss5WeakPoint::OnDamaged(float amount, uint32_t) {
    if (owner == nullptr)
        return;
    switch (kind) {
        case Kind::kBall:
            static_cast<Boss5Body*>(owner)->AddDamage(amount);
            break;
        case Kind::kCentre:
            static_cast<Boss5MandaraLayerPart0*>(owner)->AddDamage(amount);
            break;
        case Kind::kRingTrigger:
            static_cast<Boss5MandaraLayerPart22*>(owner)->AddTrigger(amount);
            break;
    }
}

// Logs only real changes, so repeated calls with the same value leave the log alone.
void Boss5WeakPoint::SetHittable(bool on) {
    const uint8_t value = on ? 1 : 0;
    if (hittable == value)
        return;
    hittable = value;
    if (WorldEventLog* log = BossLog(world))
        log->RecordFormat("BossHittable", "%s %d", name.Text(), int(value));
}

void Boss5WeakPoint::LogEvent(const char* label, int32_t frame) {
    if (WorldEventLog* log = BossLog(world))
        log->RecordFormat("BossEvent", "%s %d", label, frame);
}

// The emitter is parented to this weak point, so its explosions sit at the point's position.
void Boss5WeakPoint::Emit(float radius, int32_t spawns, int32_t interval, int32_t volleys,
                          const char* effect) {
    new ExplosionEmitter(this, world, radius, spawns, interval, volleys, effect, 0.0f, 0.0f, 0.0f, 0.0f);
}

void Boss5WeakPoint::Nothing(EventTimeline&) {}

void Boss5WeakPoint::NotHittable(EventTimeline&) {
    SetHittable(false);
}

// Ends the weak point through the shared kill callback at the last entry of its table.
void Boss5WeakPoint::Kill(EventTimeline& t) {
    TimelineKillCallback(*this, t);
}

void Boss5WeakPoint::CentreBlast(EventTimeline&) {
    Emit(3.5f, 12, 1, 20, "EXPLOSION_ita_MA01");
    if (world == nullptr)
        return;
    world->Effects().SpawnEffect(GetWorldPosition(), Vec3{0.0f, 0.0f, 0.0f}, "EXPLOSION_BS01",
                                 Vec3{1.0f, 1.0f, 1.0f});
    world->Sound().PlayExplosionSe5();
}

void Boss5WeakPoint::CentreSmall(EventTimeline&) {
    Emit(2.0f, 8, 4, 30, "EXPLOSION_ita_SA01");
    if (world != nullptr)
        world->Sound().PlayExplosionSe5();
}

void Boss5WeakPoint::CentreMedium(EventTimeline&) {
    Emit(2.0f, 4, 2, 10, "EXPLOSION_ita_MA01");
    if (world != nullptr)
        world->Sound().PlayExplosionSe5();
}

// Zeroes durability and stops the destruction timeline at its last entry.
void Boss5WeakPoint::CentreEnd(EventTimeline& t) {
    if (world != nullptr)
        world->Sound().PlayExplosionSe5();
    durability = 0.0f;
    t.Stop();
}

void Boss5WeakPoint::TriggerMedium(EventTimeline&) {
    Emit(2.0f, 4, 2, 10, "EXPLOSION_ita_MA01");
}

void Boss5WeakPoint::TriggerSmall(EventTimeline&) {
    Emit(2.0f, 8, 4, 30, "EXPLOSION_ita_SA01");
}

// ---- registration ----------------------------------------------------------------------

namespace {

Object3D* BuildRoot(Object3D* parent, NodeSpawnInfo& info) {
    return new Boss5MandaraLayerPart21(parent, info);
}
Object3D* BuildCentre(Object3D* parent, NodeSpawnInfo& info) {
    return new Boss5MandaraLayerPart0(parent, info);
}
Object3D* BuildRing(Object3D* parent, NodeSpawnInfo& info) {
    return new Boss5MandaraLayerPart22(parent, info);
}
Object3D* BuildCentreWeak(Object3D* parent, NodeSpawnInfo& info) {
    return new Boss5WeakPoint(parent, info, Boss5WeakPoint::Kind::kCentre, AttachKind::kPlain);
}
Object3D* BuildRingTrigger(Object3D* parent, NodeSpawnInfo& info) {
    return new Boss5WeakPoint(parent, info, Boss5WeakPoint::Kind::kRingTrigger, AttachKind::kPlain);
}
// The ball's constructor reads this parent as its clock.
Object3D* BuildBall(Object3D* parent, NodeSpawnInfo& info) {
    // The ball's own clock, which its defeat slows, stands above it.
    auto* clock = new StaticModelRoot(parent);
    return new Boss5Body(clock, info);
}
Object3D* BuildBallWeak(Object3D* parent, NodeSpawnInfo& info) {
    return new Boss5WeakPoint(parent, info, Boss5WeakPoint::Kind::kBall, AttachKind::kUnderFrameNode);
}
Object3D* BuildCube(Object3D* parent, NodeSpawnInfo& info) {
    return new Boss5CubeLayerPart0(parent, info, 700.0f, 0.5f, String("BONUS_SX"),
                                   String("EXPLOSION_ita_SA01"));
}
Object3D* BuildPassive(Object3D* parent, NodeSpawnInfo& info) {
    return new LayerEnemy(parent, info, 1.0f, 0.0f, String("NULL"));
}
Object3D* BuildLinkedPassive(Object3D* parent, NodeSpawnInfo& info) {
    return new LayerEnemy(parent, info, 1.0f, 0.0f, String("NULL"), AttachKind::kUnderFrameNode);
}

// For example, Layer("ba_05_3cube", 4) gives "ba_05_3cube:Layer4".
std::string Layer(const char* model, int32_t n) {
    return std::string(model) + ":Layer" + std::to_string(n);
}

}  // namespace

// Covers every mandala layer from 0 to 23, cube layers 0 to 13 and ball layers 0 to 11. Each one
// gets either a boss node or a passive LayerEnemy.
void RegisterBoss5(StageNodeRegistry& registry) {
    using Kind = StageNodeRegistry::Kind;
    constexpr const char* kMandara = "ba_05_1mandara";
    constexpr const char* kBall = "ba_05_4hikari_dama";
    constexpr const char* kCube = "ba_05_3cube";
    registry.Replace(Kind::kLayer, Layer(kMandara, 21), BuildRoot);
    registry.Replace(Kind::kLayer, Layer(kMandara, 0), BuildCentre);
    registry.Replace(Kind::kLayer, Layer(kMandara, 1), BuildCentreWeak);
    // Linked passives attach under the frame node; plain passives do not.
    for (int32_t n = 2; n <= 6; ++n)
        registry.Replace(Kind::kLayer, Layer(kMandara, n), BuildLinkedPassive);
    registry.Replace(Kind::kLayer, Layer(kMandara, 22), BuildRing);
    registry.Replace(Kind::kLayer, Layer(kMandara, 7), BuildRingTrigger);
    for (int32_t n : {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 23, 20})
        registry.Replace(Kind::kLayer, Layer(kMandara, n), BuildPassive);
    registry.Replace(Kind::kLayer, Layer(kCube, 0), BuildCube);
    for (int32_t n = 1; n <= 13; ++n)
        registry.Replace(Kind::kLayer, Layer(kCube, n), BuildPassive);
    registry.Replace(Kind::kLayer, Layer(kBall, 0), BuildBall);
    registry.Replace(Kind::kLayer, Layer(kBall, 2), BuildBallWeak);
    for (int32_t n : {1, 3, 4, 5, 6, 8, 11})
        registry.Replace(Kind::kLayer, Layer(kBall, n), BuildLinkedPassive);
    for (int32_t n : {7, 9, 10})
        registry.Replace(Kind::kLayer, Layer(kBall, n), BuildPassive);
    // The muzzle nodes register last, through their own registration function.
    RegisterBoss5Muzzles(registry);
}

}  // namespace mareldon
