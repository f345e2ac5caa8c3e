/*
 * Checks the per-player trace files that record and replay pad input for a stage. Images are built
 * by hand with Put and TraceImage, or recorded by a TraceRun: a world screen fixture whose two
 * pads are driven by an input manager with no board. StageTraces::Write and Read move these images
 * through an in-memory file system. The round-trip test records a scripted stage, replays it with
 * different live pads, and compares the event logs step by step. The other tests cover file names,
 * write failures, rejected images, the script parser, and how a trace's ship type and the end of
 * its records steer the replayed ship.
 */
#include "game/stage/StageTraces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/PlayerInput.h"
#include "game/stage/PlayerShip.h"
#include "game/system/InputManager.h"
#include "tests/engine/render/archive/ArchiveTestServices.h"
#include "tests/game/stage/WorldScreenFixture.h"
#include "tools/archive/TraceWriter.h"

namespace mareldon {
namespace {

// Stores a 32-bit word at byte offset `at` in host byte order; memcpy avoids an unaligned uint32_t
// store into the byte buffer. The caller must keep at + 4 within the buffer.
void Put(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// Reads back a word stored by Put, under the same offset rule.
uint32_t Get(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// A trace file image: ship type, three zero words, the table header and one
// record per word.
std::vector<uint8_t> TraceImage(uint32_t shipType, const std::vector<uint32_t>& words) {
    // The size is a 16-byte file header, a 16-byte table header and one 16-byte record per word:
    // 300 words give 16 + 16 * 301 = 4832 bytes.
    std::vector<uint8_t> bytes(16 + 16 * (words.size() + 1), 0);
    Put(bytes, 0, shipType);
    Put(bytes, 16, PlayerInput::kTraceTag);
    // The table's byte size counts its own header as one record slot, so 300 words give 16 * 301 =
    // 4816.
    Put(bytes, 24, uint32_t(16 * (words.size() + 1)));
    Put(bytes, 28, uint32_t(words.size()));
    for (size_t i = 0; i < words.size(); ++i)
        Put(bytes, 32 + 16 * i, words[i]);
    return bytes;
}

TEST(StageTracesTest, NamesCarryTheStageAndPlayer) {
    EXPECT_STREQ(StageTraces::FileName(String("STAGE_KAZE"), 1).Text(), "STAGE_KAZE_1.trace");
    EXPECT_STREQ(StageTraces::FileName(String("STAGE_KAZE"), 2).Text(), "STAGE_KAZE_2.trace");
}

TEST(StageTracesTest, ThreeHundredRecordedStepsMakeTheDocumentedFile) {
    auto* memory = new WritableFileSystem();
    RefPtr<FileSystem> files(memory);
    // The reset writes record 1; 299 more steps make 300.
    RefPtr<PlayerInput> input(new PlayerInput(nullptr, PlayerInput::kRecord));
    for (int step = 0; step < 299; ++step)
        input->Update();
    ASSERT_TRUE(StageTraces::Write(files, String("S_1.trace"), 3, *input));
    const std::vector<uint8_t>& bytes = memory->files["S_1.trace"];
    // 4832 is 16 + 16 * (300 + 1), the size TraceImage gives for 300 records.
    ASSERT_EQ(bytes.size(), 4832u);
    // With no device under it every step records "no device answered" (bit 31).
    EXPECT_EQ(bytes, TraceImage(3, std::vector<uint32_t>(300, 1u << 31)));
    EXPECT_EQ(Get(bytes, 24), 4816u);
    EXPECT_EQ(Get(bytes, 28), 300u);

    // Written again, the file is replaced, not appended to.
    ASSERT_TRUE(StageTraces::Write(files, String("S_1.trace"), 3, *input));
    EXPECT_EQ(memory->files["S_1.trace"].size(), 4832u);
}

TEST(StageTracesTest, WriteFailuresAreReportedNotPretended) {
    auto* memory = new WritableFileSystem();
    RefPtr<FileSystem> files(memory);
    RefPtr<PlayerInput> recording(new PlayerInput(nullptr, PlayerInput::kRecord));
    memory->refuseWrites = true;
    // A refused write must return false and leave no partial file behind.
    EXPECT_FALSE(StageTraces::Write(files, String("S_1.trace"), 0, *recording));
    EXPECT_EQ(memory->files.count("S_1.trace"), 0u);

    // An input that never recorded has no table to write.
    memory->refuseWrites = false;
    RefPtr<PlayerInput> idle(new PlayerInput(nullptr, 0));
    EXPECT_FALSE(StageTraces::Write(files, String("S_2.trace"), 0, *idle));
    EXPECT_EQ(memory->files.count("S_2.trace"), 0u);
    // A null file system also makes Write return false.
    EXPECT_FALSE(StageTraces::Write(RefPtr<FileSystem>(), String("S_1.trace"), 0, *recording));
}

TEST(StageTracesTest, DamagedTracesCountAsMissing) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool present;
        bool accepted;
    };
    // Each case gives the file bytes, whether the file exists at all, and whether Read should
    // accept it; "missing" has no file, while "empty" is a zero-byte file.
    std::vector<Case> cases;
    cases.push_back({"sound", TraceImage(2, {5, 9}), true, true});
    cases.push_back({"no records", TraceImage(1, {}), true, true});
    cases.push_back({"missing", {}, false, false});
    cases.push_back({"empty", {}, true, false});
    cases.push_back({"10 bytes", std::vector<uint8_t>(10, 0x56), true, false});
    {
        auto bytes = TraceImage(0, {5});
        bytes[16] = 'X';
        cases.push_back({"wrong tag", bytes, true, false});
    }
    {
        auto bytes = TraceImage(0, {5, 9, 12});
        // A count far beyond the three records the image holds must be rejected, not trusted.
        Put(bytes, 28, 1000000);
        cases.push_back({"count 10^6 with 3 records", bytes, true, false});
    }
    {
        auto bytes = TraceImage(0, {5, 9, 12});
        // 0xFFFFFFFF reads as -1 when taken as a signed count.
        Put(bytes, 28, 0xFFFFFFFFu);
        cases.push_back({"negative count", bytes, true, false});
    }
    // Ship type 7 is rejected, while types 0, 1 and 2 are accepted elsewhere in this file.
    cases.push_back({"ship type 7", TraceImage(7, {5}), true, false});
    {
        auto bytes = TraceImage(0, {5, 9});
        // Dropping 3 bytes leaves the last 16-byte record incomplete.
        bytes.resize(bytes.size() - 3);
        cases.push_back({"cut mid-record", bytes, true, false});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* memory = new WritableFileSystem();
        RefPtr<FileSystem> files(memory);
        if (c.present)
            memory->files["T_1.trace"] = c.bytes;
        // Replay flag and a pad: a rejected trace still must not reach the devices.
        RefPtr<PlayerInput> input(new PlayerInput(nullptr, PlayerInput::kReplay));
        // -1 means "not written", so the test can see that a rejected read leaves the out
        // parameter alone.
        int32_t shipType = -1;
        EXPECT_EQ(StageTraces::Read(files, String("T_1.trace"), *input, shipType), c.accepted);
        // Reset runs whatever Read returned, so the steps below see the table from its start.
        input->Reset();
        if (c.accepted) {
            EXPECT_EQ(shipType, int32_t(Get(c.bytes, 0)));
        } else {
            EXPECT_EQ(shipType, -1);
            // A rejected read leaves no table, so replay has nothing to play.
            EXPECT_EQ(input->tableCapacity, 0);
        }
        for (int step = 0; step < 3; ++step) {
            input->Update();
            // In replay, the reset takes record 1 and each Update takes the next, so with words
            // {5, 9} step 0 holds 9. Only an image over 48 bytes (two or more records) shows that;
            // once the table is used up or absent, the held buttons are 0.
            EXPECT_EQ(input->GetButtons().held,
                      c.accepted && c.bytes.size() > 48 ? (step == 0 ? 9u : 0u) : 0u);
        }
    }
}

// A world screen whose two players' pads are scripted through an input manager
// without a board, in record or replay play.
class TraceRun : public WorldScreenFixture {
  public:
    // The link factory returns no serial link, so the manager has no board and sees only the pads
    // fed through StepPads and HoldPad.
    TraceRun(const RefPtr<FileSystem>& files, int32_t mode)
        : manager(nullptr, 2, 0, 1, nullptr, [](const char*) { return std::unique_ptr<SerialLink>(); }) {
        root.fileSystem = files;
        // The root points at this member manager, so the destructor must clear that pointer before
        // the member goes away.
        root.inputManager = &manager;
        playMode = mode;
        // Both players enter before StartWorld, so in record mode each gets its own trace file.
        Enter(1);
        Enter(2);
    }
    ~TraceRun() {
        // The children are deleted first, while `manager` and `system` are still set. Then the
        // root's pointer to the member manager is cleared, because derived members are destroyed
        // before the fixture base that holds `root`.
        root.DeleteChildren();
        system = nullptr;
        root.inputManager = nullptr;
    }

    void StepWithPads(uint32_t pad0, uint32_t pad1) {
        // Both pads are set before the world advances, so this step reads them.
        manager.StepPads(pad0, pad1);
        Step();
    }

    InputManager manager;
};

// Player 1 weaves and fires in bursts, player 2 sweeps and bombs once.
uint32_t Script(int player, int step) {
    using S = PlayerShip;
    // Player 1's direction changes every 40 steps through left, up, right and down, and the shot
    // is held for 7 steps, then released for 7. At step 85, 85 / 40 = 2 gives right and 85 / 7 =
    // 12 is even, so the word is right plus shot.
    if (player == 1) {
        const uint32_t move = (step / 40) % 4 == 0   ? S::kLeft
                              : (step / 40) % 4 == 1 ? S::kUp
                              : (step / 40) % 4 == 2 ? S::kRight
                                                     : S::kDown;
        return move | ((step / 7) % 2 == 0 ? S::kShot : 0u);
    }
    // Player 2 holds right until step 150 and then left, bombs only at step 120, and fires every
    // third step.
    return (step < 150 ? S::kRight : S::kLeft) | (step == 120 ? S::kBomb : 0u) |
           (step % 3 == 0 ? S::kShot : 0u);
}

std::vector<WorldEvent> UpTo(const std::vector<WorldEvent>& events, int32_t lastStep) {
    std::vector<WorldEvent> kept;
    for (const WorldEvent& event : events) {
        // Events logged after lastStep are dropped, so both logs are compared over the same span.
        if (event.step <= lastStep)
            kept.push_back(event);
    }
    return kept;
}

TEST(StageTracesTest, RecordedStageReplaysToTheSameEventLog) {
    constexpr int kSteps = 300;
    auto* memory = new WritableFileSystem();
    memory->files["MARELDON.mbd"] = MakeBootArchive();
    RefPtr<FileSystem> files(memory);

    std::vector<WorldEvent> recorded;
    int32_t lastStep = 0;
    std::string stageId;
    {
        TraceRun run(files, GameWorldScreen::kPlayRecord);
        ASSERT_TRUE(run.StartWorld());
        // The ship type is set after StartWorld and still reaches the header of player 2's trace,
        // as the check on that file's first word shows.
        run.system->GetPlayer(2).shipType = 2;
        stageId = run.screen->GetStageEntry() ? run.screen->GetStageEntry()->stageId.Text() : "";
        for (int step = 0; step < kSteps; ++step)
            run.StepWithPads(Script(1, step), Script(2, step));
        // lastStep is the log's step count when recording ends; the replay must reach exactly that
        // step.
        lastStep = run.log.GetStep();
        recorded = UpTo(run.log.Events(), lastStep);
    }
    // Traces are named after the stage id, one file per player, and both exist once the recording
    // run's scope has closed.
    const std::string name1 = stageId + "_1.trace", name2 = stageId + "_2.trace";
    ASSERT_EQ(memory->files.count(name1), 1u);
    ASSERT_EQ(memory->files.count(name2), 1u);
    EXPECT_EQ(Get(memory->files[name2], 0), 2u);
    ASSERT_GT(recorded.size(), 10u) << "the script should make the stage busy";

    // The replay takes player 2's ship type from its trace header, not from the system's default.
    TraceRun replay(files, GameWorldScreen::kPlayReplay);
    ASSERT_TRUE(replay.StartWorld());
    EXPECT_EQ(replay.system->GetPlayer(2).shipType, 2) << "the trace's ship type is taken";
    for (int step = 0; step < kSteps; ++step)  // the live pads say something else
        replay.StepWithPads(PlayerShip::kBomb | PlayerShip::kLeft, PlayerShip::kBomb | PlayerShip::kUp);
    // Equal step counts show that the replay ran as many world steps as the recording.
    ASSERT_EQ(replay.log.GetStep(), lastStep);
    const std::vector<WorldEvent> replayed = UpTo(replay.log.Events(), lastStep);
    ASSERT_EQ(replayed.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(replayed[i].step, recorded[i].step);
        EXPECT_EQ(replayed[i].operation, recorded[i].operation);
        EXPECT_EQ(replayed[i].arguments, recorded[i].arguments);
    }
}

TEST(StageTracesTest, ReplayWithoutTracesGivesNoInput) {
    auto* memory = new WritableFileSystem();
    memory->files["MARELDON.mbd"] = MakeBootArchive();
    RefPtr<FileSystem> files(memory);
    TraceRun replay(files, GameWorldScreen::kPlayReplay);
    ASSERT_TRUE(replay.StartWorld());
    // Past the ships' entry, then the live pads push and bomb.
    for (int step = 0; step < 120; ++step)
        replay.StepWithPads(0, 0);
    ASSERT_NE(replay.screen->GetShips()[0], nullptr);
    ASSERT_NE(replay.screen->GetShips()[1], nullptr);
    const float x0 = replay.screen->GetShips()[0]->GetPosition().x,
                x1 = replay.screen->GetShips()[1]->GetPosition().x;
    for (int step = 0; step < 60; ++step)
        replay.StepWithPads(PlayerShip::kLeft | PlayerShip::kBomb, PlayerShip::kRight | PlayerShip::kBomb);
    EXPECT_EQ(replay.log.Count("LaunchBomb"), 0);
    EXPECT_EQ(replay.screen->GetShips()[0]->GetPosition().x, x0);
    EXPECT_EQ(replay.screen->GetShips()[1]->GetPosition().x, x1);
}

}  // namespace
}  // namespace mareldon

namespace mareldon {
namespace {

// The stage id of the fixture's stage entry, read from a screen built for it.
std::string StageIdOf(const RefPtr<FileSystem>& files) {
    // A live-play screen is built only to read the stage entry; an empty string means the world
    // could not start or has no entry.
    TraceRun probe(files, GameWorldScreen::kPlayLive);
    if (!probe.StartWorld() || !probe.screen->GetStageEntry())
        return "";
    return probe.screen->GetStageEntry()->stageId.Text();
}

TEST(StageTracesTest, TheScriptWriterMakesTheFileARecordingMakes) {
    auto* memory = new WritableFileSystem();
    memory->files["MARELDON.mbd"] = MakeBootArchive();
    RefPtr<FileSystem> files(memory);
    std::vector<uint32_t> words = {0};  // what the screen's build reads
    for (int step = 1; step < 300; ++step)
        words.push_back(Script(1, step) | (step % 50 == 0 ? PlayerShip::kBomb : 0u));
    std::string stageId;
    {
        TraceRun run(files, GameWorldScreen::kPlayRecord);
        // Pads answering with nothing pressed while the screen is built.
        run.manager.HoldPad(0, 0);
        run.manager.HoldPad(1, 0);
        ASSERT_TRUE(run.StartWorld());
        stageId = run.screen->GetStageEntry()->stageId.Text();
        for (int step = 1; step < 300; ++step)
            run.StepWithPads(words[size_t(step)], 0);
    }
    const std::vector<uint8_t>& recorded = memory->files[stageId + "_1.trace"];
    ASSERT_EQ(recorded.size(), 4832u);
    // Because the pads are held, no word carries the "no device answered" bit, so the recording
    // matches BuildTraceFile byte for byte.
    EXPECT_EQ(recorded, BuildTraceFile(0, words));
    EXPECT_EQ(Get(recorded, 28), 300u);
    // Player 2 never moved, and the file is there all the same.
    EXPECT_EQ(memory->files[stageId + "_2.trace"], BuildTraceFile(0, std::vector<uint32_t>(300, 0u)));
}

TEST(StageTracesTest, AReplayedShipFliesItsRecordsAndStopsWhenTheyEnd) {
    auto* memory = new WritableFileSystem();
    memory->files["MARELDON.mbd"] = MakeBootArchive();
    RefPtr<FileSystem> files(memory);
    const std::string stageId = StageIdOf(files);
    ASSERT_FALSE(stageId.empty());
    // Records 40 to 69 hold right; nothing before, no records after.
    std::vector<uint32_t> words(69, 0u);
    for (size_t record = 40; record <= 69; ++record)
        words[record - 1] = PlayerShip::kRight;
    memory->files[stageId + "_1.trace"] = TraceImage(0, words);

    TraceRun replay(files, GameWorldScreen::kPlayReplay);
    replay.system = nullptr;
    // With `entered` set to 1, only player 1 is in play.
    replay.entered = 1;
    ASSERT_TRUE(replay.StartWorld());
    // The live pads push left throughout, yet the ship moves only on its records and ends at x =
    // 3.
    for (int step = 0; step < 90; ++step)
        replay.StepWithPads(PlayerShip::kLeft, PlayerShip::kLeft);
    ASSERT_NE(replay.screen->GetShips()[0], nullptr);
    EXPECT_NEAR(replay.screen->GetShips()[0]->GetPosition().x, 3.0f, 1e-4f);
    // These 30 steps lie past record 69, where the replay has no input left to give.
    for (int step = 0; step < 30; ++step)
        replay.StepWithPads(PlayerShip::kLeft, PlayerShip::kLeft);
    EXPECT_NEAR(replay.screen->GetShips()[0]->GetPosition().x, 3.0f, 1e-4f)
        << "still once the records ran out";
}

TEST(StageTracesTest, TheTracesShipTypeChoosesTheReplayedShip) {
    auto* memory = new WritableFileSystem();
    memory->files["MARELDON.mbd"] = MakeBootArchive();
    RefPtr<FileSystem> files(memory);
    const std::string stageId = StageIdOf(files);
    // Ten empty records with ship type 2: the replayed player 1 ship must take that type and its
    // model.
    memory->files[stageId + "_1.trace"] = TraceImage(2, std::vector<uint32_t>(10, 0u));
    TraceRun replay(files, GameWorldScreen::kPlayReplay);
    ASSERT_TRUE(replay.StartWorld());
    ASSERT_GE(replay.StepUntil([&] { return replay.screen->GetShips()[0] != nullptr; }, 10), 0);
    PlayerShip* ship = replay.screen->GetShips()[0];
    EXPECT_EQ(ship->shipType, 2);
    ASSERT_NE(ship->model, nullptr);
    EXPECT_STREQ(ship->model->name.Text(), "sel_p02_fix");
}

TEST(TraceScriptTest, LinesBecomeOneWordAStep) {
    std::vector<uint32_t> words;
    std::string error;
    // Each line is a repeat count followed by '+'-joined names, hex values or b-bits; '#' starts a
    // comment and blank lines are skipped. So "2 none" gives two 0 words, "3 right+shot" gives
    // three words of 8 | 64, and "1 b1+up" gives one word of 129.
    ASSERT_TRUE(ParseTraceScript("# entry\n2 none\n3 right+shot  # go\n\n1 0x80\n1 b1+up\n", words, error))
        << error;
    EXPECT_EQ(words, (std::vector<uint32_t>{0, 0, 8 | 64, 8 | 64, 8 | 64, 128, 128 | 1}));
    // Rejected in turn: a non-numeric count, a missing token, an unknown name, bit 24, a negative
    // count and a trailing word; each rejection also fills `error`.
    for (const char* bad : {"x none", "2", "2 fire", "2 b24", "-1 up", "2 up extra"}) {
        std::vector<uint32_t> none;
        EXPECT_FALSE(ParseTraceScript(bad, none, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace mareldon
