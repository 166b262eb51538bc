// Libraries bound by name at run time, as the handheld loads a DLL and looks a function up in it.
// Only the libraries linked into the program are known, from a fixed table; nothing is ever loaded
// from a file, so no library can come from the program or data folder.
#pragma once

namespace plat {

// A known library; null is the invalid handle.
class Library;
using LibraryHandle = Library*;
// A function found in a library; the caller casts it to the function's own type.
using LibraryProc = void (*)();

// The library whose file name (the part after the last "\" or "/", ASCII case ignored) is path's:
// "zlibce.dll" is the linked zlib, "libGLES_CM_NoE.dll"
// the linked OpenGL ES 1 library. Null for any other name and for one the library hook
// (LibraryHook.h) makes missing.
LibraryHandle LoadLibrary(const char16_t* path);
// The function of that name in the library ("uncompress" for zlib); null when it has none.
LibraryProc GetProcAddress(LibraryHandle library, const char* name);
// Ends the use of a library; null is ignored.
void FreeLibrary(LibraryHandle library);

}  // namespace plat
