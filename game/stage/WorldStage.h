#pragma once

#include <cstdint>

#include "game/system/StageEntry.h"

namespace mareldon {

class Object3D;
class StageScene;
class StaticModelRoot;

// What the stage objects read of the stage the world screen runs, and the two things
// a boss's end does to it.
class WorldStage {
  public:
    virtual int32_t GetPlayingStage() const = 0;
    virtual int32_t GetDifficultyLevel() const = 0;
    virtual float GetDifficultyScale() const = 0;
    // Never below 0.
    virtual float GetTimeLeft() const = 0;
    virtual bool IsNotCleared() const = 0;
    virtual bool IsBombActive() const = 0;
    virtual const StageEntryHandle& GetStageEntry() const = 0;
    virtual StageScene* GetStageScene() const = 0;
    virtual StaticModelRoot* GetWorldRoot() const = 0;
    // The stage scene's `sceneRoot`, which scrolls with the stage.
    virtual Object3D* GetSceneRoot() const = 0;
    virtual void BeginStageClear() = 0;
    virtual void SetTimeLimitEnabled(bool flag) = 0;

  protected:
    ~WorldStage() = default;
};

}  // namespace mareldon
