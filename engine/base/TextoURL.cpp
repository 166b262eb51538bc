/*
 * Text helpers for talking to web servers: they encode values for a URL, normalise a configured
 * host, mask session identifiers and take received text apart. The functions keep no state and
 * accept a null text as an empty one. Those that can fail return false, and the two host functions
 * also fill in an error text.
 */
#include "base/TextoURL.h"

#include <cstring>

namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr char kSinHost[] = "No host configured";
// What follows the kept part of a hidden value.
constexpr int kVisibles = 4;

bool Es_Alfanumerico(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The length of the scheme of host ("http://" or "https://"), 0 for none.
size_t Largo_Esquema(const char* host)
{
    if (std::strncmp(host, "https://", 8) == 0) return 8;
    if (std::strncmp(host, "http://", 7) == 0) return 7;
    return 0;
}

bool Fin_Valor(char c)
{
    return c == 0 || c == '&' || c == ' ' || c == '\r' || c == '\n';
}

}  // namespace

// Appends to out without clearing it, so a URL can be built piece by piece. Each byte outside the
// unreserved set becomes '%' and two hex digits: a space gives "%20", and a two-byte UTF-8
// character gives two such groups.
void Codifica_URL(const char* texto, DString& out)
{
    if (texto == nullptr) return;
    // Bytes are read as unsigned because a negative char would give a negative index into kHex.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(texto); *p; ++p) {
        const unsigned char c = *p;
        if (Es_Alfanumerico(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out << char(c);
        else
            out << '%' << kHex[c >> 4] << kHex[c & 15];
    }
}

void Texto_Hexadecimal(const char* texto, DString& out)
{
    if (texto == nullptr) return;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(texto); *p; ++p)
        out << kHex[*p >> 4] << kHex[*p & 15];
}

bool Url_Host(const char* host, DString& base, DString& error)
{
    base = "";
    const char* h = host ? host : "";
    size_t n = std::strlen(h);
    while (n > 0 && h[n - 1] == '/') --n;
    const size_t esquema = Largo_Esquema(h);
    if (n <= esquema) {
        error = kSinHost;
        return false;
    }
    if (esquema == 0) base = "http://";
    base << DString().strncpy(h, int(n)).c_str();
    return true;
}

bool Nombre_Host(const char* host, DString& nombre, DString& error)
{
    nombre = "";
    const char* h = host ? host : "";
    h += Largo_Esquema(h);
    size_t n = std::strcspn(h, "/?#");
    // A bracketed IPv6 address keeps its colons; otherwise ":port" goes.
    if (h[0] == '[') {
        const char* cierre = static_cast<const char*>(std::memchr(h, ']', n));
        if (cierre) nombre = DString().strncpy(h + 1, int(cierre - h - 1));
    } else {
        const char* dos_puntos = static_cast<const char*>(std::memchr(h, ':', n));
        if (dos_puntos) n = size_t(dos_puntos - h);
        nombre = DString().strncpy(h, int(n));
    }
    if (nombre.IsEmpty()) {
        error = kSinHost;
        return false;
    }
    return true;
}

DString Oculta_Sesion(const char* texto)
{
    DString out;
    if (texto == nullptr) return out;
    static const char* const kClaves[] = {"sid=", "SESSION_ID="};
    const char* p = texto;
    while (*p) {
        // A key counts only at the start of a word, so "sid=" inside "xsid=" is copied as ordinary
        // text.
        const bool inicio = p == texto || !(Es_Alfanumerico(static_cast<unsigned char>(p[-1])) || p[-1] == '_');
        size_t largo = 0;
        if (inicio)
            for (const char* clave : kClaves)
                if (std::strncmp(p, clave, std::strlen(clave)) == 0) largo = std::strlen(clave);
        if (largo == 0) {
            out << *p++;
            continue;
        }
        out << DString().strncpy(p, int(largo)).c_str();
        p += largo;
        const char* fin = p;
        while (!Fin_Valor(*fin)) ++fin;
        const size_t n = size_t(fin - p);
        if (n > 0) {
            // The stars are always three, so they don't show how long the value was:
            // "sid=abcdef12" becomes "sid=***ef12".
            out << "***";
            const size_t visibles = n < size_t(kVisibles) ? n : size_t(kVisibles);
            out << DString().strncpy(fin - visibles, int(visibles)).c_str();
        }
        p = fin;
    }
    return out;
}

void Corta_Palabras(const char* texto, const char* separadores, Vector<DString>& palabras)
{
    palabras.Vacia(true);
    if (texto == nullptr) return;
    const char* p = texto;
    while (*p) {
        const size_t n = std::strcspn(p, separadores);
        if (n > 0) palabras.Insert(DString().strncpy(p, int(n)));
        p += n;
        // Steps over one separator, but never past the terminator. Adjacent separators give n = 0
        // on the next turn and add no word.
        if (*p) ++p;
    }
}

bool Clave_Valor(const char* palabra, DString& clave, DString& valor)
{
    clave = "";
    valor = "";
    const char* p = palabra ? palabra : "";
    static const char kBlancos[] = " \t\r\n";
    p += std::strspn(p, kBlancos);
    size_t n = std::strlen(p);
    while (n > 0 && std::strchr(kBlancos, p[n - 1])) --n;
    // The first '=' divides the word, so "a=b=c" gives the key "a" and the value "b=c". Blanks
    // were trimmed only at the outer ends; those beside the '=' remain.
    const char* igual = static_cast<const char*>(std::memchr(p, '=', n));
    if (igual == nullptr) return false;
    clave = DString().strncpy(p, int(igual - p));
    valor = DString().strncpy(igual + 1, int(p + n - igual - 1));
    return true;
}

DString Texto_Remoto(const char* texto, int max)
{
    DString out;
    int n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(texto ? texto : ""); *p && n < max; ++p) {
        // Control characters are dropped without counting towards max, which limits the bytes
        // kept, not those read.
        if (*p < 0x20 || *p == 0x7F) continue;
        out << char(*p);
        ++n;
    }
    return out;
}

bool Lee_Natural32(const char* texto, uint32_t& v)
{
    if (texto == nullptr || *texto == 0) return false;
    uint64_t n = 0;
    for (const char* p = texto; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        n = n * 10 + uint64_t(*p - '0');
        // Checking after each digit keeps n within 32 bits before the next multiplication, so the
        // 64-bit sum cannot wrap however long the text is. 4294967295 is accepted, 4294967296 is
        // refused, and v is left untouched on failure.
        if (n > 0xFFFFFFFFull) return false;
    }
    v = uint32_t(n);
    return true;
}
