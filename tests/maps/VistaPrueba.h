// The painting tests' view: 800 x 480 pixels in UTM zone 32, drawn into a 565 image through the
// rasteriser, or with no rasteriser at all.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "geodesy/TProyeccion.h"
#include "geodesy/TProyeccionVirtual.h"
#include "graphics/IDC_Velantis.h"
#include "graphics/TAdvRenderizer.h"
#include "graphics/TImagenIG.h"

// The 565 word of a colour 0xRRGGBB.
inline uint16_t A_565(uint32_t c)
{
    return uint16_t(((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F));
}

// An 800 x 480 view in UTM 32 over a 565 image, or with no rasteriser.
class Vista : public IDC_Velantis {
public:
    explicit Vista(bool rasteriser)
    {
        usa_rect_fijo = true;
        rect_fijo = TRectIG(0, 0, 800, 480);
        TProyeccion p;
        p.Set_Tipo(kProyUTM);
        p.Set_Zona(TZonaUTM(32, 'T'));
        Set_Proyeccion(&p);
        if (rasteriser) {
            EXPECT_TRUE(imagen.CreaCompatibleSiCambia(800, -480, 16, 0));
            BeginPaint(imagen);
            EXPECT_NE(renderizador, nullptr);
            renderizador->Clear(TColorIG(0));
        }
    }
    ~Vista() override
    {
        if (renderizador != nullptr) EndPaint();
    }
    // Looks at a position with a scale (pixels per metre) and a rotation (radians).
    void Mira(const TPuntoCoord& c, double scale, double rotation)
    {
        rotacion = float(rotation);
        Centra(c, scale);
    }
    // The 565 word painted at a screen point.
    uint16_t Pixel(int x, int y) const { return renderizador->pixels[size_t(y) * renderizador->stride + size_t(x)]; }

    TImagenIG imagen;
};

