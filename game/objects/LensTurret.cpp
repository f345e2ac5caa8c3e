/*
 * Builds the lens base, its turrets and its core as layer enemies whose kills go to their own
 * death reactions. Each turret built under a lens base claims the base slot that matches its layer
 * name. The base counts the slots still held to step a stage counter, and it opens once the
 * counter passes stage 3. An open base with its core intact stops being a target and throws items
 * every fourth step instead. Turrets of the facing kind turn toward a player each step.
 */
#include "game/objects/LensTurret.h"

#include <cmath>
#include <cstring>

#include "game/objects/DeathReactions.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/WorldEffects.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldServices.h"

namespace mareldon {

namespace {

constexpr const char* kTurretPrefix = "eg_07_lens_houdai:Layer";

// 0 to 3 for the base's turret layers "Layer3" to "Layer6", else -1.
int32_t TurretSlot(const String& name) {
    const size_t length = std::strlen(kTurretPrefix);
    const char* text = name.Text();
    if (std::strncmp(text, kTurretPrefix, length) != 0)
        return -1;
    const char* digit = text + length;
    // Only one digit may follow the prefix. "…Layer5" gives 5 - 3 = 2, while "…Layer2", "…Layer7"
    // and "…Layer36" all give -1.
    if (digit[0] < '3' || digit[0] > '6' || digit[1] != '\0')
        return -1;
    return digit[0] - '0' - LensBaseEnemy::kFirstTurretLayer;
}

}  // namespace

LensHoudaiEnemy::LensHoudaiEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : LayerFormEnemy(parentTask, info, args.durability, args.radius, args.linger, args.bonus, args.explosion,
                     HitRule::kAlways, reactions::LensTurret),
      kind(args.kind) {
    name = info.name;
    // A gun is built only when the gun table has a row for this kind.
    if (const GunRow* row = gunship::LensGun(kind))
        gun = new BuiltInGun(this, world, *row);
    auto* base = dynamic_cast<LensBaseEnemy*>(parentTask);
    const int32_t slot = TurretSlot(info.name);
    // The first turret built on a slot keeps it. A later turret with the same layer name is left
    // out of the base's count, and so is any turret whose parent is not a lens base.
    if (base != nullptr && slot >= 0 && base->turrets[slot] == nullptr)
        base->turrets[slot] = this;
}

void LensHoudaiEnemy::OnUpdatePre() {
    const Vec3 pivot = GetWorldPosition();
    RegisterHitSphere(pivot, radius);
    // Every kind is a target. Only kind 10 also turns, and only when there is a world and that
    // player exists.
    if (kind != kFacing || world == nullptr)
        return;
    PlayerShip* player = world->Players().GetPlayer(3);
    if (player == nullptr)
        return;
    const Vec3 p = player->GetWorldPosition();
    // This turns about y only, using atan2 of the negated z offset and the x offset, so a player
    // straight along +x gives a yaw of 0.
    SetRotation(Vec3{0.0f, std::atan2(-(p.z - pivot.z), p.x - pivot.x), 0.0f});
}

LensBaseEnemy::LensBaseEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : LayerFormEnemy(parentTask, info, args.durability, args.radius, args.linger, args.bonus, args.explosion,
                     HitRule::kAlways, reactions::LensBase) {}

int32_t LensBaseEnemy::TurretsLeft(int32_t count) const {
    int32_t left = 0;
    // Slots past kTurrets are never read, so a count of 6 still checks only 4 slots.
    for (int32_t i = 0; i < count && i < kTurrets; ++i)
        left += turrets[i] != nullptr ? 1 : 0;
    return left;
}

void LensBaseEnemy::OnUpdatePre() {
    if (coreDestroyed == 0) {
        // Each stage waits for one more of the turret layers to be gone.
        bool advance = false;
        // Stages 0 to 2 advance while the first three, two and one slots are all still held. Stage
        // 3 advances at once, and only the default case, reached at stage 4, sets open.
        switch (stageCounter) {
            case 0:
                advance = TurretsLeft(3) == 3;
                break;
            case 1:
                advance = TurretsLeft(2) == 2;
                break;
            case 2:
                advance = TurretsLeft(1) == 1;
                break;
            case 3:
                advance = true;
                break;
            default:
                open = 1;
                break;
        }
        if (advance)
            ++stageCounter;
    }
    const Vec3 pivot = GetWorldPosition();
    // A closed base, or one whose core is destroyed, stays a plain target.
    if (open == 0 || coreDestroyed != 0) {
        RegisterHitSphere(pivot, radius);
        return;
    }
    // The open base offers no hit sphere. Every fourth step it throws one BONUS_M whose x and z
    // velocities each spread over -1 to 1; for example, u = 0.25 gives x = -0.5.
    if (world == nullptr || GetStepCount() % 4 != 0)
        return;
    const float u = random.Range(0.0f, 1.0f);
    const float v = random.Range(0.0f, 1.0f);
    world->Effects().SpawnItem(pivot, Vec3{2.0f * u - 1.0f, 0.0f, 2.0f * v - 1.0f}, "BONUS_M");
}

LensCoreEnemy::LensCoreEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : LayerFormEnemy(parentTask, info, args.durability, args.radius, Enemy::kDefaultLinger, "", "NULL",
                     HitRule::kAlways, reactions::LensCore) {}

}  // namespace mareldon
