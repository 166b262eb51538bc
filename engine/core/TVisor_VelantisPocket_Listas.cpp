// The handheld viewer's element lists for the main program's list pages (maps, tracks, waypoints,
// routes, mobiles), their columns and context menus, loading and ordering maps from the maps
// list, and the context menus of the view and of a data field.
#include "core/TVisor_VelantisPocket.h"

#include <strings.h>

#include <cstddef>

#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TRectIG.h"
#include "core/TDatos_Velantis.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "data/TCampos.h"
#include "data/TVectorComandas.h"
#include "maps/TCjtoCharts.h"
#include "maps/TIndiceMapas.h"
#include "maps/TMapa.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// The list kinds of the main program's list pages.
enum : int { kListaMapas = 0, kListaTracks = 1, kListaBalizas = 2, kListaRutas = 3, kListaMoviles = 4 };

// The flag bit of a list entry that is loaded (checked in the list).
constexpr uint32_t kFlagCargado = 0x40;
// The zoom hot zone of the view's context menu, in pixels at scale 1: above this many from the
// top, between these many from the right edge (all bounds exclusive).
constexpr int kZonaZoomAlto = 16;
constexpr int kZonaZoomIzquierda = 96;
constexpr int kZonaZoomDerecha = 32;

// The data fields with commands of their own in their context menu.
constexpr TEnumCampo kCampoTotal1 = 65;
constexpr TEnumCampo kCampoTotal2 = 64;
constexpr TEnumCampo kCampoTotal3 = 335;
constexpr TEnumCampo kCampoAlarma246 = 72;
constexpr TEnumCampo kCampoAlarma245 = 71;

// The columns of each list kind.
constexpr TEnumCampo kCamposMapas[] = {802, 805, 826};
constexpr TEnumCampo kCamposTracks[] = {133, 109, 116};
constexpr TEnumCampo kCamposBalizas[] = {701, 702, 707};
constexpr TEnumCampo kCamposRutas[] = {1201, 1202};
constexpr TEnumCampo kCamposMoviles[] = {605, 904, 607};

// The columns of a list kind in place of those the set held.
template <size_t N>
void Pon_Columnas(TCampos& campos, const TEnumCampo (&fields)[N])
{
    // The set is emptied first, so one TCampos can be reused for another list kind without keeping
    // its old columns. The fields go in by array order, which makes the order in the tables above
    // the order handed to the list page.
    campos.Vacia();
    for (TEnumCampo f : fields) campos.Anyade(f);
}

// Appends element to list with its loaded flag set or cleared.
void Anyade_Marcado(VectorP<TElementoGPS>& list, TElementoGPS& element, bool loaded)
{
    // The mark is written on the element itself, not on a list entry, and Load_Unload_Element
    // later reads it there to choose between loading and unloading. The other flag bits are kept:
    // with loaded false, 0x42 becomes 0x02; with loaded true it stays 0x42.
    const uint32_t f = element.Get_Flags();
    element.Set_Flags(loaded ? f | kFlagCargado : f & ~kFlagCargado);
    list.Inserta_En(&element);
}

// Appends every element of elements, marked loaded.
template <class T>
void Anyade_Todos(VectorP<TElementoGPS>& list, const VectorP<T>& elements)
{
    // A slot of the vector can be vacant, so Existe is asked before the element is used.
    for (int i = 0; i < elements.Num(); ++i)
        if (elements.Existe(i)) Anyade_Marcado(list, elements[i], true);
}

// Whether the map set holds a map of that file name (letter case ignored).
bool Cargado(const TCjtoCharts& charts, const TStringNomFitx& name)
{
    // Maps are matched by file name and not by address. This keeps a map that is already loaded
    // from being listed a second time out of the index. strcasecmp gives 0 for a match, so
    // "Alps.map" and "ALPS.MAP" count as the same map.
    const VectorP<TMapa>& mapas = charts.Mapas();
    for (int i = 0; i < mapas.Num(); ++i)
        if (mapas.Existe(i) && strcasecmp(mapas[i].Get_Nombre().c_str(), name.c_str()) == 0) return true;
    return false;
}

// The element's own entries of a list's context menu, when it is given.
void Entradas_Propias(TVectorComandas& menu, TElementoGPS* e)
{
    // The -1 goes where a point's sub-index would go: the entries are for the element as a whole.
    if (e != nullptr) e->SetMenuPopup(menu, false, true, -1);
}

}  // namespace

// Appends to lista without emptying it, so the caller decides what it starts with. With no
// document, or with an unknown kind, lista is left as it came.
void TVisor_VelantisPocket::Get_Lista_Elems(int tipo, VectorP<TElementoGPS>& lista)
{
    if (datos == nullptr) return;
    switch (tipo) {
    case kListaMapas: {
        TCjtoCharts& charts = datos->Charts();
        // Loaded maps head the list and get their flag set again on each listing; the maps of the
        // index follow with the flag cleared.
        Anyade_Todos(lista, charts.Mapas());
        TPuntoCoord centro;
        const bool todos = ver_todos_mapas != 0 || !Posicion_Centro(centro);
        VectorP<TMapa> indice;
        datos->Indice_Mapas().Lista_Mapas_Punto(centro, indice, true, todos);
        // Local maps with an image file first, then local maps without one, then the others.
        for (int pasada = 0; pasada < 3; ++pasada) {
            for (int i = 0; i < indice.Num(); ++i) {
                if (!indice.Existe(i)) continue;
                TMapa& m = indice[i];
                const bool local = m.Get_Tipo_Origen() == 0;
                // suya is the pass in which the map is appended. If the index holds A (other
                // origin), B (local, no image) and C (local, with image), the passes append C,
                // then B, then A. Maps of one group keep their index order, because each pass
                // walks the index from the start.
                const int suya = !local ? 2 : m.Nombre_Imagen().IsEmpty() ? 1 : 0;
                if (suya == pasada && !Cargado(charts, m.Get_Nombre())) Anyade_Marcado(lista, m, false);
            }
        }
        return;
    }
    case kListaTracks:
        Anyade_Todos(lista, datos->vuelos.elementos);
        return;
    case kListaBalizas:
        Anyade_Todos(lista, datos->Get_Balizas_Usuario()->Balizas());
        return;
    case kListaRutas:
        Anyade_Todos(lista, datos->rutas.elementos);
        return;
    case kListaMoviles:
        // The fleet fills the list itself, and kFlagCargado is not set or cleared here for
        // mobiles.
        datos->flota.ObtenHijos(lista);
        return;
    default:
        return;
    }
}

// For an unknown kind the method returns before touching campos or titulo, so the caller keeps
// whatever they held.
void TVisor_VelantisPocket::Get_Lista_Elems_Campos(int tipo, TCampos& campos, DString& titulo)
{
    const TLineaIdioma* linea = nullptr;
    bool capitaliza = false;
    switch (tipo) {
    case kListaMapas:
        Pon_Columnas(campos, kCamposMapas);
        linea = &kIdiListaMapas;
        capitaliza = true;
        break;
    case kListaTracks:
        Pon_Columnas(campos, kCamposTracks);
        linea = &kIdiComanda702;
        break;
    case kListaBalizas:
        Pon_Columnas(campos, kCamposBalizas);
        linea = &kIdiListaBalizas;
        break;
    case kListaRutas:
        Pon_Columnas(campos, kCamposRutas);
        linea = &kIdiComanda802;
        break;
    case kListaMoviles:
        Pon_Columnas(campos, kCamposMoviles);
        linea = &kIdiComanda247;
        break;
    default:
        return;
    }
    titulo = Texto_Idioma_GPS(*linea);
    // Some of these lines are command texts, where an ampersand marks the accelerator key. It is
    // removed before the capital is set, since otherwise the first character could be the
    // ampersand: "&maps" becomes "maps" and then "Maps".
    titulo.Elimina_Umpersand();
    if (capitaliza) titulo.Primera_Letra_Mayusculas();
}

// Adds to menu without emptying it. Apart from the map case, a null element is accepted and just
// leaves out the element's own entries.
void TVisor_VelantisPocket::Get_Context_Menu_List(int tipo, TElementoGPS* e, TVectorComandas& menu)
{
    switch (tipo) {
    case kListaMapas: {
        auto* mapa = dynamic_cast<TMapa*>(e);
        // Whether the map is loaded is asked of the document, not read from the flag, which may be
        // left over from an earlier listing. dynamic_cast gives null for a null e, so past the
        // next test e is known to be a map and can be used without another check.
        const bool cargado = mapa != nullptr && datos != nullptr && datos->Busca_Mapa(mapa) != nullptr;
        if (!cargado) {
            if (Modo_Desarrollador())
                menu.Anyade_Comanda(Command_Mapas_343, false);
            return;
        }
        e->SetMenuPopup(menu, false, true, -1);
        menu.Anyade_Comanda(Command_Mapas_340, false);
        return;
    }
    case kListaTracks:
        Entradas_Propias(menu, e);
        menu.Anyade_Comanda_norep(Command_Vuelos_709);
        menu.Anyade_Comanda_norep(Command_Vuelos_701);
        return;
    case kListaBalizas:
        menu.Anyade_Comanda(Command_Waypoints_402, false);
        menu.Anyade_Comanda(Command_Waypoints_408, false);
        menu.Anyade_Comanda(Command_General_10, false);
        if (e != nullptr) {
            Entradas_Propias(menu, e);
            menu.Anyade_Comanda_norep(Command_Vistas_123);
        }
        menu.Anyade_Comanda(Command_General_10, false);
        menu.Anyade_Comanda(Command_Waypoints_406, false);
        menu.Anyade_Comanda(Command_Waypoints_407, false);
        menu.Anyade_Comanda(Command_Waypoints_403, false);
        return;
    case kListaRutas:
        menu.Anyade_Comanda(Command_Rutas_803, false);
        menu.Anyade_Comanda(Command_Rutas_801, false);
        menu.Anyade_Comanda(Command_General_10, false);
        Entradas_Propias(menu, e);
        menu.Anyade_Comanda(Command_Vistas_123, false);
        return;
    default:
        // Mobiles come here too: they get the element's own entries and nothing else.
        Entradas_Propias(menu, e);
        return;
    }
}

void TVisor_VelantisPocket::Load_Unload_Element(int tipo, TElementoGPS* e)
{
    auto* mapa = tipo == kListaMapas ? dynamic_cast<TMapa*>(e) : nullptr;
    if (mapa == nullptr || datos == nullptr) return;
    // The flag was set by Get_Lista_Elems when the list was built, so it tells what the user saw
    // checked, and the tap reverses that.
    if ((mapa->Get_Flags() & kFlagCargado) == 0) {
        // The name is copied before the open, so the recent-files entry below does not have to
        // read mapa after the document has changed.
        const TStringNomFitx fichero = mapa->Get_Nombre();
        Abre_Archivo(fichero, true);
        if (Config) Config->Recent.Nuevo_Archivo(fichero.c_str());
    } else if (datos->Busca_Mapa(mapa) != nullptr) {
        datos->Charts().Quita_Mapa(mapa);
    } else {
        // The list showed the map as loaded but the document no longer holds it: nothing changed,
        // so the checks are not refreshed.
        return;
    }
    Actualiza_Checks(0, 0);
}

void TVisor_VelantisPocket::Desplaza_Orden_Elements(int tipo, TElementoGPS* e, int paso)
{
    if (tipo == kListaMapas && datos != nullptr) datos->Charts().Desplaza_Orden_hijo(e, paso);
}

void TVisor_VelantisPocket::Construye_Menu_Contexto(TVectorComandas& menu, bool sin_punto, bool solo_elemento,
                                                    TElementoGPS* elemento)
{
    menu.Vacia(true);
    if (Vista_Vacia()) return;
    const int s = dc_vista.Get_Factor();
    const int derecha = dc_vista.GetClientRect().right;
    // At factor 2 with the right edge at 480, the zone is y below 32 and x from 289 to 415. The
    // distances are multiplied by the factor so that the zone keeps its size relative to the
    // display.
    if (punto_tap.y < kZonaZoomAlto * s && punto_tap.x > derecha - kZonaZoomIzquierda * s &&
        punto_tap.x < derecha - kZonaZoomDerecha * s) {
        for (TComandasVelantis c : {Command_Vistas_Zoom_200, Command_Vistas_Zoom_100, Command_Vistas_Zoom_75,
                                    Command_Vistas_Zoom_50, Command_Vistas_Zoom_25})
            menu.Anyade_Comanda(c, false);
        return;
    }
    // The base method begins by emptying menu, so entries of this class have to be added after
    // this call.
    TVisor_Velantis_Comun::Construye_Menu_Contexto(menu, sin_punto, solo_elemento, elemento);
    // A waypoint whose parent is a route already belongs to one; a waypoint with no parent, or
    // with a parent of another type, can still be offered to the route being edited.
    const bool baliza_suelta = elemento_hover != nullptr && elemento_hover->Tipo_Obj() == TOG_BALIZA &&
                               (elemento_hover->GetPadre() == nullptr || elemento_hover->GetPadre()->Tipo_Obj() != TOG_RUTA);
    if (baliza_suelta && elemento_select != nullptr && elemento_select->Tipo_Obj() == TOG_RUTA &&
        estado == kEstadoEdicion)
        menu.Anyade_Comanda(Command_Waypoints_Add_To_Route, false);
}

void TVisor_VelantisPocket::Menu_Contexto_Campo(TVectorComandas& menu, TEnumCampo campo)
{
    menu.Anyade_Comanda(Command_MovingMap_Campos_Polivalentes, false, Texto_Idioma_GPS(kIdiComanda230));
    menu.Anyade_Comanda(Command_General_10, false);
    menu.Anyade_Comanda(Command_MovingMap_240, false);
    // Config may be null, in which case the entry is left out just as when sending is not set up.
    if (Config && bool(Config->GPRS.GPRS_Sending_Config_Ok)) {
        menu.Anyade_Comanda(Command_General_10, false);
        menu.Anyade_Comanda(Command_MovingMap_247, false);
    }
    switch (campo) {
    case kCampoTotal1:
        menu.Anyade_Comanda(Command_MovingMap_238, false);
        menu.Anyade_Comanda(Command_MovingMap_2516, false);
        break;
    case kCampoTotal2:
        menu.Anyade_Comanda(Command_MovingMap_Total_1, false);
        menu.Anyade_Comanda(Command_MovingMap_2517, false);
        break;
    case kCampoTotal3:
        menu.Anyade_Comanda(Command_MovingMap_Total_2, false);
        menu.Anyade_Comanda(Command_MovingMap_2518, false);
        break;
    case kCampoAlarma246:
        menu.Anyade_Comanda(Command_MovingMap_246, false);
        break;
    case kCampoAlarma245:
        menu.Anyade_Comanda(Command_MovingMap_245, false);
        break;
    default:
        break;
    }
}
