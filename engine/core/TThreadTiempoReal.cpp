/*
 * Runs one position source on a thread of its own. Inicia clears the flags and starts the thread;
 * Run then has Ejecuta open the port and repeat Lee_Datos, Reparte_Datos and Mantener_Despierto
 * until parar is set or reading fails for good. Pon_Ultimo carries records to the copy that other
 * threads read and to the fleet, while the notices go through evento. Parate sets parar and waits
 * for terminado, which Run sets as its last step. cs_ultimo guards one thread's last record,
 * cs_error the error record that all these threads share.
 */
#include "core/TThreadTiempoReal.h"

#include <atomic>
#include <new>

#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TPantallaEnergia.h"
#include "core/TControlFlota.h"
#include "core/TEventoGPS.h"
#include "core/TThreadPitidos.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocolo.h"
#include "gps/TPuertoCom.h"
#include "gps/TThreadComm.h"
#include "platform/power/IdleTimer.h"
#include "platform/sound/MessageBeep.h"
#include "platform/threads/Priority.h"

namespace {

// Atomic, so Set_Fabrica can swap the maker while another thread is in Crea.
std::atomic<TThreadTiempoReal::Fabrica> fabrica{nullptr};

// The error record every thread's error notice points at, and the lock of its writers and
// readers.
TErrorTiempoReal error_compartido;
TCriticalSection cs_error;

// The read limits: tries per read, and per read of a protocol without a port.
constexpr int kIntentos = 20;
constexpr int kIntentosSinPuerto = 200;
// Parate's round and the rounds after which it reports that the thread does not answer.
constexpr uint32_t kEsperaParate = 100;
constexpr int kRondasSinRespuesta = 100;

// The record carries a position fix.
bool Con_Posicion(const TDatosGPSActual& r)
{
    return r.Fix;
}

}  // namespace

TThreadTiempoReal::TThreadTiempoReal(int source, TControlFlota* fleet)
    : TThreadOLM("TThreadTiempoReal"), fuente(source), flota(fleet), puerto(new TPuertoCom())
{
}

TThreadTiempoReal::~TThreadTiempoReal()
{
    // Returns at once for a thread that never started, because terminado begins as true.
    Parate();
    // Run has finished; the start routine's last steps end before the members go.
    if (handle != nullptr) {
        plat::JoinThread(handle);
        handle = nullptr;
    }
}

bool TThreadTiempoReal::Arranca(void* parameter)
{
    return Inicia(static_cast<TEventoGPS*>(parameter));
}

void TThreadTiempoReal::Para()
{
    Parate();
}

void TThreadTiempoReal::Registro_Actual(TDatosGPSActual& out) const
{
    TLock l(&cs_ultimo, true);
    out = ultimo;
}

bool TThreadTiempoReal::Inicia(TEventoGPS* poster)
{
    RegistraComun("Orden MovingMap thread Inicia", true);
    // An ended run's thread may still be leaving its start routine: it is joined first.
    if (handle != nullptr && terminado.load()) {
        plat::JoinThread(handle);
        handle = nullptr;
    }
    // The flags are set before Start: a short run could otherwise set terminado first and have it
    // overwritten with false, and Parate would then wait forever.
    parar = false;
    terminado = false;
    evento = poster;
    // Undoes the Cancelar of an earlier Parate, which would otherwise carry over into the new run.
    monitor.Reset();
    despertar.Reset();
    if (Start()) return true;
    // No thread exists to set the flag, so it is restored here; a later Parate or the destructor
    // would otherwise never return.
    terminado = true;
    return false;
}

// Must not be called on the thread itself, which would wait for a flag that only the end of its
// own Run sets.
void TThreadTiempoReal::Parate()
{
    RegistraComun("Orden MovingMap thread Parate", true);
    parar = true;
    monitor.Cancelar();
    int rondas = 0;
    while (!terminado.load()) {
        plat::Sleep(kEsperaParate);
        parar = true;
        // Signalled again in every round, since the thread may enter another wait after an earlier
        // signal.
        despertar.Set();
        // The equality test logs the line once, at round 100 (100 rounds of 100 ms), while the
        // loop goes on.
        if (++rondas == kRondasSinRespuesta) RegistraComun("TThreadTiempoReal no responde!", true);
    }
}

void TThreadTiempoReal::Stopped()
{
    terminado = true;
}

void TThreadTiempoReal::Copia_Error(TErrorTiempoReal& out)
{
    TLock l(&cs_error, true);
    out = error_compartido;
}

const TErrorTiempoReal* TThreadTiempoReal::Direccion_Error()
{
    return &error_compartido;
}

void TThreadTiempoReal::Pon_Ultimo(const TDatosGPSActual& record)
{
    {
        TLock l(&cs_ultimo, true);
        ultimo = record;
    }
    // Called after the inner block has released cs_ultimo. A fleet thread may wait for that lock
    // in Registro_Actual with the fleet's lock held, so calling the fleet under it could deadlock.
    if (flota) flota->Nuevo_Punto(record);
}

void TThreadTiempoReal::Notifica_Datos()
{
    if (evento) evento->Envia_Mensaje_Unico_Param(WM_POSTIEMPOREAL, kTiempoReal_Datos, 0);
}

void TThreadTiempoReal::Notifica_Error(const char* texto)
{
    {
        TLock l(&cs_error, true);
        error_compartido.Puerto = fuente;
        error_compartido.Flag = 1;
        error_compartido.Texto = texto;
    }
    if (evento) {
        // The record is static, so the address in the message stays valid after this thread object
        // is gone. A later failure overwrites the record, so a slow reader gets the newest error.
        evento->Envia_Mensaje_Unico_Param(WM_POSTIEMPOREAL, kTiempoReal_Error,
                                          reinterpret_cast<intptr_t>(&error_compartido));
    }
}

void TThreadTiempoReal::Cierra_Conexion()
{
    if (conectado && protocolo) {
        // An exception while disconnecting is swallowed so that the port is still closed below.
        try {
            protocolo->Desconecta(*puerto);
        } catch (...) {
        }
    }
    conectado = false;
    puerto->Cierra();
}

int TThreadTiempoReal::Run()
{
    bool por_parada = false;
    try {
        por_parada = Ejecuta();
    } catch (const TErrorPr& e) {
        Notifica_Error(e.Mensaje.c_str());
    } catch (...) {
        Notifica_Error("Undefined error 2 in TThreadTiempoReal::Run");
    }
    // The port holds the address of a field inside a record of lote, so it is cleared before the
    // batch is emptied.
    puerto->Estado_Registro = nullptr;
    try {
        lote.Vacia();
    } catch (...) {
    }
    Cierra_Conexion();
    if (por_parada) RegistraComun("EndThread3", true);
    // Set after all cleanup, because whoever waits in Parate may go on to restart or destroy the
    // object.
    terminado = true;
    return por_parada ? 1 : 0;
}

bool TThreadTiempoReal::Ejecuta()
{
    plat::OsVersionInfo version{};
    // A failed version query counts as a newer system; only a reported major version of 3 or less
    // leaves the priority alone.
    if (!plat::GetVersionEx(&version) || version.major > 3) {
        plat::SetThreadPriority(plat::kThreadPriorityAboveNormal);
        priorizado = true;
    } else {
        RegistraComun("PocketPC2002, no priorized threads!", true);
        priorizado = false;
    }
    RegistraComun("MovingMap thread starts", true);

    protocolo = Protocolo_Puerto(fuente);
    TDatosGPSActual anuncio;
    // Published before the port is opened, so readers see state 2 until a read sets 1 (data) or 0
    // (failed).
    anuncio.Estado = 2;
    if (protocolo) anuncio.Id_Origen = protocolo->Nombre_Protocolo;
    Pon_Ultimo(anuncio);
    Notifica_Datos();
    if (!protocolo) {
        Notifica_Error("No GPS protocol is configured");
        return false;
    }

    // The current record exists from the connection on: the port may mark it while the receiver
    // is silent.
    if (lote.Num() == 0) lote.Inserta_En(Verifica_Ptr(new (std::nothrow) TDatosGPSActual()));
    TDatosGPSActual& actual = lote[lote.First_Index()];
    puerto->Estado_Registro = &actual.Estado;
    DString producto;
    TErrorPr error;
    if (!Abre_Puerto_Protocolo(protocolo, evento, producto, &parar, kOpLeePosicion, fuente, *puerto, error)) {
        // An open that a stop cancelled is no failure of the source.
        if (!parar.load()) Notifica_Error(error.Mensaje.c_str());
        return false;
    }
    conectado = true;
    actual.Id_Origen = protocolo->Id_Datos(*puerto);
    actual.Satelites = -1;
    actual.HDOP = -1;
    actual.Velocidad = -1;
    RegistraComun("Thread Connected", true);

    while (!parar.load()) {
        // The first record stays because the port still points at its Estado.
        lote.Borra_Excepto_Primero();
        fase = 2;
        hora_ciclo.Set_Ahora();
        const bool leido = Lee_Datos();
        fase = 0;
        if (!leido) {
            // A read that a stop cut short ends the loop as the stop does.
            if (parar.load()) break;
            // Lee_Datos has already posted the error, so nothing is reported here.
            return false;
        }
        Reparte_Datos();
        Mantener_Despierto();
    }
    RegistraComun("Fin bucle ppal MovingMap thread", true);
    return true;
}

bool TThreadTiempoReal::Lee_Datos()
{
    ultimo_error = "";
    int intentos = 0;
    int limite = kIntentos;
    try {
        while (!parar.load()) {
            hora_ciclo.Set_Ahora();
            TErrorPr error;
            bool lanzado = false;
            bool leido = false;
            try {
                leido = protocolo->Pregunta_Datos_Actual(lote, *puerto, &monitor, false, error, evento);
            } catch (const TErrorPr& e) {
                error = e;
                lanzado = true;
            }
            if (lote.Num() == 0) lote.Inserta_En(Verifica_Ptr(new (std::nothrow) TDatosGPSActual()));
            // The current record is the first one, which every cycle keeps.
            TDatosGPSActual& actual = lote[lote.First_Index()];
            // The protocol call may have changed the batch, so the port is pointed at the current
            // first record again after each try.
            puerto->Estado_Registro = &actual.Estado;
            if (leido) {
                actual.Estado = 1;
                return true;
            }
            actual.Estado = 0;
            ultimo_error = error.Mensaje;
            // Each failed try is published as state 0. The next good read therefore counts as a
            // new connection in Reparte_Datos.
            Pon_Ultimo(actual);
            // An error that forbids a retry (a final one, with its text) ends the source at once.
            if (!error.Reintentable() && !error.Mensaje.IsEmpty() && !parar.load()) {
                Notifica_Error(error.Mensaje.c_str());
                return false;
            }
            // The first two failures pass quietly; from the third on (intentos is 2) each one
            // beeps and posts a notice.
            if (intentos >= 2) {
                plat::MessageBeep(0);
                Notifica_Datos();
            }
            ++intentos;
            if (!protocolo->Usa_Puerto()) {
                limite = kIntentosSinPuerto;
                // Waits on the event instead of sleeping, so Parate can cut the pause short. A try
                // that threw is repeated sooner than one that just returned false.
                despertar.Wait(lanzado ? 1000 : 2000);
            }
            // intentos is already counted up, so a source with a port gets exactly 20 tries before
            // the last error text is posted below.
            if (intentos >= limite) break;
        }
    } catch (const TXErrorRScom& e) {
        // Only TErrorPr is retried inside the loop; this exception ends the source at once.
        DString texto;
        e.Texto_Error(texto);
        Notifica_Error(texto.c_str());
        return false;
    } catch (...) {
        DString texto("Undefined error 1 in TThreadTiempoReal::Run");
        texto << " tr=" << intentos;
        Notifica_Error(texto.c_str());
        return false;
    }
    if (!parar.load()) Notifica_Error(ultimo_error.c_str());
    return false;
}

void TThreadTiempoReal::Reparte_Datos()
{
    fase = 1;
    alimentados = 0;
    tam_lote = lote.Num();
    bool nuevo = false;
    for (int i = lote.First_Index(); i < lote.First_Index() + lote.Num(); ++i) {
        if (!lote.Existe(i)) continue;
        const TDatosGPSActual& r = lote[i];
        if (Con_Posicion(r) && flota && flota->Recibe_Datos(fuente, r)) nuevo = true;
        // A stop drops the rest of the batch and leaves the last record as it was.
        if (parar.load()) {
            fase = 0;
            return;
        }
        ++alimentados;
    }
    bool conectado_antes, posicion_antes;
    {
        // The old link and fix are read before Pon_Ultimo overwrites them; the sound choice below
        // compares old with new.
        TLock l(&cs_ultimo, true);
        conectado_antes = ultimo.Estado == 1;
        posicion_antes = Con_Posicion(ultimo);
    }
    fase = 0;
    const TDatosGPSActual& nuevo_ultimo = lote.Ultimo();
    Pon_Ultimo(nuevo_ultimo);
    const bool posicion_ahora = Con_Posicion(nuevo_ultimo);
    const bool conectado_ahora = nuevo_ultimo.Estado == 1;
    // Without a fix, notices are spaced by record time. After one at 10.0 s, a record at 11.0 s
    // posts none and one at 12.0 s does, being more than 1.5 s later.
    if (!posicion_ahora) nuevo = (nuevo_ultimo.Hora - hora_ultimo_aviso).seconds > 1.5;
    if (nuevo || !conectado_ahora) {
        Notifica_Datos();
        hora_ultimo_aviso = nuevo_ultimo.Hora;
    }

    // Records that name a mobile play no status sound.
    if (!nuevo_ultimo.Nombre_Movil.IsEmpty()) return;
    if (Config && !static_cast<bool>(Config->TiempoReal.Voice_Message_GPS_Connect)) return;
    const int sonido = Sonido_Cambio(conectado_antes, posicion_antes, conectado_ahora, posicion_ahora);
    if (sonido != 0 && Thread_Pitidos) Thread_Pitidos->Sonido_Estado_GPS(sonido);
}

// One sound per change. If link and fix arrive together, only the connection sounds, and the fix
// is not announced later because the next call already finds it present.
int TThreadTiempoReal::Sonido_Cambio(bool conectado_antes, bool posicion_antes, bool conectado_ahora,
                                     bool posicion_ahora)
{
    if (!conectado_antes && conectado_ahora) return SONIDO_GPS_CONECTADO;
    if (!posicion_antes && posicion_ahora) return SONIDO_GPS_POSICION;
    if (conectado_antes && !conectado_ahora) return SONIDO_GPS_DESCONECTADO;
    if (posicion_antes && !posicion_ahora) return SONIDO_GPS_SIN_POSICION;
    return 0;
}

void TThreadTiempoReal::Mantener_Despierto()
{
    // Without raised priority the loop gives up time here in each cycle; Parate can end the wait
    // early.
    if (!priorizado) despertar.Wait(300);
    plat::SystemIdleTimerReset();
    const int modo = Config ? static_cast<int>(Config->Windows.ScreenSaveBatsMode) : 0;
    Energia_Pantalla.Requiere_Backlight(modo == 1);
    // Config is not null here: without it modo is 0.
    if (modo == 2) Energia_Pantalla.Comprueba_Inactividad(Config->Windows.ScreenSaveBatsTimer);
}

TThreadTiempoReal::Fabrica TThreadTiempoReal::Set_Fabrica(Fabrica maker)
{
    return fabrica.exchange(maker);
}

TThreadTiempoReal* TThreadTiempoReal::Crea(int source, TControlFlota* fleet)
{
    // Loaded once, so a maker removed between the test and the call cannot lead to a null call.
    const Fabrica f = fabrica.load();
    if (f) return f(source, fleet);
    return new (std::nothrow) TThreadTiempoReal(source, fleet);
}
