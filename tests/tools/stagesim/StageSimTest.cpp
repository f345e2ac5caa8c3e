/*
 * Drives the stage simulator over its named cases and checks two things. First, recording a case
 * and then replaying it from the recorded traces must give the same per-step state hashes and the
 * same event log. Second, each duel or boss case must actually reach the events it is meant to
 * exercise. Count and StepOf query a run's event log by operation name and argument prefix, and
 * ShipTypeOf reads a trace file's leading word. The last test checks the state hash alone: equal
 * input sequences hash equal and reordered ones do not.
 */
#include "tools/stagesim/StageSim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/stage/GameWorldScreen.h"

namespace mareldon {
namespace {

// Counts events whose operation matches exactly and whose arguments start with `prefix`, since
// rfind at position 0 only tests the start. The empty default prefix matches every argument, so
// Count(run, "AddScore") counts every AddScore event.
int Count(const StageSimRun& run, const std::string& operation, const std::string& prefix = "") {
    int count = 0;
    for (const WorldEvent& event : run.events)
        count += event.operation == operation && event.arguments.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

// Returns the step of the first matching event in log order, or -1 when none matches. A comparison
// of two StepOf results therefore only means something when both events occurred.
int32_t StepOf(const StageSimRun& run, const std::string& operation, const std::string& prefix = "") {
    for (const WorldEvent& event : run.events) {
        if (event.operation == operation && event.arguments.rfind(prefix, 0) == 0)
            return event.step;
    }
    return -1;
}

// Reads the first four bytes of a trace file as one uint32 in host byte order; the file must hold
// at least four bytes.
uint32_t ShipTypeOf(const std::vector<uint8_t>& file) {
    uint32_t type = 0;
    std::memcpy(&type, file.data(), 4);
    return type;
}

TEST(StageSimTest, EveryCaseReplaysToTheSameStateAtEveryStep) {
    for (const StageSimCase& simCase : StageSimCases()) {
        SCOPED_TRACE(simCase.name);
        EXPECT_GE(simCase.steps, 2000);
        StageSim sim(simCase);
        const StageSimRun recorded = sim.Record();
        ASSERT_TRUE(recorded.ran);
        // The recording keeps one hash per simulated step.
        ASSERT_EQ(recorded.hashes.size(), size_t(simCase.steps));
        // Both players' traces, with their ship types.
        const std::vector<std::string> traces = sim.TraceNames();
        ASSERT_EQ(traces.size(), 2u);
        for (int player = 1; player <= 2; ++player) {
            const std::string& name = traces[size_t(player - 1)];
            // The last 8 characters of each name must be "_1.trace" for the first trace and
            // "_2.trace" for the second, so the list is in player order; substr needs names of at
            // least 8 characters.
            EXPECT_EQ(name.substr(name.size() - 8),
                      std::string("_").append(std::to_string(player)).append(".trace"));
            EXPECT_EQ(ShipTypeOf(*sim.TraceFile(name)), uint32_t(simCase.shipTypes[player - 1]));
        }

        const StageSimRun replayed = sim.Replay();
        ASSERT_TRUE(replayed.ran);
        // -1 means no step's hash differs between the two runs.
        EXPECT_EQ(StageSim::FirstDifference(recorded, replayed), -1);
        ASSERT_EQ(replayed.events.size(), recorded.events.size());
        for (size_t i = 0; i < recorded.events.size(); ++i) {
            const WorldEvent &a = recorded.events[i], &b = replayed.events[i];
            // Reports only the first mismatching event and stops, so one divergence does not flood
            // the output with every later event.
            if (a.step != b.step || a.operation != b.operation || a.arguments != b.arguments) {
                ADD_FAILURE() << "event " << i << ": " << a.step << " " << a.operation << " " << a.arguments
                              << " / " << b.step << " " << b.operation << " " << b.arguments;
                break;
            }
        }
    }
}

TEST(StageSimTest, TheDuelExercisesWhatItReplays) {
    const StageSimCase* duel = FindStageSimCase("duel");
    ASSERT_NE(duel, nullptr);
    StageSim sim(*duel);
    const StageSimRun run = sim.Record();
    ASSERT_TRUE(run.ran);
    EXPECT_GT(Count(run, "FireEnemyBullet"), 100);
    EXPECT_GE(Count(run, "AttachEffect", "refrect_force_0"), 2) << "the reflect force opens";
    EXPECT_GE(Count(run, "FireReflectedBullet"), 1) << "and turns bullets back";
    EXPECT_GE(Count(run, "LaunchBomb"), 1);
    EXPECT_GT(Count(run, "AddScore"), 10);
}

TEST(StageSimTest, TheBoss3CaseFightsTheSpider) {
    const StageSimCase* fight = FindStageSimCase("boss3");
    ASSERT_NE(fight, nullptr);
    StageSim sim(*fight);
    const StageSimRun run = sim.Record(false);
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(Count(run, "BossEvent", "fight.start 8700"), 1);
    EXPECT_GT(Count(run, "BossPatternStart", "kasaR"), 12);
    EXPECT_GT(Count(run, "FireEnemyBullet"), 100);
    // The ships' shots reach the core: the phase changes within the run.
    EXPECT_EQ(Count(run, "BossEvent", "phase.begin 0"), 1);
}

TEST(StageSimTest, TheBoss2CaseFightsTheBossToTheStageClear) {
    const StageSimCase* boss = FindStageSimCase("boss2");
    ASSERT_NE(boss, nullptr);
    StageSim sim(*boss);
    const StageSimRun run = sim.Record(false);
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(Count(run, "BossEvent", "start.fight"), 1);
    EXPECT_EQ(Count(run, "BossEvent", "transition.B"), 1);
    EXPECT_EQ(Count(run, "BossEvent", "defeat.begin"), 1);
    EXPECT_EQ(Count(run, "BeginStageClear"), 1);
    EXPECT_GT(Count(run, "BossPatternStart"), 10);
}

TEST(StageSimTest, TheBoss5CaseRunsFromTheBallToTheMandarasTimeOutAndTheClear) {
    const StageSimCase* boss = FindStageSimCase("boss5");
    ASSERT_NE(boss, nullptr);
    StageSim sim(*boss);
    const StageSimRun run = sim.Record(false);
    ASSERT_TRUE(run.ran);
    for (const char* once : {"ball.start 11400", "ball.timeout.40", "ball.timeout.38", "ball.defeat.begin 0",
                             "ball.defeat.handover 360", "centre.appear.attack 180", "ring.appear.attack 180",
                             "centre.defeat.begin 0", "ring.defeat.stopped 160"})
        EXPECT_EQ(Count(run, "BossEvent", once), 1) << once;
    EXPECT_LT(StepOf(run, "BossEvent", "ball.timeout.40"), StepOf(run, "BossEvent", "ball.timeout.38"));
    EXPECT_LT(StepOf(run, "BossEvent", "ball.defeat.handover"), StepOf(run, "BossEvent", "centre.appear 0"));
    EXPECT_EQ(Count(run, "BossTimedOut"), 1);
    EXPECT_EQ(Count(run, "BeginStageClear"), 1);
    // The clear must begin exactly 360 steps after the centre part's defeat begins.
    EXPECT_EQ(StepOf(run, "BeginStageClear") - StepOf(run, "BossEvent", "centre.defeat.begin"), 360);
    EXPECT_GT(Count(run, "BossPatternStart", "chusin1."), 0);
    EXPECT_GT(Count(run, "BossPatternStart", "medarion5."), 0);
    EXPECT_GT(Count(run, "FireEnemyBullet"), 100);
    EXPECT_GT(Count(run, "CubeLineEffect"), 0);
}

TEST(StageSimTest, TheBoss6CaseBuildsTheLateGunsOnceAndEndsInTheClear) {
    const StageSimCase* boss = FindStageSimCase("boss6");
    ASSERT_NE(boss, nullptr);
    StageSim sim(*boss);
    const StageSimRun run = sim.Record(false);
    ASSERT_TRUE(run.ran);
    // The run starts at frame 3400: what was due before is not built on the jump.
    const char* const guns[] = {"10 3626", "11 3626", "11 4126", "11 4226", "12 4326", "13 4626", "14 4626"};
    for (const char* gun : guns)
        EXPECT_EQ(Count(run, "BossGun", gun), 1) << gun;
    // Each of the seven listed guns appears once and the total is seven, so no other gun was
    // built, including any that fell due before the starting frame.
    EXPECT_EQ(Count(run, "BossGun"), 7);
    EXPECT_GT(Count(run, "GunShot", "MultiPartGun12"), 0);
    EXPECT_EQ(Count(run, "BossEvent", "stage6.destroyed 5420"), 1);
    EXPECT_EQ(Count(run, "BeginStageClear"), 1);
    // The clear begins at the same step as the destroyed event.
    EXPECT_EQ(StepOf(run, "BeginStageClear"), StepOf(run, "BossEvent", "stage6.destroyed"));
}

TEST(StageSimTest, OneExtraGeneratorDrawIsCaughtAtItsStep) {
    StageSimCase shortDuel = *FindStageSimCase("duel");
    // Cut to 600 steps to keep the test short; step 437 still lies inside the run.
    shortDuel.steps = 600;
    StageSim sim(shortDuel);
    const StageSimRun recorded = sim.Record(false);
    const StageSimRun replayed = sim.Replay(
        [](int32_t step, GameWorldScreen& screen) {
            // The hook receives each replayed step and the live screen. One extra draw from the
            // generator at step 437 shifts every later draw, and the first differing hash must be
            // reported at exactly that step.
            if (step == 437)
                screen.GetRandom().Next();
        },
        false);
    EXPECT_EQ(StageSim::FirstDifference(recorded, replayed), 437);
}

TEST(StageStateHashTest, AddedBytesAndOrderChangeTheHash) {
    StateHash a, b, c;
    a.Int(1);
    a.Int(2);
    b.Int(2);
    b.Int(1);
    c.Int(1);
    c.Int(2);
    EXPECT_NE(a.Value(), b.Value());
    // The same ints in the same order give the same value, while swapping the two ints changes it.
    EXPECT_EQ(a.Value(), c.Value());
    // FNV-1a 64 of "a".
    StateHash text;
    text.Bytes("a", 1);
    EXPECT_EQ(text.Value(), 0xaf63dc4c8601ec8cull);
}

}  // namespace
}  // namespace mareldon
