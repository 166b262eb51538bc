// TProtocoloGarmin: a Garmin receiver over a serial port with the Garmin serial protocol (link
// protocol L001 or L002, device commands A010): identification and capabilities, PVT or position
// and time, waypoint, route and track transfers both ways, laps, switching off. Its link layer
// (framing, stuffing, ACK/NAK) is in TProtocoloGarmin_Enlace.cpp, its records in
// RegistrosGarmin.h. What it learns of a receiver lives in the port's connection record
// (TEstadoConexion::Caps and PVT_Activo), so two ports keep apart.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "base/DString.h"
#include "gps/TPaqueteRx.h"
#include "gps/TProtocolo.h"

class TErrorPr;
class TProtCaps;
class TPuntVol;
class TTempsUTC;

class TProtocoloGarmin : public TProtocolo {
public:
    // Link packet ids.
    static constexpr uint16_t kAck = 6;
    static constexpr uint16_t kNak = 21;
    // Packet ids of the protocol.
    static constexpr uint16_t kOrden = 10;
    static constexpr uint16_t kFinTransferencia = 12;
    static constexpr uint16_t kFechaHora = 14;
    static constexpr uint16_t kPosicion = 17;
    static constexpr uint16_t kRegistros = 27;
    static constexpr uint16_t kPrefacioUnitId = 28;
    static constexpr uint16_t kCabeceraRuta = 29;
    static constexpr uint16_t kBalizaRuta = 30;
    static constexpr uint16_t kPuntoTrack = 34;
    static constexpr uint16_t kBaliza = 35;
    static constexpr uint16_t kUnitId = 38;
    static constexpr uint16_t kBalizaRutaL002 = 39;
    static constexpr uint16_t kBalizaL002 = 43;
    static constexpr uint16_t kPVT = 51;
    static constexpr uint16_t kEnlaceRuta = 98;
    static constexpr uint16_t kCabeceraTrack = 99;
    static constexpr uint16_t kSatelites = 114;
    static constexpr uint16_t kVuelta = 149;
    static constexpr uint16_t kProductoExtendido = 248;
    static constexpr uint16_t kProtocolos = 253;
    static constexpr uint16_t kPideProducto = 254;
    static constexpr uint16_t kProducto = 255;
    // Device commands (packet 10).
    static constexpr uint8_t kOrdenAbortar = 0;
    static constexpr uint8_t kOrdenPosicion = 2;
    static constexpr uint8_t kOrdenRuta = 4;
    static constexpr uint8_t kOrdenHora = 5;
    static constexpr uint8_t kOrdenTrack = 6;
    static constexpr uint8_t kOrdenBalizas = 7;
    static constexpr uint8_t kOrdenApagar = 8;
    static constexpr uint8_t kOrdenUnitId = 14;
    static constexpr uint8_t kOrdenInicioPVT = 49;
    static constexpr uint8_t kOrdenVueltas = 117;
    // The name the track upload gives the first track to go into the receiver's active log.
    static constexpr const char* kActiveLog = "ACTIVE LOG";

    // "Garmin", "GAR".
    TProtocoloGarmin();

    // ---- Replaced operations of TProtocolo ----
    void Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto, const std::atomic<bool>* parar,
                    bool insistir) override;
    // One track per header when peticion is set; indice is not used.
    void Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                       const std::atomic<bool>* parar, bool peticion, int indice) override;
    void Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                       const std::atomic<bool>* parar) override;
    void Envia_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    void Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                        const std::atomic<bool>* parar) override;
    // Sends the first route of rutas.
    void Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                     const std::atomic<bool>* parar) override;
    void Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    // PVT when the receiver has A800 or later, else position and time; always true.
    bool Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto, TMonitorProc* monitor,
                               bool espera, TErrorPr& error, TEventoGPS* poster) override;
    // The command turn off power, with purge; waits for nothing.
    void Apaga_GPS(TPuertoCom& puerto) override;
    int32_t Velocidad(TPuertoCom& puerto, int operacion) const override;
    void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const override;
    bool Admite_Identifica() const override { return true; }
    bool Admite_Tiempo_Real() const override { return true; }
    bool Admite_Recibir_Tracks() const override { return true; }
    bool Admite_Enviar_Tracks() const override { return true; }
    bool Admite_Enviar_Balizas() const override { return true; }
    bool Admite_Recibir_Balizas(TPuertoCom*) const override { return true; }
    bool Admite_Apagar(TPuertoCom*) const override { return true; }
    bool Admite_Enviar_Rutas() const override { return true; }
    bool Admite_Recibir_Rutas() const override { return true; }
    bool Admite_Enviar_Baliza() const override { return true; }
    bool Admite_Poner_Hora() const override { return true; }
    bool Tracks_Con_Balizas() const override { return true; }

    // ---- The connection's state ----
    static TProtCaps& Caps(TPuertoCom& puerto);

    // ---- Link layer ----
    // Doubles every DLE of the frame's id, size, data and checksum; the new length.
    static int Dobla_DLE(std::vector<uint8_t>& trama);
    // Keeps one of each doubled DLE (not the first byte nor the last); the new length. A zero
    // byte follows the result in the buffer.
    static int Quita_DLE_Dobles(std::vector<uint8_t>& trama);
    // Whether the L stuffed bytes b of a frame of data size n are complete; else faltan is how
    // many more to read. A DLE that ends b counts as half a pair until its next byte comes, and
    // a frame is complete only with its final DLE ETX. TErrorPr on a malformed frame.
    static bool Faltan_Bytes(int n, const uint8_t* b, int L, int& faltan);
    // Sends the packet framed and stuffed; with purga both port buffers are purged first.
    static void Envia_Paquete(TPuertoCom& puerto, const TPaqueteRx& p, bool purga);
    // Receives one packet within timeout_ms (below 1: Comm_Timeout_Garmin): false with error
    // filled on silence, a short answer, unreadable data or a NAK; a malformed frame throws.
    static bool Recibe(TPuertoCom& puerto, TPaqueteRx& p, TErrorPr& error, int timeout_ms = 0);
    // Recibe, throwing its error.
    static void Recibe_o_Lanza(TPuertoCom& puerto, TPaqueteRx& p, int timeout_ms = 0);
    // Sends envio and receives the answer in one step (5 ms pause first, no purge, no
    // resynchronisation); every fault throws.
    static void RecibeTrans(TPuertoCom& puerto, TPaqueteRx& p, const TPaqueteRx& envio);
    // Envia_Paquete with purge, then Recibe_o_Lanza with the default time-out.
    static void Transaccion(TPuertoCom& puerto, const TPaqueteRx& envio, TPaqueteRx& p);
    // Sends p with purge and waits for its ACK, up to intentos attempts 200 ms apart; with
    // salta_uno one other packet may come before the ACK. Throws the last attempt's error.
    static void Envia_Orden(TPuertoCom& puerto, const TPaqueteRx& p, bool salta_uno, int intentos);
    // Sends the ACK (or NAK) of packet id, without waiting.
    static void Envia_Ack(TPuertoCom& puerto, uint16_t id, bool nak = false);
    // The setting Comm_Timeout_Garmin (500 without settings).
    static int Timeout_Defecto();

    // ---- Records of identification ----
    // Product data: the product id; texto "id=" id, two blanks and the description; the further
    // strings appended to extra, each followed by CR LF.
    static int Lee_Producto(const TPaqueteRx& p, DString& texto, DString& extra);
    // Protocol array into caps (reset first); the entries "%c%03d " appended to extra after a
    // CR LF when extra is not empty. "Error en el Pid_Product_Array" for another packet.
    static void Lee_Protocolos(const TPaqueteRx& p, TProtCaps& caps, DString& extra);
    // Packet ids of waypoints and route waypoints sent under the link protocol.
    static uint16_t Pid_Wpt_Data(const TProtCaps& caps);
    static uint16_t Pid_Rte_Wpt_Data(const TProtCaps& caps);

    // ---- Own operations ----
    void Inicia_PVT(TPuertoCom& puerto);
    void Pide_Posicion(TDatosGPSActual& d, TPuertoCom& puerto);
    void Pide_Fecha_Hora(TTempsUTC& t, TPuertoCom& puerto);
    // A PVT or satellite packet into d; a raised stop of monitor (may be null) cancels it.
    void Pide_PVT(TDatosGPSActual& d, TPuertoCom& puerto, TMonitorProc* monitor);
    // The receiver's unit id in decimal; TErrorPr on failure.
    void Pide_Numero_Serie(TPuertoCom& puerto, DString& serie);
    void Envia_Numero_Registros(TEventoGPS* poster, TPuertoCom& puerto, int n);
    void Envia_Transfer_Complete(TPuertoCom& puerto, int numero);
    void Envia_Baliza_Paquete(TPuertoCom& puerto, const TBaliza& b, bool en_ruta);
    // True when the receiver acknowledged the point within 10 attempts.
    bool Envia_Punto_Track(TPuertoCom& puerto, const TPuntVol& punto);
    void Envia_Cabecera_Track(TPuertoCom& puerto, const TVolGPS& track);
    void Envia_Enlace_Ruta(TPuertoCom& puerto);
    // One packet step of the track download; hecho at its end.
    void Lee_Record_Track(TEventoGPS* poster, TPuertoCom& puerto, VectorP<TVolGPS>& tracks, bool& hecho,
                          bool uno_por_cabecera);
    // The name the first track goes under: 0 send nothing, 1 with nombre, 3 without header name.
    int Pregunta_Nombre_Track(TEventoGPS* poster, TPuertoCom& puerto, VectorP<TVolGPS>& tracks, DString& nombre);

    // The track-name dialog that Pregunta_Nombre_Track runs on the user-interface thread: true on
    // confirmation with nombre the first track's name without extension or kActiveLog. The device
    // layer's track-name dialog unless a test puts its own; null: no dialog, the upload is not
    // confirmed.
    using TDialogoNombreTrack = bool (*)(const TVolGPS& track, DString& nombre);
    static TDialogoNombreTrack Dialogo_Nombre_Track;
};
