// The viewer base's view and element operations: zoom and pan steps, the arrow keys and the
// centre cross, choosing maps for the view, closing and saving groups of elements, marking the
// GPS position, and the track tools: splitting, deleting and extracting segments, the reduction,
// the filter and the times at a speed asked through the text input, trimming the ground points
// and removing the points a receiver got wrong.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <strings.h>

#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TRegistra.h"
#include "base/TUnidades.h"
#include "base/vector2D.h"
#include "core/Elige_Fichero.h"
#include "core/TCruzCursor.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "core/TEventoGPS.h"
#include "core/TOpenFileNameOrvex.h"
#include "core/TVisor_Velantis_Comun.h"
#include "data/Baliza.h"
#include "data/Contenedor.h"
#include "data/TBalizas.h"
#include "data/TThreadBlockElem.h"
#include "graphics/IDC_Velantis.h"
#include "maps/TCjtoCharts.h"
#include "maps/TIndiceMapas.h"
#include "maps/TRelieves.h"
#include "maps/TMapa.h"
#include "tracks/TReduccion.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// The flat view mode of the drawing context; any other mode is a perspective view.
constexpr int kVistaPlana = 0;
// The zoom step of a held key never goes below this factor.
constexpr double kFactorMinimoTecla = 0.5;
// Below this factor a zoom out takes the default step.
constexpr double kFactorNulo = 1e-6;
// The page fraction per millisecond an arrow key is held (the whole view at 1200 ms).
constexpr double kMsPaginaEntera = 1200.0;
// The 3D orbit by an arrow key: degrees per held millisecond, and the step without a hold time.
constexpr double kOrbitaPorMs = 0.0501;
constexpr double kOrbitaDefecto = 15.0;
// How close the centre cross may come to an edge before the view scrolls, pixels.
constexpr int kMargenCruz = 10;
// The modes of Cambia_Mapa_Auto that pick a map with more or less detail, and the mode of a map
// under a point.
constexpr int kCambioMasDetalle = 3;
constexpr int kCambioMenosDetalle = 4;
constexpr int kCambioEnPunto = 1;
// The two centre commands pass this as the opening mode to Cambia_Mapa_Auto, while Mapa_En_Punto
// and Mapa_Para_Vista pass on the mode their caller gave.
constexpr int kAperturaCentro = 2;
// The distance mode of the recalibrated view (great circle), and the shortest distance, metres,
// between the screen origin and the centre that still gives a scale.
constexpr int kDistanciaCirculoMaximo = 1;
constexpr double kDistanciaMinimaEscala = 1.0;
// The chooser's open mode of the elevation models.
constexpr int32_t kModoAbrirRelieves = 1;
// The element type whose command deletes no track segment.
constexpr int kTipoSinTramos = 17;
// The attachment kind of a waypoint's attachments opened on request.
constexpr int kAdjuntosElemento = 5;
// The message-box style of the segment question: yes/no with the question icon.
constexpr int kEstiloSiNoPregunta = 36;
// A subtrack holds at least this many points.
constexpr int kMinimoSubtrack = 2;
// A track lasting longer than this (s) has times worth asking about before they are replaced.
constexpr double kDuracionConTiempos = 1.0;

// The zoom factor of a held key: 1 - ms / (replay factor x 1000), at least 0.5; the factor as
// given otherwise.
double Factor_Tecla(double factor, int ms, double factor_velocidad)
{
    // Only a negative factor with a positive hold time is computed here. With factor_velocidad at
    // 1, a key held 200 ms gives 0.8, and 500 ms or more stays at 0.5. A negative factor without a
    // hold time comes back negative, which the zoom methods read as a request for their default
    // step.
    if (factor >= 0 || ms <= 0) return factor;
    return std::max(kFactorMinimoTecla, 1.0 - ms / (factor_velocidad * 1000.0));
}

// The text as a number; false for an empty text, trailing rubbish or a value out of range.
bool Lee_Numero(const char* texto, double& valor)
{
    if (texto == nullptr || *texto == '\0') return false;
    char* fin = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would make a good number fail.
    errno = 0;
    valor = std::strtod(texto, &fin);
    while (*fin == ' ') ++fin;
    // The text must hold a number and then nothing but spaces: "12 " passes and "12 km" does not.
    // "1e999" fails through ERANGE, and "inf" or "nan", which strtod accepts, fail through
    // isfinite. By then valor has already been written, so a caller must not use it after a false
    // answer.
    return fin != texto && *fin == '\0' && errno != ERANGE && std::isfinite(valor);
}

// The text as a whole number; false for an empty text, trailing rubbish or one out of range.
bool Lee_Entero(const char* texto, int& valor)
{
    if (texto == nullptr || *texto == '\0') return false;
    char* fin = nullptr;
    errno = 0;
    const long v = std::strtol(texto, &fin, 10);
    while (*fin == ' ') ++fin;
    // A long may be wider than an int, so the INT_MIN and INT_MAX tests have to come before the
    // cast. "12.5" is refused because the parse stops at the point. Unlike Lee_Numero, valor is
    // left untouched on failure.
    if (fin == texto || *fin != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    valor = static_cast<int>(v);
    return true;
}

}  // namespace

void TVisor_Velantis_Comun::Zoom_Mas(const TPointIG* punto, bool notifica, double factor, int ms)
{
    // The computed factor is passed to Zoom_Factor as it is, whereas Zoom_Menos passes its
    // reciprocal, so equal hold times give opposite steps: 0.8 here and 1.25 there.
    factor = Factor_Tecla(factor, ms, factor_velocidad);
    // The screen point is given to the zoom only in the flat view; in a perspective mode the zoom
    // runs without one.
    if (dc->modo != kVistaPlana) punto = nullptr;
    dc->Zoom_Factor(factor >= 0 ? factor : TZoomScrolls::kFactorZoomIn, punto, notifica);
    dc->Actualiza_Vista(IDC_Velantis::kVistaMovida2);
}

void TVisor_Velantis_Comun::Zoom_Menos(const TPointIG* punto, bool notifica, double factor, int ms)
{
    factor = Factor_Tecla(factor, ms, factor_velocidad);
    if (dc->modo != kVistaPlana) punto = nullptr;
    // The threshold catches the negative "no factor" value and also zero or nearly zero, so the
    // division never sees a zero divisor.
    dc->Zoom_Factor(factor < kFactorNulo ? TZoomScrolls::kFactorZoomOut : 1.0 / factor, punto, notifica);
    dc->Actualiza_Vista(IDC_Velantis::kVistaMovida2);
}

void TVisor_Velantis_Comun::ZoomWheel(int delta, const TPointIG& punto)
{
    // A delta of zero counts as a zoom out. The two -1 arguments mean no factor and no hold time,
    // so each wheel event takes the default step whatever the size of delta.
    if (delta < 1) Zoom_Menos(&punto, true, -1, -1);
    else Zoom_Mas(&punto, true, -1, -1);
}

bool TVisor_Velantis_Comun::CursorFlechas_KeyUp(int tecla, int ms)
{
    // The arrow keys have three behaviours: with a valid centre cross they move the cross,
    // otherwise they page the view, or orbit it when the base mode is turn and tilt. The hold time
    // matters only to the last two.
    if (cruz_centro->valido) {
        // With an empty view the key is reported as not handled and no repaint is asked for; the
        // other paths end in a repaint and true, even for a key that is not an arrow.
        if (Vista_Vacia()) return false;
        TCruzCursor& cruz = *cruz_centro;
        cruz.Mueve_Tecla(*dc, tecla);
        const TRectIG r = dc->GetClientRect();
        vector2D paso(0, 0);
        // A cross 4 pixels from the left edge gives a step of 10, so the view scrolls by 10 and
        // the cross ends 14 pixels from the edge. The left and top edges are tested first and win
        // if the view is too small to keep both margins.
        if (cruz.x - r.left < kMargenCruz) paso.x = kMargenCruz;
        else if (r.right - cruz.x < kMargenCruz) paso.x = -kMargenCruz;
        if (cruz.y - r.top < kMargenCruz) paso.y = kMargenCruz;
        else if (r.bottom - cruz.y < kMargenCruz) paso.y = -kMargenCruz;
        if (paso.x != 0 || paso.y != 0) {
            // The map moves with the cross, which keeps its position.
            dc->Scroll(paso);
            // The cross is shifted by the same step as the map; without this it would stay at its
            // screen pixel and point at another place.
            cruz.x += static_cast<int32_t>(paso.x);
            cruz.y += static_cast<int32_t>(paso.y);
        }
        // The cross also becomes the tap point, so the commands that work from punto_tap, such as
        // Divide_Track, Borra_Segmento and Extrae_Subtrack, act on the track nearest to the cross.
        punto_tap = TPointIG{cruz.x, cruz.y};
        // In state 4 the current selection is kept; otherwise the element under the cross becomes
        // the selection, together with its sub-index, which starts at -1.
        if (!Es_Estado_4()) {
            int64_t sub = -1;
            elemento_select = Elemento_En_Punto(punto_tap, sub, false);
            sub_select = sub;
        }
    } else if (dc->modo_base != TZoomScrolls::kModoGiraInclina) {
        // A hold of 600 ms moves half a page. Without a hold time -1 is passed on, and the size of
        // the step is left to the paging methods.
        const double fraccion = ms < 0 ? -1.0 : ms / kMsPaginaEntera;
        switch (tecla) {
        case TCruzCursor::kIzquierda: dc->Pagina_Izquierda(fraccion); break;
        case TCruzCursor::kArriba: dc->Pagina_Arriba(fraccion); break;
        case TCruzCursor::kDerecha: dc->Pagina_Derecha(fraccion); break;
        case TCruzCursor::kAbajo: dc->Pagina_Abajo(fraccion); break;
        default: break;
        }
    } else {
        // A hold of 200 ms gives 10.02, and no hold time gives 15. Left and right use three times
        // that value, so an unheld key sends 45 sideways but 15 up or down.
        const double a = ms < 0 ? kOrbitaDefecto : ms * kOrbitaPorMs;
        vector2D v(0, 0);
        switch (tecla) {
        case TCruzCursor::kIzquierda: v.x = -3 * a; break;
        case TCruzCursor::kDerecha: v.x = 3 * a; break;
        case TCruzCursor::kArriba: v.y = -a; break;
        case TCruzCursor::kAbajo: v.y = a; break;
        default: break;
        }
        dc->Gira_Arrastre(v);
        dc->Inclina_Arrastre(v);
    }
    Pide_Repintado(OpcionesVisor);
    return true;
}

bool TVisor_Velantis_Comun::Centra_En_Posicion(const TPuntoCoord& posicion)
{
    TPointIG p{0, 0};
    // A position that cannot be projected leaves the view as it was and answers false.
    if (!dc->cvar_Punto(posicion, p)) return false;
    TRectIG r = dc->GetClientRect();
    // The client rectangle is moved, without changing its size, until its centre lies on the
    // position. In an 800 by 600 view a position at pixel 500, 300 gives dx 100 and dy 0, so the
    // rectangle handed to Zoom_Rect spans 100 to 900 across.
    const int dx = p.x - (r.left + r.right) / 2;
    const int dy = p.y - (r.top + r.bottom) / 2;
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return dc->Zoom_Rect(r, false, true);
}

void TVisor_Velantis_Comun::Mapa_Centro_Mas_Detalle()
{
    TPuntoCoord p;
    // When the centre has no position the current map stays.
    if (Posicion_Centro(p)) Cambia_Mapa_Auto(p, kAperturaCentro, 0, nullptr, kCambioMasDetalle);
}

void TVisor_Velantis_Comun::Mapa_Centro_Menos_Detalle()
{
    TPuntoCoord p;
    if (Posicion_Centro(p)) Cambia_Mapa_Auto(p, kAperturaCentro, 0, nullptr, kCambioMenosDetalle);
}

void TVisor_Velantis_Comun::Mapa_Para_Vista(int modo)
{
    if (datos == nullptr || dc->Proyeccion() == nullptr) return;
    const TRectIG r = dc->GetClientRect();
    TPuntoCoord arriba_izquierda, abajo_derecha;
    // Both corners must convert to coordinates, since the index is searched with the pair; if
    // either fails, no map is changed.
    if (!dc->cvar_inv_Punto(TPointIG{r.left, r.top}, arriba_izquierda) ||
        !dc->cvar_inv_Punto(TPointIG{r.right, r.bottom}, abajo_derecha))
        return;
    TIndiceMapas& indice = datos->Indice_Mapas();
    const int k = indice.Busca_Mejor_Mapa_Dos_Puntos(arriba_izquierda, abajo_derecha, false);
    // A negative index means that no map was found for the two corners, so the choice falls back
    // to a map under the top left corner alone.
    if (k < 0) {
        Cambia_Mapa_Auto(arriba_izquierda, modo, 1, nullptr, kCambioEnPunto);
        return;
    }
    const TStringNomFitx fichero = indice.Nombre_Fichero(k);
    const TMapa* ultimo = datos->Charts().Get_Last_Map();
    // When the best map is already the last one of the charts it is not opened again, which makes
    // repeated calls for the same view cheap.
    if (ultimo != nullptr && ultimo->Get_Nombre() == fichero) return;
    // This object lives until the function returns, so it covers the whole opening of the map.
    TRelojTierra reloj;
    Abre_Mapa(fichero, modo, true);
}

bool TVisor_Velantis_Comun::Abre_Relieves()
{
    if (datos == nullptr) return false;
    TStringNomFitx fichero;
    if (!Elige_Fichero(kClaseRelieves, fichero, kModoAbrirRelieves, Texto_Idioma_GPS(kIdiComanda601), nullptr,
                       nullptr))
        return false;
    // The loaded models are emptied only after a file has been chosen, so cancelling the chooser
    // keeps them.
    datos->Relieves().Vacia();
    // The chooser answers one file: the list of chosen files holds it alone.
    return Abre_Relieve(fichero, true, nullptr) != nullptr;
}

void TVisor_Velantis_Comun::Recalibra_Vista_Mapa(TMapa& mapa)
{
    DString error;
    // A map whose calibration cannot be prepared leaves the view untouched; the error text is not
    // shown here.
    if (!mapa.Prepara_Calibracion(error)) return;
    const TRectIG r = dc->GetClientRect();
    const TPointIG centro{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The bitmap pixel under the centre, still through the old transformation; the place under
    // the screen origin is the view's, which the new transformation does not move.
    TPuntoCoord en_centro, p0;
    vector2D pixel_centro;
    // Both the bitmap pixel at the centre and the place at the screen origin must be taken before
    // the matrix is recomputed below, because afterwards the old relation between screen and map
    // is gone.
    if (dc->Proyeccion() == nullptr || !dc->cvar_inv_Punto(centro, en_centro) ||
        !mapa.Coords_a_Pixel(en_centro, pixel_centro) || !dc->cvar_inv_Punto(TPointIG{0, 0}, p0))
        return;
    mapa.Prepara_Calibracion(error);
    mapa.Calcula_Matriz();
    Proyeccion_Ultimo_Mapa();
    TPuntoCoord p1;
    // The same bitmap pixel is read through the new matrix, which gives the place that has to be
    // at the centre from now on.
    if (!mapa.Pixel_a_Coords(pixel_centro, p1)) return;
    const double d = p0.Distancia(p1, kDistanciaCirculoMaximo);
    const double s = std::hypot(static_cast<double>(centro.x), static_cast<double>(centro.y));
    // The scale is pixels per metre along the line from the screen origin to the centre. With the
    // centre at 400, 300 the line is 500 pixels long, and a ground distance of 2500 m gives 0.2.
    // At 1 m or less the division is avoided and 1.0 is used.
    const double escala = d > kDistanciaMinimaEscala ? s / d : 1.0;
    mapa.Calcula_Matriz();
    Proyeccion_Ultimo_Mapa();
    dc->Recentra();
    dc->Calcula_Vista3D();
    Ajusta_Vista(false, nullptr);
    // The centring follows the refit of the view, so the place and scale worked out above are
    // applied last.
    dc->Centra(p1, escala);
    Pide_Repintado(OpcionesVisor);
    mapa.TeModifique();
}

void TVisor_Velantis_Comun::Mapa_En_Punto(const TPointIG& punto, int modo)
{
    TPuntoCoord p;
    if (dc->Proyeccion() == nullptr || !dc->cvar_inv_Punto(punto, p)) return;
    DString nombre;
    // The file enters the recent list only if the map was changed and a name came back. Config is
    // tested because it may be null.
    if (Cambia_Mapa_Auto(p, modo, 0, &nombre, kCambioEnPunto) && Config != nullptr && !nombre.IsEmpty())
        Config->Recent.Nuevo_Archivo(nombre.c_str());
}

void TVisor_Velantis_Comun::Cierra_Hijos(TElementoGPS& grupo, const TElementoGPS* salvo)
{
    VectorP<TElementoGPS> lista;
    grupo.ObtenHijos(lista);
    // The list is walked backwards so that removing an entry does not shift those still to be
    // looked at. A null salvo matches no entry, so the whole group goes on to Paso_Cierre.
    for (int i = lista.Num() - 1; i >= 0; --i)
        if (&lista[i] == salvo) lista.RemoveAt(i);
    Paso_Cierre(lista);
}

void TVisor_Velantis_Comun::Cierra_Mapas()
{
    if (datos != nullptr) Cierra_Hijos(datos->Charts(), nullptr);
}

void TVisor_Velantis_Comun::Cierra_Rutas()
{
    if (datos != nullptr) Cierra_Hijos(datos->rutas, nullptr);
}

void TVisor_Velantis_Comun::Cierra_Balizas()
{
    if (datos != nullptr) Cierra_Hijos(datos->balizas, nullptr);
}

void TVisor_Velantis_Comun::Cierra_Tracks()
{
    if (datos != nullptr) Cierra_Hijos(datos->vuelos, nullptr);
}

void TVisor_Velantis_Comun::Cierra_Otros_Tracks(TElementoGPS* elemento)
{
    if (datos == nullptr) return;
    TVolGPS* track = elemento != nullptr ? datos->Busca_Track(elemento) : nullptr;
    // An element that leads to no track ends the command here; going on would pass a null
    // exception to Cierra_Hijos and close every track.
    if (track == nullptr) return;
    Cierra_Hijos(datos->vuelos, track);
}

TBalizas* TVisor_Velantis_Comun::Lista_Balizas_De(TElementoGPS* elemento)
{
    // The search starts at the element itself and climbs through its parents, so a waypoint and
    // its list both lead to the list. A list counts only if datos finds it too. The callers check
    // datos first, as it is used here without a test.
    for (TElementoGPS* e = elemento; e != nullptr; e = e->GetPadre())
        if (e->Tipo_Obj() == TOG_BALIZAS)
            if (TBalizas* lista = datos->Busca_Lista_Balizas(dynamic_cast<TBalizas*>(e))) return lista;
    return nullptr;
}

void TVisor_Velantis_Comun::Cierra_Lista_Balizas(TElementoGPS* elemento)
{
    if (datos == nullptr) return;
    // Without a configuration, several waypoint files are taken as allowed.
    const bool multiples = Config == nullptr || static_cast<bool>(Config->Balizas.Multiples_WaypointFiles);
    // If only one file is allowed, or at most one list exists, the element does not matter and the
    // whole group is closed.
    if (!multiples || datos->balizas.elementos.Num() <= 1) {
        Cierra_Balizas();
        return;
    }
    TBalizas* lista = Lista_Balizas_De(elemento);
    // With several lists open, an element that belongs to none of them, or a null one, closes the
    // user's list.
    Cierre_Elemento(lista != nullptr ? lista : datos->Get_Balizas_Usuario());
}

void TVisor_Velantis_Comun::Guarda_Balizas(TElementoGPS* elemento)
{
    if (datos == nullptr) return;
    TBalizas* lista = Lista_Balizas_De(elemento);
    // Without a list from the element, a single open list is an unambiguous choice. With several
    // lists, or none, the code below queues whatever there is.
    if (lista == nullptr && datos->balizas.elementos.Num() == 1) lista = &datos->balizas.elementos[0];
    if (lista != nullptr) {
        Paso_Guardar(lista, false);
        return;
    }
    VectorP<TElementoGPS> listas;
    datos->balizas.ObtenHijos(listas);
    // The lists are pushed from last to first, so that taking them from the top of the stack gives
    // their original order.
    for (int i = listas.Num() - 1; i >= 0; --i) Apila(kPilaGuardar, &listas[i]);
    Ejecuta_Pila();
}

void TVisor_Velantis_Comun::Nueva_Lista_Balizas()
{
    if (datos == nullptr) return;
    auto* lista = new TBalizas(&datos->balizas);
    datos->balizas.elementos.Inserta_En(lista);
    lista->TeModifique();
    Ajusta_Vista(false, nullptr);
}

void TVisor_Velantis_Comun::Marca_Posicion_GPS()
{
    // Marking needs an active fleet and, just below, a position of its selected member; if either
    // is lacking, no waypoint is made.
    if (datos == nullptr || !datos->flota.EsActivo()) return;
    TPuntoCoord posicion;
    if (!datos->flota.Posicion_Select(posicion)) return;
    TBalizas* lista = datos->Get_Balizas_Usuario();
    if (lista->Nueva_Baliza(*dc, posicion, nullptr) == nullptr) return;
    Pide_Repintado(OpcionesVisor);
    // The list is saved as soon as the waypoint exists, without waiting for a save command.
    Paso_Guardar(lista, false);
}

void TVisor_Velantis_Comun::Guarda_Elemento(TElementoGPS* elemento)
{
    if (elemento != nullptr) Paso_Guardar(elemento, false);
}

void TVisor_Velantis_Comun::Guarda_Como(TElementoGPS* elemento)
{
    if (elemento != nullptr) Dialogo_Guardar_Como(elemento, false);
}

void TVisor_Velantis_Comun::Guarda_Lista_Balizas_Como(TElementoGPS* elemento)
{
    if (datos == nullptr) return;
    TBalizas* lista = Lista_Balizas_De(elemento);
    Dialogo_Guardar_Como(lista != nullptr ? lista : datos->Get_Balizas_Usuario(), false);
}

void TVisor_Velantis_Comun::Guarda_Vista_Como_Conjunto()
{
    TEstadoVista estado;
    // The state serves only as a test that there is a view to save; Guarda_Conjunto is not given
    // it.
    if (datos == nullptr || !Estado_Vista(estado)) return;
    TStringNomFitx fichero;
    if (!Elige_Fichero(kClaseGuardarVista, fichero, TOpenFileNameOrvex::kModoGuardar,
                       Texto_Idioma_GPS(kIdiComanda902), nullptr, nullptr))
        return;
    DString error;
    // The inner block ends the life of reloj before an error message can appear, so the message is
    // not shown while it is still active.
    bool escrito;
    {
        TRelojTierra reloj;
        escrito = Guarda_Conjunto(fichero, error);
    }
    if (!escrito && !error.IsEmpty()) Muestra_Error(error);
}

void TVisor_Velantis_Comun::Pide_Filtro(TElementoGPS* elemento)
{
    if (datos == nullptr || elemento == nullptr) return;
    TVolGPS* track = datos->Busca_Track(elemento);
    if (track == nullptr) return;
    DString inicial;
    inicial.Dsprintf("%d", kFiltroDefecto);
    bool pendiente = false;
    // The element goes first: an answer given at once arrives inside the callback.
    elemento_dialogo = track;
    // A false answer means that no text will come, so the element is cleared again. Otherwise the
    // track stays in elemento_dialogo until Fin_Pedir_Texto takes it.
    if (!Pide_Texto(Texto_Idioma_GPS(kIdiParametroFiltro), kDialogoFiltro, inicial.c_str(), pendiente))
        elemento_dialogo = nullptr;
}

void TVisor_Velantis_Comun::Filtra_Track(TVolGPS* track, const char* texto)
{
    double v = 0;
    if (datos == nullptr || track == nullptr || !Lee_Numero(texto, v)) return;
    // A number below the minimum is raised to it rather than refused, while a text that is not a
    // number leaves the track as it is.
    v = std::max(v, kFiltroMinimo);
    {
        TRelojTierra reloj;
        datos->Filtra_Track(*track, kTipoFiltroTrack, v);
    }
    Ajusta_Vista(false, nullptr);
    Pide_Repintado(OpcionesVisor);
}

void TVisor_Velantis_Comun::Fin_Pedir_Texto(int respuesta, const char* texto)
{
    const int32_t tipo = tipo_dialogo;
    // Answers to other kinds of dialog leave here with tipo_dialogo and elemento_dialogo
    // untouched.
    if (tipo != kDialogoReduccion && tipo != kDialogoFiltro && tipo != kDialogoVelocidad) return;
    TElementoGPS* e = elemento_dialogo;
    // Both fields are copied and cleared before the action runs, so a refused answer leaves
    // nothing pending and a dialog opened by the action can set them anew.
    tipo_dialogo = kPilaNada;
    elemento_dialogo = nullptr;
    if (respuesta != 1 || e == nullptr || datos == nullptr) return;
    // The track may have been closed while the dialog was open, so the stored pointer is looked up
    // again before it is used.
    TVolGPS* track = datos->Busca_Track(e);
    if (track == nullptr) return;
    if (tipo == kDialogoReduccion) Reduce_Track(track, texto);
    if (tipo == kDialogoFiltro) Filtra_Track(track, texto);
    if (tipo == kDialogoVelocidad) Tiempos_A_Velocidad(track, texto);
}

void TVisor_Velantis_Comun::Mapa_Elemento_Al_Final(TElementoGPS* elemento)
{
    if (datos == nullptr || elemento == nullptr) return;
    // Only an element that is a map known to datos is moved; the view is refitted in either case.
    if (TMapa* mapa = datos->Busca_Mapa(dynamic_cast<TMapa*>(elemento))) datos->Charts().Mueve_Al_Final(mapa);
    Ajusta_Vista(false, nullptr);
}

void TVisor_Velantis_Comun::Mapa_Elemento_Al_Principio(TElementoGPS* elemento)
{
    if (datos == nullptr || elemento == nullptr) return;
    if (TMapa* mapa = datos->Busca_Mapa(dynamic_cast<TMapa*>(elemento))) datos->Charts().Mueve_Al_Principio(mapa);
    Ajusta_Vista(false, nullptr);
}

void TVisor_Velantis_Comun::Cierra_Elemento_Seleccion(TElementoGPS* elemento)
{
    if (datos == nullptr || elemento == nullptr) return;
    TElementoGPS* cerrar = elemento;
    // A waypoint known to datos is closed itself, and so are elements of other types; only a route
    // is replaced by one of its points.
    const bool es_baliza = elemento->Tipo_Obj() == TOG_BALIZA &&
                           datos->Busca_Baliza(dynamic_cast<TBaliza*>(elemento)) != nullptr;
    if (!es_baliza && elemento->Tipo_Obj() == TOG_RUTA) {
        TRuta* ruta = datos->Busca_Ruta(dynamic_cast<TRuta*>(elemento));
        // Only a route point of the selection is closed: the route itself stays.
        if (ruta == nullptr || sub_select < 0 || sub_select >= ruta->Num_Balizas()) return;
        // The bounds test above is made on the 64-bit sub_select, before the cast to int. A route
        // of 5 points accepts 0 to 4, and without a selected point nothing is closed.
        cerrar = &(*ruta)[static_cast<int>(sub_select)];
    }
    Cierra_Elemento(cerrar);
}

void TVisor_Velantis_Comun::Envia_Track_GPS(TElementoGPS* elemento)
{
    if (datos == nullptr || elemento == nullptr) return;
    TVolGPS* track = datos->Busca_Track(elemento);
    if (track == nullptr) return;
    // The moving map is stopped while the track is sent and is started again at the end only if it
    // was running before.
    const bool corria = Para_Moving_Map();
    if (TEventoGPShWin* poster = datos->Evento_Dispositivo()) {
        VectorP<TVolGPS> uno(1, 1, false);
        uno.Inserta_En(track);
        poster->Envia_Tracks(uno);
    }
    if (corria) Reenvia_Activa_Moving_Map(0, 0);
}

TVolGPS* TVisor_Velantis_Comun::Punto_Track_Cercano(const TPointIG& punto, int& indice, double& distancia)
{
    TVolGPS* mejor = nullptr;
    // The search covers the points of all visible tracks and measures in screen pixels, with no
    // limit on how far the nearest may be. If no point can be projected, the answer is null with
    // both outputs at -1.
    indice = -1;
    distancia = -1;
    if (datos == nullptr) return nullptr;
    for (int t = 0; t < datos->vuelos.elementos.Num(); ++t) {
        if (!datos->vuelos.elementos.Existe(t)) continue;
        TVolGPS& track = datos->vuelos.elementos[t];
        if (!(track.Get_Flags() & TElementoGPS::kFlagVisible)) continue;
        // The block on the track is held while its points are read and let go before the next
        // track, so it no longer protects the track that is returned.
        TThreadBlockElem guarda(&track, false);
        for (int i = 0; i < track.Num_Points(); ++i) {
            TPointIG q{0, 0};
            if (!dc->cvar_Punto(track.puntos[i].posicion, q)) continue;
            const double d = std::hypot(double(q.x - punto.x), double(q.y - punto.y));
            // The test of mejor lets the first point in while distancia is still -1. At equal
            // distance the point found first is kept.
            if (mejor != nullptr && d >= distancia) continue;
            mejor = &track;
            indice = i;
            distancia = d;
        }
    }
    return mejor;
}

void TVisor_Velantis_Comun::Divide_Track(TElementoGPS* /*elemento*/)
{
    int i = -1;
    double d = 0;
    TVolGPS* track = Punto_Track_Cercano(punto_tap, i, d);
    // A track that is not null implies that datos is not null, since the search answers null
    // without it. The element argument plays no part: the tap point chooses the track.
    if (track != nullptr && datos->Track_Modificable(track) != nullptr) {
        track->Split_Segment(i);
        Ajusta_Vista(false, track);
    }
    Pide_Repintado(OpcionesVisor);
}

void TVisor_Velantis_Comun::Borra_Segmento(TElementoGPS* elemento, bool pregunta)
{
    if (datos == nullptr || (elemento != nullptr && static_cast<int>(elemento->Tipo_Obj()) == kTipoSinTramos)) return;
    int i = -1;
    double d = 0;
    TVolGPS* track = Punto_Track_Cercano(punto_tap, i, d);
    if (track == nullptr) return;
    // The question comes only once there is a track to act on, and any answer other than yes
    // leaves it unchanged.
    if (pregunta && datos->MessageBox(Texto_Idioma_GPS(kIdiBorrarSegmento), Texto_Idioma_GPS(kIdiNombreProducto),
                                      kEstiloSiNoPregunta, 0) != kRespuestaSi)
        return;
    // While the fleet is active, a track that belongs to a mobile has its stretch removed through
    // that mobile. Any other track is changed directly, provided it is modifiable.
    TDatosMovilMovingMap* movil = datos->flota.EsActivo() ? datos->Busca_Movil(track) : nullptr;
    if (movil != nullptr) movil->Borra_Tramo(i);
    else if (datos->Track_Modificable(track) != nullptr) track->Delete_Segment(i);
    Ajusta_Vista(false, nullptr);
}

void TVisor_Velantis_Comun::Abre_Adjuntos_Elemento(const char* fichero)
{
    auto* baliza = elemento_hover != nullptr && elemento_hover->Tipo_Obj() == TOG_BALIZA
                       ? dynamic_cast<TBaliza*>(elemento_hover)
                       : nullptr;
    // Only a waypoint whose parent is a waypoint list goes on; a route point under the cursor, for
    // example, stops here.
    if (baliza == nullptr || baliza->GetPadre() == nullptr || baliza->GetPadre()->Tipo_Obj() != TOG_BALIZAS) return;
    TContenedor* c = baliza->GetContenedor(0);
    if (c == nullptr) return;
    int j = -1;
    // Names are compared without regard to case and the loop stops at the first match. Without a
    // name, or without a match, j stays at -1 and is passed on like that.
    for (int i = 0; fichero != nullptr && *fichero != '\0' && i < c->ficheros.Num() && j < 0; ++i)
        if (c->ficheros.Existe(i) && strcasecmp(c->ficheros[i].Get_Nombre().c_str(), fichero) == 0) j = i;
    Abre_Adjuntos(c, kAdjuntosElemento, j, false, nullptr);
}

void TVisor_Velantis_Comun::Extrae_Subtrack(TElementoGPS* /*elemento*/)
{
    if (datos == nullptr) return;
    int i = -1;
    double d = 0;
    TVolGPS* track = Punto_Track_Cercano(punto_tap, i, d);
    if (track == nullptr || i < 0) return;
    const int first = track->Segment_Start(i);
    const int last = track->Segment_End(first);
    // Both ends belong to the segment: points 10 to 14 make 5. A segment of a single point gives 1
    // and is not extracted.
    if (last - first + 1 < kMinimoSubtrack) return;
    auto* sub = new TVolGPS(&datos->vuelos);
    sub->Copy_Range(*track, first, last);
    TStringNomFitx nombre = track->Get_Nombre();
    // A track named vuelo1 gives vuelo1_subtrack.TRK.
    nombre.Set_nom_fitx_ext((track->Get_Nombre().nom_fitx_sinext() + "_subtrack.TRK").c_str());
    sub->Set_Nombre(nombre);
    sub->Marca_No_Guardado();
    sub->TeModifique();
    // The subtrack joins the tracks before the save dialog opens and is already marked as unsaved,
    // so its place in the list does not wait for the answer.
    datos->vuelos.Anyade(sub);
    Ajusta_Vista(false, nullptr);
    Dialogo_Guardar_Como(sub, false);
}

void TVisor_Velantis_Comun::Pide_Reduccion(TElementoGPS* elemento)
{
    TVolGPS* track = datos != nullptr ? datos->Track_Modificable(elemento) : nullptr;
    if (track == nullptr) return;
    DString inicial;
    // The text starts with the present number of points, so accepting it unchanged does nothing:
    // Reduce_Track ignores a count that is not smaller.
    inicial.Dsprintf("%d", track->Num_Points());
    bool pendiente = false;
    // The element goes first: an answer given at once arrives inside the callback.
    elemento_dialogo = track;
    if (!Pide_Texto(Texto_Idioma_GPS(kIdiPuntosReduccion), kDialogoReduccion, inicial.c_str(), pendiente))
        elemento_dialogo = nullptr;
}

void TVisor_Velantis_Comun::Pide_Velocidad(TElementoGPS* elemento)
{
    TVolGPS* track = datos != nullptr ? datos->Track_Modificable(elemento) : nullptr;
    if (track == nullptr) return;
    // The question is skipped when the times are invalid or span no more than a second, since
    // nothing of value would be replaced.
    if (!track->Times_Invalid() && track->Duration() > kDuracionConTiempos &&
        datos->MessageBox(Texto_Idioma_GPS(kIdiReemplazarTiempos), Texto_Idioma_GPS(kIdiNombreProducto), kEstiloSiNo,
                          0) != kRespuestaSi)
        return;
    DString inicial;
    inicial.Dsprintf("%d", track->Num_Points());
    bool pendiente = false;
    elemento_dialogo = track;
    if (!Pide_Texto(Texto_Idioma_GPS(kIdiVelocidadTiempos), kDialogoVelocidad, inicial.c_str(), pendiente))
        elemento_dialogo = nullptr;
}

void TVisor_Velantis_Comun::Reduce_Track(TVolGPS* track, const char* texto)
{
    int n = 0;
    // The track is checked again because the answer may arrive long after Pide_Reduccion checked
    // it.
    if (datos == nullptr || datos->Track_Modificable(track) == nullptr || !Lee_Entero(texto, n)) return;
    // Reducing can only remove points: for a track of 500, an answer of 500 or 800 changes
    // nothing.
    if (n >= track->Num_Points()) return;
    {
        TRelojTierra reloj;
        TReduccion(*track).Reduce(n);
    }
    Ajusta_Vista(false, nullptr);
}

void TVisor_Velantis_Comun::Tiempos_A_Velocidad(TVolGPS* track, const char* texto)
{
    double v = 0;
    if (datos == nullptr || datos->Track_Modificable(track) == nullptr || !Lee_Numero(texto, v)) return;
    // The speed is typed in the user's units and converted to metric; without Unidades the number
    // is used as typed.
    if (Unidades != nullptr) v = Unidades->Convierte_a_Metrico(v, TM_VELOCIDAD, UNI_USUARIO);
    TTempsUTC ahora;
    ahora.Set_Ahora();
    // The times are set from the present moment and the given speed, in place of those the track
    // had.
    track->Set_Times_At_Speed(ahora, v);
    Ajusta_Vista(false, nullptr);
}

void TVisor_Velantis_Comun::Recorta_Puntos_Suelo(TElementoGPS* elemento)
{
    TVolGPS* track = datos != nullptr ? datos->Track_Modificable(elemento) : nullptr;
    if (track == nullptr) return;
    {
        // The inner block ends the life of reloj before the view is refitted and the message box
        // waits for the user.
        TRelojTierra reloj;
        track->Trim_Ground_Points(false);
    }
    Ajusta_Vista(false, nullptr);
    datos->MessageBox(Texto_Idioma_GPS(kIdiPuntosSueloQuitados), Texto_Idioma_GPS(kIdiNombreProducto),
                      kEstiloInformacion, 0);
}

void TVisor_Velantis_Comun::Limpia_Track(TElementoGPS* elemento)
{
    TVolGPS* track = datos != nullptr ? datos->Track_Modificable(elemento) : nullptr;
    if (track == nullptr) return;
    {
        TRelojTierra reloj;
        track->Delete_Error_Points();
    }
    Ajusta_Vista(false, nullptr);
}

void TVisor_Velantis_Comun::Track_Desde_Ruta(TRuta* ruta)
{
    if (datos == nullptr || ruta == nullptr) return;
    // The pointer owns the track until Anyade_Track accepts it. Only then is it released; if the
    // track is refused, it is destroyed on leaving.
    std::unique_ptr<TVolGPS> track(new TVolGPS(&datos->vuelos));
    track->Set_Nombre(TStringNomFitx((DString("Track from ") + ruta->Get_Nombre().nom_fitx_sinext() + ".trk").c_str()));
    datos->Ruta_A_Track(*track, *ruta);
    track->TeModifique();
    track->Marca_No_Guardado();
    if (Anyade_Track(track.get())) track.release();
}

void TVisor_Velantis_Comun::Ruta_Desde_Track(TElementoGPS* elemento)
{
    // Busca_Track is enough here, without the Track_Modificable check that the editing commands
    // make, as the command builds a route from the track.
    TVolGPS* track = datos != nullptr ? datos->Busca_Track(elemento) : nullptr;
    if (track == nullptr) return;
    TRuta* ruta = nullptr;
    {
        TRelojTierra reloj;
        ruta = datos->Track_A_Ruta(*track);
    }
    Ajusta_Vista(false, track);
    DString nombre;
    if (ruta != nullptr) ruta->Nom__Elemento(nombre);
    // With a route, its name is put into the message; a null route gives the short text and the
    // error style.
    const DString texto = ruta != nullptr ? Formatea_Idioma(Texto_Idioma_GPS(kIdiRutaDeTrack), {nombre.c_str()})
                                          : DString(Texto_Idioma_GPS(kIdiRutaDeTrackCorto));
    datos->MessageBox(texto.c_str(), Texto_Idioma_GPS(kIdiNombreProducto), ruta != nullptr ? kEstiloInformacion : kEstiloError,
                      0);
}
