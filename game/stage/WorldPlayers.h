#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace mareldon {

class PlayerShip;
class StaticModelRoot;
struct PlayerRecord;

// A player's reflect gauge as the reflect force writes it: 1 charging, 2 full,
// 3 discharging; value 0..1.
struct ReflectGauge {
    int32_t state = 0;
    float value = 0.0f;
};

// What the stage objects ask the world screen about the players and their ships, and
// what the ships and their guns and shots tell it.
class WorldPlayers {
  public:
    // The words of one player's live-bullet slots.
    static constexpr int32_t kPlayerSlotWords = 5;

    // 1 or 2: that ship (may be null); 3: either, by the screen's generator, the dummy
    // ship when neither exists; anything else null.
    virtual PlayerShip* GetPlayer(int32_t player) = 0;
    virtual PlayerShip* GetNearestPlayer(const Vec3& point) = 0;
    // Radians of the direction from p toward where q is seen through the stage camera, in
    // the plane of p.
    virtual float ProjectedAimAngle(const Vec3& p, const Vec3& q) const = 0;
    // The player's record in the game system (power level, bomb stock); null without one.
    virtual PlayerRecord* GetPlayerRecord(int32_t player) = 0;
    // The kPlayerSlotWords live-bullet counts of player 1 or 2; any other number has a
    // third set.
    virtual int32_t* GetPlayerSlot(int32_t player) = 0;
    virtual void AddLivePlayerBullet(int32_t change) = 0;
    virtual bool CanMoveNegativeX(int32_t player) = 0;
    virtual bool CanMovePositiveX(int32_t player) = 0;
    virtual bool CanPlayerAct(uint32_t playerBit) const = 0;
    virtual void LaunchBomb(uint32_t playerMask) = 0;
    virtual void KillPlayers(int32_t playerMask) = 0;
    // A ship going away: its hit circles go with it (its slot is a link).
    virtual void ForgetShip(const PlayerShip* ship) = 0;
    virtual void SetReflectGauge(uint32_t playerMask, const ReflectGauge* gauge) = 0;
    // Where the players' shots hang, and a world point in that frame (the stage scene's
    // `sceneRoot`).
    virtual StaticModelRoot* GetPlayerShotParent() const = 0;
    virtual Vec3 ToStageCameraSpace(const Vec3& point) = 0;

  protected:
    ~WorldPlayers() = default;
};

}  // namespace mareldon
