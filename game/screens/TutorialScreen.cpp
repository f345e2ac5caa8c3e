/*
 * Plays back the tutorial stage as a replay and draws a guide over it. TutorialReplayScreen is the
 * shared base: each step it feeds the replayed buttons to guide_, which picks the lever, button
 * and arrow frames. From kOverlaySecond of world motion time it also picks the message page and
 * topic label. At step kSteps it hands over to its successor. The two subclasses differ in
 * CheckButtons and DrawNotice. TutorialScreen can be skipped with start and, when destroyed,
 * clears the players' ships, scores and the start lock. DemoTutorialScreen is the attract version:
 * coin, service or an allowed start breaks in, and it alternates two notices.
 */
#include "game/screens/TutorialScreen.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerInput.h"
#include "engine/render/draw/SceneDrawSet.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/StaticModelRoot.h"
#include "game/system/GameSystem.h"

namespace mareldon {

namespace {

constexpr ScreenColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kDepth = 0.09f;
constexpr int32_t kTutorialEntry = 7;

// The values index kSpriteNames. Lever frames take 0..8, shot frames 9..11 and bomb frames 12..14,
// then the single sprites follow from kArrow = 15 to kSkip = 20, so kSpriteCount is 21.
enum Sprite : int {
    kLever1,
    kShot1 = kLever1 + 9,
    kBomb1 = kShot1 + 3,
    kArrow = kBomb1 + 3,
    kNormalShot,
    kReflect,
    kForceBomb,
    kTutorialLabel,
    kSkip,
    kSpriteCount,
};
// Kept in Sprite order, so FindSprites returns a table that sprites_ indexes by the enum.
constexpr const char* kSpriteNames[kSpriteCount] = {"tutorial_rebar_01",
                                                    "tutorial_rebar_02",
                                                    "tutorial_rebar_03",
                                                    "tutorial_rebar_04",
                                                    "tutorial_rebar_05",
                                                    "tutorial_rebar_06",
                                                    "tutorial_rebar_07",
                                                    "tutorial_rebar_08",
                                                    "tutorial_rebar_09",
                                                    "tutorial_botan_01",
                                                    "tutorial_botan_02",
                                                    "tutorial_botan_03",
                                                    "tutorial_botan_ao_01",
                                                    "tutorial_botan_ao_02",
                                                    "tutorial_botan_ao_03",
                                                    "tutorial_yazirusi",
                                                    "tutorial_NormalShot",
                                                    "tutorial_RiflectForace",
                                                    "tutorial_ForceBomb",
                                                    "TUTORIAL",
                                                    "tutorial_PressStartButtonToSkip"};
// One sprite per guide page; OnDrawPost indexes this table by guide_.page.
constexpr const char* kMessageNames[TutorialGuide::kPages] = {"messe_01", "messe_02", "messe_03",
                                                              "messe_04", "messe_05", "messe_06",
                                                              "messe_07", "messe_08", "messe_09"};
// The attract notices on the "game" sheet, as the demonstration play shows them.
constexpr const char* kNoticeNames[2] = {"game over", "insert coin"};

}  // namespace

TutorialReplayScreen::TutorialReplayScreen(GameSystem* system, const String& breakInName,
                                           const String& successorName, uint8_t musicOn,
                                           const char* className)
    : GameWorldScreen(system, breakInName, successorName, 3, kPlayReplay, kTutorialEntry, musicOn, 1),
      players_{ScreenInput(*this, ScreenInput::kPlayer1, 0),
               ScreenInput(*this, ScreenInput::kPlayer2Keys, 1)},
      kit_(*this, ScreenDrawKit::Shading::kAlternate) {
    LOG_DEBUG("scene", "%s: the tutorial stage replays", className);
    // Free bombs make LaunchBomb skip the stock check and spend nothing, so replayed bombs always
    // fire.
    DisableRespawn();
    EnableFreeBombs();
    SpawnPlayersAtStart(1);
    tutorial_ = kit_.AddSheet("tutorial");
    messages_ = kit_.AddSheet("messe");
    sprites_ = ScreenDrawKit::FindSprites(tutorial_, kSpriteNames);
    messageSprites_ = ScreenDrawKit::FindSprites(messages_, kMessageNames);
}

void TutorialReplayScreen::OnUpdatePre() {
    GameWorldScreen::OnUpdatePre();
    const int32_t step = GetStepCount();
    // Fires only on the exact step kSteps; RequestSuccessor gets an empty name.
    if (step == kSteps)
        RequestSuccessor("");
    // Each subclass supplies CheckButtons: skipping for TutorialScreen, breaking in for
    // DemoTutorialScreen.
    CheckButtons();
    const PlayerInput* replayed = GetPlayInput(1);
    // With no replayed input, the guide steps with an empty button set, so every button shows as
    // released.
    guide_.Step(replayed != nullptr ? replayed->GetButtons() : ButtonSet{}, step);
}

void TutorialReplayScreen::OnDrawPost() {
    DrawHudPart();
    const int32_t step = GetStepCount();
    // Stretches a tutorial-sheet sprite between two corners at depth z, drawing nothing when the
    // sheet was not found.
    auto rect = [this](int index, float x0, float y0, float x1, float y1, float z = kDepth) {
        if (tutorial_ != nullptr)
            tutorial_->DrawSpriteRect(*sprites_[size_t(index)], Vec3{x0, y0, z}, kWhite, Vec3{x1, y1, z},
                                      kWhite);
    };

    const int32_t lever = guide_.LeverSprite();
    // A lever value of 0 shows no lever; values 1..9 pick the nine lever frames, e.g. 3 draws
    // index kLever1 + 2.
    if (lever != 0)
        rect(kLever1 + lever - 1, 280.0f, 488.0f, 360.0f, 568.0f);
    // ButtonFrame is taken as 1-based, so frame 1 is kShot1. The bomb button sits in the next
    // 48-pixel column.
    rect(kShot1 + TutorialGuide::ButtonFrame(guide_.shotLight) - 1, 360.0f, 526.0f, 408.0f, 566.0f);
    rect(kBomb1 + TutorialGuide::ButtonFrame(guide_.bombLight) - 1, 408.0f, 526.0f, 456.0f, 566.0f);

    // Without a world root the time stays 0, so the overlay never appears.
    const float seconds = GetWorldRoot() != nullptr ? GetWorldRoot()->GetMotionTime() : 0.0f;
    if (seconds > TutorialGuide::kOverlaySecond) {
        const int32_t arrow = guide_.ArrowPlace();
        // Arrow place 1 points at the shot button column (360..408) and 2 at the bomb column
        // (408..456); any other value draws no arrow.
        if (arrow == 1)
            rect(kArrow, 360.0f, 478.0f, 408.0f, 526.0f);
        else if (arrow == 2)
            rect(kArrow, 408.0f, 478.0f, 456.0f, 526.0f);
        if (colorDrawer)
            colorDrawer->DrawRect(Vec3{8.0f, 64.0f, 0.2f}, ScreenColor{0.0f, 0.0f, 0.5f, 0.25f},
                                  Vec3{472.0f, 168.0f, 0.2f}, ScreenColor{0.0f, 0.0f, 0.1f, 0.25f});
        // The page is advanced before the message is drawn, so the sprite matches this frame's
        // time.
        guide_.AdvancePage(seconds);
        if (messages_ != nullptr)
            messages_->DrawSprite(*messageSprites_[size_t(guide_.page)], Vec3{240.0f, 116.0f, kDepth},
                                  kWhite);
        const int32_t topic = guide_.Topic();
        // Topic 0 draws no label; 1..3 map to kNormalShot, kReflect and kForceBomb.
        if (topic != 0)
            rect(kNormalShot + topic - 1, 128.0f, 32.0f, 352.0f, 64.0f);
    }
    // Bit 5 of the step blinks the label: off for steps 0..31, on for 32..63, and so on with a
    // period of 64.
    if ((step & 32) != 0)
        rect(kTutorialLabel, 176.0f, 320.0f, 304.0f, 352.0f, 0.0f);
    DrawNotice();
    // The panel lies under the overlay's sprites.
    if (drawSet)
        drawSet->Draw();
    kit_.Draw();
}

TutorialScreen::TutorialScreen(GameSystem* system, const String& breakInName, const String& successorName)
    : TutorialReplayScreen(system, breakInName, successorName, 1, "TutorialScreen") {}

TutorialScreen::~TutorialScreen() {
    if (owner == nullptr)
        return;
    // The start that led here took the start lock; the replayed play leaves
    // nothing in the records.
    owner->ReleaseStartLock();
    // Only players still in the game are cleared. Their ships sit at GetShips()[0] and [1], and
    // their score and multiplier go back to 0.
    for (int player = 1; player <= 2; ++player) {
        if (!owner->IsPlayerInGame(player))
            continue;
        delete GetShips()[player - 1];
        PlayerRecord& record = owner->GetPlayer(player);
        record.score = 0;
        record.multiplier = 0;
    }
}

void TutorialScreen::CheckButtons() {
    // Start is ignored before step kSkipFrom. Either joined player can skip.
    if (GetStepCount() < kSkipFrom || owner == nullptr)
        return;
    for (int player = 1; player <= 2; ++player) {
        if (owner->IsPlayerInGame(player) && players_[player - 1].Pressed(ScreenButton::kStart))
            RequestSuccessor("");
    }
}

void TutorialScreen::DrawNotice() {
    if (tutorial_ != nullptr)
        tutorial_->DrawSprite(*sprites_[kSkip], Vec3{kit_.Width() * 0.5f, 580.0f, 0.0f}, kWhite);
}

DemoTutorialScreen::DemoTutorialScreen(GameSystem* system, const String& breakInName,
                                       const String& successorName)
    : TutorialReplayScreen(system, breakInName, successorName, 0, "DemoTutorialScreen") {
    game_ = kit_.AddSheet("game");
    noticeSprites_ = ScreenDrawKit::FindSprites(game_, kNoticeNames);
}

void DemoTutorialScreen::CheckButtons() {
    // Coin is read from the first input only, while service is taken on release from either input.
    if (players_[0].Pressed(ScreenButton::kCoin))
        RequestBreakIn("");
    if (players_[0].Released(ScreenButton::kService) || players_[1].Released(ScreenButton::kService))
        RequestBreakIn("");
    // Without an owner, only coin and service can break in.
    if (owner == nullptr)
        return;
    for (int player = 1; player <= 2; ++player) {
        // Start breaks in only for a player the owner says can start.
        if (owner->CanPlayerStart(player) && players_[player - 1].Pressed(ScreenButton::kStart))
            RequestBreakIn("");
    }
}

void DemoTutorialScreen::DrawNotice() {
    // Shares the label's 32-step blink. While it is lit, the current notice is drawn at the screen
    // centre and toggled_ is cleared, which arms the next flip.
    if ((GetStepCount() & 32) != 0) {
        if (game_ != nullptr)
            game_->DrawSprite(*noticeSprites_[noticeIndex_ & 1u],
                              Vec3{kit_.Width() * 0.5f, kit_.Height() * 0.5f, 0.0f}, kWhite);
        toggled_ = 0;
        return;
    }
    const bool freePlay = owner != nullptr && owner->GetOperatingSettings().playMode == 1;
    // The flip happens once per dark phase. For example, notice 0 shows on steps 32..63, it flips
    // at 64, and notice 1 shows on steps 96..127. When playMode is 1 the notice never changes.
    if (!freePlay && !toggled_) {
        noticeIndex_ ^= 1;
        toggled_ = 1;
    }
}

}  // namespace mareldon
