/*
 * Each step, makes a single-layer enemy a target sphere of its hit radius at its pivot. On its
 * kill it drops its named item unless the name is "NULL", then the explosion effect, both at the
 * pivot and at rest.
 */
#include "game/objects/LayerEnemy.h"

#include "game/stage/WorldEffects.h"
#include "game/stage/WorldServices.h"

namespace mareldon {

LayerEnemy::LayerEnemy(TaskObject* parentTask, NodeSpawnInfo& info, float durability, float hitRadius,
                       const String& name, AttachKind kind)
    : Enemy(parentTask, info, durability, kind), radius(hitRadius), itemName(name) {}

void LayerEnemy::OnUpdatePre() {
    RegisterHitSphere(GetWorldPosition(), radius);
}

void LayerEnemy::OnDestroyed() {
    if (world == nullptr)
        return;
    const Vec3 pivot = GetWorldPosition();
    if (!itemName.Equals("NULL"))
        world->Effects().SpawnItem(pivot, Vec3{0.0f, 0.0f, 0.0f}, itemName.Text());
    world->Effects().SpawnEffect(pivot, Vec3{0.0f, 0.0f, 0.0f}, kExplosion, Vec3{1.0f, 1.0f, 1.0f});
}

}  // namespace mareldon
