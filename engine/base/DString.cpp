// DString's storage, construction, assignment, concatenation, number output, formatting, word
// extraction and binary record, the process default code page and VecDString.
#include "base/DString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "base/Vector.h"

// Keeps an owned, NUL-terminated 8-bit text behind one pointer, with its code page, float
// precision, capacity and initial capacity in a header just before the characters. A null pointer
// stands for the empty text, and Incre_A creates or grows the buffer when a call needs one. Text
// is appended through Anyade or Amplia_Final, with numbers first turned into digits by Decimal or
// TextoFloat. Assignment replaces the characters but leaves the target's header alone. Extraction
// with >> uses the text up from the front, Grava and Lee pass it through a stream, and VecDString
// holds a fixed number of such strings.
int32_t CodePage_Defecto = 0;

namespace {

constexpr int64_t kMaxInt32 = std::numeric_limits<int32_t>::max();
// Records of at least this many characters cannot carry their length in the 16-bit field.
constexpr int kGrava_Max = 32768;
// Work buffer of the first formatting pass.
constexpr int kDsprintf_Buffer = 1000;

// Raises the allocation error for a size no buffer of this string can have.
[[noreturn]] void Tam_Excesivo() { Error_Vectores_DG_x(15, "", -1, -1); }

int Longitud(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

// Decimal form of v into buf (large enough for any 64-bit value); returns its length.
template <class T>
int Decimal(char (&buf)[24], T v) {
    // to_chars writes no terminator, so callers pass the returned length on or end the text
    // themselves.
    return static_cast<int>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
}

// A floating value as its shortest round-trip digits, laid out in fixed notation and cut (never
// rounded) to a number of decimals.
class TextoFloat {
public:
    // Works on the value's own type: 0.1f has the shortest digits 0.1 as a float, but widened to
    // double it would give 0.10000000149011612.
    template <class F>
    explicit TextoFloat(F v) {
        // Negative zero does not compare below zero, so it is written without a sign, while -0.04
        // cut to one decimal still gives "-0.0".
        negativo = v < 0;
        if (std::isnan(v)) {
            especial = "nan";
        } else if (std::isinf(v)) {
            especial = negativo ? "-inf" : "inf";
        } else {
            // Scientific form "[-]d[.ddd]e±xx": the digits and the power of ten of the first one.
            char sci[64];
            // 12.5 becomes "1.25e+01", stored as digits "125" with exponente 1; 0.05 becomes
            // "5e-02", stored as "5" with exponente -2.
            const char* fin = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific).ptr;
            const char* p = sci;
            if (*p == '-') ++p;
            for (; p < fin && *p != 'e'; ++p) {
                if (*p != '.') digitos[num_digitos++] = *p;
            }
            // from_chars accepts a minus sign but no plus sign, so a plus is stepped over.
            std::from_chars(p + (*(p + 1) == '+' ? 2 : 1), fin, exponente);
        }
    }

    // Characters of the integer part, the sign of a value of at least 1 in magnitude included.
    int Caracteres_Enteros() const {
        if (especial) return 0;
        return exponente < 0 ? 1 : exponente + 1 + (negativo ? 1 : 0);
    }

    // Length of the text with p decimals (a negative p counts as 1).
    int64_t Longitud(int p) const {
        p = Decimales(p);
        if (especial) return static_cast<int64_t>(std::strlen(especial));
        const int64_t entera = exponente < 0 ? 1 : exponente + 1;
        // Must match what Escribe writes: -12.5 with two decimals is 1 + 2 + 3 = 6 characters,
        // "-12.50". The sum is 64-bit because a huge precision could pass the int range before
        // Amplia_Final checks it.
        return (negativo ? 1 : 0) + entera + (p > 0 ? 1 + int64_t(p) : 0);
    }

    // Writes the text with p decimals (Longitud(p) characters, no terminator).
    void Escribe(char* out, int p) const {
        p = Decimales(p);
        if (especial) {
            std::memcpy(out, especial, std::strlen(especial));
            return;
        }
        if (negativo) *out++ = '-';
        if (exponente < 0) {
            *out++ = '0';
        } else {
            for (int i = 0; i <= exponente; ++i) *out++ = Digito(i);
        }
        if (p <= 0) return;
        *out++ = '.';
        // Decimal i (from 1) is the digit at index exponente + i; past the digits only zeros.
        const int64_t ultimo = std::min<int64_t>(p, int64_t(num_digitos) - exponente - 1);
        int64_t i = 1;
        // For 12.5 with p = 3, ultimo is 3 - 1 - 1 = 1, so one stored digit is written and the
        // memset adds two zeros: "12.500". For 0.05 with p = 2, decimal 1 asks for index -1, which
        // Digito answers with '0', and decimal 2 is digit 0: "0.05".
        for (; i <= ultimo; ++i) *out++ = Digito(exponente + i);
        if (i <= p) std::memset(out, '0', static_cast<size_t>(p - i + 1));
    }

private:
    static int Decimales(int p) { return p < 0 ? 1 : p; }
    char Digito(int64_t i) const { return i >= 0 && i < num_digitos ? digitos[i] : '0'; }

    const char* especial = nullptr;  // "nan", "inf" or "-inf"
    bool negativo = false;
    char digitos[32] = {};
    int num_digitos = 0;
    int exponente = 0;
};

}  // namespace

const char* CDString::Get_str_null() {
    static constexpr char kVacia[1] = "";
    return kVacia;
}

// ---- Storage ----

int32_t& DString::lentot() const { return reinterpret_cast<int32_t*>(str - kHeader)[2]; }
// These header references need a buffer, since a null str has no header, and they no longer hold
// once Incre_A moves the block.
int32_t& DString::lentotini() const { return reinterpret_cast<int32_t*>(str - kHeader)[3]; }
int32_t& DString::prec_float() const { return reinterpret_cast<int32_t*>(str - kHeader)[1]; }

int32_t& DString::f_codepage() {
    // A code page needs a header to live in, so a null string gets a small empty buffer first.
    if (!str) Incre_A(0, true);
    return reinterpret_cast<int32_t*>(str - kHeader)[0];
}

// Ensures a capacity of at least n, plus two bytes when spare is set, and never shrinks it. Text
// and header survive growth, but str may move, so a pointer into the old buffer has to be turned
// into an offset beforehand. A negative n does nothing and can leave str null.
void DString::Incre_A(int n, bool spare) {
    if (n < 0) return;
    const int64_t need = int64_t(n) + (spare ? 2 : 0);
    if (!str) {
        // A buffer always has room for its terminator.
        const int64_t cap = std::max<int64_t>(need + (spare ? 13 : 0), 1);
        // A first request for 10 characters with spare gives need 12 and a capacity of 25.
        if (cap > kMaxInt32 - kHeader) Tam_Excesivo();
        char* block = static_cast<char*>(Verifica_Ptr(std::malloc(static_cast<size_t>(kHeader + cap))));
        int32_t* h = reinterpret_cast<int32_t*>(block);
        // The new header has no code page of its own, one decimal for floats, the capacity without
        // the header, and -1 until Ini_leototini records an initial capacity.
        h[0] = 0;
        h[1] = 1;
        h[2] = static_cast<int32_t>(cap);
        h[3] = -1;
        str = block + kHeader;
        str[0] = 0;
        return;
    }
    if (lentot() >= need) return;
    // Growing by half again keeps repeated appends cheap: need 100 gives 3 * 100 / 2 + 11 = 161.
    // The two bytes allocated beyond that are not counted in lentot().
    const int64_t cap = (3 * need) / 2 + 11;
    if (cap > kMaxInt32 - kHeader - 2) Tam_Excesivo();
    // realloc moves the whole old area, header and bytes past the terminator included.
    void* block = std::realloc(str - kHeader, static_cast<size_t>(kHeader + cap + 2));
    str = static_cast<char*>(Verifica_Ptr(block)) + kHeader;
    lentot() = static_cast<int32_t>(cap);
}

void DString::Ini_leototini(int n) {
    Incre_A(n, true);
    // A negative n leaves a null string null, so there may be no header to write to.
    if (str) lentotini() = n;
}

// Callers must fill all n bytes from the returned position, because the first of them replaces the
// old terminator.
char* DString::Amplia_Final(int64_t n) {
    const int64_t len = Longitud(str);
    const int64_t total = len + n;
    if (total > kMaxInt32) Tam_Excesivo();
    Incre_A(static_cast<int>(total), true);
    str[total] = 0;
    return str + len;
}

void DString::Anyade(const char* data, int n) {
    // Growing may move the buffer, so a source inside it is remembered as an offset. This makes s
    // += s work: "ab" has offset 0 and n = 2, and the copy lands at index 2 for "abab".
    const int64_t offset = Apunta_Dentro(data) ? data - str : -1;
    char* dest = Amplia_Final(n);
    if (offset >= 0) data = str + offset;
    if (n > 0) std::memmove(dest, data, static_cast<size_t>(n));
}

bool DString::Apunta_Dentro(const char* p) const {
    if (!str || !p) return false;
    // Compared as integers, since C++ does not specify the order of pointers to unrelated objects.
    // The range covers the whole capacity, not just the text.
    const uintptr_t a = reinterpret_cast<uintptr_t>(str);
    const uintptr_t b = reinterpret_cast<uintptr_t>(p);
    return b >= a && b < a + static_cast<uintptr_t>(lentot());
}

// ---- Construction ----

DString::DString(const char* s) {
    const int n = Longitud(s);
    // A null or empty source allocates nothing and leaves str null.
    if (n == 0) return;
    Incre_A(n, true);
    std::memcpy(str, s, static_cast<size_t>(n) + 1);
}

DString::DString(const unsigned char* s) : DString(reinterpret_cast<const char*>(s)) {}

// Copies the characters up to the first NUL; o's code page and precision do not come along.
DString::DString(const DString& o) : DString(o.str) {}

DString::DString(const CDString& o) : DString(o.c_str()) {}

DString::~DString() { Deletea(); }

void DString::Deletea() {
    // malloc returned the start of the header, so free needs that address rather than str.
    if (str) std::free(str - kHeader);
    str = nullptr;
}

// ---- Header ----

int DString::clentot() const { return str ? lentot() : 0; }

int DString::f_codepageC() const { return str ? reinterpret_cast<int32_t*>(str - kHeader)[0] : 0; }

void DString::SetCodepage(int cp) { f_codepage() = cp; }

int DString::GetCodepage() const {
    // 0 means no code page of its own, so a later change of the default also reaches this string.
    const int cp = f_codepageC();
    return cp != 0 ? cp : CodePage_Defecto;
}

void DString::SetPrecision_Floats(int p) {
    if (!str) Incre_A(0, true);
    prec_float() = p;
}

bool DString::is_NULL() const { return str && lentot() < 0; }

bool DString::IsEmpty() const { return !str || !*str; }

char DString::Ultimo_Caracter() const {
    const int n = Longitud(str);
    return n > 0 ? str[n - 1] : 0;
}

char& DString::Ultimo_Caracter() {
    const int n = Longitud(str);
    if (n > 0) return str[n - 1];
    // An empty text: the terminator, with a second one behind it so a write gives one character.
    Incre_A(1, true);
    str[1] = 0;
    return str[0];
}

char DString::operator[](int n) const { return CDString::operator[](n); }

char& DString::operator[](int n) {
    if (n < 0) throw "Error DString n<0";
    // An index at the top of the int range asks for more than any buffer can have.
    Incre_A(n > std::numeric_limits<int>::max() - 2 ? std::numeric_limits<int>::max() : n + 2, true);
    // The reference holds only until the buffer next moves or is freed.
    return str[n];
}

// ---- Assignment ----

DString& DString::operator=(const char* s) {
    const int n = Longitud(s);
    // Clearing keeps the buffer and its header, so code page and precision survive; a null string
    // stays null.
    if (n == 0) {
        if (str) str[0] = 0;
        return *this;
    }
    // A source inside this buffer already fits it, so growing never moves it.
    Incre_A(n + 1, false);
    // memmove, because s may be a later part of this same text; the extra byte is the terminator.
    std::memmove(str, s, static_cast<size_t>(n) + 1);
    return *this;
}

DString& DString::operator=(const DString& o) { return *this = o.str; }

DString& DString::operator=(const CDString& o) { return *this = o.c_str(); }

DString& DString::strncpy(const char* s, int n) {
    if (n < 0) n = 0;
    // strnlen stops at n, so s needs no terminator within its first n bytes.
    const int k = s ? static_cast<int>(::strnlen(s, static_cast<size_t>(n))) : 0;
    const int64_t offset = Apunta_Dentro(s) ? s - str : -1;
    Incre_A(n, true);
    if (offset >= 0) s = str + offset;
    if (k > 0) std::memmove(str, s, static_cast<size_t>(k));
    str[k] = 0;
    return *this;
}

DString& DString::itoa(int v) {
    char buf[24];
    const int n = Decimal(buf, v);
    // 10 plus the two spare bytes is 12, exactly the 11 characters of -2147483648 and the
    // terminator.
    Incre_A(10, true);
    std::memcpy(str, buf, static_cast<size_t>(n));
    str[n] = 0;
    return *this;
}

DString& DString::rellena(char c, int n) {
    if (n < 0) n = 0;
    Incre_A(n, true);
    std::memset(str, c, static_cast<size_t>(n));
    str[n] = 0;
    return *this;
}

// ---- Concatenation ----

DString& DString::operator+=(const char* s) {
    if (s) Anyade(s, Longitud(s));
    return *this;
}

DString& DString::operator+=(const DString& o) {
    if (o.str) Anyade(o.str, Longitud(o.str));
    return *this;
}

DString& DString::operator+=(char c) {
    if (c) Anyade(&c, 1);
    return *this;
}

DString& DString::operator<<(const char* s) { return *this += s; }

DString& DString::operator<<(const unsigned char* s) {
    return *this += reinterpret_cast<const char*>(s);
}

DString& DString::operator<<(const DString& o) {
    // Unlike +=, a null o still goes through Anyade with zero bytes, which gives this string a
    // buffer.
    Anyade(o.c_str(), Longitud(o.str));
    return *this;
}

DString& DString::operator<<(char c) { return *this += c; }

DString& DString::operator<<(unsigned char c) { return *this += static_cast<char>(c); }

DString& DString::operator<<(short v) { return strcatnum(v); }

DString& DString::operator<<(int v) { return strcatnum(v); }

DString& DString::operator<<(long v) {
    // long can be wider than int, so it does not go through strcatnum, which would narrow it.
    char buf[24];
    Anyade(buf, Decimal(buf, v));
    return *this;
}

DString& DString::operator<<(bool v) { return strcatnum(v ? 1 : 0); }

DString& DString::operator<<(unsigned int v) {
    char buf[24];
    Anyade(buf, Decimal(buf, v));
    return *this;
}

DString& DString::operator<<(unsigned long v) {
    char buf[24];
    Anyade(buf, Decimal(buf, v));
    return *this;
}

DString& DString::operator<<(double v) {
    // A null string has no header to read, so this uses the one decimal a new header would hold;
    // 2.99 is then appended as "2.9".
    const int p = str ? prec_float() : 1;
    const TextoFloat t(v);
    t.Escribe(Amplia_Final(t.Longitud(p)), p);
    return *this;
}

DString& DString::operator<<(float v) {
    const int p = str ? prec_float() : 1;
    const TextoFloat t(v);
    t.Escribe(Amplia_Final(t.Longitud(p)), p);
    return *this;
}

DString& DString::strcatnum(int v) {
    char buf[24];
    Anyade(buf, Decimal(buf, v));
    return *this;
}

DString& DString::memcat(int pos, const char* data, int n) {
    if (n <= 0 || pos < 0 || !data) return *this;
    // Summed in 64 bits so that a large pos and n cannot overflow before the limit check.
    const int64_t end = int64_t(pos) + n;
    if (end > kMaxInt32) Tam_Excesivo();
    const int64_t offset = Apunta_Dentro(data) ? data - str : -1;
    Incre_A(static_cast<int>(end), true);
    if (offset >= 0) data = str + offset;
    std::memmove(str + pos, data, static_cast<size_t>(n));
    return *this;
}

DString DString::operator+(const DString& o) const {
    DString r(*this);
    r += o;
    return r;
}

DString DString::operator+(const char* s) const {
    DString r(*this);
    r += s;
    return r;
}

DString DString::operator+(char c) const {
    DString r(*this);
    r += c;
    return r;
}

// ---- Formatting ----

int DString::Dsprintf(const char* format, ...) {
    char buf[kDsprintf_Buffer];
    va_list ap;
    va_start(ap, format);
    va_list ap2;
    va_copy(ap2, ap);
    // This pass uses up ap, which is why ap2 was copied first. n is the full length without the
    // terminator, even when buf was too small.
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n < 0) {
        // An encoding error: no result, the text stays.
        va_end(ap2);
        return n;
    }
    if (n < kDsprintf_Buffer) {
        va_end(ap2);
        *this = buf;
        return n;
    }
    // The arguments may point into this text, so the long result is formatted aside first.
    std::unique_ptr<char[]> big(Verifica_Ptr(new (std::nothrow) char[static_cast<size_t>(n) + 1]));
    std::vsnprintf(big.get(), static_cast<size_t>(n) + 1, format, ap2);
    va_end(ap2);
    *this = big.get();
    return n;
}

DString& DString::Print_Float_Cifras(double x, int digits) {
    const TextoFloat t(x);
    // The integer part and the decimals share digits: 12.3456 with 5 leaves 5 - 2 = 3 decimals,
    // "12.345". An integer part that is already too wide keeps all its digits and gets no
    // decimals.
    const int p = std::max(digits - t.Caracteres_Enteros(), 0);
    DString r;
    t.Escribe(r.Amplia_Final(t.Longitud(p)), p);
    return *this = r;
}

// ---- Extraction ----

void DString::Lee_Palabra_Space(DString& word) {
    if (IsEmpty()) return;
    const char* sp = std::strchr(str, ' ');
    if (!sp) {
        word = str;
        str[0] = 0;
        return;
    }
    const int k = static_cast<int>(sp - str);
    word.strncpy(str, k);
    // "12 abc" gives the word "12" and leaves "abc". A text that starts with a space gives an
    // empty word and is dropped whole, so two spaces in a row end the extraction at the next call.
    if (k == 0) {
        str[0] = 0;
    } else {
        std::memmove(str, sp + 1, std::strlen(sp + 1) + 1);
    }
}

DString& DString::operator>>(short& v) {
    DString w;
    Lee_Palabra_Space(w);
    v = static_cast<short>(w.atoi());
    return *this;
}

DString& DString::operator>>(int& v) {
    DString w;
    Lee_Palabra_Space(w);
    v = w.atoi();
    return *this;
}

DString& DString::operator>>(unsigned long& v) {
    DString w;
    Lee_Palabra_Space(w);
    // The value stays within 32 bits: a parsed -1 gives 4294967295 even where unsigned long is
    // wider.
    v = static_cast<uint32_t>(w.atoi());
    return *this;
}

DString& DString::operator>>(float& v) {
    DString w;
    Lee_Palabra_Space(w);
    v = static_cast<float>(w.atof(false));
    return *this;
}

DString& DString::operator>>(double& v) {
    DString w;
    Lee_Palabra_Space(w);
    v = w.atof(false);
    return *this;
}

DString& DString::operator>>(bool& v) {
    // Must come before the extraction, which removes the word from the text.
    v = atoi() != 0;
    DString w;
    Lee_Palabra_Space(w);
    return *this;
}

DString& DString::operator>>(DString& s) {
    // Without this check a string extracted into itself would end up empty. Otherwise s receives
    // the whole remaining text, spaces included, not one word.
    if (&s == this) return *this;
    s = *this;
    if (str) str[0] = 0;
    return *this;
}

DString& DString::operator>>(char& c) {
    c = str ? str[0] : 0;
    if (str) str[0] = 0;
    return *this;
}

// ---- Binary record ----

bool DString::Grava(void* stream) const {
    FILE* f = static_cast<FILE*>(stream);
    const int n = Longitud(str);
    // Lee reads the length as a signed 16-bit value, so 32767 characters is the limit. A refusal
    // comes before any byte is written.
    if (!f || n >= kGrava_Max) return false;
    // Low byte first on every machine: a length of 300 is written as 44, then 1.
    const unsigned char len[2] = {static_cast<unsigned char>(n & 0xFF),
                                  static_cast<unsigned char>((n >> 8) & 0xFF)};
    return std::fwrite(len, 1, 2, f) == 2 &&
           (n == 0 || std::fwrite(str, 1, static_cast<size_t>(n), f) == static_cast<size_t>(n)) &&
           std::fputc('\n', f) != EOF;
}

int DString::Lee(void* stream, int max) {
    FILE* f = static_cast<FILE*>(stream);
    unsigned char len[2];
    if (!f || std::fread(len, 1, 2, f) != 2) {
        *this = "";
        return 0;
    }
    const int n = static_cast<int16_t>(static_cast<uint16_t>(len[0] | (len[1] << 8)));
    // A length out of range leaves the current text as it was, with only the length field read; a
    // short read empties the text instead.
    if (n < 0 || n > max) return 0;
    Incre_A(n + 1, true);
    if (std::fread(str, 1, static_cast<size_t>(n) + 1, f) != static_cast<size_t>(n) + 1) {
        str[0] = 0;
        return 0;
    }
    // The text ends at the first LF: for "ab" that is index 2, the record's own. An LF among the
    // characters cuts the text there, although the whole record has been read. With no LF, all n +
    // 1 bytes are kept.
    const void* lf = std::memchr(str, '\n', static_cast<size_t>(n) + 1);
    str[lf ? static_cast<const char*>(lf) - str : n + 1] = 0;
    return 1;
}

// ---- VecDString ----

VecDString::VecDString(int n)
    : strings(nullptr), ptrs(nullptr), count(n > 0 ? n : 0) {
    strings = Verifica_Ptr(new (std::nothrow) DString[static_cast<size_t>(count)]);
    ptrs = Verifica_Ptr(new (std::nothrow) const char*[static_cast<size_t>(count)]);
}

VecDString::VecDString(int n, int capacity) : VecDString(n) {
    // The delegated constructor has finished by now, so the destructor still frees both arrays if
    // this loop throws.
    for (int i = 0; i < count; ++i) strings[i].Ini_leototini(capacity);
}

VecDString::~VecDString() {
    delete[] strings;
    delete[] ptrs;
}

DString& VecDString::operator[](int i) {
    if (i < 0 || i >= count) Error_Vectores_DG_x(7, "", count, i);
    return strings[i];
}

const DString& VecDString::operator[](int i) const {
    if (i < 0 || i >= count) Error_Vectores_DG_x(7, "", count, i);
    return strings[i];
}

const char** VecDString::c_str() {
    // Gathered anew on each call because a string's buffer may have moved since. The pointers hold
    // until a string is changed, and the array stays owned by this object.
    for (int i = 0; i < count; ++i) ptrs[i] = strings[i].c_str();
    return ptrs;
}

void VecDString::reset() {
    for (int i = 0; i < count; ++i) {
        // Creates a buffer where there is none, so each string has storage after a reset; existing
        // buffers and header values are kept.
        strings[i].Incre_A(0, true);
        strings[i].str[0] = 0;
    }
}

VecDString& VecDString::operator=(const VecDString& o) {
    // The number of strings never changes: with 5 here and 3 in o, the last two keep their text;
    // with 3 here and 5 in o, the last two of o are left out.
    const int n = count < o.count ? count : o.count;
    for (int i = 0; i < n; ++i) strings[i] = o.strings[i];
    return *this;
}
