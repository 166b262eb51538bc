// Geodetic datums: the datum record TDatum (ellipsoid and three-parameter shift to datum 0), the
// datum table TListaDatums loaded from datumsb.dat and the optional datumsbp.dat in the program
// folder, the resolution of datum arguments, the Molodensky shift Transforma_Grados_Datum and the
// geoid height Altura_Geoide from two built-in 10-degree grids.
//
// Method and source: the standard (not abridged) Molodensky formulas at ellipsoid height 0, as
// the EPSG guidance note 7-2 gives them, with each datum's three-parameter shift to datum 0 from
// the shipped table; the geoid by bilinear interpolation in a 10-degree grid.
// Accuracy, as the tests measure it: the shift equals PROJ's molodensky operation (cct) within
// 1e-9 degrees over the globe; ED50 to WGS 84 end to end within 3 cm of EPSG's own
// transformation 1133 up to 85 degrees of latitude; the grid's nodes within 11 m of EGM96.
// Domain: the three-parameter shift is as good as the table's parameters for the datum's region
// (metres, not centimetres, far from it); the geoid grid is a coarse 10-degree model, held
// constant beyond 80 degrees of latitude.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"

class TFicheroOLM;
class TPuntoCoord;
class TPuntoGrados;

// Highest version of the datum file format; versions from 2 on carry the second name.
constexpr int32_t kVersionDatums = 2;
// Most records one datum file may hold.
constexpr int32_t kMaxDatumsFichero = 1000;

// The constants of the Transverse Mercator series (UTM.h) on one ellipsoid, made once with it.
struct TSeriesTM {
    double a0;       // a (1 - e^2/4 - 3e^4/64 - 5e^6/256): the meridian arc's factor of phi
    double inv_a0;   // 1 / a0, which turns an arc into the rectifying latitude mu
    double inv_a;    // 1 / a
    double arco[3];  // the arc's factors of sin 2phi, sin 4phi and sin 6phi, in metres, signed
    double pie[4];   // the footpoint latitude's factors of sin 2mu .. sin 8mu
};

// One datum: its names, code, ellipsoid and its shift relative to datum 0.
class TDatum {
public:
    // Empty strings, code -1, every number 0.
    TDatum();
    TDatum(const TDatum&) = delete;
    TDatum& operator=(const TDatum&) = delete;

    // Reads one record in the order of the datum file (the second name from version 2 on);
    // false when the file ends inside the record (error is left to the caller to word).
    bool Lee(TFicheroOLM& f, DString& error, int version);
    // Derives b, e'^2, e, n, e^2, c and the series' constants from a and 1/f and splits the alias
    // text at ";". Throws the
    // text "Error de sqrt en TDatum::Calcula()" when a or 1/f is not finite, a <= 0 or 1/f <= 1.
    void Calcula();

    DString nombre;            // name
    DString alias;             // further names separated by ";"
    Vector<DString> aliases;   // the alias text split at ";" (capacity 2, growth 2)
    int32_t codigo;            // EPSG datum code; -1 in a new record
    DString nombre2;           // second name (EPSG's name)
    double inv_f;              // inverse flattening 1/f
    double a;                  // semi-major axis, metres
    double dx, dy, dz;         // shift of this datum relative to datum 0, metres
    double b;                  // semi-minor axis, metres
    double e2p;                // second eccentricity squared e'^2
    double e;                  // eccentricity
    double n;                  // (1 - sqrt(1 - e^2)) / (1 + sqrt(1 - e^2))
    double e2;                 // first eccentricity squared
    double c;                  // polar radius of curvature a^2 / b
    TSeriesTM tm;              // the Transverse Mercator series' constants
};

// The datum table; the index of a datum is its number everywhere (0 is WGS 84).
class TListaDatums {
public:
    // Empty table named "datumsb.dat" and "datumsbp.dat".
    TListaDatums();
    TListaDatums(const TListaDatums&) = delete;
    TListaDatums& operator=(const TListaDatums&) = delete;

    // Loads the system file and then the user file when it exists, both from the program
    // folder; false, with error set, when the system file fails. A failing user file leaves
    // its message in error, keeps what it read, and the result stays true.
    bool Carga(DString& error);
    // Reads one datum file and appends its records; false, with error set, on any failure
    // (the records read before it are kept). A record cut short gives "Error reading datum
    // <n> in <file>", n counted from 0 in the file.
    bool Lee_Fichero(const char* fichero, DString& error);
    // The datum number a datum argument stands for in this table (see Resuelve_Datum).
    int Resuelve(int datum) const;

    // The datum of number index (any negative value: the current datum). An index outside the
    // table is a container error.
    TDatum* GetDatum(int index) const;
    // Copies the name of the datum (-1: the current datum) into out.
    void GetNombre(DString& out, int index) const;
    // Name of the current datum.
    DString NombreActual() const;
    // The current datum.
    TDatum* DatumActual() const;
    // Number of the datum with this name, alias or second name; -1 when none.
    int Busca_Nombre(const char* name) const;
    // Number of the first datum with this code; -1 when none.
    int Busca_Codigo(int code) const;
    // Writes "G  ", the current datum's name and CR LF to a text token file.
    void Graba_Linea_Datum(TFicheroOLM& f) const;

    // Number of datums in the table.
    int Num() const { return datums.Num(); }
    // Number of datums that came from the system file.
    int Num_Sistema() const { return num_sistema; }

    DString fichero_sistema;   // "datumsb.dat"
    DString fichero_usuario;   // "datumsbp.dat"
    VectorP<TDatum> datums;    // the records, owned (capacity 120, growth 100)
    int32_t num_sistema;       // datums read from the system file
};

// The datum table: created at library load, filled at start-up, deleted by the facade.
extern TListaDatums* Lista_Datums;

// The datum number a datum argument stands for. A non-negative value is itself; any negative
// value is the current datum, the setting Coordenadas/Datum, which is first reset to 0 when the
// loaded table holds no datum of that number (no datum at all loaded: 0, setting untouched).
int Resuelve_Datum(int datum);

// Shifts a point (x longitude, y latitude, degrees; the altitude is not used) from datum `from`
// to datum `to` (-1 or any negative value: the current datum) by the standard Molodensky
// formulas at ellipsoid height 0; the longitude is not wrapped. False, with error set and the
// point unchanged, when the formulas fail or a coordinate is not finite.
bool Transforma_Grados_Datum(TPuntoGrados& point, int from, int to, DString& error);

// Geoid height in metres at a position (its own datum taken as is), interpolated in the
// built-in 10-degree grids; 0 for a non-finite position.
double Altura_Geoide(const TPuntoCoord& position);
