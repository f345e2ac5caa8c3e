/*
 * Runs a recorded stage by itself on GameWorldScreen and requests the successor when the step
 * count reaches kSteps. Every update also checks for a break-in through
 * RankingScreen::CheckBreakIn with both players' inputs. With a draw set, the constructor resolves
 * every display sprite into sprites_. The layout's sprites come from the game drawer's sheet, and
 * the two notice sprites from this screen's own "game" sheet. Each drawn frame adds the minimal
 * HUD, the blinking notice and the demo layout, then submits the draw set.
 */
#include "game/screens/DemoPlayScreen.h"

#include "engine/render/archive/ResourceProxy.h"
#include "engine/render/draw/SceneDrawSet.h"
#include "game/render/ScreenDrawers.h"
#include "game/render/SpriteSheet.h"
#include "game/screens/RankingScreen.h"
#include "game/system/GameSystem.h"

namespace mareldon {

namespace {

constexpr int32_t kStageIndex = 3;

}  // namespace

DemoPlayScreen::DemoPlayScreen(GameSystem* system, const String& breakInName, const String& successorName,
                               int32_t entry)
    : GameWorldScreen(system, breakInName, successorName, kStageIndex, kPlayReplay, entry, 0, 1) {
    EnableFreeBombs();
    SpawnPlayers(1);
    SpawnPlayers(2);
    // Without a draw set every entry of sprites_ stays null, and OnDrawPost draws nothing of its
    // own.
    if (drawSet) {
        sheet_ = RefPtr<SpriteSheet>(new SpriteSheet(renderer, "game"));
        noticeDrawer_ = RefPtr<SpriteDrawer>(new SpriteDrawer(*drawSet, "shadingname", sheet_));
        // The display's sprites from the HUD drawer's own sheet, the notice from this one.
        HudLayout::FindSprites(GetGameDrawer() != nullptr ? GetGameDrawer()->Sheet().Get() : nullptr,
                               sprites_.data());
        // Fills only the slots from kGameOver up; the slots below were filled by FindSprites. A
        // name missing from the sheet leaves a null slot, which OnDrawPost skips.
        for (int sprite = DemoPlayHud::kGameOver; sprite < DemoPlayHud::kSpriteCount; ++sprite) {
            sprites_[size_t(sprite)] = sheet_->FindOrNull(DemoPlayHud::SpriteName(sprite));
        }
    }
}

DemoPlayScreen::~DemoPlayScreen() {
    // The drawer is released before the sheet it was built with.
    noticeDrawer_ = RefPtr<SpriteDrawer>();
    sheet_ = RefPtr<SpriteSheet>();
}

void DemoPlayScreen::OnUpdatePre() {
    GameWorldScreen::OnUpdatePre();
    // Equality fires the request only once, at step 1200.
    if (GetStepCount() == kSteps) {
        RequestSuccessor("");
    }
    RankingScreen::CheckBreakIn(*this, players_);
}

void DemoPlayScreen::OnDrawPost() {
    DrawHudMinimal();
    // Updated before the draw-set test, so the blink keeps time even when nothing is drawn. A play
    // mode of 1 counts as free play and stops the text from flipping.
    const bool shown = notice_.Update(stepCount, owner->GetOperatingSettings().playMode == 1);
    if (!drawSet) {
        return;
    }
    if (shown && noticeDrawer_) {
        const int sprite = notice_.index == 0 ? DemoPlayHud::kGameOver : DemoPlayHud::kInsertCoin;
        if (const SpriteRect* rect = sprites_[size_t(sprite)]) {
            // Falls back to 480 by 640 when there is no screen target.
            const float w = screenTarget ? float(screenTarget->Width()) : 480.0f;
            const float h = screenTarget ? float(screenTarget->Height()) : 640.0f;
            noticeDrawer_->DrawSprite(*rect, {w * 0.5f, h * 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
        }
    }
    // The state is read again every frame, so the display follows the replay step by step.
    HudState state;
    ReadHudState(state);
    HudDrawCanvas canvas(GetGameDrawer(), colorDrawer.Get(), sprites_.data(), 0.0f);
    DemoPlayHud::Layout(state, canvas);
    drawSet->Draw();
}

}  // namespace mareldon
