#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace mareldon {

// What the stage objects count and pay through the world screen: scores, kills,
// pickups and the waves of the enemy groups.
class WorldScoring {
  public:
    // Times the player's multiplier; each score and the pair's sum stay under the cap.
    virtual void AddScore(uint32_t playerMask, int32_t value) = 0;
    virtual void CountKill(uint32_t playerMask) = 0;
    virtual void CountAppearedEnemy() = 0;
    // A chip or score item taken by player 1 or 2: raises the chain and the multiplier,
    // pays the chain, earlier pickups paying more, and shows the new chain.
    virtual void CollectPickup(int32_t player, int32_t value, int32_t age, const Vec3& worldPosition,
                               int32_t soundId) = 0;
    // One wave number per group letter while the group has members.
    virtual bool JoinGroup(int32_t group, uint8_t number) = 0;
    virtual void LeaveGroup(int32_t group) = 0;

  protected:
    ~WorldScoring() = default;
};

}  // namespace mareldon
