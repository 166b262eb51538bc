// The track element (TVolGPS, element type 0): the ordered points of one track or flight, cut into
// segments at points that start one, with its description, line colour and width, the bounds of
// its points and the statistics recomputed from them. Its name is its file name.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TTemps.h"
#include "base/Vector.h"
#include "geodesy/TRectCoord.h"
#include "tracks/TCampoPuntVol.h"
#include "tracks/TPuntVol.h"
#include "tracks/TTrackRutaBase.h"

class TFicheroOLM;
class TItemXML;
class TMonitorProc;
class TStringNomFitx;
class vector2D;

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
    TTempsUTC Start_Time() const override;
    // The last point's time; a null time without points.
    TTempsUTC End_Time() const override;
    // Under the read lock: false without points. Before the second point the first point's
    // values (encontrado false); else between the point at or after the moment and the one before
    // it, by the fraction of the time between them: position, best and GPS altitude and ground
    // speed interpolated, the course that of the leg. A moment more than 1 s after the last point
    // sets despues_del_fin and gives the last point's values.
    bool State_At_Time(const TTempsUTC& time, TEstadoEnTiempo& estado) override;
    // The last point's time minus the first's, seconds; 0 unless both are timed.
    double Duration() const;
    // More than half of the points have no time or one before 1990.
    bool Times_Invalid() const;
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

    // ---- Editing the whole track ----
    // Copy_Range's last index that takes every point of a track.
    static constexpr int kTodosLosPuntos = 16777215;
    // Deletes this track's points and takes from source its name, colour and description and
    // a copy of its points first to last (each clamped to the source's points); statistics
    // recomputed. Nothing is taken from an empty source but the name, colour and description.
    void Copy_Range(const TVolGPS& source, int first, int last);
    // Gives point 0 the time start and each next point the previous time plus the distance
    // between them over speed (m/s). Nothing without points or for a speed below 0.0001 (or
    // not a number).
    void Set_Times_At_Speed(const TTempsUTC& start, double speed);
    // The points standing on the ground before take-off and after landing: with test, whether
    // there are any; else they are deleted (false). Nothing (false) with 3 points or fewer or
    // without altitudes or bounds.
    bool Trim_Ground_Points(bool test);
    // Trim_Ground_Points (true).
    bool Can_Trim_Ground() { return Trim_Ground_Points(true); }
    // Deletes the first n points, resp. the points from max(i, 0) to the end; statistics
    // recomputed.
    void Delete_First_Points(int n);
    void Delete_From(int i);
    // The indices, ascending, of the points a receiver got wrong: dated before 1985 in a track
    // whose times span more than 1780 days, a first point far or fast from the next, points
    // reached and left faster than 400 m/s or by jumps over 500 km both ways.
    void Find_Error_Points(VectorInt& indices);
    // Deletes the points Find_Error_Points names and sets every altitude above 10,000 m to -1.
    void Delete_Error_Points();
    // True when the local dates (TimeZone_Bias) of two consecutive timed points differ.
    bool Spans_Days() const;
    // Appends to list one new track (no parent) per run of consecutive points of one local
    // date, each a Copy_Range of this track; this track is unchanged. Nothing (false) unless
    // it spans days.
    bool Split_By_Day(VectorP<TVolGPS>& list) const;
    // The name after the first point's local date: "YYYY-MM-DD", and "-counter" after it for a
    // counter from 1 to 99; false (out unchanged) without a timed first point or for a counter
    // outside 0 to 99.
    bool Date_Name(int counter, DString& out) const;

    // ---- Values over a window of points ----
    // The distance from point i - h to point i + h (clamped to the track) over the time between
    // them, m/s: along the track when the distances from the start are known, else straight.
    // 0 when both ends are one point, no time passes or the speed exceeds 1000 m/s.
    double Ground_Speed_Window(int i, int h) const;
    // The best-altitude change from point i - h to point i + h (point i when past the end) over
    // the time between them, m/s; 0 without point i - h, without an altitude or time.
    double Vertical_Speed_Window(int i, int h) const;
    // The point's own vertical speed when above -100, else Vertical_Speed_Window (i, 1); 0 for
    // no such point.
    double Vertical_Speed_At(int i) const;

    // ---- Reading ----
    // Lee with the first three arguments (the flag, the extra text and the hint choose
    // nothing yet).
    bool LeeEx(const TStringNomFitx& name, DString& error, TMonitorProc* monitor, bool flag, const char* extra,
               int hint = -1) override;
    // By extension: GPX and KML through Read_GPX_KML; TRK, PLE, PLT, IGC and IGZ the element's
    // "Load: Command not implemented"; any other "Unknown file format opening track: " and the
    // name. After a read the statistics run.
    bool Lee(const TStringNomFitx& name, DString& error, TMonitorProc* monitor) override;
    // The file's first track into this one (see the source); "No trk sections in this file!"
    // when it holds none.
    bool Read_GPX_KML(const TStringNomFitx& name, DString& error, TMonitorProc* monitor);

    // Records the device that produced the track: dispositivo is nombre and version joined by
    // two blanks, serie and id are kept as given, and piloto only when it is not empty.
    void Set_Source_Device(const char* nombre, const char* version, const char* serie, const char* piloto,
                           const char* id);

    // ---- Points in; each under the write guard ----
    // Inserts point (taken over) at index (negative or past the end: appended); the bounds and
    // the altitude extremes take it.
    void Insert_Point(TPuntVol* point, int index);
    // Appends a copy of point; with refresh the statistics are recomputed.
    void Add_Point(const TPuntVol& point, bool refresh);
    // Inserts a copy of point after the last point not later than it. Nothing (-1) when a point
    // of the same time lies within 2 m of it. The copy keeps its joined flag only while the time
    // gap to the point before it is below joining_gap seconds. Its index, or -1.
    int Inserta_Ordenado(const TPuntVol& point, double joining_gap);

    // ---- Queries by index and time ----
    // -1 without points; unless any, -1 for a time before the first point or after the last;
    // else the first point not before time, or the last index when none is.
    int Index_At_Time(const TTempsUTC& time, bool any) const;
    // Ground speed at point i (m/s): its own when above 0, else Velocidad_Ventana (i, 1); 0 for
    // no such point.
    double Velocidad(int i) const;
    // Distance between the points half points before and after i (clamped to the track) over the
    // time between them; 0 when both ends fall on one point or no time passes.
    double Velocidad_Ventana(int i, int half) const;
    // Course at point i: its own when above -0.5 and below 360.1, else Rumbo_Calculado.
    double Rumbo_GPS(int i) const;
    // Bearing (radians clockwise from north) from point i to the next, or from the one before at
    // the last point; 0 when there is no such pair.
    double Rumbo_Calculado(int i) const;
    // Turn radius (m), centripetal and tangential acceleration (m/s^2) at point i, from the mean
    // change of velocity over a window of 3 (4 when wide) points each side, narrowed to one when
    // the points lie more than 1.5 s apart. Velocities are taken on a plane in metres around
    // each point. Everything 0 below index 2 or without a usable time step.
    void Local_Velocity(int i, double& radius, double& centripetal, double& tangential, bool wide,
                        vector2D* mean_acceleration) const;

    // ---- Files ----
    // By extension: TRK or PLE Save_TRK; PLT names the track and fails with no error text; GPX,
    // KML and KMZ through the document writers; any other (IGC among them until flights are
    // written) "Unknown file format saving tracks: " and the name. A track that dropped points
    // always saves through GravateAppendReduciendo (error, 100000).
    bool GravateComo(const TStringNomFitx& name, DString& error, TMonitorProc* monitor) override;
    // Writes the whole track as TRK (the extension becomes TRK unless it is PLE); false with the
    // language's cannot-create text when the file does not open.
    bool Save_TRK(DString& error);
    // The TRK header lines and one point line per point into an open file; true.
    bool Write_TRK(TFicheroOLM& file);
    // The live log: appends the points recorded since the last call to the file (the whole track
    // the first time), then keeps at most keep points in memory; see the source.
    bool GravateAppendReduciendo(DString& error, int keep);
    // The free automatic name of a new recorded flight in folder: today's local date,
    // "-VLN-", the setting Tracks/Default_IGC_Name and the first flight number from 1 (to 98)
    // whose file is missing; extension TRK when Tracks/Default_Track_Format is 1, else IGC.
    static void IGC_Free_Name(const char* folder, TStringNomFitx& out);

    // Fills a "trk" node: "name" (the file name without extension), "desc" when there is a
    // description, and one "trkseg" per segment.
    void Write_GPX_Track(TItemXML& trk) const;
    // Appends the points first to last to a "trkseg" node as "trkpt" elements.
    void Write_GPX_Points(TItemXML& trkseg, int first, int last) const;
    // One child of a GPX "trk": "name" names the track when it has no name yet, "desc" sets the
    // description; false for any other key.
    bool GPX_Metadata(const char* key, const TItemXML& item);

    // ---- Flight header and extension columns (flight instruments) ----
    // Fills the take-off, pilot, glider and competition texts from the settings' defaults
    // (section _Default) and empties the second header text.
    void Set_Pilot_Defaults();

    TCamposPuntVol campos_extra;  // the extra point columns the flight's I record declares
    DString registro_i;           // that I record's text (with CR LF); empty none
    DString nombre_despegue;      // take-off site
    DString tipo_planeador;       // glider type
    DString id_planeador;         // glider id
    DString id_competicion;       // competition id
    DString clase_competicion;    // competition class
    DString texto_cabecera_2;     // the second header text (H lines kept verbatim)
    TTempsUTC fin_vuelo;          // the header's end time; null when none
    double desfase_utc = 0;       // UTC offset of the header times (hours)
    // Device values of an Aircotec TOP flight header kept for the flight's own file: a byte and a
    // 16-bit value read in hexadecimal, and two values in tenths; -1 when none.
    int32_t top_byte = -1;
    int32_t top_valor = -1;
    double top_decimas_1 = -1;
    double top_decimas_2 = -1;
    // ---- end of flight header ----

    // ---- What a receiver's download adds (Garmin) ----
    // Gives the track the next colour of the default colour cycle.
    void Set_Next_Colour();
    // Points without a valid position (flag bit 0 clear, or no valid position) take positions
    // interpolated linearly in the point index between the nearest valid points; points without
    // a valid altitude (flag bit 1 clear) likewise take altitudes. Leading and trailing ones copy
    // the nearest valid one; nothing changes without any valid one. The flags are set again.
    void Interpola_Huecos();
    DString nombre_dispositivo;   // the receiver's own name of the track (its track header)
    uint16_t indice_dispositivo = 0;  // the receiver's index of the track (Garmin D311 header)
    bool sin_tiempo = false;      // a point dated before 1990-01-01 was received
    int32_t tiempo_descarga = 0;  // how long the download took, milliseconds
    float energia = 0;            // energy spent along the track (receiver laps), joules
    // ---- end of a receiver's download ----

    // ---- IGC text of a device download (TVolGPS_IGC.cpp) ----
    // Reads text as an IGC file into this track, replacing its points: the A line (device
    // name into dispositivo, after "|" the serial into dispositivo_serie), HFDTE dates, B records (TPuntVol::Read_IGC_B); H lines other
    // than HFDTE, I records and the rest are skipped here. On success the text is kept in
    // texto_igc. completo turns false when a B record failed (the point is dropped, the error
    // text is "Error reading IGC points" and reading goes on). False with error set for a B
    // record before any HFDTE ("Record HFDTE is necesary in the file to select a date").
    bool Lee_IGC_Texto(const char* texto, DString& error);
    // Moves every point's time 13 seconds earlier.
    void Corrige_Hora_13s();
    DString texto_igc;            // the IGC text the track was last read from by Lee_IGC_Texto
    bool completo = true;         // false when the last IGC read dropped a B record
    // ---- end of IGC text ----

    VectorQ<TPuntVol> puntos;     // the points in order
    DString descripcion;          // GPX "desc"; may hold several lines
    int32_t color_linea;          // line colour (TColorIG word, red in the low byte)
    int32_t ancho;                // line width in pixels
    TTempsUTC inicio;             // explicit start time; null: the first point's
    TRectCoord extremos_puntos;   // bounds of the points
    uint8_t no_conservar;         // not kept: dropped from the document when it closes; 0 new
    int32_t ultimo_pintado = -1;  // the last point the document painted; -1 none yet
    uint8_t vivo = 0;             // the live track a mobile records
    TElementoGPS* movil = nullptr;  // the mobile recording it; not owned
    TTempsUTC ultimo_grabado;     // the newest point already in the file (live log); null none
    int32_t puntos_descartados = 0;  // points the live log dropped from memory
    DString nombre_piloto;        // the pilot
    DString dispositivo;          // the source device's name and version, two blanks between
    DString dispositivo_extra;    // a further device text (the protocol's short id)
    DString dispositivo_serie;    // the source device's serial number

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
