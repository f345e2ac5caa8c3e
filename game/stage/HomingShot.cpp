/*
 * Steps Ship2SubBullet each frame: keep a live target or pick a random one, turn the heading
 * toward it through the AngleTracker, raise or lower speed by how far the heading still lags, then
 * turn heading into velocity and move. Headings are degrees wrapped by IntoTurn. A hit spawns an
 * impact effect with a small random drift.
 */
#include "game/stage/HomingShot.h"

#include <cmath>

#include "engine/core/Random.h"
#include "game/stage/WorldEffects.h"
#include "game/stage/WorldServices.h"

namespace mareldon {

namespace {

constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kRadiansPerDegree = 0.017453294f;
constexpr float kDrift = 0.04f;

float IntoTurn(float degrees) {
    // Wraps only one turn each way: 370 becomes 10 and -30 becomes 330, while values just above
    // 359 and below 360 stay as they are.
    if (degrees > 359.0f)
        degrees -= 360.0f;
    if (degrees < 0.0f)
        degrees += 360.0f;
    return degrees;
}

}  // namespace

Ship2SubBullet::Ship2SubBullet(TaskObject* parentTask, const Vec3& position, const Vec3& startVelocity,
                               WorldServices* ownerScreen, int32_t mask, int32_t slot, int32_t level,
                               const AttackVector& attackVector, float startSpeed)
    : PlayerBullet(parentTask, position, startVelocity, ownerScreen, mask, slot, level, attackVector),
      picker(ownerScreen),
      turner(10.0f, 0.9f, 0.01f, 5.0f),
      speed(startSpeed) {}

void Ship2SubBullet::OnUpdatePre() {
    // With no target a new one is requested every step until one is found.
    if (target.Get() == nullptr)
        target.Set(picker.PickRandomTarget());
    AttackTarget* aim = target.Get();
    // A target that is no longer hittable or live is dropped, and this step flies on without
    // steering.
    if (aim != nullptr && !(aim->IsHittableTarget() && aim->IsLiveTarget())) {
        target.Set(nullptr);
        aim = nullptr;
    }
    if (aim != nullptr) {
        const Vec3 own = GetWorldPosition();
        const Vec3 to = aim->TargetWorldPosition();
        // atan2 of x over z makes 0 degrees point along +z and 90 along +x.
        wantedHeading = IntoTurn(std::atan2(to.x - own.x, to.z - own.z) * kDegreesPerRadian);
        heading = turner.Update(wantedHeading, heading);
        // A lag of at least kHardTurn degrees slows the shot toward kMinSpeed; a smaller lag
        // speeds it toward kMaxSpeed.
        if (std::fabs(wantedHeading - heading) >= kHardTurn) {
            speed -= kSpeedStep;
            if (speed < kMinSpeed)
                speed = kMinSpeed;
        } else {
            speed += kSpeedStep;
            if (speed > kMaxSpeed)
                speed = kMaxSpeed;
        }
        SetRotation(Vec3{0.0f, heading * kRadiansPerDegree, 0.0f});
    } else {
        speed += kSpeedStep;
        if (speed > kMaxSpeed)
            speed = kMaxSpeed;
    }
    // Maps heading to the velocity angle: heading 0 gives 90, so velocity (0, 0, speed) along +z;
    // heading 90 gives 360, wrapped to 0, so velocity along +x.
    const float b = IntoTurn(360.0f - heading + 90.0f) * kRadiansPerDegree;
    velocity = Vec3{std::cos(b) * speed, 0.0f, std::sin(b) * speed};
    Move();
}

void Ship2SubBullet::OnHit() {
    if (screen == nullptr)
        return;
    Random& random = screen->GetRandom();
    const float r1 = random.Range(-kDrift, kDrift);
    const float r2 = random.Range(-kDrift, kDrift);
    const float r3 = random.Range(-kDrift, kDrift);
    // r2 drifts x, r1 drifts y and r3 drifts z.
    screen->Effects().SpawnEffect(GetWorldPosition(), Vec3{r2, r1, r3}, "STE_pl02_h_chakudan",
                                  Vec3{1.0f, 1.0f, 1.0f});
}

int32_t Ship2SubBullet::SpriteCell() {
    const int32_t level = GetShotLevel();
    // Levels outside 0 to 3 have no sprite; the rest cycle cells 32 to 39 with the step count.
    if (level < 0 || level > 3)
        return -1;
    return 32 + (GetStepCount() & 7);
}

}  // namespace mareldon
