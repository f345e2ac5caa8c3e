#pragma once

#include "engine/core/Math.h"
#include "game/stage/ScreenMapping.h"

namespace mareldon {

class Random;
class WorldBullets;
class WorldEffects;
class WorldEventLog;
class WorldHitLists;
class WorldPlayers;
class WorldScoring;
class WorldSound;
class WorldStage;

// The world screen as its stage objects hold it: each service behind its own small
// interface (a caller includes the header of the ones it calls), and what every object
// reads in its step without a call: this step's hit lists and projection, the
// screen's generator and the event log.
class WorldServices {
  public:
    WorldEffects& Effects() const { return parts.effects; }
    WorldScoring& Scoring() const { return parts.scoring; }
    WorldPlayers& Players() const { return parts.players; }
    WorldSound& Sound() const { return parts.sound; }
    WorldStage& Stage() const { return parts.stage; }
    WorldBullets& Bullets() const { return parts.bullets; }

    WorldHitLists& HitLists() const { return parts.hitLists; }
    // Through the stage camera, set once a step.
    const ScreenMapping& GetScreenMapping() const { return parts.mapping; }
    Vec3 ProjectToScreen(const Vec3& point) const { return parts.mapping.ProjectToScreen(point); }
    float ProjectRadius(const Vec3& point, float radius) const {
        return parts.mapping.ProjectRadius(point, radius);
    }
    // The point's projection lies within `margin` pixels of the viewport.
    bool IsOnScreen(const Vec3& point, float margin) const { return parts.mapping.IsOnScreen(point, margin); }
    Random& GetRandom() const { return parts.random; }
    // What the screen did, step by step; none in the game.
    WorldEventLog* GetEventLog() const { return eventLog; }

  protected:
    struct Parts {
        WorldEffects& effects;
        WorldScoring& scoring;
        WorldPlayers& players;
        WorldSound& sound;
        WorldStage& stage;
        WorldBullets& bullets;
        WorldHitLists& hitLists;
        const ScreenMapping& mapping;
        Random& random;
    };
    explicit WorldServices(const Parts& services) : parts(services) {}
    WorldServices(const WorldServices&) = delete;
    WorldServices& operator=(const WorldServices&) = delete;
    ~WorldServices() = default;

    WorldEventLog* eventLog = nullptr;

  private:
    Parts parts;
};

}  // namespace mareldon
