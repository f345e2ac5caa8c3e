/*
 * Lets a player who joins mid-game choose a ship from the three that are not the partner's, by
 * cursor or when a countdown runs out. Player flag kFlag is set while the choice is open and
 * cleared on the choice or on destruction. Updates move the cursor and count the timer down; they
 * stop once done_ is set. Draws show the icons, a blinking cursor, the caption and the seconds
 * left.
 */
#include "game/screens/JoinInScreen.h"

#include "game/system/GameSystem.h"

namespace mareldon {

namespace {

// Ship icons by type, the cursor's two colours, then the countdown digits.
enum { kIcon0 = 0, kCursorBlue = 4, kCursorRed = 5, kDigit0 = 6, kSpriteCount = 16 };
// Order matches the enum: four ship icons at 0 to 3, the two cursor colours at 4 and 5, and the
// digits 0 to 9 at 6 to 15.
constexpr const char* kGameNames[kSpriteCount] = {
    "2psanka_ziki_01_ao_00",     "2psanka_ziki_02_aka_00",     "2psanka_ziki_03_ki_00",
    "2psanka_ziki_04_midori_00", "2psanka_ziki_05_waku_ao_00", "2psanka_ziki_06_waku_aka_00",
    "namerezi_con_su_0",         "namerezi_con_su_1",          "namerezi_con_su_2",
    "namerezi_con_su_3",         "namerezi_con_su_4",          "namerezi_con_su_5",
    "namerezi_con_su_6",         "namerezi_con_su_7",          "namerezi_con_su_8",
    "namerezi_con_su_9"};
constexpr int kFlag = 2;
constexpr ScreenColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

std::span<const char* const> JoinInScreen::GameSpriteNames() {
    return kGameNames;
}

// playerBit is 1 or 2; player 2 reads the second input set with index 1.
JoinInScreen::JoinInScreen(GameSystem* owner, int playerBit)
    : SystemTask(owner, 0),
      player_(playerBit),
      input_(*this, playerBit == 2 ? ScreenInput::kPlayer2Keys : ScreenInput::kPlayer1,
             playerBit == 2 ? 1 : 0) {
    gameSprites_ = ScreenDrawKit::FindSprites(game_, kGameNames);
    if (system_ != nullptr) {
        // Unlike the game sprites, the caption is looked up with Find and kept as a pointer.
        caption_ = &system_->Sheet()->Find("SelectYourFighter");
    }
    owner->GetPlayerFlags(player_)[kFlag] = 1;
}

JoinInScreen::~JoinInScreen() {
    // Taken away before the choice (a reset, the test switch): the status must not stay 13.
    owner->GetPlayerFlags(player_)[kFlag] = 0;
}

void JoinInScreen::OnUpdatePre() {
    if (done_) {
        return;
    }
    // While starting is blocked, the timer is held at kTimer, so the full countdown begins again
    // once the block lifts.
    if (owner->IsStartBlocked()) {
        timer_ = kTimer;
        return;
    }
    bool confirm = false;
    // Input is taken only after the timer has dropped below kInputFrom, which ignores the first
    // steps of the countdown.
    if (timer_ < kInputFrom) {
        if (input_.Repeated(ScreenButton::kLeft)) {
            // choice_ wraps over 0..2, so left from 0 gives 2 and right from 2 gives 0.
            choice_ = choice_ == 0 ? 2 : choice_ - 1;
            owner->PlaySe(kMoveSe);
        }
        if (input_.Repeated(ScreenButton::kRight)) {
            choice_ = choice_ == 2 ? 0 : choice_ + 1;
            owner->PlaySe(kMoveSe);
        }
        if (input_.Pressed(ScreenButton::kFirst)) {
            owner->PlaySe(kConfirmSe);
            confirm = true;
        }
        if (input_.Pressed(ScreenButton::kStart)) {
            owner->PlaySe(kConfirmSe);
            confirm = true;
        }
    }
    // Reaching the ending forces the current choice at once.
    if (owner->HasReachedEnding()) {
        confirm = true;
    }
    // Decremented only on unblocked, unfinished steps; reaching 0 takes the current choice just as
    // a confirm does.
    --timer_;
    if (timer_ == 0 || confirm) {
        // player_ ^ 3 maps player 1 to 2 and 2 to 1, so the partner's ship is read. ShipForChoice
        // turns the cursor index into a ship type given that ship.
        const int partnerShip = owner->GetPlayer(player_ ^ 3).shipType;
        owner->GetPlayer(player_).shipType = ShipForChoice(choice_, partnerShip);
        done_ = true;
        owner->GetPlayerFlags(player_)[kFlag] = 0;
    }
}

void JoinInScreen::OnDrawPost() {
    if (owner->IsStartBlocked() || game_ == nullptr) {
        return;
    }
    const float w = kit_.Width();
    // Player 2's row starts at 0.67w and player 1's at 0.1w; with w = 480 that is 321.6 and 48.
    const float base = player_ == 2 ? 0.67f * w : 0.5f * w - 0.4f * w;
    const int partnerShip = owner->GetPlayer(player_ ^ 3).shipType;
    // k counts only drawn icons, so the three icons sit at base, base+40 and base+80, matching
    // cursor positions 0..2.
    for (int ship = 0, k = 0; ship < 4; ++ship) {
        if (ship != partnerShip) {
            game_->DrawSprite(*gameSprites_[size_t(kIcon0 + ship)],
                              Vec3{base + 40.0f * float(k), 80.0f, 0.0f}, kWhite);
            ++k;
        }
    }
    // Bit 4 of the step switches the cursor colour every 16 steps.
    const int cursor = (GetStepCount() & 0x10) != 0 ? kCursorBlue : kCursorRed;
    game_->DrawSprite(*gameSprites_[size_t(cursor)], Vec3{base + 40.0f * float(choice_), 80.0f, 0.0f},
                      kWhite);
    system_->DrawSprite(*caption_, Vec3{base + 56.0f, 48.0f, 0.0f}, kWhite);
    // timer_ 725 gives 12 seconds and draws "1" and "2"; timer_ 300 gives 5, and only the units
    // digit is drawn.
    const int seconds = timer_ / 60;
    if (seconds / 10 != 0) {
        game_->DrawSprite(*gameSprites_[size_t(kDigit0 + seconds / 10 % 10)],
                          Vec3{base + 108.0f, 80.0f, 0.5f}, kWhite);
    }
    game_->DrawSprite(*gameSprites_[size_t(kDigit0 + seconds % 10)], Vec3{base + 126.0f, 80.0f, 0.5f},
                      kWhite);
    kit_.Draw();
}

}  // namespace mareldon
