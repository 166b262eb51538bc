// TProtocoloGraviter: the Digifly flight instruments. They answer single-letter commands with
// binary data: "V" the identification, "y" the whole flight memory (a ring of flight blocks),
// "z" the last flight. A flight is a header and bit-packed, delta-coded records, decoded here
// into track points. Every address and length of the memory image is checked against the bytes
// that came before it is used.
#pragma once

#include <cstdint>
#include <string>

#include "base/TTemps.h"
#include "gps/TProtocolo_Terminal.h"

// The decoder state of one flight.
struct TEstadoGraviter {
    int16_t tipo = 0;              // the flight's record type
    const uint8_t* registro = nullptr;  // the record being decoded
    size_t disponibles = 0;        // the bytes present from registro on
    int16_t altitud = 0;           // m
    int16_t vario = 0;             // 0.1 m/s
    int16_t rumbo = 0;             // as stored
    int16_t velocidad_aire = 0;    // km/h
    int16_t velocidad_suelo = 0;   // km/h
    float latitud = 0;             // radians
    float longitud = 0;
    int32_t tiempo = 0;            // seconds since midnight
    bool posicion = false;         // the record carries a position
    int32_t tiempo_anterior = 0;
    float latitud_punto = 0;
    float longitud_punto = 0;
    float latitud_anterior = 0;
    float longitud_anterior = 0;
    int32_t tiempo_punto = 0;
};

class TProtocoloGraviter : public TProtocolo_Terminal {
public:
    // Device addresses are memory offsets plus this.
    static constexpr int32_t kBaseDirecciones = 1700;
    // A next-block address from this on ends the chain.
    static constexpr int32_t kFinCadena = 0xAAFFFF;
    // The longest record (bytes).
    static constexpr int kMaxRegistro = 19;
    // The extension columns a download declares.
    static constexpr char kRegistroI[] = "I043639VAR4042IAS4345HDM4648GSP";

    // "Digifly", no start character, 500 ms, short id "DGR".
    TProtocoloGraviter();

    // Identifies the instrument as TProtocolo does (not the line protocols' wait).
    bool ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto, const std::atomic<bool>* parar,
                  int operacion, bool insistir, TErrorPr& error) override;
    // Sends "V" and reads the model, the serial texts and the kind of model.
    void Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto, const std::atomic<bool>* parar,
                    bool insistir) override;
    // "DIGIFLY FLYER" models throw "NOP" (code 0); index 0 the whole memory, any other the last
    // flight.
    void Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                       const std::atomic<bool>* parar, bool peticion, int indice) override;
    // Throw TErrorPr (code 0) "NOP".
    void Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto, const std::atomic<bool>* parar) override;
    void Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto, const std::atomic<bool>* parar) override;
    void Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                     const std::atomic<bool>* parar) override;
    void Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    void Apaga_GPS(TPuertoCom& puerto) override;
    // No position records: false.
    bool Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto, TMonitorProc* monitor,
                               bool espera, TErrorPr& error, TEventoGPS* poster) override;
    // Models of kind 0: the whole memory (1) and the last flight (0); others leave it as it is.
    void Lista_Tracks(TPuertoCom& puerto, TVectorTracksDisp& lista) override;
    // 38400 for every operation.
    int32_t Velocidad(TPuertoCom& puerto, int operacion) const override;
    // 38400 only.
    void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const override;
    bool Admite_Identifica() const override;
    bool Admite_Recibir_Tracks() const override;
    bool Admite_Lista_Tracks() const override;
    bool Admite_Opcion_1020() const override;
    bool Tracks_Con_Balizas() const override;

    // Reads 3 bytes from the port, high byte first, each XORed into check.
    int32_t Lee_Entero_24(TPuertoCom& puerto, uint8_t& check) const;
    // Takes at most n bytes into out: from the port (when there is one) or from datos, which
    // advances; restante decreases by the count, which is returned.
    int Lee_Bytes(TPuertoCom* puerto, int timeout, std::string& out, const uint8_t*& datos, int64_t& restante,
                  int n) const;
    // The n-bit field (n up to 32) at bit posicion of the state's record, least significant bit
    // first; a field past the record's bytes throws "Error Graviter 20" (code 1).
    static uint32_t Lee_Bits(const TEstadoGraviter& estado, int posicion, int n);
    // Decodes the state's record, appends its points to track and returns its length in bytes.
    static int Decodifica_Registro(TEstadoGraviter& estado, TVolGPS& track, TTempsUTC& corriente);
    // Reads one flight into track, from the port or (puerto null) from restante bytes at datos.
    void Lee_Vuelo(TEventoGPS* poster, TVolGPS& track, TPuertoCom* puerto, const std::atomic<bool>* parar,
                   int64_t restante, const uint8_t* datos) const;
    // The leading points without position take the first position there is.
    static void Completa_Inicio(TVolGPS& track);
    // The whole memory: one track per flight with uno_por_vuelo, else every flight into the first.
    void Recibe_Memoria(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                        const std::atomic<bool>* parar, bool uno_por_vuelo) const;
    // Reads the memory image that followed "y": S, then the memory and its 4-byte trailer.
    void Lee_Memoria(TEventoGPS* poster, VectorP<TVolGPS>& tracks, int32_t inicio, const std::string& bytes,
                     const std::atomic<bool>* parar, bool uno_por_vuelo) const;
    // The last flight into the first track.
    void Recibe_Ultimo_Vuelo(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                             const std::atomic<bool>* parar) const;
    // Writes "graviter.dat" in the data folder ("y", S in 3 bytes, the bytes) through a temporary
    // name; a failure is logged.
    static void Guarda_Volcado(int32_t inicio, const std::string& bytes);

    int Timeout_Lectura = 1000;  // ms of every read
    DString Modelo;              // the model of the identification
    int Tipo_Modelo = 0;         // 0 any, 1 "DIGIFLY RUNNER", 2 "DIGIFLY FLYER"
    DString Texto_Id1;           // the first further identification text
    DString Texto_Id2;           // the second further identification text
};
