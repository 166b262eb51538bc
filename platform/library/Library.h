// Libraries bound by name at run time, as the handheld loads a DLL and looks a function up in it.
// The libraries linked into the program are known from a fixed table; other modules (the map
// plug-ins, the resource module) are shared objects of the installed library folder: the folder
// of the engine's own file, never the working, program or data directory.
#pragma once

#include <string>
#include <vector>

namespace plat {

// A loaded library; null is the invalid handle.
class Library;
using LibraryHandle = Library*;
// A function found in a library; the caller casts it to the function's own type.
using LibraryProc = void (*)();

// The library whose file name (the part after the last "\" or "/", ASCII case ignored) is path's.
// First the linked table: "zlibce.dll" is the linked zlib, "libGLES_CM_NoE.dll" the linked
// OpenGL ES 1 library (null when the library hook, LibraryHook.h, makes one missing). Otherwise a
// name "NAME.dll" loads the shared object "NAME.so" of the library folder, whatever folder path
// names. "aygshell.dll" and "coredll.dll" stay unknown. Null, with one log line and the last error
// set, when there is no such module or it does not load.
LibraryHandle LoadLibrary(const char16_t* path);
// The function of that name in the library ("uncompress" for zlib); null when it has none.
LibraryProc GetProcAddress(LibraryHandle library, const char* name);
// The function of that name in the library as its own type F; null when it has none.
template <class F>
F GetProcAddressAs(LibraryHandle library, const char* name)
{
    return reinterpret_cast<F>(GetProcAddress(library, name));
}
// Ends the use of a library (a module is unloaded when its last use ends); null and handles
// already freed are ignored.
void FreeLibrary(LibraryHandle library);
// The "NAME.dll" names of the library folder's modules "NAME.so" whose "NAME.dll" matches the
// file-name part of pattern (wildcards as in WildcardMatch), sorted as folder listings are:
// "OrvexPlugIn_*.dll" lists every "OrvexPlugIn_*.so". Empty when none matches.
std::vector<std::u16string> ListLibraries(const char16_t* pattern);
// The host path of the installed library folder: the folder of the engine's own file (found
// through dladdr), unless a test set another (LibrarySwitchFake.h).
std::string LibraryFolder();

}  // namespace plat
