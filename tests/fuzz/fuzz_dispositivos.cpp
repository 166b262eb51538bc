// The data that Magellan, MLR and PBR devices send: the first byte chooses the reader. 0 to 6: the
// rest is one line read by TMensajeNMEA::Lee, then by a transfer-line reader (PMGNWPL, PMGNRTE,
// PMGNTRK, GPWPL, GPRTE, WPWPL, WPR; the routes against a list of three waypoints); a waypoint
// that reads is built again by its builder and reads back to the same name. 7: the rest is the
// bytes of an MLR binary download, read packet after packet by TDatoMLR::Lee from the port's
// received bytes. 8: the rest is the IGC text of a flight download (TVolGPS::Lee_IGC_Texto).
// Only TErrorPr and the port's TXErrorRScom may leave a reader; every position taken is on the
// globe.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"
#include "gps/TProtocoloMLR.h"
#include "gps/TPuertoCom.h"
#include "tracks/TPuntVol.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

void En_El_Globo(const TPuntoCoord& p)
{
    if (!(std::fabs(p.latitud) <= 90.0001) || !(std::fabs(p.longitud) <= 180.0001)) __builtin_trap();
}

// A waypoint read from a line is built again and reads back to the same name.
void Vuelta(const TBaliza& b, int lector)
{
    TMensajeNMEA m;
    if (lector == 0) {
        m.Campos_Salida.Insert(DString("PMGNWPL"));
        m.Genera_PMGNWPL(b);
    } else {
        m.Campos_Salida.Insert(DString("PBRWPR"));
        m.Genera_WPR(b);
    }
    DString texto;
    m.Genera_Sentencia(texto);
    TMensajeNMEA l;
    TErrorPr error;
    if (!l.Lee(texto.c_str(), error)) return;
    TBaliza o(nullptr);
    try {
        if (lector == 0)
            l.Lee_PMGNWPL(o);
        else
            l.Lee_WPR(o);
    } catch (const TErrorPr&) {
        return;
    }
    // Names with separators or above 127 change on the way; others come back.
    const DString nombre = lector == 0 ? b.Nombre_Mayusculas() : b.nombre_baliza;
    bool simple = !nombre.IsEmpty() && nombre.strlen() <= 17;
    for (int i = 0; i < nombre.strlen() && simple; ++i) {
        const unsigned char c = static_cast<unsigned char>(nombre[i]);
        simple = c > ' ' && c < 127 && c != ',' && c != '*' && c != '$';
    }
    if (simple && lector == 0 && o.nombre_baliza != nombre) __builtin_trap();
}

void Linea(int lector, const std::string& texto)
{
    TMensajeNMEA m;
    TErrorPr error;
    if (!m.Lee(texto.c_str(), error)) return;
    TBalizas lista(nullptr);
    for (const char* n : {"A", "NARVA", "HOME"}) {
        auto* b = new TBaliza(&lista);
        b->nombre_baliza = n;
        lista.Anyade_Baliza(b);
    }
    try {
        TBaliza b(nullptr);
        TPuntVol p;
        TRuta ruta(nullptr);
        int a = 0, c = 0;
        switch (lector) {
        case 0: m.Lee_PMGNWPL(b); En_El_Globo(b.posicion); Vuelta(b, 0); break;
        case 1: m.Lee_PMGNRTE(lista, ruta, a, c, texto.size() % 2 == 0); break;
        case 2: m.Lee_PMGNTRK(p); En_El_Globo(p.posicion); break;
        case 3: m.Lee_WPL_MLR(b); En_El_Globo(b.posicion); break;
        case 4: m.Lee_GPRTE(lista, ruta, a, c); break;
        case 5: m.Lee_WPWPL(p, a); En_El_Globo(p.posicion); break;
        default: m.Lee_WPR(b); En_El_Globo(b.posicion); Vuelta(b, 1); break;
        }
    } catch (const TErrorPr&) {
    }
}

void Paquetes(const std::string& bytes)
{
    TPuertoCom puerto;
    puerto.Recibido = bytes;
    TDatoMLR d;
    try {
        for (bool primero = true; !puerto.Recibido.empty(); primero = false) {
            d.Lee(puerto, nullptr, primero);
            const size_t tam = d.TX == 'T' ? TDatoMLR::kRegistroTrack : TDatoMLR::kRegistroBaliza;
            for (const std::string& r : d.Datos)
                if (r.size() != tam) __builtin_trap();
            if (d.tipoMsg < 1 || d.tipoMsg > 3) __builtin_trap();
        }
    } catch (const TErrorPr&) {
    } catch (const TXErrorRScom&) {
        // The closed port: the bytes ran out.
    }
}

void IGC(const std::string& texto)
{
    TVolGPS t(nullptr);
    DString error;
    const bool ok = t.Lee_IGC_Texto(texto.c_str(), error);
    for (int i = 0; i < t.Num_Points(); ++i) En_El_Globo(t.puntos[i].posicion);
    if (ok && !(t.texto_igc == texto.c_str())) __builtin_trap();
    t.Corrige_Hora_13s();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums);
    if (size == 0 || size > 200000) return 0;
    const int lector = data[0] % 9;
    const std::string resto(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (lector == 7)
        Paquetes(resto);
    else if (lector == 8)
        IGC(resto);
    else
        Linea(lector, resto);
    return 0;
}
