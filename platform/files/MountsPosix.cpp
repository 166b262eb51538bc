#include "platform/files/Mounts.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/clock/FileTime.h"
#include "platform/codepage/Utf8.h"
#include "platform/crt/Crt.h"
#include "platform/files/Files.h"
#include "platform/files/Names.h"

namespace plat {

namespace {

// A mount with its prefix split into parts.
struct MountEntry {
    Mount mount;
    std::vector<std::u16string> parts;
};

// The mount table and the identity that decides what the process may write.
struct Table {
    std::vector<MountEntry> mounts;
    uid_t euid = 0;
    gid_t egid = 0;
    std::vector<gid_t> groups;
};

// Guards the pointer to the table in use; queries take a reference and work without the lock.
std::mutex g_tableMutex;
// Holder of the table in use, made on first use and never freed, so that no static has a
// destructor to run when the library is unloaded.
std::shared_ptr<const Table>* g_table = nullptr;

// Splits an engine path into its parts: "\" and "/" separate, empty and "." parts drop, ".."
// drops the part before it and never climbs above the root. False for null or over kMaxPath.
bool SplitPath(const char16_t* path, std::vector<std::u16string>& parts)
{
    parts.clear();
    if (!path) return false;
    std::u16string part;
    auto close = [&] {
        if (part == u"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        part.clear();
    };
    for (int i = 0; path[i]; ++i) {
        if (i >= kMaxPath) return false;
        if (path[i] == u'\\' || path[i] == u'/')
            close();
        else
            part += path[i];
    }
    close();
    return true;
}

// The canonical form of a prefix: "\" and its parts separated by "\".
std::u16string JoinPrefix(const std::vector<std::u16string>& parts)
{
    std::u16string prefix;
    for (const std::u16string& p : parts) prefix += u"\\" + p;
    return prefix.empty() ? u"\\" : prefix;
}

// A host folder without trailing slashes ("/" stays).
std::string TrimHost(std::string host)
{
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    return host;
}

std::string Join(const std::string& folder, const std::string& name)
{
    return (!folder.empty() && folder.back() == '/') ? folder + name : folder + "/" + name;
}

std::shared_ptr<const Table> MakeTable(const std::vector<Mount>& mounts)
{
    auto table = std::make_shared<Table>();
    for (const Mount& m : mounts) {
        MountEntry e;
        if (!SplitPath(m.prefix.c_str(), e.parts)) continue;
        e.mount = m;
        e.mount.prefix = JoinPrefix(e.parts);
        e.mount.host = TrimHost(m.host);
        e.mount.shipped = TrimHost(m.shipped);
        table->mounts.push_back(std::move(e));
    }
    table->euid = geteuid();
    table->egid = getegid();
    const int n = getgroups(0, nullptr);
    if (n > 0) {
        table->groups.resize(size_t(n));
        const int got = getgroups(n, table->groups.data());
        table->groups.resize(got > 0 ? size_t(got) : 0);
    }
    return table;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    struct passwd pw;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::string();
}

// An absolute form of a folder given by the environment: relative ones lie under the current
// folder of the moment the table is built.
std::string Absolute(const char* folder)
{
    if (folder[0] == '/') return folder;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return std::string();
    return Join(cwd, folder);
}

// Creates a folder and the missing folders above it, each with mode 0700.
void MakeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
        if (slash == std::string::npos) return;
    }
}

std::string DataFolder()
{
    const char* data = std::getenv("ORVEX_DATA_DIR");
    if (data && data[0]) return Absolute(data);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return Join(xdg, "OrvexSkyrel");
    const std::string home = HomeFolder();
    return home.empty() ? home : Join(home, ".local/share/OrvexSkyrel");
}

std::string DocumentsFolder()
{
    const char* docs = std::getenv("ORVEX_DOCUMENTS_DIR");
    if (docs && docs[0]) return Absolute(docs);
    const std::string home = HomeFolder();
    return home.empty() ? home : Join(home, "Documents");
}

std::vector<Mount> DefaultMounts()
{
    const std::string data = DataFolder();
    if (!data.empty()) MakeFolders(data);
    return {
        Mount{kProgramFolder, data, ORVEX_SHIPPED_DATA_DIR, false},
        Mount{u"\\My Documents", DocumentsFolder(), std::string(), false},
        Mount{u"\\", "/", std::string(), false},
    };
}

std::shared_ptr<const Table> CurrentTable()
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    if (!g_table) g_table = new std::shared_ptr<const Table>();
    if (!*g_table) *g_table = MakeTable(DefaultMounts());
    return *g_table;
}

bool HasPrefix(const std::vector<std::u16string>& parts, const std::vector<std::u16string>& prefix)
{
    if (prefix.size() > parts.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (!SameName(parts[i], prefix[i])) return false;
    return true;
}

// The mount with the longest prefix of whole parts; null when none holds the path.
const MountEntry* LongestMount(const Table& table, const std::vector<std::u16string>& parts)
{
    const MountEntry* best = nullptr;
    for (const MountEntry& e : table.mounts)
        if ((!best || e.parts.size() > best->parts.size()) && HasPrefix(parts, e.parts)) best = &e;
    return best;
}

bool Writable(const Table& table, const struct stat& st)
{
    if (table.euid == 0) return true;
    if (st.st_uid == table.euid) return st.st_mode & S_IWUSR;
    bool member = st.st_gid == table.egid;
    for (gid_t g : table.groups) member = member || st.st_gid == g;
    return st.st_mode & (member ? S_IWGRP : S_IWOTH);
}

uint64_t FileTimeOf(const struct timespec& t)
{
    // Times outside what a file time holds read as 0.
    constexpr int64_t kLimit = INT64_MAX / kFileTimePerSecond - kSeconds1601To1970;
    if (t.tv_sec < -kSeconds1601To1970 || t.tv_sec > kLimit) return 0;
    return uint64_t(t.tv_sec + kSeconds1601To1970) * kFileTimePerSecond + uint64_t(t.tv_nsec / 100);
}

void Fill(const Table& table, const std::string& path, const struct stat& st, HostEntry& entry)
{
    entry.path = path;
    entry.exists = true;
    entry.folder = S_ISDIR(st.st_mode);
    entry.writable = Writable(table, st);
    entry.size = entry.folder ? 0 : uint64_t(st.st_size);
    entry.lastWrite = FileTimeOf(st.st_mtim);
}

// The ASCII-case-folded form of a host name, as StrCmpI compares names.
std::string FoldAscii(const char* name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return folded;
}

// A listing of a host folder by folded name: each folded name's first entry in listing order
// (names equal but for ASCII case sort by their bytes), and the folder as it was when listed.
struct FolderListing {
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified = {0, 0};  // the folder's modification time when listed
    bool trusted = false;               // a later change of the folder is bound to move that time
    std::unordered_map<std::string, std::string> byFolded;
};

// Listings are kept for this many folders at most (all are dropped when one more comes), and
// only for folders of at most this many entries.
constexpr size_t kMaxListings = 64;
constexpr size_t kMaxListedNames = 65536;

// Guards the listings; a scan runs under it.
std::mutex g_listingsMutex;
// The listings by host folder, made on first use and never freed (see g_table).
std::unordered_map<std::string, FolderListing>* g_listings = nullptr;

bool SameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The step of a file system's time stamps as far as one time shows it: the largest power of ten
// of nanoseconds that divides it, below a second; a whole second may be any step up to FAT's 2 s.
int64_t TimeStep(const struct timespec& t)
{
    if (t.tv_nsec == 0) return 2 * 1000000000LL;
    int64_t step = 1;
    while (step < 100000000 && t.tv_nsec % (step * 10) == 0) step *= 10;
    return step;
}

// Whether every change made from `since` on stamps the folder with a time after `modified`: the
// first stamp a change can take from then on lies a whole step past it.
bool ChangesShowAfter(const struct timespec& modified, const struct timespec& since)
{
    const int64_t ns = 1000000000LL;
    const int64_t m = int64_t(modified.tv_sec) * ns + modified.tv_nsec;
    const int64_t s = int64_t(since.tv_sec) * ns + since.tv_nsec;
    return s >= m + TimeStep(modified);
}

// Reads a host folder into a listing; false when it does not open.
bool ListHostFolder(const std::string& folder, FolderListing& listing)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    size_t names = 0;
    while (const dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        ++names;
        auto inserted = listing.byFolded.emplace(FoldAscii(e->d_name), e->d_name);
        if (!inserted.second && std::strcmp(e->d_name, inserted.first->second.c_str()) < 0)
            inserted.first->second = e->d_name;
    }
    closedir(dir);
    listing.trusted = listing.trusted && names <= kMaxListedNames;
    return true;
}

// The first entry of a host folder equal to name ignoring ASCII case, in listing order (names
// equal but for ASCII case sort by their bytes). A folder's listing is kept and answers again
// while the folder keeps the device, inode and modification time it had, as long as it was read
// at least one time step after that modification (a change made since cannot carry the same
// time); otherwise the folder is read again.
// st is the folder's status, taken by the caller; since, taken before it, is the coarse real
// time the kernel stamps files with.
bool ScanFolder(const std::string& folder, const struct stat& st, const struct timespec& since,
                const std::string& name, std::string& match)
{
    if (!S_ISDIR(st.st_mode)) return false;
    std::lock_guard<std::mutex> lock(g_listingsMutex);
    if (!g_listings) g_listings = new std::unordered_map<std::string, FolderListing>();
    auto it = g_listings->find(folder);
    if (it == g_listings->end() || !it->second.trusted || it->second.device != st.st_dev ||
        it->second.inode != st.st_ino || !SameTime(it->second.modified, st.st_mtim)) {
        FolderListing listing;
        listing.device = st.st_dev;
        listing.inode = st.st_ino;
        listing.modified = st.st_mtim;
        listing.trusted = ChangesShowAfter(st.st_mtim, since);
        if (!ListHostFolder(folder, listing)) {
            if (it != g_listings->end()) g_listings->erase(it);
            return false;
        }
        if (it == g_listings->end()) {
            if (g_listings->size() >= kMaxListings) g_listings->clear();
            it = g_listings->emplace(folder, std::move(listing)).first;
        } else {
            it->second = std::move(listing);
        }
    }
    const auto found = it->second.byFolded.find(FoldAscii(name.c_str()));
    if (found == it->second.byFolded.end()) return false;
    match = found->second;
    return true;
}

// Maps the parts below a mount onto one host folder of it; true when the result exists.
bool ResolveIn(const Table& table, const std::string& base, const std::vector<std::string>& rest,
               HostEntry& entry)
{
    entry = HostEntry();
    if (base.empty()) return false;
    std::string exact = base;
    for (const std::string& part : rest) exact = Join(exact, part);
    struct stat st;
    if (stat(exact.c_str(), &st) == 0) {
        Fill(table, exact, st, entry);
        return true;
    }
    entry.path = exact;
    if (rest.empty()) return false;
    // Walk part by part: the name as given, else the folder's entry of that name in another case.
    // st holds the status of the folder reached so far.
    struct timespec since;
    clock_gettime(CLOCK_REALTIME_COARSE, &since);
    std::string current = base;
    bool asGiven = true;
    bool known = false;  // st is the status of current
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string given = Join(current, rest[i]);
        const bool last = i + 1 == rest.size();
        struct stat next;
        if (!(last && asGiven) && stat(given.c_str(), &next) == 0) {
            current = given;
            st = next;
            known = true;
            continue;
        }
        if (!known) known = stat(current.c_str(), &st) == 0;
        std::string match;
        if (!known || !ScanFolder(current, st, since, rest[i], match) ||
            stat(Join(current, match).c_str(), &st) != 0) {
            for (size_t k = i; k < rest.size(); ++k) current = Join(current, rest[k]);
            entry.path = current;
            return false;
        }
        current = Join(current, match);
        asGiven = false;
    }
    Fill(table, current, st, entry);
    return true;
}

bool Resolve(const Table& table, const std::vector<std::u16string>& parts, Access access,
             HostEntry& entry)
{
    entry = HostEntry();
    const MountEntry* m = LongestMount(table, parts);
    if (!m) return false;
    std::vector<std::string> rest;
    for (size_t i = m->parts.size(); i < parts.size(); ++i) rest.push_back(Utf16ToUtf8(parts[i]));
    if (!ResolveIn(table, m->mount.host, rest, entry) && access == Access::Read) {
        HostEntry shipped;
        if (ResolveIn(table, m->mount.shipped, rest, shipped)) entry = shipped;
    }
    entry.card = m->mount.card && rest.empty() && entry.exists;
    return true;
}

// The rest of host below folder ("" for the folder itself); false when host is not below it.
bool Below(const std::string& host, const std::string& folder, std::string& rest)
{
    if (folder.empty()) return false;
    if (folder == "/") {
        if (host.empty() || host[0] != '/') return false;
        rest = host.substr(1);
        return true;
    }
    if (host.compare(0, folder.size(), folder) != 0) return false;
    if (host.size() == folder.size()) {
        rest.clear();
        return true;
    }
    if (host[folder.size()] != '/') return false;
    rest = host.substr(folder.size() + 1);
    return true;
}

std::u16string Backslashed(const std::string& path)
{
    std::u16string wide = Utf8ToUtf16(path);
    for (char16_t& c : wide)
        if (c == u'/') c = u'\\';
    return wide;
}

}  // namespace

std::vector<Mount> GetMounts()
{
    std::vector<Mount> mounts;
    for (const MountEntry& e : CurrentTable()->mounts) mounts.push_back(e.mount);
    return mounts;
}

void SetMounts(const std::vector<Mount>& mounts)
{
    std::shared_ptr<const Table> table = MakeTable(mounts);
    std::lock_guard<std::mutex> lock(g_tableMutex);
    if (!g_table) g_table = new std::shared_ptr<const Table>();
    *g_table = std::move(table);
}

void ResetMounts()
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    if (g_table) g_table->reset();
}

bool ResolvePath(const char16_t* path, Access access, HostEntry& entry)
{
    entry = HostEntry();
    std::vector<std::u16string> parts;
    if (!SplitPath(path, parts)) return false;
    return Resolve(*CurrentTable(), parts, access, entry);
}

bool ListFolder(const char16_t* folder, const std::function<bool(const char16_t*)>& keep,
                std::vector<ListedEntry>& entries)
{
    entries.clear();
    std::vector<std::u16string> parts;
    if (!SplitPath(folder, parts)) return false;
    const std::shared_ptr<const Table> table = CurrentTable();
    bool found = false;
    // Folded names already taken: a mount point hides a host entry of its name, and the data side
    // of a mount hides the shipped copy.
    std::unordered_set<std::u16string> taken;
    for (const MountEntry& e : table->mounts) {
        if (e.parts.size() != parts.size() + 1 || !HasPrefix(e.parts, parts) ||
            e.parts.back().size() >= size_t(kMaxPath))
            continue;
        ListedEntry listed{e.parts.back(), HostEntry()};
        if (!Resolve(*table, e.parts, Access::Read, listed.host) || !listed.host.folder) continue;
        found = true;
        if (taken.insert(FoldName(listed.name)).second && keep(listed.name.c_str()))
            entries.push_back(std::move(listed));
    }
    const MountEntry* m = LongestMount(*table, parts);
    if (!m) return found;
    std::vector<std::string> rest;
    for (size_t i = m->parts.size(); i < parts.size(); ++i) rest.push_back(Utf16ToUtf8(parts[i]));
    for (const std::string* side : {&m->mount.host, &m->mount.shipped}) {
        HostEntry dir;
        if (!ResolveIn(*table, *side, rest, dir) || !dir.folder) continue;
        DIR* d = opendir(dir.path.c_str());
        if (!d) continue;
        found = true;
        std::vector<std::u16string> sideNames;
        while (const dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            bool valid = false;
            ListedEntry listed{Utf8ToUtf16(e->d_name, &valid), HostEntry()};
            if (!valid || listed.name.size() >= size_t(kMaxPath) ||
                listed.name.find(u'\\') != std::u16string::npos)
                continue;
            std::u16string folded = FoldName(listed.name);
            if (taken.count(folded)) continue;
            sideNames.push_back(std::move(folded));
            if (!keep(listed.name.c_str())) continue;
            struct stat st;
            const std::string path = Join(dir.path, e->d_name);
            if (stat(path.c_str(), &st) != 0) continue;
            Fill(*table, path, st, listed.host);
            entries.push_back(std::move(listed));
        }
        closedir(d);
        taken.insert(sideNames.begin(), sideNames.end());
    }
    return found;
}

std::u16string HostToEnginePath(const std::string& host)
{
    const std::shared_ptr<const Table> table = CurrentTable();
    const MountEntry* best = nullptr;
    size_t bestLength = 0;
    std::string rest;
    for (const MountEntry& e : table->mounts) {
        for (const std::string* folder : {&e.mount.host, &e.mount.shipped}) {
            std::string below;
            if ((!best || folder->size() > bestLength) && Below(host, *folder, below)) {
                best = &e;
                bestLength = folder->size();
                rest = below;
            }
        }
    }
    if (!best) {
        const size_t start = host.find_first_not_of('/');
        return start == std::string::npos ? u"\\" : u"\\" + Backslashed(host.substr(start));
    }
    std::u16string engine = best->mount.prefix;
    if (!rest.empty()) {
        if (engine.back() != u'\\') engine += u'\\';
        engine += Backslashed(rest);
    }
    return engine;
}

}  // namespace plat
