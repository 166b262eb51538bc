// Text and labels of the drawing context: texts drawn with TextOut take part in label
// placement, and GetTextExtentFast measures from two character tables filled once per process.
#include <algorithm>
#include <string>

#include "base/CodePage.h"
#include "graphics/IDC.h"
#include "graphics/IDCOpenGL.h"
#include "platform/gdi/Gdi.h"

TSizeIG IDC::defaultFontCharSizesArial14px[256];
TSizeIG IDC::defaultFontCharSizesArial28px[256];

namespace {

// The drawing context the character tables are measured on: bound to the screen's device
// context, so that the caller's context keeps its painting level, objects and labels.
class IDCMedida : public IDC {
public:
    bool Obten_Tamany_View(int& width, int& height) const override
    {
        width = height = 0;
        return false;
    }

    // Fills table with the size of every byte code as a one-character text (code 0 the empty
    // text) in Arial of the given height, and marks it measured at that height.
    void Mide(TSizeIG (&table)[256], int height)
    {
        SetFont("arial", height, 0, 0, 0, 0, false, false, 0.0);
        for (int c = 0; c < 256; ++c) {
            const char texto[2] = {static_cast<char>(c), 0};
            table[c] = GetTextExtent(texto, -1);
        }
        table[0].cx = height;
    }
};

// v within the 32-bit range.
int32_t Limita_Int32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

bool IDC::InsertLabel(TRectIG& r)
{
    // Newest first: a label mostly meets one drawn just before it.
    TRectIG comun;
    for (int i = etiquetas.Num() - 1; i >= 0; --i)
        if (TRectIG::Interseccion(r, etiquetas[i], comun)) return false;
    etiquetas.Insert(r);
    return true;
}

void IDC::TextOut(int x, int y, const char* text, int codepage)
{
    if (text == nullptr) return;
    const TSizeIG s = GetTextExtent(text, -1);
    if (OpenGL_Activo()) {
        opengl->TextOut(vector3D(x, y, 0), text);
        return;
    }
    TRectIG r(x, y, Limita_Int32(int64_t(x) + s.cx), Limita_Int32(int64_t(y) + s.cy));
    if (!InsertLabel(r)) return;
    const DUString w(text, -1, codepage);
    plat::ExtTextOutW(hdc, x, y, 0, nullptr, w.c_str(), static_cast<uint32_t>(w.strlen()), nullptr);
}

void IDC::DrawTextW(const char* text, int, TRectIG& r, int format, int codepage)
{
    if (text == nullptr || *text == 0) return;
    if (OpenGL_Activo() && !(format & plat::DT_CALCRECT)) {
        opengl->TextOut(vector3D(r.left, r.top, 0), text);
        return;
    }
    const DUString w(text, -1, codepage);
    plat::RECT rc = r;
    plat::DrawTextW(hdc, w.c_str(), w.strlen(), &rc, static_cast<uint32_t>(format));
    if (format & plat::DT_CALCRECT) r = rc;
}

TSizeIG IDC::GetTextExtent(const char* text, int n)
{
    if (OpenGL_Activo()) {
        std::string corta(text ? text : "");
        if (n >= 0 && size_t(n) < corta.size()) corta.resize(size_t(n));
        return opengl->GetTextExtent(corta.c_str());
    }
    const DUString w = Ancho(text);
    const int largo = w.strlen();
    if (n < 0 || n > largo) n = largo;
    plat::SIZE s{0, 0};
    plat::GetTextExtentExPointW(hdc, w.c_str(), n, 0, nullptr, nullptr, &s);
    return TSizeIG(s.cx, s.cy);
}

TSizeIG IDC::GetTextExtentFast(const char* text, int size, int max_width, int scale)
{
    if (defaultFontCharSizesArial14px[0].cx == 0) {
        plat::HDC pantalla = plat::GetDC(nullptr);
        {
            IDCMedida medida;
            medida.BeginPaint(pantalla);
            medida.Mide(defaultFontCharSizesArial14px, 14 * scale);
            medida.Mide(defaultFontCharSizesArial28px, 28 * scale);
            medida.EndPaint();
        }
        plat::ReleaseDC(nullptr, pantalla);
    }
    const TSizeIG* t14 = defaultFontCharSizesArial14px;
    const TSizeIG* t28 = defaultFontCharSizesArial28px;
    // Weight in percent of the 28-pixel table between the two sizes.
    const float peso = static_cast<float>(((size - 28) * 100) / 14 + 100);
    const int alto_linea = size * scale;
    TSizeIG total;
    int x = 0, ly = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); p && *p; ++p) {
        const unsigned c = *p;
        if (c == 10) {
            ly += alto_linea + scale;
            total.cx = std::max(total.cx, x);
            total.cy = std::max(total.cy, alto_linea + ly);
            x = 0;
            continue;
        }
        int cw, lh = alto_linea;
        if (size < 14) {
            cw = t14[c].cx * size / 14;
        } else if (size == 14) {
            cw = t14[c].cx;
            lh = t14[c].cy;
        } else if (size < 28) {
            cw = static_cast<int>((t14[c].cx * (100.0f - peso) + t28[c].cx * peso) * 0.01f + 1.0f);
        } else if (size == 28) {
            cw = t28[c].cx;
            lh = t28[c].cy;
        } else {
            cw = t28[c].cx * size / 28;
        }
        x += cw;
        if (max_width > 0 && x > max_width) {
            // The character that overflowed is not carried to the new line.
            x = 0;
            ly += lh;
        }
        total.cx = std::max(total.cx, x);
        total.cy = std::max(total.cy, lh + ly);
    }
    return total;
}
