/*
 * Defines the firing routines of the stage-1 boss's weapons and the pattern-row tables that bind
 * each routine to a name, a burst timer, a side and a seed. Each routine is a set of hooks (build,
 * configure, burstStart, fire) that share state through the pattern's angle, speed, spread and
 * counter fields, so a value set in one hook shapes the shots of the fire hook. A row's side sign
 * picks the wing for wing-root routines and the mirrored direction for the kirai spin. The holder
 * constructors load their rows with AddPatterns. The kirai cover slides itself open, and the twin
 * cannon maps its two switch cases onto its single pattern.
 */
#include "game/bosses/Boss1Weapons.h"

#include <cmath>

#include "game/stage/WorldEventLog.h"

namespace mareldon {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kThirdTurn = 2.0943952f;
constexpr float kTwoThirdsTurn = 4.1887903f;
// A 32nd of a full turn (pi / 16), so the 32 bullets of RingFire close the circle exactly.
constexpr float kRingStep = 0.19634955f;

// Mirrors x: wing A keeps the mount's x, wing B negates it.
float Side(Boss1Wing wing) {
    return wing == Boss1Wing::kA ? 1.0f : -1.0f;
}

// A wing-root pattern's wing: its row's side, +1 for wing A.
Boss1Wing WingOf(const BossPattern& p) {
    // Any side that is not positive counts as wing B.
    return p.row.side > 0.0f ? Boss1Wing::kA : Boss1Wing::kB;
}

}  // namespace

// k is masked to 0..3, so callers can pass a running count: k = 6 picks mount 2. Only x is
// mirrored; y and z are shared by both wings.
Vec3 Boss1MountPoint(Boss1Wing wing, int32_t k) {
    static const Vec3 kMounts[4] = {
        {-0.667f, 0.6f, 0.53f}, {-0.267f, 0.582f, 0.655f}, {0.133f, 0.572f, 0.53f}, {0.533f, 0.582f, 0.655f}};
    const Vec3& m = kMounts[k & 3];
    return Vec3{m.x * Side(wing), m.y, m.z};
}

Vec3 Boss1FanMountPoint(Boss1Wing wing) {
    // Lies at |x| = 1, outside the outermost regular mount at 0.667.
    return Vec3{1.0f * Side(wing), 0.582f, 0.655f};
}

namespace {

// ---- wing root -------------------------------------------------------------------------

// Pattern 0: a spray of three-bullet lines from the mount points in turn.
void WingSprayFire(BossPattern& p) {
    const Boss1Wing wing = WingOf(p);
    // The mount cycles as the shots count down: 12 shots left picks mount 0, 11 picks mount 3, 10
    // picks mount 2.
    p.PlaceAt(Boss1MountPoint(wing, p.GetShotsLeft() % 4));
    const float u = p.NextUnit();
    // Wing B's bearing is 360 minus wing A's for the same draw: u = 0.5 gives 130 for A and 230
    // for B.
    const float bearing = wing == Boss1Wing::kA ? 60.0f + 140.0f * u : 300.0f - 140.0f * u;
    const Vec3 from = p.GetWorldPosition();
    // Same bearing at three speeds, so the three bullets spread out into a line along it.
    for (float speed : {0.025f, 0.055f, 0.085f})
        p.FireBearing(from, bearing, speed, 12, 1.0f);
}

// Pattern 1: twelve bullets along the aim at rising speeds, a burst per mount.
void WingLineStart(BossPattern& p) {
    // The mount is chosen per burst from the bursts left, not per shot.
    p.PlaceAt(Boss1MountPoint(WingOf(p), p.GetBurstsLeft() % 4));
    // The aim is taken once at the burst's start, so every shot of the burst keeps it even if the
    // ship moves.
    p.angle = p.AimAtPlayer();
    p.speed = 0.13f;
}
void WingLineFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    // Speeds run from 0.13 up to 0.163 (0.13 + 0.003 * 11), which stretches the twelve into a
    // line.
    for (int32_t i = 0; i < 12; ++i)
        p.FireBearing(from, p.angle, p.speed + 0.003f * float(i), 32, 1.0f);
}

// Pattern 2: alternating fans of four and five at the ship; the counter says four.
void WingFanConfigure(BossPattern& p) {
    p.angle = p.AimAtPlayer();
    p.speed = 0.2f;
}
void WingFanStart(BossPattern& p) {
    p.PlaceAt(Boss1FanMountPoint(WingOf(p)));
    // Toggles on every burst start, so consecutive bursts alternate between the four-fan and the
    // five-fan.
    p.counter = p.counter != 0 ? 0 : 1;
}
void WingFanFire(BossPattern& p) {
    // The four offsets straddle the aim without hitting it; the five below include the aim itself
    // at 0.
    static const float kFour[4] = {30.0f, 10.0f, -10.0f, -30.0f};
    static const float kFive[5] = {40.0f, 20.0f, 0.0f, -20.0f, -40.0f};
    const Vec3 from = p.GetWorldPosition();
    if (p.counter != 0) {
        for (float d : kFour)
            p.FireBearing(from, p.angle + d, p.speed, 2, 1.5f);
    } else {
        for (float d : kFive)
            p.FireBearing(from, p.angle + d, p.speed, 2, 1.5f);
    }
}

// Pattern 3: a turning three-armed spiral, silent on every shot whose count is a
// multiple of the counter, which is then drawn again.
void WingSpiralBuild(BossPattern& p) {
    // For a draw u in [0,1) this gives a counter of 5 to 10; the fire hook relies on it being
    // nonzero before its first modulo.
    p.counter = 5 + int32_t(6.0f * p.NextUnit());
}
void WingSpiralStart(BossPattern& p) {
    p.speed = 0.05f;
    // Each burst restarts the spiral from pi.
    p.angle = kPi;
}
void WingSpiralFire(BossPattern& p) {
    // Five degrees a shot, wing A turning one way and wing B the other.
    p.angle += WingOf(p) == Boss1Wing::kA ? -0.08726647f : 0.08726647f;
    // On a silent shot only the turn above happens; the redraw (5 + int(4u)) gives 5 to 8, so
    // later gaps come closer together than the first.
    if (p.GetShotsLeft() % p.counter == 0) {
        p.counter = 5 + int32_t(4.0f * p.NextUnit());
        return;
    }
    const Vec3 from = p.GetWorldPosition();
    // Three arms a third of a turn apart.
    for (float arm : {0.0f, kThirdTurn, kTwoThirdsTurn}) {
        const float a = p.angle + arm;
        // The arm's centre bullet is slightly faster and larger; its two flanks sit 1.25 degrees
        // to each side.
        p.FireAgainst(from, a, p.speed + 0.004f, 16, 1.3f);
        p.FireAgainst(from, a + 0.021816617f, p.speed, 16, 1.0f);
        p.FireAgainst(from, a - 0.021816617f, p.speed, 16, 1.0f);
    }
}

// Wing-root patterns 4 and 5 and the kirai cover's pattern 2: a ring of 32. The aim in
// degrees is taken as the ring's first angle in radians, as it always has been.
void RingFire(BossPattern& p) {
    // Odd and even shots alternate between a faster ring of larger bullets and a slower ring of
    // smaller ones.
    const bool odd = (p.GetShotsLeft() & 1) != 0;
    const float speed = odd ? 0.055f : 0.035f;
    const float size = odd ? 1.5f : 1.0f;
    // A bearing in degrees used as radians: only the ring's turn depends on it.
    const float first = p.AimAtPlayer();
    const Vec3 from = p.GetWorldPosition();
    for (int32_t i = 0; i < 32; ++i)
        p.FireAgainst(from, first + float(i) * kRingStep, speed, 12, size);
}

// Pattern 6: one bullet from each mount point along the aim from mount 1.
void WingVolleyStart(BossPattern& p) {
    // Reset on every burst; the fire hook then adds 0.01 a shot, giving 0.08, 0.09, 0.10 over a
    // three-shot burst.
    p.speed = 0.08f;
}
void WingVolleyFire(BossPattern& p) {
    // The outer mounts 0 and 3 fire the larger bullets.
    static const float kSizes[4] = {1.3f, 1.0f, 1.0f, 1.3f};
    const Boss1Wing wing = WingOf(p);
    // The aim is taken once from mount 1 and reused at all four mounts, so the four bullets fly
    // parallel rather than converging.
    p.PlaceAt(Boss1MountPoint(wing, 1));
    const float aim = p.AimAtPlayer();
    for (int32_t k = 0; k < 4; ++k) {
        p.PlaceAt(Boss1MountPoint(wing, k));
        p.FireBearing(p.GetWorldPosition(), aim, p.speed, 12, kSizes[k]);
    }
    p.speed += 0.01f;
}

// ---- twin cannon -----------------------------------------------------------------------

// Ten jittered bullets a shot, drawn from the second generator.
void TwinCannonStart(BossPattern& p) {
    // Reset per burst and raised by 0.01 after each shot in the fire hook.
    p.speed = 0.06f;
}
void TwinCannonFire(BossPattern& p) {
    const Vec3 pivot = p.GetWorldPosition();
    for (int32_t i = 0; i < 10; ++i) {
        // Each bullet draws three values from the second generator: an x jitter in [-0.1, 0.1), a
        // heading offset and an extra speed up to 0.07.
        const float dx = 0.2f * p.SecondUnit() - 0.1f;
        // Truncation toward zero makes the offset a whole number from -6 to 5, with -6 only for a
        // draw of exactly 0; a draw of 0.45 gives -0.6, which truncates to 0.
        const float heading = 270.0f + float(int32_t(12.0f * p.SecondUnit() - 6.0f));
        const float extra = 0.07f * p.SecondUnit();
        // Fired from 0.7 back in z from the cannon's position.
        p.FireBearing(Vec3{pivot.x + dx, pivot.y, pivot.z - 0.7f}, heading, p.speed + extra, 52, 1.0f);
    }
    p.speed += 0.01f;
}

// ---- kirai cover -----------------------------------------------------------------------

// Patterns 0 and 1: three arms turning one way or, mirrored, the other.
void KiraiSpinConfigure(BossPattern& p) {
    // Only the mirrored row is moved to pi; the other starts from the angle it already holds.
    if (p.row.side < 0.0f)
        p.angle = kPi;
}
void KiraiSpinFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    for (float arm : {0.0f, kThirdTurn, kTwoThirdsTurn})
        p.FireAgainst(from, p.angle + arm, 0.045f, 12, 1.0f);
    // Eight degrees a shot, the direction set by the row's side.
    p.angle += p.row.side < 0.0f ? -0.13962634f : 0.13962634f;
}

// ---- the turrets -----------------------------------------------------------------------

void TurretBuild(BossPattern& p) {
    // Shared by every turret routine, so each turret pattern fires from 0.7 back in z.
    p.PlaceAt(Vec3{0.0f, 0.0f, -0.7f});
}

// houdai_B 0: fans of rows of five, nineteen and thirteen wide by turns.
void HoudaiB0Fire(BossPattern& p) {
    const float f = p.ForwardAngle();
    const Vec3 from = p.GetWorldPosition();
    // Chosen per burst: odd bursts use width 19 at speed 0.08, even bursts width 13 at 0.05.
    const bool odd = (p.GetBurstsLeft() & 1) != 0;
    const int32_t rows = odd ? 19 : 13;
    const float rowSpeed = odd ? 0.08f : 0.05f;
    const float start = f - float(rows) * 0.5f * 0.2617994f;
    // i steps by 2, so width 19 gives 10 rows and 13 gives 7, with 30 degrees between rows; each
    // row is five bullets 3 degrees apart.
    for (int32_t i = 0; i < rows; i += 2) {
        const float row = start + float(i) * 0.2617994f;
        for (int32_t j = -2; j <= 2; ++j)
            p.FireAgainst(from, row + float(j) * 0.05235988f, rowSpeed, 8, 1.0f);
    }
}

// houdai_B 1: a pair closing in on the forward angle, ever faster.
void HoudaiB1Start(BossPattern& p) {
    p.speed = 0.05f;
}
void HoudaiB1Fire(BossPattern& p) {
    const float f = p.ForwardAngle();
    const Vec3 from = p.GetWorldPosition();
    const int32_t shots = p.GetBurstShots();
    // The pair's half-angle shrinks with the shots left: with 16 shots per burst and 8 left, d is
    // 45 degrees. The guard keeps a zero burst length from dividing by zero.
    const float d = float(p.GetShotsLeft()) * 90.0f / float(shots > 0 ? shots : 1) * kBossRadiansPerDegree;
    p.FireAgainst(from, f + d, p.speed, 8, 1.0f);
    p.FireAgainst(from, f - d, p.speed, 8, 1.0f);
    // The increment grows through the burst: 0.002 on the first shot of a 16-shot burst, 0.032 on
    // its last.
    p.speed += 0.002f * float(shots - p.GetShotsLeft() + 1);
}

// houdai_B 2 and 3: three arms, down or up by turns (3 starts the other way).
void HoudaiB2Start(BossPattern& p) {
    // Odd bursts start at three quarters of a turn, even bursts at a quarter; HoudaiB3Start swaps
    // the two.
    p.angle = (p.GetBurstsLeft() & 1) != 0 ? 4.712389f : 1.5707964f;
}
void HoudaiB3Start(BossPattern& p) {
    p.angle = (p.GetBurstsLeft() & 1) != 0 ? 1.5707964f : 4.712389f;
}
void HoudaiB2Fire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    for (float arm : {0.0f, kThirdTurn, kTwoThirdsTurn}) {
        // Each arm fires a pair 10 degrees either side.
        p.FireAgainst(from, p.angle + arm + 0.17453294f, 0.05f, 8, 1.0f);
        p.FireAgainst(from, p.angle + arm - 0.17453294f, 0.05f, 8, 1.0f);
    }
}
void HoudaiB3Fire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    for (float arm : {0.0f, kThirdTurn, kTwoThirdsTurn}) {
        // Each arm fires three, 2 degrees apart, the middle one faster.
        p.FireAgainst(from, p.angle + arm - 0.034906585f, 0.14f, 8, 1.0f);
        p.FireAgainst(from, p.angle + arm, 0.16f, 8, 1.0f);
        p.FireAgainst(from, p.angle + arm + 0.034906585f, 0.14f, 8, 1.0f);
    }
}

// houdai_B 4: four shots on, four off; three groups of three around the forward angle,
// closing in as the spread falls.
void HoudaiB4Start(BossPattern& p) {
    p.speed = 0.05f;
    p.spread = 60.0f;
}
void HoudaiB4Fire(BossPattern& p) {
    const float f = p.ForwardAngle();
    const Vec3 from = p.GetWorldPosition();
    // Bit 4 of the shots left: counts 0-3 fire, 4-7 stay silent, 8-11 fire, and so on. Speed and
    // spread still change on silent shots.
    if ((p.GetShotsLeft() & 4) == 0) {
        static const int32_t kSprites[3] = {52, 54, 52};
        static const float kSizes[3] = {0.8f, 0.6f, 0.8f};
        for (int32_t g = -1; g <= 1; ++g) {
            for (int32_t m = 0; m < 3; ++m) {
                // The groups sit at -spread/2, 0 and +spread/2 degrees, their three members 4
                // degrees apart. Over the row's 121-shot burst the spread falls from 60 through 0
                // to -60, so the outer groups close in and then cross over.
                const float degrees = float(g) * p.spread * 0.5f + float(m - 1) * 4.0f;
                p.FireAgainst(from, f + degrees * kBossRadiansPerDegree, p.speed, kSprites[m], kSizes[m]);
            }
        }
    }
    p.speed += 0.0005f;
    p.spread -= 1.0f;
}

// houdai_S 0: pairs opening out from the forward angle, twelve and two by turns.
void HoudaiS0Configure(BossPattern& p) {
    p.spread = 20.0f;
    p.speed = 0.1f;
}
void HoudaiS0Fire(BossPattern& p) {
    const float f = p.ForwardAngle();
    const Vec3 from = p.GetWorldPosition();
    // Odd shots fire 12 pairs, even shots 2; within a shot each pair is 0.015 faster than the one
    // before.
    const int32_t pairs = (p.GetShotsLeft() & 1) != 0 ? 12 : 2;
    const float d = p.spread * kBossRadiansPerDegree;
    for (int32_t i = 0; i < pairs; ++i) {
        p.FireAgainst(from, f + d, p.speed + 0.015f * float(i), 0, 1.0f);
        p.FireAgainst(from, f - d, p.speed + 0.015f * float(i), 0, 1.0f);
    }
    // The pairs open by 14 degrees and gain 0.005 speed after every shot.
    p.spread += 14.0f;
    p.speed += 0.005f;
}

// houdai_S 1: three bullets backwards, the middle one faster.
void HoudaiS1Configure(BossPattern& p) {
    p.speed = 0.2f;
}
void HoudaiS1Start(BossPattern& p) {
    // Each burst adds 0.03 on top of the configured 0.2, so later bursts fire faster.
    p.speed += 0.03f;
}
void HoudaiS1Fire(BossPattern& p) {
    const float f = p.ForwardAngle();
    const Vec3 from = p.GetWorldPosition();
    // Reversed velocities: the angle plus half a turn.
    for (int32_t i = -1; i <= 1; ++i) {
        // Three bullets at -1, 0 and +1 degree around the reversed forward angle.
        const float a = f + float(i) * kBossRadiansPerDegree + kPi;
        p.FireAgainst(from, a, i == 0 ? p.speed + 0.02f : p.speed, 0, 1.0f);
    }
}

// houdai_S 2: lines of three to both sides, opening out; four shots on, four off.
void HoudaiS2Start(BossPattern& p) {
    p.speed = 0.06f;
    // Held in degrees here and converted when firing.
    p.angle = 160.0f;
}
void HoudaiS2Fire(BossPattern& p) {
    const float f = p.ForwardAngle();
    const Vec3 from = p.GetWorldPosition();
    // Silent shots open the angle by 7 degrees, firing shots by 3, so the lines keep opening
    // during the gaps.
    if ((p.GetShotsLeft() & 4) != 0) {
        p.angle += 7.0f;
        return;
    }
    static const int32_t kSprites[3] = {10, 11, 10};
    for (float sign : {1.0f, -1.0f}) {
        const float a = f + sign * p.angle * kBossRadiansPerDegree;
        for (int32_t i = 0; i < 3; ++i)
            p.FireAgainst(from, a, p.speed + 0.008f * float(i), kSprites[i], 1.0f);
    }
    p.angle += 3.0f;
}

// Each routine names only the hooks it uses.
const BossFireRoutine kWingSpray{.fire = WingSprayFire};
const BossFireRoutine kWingLine{.burstStart = WingLineStart, .fire = WingLineFire};
const BossFireRoutine kWingFan{
    .configure = WingFanConfigure, .burstStart = WingFanStart, .fire = WingFanFire};
const BossFireRoutine kWingSpiral{
    .build = WingSpiralBuild, .burstStart = WingSpiralStart, .fire = WingSpiralFire};
const BossFireRoutine kRing{.fire = RingFire};
const BossFireRoutine kWingVolley{.burstStart = WingVolleyStart, .fire = WingVolleyFire};
const BossFireRoutine kTwinCannon{.burstStart = TwinCannonStart, .fire = TwinCannonFire};
const BossFireRoutine kKiraiSpin{.configure = KiraiSpinConfigure, .fire = KiraiSpinFire};
const BossFireRoutine kHoudaiB0{.build = TurretBuild, .fire = HoudaiB0Fire};
const BossFireRoutine kHoudaiB1{.build = TurretBuild, .burstStart = HoudaiB1Start, .fire = HoudaiB1Fire};
const BossFireRoutine kHoudaiB2{.build = TurretBuild, .burstStart = HoudaiB2Start, .fire = HoudaiB2Fire};
const BossFireRoutine kHoudaiB3{.build = TurretBuild, .burstStart = HoudaiB3Start, .fire = HoudaiB3Fire};
const BossFireRoutine kHoudaiB4{.build = TurretBuild, .burstStart = HoudaiB4Start, .fire = HoudaiB4Fire};
const BossFireRoutine kHoudaiS0{.build = TurretBuild, .configure = HoudaiS0Configure, .fire = HoudaiS0Fire};
const BossFireRoutine kHoudaiS1{
    .build = TurretBuild, .configure = HoudaiS1Configure, .burstStart = HoudaiS1Start, .fire = HoudaiS1Fire};
const BossFireRoutine kHoudaiS2{.build = TurretBuild, .burstStart = HoudaiS2Start, .fire = HoudaiS2Fire};

// The side defaults to +1 and the seed to 0; the seed matters only to routines that draw from the
// second generator.
constexpr BossPatternRow Row(const char* name, const BossFireRoutine& routine, BurstSettings timer,
                             float side = 1.0f, uint32_t seed = 0) {
    return {.name = name, .routine = &routine, .timer = timer, .seed = seed, .side = side};
}

// A wing root's seven, wing B mirroring wing A.
constexpr BossPatternRow WingRow(int32_t k, const char* name, float side) {
    switch (k) {
        case 0:
            return Row(name, kWingSpray, {60, 5, 13 - 1, 1}, side);
        case 1:
            return Row(name, kWingLine, {10, 0, 1 - 1, 4}, side);
        case 2:
            return Row(name, kWingFan, {20, 3, 9 - 1, 2}, side);
        case 3:
            return Row(name, kWingSpiral, {0, 3, 51 - 1, 1}, side);
        case 4:
            return Row(name, kRing, {0, 30, 3 - 1, 1}, side);
        case 5:
            return Row(name, kRing, {0, 20, 2 - 1, 1}, side);
        default:
            return Row(name, kWingVolley, {0, 3, 9 - 1, 1}, side);
    }
}

}  // namespace

// Row 0 is wing A with side +1, matching Boss1Wing::kA's value of 0, so indexing by the wing enum
// picks the matching side.
const BossPatternRow kBoss1WingRows[2][7] = {
    {WingRow(0, "wingA.0", 1.0f), WingRow(1, "wingA.1", 1.0f), WingRow(2, "wingA.2", 1.0f),
     WingRow(3, "wingA.3", 1.0f), WingRow(4, "wingA.4", 1.0f), WingRow(5, "wingA.5", 1.0f),
     WingRow(6, "wingA.6", 1.0f)},
    {WingRow(0, "wingB.0", -1.0f), WingRow(1, "wingB.1", -1.0f), WingRow(2, "wingB.2", -1.0f),
     WingRow(3, "wingB.3", -1.0f), WingRow(4, "wingB.4", -1.0f), WingRow(5, "wingB.5", -1.0f),
     WingRow(6, "wingB.6", -1.0f)},
};

// The jitter draws from a second generator of the rows' seed.
const BossPatternRow kBoss1CannonRows[2] = {
    Row("cannonA", kTwinCannon, {20, 3, 17 - 1, 1}, 1.0f, 427165481),
    Row("cannonB", kTwinCannon, {20, 3, 17 - 1, 1}, -1.0f, 427165481),
};

const BossPatternRow kBoss1KiraiRows[3] = {
    Row("kirai.0", kKiraiSpin, {0, 4, 61 - 1, 1}),
    Row("kirai.1", kKiraiSpin, {0, 4, 61 - 1, 1}, -1.0f),
    Row("kirai.2", kRing, {0, 30, 3 - 1, 1}),
};

// 9999 bursts per firing keeps patterns 0 and 1 firing until they are switched.
const BossPatternRow kBoss1HoudaiBRows[5] = {
    Row("houdaiB.0", kHoudaiB0, {30, 0, 1 - 1, 9999}), Row("houdaiB.1", kHoudaiB1, {60, 2, 16 - 1, 9999}),
    Row("houdaiB.2", kHoudaiB2, {10, 4, 6 - 1, 4}),    Row("houdaiB.3", kHoudaiB3, {10, 4, 6 - 1, 4}),
    Row("houdaiB.4", kHoudaiB4, {0, 1, 121 - 1, 1}),
};

// Index 0 is layer 6's set, index 1 layer 5's; the two differ only in pattern 1, where layer 5
// fires a single burst with no wait instead of three bursts 20 frames apart.
const BossPatternRow kBoss1HoudaiSRows[2][3] = {
    {Row("houdaiS6.0", kHoudaiS0, {0, 2, 9 - 1, 1}), Row("houdaiS6.1", kHoudaiS1, {20, 2, 7 - 1, 3}),
     Row("houdaiS6.2", kHoudaiS2, {0, 1, 121 - 1, 1})},
    {Row("houdaiS5.0", kHoudaiS0, {0, 2, 9 - 1, 1}), Row("houdaiS5.1", kHoudaiS1, {0, 2, 7 - 1, 1}),
     Row("houdaiS5.2", kHoudaiS2, {0, 1, 121 - 1, 1})},
};

// ---- holders ---------------------------------------------------------------------------

Boss1KiraiCover::Boss1KiraiCover(TaskObject* p, WorldServices* s)
    : BossWeaponModel(p, s, "ba_01zenyoku_kirai_cover", Vec3{0.0f, 0.5f, -2.0f}, false) {
    // Loads all three kirai rows in order, so pattern k of the cover is row k.
    AddPatterns(kBoss1KiraiRows, 3);
}

void Boss1KiraiCover::OnUpdatePre() {
    // While opening, the cover's z offset steps toward -3; the flag clears only once the step
    // lands exactly on -3.
    if (opening != 0) {
        offset.z = slide.Step(-3.0f, offset.z);
        if (offset.z == -3.0f)
            opening = 0;
    }
    // The base update runs after the offset has moved for this frame.
    BossWeaponModel::OnUpdatePre();
}

Boss1HoudaiB::Boss1HoudaiB(TaskObject* p, WorldServices* s)
    : BossWeaponModel(p, s, "ba_01zenyoku_houdai_B", Vec3{0.0f, 1.2f, 0.8f}, true) {
    AddPatterns(kBoss1HoudaiBRows, 5);
}

Boss1HoudaiS::Boss1HoudaiS(TaskObject* p, WorldServices* s, bool layerFive)
    : BossWeaponModel(p, s, "ba_01zenyoku_houdai_S", Vec3{0.0f, 0.0f, 0.0f}, true) {
    // The flag picks layer 5's row set; Boss1HoudaiS2 is the class that passes true.
    AddPatterns(kBoss1HoudaiSRows[layerFive ? 1 : 0], 3);
}

Boss1TwinCannon::Boss1TwinCannon(TaskObject* p, WorldServices* s, Boss1Wing wing)
    : BossWeaponModel(p, s, "ba_01zenyoku_2renhou", Vec3{0.0f, 0.0f, 0.0f}, false) {
    // The wing's value (A = 0, B = 1) picks the cannon row with the matching side.
    AddPatterns(&kBoss1CannonRows[int(wing)], 1);
}

void Boss1TwinCannon::SwitchPattern(int32_t k) {
    // Any k other than 0 or 1 does nothing, and so does a holder whose pattern is missing.
    BossPattern* pattern = patterns[0];
    if (pattern == nullptr)
        return;
    if (k == 0) {
        pattern->Restart();
    } else if (k == 1) {
        // Starts a firing only when none runs: the stop the schedule asks for is a start.
        if (pattern->GetBurstsLeft() == 0) {
            // The start is logged only when no bursts remain; SetFiring(true) is called in either
            // case.
            if (WorldEventLog* log = BossLog(pattern->OwnerScreen()))
                log->Record("BossPatternStart", pattern->label);
        }
        pattern->SetFiring(true);
    }
}

}  // namespace mareldon
