#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "IDCPrueba.h"
#include "base/DString.h"
#include "base/TContadoresIG.h"
#include "base/TFontIG.h"
#include "graphics/TAdvRenderizer.h"
#include "graphics/TBrushIG.h"
#include "graphics/TPenIG.h"
#include "platform/gdi/Gdi.h"

namespace {

// The description of the font selected into hdc.
plat::LOGFONTW Fuente_Seleccionada(plat::HDC hdc)
{
    plat::LOGFONTW lf;
    std::memset(&lf, 0, sizeof lf);
    plat::GetObjectW(plat::GetCurrentObject(hdc, plat::OBJ_FONT), sizeof lf, &lf);
    return lf;
}

std::u16string Cara(const plat::LOGFONTW& lf) { return std::u16string(lf.lfFaceName); }

// The description of the pen selected into hdc.
plat::LOGPEN Pen_Seleccionado(plat::HDC hdc)
{
    plat::LOGPEN lp{};
    plat::GetObjectW(plat::GetCurrentObject(hdc, plat::OBJ_PEN), sizeof lp, &lp);
    return lp;
}

// Counters of live platform objects at the start of a test.
struct Contadores {
    int fonts = TContadoresIG::fonts;
    int pens = TContadoresIG::pens;
    int brushes = TContadoresIG::brushes;
};

TEST(FontIGTest, CreateAndPrepare)
{
    const Contadores c;
    TFontIG f;
    f.Create("Arial", 14, 0, true, 0.5);  // factor 0: not made yet
    EXPECT_FALSE(f.creado);
    EXPECT_EQ(Cara(f.lf), u"Arial");
    EXPECT_EQ(f.lf.lfHeight, 14);
    EXPECT_EQ(f.lf.lfWeight, 700);
    EXPECT_EQ(f.lf.lfCharSet, 1);
    EXPECT_EQ(f.crecimiento, 0.5);

    struct Caso {
        double factor;
        int alto;
    };
    const Caso casos[] = {{1, 14}, {2, 21}, {3, 28}, {2.9, 21}, {1, 14}};
    for (const Caso& k : casos) {
        f.Prepare(k.factor);
        ASSERT_TRUE(f.creado);
        plat::LOGFONTW hecho;
        ASSERT_GT(plat::GetObjectW(f.hfont, sizeof hecho, &hecho), 0);
        EXPECT_EQ(hecho.lfHeight, k.alto) << k.factor;
        EXPECT_EQ(f.lf.lfHeight, 14);  // the description keeps its height
        EXPECT_EQ(TContadoresIG::fonts, c.fonts + 1);
    }
    // A prepared font stays when the factor is the same.
    plat::HFONT h = f.hfont;
    f.Prepare(1.0);
    EXPECT_EQ(f.hfont, h);

    // Recreate makes it again at the stored factor from the new description.
    f.lf.lfHeight = 20;
    f.Recreate();
    ASSERT_TRUE(f.creado);
    plat::LOGFONTW rehecho;
    plat::GetObjectW(f.hfont, sizeof rehecho, &rehecho);
    EXPECT_EQ(rehecho.lfHeight, 20);
    EXPECT_EQ(TContadoresIG::fonts, c.fonts + 1);

    f.Delete();
    EXPECT_FALSE(f.creado);
    EXPECT_EQ(f.hfont, nullptr);
    EXPECT_EQ(TContadoresIG::fonts, c.fonts);
    f.Recreate();  // nothing made: nothing to do
    EXPECT_FALSE(f.creado);

    // The description form: growth 1.0 and made at once.
    TFontIG g;
    g.Create(f.lf, 2.0);
    EXPECT_EQ(g.crecimiento, 1.0);
    ASSERT_TRUE(g.creado);
    plat::LOGFONTW doble;
    plat::GetObjectW(g.hfont, sizeof doble, &doble);
    EXPECT_EQ(doble.lfHeight, 40);
    g = f;  // an assignment releases the font
    EXPECT_EQ(TContadoresIG::fonts, c.fonts);
}

TEST(FontIGTest, FacesAndEmptyFaces)
{
    TFontIG vacia;
    vacia.Prepare(1.0);
    EXPECT_FALSE(vacia.creado);  // no face: never made
    vacia.Create(nullptr, 12, 1, false, 1.0);
    EXPECT_FALSE(vacia.creado);

    TFontIG larga;
    larga.Create("A face name that is far longer than thirty-one characters", 10, 0, false, 1.0);
    EXPECT_EQ(Cara(larga.lf), u"A face name that is far longer ");
    EXPECT_EQ(Cara(larga.lf).size(), 31u);

    const CodePageDefecto japones(932);
    TFontIG j;
    j.Create("Arial", 10, 0, false, 1.0);
    EXPECT_EQ(Cara(j.lf), u"MS Shell Dlg");
}

TEST(PenBrushIGTest, DescriptionsOwnTheirObjects)
{
    const Contadores c;
    {
        TPenIG p;
        p.Set(TColorIG(0x123456), 3, 2);
        EXPECT_FALSE(p.creado);
        p.Crea();
        ASSERT_TRUE(p.creado);
        p.Crea();  // already made
        EXPECT_EQ(TContadoresIG::pens, c.pens + 1);
        plat::LOGPEN lp{};
        plat::GetObjectW(p.hpen, sizeof lp, &lp);
        EXPECT_EQ(lp.lopnStyle, 2u);
        EXPECT_EQ(lp.lopnWidth.x, 3);
        EXPECT_EQ(lp.lopnColor, 0x123456u);
        TPenIG copia(p);
        EXPECT_FALSE(copia.creado);
        EXPECT_EQ(copia.ancho, 3);
        p = copia;  // released
        EXPECT_EQ(TContadoresIG::pens, c.pens);
        p.Crea();
    }
    EXPECT_EQ(TContadoresIG::pens, c.pens);  // the destructor deletes

    TBrushIG b;
    b.Set(TColorIG(0xFF), -4);
    EXPECT_EQ(b.estilo, 0);  // a negative style is solid
    b.Crea();
    EXPECT_EQ(TContadoresIG::brushes, c.brushes + 1);
    b.Set(TColorIG(0xFF), 1);  // hollow: the stock brush, never counted nor deleted
    EXPECT_EQ(TContadoresIG::brushes, c.brushes);
    b.Crea();
    EXPECT_EQ(b.hbrush, plat::GetStockObject(plat::HOLLOW_BRUSH));
    EXPECT_EQ(TContadoresIG::brushes, c.brushes);
    b.Delete();
    EXPECT_EQ(b.hbrush, nullptr);
    EXPECT_NE(plat::GetObjectType(plat::GetStockObject(plat::HOLLOW_BRUSH)), 0u);
    b.Set(TColorIG(0xFF), 5);  // a hatch: a solid brush for the platform
    b.Crea();
    plat::LOGBRUSH lb{};
    plat::GetObjectW(b.hbrush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, plat::BS_SOLID);
    b.Delete();
    EXPECT_EQ(TContadoresIG::brushes, c.brushes);
}

TEST(PenBrushIGTest, RasteriserFillCodes)
{
    const int codigos[][2] = {{0, 1}, {1, 0}, {2, 5}, {3, 6}, {4, 3}, {5, 2}, {6, 7}, {7, 4}, {8, 1}, {-1, 1}};
    for (const auto& c : codigos) EXPECT_EQ(TBrushIG::Codigo_Relleno(c[0]), c[1]) << "style " << c[0];
}

TEST(ContextObjectsTest, PensAndBrushesReachTheRasteriser)
{
    const Contadores c;
    TImagenIG img;
    ASSERT_TRUE(img.CreaCompatibleSiCambia(16, -16, 16, 0));
    IDCPrueba dc;
    dc.BeginPaint(img);
    const plat::HDC hdc = dc.Obten_hdc();
    const plat::HGDIOBJ pen = plat::GetCurrentObject(hdc, plat::OBJ_PEN);
    const plat::HGDIOBJ brush = plat::GetCurrentObject(hdc, plat::OBJ_BRUSH);
    TAdvRenderizer& r = *img.renderizador;
    // Style 1000 goes to the rasteriser as it is; compound styles 6..999 become 0.
    dc.SetPen(TColorIG(0x0000FF), 9, 1000);
    EXPECT_EQ(r.pen_style, 1000);
    EXPECT_EQ(dc.Estilo_Ext(), 0);
    EXPECT_EQ(r.pen_width, 9);
    EXPECT_EQ(r.pen_color, 0xF800);
    dc.SetPen(TColorIG(0x0000FF), 9, 7);
    EXPECT_EQ(r.pen_style, 0);
    EXPECT_EQ(dc.Estilo_Ext(), 7);
    // The cache is not consulted: the same request reaches the rasteriser again.
    r.SetPenStyle(3);
    dc.SetPen(TColorIG(0x0000FF), 9, 7);
    EXPECT_EQ(r.pen_style, 0);
    TPenIG descripcion;
    descripcion.Set(TColorIG(0x00FF00), 3, 2);
    dc.SetPen(descripcion);
    EXPECT_EQ(r.pen_width, 3);
    EXPECT_EQ(r.pen_style, 2);
    EXPECT_EQ(r.pen_color, 0x07E0);
    dc.RestorePen();
    EXPECT_EQ(r.pen_style, 0);
    // A hatched description gives its fill code and leaves the device's brush alone.
    TBrushIG trama;
    trama.Set(TColorIG(0x00FF00), 3);
    dc.SetBrush(trama);
    EXPECT_EQ(r.brush_style, 6);
    EXPECT_EQ(r.brush_color, 0x07E0);
    dc.SetBrushOrg(TPointIG(3, 4));
    EXPECT_EQ(r.brush_org_x, 3);
    EXPECT_EQ(r.brush_org_y, 4);
    dc.RestoreBrush();
    EXPECT_EQ(r.brush_style, 1);
    dc.SetBrush(trama);
    dc.SetBrush(TColorIG(0xFFFFFF));
    EXPECT_EQ(r.brush_style, 1);
    EXPECT_EQ(r.brush_color, 0xFFFF);
    dc.SetHatchBrush(TColorIG(0x0000FF), 4);
    EXPECT_EQ(r.brush_style, 1);
    EXPECT_EQ(r.brush_color, 0xF800);
    EXPECT_EQ(plat::GetCurrentObject(hdc, plat::OBJ_PEN), pen);
    EXPECT_EQ(plat::GetCurrentObject(hdc, plat::OBJ_BRUSH), brush);
    EXPECT_EQ(TContadoresIG::pens, c.pens);
    EXPECT_EQ(TContadoresIG::brushes, c.brushes);
    dc.EndPaint();
}

TEST(ContextObjectsTest, ColourPensAreCachedExceptCompoundStyles)
{
    const Contadores c;
    PintaImagen p;
    IDCPrueba& dc = p.dc;
    const plat::HDC hdc = p.hdc;
    const plat::HGDIOBJ original = plat::GetCurrentObject(hdc, plat::OBJ_PEN);

    dc.SetPen(TColorIG(0xFF), 2, 0);
    const plat::HGDIOBJ primero = plat::GetCurrentObject(hdc, plat::OBJ_PEN);
    EXPECT_NE(primero, original);
    dc.SetPen(TColorIG(0xFF), 2, 0);  // the same request: nothing made
    EXPECT_EQ(plat::GetCurrentObject(hdc, plat::OBJ_PEN), primero);
    EXPECT_EQ(TContadoresIG::pens, c.pens + 1);

    // A compound style is cached as solid, so the same request makes a second pen. The first is
    // kept alive in a second device so that the new one cannot take its place.
    ImagenPrueba otra(4, 4);
    dc.SetPen(TColorIG(0xFF), 2, 6);
    EXPECT_EQ(dc.Estilo_Ext(), 6);
    EXPECT_EQ(dc.Estilo_Cache(), 0);
    const plat::HGDIOBJ compuesto = plat::GetCurrentObject(hdc, plat::OBJ_PEN);
    const plat::HGDIOBJ antes_otra = plat::SelectObject(otra.imagen.RetornaHDC(), compuesto);
    dc.SetPen(TColorIG(0xFF), 2, 6);
    EXPECT_EQ(dc.Estilo_Ext(), 6);
    EXPECT_NE(plat::GetCurrentObject(hdc, plat::OBJ_PEN), compuesto);
    EXPECT_EQ(Pen_Seleccionado(hdc).lopnStyle, 0u);
    plat::SelectObject(otra.imagen.RetornaHDC(), antes_otra);
    plat::DeleteObject(compuesto);  // the context could not delete it while it was selected
    --TContadoresIG::pens;

    // Style 1000 on a plain device: a solid pen, the extended style 1000.
    dc.SetPen(TColorIG(0xFF), 1, 1000);
    EXPECT_EQ(dc.Estilo_Ext(), 1000);
    EXPECT_EQ(Pen_Seleccionado(hdc).lopnStyle, 0u);
    dc.SetPen(TColorIG(0xFF), 1, 2);
    EXPECT_EQ(dc.Estilo_Ext(), 0);
    EXPECT_EQ(Pen_Seleccionado(hdc).lopnStyle, 2u);

    dc.RestorePen();
    EXPECT_EQ(plat::GetCurrentObject(hdc, plat::OBJ_PEN), original);
    EXPECT_EQ(TContadoresIG::pens, c.pens);

    // A description's pen is selected, not owned.
    TPenIG pen;
    pen.Set(TColorIG(0xFF00), 1, 0);
    dc.SetPen(pen);
    EXPECT_EQ(plat::GetCurrentObject(hdc, plat::OBJ_PEN), pen.hpen);
    dc.EndPaint();  // restores without deleting it
    EXPECT_EQ(plat::GetCurrentObject(hdc, plat::OBJ_PEN), original);
    EXPECT_NE(plat::GetObjectType(pen.hpen), 0u);
    EXPECT_EQ(TContadoresIG::pens, c.pens + 1);
}

TEST(ContextObjectsTest, BrushesAreCachedByColour)
{
    const Contadores c;
    PintaImagen p;
    IDCPrueba& dc = p.dc;
    const plat::HDC hdc = p.hdc;
    const plat::HGDIOBJ original = plat::GetCurrentObject(hdc, plat::OBJ_BRUSH);

    dc.SetBrush(TColorIG(0x00FF00));
    const plat::HGDIOBJ hecho = plat::GetCurrentObject(hdc, plat::OBJ_BRUSH);
    EXPECT_NE(hecho, original);
    dc.SetBrush(TColorIG(0x00FF00));  // the cached colour: nothing
    EXPECT_EQ(plat::GetCurrentObject(hdc, plat::OBJ_BRUSH), hecho);
    EXPECT_EQ(TContadoresIG::brushes, c.brushes + 1);
    dc.RestoreBrush();
    EXPECT_EQ(plat::GetCurrentObject(hdc, plat::OBJ_BRUSH), original);
    EXPECT_EQ(TContadoresIG::brushes, c.brushes);
    dc.SetBrush(TColorIG(0x00FF00));  // made again after the restore
    EXPECT_NE(plat::GetCurrentObject(hdc, plat::OBJ_BRUSH), original);
    EXPECT_EQ(TContadoresIG::brushes, c.brushes + 1);
    dc.SetHatchBrush(TColorIG(0x0000FF), 4);  // the hatch is not used
    plat::LOGBRUSH lb{};
    plat::GetObjectW(plat::GetCurrentObject(hdc, plat::OBJ_BRUSH), sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, plat::BS_SOLID);
    EXPECT_EQ(lb.lbColor, 0x0000FFu);

    // A hatched description without rasteriser: its solid brush, and a transparent background.
    TBrushIG b;
    b.Set(TColorIG(0xFF0000), 3);
    EXPECT_EQ(plat::GetBkMode(hdc), plat::OPAQUE);
    dc.SetBrush(b);
    EXPECT_EQ(plat::GetCurrentObject(hdc, plat::OBJ_BRUSH), b.hbrush);
    EXPECT_EQ(plat::GetBkMode(hdc), plat::TRANSPARENT);
    EXPECT_EQ(TContadoresIG::brushes, c.brushes + 1);  // the context's own one is gone
    dc.EndPaint();
    EXPECT_EQ(plat::GetCurrentObject(hdc, plat::OBJ_BRUSH), original);
}

TEST(ContextObjectsTest, StockFontsFollowTheSizeFactor)
{
    PintaImagen p;
    IDCPrueba& dc = p.dc;
    const plat::HDC hdc = p.hdc;

    dc.SetFontStock(3);
    plat::LOGFONTW lf = Fuente_Seleccionada(hdc);
    EXPECT_EQ(Cara(lf), u"Arial");
    EXPECT_EQ(lf.lfHeight, 14);
    EXPECT_EQ(lf.lfWeight, 700);
    const plat::HGDIOBJ tres = plat::GetCurrentObject(hdc, plat::OBJ_FONT);
    dc.SetFontStock(4);  // not a stock font: nothing changes
    dc.SetFontStock(0);
    EXPECT_EQ(plat::GetCurrentObject(hdc, plat::OBJ_FONT), tres);

    dc.Set_Factor(2);
    const int altos[][2] = {{3, 28}, {2, 16}, {1, 11}};
    for (const auto& a : altos) {
        dc.SetFontStock(a[0]);
        EXPECT_EQ(Fuente_Seleccionada(hdc).lfHeight, a[1]) << "stock font " << a[0];
    }
    dc.Set_Factor(1);
    dc.SetFontStock(2);
    EXPECT_EQ(Fuente_Seleccionada(hdc).lfHeight, 11);
    dc.EndPaint();
}

TEST(ContextObjectsTest, FontsByDescriptionAndByFace)
{
    const Contadores c;
    PintaImagen p;
    IDCPrueba& dc = p.dc;
    const plat::HDC hdc = p.hdc;
    const plat::HGDIOBJ original = plat::GetCurrentObject(hdc, plat::OBJ_FONT);

    dc.SetFont(nullptr, 17, 0, 0, 0, 400, false, false, 0.0);
    plat::LOGFONTW lf = Fuente_Seleccionada(hdc);
    EXPECT_EQ(Cara(lf), u"Arial");
    EXPECT_EQ(lf.lfHeight, 17);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfCharSet, 1);
    EXPECT_EQ(TContadoresIG::fonts, c.fonts + 1);
    dc.SetFont("Tahoma", 9, 0, 0, 0, 0, false, false, 0.0);  // the previous own font deleted
    EXPECT_EQ(Cara(Fuente_Seleccionada(hdc)), u"Tahoma");
    EXPECT_EQ(TContadoresIG::fonts, c.fonts + 1);
    {
        const CodePageDefecto japones(932);
        dc.SetFont(nullptr, 12, 0, 0, 0, 0, false, false, 0.0);
        EXPECT_EQ(Cara(Fuente_Seleccionada(hdc)), u"MS Shell Dlg");
    }

    TFontIG f;
    f.Create("DejaVu Sans", 10, 0, false, 1.0);
    dc.Set_Factor(3);
    dc.SetFont(f);  // prepared for the factor, selected, not owned
    EXPECT_EQ(Fuente_Seleccionada(hdc).lfHeight, 30);
    EXPECT_EQ(plat::GetCurrentObject(hdc, plat::OBJ_FONT), f.hfont);
    EXPECT_EQ(TContadoresIG::fonts, c.fonts + 1);  // the context's own font is gone
    dc.RestoreFont();
    EXPECT_EQ(plat::GetCurrentObject(hdc, plat::OBJ_FONT), original);
    EXPECT_TRUE(f.creado);

    // Text colours and modes reach the device.
    dc.SetTextColor(TColorIG(0x123456));
    EXPECT_EQ(plat::GetTextColor(hdc), 0x123456u);
    dc.SetBkColor(TColorIG(0x654321));
    EXPECT_EQ(plat::GetBkColor(hdc), 0x654321u);
    EXPECT_EQ(dc.SetBkMode(plat::TRANSPARENT), plat::OPAQUE);
    EXPECT_EQ(dc.SetBkMode(plat::OPAQUE), plat::TRANSPARENT);
    EXPECT_EQ(dc.SetTextAlign(static_cast<int>(plat::TA_CENTER)), 0);
    EXPECT_EQ(dc.SetTextAlign(0), static_cast<int>(plat::TA_CENTER));
    dc.EndPaint();
}

}  // namespace
