/*
 * Reads and writes a file as a sequence of tokens, over a buffered stream, a handle, or a window
 * inside a container file lent by the archive hook. Abre picks one of these from the flags, and
 * the reading, moving and size methods then choose their path from the same few fields:
 * cache_buffer, handle_prestado, handle, stream and inicio_ventana. Text input runs from fgetc
 * through get_linea to Lee_Palabra_Texto, which cuts one word off a line and pushes the rest into
 * the unget buffer for the next call. Output goes through PonTokenBin, and write failures collect
 * in error_escritura until Cierra. For a temporary write, Cierra uses that flag to decide whether
 * the new file replaces its target.
 */
#include "base/TFicheroOLM.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <memory>

#include "base/CodePage.h"
#include "base/RegistraComun.h"
#include "base/wrappers_ansi.h"
#include "platform/crt/Crt.h"
#include "platform/files/FileOps.h"
#include "platform/files/Files.h"

namespace {

// The registered archive hook; written at start-up and shutdown, read by every open.
std::atomic<TVirtualFatMultipleFiles*> Archivo_Multiple{nullptr};

// Longest line get_linea keeps when no maximum is given, terminator counted.
constexpr int32_t kMaxLinea = 20000;
// Work buffer of fprintf; longer texts are formatted again into a buffer of their size.
constexpr int kBufferFprintf = 2000;
// Characters get_linea gathers before it appends them to the line.
constexpr int kTrozoLinea = 256;

bool Existe(const char* name) { return TStringNomFitx(name).Verifica_Existencia_Archivo(); }

// The failure's text: what, the name and the system's reason.
DString Texto_Fallo(const char* what, const char* name)
{
    DString text;
    text << what << " " << name;
    // An errno of 0 means there is no system reason to print. A caller that wants just its own
    // call's reason sets errno to 0 before that call, since library functions do not clear it on
    // success.
    if (errno != 0) text << " (" << std::strerror(errno) << ")";
    return text;
}

void Registra_Fallo(const char* what, const char* name)
{
    RegistraComun((DString("TFicheroOLM: ") + Texto_Fallo(what, name)).c_str(), true);
}

// Copies name to backup, overwriting an older backup; a missing file makes no copy. A failed
// copy is logged and changes nothing else.
void Copia_Seguridad(const char* name, const char* backup)
{
    if (!Existe(name)) return;
    errno = 0;
    if (!CopyFile_Ansi(name, backup, false))
        Registra_Fallo("cannot make the backup", backup);
}

// Neither 0 nor -1 counts as blank, so the loop in get_linea that skips blanks stops at the end of
// the file.
bool Es_Blanco_Linea(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The decimal at the start of a word (blanks, an optional sign, digits), saturating at the
// 64-bit limits; 0 when no digit stands there.
int64_t Decimal64(const char* s)
{
    while (*s == ' ' || *s == '\t') ++s;
    const bool negativo = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    uint64_t v = 0;
    bool desborda = false;
    for (; *s >= '0' && *s <= '9'; ++s) {
        const unsigned d = unsigned(*s - '0');
        // Tests before multiplying, because unsigned arithmetic would wrap silently. With v =
        // 1844674407370955161 a digit 5 still fits and gives exactly 18446744073709551615, while a
        // digit 6 lowers the bound to 1844674407370955160 and sets desborda.
        if (v > (std::numeric_limits<uint64_t>::max() - d) / 10) desborda = true;
        else v = v * 10 + d;
    }
    constexpr uint64_t kMaxPos = uint64_t(std::numeric_limits<int64_t>::max());
    // The text -9223372036854775808 has v one above kMaxPos, so it takes the saturating branch,
    // whose result is the exact value. Negating it as an int64_t is never attempted.
    if (negativo) return desborda || v > kMaxPos ? std::numeric_limits<int64_t>::min() : -int64_t(v);
    return desborda || v > kMaxPos ? std::numeric_limits<int64_t>::max() : int64_t(v);
}

}  // namespace

// ---- Life ----

TFicheroOLM::TFicheroOLM()
    : separador(' '), long_str_bin(2), version(0), flags(0), codepage_texto(-1), observador(nullptr),
      contexto_observador(nullptr), separadores(" \t\n"), lectura_unget(nullptr), num_linea(0),
      stream(nullptr), handle(nullptr), char_anterior(0), escritura_temporal(false), inicio_ventana(0),
      long_ventana(0), handle_prestado(false), pos_prestado(0), cache_buffer(nullptr), cache_file_size(0),
      cache_capacidad(0), cache_pos(0), cache_inicio(0), cache_fin(0), cache_limite(0),
      error_escritura(false), fallo_callado(false)
{
}

TFicheroOLM::TFicheroOLM(const TStringNomFitx& name, int flags_abrir) : TFicheroOLM()
{
    // The delegated default constructor has already completed here, so the throw still runs the
    // destructor. The thrown object is a const char*, which a handler for std::exception does not
    // catch.
    if (!Abre(name, flags_abrir)) throw "Error al abrir archivo";
}

// Destroying an object during a temporary write puts the file in place just as Cierra does, and
// the result is lost. A caller that wants to abandon the write has to call Cierra_Sin_Sustituir
// first.
TFicheroOLM::~TFicheroOLM() { Cierra(); }

// Just the pointer is stored, so the hook has to stay alive for as long as it is registered.
void TFicheroOLM::SetArchivoMultiple(TVirtualFatMultipleFiles* hook) { Archivo_Multiple.store(hook); }

void TFicheroOLM::Set_Observador(FuncObservador func, void* context)
{
    observador = func;
    contexto_observador = context;
}

// ---- Opening and closing ----

bool TFicheroOLM::Abre(const TStringNomFitx& name, int flags_abrir)
{
    // Works on a copy, because the name may turn into the container's path or gain the temporary
    // suffix below.
    TStringNomFitx nombre(name);
    // Returns before any field is reset, so a refused second open leaves the current one
    // undisturbed.
    if (Abierto()) return false;
    const bool lee = flags_abrir & kFichLee;
    const bool escribe = flags_abrir & kFichEscribe;
    const bool anyade = flags_abrir & kFichAnyade;
    if ((lee && (escribe || anyade)) || (escribe && anyade) || (!lee && !escribe && !anyade))
        throw "Error en TFicheroOLM::Abre";

    // Resets what belongs to one open. The version, the separators, the string length width, the
    // observer and fallo_callado keep their values from before.
    flags = flags_abrir;
    handle_prestado = false;
    escritura_temporal = false;
    char_anterior = 0;
    inicio_ventana = 0;
    long_ventana = 0;
    error_escritura = false;
    fallo_cierre = "";
    codepage_texto = -1;
    num_linea = 0;
    Vacia_Unget();

    // A member of a container file is served by the archive hook.
    DString miembro;
    // Loaded once into a local, so both attempts below use the same hook even if another thread
    // changes the registration meanwhile. Writes and appends do not consult it.
    TVirtualFatMultipleFiles* hook = lee ? Archivo_Multiple.load() : nullptr;
    if (hook) {
        const TStringNomFitx carpeta(nombre.npath().c_str());
        if (!carpeta.IsEmpty() && hook->Smell(carpeta)) {
            // The last part of the name becomes the member and the folder part becomes the file to
            // open. Forcing kFichHandle makes the fallback below open the container on the handle
            // path.
            miembro = nombre.nom_fitx_ext();
            nombre = carpeta;
            flags |= kFichHandle;
            bool fallo = false;
            if (hook->OpenCachedFile(nombre, miembro, *this, fallo)) {
                // Position 0 is relative to the window, so this is the first byte of the member.
                Posicionate(0);
                if (flags & kFichCache) SetCache(true);
                if (flags & kFichVersion) *this >> version;
                // Reading the version as a text token has counted lines, so the count starts over
                // after it.
                num_linea = 0;
                return true;
            }
            // Without fallo the open goes on and tries the container file itself.
            if (fallo) return false;
        }
    }

    const char* modo;
    uint32_t acceso;
    uint32_t compartir = 0;
    plat::Disposition disposicion;
    const bool update = flags & kFichUpdate;
    if (lee) {
        modo = update ? "r+b" : "rb";
        acceso = plat::kAccessRead;
        // Sharing is granted for reads; writes and appends keep compartir at 0.
        compartir = plat::kShareRead;
        disposicion = plat::Disposition::OpenExisting;
    } else if (escribe) {
        modo = update ? "w+b" : "wb";
        acceso = plat::kAccessWrite;
        disposicion = plat::Disposition::CreateAlways;
    } else {
        modo = update ? "a+b" : "ab";
        acceso = plat::kAccessRead | plat::kAccessWrite;
        disposicion = plat::Disposition::OpenAlways;
    }
    if (update) acceso = plat::kAccessRead | plat::kAccessWrite;

    // The copies must come before Abre_Fichero, which empties an existing file when opening for
    // writing. A temporary write leaves the target alone until the close, and Sustituye_Destino
    // makes its backup then.
    if (escribe && !(flags & kFichTemporal)) {
        if (flags & kFichBakExt) {
            TStringNomFitx bak(nombre);
            bak.Cambia_Ext("BAK");
            Copia_Seguridad(nombre.c_str(), bak.c_str());
        }
        if (flags & kFichBak) Copia_Seguridad(nombre.c_str(), (nombre + ".BAK").c_str());
    }
    if (flags & kFichTemporal) {
        escritura_temporal = true;
        // The target's name is kept before the suffix is added. Sustituye_Destino builds the
        // temporary name again from it, so both places must use the same suffix.
        nombre_destino = nombre;
        nombre += ".$$$";
    }
    if (!Abre_Fichero(nombre, modo, acceso, compartir, disposicion)) {
        escritura_temporal = false;
        return false;
    }

    if (hook && !miembro.IsEmpty()) {
        Posicionate(0);
        // The hook reads the container's directory through this same object, so it gets plain
        // binary handle flags and no window: its positions count from the start of the container.
        // The caller's flags come back before the result is examined.
        const int32_t guardados = flags;
        flags = kFichHandle | kFichBinario | kFichLee;
        inicio_ventana = 0;
        long_ventana = 0;
        int64_t inicio = 0, longitud = 0;
        const bool encontrado = hook->Lee_Posiciones(*this, nombre, miembro, inicio, longitud);
        flags = guardados;
        if (!encontrado) {
            Cierra();
            return false;
        }
        // From here on position 0 is the member's first byte. With a start of 1000,
        // Posicionate(20) goes to byte 1020 of the container.
        inicio_ventana = inicio;
        long_ventana = longitud;
        Posicionate(0);
    }

    // Comes after the window is set, so that the cache and the version token both start inside the
    // member.
    if (lee) {
        if (flags & kFichCache) SetCache(true);
        if (flags & kFichVersion) *this >> version;
    }
    num_linea = 0;
    return true;
}

bool TFicheroOLM::Abre_Fichero(const TStringNomFitx& name, const char* mode, uint32_t access, uint32_t share,
                               plat::Disposition disposition)
{
    const DUString ancho = Ancho(name.c_str());
    if (flags & (kFichHandle | kFichCache)) {
        handle = plat::CreateFile(ancho.c_str(), access, share, disposition, escritura_temporal);
        if (!handle) return false;
        // On the handle path eof() compares the position with long_ventana, so a plain file gets
        // its whole size as the length. A member's length replaces it later in Abre.
        long_ventana = plat::GetFileSize64(handle);
        if (long_ventana < 0) long_ventana = 0;
        // A stream gets its append position from the mode string; a handle has to be moved to the
        // end explicitly.
        if (flags & kFichAnyade) plat::SetFilePointer64(handle, 0, SEEK_END);
        return true;
    }
    stream = plat::OpenStream(ancho.c_str(), mode, escritura_temporal);
    return stream != nullptr;
}

bool TFicheroOLM::Cierra_Fichero()
{
    // Both pointers are cleared even when a close fails, so that nothing is closed twice.
    bool ok = true;
    if (stream && !plat::CloseStream(stream)) ok = false;
    if (handle && !plat::CloseHandle(handle)) ok = false;
    stream = nullptr;
    handle = nullptr;
    return ok;
}

bool TFicheroOLM::Cierra()
{
    SetCache(false);
    // The stream and handle belong to the lender, so they are dropped without being closed. The
    // hook is told through the name that CreateDuplicate stored in nombre_destino.
    if (handle_prestado) {
        stream = nullptr;
        handle = nullptr;
        handle_prestado = false;
        inicio_ventana = 0;
        long_ventana = 0;
        if (TVirtualFatMultipleFiles* hook = Archivo_Multiple.load()) hook->CloseDuplicate(nombre_destino);
        return !error_escritura;
    }
    // With nothing open the answer comes from the flag of the last open, so a repeated Cierra
    // after a write error still returns false.
    if (!Abierto()) return !error_escritura;

    // A temporary file is made durable before it may replace its target.
    if (escritura_temporal) {
        if (stream && !plat::StreamSync(stream)) error_escritura = true;
        if (handle && !plat::FlushFileBuffers(handle)) error_escritura = true;
    }
    // A failed close counts as a write error, because buffered bytes may reach the system only at
    // that point.
    if (!Cierra_Fichero()) error_escritura = true;
    inicio_ventana = 0;
    long_ventana = 0;
    if (!escritura_temporal) return !error_escritura;
    escritura_temporal = false;
    // Any error recorded since the open, by a write, Flush, Marca_Error_Escritura or the steps
    // above, arrives here as false and keeps the old target.
    return Sustituye_Destino(!error_escritura);
}

// Sets the error flag so that Cierra takes the path that deletes the temporary file.
// Error_Escritura therefore stays true until the next open. Without a temporary write this simply
// closes the file.
void TFicheroOLM::Cierra_Sin_Sustituir()
{
    error_escritura = true;
    Cierra();
}

// Runs after the temporary file is synced and closed. The order is backup, replace, then sync of
// the folder, so the target's name refers to either the old content or the complete new one.
bool TFicheroOLM::Sustituye_Destino(bool escrito)
{
    const DString temporal = nombre_destino + ".$$$";
    const DUString ancho_temporal = Ancho(temporal.c_str());
    if (!Existe(temporal.c_str())) {
        // Clears errno so that the message does not show the reason of some earlier call.
        errno = 0;
        Fallo("the temporary file is missing:", temporal.c_str());
        return false;
    }
    if (!escrito) {
        // The target keeps its old content; the incomplete file goes.
        Fallo("write failed, the file keeps its old content:", nombre_destino.c_str());
        plat::DeleteFile(ancho_temporal.c_str());
        return false;
    }
    // This backup is made for a temporary write whether or not kFichBak is set. If the copy fails
    // it is logged and the replacement goes ahead.
    Copia_Seguridad(nombre_destino.c_str(), (nombre_destino + ".BAK").c_str());
    const DUString ancho_destino = Ancho(nombre_destino.c_str());
    errno = 0;
    if (!plat::ReplaceFile(ancho_temporal.c_str(), ancho_destino.c_str())) {
        Fallo("cannot put the temporary file in place of", nombre_destino.c_str());
        // The temporary file is not deleted on this path, unlike after a failed write.
        return false;
    }
    errno = 0;
    // The rename lives in the folder, so the folder needs its own sync to survive a crash. A
    // failure here returns false although the target already has the new content.
    if (!plat::SyncFolder(ancho_destino.c_str())) {
        Fallo("cannot make the folder durable after replacing", nombre_destino.c_str());
        return false;
    }
    return true;
}

// Failed backups do not pass through here: Copia_Seguridad logs them directly, even with
// fallo_callado on.
void TFicheroOLM::Fallo(const char* what, const char* name)
{
    if (fallo_callado) fallo_cierre = Texto_Fallo(what, name);
    else Registra_Fallo(what, name);
}

bool TFicheroOLM::CreateDuplicate(const TFicheroOLM& source, const TStringNomFitx& name)
{
    if (Abierto()) return false;
    stream = source.stream;
    handle = source.handle;
    // From now on Posiciona_Fichero changes pos_prestado and leaves the shared file where it is,
    // and Cierra gives the loan back without closing it.
    handle_prestado = true;
    // Takes the real position of the shared file, counted from its start and not from a window; a
    // failed query counts as 0.
    const int64_t pos = handle ? plat::GetFilePointer64(handle) : stream ? plat::StreamTell(stream) : 0;
    pos_prestado = pos < 0 ? 0 : pos;
    nombre_destino = name;
    return true;
}

void TFicheroOLM::SetOffsets(int64_t start, int64_t length)
{
    // The cache holds bytes and a size bound of the old window: drop it and load it anew.
    const bool cache = cache_buffer != nullptr;
    SetCache(false);
    inicio_ventana = start;
    long_ventana = length;
    if (cache) SetCache(true);
}

void TFicheroOLM::SetVersion(int32_t value)
{
    *this << value;
    version = value;
}

bool TFicheroOLM::Flush()
{
    // Without a stream there is no buffer of this kind to empty, so the handle path and a closed
    // object report success.
    if (!stream || plat::StreamFlush(stream)) return true;
    error_escritura = true;
    return false;
}

// ---- Positions ----

void TFicheroOLM::Posiciona_Fichero(int64_t pos)
{
    // A borrower only moves its own position: the next read takes the shared file there.
    if (handle_prestado) pos_prestado = pos + inicio_ventana;
    else if (handle) plat::SetFilePointer64(handle, pos + inicio_ventana, SEEK_SET);
    else if (stream) plat::StreamSeek(stream, pos + inicio_ventana, SEEK_SET);
}

int64_t TFicheroOLM::Pos_Fichero()
{
    // The lender or another borrower may have moved the shared file, so its real position says
    // nothing about this object.
    if (handle_prestado) return pos_prestado - inicio_ventana;
    if (handle) return plat::GetFilePointer64(handle) - inicio_ventana;
    if (stream) return plat::StreamTell(stream) - inicio_ventana;
    return 0;
}

int64_t TFicheroOLM::Tamanyo_Fichero()
{
    if (handle) {
        const int64_t n = plat::GetFileSize64(handle);
        return n < 0 ? 0 : n;
    }
    // A stream is measured by seeking to its end and back, so the position is saved first and
    // restored after. If it cannot be read or the seek fails, the size is reported as 0.
    if (!stream) return 0;
    const int64_t aqui = plat::StreamTell(stream);
    if (aqui < 0 || !plat::StreamSeek(stream, 0, SEEK_END)) return 0;
    const int64_t n = plat::StreamTell(stream);
    plat::StreamSeek(stream, aqui, SEEK_SET);
    return n < 0 ? 0 : n;
}

void TFicheroOLM::Posicionate(int32_t pos)
{
    // With the cache on just the cache's position changes, and the file's own position may differ
    // from it.
    if (cache_buffer) Mueve_Cache(pos);
    else Posiciona_Fichero(pos);
}

void TFicheroOLM::Posicionate64(int64_t pos)
{
    // With neither stream nor handle the call goes through the virtual 32-bit slot, so a subclass
    // that overrides Posicionate receives it. PosActual64 and FileSize64 fall back in the same
    // way.
    if (cache_buffer) Mueve_Cache(pos);
    else if (handle || stream) Posiciona_Fichero(pos);
    else Posicionate(int32_t(pos));
}

int32_t TFicheroOLM::PosActual()
{
    return int32_t(cache_buffer ? cache_pos : Pos_Fichero());
}

int64_t TFicheroOLM::PosActual64()
{
    if (cache_buffer) return cache_pos;
    if (handle || stream) return Pos_Fichero();
    return PosActual();
}

uint32_t TFicheroOLM::FileSize()
{
    // A start above 0 is what marks a window, so an empty member correctly gives 0 instead of the
    // container's size. The cast keeps the low 32 bits: a file of 5368709120 bytes gives
    // 1073741824, so large files need FileSize64.
    if (inicio_ventana > 0) return uint32_t(long_ventana);
    return uint32_t(Tamanyo_Fichero());
}

int64_t TFicheroOLM::FileSize64()
{
    if (inicio_ventana > 0) return long_ventana;
    if (handle || stream) return Tamanyo_Fichero();
    return FileSize();
}

bool TFicheroOLM::eof()
{
    // Windows, handles and loans reach the end as soon as the position equals the length. A plain
    // stream, in the last test, reports it after a read has already run into the end, so a loop on
    // eof() alone behaves differently there.
    if (inicio_ventana > 0 || handle || handle_prestado) return PosActual64() >= long_ventana;
    if (cache_buffer) return cache_pos >= cache_limite;
    if (stream) return plat::StreamEof(stream);
    return true;
}

void TFicheroOLM::Skip(int32_t n)
{
    // A borrowed stream must not be moved by a relative seek, since its real position may belong
    // to someone else. It goes through Pos_Fichero and Posiciona_Fichero, which use pos_prestado.
    if (cache_buffer) Mueve_Cache(cache_pos + n);
    else if (stream && !handle_prestado) plat::StreamSeek(stream, n, SEEK_CUR);
    else if (handle || stream) Posiciona_Fichero(Pos_Fichero() + n);
    else Posicionate(PosActual() + n);
}

// ---- Characters ----

int TFicheroOLM::fgetc_dir()
{
    if (cache_buffer) {
        // A byte held by the cache is returned directly. A position below cache_limite but outside
        // the loaded range goes on to LeeTokenBin at the bottom.
        if (cache_pos >= cache_inicio && cache_pos < cache_fin) return cache_buffer[cache_pos++ - cache_inicio];
        if (cache_pos >= cache_limite) return -1;
    } else if (stream && inicio_ventana <= 0 && !handle_prestado) {
        // The direct stream read knows nothing of windows or loans, so it serves plain streams
        // only.
        return plat::StreamGetc(stream);
    }
    // Byte reads end where a window ends.
    unsigned char c;
    // The unsigned char keeps byte 0xFF as 255, distinct from the -1 that marks the end.
    return LeeTokenBin(&c, 1) ? c : -1;
}

void TFicheroOLM::Vacia_Unget()
{
    // lectura_unget points into buffer_unget, so the two have to be reset together.
    lectura_unget = nullptr;
    buffer_unget = "";
}

void TFicheroOLM::Unget(const char* text)
{
    const int n = text ? static_cast<int>(std::strlen(text)) : 0;
    if (n == 0) return;
    if (!lectura_unget) {
        buffer_unget = text;
    } else {
        // The buffer exists while characters wait in it.
        char* inicio = const_cast<char*>(buffer_unget.c_str());
        // The characters already read leave free room at the front. With "abcdef" read up to "ef",
        // libre is 4, and Unget("xy") overwrites "cd" so that "xyef" is read next.
        const int libre = static_cast<int>(lectura_unget - inicio);
        if (libre >= n) {
            // Room in front of the characters still to read.
            std::memcpy(inicio + libre - n, text, size_t(n));
            lectura_unget -= n;
            return;
        }
        // The joined text is built in a separate string, because lectura_unget points into
        // buffer_unget and assigning to that directly would destroy the waiting characters.
        DString nuevo(text);
        nuevo += lectura_unget;
        buffer_unget = nuevo;
    }
    lectura_unget = buffer_unget.c_str();
}

void TFicheroOLM::Unget(char c)
{
    const char text[2] = {c, 0};
    Unget(text);
}

void TFicheroOLM::Unget_Resto(const char* rest, bool line_end)
{
    if (lectura_unget) {
        DString text(rest);
        if (line_end) text += '\n';
        Unget(text.c_str());
        return;
    }
    // The common case: nothing waits, and the buffer is reused.
    buffer_unget = rest;
    if (line_end) buffer_unget += '\n';
    // Must be null when nothing waits: fgetc takes any other value to mean that at least one
    // character is there.
    lectura_unget = buffer_unget.IsEmpty() ? nullptr : buffer_unget.c_str();
}

int TFicheroOLM::Mira_Siguiente()
{
    if (lectura_unget) return static_cast<unsigned char>(*lectura_unget);
    const int c = fgetc_dir();
    // A plain stream takes the byte back with an ungetc. Windows, loans, handles and the cache
    // step their position back by one instead.
    if (stream && !cache_buffer && inicio_ventana <= 0 && !handle_prestado && c >= 0)
        plat::StreamUngetc(stream, c);
    else Devuelve_Fichero(c >= 0 ? 1 : 0);
    return c;
}

void TFicheroOLM::Devuelve_Fichero(int n)
{
    // A stream is moved even by 0 bytes, because the seek clears the end state that the look-ahead
    // caused. Without it eof() would be true before the caller had read the end itself.
    if (n > 0 || stream) Skip(-n);
}

// ---- Lines and words ----

int32_t TFicheroOLM::get_linea(DString& line, int32_t max)
{
    if (max < 1) max = kMaxLinea;
    // One place is reserved for the terminator, so a max of 10 keeps 9 characters.
    const int32_t guardar = max - 1;
    // Counts a line end: every CR, and every LF that does not follow a CR.
    auto cuenta = [this](int c) {
        // A CR LF pair therefore counts once, at the CR, while two LFs in a row count twice.
        if (c == '\r' || (c == '\n' && char_anterior != '\r')) ++num_linea;
        char_anterior = static_cast<signed char>(c);
    };
    auto fin_de_linea = [](int c) { return c == '\n' || c == '\r'; };
    char trozo[kTrozoLinea + 1];
    int32_t numero;
    int32_t guardados;
    int32_t sin_blancos;  // characters kept up to the last one that is not a blank or a tab
    // Goes round again when a line held nothing but a comment, until a line has text or the file
    // ends.
    for (;;) {
        line = "";
        int c;
        do {
            c = fgetc();
            if (c >= 0) cuenta(c);
        } while (Es_Blanco_Linea(c));

        guardados = 0;
        sin_blancos = 0;
        int k = 0;
        while (c > 0 && !fin_de_linea(c) && c != ';') {
            // Characters beyond the limit are still read but dropped, so the next call starts on
            // the next line and not in the middle of this one.
            if (guardados < guardar) {
                trozo[k++] = static_cast<char>(c);
                ++guardados;
                if (c != ' ' && c != '\t') sin_blancos = guardados;
                if (k == kTrozoLinea) {
                    trozo[k] = 0;
                    line += trozo;
                    k = 0;
                }
            }
            c = fgetc();
            // A line end is left out here because cuenta must compare it with the character before
            // it, and then stores it itself.
            if (c > 0 && !fin_de_linea(c)) char_anterior = static_cast<signed char>(c);
        }
        if (k > 0) {
            trozo[k] = 0;
            line += trozo;
        }
        if (c == ';') {
            // A comment runs to the next line end.
            do {
                c = fgetc();
                if (c > 0 && !fin_de_linea(c)) char_anterior = static_cast<signed char>(c);
            } while (c > 0 ? !fin_de_linea(c) : c == 0 && !eof());
        }
        // Taken before this line's own end is counted. For the text "a\nb" the first call returns
        // 0 and the second returns 1.
        numero = num_linea;
        if (fin_de_linea(c)) cuenta(c);
        if (guardados > 0) break;
        if (c < 0 || (c == 0 && eof())) break;
    }
    // Trailing blanks and tabs go; "VOID" is the written form of an empty value.
    if (sin_blancos < guardados) line.strncpy(line.c_str(), sin_blancos);
    if (sin_blancos == 4 && std::memcmp(line.c_str(), "VOID", 4) == 0) line = "";
    return numero;
}

// Reads a whole meaningful line, keeps its first word and pushes the rest back for the next call.
// Comments, empty lines and "VOID" are thus handled in get_linea, and a word does not run across a
// line end.
void TFicheroOLM::Lee_Palabra_Texto(DString& word)
{
    if (!(flags & kFichTexto) || !(flags & kFichLee)) throw "Error en get_dato_texto";
    get_linea(word);
    const char* s = word.c_str();
    const char* seps = separadores.c_str();
    auto es_separador = [seps](char c) {
        for (const char* p = seps; *p; ++p)
            if (*p == c) return c != 0;
        return false;
    };
    int i = 0;
    // Separators between double quotes do not end the word. The quotes themselves stay in it, and
    // an unclosed quote takes the rest of the line.
    bool entre_comillas = false;
    while (s[i] && (entre_comillas || !es_separador(s[i]))) {
        if (s[i] == '"') entre_comillas = !entre_comillas;
        ++i;
    }
    while (es_separador(s[i])) ++i;
    // Without a second word the whole line is the word.
    if (!s[i]) return;
    // The rest of the line is read again; it gets a line end of its own unless the CR that ended
    // the line is followed by its LF, which then ends it.
    --num_linea;
    // The line's end will be counted again when the rest is read, which is why the count was taken
    // back. For "12 34" before CR LF, the peek finds the LF still in the file, so "34" goes back
    // alone and that LF ends it. The peek must come before the push, or it would see the pushed
    // text.
    Unget_Resto(s + i, char_anterior != '\r' || Mira_Siguiente() != '\n');
    // The index has also passed the separators, so the word keeps them: "12 34" gives "12 " with
    // its blank.
    word.strncpy(s, i);
}

// Works on raw lines: comments, blanks and "VOID" are kept as text, and num_linea and
// char_anterior do not change.
void TFicheroOLM::get_linea_CR(DString& line)
{
    line = "";
    char trozo[kTrozoLinea + 1];
    int k = 0;
    int c;
    while ((c = fgetc()) >= 0 && c != '\n' && c != '\r') {
        // A NUL inside the file is passed over, while one at the end finishes the line.
        if (c == 0) {
            if (eof()) break;
            continue;
        }
        trozo[k++] = static_cast<char>(c);
        if (k == kTrozoLinea) {
            trozo[k] = 0;
            line += trozo;
            k = 0;
        }
    }
    trozo[k] = 0;
    line += trozo;
    // At the end of the file no line end was read, so there is no second half of a pair to look
    // for.
    if (c <= 0) return;
    // A CR LF or LF CR pair is one line end; two equal line ends are two.
    if (Mira_Siguiente() == (c == '\r' ? '\n' : '\r')) fgetc();
}

bool TFicheroOLM::Lee_Str_Hasta(DString& out, char stop)
{
    // fgetc returns 0 to 255, while a plain char may be negative. Without the conversion a stop
    // character such as 0xE9 would be compared as -23 and never match.
    const int parada = static_cast<unsigned char>(stop);
    for (;;) {
        const int c = fgetc();
        // Tested before the end check, so a NUL can serve as the stop character. Any other NUL
        // ends the search with false.
        if (c == parada) return true;
        if (c <= 0) return false;
        out += static_cast<char>(c);
    }
}

bool TFicheroOLM::Lee_Str_Hasta_alguno(DString& out, const char* stops, char& found)
{
    const CDString paradas(stops);
    found = 0;
    for (;;) {
        const int c = fgetc();
        // Here the end check comes first, so a NUL ends the search whatever the set holds, and
        // found stays 0.
        if (c <= 0) return false;
        if (paradas.strchr(static_cast<char>(c)) >= 0) {
            found = static_cast<char>(c);
            return true;
        }
        out += static_cast<char>(c);
    }
}

void TFicheroOLM::Skip(const char* set)
{
    const CDString conjunto(set);
    for (;;) {
        const int c = Mira_Siguiente();
        if (c <= 0 || conjunto.strchr(static_cast<char>(c)) < 0) return;
        fgetc();
    }
}

void TFicheroOLM::Lee3BytesCodepageTexto()
{
    if (codepage_texto != -1) return;
    int b[3];
    b[0] = fgetc_dir();
    // These three values are the first bytes of the recognised marks. Anything else is ordinary
    // text, and the one byte read is given back.
    if (b[0] != 0xFF && b[0] != 0xEF && b[0] != 0xFE) {
        Devuelve_Fichero(b[0] >= 0 ? 1 : 0);
        return;
    }
    b[1] = fgetc_dir();
    if (b[0] == 0xFF && b[1] == 0xFE) {
        codepage_texto = 1200;
        return;
    }
    if (b[0] == 0xFE && b[1] == 0xFF) {
        codepage_texto = 1201;
        return;
    }
    b[2] = fgetc_dir();
    if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        codepage_texto = 65001;
        return;
    }
    // Any other bytes are read again, in their order.
    codepage_texto = 0;
    // Gives back just the bytes that really arrived. A file holding only EF 41 has b[2] at -1, so
    // it moves back 2.
    Devuelve_Fichero(b[2] >= 0 ? 3 : b[1] >= 0 ? 2 : 1);
}

bool TFicheroOLM::Lee_Todo_Str(DString& text)
{
    text = "";
    // Counts from the current position of the file itself; characters waiting in the unget buffer
    // are not included.
    const int64_t queda = FileSize64() - PosActual64();
    if (queda <= 0) return true;
    // The count must fit the 32-bit n and leave room above it for the terminator, so a larger
    // remainder is refused before anything is read.
    if (queda > std::numeric_limits<int32_t>::max() - 16) return false;
    const int32_t n = int32_t(queda);
    // Room for the n bytes and their terminator.
    text[n] = 0;
    char* datos = const_cast<char*>(text.c_str());
    if (LeeTokenBin(datos, n)) return true;
    text = "";
    return false;
}

// ---- Output ----

void TFicheroOLM::Pon_Texto(const char* text, int n)
{
    // An empty text still writes its separator, unless that is 0.
    if (n > 0) PonTokenBin(text, n);
    if (separador) PonTokenBin(&separador, 1);
}

void TFicheroOLM::Pon_Decimal(int64_t v)
{
    // The longest value, -9223372036854775808, takes 20 characters. std::to_chars writes no
    // terminator, so the length comes from the pointer it returns.
    char buf[24];
    const int n = static_cast<int>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
    Pon_Texto(buf, n);
}

int TFicheroOLM::fprintf(const char* format, ...)
{
    char buf[kBufferFprintf];
    va_list args;
    va_start(args, format);
    va_list otra;
    // The first vsnprintf uses up args, so the second pass for a long text needs its own copy.
    va_copy(otra, args);
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    if (n < 0) {
        va_end(otra);
        return n;
    }
    // vsnprintf returns the full length without the terminator, so 1999 characters fit the buffer
    // and 2000 need the second pass. The returned length does not count the separator that
    // operator<< adds.
    if (n < kBufferFprintf) {
        va_end(otra);
        *this << static_cast<const char*>(buf);
        return n;
    }
    std::unique_ptr<char[]> largo(new char[size_t(n) + 1]);
    std::vsnprintf(largo.get(), size_t(n) + 1, format, otra);
    va_end(otra);
    *this << static_cast<const char*>(largo.get());
    return n;
}

// The two mode tests are independent here and in the operators below: with both flags set a value
// is written twice, first as text and then as binary. A null string in text mode writes just the
// separator.
TFicheroOLM& TFicheroOLM::operator<<(const char* s)
{
    if (flags & kFichTexto) Pon_Texto(s, s ? static_cast<int>(std::strlen(s)) : 0);
    if (flags & kFichBinario) Pon_Bin(s);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator<<(char c)
{
    if (flags & kFichTexto) Pon_Texto(&c, 1);
    if (flags & kFichBinario) Pon_Bin(c);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator<<(unsigned char c)
{
    if (flags & kFichTexto) Pon_Texto(reinterpret_cast<const char*>(&c), 1);
    if (flags & kFichBinario) Pon_Bin(c);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator<<(short v)
{
    if (flags & kFichTexto) Pon_Decimal(v);
    if (flags & kFichBinario) Pon_Bin(v);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator<<(int32_t v)
{
    if (flags & kFichTexto) Pon_Decimal(v);
    if (flags & kFichBinario) Pon_Bin(v);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator<<(uint32_t v)
{
    // The signed decimal of the 32-bit value.
    if (flags & kFichTexto) Pon_Decimal(static_cast<int32_t>(v));
    if (flags & kFichBinario) Pon_Bin(v);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator<<(int64_t v)
{
    if (flags & kFichTexto) Pon_Decimal(v);
    if (flags & kFichBinario) Pon_Bin(v);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator<<(float v)
{
    if (flags & kFichTexto) {
        DString t;
        t << static_cast<double>(v);
        Pon_Texto(t.c_str(), t.strlen());
    }
    if (flags & kFichBinario) Pon_Bin(v);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator<<(double v)
{
    if (flags & kFichTexto) {
        DString t;
        t << v;
        Pon_Texto(t.c_str(), t.strlen());
    }
    if (flags & kFichBinario) Pon_Bin(v);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator<<(bool v)
{
    if (flags & kFichTexto) Pon_Texto(v ? "1" : "0", 1);
    if (flags & kFichBinario) Pon_Bin(v);
    return *this;
}

// In text the date and the time form one token joined by a blank, and the matching operator>>
// reads them as two words. The blank must therefore be among separadores.
TFicheroOLM& TFicheroOLM::operator<<(const TTemps& t)
{
    if (flags & kFichTexto) {
        DString fecha, hora;
        t.Format_Date(fecha);
        t.Format_Time(hora, true, true, true, false);
        fecha << " " << hora;
        Pon_Texto(fecha.c_str(), fecha.strlen());
    }
    if (flags & kFichBinario) Pon_Bin(t);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator<<(const TDifTemps& d)
{
    if (flags & kFichTexto) {
        DString t;
        t << d.seconds;
        Pon_Texto(t.c_str(), t.strlen());
    }
    if (flags & kFichBinario) Pon_Bin(d);
    return *this;
}

// ---- Input ----

TFicheroOLM& TFicheroOLM::operator>>(char& c)
{
    // Takes the very next character without skipping blanks or comments, and gives 0 at the end. A
    // separator written after the character is left for the caller to read.
    if (flags & kFichTexto) {
        const int v = fgetc();
        c = static_cast<char>(v < 0 ? 0 : v);
    }
    if (flags & kFichBinario) Lee_Bin(c);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator>>(unsigned char& c)
{
    if (flags & kFichTexto) {
        const int v = fgetc();
        c = static_cast<unsigned char>(v < 0 ? 0 : v);
    }
    if (flags & kFichBinario) Lee_Bin(c);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator>>(short& v)
{
    if (flags & kFichTexto) {
        DString w;
        Lee_Palabra_Texto(w);
        v = static_cast<short>(plat::Atoi(w.c_str()));
    }
    if (flags & kFichBinario) Lee_Bin(v);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator>>(unsigned short& v)
{
    if (flags & kFichTexto) {
        DString w;
        Lee_Palabra_Texto(w);
        v = static_cast<unsigned short>(plat::Atoi(w.c_str()));
    }
    if (flags & kFichBinario) Lee_Bin(v);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator>>(int32_t& v)
{
    if (flags & kFichTexto) {
        DString w;
        Lee_Palabra_Texto(w);
        v = plat::Atoi(w.c_str());
    }
    if (flags & kFichBinario) Lee_Bin(v);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator>>(uint32_t& v)
{
    // Both the signed decimal of the 32-bit value and its unsigned decimal read back.
    if (flags & kFichTexto) {
        DString w;
        Lee_Palabra_Texto(w);
        // The 64-bit parse lets both written forms through. "-1" gives -1, which the cast turns
        // into 4294967295, and "4294967295" gives the same value.
        v = static_cast<uint32_t>(Decimal64(w.c_str()));
    }
    if (flags & kFichBinario) Lee_Bin(v);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator>>(int64_t& v)
{
    if (flags & kFichTexto) {
        DString w;
        Lee_Palabra_Texto(w);
        v = Decimal64(w.c_str());
    }
    if (flags & kFichBinario) Lee_Bin(v);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator>>(float& v)
{
    if (flags & kFichTexto) {
        DString w;
        Lee_Palabra_Texto(w);
        v = static_cast<float>(Datof(w.c_str(), false));
    }
    if (flags & kFichBinario) Lee_Bin(v);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator>>(double& v)
{
    if (flags & kFichTexto) {
        DString w;
        Lee_Palabra_Texto(w);
        v = Datof(w.c_str(), false);
    }
    if (flags & kFichBinario) Lee_Bin(v);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator>>(bool& v)
{
    if (flags & kFichTexto) {
        DString w;
        Lee_Palabra_Texto(w);
        // Any number other than 0 reads as true, not just the "1" that operator<< writes.
        v = plat::Atoi(w.c_str()) != 0;
    }
    if (flags & kFichBinario) Lee_Bin(v);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator>>(DString& s)
{
    // The string comes back as Lee_Palabra_Texto leaves it, with its quotes and the separators
    // that followed it.
    if (flags & kFichTexto) Lee_Palabra_Texto(s);
    if (flags & kFichBinario) Lee_Bin(s);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator>>(TTemps& t)
{
    if (flags & kFichTexto) {
        DString fecha, hora;
        Lee_Palabra_Texto(fecha);
        Lee_Palabra_Texto(hora);
        // The date word still carries the blank that separated it from the time, so both words are
        // trimmed before they are parsed.
        fecha.Saca_EspaciosTabs_AntesDespues();
        hora.Saca_EspaciosTabs_AntesDespues();
        t.Parse_Date(fecha.c_str());
        t.Parse_Time(hora.c_str());
    }
    if (flags & kFichBinario) Lee_Bin(t);
    return *this;
}

TFicheroOLM& TFicheroOLM::operator>>(TDifTemps& d)
{
    if (flags & kFichTexto) {
        DString w;
        Lee_Palabra_Texto(w);
        d.seconds = Datof(w.c_str(), false);
    }
    if (flags & kFichBinario) Lee_Bin(d);
    return *this;
}
