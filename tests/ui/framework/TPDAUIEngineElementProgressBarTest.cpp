#include "ui/framework/TPDAUIEngineElementProgressBar.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "AjustesSkinPrueba.h"
#include "WidgetPrueba.h"
#include "graphics/IDCPrueba.h"
#include "ui/framework/TPDAUIEngineElementTrackBar.h"

namespace {

using Progress = TPDAUIEngineElementProgressBar;
using Track = TPDAUIEngineElementTrackBar;

constexpr uint32_t kRojo = 0x0000F8;  // red as the 16-bit canvas reads it back (0xBBGGRR)
constexpr uint32_t kBlanco = 0xF8FCF8;  // white read back

class ProgressBarTest : public WidgetPrueba {
protected:
    // The columns (LeftToRight) or rows (BottomToTop) of the 100 by 20 bar that show the red fill.
    int Relleno(Progress& b)
    {
        LienzoPrueba lienzo(false, 120, 40);
        b.Paint(lienzo.dc, 0, 0);
        int n = 0;
        if (b.direction == Progress::kBottomToTop) {
            for (int y = 0; y < 40; ++y) n += lienzo.Pixel(50, y) == kRojo;
        } else {
            for (int x = 0; x < 120; ++x) n += lienzo.Pixel(x, 10) == kRojo;
        }
        return n;
    }
    TDibIG rojo;
};

// The value is brought within its bounds and stored; the fill is value / maximum of the content,
// whatever the minimum, computed in 64 bits and kept within the content and the image.
TEST_F(ProgressBarTest, TheFillIsTheValueOverTheMaximumWithinTheBar)
{
    Imagen_De(rojo, 10, 20, 0xFF0000, 0xFF0000);
    struct Caso {
        int32_t value, minimum, maximum;
        int32_t stored;
        int filled;
    };
    const Caso casos[] = {
        {50, 0, 100, 50, 50},      {150, 0, 100, 100, 100},  {-5, 0, 100, 0, 0},
        {20, 20, 100, 20, 20},     // a fifth: value / maximum, not (value - minimum) / range
        {INT32_MAX, 0, 100, 100, 100}, {INT32_MIN, 0, 100, 0, 0},
        {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, 100}, {5, 0, 0, 0, 0},
        {-20, -40, -10, -20, 100}, // a negative maximum: the fill stays within the bar
        {50, 80, 20, 80, 100},     // the minimum above the maximum wins
    };
    for (const Caso& c : casos) {
        Progress* b = Carga<Progress>("<progressbar />");
        b->image = &rojo;
        b->SetBounds(0, 0, 100, 20);
        b->value = c.value;
        b->minimum = c.minimum;
        b->maximum = c.maximum;
        EXPECT_EQ(Relleno(*b), c.filled) << c.value << " " << c.minimum << ".." << c.maximum;
        EXPECT_EQ(b->value, c.stored) << c.value;
    }
}

// BottomToTop fills from the bottom, one pixel left of the content; RightToLeft and TopToBottom
// draw no fill; without an image only the background and the border are painted.
TEST_F(ProgressBarTest, DirectionsAndTheBarWithoutAnImage)
{
    Imagen_De(rojo, 10, 20, 0xFF0000, 0xFF0000);
    Progress* b = Carga<Progress>("<progressbar value=\"25\" direction=\"BottomToTop\" />");
    EXPECT_EQ(b->direction, Progress::kBottomToTop);
    b->image = &rojo;
    b->SetBounds(0, 0, 100, 20);
    LienzoPrueba lienzo(false, 120, 40);
    b->Paint(lienzo.dc, 10, 10);
    EXPECT_EQ(lienzo.Pixel(9, 28), kRojo);     // one pixel left of the content
    EXPECT_EQ(lienzo.Pixel(108, 28), kRojo);
    EXPECT_EQ(lienzo.Pixel(109, 28), kBlanco);
    EXPECT_EQ(lienzo.Pixel(50, 25), kRojo);    // 5 rows of 20: 25..29
    EXPECT_EQ(lienzo.Pixel(50, 24), kBlanco);
    for (const char* d : {"RightToLeft", "TopToBottom"}) {
        Progress* n = Carga<Progress>(std::string("<progressbar value=\"50\" direction=\"") + d + "\" />");
        n->image = &rojo;
        n->SetBounds(0, 0, 100, 20);
        EXPECT_EQ(Relleno(*n), 0) << d;
    }
    Progress* otro = Carga<Progress>("<progressbar direction=\"Diagonal\" value=\"7\" increment=\"3\" />");
    EXPECT_EQ(otro->direction, Progress::kLeftToRight);
    EXPECT_EQ(otro->increment, 3);
    Progress* sin = Carga<Progress>("<progressbar value=\"50\" background=\"#00FF00\" />");
    sin->SetBounds(0, 0, 100, 20);
    LienzoPrueba vacio(false, 120, 40);
    sin->Paint(vacio.dc, 0, 0);
    EXPECT_EQ(vacio.Distintos(TRectIG(0, 0, 100, 20), 0x00FC00), 0);
}

// With an image the preferred size is the image's times the scale plus the borders, even below
// the minimum; without one the label's size within the limits.
TEST_F(ProgressBarTest, PreferredSizes)
{
    engine.scale = 2;
    Imagen_De(rojo, 30, 10, 0xFF0000, 0xFF0000);
    Progress* b = Carga<Progress>("<progressbar border=\"Solid 1 #000000\" minimumHeight=\"40\" />");
    b->image = &rojo;
    EXPECT_EQ(b->GetPreferredHeight(100), 20 + 2 * 2);
    EXPECT_EQ(b->GetPreferredWidth(100), 60 + 2 * 2);
    b->image = nullptr;
    b->label = "abc";
    EXPECT_EQ(b->GetPreferredHeight(100), 80);
    EXPECT_EQ(b->GetPreferredWidth(100), 32);     // the minimum of 16 times the scale
    b->label = "abcdefgh";
    EXPECT_EQ(b->GetPreferredWidth(100), 64 + 4);
}

using TrackBarTest = ProgressBarTest;

// The thumb moves (L - T) x (value - minimum) / (maximum - minimum) along the content; the value
// is clamped and stored; bounds without a range leave the thumb at the start.
TEST_F(TrackBarTest, TheThumbSitsAtTheValuesPlace)
{
    Imagen_De(rojo, 16, 20, 0xFF0000, 0xFF0000);
    struct Caso {
        int32_t value, minimum, maximum;
        int32_t stored;
        int left;
    };
    const Caso casos[] = {{50, 0, 100, 50, 42},   {150, 0, 100, 100, 84}, {-3, 0, 100, 0, 0},
                          {5, 5, 5, 5, 0},        {7, 10, 0, 10, 0},      {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, 84},
                          {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, 0}};
    for (const Caso& c : casos) {
        Track* t = Carga<Track>("<trackbar />");
        t->image = &rojo;
        t->SetBounds(0, 0, 100, 20);
        t->value = c.value;
        t->minimum = c.minimum;
        t->maximum = c.maximum;
        LienzoPrueba lienzo(false, 120, 40);
        t->Paint(lienzo.dc, 0, 0);
        EXPECT_EQ(t->value, c.stored) << c.value;
        int l = -1;
        for (int x = 0; x < 120 && l < 0; ++x)
            if (lienzo.Pixel(x, 10) == kRojo) l = x;
        EXPECT_EQ(l, c.left) << c.value << " " << c.minimum << ".." << c.maximum;
        EXPECT_EQ(lienzo.Pixel(l + 15, 10), kRojo);
        EXPECT_EQ(lienzo.Pixel(l + 16, 10), kBlanco);
    }
    // A bar taller than wide runs down, the minimum at the top.
    Track* v = Carga<Track>("<trackbar value=\"100\" />");
    v->image = &rojo;
    v->SetBounds(0, 0, 16, 100);
    LienzoPrueba lienzo(false, 40, 120);
    v->Paint(lienzo.dc, 0, 0);
    EXPECT_EQ(lienzo.Pixel(8, 79), kBlanco);
    EXPECT_EQ(lienzo.Pixel(8, 80), kRojo);
    EXPECT_EQ(lienzo.Pixel(8, 99), kRojo);
}

}  // namespace
