/*
 * Starts a game system through CreditsFixture and reads the credit overlay back as " sprite@x,y"
 * entries on a 480-pixel screen. The tests check that the credit count is capped at nine, that a
 * player who may continue shows nothing until one waits, that free play shows only once the
 * attract loop is past boot and notice, and that the system's two viewport hooks resize the screen
 * target.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/archive/ResourceProxy.h"
#include "game/system/GameSystem.h"
#include "tests/game/system/CreditsFixture.h"

namespace mareldon {
namespace {

class CreditOverlayTest : public testing::Test, public CreditsFixture {};

TEST_F(CreditOverlayTest, OverlayShowsWhatThePlayersAndRulesCallFor) {
    StartLoaded();
    ASSERT_TRUE(RunUntil("logo1"));
    // More than nine credits never show.
    system->ForceCreditsForTest(12);
    system->StartAttentionTimer();
    EXPECT_EQ(Overlay(), " credit@241,625 1016_Coin_kazu_9@288,625");
    system->ForceCreditsForTest(1);
    // A player who may continue without a further coin: nothing, unless one waits (9 to 11).
    system->GetPlayer(1).playCount = 1;
    EXPECT_EQ(system->GetPlayerStatus(1), 8);
    EXPECT_EQ(Overlay(), "");
    // Raising this flag moves player 1 from status 8 into the waiting range.
    system->GetPlayerFlags(1)[1] = 1;
    EXPECT_EQ(system->GetPlayerStatus(1), 11);
    EXPECT_EQ(Overlay(), " Enjoy@241,625");
}

TEST_F(CreditOverlayTest, FreePlayShowsAlwaysInTheAttractLoopExceptInNoticeAndBoot) {
    OperatingSettings rules;
    rules.playMode = 1;
    // Stored before StartLoaded, so the loaded system runs in play mode 1.
    Start().StoreOperatingSettings(rules);
    StartLoaded();
    ASSERT_EQ(system->GetCurrentSceneName(), "boot");
    EXPECT_EQ(Overlay(), "");
    ASSERT_TRUE(RunUntil("notice"));
    EXPECT_EQ(Overlay(), "");
    ASSERT_TRUE(RunUntil("logo1"));
    EXPECT_EQ(system->GetAttentionTimer(), 0);
    EXPECT_EQ(Overlay(), " FreePlay_002@241,625");
}

TEST_F(CreditOverlayTest, ViewportsFollowTheHooks) {
    // Wraps the device's screen texture so the viewports the hooks set can be read back here.
    root.screenTarget.Reset(new ResourceProxy(root.graphicsDevice->ScreenTexture()));
    StartLoaded();
    TextureBase& screen = *root.screenTarget;
    system->SetScreenViewport();
    EXPECT_EQ(screen.GetViewport()->width, 480);
    EXPECT_EQ(screen.GetViewport()->height, 640);
    // The full viewport covers the whole texture, unlike the 480 by 640 portrait area above.
    system->SetFullViewport();
    EXPECT_EQ(screen.GetViewport()->width, screen.Width());
    EXPECT_EQ(screen.GetViewport()->height, screen.Height());
    root.screenTarget.Reset();
}

}  // namespace
}  // namespace mareldon
