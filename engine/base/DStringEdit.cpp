// The editing operations of DString: trimming, brackets and quotes, removing and replacing,
// inserting and cutting ranges, pieces, case application, and the hexadecimal and URL forms.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/DString.h"
#include "base/Vector.h"
#include "platform/crt/Crt.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Removes the characters of set from the start and/or the end of s (null: nothing).
void Recorta(char* s, const char* set, bool inicio, bool fin) {
    if (!s) return;
    const int n = static_cast<int>(std::strlen(s));
    int a = 0;
    if (inicio) {
        while (a < n && std::strchr(set, s[a])) ++a;
    }
    if (a == n) {
        s[0] = 0;
        return;
    }
    int e = n - 1;
    if (fin) {
        while (e >= a && std::strchr(set, s[e])) --e;
    }
    s[e + 1] = 0;
    if (a > 0) std::memmove(s, s + a, static_cast<size_t>(e - a + 2));
}

// Removes a closing character at the end and then an opening one at the start of s; false when
// either is missing (a removed closing character stays removed).
bool Quita_Delimitadores(char* s, char abre, char cierra, bool min_dos) {
    const int n = s ? static_cast<int>(std::strlen(s)) : 0;
    if (n == 0 || (min_dos && n < 2)) return false;
    if (s[n - 1] != cierra) return false;
    s[n - 1] = 0;
    if (s[0] != abre) return false;
    std::memmove(s, s + 1, static_cast<size_t>(n - 1));
    return true;
}

// Writes the n bytes of in as 2n hexadecimal digits to out, from the last byte backwards, so out
// may be in itself (byte i goes to 2i and 2i + 1, never over a byte still to read).
void Escribe_Hex(char* out, const char* in, int n) {
    for (int i = n - 1; i >= 0; --i) {
        const unsigned char b = static_cast<unsigned char>(in[i]);
        out[2 * i] = kHex[b >> 4];
        out[2 * i + 1] = kHex[b & 0x0F];
    }
}

bool Es_Alfanumerico(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

// ---- Trimming ----

void DString::Saca_Espacios_AntesDespues() { Recorta(str, " ", true, true); }

void DString::Saca_EspaciosTabs_AntesDespues() { Recorta(str, " \t", true, true); }

void DString::Saca_Returns_AntesDespues() { Recorta(str, "\r\n", true, true); }

void DString::TrimLeft() { Recorta(str, " \t", true, false); }

// ---- Brackets and quotes ----

bool DString::Saca_Corchetes() {
    if (IsEmpty()) return false;
    const int k = strchr(']');
    if (k <= 0) return false;
    str[k] = 0;
    if (str[0] != '[') return false;
    std::memmove(str, str + 1, static_cast<size_t>(k));
    return true;
}

bool DString::Saca_Parententesis() {
    if (IsEmpty()) return false;
    const int k = strchr_inv(')');
    if (k <= 0) return false;
    str[k] = 0;
    if (str[0] != '(') return false;
    std::memmove(str, str + 1, static_cast<size_t>(k));
    return true;
}

bool DString::Es_String_Corchetes() const {
    const int n = strlen();
    return n >= 3 && str[0] == '[' && str[n - 1] == ']';
}

bool DString::Saca_Comillas(char q) {
    if (!q) q = '"';
    Saca_Espacios_AntesDespues();
    return Quita_Delimitadores(str, q, q, true);
}

bool DString::Saca_Comillas_MayorMenor() {
    Saca_Espacios_AntesDespues();
    return Quita_Delimitadores(str, '<', '>', false);
}

// ---- Removing and replacing ----

bool DString::Elimina_Caracter(char c) {
    if (!c || !str) return false;
    char* p = std::strchr(str, c);
    if (!p) return false;
    std::memmove(p, p + 1, std::strlen(p + 1) + 1);
    return true;
}

bool DString::Elimina_Caracter_Todos(char c) {
    if (!c || !str) return true;
    char* out = str;
    for (const char* p = str; *p; ++p) {
        if (*p != c) *out++ = *p;
    }
    *out = 0;
    return true;
}

bool DString::Elimina_Caracteres_Todos(const char* set) {
    for (const char* p = set; p && *p; ++p) Elimina_Caracter_Todos(*p);
    return true;
}

const char* DString::Elimina_Umpersand() {
    Elimina_Caracter('&');
    return c_str();
}

int DString::Sustituye(char a, char b) {
    if (a == b || !a || !str) return 0;
    int count = 0;
    for (int i = strlen() - 1; i >= 0; --i) {
        if (str[i] == a) {
            str[i] = b;
            ++count;
        }
    }
    return count;
}

int DString::Sustituye(const char* from, const char* to, bool whole_word) {
    if (!from || !*from) return 0;
    if (!to) to = "";
    if (std::strcmp(from, to) == 0) return 0;
    // Texts inside this buffer would move or change under the replacements: work on copies.
    DString copia_from;
    DString copia_to;
    if (Apunta_Dentro(from)) from = (copia_from = from).c_str();
    if (Apunta_Dentro(to)) to = (copia_to = to).c_str();
    const int lf = static_cast<int>(std::strlen(from));
    const int lt = static_cast<int>(std::strlen(to));
    int count = 0;
    for (int p = strstrpos(from, 0, whole_word, false, false); p >= 0;
         p = strstrpos(from, p + lt, whole_word, false, false)) {
        const int len = strlen();
        if (lt > lf) Amplia_Final(lt - lf);
        std::memmove(str + p + lt, str + p + lf, static_cast<size_t>(len - p - lf) + 1);
        std::memcpy(str + p, to, static_cast<size_t>(lt));
        ++count;
    }
    return count;
}

// ---- Ranges and pieces ----

void DString::Inserta(const char* s, int pos) {
    if (!s || !*s || pos < 0) return;
    const int len = strlen();
    if (pos > len) return;
    DString copia;
    if (Apunta_Dentro(s)) s = (copia = s).c_str();
    const int ls = static_cast<int>(std::strlen(s));
    Amplia_Final(ls);
    std::memmove(str + pos + ls, str + pos, static_cast<size_t>(len - pos));
    std::memcpy(str + pos, s, static_cast<size_t>(ls));
}

void DString::Elimina(int start, int n) {
    const int len = strlen();
    if (start < 0 || start >= len) return;
    if (n < 0) n = 0;
    if (int64_t(start) + n < len) {
        std::memmove(str + start, str + start + n, static_cast<size_t>(len - start - n) + 1);
    } else {
        str[start] = 0;
    }
}

void DString::SkipFirsts(int n) {
    if (!str) return;
    if (n < 0) n = 0;
    const int len = strlen();
    if (len > n) {
        std::memmove(str, str + n, static_cast<size_t>(len - n) + 1);
    } else {
        str[0] = 0;
    }
}

DString DString::Mid(int start, int n) const {
    // The range [start, start + n) clamped to the text.
    const int64_t len = strlen();
    const int64_t a = std::max<int64_t>(start, 0);
    const int64_t b = std::min<int64_t>(int64_t(start) + std::max(n, 0), len);
    DString r;
    if (b > a) r.Anyade(str + a, static_cast<int>(b - a));
    return r;
}

DString DString::Mid2(int start, int end) const {
    const int64_t len = strlen();
    const int64_t ultimo = end == -1 ? len - 1 : end;
    DString r;
    if (ultimo < start) return r;
    const int64_t a = std::max<int64_t>(start, 0);
    const int64_t b = std::min<int64_t>(ultimo + 1, len);
    if (b > a) r.Anyade(str + a, static_cast<int>(b - a));
    return r;
}

// ---- Case ----

void DString::A_Mayusculas(bool accents) {
    if (!str) return;
    for (char* p = str; *p; ++p) {
        *p = static_cast<char>(ToUpper(static_cast<unsigned char>(*p), accents));
    }
}

void DString::A_Minusculas(bool from_first) {
    if (IsEmpty()) return;
    for (char* p = from_first ? str : str + 1; *p; ++p) {
        *p = static_cast<char>(plat::AsciiLower(static_cast<unsigned char>(*p)));
    }
}

void DString::Primera_Letra_Mayusculas() {
    if (IsEmpty()) return;
    char* c = str[0] == '&' ? str + 1 : str;
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(plat::AsciiUpper(static_cast<unsigned char>(*c)));
}

void DString::ProperCase() {
    if (!str) return;
    bool inicio = true;
    for (char* p = str; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        *p = static_cast<char>(inicio ? ToUpper(c, true) : ToLower(c, true));
        inicio = c == ' ' || c == '-';
    }
}

// ---- Hexadecimal and URL forms ----

void DString::PasaHex(int n) {
    // The bytes may hold NULs (after SacaHex), so the count is bounded by the buffer, not the text.
    if (!str) return;
    n = std::min(std::max(n, 0), clentot());
    if (2 * int64_t(n) > std::numeric_limits<int32_t>::max() - 2) Error_Vectores_DG_x(15, "", -1, -1);
    Incre_A(2 * n, true);
    Escribe_Hex(str, str, n);
    str[2 * n] = 0;
}

DString DString::PasaHexL(int n) const {
    n = n < 0 ? strlen() : std::min(n, clentot());
    DString r;
    if (n > 0) Escribe_Hex(r.Amplia_Final(2 * int64_t(n)), str, n);
    return r;
}

bool DString::SacaHex(int& n) {
    const int len = strlen();
    if (len % 2 != 0) return false;
    for (int i = 0; i < len / 2; ++i) {
        const char par[3] = {str[2 * i], str[2 * i + 1], 0};
        str[i] = static_cast<char>(static_cast<unsigned char>(CDString(par).ahextoi()));
    }
    if (str) str[len / 2] = 0;
    n = len / 2;
    return true;
}

void DString::Codifica_String_url() {
    if (IsEmpty()) return;
    int64_t m = 0;
    for (const char* p = str; *p; ++p) m += Es_Alfanumerico(static_cast<unsigned char>(*p)) ? 1 : 3;
    DString r;
    char* out = r.Amplia_Final(m);
    // Every byte but a letter or digit, the space included, becomes "%" and two hex digits.
    for (const char* p = str; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (Es_Alfanumerico(c)) {
            *out++ = static_cast<char>(c);
        } else {
            *out++ = '%';
            *out++ = kHex[c >> 4];
            *out++ = kHex[c & 0x0F];
        }
    }
    *this = r;
}

bool DString::Select_Body_url() {
    static constexpr char kAbre[] = "<BODY>";
    static constexpr int kLenAbre = sizeof kAbre - 1;
    const int a = strstr(kAbre);
    if (a < 0) return false;
    const int b = strstrpos("</BODY>", a + kLenAbre, false, false, false);
    if (b < 0) return false;
    str[b] = 0;
    std::memmove(str, str + a + kLenAbre, static_cast<size_t>(b - a - kLenAbre) + 1);
    Saca_Returns_AntesDespues();
    return true;
}
