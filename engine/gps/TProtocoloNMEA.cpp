#include "gps/TProtocoloNMEA.h"

#include <chrono>
#include <cstring>

#include "base/LineasIdioma.h"
#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TMonitorProc.h"
#include "core/TEventoGPS.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"
#include "gps/TPuertoCom.h"
#include "platform/threads/Thread.h"
#include "tracks/TPuntVol.h"
#include "tracks/TVolGPS.h"

namespace {

constexpr char kSinMensajesPosicion[] = "No se reciben mensajes NMEA de posicion";
constexpr char kSinMensaje[] = " Error receiving NMEA, no message received! ";
constexpr char kParada[] = "Stopped";
constexpr char kNoNMEA[] = "Error: Receiving no-nmea bytes. Perhaps the GPS is using an other protocol.";
// One poll of the port while a line is awaited.
constexpr int kEsperaLectura = 100;
// The pause after each uploaded waypoint and after each replayed track point (ms).
constexpr uint32_t kPausaBaliza = 500;
constexpr uint32_t kPausaPuntoTrack = 2000;
// The line speeds a receiver may use (bit/s); the first is the default.
constexpr int32_t kVelocidadesNMEA[] = {4800, 9600, 19200, 38400, 57600, 115200};

// Writes the sentence built in m to the port; port errors throw.
void Escribe(TPuertoCom& puerto, const TMensajeNMEA& m)
{
    DString texto;
    m.Genera_Sentencia(texto);
    puerto.Envia(texto.c_str(), texto.strlen(), true);
}

int Limite_Espera()
{
    const int limite = Config ? static_cast<int>(Config->Com.Comm_NNEA_Timeout) : 2000;
    return limite > 0 ? limite : 2000;
}

// Reads one line into the record and applies it; a framing error, a NUL byte, or a checksum that
// fails while checksums are required leave the record alone.
bool Aplica_Linea(const std::string& linea, TDatosGPSActual& record, const TConfigPuerto& puerto, DString& anterior)
{
    if (linea.find('\0') != std::string::npos) return false;
    TMensajeNMEA m;
    TErrorPr error;
    if (!m.Lee(linea.c_str(), error)) return false;
    const bool exige_suma = !Config || static_cast<bool>(Config->TiempoReal.Use_Checksum_NMEA);
    if (!m.Checksum_Valido && exige_suma) return false;
    const bool completa = m.Trata_Sentencia(record, &puerto, anterior.c_str());
    anterior = m.Tipo;
    return completa;
}

}  // namespace

TProtocoloNMEA::TProtocoloNMEA() : TProtocolo("NMEA", "NMEA") {}

bool TProtocoloNMEA::Admite_Tiempo_Real() const { return true; }

bool TProtocoloNMEA::Extrae_Linea(std::string& buffer, std::string& linea)
{
    const size_t fin = buffer.find('\n');
    if (fin == std::string::npos) {
        if (buffer.size() > kMaxLinea) {
            // No sentence is this long: keep only what may start the next one.
            const size_t dolar = buffer.rfind('$');
            buffer.erase(0, dolar != std::string::npos && buffer.size() - dolar <= kMaxLinea ? dolar : buffer.size());
        }
        return false;
    }
    linea.assign(buffer, 0, fin + 1);
    buffer.erase(0, fin + 1);
    if (linea.size() > kMaxLinea) linea.clear();  // an over-long line reads as an empty one
    return true;
}

bool TProtocoloNMEA::Lee_Sentencia(TPuertoCom& puerto, std::string& linea, TErrorPr& error, TMonitorProc* monitor)
{
    using Reloj = std::chrono::steady_clock;
    const int limite = Limite_Espera();
    const Reloj::time_point inicio = Reloj::now();
    Reloj::time_point desde = inicio;
    const auto ms = [](Reloj::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now() - t).count();
    };
    for (;;) {
        if (Extrae_Linea(puerto.Recibido, linea)) return true;
        if (monitor && monitor->HayStop()) {
            error = TErrorPr(1, kParada, "");
            return false;
        }
        // Bytes that keep coming without a line end give no more than ten waits.
        if (ms(desde) >= limite || ms(inicio) >= 10LL * limite) break;
        const size_t antes = puerto.Recibido.size();
        const int n = puerto.Lee(kEsperaLectura, puerto.Recibido, 1000, false);
        if (n < 0) {
            error = TErrorPr(1, "Error reading the serial port", "");
            return false;
        }
        // While a line is short, every byte that arrives gives the receiver more time.
        if (n > 0 && antes < 100) desde = Reloj::now();
    }
    if (puerto.Recibido.size() > 100) {
        RegistraComun(kNoNMEA, true);
        error = TErrorPr(0, kNoNMEA, puerto.Recibido.substr(0, 200).c_str());
        puerto.Recibido.clear();
    } else {
        RegistraComun(kSinMensaje, true);
        error = TErrorPr(1, kSinMensaje, "");
    }
    return false;
}

bool TProtocoloNMEA::Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto, TMonitorProc* monitor,
                                           bool /*espera*/, TErrorPr& error, TEventoGPS* /*poster*/)
{
    if (lista.Num() == 0) lista.Inserta_En(Verifica_Ptr(new (std::nothrow) TDatosGPSActual()));
    TDatosGPSActual& record = lista.Ultimo();
    record.Id_Origen = Id_Datos();
    const int maximo = Config ? static_cast<int>(Config->TiempoReal.Num_Mensajes_NMEA_Error) : 50;
    DString anterior;
    for (int leidas = 0; leidas < (maximo > 0 ? maximo : 50); ++leidas) {
        if (monitor && monitor->HayStop()) {
            error = TErrorPr(1, kParada, "");
            return false;
        }
        std::string linea;
        if (!Lee_Sentencia(puerto, linea, error, monitor)) return false;
        if (Aplica_Linea(linea, record, puerto.Config_Puerto, anterior)) {
            record.Estado = 1;
            return true;
        }
    }
    record.Estado = 0;
    error = TErrorPr(1, kSinMensajesPosicion, "");
    return false;
}

void TProtocoloNMEA::Identifica(TEventoGPS* /*poster*/, DString& producto, TPuertoCom& puerto,
                                const std::atomic<bool>* parar, bool insistir)
{
    if (insistir) {
        RegistraComun("Not Trying NMEA protocol... ", true);
        producto = "NMEA";
        return;
    }
    puerto.Purga();
    RegistraComun("Trying NMEA protocol...", true);
    DString anterior;
    for (int i = 0; i < 5; ++i) {
        std::string linea;
        TErrorPr error;
        if (!Lee_Sentencia(puerto, linea, error, nullptr)) error.Lanza();
        TMensajeNMEA m;
        if (!m.Lee(linea.c_str(), error)) error.Lanza();
        TDatosGPSActual record;
        if (m.Trata_Sentencia(record, &puerto.Config_Puerto, anterior.c_str()) || m.Tipo == "GSV") {
            producto = "NMEA";
            RegistraComun("NMEA protocol detected!", true);
            return;
        }
        anterior = m.Tipo;
        if (parar && parar->load()) Lanza_ErrorPr(1, Texto_Idioma_GPS(kIdiConexionCancelada), "");
    }
    Lanza_ErrorPr(1, "Error in NMEA sentence received", "");
}

void TProtocoloNMEA::Envia_GGA(TPuertoCom& puerto, const TDatosGPSActual& punto, const char* tipo)
{
    TMensajeNMEA m;
    m.Genera_GGA(tipo, punto, 3);
    Escribe(puerto, m);
}

bool TProtocoloNMEA::Envia_Punto(TPuertoCom& puerto, const TDatosGPSActual& punto, int /*valor*/)
{
    Envia_GGA(puerto, punto, punto.Nombre_Movil.IsEmpty() ? "GGA" : "GGAM");
    return true;
}

void TProtocoloNMEA::Envia_WPL(TPuertoCom& puerto, const TBaliza& baliza)
{
    TMensajeNMEA m;
    m.TMensajeNMEA_GP("WPL");
    m.Genera_WPL(baliza);
    Escribe(puerto, m);
}

void TProtocoloNMEA::Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                                   const std::atomic<bool>* parar)
{
    if (poster) poster->Envia_Mensaje(kMensajeInicioProgreso, static_cast<uintptr_t>(lista.Num_Balizas()), 0);
    for (int i = 0; i < lista.Num_Balizas(); ++i) {
        Envia_WPL(puerto, lista[i]);
        plat::Sleep(kPausaBaliza);
        if (poster) poster->Envia_Mensaje(kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
        if (parar && parar->load()) Lanza_ErrorPr(0, Texto_Idioma_GPS(kIdiConexionCancelada), "");
    }
}

void TProtocoloNMEA::Envia_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                  const std::atomic<bool>* parar)
{
    for (int t = tracks.First_Index(); t < tracks.First_Index() + tracks.Num(); ++t) {
        if (!tracks.Existe(t)) continue;
        TVolGPS& track = tracks[t];
        const int n = track.Num_Points();
        if (poster) poster->Envia_Mensaje(kMensajeInicioProgreso, static_cast<uintptr_t>(n), 0);
        for (int i = 0; i < n; ++i) {
            const TPuntVol& p = track.puntos[i];
            TDatosGPSActual punto;
            punto.Posicion.altitud = p.posicion.altitud;
            punto.Posicion.longitud = p.posicion.longitud;
            punto.Posicion.latitud = p.posicion.latitud;
            punto.Hora = p.tiempo;
            punto.Fix = true;
            Envia_GGA(puerto, punto);
            if (poster) poster->Envia_Mensaje(kMensajePasoProgreso, kPasoProgresoEstimacion, i);
            plat::Sleep(kPausaPuntoTrack);
            if (parar && parar->load()) return;
        }
    }
}

void TProtocoloNMEA::Envia_Rutas(TEventoGPS* /*poster*/, VectorP<TRuta>& /*rutas*/, TPuertoCom& /*puerto*/,
                                 const std::atomic<bool>* /*parar*/)
{
    Lanza_ErrorPr(0, "NOP", "");
}

void TProtocoloNMEA::Get_Flags(bool& flag1, bool& flag2)
{
    flag1 = true;
    flag2 = true;
}

int32_t TProtocoloNMEA::Velocidad(TPuertoCom& /*puerto*/, int /*operacion*/) const { return -1; }

void TProtocoloNMEA::Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& /*nota*/) const
{
    for (int32_t v : kVelocidadesNMEA) lista.Insert(v);
    defecto = kVelocidadesNMEA[0];
}

bool TProtocoloNMEA::Admite_Enviar_Balizas() const { return true; }

TProtocolo_Kenwood_Nmea::TProtocolo_Kenwood_Nmea()
{
    Nombre_Protocolo = "Kenwood nmea";
}

void TProtocolo_Kenwood_Nmea::Get_Flags(bool& flag1, bool& flag2)
{
    flag1 = true;
    flag2 = false;
}

bool TProtocolo_Kenwood_Nmea::Admite_Enviar_Balizas() const { return false; }
