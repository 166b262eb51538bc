// The mount table: which host folder stands behind each engine path prefix. By default the
// program folder "\OrvexSkyrel" is the data directory (ORVEX_DATA_DIR, else
// $XDG_DATA_HOME/OrvexSkyrel or ~/.local/share/OrvexSkyrel, created with mode 0700) with the
// installed data folder behind it, "\My Documents" is ORVEX_DOCUMENTS_DIR (else ~/Documents), and
// "\" is the host's "/". No storage card is mounted by default.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

// Engine prefix of the program folder.
constexpr char16_t kProgramFolder[] = u"\\OrvexSkyrel";

// One entry of the mount table.
struct Mount {
    std::u16string prefix;  // engine prefix, e.g. u"\\My Documents"; u"\\" is the root
    std::string host;       // host folder the prefix maps to
    std::string shipped;    // host folder read where `host` holds no copy; empty for none
    bool card = false;      // the prefix is a storage card (its folder carries kAttrCard)
};

// Which side of a mount a path is wanted for: reading falls back on the shipped folder.
enum class Access { Read, Write };

// What an engine path maps to on the host.
struct HostEntry {
    std::string path;        // host path; parts not found stay as given
    bool exists = false;     // the host path exists
    bool folder = false;     // it is a folder
    bool writable = false;   // the process may write it
    bool card = false;       // it is the folder of a storage card mount
    uint64_t size = 0;       // bytes
    uint64_t lastWrite = 0;  // UTC, 100 ns units since 1601-01-01
};

// One entry of a folder listing.
struct ListedEntry {
    std::u16string name;  // the entry's engine name
    HostEntry host;       // where it lies on the host
};

// The mount table in use; built from the environment on first use.
std::vector<Mount> GetMounts();
// Replaces the mount table (tests mount temporary folders this way).
void SetMounts(const std::vector<Mount>& mounts);
// Drops the table in use; the next call builds the one from the environment again.
void ResetMounts();
// Maps an engine path onto the host; false when it is longer than kMaxPath units or no mount
// holds it. Each part after the mount's prefix is tried as given, and on a miss found by a scan
// of its folder ignoring ASCII case, so a path spelt exactly costs one stat.
bool ResolvePath(const char16_t* path, Access access, HostEntry& entry);
// Reads a whole folder (every side of its mount, and the mount points below it as folders that
// hide host entries of their name), keeping the entries whose name `keep` accepts; names that
// are not UTF-8 or hold "\" are left out. False when the folder does not exist.
bool ListFolder(const char16_t* folder, const std::function<bool(const char16_t*)>& keep,
                std::vector<ListedEntry>& entries);
// The engine path of a host path: its mount's prefix plus the rest, else "\" plus the path with
// "\" for "/".
std::u16string HostToEnginePath(const std::string& host);

}  // namespace plat
