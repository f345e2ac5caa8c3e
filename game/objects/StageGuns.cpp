/*
 * Builds the stage's gun nodes and hands them to the node registry by name. Each gun is a TableGun
 * driven by a constant GunRow that pairs volley timing (shots, gap, pause, delay, volleys) with
 * hook functions which take the gun and keep their state in its own fields: counter, storedAngle,
 * storedSpeed, spin, second and vector. The builders either build every row of a list under one
 * parent, choose a row by playing stage, or build nothing on some stages. RegisterStageGuns adds
 * every table entry as a frame node, and UkishimaGunRow exposes one row on its own.
 */
#include "game/objects/StageGuns.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/objects/Enemy.h"
#include "game/objects/GunVariants.h"
#include "game/objects/MidBoss03Guns.h"
#include "game/stage/StageNodeRegistry.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldStage.h"

namespace mareldon {

namespace {

using Kind = StageNodeRegistry::Kind;
using Row = GunRow;
// Suppress masks for the rows: kL holds only the low flag, and kLN holds the low and near flags
// together.
constexpr uint8_t kL = GunRow::kLow;
constexpr uint8_t kLN = GunRow::kLow | GunRow::kNear;

// Shot patterns and hooks of single gun classes.

void OnionTriple(TableGun& g, const Vec3& p, float a, float s) {
    // Three shots of kind 15: one straight and one each at plus and minus 0.08726647 rad, which is
    // five degrees.
    g.Shoot(p, AngleVelocity(a, s), 15, 1.0f);
    g.Shoot(p, AngleVelocity(a + 0.08726647f, s), 15, 1.0f);
    g.Shoot(p, AngleVelocity(a - 0.08726647f, s), 15, 1.0f);
}

// Odd counters fire a kind 22 shot from the muzzle, and even counters fire a kind 16 shot moved
// 0.3 along x. The counter is only read here and is never advanced.
void OnionParity(TableGun& g, const Vec3& p, float a, float s) {
    if ((g.counter & 1) != 0)
        g.Shoot(p, AngleVelocity(a, s), 22, 1.0f);
    else
        g.Shoot({p.x + 0.3f, p.y, p.z}, AngleVelocity(a, s), 16, 1.0f);
}

// Each call fires one shot and, while bit 3 of the counter is clear, a second shot at twice the
// speed. The counter goes up once per call, so calls 0 to 7 fire pairs, 8 to 15 fire singles, and
// the cycle repeats every 16.
void EgSenyou(TableGun& g, const Vec3& p, float a, float s) {
    g.Shoot(p, AngleVelocity(a, s), 12, 1.0f);
    if ((g.counter & 8) == 0)
        g.Shoot(p, AngleVelocity(a, s * 2.0f), 12, 1.0f);
    g.counter += 1;
}

// A pair of kind 10 shots at minus and plus five degrees, with no centre shot.
void PairAtFiveDegrees(TableGun& g, const Vec3& p, float a, float s) {
    g.Shoot(p, AngleVelocity(a - 0.08726647f, s), 10, 1.0f);
    g.Shoot(p, AngleVelocity(a + 0.08726647f, s), 10, 1.0f);
}

// Three kind 10 shots spread by 0.05 rad, a narrower fan than the five-degree patterns.
void Mg05Triple(TableGun& g, const Vec3& p, float a, float s) {
    g.Shoot(p, AngleVelocity(a, s), 10, 1.0f);
    g.Shoot(p, AngleVelocity(a - 0.05f, s), 10, 1.0f);
    g.Shoot(p, AngleVelocity(a + 0.05f, s), 10, 1.0f);
}

// row.turn: the turn per half shot.
void RotatingSpray(TableGun& g, const Vec3& p, float, float s) {
    // The passed angle is ignored. The gun's own storedAngle turns by row.turn twice per call, and
    // each of those half steps may fire.
    for (int i = 0; i < 2; ++i) {
        g.counter += 1;
        g.storedAngle += g.row.turn;
        // Only counter values whose bits 2 and 3 read 10 fire, which are 8 to 11, then 24 to 27,
        // and so on. Starting from 0, the calls that reach 7 and 8, 9 and 10, and 11 and 12 fire
        // 1, 2 and 1 shots, so four shots fall in every 16 counts.
        if ((g.counter & 12) == 8)
            g.Shoot(p, AngleVelocity(g.storedAngle, s), 10, 1.0f);
    }
}

// Nine shots for k from -4 to 4. The x part turns by 0.03 rad per step and the z part by 0.04, so
// the fan is not quite circular. Even values of k + 4 give kind 1 and odd ones kind 0, for five
// kind 1 shots and four kind 0 shots.
void MidwingFan(TableGun& g, const Vec3& p, float a, float s) {
    for (int k = -4; k <= 4; ++k) {
        const Vec3 v = {std::cos(a + float(k) * 0.03f) * s, 0.0f, std::sin(a + float(k) * 0.04f) * s};
        g.Shoot(p, v, (k + 4) % 2 == 0 ? 1 : 0, 1.0f);
    }
}

void SpeedUp005(TableGun& g) {
    g.storedSpeed += 0.005f;
}

// The counter's parity picks between two shapes. The counter is not changed here.
void TorisanBeam(TableGun& g, const Vec3& p, float a, float s) {
    if ((g.counter & 1) != 0) {
        // The cosine and sine offsets differ: that is the pattern's shape.
        g.Shoot(p, {std::cos(a - 0.56f) * s, 0.0f, std::sin(a - 0.36f) * s}, 10, 1.0f);
        g.Shoot(p, {std::cos(a) * s, 0.0f, std::sin(a) * s}, 10, 1.0f);
        g.Shoot(p, {std::cos(a + 0.56f) * s, 0.0f, std::sin(a + 0.36f) * s}, 10, 1.0f);
        return;
    }
    // Even counters fire a pair at plus and minus 0.14 rad and 70% of the speed.
    g.Shoot(p, AngleVelocity(a - 0.14f, s * 0.7f), 10, 1.0f);
    g.Shoot(p, AngleVelocity(a + 0.14f, s * 0.7f), 10, 1.0f);
}

// Three shots 0.03490659 rad (two degrees) apart, using the row's own kind in place of a fixed
// one.
void TriplePair2Degrees(TableGun& g, const Vec3& p, float a, float s) {
    g.Shoot(p, AngleVelocity(a - 0.03490659f, s), g.row.kind, 1.0f);
    g.Shoot(p, AngleVelocity(a, s), g.row.kind, 1.0f);
    g.Shoot(p, AngleVelocity(a + 0.03490659f, s), g.row.kind, 1.0f);
}

// Used both as a step hook and as an after-shot hook. Either way the counter goes up once per
// call.
void CountStep(TableGun& g) {
    g.counter += 1;
}

// Bits 5 and 6 of the counter must both be clear: counters 0 to 31 fire, 32 to 127 are silent, and
// 128 to 159 fire again. The shot flies along the gun's stored vector as it stands, and the speed
// argument is not applied.
void KankyoVector(TableGun& g, const Vec3& p, float, float) {
    if ((g.counter & 96) == 0)
        g.Shoot(p, g.vector, 26, 1.0f);
}

// This is the exact opposite test to KankyoVector, so this gun fires only in the counter ranges
// where that one is silent. Each gun keeps and advances its own counter.
void KankyoFive(TableGun& g, const Vec3& p, float a, float) {
    if ((g.counter & 96) == 0)
        return;
    // The offsets in rad are 0, plus and minus 30 degrees, and plus and minus 60 degrees, making
    // five shots.
    static constexpr float kOffsets[5] = {-0.5235988f, 0.0f, 0.5235988f, -1.0471976f, 1.0471976f};
    for (float offset : kOffsets) {
        // Each shot draws its own speed from 0.02 to 0.08, and the passed speed is ignored.
        const float speed = 0.02f + g.random.Range(0.0f, 1.0f) * 0.06f;
        g.Shoot(p, AngleVelocity(a + offset, speed), 10, 1.0f);
    }
}

// The shot count for a shot depends on how many shots of the volley came before it (second). For
// example, second = 3 gives kCounts[3] = 10 bullets.
void HeavyCenter(TableGun& g, const Vec3& p, float a, float s) {
    static constexpr int32_t kCounts[10] = {6, 8, 10, 10, 8, 6, 4, 4, 4, 4};
    // The count is a float its volley start zeroes; read the table within bounds.
    const int32_t k = std::clamp(int32_t(std::clamp(g.second, 0.0f, 9.0f)), 0, 9);
    for (int32_t i = 0; i < kCounts[k]; ++i) {
        // The spread widens with i, from 4.5 degrees for the first bullet to 9 degrees for the
        // tenth. Each bullet draws its own angle within that spread, a speed from s to s + 0.05
        // and a size from 0.8 to 1.2.
        const float spread = (4.5f + 0.5f * float(i)) * kDegree;
        const float angle = a + g.random.Range(-spread, spread);
        const float speed = s + g.random.Range(0.0f, 0.05f);
        const float size = g.random.Range(0.8f, 1.2f);
        g.Shoot(p, AngleVelocity(angle, speed), 0, size);
    }
}

// Advances the per-volley count that HeavyCenter uses to index its table.
void HeavyCenterCount(TableGun& g) {
    g.second += 1.0f;
}

// Speeds up by 0.001 per step and stops at 0.16.
void HeavyCenterStep(TableGun& g) {
    g.storedSpeed = std::min(g.storedSpeed + 0.001f, 0.16f);
}

// Three kind 24 shots along the stored vector scaled by s: one from the muzzle and one 0.15 to
// either side in x, all parallel.
void HeavySide(TableGun& g, const Vec3& p, float, float s) {
    const Vec3 v = {g.vector.x * s, g.vector.y * s, g.vector.z * s};
    g.Shoot(p, v, 24, 1.0f);
    g.Shoot({p.x - 0.15f, p.y, p.z}, v, 24, 1.0f);
    g.Shoot({p.x + 0.15f, p.y, p.z}, v, 24, 1.0f);
}

// Speed is capped at 0.15. The stored angle also takes a random turn of up to 60 degrees either
// way on every step, so it wanders rather than settling.
void HeavySideStep(TableGun& g) {
    g.storedSpeed = std::min(g.storedSpeed + 0.001f, 0.15f);
    g.storedAngle += g.random.Range(-60.0f * kDegree, 60.0f * kDegree);
}

// The counter is reset to 0 by EyeStart and raised by CountStep after each shot. Over a six-shot
// volley, shots 0, 3 and 5 are kind 0 and shots 1, 2 and 4 are kind 22. Each shot is a ring of six
// bullets 60 degrees apart.
void EyeRing(TableGun& g, const Vec3& p, float a, float s) {
    const int32_t shot = g.counter;
    const int32_t kind = (shot == 0 || shot == 3 || shot == 5) ? 0 : 22;
    for (int j = 0; j < 6; ++j)
        g.Shoot(p, AngleVelocity(a + float(j) * 60.0f * kDegree, s), kind, 1.0f);
}

// The volley start sets the speed to 0.15 and clears the shot counter that EyeRing reads.
void EyeStart(TableGun& g) {
    g.storedSpeed = 0.15f;
    g.counter = 0;
}

// row.a: +1 or -1, the ring's turning sense.
void EyeStep(TableGun& g) {
    // The speed grows by 0.0008 per step. On playing stage 1 the ring turns 0.3 degrees per step
    // and elsewhere 0.5 degrees, with the sign from row.a. With no world the faster turn is used.
    g.storedSpeed += 0.0008f;
    const bool firstStage = g.world != nullptr && g.world->Stage().GetPlayingStage() == 1;
    g.storedAngle += g.row.a * (firstStage ? 0.005235988f : 0.008726647f);
}

// A kind 30 shot straight ahead, flanked by kind 11 shots at plus and minus 30 degrees.
void HoverFront(TableGun& g, const Vec3& p, float a, float s) {
    g.Shoot(p, AngleVelocity(a - 0.5235988f, s), 11, 1.0f);
    g.Shoot(p, AngleVelocity(a, s), 30, 1.0f);
    g.Shoot(p, AngleVelocity(a + 0.5235988f, s), 11, 1.0f);
}

// kHoverFront2 has no start hook here, so this adds 0.14 to the stored speed after every one of
// its 100 shots.
void SpeedUp014(TableGun& g) {
    g.storedSpeed += 0.14f;
}

// The right gun starts at -pi. At HikousenStep's two degrees per step it needs 135 steps to reach
// the pi/2 cap.
void HikousenStartRight(TableGun& g) {
    g.storedAngle = -3.1415927f;
}

// The left gun starts at 0 and needs 45 steps to reach pi/2.
void HikousenStartLeft(TableGun& g) {
    g.storedAngle = 0.0f;
}

// The angle turns two degrees per step and is held at pi/2 once it gets there.
void HikousenStep(TableGun& g) {
    g.storedAngle = std::min(g.storedAngle + 0.03490659f, 1.5707964f);
}

// One shot of the row's kind in a direction drawn from the full circle. The aimed angle is
// ignored.
void RandomDirection(TableGun& g, const Vec3& p, float, float s) {
    const float angle = g.random.Range(0.0f, 2.0f * kPi);
    g.Shoot(p, AngleVelocity(angle, s), g.row.kind, 1.0f);
}

// Two kind 10 shots at plus and minus 0.08 rad around one kind 11 shot on the centre line.
void KuucyuuTriple(TableGun& g, const Vec3& p, float a, float s) {
    g.Shoot(p, AngleVelocity(a - 0.08f, s), 10, 1.0f);
    g.Shoot(p, AngleVelocity(a + 0.08f, s), 10, 1.0f);
    g.Shoot(p, AngleVelocity(a, s), 11, 1.0f);
}

// row.a: the speed added each step.
void SpeedUpStep(TableGun& g) {
    // kKuucyuu1 speeds up by 0.0002 per step and kKuucyuu2 by 0.0008, with no cap.
    g.storedSpeed += g.row.a;
}

// Three kind 30 shots. The side shots run at 1.3 and 1.5 times the speed, so they pull ahead of
// the centre shot unevenly.
void TutuTriple(TableGun& g, const Vec3& p, float a, float s) {
    g.Shoot(p, AngleVelocity(a, s), 30, 1.0f);
    g.Shoot(p, AngleVelocity(a - 0.1f, s * 1.3f), 30, 1.0f);
    g.Shoot(p, AngleVelocity(a + 0.1f, s * 1.5f), 30, 1.0f);
}

// Difficulty levels 4 and 5 pause 25, levels 6 and 7 pause 10, and every other level pauses 50.
// With no world the level reads as 0, which gives 50.
void TutuPause(TableGun& g) {
    const int32_t level = g.world != nullptr ? g.world->Stage().GetDifficultyLevel() : 0;
    g.pause = (level == 4 || level == 5) ? 25 : (level == 6 || level == 7) ? 10 : 50;
}

// row.a: the spin per shot (0: none).
void InnerPair(TableGun& g, const Vec3& p, float a, float s) {
    // A pair at plus and minus 0.122173056 rad (seven degrees), both turned by the gun's running
    // spin.
    g.Shoot(p, AngleVelocity(a + g.spin - 0.122173056f, s), g.row.kind, 1.0f);
    g.Shoot(p, AngleVelocity(a + g.spin + 0.122173056f, s), g.row.kind, 1.0f);
    // The speed for the next shot is taken from the difficulty scale: a scale of 1 gives 1.25 *
    // 0.14 = 0.175. With no world the scale is 0, which gives 0.035.
    const float scale = g.world != nullptr ? g.world->Stage().GetDifficultyScale() : 0.0f;
    g.storedSpeed = (scale + 0.25f) * 0.14f;
    g.spin += g.row.a;
}

// Sets the speed that the first InnerPair shot uses, before InnerPair replaces it with the
// difficulty-based value.
void InnerSetup(TableGun& g) {
    g.storedSpeed = 0.08f;
}

// Four shots at plus and minus 0.1 and 0.2 rad, leaving the centre line open.
void IslandFour(TableGun& g, const Vec3& p, float a, float s) {
    for (float offset : {-0.2f, -0.1f, 0.1f, 0.2f})
        g.Shoot(p, AngleVelocity(a + offset, s), 10, 1.0f);
}

void LensNormal(TableGun& g, const Vec3& p, float a, float s) {
    // The first shot turns five degrees further with every counter step, which CountStep advances
    // after each shot.
    g.Shoot(p, AngleVelocity(a + float(g.counter) * 0.08726647f, s), 10, 1.0f);
    // The second, kind 11 shot takes an angle drawn from minus to plus 45 degrees, with no
    // reference to a.
    const float angle = g.random.Range(-45.0f * kDegree, 45.0f * kDegree);
    g.Shoot(p, AngleVelocity(angle, s), 11, 1.0f);
}

void Ukishima(TableGun& g, const Vec3& p, float a, float s) {
    // r runs from 0 to 1, so n = int((r + 1) * 5) is 5 to 9, or 10 if r can reach 1. For example,
    // r = 0.5 gives 7 shots.
    const float r = g.random.Range(0.0f, 1.0f);
    const int32_t n = int32_t((r + 1.0f) * 5.0f);
    for (int32_t i = 0; i < n; ++i) {
        // Each shot lands somewhere in a 60-degree arc from a minus 30 degrees to a plus 30
        // degrees.
        const float offset = g.random.Range(0.0f, 1.0f) * 1.0471976f;
        g.Shoot(p, AngleVelocity(a - 0.5235988f + offset, s), 6, 1.0f);
    }
}

// Redraws the speed after every shot, somewhere from 0.08 to 0.10.
void UkishimaSpeed(TableGun& g) {
    g.storedSpeed = 0.08f + g.random.Range(0.0f, 1.0f) * 0.02f;
}

// Fires only on difficulty level 3 and above. With no world it never fires.
void FuyuuCenter(TableGun& g, const Vec3& p, float a, float s) {
    if (g.world != nullptr && g.world->Stage().GetDifficultyLevel() >= 3)
        g.Shoot(p, AngleVelocity(a, s), 11, 1.0f);
}

// With the row's turn of plus or minus 0.64577186 rad, kNamazu1 and kNamazu2 turn in opposite
// senses after each shot.
void TurnAfterShot(TableGun& g) {
    g.storedAngle += g.row.turn;
}

// Each volley starts with speed 0.1 and angle 0.
void NamazuStart(TableGun& g) {
    g.storedSpeed = 0.1f;
    g.storedAngle = 0.0f;
}

// The counter steps by 2 and returns to 0 once it would pass 15. From 0 it reads 0, 2, 4 and so on
// up to 14, then goes back to 0.
void NamazuSweep(TableGun& g) {
    g.counter = g.counter + 2 > 15 ? 0 : g.counter + 2;
}

// The counter goes up once per call and is never reset here. The first 64 calls each fire one kind
// 10 shot in a random direction at speed s.
void OinuShot(TableGun& g, const Vec3& p, float a, float s) {
    if (g.counter < 64) {
        const float angle = g.random.Range(0.0f, 2.0f * kPi);
        g.Shoot(p, AngleVelocity(angle, s), 10, 1.0f);
    } else {
        // From call 64 onward, each call fires two opposite kind 1 shots at a fixed 0.06, plus a
        // kind 0 shot along a at a speed from s to s + 0.05.
        const float angle = g.random.Range(0.0f, 2.0f * kPi);
        g.Shoot(p, AngleVelocity(angle, 0.06f), 1, 1.0f);
        g.Shoot(p, AngleVelocity(angle + kPi, 0.06f), 1, 1.0f);
        const float fast = s + g.random.Range(0.0f, 1.0f) * 0.05f;
        g.Shoot(p, AngleVelocity(a, fast), 0, 1.0f);
    }
    g.counter += 1;
}

// Turns the stored angle by 0.012 rad after each shot.
void OinuTurn(TableGun& g) {
    g.storedAngle += 0.012f;
}

void Nozule(TableGun& g, const Vec3& p, float a, float s) {
    // The centre sways by up to 0.3 rad either side as spin grows.
    const float centre = a + std::sin(g.spin) * 0.3f;
    for (int fan = 0; fan < 2; ++fan) {
        // Two fans of ten shots each. The first is 60 degrees wide with kind 26 and the second is
        // 100 degrees wide with kind 24. Dividing by 9 puts the first and last shots on the fan's
        // edges.
        const float width = fan == 0 ? 1.0471976f : 1.7453293f;
        const int32_t kind = fan == 0 ? 26 : 24;
        for (int i = 0; i < 10; ++i) {
            const float angle = centre - width * 0.5f + width * float(i) / 9.0f;
            g.Shoot(p, AngleVelocity(angle, s), kind, 1.0f);
        }
    }
}

// Starts each volley at speed 0.15 and angle 3*pi/2, and clears the sway phase that Nozule reads.
void NozuleStart(TableGun& g) {
    g.storedSpeed = 0.15f;
    g.storedAngle = 4.712389f;
    g.spin = 0.0f;
}

// Advances the sway phase by two degrees after each shot.
void SpinAfterShot(TableGun& g) {
    g.spin += 0.03490659f;
}

void OnionStep(TableGun& g) {
    gun::OnionSide(g);
}

void CountShotModulo5(TableGun& g) {
    gun::CountModulo5(g);
}

// The classes. Where no hook sets the stored angle the gun re-aims from its parent
// every step.

constexpr Row kBattery{.shots = 1,
                       .gap = 50,
                       .pause = 50,
                       .start = gun::SpeedOnly,
                       .step = gun::TurnParentToPlayer,
                       .kind = 13,
                       .speed = 0.16f};
// Rows with no start hook keep whatever speed and angle the gun already holds.
constexpr Row kOnionCenter{
    .shots = 10, .gap = 2, .pause = 10, .fire = gun::RandomSpray, .step = gun::CountModulo5};
constexpr Row kOnion1{.shots = 10,
                      .gap = 4,
                      .pause = 30,
                      .fire = OnionTriple,
                      .start = gun::SpeedOnly,
                      .step = OnionStep,
                      .afterShot = CountShotModulo5,
                      .speed = 0.48f};
constexpr Row kOnion2{.shots = 5,
                      .gap = 20,
                      .pause = 20,
                      .fire = OnionParity,
                      .start = gun::SpeedOnly,
                      .step = gun::Aim,
                      .speed = 0.16f};
constexpr Row kEgSenyou{.shots = 20,
                        .gap = 1,
                        .pause = 40,
                        .fire = EgSenyou,
                        .start = gun::SpeedOnly,
                        .step = gun::AimFromParent,
                        .speed = 0.08f};
constexpr Row kMg01Stage1{.shots = 1,
                          .gap = 60,
                          .pause = 60,
                          .suppress = kLN,
                          .fire = gun::SingleForward,
                          .start = gun::SpeedOnly,
                          .kind = 10,
                          .speed = 0.08f};
constexpr Row kMg01{.shots = 1,
                    .gap = 30,
                    .pause = 30,
                    .suppress = kLN,
                    .fire = gun::TripleForward,
                    .start = gun::SpeedOnly,
                    .speed = 0.08f};
constexpr Row kMg01B{.shots = 10,
                     .gap = 1,
                     .pause = 30,
                     .suppress = kLN,
                     .fire = PairAtFiveDegrees,
                     .start = gun::SpeedOnly,
                     .step = gun::AimFromParent,
                     .speed = 0.08f};
constexpr Row kHenkeiStage1{.shots = 5,
                            .gap = 3,
                            .pause = 50,
                            .suppress = kL,
                            .fire = gun::SingleForward,
                            .start = gun::SpeedOnly,
                            .kind = 24,
                            .speed = 0.13f};
constexpr Row kHenkei{.shots = 20,
                      .gap = 3,
                      .pause = 50,
                      .suppress = kL,
                      .fire = gun::SingleForward,
                      .start = gun::SpeedOnly,
                      .kind = 24,
                      .speed = 0.13f};
constexpr Row kForwardTurret{.shots = 1,
                             .gap = 50,
                             .pause = 50,
                             .suppress = kLN,
                             .fire = gun::SingleForward,
                             .start = gun::SpeedOnly,
                             .kind = 10,
                             .speed = 0.08f};
constexpr Row kLargeBattery{.shots = 2,
                            .gap = 5,
                            .pause = 100,
                            .suppress = kLN,
                            .fire = gun::Backward,
                            .start = gun::SpeedThenAimFromParent};
constexpr Row kMg05{.shots = 1,
                    .gap = 2,
                    .pause = 80,
                    .suppress = kLN,
                    .fire = Mg05Triple,
                    .start = gun::AimDifficultySpeed,
                    .a = 0.01f,
                    .b = 0.15f};
// With a gap of 0 and 1000 shots, RotatingSpray is called far more often than it fires, because
// its counter mask lets only some calls through.
constexpr Row kMidwingL2{.shots = 1000, .gap = 0, .pause = 60, .fire = RotatingSpray, .turn = 0.03490659f};
constexpr Row kMidwingR2{.shots = 1000, .gap = 0, .pause = 60, .fire = RotatingSpray, .turn = -0.03490659f};
// These two rows have no fire hook. They differ from each other only in their delay of 160 against
// 192.
constexpr Row kMidwingL3{.shots = 6, .gap = 2, .pause = 60, .delay = 160, .start = gun::AimSpeed, .kind = 30};
constexpr Row kMidwingR3{.shots = 6, .gap = 2, .pause = 60, .delay = 192, .start = gun::AimSpeed, .kind = 30};
constexpr Row kMidwing{.shots = 16,
                       .gap = 1,
                       .pause = 60,
                       .fire = MidwingFan,
                       .start = gun::AimSpeed,
                       .afterShot = SpeedUp005,
                       .speed = 0.064f};
constexpr Row kMidwingRear{
    .shots = 20, .gap = 1, .pause = 200, .fire = gun::JitteredBackward, .step = gun::CountModulo5};
constexpr Row kTorisan{.shots = 5,
                       .gap = 1,
                       .pause = 11,
                       .delay = 20,
                       .fire = gun::FivePiece,
                       .start = gun::AimSpeed,
                       .speed = 0.09f};
// Each volley of 7 shots repeats 5 times, with a pause of 3 between volleys.
constexpr Row kTorisanBeam1{.shots = 7,
                            .gap = 1,
                            .pause = 3,
                            .volleys = 5,
                            .delay = 20,
                            .fire = TorisanBeam,
                            .start = gun::TorisanBeamStart};
constexpr Row kTorisanBeam2{.shots = 1,
                            .gap = 1,
                            .pause = 20,
                            .delay = 5,
                            .suppress = kLN,
                            .fire = TriplePair2Degrees,
                            .start = gun::AimDifficultySpeed,
                            .kind = 11,
                            .a = 0.05f,
                            .b = 0.16f};
constexpr Row kToriLaser{.shots = 10,
                         .gap = 1,
                         .pause = 10,
                         .delay = 20,
                         .fire = gun::SingleForward,
                         .start = gun::AimSpeed,
                         .kind = 26,
                         .speed = 0.11f};
constexpr Row kKankyo1{.shots = 5,
                       .gap = 2,
                       .pause = 16,
                       .delay = 20,
                       .fire = KankyoVector,
                       .start = gun::VectorToPlayer,
                       .step = CountStep};
constexpr Row kKankyo2{.shots = 1,
                       .gap = 5,
                       .pause = 10,
                       .delay = 40,
                       .fire = KankyoFive,
                       .start = gun::AimSpeed,
                       .step = CountStep};
// HeavyCenterCount raises second after each shot, which steps the bullet count through
// HeavyCenter's table.
constexpr Row kHeavyCenter{.shots = 10,
                           .gap = 1,
                           .pause = 100,
                           .fire = HeavyCenter,
                           .start = gun::ForwardAngle,
                           .step = HeavyCenterStep,
                           .afterShot = HeavyCenterCount};
constexpr Row kHeavySide{
    .shots = 5, .gap = 2, .pause = 50, .fire = HeavySide, .start = gun::ForwardVector, .step = HeavySideStep};
constexpr Row kHeavyCircle{.shots = 3, .gap = 5, .pause = 30, .aimAtPlayer = true};
// kEyeTurning and kEyeCounter differ only in the sign of a, so the two rings built for the eye
// node turn in opposite senses.
constexpr Row kEyeTurning{.shots = 6,
                          .gap = 3,
                          .pause = 5,
                          .delay = 30,
                          .suppress = kL,
                          .fire = EyeRing,
                          .start = EyeStart,
                          .step = EyeStep,
                          .afterShot = CountStep,
                          .a = 1.0f};
constexpr Row kEyeCounter{.shots = 6,
                          .gap = 3,
                          .pause = 5,
                          .delay = 30,
                          .suppress = kL,
                          .fire = EyeRing,
                          .start = EyeStart,
                          .step = EyeStep,
                          .afterShot = CountStep,
                          .a = -1.0f};
constexpr Row kHover{
    .shots = 6, .gap = 2, .pause = 60, .volleys = 3, .delay = 160, .fire = gun::ThreeWayQuaternion};
constexpr Row kHoverFront{
    .shots = 6, .gap = 2, .pause = 60, .delay = 160, .fire = HoverFront, .start = gun::AimNearestSpeed};
constexpr Row kHover2{.shots = 20, .gap = 0, .pause = 60, .delay = 5, .fire = gun::TurnedNothing};
// A pause of 0 and a gap of 0 leave no wait between shots or volleys.
constexpr Row kHoverFront2{
    .shots = 100, .gap = 0, .pause = 0, .delay = 20, .fire = gun::TurnedNothing, .afterShot = SpeedUp014};
constexpr Row kHover3{.shots = 20,
                      .gap = 3,
                      .pause = 40,
                      .delay = 30,
                      .suppress = kL,
                      .fire = gun::WideThreeWay,
                      .start = gun::SpeedOnly,
                      .step = gun::SpeedUpAimNearest,
                      .speed = 0.15f};
constexpr Row kHoverFront3{.shots = 30,
                           .gap = 3,
                           .pause = 20,
                           .delay = 30,
                           .suppress = kL,
                           .fire = gun::ForwardOwnSpeed,
                           .start = gun::SpeedOnly,
                           .kind = 16,
                           .speed = 0.15f};
constexpr Row kHikousenCenter{
    .shots = 10, .gap = 2, .pause = 50, .fire = gun::SingleForward, .step = gun::CountModulo5, .kind = 22};
constexpr Row kHikousenR{
    .shots = 15, .gap = 1, .pause = 50, .start = HikousenStartRight, .step = HikousenStep, .kind = 22};
constexpr Row kHikousenL{
    .shots = 15, .gap = 1, .pause = 50, .start = HikousenStartLeft, .step = HikousenStep, .kind = 22};
constexpr Row kCover1{
    .shots = 2, .gap = 4, .pause = 40, .suppress = kL, .start = gun::AimSpeed, .kind = 10, .speed = 0.04f};
constexpr Row kCover2{.shots = 10,
                      .gap = 4,
                      .pause = 40,
                      .suppress = kL,
                      .fire = RandomDirection,
                      .start = gun::AimSpeed,
                      .kind = 11,
                      .speed = 0.01f};
constexpr Row kKuucyuu1{.shots = 3,
                        .gap = 70,
                        .pause = 70,
                        .fire = KuucyuuTriple,
                        .start = gun::AimSpeed,
                        .step = SpeedUpStep,
                        .speed = 0.024f,
                        .a = 0.0002f};
constexpr Row kKuucyuu2{.shots = 12,
                        .gap = 4,
                        .pause = 60,
                        .start = gun::AimSpeed,
                        .step = SpeedUpStep,
                        .kind = 13,
                        .speed = 0.096f,
                        .a = 0.0008f};
constexpr Row kTutu{.shots = 2,
                    .gap = 5,
                    .pause = 50,
                    .fire = TutuTriple,
                    .start = gun::SpeedOnly,
                    .step = gun::Aim,
                    .setup = TutuPause,
                    .speed = 0.08f};
constexpr Row kMacC{.shots = 30, .gap = 0, .pause = 50, .fire = gun::LooseForward, .kind = 22};
constexpr Row kMacOuter{.shots = 5, .gap = 12, .pause = 20, .fire = gun::ThreeWayAtPlayer, .kind = 0};
constexpr Row kMacInner{.shots = 15,
                        .gap = 1,
                        .pause = 50,
                        .delay = 80,
                        .fire = InnerPair,
                        .start = gun::AimSpeed,
                        .setup = InnerSetup,
                        .kind = 22,
                        .a = 0.017453294f};
constexpr Row kIsland{.shots = 5,
                      .gap = 3,
                      .pause = 70,
                      .suppress = kL,
                      .fire = IslandFour,
                      .start = gun::SpeedOnly,
                      .step = gun::Aim,
                      .speed = 0.08f};
constexpr Row kLens{.shots = 20,
                    .gap = 1,
                    .pause = 70,
                    .suppress = kL,
                    .fire = LensNormal,
                    .start = gun::SpeedOnly,
                    .step = gun::Aim,
                    .afterShot = CountStep,
                    .speed = 0.08f};
constexpr Row kUkishima{.shots = 30,
                        .gap = 2,
                        .pause = 50,
                        .suppress = kL,
                        .fire = Ukishima,
                        .step = gun::AimFromParent,
                        .afterShot = UkishimaSpeed};
constexpr Row kFuyuu{.shots = 16,
                     .gap = 0,
                     .pause = 30,
                     .delay = 50,
                     .suppress = kLN,
                     .fire = gun::LobOrSpray,
                     .start = gun::ProjectedAimSpeed};
constexpr Row kFuyuuCenter{.shots = 1,
                           .gap = 0,
                           .pause = 10,
                           .delay = 200,
                           .suppress = kLN,
                           .fire = FuyuuCenter,
                           .start = gun::AimSpeed,
                           .speed = 0.14f};
// kNamazu1 and kNamazu2 are the same except for the sign of turn.
constexpr Row kNamazu1{.shots = 20,
                       .gap = 0,
                       .pause = 60,
                       .delay = 100,
                       .suppress = kL,
                       .afterShot = TurnAfterShot,
                       .kind = 10,
                       .turn = -0.64577186f};
constexpr Row kNamazu2{.shots = 20,
                       .gap = 0,
                       .pause = 60,
                       .delay = 100,
                       .suppress = kL,
                       .afterShot = TurnAfterShot,
                       .kind = 10,
                       .turn = 0.64577186f};
constexpr Row kNamazu3{.shots = 30,
                       .gap = 2,
                       .pause = 50,
                       .suppress = kL,
                       .fire = gun::FanAndAimed,
                       .start = NamazuStart,
                       .step = NamazuSweep};
// BuildOinu replaces the row's single shot with a shot count taken from the node name.
constexpr Row kOinu{.shots = 1,
                    .gap = 1,
                    .pause = 20,
                    .fire = OinuShot,
                    .start = gun::AimSpeed,
                    .afterShot = OinuTurn,
                    .speed = 0.05f};
constexpr Row kNozule{.shots = 30,
                      .gap = 3,
                      .pause = 20,
                      .delay = 30,
                      .suppress = kL,
                      .fire = Nozule,
                      .start = NozuleStart,
                      .afterShot = SpinAfterShot};
constexpr Row kNekoC{.shots = 40, .gap = 0, .pause = 50, .fire = gun::LooseForward, .kind = 16};
constexpr Row kNekoOuter{.shots = 5, .gap = 10, .pause = 20, .fire = gun::ThreeWayAtPlayer, .kind = 10};
constexpr Row kNekoInner{.shots = 20,
                         .gap = 1,
                         .pause = 50,
                         .delay = 80,
                         .fire = InnerPair,
                         .start = gun::AimSpeed,
                         .setup = InnerSetup,
                         .kind = 26};

// Logs a warning naming the node when the parent is not an Enemy. The callers still build the gun.
bool WarnIfLoose(Object3D* parent, const NodeSpawnInfo& info) {
    if (dynamic_cast<Enemy*>(parent) != nullptr)
        return false;
    LOG_WARN("stage", "gun node \"%s\" is not under an enemy: it never fires", info.name.Text());
    return true;
}

// Gives 0 when the spawn info has no owner, so neither the stage-1 nor the stage-2 choice applies.
int32_t PlayingStage(const NodeSpawnInfo& info) {
    return info.owner != nullptr ? info.owner->Stage().GetPlayingStage() : 0;
}

// One class, or two or three built under the same parent: the last is the node's.
template <const Row&... Rows>
Object3D* BuildRows(Object3D* parent, NodeSpawnInfo& info) {
    // The warning is checked once per node, not once per row.
    WarnIfLoose(parent, info);
    Object3D* built = nullptr;
    ((built = new TableGun(parent, info, Rows)), ...);
    // The fold builds the rows in the listed order, so for BS_NAMAZU the gun returned is the
    // kNamazu3 one. The earlier guns get the same parent and are not returned.
    return built;
}

template <const Row& Stage1, const Row& Other>
Object3D* BuildByFirstStage(Object3D* parent, NodeSpawnInfo& info) {
    // The stage is read before the warning. Stage 1 gets the Stage1 row and every other stage, 0
    // included, gets Other.
    const int32_t stage = PlayingStage(info);
    WarnIfLoose(parent, info);
    return new TableGun(parent, info, stage == 1 ? Stage1 : Other);
}

template <const Row& R>
Object3D* BuildOnSecondStage(Object3D* parent, NodeSpawnInfo& info) {
    // On any stage other than 2 no gun is built and no warning is logged.
    if (PlayingStage(info) != 2)
        return nullptr;
    return BuildRows<R>(parent, info);
}

// On playing stage 4 the left and right midwing nodes get no gun.
Object3D* BuildMidwing(Object3D* parent, NodeSpawnInfo& info) {
    if (PlayingStage(info) == 4)
        return nullptr;
    return BuildRows<kMidwing>(parent, info);
}

// row.index: 1 to 4 for "R0" to "R3", 5 to 8 for "L0" to "L3"; it is the shots per volley.
template <int32_t Index>
Object3D* BuildOinu(Object3D* parent, NodeSpawnInfo& info) {
    // For example, BuildOinu<8> for "BS_OINU_L3" fires eight shots per volley.
    WarnIfLoose(parent, info);
    auto* gun = new TableGun(parent, info, kOinu);
    gun->index = Index;
    gun->shots = Index;
    return gun;
}

// The side nodes of the midboss use their own gun class and not a table row.
Object3D* BuildMidBossSide(Object3D* parent, NodeSpawnInfo& info) {
    WarnIfLoose(parent, info);
    return new MidBoss03SideGun(parent, info);
}

// Three guns are built under the same parent in the order C, A, B. Only the B gun is returned as
// the node's object.
Object3D* BuildMidBossCenter(Object3D* parent, NodeSpawnInfo& info) {
    WarnIfLoose(parent, info);
    new MidBoss03CenterGunC(parent, info);
    new MidBoss03CenterGunA(parent, info);
    return new MidBoss03CenterGunB(parent, info);
}

// Pairs a node name with the function that builds its object.
struct Entry {
    const char* name;
    StageNodeRegistry::Builder builder;
};

// Some names map to the same builder, such as "BS_ONION1" and "BS_ONION_1". Each name is one
// entry.
const Entry kGuns[] = {
    {"BS_t_battery", BuildRows<kBattery>},
    {"BS_ONION_CENTER", BuildRows<kOnionCenter>},
    {"BS_ONION1", BuildRows<kOnion1>},
    {"BS_ONION_1", BuildRows<kOnion1>},
    {"BS_ONION2", BuildRows<kOnion2>},
    {"BS_ONION_2", BuildRows<kOnion2>},
    {"BS_EG_SENYOU", BuildRows<kEgSenyou>},
    {"BS_MG01TANK_L", BuildByFirstStage<kMg01Stage1, kMg01>},
    {"BS_MG01TANK_R", BuildByFirstStage<kMg01Stage1, kMg01>},
    {"BS_MG01TANKB", BuildRows<kMg01B>},
    {"BS_HENKEIHOU_DOWN_L", BuildByFirstStage<kHenkeiStage1, kHenkei>},
    {"BS_HENKEIHOU_DOWN_R", BuildByFirstStage<kHenkeiStage1, kHenkei>},
    {"BS_YOKONAGA", BuildRows<kForwardTurret>},
    {"BS_BIGTANK_R", BuildRows<kForwardTurret>},
    {"BS_BIGTANK_L", BuildRows<kForwardTurret>},
    {"BS_TANK_KAITEN_CENTER", BuildRows<kForwardTurret>},
    {"BS_LARGEWING_L", BuildRows<kForwardTurret>},
    {"BS_LARGEWING_R", BuildRows<kForwardTurret>},
    {"BS_LARGEWING_CENTER", BuildRows<kForwardTurret>},
    {"BS_TULIP", BuildRows<kForwardTurret>},
    {"BS_LARGEBATTERY", BuildRows<kLargeBattery>},
    {"BS_MG05TANK_A", BuildRows<kMg05>},
    {"BS_MG05TANK_B_R", BuildRows<kMg05>},
    {"BS_MG05TANK_B_L", BuildRows<kMg05>},
    {"BS_MIDWING_L2", BuildRows<kMidwingL2>},
    {"BS_MIDWING_R2", BuildRows<kMidwingR2>},
    {"BS_MIDWING_L3", BuildOnSecondStage<kMidwingL3>},
    {"BS_MIDWING_R3", BuildOnSecondStage<kMidwingR3>},
    {"BS_MIDWING_R", BuildMidwing},
    {"BS_MIDWING_L", BuildMidwing},
    {"BS_MIDWING_REAR", BuildRows<kMidwingRear>},
    {"BS_TORISAN", BuildRows<kTorisan>},
    {"BS_TORISANBEAM", BuildRows<kTorisanBeam1, kTorisanBeam2>},
    {"BS_TORILASER", BuildRows<kToriLaser>},
    {"BS_KANKYO_LU", BuildRows<kKankyo1, kKankyo2>},
    {"BS_KANKYO_LD", BuildRows<kKankyo1, kKankyo2>},
    {"BS_KANKYO_RU", BuildRows<kKankyo1, kKankyo2>},
    {"BS_KANKYO_RD", BuildRows<kKankyo1, kKankyo2>},
    {"BS_HEAVYTANK_CENTER", BuildRows<kHeavyCenter>},
    {"BS_HEAVYTANK_R", BuildRows<kHeavySide>},
    {"BS_HEAVYTANK_L", BuildRows<kHeavySide>},
    {"BS_HEAVYTANK_CIRCLE", BuildRows<kHeavyCircle>},
    {"BS_MAINBASE_EYE", BuildRows<kEyeTurning, kEyeCounter>},
    {"BS_HOVER_R", BuildRows<kHover>},
    {"BS_HOVER_L", BuildRows<kHover>},
    {"BS_HOVER_FRONT", BuildRows<kHoverFront>},
    {"BS_HOVER_R2", BuildRows<kHover2>},
    {"BS_HOVER_L2", BuildRows<kHover2>},
    {"BS_HOVER_FRONT2", BuildRows<kHoverFront2>},
    {"BS_HOVER_R3", BuildRows<kHover3>},
    {"BS_HOVER_L3", BuildRows<kHover3>},
    {"BS_HOVER_FRONT3", BuildRows<kHoverFront3>},
    {"BS_HIKOUSEN_CENTER", BuildRows<kHikousenCenter>},
    {"BS_HIKOUSEN_R", BuildRows<kHikousenR>},
    {"BS_HIKOUSEN_L", BuildRows<kHikousenL>},
    {"BS_COVER_R", BuildRows<kCover1, kCover2>},
    {"BS_COVER_L", BuildRows<kCover1, kCover2>},
    {"BS_KUUCYUUHOU", BuildRows<kKuucyuu1, kKuucyuu2>},
    {"BS_TUTU_R", BuildRows<kTutu>},
    {"BS_TUTU_L", BuildRows<kTutu>},
    {"BS_MAC_C", BuildRows<kMacC>},
    {"BS_MAC_RO", BuildRows<kMacOuter>},
    {"BS_MAC_LO", BuildRows<kMacOuter>},
    {"BS_MAC_RI", BuildRows<kMacInner>},
    {"BS_MAC_LI", BuildRows<kMacInner>},
    {"BS_ISLAND_C", BuildRows<kIsland>},
    {"BS_LENSHOUDAI_NORMAL", BuildRows<kLens>},
    {"BS_UKISHIMA_C", BuildRows<kUkishima>},
    {"BS_FUYUUHOU_0", BuildRows<kFuyuu>},
    {"BS_FUYUUHOU_1", BuildRows<kFuyuu>},
    {"BS_FUYUUHOU_2", BuildRows<kFuyuu>},
    {"BS_FUYUUHOU_3", BuildRows<kFuyuu>},
    {"BS_FUYUUHOU_CENTER", BuildRows<kFuyuuCenter>},
    {"BS_NAMAZU", BuildRows<kNamazu1, kNamazu2, kNamazu3>},
    {"BS_OINU_R0", BuildOinu<1>},
    {"BS_OINU_R1", BuildOinu<2>},
    {"BS_OINU_R2", BuildOinu<3>},
    {"BS_OINU_R3", BuildOinu<4>},
    {"BS_OINU_L0", BuildOinu<5>},
    {"BS_OINU_L1", BuildOinu<6>},
    {"BS_OINU_L2", BuildOinu<7>},
    {"BS_OINU_L3", BuildOinu<8>},
    {"BS_NOZULE", BuildRows<kNozule>},
    {"BS_NEKO_C", BuildRows<kNekoC>},
    {"BS_NEKO_RO", BuildRows<kNekoOuter>},
    {"BS_NEKO_LO", BuildRows<kNekoOuter>},
    {"BS_NEKO_RI", BuildRows<kNekoInner>},
    {"BS_NEKO_LI", BuildRows<kNekoInner>},
    {"BS_MIDBOSS03_R", BuildMidBossSide},
    {"BS_MIDBOSS03_L", BuildMidBossSide},
    {"BS_MIDBOSS03_CENTER", BuildMidBossCenter},
};

}  // namespace

// The returned reference points at a namespace-scope constant, so it stays valid for the whole
// program.
const GunRow& UkishimaGunRow() {
    return kUkishima;
}

// Every entry is added as a frame node under its exact name, in table order.
void RegisterStageGuns(StageNodeRegistry& registry) {
    for (const Entry& entry : kGuns)
        registry.Add(Kind::kFrame, entry.name, entry.builder);
}

}  // namespace mareldon
