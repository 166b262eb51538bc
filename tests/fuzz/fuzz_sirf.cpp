// SiRF binary frames and the automatic detection's reader: the input waits in the receive buffer
// of a closed port (TProtocolo_Sirf::Lee_Paquete reads the port only for missing bytes, which
// ends the input as a port error); every packet read goes through the navigation and tracker
// readers, and the whole input through TThreadComm::Reconoce_Receptor. A packet never holds more
// than 500 bytes, a position taken is finite, and a recognition keeps to its counts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocolo_Sirf.h"
#include "gps/TPuertoCom.h"
#include "gps/TThreadComm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums);
    if (size > 100000) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    if (const char* p = TThreadComm::Reconoce_Receptor(bytes)) {
        if (std::strcmp(p, "NMEA") == 0 && bytes.size() < 40) __builtin_trap();
        if (std::strcmp(p, "Sirf") == 0 && bytes.find("\xA0\xA2") == std::string::npos) __builtin_trap();
    }

    TPuertoCom puerto;
    puerto.Recibido = bytes;
    VectorDatosGPSActual lista;
    try {
        for (int i = 0; i < 10000; ++i) {
            TPaqueteSirf paquete;
            TErrorPr error(1, "", "");
            const size_t antes = puerto.Recibido.size();
            if (TProtocolo_Sirf::Lee_Paquete(puerto, paquete, error)) {
                if (paquete.Longitud > TProtocolo_Sirf::kMaxLongitud) __builtin_trap();
                if (TProtocolo_Sirf::Lee_Navegacion(paquete, lista)) {
                    const TDatosGPSActual& r = lista[lista.First_Index()];
                    if (r.Fix && !(std::isfinite(r.Posicion.latitud) && std::isfinite(r.Posicion.longitud)))
                        __builtin_trap();
                }
                TProtocolo_Sirf::Lee_Satelites(paquete, lista);
            }
            if (puerto.Recibido.size() >= antes) break;
        }
    } catch (const TXErrorRScom&) {
        // The input ran out: the closed port was read.
    }
    return 0;
}
