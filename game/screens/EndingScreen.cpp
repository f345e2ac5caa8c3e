/*
 * Runs the ending stage on GameWorldScreen while holding a start lock from construction to
 * destruction. On entry, any player with ships left loses them and goes into name entry. The
 * "endingback" picture and the HUD are drawn only while IsShowingPicture holds. Once no player is
 * in the game and the picture is gone, the screen requests "gameover" with an exit countdown.
 */
#include "game/screens/EndingScreen.h"

#include "engine/render/archive/ResourceProxy.h"
#include "engine/render/draw/SceneDrawSet.h"
#include "game/render/ScreenDrawers.h"
#include "game/render/SpriteSheet.h"
#include "game/system/GameSystem.h"

namespace mareldon {

namespace {

constexpr int32_t kStageIndex = 3;

}  // namespace

EndingScreen::EndingScreen(GameSystem* system, const String& breakInName, const String& successorName,
                           int32_t mode, int32_t entry)
    : GameWorldScreen(system, breakInName, successorName, kStageIndex, mode, entry, 1, 1) {
    // Paired with ReleaseStartLock in the destructor, so the lock lasts exactly as long as this
    // screen.
    owner->AddStartLock();
    for (int mask = 1; mask <= 2; ++mask) {
        PlayerRecord& record = owner->GetPlayer(mask);
        // Only players with a nonzero stock are affected; each is cleared and starts name entry
        // once.
        if (record.shipStock != 0) {
            record.shipStock = 0;
            owner->StartNameEntry(mask);
        }
    }
    if (drawSet) {
        sheet_ = RefPtr<SpriteSheet>(new SpriteSheet(renderer, "ending"));
        drawer_ = RefPtr<SpriteDrawer>(new SpriteDrawer(*drawSet, "shadingname", sheet_));
        // Stays null when the sheet has no "endingback"; OnDrawPost then skips the picture.
        picture_ = sheet_->FindOrNull("endingback");
    }
}

EndingScreen::~EndingScreen() {
    owner->ReleaseStartLock();
    drawer_ = RefPtr<SpriteDrawer>();
    sheet_ = RefPtr<SpriteSheet>();
}

bool EndingScreen::IsShowingPicture() const {
    // True while either player reports IsPlayerStatus12, which is also what keeps the screen from
    // leaving.
    return owner->IsPlayerStatus12(1) || owner->IsPlayerStatus12(2);
}

void EndingScreen::OnUpdatePre() {
    GameWorldScreen::OnUpdatePre();
    // IsCurrentScene limits the request and countdown to the steps when this is still the current
    // scene.
    if (IsCurrentScene() && !owner->IsPlayerInGame(1) && !owner->IsPlayerInGame(2) && !IsShowingPicture()) {
        RequestSuccessor("gameover");
        SetExitCountdown(kExitCountdown);
    }
    // Each press by player 1 flips the flag and hands the new value to SetNoClear.
    if (players_[0].Pressed(kNoClearToggle)) {
        noClear_ = !noClear_;
        SetNoClear(noClear_);
    }
}

void EndingScreen::OnDrawPost() {
    // Nothing is drawn, not even the HUD, while the picture is not shown.
    if (!IsShowingPicture()) {
        return;
    }
    DrawHud();
    if (drawer_ && picture_ != nullptr) {
        const float w = screenTarget ? float(screenTarget->Width()) : 480.0f;
        const float h = screenTarget ? float(screenTarget->Height()) : 640.0f;
        drawer_->DrawSprite(*picture_, {w * 0.5f, h * 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    }
    if (drawSet) {
        drawSet->Draw();
    }
}

}  // namespace mareldon
