#include <zlib.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/files/Names.h"
#include "platform/library/Library.h"
#include "platform/library/LibrarySwitch.h"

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
};

Library kLibraries[] = {
    {u"zlibce.dll", kZlibFunctions, int(sizeof kZlibFunctions / sizeof kZlibFunctions[0])},
};

constexpr int kNumLibraries = int(sizeof kLibraries / sizeof kLibraries[0]);

// Per known library: made missing by the test switch, and the loads asked for.
std::atomic<bool> missingFlags[kNumLibraries];
std::atomic<int> loadCounts[kNumLibraries];

// The file-name part of a path.
std::u16string FileName(const char16_t* path)
{
    const char16_t* name = path;
    for (const char16_t* p = path; *p; ++p)
        if (*p == u'\\' || *p == u'/') name = p + 1;
    return name;
}

// The table index of the library with that file name; -1 when none is known.
int Find(const char16_t* path)
{
    if (!path) return -1;
    const std::u16string name = FileName(path);
    for (int i = 0; i < kNumLibraries; ++i)
        if (SameName(name, kLibraries[i].fileName)) return i;
    return -1;
}

}  // namespace

LibraryHandle LoadLibrary(const char16_t* path)
{
    const int i = Find(path);
    if (i < 0) return nullptr;
    ++loadCounts[i];
    return missingFlags[i].load() ? nullptr : &kLibraries[i];
}

LibraryProc GetProcAddress(LibraryHandle library, const char* name)
{
    if (!library || !name) return nullptr;
    for (int k = 0; k < library->count; ++k)
        if (std::strcmp(library->functions[k].name, name) == 0) return library->functions[k].address;
    return nullptr;
}

void FreeLibrary(LibraryHandle) {}

void SetLibraryMissing(const char16_t* name, bool missing)
{
    const int i = Find(name);
    if (i >= 0) missingFlags[i].store(missing);
}

int LibraryLoadCount(const char16_t* name)
{
    const int i = Find(name);
    return i < 0 ? 0 : loadCounts[i].load();
}

}  // namespace plat
