/*
 * Builds the errors of protocol operations and logs them while they are built, so that an error
 * handed back instead of thrown is logged too.
 */
#include "gps/TErrorPr.h"

#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TRegistra.h"

TErrorPr::TErrorPr(uint8_t codigo, const char* mensaje, const char* detalle, const char* extra)
    : Mensaje(mensaje), Codigo(codigo)
{
    try {
        Detalle = detalle;
        if (extra && *extra) {
            Detalle += " ";
            Detalle += extra;
        }
    } catch (...) {
        // The detail could not be had in full: say so after what it holds.
        Detalle += "(...)";
    }
    if (!Mensaje.IsEmpty() && Registro_GPS) Registro_GPS->Registra_Error_Comm(Mensaje.c_str(), Detalle.c_str());
}

void Lanza_ErrorPr(uint8_t codigo, const char* mensaje, const char* detalle, const char* extra)
{
    throw TErrorPr(codigo, mensaje, detalle, extra);
}

// A null or empty detail is replaced before the base constructor runs, because that constructor
// already writes the log entry.
TErrorPrNoResponde::TErrorPrNoResponde(const char* detalle)
    : TErrorPr(1, Texto_Idioma_GPS(kIdiErrorRecepcion),
               detalle && *detalle ? detalle : "No contesta - TErrorPrNoResponde")
{
    No_Responde = true;
}
