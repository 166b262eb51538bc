// The device operations of the event poster: each runs behind the modal transfer dialog, whose
// procedure turns the communications thread's posts into texts, a progress bar, a falling time
// estimate and the final message box.
#include "gps/TEventoGPShWin_Operaciones.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "base/CodePage.h"
#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "base/TIdiomaDefGPS.h"
#include "base/Ventanas.h"
#include "core/TEventoGPS.h"
#include "gps/DialogosDispositivo.h"
#include "gps/TProtocolo.h"
#include "gps/TThreadComm.h"
#include "platform/clock/Clock.h"
#include "platform/power/IdleTimer.h"
#include "platform/ui/UiHooks.h"
#include "platform/window/Dialog.h"
#include "tracks/TVolGPS.h"

namespace {

// The context of the open transfer dialog; null while none is open.
std::atomic<TDatosDialogoComm*> Dialogo_Actual{nullptr};

// Sets an item's text from an engine text.
void Pon_Texto(plat::HWND dialogo, int id, const char* texto)
{
    DUString unicode(texto ? texto : "", -1, 0);
    plat::SetDlgItemTextW(dialogo, id, unicode.c_str());
}

// The dialog's caption: the "Menu" line without its ampersands.
DString Titulo_Dialogo()
{
    // In a menu text an ampersand marks the access key; a caption would show it as a character.
    DString titulo = Texto_Idioma_GPS(kIdiMenuTransferenciaGPS);
    titulo.Elimina_Caracter_Todos('&');
    return titulo;
}

// A message box over the dialog with its caption.
void Caja(plat::HWND dialogo, const char* texto, uint32_t icono)
{
    DUString unicode(texto ? texto : "", -1, 0);
    DUString titulo(Titulo_Dialogo().c_str(), -1, 0);
    plat::MessageBox(dialogo, unicode.c_str(), titulo.c_str(), plat::MB_OK | icono);
}

// Item 1003: the port setting's description and, where the protocol offers a choice, the speed.
void Pon_Puerto(TDatosDialogoComm& d)
{
    DString texto;
    if (Config && Config->Puertos.Existe(d.indice_puerto)) {
        const TConfigPuerto& registro = Config->Puertos.Get_Puerto(d.indice_puerto);
        texto = registro.Descripcion();
        if (TProtocolo* protocolo = Protocolo_Puerto(d.indice_puerto)) {
            Vector<int32_t> lista;
            int32_t defecto = 0;
            DString nota;
            protocolo->Velocidades(lista, defecto, nota);
            if (lista.Num() > 1) {
                // A speed set in the port record wins; otherwise the protocol says which one it
                // uses for this operation. A result of 0 or less is not shown.
                const int32_t velocidad = registro.Velocidad > 0
                                              ? registro.Velocidad
                                              : protocolo->Velocidad(d.thread->Puerto, d.operacion);
                if (velocidad > 0) texto << " " << int(velocidad);
            }
        }
    }
    Pon_Texto(d.ventana, kItemPuerto, texto.c_str());
}

// Ends the dialog with resultado, once.
void Termina(TDatosDialogoComm& d, intptr_t resultado)
{
    d.terminado = true;
    plat::EndDialog(d.ventana, resultado);
}

// Prepares the dialog on WM_INITDIALOG. The poster gets its window and the items get their first
// texts before the thread is started as the last step, so that its first post finds a dialog ready
// to show it.
void Inicializa(TDatosDialogoComm& d)
{
    hWndPadreDialogos = d.ventana;
    d.poster.hWnd = d.ventana;
    plat::RECT propio, padre;
    if (plat::GetWindowRect(d.ventana, &propio)) {
        plat::HWND dueno = static_cast<plat::HWND>(d.dueno);
        int ancho = 0, alto = 0;
        if (dueno && plat::GetClientRect(dueno, &padre)) {
            ancho = padre.right - padre.left;
            alto = padre.bottom - padre.top;
        }
        const int w = propio.right - propio.left, h = propio.bottom - propio.top;
        // Each offset is half the room left over: an owner 800 wide and a dialog 300 wide give
        // 250. A negative offset becomes 0, which is also the result without an owner, as its size
        // then counts as 0.
        plat::MoveWindow(d.ventana, std::max((ancho - w) / 2, 0), std::max((alto - h) / 2, 0), w, h, false);
    }
    Pon_Texto(d.ventana, kItemEstado, Texto_Idioma_GPS(kIdiConectandoGPS));
    Pon_Puerto(d);
    DString titulo;
    d.thread->Titulo_Operacion(titulo);
    Pon_Texto(d.ventana, kItemTitulo, titulo.c_str());
    Pon_Texto(d.ventana, kItemProgresoTexto, "");
    Pon_Texto(d.ventana, kItemEstimacion, "");
    plat::SendDlgItemMessageW(d.ventana, kItemProgreso, plat::PBM_SETPOS, 0, 0);
    DUString caption(Titulo_Dialogo().c_str(), -1, 0);
    plat::SetDialogTitle(d.ventana, caption.c_str());
    DString cancelar = Texto_Idioma_GPS(kIdiBotonCancelar);
    Pon_Texto(d.ventana, plat::IDCANCEL, cancelar.c_str());
    plat::EnableDlgItem(d.ventana, plat::IDCANCEL, true);
    plat::ShowDlgItem(d.ventana, kItemSatelites, plat::SW_HIDE);
    if (!d.thread->Start()) {
        // Nothing would ever end the dialog: say so and end it as a failure.
        RegistraComun("Transfer dialog: the communications thread did not start", true);
        Caja(d.ventana, "The communications thread could not be started", plat::MB_ICONHAND);
        Termina(d, 2);
    }
}

// Item 1004 and, with an estimate, item 1005.
void Refresca(TDatosDialogoComm& d, bool estimacion)
{
    // Without a known total only the position can be told; with one, the text gives both.
    if (d.total < 1)
        Pon_Texto(d.ventana, kItemProgresoTexto, Formatea_Idioma("Paquete %d ", {d.posicion}).c_str());
    else
        Pon_Texto(d.ventana, kItemProgresoTexto,
                  Formatea_Idioma(Texto_Idioma_GPS(kIdiProgresoPaquetes), {d.posicion, d.total}).c_str());
    // With no total there is neither a bar position nor a remaining time to work out, so an
    // estimate left from before is wiped.
    if (d.total <= 0) {
        Pon_Texto(d.ventana, kItemEstimacion, "");
        return;
    }
    plat::SendDlgItemMessageW(d.ventana, kItemProgreso, plat::PBM_SETPOS, uintptr_t(d.posicion), 0);
    if (!estimacion) return;
    // The ticks are subtracted as uint32_t, so a counter that wrapped in between still gives the
    // right span. The added second keeps the divisor below away from zero.
    const double transcurrido = double(d.ultimo_tick - d.tick_inicio) * 0.001 + 1.0;
    // The first moments give a poor rate: an estimate needs more than one real second (2.0 with
    // the added one) and at least 26 packets.
    if (transcurrido <= 2.0 || d.posicion <= 25) return;
    // Packets left over the mean rate so far: at 50 of 200 after 10 seconds the rate is 5 a
    // second, so 150 / 5 gives 30 seconds.
    const int restante = int(double(d.total - d.posicion) / (double(d.posicion) / transcurrido));
    // The time shown may only fall. An equal or higher estimate leaves the old text standing, so a
    // slow stretch does not make it jump up.
    if (d.ultima_estimacion >= 0 && restante >= d.ultima_estimacion) return;
    d.ultima_estimacion = restante;
    // 95 seconds become 1 minute and 35 seconds.
    const int minutos = restante / 60;
    Pon_Texto(d.ventana, kItemEstimacion,
              Formatea_Idioma(Texto_Idioma_GPS(kIdiTiempoRestante), {minutos, restante - 60 * minutos}).c_str());
}

// The track choice of the thread: the device's entries in the list dialog, titled with the
// operation; the chosen entry's id, or the cancelled answer.
void Elige_Track(TDatosDialogoComm& d, std::atomic<int>* respuesta, const TVectorTracksDisp* lista)
{
    // Past this check an answer is stored on every path, so a cancelled choice and an empty list
    // also give the reader of the atomic a value.
    if (!respuesta) return;
    Vector<DString> textos;
    if (lista)
        for (int i = 0; i < lista->Num(); ++i) textos.Insert(DString((*lista)[i].Texto));
    DString titulo;
    d.thread->Titulo_Operacion(titulo);
    // With no entries the list dialog is not opened, and the -1 is stored below as
    // kEleccionTrackCancelada.
    const int elegida = textos.Num() > 0 ? Elige_Opcion_Lista(textos, "", titulo.c_str(), 0) : -1;
    respuesta->store(elegida >= 0 && lista && elegida < lista->Num() ? int((*lista)[elegida].Id) : kEleccionTrackCancelada);
}

}  // namespace

// Members are built in the order of their declaration: poster stands before thread in the class,
// so the worker is given the address of a finished object. Swapping the two declarations would
// break this.
TDatosDialogoComm::TDatosDialogoComm(void* argumento_, int indice_puerto_, int operacion_)
    : argumento(argumento_), indice_puerto(indice_puerto_), operacion(operacion_),
      thread(std::make_unique<TThreadComm>(&poster, operacion_, argumento_, indice_puerto_))
{
}

TDatosDialogoComm::~TDatosDialogoComm()
{
    // The thread may still post while it finishes: it goes (joined) before the poster.
    thread.reset();
}

// Handles the window messages and the worker's posts. Texts arrive as DString pointers that belong
// to this procedure from then on: each case takes its text over before it can return, so it is
// deleted even when the dialog has already ended and shows nothing.
intptr_t Procedimiento_Dialogo_Comm(plat::HWND dialogo, uint32_t mensaje, uintptr_t wParam, intptr_t lParam)
{
    TDatosDialogoComm* d = Dialogo_Actual.load();
    if (!d) return 0;
    // Set ahead of the switch because Inicializa, Refresca and Termina reach the dialog through
    // the context.
    d->ventana = dialogo;
    switch (mensaje) {
    case plat::WM_INITDIALOG:
        Inicializa(*d);
        return 1;
    case plat::WM_COMMAND: {
        // The low 16 bits of wParam carry the item's id, the high ones the notification code.
        const int id = int(wParam & 0xFFFF);
        if (id != plat::IDOK && id != plat::IDCANCEL) return 0;
        // While the worker runs, a cancel only asks it to stop and disables the button; the dialog
        // stays open until the worker's end message comes. With no worker running that message
        // would not come, so the dialog is ended here as a failure.
        if (!d->thread->Get_Running()) {
            Termina(*d, 2);
        } else {
            d->thread->Para();
            plat::EnableDlgItem(dialogo, plat::IDCANCEL, false);
        }
        return 1;
    }
    case kMensajeConectado: {
        std::unique_ptr<DString> texto(reinterpret_cast<DString*>(wParam));
        Pon_Texto(dialogo, kItemEstado, texto ? texto->c_str() : "");
        return 1;
    }
    case kMensajeFalloConexion: {
        std::unique_ptr<DString> texto(reinterpret_cast<DString*>(wParam));
        if (d->terminado) return 1;
        DString caja = texto ? *texto : DString();
        caja << " !!!! !!!!";
        Caja(dialogo, caja.c_str(), plat::MB_ICONHAND);
        Termina(*d, 2);
        return 1;
    }
    case kMensajeFin: {
        std::unique_ptr<DString> texto(reinterpret_cast<DString*>(lParam));
        // A second end (a protocol's own, then the thread's) shows nothing more.
        if (d->terminado) return 1;
        // A success without a text closes without a box. A failure shows one even when its text is
        // empty, so that the user sees that the transfer went wrong.
        const bool bien = wParam == 1;
        if (!bien || (texto && !texto->IsEmpty()))
            Caja(dialogo, texto ? texto->c_str() : "", bien ? 0 : plat::MB_ICONHAND);
        Termina(*d, bien ? 1 : 2);
        return 1;
    }
    case kMensajeInicioProgreso:
        // The cast through intptr_t brings back the sign of a negative count. Such a count leaves
        // position, bar range and clock as they were; a count of 0 or more starts them afresh.
        d->total = int(intptr_t(wParam));
        if (d->total >= 0) {
            d->posicion = 0;
            plat::SendDlgItemMessageW(dialogo, kItemProgreso, plat::PBM_SETRANGE32, 0, d->total);
            plat::SendDlgItemMessageW(dialogo, kItemProgreso, plat::PBM_SETPOS, 0, 0);
            d->tick_inicio = d->ultimo_tick = plat::CurrentClock().TickCount();
            // With -1 the first estimate of the new range is shown whatever its size; the previous
            // range's last value would otherwise hold it back.
            d->ultima_estimacion = -1;
            Pon_Texto(dialogo, kItemEstimacion, "");
        }
        Refresca(*d, false);
        return 1;
    case kMensajePasoProgreso:
        // A lParam of 0 or more is the position itself; a negative one means one step further.
        d->posicion = lParam >= 0 ? int(lParam) : d->posicion + 1;
        // More packets than announced pull the total up: step 11 of 10 becomes 11 of 11, so the
        // packets left never go below 0.
        if (d->total > 0 && d->total < d->posicion) d->total = d->posicion;
        // Steps without this bit only move the counter; texts, bar and estimate wait for the next
        // step that has it.
        if (wParam & kPasoProgresoEstimacion) {
            d->ultimo_tick = plat::CurrentClock().TickCount();
            Refresca(*d, true);
        }
        plat::SystemIdleTimerReset();
        return 1;
    case kMensajeTextoEspera:
    case kMensajeTextoEstado: {
        std::unique_ptr<DString> texto(reinterpret_cast<DString*>(wParam));
        // This text takes the place of the packet count until the next Refresca writes over it.
        Pon_Texto(dialogo, kItemProgresoTexto, texto ? texto->c_str() : "");
        return 1;
    }
    case kMensajeSatelites:
        // Only the arrival of the message matters here: its text is deleted without being shown.
        delete reinterpret_cast<DString*>(wParam);
        plat::ShowDlgItem(dialogo, kItemSatelites, plat::SW_SHOW);
        return 1;
    case kMensajeEleccionTrack:
        // Both pointers stay the sender's: the answer goes into the atomic and nothing is deleted
        // here.
        Elige_Track(*d, reinterpret_cast<std::atomic<int>*>(wParam),
                    reinterpret_cast<const TVectorTracksDisp*>(lParam));
        return 1;
    case kMensajePregunta:
        TPreguntaUsuario::Responde(wParam, dialogo);
        return 1;
    case kMensajeSinAccion1:
    case kMensajeSinAccion2:
        return 1;
    default:
        return 0;
    }
}

// Runs one operation from start to end and blocks the caller meanwhile: builds the context, claims
// Dialogo_Actual, opens the modal dialog and takes everything down afterwards. Only a dialog
// result of 1 gives true. The argument must live until the return, and no longer, since the worker
// has been joined by then.
bool TEventoGPShWin::Ejecuta(int operacion, void* argumento, int indice_puerto)
{
    auto datos = std::make_unique<TDatosDialogoComm>(argumento, indice_puerto, operacion);
    TDatosDialogoComm* libre = nullptr;
    // The exchange succeeds only from null, so of two callers at once one gets the dialog. The
    // other drops its context, whose thread was never started.
    if (!Dialogo_Actual.compare_exchange_strong(libre, datos.get())) {
        RegistraComun("Transfer dialog: a transfer is already open; this one is refused", true);
        return false;
    }
    // Saved now because Inicializa points the global at the transfer dialog while that is open.
    void* dueno = hWndPadreDialogos;
    datos->dueno = dueno;
    const intptr_t resultado =
        plat::DialogBoxParamW(static_cast<plat::LibraryHandle>(hModuloRecursos), kPlantillaTransferencia,
                              static_cast<plat::HWND>(dueno), Procedimiento_Dialogo_Comm, 0);
    hWndPadreDialogos = dueno;
    // The thread may still be leaving: deleting the context joins it, then drops the poster.
    datos.reset();
    // Released only after the worker has gone, so that no new transfer is let in while the old one
    // may still be using the port.
    Dialogo_Actual.store(nullptr);
    return resultado == 1;
}

bool TEventoGPShWin::Envia_Balizas(TBalizas& lista, int indice_puerto)
{
    return Ejecuta(kOpEnviaBalizas, &lista, indice_puerto);
}

bool TEventoGPShWin::Recibe_Tracks(VectorP<TVolGPS>& tracks, bool flag)
{
    // The worker is given a list with at least one volume. Nothing here takes that volume out
    // again when the transfer fails.
    if (tracks.Num() == 0) tracks.Inserta_En(new TVolGPS(nullptr));
    // The request can live on the stack, as Ejecuta returns only after the worker has ended.
    TPeticionTracks peticion{&tracks, flag};
    return Ejecuta(kOpRecibeTracks, &peticion, 0);
}

bool TEventoGPShWin::Envia_Tracks(VectorP<TVolGPS>& tracks) { return Ejecuta(kOpEnviaTracks, &tracks, 0); }

bool TEventoGPShWin::Identifica(TIdentificacionGPS& id)
{
    // The thread's second and third texts go the other way round.
    TPeticionIdentifica peticion{{&id.modelo, &id.serie[1], &id.serie[0], &id.serie[2]}};
    return Ejecuta(kOpIdentifica, &peticion, 0);
}

bool TEventoGPShWin::Recibe_Balizas(TBalizas& lista) { return Ejecuta(kOpRecibeBalizas, &lista, 0); }
bool TEventoGPShWin::Envia_Rutas(VectorP<TRuta>& rutas) { return Ejecuta(kOpEnviaRutas, &rutas, 0); }
bool TEventoGPShWin::Recibe_Rutas(VectorP<TRuta>& rutas) { return Ejecuta(kOpRecibeRutas, &rutas, 0); }
bool TEventoGPShWin::Pon_Hora() { return Ejecuta(kOpPonHora, nullptr, 0); }
bool TEventoGPShWin::Apaga_GPS() { return Ejecuta(kOpApagaGPS, nullptr, 0); }

bool TEventoGPShWin::Lee_Posicion(int indice_puerto)
{
    // The given setting's protocol decides whether a fix can be read at all.
    TProtocolo* protocolo = Protocolo_Puerto(indice_puerto);
    TPuertoCom puerto;
    // A protocol that cannot give a position counts as success: the result is true and no dialog
    // opens. The port object only serves the question and is not opened here.
    if (protocolo && !protocolo->Admite_Posicion(puerto)) return true;
    return Ejecuta(kOpLeePosicion, nullptr, indice_puerto);
}

bool TEventoGPShWin::AutoDetecta(int32_t& puerto, DString& protocolo, int32_t& velocidad, DString& error)
{
    TDatosAutoDetecta datos;
    // The result is not needed, as datos.Encontrado tells whether a receiver was found. The error
    // text is handed over either way, the other three values only when one was found.
    Ejecuta(kOpAutoDetecta, &datos, 0);
    error = datos.Error;
    if (!datos.Encontrado) return false;
    puerto = datos.Puerto;
    protocolo = datos.Protocolo;
    velocidad = datos.Velocidad;
    return true;
}

bool TEventoGPShWin::AutoDetecta_Puerto(int indice_puerto, DString& resultado)
{
    int32_t puerto = 0;
    int32_t velocidad = 0;
    DString protocolo;
    // On failure resultado keeps the error text that AutoDetecta put there; on success the lines
    // below replace it with the detected port, counted from 1.
    if (!AutoDetecta(puerto, protocolo, velocidad, resultado)) return false;
    resultado = Texto_Idioma_GPS(kIdiReceptorDetectadoEn);
    resultado.strcatnum(puerto + 1);
    // An index outside the port settings saves nothing, yet the detection still counts as
    // successful.
    if (Config && indice_puerto >= 0 && indice_puerto < kMaxPuertos) {
        TConfigPuerto& registro = Config->Puertos.Get_Puerto(indice_puerto);
        registro.Velocidad = velocidad;
        registro.Puerto = puerto;
        registro.Nombre_Protocolo = protocolo;
        Config->Puertos.Guarda();
    }
    return true;
}

void TEventoGPShWin::Ultimo_Texto_Protocolo(DString& texto)
{
    TProtocolo* protocolo = Protocolo_Activo();
    texto = protocolo ? protocolo->Ultimo_Texto : DString();
}

void TEventoGPShWin::Ultimo_Texto_Erroneo_Protocolo(DString& texto)
{
    TProtocolo* protocolo = Protocolo_Activo();
    texto = protocolo ? protocolo->Ultimo_Texto_Erroneo : DString();
}
