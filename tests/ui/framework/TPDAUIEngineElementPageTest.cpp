/*
 * Exercises how a page element sizes itself, loads its tree, moves the focus, shows popups, raises
 * commands and closes. A test either parses XML text straight into a page or writes files into the
 * default skin and lets the page open them by its name, then compares the resulting tree, the
 * element values and the calls noted by a recording engine. The compiled tests chain the two ways:
 * a page built from XML is saved to bytes, the bytes are written as an .rpage file under the same
 * name, and a second page is loaded from that. The XML texts gathered on the way are checked when
 * the test is torn down, while the mounted folder is still there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PaginaPrueba.h"
#include "RecordingEngine.h"
#include "base/TFicheroOLM.h"
#include "base/TFicheroOLMdatos.h"
#include "graphics/DibIG.h"
#include "graphics/IDCPrueba.h"
#include "platform/MountFixture.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"
#include "ui/framework/TPDAUIEngineElementRadioButton.h"
#include "ui/framework/TPDAUIEngineElementSliderBox.h"
#include "ui/framework/TPDAUIEngineElementTrackBar.h"
#include "ui/framework/TPDAUIEngineElementVScrollBar.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

namespace fs = std::filesystem;

using P = TPDAUIEngineElementPage;

std::string Id(const TPDAUIEngineElement* e) { return e ? e->id.c_str() : "<none>"; }

// The tree as "id[layout](children)", boxes only.
std::string Arbol(const TPDAUIEngineElement& e)
{
    std::string s = e.id.c_str();
    // The cast decides what is printed: an element that is no box gives its bare id and is not
    // descended into. A Vertical box "a" holding a label "b" and an empty Horizontal box "c" reads
    // "a[0](b,c[2])".
    if (auto* b = dynamic_cast<const TPDAUIEngineElementBox*>(&e)) {
        s += "[" + std::to_string(b->layout) + "]";
        if (b->children.Num()) {
            s += "(";
            for (int i = 0; i < b->children.Num(); ++i) s += (i ? "," : "") + Arbol(b->children[i]);
            s += ")";
        }
    }
    return s;
}

// The default skin under "\OrvexSkyrel\skins", on a 240 x 320 screen.
class PageTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        // This device path and the host folder data/skins name the same place here: what Fichero
        // writes into the latter is what a page's Load finds through the former.
        engine.skinsFolder = "\\OrvexSkyrel\\skins";
        engine.skinName = "default";
        engine.defaultSkinName = "default";
        engine.bitmapExtension = "bmp";
        fs::create_directories(Host("data/skins/default"));
    }
    // Every page fixture of the test is well-formed XML for xmllint too.
    void TearDown() override
    {
        // Without xmllint on the machine the check is skipped and the test's own result stands.
        if (ToolExists("xmllint")) {
            std::string files;
            for (size_t i = 0; i < fixtures.size(); ++i) {
                const std::string f = Host("fixture" + std::to_string(i) + ".xml");
                std::ofstream(f, std::ios::binary) << fixtures[i];
                files += " '" + f + "'";
            }
            // A test that loaded no XML has nothing to check, and xmllint is not started without a
            // file. With --noout it prints nothing but complaints, and 2>&1 brings them into the
            // compared output, so an empty text means that all the files passed.
            if (!files.empty()) {
                EXPECT_EQ(RunCommand("xmllint --noout" + files + " 2>&1"), "");
            }
        }
        // The base teardown comes last, because the files above are written and read under the
        // folder it has set up.
        MountFixture::TearDown();
    }
    // Writes a file of the default skin.
    void Fichero(const std::string& name, const std::string& content)
    {
        // Compiled pages are binary and some are damaged on purpose, so just the .xml files join
        // the list for xmllint.
        if (fs::path(name).extension() == ".xml") fixtures.push_back(content);
        Write("data/skins/default/" + name, content);
    }
    // Loads the page from the XML text directly, in place of its tree.
    void Xml(TPDAUIEngineElementPage& p, const char* text)
    {
        // Empties the page first, so that loading the same object several times in a test does not
        // pile up children from the earlier load.
        p.Detach();
        fixtures.push_back(text);
        TPDAUIEngineXml x;
        // A failed ASSERT leaves this helper only, not the test that called it, which then goes on
        // with an emptied page. Expect follow-up failures after a text that does not parse.
        ASSERT_TRUE(x.Parse(text));
        // Handing over the parsed document makes the page load from it. The tests that pass null
        // in its place make the page look for its files by name.
        p.Load(&engine, &p, nullptr, &x, nullptr);
    }
    // The compiled form of the page.
    static std::string Compilado(TPDAUIEngineElementPage& p)
    {
        TFicheroOLMdatos f(kFichEscribe | kFichBinario, 1000);
        // Strings are then stored behind a length of two bytes, which the damaged-page test relies
        // on when it searches for the bytes 3, 0, "box". It has to be set before anything is
        // saved.
        f.Set_Long_Str_Bin(2);
        p.SaveCompiled(f);
        // After the writing the cursor stands at the end of the data, so taking the position off
        // the current pointer leads back to the first byte. The explicit length is needed because
        // the data holds zero bytes, at which a plain C string would stop.
        return std::string(f.cPtr() - f.PosActual(), size_t(f.Len()));
    }
    TPDAUIEngineElement* Por_Id(TPDAUIEngineElementPage& p, const char* id) { return p.FindElement(id); }

    // Keeps each call as a line of text, and Calls(prefix) answers those that begin with the
    // prefix. Being a fixture member, it outlives the pages that the test bodies create on it.
    RecordingEngine engine;
    // The XML texts of the test's pages.
    std::vector<std::string> fixtures;
};

// The maximum size is centred on the 240 x 320 screen first, and the margins are then taken off
// inside it. With maximumWidth 200 and margins 10 and 30, the left edge is 120 - 100 + 10 = 30 and
// the width 200 - 40 = 160. With maximumHeight 100 and margins of 5, the top is 160 - 50 + 5 = 115
// and the height 90.
TEST_F(PageTest, SizesItselfOnTheScreen)
{
    struct Caso {
        const char* attributes;
        int32_t left, top, width, height;
        bool fullScreen;
    };
    // The odd width 201 pins the rounding: 240 / 2 - 201 / 2 is 120 - 100 = 20, whereas (240 -
    // 201) / 2 would give 19. In the last row the left edge would come to 120 + 1073741824 +
    // 2147483647, which is above INT32_MAX, and the width to -2147483648 - 2147483647, which is
    // below INT32_MIN.
    const Caso casos[] = {
        {"", 0, 0, 240, 320, true},
        {"maximumWidth=\"2048\"", 0, 0, 240, 320, true},
        {"maximumWidth=\"200\"", 20, 0, 200, 320, false},
        {"maximumWidth=\"201\"", 20, 0, 201, 320, false},
        {"marginLeft=\"10\"", 10, 0, 230, 320, false},
        {"marginRight=\"10\"", 0, 0, 230, 320, false},
        {"maximumHeight=\"100\" marginTop=\"5\" marginBottom=\"5\"", 0, 115, 240, 90, false},
        {"maximumWidth=\"200\" marginLeft=\"10\" marginRight=\"30\"", 30, 0, 160, 320, false},
        // Sizes beyond the 32-bit range are held at its limits.
        {"maximumWidth=\"-2147483648\" marginLeft=\"2147483647\"", INT32_MAX, 0, INT32_MIN, 320, false},
    };
    for (const Caso& c : casos) {
        PaginaPrueba p(&engine, "x");
        // The text is a temporary that lives until the call returns, which is enough because Xml
        // copies it into the fixtures list.
        Xml(p, ("<page " + std::string(c.attributes) + " />").c_str());
        EXPECT_EQ(p.left, c.left) << c.attributes;
        EXPECT_EQ(p.top, c.top) << c.attributes;
        EXPECT_EQ(p.width, c.width) << c.attributes;
        EXPECT_EQ(p.height, c.height) << c.attributes;
        EXPECT_EQ(p.fullScreen != 0, c.fullScreen) << c.attributes;
        // A load without margins is full-screen again.
        Xml(p, "<page marginLeft=\"0\" maximumWidth=\"5000\" maximumHeight=\"5000\" />");
        // Maxima larger than the screen do not shrink the page. The object is the one that most
        // rows have just loaded as not full-screen, so the flag has to be worked out anew by each
        // load.
        EXPECT_EQ(p.fullScreen, 1) << c.attributes;
    }
}

// One page object is loaded again and again, so that what a load resets can be told from what it
// leaves alone.
TEST_F(PageTest, LoadResetsThePageAndRecordsTheSkin)
{
    PaginaPrueba p(&engine, "x");
    // Set before the load, because the mode picks the variant of a value list: mode 1 takes the
    // second entry of "false,true", hence the 1 expected for arrowKeysChangeFocus.
    engine.skinMode = 1;
    Xml(p, "<page id=\"p\" layout=\"Horizontal\" padding=\"4\" paddingInner=\"3\" arrowKeysChangeFocus=\"false,true\" />");
    // The page's own layout, margins and outer padding do not come from the file.
    EXPECT_EQ(p.layout, TPDAUIEngineElementBox::kHorizontal);
    EXPECT_EQ(p.padding.inner, 3);
    EXPECT_EQ(p.arrowKeysChangeFocus, 1);
    EXPECT_EQ(p.skinModeAtLoad, 1);
    EXPECT_FALSE(p.IsOutdated());
    // Leaves closing and resultCode at nonzero values, so that the zeros checked after the next
    // load prove a reset.
    p.Close(7);
    Xml(p, "<page />");
    // A layout that the text does not name falls back to Vertical, although the same object was
    // Horizontal a moment ago.
    EXPECT_EQ(p.layout, TPDAUIEngineElementBox::kVertical);
    EXPECT_EQ(p.padding.left, 0);
    EXPECT_EQ(p.closing, 0);
    EXPECT_EQ(p.resultCode, 0);
    // Unset, arrowKeysChangeFocus keeps its value.
    EXPECT_EQ(p.arrowKeysChangeFocus, 1);
    // The unary plus turns each lambda into a plain function pointer. The three lambdas have
    // different types, and the loop's list could not be deduced without one common type.
    for (auto cambia : {+[](RecordingEngine& e) { e.skinMode = 2; }, +[](RecordingEngine& e) { e.landscape = true; },
                        +[](RecordingEngine& e) { e.skinName = "other"; }}) {
        // Loading again records the engine's present state, which still holds the changes of the
        // earlier rounds, so each round tests one change alone.
        Xml(p, "<page />");
        EXPECT_FALSE(p.IsOutdated());
        cambia(engine);
        EXPECT_TRUE(p.IsOutdated());
    }
}

TEST_F(PageTest, OpensTheXmlPageStyledByTheSheet)
{
    // There is no pageT.rpage in the skin, so the page comes from the XML. "a" has a height of its
    // own, "b" takes its height from the sheet, and the tag "nothing" belongs to no known element.
    Fichero("pageT.xml", "<page id=\"pageT\" arrowKeysChangeFocus=\"true\" >\n"
                         "  <box id=\"a\" class=\"big\" height=\"7\" />\n  <box id=\"b\" class=\"big\" />\n"
                         "  <nothing id=\"n\" />\n</page>\n");
    engine.styleSheet.Parse("box.big { height: 40; layout: Horizontal }");
    PaginaPrueba p(&engine, "pageT");
    p.Load(&engine, &p, nullptr, nullptr, nullptr);
    // The 2 is Horizontal, taken from the sheet by both boxes. The unknown tag leaves neither a
    // node nor a message.
    EXPECT_EQ(Arbol(p), "pageT[0](a[2],b[2])");
    EXPECT_EQ(Por_Id(p, "a")->height, 7);
    EXPECT_EQ(Por_Id(p, "b")->height, 40);
    EXPECT_EQ(p.arrowKeysChangeFocus, 1);
    // The "OnLoad" lines are logged while a compiled page is read, so their absence shows that the
    // XML way was taken.
    EXPECT_TRUE(engine.Calls("Log OnLoad").empty());
    EXPECT_TRUE(engine.Calls("MessageBox").empty());
    // Texts, then fonts, of every element.
    EXPECT_EQ(engine.Calls("PrepareFont").size(), 3u);

    PaginaPrueba falta(&engine, "pageNone");
    falta.Load(&engine, &falta, nullptr, nullptr, nullptr);
    // With neither form of the page present there is a single message, and it names the XML file.
    EXPECT_EQ(engine.Calls("MessageBox"),
              std::vector<std::string>{"MessageBox Open page: Error opening page, cannot load file pageNone.xml"});
    EXPECT_EQ(falta.children.Num(), 0);
}

// Both forms of the page exist, and the ids tell which one was opened: the XML file would give a
// root called "fromXml". The sheet is filled after the source page was compiled, so Horizontal
// boxes in the result would mean that the sheet was applied to the compiled page.
TEST_F(PageTest, OpensTheCompiledPageFirstAndUnstyled)
{
    const char* xml =
        "<page id=\"pageC\" arrowKeysChangeFocus=\"true\" >\n"
        "  <box id=\"a\" layout=\"VerticalInverted\" ><box id=\"a1\" /><box id=\"a2\" /></box>\n"
        "  <box id=\"s\" layout=\"VerticalScroll\" ><box id=\"s1\" height=\"50\" /></box>\n"
        "  <box id=\"t\" layout=\"Table\" layoutColumns=\"2\" ><box id=\"t1\" /></box>\n</page>\n";
    PaginaPrueba fuente(&engine, "pageC");
    Xml(fuente, xml);
    const std::string compilado = Compilado(fuente);
    // The closing underscore is the end mark that a reader checks last.
    ASSERT_EQ(compilado.back(), '_');
    Fichero("pageC.rpage", compilado);
    Fichero("pageC.xml", "<page id=\"fromXml\" />");
    engine.styleSheet.Parse("box { layout: Horizontal }");
    // Drops the calls made while the source page was loaded, so that the exact log list below
    // belongs to the compiled load alone.
    engine.calls.clear();

    PaginaPrueba p(&engine, "pageC");
    p.Load(&engine, &p, nullptr, nullptr, nullptr);
    // VerticalInverted ends up as layout 0 with its children turned round, a2 before a1. The 7 is
    // VerticalScroll and the 8 is Table.
    EXPECT_EQ(Arbol(p), "pageC[0](a[0](a2[0],a1[0]),s[7](s1[0]),t[8](t1[0]))");
    EXPECT_EQ(p.arrowKeysChangeFocus, 1);
    EXPECT_EQ(Por_Id(p, "s1")->height, 50);
    const std::vector<std::string> logs = {"Log OnLoad { (1)", "Log bytes readed " + std::to_string(compilado.size()),
                                           "Log OnLoad { (1)", "Log } (-1)", "Log } (-1)"};
    EXPECT_EQ(engine.Calls("Log"), logs);
    EXPECT_TRUE(engine.Calls("MessageBox").empty());
    // Saving the page that was read gives the same bytes again, so the inverted children are not
    // turned round a second time on the way through.
    EXPECT_EQ(Compilado(p), compilado);
}

// Damaged compiled pages: the reading stops with the "Open page" message and the page keeps what
// was read.
TEST_F(PageTest, DamagedCompiledPagesKeepWhatWasRead)
{
    const char* xml = "<page id=\"pageD\" ><box id=\"a\" /><box id=\"b\" ><box id=\"b1\" /></box><box id=\"c\" /></page>";
    PaginaPrueba fuente(&engine, "pageD");
    Xml(fuente, xml);
    const std::string entero = Compilado(fuente);
    const std::string kMensaje = "MessageBox Open page: Error opening page, last byte must be '_'.";

    struct Caso {
        std::string bytes;
        const char* tree;  // null: any prefix of the whole tree
    };
    std::vector<Caso> casos;
    // Cut short at every length.
    for (size_t n = 0; n < entero.size(); ++n) casos.push_back({entero.substr(0, n), nullptr});
    std::string sin_fin = entero;
    // Only the end mark is wrong here. The whole tree has been read by the time it is checked, so
    // the tree is complete and just the message tells of the damage.
    sin_fin.back() = 'x';
    casos.push_back({sin_fin, "pageD[0](a[0],b[0](b1[0]),c[0])"});
    std::string desconocida = entero;
    // Looks for the tag of the last box, c, stored as a two-byte length and its letters. The
    // literal is in two pieces because the "b" would otherwise be read as a further hex digit of
    // \x00, and the size 5 is given because of the zero byte.
    const size_t etiqueta_c = desconocida.rfind(std::string("\x03\x00" "box", 5));
    ASSERT_NE(etiqueta_c, std::string::npos);
    // "bax" is as long as "box", so nothing after it shifts. The reading stops at the unknown tag,
    // which keeps a and b with its child and loses c.
    desconocida.replace(etiqueta_c + 2, 3, "bax");
    casos.push_back({desconocida, "pageD[0](a[0],b[0](b1[0]))"});
    for (const Caso& c : casos) {
        engine.calls.clear();
        Fichero("pageD.rpage", c.bytes);
        PaginaPrueba p(&engine, "pageD");
        p.Load(&engine, &p, nullptr, nullptr, nullptr);
        EXPECT_EQ(engine.Calls("MessageBox"), std::vector<std::string>{kMensaje}) << c.bytes.size();
        if (c.tree) {
            EXPECT_EQ(Arbol(p), c.tree);
        }
        // For the cut files no exact tree is given, as it depends on the length. The bound just
        // makes sure that damage does not add elements.
        EXPECT_LE(Arbol(p).size(), Arbol(fuente).size());
    }

    // A child count beyond what the bytes left can hold makes no child at all.
    PaginaPrueba sola(&engine, "pageD");
    Xml(sola, "<page id=\"pageD\" />");
    // A page without children ends in its child count, four bytes, followed by two more bytes. The
    // record before the count is the same for pageD with and without children, so the offset found
    // here fits the full page too, and the next check confirms it by finding the count 3 there.
    const size_t cuenta = Compilado(sola).size() - 2 - 4;
    ASSERT_EQ(entero.substr(cuenta, 4), std::string("\x03\0\0\0", 4));
    std::string muchos = entero;
    // Low byte first, this is 0x0FFFFFFF or 268435455, still positive as a signed 32-bit number,
    // so a test for negative counts would not catch it. The result has not even the child a,
    // although its bytes follow intact.
    muchos.replace(cuenta, 4, std::string("\xff\xff\xff\x0f", 4));
    engine.calls.clear();
    Fichero("pageD.rpage", muchos);
    PaginaPrueba p(&engine, "pageD");
    p.Load(&engine, &p, nullptr, nullptr, nullptr);
    EXPECT_EQ(engine.Calls("MessageBox"), std::vector<std::string>{kMensaje});
    EXPECT_EQ(Arbol(p), "pageD[0]");
}

TEST_F(PageTest, CompiledPagesAboveTheLimitAreNotRead)
{
    Fichero("pageBig.xml", "<page id=\"fromXml\" ><box id=\"x\" /></page>");
    Fichero("pageBig.rpage", "");
    // Growing an empty file to one byte above the limit spares the test from building that much
    // content in memory.
    fs::resize_file(Host("data/skins/default/pageBig.rpage"), uintmax_t(TPDAUIEngineElementPage::kMaxCompiledPage) + 1);
    PaginaPrueba p(&engine, "pageBig");
    p.Load(&engine, &p, nullptr, nullptr, nullptr);
    // An oversized compiled page gives way to the XML, unlike a damaged one, which stops with a
    // message and keeps what was read.
    EXPECT_EQ(Arbol(p), "fromXml[0](x[0])");
    EXPECT_EQ(engine.Calls("Log Compiled page too large"),
              std::vector<std::string>{"Log Compiled page too large, read from XML: pageBig"});
}

// The shipped sample page opens from the default skin with its sheet, and from its compiled form
// to the same tree.
TEST_F(PageTest, TheSamplePageOpens)
{
    // Copied directly rather than through Fichero, so these files are not among the texts that
    // TearDown gives to xmllint.
    for (const char* f : {"pageSample.xml", "styles.css"})
        fs::copy_file(ORVEX_SOURCE_DIR "/data/symbols/skins/default/" + std::string(f), Host("data/skins/default/") + f);
    engine.styleSheet.Parse(Read("data/skins/default/styles.css").c_str());
    PaginaPrueba p(&engine, "pageSample");
    p.Load(&engine, &p, nullptr, nullptr, nullptr);
    const std::string arbol = Arbol(p);
    // Names without brackets, such as title and btnOk, are elements that are no boxes.
    EXPECT_EQ(arbol, "pageSample[0](header[2](title,btnOk),body[7](grid[8](cell1,cell2,cell3,cell4,cell5,cell6),"
                     "rows[0](row1[2](name1,value1),row2[2](name2,value2),row3[2](name3,value3),row4[2](nested[0]("
                     "nestedTop,nestedInner[2](chkA,chkB))))),footer[2](btnCancel))");
    EXPECT_EQ(Por_Id(p, "header")->height, 30);
    EXPECT_EQ(static_cast<TPDAUIEngineElementBox*>(Por_Id(p, "grid"))->columns, 3);
    EXPECT_EQ(p.arrowKeysChangeFocus, 1);
    EXPECT_TRUE(engine.Calls("MessageBox").empty());
    // From here on a compiled form lies beside the XML under the same name, so the next page with
    // that name opens it first.
    Fichero("pageSample.rpage", Compilado(p));
    PaginaPrueba c(&engine, "pageSample");
    c.Load(&engine, &c, nullptr, nullptr, nullptr);
    EXPECT_EQ(Arbol(c), arbol);
    EXPECT_EQ(Por_Id(c, "header")->height, 30);
    EXPECT_TRUE(engine.Calls("MessageBox").empty());
}

// The second sample page: its widgets open from XML with the sheet and their images, and from
// the compiled form to the same tree and values.
TEST_F(PageTest, TheSecondSamplePageOpens)
{
    for (const char* f : {"pageSample2.xml", "styles.css", "sampleIcon.bmp", "sampleStrip.bmp"})
        fs::copy_file(ORVEX_SOURCE_DIR "/data/symbols/skins/default/" + std::string(f), Host("data/skins/default/") + f);
    // The sheet has to be filled before the load, since the styles are applied while the elements
    // are read from the XML.
    engine.styleSheet.Parse(Read("data/skins/default/styles.css").c_str());
    PaginaPrueba p(&engine, "pageSample2");
    p.Load(&engine, &p, nullptr, nullptr, nullptr);
    const std::string arbol = Arbol(p);
    EXPECT_EQ(arbol, "pageSample2[0](header2[2](title2,btnBack),media[2](icon,strip,readout),canvas,list,scrolls[2]("
                     "scrollDefault[7](default1,default2,default3,default4),scrollSimple[7](simple1,simple2,simple3,"
                     "simple4),scrollUpDown[7](upDown1,upDown2,upDown3,upDown4)),footer2[2](btnClose))");
    EXPECT_TRUE(engine.Calls("MessageBox").empty());
    Fichero("pageSample2.rpage", Compilado(p));
    PaginaPrueba c(&engine, "pageSample2");
    c.Load(&engine, &c, nullptr, nullptr, nullptr);
    EXPECT_EQ(Arbol(c), arbol);
    // The XML page finds its images; the compiled one names them as a compiled skin holds them.
    ASSERT_NE(Por_Id(p, "icon")->image, nullptr);
    EXPECT_EQ(Por_Id(p, "icon")->image->Width(), 40);
    ASSERT_NE(Por_Id(p, "strip")->image, nullptr);
    EXPECT_EQ(Por_Id(p, "strip")->image->Width(), 161);
    EXPECT_EQ(std::string(Por_Id(c, "icon")->imageName.c_str()), "sampleIcon.rbmp");
    EXPECT_EQ(std::string(Por_Id(c, "strip")->imageName.c_str()), "sampleStrip.rbmp");
    // The same checks run on both pages, so a value that the compiled form failed to carry would
    // show up in the second round.
    for (TPDAUIEngineElementPage* q : {static_cast<TPDAUIEngineElementPage*>(&p), static_cast<TPDAUIEngineElementPage*>(&c)}) {
        EXPECT_EQ(std::string(Por_Id(*q, "readout")->tag.c_str()), "autofitlabel");
        EXPECT_EQ(std::string(Por_Id(*q, "canvas")->tag.c_str()), "canvas");
        EXPECT_EQ(Por_Id(*q, "canvas")->minimumHeight, 40);
    }
    // The page c already holds the .rbmp names that saving p writes, so equal bytes also mean that
    // a second save leaves a converted name as it is.
    EXPECT_EQ(Compilado(c), Compilado(p));
}

// The third sample page: the menus, the radio group, the separator, the track and progress bars,
// the slider box and the sliding label open from XML with the sheet and their images, and from the
// compiled form to the same tree and values, which write the same records again.
TEST_F(PageTest, TheThirdSamplePageOpens)
{
    for (const char* f : {"pageSample3.xml", "styles.css", "sampleThumb.bmp", "sampleProgress.bmp"})
        fs::copy_file(ORVEX_SOURCE_DIR "/data/symbols/skins/default/" + std::string(f), Host("data/skins/default/") + f);
    engine.styleSheet.Parse(Read("data/skins/default/styles.css").c_str());
    PaginaPrueba p(&engine, "pageSample3");
    p.Load(&engine, &p, nullptr, nullptr, nullptr);
    EXPECT_TRUE(engine.Calls("MessageBox").empty());
    Fichero("pageSample3.rpage", Compilado(p));
    PaginaPrueba c(&engine, "pageSample3");
    c.Load(&engine, &c, nullptr, nullptr, nullptr);
    EXPECT_EQ(Arbol(c), Arbol(p));
    const std::pair<const char*, const char*> tags[] = {
        {"toolbar", "toolbar"}, {"mnuFile", "menuitem"}, {"menuFile", "menu"}, {"menuRecent", "menu"},
        {"mnuSeparator", "separator"}, {"radioKm", "radiobutton"}, {"separator", "separator"}, {"track", "trackbar"},
        {"progress", "progressbar"}, {"progressUp", "progressbar"}, {"cards", "sliderbox"}, {"ticker", "sliderlabel"}};
    for (TPDAUIEngineElementPage* q : {static_cast<TPDAUIEngineElementPage*>(&p), static_cast<TPDAUIEngineElementPage*>(&c)}) {
        for (const auto& t : tags) {
            // An ASSERT in the test body ends the test, which keeps a missing id from being
            // dereferenced on the next statement.
            ASSERT_NE(Por_Id(*q, t.first), nullptr) << t.first;
            EXPECT_EQ(std::string(Por_Id(*q, t.first)->tag.c_str()), t.second) << t.first;
        }
        // The cast is unchecked. It relies on the loop above having found the tag "menuitem" under
        // this id.
        auto* archivo = static_cast<TPDAUIEngineElementMenuItem*>(Por_Id(*q, "mnuFile"));
        // Being an item of the bar itself is a matter of position: mnuFile sits in the toolbar and
        // mnuRecent inside a menu, and the compiled page has to come to the same answer.
        EXPECT_TRUE(archivo->toolbarItem);
        EXPECT_FALSE(archivo->checked);
        EXPECT_FALSE(static_cast<TPDAUIEngineElementMenuItem*>(Por_Id(*q, "mnuRecent"))->toolbarItem);
        EXPECT_TRUE(static_cast<TPDAUIEngineElementMenuItem*>(Por_Id(*q, "mnuNight"))->checked);
        EXPECT_TRUE(static_cast<TPDAUIEngineElementRadioButton*>(Por_Id(*q, "radioKm"))->checked);
        EXPECT_FALSE(static_cast<TPDAUIEngineElementRadioButton*>(Por_Id(*q, "radioMi"))->checked);
        EXPECT_EQ(static_cast<TPDAUIEngineElementTrackBar*>(Por_Id(*q, "track"))->value, 50);
        auto* arriba = static_cast<TPDAUIEngineElementProgressBar*>(Por_Id(*q, "progressUp"));
        EXPECT_EQ(arriba->value, 40);
        EXPECT_EQ(arriba->direction, TPDAUIEngineElementProgressBar::kBottomToTop);
        auto* cartas = static_cast<TPDAUIEngineElementSliderBox*>(Por_Id(*q, "cards"));
        EXPECT_EQ(cartas->children.Num(), 3);
        EXPECT_EQ(cartas->layout, TPDAUIEngineElementBox::kCardHorizontal);
        EXPECT_EQ(cartas->velocity, 100);
    }
    ASSERT_NE(Por_Id(p, "track")->image, nullptr);
    EXPECT_EQ(Por_Id(p, "track")->image->Width(), 8);
    EXPECT_EQ(std::string(Por_Id(c, "progress")->imageName.c_str()), "sampleProgress.rbmp");
    EXPECT_EQ(Compilado(c), Compilado(p));
}

// An image cell outside its strip is no image: the boxes paint their background only and the
// animated one starts no timer; a cell inside is one frame's square. (A compiled page keeps a
// cell's name whole; XML attributes split it at its commas as mode variants.)
TEST_F(PageTest, ImageCellsOutsideTheirStripAreNoImage)
{
    fs::copy_file(ORVEX_SOURCE_DIR "/data/symbols/skins/default/sampleStrip.bmp", Host("data/skins/default/sampleStrip.bmp"));
    Fichero("pageCells.xml", "<page id=\"pageCells\" layout=\"Vertical\" ><imagebox id=\"fuera\" />"
                             "<imageanimatedbox id=\"tira\" /><imagebox id=\"dentro\" /></page>");
    PaginaPrueba x(&engine, "pageCells");
    x.Load(&engine, &x, nullptr, nullptr, nullptr);
    // The strip is 161 pixels wide. With cells of 32 pixels, cell 9 would begin at 9 * 32 = 288 or
    // later and lies outside, while cell 2 begins near 64 and fits. The name with -4 asks for a
    // cell of negative size.
    Por_Id(x, "fuera")->imageName = "sampleStrip[9,32,32]";
    Por_Id(x, "tira")->imageName = "sampleStrip[0,-4,32]";
    Por_Id(x, "dentro")->imageName = "sampleStrip[2,32,32]";
    Fichero("pageCells.rpage", Compilado(x));
    PaginaPrueba p(&engine, "pageCells");
    p.Load(&engine, &p, nullptr, nullptr, nullptr);
    EXPECT_EQ(Por_Id(p, "fuera")->image, nullptr);
    EXPECT_EQ(Por_Id(p, "tira")->image, nullptr);
    ASSERT_NE(Por_Id(p, "dentro")->image, nullptr);
    EXPECT_EQ(Por_Id(p, "dentro")->image->Width(), 32);
    // The layout gives the boxes their places before the painting. The calls are cleared after it,
    // so a SetTimer found at the end could have come from Paint alone.
    p.Relayout();
    engine.calls.clear();
    IDCPrueba dc(240, 320);
    p.Paint(dc, 0, 0);
    EXPECT_TRUE(engine.Calls("SetTimer").empty());
}

TEST_F(PageTest, ReloadRebuildsTheTree)
{
    Fichero("pageR.xml", "<page id=\"pageR\" ><box id=\"a\" isFocusable=\"true\" /></page>");
    PaginaPrueba p(&engine, "pageR");
    p.Load(&engine, &p, nullptr, nullptr, nullptr);
    p.SetFocus(Por_Id(p, "a"));
    // The number is copied before the reload, because the element found now is not the one that
    // carries the id afterwards. Rebuilt elements get higher numbers.
    const int32_t antes = Por_Id(p, "a")->number;
    engine.skinMode = 1;
    ASSERT_TRUE(p.IsOutdated());
    engine.calls.clear();
    p.Reload();
    EXPECT_FALSE(p.IsOutdated());
    // The focused element belonged to the old tree, so the focus is dropped and not carried over
    // to the new element with the same id.
    EXPECT_EQ(p.focusedElement, nullptr);
    ASSERT_NE(Por_Id(p, "a"), nullptr);
    EXPECT_GT(Por_Id(p, "a")->number, antes);
    // A direct Load does not raise "load", so the single entry comes from Reload.
    EXPECT_EQ(p.comandos, std::vector<std::string>{"load"});
    EXPECT_EQ(engine.Calls("InvalidateElement").back(), "InvalidateElement pageR");
    EXPECT_EQ(p.engine, &engine);
}

// The command is raised in any case for the two keys, and handled merely passes on the page's
// answer: a page that refuses still gets "cancel" once but leaves the key unhandled. The
// neighbouring code 0x99999 and Enter raise nothing.
TEST_F(PageTest, EscapeAndThePaneKeyRaiseCancel)
{
    struct Caso {
        int32_t key;
        bool refuse;
        bool handled;
        size_t commands;
    };
    const Caso casos[] = {
        {27, false, true, 1}, {27, true, false, 1}, {0x99998, false, true, 1},
        {0x99998, true, false, 1}, {13, false, false, 0}, {0x99999, false, false, 0},
    };
    for (const Caso& c : casos) {
        PaginaPrueba p(&engine, "x");
        p.rechaza = c.refuse;
        bool handled = false;
        p.OnKeyDown(c.key, handled);
        EXPECT_EQ(handled, c.handled) << c.key;
        EXPECT_EQ(p.comandos.size(), c.commands) << c.key;
        if (c.commands) {
            EXPECT_EQ(p.comandos[0], "cancel");
        }
    }
}

TEST_F(PageTest, RaiseCommandEndsAtThePage)
{
    PaginaPrueba p(&engine, "x");
    Xml(p, "<page id=\"pg\" />");
    p.respuesta = 1;
    EXPECT_TRUE(p.RaiseCommand("go"));
    p.respuesta = 0;
    // The result is the answer of the page's own handler, 0 here and 1 before. The extra arguments
    // change neither the recorded name nor the log line.
    EXPECT_FALSE(p.RaiseCommand("stop", 5, 6, true));
    EXPECT_EQ(p.comandos, (std::vector<std::string>{"go", "stop"}));
    EXPECT_EQ(engine.Calls("Log ********"),
              (std::vector<std::string>{"Log ******** pg.RaiseCommand (go)", "Log ******** pg.RaiseCommand (stop)"}));
    EXPECT_TRUE(engine.Calls("PlaySound").empty());
}

TEST_F(PageTest, CloseEndsThePageAndFreezesTheFocus)
{
    PaginaPrueba p(&engine, "x");
    Xml(p, "<page id=\"pg\" ><box id=\"a\" isFocusable=\"true\" /></page>");
    p.Close(3);
    EXPECT_EQ(p.closing, 1);
    EXPECT_EQ(p.resultCode, 3);
    EXPECT_EQ(engine.Calls("InvalidateElement").back(), "InvalidateElement pg");
    // The box is focusable and would take the focus on an open page, so the null below is due to
    // the closing.
    p.SetFocus(Por_Id(p, "a"));
    EXPECT_EQ(p.focusedElement, nullptr);
}

// A tap on the third of three boxes in a scrolling body that holds them all focuses it without
// scrolling: the boxes stay where they are drawn and a tap on the first finds the first.
TEST_F(PageTest, ATapInABodyThatFitsScrollsNothing)
{
    PaginaPrueba p{&engine, "x"};
    Xml(p, "<page ><box id=\"body\" layout=\"VerticalScroll\" flex=\"1\" >"
           "<box id=\"a\" isFocusable=\"true\" minimumHeight=\"40\" background=\"#FF0000\" />"
           "<box id=\"b\" isFocusable=\"true\" minimumHeight=\"40\" background=\"#FF0000\" />"
           "<box id=\"c\" isFocusable=\"true\" minimumHeight=\"40\" background=\"#FF0000\" />"
           "</box></page>");
    // Three boxes of 40 make 120, well below the 320 available, which is why the bar stays hidden.
    // Their tops are at 0, 40 and 80, so y = 100 falls into c and y = 10 into a.
    p.SetBounds(0, 0, 240, 320);
    auto* body = static_cast<TPDAUIEngineElementBox*>(Por_Id(p, "body"));
    ASSERT_FALSE(body->scrollBar->visible);
    TPDAUIEngineElement* c = p.HitTest(100, 100);
    ASSERT_EQ(Id(c), "c");
    // HitTest takes page coordinates and the pen-down takes coordinates within the element, so
    // (100, 100) becomes 20 below the top of c.
    c->OnMouseDown(100 - c->left, 100 - c->top, 0);
    EXPECT_EQ(Id(p.focusedElement), "c");
    EXPECT_EQ(body->scrollBar->position, 0);
    EXPECT_EQ(Id(p.HitTest(100, 10)), "a");
    EXPECT_EQ(Id(p.HitTest(100, 100)), "c");
}

// Focus moves over a page of boxes: f focusable, n not, a table of three columns.
class FocusTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // The table reads c0 c1 c2 over c3 c4 c5. Leaving out c2 and n1, which are not focusable,
        // and the hidden and disabled boxes, the moves run through f1, c0, c1, c3, c4, c5, f2.
        Xml(p, "<page id=\"pg\" >"
               "<box id=\"f1\" isFocusable=\"true\" />"
               "<box id=\"n1\" />"
               "<box id=\"t\" layout=\"Table\" layoutColumns=\"3\" layoutRows=\"2\" >"
               "<box id=\"c0\" isFocusable=\"true\" /><box id=\"c1\" isFocusable=\"true\" /><box id=\"c2\" />"
               "<box id=\"c3\" isFocusable=\"true\" /><box id=\"c4\" isFocusable=\"true\" /><box id=\"c5\" isFocusable=\"true\" />"
               "</box>"
               "<box id=\"hidden\" isFocusable=\"true\" visible=\"false\" />"
               "<box id=\"off\" isFocusable=\"true\" enabled=\"false\" />"
               "<box id=\"f2\" isFocusable=\"true\" />"
               "</page>");
    }
    // Runs the move from the element of that id (none: no focus) and answers the new focus.
    std::string Mueve(void (TPDAUIEngineElementPage::*move)(), const char* from)
    {
        // Clears the focus first, so that a case without a starting element does not inherit the
        // one where the previous case ended.
        p.SetFocus(nullptr);
        if (from) p.SetFocus(Por_Id(p, from));
        (p.*move)();
        return Id(p.focusedElement);
    }
    // The engine is a member of the base class, so it is built before this page and destroyed
    // after it, and the stored pointer stays valid throughout.
    PaginaPrueba p{&engine, "x"};
};

TEST_F(FocusTest, MovesByListAndTable)
{
    struct Caso {
        void (P::*move)();
        const char* from;
        const char* to;
    };
    // Next and Previous wrap round at the ends. In the table, c4 is index 4 and goes up to 4 - 3 =
    // 1, and c0 goes down to 0 + 3 = 3. From c3 the target 6 is past the last cell, so Down acts
    // as Next and gives c4; from c1 there is no row above, so Up acts as Previous and gives c0.
    const Caso casos[] = {
        {&P::FocusNext, nullptr, "f1"},
        {&P::FocusNext, "f1", "c0"},
        {&P::FocusNext, "c1", "c3"},
        {&P::FocusNext, "c5", "f2"},
        {&P::FocusNext, "f2", "f1"},
        {&P::FocusPrevious, "f1", "f2"},
        {&P::FocusPrevious, "c3", "c1"},
        {&P::FocusPrevious, nullptr, "f2"},
        // Table columns: up and down by three; otherwise the previous and the next.
        {&P::FocusUp, "c4", "c1"},
        {&P::FocusUp, "c5", "c4"},  // c2 is not focusable
        {&P::FocusUp, "c1", "c0"},
        {&P::FocusDown, "c0", "c3"},
        {&P::FocusDown, "c3", "c4"},
        {&P::FocusDown, "c5", "f2"},
        {&P::FocusUp, "f2", "c5"},
        {&P::FocusDown, "f1", "c0"},
        // Without focus Up and Down take the last focusable element.
        {&P::FocusUp, nullptr, "f2"},
        {&P::FocusDown, nullptr, "f2"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Mueve(c.move, c.from), c.to) << (c.from ? c.from : "<none>");
}

TEST_F(FocusTest, EdgesOfTheList)
{
    // Without focus FocusPrevious does not consider the first element.
    Xml(p, "<page ><box id=\"only\" isFocusable=\"true\" /><box id=\"n\" /></page>");
    // "only" is the first element of the list and the single focusable one, so the backward search
    // passes it by and finds nothing. Down without a focus gives the same result, while Next does
    // find it.
    EXPECT_EQ(Mueve(&P::FocusPrevious, nullptr), "<none>");
    EXPECT_EQ(Mueve(&P::FocusDown, nullptr), "<none>");
    EXPECT_EQ(Mueve(&P::FocusNext, nullptr), "only");
    // The focused element last and no other candidate: the focus stays.
    EXPECT_EQ(Mueve(&P::FocusNext, "only"), "only");
    EXPECT_EQ(Mueve(&P::FocusPrevious, "only"), "only");
    // The focus in a popup outside the tree of a page without focusable elements stays.
    Xml(p, "<page ><box id=\"n\" /></page>");
    TPDAUIEngineElementBox fuera;
    fuera.isFocusable = true;
    // Set directly, without SetFocus, to stage a focus that is not in the page's list at all.
    p.focusedElement = &fuera;
    p.FocusNext();
    EXPECT_EQ(p.focusedElement, &fuera);
    p.FocusPrevious();
    EXPECT_EQ(p.focusedElement, &fuera);
    // The page is a fixture member and lives longer than the local box, so its pointer has to go
    // before the box does, and before the next load clears the tree.
    p.focusedElement = nullptr;
    // No element at all.
    Xml(p, "<page />");
    for (auto move : {&P::FocusNext, &P::FocusPrevious, &P::FocusUp, &P::FocusDown})
        EXPECT_EQ(Mueve(move, nullptr), "<none>");
}

// A scrolling box is entered through its scroll bar while the bar can take the focus.
TEST_F(FocusTest, ScrollingBoxesAreEnteredThroughTheirBar)
{
    Xml(p, "<page ><box id=\"a\" isFocusable=\"true\" /><box id=\"s\" layout=\"VerticalScroll\" >"
           "<box id=\"s1\" isFocusable=\"true\" /></box></page>");
    auto* s = static_cast<TPDAUIEngineElementBox*>(Por_Id(p, "s"));
    ASSERT_NE(s->scrollBar, nullptr);
    // The bar gets an id just so that the result can be told by name. It is made visible and
    // focusable by hand, as no layout has shown it here.
    s->scrollBar->id = "bar";
    s->scrollBar->visible = true;
    s->scrollBar->isFocusable = true;
    EXPECT_EQ(Mueve(&P::FocusNext, "a"), "bar");
    // From the bar (not in the list) the search starts at the first element.
    p.FocusNext();
    EXPECT_EQ(Id(p.focusedElement), "a");
    // The bar is still visible but can no longer take the focus, so the move goes on to the first
    // focusable element inside the box.
    s->scrollBar->isFocusable = false;
    EXPECT_EQ(Mueve(&P::FocusNext, "a"), "s1");
}

TEST_F(FocusTest, PopupsTakeAndGiveBackTheFocus)
{
    Xml(p, "<page ><box id=\"a\" isFocusable=\"true\" />"
           "<box id=\"pop\" ><box id=\"n\" /><box id=\"off\" isFocusable=\"true\" enabled=\"false\" />"
           "<box id=\"in\" isFocusable=\"true\" /></box>"
           "<box id=\"fpop\" isFocusable=\"true\" /></page>");
    TPDAUIEngineElement* a = Por_Id(p, "a");
    TPDAUIEngineElement* pop = Por_Id(p, "pop");
    TPDAUIEngineElement* fpop = Por_Id(p, "fpop");
    p.SetFocus(a);
    p.ShowPopup(pop);
    // The popup gives the focus to its first element that can take it: n is not focusable and off
    // is disabled, so it is "in".
    EXPECT_EQ(Id(p.focusedElement), "in");
    // The earlier focus is remembered by its number and not by a pointer, with 0 standing for
    // none.
    EXPECT_EQ(pop->focusBeforePopup, a->number);
    p.ShowPopup(fpop);
    EXPECT_EQ(Id(p.focusedElement), "fpop");
    EXPECT_TRUE(fpop->IsPopup());
    // The two popups are undone as a stack: fpop, on top, was opened from "in" and pop from "a",
    // so the focus ends where it was before the first of them.
    p.HideAllPopups();
    EXPECT_EQ(p.popups.Num(), 0);
    EXPECT_EQ(Id(p.focusedElement), "a");
    // Shown without focus, the popup saves 0: hiding it leaves no focus.
    p.SetFocus(nullptr);
    p.ShowPopup(fpop);
    EXPECT_EQ(fpop->focusBeforePopup, 0);
    p.HidePopup(fpop);
    EXPECT_EQ(p.focusedElement, nullptr);
    // Hiding an element that is not a popup takes the focus away without notice.
    p.SetFocus(a);
    // Forgets the notices so far, including that of setting the focus to a, so that the empty list
    // below speaks for HidePopup alone.
    p.cambios.clear();
    p.HidePopup(pop);
    EXPECT_EQ(p.focusedElement, nullptr);
    EXPECT_TRUE(p.cambios.empty());
}

TEST_F(FocusTest, DetachClearsTheFocusAndTheImages)
{
    p.SetFocus(Por_Id(p, "f1"));
    // An entry with a name and no image is enough, since the test looks at the number of entries.
    p.resources.resources.Inserta_En(new TPDAUIEngineResource("dot", nullptr));
    p.Detach();
    // The focus pointed into the tree that has just been emptied, so it must not survive it.
    EXPECT_EQ(p.focusedElement, nullptr);
    EXPECT_EQ(p.children.Num(), 0);
    EXPECT_EQ(p.resources.resources.Num(), 0);
}

}  // namespace
