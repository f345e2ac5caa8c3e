#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace mareldon {

class RenderView;
class TaskObject;
class UvScrollObject;
struct SparkRecord;

// What the stage objects show through the world screen: one-shot effects, sparks,
// items, decals, number pop-ups and the player shots' sprites. Positions are world
// space unless said otherwise.
class WorldEffects {
  public:
    // A one-shot effect model under the effect parent.
    virtual TaskObject* SpawnEffect(const Vec3& position, const Vec3& velocity, const char* name,
                                    const Vec3& scale) = 0;
    virtual SparkRecord* SpawnSpark(const Vec3& position, const Vec3& velocity, float size) = 0;
    virtual TaskObject* SpawnItem(const Vec3& position, const Vec3& velocity, const char* name) = 0;
    // A stage decal under the stage scene's `sceneRoot`, or under the given parent.
    virtual UvScrollObject* CreateUvScrollObject(const Vec3& position, const Vec3& velocity, const char* name,
                                                 const Vec3& scale, uint8_t hideDuringBomb) = 0;
    virtual UvScrollObject* CreateUvScrollObjectUnder(TaskObject* parent, const Vec3& position,
                                                      const Vec3& velocity, const char* name,
                                                      const Vec3& scale, uint8_t hideDuringBomb) = 0;
    // A number pop-up of player 1 or 2 at a screen position.
    virtual TaskObject* CreateGravitySprite(const Vec3& worldPosition, const Vec3& screenPosition,
                                            int32_t number, int32_t player) = 0;
    // A player shot's sprite cell, drawn once a frame with the view that answers true.
    virtual void DrawPlayerBulletSprite(const Vec3& worldPosition, const Vec3& direction, int32_t cell) = 0;
    virtual bool IsShotSpriteView(const RenderView* view) const = 0;

  protected:
    ~WorldEffects() = default;
};

}  // namespace mareldon
