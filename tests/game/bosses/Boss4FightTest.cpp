/*
 * Drives the Boss4 fight through Boss4Fixture and checks its course from the fixture's event log:
 * the face opening, its plates and body being beaten, the hand over to the head, the head's guard
 * and defeat, and the stage clear. The log records each world event with its step, operation and
 * arguments, and "BossEvent" arguments read "schedule.action frame"; StepOf, Count and StepsUntil
 * are the fixture's ways to find and wait for them. Hits go through Boss4Fixture::Hit with a
 * damage amount and take effect on later steps. Several tests swap in a face built without named
 * nodes, or other models, and check the fight still runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/scene/MeshObject.h"
#include "tests/game/bosses/Boss4Fixture.h"

namespace mareldon {
namespace {

// The frame argument of a "BossEvent label frame" entry.
int32_t EventFrame(const WorldEvent& event) {
    // Parses the text after the last space: "attack.Rue0 240" gives 240; std::stoi throws if it is
    // not a number.
    return std::stoi(event.arguments.substr(event.arguments.rfind(' ') + 1));
}
bool StartsWith(const std::string& text, const char* prefix) {
    // rfind from position 0 can only match at the start, so this tests a prefix without scanning
    // the rest.
    return text.rfind(prefix, 0) == 0;
}

// Opens the face, beats the body, waits for the head's attack and beats the head outside
// its guard; then runs to the stage clear.
void RunBeatenFight(Boss4Fixture& f) {
    ASSERT_TRUE(f.Start());
    ASSERT_TRUE(f.OpenFace());
    f.Steps(120);
    Boss4Body* body = f.Body();
    // 2501 passes the body's 2500 points, so the body is beaten.
    Boss4Fixture::Hit(body->Part(2), 2501.0f);
    ASSERT_GE(f.StepsUntil([&] { return f.Count("BossShown") > 0; }, 400), 0);
    ASSERT_GE(f.StepsUntil([&] { return f.StepOf("BossEvent", "appear.attack 150") >= 0; }, 200), 0);
    // 200 further steps after "appear.attack" so the hit below lands while the head is unguarded,
    // as the next line checks.
    f.Steps(200);
    Boss4LayerPart23* head = f.Head();
    ASSERT_FALSE(head->IsGuarded());
    // 3001 passes the head's 3000 points.
    Boss4Fixture::Hit(head->WeakPoint(), 3001.0f);
    ASSERT_GE(f.StepsUntil([&] { return f.Count("BeginStageClear") > 0; }, 1200), 0);
    f.Steps(30);
}

TEST(Boss4Fight, BeatenFaceHandsOverToTheHeadWhoseDestructionEndsInTheClear) {
    Boss4Fixture f;
    ASSERT_TRUE(f.Start());
    Boss4LayerPart0* root = f.Root();
    Boss4Body* body = f.Body();
    Boss4LayerPart23* head = f.Head();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->body, body);
    ASSERT_EQ(root->head, head);
    // Every muzzle and part found its slot.
    for (int32_t slot : {kBoss4Medarion, kBoss4HebiRue, kBoss4HebiRshita, kBoss4HebiRnaka, kBoss4HebiLue,
                         kBoss4HebiLshita, kBoss4HebiLnaka})
        EXPECT_NE(body->Muzzle(slot), nullptr) << slot;
    // Each of the head's muzzle slots was found.
    for (int32_t slot = 0; slot < kBoss4HeadSlotCount; ++slot)
        EXPECT_NE(head->Muzzle(slot), nullptr) << slot;
    for (int32_t layer = 1; layer <= 8; ++layer)
        ASSERT_NE(body->Part(layer), nullptr) << layer;
    EXPECT_NE(body->Marker(true), nullptr);
    EXPECT_NE(body->Marker(false), nullptr);
    ASSERT_NE(head->WeakPoint(), nullptr);
    // Layers 1 and 2 share the broken model's child 1.
    EXPECT_EQ(body->Part(1)->slot, 1);
    EXPECT_EQ(body->Part(2)->slot, 1);
    EXPECT_EQ(body->Part(5)->slot, 5);

    // Shut until frame 11400; the head stays hidden through the sweeps.
    f.Steps(5);
    EXPECT_EQ(body->Part(2)->hittable, 0);
    // The head stays held hidden, undrawn and without node children until the hand over.
    EXPECT_TRUE(head->heldHidden != 0 && !head->GetDrawSelf() && head->nodeChildren == 0);
    EXPECT_TRUE(f.shots.empty());
    ASSERT_TRUE(f.OpenFace());
    // Opening makes layers 2 to 8 hittable; layer 1, sharing slot 1 with layer 2, stays out.
    for (int32_t layer = 2; layer <= 8; ++layer)
        EXPECT_EQ(body->Part(layer)->hittable, 1) << layer;
    EXPECT_EQ(body->Part(1)->hittable, 0);
    f.Steps(120);
    EXPECT_FALSE(f.shots.empty());

    Boss4Fixture::Hit(body->Part(2), 2501.0f);
    f.Steps(2);
    EXPECT_TRUE(body->IsBeaten());
    const int32_t defeatBegins = f.StepOf("BossEvent", "defeat.begin 0");
    ASSERT_GE(defeatBegins, 0);
    ASSERT_GE(f.StepsUntil([&] { return f.Count("BossShown") > 0; }, 400), 0);
    // The head is shown exactly 300 steps after the body's defeat begins.
    EXPECT_EQ(f.StepOf("BossShown") - defeatBegins, 300);
    EXPECT_TRUE(body->IsSinking());
    EXPECT_TRUE(head->heldHidden == 0 && head->GetUpdateSelf());
    // Drawing resumes one step after it is shown.
    f.BossStep();
    EXPECT_TRUE(head->GetDrawSelf());
    ASSERT_NE(head->HeadModel(), nullptr);
    EXPECT_EQ(head->WeakPoint()->hittable, 1);
    // Carried by the head model's first node.
    EXPECT_NEAR(head->GetPosition().z, kPlaceholderBoss4Z + 3.0f, 0.5f);
    ASSERT_GE(f.StepsUntil([&] { return f.StepOf("BossEvent", "appear.attack 150") >= 0; }, 200), 0);

    // Damage in the guarded window is lost, not kept for later.
    ASSERT_GE(f.StepsUntil([&] { return head->IsGuarded(); }, 1000), 0);
    // The guard begins at frame 840 of the "head." schedule.
    EXPECT_GE(f.StepOf("BossEvent", "head.guard 840"), 0);
    Boss4Fixture::Hit(head->WeakPoint(), 5000.0f);
    ASSERT_GE(f.StepsUntil([&] { return !head->IsGuarded(); }, 400), 0);
    f.Steps(2);
    // The 5000 landed while guarded, so no defeat started and the damage counter is still at frame
    // 0.
    EXPECT_FALSE(head->HasDefeatStarted());
    EXPECT_EQ(head->damage->GetFrame(), 0);

    Boss4Fixture::Hit(head->WeakPoint(), 3001.0f);
    // Two steps for the hit to take effect, as after the body's hit.
    f.BossStep();
    f.BossStep();
    ASSERT_TRUE(head->HasDefeatStarted());
    const int32_t defeatStep = f.StepOf("BossEvent", "head.defeat.begin 0");
    ASSERT_GE(defeatStep, 0);
    EXPECT_EQ(head->WeakPoint()->hittable, 0);
    ASSERT_GE(f.StepsUntil([&] { return f.Count("BeginStageClear") > 0; }, 1200), 0);
    f.Steps(400);

    std::vector<int32_t> ringSteps;
    int32_t lastRingFrame = -1;
    for (const WorldEvent& e : f.log.Events()) {
        // Only the destruction's "L25.ring" lines; the last one's frame is kept.
        if (e.operation == "BossEvent" && StartsWith(e.arguments, "L25.ring")) {
            ringSteps.push_back(e.step);
            lastRingFrame = EventFrame(e);
        }
    }
    // Exactly 16 rings, the last between frames 520 and 664.
    ASSERT_EQ(ringSteps.size(), 16u);
    EXPECT_GE(lastRingFrame, 520);
    EXPECT_LE(lastRingFrame, 664);
    // The destruction starts with the head's defeat and is first fed a step later.
    EXPECT_EQ(ringSteps.back() - defeatStep, lastRingFrame + 1);
    // The clear comes 270 steps after the last ring, and only once.
    EXPECT_EQ(f.StepOf("BeginStageClear") - ringSteps.back(), 270);
    EXPECT_EQ(f.Count("BeginStageClear"), 1);
    EXPECT_TRUE(head->IsReleased());
    EXPECT_NE(head->FollowObject(), nullptr);
    // The head's clock is stopped once it is released.
    EXPECT_EQ(head->HeadClock()->timeScale, 0.0f);
}

// The lines of the schedule and frame of `label` ("defeat.head 300": the "defeat."
// lines of frame 300) in the step in which `label` ran, in the order they ran.
std::vector<std::string> EventsOfStep(Boss4Fixture& f, const std::string& label) {
    // The step in which `label` was logged.
    const int32_t step = f.StepOf("BossEvent", label.c_str());
    // "defeat.head 300" gives the schedule "defeat.", up to and including the first dot.
    const std::string schedule = label.substr(0, label.find('.') + 1);
    // ... and the frame " 300", from the last space, so "3000" does not match "300".
    const std::string frame = label.substr(label.rfind(' '));
    std::vector<std::string> lines;
    for (const WorldEvent& e : f.log.Events()) {
        const std::string& a = e.arguments;
        // Keeps lines of that step, schedule and frame, in the order the log holds them.
        if (e.step == step && e.operation == "BossEvent" && a.rfind(schedule, 0) == 0 &&
            a.size() > frame.size() && a.compare(a.size() - frame.size(), frame.size(), frame) == 0)
            lines.push_back(a);
    }
    return lines;
}

// The actions one frame of a schedule lists run last listed first, on the face and on
// the head.
TEST(Boss4Fight, ActionsOfOneFrameRunLastListedFirst) {
    using Lines = std::vector<std::string>;
    Boss4Fixture f;
    ASSERT_TRUE(f.Start());
    Boss4Body* body = f.Body();
    Boss4LayerPart23* head = f.Head();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(f.OpenFace());
    // The later listed "open" runs after "stop".
    EXPECT_EQ(EventsOfStep(f, "start.open 11400"), (Lines{"start.stop 11400", "start.open 11400"}));
    // 1265 steps take the attack schedule past its frame 1260.
    f.Steps(1265);
    EXPECT_EQ(EventsOfStep(f, "attack.Lue0 0"), (Lines{"attack.Rue1 0", "attack.Lue0 0"}));
    EXPECT_EQ(EventsOfStep(f, "attack.Lnaka0 60"), (Lines{"attack.Rnaka1 60", "attack.Lnaka0 60"}));
    EXPECT_EQ(EventsOfStep(f, "attack.Lshita0 120"), (Lines{"attack.Rshita1 120", "attack.Lshita0 120"}));
    EXPECT_EQ(EventsOfStep(f, "attack.Rue0 240"), (Lines{"attack.Lue1 240", "attack.Rue0 240"}));
    EXPECT_EQ(EventsOfStep(f, "attack.Rnaka0 300"), (Lines{"attack.Lnaka1 300", "attack.Rnaka0 300"}));
    EXPECT_EQ(EventsOfStep(f, "attack.Rshita0 360"), (Lines{"attack.Lshita1 360", "attack.Rshita0 360"}));
    EXPECT_EQ(EventsOfStep(f, "attack.Rue2 420"), (Lines{"attack.Lue2 420", "attack.Rue2 420"}));
    EXPECT_EQ(EventsOfStep(f, "attack.medarion0 1260"),
              (Lines{"attack.medarion2 1260", "attack.medarion1 1260", "attack.medarion0 1260"}));

    // Beating the body starts the "defeat." and "appear." schedules checked next.
    Boss4Fixture::Hit(body->Part(2), 2501.0f);
    ASSERT_GE(f.StepsUntil([&] { return f.StepOf("BossEvent", "appear.attack 150") >= 0; }, 700), 0);
    EXPECT_EQ(EventsOfStep(f, "defeat.head 300"), (Lines{"defeat.stop 300", "defeat.head 300"}));
    EXPECT_EQ(EventsOfStep(f, "appear.attack 150"), (Lines{"appear.stop 150", "appear.attack 150"}));
    // 1720 steps reach the head schedule's frame 1710.
    f.Steps(1720);
    EXPECT_EQ(EventsOfStep(f, "head.R0 0"), (Lines{"head.L1 0", "head.L0 0", "head.R1 0", "head.R0 0"}));
    EXPECT_EQ(EventsOfStep(f, "head.R2 780"), (Lines{"head.L2 780", "head.R2 780"}));
    EXPECT_EQ(EventsOfStep(f, "head.guard 840"), (Lines{"head.medarion2.1 840", "head.guard 840"}));
    EXPECT_EQ(EventsOfStep(f, "head.unguard 1160"),
              (Lines{"head.L3 1160", "head.R3 1160", "head.unguard 1160"}));
    EXPECT_EQ(EventsOfStep(f, "head.R4 1260"), (Lines{"head.L4 1260", "head.R4 1260"}));
    EXPECT_EQ(EventsOfStep(f, "head.medarion2.0 1710"),
              (Lines{"head.medarion2.2 1710", "head.medarion2.0 1710"}));
}

TEST(Boss4Fight, TwoRunsGiveTheSameLog) {
    std::vector<WorldEvent> logs[2];
    // A new fixture per run; the runs must match step for step, operation and arguments included.
    for (std::vector<WorldEvent>& events : logs) {
        Boss4Fixture f;
        RunBeatenFight(f);
        events = f.log.Events();
    }
    ASSERT_EQ(logs[0].size(), logs[1].size());
    for (size_t i = 0; i < logs[0].size(); ++i) {
        EXPECT_EQ(logs[0][i].step, logs[1][i].step) << i;
        EXPECT_EQ(logs[0][i].operation, logs[1][i].operation) << i;
        EXPECT_EQ(logs[0][i].arguments, logs[1][i].arguments) << i;
    }
}

TEST(Boss4Fight, BrokenPlateStaysDrawnWithItsBrokenMeshAndTakesNoHits) {
    Boss4Fixture f;
    ASSERT_TRUE(f.Start());
    ASSERT_TRUE(f.OpenFace());
    Boss4Body* body = f.Body();
    Boss4LayerPart* plate = body->Part(5);
    // 199 is not enough; the next 2 brings it to 201, and the plate drops out of the hit list.
    Boss4Fixture::Hit(plate, 199.0f);
    f.Steps(2);
    EXPECT_EQ(plate->hittable, 1);
    Boss4Fixture::Hit(plate, 2.0f);
    f.Steps(2);
    EXPECT_EQ(plate->hittable, 0);
    f.Steps(140);
    // The swap to the broken mesh happens at frame 130 of the plate's schedule.
    EXPECT_GE(f.StepOf("BossEvent", "L5.swap 130"), 0);
    // The plate now draws the broken model's slot 5 mesh.
    EXPECT_EQ(plate->DrawSet().Get(), body->Holder()->Slot(5)->DrawSet().Get());
    // It still has durability and is drawn, yet takes no hits.
    EXPECT_GT(plate->durability, 0.0f);
    EXPECT_EQ(plate->nodeDrawSelf, 1);
    EXPECT_TRUE(plate->destruction->IsStopped());
    // Out of the target list for good; its neighbours still take hits.
    f.Steps(10);
    EXPECT_EQ(plate->hittable, 0);
    EXPECT_EQ(body->Part(4)->hittable, 1);
}

TEST(Boss4Fight, BodyGivesUpAt55SecondsLeftAndALaterBeatingDoesNothing) {
    Boss4Fixture f;
    ASSERT_TRUE(f.Start());
    ASSERT_TRUE(f.OpenFace());
    Boss4Body* body = f.Body();
    // Up to 2200 steps for the body's time-out.
    ASSERT_GE(f.StepsUntil([&] { return body->IsTimedOut(); }, 2200), 0);
    // The time-out falls between 55 and 54.9 seconds left.
    EXPECT_LE(f.screen->GetTimeLeft(), 55.0f);
    EXPECT_GT(f.screen->GetTimeLeft(), 54.9f);
    EXPECT_FALSE(body->IsBeaten());
    EXPECT_GE(f.StepOf("BossEvent", "defeat.begin 0"), 0);
    // The 2500th point comes too late to count.
    Boss4Fixture::Hit(body->Part(2), 3000.0f);
    f.Steps(2);
    EXPECT_FALSE(body->IsBeaten());
    // The damage line is logged once, but the defeat does not start again.
    EXPECT_EQ(f.Count("BossEvent", "damage.2500 2500"), 1);
    EXPECT_EQ(f.Count("BossEvent", "defeat.begin 0"), 1);
    ASSERT_GE(f.StepsUntil([&] { return f.Count("BossShown") > 0; }, 400), 0);
}

TEST(Boss4Fight, HeadTimingOutInItsGuardIsDefeatedWhenTheGuardEndsAndOnlyOnce) {
    Boss4Fixture f;
    ASSERT_TRUE(f.Start());
    ASSERT_TRUE(f.OpenFace());
    // Beaten so that the time-out (89 s after the face opens) falls in the head's second
    // guarded window.
    f.Steps(1848);
    // The body is beaten late, after 1848 steps, so the head's fight overlaps the time-out.
    Boss4Fixture::Hit(f.Body()->Part(2), 2501.0f);
    Boss4LayerPart23* head = f.Head();
    ASSERT_GE(f.StepsUntil([&] { return head->IsTimedOut(); }, 4000), 0);
    EXPECT_TRUE(head->IsGuarded());
    EXPECT_FALSE(head->HasDefeatStarted());
    // Timing out turns the screen's time limit off.
    EXPECT_FALSE(f.screen->IsTimeLimitEnabled());
    // Its weak point can no longer be damaged.
    Boss4Fixture::Hit(head->WeakPoint(), 5000.0f);
    ASSERT_GE(f.StepsUntil([&] { return head->HasDefeatStarted(); }, 400), 0);
    const int32_t defeatStep = f.StepOf("BossEvent", "head.defeat.begin 0");
    int32_t unguardStep = -1;
    // The last "head.unguard" at or before the defeat's step.
    for (const WorldEvent& e : f.log.Events()) {
        if (e.operation == "BossEvent" && e.arguments == "head.unguard 1160" && e.step <= defeatStep)
            unguardStep = e.step;
    }
    // The defeat starts on the very next step.
    EXPECT_EQ(defeatStep, unguardStep + 1);
    ASSERT_GE(f.StepsUntil([&] { return f.Count("BeginStageClear") > 0; }, 1200), 0);
    // Well past the defeat's own end at 900.
    f.Steps(1200);
    // Each line of the head's defeat is logged once only, though steps run far past its end.
    EXPECT_EQ(f.Count("BossEvent", "head.defeat.begin 0"), 1);
    EXPECT_EQ(f.Count("BossEvent", "head.defeat.release 90"), 1);
    EXPECT_EQ(f.Count("BossEvent", "head.defeat.end 900"), 1);
    EXPECT_LE(f.Count("CancelAllEnemyBullets"), 1);
    EXPECT_EQ(f.Count("BeginStageClear"), 1);
    // The 5000 hit was never counted toward the head's 3000 points.
    EXPECT_EQ(f.Count("BossEvent", "head.damage.3000 3000"), 0);
}

// The placeholder face without the nodes of that name (and what hangs under them).
BossNodes FaceWithout(const std::string& name) {
    // `name` is copied into the lambda, as the returned builder outlives this call.
    return [name](StageModelBuilder& b) {
        MbdWriter::Node root = PlaceholderBoss4Node(b, 0.0f, 300.0f);
        // A std::function so the lambda can call itself; it captures `name` by reference from the
        // enclosing lambda.
        std::function<void(MbdWriter::Node&)> prune = [&](MbdWriter::Node& node) {
            std::vector<MbdWriter::Node> kept;
            for (MbdWriter::Node& child : node.children) {
                // A child of that name is dropped with its whole subtree; other children are
                // pruned in turn and kept in order. The root itself is never compared.
                if (child.name != name) {
                    prune(child);
                    kept.push_back(std::move(child));
                }
            }
            node.children = std::move(kept);
        };
        prune(root);
        return std::vector<MbdWriter::Node>{std::move(root)};
    };
}

TEST(Boss4Fight, AFaceWithoutItsHeadSkipsTheHandOver) {
    // The face without its head node, so no head is found.
    Boss4Fixture f(FaceWithout("ba_04kao:Layer23"));
    ASSERT_TRUE(f.Start());
    ASSERT_EQ(f.Head(), nullptr);
    ASSERT_TRUE(f.OpenFace());
    Boss4Fixture::Hit(f.Body()->Part(2), 2501.0f);
    // The body's defeat still reaches frame 300, which would hand over to the head.
    ASSERT_GE(f.StepsUntil([&] { return f.StepOf("BossEvent", "defeat.head 300") >= 0; }, 400), 0);
    f.Steps(60);
    // With no head nothing is shown and no clear begins in the 60 steps after.
    EXPECT_EQ(f.Count("BossShown"), 0);
    EXPECT_EQ(f.Count("BeginStageClear"), 0);
    // The time limit still runs and decides.
    EXPECT_TRUE(f.screen->IsTimeLimitEnabled());
}

TEST(Boss4Fight, MissingModelsAndMuzzlesLeaveSlotsEmptyAndTheFightRunning) {
    // No broken model, head model or blast; or a "Boss4Head" with nothing to follow.
    const BossModels kModels[] = {
        [](MbdWriter&, StageModelBuilder&) {},
        [](MbdWriter& writer, StageModelBuilder&) {
            MbdWriter::Node root;
            root.name = "Boss4Head";
            root.type = 0;
            root.endTime = 1.0f;
            writer.AddModel("Boss4Head", root);
        },
    };
    for (const BossModels& models : kModels) {
        // No medarion muzzle either.
        Boss4Fixture f(FaceWithout("Null_JYUUKOU_medarion"), models);
        ASSERT_TRUE(f.Start());
        Boss4Body* body = f.Body();
        // The pruned node leaves the medarion slot empty, and no broken model leaves holder slot 1
        // empty.
        EXPECT_EQ(body->Muzzle(kBoss4Medarion), nullptr);
        EXPECT_EQ(body->Holder()->Slot(1), nullptr);
        ASSERT_TRUE(f.OpenFace());
        // A plate breaks into nothing: it keeps its own mesh.
        Boss4LayerPart* plate = body->Part(3);
        // Held, so a new mesh cannot take its address.
        const RefPtr<RenderBatch> own = plate->DrawSet();
        // 201 breaks it, as with the plate in the test above.
        Boss4Fixture::Hit(plate, 201.0f);
        f.Steps(1400);
        EXPECT_EQ(plate->DrawSet().Get(), own.Get());
        // The medarion schedule still reaches frame 1260 without its muzzle.
        EXPECT_GE(f.Count("BossEvent", "attack.medarion0 1260"), 1);
        Boss4Fixture::Hit(body->Part(2), 2501.0f);
        Boss4LayerPart23* head = f.Head();
        ASSERT_GE(f.StepsUntil([&] { return f.StepOf("BossEvent", "appear.attack 150") >= 0; }, 500), 0);
        // Nothing to follow: the head stands where it was.
        EXPECT_EQ(head->GetPosition().z, kPlaceholderBoss4Z);
        f.Steps(10);
        // The clear is still reached with a head that follows nothing.
        Boss4Fixture::Hit(head->WeakPoint(), 3001.0f);
        ASSERT_GE(f.StepsUntil([&] { return f.Count("BeginStageClear") > 0; }, 1200), 0);
    }
}

}  // namespace
}  // namespace mareldon
