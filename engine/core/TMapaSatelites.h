// The satellite view: the satellites read from the receiver's raw satellite sentences (the
// engine's own "$OLMSIRFGSV" line, or NMEA GSV and GSA), and their screen: a sky plot at azimuth
// and elevation, twelve signal bars and a status text with the fix and the PDOP. The main
// program's satellites page owns one, feeds it with Lee_Satelites and paints it with Pinta.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TRectIG.h"
#include "base/Vector.h"
#include "graphics/DibIG.h"

class IDC;

// One satellite in view.
struct TInfoSatelite {
    int32_t PRN = 0;                       // satellite number
    int32_t reservado[4] = {0, 0, 0, 0};   // set to 0
    double elevacion = 0;                  // degrees: 0 horizon, 90 zenith
    double azimut = 0;                     // degrees clockwise from north
    double intensidad = 0;                 // signal strength for the bars, 0 to 100
    uint8_t usado = 0;                     // used in the fix
};

class TMapaSatelites {
public:
    // No satellites, flags and dilutions 0, no picture.
    TMapaSatelites();
    TMapaSatelites(const TMapaSatelites&) = delete;
    TMapaSatelites& operator=(const TMapaSatelites&) = delete;
    // Deletes the satellites and the picture.
    ~TMapaSatelites();

    // Replaces the list from the raw sentences of texto; fix and hay_datos are the caller's flags.
    // The "$OLMSIRFGSV" line, when present, is read alone (PDOP and HDOP then take dilucion);
    // otherwise every "$GPGSV" sentence and the first "$GPGSA".
    void Lee_Satelites(const DString& texto, bool fix, bool hay_datos, float dilucion);
    // Paints the status text, the bars and the sky into rect (portrait or landscape layout).
    void Pinta(IDC& dc, TRectIG& rect, bool);
    // The status text: no data, no fix, or the fix with " 3D"/" 2D", then the PDOP.
    void Pintar_Visor_Valores(IDC& dc, TRectIG& rect);
    // Twelve signal bars of the first twelve satellites, green when used in the fix.
    void Pinta_Barras_Intensidad(IDC& dc, TRectIG& rect);
    // The sky plot: the picture "satelites.bmp", two circles, the axes, N S W E and the labels.
    void Pinta_Cielo_Satelites(IDC& dc, TRectIG& rect);

    // Satellites read.
    int Num_Satelites() const { return satelites.Num(); }
    // Satellite i (0 to Num_Satelites() - 1).
    const TInfoSatelite& Satelite(int i) const { return satelites[i]; }
    // Where Pinta_Cielo_Satelites puts a satellite of that elevation and azimuth in a sky of
    // centre (cx, cy) and radius r; elevations are taken within 0 to 90.
    static TPointIG Posicion_Cielo(int cx, int cy, int r, double elevacion, double azimut);

    TDibIG fondo;                          // the sky picture, loaded on first paint
    uint8_t fondo_fallido = 0;             // a load was tried and failed; not tried again
    VectorP<TInfoSatelite> satelites;      // owning
    uint8_t hay_datos = 0;                 // the caller's flag: satellite data is available
    uint8_t fix = 0;                       // a 2D or 3D fix
    uint8_t fix_3d = 0;                    // the fix is 3D
    double PDOP = 0;                       // dilutions of precision
    double HDOP = 0;
    double VDOP = 0;

private:
    // The "$OLMSIRFGSV" line from position inicio.
    void Lee_Sirf(const char* texto, int inicio, float dilucion);
    // Every "$GPGSV" sentence, then the first "$GPGSA".
    void Lee_NMEA(const char* texto);
    // Appends a satellite; a PRN of 0 or less adds nothing.
    void Anyade(int32_t prn, double elevacion, double azimut, double intensidad, bool usado);
};
