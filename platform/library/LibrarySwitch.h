// A switch for tests: makes a known library missing, so that the engine's handling of an absent
// library can be shown, and counts the loads asked for.
#pragma once

namespace plat {

// Makes LoadLibrary of that file name fail (missing set) or find it again (missing clear).
void SetLibraryMissing(const char16_t* name, bool missing);
// How many times LoadLibrary has been asked for that file name, found or not.
int LibraryLoadCount(const char16_t* name);

}  // namespace plat
