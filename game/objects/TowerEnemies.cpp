/*
 * Defines the fixed ground enemies of a stage. Towers and batteries burn for a while after being
 * destroyed, a big battery turns toward a player in bursts, and a turret eases toward the nearest
 * player. Each registers its hit sphere in OnUpdatePre. The destroyable ones record the step of
 * death in OnDestroyed, and the burn in OnUpdatePre counts from that step; a tower leaves a
 * WreckModel when its burn ends. IsAlive reads only the removed flag, which OnUpdatePre sets.
 */
#include "game/objects/TowerEnemies.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RotationTrack.h"
#include "game/objects/DeathReactions.h"
#include "game/objects/WreckModel.h"
#include "game/stage/Emitters.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldServices.h"

namespace mareldon {

namespace {

// Scales the degree turn returned by Turn into radians for EulerToQuaternion.
constexpr float kRadians = 0.01745329252f;

}  // namespace

// Keeps the wreck model name for TowerEnemy, which builds the wreck when its burn ends.
WreckFormEnemy::WreckFormEnemy(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue,
                               float hitRadius, const char* wreck, int32_t linger, const char* bonusName,
                               const char* explosionName, DeathReaction deathReaction)
    : LayerFormEnemy(parentTask, info, durabilityValue, hitRadius, linger, bonusName, explosionName,
                     HitRule::kAlways, deathReaction),
      wreckModel(wreck) {}

TowerEnemy::TowerEnemy(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue, float hitRadius,
                       const char* wreck, int32_t linger, const char* bonusName, const char* explosionName)
    : WreckFormEnemy(parentTask, info, durabilityValue, hitRadius, wreck, linger, bonusName, explosionName,
                     reactions::Tower) {}

bool TowerEnemy::IsAlive() {
    return removed == 0;
}

void TowerEnemy::OnUpdatePre() {
    // Once removed, the tower does nothing more, and IsAlive reports it gone.
    if (removed != 0)
        return;
    if (durability > 0.0f) {
        RegisterHitSphere(GetWorldPosition(), radius);
        return;
    }
    const int32_t frame = GetStepCount();
    // The tower burns while no more than kBurnSteps steps have passed since timeOfDeath.
    // Explosions come only on steps with bit 1 of the count set, so two steps on and two off:
    // steps 2, 3, 6, 7 and so on.
    if (frame - timeOfDeath <= kBurnSteps) {
        if ((frame & 2) != 0 && world != nullptr)
            reaction::Emitter(*this, 7.0f, 1, 2, 10, "EXPLOSION_SG01");
        return;
    }
    // After the burn, the wreck takes the tower's place and the tower is removed. This runs once,
    // because removed stops all later steps.
    WreckModel::CreateFor(*this, wreckModel);
    removed = 1;
}

void TowerEnemy::OnDestroyed() {
    // The burn in OnUpdatePre counts from this step.
    timeOfDeath = GetStepCount();
    LayerFormEnemy::OnDestroyed();
}

BatteryEnemy::BatteryEnemy(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue,
                           float hitRadius, const char* itemName)
    : LayerFormEnemy(parentTask, info, durabilityValue, hitRadius, kDefaultLinger, itemName, "NULL",
                     HitRule::kAlways, reactions::Battery) {}

bool BatteryEnemy::IsAlive() {
    return removed == 0;
}

void BatteryEnemy::OnUpdatePre() {
    if (removed != 0)
        return;
    if (durability > 0.0f) {
        RegisterHitSphere(GetWorldPosition(), radius);
        return;
    }
    // Unlike the tower, a battery emits on every burn step and leaves no wreck.
    if (GetStepCount() - timeOfDeath <= kBurnSteps) {
        reaction::Emitter(*this, 5.0f, 1, 2, 10, "EXPLOSION_ita_LA01");
        return;
    }
    removed = 1;
}

void BatteryEnemy::OnDestroyed() {
    timeOfDeath = GetStepCount();
    LayerFormEnemy::OnDestroyed();
}

BigBatteryEnemy::BigBatteryEnemy(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue,
                                 float hitRadius, float speed, int32_t pause, float offset)
    : LayerFormEnemy(parentTask, info, durabilityValue, hitRadius, kDefaultLinger, "BONUS_L",
                     "EXPLOSION_LG01", HitRule::kAlways, reactions::BigTurret),
      angleOffset(offset),
      pauseLength(pause),
      turnSpeed(speed) {}

float BigBatteryEnemy::Turn(float b) {
    // While pausing, no turn is returned until pauseCounter reaches pauseLength. Then turnSteps
    // resets, so the turn ramps up again from turnSpeed.
    if (pausing != 0) {
        if (++pauseCounter >= pauseLength) {
            pauseCounter = 0;
            turnSteps = 0;
            pausing = 0;
        }
        return 0.0f;
    }
    ++turnSteps;
    // The turn grows by 0.1 degree each step: with turnSpeed 0.5, the third step turns 0.8.
    const float turn = float(turnSteps) * 0.1f + turnSpeed;
    // b is the target bearing. Below 180 the battery turns positively and above 180 negatively,
    // and a direction already taken is kept until the bearing leaves its half.
    if (b >= 1.0f && b < 180.0f && lastDirection != kNegative) {
        lastDirection = kPositive;
        return turn;
    }
    if (b > 180.0f && b < 359.0f && lastDirection != kPositive) {
        lastDirection = kNegative;
        return -turn;
    }
    // The battery stops and starts a pause when the bearing is within a degree of 0 or 360,
    // exactly 180, or has crossed to the other half during a turn.
    pausing = 1;
    lastDirection = kNone;
    return 0.0f;
}

void BigBatteryEnemy::OnUpdatePre() {
    const Vec3 pivot = GetWorldPosition();
    // The hit sphere is registered every step, whatever the durability.
    RegisterHitSphere(pivot, radius);
    if (world == nullptr)
        return;
    // The battery aims only at GetPlayer(3); with no such player it does not turn.
    PlayerShip* target = world->Players().GetPlayer(3);
    if (target == nullptr)
        return;
    const Vec3 local = Vec3TransformCoord(target->GetWorldPosition(), GetInverseWorldMatrix());
    // The bearing is taken in the battery's local space, through the inverse world matrix, and the
    // yaw below is combined with the current rotation.
    lastAngle = LayerTankTurret::Bearing(local, angleOffset);
    const float degrees = Turn(lastAngle);
    if (degrees != 0.0f)
        SetQuaternion(QuaternionMultiply(GetQuaternion(), EulerToQuaternion(0.0f, degrees * kRadians, 0.0f)));
}

SmoothTurret::SmoothTurret(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue,
                           float hitRadius, const char* text, const char* itemName, float offset)
    : LayerFormEnemy(parentTask, info, durabilityValue, hitRadius, kDefaultLinger, text, itemName,
                     HitRule::kAlways, reactions::ScorchDrop),
      angleOffset(offset) {}

void SmoothTurret::OnUpdatePre() {
    const Vec3 pivot = GetWorldPosition();
    RegisterHitSphere(pivot, radius);
    if (world == nullptr)
        return;
    // The turret follows whichever player is nearest to its pivot this step.
    PlayerShip* target = world->Players().GetNearestPlayer(pivot);
    if (target == nullptr)
        return;
    const Vec3 local = Vec3TransformCoord(target->GetWorldPosition(), GetInverseWorldMatrix());
    const Vec3& pivotLocal = GetPivot();
    const Vec3 toward = {local.x - pivotLocal.x, local.y - pivotLocal.y, local.z - pivotLocal.z};
    const float length = Vec3Length(toward);
    // A target at the pivot, or a NaN length, gives no direction, so the turret keeps its
    // rotation.
    if (!(length > 1e-6f))
        return;
    const Vec3 u = {toward.x / length, toward.y / length, toward.z / length};
    // From the forward (local +z) onto u, about their cross product; the angle's sign is
    // this engine's quaternion handedness.
    const Vec3 axis = {-u.y, u.x, 0.0f};
    const float axisLength = Vec3Length(axis);
    // The clamp keeps acos in range when rounding puts u.z slightly past ±1.
    const float angle = std::acos(std::clamp(u.z, -1.0f, 1.0f));
    Quaternion turn{0.0f, 0.0f, 0.0f, 1.0f};
    // A target straight ahead gives a zero axis and leaves turn as the identity.
    if (axisLength > 1e-6f) {
        // Dividing by axisLength normalises the axis, whose length is the sine of the angle. For
        // example, a target at local (1, 0, 0) gives axis (0, 1, 0), an angle of 90 degrees and
        // turn (0, 0.707, 0, 0.707).
        const float s = std::sin(angle * 0.5f) / axisLength;
        turn = {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
    } else if (u.z < 0.0f) {
        // Straight behind: half a turn about y.
        turn = {0.0f, 1.0f, 0.0f, 0.0f};
    }
    const Quaternion& current = GetQuaternion();
    // Each step moves only the fraction kFollow of the way toward the full turn, so the turret
    // eases onto the target.
    SetQuaternion(QuaternionSlerp(current, QuaternionMultiply(current, turn), kFollow));
}

}  // namespace mareldon
