// The hook through which a test makes a known library missing, counts the loads asked for and
// sets the library folder. It is empty in the program; the library switch of the test library
// (LibrarySwitchFake.h) installs itself into it.
#pragma once

#include <atomic>
#include <string>

namespace plat {

// Called with the table index of the known library that LoadLibrary is asked for; true when it is
// to be missing.
using LibraryHook = bool (*)(int library);

// The installed hook; null in the program.
extern std::atomic<LibraryHook> Installed_Library_Hook;

// The library folder a test set in place of the engine's own (LibrarySwitchFake.h); null in the
// program. The text it points to is never freed.
extern std::atomic<const std::string*> Installed_Library_Folder;

// Installs hook (null: none); returns the hook installed before.
LibraryHook InstallLibraryHook(LibraryHook hook);
// The table index of the known library whose file name is path's (as LoadLibrary compares it);
// -1 when none is known.
int KnownLibrary(const char16_t* path);

}  // namespace plat
