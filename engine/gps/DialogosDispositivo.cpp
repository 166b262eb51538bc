#include "gps/DialogosDispositivo.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/CodePage.h"
#include "base/LineasIdioma.h"
#include "base/PocketSH.h"
#include "base/RegistraComun.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TMonitorProc.h"
#include "base/TStringNomFitx.h"
#include "base/Ventanas.h"
#include "platform/ipc/RuntimeFiles.h"
#include "platform/threads/Thread.h"
#include "platform/ui/UiHooks.h"
#include "platform/window/Dialog.h"
#include "tracks/TVolGPS.h"

namespace {

// The room of the map shift's items when they are read: 99 characters and the terminator.
constexpr int kRoomDesplazamiento = 100;

// Sets an item's text from an engine text.
void Pon_Texto(plat::HWND dialogo, int id, const char* texto)
{
    DUString unicode(texto ? texto : "", -1, 0);
    plat::SetDlgItemTextW(dialogo, id, unicode.c_str());
}

// Sets the dialog's title from an engine text.
void Pon_Titulo(plat::HWND dialogo, const char* texto)
{
    DUString unicode(texto ? texto : "", -1, 0);
    plat::SetDialogTitle(dialogo, unicode.c_str());
}

// What every small dialog does first: it becomes the owner of engine dialogs, shows the caption's
// OK button and gets the language tables' OK and Cancel texts.
void Inicia_Dialogo(plat::HWND dialogo)
{
    hWndPadreDialogos = dialogo;
    DoneButton(dialogo, 1);
    Pon_Texto(dialogo, plat::IDOK, Texto_Idioma_GPS(kIdiBotonAceptar));
    Pon_Texto(dialogo, plat::IDCANCEL, Texto_Idioma_GPS(kIdiBotonCancelar));
}

// Shows the template modally over the current owner window and gives that window back: the
// dialog's result (-1 when it could not be shown). abierto keeps one dialog of a kind at a time.
intptr_t Muestra(std::atomic<bool>& abierto, int plantilla, plat::DialogProc procedimiento, const char* nombre)
{
    bool libre = false;
    if (!abierto.compare_exchange_strong(libre, true)) {
        DString linea("Device dialogs: a ");
        linea << nombre << " is already open; this one is refused";
        RegistraComun(linea.c_str(), true);
        return -1;
    }
    void* dueno = hWndPadreDialogos;
    const intptr_t resultado = plat::DialogBoxParamW(static_cast<plat::LibraryHandle>(hModuloRecursos), plantilla,
                                                     static_cast<plat::HWND>(dueno), procedimiento, 0);
    hWndPadreDialogos = dueno;
    abierto.store(false);
    return resultado;
}

// The command's id of a WM_COMMAND.
int Id_Comando(uintptr_t wParam) { return int(wParam & 0xFFFF); }

// Cancel (control 2) ends the dialog with 2: true when the command was Cancel.
bool Cancela(plat::HWND dialogo, uintptr_t wParam)
{
    if (Id_Comando(wParam) != plat::IDCANCEL) return false;
    plat::EndDialog(dialogo, 2);
    return true;
}

// ---- The list choice.

struct TEleccion {
    const Vector<DString>* lista = nullptr;
    const char* etiqueta = nullptr;
    const char* titulo = nullptr;
    int inicial = -1;
    int elegida = -1;
};
TEleccion Eleccion;
std::atomic<bool> Eleccion_Abierta{false};

intptr_t Procedimiento_Eleccion(plat::HWND dialogo, uint32_t mensaje, uintptr_t wParam, intptr_t)
{
    switch (mensaje) {
    case plat::WM_INITDIALOG:
        Inicia_Dialogo(dialogo);
        Pon_Titulo(dialogo, Eleccion.titulo);
        Pon_Texto(dialogo, kItemEleccionEtiqueta, Eleccion.etiqueta);
        plat::SendDlgItemMessageW(dialogo, kItemEleccionLista, plat::CB_RESETCONTENT, 0, 0);
        for (int i = 0; i < Eleccion.lista->Num(); ++i) {
            DUString texto((*Eleccion.lista)[i].c_str() ? (*Eleccion.lista)[i].c_str() : "", -1, 0);
            plat::SendDlgItemMessageW(dialogo, kItemEleccionLista, plat::CB_ADDSTRING, 0,
                                      reinterpret_cast<intptr_t>(texto.c_str()));
        }
        if (Eleccion.inicial >= 0)
            plat::SendDlgItemMessageW(dialogo, kItemEleccionLista, plat::CB_SETCURSEL, uintptr_t(Eleccion.inicial), 0);
        plat::SetDlgItemFocus(dialogo, kItemEleccionLista);
        return 0;
    case plat::WM_COMMAND:
        if (Id_Comando(wParam) == plat::IDOK) {
            const intptr_t i = plat::SendDlgItemMessageW(dialogo, kItemEleccionLista, plat::CB_GETCURSEL, 0, 0);
            // No selection: the dialog stays open.
            if (i < 0) return 1;
            Eleccion.elegida = int(i);
            plat::EndDialog(dialogo, 1);
            return 1;
        }
        return Cancela(dialogo, wParam) ? 1 : 0;
    default:
        return 0;
    }
}

// ---- The track name.

bool Nombre_Por_Fichero = true;
std::atomic<bool> Nombre_Abierto{false};

intptr_t Procedimiento_Nombre_Track(plat::HWND dialogo, uint32_t mensaje, uintptr_t wParam, intptr_t)
{
    switch (mensaje) {
    case plat::WM_INITDIALOG:
        Inicia_Dialogo(dialogo);
        Pon_Titulo(dialogo, Texto_Idioma_GPS(kIdiNombreProducto));
        Pon_Texto(dialogo, kItemNombreTrackTexto, Texto_Idioma_GPS(kIdiNombreTrackGarmin));
        Pon_Texto(dialogo, kItemNombreTrackActivo, Texto_Idioma_GPS(kIdiNombreTrackActivo));
        Pon_Texto(dialogo, kItemNombreTrackFichero, Texto_Idioma_GPS(kIdiNombreTrackFichero));
        plat::CheckRadioButton(dialogo, kItemNombreTrackActivo, kItemNombreTrackFichero, kItemNombreTrackFichero);
        Nombre_Por_Fichero = true;
        return 1;
    case plat::WM_COMMAND:
        // A tapped choice takes the other's mark away.
        if (Id_Comando(wParam) == kItemNombreTrackActivo || Id_Comando(wParam) == kItemNombreTrackFichero) {
            plat::CheckRadioButton(dialogo, kItemNombreTrackActivo, kItemNombreTrackFichero, Id_Comando(wParam));
            return 1;
        }
        if (Id_Comando(wParam) == plat::IDOK) {
            Nombre_Por_Fichero = plat::IsDlgButtonChecked(dialogo, kItemNombreTrackActivo) != plat::BST_CHECKED;
            plat::EndDialog(dialogo, 1);
            return 1;
        }
        return Cancela(dialogo, wParam) ? 1 : 0;
    default:
        return 0;
    }
}

// ---- The map shift.

TDosValores Desplazamiento;
std::atomic<bool> Desplazamiento_Abierto{false};

// The value shown for v: its integer part.
DString Entero(double v)
{
    DString texto;
    const double t = std::trunc(v);
    texto.Dsprintf("%.0f", t == 0 ? 0.0 : t);
    return texto;
}

// The number the text gives, a comma also taken as the decimal point; false, v untouched, when
// the text is not a finite decimal number.
bool Lee_Numero(const char* texto, double& v)
{
    std::string s(texto ? texto : "");
    for (char& c : s) {
        if (c == ',') c = '.';
        // Only decimal numbers: no hexadecimal, "inf" or "nan" forms.
        else if (!(c == ' ' || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E' || (c >= '0' && c <= '9')))
            return false;
    }
    const char* inicio = s.c_str();
    char* fin = nullptr;
    errno = 0;
    const double leido = std::strtod(inicio, &fin);
    if (fin == inicio || errno == ERANGE || !std::isfinite(leido)) return false;
    while (*fin == ' ') ++fin;
    if (*fin != 0) return false;
    v = leido;
    return true;
}

// Reads an item's text into v when it gives a number.
void Lee_Valor(plat::HWND dialogo, int id, double& v)
{
    char16_t texto[kRoomDesplazamiento] = {};
    plat::GetDlgItemTextW(dialogo, id, texto, kRoomDesplazamiento);
    Lee_Numero(DString(texto).c_str(), v);
}

intptr_t Procedimiento_Desplazamiento(plat::HWND dialogo, uint32_t mensaje, uintptr_t wParam, intptr_t)
{
    switch (mensaje) {
    case plat::WM_INITDIALOG:
        Inicia_Dialogo(dialogo);
        PocketSH_SipPreference(dialogo, kSipArriba);
        Pon_Titulo(dialogo, Texto_Idioma_GPS(kIdiComanda365));
        Pon_Texto(dialogo, kItemDesplazamiento1, Entero(Desplazamiento.valor1).c_str());
        Pon_Texto(dialogo, kItemDesplazamiento2, Entero(Desplazamiento.valor2).c_str());
        return 1;
    case plat::WM_COMMAND:
        if (Id_Comando(wParam) != plat::IDOK && Id_Comando(wParam) != plat::IDCANCEL) return 0;
        PocketSH_SipPreference(dialogo, kSipAbajo);
        if (Cancela(dialogo, wParam)) return 1;
        Lee_Valor(dialogo, kItemDesplazamiento1, Desplazamiento.valor1);
        Lee_Valor(dialogo, kItemDesplazamiento2, Desplazamiento.valor2);
        plat::EndDialog(dialogo, 1);
        return 1;
    default:
        return 0;
    }
}

// ---- The file exchange.

// The name an error names the file by: its path in the runtime folder, else the bare name.
DString Nombre_Fichero(const char* nombre)
{
    const std::string ruta = plat::RuntimeFilePath(nombre);
    return DString(ruta.empty() ? nombre : ruta.c_str());
}

void Borra_Ficheros()
{
    plat::RemoveRuntimeFile(kFicheroPeticion);
    plat::RemoveRuntimeFile(kFicheroRespuesta);
}

}  // namespace

int Elige_Opcion_Lista(const Vector<DString>& lista, const char* etiqueta, const char* titulo, int inicial)
{
    if (Eleccion_Abierta.load()) {
        RegistraComun("Device dialogs: a list choice is already open; this one is refused", true);
        return -1;
    }
    Eleccion = TEleccion{&lista, etiqueta ? etiqueta : "", titulo ? titulo : "", inicial, -1};
    const intptr_t r = Muestra(Eleccion_Abierta, kPlantillaEleccion, Procedimiento_Eleccion, "list choice");
    return r == 1 && Eleccion.elegida < lista.Num() ? Eleccion.elegida : -1;
}

bool Dialogo_Nombre_Track(const TVolGPS& track, DString& nombre)
{
    if (Muestra(Nombre_Abierto, kPlantillaNombreTrack, Procedimiento_Nombre_Track, "track name dialog") != 1)
        return false;
    nombre = Nombre_Por_Fichero ? track.Get_Nombre().nom_fitx_sinext() : DString(kNombreTrackActivo);
    return true;
}

bool Pide_Desplazamiento(TDosValores& valores)
{
    if (Desplazamiento_Abierto.load()) {
        RegistraComun("Device dialogs: a map shift dialog is already open; this one is refused", true);
        return false;
    }
    Desplazamiento = valores;
    if (Muestra(Desplazamiento_Abierto, kPlantillaDesplazamiento, Procedimiento_Desplazamiento, "map shift dialog") != 1)
        return false;
    valores = Desplazamiento;
    return true;
}

bool Intercambia_Ficheros(int comando, const DString& peticion, DString& respuesta, DString& error,
                          TMonitorProc* monitor)
{
    plat::RemoveRuntimeFile(kFicheroRespuesta);
    std::string texto = std::to_string(comando) + "\r\n";
    if (peticion.c_str()) texto += peticion.c_str();
    if (!plat::WriteRuntimeFile(kFicheroPeticion, texto)) {
        error = "Error writing ";
        error << Nombre_Fichero(kFicheroPeticion);
        Borra_Ficheros();
        return false;
    }
    // No time limit: the answer or the user's stop ends the wait.
    if (monitor) monitor->Set_NumPasos(kPasosEsperaFicheros);
    for (;;) {
        if (monitor && monitor->HayStop()) {
            Borra_Ficheros();
            return false;
        }
        if (monitor) {
            monitor->Incre(1);
            if (monitor->Get_Paso() >= kPasosEsperaFicheros - 1) monitor->SetNpasos(1);
        }
        plat::Sleep(1000);
        if (plat::RuntimeFileExists(kFicheroRespuesta)) break;
    }
    std::string leido;
    const plat::RuntimeFileRead r = plat::ReadRuntimeFile(kFicheroRespuesta, leido, size_t(kMaxRespuestaFicheros));
    const DString nombre = Nombre_Fichero(kFicheroRespuesta);
    Borra_Ficheros();
    if (r != plat::RuntimeFileRead::kRead) {
        error = "Error reading ";
        error << nombre;
        return false;
    }
    respuesta.strncpy(leido.c_str(), int(leido.size()));
    return true;
}

bool Pide_Por_Ficheros(const DString& peticion, DString& respuesta, DString& error, TMonitorProc* monitor)
{
    return Intercambia_Ficheros(1, peticion, respuesta, error, monitor);
}
