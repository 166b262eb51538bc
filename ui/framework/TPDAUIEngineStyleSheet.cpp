#include "ui/framework/TPDAUIEngineStyleSheet.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/framework/TPDAUIEngineSkinSettings.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

using Texto = std::string_view;

// s without the blanks at both ends (tabs and line ends are blanks by then).
Texto Recorta(Texto s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == Texto::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

DString Cadena(Texto s) { return DString(std::string(s).c_str()); }

// ASCII lower case.
DString Minusculas(Texto s)
{
    std::string t(s);
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return DString(t.c_str());
}

// Calls each(piece) for every piece of s between the separators; empty pieces too.
template <class F>
void Trocea(Texto s, char sep, F each)
{
    for (size_t from = 0;;) {
        const size_t to = s.find(sep, from);
        each(s.substr(from, to == Texto::npos ? Texto::npos : to - from));
        if (to == Texto::npos) return;
        from = to + 1;
    }
}

// The sheet text with line ends and tabs as blanks, "{" as "=", "}" as a line end that ends a
// statement, and the comments cut out (an unended one cuts the rest).
std::string Normaliza(const char* text)
{
    std::string out;
    for (const char* p = text; *p;) {
        if (p[0] == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            if (!end) break;
            p = end + 2;
            continue;
        }
        const char c = *p++;
        out += c == '\n' || c == '\r' || c == '\t' ? ' ' : c == '{' ? '=' : c == '}' ? '\n' : c;
    }
    return out;
}

// The simple selector of one word, and its weight.
TPDAUIEngineStyleSheet::SelectorItem Lee_Item(Texto word, int64_t& weight)
{
    TPDAUIEngineStyleSheet::SelectorItem item;
    std::string s(word);
    static constexpr Texto kLandscape = ":Landscape";
    if (s.find(kLandscape) != std::string::npos) {
        item.landscape = true;
        for (size_t at; (at = s.find(kLandscape)) != std::string::npos;) s.erase(at, kLandscape.size());
        weight += 1;
    }
    const size_t almohadilla = s.find('#');
    if (almohadilla != std::string::npos) {
        item.id = s.c_str() + almohadilla + 1;
        s.erase(almohadilla);
        weight += 100;
    }
    if (!s.empty()) {
        const size_t punto = s.find('.');
        if (punto != std::string::npos) {
            item.tag = Minusculas(Texto(s).substr(0, punto));
            item.className = s.c_str() + punto + 1;
            weight += 11;
        } else {
            item.tag = Minusculas(s);
            weight += 1;
        }
    }
    return item;
}

// The rule of one selector of a group; none for an empty selector.
std::unique_ptr<TPDAUIEngineStyleSheet::Rule> Lee_Regla(Texto selector, Texto properties)
{
    auto rule = std::make_unique<TPDAUIEngineStyleSheet::Rule>();
    int64_t weight = 0;
    // Runs of blanks make no empty items.
    Trocea(selector, ' ', [&](Texto word) {
        if (word.empty()) return;
        rule->items.Insert(Lee_Item(word, weight));
        weight = std::min<int64_t>(weight, INT32_MAX);
    });
    if (rule->items.Num() == 0) return nullptr;
    rule->properties = Cadena(properties);
    rule->weight = int32_t(weight);
    return rule;
}

// The attribute's text, empty when absent.
DString Atributo(const TPDAUIEngineXml& node, const char* name) { return node.GetAttribute(name, "", -1); }

}  // namespace

bool TPDAUIEngineStyleSheet::SelectorItem::Matches(const TPDAUIEngineXml& node) const
{
    if (!id.IsEmpty() && id != Atributo(node, "id")) return false;
    if (!tag.IsEmpty() && tag != node.name) return false;
    if (!className.IsEmpty() && className != Atributo(node, "class")) return false;
    return !landscape || (PDAUISkinSettings && PDAUISkinSettings->landscape);
}

bool TPDAUIEngineStyleSheet::Rule::Matches(const TPDAUIEngineXml& node) const
{
    const int n = items.Num();
    if (n == 0 || !items[n - 1].Matches(node)) return false;
    const TPDAUIEngineXml* above = node.parent;
    for (int i = n - 2; i >= 0; --i) {
        while (above && !items[i].Matches(*above)) above = above->parent;
        if (!above) return false;
        above = above->parent;
    }
    return true;
}

void TPDAUIEngineStyleSheet::Parse(const char* text)
{
    rules.Vacia(true);
    std::vector<std::unique_ptr<Rule>> read;
    const std::string normal = Normaliza(text ? text : "");
    Trocea(normal, '\n', [&](Texto statement) {
        statement = Recorta(statement);
        const size_t igual = statement.find('=');
        if (igual == Texto::npos) return;
        const Texto properties = Recorta(statement.substr(igual + 1));
        Trocea(statement.substr(0, igual), ',', [&](Texto selector) {
            if (auto rule = Lee_Regla(selector, properties)) read.push_back(std::move(rule));
        });
    });
    // Stable: rules of equal weight stay in the order written.
    std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a->weight < b->weight; });
    rules.Reserva(int64_t(read.size()));
    for (auto& rule : read) rules.Inserta_En(rule.release());
}

void TPDAUIEngineStyleSheet::Apply(TPDAUIEngineXml& node) const
{
    // The page file's own attributes.
    Vector<DString> own;
    node.GetAttributeNames(own);
    for (int i = 0; i < rules.Num(); ++i) {
        const Rule& rule = rules[i];
        if (!rule.Matches(node)) continue;
        Trocea(Texto(rule.properties.c_str()), ';', [&](Texto declaration) {
            declaration = Recorta(declaration);
            const size_t dos_puntos = declaration.find(':');
            if (declaration.empty() || dos_puntos == Texto::npos) return;
            const DString name = Cadena(declaration.substr(0, dos_puntos));
            // The blank after the colon belongs to the value.
            DString value = Cadena(declaration.substr(dos_puntos + 1));
            const bool important = value.strstr("@important") >= 0;
            if (important) {
                value.Sustituye(" @important", "", false);
                value.Sustituye("@important", "", false);
            }
            for (int k = 0; k < own.Num(); ++k) {
                if (own[k] != name) continue;
                if (!important) return;
                own.Elimina(k);
                break;
            }
            node.SetAttribute(name.c_str(), value.c_str());
        });
    }
    for (int i = 0; i < node.children.Num(); ++i) Apply(node.children[i]);
}
