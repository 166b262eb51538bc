// The Garmin link layer and records: the first input byte chooses a record type, the rest is
// taken as the bytes of a received frame. Faltan_Bytes is asked of every prefix of it (each
// answer must ask for more bytes than none, or be complete, or throw TErrorPr), the frame is
// unstuffed and checked by Lee_Trama, and its data (or, when the frame is refused, the raw bytes)
// go through every record reader of that type. Nothing may read outside the packet.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "data/Baliza.h"
#include "gps/RegistrosGarmin.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TProtCaps.h"
#include "gps/TProtocoloGarmin.h"
#include "tracks/TPuntVol.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

const int kBalizas[] = {100, 103, 104, 107, 108, 109, 110, 150, 151, 152, 154, 155};
const int kPuntos[] = {300, 301, 302, 303, 304};
const int kCabeceras[] = {310, 311, 312};

template <class F>
void Sin_Fallo_Ajeno(F f)
{
    try {
        f();
    } catch (const TErrorPr&) {
        // A refused record is the expected answer to bad bytes.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums);
    if (size < 1 || size > 4096) return 0;
    const uint8_t eleccion = data[0];
    const uint8_t* b = data + 1;
    const int n = static_cast<int>(size - 1);
    for (int L = 3; L <= n; ++L) {
        Sin_Fallo_Ajeno([&] {
            int faltan = 0;
            const bool completo = TProtocoloGarmin::Faltan_Bytes(b[2], b, L, faltan);
            if (!completo && faltan < 1) __builtin_trap();
            if (completo && faltan != 0) __builtin_trap();
        });
    }
    std::vector<uint8_t> trama(b, b + n);
    const int largo = TProtocoloGarmin::Quita_DLE_Dobles(trama);
    if (largo > n) __builtin_trap();
    TPaqueteRx p;
    TRegistroGarmin r(b, b + n);
    Sin_Fallo_Ajeno([&] {
        p.Lee_Trama(trama.data(), largo);
        r = p.Datos;
    });
    const TPaqueteRx paquete(p.Id, r);
    Sin_Fallo_Ajeno([&] {
        TBaliza baliza(nullptr);
        Lee_Baliza_Garmin(r, kBalizas[eleccion % 12], baliza);
    });
    Sin_Fallo_Ajeno([&] {
        TPuntVol punto;
        Lee_Punto_Track_Garmin(r, kPuntos[eleccion % 5], punto);
    });
    Sin_Fallo_Ajeno([&] {
        TVolGPS track(nullptr);
        Lee_Cabecera_Track_Garmin(r, kCabeceras[eleccion % 3], track);
    });
    Sin_Fallo_Ajeno([&] {
        TRuta ruta(nullptr);
        Lee_Cabecera_Ruta_Garmin(r, 201 + (eleccion & 1), ruta);
    });
    Sin_Fallo_Ajeno([&] {
        TTempsUTC t;
        Lee_Fecha_Hora_Garmin(r, 600, t);
    });
    Sin_Fallo_Ajeno([&] {
        TDatosGPSActual d;
        Lee_Posicion_Garmin(r, d);
    });
    Sin_Fallo_Ajeno([&] {
        TDatosGPSActual d;
        Lee_PVT_Garmin(r, 800, d, (eleccion & 2) != 0);
    });
    Sin_Fallo_Ajeno([&] {
        DString texto, extra;
        TProtocoloGarmin::Lee_Producto(paquete, texto, extra);
    });
    Sin_Fallo_Ajeno([&] {
        TProtCaps caps;
        DString extra;
        TProtocoloGarmin::Lee_Protocolos(TPaqueteRx(253, r), caps, extra);
    });
    return 0;
}
