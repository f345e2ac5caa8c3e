/*
 * Emits explosion effects in timed volleys. EmitterBase counts down interval steps between
 * volleys, calls Spawn spawnsPerVolley times in each, and sets finished once volleys volleys are
 * spent. ExplosionEmitter draws from its own Random, seeded from the screen's generator. It
 * scatters each effect around the parent node's world position, with a yaw and speed drawn from
 * ranges, and spawns it through the screen's effects at scale 1. NodeExplosionEmitter spawns the
 * same way but at its own scale.
 */
#include "game/stage/Emitters.h"

#include <cmath>

#include "engine/core/Random.h"
#include "game/stage/WorldEffects.h"
#include "game/stage/WorldServices.h"

namespace mareldon {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kRadiansPerDegree = 0.017453294f;

// A draw as a fraction in [0, 1].
float Unit(Random& random) {
    return float(random.Next()) * (1.0f / 4294967296.0f);
}

}  // namespace

EmitterBase::EmitterBase(TaskObject* parentTask, WorldServices* ownerScreen)
    : Object3D(parentTask, 0), screen(ownerScreen) {}

void EmitterBase::OnUpdatePre() {
    // Volleys 0 reloads 0 after every volley and never finishes, whatever the interval.
    if (volleysLeft < 0) {
        volleysLeft = volleys;
    } else if (volleysLeft == 0 && volleys != 0) {
        finished = 1;
        return;
    }
    // After a volley the countdown restarts at interval, so the next volley fires interval + 1
    // steps later. With interval 2, the countdown runs 1, 0, then fires at -1.
    if (--countdown >= 0)
        return;
    countdown = interval;
    for (int32_t i = 0; i < spawnsPerVolley; ++i)
        Spawn();
    --volleysLeft;
}

ExplosionEmitter::ExplosionEmitter(TaskObject* parentTask, WorldServices* ownerScreen, float scatterRadius,
                                   int32_t perVolley, int32_t steps, int32_t volleyCount, const char* name,
                                   float yaw, float yawRange, float speed, float speedRange)
    : EmitterBase(parentTask, ownerScreen),
      random(ownerScreen != nullptr ? ownerScreen->GetRandom().Next() : Random::kDefaultState),
      radius(scatterRadius),
      yawBase(yaw),
      yawSpread(yawRange),
      speedBase(speed),
      speedSpread(speedRange),
      effectName(name) {
    spawnsPerVolley = perVolley;
    interval = steps;
    volleys = volleyCount;
}

void ExplosionEmitter::Scatter(Vec3& position, Vec3& velocity) {
    // The radius is drawn uniformly rather than by area, so points gather toward the centre.
    const float a = Unit(random) * kTwoPi;
    const float r = Unit(random) * radius;
    const Vec3 offset{std::cos(a) * r, 0.0f, std::sin(a) * r};
    // The yaw falls in [yawBase - yawSpread, yawBase + yawSpread] degrees and is wrapped once. For
    // example, 370 becomes 10 and -15 becomes 345.
    float yaw = yawBase - yawSpread + Unit(random) * 2.0f * yawSpread;
    if (yaw > 359.0f)
        yaw -= 360.0f;
    if (yaw < 0.0f)
        yaw += 360.0f;
    const float speed = speedBase - speedSpread + Unit(random) * 2.0f * speedSpread;
    // Yaw 0 moves along +x and 90 along +z.
    velocity =
        Vec3{std::cos(yaw * kRadiansPerDegree) * speed, 0.0f, std::sin(yaw * kRadiansPerDegree) * speed};
    Object3D* pivot = ParentNode();
    // The scatter centres on the parent node when there is one, otherwise on the emitter itself.
    const Vec3 centre = pivot != nullptr ? pivot->GetWorldPosition() : GetWorldPosition();
    position = Vec3{centre.x + offset.x, centre.y + offset.y, centre.z + offset.z};
}

void ExplosionEmitter::Spawn() {
    Vec3 position, velocity;
    Scatter(position, velocity);
    if (screen != nullptr && effectName != nullptr)
        screen->Effects().SpawnEffect(position, velocity, effectName, Vec3{1.0f, 1.0f, 1.0f});
}

NodeExplosionEmitter::NodeExplosionEmitter(TaskObject* parentTask, WorldServices* ownerScreen,
                                           float scatterRadius, int32_t perVolley, int32_t steps,
                                           int32_t volleyCount, const char* name, float yaw, float yawRange,
                                           float speed, float speedRange, const Vec3& effectScale,
                                           const Vec3& pivotOffset)
    : ExplosionEmitter(parentTask, ownerScreen, scatterRadius, perVolley, steps, volleyCount, name, yaw,
                       yawRange, speed, speedRange),
      scale(effectScale),
      offset(pivotOffset) {}

void NodeExplosionEmitter::Spawn() {
    Vec3 position, velocity;
    Scatter(position, velocity);
    if (screen != nullptr && effectName != nullptr)
        screen->Effects().SpawnEffect(position, velocity, effectName, scale);
}

}  // namespace mareldon
