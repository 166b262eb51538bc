/*
 * Makes one temporary folder on demand and remembers its host path; an empty path means there is
 * none. One mutex covers both making and removing, so concurrent first callers share a single
 * folder.
 */
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/files/DownloadFolder.h"
#include "platform/files/Mounts.h"

namespace plat {

namespace {

// The folder made, removed when the program ends.
class Folder {
public:
    ~Folder() { Remove(); }

    std::u16string Get()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (host.empty()) {
            const char* tmp = std::getenv("TMPDIR");
            // TMPDIR counts only when it is absolute; mkdtemp then overwrites the X's in pattern
            // with the name it made.
            std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/orvex-download-XXXXXX";
            if (mkdtemp(pattern.data()) == nullptr) return std::u16string();  // mkdtemp makes it 0700
            host = pattern;
        }
        return HostToEnginePath(host);
    }

    void Remove()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (host.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(host, ec);
        // The empty path lets the next Get make a new folder.
        host.clear();
    }

private:
    std::mutex mutex;
    std::string host;
};

Folder& TheFolder()
{
    static Folder folder;
    return folder;
}

}  // namespace

std::u16string DownloadFolder() { return TheFolder().Get(); }

void RemoveDownloadFolder() { TheFolder().Remove(); }

}  // namespace plat
