#pragma once

#include <cstdio>
#include <string>

#include "game/system/GameSystem.h"
#include "tests/game/system/ServicesFixture.h"

namespace mareldon {

// The game system on the recording services, stepped with scripted system
// buttons and read back as the credits, the coin chime and the credit overlay.
class CreditsFixture : public ServicesFixture {
  public:
    // One step with these buttons on the first system input, logged as
    // "credits C/U[ se6][ sprite@x,y...]": the credits and coin units, whether
    // the coin chime started, and what the overlay shows on a 480-pixel screen.
    std::string StepWith(uint32_t pressed, uint32_t held = 0, uint32_t released = 0) {
        inputs.masks[0] = ButtonSet{held, pressed, pressed, released};
        TakeLog();
        const bool alive = Step();
        inputs.masks[0] = ButtonSet{};
        if (!alive) {
            return "ended";
        }
        std::string line =
            "credits " + std::to_string(system->GetCredits()) + "/" + std::to_string(system->GetCoinUnits());
        for (const std::string& sound : TakeLog()) {
            if (sound == "play " + std::to_string(Buffer(6))) {
                line += " se6";
            }
        }
        line += Overlay();
        return line;
    }
    std::string Overlay() const {
        GameSystem::OverlaySprite sprites[2];
        std::string line;
        const int count = system->CollectOverlay(480.0f, sprites);
        for (int i = 0; i < count; ++i) {
            char text[64];
            std::snprintf(text, sizeof text, " %s@%g,%g", GameSystem::OverlaySpriteName(sprites[i].sprite),
                          sprites[i].x, sprites[i].y);
            line += text;
        }
        return line;
    }
};

}  // namespace mareldon
