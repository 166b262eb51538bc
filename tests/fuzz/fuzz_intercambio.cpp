// The file exchange's answer reader: Intercambia_Ficheros over a private runtime folder, the
// other program answering on the first second of the wait. The first byte chooses what stands in
// the answer's place (a file of the rest, a link to such a file, a folder), the rest is the
// answer: a file is read whole up to its first NUL, anything else is refused with "Error
// reading "; afterwards neither file is left, and a link's target is untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "gps/DialogosDispositivo.h"
#include "platform/threads/Thread.h"

namespace {

// The runtime folder of this process (0700), made once.
const std::string& Carpeta()
{
    static const std::string carpeta = [] {
        std::string c = fuzz::Carpeta_Host() + "/../runtime";
        mkdir(c.c_str(), 0700);
        chmod(c.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", c.c_str(), 1);
        return c;
    }();
    return carpeta;
}

void Escribe(const std::string& ruta, const uint8_t* data, size_t n)
{
    const int fd = open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) __builtin_trap();
    if (n > 0 && write(fd, data, n) != ssize_t(n)) __builtin_trap();
    close(fd);
}

// The other program: puts the answer in place on the first sleep.
class Otro final : public plat::Sleeper {
public:
    int tipo = 0;
    const uint8_t* data = nullptr;
    size_t n = 0;
    void Sleep(uint32_t) override
    {
        const std::string respuesta = Carpeta() + "/" + kFicheroRespuesta;
        struct stat st {};
        if (lstat(respuesta.c_str(), &st) == 0) return;
        if (tipo == 1) {
            Escribe(Carpeta() + "/destino", data, n);
            if (symlink("destino", respuesta.c_str()) != 0) __builtin_trap();
        } else if (tipo == 2) {
            if (mkdir(respuesta.c_str(), 0700) != 0) __builtin_trap();
        } else {
            Escribe(respuesta, data, n);
        }
    }
};

bool Existe(const char* nombre)
{
    struct stat st {};
    return lstat((Carpeta() + "/" + nombre).c_str(), &st) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    fuzz::Inicia(0);
    Carpeta();
    Otro otro;
    otro.tipo = data[0] % 4 == 1 ? 1 : data[0] % 4 == 2 ? 2 : 0;
    otro.data = data + 1;
    otro.n = size - 1;
    plat::Sleeper* previo = plat::InstallSleeper(&otro);
    DString respuesta("before"), error;
    const bool leido = Intercambia_Ficheros(1, DString("GET /"), respuesta, error, nullptr);
    plat::InstallSleeper(previo);
    if (Existe(kFicheroPeticion) || Existe(kFicheroRespuesta)) __builtin_trap();
    if (otro.tipo == 0) {
        const size_t hasta = strnlen(reinterpret_cast<const char*>(otro.data), otro.n);
        if (!leido || std::string(respuesta.c_str() ? respuesta.c_str() : "") !=
                          std::string(reinterpret_cast<const char*>(otro.data), hasta))
            __builtin_trap();
    } else if (leido || std::strncmp(error.c_str(), "Error reading ", 14) != 0) {
        __builtin_trap();
    }
    if (otro.tipo == 1 && !Existe("destino")) __builtin_trap();
    unlink((Carpeta() + "/destino").c_str());
    return 0;
}
