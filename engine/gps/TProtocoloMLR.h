// The MLR receivers and the loggers built on them: TProtocolo_MLR_Nmea (text lines only) and
// TProtocoloMLR (binary track and waypoint downloads at a faster speed), with the binary packet
// TDatoMLR; the MLR commands end in a four-digit checksum (Checksum_MLR).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gps/TProtocoloNMEA.h"

class TMensajeNMEA;

// The checksum of an MLR command: the sum of every character of texto (from "$" up to and
// including the comma before the checksum) as four upper-case hexadecimal digits.
DString Checksum_MLR(const char* texto);
// texto followed by its checksum (Checksum_MLR).
DString Comando_MLR(const char* texto);

// One binary packet of an MLR download.
class TDatoMLR {
public:
    // Every read of a packet waits at most this long (ms).
    static constexpr int kEsperaLectura = 3000;
    // Bytes of a track record and of a waypoint (or route) record.
    static constexpr size_t kRegistroTrack = 18;
    static constexpr size_t kRegistroBaliza = 22;

    // Reads one packet (start, data or end) from the port; primero marks the first attempt of a
    // wait, on which noise before the 0x8B is skipped. Throws TErrorPr (code 1, "Error MLR-n"),
    // or the cancel text (code 0) when the stop is raised.
    void Lee(TPuertoCom& puerto, const std::atomic<bool>* parar, bool primero);
    // "npaq=", the packet number, " TX=", the type, " tipoMsg=", the kind, " numdatos=", the
    // number of records.
    DString Texto() const;

    int32_t npaq = 0;                // packet number
    char TX = 0;                     // "T" track, "W" waypoints, "R" routes
    int32_t Modo = 0;                // byte 3, 1 or 2
    int32_t tipoMsg = 0;             // 1 start, 2 data, 3 end
    std::vector<std::string> Datos;  // the records of a data packet
};

class TProtocolo_MLR_Nmea : public TProtocoloNMEA {
public:
    // The normal text speed of the devices (bit/s).
    static constexpr int32_t kVelocidadNormal = 4800;

    // "MLR nmea mode", id "MLR".
    TProtocolo_MLR_Nmea();

    // The base connection: Identifica with its retries.
    bool ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto, const std::atomic<bool>* parar,
                  int operacion, bool insistir, TErrorPr& error) override;
    // The MLR identification request; the PMLR,IDGPS answer gives the product text.
    void Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto, const std::atomic<bool>* parar,
                    bool insistir) override;
    // The text track download: WPL lines from the one named TR0000 on.
    void Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                       const std::atomic<bool>* parar, bool peticion, int indice) override;
    // The text waypoint download, until the device repeats its list.
    void Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                        const std::atomic<bool>* parar) override;
    // Nothing: routes come only in the binary protocol.
    void Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    // One GPWPL per waypoint; the stop tested after each.
    void Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                       const std::atomic<bool>* parar) override;
    // Nothing.
    void Envia_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    // Per route: its points as GPWPL lines, then its GPRTE lines of five names; the stop tested
    // after each line.
    void Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                     const std::atomic<bool>* parar) override;
    // Nothing.
    void Apaga_GPS(TPuertoCom& puerto) override;
    void Get_Flags(bool& flag1, bool& flag2) override;
    int32_t Velocidad(TPuertoCom& puerto, int operacion) const override;
    void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const override;
    bool Texto_Preparacion(TPuertoCom& puerto, int operacion, DString& texto) const override;
    bool Texto_Aviso(TPuertoCom& puerto, int operacion, DString& texto) const override;

    bool Usa_Puerto() const override { return true; }
    bool Admite_Recibir_Tracks() const override { return true; }
    bool Admite_Enviar_Tracks() const override { return true; }
    bool Admite_Recibir_Balizas(TPuertoCom*) const override { return true; }
    bool Admite_Enviar_Rutas() const override { return true; }

    // The points a track download expects: 8000 unless the device counts them (Cuenta_Puntos),
    // then its answer (32000 without a port).
    virtual int Puntos_Track(TPuertoCom* puerto, int numero);
    // Back to normal text output at the normal speed; the receive buffer emptied.
    void Modo_Normal(TPuertoCom& puerto) const;
    // Writes the GPWPL of the waypoint, then 500 ms.
    static void Envia_WPL(TPuertoCom& puerto, const TBaliza& baliza);
    // Writes an MLR command with CR LF.
    static void Envia_Comando(TPuertoCom& puerto, const DString& comando);

    bool Cuenta_Puntos = false;  // the device answers how many points a track holds
};

class TProtocoloMLR : public TProtocolo_MLR_Nmea {
public:
    // "MLR", id "MLR".
    TProtocoloMLR();

    // The binary track download at the speed of Verifica_Velocidad.
    void Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                       const std::atomic<bool>* parar, bool peticion, int indice) override;
    // The binary waypoint download (19200 or 38400 bit/s).
    void Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                        const std::atomic<bool>* parar) override;
    // Waypoints and routes as text lines, until the device repeats or falls silent.
    void Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    // The text upload, then the waypoints read back and checked.
    void Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                       const std::atomic<bool>* parar) override;
    // Throws "NOP".
    void Apaga_GPS(TPuertoCom& puerto) override;
    // Without a port true; else when the product text names the SP24XC.
    bool Admite_Recibir_Balizas(TPuertoCom* puerto) const override;
    void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const override;
    bool Admite_Identifica() const override { return true; }
    bool Admite_Recibir_Rutas() const override { return true; }
    bool Tracks_Con_Balizas() const override { return true; }

    // The binary speed to use for a configured one: 19200 and 38400 stay, else 38400.
    virtual void Verifica_Velocidad(int32_t& velocidad) const;
    // Reopens the port at velocidad (not at 4800) with DTR raised, then empties it; ms the time
    // taken.
    void Cambia_Velocidad(TPuertoCom& puerto, int32_t velocidad, int32_t& ms) const;
    // Reads packets until the start packet of that type (or the stop), then its trailing bytes.
    void Espera_Inicio(TDatoMLR& dato, TPuertoCom& puerto, char tipo, const std::atomic<bool>* parar) const;

    bool Altitud_Barometrica = false;  // binary track altitudes are barometric

protected:
    // The binary track download itself; the caller restores the normal mode.
    void Descarga_Track(TEventoGPS* poster, TVolGPS& track, TPuertoCom& puerto, const std::atomic<bool>* parar,
                        int indice);
};

// The loggers: Log_It, and the Muzzy Logger and GPS Tracklogger built on it.
class TProtocolo_Log_It : public TProtocoloMLR {
public:
    TProtocolo_Log_It();
    // Writes "$PMLR,IDGPS,01," with the identifier padded and cut to 9 characters.
    void Envia_Identificador(const DString& identificador, TPuertoCom& puerto) override;
    // Erases the logger; nothing is read back.
    void Borra_Tracks(TPuertoCom& puerto) override;
    // Throws "NOP".
    void Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                        const std::atomic<bool>* parar) override;
    void Get_Flags(bool& flag1, bool& flag2) override;
    void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const override;
    void Verifica_Velocidad(int32_t& velocidad) const override;
    int Puntos_Track(TPuertoCom* puerto, int numero) override;

    bool Admite_Tiempo_Real() const override { return false; }
    bool Admite_Enviar_Tracks() const override { return false; }
    bool Admite_Enviar_Balizas() const override { return false; }
    bool Admite_Enviar_Rutas() const override { return false; }
    bool Admite_Recibir_Balizas(TPuertoCom*) const override { return false; }
    bool Admite_Recibir_Rutas() const override { return false; }
    bool Admite_Borrar_Tracks() const override { return true; }
    bool Admite_Lista_Tracks() const override { return true; }

protected:
    TProtocolo_Log_It(const char* nombre, bool cuenta, bool hasta_115200);

private:
    bool hasta_115200;  // the speeds offered go up to 115200 bit/s
};

class TProtocolo_MuzzyLogger : public TProtocolo_Log_It {
public:
    TProtocolo_MuzzyLogger();
    // The logger's tracks: their count, then each one's start time.
    void Lista_Tracks(TPuertoCom& puerto, TVectorTracksDisp& lista) override;
};

class TProtocolo_Tracklogger : public TProtocolo_Log_It {
public:
    TProtocolo_Tracklogger();
};

class TProtocolo_Renschler : public TProtocoloMLR {
public:
    TProtocolo_Renschler();
    // Throws "NOP".
    void Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                        const std::atomic<bool>* parar) override;
    void Get_Flags(bool& flag1, bool& flag2) override;
    int Puntos_Track(TPuertoCom* puerto, int numero) override;
    // For the track downloads (operations 2, 8 and 20) the preparation line of these loggers.
    bool Texto_Preparacion(TPuertoCom& puerto, int operacion, DString& texto) const override;

    bool Admite_Tiempo_Real() const override { return false; }
    bool Admite_Enviar_Tracks() const override { return false; }
    bool Admite_Enviar_Balizas() const override { return false; }
    bool Admite_Enviar_Rutas() const override { return false; }
    bool Admite_Recibir_Balizas(TPuertoCom*) const override { return false; }
    bool Admite_Recibir_Rutas() const override { return false; }
};
