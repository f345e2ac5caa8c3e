#include "game/bosses/Boss5Weapons.h"

#include <cmath>

#include "game/bosses/Boss45FireRoutines.h"
#include "game/bosses/Boss5Muzzles.h"

namespace mareldon {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kDown = 4.712389f;

// ---- the routines ----------------------------------------------------------------------
// Directions are (cos a, 0, sin a) for a in radians unless a routine says otherwise.
// Configured, each takes the row's angle and speed.

void TakeAngleAndSpeed(BossPattern& p) {
    p.angle = p.row.angle;
    p.speed = p.row.speed;
}

// Rings of 24, fast and slow by turns, each a half step on.
void AlternatingRing24(BossPattern& p) {
    const Vec3 at = p.Muzzle();
    const bool odd = (p.GetBurstsLeft() & 1) != 0;
    p.FireRing(at, 24, p.angle, 0.2617994f, odd ? 0.08f : 0.05f, odd ? 12 : 41, 1.5f);
    p.angle += 0.1308997f;
}

// Four bullets against random angles at random speeds.
void RandomQuad(BossPattern& p) {
    const Vec3 at = p.Muzzle();
    for (int32_t i = 0; i < 4; ++i) {
        const float a = p.Draw(0.0f, kTwoPi);
        const float s = p.Draw(0.1f, 0.3f);
        p.FireAgainst(at, a, s, 28, 1.0f);
    }
}

// Three groups a third of a turn apart from the angle, each a fast rosette pair and two
// slower ones 20 degrees to either side.
void RosetteVolley(BossPattern& p) {
    constexpr float kThirdTurn = 2.0943952f;
    constexpr float kTwentyDegrees = 0.34906587f;
    const Vec3 at = p.Muzzle();
    const RosetteSpec spec{12, 1.5f, 6, 0.75f, p.row.sprite, 1.5f};
    for (float group : {p.angle, p.angle + kThirdTurn, p.angle - kThirdTurn}) {
        FireRosettePair(p, at, group, 0.28f, spec);
        FireRosettePair(p, at, group + kTwentyDegrees, 0.18f, spec);
        FireRosettePair(p, at, group - kTwentyDegrees, 0.18f, spec);
    }
}

// Twelve rosettes, outermost first, all falling straight down.
void RosetteDisc(BossPattern& p) {
    constexpr int32_t kCounts[12] = {38, 35, 32, 29, 26, 23, 21, 18, 15, 12, 9, 6};
    constexpr float kRadii[12] = {5.0004f, 4.5837f, 4.167f,  3.7503f, 3.3336f, 2.9169f,
                                  2.5002f, 2.0835f, 1.6668f, 1.2501f, 0.8334f, 0.4167f};
    const Vec3 at = p.Muzzle();
    const Vec3 velocity{std::cos(kDown) * 0.35f, 0.0f, std::sin(kDown) * 0.35f};
    for (int32_t i = 0; i < 12; ++i)
        FireRosette(p, at, kCounts[i], kRadii[i], velocity, 40, 1.3f);
}

// Two arms, the angle turning the row's turn a shot.
void TwinSpiral(BossPattern& p) {
    const Vec3 at = p.Muzzle();
    // The second direction is the sine and cosine of a large sum, formed in float.
    const float second = p.angle + 10313.24f;
    p.FireAlong(at, p.angle, p.speed, 24, 1.0f);
    p.FireAlong(at, second, p.speed, 24, 1.0f);
    p.angle += p.row.turn;
}

// Fans of five and six at the burst's aim.
void AimAtStart(BossPattern& p) {
    p.angle = p.AimAtPlayer();
}
void AimedFan5(BossPattern& p) {
    const Vec3 at = p.Muzzle();
    for (float offset : {-30.0f, -15.0f, 0.0f, 15.0f, 30.0f})
        p.FireBearing(at, p.angle + offset, 0.45f, 16, 1.0f);
}
void AimedFan6(BossPattern& p) {
    const Vec3 at = p.Muzzle();
    for (float offset : {-38.0f, -22.5f, -7.5f, 7.5f, 22.5f, 38.0f})
        p.FireBearing(at, p.angle + offset, 0.45f, 16, 1.0f);
}

// A bullet straight back along the forward on shots with bit 2 of the shots left.
void ForwardDrip(BossPattern& p) {
    const Vec3 at = p.Muzzle();
    if ((p.GetShotsLeft() & 4) == 0)
        return;
    const Vec3 f = Vec3Normalize(p.GetWorldForward());
    p.Fire(at, Vec3{-0.1f * f.x, -0.1f * f.y, -0.1f * f.z}, p.row.sprite, 1.5f);
}

// Three arms at large sums of the angle, which turns the row's turn a shot.
void TripleSpiral(BossPattern& p) {
    const Vec3 at = p.Muzzle();
    const float a1 = p.angle + 6875.493f;
    const float a2 = p.angle + 13750.986f;
    const float a3 = p.angle + 20626.48f;
    p.FireAlong(at, a1, p.speed, 24, 1.0f);
    p.FireAlong(at, a2, p.speed, 24, 1.0f);
    p.FireAlong(at, a3, p.speed, 24, 1.0f);
    p.angle += p.row.turn;
}

void Ring96(BossPattern& p) {
    p.FireRing(p.Muzzle(), 96, 0.0f, 0.06544985f, 0.12f, 30, 1.0f);
}

// A ring of 24 turning the row's turn a shot.
void TurningRing24(BossPattern& p) {
    p.FireRing(p.Muzzle(), 24, p.angle, 0.2617994f, 0.12f, 26, 1.0f);
    p.angle += p.row.turn;
}

// Down, in rings whose bullet count grows and shrinks burst by burst.
void GrowingRingStart(BossPattern& p) {
    p.angle = kDown;
    static const float kCounts[9] = {0.0f, 5.0f, 13.0f, 21.0f, 29.0f, 29.0f, 21.0f, 13.0f, 5.0f};
    const int32_t left = p.GetBurstsLeft();
    p.count = left >= 1 && left <= 8 ? kCounts[left] : 0.0f;
}
void GrowingRing(BossPattern& p) {
    const Vec3 at = p.Muzzle();
    const int32_t n = int32_t(p.count);
    for (int32_t i = 0; i < n; ++i) {
        p.FireAlong(at, p.angle, 0.15f, 32, 1.5f);
        p.angle += kTwoPi / p.count;
    }
}

// Six bullets in a wedge about a drawn angle, the middle two faster.
void RandomWedgeStart(BossPattern& p) {
    p.speed = 0.2f;
}
void RandomWedge(BossPattern& p) {
    const Vec3 at = p.Muzzle();
    const float b = p.Draw(0.0f, 360.0f);
    p.angle = b;
    static const float kP[6] = {9.0f, 6.0f, 3.0f, -3.0f, -6.0f, -9.0f};
    static const float kQ[6] = {12.0f, 8.0f, 2.0f, -2.0f, -8.0f, -12.0f};
    static const int32_t kSprites[6] = {11, 10, 11, 11, 10, 11};
    for (int32_t i = 0; i < 6; ++i) {
        const float v = (i == 2 || i == 3) ? p.speed + 0.05f : p.speed;
        const float x = std::cos((b + kP[i]) * kBossRadiansPerDegree) * v;
        const float z = std::sin((b + kQ[i]) * kBossRadiansPerDegree) * v;
        p.Fire(at, Vec3{x, 0.0f, z}, kSprites[i], 1.0f);
    }
}

const BossFireRoutine kAlternatingRing24{.configure = TakeAngleAndSpeed, .fire = AlternatingRing24};
const BossFireRoutine kRandomQuad{.configure = TakeAngleAndSpeed, .fire = RandomQuad};
const BossFireRoutine kRosetteVolley{.configure = TakeAngleAndSpeed, .fire = RosetteVolley};
const BossFireRoutine kRosetteDisc{.configure = TakeAngleAndSpeed, .fire = RosetteDisc};
const BossFireRoutine kTwinSpiral{.configure = TakeAngleAndSpeed, .fire = TwinSpiral};
const BossFireRoutine kAimedFan5{.configure = TakeAngleAndSpeed, .burstStart = AimAtStart, .fire = AimedFan5};
const BossFireRoutine kAimedFan6{.configure = TakeAngleAndSpeed, .burstStart = AimAtStart, .fire = AimedFan6};
const BossFireRoutine kForwardDrip{.configure = TakeAngleAndSpeed, .fire = ForwardDrip};
const BossFireRoutine kTripleSpiral{.configure = TakeAngleAndSpeed, .fire = TripleSpiral};
const BossFireRoutine kRing96{.configure = TakeAngleAndSpeed, .fire = Ring96};
const BossFireRoutine kTurningRing24{.configure = TakeAngleAndSpeed, .fire = TurningRing24};
const BossFireRoutine kGrowingRing{
    .configure = TakeAngleAndSpeed, .burstStart = GrowingRingStart, .fire = GrowingRing};
const BossFireRoutine kRandomWedge{
    .configure = TakeAngleAndSpeed, .burstStart = RandomWedgeStart, .fire = RandomWedge};

// ---- the rows --------------------------------------------------------------------------

// A row of an own routine: timer (B, S, N, K), first angle and speed, sprite, the
// turn of the routines that turn, the seed of the second generator (0: none).
constexpr BossPatternRow Row(BurstSettings timer, const BossFireRoutine& routine, float angle, float speed,
                             int32_t sprite, float turn = 0.0f, uint32_t seed = 0) {
    return {.routine = &routine,
            .timer = timer,
            .seed = seed,
            .angle = angle,
            .turn = turn,
            .speed = speed,
            .sprite = sprite};
}

// The chusin ring of 32, turning with its sprite's sense.
constexpr BossPatternRow Ring32(int32_t sprite) {
    return TurningRingRow(
        nullptr, {0, 4, 3, 1},
        {0.06f, 0.1963495f, sprite == 12 ? 0.061086528f : -0.061086528f, 0.006f, sprite, 1.2f});
}

// medarion_5BOSS on the centre.
const BossPatternRow kMedarion[] = {
    Row({30, 0, 0, 16}, kAlternatingRing24, 0.0f, 0.0f, 0),
    Row({0, 1, 30, 1}, kRandomQuad, 0.0f, 0.0f, 28, 0.0f, 427296771u),
    AimedColumnRow(nullptr, {20, 8, 1, 14}, 427165699u, kAimedColumn2),
    RandomSprayRow(nullptr, {0, 1, 240, 1}, 427296771u, SprayKind::kSprite28),
    Row({60, 0, 0, 6}, kRosetteVolley, 1.5707964f, 0.0f, 40),
    Row({60, 0, 0, 6}, kRosetteVolley, 4.712389f, 0.0f, 39),
    Row({0, 0, 0, 1}, kRosetteDisc, 0.0f, 0.0f, 40),
};

// The cyuou muzzles (U and R; L differs only in its drip routine's sprite, the same 33).
const BossPatternRow kCyuou[] = {
    Row({0, 3, 256, 1}, kTwinSpiral, 0.0f, 0.12f, 24, -0.1208305f),
    Row({0, 3, 10, 1}, kAimedFan5, 0.0f, 0.45f, 16),
    Row({0, 3, 10, 1}, kAimedFan6, 0.0f, 0.45f, 16),
    Row({0, 2, 320, 1}, kForwardDrip, 0.0f, 0.1f, 33),
};

const BossPatternRow kInazuma[] = {
    Row({0, 3, 256, 1}, kTwinSpiral, 0.0f, 0.12f, 24, 0.1208305f),
    Row({0, 3, 10, 1}, kAimedFan5, 0.0f, 0.45f, 16),
    Row({0, 3, 10, 1}, kAimedFan6, 0.0f, 0.45f, 16),
    Row({0, 2, 320, 1}, kForwardDrip, 0.0f, 0.1f, 32),
};

const BossPatternRow kChusin1[] = {
    Row({0, 3, 128, 1}, kTripleSpiral, 0.0f, 0.1f, 24, 0.09817477f),
    Row({0, 3, 128, 1}, kTripleSpiral, 10313.24f, 0.1f, 24, -0.09817477f),
    Row({30, 0, 0, 12}, kRing96, 0.0f, 0.12f, 30),
    RandomSprayRow(nullptr, {0, 1, 240, 1}, 34752u, SprayKind::kFast28),
    Row({10, 0, 0, 56}, kTurningRing24, 0.0f, 0.12f, 26, 0.017453294f),
    Row({10, 0, 0, 56}, kTurningRing24, 0.0f, 0.12f, 26, -0.017453294f),
    Row({30, 4, 4, 8}, kGrowingRing, kDown, 0.15f, 32),
    Ring32(12),
    Ring32(41),
    AimedColumnRow(nullptr, {5, 0, 1, 11}, 427165699u, kAimedColumn3),
    Row({0, 2, 128, 1}, kRandomWedge, 0.0f, 0.2f, 11, 0.0f, 2459867u),
    PulsingRingRow(nullptr, {10, 30, 1, 4}),
};

const char* const kMedarionLabels[] = {"medarion5.0", "medarion5.1", "medarion5.2", "medarion5.3",
                                       "medarion5.4", "medarion5.5", "medarion5.6"};
const char* const kChusinLabels[] = {"chusin1.0", "chusin1.1", "chusin1.2",  "chusin1.3",
                                     "chusin1.4", "chusin1.5", "chusin1.6",  "chusin1.7",
                                     "chusin1.8", "chusin1.9", "chusin1.10", "chusin1.11"};
const char* const kRingLabels[6][4] = {
    {"U_cyuou.0", "U_cyuou.1", "U_cyuou.2", "U_cyuou.3"},
    {"R_cyuou.0", "R_cyuou.1", "R_cyuou.2", "R_cyuou.3"},
    {"L_cyuou.0", "L_cyuou.1", "L_cyuou.2", "L_cyuou.3"},
    {"15_18_inazuma.0", "15_18_inazuma.1", "15_18_inazuma.2", "15_18_inazuma.3"},
    {"16_19_inazuma.0", "16_19_inazuma.1", "16_19_inazuma.2", "16_19_inazuma.3"},
    {"17_20_inazuma.0", "17_20_inazuma.1", "17_20_inazuma.2", "17_20_inazuma.3"},
};

void AddRows(Boss5Muzzle& muzzle, WorldServices* world, const BossPatternRow* rows, const char* const* labels,
             int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        muzzle.AddPattern(new BossPattern(&muzzle, world, rows[i], labels[i]));
}

}  // namespace

void AddBoss5Patterns(Boss5Muzzle& muzzle, WorldServices* world) {
    switch (muzzle.slot) {
        case Boss5Slot::kMedarion5Boss:
            AddRows(muzzle, world, kMedarion, kMedarionLabels, 7);
            break;
        case Boss5Slot::kChusin1:
            AddRows(muzzle, world, kChusin1, kChusinLabels, 12);
            break;
        case Boss5Slot::kCount:
            break;
        default: {
            const int32_t ring = int32_t(muzzle.slot) - int32_t(Boss5Slot::kUCyuou);
            AddRows(muzzle, world, ring < 3 ? kCyuou : kInazuma, kRingLabels[ring], 4);
            break;
        }
    }
}

}  // namespace mareldon
