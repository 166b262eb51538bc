/*
 * Checks the base interface element by loading it from one XML node or a compiled record, driving
 * it, and comparing what comes out. The fixture supplies an engine that logs the calls made to it,
 * a page bound to that engine, and a parent that logs the events and commands reaching it. Events
 * pass from the element under test up to that parent, while timers, sounds, fonts and repaints
 * show up in the engine's log. Most tests therefore load an element, act on it, then compare its
 * fields or one of the two logs word for word. Scale and skin mode live on the engine and must be
 * set before the element that should feel them is built or loaded.
 */
#include "ui/framework/TPDAUIEngineElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingEngine.h"
#include "base/TFicheroOLMdatos.h"
#include "graphics/IDCPrueba.h"
#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

// Turns the program's string into a std::string, so that comparisons go by content and a failed
// check prints the text.
std::string Txt(const DString& s) { return s.c_str(); }

// A parent that records what reaches it and answers commands with a fixed byte.
class Recorder : public TPDAUIEngineElement {
public:
    // One line for each call, in order of arrival. Tests that compare the whole list clear it
    // between cases, since it keeps growing otherwise.
    std::vector<std::string> got;
    // Copied into each command's answer. RaiseCommand reports it to its caller: 1 gives true, 0
    // gives false.
    uint8_t answer = 0;

    void OnMouseDown(int32_t x, int32_t y, int32_t f) override { Put("down", x, y, f); }
    void OnMouseMove(int32_t x, int32_t y, int32_t f) override { Put("move", x, y, f); }
    void OnMouseWheel(int32_t x, int32_t y, int32_t d) override { Put("wheel", x, y, d); }
    void OnMouseUp(int32_t x, int32_t y, int32_t f, bool&) override { Put("up", x, y, f); }
    void OnMouseEnter(int32_t x, int32_t y, int32_t f) override { Put("enter", x, y, f); }
    void OnMouseLeave(int32_t x, int32_t y, int32_t f) override { Put("leave", x, y, f); }
    void OnContextMenu(int32_t x, int32_t y) override { Put("context", x, y, 0); }
    // The key stands in the first place and two zeros fill the rest, so key 27 becomes "keydown 27
    // 0 0".
    void OnKeyDown(int32_t k, bool&) override { Put("keydown", k, 0, 0); }
    // Writes name, lParam, wParam and elapsed time, then the sender's id, as in "command go 100
    // 200 0 from b". Without a sender the " from" part is left out.
    void OnCommand(TPDAUIEngineCommand& c) override
    {
        got.push_back("command " + Txt(c.name) + " " + std::to_string(c.lParam) + " " + std::to_string(c.wParam) +
                      " " + std::to_string(c.elapsed) + (c.sender ? " from " + Txt(c.sender->id) : ""));
        c.answer = answer;
    }

private:
    void Put(const std::string& what, int32_t a, int32_t b, int32_t c)
    {
        got.push_back(what + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }
};

// An engine, a page of it, and elements loaded from XML text under a recording parent.
class ElementTest : public ::testing::Test {
protected:
    // The element loaded from the XML of one node; parent is the recorder unless told otherwise.
    std::unique_ptr<TPDAUIEngineElement> FromXml(const std::string& xml, bool with_parent = true)
    {
        // The node dies when this function returns, while the element lives on in the test, so
        // what a test checks must have been taken over during Load.
        TPDAUIEngineXml node;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot stand in a function that returns one.
        EXPECT_TRUE(node.Parse(xml.c_str())) << xml;
        auto e = std::make_unique<TPDAUIEngineElement>();
        // The element is built directly and not from its XML name, so the tag has to be set by
        // hand. The compiled record starts with it, and the round trip reads "label" back.
        e->tag = "label";
        e->Load(&engine, &page, with_parent ? &parent : nullptr, &node, nullptr);
        return e;
    }

    // Members are destroyed in reverse order, so the engine outlives the page that holds its
    // address. Elements held by a test body go before both, which lets their destructors still
    // stop timers on the engine.
    RecordingEngine engine;
    TPDAUIEngineElementPage page{&engine};
    // Stands at (0, 0) unless a test moves it, so coordinates seen here are shifted by the
    // element's own place alone.
    Recorder parent;
};

TEST_F(ElementTest, ConstructionValues)
{
    TPDAUIEngineElement e;
    EXPECT_EQ(e.maximumHeight, 5000);
    EXPECT_EQ(e.maximumWidth, 5000);
    EXPECT_EQ(e.foregrounds[TPDAUIEngineElement::kDisabled].color, TColoresIG::F_Gray().color);
    EXPECT_EQ(e.foregrounds[TPDAUIEngineElement::kNormal].color, 0u);
    EXPECT_TRUE(e.visible && e.enabled && e.isClickable);
    EXPECT_FALSE(e.isFocusable || e.timerRunning || e.pressed || e.hover);
    // The constructor is given no engine, yet the limit goes from 5000 to 10000. The scale is thus
    // read at construction, and an element built before this line keeps the old limit.
    engine.scale = 2;
    TPDAUIEngineElement scaled;
    EXPECT_EQ(scaled.maximumWidth, 10000);
}

// Numbers grow above 1000 with the engine's counter.
TEST_F(ElementTest, LoadNumbersAboveOneThousand)
{
    // The number is given out during Load, so load order decides it. Each test gets a fresh
    // fixture and engine, which is why the first element is 1001 again here.
    auto a = FromXml("<label />");
    auto b = FromXml("<label />");
    EXPECT_EQ(a->number, 1001);
    EXPECT_EQ(b->number, 1002);
    EXPECT_EQ(a->engine, &engine);
    EXPECT_EQ(a->page, &page);
    EXPECT_EQ(a->parent, &parent);
}

// Bounds take the mode's variant times the scale; the id always the day variant.
TEST_F(ElementTest, BoundsTakeTheModesVariantTimesTheScale)
{
    engine.scale = 2;
    // Modes 0 and 2 take the first value, 4 x 2 = 8, and modes 1 and 3 the second, 6 x 2 = 12.
    const int expected[] = {8, 12, 8, 12};
    for (int mode = 0; mode < 4; ++mode) {
        engine.skinMode = mode;
        // A single value such as left="1" serves every mode and gives 1 x 2 = 2. The font size is
        // kept as written, 10, whatever the scale.
        auto e = FromXml("<label id=\"day,night\" width=\"4,6\" left=\"1\" flex=\"3,5\" fontSize=\"10\" />");
        EXPECT_EQ(e->width, expected[mode]) << mode;
        EXPECT_EQ(e->left, 2);
        EXPECT_EQ(Txt(e->id), "day");
        EXPECT_EQ(e->flex, mode & 1 ? 5 : 3);  // not scaled
        EXPECT_EQ(e->font.size, 10);
    }
}

TEST_F(ElementTest, PaddingAndMarginGroups)
{
    // The group attribute fills all five paddings, inner included, and the single attributes then
    // overwrite their own side: 7 with paddingTop 1 leaves 7, 1, 7, 7, 7. A group of -1 sets
    // nothing, and blanks around a number are ignored.
    struct Case {
        const char* xml;
        int32_t left, top, right, bottom, inner;
    } cases[] = {
        {"<label paddingLeft=\"3\" paddingInner=\"4\" padding=\"-1\" />", 3, 0, 0, 0, 4},
        {"<label padding=\"7\" />", 7, 7, 7, 7, 7},
        {"<label padding=\"7\" paddingTop=\"1\" />", 7, 1, 7, 7, 7},
        {"<label paddingLeft=\"3\" padding=\"0\" />", 3, 0, 0, 0, 0},  // the group is read first
        {"<label padding=\" 5 \" />", 5, 5, 5, 5, 5},
    };
    for (const Case& c : cases) {
        auto e = FromXml(c.xml);
        EXPECT_EQ(e->padding.left, c.left) << c.xml;
        EXPECT_EQ(e->padding.top, c.top) << c.xml;
        EXPECT_EQ(e->padding.right, c.right) << c.xml;
        EXPECT_EQ(e->padding.bottom, c.bottom) << c.xml;
        EXPECT_EQ(e->padding.inner, c.inner) << c.xml;
    }
    // On a padded element -1 keeps every padding and 0 clears all five.
    for (const char* value : {"-1", "0"}) {
        // Built by hand instead of through FromXml, because the paddings need values before Load
        // runs.
        TPDAUIEngineXml node;
        ASSERT_TRUE(node.Parse(("<label padding=\"" + std::string(value) + "\" />").c_str()));
        TPDAUIEngineElement e;
        // A new element has zero paddings, which could not tell "kept" from "cleared". Starting at
        // 9 makes the two outcomes differ: a sum of 45 for -1 and of 0 for 0.
        for (int32_t* p : {&e.padding.left, &e.padding.top, &e.padding.right, &e.padding.bottom, &e.padding.inner})
            *p = 9;
        e.Load(&engine, &page, &parent, &node, nullptr);
        const int32_t expected = std::string(value) == "0" ? 0 : 9;
        EXPECT_EQ(e.padding.left + e.padding.top + e.padding.right + e.padding.bottom + e.padding.inner, 5 * expected);
    }
    // -1 means nothing at any scale.
    engine.scale = 2;
    // The -1 has to be recognised before scaling. Multiplied first it would be -2 and pass for a
    // real margin, whereas the top must stay 0 while the left becomes 2 x 2 = 4.
    auto e = FromXml("<label margin=\"-1\" marginLeft=\"2\" />");
    EXPECT_EQ(e->margin.left, 4);
    EXPECT_EQ(e->margin.top, 0);
    // Group and single side are both scaled: 3 x 2 = 6 on the left, 1 x 2 = 2 at the bottom.
    e = FromXml("<label margin=\"3\" marginBottom=\"1\" />");
    EXPECT_EQ(e->margin.left, 6);
    EXPECT_EQ(e->margin.bottom, 2);
}

TEST_F(ElementTest, StateBordersAndBackgroundsStartFromTheirModels)
{
    using E = TPDAUIEngineElement;
    auto e = FromXml("<label border=\"Solid 2 #FF0000\" background=\"#00FF00\" />");
    // With just the normal style given, every state must hold a full copy of it, so painting can
    // index by state without a fallback.
    for (int s = 0; s < E::kNumStates; ++s) {
        EXPECT_EQ(e->borders[s].style, TPDAUIEngineBorder::kSolid) << s;
        EXPECT_EQ(e->borders[s].width, 2) << s;
        EXPECT_EQ(e->backgrounds[s].kind, TPDAUIEngineBackground::kSolid) << s;
        EXPECT_EQ(e->backgrounds[s].colour.color, 0x00FF00u) << s;
    }
    // Hover has no attribute here and follows focus, whereas disabled and pressed start from the
    // normal style. The pressed border shows the order: it first receives width 2 from normal,
    // then "None" changes its style alone.
    e = FromXml("<label border=\"Solid 2 #FF0000\" borderFocus=\"Round 3 #0000FF\" borderPressed=\"None\" "
                "background=\"#00FF00\" backgroundFocus=\"#0000FF\" backgroundDisabled=\"None\" />");
    EXPECT_EQ(e->borders[E::kHover].style, TPDAUIEngineBorder::kRound);  // a copy of the focus border
    EXPECT_EQ(e->borders[E::kHover].width, 3);
    EXPECT_EQ(e->borders[E::kPressed].style, TPDAUIEngineBorder::kNone);
    EXPECT_EQ(e->borders[E::kPressed].width, 2);  // None sets the style only
    EXPECT_EQ(e->borders[E::kDisabled].style, TPDAUIEngineBorder::kSolid);
    // Colours keep red in the low byte, so the XML's blue #0000FF is held as 0xFF0000.
    EXPECT_EQ(e->backgrounds[E::kHover].colour.color, 0xFF0000u);
    EXPECT_EQ(e->backgrounds[E::kDisabled].kind, TPDAUIEngineBackground::kNone);
    EXPECT_EQ(e->backgrounds[E::kPressed].colour.color, 0x00FF00u);
}

// Colours are always decoded from XML: what a node does not set is black, grey disabled included.
TEST_F(ElementTest, ForegroundsFromXmlAreBlackUnlessSet)
{
    using E = TPDAUIEngineElement;
    auto e = FromXml("<label />");
    for (const TColorIG& c : e->foregrounds) EXPECT_EQ(c.color, 0u);
    e = FromXml("<label foreground=\"#102030\" foregroundPressed=\"#FF0000\" />");
    // The bytes swap ends: #102030 has red 0x10, which lands in the low byte and gives 0x302010.
    EXPECT_EQ(e->foregrounds[E::kNormal].color, 0x302010u);
    EXPECT_EQ(e->foregrounds[E::kPressed].color, 0x0000FFu);
    // Foregrounds do not inherit from the normal state as borders and backgrounds do. A node that
    // sets a normal text colour and nothing more gets black in the other states.
    EXPECT_EQ(e->foregrounds[E::kFocus].color, 0u);
    EXPECT_EQ(e->foregrounds[E::kDisabled].color, 0u);
}

TEST_F(ElementTest, FlagsWordsAndTexts)
{
    // One node covers the parsing rules together: words match whatever their capitals ("True",
    // "Center"), and an empty or unknown value falls back on what the constructor set.
    auto e = FromXml("<label visible=\"false\" isFocusable=\"True\" isClickable=\"yes\" enabled=\"\" "
                     "align=\"Center\" pack=\"Middle\" label=\"Hi there\" onCommand=\"zoomIn,zoomOut\" "
                     "onContextMenuCommand=\"menu\" timerTimeout=\"250\" fontBold=\"true\" fontName=\"Tahoma\" "
                     "image=\" arrow \" shortcut=\"ctrl+vk_up\" />");
    EXPECT_FALSE(e->visible);
    EXPECT_TRUE(e->isFocusable);
    EXPECT_FALSE(e->isClickable);  // any other text is false
    EXPECT_TRUE(e->enabled);       // empty leaves it
    EXPECT_EQ(e->align, TPDAUIEngineElement::kCenter);
    EXPECT_EQ(e->pack, TPDAUIEngineElement::kStart);  // unknown word leaves it
    EXPECT_EQ(Txt(e->label), "Hi there");
    // The part before the comma is kept. This test leaves the skin mode alone, so it says nothing
    // about the other modes.
    EXPECT_EQ(Txt(e->onCommand), "zoomIn");
    EXPECT_EQ(Txt(e->onContextMenuCommand), "menu");
    EXPECT_EQ(e->timerTimeout, 250);
    EXPECT_EQ(e->font.bold, 1);
    EXPECT_EQ(Txt(e->font.name), "Tahoma");
    // Blanks around the image name are cut off, while the one inside the label "Hi there" stays.
    EXPECT_EQ(Txt(e->imageName), "arrow");
    EXPECT_EQ(e->shortcut.ctrl, 1);
    // 0x26 is the Windows virtual-key code of the up arrow, named vk_up in the XML.
    EXPECT_EQ(e->shortcut.key, 0x26u);
}

// The common record written and read back at another scale: unscaled units in the file.
TEST_F(ElementTest, CompiledRecordRoundTrips)
{
    // Loaded at scale 1 and read back at scale 2, so any length that skips the division or the
    // multiplication comes out wrong. Nearly every attribute has a value unlike its default, so
    // that a dropped field shows.
    auto e = FromXml("<label id=\"ok\" left=\"2\" top=\"4\" width=\"60\" height=\"20\" minimumWidth=\"6\" "
                     "border=\"Groove 2 #112233 #445566\" padding=\"4\" marginTop=\"2\" foreground=\"#ABCDEF\" "
                     "foregroundDisabled=\"#777777\" background=\"!tile.bmp\" backgroundPressed=\"#80FF0000\" "
                     "align=\"End\" pack=\"Stretch\" fontName=\"Tahoma\" fontSize=\"14\" fontItalic=\"true\" "
                     "shortcut=\"shift+F\" visible=\"false\" flex=\"2\" image=\"arrow.bmp\" label=\"Go\" "
                     "onCommand=\"go\" onCommandSound=\"soundClick\" onContextMenuCommand=\"more\" "
                     "timerTimeout=\"500\" isFocusable=\"true\" isClickable=\"false\" />");
    TFicheroOLMdatos out(kFichEscribe | kFichBinario, 1000);
    e->SaveCompiled(out);
    EXPECT_FALSE(out.Error_Escritura());
    int32_t n = 0;
    // The closed file hands over its memory block and puts the length in n. The test owns the
    // block from here, and the reader below works on it, so it must outlive the reader.
    std::unique_ptr<char[]> bytes(out.Cierra_Retornando_Ptr(n));
    // ASSERT, since nothing below makes sense without bytes to read.
    ASSERT_GT(n, 0);

    TFicheroOLMdatos in(kFichLee | kFichBinario, bytes.get(), n);
    // A record opens with a '*' and the tag, which are consumed here before Load takes the rest.
    // This lets a reader choose the class by tag before it builds the element.
    char marker = 0;
    DString tag;
    in >> marker >> tag;
    EXPECT_EQ(marker, '*');
    EXPECT_EQ(Txt(tag), "label");
    // Set before r is constructed, because both the constructor and Load use the scale.
    engine.scale = 2;
    TPDAUIEngineElement r;
    // With a null node and a file, Load reads the binary record instead of XML. The page may be
    // null as well.
    r.Load(&engine, nullptr, &parent, nullptr, &in);
    // Nothing may be left over. A field written but not read, or read with another size, would
    // shift everything behind it in a file of many elements.
    EXPECT_EQ(in.LenQueda(), 0);
    EXPECT_EQ(Txt(r.id), "ok");
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.width, 120);
    EXPECT_EQ(r.minimumWidth, 12);
    // Absent from the XML, so this is the default 5000 stored unscaled and doubled on reading.
    EXPECT_EQ(r.maximumWidth, 10000);
    EXPECT_EQ(r.borders[0].style, TPDAUIEngineBorder::kGroove);
    EXPECT_EQ(r.borders[0].width, 4);
    // The last state slot is checked too: each state's border goes through the record, not just
    // the normal one. #445566 is held as 0x665544.
    EXPECT_EQ(r.borders[4].secondColour.color, 0x665544u);
    EXPECT_EQ(r.padding.inner, 8);
    EXPECT_EQ(r.margin.top, 4);
    EXPECT_EQ(r.foregrounds[0].color, 0xEFCDABu);
    // The bare indices are state constants: foregroundDisabled arrives in slot 2 and
    // backgroundPressed in slot 1. Reordering the constants would break these checks, as well as
    // records already written.
    EXPECT_EQ(r.foregrounds[2].color, 0x777777u);
    EXPECT_EQ(r.backgrounds[0].kind, TPDAUIEngineBackground::kTiled);
    // The name given as "tile.bmp" comes back with the extension .rbmp, and the same happens to
    // the element's own image below.
    EXPECT_EQ(Txt(r.backgrounds[0].imageName), "tile.rbmp");
    EXPECT_EQ(r.backgrounds[1].alpha, 0x80);
    EXPECT_EQ(r.align, TPDAUIEngineElement::kEnd);
    EXPECT_EQ(r.pack, TPDAUIEngineElement::kStretch);
    EXPECT_EQ(Txt(r.font.name), "Tahoma");
    // Font size, flex and timer timeout are not lengths of the layout and come back as written,
    // though the scale has doubled.
    EXPECT_EQ(r.font.size, 14);
    EXPECT_EQ(r.font.italic, 1);
    EXPECT_EQ(r.shortcut.shift, 1);
    EXPECT_EQ(r.shortcut.key, 0x46u);
    EXPECT_FALSE(r.visible);
    EXPECT_TRUE(r.enabled);
    EXPECT_EQ(r.flex, 2);
    EXPECT_EQ(Txt(r.imageName), "arrow.rbmp");
    EXPECT_EQ(Txt(r.label), "Go");
    EXPECT_EQ(Txt(r.onCommand), "go");
    EXPECT_EQ(Txt(r.onCommandSound), "soundClick");
    EXPECT_EQ(Txt(r.onContextMenuCommand), "more");
    EXPECT_EQ(r.timerTimeout, 500);
    EXPECT_TRUE(r.isFocusable);
    EXPECT_FALSE(r.isClickable);
}

// A flex beyond its byte is refused: the file's write error is set, nothing wraps.
TEST_F(ElementTest, AFlexBeyondItsByteIsRefused)
{
    // 300 does not fit in 0 to 255. Cut to a byte it would be stored as 44 and give a wrong layout
    // with no sign of it.
    auto e = FromXml("<label id=\"wide\" flex=\"300\" />");
    TFicheroOLMdatos out(kFichEscribe | kFichBinario, 1000);
    e->SaveCompiled(out);
    EXPECT_TRUE(out.Error_Escritura());
}

// A record cut anywhere reads as far as it goes, without a crash.
TEST_F(ElementTest, ACutRecordReadsWithoutHarm)
{
    auto e = FromXml("<label id=\"ok\" width=\"60\" label=\"Go\" onCommand=\"go\" />");
    TFicheroOLMdatos out(kFichEscribe | kFichBinario, 1000);
    e->SaveCompiled(out);
    int32_t n = 0;
    std::unique_ptr<char[]> bytes(out.Cierra_Retornando_Ptr(n));
    // Starts at 0, the empty record, and moves in steps of 7 bytes, so the cuts fall at varied
    // places within the fields.
    for (int32_t cut = 0; cut < n; cut += 7) {
        TFicheroOLMdatos in(kFichLee | kFichBinario, bytes.get(), cut);
        TPDAUIEngineElement r;
        r.Load(&engine, nullptr, nullptr, nullptr, &in);
        // The reader must have used up what there was, neither stopping early nor counting below
        // zero.
        EXPECT_EQ(in.LenQueda(), 0) << cut;
    }
}

TEST_F(ElementTest, PenUpRaisesInsideTheRightEdgeAndOnTheBottomEdge)
{
    // For an element of 50 by 20 the pen-up test is 0 <= x < 50 and 0 <= y <= 20: x 49 raises and
    // 50 does not, y 20 raises and 21 does not. HitTest differs, as it includes the right edge
    // too.
    struct Case {
        int32_t x, y;
        bool raises;
    } cases[] = {{0, 0, true}, {49, 10, true}, {50, 10, false}, {10, 20, true}, {10, 21, false}, {-1, 5, false}};
    for (const Case& c : cases) {
        auto e = FromXml("<label id=\"b\" left=\"100\" top=\"200\" width=\"50\" height=\"20\" onCommand=\"go\" />");
        parent.got.clear();
        // Pressing does not look at the position: even (-1, 5) sets pressed. The choice to raise
        // falls on pen up, which clears pressed either way.
        e->OnMouseDown(c.x, c.y, 0);
        EXPECT_TRUE(e->pressed);
        bool handled = false;
        e->OnMouseUp(c.x, c.y, 0, handled);
        EXPECT_FALSE(e->pressed);
        // The command carries the pen's point moved by the element's place, so (49, 10) becomes
        // 149 and 210. The elapsed time is 0 because no timer runs.
        const std::vector<std::string> raised = {"command go " + std::to_string(100 + c.x) + " " +
                                                 std::to_string(200 + c.y) + " 0 from b"};
        // Comparing the whole list also proves that an element with a command keeps the pen events
        // to itself: no "down" or "up" reaches the parent.
        EXPECT_EQ(parent.got, c.raises ? raised : std::vector<std::string>{}) << c.x << "," << c.y;
    }
}

// Events the element does not take go to the parent, moved by the element's place.
TEST_F(ElementTest, UnhandledEventsBubbleInParentCoordinates)
{
    // No command, no context command and not focusable, so the element has no use for any of these
    // events and passes them all on.
    auto e = FromXml("<label left=\"10\" top=\"20\" width=\"50\" height=\"20\" />");
    bool handled = false;
    e->OnMouseDown(1, 2, 0);
    e->OnMouseMove(3, 4, 0);
    e->OnMouseWheel(5, 6, 120);
    e->OnMouseUp(7, 8, 0, handled);
    e->OnMouseEnter(1, 1, 0);
    e->OnMouseLeave(2, 2, 0);
    e->OnContextMenu(9, 9);
    e->OnKeyDown(27, handled);
    // Only the point is moved, by (10, 20). The flags, the wheel's 120 and the key arrive
    // unchanged.
    EXPECT_EQ(parent.got, (std::vector<std::string>{"down 11 22 0", "move 13 24 0", "wheel 15 26 120", "up 17 28 0",
                                                    "enter 11 21 0", "leave 12 22 0", "context 19 29 0",
                                                    "keydown 27 0 0"}));
    // With a command, a pen with flags or a page showing a popup sends the pen on too.
    auto b = FromXml("<label left=\"10\" top=\"20\" width=\"50\" height=\"20\" onCommand=\"go\" />");
    parent.got.clear();
    b->OnMouseDown(1, 1, 1);
    EXPECT_FALSE(b->pressed);
    TPDAUIEngineElement popup;
    // One entry in the page's popup list is enough to make pen up bubble, even though this element
    // has a command of its own.
    page.popups.Inserta_En(&popup);
    b->OnMouseUp(1, 1, 0, handled);
    // The false empties the list without deleting. The popup is a local object that dies before
    // the page, so the list must let go of it here.
    page.popups.Vacia(false);
    EXPECT_EQ(parent.got, (std::vector<std::string>{"down 11 21 1", "up 11 21 0"}));
}

TEST_F(ElementTest, RaiseCommandLogsPlaysAndAnswers)
{
    auto e = FromXml("<label id=\"ok\" onCommandSound=\"soundClick\" />");
    parent.answer = 1;
    // The last argument asks for the sound. Both calls are logged and answered alike, but one
    // PlaySound is expected for the two.
    EXPECT_TRUE(e->RaiseCommand("go", 3, 4, true));
    EXPECT_TRUE(e->RaiseCommand("go", 3, 4, false));
    EXPECT_EQ(engine.Calls("Log"), (std::vector<std::string>{"Log ******** ok.RaiseCommand (go)",
                                                             "Log ******** ok.RaiseCommand (go)"}));
    EXPECT_EQ(engine.Calls("PlaySound"), (std::vector<std::string>{"PlaySound soundClick"}));
    parent.answer = 0;
    EXPECT_FALSE(e->RaiseCommand("go", 0, 0, false));
    // Outside a tree: true, nothing logged.
    auto alone = FromXml("<label id=\"alone\" />", false);
    engine.calls.clear();
    EXPECT_TRUE(alone->RaiseCommand("go", 0, 0, true));
    EXPECT_TRUE(engine.calls.empty());
}

TEST_F(ElementTest, TimerTicksGiveTheElapsedTimeOfCommands)
{
    auto e = FromXml("<label id=\"t\" />");
    engine.tick = 1000;
    e->StartTimer(100);
    e->StartTimer(200);  // running: nothing
    EXPECT_EQ(engine.Calls("SetTimer"), (std::vector<std::string>{"SetTimer " + std::to_string(e->number) + " 100"}));
    EXPECT_EQ(e->timerStartTick, 1000u);
    engine.tick = 1250;
    // Elapsed time runs from the previous command, or from the timer's start for the first one:
    // 1250 - 1000 = 250, then 1300 - 1250 = 50.
    e->RaiseCommand("a", 0, 0, false);
    engine.tick = 1300;
    e->RaiseCommand("b", 0, 0, false);
    EXPECT_EQ(parent.got, (std::vector<std::string>{"command a 0 0 250 from t", "command b 0 0 50 from t"}));
    e->StopTimer();
    EXPECT_EQ(e->timerStartTick, 0u);
    EXPECT_EQ(e->lastTick, 0u);
    EXPECT_EQ(engine.Calls("KillTimer").size(), 1u);
    // Stopping zeroed both ticks, so a command raised without a timer reports 0 and not the time
    // since the last one.
    e->RaiseCommand("c", 0, 0, false);
    EXPECT_EQ(parent.got.back(), "command c 0 0 0 from t");
    // Destruction stops a running timer.
    e->StartTimer(10);
    // Built before the reset, since the number cannot be read once the element is gone.
    const std::string kill = "KillTimer " + std::to_string(e->number);
    e.reset();
    EXPECT_EQ(engine.calls.back(), kill);
}

TEST_F(ElementTest, HitTestSizesAndBounds)
{
    auto e = FromXml("<label left=\"10\" top=\"10\" width=\"20\" height=\"20\" paddingLeft=\"3\" paddingRight=\"4\" "
                     "paddingTop=\"1\" border=\"Solid 2 #000000\" minimumHeight=\"12\" maximumWidth=\"10\" />");
    // HitTest takes a point in the parent's coordinates, unlike the mouse events, whose points are
    // relative to the element.
    EXPECT_EQ(e->HitTest(10, 10), e.get());
    EXPECT_EQ(e->HitTest(30, 30), e.get());  // the rectangle test holds its edges
    EXPECT_EQ(e->HitTest(31, 30), nullptr);
    EXPECT_EQ(e->GetPreferredHeight(0), 12);  // 1 + 4 + 0, at least the minimum
    EXPECT_EQ(e->GetPreferredWidth(0), 10);   // 3 + 4 + 4, at most the maximum
    // An element that is not clickable is passed over by the hit test, even with the point well
    // inside it.
    e->isClickable = false;
    EXPECT_EQ(e->HitTest(15, 15), nullptr);
    // One negative size empties both: the height becomes 0 although 7 was valid. The position is
    // still taken.
    e->SetBounds(1, 2, -5, 7);
    EXPECT_EQ(e->width, 0);
    EXPECT_EQ(e->height, 0);
    EXPECT_EQ(e->left, 1);
    EXPECT_EQ(e->FindElementByNumber(e->number), e.get());
    EXPECT_EQ(e->FindElementByNumber(e->number + 1), nullptr);
    // Bounds at the limits of the integers: no overflow.
    e->isClickable = true;
    // Left plus width does not fit in 32 bits. A wrapped sum would be negative and make the
    // element miss its own corner, so the edges must be computed wider or limited.
    e->SetBounds(INT32_MAX, INT32_MAX - 1, INT32_MAX, 5);
    EXPECT_EQ(e->HitTest(INT32_MAX, INT32_MAX), e.get());
    EXPECT_EQ(e->HitTest(INT32_MAX - 1, INT32_MAX), nullptr);
}

TEST_F(ElementTest, AbsoluteRectanglesAndTheLongPress)
{
    parent.left = 100;
    parent.top = 50;
    // The place is added up through the parent: left 100 + 10 = 110, top 50 + 20 = 70, and the
    // size 30 by 40 gives right 140 and bottom 110.
    auto e = FromXml("<label id=\"m\" left=\"10\" top=\"20\" width=\"30\" height=\"40\" onContextMenuCommand=\"menu\" />");
    TRectIG r;
    e->GetAbsoluteRect(r);
    EXPECT_EQ(r, TRectIG(110, 70, 140, 110));
    e->GetAbsoluteRectForPopup(r);
    EXPECT_EQ(r, TRectIG(110, 70, 140, 110));
    // A long press on an element with a context command raises that command at the absolute point,
    // 110 + 1 and 70 + 2, instead of passing the event on.
    e->OnContextMenu(1, 2);
    EXPECT_EQ(parent.got, (std::vector<std::string>{"command menu 111 72 0 from m"}));
    // Shown as a popup: its own bounds.
    page.popups.Inserta_En(e.get());
    EXPECT_TRUE(e->IsPopup());
    e->GetAbsoluteRect(r);
    EXPECT_EQ(r, TRectIG(10, 20, 40, 60));
    page.popups.Vacia(false);
}

TEST_F(ElementTest, HoverFocusAndPaintState)
{
    using E = TPDAUIEngineElement;
    auto e = FromXml("<label id=\"h\" isFocusable=\"true\" />");
    // The flags pile up from here on without being cleared, so each step shows which one wins:
    // disabled over pressed, pressed over focus, focus over hover, hover over normal.
    EXPECT_EQ(e->PaintState(), E::kNormal);
    e->OnMouseEnter(0, 0, 0);
    EXPECT_TRUE(e->hover);
    EXPECT_EQ(e->PaintState(), E::kHover);
    // Focus is kept on the page and not in the element, so setting this pointer is all it takes.
    page.focusedElement = e.get();
    EXPECT_TRUE(e->HasFocus());
    EXPECT_EQ(e->PaintState(), E::kFocus);
    e->pressed = true;
    EXPECT_EQ(e->PaintState(), E::kPressed);
    e->enabled = false;
    EXPECT_EQ(e->PaintState(), E::kDisabled);
    e->OnMouseLeave(0, 0, 0);  // hovered: hover cleared here
    EXPECT_FALSE(e->hover);
    EXPECT_TRUE(parent.got.empty());
    // One repaint request for the enter and one for the leave. Writing the fields directly, as
    // this test does in between, asks for none.
    EXPECT_EQ(engine.Calls("InvalidateElement h").size(), 2u);
    // The element dies before the page, which must not be left pointing at it.
    page.focusedElement = nullptr;
}

TEST_F(ElementTest, DetachLeavesThePageAndTheEngine)
{
    auto e = FromXml("<label id=\"d\" />");
    TPDAUIEngineElement other;
    page.popups.Inserta_En(&other);
    // Detaching one popup empties the whole list, the unrelated one included. Both belong to the
    // test, so the list must not delete them.
    page.popups.Inserta_En(e.get());
    page.pressedElement = e.get();
    page.focusedElement = e.get();
    e->StartTimer(50);
    e->Detach();
    EXPECT_EQ(page.popups.Num(), 0);  // emptied, nothing deleted
    EXPECT_EQ(page.pressedElement, nullptr);
    EXPECT_EQ(page.focusedElement, nullptr);
    EXPECT_FALSE(e->timerRunning);
    // The timer has to be stopped while the engine pointer is still set, because Detach clears
    // that pointer as well.
    EXPECT_EQ(engine.Calls("KillTimer").size(), 1u);
    EXPECT_EQ(e->engine, nullptr);
    EXPECT_EQ(e->page, nullptr);
}

TEST_F(ElementTest, CopyFromTakesTheCommonFieldsOnly)
{
    auto src = FromXml("<label id=\"s\" left=\"1\" width=\"9\" flex=\"2\" align=\"End\" label=\"L\" onCommand=\"c\" "
                       "border=\"Solid 1 #FF0000\" background=\"#00FF00\" foreground=\"#0000FF\" padding=\"3\" "
                       "fontName=\"Tahoma\" shortcut=\"vk_up\" isFocusable=\"true\" />");
    // The source has 7 and the target 9, so the final 0 shows that the field is reset, neither
    // copied nor kept.
    src->focusBeforePopup = 7;
    TPDAUIEngineElement dst;
    dst.tag = "box";
    // Tag and number are the target's identity and must survive the copy. Two elements with one
    // number would make lookup by number and timers ambiguous.
    dst.number = 5;
    dst.focusBeforePopup = 9;
    dst.CopyFrom(*src);
    EXPECT_EQ(Txt(dst.id), "s");
    EXPECT_EQ(dst.engine, &engine);
    EXPECT_EQ(dst.page, &page);
    EXPECT_EQ(dst.left, 1);
    EXPECT_EQ(dst.width, 9);
    EXPECT_EQ(dst.flex, 2);
    EXPECT_EQ(dst.align, TPDAUIEngineElement::kEnd);
    EXPECT_EQ(Txt(dst.label), "L");
    EXPECT_EQ(Txt(dst.onCommand), "c");
    EXPECT_EQ(dst.borders[3].style, TPDAUIEngineBorder::kSolid);
    EXPECT_EQ(dst.backgrounds[4].colour.color, 0x00FF00u);
    EXPECT_EQ(dst.foregrounds[0].color, 0xFF0000u);
    EXPECT_EQ(dst.padding.inner, 3);
    EXPECT_EQ(Txt(dst.font.name), "Tahoma");
    EXPECT_EQ(dst.shortcut.key, 0x26u);
    EXPECT_TRUE(dst.isFocusable);
    EXPECT_EQ(Txt(dst.tag), "box");
    EXPECT_EQ(dst.number, 5);
    // Engine and page are shared with the source, but the copy belongs to no parent until someone
    // places it in the tree.
    EXPECT_EQ(dst.parent, nullptr);
    EXPECT_EQ(dst.focusBeforePopup, 0);
}

// Stands in for a translation. It changes the text in place and ignores its first argument, so a
// translated label is easy to tell from the original.
void Mayusculas(void*, DString& text) { text.A_Mayusculas(false); }

TEST_F(ElementTest, TextsFontsAndCommandsThroughTheEngine)
{
    engine.hooks.translate = Mayusculas;
    auto e = FromXml("<label id=\"x\" label=\"hello\" fontName=\"Tahoma\" onCommand=\"go\" />");
    e->TranslateTexts();
    EXPECT_EQ(Txt(e->label), "HELLO");
    e->PrepareFonts();
    EXPECT_EQ(engine.Calls("PrepareFont"), (std::vector<std::string>{"PrepareFont x Tahoma"}));
    // Acts as a pen press without coordinates, so the command arrives with 0 and 0.
    e->Press();
    EXPECT_TRUE(e->pressed);
    e->Release();
    EXPECT_FALSE(e->pressed);
    // A command with an empty name is dropped, whereas a named one goes on to the parent with its
    // sender and values intact. That is why the list below holds two commands and not three.
    TPDAUIEngineCommand empty(e.get(), "");
    e->OnCommand(empty);
    TPDAUIEngineCommand named(e.get(), "up", 5, 6);
    e->OnCommand(named);
    EXPECT_EQ(parent.got, (std::vector<std::string>{"command go 0 0 0 from x", "command up 5 6 0 from x"}));
    EXPECT_TRUE(engine.Calls("PlaySound").empty());  // Press raises without sound
    // Without a page the label stays.
    auto alone = FromXml("<label label=\"hello\" />");
    // Translation needs the page, so clearing the pointer alone must leave "hello" as it is, even
    // with the hook still in place.
    alone->page = nullptr;
    alone->TranslateTexts();
    EXPECT_EQ(Txt(alone->label), "hello");
    // No class behind a tag: no clone.
    e->tag = "gadget";
    EXPECT_EQ(e->Clone(), nullptr);
}

// The normal background, then the normal border, over the bounds moved by the offset; 16-bit
// pixels keep the top bits of each colour.
TEST_F(ElementTest, PaintBackgroundPaintsTheNormalStyleAtTheOffset)
{
    // Moved by (2, 3), the bounds run from (6, 9) up to but not including (16, 17). The blue
    // border covers columns 6 and 15 and rows 9 and 16, and red fills (7, 10) to (14, 15).
    auto e = FromXml("<label left=\"4\" top=\"6\" width=\"10\" height=\"8\" background=\"#FF0000,#00FF00\" "
                     "border=\"Solid 1 #0000FF\" backgroundPressed=\"#00FF00\" />");
    LienzoPrueba lienzo(false, 24, 24);
    // The pressed background is green, so a red pixel inside proves that the state was not
    // consulted.
    e->pressed = true;  // the normal style all the same
    e->PaintBackground(lienzo.dc, 2, 3);
    // Red and blue keep five bits and green six, so a full 0xFF reads back as 0xF8 or 0xFC. Red is
    // again the low byte.
    const uint32_t rojo = 0x0000F8, azul = 0xF80000, blanco = 0xF8FCF8;
    // Opposite corners of the border and of the fill, then one point just outside each of the four
    // sides to catch painting that is off by one.
    const struct {
        int x, y;
        uint32_t colour;
    } probes[] = {{6, 9, azul}, {15, 16, azul}, {15, 9, azul}, {7, 10, rojo}, {14, 15, rojo},
                  {5, 12, blanco}, {16, 12, blanco}, {10, 17, blanco}, {10, 8, blanco}};
    for (const auto& p : probes) EXPECT_EQ(lienzo.Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(TPDAUIEngineCommand, ConstructorsAndInitialValues)
{
    TPDAUIEngineElement sender;
    int data = 0;
    // A command starts out as handled, with an answer of 0, and the constructors that take a
    // sender keep the handled value.
    const TPDAUIEngineCommand a;
    EXPECT_EQ(a.sender, nullptr);
    EXPECT_EQ(a.answer, 0);
    EXPECT_EQ(a.handled, 1);
    EXPECT_EQ(a.elapsed, 0);
    const TPDAUIEngineCommand b(&sender, "go");
    EXPECT_EQ(b.sender, &sender);
    EXPECT_EQ(Txt(b.name), "go");
    EXPECT_EQ(b.lParam, 0);
    EXPECT_EQ(b.data, nullptr);
    const TPDAUIEngineCommand c(&sender, "at", 3, 4);
    EXPECT_EQ(c.lParam, 3);
    EXPECT_EQ(c.wParam, 4);
    // A pointer as third argument selects the form that carries data, while two integers fill
    // lParam and wParam.
    const TPDAUIEngineCommand d(&sender, "with", &data);
    EXPECT_EQ(d.data, &data);
    EXPECT_EQ(d.handled, 1);
}

}  // namespace
