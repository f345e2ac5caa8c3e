#include "engine/platform/sdl/SdlShutdown.h"

#include <SDL.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace mareldon {
namespace {

std::set<std::string> LoadedLibraries() {
    const std::vector<std::string> names = LoadedLibraryNames();
    return {names.begin(), names.end()};
}

int ThreadCount() {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) {
            count += entry->d_name[0] != '.';
        }
        closedir(tasks);
    }
    return count;
}

// A joined thread can linger in /proc for a moment after its join returns.
int ThreadCountOnceSettled() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ThreadCount() > 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ThreadCount();
}

// A frame drawn and the window gone, as at the program's end: the GL driver's
// threads still run, held by a load kept beside the window's (as the game keeps
// one). Quitting ends them all, and no library loaded before goes away (the driver's
// allocations keep their names).
TEST(SdlShutdownTest, TheDriversThreadsEndAndEveryLoadedLibraryStays) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("shutdown", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    using ClearFunction = void (*)(unsigned);
    auto clear = reinterpret_cast<ClearFunction>(SDL_GL_GetProcAddress("glClear"));
    ASSERT_NE(clear, nullptr);
    clear(0x4000);  // the colour buffer
    SDL_GL_SwapWindow(window);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    const std::set<std::string> before = LoadedLibraries();
    const int threadsBefore = ThreadCount();

    QuitSdlKeepingLibraries();

    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    EXPECT_EQ(ThreadCountOnceSettled(), 1) << threadsBefore << " threads before";
    const std::set<std::string> after = LoadedLibraries();
    for (const std::string& name : before) {
        EXPECT_EQ(after.count(name), 1u) << name << " was unloaded";
    }
}

}  // namespace
}  // namespace mareldon
