// Conversions of the coordinate values between latitude/longitude, UTM and the listed
// projections, the binary forms of a stored position and the two-number field form of the text
// waypoint and track files.
#include <cmath>
#include <cstdint>

#include "base/TFicheroOLM.h"
#include "geodesy/TDatum.h"
#include "geodesy/TListaProyecciones.h"
#include "geodesy/TProyeccionVirtual.h"
#include "geodesy/TPuntoCoord.h"
#include "geodesy/UTM.h"

namespace {

// Beyond this latitude a point is not shifted between datums.
constexpr double kLatitudSinCambio = 89.9;

// The listed projection of a type identifier; null when none (or no list).
TProyeccionVirtual* Proyeccion_De(int tipo)
{
    return Lista_Proyecciones != nullptr ? Lista_Proyecciones->Busca_Tipo(tipo) : nullptr;
}

// True for a type identifier a TPuntoProy can hold.
bool Tipo_Representable(int tipo) { return tipo >= INT8_MIN && tipo <= INT8_MAX; }

// p from u (current datum, no shift), altitude u's; false, and no position, when u does not
// convert.
bool Desde_UTM(TPuntoCoord& p, const TPuntoUTM& u)
{
    TPuntoGrados g;
    DString error;
    p.altitud = u.altitud;
    if (!UTM_a_Grados(u, g, -1, -1, error)) {
        p.longitud = kSinPosicion;
        p.latitud = 0;
        return false;
    }
    p.longitud = g.x;
    p.latitud = g.y;
    return true;
}

}  // namespace

// ---- TPuntoCoord

void TPuntoCoord::Set_UTM(const TPuntoUTM& u) { Desde_UTM(*this, u); }

bool TPuntoCoord::A_UTM(TPuntoUTM& out, int datum) const
{
    // A position that is not held (longitude 200) or lies beyond the poles has no UTM form; the
    // series would give a place for it all the same.
    if (!Definido() || std::fabs(latitud) > 90) return false;
    TPuntoGrados g;
    A_Grados(g);
    TPuntoUTM u;
    DString error;
    if (!Grados_a_UTM(g, u, datum, datum, error, nullptr)) return false;
    u.altitud = altitud;
    out = u;
    return true;
}

bool TPuntoCoord::Lee(TFicheroOLM& f, bool degrees)
{
    if (degrees) {
        TPuntoGrados g;
        if (!g.Lee(f)) return false;
        Set_Grados(g);
        return true;
    }
    TPuntoUTM u;
    if (!u.Lee(f)) return false;
    Set_UTM(u);
    return true;
}

bool TPuntoCoord::Guarda(TFicheroOLM& f, bool degrees) const
{
    if (degrees) {
        TPuntoGrados g;
        A_Grados(g);
        return g.Guarda(f);
    }
    // A position with no UTM form is written as the empty UTM point (no zone), which reads back
    // as no position; the record keeps its size.
    TPuntoUTM u;
    const bool convertido = A_UTM(u, -1);
    if (!convertido) u.altitud = altitud;
    return u.Guarda(f) && convertido;
}

bool TPuntoCoord::Set_Sistema(int system, const char* zone, double x, double y)
{
    if (system == 1) {
        longitud = x;
        latitud = y;
        altitud = 0;
        return true;
    }
    if (system != 0) return false;
    TPuntoUTM u;
    u.x = x;
    u.y = y;
    u.zona = TZonaUTM(0, 0);
    u.zona.Set(zone);
    u.altitud = kSinAltitudUTM;
    // The field form carries a second false northing for the southern bands.
    if (u.zona.Es_Sur()) u.y -= kFalsoNorteSur;
    return Desde_UTM(*this, u);
}

bool TPuntoCoord::Get_Sistema(int system, DString& zone, double& x, double& y) const
{
    if (system == 1) {
        x = longitud;
        y = latitud;
        zone = "A";
        return true;
    }
    if (system != 0) return false;
    TPuntoUTM u;
    if (!A_UTM(u, -1)) return false;
    zone = u.zona.Texto();
    x = u.x;
    y = u.zona.Es_Sur() ? u.y + kFalsoNorteSur : u.y;
    return true;
}

// ---- TPuntoUTM

void TPuntoUTM::Set_Zona(const TZonaUTM& z)
{
    if (zona.Mismo_Huso(z)) return;
    TPuntoUTM u(*this);
    DString error;
    if (Cambia_Zona(u, z, error)) *this = u;
}

// ---- TPuntoProy

bool TPuntoProy::A_Grados(TPuntoGrados& out, int datum) const
{
    if (tipo == 1) {
        out.x = x;
        out.y = y;
        out.altitud = altitud;
        return true;
    }
    TPuntoGrados g;
    if (tipo == 0) {
        TPuntoUTM u;
        u.x = x;
        u.y = y;
        u.zona = zona;
        u.altitud = altitud;
        DString error;
        if (!UTM_a_Grados(u, g, datum, datum, error)) return false;
        out = g;
        return true;
    }
    TProyeccionVirtual* proy = Proyeccion_De(tipo);
    if (proy == nullptr) return false;
    if (!proy->Proy_a_Grados(vector3D(x, y, 0), g, datum)) return false;
    g.altitud = altitud;
    out = g;
    return true;
}

bool TPuntoProy::A_UTM(TPuntoUTM& out, int datum) const
{
    if (tipo == 0) {
        out.x = x;
        out.y = y;
        out.zona = zona;
        out.altitud = altitud;
        return true;
    }
    TPuntoGrados g;
    if (!A_Grados(g, datum)) return false;
    TPuntoUTM u;
    DString error;
    if (!Grados_a_UTM(g, u, datum, datum, error, nullptr)) return false;
    out = u;
    return true;
}

bool TPuntoProy::Cambia_Tipo(int type, bool convert, int datum)
{
    if (!Tipo_Representable(type)) return false;
    if (!convert) {
        tipo = static_cast<int8_t>(type);
        return true;
    }
    if (type == tipo) return true;
    TPuntoGrados g;
    if (!A_Grados(g, datum)) return false;
    if (type == 1) {
        x = g.x;
        y = g.y;
    } else if (type == 0) {
        TPuntoUTM u;
        DString error;
        if (!Grados_a_UTM(g, u, datum, datum, error, nullptr)) return false;
        x = u.x;
        y = u.y;
        zona = u.zona;
    } else {
        // The point stays as it was unless the projection gives it a place.
        TProyeccionVirtual* proy = Proyeccion_De(type);
        if (proy == nullptr) return false;
        vector3D v;
        if (!proy->Grados_a_Proy(g, v, datum)) return false;
        x = v.x;
        y = v.y;
    }
    tipo = static_cast<int8_t>(type);
    return true;
}

void TPuntoProy::Set_Zona(const TZonaUTM& z, bool reproject)
{
    if (!reproject) {
        zona = z;
        return;
    }
    TPuntoUTM u;
    if (!A_UTM(u, -1)) return;
    u.Set_Zona(z);
    Set_UTM(u);
}

void TPuntoProy::Cambia_Datum(int from, int to)
{
    from = Resuelve_Datum(from);
    to = Resuelve_Datum(to);
    if (from == to) return;
    TPuntoGrados g;
    if (!A_Grados(g, from) || std::fabs(g.y) > kLatitudSinCambio) return;
    DString error;
    if (!Transforma_Grados_Datum(g, from, to, error)) return;
    TPuntoProy p(*this);
    p.Set_Grados(g);
    if (p.Cambia_Tipo(tipo, true, to)) *this = p;
}

TPuntoCoord& TPuntoProy::A_Coord(TPuntoCoord& out, int datum) const
{
    A_Coord(&out, datum);
    return out;
}

bool TPuntoProy::A_Coord(TPuntoCoord* out, int datum) const
{
    TPuntoProy p(*this);
    const bool ok = p.Cambia_Tipo(1, true, datum);
    out->longitud = ok ? p.x : kSinPosicion;
    out->latitud = ok ? p.y : 0;
    out->altitud = altitud;
    return ok;
}
