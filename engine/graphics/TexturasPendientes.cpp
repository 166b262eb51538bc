/*
 * Holds GL texture names under a lock until Borra deletes those of one context. Anyade fills the
 * array, Borra and Descarta compact it in place, and the list of released serials decides which
 * names are still worth keeping. Serials are never removed from that list, so a serial must not be
 * reused.
 */
#include "graphics/TexturasPendientes.h"

#include <GLES/gl.h>

#include <cstdlib>
#include <vector>

#include "base/RegistraComun.h"

TTexturasPendientes* Texturas_Pendientes = nullptr;

namespace {

constexpr int kPrimeraReserva = 100;  // entries of the first allocation
constexpr int kCrecimiento = 25;      // entries added by each later one

}  // namespace

bool TTexturasPendientes::Vivo(uint32_t serial) const
{
    for (uint32_t m : muertos)
        if (m == serial) return false;
    return true;
}

TTexturasPendientes::~TTexturasPendientes() { std::free(entradas); }

void TTexturasPendientes::Anyade(uint32_t nombre, uint32_t serial)
{
    TLock lock(&cs, true);
    if (!Vivo(serial)) return;
    if (num >= capacidad) {
        const int nueva = capacidad == 0 ? kPrimeraReserva : capacidad + kCrecimiento;
        // The result goes to a separate pointer because a failed realloc leaves the old array
        // valid and still owned here.
        void* p = std::realloc(entradas, sizeof(TTexturaPendiente) * static_cast<size_t>(nueva));
        if (p == nullptr) {
            RegistraComun("Texture queue full: a GL texture is not deleted", true);
            return;
        }
        entradas = static_cast<TTexturaPendiente*>(p);
        capacidad = nueva;
    }
    entradas[num++] = {nombre, serial};
}

int TTexturasPendientes::Num()
{
    TLock lock(&cs, true);
    return num;
}

TTexturaPendiente TTexturasPendientes::Entrada(int i)
{
    TLock lock(&cs, true);
    // The range is checked again under this lock, as the count may have shrunk since Num returned.
    if (i < 0 || i >= num) return {0, 0};
    return entradas[i];
}

void TTexturasPendientes::Borra(uint32_t serial)
{
    std::vector<GLuint> nombres;
    {
        TLock lock(&cs, true);
        int k = 0;
        for (int i = 0; i < num; ++i) {
            if (entradas[i].serial == serial)
                nombres.push_back(entradas[i].nombre);
            else if (Vivo(entradas[i].serial))
                entradas[k++] = entradas[i];
        }
        num = k;
    }
    // The lock is already released, so queuing threads do not wait for GL.
    if (!nombres.empty()) glDeleteTextures(GLsizei(nombres.size()), nombres.data());
}

void TTexturasPendientes::Descarta(uint32_t serial)
{
    TLock lock(&cs, true);
    int k = 0;
    for (int i = 0; i < num; ++i)
        if (entradas[i].serial != serial) entradas[k++] = entradas[i];
    num = k;
    if (Vivo(serial)) muertos.push_back(serial);
}
