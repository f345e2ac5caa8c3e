/*
 * Builds the stage-3 boss's sections from one table keyed by layer number. Each Boss3Section looks
 * up its row, finds its Boss3Body ancestor, registers in the body's slot and gets a death timeline
 * built from the row's step list. Every update feeds the world root's frame number to the
 * timelines, then runs the row's motion. It then registers a hit sphere while the section is
 * hittable and not broken. Damage goes to the body's core or part meter named by the row. Freeze
 * drops the key tracks so the motion can take over, and the timelines' own actions come back
 * through RunOwnAction.
 */
#include "game/bosses/Boss3LayerParts.h"

#include <cmath>

#include "game/bosses/Boss3Body.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/StaticModelRoot.h"
#include "game/stage/WorldEffects.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldSound.h"
#include "game/stage/WorldStage.h"

namespace mareldon {

namespace {

// Effect names shared by the emitter presets below; kMedium is also the effect of every
// bullet-free fan puff spawned in RunOwnAction.
constexpr const char* kSmall = "EXPLOSION_ita_SA01";
constexpr const char* kMedium = "EXPLOSION_ita_MA01";
constexpr const char* kLarge = "EXPLOSION_ita_LA01";

// The emitter presets of the death timelines.
constexpr EmitterSpec kX1 = {3.5f, 1, 1, 120, kSmall, 0.0f, 0.0f, 0.0f, 0.0f};
constexpr EmitterSpec kX2 = {2.0f, 8, 2, 10, kMedium, 0.0f, 360.0f, 0.08f, 0.01f};
constexpr EmitterSpec kX3 = {1.5f, 8, 1, 10, kLarge, 270.0f, 4.0f, 0.08f, 0.07f};
constexpr EmitterSpec kX4 = {3.0f, 2, 4, 2, kLarge, 0.0f, 0.0f, 0.0f, 0.0f};
constexpr EmitterSpec kX5 = {3.0f, 1, 2, 20, kSmall, 0.0f, 0.0f, 0.0f, 0.0f};
constexpr EmitterSpec kX6 = {3.0f, 2, 2, 2, kMedium, 0.0f, 0.0f, 0.0f, 0.0f};
constexpr EmitterSpec kX7 = {1.5f, 2, 4, 10, kSmall, 0.0f, 0.0f, 0.0f, 0.0f};
constexpr EmitterSpec kX8 = {1.5f, 4, 2, 10, kMedium, 0.0f, 16.0f, 0.1f, 0.05f};
constexpr EmitterSpec kX9 = {1.5f, 1, 1, 10, kMedium, 0.0f, 0.0f, 0.0f, 0.0f};
constexpr EmitterSpec kX10 = {2.0f, 1, 2, 20, kSmall, 0.0f, 0.0f, 0.0f, 0.0f};
constexpr EmitterSpec kX11 = {1.5f, 1, 1, 10, kMedium, 0.0f, 360.0f, 0.1f, 0.02f};
constexpr EmitterSpec kX12 = {1.5f, 1, 1, 40, kSmall, 0.0f, 0.0f, 0.0f, 0.0f};
constexpr EmitterSpec kX13 = {1.0f, 4, 2, 10, kMedium, 0.0f, 16.0f, 0.1f, 0.05f};
constexpr EmitterSpec kX14 = {1.5f, 1, 1, 135, kSmall, 0.0f, 0.0f, 0.0f, 0.0f};

using Op = SectionOp;

// Short forms that keep the step tables readable; each returns the matching Section* builder's
// result unchanged.
constexpr SectionAction Do(Op op) {
    return SectionDo(op);
}
constexpr SectionAction Emit(const EmitterSpec& e, Vec3 offset = {0.0f, 0.0f, 0.0f}) {
    return SectionEmit(e, offset);
}
// The preset thrown toward `yaw`.
constexpr SectionAction EmitAt(const EmitterSpec& e, float yaw, Vec3 offset) {
    // The shared constexpr preset is copied, so its own yaw stays as written; kX8 is thrown at 0
    // on the left legs and 180 on the right.
    EmitterSpec turned = e;
    turned.yaw = yaw;
    return SectionEmit(turned, offset);
}
// kBroken and kFan carry this boss's own action codes, which Boss3Section::RunOwnAction handles.
constexpr SectionAction kBigBlast = SectionBlast(0.0f);
constexpr SectionAction kBroken = SectionOwn(kBoss3Broken);
constexpr SectionAction kFan = SectionOwn(kBoss3Fan);

// Each frame's actions are written in the order they run (see AddSectionSchedule).
const SectionStep kCoreDeath[] = {
    {0, {Do(Op::kSe4), Emit(kX1)}, 2},        {60, {Do(Op::kSeRandom), Do(Op::kSwap)}, 2},
    {570, {Do(Op::kSeRandom), Emit(kX2)}, 2}, {600, {Do(Op::kSe4), Emit(kX3)}, 2},
    {630, {Do(Op::kSe5), kBigBlast}, 2},      {840, {Do(Op::kKill)}, 1},
};

// A single step at frame 800 with one action. The third number of every step is the size of its
// action list, and the step count of each table is the deathSteps value in its row (6 for
// kCoreDeath, 1 here).
const SectionStep kLayer6Death[] = {
    {800, {Do(Op::kDurability)}, 1},
};

// Shared by both guns, layers 11 and 12; four steps over 150 frames, ending in kKill.
const SectionStep kGunDeath[] = {
    {0, {Do(Op::kSeRandom), Emit(kX4)}, 2},
    {60, {Do(Op::kSeRandom), Emit(kX5)}, 2},
    {120, {Do(Op::kSe4), Emit(kX6)}, 2},
    {150, {Do(Op::kKill)}, 1},
};

// Legs: Layer3 and Layer16 on the left (x - 1, blast at 0), Layer4 and Layer17 on the right.
const SectionStep kLegDeath[2][4] = {
    {{0, {Do(Op::kSeRandom), Emit(kX7, {-1.0f, 0.0f, 0.0f})}, 2},
     {60, {Do(Op::kSeRandom), Do(Op::kSwap)}, 2},
     {120, {Do(Op::kSe4), EmitAt(kX8, 0.0f, {-1.0f, 0.0f, 0.0f})}, 2},
     {130, {Do(Op::kKill)}, 1}},
    {{0, {Do(Op::kSeRandom), Emit(kX7, {1.0f, 0.0f, 0.0f})}, 2},
     {60, {Do(Op::kSeRandom), Do(Op::kSwap)}, 2},
     {120, {Do(Op::kSe4), EmitAt(kX8, 180.0f, {1.0f, 0.0f, 0.0f})}, 2},
     {130, {Do(Op::kKill)}, 1}},
};
// Same as kLegDeath except that the first step also makes the section unhittable, hence its action
// count 3.
const SectionStep kRearLegDeath[2][4] = {
    {{0, {Do(Op::kNotHittable), Do(Op::kSeRandom), Emit(kX7, {-1.0f, 0.0f, 0.0f})}, 3},
     {60, {Do(Op::kSeRandom), Do(Op::kSwap)}, 2},
     {120, {Do(Op::kSe4), EmitAt(kX8, 0.0f, {-1.0f, 0.0f, 0.0f})}, 2},
     {130, {Do(Op::kKill)}, 1}},
    {{0, {Do(Op::kNotHittable), Do(Op::kSeRandom), Emit(kX7, {1.0f, 0.0f, 0.0f})}, 3},
     {60, {Do(Op::kSeRandom), Do(Op::kSwap)}, 2},
     {120, {Do(Op::kSe4), EmitAt(kX8, 180.0f, {1.0f, 0.0f, 0.0f})}, 2},
     {130, {Do(Op::kKill)}, 1}},
};

// Shared by layers 13 and 14; the two fans differ only through each row's fanTurn, and the fan at
// frame 180 stops the timeline.
const SectionStep kKasaDeath[] = {
    {0, {Do(Op::kSeRandom), Emit(kX9)}, 2},
    {30, {Do(Op::kSwap), Do(Op::kSeRandom), Emit(kX10)}, 3},
    {150, {Do(Op::kSeRandom), Emit(kX11)}, 2},
    {180, {kFan}, 1},
};

// Layers 5, 20, 19, 21.
const SectionStep kPlateDeath[4][2] = {
    {{0, {kBroken, Do(Op::kSeRandom), Emit(kX12, {0.0f, 0.0f, 1.0f})}, 3},
     {50, {Do(Op::kStop), Do(Op::kSe4), Do(Op::kSwap), EmitAt(kX13, 315.0f, {0.0f, 0.0f, 1.0f})}, 4}},
    {{0, {kBroken, Do(Op::kSeRandom), Emit(kX12, {0.0f, 0.0f, -0.5f})}, 3},
     {50, {Do(Op::kStop), Do(Op::kSe4), Do(Op::kSwap), EmitAt(kX13, 225.0f, {0.0f, 0.0f, -0.5f})}, 4}},
    {{0, {kBroken, Do(Op::kSeRandom), Emit(kX12, {0.0f, 0.0f, -0.5f})}, 3},
     {50, {Do(Op::kStop), Do(Op::kSe4), Do(Op::kSwap), EmitAt(kX13, 45.0f, {0.0f, 0.0f, -0.5f})}, 4}},
    {{0, {kBroken, Do(Op::kSeRandom), Emit(kX14, {0.0f, 0.0f, -0.5f})}, 3},
     {50, {Do(Op::kStop), Do(Op::kSe4), Do(Op::kSwap), EmitAt(kX13, 135.0f, {0.0f, 0.0f, -0.5f})}, 4}},
};

// Row meter for a section whose damage goes to no meter; M casts a Boss3Meter into the same int8_t
// field, so meters G to L are 0 to 5 and kBoss3CoreMeter (6) stays apart.
constexpr int8_t kNone = -1;
constexpr int8_t M(Boss3Meter meter) {
    return int8_t(meter);
}
using Mo = Boss3Motion;
using Meter = Boss3Meter;

// One row per section, fields in Boss3SectionRow order. Layers 6, 2, 3 and 4 have radius 0 and
// never register a hit sphere. Layer 2 has no death timeline. Only the four plate rows start at
// the parent's pivot, and only 13 and 14 hang under a frame node.
const Boss3SectionRow kSections[] = {
    {0,
     kBoss3Core,
     1,
     false,
     {{0.0f, 0.0f, 0.0f}, 3.5f},
     kBoss3CoreMeter,
     true,
     kCoreDeath,
     6,
     Mo::kTurn,
     false,
     0.0f},
    {6,
     kBoss3Layer6,
     1,
     false,
     {{0.0f, 0.0f, 0.0f}, 0.0f},
     kBoss3CoreMeter,
     false,
     kLayer6Death,
     1,
     Mo::kNone,
     false,
     0.0f},
    {2,
     kBoss3Layer2,
     2,
     false,
     {{0.0f, 0.0f, 0.0f}, 0.0f},
     kNone,
     false,
     nullptr,
     0,
     Mo::kApproach,
     false,
     0.0f},
    {11,
     kBoss3Layer11,
     2,
     false,
     {{0.5f, 0.0f, 0.8f}, 1.0f},
     M(Meter::kH),
     false,
     kGunDeath,
     4,
     Mo::kNone,
     false,
     0.0f},
    {12,
     kBoss3Layer12,
     2,
     false,
     {{-0.5f, 0.0f, 0.8f}, 1.0f},
     M(Meter::kH),
     false,
     kGunDeath,
     4,
     Mo::kNone,
     false,
     0.0f},
    {3,
     kBoss3Layer3,
     2,
     false,
     {{0.0f, 0.0f, 0.0f}, 0.0f},
     kNone,
     false,
     kLegDeath[0],
     4,
     Mo::kWobble,
     false,
     0.0f},
    {4,
     kBoss3Layer4,
     2,
     false,
     {{0.0f, 0.0f, 0.0f}, 0.0f},
     kNone,
     false,
     kLegDeath[1],
     4,
     Mo::kWobble,
     false,
     0.0f},
    {16,
     kBoss3Layer16,
     3,
     false,
     {{0.0f, 0.0f, 0.0f}, 1.0f},
     M(Meter::kG),
     true,
     kRearLegDeath[0],
     4,
     Mo::kNone,
     false,
     0.0f},
    {17,
     kBoss3Layer17,
     3,
     false,
     {{0.0f, 0.0f, 0.0f}, 1.0f},
     M(Meter::kH),
     true,
     kRearLegDeath[1],
     4,
     Mo::kNone,
     false,
     0.0f},
    {13,
     kBoss3Layer13,
     3,
     true,
     {{0.2f, 0.0f, 0.1f}, 1.8f},
     kNone,
     true,
     kKasaDeath,
     4,
     Mo::kSpin,
     false,
     -1.0f},
    {14,
     kBoss3Layer14,
     3,
     true,
     {{-0.2f, 0.0f, 0.1f}, 1.8f},
     kNone,
     true,
     kKasaDeath,
     4,
     Mo::kSpin,
     false,
     1.0f},
    {5,
     kBoss3Layer5,
     2,
     false,
     {{0.0f, 0.0f, 1.0f}, 1.5f},
     M(Meter::kI),
     true,
     kPlateDeath[0],
     2,
     Mo::kNone,
     true,
     0.0f},
    {20,
     kBoss3Layer20,
     2,
     false,
     {{0.0f, 0.0f, 1.0f}, 1.5f},
     M(Meter::kJ),
     true,
     kPlateDeath[1],
     2,
     Mo::kNone,
     true,
     0.0f},
    {19,
     kBoss3Layer19,
     2,
     false,
     {{0.0f, 0.0f, -0.5f}, 1.5f},
     M(Meter::kK),
     true,
     kPlateDeath[2],
     2,
     Mo::kNone,
     true,
     0.0f},
    {21,
     kBoss3Layer21,
     2,
     false,
     {{0.0f, 0.0f, -0.5f}, 1.5f},
     M(Meter::kL),
     true,
     kPlateDeath[3],
     2,
     Mo::kNone,
     true,
     0.0f},
};

// Frame number that drives the section timelines; 0 when there is no world or no world root.
int32_t WorldFrame(WorldServices* world) {
    StaticModelRoot* root = world != nullptr ? world->Stage().GetWorldRoot() : nullptr;
    return root != nullptr ? root->GetStepCount() : 0;
}

}  // namespace

// Linear scan of kSections returning the first row with this layer, or null; each layer appears
// once, so the first match is the only one.
const Boss3SectionRow* Boss3SectionTable(int32_t layer) {
    for (const Boss3SectionRow& row : kSections) {
        if (row.layer == layer)
            return &row;
    }
    return nullptr;
}

Boss3KowareModel::Boss3KowareModel(TaskObject* parentTask)
    : BrokenModelHolder(parentTask, String("bg_03big_spider_koware"), 22) {}

// ---------------------------------------------------------------------------------------

Boss3Section::Boss3Section(TaskObject* parentTask, NodeSpawnInfo& info, const Boss3SectionRow& sectionRow)
    : BossSection(parentTask, info,
                  sectionRow.underFrameNode ? AttachKind::kUnderFrameNode : AttachKind::kPlain,
                  sectionRow.layer, nullptr, 0),
      row(sectionRow) {
    // Looked up row.depth levels up by the spawn name; with no body found, the section has no
    // holder, is in no slot and OnDamaged returns early.
    body = FindAncestor<Boss3Body>(this, row.depth, info.name);
    if (body != nullptr) {
        holder = body->Holder();
        body->RegisterPart(row.slot, this);
    }
    // Plate rows move to the parent node's pivot instead of keeping their spawn position; skipped
    // when there is no parent node.
    if (row.atPivot) {
        if (Object3D* node = ParentNode())
            SetPosition(node->GetPivot());
    }
    // Rows with zero steps (layer 2) keep death null, which turns StartDeath into a no-op.
    if (row.deathSteps > 0)
        death = AddSequence(row.death, row.deathSteps);
}

void Boss3Section::OnUpdatePre() {
    // Timelines run before the hit-sphere test, so a broken flag set by this frame's steps already
    // suppresses the sphere below.
    FeedSequences(WorldFrame(world));
    Move();
    if (hittable == 0 || broken != 0 || row.sphere.radius <= 0.0f)
        return;
    // The offset is added in world axes; it is not turned with the section's rotation.
    const Vec3 at = GetWorldPosition();
    const Vec3& o = row.sphere.offset;
    RegisterHitSphere(Vec3{at.x + o.x, at.y + o.y, at.z + o.z}, row.sphere.radius);
}

void Boss3Section::Move() {
    switch (row.motion) {
        case Boss3Motion::kTurn: {
            // Turning waits for StartTurning and needs both a world and a player ship.
            if (turning == 0 || world == nullptr)
                return;
            const Vec3 self = GetWorldPosition();
            PlayerShip* ship = world->Players().GetNearestPlayer(self);
            if (ship == nullptr)
                return;
            const Vec3 from = ship->GetWorldPosition();
            // Bearing of the section seen from the nearest ship, in degrees about y. For example,
            // the ship 5 units toward -x gives dx 5, dz 0, so 90 degrees. atan2 lies in -180..180,
            // and the add below maps negatives into 0..360.
            float target = std::atan2(self.x - from.x, self.z - from.z) * 57.295776f;
            if (target > 359.0f)
                target -= 360.0f;
            if (target < 0.0f)
                target += 360.0f;
            // The tracker eases heading toward the target instead of snapping to it; the result is
            // turned into radians for the y rotation.
            heading = tracker.Update(target, heading);
            SetRotation(Vec3{0.0f, heading * kBossRadiansPerDegree, 0.0f});
            break;
        }
        case Boss3Motion::kApproach:
            // Approach, wobble and spin only run once Freeze has set frozen, because before that
            // the key tracks own the pose; here only z changes, through approach.Step.
            if (frozen != 0) {
                const Vec3 p = GetPosition();
                SetPosition(Vec3{p.x, p.y, approach.Step(1.4f, p.z)});
            }
            break;
        case Boss3Motion::kWobble:
            // phase bounces between 0 and 2π in 15-degree steps (0.2617994 rad); the step turns
            // negative at 2π and positive at 0.
            if (frozen != 0) {
                if (phase <= 0.0f)
                    phaseStep = 0.2617994f;
                if (phase >= 6.2831855f)
                    phaseStep = -0.2617994f;
                // x moves by -0.065·w with w = sin(phase) + 1, negated below π. At π, w is 1 and x
                // drops 0.065. At 3π/2, w is 0. At π/2, w is -2 and x rises 0.13.
                float w = std::sin(phase) + 1.0f;
                if (phase < 3.1415927f)
                    w = -w;
                phase += phaseStep;
                const Vec3 p = GetPosition();
                SetPosition(Vec3{p.x - w * 0.065f, p.y, p.z});
            }
            break;
        case Boss3Motion::kSpin:
            if (frozen != 0) {
                // spin ramps 0.05 per frame and falls back to 12 once past 16, so after about 320
                // frames the added yaw cycles between 12 and 16 degrees per frame.
                spin += 0.05f;
                if (spin > 16.0f)
                    spin = 12.0f;
                const Vec3 r = GetRotation();
                SetRotation(Vec3{r.x, r.y + spin * kBossRadiansPerDegree, r.z});
            }
            break;
        case Boss3Motion::kNone:
            break;
    }
}

void Boss3Section::OnDamaged(float damage, uint32_t playerMask) {
    (void)playerMask;
    // Sections with no meter (legs, spinners, layer 2) send their damage nowhere; playerMask is
    // not used.
    if (body == nullptr || row.meter == kNone)
        return;
    // 6 goes to the core; 0 to 5 are cast back to part meters G to L.
    if (row.meter == kBoss3CoreMeter)
        body->OnCoreDamaged(damage);
    else
        body->OnPartDamaged(Boss3Meter(row.meter), damage);
}

void Boss3Section::StartDeath(bool rewound) {
    if (death == nullptr)
        return;
    // Rewinding first makes the timeline restart from frame 0 instead of where it last stood.
    if (rewound)
        death->Rewind();
    death->Start();
}

void Boss3Section::Freeze() {
    // The key tracks would put the pose back each step; the section's own motion
    // moves it from here.
    const int32_t first = row.motion == Boss3Motion::kSpin ? kTrackEuler : kTrackPosition;
    // The pose is read before the tracks are cleared and written back after, so clearing cannot
    // jump the section. Spin rows drop the three Euler tracks and the rotation track and keep
    // rotation. Other rows drop the three position tracks and keep position.
    const Vec3 position = GetPosition();
    const Vec3 rotation = GetRotation();
    for (int32_t i = first; i < first + 3; ++i)
        tracks[i].CopyFrom(KeyTrack());
    if (row.motion == Boss3Motion::kSpin) {
        rotationTrack.CopyFrom(RotationTrack());
        SetRotation(rotation);
    } else {
        SetPosition(position);
    }
    // Enables Move's approach, wobble and spin branches from the next update on.
    frozen = 1;
}

void Boss3Section::RunOwnAction(int32_t own, EventTimeline& timeline) {
    switch (own) {
        case kBoss3Broken:
            // Suppresses the hit sphere in OnUpdatePre from now on; nothing here clears the flag
            // again.
            broken = 1;
            break;
        case kBoss3Fan:
            // Twelve medium effects fanned from 270 degrees, each 4·fanTurn degrees further round
            // and 0.015 faster. Layer 13 (fanTurn -1) ends at 226 degrees, layer 14 at 314, the
            // last puff at speed 0.265.
            if (world != nullptr) {
                const Vec3 at = GetWorldPosition();
                float a = 270.0f;
                float s = 0.1f;
                for (int32_t k = 0; k < 12; ++k) {
                    const float r = a * kBossRadiansPerDegree;
                    world->Effects().SpawnEffect(at, Vec3{std::cos(r) * s, 0.0f, std::sin(r) * s}, kMedium,
                                                 Vec3{1.0f, 1.0f, 1.0f});
                    a += row.fanTurn * 4.0f;
                    s += 0.015f;
                }
                world->Sound().PlayExplosionSe4();
            }
            // Done even with no world: durability drops to 0 and the timeline stops, so no step
            // after the fan ever runs.
            durability = 0.0f;
            timeline.Stop();
            break;
        default:
            break;
    }
}

}  // namespace mareldon
