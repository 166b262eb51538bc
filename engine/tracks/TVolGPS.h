// The track element (TVolGPS, element type 0): the ordered points of one track or flight, cut into
// segments at points that start one, with its description, line colour and width, the bounds of
// its points and the statistics recomputed from them. Its name is its file name.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TTemps.h"
#include "base/Vector.h"
#include "geodesy/TRectCoord.h"
#include "tracks/TPuntVol.h"
#include "tracks/TTrackRutaBase.h"

class TItemXML;

class TVolGPS : public TTrackRutaBase {
public:
    // An empty track of parent: the next default colour, width 2, no points (block storage asked),
    // statistics to be recomputed.
    explicit TVolGPS(TElementoGPS* parent);
    TVolGPS(const TVolGPS&) = delete;
    TVolGPS& operator=(const TVolGPS&) = delete;
    // Deletes the points with their segment data and attachments.
    ~TVolGPS() override;

    // Deletes every point (under the write lock), empties the description, then the element's Vacia.
    void Vacia() override;
    // Every point changes datum, then the statistics.
    void Cambia_Datums_Todo(int from, int to) override;
    // With points, grows the rectangle by every point; without, by the stored bounds when valid.
    // Whether it added anything.
    bool Incre_Extremos(TRectCoord& rect) override;
    // The element's TeModifique; the statistics are due again.
    void TeModifique() override;
    // True when the element is this track.
    bool Busca_Elemento_GPS(const TElementoGPS& element) const override;

    // Recomputes the statistics when they are due (the first argument is not used); see the
    // source for what they hold.
    void Recalculate(int unused, bool force_detail);
    // The number of points (the smaller of count and allocation).
    int Num_Points() const;
    // The explicit start time when valid, else the first point's time, else a null time.
    TTempsUTC Start_Time() const;
    // Horizontal length along the joined legs, metres.
    double Distance_2D() const { return distancia_2d; }
    // Length along the joined legs with their altitude changes (the total distance), metres.
    double Distance_3D() const { return distancia_3d; }
    // The climb (upward) or descent accumulated from point first to point last (a negative or
    // past-the-end last: the last point), counting only runs above the setting
    // Tracks/Minumum_Altitude_Acumulation; 0 with fewer than two points. Under the read lock.
    double Climb_Sum(int first, int last, bool upward) const;
    // Index of the last point of the segment that starts at point first.
    int Segment_End(int first) const;
    // Index of the first point of the segment that holds point i: i (clamped to the last point)
    // moved back to the nearest point from 1 on that carries segment data, else 0.
    int Segment_Start(int i) const;
    // The colour of the segment that holds point i: its first point's segment colour when set,
    // else the track's.
    int32_t Segment_Colour(int i) const;
    // Starts a new segment after point i (from 2 on, continuing its segment): a copy of it starts
    // the new segment with a default colour unlike those of the segments either side. False
    // always (the work is done in place).
    bool Split_Segment(int i);
    // Deletes the points of the segment that holds point i.
    void Delete_Segment(int i);

    // Fills a "trk" node: "name" (the file name without extension), "desc" when there is a
    // description, and one "trkseg" per segment.
    void Write_GPX_Track(TItemXML& trk) const;
    // Appends the points first to last to a "trkseg" node as "trkpt" elements.
    void Write_GPX_Points(TItemXML& trkseg, int first, int last) const;
    // One child of a GPX "trk": "name" names the track when it has no name yet, "desc" sets the
    // description; false for any other key.
    bool GPX_Metadata(const char* key, const TItemXML& item);

    VectorQ<TPuntVol> puntos;     // the points in order
    DString descripcion;          // GPX "desc"; may hold several lines
    int32_t color_linea;          // line colour (TColorIG word, red in the low byte)
    int32_t ancho;                // line width in pixels
    TTempsUTC inicio;             // explicit start time; null: the first point's
    TRectCoord extremos_puntos;   // bounds of the points
    uint8_t no_conservar;         // not kept: dropped from the document when it closes; 0 new
    int32_t ultimo_pintado = -1;  // the last point the document painted; -1 none yet

private:
    // Index of the first point after i that carries segment data; Num_Points() when none does.
    int Next_Segment_Start(int i) const;

    double distancia_2d;          // statistics: horizontal length
    double distancia_3d;          // statistics: length with the altitude changes
    float altitud_max;            // highest best altitude (0 when none)
    float altitud_min;            // lowest best altitude
    bool recalcular;              // the statistics are due
    bool detalle_pendiente;       // the per-point detail has not been computed
};
