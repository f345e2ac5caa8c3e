/*
 * Fires the bullet shapes the stage-4 and stage-5 bosses share. The spec tables and helpers place
 * the bullets. The routines in the unnamed namespace read a pattern's row and state and fire
 * through the helpers or through BossPattern directly. The routine objects at the end bind them
 * into BossFireRoutine entries, which the row builders in the header point at.
 */
#include "game/bosses/Boss45FireRoutines.h"

#include <cmath>

namespace mareldon {

const ColumnSpec kAimedColumn = {6.0f,
                                 {0.25f, 0.27f, 0.29f, 0.31f, 0.33f, 0.35f, 0.37f},
                                 {12, 41, 41, 41, 41, 41, 12},
                                 {1.6f, 1.2f, 0.8f, 0.4f, 0.8f, 1.2f, 1.6f}};

const ColumnSpec kAimedColumn2 = {4.0f,
                                  {0.2f, 0.22f, 0.24f, 0.26f, 0.28f, 0.3f, 0.32f},
                                  {12, 41, 41, 41, 41, 41, 12},
                                  {1.6f, 1.4f, 1.2f, 1.0f, 1.2f, 1.4f, 1.6f}};

const ColumnSpec kAimedColumn3 = {6.0f,
                                  {0.2f, 0.22f, 0.24f, 0.26f, 0.28f, 0.3f, 0.32f},
                                  {10, 39, 39, 39, 39, 39, 10},
                                  {1.6f, 1.3f, 1.0f, 0.7f, 1.0f, 1.3f, 1.6f}};

void FireRosette(BossPattern& pattern, const Vec3& centre, int32_t count, float radius, const Vec3& velocity,
                 int32_t sprite, float size) {
    if (count <= 0)
        return;
    // Bullet i sits at i x 360 / count degrees on the XZ circle, with y kept. With count 8 the
    // bullets are 45 degrees apart.
    const float stepDegrees = 360.0f / float(count);
    for (int32_t i = 0; i < count; ++i) {
        const float t = float(i) * stepDegrees * kBossRadiansPerDegree;
        const Vec3 at{centre.x + std::cos(t) * radius, centre.y, centre.z + std::sin(t) * radius};
        pattern.Fire(at, velocity, sprite, size);
    }
}

void FireRosettePair(BossPattern& pattern, const Vec3& centre, float radians, float speed,
                     const RosetteSpec& spec) {
    const Vec3 velocity{std::cos(radians) * speed, 0.0f, std::sin(radians) * speed};
    FireRosette(pattern, centre, spec.outerCount, spec.outerRadius, velocity, spec.sprite, spec.size);
    FireRosette(pattern, centre, spec.innerCount, spec.innerRadius, velocity, spec.sprite, spec.size);
}

void FireColumn(BossPattern& pattern, const Vec3& from, float radians, const ColumnSpec& spec) {
    // Every ColumnSpec array holds seven entries, so this loop reads each of them once.
    for (int32_t i = 0; i < 7; ++i)
        pattern.FireAlong(from, radians, spec.speeds[i], spec.sprites[i], spec.sizes[i]);
}

namespace {

void PulsingRing(BossPattern& p) {
    // Size and speed follow the parity of the shots left, so they alternate whenever that count
    // moves by one.
    const bool odd = (p.GetShotsLeft() & 1) != 0;
    const float ringSpeed = odd ? 0.055f : 0.035f;
    const float size = odd ? 1.5f : 1.0f;
    const Vec3 from = p.Muzzle();
    float a = p.AimAtPlayer();
    for (int32_t i = 0; i < 32; ++i) {
        p.FireAgainst(from, a, ringSpeed, 12, size);
        // 32 steps of 0.1963495 add up to about 6.2832, one full turn, so the ring closes on
        // itself.
        a += 0.1963495f;
    }
}

void AimedColumn(BossPattern& p) {
    const ColumnSpec& spec = *p.row.column;
    const float aim = p.CameraAim();
    const float spread = p.Draw(-spec.spreadDegrees, spec.spreadDegrees);
    FireColumn(p, p.Muzzle(), aim + spread * kBossRadiansPerDegree, spec);
}

void TurningRingConfigure(BossPattern& p) {
    // Resetting here makes each configure start the turn from 0 and from the row's start speed,
    // instead of going on from the last run.
    p.angle = 0.0f;
    p.speed = p.row.speed;
}
void TurningRing(BossPattern& p) {
    p.FireRing(p.Muzzle(), 32, p.angle, p.row.angleStep, p.speed, p.row.sprite, p.row.size);
    // The angle and speed change after the ring, so the first ring uses the configured values.
    // With a speed of 0.03 and a speed step of 0.005, the third ring flies at 0.04.
    p.angle += p.row.turn;
    p.speed += p.row.speedStep;
}

void Spray(BossPattern& p, SprayKind kind) {
    static const int32_t kSprites[4] = {24, 26, 28, 30};
    // The order of draws is angle, then speed, then sprite. Changing it changes every bullet a
    // seeded generator produces.
    const float a = p.Draw(0.0f, 6.2831855f);
    const float speed =
        kind == SprayKind::kFast28 ? p.Draw(0.15f, 0.2f) : (p.Draw(0.0f, 1.0f) + 1.0f) * 0.05f;
    // Only kFourSprites makes the raw draw, so the other kinds use one draw fewer per shot.
    const int32_t sprite = kind == SprayKind::kFourSprites ? kSprites[p.DrawRaw() % 4u] : 28;
    p.FireAgainst(p.Muzzle(), a, speed, sprite, 1.0f);
}
void SprayFourSprites(BossPattern& p) {
    Spray(p, SprayKind::kFourSprites);
}
void Spray28(BossPattern& p) {
    Spray(p, SprayKind::kSprite28);
}
void FastSpray28(BossPattern& p) {
    Spray(p, SprayKind::kFast28);
}

}  // namespace

const BossFireRoutine kPulsingRingFire{.fire = PulsingRing};
const BossFireRoutine kAimedColumnFire{.fire = AimedColumn};
const BossFireRoutine kTurningRingFire{.configure = TurningRingConfigure, .fire = TurningRing};

const BossFireRoutine kSprayFourSpritesFire{.fire = SprayFourSprites};
const BossFireRoutine kSpray28Fire{.fire = Spray28};
const BossFireRoutine kFastSpray28Fire{.fire = FastSpray28};

}  // namespace mareldon
