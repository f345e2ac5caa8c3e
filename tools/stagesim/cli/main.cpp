// Plays a harness case headless: records it from its button script, replays the
// traces, and prints each step's two state hashes; with --events also the event log.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/stage/GameWorldScreen.h"
#include "tools/stagesim/StageRecord.h"
#include "tools/stagesim/StageSim.h"

namespace {

// Prints the usage text and the names of the cases that have a kept record, then returns 2, so a
// bad command line exits apart from the 0 and 1 that report agreement and departure.
int Usage() {
    std::fprintf(
        stderr,
        "usage: mareldon-stage-sim [CASE] [--steps N] [--events] [--quiet] [--no-draw] [--disturb STEP]\n"
        "       mareldon-stage-sim CASE --record\n"
        "       mareldon-stage-sim --write-records DIR\n"
        "  plays CASE (default: the first) in record play from its script, replays the\n"
        "  traces it wrote and prints \"step record-hash replay-hash\" for every step;\n"
        "  --disturb draws once from the world generator before that replay step;\n"
        "  --no-draw leaves out the draw pass.\n"
        "  Exit status 0 when both runs agree at every step, 1 when not.\n"
        "  --record prints CASE's kept record (docs/records.md); --write-records writes\n"
        "  the record of every case into DIR as CASE.txt (tests/data/records).\n"
        "cases:");
    for (const mareldon::StageSimCase* c : mareldon::StageRecordCases())
        std::fprintf(stderr, " %s", c->name);
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace mareldon;
    std::string name = StageSimCases().front().name;
    bool events = false, quiet = false, drawing = true, record = false;
    int32_t steps = -1, disturb = -1;
    // Options are read left to right. A trailing --steps or --disturb with no value fails its i +
    // 1 < argc test, starts with '-', and so ends in Usage.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--events") == 0) {
            events = true;
        } else if (std::strcmp(argv[i], "--no-draw") == 0) {
            drawing = false;
        } else if (std::strcmp(argv[i], "--quiet") == 0) {
            quiet = true;
        } else if (std::strcmp(argv[i], "--record") == 0) {
            record = true;
        } else if (std::strcmp(argv[i], "--write-records") == 0 && i + 1 < argc) {
            std::string error;
            if (!WriteStageRecords(argv[i + 1], error)) {
                std::fprintf(stderr, "mareldon-stage-sim: %s\n", error.c_str());
                return 1;
            }
            std::printf("wrote %zu records into %s\n", StageRecordCases().size(), argv[i + 1]);
            return 0;
        } else if (std::strcmp(argv[i], "--steps") == 0 && i + 1 < argc) {
            // atoi gives 0 for text that is not a number, and only a value above 0 overrides the
            // case's own count, so --steps 0 keeps the case's length.
            steps = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--disturb") == 0 && i + 1 < argc) {
            // Without --disturb it stays -1, and the replay hook compares it against each step.
            disturb = std::atoi(argv[++i]);
        } else if (argv[i][0] != '-') {
            name = argv[i];
        } else {
            return Usage();
        }
    }
    const StageSimCase* found = FindStageSimCase(name);
    if (found == nullptr)
        return Usage();
    // A copy, so that --steps changes this run only and not the static case table.
    StageSimCase simCase = *found;
    if (steps > 0)
        simCase.steps = steps;
    // --record prints the case's kept record and plays neither run.
    if (record) {
        std::fputs(MakeStageRecord(simCase).c_str(), stdout);
        return 0;
    }

    StageSim sim(simCase);
    // The record run plays the button script and writes the traces that the replay then plays.
    // Both runs take the same drawing setting, so their hashes are comparable.
    const StageSimRun recorded = sim.Record(drawing);
    const StageSimRun replayed = sim.Replay(
        [disturb](int32_t step, GameWorldScreen& screen) {
            if (step == disturb)
                screen.GetRandom().Next();
        },
        drawing);
    if (!recorded.ran || !replayed.ran) {
        std::fprintf(stderr, "mareldon-stage-sim: the stage did not start\n");
        return 1;
    }
    if (!quiet) {
        // One line per recorded step. Where the replay has fewer hashes, 0 stands in its column.
        for (size_t i = 0; i < recorded.hashes.size(); ++i) {
            std::printf(
                "%zu %016llx %016llx\n", i, static_cast<unsigned long long>(recorded.hashes[i]),
                i < replayed.hashes.size() ? static_cast<unsigned long long>(replayed.hashes[i]) : 0ull);
        }
    }
    if (events) {
        for (const StageSimRun* run : {&recorded, &replayed}) {
            std::printf("%s:\n", run == &recorded ? "recorded" : "replayed");
            for (const WorldEvent& event : run->events)
                std::printf("%d %s %s\n", event.step, event.operation.c_str(), event.arguments.c_str());
        }
    }
    // FirstDifference is negative when the runs agree at every step. The summary line below is
    // printed even with --quiet.
    const int32_t difference = StageSim::FirstDifference(recorded, replayed);
    std::printf("case %s: %zu steps, %zu events, at most %d enemy bullets; ", simCase.name,
                recorded.hashes.size(), recorded.events.size(), recorded.mostEnemyBullets);
    if (difference < 0) {
        std::printf("the replay agrees at every step\n");
        return 0;
    }
    std::printf("the replay departs at step %d\n", difference);
    return 1;
}
