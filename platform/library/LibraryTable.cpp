#include <GLES/gl.h>
#include <zlib.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/files/Names.h"
#include "platform/library/Library.h"
#include "platform/library/LibraryHook.h"

namespace plat {

// One function a library offers.
struct LibraryFunction {
    const char* name;
    LibraryProc address;
};

// One known library: its file name and its functions.
class Library {
public:
    const char16_t* fileName;
    const LibraryFunction* functions;
    int count;
};

namespace {

const LibraryFunction kZlibFunctions[] = {
    {"uncompress", reinterpret_cast<LibraryProc>(&::uncompress)},
    {"compress2", reinterpret_cast<LibraryProc>(&::compress2)},
    {"compressBound", reinterpret_cast<LibraryProc>(&::compressBound)},
};

const LibraryFunction kGlesFunctions[] = {
    {"glEnableClientState", reinterpret_cast<LibraryProc>(&::glEnableClientState)},
};

Library kLibraries[] = {
    {u"zlibce.dll", kZlibFunctions, int(sizeof kZlibFunctions / sizeof kZlibFunctions[0])},
    {u"libGLES_CM_NoE.dll", kGlesFunctions, int(sizeof kGlesFunctions / sizeof kGlesFunctions[0])},
};

constexpr int kNumLibraries = int(sizeof kLibraries / sizeof kLibraries[0]);

// The file-name part of a path.
std::u16string FileName(const char16_t* path)
{
    const char16_t* name = path;
    for (const char16_t* p = path; *p; ++p)
        if (*p == u'\\' || *p == u'/') name = p + 1;
    return name;
}

}  // namespace

std::atomic<LibraryHook> Installed_Library_Hook{nullptr};

LibraryHook InstallLibraryHook(LibraryHook hook)
{
    return Installed_Library_Hook.exchange(hook, std::memory_order_acq_rel);
}

int KnownLibrary(const char16_t* path)
{
    if (!path) return -1;
    const std::u16string name = FileName(path);
    for (int i = 0; i < kNumLibraries; ++i)
        if (SameName(name, kLibraries[i].fileName)) return i;
    return -1;
}

LibraryHandle LoadLibrary(const char16_t* path)
{
    const int i = KnownLibrary(path);
    if (i < 0) return nullptr;
    const LibraryHook hook = Installed_Library_Hook.load(std::memory_order_acquire);
    return hook && hook(i) ? nullptr : &kLibraries[i];
}

LibraryProc GetProcAddress(LibraryHandle library, const char* name)
{
    if (!library || !name) return nullptr;
    for (int k = 0; k < library->count; ++k)
        if (std::strcmp(library->functions[k].name, name) == 0) return library->functions[k].address;
    return nullptr;
}

void FreeLibrary(LibraryHandle) {}

}  // namespace plat
