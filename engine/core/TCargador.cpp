/*
 * Runs the reads and writes of elements for the user interface and asks the questions around them.
 * A read or write is packed into a small context struct and handed, with a plain function that
 * unpacks it, to the slow-process runner; an inline read calls that function directly. Saving goes
 * from Guarda to the element's own file or through the chooser in Guarda_Como, and both ways end
 * in Guarda_Fichero. Messages pass through one MessageBox method, which uses the installed
 * callback or a system box guarded by a flag that all loaders share.
 */
#include "core/TCargador.h"

#include <cstring>

#include "base/DString.h"
#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/ProcesosLentos.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TLimiteMemoria.h"
#include "base/TRegistra.h"
#include "core/Elige_Fichero.h"
#include "core/TOpenFileNameOrvex.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TElementoGPS.h"

TCargador* Cargador = nullptr;

std::atomic<bool> TCargador::mostrando_mensaje{false};

TCargador& Cargador_Activo()
{
    // The spare is made at the first call, even when Cargador lives, and only once when two
    // threads arrive together. It has its own callback fields, so a callback installed on Cargador
    // is not in it.
    static TCargador* repuesto = new TCargador;  // never freed: no destructor runs at unload
    return Cargador ? *Cargador : *repuesto;
}

namespace {

// The caption of the loader's boxes and progress pages.
const char* Titulo() { return Texto_Idioma_GPS(kIdiNombreProducto); }

// One read as the slow-process runner runs it.
struct TLectura {
    TElementoGPS* elemento;
    const TStringNomFitx* fichero;
    const char* opciones;
    int pista;
    int extra;
};

bool Lee(void* contexto, DString& error, TMonitorProc* monitor)
{
    auto& l = *static_cast<TLectura*>(contexto);
    // A web address is not a file: it fails without a word.
    if (std::strncmp(l.fichero->c_str(), "http://", 7) == 0) return false;
    // Null options reach the element as an empty text, and extra only as zero or not zero.
    return l.elemento->LeeEx(*l.fichero, error, monitor, l.extra != 0, l.opciones ? l.opciones : "", l.pista);
}

// One write as the slow-process runner runs it.
struct TEscritura {
    TElementoGPS* elemento;
    const TStringNomFitx* fichero;
};

bool Escribe(void* contexto, DString& error, TMonitorProc* monitor)
{
    auto& e = *static_cast<TEscritura*>(contexto);
    return e.elemento->GravateComo(*e.fichero, error, monitor);
}

// The extension of a file name, compared without letter case.
bool Con_Extension(const TElementoGPS& element, const char* ext)
{
    return Dstrcmpi(element.Get_Nombre().extension().c_str(), ext) == 0;
}

}  // namespace

int TCargador::MessageBox(const char* text, const char* caption, int style)
{
    // The callback is used without touching the flag, so Mostrando_Mensaje stays false while its
    // box shows.
    if (callback_message_box) return callback_message_box(contexto_message_box, text, caption, style, 0);
    bool libre = false;
    // The flag is tested and set in one atomic step, so of two threads only one opens a box. The
    // other gets 1 at once; the questions in this class compare only with kRespuestaNo (7), so
    // they take that as going on.
    if (!mostrando_mensaje.compare_exchange_strong(libre, true)) return 1;
    const int respuesta =
        MessageBox_Ansi(nullptr, text ? text : "", caption ? caption : "", static_cast<uint32_t>(style));
    mostrando_mensaje = false;
    return respuesta;
}

bool TCargador::Lee_Fichero(TElementoGPS& element, const TStringNomFitx& file, DString& error, int64_t size,
                            bool threaded, const char* options, bool inline_read, int hint, int extra)
{
    const DString nombre = file.nom_fitx_ext();
    try {
        // The question appears only in developer mode; otherwise a size over the limit is read
        // without asking. A no leaves error as it was, so Lee_Fichero_Con_Mensaje, which starts
        // with an empty one, shows no box for it.
        if (!Load_Size_Allowed(Limite_Memoria, size) && Modo_Desarrollador()) {
            const DString pregunta = Formatea_Idioma(kTextoCargaLenta, {nombre});
            if (MessageBox(pregunta.c_str(), Titulo(), kEstiloSiNo | kEstiloIconoInfo) == kRespuestaNo) return false;
        }
        // Holds pointers to the caller's arguments and lives on this stack, so nothing may use it
        // once this method has returned.
        TLectura lectura{&element, &file, options, hint, extra};
        // An inline read runs on the calling thread and has no monitor, so it shows no progress
        // and offers no stop through one.
        if (inline_read) return Lee(&lectura, error, nullptr);
        const DString progreso = Mensaje_Fichero(kIdiLeyendoFichero, nombre.c_str());
        return Ejecuta_Proceso_Lento(Lee, &lectura, error, Titulo(), progreso.c_str(), threaded, nullptr, false,
                                     false);
    } catch (...) {
        error = DString(kTextoExcepcionLectura) + file.c_str();
        return false;
    }
}

bool TCargador::Lee_Fichero_Con_Mensaje(TElementoGPS& element, const TStringNomFitx& file, int64_t size,
                                        bool threaded, const char* options, int hint, int extra)
{
    DString error;
    if (Lee_Fichero(element, file, error, size, threaded, options, false, hint, extra)) return true;
    if (!error.IsEmpty()) MessageBox(error.c_str(), Titulo(), kEstiloIconoStop);
    return false;
}

bool TCargador::Guarda_Fichero(const TStringNomFitx& file, TElementoGPS& element)
{
    const DString progreso = Mensaje_Fichero(kIdiGuardandoFichero, file.nom_fitx_ext().c_str());
    TEscritura escritura{&element, &file};
    DString error;
    if (Ejecuta_Proceso_Lento(Escribe, &escritura, error, Titulo(), progreso.c_str(), true, nullptr, false, false)) {
        // Told only after a successful write; the failure path below never reaches it.
        element.TeGuarde();
        return true;
    }
    if (!error.IsEmpty()) MessageBox(error.c_str(), Titulo(), kEstiloIconoStop);
    // Takes away the bit of value 2 alone and keeps the others: flags 7 become 5.
    element.Set_Flags(element.Get_Flags() & ~uint32_t(2));
    return false;
}

bool TCargador::Guarda(TElementoGPS& element)
{
    // An empty element counts as saved, though no file is written.
    if (element.Es_Vacio()) return true;
    if (!element.Get_Nombre().IsEmpty() && !(element.Get_Flags() & TElementoGPS::kFlagNoGuardado))
        return Guarda_Fichero(element.Get_Nombre(), element);
    return Guarda_Como(element, -1);
}

bool TCargador::Guarda_Como(TElementoGPS& element, int kind)
{
    // Copied before the chooser and the write run, so that Guarda_Con_Nombre can give back the
    // name held at the start.
    const TStringNomFitx anterior = element.Get_Nombre();
    TStringNomFitx elegido;
    const TStringNomFitx propuesto = element.Get_Nom_Guardar_Como();
    if (!Elige_Fichero_Guardar(element, elegido, propuesto.c_str(), kind, "")) return false;
    return Guarda_Con_Nombre(element, elegido, anterior);
}

bool TCargador::Guarda_Con_Nombre(TElementoGPS& element, const TStringNomFitx& file, const TStringNomFitx& former)
{
    const bool ok = Guarda_Fichero(file, element);
    // The name is put to the element only after a good write. When it is refused the result is
    // still true, because the file itself was written.
    if (!ok || !element.NombreElemNatural()) element.Set_Nombre(former);
    return ok;
}

bool TCargador::Elige_Fichero_Guardar(TElementoGPS& element, TStringNomFitx& chosen, const char* proposed, int kind,
                                      const char* title)
{
    DString titulo = title ? title : "";
    // A null title and an empty one both ask for the default, which stays empty for the types
    // Titulo_Guardar does not know.
    if (titulo.IsEmpty()) Titulo_Guardar(element, titulo);
    TStringNomFitx fichero(proposed ? proposed : "");
    if (!Elige_Fichero(kind < 0 ? Tipo_Dialogo_Guardar(element) : kind, fichero, TOpenFileNameOrvex::kModoGuardar,
                       titulo.c_str(), nullptr, nullptr))
        return false;
    // chosen is written only after the chooser has accepted, so a cancelled dialog leaves the
    // caller's value alone.
    chosen = fichero;
    return !chosen.IsEmpty();
}

int TCargador::Tipo_Dialogo_Guardar(const TElementoGPS& element)
{
    // Maps object types to dialog kinds. Types 6 and 8 also depend on the extension of the present
    // name: type 8 gives 25 for "a.MPV" and 2 for any other extension.
    switch (int(element.Tipo_Obj())) {
    case 0: return 0;
    case 1: return 5;
    case 2: case 4: case 7: case 9: case 39: return 51;
    case 3: return 4;
    case 5: return 20;
    case 6: return Con_Extension(element, "3dr") ? 15 : 16;
    case 8: return Con_Extension(element, "mpv") ? 25 : 2;
    case 10: return 21;
    case 11: return 7;
    case 13: return 35;
    case 15: return 38;
    case 20: return 25;
    case 23: return 16;
    case 31: return 55;
    case 36: return 52;
    default: return -1;
    }
}

void TCargador::Titulo_Guardar(const TElementoGPS& element, DString& title)
{
    switch (int(element.Tipo_Obj())) {
    case 3: title = Texto_Idioma_GPS(kIdiComanda407); break;
    case 8: title = Texto_Idioma_GPS(kIdiGuardarMapaComo); break;
    case 0: {
        // The ampersands of the command's text are dropped for the title: "Save &as" becomes "Save
        // as".
        DString t = Texto_Idioma_GPS(kIdiComanda753);
        DString sin;
        for (const char* p = t.c_str(); *p; ++p)
            if (*p != '&') sin += *p;
        title = sin;
        break;
    }
    default: break;
    }
}

bool TCargador::Confirma_Guardar(TElementoGPS& element, bool flag)
{
    const int cambio = element.Tipo_Firma();
    // A result of 1 matters only when flag is set: 1 without flag passes unasked, while 1 with
    // flag, or 2 either way, brings the question.
    if (cambio == 0 || (cambio == 1 && !flag)) return true;
    const DString pregunta =
        element.Get_Nombre().nom_fitx_ext() + ": " + Texto_Idioma_GPS(kIdiGuardarElemento);
    if (MessageBox(pregunta.c_str(), Titulo(), kEstiloSiNo) == kRespuestaNo) return false;
    element.Cancela_Firma(flag ? 1 : 2);
    return true;
}
