/*
 * Draws the stage HUD from a HudWorld. The constructor looks up every sprite by name in the game
 * and system sheets once; a missing sheet or name leaves a null rect that each draw skips.
 * DrawSequence first draws the falling and gravity popups from the world's popup groups, then
 * reads HudState once and, by sequence, draws credits, timer, reflect gauges, top block, stocks,
 * multipliers and scores. Score digits are cached at file scope and shared by every Hud;
 * multiplier digits are cached per instance.
 */
#include "game/stage/Hud.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/render/ScreenDrawers.h"
#include "game/render/SpriteSheet.h"
#include "game/stage/FallingSprite.h"

namespace mareldon {

namespace {

using NameSet = std::array<std::string, 10>;

// Builds the ten names prefix followed by one digit, for digits 0 to 9.
NameSet NumberedNames(const char* prefix) {
    NameSet names;
    for (int digit = 0; digit < 10; ++digit)
        names[digit] = prefix + std::to_string(digit);
    return names;
}

constexpr float kDepth = 0.5f;

// The play display's differences from the demonstration's.
constexpr HudLayout::Style kStyle{true, true, 268.0f};

// The program-wide score digits of each player, kept with the value they came from.
struct ScoreCache {
    uint64_t value = 0;
    // valid starts false so the first score is split even when it equals the zero value.
    bool valid = false;
    uint8_t digits[Hud::kScoreDigits] = {};
};
// File scope keeps these caches across Hud objects, one per player.
ScoreCache scoreCaches[2];

void StretchSprite(TexturedScreenDrawer& drawer, const SpriteRect* rect, float x, float y, float w, float h) {
    if (rect != nullptr)
        drawer.DrawSprite(*rect, {x, y, kDepth}, {x + w, y + h, kDepth});
}

struct Sheet {
    const SpriteSheet* sheet = nullptr;
    const SpriteRect* Get(const char* name) const {
        // A null sheet or unknown name both give null.
        return sheet != nullptr ? sheet->FindOrNull(name) : nullptr;
    }
};

}  // namespace

Hud::Hud(HudWorld& world) : world(world) {
    const HudDrawers drawers = world.GetHudDrawers();
    const Sheet game{drawers.game ? drawers.game->Sheet().Get() : nullptr};
    const Sheet system{drawers.system ? drawers.system->Sheet().Get() : nullptr};

    // Static, so the names are built on the first construction only and reused.
    static const struct Names {
        NameSet timer, falling[3], gravity, coins;
        Names() {
            for (int d = 0; d < 10; ++d)
                timer[d] = std::to_string(d) + "_00_00";
            falling[0] = NumberedNames("su_02_ki_");
            falling[1] = NumberedNames("su_02_ao_");
            falling[2] = NumberedNames("su_02_aka_");
            gravity = NumberedNames("aggresive_white_");
            coins = NumberedNames("1016_kazu_");
        }
    } names;
    static const char* const fallingPlus[3] = {"su_02_ki_purasu", "su_02_ao_purasu", "su_02_aka_purasu"};

    // layoutSprites is what Canvas hands to the shared layout drawers.
    FindSprites(game.sheet, layoutSprites);
    for (int d = 0; d < 10; ++d) {
        timerDigits[d] = game.Get(names.timer[d].c_str());
        for (int c = 0; c < 3; ++c)
            fallingDigits[c][d] = game.Get(names.falling[c][d].c_str());
        gravityDigits[d] = game.Get(names.gravity[d].c_str());
        coinDigits[d] = system.Get(names.coins[d].c_str());
    }
    // Slot 10 of each digit set holds the sprite drawn to the left of the digits.
    for (int c = 0; c < 3; ++c)
        fallingDigits[c][10] = game.Get(fallingPlus[c]);
    gravityDigits[10] = game.Get("aggresive_white_ap");
    timeLabel = game.Get("time_TIME");

    creditPlayers[0] = system.Get("1P");
    creditPlayers[1] = system.Get("2P");
    insertText = system.Get("Insert");
    addText = system.Get("Add");
    coinsText = system.Get("COINS");
    toStart = system.Get("ToStart");
    toContinue = system.Get("ToContinue");
    pleaseWait = system.Get("PleaseWait");
    pressStart = system.Get("PressStartButton");
}

HudState Hud::Read() const {
    HudState state;
    world.ReadHudState(state);
    return state;
}

HudDrawCanvas Hud::Canvas(const HudDrawers& drawers) const {
    return HudDrawCanvas(drawers.game, drawers.colour, layoutSprites, kDepth);
}

void Hud::DrawFallingPopups() {
    const HudDrawers drawers = world.GetHudDrawers();
    TexturedScreenDrawer* drawer = drawers.game;
    SpriteDrawer* sprites = drawers.gameSprites;
    if (drawer == nullptr || sprites == nullptr)
        return;
    for (int32_t p = 0; p < 2; ++p) {
        const TaskObject* group = world.GetPopupGroup(p, false);
        if (group == nullptr)
            continue;
        TreeNode* node = group->firstChild;
        // Walks childCount siblings from firstChild, reading each child of the group as a
        // FallingSprite.
        for (int32_t i = 0; i < group->childCount; ++i, node = node->next) {
            const FallingSprite& popup = *static_cast<const FallingSprite*>(node);
            float x = popup.position.x;
            // Popups near the left edge move 40 right; those past 480 move 128 left.
            if (x < 40.0f)
                x += 40.0f;
            else if (x > 480.0f)
                x -= 128.0f;
            const float y = popup.position.y;
            const float z = popup.position.z;
            // The newest popup uses its player's set (0 for player 1, 1 otherwise); older popups
            // share set 2.
            const int32_t set = popup.newest ? (popup.playerNumber == 1 ? 0 : 1) : 2;
            // Alpha starts at 0.8 and drops 0.015 per age step: age 20 gives 0.5, and from age 54
            // it is clamped to 0.
            const ScreenColor faded{1.0f, 1.0f, 1.0f, std::max(0.0f, 0.8f - 0.015f * float(popup.age))};
            auto put = [&](const SpriteRect* rect, float px) {
                if (rect == nullptr)
                    return;
                if (popup.newest)
                    drawer->DrawSpriteScaled(*rect, {px, y, z});
                else
                    sprites->DrawSprite(*rect, {px, y, z}, faded);
            };
            uint8_t digits[8];
            // Negative values are drawn as 0; digit k sits at x - 8 - 8k, so for 25 the 5 is at x
            // - 8, the 2 at x - 16 and slot 10 at x - 24.
            const int32_t highest = std::max(0, SplitDigits(uint64_t(std::max(popup.value, 0)), digits, 8));
            for (int32_t k = highest; k >= 0; --k)
                put(fallingDigits[set][digits[k]], x - 8.0f - 8.0f * float(k));
            put(fallingDigits[set][10], x - 8.0f - 8.0f * float(highest + 1));
        }
    }
}

void Hud::DrawGravityPopups() {
    SpriteDrawer* sprites = world.GetHudDrawers().gameSprites;
    if (sprites == nullptr)
        return;
    for (int32_t p = 0; p < 2; ++p) {
        const TaskObject* group = world.GetPopupGroup(p, true);
        if (group == nullptr)
            continue;
        TreeNode* node = group->firstChild;
        for (int32_t i = 0; i < group->childCount; ++i, node = node->next) {
            const GravitySprite& popup = *static_cast<const GravitySprite*>(node);
            // Popups with zero or negative values are not drawn.
            if (popup.value <= 0)
                continue;
            uint8_t digits[10];
            const int32_t highest = SplitDigits(uint64_t(popup.value), digits, 10);
            // Three digits give 16 * 3 + 8 = 56.
            const float width = 16.0f * float(highest + 1) + 8.0f;
            float x = popup.position.x;
            // Near the left edge the popup moves right by its width, past 480 left by its width.
            if (x < 128.0f)
                x += width;
            else if (x > 480.0f)
                x -= width;
            const float y = popup.position.y + 32.0f;
            const float z = popup.position.z;
            // f falls 0.02 per age step; player 1 loses blue, while player 2's red and green fall
            // no lower than 0.4 and 0.5.
            const float f = 1.0f - 0.02f * float(popup.age);
            const ScreenColor colour = popup.playerNumber == 1
                                           ? ScreenColor{0.9f, 0.9f, f, 1.0f}
                                           : ScreenColor{std::max(0.4f, f), std::max(0.5f, f), 1.0f, 1.0f};
            for (int32_t k = highest; k >= 0; --k) {
                if (const SpriteRect* rect = gravityDigits[digits[k]])
                    sprites->DrawSprite(*rect, {x + 8.0f - 16.0f * float(k), y, z}, colour);
            }
            if (gravityDigits[10] != nullptr)
                sprites->DrawSprite(*gravityDigits[10], {x + 24.0f, y, z}, colour);
        }
    }
}

void Hud::DrawCredits(const HudState& state, float ax, float ay) {
    TexturedScreenDrawer* drawer = world.GetHudDrawers().system;
    // Only state from the system is drawn, and it blinks: hidden whenever bit 32 of step is set,
    // so 32 steps shown, 32 hidden.
    if (drawer == nullptr || !state.fromSystem || (state.step & 32) != 0)
        return;
    for (int32_t p = 0; p < 2; ++p) {
        const HudState::Player& player = state.players[p];
        // Status 1 shows only the please-wait sprite, at fixed offsets for each side.
        if (player.status == 1) {
            if (pleaseWait != nullptr)
                drawer->DrawSpriteScaled(*pleaseWait,
                                         {2.0f * ax + (p == 0 ? 48.0f : 392.0f), ay + 16.0f, kDepth});
            continue;
        }
        const SpriteRect* text = nullptr;
        const SpriteRect* second = nullptr;
        float shift = 0.0f;
        float offset = 0.0f;
        // Statuses 3 to 11 choose the first text, the second line and their offsets; any other
        // status draws nothing for that player.
        switch (player.status) {
            case 3:
                text = insertText, second = toStart, offset = p == 0 ? 48.0f : 328.0f;
                break;
            case 4:
            case 9:
                text = insertText, second = toContinue, offset = p == 0 ? 48.0f : 328.0f;
                break;
            case 5:
                text = addText, second = toStart, shift = 32.0f, offset = p == 0 ? 32.0f : 332.0f;
                break;
            case 6:
            case 10:
                text = addText, second = toContinue, shift = 32.0f, offset = p == 0 ? 32.0f : 324.0f;
                break;
            case 7:
                text = pressStart, second = toStart, shift = -16.0f, offset = p == 0 ? 48.0f : 332.0f;
                break;
            case 8:
            case 11:
                text = pressStart, second = toContinue, shift = -16.0f, offset = p == 0 ? 48.0f : 328.0f;
                break;
            default:
                continue;
        }
        // Coin count and the coin word appear only when the first text is not the press-start
        // sprite.
        const bool coins = text != pressStart;
        // Player 1 starts at 2 * ax; player 2 starts 280 further, plus its status shift.
        float x = 2.0f * ax + 280.0f * float(p) + (p == 1 ? shift : 0.0f);
        // Both labels take the size of "1P".
        const SpriteRect* labelSize = creditPlayers[0] != nullptr ? creditPlayers[0] : creditPlayers[p];
        const float labelW = labelSize != nullptr ? labelSize->w : 0.0f;
        const float labelH = labelSize != nullptr ? labelSize->h : 0.0f;
        StretchSprite(*drawer, creditPlayers[p], x, ay, labelW, labelH);
        x += labelW + 4.0f;
        auto piece = [&](const SpriteRect* rect, float w, float h) {
            StretchSprite(*drawer, rect, x, ay, w, h);
            x += w + 4.0f;
        };
        if (text != nullptr)
            piece(text, text->w, text->h);
        if (coins) {
            // coinsNeeded is clamped to one digit, 0 to 9, drawn at 10 by 16.
            piece(coinDigits[std::clamp(player.coinsNeeded, 0, 9)], 10.0f, 16.0f);
            if (coinsText != nullptr)
                piece(coinsText, coinsText->w, coinsText->h);
        }
        if (second != nullptr)
            StretchSprite(*drawer, second, ax + offset, ay + 16.0f, second->w, second->h);
    }
}

void Hud::DrawTimer(const HudState& state) {
    TexturedScreenDrawer* drawer = world.GetHudDrawers().game;
    if (drawer == nullptr || !state.timerShown)
        return;
    const float left = state.timeLeft;
    // timeLeft is truncated; zero or negative shows 0 and large values stop at 1e9.
    const uint32_t n = left > 0.0f ? uint32_t(std::min(left, 1.0e9f)) : 0u;
    uint8_t digits[10];
    const int32_t count = std::max(0, SplitDigits(n, digits, 10)) + 1;
    // Centred on x 240 for up to three digits.
    const float anchor = 240.0f + 8.0f * float(std::min(count, 3) - 1);
    for (int32_t k = 0; k < count; ++k) {
        if (const SpriteRect* rect = timerDigits[digits[k]])
            drawer->DrawSpriteScaled(*rect, {anchor - 16.0f * float(k), 80.0f, 0.5f});
    }
    if (timeLabel != nullptr)
        drawer->DrawSpriteScaled(*timeLabel, {240.0f, 48.0f, 1.0f});
}

void Hud::DrawReflectGauge(const HudState& state, int32_t p) {
    HudDrawCanvas canvas = Canvas(world.GetHudDrawers());
    Gauge(canvas, p, state.players[p], state.step);
}

void Hud::DrawTopBlock(const HudState& state) {
    if (!state.fromSystem)
        return;
    HudDrawCanvas canvas = Canvas(world.GetHudDrawers());
    TopBlock(canvas, kStyle, state.pair, state.topScore);
}

void Hud::DrawShipsAndBombs(const HudState& state) {
    if (!state.fromSystem)
        return;
    HudDrawCanvas canvas = Canvas(world.GetHudDrawers());
    Stocks(canvas, kStyle, state);
}

void Hud::DrawMultipliers(const HudState& state) {
    if (!state.fromSystem)
        return;
    HudDrawCanvas canvas = Canvas(world.GetHudDrawers());
    for (int32_t p = 0; p < 2; ++p) {
        if (state.players[p].selectingShip)
            continue;
        const uint32_t value =
            ShownMultiplier(state.players[p].multiplier, state.players[1 - p].multiplier, state.pair);
        if (value != multiplierShown[p]) {
            SplitDigits(value, multiplierDigits[p], kMultiplierDigits);
            multiplierShown[p] = value;
        }
        Multiplier(canvas, kStyle, p, value, multiplierDigits[p]);
    }
}

void Hud::DrawScores(const HudState& state) {
    if (!state.fromSystem)
        return;
    HudDrawCanvas canvas = Canvas(world.GetHudDrawers());
    for (int32_t p = 0; p < 2; ++p) {
        if (state.players[p].selectingShip)
            continue;
        const uint64_t value = ShownScore(state.players[p].score, state.players[1 - p].score, state.pair);
        ScoreCache& cache = scoreCaches[p];
        // Re-split only on the first draw or when the shown score changes.
        if (!cache.valid || cache.value != value) {
            SplitDigits(value, cache.digits, kScoreDigits);
            cache.value = value;
            cache.valid = true;
        }
        // The trailing 0 makes every score read ten times its stored value.
        Score(canvas, p, cache.digits, 0);
        // In pair mode only the first player's block is drawn.
        if (state.pair)
            break;
    }
}

void Hud::DrawSequence(Sequence sequence) {
    DrawFallingPopups();
    DrawGravityPopups();
    // kMinimal draws popups only and never reads state.
    if (sequence == Sequence::kMinimal)
        return;
    const HudState state = Read();
    switch (sequence) {
        case Sequence::kFull:
            DrawCredits(state, 8.0f, 60.0f);
            // After a clear the timer and gauges disappear, but the score blocks below still draw.
            if (!state.cleared) {
                DrawTimer(state);
                for (int32_t p = 0; p < 2; ++p) {
                    // In the full sequence a gauge is drawn only for an in-game player with system
                    // state; the shorter sequences draw both unconditionally.
                    if (state.fromSystem && state.players[p].inGame)
                        DrawReflectGauge(state, p);
                }
            }
            DrawTopBlock(state);
            DrawShipsAndBombs(state);
            DrawMultipliers(state);
            DrawScores(state);
            break;
        case Sequence::kNoScore:
            DrawCredits(state, 8.0f, 44.0f);
            DrawReflectGauge(state, 0);
            DrawReflectGauge(state, 1);
            break;
        case Sequence::kGauges:
            DrawReflectGauge(state, 0);
            DrawReflectGauge(state, 1);
            break;
        case Sequence::kMinimal:
            break;
    }
}

}  // namespace mareldon
