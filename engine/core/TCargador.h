// TCargador: the engine-wide file loader, one global object made when the library loads. It
// keeps its own copy of the main program's message-box callback, installed together with the
// document's, and runs the reads and writes of elements for the user interface: the memory
// limit, the progress frame of the slow-process runner, the save and save-as flow and the
// question before a changed element is closed.
#pragma once

#include <atomic>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "base/VersionPrograma.h"
#include "core/TDatos_Velantis.h"

class TElementoGPS;

// The text of the question when a file may load slowly for want of memory; %s is the file.
inline constexpr char kTextoCargaLenta[] =
    "The operation of loading %s can be very slou due to memory lack. Continue?";
// The error text of an exception while reading; the file name follows it.
inline constexpr char kTextoExcepcionLectura[] = "Undefined Exception reading ";
// Message-box styles and answers of the loader.
inline constexpr int kEstiloSiNo = 0x4;            // yes and no buttons
inline constexpr int kEstiloIconoStop = 0x10;      // the stop icon
inline constexpr int kEstiloIconoInfo = 0x40;      // the information icon
inline constexpr int kRespuestaNo = 7;             // the answer no

class TCargador {
public:
    // Installs the message-box callback and its context (null: none).
    void Pon_Callback_MessageBox(TCallbackMessageBox callback, void* contexto)
    {
        callback_message_box = callback;
        contexto_message_box = contexto;
    }

    // The callback's answer when one is installed (with parameter 0); else 1 while one of the
    // loader's own boxes shows; else the system box without owner.
    int MessageBox(const char* text, const char* caption, int style);

    // Reads element from file; the error text in error. size is the file's size (below 0:
    // unknown), asked of the memory limit; threaded runs the read on the slow-process worker
    // unless inline; options goes to the element's read; hint is the loader hint (a file-type id,
    // -1: by extension) and extra the second integer handed through.
    bool Lee_Fichero(TElementoGPS& element, const TStringNomFitx& file, DString& error, int64_t size,
                     bool threaded, const char* options, bool inline_read, int hint = -1, int extra = 0);
    // Lee_Fichero; a failure's non-empty error text is shown with the stop icon.
    bool Lee_Fichero_Con_Mensaje(TElementoGPS& element, const TStringNomFitx& file, int64_t size, bool threaded,
                                 const char* options, int hint = -1, int extra = 0);
    // Writes element to file on the worker with progress; a failure is shown.
    bool Guarda_Fichero(const TStringNomFitx& file, TElementoGPS& element);
    // Saves element where it belongs: nothing when it needs no saving, to its own file when it
    // has one to write back to, else through Guarda_Como.
    bool Guarda(TElementoGPS& element);
    // Asks for a file (kind -1: the element's own) and saves there; a failed save, or one whose
    // file name the element refuses afterwards, gives the element back its former name.
    bool Guarda_Como(TElementoGPS& element, int kind);
    // Saves element to file (Guarda_Fichero); a failed save, or a name the element refuses
    // afterwards, gives it back the name former.
    bool Guarda_Con_Nombre(TElementoGPS& element, const TStringNomFitx& file, const TStringNomFitx& former);
    // Runs the file chooser in save mode for element (kind -1: its own; an empty title: its
    // default); true with chosen filled when a file was chosen.
    bool Elige_Fichero_Guardar(TElementoGPS& element, TStringNomFitx& chosen, const char* proposed, int kind,
                               const char* title);
    // The dialog kind that saves an element of its type; -1 for none.
    static int Tipo_Dialogo_Guardar(const TElementoGPS& element);
    // The default title of the save request of element; other types leave title as it is.
    static void Titulo_Guardar(const TElementoGPS& element, DString& title);
    // Before element is closed: true when it needs nothing or the user answered other than no,
    // the element's record then cancelled (1 when flag, else 2); false on no.
    bool Confirma_Guardar(TElementoGPS& element, bool flag);

    // True while one of the loader's own system boxes shows.
    static bool Mostrando_Mensaje() { return mostrando_mensaje.load(); }

    TCallbackMessageBox callback_message_box = nullptr;  // the main program's message box
    void* contexto_message_box = nullptr;                // and its context

private:
    static std::atomic<bool> mostrando_mensaje;  // one of the loader's own boxes shows
};

// The file loader: created at library load, ended by the facade.
extern TCargador* Cargador;
// The file loader while it lives, else a spare one of the library's (the document used without
// the engine, or after the facade ended).
TCargador& Cargador_Activo();
