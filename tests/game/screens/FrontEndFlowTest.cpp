// The attract loop, the titles, the shutter and the game-over screen on the
// real screens, headless.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Link.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/LogoScreen.h"
#include "game/screens/MentojiScreen.h"
#include "game/screens/TitleScreen.h"
#include "game/system/IoEvent.h"
#include "tests/game/screens/FrontEndTestFixture.h"

namespace mareldon {
namespace {

using testing::ElementsAre;
using Event = std::pair<uint32_t, uint32_t>;

// Joins gtest's fixture with FrontEndFixture, which supplies the headless game system and the
// helpers used below: Start, Tick, Steps, Until, Jump, Press, the scene log and the sound effects.
class FrontEndFlowTest : public testing::Test, public FrontEndFixture {};

// Counts how often a sound effect id occurs in a recorded list, so that a test can require exactly
// one play or none.
int Count(const std::vector<int32_t>& effects, int32_t id) {
    return int(std::count(effects.begin(), effects.end(), id));
}

TEST_F(FrontEndFlowTest, AttractLoopGivesEachScreenItsSteps) {
    Start();
    // The assertion treats a non-negative result from Until as the named scene having been
    // reached.
    ASSERT_GE(Until("logo1", 1000), 0);
    // Two drawn frames and an update: the load is on the second frame.
    EXPECT_EQ(scenes[1], std::make_pair(std::string("notice"), 3));
    // The notice reports, in this order, that it was shown and that it ended, both with a second
    // value of 0.
    EXPECT_THAT(Events(), ElementsAre(Event{IoEvent::kNoticeShown, 0}, Event{IoEvent::kNoticeEnded, 0}));
    ASSERT_GE(Until("logo2", 3000), 0);
    ASSERT_GE(Until("logo1", 10000), 0);
    // Spans: each screen's last update requests the next scene.
    const struct {
        const char* scene;
        int steps;
    } expected[] = {{"notice", 181}, {"logo1", 182},      {"logo2", 182},      {"demo", 1},
                    {"title1", 721}, {"demo-tut", 1801},  {"playdemo1", 1201}, {"ranking1", 902},
                    {"title2", 721}, {"playdemo2", 1201}, {"ranking2", 902}};
    // The log needs the boot entry before the first expected scene and one entry after the last,
    // so that ranking2's span can be measured against the logo1 that follows it.
    ASSERT_GE(scenes.size(), std::size(expected) + 2);
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(scenes[i + 1].first, expected[i].scene);
        // A span is the step at which the next scene was logged minus this one's. For example,
        // notice logged at 3 and logo1 at 184 gives the 181 expected for notice.
        EXPECT_EQ(scenes[i + 2].second - scenes[i + 1].second, expected[i].steps) << expected[i].scene;
    }
    // After ranking2 the loop starts over at logo1.
    EXPECT_EQ(scenes[std::size(expected) + 1].first, "logo1");
}

TEST_F(FrontEndFlowTest, BootLoadsOnceOnItsSecondFrame) {
    Start();
    Tick();
    // After one update the current scene is the loading screen.
    auto* boot = dynamic_cast<LoadingScreen*>(system->GetCurrentScene());
    ASSERT_NE(boot, nullptr);
    root.Draw();
    // The first draw does not load yet, and the second one does.
    EXPECT_FALSE(system->AreResourcesLoaded());
    root.Draw();
    EXPECT_TRUE(system->AreResourcesLoaded());
    root.Draw();
    // Drawing goes on after the load: all three draws are counted.
    EXPECT_EQ(boot->GetDrawCount(), 3);
    Tick();
    EXPECT_EQ(system->GetCurrentSceneName(), "notice");
    // Built again with the flag set: it hands over on its first step.
    Jump("boot");
    Tick();
    EXPECT_EQ(system->GetCurrentSceneName(), "notice");
}

TEST_F(FrontEndFlowTest, CoinsBreakIntoLogosAndTitles) {
    Start();
    for (const char* scene : {"logo1", "logo2", "title1", "title2"}) {
        // Every pass waits for logo1 before it jumps, so that each screen is reached from the
        // attract loop.
        ASSERT_GE(Until("logo1"), 0);
        if (std::string(scene) != "logo1") {
            Jump(scene);
        }
        Steps(40);
        Press(0, SystemButton::kCoin);
        // The coin's own update already switches the scene.
        EXPECT_EQ(system->GetCurrentSceneName(), "titlestart") << scene;
        // Back to the attract loop without credits.
        system->ResetGame();
        system->ForceCreditsForTest(0);
        Jump("logo1");
    }
}

TEST_F(FrontEndFlowTest, LogoBreaksInWhileCoinsAreInButNotOnAStartThatNeedsACoin) {
    Start();
    ASSERT_GE(Until("logo1"), 0);
    Steps(5);
    // Starts without a credit do not break in on either input.
    Press(0, SystemButton::kStart);
    Press(1, SystemButton::kStart);
    EXPECT_EQ(system->GetCurrentSceneName(), "logo1");
    system->ForceCreditsForTest(1);
    Jump("logo2");
    // With one credit forced in, logo2 breaks in on its next update.
    Tick();
    EXPECT_EQ(system->GetCurrentSceneName(), "titlestart");
}

TEST_F(FrontEndFlowTest, LogoFadesFromWhiteAndBack) {
    for (const auto& [step, fade] :
         {std::pair{0, 1.0f}, {15, 0.5f}, {30, 0.0f}, {150, 0.0f}, {165, 0.5f}, {180, 1.0f}}) {
        // The fade is full white at 0 and 180, clear from 30 through 150, and half way at 15 and
        // 165.
        EXPECT_FLOAT_EQ(LogoScreen::FadeAt(step), fade) << step;
    }
}

// A start on the attract title: in its first 31 steps it joins the player
// directly and takes the start lock; later it breaks in to "titlestart".
TEST_F(FrontEndFlowTest, StartOnTheTitleJoinsEarlyAndBreaksInLater) {
    const struct {
        int step;
        const char* next;
        bool joined;
    } cases[] = {{20, "titleshutter", true}, {30, "titleshutter", true}, {31, "titlestart", false}};
    for (const auto& c : cases) {
        // Each case builds a fresh system and deletes it at the end, so that joins and start locks
        // do not carry over between cases.
        Start();
        // On free play a start needs no coin.
        FreePlay();
        ASSERT_GE(Until("logo1"), 0);
        Jump("title1");
        Steps(c.step);
        // Cleared right before the press, so only the press's sounds are counted.
        SoundEffects().clear();
        Press(0, SystemButton::kStart);
        EXPECT_EQ(system->GetCurrentSceneName(), c.next) << c.step;
        EXPECT_EQ(system->IsPlayerInGame(1), c.joined) << c.step;
        // Sound effect id 7 plays once, and only when the player is joined directly.
        EXPECT_EQ(Count(SoundEffects(), 7), c.joined ? 1 : 0) << c.step;
        EXPECT_EQ(system->GetStartLock(), c.joined ? 1 : 0) << c.step;
        delete system;
        system = nullptr;
    }
}

TEST_F(FrontEndFlowTest, TitleStartJoinsBothPlayersOnceAfterItsFirst31Steps) {
    Start();
    ASSERT_GE(Until("logo1"), 0);
    system->ForceCreditsForTest(2);
    Tick();
    ASSERT_EQ(system->GetCurrentSceneName(), "titlestart");
    // Both start buttons are held from here on, through every following update.
    inputs.masks[0].pressed = inputs.masks[1].pressed = SystemButton::kStart;
    Steps(31);  // steps 0 to 30 ignore it
    EXPECT_EQ(system->GetCurrentSceneName(), "titlestart");
    EXPECT_FALSE(system->IsPlayerInGame(1));
    // The 32nd update with start held joins both players and takes the start lock once.
    Tick();
    inputs.masks[0].pressed = inputs.masks[1].pressed = 0;
    EXPECT_EQ(system->GetCurrentSceneName(), "titleshutter");
    EXPECT_TRUE(system->IsPlayerInGame(1));
    EXPECT_TRUE(system->IsPlayerInGame(2));
    EXPECT_EQ(system->GetStartLock(), 1);
    // The tutorial gives the lock back when it goes, after its exit countdown under
    // the shutter.
    ASSERT_GE(Until("tutorialshutter"), 0);
    // The lock is still held when the tutorial's shutter begins.
    EXPECT_EQ(system->GetStartLock(), 1);
    ASSERT_GE(Until("shipselect"), 0);
    EXPECT_EQ(system->GetStartLock(), 0);
}

TEST_F(FrontEndFlowTest, TitleLingersNineteenSweepsUnderTheShutter) {
    Start();
    FreePlay();
    ASSERT_GE(Until("logo1"), 0);
    Jump("title1");
    Steps(5);
    // The child count is taken before the press, to measure what the shutter adds.
    const int32_t before = system->childCount;
    Press(0, SystemButton::kStart);
    ASSERT_EQ(system->GetCurrentSceneName(), "titleshutter");
    EXPECT_EQ(system->childCount, before + 1) << "the title lies under the shutter";
    // The press's own update is the first sweep. 18 more make 19 with the title still present, and
    // the next one removes it.
    Steps(18);
    EXPECT_EQ(system->childCount, before + 1);
    Tick();
    EXPECT_EQ(system->childCount, before) << "gone at the 20th sweep";
}

TEST_F(FrontEndFlowTest, PromptBlinksAndCountsTheMissingCoins) {
    Start();
    TitleScreen::PromptSprite out[4];
    // No coins: nothing, on either title.
    ASSERT_EQ(system->GetCoinUnits(), 0);
    // With no coin units, no prompt sprites are collected.
    EXPECT_EQ(TitleScreen::CollectPrompt(*system, false, 32, out), 0);
    system->AddCoin();
    for (const auto& [step, count] :
         {std::pair{31, 0}, {32, 2}, {63, 2}, {64, 0}, {96, 2}, {127, 2}, {128, 0}}) {
        EXPECT_EQ(TitleScreen::CollectPrompt(*system, false, step, out), count) << step;
    }
    EXPECT_EQ(out[0].sprite, TitleScreen::kPressStart);
    // Twelve coins a credit: one in, eleven missing, shown as 9.
    OperatingSettings settings = system->GetOperatingSettings();
    settings.coins = 12;
    system->StoreOperatingSettings(settings);
    ASSERT_EQ(system->CoinsToNextCredit(), 11);
    // The coin line has four sprites; the digit is the second of them.
    ASSERT_EQ(TitleScreen::CollectPrompt(*system, true, 32, out), 4);
    EXPECT_EQ(out[1].sprite, TitleScreen::kDigit0 + 9);
    EXPECT_FLOAT_EQ(out[1].x, 0.41f);
    // Free play: the title-start screen asks for start; the attract title
    // still shows the coin line, with nothing missing.
    settings.playMode = 1;
    system->StoreOperatingSettings(settings);
    // On free play the title-start prompt falls back to its two sprites.
    EXPECT_EQ(TitleScreen::CollectPrompt(*system, true, 32, out), 2);
    ASSERT_EQ(TitleScreen::CollectPrompt(*system, false, 32, out), 4);
    EXPECT_EQ(out[1].sprite, TitleScreen::kDigit0);
}

TEST_F(FrontEndFlowTest, ShutterSoundsAtEighteenAndTwentyFiveAndHandsOverAtTwentyTwo) {
    Start();
    ASSERT_GE(Until("logo1"), 0);
    Jump("prevstage");
    // Empties when the screen goes, whatever takes its address.
    Link<MentojiScreen> shutter;
    // The link is assigned from the current scene right after the jump.
    shutter = dynamic_cast<MentojiScreen*>(system->GetCurrentScene());
    ASSERT_NE(shutter.Get(), nullptr);
    const int32_t children = system->childCount;
    std::vector<int> sounded;
    int requested = -1;
    // 40 updates are enough to cover the shutter's sounds, its handover and its deletion.
    for (int update = 0; update < 40; ++update) {
        SoundEffects().clear();
        Tick();
        if (Count(SoundEffects(), MentojiScreen::kSe) > 0) {
            sounded.push_back(update);
        }
        // The handover is the first update on which the link has emptied or the current scene is
        // no longer the shutter.
        if (requested < 0 && (shutter.Get() == nullptr || system->GetCurrentScene() != shutter.Get())) {
            requested = update;
        }
    }
    EXPECT_THAT(sounded, ElementsAre(18, 25));
    EXPECT_EQ(requested, 22);
    // actualgame is the second-to-last logged scene, logged three steps before the last entry.
    EXPECT_EQ(scenes[scenes.size() - 2], std::make_pair(std::string("actualgame"), scenes.back().second - 3));
    // The shutter is no longer among the children, so the count is back where it was.
    EXPECT_EQ(system->childCount, children) << "deleted after its 40th update";
}

TEST_F(FrontEndFlowTest, ShutterCurve) {
    const struct {
        int step;
        float y, alpha;
    } cases[] = {{0, 320.0f - 585.0f, 0.0f}, {19, 320.0f - 214.5f, 0.95f}, {20, 320.0f, 1.0f},
                 {24, 320.0f, 1.0f},         {25, 320.0f, 1.0f},           {31, 560.0f, 0.6f},
                 {40, 920.0f, 0.0f}};
    for (const auto& c : cases) {
        const MentojiScreen::Placement at = MentojiScreen::PlacementAt(c.step, 320.0f);
        EXPECT_FLOAT_EQ(at.y, c.y) << c.step;
        EXPECT_NEAR(at.alpha, c.alpha, 1e-6f) << c.step;
    }
}

// Game over holds the start lock for its whole life and picks its next scene at step 180.
TEST_F(FrontEndFlowTest, GameOverLeadsToTheRankingOrTheTitleAndBlocksStartsUntilItIsGone) {
    const struct {
        bool pair;
        bool coin;
        const char* next;
    } cases[] = {{false, false, "ranking1"}, {true, false, "ranking2"}, {false, true, "titlestart"}};
    for (const auto& c : cases) {
        saves.files.clear();  // no settings from the case before
        Start();
        if (!c.coin) {
            FreePlay();  // so that a player could start once it is gone
        }
        ASSERT_GE(Until("logo1"), 0);
        // Pair mode is set before the jump, and the successor name follows it.
        system->SetPairMode(c.pair);
        Jump("gameover");
        auto* over = dynamic_cast<GameOverScreen*>(system->GetCurrentScene());
        ASSERT_NE(over, nullptr);
        // The successor is fixed by pair mode alone; a coin still sends the screen to titlestart,
        // as the third case expects.
        EXPECT_EQ(over->GetSuccessorName(), c.pair ? "ranking2" : "ranking1");
        SoundEffects().clear();
        // In the coin case, update 100 is the press's own update rather than a tick.
        for (int update = 1; update <= 181; ++update) {
            if (c.coin && update == 100) {
                Press(0, SystemButton::kCoin);
            } else {
                Tick();
            }
            EXPECT_FALSE(system->CanPlayerStart(1)) << update;
            // The picture is fully transparent through update 60 and starts to show on update 61.
            if (update == 60) {
                EXPECT_EQ(over->GetPictureAlpha(), 0.0f);
            }
            if (update == 61) {
                EXPECT_GT(over->GetPictureAlpha(), 0.0f);
            }
        }
        EXPECT_EQ(Count(SoundEffects(), GameOverScreen::kSe), 1);
        EXPECT_EQ(system->GetCurrentSceneName(), c.next) << c.next;
        // 181 updates plus 58 makes 239 with game over still blocking starts; the lock is released
        // on the 240th.
        Steps(58);
        EXPECT_FALSE(system->CanPlayerStart(1)) << "still there after 239 updates";
        Tick();
        EXPECT_TRUE(system->CanPlayerStart(1)) << "gone after its 240th";
        EXPECT_EQ(system->GetStartLock(), 0);
        delete system;
        system = nullptr;
    }
}

TEST_F(FrontEndFlowTest, UnmatchedStartLockReleasesStayAtZero) {
    Start();
    // A release with no lock held leaves the count at 0 rather than going negative.
    system->ReleaseStartLock();
    EXPECT_EQ(system->GetStartLock(), 0);
    system->AddStartLock();
    // ReleaseStartLock returns the count left after the release.
    EXPECT_EQ(system->ReleaseStartLock(), 0);
}

TEST_F(FrontEndFlowTest, MissingEndingMoviesHandOverAtOnce) {
    Start();
    // Each ending scene hands over on its first update: ending? to gameover, ending to allclear.
    for (const auto& [scene, next] : {std::pair{"ending?", "gameover"}, {"ending", "allclear"}}) {
        ASSERT_GE(Until("logo1"), 0);
        Jump(scene);
        Tick();
        EXPECT_EQ(system->GetCurrentSceneName(), next) << scene;
        Jump("logo1");
    }
}

}  // namespace
}  // namespace mareldon
