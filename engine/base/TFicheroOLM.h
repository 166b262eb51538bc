// The engine's token file (TFicheroOLM): one interface over a buffered stream, a handle file with
// 64-bit positions, or a window on a member of a container file lent by the archive hook
// (TVirtualFatMultipleFiles). Values are read and written as text tokens (words on lines, with
// comments) or as binary tokens (little-endian memory images); backups, writing through a
// temporary name that replaces the target on close, byte-order-mark sniffing and a 64 KiB read
// cache come with it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "base/TTemps.h"
#include "platform/files/Stream.h"

class TFicheroOLM;
class TMonitorProc;

// Open flags: exactly one of read, write and append, and one or both token modes.
constexpr int kFichLee = 0x1;           // read
constexpr int kFichEscribe = 0x2;       // write (create or truncate)
constexpr int kFichAnyade = 0x4;        // append
constexpr int kFichTexto = 0x8;         // text tokens
constexpr int kFichBinario = 0x10;      // binary tokens
constexpr int kFichBakExt = 0x20;       // before writing, copy the file to its name with extension BAK
constexpr int kFichVersion = 0x40;      // a read open reads the first int token into the version
constexpr int kFichUpdate = 0x80;       // read and write access
constexpr int kFichTemporal = 0x100;    // write through name + ".$$$", put in place on close
constexpr int kFichBak = 0x200;         // before writing, copy the file to name + ".BAK"
constexpr int kFichHandle = 0x400;      // handle path with 64-bit positions
constexpr int kFichCache = 0x1000;      // read cache (also selects the handle path)

// Bytes of the read cache when the file is at least that large.
constexpr int32_t kCacheFichero = 65536;

// The archive hook: serves members of container files as windows on the container. One at most
// is registered for the whole engine (TFicheroOLM::SetArchivoMultiple).
class TVirtualFatMultipleFiles {
public:
    // True when the folder part of a name is a container file this hook serves.
    virtual bool Smell(const TStringNomFitx& path) = 0;
    // With file open on the container (binary read, handle path), finds the member and fills
    // its window; false when the member is missing or the container is unreadable.
    virtual bool Lee_Posiciones(TFicheroOLM& file, const TStringNomFitx& container, const DString& member,
                                int64_t& start, int64_t& length) = 0;
    // Opens the member on file by lending the handle of a container the hook holds open; false
    // when it cannot, with failed set when the open must fail without a second try.
    virtual bool OpenCachedFile(const TStringNomFitx& container, const DString& member, TFicheroOLM& file,
                                bool& failed) = 0;
    // Takes back a handle lent under name when the borrowing file is closed.
    virtual void CloseDuplicate(const TStringNomFitx& name) = 0;
    virtual ~TVirtualFatMultipleFiles() = default;
};

// The token file. Not copyable; one thread at a time.
class TFicheroOLM {
public:
    // Shown every block that PonTokenBin writes, before it is written.
    using FuncObservador = void (*)(void* context, const void* data, int32_t n);

    // A closed file: separator a blank, separator set " \t\n", length width 2, code page -1.
    TFicheroOLM();
    // The same, then Abre; throws "Error al abrir archivo" when the open fails.
    TFicheroOLM(const TStringNomFitx& name, int flags);
    TFicheroOLM(const TFicheroOLM&) = delete;
    TFicheroOLM& operator=(const TFicheroOLM&) = delete;

    // The eight virtual slots, in slot order.
    // Slot 0: Cierra, then frees the strings.
    virtual ~TFicheroOLM();
    // Slot 1: the next byte straight from the file (bypassing the unget buffer), 0-255, or -1
    // at the end or on a failed read.
    virtual int fgetc_dir();
    // Slot 2: moves to a position counted from the start of the file (or window).
    virtual void Posicionate(int32_t pos);
    // Slot 3: the current position (low 32 bits).
    virtual int32_t PosActual();
    // Slot 4: the size (low 32 bits): the window length on a window, else the file's size.
    virtual uint32_t FileSize();
    // Slot 5: true at the end: the position has reached the length (window, handle path), the
    // size bound (cache), or a read has hit the end (stream path).
    virtual bool eof();
    // Slot 6: writes n bytes; with a monitor in pieces of piece bytes (32,000 below 1), stopping
    // on cancel. True when all were written; a failure sets the write-error flag.
    virtual bool PonTokenBin(const void* data, int32_t n, TMonitorProc* monitor = nullptr,
                             int32_t piece = -1);
    // Slot 7: reads n bytes; with a monitor in pieces as PonTokenBin. True when all arrived.
    virtual bool LeeTokenBin(void* data, int32_t n, TMonitorProc* monitor = nullptr, int32_t piece = -1);

    // Opening and closing.
    // Opens name with the flags; false when already open or the file cannot be opened. Throws
    // "Error en TFicheroOLM::Abre" for an impossible combination of read, write and append.
    bool Abre(const TStringNomFitx& name, int flags);
    // Closes; a temporary write then replaces its target. False when a write, flush or close
    // failed (the write-error flag) or the replace failed; true on a closed object.
    bool Cierra();
    // Closes a write through the temporary name without putting it in place: the target keeps
    // its old content and the temporary file goes.
    void Cierra_Sin_Sustituir();
    // True while a stream or a handle is held.
    bool Abierto() const { return stream != nullptr || handle != nullptr; }
    // Borrows the source's stream and handle under name (the container reader's loan); false when
    // this object is open. The borrower keeps its own position, starting at the source's, and
    // moves the shared file there before every read.
    bool CreateDuplicate(const TFicheroOLM& source, const TStringNomFitx& name);
    // Sets the window: positions relative to start, size length. A read cache that is on is
    // loaded again inside the new window.
    void SetOffsets(int64_t start, int64_t length);
    // Registers the archive hook; null removes it.
    static void SetArchivoMultiple(TVirtualFatMultipleFiles* hook);
    // Writes value as an int token and keeps it as the version.
    void SetVersion(int32_t value);
    // The format version read at open (flag 0x40) or set by SetVersion.
    int32_t Get_Version() const { return version; }
    // The flags of the current open.
    int Get_Flags() const { return flags; }
    // The stream of the stream path; null otherwise.
    FILE* FilePointer() const { return stream; }
    // Hands the stream's buffered bytes to the system (stream path only); false, and the
    // write-error flag set, when that failed.
    bool Flush();
    // Does nothing: the file has no thread of its own.
    void LinkThread() {}
    // True once a write, flush or close of this open has failed; kept until the next open.
    bool Error_Escritura() const { return error_escritura; }
    // For a writer that refuses a value its format cannot hold: sets the write-error flag, so that
    // the close fails and a temporary write leaves the target as it was.
    void Marca_Error_Escritura() { error_escritura = true; }
    // For a caller that logs a failed save in its own words: with on, a failure to put a
    // temporary write in place is kept in Fallo_Cierre instead of being logged.
    void Set_Fallo_Callado(bool on) { fallo_callado = on; }
    // The failure of the last close that was kept unlogged; empty when there was none.
    const DString& Fallo_Cierre() const { return fallo_cierre; }

    // Settings of the token forms.
    // The character written after every text token; 0 writes none.
    void Set_Separador(char c) { separador = c; }
    char Get_Separador() const { return separador; }
    // The characters that end a text word.
    void Set_Separadores(const char* set) { separadores = set; }
    // Width in bytes (1, 2 or 4) of the length in front of a binary string read.
    void Set_Long_Str_Bin(int32_t width) { long_str_bin = width; }
    // The code page of the byte-order mark: -1 before Lee3BytesCodepageTexto; then 0, 65001,
    // 1200 (UTF-16 little-endian) or 1201 (UTF-16 big-endian).
    int32_t Get_CodePage_Texto() const { return codepage_texto; }
    // Line ends seen by the text readers since the open.
    int32_t Num_Linea() const { return num_linea; }
    // Installs the write observer (null removes it).
    void Set_Observador(FuncObservador func, void* context);

    // Positions: relative to the window when there is one.
    void Posicionate64(int64_t pos);
    int64_t PosActual64();
    // The size: the window length on a window (start above 0; an empty member is 0), else the
    // file's size.
    int64_t FileSize64();
    // Moves n bytes from the current position (negative moves back).
    void Skip(int32_t n);

    // Binary transfers (no monitor and a piece size of -1 for a plain transfer).
    bool GuardaBytes(const void* data, int32_t n, TMonitorProc* monitor = nullptr, int32_t piece = -1);
    bool LeeBytes(void* data, int32_t n, TMonitorProc* monitor = nullptr, int32_t piece = -1);
    // A binary string (a length of the configured width, the bytes and their NUL); false, s
    // empty and the file at its end, when it did not all arrive or is longer than the bytes left.
    bool Lee_Str_Bin(DString& s) { return Lee_Bin(s); }
    // Posicionate64 to pos, then reads n bytes.
    bool LeeBytesPos(int64_t pos, void* data, int32_t n);
    // Switches the read cache on (at the current position) or off.
    void SetCache(bool on);
    // Moves the bytes from `from` to `end` (below 0: FileSize) by delta bytes, in pieces of
    // piece bytes; a move towards the start zero-fills the freed tail.
    bool MoveBytesEnd(int32_t from, int32_t delta, int32_t piece, int32_t end);

    // Text input.
    // The first character of the unget buffer, else fgetc_dir: 0-255, or -1 at the end.
    int fgetc() { return lectura_unget ? fgetc_unget() : fgetc_dir(); }
    // True while characters pushed back by Unget wait to be read.
    bool Hay_Unget() const { return lectura_unget != nullptr; }
    // Puts text in front of the characters still to read.
    void Unget(const char* text);
    // Puts one character in front (NUL pushes nothing).
    void Unget(char c);
    // The next meaningful line (comments after ";", leading blanks and empty lines skipped,
    // trailing blanks cut, "VOID" read as empty) of at most max - 1 characters (max below 1:
    // 20,000); returns the 0-based number of the line returned.
    int32_t get_linea(DString& line, int32_t max = -1);
    // The next physical line without its line end.
    void get_linea_CR(DString& line);
    // Appends characters to out until stop (consumed, not appended) or the end; true when stop
    // was met.
    bool Lee_Str_Hasta(DString& out, char stop);
    // The same with a set of stop characters; found gets the one met.
    bool Lee_Str_Hasta_alguno(DString& out, const char* stops, char& found);
    // Passes over the characters that belong to set; the first other one stays to be read.
    void Skip(const char* set);
    // Reads the byte-order mark, once.
    void Lee3BytesCodepageTexto();
    // Reads the bytes from the current position to the end into text; false, text empty, when
    // that fails.
    bool Lee_Todo_Str(DString& text);

    // Text output.
    // Formats (no length limit) and writes the result as one text token; the formatted length.
    int fprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Tokens, in each mode set by the flags (text 0x8, binary 0x10). `long` tokens are 32-bit:
    // callers pass int32_t or uint32_t.
    TFicheroOLM& operator<<(const char* s);
    TFicheroOLM& operator<<(char c);
    TFicheroOLM& operator<<(unsigned char c);
    TFicheroOLM& operator<<(short v);
    TFicheroOLM& operator<<(int32_t v);
    TFicheroOLM& operator<<(uint32_t v);
    TFicheroOLM& operator<<(int64_t v);
    TFicheroOLM& operator<<(float v);
    TFicheroOLM& operator<<(double v);
    TFicheroOLM& operator<<(bool v);
    TFicheroOLM& operator<<(const TTemps& t);
    TFicheroOLM& operator<<(const TDifTemps& d);

    // Text words throw "Error en get_dato_texto" unless the file is open for text reading.
    TFicheroOLM& operator>>(char& c);
    TFicheroOLM& operator>>(unsigned char& c);
    TFicheroOLM& operator>>(short& v);
    TFicheroOLM& operator>>(unsigned short& v);
    TFicheroOLM& operator>>(int32_t& v);
    TFicheroOLM& operator>>(uint32_t& v);
    TFicheroOLM& operator>>(int64_t& v);
    TFicheroOLM& operator>>(float& v);
    TFicheroOLM& operator>>(double& v);
    TFicheroOLM& operator>>(bool& v);
    TFicheroOLM& operator>>(DString& s);
    TFicheroOLM& operator>>(TTemps& t);
    TFicheroOLM& operator>>(TDifTemps& d);

protected:
    // The unget buffer's next character; empties the buffer after its last one.
    int fgetc_unget()
    {
        const unsigned char c = static_cast<unsigned char>(*lectura_unget++);
        if (!*lectura_unget) Vacia_Unget();
        return c;
    }
    // Empties the unget buffer.
    void Vacia_Unget();
    // Writes n bytes of text and the separator (text mode).
    void Pon_Texto(const char* text, int n);
    // The next text word into word; throws "Error en get_dato_texto" unless the file is open
    // for text reading.
    void Lee_Palabra_Texto(DString& word);
    // Moves the stream or the handle itself to pos (relative to the window), bypassing the cache.
    void Posiciona_Fichero(int64_t pos);
    // The stream's or the handle's own position relative to the window; 0 when neither is held.
    int64_t Pos_Fichero();
    // The size of the open stream or handle itself (not the window); 0 when neither is held.
    int64_t Tamanyo_Fichero();

    // Binary forms of the tokens (little-endian memory images, no padding or separator).
    void Pon_Bin(const char* s);
    void Pon_Bin(char c);
    void Pon_Bin(unsigned char c);
    void Pon_Bin(short v);
    void Pon_Bin(int32_t v);
    void Pon_Bin(uint32_t v);
    void Pon_Bin(int64_t v);
    void Pon_Bin(float v);
    void Pon_Bin(double v);
    void Pon_Bin(bool v);
    void Pon_Bin(const TTemps& t);
    void Pon_Bin(const TDifTemps& d);
    // Each answers false when the bytes did not all arrive.
    bool Lee_Bin(char& c);
    bool Lee_Bin(unsigned char& c);
    bool Lee_Bin(short& v);
    bool Lee_Bin(unsigned short& v);
    bool Lee_Bin(int32_t& v);
    bool Lee_Bin(uint32_t& v);
    bool Lee_Bin(int64_t& v);
    bool Lee_Bin(float& v);
    bool Lee_Bin(double& v);
    bool Lee_Bin(bool& v);
    bool Lee_Bin(DString& s);
    bool Lee_Bin(TTemps& t);
    bool Lee_Bin(TDifTemps& d);

    // Read cache.
    // Loads the cache at position q; false when the window is empty.
    bool Carga_Cache(int64_t q);
    // Moves the cache's current position to pos, loading the cache when pos lies outside it.
    void Mueve_Cache(int64_t pos);

    // Fields, in order.
    char separador;                   // written after every text token when not 0
    int32_t long_str_bin;             // width of a binary string's length when reading
    int32_t version;                  // format version
    int32_t flags;                    // flags of the current open
    int32_t codepage_texto;           // code page of the byte-order mark; -1 before sniffing
    FuncObservador observador;        // write observer, or null
    void* contexto_observador;        // its context
    DString separadores;              // characters that end a text word
    DString buffer_unget;             // characters pushed back by Unget
    const char* lectura_unget;        // next character of buffer_unget; null when it is empty
    int32_t num_linea;                // line ends seen since the open
    FILE* stream;                     // the stream path's stream, or null
    plat::FileHandle handle;          // the handle path's handle, or null
    signed char char_anterior;        // last character the line reader saw
    bool escritura_temporal;          // this open writes through the ".$$$" name
    TStringNomFitx nombre_destino;    // target of a temporary write; name of a borrowed handle
    int64_t inicio_ventana;           // window start (a member of a container when above 0)
    int64_t long_ventana;             // window length; the file size at a plain handle open
    bool handle_prestado;             // stream and handle belong to the archive hook
    int64_t pos_prestado;             // a borrower's own position in the lent file (from its start)
    uint8_t* cache_buffer;            // read cache, null when off; byte 0 holds position cache_inicio
    int64_t cache_file_size;          // FileSize64 when the cache was switched on
    int32_t cache_capacidad;          // bytes of the cache buffer
    int64_t cache_pos;                // current position with the cache on
    int64_t cache_inicio;             // first position held by the cache
    int64_t cache_fin;                // position after the last one held
    int64_t cache_limite;             // size bound of cached reads (FileSize64)
    bool error_escritura;             // a write, flush or close of this open failed
    bool fallo_callado;               // close failures go to fallo_cierre, not to the log
    DString fallo_cierre;             // the close failure kept unlogged

private:
    // Opens the stream or the handle of name as the flags ask; false when nothing opened.
    bool Abre_Fichero(const TStringNomFitx& name, const char* mode, uint32_t access, uint32_t share,
                      plat::Disposition disposition);
    // Closes the stream and the handle; false when a close failed.
    bool Cierra_Fichero();
    // Puts the ".$$$" file in place over the target (escrito: it was written and closed
    // whole); false when the target was not replaced.
    bool Sustituye_Destino(bool escrito);
    // Logs a failure of the close, or keeps it when the caller logs it.
    void Fallo(const char* what, const char* name);
    // The next character without taking it: 0-255, or -1 at the end.
    int Mira_Siguiente();
    // Moves the file back over the n bytes just read from it (an end read on a stream is
    // forgotten too).
    void Devuelve_Fichero(int n);
    // Pushes back the rest of a line that a word was cut from, with an LF after it when
    // line_end is set.
    void Unget_Resto(const char* rest, bool line_end);
    // Writes v as a signed decimal text token.
    void Pon_Decimal(int64_t v);
};
