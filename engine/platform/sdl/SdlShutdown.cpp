#include "engine/platform/sdl/SdlShutdown.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace mareldon {

namespace {

// A bound on the loads given back, should a driver answer after its last.
constexpr int kMostGlLoads = 64;

// Marks every loaded shared object never to be unloaded: SDL closes the GL
// library it opened, which would take the driver with it.
void PinLoadedLibraries() {
    for (const std::string& name : LoadedLibraryNames()) {
        // RTLD_NOLOAD: only a library already there; the reference it adds is never dropped.
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace

std::vector<std::string> LoadedLibraryNames() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &names);
    return names;
}

void QuitSdlKeepingLibraries() {
    PinLoadedLibraries();
    // SDL counts the loads (the program keeps one beside its windows') and only
    // closes the library, and with it the driver's display, at the last; it answers
    // no query for a name once none is left.
    for (int i = 0; i < kMostGlLoads && SDL_GL_GetProcAddress("glGetString") != nullptr; ++i) {
        SDL_GL_UnloadLibrary();
    }
    SDL_Quit();
}

}  // namespace mareldon
