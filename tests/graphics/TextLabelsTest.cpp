#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "IDCPrueba.h"
#include "platform/gdi/Gdi.h"

namespace {

// A white 16-bit image painted through a context with Arial 14 in black, transparent.
struct Lienzo : PintaImagen {
    Lienzo() : PintaImagen(200, 60)
    {
        dc.SetFont("Arial", 14, 0, 0, 0, 0, false, false, 0.0);
        dc.SetTextColor(TColorIG(0));
        dc.SetBkMode(plat::TRANSPARENT);
    }
    int Tinta() const { return img.Distintos(plat::RECT{0, 0, 200, 60}); }
};

// One entry of the character tables, replaced for one test and put back afterwards.
struct EntradaTabla {
    EntradaTabla(unsigned char c, TSizeIG t14, TSizeIG t28)
        : c(c), antes14(IDC::defaultFontCharSizesArial14px[c]), antes28(IDC::defaultFontCharSizesArial28px[c])
    {
        IDC::defaultFontCharSizesArial14px[c] = t14;
        IDC::defaultFontCharSizesArial28px[c] = t28;
    }
    ~EntradaTabla()
    {
        IDC::defaultFontCharSizesArial14px[c] = antes14;
        IDC::defaultFontCharSizesArial28px[c] = antes28;
    }
    unsigned char c;
    TSizeIG antes14;
    TSizeIG antes28;
};

// Measures the tables now, on whatever context, so that tests can replace entries.
void Mide_Tablas()
{
    IDCPrueba dc;
    dc.GetTextExtentFast("", 14, 0, 1);
}

TEST(TextLabelsTest, LaterLabelsMeetingEarlierOnesAreRefused)
{
    Lienzo l;
    const TSizeIG s = l.dc.GetTextExtent("Label");
    ASSERT_GT(s.cx, 0) << "no font file for Arial";
    ASSERT_GT(s.cy, 0);

    l.dc.TextOut(10, 10, "Label");
    const int tinta = l.Tinta();
    EXPECT_GT(tinta, 0);
    EXPECT_EQ(l.dc.Num_Etiquetas(), 1);
    l.dc.TextOut(10, 10, "Other");  // the same point
    l.dc.TextOut(TPointIG(10 + s.cx, 10), "Edge");  // shares the right edge
    l.dc.TextOut(10 - s.cx, 10 + s.cy, "Corner");  // shares only a corner
    EXPECT_EQ(l.Tinta(), tinta);
    EXPECT_EQ(l.dc.Num_Etiquetas(), 1);

    l.dc.TextOut(10 + s.cx + 1, 10, "Apart");  // one pixel away
    EXPECT_EQ(l.dc.Num_Etiquetas(), 2);
    const int dos = l.Tinta();
    EXPECT_GT(dos, tinta);

    // Forgotten after ClearLabels, and in a new painting level.
    l.dc.ClearLabels();
    l.dc.TextOut(TPointIG(10 + s.cx, 10), "Edge");
    EXPECT_GT(l.Tinta(), dos);
    l.dc.BeginPaint(l.img.imagen);
    EXPECT_EQ(l.dc.Num_Etiquetas(), 0);
    l.dc.TextOut(10, 10, "Label");
    EXPECT_EQ(l.dc.Num_Etiquetas(), 1);
    l.dc.EndPaint();
    EXPECT_EQ(l.dc.Num_Etiquetas(), 0);

    // A null text draws nothing and takes no place.
    l.dc.TextOut(150, 40, nullptr);
    EXPECT_EQ(l.dc.Num_Etiquetas(), 0);
}

TEST(TextLabelsTest, LabelsNearTheIntegerLimitsDoNotOverflow)
{
    Lienzo l;
    l.dc.TextOut(INT32_MAX - 2, INT32_MAX - 2, "Far away");
    l.dc.TextOut(INT32_MIN, INT32_MIN, "Far away");
    EXPECT_EQ(l.Tinta(), 0);
    EXPECT_EQ(l.dc.Num_Etiquetas(), 2);
}

TEST(TextLabelsTest, DrawTextAndExtents)
{
    Lienzo l;
    TRectIG r(5, 5, 150, 50);
    l.dc.DrawTextW("", 0, r, 0);
    l.dc.DrawTextW(nullptr, 0, r, 0);
    EXPECT_EQ(l.Tinta(), 0);
    EXPECT_EQ(r, TRectIG(5, 5, 150, 50));

    l.dc.DrawTextW("Wide text", 0, r, plat::DT_CALCRECT | plat::DT_SINGLELINE);
    EXPECT_EQ(l.Tinta(), 0);  // measures only
    const TSizeIG s = l.dc.GetTextExtent("Wide text");
    EXPECT_EQ(r, TRectIG(5, 5, 5 + s.cx, 5 + s.cy));
    l.dc.DrawTextW("Wide text", 0, r, 0);
    EXPECT_GT(l.Tinta(), 0);
    EXPECT_EQ(l.dc.Num_Etiquetas(), 0);  // not a label

    // n counts characters: the first n, at most the whole text.
    EXPECT_EQ(l.dc.GetTextExtent("Wide text", 4).cx, l.dc.GetTextExtent("Wide").cx);
    EXPECT_EQ(l.dc.GetTextExtent("Wide", 40), l.dc.GetTextExtent("Wide"));
    const TSizeIG vacio = l.dc.GetTextExtent("Wide", 0);
    EXPECT_EQ(vacio.cx, 0);
    plat::SIZE plataforma{-1, -1};
    plat::GetTextExtentExPointW(l.dc.Obten_hdc(), u"", 0, 0, nullptr, nullptr, &plataforma);
    EXPECT_EQ(vacio.cy, plataforma.cy);  // the device's size of an empty text
}

TEST(TextLabelsTest, FastExtentsFromTheTables)
{
    Mide_Tablas();
    const TSizeIG* t14 = IDC::defaultFontCharSizesArial14px;
    const TSizeIG* t28 = IDC::defaultFontCharSizesArial28px;
    ASSERT_EQ(t14[0].cx, 14);
    ASSERT_EQ(t28[0].cx, 28);
    ASSERT_GT(t14[int('A')].cx, 0) << "no font file for Arial";
    EXPECT_GT(t28[int('A')].cx, t14[int('A')].cx);
    EXPECT_GT(t14[255].cx, 0);  // byte 255 is measured too

    IDCPrueba dc;
    const TSizeIG ab = dc.GetTextExtentFast("AW", 14, 0, 1);
    EXPECT_EQ(ab.cx, t14[int('A')].cx + t14[int('W')].cx);
    EXPECT_EQ(ab.cy, std::max(t14[int('A')].cy, t14[int('W')].cy));
    EXPECT_EQ(dc.GetTextExtentFast("AW", 28, 0, 1).cx, t28[int('A')].cx + t28[int('W')].cx);
    EXPECT_EQ(dc.GetTextExtentFast("A", 10, 0, 2), TSizeIG(t14[int('A')].cx * 10 / 14, 20));
    EXPECT_EQ(dc.GetTextExtentFast("A", 40, 0, 1), TSizeIG(t28[int('A')].cx * 40 / 28, 40));
    EXPECT_EQ(dc.GetTextExtentFast("", 14, 0, 1), TSizeIG(0, 0));
    EXPECT_EQ(dc.GetTextExtentFast(nullptr, 14, 0, 1), TSizeIG(0, 0));

    // Two lines: as wide as the wider, the second line below the first.
    const TSizeIG dos = dc.GetTextExtentFast("AW\nA", 20, 0, 1);
    EXPECT_EQ(dos.cx, dc.GetTextExtentFast("AW", 20, 0, 1).cx);
    EXPECT_EQ(dos.cy, 20 + 21);
}

TEST(TextLabelsTest, FastExtentsBlendAndWrap)
{
    Mide_Tablas();
    const EntradaTabla k('k', TSizeIG(8, 16), TSizeIG(16, 33));
    IDCPrueba dc;
    EXPECT_EQ(dc.GetTextExtentFast("k", 21, 0, 1), TSizeIG(13, 21));  // trunc(4 + 8 + 1)
    EXPECT_EQ(dc.GetTextExtentFast("k", 15, 0, 1).cx, 9);             // trunc(8 * 0.929 + 16 * 0.071 + 1)

    // Ten characters of 12 within 100: the ninth wraps and is not carried over.
    const EntradaTabla x('x', TSizeIG(12, 16), TSizeIG(24, 33));
    EXPECT_EQ(dc.GetTextExtentFast("xxxxxxxxxx", 14, 100, 1), TSizeIG(96, 32));
    EXPECT_EQ(dc.GetTextExtentFast("xxxxxxxxxx", 14, 0, 1), TSizeIG(120, 16));
}

TEST(TextLabelsTest, FirstFastMeasureKeepsTheCallersPaint)
{
    // Unmeasured tables, as at start-up.
    TSizeIG antes14[256], antes28[256];
    std::memcpy(antes14, IDC::defaultFontCharSizesArial14px, sizeof antes14);
    std::memcpy(antes28, IDC::defaultFontCharSizesArial28px, sizeof antes28);
    std::fill(std::begin(IDC::defaultFontCharSizesArial14px), std::end(IDC::defaultFontCharSizesArial14px), TSizeIG());
    std::fill(std::begin(IDC::defaultFontCharSizesArial28px), std::end(IDC::defaultFontCharSizesArial28px), TSizeIG());

    plat::HWND ventana = plat::CreateHeadlessWindow(120, 80);
    IDCPrueba dc(120, 80);
    dc.Set_hDC_WIN(ventana);
    dc.BeginPaintDBuffer(dc.Obten_hdc(), ventana, 1);
    plat::HDC bb = dc.Obten_hdc();
    dc.SetPen(TColorIG(0xFF), 3, 0);
    dc.SetFont("Arial", 11, 0, 0, 0, 0, false, false, 0.0);
    const plat::HGDIOBJ pen = plat::GetCurrentObject(bb, plat::OBJ_PEN);
    const plat::HGDIOBJ font = plat::GetCurrentObject(bb, plat::OBJ_FONT);
    dc.TextOut(5, 5, "First");

    const TSizeIG s = dc.GetTextExtentFast("First", 14, 0, 1);
    EXPECT_GT(s.cx, 0);
    EXPECT_EQ(IDC::defaultFontCharSizesArial14px[0].cx, 14);
    EXPECT_EQ(IDC::defaultFontCharSizesArial28px[0].cx, 28);

    // The paint goes on as it was: same device, level, pen, font and labels.
    EXPECT_EQ(dc.Obten_hdc(), bb);
    EXPECT_EQ(dc.Profundidad(), 2);
    EXPECT_EQ(plat::GetCurrentObject(bb, plat::OBJ_PEN), pen);
    EXPECT_EQ(plat::GetCurrentObject(bb, plat::OBJ_FONT), font);
    EXPECT_EQ(dc.Num_Etiquetas(), 1);
    dc.TextOut(5, 5, "First");
    EXPECT_EQ(dc.Num_Etiquetas(), 1);
    dc.EndPaintDBuffer();
    EXPECT_FALSE(dc.UsandoPilaPaint());
    dc.Cerrar();
    plat::DestroyWindow(ventana);

    // The same measurements as before (when there were any).
    if (antes14[0].cx != 0) {
        EXPECT_EQ(std::memcmp(antes14, IDC::defaultFontCharSizesArial14px, sizeof antes14), 0);
        EXPECT_EQ(std::memcmp(antes28, IDC::defaultFontCharSizesArial28px, sizeof antes28), 0);
    }
}

}  // namespace
