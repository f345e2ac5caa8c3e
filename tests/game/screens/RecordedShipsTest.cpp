// The demonstration and ranking screens replay stages the game recorded in live
// play. There a ship comes in through the respawn: from below the field, 31 steps
// of entry flight that ignore the input, then 300 steps of protection. A replayed
// ship must come in the same way, or every recorded move lands somewhere else.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "game/screens/DemoPlayScreen.h"
#include "game/screens/RankingScreen.h"
#include "game/stage/PlayerShip.h"
#include "tests/game/screens/StageSelectTestFixture.h"

namespace mareldon {
namespace {

constexpr int kSteps = 200;

using Path = std::vector<Vec3>;
using Paths = std::array<Path, 2>;

// Player 1 weaves and climbs while tapping the shot from the first step on; player
// 2 sweeps. No bombs: the demonstration's do not use up the stock.
uint32_t Pad(int player, int step) {
    using S = PlayerShip;
    const uint32_t shot = step % 8 < 4 ? S::kShot : 0u;
    if (player == 1) {
        const uint32_t move = (step / 30) % 3 == 0   ? S::kLeft | S::kUp
                              : (step / 30) % 3 == 1 ? S::kRight
                                                     : S::kDown;
        return move | shot;
    }
    return (step < 120 ? S::kRight : S::kLeft) | shot;
}

void Note(Paths& paths, GameWorldScreen& screen) {
    for (int p = 0; p < 2; ++p) {
        const PlayerShip* ship = screen.GetShips()[p];
        paths[size_t(p)].push_back(ship != nullptr ? ship->GetPosition() : Vec3{99.0f, 99.0f, 99.0f});
    }
}

// Plays the stage of `entry` live with both players, recording their input to
// `files`; the ships' positions after each step.
Paths RecordLive(const RefPtr<FileSystem>& files, int32_t entry) {
    Paths paths;
    WorldScreenFixture run(MakeGameArchive());
    InputManager manager(nullptr, 2, 0, 1, nullptr,
                         [](const char*) { return std::unique_ptr<SerialLink>(); });
    run.root.fileSystem = files;
    run.root.inputManager = &manager;
    run.playMode = GameWorldScreen::kPlayRecord;
    run.difficulty = 3;
    run.entry = entry;
    run.Enter(1);
    run.Enter(2);
    auto step = [&](uint32_t pad0, uint32_t pad1) {
        manager.StepPads(pad0, pad1);
        run.Step();
    };
    manager.HoldPad(0, 0);
    manager.HoldPad(1, 0);
    if (!run.StartWorld())
        return paths;
    for (int i = 0; i < kSteps; ++i) {
        step(Pad(1, i), Pad(2, i));
        Note(paths, *run.screen);
    }
    // The screen writes the traces as it goes.
    run.root.DeleteChildren();
    run.system = nullptr;
    run.root.inputManager = nullptr;
    return paths;
}

struct Case {
    const char* scene;
    int32_t entry;
    int players;  // replayed ships
};

class RecordedShipsTest : public testing::TestWithParam<Case>, public WorldScenesFixture {
  protected:
    RecordedShipsTest() : WorldScenesFixture(GetParam().scene) {
        entry = GetParam().entry;
        flow.Add("playdemo2", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
            return current->screen = new DemoPlayScreen(&s, at.breakIn, at.successor, entry);
        });
        flow.Add("ranking1", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
            return current->screen = new RankingScreen(&s, at.breakIn, at.successor, entry, 0);
        });
    }
    static inline int32_t entry = 0;
};

TEST_P(RecordedShipsTest, ReplayedShipsComeInAndFlyAsRecorded) {
    auto* memory = new WritableFileSystem();
    memory->files["MARELDON.mbd"] = MakeGameArchive();
    const RefPtr<FileSystem> files(memory);
    const Paths recorded = RecordLive(files, GetParam().entry);
    ASSERT_EQ(recorded[0].size(), size_t(kSteps));
    ASSERT_EQ(memory->files.size(), 3u) << "the archive and both traces";

    root.fileSystem = files;
    UseInputManager();
    ASSERT_TRUE(RunWith(0));
    Paths replayed;
    bool protectedShips = true;
    for (int i = 0; i < kSteps; ++i) {
        Tick();
        Note(replayed, *screen);
        for (int p = 0; p < GetParam().players; ++p) {
            const PlayerShip* ship = screen->GetShips()[p];
            if (ship == nullptr || ship->protectionFlag == 0)
                protectedShips = false;
        }
    }
    EXPECT_TRUE(protectedShips) << "protected through the entry and after, as the recorded ships were";
    for (int p = 0; p < GetParam().players; ++p) {
        SCOPED_TRACE(p + 1);
        // A live ship spawns in a step that still runs frozen and moves from the
        // next one; the replayed ship, there from the start, one step earlier. So it
        // flies the same entry a step ahead, leaves it a step earlier and takes one
        // recorded move more: one step's move apart from there on.
        int off = -1;
        for (int i = 0; i + 1 < kSteps && off < 0; ++i) {
            const bool inEntry = i < PlayerShip::kEntrySteps;
            const Vec3 a = recorded[size_t(p)][size_t(inEntry ? i + 1 : i)],
                       b = replayed[size_t(p)][size_t(i)];
            const float slack = inEntry ? 0.0f : 0.1001f;
            if (std::fabs(a.x - b.x) > slack || std::fabs(a.z - b.z) > slack)
                off = i;
        }
        EXPECT_EQ(off, -1) << "first step off the recorded path";
        EXPECT_EQ(replayed[size_t(p)][0].x, 0.0f) << "from the player's last x, as the respawn puts it";
        EXPECT_GT(replayed[size_t(p)][60].x, 2.0f) << "it flew";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RecordedShipsTest,
                         testing::Values(Case{"playdemo2", 3, 2}, Case{"ranking1", 1, 1}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.scene);
                         });

}  // namespace
}  // namespace mareldon
