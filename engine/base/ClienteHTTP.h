// TClienteHTTP: fetches one http:// or https:// address with a GET, into a local file or into a
// text. Two transports stand behind the same calls: the platform's HTTP service (the Internet
// path, by default, after a reference on the shared data connection) and a request written by
// hand over a TSocketTCP (the socket path, http:// only), used in socket mode and tried by itself
// when the Internet path cannot connect. One request at a time per client; the cancel callback
// Cierra_Sesion_Internet may come from another thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/DString.h"
#include "platform/gdi/GdiTypes.h"

class TMonitorProc;
class TStringNomFitx;

class TClienteHTTP {
public:
    // The body limit of a new client.
    static constexpr uint64_t kLimiteBytes = uint64_t(64) << 20;
    // The headers of an answer may hold at most this many bytes.
    static constexpr int kMaxCabeceras = 16 * 1024;

    // A client of owner window (may be null): not in socket mode, agent "Velantis", no Internet
    // handle, no reference on the data connection.
    explicit TClienteHTTP(plat::HWND ventana_propietaria);
    TClienteHTTP(const TClienteHTTP&) = delete;
    TClienteHTTP& operator=(const TClienteHTTP&) = delete;
    // Closes the Internet handle and gives back the reference on the data connection.
    ~TClienteHTTP();

    // Downloads url into local, created anew; the monitor (may be null) shows progress and can
    // cancel. The suggested name (its last plain component, else empty) and the Content-Type
    // (each may be null) come from the answer's headers on the Internet path. A failed download
    // deletes local. False with the text in error on any failure, an answer status from 400 on
    // (300 on on the socket path) among them.
    bool Get_Fichero(const char* url, const TStringNomFitx& local, DString& error, TMonitorProc* monitor,
                     DString* nombre_sugerido, DString* tipo_contenido);
    // Downloads url into cuerpo as text (emptied first); the monitor as for Get_Fichero.
    bool Get(const char* url, DString& cuerpo, DString& error, TMonitorProc* monitor);
    // The socket path alone: the request written by hand to the host of an http:// address (or of
    // one without scheme), port 80 unless the address names one, the body into cuerpo (text mode)
    // or into local, created anew (file mode: cuerpo null); no monitor, no headers reported.
    bool Get_Socket(const char* url, DString* cuerpo, const TStringNomFitx* local, DString& error);

    // The cancel callback a monitor calls: closes the Internet handle whose address it gets, so
    // that a transfer running on it stops; the next request opens a new handle.
    static void Cierra_Sesion_Internet(void* handle);

    bool modo_socket = false;           // every request goes by the socket path
    DString agente;                     // the user-agent name of the Internet path: "Velantis"
    plat::HWND ventana = nullptr;             // owner window of the log-in dialog (none is shown here)
    uint64_t limite_bytes = kLimiteBytes;  // the most body bytes either path takes

private:
    // The request of Get and Get_Fichero: cuerpo in text mode, local in file mode.
    bool Peticion(const char* url, DString* cuerpo, const TStringNomFitx* local, DString& error,
                  TMonitorProc* monitor, DString* nombre_sugerido, DString* tipo_contenido);

    // The Internet handle: 0 when none is open, else the number of the open one.
    std::atomic<uint32_t> internet{0};
    bool tiene_conexion = false;        // this client holds its reference on the data connection
};
