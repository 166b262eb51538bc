// The Lambert Conformal Conic projections (the ellipsoidal formulas of the EPSG guidance): the
// shared mathematics TBaseLambert, the cone with two standard parallels TProyeccionLambert_2SP
// (type 4), with one TProyeccionLambert_1SP (type 5), and the fixed grids built on the first: the
// French NTF zones Lambert I to IV and II etendu (types 8 to 12) and Lambert ALPS (type 21).
//
// Every Lambert projection computes on the ellipsoid of the datum argument of each operation
// (-1, -2 or any negative value: the current datum, resolved at each call); no projection shifts
// datums. Inicializa makes the cone constants for the current datum of that moment and keeps
// them; an operation on a datum of another ellipsoid takes that ellipsoid's constants from a
// cache filled once per ellipsoid under a lock (TCacheConos), so that one object may serve
// several threads at once.
//
// Method and source: the ellipsoidal Lambert Conformal Conic of the EPSG guidance note 7-2 (as
// in chapter 15 of Snyder's USGS Professional Paper 1395); the inverse iterates the latitude
// until a step is below 0.1 arc-second (at most 30 steps).
// Accuracy, as the tests measure it against PROJ (proj, over 8 degrees either side of each
// origin; cs2cs with EPSG 27571 to 27574 for the French zones; the worked examples of gie):
// forward within a micrometre, inverse within 5 mm, the French zones within 1.2 mm.
// Domain: the cone holds on the hemisphere of its standard parallels; at the opposite pole the
// projection answers false, and near it (and near the apex) rounding makes the results
// untrustworthy.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"
#include "geodesy/TCacheConos.h"
#include "geodesy/TProyeccionVirtual.h"

class TDatum;
class TRectCoord;

// The constants of a cone on one ellipsoid.
struct TConoLambert {
    double a = 0;     // semi-major axis, metres
    double e = 0;     // eccentricity
    double F = 0;     // cone constant
    double n = 0;     // cone exponent
    double rho0 = 0;  // radius at the latitude of origin, metres
};

// What every Lambert projection shares: the central meridian, the false origin, the cone
// constants of the last Inicializa and the forward and inverse formulas.
class TBaseLambert {
public:
    TBaseLambert();
    TBaseLambert(const TBaseLambert&) = delete;
    virtual ~TBaseLambert();

    // rho = a F t^n on cone c.
    virtual double Calcula_Rho(const TConoLambert& c, double t) const;
    // m = cos phi / sqrt(1 - e^2 sin^2 phi), phi in radians.
    static double Calcula_m(double phi, double e);
    // t = tan(pi/4 - phi/2) / ((1 - e sin phi) / (1 + e sin phi))^(e/2), phi in radians; false,
    // t unchanged, when the tangent exceeds 1e10 in size (at the south pole).
    static bool Calcula_t(double phi, double e, double& t);

    double lon0;         // central meridian, degrees
    double falso_este;   // false easting FE, metres
    double falso_norte;  // false northing FN, metres

protected:
    // The cone constants of the class's parameters on ellipsoid d into c; false when the cone
    // cannot be formed there.
    virtual bool Calcula_Cono(const TDatum& d, TConoLambert& c) const = 0;
    // Makes the constants for the current datum into cono and forgets those of other ellipsoids;
    // false, and the forward and inverse answering false until the next success, when there is
    // no datum or no cone.
    bool Inicializa_Cono();
    // The cone for a datum argument: the object's own when that datum's ellipsoid is the one of
    // the last Inicializa, otherwise the cached one of that ellipsoid (made into otro when the
    // cache is full). Null when the last Inicializa failed, the datum is not in the table or the
    // cone cannot be formed on it.
    const TConoLambert* Cono(int datum, TConoLambert& otro) const;
    // The forward formulas; the longitude difference is taken in -180..180 and z is untouched.
    // False for a position that is not finite or beyond 90 degrees of latitude, for t below
    // t_min, and for a result that is not finite.
    bool Directa(const TPuntoGrados& in, vector3D& out, int datum, double t_min) const;
    // The inverse formulas at easting x and northing y, with scale factor k0 on the radius;
    // longitude and latitude into out (the altitude untouched). False when n is below 1e-9 or
    // F a below min_Fa in size, when the latitude has not settled to 0.1 arc-second in 30
    // iterations, and for a value that is not finite.
    bool Inversa(double x, double y, TPuntoGrados& out, int datum, double k0, double min_Fa) const;

    TConoLambert cono;  // the constants of the last Inicializa
    bool inicializado;  // the last Inicializa succeeded
    mutable TCacheConos<TConoLambert> otros;  // the constants on other ellipsoids
};

// The Lambert Conformal Conic with two standard parallels, type 4.
class TProyeccionLambert_2SP : public TProyeccionVirtual, public TBaseLambert {
public:
    // Metric; parallels 10 and 20, origin at latitude 15 on meridian 0, no false origin;
    // initialised.
    TProyeccionLambert_2SP();
    TProyeccionLambert_2SP(const TProyeccionLambert_2SP&) = delete;

    // Appends lat1, lat2, lat0, lon0, FE and FN, each followed by ",".
    void Parametros_a_Texto(DString& out) const override;
    // At least 7 words: words 1 to 6 in the order of Parametros_a_Texto, then Inicializa, whose
    // result is the answer. Fewer words: false, nothing changed.
    bool Texto_a_Parametros(const Vector<DString>& words) override;
    // An OziExplorer "Projection Setup" line of at least 8 words: lon0 word 2, FE word 4, FN word
    // 5, lat1 word 6, lat2 word 7 and lat0 midway between the parallels; then Inicializa, whose
    // result is the answer. Fewer words: false, nothing changed.
    bool Lee_Parametros_MAP(const Vector<DString>& words) override;
    // Projects on the ellipsoid of datum; z untouched. False at the poles, for a position that is
    // not finite and for a result that is not finite.
    bool Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum) override;
    // The inverse on the ellipsoid of datum (the northing through Ajusta_Y_Inversa first); the
    // altitude is in.z.
    bool Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum) override;
    // A new object of this class with these parameters, initialised.
    TProyeccionVirtual* Clona() const override;
    // "Lambert 2SP".
    const char* Nombre() const override;
    // "Lambert Conformal Conic".
    const char* Nombre_Largo() const override;
    // Makes the cone constants for the current datum; false when the parallels make no cone (the
    // same parallel twice, parallels symmetric about the equator, a pole).
    bool Inicializa() override;
    // True for every use.
    bool Admite_Uso(int use) const override;
    // Latitudes clipped to 45 degrees either side of the mean of the standard parallels (and to
    // -90..90).
    void Recorta_Rect(TRectCoord& r) const override;

    // Adjusts a copy of the northing before the inverse; no change in any Lambert class.
    virtual void Ajusta_Y_Inversa(double& northing) const;

    // Takes lat1, lat2, lat0, lon0, FE and FN from o and initialises; Inicializa's result.
    bool Toma_Parametros(const TProyeccionLambert_2SP& o);

    double lat0;  // latitude of origin, degrees
    double lat1;  // first standard parallel, degrees
    double lat2;  // second standard parallel, degrees

protected:
    // Type id with these parameters (degrees and metres); initialised.
    TProyeccionLambert_2SP(int32_t id, double lat0, double lat1, double lat2, double lon0, double falso_este,
                           double falso_norte);

    bool Calcula_Cono(const TDatum& d, TConoLambert& c) const override;
};

// The Lambert Conformal Conic with one standard parallel and a scale factor, type 5.
class TProyeccionLambert_1SP : public TProyeccionVirtual, public TBaseLambert {
public:
    // Metric; the Jamaica National Grid: latitude of origin 18, meridian -77, scale 1, FE
    // 250,000, FN 150,000; initialised.
    TProyeccionLambert_1SP();
    TProyeccionLambert_1SP(const TProyeccionLambert_1SP&) = delete;

    // rho = a F t^n k0.
    double Calcula_Rho(const TConoLambert& c, double t) const override;

    // Appends lat0, lon0, FE, FN and k0, each followed by ",".
    void Parametros_a_Texto(DString& out) const override;
    // At least 6 words: words 1 to 5 in the order of Parametros_a_Texto, then Inicializa, whose
    // result is the answer. Fewer words: false, nothing changed.
    bool Texto_a_Parametros(const Vector<DString>& words) override;
    // Projects on the ellipsoid of datum; z untouched. False at the south pole (north pole for a
    // southern origin), for a position that is not finite and for a result that is not finite.
    bool Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum) override;
    // The inverse on the ellipsoid of datum; the altitude untouched.
    bool Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum) override;
    // A new object of this class with these parameters, initialised.
    TProyeccionVirtual* Clona() const override;
    // "Lambert 1SP".
    const char* Nombre() const override;
    // "Lambert 1SP".
    const char* Nombre_Largo() const override;
    // Makes the cone constants for the current datum; false for an origin within 1e-8 (as a sine)
    // of the equator, one nearer the north pole than t0 = 1e-5, and a scale factor not above 0.
    bool Inicializa() override;
    // True for every use.
    bool Admite_Uso(int use) const override;

    double lat0;  // latitude of origin, degrees
    double k0;    // scale factor at the latitude of origin

protected:
    bool Calcula_Cono(const TDatum& d, TConoLambert& c) const override;
};

// A Lambert grid with two standard parallels whose parameters are fixed at construction, with the
// preferred datum "NTF France". Its parameters are neither written nor read as text.
class TProyeccionLambert_Fija : public TProyeccionLambert_2SP {
public:
    // Nothing is written.
    void Parametros_a_Texto(DString& out) const override;
    // Nothing is read; true.
    bool Texto_a_Parametros(const Vector<DString>& words) override;
    // Nothing is read; true.
    bool Lee_Parametros_MAP(const Vector<DString>& words) override;
    // The grid's name.
    const char* Nombre() const override;
    // The grid's name.
    const char* Nombre_Largo() const override;
    // True.
    bool Usable_Coordenadas() const override;

protected:
    // Type id named nombre with these parameters (degrees and metres); initialised.
    TProyeccionLambert_Fija(int32_t id, const char* nombre, double lat0, double lat1, double lat2, double lon0,
                            double falso_este, double falso_norte);

    const char* nombre;  // short and long name
};

// France Lambert I (NTF, Paris meridian), type 8.
class TProyeccionLambert_I : public TProyeccionLambert_Fija {
public:
    TProyeccionLambert_I();
    // A new France Lambert I.
    TProyeccionVirtual* Clona() const override;
};

// France Lambert II (NTF, Paris meridian), type 9.
class TProyeccionLambert_II : public TProyeccionLambert_Fija {
public:
    TProyeccionLambert_II();
    // A new France Lambert II.
    TProyeccionVirtual* Clona() const override;

protected:
    // The grid of Lambert II under another type and name.
    TProyeccionLambert_II(int32_t id, const char* nombre);
};

// France Lambert II etendu, type 12: the parameters of Lambert II, false northing 2,200,000
// included.
class TProyeccionLambert_II_etendu : public TProyeccionLambert_II {
public:
    TProyeccionLambert_II_etendu();
    // A new France Lambert II etendu.
    TProyeccionVirtual* Clona() const override;
};

// France Lambert III (NTF, Paris meridian), type 10.
class TProyeccionLambert_III : public TProyeccionLambert_Fija {
public:
    TProyeccionLambert_III();
    // A new France Lambert III.
    TProyeccionVirtual* Clona() const override;
};

// France Lambert IV (NTF, Paris meridian), type 11.
class TProyeccionLambert_IV : public TProyeccionLambert_Fija {
public:
    TProyeccionLambert_IV();
    // A new France Lambert IV.
    TProyeccionVirtual* Clona() const override;
};

// Lambert ALPS (the parallels of Lambert II on meridian 12), type 21.
class TProyeccionLambert_Alps : public TProyeccionLambert_Fija {
public:
    TProyeccionLambert_Alps();
    // A new Lambert ALPS.
    TProyeccionVirtual* Clona() const override;
};

// The projection list's factories: a new object of each class with its default parameters.
TProyeccionVirtual* Crea_Lambert_2SP();
TProyeccionVirtual* Crea_Lambert_1SP();
TProyeccionVirtual* Crea_Lambert_I();
TProyeccionVirtual* Crea_Lambert_II();
TProyeccionVirtual* Crea_Lambert_III();
TProyeccionVirtual* Crea_Lambert_IV();
TProyeccionVirtual* Crea_Lambert_II_etendu();
TProyeccionVirtual* Crea_Lambert_Alps();
