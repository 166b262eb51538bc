// The token file's binary side: the byte primitives, the binary form of every token, the public
// transfers with progress and cancel, the read cache and the tail move.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "base/TMonitorProc.h"
#include "base/TFicheroOLM.h"

namespace {

// Piece size of monitored transfers when the caller gives none.
constexpr int32_t kTrozoMonitor = 32000;
// Strings up to this many bytes (characters and NUL) are read through a buffer on the stack;
// longer ones are checked against the bytes left before anything is allocated.
constexpr int32_t kStringCorto = 256;
// Longest string a binary token can hold: its length is written in 16 bits, read as signed.
constexpr size_t kMaxStringBin = 32767;
// Bytes of a time token: 4 without meaning, five int32 fields and the float seconds.
constexpr int32_t kBytesTemps = 28;

// A failed read leaves zeros, never what the buffer held before.
bool Falla_Lectura(void* data, int64_t n)
{
    if (n > 0) std::memset(data, 0, static_cast<size_t>(n));
    return false;
}

template <class U>
void A_LE(uint8_t* out, U v)
{
    for (size_t i = 0; i < sizeof(U); ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

template <class U>
U De_LE(const uint8_t* in)
{
    U v = 0;
    for (size_t i = 0; i < sizeof(U); ++i) v = static_cast<U>(v | static_cast<U>(in[i]) << (8 * i));
    return v;
}

template <class T, class U>
U Bits(T v)
{
    static_assert(sizeof(T) == sizeof(U), "same width");
    U u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

template <class T, class U>
T De_Bits(U u)
{
    T v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

// Writes the little-endian image of an unsigned value.
template <class U>
void Escribe_LE(TFicheroOLM& f, U v)
{
    uint8_t b[sizeof(U)];
    A_LE(b, v);
    f.PonTokenBin(b, sizeof b);
}

// Reads the little-endian image of an unsigned value; 0 when the bytes did not all arrive.
template <class U>
bool Lee_LE(TFicheroOLM& f, U& v)
{
    uint8_t b[sizeof(U)];
    const bool ok = f.LeeTokenBin(b, sizeof b);
    v = De_LE<U>(b);
    return ok;
}

// A damaged token: the file moves to its end and reads once past it, so that eof is true on
// every path (a stream only knows its end after a read has hit it).
void Ir_Al_Final(TFicheroOLM& f)
{
    f.Posicionate64(f.FileSize64());
    f.fgetc_dir();
}

}  // namespace

// ---- Byte primitives ----

bool TFicheroOLM::PonTokenBin(const void* data, int32_t n, TMonitorProc* monitor, int32_t piece)
{
    if (n < 0) {
        error_escritura = true;
        return false;
    }
    const auto* in = static_cast<const uint8_t*>(data);
    if (monitor) {
        if (piece < 1) piece = kTrozoMonitor;
        monitor->Set_NumPasos(n);
        monitor->SetNpasos(0);
        for (int32_t hechos = 0; hechos < n;) {
            const int32_t trozo = std::min(piece, n - hechos);
            if (!PonTokenBin(in + hechos, trozo)) return false;
            hechos += trozo;
            monitor->SetNpasos(hechos);
            if (monitor->HayStop()) return false;
        }
        return true;
    }

    if (observador && n > 0) observador(contexto_observador, in, n);
    // With the cache on the file's own pointer stands where the last load left it.
    if (cache_buffer) Posiciona_Fichero(cache_pos);
    bool ok = false;
    if (handle) {
        uint32_t escritos = 0;
        ok = plat::WriteFile(handle, in, uint32_t(n), escritos) && escritos == uint32_t(n);
    } else if (stream) {
        ok = plat::StreamWrite(stream, in, size_t(n)) == size_t(n);
    }
    if (cache_buffer) {
        // The cached bytes may be stale now: the next read loads again.
        cache_pos += n;
        cache_inicio = cache_fin = cache_pos;
        if (cache_pos > cache_limite) cache_limite = cache_file_size = cache_pos;
    }
    if (!ok) error_escritura = true;
    return ok;
}

bool TFicheroOLM::LeeTokenBin(void* data, int32_t n, TMonitorProc* monitor, int32_t piece)
{
    if (n < 0) return false;
    auto* out = static_cast<uint8_t*>(data);
    if (cache_buffer && out != cache_buffer) {
        if (n == 0) return true;
        if (n < cache_capacidad) {
            if (cache_pos < cache_inicio || cache_pos + n > cache_fin) {
                if (!Carga_Cache(cache_pos) || cache_pos + n > cache_fin) {
                    // Past the size bound: the read ends at the bound, as a short read would.
                    if (cache_pos >= 0 && cache_pos < cache_limite) cache_pos = cache_limite;
                    return Falla_Lectura(out, n);
                }
            }
            std::memcpy(out, cache_buffer + (cache_pos - cache_inicio), size_t(n));
            cache_pos += n;
            return true;
        }
        // Large blocks are not copied twice: they go straight to the caller.
        Posiciona_Fichero(cache_pos);
        cache_pos += n;
    } else if (monitor && !cache_buffer) {
        if (piece < 1) piece = kTrozoMonitor;
        monitor->Set_NumPasos(n);
        monitor->SetNpasos(0);
        for (int32_t hechos = 0; hechos < n;) {
            const int32_t trozo = std::min(piece, n - hechos);
            if (!LeeTokenBin(out + hechos, trozo)) return Falla_Lectura(out + hechos, n - hechos);
            hechos += trozo;
            monitor->SetNpasos(hechos);
            if (monitor->HayStop()) return Falla_Lectura(out + hechos, n - hechos);
        }
        return true;
    }

    if (inicio_ventana > 0) {
        // A member of a container ends at its window: the next member's bytes are not its own.
        const int64_t quedan = long_ventana - Pos_Fichero();
        if (n > quedan) {
            if (quedan > 0) Posiciona_Fichero(long_ventana);
            return Falla_Lectura(out, n);
        }
    }
    bool ok = false;
    if (handle_prestado) {
        // Other borrowers move the shared file: it is taken to this one's position first.
        int64_t leidos = 0;
        if (handle && plat::SetFilePointer64(handle, pos_prestado, SEEK_SET)) {
            uint32_t n_leidos = 0;
            ok = plat::ReadFile(handle, out, uint32_t(n), n_leidos) && n_leidos == uint32_t(n);
            leidos = n_leidos;
        } else if (stream && plat::StreamSeek(stream, pos_prestado, SEEK_SET)) {
            leidos = int64_t(plat::StreamRead(stream, out, size_t(n)));
            ok = leidos == n;
        }
        pos_prestado += leidos;
    } else if (handle) {
        uint32_t leidos = 0;
        ok = plat::ReadFile(handle, out, uint32_t(n), leidos) && leidos == uint32_t(n);
    } else if (stream) {
        ok = plat::StreamRead(stream, out, size_t(n)) == size_t(n);
    }
    return ok || Falla_Lectura(out, n);
}

bool TFicheroOLM::GuardaBytes(const void* data, int32_t n, TMonitorProc* monitor, int32_t piece)
{
    return PonTokenBin(data, n, monitor, piece);
}

bool TFicheroOLM::LeeBytes(void* data, int32_t n, TMonitorProc* monitor, int32_t piece)
{
    return LeeTokenBin(data, n, monitor, piece);
}

bool TFicheroOLM::LeeBytesPos(int64_t pos, void* data, int32_t n)
{
    Posicionate64(pos);
    // A position the file did not take would read someone else's bytes.
    if (pos < 0 || PosActual64() != pos) return Falla_Lectura(data, n);
    return LeeTokenBin(data, n);
}

// ---- Binary forms of the tokens ----

void TFicheroOLM::Pon_Bin(const char* s)
{
    const size_t n = s ? std::strlen(s) : 0;
    if (n > kMaxStringBin) {
        // The length field cannot hold it: nothing is written rather than a wrong length.
        error_escritura = true;
        return;
    }
    Escribe_LE(*this, static_cast<uint16_t>(n));
    PonTokenBin(s ? s : "", int32_t(n + 1));
}

void TFicheroOLM::Pon_Bin(char c) { PonTokenBin(&c, 1); }

void TFicheroOLM::Pon_Bin(unsigned char c) { PonTokenBin(&c, 1); }

void TFicheroOLM::Pon_Bin(short v) { Escribe_LE(*this, static_cast<uint16_t>(v)); }

void TFicheroOLM::Pon_Bin(int32_t v) { Escribe_LE(*this, static_cast<uint32_t>(v)); }

void TFicheroOLM::Pon_Bin(uint32_t v) { Escribe_LE(*this, v); }

void TFicheroOLM::Pon_Bin(int64_t v) { Escribe_LE(*this, static_cast<uint64_t>(v)); }

void TFicheroOLM::Pon_Bin(float v) { Escribe_LE(*this, Bits<float, uint32_t>(v)); }

void TFicheroOLM::Pon_Bin(double v) { Escribe_LE(*this, Bits<double, uint64_t>(v)); }

void TFicheroOLM::Pon_Bin(bool v) { Escribe_LE(*this, static_cast<uint8_t>(v ? 1 : 0)); }

void TFicheroOLM::Pon_Bin(const TTemps& t)
{
    uint8_t b[kBytesTemps] = {};
    const int32_t campos[5] = {t.day, t.month, t.year, t.hour, t.minute};
    for (int i = 0; i < 5; ++i) A_LE(b + 4 + 4 * i, static_cast<uint32_t>(campos[i]));
    A_LE(b + 24, Bits<float, uint32_t>(t.seconds));
    PonTokenBin(b, kBytesTemps);
}

void TFicheroOLM::Pon_Bin(const TDifTemps& d) { Pon_Bin(d.seconds); }

bool TFicheroOLM::Lee_Bin(char& c) { return LeeTokenBin(&c, 1); }

bool TFicheroOLM::Lee_Bin(unsigned char& c) { return LeeTokenBin(&c, 1); }

bool TFicheroOLM::Lee_Bin(short& v)
{
    uint16_t u;
    const bool ok = Lee_LE(*this, u);
    v = static_cast<short>(u);
    return ok;
}

bool TFicheroOLM::Lee_Bin(unsigned short& v)
{
    uint16_t u;
    const bool ok = Lee_LE(*this, u);
    v = u;
    return ok;
}

bool TFicheroOLM::Lee_Bin(int32_t& v)
{
    uint32_t u;
    const bool ok = Lee_LE(*this, u);
    v = static_cast<int32_t>(u);
    return ok;
}

bool TFicheroOLM::Lee_Bin(uint32_t& v) { return Lee_LE(*this, v); }

bool TFicheroOLM::Lee_Bin(int64_t& v)
{
    uint64_t u;
    const bool ok = Lee_LE(*this, u);
    v = static_cast<int64_t>(u);
    return ok;
}

bool TFicheroOLM::Lee_Bin(float& v)
{
    uint32_t u;
    const bool ok = Lee_LE(*this, u);
    v = De_Bits<float>(u);
    return ok;
}

bool TFicheroOLM::Lee_Bin(double& v)
{
    uint64_t u;
    const bool ok = Lee_LE(*this, u);
    v = De_Bits<double>(u);
    return ok;
}

bool TFicheroOLM::Lee_Bin(bool& v)
{
    uint8_t u;
    const bool ok = Lee_LE(*this, u);
    v = u != 0;
    return ok;
}

bool TFicheroOLM::Lee_Bin(DString& s)
{
    s = "";
    const int32_t ancho = long_str_bin == 1 || long_str_bin == 4 ? long_str_bin : 2;
    uint8_t b[4];
    if (!LeeTokenBin(b, ancho)) return false;
    uint32_t n = 0;
    for (int32_t i = 0; i < ancho; ++i) n |= uint32_t(b[i]) << (8 * i);
    const int64_t total = int64_t(n) + 1;  // the characters and their NUL

    if (total <= kStringCorto) {
        char corto[kStringCorto];
        if (!LeeTokenBin(corto, int32_t(total))) {
            Ir_Al_Final(*this);
            return false;
        }
        corto[n] = 0;
        s = corto;
        return true;
    }
    // A length beyond the bytes left is damage, not a reason to allocate.
    if (total > std::numeric_limits<int32_t>::max() || total > FileSize64() - PosActual64()) {
        Ir_Al_Final(*this);
        return false;
    }
    s.rellena(' ', int(n));
    char* p = &s[0];
    if (!LeeTokenBin(p, int32_t(total))) {
        s = "";
        Ir_Al_Final(*this);
        return false;
    }
    p[n] = 0;
    return true;
}

bool TFicheroOLM::Lee_Bin(TTemps& t)
{
    uint8_t b[kBytesTemps];
    const bool ok = LeeTokenBin(b, kBytesTemps);
    int32_t* campos[5] = {&t.day, &t.month, &t.year, &t.hour, &t.minute};
    for (int i = 0; i < 5; ++i) *campos[i] = static_cast<int32_t>(De_LE<uint32_t>(b + 4 + 4 * i));
    t.seconds = De_Bits<float>(De_LE<uint32_t>(b + 24));
    return ok;
}

bool TFicheroOLM::Lee_Bin(TDifTemps& d) { return Lee_Bin(d.seconds); }

// ---- Read cache ----

void TFicheroOLM::SetCache(bool on)
{
    if (on == (cache_buffer != nullptr)) return;
    if (!on) {
        delete[] cache_buffer;
        cache_buffer = nullptr;
        return;
    }
    if (!Abierto()) return;
    const int64_t pos = PosActual64();
    cache_file_size = FileSize64();
    cache_limite = cache_file_size;
    cache_capacidad = int32_t(std::min<int64_t>(kCacheFichero, std::max<int64_t>(cache_file_size, 0)));
    // An empty file still gets a buffer, so that the cache counts as on.
    cache_buffer = new (std::nothrow) uint8_t[size_t(std::max(cache_capacidad, 1))];
    if (!cache_buffer) return;
    cache_inicio = cache_fin = 0;
    cache_pos = pos;
    Carga_Cache(pos);
}

bool TFicheroOLM::Carga_Cache(int64_t q)
{
    cache_pos = q;
    cache_inicio = cache_fin = 0;
    if (q < 0) return false;
    // At or past the size bound the window slides back to end at the bound.
    int64_t inicio = q;
    const int64_t fin = std::min(q + cache_capacidad, cache_limite);
    if (fin <= inicio) inicio = std::max<int64_t>(fin - cache_capacidad, 0);
    if (fin <= inicio) return false;
    Posiciona_Fichero(inicio);
    if (!LeeTokenBin(cache_buffer, int32_t(fin - inicio))) return false;
    cache_inicio = inicio;
    cache_fin = fin;
    return true;
}

void TFicheroOLM::Mueve_Cache(int64_t pos)
{
    if (pos >= cache_inicio && pos <= cache_fin) cache_pos = pos;
    else Carga_Cache(pos);
}

// ---- Tail move ----

bool TFicheroOLM::MoveBytesEnd(int32_t from, int32_t delta, int32_t piece, int32_t end)
{
    if (delta == 0) return true;
    const int64_t f = from;
    const int64_t e = end < 0 ? int64_t(FileSize()) : end;
    const int64_t d = delta;
    if (f < 0 || e < f || f + d < 0 || e + d > std::numeric_limits<int32_t>::max()) return false;
    if (piece < 1) piece = kTrozoMonitor;
    const int32_t capacidad = int32_t(std::max<int64_t>(std::min<int64_t>(e - f, piece), 1));
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size_t(capacidad)]);
    if (!buffer) return false;
    // Every transfer must land where it is meant to: a position the file does not take fails.
    auto ir = [this](int64_t pos) {
        Posicionate(int32_t(pos));
        return PosActual() == int32_t(pos);
    };
    auto copia = [&](int64_t desde, int32_t n) {
        return ir(desde) && LeeTokenBin(buffer.get(), n) && ir(desde + d) && PonTokenBin(buffer.get(), n);
    };

    if (d > 0) {
        // The file is first made long enough, so that the last piece has a place to go.
        const int64_t tamanyo = FileSize64();
        if (e + d > tamanyo) {
            std::memset(buffer.get(), 0, size_t(capacidad));
            if (!ir(tamanyo)) return false;
            for (int64_t falta = e + d - tamanyo; falta > 0;) {
                const int32_t n = int32_t(std::min<int64_t>(falta, capacidad));
                if (!PonTokenBin(buffer.get(), n)) return false;
                falta -= n;
            }
        }
        for (int64_t fin = e; fin > f;) {
            const int64_t inicio = std::max(fin - piece, f);
            if (!copia(inicio, int32_t(fin - inicio))) return false;
            fin = inicio;
        }
        return true;
    }

    for (int64_t inicio = f; inicio < e;) {
        const int32_t n = int32_t(std::min<int64_t>(e - inicio, piece));
        if (!copia(inicio, n)) return false;
        inicio += n;
    }
    // The freed tail becomes zeros, one byte for each byte moved out of it, in either mode.
    std::memset(buffer.get(), 0, size_t(capacidad));
    if (!ir(e + d)) return false;
    for (int64_t falta = -d; falta > 0;) {
        const int32_t n = int32_t(std::min<int64_t>(falta, capacidad));
        if (!PonTokenBin(buffer.get(), n)) return false;
        falta -= n;
    }
    return true;
}
