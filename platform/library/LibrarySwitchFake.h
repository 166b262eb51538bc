// A switch for tests: makes a known library missing, so that the engine's handling of an absent
// library can be shown, and counts the loads asked for. Its first use installs it into the
// library hook (LibraryHook.h); loads before that are not counted.
#pragma once

#include <string>

namespace plat {

// Makes LoadLibrary of that file name fail (missing set) or find it again (missing clear); an
// unknown name switches nothing.
void SetLibraryMissing(const char16_t* name, bool missing);
// How many times LoadLibrary has been asked for that file name, found or not, since the switch
// was first used; 0 for an unknown name.
int LibraryLoadCount(const char16_t* name);
// Makes folder (a host path) the library folder that modules load from; empty: the folder of the
// engine's own file again.
void SetLibraryFolder(const std::string& folder);

}  // namespace plat
