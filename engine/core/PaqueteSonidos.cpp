/*
 * Keeps the current folder filled with the WAVE files of the chosen language and voice. At a start
 * the key built from the settings is compared with the first line of current.ini; only when they
 * differ does the slow process run, which empties the folder, unpacks an archive from the store
 * and converts its OGG files one by one. The order matters: the old key goes with the old files
 * and the new one is written after the last conversion, so an installation that stops halfway is
 * not taken for a finished one.
 */
#include "core/PaqueteSonidos.h"

#include <cstdio>
#include <cstring>

#include "base/Archivos.h"
#include "base/CodePage.h"
#include "base/LineasIdioma.h"
#include "base/ProcesosLentos.h"
#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TMonitorProc.h"
#include "base/TStringNomFitx.h"
#include "core/Ogg_a_Wav.h"
#include "core/TThreadPitidos.h"
#include "core/wrappers_ansi.h"
#include "platform/files/Stream.h"

namespace {

// The longest first line of current.ini that is read.
constexpr size_t kMaxLineaClave = 256;

// A file or folder under the sounds folder.
TStringNomFitx En_Sonidos(const char* relativo)
{
    TStringNomFitx nombre;
    nombre.Set_Path_y_Fitx(Carpeta_Sonidos().c_str(), relativo);
    return nombre;
}

TStringNomFitx Carpeta_Actual() { return En_Sonidos("current"); }

TStringNomFitx En_Actual(const char* nombre)
{
    TStringNomFitx f;
    f.Set_Path_y_Fitx(Carpeta_Actual().c_str(), nombre);
    return f;
}

// The first line of the file without its line end; false when the file does not open.
bool Primera_Linea(const TStringNomFitx& fichero, DString& linea)
{
    FILE* f = plat::OpenStream(Ancho(fichero.c_str()).c_str(), "rb");
    if (!f) return false;
    char texto[kMaxLineaClave + 1];
    const size_t n = plat::StreamRead(f, texto, kMaxLineaClave);
    plat::CloseStream(f);
    texto[n] = 0;
    // The buffer has one byte more than is read, for the zero above. strcspn gives the place of
    // the first line-end byte, or of that zero when there is none, so this write stays inside the
    // text.
    texto[std::strcspn(texto, "\r\n")] = 0;
    linea = texto;
    return true;
}

// Writes the key and a line end as the whole of the file; false when it cannot be written.
bool Escribe_Clave(const TStringNomFitx& fichero, const DString& clave)
{
    FILE* f = plat::OpenStream(Ancho(fichero.c_str()).c_str(), "wb");
    if (!f) return false;
    DString texto(clave);
    texto << "\r\n";
    const size_t n = size_t(texto.strlen());
    const bool escrito = plat::StreamWrite(f, texto.c_str(), n) == n;
    // The close stands first in the condition so that the stream is closed after a short write
    // too; a failed close also counts as a failed write.
    return plat::CloseStream(f) && escrito;
}

// The files (not folders) of the current folder that match the pattern.
void Ficheros_Actual(const char* patron, VectorP<TStringNomFitx>& lista)
{
    TIteradorFitx it(En_Actual(patron));
    while (it.Siguiente())
        if (!it.Es_Carpeta) lista.Inserta_En(new TStringNomFitx(it.Actual));
}

void Paso(TMonitorProc* monitor)
{
    if (monitor) monitor->Incre(1);
}

bool Parado(TMonitorProc* monitor) { return monitor != nullptr && monitor->HayStop(); }

// The language's short name, the separator and General/voice.
DString Idioma_y_Voz(const char* separador)
{
    // Either global may be null: the language is then empty and the voice 1, so without both the
    // key is "\1".
    DString texto(Idioma_GPS ? Idioma_GPS->NomCurtIdioma2() : "");
    char voz[16];
    std::snprintf(voz, sizeof voz, "%d", Config ? int(Config->General.voice) : 1);
    texto << separador << voz;
    return texto;
}

}  // namespace

DString Clave_Paquete_Sonidos() { return Idioma_y_Voz("\\"); }

bool Instala_Paquete_Sonidos()
{
    const DString clave = Clave_Paquete_Sonidos();
    const TStringNomFitx vacio = En_Actual("blankfile");
    // Done before the key is compared, so the file also goes at a start that installs nothing.
    if (vacio.Verifica_Existencia_Archivo()) vacio.Borrate();
    DString instalado;
    if (Primera_Linea(En_Actual("current.ini"), instalado) && instalado == clave) return true;
    DString error;
    const bool hecho = Ejecuta_Proceso_Lento(Process_Current_Sound, nullptr, error,
                                             Texto_Idioma_GPS(kIdiNombreProducto),
                                             Texto_Idioma_GPS(kIdiInstalandoSonidos), true, nullptr, true, false);
    if (!hecho) {
        DString linea("Sound pack not installed: ");
        linea << error;
        RegistraComun(linea.c_str(), true);
    }
    return hecho;
}

bool Process_Current_Sound(void*, DString& error, TMonitorProc* monitor)
{
    RegistraComun("init_Process_Current_Sound", true);
    // One step for emptying the folder, one for the extraction and one for each OGG file: a pack
    // of 35 files ends exactly at 37.
    if (monitor) monitor->Start(kPasosPaqueteSonidos);
    const TStringNomFitx carpeta = Carpeta_Actual();
    if (!carpeta.Verifica_Existencia_Carpeta(false)) CreateDirectory_Ansi(carpeta.c_str(), nullptr);
    {
        // The list is complete before the first deletion, so the folder does not change while it
        // is being walked. The old current.ini is among these files.
        VectorP<TStringNomFitx> viejos(10, 10, true);
        Ficheros_Actual("*.*", viejos);
        for (int i = 0; i < viejos.Num(); ++i) viejos[i].Borrate();
    }
    Paso(monitor);

    const DString clave = Clave_Paquete_Sonidos();
    DString nombre("store\\");
    // With the empty separator, language "en" and voice 1 give "store\en1.tar", where the key is
    // "en\1".
    nombre << Idioma_y_Voz("") << ".tar";
    TStringNomFitx archivo = En_Sonidos(nombre.c_str());
    // clave is left alone here, so current.ini will name the chosen pack even when the English
    // archive takes its place.
    if (!archivo.Verifica_Existencia_Archivo()) archivo = En_Sonidos("store\\en1.tar");
    if (!archivo.Verifica_Existencia_Archivo()) {
        error = "No sounds files";
        return false;
    }
    if (!Extrae_Tgz(archivo, carpeta)) {
        error = "Damaged sounds file: ";
        error << archivo;
        return false;
    }
    Paso(monitor);

    VectorP<TStringNomFitx> oggs(10, 10, true);
    Ficheros_Actual("*.ogg", oggs);
    for (int i = 0; i < oggs.Num(); ++i) {
        // Looked at between files, so a conversion under way is finished first; error stays as it
        // was.
        if (Parado(monitor)) return false;
        const TStringNomFitx& ogg = oggs[i];
        TStringNomFitx wav(ogg);
        wav.Cambia_Ext("wav");
        const bool convertido = Ogg_a_Wav(ogg.c_str(), wav.c_str());
        // The OGG file goes whether or not it was converted; the object keeps the name, which the
        // error text below still needs.
        ogg.Borrate();
        if (!convertido) {
            wav.Borrate();
            error = "Bad sound file: ";
            error << ogg.nom_fitx_ext();
            return false;
        }
        Paso(monitor);
    }
    if (!Escribe_Clave(En_Actual("current.ini"), clave)) {
        error = "Cannot write ";
        error << En_Actual("current.ini");
        return false;
    }
    RegistraComun("fin_Process_Current_Sound", true);
    return true;
}
