#include "graphics/TexturasPendientes.h"

#include <cstdlib>

#include "base/RegistraComun.h"

TTexturasPendientes* Texturas_Pendientes = nullptr;

namespace {

constexpr int kPrimeraReserva = 100;  // entries of the first allocation
constexpr int kCrecimiento = 25;      // entries added by each later one

}  // namespace

TTexturasPendientes::~TTexturasPendientes() { std::free(entradas); }

void TTexturasPendientes::Anyade(uint32_t nombre, uint32_t serial)
{
    TLock lock(&cs, true);
    if (num >= capacidad) {
        const int nueva = capacidad == 0 ? kPrimeraReserva : capacidad + kCrecimiento;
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
    if (i < 0 || i >= num) return {0, 0};
    return entradas[i];
}
