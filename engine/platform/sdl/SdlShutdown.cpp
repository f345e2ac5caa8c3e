#include "engine/platform/sdl/SdlShutdown.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace mareldon {

namespace {

// Marks every loaded shared object never to be unloaded: SDL closes the GL
// library it opened, which would take the driver with it.
void PinLoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &names);
    for (const std::string& name : names) {
        // RTLD_NOLOAD: only a library already there; the reference it adds is never dropped.
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace

void QuitSdlKeepingLibraries(int glLoads) {
    PinLoadedLibraries();
    for (int i = 0; i < glLoads; ++i) {
        SDL_GL_UnloadLibrary();
    }
    SDL_Quit();
}

}  // namespace mareldon
