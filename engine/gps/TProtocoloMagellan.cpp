/*
 * Talks to receivers that take PMGNCMD commands and answer with PMGN data sentences over a serial
 * line. The downloads share one shape: send the command, read a message, take it if it has the
 * expected type, otherwise look for a PMGNCMD reply, and count the rest as foreign lines in a row.
 * Uploads read no reply and pace themselves with pauses instead. Route transfers build on the
 * waypoint ones, because a route sentence only refers to waypoints that must already be known.
 * Cancellation and failures leave by exception, and what had already been stored in the caller's
 * lists stays there.
 */
#include "gps/TProtocoloMagellan.h"

#include <cmath>
#include <memory>
#include <string>

#include "base/LineasIdioma.h"
#include "base/TConfigPuertos.h"
#include "base/TIdiomaDefGPS.h"
#include "core/TEventoGPS.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "data/TThreadBlockElem.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"
#include "gps/TPuertoCom.h"
#include "platform/serial/SerialPort.h"
#include "platform/threads/Thread.h"
#include "tracks/TPuntVol.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

constexpr int32_t kVelocidadesMagellan[] = {1200, 4800, 9600, 19200, 57600, 115200};
constexpr int32_t kVelocidadDefecto = 4800;
// Bytes of one read and empty reads of a line.
constexpr int kBytesLectura = 1000;
// The downloads use this count as it is; Identifica uses it only when it insists, and 2 otherwise,
// so that a single probe of a silent port ends sooner.
constexpr int kVacias = 8;
// Lines an identification reads per attempt.
constexpr int kLineasIdentifica = 8;
// Pauses (ms).
constexpr uint32_t kPausaStop = 100;
constexpr uint32_t kPausaHandon = 200;
constexpr uint32_t kPausaReintento = 200;
constexpr uint32_t kPausaLinea = 500;
constexpr uint32_t kPausaPuntoTrack = 100;

// The PMGNCMD reply of that word ("END", "UNABLE").
bool Es_Comando(const TMensajeNMEA& m, const char* palabra)
{
    // Field 1 is the word right after the address, so PMGNCMD,END matches "END".
    return m.Direccion == "PMGNCMD" && DString(m.Campo(1)) == palabra;
}

// A line whose checksum was given and does not match: nothing of it is taken.
bool Checksum_Erroneo(const TMensajeNMEA& m)
{
    // In the downloads a line rejected here is not acknowledged and falls through to the
    // foreign-line branch, so repeated corruption ends in an error.
    return !m.Texto_Checksum.IsEmpty() && !m.Checksum_Valido;
}

}  // namespace

TProtocoloMagellan::TProtocoloMagellan() : TProtocolo_Terminal("Magellan", '$', 500, "MAG") {}

bool TProtocoloMagellan::ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto,
                                  const std::atomic<bool>* parar, int operacion, bool insistir, TErrorPr& error)
{
    if (puerto.Puerto == kPuertoUSB) return false;
    if (!TProtocolo::ConectaP(poster, puerto, producto, parar, operacion, insistir, error)) return false;
    puerto.Funcion_Escape(plat::kSerialSetDtr);
    return true;
}

void TProtocoloMagellan::Envia_Comando(TPuertoCom& puerto, const char* comando, const char* argumento)
{
    TMensajeNMEA m;
    m.Campos_Salida.Insert(DString("PMGNCMD"));
    m.Campos_Salida.Insert(DString(comando));
    // Without an argument the field is left out altogether: STOP goes out as PMGNCMD,STOP, while
    // TRACK with "2" goes out as PMGNCMD,TRACK,2.
    if (argumento) m.Campos_Salida.Insert(DString(argumento));
    Escribe_Sentencia(puerto, m);
}

void TProtocoloMagellan::Envia_Checksum(TPuertoCom& puerto, const TMensajeNMEA& m)
{
    TMensajeNMEA acuse;
    acuse.Campos_Salida.Insert(DString("PMGNCSM"));
    // The received characters are echoed, not computed again; for a message that came without a
    // checksum the field is empty.
    acuse.Campos_Salida.Insert(m.Texto_Checksum);
    Escribe_Sentencia(puerto, acuse);
}

void TProtocoloMagellan::Identifica(TEventoGPS* /*poster*/, DString& producto, TPuertoCom& puerto,
                                    const std::atomic<bool>* parar, bool insistir)
{
    producto = "";
    for (;;) {
        // The whole sequence is repeated on each attempt, with a pause after the first two
        // commands before the next one is written.
        Envia_Comando(puerto, "STOP");
        plat::Sleep(kPausaStop);
        Envia_Comando(puerto, "HANDON");
        plat::Sleep(kPausaHandon);
        Envia_Comando(puerto, "VERSION");
        // Other sentences may arrive ahead of the reply, so several lines are examined; those that
        // do not parse or have another type are passed over.
        for (int i = 0; i < kLineasIdentifica && !Parado(parar); ++i) {
            std::string linea;
            Lee_Hasta_Fin(puerto, linea, false, insistir ? kVacias : 2, kBytesLectura);
            // Nothing arrived within the allowed empty reads, so the rest of the eight lines is
            // not waited for.
            if (linea.empty()) break;
            TMensajeNMEA m;
            TErrorPr error;
            if (!m.Lee(linea.c_str(), error)) continue;
            if (m.Direccion == "PMGNVER" && m.Num_Campos() >= 3 && !Checksum_Erroneo(m)) {
                // For PMGNVER,30,1.10,ABC the product text becomes "1.10 ABC".
                producto = m.Campo(2);
                producto << " " << m.Campo(3);
                Envia_Checksum(puerto, m);
                return;
            }
        }
        plat::Sleep(kPausaReintento);
        if (!insistir || Parado(parar)) break;
    }
    // Without a stop there is no exception: an empty producto is then how the caller learns that
    // nobody answered.
    if (Parado(parar) && producto.IsEmpty()) Lanza_Cancelada(1);
}

void TProtocoloMagellan::Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                                        const std::atomic<bool>* parar)
{
    Avisa(poster, kMensajeInicioProgreso, 100, 0);
    Envia_Comando(puerto, "WAYPOINT");
    int ajenas = 0;
    for (;;) {
        if (Parado(parar)) Lanza_Cancelada(1);
        TMensajeNMEA m;
        Lee_Mensaje(puerto, m, kVacias);
        if (m.Direccion == "PMGNWPL" && m.Num_Campos() >= 3 && !Checksum_Erroneo(m)) {
            // The waypoint stays owned here until release() hands it to the list, so an exception
            // while its fields are read frees it.
            std::unique_ptr<TBaliza> b(new TBaliza(&lista));
            m.Lee_PMGNWPL(*b);
            lista.Anyade_Baliza(b.release());
            // Sent only once the waypoint is in the list; a line that could not be stored is never
            // confirmed to the receiver.
            Envia_Checksum(puerto, m);
            Avisa(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
            ajenas = 0;
        } else if (Es_Comando(m, "UNABLE")) {
            Lanza_ErrorPr(1, "PMGNCMD,UNABLE", m.Texto.c_str());
        } else if (Es_Comando(m, "END")) {
            Envia_Checksum(puerto, m);
            return;
        } else {
            Avisa_Texto(poster, m.Texto.c_str());
            // The increment comes before the comparison: 18 foreign lines in a row pass and the
            // 19th throws. One good waypoint resets the count.
            if (++ajenas > kMaxAjenasBalizas)
                Lanza_ErrorPr(1, "Error reading waypoints, there are no messages of type PMGNWPL", m.Texto.c_str());
        }
    }
}

void TProtocoloMagellan::Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                       const std::atomic<bool>* parar, bool /*peticion*/, int /*indice*/)
{
    // The download goes into the first slot, which is created when it does not exist.
    if (!tracks.Existe(tracks.First_Index())) tracks.Inserta_En(new TVolGPS(nullptr));
    TVolGPS& track = tracks[tracks.First_Index()];
    Avisa(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(-1), 0);
    {
        // The block covers only the emptying; the braces release it before the serial traffic
        // starts, so other users of the track are not held up for the whole download.
        TThreadBlockElem lock(&track, true);
        track.puntos.Vacia();
    }
    // Reverses the HANDON of Identifica: the loop below writes no PMGNCSM for the points it takes.
    Envia_Comando(puerto, "HANDOFF");
    Envia_Comando(puerto, "TRACK", "2");
    int ajenas = 0;
    for (;;) {
        if (Parado(parar)) Lanza_Cancelada(1);
        TMensajeNMEA m;
        Lee_Mensaje(puerto, m, kVacias);
        if (m.Direccion == "PMGNTRK" && m.Num_Campos() >= 3 && !Checksum_Erroneo(m)) {
            TPuntVol p;
            m.Lee_PMGNTRK(p);
            const int n = track.Num_Points();
            if (n > 0) {
                const TTempsUTC& anterior = track.puntos[n - 1].tiempo;
                // The absolute difference is used, so a jump back in time splits the track too.
                // After a point at 12:00:00, one at 12:10:00 (600 s) continues the segment and one
                // at 12:10:01 starts a new one.
                if (std::fabs((p.tiempo - anterior).seconds) > kSaltoSegmento) p.continua_tramo = 0;
            }
            track.Add_Point(p, false);
            Avisa(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, track.Num_Points());
            ajenas = 0;
        } else if (Es_Comando(m, "END")) {
            break;
        } else if (++ajenas > kMaxAjenasTracks) {
            Lanza_ErrorPr(1, "Error reading tracks, there are no PMGNTRK messages", m.Texto.c_str());
        }
    }
    // Reached only through PMGNCMD,END; a cancelled or failed download leaves the points received
    // so far without this step.
    track.Recalculate(1, false);
    track.TeModifique();
}

void TProtocoloMagellan::Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                                      const std::atomic<bool>* parar)
{
    // A working list, used to resolve the names in the PMGNRTE lines. It dies with this call, so
    // nothing kept in rutas may point into it.
    TBalizas balizas(nullptr);
    Recibe_Balizas(poster, balizas, puerto, parar);
    Envia_Comando(puerto, "ROUTE");
    int ajenas = 0;
    for (;;) {
        if (Parado(parar)) Lanza_Cancelada(1);
        TMensajeNMEA m;
        Lee_Mensaje(puerto, m, kVacias);
        if (m.Direccion == "PMGNRTE" && m.Num_Campos() >= 3 && !Checksum_Erroneo(m)) {
            std::unique_ptr<TRuta> ruta(new TRuta(nullptr));
            int lineas = 0, linea = 0;
            m.Lee_PMGNRTE(balizas, *ruta, lineas, linea, false);
            // Lines numbered 1, 2, 1 give two routes, the first made of two lines. With an empty
            // list a line starts a route whatever its number, as there is none to extend.
            if (linea == 1 || rutas.Num() == 0) {
                rutas.Inserta_En(ruta.release());
            } else {
                // The last route sits at First_Index() + Num() - 1. It receives copies because the
                // temporary route and its waypoints are freed at the end of this turn.
                TRuta& ultima = rutas[rutas.First_Index() + rutas.Num() - 1];
                ultima.Anyade_Copias(ruta->Balizas());
            }
            Envia_Checksum(puerto, m);
            Avisa(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
            ajenas = 0;
        } else if (Es_Comando(m, "END")) {
            return;
        } else if (++ajenas > kMaxAjenasRutas) {
            Lanza_ErrorPr(1, "Error reading tracks, no PMGNRTE are arriving", m.Texto.c_str());
        }
    }
}

void TProtocoloMagellan::Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                                       const std::atomic<bool>* parar)
{
    Avisa(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(lista.Num_Balizas()), 0);
    for (int i = 0; i < lista.Num_Balizas(); ++i) {
        TMensajeNMEA m;
        m.Campos_Salida.Insert(DString("PMGNWPL"));
        m.Genera_PMGNWPL(lista[i]);
        Escribe_Sentencia(puerto, m);
        // No acknowledgement is read, so this pause is what keeps sentences from following each
        // other without a gap.
        plat::Sleep(kPausaLinea);
        Avisa(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
        // Tested after the write and the pause, so one waypoint goes out even if the stop was
        // already set on entry.
        if (Parado(parar)) Lanza_Cancelada(1);
    }
}

void TProtocoloMagellan::Envia_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                      const std::atomic<bool>* parar)
{
    for (int t = tracks.First_Index(); t < tracks.First_Index() + tracks.Num(); ++t) {
        if (!tracks.Existe(t)) continue;
        TVolGPS& track = tracks[t];
        // Taken once per track; it is both the progress total and the loop limit, and progress
        // starts again with the next track.
        const int n = track.Num_Points();
        Avisa(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(n), 0);
        for (int i = 0; i < n; ++i) {
            TMensajeNMEA m;
            m.Campos_Salida.Insert(DString("PMGNTRK"));
            m.Genera_PMGNTRK(track.puntos[i]);
            Escribe_Sentencia(puerto, m);
            plat::Sleep(kPausaPuntoTrack);
            Avisa(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
            if (Parado(parar)) Lanza_Cancelada(1);
        }
    }
}

void TProtocoloMagellan::Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                                     const std::atomic<bool>* parar)
{
    for (int r = rutas.First_Index(); r < rutas.First_Index() + rutas.Num(); ++r) {
        if (!rutas.Existe(r)) continue;
        TRuta& ruta = rutas[r];
        TBalizas balizas(nullptr);
        // Envia_Balizas takes a TBalizas, so the route's waypoints are copied into one; the route
        // itself is not changed.
        balizas.Anyade_Copias(ruta.Balizas());
        // The waypoints go first so that the names in the route sentence refer to points the
        // receiver has been sent.
        Envia_Balizas(poster, balizas, puerto, parar);
        TMensajeNMEA m;
        m.Campos_Salida.Insert(DString("PMGNRTE"));
        m.Genera_PMGNRTE(ruta, 1, 1);
        Escribe_Sentencia(puerto, m);
        plat::Sleep(kPausaLinea);
    }
}

void TProtocoloMagellan::Borra_Tracks(TPuertoCom& puerto) { Envia_Comando(puerto, "DELETE", "TRACK"); }
void TProtocoloMagellan::Borra_Balizas(TPuertoCom& puerto) { Envia_Comando(puerto, "DELETE", "WAYPOINT"); }
void TProtocoloMagellan::Borra_Rutas(TPuertoCom& puerto) { Envia_Comando(puerto, "DELETE", "ROUTE"); }

void TProtocoloMagellan::Lista_Tracks(TPuertoCom& /*puerto*/, TVectorTracksDisp& /*lista*/) {}

void TProtocoloMagellan::Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& /*nota*/) const
{
    // The speeds are added to whatever the list already holds; it is not cleared first.
    for (int32_t v : kVelocidadesMagellan) lista.Insert(v);
    defecto = kVelocidadDefecto;
}
