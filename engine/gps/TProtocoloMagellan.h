// TProtocoloMagellan: Magellan receivers over their PMGN sentences: identification (PMGNVER),
// waypoint, route and track transfers with the receiver's acknowledgements (PMGNCSM), deletion,
// and positions from the standard NMEA sentences they also send.
#pragma once

#include "gps/TProtocolo_Terminal.h"

class TMensajeNMEA;

class TProtocoloMagellan : public TProtocolo_Terminal {
public:
    // How many foreign lines in a row the waypoint, route and track downloads accept.
    static constexpr int kMaxAjenasBalizas = 18;
    static constexpr int kMaxAjenasRutas = 8;
    static constexpr int kMaxAjenasTracks = 20;
    // Track points this far apart in time start a new segment (s).
    static constexpr double kSaltoSegmento = 600;

    // "Magellan", start "$", 500 ms a line, id "MAG".
    TProtocoloMagellan();

    // Fails at once (false, no text) on the USB pseudo-port; otherwise the base's connection,
    // then DTR raised.
    bool ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto, const std::atomic<bool>* parar,
                  int operacion, bool insistir, TErrorPr& error) override;
    // STOP, HANDON, VERSION; the PMGNVER reply (fields 2 and 3) becomes the product text and is
    // acknowledged. Retried while insistir; a stop with no product throws the cancel text.
    void Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto, const std::atomic<bool>* parar,
                    bool insistir) override;
    // WAYPOINT; each PMGNWPL with a valid (or no) checksum read, kept and acknowledged, until
    // PMGNCMD,END. More than 18 foreign lines in a row fail.
    void Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                        const std::atomic<bool>* parar) override;
    // HANDOFF, TRACK 2; the PMGNTRK points into the first track, a new segment after a gap of
    // more than 600 s, until PMGNCMD,END. The 21st foreign line in a row fails.
    void Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                       const std::atomic<bool>* parar, bool peticion, int indice) override;
    // The waypoints first, then ROUTE; PMGNRTE lines against them, line 1 starting a route and
    // later lines adding to it. The ninth foreign line in a row fails.
    void Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    // One PMGNWPL each, 500 ms apart; the stop tested after each.
    void Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                       const std::atomic<bool>* parar) override;
    // One PMGNTRK per point, 100 ms apart; the stop tested after each.
    void Envia_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    // Per route: its waypoints (Envia_Balizas), then one PMGNRTE with all its names, 500 ms.
    void Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                     const std::atomic<bool>* parar) override;
    // PMGNCMD,DELETE with TRACK, WAYPOINT or ROUTE.
    void Borra_Tracks(TPuertoCom& puerto) override;
    void Borra_Balizas(TPuertoCom& puerto) override;
    void Borra_Rutas(TPuertoCom& puerto) override;
    // Leaves the list as it is.
    void Lista_Tracks(TPuertoCom& puerto, TVectorTracksDisp& lista) override;
    // 1200 to 115200 bit/s, 4800 by default.
    void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const override;

    bool Admite_Identifica() const override { return true; }
    bool Admite_Tiempo_Real() const override { return true; }
    bool Admite_Recibir_Tracks() const override { return true; }
    bool Admite_Enviar_Tracks() const override { return true; }
    bool Admite_Enviar_Balizas() const override { return true; }
    bool Admite_Recibir_Balizas(TPuertoCom*) const override { return true; }
    bool Admite_Borrar_Tracks() const override { return true; }
    bool Admite_Borrar_Balizas() const override { return true; }
    bool Admite_Borrar_Rutas() const override { return true; }
    bool Admite_Enviar_Rutas() const override { return true; }
    bool Admite_Recibir_Rutas() const override { return true; }
    bool Tracks_Con_Balizas() const override { return true; }
    // The USB pseudo-port has no transport for these receivers here.
    bool Admite_USB() const override { return false; }

    // Writes PMGNCMD with the command word and, when given, its argument.
    static void Envia_Comando(TPuertoCom& puerto, const char* comando, const char* argumento = nullptr);
    // Acknowledges m: PMGNCSM with m's two checksum characters as received.
    static void Envia_Checksum(TPuertoCom& puerto, const TMensajeNMEA& m);
};
