/*
 * Builds the whole program from the platform's factories and hooks itself into the main loop. The
 * constructor creates the file system, the save folder, the window, sound, the graphics device,
 * input, the renderer with its archive, and finally the game system as the root's child. Between
 * those heavy pieces it checks for a stop request. It then registers itself as the loop's message
 * pump, frame presenter and input poller, and the destructor unregisters these before tearing the
 * services down. Each frame the game ends by emptying the root once the window quits or a stop is
 * asked, and steps are counted for the capture trigger.
 */
#include "game/system/GameApplication.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/SoundBox.h"
#include "engine/platform/WindowSystem.h"
#include "engine/render/archive/ResourceProxy.h"
#include "engine/render/device/GraphicsDevice.h"
#include "engine/render/draw/Renderer.h"
#include "game/system/CaptureTrigger.h"
#include "game/system/GameSystem.h"
#include "game/system/IncomeLog.h"
#include "game/system/InputManager.h"
#include "game/system/JvsLib.h"
#include "game/system/MainWindow.h"

namespace mareldon {

namespace {

constexpr const char* kLog = "app";
constexpr const char* kApplicationName = "MARELDON";
constexpr const char* kArchiveName = "MARELDON.mbd";
constexpr const char* kIncomeLog = "sv\\MARELDON_income.log";
constexpr const char* kSaveFolder = "sv";
// Reported to the I/O library before any window exists.
constexpr uint32_t kStartUpEvent = 0x02000000;

// Settings and rankings are saved under "sv": make it before anything wants it.
void MakeSaveFolder(FileSystem& files) {
    String folder;
    files.FullPath(folder, kSaveFolder);
    std::error_code error;
    std::filesystem::create_directories(folder.Text(), error);
    if (error) {
        LOG_WARN(kLog, "cannot create %s: %s; settings and rankings will not be saved", folder.Text(),
                 error.message().c_str());
    }
}

}  // namespace

GameApplication::GameApplication(int argc, const char* const* argv, const GamePlatform& platform)
    : Application(argc, argv),
      name_(kApplicationName),
      programDir_(GetProgramDir()),
      stopRequested_(platform.stopRequested) {
    // A trigger is made only when the list is non-empty and its first request is not of the Frame
    // form; the whole list is then handed to it.
    if (!platform.captures.empty() && platform.captures.front().when != CaptureRequest::When::Frame) {
        capture_ = std::make_unique<CaptureTrigger>(platform.captures);
    }
    // A null file system leaves the save folder unmade and is passed on as null to the renderer.
    root.fileSystem.Reset(platform.createFileSystem(programDir_));
    if (root.fileSystem) {
        MakeSaveFolder(*root.fileSystem);
    }
    // Paired with the argument-less ReturnOne at the end of the destructor.
    ReturnOne(kIncomeLog);
    JvsLib::ReportEvent(kStartUpEvent, 0);

    WindowSystem* windows = platform.createWindowSystem();
    root.windowSystem = windows;
    WindowLayout layout;
    layout.rightOffset = kScreenWidth;
    layout.bottomOffset = kScreenHeight;
    MainWindow* window = new MainWindow(windows, name_, layout);
    root.mainWindow = window;
    window->Show(true);
    window->SetFocus();
    root.frameRate = kFrameRate;
    // One step's length in seconds: 1 / 60 ≈ 0.0167.
    root.framePeriod = 1.0f / kFrameRate;

    // A stop request skips whatever start-up is left (the board's wait, the
    // archive, the game), and so does one that comes in while a piece starts:
    // on a busy machine each piece takes long, and none is needed to end.
    if (!StopRequestedInStartUp()) {
        root.soundBox.Reset(platform.createSoundBox(window));
    }
    if (!StopRequestedInStartUp()) {
        root.graphicsDevice.Reset(
            platform.createGraphicsDevice(window, 0, kDeviceFlags, kScreenWidth, kScreenHeight, kRotation));
        if (root.graphicsDevice) {
            // Only a device that was made gets a screen target.
            root.screenTarget.Reset(new ResourceProxy(root.graphicsDevice->ScreenTexture()));
        }
    }
    if (!StopRequestedInStartUp()) {
        root.inputManager =
            new InputManager(this, kPadCount, kMouseCount, kKeyboardCount, platform.inputDevices,
                             platform.openSerialLink, platform.stopRequested);
    }
    Renderer* renderer = nullptr;
    if (!StopRequestedInStartUp()) {
        // Any service that failed or was skipped reaches the renderer as null, and the backend is
        // null without a window system.
        renderer = new Renderer(root.fileSystem, root.graphicsDevice, root.soundBox, name_,
                                windows != nullptr ? &windows->Backend() : nullptr);
        root.renderer.Reset(renderer);
    }
    // The short-circuit order matters: the archive is loaded only after the stop check, and models
    // are built only from a loaded archive on an existing device.
    if (renderer != nullptr && !StopRequestedInStartUp() && renderer->LoadArchive(kArchiveName) &&
        root.graphicsDevice) {
        renderer->BuildModels(*root.graphicsDevice);
    }
    if (renderer != nullptr && !StopRequestedInStartUp()) {
        GameSystemPorts ports;
        ports.scenes = platform.scenes;
        ports.createMovieDecoder = platform.createMovieDecoder;
        ports.stageStart = platform.stageStart;
        // Not kept in a member: GetGameSystem finds it as the root's first child.
        new GameSystem(&root, ports);
    }

    SetMessagePump(this);
    SetFramePresenter(this);
    SetInputPoller(this);
}

GameApplication::~GameApplication() {
    // The hooks go first so the loop can no longer reach services that are about to be freed.
    SetMessagePump(nullptr);
    SetFramePresenter(nullptr);
    SetInputPoller(nullptr);
    // The game system goes before the services it uses.
    root.DeleteChildren();
    root.soundBox.Reset();
    // The input manager is a raw pointer; its destructor deletes its player inputs and closes the
    // board link.
    delete root.inputManager;
    root.inputManager = nullptr;
    root.renderer.Reset();
    root.screenTarget.Reset();
    root.graphicsDevice.Reset();
    delete root.mainWindow;
    root.mainWindow = nullptr;
    delete root.windowSystem;
    root.windowSystem = nullptr;
    root.fileSystem.Reset();
    ReturnOne();
}

GameSystem* GameApplication::GetGameSystem() const {
    // The game system is the root's only child, so this is null once PumpMessages or the
    // destructor has deleted the children.
    return root.childCount > 0 ? static_cast<GameSystem*>(root.firstChild) : nullptr;
}

void GameApplication::PumpMessages() {
    WindowSystem* windows = root.windowSystem;
    if (windows != nullptr) {
        windows->Pump();
    }
    // A closed window, or a signal to end, leaves no window to draw into: the
    // program ends as it would after the "quit" scene.
    if (root.childCount == 0) {
        // Already ended: there is nothing left to delete.
        return;
    }
    if (windows != nullptr && windows->quitReceived) {
        LOG_INFO(kLog, "the window has closed: ending");
        root.DeleteChildren();
    } else if (stopRequested_ && stopRequested_()) {
        LOG_INFO(kLog, "asked to stop: ending");
        root.DeleteChildren();
    }
}

void GameApplication::PresentFrame() {
    if (root.graphicsDevice) {
        root.graphicsDevice->Present();
    }
}

void GameApplication::PollInput() {
    // The trigger learns the new step number before input updates for that step.
    ++steps_;
    if (capture_) {
        capture_->StepStarts(steps_);
    }
    if (root.inputManager != nullptr) {
        root.inputManager->Update();
    }
}

bool GameApplication::DrawAfterStep() {
    // Without a trigger no step asks to be drawn.
    return capture_ && capture_->StepEnds();
}

bool GameApplication::StopRequestedInStartUp() {
    if (!stopRequested_ || !stopRequested_()) {
        return false;
    }
    // Start-up asks up to six times; only the first true answer is logged.
    if (!stopLogged_) {
        stopLogged_ = true;
        LOG_INFO(kLog, "asked to stop during start-up: ending");
    }
    return true;
}

}  // namespace mareldon
