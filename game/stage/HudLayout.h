#pragma once

#include <cstdint>

#include "game/stage/HudWorld.h"

namespace mareldon {

class ColoredScreenDrawer;
class SpriteRect;
class SpriteSheet;
class TexturedScreenDrawer;
struct ScreenColor;

// Where the pieces of a laid-out display go: drawn at once, or listed for a check.
class HudCanvas {
  public:
    // A sprite stretched between (x, y) and (x + w, y + h).
    virtual void Rect(int sprite, float x, float y, float w, float h) = 0;
    // A sprite at its own size centred on (x, y).
    virtual void Centred(int sprite, float x, float y) = 0;
    // A flat-coloured bar between two corners, at the bar depth.
    virtual void Bar(float x0, float y0, float x1, float y1, const ScreenColor& colour) = 0;

  protected:
    ~HudCanvas() = default;
};

// The blocks the play screen's display and the demonstration's share, laid out once on
// a canvas in pixels of the 480x640 play screen: the reflect gauges, the top score, and
// each player's stocks, multiplier and score. Sprites are ids into one table of names,
// so a display looks every rectangle up once.
class HudLayout {
  public:
    static constexpr float kOriginX = 0.0f;
    static constexpr float kOriginY = 4.0f;
    static constexpr float kBarDepth = 0.01f;
    static constexpr int32_t kScoreDigits = 20;
    static constexpr int32_t kMultiplierDigits = 9;
    static constexpr uint32_t kMultiplierCap = 999999999u;

    enum Sprite : int {
        kWhite0,
        kGreen0 = kWhite0 + 10,
        kYellow0 = kGreen0 + 10,
        kRed0 = kYellow0 + 10,
        kMultiplier0 = kRed0 + 10,
        kReserve0 = kMultiplier0 + 10,  // 0 to 8, then unlimited
        kBombs0 = kReserve0 + 10,       // 0 to 9, then unlimited
        kShipIcon0 = kBombs0 + 11,
        kLabel1P = kShipIcon0 + 4,
        kLabel2P,
        kTimes,
        kBombLabel,
        kMultiplierLabel,
        kSingleLabel,
        kDoubleLabel,
        kGaugeFrame,
        kGaugeCharging0,  // three frames
        kGaugeDischarging = kGaugeCharging0 + 3,
        kSpriteCount
    };
    static const char* SpriteName(int sprite);
    // Every id's rectangle on the sheet (null where it lacks one) into out[kSpriteCount].
    static void FindSprites(const SpriteSheet* sheet, const SpriteRect** out);

    // Where the two displays differ.
    struct Style {
        // Outside pair mode the top score is labelled "single".
        bool singleLabel;
        // A ship type out of range shows the last icon; otherwise none.
        bool clampShipType;
        // The first of player 2's nine right-aligned multiplier places.
        float secondMultiplierX;
    };

    // Player p's (0 or 1) label, bar and charge or discharge mark.
    static void Gauge(HudCanvas& canvas, int32_t p, const HudState::Player& player, int32_t step);
    static void TopBlock(HudCanvas& canvas, const Style& style, bool pair, uint64_t topScore);
    // Both players' labels, and the ships and bombs of a player whose panel shows.
    static void Stocks(HudCanvas& canvas, const Style& style, const HudState& state);
    // Player p's label, mark and value, digits as SplitDigits leaves them.
    static void Multiplier(HudCanvas& canvas, const Style& style, int32_t p, uint32_t value,
                           const uint8_t* digits);
    // Player p's score from its 20 digits, and `trailing` in white in the place after the units.
    static void Score(HudCanvas& canvas, int32_t p, const uint8_t* digits, int32_t trailing);

    // Decimal digits of value, index 0 the units; the index of the highest non-zero
    // digit, -1 for 0.
    static int32_t SplitDigits(uint64_t value, uint8_t* digits, int32_t count);
    // The multiplier shown: in pair mode the sum of both, held to the cap.
    static uint32_t ShownMultiplier(int32_t own, int32_t other, bool pair);
    // The score shown: in pair mode the sum of both, held below 2^64.
    static uint64_t ShownScore(uint64_t own, uint64_t other, bool pair);
    // The gauge's charging frame of a step: 8 steps frame 0, 4 frame 1, 4 frame 2.
    static int ChargingFrame(int32_t step);

  private:
    // Digits from the most significant, `step` apart from x, in the multiplier's numerals
    // or (kWhite0) the score's colours by place; leading zeros are left out and take no
    // place unless right-aligned. Answers the x after the units.
    static float Digits(HudCanvas& canvas, int numerals, const uint8_t* digits, int32_t count, float x,
                        float y, float w, float h, float step, bool rightAligned);
    // A score's 20 digits in 10x16 cells, then the digit `trailing` in white in the place
    // after the units; a score of 0 shows only that digit.
    static void ScoreNumber(HudCanvas& canvas, const uint8_t* digits, float x, float y, bool rightAligned,
                            int32_t trailing);
};

// A layout drawn at once: the table's sprites on the textured drawer at one depth, the
// bars on the coloured drawer; what is missing is left out.
class HudDrawCanvas final : public HudCanvas {
  public:
    HudDrawCanvas(TexturedScreenDrawer* sprites, ColoredScreenDrawer* bars, const SpriteRect* const* table,
                  float depth)
        : sprites(sprites), bars(bars), table(table), depth(depth) {}
    void Rect(int sprite, float x, float y, float w, float h) override;
    void Centred(int sprite, float x, float y) override;
    void Bar(float x0, float y0, float x1, float y1, const ScreenColor& colour) override;

  private:
    TexturedScreenDrawer* sprites;
    ColoredScreenDrawer* bars;
    const SpriteRect* const* table;
    float depth;
};

}  // namespace mareldon
