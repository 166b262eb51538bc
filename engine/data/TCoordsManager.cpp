/*
 * Presents one position as editable fields and keeps two forms of it in step: the geographic
 * point, owned elsewhere, and its projected easting, northing, zone and hemisphere. Get_Manager
 * binds the shared instance, takes the settings and projects the point. Edits enter through
 * Modifica_Campo_Global2, which lets Cambia alter the state, undoes the projected part on failure
 * and then projects again. Grid edits travel from the projected form to the point, while degree
 * edits write the point directly. Until the point is defined, the typed grid texts are shown
 * instead, so a position can be entered field by field.
 */
#include "data/TCoordsManager.h"

#include <cmath>
#include <new>

#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TUnidades.h"
#include "data/TCampos.h"
#include "data/TValCampo.h"
#include "geodesy/TDatum.h"
#include "geodesy/TListaProyecciones.h"
#include "geodesy/TextosCoord.h"

TCoordsManager* Coords_Manager = nullptr;

namespace {

constexpr TEnumCampo kEste = 2502;
constexpr TEnumCampo kNorte = 2503;
constexpr TEnumCampo kSistema = 2504;
constexpr TEnumCampo kDatum = 2505;
constexpr TEnumCampo kZona = 2506;
constexpr TEnumCampo kHemisferio = 2507;
constexpr TEnumCampo kLatitud = 2508;
constexpr TEnumCampo kLongitud = 2509;
constexpr TEnumCampo kAltitud = 2514;
constexpr TEnumCampo kFormato = 2515;
// The coordinate system of latitude and longitude.
constexpr int kSistemaGrados = 1;
// Latitude/longitude formats offered.
constexpr int kNumFormatos = 4;

void Anyade(VectorP<TValCampo>& list, double number, const char* text)
{
    list.Inserta_En(Verifica_Ptr(new (std::nothrow) TValCampo(number, text, nullptr)));
}

}  // namespace

TCoordsManager::TCoordsManager()
    : editable(false), punto(nullptr), sistema(kSistemaGrados), datum(0),
      formato(0), proyectado_valido(false)
{
}

TCoordsManager* TCoordsManager::Get_Manager(TPuntoCoord* point, TElementoGPS* owner, bool editable)
{
    TCoordsManager* m = Coords_Manager;
    if (!m) return nullptr;
    m->punto = point;
    m->sistema = Config ? static_cast<int>(Config->Coordenadas.Sistema) : kSistemaGrados;
    m->datum = Config ? static_cast<int>(Config->Coordenadas.Datum) : 0;
    m->formato = Config ? static_cast<int>(Config->Coordenadas.Modo_Grados_Min_Seg) : 1;
    m->nombre = Texto_Idioma_GPS(kIdiPaginaCoordenadas);
    m->editable = editable;
    m->texto_este = "";
    m->texto_norte = "";
    m->proyectado_valido = false;
    // Needs punto and sistema set above, and must precede Calcula_Proyectado, which converts
    // through the projection and zone chosen here.
    m->Prepara_Proyeccion();
    m->Calcula_Proyectado();
    m->padre = owner;
    return m;
}

void TCoordsManager::Suelta(const TElementoGPS& dying)
{
    // The death of any other element leaves the page bound, since the one instance may already
    // serve a different owner.
    if (padre == &dying) Desvincula();
}

void TCoordsManager::Desvincula()
{
    padre = nullptr;
    punto = nullptr;
    proyectado_valido = false;
    texto_este = "";
    texto_norte = "";
}

DString TCoordsManager::Nombre_Formato(int format)
{
    DString t;
    switch (format) {
    case 0: t = "dd.dddddd"; break;
    case 1: t << "dd" << Texto_Idioma_GPS(kIdiMarcaGrados) << " mm.mmm'"; break;
    case 2: t << "dd" << Texto_Idioma_GPS(kIdiMarcaGrados) << " mm'ss.s"; break;
    case 3: t = "gr, France Decimal Degrees"; break;
    default: break;
    }
    return t;
}

DString TCoordsManager::Texto_Hemisferio(bool north)
{
    DString t(north ? "N (" : "S (");
    t << Texto_Idioma_GPS(north ? kIdiNorte : kIdiSur) << ")";
    return t;
}

TZonaUTM TCoordsManager::Zona_Texto() const
{
    TZonaUTM z;
    z.Set(proyectado.zona.c_str());
    return z;
}

// A defined point picks its own zone. Otherwise the zone is rebuilt from the last zone text and
// hemisphere flag: "30" with norte set gives zone 30 with band N. With neither, no zone is set
// here.
void TCoordsManager::Prepara_Proyeccion()
{
    proyeccion.Set_Tipo(sistema);
    if (punto && punto->Definido()) {
        proyeccion.Set_Zona_Auto(*punto);
    } else if (!proyectado.zona.IsEmpty()) {
        TZonaUTM z(CDString(proyectado.zona.c_str()).atoi(), 0);
        z.Set_Banda_Hemisferio(proyectado.norte ? 'N' : 'S');
        proyeccion.Set_Zona(z);
    }
}

void TCoordsManager::Calcula_Proyectado()
{
    proyectado_valido = punto && punto->Definido();
    if (!proyectado_valido) return;
    // Converting into a local leaves the last projected values in place on failure, so zone and
    // hemisphere remain available to Prepara_Proyeccion and to further typing.
    TPuntoProyZona p;
    proyectado_valido = proyeccion.Coord_a_Texto(*punto, p, datum);
    if (proyectado_valido) proyectado = p;
}

// For a point not yet defined a failed conversion still counts as success, so an easting typed
// before its northing is kept. For a defined point the same failure returns false and makes
// Modifica_Campo_Global2 roll back. The caller must have ruled out a null punto.
bool TCoordsManager::Recalcula_Punto()
{
    return Calcula_Punto() || !punto->Definido();
}

bool TCoordsManager::Calcula_Punto()
{
    TPuntoCoord c;
    if (!proyeccion.Texto_a_Coord(proyectado, c, datum) || !c.Definido()) return false;
    // Both results are checked before either is written, so the point never receives half a
    // position; its altitude is left alone.
    if (!std::isfinite(c.longitud) || !std::isfinite(c.latitud)) return false;
    punto->longitud = c.longitud;
    punto->latitud = c.latitud;
    return true;
}

void TCoordsManager::Obten_Campos_Props(TCampos& fields)
{
    const bool grados = sistema == kSistemaGrados;
    const TProyeccionVirtual* p = proyeccion.proyeccion;
    fields.Anyade(kSistema);
    fields.Anyade(kDatum);
    if (grados) fields.Anyade(kFormato);
    if (!grados) {
        fields.Anyade(kEste);
        fields.Anyade(kNorte);
    }
    // Zone and hemisphere follow what the projection reports rather than the system number, and
    // are left out when there is no projection.
    if (p && p->Tiene_Zona()) fields.Anyade(kZona);
    if (p && p->Tiene_Hemisferio()) fields.Anyade(kHemisferio);
    if (grados) {
        fields.Anyade(kLatitud);
        fields.Anyade(kLongitud);
    }
    fields.Anyade(kAltitud);
}

bool TCoordsManager::Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool, bool)
{
    value.texto = "";
    value.numero = 0;
    if (!punto) return false;
    switch (field) {
    case kSistema:
        value.SetDouble(sistema);
        if (proyeccion.proyeccion) value.texto = proyeccion.proyeccion->Nombre_Largo();
        break;
    case kDatum:
        value.SetDouble(datum);
        if (Lista_Datums && datum >= 0 && datum < Lista_Datums->Num()) Lista_Datums->GetNombre(value.texto, datum);
        break;
    case kFormato:
        value.SetDouble(formato);
        value.texto = Nombre_Formato(formato);
        break;
    case kEste:
    case kNorte: {
        const double v = field == kEste ? proyectado.x : proyectado.y;
        // The text is rounded to whole units, 500123.6 giving "500124", while the number keeps its
        // fraction. Without a valid projection the user's own typed text is returned, so that it
        // stays visible during entry.
        if (proyectado_valido) {
            value.SetDouble(v);
            value.texto.Dsprintf("%.0f", v);
        } else {
            value.texto = field == kEste ? texto_este : texto_norte;
        }
        return true;
    }
    case kZona:
        if (proyectado_valido) value.texto = proyectado.zona;
        break;
    case kHemisferio:
        value.SetDouble(proyectado.norte ? 1 : 0);
        value.texto = Texto_Hemisferio(proyectado.norte);
        break;
    case kLatitud:
    case kLongitud: {
        TPuntoGrados g;
        punto->A_Grados(g);
        value.SetDouble(field == kLatitud ? g.y : g.x);
        if (field == kLatitud) {
            g.Texto_Lat(value.texto, formato);
            return true;
        }
        g.Texto_Lon(value.texto, formato);
        break;
    }
    case kAltitud: value.SetDouble(punto->altitud); break;
    default: return false;
    }
    Prepara_String_Campo(field, value, false, true);
    return true;
}

bool TCoordsManager::Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString& error)
{
    if (!punto) return false;
    // Cambia stores new grid values before knowing whether they convert, so the old ones are
    // copied first. The point needs no copy because it is written only once an edit has succeeded.
    const TPuntoProyZona proyectado_antes = proyectado;
    const DString este_antes = texto_este;
    const DString norte_antes = texto_norte;
    TZonaUTM zona_antes;
    proyeccion.Get_Zona(zona_antes);
    const bool ok = Cambia(field, value, error);
    if (!ok) {
        proyectado = proyectado_antes;
        texto_este = este_antes;
        texto_norte = norte_antes;
        // Among the edits that can fail, only these two replace the projection's zone.
        if (field == kZona || field == kHemisferio) proyeccion.Set_Zona(zona_antes);
    }
    // Needed after success, to show the moved point or the new system or datum, and after failure,
    // to project the unchanged point again.
    Calcula_Proyectado();
    return ok;
}

bool TCoordsManager::Cambia(TEnumCampo field, TValCampo& value, DString& error)
{
    switch (field) {
    case kSistema:
        sistema = value.AsInteger();
        // The new projection needs its zone before the point is projected again; the point itself
        // does not move.
        Prepara_Proyeccion();
        return true;
    case kDatum: datum = value.AsInteger(); return true;
    case kFormato: formato = value.AsInteger(); return true;
    case kEste:
    case kNorte: {
        const double v = value.AsDouble();
        if (!std::isfinite(v)) return false;
        DString texto;
        // Fifteen significant digits preserve a typed fraction such as 4649776.25, which the
        // whole-unit display of a valid point would round away.
        texto.Dsprintf("%.15g", v);
        if (field == kEste) {
            proyectado.x = v;
            texto_este = texto;
        } else {
            proyectado.y = v;
            texto_norte = texto;
        }
        return Recalcula_Punto();
    }
    case kZona: {
        proyectado.zona = value.texto;
        const bool ok = Recalcula_Punto();
        proyeccion.Set_Zona(Zona_Texto());
        return ok;
    }
    case kHemisferio: {
        proyectado.norte = value.AsDouble() != 0;
        TZonaUTM z = Zona_Texto();
        // The N or S of the flag replaces the band read from the zone text, so the projection
        // agrees with the flag before the point is recomputed.
        z.Set_Banda_Hemisferio(proyectado.norte ? 'N' : 'S');
        proyeccion.Set_Zona(z);
        return Recalcula_Punto();
    }
    case kLatitud:
    case kLongitud: {
        bool latitud = false;
        double v = 0;
        if (!Lee_Grados(value.texto.c_str(), latitud, v, error)) return false;
        if (field == kLatitud) punto->latitud = v;
        else punto->longitud = v;
        return true;
    }
    case kAltitud: {
        const double v = value.AsDouble();
        // Converted from the user's unit to metric when Unidades exists; otherwise the number is
        // stored as given.
        punto->altitud = static_cast<float>(Unidades ? Unidades->Convierte_a_Metrico(v, TM_ALTURA, UNI_USUARIO) : v);
        return true;
    }
    default: return false;
    }
}

bool TCoordsManager::Campo_Global_Editable(TEnumCampo field) const
{
    return editable && field != kDatum;
}

bool TCoordsManager::Get_Lista_Campo(IDCcoord*, TEnumCampo field, VectorP<TValCampo>& list)
{
    if (!punto) return false;
    switch (field) {
    case kSistema:
        // Each choice carries the projection's type identifier, not its list position, because the
        // selected value is stored straight into sistema.
        if (Lista_Proyecciones)
            for (int i = 0; i < Lista_Proyecciones->Num(); ++i)
                if (Lista_Proyecciones->Usable_Coordenadas(i))
                    Anyade(list, Lista_Proyecciones->Tipo(i), Lista_Proyecciones->Nombre_Largo(i));
        return true;
    case kDatum: {
        if (!Lista_Datums) return true;
        // Sorting in a temporary leaves entries already in list undisturbed. Each value holds its
        // datum index, so a choice still identifies the right datum after reordering.
        VectorP<TValCampo> datums(Lista_Datums->Num() + 1, 10, true);
        for (int i = 0; i < Lista_Datums->Num(); ++i) Anyade(datums, i, Lista_Datums->GetDatum(i)->nombre.c_str());
        TValCampo::OrdenaValCampo(datums);
        for (int i = 0; i < datums.Num(); ++i) list.Inserta_En(&datums[i]);
        // The entries now belong to list, so the temporary forgets them without deleting them.
        datums.Vacia(false);
        return true;
    }
    case kHemisferio:
        Anyade(list, 1, Texto_Hemisferio(true).c_str());
        Anyade(list, 0, Texto_Hemisferio(false).c_str());
        return true;
    case kFormato:
        for (int i = 0; i < kNumFormatos; ++i) Anyade(list, i, Nombre_Formato(i).c_str());
        return true;
    default: return false;
    }
}
