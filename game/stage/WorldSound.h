#pragma once

#include <cstdint>

#include "game/system/SoundIds.h"

namespace mareldon {

// The sound effects the stage objects play through the world screen, which notes
// each in its event log.
class WorldSound {
  public:
    virtual void PlaySe(int32_t id) = 0;
    // The ships' shot; silent in replays and front-end demos.
    virtual void PlayShotSe() = 0;
    // One of the two light explosions, by the screen's generator.
    virtual void PlayExplosionSeRandom() = 0;
    virtual void StartReflectLoopSe() = 0;
    virtual void StopReflectLoopSe() = 0;
    void PlayExplosionSe4() { PlaySe(kSeExplosion4); }
    void PlayExplosionSe5() { PlaySe(kSeExplosion5); }
    void PlaySe16() { PlaySe(kSeReflectRecovery); }

  protected:
    ~WorldSound() = default;
};

}  // namespace mareldon
