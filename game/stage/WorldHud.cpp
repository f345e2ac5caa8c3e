// The world screen's head-up display: its sequences, and what the display reads of it.
#include "engine/render/draw/SceneDrawSet.h"
#include "game/stage/GameWorldScreen.h"
#include "game/stage/Hud.h"
#include "game/system/GameSystem.h"

namespace mareldon {

// The hud is built from this screen on first use, so the first draw or credits call creates it.
Hud& GameWorldScreen::GetHud() {
    if (!hud)
        hud = std::make_unique<Hud>(*this);
    return *hud;
}

// Without a draw set, no hud is built and nothing is drawn. Otherwise the hud lays out the
// sequence first and the draw set then draws it.
void GameWorldScreen::DrawHudSequence(HudSequence sequence) {
    if (!drawSet)
        return;
    GetHud().DrawSequence(sequence);
    drawSet->Draw();
}

void GameWorldScreen::DrawHud() {
    DrawHudSequence(HudSequence::kFull);
}

void GameWorldScreen::DrawHudNoScore() {
    DrawHudSequence(HudSequence::kNoScore);
}

void GameWorldScreen::DrawHudGauges() {
    DrawHudSequence(HudSequence::kGauges);
}

void GameWorldScreen::DrawHudMinimal() {
    DrawHudSequence(HudSequence::kMinimal);
}

void GameWorldScreen::DrawCredits(float x, float y) {
    if (drawSet)
        GetHud().DrawCredits(x, y);
}

// The order is game, game sprite, system, colour, and it must match the field order of HudDrawers.
HudDrawers GameWorldScreen::GetHudDrawers() const {
    return {gameDrawer.Get(), gameSpriteDrawer.Get(), systemDrawer.Get(), colorDrawer.Get()};
}

void GameWorldScreen::ReadHudState(HudState& state) const {
    state.step = stepCount;
    state.cleared = !IsNotCleared();
    // The timer shows while the time limit runs, or once the stage clock has passed the entry's
    // boss music time.
    state.timerShown = IsTimeLimitRunning() || (stageEntry && GetStageTime() > stageEntry->bossMusicTime);
    state.timeLeft = GetRawTimeLeft();
    for (int i = 0; i < 2; ++i) {
        state.players[i].gaugeState = reflectGauges[i].state;
        state.players[i].gaugeFill = reflectGauges[i].value;
    }
    // Without an owning system, only the step, clear, timer and gauge fields are written; the
    // other player fields keep their earlier values.
    state.fromSystem = owner != nullptr;
    if (owner == nullptr)
        return;
    state.pair = owner->IsPairMode();
    state.topScore = owner->GetTopScore();
    for (int i = 0; i < 2; ++i) {
        // Player index 0 is mask 1 and index 1 is mask 2.
        const int mask = 1 << i;
        const PlayerRecord& record = owner->GetPlayer(mask);
        HudState::Player& p = state.players[i];
        p.status = owner->GetPlayerStatus(mask);
        p.inGame = owner->IsPlayerInGame(mask);
        p.selectingShip = owner->IsPlayerSelectingShip(mask);
        // The panel shows only for a player in the game who is not choosing a ship and is in
        // neither status 12 nor statuses 9 to 11.
        p.panel = p.inGame && !p.selectingShip && !owner->IsPlayerStatus12(mask) &&
                  !owner->IsPlayerStatus9To11(mask);
        p.coinsNeeded = owner->CoinsForPlayer(mask);
        p.shipType = record.shipType;
        p.shipStock = record.shipStock;
        p.bombStock = record.bombStock;
        p.multiplier = record.multiplier;
        p.score = record.score;
        p.continues = record.continueCount;
    }
}

// `p` is not range-checked, so it must be a valid player index for both arrays.
const TaskObject* GameWorldScreen::GetPopupGroup(int32_t p, bool gravity) const {
    return gravity ? gravityGroups[p] : popupGroups[p];
}

}  // namespace mareldon
