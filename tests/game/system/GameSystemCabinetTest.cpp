// The game system on the real input path: a simulated JVS board on "COM2", the
// input manager, the system inputs the game system builds itself, and events
// through the I/O library.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/WindowSystem.h"
#include "engine/platform/recording/HeadlessWindowBackend.h"
#include "engine/platform/recording/RecordingDeviceWindow.h"
#include "engine/platform/recording/RecordingGpu.h"
#include "engine/render/device/GraphicsDeviceDX.h"
#include "game/screens/RegisterScreens.h"
#include "game/system/GameSystem.h"
#include "game/system/InputManager.h"
#include "game/testmode/RegisterTestMode.h"
#include "tests/game/system/JvsTestBoard.h"

namespace mareldon {
namespace {

// Fixture wiring the real screens and test mode into one registry that the game system reaches
// through `ports`, with the input manager reading the simulated board through `sim.Opener()`.
class GameSystemCabinetTest : public testing::Test {
  protected:
    // The registry is filled before any test builds a game system, and `ports.scenes` points at
    // this member, so the registry must outlive the game system.
    GameSystemCabinetTest() {
        RegisterScreens(scenes);
        RegisterTestMode(scenes);
        ports.scenes = &scenes;
    }
    // One main-loop step after the previous bus cycle finished; false once the
    // game system is gone.
    bool Step() {
        // Waits for the bus cycle to finish before the manager updates, so the game system's
        // update in `root` reads the board's latest state; `CollectDead` then removes finished
        // tasks before drawing. `childCount` drops to zero once the game system has removed
        // itself.
        JvsBus::WaitIdle(60000);
        manager.Update();
        root.Update();
        root.CollectDead();
        root.Draw();
        return root.childCount > 0;
    }
    // Checks the scene before each step, so it returns true at once if the scene is already
    // current. It gives up after 200 steps and does not stop early when `Step` reports the game
    // system gone.
    bool RunUntil(GameSystem& system, const char* scene) {
        for (int i = 0; i < 200; ++i) {
            if (system.GetCurrentSceneName().Equals(scene)) {
                return true;
            }
            Step();
        }
        return false;
    }

    // Members are built in declaration order: the clock before the scope that installs it, and
    // `sim` before `manager`, which takes its opener.
    VirtualClock clock;
    ScopedClock scopedClock{clock};
    ScopedJvsBoard sim;
    InputManager manager{nullptr, 4, 1, 1, nullptr, sim.Opener()};
    TaskObject root{nullptr, 0};
    SceneRegistry scenes;
    GameSystemPorts ports;
};

TEST_F(GameSystemCabinetTest, BoardCoinsAndTestSwitchReachTheGameSystem) {
    // Without this the game system has no input manager to read the board from.
    root.inputManager = &manager;
    GameSystem* system = new GameSystem(&root, ports);
    ASSERT_TRUE(RunUntil(*system, "notice"));
    // The notice scene tells the board the attract loop began.
    const auto frames = sim.TakeFrames();
    EXPECT_NE(std::find(frames.begin(), frames.end(), "E0 00 04 05 03 E8 F4"), frames.end());

    ASSERT_TRUE(RunUntil(*system, "logo1"));
    // Two coins during the attract loop give two credits and break in to the title-start scene
    // within eight steps.
    sim.board->AddCoins(0, 0, 2);
    for (int i = 0; i < 8; ++i) {
        Step();
    }
    EXPECT_EQ(system->GetCredits(), 2);
    EXPECT_EQ(system->GetCurrentSceneName(), "titlestart");

    sim.board->SetTest(0, true);
    ASSERT_TRUE(RunUntil(*system, "testmode"));
}

TEST_F(GameSystemCabinetTest, CoinJamShowsTheErrorAndStopsTheInputs) {
    root.inputManager = &manager;
    GameSystem* system = new GameSystem(&root, ports);
    ASSERT_TRUE(RunUntil(*system, "logo1"));
    // The board reports a coin condition that the game system turns into the coin error scene.
    sim.board->SetCoinCondition(0, 0, 0x4000);
    ASSERT_TRUE(RunUntil(*system, "coinerror"));
    // One more step lets the manager pick up the change made in the error scene.
    Step();
    EXPECT_FALSE(manager.enabled);
    EXPECT_FALSE(manager.jvsActive);
    // For 100 steps the game system stays alive and the error scene neither ends nor hands over.
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(Step());
    }
    EXPECT_EQ(system->GetCurrentSceneName(), "coinerror");
}

TEST_F(GameSystemCabinetTest, ClosedMainWindowEndsTheProgram) {
    RecordingGpu gpu;
    RecordingDeviceWindow window;
    // This test sets no input manager, only a device drawing to a recording window.
    root.graphicsDevice.Reset(new GraphicsDeviceDX(&gpu, &window, 1, 8, 480, 640, 3));
    GameSystem* system = new GameSystem(&root, ports);
    ASSERT_TRUE(RunUntil(*system, "logo1"));
    // With the window closed, `Step` returns false because the game system has removed itself from
    // `root`.
    window.open = false;
    EXPECT_FALSE(Step());
}

TEST_F(GameSystemCabinetTest, StartHidesTheCursorAndTakesTheClockAndCursorPosition) {
    HeadlessWindowBackend* backend = nullptr;
    // `CreateHeadlessWindowSystem` fills `backend`, which the test uses to place and query the
    // cursor.
    std::unique_ptr<WindowSystem> windows(CreateHeadlessWindowSystem(backend));
    WindowLayout layout;
    layout.rightOffset = 480;
    layout.bottomOffset = 640;
    Window* top = new Window(windows.get(), "TOPWINDOW", "main", 0, layout);
    ASSERT_NE(top->native, nullptr);
    backend->SetCursorPosition(top->native->handle, 12, 34);
    ASSERT_TRUE(backend->IsCursorShown());
    root.mainWindow = top;
    // The clock is set before construction, so the stopwatch start must read 5000.
    clock.Set(5000);

    auto* system = new GameSystem(&root, ports);
    EXPECT_FALSE(backend->IsCursorShown());
    EXPECT_EQ(system->GetStopwatch().start, 5000u);
    EXPECT_EQ(system->GetStartCursorPosition().x, 12.0f);
    EXPECT_EQ(system->GetStartCursorPosition().y, 34.0f);
    // Removes the game system while the window system it was given is still alive.
    root.DeleteChildren();
}

}  // namespace
}  // namespace mareldon
