/*
 * Runs the stage-1 boss fight from an invisible body node through eight EventTimelines, each
 * filled from one static table of {frame, action, label} entries. Five of them (fight start, the
 * two attack cycles, the core phase and the defeat) advance by game steps in OnUpdatePre. The
 * other three advance by damage, so their "frames" are hit points dealt to the core or to one
 * wing. The actions start and stop other timelines, or reach sections and wing tips through the
 * sections and tips arrays, which those parts fill themselves via RegisterSection and RegisterTip.
 * RegisterBoss1 puts the builders for the body, its sections and its tips into the stage node
 * registry.
 */
#include "game/bosses/Boss1Body.h"

#include <string>

#include "engine/core/RotationTrack.h"
#include "game/stage/StageNodeRegistry.h"
#include "game/stage/StageScene.h"
#include "game/stage/StaticModelRoot.h"
#include "game/stage/WorldBullets.h"
#include "game/stage/WorldEventLog.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldSound.h"
#include "game/stage/WorldStage.h"

namespace mareldon {

namespace {

using B = Boss1Body;
using Event = BodyEvent<Boss1Body>;

// Each table lists the entries of one frame in the order they run (see AddSchedule).
const Event kFightStart[] = {
    {8100, &B::FightStart, "fight.start"},
    {8100, &B::StopThis, "fight.stop"},
};

// Attack cycle A is started by FightStart at fight frame 8100 and stopped by CorePhaseBegin, and
// its last entry at 1510 calls Loop. The case numbers its actions pass to Switch are routed by
// Boss1WingRoot::SwitchPattern, Boss1WingPart::SwitchPattern and Boss1LayerPart0::SwitchPattern.
const Event kCycleA[] = {
    {0, &B::WingRootsPattern0, "A.roots0"},   {120, &B::WingRootsPattern0, "A.roots0"},
    {200, &B::WingRootsCannon, "A.cannons"},  {260, &B::WingRootsPattern0, "A.roots0"},
    {380, &B::WingRootsPattern0, "A.roots0"}, {460, &B::WingRootsCannon, "A.cannons"},
    {520, &B::Layer5Turret2, "A.turret5"},    {640, &B::Layer6Turret2, "A.turret6"},
    {760, &B::Layer5Turret2, "A.turret5"},    {880, &B::Layer6Turret2, "A.turret6"},
    {1000, &B::WingAPattern6, "A.wingA6"},    {1030, &B::WingBPattern6, "A.wingB6"},
    {1060, &B::WingAPattern6, "A.wingA6"},    {1090, &B::WingBPattern6, "A.wingB6"},
    {1120, &B::WingAPattern6, "A.wingA6"},    {1150, &B::WingBPattern6, "A.wingB6"},
    {1180, &B::WingAPattern6, "A.wingA6"},    {1210, &B::WingBPattern6, "A.wingB6"},
    {1270, &B::CoreTurret4, "A.turret4"},     {1510, &B::Loop, "A.loop"},
};

// Attack cycle B starts only when the core opens at core-phase frame 300, and DefeatBegin stops
// it. It ends with Loop at 1140.
const Event kCycleB[] = {
    {0, &B::WingAPattern3, "B.wingA3"},   {60, &B::WingAPattern4, "B.wingA4"},
    {240, &B::WingBPattern3, "B.wingB3"}, {300, &B::WingBPattern4, "B.wingB4"},
    {510, &B::WingBPattern1, "B.wingB1"}, {550, &B::WingBPattern5, "B.wingB5"},
    {600, &B::WingAPattern1, "B.wingA1"}, {640, &B::WingAPattern5, "B.wingA5"},
    {670, &B::CoreKirai, "B.kirai"},      {930, &B::CoreTurret2, "B.turret2"},
    {990, &B::CoreTurret3, "B.turret3"},  {1140, &B::Loop, "B.loop"},
};

// Started by CoverBreaks. Between frames 0 and 300 corePhase is set but coreOpen is not, so
// AddCoreDamage drops every hit in that window.
const Event kCorePhase[] = {
    {0, &B::CorePhaseBegin, "core.begin"}, {120, &B::TipsTurn, "core.tips"},
    {240, &B::OpenKirai, "core.kirai"},    {300, &B::CoreOpen, "core.open"},
    {300, &B::StopThis, "core.stop"},
};

// Started by DefeatStarts. Attacks and bullets stop at 0 and the body starts sinking at 120. The
// wing parts collapse in pairs, then singly, every 20 frames from 240, the core dies at 320 and
// the stage clear begins at 600.
const Event kDefeat[] = {
    {0, &B::DefeatBegin, "defeat.begin"},   {120, &B::DriftBegin, "defeat.drift"},
    {240, &B::Collapse9And5, "defeat.9.5"}, {260, &B::Collapse10And6, "defeat.10.6"},
    {280, &B::Collapse7, "defeat.7"},       {300, &B::Collapse8, "defeat.8"},
    {320, &B::CoreDeath, "defeat.core"},    {600, &B::StageClear, "defeat.clear"},
};

// Fed by AddCoreDamage, so these thresholds are total damage to the core and cover, plus any
// broken wing root's hits. At 751 the cover breaks. At 2500 DefeatStarts runs before the stop in
// the same frame.
const Event kCoreDamage[] = {
    {751, &B::CoverBreaks, "damage.core.751"},
    {2500, &B::DefeatStarts, "damage.core.2500"},
    {2500, &B::StopThis, "damage.core.stop"},
};

// Fed by wing A's damage, these thresholds break layers 9, 5 and 7 and finally the root. After
// that the root sends its hits to the core instead, and damage past 500 changes nothing more here.
const Event kWingADamage[] = {
    {125, &B::Break9, "damage.A.125"},
    {250, &B::Break5, "damage.A.250"},
    {375, &B::Break7, "damage.A.375"},
    {500, &B::BreakRootA, "damage.A.500"},
};

// The same for wing B, except that layer 6 breaks at 151.
const Event kWingBDamage[] = {
    {125, &B::Break10, "damage.B.125"},
    {151, &B::Break6, "damage.B.151"},
    {375, &B::Break8, "damage.B.375"},
    {500, &B::BreakRootB, "damage.B.500"},
};

// The array's size is taken as N, so a table can gain or lose entries without a separate count.
template <size_t N>
void AddTable(EventTimeline& timeline, Boss1Body* body, const Event (&table)[N],
              std::deque<BodyEventRunner<Boss1Body>>& runners) {
    AddSchedule(timeline, body, table, int32_t(N), runners);
}

}  // namespace

Boss1Body::Boss1Body(TaskObject* parentTask, NodeSpawnInfo& info)
    : EnemySubPart(parentTask, info, BossSection::kDurability),
      modelRoot(parentTask != nullptr ? parentTask->AsObject3D() : nullptr) {
    // The broken-model holder uses the model name with "_koware" appended and kBrokenSlots slots.
    // Sections fetch it through Holder() when they register.
    String broken(kModel);
    broken.Append("_koware");
    holder = new BrokenModelHolder(parentTask, broken, kBrokenSlots);
    // The body neither draws nor takes hits itself; damage reaches it only through the sections.
    visible = 0;
    hittable = 0;
    // A timeline started by another fires its frame 0 in the same step only when it
    // comes later among the children: cycle A with the fight start, cycle B with the
    // core phase's frame 300.
    fightStart = new EventTimeline(this);
    cycleA = new EventTimeline(this);
    corePhaseLine = new EventTimeline(this);
    cycleB = new EventTimeline(this);
    defeat = new EventTimeline(this);
    coreDamage = new EventTimeline(this);
    wingADamage = new EventTimeline(this);
    wingBDamage = new EventTimeline(this);
    AddTable(*cycleA, this, kCycleA, runners);
    AddTable(*cycleB, this, kCycleB, runners);
    AddTable(*fightStart, this, kFightStart, runners);
    AddTable(*corePhaseLine, this, kCorePhase, runners);
    AddTable(*defeat, this, kDefeat, runners);
    AddTable(*coreDamage, this, kCoreDamage, runners);
    AddTable(*wingADamage, this, kWingADamage, runners);
    AddTable(*wingBDamage, this, kWingBDamage, runners);
    // Only the fight start and the three damage schedules run from the outset. The other four
    // timelines wait for an action to start them.
    fightStart->Start();
    coreDamage->Start();
    wingADamage->Start();
    wingBDamage->Start();
}

// Out-of-range indices are ignored, and a second registration for the same index replaces the
// first.
void Boss1Body::RegisterSection(Boss1SectionIndex index, Boss1Section* section) {
    if (index >= 0 && index < kBoss1SectionCount)
        sections[index] = section;
}

void Boss1Body::RegisterTip(Boss1WingTip::Which which, Boss1WingTip* tip) {
    if (which >= 0 && which < Boss1WingTip::kCount)
        tips[which] = tip;
}

// Nothing is written when BossLog returns no log for this world.
void Boss1Body::LogEvent(const char* label, int32_t frame) {
    if (WorldEventLog* log = BossLog(world))
        log->RecordFormat("BossEvent", "%s %d", label, frame);
}

void Boss1Body::OnUpdatePre() {
    const int32_t frame = GetStepCount();
    // Each frame-driven timeline is fed the steps since the last update, so a skipped step still
    // advances the schedules by the full amount. On the first update lastFrame is 0, so fed equals
    // the current step count.
    const float fed = float(frame - lastFrame);
    // The three damage schedules are left out here because only damage moves them.
    for (EventTimeline* timeline : {cycleA, cycleB, fightStart, corePhaseLine, defeat})
        timeline->AddTime(fed);
    lastFrame = frame;
    if (drifting != 0) {
        // Both speeds ramp up on each update and then clamp. Sinking gains 0.0002 up to 0.02 and
        // drifting back gains 0.0001 up to 0.01, so each reaches its cap after 100 updates.
        sinkSpeed = sinkSpeed + 0.0002f > 0.02f ? 0.02f : sinkSpeed + 0.0002f;
        backSpeed = backSpeed + 0.0001f > 0.01f ? 0.01f : backSpeed + 0.0001f;
        StageScene* scene = world != nullptr ? world->Stage().GetStageScene() : nullptr;
        if (scene != nullptr && scene->sceneRoot != nullptr) {
            const Vec3 at = scene->sceneRoot->GetWorldPosition();
            // The body is placed at the scene root's position minus driftOffset. As the offset's y
            // and z grow, the body's y and z fall steadily relative to the scene root.
            SetPosition(Vec3{at.x - driftOffset.x, at.y - driftOffset.y, at.z - driftOffset.z});
        }
        driftOffset.y += sinkSpeed;
        driftOffset.z += backSpeed;
    }
    // The timeout latches once, when the stage's time left drops to 1.0 or below. From then on
    // AddCoreDamage ignores all core damage.
    if (timedOut == 0 && world != nullptr && world->Stage().GetTimeLeft() <= 1.0f) {
        timedOut = 1;
        if (WorldEventLog* log = BossLog(world))
            log->Record("BossTimedOut");
    }
}

void Boss1Body::AddCoreDamage(float damage) {
    // Core damage is dropped after the timeout. It is also dropped while the core phase has begun
    // but the core is not yet open.
    if (timedOut != 0 || (corePhase != 0 && coreOpen == 0))
        return;
    coreDamage->AddTime(damage);
}

// Wing damage is never filtered; a wing's schedule simply has nothing left after its entry at 500.
void Boss1Body::AddWingDamage(Boss1Wing wing, float damage) {
    (wing == Boss1Wing::kA ? wingADamage : wingBDamage)->AddTime(damage);
}

float Boss1Body::CoreDamageTaken() const {
    // The timeline's whole frame plus its accumulator reads back the running core damage total.
    return float(coreDamage->GetFrame()) + coreDamage->GetAccumulator();
}

void Boss1Body::Switch(int32_t index, int32_t k) {
    // Sections that never registered are skipped, so the schedules run on without them.
    if (sections[index] != nullptr)
        sections[index]->SwitchPattern(k);
}

void Boss1Body::SetState(int32_t index, int32_t k) {
    if (sections[index] != nullptr)
        sections[index]->SetState(k);
}

// ---- schedule actions ------------------------------------------------------------------

void Boss1Body::FightStart(EventTimeline&) {
    // Sections from kBoss1Cover onward in index order become hittable. Any with a lower index stay
    // off until an action enables them, as CoverBreaks does for the core.
    for (int32_t i = kBoss1Cover; i < kBoss1SectionCount; ++i) {
        if (sections[i] != nullptr)
            sections[i]->SetHittable(true);
    }
    cycleA->Start();
}

void Boss1Body::Loop(EventTimeline& t) {
    TimelineLoopCallback(*this, t);
}

// Placed last among a frame's entries, so the timeline halts after that frame's other actions have
// run.
void Boss1Body::StopThis(EventTimeline& t) {
    t.Stop();
}

void Boss1Body::WingRootsPattern0(EventTimeline&) {
    // Case 0 reaches only the wing root's first pattern.
    Switch(kBoss1WingRootA, 0);
    Switch(kBoss1WingRootB, 0);
}

void Boss1Body::WingRootsCannon(EventTimeline&) {
    // Wing-root cases 2 and 3 reach the twin cannon as its cases 0 and 1.
    Switch(kBoss1WingRootA, 2);
    Switch(kBoss1WingRootB, 2);
}

void Boss1Body::Layer5Turret2(EventTimeline&) {
    // Layers 5 and 6 pass the case straight to their own turret; layers 7 to 10 have none.
    Switch(kBoss1Layer5, 4);
}

void Boss1Body::Layer6Turret2(EventTimeline&) {
    Switch(kBoss1Layer6, 4);
}

// Wing-root case of pattern i (1-6): restart 2 + 2i, stop 3 + 2i.
void Boss1Body::WingAPattern6(EventTimeline&) {
    Switch(kBoss1WingRootA, 14);
}
void Boss1Body::WingBPattern6(EventTimeline&) {
    Switch(kBoss1WingRootB, 14);
}
void Boss1Body::WingAPattern3(EventTimeline&) {
    Switch(kBoss1WingRootA, 8);
}
void Boss1Body::WingAPattern4(EventTimeline&) {
    Switch(kBoss1WingRootA, 10);
}
void Boss1Body::WingBPattern3(EventTimeline&) {
    Switch(kBoss1WingRootB, 8);
}
void Boss1Body::WingBPattern4(EventTimeline&) {
    Switch(kBoss1WingRootB, 10);
}
void Boss1Body::WingAPattern1(EventTimeline&) {
    Switch(kBoss1WingRootA, 4);
}
void Boss1Body::WingBPattern1(EventTimeline&) {
    Switch(kBoss1WingRootB, 4);
}
void Boss1Body::WingAPattern5(EventTimeline&) {
    Switch(kBoss1WingRootA, 12);
}
void Boss1Body::WingBPattern5(EventTimeline&) {
    Switch(kBoss1WingRootB, 12);
}

// Core cases: kirai 0-5, turret patterns 2-4 at 6-11.
void Boss1Body::CoreTurret4(EventTimeline&) {
    Switch(kBoss1Core, 10);
}
void Boss1Body::CoreKirai(EventTimeline&) {
    // Both cases go to the core's kirai cover unchanged.
    Switch(kBoss1Core, 0);
    Switch(kBoss1Core, 2);
}
void Boss1Body::CoreTurret2(EventTimeline&) {
    // Core cases 6 to 11 reach the core turret shifted by -2, so 6 arrives as 4, 8 as 6 and 10 as
    // 8.
    Switch(kBoss1Core, 6);
}
void Boss1Body::CoreTurret3(EventTimeline&) {
    Switch(kBoss1Core, 8);
}

void Boss1Body::CorePhaseBegin(EventTimeline&) {
    // Setting corePhase first makes AddCoreDamage drop hits until CoreOpen.
    corePhase = 1;
    cycleA->Stop();
    for (int32_t root : {kBoss1WingRootA, kBoss1WingRootB}) {
        // Case 1 goes to the first wing-root pattern, and case 15 reaches the other patterns as
        // case 11 (15 - 4).
        Switch(root, 1);
        Switch(root, 15);
        // The cannon's case 1: starts one when idle, as the schedule always has.
        Switch(root, 3);
    }
    // The layer turrets get case 5, and the core's case 11 reaches its turret as 9.
    Switch(kBoss1Layer5, 5);
    Switch(kBoss1Layer6, 5);
    Switch(kBoss1Core, 11);
}

void Boss1Body::TipsTurn(EventTimeline&) {
    // Tips that never registered are skipped.
    for (Boss1WingTip* tip : tips) {
        if (tip != nullptr)
            tip->StartTurning();
    }
}

void Boss1Body::OpenKirai(EventTimeline&) {
    // The cast relies on the core slot being filled by Boss1LayerPart0, whose constructor
    // registers itself as kBoss1Core.
    auto* core = static_cast<Boss1LayerPart0*>(sections[kBoss1Core].Get());
    if (core != nullptr && core->kirai != nullptr)
        core->kirai->Open();
}

void Boss1Body::CoreOpen(EventTimeline&) {
    coreOpen = 1;
    // If core damage already reached 2500, defeated is set and cycle B stays off.
    if (defeated == 0)
        cycleB->Start();
}

void Boss1Body::DefeatBegin(EventTimeline&) {
    cycleB->Stop();
    for (int32_t root : {kBoss1WingRootA, kBoss1WingRootB}) {
        // Wing-root cases 5 to 13 reach the patterns after the first as cases 1 to 9. Core cases 1
        // and 3 go to the kirai cover, and 7 and 9 go to the turret as 5 and 7.
        for (int32_t k : {5, 7, 9, 11, 13})
            Switch(root, k);
    }
    for (int32_t k : {1, 3, 7, 9})
        Switch(kBoss1Core, k);
    if (world != nullptr) {
        world->Stage().SetTimeLimitEnabled(false);
        world->Bullets().CancelAllEnemyBullets();
    }
    // Every registered section turns unhittable, including layers 5 and 6, which stay hittable
    // after breaking.
    for (Boss1Section* section : sections) {
        if (section != nullptr)
            section->SetHittable(false);
    }
    // State 1 starts each wing root's death sequence.
    SetState(kBoss1WingRootA, 1);
    SetState(kBoss1WingRootB, 1);
    if (world != nullptr)
        world->Sound().PlayExplosionSe4();
}

void Boss1Body::DriftBegin(EventTimeline&) {
    drifting = 1;
    HoldPose(*this);
    StageScene* scene = world != nullptr ? world->Stage().GetStageScene() : nullptr;
    if (scene != nullptr && scene->sceneRoot != nullptr) {
        const Vec3 at = scene->sceneRoot->GetWorldPosition();
        const Vec3 self = GetWorldPosition();
        // The offset is measured so that the scene root's position minus driftOffset equals the
        // body's world position at this moment.
        driftOffset = Vec3{at.x - self.x, at.y - self.y, at.z - self.z};
    }
    if (world != nullptr)
        world->Sound().PlayExplosionSe4();
}

void Boss1Body::Collapse9And5(EventTimeline&) {
    // State 1 on a wing part stops its broken sequence and starts its collapse.
    SetState(kBoss1Layer9, 1);
    SetState(kBoss1Layer5, 1);
}
void Boss1Body::Collapse10And6(EventTimeline&) {
    SetState(kBoss1Layer10, 1);
    SetState(kBoss1Layer6, 1);
}
void Boss1Body::Collapse7(EventTimeline&) {
    SetState(kBoss1Layer7, 1);
}
void Boss1Body::Collapse8(EventTimeline&) {
    SetState(kBoss1Layer8, 1);
}

void Boss1Body::CoreDeath(EventTimeline&) {
    if (sections[kBoss1Core] != nullptr)
        sections[kBoss1Core]->StartDeath();
}

void Boss1Body::StageClear(EventTimeline&) {
    if (world != nullptr)
        world->Stage().BeginStageClear();
}

void Boss1Body::CoverBreaks(EventTimeline&) {
    // Reached at 751 core damage: the cover dies, the core becomes hittable and the core phase
    // starts.
    if (sections[kBoss1Cover] != nullptr)
        sections[kBoss1Cover]->StartDeath();
    if (sections[kBoss1Core] != nullptr)
        sections[kBoss1Core]->SetHittable(true);
    corePhaseLine->Start();
}

void Boss1Body::DefeatStarts(EventTimeline&) {
    // CoreOpen checks defeated, so a defeat that starts during the core phase keeps cycle B from
    // ever starting.
    defeat->Start();
    defeated = 1;
}

void Boss1Body::Break9(EventTimeline&) {
    // State 0 starts a wing part's broken sequence; on a wing root it only marks the root broken.
    SetState(kBoss1Layer9, 0);
}
void Boss1Body::Break5(EventTimeline&) {
    SetState(kBoss1Layer5, 0);
}
void Boss1Body::Break7(EventTimeline&) {
    SetState(kBoss1Layer7, 0);
}
void Boss1Body::BreakRootA(EventTimeline&) {
    SetState(kBoss1WingRootA, 0);
}
void Boss1Body::Break10(EventTimeline&) {
    SetState(kBoss1Layer10, 0);
}
void Boss1Body::Break6(EventTimeline&) {
    SetState(kBoss1Layer6, 0);
}
void Boss1Body::Break8(EventTimeline&) {
    SetState(kBoss1Layer8, 0);
}
void Boss1Body::BreakRootB(EventTimeline&) {
    SetState(kBoss1WingRootB, 0);
}

// ---- registration ----------------------------------------------------------------------

namespace {

Object3D* BuildBody(Object3D* parent, NodeSpawnInfo& info) {
    // The boss's own clock and time scale stand above the body.
    auto* root = new StaticModelRoot(parent);
    // The body is built under the new root, so its constructor's modelRoot is that
    // StaticModelRoot's Object3D.
    return new Boss1Body(root, info);
}

Object3D* BuildCore(Object3D* parent, NodeSpawnInfo& info) {
    return new Boss1LayerPart0(parent, info);
}
Object3D* BuildCover(Object3D* parent, NodeSpawnInfo& info) {
    return new Boss1LayerPart2(parent, info);
}
Object3D* BuildRootA(Object3D* parent, NodeSpawnInfo& info) {
    return new Boss1WingRoot(parent, info, Boss1Wing::kA);
}
Object3D* BuildRootB(Object3D* parent, NodeSpawnInfo& info) {
    return new Boss1WingRoot(parent, info, Boss1Wing::kB);
}
// Instantiated once per layer, so each registry entry is a distinct function with its layer number
// built in.
template <int32_t Layer>
Object3D* BuildWingPart(Object3D* parent, NodeSpawnInfo& info) {
    return new Boss1WingPart(parent, info, Layer);
}
template <Boss1WingTip::Which Which>
Object3D* BuildTip(Object3D* parent, NodeSpawnInfo& info) {
    return new Boss1WingTip(parent, info, Which);
}

}  // namespace

void RegisterBoss1(StageNodeRegistry& registry) {
    using Kind = StageNodeRegistry::Kind;
    // For example, layer + "17" gives "ba_01zenyoku:Layer17" for the body.
    const std::string layer = std::string(Boss1Body::kModel) + ":Layer";
    registry.Replace(Kind::kLayer, layer + "17", BuildBody);
    registry.Replace(Kind::kLayer, layer + "0", BuildCore);
    registry.Replace(Kind::kLayer, layer + "2", BuildCover);
    registry.Replace(Kind::kLayer, layer + "3", BuildRootA);
    registry.Replace(Kind::kLayer, layer + "4", BuildRootB);
    registry.Replace(Kind::kLayer, layer + "5", BuildWingPart<5>);
    registry.Replace(Kind::kLayer, layer + "6", BuildWingPart<6>);
    registry.Replace(Kind::kLayer, layer + "7", BuildWingPart<7>);
    registry.Replace(Kind::kLayer, layer + "8", BuildWingPart<8>);
    registry.Replace(Kind::kLayer, layer + "9", BuildWingPart<9>);
    registry.Replace(Kind::kLayer, layer + "10", BuildWingPart<10>);
    // Wing tips are matched by frame node name rather than by layer.
    registry.Replace(Kind::kFrame, "Null_ba01_tubasa_sakiR", BuildTip<Boss1WingTip::kSakiR>);
    registry.Replace(Kind::kFrame, "Null_ba01_tubasa_sakiL", BuildTip<Boss1WingTip::kSakiL>);
    registry.Replace(Kind::kFrame, "Null_ba01_tubasa_sakisotoR", BuildTip<Boss1WingTip::kSakisotoR>);
    registry.Replace(Kind::kFrame, "Null_ba01_tubasa_sakisotoL", BuildTip<Boss1WingTip::kSakisotoL>);
}

}  // namespace mareldon
