/*
 * Checks the XML reader and writer by turning trees into short strings and comparing them with the
 * expected ones. The fixture writes a document into a mounted folder, Lee parses it and gives
 * either the tree's form or the error code, and tables of cases run through that one path. Other
 * tests call the parser directly: on an engine thread, with callbacks that take elements out of
 * the tree, with a monitor that stops the read, and on files the caller holds open. The engine's
 * code page is a global, so the fixture sets it before a test and restores it afterwards.
 */
#include "base/TParserXML.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/RecordingLog.h"
#include "base/TMonitorProc.h"
#include "base/TThreadOLM.h"
#include "base/TFicheroOLM.h"
#include "base/TFicheroOLMdatos.h"
#include "platform/MountFixture.h"
#include "platform/codepage/Utf8.h"
#include "platform/files/FaultSwitchFake.h"
#include "support/DatosPrueba.h"
#include "support/RunCommand.h"

namespace {

using namespace std::string_literals;

// A compact form of a tree: name, "=" text when there is one, the children in brackets.
std::string Vuelca(const TItemXML& n)
{
    // Attributes and elements print alike, so this form can't tell lat="1" from <lat>1</lat>.
    std::string s = n.nombre.c_str();
    // An empty text leaves out the "=", so <a/> and <a></a> both print as "a".
    if (!n.texto.IsEmpty()) s += "="s + n.texto.c_str();
    if (n.Num_Hijos() > 0) {
        s += "(";
        for (int i = 0; i < n.Num_Hijos(); ++i) {
            if (i) s += ",";
            s += Vuelca(n[i]);
        }
        s += ")";
    }
    return s;
}

// UTF-16 bytes of UTF-8 text after its mark, little- or big-endian.
std::string Utf16(const std::string& utf8, bool big)
{
    // The s suffix makes a std::string of the two mark bytes: FE FF announces big-endian, FF FE
    // little-endian.
    std::string b = big ? "\xFE\xFF"s : "\xFF\xFE"s;
    for (const char16_t u : plat::Utf8ToUtf16(utf8)) {
        // Each 16-bit unit gives two bytes: é, U+00E9, becomes E9 00 in little-endian and 00 E9 in
        // big-endian. A character beyond the BMP comes as two surrogate units and so gives four
        // bytes.
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        b += big ? hi : lo;
        b += big ? lo : hi;
    }
    return b;
}

// Test documents live in the root mount as "\t.xml"; the engine's code page is 1252 unless a
// test sets another.
class TParserXMLTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        // Saved before it is changed, because tests may set the global again and TearDown must put
        // back the value from before the fixture.
        codepage_anterior = CodePage_Defecto;
        CodePage_Defecto = 1252;
    }
    void TearDown() override
    {
        CodePage_Defecto = codepage_anterior;
        // A fault armed by a test must not stay armed for the unmounting or for the next test.
        plat::ClearFaults();
        MountFixture::TearDown();
    }

    // Reads bytes as the file "\t.xml"; the tree's form, or "!" and the error code.
    std::string Lee(const std::string& bytes, TParserXML& parser)
    {
        // Write takes a path below the fixture's host folder, while the parser takes the engine's
        // path for the same file.
        Write("root/t.xml", bytes);
        TItemXML raiz("");
        DString error;
        // The "!" keeps an error apart from a tree whose root happens to be named like a code,
        // such as "EOF".
        if (!parser.Lee_Fichero("\\t.xml", raiz, error)) return "!"s + error.c_str();
        return Vuelca(raiz);
    }
    // A new parser for each document, so a code page set on one parser doesn't carry over to the
    // next case.
    std::string Lee(const std::string& bytes)
    {
        TParserXML parser;
        return Lee(bytes, parser);
    }

    int32_t codepage_anterior = 0;
};

// Two cases worth tracing: in "x<!-- <b>not</b> -- > --->y" the "-- >" doesn't end the comment,
// only the "-->" inside "--->" does, which leaves "xy". In "x <b/>y<c>z</c> w" the runs "x ", "y"
// and " w" are joined around the children into "x y w".
TEST_F(TParserXMLTest, DocumentsReadIntoTrees)
{
    const struct {
        const char* caso;
        std::string xml;
        std::string arbol;
    } casos[] = {
        {"attributes and elements are children alike", R"(<wpt lat="41.5" lon="2.1"><name>A&amp;B</name></wpt>)",
         "wpt(lat=41.5,lon=2.1,name=A&B)"},
        {"blanks around the equals signs and single quotes",
         "<wpt lat = \"41.5\" lon= '2.1'\r\n><name>A&amp;B</name></wpt>", "wpt(lat=41.5,lon=2.1,name=A&B)"},
        {"mark, declaration and comment in front of the root",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- made by hand -->\r\n<gpx a=\"1\"/>", "gpx(a=1)"},
        {"a CDATA section is text, its entities decoded", "<a><![CDATA[x<y>&amp;]]]></a>", "a=x<y>&]"},
        {"unknown entities give a blank, references their character", "<a>x&nbsp;y&#65;&#x42;&#x63;</a>", "a=x yABc"},
        {"a comment inside an element is skipped whole", "<a>x<!-- <b>not</b> -- > --->y</a>", "a=xy"},
        {"text runs of one element are appended", "<a>x <b/>y<c>z</c> w</a>", "a=x y w(b,c=z)"},
        {"blanks collapse and do not end the text", "<name>\r\n   Uferlos \t Festival\r\n</name>", "name=Uferlos Festival"},
        {"quotes, '>' and '/' are text between tags", "<a>5\" and 3' / 2 > 1 ?</a>", "a=5\" and 3' / 2 > 1 ?"},
        {"quotes of either kind protect an attribute", "<a href='http://x/y z' t=\"it's > 1\"/>",
         "a(href=http://x/y z,t=it's > 1)"},
        {"a declaration with an internal subset is skipped", "<!DOCTYPE g [ <!ENTITY e \"v>\"> <!-- > --> ]><g/>", "g"},
        {"a processing instruction inside an element is a child", "<a><?pi x='1'?></a>", "a(pi(x=1))"},
        {"nothing after the document is read", "<a/> <<<\"", "a"},
        {"the names of a closing tag may have blanks around", "<a><b>1</ b ></a >", "a(b=1)"},
        {"a bare ampersand stays as written", "<a t='R&D'>Fish & Chips; x&y &amp;</a>",
         "a=Fish & Chips; x&y &(t=R&D)"},
    };
    for (const auto& c : casos) EXPECT_EQ(Lee(c.xml), c.arbol) << c.caso;
}

TEST_F(TParserXMLTest, StructuralErrorsGiveTheirCodes)
{
    // The tags are never closed, yet the result is Err9 and not EOF: the depth limit stops the
    // read long before the end of the text.
    std::string profundo;
    for (int i = 0; i < 100000; ++i) profundo += "<a>";
    const struct {
        const char* caso;
        std::string xml;
        const char* codigo;
    } casos[] = {
        {"a start tag without a name", "<>", "Err1"},
        {"a closing tag where the root should be", "</a>", "Err1"},
        {"a quoted name", "<\"a\"/>", "Err1"},
        {"a slash in a start tag", "<a/b>", "Err2"},
        {"another closing name", "<a></b>", "Err4"},
        {"a closing tag not ended", "<a></a b>", "Err5"},
        {"text in front of the root", "hello<a/>", "Err6"},
        {"an attribute without equals sign", "<a b>", "Err7"},
        {"an unquoted value", "<wpt lat=41.5/>", "Err8"},
        {"an empty value", "<a b=>", "Err8"},
        {"100,000 levels", profundo, "Err9"},
        {"cut off inside an element", "<a><b>x</b>", "EOF"},
        {"an empty file", "", "EOF"},
        {"an unterminated comment", "<a><!-- x -- >", "EOF"},
        {"an unterminated CDATA section", "<a><![CDATA[x]]", "EOF"},
        {"an unterminated attribute value", "<a b=\"x/>", "EOF"},
        {"a NUL in the text", "<a>x\0y</a>"s, "EOF"},
        {"a NUL in a tag", "<a\0/>"s, "EOF"},
    };
    // The two cases with a NUL need their s suffix; as plain C strings they would be cut at the
    // NUL and the bytes after it would never reach the file.
    for (const auto& c : casos) EXPECT_EQ(Lee(c.xml), "!"s + c.codigo) << c.caso;
}

TEST_F(TParserXMLTest, TextIsDecodedIntoTheEngineCodePage)
{
    // The expected bytes are in code page 1252: é is E9 and the euro sign is 80. A character that
    // 1252 lacks gives one "?", even one that takes four bytes in UTF-8. In the windows-1250 case
    // 8A is the same letter in both pages, but B9 is a letter missing from 1252. Each of the seven
    // malformed references also gives one "?".
    const struct {
        const char* caso;
        std::string xml;
        std::string arbol;
    } casos[] = {
        {"UTF-8 by default", "<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a>", "a=\xE9\x80?"},
        {"references", "<a>&#233;&#x20AC;&#x1F600;&#x10FFFF;</a>", "a=\xE9\x80??"},
        {"malformed references", "<a>&#0;&#x110000;&#99999999999999;&#xD800;&#;&#x;&#12a;</a>", "a=???????"},
        {"the byte FF is a character", "<?xml version='1.0' encoding='windows-1252'?><a>\xFF" "b\xFF</a>", "a=\xFF" "b\xFF"},
        {"windows-1250", "<?xml version=\"1.0\" encoding=\"windows-1250\"?><a x='\x8A\xB9'/>", "a(x=\x8A?)"},
        {"ISO-8859-1 read as 1252", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><a>\xE9</a>", "a=\xE9"},
        {"US-ASCII", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a>x</a>", "a=x"},
        {"an encoding this reader does not know is UTF-8",
         "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a>\xC3\xA9</a>", "a=\xE9"},
        {"UTF-16 little-endian", Utf16("<?xml version='1.0' encoding='UTF-16'?><a n='é'>€😀</a>", false), "a=\x80?(n=\xE9)"},
        {"UTF-16 big-endian", Utf16("<a n='é'>€😀</a>", true), "a=\x80?(n=\xE9)"},
        {"UTF-16 with an odd last byte after the document", Utf16("<a>x</a>", false) + "<", "a=x"},
        {"UTF-16 with an odd last byte inside the document", Utf16("<a>x</a", false) + ">", "!EOF"},
        {"UTF-16 with a lone surrogate", "\xFF\xFE<\0a\0>\0\x00\xD8x\0<\0/\0a\0>\0"s, "a=?x"},
    };
    for (const auto& c : casos) EXPECT_EQ(Lee(c.xml), c.arbol) << c.caso;

    // A code page set by the caller holds against the declaration.
    TParserXML parser;
    // Source and engine code page are now both 1252, so the two bytes pass unchanged as two
    // characters instead of being joined into one é.
    parser.Set_CodePage(1252);
    EXPECT_EQ(Lee("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC3\xA9</a>", parser), "a=\xC3\xA9");
    // With UTF-8 as the engine's code page, characters beyond the BMP come through.
    CodePage_Defecto = 65001;
    // This overload makes a new parser, so the code page set above doesn't apply and the text is
    // read as UTF-8.
    EXPECT_EQ(Lee("<a>&#x1F600;\xC3\xA9</a>"), "a=\xF0\x9F\x98\x80\xC3\xA9");
}

// A document 256 elements deep reads on an engine thread; one more level is refused.
TEST_F(TParserXMLTest, TheDeepestDocumentReadsOnAnEngineThread)
{
    // The read runs in Run, on the thread's own stack, where the deepest nesting has to fit. The
    // results are left in members, which the test reads only once Get_Running says the thread has
    // ended.
    class Lectura : public TThreadOLM {
    public:
        Lectura() : TThreadOLM("XML") {}
        int Run() override
        {
            TParserXML parser;
            TItemXML raiz("");
            ok = parser.Lee_Fichero("\\t.xml", raiz, error);
            // Each level's last child is the next level.
            for (const TItemXML* n = &raiz; n->Num_Hijos() > 0; n = &(*n)[n->Num_Hijos() - 1]) ++niveles;
            return 0;
        }
        bool ok = false;
        DString error;
        // Starts at 1 for the root; the walk in Run adds one for each step down.
        int niveles = 1;
    };
    // The limit itself must pass and the next depth must fail, which pins the boundary from both
    // sides.
    for (const int niveles : {kProfundidadMaxXML, kProfundidadMaxXML + 1}) {
        std::string xml;
        for (int i = 0; i < niveles; ++i) xml += "<e" + std::to_string(i) + " n='" + std::to_string(i) + "'>";
        // Closing tags go in reverse order, since a closing name that differs from the open
        // element is an error.
        for (int i = niveles - 1; i >= 0; --i) xml += "</e" + std::to_string(i) + ">";
        Write("root/t.xml", xml);
        Lectura lectura;
        ASSERT_TRUE(lectura.Start());
        while (lectura.Get_Running()) plat::Sleep(1);
        if (niveles == kProfundidadMaxXML) {
            EXPECT_TRUE(lectura.ok) << lectura.error.c_str();
            // The last level's last child is its attribute.
            EXPECT_EQ(lectura.niveles, kProfundidadMaxXML + 1);
        } else {
            // The document is well formed, so its depth is the only reason for the refusal.
            EXPECT_FALSE(lectura.ok);
            EXPECT_STREQ(lectura.error.c_str(), "Err9");
        }
    }
}

// What the callbacks saw, in order.
struct Registro {
    // E is an element's start with its parent's handle, name and the handle given; H is a finished
    // child of a handled element; F is the end of a handled element.
    std::vector<std::string> eventos;
    // The last handle given out; the first one is 1, because 0 means that the element is not
    // handled.
    int siguiente = 0;
    // When set, this monitor is asked to stop as the third handle is given out.
    TMonitorProc* cancelar_en_tercero = nullptr;
};

intptr_t Elemento(void* ctx, intptr_t padre, const char* nombre)
{
    Registro& r = *static_cast<Registro*>(ctx);
    const std::string n = nombre;
    // Only waypoints and track points get a handle. The others return 0, which leaves them in the
    // tree or, below a handled element, makes them part of the child passed to Hijo.
    const intptr_t h = n == "wpt" || n == "trkpt" ? ++r.siguiente : 0;
    r.eventos.push_back("E" + std::to_string(padre) + ":" + n + ">" + std::to_string(h));
    // The stop is requested from inside the callback, in the middle of a read that is already
    // under way.
    if (h == 3 && r.cancelar_en_tercero) r.cancelar_en_tercero->Cancelar();
    return h;
}

void Hijo(void* ctx, intptr_t h, TItemXML& nodo)
{
    // The node is turned into text at once, so the record keeps no reference to it after the
    // callback returns.
    static_cast<Registro*>(ctx)->eventos.push_back("H" + std::to_string(h) + ":" + Vuelca(nodo));
}

void Fin(void* ctx, intptr_t h) { static_cast<Registro*>(ctx)->eventos.push_back("F" + std::to_string(h)); }

TEST_F(TParserXMLTest, CallbacksReceiveHandledElementsAndTheTreeKeepsTheRest)
{
    Write("root/t.xml",
          "<gpx v='1'><wpt lat='1' lon='2'><name>A</name><link href='h'><text>T</text></link></wpt>"
          "<trk><name>N</name><trkseg><trkpt lat='3' lon='4'><ele>6</ele></trkpt></trkseg></trk></gpx>");
    // The parser hands this record back to the three callbacks as ctx, so it has to live as long
    // as the reads do.
    Registro r;
    TParserXML parser;
    parser.contexto = &r;
    parser.Func_Elemento = Elemento;
    parser.Func_Hijo = Hijo;
    parser.Func_Fin = Fin;
    TItemXML raiz("");
    DString error;
    ASSERT_TRUE(parser.Lee_Fichero("\\t.xml", raiz, error)) << error.c_str();
    const std::vector<std::string> esperado = {
        "E0:gpx>0", "E0:wpt>1", "H1:lat=1", "H1:lon=2", "E1:name>0", "H1:name=A", "E1:link>0", "E0:text>0",
        "H1:link(href=h,text=T)", "F1", "E0:trk>0", "E0:name>0", "E0:trkseg>0", "E0:trkpt>2", "H2:lat=3",
        "H2:lon=4", "E2:ele>0", "H2:ele=6", "F2",
    };
    // A child is delivered complete: link arrives as H1 with its text element inside, after E was
    // called for both. The E for text has parent 0 because link has no handle. Attributes cause an
    // H but no E, and the v of gpx causes neither, as gpx is not handled.
    EXPECT_EQ(r.eventos, esperado);
    // The handled wpt and trkpt are absent from the tree, so trkseg remains without children.
    EXPECT_EQ(Vuelca(raiz), "gpx(v=1,trk(name=N,trkseg))");
}

TEST_F(TParserXMLTest, AStopRequestedBeforeOrDuringTheReadCancelsIt)
{
    std::string gpx = "<gpx>";
    for (int i = 0; i < 10; ++i) gpx += "<wpt lat='1' lon='2'/>";
    Write("root/t.xml", gpx + "</gpx>");
    TParserXML parser;
    TItemXML raiz("");
    DString error;
    {
        TMonitorProc m;
        m.Cancelar();
        EXPECT_FALSE(parser.Lee_Fichero("\\t.xml", raiz, error, &m));
        EXPECT_STREQ(error.c_str(), "Canceled!");
        EXPECT_TRUE(m.HayStop());
        // The parser's pointer stays set after the read; the reads that follow pass monitors of
        // their own.
        EXPECT_EQ(parser.monitor, &m);
    }
    {
        // The child's stop goes back to its parent when the child ends.
        TMonitorProc padre;
        padre.Cancelar();
        {
            TMonitorProcHijo hijo(&padre, 10);
            // Cleared so that the "Canceled!" checked below can only come from this read.
            error = "";
            EXPECT_FALSE(parser.Lee_Fichero("\\t.xml", raiz, error, &hijo));
            EXPECT_STREQ(error.c_str(), "Canceled!");
        }
        EXPECT_TRUE(padre.HayStop());
    }
    {
        TMonitorProc m;
        Registro r;
        r.cancelar_en_tercero = &m;
        parser.contexto = &r;
        // Only the element callback is set here; Func_Hijo and Func_Fin are left as the parser's
        // constructor made them.
        parser.Func_Elemento = Elemento;
        error = "";
        EXPECT_FALSE(parser.Lee_Fichero("\\t.xml", raiz, error, &m));
        EXPECT_STREQ(error.c_str(), "Canceled!");
        // Ten waypoints are in the file, but no element callback gives a handle after the stop at
        // the third.
        EXPECT_EQ(r.siguiente, 3);
        // The number of steps is the file's size in bytes: 225 in gpx plus 6 for "</gpx>", so 231.
        EXPECT_EQ(m.Get_NumPasos(), static_cast<int32_t>(gpx.size() + 6));
        EXPECT_GT(m.Get_Paso(), 0);
    }
}

// Lee_Item on a file the caller holds: consecutive elements of a memory file.
TEST_F(TParserXMLTest, ElementsReadOneByOneFromAnOpenFile)
{
    const std::string datos = "<a/>\r\n<b x='1'>t</b><c/>";
    // The file gets the pointer and length of datos, which is declared first and therefore
    // destroyed after it.
    TFicheroOLMdatos f(kFichLee | kFichTexto, datos.data(), static_cast<int32_t>(datos.size()));
    TParserXML parser;
    DString error;
    for (const char* esperado : {"a", "b=t(x=1)", "c"}) {
        TItemXML n("");
        // Each call reads one element and leaves the file ready for the next; the line break
        // between the first two is skipped.
        ASSERT_TRUE(parser.Lee_Item(f, n, error, 0)) << error.c_str();
        EXPECT_EQ(Vuelca(n), esperado);
    }
    TItemXML n("");
    // With nothing left to read, the result is the same error as for an empty file.
    EXPECT_FALSE(parser.Lee_Item(f, n, error, 0));
    EXPECT_STREQ(error.c_str(), "EOF");
}

// The reader takes the file in blocks but leaves it just after the element it read, on every read
// path, so that the caller goes on from there; characters the caller pushed back come first.
TEST_F(TParserXMLTest, AnOpenFileIsLeftAfterTheElementRead)
{
    const std::string relleno(100000, 'x');
    Write("root/items.txt", "<a>" + relleno + "</a>tail one\r\n<b/>tail two\r\n");
    // The three values share 9; the second adds 1024 to it and the third 4096.
    for (int flags : {9, 1033, 4105}) {
        SCOPED_TRACE(flags);
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\items.txt", flags));
        // <z/> is not in the file. It must be read before the file's first byte, and must not
        // shift the position from which the next element is read.
        f.Unget("<z/>");
        TParserXML parser;
        DString error, linea;
        TItemXML z(""), a(""), b("");
        ASSERT_TRUE(parser.Lee_Item(f, z, error, 0)) << error.c_str();
        EXPECT_EQ(Vuelca(z), "z");
        ASSERT_TRUE(parser.Lee_Item(f, a, error, 0)) << error.c_str();
        // The length shows that no character was lost or doubled where one block ends and the next
        // begins.
        EXPECT_EQ(a.texto.strlen(), 100000);
        // Takes the rest of the line with its end, so the next Lee_Item starts at <b/>; leftover
        // text in front of an element would be an error.
        f.get_linea_CR(linea);
        EXPECT_STREQ(linea.c_str(), "tail one");
        ASSERT_TRUE(parser.Lee_Item(f, b, error, 0)) << error.c_str();
        EXPECT_EQ(Vuelca(b), "b");
        f.get_linea_CR(linea);
        EXPECT_STREQ(linea.c_str(), "tail two");
    }
}

// A tree with the cases of the writer: escapes, accents, attribute-only and empty nodes, and a
// repeated attribute name.
void Llena_Arbol(TItemXML& gpx)
{
    // The last argument chooses between an attribute (true) and an element (false).
    gpx.Inserta_Hijo("version", "1.1", true);
    // Holds the five characters that XML escapes: double quote, ampersand, apostrophe, less-than
    // and greater-than.
    gpx.Inserta_Hijo("creator", "A \"B\" & C's <D>", true);
    // The pointer is used only until the next child is added to gpx, so nothing here depends on it
    // staying valid after that.
    TItemXML* wpt = gpx.Nuevo_Hijo("wpt");
    wpt->Inserta_Hijo("lat", "41.5", true);
    wpt->Inserta_Hijo("lon", "2.1", true);
    // E9 and 80 are é and the euro sign in code page 1252, which the fixture has set.
    wpt->Inserta_Hijo("name", "Caf\xE9 <1> & \x80 5\"", false);
    wpt->Inserta_Hijo("vacio", "", false);
    TItemXML* bounds = gpx.Nuevo_Hijo("bounds");
    bounds->Inserta_Hijo("minlat", "1", true);
    bounds->Inserta_Hijo("maxlat", "2", true);
    TItemXML* keywords = gpx.Nuevo_Hijo("keywords");
    keywords->Inserta_Hijo("k", "uno", true);
    // An XML element can't carry the same attribute twice, so the writer has to put this second k
    // out as a child element.
    keywords->Inserta_Hijo("k", "dos", true);
    TItemXML* vacio = gpx.Nuevo_Hijo("empty");
    // Marked as an element although it has neither text nor children; it is written as
    // <empty></empty>, whereas bounds, with attributes only, closes in its own tag.
    vacio->es_atributo = 0;
}

TEST_F(TParserXMLTest, WrittenFilesAreUtf8ThatXmllintAccepts)
{
    TItemXML gpx("gpx");
    Llena_Arbol(gpx);
    TParserXML parser;
    DString error;
    ASSERT_TRUE(parser.Guarda_Fichero("\\out.xml", gpx, error)) << error.c_str();
    // The whole file is compared byte by byte: CRLF line ends, two blanks of indent per level, and
    // the accents turned from 1252 into UTF-8, E9 into C3 A9 and 80 into E2 82 AC.
    EXPECT_EQ(Read("root/out.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n"
              "<gpx version=\"1.1\" creator=\"A &quot;B&quot; &amp; C&apos;s &lt;D&gt;\">\r\n"
              "  <wpt lat=\"41.5\" lon=\"2.1\">\r\n"
              "    <name>Caf\xC3\xA9 &lt;1&gt; &amp; \xE2\x82\xAC 5&quot;</name>\r\n"
              "    <vacio></vacio>\r\n"
              "  </wpt>\r\n"
              "  <bounds minlat=\"1\" maxlat=\"2\"/>\r\n"
              "  <keywords k=\"uno\">\r\n"
              "    <k>dos</k>\r\n"
              "  </keywords>\r\n"
              "  <empty></empty>\r\n"
              "</gpx>\r\n");
    // The writer's temporary file must be gone once the write has succeeded.
    EXPECT_FALSE(Exists("root/out.xml.$$$"));
    RunCommand("xmllint --noout " + Host("root/out.xml"));

    // Read back, the tree is the same.
    TItemXML leido("");
    ASSERT_TRUE(parser.Lee_Fichero("\\out.xml", leido, error)) << error.c_str();
    // The second k comes back as an element instead of an attribute; the forms still agree because
    // Vuelca doesn't show the difference.
    EXPECT_EQ(Vuelca(leido), Vuelca(gpx));
}

TEST_F(TParserXMLTest, AFailedWriteKeepsTheOldFile)
{
    RecordingLog log;
    Write("root/out.xml", "old");
    TItemXML gpx("gpx");
    Llena_Arbol(gpx);
    TParserXML parser;
    DString error;
    // Makes a write fail with the error of a full disk.
    plat::ArmFault(plat::Fault::Write, ENOSPC);
    EXPECT_FALSE(parser.Guarda_Fichero("\\out.xml", gpx, error));
    EXPECT_FALSE(error.IsEmpty());
    // The old content survives because the new one goes to the temporary file first, and that is
    // removed on failure.
    EXPECT_EQ(Read("root/out.xml"), "old");
    EXPECT_FALSE(Exists("root/out.xml.$$$"));

    // A file that cannot be created or opened.
    error = "";
    EXPECT_FALSE(parser.Guarda_Fichero("\\missing\\out.xml", gpx, error));
    EXPECT_FALSE(error.IsEmpty());
    TItemXML raiz("");
    error = "";
    EXPECT_FALSE(parser.Lee_Fichero("\\missing.xml", raiz, error));
    EXPECT_FALSE(error.IsEmpty());
}

// Every GPX and KML file of another program's test suite reads, and the tree written back is
// XML that xmllint accepts.
TEST_F(TParserXMLTest, FilesOfOtherProgramsReadAndWriteBackAsValidXml)
{
    SALTA_SIN_DATOS_PRUEBA("gpsbabel");
    std::string salidas;
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(ORVEX_TESTDATA_DIR "/gpsbabel")) {
        const std::string ext = e.path().extension().string();
        if (ext != ".gpx" && ext != ".kml") continue;
        // Each source is copied over the same in.xml, which is why overwriting has to be allowed.
        std::filesystem::copy_file(e.path(), Host("root/in.xml"), std::filesystem::copy_options::overwrite_existing);
        TParserXML parser;
        TItemXML raiz("");
        DString error;
        EXPECT_TRUE(parser.Lee_Fichero("\\in.xml", raiz, error)) << e.path() << ": " << error.c_str();
        // Outputs are numbered instead of named after their source, which keeps them distinct and
        // free of blanks in the command line below.
        const std::string salida = "out" + std::to_string(++n) + ".xml";
        EXPECT_TRUE(parser.Guarda_Fichero(("\\" + salida).c_str(), raiz, error)) << e.path();
        salidas += " " + Host("root/" + salida);
    }
    // Without this lower bound the test would pass with a folder that holds hardly any files.
    EXPECT_GT(n, 100);
    // One run checks all the outputs, instead of starting a process for each file.
    RunCommand("xmllint --noout" + salidas);
}

// xmllint's value of an XPath expression over a file, as text.
std::string XPath(const std::string& fichero, const std::string& expr)
{
    // The expression goes between single quotes, so it must not contain any; the callers use
    // double quotes for its strings.
    std::string s = RunCommand("xmllint --xpath '" + expr + "' " + fichero);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

// Blanks collapsed and trimmed, as the reader keeps element text.
std::string Normaliza(const std::string& s)
{
    std::string out;
    for (const char c : s) {
        const bool blanco = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        // A blank is dropped at the start or after another blank: " a \t b " becomes "a b ", and
        // the last blank goes after the loop.
        if (blanco && (out.empty() || out.back() == ' ')) continue;
        out += blanco ? ' ' : c;
    }
    // One removal is enough, since the loop never leaves two blanks in a row.
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Waypoints of a GPX written by another program: every value Valor_Hijo gives is xmllint's.
TEST_F(TParserXMLTest, GpxValuesEqualXmllintXPath)
{
    SALTA_SIN_DATOS_PRUEBA("gpsbabel");
    const std::string fichero = ORVEX_TESTDATA_DIR "/gpsbabel/umsonstdraussen.gpx";
    std::filesystem::copy_file(fichero, Host("root/t.gpx"));
    // With UTF-8 as the engine's code page the values can be compared with xmllint's output
    // without converting.
    CodePage_Defecto = 65001;
    TParserXML parser;
    TItemXML gpx("");
    DString error;
    ASSERT_TRUE(parser.Lee_Fichero("\\t.gpx", gpx, error)) << error.c_str();
    EXPECT_STREQ(gpx.nombre.c_str(), "gpx");
    const std::vector<std::string> atributos = {"lat", "lon"};
    const std::vector<std::string> elementos = {"name", "cmt", "desc", "sym", "time"};
    // Follows each value, the last one included, so an empty value still has an end to search for.
    const std::string separador = "|#|";
    int wpts = 0;
    for (int i = 0; i < gpx.Num_Hijos(); ++i) {
        const TItemXML& wpt = gpx[i];
        // The children of gpx include its attributes and other elements; only waypoints are
        // counted.
        if (wpt.nombre != "wpt") continue;
        // Counted before the path is built, because XPath positions start at 1.
        ++wpts;
        // Every value of the waypoint from one xmllint run, joined by the separator.
        const std::string ruta = "//*[local-name()=\"wpt\"][" + std::to_string(wpts) + "]";
        // The empty first argument lets each later one start with a comma; the closing parenthesis
        // is added in the call to XPath.
        std::string expr = "concat(\"\"";
        for (const std::string& a : atributos) expr += ",string(" + ruta + "/@" + a + "),\"" + separador + "\"";
        for (const std::string& e : elementos)
            expr += ",string(" + ruta + "/*[local-name()=\"" + e + "\"]),\"" + separador + "\"";
        const std::string valores = XPath(fichero, expr + ")");
        size_t pos = 0;
        for (size_t k = 0; k < atributos.size() + elementos.size(); ++k) {
            const size_t fin = valores.find(separador, pos);
            ASSERT_NE(fin, std::string::npos);
            const std::string valor = valores.substr(pos, fin - pos);
            pos = fin + separador.size();
            const bool es_atributo = k < atributos.size();
            // k runs over both lists in the order of the expression: 0 and 1 are lat and lon, 2 to
            // 6 the elements, so k = 2 is "name".
            const std::string& nombre = es_atributo ? atributos[k] : elementos[k - atributos.size()];
            // Only element text has its blanks collapsed by the reader, so attribute values are
            // compared as they are. For a child that a waypoint lacks, XPath's string() gives an
            // empty text, and Valor_Hijo must too.
            EXPECT_EQ(wpt.Valor_Hijo(nombre.c_str()).c_str(), es_atributo ? valor : Normaliza(valor))
                << "waypoint " << wpts << ", " << nombre;
        }
    }
    // The count over the whole document shows that the loop missed no waypoint.
    EXPECT_EQ(std::to_string(wpts), XPath(fichero, "count(//*[local-name()=\"wpt\"])"));
}

}  // namespace
