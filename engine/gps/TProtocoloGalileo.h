// TProtocoloGalileo and TProtocoloFlytech5030: the PBR flight instruments ("Brauniger
// IQ-Compeo", "Flytech 5030") over their PBR sentences: identification, waypoint and route
// transfers paced by the instrument's XOFF and XON, deletion, and flights as IGC text.
#pragma once

#include <cstddef>

#include "gps/TProtocolo_Terminal.h"

class TMensajeNMEA;

class TProtocoloGalileo : public TProtocolo_Terminal {
public:
    // The pacing bytes of the instrument.
    static constexpr char kXON = 0x11;
    static constexpr char kXOFF = 0x13;
    // How long an XOFF holds the next line at most (ms).
    static constexpr int kEsperaXON = 5000;
    // A stopped flight download keeps what arrived from this many characters on.
    static constexpr size_t kMinimoParado = 5000;
    // The most IGC text a flight download takes (bytes).
    static constexpr size_t kMaximoIGC = 16u << 20;

    // "Brauniger IQ-Compeo", start "$", 500 ms a line, id "BRA".
    TProtocoloGalileo();

    // SNP; the PBRSNP reply gives the product text (the model's name, then the firmware
    // version) and Version_Firmware; other lines are shown and skipped. "Error Galileo-2" for a
    // reply of fewer than 5 fields.
    void Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto, const std::atomic<bool>* parar,
                    bool insistir) override;
    // IGC (indice -1) or TR with the track number; the bytes without XON and XOFF as IGC text
    // into the first track, kept as galileo.igc in the temporary folder.
    void Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                       const std::atomic<bool>* parar, bool peticion, int indice) override;
    // WPS; every PBRWPS line a waypoint, until a read stays empty.
    void Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                        const std::atomic<bool>* parar) override;
    // The waypoints first, then RTS; PBRRTS lines make routes of those waypoints; routes left
    // without points are dropped.
    void Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    // One WPR line each with pacing; the stop tested after each.
    void Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                       const std::atomic<bool>* parar) override;
    // Per route: its waypoints, the route line, one line per point, each with pacing; the stop
    // tested after each.
    void Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                     const std::atomic<bool>* parar) override;
    // Throws "It is not possible to send tracks to this GPS." (code 1).
    void Envia_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    // WPX or RTX with pacing, then one line read and ignored.
    void Borra_Balizas(TPuertoCom& puerto) override;
    void Borra_Rutas(TPuertoCom& puerto) override;
    // False: the instruments give no positions.
    bool Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto, TMonitorProc* monitor,
                               bool espera, TErrorPr& error, TEventoGPS* poster) override;
    // Throws "NOP".
    void Apaga_GPS(TPuertoCom& puerto) override;
    // Leaves the list as it is.
    void Lista_Tracks(TPuertoCom& puerto, TVectorTracksDisp& lista) override;
    // 57600 for every operation, the only speed offered.
    int32_t Velocidad(TPuertoCom& puerto, int operacion) const override;
    void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const override;
    // How to prepare the instrument; for the track downloads (operations 2 and 20) a second line.
    bool Texto_Preparacion(TPuertoCom& puerto, int operacion, DString& texto) const override;

    bool Admite_Identifica() const override { return true; }
    bool Admite_Tiempo_Real() const override { return true; }
    bool Admite_Recibir_Tracks() const override { return true; }
    bool Admite_Enviar_Balizas() const override { return true; }
    bool Admite_Recibir_Balizas(TPuertoCom*) const override { return true; }
    bool Admite_Borrar_Balizas() const override { return true; }
    bool Admite_Borrar_Rutas() const override { return true; }
    bool Admite_Enviar_Rutas() const override { return true; }
    bool Admite_Recibir_Rutas() const override { return true; }
    bool Admite_Opcion_1020() const override { return true; }
    bool Tracks_Con_Balizas() const override { return true; }

    // Writes the sentence; with pausa, waits for the instrument's pacing: one byte within
    // Com/Comm_TimeWait_Galileo ms, and after an XOFF until its XON, for up to 5000 ms.
    void Envia_Sentencia_PBR(TPuertoCom& puerto, const TMensajeNMEA& m, bool pausa) const;

    DString Version_Firmware;  // field 4 of the identification reply

protected:
    // A protocol of the family under another name.
    explicit TProtocoloGalileo(const char* nombre);
};

class TProtocoloFlytech5030 : public TProtocoloGalileo {
public:
    // "Flytech 5030".
    TProtocoloFlytech5030();
};
