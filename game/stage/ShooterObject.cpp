/*
 * Runs the burst timer of ShooterObject and the aiming helpers of the shot patterns.
 * SetFiring(true) configures the shooter and loads the burst count. UpdateFireTimer then counts
 * down the burst wait, the shot wait and the shots left once per step, calling the burst hooks and
 * FireShot as it passes each point. Bearings toward the nearest ship and the angle conversions
 * round it out.
 */
#include "game/stage/ShooterObject.h"

#include <cmath>

#include "game/stage/PlayerShip.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldServices.h"

namespace mareldon {

namespace {

constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kRadiansPerDegree = 0.017453294f;

// One turn at most, the way the aiming code has always wrapped: 359.5 stays.
float WrapOneTurn(float degrees) {
    // 365 gives 5 and -30 gives 330.
    if (degrees > 359.0f)
        degrees -= 360.0f;
    if (degrees < 0.0f)
        degrees += 360.0f;
    return degrees;
}

}  // namespace

ShooterObject::ShooterObject(TaskObject* parent, WorldServices* ownerScreen)
    : Object3D(parent, 0), ownerScreen(ownerScreen) {
    if (Object3D* node = parent != nullptr ? parent->AsObject3D() : nullptr)
        SetPosition(node->GetPivot());
}

ShooterObject::~ShooterObject() = default;

void ShooterObject::SetFiring(bool on) {
    firing = on;
    if (!on) {
        OnStop();
        // Once burstsLeft is zeroed, the next SetFiring(true) calls Configure again.
        burstInterval = shotInterval = burstShots = burstCount = 0;
        burstWait = shotWait = shotsLeft = burstsLeft = 0;
        return;
    }
    if (burstsLeft > 0)
        return;
    Configure();
    burstsLeft = burstCount;
}

void ShooterObject::UpdateFireTimer() {
    if (!firing || burstsLeft <= 0)
        return;
    // From the zeroed state, burstWait and shotWait fall to -1 and shotWait reloads to S, and
    // shotsLeft falls to -1 and reloads to N, so OnBurstStart and the first shot come on this very
    // step.
    if (--burstWait > 0)
        return;
    burstWait = 0;
    if (--shotWait > 0)
        return;
    shotWait = shotInterval;
    // Only the step after a burst's last shot, taken at 0, brings shotsLeft to -1, and that starts
    // the next burst.
    if (--shotsLeft < 0)
        shotsLeft = burstShots;
    if (shotsLeft == burstShots)
        OnBurstStart();
    FireShot();
    // With N = 2 the burst fires at shotsLeft 2, 1 and 0, which is three shots, before waiting B
    // steps.
    if (shotsLeft <= 0) {
        OnBurstEnd();
        --burstsLeft;
        burstWait = burstInterval;
    }
}

ShotPatternBase::ShotPatternBase(TaskObject* parent, WorldServices* ownerScreen)
    : ShooterObject(parent, ownerScreen), random(std::make_unique<Random>(kSeed)) {}

ShotPatternBase::~ShotPatternBase() = default;

namespace {

// Where the shots aim: the nearest ship, or the point itself (bearing 0) without a screen.
Vec3 NearestShipPosition(WorldServices* screen, const Vec3& point) {
    PlayerShip* ship = screen != nullptr ? screen->Players().GetNearestPlayer(point) : nullptr;
    return ship != nullptr ? ship->GetWorldPosition() : point;
}

}  // namespace

float ShotPatternBase::AngleToNearestPlayer(float x, float y, float z) {
    const Vec3 point{x, y, z};
    return BearingBetween(point, NearestShipPosition(OwnerScreen(), point));
}

float ShotPatternBase::AngleFromNearestPlayer(float x, float y, float z) {
    const Vec3 point{x, y, z};
    return BearingBetween(NearestShipPosition(OwnerScreen(), point), point);
}

float BearingBetween(const Vec3& from, const Vec3& to) {
    const Vec3 d{to.x - from.x, to.y - from.y, to.z - from.z};
    // A zero length would give NaN, and NaN bearings would reach bullet velocities.
    if (Vec3Length(d) == 0.0f)
        return 0.0f;
    const Vec3 unit = Vec3Normalize(d);
    // atan2(x, z) gives 0 toward +z and 90 toward +x; (-1, 0, 0) gives -90, which wraps to 270.
    return WrapOneTurn(std::atan2(unit.x, unit.z) * kDegreesPerRadian);
}

Vec3& AngleToDirection(Vec3& out, float angleDegrees, float length) {
    const float a = angleDegrees * kRadiansPerDegree;
    out = Vec3{std::cos(a) * length, 0.0f, std::sin(a) * length};
    return out;
}

float ConvertAngleConvention(float angleDegrees) {
    const float b = WrapOneTurn(angleDegrees);
    // Example: bearing 0 gives 450, which wraps to 90; bearing 90 gives 360, which wraps to 0.
    return WrapOneTurn(360.0f - b + 90.0f);
}

}  // namespace mareldon
