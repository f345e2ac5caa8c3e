/*
 * Drives the second boss's stage fixture through scripted fights and checks the world event log it
 * records. The checks cover which sections turn hittable at the fight start, when the damage
 * meters fire, how the pod or core transition swaps cycle A for cycle B, how defeat and time-out
 * end the fight, and what happens when a model piece is absent. Most tests use the Boss2Fight
 * fixture, whose SetUp leaves the fight just started. Its Hit and TransitionByPods helpers apply
 * damage and then step the boss so the body reacts. Queries such as Count, FrameOf, StepOf and
 * IndexOf see only what earlier steps have logged, so every query follows the steps it depends on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Link.h"
#include "tests/game/bosses/Boss2Fixture.h"

namespace mareldon {
namespace {

// Builds the argument text of a BossHittable log line: the layer name from Boss2Layer, a space,
// then the flag, so Hittable(11, 0) matches the line logged when Layer11 stops being hittable.
std::string Hittable(int32_t layer, int32_t on) {
    return Boss2Layer(layer) + " " + std::to_string(on);
}

// A fight whose start has run: the boss clock jumped just before frame 9600.
class Boss2Fight : public ::testing::Test {
  protected:
    // A fatal assertion here ends SetUp, and gtest then skips the test body.
    void SetUp() override {
        ASSERT_TRUE(f.Start());
        ASSERT_NE(f.Body(), nullptr);
        // Long step runs in these tests would otherwise reach the stage's time limit.
        f.screen->SetTimeLimitEnabled(false);
        // The jump stops short of frame 9600, so the fight start is reached by ordinary steps; the
        // start test below shows its event lands at 9601, inside the 9602 target.
        f.JumpBefore(9595);
        f.StepToFrame(9602);
    }
    Boss2Body& Body() { return *f.Body(); }
    // Each Hit costs one boss step, which the meter checks rely on: the change shows in the log
    // right after Hit returns. The ASSERT returns only from this helper when the part is gone.
    void Hit(int32_t layer, float damage) {
        ASSERT_NE(f.Part(layer), nullptr) << layer;
        BossStageFixture::Hit(f.Part(layer), damage);
        f.BossStep();
    }
    // Breaks Layers 11 and 13; the frame the transition began.
    int32_t TransitionByPods() {
        // 501 on each pod passes the 500 meter that the Layer11 test shows firing only above 500.
        // The extra step lets the body begin the transition before the frame is looked up, and
        // callers assert the result is positive.
        Hit(11, 501.0f);
        Hit(13, 501.0f);
        f.BossStep();
        return f.FrameOf("BossEvent", "transition.begin 0");
    }

    Boss2StageFixture f;
};

// Runs without the fixture so that the frames before 9600 can be checked as well.
TEST(Boss2FightStart, EverythingRegistersAndFrame9600OpensTheFight) {
    Boss2StageFixture f;
    ASSERT_TRUE(f.Start());
    Boss2Body* body = f.Body();
    ASSERT_NE(body, nullptr);
    for (int32_t layer : {1, 2, 3, 4, 7, 11, 12, 13, 14})
        EXPECT_NE(body->Part(layer), nullptr) << layer;
    for (int32_t gun = 0; gun < kBoss2GunCount; ++gun) {
        ASSERT_NE(body->Muzzle(gun), nullptr) << gun;
        EXPECT_EQ(body->Muzzle(gun)->PatternCount(), Boss2GunInfo(Boss2Gun(gun)).patterns) << gun;
    }
    // Revolvers 2 and 3 fire their pattern 1 once as soon as they run, unasked.
    f.Steps(40);
    // Forty steps log no BossPatternStart, yet 36 sprite-18 bullets appear; these are the unasked
    // revolver shots the comment above describes.
    EXPECT_EQ(f.Count("BossPatternStart"), 0);
    EXPECT_EQ(f.shots.size(), 36u);
    for (const BossShot& s : f.shots)
        EXPECT_EQ(s.sprite, 18);

    // Single boss steps up to 9600 show that nothing turns hittable and no pattern starts before
    // the fight start runs.
    f.JumpBefore(9590);
    while (f.Frame() < 9600)
        f.BossStep();
    EXPECT_EQ(f.Count("BossHittable"), 0);
    EXPECT_EQ(f.Count("BossPatternStart"), 0);
    f.StepToFrame(9602);
    // The event's text carries 9600, but it is logged at frame 9601.
    EXPECT_EQ(f.FrameOf("BossEvent", "start.fight 9600"), 9601);
    // Five sections open at the start; the four checked after them stay closed until later.
    for (int32_t layer : {3, 2, 4, 13, 11})
        EXPECT_EQ(f.FrameOf("BossHittable", Hittable(layer, 1).c_str()), 9601) << layer;
    for (int32_t layer : {1, 7, 12, 14})
        EXPECT_EQ(f.Count("BossHittable", Hittable(layer, 1).c_str()), 0) << layer;
    // Cycle A comes before the fight start among the body's timelines: it runs from the
    // next step.
    EXPECT_EQ(f.FrameOf("BossPatternStart", "center0_2"), 9602);
}

TEST_F(Boss2Fight, Layer11AloneBreaksWithoutTransitionLayer13ThenStartsIt) {
    // 500 alone does not fire the 500 meter; the one extra point that follows does, so the meter
    // needs a total above 500.
    Hit(11, 500.0f);
    EXPECT_EQ(f.Count("BossEvent", "damage11.500 500"), 0);
    Hit(11, 1.0f);
    EXPECT_EQ(f.Count("BossEvent", "damage11.500 500"), 1);
    f.Steps(40);
    EXPECT_GT(f.StepOf("BossHittable", Hittable(11, 0).c_str()), 0);
    // A single broken pod leaves the transition unstarted.
    EXPECT_FALSE(Body().TransitionStarted());
    EXPECT_EQ(f.Count("BossEvent", "transition.begin 0"), 0);
    // Broken for good: it takes the broken mesh and stays.
    EXPECT_EQ(f.Part(11)->DrawSet().Get(), Body().Holder()->Slot(11)->DrawSet().Get());

    // The second pod completes the pair, and after one more step the transition begins, logged
    // exactly once.
    Hit(13, 501.0f);
    f.BossStep();
    EXPECT_TRUE(Body().TransitionStarted());
    EXPECT_EQ(f.Count("BossEvent", "transition.begin 0"), 1);
}

TEST_F(Boss2Fight, TransitionStopsCycleAButLeavesItsLongBurstsThenSwapsToCycleB) {
    // Runit1_5 is firing when the transition comes; the frames before arrive in one lump.
    f.JumpBefore(9602 + 812);
    f.StepToFrame(9602 + 815);
    ASSERT_EQ(f.Count("BossPatternStart", "Runit1_5"), 1);
    const int32_t began = TransitionByPods();
    ASSERT_GT(began, 0);
    // The transition logs 39 stops, none of which is Runit1_5, and that pattern still has bursts
    // left: long bursts run on.
    EXPECT_EQ(f.Count("BossPatternStop"), 39);
    EXPECT_EQ(f.Count("BossPatternStop", "Runit1_5"), 0);
    EXPECT_TRUE(Body().Muzzle(kBoss2Runit1)->Pattern(5)->GetBurstsLeft() > 0);
    // Recorded here so that later starts can be counted as a difference from this number.
    const size_t startsAtTransition = size_t(f.Count("BossPatternStart"));
    f.StepToFrame(began + 215);
    // Timeline of the transition, relative to its begin frame: gears at 120, Layers 14 and 12
    // hittable at 180, cycle B at 210, and Runit2_1 starting one frame after that.
    EXPECT_EQ(f.FrameOf("BossEvent", "transition.gears 120"), began + 120);
    EXPECT_EQ(f.FrameOf("BossHittable", Hittable(14, 1).c_str()), began + 180);
    EXPECT_EQ(f.FrameOf("BossHittable", Hittable(12, 1).c_str()), began + 180);
    EXPECT_EQ(f.FrameOf("BossEvent", "transition.B 210"), began + 210);
    EXPECT_TRUE(Body().InPhaseTwo());
    EXPECT_EQ(f.FrameOf("BossPatternStart", "Runit2_1"), began + 211);
    // Nothing of cycle A started again.
    EXPECT_EQ(size_t(f.Count("BossPatternStart")), startsAtTransition + 2);
    // The gears turn toward 180.
    f.Steps(600);
    // After 600 more steps, both gear parts sit within 2 degrees of 180.
    EXPECT_NEAR(f.Part(1)->Angle(), 180.0f, 2.0f);
    EXPECT_NEAR(f.Part(4)->Angle(), 180.0f, 2.0f);
}

TEST_F(Boss2Fight, The1800thPointAfterThePodsBreaksLayer3WithoutASecondTransition) {
    const int32_t began = TransitionByPods();
    ASSERT_GT(began, 0);
    f.StepToFrame(began + 212);
    ASSERT_TRUE(Body().InPhaseTwo());
    // 1800 on Layer3 does not fire the meter; 1 more on Layer2 does. The damage.1800 meter
    // therefore sums both sections and needs a total above 1800.
    Hit(3, 1800.0f);
    EXPECT_EQ(f.Count("BossEvent", "damage.1800 1800"), 0);
    Hit(2, 1.0f);
    EXPECT_EQ(f.Count("BossEvent", "damage.1800 1800"), 1);
    f.BossStep();
    EXPECT_EQ(f.Count("BossHittable", Hittable(3, 0).c_str()), 1);
    f.Steps(300);
    // The count is still one after 300 steps, so the meter firing in phase two starts no second
    // transition.
    EXPECT_EQ(f.Count("BossEvent", "transition.begin 0"), 1);
    // Its durability ran out at its frame 30: it is gone.
    EXPECT_EQ(f.Part(3), nullptr);
}

TEST_F(Boss2Fight, TransitionWindowLosesCoreDamageAndDefeatComesPast3000CountedPoints) {
    // 1801 core damage in phase one starts the transition with no pod broken, and all 1801 points
    // are counted.
    Hit(2, 1801.0f);
    f.BossStep();
    const int32_t began = f.FrameOf("BossEvent", "transition.begin 0");
    ASSERT_GT(began, 0);
    EXPECT_EQ(Body().DamageTaken(), 1801.0f);
    // Lost in the window, whichever section takes it.
    for (int32_t layer : {2, 4})
        Hit(layer, 500.0f);
    // Frame began + 209 is still inside the window, one frame before the begin + 210 swap that the
    // cycle test shows, so this hit is lost too.
    f.StepToFrame(began + 209);
    Hit(4, 500.0f);
    EXPECT_EQ(Body().DamageTaken(), 1801.0f);
    f.StepToFrame(began + 212);
    ASSERT_TRUE(Body().InPhaseTwo());
    // Phase two counts again: 1801 + 1198 = 2999. Then 3000 does not fire the meter, and 3001
    // fires it one step later: the threshold needs more than 3000.
    Hit(4, 1198.0f);
    f.BossStep();
    EXPECT_EQ(Body().DamageTaken(), 2999.0f);
    EXPECT_EQ(f.Count("BossEvent", "damage.3000 3000"), 0);
    Hit(2, 1.0f);
    EXPECT_EQ(f.Count("BossEvent", "damage.3000 3000"), 0);
    Hit(2, 1.0f);
    EXPECT_EQ(f.Count("BossEvent", "damage.3000 3000"), 1);
    f.BossStep();
    const int32_t defeat = f.FrameOf("BossEvent", "defeat.begin 0");
    ASSERT_GT(defeat, 0);
    EXPECT_EQ(f.Count("CancelAllEnemyBullets"), 1);
    EXPECT_FALSE(f.screen->IsTimeLimitEnabled());
    // Defeat cancels the enemy bullets once and leaves the time limit off.
    EXPECT_EQ(f.Count("BossPatternStop", "Runit2_1"), 2);

    f.StepToFrame(defeat + 40);
    EXPECT_TRUE(Body().IsDrifting());
    for (int32_t layer : {2, 4, 12, 14})
        EXPECT_EQ(f.Part(layer)->hittable, 0) << layer;
    // Between defeat + 40 and + 200 the body sinks (y drops) and pitches (rotation x goes below
    // 0).
    const float sunk = Body().GetWorldPosition().y;
    f.StepToFrame(defeat + 200);
    EXPECT_LT(Body().GetWorldPosition().y, sunk);
    EXPECT_LT(Body().GetRotation().x, 0.0f);
    const size_t shotsBefore = f.shots.size();
    f.StepToFrame(defeat + 490);
    // No bullet is added from defeat + 200 to + 490, and the stage clear begins exactly at defeat
    // + 480.
    EXPECT_EQ(f.shots.size(), shotsBefore);
    EXPECT_EQ(f.Count("BeginStageClear"), 1);
    EXPECT_EQ(f.FrameOf("BeginStageClear"), defeat + 480);
    // Layer1 ended by its sequence; the others stay broken.
    EXPECT_EQ(f.Part(1), nullptr);
    for (int32_t layer : {2, 4, 7, 11, 12, 13, 14})
        EXPECT_NE(f.Part(layer), nullptr) << layer;
}

TEST_F(Boss2Fight, AtOneSecondLeftCoreDamageIsLostForGoodWhileThePodsAndGunsGoOn) {
    // 1.01 seconds left is still above the cut, so the 100 points are counted; at exactly 1.0 the
    // body times out on its next step.
    f.screen->SetTimeLeft(1.01f);
    Hit(3, 100.0f);
    f.BossStep();
    EXPECT_FALSE(Body().IsTimedOut());
    EXPECT_EQ(Body().DamageTaken(), 100.0f);

    f.screen->SetTimeLeft(1.0f);
    f.BossStep();
    EXPECT_TRUE(Body().IsTimedOut());
    EXPECT_EQ(f.Count("BossTimedOut"), 1);
    // More time later does not undo it.
    f.screen->SetTimeLeft(30.0f);
    // The core sections stay hittable after the time-out, but 1500 on each of the three adds
    // nothing and fires no meter.
    for (int32_t layer : {3, 2, 4}) {
        EXPECT_EQ(f.Part(layer)->hittable, 1) << layer;
        Hit(layer, 1500.0f);
    }
    f.BossStep();
    EXPECT_EQ(Body().DamageTaken(), 100.0f);
    EXPECT_EQ(f.Count("BossEvent", "damage.1800 1800"), 0);
    EXPECT_EQ(f.Count("BossTimedOut"), 1);

    // The pods still count and still open the second phase.
    const int32_t began = TransitionByPods();
    ASSERT_GT(began, 0);
    f.StepToFrame(began + 212);
    ASSERT_TRUE(Body().InPhaseTwo());
    // Even 3000 on the core in phase two brings neither defeat nor a stage clear, while the guns
    // keep adding bullets and Layer3 survives.
    Hit(2, 3000.0f);
    const size_t shots = f.shots.size();
    f.Steps(600);
    EXPECT_EQ(Body().DamageTaken(), 100.0f);
    EXPECT_GT(f.shots.size(), shots);
    EXPECT_EQ(f.Count("BossEvent", "damage.3000 3000"), 0);
    EXPECT_EQ(f.Count("BossEvent", "defeat.begin 0"), 0);
    EXPECT_EQ(f.Count("CancelAllEnemyBullets"), 0);
    EXPECT_EQ(f.Count("BeginStageClear"), 0);
    EXPECT_NE(f.Part(3), nullptr);
}

TEST_F(Boss2Fight, SameFrameRestartsRunInReverseOfTheirListing) {
    // The jump and the steps bracket frame 9602 + 900, where center0_6 and Lunit1_5 both restart.
    f.JumpBefore(9602 + 898);
    f.StepToFrame(9602 + 902);
    const int32_t center = f.IndexOf("BossPatternStart", "center0_6");
    ASSERT_GE(center, 0);
    EXPECT_EQ(f.FrameOf("BossPatternStart", "center0_6"), 9602 + 900);
    // Lunit1_5 follows in the same step.
    const std::vector<WorldEvent>& events = f.log.Events();
    const int32_t step = events[size_t(center)].step;
    int32_t lunit = -1;
    // The scan keeps the index of the last Lunit1_5 start in that step, which has to lie after
    // center0_6's index in the log.
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].step == step && events[i].operation == "BossPatternStart" &&
            events[i].arguments == "Lunit1_5")
            lunit = int32_t(i);
    }
    EXPECT_GT(lunit, center);
}

TEST(Boss2Missing, AGunOrSectionMissingFromTheModelLeavesItsSlotEmpty) {
    // The model is built without the center0 gun and without Layer13. The Runit1 muzzle check
    // shows the missing section takes only what hangs beneath it.
    PlaceholderBoss2Omit omit;
    omit.gun = "center0";
    omit.layer = 13;
    Boss2StageFixture f(Boss2Nodes(omit));
    ASSERT_TRUE(f.Start());
    ASSERT_NE(f.Body(), nullptr);
    f.screen->SetTimeLimitEnabled(false);
    EXPECT_EQ(f.Body()->Muzzle(kBoss2Center0), nullptr);
    EXPECT_EQ(f.Body()->Part(13), nullptr);
    // Layer11's guns hang below 13's sibling, so they stay.
    EXPECT_NE(f.Body()->Muzzle(kBoss2Runit1), nullptr);
    f.JumpBefore(9595);
    f.StepToFrame(9602);
    f.JumpBefore(9602 + 1400);
    f.StepToFrame(9602 + 1402);
    // The run passes frame 9602 + 1400, so cycle A has had its chance to use center0_2 and
    // Runit1_5; only the missing gun is silent.
    EXPECT_EQ(f.Count("BossPatternStart", "center0_2"), 0);
    EXPECT_GT(f.Count("BossPatternStart", "Runit1_5"), 0);
    // Without Layer13 the pods never start the transition; the core still does.
    BossStageFixture::Hit(f.Body()->Part(11), 600.0f);
    f.Steps(5);
    EXPECT_FALSE(f.Body()->TransitionStarted());
    // 1900 core damage (above 1800) still opens phase two, and 1200 more then ends the fight in a
    // stage clear.
    BossStageFixture::Hit(f.Body()->Part(2), 1900.0f);
    f.Steps(300);
    EXPECT_TRUE(f.Body()->InPhaseTwo());
    BossStageFixture::Hit(f.Body()->Part(4), 1200.0f);
    f.Steps(500);
    EXPECT_EQ(f.Count("BeginStageClear"), 1);
}

TEST(Boss2Missing, WithoutTheBrokenModelSectionsBreakAndKeepTheirMeshes) {
    // With the placeholder models, the holder has no broken mesh for slot 11.
    Boss2StageFixture f(Boss2Nodes(), PlaceholderBossModels);
    ASSERT_TRUE(f.Start());
    ASSERT_NE(f.Body(), nullptr);
    EXPECT_EQ(f.Body()->Holder()->Slot(11), nullptr);
    f.JumpBefore(9595);
    f.StepToFrame(9602);
    // A link and a held mesh: neither can be taken for a new one at the same address.
    Link<Boss2LayerPart> pod;
    pod = f.Part(11);
    ASSERT_NE(pod.Get(), nullptr);
    const RefPtr<RenderBatch> mesh = pod->DrawSet();
    // 501 breaks the pod, which logs one unhittable event; the link still points to the same live
    // part, and the part keeps the mesh it held before.
    BossStageFixture::Hit(pod.Get(), 501.0f);
    f.Steps(40);
    EXPECT_EQ(f.Count("BossHittable", Hittable(11, 0).c_str()), 1);
    ASSERT_NE(pod.Get(), nullptr);
    EXPECT_EQ(f.Part(11), pod.Get());
    EXPECT_EQ(pod->DrawSet().Get(), mesh.Get());
}

// The same fight twice: the same log and the same bullets.
std::vector<std::string> ScriptedFight(std::vector<BossShot>* shots) {
    // EXPECT_TRUE is used here because gtest's ASSERT macros work only in functions returning
    // void. The script breaks a pod at fight frame 60, jumps near + 880, then puts 1801 on Layer3
    // at + 1000 and steps 240 more.
    Boss2StageFixture f;
    EXPECT_TRUE(f.Start());
    f.screen->SetTimeLimitEnabled(false);
    f.JumpBefore(9595);
    f.StepToFrame(9602 + 60);
    BossStageFixture::Hit(f.Body()->Part(11), 501.0f);
    f.JumpBefore(9602 + 880);
    f.StepToFrame(9602 + 1000);
    BossStageFixture::Hit(f.Body()->Part(3), 1801.0f);
    f.Steps(240);
    *shots = f.shots;
    return f.Lines();
}

// Floats are compared with exact equality, since a repeated run is expected to match bit for bit.
// The size check keeps the loop from passing on nearly empty runs.
TEST(Boss2Replay, TwoRunsGiveTheSameLogAndBullets) {
    std::vector<BossShot> first;
    std::vector<BossShot> second;
    const std::vector<std::string> a = ScriptedFight(&first);
    const std::vector<std::string> b = ScriptedFight(&second);
    EXPECT_EQ(a, b);
    ASSERT_EQ(first.size(), second.size());
    ASSERT_GT(first.size(), 1000u);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position.x, second[i].position.x);
        EXPECT_EQ(first[i].velocity.x, second[i].velocity.x);
        EXPECT_EQ(first[i].velocity.z, second[i].velocity.z);
        EXPECT_EQ(first[i].sprite, second[i].sprite);
        EXPECT_EQ(first[i].size, second[i].size);
    }
}

}  // namespace
}  // namespace mareldon
