/*
 * Drives flight instruments that speak PBR sentences over a serial port, moving waypoints, routes
 * and flights in both directions except flights, which can only be downloaded. Requests are built
 * with Prepara or a Genera call and leave through Envia_Sentencia_PBR, which can also honour the
 * instrument's XOFF/XON hold. Answers come back line by line through Lee_Linea, while a flight is
 * read as raw bytes. Both paths share puerto.Recibido, the buffer of bytes received but not yet
 * used, so whoever reads the port directly must empty it first. Failures and cancellations leave
 * as thrown errors, and progress goes to the dialog through poster.
 */
#include "gps/TProtocoloGalileo.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TFicheroOLM.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TStringNomFitx.h"
#include "core/TEventoGPS.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"
#include "gps/TPuertoCom.h"
#include "platform/threads/Thread.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

using Reloj = std::chrono::steady_clock;

constexpr int32_t kVelocidadPBR = 57600;
// Empty reads of a line: with insistir, without it, and in the downloads.
constexpr int kVaciasInsistir = 8;
// The waypoint and route downloads take an empty line after this many empty reads as the end of
// the list.
constexpr int kVaciasDescarga = 2;
// The flight download: one read (ms, bytes), the wait before its status text and before a
// request is repeated (ms).
constexpr int kEsperaLecturaVuelo = 1000;
constexpr int kBytesLecturaVuelo = 200;
constexpr int kEsperaAvisoVuelo = 1000;
// Characters a flight text holds at least.
constexpr size_t kMinimoVuelo = 5;
// The pause after each route point line (ms).
constexpr uint32_t kPausaPuntoRuta = 200;
// Widths of the names of the route lines.
constexpr int kAnchoNombre = 17;
constexpr char kFicheroVuelo[] = "galileo.igc";

// A PBR request or command: the address field and its fields.
void Prepara(TMensajeNMEA& m, const char* tipo, std::initializer_list<const char*> campos)
{
    // The address must be set before the fields. An empty string still inserts a field, so {""}
    // and {"", ""} give different sentences.
    m.TMensajeNMEA_PBR(tipo);
    for (const char* c : campos) m.Campos_Salida.Insert(DString(c));
}

// One byte of the port (the bytes kept from line reads first) within ms; false when none came.
bool Lee_Byte(TPuertoCom& puerto, int ms, char& c)
{
    // Bytes left over from line reads are older than anything still in the port, so they are used
    // up first. The port is read only when none are left, one byte at a time, which keeps the
    // order.
    if (puerto.Recibido.empty()) puerto.Lee(ms, puerto.Recibido, 1, true);
    if (puerto.Recibido.empty()) return false;
    c = puerto.Recibido[0];
    puerto.Recibido.erase(0, 1);
    return true;
}

// Two digits are a minimum, not a limit: 7 gives "07", 12 gives "12" and 100 gives "100".
DString Dos_Cifras(int n)
{
    DString t;
    t.Dsprintf("%02d", n);
    return t;
}

}  // namespace

TProtocoloGalileo::TProtocoloGalileo() : TProtocoloGalileo("Brauniger IQ-Compeo") {}

// Both instruments pass the same id, "BRA"; only the display name tells them apart in the protocol
// choice.
TProtocoloGalileo::TProtocoloGalileo(const char* nombre) : TProtocolo_Terminal(nombre, '$', 500, "BRA") {}

TProtocoloFlytech5030::TProtocoloFlytech5030() : TProtocoloGalileo("Flytech 5030") {}

// With pausa, waits for one byte after the sentence: silence or anything but XOFF lets the caller
// go on at once, and XOFF holds it until XON or until kEsperaXON runs out, which is not an error.
// That byte is consumed, so the requests whose answer is parsed pass pausa false; otherwise the
// wait could swallow the start of the reply.
void TProtocoloGalileo::Envia_Sentencia_PBR(TPuertoCom& puerto, const TMensajeNMEA& m, bool pausa) const
{
    Escribe_Sentencia(puerto, m);
    if (!pausa) return;
    const int espera = Config ? static_cast<int>(Config->Com.Comm_TimeWait_Galileo) : 800;
    char c = 0;
    if (!Lee_Byte(puerto, espera, c) || c != kXOFF) return;
    // Held until the XON; further XOFF bytes do not lengthen the hold.
    const Reloj::time_point fin = Reloj::now() + std::chrono::milliseconds(kEsperaXON);
    while (Reloj::now() < fin) {
        // The time left is worked out again on each turn, so stray bytes cannot extend the hold.
        // The cast truncates: 0.4 ms left becomes 0, and the read below then asks for 1 ms.
        const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(fin - Reloj::now()).count());
        if (Lee_Byte(puerto, ms > 0 ? ms : 1, c) && c == kXON) return;
    }
}

// Sends the request once, then reads lines until a PBRSNP arrives; other sentences are reported as
// unexpected and skipped, and an unreadable one throws. A raised *parar ends it without an error,
// leaving producto as it was.
void TProtocoloGalileo::Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto,
                                   const std::atomic<bool>* parar, bool insistir)
{
    TMensajeNMEA snp;
    Prepara(snp, "SNP", {""});
    Envia_Sentencia_PBR(puerto, snp, false);
    for (bool primera = true; !Parado(parar); primera = false) {
        std::string linea;
        Lee_Linea(puerto, linea, primera, true, insistir ? kVaciasInsistir : 1);
        TMensajeNMEA m;
        TErrorPr error;
        if (!m.Lee(linea.c_str(), error)) error.Lanza();
        if (m.Direccion != "PBRSNP") {
            Avisa_Texto(poster, Texto_Idioma_GPS(kIdiMensajeInesperado));
            continue;
        }
        // Field 1 is the model and field 4 the firmware version. "GALILEO" with version "1.20"
        // gives "Brauniger Compeo 1.20"; an unknown model is shown under its own name.
        const DString modelo(m.Campo(1));
        if (modelo == "GALILEO")
            producto = "Brauniger Compeo ";
        else if (modelo == "5030")
            producto = "Flytech 5030 ";
        else
            producto = modelo + " ";
        // Field 4 exists only from five fields on, so the count is checked before it is read.
        if (m.Num_Campos() < 5) Lanza_ErrorPr(1, "Error Galileo-2", m.Texto.c_str());
        Version_Firmware = m.Campo(4);
        producto += Version_Firmware;
        return;
    }
}

void TProtocoloGalileo::Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                                       const std::atomic<bool>* parar)
{
    // A total of -1 shows no range, since the number of waypoints is not known beforehand.
    Avisa(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(-1), 0);
    TMensajeNMEA wps;
    Prepara(wps, "WPS", {""});
    Envia_Sentencia_PBR(puerto, wps, false);
    for (;;) {
        if (Parado(parar)) Lanza_Cancelada(0);
        std::string linea;
        Lee_Linea(puerto, linea, false, false, kVaciasDescarga);
        if (linea.empty()) return;
        TMensajeNMEA m;
        TErrorPr error;
        if (!m.Lee(linea.c_str(), error)) error.Lanza();
        if (m.Direccion != "PBRWPS") continue;
        // Held by the unique_ptr while its fields are read, so an exception there does not leak
        // it; release hands it to the list.
        std::unique_ptr<TBaliza> b(new TBaliza(&lista));
        m.Lee_WPR(*b);
        b->comentario.Saca_Espacios_AntesDespues();
        lista.Anyade_Baliza(b.release());
        // Flags 3 include kPasoProgresoEstimacion (2), and the negative position advances one
        // step.
        Avisa(poster, kMensajePasoProgreso, 3, -1);
    }
}

// The route lines carry only the names of their points, so the waypoints are downloaded first into
// a local list and copied from it into the routes. A cancellation during that first part leaves
// rutas untouched.
void TProtocoloGalileo::Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                                     const std::atomic<bool>* parar)
{
    TBalizas balizas(nullptr);
    Recibe_Balizas(poster, balizas, puerto, parar);
    Avisa(poster, kMensajeInicioProgreso, 100, 0);
    TMensajeNMEA rts;
    Prepara(rts, "RTS", {""});
    Envia_Sentencia_PBR(puerto, rts, false);
    const int antes = rutas.Num();
    TRuta* actual = nullptr;
    for (bool primera = true;; primera = false) {
        if (Parado(parar)) Lanza_Cancelada(0);
        std::string linea;
        Lee_Linea(puerto, linea, primera, false, kVaciasDescarga);
        if (linea.empty()) break;
        TMensajeNMEA m;
        TErrorPr error;
        if (!m.Lee(linea.c_str(), error)) error.Lanza();
        if (m.Direccion != "PBRRTS") continue;
        if (m.Num_Campos() < 5) Lanza_ErrorPr(1, "Error Galileo-4", m.Texto.c_str());
        DString nombre(m.Campo(4));
        // Field 3 is the position within the route: 0 opens a new route named by field 4, any
        // other value adds a point to the route opened last. Lines numbered 00, 01, 02 therefore
        // make one route of up to two points. Points arriving before any header are ignored.
        if (CDString(m.Campo(3)).atoi() == 0) {
            nombre.Saca_Espacios_AntesDespues();
            actual = new TRuta(nullptr);
            actual->Set_Nombre(TStringNomFitx(nombre.c_str()));
            actual->numero_ruta = CDString(m.Campo(1)).atoi();
            // The list holds the route from here on; actual stays usable because nothing is
            // removed until the loop has ended.
            rutas.Inserta_En(actual);
        } else if (actual) {
            // A name not among the downloaded waypoints adds nothing, which is how a route can end
            // up empty.
            for (int i = 0; i < balizas.Num_Balizas(); ++i) {
                if (balizas[i].nombre_baliza != nombre) continue;
                auto* copia = new TBaliza(actual);
                copia->Asigna(balizas[i]);
                actual->Anyade_Baliza(copia);
            }
        }
        Avisa(poster, kMensajePasoProgreso, 3, -1);
    }
    // The routes of this download left without points go.
    for (int i = rutas.First_Index() + rutas.Num() - 1; i >= rutas.First_Index() + antes; --i)
        if (rutas.Existe(i) && rutas[i].Num_Balizas() == 0) rutas.Elimina(i);
}

void TProtocoloGalileo::Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                                      const std::atomic<bool>* parar)
{
    Avisa(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(lista.Num_Balizas()), 0);
    for (int i = 0; i < lista.Num_Balizas(); ++i) {
        TMensajeNMEA m;
        m.TMensajeNMEA_PBR("WPR");
        m.Genera_WPR(lista[i]);
        Envia_Sentencia_PBR(puerto, m, true);
        Avisa(poster, kMensajePasoProgreso, 3, -1);
        // Checked after the sentence has gone out, so a stop never cuts one in half; waypoints
        // already sent stay in the instrument.
        if (Parado(parar)) Lanza_Cancelada(0);
    }
}

// For each route sends its waypoints, then a header line, then one line per point that refers to a
// waypoint by name. The waypoints go first so that the names are known when the route lines
// arrive.
void TProtocoloGalileo::Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                                    const std::atomic<bool>* parar)
{
    for (int r = rutas.First_Index(); r < rutas.First_Index() + rutas.Num(); ++r) {
        if (!rutas.Existe(r)) continue;
        TRuta& ruta = rutas[r];
        const int n = ruta.Num_Balizas();
        // n waypoints, one header and n points: a route of 3 points takes 7 steps.
        Avisa(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(2 * n + 1), 0);
        for (int i = 0; i < n; ++i) {
            TMensajeNMEA m;
            m.TMensajeNMEA_PBR("WPR");
            m.Genera_WPR(ruta[i]);
            Envia_Sentencia_PBR(puerto, m, true);
            Avisa(poster, kMensajePasoProgreso, 3, -1);
            if (Parado(parar)) Lanza_Cancelada(0);
        }
        const DString numero = Dos_Cifras(ruta.numero_ruta);
        // The count includes the header line. With 3 points it is "04", the header is numbered
        // "00" and the points "01" to "03".
        const DString cuenta = Dos_Cifras(n + 1);
        TMensajeNMEA cabecera;
        cabecera.TMensajeNMEA_PBR("RTR");
        cabecera.Campos_Salida.Insert(numero);
        cabecera.Campos_Salida.Insert(cuenta);
        cabecera.Campos_Salida.Insert(DString("00"));
        cabecera.Campos_Salida.Insert(TMensajeNMEA::Texto_Ancho(ruta.Get_Nombre().nom_fitx_sinext(), kAnchoNombre));
        Envia_Sentencia_PBR(puerto, cabecera, true);
        Avisa(poster, kMensajePasoProgreso, 3, -1);
        if (Parado(parar)) Lanza_Cancelada(0);
        for (int i = 0; i < n; ++i) {
            TMensajeNMEA m;
            m.TMensajeNMEA_PBR("RTR");
            m.Campos_Salida.Insert(numero);
            m.Campos_Salida.Insert(cuenta);
            m.Campos_Salida.Insert(Dos_Cifras(i + 1));
            // The fourth field holds the route name in the header; in a point line it stays empty
            // and the waypoint name follows as the fifth.
            m.Campos_Salida.Insert(DString(""));
            m.Campos_Salida.Insert(TMensajeNMEA::Texto_Ancho(Nombre_Envio_Baliza(ruta[i]), kAnchoNombre));
            Envia_Sentencia_PBR(puerto, m, true);
            Avisa(poster, kMensajePasoProgreso, 3, -1);
            plat::Sleep(kPausaPuntoRuta);
            if (Parado(parar)) Lanza_Cancelada(0);
        }
    }
}

// Throws instead of inheriting the base's empty method, so the user is told rather than seeing a
// transfer that did nothing.
void TProtocoloGalileo::Envia_Tracks(TEventoGPS*, VectorP<TVolGPS>&, TPuertoCom&, const std::atomic<bool>*)
{
    Lanza_ErrorPr(1, "It is not possible to send tracks to this GPS.", "");
}

void TProtocoloGalileo::Borra_Balizas(TPuertoCom& puerto)
{
    TMensajeNMEA m;
    Prepara(m, "WPX", {"", ""});
    Envia_Sentencia_PBR(puerto, m, true);
    std::string linea;
    // The answer is taken off the port and dropped. An empty line is accepted too, so returning
    // does not confirm the deletion.
    Lee_Linea(puerto, linea, false, false, kVaciasDescarga);
}

void TProtocoloGalileo::Borra_Rutas(TPuertoCom& puerto)
{
    TMensajeNMEA m;
    Prepara(m, "RTX", {"", ""});
    Envia_Sentencia_PBR(puerto, m, true);
    std::string linea;
    Lee_Linea(puerto, linea, false, false, kVaciasDescarga);
}

// Collects the flight as raw text until the port stays quiet for one read, keeps a copy in a file,
// then parses the text into the first track of tracks, creating that track if missing.
void TProtocoloGalileo::Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                      const std::atomic<bool>* parar, bool /*peticion*/, int indice)
{
    if (!tracks.Existe(tracks.First_Index())) tracks.Inserta_En(new TVolGPS(nullptr));
    TVolGPS& track = tracks[tracks.First_Index()];
    Avisa(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(-1), 0);
    // The whole memory, or one flight by its index in the instrument's list.
    TMensajeNMEA peticion;
    // Index 3 asks for "03". The temporary text lives until Prepara returns, and Prepara copies it
    // into a DString.
    if (indice < 0)
        Prepara(peticion, "IGC", {""});
    else
        Prepara(peticion, "TR", {Dos_Cifras(indice).c_str()});
    Envia_Sentencia_PBR(puerto, peticion, false);
    const Reloj::time_point inicio = Reloj::now();
    bool avisado = false;
    std::string texto;
    // Bytes already buffered become the start of the flight text. The swap also empties the
    // buffer, so later line reads do not meet them again.
    texto.swap(puerto.Recibido);
    for (;;) {
        if (Parado(parar)) {
            // The text kept after a stop still goes through the checks at the end, so a flight
            // that is not completo is rejected.
            if (texto.size() < kMinimoParado) Lanza_Cancelada(0);
            // Enough of the flight arrived: the stop is withdrawn and the data used. The flag is
            // the communications thread's own, writable object.
            const_cast<std::atomic<bool>*>(parar)->store(false);
            break;
        }
        if (!avisado && Reloj::now() - inicio >= std::chrono::milliseconds(kEsperaAvisoVuelo)) {
            Avisa_Texto(poster, Texto_Idioma_GPS(kIdiEsperandoVuelo));
            avisado = true;
        }
        std::string bytes;
        puerto.Lee(kEsperaLecturaVuelo, bytes, kBytesLecturaVuelo, true);
        if (bytes.empty()) {
            // With nothing received yet, the whole-memory request is repeated until data or a stop
            // comes. A single flight is not asked for again: one silent second ends the loop, and
            // an empty text then fails the kMinimoVuelo check.
            if (texto.empty() && indice < 0) {
                Envia_Sentencia_PBR(puerto, peticion, false);
                continue;
            }
            break;
        }
        // Flow-control bytes can fall anywhere in the stream and would corrupt the IGC lines.
        for (char c : bytes)
            if (c != kXON && c != kXOFF) texto += c;
        if (texto.size() > kMaximoIGC)
            Lanza_ErrorPr(0, "The instrument sent more flight data than a flight memory holds (16 MiB)", "");
        Avisa(poster, kMensajePasoProgreso, 3, -1);
    }
    Avisa_Texto(poster, "Finished. Reading the IGC data...");
    TStringNomFitx fichero;
    fichero.Set_Path_y_Fitx(Config ? DString(Config->Directorios.Temporal).c_str() : ".", kFicheroVuelo);
    TFicheroOLM f;
    // Written through a new file put in place on close: a link of that name is replaced, never
    // followed.
    if (f.Abre(fichero, kFichEscribe | kFichBinario | kFichTemporal)) {
        // The kMaximoIGC limit keeps the size within int32_t. The file is only a copy: parsing
        // uses the text in memory, so failing to open it does not stop the download, and data
        // rejected below is still written.
        f.PonTokenBin(texto.data(), static_cast<int32_t>(texto.size()));
        f.Cierra();
    }
    if (texto.size() < kMinimoVuelo) Lanza_ErrorPr(0, Texto_Idioma_GPS(kIdiEsperandoVuelo), "");
    DString error;
    if (!track.Lee_IGC_Texto(texto.c_str(), error)) Lanza_ErrorPr(1, error.c_str(), "");
    // Text that parses can still lack its end, for example when bytes were lost or the download
    // was stopped; only a complete flight is recalculated.
    if (!track.completo)
        Lanza_ErrorPr(1, "Error Downloading the track. Some characters have been lost. Please retry", "");
    track.Recalculate(1, false);
}

bool TProtocoloGalileo::Pregunta_Datos_Actual(VectorP<TDatosGPSActual>&, TPuertoCom&, TMonitorProc*, bool,
                                              TErrorPr&, TEventoGPS*)
{
    return false;
}

// Throws, where the base method does nothing.
void TProtocoloGalileo::Apaga_GPS(TPuertoCom&) { Lanza_ErrorPr(0, "NOP", ""); }

void TProtocoloGalileo::Lista_Tracks(TPuertoCom&, TVectorTracksDisp&) {}

// The same speed for every operation; Velocidades offers it as the only choice and the default.
int32_t TProtocoloGalileo::Velocidad(TPuertoCom&, int) const { return kVelocidadPBR; }

void TProtocoloGalileo::Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString&) const
{
    lista.Insert(kVelocidadPBR);
    defecto = kVelocidadPBR;
}

// Replaces texto and returns true for any operation; operations 2 and 20 get a second text after
// the line break.
bool TProtocoloGalileo::Texto_Preparacion(TPuertoCom&, int operacion, DString& texto) const
{
    texto = Texto_Idioma_GPS(kIdiPreparaPBR);
    texto << "\r\n";
    if (operacion == 2 || operacion == 20) texto << Texto_Idioma_GPS(kIdiPreparaVueloPBR);
    return true;
}
