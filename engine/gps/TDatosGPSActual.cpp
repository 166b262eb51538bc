/*
 * Makes GPS records, copies them into track points and builds their satellite text.
 * Inicia_Satelites must come before the Anyade_Satelite calls, since it starts the text to which
 * they append. The list is created with one record and can be cut back to it.
 */
#include "gps/TDatosGPSActual.h"

#include <new>

#include "tracks/TPuntVol.h"

namespace {
// The barometric altitude of a track point that has none.
constexpr float kSinAltitudBaro = -1000.0f;
}

TDatosGPSActual* TDatosGPSActual::GetDatosGPSActual()
{
    // The nothrow form is what makes a failed allocation return null instead of throwing.
    return new (std::nothrow) TDatosGPSActual();
}

bool TDatosGPSActual::Copia_A_Punto(TPuntVol& point) const
{
    point.posicion = Posicion;
    point.tiempo = Hora;
    point.satelites = static_cast<int8_t>(static_cast<uint8_t>(Satelites & 0xFF));
    point.velocidad_suelo = Velocidad;
    // Set first as the default; a valid barometric altitude overwrites it below.
    point.altitud_baro = kSinAltitudBaro;
    point.altitud_gps = Posicion.altitud;
    const bool rumbo = Rumbo >= 0;
    if (rumbo) point.rumbo = Rumbo;
    if (Hay_Vario) point.vario = Vario;
    if (Hay_Velocidad_Aire) point.velocidad_aire = Velocidad_Aire;
    if (Hay_Altitud_Baro) point.altitud_baro = Altitud_Baro;
    if (Hay_Temperatura) point.temperatura = Temperatura;
    return rumbo;
}

void TDatosGPSActual::Inicia_Satelites(int canales)
{
    Texto_GSA = "";
    Texto_Satelites.Dsprintf("$OLMSIRFGSV,%d,12,", canales);
}

void TDatosGPSActual::Anyade_Satelite(int id, float elevation, float azimuth, float signal, bool used)
{
    DString t;
    t.Dsprintf("%d,%g,%g,%g,%d,", id, static_cast<double>(elevation), static_cast<double>(azimuth),
               static_cast<double>(signal), used ? 1 : 0);
    Texto_Satelites += t;
}

VectorDatosGPSActual::VectorDatosGPSActual() : VectorP<TDatosGPSActual>(20, 1000, true)
{
    Inserta_En(new TDatosGPSActual());
}

void VectorDatosGPSActual::Borra_Excepto_Primero()
{
    // Going downwards keeps the remaining indices right, as each removal closes the gap behind it.
    for (int i = Num() - 1; i > 0; --i) Elimina(i);
}
