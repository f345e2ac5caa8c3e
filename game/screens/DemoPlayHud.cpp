/*
 * Lays out the demonstration's head-up display on a HudCanvas from one HudState snapshot, using
 * the gauge, top-block, stock, multiplier and score blocks of HudLayout with the demo style.
 * SpriteName adds the two notice texts after the layout's own sprite ids. BlinkingNotice::Update,
 * called once per drawn step, picks whether the notice shows and which text.
 */
#include "game/screens/DemoPlayHud.h"

#include <algorithm>

namespace mareldon {

namespace {

// The demonstration's differences from the play display.
constexpr HudLayout::Style kStyle{false, false, 284.0f};

}  // namespace

const char* DemoPlayHud::SpriteName(int sprite) {
    switch (sprite) {
        case kGameOver:
            return "game over";
        case kInsertCoin:
            return "insert coin";
        default:
            return HudLayout::SpriteName(sprite);
    }
}

void DemoPlayHud::Layout(const State& state, HudCanvas& canvas) {
    for (int i = 0; i < 2; ++i)
        Gauge(canvas, i, state.players[i], state.step);
    // In pair mode the top block and the shown values take both players into account.
    TopBlock(canvas, kStyle, state.pair, state.topScore);
    Stocks(canvas, kStyle, state);
    // Each player's multiplier and score, and in pair mode only player 1's, with the sums.
    for (int i = 0; i < 2; ++i) {
        const Player& p = state.players[i];
        const Player& other = state.players[1 - i];
        if (!p.selectingShip) {
            const uint32_t multiplier = ShownMultiplier(p.multiplier, other.multiplier, state.pair);
            uint8_t digits[kMultiplierDigits];
            SplitDigits(multiplier, digits, kMultiplierDigits);
            Multiplier(canvas, kStyle, i, multiplier, digits);
            uint8_t scoreDigits[kScoreDigits];
            SplitDigits(ShownScore(p.score, other.score, state.pair), scoreDigits, kScoreDigits);
            // Continues are summed in pair mode and clamped to 0..9, so the score block always
            // gets a value from 0 to 9.
            const int32_t continues = state.pair ? p.continues + other.continues : p.continues;
            Score(canvas, i, scoreDigits, std::clamp(continues, 0, 9));
        }
        if (state.pair)
            break;
    }
}

// Trace: at steps 32 to 63 bit 5 is set, so the notice shows and switched is cleared. At step 64
// the first dark step flips index once and sets switched, so steps 65 to 95 leave it alone. On
// free play index never changes, so the same text keeps blinking.
bool BlinkingNotice::Update(int32_t step, bool freePlay) {
    if (step & 32) {
        switched = 0;
        return true;
    }
    if (!freePlay && !switched) {
        index ^= 1;
        switched = 1;
    }
    return false;
}

}  // namespace mareldon
