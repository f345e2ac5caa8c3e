/*
 * Runs one player's end-of-game name entry and continue countdown as a small state machine. The
 * constructor picks the first state from the ranking and the continue settings, OnUpdatePre
 * advances it each frame, and OnDrawPost draws what the current state shows. Commit writes the
 * name and inserts the ranking, moving to kNameShown. After a wait it moves to kContinue, and then
 * to kFinished, where IsAlive ends the task. Two per-player flags in the owner mark a pending name
 * or continue; the state changes set and clear them, and the destructor clears both.
 */
#include "game/screens/NameEntryScreen.h"

#include <cmath>
#include <string>

#include "game/screens/NameGlyphs.h"
#include "game/system/GameSystem.h"

namespace mareldon {

namespace {

// Indices into kGameNames and the sprite list found from it. Each digit run holds ten sprites for
// 0 to 9, so digit d is that run's base + d.
enum {
    kCaption = 0,
    kCursor = 1,
    kPlace1 = 2,  // "1st" to "10th"
    kSmallDigit0 = 12,
    kContinueLarge = 22,
    kContinueSmall = 23,
    kLargeDigit0 = 24,
    kGameSpriteCount = 34
};
// Sized by kGameSpriteCount so its order lines up with the enum indices above.
constexpr const char* kGameNames[kGameSpriteCount] = {
    "namerezi_nameentry_00", "namerezi_carsoru_00", "namerezi_1st_00",     "namerezi_2nd_00",
    "namerezi_3rd_00",       "namerezi_4th_00",     "namerezi_5th_00",     "namerezi_6th_00",
    "namerezi_7th_00",       "namerezi_8th_00",     "namerezi_9th_00",     "namerezi_10th_00",
    "namerezi_con_su_0",     "namerezi_con_su_1",   "namerezi_con_su_2",   "namerezi_con_su_3",
    "namerezi_con_su_4",     "namerezi_con_su_5",   "namerezi_con_su_6",   "namerezi_con_su_7",
    "namerezi_con_su_8",     "namerezi_con_su_9",   "continue_dai",        "continue_syou",
    "continue_dai_kazu_0",   "continue_dai_kazu_1", "continue_dai_kazu_2", "continue_dai_kazu_3",
    "continue_dai_kazu_4",   "continue_dai_kazu_5", "continue_dai_kazu_6", "continue_dai_kazu_7",
    "continue_dai_kazu_8",   "continue_dai_kazu_9"};
// Indices into the owner's per-player flag array: slot 0 marks a pending name and slot 1 a pending
// continue.
constexpr int kNameFlag = 0;
constexpr int kContinueFlag = 1;
constexpr ScreenColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Counts decimal digits, never fewer than one: 0 to 9 give 1, 10 to 99 give 2, 345 gives 3, and
// negative values give 1.
int DigitCount(int value) {
    int digits = 1;
    for (; value >= 10; value /= 10) {
        ++digits;
    }
    return digits;
}

}  // namespace

std::span<const char* const> NameEntryScreen::GameSpriteNames() {
    return kGameNames;
}

// A playerBit of 2 reads player 2's keys on input slot 1; any other value reads player 1 on slot
// 0. system_ always reads player 1's slot, for coin and service.
NameEntryScreen::NameEntryScreen(GameSystem* owner, int playerBit)
    : SystemTask(owner, 0),
      system_(*this, ScreenInput::kPlayer1, 0),
      input_(*this, playerBit == 2 ? ScreenInput::kPlayer2Keys : ScreenInput::kPlayer1,
             playerBit == 2 ? 1 : 0),
      player_(playerBit) {
    gameSprites_ = ScreenDrawKit::FindSprites(game_, kGameNames);
    // Letter sprites are looked up only when the rank sheet exists. A glyph without a sprite name
    // keeps a null slot, so indices still line up with NameGlyphs.
    if (rank_ != nullptr) {
        for (int i = 0; i < NameGlyphs::kCount; ++i) {
            const char* name = NameGlyphs::SpriteName(i);
            letterSprites_.push_back(name != nullptr ? &rank_->Sheet()->Find(name) : nullptr);
        }
    }

    // An unranked player goes to the continue countdown when continues are enabled and the ending
    // has not been reached; otherwise it goes to kFinished.
    const bool continueAllowed =
        !owner->HasReachedEnding() && owner->GetOperatingSettings().continueEnabled == 1;
    const State unranked = continueAllowed ? kContinue : kFinished;
    if (owner->IsPairMode()) {
        // player_ ^ 3 picks the partner: 1 gives 2 and 2 gives 1.
        const int own = owner->GetPlayer(player_).continueCount;
        const int partner = owner->GetPlayer(player_ ^ 3).continueCount;
        // A continue by this player skips name entry. If only the partner continued, the saved
        // pair scores decide between name entry and kContinue. With no continues at all, name
        // entry starts without a ranking check.
        if (own != 0) {
            state_ = unranked;
        } else if (partner != 0) {
            owner->SavePlayerRecords();
            const auto& saved = owner->GetSavedScore();
            state_ = owner->FindPairRankPosition(PairRankingEntry{saved[0], saved[1]}) >= 0 ? kNameEntry
                                                                                            : kContinue;
        } else {
            state_ = kNameEntry;
        }
    } else {
        state_ = owner->FindRankPosition(owner->GetPlayer(player_)) >= 0 ? kNameEntry : unranked;
    }
    // kFinished sets neither flag.
    if (state_ == kNameEntry) {
        owner->GetPlayerFlags(player_)[kNameFlag] = 1;
    } else if (state_ == kContinue) {
        owner->GetPlayerFlags(player_)[kContinueFlag] = 1;
    }
}

NameEntryScreen::~NameEntryScreen() {
    // Taken away early (the test switch, a reset): the player's status must not stay pending.
    owner->GetPlayerFlags(player_)[kNameFlag] = 0;
    owner->GetPlayerFlags(player_)[kContinueFlag] = 0;
}

// Reaching kFinished ends the task; on the way out the play count is reset unless the player's
// status is 2.
bool NameEntryScreen::IsAlive() {
    if (state_ != kFinished) {
        return true;
    }
    if (owner->GetPlayerStatus(player_) != 2) {
        owner->GetPlayer(player_).playCount = 0;
    }
    return false;
}

void NameEntryScreen::OnUpdatePre() {
    // Holding both timers at full means counting starts fresh once the freeze lifts.
    if (owner->IsStartBlocked() || owner->IsEndingInProgress()) {
        // Frozen until the game-over or all-clear scene.
        nameTimer_ = kNameTimer;
        continueTimer_ = kContinueTimer;
        return;
    }
    const bool continueOn = owner->GetOperatingSettings().continueEnabled != 0 && !owner->HasReachedEnding();
    owner->StartAttentionTimer();
    if (state_ == kNameEntry) {
        UpdateName();
    }
    // The shown name stays for wait_ frames, then the pending flag moves from name to continue.
    // The state checks run in sequence, so one frame can pass through several states.
    if (state_ == kNameShown && --wait_ <= 0) {
        owner->GetPlayerFlags(player_)[kNameFlag] = 0;
        owner->GetPlayerFlags(player_)[kContinueFlag] = 1;
        state_ = kContinue;
    }
    if (state_ == kContinue) {
        UpdateContinue(continueOn);
    }
}

// Input is read only once nameTimer_ drops below kNameInputFrom; before that the timer just runs
// down. Up or left steps the letter down, down or right steps it up, first confirms, second erases
// and start finishes at once. The entry commits at zero or when Confirm reports the name done.
void NameEntryScreen::UpdateName() {
    bool finished = false;
    if (nameTimer_ < kNameInputFrom) {
        if (input_.Repeated(ScreenButton::kUp | ScreenButton::kLeft)) {
            editor_.StepDown();
            owner->PlaySe(kMoveSe);
        }
        if (input_.Repeated(ScreenButton::kDown | ScreenButton::kRight)) {
            editor_.StepUp();
            owner->PlaySe(kMoveSe);
        }
        if (input_.Pressed(ScreenButton::kFirst)) {
            owner->PlaySe(kConfirmSe);
            finished = editor_.Confirm();
        }
        if (input_.Pressed(ScreenButton::kSecond)) {
            editor_.Erase();
        }
        if (input_.Pressed(ScreenButton::kStart)) {
            finished = true;
        }
    }
    --nameTimer_;
    if (nameTimer_ <= 0 || finished) {
        Commit();
    }
}

// Stores the name on the player, and in pair mode also on the saved record, then inserts the
// ranking.
void NameEntryScreen::Commit() {
    const String name(editor_.Name().c_str());
    owner->GetPlayer(player_).name = name;
    if (owner->IsPairMode()) {
        owner->GetSavedRecord(player_).name = name;
        owner->SavePlayerRecords();
        // The pair is ranked once, when the second player commits.
        if (owner->PairNameFlag() != 0) {
            const auto& saved = owner->GetSavedScore();
            owner->InsertPairRanking(PairRankingEntry{saved[0], saved[1]});
        } else {
            owner->PairNameFlag() = 1;
        }
    } else {
        owner->InsertRanking(owner->GetPlayer(player_));
    }
    state_ = kNameShown;
}

void NameEntryScreen::UpdateContinue(bool continueOn) {
    if (!continueOn) {
        owner->GetPlayerFlags(player_)[kContinueFlag] = 0;
        state_ = kFinished;
    }
    // Coin or a service release restarts the countdown at full. The count sound plays on each
    // whole second, when the timer is a multiple of 60.
    if (system_.Pressed(ScreenButton::kCoin) || system_.Released(ScreenButton::kService)) {
        continueTimer_ = kContinueTimer;
    }
    if (continueTimer_ % 60 == 0) {
        owner->PlaySe(kCountSe);
    }
    --continueTimer_;
    // Below kShortenFrom, the first button cuts the timer to its whole second: 545 becomes 540, so
    // the next frame sounds the count. Pressing again at 539 drops it to 480.
    if (continueTimer_ < kShortenFrom && input_.Pressed(ScreenButton::kFirst)) {
        continueTimer_ = continueTimer_ / 60 * 60;
    }
    // The countdown ends at zero, or earlier once the player's status is 2.
    if (continueTimer_ < 1 || owner->GetPlayerStatus(player_) == 2) {
        owner->GetPlayerFlags(player_)[kContinueFlag] = 0;
        state_ = kFinished;
    }
}

void NameEntryScreen::OnDrawPost() {
    if (owner->IsStartBlocked() || owner->IsEndingInProgress() || game_ == nullptr) {
        return;
    }
    // Name panels sit in the player's half. At a width of 480, player 2's base is 86 + 240.5 =
    // 326.5 and player 1's is 240 - 182 + 0.5 = 58.5.
    const float w = kit_.Width();
    const float base =
        player_ == 2 ? std::trunc(0.18f * w) + 0.5f * (w + 1.0f) : 0.5f * w - std::trunc(0.38f * w) + 0.5f;
    if (state_ == kNameEntry || state_ == kNameShown) {
        DrawName(base);
    } else if (state_ == kContinue && owner->GetOperatingSettings().continueEnabled != 0 &&
               !owner->HasReachedEnding()) {
        DrawContinue(w);
    }
    kit_.Draw();
}

// Out-of-range indices and glyphs without a sprite draw nothing. Each letter fills a 32 by 32 box
// starting at y 100.
void NameEntryScreen::DrawLetter(int index, float x) {
    const SpriteRect* glyph =
        index >= 0 && index < NameGlyphs::kCount ? letterSprites_[size_t(index)] : nullptr;
    if (glyph != nullptr) {
        rank_->DrawSpriteRect(*glyph, Vec3{x, 100.0f, 0.0f}, kWhite, Vec3{x + 32.0f, 132.0f, 0.0f}, kWhite);
    }
}

void NameEntryScreen::DrawName(float base) {
    // During single-player entry the place is refreshed each frame. A position of -1 becomes 0 and
    // then 11, outside 1 to 10, so no place sprite is drawn. Place 1 maps to kPlace1 and place 10
    // to kPlace1 + 9.
    if (state_ == kNameEntry && !owner->IsPairMode()) {
        place_ = owner->FindRankPosition(owner->GetPlayer(player_)) + 1;
    }
    if (place_ == 0) {
        place_ = 11;
    }
    const bool showPlace = place_ >= 1 && place_ <= 10;
    if (state_ == kNameShown) {
        // The stored name blinks every two frames.
        if ((GetStepCount() & 2) != 0) {
            const String& name = owner->GetPlayer(player_).name;
            for (int i = 0; i < 3 && i < int(name.Length()); ++i) {
                DrawLetter(NameGlyphs::IndexOf(name.Text()[i]), base + 16.0f + 32.0f * float(i));
            }
        }
    }
    if (showPlace) {
        game_->DrawSprite(*gameSprites_[size_t(kPlace1 + place_ - 1)], Vec3{base - 16.0f, 116.0f, 0.0f},
                          kWhite);
    }
    game_->DrawSprite(*gameSprites_[kCaption], Vec3{base, 84.0f, 0.0f}, kWhite);
    if (state_ != kNameEntry) {
        return;
    }
    // 1500 frames give 25 seconds, drawn as a 2 at base + 64 and a 5 at base + 82. Below 10
    // seconds only the ones digit shows.
    const int seconds = nameTimer_ / 60;
    if (seconds / 10 != 0) {
        game_->DrawSprite(*gameSprites_[size_t(kSmallDigit0 + seconds / 10 % 10)],
                          Vec3{base + 64.0f, 76.0f, 0.5f}, kWhite);
    }
    game_->DrawSprite(*gameSprites_[size_t(kSmallDigit0 + seconds % 10)], Vec3{base + 82.0f, 76.0f, 0.5f},
                      kWhite);
    // Letters and the cursor appear only once input is accepted. Slots up to the cursor are drawn,
    // and the cursor bar sits under the current slot.
    if (nameTimer_ >= kNameInputFrom) {
        return;
    }
    const int cursor = editor_.Cursor();
    for (int i = 0; i <= cursor && i < NameEditor::kSlots; ++i) {
        DrawLetter(editor_.Letter(i), base + 16.0f + 32.0f * float(i));
    }
    const float x = base + 16.0f + 32.0f * float(cursor);
    game_->DrawSpriteRect(*gameSprites_[kCursor], Vec3{x, 132.0f, 0.0f}, kWhite,
                          Vec3{x + 32.0f, 140.0f, 0.0f}, kWhite);
}

void NameEntryScreen::DrawContinue(float w) {
    const int seconds = continueTimer_ / 60;
    // The large centre countdown appears only when one player is in statuses 9 to 11 and the other
    // is not in the game.
    const bool aloneP1 = owner->IsPlayerStatus9To11(1) && !owner->IsPlayerInGame(2);
    const bool aloneP2 = owner->IsPlayerStatus9To11(2) && !owner->IsPlayerInGame(1);
    if (aloneP1 || aloneP2) {
        game_->DrawSprite(*gameSprites_[kContinueLarge], Vec3{240.0f, 228.0f, 0.0f}, kWhite);
        if (seconds == 0) {
            game_->DrawSprite(*gameSprites_[kLargeDigit0], Vec3{248.0f, 324.0f, 0.0f}, kWhite);
        } else {
            const int n = DigitCount(seconds);
            int value = seconds;
            // Digits go from the ones place leftwards, 40 apart: with 2 digits the ones sit at 264
            // and the tens at 224.
            for (int k = 0; k < n; ++k, value /= 10) {
                game_->DrawSprite(*gameSprites_[size_t(kLargeDigit0 + value % 10)],
                                  Vec3{240.0f + 12.0f * float(n) - 40.0f * float(k), 324.0f, 0.0f}, kWhite);
            }
        }
    }
    // The small countdown follows the player's side: at width 480, player 2 starts at 364.8 and
    // player 1 at 76.8. Digits step 18 left from x + 40, and a single digit moves 9 to the left.
    const float base = player_ == 2 ? 0.76f * w : 0.5f * w - 0.34f * w;
    game_->DrawSprite(*gameSprites_[kContinueSmall], Vec3{base + 1.0f, 109.0f, 0.0f}, kWhite);
    float x = base + 56.0f;
    if (seconds == 0) {
        game_->DrawSprite(*gameSprites_[kSmallDigit0], Vec3{x + 31.0f, 109.0f, 0.0f}, kWhite);
        return;
    }
    const int n = DigitCount(seconds);
    if (n == 1) {
        x -= 9.0f;
    }
    int value = seconds;
    for (int k = 0; k < n; ++k, value /= 10) {
        game_->DrawSprite(*gameSprites_[size_t(kSmallDigit0 + value % 10)],
                          Vec3{x + 40.0f - 18.0f * float(k), 109.0f, 0.0f}, kWhite);
    }
}

}  // namespace mareldon
