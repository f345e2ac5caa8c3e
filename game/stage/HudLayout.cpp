/*
 * Lays out the display blocks shared by the play screen and the demonstration on a HudCanvas, and
 * draws a canvas's pieces with the screen drawers. Each sprite id has one name, built once into a
 * static table; FindSprites turns those names into a table of rectangles that HudDrawCanvas
 * indexes by id. Numbers are split into decimal digits with the units at index 0 and drawn from
 * the most significant digit. Pair-mode sums pass through ShownMultiplier and ShownScore first,
 * which keep them in range before SplitDigits.
 */
#include "game/stage/HudLayout.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/render/ScreenDrawers.h"
#include "game/render/SpriteSheet.h"

namespace mareldon {

namespace {

// A full bar is 130 pixels long; charging draws fill times this, discharging draws (1 - fill)
// times it, and full keeps all of it.
constexpr float kBarLength = 200.0f * 0.65f;

// Every id from 0 to kSpriteCount - 1 gets a name: the reserve group holds nine digits plus the
// unlimited sprite at +9, and the bomb group holds ten plus the unlimited sprite at +10.
std::array<std::string, HudLayout::kSpriteCount> MakeNames() {
    std::array<std::string, HudLayout::kSpriteCount> names;
    auto digits = [&names](int first, const char* prefix, int count) {
        for (int d = 0; d < count; ++d)
            names[size_t(first + d)] = prefix + std::to_string(d);
    };
    digits(HudLayout::kWhite0, "1616_su_siro_", 10);
    digits(HudLayout::kGreen0, "1616_su_midori_", 10);
    digits(HudLayout::kYellow0, "1616_su_ki_", 10);
    digits(HudLayout::kRed0, "1616_su_aka_", 10);
    digits(HudLayout::kMultiplier0, "bairitu_", 10);
    digits(HudLayout::kReserve0, "bomb_ziki_", 9);
    names[HudLayout::kReserve0 + 9] = "bomb_ziki_mugen";
    digits(HudLayout::kBombs0, "bomb_ziki_ki_", 10);
    names[HudLayout::kBombs0 + 10] = "bomb_ziki_ki_mugen";
    // Ship icon names count from 1, so ship type 0 takes the name ending in 001.
    for (int ship = 0; ship < 4; ++ship)
        names[size_t(HudLayout::kShipIcon0 + ship)] = "zikiaikon_00" + std::to_string(ship + 1);
    names[HudLayout::kLabel1P] = "sonota_1P";
    names[HudLayout::kLabel2P] = "sonota_2P";
    names[HudLayout::kTimes] = "sonota_X";
    names[HudLayout::kBombLabel] = "sonota_bomb";
    names[HudLayout::kMultiplierLabel] = "sonota_bairitu";
    names[HudLayout::kSingleLabel] = "sonota_single";
    names[HudLayout::kDoubleLabel] = "sonota_double";
    names[HudLayout::kGaugeFrame] = "rihurekutogeizi_001";
    names[HudLayout::kGaugeCharging0] = "rihurekutogeizi_003";
    names[HudLayout::kGaugeCharging0 + 1] = "rihurekutogeizi_003_02";
    names[HudLayout::kGaugeCharging0 + 2] = "rihurekutogeizi_003_03";
    names[HudLayout::kGaugeDischarging] = "rihurekutogeizi_004";
    return names;
}

// The score digits' colour by place: white, green, yellow, red.
int ScoreDigit(int32_t place, uint8_t digit) {
    // Place 0 is the units: places 0 to 6 are white, 7 to 10 green, 11 to 14 yellow, and 15 and up
    // red. For example, a 5 in place 8 gives kGreen0 + 5.
    const int set = place < 7    ? HudLayout::kWhite0
                    : place < 11 ? HudLayout::kGreen0
                    : place < 15 ? HudLayout::kYellow0
                                 : HudLayout::kRed0;
    return set + digit;
}

}  // namespace

const char* HudLayout::SpriteName(int sprite) {
    // This is built on the first call and never changed, so the c_str pointers stay valid for the
    // whole run.
    static const std::array<std::string, kSpriteCount> names = MakeNames();
    return sprite >= 0 && sprite < kSpriteCount ? names[size_t(sprite)].c_str() : "";
}

// With a null sheet every slot is null, and HudDrawCanvas then draws nothing for any id. out must
// hold kSpriteCount entries.
void HudLayout::FindSprites(const SpriteSheet* sheet, const SpriteRect** out) {
    for (int sprite = 0; sprite < kSpriteCount; ++sprite)
        out[sprite] = sheet != nullptr ? sheet->FindOrNull(SpriteName(sprite)) : nullptr;
}

// Writes exactly count digits and fills the higher places with 0; digits beyond count are not
// written. For example, 305 with count 4 gives {5,0,3,0} and returns 2.
int32_t HudLayout::SplitDigits(uint64_t value, uint8_t* digits, int32_t count) {
    int32_t highest = -1;
    for (int32_t i = 0; i < count; ++i) {
        digits[i] = uint8_t(value % 10);
        if (digits[i] != 0)
            highest = i;
        value /= 10;
    }
    return highest;
}

// The sum is taken in 64 bits so two int32 values cannot wrap, and negatives clamp to 0. For
// example, 999999999 + 5 gives 1000000004, which is held at 999999999.
uint32_t HudLayout::ShownMultiplier(int32_t own, int32_t other, bool pair) {
    // Two capped multipliers can sum to ten digits; the field has nine.
    int64_t value = own;
    if (pair)
        value += other;
    return uint32_t(std::clamp<int64_t>(value, 0, kMultiplierCap));
}

uint64_t HudLayout::ShownScore(uint64_t own, uint64_t other, bool pair) {
    // The scores are capped below 2^64 each, not their sum.
    if (!pair)
        return own;
    // own > UINT64_MAX - other holds exactly when the sum would wrap, so the result saturates
    // instead.
    return own > UINT64_MAX - other ? UINT64_MAX : own + other;
}

int HudLayout::ChargingFrame(int32_t step) {
    // Takes a 16-step cycle in groups of four: groups 0 and 1 give frame 0, group 2 frame 1, and
    // group 3 frame 2. For example, step 9 is in group 2, so it gives frame 1.
    const int frame = (step >> 2) & 3;
    return frame < 2 ? 0 : frame - 1;
}

float HudLayout::Digits(HudCanvas& canvas, int numerals, const uint8_t* digits, int32_t count, float x,
                        float y, float w, float h, float step, bool rightAligned) {
    // leading stays true until the first non-zero digit, so an all-zero number draws nothing. When
    // right-aligned, the skipped places still move x, which keeps the units in a fixed place. For
    // example, {5,0,3,0} from x 0 with step 10, left-aligned, draws 3, 0 and 5 at 0, 10 and 20 and
    // returns 30.
    bool leading = true;
    for (int32_t i = count - 1; i >= 0; --i) {
        leading = leading && digits[i] == 0;
        if (!leading)
            canvas.Rect(numerals == kWhite0 ? ScoreDigit(i, digits[i]) : numerals + digits[i], x, y, w, h);
        if (!leading || rightAligned)
            x += step;
    }
    return x;
}

void HudLayout::Gauge(HudCanvas& canvas, int32_t p, const HudState::Player& player, int32_t step) {
    // Player 2's gauge sits 262 pixels to the right. The frame is drawn before the state is
    // checked, so it shows even when the state is outside 1 to 3.
    const float base = 262.0f * float(p);
    canvas.Centred(kGaugeFrame, base + 106.0f, 608.0f);
    const float fill = std::clamp(player.gaugeFill, 0.0f, 1.0f);
    float length = kBarLength;
    ScreenColor colour{};
    int mark = -1;
    switch (player.gaugeState) {
        case 1:
            length = fill * kBarLength;
            colour = {0.0f, 1.0f, 0.0f, 1.0f};
            mark = kGaugeCharging0 + ChargingFrame(step);
            break;
        case 2:
            colour = {1.0f, 1.0f, 0.0f, 1.0f};
            break;
        case 3:
            length = (1.0f - fill) * kBarLength;
            colour = {1.0f, 0.0f, 0.0f, 1.0f};
            // The discharge mark blinks: it shows for two steps, then hides for two.
            if (step & 2)
                mark = kGaugeDischarging;
            break;
        default:
            return;
    }
    // The bar grows right from x 60 past the base and spans y 604 to 612, centred on the frame's
    // 608.
    const float x = base + 60.0f;
    canvas.Bar(x, 604.0f, x + length, 612.0f, colour);
    if (mark >= 0)
        canvas.Centred(mark, base + 126.0f, 608.0f);
}

void HudLayout::TopBlock(HudCanvas& canvas, const Style& style, bool pair, uint64_t topScore) {
    // The label is drawn only in pair mode or when the style asks for one; the top score follows
    // at x 154, left-aligned, with a white 0 after its units.
    if (pair || style.singleLabel)
        canvas.Rect(pair ? kDoubleLabel : kSingleLabel, kOriginX + 64.0f, kOriginY, 86.0f, 16.0f);
    uint8_t digits[kScoreDigits];
    SplitDigits(topScore, digits, kScoreDigits);
    ScoreNumber(canvas, digits, kOriginX + 154.0f, kOriginY, false, 0);
}

void HudLayout::Stocks(HudCanvas& canvas, const Style& style, const HudState& state) {
    const float ox = kOriginX, oy = kOriginY;
    for (int32_t p = 0; p < 2; ++p) {
        const bool left = p == 0;
        canvas.Rect(left ? kLabel1P : kLabel2P, ox + (left ? 16.0f : 432.0f), oy, 32.0f, 16.0f);
        const HudState::Player& player = state.players[p];
        // Both player labels are always drawn, but a player without a panel shows no stocks.
        if (!player.panel)
            continue;
        if (style.clampShipType || (player.shipType >= 0 && player.shipType < 4))
            canvas.Rect(kShipIcon0 + std::clamp(player.shipType, 0, 3), ox + (left ? 16.0f : 356.0f),
                        oy + 56.0f, 24.0f, 24.0f);
        canvas.Rect(kTimes, ox + (left ? 40.0f : 376.0f), oy + 68.0f, 12.0f, 12.0f);
        // The reserve is the stock less the ship in play: a stock of 1 shows 0, and a stock of 12
        // is held at 9, which is the unlimited sprite.
        const int32_t reserve = std::clamp(player.shipStock - 1, 0, 9);
        canvas.Rect(kReserve0 + reserve, ox + (left ? 52.0f : 388.0f), oy + 64.0f, 20.0f, 16.0f);
        canvas.Rect(kBombLabel, ox + (left ? 76.0f : 414.0f), oy + 56.0f, 24.0f, 24.0f);
        canvas.Rect(kTimes, ox + (left ? 100.0f : 436.0f), oy + 68.0f, 12.0f, 12.0f);
        canvas.Rect(kBombs0 + std::clamp(player.bombStock, 0, 10), ox + (left ? 112.0f : 448.0f), oy + 64.0f,
                    20.0f, 16.0f);
    }
}

void HudLayout::Multiplier(HudCanvas& canvas, const Style& style, int32_t p, uint32_t value,
                           const uint8_t* digits) {
    const bool left = p == 0;
    canvas.Rect(kMultiplierLabel, kOriginX + (left ? 16.0f : 444.0f), kOriginY + 32.0f, 24.0f, 24.0f);
    canvas.Rect(kTimes, kOriginX + (left ? 40.0f : 432.0f), kOriginY + 44.0f, 12.0f, 12.0f);
    const float y = kOriginY + 40.0f;
    // Player 2's nine places are 16 apart, so its units always land 128 pixels past
    // secondMultiplierX.
    Digits(canvas, kMultiplier0, digits, kMultiplierDigits,
           kOriginX + (left ? 52.0f : style.secondMultiplierX), y, 20.0f, 16.0f, 16.0f, !left);
    // Both displays show a 0 at the start of player 1's field and at x 412 for player 2.
    if (value == 0)
        canvas.Rect(kMultiplier0, kOriginX + (left ? 52.0f : 412.0f), y, 20.0f, 16.0f);
}

void HudLayout::Score(HudCanvas& canvas, int32_t p, const uint8_t* digits, int32_t trailing) {
    const bool left = p == 0;
    // Player 1 starts at x 21. Player 2 is right-aligned from 251, so its units land at 441 and
    // the trailing digit at 451.
    ScoreNumber(canvas, digits, kOriginX + (left ? 16.0f : 246.0f) + 5.0f, kOriginY + 16.0f, !left, trailing);
}

void HudLayout::ScoreNumber(HudCanvas& canvas, const uint8_t* digits, float x, float y, bool rightAligned,
                            int32_t trailing) {
    // The trailing digit goes at the x that Digits returns; for a zero score, left-aligned, that
    // is the start x.
    x = Digits(canvas, kWhite0, digits, kScoreDigits, x, y, 10.0f, 16.0f, 10.0f, rightAligned);
    canvas.Rect(kWhite0 + trailing, x, y, 10.0f, 16.0f);
}

void HudDrawCanvas::Rect(int sprite, float x, float y, float w, float h) {
    // sprite must be an id below kSpriteCount, because the table is indexed without a check. A
    // missing rectangle or drawer skips the draw.
    if (const SpriteRect* rect = table[sprite]; rect != nullptr && sprites != nullptr)
        sprites->DrawSprite(*rect, {x, y, depth}, {x + w, y + h, depth});
}

void HudDrawCanvas::Centred(int sprite, float x, float y) {
    if (const SpriteRect* rect = table[sprite]; rect != nullptr && sprites != nullptr)
        sprites->DrawSpriteScaled(*rect, {x, y, depth});
}

void HudDrawCanvas::Bar(float x0, float y0, float x1, float y1, const ScreenColor& colour) {
    // Bars use kBarDepth rather than the canvas depth, and both corners carry the same colour.
    if (bars != nullptr)
        bars->DrawQuad({x0, y0, HudLayout::kBarDepth, colour.r, colour.g, colour.b, colour.a},
                       {x1, y1, HudLayout::kBarDepth, colour.r, colour.g, colour.b, colour.a});
}

}  // namespace mareldon
