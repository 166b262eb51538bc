// TProtocoloGlobal: "Auto-Detect", the head of the protocol list. It connects by trying a short
// list of candidate protocols in turn and then forwards every operation to the one that answered.
// The candidates, the one that answered and its source id live in the port's connection record
// (TEstadoConexion), never in this object: one "Auto-Detect" serves several ports at once.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/DString.h"
#include "gps/TProtocolo.h"

class TProtocoloGlobal : public TProtocolo {
public:
    // The most TErrorPr in a row that count as no answer; the next one fails the connection.
    static constexpr int kMaxErroresSeguidos = 6;

    // "Auto-Detect", short id "Auto".
    TProtocoloGlobal();

    // Refills puerto's candidates for operacion: NMEA, Sirf and, on port number 0 only, Garmin for
    // a position read (14); Garmin, MLR, Magellan, "Brauniger IQ-Compeo" and Graviter otherwise.
    static void Pon_Candidatos(TPuertoCom& puerto, int operacion);
    // Tries the candidates from the one found last (Com/Last_Autodetect_Protocol; outside the
    // list the first), each at its own speed, until one gives a product text: one full pass
    // (the first one tried twice) unless insistir, which cycles until stopped. Stores the index
    // that answered. False with error filled when stopped, on a port error, or on the seventh
    // error in a row.
    bool ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto, const std::atomic<bool>* parar,
                  int operacion, bool insistir, TErrorPr& error) override;

    // Forwarded to the candidate that answered on puerto (the base behaviour before one did).
    void Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto, const std::atomic<bool>* parar,
                    bool insistir) override;
    void Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                       const std::atomic<bool>* parar, bool peticion, int indice) override;
    void Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto, const std::atomic<bool>* parar) override;
    void Envia_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    void Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                        const std::atomic<bool>* parar) override;
    void Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                     const std::atomic<bool>* parar) override;
    void Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    bool Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto, TMonitorProc* monitor,
                               bool espera, TErrorPr& error, TEventoGPS* poster) override;
    void Apaga_GPS(TPuertoCom& puerto) override;
    void Envia_Identificador(const DString& identificador, TPuertoCom& puerto) override;
    void Borra_Tracks(TPuertoCom& puerto) override;
    void Envia_Baliza(TPuertoCom& puerto, TBaliza& baliza) override;
    void Lista_Tracks(TPuertoCom& puerto, TVectorTracksDisp& lista) override;
    int32_t Velocidad(TPuertoCom& puerto, int operacion) const override;
    bool Texto_Preparacion(TPuertoCom& puerto, int operacion, DString& texto) const override;
    DString Nombre(TPuertoCom& puerto) const override;
    DString Id(TPuertoCom& puerto) const override;
    // Forwarded; true without a port or before a candidate answered.
    bool Admite_Recibir_Balizas(TPuertoCom* puerto) const override;
    bool Admite_Apagar(TPuertoCom* puerto) const override;

    // Writes the record as a plain NMEA receiver does.
    bool Envia_Punto(TPuertoCom& puerto, const TDatosGPSActual& punto, int valor) override;
    // false, true.
    void Get_Flags(bool& flag1, bool& flag2) override;
    // No speed offered, 0 by default, the note that the speed is found on connecting.
    void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const override;
    // The answering candidate's short id on puerto, "Auto" before one answered.
    DString Id_Datos(TPuertoCom& puerto) const override;
    // True (as the clock setting and the position read, which the base derives).
    bool Admite_Identifica() const override;
    bool Admite_Tiempo_Real() const override;
    bool Admite_Recibir_Tracks() const override;
    bool Admite_Enviar_Tracks() const override;
    bool Admite_Enviar_Balizas() const override;
    bool Admite_Enviar_Rutas() const override;
    bool Admite_Recibir_Rutas() const override;
    bool Tracks_Con_Balizas() const override;

    // The candidate that answered on puerto (the current one while connecting); null when the
    // port holds no candidates.
    static TProtocolo* Candidato(TPuertoCom& puerto);
};
