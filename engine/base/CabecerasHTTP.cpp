/*
 * Reads the header block of an HTTP answer and decodes a chunked body. Header lines are walked by
 * Cada_Linea, which Valor_Cabecera and Nombre_Sugerido use directly and the length and chunk
 * queries reach through Valor_Cabecera; the status line is parsed on its own. Decodifica is a
 * state machine that takes the body in pieces of any size: its state lives in the object, so a
 * call may end in the middle of a size line or a chunk and the next one goes on from there. Its
 * done and error states are final, so each body needs a fresh decoder.
 */
#include "base/CabecerasHTTP.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// The most hex digits of a chunk size: 2^60 bytes and more are no body of ours.
constexpr int kMaxCifrasChunk = 15;
// The largest Content-Length read.
constexpr uint64_t kMaxLongitud = uint64_t(1) << 62;

// Calls f(start, length) for each line of text (cut at CR and LF), empty pieces skipped, until f
// answers true; true when it did.
template <class F>
bool Cada_Linea(const char* texto, F f)
{
    if (texto == nullptr) return false;
    const char* p = texto;
    while (*p) {
        const size_t n = std::strcspn(p, "\r\n");
        if (n > 0 && f(p, n)) return true;
        p += n;
        while (*p == '\r' || *p == '\n') ++p;
    }
    return false;
}

bool Blanco(char c) { return c == ' ' || c == '\t'; }

}  // namespace

int Estado_HTTP(const char* cabeceras)
{
    if (cabeceras == nullptr || std::strncmp(cabeceras, "HTTP/", 5) != 0) return -1;
    const char* p = cabeceras + 5;
    while (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.') ++p;
    if (*p != ' ') return -1;
    ++p;
    int estado = 0;
    for (int i = 0; i < 3; ++i, ++p) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) return -1;
        estado = estado * 10 + (*p - '0');
    }
    // Exactly three digits must be followed by a blank or the end of the line, so "HTTP/1.1 200
    // OK" gives 200 and "HTTP/1.1 2000" gives -1.
    if (*p != ' ' && *p != '\r' && *p != '\n' && *p != 0) return -1;
    return estado;
}

bool Valor_Cabecera(const char* cabeceras, const char* nombre, DString& valor)
{
    const size_t largo = std::strlen(nombre);
    return Cada_Linea(cabeceras, [&](const char* linea, size_t n) {
        // The length test keeps the comparison within this line. Answering true stops the walk, so
        // the first matching line wins; without a match valor is not touched.
        if (n < largo || strncasecmp(linea, nombre, largo) != 0) return false;
        size_t a = largo, b = n;
        while (a < b && Blanco(linea[a])) ++a;
        while (b > a && Blanco(linea[b - 1])) --b;
        valor = "";
        valor.strncpy(linea + a, int(b - a));
        return true;
    });
}

TLongitudHTTP Longitud_HTTP(const char* cabeceras, uint64_t& longitud)
{
    longitud = 0;
    DString valor;
    if (!Valor_Cabecera(cabeceras, "Content-Length:", valor)) return TLongitudHTTP::Ninguna;
    const char* p = valor.c_str();
    if (*p == 0) return TLongitudHTTP::Erronea;
    for (; *p; ++p) {
        // Testing against a tenth of the limit before multiplying keeps the product from wrapping.
        // A sign, an inner blank or a list such as "12, 12" is refused, and longitud then holds a
        // partial number, so it counts only with Valida.
        if (!std::isdigit(static_cast<unsigned char>(*p)) || longitud > kMaxLongitud / 10) return TLongitudHTTP::Erronea;
        longitud = longitud * 10 + uint64_t(*p - '0');
        if (longitud > kMaxLongitud) return TLongitudHTTP::Erronea;
    }
    return TLongitudHTTP::Valida;
}

bool Es_Chunked(const char* cabeceras)
{
    DString valor;
    // The whole value must be the one word, in any case; a list such as "gzip, chunked" gives
    // false.
    return Valor_Cabecera(cabeceras, "Transfer-Encoding:", valor) && valor.Strcmpi("chunked") == 0;
}

DString Nombre_Sugerido(const char* cabeceras)
{
    DString nombre;
    Cada_Linea(cabeceras, [&](const char* linea, size_t n) {
        const std::string l(linea, n);
        const size_t at = l.find("filename=\"");
        if (at == std::string::npos) return false;
        std::string valor = l.substr(at + 10);
        valor = valor.substr(0, valor.find('"'));
        const size_t barra = valor.find_last_of("/\\");
        if (barra != std::string::npos) valor = valor.substr(barra + 1);
        bool limpio = !valor.empty() && valor != "." && valor != "..";
        for (const char c : valor)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) limpio = false;
        if (limpio) nombre = valor.c_str();
        // The first line with the parameter ends the walk even if its name was refused, so later
        // lines are not tried.
        return true;
    });
    return nombre;
}

void TDecodificadorChunked::Fin_Tamanyo()
{
    // A size of 0 marks the last chunk. The line counter is cleared because size lines and trailer
    // lines share it.
    estado = restantes ? kDatos : kTrailer;
    linea = 0;
}

void TDecodificadorChunked::Siguiente_Chunk()
{
    estado = kTamanyo;
    // Only the digit count needs clearing: the data state is left with restantes at 0, so the next
    // size builds up from there.
    cifras = 0;
}

bool TDecodificadorChunked::Decodifica(const char* datos, size_t n, std::string& salida)
{
    for (size_t i = 0; i < n && estado != kHecho && estado != kError; ++i) {
        const char c = datos[i];
        switch (estado) {
        case kTamanyo:
            // Fifteen hex digits stay below 2^60, so restantes cannot overflow; a sixteenth falls
            // through to the error branch. "1A" gives 1 and then 26.
            if (std::isxdigit(static_cast<unsigned char>(c)) && cifras < kMaxCifrasChunk) {
                const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
                restantes = restantes * 16 + uint64_t(v);
                ++cifras;
            } else if (cifras > 0 && (c == ';' || Blanco(c))) {
                estado = kExtension;
            } else if (cifras > 0 && c == '\r') {
                estado = kFinTamanyo;
            } else if (cifras > 0 && c == '\n') {
                Fin_Tamanyo();
            } else {
                estado = kError;
            }
            break;
        case kExtension:
            if (++linea > kMaxLinea) estado = kError;
            else if (c == '\r') estado = kFinTamanyo;
            else if (c == '\n') Fin_Tamanyo();
            break;
        case kFinTamanyo:
            if (c != '\n') estado = kError;
            else Fin_Tamanyo();
            break;
        case kDatos: {
            const size_t m = size_t(std::min<uint64_t>(restantes, n - i));
            salida.append(datos + i, m);
            restantes -= m;
            // The loop's own increment adds the last byte. m is at least 1, because this state is
            // entered only with bytes still to come: at i = 4 with 3 remaining, i becomes 6 and
            // the loop goes on at 7.
            i += m - 1;
            if (restantes == 0) estado = kFinDatosCR;
            break;
        }
        case kFinDatosCR:
            if (c == '\r') estado = kFinDatosLF;
            else if (c == '\n') Siguiente_Chunk();
            else estado = kError;
            break;
        case kFinDatosLF:
            if (c == '\n') Siguiente_Chunk();
            else estado = kError;
            break;
        case kTrailer:
            if (++trailers > kMaxTrailers) {
                estado = kError;
            } else if (c == '\n') {
                // An empty line ends the body. Carriage returns are not counted in linea, so a
                // line holding only CR and LF is empty too.
                if (linea == 0) estado = kHecho;
                linea = 0;
            } else if (c != '\r') {
                if (++linea > kMaxLinea) estado = kError;
            }
            break;
        case kHecho:
        case kError: break;
        }
    }
    return estado != kError;
}
