#pragma once

#include <cstdint>

namespace mareldon {

class ColoredScreenDrawer;
class SpriteDrawer;
class TaskObject;
class TexturedScreenDrawer;

// The world screens' sets of head-up display blocks: the play screen's, and the reduced
// ones of the screens derived from it.
enum class HudSequence { kFull, kNoScore, kGauges, kMinimal };

// What a head-up display shows of the players and the stage, read once a frame.
struct HudState {
    struct Player {
        // The game system's player status and the states read from it.
        int32_t status = 0;
        bool inGame = false;
        // In the game and neither choosing a ship nor entering a name or waiting to continue.
        bool panel = false;
        bool selectingShip = false;
        int32_t coinsNeeded = 0;
        int32_t shipType = 0;
        int32_t shipStock = 0;
        int32_t bombStock = 0;
        int32_t multiplier = 0;
        uint64_t score = 0;
        int32_t continues = 0;
        // The reflect gauge: 1 charging, 2 full, 3 discharging; fill 0..1.
        int32_t gaugeState = 0;
        float gaugeFill = 0.0f;
    };
    // Whether a game system was read; without one the play display leaves the players' blocks out.
    bool fromSystem = false;
    bool pair = false;
    uint64_t topScore = 0;
    int32_t step = 0;
    bool cleared = false;
    bool timerShown = false;
    // Unclamped, as the stage timer counts it.
    float timeLeft = 0.0f;
    Player players[2];
};

// The 2D drawers a head-up display draws with; null without a screen.
struct HudDrawers {
    TexturedScreenDrawer* game = nullptr;
    SpriteDrawer* gameSprites = nullptr;
    TexturedScreenDrawer* system = nullptr;
    ColoredScreenDrawer* colour = nullptr;
};

// What the head-up display reads of the world screen it is drawn over.
class HudWorld {
  public:
    virtual HudDrawers GetHudDrawers() const = 0;
    virtual void ReadHudState(HudState& state) const = 0;
    // Player p's (0 or 1) group of falling or gravity number pop-ups, the newest last; may be null.
    virtual const TaskObject* GetPopupGroup(int32_t p, bool gravity) const = 0;

  protected:
    ~HudWorld() = default;
};

}  // namespace mareldon
