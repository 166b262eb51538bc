#include "ui/framework/TPDAUIEngineElementVScrollBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ImagenesPrueba.h"
#include "RecordingEngine.h"
#include "graphics/IDCPrueba.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

using namespace imagenes_prueba;
using Barra = TPDAUIEngineElementVScrollBar;

// The window engine's answer: "auto" takes the large buttons.
class MotorBotonesGrandes : public RecordingEngine {
public:
    bool UseLargeScrollButtons() override { return true; }
};

// A page whose cache holds every common scroll image, each of its own size and colour.
class VScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.soundClick = "click.wav";
        const struct {
            const char* name;
            int w, h;
            uint32_t colour;
        } kImagenes[] = {
            {"commonScrollBackground", 4, 4, kBlanco}, {"commonScrollUp", 16, 16, kRojo},
            {"commonScrollUpPressed", 16, 16, kCian},  {"commonScrollDown", 18, 16, kVerde},
            {"commonScrollDownPressed", 18, 16, kCian}, {"commonScrollUpLarge", 20, 40, kRojo},
            {"commonScrollUpLargePressed", 20, 40, kCian}, {"commonScrollDownLarge", 22, 40, kVerde},
            {"commonScrollDownLargePressed", 22, 40, kCian}, {"commonScrollTrackBack", 4, 4, kAzul},
            {"commonScrollTrack", 4, 4, kAmarillo},    {"commonScrollTrackSimple", 4, 10, kGris},
        };
        for (const auto& i : kImagenes) Pon_Imagen(page.resources, i.name, i.w, i.h, i.colour);
    }

    // A bar of the mode loaded on the page, with no parent, at (0, 0) w by h.
    std::unique_ptr<Barra> Hecha(int32_t mode, int w = 16, int h = 100, TPDAUIEngine* e = nullptr)
    {
        auto b = std::make_unique<Barra>();
        b->scrollMode = mode;
        b->Load(e ? e : &engine, &page, nullptr, nullptr, nullptr);
        b->SetBounds(0, 0, w, h);
        return b;
    }

    RecordingEngine engine;
    TPDAUIEngineElementPage page{&engine};
};

TEST_F(VScrollBarTest, LoadTakesTheImagesWidthAndFocusOfItsMode)
{
    MotorBotonesGrandes grande;
    grande.soundClick = "click.wav";
    struct Caso {
        const char* what;
        int32_t mode;
        TPDAUIEngine* engine;
        int32_t effective, width;
        bool focusable, buttons, large, simple;
    };
    const Caso casos[] = {
        {"default: the down button's width", Barra::kDefault, nullptr, Barra::kDefault, 18, false, true, false, false},
        {"simple: no buttons", Barra::kSimple, nullptr, Barra::kSimple, 16, true, false, false, false},
        {"simpleupdown: large down plus the strip", Barra::kSimpleUpDown, nullptr, Barra::kSimpleUpDown, 26, true,
         true, true, true},
        {"auto without large buttons is simple", Barra::kAuto, nullptr, Barra::kSimple, 16, true, false, false, false},
        {"auto with large buttons is simpleupdown", Barra::kAuto, &grande, Barra::kSimpleUpDown, 26, true, true, true,
         true},
        {"a mode outside 1..3 keeps the rest", 7, nullptr, 7, 16, false, false, false, false},
    };
    for (const Caso& c : casos) {
        auto b = Hecha(c.mode, 16, 100, c.engine);
        EXPECT_EQ(b->effectiveMode, c.effective) << c.what;
        EXPECT_EQ(b->minimumWidth, c.width) << c.what;
        EXPECT_EQ(b->isFocusable, c.focusable) << c.what;
        EXPECT_EQ(b->imageUp != nullptr, c.buttons) << c.what;
        EXPECT_EQ(b->imageDownPressed != nullptr, c.buttons) << c.what;
        EXPECT_EQ(b->imageUpLarge != nullptr, c.large) << c.what;
        EXPECT_EQ(b->imageTrackSimple != nullptr, c.simple) << c.what;
        EXPECT_EQ(b->imageTrackBack != nullptr, c.mode >= 0 && c.mode <= 3) << c.what;
        // Every mode takes the scroll background.
        EXPECT_EQ(b->backgrounds[Barra::kNormal].kind, TPDAUIEngineBackground::kStretched) << c.what;
        EXPECT_EQ(std::string(b->backgrounds[Barra::kNormal].imageName.c_str()), "commonScrollBackground");
        EXPECT_NE(b->backgrounds[Barra::kNormal].image, nullptr) << c.what;
        EXPECT_EQ(std::string(b->onCommandSound.c_str()), "click.wav");
    }
}

// The thumb's length and top on a track, in 64 bits, the position held within the range.
TEST_F(VScrollBarTest, ThumbLengthAndTop)
{
    struct Caso {
        const char* what;
        int32_t total, page, position;
        int64_t length, top, thumbLength;
    };
    const Caso casos[] = {
        {"position 100 of 100 on 100 pixels", 150, 50, 100, 100, 10 + 66, 33},
        {"position 0", 150, 50, 0, 100, 10, 33},
        {"halfway", 150, 50, 50, 100, 10 + 33, 33},
        {"total 0: the shortest thumb at the top", 0, 50, 0, 100, 10, 20},
        {"page above total", 50, 150, 0, 100, 10, 300},
        {"a track shorter than the shortest thumb", 150, 50, 100, 10, 10 - 11, 20},
        {"sizes past 32 bits when multiplied", 2000000000, 1000000000, 1000000000, 1000, 10 + 499, 500},
        {"a position beyond the range counts as its end", 150, 50, 9999, 100, 10 + 66, 33},
        {"a negative position as 0", 150, 50, -5, 100, 10, 33},
    };
    Barra b;
    for (const Caso& c : casos) {
        b.total = c.total;
        b.pageSize = c.page;
        b.position = c.position;
        int64_t top = 0, length = 0;
        b.Pulgar(10, c.length, top, length);
        EXPECT_EQ(length, c.thumbLength) << c.what;
        EXPECT_EQ(top, c.top) << c.what;
    }
}

TEST_F(VScrollBarTest, RangeIsTotalLessPageOrZero)
{
    const struct {
        int32_t total, page, range;
    } casos[] = {{150, 50, 100}, {50, 150, 0}, {0, 0, 0}, {-5, -10, 5}, {2147483647, -2147483647 - 1, 2147483647}};
    Barra b;
    for (const auto& c : casos) {
        b.total = c.total;
        b.pageSize = c.page;
        EXPECT_EQ(b.Range(), c.range) << c.total << " " << c.page;
        EXPECT_EQ(b.Limitada(-1), 0);
        EXPECT_EQ(b.Limitada(int64_t(1) << 40), c.range);
    }
}

// Whatever the buttons, the wheel, the timer and drags far outside the track do, a "default"
// bar over total 150 and page 50 stays within 0..100.
TEST_F(VScrollBarTest, ThePositionNeverLeavesItsRange)
{
    auto b = Hecha(Barra::kDefault, 16, 100);
    b->total = 150;
    b->pageSize = 50;
    b->repeat = true;
    bool handled = false;
    const auto dentro = [&](const char* what) {
        EXPECT_GE(b->position, 0) << what;
        EXPECT_LE(b->position, 100) << what;
    };
    for (int i = 0; i < 10; ++i) {
        b->OnMouseDown(0, 95, 0);
        b->OnTimer();
        dentro("down and timer");
    }
    b->OnMouseUp(0, 95, 0, handled);
    EXPECT_EQ(b->position, 100);
    for (int i = 0; i < 10; ++i) {
        b->OnMouseWheel(0, 0, -120);
        dentro("wheel up");
    }
    EXPECT_EQ(b->position, 0);
    for (int y : {32767, -32767, 50, 32767}) {
        b->OnMouseDown(0, 50, 0);
        b->OnMouseMove(0, y, 0);
        dentro("drag");
        b->OnMouseUp(0, y, 0, handled);
    }
    EXPECT_EQ(b->position, 100);
    for (int i = 0; i < 10; ++i) {
        b->OnMouseDown(0, 2, 0);
        b->OnTimer();
        dentro("up and timer");
    }
    EXPECT_EQ(b->position, 0);
}

// A drag moves in whole percents of the range: one pixel on a long track moves by nothing until
// the pen has gone 1 % of the free track.
TEST_F(VScrollBarTest, ADragMovesInWholePercents)
{
    // Track 16 .. 216 (200 pixels), thumb 20, free 180: 1 % is 1.8 pixels.
    auto b = Hecha(Barra::kDefault, 16, 232);
    b->total = 100000;
    b->pageSize = 1000;
    b->OnMouseDown(0, 100, 0);
    ASSERT_TRUE(b->dragging);
    EXPECT_EQ(b->dragGrabOffset, 100 - 16);
    EXPECT_TRUE(engine.Calls("PlaySound").empty());  // the track makes no sound
    const struct {
        int y;
        int32_t position;
    } pasos[] = {{101, 0}, {102, 990}, {118, 9900}, {99, 0}, {32767, 99000}, {-32767, 0}};
    for (const auto& p : pasos) {
        b->OnMouseMove(0, p.y, 0);
        EXPECT_EQ(b->position, p.position) << p.y;
    }
    // A range of a billion pixels times the percents of a pen far below the track passes 32 bits.
    b->total = 2000000000;
    b->pageSize = 1000000000;
    b->OnMouseMove(0, 32767, 0);
    EXPECT_EQ(b->position, 1000000000);
    b->OnMouseMove(0, 101, 0);  // the thumb of 100 pixels leaves 100 free: a pixel is 1 %
    EXPECT_EQ(b->position, 10000000);
    bool handled = false;
    b->OnMouseUp(0, 0, 0, handled);
    EXPECT_FALSE(b->dragging);
    EXPECT_EQ(b->dragGrabOffset, 0);
    // After the pen-up a move does nothing; a hidden track starts no drag.
    b->OnMouseMove(0, 200, 0);
    EXPECT_EQ(b->position, 10000000);
    b->trackVisible = false;
    b->OnMouseDown(0, 100, 0);
    EXPECT_FALSE(b->dragging);
}

// The buttons of "default": a sound, the pressed flag, the repeating timer at its time-out, one
// step per tap and per tick, everything ended by the pen-up; "simple" ignores the pen.
TEST_F(VScrollBarTest, ButtonsStepAndRepeat)
{
    auto b = Hecha(Barra::kDefault, 16, 100);
    b->repeat = true;
    b->OnMouseDown(0, 90, 0);
    EXPECT_TRUE(b->downPressed);
    EXPECT_EQ(b->position, 17);
    EXPECT_EQ(engine.Calls("PlaySound"), std::vector<std::string>{"PlaySound click.wav"});
    EXPECT_EQ(engine.Calls("SetTimer").size(), 1u);
    EXPECT_EQ(engine.Calls("SetTimer")[0], "SetTimer " + std::to_string(b->number) + " 100");
    b->OnTimer();
    EXPECT_EQ(b->position, 34);
    bool handled = false;
    b->OnMouseUp(0, 90, 0, handled);
    EXPECT_FALSE(b->downPressed);
    EXPECT_EQ(engine.Calls("KillTimer").size(), 1u);
    b->OnTimer();
    EXPECT_EQ(b->position, 34);
    b->OnMouseDown(0, 3, 0);
    EXPECT_TRUE(b->upPressed);
    EXPECT_EQ(b->position, 17);
    b->OnMouseUp(0, 3, 0, handled);

    // A time-out of 0 or less starts no timer: the tap moves once.
    engine.calls.clear();
    b->timerTimeout = -1;
    b->OnMouseDown(0, 90, 0);
    EXPECT_TRUE(engine.Calls("SetTimer").empty());
    EXPECT_EQ(b->position, 34);
    b->OnMouseUp(0, 90, 0, handled);

    // Content that fits: no reaction.
    b->total = 40;
    b->OnMouseDown(0, 90, 0);
    EXPECT_FALSE(b->downPressed);
    auto s = Hecha(Barra::kSimple);
    s->OnMouseDown(0, 90, 0);
    EXPECT_EQ(s->position, 0);
    EXPECT_FALSE(s->downPressed);
}

// "auto" on the window engine behaves as "simpleupdown": the upper half steps up, the lower half
// down, and the exact middle does nothing.
TEST_F(VScrollBarTest, SimpleUpDownHalves)
{
    MotorBotonesGrandes grande;
    grande.soundClick = "";
    TPDAUIEngineElementPage pagina(&grande);
    for (const char* n : {"commonScrollUpLarge", "commonScrollDownLarge"}) Pon_Imagen(pagina.resources, n, 16, 16, kRojo);
    Barra b;
    b.Load(&grande, &pagina, nullptr, nullptr, nullptr);
    b.SetBounds(0, 0, 16, 100);
    ASSERT_EQ(b.effectiveMode, Barra::kSimpleUpDown);
    b.position = 50;
    bool handled = false;
    const struct {
        int y;
        int32_t position;
        bool up, down;
    } casos[] = {{49, 33, true, false}, {51, 50, false, true}, {50, 50, false, false}};
    for (const auto& c : casos) {
        b.OnMouseDown(0, c.y, 0);
        EXPECT_EQ(b.upPressed, c.up) << c.y;
        EXPECT_EQ(b.downPressed, c.down) << c.y;
        EXPECT_EQ(b.position, c.position) << c.y;
        b.OnMouseUp(0, c.y, 0, handled);
    }
    // An empty sound name plays nothing.
    EXPECT_TRUE(grande.Calls("PlaySound").empty());
}

// With smooth off in a scrolling box the buttons and the drag stop at the children's tops
// (less the box's top padding); a down tap on the last child's stop changes nothing.
TEST_F(VScrollBarTest, NonSmoothStopsAreTheChildrensTops)
{
    TPDAUIEngineXml node;
    ASSERT_TRUE(node.Parse("<box layout=\"VerticalScroll\" smothScroll=\"false\" scrollmode=\"default\" "
                           "paddingTop=\"5\"><box minimumHeight=\"40\" /><box minimumHeight=\"40\" />"
                           "<box minimumHeight=\"60\" /></box>"));
    TPDAUIEngineElementBox caja;
    caja.Load(&engine, &page, nullptr, &node, nullptr);
    caja.SetBounds(0, 0, 100, 60);
    ASSERT_NE(caja.scrollBar, nullptr);
    Barra& b = *caja.scrollBar;
    ASSERT_TRUE(b.visible);
    ASSERT_EQ(b.Range(), 85);
    bool handled = false;
    const auto tap = [&](int y) {
        b.OnMouseDown(0, y, 0);
        b.OnMouseUp(0, y, 0, handled);
        return b.position;
    };
    EXPECT_EQ(tap(55), 40);
    EXPECT_EQ(tap(55), 80);
    EXPECT_EQ(tap(55), 80);  // on the last child's stop
    EXPECT_EQ(tap(2), 40);
    EXPECT_EQ(tap(2), 0);
    EXPECT_EQ(tap(2), 0);    // on the first
    // A drag takes the first stop at or below its target.
    b.OnMouseDown(0, 30, 0);
    b.OnMouseMove(0, 31, 0);
    EXPECT_EQ(b.position, 40);
    b.OnMouseMove(0, 30, 0);
    EXPECT_EQ(b.position, 0);
    b.OnMouseUp(0, 30, 0, handled);
}

TEST_F(VScrollBarTest, KeysStepWhenEnabled)
{
    struct Caso {
        const char* what;
        bool enabled;
        int32_t key, start, position;
        bool handled;
    };
    const Caso casos[] = {
        {"Up at 0 stays and is handled", true, 38, 0, 0, true},
        {"Down steps", true, 40, 0, 17, true},
        {"Down at the end stays", true, 40, 100, 100, true},
        {"Up steps", true, 38, 50, 33, true},
        {"another key is the parent's", true, 37, 50, 50, false},
        {"disabled: the parent's", false, 40, 0, 0, false},
    };
    for (const Caso& c : casos) {
        auto b = Hecha(Barra::kSimple);
        b->enabled = c.enabled;
        b->position = c.start;
        bool handled = false;
        b->OnKeyDown(c.key, handled);
        EXPECT_EQ(b->position, c.position) << c.what;
        EXPECT_EQ(handled, c.handled) << c.what;
    }
}

// The looks of the three styles, probed on a canvas: the buttons, the thumb's body and grip,
// the pressed buttons, the focus border, the halves and the position strip.
TEST_F(VScrollBarTest, EachModePaintsItsParts)
{
    const uint32_t blanco = En565(kBlanco), rojo = En565(kRojo), verde = En565(kVerde), azul = En565(kAzul),
                   amarillo = En565(kAmarillo), cian = En565(kCian), gris = En565(kGris);
    {
        // "default", 18 wide: the track runs 18 .. 82 (64 pixels), thumb max(20, 21) = 21 at 18.
        auto b = Hecha(Barra::kDefault, 18, 100);
        LienzoPrueba l(false, 40, 120);
        b->Paint(l.dc, 10, 10);
        EXPECT_EQ(l.Pixel(12, 12), rojo);          // up, at the offset
        EXPECT_EQ(l.Pixel(12, 105), verde);        // down
        EXPECT_EQ(l.Pixel(11, 30), azul);          // the thumb's body
        EXPECT_EQ(l.Pixel(19, 38), amarillo);      // its grip, centred
        EXPECT_EQ(l.Pixel(19, 70), blanco);        // the background below it
        EXPECT_EQ(l.Pixel(5, 50), blanco);         // nothing left of the bar
        b->upPressed = true;
        b->position = 100;
        b->Paint(l.dc, 10, 10);
        EXPECT_EQ(l.Pixel(12, 12), cian);
        EXPECT_EQ(l.Pixel(11, 85), azul);          // the thumb at the end
        EXPECT_EQ(l.Pixel(11, 30), blanco);
        // The content fits: the background alone.
        b->total = 50;
        b->Paint(l.dc, 10, 10);
        EXPECT_EQ(l.Distintos(TRectIG(10, 10, 28, 110), blanco), 0);
    }
    {
        // "simple": the whole inner height, thumb 33 at 66 for position 100; the focus border.
        auto b = Hecha(Barra::kSimple, 16, 100);
        b->position = 100;
        LienzoPrueba l(false, 20, 100);
        b->Paint(l.dc, 0, 0);
        EXPECT_EQ(l.Pixel(2, 70), azul);
        EXPECT_EQ(l.Pixel(2, 60), blanco);
        EXPECT_EQ(l.Pixel(0, 0), blanco);
        page.focusedElement = b.get();
        b->Paint(l.dc, 0, 0);
        EXPECT_EQ(l.Pixel(0, 0), En565(kNegro));
        EXPECT_EQ(l.Pixel(2, 60), blanco);
        page.focusedElement = nullptr;
        b->total = 0;
        b->Paint(l.dc, 0, 0);
        EXPECT_EQ(l.Distintos(TRectIG(0, 0, 16, 100), blanco), 0);
    }
    {
        // "simpleupdown", 26 wide with a strip 4 wide: halves from x 4, the strip 0..33.
        auto b = Hecha(Barra::kSimpleUpDown, 26, 100);
        LienzoPrueba l(false, 30, 100);
        b->Paint(l.dc, 0, 0);
        EXPECT_EQ(l.Pixel(10, 10), rojo);
        EXPECT_EQ(l.Pixel(10, 90), verde);
        EXPECT_EQ(l.Pixel(2, 10), gris);
        EXPECT_EQ(l.Pixel(2, 40), blanco);
        b->downPressed = true;
        b->position = 100;
        b->Paint(l.dc, 0, 0);
        EXPECT_EQ(l.Pixel(10, 90), cian);
        EXPECT_EQ(l.Pixel(2, 80), gris);
    }
}

TEST_F(VScrollBarTest, CopyFromTakesTheBarsState)
{
    auto a = Hecha(Barra::kDefault);
    a->total = 900;
    a->pageSize = 90;
    a->position = 45;
    a->step = 9;
    a->trackVisible = false;
    a->repeat = true;
    a->smooth = false;
    a->dragging = true;
    Barra b;
    b.CopyFrom(*a);
    EXPECT_EQ(b.effectiveMode, Barra::kDefault);
    EXPECT_EQ(b.total, 900);
    EXPECT_EQ(b.pageSize, 90);
    EXPECT_EQ(b.position, 45);
    EXPECT_EQ(b.step, 9);
    EXPECT_FALSE(b.trackVisible);
    EXPECT_TRUE(b.repeat);
    EXPECT_FALSE(b.smooth);
    EXPECT_TRUE(b.dragging);
    EXPECT_EQ(b.imageUp, a->imageUp);
    EXPECT_EQ(b.imageDownPressed, a->imageDownPressed);
    EXPECT_EQ(b.imageTrack, a->imageTrack);
    EXPECT_EQ(b.minimumWidth, 18);
}

}  // namespace
