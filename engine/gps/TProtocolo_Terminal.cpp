/*
 * Reads lines of NMEA text from a serial port and builds position records from them. ConectaP
 * waits until bytes of the right kind arrive; Pregunta_Datos_Actual then takes lines with
 * Lee_Sentencia and passes them to Trata_Sentencia_NMEA until one completes the record.
 * Lee_Hasta_Fin, Lee_Linea and Lee_Mensaje are a second way to read, for exchanges that wait for
 * one answer line. Both ways keep unused bytes in the port's Recibido, so a line can arrive over
 * several calls. The port's Conexion carries the sounder's depth and whether GLL is accepted from
 * one request to the next.
 */
#include "gps/TProtocolo_Terminal.h"

#include <algorithm>
#include <new>

#include "base/LineasIdioma.h"
#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TMonitorProc.h"
#include "core/TEventoGPS.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TEstadoConexion.h"
#include "gps/TMensajeNMEA.h"
#include "gps/TPuertoCom.h"
#include "platform/clock/Clock.h"
#include "platform/serial/SerialPort.h"

namespace {

constexpr char kNoNMEA[] = "Error: Receiving no-nmea bytes. Perhaps the GPS is using an other protocol.";
constexpr char kSinMensaje[] = " Error receiving NMEA, no message received! ";
constexpr char kSinMensajesPosicion[] = "No se reciben mensajes NMEA de posicion";
constexpr char kSinPaquetes[] = " Se han dejado de recibir paquetes";
// The most bytes of one read while a line or a sentence is awaited.
constexpr int kMaxBytesLectura = 1000;
// One poll of the port while a sentence is awaited, with and without waiting (ms).
constexpr int kPollEspera = 100;
constexpr int kPollSinEspera = 1;
// What every extra read call of one poll adds to the waited time.
constexpr int32_t kEsperaPorLectura = 10000;

bool Log_NMEA()
{
    return Config && Config->Log_NMEA.load();
}

bool Exige_Checksum()
{
    // Without a configuration the checksum is demanded.
    return !Config || static_cast<bool>(Config->TiempoReal.Use_Checksum_NMEA);
}

int Limite_Sentencia()
{
    const int limite = Config ? static_cast<int>(Config->Com.Comm_NNEA_Timeout) : 2000;
    // Zero or a negative setting would end the wait in Lee_Sentencia before its first poll, so the
    // default replaces it.
    return limite > 0 ? limite : 2000;
}

int Max_Sin_Posicion()
{
    const int maximo = Config ? static_cast<int>(Config->TiempoReal.Num_Mensajes_NMEA_Error) : 50;
    // With zero or less, a position request would give up after its first line.
    return maximo > 0 ? maximo : 50;
}

// The operations of the communications thread that only send: the device is not awaited.
bool Es_Envio(int operacion)
{
    return operacion == 1 || operacion == 3 || operacion == 6 || operacion == 15;
}

int64_t Ahora_Ms()
{
    // A monotonic clock, so setting the system time does not change the age of a depth.
    return plat::CurrentClock().MonotonicMilliseconds();
}

}  // namespace

TProtocolo_Terminal::TProtocolo_Terminal(const char* nombre, char inicio, int timeout_linea, const char* id)
    : TProtocolo(nombre, id), Timeout_Linea(timeout_linea), Caracter_Inicio(inicio)
{
}

bool TProtocolo_Terminal::ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& /*producto*/,
                                   const std::atomic<bool>* parar, int operacion, bool insistir, TErrorPr& error)
{
    // The step running, for the report of an unexpected failure: 1 emptying, 2 DTR, 3 the read,
    // 4 logging, 5 the examination.
    int paso = 1;
    // Whatever is thrown inside becomes an error with code 0; paso is declared outside so that the
    // handler can still read it.
    try {
        puerto.Recibido.clear();
        // A depth belongs to the sounder of one connection.
        puerto.Conexion.Profundidad_Actual = -1;
        // Send operations go on at once, with the buffer emptied and the old depth dropped.
        if (Es_Envio(operacion)) return true;
        RegistraComun("TerminalProtocol: Waiting for bytes", true);
        const auto parado = [parar] { return parar && parar->load(); };
        int silencio = 0;
        bool ajenos = false;
        do {
            paso = 1;
            puerto.Recibido.clear();
            paso = 2;
            puerto.Funcion_Escape(plat::kSerialSetDtr);
            paso = 3;
            const int n = puerto.Lee(kPasoConexion, puerto.Recibido, -1, true);
            paso = 4;
            if (Log_NMEA()) RegistraComun(n > 0 ? puerto.Recibido.c_str() : "No bytes received!", true);
            paso = 5;
            if (n <= 0) {
                // Adds up the silent reads. The notice goes out only while the total lies strictly
                // between 1000 and 2000 ms, so a long silence does not keep repeating it.
                silencio += kPasoConexion;
                // The map learns that no data arrives.
                if (silencio > 1000 && silencio < 2000 && puerto.Estado_Registro) {
                    *puerto.Estado_Registro = 0;
                    if (poster) poster->Envia_Mensaje_Unico_Param(WM_POSTIEMPOREAL, kTiempoReal_Datos, 0);
                }
            }
            // A protocol without a start character accepts whatever bytes come.
            if (Caracter_Inicio != 0 && !puerto.Recibido.empty()) {
                const size_t inicio = puerto.Recibido.find(Caracter_Inicio);
                if (inicio != std::string::npos) {
                    // The bytes from the start character on stay in the buffer, so the first
                    // sentence read can use them.
                    puerto.Recibido.erase(0, inicio);
                } else if (puerto.Recibido.size() >= kMaxSinNMEA) {
                    error = TErrorPr(0, kNoNMEA, puerto.Recibido.c_str());
                    ajenos = true;
                } else {
                    // Too few bytes to judge: they are dropped, and the empty buffer keeps the
                    // loop waiting.
                    puerto.Recibido.clear();
                }
            }
        } while (puerto.Recibido.empty() && !parado() && insistir);
        // Checked before the foreign bytes, so a cancelled connection is reported as cancelled
        // even when both happened.
        if (parado()) {
            error = TErrorPr(0, Texto_Idioma_GPS(kIdiConexionCancelada), "");
            return false;
        }
        // Bytes of another protocol are no device of this one: a scan moves on.
        if (ajenos) return false;
        RegistraComun("Terminal Protocol: Bytes received!", true);
        return true;
    } catch (...) {
        DString texto;
        // Only a failure of the read itself gets the port message; the others carry the number of
        // their step.
        if (paso == 3) {
            texto = Texto_Idioma_GPS(kIdiErrorLecturaPuerto);
        } else {
            texto = "Undeferror en TProtocolo_Terminal::ConectaP, tr=";
            texto << paso;
        }
        RegistraComun(texto.c_str(), true);
        error = TErrorPr(0, texto.c_str(), "");
        return false;
    }
}

bool TProtocolo_Terminal::Corta_Linea(std::string& buffer, std::string& linea, char fin)
{
    // The search starts at 1, so an end character in front does not close an empty line. With F as
    // the end character, F$AFB gives the line F$AF and leaves B.
    const size_t i = buffer.size() > 1 ? buffer.find(fin, 1) : std::string::npos;
    if (i == std::string::npos) return false;
    // The line keeps its end character. When there is no complete line, neither string changes.
    linea.assign(buffer, 0, i + 1);
    buffer.erase(0, i + 1);
    return true;
}

int TProtocolo_Terminal::Lee_Sentencia(TRscombase& puerto, std::string& linea, bool esperar, int32_t& esperado,
                                      TErrorPr& error, TMonitorProc* monitor) const
{
    const char fin = static_cast<char>(Caracter_Fin);
    std::string& buffer = puerto.Recibido;
    // The '$' may stand anywhere in the buffer, even in a later line, so the line cut off first
    // need not contain it.
    const auto completa = [&] {
        return buffer.size() > 1 && buffer.find(fin, 1) != std::string::npos && buffer.find('$') != std::string::npos;
    };
    esperado = 0;
    const int limite = Limite_Sentencia();
    const int poll = esperar ? kPollEspera : kPollSinEspera;
    int t = 0;
    while (!completa() && t < limite) {
        // A stop returns without setting an error; the caller has to ask the monitor to tell it
        // from a failure.
        if (monitor && monitor->HayStop()) return -1;
        const uint32_t antes = plat::CurrentClock().TickCount();
        const int n = puerto.Lee(poll, buffer, kMaxBytesLectura, false);
        // The unsigned difference stays right when the tick counter wraps: from 4294967280 to 16
        // it gives 32 ms.
        const int d = static_cast<int>(plat::CurrentClock().TickCount() - antes);
        // Extra read calls weigh far more than time: a poll of 120 ms that took three calls adds
        // 20120.
        esperado += d + kEsperaPorLectura * std::max(0, puerto.Num_Lecturas - 1);
        // Each round counts at least one poll, so the wait ends even when reads return at once: a
        // limit of 2000 allows 20 silent polls of 100 ms.
        t += std::max(d, poll);
        // Without waiting there is one poll.
        if (!esperar) break;
        // While a line is short, every byte that arrives gives the receiver more time.
        if (n > 0 && buffer.size() < kMaxSinNMEA) t = 0;
    }
    // Taken before the cut, which removes the line from the buffer. It is the line's length
    // without the end character, and is used only if the cut succeeds.
    const int n = static_cast<int>(buffer.find(fin, 1));
    // Tried after a time-out too, so a finished line without '$' is still handed out.
    if (Corta_Linea(buffer, linea, fin)) return n;
    // A single poll that finds no line is normal and leaves the error alone.
    if (esperar) {
        // Many bytes without a line end mean another protocol, code 0; few or none count as a
        // time-out, code 1.
        if (buffer.size() > kMaxSinNMEA) {
            RegistraComun(kNoNMEA, true);
            RegistraComun(buffer.c_str(), true);
            error = TErrorPr(0, kNoNMEA, buffer.c_str());
        } else {
            RegistraComun(kSinMensaje, true);
            error = TErrorPr(1, kSinMensaje, "");
        }
    }
    return -1;
}

int TProtocolo_Terminal::Lee_Hasta_Fin(TPuertoCom& puerto, std::string& texto, bool lanzar, int max_vacias,
                                      int max_bytes) const
{
    const char fin = static_cast<char>(Caracter_Fin);
    // Bytes left by the previous call come first, and whatever the caller had in texto is thrown
    // away. If they already hold a whole line, the port is not read.
    texto.swap(puerto.Recibido);
    puerto.Recibido.clear();
    size_t i = texto.find(fin);
    if (i == std::string::npos) {
        const int maximo = max_bytes < 0 ? kMaxBytesLectura : max_bytes;
        std::string leido;
        for (int vacias = 0;;) {
            int n = puerto.Lee(Timeout_Linea, leido, maximo, true);
            // A short read is likely the start of a line still arriving.
            if (n > 0 && n < 100) puerto.Lee(Timeout_Linea, leido, maximo, true);
            // Only reads that bring nothing count as tries, and at least one is made even when
            // max_vacias is zero.
            if (!leido.empty() || ++vacias >= max_vacias) break;
        }
        if (leido.empty() && lanzar) Lanza_ErrorPr(1, Texto_Idioma_GPS(kIdiErrorRecepcion), kSinPaquetes);
        // Counts the rounds that had to read the port, beside the number of them that ended in a
        // complete line.
        ++puerto.Conexion.Lecturas;
        texto += leido;
        i = texto.find(fin);
        if (i != std::string::npos) {
            ++puerto.Conexion.Lineas_Completas;
        } else {
            // Without an end character all the text is returned and nothing goes back to the
            // buffer.
            i = texto.size();
        }
    }
    if (i < texto.size()) {
        // The rest is saved before texto is shortened. With F as the end character, ABFCDF returns
        // 2 with AB in texto and CDF kept for the next call; the end character itself is dropped.
        puerto.Recibido.assign(texto, i + 1, std::string::npos);
        texto.resize(i);
    }
    return static_cast<int>(i);
}

void TProtocolo_Terminal::Lee_Linea(TPuertoCom& puerto, std::string& texto, bool segundo, bool lanzar,
                                    int max_vacias) const
{
    Lee_Hasta_Fin(puerto, texto, lanzar, max_vacias, kMaxBytesLectura);
    // The second line replaces the first, which is lost; an echo or remnant without '$' is skipped
    // this way, but only once.
    if (segundo && texto.find('$') == std::string::npos)
        Lee_Hasta_Fin(puerto, texto, lanzar, max_vacias, kMaxBytesLectura);
    if (Config && static_cast<bool>(Config->Com.Comm_Register_All)) RegistraComun(texto.c_str(), true);
}

// True means the record can be delivered. False covers unreadable lines as well as sentences that
// only add to the record; of these, those passed through cuenta bring the request nearer to giving
// up.
bool TProtocolo_Terminal::Trata_Sentencia_NMEA(const char* linea, TDatosGPSActual& record, int& sin_posicion,
                                               DString& anterior, const TConfigPuerto* puerto,
                                               TEstadoConexion& conexion, TErrorPr& error) const
{
    TMensajeNMEA m;
    if (!m.Lee(linea, error)) return false;
    if (Log_NMEA()) {
        RegistraComun(linea, true);
        if (!m.Checksum_Valido) RegistraComun("ChecksumError!", true);
    }
    // Dropped before anything reaches the record, and without being counted as a sentence lacking
    // position.
    if (!m.Checksum_Valido && Exige_Checksum()) return false;
    const DString& tipo = m.Tipo;
    // A sentence without position: counted, and the previous type for the next one.
    const auto cuenta = [&] {
        ++sin_posicion;
        anterior = tipo;
        return false;
    };
    // A recent depth of the sounder stands for the altitude.
    const auto profundidad = [&] {
        // Negative means no depth is known, and one that is too old is ignored.
        if (conexion.Profundidad_Actual < 0 || Ahora_Ms() - conexion.Hora_Profundidad > kVigenciaProfundidad) return;
        record.Posicion.altitud = conexion.Profundidad_Actual;
        record.Profundidad = static_cast<float>(conexion.Profundidad_Actual);
    };
    // Runs after the sentence has been read, because the depth replaces the altitude it gave.
    const auto posicion = [&](bool cierra_gll) {
        profundidad();
        record.Estado = 1;
        // Once GGA, RMC or GGAM has given a position, GLL is only counted, until a request runs
        // out without a position and opens it again.
        if (cierra_gll) conexion.GLL_Permitido = false;
        return true;
    };

    if (tipo == "GGA" || tipo == "RMC") {
        if (!TMensajeNMEA::Sentencia_Permitida(tipo.c_str())) return cuenta();
        return m.Trata_Sentencia(record, puerto, anterior.c_str()) && posicion(true);
    }
    if (tipo == "GGAM") return m.Trata_Sentencia(record, puerto, anterior.c_str()) && posicion(true);
    if (tipo == "GLL") {
        if (!conexion.GLL_Permitido || !TMensajeNMEA::Sentencia_Permitida("GLL")) return cuenta();
        return m.Lee_GLL(record, puerto) && posicion(false);
    }
    if (tipo == "WPL" && Acepta_WPL) {
        if (m.Num_Campos() < 6) return false;
        m.Lee_WPL_Dato(record, puerto);
        record.Estado = 1;
        return true;
    }
    if (tipo == "GSV") {
        m.Trata_Sentencia(record, puerto, anterior.c_str());
        // A receiver that sends only satellites still reports, without a fix.
        if (sin_posicion >= 10) {
            record.Estado = 1;
            record.Fix = false;
            return true;
        }
        return cuenta();
    }
    if (tipo == "GSA") {
        m.Trata_Sentencia(record, puerto, anterior.c_str());
        return cuenta();
    }
    if (tipo == "VTG") m.Lee_VTG(record);
    else if (tipo == "HDT") m.Lee_HDT(record);
    else if (tipo == "VWR" || tipo == "VWT") m.Lee_Viento(record);
    else if (tipo == "MTW") m.Lee_MTW(record);
    else if (tipo == "VHW") m.Lee_VHW(record);
    else if (tipo == "DBT") {
        double metros = 0;
        if (m.Lee_DBT(metros)) {
            // Kept with the connection as well, so later positions can use the depth while it is
            // recent.
            conexion.Profundidad_Actual = metros;
            conexion.Hora_Profundidad = Ahora_Ms();
            record.Profundidad = static_cast<float>(metros);
            record.Hay_Profundidad = true;
        }
    } else if (tipo == "D") {
        if (!m.Lee_D(record)) return false;
        record.Estado = 1;
        return true;
    } else if (tipo == "d" || tipo == "VABD") {
        // When the reading fails, the sentence goes on to be counted like any without position.
        if (tipo == "d" ? m.Lee_D_Vario(record) : m.Lee_VABD(record)) {
            record.Estado = 1;
            return true;
        }
    } else if (tipo == "TMC") {
        return false;
    }
    return cuenta();
}

bool TProtocolo_Terminal::Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto,
                                                TMonitorProc* monitor, bool /*espera*/, TErrorPr& error,
                                                TEventoGPS* /*poster*/)
{
    if (lista.Num() == 0) lista.Inserta_En(Verifica_Ptr(new (std::nothrow) TDatosGPSActual()));
    // One record serves the whole request, so satellites, course or wind from earlier sentences
    // are delivered together with the position that completes it.
    TDatosGPSActual& record = lista.Ultimo();
    record.Id_Origen = Id_Datos(puerto);
    const int maximo = Max_Sin_Posicion();
    const auto parado = [monitor] { return monitor && monitor->HayStop(); };
    int sin_posicion = 0;
    // Lines taken in all, dropped ones included: a device sending only unreadable lines is given
    // up as one sending no position.
    int lineas = 0;
    DString anterior;
    do {
        std::string linea;
        int32_t esperado = 0;
        if (Lee_Sentencia(puerto, linea, true, esperado, error, monitor) < 0) {
            // Leaves the loop so that the cancelled error is set below, in one place for all
            // stops.
            if (parado()) break;
            return false;
        }
        ++lineas;
        record.Espera = esperado;
        // A line that does not read leaves its error in the log; the request goes on.
        TErrorPr no_leida;
        bool completa = Trata_Sentencia_NMEA(linea.c_str(), record, sin_posicion, anterior, &puerto.Config_Puerto,
                                             puerto.Conexion, no_leida);
        // The second input gets one short poll per main line, and its sentences share the record,
        // the count and the previous type; its errors are discarded.
        if (puerto.Auxiliar_Entrada) {
            std::string otra;
            int32_t esperado_aux = 0;
            TErrorPr descartado;
            if (Lee_Sentencia(*puerto.Auxiliar_Entrada, otra, false, esperado_aux, descartado) >= 0 &&
                Trata_Sentencia_NMEA(otra.c_str(), record, sin_posicion, anterior, &puerto.Config_Puerto,
                                     puerto.Conexion, descartado))
                completa = true;
        }
        // The raw line goes out with its end character, whether or not it could be read.
        if (puerto.Auxiliar_Salida) puerto.Auxiliar_Salida->Envia(linea.data(), static_cast<int>(linea.size()), false);
        if (completa) return true;
    } while (sin_posicion < maximo && lineas < maximo && !parado());
    if (parado()) {
        error = TErrorPr(1, Texto_Idioma_GPS(kIdiConexionCancelada), "");
        return false;
    }
    // Lets the next request accept GLL, for a device that no longer sends the sentences that
    // closed it.
    puerto.Conexion.GLL_Permitido = true;
    record.Estado = 0;
    error = TErrorPr(1, kSinMensajesPosicion, "");
    return false;
}

void TProtocolo_Terminal::Escribe_Sentencia(TPuertoCom& puerto, const TMensajeNMEA& m)
{
    DString texto;
    m.Genera_Sentencia(texto);
    puerto.Envia(texto.c_str(), texto.strlen(), true);
}

void TProtocolo_Terminal::Avisa_Texto(TEventoGPS* poster, const char* texto)
{
    if (!poster) return;
    // The text travels as a pointer. A result of 0 means it was not taken, so it is freed here;
    // otherwise the receiving side has to free it.
    auto* t = new (std::nothrow) DString(texto);
    if (t && poster->Envia_Mensaje(kMensajeTextoEstado, reinterpret_cast<uintptr_t>(t), 0) == 0) delete t;
}

void TProtocolo_Terminal::Avisa(TEventoGPS* poster, uint32_t mensaje, uintptr_t wParam, intptr_t lParam)
{
    if (poster) poster->Envia_Mensaje(mensaje, wParam, lParam);
}

void TProtocolo_Terminal::Lanza_Cancelada(uint8_t codigo)
{
    Lanza_ErrorPr(codigo, Texto_Idioma_GPS(kIdiConexionCancelada), "");
}

void TProtocolo_Terminal::Lee_Mensaje(TPuertoCom& puerto, TMensajeNMEA& m, int max_vacias) const
{
    std::string linea;
    // Silence is thrown here and an unreadable line below, so on a normal return m holds a
    // sentence.
    Lee_Hasta_Fin(puerto, linea, true, max_vacias, kMaxBytesLectura);
    TErrorPr error;
    if (!m.Lee(linea.c_str(), error)) error.Lanza();
}
