/*
 * Drives the stage-6 boss by hand to check the fight's timing, its guns and its ending.
 * Boss6OnAClock puts a MultiPartEnemy under its own 60-per-second clock and lets a test update it
 * at chosen frames, in any order, with repeats or gaps. The Boss6Guns fixture puts a boss in a
 * started stage world and counts the logged "GunShot" events of one fire call. The last test runs
 * the placeholder boss on its stage and checks that a kill and the clock running out end the fight
 * the same way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Link.h"
#include "game/bosses/MultiPartEnemy.h"
#include "tests/game/bosses/Boss1Fixture.h"
#include "tools/archive/PlaceholderBoss6.h"

namespace mareldon {
namespace {

// The boss placed by code under a clock of its own, stepped by hand at chosen frames.
struct Boss6OnAClock {
    StaticModelPart clock{nullptr};
    // Must stay after clock: members start in declaration order, and Build sets the clock's rates
    // before the boss is made on it.
    MultiPartEnemy* boss = Build(clock);

    static MultiPartEnemy* Build(StaticModelPart& clock) {
        clock.frameRate = 60.0f;
        clock.framePeriod = 1.0f / 60.0f;
        return new MultiPartEnemy(&clock);
    }

    void At(int32_t frame) {
        // Sets the clock to the middle of the frame so rounding still reads that frame: frame 1198
        // becomes 1198.5/60 s, and frame -275 becomes -274.5/60 s.
        clock.SetMotionTime((float(frame) + 0.5f) / 60.0f);
        boss->OnUpdatePre();
    }
    // Lists the guns in child order, so a gun built twice shows up twice, as in {8, 9, 8, 9}.
    std::vector<int32_t> Guns() {
        std::vector<int32_t> classes;
        boss->ForEachChildNode([&](Object3D& child) {
            if (auto* gun = dynamic_cast<MultiPartGun*>(&child))
                classes.push_back(gun->GunClass());
        });
        return classes;
    }
};

TEST(MultiPartEnemy, BuildsEachScheduledGunOnceWhateverStepsTheClockTakes) {
    // Schedule entries fall at frames 1198 (guns 3, 4, 5) and inside 2621..2730 (8, 9 twice). A
    // jump over an entry still builds its guns, and a repeated frame builds nothing. Guns come
    // only from frames after the first update: a first update past 1198 builds nothing. Going back
    // to 1100 and then to 1197 never reaches 1198 again.
    const struct {
        const char* name;
        std::vector<int32_t> frames;
        std::vector<int32_t> guns;
    } kCases[] = {
        {"every frame", {1196, 1197, 1198, 1199}, {3, 4, 5}},
        {"repeated", {1197, 1198, 1198, 1198, 1199}, {3, 4, 5}},
        {"skipped", {1196, 1197, 1199, 1200}, {3, 4, 5}},
        {"first update on the frame", {1198}, {3, 4, 5}},
        {"first update after the frame", {1199, 1200}, {}},
        {"two entries in one jump", {2620, 2730}, {8, 9, 8, 9}},
        {"a frame the clock never shows", {-1, 0, 1}, {}},
        {"negative frames shown", {-275, -274, -200, -100}, {1, 1, 2}},
        {"clock going back", {1198, 1100, 1197}, {3, 4, 5}},
    };
    for (const auto& c : kCases) {
        // A fresh boss for each case, so nothing built carries into the next case.
        Boss6OnAClock b;
        for (int32_t frame : c.frames)
            b.At(frame);
        EXPECT_EQ(b.Guns(), c.guns) << c.name;
    }
}

TEST(MultiPartEnemy, HittableOnlyInsideTheWindowThenEndsItselfAndBuildsNoMore) {
    Boss6OnAClock b;
    b.At(274);
    EXPECT_EQ(b.boss->registrationFrames, 0);
    b.At(275);
    b.At(5419);
    // Only frames 275 and 5419 were updated inside the window, so the count is 2. Frame 274 lies
    // before the window.
    EXPECT_EQ(b.boss->registrationFrames, 2);
    EXPECT_EQ(b.boss->deathRound, 0);
    // The window's end: the boss sets timeUp itself and starts its death sequence.
    b.At(5420);
    EXPECT_EQ(b.boss->registrationFrames, 2);
    EXPECT_EQ(b.boss->timeUp, 1);
    EXPECT_EQ(b.boss->deathRound, 1);
    // The death sequence replaces the whole step: no guns, no spheres; the round moves
    // only on frames with bit 2 set.
    const size_t guns = b.Guns().size();
    int32_t emitterFrames = 0;
    // Frame 5421 is 101 in its low bits, so 5421 to 5423 may advance the round and 5424 to 5427
    // must not.
    for (int32_t frame = 5421; frame <= 5470; ++frame) {
        const int32_t round = b.boss->deathRound;
        b.At(frame);
        if ((frame & 4) == 0)
            EXPECT_EQ(b.boss->deathRound, round) << frame;
        else if (b.boss->deathRound == round + 1)
            ++emitterFrames;
    }
    EXPECT_EQ(b.Guns().size(), guns);
    EXPECT_EQ(b.boss->registrationFrames, 2);
    EXPECT_EQ(b.boss->gone, 1);
    // At least five of the fifty frames move the round on by exactly one.
    EXPECT_GE(emitterFrames, 5);
    EXPECT_EQ(b.boss->IsAlive(), false);
}

TEST(MultiPartGun12, HalfWidthSwingsUpTo30AndDownTo2BelowZero) {
    Boss6OnAClock b;
    // Built on the boss with no world. Only the width steps are checked here, so nothing is fired.
    MultiPartGun gun(b.boss, nullptr, 12);
    gun.OnVolleyStart();
    std::vector<int32_t> widths;
    for (int i = 0; i < 34; ++i) {
        gun.OnActiveStep();
        widths.push_back(gun.halfWidth);
    }
    // Expected values: 15 widths rising 2..30, then 16 falling 28..-2, then 0, 2, 4 on the way
    // back up, for 34 in all, one per step.
    std::vector<int32_t> expected;
    for (int32_t n = 2; n <= 30; n += 2)
        expected.push_back(n);
    for (int32_t n = 28; n >= -2; n -= 2)
        expected.push_back(n);
    expected.push_back(0);
    expected.push_back(2);
    expected.push_back(4);
    EXPECT_EQ(widths, expected);
}

// The guns fired into a world: the bullets of one fire call, by class and settings.
class Boss6Guns : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(f.Start());
        boss = new MultiPartEnemy(f.screen->GetWorldRoot());
        boss->world = f.screen;
    }
    int32_t Shots(MultiPartGun& gun) {
        // The label with a trailing space is matched as a prefix, so class 1 does not also count
        // class 12's shots.
        const std::string label = "MultiPartGun" + std::to_string(gun.GunClass());
        const int32_t before = CountShots(label);
        gun.FireBullet(gun.GetWorldPosition(), gun.AngleToPlayer(), gun.BulletSpeed());
        // The log only grows, so the difference is what this one call fired.
        return CountShots(label) - before;
    }
    int32_t CountShots(const std::string& label) {
        int32_t n = 0;
        for (const WorldEvent& e : f.log.Events())
            n += e.operation == "GunShot" && e.arguments.rfind(label + " ", 0) == 0 ? 1 : 0;
        return n;
    }

    BossStageFixture f{[](StageModelBuilder&) { return std::vector<MbdWriter::Node>{}; },
                       [](MbdWriter&, StageModelBuilder&) {}};
    MultiPartEnemy* boss = nullptr;
};

TEST_F(Boss6Guns, BulletsPerFireCall) {
    const struct {
        int32_t gunClass;
        int32_t bullets;
    } kCases[] = {{1, 3}, {2, 12}, {5, 3}, {6, 3}, {7, 72}, {10, 216}, {11, 2}, {13, 10}, {14, 5}};
    for (const auto& c : kCases) {
        auto* gun = new MultiPartGun(boss, f.screen, c.gunClass);
        EXPECT_EQ(Shots(*gun), c.bullets) << c.gunClass;
    }
}

TEST_F(Boss6Guns, Gun12FiresOneBulletPerFiveDegreesOfItsSpreadAndNothingAtZero) {
    auto* gun = new MultiPartGun(boss, f.screen, 12);
    gun->OnVolleyStart();
    for (const auto& [n, bullets] :
         std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {-2, 0}, {2, 1}, {5, 2}, {30, 12}}) {
        gun->halfWidth = n;
        EXPECT_EQ(Shots(*gun), bullets) << n;
    }
}

TEST_F(Boss6Guns, Gun3SkipsEveryShotWhoseCounterHasBits2And3At10) {
    auto* gun = new MultiPartGun(boss, f.screen, 3);
    int32_t fired = 0;
    for (int i = 0; i < 16; ++i)
        fired += Shots(*gun) > 0 ? 1 : 0;
    // Counters 1..16: those with (c & 12) == 8 are 8..11.
    EXPECT_EQ(fired, 12);
}

// The placeholder boss on its stage: both ends, by hits and by the clock, are one end.
TEST(Boss6Stage, TimeUpEndsAsAKillDoes) {
    // Runs once ending by a kill and once by the clock, and expects the same end both times.
    for (const bool kill : {true, false}) {
        BossStageFixture f(
            [](StageModelBuilder& b) { return std::vector<MbdWriter::Node>{PlaceholderBoss6Node(b)}; },
            [](MbdWriter&, StageModelBuilder&) {});
        ASSERT_TRUE(f.Start());
        // The boss may be swept once it ends: its state is read only while it is there.
        // The link empties when it goes, whatever takes its address.
        Link<MultiPartEnemy> boss;
        boss = f.FindOne<MultiPartEnemy>();
        ASSERT_NE(boss.Get(), nullptr);
        int32_t deathRound = 0;
        int32_t timeUp = 0;
        // Copies the boss's state after each step while it still exists, so the last values
        // outlive the boss being swept.
        const auto step = [&] {
            f.Step();
            if (boss.Get() == nullptr)
                return;
            deathRound = boss->deathRound;
            timeUp = boss->timeUp;
        };
        // A kill starts at frame 2000. The time-up run starts at 5410, a few steps before frame
        // 5420 ends the window.
        f.screen->GetStageScene()->SetMotionTime((kill ? 2000.0f : 5410.0f) / 60.0f);
        for (int i = 0; i < 20 && boss.Get() != nullptr; ++i)
            step();
        if (kill) {
            ASSERT_NE(boss.Get(), nullptr);
            BossStageFixture::Hit(boss.Get(), 7000.0f);
        } else {
            while (boss.Get() != nullptr && boss->GetStepCount() < 5420)
                step();
        }
        // One more step so the end reached by the hit or the last frame takes effect.
        if (boss.Get() != nullptr)
            step();
        EXPECT_EQ(deathRound >= 1, true) << kill;
        EXPECT_EQ(f.Count("PlaySe", "5"), 1) << kill;
        EXPECT_EQ(f.Count("BeginStageClear"), 1) << kill;
        // Only the clock's end sets timeUp.
        EXPECT_EQ(timeUp, kill ? 0 : 1);
        const int32_t guns = f.Count("BossGun");
        // Forty more steps after the end: no gun may be built and the stage clear must not repeat.
        for (int i = 0; i < 40; ++i)
            f.Step();
        EXPECT_EQ(f.Count("BossGun"), guns) << kill;
        EXPECT_EQ(f.Count("BeginStageClear"), 1) << kill;
    }
}

}  // namespace
}  // namespace mareldon
