/*
 * Shows a logo picture under a white cover whose alpha FadeAt derives from the step. The logo
 * fades in, holds, then fades out again. After kLastStep it goes to the successor. A coin,
 * credited units, or a start by a player who may start breaks in early.
 */
#include "game/screens/LogoScreen.h"

#include "game/system/GameSystem.h"

namespace mareldon {

LogoScreen::LogoScreen(GameSystem* owner, const String& breakInName, const String& successorName,
                       const String& picture)
    : SceneTask(owner, breakInName, successorName, 0), picture_(picture) {}

// Trace: step 0 gives 1 and step 15 gives 0.5, reaching 0 at 30. The value stays 0 until 150, then
// climbs 0.5 at 165 and 1 at 180; it passes 1 after that.
float LogoScreen::FadeAt(int step) {
    if (step <= 30) {
        return 1.0f - float(step) / 30.0f;
    }
    if (step >= 150) {
        return float(step - 150) / 30.0f;
    }
    return 0.0f;
}

void LogoScreen::OnUpdatePre() {
    const int s = GetStepCount();
    // The fade is computed before the current-scene test, so it keeps moving after a request has
    // been made.
    fade_ = FadeAt(s);
    if (!IsCurrentScene()) {
        return;
    }
    // The first request wins: it clears the current scene, and later ones do nothing.
    if (s > kLastStep) {
        RequestSuccessor("");
    }
    // Credited coin units alone are enough to break in, without a press this step.
    if (player1_.Pressed(ScreenButton::kCoin) || player2_.Pressed(ScreenButton::kCoin) ||
        owner->GetCoinUnits() > 0) {
        RequestBreakIn("");
    }
    if (owner->CanPlayerStart(1) && player1_.Pressed(ScreenButton::kStart)) {
        RequestBreakIn("");
    }
    if (owner->CanPlayerStart(2) && player2_.Pressed(ScreenButton::kStart)) {
        RequestBreakIn("");
    }
}

void LogoScreen::OnDrawPre() {
    kit_.Clear(0xFF0000FF);
    const float w = kit_.Width();
    const float h = kit_.Height();
    if (system_ != nullptr) {
        system_->DrawSprite(*pictureRect_, Vec3{w * 0.5f, h * 0.5f, 0.1f},
                            ScreenColor{1.0f, 1.0f, 1.0f, 1.0f});
    }
    if (cover_ != nullptr) {
        // The white cover lies in front of the picture at depth 0.01 against 0.1, so its alpha
        // hides or reveals the logo.
        cover_->DrawQuad(ColoredVertex{0.0f, 0.0f, 0.01f, 1.0f, 1.0f, 1.0f, fade_},
                         ColoredVertex{w, h, 0.01f, 1.0f, 1.0f, 1.0f, fade_});
    }
    kit_.Draw();
}

}  // namespace mareldon
