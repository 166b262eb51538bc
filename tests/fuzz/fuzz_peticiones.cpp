// The numbered requests of other programs: the first byte chooses the reader, the rest is the
// text. 0 gives it to TDatos_Velantis::Procesa_Peticion_API; 1 to 4 to Procesa_Comando_Balizas
// with code 12, 13, 16 or 18, and any other to it with that byte as the code. The document lives
// through the whole run, so requests act on the waypoints earlier ones added. After each input
// every user waypoint has a position a waypoint can hold and a name, and a reply stays within a
// few times the request's length.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "core/TDatos_Velantis.h"
#include "data/TBalizas.h"
#include "geodesy/TPuntoCoord.h"

namespace {

class Documento : public TDatos_Velantis {
public:
    void Ajusta_Vista(bool, TElementoGPS*) override {}
    void Pide_Repintado() override {}
    void Pide_Repintado2() override {}
};

int Sin_Caja(void*, const char*, const char*, int, int) { return 1; }

void Exige(bool ok)
{
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums);
    if (size == 0 || size > 4096) return 0;
    static Documento doc;
    doc.Pon_Callback_MessageBox(&Sin_Caja, nullptr);
    const std::string texto(reinterpret_cast<const char*>(data + 1), size - 1);
    const DString peticion(texto.c_str());
    static const int kCodigos[] = {12, 13, 16, 18};
    if (data[0] == 0) {
        DString reply;
        doc.Procesa_Peticion_API(peticion, reply);
        Exige(reply.clentot() <= 4 * 4096 + 64);
    } else {
        doc.Procesa_Comando_Balizas(data[0] <= 4 ? kCodigos[data[0] - 1] : data[0], peticion);
    }
    TBalizas& l = *doc.Get_Balizas_Usuario();
    for (int i = 0; i < l.Num_Balizas(); ++i) {
        Exige(Grados_En_Rango(l[i].posicion.longitud, l[i].posicion.latitud));
        Exige(!l[i].nombre_baliza.IsEmpty());
    }
    // Keep the list small so that the run stays quick.
    if (l.Num_Balizas() > 200) l.Vacia();
    return 0;
}
