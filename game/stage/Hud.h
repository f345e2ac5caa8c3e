#pragma once

#include <cstdint>

#include "game/stage/HudLayout.h"

namespace mareldon {

class SpriteRect;

// The play screen's head-up display, drawn into the world's 2D drawers in pixels of the
// 480x640 play screen: the shared blocks of HudLayout, and its own pop-ups, stage timer
// and credit prompts. The sprites are looked up by name once, when the display is made,
// so drawing searches nothing.
class Hud : public HudLayout {
  public:
    using Sequence = HudSequence;

    explicit Hud(HudWorld& world);

    // The blocks of a set, in their order, over one reading of the world; the caller
    // submits the draw set.
    void DrawSequence(Sequence sequence);

    // Each block alone reads the world first.
    void DrawFallingPopups();
    void DrawGravityPopups();
    void DrawCredits(float ax, float ay) { DrawCredits(Read(), ax, ay); }
    void DrawTimer() { DrawTimer(Read()); }
    // Player p is 0 or 1.
    void DrawReflectGauge(int32_t p) { DrawReflectGauge(Read(), p); }
    void DrawTopBlock() { DrawTopBlock(Read()); }
    void DrawShipsAndBombs() { DrawShipsAndBombs(Read()); }
    void DrawMultipliers() { DrawMultipliers(Read()); }
    void DrawScores() { DrawScores(Read()); }

    void DrawCredits(const HudState& state, float ax, float ay);
    void DrawTimer(const HudState& state);
    void DrawReflectGauge(const HudState& state, int32_t p);
    void DrawTopBlock(const HudState& state);
    void DrawShipsAndBombs(const HudState& state);
    void DrawMultipliers(const HudState& state);
    void DrawScores(const HudState& state);

  private:
    HudState Read() const;
    HudDrawCanvas Canvas(const HudDrawers& drawers) const;

    HudWorld& world;
    // Game sheet.
    const SpriteRect* layoutSprites[kSpriteCount];
    const SpriteRect* timerDigits[10];
    const SpriteRect* timeLabel;
    const SpriteRect* fallingDigits[3][11];  // yellow, blue, red; [10] the plus sign
    const SpriteRect* gravityDigits[11];     // [10] the mark after the units
    // System sheet.
    const SpriteRect* creditPlayers[2];
    const SpriteRect* coinDigits[10];
    const SpriteRect* insertText;
    const SpriteRect* addText;
    const SpriteRect* coinsText;
    const SpriteRect* toStart;
    const SpriteRect* toContinue;
    const SpriteRect* pleaseWait;
    const SpriteRect* pressStart;

    // The multipliers last drawn and their digits.
    uint32_t multiplierShown[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    uint8_t multiplierDigits[2][kMultiplierDigits] = {};
};

}  // namespace mareldon
