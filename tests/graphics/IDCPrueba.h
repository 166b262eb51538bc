// A drawing context for the tests: a view of a settable size, and a look at the fields the
// context keeps to itself.
#pragma once

#include <cstdint>
#include <vector>

#include "base/DString.h"
#include "graphics/IDC.h"
#include "platform/gdi/Gdi.h"

class IDCPrueba : public IDC {
public:
    // A view of width by height; 0 by 0 reports no size.
    explicit IDCPrueba(int width = 0, int height = 0) : ancho(width), alto(height) {}

    bool Obten_Tamany_View(int& width, int& height) const override
    {
        width = ancho;
        height = alto;
        return ancho > 0 && alto > 0;
    }
    void Tamanyo(int width, int height)
    {
        ancho = width;
        alto = height;
    }

    int Estilo_Ext() const { return estilo_pen_ext; }
    int Estilo_Cache() const { return estilo_pen; }
    int Num_Etiquetas() const { return etiquetas.Num(); }
    int Profundidad() const { return pila_dc.Num(); }
    TImagenIG* Back_Buffer() const { return back_buffer; }
    static int& Errores_Swap() { return num_errores_swap; }
    // Attaches a rasteriser (not owned), or detaches it with null.
    void Renderizador(TAdvRenderizer* r) { renderizador = r; }
    // Gives the context a driver (owned from now on), active or not.
    void Driver(IDCOpenGL* d, bool activo)
    {
        opengl = d;
        opengl_activo = activo ? 1 : 0;
    }
    int Color_Brush() const { return color_brush; }
    TPointIG Punto_Actual() const { return punto_actual; }

private:
    int ancho;
    int alto;
};

// A 16-bit top-down memory image of width by height, filled with colour.
struct ImagenPrueba {
    ImagenPrueba(int width, int height, plat::COLORREF colour = 0xFFFFFF)
    {
        imagen.CreaCompatible(width, -height, 16);
        const plat::RECT r{0, 0, width, height};
        plat::HBRUSH b = plat::CreateSolidBrush(colour);
        plat::FillRect(imagen.RetornaHDC(), &r, b);
        plat::DeleteObject(b);
        fondo = plat::GetPixel(imagen.RetornaHDC(), 0, 0);
    }
    // Pixels of r that are no longer the fill colour.
    int Distintos(const plat::RECT& r) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (plat::GetPixel(imagen.RetornaHDC(), x, y) != fondo) ++n;
        return n;
    }
    TImagenIG imagen;
    // The fill colour as the image stores it.
    plat::COLORREF fondo;
};

// A white top-down 16-bit image, with its rasteriser or without one, and a context painting into
// it that stretches images to the nearest pixels, as the platform copies.
struct LienzoPrueba {
    explicit LienzoPrueba(bool con_rasterizador, int width = 64, int height = 64) : ancho(width), alto(height), dc(width, height)
    {
        if (con_rasterizador)
            imagen.CreaCompatibleSiCambia(width, -height, 16, 0);
        else
            imagen.CreaCompatible(width, -height, 16);
        const plat::RECT r{0, 0, width, height};
        plat::HBRUSH b = plat::CreateSolidBrush(0xFFFFFF);
        plat::FillRect(imagen.RetornaHDC(), &r, b);
        plat::DeleteObject(b);
        dc.BeginPaint(imagen);
        dc.SetHalftoneMode(false);
    }
    ~LienzoPrueba() { dc.EndPaint(); }
    LienzoPrueba(const LienzoPrueba&) = delete;
    LienzoPrueba& operator=(const LienzoPrueba&) = delete;
    // The pixel at (x, y) as 0xBBGGRR.
    uint32_t Pixel(int x, int y) const { return plat::GetPixel(imagen.RetornaHDC(), x, y) & 0xFFFFFF; }
    // Every pixel, top row first.
    std::vector<uint32_t> Pixeles() const
    {
        std::vector<uint32_t> v;
        for (int y = 0; y < alto; ++y)
            for (int x = 0; x < ancho; ++x) v.push_back(Pixel(x, y));
        return v;
    }
    // The pixels of r that are not c.
    int Distintos(const TRectIG& r, uint32_t c) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Pixel(x, y) != c;
        return n;
    }
    int ancho;
    int alto;
    TImagenIG imagen;
    IDCPrueba dc;
};

// The process code page, set for one test.
struct CodePageDefecto {
    explicit CodePageDefecto(int cp) : antes(CodePage_Defecto) { CodePage_Defecto = cp; }
    ~CodePageDefecto() { CodePage_Defecto = antes; }
    int32_t antes;
};

// A context painting into a white 16-bit image of width by height.
struct PintaImagen {
    explicit PintaImagen(int width = 4, int height = 4) : img(width, height)
    {
        dc.BeginPaint(img.imagen);
        hdc = dc.Obten_hdc();
    }
    ~PintaImagen()
    {
        while (dc.UsandoPilaPaint()) dc.EndPaint();
    }
    ImagenPrueba img;
    IDCPrueba dc;
    // The image's memory device context.
    plat::HDC hdc;
};
