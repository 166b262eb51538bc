#include "base/TRegistra.h"

#include <cstdio>
#include <new>

#include "base/CodePage.h"
#include "base/TTemps.h"
#include "base/TThreadOLM.h"
#include "base/wrappers_ansi.h"
#include "platform/ui/UiHooks.h"

TRegistraGPS* Registro_GPS = nullptr;

namespace {

// Update access to a text token file: an existing one, or a new one.
constexpr int kAbreExistente = kFichLee | kFichTexto | kFichUpdate;
constexpr int kCreaNuevo = kFichEscribe | kFichTexto | kFichUpdate;

// The first bytes of every log file.
constexpr char kMarcaInicio[] = "\r\n*****";

// Reported on standard error when the new file of a roll-over cannot be made.
constexpr char kErrorRollover[] = "Can´t open file REGISTRA to write\n";

}  // namespace

// ---- TRegistra ----

TRegistra::TRegistra(const TStringNomFitx& name)
    : habilitado(false), preparado(false), nombre(name), lock(new (std::nothrow) TCriticalSection),
      tamanyo_rollover(kTamanyoRollover), escribiendo(false), aviso_rollover_dado(false)
{
    fichero.Set_Separador(0);
    Set_Registro_Global_Si_Vacio(this);
}

TRegistra::~TRegistra()
{
    // No entry reaches this log any more once it stops being the global one.
    Quita_Registro_Global_Si(this);
    {
        TLock guard(lock, true);
        if (fichero.Abierto()) Registra("fin\r\n", true);
        try {
            fichero.Cierra();
        } catch (...) {
        }
    }
    delete lock;
}

void TRegistra::Inicia()
{
    if (!lock) lock = new (std::nothrow) TCriticalSection;
    {
        TLock guard(lock, true);
        try {
            nombre.Set_Path_AppData();
        } catch (...) {
        }
        preparado = false;
        habilitado = true;
    }
    try {
        DString start("****************************************************************\r\n");
        start << Texto_Hora() << " Start\r\n";
        Registra(start.c_str(), false);
    } catch (...) {
    }
}

TRegistra& TRegistra::Registra(const char* text, bool with_time)
{
    if (!habilitado) return *this;
    TLock guard(lock, true);
    // An error raised while an entry is written (a failed allocation, the token file's own
    // report) comes back here on the same thread; it is dropped.
    if (escribiendo) return *this;
    escribiendo = true;
    try {
        Escribe(text ? text : "", with_time);
    } catch (...) {
        try {
            fichero.Cierra();
        } catch (...) {
        }
    }
    escribiendo = false;
    return *this;
}

void TRegistra::Escribe(const char* text, bool with_time)
{
    if (!preparado) {
        if (!nombre.Set_Path_AppData()) return;
        nombre_old = nombre;
        nombre_old.Cambia_Ext("OLD");
        preparado = true;
    }
    const bool nl = CDString(text).strchr('\n') >= 0;
    if (!fichero.Abierto() && !Abre_Fichero()) return;

    fichero << "\r\n";
    if (with_time) fichero << Texto_Hora().c_str() << "  ";
    fichero << text;
    fichero.Flush();
    if (fichero.Error_Escritura()) {
        // A full disk or a failing device: the entry is lost and the next one opens again.
        fichero.Cierra();
        return;
    }
    const int64_t p = fichero.PosActual64();
    if (!nl && p < tamanyo_rollover) return;
    fichero.Cierra();
    if (p >= tamanyo_rollover) Rollover();
}

bool TRegistra::Abre_Fichero()
{
    fichero.Set_Separador(0);
    if (!fichero.Abre(nombre, kAbreExistente) && !fichero.Abre(nombre, kCreaNuevo)) return false;
    // Only a new, empty file receives the mark; an existing one is never written over.
    if (fichero.FileSize64() == 0) fichero << kMarcaInicio;
    fichero.Posicionate64(fichero.FileSize64());
    return true;
}

void TRegistra::Rollover()
{
    DeleteFile_Ansi(nombre_old.c_str());
    // Without the move the full file stays as it is (creating the new one would empty it);
    // the next entry tries again.
    if (!MoveFile_Ansi(nombre.c_str(), nombre_old.c_str())) return;
    fichero.Set_Separador(0);
    if (!fichero.Abre(nombre, kCreaNuevo)) {
        if (!aviso_rollover_dado) {
            aviso_rollover_dado = true;
            std::fputs(kErrorRollover, stderr);
        }
        return;
    }
    fichero << kMarcaInicio << " ";
    fichero.Cierra();
}

DString TRegistra::Texto_Hora()
{
    TTemps ahora;
    ahora.Set_Ahora();
    DString texto;
    ahora.Format_DateTime_ISO(texto);
    return texto;
}

void TRegistra::Set_Tamanyo_Rollover_Pruebas(int32_t bytes)
{
    TLock guard(lock, true);
    if (bytes > 0 && bytes < kTamanyoRollover) tamanyo_rollover = bytes;
}

bool TRegistra::Fichero_Abierto() const
{
    TLock guard(lock, true);
    return fichero.Abierto();
}

// ---- TRegistraGPS ----

TRegistraGPS::TRegistraGPS(const TStringNomFitx& name) : TRegistra(name), num_errores_comm(0)
{
    Set_Registro_Global(this);
}

TRegistraGPS::~TRegistraGPS() = default;

void TRegistraGPS::Registra_Error_Comm(const char* kind, const char* detail)
{
    if (!kind || !*kind) return;
    TLock guard(lock, true);
    if (num_errores_comm > kMaxErroresComm) return;
    if (++num_errores_comm > kMaxErroresComm) return;
    try {
        DString line("COMM Error: ");
        line << kind << " " << detail;
        if (line == ultimo_error_comm) return;
        Registra(line.c_str(), true);
        ultimo_error_comm = line;
    } catch (...) {
    }
}

// ---- TRelojTierra ----

TRelojTierra::TRelojTierra(bool show)
{
    if (show) Activa();
}

TRelojTierra::~TRelojTierra()
{
    Desactiva();
}

void TRelojTierra::Activa()
{
    plat::SetWaitCursor(true);
}

void TRelojTierra::Desactiva()
{
    plat::SetWaitCursor(false);
}

// ---- Message box ----

int MessageBox_Ansi(void* window, const char* text, const char* caption, uint32_t flags)
{
    try {
        DString entry("MessageBox [");
        entry << caption << "] " << text << "\r\n";
        RegistraComun(entry.c_str(), true);
    } catch (...) {
    }
    return plat::MessageBox(window, Ancho(text).c_str(), Ancho(caption).c_str(), flags);
}
