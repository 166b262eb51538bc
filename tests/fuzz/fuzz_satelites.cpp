// The satellite view's reading: the input is the raw satellite text handed to
// TMapaSatelites::Lee_Satelites (the engine's own "$OLMSIRFGSV" line, or GSV and GSA sentences),
// read twice into one view, as the satellites page does on every update. Every satellite taken
// has a PRN above 0 and finite values, an NMEA strength is at most 100, and the sky places
// each one inside the plot.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "core/TMapaSatelites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size > 200000) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const DString texto(bytes.c_str());
    const bool nmea = std::strstr(texto.c_str(), "$OLMSIRFGSV") == nullptr;
    TMapaSatelites mapa;
    for (int vez = 0; vez < 2; ++vez) {
        mapa.Lee_Satelites(texto, vez == 0, true, 1.5f);
        for (int i = 0; i < mapa.Num_Satelites(); ++i) {
            const TInfoSatelite& s = mapa.Satelite(i);
            if (s.PRN <= 0) __builtin_trap();
            if (!std::isfinite(s.elevacion) || !std::isfinite(s.azimut) || !std::isfinite(s.intensidad))
                __builtin_trap();
            if (nmea && s.intensidad > 100) __builtin_trap();
            const TPointIG p = TMapaSatelites::Posicion_Cielo(100, 100, 50, s.elevacion, s.azimut);
            if (std::abs(p.x - 100) > 51 || std::abs(p.y - 100) > 51) __builtin_trap();
        }
        if (!std::isfinite(mapa.PDOP) || !std::isfinite(mapa.HDOP) || !std::isfinite(mapa.VDOP)) __builtin_trap();
    }
    return 0;
}
