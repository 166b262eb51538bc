/*
 * Answers the free and used memory questions through one atomic source pointer, which starts at
 * the host source and is never null. The host source reads its file anew for each question and has
 * ReadProcKB pick out the value. The file paths are shared state under their own mutex, apart from
 * the source pointer.
 */
#include "platform/memory/Memory.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace plat {

namespace {

std::mutex mutex_rutas;
std::string ruta_meminfo = "/proc/meminfo";
std::string ruta_status = "/proc/self/status";

// The whole of a small /proc text; false when it cannot be opened.
bool Lee_Texto(const std::string& path, std::string& out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    char buffer[4096];
    size_t n;
    out.clear();
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && out.size() < (1u << 20)) out.append(buffer, n);
    std::fclose(f);
    return true;
}

bool Lee_Clave(bool meminfo, const char* key, uint64_t& kb)
{
    std::string path;
    {
        // Held only while the path is copied, so file reading does not block SetMemoryStatusFiles.
        std::lock_guard<std::mutex> l(mutex_rutas);
        path = meminfo ? ruta_meminfo : ruta_status;
    }
    std::string texto;
    return Lee_Texto(path, texto) && ReadProcKB(texto.c_str(), key, kb);
}

class MemoryHost final : public MemorySource {
public:
    bool FreeKB(uint64_t& kb) override { return Lee_Clave(true, "MemAvailable", kb); }
    bool UsedKB(uint64_t& kb) override { return Lee_Clave(false, "VmRSS", kb); }
};

MemoryHost host;
std::atomic<MemorySource*> fuente{&host};

}  // namespace

bool ReadProcKB(const char* text, const char* key, uint64_t& kb)
{
    const size_t largo = std::strlen(key);
    for (const char* linea = text; linea != nullptr && *linea != '\0';) {
        // The key must start the line and be followed at once by the colon: "VmRSS" takes "VmRSS:
        // 2048 kB" as 2048 but passes over a longer key that begins the same.
        if (std::strncmp(linea, key, largo) == 0 && linea[largo] == ':') {
            const char* p = linea + largo + 1;
            while (*p == ' ' || *p == '\t') ++p;
            // strtoull would itself accept a sign or skip a line end into the next line, so a
            // digit is required first.
            if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
            char* fin = nullptr;
            const unsigned long long v = std::strtoull(p, &fin, 10);
            kb = static_cast<uint64_t>(v);
            return true;
        }
        linea = std::strchr(linea, '\n');
        if (linea != nullptr) ++linea;
    }
    return false;
}

bool GetFreeProgramMemoryKB(uint64_t* kb) { return kb != nullptr && fuente.load()->FreeKB(*kb); }

bool GetUsedProgramMemoryKB(uint64_t* kb) { return kb != nullptr && fuente.load()->UsedKB(*kb); }

MemorySource* InstallMemorySource(MemorySource* source)
{
    // The host source is reported as null, which the caller can hand back later to restore it. The
    // source is not owned and must outlive its installation.
    MemorySource* antes = fuente.exchange(source != nullptr ? source : &host);
    return antes == &host ? nullptr : antes;
}

void SetMemoryStatusFiles(const char* meminfo, const char* status)
{
    std::lock_guard<std::mutex> l(mutex_rutas);
    // Both paths are set on every call, so a null for one resets it even when only the other was
    // meant to change.
    ruta_meminfo = meminfo != nullptr ? meminfo : "/proc/meminfo";
    ruta_status = status != nullptr ? status : "/proc/self/status";
}

}  // namespace plat
