#include "core/TDatosMovilMovingMap.h"

#include "base/TConfig.h"
#include "base/TStringNomFitx.h"
#include "data/Baliza.h"
#include "data/TBalizasBase.h"
#include "geodesy/TRectCoord.h"
#include "graphics/IDCcoord.h"
#include "tracks/TRuta.h"

namespace {
// Radius in pixels of the mobile's mark, and of the ring around the selected one.
constexpr double kRadioMovil = 5;
constexpr double kRadioSeleccion = 9;
}

TDatosMovilMovingMap::TDatosMovilMovingMap(TDatos_Velantis* document, TElementoGPS* fleet)
    : TElementoGPS(TOG_MOVIL, fleet), documento(document), fuente(0), track(nullptr), activo(0), ruta(nullptr),
      destino(nullptr), sigue(0), mostrado(1), altitud_max(0), velocidad_max(0), alarma_valor{}, alarma_on{}
{
}

TDatosMovilMovingMap::~TDatosMovilMovingMap() = default;

bool TDatosMovilMovingMap::Has_Fix() const
{
    return activo != 0;
}

void TDatosMovilMovingMap::Clear_Fix(bool forget_position)
{
    activo = 0;
    if (forget_position) posicion = TPuntoCoord();
}

bool TDatosMovilMovingMap::Get_Current_Position(TPuntoCoord& out) const
{
    out = posicion;
    return posicion.Definido();
}

bool TDatosMovilMovingMap::Anyade(int, const TDatosGPSActual& record)
{
    ultimo = record;
    if (!record.Fix || !record.Posicion.Valido()) return false;
    posicion = record.Posicion;
    activo = 1;
    if (record.Posicion.altitud > altitud_max) altitud_max = record.Posicion.altitud;
    if (record.Velocidad > velocidad_max) velocidad_max = record.Velocidad;
    return true;
}

void TDatosMovilMovingMap::Pinta_Movil(IDCcoord& dc, bool selected, bool)
{
    TPointIG p;
    if (!posicion.Definido() || !dc.cvar_Punto(posicion, p)) return;
    dc.CircleSolid(p, kRadioMovil);
    if (selected) dc.Circle(p, kRadioSeleccion);
}

bool TDatosMovilMovingMap::Incre_Extremos(TRectCoord& rect)
{
    if (!activo || !mostrado || !posicion.Valido()) return false;
    return rect.Incluye(posicion, 0, true);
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
    altitud_max = 0;
    velocidad_max = 0;
}
