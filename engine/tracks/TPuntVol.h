// One recorded position of a track (TPuntVol) with its time, altitudes, instrument values and two
// optional owned objects: the data of the segment it starts (TDatosTramoTrack) and its attached
// files. Missing values keep the construction values (altitudes below -999, a negative
// satellite count...).
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TTemps.h"
#include "base/vector2D.h"
#include "geodesy/TPuntoCoord.h"

class TContenedor;
class TItemXML;

// The attributes of a segment of a track, carried by its first point; -1 values are unset.
class TDatosTramoTrack {
public:
    // Colour -1, empty text, widths -1, attribute -1, no draw slot, no attachments.
    TDatosTramoTrack();
    // A segment of that colour, the rest as above.
    explicit TDatosTramoTrack(int32_t colour);
    TDatosTramoTrack(const TDatosTramoTrack&) = delete;
    TDatosTramoTrack& operator=(const TDatosTramoTrack&) = delete;
    // Deletes the attachments.
    virtual ~TDatosTramoTrack();

    // True when nothing is set (writers leave such data out).
    bool Vacio() const;

    int32_t color;            // segment colour; -1: the track's
    DString texto;            // name or description of the segment
    int16_t ancho;            // line width in pixels; below 1 unset
    float ancho_metros;       // line width in metres; 0 or less unset
    int16_t atributo;         // line style; negative unset
    const void* draw_slot;    // the drawing's visibility rectangle; not owned, not copied
    TContenedor* contenedor;  // attached files; owned
};

class TPuntVol {
public:
    // Bits of the found-coordinates set that Read_GPX_Attribute fills.
    static constexpr uint32_t kLatitudLeida = 1;
    static constexpr uint32_t kLongitudLeida = 2;
    // At or below this an altitude is missing.
    static constexpr float kAltitudMinima = -999.0f;

    // A reset point: no position, null time, continuing its segment, no segment data.
    TPuntVol();
    // A reset point, then assigned from other.
    TPuntVol(const TPuntVol& other);
    // Copies every value; segment data and attachments are copied into objects of this point's
    // own (or deleted when other has none).
    TPuntVol& operator=(const TPuntVol& other);
    // Deletes the attachments and the segment data.
    virtual ~TPuntVol();

    // The construction values; the owned pointers are nulled without deleting anything.
    void Reset();
    // Position, GPS and barometric altitude all set to the value.
    void Set_Altitudes(float altitude);
    // The altitude that statistics and files use (position, GPS or barometric).
    float Best_Altitude() const;
    // The position is a valid one.
    bool Is_Valid() const;
    // Moves the position between datums (-1 the current one).
    void Change_Datum(int from, int to);
    // True with an attachment container or segment data.
    bool Has_Extra_Data() const;
    // One attribute or child of a GPX "trkpt": "lat" and "lon" (setting kLatitudLeida and
    // kLongitudLeida in found when they are finite numbers), "ele", "time", "sat"; others ignored.
    void Read_GPX_Attribute(const char* key, const DString& value, uint32_t& found);
    // Appends the point to parent as a "trkpt" element: lat and lon (WGS 84, 6 decimals), then
    // "ele" when the altitude is present, "time" when set, "sat" when counted.
    void Write_GPX(TItemXML& parent) const;

    // The TRK point line in coordinate system system ("T  ", the position, date and time with
    // milliseconds, "s" or "N", best altitude or -9999, the instrument values, "-1", heading),
    // then its segment line and attachment lines when it has any; ends in CR LF.
    void Write_TRK_Line(DString& out, int system) const;

    // One IGC B record into this point (TVolGPS_IGC.cpp): time on the running date fecha
    // (moved a day on when it falls more than 23 h before it; fecha then becomes the point's
    // time), WGS 84 position in the current datum, pressure and GNSS altitudes, validity
    // letter and flags, continuing its segment. False for a line under 35 characters, a bad
    // hemisphere letter or a position the datum shift refuses.
    bool Read_IGC_B(const char* linea, TTempsUTC& fecha);

    TPuntoCoord posicion;          // altitude here is the position altitude
    TTempsUTC tiempo;              // UTC time of the fix; null when unknown
    uint8_t continua_tramo;        // 1: continues the previous point's segment
    float altitud_gps;             // -9000 when none
    float altitud_baro;            // -9000 when none
    TContenedor* contenedor;       // attached files; owned
    uint8_t flags;                 // bit 0 valid fix, bit 1 valid altitude, bits 2-4 quality
    char validez_igc;              // 'A' or 'V' from an IGC record; 0 none
    float velocidad_suelo;
    float velocidad_aire;
    float velocidad_viento;        // negative: none
    int32_t direccion_viento;
    float vario;                   // -1000: none
    float temperatura;             // -1 or less: none
    int8_t satelites;              // negative: none
    float rumbo;                   // -1: none
    int32_t pantalla_x, pantalla_y;
    vector3D posicion_proyectada;
    TDatosTramoTrack* tramo;       // segment data; owned
    float distancia_inicio;        // metres along the track; -1 not computed
    float distancia_ruta;          // metres along the followed route; -1 none
};
