/*
 * Opens, reads, writes and closes a serial line, and connects a GPS protocol over it. TRscombase
 * drives the line, or a simulated port whose input is a process-wide text slot, and reports
 * failures as TXErrorRScom. TPuertoCom adds the configured auxiliary ports and the per-connection
 * state, and turns those failures into TErrorPr. Abre_Puerto_Protocolo sits on top: it settles
 * speed and port, opens, lets the protocol connect and, for a scan, repeats this port by port
 * until one answers. Timeouts are written to the line before a read, so the port must be open
 * before Lee or Envia is called.
 */
#include "gps/TPuertoCom.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "core/TEventoGPS.h"
#include "gps/TDescPuertoSerie.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocolo.h"
#include "platform/codepage/Utf8.h"
#include "platform/clock/Clock.h"
#include "platform/serial/SerialDevices.h"
#include "platform/threads/Thread.h"

namespace {

// The speed when neither the protocol nor the port record names one.
constexpr int32_t kVelocidadDefecto = 4800;

// The leading words of an error text. kNoAbre has none, so its message begins directly with the
// port name the thrower supplied.
const char* Texto_Tipo(int tipo)
{
    switch (tipo) {
    case TXErrorRScom::kYaConectado: return "Ya conectado";
    case TXErrorRScom::kNoAbre: return "";
    case TXErrorRScom::kSistema: return "Error de Windows:";
    case TXErrorRScom::kRecepcion: return "Error en la recepcion";
    case TXErrorRScom::kCerrado: return "Error, puerto cerrado!";
    case TXErrorRScom::kTransmision: return "Error, en la transmision!";
    default: return "Error default";
    }
}

// The host path of the port's device, with the further devices of the settings.
bool Dispositivo(int32_t puerto, std::string& ruta)
{
    // With no settings loaded, the search runs with an empty list of further devices.
    const DString extra = Config ? DString(Config->Puertos.Serial_Devices_Extra) : DString();
    const std::u16string extra16 = plat::Utf8ToUtf16(extra.c_str());
    plat::SerialDevice d;
    if (!plat::FindSerialDevice(puerto, extra16.c_str(), d)) return false;
    ruta = d.path;
    return true;
}

// The simulated port's pending line, deposited by the replay and taken by the reader.
struct TTextoSimulado {
    std::mutex m;
    std::condition_variable llega;
    std::string texto;
    bool pendiente = false;
};

// A function-local static, so the slot is built on first use, thread-safely, and every simulated
// port in the process shares it.
TTextoSimulado& Simulado()
{
    static TTextoSimulado s;
    return s;
}

// The port error as the failure of a connection (code 1).
TErrorPr Error_Conexion(const TXErrorRScom& e)
{
    DString texto;
    e.Texto_Error(texto);
    return TErrorPr(1, texto.c_str(), "");
}

}  // namespace

// Joins the type's words, the detail and the system code, leaving out what is empty or zero. Port
// 2 without a device gives kNoAbre, "COM3" and ENOENT (2), which reads "COM3 lasterror= 2".
void TXErrorRScom::Texto_Error(DString& out) const
{
    out = Texto_Tipo(Tipo);
    if (!Texto.IsEmpty()) {
        if (!out.IsEmpty()) out += " ";
        out += Texto;
    }
    if (Error_Windows != 0) {
        out += " lasterror= ";
        out.strcatnum(Error_Windows);
    }
}

// Atomic so that it can be switched while another thread is inside Lee. Relaxed loads are enough
// because the flag guards no other data.
std::atomic<bool> TRscombase::Pausa_Entre_Lecturas{true};

// Returns false, or throws when lanzar is set, if the device is missing or refuses to open. An
// already open port throws whatever lanzar says, and kPuertoSinDispositivoCom returns false
// without throwing.
bool TRscombase::Abre(int32_t puerto, int32_t velocidad, bool lanzar)
{
    if (Abierto()) throw TXErrorRScom(TXErrorRScom::kYaConectado, "");
    // Stored before any attempt, because Purga and SetTimeOuts_RX test it and Reabre opens the
    // same number again.
    Puerto = puerto;
    if (puerto == kPuertoSinDispositivoCom) return false;
    if (puerto == kPuertoSimulado) {
        simulado = true;
        return true;
    }
    std::string ruta;
    const bool hay = Dispositivo(puerto, ruta);
    if (!hay || !linea.Open(ruta.c_str(), velocidad)) {
        // When no device was found, no system call has set errno, so ENOENT stands in for it. The
        // code is taken here, before building the text can change errno.
        const int e = hay ? errno : ENOENT;
        if (lanzar) {
            // A speed the line does not take fails the line's setting, not the open.
            if (hay && e == EINVAL) throw TXErrorRScom(TXErrorRScom::kSistema, "SetCommState", e);
            DString texto("COM");
            texto.strcatnum(puerto + 1);
            throw TXErrorRScom(TXErrorRScom::kNoAbre, texto.c_str(), e);
        }
        return false;
    }
    Velocidad = velocidad;
    // A port whose time-outs cannot be set would read without them: it is not opened.
    if (!SetTimeOuts(lanzar)) {
        Cierra();
        return false;
    }
    return true;
}

// The purge runs while the line is still open and with checking off, so a failing purge cannot
// keep the line from being closed. It also keeps Falla_Sistema, which closes the port itself, from
// throwing a second time from in here. Puerto and Velocidad survive for Reabre.
void TRscombase::Cierra()
{
    if (linea.IsOpen()) {
        Purga(false);
        linea.Close();
    }
    simulado = false;
}

// Blocks the caller for at least 4 s: 3 s with the line closed and 1 s after opening, before
// whatever arrived meanwhile is dropped. Throws when the port does not open again.
void TRscombase::Reabre()
{
    Cierra();
    plat::Sleep(3000);
    Abre(Puerto, Velocidad, true);
    plat::Sleep(1000);
    Purga(false);
}

// Common exit for a failed line call. Unchecked, it returns false and leaves the port open;
// checked, it closes the port and throws with the name of the call.
bool TRscombase::Falla_Sistema(bool comprobar, const char* llamada)
{
    if (!comprobar) return false;
    // Saved first, since the system calls made while closing may overwrite errno.
    const int e = errno;
    Cierra();
    throw TXErrorRScom(TXErrorRScom::kSistema, llamada, e);
}

bool TRscombase::SetVelocidad(int32_t velocidad)
{
    if (simulado) return true;
    if (!linea.SetSpeed(velocidad)) return false;
    // Changed only once the line has accepted the speed, so a later Reabre uses the last speed
    // that worked.
    Velocidad = velocidad;
    return true;
}

// Starts from the line's current record and replaces the five timeout values. The read total is
// left at 0 here; SetTimeOuts_RX sets it for each read.
bool TRscombase::SetTimeOuts(bool comprobar)
{
    if (simulado) return true;
    plat::SerialTimeouts t;
    if (!linea.GetTimeouts(t)) return Falla_Sistema(comprobar, "GetCommTimeOuts");
    t.readInterval = static_cast<uint32_t>(Intervalo_Lectura);
    t.readTotalMultiplier = 0;
    t.readTotalConstant = 0;
    t.writeTotalMultiplier = 0;
    t.writeTotalConstant = kEsperaEscritura;
    Timeouts = t;
    if (!linea.SetTimeouts(Timeouts)) return Falla_Sistema(comprobar, "SetCommTimeOuts");
    return true;
}

// Sets the read total for the next read; a negative value counts as 0. If the line refuses the
// record, the port is reopened once and the record tried again, and a second refusal throws. A
// call can therefore take seconds.
void TRscombase::SetTimeOuts_RX(int ms)
{
    Timeouts.readTotalConstant = static_cast<uint32_t>(ms > 0 ? ms : 0);
    if (simulado || Puerto == kPuertoSinDispositivoCom) return;
    if (linea.SetTimeouts(Timeouts)) return;
    RegistraComun("Reabre en TRscombase::SetTimeOuts_RX", true);
    Reabre();
    // The reopened port wrote its own record: the read total goes in again.
    Timeouts.readTotalConstant = static_cast<uint32_t>(ms > 0 ? ms : 0);
    if (!linea.SetTimeouts(Timeouts)) Falla_Sistema(true, "SetCommTimeOuts2");
}

// Changes only the stored values. They reach the line with the next SetTimeOuts_RX, or when the
// port is opened again.
void TRscombase::SetIntervalo(int ms)
{
    Intervalo_Lectura = ms > 0 ? ms : 0;
    Timeouts.readInterval = static_cast<uint32_t>(Intervalo_Lectura);
}

// Empties both queues, each more than once, so that bytes arriving or leaving between the calls
// are dropped too. The first output purge gets a second try after 100 ms. With comprobar false,
// failures are passed over and the remaining purges still run.
void TRscombase::Purga(bool comprobar)
{
    if (simulado || Puerto == kPuertoSinDispositivoCom) return;
    if (!linea.Purge(plat::SerialQueue::Output)) {
        plat::Sleep(100);
        if (!linea.Purge(plat::SerialQueue::Output)) Falla_Sistema(comprobar, "PurgeComm 1");
    }
    if (!linea.Purge(plat::SerialQueue::Input)) Falla_Sistema(comprobar, "PurgeComm 2");
    if (!linea.Purge(plat::SerialQueue::Output)) Falla_Sistema(comprobar, "PurgeComm 3");
    if (!linea.Purge(plat::SerialQueue::Input)) Falla_Sistema(comprobar, "PurgeComm 4");
}

bool TRscombase::Funcion_Escape(int codigo)
{
    if (simulado) return true;
    return linea.Escape(codigo);
}

// A negative n means datos is a zero-terminated text; a null one counts as empty. Sending nothing
// succeeds, and a simulated port accepts and discards the data. A closed port throws even with
// lanzar false.
bool TRscombase::Envia(const char* datos, int n, bool lanzar)
{
    if (!Abierto()) throw TXErrorRScom(TXErrorRScom::kCerrado, "");
    const size_t largo = n < 0 ? (datos ? std::strlen(datos) : 0) : static_cast<size_t>(n);
    if (largo == 0 || simulado) return true;
    if (linea.Write(datos, largo)) return true;
    if (lanzar) throw TXErrorRScom(TXErrorRScom::kTransmision, "", errno);
    return false;
}

// Appends up to max bytes to out and returns how many came, 0 on silence. It ends when max is
// reached or the time is up. On a read error the bytes already received stay in out, and the call
// throws or returns -1. A negative max means Tamanyo_Lectura.
int TRscombase::Lee(int timeout_ms, std::string& out, int max, bool lanzar)
{
    if (!Abierto()) throw TXErrorRScom(TXErrorRScom::kCerrado, "");
    if (simulado) return Lee_Simulado(timeout_ms, out);
    const uint32_t espera = static_cast<uint32_t>(timeout_ms > 0 ? timeout_ms : 0);
    SetTimeOuts_RX(static_cast<int>(espera));
    if (max < 0) max = Tamanyo_Lectura;
    plat::Clock& reloj = plat::CurrentClock();
    // Taken after the timeouts are set, so a reopening there does not use up the wait. The
    // unsigned differences stay right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    const uint32_t inicio = reloj.TickCount();
    Num_Lecturas = 0;
    const size_t base = out.size();
    out.resize(base + static_cast<size_t>(max));
    int total = 0;
    bool bien = true;
    while (total < max) {
        uint32_t pasado = reloj.TickCount() - inicio;
        const uint32_t queda = pasado >= espera ? 0 : espera - pasado;
        const int n = linea.Read(&out[base + static_cast<size_t>(total)], static_cast<size_t>(max - total), queda);
        ++Num_Lecturas;
        if (n < 0) {
            bien = false;
            break;
        }
        total += n;
        pasado = reloj.TickCount() - inicio;
        // A read that brought nothing in all the time left ends it too, whatever the clock says.
        if (pasado >= espera || (n == 0 && queda <= plat::kSerialReadMaxWaitMs)) break;
        // Lets more bytes gather instead of reading in small pieces. With a wait of 1000 ms and
        // 200 gone, it sleeps min(500, 800) = 500 ms, and the next read gets the remaining 300.
        // The break above ensures pasado is below espera, so the subtraction cannot wrap.
        if (total < max && Pausa_Entre_Lecturas.load(std::memory_order_relaxed))
            plat::Sleep(std::min(espera / 2, espera - pasado));
    }
    // Cuts off the unused part of the buffer on both the good and the failed path.
    out.resize(base + static_cast<size_t>(total));
    if (bien) return total;
    const int e = errno;
    if (lanzar) throw TXErrorRScom(TXErrorRScom::kRecepcion, "", e);
    return -1;
}

// The purge comes first so that bytes left from an earlier exchange are not taken for this answer.
// The answer is appended to respuesta, which is not cleared. Each step throws on failure.
int TRscombase::Pregunta(const char* datos, std::string& respuesta, int timeout_ms, int n, int max)
{
    Purga(true);
    Envia(datos, n, true);
    return Lee(timeout_ms, respuesta, max, true);
}

// Waits for a deposited line and takes it whole, emptying the slot; 0 when none comes in time. The
// predicate covers spurious wake-ups and a line deposited before the wait began.
int TRscombase::Lee_Simulado(int timeout_ms, std::string& out)
{
    Num_Lecturas = 1;
    TTextoSimulado& s = Simulado();
    std::unique_lock<std::mutex> g(s.m);
    if (!s.llega.wait_for(g, std::chrono::milliseconds(timeout_ms > 0 ? timeout_ms : 0), [&s] { return s.pendiente; }))
        return 0;
    const int n = static_cast<int>(s.texto.size());
    out.append(s.texto);
    s.texto.clear();
    s.pendiente = false;
    return n;
}

// The slot holds one line: a second deposit before a read replaces the first. An empty or null
// text still counts as pending and ends the reader's wait with 0 bytes.
void TRscombase::Pon_Texto_Simulado(const char* texto)
{
    TTextoSimulado& s = Simulado();
    {
        std::lock_guard<std::mutex> g(s.m);
        s.texto.assign(texto ? texto : "");
        s.pendiente = true;
    }
    // Notified after the lock is released, so a woken reader does not block on it at once.
    s.llega.notify_all();
}

// Resets the connection state even when the port is already open, in which case, as for USB,
// nothing is opened. False when the main port does not open; TErrorPr for a failing auxiliary
// input or a line error.
bool TPuertoCom::Abre(int32_t velocidad, int32_t puerto, const TConfigPuerto& registro)
{
    Puerto = puerto;
    Config_Puerto = registro;
    Recibido.clear();
    Conexion.Reinicia();
    if (puerto == kPuertoUSB || Abierto()) return true;
    try {
        Tamanyo_Lectura = kTamanyoLectura;
        const bool abierto = TRscombase::Abre(puerto, velocidad, false);
        SetIntervalo(Config ? static_cast<int>(Config->Com.Comm_Timeout_Chars2) : 100);
        if (!abierto) return false;
        // The two auxiliaries are treated differently. A configured input must open and must
        // differ from the main port, or the whole open fails. An output that repeats another port
        // or does not open is simply left out. Negative means not configured.
        const int32_t entrada = registro.Campo4;
        const int32_t salida = registro.Campo5;
        if (entrada >= 0) {
            auto aux = std::make_unique<TRscombase>();
            if (entrada == puerto || !aux->Abre(entrada, velocidad, false)) {
                Cierra();
                Lanza_ErrorPr(1, "Error opening auxiliar IN COM port", "");
            }
            Auxiliar_Entrada = std::move(aux);
        }
        if (salida >= 0 && salida != puerto && salida != entrada) {
            auto aux = std::make_unique<TRscombase>();
            if (aux->Abre(salida, velocidad, false)) Auxiliar_Salida = std::move(aux);
        }
    } catch (const TXErrorRScom& e) {
        Cierra();
        throw Error_Conexion(e);
    }
    return true;
}

void TPuertoCom::Cierra()
{
    TRscombase::Cierra();
    Auxiliar_Entrada.reset();
    Auxiliar_Salida.reset();
    Recibido.clear();
}

// Changes the speed by closing and opening the main line alone. The base Cierra is called by name
// so that the auxiliary ports and Recibido are kept.
bool TPuertoCom::Reabre(int32_t velocidad, bool comprobar)
{
    if (Puerto == kPuertoUSB) return true;
    Purga(comprobar);
    TRscombase::Cierra();
    if (velocidad == 4800) plat::Sleep(300);
    return TRscombase::Abre(Puerto, velocidad, comprobar);
}

// Fails in two ways: a port that merely does not open returns false with error filled, while a
// TErrorPr from the open is thrown on with its message in brackets. Port numbers count from 0, so
// port 2 is shown as 3.
bool Abre_Para_Busqueda(int32_t velocidad, int32_t puerto, TPuertoCom& com, const TConfigPuerto& registro,
                        TErrorPr& error)
{
    const DString linea = Formatea_Idioma(Texto_Idioma_GPS(kIdiPuertoNoAbre), {puerto + 1});
    try {
        if (com.Abre(velocidad, puerto, registro)) return true;
    } catch (const TErrorPr& e) {
        DString texto(linea);
        texto << " (" << e.Mensaje << ")";
        Lanza_ErrorPr(1, texto.c_str(), "");
    }
    error = TErrorPr(1, linea.c_str(), "");
    return false;
}

namespace {

// Posts the port a scan tries next.
void Anuncia_Puerto(TEventoGPS* poster, int32_t puerto)
{
    if (!poster) return;
    auto* texto = new (std::nothrow) DString(Formatea_Idioma(Texto_Idioma_GPS(kIdiProbandoPuerto),
                                                             {Nombre_COM(puerto).c_str()}));
    // The text travels as a pointer and belongs to the receiver once accepted. A result of 0 is
    // taken as not accepted, so it is freed here.
    if (texto && poster->Envia_Mensaje(kMensajeTextoEstado, reinterpret_cast<uintptr_t>(texto), 0) == 0)
        delete texto;
}

// Opens the port and connects the protocol on it: true when connected (a product text, or none
// asked for). False with error filled when the port did not open or the protocol did not answer.
bool Conecta_En(TProtocolo& protocolo, TEventoGPS* poster, DString& producto, const std::atomic<bool>* parar,
                int operacion, int32_t velocidad, int32_t puerto, bool insistir, const TConfigPuerto& registro,
                TPuertoCom& com, TErrorPr& error)
{
    if (protocolo.Usa_Puerto()) {
        if (!Abre_Para_Busqueda(velocidad, puerto, com, registro, error)) return false;
    } else {
        // Without a serial port, the fields Abre would have set are filled in here, since the
        // protocol is handed the same object.
        com.Puerto = puerto;
        com.Config_Puerto = registro;
        com.Conexion.Reinicia();
    }
    if (parar && parar->load()) {
        error = TErrorPr(0, Texto_Idioma_GPS(kIdiConexionCancelada), "");
        return false;
    }
    // While scanning, a connection that yields no product text counts as no answer, so the scan
    // goes on to the next port.
    return protocolo.ConectaP(poster, com, producto, parar, operacion, insistir, error) &&
           (!producto.IsEmpty() || insistir);
}

}  // namespace

// Tries the configured port, or each listed one when the record asks for a scan. Returns true with
// the product in puerto.Identificacion, otherwise false with error filled. Outside a scan, an
// exception that is neither a port nor a protocol error is passed on to the caller.
bool Abre_Puerto_Protocolo(TProtocolo* protocolo, TEventoGPS* poster, DString& producto,
                           const std::atomic<bool>* parar, int operacion, int indice, TPuertoCom& puerto,
                           TErrorPr& error)
{
    if (!protocolo) protocolo = Protocolo_Puerto(indice);
    if (!protocolo) {
        error = TErrorPr(0, "No GPS protocol is configured", "");
        return false;
    }
    const bool hay_registro = Config && indice >= 0 && indice < kMaxPuertos;
    TConfigPuerto registro(nullptr);
    if (hay_registro) registro = Config->Puertos.Get_Puerto(indice);
    // The protocol's own speed wins, then the record's, then 4800; -1 means none named.
    int32_t velocidad = protocolo->Velocidad(puerto, operacion);
    if (velocidad == -1) velocidad = registro.Velocidad;
    if (velocidad == -1) velocidad = kVelocidadDefecto;

    const bool busqueda = registro.Puerto == kPuertoBusqueda;
    VectorP<TDescPuertoSerie> lista(16, 16, true);
    int32_t actual = registro.Puerto;
    if (busqueda) {
        Enumera_Puertos_Serie(lista);
        if (lista.Num() == 0) {
            error = TErrorPr(0, Texto_Idioma_GPS(kIdiNingunPuertoResponde), "");
            return false;
        }
        actual = Puerto_Valido(lista, registro.Puerto_Encontrado);
    }
    if (registro.Puerto == kPuertoUSB && !protocolo->Admite_USB()) {
        error = TErrorPr(0, "This protocol does not admit USB connections. Try a serial COM port connection.", "");
        protocolo->Desconecta(puerto);
        return false;
    }
    // Listed ports are never negative, so a scan never insists.
    const bool insistir = !(busqueda && actual >= 0);
    // Every listed port once, from the one found last.
    for (int intentos = busqueda ? lista.Num() : 1; intentos > 0; --intentos) {
        try {
            producto = "";
            if (Conecta_En(*protocolo, poster, producto, parar, operacion, velocidad, actual, insistir, registro,
                           puerto, error)) {
                puerto.Identificacion = producto;
                if (busqueda && hay_registro) {
                    // Saved so that the next scan starts with the port that answered.
                    Config->Puertos.Get_Puerto(indice).Puerto_Encontrado = actual;
                    Config->Puertos.Guarda();
                }
                return true;
            }
            protocolo->Desconecta(puerto);
        } catch (const TXErrorRScom& e) {
            protocolo->Desconecta(puerto);
            if (!busqueda || (parar && parar->load())) {
                error = Error_Conexion(e);
                return false;
            }
        } catch (const TErrorPr& e) {
            // The callers read a failure in the error: it is not thrown on.
            protocolo->Desconecta(puerto);
            error = e;
            if (!busqueda || (parar && parar->load())) return false;
        } catch (...) {
            protocolo->Desconecta(puerto);
            if (!busqueda || (parar && parar->load())) throw;
        }
        if (!busqueda || (parar && parar->load())) return false;
        // Needed before the next port: TPuertoCom::Abre returns true at once on an open port, so
        // the next try would still talk to the old device.
        puerto.Cierra();
        // The last try has no successor to announce. Three listed ports give three tries and two
        // announcements.
        if (intentos > 1) {
            actual = Siguiente_Puerto(lista, actual);
            Anuncia_Puerto(poster, actual);
        }
    }
    // After a full scan this replaces whatever error the last port left.
    error = TErrorPr(0, Texto_Idioma_GPS(kIdiNingunPuertoResponde), "");
    return false;
}
