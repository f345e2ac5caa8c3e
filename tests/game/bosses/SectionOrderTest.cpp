#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "game/bosses/BossParts.h"
#include "game/stage/StaticModelRoot.h"
#include "tests/engine/render/scene/SceneTestNodes.h"
#include "tests/game/bosses/Boss2Fixture.h"

namespace mareldon {
namespace {

struct NoteAction {
    const char* name;
};
struct NoteStep {
    int32_t frame;
    NoteAction actions[4];
    int32_t count;
};

// An entry of a schedule table, as AddSchedule takes them.
struct NoteEntry {
    int32_t frame;
    const char* name;
};

class NoteRunner {
  public:
    NoteRunner(std::vector<std::string>* fired, int32_t, const NoteAction& action)
        : fired(fired), name(action.name) {}
    NoteRunner(std::vector<std::string>* fired, const NoteEntry& entry) : fired(fired), name(entry.name) {}
    void Run(EventTimeline&) { fired->push_back(name); }

  private:
    std::vector<std::string>* fired;
    const char* name;
};

// A timeline a test adds a schedule to, and what it fired.
struct NoteSchedule {
    std::vector<std::string> Run(int32_t frames) {
        timeline->Start();
        timeline->AddTime(float(frames));
        timeline->OnUpdatePre();
        return fired;
    }

    SceneTestRoot top;
    StaticModelRoot owner{&top};
    EventTimeline* timeline = new EventTimeline(&owner);
    std::vector<std::string> fired;
    std::deque<NoteRunner> runners;
};

// The rule both schedule adders keep: the entries listed at one frame run in the listed
// order, frames in frame order wherever they stand in the table.
TEST(SectionOrderTest, TheEntriesOfOneFrameRunInTheListedOrder) {
    const NoteStep steps[] = {{2, {{"c"}, {"d"}, {"e"}}, 3}, {0, {{"a"}, {"b"}}, 2}};
    NoteSchedule sequence;
    AddSectionSchedule(*sequence.timeline, &sequence.fired, steps, 2, sequence.runners);
    EXPECT_EQ(sequence.Run(3), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // Split and out of frame order, as generated switch lists are.
    const NoteEntry table[] = {{2, "c"}, {0, "a"}, {2, "d"}, {0, "b"}, {2, "e"}};
    NoteSchedule schedule;
    AddSchedule(*schedule.timeline, &schedule.fired, table, 5, schedule.runners);
    EXPECT_EQ(schedule.Run(3), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

// The stage-2 boss's Layer1 lists, at frame 180 of its destruction, sound 5 and then the
// big blast: the sound comes first.
TEST(SectionOrderTest, AStage2SectionRunsItsFramesActionsInTheListedOrder) {
    Boss2StageFixture f;
    ASSERT_TRUE(f.Start());
    Boss2LayerPart* gear = f.Part(1);
    ASSERT_NE(gear, nullptr);
    gear->StartDestruction();
    int32_t blast = -1;
    for (int i = 0; i < 400 && blast < 0; ++i) {
        f.BossStep();
        const std::vector<WorldEvent>& events = f.log.Events();
        for (size_t k = 0; k < events.size(); ++k) {
            if (events[k].operation == "SpawnEffect" && events[k].arguments.rfind("EXPLOSION_BS01", 0) == 0)
                blast = int32_t(k);
        }
    }
    ASSERT_GE(blast, 0);
    const std::vector<WorldEvent>& events = f.log.Events();
    int32_t sound = -1;
    for (size_t k = 0; k < events.size(); ++k) {
        if (events[k].step == events[size_t(blast)].step && events[k].operation == "PlaySe" &&
            events[k].arguments == "5")
            sound = int32_t(k);
    }
    ASSERT_GE(sound, 0) << "sound 5 in the blast's step";
    EXPECT_LT(sound, blast);
}

}  // namespace
}  // namespace mareldon
