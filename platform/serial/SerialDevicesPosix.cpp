#include "platform/serial/SerialDevices.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "platform/codepage/Utf8.h"

namespace plat {

namespace {

// The folders read in place of "/dev" and "/sys".
struct Roots {
    std::string dev = "/dev";
    std::string sys = "/sys";
};

std::mutex& RootsLock()
{
    static std::mutex lock;
    return lock;
}

Roots& CurrentRoots()
{
    static Roots roots;
    return roots;
}

Roots TakeRoots()
{
    std::lock_guard<std::mutex> hold(RootsLock());
    return CurrentRoots();
}

// A kind of device named by a prefix and a number in /dev.
struct Kind {
    const char* prefix;
    int32_t first;
};
constexpr Kind kKinds[] = {
    {"ttyS", kSerialFirstUart},
    {"ttyUSB", kSerialFirstUsb},
    {"ttyACM", kSerialFirstAcm},
    {"rfcomm", kSerialFirstRfcomm},
};

// The number after prefix in name, written without leading zeros; -1 when name is not prefix
// and such a number below kSerialBlock.
int32_t NumberAfter(const std::string& name, const char* prefix)
{
    const std::string p(prefix);
    if (name.size() <= p.size() || name.compare(0, p.size(), p) != 0) return -1;
    const std::string digits = name.substr(p.size());
    if (digits.size() > 2 || (digits.size() > 1 && digits[0] == '0')) return -1;
    int32_t k = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        k = k * 10 + (c - '0');
    }
    return k < kSerialBlock ? k : -1;
}

// The path exists and is not a folder.
bool Present(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Sysfs reports a UART behind the standard port: its type is a number other than 0.
bool IsUart(const Roots& roots, const std::string& name)
{
    std::ifstream in(roots.sys + "/class/tty/" + name + "/type");
    long type = 0;
    return in >> type && type != 0;
}

// The resolved form of a path; empty when it cannot be resolved.
std::string Resolved(const std::string& path)
{
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// The names in a folder, sorted; empty when it cannot be read.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* e = readdir(dir))
        if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The path, then its first /dev/serial/by-id name in brackets when one leads to the same device.
std::u16string Description(const Roots& roots, const std::string& path)
{
    std::string text = path;
    const std::string device = Resolved(path);
    const std::string byId = roots.dev + "/serial/by-id";
    for (const std::string& link : Names(byId)) {
        if (!device.empty() && Resolved(byId + "/" + link) == device) {
            text += " (" + link + ")";
            break;
        }
    }
    return Utf8ToUtf16(text);
}

// The ";"-separated host paths of the extra list, blanks at either end removed, empty parts
// left out.
std::vector<std::string> ExtraPaths(const char16_t* extra)
{
    std::vector<std::string> paths;
    if (!extra) return paths;
    const std::string text = Utf16ToUtf8(extra);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(start, end - start);
        const size_t a = part.find_first_not_of(" \t");
        const size_t b = part.find_last_not_of(" \t");
        if (a != std::string::npos) paths.push_back(part.substr(a, b - a + 1));
        start = end + 1;
    }
    return paths;
}

}  // namespace

void SetSerialRoots(const std::string& dev, const std::string& sys)
{
    std::lock_guard<std::mutex> hold(RootsLock());
    CurrentRoots() = Roots{dev, sys};
}

void ResetSerialRoots()
{
    std::lock_guard<std::mutex> hold(RootsLock());
    CurrentRoots() = Roots();
}

std::vector<SerialDevice> ListSerialDevices(const char16_t* extra)
{
    const Roots roots = TakeRoots();
    std::vector<SerialDevice> devices;
    for (const std::string& name : Names(roots.dev)) {
        for (const Kind& kind : kKinds) {
            const int32_t k = NumberAfter(name, kind.prefix);
            if (k < 0) continue;
            const std::string path = roots.dev + "/" + name;
            if (!Present(path) || (kind.first == kSerialFirstUart && !IsUart(roots, name))) continue;
            devices.push_back({kind.first + k, path, Description(roots, path)});
        }
    }
    const std::vector<std::string> paths = ExtraPaths(extra);
    for (size_t i = 0; i < paths.size() && i < size_t(kSerialBlock); ++i)
        if (Present(paths[i]))
            devices.push_back({kSerialFirstExtra + int32_t(i), paths[i], Description(roots, paths[i])});
    std::stable_sort(devices.begin(), devices.end(),
                     [](const SerialDevice& a, const SerialDevice& b) { return a.port < b.port; });
    return devices;
}

bool FindSerialDevice(int32_t port, const char16_t* extra, SerialDevice& device)
{
    if (port < 0) return false;
    for (SerialDevice& d : ListSerialDevices(extra)) {
        if (d.port == port) {
            device = std::move(d);
            return true;
        }
    }
    return false;
}

}  // namespace plat
