#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/stage/ShooterObject.h"

namespace mareldon {

class BossPattern;
struct ColumnSpec;
struct RosetteSpec;

// What a pattern's timer is set to at each start from rest, in the setters' order: frames
// between bursts, frames between shots, the shot count value N (a burst fires N + 1
// shots), bursts per firing.
struct BurstSettings {
    int32_t burstInterval;
    int32_t shotInterval;
    int32_t shotCount;
    int32_t burstCount;
};

// A firing routine: what a pattern does once it is built, after its timer is configured,
// at each burst start and at each shot. A null hook does nothing.
struct BossFireRoutine {
    using Hook = void (*)(BossPattern& pattern);
    Hook build = nullptr;
    Hook configure = nullptr;
    Hook burstStart = nullptr;
    Hook fire = nullptr;
};

// One shot pattern of a boss's table: its name, the routine it fires by, its timer and
// the numbers the routine reads; what a number means is the routine's to say, and the
// numbers a routine does not read keep their defaults.
struct BossPatternRow {
    const char* name = nullptr;
    const BossFireRoutine* routine = nullptr;
    BurstSettings timer = {0, 0, 0, 0};
    // The seed of the pattern's second generator, for the routines that draw from it.
    uint32_t seed = 0;
    // +1, or -1 for the mirrored form.
    float side = 1.0f;
    int32_t count = 0;
    float angle = 0.0f;
    float angleStep = 0.0f;
    float angleRange = 0.0f;
    float turn = 0.0f;
    float speed = 0.0f;
    float speedStep = 0.0f;
    float speedRange = 0.0f;
    float size = 1.0f;
    float sizeRange = 0.0f;
    // The sprite, or the odd one of two.
    int32_t sprite = 0;
    int32_t evenSprite = 0;
    bool aimed = false;
    int32_t offsetCount = 0;
    float offsets[6] = {};
    float speeds[3] = {};
    const ColumnSpec* column = nullptr;
    const RosetteSpec* rosette = nullptr;
};

// A shot pattern of a boss: one row of its table. The fire timer runs the row's routine;
// its starts, stops and shots are logged under the pattern's label. Angles in degrees are bearings
// (0 = +z, 90 = +x) unless a routine says otherwise; a direction in radians is
// (cos a, 0, sin a).
class BossPattern : public ShotPatternBase {
  public:
    // The label is the row's name unless given.
    BossPattern(TaskObject* parent, WorldServices* screen, const BossPatternRow& row,
                const char* label = nullptr);

    // Logs the switch, then the shooter's own.
    void Restart();
    void Stop();

    const BossPatternRow row;
    const char* label;

    // What the routines keep from shot to shot.
    float angle = 0.0f;
    float speed = 0.0f;
    float angle2 = 0.0f;
    float turn = 0.0f;
    float turn2 = 0.0f;
    float spread = 0.0f;
    float lower = 0.0f;
    float upper = 0.0f;
    float count = 0.0f;
    int32_t counter = 0;

    // A draw in [0, 1) from the pattern's generator, and its next raw value.
    float NextUnit() { return float(Generator().Next()) * 2.3283064e-10f; }
    uint32_t NextRaw() { return Generator().Next(); }
    // The same from the second generator, and a draw in [lo, hi) from it.
    float SecondUnit() { return float(second.Next()) * 2.3283064e-10f; }
    uint32_t DrawRaw() { return second.Next(); }
    float Draw(float lo, float hi) { return second.Range(lo, hi); }
    // The task's own Draw stays in reach beside the draw above.
    using ShotPatternBase::Draw;

    // The firing primitives; Muzzle is the pattern's world position.
    Vec3 Muzzle() { return GetWorldPosition(); }
    void Fire(const Vec3& from, const Vec3& velocity, int32_t sprite, float size);
    // Along (cos a, 0, sin a) for a in radians, or against it.
    void FireAlong(const Vec3& from, float radians, float bulletSpeed, int32_t sprite, float size);
    void FireAgainst(const Vec3& from, float radians, float bulletSpeed, int32_t sprite, float size);
    // A direction in degrees (0 = +x, 90 = +z), and a bearing.
    void FireDirection(const Vec3& from, float degrees, float bulletSpeed, int32_t sprite, float size);
    void FireBearing(const Vec3& from, float degrees, float bulletSpeed, int32_t sprite, float size);
    // `count` bullets from `first`, `step` radians apart, along their angles.
    void FireRing(const Vec3& from, int32_t count, float first, float step, float bulletSpeed, int32_t sprite,
                  float size);

    // atan2(z, x) of the pattern's world forward, and of its backward.
    float ForwardAngle();
    float BackwardAngle();
    // The bearing from the pattern toward the nearest ship.
    float AimAtPlayer();
    // Radians from the muzzle toward where the nearest ship is seen through the stage
    // camera; 0 without a screen or a ship.
    float CameraAim();
    // At the parent's pivot plus `offset`.
    void PlaceAt(const Vec3& offset);

  protected:
    void Configure() override;
    void OnBurstStart() override;
    void FireShot() override;

  private:
    Random second;
};

// Restarts (even k = 2i) or stops (odd k = 2i + 1) pattern i; anything else, or a
// missing pattern, does nothing.
void SwitchPatternIn(BossPattern* const* patterns, int32_t count, int32_t k);

}  // namespace mareldon
