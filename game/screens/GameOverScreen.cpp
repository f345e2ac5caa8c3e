/*
 * Darkens the screen and then fades in the game-over picture, playing a sound effect at kSeStep.
 * At kLeaveStep it breaks in if coins are credited and otherwise moves to the successor. It holds
 * a start lock for its lifetime, and its destructor also resets the game.
 */
#include "game/screens/GameOverScreen.h"

#include <algorithm>

#include "game/system/GameSystem.h"

namespace mareldon {

GameOverScreen::GameOverScreen(GameSystem* owner, const String& breakInName, const String& successorName)
    : SceneTask(owner, breakInName, successorName, 1) {
    owner->AddStartLock();
}

GameOverScreen::~GameOverScreen() {
    owner->ReleaseStartLock();
    // Runs on every way out, so the game is reset whichever scene follows.
    owner->ResetGame();
}

void GameOverScreen::OnUpdatePre() {
    const int s = GetStepCount();
    if (s == kSeStep) {
        owner->PlaySe(kSe);
    }
    // Single precision on purpose: sixty steps of 1/60 stay just below 1, so
    // the picture starts on the 61st.
    constexpr float kFadeStep = 1.0f / 60.0f;
    // The clamp holds darkening_ at 1, and the picture fades in only once it has got there.
    darkening_ = std::min(darkening_ + kFadeStep, 1.0f);
    if (darkening_ == 1.0f) {
        picture_ = std::min(picture_ + kFadeStep, 1.0f);
    }
    // Credited coin units decide the exit at that single step: a break-in when there are any, the
    // successor otherwise.
    if (s == kLeaveStep) {
        if (owner->GetCoinUnits() != 0) {
            RequestBreakIn("");
        } else {
            RequestSuccessor("");
        }
    }
}

void GameOverScreen::OnDrawPost() {
    if (shade_ == nullptr) {
        return;
    }
    const float w = kit_.Width();
    const float h = kit_.Height();
    // A black quad over the whole screen, whose alpha is the darkening.
    shade_->DrawQuad(ColoredVertex{0.0f, 0.0f, 0.0001f, 0.0f, 0.0f, 0.0f, darkening_},
                     ColoredVertex{w, h, 0.0001f, 0.0f, 0.0f, 0.0f, darkening_});
    // Alpha comes from picture_, so the picture stays invisible until the darkening has finished.
    const ScreenColor colour{1.0f, 1.0f, 1.0f, picture_};
    game_->DrawSpriteRect(*pictureRect_, Vec3{0.0f, 192.0f, 0.0f}, colour, Vec3{480.0f, 320.0f, 0.0f},
                          colour);
    kit_.Draw();
}

}  // namespace mareldon
