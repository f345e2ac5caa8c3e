#pragma once

#include <cstdint>

#include "game/stage/HudLayout.h"

namespace mareldon {

// The demonstration's head-up display on the "game" sheet: reflect gauges, the top
// score, and each player's panel, multiplier and score, the blocks it shares with the
// play screen's display, laid out on a canvas: the screen's draws it, a recording one
// lets the layout be checked without a renderer.
class DemoPlayHud : public HudLayout {
  public:
    // The notice's texts follow the layout's own sprites.
    enum Sprite : int { kGameOver = HudLayout::kSpriteCount, kInsertCoin, kSpriteCount };
    static const char* SpriteName(int sprite);

    using State = HudState;
    using Player = HudState::Player;

    static void Layout(const State& state, HudCanvas& canvas);
};

// The blinking "game over" / "insert coin" of the attract screens: shown while
// bit 5 of the step is set; in each dark half the text flips once, unless the
// machine is on free play.
struct BlinkingNotice {
    uint8_t index = 0;
    uint8_t switched = 0;

    // Whether the notice shows at this step, and which.
    bool Update(int32_t step, bool freePlay);
};

}  // namespace mareldon
