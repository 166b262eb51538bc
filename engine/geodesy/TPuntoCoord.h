// The value types in which positions are held and converted: the stored position TPuntoCoord,
// the latitude/longitude point TPuntoGrados, the UTM zone TZonaUTM and point TPuntoUTM, the point
// of any coordinate system TPuntoProy and the projected point with a zone name TPuntoProyZona;
// and the coordinate vector VectorQ<TPuntoCoord> of polylines. Angles are decimal degrees
// (longitude positive east), lengths metres. The UTM members (bands, re-zoning) are defined with
// the Transverse Mercator formulas in UTM.cpp.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"
#include "base/vector2D.h"

class TFicheroOLM;

// Longitude of a stored position that holds no position.
constexpr double kSinPosicion = 200;
// Altitude of a UTM point that has none.
constexpr float kSinAltitudUTM = -9999;
// False northing of the southern UTM bands 'A' to 'M'.
constexpr double kFalsoNorteSur = 10000000;
// Largest distance, in metres, of a UTM northing from its false northing.
constexpr double kMaxNorteUTM = 9886785;
// Largest absolute UTM easting accepted.
constexpr double kMaxEsteUTM = 40000000;

// Latitude/longitude point: x longitude, y latitude (degrees), and an altitude.
class TPuntoGrados : public vector2D {
public:
    // Altitude 0; x and y are for the caller to set.
    TPuntoGrados() : altitud(0) {}
    TPuntoGrados(const TPuntoGrados&) = default;
    TPuntoGrados& operator=(const TPuntoGrados&) = default;

    // True when |x| <= 182, |y| <= 92 and the point is not (0, 0) (both below 0.000001).
    bool Valido() const;
    // Reads double x, y and altitude; false, the point unchanged, when the file ends first.
    bool Lee(TFicheroOLM& f);
    // Writes double x, y and altitude; false when the write failed.
    bool Guarda(TFicheroOLM& f) const;

    double altitud;  // metres
};

// Stored position, in the current datum unless an operation says otherwise.
class TPuntoCoord {
public:
    // No position: longitude 200, latitude 0, altitude 0.
    TPuntoCoord() : altitud(0), longitud(kSinPosicion), latitud(0) {}
    TPuntoCoord(const TPuntoCoord&) = default;
    TPuntoCoord& operator=(const TPuntoCoord&) = default;

    // True when |longitude| < 190 and |latitude| < 100.
    bool Definido() const;
    // TPuntoGrados::Valido of the longitude and latitude.
    bool Valido() const;
    // Longitude, latitude and altitude (narrowed to float) from g.
    void Set_Grados(const TPuntoGrados& g);
    // Copies longitude, latitude and altitude into g; always true.
    bool A_Grados(TPuntoGrados& g) const;
    // Longitude from v.x and latitude from v.y; altitude untouched.
    void Set_XY(const vector2D& v);
    // Copies longitude to v.x and latitude to v.y.
    void A_XY(vector2D& v) const;
    // Longitude and latitude widened from floats; altitude untouched.
    void Set_Float(float lon, float lat);
    // Shifts the position from datum `from` to datum `to` (any negative: the current datum);
    // nothing happens when they resolve to the same datum, beyond 89.9 degrees of latitude, or
    // when the shift fails.
    void Cambia_Datum(int from, int to);
    // True when longitudes and latitudes each differ by less than 0.000001 degrees.
    bool operator==(const TPuntoCoord& o) const;
    // sqrt(dz^2 + horizontal^2), dz the altitude difference taken in single precision.
    double Distancia_3D(const TPuntoCoord& o, double horizontal) const;

    float altitud;    // metres
    double longitud;  // degrees, positive east
    double latitud;   // degrees, positive north
};

// Appends " x=", the longitude, "y=" and the latitude in the string's float precision.
DString& operator<<(DString& s, const TPuntoCoord& p);

// UTM zone: number and latitude band letter.
class TZonaUTM {
public:
    // Zone 0, band 0 (no zone).
    constexpr TZonaUTM() : huso(0), banda(0) {}
    constexpr TZonaUTM(int numero, char letra) : huso(static_cast<int8_t>(numero)), banda(letra) {}

    // From a text of two or more characters: the number from the first two, the band the third
    // upper-cased ('T' for a text of exactly two); a null or shorter text changes nothing.
    void Set(const char* text);
    // "%02d" of the number and the band letter; empty when number and band are both 0.
    DString Texto() const;
    // True for bands 'A' to 'M', whose northings carry the false northing of 10,000,000 m.
    bool Es_Sur() const { return banda >= 'A' && banda <= 'M'; }
    // True when the zone numbers are equal (bands ignored).
    bool Mismo_Huso(const TZonaUTM& o) const { return huso == o.huso; }
    // The band of a latitude in degrees: 'C' to 'X' by 8 degrees (the equator is 'M', -80 is
    // 'C'), 'A' below -80, 'Z' above 84; a latitude that is not a number changes nothing.
    void Set_Banda_Latitud(double lat);
    // The band of a northing: with north set, 'N' to 'Z' from the northing with no false
    // northing ('N' at 0, 'T' below); otherwise 'M' to 'A' from 10,000,000 - northing ('T' for a
    // negative northing).
    void Set_Banda_Norte(double y, bool north);
    // 'T' for 'N' or 'n', otherwise 'G'.
    void Set_Banda_Hemisferio(char letra);

    int8_t huso;  // zone number, 1..60 for real zones
    char banda;   // band letter
};

// UTM point: x easting (with the false easting of 500,000 m), y northing (with the false northing
// of 10,000,000 m for bands 'A' to 'M', none otherwise).
class TPuntoUTM : public vector2D {
public:
    // (0, 0), no zone, no altitude (-9999).
    TPuntoUTM() : altitud(kSinAltitudUTM) {}
    TPuntoUTM(const TPuntoUTM&) = default;
    TPuntoUTM& operator=(const TPuntoUTM&) = default;

    // Reads double x, y, float altitude, zone number and band bytes; false, the point unchanged,
    // when the file ends first.
    bool Lee(TFicheroOLM& f);
    // Writes the same; false when the write failed.
    bool Guarda(TFicheroOLM& f) const;
    // For bands 'A' to 'M': northing less 10,000,000 and band 'T' (compares across the equator).
    void Quita_Falso_Norte();
    // Re-expresses u in the zone number and band of zona through latitude/longitude on the current
    // datum; true and no change when the zone numbers are already equal. False, error set, when
    // a conversion fails.
    static bool Cambia_Zona(TPuntoUTM& u, const TZonaUTM& zona, DString& error);

    TZonaUTM zona;
    float altitud;  // metres; -9999 none
};

// Point in any coordinate system: type 0 UTM (x easting, y northing, zone), 1 latitude/longitude
// (x longitude, y latitude), any other value a projection type identifier.
class TPuntoProy : public vector2D {
public:
    // Latitude/longitude with no position: type 1, x 200, y 0, altitude 0, no zone.
    TPuntoProy() : vector2D(kSinPosicion, 0), altitud(0), tipo(1) {}
    TPuntoProy(const TPuntoProy&) = default;
    // Type 1 from a position, no zone.
    explicit TPuntoProy(const TPuntoCoord& p)
        : vector2D(p.longitud, p.latitud), altitud(p.altitud), tipo(1) {}
    TPuntoProy& operator=(const TPuntoProy&) = default;

    // Type 1, x, y and altitude from the position; zone untouched.
    void Set_Coord(const TPuntoCoord& p);
    // Type 1, x, y and altitude (narrowed to float) from g; zone untouched.
    void Set_Grados(const TPuntoGrados& g);
    // Type 0, x, y, zone and altitude of u.
    void Set_UTM(const TPuntoUTM& u);
    // Type 1: |x| < 190 and |y| < 100; other types: |x| > 0.001 or |y| > 0.001.
    bool Valido() const;
    // Type 1: latitude clamped to -90..90. Type 0: a northing farther than 9,886,785 m from its
    // false northing is brought to 9,886,784 m from it. Other types unchanged.
    void Limita_Y();
    // Type 1: longitude clamped to -180..180. Type 0: a zone number below 1 becomes zone 1 with
    // easting 250,000, one above 60 zone 60 with easting 750,000. Other types unchanged.
    void Limita_X();

    float altitud;  // metres
    int8_t tipo;    // coordinate-system identifier
    TZonaUTM zona;  // meaningful for type 0
};

// Projected point with the grid-zone or sheet text a projection attaches to it.
class TPuntoProyZona : public vector3D {
public:
    // (0, 0, 0), no zone text, north flag clear.
    TPuntoProyZona() : norte(false) {}

    DString zona;  // zone or sheet text
    bool norte;    // set by the UTM, British and Irish grids
};

// The coordinate vector of polylines; its members are built once, in the library.
extern template class VectorQ<TPuntoCoord>;
