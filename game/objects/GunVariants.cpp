/*
 * Implements TableGun, whose volley numbers come from a GunRow and whose operations forward to the
 * row's function pointers, together with the shared variants in namespace gun. The constructors
 * copy the row's numbers into the gun's own fields, so the setup hook or the owning enemy can
 * change them per gun; everything else is read through a reference to the row. Volley-start hooks
 * aim and set storedSpeed, per-step hooks adjust the gun on every active step, and shot patterns
 * turn the angle and speed the base passes in into one or more Shoot calls. Several patterns
 * ignore the passed values and use the gun's forward or its own fields instead.
 */
#include "game/objects/GunVariants.h"

#include "engine/core/Random.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldStage.h"

namespace mareldon {

TableGun::TableGun(Object3D* parent, NodeSpawnInfo& info, const GunRow& row)
    : GunPart(parent, info),
      row(row),
      shots(row.shots),
      gap(row.gap),
      pause(row.pause),
      volleys(row.volleys),
      delay(row.delay) {
    // Runs after the copies, so whatever setup writes into shots, delay or other fields stays. The
    // row is held by reference and must outlive the gun.
    if (row.setup != nullptr)
        row.setup(*this);
}

TableGun::TableGun(TaskObject* parent, WorldServices* world, const GunRow& row)
    : GunPart(parent, world),
      row(row),
      shots(row.shots),
      gap(row.gap),
      pause(row.pause),
      volleys(row.volleys),
      delay(row.delay) {
    if (row.setup != nullptr)
        row.setup(*this);
}

// Called from the base's volley machine, with BulletSpeed (storedSpeed) and AngleToPlayer already
// evaluated.
void TableGun::FireBullet(const Vec3& position, float angle, float speed) {
    if (row.fire != nullptr)
        row.fire(*this, position, angle, speed);
    else
        gun::Single(*this, position, angle, speed);
}

float TableGun::AngleToPlayer() {
    // With aimAtPlayer set, the gun aims straight at the ship on every shot; otherwise it fires
    // along whatever the hooks left in storedAngle.
    return row.aimAtPlayer ? GunPart::AngleToPlayer() : storedAngle;
}

void TableGun::OnVolleyStart() {
    if (row.start != nullptr)
        row.start(*this);
}

void TableGun::OnShotFired() {
    if (row.afterShot != nullptr)
        row.afterShot(*this);
}

void TableGun::OnActiveStep() {
    if (row.step != nullptr)
        row.step(*this);
}

// Returns false without writing to out when there is no world or no ship, so callers keep their
// previous angle.
bool TableGun::PlayerPosition(Vec3& out) {
    PlayerShip* ship = world != nullptr ? world->Players().GetPlayer(3) : nullptr;
    if (ship == nullptr)
        return false;
    out = ship->GetWorldPosition();
    return true;
}

bool TableGun::NearestPlayerPosition(Vec3& out) {
    PlayerShip* ship = world != nullptr ? world->Players().GetNearestPlayer(GetWorldPosition()) : nullptr;
    if (ship == nullptr)
        return false;
    out = ship->GetWorldPosition();
    return true;
}

namespace gun {

namespace {

Vec3 Times(const Vec3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}

// The forward turned about y by `angle`.
Vec3 TurnedAboutY(const Vec3& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Worked: v = (1,0,0) turned by pi/2 gives (0,0,-1); an angle of 0 returns v unchanged.
    return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

void AimAt(TableGun& gun, const Vec3& player) {
    const Vec3 own = gun.GetWorldPosition();
    // The angle runs from the gun to the point in the x/z plane; a point 5 units along +z gives
    // pi/2.
    gun.storedAngle = std::atan2(player.z - own.z, player.x - own.x);
}

void SetSpeed(TableGun& gun) {
    // A row speed of 0 leaves storedSpeed as it was, so a speed given through AddGun or raised by
    // other hooks survives.
    if (gun.row.speed != 0.0f)
        gun.storedSpeed = gun.row.speed;
}

}  // namespace

void AimSpeed(TableGun& gun) {
    Vec3 p;
    if (gun.PlayerPosition(p))
        AimAt(gun, p);
    SetSpeed(gun);
}

void ProjectedAimSpeed(TableGun& gun) {
    Vec3 p;
    if (gun.PlayerPosition(p))
        gun.storedAngle = gun.world->Players().ProjectedAimAngle(gun.GetWorldPosition(), p);
    SetSpeed(gun);
}

void AimRandomSpeed(TableGun& gun) {
    Vec3 p;
    if (gun.PlayerPosition(p))
        AimAt(gun, p);
    // Drawn from the gun's own generator, so the world's shared sequence is not advanced.
    gun.storedSpeed = gun.random.Range(gun.row.a, gun.row.b);
}

void AimDifficultySpeed(TableGun& gun) {
    Vec3 p;
    if (gun.PlayerPosition(p))
        AimAt(gun, p);
    DifficultySpeed(gun);
}

void DifficultySpeed(TableGun& gun) {
    const float scale = gun.world != nullptr ? gun.world->Stage().GetDifficultyScale() : 0.0f;
    // Worked: a scale of 1.0 with row.a 0.01 and row.b 0.06 gives 0.0606. Without a world the
    // scale counts as 0.
    gun.storedSpeed = (scale + gun.row.a) * gun.row.b;
}

void AimNearestSpeed(TableGun& gun) {
    Vec3 p;
    if (gun.NearestPlayerPosition(p))
        AimAt(gun, p);
    SetSpeed(gun);
}

void SpeedOnly(TableGun& gun) {
    gun.storedSpeed = gun.row.speed;
}

void SpeedThenAimFromParent(TableGun& gun) {
    gun.storedSpeed = 0.08f;
    gun.AimFromParentToPlayer();
}

void TorisanBeamStart(TableGun& gun) {
    gun.storedSpeed = 0.11f;
    Vec3 p;
    if (gun.PlayerPosition(p))
        AimAt(gun, p);
    // counter counts the volleys started.
    gun.counter += 1;
}

void VectorToPlayer(TableGun& gun) {
    Vec3 p;
    if (!gun.PlayerPosition(p))
        return;
    const Vec3 own = gun.GetWorldPosition();
    const Vec3 d = {p.x - own.x, p.y - own.y, p.z - own.z};
    const float length = Vec3Length(d);
    // On the ship itself there is no direction: keep the last one.
    if (!(length > 0.0f) || !std::isfinite(length))
        return;
    // Worked: a ship at offset (3,0,4) has length 5, which gives (0.108, 0, 0.144).
    gun.vector = Times(d, 0.18f / length);
}

void AimSpreadSpeed(TableGun& gun) {
    Vec3 p;
    if (gun.PlayerPosition(p))
        AimAt(gun, p);
    SetSpeed(gun);
    // A new offset is drawn each volley; patterns that add second to storedAngle after every shot
    // sweep by it.
    gun.second = gun.random.Range(-10.0f * kDegree, 10.0f * kDegree);
}

void ForwardAngle(TableGun& gun) {
    const Vec3 f = gun.GetWorldForward();
    // The forward's y part is dropped, and the angle comes from its x and z parts.
    gun.storedAngle = std::atan2(f.z, f.x);
    gun.second = 0.0f;
}

void ForwardVector(TableGun& gun) {
    gun.vector = gun.GetWorldForward();
}

void ProjectedAimFromAbove(TableGun& gun) {
    Vec3 p;
    if (gun.NearestPlayerPosition(p)) {
        Vec3 from;
        // The aim is taken from the point 10 units up the gun's local y axis.
        gun.LocalToWorld(from, {0.0f, 10.0f, 0.0f});
        gun.storedAngle = gun.world->Players().ProjectedAimAngle(from, p);
    }
    gun.storedSpeed = 0.1f;
    // Zeroing second and spin restarts the shot count and turn that StageTenTriads keeps in them.
    gun.second = 0.0f;
    gun.spin = 0.0f;
}

void Aim(TableGun& gun) {
    Vec3 p;
    if (gun.PlayerPosition(p))
        AimAt(gun, p);
}

void AimFromParent(TableGun& gun) {
    gun.AimFromParentToPlayer();
}

void TurnParentToPlayer(TableGun& gun) {
    Object3D* parent = gun.ParentNode();
    Vec3 p;
    if (parent == nullptr || !gun.PlayerPosition(p))
        return;
    const Vec3 q = parent->GetWorldPosition();
    // The parent's yaw comes from the negated z difference less a quarter turn. storedAngle is
    // measured from the parent's position, not the gun's.
    parent->SetRotation({0.0f, std::atan2(-(p.z - q.z), p.x - q.x) - kPi / 2.0f, 0.0f});
    gun.storedAngle = std::atan2(p.z - q.z, p.x - q.x);
}

void OnionSide(TableGun& gun) {
    Object3D* parent = gun.ParentNode();
    if (parent == nullptr)
        return;
    const float parentX = parent->GetWorldPosition().x;
    // A parent at larger x than the gun gives -135 degrees; otherwise the angle is -45 degrees.
    gun.storedAngle = parentX > gun.GetWorldPosition().x ? -135.0f * kDegree : -45.0f * kDegree;
}

void SpeedUpAimNearest(TableGun& gun) {
    // Each call adds 0.0008 with no upper bound.
    gun.storedSpeed += 0.0008f;
    Vec3 p;
    if (gun.NearestPlayerPosition(p))
        AimAt(gun, p);
}

void SpeedUpWhileSlow(TableGun& gun) {
    if (gun.storedSpeed < 0.1f)
        gun.storedSpeed += 0.01f;
}

void CountModulo5(TableGun& gun) {
    // Cycles through 0, 1, 2, 3, 4 and back to 0.
    gun.counter = (gun.counter + 1) % 5;
}

void Single(TableGun& gun, const Vec3& p, float angle, float speed) {
    gun.Shoot(p, AngleVelocity(angle, speed), gun.row.kind, gun.row.size);
}

void RandomSpray(TableGun& gun, const Vec3& p, float, float speed) {
    // The direction is fixed once from the speed passed in; the angle is ignored.
    const Vec3 back = Times(gun.GetWorldForward(), -speed);
    for (int i = 0; i < 3; ++i) {
        // Takes effect from the next call: this one fires at the speed passed in.
        gun.storedSpeed = gun.random.Range(0.16f, 0.8f);
        Vec3 at = p;
        at.x += gun.random.Range(-0.15f, 0.15f);
        // Each of the three kind 14 bullets is shifted up to 0.15 along x.
        gun.Shoot(at, back, 14, 1.0f);
    }
}

void SingleForward(TableGun& gun, const Vec3& p, float, float speed) {
    gun.Shoot(p, Times(gun.GetWorldForward(), speed), gun.row.kind, gun.row.size);
}

void TripleForward(TableGun& gun, const Vec3& p, float, float speed) {
    const Vec3 f = gun.GetWorldForward();
    // All three share one direction at 100, 90 and 80 percent of the speed, so they string out
    // along a single line.
    gun.Shoot(p, Times(f, speed * 1.0f), 10, 1.0f);
    gun.Shoot(p, Times(f, speed * 0.9f), 10, 0.9f);
    gun.Shoot(p, Times(f, speed * 0.8f), 10, 0.9f);
}

void Backward(TableGun& gun, const Vec3& p, float, float speed) {
    gun.Shoot(p, Times(gun.GetWorldForward(), -speed), 11, 1.0f);
}

void JitteredBackward(TableGun& gun, const Vec3& p, float, float speed) {
    const Vec3 f = gun.GetWorldForward();
    for (int i = 0; i < 3; ++i) {
        Vec3 at = p;
        at.y += gun.random.Range(-0.01f, 0.01f);
        at.x += gun.random.Range(-0.01f, 0.01f);
        at.z += gun.random.Range(-0.01f, 0.01f);
        // Each bullet moves backward at 1 to 1.6 times the speed.
        const float factor = gun.random.Range(1.0f, 1.6f);
        gun.Shoot(at, Times(f, -(speed * factor)), 24, 1.0f);
    }
}

void Stream(TableGun& gun, const Vec3& p, float, float speed) {
    // Fires only on playing stage 2. Elsewhere the call shoots nothing, but the volley machine
    // still counts the shot.
    if (gun.world == nullptr || gun.world->Stage().GetPlayingStage() != 2)
        return;
    static constexpr float kFactors[5] = {1.0f, 0.95f, 0.9f, 0.85f, 0.8f};
    static constexpr float kSizes[5] = {1.0f, 0.8f, 0.85f, 0.8f, 0.7f};
    const Vec3 at = {p.x, p.y, p.z - 0.8f};
    Vec3 player;
    if (!gun.PlayerPosition(player))
        return;
    // The aim is recomputed from the shifted muzzle; the passed angle is ignored.
    const float angle = std::atan2(player.z - at.z, player.x - at.x);
    // Worked: a speed of 0.1 gives bullets at 0.1, 0.095, 0.09, 0.085 and 0.08, all on one
    // heading.
    for (int i = 0; i < 5; ++i)
        gun.Shoot(at, AngleVelocity(angle, speed * kFactors[i]), 11, kSizes[i]);
}

void FivePiece(TableGun& gun, const Vec3& p, float angle, float speed) {
    const Vec3 f = gun.GetWorldForward();
    // The two aimed bullets use fixed speeds; only the three along the forward use the passed
    // speed.
    gun.Shoot(p, AngleVelocity(angle, 0.03f), 10, 1.0f);
    gun.Shoot(p, AngleVelocity(angle, 0.06f), 10, 1.0f);
    gun.Shoot(p, Times(f, speed), 11, 1.0f);
    gun.Shoot(p, Times(f, speed * 1.1f), 40, 1.0f);
    gun.Shoot(p, Times(f, speed * 1.2f), 11, 1.0f);
}

void CountedBurst(TableGun& gun, const Vec3& p, float angle, float speed) {
    // Uses bit 3 of counter: calls 0 to 7 fire, calls 8 to 15 stay silent, and the pattern
    // repeats.
    if ((gun.counter & 8) == 0)
        gun.Shoot(p, AngleVelocity(angle, speed), 10, 1.0f);
    gun.counter += 1;
}

void CountedBurst16(TableGun& gun, const Vec3& p, float angle, float speed) {
    // Uses bit 4: 16 calls fire, then 16 are skipped.
    if ((gun.counter & 16) == 0)
        gun.Shoot(p, AngleVelocity(angle, speed), 10, 1.0f);
    gun.counter += 1;
}

void SideSpread(TableGun& gun, const Vec3& p, float angle, float speed) {
    // row.a shifts the muzzle sideways and z moves 0.3; each of the three bullets gets its own
    // random spread.
    const Vec3 at = {p.x + gun.row.a, p.y, p.z + 0.3f};
    for (int i = 0; i < 3; ++i) {
        const float offset = gun.random.Range(-5.0f * kDegree, 5.0f * kDegree);
        gun.Shoot(at, AngleVelocity(angle + offset, speed), 1, 1.0f);
    }
}

void ThreeWayQuaternion(TableGun& gun, const Vec3& p, float, float) {
    // Ignores both passed values: the speed comes from storedSpeed, and the heading is the forward
    // turned 5 degrees each way.
    const Vec3 f = gun.GetWorldForward();
    const float speed = gun.storedSpeed;
    gun.Shoot(p, Times(TurnedAboutY(f, -5.0f * kDegree), speed), 16, 1.0f);
    gun.Shoot(p, Times(f, speed), 30, 1.0f);
    gun.Shoot(p, Times(TurnedAboutY(f, 5.0f * kDegree), speed), 16, 1.0f);
}

void WideThreeWay(TableGun& gun, const Vec3& p, float angle, float speed) {
    // On playing stage 1 the fan follows the forward; on other stages it follows the passed angle.
    // Both spread 40 degrees each way.
    if (gun.world != nullptr && gun.world->Stage().GetPlayingStage() == 1) {
        const Vec3 f = gun.GetWorldForward();
        gun.Shoot(p, Times(TurnedAboutY(f, -40.0f * kDegree), speed), 16, 1.0f);
        gun.Shoot(p, Times(TurnedAboutY(f, 40.0f * kDegree), speed), 16, 1.0f);
        gun.Shoot(p, Times(f, speed), 16, 1.0f);
        return;
    }
    gun.Shoot(p, AngleVelocity(angle - 40.0f * kDegree, speed), 16, 1.0f);
    gun.Shoot(p, AngleVelocity(angle, speed), 16, 1.0f);
    gun.Shoot(p, AngleVelocity(angle + 40.0f * kDegree, speed), 16, 1.0f);
}

void ForwardOwnSpeed(TableGun& gun, const Vec3& p, float, float) {
    gun.Shoot(p, Times(gun.GetWorldForward(), gun.storedSpeed), gun.row.kind, 1.0f);
}

void LooseForward(TableGun& gun, const Vec3& p, float, float speed) {
    // Draws from the world's generator, not the gun's, so it advances the shared sequence.
    Random& random = gun.world->GetRandom();
    const float fast = speed + random.Range(0.0f, 0.07f);
    Vec3 at = p;
    at.x += random.Range(-0.5f, 0.5f);
    gun.Shoot(at, Times(gun.GetWorldForward(), fast), gun.row.kind, 1.0f);
}

void ThreeWayAtPlayer(TableGun& gun, const Vec3& p, float, float speed) {
    Vec3 player;
    if (!gun.PlayerPosition(player))
        return;
    // The aim is taken from the shot position and the passed angle is ignored. With no ship,
    // nothing is fired.
    const float base = std::atan2(player.z - p.z, player.x - p.x);
    gun.Shoot(p, AngleVelocity(base - 10.0f * kDegree, speed), gun.row.kind, 1.0f);
    gun.Shoot(p, AngleVelocity(base, speed), gun.row.kind, 1.0f);
    gun.Shoot(p, AngleVelocity(base + 10.0f * kDegree, speed), gun.row.kind, 1.0f);
}

void LobOrSpray(TableGun& gun, const Vec3& p, float, float speed) {
    const Vec3 f = gun.GetWorldForward();
    // A forward whose y part exceeds 0.8 points mostly up, and such a gun lobs one bullet at the
    // projected aim.
    if (f.y + 0.0f * (f.x + f.z) > 0.8f) {
        Vec3 player;
        if (!gun.PlayerPosition(player))
            return;
        const float angle = gun.world->Players().ProjectedAimAngle(p, player);
        const float size = gun.random.Range(0.8f, 1.2f);
        gun.Shoot(p, AngleVelocity(angle, speed), 0, size);
        return;
    }
    // Otherwise the gun fires only while bit 2 of the step count is clear.
    if ((gun.GetStepCount() & 4) != 0)
        return;
    Object3D* parent = gun.ParentNode();
    if (parent == nullptr)
        return;
    const Vec3 from = parent->GetWorldPosition();
    // The bullet flies along the line from the parent's position through the muzzle, scaled to a
    // speed of 0.1 to 0.12.
    const Vec3 d = {p.x - from.x, p.y - from.y, p.z - from.z};
    const float length = Vec3Length(d);
    if (!(length > 0.0f))
        return;
    const float fast = gun.random.Range(0.1f, 0.12f);
    const float size = gun.random.Range(0.8f, 1.2f);
    gun.Shoot(p, Times(d, fast / length), 10, size);
}

void FanAndAimed(TableGun& gun, const Vec3& p, float, float speed) {
    const int32_t k = gun.counter;
    // Worked: counter 10 gives 265, 270, 275, 280 and 285 degrees; counter 0 gives one bullet at
    // 275; a negative counter gives none.
    for (int32_t degrees = 275 - k; degrees <= 275 + k; degrees += 5)
        gun.Shoot(p, AngleVelocity(float(degrees) * kDegree, speed), 11, 1.0f);
    Vec3 player;
    if (!gun.PlayerPosition(player))
        return;
    const float aim = gun.world->Players().ProjectedAimAngle(p, player);
    const float offset = gun.random.Range(-4.0f * kDegree, 4.0f * kDegree);
    float fast = gun.random.Range(0.12f, 0.15f);
    const float size = gun.random.Range(0.8f, 1.2f);
    int32_t sprite = 10;
    // Half the time, the aimed bullet is sprite 1 at 60 percent of its drawn speed.
    if ((gun.random.Next() & 1) != 0) {
        sprite = 1;
        fast *= 0.6f;
    }
    gun.Shoot(p, AngleVelocity(aim + offset, fast), sprite, size);
}

void TurnedNothing(TableGun& gun, const Vec3&, float, float) {
    // These guns turn their forward 60 degrees each way and fire nothing.
    const Vec3 f = gun.GetWorldForward();
    gun.vector = TurnedAboutY(f, -60.0f * kDegree);
    // Only this second value remains in vector.
    gun.vector = TurnedAboutY(f, 60.0f * kDegree);
}

}  // namespace gun

}  // namespace mareldon
