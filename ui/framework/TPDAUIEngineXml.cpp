/*
 * Turns the text of an element into a tree of nodes and answers queries on it. Each node reads its
 * own tag and attributes, then cuts its content into byte ranges by counting nesting depth and
 * hands each range to a new child, recursively. Text between elements is not kept. Parsing appends
 * to the node's lists without emptying them, so it expects a fresh node. Value queries search the
 * raw "name=value" strings, pick the word for the variant and then convert it; a missing attribute
 * gives the caller's default, not an error.
 */
#include "TPDAUIEngineXml.h"

#include <cstring>
#include <string>

#include "TextosSkin.h"

namespace {

bool Es_Blanco(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The bytes of text from `from` up to but not including `to`, with "&lt;" and "&gt;" replaced
// by the signs (a NUL byte ends them).
DString Valor_Atributo(const char* text, int32_t from, int32_t to)
{
    std::string v;
    for (int32_t i = from; i < to && text[i] != 0; ++i) {
        // Four bytes must remain before the end, so a cut-off sign is copied as it stands.
        // "a&lt;b" becomes "a<b"; other entities stay unchanged.
        if (text[i] == '&' && to - i >= 4 && text[i + 2] == 't' && text[i + 3] == ';' &&
            (text[i + 1] == 'l' || text[i + 1] == 'g')) {
            v += text[i + 1] == 'l' ? '<' : '>';
            i += 3;
        } else {
            v += text[i];
        }
    }
    return DString(v.c_str());
}

// The bytes of text from `from` up to but not including `to` (a NUL byte ends them).
DString Trozo(const char* text, int32_t from, int32_t to)
{
    DString s;
    s.strncpy(text + from, to - from);
    return s;
}

}  // namespace

TPDAUIEngineXml::TPDAUIEngineXml() : attributes(10, 10), children(10, 10, true), parent(nullptr) {}

TPDAUIEngineXml::~TPDAUIEngineXml() = default;

bool TPDAUIEngineXml::Parse(const char* text) { return Parse(text, text ? static_cast<int32_t>(std::strlen(text)) : 0); }

bool TPDAUIEngineXml::Parse(const char* text, int32_t length)
{
    if (!text || length <= 0) return false;
    // From here on the end is the index of the last byte, not one past it.
    return Parse_Elemento(text, 0, length - 1, 1);
}

bool TPDAUIEngineXml::Parse_Elemento(const char* text, int32_t start, int32_t end, int level)
{
    // The opening "<", passing over processing instructions.
    int32_t p = start;
    while (p < end - 1 && !(text[p] == '<' && text[p + 1] != '?')) ++p;
    // An element needs at least three bytes from its "<", as in "<a>".
    if (p >= end - 1) return false;

    // The tag name: up to a blank, "/" or ">".
    int32_t q = p + 1;
    while (q <= end && text[q] != ' ' && text[q] != '/' && text[q] != '>') ++q;
    name = Trozo(text, p + 1, q);

    // The attributes.
    while (q <= end) {
        while (q <= end && Es_Blanco(text[q])) ++q;
        if (q > end || text[q] == '>' || text[q] == '/') break;
        const int32_t inicio_nombre = q;
        while (q <= end && text[q] != '=' && text[q] != '>' && text[q] != '/') ++q;
        // A word without "=" is dropped; the next round then stops at the ">" or "/" found here.
        if (q > end || text[q] != '=') continue;
        DString atributo = Trozo(text, inicio_nombre, q);
        atributo.Saca_EspaciosTabs_AntesDespues();
        ++q;
        while (q <= end && (text[q] == ' ' || text[q] == '\n' || text[q] == '\r')) ++q;
        // The opening quote, whichever it is.
        if (q <= end) ++q;
        const int32_t inicio_valor = q;
        while (q <= end && text[q] != '"' && text[q] != '\'' && text[q] != '>' && text[q] != '/') ++q;
        atributo << "=" << Valor_Atributo(text, inicio_valor, q);
        // Stored without its quotes: width="12,14" becomes width=12,14.
        attributes.Insert(atributo);
        if (q > end || text[q] == '>') break;
        ++q;
    }

    // The end of the start tag; an empty-element tag has no content.
    while (q <= end && text[q] != '>') ++q;
    if (q <= end && text[q - 1] == '/') return true;
    const int32_t contenido = q + 1;
    int32_t fin = end;
    while (fin > contenido && text[fin] != '<') --fin;
    // At the deepest level the node keeps its name and attributes and still counts as read, but
    // its children are dropped, which bounds the recursion.
    if (fin <= contenido || level >= kMaxNiveles) return true;

    // The children: a "<" not closing opens a level, a "/" closes one up to its ">".
    int depth = 0;
    int32_t hijo = -1;
    // In "<a><b/></a>" the content starts at 3 and fin is 7. The "<" at 3 raises the depth to 1,
    // the "/" at 5 lowers it to 0 and skips to the ">" at 6, so the child gets the bytes 3 to 6.
    // In a closing tag the "<" changes nothing and its "/" lowers the depth.
    for (int32_t i = contenido; i < fin; ++i) {
        const char c = text[i];
        if (depth == 0 && Es_Blanco(c)) continue;
        if (hijo < 0) hijo = i;
        if (c == '<' && text[i + 1] != '/') {
            ++depth;
        } else if (c == '/') {
            --depth;
            while (i < fin - 1 && text[i] != '>') ++i;
        }
        if (depth != 0) continue;
        // A lone byte between elements holds none.
        if (i > hijo) {
            TPDAUIEngineXml* nodo = new TPDAUIEngineXml();
            if (nodo->Parse_Elemento(text, hijo, i, level + 1)) {
                nodo->parent = this;
                // The list owns the node from here on; a node that failed to parse is deleted
                // below instead.
                children.Inserta_En(nodo);
            } else {
                delete nodo;
            }
        }
        hijo = -1;
    }
    return true;
}

int TPDAUIEngineXml::Busca_Atributo(const char* name) const
{
    const size_t n = std::strlen(name);
    for (int i = 0; i < attributes.Num(); ++i) {
        const char* a = attributes[i].c_str();
        // The "=" test keeps "top" from matching "topmost=5". It is safe to read a[n] because the
        // first n bytes were just found equal.
        if (std::strncmp(a, name, n) == 0 && a[n] == '=') return i;
    }
    return -1;
}

DString TPDAUIEngineXml::Variante(const char* value, int variant)
{
    if (variant < 0 || variant > 3 || !value || !std::strchr(value, ',')) return DString(value);
    Vector<DString> words;
    CDString(value).Separa_En_Palabras(",", words, -1, true);
    const int n = words.Num();
    int k = 0;
    if (variant == 1 && n >= 2) k = 1;
    if (variant == 2 && n >= 3) k = 2;
    // With "a,b,c" variant 3 gives "b", as there is no fourth word; with "a,b" variant 2 falls
    // back to "a".
    if (variant == 3) k = n >= 4 ? 3 : n >= 2 ? 1 : 0;
    return n > 0 ? words[k] : DString();
}

DString TPDAUIEngineXml::GetAttribute(const char* name, const char* def, int variant) const
{
    const int i = Busca_Atributo(name);
    if (i < 0) return DString(def);
    const char* valor = attributes[i].c_str() + std::strlen(name) + 1;
    return Variante(valor, variant);
}

int32_t TPDAUIEngineXml::GetAttributeInt(const char* name, int32_t def, int32_t multiplier, int variant) const
{
    DString v = GetAttribute(name, "", variant);
    v.Saca_EspaciosTabs_AntesDespues();
    // The empty default passed above makes a missing attribute and an empty word look alike, so
    // both give def.
    if (v.IsEmpty()) return def;
    return Entero_Escalado(v.c_str(), multiplier);
}

bool TPDAUIEngineXml::GetAttributeBool(const char* name, bool def, int variant) const
{
    DString v = GetAttribute(name, "", variant);
    v.Saca_EspaciosTabs_AntesDespues();
    if (v.IsEmpty()) return def;
    // Other spellings, such as "TRUE" or "1", give false and not def.
    return v == "True" || v == "true";
}

TPDAUIEngineXml* TPDAUIEngineXml::FindChild(const char* name) const
{
    for (int i = 0; i < children.Num(); ++i)
        if (children.Existe(i) && children[i].name == name) return &children[i];
    return nullptr;
}

DString TPDAUIEngineXml::GetChildAttribute(const char* child, const char* name, const char* def, int variant) const
{
    const TPDAUIEngineXml* hijo = FindChild(child);
    return hijo ? hijo->GetAttribute(name, def, variant) : DString(def);
}

void TPDAUIEngineXml::SetAttribute(const char* name, const char* value)
{
    const int i = Busca_Atributo(name);
    // The attribute is not replaced in place: it moves to the end, which also changes the order
    // GetAttributeNames reports.
    if (i >= 0) attributes.Elimina(i);
    DString a(name);
    a << "=" << value;
    attributes.Insert(a);
}

void TPDAUIEngineXml::GetAttributeNames(Vector<DString>& names) const
{
    for (int i = 0; i < attributes.Num(); ++i) {
        const CDString a(attributes[i].c_str());
        const int igual = a.strchr('=');
        // A string without "=" is taken whole as the name.
        names.Insert(igual < 0 ? DString(a) : a.SubString(0, igual));
    }
}
