/*
 * Defines the stage-2 boss's bullet patterns as a table of named rows, each pointing at a fire
 * routine, together with the muzzles that build patterns from that table. A routine has up to
 * three hooks: configure, burstStart and fire. `fire` runs once per shot and reads the row along
 * with the pattern's own angle, speed, angle2, turn and turn2 fields, which the other hooks seed.
 * A muzzle reads its node name, search depth and pattern count from kGuns, registers with the body
 * found that many levels up, and creates one BossPattern for each row named "<node>_<k>". Rows are
 * found by exact name, so a row's name must match its gun's node and index.
 */
#include "game/bosses/Boss2Muzzles.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "game/bosses/Boss2Body.h"

namespace mareldon {

namespace {

// The spacing between neighbouring ring indices; RingFire adds i times this to the ring's current
// angle.
constexpr float kRingStep = 0.049087387f;
constexpr float kRingSpeed = 0.04f;

// ---- the routines ----------------------------------------------------------------------
// The row's sprite is the odd bullet's (or odd draw's, or odd shots-left's), its even
// sprite the other's.

int32_t Cell(const BossPattern& p, bool odd) {
    // Rows that set sprite and evenSprite to the same value fire a single sprite whatever the
    // parity.
    return odd ? p.row.sprite : p.row.evenSprite;
}

// The muzzle's point moved by r0 + rand x (r1 - r0) in a random horizontal direction.
Vec3 SprayFrom(BossPattern& p, const Vec3& from, float r0, float r1) {
    // For AimedBurst, offsets 0.5 and 0.6 put each bullet between 0.5 and 0.6 from the muzzle.
    const float d = r0 + p.NextUnit() * (r1 - r0);
    const float a = p.NextUnit() * 360.0f * kBossRadiansPerDegree;
    // Only x and z move; the height stays the muzzle's.
    return Vec3{from.x + std::cos(a) * d, from.y, from.z + std::sin(a) * d};
}

// `count` bullets at random angles, speeds and sizes. Aimed, the range starts at the aim
// plus the row's angle. A negative speed range makes the speed (rand + 1) x speed.
void ScatterFire(BossPattern& p) {
    const BossPatternRow& row = p.row;
    const Vec3 from = p.GetWorldPosition();
    for (int32_t i = 0; i < row.count; ++i) {
        // When aimed, the aim is taken again for every bullet.
        const float base = row.aimed ? p.AimAtPlayer() : row.angle;
        // Aimed, center1_2 (angle -60, range 120) fires between aim - 60 and aim + 60. Unaimed,
        // Scatter12 fires between 0 and 360.
        const float angle = row.aimed ? base + p.NextUnit() * row.angleRange + row.angle
                                      : base + p.NextUnit() * row.angleRange;
        // center0_6 has speed 0.04 and speed range -1, so its bullets leave at 0.04 to 0.08.
        const float v = row.speedRange < 0.0f ? (p.NextUnit() + 1.0f) * row.speed
                                              : row.speed + p.NextUnit() * row.speedRange;
        // With a zero size range no random number is drawn, so the draws for later bullets do not
        // shift.
        const float size = row.sizeRange > 0.0f ? row.size + p.NextUnit() * row.sizeRange : row.size;
        p.FireBearing(from, angle, v, Cell(p, (i & 1) != 0), size);
    }
}

// 64 of 128 directions in radians from the angle, which turns by the row's turn after
// each shot.
void RingConfigure(BossPattern& p) {
    // Reset only when the pattern is configured, so the ring keeps turning from one burst to the
    // next.
    p.angle = 0.0f;
}
void RingFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    if (p.OwnerScreen() != nullptr) {
        // Without an owner screen no bullets are fired, but the angle below still turns.
        for (int32_t i = 0; i < 128; ++i) {
            // Indices 0 to 3 fire, 4 to 7 are skipped, 8 to 11 fire and so on, which gives 64
            // bullets in groups of four.
            if ((i & 4) != 0)
                continue;
            p.FireAlong(from, p.angle + float(i) * kRingStep, p.row.speed, Cell(p, (i & 1) != 0), p.row.size);
        }
    }
    p.angle += p.row.turn;
}

// Three bullets at the aim plus offsets[i], at speeds[i].
void AimedTripleFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    // One aim serves all three bullets of a shot.
    const float aim = p.AimAtPlayer();
    for (int32_t i = 0; i < 3; ++i)
        p.FireBearing(from, aim + p.row.offsets[i], p.row.speeds[i], p.row.sprite, p.row.size);
}

// One plain, larger aimed bullet, then `count` aimed bullets sprayed around the muzzle
// between offsets 0 and 1.
void AimedBurstFire(BossPattern& p) {
    const BossPatternRow& row = p.row;
    const Vec3 from = p.GetWorldPosition();
    // This lead bullet always uses sprite 10 and size 1.2, whatever the row says.
    p.FireBearing(from, p.AimAtPlayer(), row.speed, 10, 1.2f);
    for (int32_t i = 0; i < row.count; ++i) {
        const float aim = p.AimAtPlayer();
        const Vec3 at = SprayFrom(p, from, row.offsets[0], row.offsets[1]);
        // The sprite comes from a random bit, not from the bullet's index.
        const int32_t cell = Cell(p, (p.NextRaw() & 1u) != 0);
        const float size = row.size + p.NextUnit() * row.sizeRange;
        p.FireBearing(at, aim, row.speed, cell, size);
    }
}

// `count` bullets at the row's angle, sprayed around the muzzle.
void FallingSprayFire(BossPattern& p) {
    const BossPatternRow& row = p.row;
    const Vec3 from = p.GetWorldPosition();
    for (int32_t i = 0; i < row.count; ++i) {
        // Each bullet draws its own speed before its position, sprite and size.
        const float v = row.speed + p.NextUnit() * row.speedRange;
        const Vec3 at = SprayFrom(p, from, row.offsets[0], row.offsets[1]);
        const int32_t cell = Cell(p, (p.NextRaw() & 1u) != 0);
        const float size = row.size + p.NextUnit() * row.sizeRange;
        p.FireBearing(at, row.angle, v, cell, size);
    }
}

// Two pairs a half turn apart on three shots of four; the angle turns every shot.
void QuadSpinStart(BossPattern& p) {
    // Runs at every burst, so each burst restarts at angle 0.
    p.angle = 0.0f;
}
void QuadSpinFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    // Shots whose shots-left count is a multiple of four (4, 8 and so on) fire nothing but still
    // turn the angle.
    if ((p.GetShotsLeft() & 3) != 0) {
        // Pairs at angle ± 1 and at angle + 180 ± 1.
        for (float d : {1.0f, -1.0f, 181.0f, 179.0f})
            p.FireBearing(from, p.angle + d, p.row.speed, p.row.sprite, p.row.size);
    }
    p.angle += p.row.turn;
}

// Five arms 72 apart; speed and angle move each shot.
void StarConfigure(BossPattern& p) {
    p.angle = 0.0f;
}
void StarStart(BossPattern& p) {
    // Speed restarts every burst, while the angle from StarConfigure carries over.
    p.speed = p.row.speed;
}
void StarFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    // Only the arm goes through ConvertAngleConvention; the running angle is added afterwards, and
    // FireDirection is used instead of FireBearing.
    for (float arm : {0.0f, 72.0f, 144.0f, 216.0f, 288.0f})
        p.FireDirection(from, ConvertAngleConvention(arm) + p.angle, p.speed, p.row.sprite, p.row.size);
    // Runit2_1 starts at 0.02 and grows by 0.002 per shot.
    p.speed += p.row.speedStep;
    p.angle += p.row.turn;
}

// Three bullets sweeping from one side of the aim to the other (the double sweep: two
// sweeps from both sides at once). Odd bursts left start on the aim's left side, the
// mirrored row's on its right.
void SweepConfigure(BossPattern& p) {
    // Set once at configure; the sweeps never change speed.
    p.speed = p.row.speed;
}
void SweepAim(BossPattern& p) {
    const float aim = p.AimAtPlayer();
    // The side flips with the parity of bursts left, and a negative row side flips it again. For
    // center0_2 (side 1, turn 16.875, 17 shots), an odd count starts at aim - 135 and ends at aim
    // + 135 after 16 turns.
    const bool left = ((p.GetBurstsLeft() & 1) != 0) != (p.row.side < 0.0f);
    p.angle = left ? aim - p.row.angle : aim + p.row.angle;
    p.turn = left ? p.row.turn : -p.row.turn;
    // The mirror sweep, used only by the double sweep, starts on the other side and turns the
    // opposite way.
    p.angle2 = left ? aim + p.row.angle : aim - p.row.angle;
    p.turn2 = -p.turn;
}
void DoubleSweepStart(BossPattern& p) {
    SweepAim(p);
    // The first sweep starts on the right for odd bursts left.
    std::swap(p.angle, p.angle2);
    std::swap(p.turn, p.turn2);
}
void SweepVolley(BossPattern& p, const Vec3& from, float a) {
    // The centre bullet of each volley goes 0.04 faster than its two neighbours one degree to
    // either side.
    p.FireBearing(from, a, p.speed + 0.04f, p.row.sprite, p.row.size);
    p.FireBearing(from, a - 1.0f, p.speed, p.row.sprite, p.row.size);
    p.FireBearing(from, a + 1.0f, p.speed, p.row.sprite, p.row.size);
}
void SweepFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    SweepVolley(p, from, p.angle);
    p.angle += p.turn;
}
void DoubleSweepFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    SweepVolley(p, from, p.angle);
    SweepVolley(p, from, p.angle2);
    p.angle += p.turn;
    p.angle2 += p.turn2;
}

// The spirals: from rest at each burst, the speed rocking with the shot count.
void SpiralStart(BossPattern& p) {
    // Both speed and angle restart at every burst.
    p.speed = p.row.speed;
    p.angle = 0.0f;
}
// Three arms 120 apart.
void TriSpiralFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    for (float arm : {120.0f, 240.0f, 360.0f})
        p.FireBearing(from, p.angle + arm, p.speed, p.row.sprite, p.row.size);
    // Speed falls while the shots-left count has bit 8 set and rises otherwise, so it rocks in
    // runs of eight shots.
    p.speed = (p.GetShotsLeft() & 8) != 0 ? p.speed - p.row.speedStep : p.speed + p.row.speedStep;
    p.angle += p.row.turn;
}
// Two arms a half turn apart.
void TwinSpiralFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    // Both bullets of a shot share the sprite picked by shots-left parity.
    const int32_t cell = Cell(p, (p.GetShotsLeft() & 1) != 0);
    p.FireBearing(from, p.angle, p.speed, cell, p.row.size);
    p.FireBearing(from, p.angle + 180.0f, p.speed, cell, p.row.size);
    // Same rocking as TriSpiralFire, but in runs of four shots.
    p.speed = (p.GetShotsLeft() & 4) != 0 ? p.speed - p.row.speedStep : p.speed + p.row.speedStep;
    p.angle += p.row.turn;
}

// `count` bullets `turn` apart from the aim.
void FanFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    const float aim = p.AimAtPlayer();
    // Fan rows use 32 bullets 11.25 apart, so the last one sits at aim + 348.75 and the fan closes
    // the circle.
    for (int32_t i = 0; i < p.row.count; ++i)
        p.FireBearing(from, aim + float(i) * p.row.turn, p.row.speed, p.row.sprite, p.row.size);
}

// Bullets at the burst's aim plus the offsets.
void SpreadStart(BossPattern& p) {
    // The aim is fixed at burst start, so every shot of a burst follows it even if the player
    // moves.
    p.angle = p.AimAtPlayer();
}
void SpreadFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    // Spread6 reads six offsets, so the row's offset array must hold at least offsetCount values.
    for (int32_t i = 0; i < p.row.offsetCount; ++i)
        p.FireBearing(from, p.angle + p.row.offsets[i], p.row.speed, p.row.sprite, p.row.size);
}

// Four-bullet groups on an arc that turns `turn` a burst from the row's angle.
void ArcConfigure(BossPattern& p) {
    // Set once. Each ArcStart then moves it by turn; revolver1_2 steps from 180 by -60 a burst.
    p.angle = p.row.angle;
    p.speed = p.row.speed;
}
void ArcStart(BossPattern& p) {
    p.angle += p.row.turn;
}
void ArcFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    // The 44 indices span 180 degrees in steps of 4.090909, in eleven groups of four. Only groups
    // 1, 3, 5, 7 and 9 fire, which is 20 bullets from about angle - 73.6 to angle + 69.5.
    for (int32_t i = 0; i < 44; ++i) {
        const int32_t group = i / 4;
        if (group == 1 || group == 3 || group == 5 || group == 7 || group == 9)
            p.FireBearing(from, p.angle - 90.0f + float(i) * 4.090909f, p.speed, p.row.sprite, p.row.size);
    }
}

// Bullets at the offsets' fixed angles.
void FixedFire(BossPattern& p) {
    // These offsets are absolute bearings, not offsets from the aim.
    const Vec3 from = p.GetWorldPosition();
    for (int32_t i = 0; i < p.row.offsetCount; ++i)
        p.FireBearing(from, p.row.offsets[i], p.row.speed, p.row.sprite, p.row.size);
}

// Any hook left unnamed is value-initialized.
const BossFireRoutine kScatter{.fire = ScatterFire};
const BossFireRoutine kRing{.configure = RingConfigure, .fire = RingFire};
const BossFireRoutine kAimedTriple{.fire = AimedTripleFire};
const BossFireRoutine kAimedBurst{.fire = AimedBurstFire};
const BossFireRoutine kFallingSpray{.fire = FallingSprayFire};
const BossFireRoutine kQuadSpin{.burstStart = QuadSpinStart, .fire = QuadSpinFire};
const BossFireRoutine kStar{.configure = StarConfigure, .burstStart = StarStart, .fire = StarFire};
const BossFireRoutine kSweep{.configure = SweepConfigure, .burstStart = SweepAim, .fire = SweepFire};
const BossFireRoutine kDoubleSweep{
    .configure = SweepConfigure, .burstStart = DoubleSweepStart, .fire = DoubleSweepFire};
const BossFireRoutine kTriSpiral{.burstStart = SpiralStart, .fire = TriSpiralFire};
const BossFireRoutine kFan{.fire = FanFire};
const BossFireRoutine kTwinSpiral{.burstStart = SpiralStart, .fire = TwinSpiralFire};
const BossFireRoutine kSpread{.burstStart = SpreadStart, .fire = SpreadFire};
const BossFireRoutine kArc{.configure = ArcConfigure, .burstStart = ArcStart, .fire = ArcFire};
const BossFireRoutine kFixed{.fire = FixedFire};

// ---- the rows --------------------------------------------------------------------------
// A row's timer counts the shots of a burst: the setters take one less.

constexpr BurstSettings Timer(int32_t burstInterval, int32_t shotInterval, int32_t shots, int32_t bursts) {
    // Timer(0, 3, 13, 1), for example, stores 12 shots.
    return {burstInterval, shotInterval, shots - 1, bursts};
}

// Shared rows. Runit1/Lunit1 differ only in pattern 5's turn, Runit2/Lunit2 in pattern 0's
// size, revolver1/5 in pattern 2's turn, revolver2/3 in pattern 1's angles.
constexpr BossPatternRow Scatter12(const char* name) {
    // Twelve bullets at random bearings anywhere in the full circle.
    return {.name = name,
            .routine = &kScatter,
            .timer = Timer(0, 3, 13, 1),
            .count = 12,
            .angle = 0.0f,
            .angleRange = 360.0f,
            .speed = 0.02f,
            .speedRange = 0.04f,
            .size = 0.8f,
            .sizeRange = 0.40000004f,
            .sprite = 41,
            .evenSprite = 12};
}
// A single burst; shotInterval and shots set how many rings it fires.
constexpr BossPatternRow Ring(const char* name, int32_t shotInterval, int32_t shots, float turn) {
    return {.name = name,
            .routine = &kRing,
            .timer = Timer(0, shotInterval, shots, 1),
            .turn = turn,
            .speed = kRingSpeed,
            .size = 1.5f,
            .sprite = 39,
            .evenSprite = 10};
}
// Spreads from 168 to 192 degrees.
constexpr BossPatternRow Plume(const char* name, int32_t shotInterval, int32_t shots, int32_t count,
                               float speed, float speedRange) {
    return {.name = name,
            .routine = &kScatter,
            .timer = Timer(0, shotInterval, shots, 1),
            .count = count,
            .angle = 168.0f,
            .angleRange = 24.0f,
            .speed = speed,
            .speedRange = speedRange,
            .size = 0.8f,
            .sizeRange = 0.99999994f,
            .sprite = 15,
            .evenSprite = 15};
}
// Two one-shot bursts 30 frames apart, each firing one lead bullet and 64 sprayed ones.
constexpr BossPatternRow AimedBurst(const char* name) {
    return {.name = name,
            .routine = &kAimedBurst,
            .timer = Timer(30, 0, 1, 2),
            .count = 64,
            .speed = 0.08f,
            .size = 0.8f,
            .sizeRange = 0.19999999f,
            .sprite = 39,
            .evenSprite = 1,
            .offsetCount = 2,
            .offsets = {0.5f, 0.6f}};
}
// Bullets at bearing 180 leave from points up to 0.4 from the muzzle.
constexpr BossPatternRow FallingSpray(const char* name) {
    return {.name = name,
            .routine = &kFallingSpray,
            .timer = Timer(0, 4, 21, 1),
            .count = 8,
            .angle = 180.0f,
            .speed = 0.04f,
            .speedRange = 0.09f,
            .size = 0.8f,
            .sizeRange = 0.40000004f,
            .sprite = 11,
            .evenSprite = 0,
            .offsetCount = 2,
            .offsets = {0.0f, 0.4f}};
}
// The sign of turn sets which way the pairs spin; Runit1_5 and Lunit1_5 mirror each other.
constexpr BossPatternRow QuadSpin(const char* name, float turn) {
    return {.name = name,
            .routine = &kQuadSpin,
            .timer = Timer(0, 3, 33, 1),
            .turn = turn,
            .speed = 0.04f,
            .size = 1.0f,
            .sprite = 26,
            .evenSprite = 26};
}
// speeds[i] goes with offsets[i]; the default offsets -1, 0 and 1 centre the middle bullet on the
// aim.
constexpr BossPatternRow Triple(const char* name, int32_t shotInterval, int32_t shots, float s1, float s2,
                                float s3, int32_t cell, float size, float o1 = -1.0f, float o2 = 0.0f,
                                float o3 = 1.0f) {
    return {.name = name,
            .routine = &kAimedTriple,
            .timer = Timer(0, shotInterval, shots, 1),
            .size = size,
            .sprite = cell,
            .evenSprite = cell,
            .offsetCount = 3,
            .offsets = {o1, o2, o3},
            .speeds = {s1, s2, s3}};
}
// The aim at every shot: aim (0.13), aim + 1 (0.15), aim - 1 (0.13).
constexpr BossPatternRow RevolverTriple(const char* name) {
    return Triple(name, 4, 5, 0.13f, 0.15f, 0.13f, 16, 1.0f, 0.0f, 1.0f, -1.0f);
}
constexpr BossPatternRow Star(const char* name, int32_t burstInterval, int32_t shots, int32_t bursts,
                              float speed, float speedStep, int32_t cell) {
    return {.name = name,
            .routine = &kStar,
            .timer = Timer(burstInterval, 5, shots, bursts),
            .turn = -3.0f,
            .speed = speed,
            .speedStep = speedStep,
            .size = 1.0f,
            .sprite = cell,
            .evenSprite = cell};
}
// The caller picks kSweep or kDoubleSweep; the sign of side picks which side of the aim the first
// burst starts on.
constexpr BossPatternRow Sweep(const char* name, const BossFireRoutine& routine, float side) {
    return {.name = name,
            .routine = &routine,
            .timer = Timer(0, 3, 17, 2),
            .side = side,
            .angle = 135.0f,
            .turn = 16.875f,
            .speed = 0.05f,
            .size = 1.0f,
            .sprite = 28,
            .evenSprite = 28};
}
// One shot per burst; burstInterval and bursts repeat the whole fan.
constexpr BossPatternRow Fan(const char* name, int32_t burstInterval, int32_t bursts, float speed,
                             float size) {
    return {.name = name,
            .routine = &kFan,
            .timer = Timer(burstInterval, 0, 1, bursts),
            .count = 32,
            .turn = 11.25f,
            .speed = speed,
            .size = size,
            .sprite = 16,
            .evenSprite = 16};
}
// 121 shots in one burst; the sign of turn sets the spin direction.
constexpr BossPatternRow TwinSpiral(const char* name, float turn) {
    return {.name = name,
            .routine = &kTwinSpiral,
            .timer = Timer(0, 3, 121, 1),
            .turn = turn,
            .speed = 0.035f,
            .speedStep = 0.0015f,
            .size = 1.0f,
            .sprite = 41,
            .evenSprite = 12};
}
constexpr BossPatternRow Spread5(const char* name) {
    return {.name = name,
            .routine = &kSpread,
            .timer = Timer(0, 4, 11, 1),
            .speed = 0.12f,
            .size = 1.3f,
            .sprite = 16,
            .evenSprite = 16,
            .offsetCount = 5,
            .offsets = {0.0f, -30.0f, -15.0f, 15.0f, 30.0f}};
}
constexpr BossPatternRow Spread6(const char* name) {
    return {.name = name,
            .routine = &kSpread,
            .timer = Timer(0, 4, 11, 1),
            .speed = 0.12f,
            .size = 1.3f,
            .sprite = 16,
            .evenSprite = 16,
            .offsetCount = 6,
            .offsets = {-7.5f, 7.5f, -38.0f, -22.5f, 22.5f, 38.0f}};
}
// Twelve one-shot bursts 20 frames apart, the arc turning between them.
constexpr BossPatternRow Arc(const char* name, float turn) {
    return {.name = name,
            .routine = &kArc,
            .timer = Timer(20, 0, 1, 12),
            .angle = 180.0f,
            .turn = turn,
            .speed = 0.08f,
            .size = 1.0f,
            .sprite = 8,
            .evenSprite = 8};
}
// Nine shots, each firing the two absolute bearings a and b.
constexpr BossPatternRow Fixed(const char* name, float a, float b) {
    return {.name = name,
            .routine = &kFixed,
            .timer = Timer(0, 3, 9, 1),
            .speed = 0.15f,
            .size = 1.0f,
            .sprite = 18,
            .evenSprite = 18,
            .offsetCount = 2,
            .offsets = {a, b}};
}

// Searched in order by name, and the first match wins, so names must be unique. Each gun's pattern
// count in kGuns must cover rows _0 up to its count minus one.
const BossPatternRow kRows[] = {
    Scatter12("Runit1_0"),
    Ring("Runit1_1", 0, 1, 0.0f),
    Plume("Runit1_2", 3, 17, 12, 0.03f, 0.07f),
    AimedBurst("Runit1_3"),
    FallingSpray("Runit1_4"),
    QuadSpin("Runit1_5", -19.0f),
    Scatter12("Lunit1_0"),
    Ring("Lunit1_1", 0, 1, 0.0f),
    Plume("Lunit1_2", 3, 17, 12, 0.03f, 0.07f),
    AimedBurst("Lunit1_3"),
    FallingSpray("Lunit1_4"),
    QuadSpin("Lunit1_5", 19.0f),
    Triple("Runit2_0", 3, 7, 0.15f, 0.17f, 0.15f, 18, 1.5f),
    Star("Runit2_1", 30, 6, 8, 0.02f, 0.002f, 10),
    Star("Runit2_2", 10, 7, 60, 0.03f, 0.003f, 18),
    Triple("Lunit2_0", 3, 7, 0.15f, 0.17f, 0.15f, 18, 1.0f),
    Star("Lunit2_1", 30, 6, 8, 0.02f, 0.002f, 10),
    Star("Lunit2_2", 10, 7, 60, 0.03f, 0.003f, 18),
    Plume("center0_0", 0, 1, 32, 0.02f, 0.08f),
    Plume("center0_1", 0, 1, 32, 0.02f, 0.08f),
    Sweep("center0_2", kSweep, 1.0f),
    {.name = "center0_3",
     .routine = &kTriSpiral,
     .timer = Timer(0, 6, 13, 4),
     .turn = 4.0f,
     .speed = 0.06f,
     .speedStep = 0.005f,
     .size = 1.0f,
     .sprite = 20,
     .evenSprite = 20},
    Sweep("center0_4", kSweep, -1.0f),
    Sweep("center0_5", kDoubleSweep, 1.0f),
    // Speed (rand + 1) x 0.04: the sum is rounded before the scaling.
    {.name = "center0_6",
     .routine = &kScatter,
     .timer = Timer(0, 0, 1, 1),
     .count = 96,
     .angle = 175.0f,
     .angleRange = 10.0f,
     .speed = 0.04f,
     .speedRange = -1.0f,
     .size = 1.0f,
     .sprite = 40,
     .evenSprite = 0},
    // Turns 11.25 radians a ring, not degrees: the rings never line up.
    Ring("center0_7", 60, 4, 11.25f),
    Fan("center1_0", 0, 1, 0.07f, 1.5f),
    Fan("center1_1", 15, 20, 0.06f, 1.2f),
    {.name = "center1_2",
     .routine = &kScatter,
     .timer = Timer(120, 2, 5, 5),
     .count = 4,
     .angle = -60.0f,
     .angleRange = 120.0f,
     .speed = 0.02f,
     .speedRange = 0.04f,
     .size = 0.8f,
     .sizeRange = 0.40000004f,
     .sprite = 41,
     .evenSprite = 12,
     .aimed = true},
    TwinSpiral("center1_3", 8.0f),
    TwinSpiral("center1_4", -8.0f),
    Spread5("revolver0_0"),
    Spread6("revolver0_1"),
    RevolverTriple("revolver0_2"),
    Spread5("revolver1_0"),
    Spread6("revolver1_1"),
    Arc("revolver1_2", -60.0f),
    RevolverTriple("revolver1_3"),
    Triple("revolver2_0", 3, 5, 0.15f, 0.17f, 0.15f, 18, 1.0f),
    Fixed("revolver2_1", 176.0f, 184.0f),
    Triple("revolver3_0", 3, 5, 0.15f, 0.17f, 0.15f, 18, 1.0f),
    Fixed("revolver3_1", 172.0f, 188.0f),
    Spread5("revolver4_0"),
    Spread6("revolver4_1"),
    RevolverTriple("revolver4_2"),
    Spread5("revolver5_0"),
    Spread6("revolver5_1"),
    Arc("revolver5_2", 60.0f),
    RevolverTriple("revolver5_3"),
};

// Indexed by Boss2Gun value; each entry gives the node name, how many levels up the body lies, and
// how many patterns to build.
const Boss2GunRow kGuns[kBoss2GunCount] = {
    {"Runit1", 5, 6},    {"Lunit1", 5, 6},    {"Runit2", 5, 3},    {"Lunit2", 5, 3},
    {"center0", 3, 8},   {"center1", 3, 5},   {"revolver0", 3, 3}, {"revolver1", 3, 4},
    {"revolver2", 3, 2}, {"revolver3", 3, 2}, {"revolver4", 3, 3}, {"revolver5", 3, 4},
};

}  // namespace

// A linear strcmp search over kRows; returns null when no row has that name, and `name` must not
// be null.
const BossPatternRow* FindBoss2PatternRow(const char* name) {
    for (const BossPatternRow& row : kRows) {
        if (std::strcmp(row.name, name) == 0)
            return &row;
    }
    return nullptr;
}

const Boss2GunRow& Boss2GunInfo(Boss2Gun gun) {
    // A gun value out of range falls back to entry 0.
    return kGuns[gun >= 0 && gun < kBoss2GunCount ? gun : 0];
}

// ---- muzzles ---------------------------------------------------------------------------

Boss2Muzzle::Boss2Muzzle(TaskObject* parentTask, NodeSpawnInfo& info, Boss2Gun which)
    : NullNodeObject(parentTask, info), gun(which) {
    const Boss2GunRow& gunRow = Boss2GunInfo(gun);
    // The search depth comes from the gun's row rather than from the section depths.
    body = FindAncestor<Boss2Body>(this, gunRow.depth, info.name);
    // Without a body the muzzle is not registered, but it still builds its patterns.
    if (body != nullptr)
        body->RegisterMuzzle(gun, this);
    // Stops at kMaxPatterns even if the row asks for more.
    for (int32_t k = 0; k < gunRow.patterns && k < kMaxPatterns; ++k) {
        // For revolver1 and k = 2, this gives "revolver1_2".
        const std::string name = std::string(gunRow.node) + "_" + std::to_string(k);
        const BossPatternRow* patternRow = FindBoss2PatternRow(name.c_str());
        // A missing row leaves a null slot, which patternCount still counts.
        patterns[k] = patternRow != nullptr ? new BossPattern(this, world, *patternRow) : nullptr;
        ++patternCount;
    }
    // Their pattern 1 fires once of itself as soon as the node runs.
    if (gun == kBoss2Revolver2 || gun == kBoss2Revolver3) {
        // Guarded because that slot is null when its row was not found.
        if (patterns[1] != nullptr)
            patterns[1]->SetFiring(true);
    }
}

}  // namespace mareldon
