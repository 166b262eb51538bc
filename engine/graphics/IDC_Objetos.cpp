// The pens, brushes, fonts and text colours of the drawing context: what it selects is cached,
// platform objects are made only when a request differs from the cache, and only the objects it
// made are deleted; the device gets its own objects back at every painting level.
#include <cstring>

#include "base/CodePage.h"
#include "base/DString.h"
#include "base/TContadoresIG.h"
#include "base/TFontIG.h"
#include "graphics/IDC.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/TAdvRenderizer.h"
#include "graphics/TBrushIG.h"
#include "graphics/TPenIG.h"
#include "platform/gdi/Gdi.h"

namespace {

// The first and last compound pen styles that the context draws itself; the rasteriser draws
// the styles from 1000 on.
constexpr int kPrimerEstiloCompuesto = 6;
constexpr int kUltimoEstiloCompuesto = 999;

// The three stock fonts of SetFontStock.
struct TFuenteStock {
    const char* face;
    int height;
    bool bold;
    double growth;
};
constexpr TFuenteStock kFuentesStock[3] = {
    {"Arial", 11, false, 0.0},
    {"Arial", 11, false, 0.5},
    {"Arial", 14, true, 1.0},
};
// Made on first use and kept for the life of the process.
TFontIG* fuentes_stock[3] = {nullptr, nullptr, nullptr};

// Selects an object the context made into hdc; previo receives what it replaces. True when
// selected; otherwise the object is deleted and the counter taken back down.
template <class H>
bool Selecciona_Propio(plat::HDC hdc, H objeto, plat::HGDIOBJ& previo, int32_t& contador)
{
    // SelectObject returns the object it replaces, or null on failure, so a non-null result both
    // proves the selection and is what must go back later.
    const plat::HGDIOBJ anterior = plat::SelectObject(hdc, static_cast<plat::HGDIOBJ>(objeto));
    if (anterior) {
        previo = anterior;
        return true;
    }
    // The caller has already counted the object, so a failed selection takes it off again, but
    // only once the deletion succeeds.
    if (plat::DeleteObject(objeto)) --contador;
    return false;
}

// Selects previo back into hdc and forgets it, then deletes the context's own object.
template <class H>
void Restaura(plat::HDC hdc, plat::HGDIOBJ& previo, H& propio, int32_t& contador)
{
    // The device's object goes back first, because a GDI object must not be deleted while it is
    // still selected in a device context.
    if (previo) {
        plat::SelectObject(hdc, previo);
        previo = nullptr;
    }
    // propio is null while the selected object belongs to a TPenIG, TBrushIG or TFontIG; such an
    // object is only deselected and stays with its owner.
    if (propio) {
        if (plat::DeleteObject(propio)) --contador;
        propio = nullptr;
    }
}

}  // namespace

// ---- Pens ----

void IDC::SetPen(const TColorIG& colour, int width, int style, int)
{
    if (OpenGL_Activo()) {
        opengl->SetColor(colour);
        opengl->SetLineWidth(width);
        color_pen = static_cast<int32_t>(colour.color);
        return;
    }
    if (renderizador) {
        // Style 7 is kept in estilo_pen_ext while the rasteriser is told 0; styles 3 and 1003
        // reach it unchanged and leave estilo_pen_ext at 0.
        const bool compuesto = style >= kPrimerEstiloCompuesto && style <= kUltimoEstiloCompuesto;
        estilo_pen_ext = compuesto ? style : 0;
        color_pen = static_cast<int32_t>(colour.color);
        renderizador->SetPenColor(colour);
        renderizador->SetPenWidth(width);
        renderizador->SetPenStyle(compuesto ? 0 : style);
        return;
    }
    if (static_cast<int32_t>(colour.color) == color_pen && width == ancho_pen && style == estilo_pen) return;
    RestorePen();
    // There is no upper limit on this path: from 6 on, 1003 included, the style goes to
    // estilo_pen_ext and the platform pen is solid.
    estilo_pen_ext = style >= kPrimerEstiloCompuesto ? style : 0;
    const int estilo = style < kPrimerEstiloCompuesto ? style : plat::PS_SOLID;
    plat::HPEN pen = plat::CreatePen(estilo, width, colour.color);
    if (pen) {
        ++TContadoresIG::pens;
        if (Selecciona_Propio(hdc, pen, pen_previo, TContadoresIG::pens)) pen_propio = pen;
    }
    ancho_pen = width;
    estilo_pen = estilo;
    color_pen = static_cast<int32_t>(colour.color);
}

// On the platform path the object stays the property of the TPenIG: only its handle is remembered,
// in pen_sel, and pen_propio stays null so that RestorePen does not delete it. RestorePen also
// leaves the colour cache at -1, so a later SetPen by colour makes its own pen.
void IDC::SetPen(TPenIG& pen, int)
{
    if (OpenGL_Activo()) {
        SetPen(pen.color, pen.ancho, pen.estilo, 0);
        return;
    }
    if (renderizador) {
        color_pen = static_cast<int32_t>(pen.color.color);
        renderizador->SetPenColor(pen.color);
        renderizador->SetPenWidth(pen.ancho);
        renderizador->SetPenStyle(pen.estilo);
        return;
    }
    pen.Crea();
    if (pen.hpen == pen_sel) return;
    RestorePen();
    const plat::HGDIOBJ anterior = plat::SelectObject(hdc, static_cast<plat::HGDIOBJ>(pen.hpen));
    if (anterior) pen_previo = anterior;
    pen_sel = pen.hpen;
}

void IDC::RestorePen()
{
    if (renderizador) renderizador->SetPenStyle(0);
    Restaura(hdc, pen_previo, pen_propio, TContadoresIG::pens);
    // With width and style at -1, a request with a non-negative width cannot pass for the cached
    // pen, so the next platform pen is created afresh.
    color_pen = estilo_pen = ancho_pen = -1;
    pen_sel = nullptr;
}

// ---- Brushes ----

void IDC::SetBrush(const TColorIG& colour, int)
{
    if (OpenGL_Activo()) {
        opengl->SetColor(colour);
        color_brush = static_cast<int32_t>(colour.color);
        return;
    }
    if (renderizador) {
        renderizador->SetBrushColor(colour);
        // RestoreBrush puts back the same value 1; setting it here keeps a plain colour from being
        // painted with the fill code of an earlier TBrushIG.
        renderizador->brush_style = 1;
        color_brush = static_cast<int32_t>(colour.color);
        return;
    }
    if (static_cast<int32_t>(colour.color) == color_brush) return;
    RestoreBrush();
    plat::HBRUSH brush = plat::CreateSolidBrush(colour.color);
    if (brush) {
        ++TContadoresIG::brushes;
        if (Selecciona_Propio(hdc, brush, brush_previo, TContadoresIG::brushes)) brush_propio = brush;
    }
    color_brush = static_cast<int32_t>(colour.color);
}

void IDC::SetHatchBrush(const TColorIG& colour, int) { SetBrush(colour, 0); }

void IDC::SetBrush(TBrushIG& brush, int)
{
    if (OpenGL_Activo()) {
        SetBrush(brush.color, 0);
        return;
    }
    if (renderizador) {
        renderizador->SetBrushColor(brush.color);
        renderizador->brush_style = static_cast<uint8_t>(TBrushIG::Codigo_Relleno(brush.estilo));
        return;
    }
    brush.Crea();
    if (brush.hbrush == brush_sel) return;
    RestoreBrush();
    const plat::HGDIOBJ anterior = plat::SelectObject(hdc, static_cast<plat::HGDIOBJ>(brush.hbrush));
    if (anterior) brush_previo = anterior;
    // In GDI's opaque mode the gaps of a hatched brush are filled with the background colour;
    // transparent mode leaves what was drawn there before.
    if (brush.estilo != TBrushIG::kSolido) plat::SetBkMode(hdc, plat::TRANSPARENT);
    brush_sel = brush.hbrush;
    color_brush = static_cast<int32_t>(brush.color.color);
}

void IDC::SetBrushOrg(const TPointIG& origin)
{
    if (renderizador) renderizador->SetBrushOrg(origin);
}

void IDC::RestoreBrush()
{
    if (renderizador) renderizador->brush_style = 1;
    Restaura(hdc, brush_previo, brush_propio, TContadoresIG::brushes);
    color_brush = -1;
    brush_sel = nullptr;
}

// ---- Fonts ----

void IDC::SetFont(const plat::LOGFONTW& lf, bool)
{
    // Nothing is compared here: each call drops the font made by the previous one and creates
    // another.
    RestoreFont();
    plat::HFONT font = plat::CreateFontIndirectW(&lf);
    if (font == nullptr) return;
    ++TContadoresIG::fonts;
    if (Selecciona_Propio(hdc, font, font_previo, TContadoresIG::fonts)) font_propio = font;
}

void IDC::SetFont(TFontIG& font)
{
    font.Prepare(factor);
    if (font.hfont == font_sel) return;
    RestoreFont();
    const plat::HGDIOBJ anterior = plat::SelectObject(hdc, static_cast<plat::HGDIOBJ>(font.hfont));
    if (anterior) font_previo = anterior;
    font_sel = font.hfont;
}

void IDC::SetFont(const char* face, int height, int, int, int, int weight, bool, bool, double)
{
    plat::LOGFONTW lf;
    // Zeroed fields leave the choice to the font mapper; a width of 0, for instance, gives the
    // natural width for the height.
    std::memset(&lf, 0, sizeof lf);
    Pon_Nombre_Fuente(lf, face ? face : "Arial");
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = static_cast<uint8_t>(charset_idc);
    SetFont(lf);
}

void IDC::SetFontStock(int number)
{
    if (number < 1 || number > 3) return;
    TFontIG*& f = fuentes_stock[number - 1];
    // The font is created with the factor of whichever context asks first; for later contexts
    // SetFont calls Prepare with their own factor.
    if (f == nullptr) {
        const TFuenteStock& d = kFuentesStock[number - 1];
        f = new TFontIG;
        f->Create(d.face, d.height, factor, d.bold, d.growth);
    }
    SetFont(*f);
}

void IDC::RestoreFont()
{
    Restaura(hdc, font_previo, font_propio, TContadoresIG::fonts);
    font_sel = nullptr;
}

// ---- Text colours and modes ----

void IDC::SetTextColor(const TColorIG& colour)
{
    // The colour is stored whenever the OpenGL object exists, even while it is not active, so that
    // text drawn by either route uses it.
    if (opengl) opengl->color_texto = colour;
    plat::SetTextColor(hdc, colour.color);
}

void IDC::SetBkColor(const TColorIG& colour) { plat::SetBkColor(hdc, colour.color); }

int IDC::SetBkMode(int mode) { return plat::SetBkMode(hdc, mode); }

// The result is the previous flags; GDI_ERROR comes out of the cast as -1.
int IDC::SetTextAlign(int flags) { return static_cast<int>(plat::SetTextAlign(hdc, static_cast<uint32_t>(flags))); }
