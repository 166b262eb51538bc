#include <GLES/gl.h>
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "platform/codepage/Utf8.h"
#include "platform/error/LastError.h"
#include "platform/files/Names.h"
#include "platform/library/Library.h"
#include "platform/library/LibraryHook.h"
#include "platform/log/PlatformLog.h"

namespace plat {

// One function a library offers.
struct LibraryFunction {
    const char* name;
    LibraryProc address;
};

// One library: a linked one of the table (its file name and its functions), or a module loaded
// from the library folder (its dlopen handle, one object per load).
class Library {
public:
    const char16_t* fileName;
    const LibraryFunction* functions;
    int count;
    void* module = nullptr;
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

// The handheld's own libraries: nothing of this program stands for them.
const char16_t* const kSystemLibraries[] = {u"aygshell.dll", u"coredll.dll"};

constexpr uint32_t kErrorModNotFound = 126;   // no such module
constexpr uint32_t kErrorBadExeFormat = 193;  // the file is not a module that loads
constexpr uint32_t kErrorInvalidParameter = 87;

// The modules loaded and not yet freed.
std::mutex modules_mutex;
std::set<const Library*> modules;

// The file-name part of a path.
std::u16string FileName(const char16_t* path)
{
    const char16_t* name = path;
    for (const char16_t* p = path; *p; ++p)
        if (*p == u'\\' || *p == u'/') name = p + 1;
    return name;
}

// The "NAME" of a file name "NAME.dll" that may stand for a module of the library folder; empty
// for any other name and for the handheld's own libraries.
std::u16string ModuleStem(const std::u16string& name)
{
    const std::u16string ext = u".dll";
    if (name.size() <= ext.size() || !SameName(name.substr(name.size() - ext.size()), ext)) return {};
    for (const char16_t* system : kSystemLibraries)
        if (SameName(name, system)) return {};
    return name.substr(0, name.size() - ext.size());
}

// The modules of the library folder: per regular file "NAME.so" (ASCII case ignored in ".so"),
// its "NAME" and its host file name.
std::vector<std::pair<std::u16string, std::string>> FolderModules(const std::string& folder)
{
    std::vector<std::pair<std::u16string, std::string>> found;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return found;
    while (const dirent* e = readdir(dir)) {
        const std::string file = e->d_name;
        if (file.size() <= 3 || !SameName(Utf8ToUtf16(file.substr(file.size() - 3)), u".so")) continue;
        bool valid = false;
        const std::u16string stem = Utf8ToUtf16(file.substr(0, file.size() - 3), &valid);
        struct stat st;
        if (!valid || ModuleStem(stem + u".dll").empty()) continue;
        if (stat((folder + "/" + file).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        found.emplace_back(stem, file);
    }
    closedir(dir);
    return found;
}

// Logs that a module did not load and sets the last error; answers null.
LibraryHandle NotLoaded(const std::string& what, uint32_t error)
{
    LogLine(("LoadLibrary: " + what).c_str());
    SetLastError(error);
    return nullptr;
}

// Loads the module "stem.so" of the library folder (an exact name first, else the first equal
// ignoring ASCII case in listing order).
LibraryHandle LoadModule(const std::u16string& name, const std::u16string& stem)
{
    const std::string folder = LibraryFolder();
    std::string file;
    for (const auto& m : FolderModules(folder)) {
        if (!SameName(m.first, stem)) continue;
        if (m.first == stem) {
            file = m.second;
            break;
        }
        if (file.empty() || m.second < file) file = m.second;
    }
    if (file.empty())
        return NotLoaded("no module " + Utf16ToUtf8(name) + " in " + folder, kErrorModNotFound);
    const std::string path = folder + "/" + file;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        return NotLoaded(why ? why : path + " does not load", kErrorBadExeFormat);
    }
    Library* library = new Library{nullptr, nullptr, 0, module};
    std::lock_guard<std::mutex> lock(modules_mutex);
    modules.insert(library);
    return library;
}

// The handle names a linked library of the table.
bool InTable(LibraryHandle library)
{
    return std::any_of(std::begin(kLibraries), std::end(kLibraries),
                       [&](const Library& l) { return &l == library; });
}

}  // namespace

std::atomic<LibraryHook> Installed_Library_Hook{nullptr};
std::atomic<const std::string*> Installed_Library_Folder{nullptr};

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
    if (!path) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    const int i = KnownLibrary(path);
    if (i >= 0) {
        const LibraryHook hook = Installed_Library_Hook.load(std::memory_order_acquire);
        return hook && hook(i) ? nullptr : &kLibraries[i];
    }
    const std::u16string name = FileName(path);
    const std::u16string stem = ModuleStem(name);
    if (stem.empty()) return NotLoaded("unknown library " + Utf16ToUtf8(name), kErrorModNotFound);
    return LoadModule(name, stem);
}

LibraryProc GetProcAddress(LibraryHandle library, const char* name)
{
    if (!library || !name) return nullptr;
    if (InTable(library)) {
        for (int k = 0; k < library->count; ++k)
            if (std::strcmp(library->functions[k].name, name) == 0) return library->functions[k].address;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(modules_mutex);
    if (modules.count(library) == 0) return nullptr;
    return reinterpret_cast<LibraryProc>(dlsym(library->module, name));
}

void FreeLibrary(LibraryHandle library)
{
    {
        std::lock_guard<std::mutex> lock(modules_mutex);
        if (modules.erase(library) == 0) return;
    }
    dlclose(library->module);
    delete library;
}

std::vector<std::u16string> ListLibraries(const char16_t* pattern)
{
    std::vector<std::u16string> names;
    if (!pattern) return names;
    const std::u16string wanted = FileName(pattern);
    for (const auto& m : FolderModules(LibraryFolder())) {
        const std::u16string name = m.first + u".dll";
        if (WildcardMatch(name.c_str(), wanted.c_str())) names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
              [](const std::u16string& a, const std::u16string& b) { return CompareNames(a, b) < 0; });
    return names;
}

std::string LibraryFolder()
{
    if (const std::string* set = Installed_Library_Folder.load(std::memory_order_acquire)) return *set;
    // The file this code is in: the engine library, or the program when the engine is linked in
    // (the loader names the program with no path; the kernel knows it).
    Dl_info info;
    const bool named = dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) != 0 && info.dli_fname &&
                       std::strchr(info.dli_fname, '/') != nullptr;
    char resolved[PATH_MAX];
    if (!realpath(named ? info.dli_fname : "/proc/self/exe", resolved)) return {};
    const std::string file = resolved;
    const size_t slash = file.rfind('/');
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

}  // namespace plat
