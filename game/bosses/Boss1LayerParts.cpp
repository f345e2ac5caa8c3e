/*
 * Builds the boss's sections (core, cover, two wing roots and the wing parts on layers 5 to 10)
 * and its four wing tips, all under the Boss1Body. Each section constructor finds the body a fixed
 * number of levels up, takes its broken-model holder and registers itself by slot; each tip
 * registers by which. Hits on a section go to the body as damage on the core or wing schedules.
 * The body answers through SwitchPattern, which routes case numbers to a section's patterns,
 * cannon, turret or kirai cover, and through SetState, which starts the break, collapse or death
 * sequences listed here. Tips turn toward a fixed yaw once the body calls StartTurning.
 */
#include "game/bosses/Boss1LayerParts.h"

#include "game/bosses/Boss1Body.h"

namespace mareldon {

namespace {

constexpr const char* kSmall = "EXPLOSION_ita_SA01";
constexpr const char* kMedium = "EXPLOSION_ita_MA01";

using Op = SectionOp;

// Every emitter of this boss throws its effects at 270 degrees, speed 0.1.
constexpr SectionAction Emit(float radius, int32_t spawns, int32_t interval, int32_t volleys,
                             const char* effect, float yawSpread, float speedSpread) {
    return SectionEmit({radius, spawns, interval, volleys, effect, 270.0f, yawSpread, 0.1f, speedSpread});
}
constexpr SectionAction Do(Op op) {
    return SectionDo(op);
}
constexpr SectionAction kBlast = SectionBlast(1.0f);

// ---- sequences -------------------------------------------------------------------------

// Each frame's actions are written in the order they run (see AddSectionSchedule).

const SectionStep kCoreDeath[] = {
    {0,
     {Emit(0.7f, 1, 1, 180, kSmall, 2.0f, 0.05f), Emit(1.0f, 5, 2, 5, kMedium, 16.0f, 0.05f),
      Do(Op::kSeRandom)},
     3},
    {30, {kBlast, Do(Op::kSe5), Do(Op::kSwap), Do(Op::kSe4)}, 4},
    {120, {Do(Op::kKill)}, 1},
};

// Each step is {frame, actions, count}, and every count in these tables equals the number of
// actions in its braces, for example 3 for the three actions at frame 0 here. Keep the two equal
// when editing.
const SectionStep kCoverDeath[] = {
    {0, {Emit(1.0f, 5, 2, 5, kMedium, 16.0f, 0.05f), Do(Op::kSwap), Do(Op::kSeRandom)}, 3},
    {40, {Emit(0.7f, 2, 4, 120, kSmall, 2.0f, 0.05f), Do(Op::kSe4), Do(Op::kDurability)}, 3},
};

// The wing-root death sequence is started by SetState(1) during the defeat.
const SectionStep kWingRootDeath[] = {
    {0,
     {Emit(2.0f, 4, 2, 10, kSmall, 8.0f, 0.05f), Emit(1.0f, 1, 2, 180, kSmall, 8.0f, 0.05f),
      Do(Op::kSeRandom)},
     3},
    {30, {Do(Op::kSwap), Do(Op::kSe4), Do(Op::kStop)}, 3},
};

// Broken and collapse sequences of layers 5 to 10, by layer - 5.
const SectionStep kBroken[6][2] = {
    {{0, {Emit(1.0f, 5, 2, 5, kMedium, 16.0f, 0.05f), Do(Op::kSeRandom)}, 2},
     {40, {Emit(0.7f, 2, 4, 20, kSmall, 2.0f, 0.05f), Do(Op::kSe4), Do(Op::kSwap), Do(Op::kStop)}, 4}},
    {{0, {Emit(1.0f, 5, 2, 5, kMedium, 16.0f, 0.05f), Do(Op::kSeRandom)}, 2},
     {40, {Emit(0.7f, 2, 4, 10, kSmall, 2.0f, 0.05f), Do(Op::kSe4), Do(Op::kSwap), Do(Op::kStop)}, 4}},
    {{0, {Emit(1.0f, 4, 2, 10, kMedium, 16.0f, 0.05f), Do(Op::kSeRandom)}, 2},
     {10, {Emit(0.7f, 2, 4, 10, kSmall, 2.0f, 0.04f), Do(Op::kSe4), Do(Op::kSwap), Do(Op::kStop)}, 4}},
    {{0, {Emit(1.0f, 4, 2, 10, kMedium, 16.0f, 0.05f), Do(Op::kSeRandom)}, 2},
     {10, {Emit(0.7f, 2, 4, 10, kSmall, 2.0f, 0.04f), Do(Op::kSe4), Do(Op::kSwap), Do(Op::kStop)}, 4}},
    {{0, {Emit(1.0f, 5, 2, 5, kMedium, 16.0f, 0.05f), Do(Op::kSeRandom)}, 2},
     {40, {Emit(0.7f, 2, 4, 10, kSmall, 2.0f, 0.05f), Do(Op::kSe4), Do(Op::kSwap), Do(Op::kStop)}, 4}},
    {{0, {Emit(1.0f, 5, 2, 5, kMedium, 16.0f, 0.05f), Do(Op::kSeRandom)}, 2},
     {40, {Emit(0.7f, 2, 4, 10, kSmall, 2.0f, 0.05f), Do(Op::kSe4), Do(Op::kSwap), Do(Op::kStop)}, 4}},
};

// Like kBroken, this is indexed by layer - 5. Row 0 (layer 5) emits 10 small effects first and the
// other rows emit 20, and every row ends with kKill at frame 60.
const SectionStep kCollapse[6][2] = {
    {{0, {Emit(0.7f, 2, 4, 10, kSmall, 2.0f, 0.04f), Do(Op::kSeRandom)}, 2},
     {60, {Emit(1.0f, 5, 2, 5, kMedium, 16.0f, 0.05f), Do(Op::kSe4), Do(Op::kKill)}, 3}},
    {{0, {Emit(0.7f, 2, 4, 20, kSmall, 2.0f, 0.04f), Do(Op::kSeRandom)}, 2},
     {60, {Emit(1.0f, 5, 2, 5, kMedium, 16.0f, 0.05f), Do(Op::kSe4), Do(Op::kKill)}, 3}},
    {{0, {Emit(0.7f, 2, 4, 20, kSmall, 2.0f, 0.04f), Do(Op::kSeRandom)}, 2},
     {60, {Emit(1.0f, 4, 2, 10, kMedium, 16.0f, 0.05f), Do(Op::kSe4), Do(Op::kKill)}, 3}},
    {{0, {Emit(0.7f, 2, 4, 20, kSmall, 2.0f, 0.04f), Do(Op::kSeRandom)}, 2},
     {60, {Emit(1.0f, 4, 2, 10, kMedium, 16.0f, 0.05f), Do(Op::kSe4), Do(Op::kKill)}, 3}},
    {{0, {Emit(0.7f, 2, 4, 20, kSmall, 2.0f, 0.04f), Do(Op::kSeRandom)}, 2},
     {60, {Emit(1.0f, 5, 2, 5, kMedium, 16.0f, 0.05f), Do(Op::kSe4), Do(Op::kKill)}, 3}},
    {{0, {Emit(0.7f, 2, 4, 20, kSmall, 2.0f, 0.04f), Do(Op::kSeRandom)}, 2},
     {60, {Emit(1.0f, 5, 2, 5, kMedium, 16.0f, 0.05f), Do(Op::kSe4), Do(Op::kKill)}, 3}},
};

// ---- hit spheres -----------------------------------------------------------------------

const HitSphereSpec kCoreSpheres[] = {{{0.0f, 0.0f, 0.0f}, 1.0f}};
const HitSphereSpec kCoverSpheres[] = {{{0.0f, 0.0f, 0.1f}, 1.2f}, {{0.0f, 0.0f, -1.6f}, 0.9f}};
// Indexed by int(side); the two rows mirror each other in x, and all six spheres are passed.
const HitSphereSpec kRootSpheres[2][6] = {
    {{{-0.9f, 0.0f, -0.7f}, 0.45f},
     {{-0.9f, 0.0f, -0.2f}, 0.3f},
     {{-0.9f, 0.0f, 0.4f}, 0.5f},
     {{-0.2f, 0.0f, 0.45f}, 0.45f},
     {{0.45f, 0.0f, 0.5f}, 0.4f},
     {{1.25f, 0.0f, 0.3f}, 0.5f}},
    {{{0.9f, 0.0f, -0.7f}, 0.45f},
     {{0.9f, 0.0f, -0.2f}, 0.3f},
     {{0.9f, 0.0f, 0.4f}, 0.5f},
     {{0.2f, 0.0f, 0.45f}, 0.45f},
     {{-0.45f, 0.0f, 0.5f}, 0.4f},
     {{-1.25f, 0.0f, 0.3f}, 0.5f}},
};
// Rows follow layers 5 to 10, and each pair of rows mirrors in x. Rows with two spheres leave
// their third entry value-initialized, and kWingSphereCounts passes a count of 2 for them.
const HitSphereSpec kWingSpheres[6][3] = {
    {{{0.3f, 0.0f, -0.05f}, 0.5f}, {{-0.25f, 0.0f, -0.25f}, 0.5f}},
    {{{-0.3f, 0.0f, -0.05f}, 0.5f}, {{0.25f, 0.0f, -0.25f}, 0.5f}},
    {{{0.1f, 0.0f, -0.1f}, 0.88f}, {{0.9f, 0.0f, -0.4f}, 0.65f}, {{-0.7f, 0.0f, 0.7f}, 0.45f}},
    {{{-0.1f, 0.0f, -0.1f}, 0.88f}, {{-0.9f, 0.0f, -0.4f}, 0.65f}, {{0.7f, 0.0f, 0.7f}, 0.45f}},
    {{{0.1f, 0.0f, -0.2f}, 0.6f}, {{0.45f, 0.0f, -1.0f}, 0.35f}},
    {{{-0.1f, 0.0f, -0.2f}, 0.6f}, {{-0.45f, 0.0f, -1.0f}, 0.35f}},
};
const int32_t kWingSphereCounts[6] = {2, 2, 3, 3, 2, 2};

// Layer 5..10: how deep under the body, its slot, its wing.
struct WingPartRow {
    int32_t depth;
    Boss1SectionIndex index;
    Boss1Wing wing;
    AttachKind kind;
};
// depth is how many levels FindAncestor climbs to reach the body. Layers 7 to 10 attach under a
// frame node.
const WingPartRow kWingRows[6] = {
    {2, kBoss1Layer5, Boss1Wing::kA, AttachKind::kPlain},
    {2, kBoss1Layer6, Boss1Wing::kB, AttachKind::kPlain},
    {3, kBoss1Layer7, Boss1Wing::kA, AttachKind::kUnderFrameNode},
    {3, kBoss1Layer8, Boss1Wing::kB, AttachKind::kUnderFrameNode},
    {5, kBoss1Layer9, Boss1Wing::kA, AttachKind::kUnderFrameNode},
    {5, kBoss1Layer10, Boss1Wing::kB, AttachKind::kUnderFrameNode},
};

const WingPartRow& RowOf(int32_t layer) {
    // Layers outside 5 to 10 fall back to row 0, the layer-5 row.
    return kWingRows[layer >= 5 && layer <= 10 ? layer - 5 : 0];
}

}  // namespace

// ---- sections --------------------------------------------------------------------------

Boss1Section::Boss1Section(TaskObject* parentTask, NodeSpawnInfo& info, AttachKind kind, int32_t layer,
                           int32_t depth, Boss1SectionIndex sectionIndex, const HitSphereSpec* spheres,
                           int32_t sphereCount)
    : BossSection(parentTask, info, kind, layer, spheres, sphereCount), index(sectionIndex) {
    // When no body is found, the section takes no holder and never registers, and every OnDamaged
    // skips forwarding because body is null.
    body = FindAncestor<Boss1Body>(this, depth, info.name);
    if (body != nullptr) {
        holder = body->Holder();
        body->RegisterSection(index, this);
    }
}

Boss1LayerPart0::Boss1LayerPart0(TaskObject* parentTask, NodeSpawnInfo& info)
    : Boss1Section(parentTask, info, AttachKind::kPlain, 0, 1, kBoss1Core, kCoreSpheres, 1) {
    // SwitchPattern addresses the kirai cover and turret created here.
    death = AddSequence(kCoreDeath);
    kirai = new Boss1KiraiCover(this, world);
    turret = new Boss1HoudaiB(this, world);
}

void Boss1LayerPart0::OnDamaged(float damage, uint32_t playerMask) {
    (void)playerMask;
    if (body != nullptr)
        body->AddCoreDamage(damage);
}

void Boss1LayerPart0::SwitchPattern(int32_t k) {
    // Cases 0 to 5 go to the kirai cover unchanged and 6 to 11 go to the turret as k - 2 (6
    // becomes 4, 11 becomes 9). Any other case is ignored.
    if (k >= 0 && k < 6) {
        if (kirai != nullptr)
            kirai->SwitchPattern(k);
    } else if (k >= 6 && k < 12) {
        if (turret != nullptr)
            turret->SwitchPattern(k - 6 + 4);
    }
}

Boss1LayerPart2::Boss1LayerPart2(TaskObject* parentTask, NodeSpawnInfo& info)
    : Boss1Section(parentTask, info, AttachKind::kPlain, 2, 2, kBoss1Cover, kCoverSpheres, 2) {
    death = AddSequence(kCoverDeath);
}

void Boss1LayerPart2::OnDamaged(float damage, uint32_t playerMask) {
    (void)playerMask;
    // The cover's hits count toward the same core total, so the cover breaks once core and cover
    // together reach 751.
    if (body != nullptr)
        body->AddCoreDamage(damage);
}

// The root uses layer 3 for wing A and layer 4 for wing B.
Boss1WingRoot::Boss1WingRoot(TaskObject* parentTask, NodeSpawnInfo& info, Boss1Wing side)
    : Boss1Section(parentTask, info, AttachKind::kPlain, side == Boss1Wing::kA ? 3 : 4, 2,
                   side == Boss1Wing::kA ? kBoss1WingRootA : kBoss1WingRootB, kRootSpheres[int(side)], 6),
      wing(side) {
    death = AddSequence(kWingRootDeath);
    for (int32_t i = 0; i < kPatternCount; ++i)
        patterns[i] = new BossPattern(this, world, kBoss1WingRows[int(side)][i]);
    cannon = new Boss1TwinCannon(this, world, wing);
}

void Boss1WingRoot::OnDamaged(float damage, uint32_t playerMask) {
    (void)playerMask;
    if (body == nullptr)
        return;
    // Once the wing schedule at 500 has marked the root broken, further hits go to the core total
    // instead.
    if (broken != 0)
        body->AddCoreDamage(damage);
    else
        body->AddWingDamage(wing, damage);
}

void Boss1WingRoot::SwitchPattern(int32_t k) {
    // Cases 0 and 1 go only to patterns[0] and cases 2 and 3 to the cannon as 0 and 1. Cases 4 to
    // 15 go to the remaining patterns as 0 to 11, and any other case is ignored.
    if (k == 0 || k == 1) {
        SwitchPatternIn(patterns, 1, k);
    } else if (k == 2 || k == 3) {
        if (cannon != nullptr)
            cannon->SwitchPattern(k - 2);
    } else if (k >= 4 && k < 16) {
        SwitchPatternIn(patterns + 1, kPatternCount - 1, k - 4);
    }
}

void Boss1WingRoot::SetState(int32_t k) {
    // State 0 only marks the root broken; its death sequence waits for state 1 from DefeatBegin.
    if (k == 0)
        broken = 1;
    else if (k == 1)
        death->Start();
}

Boss1WingPart::Boss1WingPart(TaskObject* parentTask, NodeSpawnInfo& info, int32_t layerNumber)
    : Boss1Section(parentTask, info, RowOf(layerNumber).kind, layerNumber, RowOf(layerNumber).depth,
                   RowOf(layerNumber).index, kWingSpheres[RowOf(layerNumber).index - kBoss1Layer5],
                   kWingSphereCounts[RowOf(layerNumber).index - kBoss1Layer5]),
      layer(layerNumber) {
    const int32_t row = index - kBoss1Layer5;
    brokenSequence = AddSequence(kBroken[row]);
    collapse = AddSequence(kCollapse[row]);
    // Only layers 5 and 6 get a turret.
    if (index == kBoss1Layer5)
        turret = new Boss1HoudaiS2(this, world);
    else if (index == kBoss1Layer6)
        turret = new Boss1HoudaiS(this, world);
}

void Boss1WingPart::OnDamaged(float damage, uint32_t playerMask) {
    (void)playerMask;
    // kWingRows sends the damage to the right wing: layers 5, 7 and 9 feed wing A, and 6, 8 and 10
    // feed wing B.
    if (body != nullptr)
        body->AddWingDamage(kWingRows[index - kBoss1Layer5].wing, damage);
}

void Boss1WingPart::SwitchPattern(int32_t k) {
    // Layers 7 to 10 have no turret, so their cases are ignored.
    if (turret != nullptr)
        turret->SwitchPattern(k);
}

void Boss1WingPart::SetState(int32_t k) {
    if (k == 0) {
        brokenSequence->Start();
        // Layers 5 and 6 stay hittable once broken and go on feeding their wing.
        if (index >= kBoss1Layer7)
            SetHittable(false);
    } else if (k == 1) {
        // The broken sequence is stopped before the collapse starts, so the two never run
        // together.
        brokenSequence->Stop();
        collapse->Start();
    }
}

// ---- wing tips -------------------------------------------------------------------------

Boss1WingTip::Boss1WingTip(TaskObject* parentTask, NodeSpawnInfo& info, Which tip)
    : NullNodeObject(parentTask, info), which(tip) {
    body = FindAncestor<Boss1Body>(this, 2, info.name);
    if (body != nullptr)
        body->RegisterTip(which, this);
}

float Boss1WingTip::TargetYaw() const {
    // Target yaws in degrees, indexed by which.
    static const float kTargets[kCount] = {60.0f, 300.0f, 270.0f, 90.0f};
    return kTargets[which];
}

void Boss1WingTip::StartTurning() {
    turning = 1;
    ClearTracks();
}

void Boss1WingTip::OnUpdatePre() {
    if (turning == 0)
        return;
    const Vec3 rotation = GetRotation();
    const float target = TargetYaw();
    // The current yaw is converted from radians to degrees (57.29578 per radian), and the tracker
    // returns the next angle toward the target.
    const float angle = tracker.Update(target, rotation.y * 57.29578f);
    // Turning ends only when the tracker returns exactly the target. The angle is written back in
    // radians either way.
    if (angle == target)
        turning = 0;
    SetRotation(Vec3{rotation.x, angle * kBossRadiansPerDegree, rotation.z});
}

}  // namespace mareldon
