// A drawing context for the tests: a view of a settable size, and a look at the fields the
// context keeps to itself.
#pragma once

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
