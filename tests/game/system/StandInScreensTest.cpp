#include "tests/game/system/StandInScreens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/system/GameSystemFixture.h"

namespace mareldon {
namespace {

using testing::ElementsAre;
using Event = std::pair<uint32_t, uint32_t>;

class StandInScreensTest : public testing::Test, public GameSystemFixture {
  protected:
    StandInScreensTest() : GameSystemFixture(4) {}
};

TEST_F(StandInScreensTest, NoticeReportsItsStartAndEnd) {
    Start();
    ASSERT_TRUE(RunUntil("notice"));
    EXPECT_EQ(Events().back(), (Event{0x03000000, 0}));
    ASSERT_TRUE(RunUntil("logo1"));
    EXPECT_THAT(Events(), ElementsAre(Event{0x03000000, 0}, Event{0x04000000, 0}));
}

TEST_F(StandInScreensTest, HandsOverAfterItsSteps) {
    Start();
    ASSERT_TRUE(RunUntil("logo1"));
    // After logo1 is reached, three more steps still show it and the fourth hands over to logo2.
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_EQ(system->GetCurrentSceneName(), "logo1");
    }
    Step();
    EXPECT_EQ(system->GetCurrentSceneName(), "logo2");
}

TEST_F(StandInScreensTest, OverlayHoldsItsFlagWhileItRuns) {
    Start();
    Step();
    // The pointer is not kept, so the test sees the overlay only through the player flag and the
    // child count.
    new standin::Overlay(system, 2, 2, "JoinInScreen");
    EXPECT_EQ(system->GetPlayerFlags(2)[2], 1);
    // The count is taken after the overlay is made, so a drop of one after four steps shows the
    // overlay itself was removed.
    const int32_t children = system->childCount;
    for (int i = 0; i < 4; ++i) {
        Step();
    }
    EXPECT_EQ(system->GetPlayerFlags(2)[2], 0);
    EXPECT_EQ(system->childCount, children - 1);
}

}  // namespace
}  // namespace mareldon
