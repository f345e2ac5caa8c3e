#pragma once

#include <string>
#include <vector>

namespace mareldon {

// Ends SDL for good at the program's end, once nothing of it is in use: every
// subsystem, and the GL library with the driver's own threads (a software
// rasterizer's workers, a shader cache's writer), every load of it given back. The
// shared libraries loaded so far stay mapped until the process ends, so what a driver
// keeps for its whole life is still reachable from its own data, not a leak without a
// name. The leak check at exit then runs beside no other thread.
void QuitSdlKeepingLibraries();

// The paths of the shared objects loaded now (the program itself left out).
std::vector<std::string> LoadedLibraryNames();

}  // namespace mareldon
