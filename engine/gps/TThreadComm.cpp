/*
 * Runs one GPS operation on its own thread over one serial port and reports by messages to a
 * poster. Run lets Conecta open the port and connect the protocol, Ejecuta passes the operation to
 * the protocol or to a helper here, and the port is then disconnected and closed; automatic
 * detection skips Conecta because it opens the ports itself. Helpers signal failure by throwing,
 * and Run turns what was thrown into the text of the end message. The steps share Puerto, and Para
 * raises the flags that the waiting loops poll. A run closes with kMensajeFin, or with
 * kMensajeFalloConexion when connecting failed.
 */
#include "gps/TThreadComm.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/RegistraComun.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TRegistra.h"
#include "core/TEventoGPS.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TDescPuertoSerie.h"
#include "gps/TErrorPr.h"
#include "platform/power/IdleTimer.h"
#include "platform/threads/Priority.h"
#include "platform/threads/Thread.h"
#include "tracks/TVolGPS.h"

namespace {

// The prefix of a container error's thrown text; its id follows.
constexpr char kPrefijoVectores[] = "VDGerr:";
// The poll of the track-choice answer (ms).
constexpr uint32_t kSondeoEleccion = 100;

// The container error's id of a thrown text, or null when the text is another one.
const char* Id_Vectores(const char* texto)
{
    // sizeof counts the terminating zero, so n is 7: "VDGerr:12" answers "12". The answer points
    // into texto and lives no longer than it does.
    const size_t n = sizeof kPrefijoVectores - 1;
    return texto && std::strncmp(texto, kPrefijoVectores, n) == 0 ? texto + n : nullptr;
}

// The automatic detection: the speeds tried on each port, the read time-out of each pass (ms),
// the most one read takes, and the counts that recognise a receiver.
constexpr int32_t kVelocidadesDeteccion[] = {4800, 9600, 19200};
// Every port gets the short wait before any port gets the long one. With three speeds a silent
// port costs about 1.5 s in the first pass and about 12 s in the second.
constexpr int kEsperasDeteccion[] = {500, 4000};
constexpr int kMaxBytesDeteccion = 1000;
constexpr size_t kMinBytesNMEA = 40;
constexpr int kMaxAltosNMEA = 10;
constexpr size_t kMinBytesSirf = 20;
constexpr int kMinAltosSirf = 4;

// The operation's argument as a T; a missing one fails the operation.
template <class T>
T& Argumento_De(void* argumento)
{
    // Only a null is caught here. The cast trusts that the creator passed the type that Ejecuta
    // names for this Operacion.
    if (!argumento) Lanza_ErrorPr(0, "TThreadComm: the operation has no argument", "");
    return *static_cast<T*>(argumento);
}

}  // namespace

// Keeps bare pointers to poster and argumento and deletes neither: both must outlive the thread,
// which uses them until its last message. What an operation receives is written straight into
// argumento.
TThreadComm::TThreadComm(TEventoGPS* poster, int operacion, void* argumento, int indice_puerto)
    : TThreadOLM("TThreadComm"), Operacion(operacion), Argumento(argumento), Indice_Puerto(indice_puerto),
      Evento(poster)
{
}

TThreadComm::~TThreadComm()
{
    // The end message is the thread's last post, but the thread still leaves Run and the start
    // routine after it: wait for that before any member goes.
    if (handle != nullptr && thread_id != plat::CurrentThreadId()) {
        // The test above leaves out a thread that deletes its own object, since joining itself
        // would wait for ever.
        plat::JoinThread(handle);
        handle = nullptr;
    }
}

// Only asks for the stop and returns at once; Run still winds up and posts its closing message, so
// the object must stay until then.
void TThreadComm::Para()
{
    // Two signals are needed: downloads, the port scan and the track choice watch Parar, while the
    // position and clock questions are handed Monitor.
    Parar.store(true);
    Monitor.Cancelar();
}

// Takes over texto, which travels in lParam. A post that answers non-zero passes it to the
// receiver, who must delete it; with no poster or a refused post it is deleted here.
void TThreadComm::Envia_Propio(uint32_t mensaje, uintptr_t wParam, DString* texto)
{
    if (!texto) return;
    if (!Evento || Evento->Envia_Mensaje(mensaje, wParam, reinterpret_cast<intptr_t>(texto)) == 0) delete texto;
}

// Posts a heap copy, so the caller's text may go at once. Here the text travels in wParam, unlike
// in Envia_Propio, and lParam is left for a number; ownership passes in the same way.
void TThreadComm::Envia_Texto(uint32_t mensaje, const char* texto, intptr_t lParam)
{
    auto* copia = new (std::nothrow) DString(texto);
    if (!copia) return;
    if (!Evento || Evento->Envia_Mensaje(mensaje, reinterpret_cast<uintptr_t>(copia), lParam) == 0) delete copia;
}

// The thread's exit value is 1 whether it worked or not; the outcome is the wParam of kMensajeFin
// (1 success, 0 failure) and its text.
int TThreadComm::Run()
{
    plat::SetThreadPriority(plat::kThreadPriorityHighest);
    DString textos[4];
    // When Conecta fails it has already closed the port and posted its own message, so leaving
    // here keeps a second closing message from following.
    if (Operacion != kOpAutoDetecta && !Conecta(textos)) return 1;
    TProtocolo* protocolo = Protocolo_Puerto(Indice_Puerto);
    bool exito = true;
    DString resultado;
    try {
        // Raised inside the try so that a missing protocol ends like any other failure, with a
        // message.
        if (!protocolo) Lanza_ErrorPr(0, "TThreadComm: no protocol list", "");
        Ejecuta(*protocolo, textos, resultado);
    } catch (const TErrorPr& e) {
        exito = false;
        resultado = e.Mensaje;
    } catch (const TXErrorRScom& e) {
        exito = false;
        DString t;
        e.Texto_Error(t);
        resultado = "TXErrorRScom error:";
        resultado += t;
    } catch (const char* t) {
        exito = false;
        // The thrown text "VDGerr:12" becomes "Error vectores_dg, id=12", and "abc" becomes
        // "TThreadComm::Run () (2),=abc". The (2) marks the operation phase; Conecta writes (1)
        // for the connecting phase.
        if (const char* id = Id_Vectores(t)) {
            resultado = "Error vectores_dg, id=";
            resultado += id;
        } else {
            resultado = "TThreadComm::Run () (2),=";
            resultado += t ? t : "";
        }
    } catch (...) {
        exito = false;
        resultado = "Error indeterminado 2 (...) ";
    }
    // Reached after success and failure alike. Whatever is thrown while winding up is swallowed,
    // so the outcome already held in exito and resultado stands.
    try {
        if (protocolo) protocolo->Desconecta(Puerto);
        Puerto.Cierra();
    } catch (...) {
    }
    // The last act: the dialog may delete this object as soon as it has the message.
    Envia_Propio(kMensajeFin, exito ? 1 : 0, new (std::nothrow) DString(resultado));
    return 1;
}

// Turns every exception into text, so none leaves it. True means the port is open, the protocol
// connected and the product text in textos[0]; false means the port was closed and the failure
// posted.
bool TThreadComm::Conecta(DString textos[4])
{
    std::unique_ptr<DString> producto(new (std::nothrow) DString());
    DString fallo;
    try {
        if (!producto) Lanza_ErrorPr(0, "TThreadComm: out of memory", "");
        TErrorPr error;
        // The null protocol selects the one of the port record, and Parar lets a stop cancel the
        // connecting.
        if (Abre_Puerto_Protocolo(nullptr, Evento, *producto, &Parar, Operacion, Indice_Puerto, Puerto, error)) {
            // Copied before the post, because the receiver may delete its string as soon as it has
            // it. The release below ends the unique_ptr's hold for the same reason.
            textos[0] = *producto;
            DString* enviado = producto.release();
            if (!Evento || Evento->Envia_Mensaje(kMensajeConectado, reinterpret_cast<uintptr_t>(enviado), 0) == 0)
                delete enviado;
            return true;
        }
        fallo = error.Mensaje;
    } catch (const TXErrorRScom& e) {
        DString t;
        e.Texto_Error(t);
        fallo = "Error TXErrorRScom 1 in TThreadComm::Run ()";
        fallo += t;
    } catch (const TErrorPr& e) {
        fallo = e.Mensaje;
    } catch (const char* t) {
        if (const char* id = Id_Vectores(t)) {
            fallo = "Error vectores_dg 1, in TThreadComm::Run ()  id=";
            fallo += id;
        } else {
            fallo = "TThreadComm::Run () (1),=";
            fallo += t ? t : "";
        }
    } catch (...) {
        fallo = "Undefined Error 1 (...) in TThreadComm::Run () ";
    }
    // The port is closed before the message goes, since the object may be deleted once the
    // receiver has it.
    try {
        Puerto.Cierra();
    } catch (...) {
    }
    // The last act of a failed connection.
    Envia_Texto(kMensajeFalloConexion, fallo.c_str());
    return false;
}

// Returning normally means success, and any failure has to be thrown. resultado stays empty except
// for setting the clock and for detection, whose text goes out with the end message.
void TThreadComm::Ejecuta(TProtocolo& protocolo, DString textos[4], DString& resultado)
{
    switch (Operacion) {
    case kOpEnviaBalizas:
        protocolo.Envia_Balizas(Evento, Argumento_De<TBalizas>(Argumento), Puerto, &Parar);
        break;
    case kOpRecibeTracks:
    case kOpRecibeTracks2:
        Recibe_Tracks(protocolo, Argumento_De<TPeticionTracks>(Argumento), textos);
        break;
    case kOpEnviaTracks:
        protocolo.Envia_Tracks(Evento, Argumento_De<VectorP<TVolGPS>>(Argumento), Puerto, &Parar);
        break;
    case kOpIdentifica:
        Identifica(protocolo, Argumento_De<TPeticionIdentifica>(Argumento), textos);
        break;
    case kOpRecibeBalizas:
        protocolo.Recibe_Balizas(Evento, Argumento_De<TBalizas>(Argumento), Puerto, &Parar);
        break;
    case kOpEnviaRutas:
        protocolo.Envia_Rutas(Evento, Argumento_De<VectorP<TRuta>>(Argumento), Puerto, &Parar);
        break;
    case kOpRecibeRutas:
        protocolo.Recibe_Rutas(Evento, Argumento_De<VectorP<TRuta>>(Argumento), Puerto, &Parar);
        break;
    case kOpRecibeBalizasTrack:
        Recibe_Balizas_Track(protocolo, Argumento_De<TPeticionBalizasTrack>(Argumento), textos);
        break;
    case kOpPonHora:
        // Pon_Hora answers false without throwing, so its text is thrown here; otherwise Run would
        // report success.
        if (!Pon_Hora(protocolo, resultado)) Lanza_ErrorPr(0, resultado.c_str(), "");
        break;
    case kOpEnviaIdentificador:
        protocolo.Envia_Identificador(Argumento_De<DString>(Argumento), Puerto);
        break;
    case kOpBorraTracks: protocolo.Borra_Tracks(Puerto); break;
    case kOpApagaGPS: protocolo.Apaga_GPS(Puerto); break;
    // Connecting was the whole operation and Run has already done it through Conecta.
    case kOpConecta:
    case kOpConecta2:
    case kOpConecta3:
    case kOpNada: break;
    case kOpLeePosicion: {
        TErrorPr error;
        // Lee_Posicion fills error only when it answers false, and Lanza turns that into the
        // exception Run expects.
        if (!Lee_Posicion(protocolo, Puerto, Monitor, error)) error.Lanza();
        break;
    }
    case kOpEnviaBaliza: protocolo.Envia_Baliza(Puerto, Argumento_De<TBaliza>(Argumento)); break;
    case kOpBorraBalizas: protocolo.Borra_Balizas(Puerto); break;
    case kOpBorraRutas: protocolo.Borra_Rutas(Puerto); break;
    case kOpAutoDetecta: {
        TDatosAutoDetecta& datos = Argumento_De<TDatosAutoDetecta>(Argumento);
        AutoDetecta(datos);
        // The caller gets the details in its own record; the throw makes the end message a failure
        // carrying the same text.
        if (!datos.Encontrado) Lanza_ErrorPr(0, datos.Error.c_str(), "");
        resultado = datos.Protocolo;
        break;
    }
    default: MessageBox_Ansi(nullptr, "mensaje no tratado", "Run", 0); break;
    }
}

// Judges by counts over the whole block, so reading may begin in the middle of a sentence or
// packet. Null means not recognised, which is also the answer for an empty block.
const char* TThreadComm::Reconoce_Receptor(const std::string& bytes)
{
    int dolares = 0, comas = 0, altos = 0, finales = 0;
    bool par_sirf = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        dolares += c == '$';
        comas += c == ',';
        altos += c >= 128;
        finales += c == '\r' || c == '\n';
        // Noise of a receiver read at the wrong speed holds A0 and A2 too, but apart.
        if (c == 0xA0 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) == 0xA2) par_sirf = true;
    }
    // A few high bytes are tolerated as line noise: 60 bytes with one '$', some commas, a line end
    // and 3 high bytes are "NMEA", but with 11 high bytes they are not.
    if (bytes.size() >= kMinBytesNMEA && altos <= kMaxAltosNMEA && dolares > 0 && comas > 0 && finales > 0)
        return "NMEA";
    // The adjacent pair supplies two of the four high bytes needed, so the pair in otherwise plain
    // text is not enough.
    if (bytes.size() >= kMinBytesSirf && altos >= kMinAltosSirf && par_sirf) return "Sirf";
    return nullptr;
}

// Leaves Puerto closed on every path. The first block recognised ends the search, so a receiver on
// a later port is not looked for.
void TThreadComm::AutoDetecta(TDatosAutoDetecta& datos)
{
    // Clears what an earlier search left, so the caller never sees an old result beside a new
    // error.
    datos = TDatosAutoDetecta();
    VectorP<TDescPuertoSerie> lista(16, 16, true);
    Enumera_Puertos_Serie(lista);
    const TConfigPuerto defecto(nullptr);
    for (int espera : kEsperasDeteccion) {
        for (int i = lista.First_Index(); i < lista.First_Index() + lista.Num() && !Parar.load(); ++i) {
            if (!lista.Existe(i)) continue;
            const int32_t puerto = lista[i].Puerto;
            // The try surrounds a single port, so one that fails does not end the scan of the
            // others.
            try {
                Anuncia_Busqueda(puerto, kVelocidadesDeteccion[0]);
                TErrorPr error;
                if (!Abre_Para_Busqueda(kVelocidadesDeteccion[0], puerto, Puerto, defecto, error)) continue;
                for (size_t v = 0; v < std::size(kVelocidadesDeteccion) && !Parar.load(); ++v) {
                    if (v > 0) {
                        Anuncia_Busqueda(puerto, kVelocidadesDeteccion[v]);
                        // A quiet failure leaves the speed loop for the Cierra below, and the scan
                        // goes on with the next port.
                        if (!Puerto.Reabre(kVelocidadesDeteccion[v], false)) break;
                    }
                    // Only what arrives at the speed tried counts: bytes the line held from
                    // before (sent at another speed, or before the port was opened) go.
                    Puerto.Purga(false);
                    // Fresh for each speed: bytes read at two speeds must not be counted together.
                    std::string leido;
                    // A failed read answers -1 instead of throwing; leido is then judged as it is
                    // and the next speed follows.
                    Puerto.Lee(espera, leido, kMaxBytesDeteccion, false);
                    if (const char* protocolo = Reconoce_Receptor(leido)) {
                        datos.Encontrado = true;
                        datos.Puerto = puerto;
                        datos.Velocidad = kVelocidadesDeteccion[v];
                        datos.Protocolo = protocolo;
                        Puerto.Cierra();
                        return;
                    }
                }
            } catch (const TErrorPr&) {
                // A port that does not open or reopen is skipped.
            } catch (const TXErrorRScom&) {
                // A device gone while it was read.
            }
            // Closed before the next port is tried, because opening a port that is still open is
            // an error of its own.
            Puerto.Cierra();
        }
    }
    // Reached only when nothing was recognised; a raised Parar tells a cancelled search from one
    // that found no receiver.
    datos.Error = Texto_Idioma_GPS(Parar.load() ? kIdiConexionCancelada : kIdiNingunReceptorDetectado);
}

void TThreadComm::Anuncia_Busqueda(int32_t puerto, int32_t velocidad)
{
    DString texto;
    // Port numbers count from 0 and the text from 1: port 3 at 9600 shows as "COM4  9600".
    texto.Dsprintf("COM%d  %d", puerto + 1, velocidad);
    Envia_Texto(kMensajeTextoEstado, Formatea_Idioma(Texto_Idioma_GPS(kIdiProbandoPuerto), {texto.c_str()}).c_str());
}

// Name and id are asked of the protocol for the open port, so this must run before Run disconnects
// it.
void TThreadComm::Marca_Origen(TProtocolo& protocolo, TVolGPS& track, const DString textos[4])
{
    track.Set_Source_Device(protocolo.Nombre(Puerto).c_str(), textos[0].c_str(), textos[1].c_str(), textos[2].c_str(),
                            protocolo.Id(Puerto).c_str());
}

void TThreadComm::Recibe_Tracks(TProtocolo& protocolo, TPeticionTracks& peticion, const DString textos[4])
{
    if (!peticion.tracks) Lanza_ErrorPr(0, "TThreadComm: the operation has no argument", "");
    VectorP<TVolGPS>& lista = *peticion.tracks;
    // The choice comes first because the download needs it; -1 means the device offered no list.
    const int n = Lista_Tracks(protocolo);
    // An empty list gets one track, so that there is a first one to mark and to receive into.
    if (lista.Num() == 0) lista.Inserta_En(Verifica_Ptr(new (std::nothrow) TVolGPS(nullptr)));
    // Marked before the download so that the origin is already set while data arrives, and all are
    // marked again afterwards because the download may have added tracks.
    Marca_Origen(protocolo, lista[lista.First_Index()], textos);
    protocolo.Recibe_Tracks(Evento, lista, Puerto, &Parar, peticion.flag, n);
    for (int i = lista.First_Index(); i < lista.First_Index() + lista.Num(); ++i)
        if (lista.Existe(i)) Marca_Origen(protocolo, lista[i], textos);
}

// Gets the waypoints, then the track, over one connection. The track is chosen first, so the user
// is not asked between the two downloads.
void TThreadComm::Recibe_Balizas_Track(TProtocolo& protocolo, TPeticionBalizasTrack& peticion,
                                       const DString textos[4])
{
    if (!peticion.track || !peticion.balizas) Lanza_ErrorPr(0, "TThreadComm: the operation has no argument", "");
    const int n = Lista_Tracks(protocolo);
    // A protocol lacking either ability skips the waypoints, and the track is still received.
    if (protocolo.Tracks_Con_Balizas() && protocolo.Admite_Recibir_Balizas(&Puerto))
        protocolo.Recibe_Balizas(Evento, *peticion.balizas, Puerto, &Parar);
    // A stop between the two downloads ends the operation as any other stop does.
    if (Parar.load()) Lanza_ErrorPr(0, Texto_Idioma_GPS(kIdiConexionCancelada), "");
    if (Evento) Evento->Envia_Mensaje(kMensajeSiguienteFase, 0, 0);
    // A one-element list that only lends the caller's track to Recibe_Tracks, which takes a list;
    // the track has to remain when lista goes.
    VectorP<TVolGPS> lista(1, 1, false);
    lista.Inserta_En(peticion.track);
    Marca_Origen(protocolo, *peticion.track, textos);
    protocolo.Recibe_Tracks(Evento, lista, Puerto, &Parar, false, n);
}

void TThreadComm::Identifica(TProtocolo& protocolo, TPeticionIdentifica& peticion, DString textos[4])
{
    // Asks the device only when connecting gave no product text. Otherwise the texts after the
    // first stay empty.
    if (textos[0].IsEmpty()) protocolo.Identifica(Evento, textos[0], Puerto, &Parar, false);
    // The requester leaves null the texts it does not want.
    for (int i = 0; i < 4; ++i)
        if (peticion.textos[i]) *peticion.textos[i] = textos[i];
}

// Answers by false and a text instead of throwing, which Ejecuta turns into a failure.
bool TThreadComm::Pon_Hora(TProtocolo& protocolo, DString& resultado)
{
    VectorDatosGPSActual lista;
    TErrorPr error;
    try {
        protocolo.Pregunta_Datos_Actual(lista, Puerto, &Monitor, false, error, nullptr);
    } catch (...) {
        // An exception counts as no fix, so it ends in the same text as a receiver without a
        // position.
        lista.Ultimo().Fix = false;
    }
    const TDatosGPSActual& ultimo = lista.Ultimo();
    // A fix whose time has no date (a GGA alone) cannot set the clock either.
    if (ultimo.Fix && ultimo.Hora.Set_Hora_PC()) {
        DString linea("TThreadComm: the engine clock was set to the GPS time ");
        DString hora;
        ultimo.Hora.Format_DateTime_ISO(hora);
        linea << hora.c_str() << " (an offset of the engine's clock; the host clock is unchanged)";
        RegistraComun(linea.c_str(), true);
        resultado = Texto_Idioma_GPS(kIdiHoraPuesta);
        return true;
    }
    resultado = Texto_Idioma_GPS(kIdiHoraSinFix);
    return false;
}

// Asks again until a fix or a stop; a failed question does not end the wait.
bool TThreadComm::Lee_Posicion(TProtocolo& protocolo, TPuertoCom& puerto, TMonitorProc& monitor, TErrorPr& error)
{
    bool fix = false;
    DString fallo;
    do {
        VectorDatosGPSActual lista;
        // Shows the failure of the round before, or the plain waiting text in the first round and
        // after an answer.
        Envia_Texto(kMensajeTextoEspera, fallo.IsEmpty() ? Texto_Idioma_GPS(kIdiEsperandoPosicion) : fallo.c_str());
        TErrorPr e;
        if (!protocolo.Pregunta_Datos_Actual(lista, puerto, &monitor, true, e, Evento)) {
            fallo = e.Mensaje;
        } else {
            fallo = "";
            const TDatosGPSActual& r = lista.Ultimo();
            fix = r.Fix;
            if (!fix && (!r.Texto_Satelites.IsEmpty() || !r.Texto_GSA.IsEmpty())) {
                Texto_Satelites = r.Texto_Satelites;
                Texto_Satelites += r.Texto_GSA;
                // Cut after both texts are joined, so the limit holds for the whole message.
                if (Texto_Satelites.strlen() > kMaxTextoSatelites) Texto_Satelites = Texto_Satelites.Mid(0, kMaxTextoSatelites);
                Envia_Texto(kMensajeSatelites, Texto_Satelites.c_str(), fix ? 1 : 0);
            }
        }
        // Each round restarts the system's idle time, so that the device does not go to sleep
        // during a long wait.
        plat::SystemIdleTimerReset();
        // The dialog's stop flag stops the monitor too.
        if (Parar.load() && !monitor.HayStop()) monitor.Cancelar();
    } while (!fix && !monitor.HayStop());
    protocolo.Desconecta(puerto);
    // A fix that arrives together with a stop still counts as success.
    if (monitor.HayStop() && !fix) {
        error = TErrorPr(0, Texto_Idioma_GPS(kIdiConexionCancelada), "");
        return false;
    }
    return true;
}

// Lets the user choose among the device's tracks and blocks until the answer. Returns the answer,
// or -1 without asking when the list is empty; cancelling throws.
int TThreadComm::Lista_Tracks(TProtocolo& protocolo)
{
    Envia_Texto(kMensajeTextoEstado, Texto_Idioma_GPS(kIdiLeyendoListaTracks));
    Tracks_Disp.Vacia(true);
    protocolo.Lista_Tracks(Puerto, Tracks_Disp);
    if (Tracks_Disp.Num() == 0) return -1;
    // Set before the post: an answer given while the message is being handled would otherwise be
    // overwritten and the wait would never see it.
    Respuesta_Track.store(kEleccionTrackPendiente);
    // The receiver gets the addresses of two members: it reads the list and stores its choice in
    // Respuesta_Track, which ends the wait below.
    if (Evento)
        Evento->Envia_Mensaje(kMensajeEleccionTrack, reinterpret_cast<uintptr_t>(&Respuesta_Track),
                              reinterpret_cast<intptr_t>(&Tracks_Disp));
    while (Respuesta_Track.load() == kEleccionTrackPendiente && !Parar.load()) plat::Sleep(kSondeoEleccion);
    const int respuesta = Respuesta_Track.load();
    // A stop wins over an answer: with choice 2 stored and Parar raised, the operation is
    // cancelled.
    if (Parar.load() || respuesta == kEleccionTrackCancelada)
        Lanza_ErrorPr(0, Texto_Idioma_GPS(kIdiConexionCancelada), "");
    return respuesta;
}

// Works without a connection, from Operacion and Argumento alone. On false, texto is left empty.
bool TThreadComm::Titulo_Operacion(DString& texto) const
{
    texto = "";
    switch (Operacion) {
    case kOpEnviaBalizas:
    case kOpNada: texto = Texto_Idioma_GPS(kIdiComanda1005); break;
    case kOpRecibeTracks:
    case kOpRecibeTracks2: {
        texto = Texto_Idioma_GPS(kIdiComanda1001);
        // Argumento may be null here, unlike in Ejecuta; the title then simply lacks the name.
        const auto* peticion = static_cast<const TPeticionTracks*>(Argumento);
        if (peticion && peticion->tracks && peticion->tracks->Num() > 0) {
            const TVolGPS& primero = (*peticion->tracks)[peticion->tracks->First_Index()];
            if (!primero.Get_Nombre().IsEmpty()) texto << ": " << primero.Get_Nombre().c_str();
        }
        break;
    }
    case kOpEnviaTracks: texto = Texto_Idioma_GPS(kIdiComanda756); break;
    case kOpIdentifica: texto = Texto_Idioma_GPS(kIdiComanda1010); break;
    case kOpRecibeBalizas: {
        texto = Texto_Idioma_GPS(kIdiComanda1002);
        const auto* balizas = static_cast<const TBalizas*>(Argumento);
        if (balizas && !balizas->Get_Nombre().IsEmpty()) texto << ": " << balizas->Get_Nombre().c_str();
        break;
    }
    case kOpEnviaRutas: texto = Texto_Idioma_GPS(kIdiComanda855); break;
    case kOpRecibeRutas: texto = Texto_Idioma_GPS(kIdiComanda1003); break;
    case kOpRecibeBalizasTrack: texto = Texto_Idioma_GPS(kIdiTituloBalizasTrack); break;
    case kOpPonHora: texto = Texto_Idioma_GPS(kIdiComanda1012); break;
    case kOpEnviaIdentificador: texto = Texto_Idioma_GPS(kIdiComanda1018); break;
    case kOpBorraTracks: texto = Texto_Idioma_GPS(kIdiComanda1015); break;
    case kOpApagaGPS: texto = Texto_Idioma_GPS(kIdiComanda1011); break;
    case kOpConecta: texto = Texto_Idioma_GPS(kIdiTituloConecta); break;
    case kOpLeePosicion: texto = Texto_Idioma_GPS(kIdiTituloLeePosicion); break;
    case kOpBorraBalizas: texto = Texto_Idioma_GPS(kIdiComanda1016); break;
    case kOpBorraRutas: texto = Texto_Idioma_GPS(kIdiComanda1017); break;
    // Operations with no case above, such as kOpAutoDetecta, have no title.
    default: return false;
    }
    DString limpio;
    // Drops the menu's '&' key marks, so "&Send" becomes "Send". The name is already appended, so
    // a track called "A&B" shows as "AB".
    for (const char* c = texto.c_str(); *c; ++c)
        if (*c != '&') limpio << *c;
    texto = limpio;
    return true;
}
