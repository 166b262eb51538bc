#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AjustesSkinPrueba.h"
#include "ui/framework/TPDAUIEngineStyleSheet.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

// The node of that id in the tree, or null.
TPDAUIEngineXml* PorId(TPDAUIEngineXml& x, const char* id)
{
    if (x.GetAttribute("id", "", -1) == id) return &x;
    for (int i = 0; i < x.children.Num(); ++i)
        if (TPDAUIEngineXml* hit = PorId(x.children[i], id)) return hit;
    return nullptr;
}

// The raw value of the attribute, or none when the node lacks it.
std::optional<std::string> Valor(TPDAUIEngineXml& x, const char* id, const char* name)
{
    TPDAUIEngineXml* n = PorId(x, id);
    if (!n) return "<no node>";
    const DString v = n->GetAttribute(name, "\x01", -1);
    if (v == "\x01") return std::nullopt;
    return std::string(v.c_str());
}

// The selector items of the rule as "tag.class#id:L" words joined by blanks.
std::string Selector(const TPDAUIEngineStyleSheet::Rule& r)
{
    std::string s;
    for (int i = 0; i < r.items.Num(); ++i) {
        const auto& it = r.items[i];
        s += (i ? " " : "") + std::string(it.tag.c_str());
        if (!it.className.IsEmpty()) s += std::string(".") + it.className.c_str();
        if (!it.id.IsEmpty()) s += std::string("#") + it.id.c_str();
        if (it.landscape) s += ":L";
    }
    return s;
}

TEST(TPDAUIEngineStyleSheet, StylesPageNodes)
{
    const std::nullopt_t kNone = std::nullopt;
    struct Caso {
        const char* sheet;
        const char* xml;
        bool landscape;
        const char* id;
        const char* attribute;
        std::optional<std::string> value;
    };
    const char* dos = "<page><label id=\"t\" class=\"title\" /><label id=\"p\" /></page>";
    const char* diez = "<page><label id=\"a\" fontSize=\"10\" /></page>";
    const char* arbol = "<page><box><panel><label id=\"in\" /></panel></box><panel><label id=\"out\" /></panel></page>";
    const Caso casos[] = {
        // The heavier rule wins whatever the order written.
        {"label.title { fontSize: 16 } label { fontSize: 12 }", dos, false, "t", "fontSize", " 16"},
        {"label.title { fontSize: 16 } label { fontSize: 12 }", dos, false, "p", "fontSize", " 12"},
        // The page file's value stays against ordinary rules; important ones override it, and a
        // heavier ordinary rule then overrides that in turn.
        {"label { fontSize: 12 } label.title { fontSize: 16 }", diez, false, "a", "fontSize", "10"},
        {"label { fontSize: 12 @important }", diez, false, "a", "fontSize", " 12"},
        {"label { fontSize: 12@important }", diez, false, "a", "fontSize", " 12"},
        {"label#a { fontSize: 14 } label { fontSize: 12 @important }", diez, false, "a", "fontSize", " 14"},
        // Descendants at any depth; no match without the ancestor.
        {"box label { x: 1 }", arbol, false, "in", "x", " 1"},
        {"box label { x: 1 }", arbol, false, "out", "x", kNone},
        {"page box panel label { x: 1 }", arbol, false, "in", "x", " 1"},
        {"box page label { x: 1 }", arbol, false, "in", "x", kNone},
        {"box   label { x: 1 }", arbol, false, "in", "x", " 1"},
        // Orientation at the time of styling.
        {"#btnOk:Landscape { width: 80 }", "<page><button id=\"btnOk\" /></page>", true, "btnOk", "width", " 80"},
        {"#btnOk:Landscape { width: 80 }", "<page><button id=\"btnOk\" /></page>", false, "btnOk", "width", kNone},
        // Groups.
        {"a, b { x: 1 }", "<page><a id=\"1\" /><b id=\"2\" /></page>", false, "1", "x", " 1"},
        {"a, b { x: 1 }", "<page><a id=\"1\" /><b id=\"2\" /></page>", false, "2", "x", " 1"},
        // Declarations without a colon and statements without a brace are ignored; comments go
        // anywhere, across lines and inside rules.
        {"label { junk; x: 1 }", dos, false, "p", "junk", kNone},
        {"label { junk; x: 1 }", dos, false, "p", "x", " 1"},
        {"label x: 2 }\nlabel { y: 3 }", dos, false, "p", "x", kNone},
        {"label x: 2 }\nlabel { y: 3 }", dos, false, "p", "y", " 3"},
        {"/* a\n } rule */label {\n x: /* in */1; /* z: 2 */ }", dos, false, "p", "x", " 1"},
        {"/* a\n } rule */label {\n x: /* in */1; /* z: 2 */ }", dos, false, "p", "z", kNone},
        // The blank after the colon belongs to the value.
        {"label { image: ok.png }", dos, false, "p", "image", " ok.png"},
        // Rules of equal weight apply in the order written: the later wins.
        {"label { x: 1 } label { x: 2 }", dos, false, "p", "x", " 2"},
        {".title { x: 1 } label { x: 2 } label.title { x: 3 }", dos, false, "t", "x", " 3"},
        {"label.title { x: 3 } .title { x: 1 }", dos, false, "t", "x", " 1"},
        // Selector tags are lower-cased, node tags compared as they stand; classes and ids exactly.
        {"LABEL { x: 1 }", dos, false, "p", "x", " 1"},
        {"label { x: 1 }", "<page><Label id=\"p\" /></page>", false, "p", "x", kNone},
        {".Title { x: 1 }", dos, false, "t", "x", kNone},
        // Unbalanced braces and unended comments.
        {"label { x: 1", dos, false, "p", "x", " 1"},
        {"label { x: 1 } } } { y: 2 }", dos, false, "p", "x", " 1"},
        {"label { x: 1 } } } { y: 2 }", dos, false, "p", "y", kNone},
        {"label { x: 1 } /* label { y: 2 }", dos, false, "p", "y", kNone},
        {"label { x: 1 /* } label { y: 2 }", dos, false, "p", "x", " 1"},
        {"label { { x: 1 } }", dos, false, "p", "x", kNone},
    };
    for (const Caso& c : casos) {
        AjustesSkinPrueba ajustes;
        ajustes.ajustes.landscape = c.landscape;
        TPDAUIEngineStyleSheet sheet;
        sheet.Parse(c.sheet);
        TPDAUIEngineXml x;
        ASSERT_TRUE(x.Parse(c.xml));
        sheet.Apply(x);
        EXPECT_EQ(Valor(x, c.id, c.attribute), c.value) << c.sheet << " | " << c.id << "." << c.attribute;
    }
}

TEST(TPDAUIEngineStyleSheet, WeighsSelectors)
{
    struct Caso {
        const char* selector;
        int32_t weight;
        const char* items;
    };
    const Caso casos[] = {
        {"label", 1, "label"},
        {"label.title", 11, "label.title"},
        {".title", 11, ".title"},
        {"#ok", 100, "#ok"},
        {"label#ok", 101, "label#ok"},
        {"label:Landscape", 2, "label:L"},
        {"box label.title", 12, "box label.title"},
        {"Box.Big#Ok:Landscape", 112, "box.Big#Ok:L"},
        {":Landscape", 1, ":L"},
    };
    for (const Caso& c : casos) {
        TPDAUIEngineStyleSheet sheet;
        sheet.Parse((std::string(c.selector) + " { x: 1 }").c_str());
        ASSERT_EQ(sheet.rules.Num(), 1) << c.selector;
        EXPECT_EQ(sheet.rules[0].weight, c.weight) << c.selector;
        EXPECT_EQ(Selector(sheet.rules[0]), c.items) << c.selector;
        EXPECT_EQ(std::string(sheet.rules[0].properties.c_str()), "x: 1");
    }
}

TEST(TPDAUIEngineStyleSheet, ParseReplacesTheRulesAndIgnoresWhatFormsNone)
{
    TPDAUIEngineStyleSheet sheet;
    sheet.Parse("a { x: 1 } b { y: 2 }");
    EXPECT_EQ(sheet.rules.Num(), 2);
    // Empty selectors, group members and statements give no rule.
    sheet.Parse("{ x: 1 } , { y: 2 } a, , b { z: 3 } ;;; /* only */");
    ASSERT_EQ(sheet.rules.Num(), 2);
    EXPECT_EQ(Selector(sheet.rules[0]), "a");
    EXPECT_EQ(Selector(sheet.rules[1]), "b");
    sheet.Parse("");
    EXPECT_EQ(sheet.rules.Num(), 0);
    sheet.Parse(nullptr);
    EXPECT_EQ(sheet.rules.Num(), 0);
}

// Large sheets: the order of 10,000 rules of two weights is stable, and a selector of 1,000 items
// weighs their sum and matches a tree that deep.
TEST(TPDAUIEngineStyleSheet, LargeSheetsStayOrderedAndMatch)
{
    std::string text;
    for (int i = 0; i < 10000; ++i) text += (i % 2 ? "a.c { n: " : "a { n: ") + std::to_string(i) + " }\n";
    TPDAUIEngineStyleSheet sheet;
    sheet.Parse(text.c_str());
    ASSERT_EQ(sheet.rules.Num(), 10000);
    for (int i = 0; i < 10000; ++i) {
        const int expected = i < 5000 ? 2 * i : 2 * (i - 5000) + 1;
        ASSERT_EQ(std::string(sheet.rules[i].properties.c_str()), "n: " + std::to_string(expected)) << i;
    }
    TPDAUIEngineXml x;
    ASSERT_TRUE(x.Parse("<a class=\"c\" />"));
    sheet.Apply(x);
    EXPECT_EQ(std::string(x.GetAttribute("n").c_str()), " 9999");

    // 250 nested boxes (the reader's depth) and a selector of 1,000 items: 250 match, 1,000 not.
    std::string xml, sel250, sel1000;
    for (int i = 0; i < 249; ++i) xml += "<b>";
    xml += "<b id=\"leaf\" />";
    for (int i = 0; i < 249; ++i) xml += "</b>";
    for (int i = 0; i < 250; ++i) sel250 += "b ";
    for (int i = 0; i < 1000; ++i) sel1000 += "b ";
    sheet.Parse((sel1000 + "{ deep: 1 } " + sel250 + "{ mid: 2 }").c_str());
    ASSERT_EQ(sheet.rules.Num(), 2);
    EXPECT_EQ(sheet.rules[1].weight, 1000);
    EXPECT_EQ(sheet.rules[1].items.Num(), 1000);
    TPDAUIEngineXml t;
    ASSERT_TRUE(t.Parse(xml.c_str()));
    sheet.Apply(t);
    EXPECT_EQ(Valor(t, "leaf", "mid"), std::optional<std::string>(" 2"));
    EXPECT_EQ(Valor(t, "leaf", "deep"), std::nullopt);
}

}  // namespace
