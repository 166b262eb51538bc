#include "gps/TProtocoloNMEA.h"

#include <string>

#include "base/RegistraComun.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"
#include "gps/TPuertoCom.h"

namespace {

constexpr char kParada[] = "Stopped";

}  // namespace

TProtocoloNMEA::TProtocoloNMEA() : TProtocolo_Terminal("NMEA", '$', 500, "NMEA") {}

bool TProtocoloNMEA::Admite_Tiempo_Real() const { return true; }

void TProtocoloNMEA::Identifica(TEventoGPS* /*poster*/, DString& producto, TPuertoCom& puerto,
                                const std::atomic<bool>* parar, bool insistir)
{
    if (insistir) {
        RegistraComun("Not Trying NMEA protocol... ", true);
        producto = "NMEA";
        return;
    }
    puerto.Purga();
    RegistraComun("Trying NMEA protocol...", true);
    DString anterior;
    for (int i = 0; i < 5; ++i) {
        std::string linea;
        TErrorPr error;
        int32_t esperado = 0;
        if (Lee_Sentencia(puerto, linea, true, esperado, error) < 0) error.Lanza();
        TMensajeNMEA m;
        if (!m.Lee(linea.c_str(), error)) error.Lanza();
        TDatosGPSActual record;
        if (m.Trata_Sentencia(record, &puerto.Config_Puerto, anterior.c_str()) || m.Tipo == "GSV") {
            producto = "NMEA";
            RegistraComun("NMEA protocol detected!", true);
            return;
        }
        anterior = m.Tipo;
        if (parar && parar->load()) Lanza_ErrorPr(1, kParada, "");
    }
    Lanza_ErrorPr(1, "Error in NMEA sentence received", "");
}
