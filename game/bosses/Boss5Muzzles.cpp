/*
 * Builds the stage-5 muzzles and the ball's top marker and wires them into their owners. On
 * construction, each muzzle looks up its ancestors for a Boss5Controller, takes that controller's
 * slot, and then receives the pattern rows for its slot. The registry maps each frame-node name to
 * a builder that fixes the slot and attach kind.
 */
#include "game/bosses/Boss5Muzzles.h"

#include "game/bosses/Boss5Body.h"
#include "game/bosses/Boss5Weapons.h"
#include "game/stage/StageNodeRegistry.h"

namespace mareldon {

Boss5Muzzle::Boss5Muzzle(TaskObject* parentTask, NodeSpawnInfo& info, Boss5Slot which, AttachKind kind)
    : NullNodeObject(parentTask, info, kind), slot(which) {
    // If no Boss5Controller is found, the muzzle still gets its patterns, but it sits in no
    // owner's slot, so no controller can start or stop them.
    if (Boss5Controller* owner = FindAncestor<Boss5Controller>(this, 4, info.name))
        owner->RegisterMuzzle(slot, this);
    // The slot picks the table: 7 patterns for medarion, 12 for chusin1 and 4 for each ring
    // muzzle.
    AddBoss5Patterns(*this, world);
}

// Patterns past the twelfth are silently not stored; chusin1's table fills all 12.
void Boss5Muzzle::AddPattern(BossPattern* pattern) {
    if (patternCount < kMaxPatterns)
        patterns[patternCount++] = pattern;
}

// Pattern() returns null for an index outside 0 to patternCount - 1, so a bad index does nothing
// here or in Stop.
void Boss5Muzzle::Restart(int32_t i) {
    if (BossPattern* pattern = Pattern(i))
        pattern->Restart();
}

void Boss5Muzzle::Stop(int32_t i) {
    if (BossPattern* pattern = Pattern(i))
        pattern->Stop();
}

void Boss5Muzzle::StopAll() {
    for (int32_t i = 0; i < patternCount; ++i)
        patterns[i]->Stop();
}

Boss5MarkerHikaridamaTop::Boss5MarkerHikaridamaTop(TaskObject* parentTask, NodeSpawnInfo& info)
    : NullNodeObject(parentTask, info) {
    // The marker registers only with a Boss5Body ancestor; Boss5Body::Marker() then reads it.
    if (Boss5Body* owner = FindAncestor<Boss5Body>(this, 2, info.name))
        owner->RegisterMarker(this);
}

namespace {

template <Boss5Slot Slot, AttachKind Kind = AttachKind::kPlain>
Object3D* BuildMuzzle(Object3D* parent, NodeSpawnInfo& info) {
    return new Boss5Muzzle(parent, info, Slot, Kind);
}

Object3D* BuildMarker(Object3D* parent, NodeSpawnInfo& info) {
    return new Boss5MarkerHikaridamaTop(parent, info);
}

}  // namespace

void RegisterBoss5Muzzles(StageNodeRegistry& registry) {
    using Kind = StageNodeRegistry::Kind;
    using S = Boss5Slot;
    // Only the three cyuou muzzles attach under their frame node; the other muzzles use the
    // default kPlain.
    constexpr AttachKind kLinked = AttachKind::kUnderFrameNode;
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_medarion_5BOSS", BuildMuzzle<S::kMedarion5Boss>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_U_cyuou", BuildMuzzle<S::kUCyuou, kLinked>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_R_cyuou", BuildMuzzle<S::kRCyuou, kLinked>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_L_cyuou", BuildMuzzle<S::kLCyuou, kLinked>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_15_18_inazuma", BuildMuzzle<S::kInazuma15_18>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_16_19_inazuma", BuildMuzzle<S::kInazuma16_19>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_17_20_inazuma", BuildMuzzle<S::kInazuma17_20>);
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_chusin1", BuildMuzzle<S::kChusin1>);
    registry.Replace(Kind::kFrame, "Null_ba_05_4hikari_dama_top", BuildMarker);
}

}  // namespace mareldon
