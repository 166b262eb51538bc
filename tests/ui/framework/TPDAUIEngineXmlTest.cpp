/*
 * Parses short XML texts and compares the resulting tree, flattened to one line by two recursive
 * helpers, with the expected line. The flattened form shows names, attributes and children but not
 * parent links, which are checked apart. Further tests cover typed attribute reading, edits,
 * broken or very large input and the depth limit, and the last one has xmllint confirm that the
 * well-formed samples really are so.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Vector.h"
#include "support/RunTool.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

// The attributes of a node as one text, "a=1|b=2".
std::string Atributos(const TPDAUIEngineXml& x)
{
    std::string s;
    // A stored attribute is already a "name=value" text, so only the separator is added, and not
    // before the first one.
    for (int i = 0; i < x.attributes.Num(); ++i) s += (i ? "|" : "") + std::string(x.attributes[i].c_str());
    return s;
}

// The tree as a text: name(attributes){children}.
std::string Arbol(const TPDAUIEngineXml& x)
{
    std::string s = std::string(x.name.c_str()) + "(" + Atributos(x) + ")";
    // A leaf gets no braces, so an untouched node prints as "()", which is what the bad input
    // table expects after a refusal.
    if (x.children.Num()) {
        s += "{";
        for (int i = 0; i < x.children.Num(); ++i) s += (i ? "," : "") + Arbol(x.children[i]);
        s += "}";
    }
    return s;
}

TEST(TPDAUIEngineXml, ParsesTheReadersSubset)
{
    struct Caso {
        const char* texto;
        const char* arbol;
    };
    // The reader is looser than XML: in the row with "a/b" an unescaped slash ends the value,
    // leaving "a".
    const Caso casos[] = {
        {"<a x=\"1\"/>", "a(x=1)"},
        {"<?xml version=\"1.0\"?>\n<skin version=\"294\" />", "skin(version=294)"},
        {"<box ><label /><label /></box>", "box(){label(),label()}"},
        {"<box >\n  <label a=\"1\" />\n\t<label b=\"2\" />\n</box>\n", "box(){label(a=1),label(b=2)}"},
        {"<a v='q' w=\"r\"/>", "a(v=q|w=r)"},
        {"<a v=\"a/b\"/>", "a(v=a)"},
        {"<a v=\"&lt;x&gt;\"/>", "a(v=<x>)"},
        // End tags are not matched by name, text makes no node, nesting is kept.
        {"<p ><b ><c /></b>text<d /></x></p>", "p(){b(){c()},d()}"},
        // The blanks around a name go; those around a value stay.
        {"<a  name = \" v \" />", "a(name= v )"},
        // A line break right after the tag name is part of it.
        {"<a\nx=\"1\"/>", "a\nx=\"1\"()"},
        // The byte after "=" is taken for the quote unexamined; a value that stops at ">" ends
        // the attributes.
        {"<a x=1><b /></a>", "a(x=){b()}"},
        {"<a x=\"12><b /></a>", "a(x=12){b()}"},
    };
    for (const Caso& c : casos) {
        TPDAUIEngineXml x;
        EXPECT_TRUE(x.Parse(c.texto)) << c.texto;
        EXPECT_EQ(Arbol(x), c.arbol) << c.texto;
        // The tree's text cannot show this link, a plain pointer to the node that holds the child.
        for (int i = 0; i < x.children.Num(); ++i) EXPECT_EQ(x.children[i].parent, &x);
    }
}

TEST(TPDAUIEngineXml, VariantsOfTheSkinMode)
{
    TPDAUIEngineXml x;
    ASSERT_TRUE(x.Parse("<a one=\"7\" two=\"10,20\" three=\"1,2,3\" four=\"1,2,3,4\" empty=\"\" ends=\"4,6,\" "
                        "commas=\",,\" blank=\" 12 \" yes=\" true\" caps=\"True\" no=\"TRUE\" big=\"99999999999\" "
                        "neg=\"-99999999999\" minus=\"-\" hex=\"0x10\" mixed=\"12px\"/>"));
    struct Caso {
        const char* nombre;
        const char* variantes[4];
    };
    // A variant picks the comma-separated field of that index. If it is missing or empty, 2 and 3
    // fall back to 0 and 1, and 1 falls back to 0: "1,2,3" gives "2" for variant 3, and "4,6,"
    // gives "4" for variant 2. With only empty fields the result is empty, not the default.
    const Caso casos[] = {
        {"one", {"7", "7", "7", "7"}},
        {"two", {"10", "20", "10", "20"}},
        {"three", {"1", "2", "3", "2"}},
        {"four", {"1", "2", "3", "4"}},
        {"ends", {"4", "6", "4", "6"}},
        {"commas", {"", "", "", ""}},
    };
    for (const Caso& c : casos)
        for (int v = 0; v < 4; ++v)
            EXPECT_STREQ(x.GetAttribute(c.nombre, "d", v).c_str(), c.variantes[v]) << c.nombre << " " << v;
    // Without a variant the whole text comes back, commas included.
    EXPECT_STREQ(x.GetAttribute("two").c_str(), "10,20");

    // Present but empty: the empty text whatever the default; numbers and flags take theirs.
    EXPECT_STREQ(x.GetAttribute("empty", "5").c_str(), "");
    EXPECT_EQ(x.GetAttributeInt("empty", 5), 5);
    EXPECT_EQ(x.GetAttributeInt("missing", 5, 3), 5);
    EXPECT_EQ(x.GetAttributeInt("commas", 5), 5);
    EXPECT_TRUE(x.GetAttributeBool("empty", true));
    EXPECT_STREQ(x.GetAttribute("missing", "d").c_str(), "d");
    // Names are matched whole and with their case.
    EXPECT_STREQ(x.GetAttribute("on", "d").c_str(), "d");
    EXPECT_STREQ(x.GetAttribute("One", "d").c_str(), "d");

    struct Entero {
        const char* nombre;
        int32_t multiplicador;
        int32_t esperado;
    };
    // Values are clamped to the int32_t range, also after multiplying, so "big" times 2 stays at
    // INT32_MAX. Reading stops at the first character that is no digit: "12px" times 3 is 36,
    // "0x10" is 0 and "10,20" is 10. A lone minus sign gives 0, not the default -1.
    const Entero enteros[] = {
        {"blank", 2, 24},          {"big", 1, INT32_MAX}, {"big", 2, INT32_MAX}, {"neg", 1, INT32_MIN},
        {"minus", 1, 0},           {"hex", 1, 0},         {"mixed", 3, 36},      {"two", 1, 10},
    };
    for (const Entero& e : enteros) EXPECT_EQ(x.GetAttributeInt(e.nombre, -1, e.multiplicador), e.esperado) << e.nombre;
    EXPECT_EQ(x.GetAttributeInt("two", -1, 1, 1), 20);
    // The stored text keeps its blanks; the readers trim them.
    EXPECT_STREQ(x.GetAttribute("blank").c_str(), " 12 ");
    EXPECT_TRUE(x.GetAttributeBool("yes", false));
    EXPECT_TRUE(x.GetAttributeBool("caps", false));
    // The default is true, yet the answer is false: a present text that is not recognised counts
    // as false instead of taking the default.
    EXPECT_FALSE(x.GetAttributeBool("no", true));
}

TEST(TPDAUIEngineXml, ChildrenAndEditedAttributes)
{
    TPDAUIEngineXml x;
    ASSERT_TRUE(x.Parse("<page a=\"1\" b=\"2\" c=\"3\"><label id=\"l1\"/><box id=\"b1\"/><label id=\"l2\"/></page>"));
    ASSERT_NE(x.FindChild("label"), nullptr);
    EXPECT_STREQ(x.FindChild("label")->GetAttribute("id").c_str(), "l1");
    EXPECT_EQ(x.FindChild("Label"), nullptr);
    EXPECT_STREQ(x.GetChildAttribute("box", "id", "none").c_str(), "b1");
    EXPECT_STREQ(x.GetChildAttribute("list", "id", "none").c_str(), "none");

    // Setting an existing name removes the old entry and appends the new one, so "a" moves behind
    // "c" instead of keeping its place.
    x.SetAttribute("a", "9");
    x.SetAttribute("d", "4");
    EXPECT_EQ(Atributos(x), "b=2|c=3|a=9|d=4");
    Vector<DString> nombres;
    x.GetAttributeNames(nombres);
    ASSERT_EQ(nombres.Num(), 4);
    EXPECT_STREQ(nombres[2].c_str(), "a");
}

TEST(TPDAUIEngineXml, BadInputGivesFewerNodesNeverACrash)
{
    const std::string grande_texto = "<a v=\"" + std::string(1 << 20, 'v') + "\"/>";
    // An array, so that sizeof counts the bytes past the embedded NUL. The value ends at that NUL,
    // but the parse goes on and still finds the child.
    const char nul_ff[] = "<a v=\"x\0y\"><b \xFF=\"\xFF\"/></a>";
    std::string hermanos = "<list >";
    for (int i = 0; i < 10000; ++i) hermanos += "<item />";
    hermanos += "</list>";
    struct Caso {
        std::string texto;
        bool resultado;
        const char* arbol;  // null: not checked
    };
    // A refused text leaves the node empty. Input that breaks off later keeps what was read so
    // far: "<a" is refused, while "<ab" already gives a node.
    const Caso casos[] = {
        {"", false, "()"},
        {"<", false, "()"},
        {"no markup", false, "()"},
        {"<?xml?>", false, "()"},
        {"<a", false, "()"},
        {"<ab", true, "ab()"},
        {"<a x", true, "a()"},
        {"<a x=", true, "a(x=)"},
        {"<a x=\"1", true, "a(x=1)"},
        {"<a x=\"1\" y=/>", true, "a(x=1|y=)"},
        {"<a x=\"1'/>", true, "a(x=1)"},
        {"<a><b><c>", true, "a()"},
        {grande_texto, true, nullptr},
        {std::string(nul_ff, sizeof nul_ff - 1), true, "a(v=x){b(\xFF=\xFF)}"},
        {hermanos, true, nullptr},
    };
    for (const Caso& c : casos) {
        TPDAUIEngineXml x;
        // The length is passed because one text holds a NUL. The message is cut to 40 characters,
        // since one text is over a megabyte long.
        EXPECT_EQ(x.Parse(c.texto.data(), static_cast<int32_t>(c.texto.size())), c.resultado) << c.texto.substr(0, 40);
        if (c.arbol) {
            EXPECT_EQ(Arbol(x), c.arbol) << c.texto.substr(0, 40);
        }
    }
    TPDAUIEngineXml grande;
    grande.Parse(grande_texto.c_str());
    EXPECT_EQ(grande.GetAttribute("v").strlen(), 1 << 20);
    TPDAUIEngineXml lista;
    lista.Parse(hermanos.c_str());
    EXPECT_EQ(lista.children.Num(), 10000);
}

// Deeper than the reader's levels: the nodes below them are dropped, without recursing further.
TEST(TPDAUIEngineXml, NestingBeyondTheLevelsIsDropped)
{
    const int niveles = 20000;
    std::string texto;
    // Written with a blank before ">", like the other parents without attributes in these tests;
    // the bad input table's "<a><b><c>" ends up with no children.
    for (int i = 0; i < niveles; ++i) texto += "<n >";
    for (int i = 0; i < niveles; ++i) texto += "</n>";
    TPDAUIEngineXml x;
    ASSERT_TRUE(x.Parse(texto.c_str()));
    // Starts at 1 because the root counts as a level. Each node has at most one child here, so
    // following the first one measures the whole depth.
    int profundidad = 1;
    for (const TPDAUIEngineXml* n = &x; n->children.Num(); n = &n->children[0]) ++profundidad;
    EXPECT_EQ(profundidad, TPDAUIEngineXml::kMaxNiveles);
}

// The fixtures above that are well-formed XML are so for xmllint too, and read here as expected.
TEST(TPDAUIEngineXml, FixturesAreWellFormedForXmllint)
{
    if (!ToolExists("xmllint")) GTEST_SKIP() << "xmllint is not installed";
    const char* fixtures[] = {
        "<?xml version=\"1.0\"?>\n<skin version=\"294\" />",
        "<box >\n  <label a=\"1\" />\n\t<label b=\"2\" />\n</box>\n",
        "<a v='q' w=\"r\"/>",
        "<a v=\"&lt;x&gt;\"/>",
        "<page a=\"1\" b=\"2\" c=\"3\"><label id=\"l1\"/><box id=\"b1\"/><label id=\"l2\"/></page>",
    };
    // The text goes to xmllint on standard input. With --noout it prints only complaints, and 2>&1
    // adds those to the captured output, so empty output means well formed.
    for (const char* f : fixtures) {
        // A non-zero exit fails the test.
        EXPECT_TRUE(RunTool("xmllint --noout - 2>&1", f).empty()) << f;
        TPDAUIEngineXml x;
        EXPECT_TRUE(x.Parse(f)) << f;
    }
}

}  // namespace
