// The ellipsoidal Transverse Mercator series (meridian arc, footpoint latitude, forward and
// inverse projection) on the ellipsoid of any datum of the table, and the UTM system built on
// them: zone parameters and conversion between latitude/longitude and TPuntoUTM with an optional
// datum shift. Datum arguments below 0 stand for the current datum. Conversions never throw; a
// failure is a false result that leaves the output as it was (UTM conversions may already have
// written the altitude, and Grados_a_UTM the zone).
//
// Method and source: the Transverse Mercator series of Snyder's "Map Projections: A Working
// Manual" (USGS Professional Paper 1395), the form the EPSG guidance calls JHS/USGS: the meridian
// arc to e^6, the footpoint latitude through the rectifying latitude, and the forward and inverse
// series to the sixth power of the longitude difference.
// Accuracy, as the tests measure it against PROJ (proj) and GeographicLib
// (TransverseMercatorProj) over latitudes -80 to 84 on three ellipsoids, forward in metres and
// inverse in ground metres: 2 mm within 3.5 degrees of the central meridian, 6 cm within 6
// degrees, 1 m within 9 degrees.
// Domain: the truncated series are not trusted beyond 9 degrees from the central meridian, where
// their error grows fast; the UTM inverse refuses northings more than 9,886,785 m from the band's
// false northing (about 89 degrees of latitude), so the poles convert one way only.
#pragma once

#include "base/DString.h"
#include "base/vector2D.h"
#include "geodesy/TPuntoCoord.h"

class TDatum;

// The parameters of one Transverse Mercator system.
struct TParamTM {
    double lon0;         // central meridian, degrees
    double lat0;         // latitude of origin, degrees
    double falso_norte;  // false northing, metres
    double falso_este;   // false easting, metres
    double k0;           // scale factor on the central meridian
};

// Meridian arc from the equator to latitude phi (radians), metres; 0 when |phi| < 1e-10.
double Arco_Meridiano(double phi, int datum);
// Radius of curvature in the prime vertical a / sqrt(1 - e^2 sin^2 phi) into n; false, n not
// written, when the radicand is not positive.
bool Radio_Primer_Vertical(double phi, double& n, int datum);
// The rectifying latitude mu of a meridian arc m, radians.
double Mu_Arco(double m, int datum);
// The footpoint latitude of mu, radians.
double Latitud_Pie(double mu, int datum);

// Projects in (x longitude, y latitude, degrees) to out (x easting, y northing, metres); the
// longitude difference to the central meridian is taken in -180..180. False for a coordinate or
// result that is not finite.
bool Grados_a_TM(const TPuntoGrados& in, vector2D& out, int datum, const TParamTM& p);
// The inverse of Grados_a_TM; out's altitude is untouched. False for a coordinate or result that
// is not finite.
bool TM_a_Grados(const vector2D& in, TPuntoGrados& out, int datum, const TParamTM& p);

// What a Transverse Mercator system derives from its parameters on one ellipsoid: the reciprocal
// of the scale and the meridian arc of the latitude of origin, made once by Calcula. The
// conversions below use it while the parameters and the ellipsoid are the ones it was made for,
// and otherwise work both out for the call.
struct TOrigenTM {
    double k0 = 0, lat0 = 0, a = 0, e2 = 0;  // what it was made for
    double inv_k0 = 0;                        // 1 / k0
    double arco0 = 0;                         // the meridian arc of lat0, metres
    // Makes it for p on d.
    void Calcula(const TParamTM& p, const TDatum& d);
    // True when it was made for p's scale and latitude of origin on an ellipsoid of d's a and e^2.
    bool Vale(const TParamTM& p, double a_d, double e2_d) const
    {
        return p.k0 == k0 && p.lat0 == lat0 && a_d == a && e2_d == e2;
    }
};

// Grados_a_TM and TM_a_Grados on a datum record already looked up, with what the system derives
// from its parameters when the caller keeps it (null: worked out for the call).
bool Grados_a_TM(const TPuntoGrados& in, vector2D& out, const TDatum& datum, const TParamTM& p,
                 const TOrigenTM* origen);
bool TM_a_Grados(const vector2D& in, TPuntoGrados& out, const TDatum& datum, const TParamTM& p,
                 const TOrigenTM* origen);

// The UTM parameters of a zone: central meridian number * 6 - 183, origin at the equator, false
// northing 10,000,000 for bands 'A' to 'M' (else 0), false easting 500,000, scale 0.9996.
void Meridiano_Central(TParamTM& out, const TZonaUTM& zona);

// Latitude/longitude on datum `from` to UTM on datum `to`, in the zone of the longitude (1..60)
// and the band of the latitude, or in the forced zone and band when forzada is not null. False,
// error set, when the shift fails, the forced zone lies outside 1..60 ("utm zone out of range")
// or a coordinate is not finite.
bool Grados_a_UTM(const TPuntoGrados& in, TPuntoUTM& out, int from, int to, DString& error,
                  const TZonaUTM* forzada);
// UTM on datum `datum` to latitude/longitude on datum `wanted`. False, error set, for a zone
// outside 1..60 ("utm zone out of range"), a northing farther than 9,886,785 m from its false
// northing ("utm.y superior a 9886785"), an easting beyond 40,000,000 ("utm.x big out of domail
// value"), a failed inverse ("error in TM_a_Grados") or a failed shift.
bool UTM_a_Grados(const TPuntoUTM& in, TPuntoGrados& out, int datum, int wanted, DString& error);
