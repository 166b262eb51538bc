#include "gps/TDescPuertoSerie.h"

#include <memory>

#include "base/CodePage.h"
#include "base/TConfig.h"
#include "platform/serial/SerialDevices.h"

VectorP<TDescPuertoSerie>* Lista_Puertos_Serie = nullptr;

DString Nombre_COM(int32_t puerto)
{
    DString nombre("COM");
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
