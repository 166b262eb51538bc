/*
 * Gives 8-bit callers the platform's file operations: each path is tested for null, widened by
 * Ancho and passed on, and the platform's answer is reduced to 1 or 0, or to a library handle.
 */
#include "base/wrappers_ansi.h"

#include "base/CodePage.h"
#include "platform/files/FileOps.h"
#include "platform/files/Files.h"

int DeleteFile_Ansi(const char* path) { return path && plat::DeleteFile(Ancho(path).c_str()) ? 1 : 0; }

int MoveFile_Ansi(const char* from, const char* to)
{
    // Both pointers are tested first, so with either one null nothing is converted or moved.
    return from && to && plat::MoveFile(Ancho(from).c_str(), Ancho(to).c_str()) ? 1 : 0;
}

int CopyFile_Ansi(const char* from, const char* to, bool fail_if_exists)
{
    return from && to && plat::CopyFile(Ancho(from).c_str(), Ancho(to).c_str(), fail_if_exists) ? 1 : 0;
}

int CreateDirectory_Ansi(const char* path, void* /*security*/)
{
    return path && plat::CreateDirectory(Ancho(path).c_str()) ? 1 : 0;
}

plat::LibraryHandle LoadLibrary_Ansi(const char* path)
{
    return path ? plat::LoadLibrary(Ancho(path).c_str()) : nullptr;
}

bool Always_True(const char* /*library*/, const char* /*format*/, DString& /*message*/) { return true; }
