// Digifly memory images: the input is S (3 bytes, high byte first) and what followed it (the
// memory and its 4-byte trailer), read by TProtocoloGraviter::Lee_Memoria as the download does,
// one track per flight on every other input. Every point with a position has a finite one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocoloGraviter.h"
#include "tracks/TVolGPS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums);
    if (size < 3 || size > 200000) return 0;
    static TProtocoloGraviter digifly;
    const int32_t inicio = (data[0] << 16) | (data[1] << 8) | data[2];
    const std::string bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
    VectorP<TVolGPS> tracks(1, 1, true);
    try {
        digifly.Lee_Memoria(nullptr, tracks, inicio, bytes, nullptr, size % 2 == 0);
    } catch (const TErrorPr&) {
    }
    for (int t = 0; t < tracks.Num(); ++t)
        for (int i = 0; i < tracks[t].Num_Points(); ++i) {
            const TPuntVol& p = tracks[t].puntos[i];
            if ((p.flags & 1) && (!std::isfinite(p.posicion.latitud) || !std::isfinite(p.posicion.longitud)))
                std::abort();
        }
    return 0;
}
