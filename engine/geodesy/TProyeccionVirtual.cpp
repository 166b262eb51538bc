/*
 * Supplies the default behaviour that projection classes inherit: most operations do nothing or
 * give a fixed answer. The two point conversions do real work, wrapping the derived class's
 * Grados_a_Proy and Proy_a_Grados with altitude handling and failure checks. Mismos_Parametros
 * compares two projections through their own virtual methods, and Grados_a_Entero turns degrees
 * into a bounded integer.
 */
#include "geodesy/TProyeccionVirtual.h"

#include <cmath>
#include <cstdint>

namespace {

// Largest projected coordinate, in size, that the default inverse takes.
constexpr double kMaxCoordProy = 1e18;
// Hundred-thousandths of a degree per degree.
constexpr double kEnterosPorGrado = 100000;

}  // namespace

// Type 0 is also kProyUTM, so a derived constructor has to set its own type.
TProyeccionVirtual::TProyeccionVirtual() : tipo(0), metrico(false), datum_preferido(-1) {}

TProyeccionVirtual::~TProyeccionVirtual() = default;

void TProyeccionVirtual::Parametros_a_Texto(DString&) const {}

bool TProyeccionVirtual::Texto_a_Parametros(const Vector<DString>&) { return true; }

bool TProyeccionVirtual::Lee_Parametros_MAP(const Vector<DString>&) { return true; }

bool TProyeccionVirtual::Consulta_Reservada() const { return false; }

DString& TProyeccionVirtual::Descripcion(DString& out) const
{
    out = Nombre_Largo();
    out << ' ' << (metrico ? "meters" : "degrees");
    return out;
}

void TProyeccionVirtual::Obten_Parametros(VectorP<TParamProy>&, int) {}

bool TProyeccionVirtual::PuntoProy_a_Proy(const TPuntoProy& p, vector3D& out, int datum)
{
    try {
        TPuntoGrados g;
        if (!p.A_Grados(g, datum)) return false;
        // Set before projecting, so a class that computes its own z can overwrite it and one that
        // leaves z alone passes the altitude through.
        out.z = p.altitud;
        return Grados_a_Proy(g, out, datum);
    } catch (...) {
        return false;
    }
}

bool TProyeccionVirtual::Proy_a_PuntoProy(const vector3D& v, TPuntoProy& out, int datum)
{
    TPuntoGrados g;
    g.altitud = v.z;
    // Comparisons with NaN are false, so the negated form refuses NaN as well as infinities and
    // sizes such as 2e18.
    if (!(std::fabs(v.x) <= kMaxCoordProy) || !(std::fabs(v.y) <= kMaxCoordProy)) return false;
    if (!Proy_a_Grados(v, g, datum)) return false;
    out.Set_Grados(g);
    return true;
}

bool TProyeccionVirtual::Inicializa() { return true; }

void TProyeccionVirtual::Set_Zona(const TZonaUTM&) {}

void TProyeccionVirtual::Get_Zona(TZonaUTM& out) const { out.huso = 0; }

void TProyeccionVirtual::Set_Metros(bool) {}

bool TProyeccionVirtual::Usable_Coordenadas() const { return false; }

bool TProyeccionVirtual::Admite_Uso(int) const { return false; }

bool TProyeccionVirtual::Proy_a_Referencia(const vector3D& v, TPuntoProyZona& out) const
{
    out.x = v.x;
    out.y = v.y;
    return true;
}

bool TProyeccionVirtual::Referencia_a_Proy(const TPuntoProyZona& ref, vector3D& out) const
{
    out.x = ref.x;
    out.y = ref.y;
    out.z = ref.z;
    return true;
}

bool TProyeccionVirtual::Tiene_Zona() const { return false; }

bool TProyeccionVirtual::Tiene_Hemisferio() const { return false; }

bool TProyeccionVirtual::Factor_Escala(const TPuntoCoord&, double& kx, double& ky)
{
    kx = 1;
    ky = 1;
    return false;
}

void TProyeccionVirtual::Recorta_Rect(TRectCoord&) const {}

void TProyeccionVirtual::Set_Zona_Auto(const TPuntoCoord&) {}

bool TProyeccionVirtual::Mismos_Parametros(const TProyeccionVirtual& a, const TProyeccionVirtual& b)
{
    if (a.tipo != b.tipo) return false;
    // The entries point into the objects but are only read here.
    VectorP<TParamProy> pa(5, 5, true);
    VectorP<TParamProy> pb(5, 5, true);
    // Obten_Parametros is not const because its entries allow editing, hence the casts.
    const_cast<TProyeccionVirtual&>(a).Obten_Parametros(pa, 0);
    const_cast<TProyeccionVirtual&>(b).Obten_Parametros(pb, 0);
    // Equal counts are needed before the loop, which indexes both lists by the length of the
    // first.
    if (pa.Num() != pb.Num()) return false;
    for (int i = 0; i < pa.Num(); ++i) {
        const int k = pa.First_Index() + i;
        if (!TParamProy::Igual(pa[k], pb[pb.First_Index() + i])) return false;
    }
    DString ta;
    DString tb;
    a.Parametros_a_Texto(ta);
    b.Parametros_a_Texto(tb);
    return ta == tb;
}

int Grados_a_Entero(double degrees)
{
    // NaN passes both range tests below, and converting it to int is undefined.
    if (std::isnan(degrees)) return 0;
    // Truncation drops the fraction on either side of zero: -0.000019 degrees becomes -1.9 and
    // then -1, where rounding down would give -2.
    const double v = std::trunc(degrees * kEnterosPorGrado);
    // The limits are tested while the value is still a double, because an out-of-range cast is
    // undefined. Values from about 21474.84 degrees up stop at INT32_MAX.
    if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (v <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int>(v);
}
