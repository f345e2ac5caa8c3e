/*
 * A destructible cube of the stage-5 boss. Each update inside its active window it places its hit
 * sphere, and once its motion time passes kLineEffectsAfter it drops a line effect under the world
 * root every 128 steps. On destruction it spawns its named bonus item and explosion effect and
 * plays an explosion sound.
 */
#include "game/bosses/Boss5Cube.h"

#include "game/stage/LineEffects.h"
#include "game/stage/StaticModelRoot.h"
#include "game/stage/WorldEffects.h"
#include "game/stage/WorldEventLog.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldSound.h"
#include "game/stage/WorldStage.h"

namespace mareldon {

namespace {

// Only the literal name "NULL" means no bonus or no explosion; every other name is spawned.
bool Names(const String& name) {
    return !(name == "NULL");
}

}  // namespace

Boss5CubeLayerPart0::Boss5CubeLayerPart0(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue,
                                         float radius, const String& bonusName, const String& explosionName)
    : Enemy(parentTask, info, durabilityValue),
      hitRadius(radius),
      bonus(bonusName),
      explosion(explosionName) {}

void Boss5CubeLayerPart0::OnUpdatePre() {
    if (!IsInActiveWindow())
        return;
    const Vec3 at = GetWorldPosition();
    RegisterHitSphere(at, hitRadius);
    const int32_t frame = GetStepCount();
    // With no world, or before the motion time passes kLineEffectsAfter, nothing spawns; after
    // that only steps that are multiples of 128 get through.
    if (world == nullptr || GetMotionTime() <= kLineEffectsAfter || (frame & 127) != 0)
        return;
    // Bit 128 alternates the kind: step 128 gives A, 256 gives B, and 384 gives A again.
    const bool first = (frame & 128) != 0;
    if (WorldEventLog* log = world->GetEventLog())
        log->RecordFormat("CubeLineEffect", "%c %d", first ? 'A' : 'B', frame);
    if (first)
        new LineEffectA(world->Stage().GetWorldRoot(), world, at);
    else
        new LineEffectB(world->Stage().GetWorldRoot(), world, at);
}

void Boss5CubeLayerPart0::OnDestroyed() {
    if (world == nullptr)
        return;
    const Vec3 at = GetWorldPosition();
    if (Names(bonus))
        world->Effects().SpawnItem(at, Vec3{0.0f, 0.0f, 0.0f}, bonus.Text());
    if (Names(explosion))
        world->Effects().SpawnEffect(at, Vec3{0.0f, 0.0f, 0.0f}, explosion.Text(), Vec3{1.0f, 1.0f, 1.0f});
    // The sound plays even when both names are "NULL".
    world->Sound().PlayExplosionSeRandom();
}

}  // namespace mareldon
