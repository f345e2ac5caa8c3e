#pragma once

#include <cstdint>

#include "game/bosses/BossParts.h"

namespace mareldon {

// The fire routines the stage-4 and stage-5 bosses share. Directions here are
// (cos a, 0, sin a) for a in radians; bearings in degrees go through
// BossPattern::FireBearing.

// Two concentric rosettes: every bullet of both moves with one velocity.
struct RosetteSpec {
    int32_t outerCount;
    float outerRadius;
    int32_t innerCount;
    float innerRadius;
    int32_t sprite;
    float size;
};

// Seven bullets along one angle; the angle is the camera aim plus a draw in
// [-spread, spread) degrees.
struct ColumnSpec {
    float spreadDegrees;
    float speeds[7];
    int32_t sprites[7];
    float sizes[7];
};

extern const ColumnSpec kAimedColumn;   // stage 4's U_me muzzles
extern const ColumnSpec kAimedColumn2;  // stage 5's centre
extern const ColumnSpec kAimedColumn3;  // stage 5's ball

// `count` bullets on a circle of `radius` around `centre`, bullet i at i x 360 / count
// degrees, all with `velocity`.
void FireRosette(BossPattern& pattern, const Vec3& centre, int32_t count, float radius, const Vec3& velocity,
                 int32_t sprite, float size);
// Both rosettes of `spec` around `centre` along the angle.
void FireRosettePair(BossPattern& pattern, const Vec3& centre, float radians, float speed,
                     const RosetteSpec& spec);
// The column of `spec` along the angle.
void FireColumn(BossPattern& pattern, const Vec3& from, float radians, const ColumnSpec& spec);

// The pulsing ring of 32: odd shots-left fire fast large bullets, even ones slow small
// ones, against their angles from the aim. The aim is a bearing in degrees taken as
// radians, as the patterns always did: only the ring's turn depends on it.
extern const BossFireRoutine kPulsingRingFire;
// The aimed column of the row's column spec, its spread drawn from the second generator.
extern const BossFireRoutine kAimedColumnFire;
// A ring of 32 that turns and speeds up shot by shot: configured, the angle is 0 and the
// speed the row's; each shot fires 32 bullets the row's angle step apart, then the angle
// adds the row's turn and the speed its speed step.
extern const BossFireRoutine kTurningRingFire;

// One random bullet a shot against a random angle in [0, 2 pi), drawn from the second
// generator.
enum class SprayKind : uint8_t {
    kFourSprites,  // speed (u + 1) x 0.05, sprite 24, 26, 28 or 30 by the next raw draw
    kSprite28,     // speed (u + 1) x 0.05, sprite 28
    kFast28,       // speed in [0.15, 0.2), sprite 28
};
extern const BossFireRoutine kSprayFourSpritesFire;
extern const BossFireRoutine kSpray28Fire;
extern const BossFireRoutine kFastSpray28Fire;
constexpr const BossFireRoutine& RandomSprayFire(SprayKind kind) {
    return kind == SprayKind::kFourSprites ? kSprayFourSpritesFire
           : kind == SprayKind::kSprite28  ? kSpray28Fire
                                           : kFastSpray28Fire;
}

// The rows of these routines.
constexpr BossPatternRow PulsingRingRow(const char* name, const BurstSettings& timer) {
    return {.name = name, .routine = &kPulsingRingFire, .timer = timer};
}
constexpr BossPatternRow AimedColumnRow(const char* name, const BurstSettings& timer, uint32_t seed,
                                        const ColumnSpec& spec) {
    return {.name = name, .routine = &kAimedColumnFire, .timer = timer, .seed = seed, .column = &spec};
}
constexpr BossPatternRow RandomSprayRow(const char* name, const BurstSettings& timer, uint32_t seed,
                                        SprayKind kind) {
    return {.name = name, .routine = &RandomSprayFire(kind), .timer = timer, .seed = seed};
}

// The turning ring's numbers.
struct TurningRingSpec {
    float startSpeed;
    float step;
    float turn;
    float speedStep;
    int32_t sprite;
    float size;
};
constexpr BossPatternRow TurningRingRow(const char* name, const BurstSettings& timer,
                                        const TurningRingSpec& spec) {
    return {.name = name,
            .routine = &kTurningRingFire,
            .timer = timer,
            .angleStep = spec.step,
            .turn = spec.turn,
            .speed = spec.startSpeed,
            .speedStep = spec.speedStep,
            .size = spec.size,
            .sprite = spec.sprite};
}

}  // namespace mareldon
