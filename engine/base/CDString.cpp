// The queries of CDString, the comparisons, case and accent rules and searches of DString, and the
// free functions on plain character arrays.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "base/BMString.h"
#include "base/DString.h"
#include "base/Vector.h"
#include "platform/crt/Crt.h"

namespace {

// Callers compare the code page with this value and use the resulting bool, 0 or 1, as the index
// of the two-entry tables below.
constexpr int kCodepageTurco = 1254;

// A byte-to-byte mapping.
struct TablaBytes {
    unsigned char c[256];
};

constexpr TablaBytes Identidad() {
    TablaBytes t{};
    for (int i = 0; i < 256; ++i) t.c[i] = static_cast<unsigned char>(i);
    return t;
}

// Bytes from..to map to the same run starting at dest.
constexpr void Traslada(TablaBytes& t, int from, int to, int dest) {
    for (int i = from; i <= to; ++i) t.c[i] = static_cast<unsigned char>(dest + i - from);
}

// Bytes from..to all map to v.
constexpr void Llena(TablaBytes& t, int from, int to, char v) {
    for (int i = from; i <= to; ++i) t.c[i] = static_cast<unsigned char>(v);
}

// Upper case of the accented letters of the Western code pages.
constexpr TablaBytes MayusculasAcentos() {
    TablaBytes t = Identidad();
    // Each lower-case run lies 0x20 above its capitals, so 0xE9 goes to 0xC9. Bytes outside the
    // runs, such as 0xE5 and 0xF5, keep their value, and the reversed table therefore leaves 0xC5
    // and 0xD5 alone too.
    Traslada(t, 0xE0, 0xE4, 0xC0);
    Traslada(t, 0xE7, 0xE7, 0xC7);
    Traslada(t, 0xE8, 0xEF, 0xC8);
    Traslada(t, 0xF1, 0xF1, 0xD1);
    Traslada(t, 0xF2, 0xF4, 0xD2);
    Traslada(t, 0xF6, 0xF6, 0xD6);
    Traslada(t, 0xF9, 0xFC, 0xD9);
    return t;
}

// Upper case of the Turkish letters of code page 1254.
constexpr TablaBytes MayusculasTurco() {
    TablaBytes t = Identidad();
    Traslada(t, 0xE7, 0xE7, 0xC7);
    Traslada(t, 0xF0, 0xF0, 0xD0);
    Traslada(t, 0xF6, 0xF6, 0xD6);
    Traslada(t, 0xFC, 0xFC, 0xDC);
    Traslada(t, 0xFE, 0xFE, 0xDE);
    return t;
}

// The reverse mapping of t.
constexpr TablaBytes Inversa(const TablaBytes& t) {
    TablaBytes r = Identidad();
    for (int i = 0; i < 256; ++i) {
        // Only the entries that t changes are turned round: 0xE0 to 0xC0 becomes 0xC0 to 0xE0,
        // while 0xE0 itself keeps its identity entry. If two bytes shared one target the higher
        // would win, so t must map its changed bytes one to one.
        if (t.c[i] != i) r.c[t.c[i]] = static_cast<unsigned char>(i);
    }
    return r;
}

// Search folding: accents, tildes and word joiners to plain letters and spaces; turkish selects
// the code page 1254 variant.
constexpr TablaBytes PlegadoBusqueda(bool turkish) {
    TablaBytes t = Identidad();
    // The apostrophe, the hyphen and the underscore become spaces, and no entry yields them again.
    // A pattern compared with folded text must therefore hold a space in their place: "A-B" is
    // found only as "A B".
    t.c[0x27] = t.c[0x2D] = t.c[0x5F] = ' ';
    t.c[0x8A] = 'S';
    t.c[0x8E] = 'Z';
    t.c[0x9A] = 's';
    t.c[0x9E] = 'z';
    t.c[0x9F] = 'Y';
    Llena(t, 0xC0, 0xC5, 'A');
    t.c[0xC7] = 'C';
    Llena(t, 0xC8, 0xCB, 'E');
    Llena(t, 0xCC, 0xCF, 'I');
    t.c[0xD1] = 'N';
    Llena(t, 0xD2, 0xD6, 'O');
    Llena(t, 0xD9, 0xDC, 'U');
    t.c[0xDD] = 'Y';
    Llena(t, 0xE0, 0xE5, 'a');
    t.c[0xE7] = 'c';
    Llena(t, 0xE8, 0xEB, 'e');
    Llena(t, 0xEC, 0xEF, 'i');
    t.c[0xF1] = 'n';
    Llena(t, 0xF2, 0xF6, 'o');
    Llena(t, 0xF9, 0xFC, 'u');
    t.c[0xFD] = t.c[0xFF] = 'y';
    if (turkish) {
        t.c[0xDE] = 'S';
        t.c[0xFE] = 's';
    }
    return t;
}

// The search folding followed by the platform's ASCII upper case (a to z to A to Z), so that
// the Boyer-Moore search reads each text byte through one table.
constexpr TablaBytes PlegadoBusquedaMayusculas(bool turkish) {
    TablaBytes t = PlegadoBusqueda(turkish);
    // This has to follow the folding: 0xE9 first becomes 'e', which the range test can then raise
    // to 'E'. In the other order accented small letters would end as lower case and never equal an
    // upper-case pattern.
    for (unsigned char& c : t.c) {
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    }
    return t;
}

// 7-bit folding: every byte from 0x80 up becomes a plain letter or "-".
constexpr TablaBytes Plegado7Bits(bool turkish) {
    TablaBytes t = Identidad();
    // The fill comes first because the assignments after it overwrite single entries; moved to the
    // end it would erase them all.
    Llena(t, 0x80, 0xFF, '-');
    t.c[0xC0] = t.c[0xC1] = t.c[0xC2] = t.c[0xC4] = 'A';
    Llena(t, 0xC8, 0xCB, 'E');
    Llena(t, 0xCC, 0xCF, 'I');
    t.c[0xD2] = t.c[0xD3] = t.c[0xD4] = t.c[0xD6] = 'O';
    Llena(t, 0xD9, 0xDC, 'U');
    t.c[0xDF] = 's';
    t.c[0xE0] = t.c[0xE1] = t.c[0xE2] = t.c[0xE4] = 'a';
    Llena(t, 0xE8, 0xEB, 'e');
    Llena(t, 0xEC, 0xEF, 'i');
    t.c[0xF1] = 'n';
    t.c[0xF2] = t.c[0xF3] = t.c[0xF4] = t.c[0xF6] = 'o';
    Llena(t, 0xF9, 0xFC, 'u');
    if (turkish) t.c[0xDE] = t.c[0xFE] = 's';
    return t;
}

constexpr TablaBytes kMayusculasAcentos = MayusculasAcentos();
constexpr TablaBytes kMinusculasAcentos = Inversa(kMayusculasAcentos);
constexpr TablaBytes kMayusculasTurco = MayusculasTurco();
constexpr TablaBytes kMinusculasTurco = Inversa(kMayusculasTurco);
// Index 0: every code page; index 1: code page 1254.
constexpr TablaBytes kPlegadoBusqueda[2] = {PlegadoBusqueda(false), PlegadoBusqueda(true)};
constexpr TablaBytes kPlegadoBusquedaMayusculas[2] = {PlegadoBusquedaMayusculas(false),
                                                      PlegadoBusquedaMayusculas(true)};
constexpr TablaBytes kPlegado7Bits[2] = {Plegado7Bits(false), Plegado7Bits(true)};

// Checks at compile time both ends of the reversal: capitals with a pair in the table go down by
// 0x20, and those without one, 0xC5 and 0xDD, stay as they are.
static_assert(kMinusculasAcentos.c[0xC0] == 0xE0 && kMinusculasAcentos.c[0xDC] == 0xFC &&
                  kMinusculasAcentos.c[0xC5] == 0xC5 && kMinusculasAcentos.c[0xDD] == 0xDD,
              "lower case reverses the accent table");

// Table indexes must be unsigned: where char is signed, a byte from 0x80 up would otherwise give a
// negative index.
const unsigned char* Bytes(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

// True when pos lies within the text, its terminator included, reading no byte past pos.
bool EnTexto(const char* s, int pos) {
    // strnlen stops after pos bytes, so a short text is told apart without reading beyond its
    // terminator. For "abc", position 3 gives 3 and passes; position 4 also gives 3 and fails. s
    // must not be null.
    return pos >= 0 && ::strnlen(s, static_cast<size_t>(pos)) == static_cast<size_t>(pos);
}

// The test for 0 matters because std::strchr also finds the terminator of seps; without it, loops
// that skip separators would run past the end of the text. A null seps means that nothing
// separates.
bool EsSeparador(const char* seps, char c) { return c != 0 && seps && std::strchr(seps, c); }

// Letters, digits and "_": what a whole-word match must not touch.
bool EsCaracterPalabra(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The blanks the platform's atoi skips.
bool EsBlanco(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A character that is no hex digit counts as 0 instead of stopping the caller, so it still takes
// up one digit's place.
int ValorHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// The digit runs entera and fraccion read as the one decimal number "entera.fraccion".
double LeeDecimal(const std::string& entera, const std::string& fraccion) {
    const std::string texto = (entera.empty() ? "0" : entera) + "." + fraccion;
    double v = 0;
    // std::from_chars ignores the locale, so the point is the decimal sign everywhere, and the
    // fixed format reads no exponent.
    const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), v,
                                   std::chars_format::fixed);
    // from_chars leaves v unchanged when the number is out of range, so the result has to be
    // chosen here. Four hundred nines give HUGE_VAL; an integer part of zeros with a 1 after four
    // hundred zeros of fraction gives 0.
    if (r.ec == std::errc::result_out_of_range) {
        // Too large only with a significant integer digit; otherwise too small.
        return entera.find_first_not_of('0') == std::string::npos ? 0.0 : HUGE_VAL;
    }
    return v;
}

// A new string of the n characters at p; no buffer for n <= 0.
DString Trozo(const char* p, int n) {
    DString r;
    if (n > 0) r.strncpy(p, n);
    return r;
}

}  // namespace

// ---- CDString queries ----

int CDString::strlen() const { return str ? static_cast<int>(std::strlen(str)) : 0; }

// True for a null pointer and for an empty text alike. Methods that must tell the two apart test
// str directly.
bool CDString::is_null() const { return !str || !*str; }

// Searching for 0 finds the terminator and so gives the length; the null case answers 0 to agree
// with strlen().
int CDString::strchr(char c) const {
    if (!str) return c == 0 ? 0 : -1;
    const char* p = std::strchr(str, c);
    return p ? static_cast<int>(p - str) : -1;
}

// The result counts from the start of the text, not from the given position. That position may be
// the terminator's own, where only a search for 0 succeeds.
int CDString::strchr(int from, char c) const {
    if (!str || !EnTexto(str, from)) return -1;
    const char* p = std::strchr(str + from, c);
    return p ? static_cast<int>(p - str) : -1;
}

int CDString::strchr_single(int from, char c) const { return strchr(from, c); }

int CDString::strchr_inv(char c) const {
    if (!str) return c == 0 ? 0 : -1;
    if (!*str) return -1;
    const char* p = std::strrchr(str, c);
    return p ? static_cast<int>(p - str) : -1;
}

int CDString::strchrs(int from, const char* set) const {
    if (!str || !set || !*set || !EnTexto(str, from)) return -1;
    const char* p = std::strpbrk(str + from, set);
    return p ? static_cast<int>(p - str) : -1;
}

int CDString::strstr(const char* s) const {
    if (!str || !s) return -1;
    const char* p = std::strstr(str, s);
    return p ? static_cast<int>(p - str) : -1;
}

int CDString::Cuenta_Caracter(char c) const {
    if (!str || c == 0) return 0;
    int n = 0;
    for (const char* p = str; *p; ++p) n += *p == c;
    return n;
}

char CDString::operator[](int n) const {
    if (!str || n < 0) return 0;
    const size_t i = static_cast<size_t>(n);
    // Reads at most n + 1 bytes, so a wild index costs no overrun. In "abc", index 2 measures 3,
    // which is greater than 2, and gives 'c'; index 3 also measures 3 and gives 0.
    return ::strnlen(str, i + 1) > i ? str[i] : 0;
}

// Accepts digits alone: a sign, a point or a blank makes it false. Null and empty texts hold no
// offending character and count as numeric.
bool CDString::is_numeric() const {
    if (!str) return true;
    for (const char* p = str; *p; ++p) {
        if (!Disdigit(*p)) return false;
    }
    return true;
}

// Gives the index where the next word starts, by passing the rest of the current word and then the
// run of separators. Separators between double quotes belong to the word: with a space as
// separator, "a b" c (quotes included) gives 6. A quote left open runs to the end of the text and
// gives -1.
int CDString::Obten_Siguiente_Palabra(const char* seps) const {
    if (!str) return -1;
    int i = 0;
    bool entre_comillas = false;
    while (str[i] && (entre_comillas || !EsSeparador(seps, str[i]))) {
        if (str[i] == '"') entre_comillas = !entre_comillas;
        ++i;
    }
    if (!str[i]) return -1;
    while (EsSeparador(seps, str[i])) ++i;
    return str[i] ? i : -1;
}

// The last '(' and the first ')' after it form a pair with no other inside: "(a(b)c)" gives 2 and
// 4. With no '(' the search for ')' starts at 0, and a hit returns true with open at -1, so true
// alone does not make open a usable index. On false both outputs keep their values.
bool CDString::Busca_Parentesis_Internos(int& open, int& close) const {
    const int abre = strchr_inv('(');
    const int cierra = strchr(abre < 0 ? 0 : abre + 1, ')');
    if (cierra < 0) return false;
    open = abre;
    close = cierra;
    return true;
}

// Takes the characters from start up to but not including end, clipped to the text: on "abcdef", 2
// and 4 give "cd", and 2 and 99 give "cdef". Measuring with strnlen avoids scanning a long text
// beyond end.
DString CDString::SubString(int start, int end) const {
    if (!str || start < 0 || end < start || !EnTexto(str, start)) return DString();
    return Trozo(str + start,
                 static_cast<int>(::strnlen(str + start, static_cast<size_t>(end - start))));
}

bool CDString::Separa_en_Dos_Por(DString& left, DString& right, char c) const {
    const int k = strchr(c);
    // A separator in the first position fails like a missing one, since the left part would be
    // empty; both outputs then stay untouched. The cut is at the first occurrence, so "a=b=c"
    // splits at '=' into "a" and "b=c".
    if (k <= 0) return false;
    // Both parts are taken before either output is written: this view may be one of them.
    const DString derecha(str[k] ? str + k + 1 : "");
    const DString izquierda = Trozo(str, k);
    right = derecha;
    left = izquierda;
    return true;
}

bool CDString::Separa_Por_Asignacion(DString& key, DString& value) const {
    return Separa_en_Dos_Por(key, value, '=');
}

bool CDString::Separa_En_Palabras(const char* seps, Vector<DString>& words, int max,
                                  bool keep_empty) const {
    words.Vacia(true);
    const int n = strlen();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (!EsSeparador(seps, str[i])) continue;
        if (i == 0 && !keep_empty) continue;
        // Once max words are held, start no longer moves and marks where the unsplit rest begins.
        // For "a,b,c" with max 2, "b" is stored and start stays at 4; the code after the loop then
        // appends ",c", which makes the last word "b,c". A negative max sets no limit.
        if (max >= 0 && words.Num() >= max) continue;
        if (start < i || keep_empty) words.Insert(Trozo(str + start, i - start));
        start = i + 1;
    }
    if (max < 0 || words.Num() < max) {
        // The text after the last separator has nothing to end it, so it is added here. When the
        // text ends in a separator, as in "a,", start equals n and no empty word follows, even
        // with keep_empty.
        if (start != n) words.Insert(Trozo(str + start, n - start));
    } else if (words.Num() == max && start < n) {
        // The limit was reached: the last word keeps the rest, its ending separator included.
        DString& ultima = words[words.Num() - 1];
        ultima += str + start - 1;
    }
    return true;
}

bool CDString::Separa_En_Palabras_SinEspacios(const char* seps, Vector<DString>& words,
                                              int max) const {
    Separa_En_Palabras(seps, words, max, false);
    // Trimming comes after the split, so a piece made of blanks is already a word and stays one:
    // "a, ,b" split at commas still gives three words.
    for (int i = 0; i < words.Num(); ++i) words[i].Saca_Espacios_AntesDespues();
    return true;
}

int CDString::atoi() const {
    if (is_null()) return 0;
    // Only a lower-case "0x" at the very start selects hexadecimal; "0X1F" and "-0x1F" go to the
    // decimal reader. Reading str[1] is within bounds because the text holds at least one
    // character here. Values from 0x80000000 up come out negative.
    if (str[0] == '0' && str[1] == 'x') return static_cast<int32_t>(plat::HexToU32(str + 2));
    return plat::Atoi(str);
}

int CDString::ahextoi() const {
    // Shifting left drops the digits beyond the last eight.
    uint32_t v = 0;
    // "1F" goes from 1 to 0x1F, which is 31. A "0x" prefix needs no special case, because its 'x'
    // counts as a zero digit, and "FFFFFFFF" gives -1.
    for (const char* p = c_str(); *p; ++p) v = (v << 4) | static_cast<uint32_t>(ValorHex(*p));
    return static_cast<int32_t>(v);
}

double CDString::atof(bool comma) const { return is_null() ? 0 : Datof(str, comma); }

double CDString::atof_formula() const { return atof(false); }

int CDString::strncmp(const char* s, int n) const {
    if (!s) return is_null() ? 0 : 1;
    if (is_null()) return 1;
    return n > 0 ? std::strncmp(str, s, static_cast<size_t>(n)) : 0;
}

// Null equals only null here, so an empty text differs from a null one; Strcmp treats both as the
// same.
bool CDString::operator==(const char* s) const {
    if (!str || !s) return !str && !s;
    return std::strcmp(str, s) == 0;
}

// ---- DString comparisons ----

int DString::Strcmp(const char* s) const {
    if (!s || !*s) return is_null() ? 0 : 1;
    if (is_null()) return -1;
    return std::strcmp(str, s);
}

int DString::Strcmpi(const char* s) const {
    if (!s) return is_null() ? 0 : 1;
    if (is_null()) return *s ? 1 : 0;
    return plat::StrCmpI(str, s);
}

// ---- Case, accents and search ----

unsigned char DString::ToUpper(unsigned char c, bool accents) const {
    const unsigned char u = plat::AsciiUpper(c);
    if (u != c || !accents) return u;
    // The Western table applies under any code page, the Turkish one only under 1254: 0xE9 always
    // becomes 0xC9, but 0xF0 becomes 0xD0 only there. The table is tested first, so GetCodepage()
    // is asked only for bytes it could affect.
    if (kMayusculasAcentos.c[c] != c) return kMayusculasAcentos.c[c];
    if (kMayusculasTurco.c[c] != c && GetCodepage() == kCodepageTurco) return kMayusculasTurco.c[c];
    return c;
}

unsigned char DString::ToLower(unsigned char c, bool accents) const {
    const unsigned char u = plat::AsciiLower(c);
    if (u != c || !accents) return u;
    if (kMinusculasAcentos.c[c] != c) return kMinusculasAcentos.c[c];
    if (kMinusculasTurco.c[c] != c && GetCodepage() == kCodepageTurco) return kMinusculasTurco.c[c];
    return c;
}

bool DString::SimplificaAcentosEnyesEtc() {
    if (is_null()) return false;
    // The folding is done in place: one byte replaces one byte and none becomes 0, so the length
    // stays the same. Case is kept, and the result is true only if some byte really changed.
    const TablaBytes& t = kPlegadoBusqueda[GetCodepage() == kCodepageTurco];
    bool cambiado = false;
    for (char* p = str; *p; ++p) {
        const char f = static_cast<char>(t.c[static_cast<unsigned char>(*p)]);
        cambiado |= f != *p;
        *p = f;
    }
    return cambiado;
}

void DString::Elimina_Caracteres_128() {
    if (is_null()) return;
    const TablaBytes& t = kPlegado7Bits[GetCodepage() == kCodepageTurco];
    for (char* p = str; *p; ++p) *p = static_cast<char>(t.c[static_cast<unsigned char>(*p)]);
}

int DString::search(const BMString& p) const {
    if (is_null()) return -1;
    return Busca_BM(p, str, strlen(), GetCodepage());
}

int DString::search(const char* p) const {
    if (!p) return -1;
    // The tables are built anew on each call; to look for the same pattern in many texts, prepare
    // one BMString and use the other overload.
    const BMString patron(p);
    return search(patron);
}

int DString::strstrpos(const char* s, int from, bool whole_word, bool upper, bool fold) const {
    if (!str || !s || !EnTexto(str, from)) return -1;
    // With no option set the C library does the whole job. The position returned counts from the
    // start of the text in both branches.
    if (!whole_word && !upper && !fold) {
        const char* p = std::strstr(str + from, s);
        return p ? static_cast<int>(p - str) : -1;
    }
    return Busca_Texto(str, strlen(), s, from, whole_word, upper, fold, GetCodepage());
}

int DString::memchr(int c, int n) const {
    if (!str || n <= 0) return -1;
    const void* p = std::memchr(str, c, static_cast<size_t>(std::min(n, clentot())));
    return p ? static_cast<int>(static_cast<const char*>(p) - str) : -1;
}

// ---- Free functions ----

int Dstrcmpi(const char* a, const char* b) { return plat::StrCmpI(a, b); }

int Dstrncmpi(const char* a, const char* b, int n) { return plat::StrNCmpI(a, b, n); }

bool Disdigit(char c) { return c >= '0' && c <= '9'; }

void Dsetmem(void* p, int n, char c) {
    if (n > 0) std::memset(p, static_cast<unsigned char>(c), static_cast<size_t>(n));
}

void DZeroMemory(void* p, int n) { Dsetmem(p, n, 0); }

// Finds s in the first n bytes of text at or after from, and gives its position from the start of
// text. Only the text is folded and upper-cased; s is compared as it stands, so the caller must
// pass it already converted in the same way, or nothing matches.
int Busca_Texto(const char* text, int n, const char* s, int from, bool whole_word, bool upper, bool fold, int codepage) {
    if (!text || !s || from < 0) return -1;
    const int len = static_cast<int>(std::strlen(s));
    const unsigned char* texto = Bytes(text);
    const unsigned char* buscado = Bytes(s);
    const unsigned char* plegado = kPlegadoBusqueda[fold && codepage == kCodepageTurco].c;
    if (!fold && !upper) {
        // Exact matches: the C library finds each candidate, many times faster than the loop
        // below over long texts (define expansion searches every line for every name).
        for (int p = from; p <= n - len; ++p) {
            const void* hit = memmem(texto + p, static_cast<size_t>(n - p), buscado, static_cast<size_t>(len));
            if (hit == nullptr) return -1;
            // p jumps to the hit, so after a rejected one the loop's increment resumes a single
            // byte later and overlapping candidates are not lost. Looking for the whole word "ab"
            // in "xab ab", the hit at 1 is refused for the 'x' before it and the one at 4 is
            // accepted, as the end of the text is a boundary.
            p = static_cast<int>(static_cast<const unsigned char*>(hit) - texto);
            if (whole_word &&
                ((p > 0 && EsCaracterPalabra(texto[p - 1])) || (p + len < n && EsCaracterPalabra(texto[p + len])))) {
                continue;
            }
            return p;
        }
        return -1;
    }
    for (int p = from; p < n - len + 1; ++p) {
        int k = 0;
        for (; k < len; ++k) {
            unsigned char c = texto[p + k];
            // Folding must precede upper-casing: 0xE9 becomes 'e' and then 'E', whereas AsciiUpper
            // alone has no plain letter to raise.
            if (fold) c = plegado[c];
            if (upper) c = plat::AsciiUpper(c);
            if (c != buscado[k]) break;
        }
        if (k < len) continue;
        if (whole_word &&
            ((p > 0 && EsCaracterPalabra(texto[p - 1])) || (p + len < n && EsCaracterPalabra(texto[p + len])))) {
            continue;
        }
        return p;
    }
    return -1;
}

int Busca_BM(const BMString& p, const char* text, int n, int codepage) {
    const int m = p.Longitud();
    if (!p.Patron() || m < 1 || !text || m > n) return -1;
    const unsigned char* patron = Bytes(p.Patron());
    const unsigned char* texto = Bytes(text);
    const unsigned char* plegado = kPlegadoBusquedaMayusculas[codepage == kCodepageTurco].c;
    for (int i = 0; i <= n - m;) {
        int j = m - 1;
        unsigned char c;
        // Compares from the pattern's last character backwards. On a mismatch c keeps the folded
        // text byte, which the shift below looks up.
        while ((c = plegado[texto[i + j]]) == patron[j]) {
            if (j == 0) return i;
            --j;
        }
        // The second term can be zero or negative when c last occurs at or after j, but the suffix
        // shift is at least 1, so the window always advances. Looking for "CASA" in "LA CASA", the
        // first window fails at j = 3 on 'C', last seen at 0; the shifts are 1 and 3, and the
        // window moves to 3, where it matches.
        i += std::max(p.Salto_Sufijo(j), j - p.Ultima_Aparicion(c));
    }
    return -1;
}

double Datof(const char* s, bool comma) {
    if (!s) return 0;
    while (*s == ' ') ++s;
    // The sign is taken off here and applied to the finished value, because an integer part of 0
    // could not carry it: "-0.5" is read as 0.5 and then negated.
    const bool negativo = *s == '-';
    if (negativo) ++s;

    // The integer part as the platform's atoi reads it: blanks, an optional sign, digits.
    const char* p = s;
    while (EsBlanco(*p)) ++p;
    const bool entera_negativa = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const char* entera = p;
    while (Disdigit(*p)) ++p;
    // The digits stay text so that both parts are converted together with one rounding, and a long
    // run cannot overflow an integer.
    const std::string cifras_enteras(entera, p);

    // The fraction: the digits after the first separator, wherever it stands.
    std::string cifras_fraccion;
    // The first separator wins: with comma set, "1,5" gives 1.5 and "1.234,5" gives 1.234; without
    // it, "1,5" gives 1.
    const char* separador = comma ? std::strpbrk(s, ".,") : std::strchr(s, '.');
    if (separador) {
        const char* f = separador + 1;
        const char* q = f;
        while (Disdigit(*q)) ++q;
        cifras_fraccion.assign(f, q);
    }

    const double v = entera_negativa
                         ? LeeDecimal(std::string(), cifras_fraccion) - LeeDecimal(cifras_enteras, {})
                         : LeeDecimal(cifras_enteras, cifras_fraccion);
    return negativo ? -v : v;
}
