/*
 * Plays the attract movie through MovieScreen at priority 0, and on each update leaves it in one
 * of two ways. It goes to the successor when the movie has ended. It breaks in on a player 1 coin,
 * on a service-switch release on either side, or on a start press by a player who may start.
 */
#include "game/screens/DemoMovieScreen.h"

#include "game/system/GameSystem.h"

namespace mareldon {

DemoMovieScreen::DemoMovieScreen(GameSystem* owner, const String& breakInName, const String& successorName)
    : MovieScreen(owner, breakInName, successorName, 0, kMovieName) {}

void DemoMovieScreen::OnUpdatePre() {
    // The first request wins; later ones find the scene no longer current.
    if (PollMovie()) {
        RequestSuccessor("");
    }
    if (players_[0].Pressed(ScreenButton::kCoin)) {
        RequestBreakIn("");
    }
    if (players_[0].Released(ScreenButton::kService) || players_[1].Released(ScreenButton::kService)) {
        RequestBreakIn("");
    }
    // mask is the player number, 1 or 2, passed to CanPlayerStart, while players_ is indexed from
    // 0.
    for (int mask = 1; mask <= 2; ++mask) {
        if (owner->CanPlayerStart(mask) && players_[mask - 1].Pressed(ScreenButton::kStart)) {
            RequestBreakIn("");
        }
    }
}

}  // namespace mareldon
