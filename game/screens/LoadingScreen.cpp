/*
 * Clears the screen and shows the loading sprite on every draw. The slow common resource load
 * starts from the second draw. Updates move to the successor once the owner reports the resources
 * loaded.
 */
#include "game/screens/LoadingScreen.h"

#include "game/system/GameSystem.h"

namespace mareldon {

LoadingScreen::LoadingScreen(GameSystem* owner, const String& breakInName, const String& successorName)
    : SceneTask(owner, breakInName, successorName, 0) {}

void LoadingScreen::OnUpdatePre() {
    // Checked every update, so the request comes on the first update after loading completes.
    if (owner->AreResourcesLoaded()) {
        RequestSuccessor("");
    }
}

void LoadingScreen::OnDrawPre() {
    kit_.Clear(0);
    if (system_ != nullptr) {
        system_->DrawSprite(*loading_, Vec3{kit_.Width() * 0.5f, kit_.Height() * 0.3f, 0.01f},
                            ScreenColor{1.0f, 1.0f, 1.0f, 1.0f});
    }
    kit_.Draw();
    // The first frame is on screen before the slow load starts.
    if (drawCount_ == 1) {
        owner->LoadCommonResources();
    }
    // The count keeps rising after the load starts, so drawCount_ equals 1 only once and the load
    // is started once.
    ++drawCount_;
}

}  // namespace mareldon
