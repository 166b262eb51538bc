/*
 * Draws the map's scale bar, with its text to the left. Paint offers DatosEscala the right half of
 * the content and draws the bar between the two points as they stand after the call; if the call
 * fails, nothing is painted, not even the background. The bar is built in layers, first the cells,
 * then the black frame and end marks, then the white outlines, so the order of the calls matters.
 */
#include "ui/app/TGadgetEscalaMapa.h"

#include "core/EngineInterface.h"
#include "graphics/IDC.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"

namespace {

// The width limit of the text measure.
constexpr int32_t kAnchoMedida = 1024;
// Right-aligned, vertically centred.
constexpr int32_t kFormatoTexto = 6;

// A vertical line from (x, y0) to (x, y1), y1 included.
void Vertical(IDC& dc, int64_t x, int64_t y0, int64_t y1)
{
    dc.MoveTo(int32_t(x), int32_t(y0));
    // The line stops short of its end point, hence the + 1.
    dc.LineTo(int32_t(x), int32_t(y1 + 1));
}

// A horizontal line from (x0, y) to (x1, y), x1 included.
void Horizontal(IDC& dc, int64_t x0, int64_t x1, int64_t y)
{
    dc.MoveTo(int32_t(x0), int32_t(y));
    dc.LineTo(int32_t(x1 + 1), int32_t(y));
}

}  // namespace

TGadgetEscalaMapa::TGadgetEscalaMapa(TSkyrelApp* app) : app(app) {}

TGadgetEscalaMapa::~TGadgetEscalaMapa() = default;

void TGadgetEscalaMapa::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                             TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElementCanvas::Load(engine, page, parent, node, stream);
}

int32_t TGadgetEscalaMapa::GetPreferredHeight(int32_t)
{
    int32_t w = 0, h = 0;
    // An empty label is measured as "A", so the height still allows for one line of text. The
    // measure uses the label, not the scale text that Paint obtains.
    if (engine != nullptr) engine->MeasureText(font, label.IsEmpty() ? "A" : label.c_str(), kAnchoMedida, w, h);
    return Acota_Alto(int64_t(h) + padding.top + padding.bottom + 2 * int64_t(borders[kNormal].width));
}

int32_t TGadgetEscalaMapa::GetPreferredWidth(int32_t)
{
    int32_t w = 0, h = 0;
    if (engine != nullptr && !label.IsEmpty()) engine->MeasureText(font, label.c_str(), kAnchoMedida, w, h);
    return Acota_Ancho(int64_t(w) + padding.left + padding.right + 2 * int64_t(borders[kNormal].width));
}

void TGadgetEscalaMapa::Paint(IDC& dc, int32_t x, int32_t y)
{
    if (app == nullptr || engine == nullptr) return;
    const int64_t s = engine->scale;
    const TRectIG c = Rect_Interior(Rect_En(x, y));
    if (Ancho_De(c) < 1 || Alto_De(c) < 1) return;
    const int32_t centro = int32_t(c.left + Ancho_De(c) / 2);
    // The text ends 2 x scale before the middle: content from 0 to 200 at scale 2 has centro = 100
    // and text up to 96.
    TRectIG rect_texto(c.left, c.top, int32_t(centro - 2 * s), c.bottom);
    TPointIG p1(centro, c.top), p2(c.right, c.bottom);
    DString texto;
    double metros = 0;
    if (!app->engine.DatosEscala(p1, p2, texto, metros)) return;

    PaintBackground(dc, x, y);
    // Taking 4 x scale off the top and bottom makes room for the end marks, which stand out by 3 x
    // scale and a white pixel.
    const int64_t l = p1.x, r = p2.x, t = int64_t(p1.y) + 4 * s, b = int64_t(p2.y) - 4 * s;
    // A width of 4 is the least that gives each cell a pixel; with a smaller bar only the text is
    // drawn.
    if (r - l >= 4 && b - t >= 2) {
        // The chessboard: two rows of four cells, the last cell of a row reaching the right edge.
        const int64_t q = (r - l) / 4, fila = (b - t) / 2 + 1;
        for (int f = 0; f < 2; ++f) {
            for (int i = 0; i < 4; ++i) {
                const TColorIG color = (i + f) % 2 == 0 ? TColoresIG::F_Black() : TColoresIG::F_White();
                const int64_t arriba = t + f * fila, abajo = f == 0 ? t + fila : b;
                // The last cell takes the remainder of the division: a bar 103 wide has q = 25,
                // three cells of 25 and one of 28.
                const TRectIG celda(int32_t(l + i * q), int32_t(arriba), int32_t(i == 3 ? r : l + (i + 1) * q),
                                    int32_t(abajo));
                dc.SetBrush(color);
                dc.SetPen(color, 1, 0);
                dc.Rectangle(celda);
                dc.RestorePen();
                dc.RestoreBrush();
            }
        }
        const TRectIG barra{int32_t(l), int32_t(t), int32_t(r), int32_t(b)};
        dc.SetPen(TColoresIG::F_Black(), 1, 0);
        dc.Rectangle_Vacio(barra);
        // The end marks, 3 x scale beyond the bar, in black framed in white.
        const int64_t gt = t - 3 * s, gb = b + 3 * s;
        Vertical(dc, l, gt, gb);
        Vertical(dc, r, gt, gb);
        dc.RestorePen();
        dc.SetPen(TColoresIG::F_White(), 1, 0);
        Vertical(dc, l - 1, gt - 1, gb + 1);
        Vertical(dc, r + 1, gt - 1, gb + 1);
        // The inner sides are whitened only where the marks stand clear of the bar, here from gt
        // to t - 1, so that the cells are not painted over.
        Vertical(dc, l + 1, gt, gt + 3 * s - 1);
        Vertical(dc, r - 1, gt, gt + 3 * s - 1);
        Vertical(dc, l + 1, gb - 3 * s + 1, gb);
        Vertical(dc, r - 1, gb - 3 * s + 1, gb);
        Horizontal(dc, l + 1, r - 1, t);
        Horizontal(dc, l + 1, r - 1, b + 1);
        dc.RestorePen();
        // Four single pixels close the white outline at the tips of the two marks.
        for (const int64_t px : {l, r})
            for (const int64_t py : {gt - 1, gb + 1}) dc.SetPixel(int32_t(px), int32_t(py), TColoresIG::F_White());
    }
    if (!texto.IsEmpty()) Pinta_Texto(dc, texto.c_str(), rect_texto, kFormatoTexto, foregrounds[kNormal]);
}
