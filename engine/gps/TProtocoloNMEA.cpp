/*
 * Treats a device that sends NMEA sentences as a receiver: identification listens instead of
 * asking, and uploads write sentences without waiting for an answer. Envia_GGA and Envia_WPL each
 * build and write one sentence; the point, waypoint and track uploads go through them, the last
 * two adding progress, pacing and the stop test. TProtocolo_Kenwood_Nmea inherits all of this and
 * changes only its name, its flags and what it accepts or offers.
 */
#include "gps/TProtocoloNMEA.h"

#include <string>

#include "base/LineasIdioma.h"
#include "base/RegistraComun.h"
#include "base/TIdiomaDefGPS.h"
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

// The pause after each uploaded waypoint and after each replayed track point (ms).
constexpr uint32_t kPausaBaliza = 500;
constexpr uint32_t kPausaPuntoTrack = 2000;
// The line speeds a receiver may use (bit/s); the first is the default.
constexpr int32_t kVelocidadesNMEA[] = {4800, 9600, 19200, 38400, 57600, 115200};

}  // namespace

TProtocoloNMEA::TProtocoloNMEA() : TProtocolo_Terminal("NMEA", '$', 500, "NMEA") {}

bool TProtocoloNMEA::Admite_Tiempo_Real() const { return true; }

void TProtocoloNMEA::Identifica(TEventoGPS* /*poster*/, DString& producto, TPuertoCom& puerto,
                                const std::atomic<bool>* parar, bool insistir)
{
    // Nothing is read from the port in this case, so "NMEA" here does not prove that a device is
    // sending.
    if (insistir) {
        RegistraComun("Not Trying NMEA protocol... ", true);
        producto = "NMEA";
        return;
    }
    // The purge drops the bytes the connection kept as well, which would count as a sentence.
    puerto.Purga();
    puerto.Recibido.clear();
    RegistraComun("Trying NMEA protocol...", true);
    DString anterior;
    // The purge may have cut the sentence that was arriving: the first line's tail, without its
    // "$", is dropped once.
    bool cola_cortada = true;
    for (int i = 0; i < 5; ++i) {
        std::string linea;
        TErrorPr error;
        int32_t esperado = 0;
        // A negative result means that no sentence could be read, and the reader's own error is
        // thrown instead of trying the remaining turns.
        if (Lee_Sentencia(puerto, linea, true, esperado, error) < 0) error.Lanza();
        if (cola_cortada && linea.find('$') == std::string::npos) {
            cola_cortada = false;
            // Gives back the turn, so the cut tail does not use up one of the five sentences. This
            // can happen once; a later line without "$" goes to the parser.
            --i;
            continue;
        }
        cola_cortada = false;
        TMensajeNMEA m;
        // A line that does not parse ends the identification at once; only well-formed sentences
        // of no use move on to the next turn.
        if (!m.Lee(linea.c_str(), error)) error.Lanza();
        TDatosGPSActual record;
        // The previous sentence's type goes in as context and is empty on the first turn. GSV is
        // tested apart because it describes satellites and gives no position, yet still shows an
        // NMEA source.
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
    Escribe_Sentencia(puerto, m);
}

bool TProtocoloNMEA::Envia_Punto(TPuertoCom& puerto, const TDatosGPSActual& punto, int /*valor*/)
{
    Envia_GGA(puerto, punto, punto.Nombre_Movil.IsEmpty() ? "GGA" : "GGAM");
    return true;
}

void TProtocoloNMEA::Envia_WPL(TPuertoCom& puerto, const TBaliza& baliza)
{
    TMensajeNMEA m;
    // The address has to be set before Genera_WPL adds the waypoint's fields behind it.
    m.TMensajeNMEA_GP("WPL");
    m.Genera_WPL(baliza);
    Escribe_Sentencia(puerto, m);
}

void TProtocoloNMEA::Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                                   const std::atomic<bool>* parar)
{
    if (poster) poster->Envia_Mensaje(kMensajeInicioProgreso, static_cast<uintptr_t>(lista.Num_Balizas()), 0);
    for (int i = 0; i < lista.Num_Balizas(); ++i) {
        Envia_WPL(puerto, lista[i]);
        plat::Sleep(kPausaBaliza);
        if (poster) poster->Envia_Mensaje(kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
        // Tested after the write and the pause, so the waypoint just sent is already counted in
        // the progress.
        if (parar && parar->load()) Lanza_ErrorPr(0, Texto_Idioma_GPS(kIdiConexionCancelada), "");
    }
}

void TProtocoloNMEA::Envia_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                  const std::atomic<bool>* parar)
{
    for (int t = tracks.First_Index(); t < tracks.First_Index() + tracks.Num(); ++t) {
        // The list may have gaps in its index range; empty slots are skipped.
        if (!tracks.Existe(t)) continue;
        TVolGPS& track = tracks[t];
        const int n = track.Num_Points();
        if (poster) poster->Envia_Mensaje(kMensajeInicioProgreso, static_cast<uintptr_t>(n), 0);
        for (int i = 0; i < n; ++i) {
            const TPuntVol& p = track.puntos[i];
            // A new record for each point, so no field carries over from the previous one.
            TDatosGPSActual punto;
            punto.Posicion.altitud = p.posicion.altitud;
            punto.Posicion.longitud = p.posicion.longitud;
            punto.Posicion.latitud = p.posicion.latitud;
            punto.Hora = p.tiempo;
            // A recorded point brings no fix state into the record, so it is set here for the
            // replayed sentence to count as a valid position.
            punto.Fix = true;
            Envia_GGA(puerto, punto);
            if (poster) poster->Envia_Mensaje(kMensajePasoProgreso, kPasoProgresoEstimacion, i);
            // The pace is fixed and ignores the recorded times: 100 points take at least 200 s. A
            // stop raised during the pause is seen only when it ends.
            plat::Sleep(kPausaPuntoTrack);
            if (parar && parar->load()) return;
        }
    }
}

void TProtocoloNMEA::Envia_Rutas(TEventoGPS* /*poster*/, VectorP<TRuta>& /*rutas*/, TPuertoCom& /*puerto*/,
                                 const std::atomic<bool>* /*parar*/)
{
    // Ends the operation before anything is written to the port.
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
    // The default follows the order of the table: putting another speed first changes it.
    defecto = kVelocidadesNMEA[0];
}

bool TProtocoloNMEA::Admite_Enviar_Balizas() const { return true; }

TProtocolo_Kenwood_Nmea::TProtocolo_Kenwood_Nmea()
{
    // The base constructor has already set "NMEA" as both name and short id; only the name is
    // replaced.
    Nombre_Protocolo = "Kenwood nmea";
    Acepta_WPL = true;
}

void TProtocolo_Kenwood_Nmea::Get_Flags(bool& flag1, bool& flag2)
{
    flag1 = true;
    flag2 = false;
}

// Changes only what is offered; Envia_Balizas itself is inherited unchanged.
bool TProtocolo_Kenwood_Nmea::Admite_Enviar_Balizas() const { return false; }
