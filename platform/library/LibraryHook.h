// The hook through which a test makes a known library missing and counts the loads asked for. It
// is empty in the program; the library switch of the test library (LibrarySwitchFake.h) installs
// itself into it.
#pragma once

#include <atomic>

namespace plat {

// Called with the table index of the known library that LoadLibrary is asked for; true when it is
// to be missing.
using LibraryHook = bool (*)(int library);

// The installed hook; null in the program.
extern std::atomic<LibraryHook> Installed_Library_Hook;

// Installs hook (null: none); returns the hook installed before.
LibraryHook InstallLibraryHook(LibraryHook hook);
// The table index of the known library whose file name is path's (as LoadLibrary compares it);
// -1 when none is known.
int KnownLibrary(const char16_t* path);

}  // namespace plat
