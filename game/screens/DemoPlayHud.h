#pragma once

#include <cstdint>

#include "game/render/ScreenDrawers.h"
#include "game/stage/HudLayout.h"

namespace mareldon {

// The demonstration's head-up display on the "game" sheet: reflect gauges, the top
// score, and each player's panel, multiplier and score, the blocks it shares with the
// play screen's display, laid out on a canvas: the screen draws it, a list of items
// lets the layout be checked without a renderer.
class DemoPlayHud : public HudLayout {
  public:
    // The notice's texts follow the layout's own sprites.
    enum Sprite : int { kGameOver = HudLayout::kSpriteCount, kInsertCoin, kSpriteCount };
    static const char* SpriteName(int sprite);

    using State = HudState;
    using Player = HudState::Player;
    // A sprite between two corners, a sprite centred on (x0, y0) at its own
    // size, or a bar of one colour.
    struct Item {
        enum Kind : uint8_t { kRect, kCentred, kBar };
        Kind kind;
        int sprite;
        float x0, y0, x1, y1, z;
        ScreenColor colour;
    };
    static constexpr int kMaxItems = 128;

    static void Layout(const State& state, HudCanvas& canvas);
    // Answers the item count.
    static int Layout(const State& state, Item* out);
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
