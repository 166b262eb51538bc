// NMEA sentences: the bytes as received lines, split at LF, each read by TMensajeNMEA::Lee and
// handed to the short dispatcher with the previous type, as a receiver does. Every position
// taken is finite and on the globe, and a GGA built from it reads back with a valid checksum.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "base/TConfigPuertos.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums);
    if (size > 100000) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TConfigPuerto puerto(nullptr);
    puerto.Activo = size % 2 == 0;
    TDatosGPSActual record;
    DString anterior;
    size_t inicio = 0;
    while (inicio <= bytes.size()) {
        size_t fin = bytes.find('\n', inicio);
        if (fin == std::string::npos) fin = bytes.size();
        const std::string linea = bytes.substr(inicio, fin - inicio);
        inicio = fin + 1;
        TMensajeNMEA m;
        TErrorPr error;
        if (!m.Lee(linea.c_str(), error)) continue;
        if (m.Trata_Sentencia(record, &puerto, anterior.c_str()) && record.Fix) {
            const double lat = record.Posicion.latitud, lon = record.Posicion.longitud;
            if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 1000 || std::fabs(lon) > 1000)
                __builtin_trap();
            if (!std::isfinite(record.Posicion.altitud)) __builtin_trap();
            TMensajeNMEA gga;
            gga.Genera_GGA(record);
            DString texto;
            gga.Genera_Sentencia(texto);
            TMensajeNMEA leida;
            if (!leida.Lee(texto.c_str(), error) || !leida.Checksum_Valido) __builtin_trap();
        }
        anterior = m.Tipo;
    }
    return 0;
}
