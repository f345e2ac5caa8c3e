/*
 * Plays the ending movie selected by number through MovieName, at priority 3. It moves to the
 * successor when the movie ends or when a player who is in the game presses start.
 */
#include "game/screens/EndingMovieScreen.h"

#include "game/system/GameSystem.h"

namespace mareldon {

EndingMovieScreen::EndingMovieScreen(GameSystem* owner, const String& breakInName,
                                     const String& successorName, int movie)
    : MovieScreen(owner, breakInName, successorName, 3, MovieName(movie)) {}

void EndingMovieScreen::OnUpdatePre() {
    if (PollMovie()) {
        RequestSuccessor("");
    }
    for (int mask = 1; mask <= 2; ++mask) {
        // Only players already in the game can skip, unlike the attract movie, which asks
        // CanPlayerStart.
        if (owner->IsPlayerInGame(mask) && players_[mask - 1].Pressed(ScreenButton::kStart)) {
            RequestSuccessor("");
        }
    }
}

}  // namespace mareldon
