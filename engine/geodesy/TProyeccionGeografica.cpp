/*
 * Converts between degrees and the map plane by at most one multiplication, so both directions are
 * exact inverses up to rounding. The metrico flag selects the plane's unit and is read on each
 * call, so switching it needs no re-initialisation but changes the meaning of points already
 * projected. Only the metre form looks up the datum; in degrees the datum argument is ignored.
 */
#include "geodesy/TProyeccionGeografica.h"

#include <cmath>

#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "geodesy/DatumProyeccion.h"
#include "geodesy/TDatum.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGradARad = 0.017453292519943295;

// Metres per degree that the latitude/longitude scale factor reports.
constexpr double kMetrosPorGrado = 111323.87156969607;

bool Finito(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// Metres per degree along the equator of the datum's semi-major axis into k; false when the datum
// is not in the table.
bool Metros_Grado(int datum, double& k)
{
    const TDatum* d = Datum_Proyeccion(datum);
    if (d == nullptr) return false;
    // With a = 6,378,137 m, k is about 111,319.49, so longitude 2 becomes x = 222,638.98.
    k = d->a * kPi / 180;
    return true;
}

}  // namespace

TProyeccionLatLon::TProyeccionLatLon() { tipo = kProyLatLon; }

bool TProyeccionLatLon::Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum)
{
    double x = in.x, y = in.y;
    if (metrico) {
        double k;
        if (!Metros_Grado(datum, k)) return false;
        x *= k;
        y *= k;
    }
    // Tested before out is written, so a failed call leaves out unchanged; this also catches an
    // overflow from the scaling.
    if (!Finito(x, y)) return false;
    out.x = x;
    out.y = y;
    out.z = in.altitud;
    return true;
}

bool TProyeccionLatLon::Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum)
{
    double x = in.x, y = in.y;
    if (metrico) {
        double k;
        if (!Metros_Grado(datum, k)) return false;
        x /= k;
        y /= k;
    }
    if (!Finito(x, y)) return false;
    out.x = x;
    out.y = y;
    out.altitud = in.z;
    return true;
}

TProyeccionVirtual* TProyeccionLatLon::Crea() { return new TProyeccionLatLon(); }

TProyeccionVirtual* TProyeccionLatLon::Clona() const
{
    // The constructor sets only the type and the defaults, so any setting added to the class must
    // be copied here too.
    auto* p = new TProyeccionLatLon();
    p->metrico = metrico;
    p->datum_preferido = datum_preferido;
    return p;
}

const char* TProyeccionLatLon::Nombre() const { return "Lat/Long"; }

const char* TProyeccionLatLon::Nombre_Largo() const { return Texto_Idioma_GPS(kIdiProyLatLon); }

void TProyeccionLatLon::Obten_Parametros(VectorP<TParamProy>& out, int mode)
{
    if (mode == 0) Anyade_Param_Bool(out, &metrico, "Meters");
}

void TProyeccionLatLon::Set_Metros(bool metros) { metrico = metros; }

bool TProyeccionLatLon::Usable_Coordenadas() const { return true; }

bool TProyeccionLatLon::Admite_Uso(int) const { return true; }

bool TProyeccionLatLon::Factor_Escala(const TPuntoCoord& p, double& kx, double& ky)
{
    // At latitude 60, c is 0.5: kx is 0.5 with metres and about 55,661.94 in degrees. Towards the
    // poles kx shrinks to practically 0, which matters to a caller dividing by it.
    const double c = std::cos(p.latitud * kGradARad);
    if (metrico) {
        kx = c;
        ky = 1;
    } else {
        kx = c * kMetrosPorGrado;
        ky = kMetrosPorGrado;
    }
    return true;
}
