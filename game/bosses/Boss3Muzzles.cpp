/*
 * Defines the stage-3 boss's bullet routines, the pattern rows that use them and the muzzles that
 * fire them. A routine is up to three hooks (configure, burst start, fire) working on a
 * BossPattern's scratch fields speed, angle, turn, spread, upper, lower and counter. A pattern row
 * binds a routine to a name, a burst timer, a side (-1 on R rows, +1 on L rows) and an optional
 * seed. The muzzle table gives each slot its frame node name, how far up its Boss3Body sits and
 * which rows it owns. Each Boss3Muzzle registers with the body and builds one BossPattern per row,
 * and RegisterBoss3Muzzles makes the stage registry build the right muzzle type for each node
 * name.
 */
#include "game/bosses/Boss3Muzzles.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/bosses/Boss3Body.h"
#include "game/stage/StageNodeRegistry.h"
#include "game/stage/WorldBullets.h"
#include "game/stage/WorldServices.h"

namespace mareldon {

namespace {

// kDegree turns the degree offsets used below into the radian headings FireAlong takes; kTwoPi is
// one full wheel.
constexpr float kDegree = kBossRadiansPerDegree;
constexpr float kTwoPi = 6.2831855f;

// ---- the routines ----------------------------------------------------------------------
// Headings are radians with the velocity (cos h, 0, sin h) x speed; bearings go through
// the aiming convention.

// A draw from the row's own generator, or the common one for a row without a seed.
float Draw(BossPattern& p) {
    // Seeded rows draw from their own sequence, so the order of draws inside each routine decides
    // which number feeds which value.
    return p.row.seed != 0 ? p.SecondUnit() : p.NextUnit();
}

// Accelerating aimed shots.
void KasaAimedStart(BossPattern& p) {
    // Each burst starts again at 0.1, and the fire hook adds 0.02 per shot, so the shots go 0.1,
    // 0.12, 0.14 and so on.
    p.speed = 0.1f;
}
void KasaAimedFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    p.FireBearing(from, p.AimAtPlayer(), p.speed, 20, 1.0f);
    p.speed += 0.02f;
}

// A line swept from the row's start bearing, each bullet faster.
void KasaSweepStart(BossPattern& p) {
    p.angle = p.row.angle;
    p.speed = 0.02f;
}
void KasaSweepFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    // k counts the shots already fired in this burst. The bearing steps 3 degrees per shot against
    // the side, and the speed rises 0.009 per shot. Right row 3 (start 60, side -1) at k = 2 fires
    // at bearing 66 with speed 0.038.
    const int32_t k = p.GetBurstShots() - p.GetShotsLeft();
    p.FireBearing(from, p.angle - p.row.side * 3.0f * float(k), 0.02f + 0.009f * float(k), 20, 1.0f);
}

// Aimed, the shots coming one step later each time.
void KasaSlowingConfigure(BossPattern& p) {
    // There is only a configure hook, so nothing resets speed or interval between bursts: speed
    // climbs 0.008 and the gap shortens by one with every shot.
    p.speed = 0.15f;
}
void KasaSlowingFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    p.FireBearing(from, p.AimAtPlayer(), p.speed, 33, 1.5f);
    p.speed += 0.008f;
    p.SetShotInterval(p.GetShotInterval() - 1);
}

// The eyes' three-way: the middle bullet on even shots left only (faster backwards).
void FireEye(BossPattern& p, float heading, bool backwards) {
    // The outer bullets use sprite 11 and always fly; the middle one uses sprite 10, and backwards
    // it is 0.01 faster than the outer pair.
    const Vec3 from = p.GetWorldPosition();
    p.FireAlong(from, heading - 3.0f * kDegree, p.speed, 11, 1.0f);
    if (p.GetShotsLeft() % 2 == 0)
        p.FireAlong(from, heading, backwards ? p.speed + 0.01f : p.speed, 10, 1.0f);
    p.FireAlong(from, heading + 3.0f * kDegree, p.speed, 11, 1.0f);
}

// Three-way backwards.
void MeBackStart(BossPattern& p) {
    p.speed = 0.07f;
    // The heading is fixed when the burst starts; speed begins at 0.07 and gains 0.008 per shot in
    // MeBackFire.
    p.angle = p.BackwardAngle();
}
void MeBackFire(BossPattern& p) {
    FireEye(p, p.angle, true);
    p.speed += 0.008f;
}

// Three-way turning further each shot and burst.
void MeTurnConfigure(BossPattern& p) {
    // turn is only zeroed here, so it keeps growing across bursts.
    p.turn = 0.0f;
}
void MeTurnStart(BossPattern& p) {
    p.speed = 0.06f;
    // Each burst adds 32 degrees (0.5585054 rad), and each shot adds 2 degrees (0.0349066 rad).
    // The first burst's shots sit 32, 34, 36 degrees off forward, turned toward -side.
    p.turn += 0.5585054f;
}
void MeTurnFire(BossPattern& p) {
    FireEye(p, p.ForwardAngle() - p.row.side * p.turn, false);
    p.turn += 0.0349066f;
    p.speed += 0.007f;
}

// The side units' four-way, 30 degrees off backwards toward the row's side; closing, the
// arms fold in from the spread.
void FireSide(BossPattern& p, bool closing) {
    const Vec3 from = p.GetWorldPosition();
    // The base lies 30 degrees off straight back toward the row's side. The sprite is 39 on odd
    // shots-left counts and 10 on even ones. Every bullet flies at 0.1 whatever p.speed holds.
    const float base = p.BackwardAngle() + p.row.side * 30.0f * kDegree;
    const int32_t sprite = (p.GetShotsLeft() & 1) != 0 ? 39 : 10;
    static const float kArms[4] = {-60.0f, -35.0f, 35.0f, 60.0f};
    for (float arm : kArms) {
        // Swinging shifts all four arms by spread. Closing moves each arm outward by spread, so at
        // spread 50 the arms sit at -110, -85, 85 and 110, and they fold back to -60, -35, 35 and
        // 60 as spread falls to 0.
        const float a = closing ? arm + (arm < 0.0f ? -p.spread : p.spread) : arm + p.spread;
        p.FireAlong(from, base + a * kDegree, 0.1f, sprite, 1.0f);
    }
}

// Four-way swinging to and fro.
void SideSwingStart(BossPattern& p) {
    p.speed = 0.1f;
    p.spread = 0.0f;
}
// spread moves 2 degrees per shot, signed by side, and reverses every eight shots, so the fan
// sways within a 16-degree band.
void SideSwingFire(BossPattern& p) {
    FireSide(p, false);
    // Bit 3 of the shots left swings the fan back every eight shots.
    if ((p.GetShotsLeft() & 8) != 0)
        p.spread -= p.row.side * 2.0f;
    else
        p.spread += p.row.side * 2.0f;
}

// Four-way closing.
void SideCloseStart(BossPattern& p) {
    p.speed = 0.1f;
    // The fan starts 50 degrees wide; SideCloseFire takes 2 per shot and clamps at 0, which it
    // reaches after 25 shots.
    p.spread = 50.0f;
}
void SideCloseFire(BossPattern& p) {
    FireSide(p, true);
    p.spread -= 2.0f;
    if (p.spread <= 0.0f)
        p.spread = 0.0f;
}

// Random four-way.
void CentreFourFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    // r is uniform over -70..70 degrees, and the centre is pushed 45 degrees toward the side. A
    // left row drawing 0.5 aims 45 degrees off forward, with bullets at ±5 and ±7 around it and
    // none in the middle.
    const float r = -70.0f + 140.0f * Draw(p);
    const float base = p.ForwardAngle() + (r + p.row.side * 45.0f) * kDegree;
    for (float d : {-7.0f, -5.0f, 5.0f, 7.0f})
        p.FireAlong(from, base + d * kDegree, 0.08f, 12, 1.0f);
}

// Random nine-way.
void CentreNineFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    // Same scheme over -50..50 degrees, with nine bullets at 0, ±2, ±8, ±10 and ±12 degrees around
    // the centre.
    const float r = -50.0f + 100.0f * Draw(p);
    const float base = p.ForwardAngle() + (r + p.row.side * 45.0f) * kDegree;
    for (float d : {0.0f, 2.0f, -2.0f, 8.0f, -8.0f, 10.0f, -10.0f, 12.0f, -12.0f})
        p.FireAlong(from, base + d * kDegree, 0.1f, 11, 1.0f);
}

// Six-bullet fans turning round.
void CentreFanStart(BossPattern& p) {
    // The fan starts 160 degrees (2.792527 rad) off forward.
    p.spread = 2.792527f;
}
void CentreFanFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    const float forward = p.ForwardAngle();
    // Bullet i sits 4i degrees further against the side and 0.01 faster, so i = 5 is 20 degrees
    // from the first at speed 0.09. The fan then turns 16 degrees per shot.
    for (int32_t i = 0; i < 6; ++i)
        p.FireAlong(from, forward + p.spread - p.row.side * 4.0f * kDegree * float(i),
                    0.04f + 0.01f * float(i), 52, 1.0f);
    p.spread -= p.row.side * 16.0f * kDegree;
}

// Two wheels along a random heading.
void CentreWheelStart(BossPattern& p) {
    p.speed = 0.045f;
    // Two draws in fixed order: the first picks the turn sign, and the second the heading within
    // 60 degrees either side of forward.
    const float t = Draw(p) >= 0.5f ? -1.0f : 1.0f;
    p.turn = t * p.row.side;
    p.angle = p.ForwardAngle() - (-60.0f + 120.0f * Draw(p)) * kDegree;
}
void CentreWheelFire(BossPattern& p) {
    struct Wheel {
        int32_t count;
        float radius;
        int32_t sprite;
        float size;
    };
    static const Wheel kWheels[2] = {{3, 1.7f, 12, 1.5f}, {5, 0.3f, 11, 0.8f}};
    const Vec3 from = p.GetWorldPosition();
    // All bullets of both wheels share one velocity, so the rings keep their shape in flight; only
    // their spawn points differ.
    const Vec3 velocity{std::cos(p.angle) * p.speed, 0.0f, std::sin(p.angle) * p.speed};
    for (const Wheel& wheel : kWheels) {
        // Spacing is 2π/count, 120 degrees for the 3-wheel and 72 for the 5-wheel, walked in the
        // -side direction.
        const float step = kTwoPi / float(wheel.count);
        // The left wheel's first angle is 60 degrees scaled the wrong way, as the
        // pattern has always placed it.
        float c = p.row.side > 0.0f ? 3437.7466f : 0.0f;
        for (int32_t i = 0; i < wheel.count; ++i) {
            const Vec3 at{from.x + std::cos(c) * wheel.radius, from.y, from.z + std::sin(c) * wheel.radius};
            p.Fire(at, velocity, wheel.sprite, wheel.size);
            c -= p.row.side * step;
        }
    }
    // Each later shot is 0.02 faster, and its heading bends 10 degrees in the direction chosen at
    // burst start.
    p.speed += 0.02f;
    p.angle += p.turn * 10.0f * kDegree;
}

// A widening random spray, ever faster: the bounds open and the gap shortens every
// tenth shot.
void CentreSprayStart(BossPattern& p) {
    // The gap restarts at 6 each burst. Right rows spray over -40..10 degrees and left rows over
    // -10..40.
    p.SetShotInterval(6);
    p.upper = p.row.side > 0.0f ? 40.0f : 10.0f;
    p.lower = p.row.side > 0.0f ? -10.0f : -40.0f;
}
void CentreSprayFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    // On each shots-left count divisible by ten, the gap shrinks by one and the band widens 15 up
    // and 20 down; a left row goes from -10..40 to -30..55.
    if (p.GetShotsLeft() % 10 == 0) {
        p.SetShotInterval(p.GetShotInterval() - 1);
        p.upper += 15.0f;
        p.lower -= 20.0f;
    }
    const float forward = p.ForwardAngle();
    for (int32_t i = 0; i < 2; ++i) {
        // Three draws per bullet, in this order: angle in the band, speed 0.03 to 0.12, then size
        // 0.8 to 1.5; two bullets per shot.
        const float a = p.lower + (p.upper - p.lower) * Draw(p);
        const float bulletSpeed = 0.03f + 0.09f * Draw(p);
        const float size = 0.8f + 0.7f * Draw(p);
        p.FireAlong(from, forward + a * kDegree, bulletSpeed, 12, size);
    }
}

// Alternating four- and seven-way bursts at the ship; the counter says four.
void CentreBurstConfigure(BossPattern& p) {
    // The aim is taken once, in configure, and converted with ConvertAngleConvention.
    // CentreBurstFire adds its offsets straight onto it, so later bursts keep this aim.
    p.angle = ConvertAngleConvention(p.AimAtPlayer());
    p.counter = 0;
}
void CentreBurstStart(BossPattern& p) {
    // Flips between 0 and 1 each burst. From 0, (0 - 1) & 1 is 1, so the first burst is four-way.
    // The next is (1 - 1) & 1 = 0, seven-way.
    p.counter = (p.counter - 1) & 1;
    p.speed = 0.1f;
}
void CentreBurstFire(BossPattern& p) {
    static const float kSeven[7] = {45.0f, 30.0f, 15.0f, 0.0f, -15.0f, -30.0f, -45.0f};
    static const float kFour[4] = {25.0f, 10.0f, -10.0f, -25.0f};
    const Vec3 from = p.GetWorldPosition();
    if (p.counter == 0) {
        for (float d : kSeven)
            p.FireDirection(from, p.angle + d, p.speed, 33, 1.5f);
    } else {
        for (float d : kFour)
            p.FireDirection(from, p.angle + d, p.speed, 33, 1.5f);
    }
    // Speed restarts at 0.1 each burst and rises 0.02 per shot.
    p.speed += 0.02f;
}

// A turning cross.
void CentreCrossStart(BossPattern& p) {
    p.spread = 0.0f;
}
void CentreCrossFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    // These headings are absolute, not taken from ForwardAngle. The cross sits at 0, 90, 180 and
    // 270 degrees plus spread, turning 15 degrees per shot in the side's direction.
    for (float d : {0.0f, 90.0f, 180.0f, 270.0f})
        p.FireAlong(from, (p.spread + d) * kDegree, 0.1f, 11, 1.5f);
    p.spread += p.row.side * 15.0f;
}

// One ring of 64.
void CentreRingFire(BossPattern& p) {
    const Vec3 from = p.GetWorldPosition();
    // 0.09817477 rad is 360/64 = 5.625 degrees, so the 64 bullets close a full circle.
    for (int32_t i = 0; i < 64; ++i)
        p.FireAlong(from, float(i) * 0.09817477f, 0.05f, 10, 1.5f);
}

// Each routine names only the hooks it needs; routines without a burst-start hook have no
// per-burst reset.
const BossFireRoutine kKasaAimedFire{.burstStart = KasaAimedStart, .fire = KasaAimedFire};
const BossFireRoutine kKasaSweepFire{.burstStart = KasaSweepStart, .fire = KasaSweepFire};
const BossFireRoutine kKasaSlowingFire{.configure = KasaSlowingConfigure, .fire = KasaSlowingFire};
const BossFireRoutine kMeBack{.burstStart = MeBackStart, .fire = MeBackFire};
const BossFireRoutine kMeTurn{.configure = MeTurnConfigure, .burstStart = MeTurnStart, .fire = MeTurnFire};
const BossFireRoutine kSideSwing{.burstStart = SideSwingStart, .fire = SideSwingFire};
const BossFireRoutine kSideClose{.burstStart = SideCloseStart, .fire = SideCloseFire};
const BossFireRoutine kCentreFour{.fire = CentreFourFire};
const BossFireRoutine kCentreNine{.fire = CentreNineFire};
const BossFireRoutine kCentreFan{.burstStart = CentreFanStart, .fire = CentreFanFire};
const BossFireRoutine kCentreWheel{.burstStart = CentreWheelStart, .fire = CentreWheelFire};
const BossFireRoutine kCentreSpray{.burstStart = CentreSprayStart, .fire = CentreSprayFire};
const BossFireRoutine kCentreBurst{
    .configure = CentreBurstConfigure, .burstStart = CentreBurstStart, .fire = CentreBurstFire};
const BossFireRoutine kCentreCross{.burstStart = CentreCrossStart, .fire = CentreCrossFire};
const BossFireRoutine kCentreRing{.fire = CentreRingFire};

// ---- the pattern rows ------------------------------------------------------------------

constexpr BossPatternRow Row(const char* name, const BossFireRoutine& routine, BurstSettings timer,
                             float side, float start = 0.0f, uint32_t seed = 0) {
    // start becomes the row's angle, which KasaSweepStart reads as the sweep's first bearing; seed
    // 0 sends Draw to the common generator.
    return {.name = name, .routine = &routine, .timer = timer, .seed = seed, .side = side, .angle = start};
}

// One row shared by all 24 kasa muzzles as their first pattern.
const BossPatternRow kKasaAimed = Row("Boss3ShotPatternKasa_0", kKasaAimedFire, {0, 3, 3, 1}, 1.0f);

// Pattern 1 by side and index n: the sweep starts at -30 (n - 1) on the left and
// +30 (n - 1) on the right and turns away from the middle.
const BossPatternRow kKasaSweep[24] = {
    Row("Boss3ShotPatternKasaR1_1", kKasaSweepFire, {0, 1, 8, 1}, -1.0f, 0.0f),
    Row("Boss3ShotPatternKasaR2_1", kKasaSweepFire, {0, 1, 8, 1}, -1.0f, 30.0f),
    Row("Boss3ShotPatternKasaR3_1", kKasaSweepFire, {0, 1, 8, 1}, -1.0f, 60.0f),
    Row("Boss3ShotPatternKasaR4_1", kKasaSweepFire, {0, 1, 8, 1}, -1.0f, 90.0f),
    Row("Boss3ShotPatternKasaR5_1", kKasaSweepFire, {0, 1, 8, 1}, -1.0f, 120.0f),
    Row("Boss3ShotPatternKasaR6_1", kKasaSweepFire, {0, 1, 8, 1}, -1.0f, 150.0f),
    Row("Boss3ShotPatternKasaR7_1", kKasaSweepFire, {0, 1, 8, 1}, -1.0f, 180.0f),
    Row("Boss3ShotPatternKasaR8_1", kKasaSweepFire, {0, 1, 8, 1}, -1.0f, 210.0f),
    Row("Boss3ShotPatternKasaR9_1", kKasaSweepFire, {0, 1, 8, 1}, -1.0f, 240.0f),
    Row("Boss3ShotPatternKasaR10_1", kKasaSweepFire, {0, 1, 8, 1}, -1.0f, 270.0f),
    Row("Boss3ShotPatternKasaR11_1", kKasaSweepFire, {0, 1, 8, 1}, -1.0f, 300.0f),
    Row("Boss3ShotPatternKasaR12_1", kKasaSweepFire, {0, 1, 8, 1}, -1.0f, 330.0f),
    Row("Boss3ShotPatternKasaL1_1", kKasaSweepFire, {0, 1, 8, 1}, 1.0f, 0.0f),
    Row("Boss3ShotPatternKasaL2_1", kKasaSweepFire, {0, 1, 8, 1}, 1.0f, -30.0f),
    Row("Boss3ShotPatternKasaL3_1", kKasaSweepFire, {0, 1, 8, 1}, 1.0f, -60.0f),
    Row("Boss3ShotPatternKasaL4_1", kKasaSweepFire, {0, 1, 8, 1}, 1.0f, -90.0f),
    Row("Boss3ShotPatternKasaL5_1", kKasaSweepFire, {0, 1, 8, 1}, 1.0f, -120.0f),
    Row("Boss3ShotPatternKasaL6_1", kKasaSweepFire, {0, 1, 8, 1}, 1.0f, -150.0f),
    Row("Boss3ShotPatternKasaL7_1", kKasaSweepFire, {0, 1, 8, 1}, 1.0f, -180.0f),
    Row("Boss3ShotPatternKasaL8_1", kKasaSweepFire, {0, 1, 8, 1}, 1.0f, -210.0f),
    Row("Boss3ShotPatternKasaL9_1", kKasaSweepFire, {0, 1, 8, 1}, 1.0f, -240.0f),
    Row("Boss3ShotPatternKasaL10_1", kKasaSweepFire, {0, 1, 8, 1}, 1.0f, -270.0f),
    Row("Boss3ShotPatternKasaL11_1", kKasaSweepFire, {0, 1, 8, 1}, 1.0f, -300.0f),
    Row("Boss3ShotPatternKasaL12_1", kKasaSweepFire, {0, 1, 8, 1}, 1.0f, -330.0f),
};

// Index 0 is the right side and index 1 the left, picked by side in MakeMuzzleTable.
const BossPatternRow kKasaSlowing[2] = {
    Row("Boss3ShotPatternKasaR_2", kKasaSlowingFire, {0, 50, 8, 1}, -1.0f),
    Row("Boss3ShotPatternKasaL_2", kKasaSlowingFire, {0, 50, 8, 1}, 1.0f),
};

const BossPatternRow kMeC = Row("Boss3ShotPatternMeC_0", kMeBack, {0, 3, 6, 1}, 1.0f);
// MeR and MeL share kMeTurn, mirrored only by side.
const BossPatternRow kMeR = Row("Boss3ShotPatternMeR_0", kMeTurn, {10, 2, 4, 28}, -1.0f);
const BossPatternRow kMeL = Row("Boss3ShotPatternMeL_0", kMeTurn, {10, 2, 4, 28}, 1.0f);

const BossPatternRow kSideR[2] = {
    Row("Boss3ShotPatternSideUnitR_0", kSideSwing, {0, 4, 150, 1}, -1.0f),
    Row("Boss3ShotPatternSideUnitR_1", kSideClose, {0, 4, 30, 1}, -1.0f),
};
const BossPatternRow kSideL[2] = {
    Row("Boss3ShotPatternSideUnitL_0", kSideSwing, {0, 4, 150, 1}, 1.0f),
    Row("Boss3ShotPatternSideUnitL_1", kSideClose, {0, 4, 30, 1}, 1.0f),
};

// Matches kCentreL except for side and the seed of row 8; rows 4 and 8 are the same spray with
// different seeds.
const BossPatternRow kCentreR[9] = {
    Row("Boss3ShotPatternKasaRcenter_0", kCentreFour, {10, 0, 0, 99999}, -1.0f, 0.0f, 19760729),
    Row("Boss3ShotPatternKasaRcenter_1", kCentreNine, {14, 0, 0, 99999}, -1.0f, 0.0f, 427165481),
    Row("Boss3ShotPatternKasaRcenter_2", kCentreFan, {0, 2, 36, 1}, -1.0f),
    Row("Boss3ShotPatternKasaRcenter_3", kCentreWheel, {30, 6, 2, 7}, -1.0f, 0.0f, 929068320),
    Row("Boss3ShotPatternKasaRcenter_4", kCentreSpray, {0, 6, 60, 1}, -1.0f, 0.0f, 427165481),
    Row("Boss3ShotPatternKasaRcenter_5", kCentreBurst, {10, 3, 8, 2}, -1.0f),
    Row("Boss3ShotPatternKasaRcenter_6", kCentreCross, {0, 12, 12, 1}, -1.0f),
    Row("Boss3ShotPatternKasaRcenter_7", kCentreRing, {0, 0, 0, 1}, -1.0f),
    Row("Boss3ShotPatternKasaRcenter_8", kCentreSpray, {0, 6, 60, 1}, -1.0f, 0.0f, 425985541),
};
const BossPatternRow kCentreL[9] = {
    Row("Boss3ShotPatternKasaLcenter_0", kCentreFour, {10, 0, 0, 99999}, 1.0f, 0.0f, 19760729),
    Row("Boss3ShotPatternKasaLcenter_1", kCentreNine, {14, 0, 0, 99999}, 1.0f, 0.0f, 427165481),
    Row("Boss3ShotPatternKasaLcenter_2", kCentreFan, {0, 2, 36, 1}, 1.0f),
    Row("Boss3ShotPatternKasaLcenter_3", kCentreWheel, {30, 6, 2, 7}, 1.0f, 0.0f, 929068320),
    Row("Boss3ShotPatternKasaLcenter_4", kCentreSpray, {0, 6, 60, 1}, 1.0f, 0.0f, 427165481),
    Row("Boss3ShotPatternKasaLcenter_5", kCentreBurst, {10, 3, 8, 2}, 1.0f),
    Row("Boss3ShotPatternKasaLcenter_6", kCentreCross, {0, 12, 12, 1}, 1.0f),
    Row("Boss3ShotPatternKasaLcenter_7", kCentreRing, {0, 0, 0, 1}, 1.0f),
    Row("Boss3ShotPatternKasaLcenter_8", kCentreSpray, {0, 6, 60, 1}, 1.0f, 0.0f, 427037209),
};

// ---- the muzzles -----------------------------------------------------------------------

const char* const kKasaNodes[2][12] = {
    {"Null_JYUUKOU_kasaR1", "Null_JYUUKOU_kasaR2", "Null_JYUUKOU_kasaR3", "Null_JYUUKOU_kasaR4",
     "Null_JYUUKOU_kasaR5", "Null_JYUUKOU_kasaR6", "Null_JYUUKOU_kasaR7", "Null_JYUUKOU_kasaR8",
     "Null_JYUUKOU_kasaR9", "Null_JYUUKOU_kasaR10", "Null_JYUUKOU_kasaR11", "Null_JYUUKOU_kasaR12"},
    {"Null_JYUUKOU_kasaL1", "Null_JYUUKOU_kasaL2", "Null_JYUUKOU_kasaL3", "Null_JYUUKOU_kasaL4",
     "Null_JYUUKOU_kasaL5", "Null_JYUUKOU_kasaL6", "Null_JYUUKOU_kasaL7", "Null_JYUUKOU_kasaL8",
     "Null_JYUUKOU_kasaL9", "Null_JYUUKOU_kasaL10", "Null_JYUUKOU_kasaL11", "Null_JYUUKOU_kasaL12"},
};

// Centre muzzles sit two levels below the body and own all nine rows, in order.
Boss3MuzzleRow CentreRow(const char* node, const BossPatternRow (&rows)[9]) {
    Boss3MuzzleRow row{node, 2, 9, {}};
    for (int32_t i = 0; i < 9; ++i)
        row.patterns[i] = &rows[i];
    return row;
}

// Each side's 12 kasa muzzles take consecutive slots from first, four levels below the body with
// three patterns each. Those are the shared aimed row, their own sweep at side*12 + n and the
// side's slowing row. For example, kasaL3 gets kKasaSweep[14].
std::vector<Boss3MuzzleRow> MakeMuzzleTable() {
    std::vector<Boss3MuzzleRow> table(kBoss3MuzzleCount);
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t first = side == 0 ? kBoss3KasaR1 : kBoss3KasaL1;
        for (int32_t n = 0; n < 12; ++n)
            table[size_t(first + n)] = Boss3MuzzleRow{
                kKasaNodes[side][n], 4, 3, {&kKasaAimed, &kKasaSweep[side * 12 + n], &kKasaSlowing[side]}};
    }
    table[kBoss3KasaRcenter] = CentreRow("Null_JYUUKOU_kasaRcenter", kCentreR);
    table[kBoss3KasaLcenter] = CentreRow("Null_JYUUKOU_kasaLcenter", kCentreL);
    table[kBoss3MeC] = Boss3MuzzleRow{"Null_JYUUKOU_meC", 4, 1, {&kMeC}};
    table[kBoss3MeR] = Boss3MuzzleRow{"Null_JYUUKOU_meR", 4, 1, {&kMeR}};
    table[kBoss3MeL] = Boss3MuzzleRow{"Null_JYUUKOU_meL", 4, 1, {&kMeL}};
    table[kBoss3SideUnitR] = Boss3MuzzleRow{"Null_JYUUKOU_side_unitR", 3, 2, {&kSideR[0], &kSideR[1]}};
    table[kBoss3SideUnitL] = Boss3MuzzleRow{"Null_JYUUKOU_side_unitL", 3, 2, {&kSideL[0], &kSideL[1]}};
    return table;
}

const std::vector<Boss3MuzzleRow>& MuzzleTable() {
    // Built once, on first use; its rows point into the static pattern tables above.
    static const std::vector<Boss3MuzzleRow> table = MakeMuzzleTable();
    return table;
}

// "kasaR3.1": the muzzle's name without the prefix, then the pattern; made once.
const char* PatternLabel(int32_t slot, int32_t k) {
    // Nine labels per slot whatever its pattern count, so slot s, pattern k sits at s*9 + k.
    // substr(13) drops the 13-character node prefix, so "Null_JYUUKOU_kasaR3" gives "kasaR3.1".
    static const std::vector<std::string> labels = [] {
        std::vector<std::string> out;
        for (int32_t s = 0; s < kBoss3MuzzleCount; ++s) {
            const std::string node = MuzzleTable()[size_t(s)].node;
            for (int32_t i = 0; i < 9; ++i)
                out.push_back(node.substr(13) + "." + std::to_string(i));
        }
        return out;
    }();
    // The returned pointer stays valid because the static vector is never changed once built.
    return labels[size_t(slot * 9 + k)].c_str();
}

}  // namespace

const Boss3MuzzleRow& Boss3MuzzleTable(int32_t slot) {
    // Out-of-range slots fall back to slot 0 instead of indexing past the table.
    return MuzzleTable()[size_t(slot >= 0 && slot < kBoss3MuzzleCount ? slot : 0)];
}

// ---- muzzles ---------------------------------------------------------------------------

Boss3Muzzle::Boss3Muzzle(TaskObject* parentTask, NodeSpawnInfo& info, Boss3MuzzleSlot muzzleSlot)
    : NullNodeObject(parentTask, info), slot(muzzleSlot) {
    const Boss3MuzzleRow& table = Boss3MuzzleTable(slot);
    // Found by walking table.depth levels up; without an owner the muzzle still builds its
    // patterns but is not registered with any body.
    owner = FindAncestor<Boss3Body>(this, table.depth, info.name);
    if (owner != nullptr)
        owner->RegisterMuzzle(slot, this);
    // One BossPattern per row, labelled through PatternLabel; patternCount is bumped for each
    // pattern built.
    for (int32_t k = 0; k < table.patternCount; ++k)
        patterns[patternCount++] = new BossPattern(this, world, *table.patterns[k], PatternLabel(slot, k));
}

namespace {

// One builder per slot, so the registry can hold a plain function for each node name.
template <Boss3MuzzleSlot Slot>
Object3D* BuildMuzzle(Object3D* parent, NodeSpawnInfo& info) {
    return new Boss3MuzzleOf<Slot>(parent, info);
}

// Fold expression: one Replace per slot, keyed by that slot's node name, installing the kFrame
// builder for that slot's muzzle type.
template <int32_t... Slots>
void RegisterAll(StageNodeRegistry& registry, std::integer_sequence<int32_t, Slots...>) {
    (registry.Replace(StageNodeRegistry::Kind::kFrame, Boss3MuzzleTable(Slots).node,
                      BuildMuzzle<Boss3MuzzleSlot(Slots)>),
     ...);
}

}  // namespace

void RegisterBoss3Muzzles(StageNodeRegistry& registry) {
    // Covers slots 0 to kBoss3MuzzleCount - 1, so every table entry gets a builder.
    RegisterAll(registry, std::make_integer_sequence<int32_t, kBoss3MuzzleCount>());
}

}  // namespace mareldon
