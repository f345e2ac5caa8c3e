/*
 * Defines the enemies that carry their own guns. Each GunshipEnemy subclass constructor picks one
 * or more GunRow classes and adds them as BuiltInGun children through AddGun, sometimes adjusting
 * delay, shots, speed, angle or spin per gun. GunshipEnemy keeps its own hit rule apart from the
 * base's and registers its hit spheres in OnUpdatePre according to that rule; the large wing also
 * uses this to switch its gun on and off. The anonymous namespace holds the hooks, shot patterns
 * and rows these guns use, and gunship holds the difficulty tables and the lens turret's row
 * lookup. Each BuiltInGun copies its enemy's name when built, so the name is set before AddGun
 * runs.
 */
#include "game/objects/GunshipEnemies.h"

#include <cmath>

#include "engine/core/Random.h"
#include "game/objects/DeathReactions.h"
#include "game/objects/StageGuns.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldStage.h"

namespace mareldon {

namespace {

using Row = GunRow;
constexpr uint8_t kL = GunRow::kLow;
// Suppression masks: kL silences volleys that start low on the screen, and kLN also silences those
// that start with a ship near.
constexpr uint8_t kLN = GunRow::kLow | GunRow::kNear;

// Without a world both helpers report 0, and level 0 picks the first entry of the shot tables.
int32_t StageOf(const WorldServices* world) {
    return world != nullptr ? world->Stage().GetPlayingStage() : 0;
}

int32_t LevelOf(const WorldServices* world) {
    return world != nullptr ? world->Stage().GetDifficultyLevel() : 0;
}

Vec3 Moved(const Vec3& p, float dx, float dy, float dz) {
    return {p.x + dx, p.y + dy, p.z + dz};
}

// Volley starts, steps and after-shot hooks of these guns.

void AddSpeed001(TableGun& g) {
    // Used as a volley-start or after-shot hook, so the speed keeps growing. kItemC1 starts at
    // 0.05 from AddGun and fires its first volley at 0.06.
    g.storedSpeed += 0.01f;
}
void AddSpeed0012(TableGun& g) {
    g.storedSpeed += 0.012f;
}
void AddSpeed0005(TableGun& g) {
    g.storedSpeed += 0.005f;
}
void AddSpeed00008(TableGun& g) {
    // As kLargeWing's per-step hook, this adds 0.0008 each active step on top of the 0.064 that
    // its volley start sets.
    g.storedSpeed += 0.0008f;
}
void AddSpeed00001(TableGun& g) {
    // kLensStream's per-step hook; BossStart resets the speed to 0.08 at every volley.
    g.storedSpeed += 0.0001f;
}
void SpeedAndTurn(TableGun& g) {
    // After each shot the gun gets a little faster and turns by row.turn radians, so the two
    // Kuzira fans sweep in opposite senses.
    g.storedSpeed += 0.002f;
    g.storedAngle += g.row.turn;
}
void TurnAfterShot(TableGun& g) {
    g.storedAngle += g.row.turn;
}
void CountShot(TableGun& g) {
    // Drives StageTenWave's phase. The volley start of kStageTen17 does not reset it, so the wave
    // carries on across volleys.
    g.counter += 1;
}

// The bosses' shared volley start; stands in until their code brings its own.
void BossStart(TableGun& g) {
    g.storedSpeed = 0.08f;
    g.AimFromParentToPlayer();
}

void HikouteiSetup(TableGun& g) {
    // index keeps the stage for HikouteiStep and the Hikoutei pattern, and shots follows stage and
    // difficulty level. This runs after the constructor's copies, so the value stays.
    g.index = StageOf(g.world);
    g.shots = gunship::HikouteiShots(g.index, LevelOf(g.world));
}
void HikouteiStep(TableGun& g) {
    // Only on stage 3. AimSpeed resets the speed to 0.03 at each volley start, and this raises it
    // by 0.002 a step, reaching 0.08 after 25 steps.
    if (g.index == 3 && g.storedSpeed < 0.08f)
        g.storedSpeed += 0.002f;
}
void TankIsekiESetup(TableGun& g) {
    // The number of shots per volley grows with the difficulty level through TankIsekiEShots.
    g.shots = gunship::TankIsekiEShots(LevelOf(g.world));
}
// The first ten active steps turn the ring a whole radian each.
void LensRingStep(TableGun& g) {
    // counter limits the turning to the first ten steps; SpeedOnly, the ring's volley start, does
    // not reset it.
    if (g.counter < 10) {
        g.storedAngle += 1.0f;
        g.counter += 1;
    }
}
void PorvikRate(TableGun& g) {
    // Climbs by 0.003 per shot up to 0.1.
    g.second = std::fmin(g.second + 0.003f, 0.1f);
}

// Shot patterns.

void RandomKinds(TableGun& g, const Vec3& p, float a, float s) {
    // Fires three bullets, the outer two turned by a fixed offset to either side, each of a kind
    // from 0 to 9 drawn from the gun's own generator.
    for (float offset : {-0.08726647f, 0.0f, 0.08726647f}) {
        const int32_t kind = int32_t(g.random.Next() % 10u);
        g.Shoot(p, AngleVelocity(a + offset, s), kind, 1.0f);
    }
}

void Hikoutei(TableGun& g, const Vec3& p, float a, float s) {
    // One bullet leaves from 0.5 back on z. On stage 3 (index 3), two more leave from 0.5 ahead at
    // double and triple speed.
    g.Shoot(Moved(p, 0.0f, 0.0f, -0.5f), AngleVelocity(a, s), 10, 1.0f);
    if (g.index != 3)
        return;
    g.Shoot(Moved(p, 0.0f, 0.0f, 0.5f), AngleVelocity(a, s * 2.0f), 11, 1.0f);
    g.Shoot(Moved(p, 0.0f, 0.0f, 0.5f), AngleVelocity(a, s * 3.0f), 11, 1.0f);
}

void KuziraFive(TableGun& g, const Vec3& p, float a, float s) {
    // Five bullets leave from 0.8 back on z: three of kind 11 across the wider offsets and two of
    // kind 10 between them.
    const Vec3 at = Moved(p, 0.0f, 0.0f, -0.8f);
    g.Shoot(at, AngleVelocity(a - 0.5235988f, s), 11, 1.0f);
    g.Shoot(at, AngleVelocity(a, s), 11, 1.0f);
    g.Shoot(at, AngleVelocity(a + 0.5235988f, s), 11, 1.0f);
    g.Shoot(at, AngleVelocity(a - 0.2617994f, s), 10, 1.0f);
    g.Shoot(at, AngleVelocity(a + 0.2617994f, s), 10, 1.0f);
}

void LargeWingThree(TableGun& g, const Vec3& p, float a, float s) {
    const Vec3 at = Moved(p, 0.0f, 0.0f, -0.8f);
    g.Shoot(at, AngleVelocity(a, s), 10, 1.0f);
    g.Shoot(at, AngleVelocity(a - 0.04f, s), 11, 1.0f);
    g.Shoot(at, AngleVelocity(a + 0.04f, s), 11, 1.0f);
}

void Bs4tSix(TableGun& g, const Vec3& p, float a, float s) {
    g.Shoot(p, AngleVelocity(a - 0.03f, s), 10, 1.0f);
    g.Shoot(p, AngleVelocity(a + 0.03f, s), 10, 1.0f);
    // The third bullet always flies at 0.15 along the aim, whatever speed the gun holds.
    g.Shoot(p, AngleVelocity(a, 0.15f), 10, 1.0f);
}

// The spread offset the volley start drew turns the aim after every shot.
void StepSingle(TableGun& g, const Vec3& p, float a, float s) {
    g.Shoot(p, AngleVelocity(a, s), 11, 1.1f);
    g.storedAngle += g.second;
}

void StepTriple(TableGun& g, const Vec3& p, float a, float s) {
    // The same heading at falling speeds, all at size 1.1.
    g.Shoot(p, AngleVelocity(a, s * 1.0f), 10, 1.1f);
    g.Shoot(p, AngleVelocity(a, s * 0.9f), 10, 1.1f);
    g.Shoot(p, AngleVelocity(a, s * 0.8f), 10, 1.1f);
    g.storedAngle += g.second;
}

void NirenFan(TableGun& g, const Vec3& p, float a, float s) {
    // Both Niren patterns fire from 1.6 back on z.
    const Vec3 at = Moved(p, 0.0f, 0.0f, -1.6f);
    g.Shoot(at, AngleVelocity(a - 0.34906587f, s), 11, 1.0f);
    g.Shoot(at, AngleVelocity(a, s), 11, 1.0f);
    g.Shoot(at, AngleVelocity(a + 0.34906587f, s), 11, 1.0f);
}

void NirenLoose(TableGun& g, const Vec3& p, float a, float s) {
    const Vec3 at = Moved(p, 0.0f, 0.0f, -1.6f);
    for (int i = 0; i < 3; ++i) {
        // Each of the three bullets gets its own offset of up to 7.5 degrees either way.
        const float offset = g.random.Range(-7.5f * kDegree, 7.5f * kDegree);
        g.Shoot(at, AngleVelocity(a + offset, s), 10, 1.0f);
    }
}

void TripleAt005(TableGun& g, const Vec3& p, float a, float s) {
    g.Shoot(p, AngleVelocity(a, s), 10, 1.0f);
    g.Shoot(p, AngleVelocity(a - 0.05f, s), 10, 1.0f);
    g.Shoot(p, AngleVelocity(a + 0.05f, s), 10, 1.0f);
}

// spin: the spread, from 1 down to 0 by 0.01 a shot; second: the rate field.
void PorvikSpray(TableGun& g, const Vec3& p, float a, float s) {
    // Half the bullets are kind 11 and half kind 0, with sizes from 0.8 to 1.2.
    const int32_t kind = (g.random.Next() & 1u) != 0 ? 11 : 0;
    const float size = g.random.Range(0.8f, 1.2f);
    // Worked: spin 1 gives a spread of up to 0.0698 radians either way at half the speed, while
    // spin 0 fires straight along the aim at full speed. Spin drops by 0.01 per shot, so the
    // narrowing takes about 100 shots; the volley start does not reset it.
    const float reach = g.spin * 0.06981318f;
    const float offset = g.random.Range(-reach, reach);
    g.Shoot(p, AngleVelocity(a + offset, s * (1.0f - g.spin / 2.0f)), kind, size);
    if (g.spin > 0.0f)
        g.spin -= 0.01f;
}

// row.turn: the turn per half shot.
void OugonSpray(TableGun& g, const Vec3& p, float, float s) {
    // Makes two half steps per call. The passed angle is ignored, and storedAngle turns by
    // row.turn before each half step.
    for (int i = 0; i < 2; ++i) {
        g.counter += 1;
        g.storedAngle += g.row.turn;
        // Worked: counter values 1 to 4 and 10 fire while 5 to 9 do not, so half of every ten half
        // steps shoot.
        if (g.counter % 10 < 5)
            g.Shoot(p, AngleVelocity(g.storedAngle, s), 10, 1.0f);
    }
}

void StageTenWave(TableGun& g, const Vec3& p, float a, float s) {
    // counter, advanced by CountShot after each shot, swings the aim up to 0.5 radians to either
    // side; one full swing takes about 63 shots.
    const float angle = a + std::sin(float(g.counter) * 0.1f) * 0.5f;
    g.Shoot(p, AngleVelocity(angle, s + g.random.Range(0.0f, 0.015f)), 10, 1.0f);
}

// second: the shot count of the volley; spin: the turn of the two triads.
void StageTenTriads(TableGun& g, const Vec3& p, float a, float s) {
    g.second += 1.0f;
    // ProjectedAimFromAbove resets second to 0 at each volley start, so count is the shot number
    // from 1. Shots 9, 10, 15 and 16 are skipped.
    const int32_t count = int32_t(g.second);
    if (count == 9 || count == 10 || count == 15 || count == 16)
        return;
    const Vec3 at = Moved(p, 0.0f, 8.0f, 0.0f);
    for (float sense : {1.0f, -1.0f}) {
        // Fires two mirrored triads from 8 units up, turned by plus and minus sin(spin) from the
        // aim.
        const float b = a + sense * std::sin(g.spin);
        for (float offset : {-2.0943952f, 0.0f, 2.0943952f})
            g.Shoot(at, AngleVelocity(b + offset, s), 0, g.random.Range(0.8f, 1.2f));
    }
}

void StageTenSpin(TableGun& g) {
    // Grows with each shot and is reset at each volley by ProjectedAimFromAbove.
    g.spin += 0.03490659f;
}

void BackwardSprite1(TableGun& g, const Vec3& p, float a, float s) {
    g.FireBackward(p, a, s);
}

void BackwardSprite0(TableGun& g, const Vec3& p, float a, float s) {
    g.FireBackwardKind0(p, a, s);
}

void LensRing(TableGun& g, const Vec3& p, float a, float s) {
    // Twenty bullets 18 degrees apart make a full ring.
    for (int k = 0; k < 20; ++k)
        g.Shoot(p, AngleVelocity(a + float(k) * 18.0f * kDegree, s), 5, 1.0f);
}

// The classes.

constexpr Row kSmallCraft1First{
    .shots = 1, .gap = 6, .pause = 20, .suppress = kLN, .start = gun::AimSpeed, .kind = 10, .speed = 0.08f};
constexpr Row kSmallCraft1{.shots = 2,
                           .gap = 3,
                           .pause = 10,
                           .suppress = kLN,
                           .start = gun::ProjectedAimSpeed,
                           .kind = 10,
                           .speed = 0.08f};
constexpr Row kSmallCraft2First{.shots = 10,
                                .gap = 8,
                                .pause = 40,
                                .fire = RandomKinds,
                                .start = gun::AimRandomSpeed,
                                .a = 0.04f,
                                .b = 0.12f};
// Same numbers as kSmallCraft2First; both draw a speed uniformly between row.a and row.b each
// volley.
constexpr Row kSmallCraft2{.shots = 10,
                           .gap = 8,
                           .pause = 40,
                           .fire = RandomKinds,
                           .start = gun::AimRandomSpeed,
                           .a = 0.04f,
                           .b = 0.12f};
constexpr Row kHoudaiKari{
    .shots = 2, .gap = 5, .pause = 30, .suppress = kLN, .start = gun::AimSpeed, .kind = 11, .speed = 0.05f};
constexpr Row kHikoutei{.shots = 1,
                        .gap = 3,
                        .pause = 50,
                        .suppress = kL,
                        .fire = Hikoutei,
                        .start = gun::AimSpeed,
                        .step = HikouteiStep,
                        .setup = HikouteiSetup,
                        .speed = 0.03f};
constexpr Row kItemC1{
    .shots = 10, .gap = 2, .pause = 40, .delay = 10, .start = AddSpeed001, .step = gun::Aim, .kind = 10};
constexpr Row kItemC2{.shots = 20,
                      .gap = 2,
                      .pause = 20,
                      .start = gun::SpeedOnly,
                      .step = gun::Aim,
                      .kind = 11,
                      .speed = 0.04f};
// The three small craft with two aimed shots a volley; the delay is set per gun.
constexpr Row kFukuyou{.shots = 2,
                       .gap = 1,
                       .pause = 60,
                       .volleys = 2,
                       .suppress = kLN,
                       .start = gun::AimDifficultySpeed,
                       .afterShot = AddSpeed0012,
                       .a = 0.08f,
                       .b = 0.1f};
constexpr Row kPairedShots{.shots = 2,
                           .gap = 1,
                           .pause = 60,
                           .volleys = 2,
                           .start = gun::AimSpeed,
                           .afterShot = AddSpeed0012,
                           .speed = 0.05f};
// kKuzira1 and kKuzira2 differ only in the sign of turn, so their fans sweep in opposite
// directions.
constexpr Row kKuzira1{.shots = 10,
                       .gap = 20,
                       .pause = 10,
                       .volleys = 20,
                       .delay = 40,
                       .fire = KuziraFive,
                       .start = gun::DifficultySpeed,
                       .afterShot = SpeedAndTurn,
                       .a = 0.01f,
                       .b = 0.06f,
                       .turn = 1.308997f};
constexpr Row kKuzira2{.shots = 10,
                       .gap = 20,
                       .pause = 10,
                       .volleys = 20,
                       .delay = 40,
                       .fire = KuziraFive,
                       .start = gun::DifficultySpeed,
                       .afterShot = SpeedAndTurn,
                       .a = 0.01f,
                       .b = 0.06f,
                       .turn = -1.308997f};
// gun::Stream fires only on playing stage 2, so elsewhere this gun runs its volleys without
// bullets.
constexpr Row kKuziraStream{.shots = 16,
                            .gap = 20,
                            .pause = 40,
                            .volleys = 10,
                            .delay = 80,
                            .fire = gun::Stream,
                            .start = gun::DifficultySpeed,
                            .afterShot = AddSpeed001,
                            .a = 0.01f,
                            .b = 0.16f};
// The speed is set to 0.064 at each volley start and raised on every active step by AddSpeed00008.
constexpr Row kLargeWing{.shots = 20,
                         .gap = 4,
                         .pause = 60,
                         .fire = LargeWingThree,
                         .start = gun::AimSpeed,
                         .step = AddSpeed00008,
                         .speed = 0.064f};
constexpr Row kEnbanFirst{.shots = 1,
                          .gap = 3,
                          .pause = 10,
                          .suppress = kL,
                          .start = gun::AimDifficultySpeed,
                          .kind = 26,
                          .a = 0.25f,
                          .b = 0.09f};
// On stage 1, kEnbanFirst fires one shot a volley; this row fires three.
constexpr Row kEnban{.shots = 3,
                     .gap = 3,
                     .pause = 10,
                     .suppress = kL,
                     .start = gun::AimDifficultySpeed,
                     .kind = 26,
                     .a = 0.25f,
                     .b = 0.09f};
constexpr Row kBs4t6{.shots = 5,
                     .gap = 1,
                     .pause = 10,
                     .volleys = 10,
                     .delay = 10,
                     .fire = Bs4tSix,
                     .start = gun::AimSpeed,
                     .afterShot = AddSpeed0012,
                     .speed = 0.15f};
// kBs4t14 and kBs4t5 share their volley timing; kBs4t14 fires bigger, faster bullets of kind 11.
constexpr Row kBs4t14{.shots = 20,
                      .gap = 1,
                      .pause = 20,
                      .volleys = 5,
                      .delay = 20,
                      .start = gun::AimSpeed,
                      .afterShot = TurnAfterShot,
                      .kind = 11,
                      .size = 1.5f,
                      .speed = 0.2f,
                      .turn = 1.3962635f};
constexpr Row kBs4t5{.shots = 20,
                     .gap = 1,
                     .pause = 20,
                     .volleys = 5,
                     .delay = 20,
                     .start = gun::AimSpeed,
                     .afterShot = TurnAfterShot,
                     .kind = 10,
                     .speed = 0.05f,
                     .turn = 1.3962635f};
// TankIsekiESetup replaces shots according to the difficulty level.
constexpr Row kTankIsekiE{.shots = 1,
                          .gap = 3,
                          .pause = 10,
                          .delay = 20,
                          .suppress = kLN,
                          .fire = StepSingle,
                          .start = gun::AimSpreadSpeed,
                          .setup = TankIsekiESetup,
                          .speed = 0.1f};
constexpr Row kTankIsekiC{.shots = 4,
                          .gap = 3,
                          .pause = 50,
                          .delay = 20,
                          .suppress = kL,
                          .fire = StepTriple,
                          .start = gun::AimSpreadSpeed,
                          .speed = 0.15f};
constexpr Row kNiren1{.shots = 16,
                      .gap = 8,
                      .pause = 20,
                      .volleys = 10,
                      .delay = 160,
                      .fire = NirenFan,
                      .start = gun::AimDifficultySpeed,
                      .afterShot = AddSpeed0005,
                      .a = 0.01f,
                      .b = 0.08f};
// NirenEnemy overwrites the shots of both Niren rows.
constexpr Row kNiren2{.shots = 16,
                      .gap = 2,
                      .pause = 20,
                      .delay = 160,
                      .fire = NirenLoose,
                      .start = gun::AimNearestSpeed,
                      .afterShot = AddSpeed0005,
                      .speed = 0.08f};
// Used on stage 1 only: two backward bullets per volley at 0.08.
constexpr Row kTankABFirst{.shots = 2,
                           .gap = 5,
                           .pause = 100,
                           .suppress = kLN,
                           .fire = gun::Backward,
                           .start = gun::SpeedThenAimFromParent};
constexpr Row kTankAB{.shots = 1,
                      .gap = 2,
                      .pause = 80,
                      .suppress = kLN,
                      .fire = TripleAt005,
                      .start = gun::AimDifficultySpeed,
                      .a = 0.01f,
                      .b = 0.15f};
// With no start hook, the angle set by AddGun keeps turning shot after shot across volleys;
// kPorvik2 turns the other way.
constexpr Row kPorvik1{.shots = 10,
                       .gap = 3,
                       .pause = 60,
                       .delay = 100,
                       .suppress = kLN,
                       .afterShot = TurnAfterShot,
                       .kind = 10,
                       .turn = -0.64577186f};
constexpr Row kPorvik2{.shots = 10,
                       .gap = 3,
                       .pause = 60,
                       .delay = 100,
                       .suppress = kLN,
                       .afterShot = TurnAfterShot,
                       .kind = 10,
                       .turn = 0.64577186f};
// 2000 shots in one volley with gaps of one step make a near-continuous spray.
constexpr Row kPorvik3{.shots = 2000,
                       .gap = 1,
                       .pause = 30,
                       .delay = 30,
                       .suppress = kLN,
                       .fire = PorvikSpray,
                       .start = gun::ProjectedAimSpeed,
                       .afterShot = PorvikRate,
                       .speed = 0.22f};
// gap 0 fires on every step, and with no start hook the angle given to AddGun keeps turning.
constexpr Row kOugon1{.shots = 1000, .gap = 0, .pause = 20, .fire = OugonSpray, .turn = 0.03490659f};
constexpr Row kOugon2{.shots = 1000, .gap = 0, .pause = 20, .fire = OugonSpray, .turn = -0.03490659f};
// Three quick shots with a 2-step pause, aimed at each volley start.
constexpr Row kOugon3{.shots = 3, .gap = 2, .pause = 2, .delay = 20, .start = gun::AimSpeed, .kind = 20};
constexpr Row kStageTen17{.shots = 100,
                          .gap = 1,
                          .pause = 100,
                          .delay = 50,
                          .suppress = kL,
                          .fire = StageTenWave,
                          .start = gun::AimNearestSpeed,
                          .afterShot = CountShot};
// The start hook zeroes second and spin, which StageTenTriads counts and turns with.
constexpr Row kStageTen4{.shots = 30,
                         .gap = 3,
                         .pause = 20,
                         .delay = 120,
                         .suppress = kL,
                         .fire = StageTenTriads,
                         .start = gun::ProjectedAimFromAbove,
                         .afterShot = StageTenSpin};

}  // namespace

namespace gunship {

int32_t HikouteiShots(int32_t stage, int32_t level) {
    if (stage == 1)
        return 1;
    // Stage 1 always gets one shot. Elsewhere the difficulty level picks from the table, and a
    // level outside 0 to 7 gets 8; for example, level 5 gives 10.
    static constexpr int32_t kShots[8] = {4, 4, 6, 6, 8, 10, 10, 12};
    return level >= 0 && level < 8 ? kShots[level] : 8;
}

int32_t TankIsekiEShots(int32_t level) {
    static constexpr int32_t kShots[8] = {1, 1, 2, 2, 3, 3, 4, 5};
    // A level outside 0 to 7 gets 3; for example, level 6 gives 4.
    return level >= 0 && level < 8 ? kShots[level] : 3;
}

// The lens turret's guns by kind; kind 2 is the floating island's gun.
const GunRow kLensRing{.shots = 3,
                       .gap = 10,
                       .pause = 100,
                       .suppress = kL,
                       .fire = LensRing,
                       .start = gun::SpeedOnly,
                       .step = LensRingStep,
                       .speed = 0.04f};
const GunRow kLensBack{
    .shots = 2, .gap = 5, .pause = 100, .suppress = kL, .fire = BackwardSprite1, .start = BossStart};
const GunRow kLensStream{.shots = 10,
                         .gap = 2,
                         .pause = 5,
                         .suppress = kL,
                         .fire = BackwardSprite0,
                         .start = BossStart,
                         .step = AddSpeed00001};

// Only kinds 0 to 3 are known; any other kind returns null, which callers must test before use.
const GunRow* LensGun(int32_t kind) {
    switch (kind) {
        case 0:
            return &kLensBack;
        case 1:
            return &kLensRing;
        case 2:
            return &UkishimaGunRow();
        case 3:
            return &kLensStream;
        default:
            return nullptr;
    }
}

}  // namespace gunship

// ---------------------------------------------------------------------------------------

BuiltInGun::BuiltInGun(Enemy* owner, WorldServices* screen, const GunRow& gunRow)
    : TableGun(owner, screen, gunRow) {
    // Its shots are noted under the enemy's layer name and its place among the enemy's guns.
    if (owner == nullptr)
        return;
    // The name comes from the owner, which GunshipEnemy names before any subclass adds guns.
    name = owner->name;
    builtInSlot = 1;
    TreeNode* sibling = owner->firstChild;
    // Counts the other BuiltInGun children among at most childCount siblings, skipping this gun if
    // it is already linked. For example, two guns already present make this one slot 3.
    for (int32_t i = 0; i < owner->childCount && sibling != nullptr; ++i, sibling = sibling->next) {
        TaskObject* task = static_cast<TaskObject*>(sibling);
        if (task != this && dynamic_cast<BuiltInGun*>(task) != nullptr)
            ++builtInSlot;
    }
}

// The base is always given HitRule::kAlways; the stored GunshipHit rule decides in OnUpdatePre
// which spheres register.
GunshipEnemy::GunshipEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args,
                           GunshipHit hitRule, DeathReaction deathReaction)
    : LayerFormEnemy(parentTask, info, args.durability, args.radius, args.linger, args.bonus, args.explosion,
                     HitRule::kAlways, deathReaction),
      hit(hitRule),
      stage(StageOf(info.owner)),
      scorchFlag(args.flag) {
    // Named now (the binding names it again later): the guns take the name.
    name = info.name;
}

int32_t GunshipEnemy::GunCount() const {
    int32_t count = 0;
    for (const BuiltInGun* gun : guns)
        count += gun != nullptr ? 1 : 0;
    return count;
}

BuiltInGun* GunshipEnemy::AddGun(const GunRow& gunRow) {
    // Fills the first empty slot. When every slot is taken, no gun is made and null is returned,
    // so callers check the result.
    for (Link<BuiltInGun>& slot : guns) {
        if (slot == nullptr) {
            slot = new BuiltInGun(this, world, gunRow);
            return slot;
        }
    }
    return nullptr;
}

BuiltInGun* GunshipEnemy::AddGun(const GunRow& gunRow, float speed, float angle) {
    BuiltInGun* gun = AddGun(gunRow);
    if (gun != nullptr) {
        // Set after construction and after the row's setup hook, so these values override setup,
        // though a volley-start hook may still change them.
        gun->storedSpeed = speed;
        gun->storedAngle = angle;
    }
    return gun;
}

void GunshipEnemy::MoveToPivot(BuiltInGun* gun) {
    // Accepts null so it can wrap AddGun directly.
    if (gun != nullptr)
        gun->SetPosition(GetPivot());
}

int32_t GunshipEnemy::RandomDelay() {
    // Uses the low 8 bits of the world's generator, giving a start delay of 0 to 255 steps.
    return world != nullptr ? int32_t(world->GetRandom().Next() & 0xFFu) : 0;
}

void GunshipEnemy::OnUpdatePre() {
    switch (hit) {
        case GunshipHit::kAlways:
            RegisterHitSphere(GetWorldPosition(), radius);
            break;
        case GunshipHit::kWhenActive:
            if (IsInActiveWindow())
                RegisterHitSphere(GetWorldPosition(), radius);
            break;
        case GunshipHit::kSurfaced: {
            Vec3 up;
            // This is the point one unit up the local y axis. The sphere counts only while that
            // point is above world height 0, and its radius is fixed at 1.
            LocalToWorld(up, Vec3{0.0f, 1.0f, 0.0f});
            if (up.y > 0.0f)
                RegisterHitSphere(GetWorldPosition(), 1.0f);
            break;
        }
        case GunshipHit::kDrawnOrigin:
            // Registers only while the node draws itself, at its local origin with radius 1.
            if (nodeDrawSelf != 0) {
                Vec3 origin;
                LocalToWorld(origin, Vec3{0.0f, 0.0f, 0.0f});
                RegisterHitSphere(origin, 1.0f);
            }
            break;
        case GunshipHit::kLargeWing: {
            // Without its gun it still offers itself; it just never fires.
            BuiltInGun* gun = guns[0];
            // The gun is switched off every step and switched back on only when at least one of
            // the three spheres is taken.
            if (gun != nullptr)
                gun->enabled = 0;
            if (nodeDrawSelf == 0)
                break;
            bool taken = false;
            for (float x : {-1.5f, 0.0f, 1.5f}) {
                Vec3 centre;
                LocalToWorld(centre, Vec3{x, 0.0f, 0.0f});
                // The call comes before || so that all three spheres register even after one has
                // been taken.
                taken = RegisterHitSphere(centre, 1.0f) || taken;
            }
            if (taken && gun != nullptr)
                gun->enabled = 1;
            break;
        }
        case GunshipHit::kRaised:
            if (IsInActiveWindow())
                RegisterHitSphere(Moved(GetWorldPosition(), 0.0f, 7.0f, 0.0f), radius);
            break;
    }
}

// ---------------------------------------------------------------------------------------

SmallCraftEnemy::SmallCraftEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kWhenActive, reactions::SmallCraft) {
    const bool first = stage == 1;
    // Kinds other than 1 and 2 get no gun; stage 1 uses the first-stage rows.
    if (args.kind == 1)
        AddGun(first ? kSmallCraft1First : kSmallCraft1);
    else if (args.kind == 2)
        AddGun(first ? kSmallCraft2First : kSmallCraft2);
}

HoudaiKariEnemy::HoudaiKariEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kSurfaced, reactions::TurretDrop) {
    AddGun(kHoudaiKari);
}

HikouteiAoEnemy::HikouteiAoEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kAlways, reactions::DropStandard) {
    AddGun(kHikoutei);
}

ItemCEnemy::ItemCEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kWhenActive, reactions::DropStandard) {
    // Starts at 0.05, and AddSpeed001 raises it by 0.01 each volley; the second gun is added only
    // away from stage 1.
    AddGun(kItemC1, 0.05f, 0.0f);
    if (stage != 1)
        AddGun(kItemC2);
}

FukuyouEnemy::FukuyouEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kWhenActive, reactions::DropStandard) {
    // delay is read on the gun's first step, so setting it here after construction still takes
    // effect.
    if (BuiltInGun* gun = AddGun(kFukuyou))
        gun->delay = RandomDelay();
}

KuziraYusoukiEnemy::KuziraYusoukiEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kAlways, reactions::DropStandard) {
    // The two fans start at mirrored angles of -40 and +40 degrees.
    if (BuiltInGun* gun = AddGun(kKuzira1))
        gun->storedAngle = -40.0f * kDegree;
    if (BuiltInGun* gun = AddGun(kKuzira2))
        gun->storedAngle = 40.0f * kDegree;
    AddGun(kKuziraStream);
}

LargeWingEnemy::LargeWingEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kLargeWing, reactions::LargeWingDrop) {
    AddGun(kLargeWing);
}

EnbanEnemy::EnbanEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kWhenActive, reactions::DropStandard) {
    AddGun(stage == 1 ? kEnbanFirst : kEnban);
}

Bs4tLayer6Enemy::Bs4tLayer6Enemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kWhenActive, reactions::DropStandard) {
    AddGun(kBs4t6);
}

Bs4tLayer14Enemy::Bs4tLayer14Enemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kWhenActive, reactions::DropStandard) {
    MoveToPivot(AddGun(kBs4t14));
}

Bs4tLayer5Enemy::Bs4tLayer5Enemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kWhenActive, reactions::DropStandard) {
    MoveToPivot(AddGun(kBs4t5));
}

TankIsekiEEnemy::TankIsekiEEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kAlways, reactions::ScorchDrop) {
    AddGun(kTankIsekiE);
}

TankIsekiCEnemy::TankIsekiCEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kAlways, reactions::EmitterScorchDrop) {
    AddGun(kTankIsekiC);
}

NirenEnemy::NirenEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kAlways, reactions::ScatterDrop) {
    const int32_t shots = stage == 1 ? 8 : 16;
    for (const GunRow* gunRow : {&kNiren1, &kNiren2}) {
        // Overrides the row's 16 shots after setup: stage 1 gets 8.
        if (BuiltInGun* gun = AddGun(*gunRow))
            gun->shots = shots;
    }
}

TankABEnemy::TankABEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kAlways, reactions::TankDrop) {
    AddGun(stage == 1 ? kTankABFirst : kTankAB);
}

SinkuukanEnemy::SinkuukanEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kWhenActive, reactions::DropStandard) {
    if (BuiltInGun* gun = AddGun(kPairedShots))
        gun->delay = RandomDelay();
}

PorvikTankEnemy::PorvikTankEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kDrawnOrigin, reactions::FixedDrop) {
    AddGun(kPorvik1, 0.07f, 0.0f);
    AddGun(kPorvik2, 0.07f, 0.0f);
    // The spray starts at its widest and slowest and narrows shot by shot.
    if (BuiltInGun* gun = AddGun(kPorvik3))
        gun->spin = 1.0f;
}

OugonJetEnemy::OugonJetEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kWhenActive, reactions::NearestPlayerDrop) {
    // Two guns start at 90 degrees and turn opposite ways at different speeds; the third aims its
    // own short bursts.
    AddGun(kOugon1, 0.08f, 90.0f * kDegree);
    AddGun(kOugon2, 0.06f, 90.0f * kDegree);
    AddGun(kOugon3, 0.14f, 0.0f);
}

GomaEnemy::GomaEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kWhenActive, reactions::PartingShot) {
    if (BuiltInGun* gun = AddGun(kPairedShots))
        gun->delay = RandomDelay();
}

StageTenLayer17Enemy::StageTenLayer17Enemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kWhenActive, reactions::ShortEmitterDropEffect) {
    // The initial speed is 0.02, and AimNearestSpeed keeps it because the row's speed is 0.
    AddGun(kStageTen17, 0.02f, 0.0f);
}

StageTenLayer4Enemy::StageTenLayer4Enemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kRaised, reactions::DropThenEmitter) {
    AddGun(kStageTen4);
}

// No guns: only the base hit rule and death reaction apply.
BigFighterEnemy::BigFighterEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : GunshipEnemy(parentTask, info, args, GunshipHit::kWhenActive, reactions::DropStandard) {}

}  // namespace mareldon
