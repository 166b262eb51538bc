/*
 * Keeps the loaded maps, tracks, waypoint lists, routes, terrain reliefs and the fleet of mobiles,
 * and answers what they contain, how they are drawn and which element lies near a screen point.
 * Elements read from files enter through the adding methods; the searching methods then check a
 * pointer held elsewhere against the lists and give null when it is not found. Painting goes from
 * the ground up, and picking measures in pixels or in the projected plane. Finding tracks by name,
 * creating them and adding them happens under cs_vuelos, and looking up mobiles by pointer under
 * the fleet's own lock.
 */
#include "core/TDatos_Velantis.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <exception>

#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TLine2D.h"
#include "base/TPointIG.h"
#include "base/TRegistra.h"
#include "base/TThreadOLM.h"
#include "base/Ventanas.h"
#include "core/TDatosMovilMovingMap.h"
#include "data/Object_Type_From_Extension.h"
#include "data/TBalizas.h"
#include "data/TThreadBlockElem.h"
#include "geodesy/TRectCoord.h"
#include "graphics/IDCcoord.h"
#include "maps/TCjtoCharts.h"
#include "maps/TIndiceMapas.h"
#include "maps/TMapa.h"
#include "maps/TRelieves.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"
#include "tracks/Trace_Event.h"
#include "vector/TBuscadorCalles.h"
#include "vector/TThreadRouting.h"

namespace {

// A setting's value, or fallback without settings.
template <class F>
auto Ajuste(F read, decltype(read(*Config)) fallback)
{
    // The setting comes as a function and not as a value, so Config is dereferenced only after the
    // null test.
    return Config ? read(*Config) : fallback;
}

// Whether file lies in folder or below it, names compared without letter case (a folder "Maps"
// does not hold "Maps2/a.map").
bool En_Carpeta(const TStringNomFitx& file, const DString& folder)
{
    const char* f = file.c_str();
    const char* d = folder.c_str();
    const size_t n = std::strlen(d);
    // An empty folder matches nothing here; callers that take an empty folder as "all" must test
    // for it first.
    if (n == 0 || strncasecmp(f, d, n) != 0) return false;
    const auto separador = [](char c) { return c == '\\' || c == '/'; };
    // The first n characters are known to match, so f[n] is at worst the closing zero. "C:\Maps"
    // accepts "C:\Maps\a.map" because f[7] is a separator, and refuses "C:\Maps2\a.map" because it
    // is "2".
    return separador(d[n - 1]) || separador(f[n]);
}

// The outline of map on dc: its four bitmap corners through the map's transformation; false for
// a map without pixels or a corner that does not convert.
bool Esquinas_Marco(IDCcoord& dc, const TMapa& map, TPointIG (&p)[4])
{
    if (map.Ancho() <= 0 || map.Alto() <= 0) return false;
    // The corners go round the map in order, which Pinta_Marco and Busca_Mapa_Cercano rely on to
    // join neighbours into sides.
    const vector2D esquinas[4] = {{0, 0}, {double(map.Ancho()), 0}, {double(map.Ancho()), double(map.Alto())},
                                  {0, double(map.Alto())}};
    for (int i = 0; i < 4; ++i) {
        TPuntoCoord c;
        if (!map.Pixel_a_Coords(esquinas[i], c) || !dc.cvar_Punto(c, p[i])) return false;
    }
    return true;
}

// Draws the outline of map onto dc.
void Pinta_Marco(IDCcoord& dc, const TMapa& map)
{
    TPointIG p[4];
    if (!Esquinas_Marco(dc, map, p)) return;
    // Starting at the last corner lets the four lines that follow close the outline.
    dc.MoveTo(p[3]);
    for (const TPointIG& q : p) dc.LineTo(q);
}

// The folder of Directorios/Dir_Mapas_Marcos whose indexed maps show their frames; empty: all.
DString Carpeta_Marcos()
{
    return Ajuste([](TConfig& c) { return DString(c.Directorios.Dir_Mapas_Marcos.c_str()); }, DString());
}


// Whether an element of a list is one the view frames (flag bit 2).
bool Mostrado(const TElementoGPS& e) { return (e.Get_Flags() & TElementoGPS::kFlagVisible) != 0; }

// Measures the shown lists' waypoints against point: the nearest within radius (equality counts)
// that is strictly nearer than best replaces it.
template <class T>
void Busca_En_Listas(VectorP<T>& lists, const TPointIG& point, IDCcoord& dc, double radius, double& best,
                     TElementoGPS*& found)
{
    TPuntoCoord position;
    // A screen point without a position leaves best and found as they were, so results from lists
    // measured earlier survive.
    if (!dc.cvar_inv_Punto(point, position)) return;
    for (int i = 0; i < lists.Num(); ++i) {
        if (!lists.Existe(i) || !Mostrado(lists[i])) continue;
        // A fresh negative distance makes Baliza_Mas_Cercana_Pixel report its candidate whatever
        // the earlier lists gave; the radius and the best so far are compared here instead.
        double d = -1;
        const int k = Baliza_Mas_Cercana_Pixel(lists[i], position, d, point, dc);
        // With a radius of 10, a distance of exactly 10 is accepted. A second waypoint at 10 does
        // not replace it, so on a tie the list searched first wins.
        if (k >= 0 && d <= radius && (best < 0 || d < best)) {
            best = d;
            found = &lists[i][k];
        }
    }
}

// Grows rect by each shown element of list.
template <class T>
void Incluye_Mostrados(VectorP<T>& list, TRectCoord& rect)
{
    for (int i = 0; i < list.Num(); ++i)
        if (list.Existe(i) && Mostrado(list[i])) list[i].Incre_Extremos(rect);
}

// The index of element in list, -1 when absent.
template <class T>
int Indice(const VectorP<T>& list, const TElementoGPS* element)
{
    // Only addresses are compared, after converting to the common base type; element itself is not
    // read, and a null one gives -1.
    for (int i = 0; i < list.Num(); ++i)
        if (list.Existe(i) && static_cast<const TElementoGPS*>(&list[i]) == element) return i;
    return -1;
}

// Whether a family's slot 48 finds element in one of its members.
template <class T>
bool Alguno_Contiene(const VectorP<T>& list, const TElementoGPS& element)
{
    for (int i = 0; i < list.Num(); ++i)
        if (list.Existe(i) && list[i].Busca_Elemento_GPS(element)) return true;
    return false;
}

// Appends the modified members of list.
template <class T>
void Anyade_Modificados(VectorP<T>& list, VectorP<TElementoGPS>& out)
{
    // The list's own objects are handed over by address, not as copies.
    for (int i = 0; i < list.Num(); ++i)
        if (list.Existe(i) && list[i].Modificado()) out.Inserta_En(&list[i]);
}

// The drawing pass in which the elements draw themselves.
constexpr int kPasadaElementos = 4;

// Every member of list paints itself in the elements' pass.
template <class T>
void Pinta_Todos(VectorP<T>& list, IDCcoord& dc)
{
    for (int i = 0; i < list.Num(); ++i)
        if (list.Existe(i)) list[i].Pinta_Elemento(dc, kPasadaElementos, 0, nullptr);
}

// Every member of list changes datums from a to b.
template <class T>
void Cambia_Datums(VectorP<T>& list, int a, int b)
{
    for (int i = 0; i < list.Num(); ++i)
        if (list.Existe(i)) list[i].Cambia_Datums_Todo(a, b);
}

}  // namespace

TDatos_Velantis::TDatos_Velantis(TElementoGPS* parent)
    : charts(std::make_unique<TCjtoCharts>(parent)), vuelos(parent), relieves(std::make_unique<TRelieves>(parent)),
      flota(this), indice_mapas(std::make_unique<TIndiceMapas>())
{
    // The map set gets a plain pointer to reliefs that this object owns. They die before the map
    // set, which is why the destructor takes the pointer back first.
    charts->Set_Relieves(relieves.get());
    // A route is deleted only once no mobile follows it or targets one of its points.
    rutas.antes_de_borrar = [this](TElementoGPS* route) { flota.Reset_Moviles_Id(route); };
}

TDatos_Velantis::~TDatos_Velantis()
{
    // The fields die in the reverse of their order: the routing thread, the map index, the fleet,
    // the reliefs, the routes, the POI lists, the user lists, the tracks and last the map set.
    charts->Set_Relieves(nullptr);
}

int TDatos_Velantis::MessageBox(const char* text, const char* caption, int style, int param)
{
    // A caller can suppress the box through the style. The answer is then 1, the value Windows
    // uses for OK, so the caller goes on as if it had been confirmed.
    if (style & kMessageBoxNoMostrar) return 1;
    // The main window counts as owner also when either handle is still unset. The callback is used
    // only in that case; with another dialog parent, or without a callback, the system box is
    // shown.
    const bool propietario_principal =
        hWndPadreDialogos == hWndPrincipal || !hWndPadreDialogos || !hWndPrincipal;
    if (propietario_principal && callback_message_box)
        return callback_message_box(contexto_message_box, text, caption, style, param);
    return MessageBox_Ansi(nullptr, text ? text : "", caption ? caption : "", static_cast<uint32_t>(style));
}

double TDatos_Velantis::Escala_Relativa() { return 0; }

double TDatos_Velantis::Metros_Por_Pixel() { return 0; }

// Looks through tracks, waypoint lists, routes with their points, reliefs and mobiles, cheapest
// test first. Tracks and waypoint lists search their own contents, while routes, reliefs and
// mobiles are compared by address. Maps and POI lists are not asked, so an element of theirs is
// not found here.
bool TDatos_Velantis::Contiene_Elemento(const TElementoGPS* element) const
{
    if (!element) return false;
    if (element == elemento_extra) return true;
    if (Alguno_Contiene(vuelos.elementos, *element)) return true;
    if (Alguno_Contiene(balizas.elementos, *element)) return true;
    for (int i = 0; i < rutas.elementos.Num(); ++i) {
        if (!rutas.elementos.Existe(i)) continue;
        const TRuta& r = rutas.elementos[i];
        if (element == &r) return true;
        for (int k = 0; k < r.Num_Balizas(); ++k)
            if (element == &r[k]) return true;
    }
    for (int i = 0; i < relieves->Num_Dems(); ++i)
        if (element == relieves->Get_Dem(i)) return true;
    // The fleet's lock and accessors are not const, hence the cast; nothing in the fleet is
    // changed.
    TControlFlota& f = const_cast<TControlFlota&>(flota);
    TLock l(&f.Lock_Flota(), true);
    for (int i = 0; i < f.Num_Moviles(); ++i)
        if (element == f.Movil(i)) return true;
    return false;
}

void TDatos_Velantis::Notifica() {}

TVolGPS* TDatos_Velantis::Busca_o_Crea_Track(const TStringNomFitx& name)
{
    // The lock covers both the search and the adding. If it were released in between, two callers
    // with the same name could each create a track.
    TLock l(&cs_vuelos, true);
    for (int i = 0; i < vuelos.elementos.Num(); ++i)
        if (vuelos.elementos.Existe(i) && vuelos.elementos[i].Get_Nombre() == name) return &vuelos.elementos[i];
    auto* track = new TVolGPS(&vuelos);
    track->ancho = Ajuste([](TConfig& c) { return int(c.TiempoReal.Espesor__Track_Movingmap); }, 3);
    track->Set_Nombre(name);
    if (name.Verifica_Existencia_Archivo()) {
        // The points recorded before; a file that does not read leaves the track empty, told in
        // the log, and recording goes on.
        DString error;
        if (!track->Lee(name, error, nullptr))
            RegistraComun((DString("Track ") + name.c_str() + ": " + error.c_str()).c_str(), true);
        // The name is set again because reading may have left another one, and the search at the
        // top finds tracks only by name.
        track->Set_Nombre(name);
    }
    vuelos.Anyade(track);
    return track;
}

bool TDatos_Velantis::Hay_Track_Nombre(const TStringNomFitx& name) const
{
    TLock l(&cs_vuelos, true);
    for (int i = 0; i < vuelos.elementos.Num(); ++i)
        if (vuelos.elementos.Existe(i) && vuelos.elementos[i].Get_Nombre() == name) return true;
    return false;
}

bool TDatos_Velantis::Contiene_Track(const TVolGPS* track) const
{
    TLock l(&cs_vuelos, true);
    return Indice(vuelos.elementos, track) >= 0;
}

void TDatos_Velantis::Pon_Callback_MessageBox(TCallbackMessageBox callback, void* context)
{
    callback_message_box = callback;
    contexto_message_box = context;
}

TBalizas* TDatos_Velantis::Get_Balizas_Usuario()
{
    VectorP<TBalizas>& l = balizas.elementos;
    // There has to be a list to return, so an empty set first gets a new unnamed one. After that
    // the first visible list is preferred, and the first of all serves when none is visible.
    if (l.Num() == 0) l.Inserta_En(new TBalizas(&balizas), 0);
    for (int i = 0; i < l.Num(); ++i)
        if (l.Existe(i) && (l[i].Get_Flags() & TElementoGPS::kFlagVisible)) return &l[i];
    return &l[0];
}

bool TDatos_Velantis::Anyade_Lista_Balizas(TBalizas* list)
{
    if (!list) return false;
    VectorP<TBalizas>& l = balizas.elementos;
    // When only one waypoint file may be open, the present lists go before the new one is
    // compared, so reading the same file again is not refused as a duplicate.
    if (!Ajuste([](TConfig& c) { return bool(c.Balizas.Multiples_WaypointFiles); }, true)) l.Vacia(true);
    // A first list without waypoints is dropped even if it has a name, so that it does not stay in
    // front of the list being added.
    if (l.Num() > 0 && l.Existe(0) && l[0].Num_Balizas() == 0) l.Elimina(0);
    // Two lists with the same name are not kept, while unnamed lists never count as duplicates. On
    // false the list has been neither inserted nor given a parent, so it stays with the caller.
    for (int i = 0; i < l.Num(); ++i)
        if (l.Existe(i) && !l[i].Get_Nombre().IsEmpty() && l[i].Get_Nombre() == list->Get_Nombre()) return false;
    list->SetPadre(&balizas);
    l.Inserta_En(list);
    return true;
}

// Sorts an element into its list by object type. False means null or a type not kept here, and the
// element then stays with the caller. Unlike Anyade_Lista_Balizas, it does not look for duplicate
// names.
bool TDatos_Velantis::Anyade_Elemento_Leido(TElementoGPS* element)
{
    if (!element) return false;
    switch (element->Tipo_Obj()) {
    case TOG_TRACK: {
        TLock l(&cs_vuelos, true);
        vuelos.Anyade(static_cast<TVolGPS*>(element));
        return true;
    }
    case TOG_RUTA:
        element->SetPadre(&rutas);
        rutas.Anyade(static_cast<TRuta*>(element));
        return true;
    case TOG_BALIZAS: {
        VectorP<TBalizas>& l = balizas.elementos;
        // Only a single list with neither name nor waypoints is thrown away, such as the one
        // Get_Balizas_Usuario creates. A named list stays even when empty.
        if (l.Num() == 1 && l.Existe(0) && l[0].Get_Nombre().IsEmpty() && l[0].Num_Balizas() == 0) l.Vacia(true);
        if (element->Get_Nombre().IsEmpty()) element->Set_Default_New_Name();
        element->SetPadre(&balizas);
        l.Inserta_En(static_cast<TBalizas*>(element));
        return true;
    }
    default:
        return false;
    }
}

// Accepts a track or a mobile: a track held here is returned itself, a mobile gives the track it
// records into, which can be null.
TVolGPS* TDatos_Velantis::Busca_Track(TElementoGPS* element)
{
    if (!element) return nullptr;
    const int i = Indice(vuelos.elementos, element);
    if (i >= 0) return &vuelos.elementos[i];
    TLock l(&flota.Lock_Flota(), true);
    for (int k = 0; k < flota.Num_Moviles(); ++k)
        if (flota.Movil(k) == element) return flota.Movil(k)->track;
    return nullptr;
}

// The counterpart of Busca_Track: finds the mobile from itself or from its track. A mobile without
// a track can only match by its own address.
TDatosMovilMovingMap* TDatos_Velantis::Busca_Movil(TElementoGPS* element)
{
    if (!element) return nullptr;
    TLock l(&flota.Lock_Flota(), true);
    for (int k = 0; k < flota.Num_Moviles(); ++k) {
        TDatosMovilMovingMap* m = flota.Movil(k);
        if (m == element || (m->track && m->track == element)) return m;
    }
    return nullptr;
}

// Gives the same pointer back if some user list or route still holds the waypoint, and null
// otherwise. The POI lists are not searched.
TBaliza* TDatos_Velantis::Busca_Baliza(TBaliza* waypoint)
{
    if (!waypoint) return nullptr;
    for (int i = 0; i < balizas.elementos.Num(); ++i)
        if (balizas.elementos.Existe(i) && balizas.elementos[i].Indice_Baliza(waypoint) >= 0) return waypoint;
    for (int i = 0; i < rutas.elementos.Num(); ++i)
        if (rutas.elementos.Existe(i) && rutas.elementos[i].Indice_Baliza(waypoint) >= 0) return waypoint;
    return nullptr;
}

TBalizas* TDatos_Velantis::Busca_Lista_Balizas(TBalizas* list)
{
    return Indice(balizas.elementos, list) >= 0 ? list : nullptr;
}

// Like the list search above, this answers whether a route pointer kept elsewhere is still in the
// set.
TRuta* TDatos_Velantis::Busca_Ruta(TRuta* route) { return Indice(rutas.elementos, route) >= 0 ? route : nullptr; }

TRelieve* TDatos_Velantis::Busca_Relieve(TRelieve* relief)
{
    if (!relief) return nullptr;
    for (int i = 0; i < relieves->Num_Dems(); ++i)
        if (relieves->Get_Dem(i) == relief) return relief;
    return nullptr;
}

TMapa* TDatos_Velantis::Busca_Mapa(TMapa* map)
{
    if (!map) return nullptr;
    return charts->Busca_Elemento_GPS(*map) ? map : nullptr;
}

// Appends in a fixed order: waypoint lists, tracks, routes. Maps and reliefs are not asked, and
// what list already holds is kept.
void TDatos_Velantis::Lista_Modificados(VectorP<TElementoGPS>& list)
{
    Anyade_Modificados(balizas.elementos, list);
    Anyade_Modificados(vuelos.elementos, list);
    Anyade_Modificados(rutas.elementos, list);
}

void TDatos_Velantis::Rect_Datos(TRectCoord& rect, bool filtered)
{
    bool todo = !filtered;
    // The settings choose which kinds count, while the mobiles are included regardless of them.
    if (filtered) {
        if (Ajuste([](TConfig& c) { return bool(c.Vistas.Centrar_Tracks); }, true))
            Incluye_Mostrados(vuelos.elementos, rect);
        if (Ajuste([](TConfig& c) { return bool(c.Vistas.Centrar_Waypoints); }, true)) {
            Incluye_Mostrados(balizas.elementos, rect);
            Incluye_Mostrados(rutas.elementos, rect);
        }
        if (Ajuste([](TConfig& c) { return bool(c.Vistas.Centrar_Mapas); }, true)) charts->Incre_Extremos(rect);
        flota.Incre_Extremos(rect);
        // If the chosen kinds gave no valid rectangle, everything is taken as if unfiltered. With
        // only tracks chosen and none loaded, for example, the view still finds the waypoints.
        todo = !rect.valido;
    }
    if (todo) {
        Incluye_Mostrados(vuelos.elementos, rect);
        Incluye_Mostrados(balizas.elementos, rect);
        Incluye_Mostrados(rutas.elementos, rect);
        charts->Incre_Extremos(rect);
        flota.Incre_Extremos(rect);
    }
    // Reliefs are a last resort: they count only when nothing else gave an extent, as they would
    // otherwise widen the view far beyond the user's data.
    if (!rect.valido) relieves->Incre_Extremos(rect);
    // A single waypoint gives an extent of almost no size, which could not be turned into a
    // sensible scale, so a small rectangle is widened.
    if (rect.Es_Pequenyo()) rect.Amplia(5120);
}

// Despite its general name this makes one fixed change: datum a to datum b in waypoint lists,
// tracks, routes, maps and reliefs. The fleet and the POI lists are not touched.
void TDatos_Velantis::Aplica_A_Todos(int a, int b)
{
    Cambia_Datums(balizas.elementos, a, b);
    Cambia_Datums(vuelos.elementos, a, b);
    Cambia_Datums(rutas.elementos, a, b);
    charts->Cambia_Datums_Todo(a, b);
    relieves->Cambia_Datums_Todo(a, b);
}

bool TDatos_Velantis::Hay_Datos_Altura() { return relieves->Hay_Dems() || charts->Hay_Vectorial_Activo(); }

// Accepts a track or a mobile, as Busca_Track does, but gives null for a track marked vivo, so
// editing commands do not get hold of it.
TVolGPS* TDatos_Velantis::Track_Modificable(TElementoGPS* element)
{
    TVolGPS* track = element != nullptr ? Busca_Track(element) : nullptr;
    return track != nullptr && !track->vivo ? track : nullptr;
}

void TDatos_Velantis::Filtra_Track(TVolGPS& track, int kind, double parameter)
{
    DString linea;
    linea.Dsprintf("Track filter %d (%g) not available: %s unchanged", kind, parameter, track.Get_Nombre().c_str());
    RegistraComun(linea.c_str(), true);
}

// Empty containers do not count as data: a route without points or an unnamed list without
// waypoints still leaves this true. A waypoint list that has a name counts even when empty.
// Mobiles and reliefs are not considered.
bool TDatos_Velantis::Vacio()
{
    if (!charts->Solo_Mapa_Vacio()) return false;
    if (vuelos.elementos.Num() > 0) return false;
    for (int i = 0; i < balizas.elementos.Num(); ++i) {
        if (!balizas.elementos.Existe(i)) continue;
        const TBalizas& l = balizas.elementos[i];
        if (l.Num_Balizas() > 0 || !l.Get_Nombre().IsEmpty()) return false;
    }
    for (int i = 0; i < rutas.elementos.Num(); ++i)
        if (rutas.elementos.Existe(i) && rutas.elementos[i].Num_Balizas() > 0) return false;
    return true;
}

bool TDatos_Velantis::Coords_a_Geocode(const TPuntoCoord& position, TGeoCode& out)
{
    try {
        // Only a vector map turns a position into an address; the maps loaded carry none yet.
        const TMapa* map = charts->Busca_Mapa_Punto(position);
        (void)out;
        return map && map->Es_Vectorial();
    } catch (...) {
        Trace_Event(kTraceCoordsAGeocode, "TDatos_Velantis::Coords_a_Geocode", 0);
        return false;
    }
}

bool TDatos_Velantis::Geocode_a_Coords(TGeoCode& address)
{
    (void)address;
    return charts->HayMapasGeocodes();
}

bool TDatos_Velantis::Test_Mapa_Punto(const TPuntoCoord& position, double bearing, TGeoCode& out)
{
    (void)bearing;
    (void)out;
    const TMapa* map = charts->Busca_Mapa_Punto(position);
    return map && map->Es_Vectorial();
}

// Reports the capability only when there is both a routing map and a map with addresses; either
// one alone gives 0.
int TDatos_Velantis::GetAdvGeocodingCaps() { return charts->Get_Mapa_Routing() && charts->HayMapasGeocodes() ? 1 : 0; }

std::u16string TDatos_Velantis::GetCountryKeyboard()
{
    // The address map's index gives its own layout; without one, the default.
    const std::u16string propio = charts->Teclado_Direcciones();
    return propio.empty() ? TBuscadorCalles(nullptr, 0).Teclado() : propio;
}

bool TDatos_Velantis::GetCountryList(Vector<DString>& list, int& index)
{
    (void)index;
    return list.Num() > 0;
}

TBaliza* TDatos_Velantis::Calcula_Proximidades(const TPuntoCoord& position)
{
    // The POI lists come first, and a hit there ends the search, so the user's own lists are asked
    // only when no POI is near or the radar warning is off.
    if (Ajuste([](TConfig& c) { return bool(c.TiempoReal.PlayRADAR_alert); }, true))
        if (TBaliza* b = balizas_poi.Calcula_Proximidades(position)) return b;
    return balizas.Calcula_Proximidades(position);
}

int TDatos_Velantis::Pon_Alturas(TRuta& route)
{
    int n = 0;
    for (int i = 0; i < route.Num_Balizas(); ++i) {
        TBaliza& b = route[i];
        // -9999 stands for "no height here" and is compared with a margin instead of for equality.
        // Zero and heights below sea level therefore count as real. A point outside the reliefs
        // keeps its altitude and is left out of the returned count.
        const double h = relieves->Altura(b.posicion, -9999.0);
        if (h > -9998) {
            b.posicion.altitud = h;
            ++n;
        }
    }
    return n;
}

int TDatos_Velantis::Tipo_Objeto_Fichero(const TStringNomFitx& file) { return Object_Type_From_Extension(file); }

// Works as a switch: a source that is not active is started, and an active one has its mobiles
// reset. Calling it twice with the same source therefore starts and then stops it.
void TDatos_Velantis::Activa_Moving_Map_Movil(int source, void* parameter)
{
    if (!flota.EsActivo_Servicio(source))
        flota.Inicia_Moving_Map(source, parameter);
    else
        flota.Reset_Moviles(source, false);
}

void TDatos_Velantis::Cancela_Moving_Map(int source, bool flag) { flota.Reset_Moviles(source, flag); }

// Draws back to front: reliefs, maps, routes, tracks, POIs and waypoints, with the map frames last
// and only on screen. Changing the order would let maps cover the lines and points. The mobiles
// are not painted here.
void TDatos_Velantis::Pinta(IDCcoord& dc, bool printing)
{
    Pinta_Relieves(dc, printing);
    charts->Pinta_Elemento(dc, kPasadaElementos, 0, nullptr);
    Pinta_Rutas(dc);
    // In animation mode 1 with an own mobile in the fleet, the first track is left out of this
    // pass; the other tracks are painted as usual.
    const bool salta_primero =
        flota.Hay_Propio() && Ajuste([](TConfig& c) { return int(c.Play.Modo_Animacion); }, 0) == 1;
    for (int i = 0; i < vuelos.elementos.Num(); ++i) {
        if (!vuelos.elementos.Existe(i) || (i == 0 && salta_primero)) continue;
        TVolGPS& t = vuelos.elementos[i];
        t.Pinta_Elemento(dc, kPasadaElementos, 0, nullptr);
        // Remembers the index of the last point already on the picture; an empty track gives -1.
        t.ultimo_pintado = t.Num_Points() - 1;
    }
    if (Ajuste([](TConfig& c) { return bool(c.TiempoReal.ShowRADAR_alert); }, true)) Pinta_Todos(balizas_poi.elementos, dc);
    Pinta_Todos(balizas.elementos, dc);
    if (!printing) Pinta_Marcos(dc);
}

void TDatos_Velantis::Pinta_Rutas(IDCcoord& dc) { Pinta_Todos(rutas.elementos, dc); }

void TDatos_Velantis::Pinta_Marcos(IDCcoord& dc)
{
    if (!Ajuste([](TConfig& c) { return bool(c.Mapa.Pintar_RecuadrosMapas); }, true)) return;
    const DString carpeta = Carpeta_Marcos();
    dc.SetPen(TColorIG(Ajuste([](TConfig& c) { return int(c.Colores.Color_Marco_Mapas); }, 0x505050)), 1, 0);
    for (int i = 0; i < indice_mapas->Num_Mapas(); ++i) {
        const TStringNomFitx& nombre = indice_mapas->Nombre_Fichero(i);
        if (!carpeta.IsEmpty() && !En_Carpeta(nombre, carpeta)) continue;
        // An indexed file for which no map comes back is passed over without ending the loop.
        if (TMapa* m = indice_mapas->Busca_Mapa_Indice(nombre)) Pinta_Marco(dc, *m);
    }
}

void TDatos_Velantis::Busca_Mapa_Cercano(const TPointIG& point, double& best, int& index, IDCcoord& dc)
{
    // Both results are reset first, so best stays -1 and index -1 when nothing is measured. No
    // radius is applied: the caller has to judge whether best is near enough.
    best = -1;
    index = -1;
    if (!Ajuste([](TConfig& c) { return bool(c.Mapa.Pintar_RecuadrosMapas); }, true)) return;
    const DString carpeta = Carpeta_Marcos();
    const vector2D q(point.x, point.y);
    for (int i = 0; i < indice_mapas->Num_Mapas(); ++i) {
        const TStringNomFitx& nombre = indice_mapas->Nombre_Fichero(i);
        // The setting and the folder filter are the same as in Pinta_Marcos, so only maps whose
        // frames are meant to be drawn can be picked.
        if (!carpeta.IsEmpty() && !En_Carpeta(nombre, carpeta)) continue;
        const TMapa* m = indice_mapas->Busca_Mapa_Indice(nombre);
        TPointIG p[4];
        if (m == nullptr || !Esquinas_Marco(dc, *m, p)) continue;
        const auto toma = [&](double d) {
            if (best < 0 || d < best) {
                best = d;
                index = i;
            }
        };
        // Corners are measured as horizontal plus vertical pixels plus 1: a point 3 right of and 4
        // below a corner gives 8. They still give a measure where Distance returns a negative
        // value for the sides, and the extra 1 lets a side win when the point lies right on it.
        for (const TPointIG& e : p) toma(std::abs(double(e.x) - point.x) + std::abs(double(e.y) - point.y) + 1.0);
        for (int k = 0; k < 4; ++k) {
            const TPointIG& a = p[k];
            // The modulo joins corner 3 back to corner 0 for the fourth side.
            const TPointIG& b = p[(k + 1) % 4];
            const double d = TLine2D(vector2D(a.x, a.y), vector2D(b.x, b.y)).Distance(q, nullptr);
            if (d >= 0) toma(d);
        }
    }
}

// Routes are searched first, then waypoint lists, then mobiles, all against one shared best. A
// later element must be strictly nearer to win, so a waypoint under a mobile at the same distance
// stays the one picked.
TElementoGPS* TDatos_Velantis::Busca_Elemento_Cercano(const TPointIG& point, double& best, IDCcoord& dc)
{
    best = -1;
    TElementoGPS* found = nullptr;
    const double radio = radio_pick;
    Busca_En_Listas(rutas.elementos, point, dc, radio, best, found);
    Busca_En_Listas(balizas.elementos, point, dc, radio, best, found);
    VectorP<TElementoGPS> moviles;
    flota.ObtenHijos(moviles);
    for (int i = 0; i < moviles.Num(); ++i) {
        // Empty places and children of another type both end up as null and are skipped below.
        const auto* m = moviles.Existe(i) ? dynamic_cast<TDatosMovilMovingMap*>(&moviles[i]) : nullptr;
        TPuntoCoord c;
        TPointIG p;
        if (m == nullptr || !m->Get_Current_Position(c) || !dc.cvar_Punto(c, p)) continue;
        // The distance is the sum of both offsets, as in Baliza_Mas_Cercana_Pixel, so the two can
        // be compared. With a radius of 10, offsets of 6 and 5 give 11 and miss, though the
        // straight distance is 7.8.
        const double d = std::abs(double(p.x) - point.x) + std::abs(double(p.y) - point.y);
        if (d <= radio && (best < 0 || d < best)) {
            best = d;
            found = &moviles[i];
        }
    }
    return found;
}

// Finds the track or route whose line passes nearest, not just its points, and sets index to the
// closer end of the segment hit. Tracks are measured before routes and win ties.
TElementoGPS* TDatos_Velantis::Busca_Track_Cercano(const TPointIG& point, int& index, double& best, IDCcoord& dc)
{
    index = -1;
    best = -1;
    TPuntoCoord posicion;
    vector3D q3;
    if (!dc.cvar_inv_Punto(point, posicion) || !dc.Proyecta(posicion, q3)) return nullptr;
    const vector2D q(q3.x, q3.y);
    // The comparison is made in the projected plane, so the radius in pixels is converted once
    // here. The returned best is in those units too, unlike the pixels of Busca_Elemento_Cercano.
    const double radio = radio_pick * dc.Escala_Inversa();
    TElementoGPS* found = nullptr;
    // Measures the line of n points of element; punto(i) gives point i's position.
    const auto mide = [&](TElementoGPS& element, int n, const auto& punto) {
        vector2D anterior;
        for (int i = 0; i < n; ++i) {
            vector3D w;
            if (!dc.Proyecta(punto(i), w)) continue;
            const vector2D actual(w.x, w.y);
            double d = (actual - q).Length();
            int k = i;
            if (i > 0) {
                const double s = TLine2D(anterior, actual).Distance(q, nullptr);
                // Distance gives a negative value when the segment does not apply, and the
                // distance to the point then stands. For a segment from (0, 0) to (100, 0) and q
                // at (30, 2), d falls from 70.03 to 2 and k becomes i - 1, as the first end is
                // nearer.
                if (s >= 0 && s < d) {
                    d = s;
                    k = (anterior - q).Length() < (actual - q).Length() ? i - 1 : i;
                }
            }
            if (d <= radio && (best < 0 || d < best)) {
                best = d;
                index = k;
                found = &element;
            }
            anterior = actual;
        }
    };
    for (int i = 0; i < vuelos.elementos.Num(); ++i) {
        if (!vuelos.elementos.Existe(i) || !Mostrado(vuelos.elementos[i])) continue;
        TVolGPS& t = vuelos.elementos[i];
        // The guard lives as long as the measuring, because the lambda hands out references into
        // the track's points.
        TThreadBlockElem guarda(&t, false);
        mide(t, t.Num_Points(), [&t](int k) -> const TPuntoCoord& { return t.puntos[k].posicion; });
    }
    for (int i = 0; i < rutas.elementos.Num(); ++i) {
        if (!rutas.elementos.Existe(i) || !Mostrado(rutas.elementos[i])) continue;
        TRuta& r = rutas.elementos[i];
        mide(r, r.Num_Balizas(), [&r](int k) -> const TPuntoCoord& { return r[k].posicion; });
    }
    return found;
}

void TDatos_Velantis::Pinta_Relieves(IDCcoord& dc, bool flag)
{
    if (!Ajuste([](TConfig& c) { return bool(c.DEM.Pintar_Grid_Todo__DEM); }, true)) return;
    // The loop runs from the last model to the first, so where models overlap the first one is
    // drawn on top.
    const int n = relieves->Num_Dems();
    // Each model paints with the number of models as its pass and the flag as its time.
    for (int i = n - 1; i >= 0; --i) relieves->Get_Dem(i)->Pinta_Elemento(dc, n, flag ? 1 : 0, nullptr);
}

double TDatos_Velantis::Altura_Relieves(const TPuntoCoord& position, double fallback)
{
    return relieves->Altura(position, fallback);
}

// Takes the position from point index of element. Without such a point, value is left untouched;
// where no relief covers it, value becomes -9999 and the result is false, so it must be used only
// after true.
bool TDatos_Velantis::Valor_Relieves(TElementoGPS* element, double& value, int index)
{
    TPuntoCoord* p = element ? element->CoordPtr(index) : nullptr;
    if (!p) return false;
    const double h = relieves->Altura(*p, -9999.0);
    value = h;
    return h > -9998;
}

int Baliza_Mas_Cercana_Pixel(const TBalizasBase& list, const TPuntoCoord& position, double& best, const TPointIG& point,
                             IDCcoord& dc)
{
    // The candidate is chosen by geographic distance and only then measured in pixels. Only that
    // one waypoint is converted to the screen, which keeps long lists quick to search.
    const int i = list.Busca_Mas_Cercana(position);
    if (i < 0) return -1;
    TPointIG p;
    if (!dc.cvar_Punto(list[i].posicion, p)) return -1;
    const double d = std::abs(p.x - point.x) + std::abs(p.y - point.y);
    // A negative best means that nothing has been found yet. If the candidate is no nearer than
    // best, the result is -1 and best stays as it was, so a caller can carry best from list to
    // list.
    if (best < 0 || d < best) {
        best = d;
        return i;
    }
    return -1;
}

double Metros_Pixel_Vista(bool empty_view, double map_scale, double zoom)
{
    if (empty_view) return 0;
    const double producto = map_scale * zoom;
    // A map scale of 0.25 with zoom 2 gives 0.5 pixels per metre, so 2 metres per pixel. A product
    // of zero is returned as it is, which avoids the division and matches the 0 of an empty view.
    return producto > 0.00001 ? 1.0 / producto : producto;
}
