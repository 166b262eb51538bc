/*
 * Converts between geographic and projected coordinates through a projection object and a plane
 * adjustment of unit, offset and height scale, and gives equal projections a shared 16-bit
 * identifier. Going forward, the height is scaled, the projection applied, then the unit and the
 * offset; the way back undoes these in reverse. A TProyeccion owns its object or, as a stock
 * instance, borrows the registry's. Methods that change a projection's zone or metric mode
 * therefore call Propia first, and reset the cached identifier when the value really changed.
 * Identifier 0 means none.
 */
#include "geodesy/TProyeccion.h"

#include <cmath>
#include <memory>

#include "base/Fit_Transform.h"
#include "base/RegistraComun.h"
#include "base/TUnidades.h"
#include "geodesy/Rect_Esquinas.h"
#include "geodesy/TDatum.h"
#include "geodesy/TListaProyecciones.h"
#include "geodesy/TProyeccionGeografica.h"
#include "geodesy/TProyeccionMercator.h"
#include "geodesy/TProyeccionTransversalMercator.h"
#include "geodesy/TRectCoord.h"

TRegistroProyecciones* Registro_Proyecciones = nullptr;

namespace {

// The units the projected x and y may be given in: metres to fathoms.
bool Es_Unidad_Distancia(int32_t u) { return u >= UNI_METRO && u <= UNI_BRAZA; }

// The active transformation's plane part on a projected point in metres: x and y into the unit,
// then the offset taken away. False for a unit that is not a distance unit.
bool A_Unidad(const TAjusteProy& t, vector3D& v)
{
    // The unit comes before the offset, so the offset is in the target unit: a point worth 1000 in
    // that unit, with offset 100, gives 900.
    if (t.unidad != UNI_METRO) {
        if (!Es_Unidad_Distancia(t.unidad) || !Unidades) return false;
        const auto u = static_cast<TEnumUnidades>(t.unidad);
        v.x = Unidades->Convierte(v.x, TM_DISTANCIA, UNI_METRO, u);
        v.y = Unidades->Convierte(v.y, TM_DISTANCIA, UNI_METRO, u);
    }
    v.x -= t.offset.x;
    v.y -= t.offset.y;
    return true;
}

// The inverse of A_Unidad.
bool De_Unidad(const TAjusteProy& t, vector3D& v)
{
    // The offset goes back on while the values are still in the adjustment's unit: 900 plus 100
    // gives 1000, which is then turned into metres.
    v.x += t.offset.x;
    v.y += t.offset.y;
    if (t.unidad != UNI_METRO) {
        if (!Es_Unidad_Distancia(t.unidad) || !Unidades) return false;
        const auto u = static_cast<TEnumUnidades>(t.unidad);
        v.x = Unidades->Convierte(v.x, TM_DISTANCIA, u, UNI_METRO);
        v.y = Unidades->Convierte(v.y, TM_DISTANCIA, u, UNI_METRO);
    }
    return true;
}

// The listed parameters (mode 0) of a and b pairwise equal; their texts are compared apart.
bool Mismos_Listados(const TProyeccionVirtual& a, const TProyeccionVirtual& b)
{
    // The entries point into the objects but are only read here.
    VectorP<TParamProy> pa(5, 5, true);
    VectorP<TParamProy> pb(5, 5, true);
    const_cast<TProyeccionVirtual&>(a).Obten_Parametros(pa, 0);
    const_cast<TProyeccionVirtual&>(b).Obten_Parametros(pb, 0);
    if (pa.Num() != pb.Num()) return false;
    // Entries are matched by position, so both objects must list their parameters in the same
    // order.
    for (int i = 0; i < pa.Num(); ++i)
        if (!TParamProy::Igual(pa[pa.First_Index() + i], pb[pb.First_Index() + i])) return false;
    return true;
}

bool Zonas_Iguales(const TZonaUTM& a, const TZonaUTM& b) { return a.huso == b.huso && a.banda == b.banda; }

}  // namespace

// ---- TAjusteProy

bool TAjusteProy::Calcula_Activo()
{
    // The conversions test only this stored flag, so it must be computed again after a field
    // changes; otherwise the new unit, scale or offset is ignored.
    activo = unidad != UNI_METRO || unidad2 != UNI_METRO || std::fabs(escala - 1) > kAjusteTolerancia ||
             std::fabs(offset.x) > kAjusteTolerancia || std::fabs(offset.y) > kAjusteTolerancia;
    return activo;
}

bool TAjusteProy::Igual(const TAjusteProy& a, const TAjusteProy& b)
{
    // Two inactive adjustments are equal without a look at their fields, which relies on both
    // flags being up to date.
    if (!a.activo && !b.activo) return true;
    return a.unidad == b.unidad && a.unidad2 == b.unidad2 && std::fabs(a.escala - b.escala) <= kAjusteTolerancia &&
           std::fabs(a.offset.x - b.offset.x) <= kAjusteTolerancia &&
           std::fabs(a.offset.y - b.offset.y) <= kAjusteTolerancia;
}

// ---- TProyeccion: life and state

TProyeccion::TProyeccion() : propia(true), indice(0), proyeccion(nullptr) {}

TProyeccion::~TProyeccion() { Libera(); }

void TProyeccion::Libera()
{
    // A borrowed object belongs to the registry and must survive. Setting propia back to true
    // makes whatever is assigned next an owned object. The adjustment keeps its values.
    if (propia) delete proyeccion;
    propia = true;
    proyeccion = nullptr;
    indice = 0;
}

void TProyeccion::Copia(const TProyeccion* src)
{
    // Copying onto itself would delete the object before it could be cloned.
    if (src == this) return;
    Libera();
    if (src == nullptr) return;
    // The clone is owned even when the source only borrows its object. The identifier stays 0
    // after Libera, so the copy asks the registry for its own.
    proyeccion = src->proyeccion ? src->proyeccion->Clona() : nullptr;
    ajuste = src->ajuste;
    ajuste.Calcula_Activo();
}

void TProyeccion::Propia()
{
    // Copy on write: the registry's object is shared by its identifier, so a change made directly
    // to it would alter every other user of that entry.
    if (propia || proyeccion == nullptr) return;
    proyeccion = proyeccion->Clona();
    propia = true;
}

// ---- Factory and accessors

bool TProyeccion::Set_Tipo(int id)
{
    // An object of the same type is kept with its current parameters; it is not reset to the
    // defaults.
    if (proyeccion && proyeccion->tipo == id) return true;
    Libera();
    for (int i = 0; i < Num_Clases_Proyecciones; ++i) {
        const TClaseProyeccion& c = Clases_Proyecciones[i];
        if (c.directa && c.id == id) {
            proyeccion = c.crea();
            return true;
        }
    }
    // What the table does not build directly, such as user files numbered from 100, is cloned from
    // the list. When that fails too, the instance is left without a projection, since the old one
    // is already gone.
    const TProyeccionVirtual* listada = Lista_Proyecciones ? Lista_Proyecciones->Busca_Tipo(id) : nullptr;
    if (listada == nullptr) return false;
    proyeccion = listada->Clona();
    return true;
}

void TProyeccion::Set_TM(double lon0)
{
    Libera();
    auto* tm = new TProyeccionTransversalMercator;
    tm->param.lon0 = lon0;
    proyeccion = tm;
}

int TProyeccion::Get_Tipo() const { return proyeccion ? proyeccion->tipo : -1; }

DString& TProyeccion::Descripcion(DString& out, int) const
{
    if (proyeccion) return proyeccion->Descripcion(out);
    out.Deletea();
    return out;
}

void TProyeccion::Set_Zona(const TZonaUTM& zona)
{
    if (proyeccion == nullptr) return;
    Propia();
    TZonaUTM antes;
    proyeccion->Get_Zona(antes);
    proyeccion->Set_Zona(zona);
    TZonaUTM despues;
    proyeccion->Get_Zona(despues);
    // The zones are compared after the projection has applied the request, so the identifier is
    // dropped only when the stored zone really differs.
    if (!Zonas_Iguales(antes, despues)) indice = 0;
}

void TProyeccion::Get_Zona(TZonaUTM& out) const
{
    out = TZonaUTM();
    if (proyeccion) proyeccion->Get_Zona(out);
}

void TProyeccion::Set_Zona_Auto(const TPuntoCoord& p)
{
    if (proyeccion == nullptr) return;
    Propia();
    TZonaUTM antes;
    proyeccion->Get_Zona(antes);
    proyeccion->Set_Zona_Auto(p);
    TZonaUTM despues;
    proyeccion->Get_Zona(despues);
    // The zone chosen for the point may be the one already set; the identifier then stays valid
    // and no new registry search is needed.
    if (!Zonas_Iguales(antes, despues)) indice = 0;
}

void TProyeccion::Set_Metros(bool metros)
{
    if (Get_Tipo() != kProyLatLon) return;
    Propia();
    const bool antes = proyeccion->metrico;
    proyeccion->Set_Metros(metros);
    if (proyeccion->metrico != antes) indice = 0;
}

// With no projection the type is -1, so this gives true and the null pointer is not read. Callers
// that care must test for an empty instance first, as TPolylineProximity::Prepara does.
bool TProyeccion::En_Metros() const { return Get_Tipo() != kProyLatLon || proyeccion->metrico; }

void TProyeccion::Factor_Escala(const TPuntoCoord& p, double& kx, double& ky) const
{
    if (proyeccion) {
        proyeccion->Factor_Escala(p, kx, ky);
    } else {
        kx = 1;
        ky = 1;
    }
}

bool TProyeccion::Igual(const TProyeccion& a, const TProyeccion& b)
{
    // The same pointer also covers two empty instances. The adjustments are not compared here; a
    // caller that needs them equal checks TAjusteProy::Igual as well.
    if (a.proyeccion == b.proyeccion) return true;
    if (a.proyeccion == nullptr || b.proyeccion == nullptr) return false;
    if (a.proyeccion->tipo != b.proyeccion->tipo) return false;
    return TProyeccionVirtual::Mismos_Parametros(*a.proyeccion, *b.proyeccion);
}

// Registration waits until the identifier is first asked for. A result of 0 is not remembered as a
// failure, so the next call tries again.
uint16_t TProyeccion::Get_Indice() { return indice != 0 ? indice : Registra(); }

uint16_t TProyeccion::Registra()
{
    indice = Registro_Proyecciones ? Registro_Proyecciones->Busca_o_Anyade(proyeccion, &ajuste) : 0;
    return indice;
}

// ---- Conversions

bool TProyeccion::Coord_a_Proy(const TPuntoCoord& c, vector3D& out, int datum) const
{
    if (proyeccion == nullptr) return false;
    const bool activo = ajuste.activo;
    out.z = c.altitud;
    TPuntoGrados g;
    c.A_Grados(g);
    if (activo) {
        // The scale applies to the height alone and must reach both copies of it: the one in the
        // output and the one the projection receives.
        out.z *= ajuste.escala;
        g.altitud *= ajuste.escala;
    }
    bool r = proyeccion->Grados_a_Proy(g, out, datum);
    // The plane adjustment runs even when the projection reported failure, so the output may be
    // filled in although the result is false.
    if (activo && !A_Unidad(ajuste, out)) r = false;
    return r;
}

bool TProyeccion::Coord_a_Proy2D(const TPuntoCoord& c, vector2D& out, int datum) const
{
    vector3D v;
    const bool r = Coord_a_Proy(c, v, datum);
    out.x = v.x;
    out.y = v.y;
    return r;
}

bool TProyeccion::PuntoProy_a_Proy(const TPuntoProy& p, vector3D& out, int datum) const
{
    if (proyeccion == nullptr) return false;
    const bool activo = ajuste.activo;
    TPuntoProy q(p);
    out.z = p.altitud;
    if (activo) out.z *= ajuste.escala;
    q.altitud = static_cast<float>(out.z);
    bool r = proyeccion->PuntoProy_a_Proy(q, out, datum);
    if (activo && !A_Unidad(ajuste, out)) r = false;
    return r;
}

bool TProyeccion::Proy_a_Coord(const vector3D& v, TPuntoCoord& out, int datum) const
{
    if (proyeccion == nullptr) return false;
    vector3D w(v);
    // The adjustment is undone on a copy, since the projection expects metres without offset and
    // the caller's point must stay unchanged.
    if (ajuste.activo && !De_Unidad(ajuste, w)) return false;
    TPuntoGrados g;
    g.altitud = w.z;
    if (!proyeccion->Proy_a_Grados(w, g, datum)) return false;
    // The inverse of the forward scaling: with scale 2, a projected height of 20 gives an altitude
    // of 10.
    if (ajuste.activo) g.altitud /= ajuste.escala;
    out.Set_Grados(g);
    return true;
}

bool TProyeccion::Proy2D_a_Coord(const vector2D& v, TPuntoCoord& out, int datum) const
{
    return Proy_a_Coord(vector3D(v.x, v.y, 0), out, datum);
}

bool TProyeccion::Proy_a_PuntoProy(const vector3D& v, TPuntoProy& out, int datum) const
{
    if (proyeccion == nullptr) return false;
    vector3D w(v);
    if (ajuste.activo && !De_Unidad(ajuste, w)) return false;
    out.altitud = static_cast<float>(w.z);
    const bool r = proyeccion->Proy_a_PuntoProy(w, out, datum);
    if (ajuste.activo) out.altitud = static_cast<float>(out.altitud / ajuste.escala);
    return r;
}

bool TProyeccion::Coord_a_Texto(const TPuntoCoord& c, TPuntoProyZona& out, int datum) const
{
    if (proyeccion == nullptr) return false;
    vector3D v;
    // The projection object is called directly, so the text reference is made from its own
    // coordinates without the unit, offset or scale. Texto_a_Coord skips them in the same way,
    // which keeps the two consistent.
    if (!proyeccion->PuntoProy_a_Proy(TPuntoProy(c), v, datum)) return false;
    return proyeccion->Proy_a_Referencia(v, out);
}

bool TProyeccion::Texto_a_Coord(const TPuntoProyZona& ref, TPuntoCoord& out, int datum) const
{
    if (proyeccion == nullptr) return false;
    vector3D v;
    if (!proyeccion->Referencia_a_Proy(ref, v)) return false;
    TPuntoProy p;
    if (!proyeccion->Proy_a_PuntoProy(v, p, datum)) return false;
    p.A_Coord(out, datum);
    return true;
}

bool TProyeccion::RectProy_a_RectCoord(const TRectIGd& r, TRectCoord& out) const
{
    out.Vacia();
    const vector2D esquinas[] = {Rect_Esquina_X1Y1(r, false), Rect_Esquina_X2Y1(r, false),
                                 Rect_Esquina_X2Y2(r, false), Rect_Esquina_X1Y2(r, false)};
    // A projected rectangle is generally not a rectangle in coordinates, so all four corners are
    // included. If one fails, the output holds only the corners before it.
    for (const vector2D& e : esquinas) {
        TPuntoCoord p;
        if (!Proy2D_a_Coord(e, p, -1)) return false;
        out.Incluye(p, 0, false);
    }
    return true;
}

// ---- Between projections

bool Calcula_Matriz_Proyecciones(const TRectIGd& r, const TProyeccion& p1, int d1, const TProyeccion& p2, int d2,
                                 TMatriz3& m)
{
    // Datums are compared once resolved, so two different numbers that stand for the same datum
    // still take the identity shortcut.
    if (Resuelve_Datum(d1) == Resuelve_Datum(d2) && TProyeccion::Igual(p1, p2) &&
        TAjusteProy::Igual(p1.ajuste, p2.ajuste)) {
        m.SetIdentity();
        return true;
    }
    // Three corners not on one line give six equations, enough for the six coefficients of a plane
    // affine map.
    const vector2D origen[3] = {Rect_Esquina_X1Y1(r, false), Rect_Esquina_X2Y1(r, false),
                                Rect_Esquina_X1Y2(r, false)};
    vector2D destino[3];
    for (int i = 0; i < 3; ++i) {
        TPuntoCoord c;
        if (!p1.Proy2D_a_Coord(origen[i], c, d1)) return false;
        c.Cambia_Datum(d1, d2);
        if (!p2.Coord_a_Proy2D(c, destino[i], d2)) return false;
    }
    return Fit_Transform(3, origen, destino, false, m);
}

// ---- The stock instance

TProyeccionStock::TProyeccionStock(int n)
{
    // Lee_Entrada overwrites the pointer, which is still null here, so nothing is lost. The
    // registry must already exist, and it must outlive this instance because the object is only
    // borrowed.
    Registro_Proyecciones->Lee_Entrada(n, proyeccion, ajuste);
    propia = false;
    indice = static_cast<uint16_t>(n);
}

// ---- The registry

TRegistroProyecciones::TRegistroProyecciones() : Vector<TProyeccionVirtualyOffset>(5, 5), lleno_registrado(false)
{
    // Latitude/longitude goes in twice: entry 0 holds the place of the "none" identifier, which
    // searches skip, and entry 1 is the one they can find. Mercator becomes 2.
    Anyade(new TProyeccionLatLon, nullptr);
    Anyade(new TProyeccionLatLon, nullptr);
    Anyade(new TProyeccionMercator, nullptr);
}

TRegistroProyecciones::~TRegistroProyecciones()
{
    for (int i = 0; i < Num(); ++i) delete (*this)[i].proyeccion;
}

bool TRegistroProyecciones::Anyade(TProyeccionVirtual* p, const TAjusteProy* t)
{
    // On success the registry owns the object; on false it still belongs to the caller.
    if (p == nullptr) return false;
    TLock lock(&cs, true);
    if (Num() >= kMaxRegistroProyecciones) return false;
    TProyeccionVirtualyOffset& e = Insert_New();
    e.proyeccion = p;
    if (t) e.ajuste = *t;
    p->Parametros_a_Texto(e.parametros);
    return true;
}

uint16_t TRegistroProyecciones::Busca_o_Anyade(const TProyeccionVirtual* p, const TAjusteProy* t)
{
    if (p == nullptr) return 0;
    const TAjusteProy defecto;
    const TAjusteProy& ajuste = t ? *t : defecto;
    DString texto;
    p->Parametros_a_Texto(texto);

    TLock lock(&cs, true);
    // The search and the append share one lock, so two threads cannot both add the same
    // projection. The cheaper tests come first, as Mismos_Listados builds two parameter lists.
    for (int i = 1; i < Num(); ++i) {
        const TProyeccionVirtualyOffset& e = (*this)[i];
        // TProyeccionVirtual::Mismos_Parametros, with the entry's text kept from its append.
        if (e.proyeccion->tipo == p->tipo && TAjusteProy::Igual(e.ajuste, ajuste) && e.parametros == texto &&
            Mismos_Listados(*e.proyeccion, *p))
            return static_cast<uint16_t>(i);
    }
    if (Num() >= kMaxRegistroProyecciones) {
        // The full registry is logged once, not at each further request.
        if (!lleno_registrado) {
            lleno_registrado = true;
            RegistraComun(kRegistroProyeccionesLleno, true);
        }
        return 0;
    }
    // The registry stores its own clone, so the caller may change or delete its object afterwards.
    std::unique_ptr<TProyeccionVirtual> copia(p->Clona());
    TProyeccionVirtualyOffset& e = Insert_New();
    e.proyeccion = copia.release();
    e.ajuste = ajuste;
    e.parametros = texto;
    return static_cast<uint16_t>(Num() - 1);
}

void TRegistroProyecciones::Lee_Entrada(int n, TProyeccionVirtual*& p, TAjusteProy& t) const
{
    TLock lock(&cs, true);
    // Pointer and adjustment are copied out under the lock because a later append may move the
    // entries; the projection object itself stays where it is.
    const TProyeccionVirtualyOffset& e = (*this)[n];
    p = e.proyeccion;
    t = e.ajuste;
}
