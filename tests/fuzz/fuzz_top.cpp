// Aircotec download lines: the first byte chooses the TOP's reader (TProtocoloTOP::Lee_Linea_TOP)
// or the PWC's (the first line through Lee_Cabecera_PWC, the others through Lee_Posicion_PWC); the
// rest are lines, each read until one fails. Every point taken has a finite position on the
// globe.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocoloTOP.h"
#include "tracks/TVolGPS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums);
    if (size == 0 || size > 100000) return 0;
    const bool pwc = data[0] & 1;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    static TProtocoloTOP top;
    static TProtocoloAircotec_XC_MXP xc;
    TVolGPS vuelo(nullptr);
    TEstadoDescargaTOP estado;
    estado.vuelo = &vuelo;
    size_t inicio = 0;
    try {
        while (inicio <= bytes.size()) {
            size_t fin = bytes.find('\n', inicio);
            if (fin == std::string::npos) fin = bytes.size();
            const std::string linea = bytes.substr(inicio, fin - inicio);
            inicio = fin + 1;
            if (!pwc) {
                if (!top.Lee_Linea_TOP(linea, estado, nullptr)) break;
            } else if (estado.primera) {
                xc.Lee_Cabecera_PWC(linea, estado);
            } else {
                xc.Lee_Posicion_PWC(linea, estado);
            }
        }
    } catch (const TErrorPr&) {
    }
    for (int i = 0; i < vuelo.Num_Points(); ++i) {
        const TPuntoCoord& c = vuelo.puntos[i].posicion;
        if (!std::isfinite(c.latitud) || !std::isfinite(c.longitud) || std::fabs(c.latitud) > 100.0 ||
            std::fabs(c.longitud) > 400.0)
            std::abort();
    }
    vuelo.Recalculate(0, true);
    return 0;
}
