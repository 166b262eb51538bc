// TEventoGPS: how engine threads report to the user interface, by posting window messages to the
// main program; TEventoGPShWin posts them to one window. Posting is the only path from another
// thread to the user interface. Also the table of the window messages the engine posts.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"
#include "platform/gdi/GdiTypes.h"

class TBalizas;
class TRuta;
class TVolGPS;

// Real-time notice ("WM_POSTIEMPOREAL"), handled by the viewer's real-time slot. The real-time
// thread posts it through Envia_Mensaje_Unico, so at most one waits.
constexpr uint32_t WM_POSTIEMPOREAL = 5202;
// Its wParam: new position data (lParam 0).
constexpr uintptr_t kTiempoReal_Datos = 4;
// Its wParam: the position source reported an error (lParam: address of the real-time thread's
// shared error record).
constexpr uintptr_t kTiempoReal_Error = 1;
// After an edit on pen-up, to the view window ("WM_ACTU_PINTA_POLIVALENTE"); 0, 0.
constexpr uint32_t WM_ACTU_PINTA_POLIVALENTE = 6114;
// Bound by the main page without action, never posted by the engine ("WM_ACTU_FRAME_GRAFICAS").
constexpr uint32_t WM_ACTU_FRAME_GRAFICAS = 6103;
// Ends the moving-map demonstration while the fleet is active ("WM_CANCEL_MOVINGMAP_DEMO").
constexpr uint32_t WM_CANCEL_MOVINGMAP_DEMO = 6113;
// After the refresh-checks callback, to the view window; 0, 0; not bound by the main page.
constexpr uint32_t kMensaje_Refresco_Checks = 6102;
// Repaint of the map view when remote tiles arrive ("WM_CHART_REPINTAR_REMOTE"); wParam: the
// address of an engine-held 32-bit float (the map's latest value), lParam 0.
constexpr uint32_t WM_CHART_REPINTAR_REMOTE = 4;
// Requests of other programs ("WM_VELANTIS_API"), handed to the viewer's Ejec_Velantis_API.
constexpr uint32_t WM_VELANTIS_API = 17698;
// Its wParam: another program attaches (lParam 0).
constexpr uintptr_t kVelantisAPI_Conecta = 2;
// Its wParam: a request is waiting (lParam: the protocol level).
constexpr uintptr_t kVelantisAPI_Peticion = 15;
// The system or another program closes the main page ("WM_CLOSE").
constexpr uint32_t kMensaje_Cierra = 16;

// What engine threads post through; may be called from any thread.
class TEventoGPS {
public:
    // Owned through this interface (the document deletes its poster).
    virtual ~TEventoGPS() = default;
    // Posts the message; the post's result (0: not posted).
    virtual int Envia_Mensaje(uint32_t mensaje, uintptr_t wParam, intptr_t lParam) = 0;
    // Posts the message unless one of that number already waits; non-zero when one waits
    // already, else as Envia_Mensaje.
    virtual int Envia_Mensaje_Unico(uint32_t mensaje, uintptr_t wParam, intptr_t lParam) = 0;
    // Posts the message unless one of that number with the same wParam already waits, so that
    // a waiting notice of one kind never holds back one of another; non-zero when one waits
    // already, else as Envia_Mensaje. Here as Envia_Mensaje_Unico, for posters without a queue.
    virtual int Envia_Mensaje_Unico_Param(uint32_t mensaje, uintptr_t wParam, intptr_t lParam)
    {
        return Envia_Mensaje_Unico(mensaje, wParam, lParam);
    }
};

// What a receiver says of itself: its model and up to three serial texts.
struct TIdentificacionGPS {
    DString modelo;     // the model text
    DString serie[3];   // the serial texts; empty when the receiver gives fewer
};

// Posts to one window (the main window, or a dialog's own), given at construction. It is also
// where the device operations run, in the modal progress dialog on that window.
class TEventoGPShWin : public TEventoGPS {
public:
    explicit TEventoGPShWin(plat::HWND ventana) : hWnd(ventana) {}
    // Posts to the window: non-zero when queued, 0 for a destroyed window.
    int Envia_Mensaje(uint32_t mensaje, uintptr_t wParam, intptr_t lParam) override;
    // Looks whether a message of that number waits for the window and, when none does, posts,
    // as one operation under the queue's lock: however fast threads post, at most one waits.
    int Envia_Mensaje_Unico(uint32_t mensaje, uintptr_t wParam, intptr_t lParam) override;
    // The same, one waiting message per number and wParam.
    int Envia_Mensaje_Unico_Param(uint32_t mensaje, uintptr_t wParam, intptr_t lParam) override;

    // ---- Device operations (engine/gps/TEventoGPShWin_Operaciones.cpp): each runs the
    // operation behind the modal transfer dialog (Ejecuta) and answers true when it ended with
    // success. Only one transfer dialog is open at a time: another call meanwhile answers false.
    // Sends the waypoints of the list through port setting indice_puerto.
    virtual bool Envia_Balizas(TBalizas& lista, int indice_puerto = 0);
    // Sends the tracks.
    virtual bool Envia_Tracks(VectorP<TVolGPS>& tracks);
    // Sends the routes.
    virtual bool Envia_Rutas(VectorP<TRuta>& rutas);
    // Receives waypoints, appended to the list.
    virtual bool Recibe_Balizas(TBalizas& lista);
    // Receives tracks into the vector (an empty track is made first when it is empty; it stays).
    virtual bool Recibe_Tracks(VectorP<TVolGPS>& tracks, bool flag = false);
    // Receives routes, appended to the vector.
    virtual bool Recibe_Rutas(VectorP<TRuta>& rutas);
    // Asks the receiver for its model and serial texts.
    virtual bool Identifica(TIdentificacionGPS& identificacion);
    // Reads the receiver's time and sets the device clock from it.
    virtual bool Pon_Hora();
    // Switches the receiver off.
    virtual bool Apaga_GPS();
    // Reads one position fix through port setting indice_puerto; true at once, without a
    // dialog, when that setting's protocol admits no position read.
    virtual bool Lee_Posicion(int indice_puerto = 0);
    // Scans the listed ports for an NMEA or SiRF receiver (operation 25): true when one was
    // found, with its port number, protocol name and speed; error gets the scan's error text
    // (empty when found) either way.
    virtual bool AutoDetecta(int32_t& puerto, DString& protocolo, int32_t& velocidad, DString& error);
    // Runs AutoDetecta and stores what it found (port, speed, protocol) in port setting
    // indice_puerto, saving the port settings; resultado says where it was found, or why not.
    virtual bool AutoDetecta_Puerto(int indice_puerto, DString& resultado);
    // Runs operation (TThreadComm's codes) with argumento (the caller's) on port setting
    // indice_puerto behind the transfer dialog; true when it ended with success.
    bool Ejecuta(int operacion, void* argumento, int indice_puerto);
    // The last line the protocol of port setting 0 received, and the last it failed to read.
    static void Ultimo_Texto_Protocolo(DString& texto);
    static void Ultimo_Texto_Erroneo_Protocolo(DString& texto);

    // The window posted to, not owned; a transfer dialog's poster gets its window before the
    // thread that posts through it starts.
    plat::HWND hWnd;
};
