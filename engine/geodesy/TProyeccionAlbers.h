// The Albers Equal-Area Conic (TProyeccionAlbers, type 25), Snyder's ellipsoidal formulas.
//
// It computes on the ellipsoid of the datum argument of each operation (-1, -2 or any negative
// value: the current datum, resolved at each call); it shifts no datum. Inicializa makes the
// constants for the current datum of that moment and keeps them; an operation on a datum of
// another ellipsoid takes that ellipsoid's constants from a cache filled once per ellipsoid under
// a lock (TCacheConos), so that one object may serve several threads at once.
//
// Method and source: Snyder's ellipsoidal Albers formulas (chapter 14 of USGS Professional Paper
// 1395, as the EPSG guidance note 7-2 gives them); the inverse finds the latitude from q by
// Snyder's iteration (at most 25 steps, to 1e-7 radians).
// Accuracy, as the tests measure it against PROJ (proj over the conterminous United States,
// Australia and an equal-parallel cone of 50 by 30 degrees; the worked examples of gie): forward
// and inverse within a micrometre.
// Domain: the tests cover the areas above; the inverse answers false where the latitude
// iteration does not settle (a q beyond the poles' value).
#pragma once

#include "base/DString.h"
#include "base/Vector.h"
#include "geodesy/TCacheConos.h"
#include "geodesy/TProyeccionVirtual.h"

class TDatum;

// The constants of an Albers cone on one ellipsoid.
struct TConoAlbers {
    double a = 0;     // semi-major axis, metres
    double b = 0;     // semi-minor axis, metres
    double e2 = 0;    // eccentricity squared, 1 - (b/a)^2
    double e = 0;     // eccentricity
    double K = 0;     // m1^2 + n q1
    double rho0 = 0;  // radius at the latitude of origin, metres
    double n = 0;     // cone constant
};

// The Albers Equal-Area Conic with two standard parallels.
class TProyeccionAlbers : public TProyeccionVirtual {
public:
    // Metric; parallels 30 and 45, origin at latitude 30 on meridian 0, no false origin;
    // initialised.
    TProyeccionAlbers();
    TProyeccionAlbers(const TProyeccionAlbers&) = delete;

    // Appends lat1, lat2, lat0, lon0, FE and FN, each followed by ",".
    void Parametros_a_Texto(DString& out) const override;
    // At least 7 words: words 1 to 6 in the order of Parametros_a_Texto, then Inicializa, whose
    // result is the answer. Fewer words: false, nothing changed.
    bool Texto_a_Parametros(const Vector<DString>& words) override;
    // Projects on the ellipsoid of datum; the longitude difference is taken in -180..180; z
    // untouched. False for a position that is not finite or beyond 90 degrees of latitude, and
    // for a result that is not finite (a point beyond the cone's apex).
    bool Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum) override;
    // The inverse on the ellipsoid of datum; the altitude untouched. False when the latitude
    // cannot be found (a point beyond the poles' circle, or no convergence in 25 steps) and for
    // a value that is not finite.
    bool Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum) override;
    // A new Albers projection with these parameters, initialised.
    TProyeccionVirtual* Clona() const override;
    // "Albers".
    const char* Nombre() const override;
    // "Albers".
    const char* Nombre_Largo() const override;
    // Makes the constants for the current datum and forgets those of other ellipsoids; false when
    // there is no datum or no cone (the parallels symmetric about the equator give n = 0) and for
    // an origin beyond the apex. Equal parallels give n = sin lat1.
    bool Inicializa() override;
    // True for every use.
    bool Admite_Uso(int use) const override;

    // m = cos phi / sqrt(1 - (e sin phi)^2).
    static double Calcula_m(double e, double sen, double coseno);
    // q = (1 - e^2) (sin phi / (1 - e^2 sin^2 phi) - ln((1 - e sin phi) / (1 + e sin phi)) / (2e)),
    // the logarithm taken as 2 atanh(e sin phi) so that near-spheres keep their digits; 2 sin phi
    // on a sphere (e below 1e-10, as in Calcula_Fi).
    static double Calcula_q(double e, double e2, double sen);
    // The latitude of q by Snyder's iteration into phi (radians); on a sphere (e below 1e-10)
    // asin(q / 2), false when q lies beyond 2 in size. False when the iteration runs away or
    // does not settle to 1e-7 radians in 25 steps.
    static bool Calcula_Fi(double e, double e2, double q, double& phi);

    double lon0;         // central meridian, degrees
    double lat0;         // latitude of origin, degrees
    double falso_este;   // false easting FE, metres
    double falso_norte;  // false northing FN, metres
    double lat1;         // first standard parallel, degrees
    double lat2;         // second standard parallel, degrees

private:
    // The constants of these parameters on ellipsoid d into c; false when they cannot be formed.
    bool Calcula_Cono(const TDatum& d, TConoAlbers& c) const;
    // The constants for a datum argument: the object's own when that datum's ellipsoid is the one
    // of the last Inicializa, otherwise the cached ones of that ellipsoid (made into otro when the
    // cache is full). Null when the last Inicializa failed, the datum is not in the table or no
    // cone forms on it.
    const TConoAlbers* Cono(int datum, TConoAlbers& otro) const;

    TConoAlbers cono;   // the constants of the last Inicializa
    bool inicializado;  // the last Inicializa succeeded
    mutable TCacheConos<TConoAlbers> otros;  // the constants on other ellipsoids
};

// The projection list's factory: a new Albers projection with its default parameters.
TProyeccionVirtual* Crea_Albers();
