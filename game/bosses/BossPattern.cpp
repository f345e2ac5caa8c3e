/*
 * A boss shot pattern built on the shooter base. The constructor, Configure, OnBurstStart and
 * FireShot each call the matching hook of the row's routine when the routine has one, and
 * Configure sets the timer from the row first. Restart and Stop log under the label and switch
 * firing. The Fire helpers turn angles into velocities and pass the bullets to the world's bullet
 * service. SwitchPatternIn turns a single switch number into a pattern index and a start or a
 * stop.
 */
#include "game/bosses/BossPattern.h"

#include <cmath>

#include "game/bosses/BossParts.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/WorldBullets.h"
#include "game/stage/WorldEventLog.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldServices.h"

namespace mareldon {

BossPattern::BossPattern(TaskObject* parentTask, WorldServices* ownerScreen, const BossPatternRow& patternRow,
                         const char* patternLabel)
    : ShotPatternBase(parentTask, ownerScreen),
      row(patternRow),
      label(patternLabel != nullptr ? patternLabel : patternRow.name),
      second(patternRow.seed) {
    // The build hook runs once, after the row is copied and the second generator is seeded.
    if (row.routine != nullptr && row.routine->build != nullptr)
        row.routine->build(*this);
}

void BossPattern::Restart() {
    if (WorldEventLog* log = BossLog(OwnerScreen()))
        log->Record("BossPatternStart", label);
    // Switching off and then on forces an off-to-on change even when the pattern is already
    // firing.
    SetFiring(false);
    SetFiring(true);
}

void BossPattern::Stop() {
    if (WorldEventLog* log = BossLog(OwnerScreen()))
        log->Record("BossPatternStop", label);
    SetFiring(false);
}

void BossPattern::Configure() {
    // The timer is set from the row before the routine's configure hook runs, so the hook can
    // override any of these values.
    SetBurstInterval(row.timer.burstInterval);
    SetShotInterval(row.timer.shotInterval);
    SetBurstShots(row.timer.shotCount);
    SetBurstCount(row.timer.burstCount);
    if (row.routine != nullptr && row.routine->configure != nullptr)
        row.routine->configure(*this);
}

void BossPattern::OnBurstStart() {
    if (row.routine != nullptr && row.routine->burstStart != nullptr)
        row.routine->burstStart(*this);
}

void BossPattern::FireShot() {
    if (WorldEventLog* log = BossLog(OwnerScreen()))
        log->Record("BossShot", label);
    if (row.routine != nullptr && row.routine->fire != nullptr)
        row.routine->fire(*this);
}

void BossPattern::Fire(const Vec3& from, const Vec3& velocity, int32_t sprite, float size) {
    // Without a world, no bullet is fired.
    if (WorldServices* world = OwnerScreen())
        world->Bullets().FireEnemyBullet(from, velocity, sprite, size);
}

void BossPattern::FireAlong(const Vec3& from, float radians, float bulletSpeed, int32_t sprite, float size) {
    // At 0 radians the velocity is (speed, 0, 0). At pi/2 it is (0, 0, speed).
    Fire(from, Vec3{std::cos(radians) * bulletSpeed, 0.0f, std::sin(radians) * bulletSpeed}, sprite, size);
}

void BossPattern::FireAgainst(const Vec3& from, float radians, float bulletSpeed, int32_t sprite,
                              float size) {
    // This is the negation of FireAlong: at 0 radians the velocity is (-speed, 0, 0).
    Fire(from, Vec3{-std::cos(radians) * bulletSpeed, 0.0f, -std::sin(radians) * bulletSpeed}, sprite, size);
}

void BossPattern::FireDirection(const Vec3& from, float degrees, float bulletSpeed, int32_t sprite,
                                float size) {
    Vec3 velocity;
    AngleToDirection(velocity, degrees, bulletSpeed);
    Fire(from, velocity, sprite, size);
}

void BossPattern::FireBearing(const Vec3& from, float degrees, float bulletSpeed, int32_t sprite,
                              float size) {
    // The bearing is converted to the direction convention before firing.
    FireDirection(from, ConvertAngleConvention(degrees), bulletSpeed, sprite, size);
}

void BossPattern::FireRing(const Vec3& from, int32_t count, float first, float step, float bulletSpeed,
                           int32_t sprite, float size) {
    // The angle accumulates from `first`: 4 shots with step pi/2 from 0 go out at 0, pi/2, pi and
    // 3pi/2. A count of 0 or less fires nothing.
    float a = first;
    for (int32_t i = 0; i < count; ++i) {
        FireAlong(from, a, bulletSpeed, sprite, size);
        a += step;
    }
}

float BossPattern::ForwardAngle() {
    const Vec3 forward = GetWorldForward();
    // atan2(z, x) matches FireAlong's (cos a, 0, sin a), so passing this angle to FireAlong fires
    // along the pattern's forward.
    return std::atan2(forward.z, forward.x);
}

float BossPattern::BackwardAngle() {
    const Vec3 forward = GetWorldForward();
    // Negating both components gives the angle pi away from ForwardAngle.
    return std::atan2(-forward.z, -forward.x);
}

float BossPattern::AimAtPlayer() {
    const Vec3 at = GetWorldPosition();
    return AngleToNearestPlayer(at.x, at.y, at.z);
}

float BossPattern::CameraAim() {
    WorldServices* world = OwnerScreen();
    if (world == nullptr)
        return 0.0f;
    const Vec3 at = Muzzle();
    // The nearest ship is looked up from the muzzle, and the projected angle is measured from
    // there too.
    PlayerShip* ship = world->Players().GetNearestPlayer(at);
    if (ship == nullptr)
        return 0.0f;
    return world->Players().ProjectedAimAngle(at, ship->GetWorldPosition());
}

void BossPattern::PlaceAt(const Vec3& offset) {
    Vec3 pivot{0.0f, 0.0f, 0.0f};
    if (Object3D* node = ParentNode())
        pivot = node->GetPivot();
    SetPosition(Vec3{pivot.x + offset.x, pivot.y + offset.y, pivot.z + offset.z});
}

void SwitchPatternIn(BossPattern* const* patterns, int32_t count, int32_t k) {
    // Negative k is rejected first because integer division truncates toward zero, so k = -1 would
    // otherwise reach pattern 0. Example: k = 5 stops pattern 2, and k = 4 restarts it.
    if (k < 0 || k / 2 >= count)
        return;
    BossPattern* pattern = patterns[k / 2];
    if (pattern == nullptr)
        return;
    if (k % 2 == 0)
        pattern->Restart();
    else
        pattern->Stop();
}

}  // namespace mareldon
