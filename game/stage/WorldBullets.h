#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace mareldon {

struct EnemyBulletRecord;
struct ReflectedBulletRecord;

// The bullets the stage objects fire into the world screen, and the cancel that turns
// every enemy bullet into an item.
class WorldBullets {
  public:
    // Null when refused.
    virtual EnemyBulletRecord* FireEnemyBullet(const Vec3& position, const Vec3& velocity,
                                               int32_t spriteIndex, float size) = 0;
    virtual ReflectedBulletRecord* FireReflectedBullet(const Vec3& position, const Vec3& velocity,
                                                       uint32_t playerMask) = 0;
    virtual void CancelAllEnemyBullets() = 0;

  protected:
    ~WorldBullets() = default;
};

}  // namespace mareldon
