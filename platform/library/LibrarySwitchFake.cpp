#include "platform/library/LibrarySwitchFake.h"

#include <list>
#include <map>
#include <mutex>

#include "platform/library/LibraryHook.h"

namespace plat {

namespace {

// Per known library: made missing, and the loads asked for.
struct Estado {
    bool missing = false;
    int loads = 0;
};

std::mutex mutex;
std::map<int, Estado> estados;

// The hook: counts the load and answers whether the library is missing.
bool OnLoad(int library)
{
    std::lock_guard<std::mutex> lock(mutex);
    Estado& e = estados[library];
    ++e.loads;
    return e.missing;
}

}  // namespace

void SetLibraryMissing(const char16_t* name, bool missing)
{
    InstallLibraryHook(OnLoad);
    const int i = KnownLibrary(name);
    if (i < 0) return;
    std::lock_guard<std::mutex> lock(mutex);
    estados[i].missing = missing;
}

void SetLibraryFolder(const std::string& folder)
{
    // Every folder set stays: a load on another thread may still read the one before.
    static std::list<std::string> folders;
    std::lock_guard<std::mutex> lock(mutex);
    if (folder.empty()) {
        Installed_Library_Folder.store(nullptr, std::memory_order_release);
        return;
    }
    folders.push_back(folder);
    Installed_Library_Folder.store(&folders.back(), std::memory_order_release);
}

int LibraryLoadCount(const char16_t* name)
{
    InstallLibraryHook(OnLoad);
    const int i = KnownLibrary(name);
    if (i < 0) return 0;
    std::lock_guard<std::mutex> lock(mutex);
    return estados[i].loads;
}

}  // namespace plat
