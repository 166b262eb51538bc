// The drawing operations of the context: what reaches the device (seen through the recording
// double of the drawing service), what the rasteriser draws (small goldens), and the order in
// which the back ends are chosen.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AyudasVelantis.h"
#include "IDCPrueba.h"
#include "LienzoRaster.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/IDCvar.h"
#include "graphics/TAdvRenderizer.h"
#include "platform/gdi/GdiRecordFake.h"

namespace {

using Kind = plat::DrawnCall::Kind;

// The points of a call as "x,y x,y ...".
std::string Pts(const plat::DrawnCall& c)
{
    std::string s;
    // The separator goes in only once s holds something, so the text has no leading or trailing
    // space and can be compared whole or by prefix; a call without points gives an empty string.
    for (const plat::POINT& p : c.points) s += (s.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
    return s;
}

// A context painting on the memory device of a 24-bit 200 x 200 bitmap (no rasteriser), with
// the recorder listening.
template <class Contexto>
struct DispositivoDe {
    // Members are built before this body runs, so the recorder already exists when BeginPaint
    // hands the memory device to the context. The bitmap has to be selected first, since a new
    // memory device has only a 1 x 1 monochrome bitmap to draw on.
    DispositivoDe()
    {
        plat::BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(plat::BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 200;
        // A negative height makes the bitmap top-down: row 0 is the top row, as in the device
        // coordinates the tests use.
        info.bmiHeader.biHeight = -200;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        void* bits = nullptr;
        bmp = plat::CreateDIBSection(nullptr, &info, plat::DIB_RGB_COLORS, &bits, nullptr, 0);
        mem = plat::CreateCompatibleDC(nullptr);
        antes = plat::SelectObject(mem, static_cast<plat::HGDIOBJ>(bmp));
        dc.BeginPaint(mem);
    }
    // Undoes the set-up in reverse. Painting ends while the device still exists, and the former
    // bitmap is selected back before the deletion because GDI does not delete a bitmap that is
    // still selected into a device.
    ~DispositivoDe()
    {
        dc.EndPaint();
        plat::SelectObject(mem, antes);
        plat::DeleteObject(bmp);
        plat::DeleteDC(mem);
    }
    std::vector<plat::DrawnCall> Of(Kind k) const { return rec.Of(k); }

    plat::HBITMAP bmp;
    plat::HDC mem;
    // The object that was selected in mem before bmp; the destructor needs it to release bmp.
    plat::HGDIOBJ antes;
    Contexto dc;
    plat::GdiRecordFake rec;
};
using Dispositivo = DispositivoDe<IDCPrueba>;

// The number of segments depends on the radius, and the ring repeats its first point at the end,
// so each count is the segments plus one: 16 segments at radius 15, 32 at 16 and still at 300, 128
// at 301 and 256 at 601. The pairs 15/16 and 300/301 pin both sides of a threshold.
TEST(IDCDrawingDevice, CircleRingsGrowWithTheRadius)
{
    const struct {
        double radius;
        size_t points;
    } casos[] = {{15, 17}, {16, 33}, {300, 33}, {301, 129}, {601, 257}};
    for (const auto& c : casos) {
        Dispositivo d;
        d.dc.Circle(100, 100, c.radius);
        const auto lines = d.Of(Kind::Polyline);
        ASSERT_EQ(lines.size(), 1u) << c.radius;
        EXPECT_EQ(lines[0].points.size(), c.points);
        EXPECT_EQ(lines[0].points.front().x, lines[0].points.back().x);
        EXPECT_EQ(lines[0].points.front().y, lines[0].points.back().y);
        // The ring starts at angle 0, so its first point is the centre moved right by the whole
        // radius.
        EXPECT_EQ(lines[0].points[0].x, 100 + int(c.radius));
    }
    Dispositivo d;
    // Radius 1, a NaN and an infinite radius must leave no call at all. They run before the 1.5
    // case on the same recorder, so the empty check covers the three together.
    d.dc.CircleSolid(TPointIG(50, 50), 1.0);
    d.dc.CircleSolid(TPointIG(50, 50), std::nan(""));
    d.dc.Circle(50, 50, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(d.rec.calls.empty());
    d.dc.CircleSolid(TPointIG(50, 50), 1.5);
    const auto fills = d.Of(Kind::Polygon);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].points.size(), 17u);
    EXPECT_EQ(Pts(fills[0]).substr(0, 11), "51,50 50,50");  // radius 1: trunc(cos(pi/8)) = 0
}

TEST(IDCDrawingDevice, PolylinesAndPerPointColours)
{
    Dispositivo d;
    // A single point makes no segment, so nothing may reach the device.
    const TPointIG uno[1] = {TPointIG(1, 1)};
    d.dc.Polyline(uno, 1);
    EXPECT_TRUE(d.rec.calls.empty());

    const TPointIG p[3] = {TPointIG(10, 10), TPointIG(60, 10), TPointIG(60, 60)};
    const TColorIG colores[3] = {TColorIG(0x0000FF), TColorIG(0x00FF00), TColorIG(0xFF0000)};
    // Three points make two segments, each its own device call so that the pen can change between
    // them. As a segment takes the colour of its end point, colores[0] shows up in neither pen.
    d.dc.Polyline(p, 3, colores, 2, false);
    const auto lines = d.Of(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    // Each segment in its end point's colour, drawn from the end back to the current point.
    EXPECT_EQ(lines[0].penColour, 0x00FF00u);
    EXPECT_EQ(Pts(lines[0]), "60,10 10,10");
    EXPECT_EQ(lines[1].penColour, 0xFF0000u);
    EXPECT_EQ(Pts(lines[1]), "60,60 60,10");
    EXPECT_EQ(lines[1].penWidth, 2);
    // Although each segment is sent from its end back to its start, the current point must finish
    // on the last point of the line, not on the start of the last segment.
    EXPECT_EQ(d.dc.Punto_Actual(), TPointIG(60, 60));

    d.rec.calls.clear();
    const TPointIG q[5] = {TPointIG(0, 0), TPointIG(5, 0), TPointIG(9, 9), TPointIG(1, 2), TPointIG(3, 4)};
    // The first run takes two points and is drawn. The -1 ends the whole call, so the valid run of
    // 3 after it is not drawn either.
    const int counts[3] = {2, -1, 3};
    d.dc.PolyPolyline(q, counts, 3);  // stops at the negative count
    ASSERT_EQ(d.Of(Kind::Polyline).size(), 1u);
    EXPECT_EQ(Pts(d.Of(Kind::Polyline)[0]), "0,0 5,0");
}

// The pen of each polyline as "width:colour points".
std::vector<std::string> Trazos(const Dispositivo& d)
{
    std::vector<std::string> v;
    // Only polylines are listed, in the order they were recorded, so a comparison with this list
    // also checks that the wide passes come before the ties or dashes laid over them.
    for (const auto& c : d.Of(Kind::Polyline))
        v.push_back(std::to_string(c.penWidth) + ":" + std::to_string(c.penColour) + " " + Pts(c));
    return v;
}

TEST(IDCDrawingDevice, CompoundStyles)
{
    // Pen blue (255), brush green (65280); each pass and mark as "width:colour points".
    const std::vector<TPointIG> corta = {TPointIG(0, 10), TPointIG(100, 10)};
    // Numbers behind the expected strokes: the rail of width 12 has a centre line of 12 / 3 = 4
    // and ties of 12 / 4 = 3 that reach 12 to each side. Its 100 pixels take 100 / 20 = 5 ties, at
    // x = 20 to 100, with none on the end point 120. The dashed line of 200 pixels is cut into six
    // parts of 33.3 and every other one is drawn: 0 to 33, 66 to 100 and 133 to 166. The 3000
    // pixel segment would need 3000 / 20 = 150 ties.
    const struct {
        const char* name;
        int style, width;
        std::vector<TPointIG> points;
        std::vector<std::string> trazos;
    } casos[] = {
        {"rail: ties every 20 pixels, 12 either side", 9, 12, {TPointIG(20, 50), TPointIG(120, 50)},
         {"4:255 20,50 120,50", "3:255 20,38 20,62", "3:255 40,38 40,62", "3:255 60,38 60,62", "3:255 80,38 80,62",
          "3:255 100,38 100,62"}},
        // Dashes of width trunc(30 x 0.6666666666666666) = 20; ends truncated toward zero.
        {"alternate dashes", 8, 30, {TPointIG(0, 100), TPointIG(200, 100)},
         {"30:255 0,100 200,100", "15:65280 0,100 200,100", "20:255 0,100 33,100", "20:255 66,100 100,100",
          "20:255 133,100 166,100"}},
        // 150 ties would be needed on the first segment: it gets none, the second its five.
        {"long segment skips its ties only", 10, 20, {TPointIG(0, 10), TPointIG(3000, 10), TPointIG(3000, 110)},
         {"20:255 0,10 3000,10 3000,110", "10:65280 0,10 3000,10 3000,110", "5:255 3020,10 2980,10",
          "5:255 3020,30 2980,30", "5:255 3020,50 2980,50", "5:255 3020,70 2980,70", "5:255 3020,90 2980,90"}},
        {"double too thin: plain", 6, 2, corta, {"2:255 0,10 100,10"}},
        {"double", 6, 10, corta, {"10:255 0,10 100,10", "7:65280 0,10 100,10"}},
        {"double fat", 7, 12, corta, {"12:255 0,10 100,10", "3:65280 0,10 100,10"}},
        {"brush band", 1234, 10, corta, {"6:65280 0,10 100,10"}},
        {"wall ticks on one side", 11, 12, corta,
         {"4:255 0,10 100,10", "3:255 0,10 0,22", "3:255 20,10 20,22", "3:255 40,10 40,22", "3:255 60,10 60,22",
          "3:255 80,10 80,22"}},
        {"style 12: plain", 12, 8, corta, {"8:255 0,10 100,10"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        Dispositivo d;
        d.dc.SetBrush(TColorIG(0x00FF00));
        d.dc.SetPen(TColorIG(0x0000FF), c.width, c.style);
        // The width is passed here as well as to SetPen, and the null colour array leaves the
        // strokes to the pen and brush colours set above.
        d.dc.Polyline(c.points.data(), int(c.points.size()), nullptr, c.width, false);
        EXPECT_EQ(Trazos(d), c.trazos);
        // Drawing a compound style takes several pens of other widths and colours; the style the
        // caller chose must still be the one reported afterwards.
        EXPECT_EQ(d.dc.Estilo_Ext(), c.style);
    }
}

TEST(IDCDrawingDevice, PolyPolygonRingsWhiteThenTheBrushAgain)
{
    Dispositivo d;
    d.dc.SetBrush(TColorIG(0x0000FF));
    const TPointIG p[8] = {TPointIG(10, 10), TPointIG(90, 10), TPointIG(90, 90), TPointIG(10, 90),
                           TPointIG(30, 30), TPointIG(60, 30), TPointIG(60, 60), TPointIG(30, 60)};
    const int counts[2] = {4, 4};
    d.dc.PolyPolygon(p, counts, 2);
    // Drawn only to see which brush is in force after the rings: the white of the second ring must
    // not leak into the next fill.
    d.dc.Rectangle(TRectIG(100, 100, 120, 120));
    const auto fills = d.Of(Kind::Polygon);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].brushColour, 0x0000FFu);
    EXPECT_EQ(fills[1].brushColour, 0xFFFFFFu);
    // Later fills are the caller's colour again.
    ASSERT_EQ(d.Of(Kind::Rectangle).size(), 1u);
    EXPECT_EQ(d.Of(Kind::Rectangle)[0].brushColour, 0x0000FFu);
    EXPECT_EQ(d.dc.Color_Brush(), 0x0000FF);

    d.rec.calls.clear();
    // A negative count in first place stops the call before anything is drawn, even though the
    // second count is valid.
    const int malos[2] = {-4, 4};
    d.dc.PolyPolygon(p, malos, 2);
    EXPECT_TRUE(d.rec.calls.empty());
}

TEST(IDCDrawingDevice, ShapesReachTheDevice)
{
    Dispositivo d;
    d.dc.SetBrush(TColorIG(0x00FF00));
    // The corners are given in reverse, (30, 40) before (10, 20), and must reach the device as
    // left, top, right, bottom.
    d.dc.Rectangle(TPointIG(30, 40), TPointIG(10, 20));
    d.dc.Rectangle_Arrodonit(TRectIG(0, 0, 50, 50), 8);
    d.dc.Rectangle_Arrodonit_Vacio(TRectIG(0, 0, 50, 50), 6);
    // This small rectangle follows the hollow outline on purpose: its recorded brush shows whether
    // the solid green one was put back.
    d.dc.Rectangle(TRectIG(1, 1, 2, 2));
    // With neither rasteriser nor driver attached this must not fall back to an opaque rectangle,
    // so the count of rectangles below stays at 2. The next call also passes a null array with
    // zero points, which has to be harmless.
    d.dc.RectangleA(TRectIG(0, 0, 10, 10), 100);  // no translucent device path
    d.dc.AlphaBlend_Polygon_i(nullptr, 0, 100);
    d.dc.LineAlpha(0, 0, 10, 0, 100);
    const auto rects = d.Of(Kind::Rectangle);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(Pts(rects[0]), "10,20 30,40");
    const auto round = d.Of(Kind::RoundRect);
    ASSERT_EQ(round.size(), 2u);
    EXPECT_EQ(Pts(round[0]), "0,0 50,50 8,8");
    EXPECT_EQ(round[0].brushStyle, plat::BS_SOLID);
    EXPECT_EQ(round[1].brushStyle, plat::BS_NULL);  // hollow for the outline
    EXPECT_EQ(rects[1].brushColour, 0x00FF00u);      // the brush is back
    EXPECT_EQ(rects[1].brushStyle, plat::BS_SOLID);

    d.rec.calls.clear();
    d.dc.Rectangle_Vacio(TRectIG(5, 6, 25, 26));
    // The hollow rectangle is made of four separate lines, one for each side, and ends on the
    // corner where it began, which becomes the current point.
    EXPECT_EQ(d.Of(Kind::Polyline).size(), 4u);
    EXPECT_EQ(d.dc.Punto_Actual(), TPointIG(5, 6));

    d.rec.calls.clear();
    // The size is the length of each arm from the centre, so 5 gives strokes from 45 to 55, the
    // horizontal one first.
    d.dc.Cruz(TPointIG(50, 50), 5);
    const auto cruz = d.Of(Kind::Polyline);
    ASSERT_EQ(cruz.size(), 2u);
    EXPECT_EQ(Pts(cruz[0]), "45,50 55,50");
    EXPECT_EQ(Pts(cruz[1]), "50,45 50,55");

    d.rec.calls.clear();
    d.dc.Clear(TColorIG(0x123456));
    ASSERT_EQ(d.Of(Kind::Rectangle).size(), 1u);
    EXPECT_EQ(Pts(d.Of(Kind::Rectangle)[0]), "0,0 0,0");  // the view reports no size
    EXPECT_EQ(d.Of(Kind::Rectangle)[0].brushColour, 0x123456u);

    d.rec.calls.clear();
    d.dc.SetPixel(3, 4, TColorIG(0x0000FF));
    ASSERT_EQ(d.Of(Kind::SetPixel).size(), 1u);
    // The 24-bit bitmap keeps all eight bits of each channel, so the colour reads back exactly,
    // unlike the 16-bit pixels of the rasteriser tests.
    EXPECT_EQ(d.dc.GetPixel(TPointIG(3, 4)).color, 0x0000FFu);
}

TEST(IDCDrawingDevice, TrapezoidsOnTheDevice)
{
    Dispositivo d;
    d.dc.SetPen(TColorIG(0), 1, 0);
    // Both ends coincide, so there is no direction from which to set the sloping edges apart.
    d.dc.LineTrapezoid(TPointIG(10, 10), 2, TPointIG(10, 10), 8, false);
    EXPECT_EQ(d.Of(Kind::Polyline).size(), 1u);  // zero length: the axis only
    d.rec.calls.clear();
    // A trapezoid on the device is the axis plus its two edges. At the end of width 2 the edges
    // start on the axis itself, and at the end of width 8 they lie 3 pixels to either side, at y =
    // 13 and 7.
    d.dc.LineTrapezoid(TPointIG(10, 10), 2, TPointIG(110, 10), 8, false);
    const auto l = d.Of(Kind::Polyline);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(Pts(l[0]), "10,10 110,10");
    EXPECT_EQ(Pts(l[1]), "10,10 110,13");
    EXPECT_EQ(Pts(l[2]), "10,10 110,7");
    d.rec.calls.clear();
    const TPointIG p[3] = {TPointIG(0, 0), TPointIG(50, 0), TPointIG(50, 50)};
    const int w[3] = {1, 5, 9};
    d.dc.PolylineTrapz(p, w, 3, false);
    // Three points give two segments, and each is drawn as an axis and two edges: 2 x 3 = 6.
    EXPECT_EQ(d.Of(Kind::Polyline).size(), 6u);
}

TEST(IDCDrawingDevice, ArrowsAndDimensionLines)
{
    Dispositivo d;
    d.dc.Flecha(TPointIG(0, 0), TPointIG(0, 0), 10, 0, false);
    ASSERT_EQ(d.rec.calls.size(), 1u);  // the zero-length shaft only
    EXPECT_EQ(Pts(d.rec.calls[0]), "0,0 0,0");

    d.rec.calls.clear();
    // The filled head is a triangle with its tip on the end point and its base 10 pixels back, at
    // x = 90. The base corners at 47 and 52 are not symmetrical about y = 50, and the expected
    // text pins those exact pixels.
    d.dc.Flecha(TPointIG(0, 50), TPointIG(100, 50), 10, 0, true);
    ASSERT_EQ(d.Of(Kind::Polygon).size(), 1u);
    EXPECT_EQ(Pts(d.Of(Kind::Polygon)[0]), "100,50 90,47 90,52");

    d.rec.calls.clear();
    d.dc.DobleFlecha(TPointIG(0, 50), TPointIG(100, 50), 10, 0, false);
    EXPECT_EQ(d.Of(Kind::Polyline).size(), 6u);  // shaft and two strokes, twice

    d.rec.calls.clear();
    // The alignment is set to a known value first, because the check after the dimension line
    // compares the device's alignment with it.
    d.dc.SetTextAlign(plat::TA_LEFT | plat::TA_TOP);
    // The offset of 20 moves the dimension line from y = 100 to y = 80, and the extension lines
    // join each measured point to it. The filled heads are polygons, so they do not add to the
    // four polylines.
    d.dc.CotaLineal(TPointIG(10, 100), TPointIG(110, 100), 6, 0, true, "100 m", 20, true);
    const auto lines = d.Of(Kind::Polyline);
    ASSERT_EQ(lines.size(), 4u);  // two shafts, two extension lines
    EXPECT_EQ(Pts(lines[0]), "10,80 110,80");
    EXPECT_EQ(Pts(lines[2]), "10,100 10,80");
    EXPECT_EQ(d.Of(Kind::Polygon).size(), 2u);
    // The caller's alignment is back for later texts.
    EXPECT_EQ(plat::GetTextAlign(d.mem), plat::TA_LEFT | plat::TA_TOP);
    d.rec.calls.clear();
    // With both measured points equal nothing is drawn, not even the text, whereas Flecha above
    // still draws its shaft of zero length.
    d.dc.CotaLineal(TPointIG(10, 100), TPointIG(10, 100), 6, 0, true, "0", 20, true);
    EXPECT_TRUE(d.rec.calls.empty());
}

// A graph context whose world points are pixels.
class Grafica : public IDCvector2D {
public:
    // This context has no view size to offer; the conversions below are the identity and succeed
    // for any point, so drawing does not depend on a scale or an axis range.
    bool Obten_Tamany_View(int&, int&) const override { return false; }
    double Escala() override { return 1; }
    bool Valor_a_Dispositivo(const vector2D& v, vector2D& out) override
    {
        out = v;
        return true;
    }
    bool Valor_a_Pixel(const vector2D& v, TPointIG& out) override
    {
        out = TPointIG::TPointIG_vector2D(v);
        return true;
    }
    bool Pixel_a_Valor(const TPointIG& p, vector2D& out) override
    {
        out = vector2D(p.x, p.y);
        return true;
    }
};

TEST(IDCDrawingDevice, GraphContextsDrawThroughTheOperations)
{
    DispositivoDe<Grafica> d;
    // Whole coordinates are used so that the conversion to pixels cannot change them, however it
    // treats fractions; the device must then receive exactly these numbers.
    const vector2D p[3] = {vector2D(1, 2), vector2D(30, 2), vector2D(30, 40)};
    d.dc.Polyline(p, 3, nullptr, 1);
    d.dc.Polygon(p, 3);
    ASSERT_EQ(d.rec.Of(Kind::Polyline).size(), 1u);
    EXPECT_EQ(Pts(d.rec.Of(Kind::Polyline)[0]), "1,2 30,2 30,40");
    ASSERT_EQ(d.rec.Of(Kind::Polygon).size(), 1u);
    EXPECT_EQ(Pts(d.rec.Of(Kind::Polygon)[0]), "1,2 30,2 30,40");
}

// ---- On the rasteriser ----

struct Raster {
    // The canvas is declared before the context, so it is built first and destroyed last. The
    // context keeps a pointer to the canvas's rasteriser, which the destructor detaches before
    // either member goes.
    LienzoRaster lienzo;
    IDCPrueba dc;
    explicit Raster(int w = 8, int h = 6) : lienzo(w, h) { dc.Renderizador(&lienzo.r); }
    ~Raster() { dc.Renderizador(nullptr); }
};

TEST(IDCDrawingRaster, PixelsFollowTheClipRectangle)
{
    Raster r;
    // The right and bottom edges are exclusive: (4, 4) is the last pixel inside, while (5, 2) and
    // (0, 0) fall outside. That leaves two pixels set out of the four attempted.
    r.lienzo.r.SelectClipRect(TRectIG(1, 1, 5, 5));
    r.dc.SetPixel(0, 0, TColorIG(0x0000FF));
    r.dc.SetPixel(1, 1, TColorIG(0x0000FF));  // left column and top row of the clip
    r.dc.SetPixel(4, 4, TColorIG(0x0000FF));
    r.dc.SetPixel(5, 2, TColorIG(0x0000FF));
    EXPECT_EQ(r.lienzo.At(1, 1), 0xF800);
    EXPECT_EQ(r.lienzo.At(4, 4), 0xF800);
    EXPECT_EQ(r.lienzo.Puestos(), 2);
    // The rasteriser stores red in the top five bits of a 16-bit pixel, so 0x0000FF is kept as
    // 0xF800 and comes back as 31 x 8 = 248, or 0xF8.
    EXPECT_EQ(r.dc.GetPixel(TPointIG(1, 1)).color, 0x0000F8u);
    // Written straight into the canvas, past the clip, so that the 0 read back can only come from
    // the clip test and not from an empty pixel.
    r.lienzo.px[0] = 0xFFFF;
    EXPECT_EQ(r.dc.GetPixel(TPointIG(0, 0)).color, 0u);  // outside the clip
}

TEST(IDCDrawingRaster, Goldens)
{
    {
        Raster r;
        // The ends are truncated to (1, 1) and (5, 1), so the line stays on row 1 and covers
        // columns 1 to 4; rounding would have sloped it down to row 2. The NaN line that follows
        // must add nothing to the picture.
        r.dc.Line(vector2D(1.7, 1.2), vector2D(5.9, 1.9));
        r.dc.Line(vector2D(std::nan(""), 1), vector2D(5, 5));
        EXPECT_EQ(r.lienzo.Dibujo(), Picture({"........", ".####...", "........", "........", "........", "........"}));
    }
    {
        Raster r;
        r.dc.CircleSolid(TPointIG(3, 3), 1.5);
        EXPECT_EQ(r.lienzo.Dibujo(), Picture({"........", "........", "...#....", "..###...", "...#....", "........"}));
    }
    {
        Raster r;
        // Right and bottom are exclusive, so the rectangle fills columns 1 to 3 of rows 1 and 2.
        // The triangle follows the same rule: nothing is drawn on row 4, where its lowest vertex
        // lies, and its edge at x = 8 fills up to column 7.
        r.dc.Rectangle(TRectIG(1, 1, 4, 3));
        const TPointIG tri[3] = {TPointIG(5, 1), TPointIG(8, 1), TPointIG(8, 4)};
        r.dc.Polygon(tri, 3);
        EXPECT_EQ(r.lienzo.Dibujo(), Picture({"........", ".###.###", ".###..##", ".......#", "........", "........"}));
    }
}

TEST(IDCDrawingRaster, LinesMoveTheCurrentPoint)
{
    Raster r;
    r.dc.MoveTo(TPointIG(0, 0));
    r.dc.Line(TPointIG(1, 2), TPointIG(3, 4));
    EXPECT_EQ(r.dc.Punto_Actual(), TPointIG(3, 4));
    // The overload with four integers leaves the current point alone, unlike the one with two
    // points. The LineTo below therefore still starts from (3, 4).
    r.dc.Line(0, 0, 7, 0);
    EXPECT_EQ(r.dc.Punto_Actual(), TPointIG(3, 4));
    r.dc.LineTo(TPointIG(3, 5));
    EXPECT_EQ(r.dc.Punto_Actual(), TPointIG(3, 5));
    r.dc.MoveTo16(1, 5);
    r.dc.LineTo16(5, 5);
    EXPECT_EQ(r.lienzo.Fila(5), "1 2 3 4");  // the end pixel is not drawn
}

TEST(IDCDrawingRaster, RailOnTheRasteriser)
{
    // Width 6: a line of width 2, ties of width 1 at x = 0 and 20 reaching 6 either side.
    Raster r(40, 20);
    r.dc.SetPen(TColorIG(0xFFFFFF), 6, 9);
    const TPointIG p[2] = {TPointIG(0, 10), TPointIG(40, 10)};
    r.dc.Polyline(p, 2, nullptr, 6, false);
    // The tie runs from 10 - 6 = 4 to 10 + 6 = 16 and its end pixel is left out, which gives rows
    // 4 to 15.
    EXPECT_EQ(r.lienzo.Columna(20), "4 5 6 7 8 9 10 11 12 13 14 15");
    const std::string linea = r.lienzo.Columna(30);
    EXPECT_NE(linea, "");
    // Column 30 lies between two ties, so only the rail's own line crosses it. Comparing text
    // lengths allows at most about three rows around row 10, without fixing which ones the
    // rasteriser picks.
    EXPECT_LE(linea.size(), std::string("9 10 11").size());
    EXPECT_EQ(r.dc.Estilo_Ext(), 9);
}

TEST(IDCDrawingRaster, PolyPolygonKeepsTheRasteriserBrushStyle)
{
    Raster r;
    r.dc.SetBrush(TColorIG(0x0000FF));
    // Set directly on the rasteriser, after SetBrush, so that the context's own brush calls cannot
    // be its source. Painting the second ring white changes the brush for a moment, and both this
    // style and the colour must be back afterwards.
    r.lienzo.r.brush_style = 3;
    const TPointIG p[6] = {TPointIG(0, 0), TPointIG(4, 0), TPointIG(4, 4), TPointIG(5, 0), TPointIG(8, 0), TPointIG(8, 4)};
    const int counts[2] = {3, 3};
    r.dc.PolyPolygon(p, counts, 2);
    EXPECT_EQ(r.lienzo.r.brush_style, 3);
    EXPECT_EQ(r.lienzo.r.brush_color, 0xF800);
    EXPECT_EQ(r.lienzo.At(7, 1), 0xFFFF);  // the second ring in white
    EXPECT_EQ(r.dc.Color_Brush(), 0x0000FF);
}

// ---- The order of the back ends ----

TEST(IDCDrawingOrder, DriverFirstWithItsExceptions)
{
    Dispositivo d;
    d.dc.SetBrush(TColorIG(0x00FF00));
    DriverGrabador* driver = new DriverGrabador;
    // A reference into the driver itself: it follows every later call and is valid only while the
    // driver lives.
    std::vector<std::string>& log = driver->llamadas;
    d.dc.Driver(driver, true);
    d.dc.MoveTo(TPointIG(1, 2));
    d.dc.LineTo(TPointIG(3, 4));
    d.dc.Line(TPointIG(0, 0), TPointIG(9, 9));
    const TPointIG tri[3] = {TPointIG(0, 0), TPointIG(4, 0), TPointIG(4, 4)};
    d.dc.Polygon(tri, 3);
    // The driver takes corners as 16-bit integers, so 40000 must be saturated to 32767; a plain
    // cast would wrap it to a negative x.
    d.dc.Rectangle(TRectIG(1, 2, 40000, 4));
    // The opacity goes into the top byte above the brush colour: 128 is 0x80, giving 0x8000FF00.
    // Blending is switched on just for this shape and off again after it, so that later opaque
    // shapes are not affected.
    d.dc.RectangleA(TRectIG(0, 0, 1, 1), 128);
    // Goes to the driver as a clear colour, not as a rectangle: 0x010203 is 65536 + 512 + 3 =
    // 66051.
    d.dc.Clear(TColorIG(0x010203));
    const std::vector<std::string> esperado = {"Line3D 1,2 3,4",
                                               "Polyline3D 2",
                                               "Fan3D 3",
                                               "DrawArraysShort 6 1 2 32767 2 32767 4 1 4",
                                               "SetBlend(on)",
                                               "SetColor " + std::to_string(0x8000FF00u),
                                               "DrawArraysShort 6 0 0 1 0 1 1 0 1",
                                               "SetBlend(off)",
                                               "SetClearColor 66051"};
    EXPECT_EQ(log, esperado);
    // No driver path: pixels and rounded rectangles go to the device.
    EXPECT_TRUE(d.rec.calls.empty());
    d.dc.SetPixel(1, 1, TColorIG(0));
    d.dc.Rectangle_Arrodonit(TRectIG(0, 0, 9, 9), 3);
    EXPECT_EQ(d.Of(Kind::SetPixel).size(), 1u);
    EXPECT_EQ(d.Of(Kind::RoundRect).size(), 1u);

    // With a rasteriser attached, Line goes to the rasteriser before the driver.
    log.clear();
    LienzoRaster lienzo(8, 8);
    d.dc.Renderizador(&lienzo.r);
    d.dc.Line(TPointIG(0, 0), TPointIG(7, 0));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(lienzo.Fila(0), "0 1 2 3 4 5 6");
    // The canvas is declared after d and is destroyed before it, so it has to be detached here or
    // the context would keep a pointer to a dead rasteriser while it ends its painting.
    d.dc.Renderizador(nullptr);
}

}  // namespace
