/*
 * Talks to Garmin receivers in packets tagged with an id: identification, live position, and
 * waypoint, route and track transfers in both directions. Identifica comes first, because it fills
 * the Caps kept in the port's connection, and the transfers choose packet ids and record layouts
 * from them. An upload announces a record count, sends its records one by one and closes with a
 * transfer-complete packet; a download sends one order, then reads and answers packets until
 * transfer-complete or a count below 1. State that outlasts a call, such as the PVT flag and the
 * id to answer next in a track download, sits in puerto.Conexion.
 */
#include "gps/TProtocoloGarmin.h"

#include <memory>
#include <string>

#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TMonitorProc.h"
#include "base/TRegistra.h"
#include "core/TEventoGPS.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "gps/RegistrosGarmin.h"
#include "gps/DialogosDispositivo.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TProtCaps.h"
#include "gps/TPuertoCom.h"
#include "platform/clock/Clock.h"
#include "platform/threads/Thread.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

// A replaceable hook. While it is null, Corre_Dialogo_Nombre leaves the question unconfirmed, and
// Envia_Tracks then sends nothing to a receiver whose track name has to be asked for.
TProtocoloGarmin::TDialogoNombreTrack TProtocoloGarmin::Dialogo_Nombre_Track = &::Dialogo_Nombre_Track;

namespace {

// The line speed of every Garmin operation.
constexpr int32_t kVelocidad = 9600;
// Pauses of the identification (ms).
constexpr uint32_t kPausaProducto = 200;
constexpr uint32_t kPausaAbortar = 300;
constexpr uint32_t kPausaSinSerie = 100;
// Time-outs (ms).
constexpr int kTimeoutFaseProducto = 500;
// With silence on the line, Pide_PVT waits this long on each of five reads, about 7.5 s in all,
// before it reports no fix.
constexpr int kTimeoutPVT = 1500;
// Limits.
constexpr int kMaxPasesProducto = 100;
// The test is "greater than", so the waiting text appears from the fourth counted failure on.
constexpr int kMaxFallosAntesDeAviso = 3;
// Shared by stray packets and silent reads: the fifth of them, in any mix, ends Pide_PVT.
constexpr int kMaxIntentosPVT = 4;
constexpr int kIntentosBaliza = 5;
constexpr int kIntentosPuntoTrack = 10;
// Counted within one call of Lee_Record_Track: the third failure while waiting for the same record
// is thrown.
constexpr int kFallosRecordTrack = 3;
constexpr uint32_t kPausaFinTrack = 20;
// The transfer-complete number every upload sends.
constexpr int kFinSubida = 6;
// Joules of a kilocalorie.
constexpr double kJuliosKcal = 1000 * 4.186;

// Returns a copy, so a caller may change the bytes without touching the packet.
TRegistroGarmin Registro(const TPaqueteRx& p) { return p.Datos; }

TPaqueteRx Orden(uint8_t numero) { return TPaqueteRx(TProtocoloGarmin::kOrden, 2, numero, 0); }

// A two-byte packet with the number's low byte first: 300 goes out as 0x2C, 0x01. Just the low 16
// bits of n travel.
TPaqueteRx Con_Numero(uint16_t id, int n)
{
    return TPaqueteRx(id, 2, static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>((n >> 8) & 0xFF));
}

void Publica(TEventoGPS* poster, uint32_t mensaje, uintptr_t w, intptr_t l)
{
    if (poster) poster->Envia_Mensaje(mensaje, w, l);
}

// The DString travels as a pointer in the message. A result of 0 from Envia_Mensaje means nobody
// took it, so it is deleted here; otherwise the receiver of the message owns it.
void Publica_Texto(TEventoGPS* poster, uint32_t mensaje, const char* texto)
{
    if (!poster) return;
    auto* copia = new (std::nothrow) DString(texto);
    if (copia && poster->Envia_Mensaje(mensaje, reinterpret_cast<uintptr_t>(copia), 0) == 0) delete copia;
}

bool Parado(const std::atomic<bool>* parar) { return parar && parar->load(); }

// Code 0 sets a cancellation apart from the communication errors, which carry code 1: the retry
// loop of Identifica rethrows code 0 instead of trying again.
[[noreturn]] void Lanza_Cancelado() { Lanza_ErrorPr(0, Texto_Idioma_GPS(kIdiConexionCancelada), ""); }

[[noreturn]] void Lanza_Comm(const char* detalle, const char* extra = nullptr)
{
    Lanza_ErrorPr(1, Texto_Idioma_GPS(kIdiErrorRecepcion), detalle, extra);
}

// The count of a records packet (27).
int Cuenta_Registros(const TPaqueteRx& p)
{
    // The length is checked before the two bytes are read; a packet of the wrong size throws
    // instead of giving a false count.
    const TRegistroGarmin r = Registro(p);
    Comprueba_Largo_Garmin(r, kLargoRegistros, "records", -1);
    return r[0] | (r[1] << 8);
}

void Registra(const char* texto)
{
    if (Registro_GPS) Registro_GPS->Registra_Error_Comm(texto, "");
}

// What Pregunta_Nombre_Track hands the dialog on the user-interface thread.
struct TPreguntaNombre {
    // Borrowed: the track must outlive the question.
    const TVolGPS* track;
    DString nombre;
    bool confirmado = false;
};

// The signature is the one Pregunta_Usuario calls back; contexto is the TPreguntaNombre on the
// stack of Pregunta_Nombre_Track.
void Corre_Dialogo_Nombre(void* contexto, plat::HWND, int, uint32_t)
{
    auto* p = static_cast<TPreguntaNombre*>(contexto);
    if (TProtocoloGarmin::Dialogo_Nombre_Track) p->confirmado = TProtocoloGarmin::Dialogo_Nombre_Track(*p->track, p->nombre);
}

}  // namespace

TProtocoloGarmin::TProtocoloGarmin() : TProtocolo("Garmin", "GAR") {}

// The capabilities belong to the connection, not to this object, so they are valid for the port on
// which Identifica ran.
TProtCaps& TProtocoloGarmin::Caps(TPuertoCom& puerto) { return puerto.Conexion.Caps; }

int32_t TProtocoloGarmin::Velocidad(TPuertoCom&, int) const { return kVelocidad; }

void TProtocoloGarmin::Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString&) const
{
    lista.Insert(kVelocidad);
    defecto = kVelocidad;
}

// Returns the product number and rewrites texto, but appends to extra, so extended texts that
// arrived earlier are kept. The number is in bytes 0 and 1, low byte first; the strings start at
// byte 4.
int TProtocoloGarmin::Lee_Producto(const TPaqueteRx& p, DString& texto, DString& extra)
{
    const TRegistroGarmin& r = p.Datos;
    Comprueba_Largo_Garmin(r, 2, "product data", -1);
    const int producto = r[0] | (r[1] << 8);
    size_t k = 4;
    // Reads one zero-terminated string and leaves k after its terminator: with "ABC", 0, "DE", 0
    // from byte 4 on, the first call returns "ABC" and moves k from 4 to 8. A missing last
    // terminator is harmless, since the size is tested before each byte.
    auto cadena = [&r, &k]() {
        std::string s;
        while (k < r.size() && r[k] != 0) s += static_cast<char>(r[k++]);
        ++k;
        return s;
    };
    texto = "";
    texto << "id=" << producto << "  " << cadena().c_str();
    while (k < r.size()) {
        const std::string s = cadena();
        // An empty string ends the list, so padding zeros add no blank lines.
        if (s.empty()) break;
        extra << s.c_str() << "\r\n";
    }
    return producto;
}

// The array is a run of 3-byte entries: a letter and a 16-bit number, low byte first. The bytes
// 0x41, 0x20, 0x03 give 'A' and 800, shown as "A800 ". The order of the entries is kept when they
// are passed to caps.
void TProtocoloGarmin::Lee_Protocolos(const TPaqueteRx& p, TProtCaps& caps, DString& extra)
{
    if (p.Id != kProtocolos) Lanza_ErrorPr(1, "Error en el Pid_Product_Array", p.Texto().c_str());
    // Starts from nothing, so that no capability of a receiver identified earlier on this port
    // survives.
    caps.Reset();
    DString lista;
    // The condition asks for a whole entry; one or two bytes left over at the end are ignored.
    for (size_t i = 0; i + 3 <= p.Datos.size(); i += 3) {
        const char tag = static_cast<char>(p.Datos[i]);
        const int numero = p.Datos[i + 1] | (p.Datos[i + 2] << 8);
        caps.Anyade_Protocolo(tag, numero);
        char entrada[16];
        std::snprintf(entrada, sizeof entrada, "%c%03d ", tag, numero);
        lista << entrada;
    }
    if (!extra.IsEmpty()) extra << "\r\n";
    extra << lista;
}

// The waypoint packet has a different id under link protocols L001 and L002. Any other value, such
// as that of a receiver whose protocol array was not read, throws before anything is sent.
uint16_t TProtocoloGarmin::Pid_Wpt_Data(const TProtCaps& caps)
{
    if (caps.L_Enlace == 1) return kBaliza;
    if (caps.L_Enlace == 2) return kBalizaL002;
    Lanza_ErrorPr(1, "Error en L0XX en Pid_Wpt_Data()", "");
}

uint16_t TProtocoloGarmin::Pid_Rte_Wpt_Data(const TProtCaps& caps)
{
    if (caps.L_Enlace == 1) return kBalizaRuta;
    if (caps.L_Enlace == 2) return kBalizaRutaL002;
    Lanza_ErrorPr(1, "Error en L0XX en Pid_Rte_Wpt_Data()", "");
}

void TProtocoloGarmin::Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto,
                                  const std::atomic<bool>* parar, bool insistir)
{
    TEstadoConexion& estado = puerto.Conexion;
    // A newly identified receiver has not been asked for PVT yet; with the flag left on, Pide_PVT
    // would wait for packets without ordering them first.
    estado.PVT_Activo = false;
    producto = "";
    // The handshake: the product request until the receiver acknowledges it.
    const TPaqueteRx peticion(kPideProducto);
    // An acknowledgement carries the id of the packet it answers, so this matches the answer to
    // the product request and no other.
    const TPaqueteRx ack(kAck, 2, kPideProducto, 0);
    int fallos = 0;
    for (;;) {
        try {
            TPaqueteRx r;
            Transaccion(puerto, peticion, r);
            // Getting the request itself back means the port echoes what is sent, with no receiver
            // answering. The throw lands in the catch below, so with insistir it counts as a
            // failure and the request is repeated.
            if (r == peticion) Lanza_ErrorPr(1, Texto_Idioma_GPS(kIdiPuertoConEco), r.Texto().c_str());
            if (r == ack) break;
        } catch (const TErrorPr& e) {
            // Without insistir the first error ends the identification; with it, the loop runs
            // until the receiver answers or the user stops.
            if (!insistir) throw;
            if (puerto.Estado_Registro) {
                *puerto.Estado_Registro = 0;
                Publica(poster, WM_POSTIEMPOREAL, 4, 0);
            }
            // Silence sets the count back to zero, so the waiting text stands for errors other
            // than a missing answer. Code 0 goes straight out, and what is left is counted.
            if (e.No_Responde) fallos = 0;
            else if (e.Codigo == 0) throw;
            else ++fallos;
        }
        if (fallos > kMaxFallosAntesDeAviso) Publica_Texto(poster, kMensajeTextoEspera, Texto_Idioma_GPS(kIdiEsperandoGPS));
        if (Parado(parar)) Lanza_Cancelado();
    }
    // The product phase: product data, extended texts and the protocol array.
    DString texto;
    DString extra;
    // The ids of the packets seen, kept for the log line written when no protocol array arrives.
    DString vistos;
    DString serie;
    int id_producto = -1;
    bool hay_protocolos = false;
    try {
        plat::Sleep(kPausaProducto);
        TPaqueteRx p;
        TErrorPr error;
        // This Recibe reports failure through its result, so a receiver with nothing more to say
        // ends the loop without an exception.
        bool llego = Recibe(puerto, p, error);
        bool abortado = false;
        // Ends at the protocol array, at the first read that fails, or after 100 packets, which
        // bounds the loop for a receiver that keeps sending.
        for (int pase = 0; pase < kMaxPasesProducto && llego && !hay_protocolos; ++pase) {
            vistos << static_cast<int>(p.Id) << ",";
            bool responde = true;
            switch (p.Id) {
            case kProductoExtendido: {
                TRegistroGarmin r = Registro(p);
                // The text is read as a C string, so a terminator is added in case the packet has
                // none. The copy is what grows; p stays intact for the acknowledgement below.
                r.push_back(0);
                extra << reinterpret_cast<const char*>(r.data()) << "\r\n";
                break;
            }
            case kProtocolos:
                Lee_Protocolos(p, estado.Caps, extra);
                hay_protocolos = true;
                break;
            case kProducto:
                id_producto = Lee_Producto(p, texto, extra);
                estado.Caps.Reset();
                estado.Caps.Producto = id_producto;
                break;
            default:
                // Done once. Later unexpected packets are acknowledged like the known ones and
                // passed over.
                if (!abortado) {
                    // A receiver that streams: stop it and ask again.
                    abortado = true;
                    responde = false;
                    Envia_Orden(puerto, Orden(kOrdenAbortar), true, 3);
                    TPaqueteRx r;
                    Transaccion(puerto, peticion, r);
                    plat::Sleep(kPausaAbortar);
                }
            }
            // After an abort the packet at hand gets no acknowledgement, since the product request
            // has already been sent anew.
            if (responde) {
                Envia_Paquete(puerto, TPaqueteRx(kAck, 2, static_cast<uint8_t>(p.Id & 0xFF),
                                                 static_cast<uint8_t>(p.Id >> 8)), true);
                plat::Sleep(kPausaProducto);
            }
            if (hay_protocolos) break;
            llego = Recibe(puerto, p, error, kTimeoutFaseProducto);
        }
        // Product 96 is not asked for its serial number.
        if (id_producto == 96) {
            serie = "NA";
        } else {
            try {
                Pide_Numero_Serie(puerto, serie);
            } catch (const TErrorPr&) {
                // A receiver that gives no serial number is still usable: "NA" stands in and the
                // identification goes on.
                plat::Sleep(kPausaSinSerie);
                serie = "NA";
            }
        }
    } catch (const TErrorPr&) {
        // What the receiver said so far stands.
        if (serie.IsEmpty()) serie = "NA";
    }
    // A missing protocol array is logged in either case, but it is an error just when a serial
    // number was read. With "NA" the method goes on and returns the texts it has, or "Garmin" if
    // there are none.
    if (!hay_protocolos) {
        DString t("No caps found for Garmin ");
        t << vistos;
        Registra(t.c_str());
        if (std::string(serie.c_str()) != "NA") {
            producto = "";
            Lanza_ErrorPr(0, t.c_str(), "");
        }
    }
    producto = texto;
    if (!extra.IsEmpty()) producto << "\r\n" << extra;
    if (producto.IsEmpty()) producto = "Garmin";
    producto << "\r\nUnit ID: " << serie;
}

// Two packets ask for the number, the preface first and then the order. The reply must be the next
// packet; any other id throws. The acknowledgement goes out last, after the length check and the
// reading.
void TProtocoloGarmin::Pide_Numero_Serie(TPuertoCom& puerto, DString& serie)
{
    Envia_Orden(puerto, TPaqueteRx(kPrefacioUnitId, 2, 0, 0), false, 1);
    Envia_Orden(puerto, Orden(kOrdenUnitId), false, 1);
    TPaqueteRx p;
    Recibe_o_Lanza(puerto, p);
    if (p.Id != kUnitId) Lanza_Comm("Error en la recepción del número de serie", p.Texto().c_str());
    Comprueba_Largo_Garmin(p.Datos, kLargoUnitId, "unit id", -1);
    // Low byte first: 0x15, 0xCD, 0x5B, 0x07 gives 123456789. The casts to uint32_t keep a high
    // bit in the last byte from shifting into the sign of an int.
    const uint32_t id = static_cast<uint32_t>(p.Datos[0]) | (static_cast<uint32_t>(p.Datos[1]) << 8) |
                        (static_cast<uint32_t>(p.Datos[2]) << 16) | (static_cast<uint32_t>(p.Datos[3]) << 24);
    serie = "";
    serie << id;
    Envia_Ack(puerto, kUnitId);
}

void TProtocoloGarmin::Inicia_PVT(TPuertoCom& puerto)
{
    Envia_Orden(puerto, Orden(kOrdenInicioPVT), false, 1);
    // Set after the order has gone through: if Envia_Orden throws, the flag stays off and the next
    // Pide_PVT orders the stream again.
    puerto.Conexion.PVT_Activo = true;
}

// Returns after one packet of either kind, satellites or position, so the caller polls it
// repeatedly. Stray packets and silence share one counter but end differently: the fifth failure
// throws if it is a stray packet and returns with Fix false if it is silence.
void TProtocoloGarmin::Pide_PVT(TDatosGPSActual& d, TPuertoCom& puerto, TMonitorProc* monitor)
{
    d.Id_Origen = "PVT";
    if (!puerto.Conexion.PVT_Activo) Inicia_PVT(puerto);
    int intentos = 0;
    bool reenviado = false;
    for (;;) {
        if (monitor && monitor->HayStop()) Lanza_Cancelado();
        TPaqueteRx p;
        TErrorPr error;
        if (Recibe(puerto, p, error, kTimeoutPVT)) {
            if (p.Id == kSatelites) {
                Lee_PVT_Garmin(p.Datos, Caps(puerto).D_PVT, d, true);
                return;
            }
            if (p.Id == kPVT) {
                Lee_PVT_Garmin(p.Datos, Caps(puerto).D_PVT, d);
                return;
            }
            // The order is repeated at most once per call, whichever kind of failure comes first.
            // An error in this repeat leaves the method, unlike the one in the silent branch.
            if (!reenviado) {
                reenviado = true;
                Inicia_PVT(puerto);
            }
            if (++intentos > kMaxIntentosPVT) Lanza_Comm("Error, no se recibe paquete PVT (1)", p.Texto().c_str());
        } else {
            if (!reenviado) {
                reenviado = true;
                try {
                    Inicia_PVT(puerto);
                } catch (const TErrorPr&) {
                    // The receiver may still be busy: counted with the silence.
                }
            }
            if (++intentos > kMaxIntentosPVT) {
                d.Fix = false;
                return;
            }
        }
    }
}

// The reply has to be the very next packet; nothing is skipped while waiting for it, so a receiver
// that is streaming makes this throw.
void TProtocoloGarmin::Pide_Posicion(TDatosGPSActual& d, TPuertoCom& puerto)
{
    Envia_Orden(puerto, Orden(kOrdenPosicion), false, 1);
    TPaqueteRx p;
    Recibe_o_Lanza(puerto, p);
    if (p.Id != kPosicion) Lanza_Comm("Error en el Pid, != L001::Pid_Position_Data", p.Texto().c_str());
    Lee_Posicion_Garmin(p.Datos, d);
}

void TProtocoloGarmin::Pide_Fecha_Hora(TTempsUTC& t, TPuertoCom& puerto)
{
    Envia_Orden(puerto, Orden(kOrdenHora), false, 1);
    TPaqueteRx p;
    Recibe_o_Lanza(puerto, p);
    if (p.Id != kFechaHora) Lanza_ErrorPr(1, "Error en el Pid, != Pid_Date_Time_Data", p.Texto().c_str());
    Lee_Fecha_Hora_Garmin(p.Datos, Caps(puerto).D_Fecha_Hora, t);
}

// Fills the last element of the list, which the caller must have added; with an empty list nothing
// is asked and the result is still true. Errors leave as exceptions, and the TErrorPr parameter is
// not used.
bool TProtocoloGarmin::Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto,
                                             TMonitorProc* monitor, bool, TErrorPr&, TEventoGPS*)
{
    if (lista.Num() == 0) return true;
    TDatosGPSActual& d = lista[lista.Num() - 1];
    // The capability decides the path: from A800 on, one PVT packet brings the data; below that,
    // position and time are asked for separately.
    if (Caps(puerto).A_PVT >= 800) {
        Pide_PVT(d, puerto, monitor);
        return true;
    }
    // The two separate queries bring none of these, so -1 replaces any values left from an earlier
    // reading.
    d.Satelites = -1;
    d.Velocidad = -1;
    d.Rumbo = -1;
    d.Rumbo_Verdadero = -1;
    Pide_Posicion(d, puerto);
    Pide_Fecha_Hora(d.Hora, puerto);
    // Reached when both queries succeeded; a failure in either throws first and leaves Fix as it
    // was.
    d.Fix = true;
    return true;
}

// Goes out through Envia_Paquete, while the other orders here go through Envia_Orden.
void TProtocoloGarmin::Apaga_GPS(TPuertoCom& puerto) { Envia_Paquete(puerto, Orden(kOrdenApagar), true); }

// Starts an upload: it gives the progress display its total and the receiver the number of records
// to expect. It must precede the first record.
void TProtocoloGarmin::Envia_Numero_Registros(TEventoGPS* poster, TPuertoCom& puerto, int n)
{
    Publica(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(n), 0);
    Envia_Orden(puerto, Con_Numero(kRegistros, n), false, 1);
}

void TProtocoloGarmin::Envia_Transfer_Complete(TPuertoCom& puerto, int numero)
{
    Envia_Orden(puerto, Con_Numero(kFinTransferencia, numero), false, 1);
}

// Sends one waypoint, as a list entry or as a route point: the packet id differs, the record
// layout D_Baliza is the same. The packet is built once and tried up to 5 times; the fifth error
// reaches the caller and ends the upload.
void TProtocoloGarmin::Envia_Baliza_Paquete(TPuertoCom& puerto, const TBaliza& b, bool en_ruta)
{
    const TProtCaps& caps = Caps(puerto);
    const TPaqueteRx p(en_ruta ? Pid_Rte_Wpt_Data(caps) : Pid_Wpt_Data(caps), Escribe_Baliza_Garmin(b, caps.D_Baliza));
    for (int intento = 1;; ++intento) {
        try {
            Envia_Orden(puerto, p, true, 1);
            return;
        } catch (const TErrorPr&) {
            if (intento >= kIntentosBaliza) throw;
        }
    }
}

// Unlike a waypoint, a point that fails 10 times does not throw: each failure is logged and false
// returned, so that Envia_Tracks can go on and count it.
bool TProtocoloGarmin::Envia_Punto_Track(TPuertoCom& puerto, const TPuntVol& punto)
{
    const TPaqueteRx p(kPuntoTrack, Escribe_Punto_Track_Garmin(punto, Caps(puerto).D_Track_Punto));
    for (int intento = 1; intento <= kIntentosPuntoTrack; ++intento) {
        try {
            Envia_Orden(puerto, p, false, 1);
            return true;
        } catch (const TErrorPr&) {
            DString t("Reintento Envio Punto track ");
            t << intento;
            Registra(t.c_str());
        }
    }
    return false;
}

void TProtocoloGarmin::Envia_Cabecera_Track(TPuertoCom& puerto, const TVolGPS& track)
{
    const TProtCaps& caps = Caps(puerto);
    // A negative value means the receiver declared no track header, so none is sent.
    if (caps.D_Track_Cabecera < 0) return;
    Envia_Orden(puerto, TPaqueteRx(kCabeceraTrack, Escribe_Cabecera_Track_Garmin(track, caps.D_Track_Cabecera)), false,
                1);
}

void TProtocoloGarmin::Envia_Enlace_Ruta(TPuertoCom& puerto)
{
    Envia_Orden(puerto, TPaqueteRx(kEnlaceRuta, Escribe_Enlace_Ruta_Garmin(Caps(puerto).D_Ruta_Enlace)), false, 1);
}

// The records go out in list order between the count and the closing packet. An empty list still
// sends both, with a count of 0.
void TProtocoloGarmin::Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                                     const std::atomic<bool>* parar)
{
    const int n = lista.Num_Balizas();
    Envia_Numero_Registros(poster, puerto, n);
    for (int i = 0; i < n; ++i) {
        Envia_Baliza_Paquete(puerto, lista[i], false);
        // A stop after the last waypoint is ignored: everything has been sent, and the closing
        // packet then completes the transfer.
        if (Parado(parar) && i < n - 1) Lanza_Cancelado();
        Publica(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
    }
    Envia_Transfer_Complete(puerto, kFinSubida);
}

// Returns 0 when nothing is to be sent: no tracks, or a question not confirmed. It returns 1 to go
// on, with an empty name if the receiver takes no header, and 3 to go on without asking under
// capability 1006. Envia_Tracks tells just 0 from the rest.
int TProtocoloGarmin::Pregunta_Nombre_Track(TEventoGPS* poster, TPuertoCom& puerto, VectorP<TVolGPS>& tracks,
                                            DString& nombre)
{
    nombre = "";
    const TProtCaps& caps = Caps(puerto);
    if (caps.D_Track_Cabecera < 0) return 1;
    if (caps.Tiene_1006()) return 3;
    if (tracks.Num() == 0) return 0;
    TPreguntaNombre pregunta;
    pregunta.track = &tracks[0];
    // The answer is read from the stack right after this call, so Pregunta_Usuario has to return
    // with the dialog already finished.
    if (!Pregunta_Usuario(poster, Corre_Dialogo_Nombre, &pregunta) || !pregunta.confirmado) return 0;
    nombre = pregunta.nombre;
    return 1;
}

// Each track is a complete transfer of its own, with count, header, points and closing packet.
// Lost points do not interrupt it; they are added up over all tracks and reported as one error
// once everything has gone out.
void TProtocoloGarmin::Envia_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                    const std::atomic<bool>* parar)
{
    DString nombre;
    // Asked before the first packet, so a refusal leaves the receiver untouched.
    if (Pregunta_Nombre_Track(poster, puerto, tracks, nombre) == 0) return;
    int perdidos = 0;
    for (int t = 0; t < tracks.Num(); ++t) {
        TVolGPS& track = tracks[t];
        const int n = track.Num_Points();
        Envia_Numero_Registros(poster, puerto, n + 1);
        if (t == 0 && !nombre.IsEmpty()) {
            // The header is written from the track itself, so the chosen name is lent to it for
            // that one call. Both ways out put the track's own name back, or the user's track
            // would stay renamed after a failed send.
            const TStringNomFitx propio = track.Get_Nombre();
            TStringNomFitx otro;
            otro = nombre.c_str();
            track.Set_Nombre(otro);
            try {
                Envia_Cabecera_Track(puerto, track);
            } catch (...) {
                track.Set_Nombre(propio);
                throw;
            }
            track.Set_Nombre(propio);
        } else {
            Envia_Cabecera_Track(puerto, track);
        }
        for (int i = 0; i < n; ++i) {
            // A track's first point starts its first segment.
            if (i == 0 && track.puntos[0].continua_tramo) {
                // Changed in a copy, so the track in memory keeps its flag.
                TPuntVol primero(track.puntos[0]);
                primero.continua_tramo = 0;
                if (!Envia_Punto_Track(puerto, primero)) ++perdidos;
            } else if (!Envia_Punto_Track(puerto, track.puntos[i])) {
                ++perdidos;
            }
            if (i % 5 == 0) Publica(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, i);
            // As with the waypoints, a stop that comes at the last point lets the transfer finish.
            if (Parado(parar) && i < n - 1) Lanza_Cancelado();
            plat::Sleep(0);
        }
        plat::Sleep(kPausaFinTrack);
        try {
            Envia_Transfer_Complete(puerto, kFinSubida);
        } catch (const TErrorPr& e) {
            Registra("Error en Envia_Transfer_Complete");
            Lanza_ErrorPr(1, "Error en Envia_Transfer_Complete", e.Detalle.c_str());
        }
    }
    if (perdidos > 0) {
        DString t;
        t << perdidos << " track points were not acknowledged by the GPS";
        Lanza_Comm(t.c_str());
    }
}

// Handles one record per call and returns, so that Recibe_Tracks can test the stop and show
// progress in between. hecho becomes true at transfer-complete or at a count below 1. Packets that
// do not belong to the download are passed over without returning.
void TProtocoloGarmin::Lee_Record_Track(TEventoGPS* poster, TPuertoCom& puerto, VectorP<TVolGPS>& tracks, bool& hecho,
                                        bool uno_por_cabecera)
{
    const TProtCaps& caps = Caps(puerto);
    const bool rapido = Config ? static_cast<bool>(Config->Com.Comm_Fast_Garmin) : true;
    // The fast mode sends the answer to the packet before with the next read.
    uint16_t& respuesta = puerto.Conexion.Id_Respuesta_Track;
    bool nak = false;
    int fallos = 0;
    for (;;) {
        TPaqueteRx p;
        try {
            if (rapido) {
                RecibeTrans(puerto, p, TPaqueteRx(nak ? kNak : kAck, 2, static_cast<uint8_t>(respuesta & 0xFF),
                                                  static_cast<uint8_t>(respuesta >> 8)));
            } else {
                Recibe_o_Lanza(puerto, p);
            }
            nak = false;
            respuesta = p.Id;
            switch (p.Id) {
            case kCabeceraTrack:
                // Without one track per header, headers are acknowledged and otherwise ignored,
                // and the points of all tracks collect in the last one.
                if (!uno_por_cabecera) break;
                if (tracks.Num() == 0) {
                    // A header opens a new track if there is none yet or the last one has points.
                    // A last track that is still empty is filled instead, so two headers in a row
                    // do not leave an empty track behind.
                    tracks.Inserta_En(new TVolGPS(nullptr));
                } else if (tracks[tracks.Num() - 1].Num_Points() > 0) {
                    auto nuevo = std::make_unique<TVolGPS>(nullptr);
                    nuevo->Copy_Range(tracks[tracks.Num() - 1], 0, 0);
                    // The copy is wanted for what it takes over besides points; the copied point
                    // and the untimed mark belong to the track before.
                    nuevo->puntos.Vacia();
                    nuevo->sin_tiempo = false;
                    // The unique_ptr keeps ownership until the insertion has succeeded, so an
                    // exception there does not leak the track.
                    tracks.Inserta_En(nuevo.get());
                    nuevo.release();
                }
                Lee_Cabecera_Track_Garmin(p.Datos, caps.D_Track_Cabecera, tracks[tracks.Num() - 1]);
                break;
            case kPuntoTrack: {
                if (tracks.Num() == 0) tracks.Inserta_En(new TVolGPS(nullptr));
                TVolGPS& track = tracks[tracks.Num() - 1];
                TPuntVol punto;
                Lee_Punto_Track_Garmin(p.Datos, caps.D_Track_Punto, punto);
                // A point that begins a segment gets segment data in the track's line colour. The
                // first point of a track is left out, as no segment precedes it.
                if (!punto.continua_tramo && track.Num_Points() > 0)
                    punto.tramo = new TDatosTramoTrack(static_cast<int32_t>(track.color_linea));
                // Garmin times count seconds from 31 December 1989, so a raw time under 86400
                // falls before 1990: a clock that was not set. One such point marks the whole
                // track as untimed.
                if (!punto.tiempo.is_NULL() && punto.tiempo < TTempsUTC(1990, 1, 1, 0, 0, 0)) track.sin_tiempo = true;
                track.Add_Point(punto, false);
                break;
            }
            case kRegistros: {
                const int n = Cuenta_Registros(p);
                Publica(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(n > 0 ? n : 0), 0);
                if (n < 1) {
                    hecho = true;
                    return;
                }
                break;
            }
            case kFinTransferencia: hecho = true; return;
            // Thrown inside the try, so a rejection is caught below and counts as one of the three
            // failures.
            case kNak: Lanza_ErrorPr(1, Texto_Idioma_GPS(kIdiPaqueteRechazado), p.Texto().c_str());
            default:
                // Not one of the download's: acknowledged (it came whole) and the next one read.
                if (!rapido) Envia_Ack(puerto, p.Id);
                continue;
            }
            if (!rapido) Envia_Ack(puerto, p.Id);
            return;
        } catch (const TErrorPr& e) {
            if (++fallos >= kFallosRecordTrack) Lanza_Comm(e.Mensaje.c_str(), p.Texto().c_str());
            // The receiver sends the packet again.
            respuesta = kPuntoTrack;
            nak = true;
            if (!rapido) Envia_Ack(puerto, kPuntoTrack, true);
        } catch (const std::bad_alloc&) {
            if (++fallos >= kFallosRecordTrack)
                Lanza_Comm("Undefined error in TProtocoloGarmin::Lee_Record_Track", p.Texto().c_str());
        }
    }
}

// peticion decides whether each header opens its own track; the index is not used. After the
// tracks come the laps, if the receiver has capability 906.
void TProtocoloGarmin::Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                     const std::atomic<bool>* parar, bool peticion, int)
{
    plat::Clock& reloj = plat::CurrentClock();
    const uint32_t inicio = reloj.TickCount();
    // No packet has arrived yet, so the answer that goes with the first fast read needs a starting
    // id.
    puerto.Conexion.Id_Respuesta_Track = kPuntoTrack;
    Envia_Orden(puerto, Orden(kOrdenTrack), true, 1);
    bool hecho = false;
    int llamadas = 0;
    while (!hecho && !Parado(parar)) {
        Lee_Record_Track(poster, puerto, tracks, hecho, peticion);
        if (++llamadas % 5 == 0) Publica(poster, kMensajePasoProgreso, 3, llamadas);
    }
    // Runs before the cancellation is thrown, so the tracks received up to a stop are left in the
    // list in a finished state.
    for (int i = 0; i < tracks.Num(); ++i) {
        tracks[i].Interpola_Huecos();
        tracks[i].Recalculate(1, true);
    }
    // The unsigned difference stays right even if the tick counter wraps during the download.
    if (tracks.Num() > 0) tracks[0].tiempo_descarga = static_cast<int32_t>(reloj.TickCount() - inicio);
    if (!hecho) Lanza_Cancelado();
    if (!Caps(puerto).Tiene_906()) return;
    // Laps: their start times split the tracks, their calories add up.
    Envia_Orden(puerto, Orden(kOrdenVueltas), true, 1);
    while (!Parado(parar)) {
        TPaqueteRx p;
        TErrorPr error;
        // The tracks are already complete at this point, so silence, a count below 1 or a stop
        // ends the laps without an error.
        if (!Recibe(puerto, p, error)) return;
        if (p.Id == kFinTransferencia) return;
        // Each packet is acknowledged, or the receiver sends it again and no further lap.
        if (p.Id == kRegistros) {
            const int n = Cuenta_Registros(p);
            Publica(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(n > 0 ? n : 0), 0);
            if (n < 1) return;
            Envia_Ack(puerto, p.Id);
        } else if (p.Id == kVuelta) {
            Envia_Ack(puerto, p.Id);
            Comprueba_Largo_Garmin(p.Datos, kLargoVuelta, "lap", -1);
            const TRegistroGarmin& r = p.Datos;
            // Bytes 4 to 7 hold the lap's start time and bytes 36 and 37 its calories, low byte
            // first; the length check above covers both.
            const TTempsUTC t = Tiempo_Garmin(static_cast<uint32_t>(r[4]) | (static_cast<uint32_t>(r[5]) << 8) |
                                              (static_cast<uint32_t>(r[6]) << 16) | (static_cast<uint32_t>(r[7]) << 24));
            const int kcal = r[36] | (r[37] << 8);
            for (int i = 0; i < tracks.Num(); ++i) {
                const int k = tracks[i].Index_At_Time(t, false);
                // At index 0 the track already begins there, so there is nothing to split, but the
                // energy still counts. A negative index means the lap does not fall in this track.
                // 100 kcal add 418600 J.
                if (k > 0) tracks[i].Split_Segment(k);
                if (k >= 0) tracks[i].energia += static_cast<float>(kcal * kJuliosKcal);
            }
        }
    }
}

// The count packet is optional: if it comes, it is acknowledged and the next packet read at once.
// A rejection or an unexpected id throws, and waypoints already added stay in the list.
void TProtocoloGarmin::Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                                      const std::atomic<bool>* parar)
{
    Envia_Orden(puerto, Orden(kOrdenBalizas), true, 1);
    for (;;) {
        if (Parado(parar)) Lanza_Cancelado();
        TPaqueteRx p;
        Recibe_o_Lanza(puerto, p);
        if (p.Id == kRegistros) {
            const int n = Cuenta_Registros(p);
            Publica(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(n > 0 ? n : 0), 0);
            if (n < 1) return;
            Envia_Ack(puerto, kRegistros);
            Recibe_o_Lanza(puerto, p);
        }
        if (p.Id == kFinTransferencia) return;
        if (p.Id == kNak) Lanza_ErrorPr(1, Texto_Idioma_GPS(kIdiPaqueteRechazado), p.Texto().c_str());
        if (p.Id != kBaliza && p.Id != kBalizaL002) Lanza_Comm("Error en un paquete, Bajar Balizas", p.Texto().c_str());
        auto b = std::make_unique<TBaliza>(nullptr);
        Lee_Baliza_Garmin(p.Datos, Caps(puerto).D_Baliza, *b);
        lista.Anyade_Baliza(b.release());
        // Sent after the waypoint is decoded and stored, so a record that cannot be read is not
        // confirmed to the receiver.
        Envia_Ack(puerto, p.Id);
        Publica(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
    }
}

// Sends the first route of the list and no other; an empty list sends nothing.
void TProtocoloGarmin::Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                                   const std::atomic<bool>* parar)
{
    if (rutas.Num() == 0) return;
    TRuta& ruta = rutas[0];
    const TProtCaps& caps = Caps(puerto);
    TBalizasBase& puntos = *ruta.route_points_owner;
    const int n = puntos.Num_Balizas();
    Envia_Numero_Registros(poster, puerto, n + 1);
    Envia_Orden(puerto, TPaqueteRx(kCabeceraRuta, Escribe_Cabecera_Ruta_Garmin(ruta, caps.D_Ruta_Cabecera)), false, 1);
    Publica(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
    for (int i = 0; i < n; ++i) {
        Envia_Baliza_Paquete(puerto, puntos[i], true);
        // Under protocol A201 the waypoints of a route come with link packets.
        if (caps.A_Rutas == 201) Envia_Enlace_Ruta(puerto);
        Publica(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
        if (Parado(parar) && i < n - 1) Lanza_Cancelado();
    }
    Envia_Transfer_Complete(puerto, kFinSubida);
}

// Builds the routes from the order of the packets: a header opens a route, and the waypoints after
// it join that route until the next header. Each packet is acknowledged after it is handled,
// including the closing one; a count below 1 returns at once.
void TProtocoloGarmin::Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                                    const std::atomic<bool>* parar)
{
    Envia_Orden(puerto, Orden(kOrdenRuta), true, 1);
    const TProtCaps& caps = Caps(puerto);
    TRuta* actual = nullptr;
    // The id to repeat when the receiver rejects something: a NAK is answered with the
    // acknowledgement of the packet before it, and several NAKs in a row keep naming that same
    // packet.
    uint16_t anterior = kOrdenRuta;
    for (;;) {
        TPaqueteRx p;
        Recibe_o_Lanza(puerto, p);
        bool fin = false;
        uint16_t id_ack = p.Id;
        switch (p.Id) {
        case kRegistros: {
            const int n = Cuenta_Registros(p);
            Publica(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(n > 0 ? n : 0), 0);
            if (n < 1) return;
            break;
        }
        case kCabeceraRuta: {
            auto r = std::make_unique<TRuta>(nullptr);
            Lee_Cabecera_Ruta_Garmin(p.Datos, caps.D_Ruta_Cabecera, *r);
            rutas.Inserta_En(r.get());
            // Points to a route now owned by the list; the waypoint packets that follow are added
            // through it.
            actual = r.release();
            break;
        }
        case kBalizaRuta:
        case kBalizaRutaL002: {
            auto b = std::make_unique<TBaliza>(nullptr);
            Lee_Baliza_Garmin(p.Datos, caps.D_Baliza, *b);
            // A waypoint that comes before any header has no route to join: the unique_ptr frees
            // it, and the packet is still acknowledged.
            if (actual) actual->route_points_owner->Anyade_Baliza(b.release(), -1, false);
            break;
        }
        case kEnlaceRuta: break;
        case kFinTransferencia: fin = true; break;
        case kNak: id_ack = anterior; break;
        default: Lanza_Comm("Error en Pid al recibir paquete de ruta", p.Texto().c_str());
        }
        Publica(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
        Envia_Ack(puerto, id_ack);
        if (p.Id != kNak) anterior = p.Id;
        if (fin) return;
        // Tested after the acknowledgement, so the last packet is answered before the cancellation
        // is thrown; routes received so far stay in the list.
        if (Parado(parar)) Lanza_Cancelado();
    }
}
