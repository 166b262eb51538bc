#include "base/CodePage.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/DString.h"
#include "base/Vector.h"
#include "platform/codepage/CodePageConv.h"

Vector<TCodePageOrvex>* Lista_CodePages = nullptr;

namespace {

const TCodePageOrvex* Busca_Tabla(const Vector<TCodePageOrvex>* lista, int codepage)
{
    if (!lista) return nullptr;
    const int primero = lista->First_Index();
    for (int i = primero; i < primero + lista->Num(); ++i)
        if (lista->Existe(i) && (*lista)[i].codepage == codepage) return &(*lista)[i];
    return nullptr;
}

// Length of a text up to its terminator; -1 when it does not fit the 32-bit counts with its
// terminator.
template <class Char>
int Longitud(const Char* text)
{
    const size_t n = std::char_traits<Char>::length(text);
    return n < static_cast<size_t>(INT_MAX) ? static_cast<int>(n) : -1;
}

// Byte to unit by the table (bytes from 128 on), or widened unsigned without one.
int Bytes_A_Unicode(const char16_t* tabla, const char* text, int n, char16_t* out, int capacity)
{
    if (n >= INT_MAX) return 0;
    if (!out || capacity == 0) return n + 1;
    if (n + 1 > capacity) return 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        out[i] = (b < 128 || !tabla) ? b : tabla[b - 128];
    }
    out[n] = 0;
    return n + 1;
}

// Unit to byte: below 128 unchanged, else 128 + the last table entry that holds the unit, or "?".
char Unidad_A_Byte_Tabla(const TCodePageOrvex& tabla, char16_t u)
{
    if (u < 128) return static_cast<char>(u);
    for (int i = 127; i >= 0; --i)
        if (tabla.unicode[i] == u) return static_cast<char>(128 + i);
    return '?';
}

// Unit to byte without a table: the low byte, "?" for a non-zero unit whose low byte is 0.
char Unidad_A_Byte_Bajo(char16_t u)
{
    const char b = static_cast<char>(u & 0xFF);
    return (b == 0 && u != 0) ? '?' : b;
}

template <class Map>
int Unicode_A_Bytes(Map map, const char16_t* text, int n, char* out, int capacity)
{
    if (n >= INT_MAX) return 0;
    if (!out || capacity == 0) return n + 1;
    if (n + 1 > capacity) return 0;
    for (int i = 0; i < n; ++i) out[i] = map(text[i]);
    out[n] = 0;
    return n + 1;
}

// The platform's conversion of n > 0 source units with a terminator added. The size is asked
// first, so a page the platform does not convert answers -1 (the caller goes on to the last
// resort) and a short output fails with 0 without running the last resort.
template <class Src, class Dst, class Conv>
int Por_Plataforma(Conv conv, int codepage, const Src* text, int n, Dst* out, int capacity)
{
    if (n <= 0) return -1;
    const int r = conv(codepage, text, n, nullptr, 0);
    if (r == 0) return -1;
    if (r >= INT_MAX) return 0;
    if (!out || capacity == 0) return r + 1;
    if (r + 1 > capacity || conv(codepage, text, n, out, r) != r) return 0;
    out[r] = 0;
    return r + 1;
}

}  // namespace

void Un_Interrogante_Por_Par(std::u16string& u, int codepage)
{
    const int real = codepage == plat::kCodePageAnsi ? plat::GetAnsiCodePage() : codepage;
    if (real == plat::kCodePageUtf8) return;
    size_t j = 0;
    for (size_t i = 0; i < u.size(); ++i, ++j) {
        const bool par = u[i] >= 0xD800 && u[i] <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF;
        u[j] = par ? u'?' : u[i];
        if (par) ++i;
    }
    u.resize(j);
}

int CodePage_A_Unicode(const Vector<TCodePageOrvex>* lista, int codepage, const char* text, int n,
                       char16_t* out, int capacity)
{
    if (capacity < 0 || (!text && n > 0)) return 0;
    if (!text) text = "";
    if (n == 0 && out && capacity > 0) {
        out[0] = 0;
        return 1;
    }
    if (n < 0) n = Longitud(text);
    if (n < 0) return 0;
    if (const TCodePageOrvex* tabla = Busca_Tabla(lista, codepage)) {
        const int r = Bytes_A_Unicode(tabla->unicode, text, n, out, capacity);
        if (r != 0) return r;
    }
    const int r = Por_Plataforma(plat::MultiByteToWide, codepage, text, n, out, capacity);
    if (r >= 0) return r;
    return Bytes_A_Unicode(nullptr, text, n, out, capacity);
}

int Unicode_A_CodePage(const Vector<TCodePageOrvex>* lista, int codepage, const char16_t* text,
                       int n, char* out, int capacity)
{
    if (capacity < 0 || (!text && n > 0)) return 0;
    if (!text) text = u"";
    if (n == 0 && out && capacity > 0) {
        out[0] = 0;
        return 1;
    }
    if (n < 0) n = Longitud(text);
    if (n < 0) return 0;
    if (const TCodePageOrvex* tabla = Busca_Tabla(lista, codepage)) {
        const int r = Unicode_A_Bytes(
                [tabla](char16_t u) { return Unidad_A_Byte_Tabla(*tabla, u); }, text, n, out,
                capacity);
        if (r != 0) return r;
    }
    const int r = Por_Plataforma(plat::WideToMultiByte, codepage, text, n, out, capacity);
    if (r >= 0) return r;
    return Unicode_A_Bytes(Unidad_A_Byte_Bajo, text, n, out, capacity);
}

// ---- DUString ----

DUString::DUString(const char* text, int n, int codepage) : str(nullptr), capacidad(0)
{
    if (!text) text = "";
    if (n < 0) n = Longitud(text);
    // A text too long for the 32-bit capacity is an allocation that cannot be had.
    if (n < 0 || n > INT_MAX - 20) Verifica_Ptr(nullptr);
    capacidad = n + 20;
    str = static_cast<char16_t*>(
            Verifica_Ptr(std::malloc(sizeof(char16_t) * static_cast<size_t>(capacidad))));
    str[0] = 0;
    const int cp = codepage == 0 ? CodePage_Defecto : codepage;
    if (CodePage_A_Unicode(Lista_CodePages, cp, text, n, str, capacidad) == 0) str[0] = 0;
}

DUString::DUString(int capacity) : str(nullptr), capacidad(0)
{
    if (capacity <= 0) return;
    capacidad = capacity;
    str = static_cast<char16_t*>(
            Verifica_Ptr(std::malloc(sizeof(char16_t) * static_cast<size_t>(capacidad))));
    str[0] = 0;
}

DUString::~DUString() { std::free(str); }

DUString& DUString::operator=(const char* text)
{
    if (!str) return *this;
    const DUString convertido(text, -1, 0);
    const int n = std::min(convertido.strlen(), capacidad - 1);
    std::memcpy(str, convertido.str, sizeof(char16_t) * static_cast<size_t>(n));
    str[n] = 0;
    return *this;
}

int DUString::strlen() const { return str ? static_cast<int>(std::char_traits<char16_t>::length(str)) : 0; }

// ---- Wide members of DString ----

DString::DString(const char16_t* w)
{
    if (w) Lee_Unicode(w, -1);
}

DString& DString::operator=(const char16_t* w)
{
    if (!w) return *this = "";
    Incre_A(0, true);
    str[0] = 0;
    return Lee_Unicode(w, -1);
}

DString& DString::operator+=(const char16_t* w)
{
    if (!w) return *this;
    const DString convertido(w);
    return *this += convertido;
}

DString& DString::Lee_Unicode(const char16_t* text, int n)
{
    if (!text || n == 0 || (n < 0 && text[0] == 0)) {
        if (str) str[0] = 0;
        return *this;
    }
    const int cp = GetCodepage();
    const int needed = Unicode_A_CodePage(Lista_CodePages, cp, text, n, nullptr, 0);
    if (needed == 0 || needed > INT_MAX - 12) return *this = "utf16 error!";
    Incre_A(needed + 10, true);
    if (Unicode_A_CodePage(Lista_CodePages, cp, text, n, str, needed) == 0) *this = "utf16 error!";
    return *this;
}

int DString::CompareNoCase(const char16_t* w) const
{
    DString convertido;
    convertido.Lee_Unicode(w, -1);
    return Strcmpi(convertido.c_str());
}

void DString::ChangeCodepage(int cp)
{
    const int actual = GetCodepage();
    if (cp == actual) return;
    // Both sizes come from the converter; any failing step leaves text and header as they were.
    const char* texto = c_str();
    const int anchos = plat::MultiByteToWide(actual, texto, -1, nullptr, 0);
    if (anchos == 0) return;
    std::u16string ancho(static_cast<size_t>(anchos), u'\0');
    if (plat::MultiByteToWide(actual, texto, -1, ancho.data(), anchos) != anchos) return;
    const int bytes = plat::WideToMultiByte(cp, ancho.data(), -1, nullptr, 0);
    if (bytes == 0) return;
    Incre_A(bytes, true);
    if (plat::WideToMultiByte(cp, ancho.data(), -1, str, bytes) != bytes) return;
    SetCodepage(cp);
}
