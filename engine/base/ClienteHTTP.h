// TClienteHTTP: fetches one http:// address with a GET, into a local file or into a text, through
// the platform's HTTP service. One request at a time per client.
#pragma once

#include "base/DString.h"

class TMonitorProc;
class TStringNomFitx;

class TClienteHTTP {
public:
    // A client; the two texts and the user data are not used on this path.
    TClienteHTTP(const char* texto1, const char* texto2, void* datos_usuario);
    TClienteHTTP(const TClienteHTTP&) = delete;
    TClienteHTTP& operator=(const TClienteHTTP&) = delete;
    // Nothing stays open between requests.
    ~TClienteHTTP();

    // Downloads url into local, created anew; the monitor (may be null) follows the bytes and
    // can cancel. A failed download (an error status among them) deletes local and leaves its
    // text in error. The suggested name and the content type (may be null) are left as they
    // are: no headers are reported.
    bool Get_Fichero(const char* url, const TStringNomFitx& local, DString& error, TMonitorProc* monitor,
                     DString* nombre_sugerido, DString* tipo_contenido);
    // Downloads url into cuerpo as text (emptied first; the body up to its first zero byte,
    // within the service's size limit); the monitor as for Get_Fichero. False with the text in error when
    // the download failed, answered an error status or brought no byte.
    bool Get(const char* url, DString& cuerpo, DString& error, TMonitorProc* monitor);

    bool modo_socket = false;   // requests go by the hand-written socket path (not offered here)
    DString agente;             // the user-agent name: "Velantis"
    void* ventana = nullptr;    // owner window of the log-in dialog (none here)
};
