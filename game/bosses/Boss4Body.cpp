/*
 * Runs the first phase of the stage-4 face body. Each table of (frame, action, label) events is
 * put on its own EventTimeline in the constructor. OnUpdatePre advances the start, attack and
 * defeat timelines by elapsed steps. AddPartDamage advances the damage and plate timelines by
 * damage dealt, so their frames count damage points. Muzzles, markers and layer parts register
 * into the body through links, and their getters return null for missing or out-of-range entries.
 * RegisterBoss4 maps the model's layer and frame node names to builders for these classes.
 */
#include "game/bosses/Boss4Body.h"

#include <string>

#include "engine/core/RotationTrack.h"
#include "game/bosses/Boss4Head.h"
#include "game/bosses/Boss4LayerParts.h"
#include "game/bosses/Boss4Weapons.h"
#include "game/stage/StageNodeRegistry.h"
#include "game/stage/WorldEventLog.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldSound.h"
#include "game/stage/WorldStage.h"

namespace mareldon {

namespace {

using B = Boss4Body;
using Event = BodyEvent<Boss4Body>;

// Each table lists the entries of one frame in the order they run (see AddSchedule).
const Event kStart[] = {
    {11400, &B::StopThis, "start.stop"},
    {11400, &B::Open, "start.open"},
};

// The one attack, as (muzzle, pattern) restarts.
const Event kAttack[] = {
    {0, &B::Restart<kBoss4HebiRue, 1>, "attack.Rue1"},
    {0, &B::Restart<kBoss4HebiLue, 0>, "attack.Lue0"},
    {60, &B::Restart<kBoss4HebiRnaka, 1>, "attack.Rnaka1"},
    {60, &B::Restart<kBoss4HebiLnaka, 0>, "attack.Lnaka0"},
    {120, &B::Restart<kBoss4HebiRshita, 1>, "attack.Rshita1"},
    {120, &B::Restart<kBoss4HebiLshita, 0>, "attack.Lshita0"},
    {240, &B::Restart<kBoss4HebiLue, 1>, "attack.Lue1"},
    {240, &B::Restart<kBoss4HebiRue, 0>, "attack.Rue0"},
    {300, &B::Restart<kBoss4HebiLnaka, 1>, "attack.Lnaka1"},
    {300, &B::Restart<kBoss4HebiRnaka, 0>, "attack.Rnaka0"},
    {360, &B::Restart<kBoss4HebiLshita, 1>, "attack.Lshita1"},
    {360, &B::Restart<kBoss4HebiRshita, 0>, "attack.Rshita0"},
    {420, &B::Restart<kBoss4HebiLue, 2>, "attack.Lue2"},
    {420, &B::Restart<kBoss4HebiRue, 2>, "attack.Rue2"},
    {600, &B::Restart<kBoss4Medarion, 3>, "attack.medarion3"},
    {1020, &B::Restart<kBoss4HebiRue, 1>, "attack.Rue1"},
    {1050, &B::Restart<kBoss4HebiLue, 1>, "attack.Lue1"},
    {1080, &B::Restart<kBoss4HebiRnaka, 1>, "attack.Rnaka1"},
    {1110, &B::Restart<kBoss4HebiLnaka, 1>, "attack.Lnaka1"},
    {1140, &B::Restart<kBoss4HebiRshita, 1>, "attack.Rshita1"},
    {1170, &B::Restart<kBoss4HebiLshita, 1>, "attack.Lshita1"},
    {1260, &B::Restart<kBoss4Medarion, 2>, "attack.medarion2"},
    {1260, &B::Restart<kBoss4Medarion, 1>, "attack.medarion1"},
    {1260, &B::Restart<kBoss4Medarion, 0>, "attack.medarion0"},
};

// This timeline's clock is the weak point's accumulated damage, so Beaten fires once layer 2 has
// taken 2500.
const Event kDamage[] = {
    {2500, &B::Beaten, "damage.2500"},
};

// Frames count from the moment Beaten or the timeout starts this timeline: the sinking begins 90
// frames in, and the head shows at 300.
const Event kDefeat[] = {
    {0, &B::DefeatBegin, "defeat.begin"},
    {90, &B::Freeze, "defeat.sink"},
    {300, &B::StopThis, "defeat.stop"},
    {300, &B::ShowHead, "defeat.head"},
};

// Entry i goes on plates[i] and breaks layer i + 3. Each plate breaks when its own damage reaches
// 200.
const Event kPlateEvents[Boss4Body::kPlateCount] = {
    {200, &B::PlateBreaks<3>, "plate3.200"}, {200, &B::PlateBreaks<4>, "plate4.200"},
    {200, &B::PlateBreaks<5>, "plate5.200"}, {200, &B::PlateBreaks<6>, "plate6.200"},
    {200, &B::PlateBreaks<7>, "plate7.200"}, {200, &B::PlateBreaks<8>, "plate8.200"},
};

template <typename T, size_t N>
constexpr int32_t Count(const T (&)[N]) {
    return int32_t(N);
}

}  // namespace

void FreezePose(Object3D& node) {
    // Posed at this step's time first: a node drawn no frame yet has not been posed.
    node.ApplyTracks();
    HoldPose(node);
}

// ---- root ------------------------------------------------------------------------------------

Boss4LayerPart0::Boss4LayerPart0(TaskObject* parentTask, NodeSpawnInfo& info)
    : EnemySubPart(parentTask, info, BossSection::kDurability) {
    // The broken meshes are made with the parent task, not with this part, and they are reached
    // through the koware link.
    koware = new Boss4KowareModel(parentTask);
    visible = 0;
    hittable = 0;
}

// ---- body ------------------------------------------------------------------------------------

Boss4Body::Boss4Body(TaskObject* parentTask, NodeSpawnInfo& info)
    : EnemySubPart(parentTask, info, BossSection::kDurability),
      root(FindAncestor<Boss4LayerPart0>(this, 1, info.name)) {
    visible = 0;
    hittable = 0;
    // Attack and defeat are created but stay stopped until Open, Beaten or the timeout starts
    // them.
    attack = new EventTimeline(this);
    start = new EventTimeline(this);
    defeat = new EventTimeline(this);
    damage = new EventTimeline(this);
    for (EventTimeline*& plate : plates)
        plate = new EventTimeline(this);
    AddSchedule(*start, this, kStart, Count(kStart), runners);
    AddSchedule(*attack, this, kAttack, Count(kAttack), runners);
    AddSchedule(*damage, this, kDamage, Count(kDamage), runners);
    AddSchedule(*defeat, this, kDefeat, Count(kDefeat), runners);
    for (int32_t i = 0; i < kPlateCount; ++i)
        AddSchedule(*plates[i], this, &kPlateEvents[i], 1, runners);
    start->Start();
    damage->Start();
    for (EventTimeline* plate : plates)
        plate->Start();
    // Linking into the root lets Holder and the head's owner reach this body. Without a root,
    // Holder returns null.
    if (root != nullptr)
        root->body = this;
}

BrokenModelHolder* Boss4Body::Holder() const {
    return root != nullptr ? root->koware.Get() : nullptr;
}

void Boss4Body::RegisterMuzzle(int32_t slot, Boss4Muzzle* muzzle) {
    // Slots outside [0, kBoss4BodySlotCount) are ignored without notice.
    if (slot >= 0 && slot < kBoss4BodySlotCount)
        muzzles[slot] = muzzle;
}

Boss4Muzzle* Boss4Body::Muzzle(int32_t slot) const {
    return slot >= 0 && slot < kBoss4BodySlotCount ? muzzles[slot].Get() : nullptr;
}

void Boss4Body::RegisterMarker(bool left, Boss4Marker* marker) {
    (left ? markerL : markerR) = marker;
}

void Boss4Body::RegisterPart(int32_t layer, Boss4LayerPart* part) {
    // Layer 1 is the jaw and layer 2 the weak point. Layers 3 to 8 fill plateParts[layer - 3], so
    // layer 5 lands in plateParts[2]. Any other layer is dropped.
    if (layer == 1)
        jaw = part;
    else if (layer == 2)
        weakPoint = part;
    else if (layer >= 3 && layer <= 8)
        plateParts[layer - 3] = part;
}

Boss4LayerPart* Boss4Body::Part(int32_t layer) const {
    if (layer == 1)
        return jaw;
    if (layer == 2)
        return weakPoint;
    return layer >= 3 && layer <= 8 ? plateParts[layer - 3].Get() : nullptr;
}

void Boss4Body::AddPartDamage(int32_t layer, float amount) {
    // Damage moves the matching timeline forward. Layer 4 taking 200 in total reaches plates[1]'s
    // entry and breaks that plate. The jaw and other layers take no damage here.
    if (layer == 2)
        damage->AddTime(amount);
    else if (layer >= 3 && layer <= 8)
        plates[layer - 3]->AddTime(amount);
}

void Boss4Body::RestartPattern(int32_t slot, int32_t pattern) {
    // Restarting a slot with no muzzle does nothing, so schedule entries for absent muzzles are
    // harmless.
    if (Boss4Muzzle* muzzle = Muzzle(slot))
        muzzle->Restart(pattern);
}

void Boss4Body::LogEvent(const char* label, int32_t frame) {
    if (WorldEventLog* log = BossLog(world))
        log->RecordFormat("BossEvent", "%s %d", label, frame);
}

void Boss4Body::OnUpdatePre() {
    const int32_t frame = GetStepCount();
    // The difference of step counts, not a fixed 1, is fed in, so updates that skip steps still
    // keep the schedules on time. lastFrame starts at 0, so the first update feeds the whole count
    // so far.
    const float fed = float(frame - lastFrame);
    attack->AddTime(fed);
    start->AddTime(fed);
    defeat->AddTime(fed);
    lastFrame = frame;
    if (sinking != 0) {
        // The speed grows by 0.001 per update up to 0.05. The first sinking update moves 0.001,
        // and the 50th and later updates move 0.05.
        sinkSpeed = sinkSpeed + 0.001f > 0.05f ? 0.05f : sinkSpeed + 0.001f;
        const Vec3 at = GetPosition();
        SetPosition(Vec3{at.x, at.y, at.z - sinkSpeed});
    }
    // The timedOut flag makes this fire once. The beaten check keeps it from starting defeat a
    // second time after Beaten has already done so.
    if (beaten == 0 && timedOut == 0 && world != nullptr && world->Stage().GetTimeLeft() <= 55.0f) {
        defeat->Start();
        timedOut = 1;
        if (WorldEventLog* log = BossLog(world))
            log->Record("BossTimedOut", "body");
    }
}

// ---- schedule actions ------------------------------------------------------------------------

void Boss4Body::Open(EventTimeline&) {
    // Layers 2 to 8 become hittable. The jaw, layer 1, keeps its current state.
    for (int32_t layer = 2; layer <= 8; ++layer) {
        if (Boss4LayerPart* part = Part(layer))
            part->SetHittable(true);
    }
    attack->Start();
}

void Boss4Body::StopThis(EventTimeline& t) {
    t.Stop();
}

void Boss4Body::Beaten(EventTimeline& t) {
    // After a timeout, defeat is already running, so a late 2500 is ignored.
    if (timedOut != 0)
        return;
    beaten = 1;
    defeat->Start();
    // Stopping the damage timeline means further damage triggers nothing.
    t.Stop();
}

template <int32_t N>
void Boss4Body::PlateBreaks(EventTimeline&) {
    if (Boss4LayerPart* plate = Part(N)) {
        // A plate that is missing is skipped. A present one breaks and can no longer be hit, so it
        // takes no more damage.
        plate->StartDestruction();
        plate->SetHittable(false);
    }
}

void Boss4Body::DefeatBegin(EventTimeline&) {
    if (weakPoint != nullptr)
        weakPoint->StartDestruction();
    if (jaw != nullptr) {
        jaw->StartDestruction();
        jaw->SetHittable(false);
    }
    // The attack is stopped before the muzzles so that no later attack entry restarts a pattern.
    attack->Stop();
    // Every slot but the two spares is listed, because nothing starts patterns on the spares.
    for (int32_t slot : {kBoss4Medarion, kBoss4HebiRue, kBoss4HebiRshita, kBoss4HebiRnaka, kBoss4HebiLue,
                         kBoss4HebiLshita, kBoss4HebiLnaka}) {
        if (Boss4Muzzle* muzzle = Muzzle(slot))
            muzzle->StopAll();
    }
    if (world != nullptr)
        world->Sound().PlayExplosionSeRandom();
}

void Boss4Body::Freeze(EventTimeline&) {
    FreezePose(*this);
    // OnUpdatePre moves the body only while sinking is set, so the pose must be frozen first, or
    // the tracks would fight the movement.
    sinking = 1;
}

void Boss4Body::ShowHead(EventTimeline&) {
    if (world != nullptr)
        world->Sound().PlayExplosionSe4();
    // The head is found through the root, where the head registers itself.
    Boss4LayerPart23* head = root != nullptr ? root->head.Get() : nullptr;
    if (head == nullptr) {
        // Without a head the stage ends as its time limit decides.
        LOG_WARN("boss", "the stage-4 face has no head to show");
        return;
    }
    head->Activate();
}

// ---- registration ----------------------------------------------------------------------------

namespace {

template <typename T>
Object3D* Build(Object3D* parent, NodeSpawnInfo& info) {
    return new T(parent, info);
}

}  // namespace

void RegisterBoss4(StageNodeRegistry& registry) {
    using Kind = StageNodeRegistry::Kind;
    // Layer nodes are named "ba_04kao:Layer" plus a number, such as "ba_04kao:Layer24" for this
    // body.
    const std::string layer = std::string(Boss4Body::kModel) + ":Layer";
    // Replace puts these builders in place of any already held under the same kind and name.
    registry.Replace(Kind::kLayer, layer + "0", Build<Boss4LayerPart0>);
    registry.Replace(Kind::kLayer, layer + "24", Build<Boss4Body>);
    registry.Replace(Kind::kLayer, layer + "23", Build<Boss4LayerPart23>);
    registry.Replace(Kind::kLayer, layer + "1", Build<Boss4LayerPart1>);
    registry.Replace(Kind::kLayer, layer + "2", Build<Boss4LayerPart2>);
    registry.Replace(Kind::kLayer, layer + "3", Build<Boss4LayerPart3>);
    registry.Replace(Kind::kLayer, layer + "4", Build<Boss4LayerPart4>);
    registry.Replace(Kind::kLayer, layer + "5", Build<Boss4LayerPart5>);
    registry.Replace(Kind::kLayer, layer + "6", Build<Boss4LayerPart6>);
    registry.Replace(Kind::kLayer, layer + "7", Build<Boss4LayerPart7>);
    registry.Replace(Kind::kLayer, layer + "8", Build<Boss4LayerPart8>);
    registry.Replace(Kind::kLayer, layer + "25", Build<Boss4LayerPart25>);
    // Frame nodes are matched by their exact names. The last two build markers, not muzzles.
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_medarion", Build<Boss4MuzzleMedarion>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_hebi_Rue", Build<Boss4MuzzleHebiRue>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_hebi_Rnaka", Build<Boss4MuzzleHebiRnaka>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_hebi_Rshita", Build<Boss4MuzzleHebiRshita>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_hebi_Lue", Build<Boss4MuzzleHebiLue>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_hebi_Lnaka", Build<Boss4MuzzleHebiLnaka>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_hebi_Lshita", Build<Boss4MuzzleHebiLshita>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_medarion2", Build<Boss4MuzzleMedarion2>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_U_meR2", Build<Boss4MuzzleUMeR2>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_U_meL2", Build<Boss4MuzzleUMeL2>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_doguu_ue", Build<Boss4MuzzleDoguuUe>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_doguu_shita", Build<Boss4MuzzleDoguuShita>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_S_meL", Build<Boss4MarkerSMeL>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_S_meR", Build<Boss4MarkerSMeR>);
}

}  // namespace mareldon
