/*
 * Answers attribute, size and time queries, deletes files and runs folder searches, working on the
 * host entries that ResolvePath and ListFolder supply. FindFirstFile collects and sorts the whole
 * listing up front; FindNextFile then only steps through it, so later changes in the folder do not
 * show. The search belongs to the caller until FindClose frees it.
 */
#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/codepage/Utf8.h"
#include "platform/files/Mounts.h"
#include "platform/files/Names.h"

namespace plat {

// The entries of one search, sorted, and the next one to hand out.
class FindSearch {
public:
    std::vector<ListedEntry> entries;
    size_t next = 0;
};

namespace {

uint32_t Attributes(const HostEntry& entry)
{
    if (!entry.exists) return kAttrInvalid;
    // The folder and file bits exclude each other and the rest are added: a card folder that
    // cannot be written gives 0x10 + 0x01 + 0x100 = 0x111.
    uint32_t attributes = entry.folder ? kAttrFolder : kAttrFile;
    if (!entry.writable) attributes |= kAttrReadOnly;
    if (entry.card) attributes |= kAttrCard;
    return attributes;
}

void FillFindData(const ListedEntry& listed, FindData& data)
{
    data.attributes = Attributes(listed.host);
    data.lastWrite = listed.host.lastWrite;
    data.size = listed.host.size;
    // Listings leave out names that do not fit.
    std::copy(listed.name.begin(), listed.name.end(), data.name);
    data.name[listed.name.size()] = u'\0';
}

int Length(const char16_t* s)
{
    int n = 0;
    while (s[n]) ++n;
    return n;
}

}  // namespace

uint32_t GetFileAttributes(const char16_t* path)
{
    HostEntry entry;
    if (!ResolvePath(path, Access::Read, entry)) return kAttrInvalid;
    return Attributes(entry);
}

bool GetFileInfo(const char16_t* path, FileInfo& info)
{
    HostEntry entry;
    if (!ResolvePath(path, Access::Read, entry) || !entry.exists || entry.folder) return false;
    // Opened as the handheld's shared read would, so an unreadable file fails here too.
    const int fd = open(entry.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    // The path may have changed since it was resolved, so the opened file is tested again.
    const bool ok = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    close(fd);
    if (!ok) return false;
    // The size comes from the opened file, the time from the entry resolved before it.
    info.size = uint64_t(st.st_size);
    info.lastWrite = entry.lastWrite;
    return true;
}

bool DeleteFile(const char16_t* path)
{
    HostEntry entry;
    if (!ResolvePath(path, Access::Write, entry) || !entry.exists || entry.folder) return false;
    return unlink(entry.path.c_str()) == 0;
}

int GetModuleFileName(char16_t* out, int capacity)
{
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return 0;
    // readlink adds no terminator, so the length comes from its return value.
    const std::string host(exe, size_t(n));
    const std::u16string name =
        std::u16string(kProgramFolder) + u"\\" + Utf8ToUtf16(host.substr(host.rfind('/') + 1));
    // The terminator needs a unit too: a name of 10 units fits a capacity of 11, not 10.
    if (!out || name.size() > size_t(kMaxPath) || int(name.size()) >= capacity) return 0;
    std::copy(name.begin(), name.end(), out);
    out[name.size()] = u'\0';
    return int(name.size());
}

FindHandle FindFirstFile(const char16_t* pattern, FindData& data)
{
    if (!pattern) return nullptr;
    const int length = Length(pattern);
    if (length > kMaxPath) return nullptr;
    int cut = length;
    while (cut > 0 && pattern[cut - 1] != u'\\' && pattern[cut - 1] != u'/') --cut;
    const std::u16string folder(pattern, size_t(cut));
    const char16_t* namePattern = pattern + cut;
    // A pattern that ends in a separator names no entry, so nothing is searched.
    if (!*namePattern) return nullptr;
    auto matches = [namePattern](const char16_t* name) { return WildcardMatch(name, namePattern); };
    auto search = new FindSearch;
    if (!ListFolder(folder.c_str(), matches, search->entries) || search->entries.empty()) {
        delete search;
        return nullptr;
    }
    std::sort(search->entries.begin(), search->entries.end(),
              [](const ListedEntry& a, const ListedEntry& b) {
                  return CompareNames(a.name, b.name) < 0;
              });
    // This cannot fail, as the list is not empty; it also moves next to 1.
    FindNextFile(search, data);
    return search;
}

bool FindNextFile(FindHandle search, FindData& data)
{
    // At the end data keeps its former contents.
    if (!search || search->next >= search->entries.size()) return false;
    FillFindData(search->entries[search->next++], data);
    return true;
}

void FindClose(FindHandle search)
{
    delete search;
}

}  // namespace plat
