// The engine core's file calls on 8-bit paths: each path is converted to wide text through the
// process code page and handed to the platform. Each answers non-zero on success, 0 otherwise.
#pragma once

#include "platform/library/Library.h"

class DString;

// Deletes the file; 0 when it is missing or cannot be deleted.
int DeleteFile_Ansi(const char* path);
// Renames the file from to to; 0 when to exists or from is missing.
int MoveFile_Ansi(const char* from, const char* to);
// Copies the file from to to; with fail_if_exists set an existing target makes it fail, clear
// lets the copy replace it.
int CopyFile_Ansi(const char* from, const char* to, bool fail_if_exists);
// Creates one folder in an existing parent; the security attributes are not used. Non-zero only
// when the folder was made (0 also when it exists already).
int CreateDirectory_Ansi(const char* path, void* security);
// Loads the library of that path (a ".dll" name stands for the module of the installed library
// folder); null when it is missing.
plat::LibraryHandle LoadLibrary_Ansi(const char* path);
// The check that a library file is present before it is used: the libraries are linked, so it
// answers true and leaves message untouched.
bool Always_True(const char* library, const char* format, DString& message);
