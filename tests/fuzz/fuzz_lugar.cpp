// The place requests of other programs: the first byte chooses the request (17 a position, 19 a
// geocode to go to, 20 a geocode to show, any other code the document's), the rest (up to a NUL)
// is its parameter text, handed to TVisor_Velantis_Comun::Peticion_Lugar with a fleet whose own
// mobile has a fix. A request 17 navigates only to a position whose degrees are in range; every
// request answers without a crash, and the fleet's target, when set, holds a position in range.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "core/TControlFlota.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_Velantis_Comun.h"
#include "data/Baliza.h"
#include "gps/TDatosGPSActual.h"
#include "graphics/IDC_Velantis.h"

namespace {

// A view of a fixed size.
class Contexto : public IDC_Velantis {
public:
    Contexto()
    {
        usa_rect_fijo = true;
        rect_fijo = TRectIG(0, 0, 240, 320);
    }
};

// The viewer base with the handheld operations it lacks: nothing closes, nothing is painted.
class Visor : public TVisor_Velantis_Comun {
public:
    explicit Visor(IDC_Velantis* dc) : TVisor_Velantis_Comun(dc) {}
    bool Cierra_Elemento(TElementoGPS*) override { return false; }
    void Actualiza_Checks(uintptr_t, uintptr_t) override {}
    void Pinta_Vista() override {}
};

constexpr int kCodigos[] = {17, 19, 20, 3};

int Sin_Caja(void*, const char*, const char*, int, int) { return 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums);
    if (size == 0 || size > 4096) return 0;
    const int codigo = kCodigos[data[0] % 4];
    const std::string texto(reinterpret_cast<const char*>(data + 1), strnlen(reinterpret_cast<const char*>(data + 1), size - 1));
    Contexto dc;
    TDatos_Velantis_Pocket doc;
    doc.Pon_Callback_MessageBox(Sin_Caja, nullptr);
    Visor visor(&dc);
    visor.Set_Documento(&doc);
    TDatosGPSActual r;
    r.Posicion.longitud = 2.5;
    r.Posicion.latitud = 41.25;
    r.Fix = true;
    r.Estado = 1;
    doc.flota.Crea_Propio();
    doc.flota.Recibe_Datos(0, r);
    visor.Peticion_Lugar(codigo, texto.c_str());
    if (TDatosMovilMovingMap* m = doc.flota.Movil_Select()) {
        if (m->destino != nullptr && !Grados_En_Rango(m->destino->posicion.longitud, m->destino->posicion.latitud))
            __builtin_trap();
    }
    return 0;
}
