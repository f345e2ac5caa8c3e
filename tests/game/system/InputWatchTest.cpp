/*
 * Tests how the game system watches the system inputs, using `CreditsFixture`: each `StepWith`
 * sets buttons for one step and returns a string of the credits, the sound effects asked for and
 * the credit overlay's sprites. The expected strings show that the second argument is a held
 * button and the third a released one. The tests cover coin and service credits, the overlay's
 * lifetime, what test mode ignores, the error scenes, and the rotation and window keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/device/GraphicsDevice.h"
#include "game/system/GameSystem.h"
#include "tests/game/system/CreditsFixture.h"

namespace mareldon {
namespace {

class InputWatchTest : public testing::Test, public CreditsFixture {};

TEST_F(InputWatchTest, CoinAndServiceReleaseGiveCreditsAndTheChime) {
    StartLoaded();
    ASSERT_TRUE(RunUntil("logo1"));
    EXPECT_EQ(StepWith(0), "credits 0/0");
    EXPECT_EQ(StepWith(SystemButton::kCoin), "credits 1/1 se6 credit@241,625 1016_Coin_kazu_1@288,625");
    // Held service gives nothing until it is let go; the chime is guarded for two steps.
    EXPECT_EQ(StepWith(0, SystemButton::kService), "credits 1/1 credit@241,625 1016_Coin_kazu_1@288,625");
    EXPECT_EQ(StepWith(0, 0, SystemButton::kService),
              "credits 2/2 se6 credit@241,625 1016_Coin_kazu_2@288,625");
    // The overlay stays for 180 steps after the last coin.
    for (int i = 0; i < 178; ++i) {
        Step();
    }
    EXPECT_EQ(StepWith(0), "credits 2/2 credit@241,625 1016_Coin_kazu_2@288,625");
    EXPECT_EQ(StepWith(0), "credits 2/2");
}

TEST_F(InputWatchTest, ServiceCountsOneCoinUnlessContinueCoinIs10) {
    OperatingSettings rules;
    // With two coins per credit, one service release counts one coin and gives no credit yet.
    rules.coins = 2;
    rules.continueCoins = 2;
    Start().StoreOperatingSettings(rules);
    StartLoaded();
    ASSERT_TRUE(RunUntil("logo1"));
    EXPECT_EQ(StepWith(0, 0, SystemButton::kService),
              "credits 0/1 se6 credit@241,625 1016_Coin_kazu_0@288,625");
}

TEST_F(InputWatchTest, TestModeIgnoresCoinServiceTestAndCoinErrorButNotIoError) {
    StartLoaded();
    ASSERT_TRUE(RunUntil("logo1"));
    // The test mode stand-in stays.
    standin::Screen::stepsToRun = 100000;
    EXPECT_EQ(StepWith(SystemButton::kTest), "credits 0/0");
    EXPECT_EQ(system->GetCurrentSceneName(), "testmode");
    EXPECT_EQ(StepWith(SystemButton::kCoin), "credits 0/0");
    EXPECT_EQ(StepWith(0, 0, SystemButton::kService), "credits 0/0");
    EXPECT_EQ(StepWith(SystemButton::kTest), "credits 0/0");
    // In test mode a coin error changes nothing, but an I/O error still leaves for its error
    // scene.
    EXPECT_EQ(StepWith(0, SystemButton::kCoinError), "credits 0/0");
    EXPECT_EQ(system->GetCurrentSceneName(), "testmode");
    EXPECT_EQ(StepWith(0, SystemButton::kIoError), "credits 0/0");
    EXPECT_EQ(system->GetCurrentSceneName(), "i/oerror");
    // The error screen breaks in as "i/oerror", hands over to "quit", and does not end the
    // program.
    EXPECT_EQ(Built().back(), "SystemErrorScreen i/oerror quit I/O ERROR 0");
    // An error screen stops the watch: no coin counts, no overlay.
    EXPECT_EQ(StepWith(SystemButton::kCoin), "credits 0/0");
}

TEST_F(InputWatchTest, CoinErrorOutsideTestModeBuildsTheErrorScene) {
    StartLoaded();
    ASSERT_TRUE(RunUntil("logo1"));
    EXPECT_EQ(StepWith(0, SystemButton::kCoinError), "credits 0/0");
    EXPECT_EQ(system->GetCurrentSceneName(), "coinerror");
    EXPECT_TRUE(system->IsErrorShown());
}

TEST_F(InputWatchTest, RotationAndWindowKeys) {
    StartLoaded();
    GraphicsDevice& device = *root.graphicsDevice;
    ASSERT_EQ(device.GetRotation(), 3);
    const int windowed = device.IsWindowed();
    struct Row {
        uint32_t key;
        int rotation;
        bool toggled;
    } rows[] = {{SystemButton::kTurnLeft, 2, false},    {SystemButton::kTurnRight, 3, false},
                {SystemButton::kTurnRight, 0, false},   {SystemButton::kTurnLeft, 3, false},
                {SystemButton::kWindowToggle, 3, true}, {SystemButton::kWindowToggle, 3, false}};
    for (const Row& row : rows) {
        StepWith(row.key);
        EXPECT_EQ(device.GetRotation(), row.rotation);
        EXPECT_EQ((device.IsWindowed() != 0) != (windowed != 0), row.toggled);
    }
}

}  // namespace
}  // namespace mareldon
