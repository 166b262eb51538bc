/*
 * Turns a skin's background text or compiled record into a kind with its colour or image, and
 * paints it. Parse resolves the image at once, while LoadCompiled leaves only its name, so the
 * image must be assigned before Paint can draw it. Paint asks for the transparent colour and the
 * screen scale at each call and stores nothing.
 */
#include "TPDAUIEngineBackground.h"

#include <cstdint>

#include "BytesCompilados.h"
#include "TPDAUIEngineResources.h"
#include "TextosSkin.h"
#include "base/TFicheroOLM.h"
#include "graphics/DibIG.h"
#include "graphics/IDC.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"

void TPDAUIEngineBackground::Parse(const char* text, TPDAUIEngineResources* resources)
{
    const DString t = Texto_Recortado(text);
    if (t.IsEmpty()) return;
    if (t == "None") {
        kind = kNone;
        return;
    }
    if (t[0] == '#') {
        kind = kSolid;
        colour.DecodeFromString(t.c_str(), &alpha);
        return;
    }
    kind = t[0] == '!' ? kTiled : kStretched;
    // The second trim drops blanks after the mark, so "! a.bmp" gives "a.bmp".
    imageName = kind == kTiled ? Texto_Recortado(t.c_str() + 1) : t;
    image = resources && !imageName.IsEmpty() ? resources->GetImage(imageName.c_str()) : nullptr;
}

void TPDAUIEngineBackground::Paint(IDC& dc, const TRectIG& r) const
{
    if (kind == kSolid) {
        dc.SetBrush(colour);
        dc.SetPen(colour, 1, 0);
        if (alpha == 255)
            dc.Rectangle(r);
        else
            dc.RectangleA(r, alpha);
        dc.RestorePen();
        dc.RestoreBrush();
        return;
    }
    if ((kind != kStretched && kind != kTiled) || image == nullptr) return;
    const int w = image->Width();
    const int h = image->AHeight();
    // An image without pixels has nothing to draw, and tiles of it would not advance.
    if (w <= 0 || h <= 0) return;
    TColorIG transparente = Transparente_Skin();
    TDibIG& dib = *image;
    if (kind == kStretched) {
        dc.StretchDIBits_Transparent(r, TRectIG(0, 0, w, h), dib, &transparente);
        return;
    }
    const int s = Escala_Skin();
    // 64 bits keep a large image times the scale from overflowing.
    const int64_t ws = int64_t(w) * s, hs = int64_t(h) * s;
    const int ancho = r.right - r.left, alto = r.bottom - r.top;
    // Needs no clip, as the source is cut instead: a 100 x 40 image at scale 2 covers 200 x 80, so
    // an r of 150 x 60 takes its top-left 75 x 30.
    if (ancho <= ws && alto < hs) {
        // The image at scale s, cut at r.
        dc.StretchDIBits_Transparent(r, TRectIG(0, 0, ancho / s, alto / s), dib, &transparente);
        return;
    }
    // The loops below run past the right and bottom edges of r, and this clip cuts the excess. It
    // must be ended before returning.
    dc.SelectClipRect(r);
    if (ancho > ws) {
        // Unscaled tiles from the top-left corner.
        for (int64_t y = r.top; y < int64_t(r.bottom) + h; y += h)
            for (int64_t x = r.left; x < int64_t(r.right) + w; x += w)
                dc.StretchDIBits_Transparent(TRectIG(int(x), int(y), int(x + w), int(y + h)), TRectIG(0, 0, w, h), dib,
                                             &transparente);
    } else {
        // Rows of tiles as wide as r, each the image's left part at scale s.
        for (int64_t y = r.top; y < int64_t(r.bottom) + hs; y += hs)
            dc.StretchDIBits_Transparent(TRectIG(r.left, int(y), r.right, int(y + hs)), TRectIG(0, 0, ancho / s, h), dib,
                                         &transparente);
    }
    dc.Fin_SelectClipRgn();
}

void TPDAUIEngineBackground::SaveCompiled(TFicheroOLM& f) const
{
    // The record has no field names, so this order must match LoadCompiled.
    f << static_cast<unsigned char>(kind) << colour.color << Nombre_Imagen_Compilada(imageName).c_str()
      << static_cast<unsigned char>(alpha);
}

void TPDAUIEngineBackground::LoadCompiled(TFicheroOLM& f)
{
    unsigned char k = 0, a = 0;
    uint32_t c = 0;
    f >> k >> c >> imageName >> a;
    // A byte outside the four kinds is kept, and Paint then draws nothing.
    kind = k;
    colour = TColorIG(static_cast<int>(c));
    alpha = a;
    // An image held from before would not match the name just read.
    image = nullptr;
}
