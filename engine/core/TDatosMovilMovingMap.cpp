#include "core/TDatosMovilMovingMap.h"

#include "base/TColoresIG.h"
#include "base/TConfig.h"
#include "base/TStringNomFitx.h"
#include "data/Baliza.h"
#include "data/TBalizasBase.h"
#include "data/TThreadBlockElem.h"
#include "geodesy/TRectCoord.h"
#include "graphics/IDCcoord.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {
// Radius in pixels of the mobile's mark, and of the ring around the selected one.
constexpr double kRadioMovil = 5;
constexpr double kRadioSeleccion = 9;
// Line styles a segment steps through, from 1.
constexpr int kEstilosTramo = 10;
}

TDatosMovilMovingMap::TDatosMovilMovingMap(TDatos_Velantis* document, TElementoGPS* fleet)
    : TElementoGPS(TOG_MOVIL, fleet), documento(document), fuente(0), track(nullptr), activo(0), ruta(nullptr),
      destino(nullptr), sigue(0), mostrado(1), altitud_max(0), velocidad_max(0), ultimo_minuto(-1)
{
    for (int i = 0; i < kNumContadores; ++i) contadores[i].Inicializa(i);
}

TDatosMovilMovingMap::~TDatosMovilMovingMap()
{
    if (!nombre.IsEmpty()) return;
    for (TDistanceCounter& c : contadores) c.Guarda();
}

bool TDatosMovilMovingMap::Has_Fix() const
{
    return activo != 0;
}

void TDatosMovilMovingMap::Clear_Fix(bool forget_position)
{
    activo = 0;
    if (forget_position) punto.posicion = TPuntoCoord();
}

bool TDatosMovilMovingMap::Get_Current_Position(TPuntoCoord& out) const
{
    out = punto.posicion;
    return punto.posicion.Definido();
}

bool TDatosMovilMovingMap::Anyade(int, const TDatosGPSActual& record)
{
    ultimo = record;
    if (!record.Fix || !record.Posicion.Valido()) return false;
    TPuntVol nuevo;
    record.Copia_A_Punto(nuevo);
    punto = nuevo;
    activo = 1;
    if (nombre.IsEmpty() && Config && record.Hora.minute != ultimo_minuto) {
        ultimo_minuto = record.Hora.minute;
        DString texto;
        record.Posicion.Graba_Texto(texto, ",", 1);
        Config->TiempoReal.LastGPSPosition = texto;
    }
    if (record.Posicion.altitud > altitud_max) altitud_max = record.Posicion.altitud;
    if (record.Velocidad > velocidad_max) velocidad_max = record.Velocidad;
    return true;
}

void TDatosMovilMovingMap::Pinta_Movil(IDCcoord& dc, bool selected, bool)
{
    TPointIG p;
    if (!punto.posicion.Definido() || !dc.cvar_Punto(punto.posicion, p)) return;
    dc.CircleSolid(p, kRadioMovil);
    if (selected) dc.Circle(p, kRadioSeleccion);
}

bool TDatosMovilMovingMap::Incre_Extremos(TRectCoord& rect)
{
    if (!activo || !mostrado || !punto.posicion.Valido()) return false;
    return rect.Incluye(punto.posicion, 0, true);
}

bool TDatosMovilMovingMap::Destino_Posicion(TPuntoCoord& out) const
{
    out = TPuntoCoord();
    if (ruta && ruta->route_points_owner) {
        const VectorP<TBaliza>& puntos = ruta->route_points_owner->Balizas();
        if (puntos.Num() > 0) {
            out = puntos[puntos.Num() - 1].posicion;
            return true;
        }
    }
    if (destino) {
        out = destino->posicion;
        return true;
    }
    return false;
}

void TDatosMovilMovingMap::Set_Destino(TBaliza* waypoint)
{
    destino = waypoint;
}

void TDatosMovilMovingMap::Set_Ruta(TRuta* route, int)
{
    if (route != nullptr && static_cast<const void*>(route) == static_cast<const void*>(track)) return;
    ruta = route;
    if (route == nullptr) destino = nullptr;
}

void TDatosMovilMovingMap::Set_Track(int source, TVolGPS* t)
{
    fuente = source;
    activo = 1;
    track = t;
}

void TDatosMovilMovingMap::Nombre_Track(TStringNomFitx& out) const
{
    TTempsLocal hoy;
    hoy.Set_Ahora();
    DString fecha;
    hoy.Format_Date_ISO(fecha);
    DString nombre_track("TrackMovingMap- ");
    if (!nombre.IsEmpty()) nombre_track += nombre + "-";
    nombre_track += fecha + ".trk";
    const char* carpeta = Config ? Config->Directorios.Vuelos_moving_map.c_str() : ".";
    out.Set_Path_y_Fitx(carpeta, nombre_track.c_str());
}

void TDatosMovilMovingMap::Reset_Statistics()
{
    ruta = nullptr;
    destino = nullptr;
}

void TDatosMovilMovingMap::Reset_Contador(int i)
{
    if (i < 0 || i >= kNumContadores) return;
    TDistanceCounter& c = contadores[i];
    c.Reset();
    if (nombre.IsEmpty())
        c.Guarda();
    else
        c.valor_guardado = c.valor;
}

bool TDatosMovilMovingMap::Get_Alarma(int i, float& value, bool& count_down) const
{
    if (i < 0 || i >= kNumContadores) return false;
    value = contadores[i].valor;
    count_down = contadores[i].cuenta_atras != 0;
    return true;
}

bool TDatosMovilMovingMap::Set_Alarma(int i, float value, bool count_down)
{
    if (i < 0 || i >= kNumContadores) return false;
    contadores[i].valor = value;
    contadores[i].cuenta_atras = count_down ? 1 : 0;
    return true;
}

void TDatosMovilMovingMap::Corta_Tramo()
{
    if (track == nullptr) return;
    TThreadBlockElem guarda(track, true);
    const int n = track->Num_Points();
    if (n > 0) track->Split_Segment(n - 1);
}

void TDatosMovilMovingMap::Borra_Tramo(int index)
{
    if (track == nullptr) return;
    TThreadBlockElem guarda(track, true);
    const int n = track->Num_Points();
    if (index < 0 || index >= n) return;
    if (track->Segment_Start(index) == track->Segment_Start(n - 1)) Corta_Tramo();
    track->Delete_Segment(index);
}

void TDatosMovilMovingMap::Borra_Ultimo_Tramo()
{
    if (track) Borra_Tramo(track->Num_Points() - 1);
}

// Runs change on the data of track's segment being recorded (made when its first point has
// none) under the track's write guard, telling whether that segment is the first; nothing
// without points.
namespace {
template <class F>
void Cambia_Tramo_Actual(TVolGPS* track, F change)
{
    if (track == nullptr) return;
    {
        TThreadBlockElem guarda(track, true);
        const int n = track->Num_Points();
        if (n == 0) return;
        const int first = track->Segment_Start(n - 1);
        if (!track->puntos.Existe(first)) return;
        TPuntVol& p = track->puntos[first];
        if (p.tramo == nullptr) p.tramo = new TDatosTramoTrack();
        change(*p.tramo, first == 0);
    }
    track->TeModifique();
}
}  // namespace

void TDatosMovilMovingMap::Nuevo_Tramo()
{
    Cambia_Tramo_Actual(track, [this](TDatosTramoTrack& tramo, bool first) {
        tramo.color = static_cast<int32_t>(TColoresIG::Siguiente_Color_Predeterminado().color);
        if (first) track->color_linea = tramo.color;
    });
}

void TDatosMovilMovingMap::Cierra_Tramo()
{
    Cambia_Tramo_Actual(track, [](TDatosTramoTrack& tramo, bool) {
        tramo.atributo = static_cast<int16_t>(tramo.atributo >= 1 && tramo.atributo < kEstilosTramo ? tramo.atributo + 1 : 1);
    });
}
