/*
 * A title screen that, while it is the current scene and after the first kIgnoredSteps steps, lets
 * players join by pressing start.
 */
#include "game/screens/TitleStartScreen.h"

namespace mareldon {

TitleStartScreen::TitleStartScreen(GameSystem* owner, const String& breakInName, const String& successorName)
    : TitleScreen(owner, breakInName, successorName) {}

void TitleStartScreen::OnUpdatePre() {
    if (IsCurrentScene() && GetStepCount() > kIgnoredSteps) {
        JoinStartingPlayers();
    }
}

}  // namespace mareldon
