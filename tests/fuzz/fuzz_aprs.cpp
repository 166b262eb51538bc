// APRS controller lines: each line of the input through TProtocolo_APRS::Lee_Linea_APRS on datum 0.
// A line that gives a position leaves a finite one within the globe, a station or object name
// of at most 9 characters, and texts of at most 255 bytes without control characters.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "base/TConfigPuertos.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocolo_APRS.h"

namespace {

void Comprueba_Texto(const DString& texto)
{
    const size_t n = std::strlen(texto.c_str());
    if (n > TProtocolo_APRS::kMaxTexto) std::abort();
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(texto.c_str()[i]) < 0x20) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums);
    if (size > 100000) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TConfigPuerto puerto(nullptr);
    puerto.Datum = 0;
    size_t inicio = 0;
    while (inicio <= bytes.size()) {
        size_t fin = bytes.find('\n', inicio);
        if (fin == std::string::npos) fin = bytes.size();
        const std::string linea = bytes.substr(inicio, fin - inicio);
        inicio = fin + 1;
        TDatosGPSActual record;
        TErrorPr error;
        if (!TProtocolo_APRS::Lee_Linea_APRS(linea.c_str(), record, &puerto, error)) continue;
        if (!std::isfinite(record.Posicion.latitud) || !std::isfinite(record.Posicion.longitud) ||
            std::fabs(record.Posicion.latitud) > 90.0 || std::fabs(record.Posicion.longitud) > 180.0)
            std::abort();
        const size_t nombre = std::strlen(record.Nombre_Movil.c_str());
        if (nombre == 0 || nombre > 9) std::abort();
        Comprueba_Texto(record.Texto_Extra1);
        Comprueba_Texto(record.Texto_Posicion);
    }
    return 0;
}
