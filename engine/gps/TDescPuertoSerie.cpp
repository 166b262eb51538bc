/*
 * Builds the list of the machine's serial devices and answers questions about it by port number.
 * Enumera_Puertos_Serie fills a list; the lookups only read it, so they know the devices present
 * at the last fill. Port numbers count from 0 and names from 1, so port 0 shows as COM1. An entry
 * is found by its port number, not by its place, since numbers may have gaps.
 */
#include "gps/TDescPuertoSerie.h"

#include <memory>

#include "base/CodePage.h"
#include "base/TConfig.h"
#include "platform/serial/SerialDevices.h"

VectorP<TDescPuertoSerie>* Lista_Puertos_Serie = nullptr;

DString Nombre_COM(int32_t puerto)
{
    DString nombre("COM");
    // Added in 64 bits, since adding 1 to the largest int32_t would overflow.
    nombre << static_cast<long>(int64_t(puerto) + 1);
    return nombre;
}

TDescPuertoSerie::TDescPuertoSerie(int32_t puerto, const char* descripcion)
    : Puerto(puerto), Nombre(Nombre_COM(puerto)), Descripcion(descripcion)
{
}

void TDescPuertoSerie::Texto(DString& texto) const
{
    texto = Nombre;
    texto << ": " << Descripcion;
}

void Enumera_Puertos_Serie(VectorP<TDescPuertoSerie>& lista)
{
    const DString extra = Config ? DString(Config->Puertos.Serial_Devices_Extra) : DString();
    Enumera_Puertos_Serie(lista, extra.c_str());
}

void Enumera_Puertos_Serie(VectorP<TDescPuertoSerie>& lista, const char* extra)
{
    lista.Vacia(lista.Owns());
    const DUString ancho = Ancho(extra);
    for (const plat::SerialDevice& d : plat::ListSerialDevices(ancho.c_str())) {
        const DString descripcion(d.description.c_str());
        std::unique_ptr<TDescPuertoSerie> puerto(
            Verifica_Ptr(new (std::nothrow) TDescPuertoSerie(d.port, descripcion.c_str())));
        // The unique_ptr holds the entry until the insertion has returned, so that an exception
        // there does not leak it.
        lista.Inserta_En(puerto.get());
        puerto.release();
    }
}

void Texto_Puerto(const VectorP<TDescPuertoSerie>& lista, int32_t puerto, DString& texto)
{
    for (int i = lista.First_Index(); i < lista.First_Index() + lista.Num(); ++i) {
        if (lista.Existe(i) && lista[i].Puerto == puerto) {
            lista[i].Texto(texto);
            return;
        }
    }
    texto = Nombre_COM(puerto);
}

namespace {

// The place (from 0) of the list's entry of that port; -1 when none.
int Indice_Puerto(const VectorP<TDescPuertoSerie>& lista, int32_t puerto)
{
    for (int i = 0; i < lista.Num(); ++i)
        if (lista.Existe(lista.First_Index() + i) && lista[lista.First_Index() + i].Puerto == puerto) return i;
    return -1;
}

// The port of the first entry at or after place i, wrapping; 0 when the list has no entry.
int32_t Primero_Desde(const VectorP<TDescPuertoSerie>& lista, int i)
{
    for (int k = 0; k < lista.Num(); ++k) {
        // With 3 entries and i = 3, one past the last, 3 % 3 gives place 0.
        const int j = lista.First_Index() + (i + k) % lista.Num();
        if (lista.Existe(j)) return lista[j].Puerto;
    }
    return 0;
}

}  // namespace

int32_t Puerto_Valido(const VectorP<TDescPuertoSerie>& lista, int32_t puerto)
{
    return Indice_Puerto(lista, puerto) >= 0 ? puerto : Primero_Desde(lista, 0);
}

int32_t Siguiente_Puerto(const VectorP<TDescPuertoSerie>& lista, int32_t puerto)
{
    const int i = Indice_Puerto(lista, puerto);
    if (i < 0) return Puerto_Valido(lista, -1);
    // When the port's entry is the only one, the search wraps round to it and gives the same port.
    return Primero_Desde(lista, i + 1);
}
