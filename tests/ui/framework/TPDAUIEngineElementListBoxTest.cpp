#include "ui/framework/TPDAUIEngineElementListBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AjustesSkinPrueba.h"
#include "ImagenesPrueba.h"
#include "RecordingEngine.h"
#include "base/TFicheroOLMdatos.h"
#include "graphics/IDCPrueba.h"
#include "platform/MountFixture.h"
#include "support/RunCommand.h"
#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

using namespace imagenes_prueba;
using Lista = TPDAUIEngineElementListBox;
using Barra = TPDAUIEngineElementVScrollBar;

constexpr int32_t kIntro = 13, kEspacio = 32, kRePag = 33, kAvPag = 34, kArriba = 38, kAbajo = 40;

// The window engine's answer: "auto" takes the large buttons.
class MotorBotonesGrandes : public RecordingEngine {
public:
    bool UseLargeScrollButtons() override { return true; }
};

// A page that keeps the commands reaching it as "name x y".
class PaginaQueAnota : public TPDAUIEngineElementPage {
public:
    using TPDAUIEngineElementPage::TPDAUIEngineElementPage;
    std::vector<std::string> commands;
    void OnCommand(TPDAUIEngineCommand& c) override
    {
        commands.push_back(std::string(c.name.c_str()) + " " + std::to_string(c.lParam) + " " + std::to_string(c.wParam));
    }
};

// Lists loaded from XML onto an absolute page, with n items; the font's size is its row height
// under the recording engine.
template <class Motor>
class ListaFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.soundClick = "click.wav";
        pagina.layout = TPDAUIEngineElementBox::kAbsolute;
        Pon_Imagen(pagina.resources, "commonCheckBox", 8, 8, kRojo);
        Pon_Imagen(pagina.resources, "commonCheckBoxChecked", 8, 8, kVerde);
        icono = Pon_Imagen(pagina.resources, "icon", 4, 4, kAzul);
    }

    // The list of the attributes with n items "item0".., laid out at (x, y) w by h.
    Lista& Hecha(const std::string& atributos, int n, int x = 0, int y = 0, int w = 100, int h = 100)
    {
        TPDAUIEngineXml node;
        EXPECT_TRUE(node.Parse(("<listbox id=\"lista\" " + atributos + " />").c_str()));
        auto* l = new Lista;
        pagina.AddElement(l, &node, nullptr);
        for (int i = 0; i < n; ++i) l->AddItem().text = ("item" + std::to_string(i)).c_str();
        l->SetBounds(x, y, w, h);
        return *l;
    }

    Motor engine;
    PaginaQueAnota pagina{&engine};
    TDibIG* icono = nullptr;
};

using ListBoxTest = ListaFixture<RecordingEngine>;
using ListBoxLargeButtonsTest = ListaFixture<MotorBotonesGrandes>;

TEST_F(ListBoxTest, ConstructionAndFactory)
{
    std::unique_ptr<TPDAUIEngineElement> e(engine.CreateElement("listbox"));
    auto* l = dynamic_cast<Lista*>(e.get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->selectedIndex, -1);
    EXPECT_TRUE(l->isFocusable);
    EXPECT_EQ(l->backgrounds[Lista::kNormal].kind, TPDAUIEngineBackground::kSolid);
    EXPECT_EQ(l->borders[Lista::kNormal].style, TPDAUIEngineBorder::kNone);
    EXPECT_EQ(l->foregroundItem.color, TColoresIG::F_Black().color);
    EXPECT_EQ(l->foregroundItemFocus.color, TColoresIG::F_White().color);
    EXPECT_EQ(l->foregroundItemDescription.color, TColoresIG::F_Gray().color);
    EXPECT_EQ(l->backgroundItemHover.colour.color, TColoresIG::F_Brown().color);
    EXPECT_EQ(std::string(l->onCommandSound.c_str()), "click.wav");
    EXPECT_EQ(l->items.Capacity(), 10);
    std::unique_ptr<TPDAUIEngineElement> b(engine.CreateElement("vscrollbar"));
    EXPECT_NE(dynamic_cast<Barra*>(b.get()), nullptr);
}

TEST_F(ListBoxTest, XmlAttributes)
{
    Lista& l = Hecha("foregroundItem=\"#FF0000\" foregroundItemFocusDescription=\"#00FF00,#0000FF\" "
                     "backgroundItemFocus=\"#102030\" borderItemFocus=\"Solid 2 #FFFFFF\" scrollTrackVisible=\"false\" "
                     "showDescription=\"true\" showCheckBox=\"true\" onSelectedIndexChangedCommand=\"sel\" "
                     "scrollmode=\"default\"",
                     0);
    EXPECT_EQ(l.foregroundItem.color, 0x0000FFu);
    EXPECT_EQ(l.foregroundItemFocusDescription.color, 0x00FF00u);
    EXPECT_EQ(l.foregroundItemFocus.color, TColoresIG::F_White().color);  // not set: kept
    EXPECT_EQ(l.backgroundItemFocus.colour.color, 0x302010u);
    EXPECT_EQ(l.borderItemFocus.width, 2);
    EXPECT_FALSE(l.scrollBar.trackVisible);
    EXPECT_TRUE(l.showDescription);
    EXPECT_TRUE(l.showCheckBox);
    EXPECT_EQ(std::string(l.onSelectedIndexChangedCommand.c_str()), "sel");
    EXPECT_EQ(l.scrollBar.effectiveMode, Barra::kDefault);
    EXPECT_EQ(l.scrollBar.parent, &l);
    EXPECT_NE(l.checkBoxImage, nullptr);
    EXPECT_NE(l.checkBoxCheckedImage, nullptr);
    EXPECT_EQ(l.FindElementByNumber(l.number), &l);
    EXPECT_EQ(l.FindElementByNumber(l.scrollBar.number), &l.scrollBar);
    EXPECT_EQ(l.FindElementByNumber(1), nullptr);
    // An unknown scroll mode leaves it.
    Lista& otra = Hecha("scrollmode=\"fast\"", 0);
    EXPECT_EQ(otra.scrollBar.scrollMode, Barra::kAuto);
}

// Item height 16 and inner padding 2 make rows of 18: ten rows need the bar in a 100-pixel view,
// five do not; the bar's place and range follow the bounds.
TEST_F(ListBoxTest, LayoutSizesTheRowsAndTheBar)
{
    struct Caso {
        int items;
        std::string extra;
        int32_t itemHeight, total, page;
        bool visible;
    };
    const Caso casos[] = {
        {10, "", 16, 180, 100, true},
        {5, "", 16, 90, 100, false},
        {10, "showDescription=\"true\"", 32, 340, 100, true},
        {10, "border=\"Solid 2 #000000\" paddingTop=\"3\" paddingBottom=\"1\"", 16, 180, 92, true},
    };
    for (const Caso& c : casos) {
        Lista& l = Hecha("fontSize=\"16\" paddingInner=\"2\" " + c.extra, c.items);
        EXPECT_EQ(l.itemHeight, c.itemHeight) << c.extra;
        EXPECT_EQ(l.scrollBar.total, c.total) << c.extra;
        EXPECT_EQ(l.scrollBar.pageSize, c.page) << c.extra;
        EXPECT_EQ(l.scrollBar.visible, c.visible) << c.extra;
        EXPECT_EQ(l.scrollBar.step, c.itemHeight + 2) << c.extra;
        const int b = l.borders[Lista::kNormal].width;
        EXPECT_EQ(l.scrollBar.left, 100 - 16 - b - 1) << c.extra;
        EXPECT_EQ(l.scrollBar.top, b) << c.extra;
        EXPECT_EQ(l.scrollBar.height, 100 - 2 * b - 1) << c.extra;
    }
    // The preferred height: every row, within the limits (the maximum winning over the minimum).
    Lista& l = Hecha("fontSize=\"16\" paddingInner=\"2\"", 5);
    EXPECT_EQ(l.GetPreferredHeight(100), 90);
    l.maximumHeight = 60;
    EXPECT_EQ(l.GetPreferredHeight(100), 60);
    l.minimumHeight = 80;
    EXPECT_EQ(l.GetPreferredHeight(100), 60);
    l.ClearItems();
    l.maximumHeight = 5000;
    EXPECT_EQ(l.GetPreferredHeight(100), 80);
}

// Taps select the item under the pen, the later item on a boundary pixel, each time raising the
// selection command; lifting the pen on the selected item raises onCommand at the screen point
// with the click sound.
TEST_F(ListBoxTest, PenSelectsAndChooses)
{
    Lista& l = Hecha("fontSize=\"16\" paddingInner=\"2\" onSelectedIndexChangedCommand=\"sel\" onCommand=\"go\"", 10,
                     5, 7);
    const struct {
        int y, selected;
    } toques[] = {{0, 0}, {17, 0}, {18, 1}, {54, 3}, {53, 2}, {99, 5}};
    for (const auto& t : toques) {
        l.OnMouseDown(10, t.y, 0);
        EXPECT_EQ(l.selectedIndex, t.selected) << t.y;
    }
    EXPECT_EQ(pagina.commands.size(), 6u);
    EXPECT_EQ(pagina.commands[0], "sel 0 0");
    // Again on the selected item: the command again, and onCommand on the pen-up.
    pagina.commands.clear();
    l.OnMouseDown(10, 95, 0);
    bool handled = false;
    l.OnMouseUp(10, 95, 0, handled);
    EXPECT_EQ(pagina.commands, (std::vector<std::string>{"sel 0 0", "go 15 102"}));
    EXPECT_EQ(engine.Calls("PlaySound"), std::vector<std::string>{"PlaySound click.wav"});
    // Not on the selected item, or the right button: nothing.
    pagina.commands.clear();
    l.OnMouseUp(10, 40, 0, handled);
    l.OnMouseUp(10, 95, 1, handled);
    EXPECT_TRUE(pagina.commands.empty());
    // Scrolled by 36: y 0 is row 2.
    l.scrollBar.position = 36;
    l.OnMouseDown(10, 0, 0);
    EXPECT_EQ(l.selectedIndex, 2);
    // No items: nothing.
    l.ClearItems();
    l.selectedIndex = -1;
    l.OnMouseDown(10, 0, 0);
    EXPECT_EQ(l.selectedIndex, -1);
    // The list took no focus.
    EXPECT_EQ(pagina.focusedElement, nullptr);
}

// Pen events beyond the bar's left edge go to the bar; the pen-up after a press on it ends the
// press there and chooses nothing.
TEST_F(ListBoxTest, ThePenOnTheBarScrolls)
{
    Lista& l = Hecha("fontSize=\"16\" paddingInner=\"2\" onCommand=\"go\" scrollmode=\"simple\"", 10);
    ASSERT_TRUE(l.scrollBar.visible);
    l.selectedIndex = 5;
    l.OnMouseDown(90, 50, 0);
    EXPECT_TRUE(l.scrollBarCaptured);
    EXPECT_EQ(l.selectedIndex, 5);
    bool handled = false;
    l.OnMouseUp(30, 95, 0, handled);
    EXPECT_FALSE(l.scrollBarCaptured);
    EXPECT_TRUE(pagina.commands.empty());
    // Without a bar the right edge holds items.
    Lista& corta = Hecha("fontSize=\"16\" paddingInner=\"2\"", 3);
    ASSERT_FALSE(corta.scrollBar.visible);
    corta.OnMouseDown(95, 20, 0);
    EXPECT_EQ(corta.selectedIndex, 1);
    EXPECT_FALSE(corta.scrollBarCaptured);
}

// With smooth off the list's "default" bar moves one row per tap; the wheel goes to it.
TEST_F(ListBoxTest, ANonSmoothDefaultBarMovesOneRow)
{
    Lista& l = Hecha("fontSize=\"16\" paddingInner=\"2\" scrollmode=\"default\"", 10);
    l.scrollBar.smooth = false;
    // No button images in this cache: the track takes the tap, so give the bar an image.
    l.scrollBar.imageDown = icono;
    const int bx = l.scrollBar.left + 1, by = l.scrollBar.top + l.scrollBar.height - 2;
    l.OnMouseDown(bx, by, 0);
    EXPECT_EQ(l.scrollBar.position, 18);
    bool handled = false;
    l.OnMouseUp(bx, by, 0, handled);
    EXPECT_FALSE(l.scrollBar.downPressed);
    l.OnMouseWheel(0, 0, 120);
    EXPECT_EQ(l.scrollBar.position, 54);
}

// "auto" with large buttons and smooth off: the upper half pages up by whole rows, the lower
// half down, the middle does nothing.
TEST_F(ListBoxLargeButtonsTest, AutoPagesByRows)
{
    Lista& l = Hecha("fontSize=\"16\" paddingInner=\"2\"", 30);
    ASSERT_EQ(l.scrollBar.effectiveMode, Barra::kSimpleUpDown);
    l.scrollBar.smooth = false;
    const int bx = l.scrollBar.left + 1, medio = l.scrollBar.top + l.scrollBar.height / 2;
    bool handled = false;
    const struct {
        int y;
        int32_t position;
    } toques[] = {{medio + 10, 90}, {medio + 10, 180}, {medio, 180}, {medio - 10, 90}, {medio + 10, 180},
                  {medio + 10, 270}, {medio + 10, 360}, {medio + 10, 440}};
    for (const auto& t : toques) {
        l.OnMouseDown(bx, t.y, 0);
        l.OnMouseUp(bx, t.y, 0, handled);
        EXPECT_EQ(l.scrollBar.position, t.position) << t.y;
    }
}

TEST_F(ListBoxTest, KeysMoveTheSelection)
{
    struct Caso {
        const char* what;
        int items, from;
        int32_t key;
        int selected;
        bool handled;
        std::vector<std::string> commands;
    };
    const std::vector<std::string> sel{"sel 0 0"}, ninguno;
    const Caso casos[] = {
        {"Up", 10, 3, kArriba, 2, true, sel},
        {"Down from none", 10, -1, kAbajo, 0, true, sel},
        {"Down", 10, 3, kAbajo, 4, true, sel},
        {"PageDown: 100 / 18 = 5 rows", 10, 1, kAvPag, 6, true, sel},
        {"PageDown near the end: the last", 10, 7, kAvPag, 9, true, sel},
        {"PageDown at the last", 10, 9, kAvPag, 9, true, ninguno},
        {"PageUp near the top: the first", 10, 2, kRePag, 0, true, sel},
        {"PageUp without items", 0, -1, kRePag, -1, true, ninguno},
        {"Enter waits for its release", 10, 3, kIntro, 3, true, ninguno},
        {"Left is the page's outside a popup", 10, 3, 37, 3, false, ninguno},
        {"another key is the page's", 10, 3, 65, 3, false, ninguno},
    };
    for (const Caso& c : casos) {
        Lista& l = Hecha("fontSize=\"16\" paddingInner=\"2\" onSelectedIndexChangedCommand=\"sel\"", c.items);
        l.selectedIndex = c.from;
        pagina.commands.clear();
        bool handled = false;
        l.OnKeyDown(c.key, handled);
        EXPECT_EQ(l.selectedIndex, c.selected) << c.what;
        EXPECT_EQ(handled, c.handled) << c.what;
        EXPECT_EQ(pagina.commands, c.commands) << c.what;
        pagina.DeleteElement(&l);
    }
}

// The selection shown: a PageDown to the last item scrolls it into the view.
TEST_F(ListBoxTest, EnsureItemVisibleScrollsTheSelection)
{
    Lista& l = Hecha("fontSize=\"16\" paddingInner=\"2\"", 20);
    ASSERT_EQ(l.scrollBar.Range(), 260);
    const struct {
        int32_t index, from, position;
    } casos[] = {{0, 100, 0}, {5, 0, 18}, {4, 0, 0}, {19, 0, 260}, {10, 260, 180}, {-1, 100, 0}, {20, 100, 0}};
    for (const auto& c : casos) {
        l.scrollBar.position = c.from;
        l.EnsureItemVisible(c.index);
        EXPECT_EQ(l.scrollBar.position, c.position) << c.index << " from " << c.from;
    }
}

// Up on the first item moves the focus to the element above; in a popup it only reports the key
// handled, and Left and Right are handled too.
TEST_F(ListBoxTest, UpAndDownAtTheEndsMoveTheFocusOutsidePopups)
{
    auto* arriba = new TPDAUIEngineElement;
    arriba->isFocusable = true;
    pagina.AddElement(arriba, nullptr, nullptr);
    Lista& l = Hecha("fontSize=\"16\"", 3);
    l.selectedIndex = 0;
    pagina.SetFocus(&l);
    ASSERT_EQ(pagina.focusedElement, &l);
    bool handled = false;
    l.OnKeyDown(kArriba, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(pagina.focusedElement, arriba);

    pagina.popups.Inserta_En(&l);
    pagina.SetFocus(&l);
    for (int32_t key : {kArriba, 37, 39}) {
        handled = false;
        l.OnKeyDown(key, handled);
        EXPECT_TRUE(handled) << key;
        EXPECT_EQ(pagina.focusedElement, &l) << key;
    }
    l.selectedIndex = 2;
    l.OnKeyDown(kAbajo, handled);
    EXPECT_EQ(pagina.focusedElement, &l);
    pagina.popups.Vacia(false);
}

// Enter pressed and released raises onCommand once, on the release, with the click sound; Space
// and VK_PANE1 release it too; other releases go to the page.
TEST_F(ListBoxTest, EnterRaisesTheCommandOnItsRelease)
{
    Lista& l = Hecha("onCommand=\"go\"", 3);
    bool handled = false;
    l.OnKeyDown(kIntro, handled);
    EXPECT_TRUE(pagina.commands.empty());
    for (int32_t key : {kIntro, kEspacio, int32_t(VK_PANE1)}) {
        handled = false;
        l.OnKeyUp(key, handled);
        EXPECT_TRUE(handled);
    }
    EXPECT_EQ(pagina.commands, (std::vector<std::string>{"go 0 0", "go 0 0", "go 0 0"}));
    EXPECT_EQ(engine.Calls("PlaySound").size(), 3u);
    handled = false;
    l.OnKeyUp(65, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(pagina.commands.size(), 3u);
}

// An index left past the items by their removal counts as none everywhere it is used, and stays
// stored until someone sets it.
TEST_F(ListBoxTest, AStaleSelectedIndexCountsAsNone)
{
    Lista& l = Hecha("fontSize=\"16\" paddingInner=\"2\" onCommand=\"go\" onSelectedIndexChangedCommand=\"sel\"", 10);
    l.selectedIndex = 8;
    l.RemoveItem(9);
    l.RemoveItem(8);
    l.RemoveItem(7);
    l.RemoveItem(50);
    l.SetBounds(0, 0, 100, 100);
    ASSERT_EQ(l.items.Num(), 7);
    EXPECT_EQ(l.SelectedItem(), -1);
    EXPECT_EQ(l.selectedIndex, 8);
    LienzoPrueba lienzo(false, 100, 100);
    l.Paint(lienzo.dc, 0, 0);
    bool handled = false;
    l.OnMouseUp(10, 8 * 18 + 5, 0, handled);
    EXPECT_TRUE(pagina.commands.empty());
    l.scrollBar.position = 30;
    l.EnsureItemVisible(l.selectedIndex);
    EXPECT_EQ(l.scrollBar.position, 0);
    l.OnKeyDown(kAvPag, handled);
    EXPECT_EQ(l.selectedIndex, 4);
    l.selectedIndex = 8;
    l.OnKeyDown(kAbajo, handled);
    EXPECT_EQ(l.selectedIndex, 0);
    EXPECT_EQ(l.Item(7), nullptr);
    EXPECT_EQ(l.Item(-1), nullptr);
    ASSERT_NE(l.Item(6), nullptr);
}

// A negative inner padding or an empty font gives rows below 1 pixel, which count as 1: the
// pages and the scrolling divide by them.
TEST_F(ListBoxTest, RowsOfZeroHeightCountAsOne)
{
    for (const char* atributos : {"fontSize=\"16\" paddingInner=\"-16\"", "fontSize=\"16\" paddingInner=\"-40\"",
                                  "fontSize=\"0\""}) {
        Lista& l = Hecha(atributos, 300);
        EXPECT_EQ(l.Row(), 1) << atributos;
        EXPECT_EQ(l.scrollBar.total, 300) << atributos;
        bool handled = false;
        l.selectedIndex = 0;
        l.OnKeyDown(kAvPag, handled);
        EXPECT_TRUE(handled);
        l.EnsureItemVisible(250);
        l.OnMouseDown(10, 50, 0);
        LienzoPrueba lienzo(false, 100, 100);
        l.Paint(lienzo.dc, 0, 0);
        pagina.DeleteElement(&l);
    }
}

// 100,000 items of a huge indent paint and scroll: item tops and the range in 64 bits.
TEST_F(ListBoxTest, AHundredThousandItems)
{
    Lista& l = Hecha("fontSize=\"16\" paddingInner=\"4\" showCheckBox=\"true\"", 100000);
    for (int i = 0; i < 100000; i += 997) l.items[i].indent = 1000000;
    ASSERT_EQ(l.scrollBar.total, 2000000);
    l.selectedIndex = 99999;
    l.EnsureItemVisible(99999);
    EXPECT_EQ(l.scrollBar.position, l.scrollBar.Range());
    LienzoPrueba lienzo(false, 100, 100);
    l.Paint(lienzo.dc, 0, 0);
    l.OnMouseDown(10, 99, 0);
    EXPECT_EQ(l.selectedIndex, 99999);
    l.OnMouseDown(10, 0, 0);
    EXPECT_EQ(l.selectedIndex, 99995);
}

// The frames of the items and the selected one, check boxes and icons, probed on a canvas.
TEST_F(ListBoxTest, PaintShowsRowsCheckBoxesAndIcons)
{
    Lista& l = Hecha("fontSize=\"16\" paddingInner=\"4\" background=\"#000000\" backgroundItem=\"#FFFFFF\" "
                     "backgroundItemFocus=\"#FFFF00\" borderItemFocus=\"Solid 1 #00FF00\" scrollmode=\"simple\"",
                     3, 10, 10, 80, 60);
    // No texts: the probes see the frames alone.
    for (int i = 0; i < 3; ++i) l.items[i].text = "";
    l.items[0].hasCheckBox = true;
    l.items[1].hasCheckBox = true;
    l.items[1].checked = true;
    l.items[2].image = icono;
    l.items[2].indent = 1;
    l.selectedIndex = 1;
    const uint32_t blanco = En565(kBlanco), rojo = En565(kRojo), verde = En565(kVerde), azul = En565(kAzul),
                   amarillo = En565(kAmarillo), negro = En565(kNegro);
    {
        LienzoPrueba lienzo(false, 100, 100);
        l.Paint(lienzo.dc, 0, 0);
        EXPECT_EQ(lienzo.Pixel(12, 12), rojo);      // item 0's empty box at its top-left
        EXPECT_EQ(lienzo.Pixel(12, 32), verde);     // item 1's checked box
        EXPECT_EQ(lienzo.Pixel(60, 20), blanco);    // rows in backgroundItem
        EXPECT_EQ(lienzo.Pixel(60, 27), negro);     // the list's background between rows
        EXPECT_EQ(lienzo.Pixel(60, 29), verde);     // the selected row's focus border, without focus
        EXPECT_EQ(lienzo.Pixel(60, 35), blanco);
        // Item 2 (top 50) indented by one item height: its icon from x 26 + 2 to 26 + 16 - 2.
        EXPECT_EQ(lienzo.Pixel(30, 54), azul);
        EXPECT_EQ(lienzo.Pixel(24, 54), blanco);
        EXPECT_EQ(lienzo.Pixel(43, 54), blanco);
    }
    pagina.SetFocus(&l);
    {
        LienzoPrueba lienzo(false, 100, 100);
        l.Paint(lienzo.dc, 0, 0);
        EXPECT_EQ(lienzo.Pixel(60, 35), amarillo);  // selected with the focus
        EXPECT_EQ(lienzo.Pixel(60, 20), blanco);
    }
    // Owner-drawn without a combo box: the frames and check boxes, no icon.
    l.ownerDrawn = true;
    LienzoPrueba lienzo(false, 100, 100);
    l.Paint(lienzo.dc, 0, 0);
    EXPECT_EQ(lienzo.Pixel(60, 35), amarillo);
    EXPECT_EQ(lienzo.Pixel(12, 32), verde);
    EXPECT_EQ(lienzo.Pixel(30, 54), blanco);
}

// The list read from the fixture writer's record, at scales 1 and 2, holds every field, and
// writes the same bytes again.
class ListBoxRecordTest : public MountFixture {};

TEST_F(ListBoxRecordTest, CompiledRecordEqualsTheFixtureWritersAndReadsBack)
{
    for (int escala : {1, 2}) {
        AjustesSkinPrueba skin(escala);
        RecordingEngine engine;
        engine.scale = escala;
        TPDAUIEngineElementPage pagina(&engine);
        RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/write_skin_records.py " + Host("data/list.bin") +
                   " --widget listbox --scale " + std::to_string(escala));
        const std::string bytes = Read("data/list.bin");
        ASSERT_FALSE(bytes.empty());
        TFicheroOLMdatos in(kFichLee | kFichBinario, bytes.data(), int32_t(bytes.size()));
        in.Set_Long_Str_Bin(2);
        char marca = 0;
        DString etiqueta;
        in >> marca >> etiqueta;
        EXPECT_EQ(std::string(etiqueta.c_str()), "listbox");
        Lista l;
        l.Load(&engine, &pagina, &pagina, nullptr, &in);
        EXPECT_EQ(in.PosActual(), int64_t(bytes.size()));
        EXPECT_EQ(std::string(l.id.c_str()), "list");
        EXPECT_EQ(l.width, 120 * escala);
        EXPECT_EQ(std::string(l.onCommand.c_str()), "pick");
        EXPECT_EQ(l.selectedIndex, 2);
        EXPECT_TRUE(l.ownerDrawn);
        EXPECT_TRUE(l.showDescription);
        EXPECT_TRUE(l.showCheckBox);
        EXPECT_EQ(l.foregroundItem.color, 0x112233u);
        EXPECT_EQ(l.foregroundItemFocus.color, 0x445566u);
        EXPECT_EQ(l.foregroundItemHover.color, 0x778899u);
        EXPECT_EQ(l.backgroundItem.kind, TPDAUIEngineBackground::kSolid);
        EXPECT_EQ(std::string(l.backgroundItemFocus.imageName.c_str()), "row.rbmp");
        EXPECT_EQ(l.backgroundItemHover.alpha, 7);
        EXPECT_EQ(l.borderItem.width, escala);
        EXPECT_EQ(l.borderItemFocus.style, TPDAUIEngineBorder::kRound);
        EXPECT_EQ(l.borderItemFocus.radius, 6 * escala);
        EXPECT_EQ(l.foregroundItemDescription.color, 0x010203u);
        EXPECT_EQ(l.foregroundItemHoverDescription.color, 0x070809u);
        EXPECT_EQ(std::string(l.onSelectedIndexChangedCommand.c_str()), "sel");
        EXPECT_FALSE(l.scrollBar.trackVisible);
        EXPECT_EQ(l.scrollBar.timerTimeout, 75);
        EXPECT_FALSE(l.scrollBar.smooth);
        EXPECT_TRUE(l.scrollBar.repeat);
        EXPECT_EQ(l.scrollBar.scrollMode, Barra::kSimpleUpDown);
        EXPECT_EQ(l.scrollBar.parent, &l);

        TFicheroOLMdatos f(kFichEscribe | kFichBinario, 256);
        f.Set_Long_Str_Bin(2);
        l.SaveCompiled(f);
        EXPECT_EQ(std::string(f.cPtr() - f.PosActual(), size_t(f.Len())), bytes) << "scale " << escala;
    }
}

// A record cut anywhere reads as far as it goes, the rest zeros and empty texts, and the list
// still lays out, paints and takes the pen and keys.
TEST_F(ListBoxRecordTest, ARecordCutShortReadsWithoutHarm)
{
    RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/write_skin_records.py " + Host("data/list.bin") +
               " --widget listbox");
    const std::string bytes = Read("data/list.bin");
    RecordingEngine engine;
    TPDAUIEngineElementPage pagina(&engine);
    for (size_t n = 0; n < bytes.size(); n += 7) {
        const std::string corto = bytes.substr(0, n);
        TFicheroOLMdatos in(kFichLee | kFichBinario, corto.data(), int32_t(corto.size()));
        in.Set_Long_Str_Bin(2);
        char marca = 0;
        DString etiqueta;
        in >> marca >> etiqueta;
        Lista l;
        l.Load(&engine, &pagina, &pagina, nullptr, &in);
        l.AddItem().text = "a";
        l.SetBounds(0, 0, 50, 40);
        LienzoPrueba lienzo(false, 60, 50);
        l.Paint(lienzo.dc, 0, 0);
        l.OnMouseDown(5, 5, 0);
        bool handled = false;
        l.OnKeyDown(kAvPag, handled);
        l.OnMouseUp(5, 5, 0, handled);
    }
}

TEST_F(ListBoxTest, DetachEmptiesTheItems)
{
    Lista& l = Hecha("", 4);
    l.InsertItem(-3).text = "first";
    l.InsertItem(99).text = "last";
    l.InsertItem(1).text = "second";
    ASSERT_EQ(l.items.Num(), 7);
    EXPECT_EQ(std::string(l.items[0].text.c_str()), "first");
    EXPECT_EQ(std::string(l.items[1].text.c_str()), "second");
    EXPECT_EQ(std::string(l.items[6].text.c_str()), "last");
    l.Detach();
    EXPECT_EQ(l.items.Num(), 0);
    EXPECT_EQ(l.scrollBar.engine, nullptr);
    EXPECT_EQ(l.engine, nullptr);
}

}  // namespace
