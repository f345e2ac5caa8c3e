/*
 * Runs the firing cycle of an enemy's gun. Each step, OnUpdatePre counts down a start delay, the
 * frames between shots and the pause between volleys, calling the virtual parameter and hook
 * operations that a subclass answers. At the first shot of a volley, DecideSuppressed may silence
 * the whole volley. Otherwise each shot asks BulletSpeed and then AngleToPlayer and hands both to
 * FireBullet, which builds a velocity and ends in Shoot. Shoot notes the shot in the world's event
 * log when there is one and passes it to the world's bullets.
 */
#include "game/objects/GunPart.h"

#include <cmath>

#include "game/objects/Enemy.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/WorldBullets.h"
#include "game/stage/WorldEventLog.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldServices.h"

namespace mareldon {

GunPart::GunPart(Object3D* parent, NodeSpawnInfo& info)
    : Object3D(parent, info.node, 0), world(info.owner), enemy(dynamic_cast<Enemy*>(parent)) {
    name = info.name;
}

GunPart::GunPart(TaskObject* parent, WorldServices* world)
    : Object3D(parent, 0), world(world), enemy(dynamic_cast<Enemy*>(parent)) {}

void GunPart::OnUpdatePre() {
    // The volley count and start delay are read on the first step rather than in the constructor.
    // Virtual calls made in the base constructor would not reach the subclass, and values an owner
    // sets after construction are picked up here.
    if (volleysLeft == -2) {
        volleysLeft = VolleyCount();
        wait = InitialDelay();
    }
    // A gun under anything but an enemy never fires; an inactive enemy freezes it.
    if (enemy == nullptr || enemy->active == 0 || enemy->durability <= 0.0f)
        return;
    OnActiveStep();
    if (enabled == 0 || volleysLeft == 0)
        return;
    if (--wait >= 0)
        return;
    wait = 0;
    if (--shotTimer >= 0)
        return;
    shotTimer = FramesBetweenShots();
    --shotsLeft;
    const int32_t shots = ShotsPerVolley();
    // Trace with the defaults (1 shot, gap 2, pause 30): the first timer expiry finds shotsLeft at
    // 0 and drops it to -1, so that step only reloads the volley and starts the pause. After the
    // pause, one shot comes every third step, because shotTimer is reset to gap and must count
    // below zero.
    if (shotsLeft < 0) {
        shotsLeft = shots;
        wait = PauseBetweenVolleys();
        return;
    }
    // True only on the first shot of a volley, since shotsLeft was just reset to shots and has
    // been decremented once.
    if (shotsLeft + 1 == shots) {
        volleySuppressed = DecideSuppressed() ? 1 : 0;
        OnVolleyStart();
    }
    if (volleySuppressed == 0) {
        // The speed first: the angle may draw the world's generator.
        const float speed = BulletSpeed();
        const float angle = AngleToPlayer();
        FireBullet(GetWorldPosition(), angle, speed);
        OnShotFired();
        if (shotsLeft != 0)
            return;
        OnVolleyEnd();
    } else if (shotsLeft != 0) {
        return;
    }
    // A count of -1 never reaches zero, so that gun fires without end. A positive count stops the
    // gun at the enabled test once it reaches 0.
    if (volleysLeft > 0)
        --volleysLeft;
}

bool GunPart::DecideSuppressed() {
    if (world == nullptr)
        return false;
    bool suppressed = false;
    if (SuppressWhenLow()) {
        // Either test alone is enough to silence the volley.
        if (world->ProjectToScreen(GetWorldPosition()).y > kLowScreenY)
            suppressed = true;
    }
    if (SuppressWhenNear()) {
        const Vec3 own = GetWorldPosition();
        if (PlayerShip* ship = world->Players().GetNearestPlayer(own)) {
            const Vec3 p = ship->GetWorldPosition();
            if (Vec3Length({p.x - own.x, p.y - own.y, p.z - own.z}) < kNearDistance)
                suppressed = true;
        }
    }
    return suppressed;
}

void GunPart::FireBullet(const Vec3& position, float angle, float speed) {
    // Angle 0 points along +x and pi/2 along +z; the y part is always 0.
    Shoot(position, {std::cos(angle) * speed, 0.0f, std::sin(angle) * speed}, 0, 1.0f);
}

float GunPart::AngleToPlayer() {
    if (world == nullptr)
        return 0.0f;
    PlayerShip* ship = world->Players().GetPlayer(3);
    if (ship == nullptr)
        return 0.0f;
    const Vec3 p = ship->GetWorldPosition();
    const Vec3 own = GetWorldPosition();
    return std::atan2(p.z - own.z, p.x - own.x);
}

void GunPart::Reload() {
    shotTimer = FramesBetweenShots();
    shotsLeft = ShotsPerVolley();
    wait = PauseBetweenVolleys();
    volleysLeft = VolleyCount();
}

void GunPart::AimFromParentToPlayer() {
    Object3D* parent = ParentNode();
    if (world == nullptr || parent == nullptr)
        return;
    PlayerShip* ship = world->Players().GetPlayer(3);
    if (ship == nullptr)
        return;
    const Vec3 p = ship->GetWorldPosition();
    const Vec3 from = parent->GetWorldPosition();
    storedAngle = std::atan2(p.z - from.z, p.x - from.x);
}

void GunPart::FireBackward(const Vec3& position, float, float speed) {
    const Vec3 f = GetWorldForward();
    // The angle argument is ignored, and unlike FireBullet the velocity keeps the forward's y
    // part.
    Shoot(position, {-f.x * speed, -f.y * speed, -f.z * speed}, 1, 1.0f);
}

void GunPart::FireBackwardKind0(const Vec3& position, float, float speed) {
    const Vec3 f = GetWorldForward();
    Shoot(position, {-f.x * speed, -f.y * speed, -f.z * speed}, 0, 1.0f);
}

void GunPart::Shoot(const Vec3& position, const Vec3& velocity, int32_t kind, float size) {
    if (world == nullptr)
        return;
    if (WorldEventLog* log = world->GetEventLog()) {
        // builtInSlot is set above 0 only by BuiltInGun, so only those guns get the gunN suffix.
        if (builtInSlot > 0)
            log->RecordFormat("GunShot", "%s %d %.4g %.5g %.5g gun%d", name.IsEmpty() ? "-" : name.Text(),
                              kind, double(size), double(velocity.x), double(velocity.z), builtInSlot);
        else
            log->RecordFormat("GunShot", "%s %d %.4g %.5g %.5g", name.IsEmpty() ? "-" : name.Text(), kind,
                              double(size), double(velocity.x), double(velocity.z));
    }
    world->Bullets().FireEnemyBullet(position, velocity, kind, size);
}

}  // namespace mareldon
