/*
 * Reads and writes a token file held in memory, moving one position over one buffer that is either
 * owned or borrowed. Reads copy out at the position; writes first ask ActuLenMax for room, copy
 * in, then stretch the length if they ended past it. Data set from outside starts with capacity 0,
 * so the first write of at least one byte moves owned bytes into a new buffer and throws for
 * borrowed ones.
 */
#include "base/TFicheroOLMdatos.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Bytes of a new owned buffer, and the bytes every growth adds beyond what is asked.
constexpr int32_t kTamanyoInicial = 1000;

}  // namespace

TFicheroOLMdatos::TFicheroOLMdatos(int flags_datos, int32_t reserve)
    : capacidad(kTamanyoInicial), longitud(0), posicion(0), buffer(new char[kTamanyoInicial]), propio(true),
      reserva(reserve)
{
    flags = flags_datos;
}

TFicheroOLMdatos::TFicheroOLMdatos(int flags_datos, const void* data, int32_t length)
    : capacidad(0), longitud(0), posicion(0), buffer(nullptr), propio(false), reserva(0)
{
    flags = flags_datos;
    Set_Datos_Lectura(data, length, false);
}

TFicheroOLMdatos::~TFicheroOLMdatos() { Libera(); }

void TFicheroOLMdatos::Libera()
{
    if (propio) delete[] buffer;
    buffer = nullptr;
    propio = false;
}

void TFicheroOLMdatos::Set_Datos_Lectura(const void* data, int32_t length, bool owns)
{
    char* nuevo = static_cast<char*>(const_cast<void*>(data));
    // The same pointer may be set again to change its length or ownership; freeing it here would
    // leave the file on freed memory.
    if (nuevo != buffer) Libera();
    buffer = nuevo;
    propio = owns;
    capacidad = 0;
    longitud = data ? std::max(length, 0) : 0;
    posicion = 0;
}

char* TFicheroOLMdatos::Cierra_Retornando_Ptr(int32_t& length)
{
    char* datos = buffer;
    length = longitud;
    buffer = nullptr;
    propio = false;
    capacidad = longitud = posicion = 0;
    return datos;
}

int TFicheroOLMdatos::fgetc_dir()
{
    if (posicion < longitud) return static_cast<unsigned char>(buffer[posicion++]);
    // With length 3, the third read leaves position 3 and eof false; the fourth returns 0 and
    // moves to 4. Later calls stay at 4.
    if (posicion == longitud) ++posicion;
    return 0;
}

void TFicheroOLMdatos::Posicionate(int32_t pos)
{
    if (pos >= 0 && pos <= longitud) posicion = pos;
}

int32_t TFicheroOLMdatos::PosActual() { return posicion; }

uint32_t TFicheroOLMdatos::FileSize() { return uint32_t(longitud); }

bool TFicheroOLMdatos::eof() { return posicion > longitud; }

void TFicheroOLMdatos::Skip(int32_t n)
{
    posicion = int32_t(std::clamp<int64_t>(int64_t(posicion) + n, 0, longitud));
}

bool TFicheroOLMdatos::LeeTokenBin(void* data, int32_t n, TMonitorProc*, int32_t)
{
    if (n < 0) return false;
    // The 64-bit sum cannot overflow. A short read leaves the position where it was, so eof does
    // not change.
    if (int64_t(posicion) + n > longitud) {
        std::memset(data, 0, size_t(n));
        return false;
    }
    if (n > 0) std::memcpy(data, buffer + posicion, size_t(n));
    posicion += n;
    return true;
}

bool TFicheroOLMdatos::PonTokenBin(const void* data, int32_t n, TMonitorProc*, int32_t)
{
    if (n < 0) return false;
    if (n == 0) return true;
    // Growth comes before any change to the data or the position, so a throw here leaves both as
    // they were.
    ActuLenMax(int64_t(posicion) + n);
    // A position past the end (after a read past it) leaves no unwritten byte behind.
    if (posicion > longitud) std::memset(buffer + longitud, 0, size_t(posicion - longitud));
    std::memcpy(buffer + posicion, data, size_t(n));
    posicion += n;
    if (posicion > longitud) longitud = posicion;
    return true;
}

void TFicheroOLMdatos::ActuLenMax(int64_t k)
{
    if (capacidad >= k) return;
    if (!propio) throw "Error, en TFicheroOLMdatos::ActuLenMax";
    // A negative reserve never makes the new buffer smaller than what is asked.
    const int64_t nueva = (std::max(reserva, 0) + k + kTamanyoInicial) & ~int64_t(3);
    // With reserve 0 and k = 1001, the sum 2001 is rounded down to 2000. A size above the int32_t
    // range takes the same error path as a failed allocation.
    char* nuevo = nueva <= std::numeric_limits<int32_t>::max() ? new (std::nothrow) char[size_t(nueva)] : nullptr;
    if (!nuevo) {
        DString error;
        error.Dsprintf("Error in TFicheroOLMdatos::ActuLenMax tr=1 siz= %lld nuevo= 0 tamany= %d",
                       static_cast<long long>(nueva), longitud);
        throw error;
    }
    if (longitud > 0) std::memcpy(nuevo, buffer, size_t(longitud));
    delete[] buffer;
    buffer = nuevo;
    capacidad = int32_t(nueva);
}
