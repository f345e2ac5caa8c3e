/*
 * Implements the enemies built from layer rows: a common base that offers hit spheres each step by
 * a chosen rule and runs its death reaction when destroyed, thin subclasses that fix the rule,
 * reaction or linger, a tank turret that turns toward the nearest player, and carriers that build
 * and keep child parts. Parts come from CreateLayerObject, which asks the subclass's BuildPart for
 * each taken layer. Damage on a carrier passes a hit flash to every kept part, limited by a
 * counter that the update step advances.
 */
#include "game/objects/LayerEnemies.h"

#include <cmath>

#include "engine/core/RotationTrack.h"
#include "game/objects/DeathReactions.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldServices.h"

namespace mareldon {

namespace {

// Degrees per radian and radians per degree, for the turret's bearing and turn.
constexpr float kDegrees = 57.29577951f;
constexpr float kRadians = 0.01745329252f;

}  // namespace

LayerFormEnemy::LayerFormEnemy(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue,
                               float hitRadius, int32_t linger, const char* bonusName,
                               const char* explosionName, HitRule hitRule, DeathReaction deathReaction)
    : Enemy(parentTask, info, durabilityValue),
      radius(hitRadius),
      bonus(bonusName),
      explosion(explosionName),
      rule(hitRule),
      reaction(deathReaction) {
    // lingerFrames belongs to Enemy, since PartCarryingEnemy sets it too, so it is assigned here
    // rather than in the initializer list.
    lingerFrames = linger;
}

void LayerFormEnemy::OnUpdatePre() {
    // Each rule offers zero to three spheres this step; a rule not listed offers none.
    switch (rule) {
        case HitRule::kAlways:
            RegisterHitSphere(GetWorldPosition(), radius);
            break;
        case HitRule::kWhenActive:
            if (IsInActiveWindow())
                RegisterHitSphere(GetWorldPosition(), radius);
            break;
        // The nose sphere sits 1.5 units along local -z at three quarters of the radius, so radius
        // 2.0 gives a 1.5 nose sphere.
        case HitRule::kNoseAndBody:
            if (IsInActiveWindow()) {
                Vec3 nose;
                LocalToWorld(nose, Vec3{0.0f, 0.0f, -1.5f});
                RegisterHitSphere(nose, radius * 0.75f);
                RegisterHitSphere(GetWorldPosition(), radius);
            }
            break;
        // The side spheres have a fixed radius of 1.5, whatever the row's radius; only the centre
        // sphere uses it.
        case HitRule::kThreePoint:
            if (IsInActiveWindow()) {
                Vec3 left;
                Vec3 right;
                LocalToWorld(left, Vec3{-2.2f, 0.0f, -2.8f});
                LocalToWorld(right, Vec3{2.2f, 0.0f, -2.8f});
                RegisterHitSphere(left, 1.5f);
                RegisterHitSphere(GetWorldPosition(), radius);
                RegisterHitSphere(right, 1.5f);
            }
            break;
        case HitRule::kWing:
            // Only while the node draws itself, and the radius field is ignored: the spheres come
            // from the fixed table along local x.
            if (nodeDrawSelf != 0) {
                static constexpr float kX[3] = {-1.0f, 0.0f, 1.0f};
                static constexpr float kR[3] = {0.7f, 0.8f, 0.7f};
                for (int i = 0; i < 3; ++i) {
                    Vec3 centre;
                    LocalToWorld(centre, Vec3{kX[i], 0.0f, 0.0f});
                    RegisterHitSphere(centre, kR[i]);
                }
            }
            break;
        case HitRule::kLoneOrControlled:
            // Hit only while this is its parent's sole child, or while the third control flag is
            // set.
            if ((parent != nullptr && parent->childCount == 1) || thirdControlFlag != 0)
                RegisterHitSphere(GetWorldPosition(), radius);
            break;
    }
}

void LayerFormEnemy::OnDestroyed() {
    // No reaction runs without a world, so an enemy destroyed outside a stage leaves nothing
    // behind.
    if (world != nullptr && reaction != nullptr)
        reaction(*this);
}

DropFormEnemy::DropFormEnemy(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue,
                             float hitRadius, int32_t linger, const char* bonusName,
                             const char* explosionName, DeathReaction deathReaction, HitRule hitRule)
    : LayerFormEnemy(parentTask, info, durabilityValue, hitRadius, linger, bonusName, explosionName, hitRule,
                     deathReaction) {}

LayerTankEnemy::LayerTankEnemy(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue,
                               float hitRadius, int32_t linger, const char* bonusName,
                               const char* explosionName, const Vec3& scale)
    : LayerFormEnemy(parentTask, info, durabilityValue, hitRadius, linger, bonusName, explosionName,
                     HitRule::kAlways, nullptr) {
    scorchScale = scale;
    // Replaces the null reaction handed to the base; the hit rule stays kAlways.
    reaction = reactions::TankLayer;
}

EmitterFormEnemy::EmitterFormEnemy(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue,
                                   float hitRadius, const char* bonusName, const char* explosionName,
                                   int32_t linger, HitRule hitRule, DeathReaction deathReaction)
    : LayerFormEnemy(parentTask, info, durabilityValue, hitRadius, linger, bonusName, explosionName, hitRule,
                     deathReaction) {}

DurabilityFormEnemy::DurabilityFormEnemy(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue,
                                         DeathReaction deathReaction)
    : LayerFormEnemy(parentTask, info, durabilityValue, 0.0f, kDefaultLinger, "NULL", "NULL", HitRule::kWing,
                     deathReaction) {}

LayerTankTurret::LayerTankTurret(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue,
                                 float hitRadius, const char* text, const char* itemName, float offset,
                                 Turn turnRule)
    : LayerFormEnemy(parentTask, info, durabilityValue, hitRadius, kDefaultLinger, text, itemName,
                     HitRule::kAlways, nullptr),
      angleOffset(offset),
      turnSpeed(turnRule == Turn::kSecond ? kSecondTurnSpeed : kTurnSpeed),
      turn(turnRule) {
    // The turret always dies with the scorch drop, overriding the null reaction passed to the
    // base.
    reaction = reactions::ScorchDrop;
}

float LayerTankTurret::Bearing(const Vec3& local, float offset) {
    // The offset is in radians, added before conversion; a target straight ahead on local +z gives
    // 0, one on local -x gives 90.
    return (std::atan2(-local.x, local.z) + offset) * kDegrees;
}

float LayerTankTurret::TurnFor(Turn rule, float b, float speed) {
    // The tank rule turns positive for bearings in (10, 170) and negative in (-170, -10); within
    // 10 degrees of dead ahead or dead behind it holds still, so bearing 45 gives +speed.
    if (rule == Turn::kTank) {
        if (b > 10.0f && b < 170.0f)
            return speed;
        if (b > -170.0f && b < -10.0f)
            return -speed;
        return 0.0f;
    }
    // Every other rule turns the opposite way for bearings in [10, 170).
    if (b >= 10.0f && b < 170.0f)
        return -speed;
    // Out of reach while the bearing stays in (-180, 180]; kept as the rule was made.
    if (b > 190.0f && b < 350.0f)
        return speed;
    return 0.0f;
}

void LayerTankTurret::OnUpdatePre() {
    const Vec3 pivot = GetWorldPosition();
    // The sphere is offered every step, before the world or a target is checked.
    RegisterHitSphere(pivot, radius);
    if (world == nullptr)
        return;
    PlayerShip* target = world->Players().GetNearestPlayer(pivot);
    if (target == nullptr)
        return;
    // The target's position in this turret's own frame, so the bearing is relative to its current
    // facing.
    const Vec3 local = Vec3TransformCoord(target->GetWorldPosition(), GetInverseWorldMatrix());
    const float degrees = TurnFor(turn, Bearing(local, angleOffset), turnSpeed);
    if (degrees == 0.0f)
        return;
    // Post-multiplying turns about the turret's local y axis by the chosen degrees.
    SetQuaternion(QuaternionMultiply(GetQuaternion(), EulerToQuaternion(0.0f, degrees * kRadians, 0.0f)));
}

CarriedPart::CarriedPart(TaskObject* parentTask, NodeSpawnInfo& info)
    : LayerEnemy(parentTask, info, 1.0f, 0.0f, String("NULL")) {}

PartCarryingEnemy::PartCarryingEnemy(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue,
                                     void (*deathReaction)(Enemy&))
    : Enemy(parentTask, info, durabilityValue), reaction(deathReaction) {}

Object3D* PartCarryingEnemy::CreateLayerObject(Object3D* parentNode, const RefPtr<ModelNodeData>& record,
                                               const String& name, const RefPtr<RenderBatch>& drawSet,
                                               const std::vector<ParamTrack>* params) {
    // A null return leaves layers this carrier does not take to the caller.
    if (!TakesLayer(name))
        return nullptr;
    NodeSpawnInfo info;
    info.InitLayer(world, name, record, drawSet, params, 0);
    // The count rises before storing, so the part goes at index partCount - 1 and the count
    // includes parts past the limit.
    ++partCount;
    Enemy* part = BuildPart(parentNode, info);
    // The arrays hold six: a further part is built but not kept.
    if (partCount <= kMaxParts)
        parts[partCount - 1] = part;
    // The layer data is released once the part holds what it needs.
    info.ReleaseLayer();
    return part;
}

void PartCarryingEnemy::OnDamaged(float damage, uint32_t playerMask) {
    (void)damage;
    (void)playerMask;
    // The counter is reset here and advanced once per update, so at least two updates must pass
    // between flashes.
    if (flashCounter <= 1)
        return;
    // Slots not filled yet stay null and are skipped.
    for (Enemy* part : parts) {
        if (part != nullptr)
            part->hitFlashPending = 1;
    }
    flashCounter = 0;
}

void PartCarryingEnemy::OnUpdatePre() {
    // Stand-in for the step the carriers' own code gives them.
    ++flashCounter;
    if (IsInActiveWindow())
        RegisterHitSphere(GetWorldPosition(), kStandInRadius);
}

void PartCarryingEnemy::OnDestroyed() {
    if (world != nullptr && reaction != nullptr)
        reaction(*this);
}

Enemy* HoverEnemyBase::BuildPart(Object3D* parentNode, NodeSpawnInfo& info) {
    return new CarriedPart(parentNode, info);
}

HoverEnemy::HoverEnemy(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue)
    : HoverEnemyBase(parentTask, info, durabilityValue, reactions::Hover) {}

HoverEnemy2::HoverEnemy2(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue)
    : HoverEnemyBase(parentTask, info, durabilityValue, reactions::Hover2) {}

HoverEnemy3::HoverEnemy3(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue)
    : HoverEnemyBase(parentTask, info, durabilityValue, reactions::Hover3) {}

HeavyTankEnemy::HeavyTankEnemy(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue,
                               int32_t linger)
    : PartCarryingEnemy(parentTask, info, durabilityValue, reactions::HeavyTank) {
    lingerFrames = linger;
}

Enemy* HeavyTankEnemy::BuildPart(Object3D* parentNode, NodeSpawnInfo& info) {
    // Each carried part is a turret of durability 1 and radius 0 with the default turn rule.
    return new LayerTankTurret(parentNode, info, 1.0f, 0.0f, "3.141593", "NULL", 0.0f);
}

}  // namespace mareldon
