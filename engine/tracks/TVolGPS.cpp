/*
 * Holds a track as a list of points and derives its lengths, altitude extremes, bounds and
 * segments from them. Changes raise recalcular, and Recalculate walks the points only while that
 * flag is up, storing in each point the distance that Climb_Sum later reads. Segments are marked
 * in two ways: a continua_tramo of 0 breaks the line, which Segment_End and the GPX output follow,
 * while an attached tramo marks the start used for colours and deletion.
 */
#include "tracks/TVolGPS.h"

#include <algorithm>
#include <cmath>

#include "base/TColoresIG.h"
#include "base/TConfig.h"
#include "base/TItemXML.h"
#include "data/TThreadBlockElem.h"
#include "tracks/GPX_KML.h"

namespace {

// A horizontal leg at least this long (metres) is left out of the length.
constexpr double kTramoMaximo = 1000000.0;
// A best altitude below this takes no part in the extremes.
constexpr float kAltitudUtil = -990.0f;
// Draws of the default colour cycle a new segment takes at most to differ from its neighbours.
constexpr int kIntentosColor = 100;
// The climb sum skips a point at most this many seconds and metres past its reference.
constexpr double kSaltoTiempo = 10.0;
constexpr double kSaltoDistancia = 50.0;

}  // namespace

TVolGPS::TVolGPS(TElementoGPS* parent)
    : TTrackRutaBase(TOG_TRACK, parent), puntos(true),
      color_linea(static_cast<int32_t>(TColoresIG::Siguiente_Color_Predeterminado().color)), ancho(2),
      no_conservar(0), distancia_2d(0), distancia_3d(0), altitud_max(0), altitud_min(0), recalcular(true),
      detalle_pendiente(true)
{
}

TVolGPS::~TVolGPS() = default;

void TVolGPS::Vacia()
{
    {
        TThreadBlockElem lock(this, true);
        puntos.Vacia();
        descripcion = "";
    }
    TTrackRutaBase::Vacia();
    recalcular = true;
}

void TVolGPS::Cambia_Datums_Todo(int from, int to)
{
    const int n = Num_Points();
    for (int i = 0; i < n; ++i)
        if (puntos.Existe(i)) puntos[i].Change_Datum(from, to);
    // New coordinates change lengths and bounds; without the flag Recalculate would return at
    // once.
    recalcular = true;
    Recalculate(1, false);
}

bool TVolGPS::Incre_Extremos(TRectCoord& rect)
{
    // A walk of the points: a recording mobile may append meanwhile.
    TThreadBlockElem lock(this, false);
    const int n = Num_Points();
    // A track without points can still contribute bounds it already had, because Recalculate does
    // not overwrite extremos_puntos when it finds no points.
    if (n == 0) return extremos_puntos.valido ? rect.Incluye_Rect(extremos_puntos) : false;
    bool alguno = false;
    for (int i = 0; i < n; ++i)
        if (puntos.Existe(i) && rect.Incluye(puntos[i].posicion, 0, true)) alguno = true;
    return alguno;
}

void TVolGPS::TeModifique()
{
    TTrackRutaBase::TeModifique();
    recalcular = true;
}

bool TVolGPS::Busca_Elemento_GPS(const TElementoGPS& element) const
{
    return &element == this;
}

int TVolGPS::Num_Points() const
{
    // In block storage the count is capped at the capacity, so that an index below the result
    // stays inside the block.
    return puntos.Es_Bloque() ? std::min(puntos.Num(), puntos.Capacity()) : puntos.Num();
}

TTempsUTC TVolGPS::Start_Time() const
{
    // A start time set on the track itself wins over the time of its first point.
    if (inicio.Is_Valid()) return inicio;
    if (Num_Points() > 0 && puntos.Existe(0)) return puntos[0].tiempo;
    return TTempsUTC();
}

double TVolGPS::Duration() const
{
    const int n = Num_Points();
    if (n == 0 || !puntos.Existe(0) || !puntos.Existe(n - 1)) return 0;
    const TTempsUTC& a = puntos[0].tiempo;
    const TTempsUTC& b = puntos[n - 1].tiempo;
    return a.is_NULL() || b.is_NULL() ? 0 : (b - a).seconds;
}

bool TVolGPS::Times_Invalid() const
{
    const TTempsUTC validez(1990, 1, 1, 0, 0, 0);
    const int n = Num_Points();
    int invalidos = 0;
    for (int i = 0; i < n; ++i)
        if (puntos.Existe(i) && puntos[i].tiempo < validez) ++invalidos;
    // More than half the points must be early: with 5 points n / 2 is 2, so 3 early ones give true
    // and 2 do not. An empty track gives false.
    return invalidos > n / 2;
}

// The statistics of this build: the joins of the segments, the segment data, the horizontal and
// three-dimensional lengths and each point's distance from the start, the altitude extremes and
// the bounds.
void TVolGPS::Recalculate(int, bool)
{
    if (!recalcular) return;
    TThreadBlockElem lock(this, false);
    recalcular = false;
    distancia_2d = 0;
    distancia_3d = 0;
    altitud_max = -1000.0f;
    altitud_min = 10000.0f;
    const int n = Num_Points();
    // Joins: a track in which no point from the second on continues its segment is one segment.
    bool alguno_unido = false;
    int con_tramo = 0;
    for (int i = 0; i < n; ++i) {
        if (!puntos.Existe(i)) continue;
        if (i > 0 && puntos[i].continua_tramo) alguno_unido = true;
        if (puntos[i].tramo) ++con_tramo;
    }
    // Segment data on nearly every point does not mark real segments, so all of it is dropped.
    // With 100 points, 91 carrying data give 100.1 and lose it; 90 give 99 and keep it.
    const bool borra_tramos = con_tramo * 1.1 > n;
    for (int i = 0; i < n; ++i) {
        if (!puntos.Existe(i)) continue;
        TPuntVol& p = puntos[i];
        if (!alguno_unido) p.continua_tramo = 1;
        if (borra_tramos) {
            delete p.tramo;
            p.tramo = nullptr;
        }
    }
    TRectCoord rect;
    const TPuntVol* anterior = nullptr;
    for (int i = 0; i < n; ++i) {
        if (!puntos.Existe(i)) continue;
        TPuntVol& p = puntos[i];
        // A point that starts a new segment adds no length, so the gap before it is not counted;
        // it receives the distance reached so far.
        if (anterior && p.continua_tramo) {
            const double d = p.posicion.Distancia(anterior->posicion, 1);
            if (d < kTramoMaximo) distancia_2d += d;
            const double dh = static_cast<double>(p.Best_Altitude()) - anterior->Best_Altitude();
            distancia_3d += std::sqrt(dh * dh + d * d);
        }
        p.distancia_inicio = static_cast<float>(distancia_2d);
        rect.Incluye(p.posicion, 0, true);
        const float alt = p.Best_Altitude();
        if (alt >= kAltitudUtil) {
            altitud_max = std::max(altitud_max, alt);
            altitud_min = std::min(altitud_min, alt);
        }
        anterior = &p;
    }
    // A maximum still at its starting value of -1000 means that no point had a usable altitude.
    if (altitud_max < -999.0f) altitud_max = 0;
    detalle_pendiente = true;
    if (rect.valido && rect.Tamanyo() > 1.0) extremos_puntos = rect;
}

// Adds up the climbs that exceed a threshold, measuring each accepted point against the one
// accepted before it; the descent is the same sum with the differences negated. With a threshold
// of 5 and well-spaced altitudes 100, 104, 102, 110, 100, the running climb goes 4, 2, 10 and the
// final fall closes it, giving 10. The points need current distances, so Recalculate has to run
// first.
double TVolGPS::Climb_Sum(int first, int last, bool upward) const
{
    // A walk of the points: the recorder may not append while it runs.
    TThreadBlockElem lock(const_cast<TVolGPS*>(this), false);
    const int n = Num_Points();
    if (n < 2) return 0;
    first = std::max(first, 0);
    if (last < 0 || last >= n) last = n - 1;
    if (first >= last || !puntos.Existe(first)) return 0;
    const double umbral = Config ? static_cast<double>(Config->Tracks.Minumum_Altitude_Acumulation) : 5.0;
    const TPuntVol* referencia = &puntos[first];
    double total = 0;
    double subida = 0;
    double bajada = 0;
    for (int i = first + 1; i <= last; ++i) {
        if (!puntos.Existe(i)) continue;
        const TPuntVol& p = puntos[i];
        // Points close behind the reference in both time and distance are noise.
        const double dt = (p.tiempo - referencia->tiempo).seconds;
        const double dd = static_cast<double>(p.distancia_inicio) - referencia->distancia_inicio;
        // A point 8 s and 30 m on is skipped, one 8 s and 60 m on is taken. The last point is
        // never skipped, because it closes a climb still open.
        if (i != last && dt <= kSaltoTiempo && dd <= kSaltoDistancia) continue;
        double delta = static_cast<double>(p.Best_Altitude()) - referencia->Best_Altitude();
        if (!upward) delta = -delta;
        // A small dip is subtracted from the running climb without ending it. A fall of the
        // threshold or more is left out, so the climb before it keeps its full height.
        if (delta > -umbral) subida += delta;
        // Successive falls add up and any other step clears them, so a slow descent also ends a
        // climb: three falls of 2 make 6, above a threshold of 5.
        bajada = delta < 0 ? bajada - delta : 0;
        if (delta < -umbral || bajada > umbral || i == last) {
            if (subida > umbral) total += subida;
            subida = 0;
        }
        referencia = &p;
    }
    return total;
}

// Point first is not tested itself, so the result is never below first and the loop in
// Write_GPX_Track moves on each time.
int TVolGPS::Segment_End(int first) const
{
    const int n = Num_Points();
    int i = first + 1;
    while (i < n && !(puntos.Existe(i) && puntos[i].continua_tramo == 0)) ++i;
    return i - 1;
}

// Falls back to 0 when no point at or before i carries segment data, as the first segment may have
// none. An empty track also gives 0, so the caller still has to check that the point exists.
int TVolGPS::Segment_Start(int i) const
{
    i = std::min(i, Num_Points() - 1);
    while (i >= 1 && !(puntos.Existe(i) && puntos[i].tramo)) --i;
    return std::max(i, 0);
}

// Looks only behind i, even if i is itself a start, and gives Num_Points() when no further segment
// follows.
int TVolGPS::Next_Segment_Start(int i) const
{
    const int n = Num_Points();
    int j = i + 1;
    while (j < n && !(puntos.Existe(j) && puntos[j].tramo)) ++j;
    return j;
}

int32_t TVolGPS::Segment_Colour(int i) const
{
    const int s = Segment_Start(i);
    // A negative colour counts as unset, and the segment then takes the track's line colour.
    if (puntos.Existe(s) && puntos[s].tramo && puntos[s].tramo->color >= 0) return puntos[s].tramo->color;
    return color_linea;
}

bool TVolGPS::Split_Segment(int i)
{
    {
        TThreadBlockElem lock(this, true);
        // Points 0 and 1 are refused, and so is a point that already begins a segment.
        if (i < 2 || i >= Num_Points() || !puntos.Existe(i) || !puntos[i].continua_tramo) return false;
        const int n = Num_Points();
        const int32_t antes = Segment_Colour(i);
        const int siguiente = Next_Segment_Start(i);
        // In the last segment there is no following colour, so only the current one has to be
        // avoided.
        const int32_t despues = siguiente < n ? Segment_Colour(siguiente) : antes;
        auto* copia = new TPuntVol(puntos[i]);
        copia->continua_tramo = 0;
        if (copia->tramo == nullptr) copia->tramo = new TDatosTramoTrack();
        int32_t color = 0;
        for (int intento = 0; intento < kIntentosColor; ++intento) {
            color = static_cast<int32_t>(TColoresIG::Siguiente_Color_Predeterminado().color);
            if (color != antes && color != despues) break;
        }
        copia->tramo->color = color;
        puntos.Insert(copia, i + 1);
    }
    // The write guard was released with the block above; Recalculate takes its own guard on the
    // same track.
    recalcular = true;
    Recalculate(1, false);
    TeModifique();
    return false;
}

void TVolGPS::Delete_Segment(int i)
{
    {
        TThreadBlockElem lock(this, true);
        const int n = Num_Points();
        if (i < 0 || i >= n) return;
        const int first = Segment_Start(i);
        // The limits follow the segment data, not continua_tramo: with data on points 0, 40 and
        // 90, i = 55 deletes points 40 to 89.
        const int last = Next_Segment_Start(first) - 1;
        // Deleting from the end leaves the indices still to be deleted unchanged.
        for (int j = last; j >= first; --j) puntos.Delete(j);
    }
    recalcular = true;
    Recalculate(1, false);
    TeModifique();
}

void TVolGPS::Write_GPX_Track(TItemXML& trk) const
{
    trk.Inserta_Hijo("name", Texto_XML(Get_Nombre().nom_fitx_sinext()).c_str(), false);
    if (!descripcion.IsEmpty()) trk.Inserta_Hijo("desc", Texto_XML(descripcion).c_str(), false);
    const int n = Num_Points();
    for (int first = 0; first < n;) {
        // The runs join up without overlap: 10 points with a break at point 4 give one trkseg for
        // 0 to 3 and another for 4 to 9.
        const int last = Segment_End(first);
        Write_GPX_Points(*trk.Nuevo_Hijo("trkseg"), first, last);
        first = last + 1;
    }
}

void TVolGPS::Write_GPX_Points(TItemXML& trkseg, int first, int last) const
{
    const int n = Num_Points();
    for (int i = std::max(first, 0); i <= last && i < n; ++i)
        if (puntos.Existe(i)) puntos[i].Write_GPX(trkseg);
}

void TVolGPS::Set_Source_Device(const char* nombre, const char* version, const char* serie, const char* piloto,
                                const char* id)
{
    dispositivo = nombre;
    dispositivo << "  " << version;
    dispositivo_serie = serie;
    dispositivo_extra = id;
    // A null or empty pilot keeps the name already stored, whereas the device texts are replaced
    // on every call.
    if (piloto && *piloto) nombre_piloto = piloto;
}

bool TVolGPS::GPX_Metadata(const char* key, const TItemXML& item)
{
    const DString k(key);
    if (k == "name") {
        // A name the track already has is kept, but the key still counts as handled; a
        // description, by contrast, replaces the old one.
        if (nombre.IsEmpty()) nombre = item.texto.c_str();
        return true;
    }
    if (k == "desc") {
        descripcion = item.texto;
        return true;
    }
    return false;
}
