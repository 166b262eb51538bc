// The value types in which positions are held and converted: the stored position TPuntoCoord,
// the latitude/longitude point TPuntoGrados, the UTM zone TZonaUTM and point TPuntoUTM, the point
// of any coordinate system TPuntoProy and the projected point with a zone name TPuntoProyZona;
// and the coordinate vector VectorQ<TPuntoCoord> of polylines. Angles are decimal degrees
// (longitude positive east), lengths metres.
//
// The members are defined by topic:
// - TPuntoCoord.cpp: TPuntoCoord's validity, degrees and x/y access, datum change and plane
//   distance; reading and writing the tokens of TPuntoGrados and TPuntoUTM; TPuntoUTM's false
//   northing; TPuntoProy's setters, validity and limits; TZonaUTM's Set and Texto.
// - Conversiones.cpp: the conversions between coordinate systems (TPuntoCoord's A_UTM, Set_UTM,
//   Get_Sistema, Set_Sistema, Lee, Guarda; TPuntoProy's A_Coord, A_Grados, A_UTM, Cambia_Datum,
//   Cambia_Tipo, Set_Zona; TPuntoUTM::Set_Zona).
// - Distancias.cpp: distances and bearings (Distancia, Distancia_Elipsoide, Rumbo, Diferencia,
//   Diferencia_UTM, Norte_En).
// - TextosCoord.cpp: coordinate texts, written and parsed (Texto*, Set_Texto, Set_Palabras,
//   Graba_Texto, Letra_*, Minutos_*, Set_IGC, Set_Textos*).
// - Rectangulos.cpp: the comparisons and bounds of TPuntoProy and TPuntoUTM (Compara*, Min_*,
//   Max_*) beside the rectangle members.
// - UTM.cpp: the UTM bands and re-zoning (TZonaUTM::Set_Banda_*, TPuntoUTM::Cambia_Zona), with the
//   Transverse Mercator formulas.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"
#include "base/vector2D.h"

class TFicheroOLM;
class TPalabrasStr;
class TPuntoUTM;

// True for degrees that are finite, with |latitude| <= 90 and |longitude| <= 180: what a position
// read from outside data may hold.
bool Grados_En_Rango(double lon, double lat);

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

    // Distance in metres from a to b (x longitude, y latitude, degrees of the current datum) by
    // mode: 1 or 2 great circle on a sphere of 6,371,000 m (the equirectangular value below
    // 10 m), 3 the short-line formula on the ellipsoid of datum 0 (the great circle for nearly
    // antipodal points), 4 equirectangular at 111,194.92664455874 m per degree, 5 the sum of
    // 0.7 times the longitude difference and the latitude difference in those metres; any other
    // mode 0. Longitude differences are taken the short way round.
    static double Distancia(const TPuntoGrados& a, const TPuntoGrados& b, int mode);
    // Bearing from `from` to `to` in radians clockwise from north: mode 0 the ellipsoidal
    // azimuth (Distancia_Elipsoide; -1 when it fails), any other mode the flat bearing of the
    // longitude difference scaled by cos(latitude of from) against the latitude difference, in
    // 0..2pi (-1 for points closer than 1e-8 degrees on both axes).
    static float Rumbo(const TPuntoGrados& from, const TPuntoGrados& to, int mode);
    // The azimuth from `from` to `to` on the current datum's ellipsoid, radians in (0, 2pi]
    // (2pi due north; 0 for coincident points); false, azimuth -1, when the formula fails.
    static bool Distancia_Elipsoide(const TPuntoGrados& from, const TPuntoGrados& to, double& azimuth);

    // 'N' when the latitude is 0 or more, else 'S'.
    char Letra_NS() const;
    // 'E' when the longitude is 0 or more, else 'W'.
    char Letra_EW() const;
    // The minutes of |latitude| with their fraction: |y|*60 - trunc(|y|)*60.
    double Minutos_Lat() const;
    // The minutes of |longitude| with their fraction.
    double Minutos_Lon() const;
    // Appends the latitude in format (0-4, see Texto_Grados; negative: the configured format).
    void Texto_Lat(DString& out, int format) const;
    // Appends the longitude in format (as Texto_Lat).
    void Texto_Lon(DString& out, int format) const;
    // Appends the latitude text, a TAB (tabs) or a blank, and the longitude text.
    void Texto(DString& out, bool tabs, int format) const;
    // out = the 17-character IGC form DDMMmmmNDDDMMmmmE (minutes truncated to thousandths);
    // empty when a coordinate is not finite or out of range.
    void Texto_IGC(DString& out) const;
    // Reads the IGC form; false, the point unchanged, for a text shorter than 17 characters or
    // with a non-digit among characters 0-6 and 8-15.
    bool Set_IGC(const char* text);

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
    // Distance in metres to other by mode: 0 planar in UTM (each in its automatic zone on the
    // current datum; see TPuntoUTM::Distancia), -1 when a conversion fails; other modes as
    // TPuntoGrados::Distancia.
    double Distancia(const TPuntoCoord& other, int mode) const;
    // TPuntoGrados::Rumbo from this position to other.
    float Rumbo(const TPuntoCoord& other, int mode) const;
    // q - p in metres of p's UTM grid (easting and northing differences; both in their automatic
    // zones on the current datum, q re-zoned into p's zone). False, out (0, 0), when either is
    // not Valido or a conversion fails.
    static bool Diferencia_UTM(const TPuntoCoord& p, const TPuntoCoord& q, vector2D& out);

    // Longitude and latitude from u (zone and band of u, current datum, no shift); altitude
    // u's. When u does not convert: no position (longitude 200, latitude 0).
    void Set_UTM(const TPuntoUTM& u);
    // The position in UTM in its automatic zone on the ellipsoid of datum (-1 current), no
    // shift; out's altitude the position's. False, out unchanged, when it does not convert.
    bool A_UTM(TPuntoUTM& out, int datum = -1) const;
    // Reads the binary form: a TPuntoGrados when degrees is set, else a TPuntoUTM (through
    // Set_UTM). False, the position unchanged, when the file ends first.
    bool Lee(TFicheroOLM& f, bool degrees);
    // Writes the binary form: a TPuntoGrados when degrees is set, else a TPuntoUTM (A_UTM on the
    // current datum). False when the write or the conversion failed.
    bool Guarda(TFicheroOLM& f, bool degrees) const;
    // The field form of the text files: system 1 longitude x, latitude y, altitude 0; system 0
    // UTM easting x, northing y (10,000,000 more for bands 'A' to 'M') in zone text, altitude
    // -9999. False, the position unchanged, for other systems; false, no position, when the UTM
    // point does not convert.
    bool Set_Sistema(int system, const char* zone, double x, double y);
    // Writes the field form (see Set_Sistema): system 1 zone "A"; system 0 the zone text and
    // the UTM values on the current datum. False for other systems or a failed conversion.
    bool Get_Sistema(int system, DString& zone, double& x, double& y) const;

    // out = the position in the configured system (setting Coordenadas/Sistema).
    void Texto(DString& out, bool tabs) const;
    // out = the position in system: UTM zone, x and y; latitude/longitude in the configured
    // format; a listed projection's reference form ("---" when it has none). Empty when the
    // position is not Definido.
    void Texto_Sistema(int system, DString& out, bool tabs) const;
    // The first coordinate for element fields, by Coordenadas/Sistema: the longitude text
    // appended, or in UTM (0) the zone number, two blanks and the easting "%06d" appended.
    void Texto_X(DString& out) const;
    // The second coordinate: the latitude text appended, or in UTM out = the northing "%07d".
    void Texto_Y(DString& out) const;
    // out += the field form in system 0 or 1 (Get_Sistema): zone text and the two numbers, each
    // after the first character of separator (a blank when empty). Nothing for other systems or
    // a position with no UTM form.
    void Graba_Texto(DString& out, const char* separator, int system) const;
    // Reads the field form from words first (zone), first + 1 and first + 2; false for fewer
    // than three words, a system other than 0 and 1, or a UTM point that does not convert.
    bool Set_Palabras(const TPalabrasStr& words, int first, int system);
    // The same over a vector of fields.
    bool Set_Palabras(const VecDString& words, int first, int system);
    // Splits text at any of separators into at most three words and reads them (Set_Palabras
    // from word 0).
    bool Set_Texto(const char* text, const char* separators, int system);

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
static_assert(sizeof(TZonaUTM) == 2, "a zone is two bytes");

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

    // The northing in the false-northing form of band ref: 10,000,000 m added or taken away when
    // one of the two bands is southern ('A' to 'M') and the other is not.
    double Norte_En(const TZonaUTM& ref) const;
    // q - p in p's grid: q re-zoned into p's zone and band when the zone numbers differ, its
    // northing taken in p's form. False, out (0, 0), when the re-zoning fails.
    static bool Diferencia(const TPuntoUTM& p, const TPuntoUTM& q, vector2D& out);
    // Grid distance in metres: within a zone or between neighbouring zones (q re-zoned into p's
    // zone) the Euclidean distance, northings in one form; zones farther apart the great circle
    // between the positions on the current datum. -1 when a conversion fails.
    static double Distancia(const TPuntoUTM& p, const TPuntoUTM& q);
    // -1, 0 or 1: by zone number, then by easting.
    static int Compara(const TPuntoUTM& a, const TPuntoUTM& b);
    // -1, 0 or 1: by northing, a's taken in b's form (Norte_En).
    static int Compara_Y(const TPuntoUTM& a, const TPuntoUTM& b);
    // a, with b's zone and easting when a compares above b (Compara); northing and altitude a's.
    static TPuntoUTM Min_X(const TPuntoUTM& a, const TPuntoUTM& b);
    // a, with b's zone and easting when a compares below b; northing and altitude a's.
    static TPuntoUTM Max_X(const TPuntoUTM& a, const TPuntoUTM& b);

    // Re-expresses the point in zona's zone and band when the zone number differs; a failed
    // conversion leaves the point as it was.
    void Set_Zona(const TZonaUTM& zona);

    // Appends the easting: two decimals with Coordenadas/Precision_Display 2, else the nearest
    // whole metre (floor(x + 0.5)).
    void Texto_X(DString& out) const;
    // Appends the northing, as Texto_X.
    void Texto_Y(DString& out) const;
    // Easting and northing from decimal texts, the zone number, band 'T' for hemisphere 'N' or
    // 'n' and 'G' otherwise; true.
    bool Set_Textos(const DString& x, const DString& y, int zone, char hemisphere);
    // Easting, northing and zone (TZonaUTM::Set) from typed texts, checked: band a letter,
    // northing within 9,886,785 m of its false northing, easting 50,000 to 950,000. False with
    // the error text at the first check that fails (the point is then partly set).
    bool Set_Textos_Validados(const DString& x, const DString& y, const char* zone, DString& error);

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

    // -1, 0 or 1 by x: between latitude/longitude points, or points of one projection type, by x
    // as held; b of type 1: a converted to type 1 first; any other pair by UTM (TPuntoUTM::Compara).
    static int Compara_X(const TPuntoProy& a, const TPuntoProy& b);
    // -1, 0 or 1 by y: points of one type other than UTM by y as held; otherwise both in UTM
    // (TPuntoUTM::Compara_Y).
    static int Compara_Y(const TPuntoProy& a, const TPuntoProy& b);
    // For points of one type: UTM through TPuntoUTM::Min_X, as a type-0 point; other types the
    // point of smaller x (b when equal).
    static TPuntoProy Min_X(const TPuntoProy& a, const TPuntoProy& b);
    // For points of one type: UTM through TPuntoUTM::Max_X; other types the point of larger x
    // (b when equal).
    static TPuntoProy Max_X(const TPuntoProy& a, const TPuntoProy& b);
    // The smaller y.
    static double Min_Y(const TPuntoProy& a, const TPuntoProy& b);
    // The larger y.
    static double Max_Y(const TPuntoProy& a, const TPuntoProy& b);

    // The point as latitude/longitude on datum (-1 current): type 1 copied, type 0 through UTM,
    // other types through the listed projection of that type. False, out unchanged, when none
    // is listed or the inverse fails; out's altitude the point's.
    bool A_Grados(TPuntoGrados& out, int datum) const;
    // The point in UTM: type 0 copied; other types through A_Grados on datum, then the automatic
    // zone on that datum. False, out unchanged, when a step fails.
    bool A_UTM(TPuntoUTM& out, int datum) const;
    // Into system type: without convert only the type changes; with it the point is converted
    // through latitude/longitude on datum (altitude kept). False, the point unchanged, when no
    // projection has that identifier or a step fails.
    bool Cambia_Tipo(int type, bool convert, int datum);
    // Without reproject only the zone changes; with it the point becomes a type-0 point in zona's
    // zone and band (unchanged when a conversion fails).
    void Set_Zona(const TZonaUTM& zona, bool reproject);
    // Shifts the point from datum `from` to datum `to` (-1 current) keeping its system; nothing
    // when equal, beyond 89.9 degrees of latitude, or when a step fails.
    void Cambia_Datum(int from, int to);
    // The point as a position on datum (x, y of the latitude/longitude form, the point's
    // altitude); no position (longitude 200, latitude 0) when it does not convert. Returns out.
    TPuntoCoord& A_Coord(TPuntoCoord& out, int datum) const;
    // The same; false when the point does not convert.
    bool A_Coord(TPuntoCoord* out, int datum) const;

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
