#include "base/TParserXML.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/CodePage.h"
#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TMonitorProc.h"
#include "base/TFicheroOLM.h"
#include "platform/codepage/CodePageConv.h"
#include "platform/codepage/Utf8.h"

namespace {

constexpr char kErr1[] = "Err1";
constexpr char kErr2[] = "Err2";
constexpr char kErr4[] = "Err4";
constexpr char kErr5[] = "Err5";
constexpr char kErr6[] = "Err6";
constexpr char kErr7[] = "Err7";
constexpr char kErr8[] = "Err8";
constexpr char kErr9[] = "Err9";
constexpr char kErrEOF[] = "EOF";
constexpr char kCancelado[] = "Canceled!";

// The file flags of a read: read, text, cache; of a write: write, text, through the temporary name.
constexpr int kFlagsLectura = kFichLee | kFichTexto | kFichCache;
constexpr int kFlagsEscritura = kFichEscribe | kFichTexto | kFichTemporal;

// Characters after "&" within which the ";" of an entity must come.
constexpr size_t kMaxEntidad = 32;


constexpr char kDeclaracion[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n";

// What a token is.
enum class Tipo {
    Menor,          // "<"
    MenorInterrog,  // "<?"
    MenorExcl,      // "<!" (a declaration; comments never reach the reader)
    Mayor,          // ">"
    Barra,          // "/"
    InterrogMayor,  // "?>"
    Palabra,        // a word inside a tag
    Texto,          // text between tags, or the content of a CDATA section
};

bool Es_Blanco(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// What a byte is to the scanners that take runs from the block: kCorta ends a run inside quotes
// (a blank or a NUL); kCortaPalabra also ends one outside them (besides < > / ? and the quotes).
constexpr uint8_t kCorta = 1, kCortaPalabra = 2;
struct TClases {
    uint8_t c[256];
    constexpr TClases() : c{}
    {
        for (const unsigned char b : {'\0', ' ', '\t', '\r', '\n'}) c[b] = kCorta | kCortaPalabra;
        for (const unsigned char b : {'<', '>', '/', '?', '"', '\''}) c[b] = kCortaPalabra;
    }
};
constexpr TClases kClases;

bool Es_Hex(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

int Valor_Hex(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// The code page an encoding declaration names: 65001 for any page this reader does not know.
int32_t CodePage_De_Encoding(const char* name)
{
    if (Dstrcmpi(name, "US-ASCII") == 0 || Dstrcmpi(name, "ISO-8859-1") == 0) return 1252;
    if (Dstrncmpi(name, "windows-125", 11) == 0 && name[11] >= '0' && name[11] <= '8' && name[12] == 0)
        return 1250 + (name[11] - '0');
    return 65001;
}

// The character a reference "#" digits or "#x" hex digits stands for; '?' for a malformed one,
// for 0, a surrogate or a value beyond U+10FFFF.
uint32_t Referencia_Caracter(const char* s, size_t n)
{
    const bool hex = n > 1 && (s[1] == 'x' || s[1] == 'X');
    size_t i = hex ? 2 : 1;
    if (i == n) return '?';
    uint32_t v = 0;
    for (; i < n; ++i) {
        int d;
        if (hex && Es_Hex(s[i])) d = Valor_Hex(s[i]);
        else if (!hex && s[i] >= '0' && s[i] <= '9') d = s[i] - '0';
        else return '?';
        v = v * (hex ? 16 : 10) + static_cast<uint32_t>(d);
        if (v > 0x10FFFF) return '?';
    }
    if (v == 0 || (v >= 0xD800 && v <= 0xDFFF)) return '?';
    return v;
}

// The character an entity name (between "&" and ";") stands for: the five predefined ones,
// character references, and a blank for any other name.
uint32_t Valor_Entidad(const char* s, size_t n)
{
    const std::string name(s, n);
    if (name == "lt") return '<';
    if (name == "gt") return '>';
    if (name == "amp") return '&';
    if (name == "apos") return '\'';
    if (name == "quot") return '"';
    if (n > 0 && s[0] == '#') return Referencia_Caracter(s, n);
    return ' ';
}

// The entity that starts with the "&" at s[i]: its length through the ";" and the character it
// stands for; 0 when no ";" comes within kMaxEntidad characters before a blank, "&" or "<".
size_t Entidad(std::string_view s, size_t i, uint32_t& c)
{
    const size_t limite = std::min(s.size(), i + 1 + kMaxEntidad);
    size_t j = i + 1;
    while (j < limite && s[j] != ';' && s[j] != '&' && s[j] != '<' && !Es_Blanco(static_cast<unsigned char>(s[j])))
        ++j;
    if (j >= limite || s[j] != ';') return 0;
    c = Valor_Entidad(s.data() + i + 1, j - i - 1);
    return j - i + 1;
}

// Appends the conversion of n bytes in a code page to UTF-16.
void Anyade_Unicode(std::u16string& u, int32_t codepage, const char* s, size_t n)
{
    if (n == 0) return;
    const DUString ancho(s, static_cast<int>(n), codepage);
    u.append(ancho.c_str(), static_cast<size_t>(ancho.strlen()));
}

void Anyade_Punto(std::u16string& u, uint32_t c)
{
    if (c < 0x10000) {
        u += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        u += static_cast<char16_t>(0xD800 + (c >> 10));
        u += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

// The conversion of wide text to a code page ("?" for what the page lacks, one for a character
// beyond the BMP, which no 8-bit page but UTF-8 holds).
std::string Desde_Unicode(std::u16string u, int32_t codepage)
{
    if (u.empty()) return std::string();
    Un_Interrogante_Por_Par(u, codepage);
    const int n = static_cast<int>(u.size());
    const int pedidos = Unicode_A_CodePage(Lista_CodePages, codepage, u.data(), n, nullptr, 0);
    if (pedidos <= 1) return std::string();
    std::string s(static_cast<size_t>(pedidos), '\0');
    const int hechos = Unicode_A_CodePage(Lista_CodePages, codepage, u.data(), n, &s[0], pedidos);
    s.resize(hechos > 0 ? static_cast<size_t>(hechos) - 1 : 0);
    return s;
}

bool Solo_ASCII(const char* s)
{
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) >= 0x80) return false;
    return true;
}

// Writes text from the engine's code page as UTF-8, with the five markup characters escaped.
void Escribe_Escapado(TFicheroOLM& f, const DString& texto)
{
    const char* s = texto.c_str();
    std::string utf8;
    if (Solo_ASCII(s)) {
        utf8 = s;
    } else {
        std::u16string u;
        Anyade_Unicode(u, CodePage_Defecto, s, static_cast<size_t>(texto.strlen()));
        utf8 = Desde_Unicode(u, 65001);
    }
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
            case '"': out += "&quot;"; break;
            case '&': out += "&amp;"; break;
            case '\'': out += "&apos;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    f << out.c_str();
}

void Escribe_Sangria(TFicheroOLM& f, int depth)
{
    const std::string sangria(static_cast<size_t>(depth) * 2, ' ');
    f << sangria.c_str();
}

}  // namespace

// The reading of one document from an open file: the character source (pushed-back characters,
// UTF-16 decoded to UTF-8), the tokens and the elements.
class TParserXML::Lector {
public:
    Lector(TParserXML& parser, TFicheroOLM& file, DString& error);
    // Puts the file back after the last character taken, as if it had been read byte by byte.
    ~Lector();
    Lector(const Lector&) = delete;
    Lector& operator=(const Lector&) = delete;

    // Reads an element into node at a depth; with primero set its first token has been read.
    bool Lee_Elemento(TItemXML& node, intptr_t padre, int profundidad, const Tipo* primero);

private:
    // Characters.
    int Car()
    {
        if (num_devueltos) return devueltos[--num_devueltos];
        if (pos_cola < num_cola) return cola[pos_cola++];
        return utf16 ? Car_UTF16() : Byte();
    }
    // The next byte of the file: from the block, else a new block (or the file's pushed-back
    // characters first).
    int Byte() { return p < fin ? *p++ : Recarga(); }
    int Recarga();
    // The file position of the next byte.
    int64_t Posicion() const { return p == nullptr ? pos_bloque : pos_bloque + (p - bloque.get()); }
    // True when the next characters come straight from the block (nothing pushed back or
    // decoded waits), so that runs can be taken from it whole.
    bool Directo() const { return num_devueltos == 0 && pos_cola >= num_cola && !utf16; }
    // Takes from the block the run of bytes for which ordinario is true and appends it to tok.
    template <class F>
    void Anyade_Corrida(F ordinario);
    // Pushes c back to be read again (nothing for the end, -1).
    void Devuelve(int c)
    {
        if (c >= 0 && num_devueltos < kMaxDevueltos) devueltos[num_devueltos++] = static_cast<unsigned char>(c);
    }
    // The first character that is not a blank; saltados set when blanks came before it.
    int Salta_Blancos(bool& saltados)
    {
        int c = Car();
        if (!Es_Blanco(c)) return c;
        saltados = true;
        for (;;) {
            if (Directo())
                while (p < fin && Es_Blanco(*p)) ++p;
            c = Car();
            if (!Es_Blanco(c)) return c;
        }
    }
    int Unidad_UTF16();
    int Car_UTF16();

    // Tokens.
    bool Lee_Token(bool palabra, Tipo& tipo);
    bool Lee_Palabra(int c);
    bool Lee_Texto(int c);
    bool Lee_Corchetes();
    bool Salta_Comentario();
    bool Salta_Declaracion();

    // Elements.
    bool Lee_Cabecera(TItemXML& node, intptr_t padre, const Tipo* primero, bool& completo);
    bool Lee_Atributo(TItemXML& node, bool declaracion_xml);
    bool Lee_Cierre(const TItemXML& node);
    bool Lee_Hijo(TItemXML& node, int profundidad, Tipo primero);
    // Appends the text's entities and characters decoded into the engine's code page.
    void Anyade_Texto(DString& destino, std::string_view texto);
    // A node for a child element: one given back earlier, emptied, or a new one.
    std::unique_ptr<TItemXML> Nodo();

    // tok becomes the short text t (without a call into the string's general assignment).
    void Pon_Tok(const char* t)
    {
        tok.clear();
        for (; *t; ++t) tok.push_back(*t);
    }

    bool Falla(const char* code)
    {
        error = code;
        return false;
    }

    static constexpr int kMaxDevueltos = 8;

    TParserXML& parser;
    TFicheroOLM& file;
    DString& error;
    std::string tok;                  // the text of the last token
    bool blancos_antes;               // blanks came before the last token
    bool blancos_despues;             // blanks ended the last text run
    int32_t codepage;                 // the code page of the document's bytes
    bool declaracion_elige;           // the declared encoding may still choose the code page
    bool utf16;                       // the file is UTF-16 (1200 or 1201 by its mark)
    bool utf16_be;                    // big-endian UTF-16
    int unidad_guardada;              // a UTF-16 unit read after a lone high surrogate; -2 for none
    unsigned char devueltos[kMaxDevueltos];  // pushed-back characters, the last one read first
    int num_devueltos;
    unsigned char cola[4];            // the UTF-8 bytes of a decoded UTF-16 character
    int num_cola;
    int pos_cola;
    // The file is read in blocks: p is the next byte, fin the end of the bytes read.
    std::unique_ptr<unsigned char[]> bloque;
    const unsigned char* p;
    const unsigned char* fin;
    int64_t pos_bloque;               // the file position of the block's first byte
    int64_t restante;                 // bytes of the file after the block
    std::string atr;                  // an attribute's words, joined
    TItemXML atributo;                // the node an attribute is handed over in
    std::vector<std::unique_ptr<TItemXML>> libres;  // emptied nodes for the next elements
};

// Bytes the reader takes from the file at a time.
constexpr int32_t kBloqueXML = 65536;

TParserXML::Lector::Lector(TParserXML& parser, TFicheroOLM& file, DString& error)
    : parser(parser),
      file(file),
      error(error),
      blancos_antes(false),
      blancos_despues(false),
      codepage(parser.codepage),
      declaracion_elige(!parser.codepage_fijado),
      utf16(false),
      utf16_be(false),
      unidad_guardada(-2),
      devueltos{},
      num_devueltos(0),
      cola{},
      num_cola(0),
      pos_cola(0),
      bloque(new unsigned char[kBloqueXML]),
      p(nullptr),
      fin(nullptr),
      pos_bloque(file.PosActual64()),
      restante(file.FileSize64() - pos_bloque),
      atributo("")
{
    const int32_t marca = file.Get_CodePage_Texto();
    if (marca == 1200 || marca == 1201) {
        // Decoded to UTF-8 below the tokens, whatever the declaration says.
        utf16 = true;
        utf16_be = marca == 1201;
        codepage = 65001;
        declaracion_elige = false;
    } else if (marca == 65001 && declaracion_elige) {
        codepage = 65001;
        declaracion_elige = false;
    }
}

TParserXML::Lector::~Lector()
{
    if (fin != p) file.Posicionate64(Posicion());
}

// ---- Characters ----

int TParserXML::Lector::Recarga()
{
    if (file.Hay_Unget()) return file.fgetc();
    if (fin != nullptr) pos_bloque += fin - bloque.get();
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(kBloqueXML, restante));
    if (n <= 0 || !file.LeeBytes(bloque.get(), n)) {
        p = fin = bloque.get();
        restante = 0;
        return -1;
    }
    restante -= n;
    p = bloque.get();
    fin = p + n;
    return *p++;
}

template <class F>
void TParserXML::Lector::Anyade_Corrida(F ordinario)
{
    if (!Directo()) return;
    const unsigned char* q = p;
    while (q < fin && ordinario(*q)) ++q;
    tok.append(reinterpret_cast<const char*>(p), static_cast<size_t>(q - p));
    p = q;
}

int TParserXML::Lector::Unidad_UTF16()
{
    const int a = Byte();
    if (a < 0) return -1;
    const int b = Byte();
    // An odd last byte ends the text.
    if (b < 0) return -1;
    return utf16_be ? (a << 8) | b : (b << 8) | a;
}

int TParserXML::Lector::Car_UTF16()
{
    char16_t unidades[2];
    const int u = unidad_guardada != -2 ? unidad_guardada : Unidad_UTF16();
    unidad_guardada = -2;
    if (u < 0) return -1;
    unidades[0] = static_cast<char16_t>(u);
    size_t n = 1;
    if (u >= 0xD800 && u <= 0xDBFF) {
        const int v = Unidad_UTF16();
        if (v >= 0xDC00 && v <= 0xDFFF) unidades[n++] = static_cast<char16_t>(v);
        else unidad_guardada = v;
    }
    // A lone surrogate becomes U+FFFD.
    const std::string utf8 = plat::Utf16ToUtf8(std::u16string_view(unidades, n));
    num_cola = static_cast<int>(utf8.size());
    std::memcpy(cola, utf8.data(), utf8.size());
    pos_cola = 1;
    return cola[0];
}

// ---- Tokens ----

// The next token: in text mode (palabra clear) text runs to the next "<"; in word mode, inside
// tags, a blank, "/", "<", ">" or "?>" ends a word and quotes of either kind protect it.
// Comments are skipped wherever they stand.
bool TParserXML::Lector::Lee_Token(bool palabra, Tipo& tipo)
{
    if (TMonitorProc* m = parser.monitor) {
        m->SetNpasos(static_cast<int>(Posicion()));
        if (m->HayStop()) return Falla(kCancelado);
    }
    blancos_antes = false;
    for (;;) {
        tok.clear();
        const int c = Salta_Blancos(blancos_antes);
        if (c < 0) return Falla(kErrEOF);
        if (c == '<') {
            bool blancos = false;
            const int d = Salta_Blancos(blancos);
            if (d == '?') {
                Pon_Tok("<?");
                tipo = Tipo::MenorInterrog;
                return true;
            }
            if (d != '!') {
                Devuelve(d);
                Pon_Tok("<");
                tipo = Tipo::Menor;
                return true;
            }
            int e = Car();
            if (e == '-') {
                const int g = Car();
                if (g == '-') {
                    if (!Salta_Comentario()) return false;
                    continue;
                }
                Devuelve(g);
            } else {
                for (; Es_Blanco(e); e = Car()) {}
                if (e == '[') {
                    tipo = Tipo::Texto;
                    return Lee_Corchetes();
                }
            }
            Devuelve(e);
            Pon_Tok("<!");
            tipo = Tipo::MenorExcl;
            return true;
        }
        if (!palabra) {
            tipo = Tipo::Texto;
            return Lee_Texto(c);
        }
        if (c == '>' || c == '/') {
            Pon_Tok(c == '>' ? ">" : "/");
            tipo = c == '>' ? Tipo::Mayor : Tipo::Barra;
            return true;
        }
        tipo = Tipo::Palabra;
        if (c == '?') {
            bool blancos = false;
            const int d = Salta_Blancos(blancos);
            if (d == '>') {
                Pon_Tok("?>");
                tipo = Tipo::InterrogMayor;
                return true;
            }
            // The "?" starts a word, which a skipped blank ends.
            Devuelve(d);
            if (blancos) Devuelve(' ');
            Pon_Tok("?");
            return Lee_Palabra(Car());
        }
        return Lee_Palabra(c);
    }
}

// Reads a word inside a tag that starts with c into tok; runs of blanks inside quotes become
// one blank.
bool TParserXML::Lector::Lee_Palabra(int c)
{
    int comilla = 0;
    bool blanco = false;
    for (;; c = Car()) {
        if (c <= 0) return Falla(kErrEOF);
        if (Es_Blanco(c)) {
            if (!comilla) {
                Devuelve(c);
                return true;
            }
            if (!blanco) tok += ' ';
            blanco = true;
            continue;
        }
        if (comilla) {
            if (c == comilla) comilla = 0;
        } else if (c == '"' || c == '\'') {
            comilla = c;
        } else if (c == '<' || c == '>' || c == '/') {
            Devuelve(c);
            return true;
        } else if (c == '?') {
            bool blancos = false;
            const int d = Salta_Blancos(blancos);
            if (d == '<') {
                Devuelve(d);
                return true;
            }
            if (d == '>') {
                Devuelve(d);
                Devuelve('?');
                return true;
            }
            Devuelve(d);
            if (blancos) Devuelve(' ');
        }
        tok += static_cast<char>(c);
        blanco = false;
        // The bytes that only continue the word, quotes opened and closed among them, straight
        // from the block; the loop above takes whatever else comes.
        if (!Directo()) continue;
        const unsigned char* q = p;
        for (; q < fin; ++q) {
            const unsigned char b = *q;
            if (comilla) {
                if (b == comilla) comilla = 0;
                else if (kClases.c[b] & kCorta) break;
            } else if (kClases.c[b] & kCortaPalabra) {
                if (b != '"' && b != '\'') break;
                comilla = b;
            }
        }
        tok.append(reinterpret_cast<const char*>(p), static_cast<size_t>(q - p));
        p = q;
    }
}

// Reads a text run that starts with c (not a blank) into tok, up to the next "<": runs of
// blanks between its characters become one blank, and blanks at its end are noted, not kept.
bool TParserXML::Lector::Lee_Texto(int c)
{
    bool blanco = false;
    for (;; c = Car()) {
        if (c <= 0) return Falla(kErrEOF);
        if (c == '<') {
            Devuelve(c);
            blancos_despues = blanco;
            return true;
        }
        if (Es_Blanco(c)) {
            blanco = true;
            continue;
        }
        if (blanco) tok += ' ';
        tok += static_cast<char>(c);
        blanco = false;
        Anyade_Corrida([](unsigned char b) { return !(kClases.c[b] & kCorta) && b != '<'; });
    }
}

// Reads "<![" ... "]]>" (the "[" already read): a CDATA section gives its content, anything
// else the whole bracketed text.
bool TParserXML::Lector::Lee_Corchetes()
{
    tok = "[";
    for (;;) {
        const int c = Car();
        if (c <= 0) return Falla(kErrEOF);
        const size_t n = tok.size();
        if (c == '>' && n >= 3 && tok[n - 1] == ']' && tok[n - 2] == ']') break;
        tok += static_cast<char>(c);
    }
    if (tok.size() >= 9 && tok.compare(0, 7, "[CDATA[") == 0) tok = tok.substr(7, tok.size() - 9);
    blancos_despues = false;
    return true;
}

// Skips a comment after its "<!--", through the "-->" that ends it.
bool TParserXML::Lector::Salta_Comentario()
{
    int guiones = 0;
    for (;;) {
        const int c = Car();
        if (c <= 0) return Falla(kErrEOF);
        if (c == '>' && guiones >= 2) return true;
        guiones = c == '-' ? guiones + 1 : 0;
    }
}

// Skips a declaration after its "<!": each further "<!" opens a level, each ">" or "?>" closes one.
bool TParserXML::Lector::Salta_Declaracion()
{
    for (int nivel = 1; nivel > 0;) {
        Tipo t;
        if (!Lee_Token(true, t)) return false;
        if (t == Tipo::MenorExcl) ++nivel;
        else if (t == Tipo::Mayor || t == Tipo::InterrogMayor) --nivel;
    }
    return true;
}

// ---- Elements ----

void TParserXML::Lector::Anyade_Texto(DString& destino, std::string_view texto)
{
    bool simple = true;
    for (const char c : texto) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '&') {
            simple = false;
            break;
        }
    }
    if (simple) {
        if (texto.empty()) return;
        const int n = static_cast<int>(texto.size());
        if (destino.IsEmpty()) {
            destino.strncpy(texto.data(), n);
            return;
        }
        const int largo = destino.strlen();
        destino.memcat(largo, texto.data(), n);
        destino[largo + n] = 0;
        return;
    }
    std::u16string u;
    size_t inicio = 0;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] != '&') continue;
        uint32_t c = 0;
        const size_t n = Entidad(texto, i, c);
        if (n == 0) continue;
        Anyade_Unicode(u, codepage, texto.data() + inicio, i - inicio);
        Anyade_Punto(u, c);
        i += n - 1;
        inicio = i + 1;
    }
    Anyade_Unicode(u, codepage, texto.data() + inicio, texto.size() - inicio);
    destino += Desde_Unicode(u, CodePage_Defecto).c_str();
}

bool TParserXML::Lector::Lee_Elemento(TItemXML& node, intptr_t padre, int profundidad, const Tipo* primero)
{
    if (profundidad > kProfundidadMaxXML) return Falla(kErr9);
    bool completo = false;
    if (!Lee_Cabecera(node, padre, primero, completo)) return false;
    if (completo) return true;
    // Blanks stood between the text appended last and what follows: the next run is joined to
    // it with one blank.
    bool separa = false;
    for (;;) {
        Tipo t;
        if (!Lee_Token(false, t)) return false;
        separa = separa || blancos_antes;
        switch (t) {
            case Tipo::MenorExcl:
                if (!Salta_Declaracion()) return false;
                break;
            case Tipo::MenorInterrog:
                if (!Lee_Hijo(node, profundidad, t)) return false;
                break;
            case Tipo::Menor: {
                bool blancos = false;
                const int c = Salta_Blancos(blancos);
                if (c == '/') return Lee_Cierre(node);
                Devuelve(c);
                if (!Lee_Hijo(node, profundidad, t)) return false;
                break;
            }
            case Tipo::Mayor:
            case Tipo::Barra:
            case Tipo::InterrogMayor:
            case Tipo::Palabra:
            case Tipo::Texto:
                if (separa && !node.texto.IsEmpty()) node.texto += " ";
                Anyade_Texto(node.texto, tok);
                separa = blancos_despues;
                break;
        }
    }
}

bool TParserXML::Lector::Lee_Cabecera(TItemXML& node, intptr_t padre, const Tipo* primero, bool& completo)
{
    Tipo t;
    if (primero) t = *primero;
    else if (!Lee_Token(false, t)) return false;
    while (t == Tipo::MenorExcl) {
        if (!Salta_Declaracion() || !Lee_Token(false, t)) return false;
    }
    if (t != Tipo::Menor && t != Tipo::MenorInterrog) {
        // Text where an element was expected: a text node unless a tag follows.
        const std::string texto = tok;
        Tipo siguiente;
        if (!Lee_Token(false, siguiente)) return false;
        if (siguiente != Tipo::Texto) return Falla(kErr6);
        node.nombre = "";
        Anyade_Texto(node.texto, texto);
        Anyade_Texto(node.texto, tok);
        completo = true;
        return true;
    }

    Tipo tn;
    if (!Lee_Token(true, tn)) return false;
    if (tn != Tipo::Palabra || tok[0] == '"') return Falla(kErr1);
    node.nombre = tok.c_str();
    node.es_declaracion = t == Tipo::MenorInterrog;
    // A processing instruction is skipped, not an element: the callbacks never see it, so that a
    // "<?wpt ...?>" makes no waypoint that nothing would end.
    if (parser.Func_Elemento && !node.es_declaracion) node.handle = parser.Func_Elemento(parser.contexto, padre, node.nombre.c_str());
    const bool declaracion_xml = node.es_declaracion && node.nombre.Strcmpi("xml") == 0;

    for (;;) {
        Tipo ta;
        if (!Lee_Token(true, ta)) return false;
        switch (ta) {
            case Tipo::Barra: {
                Tipo tb;
                if (!Lee_Token(true, tb)) return false;
                if (tb != Tipo::Mayor) return Falla(kErr2);
                completo = true;
                return true;
            }
            case Tipo::Mayor:
            case Tipo::InterrogMayor:
                completo = node.es_declaracion;
                return true;
            case Tipo::Palabra:
                if (!Lee_Atributo(node, declaracion_xml)) return false;
                break;
            case Tipo::Menor:
            case Tipo::MenorInterrog:
            case Tipo::MenorExcl:
            case Tipo::Texto:
                return Falla(kErr7);
        }
    }
}

// An attribute from the word in tok: name "=" quoted value, with blanks allowed around the "="
// (the words that follow are joined until the value is there).
bool TParserXML::Lector::Lee_Atributo(TItemXML& node, bool declaracion_xml)
{
    atr = tok;
    size_t igual = atr.find('=');
    if (igual == std::string::npos) {
        Tipo t;
        if (!Lee_Token(true, t)) return false;
        if (t != Tipo::Palabra) return Falla(kErr7);
        atr += tok;
        igual = atr.find('=');
        if (igual == std::string::npos) return Falla(kErr7);
    }
    if (igual + 1 == atr.size()) {
        Tipo t;
        if (!Lee_Token(true, t)) return false;
        if (t != Tipo::Palabra) return Falla(kErr8);
        atr += tok;
    }
    const auto recorta = [](std::string_view x) {
        size_t a = 0, b = x.size();
        while (a < b && Es_Blanco(static_cast<unsigned char>(x[a]))) ++a;
        while (b > a && Es_Blanco(static_cast<unsigned char>(x[b - 1]))) --b;
        return x.substr(a, b - a);
    };
    const std::string_view todo(atr);
    const std::string_view nombre = recorta(todo.substr(0, igual));
    const std::string_view valor = recorta(todo.substr(igual + 1));
    if (valor.size() < 2 || (valor[0] != '"' && valor[0] != '\'') || valor.back() != valor[0])
        return Falla(kErr8);

    // The attribute's node is kept from one attribute to the next.
    atributo.nombre.strncpy(nombre.data(), static_cast<int>(nombre.size()));
    atributo.texto = "";
    Anyade_Texto(atributo.texto, valor.substr(1, valor.size() - 2));
    if (declaracion_xml && declaracion_elige && nombre == "encoding")
        codepage = CodePage_De_Encoding(atributo.texto.c_str());
    if (node.handle && parser.Func_Hijo) {
        parser.Func_Hijo(parser.contexto, node.handle, atributo);
        atributo.Vacia();
    } else {
        node.Inserta_Hijo(atributo.nombre.c_str(), atributo.texto.c_str(), true);
    }
    return true;
}

// The closing tag after its "</": the element's name, then ">".
bool TParserXML::Lector::Lee_Cierre(const TItemXML& node)
{
    Tipo t;
    if (!Lee_Token(true, t)) return false;
    if (t != Tipo::Palabra || node.nombre.Strcmp(tok.c_str()) != 0) return Falla(kErr4);
    if (!Lee_Token(true, t)) return false;
    if (t != Tipo::Mayor) return Falla(kErr5);
    return true;
}

// A child element whose first token has been read; handed to the callbacks or kept.
bool TParserXML::Lector::Lee_Hijo(TItemXML& node, int profundidad, Tipo primero)
{
    std::unique_ptr<TItemXML> hijo = Nodo();
    if (!Lee_Elemento(*hijo, node.handle, profundidad + 1, &primero)) return false;
    if (parser.Func_Hijo && node.handle) {
        parser.Func_Hijo(parser.contexto, node.handle, *hijo);
    } else if (hijo->handle) {
        if (parser.Func_Fin) parser.Func_Fin(parser.contexto, hijo->handle);
    } else {
        node.Anyade_Hijo(hijo.release());
        return true;
    }
    // Handed over and done with: kept for the next element, so that reading through callbacks
    // allocates nothing per element.
    hijo->Vacia();
    libres.push_back(std::move(hijo));
    return true;
}

std::unique_ptr<TItemXML> TParserXML::Lector::Nodo()
{
    if (libres.empty()) return std::unique_ptr<TItemXML>(Verifica_Ptr(new (std::nothrow) TItemXML("")));
    std::unique_ptr<TItemXML> nodo = std::move(libres.back());
    libres.pop_back();
    return nodo;
}

// ---- TParserXML ----

TParserXML::TParserXML()
    : contexto(nullptr),
      Func_Elemento(nullptr),
      Func_Hijo(nullptr),
      Func_Fin(nullptr),
      monitor(nullptr),
      codepage(65001),
      codepage_fijado(false)
{
}

void TParserXML::Set_CodePage(int32_t cp)
{
    codepage = cp;
    codepage_fijado = true;
}

bool TParserXML::Lee_Fichero(const TStringNomFitx& name, TItemXML& root, DString& error, TMonitorProc* mon)
{
    TFicheroOLM f;
    if (!f.Abre(name, kFlagsLectura)) {
        error = Mensaje_Fichero(kIdiNoSeAbreFichero, name.c_str());
        return false;
    }
    f.Lee3BytesCodepageTexto();
    return Lee_Documento(f, root, error, mon);
}

bool TParserXML::Lee_Documento(TFicheroOLM& file, TItemXML& root, DString& error, TMonitorProc* mon)
{
    if (mon) {
        monitor = mon;
        // Start would clear a stop requested before the read began.
        if (mon->HayStop()) {
            error = kCancelado;
            return false;
        }
        mon->Start(static_cast<int>(file.FileSize()));
    }
    Lector lector(*this, file, error);
    do {
        root.Vacia();
        if (!lector.Lee_Elemento(root, 0, 1, nullptr)) return false;
    } while (root.es_declaracion);
    return true;
}

bool TParserXML::Lee_Item(TFicheroOLM& file, TItemXML& node, DString& error, intptr_t parent)
{
    Lector lector(*this, file, error);
    return lector.Lee_Elemento(node, parent, 1, nullptr);
}

bool TParserXML::Guarda_Fichero(const TStringNomFitx& name, const TItemXML& root, DString& error)
{
    TFicheroOLM f;
    if (!f.Abre(name, kFlagsEscritura)) {
        error = Mensaje_Fichero(kIdiNoSeCreaFichero, name.c_str());
        return false;
    }
    Guarda_Documento(f, root);
    if (!f.Cierra()) {
        error = Mensaje_Fichero(kIdiNoSeCreaFichero, name.c_str());
        return false;
    }
    return true;
}

void TParserXML::Guarda_Documento(TFicheroOLM& f, const TItemXML& root)
{
    f.Set_Separador(0);
    f << kDeclaracion;
    Guarda_Item(f, root, 0);
}

void TParserXML::Guarda_Item(TFicheroOLM& f, const TItemXML& node, int depth)
{
    Escribe_Sangria(f, depth);
    f << "<" << node.nombre.c_str();
    // A child goes as an attribute while it has no children of its own and no attribute of
    // that name was written before it (a repeated name goes as an element).
    const int n = node.Num_Hijos();
    std::vector<bool> es_atributo(static_cast<size_t>(n), false);
    std::unordered_set<std::string> nombres;
    bool elementos = false;
    for (int i = 0; i < n; ++i) {
        if (!node.Hijo(i)) continue;
        const TItemXML& hijo = node[i];
        if (!hijo.es_atributo || hijo.Num_Hijos() != 0 || !nombres.insert(hijo.nombre.c_str()).second) {
            elementos = true;
            continue;
        }
        es_atributo[static_cast<size_t>(i)] = true;
        f << " " << hijo.nombre.c_str() << "=\"";
        Escribe_Escapado(f, hijo.texto);
        f << "\"";
    }
    if (!elementos && !nombres.empty() && node.texto.IsEmpty()) {
        f << "/>\r\n";
        return;
    }
    f << ">";
    Escribe_Escapado(f, node.texto);
    if (elementos) {
        f << "\r\n";
        for (int i = 0; i < n; ++i)
            if (node.Hijo(i) && !es_atributo[static_cast<size_t>(i)]) Guarda_Item(f, node[i], depth + 1);
        Escribe_Sangria(f, depth);
    }
    f << "</" << node.nombre.c_str() << ">\r\n";
}
