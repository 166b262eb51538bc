// TProtocolo_Externo: a GPS source that a plug-in of the install folder declares, used as a
// device. The protocol hands the plug-in a connection record whose port only the two port
// callbacks resolve (an opaque handle, never a pointer the plug-in could follow), asks which
// operations it offers, and turns its answers into position records (NMEA sentences), waypoints,
// tracks and the device's track list. The plug-in is reached through the plug-in host
// (TServidorPlugIns).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "data/PlugInInterfaz.h"
#include "gps/TProtocolo.h"

class TPuertoCom;

// The plug-in's capability record (GetProtocolData), int32 and pointer-sized fields at natural
// alignment, its size first.
struct TCapacidadesFuente {
    uint32_t tamanyo;              // sizeof(TCapacidadesFuente)
    uint8_t usa_puerto;            // the source talks over the serial port
    uint8_t identifica;            // identification
    uint8_t recibir_tracks;        // track download
    uint8_t reservado7;
    uint8_t recibir_balizas;       // waypoint download
    uint8_t enviar_tracks;         // track upload
    uint8_t reservado10;
    uint8_t enviar_balizas;        // waypoint upload
    uint8_t borrar_tracks;         // track deletion
    uint8_t reservado13;
    uint8_t reservado14;
    uint8_t tiempo_real;           // positions in real time
    const char* velocidades;       // decimal speeds separated by ","; may be null
    int32_t velocidad_defecto;     // the default speed
    const char* nota;              // a note shown with the speeds; may be null
};

// The connection record handed to GPS_Open and to every later call.
struct TConexionFuente {
    uint32_t tamanyo;   // sizeof(TConexionFuente)
    uint32_t cero;      // 0
    uint64_t puerto;    // the port's opaque handle, which only the callbacks resolve
    int32_t numero;     // the port number
    int32_t velocidad;  // the line speed
    // Writes count bytes to the port: the port's result, -1 for null bytes, a negative count or
    // an unknown handle. Never throws.
    int32_t (*escribe)(TConexionFuente* conexion, const char* bytes, int32_t count);
    // Reads up to maximo bytes (at most 25,500) with the time-out into buffer: their count, 0
    // for maximo <= 0, -1 for a null buffer, an unknown handle or a failed read. Never throws.
    int32_t (*lee)(TConexionFuente* conexion, int32_t timeout_ms, char* buffer, int32_t maximo);
};

// One data call's request: the callback receives one record of the kind.
struct TPeticionFuente {
    static constexpr int32_t kTracks = 1;
    static constexpr int32_t kBalizas = 2;
    static constexpr int32_t kRutas = 3;
    uint32_t tamanyo;   // sizeof(TPeticionFuente)
    void* contexto;     // the list the call fills, or null
    // Takes one record; false when it was refused.
    bool (*elemento)(TPeticionFuente* peticion, const void* registro);
    int32_t cero;       // 0
    int32_t tipo;       // kTracks, kBalizas or kRutas
};

// One track point of a download.
struct TPuntoFuente {
    uint32_t tamanyo;    // sizeof(TPuntoFuente)
    double longitud;     // degrees, WGS 84
    double latitud;
    double altitud;      // metres
    double altitud_baro; // metres
    double tiempo;       // seconds since 1970-01-01 UTC
};

// One waypoint (GPS_Save_Data_NewPoint; also what a waypoint download hands back).
struct TBalizaFuente {
    uint32_t tamanyo;                // sizeof(TBalizaFuente)
    TRegistroBalizaExterno baliza;   // WGS 84 position, altitude, name, comment, symbol
};

// The second record of GPS_Save_Data_NewPoint: its size, the rest zero.
struct TExtraFuente {
    uint32_t tamanyo;
    uint8_t reservado[64];
};

// One track of the device's track list.
struct TTrackFuente {
    uint32_t tamanyo;  // sizeof(TTrackFuente)
    int32_t id;        // the plug-in's identifier of the track
    double inicio;     // start, seconds since 1970-01-01 UTC
    double duracion;   // seconds
};

class TProtocolo_Externo : public TProtocolo {
public:
    // The most one read callback copies (bytes).
    static constexpr int32_t kMaxLectura = 25500;
    // The pause between two "no data yet" answers of the real-time call (ms).
    static constexpr uint32_t kPausaSinDatos = 100;

    // "display name|source name": the name and the source; the plug-in of that source from the
    // installed host. Without "|", "Extern Source" with no plug-in.
    explicit TProtocolo_Externo(const char* texto);
    ~TProtocolo_Externo() override;

    bool ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto, const std::atomic<bool>* parar,
                  int operacion, bool insistir, TErrorPr& error) override;
    void Desconecta(TPuertoCom& puerto) override;
    void Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto, const std::atomic<bool>* parar,
                    bool insistir) override;
    bool Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto, TMonitorProc* monitor,
                               bool espera, TErrorPr& error, TEventoGPS* poster) override;
    void Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                       const std::atomic<bool>* parar, bool peticion, int indice) override;
    void Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto, const std::atomic<bool>* parar) override;
    void Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    void Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto, const std::atomic<bool>* parar) override;
    void Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                     const std::atomic<bool>* parar) override;
    void Envia_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    void Apaga_GPS(TPuertoCom& puerto) override;
    void Borra_Tracks(TPuertoCom& puerto) override;
    void Lista_Tracks(TPuertoCom& puerto, TVectorTracksDisp& lista) override;
    int32_t Velocidad(TPuertoCom& puerto, int operacion) const override;
    void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const override;
    bool Usa_Puerto() const override;
    bool Admite_Identifica() const override;
    bool Admite_Tiempo_Real() const override;
    bool Admite_Recibir_Tracks() const override;
    bool Admite_Enviar_Tracks() const override;
    bool Admite_Enviar_Balizas() const override;
    bool Admite_Recibir_Balizas(TPuertoCom* puerto) const override;
    bool Admite_Borrar_Tracks() const override;
    bool Admite_Poner_Hora() const override;
    bool Tracks_Con_Balizas() const override;

    // The port callbacks of the connection record.
    static int32_t Escribe_Puerto(TConexionFuente* conexion, const char* bytes, int32_t count);
    static int32_t Lee_Puerto(TConexionFuente* conexion, int32_t timeout_ms, char* buffer, int32_t maximo);
    // The request callbacks: a track point into the first track, a waypoint into the list, a
    // track of the device's list.
    static bool Anyade_Punto(TPeticionFuente* peticion, const void* registro);
    static bool Anyade_Baliza(TPeticionFuente* peticion, const void* registro);
    static bool Anyade_Track_Disp(TPeticionFuente* peticion, const void* registro);
    static bool Ninguno(TPeticionFuente* peticion, const void* registro);

    DString Fuente;                           // the source name known to the plug-in
    DString Texto_Id1;                        // the identification's "SN"
    DString Texto_Id2;                        // the identification's "user"
    const TFuenteGPSPlugIn* PlugIn = nullptr; // the plug-in of the source; null when none

private:
    // The capability record, fetched at the first question; null when there is no plug-in.
    const TCapacidadesFuente* Capacidades() const;
    // The connection of the port; throws TErrorPr (code 0) without one.
    TConexionFuente& Conexion(TPuertoCom& puerto) const;

    mutable std::unique_ptr<TCapacidadesFuente> capacidades;
};
