/*
 * Resolves an engine path to an existing host file, opens it and hands the descriptor to zlib,
 * whose gzFile then belongs to the handle until GzClose.
 */
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <string>

#include "platform/files/HostCreate.h"
#include "platform/files/Mounts.h"
#include "platform/gzip/GzFile.h"

namespace plat {

// zlib's reader.
class GzReader {
public:
    gzFile file;
};

GzHandle GzOpen(const char16_t* path)
{
    HostEntry entry;
    if (!path || !ResolvePath(path, Access::Read, entry) || !entry.exists || entry.folder) return nullptr;
    const int fd = OpenHost(entry.path, O_RDONLY, false);
    if (fd < 0) return nullptr;
    gzFile file = gzdopen(fd, "rb");
    if (!file) {
        // gzdopen takes the descriptor over only when it succeeds, so here it must still be
        // closed.
        close(fd);
        return nullptr;
    }
    return new GzReader{file};
}

int GzRead(GzHandle gz, void* data, uint32_t n)
{
    if (!gz) return -1;
    // gzread answers an int: at most INT_MAX bytes per call.
    if (n > 0x40000000u) n = 0x40000000u;
    return gzread(gz->file, data, unsigned(n));
}

bool GzClose(GzHandle gz)
{
    if (!gz) return false;
    const bool ok = gzclose(gz->file) == Z_OK;
    // The handle is gone whatever gzclose answered; after false it must not be closed again.
    delete gz;
    return ok;
}

}  // namespace plat
