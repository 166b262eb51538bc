// The image blits of the drawing context: memory images and device-independent images copied,
// stretched, with a transparent colour, an alpha plane or a 2D transform.
#include <cstddef>
#include <cstdint>

#include "base/TMatriz.h"
#include "graphics/DibIG.h"
#include "graphics/DibIGyMask.h"
#include "graphics/IDC.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/TAdvRenderizer.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr uint8_t kTransparenteTotal = 255;  // an alpha-plane byte of a pixel not drawn

// Clips src to the image's w x h and moves dst's edges in proportion; false when either
// rectangle is empty or nothing of src lies inside.
bool Recorta_Fuente(TRectIG& dst, TRectIG& src, int w, int h)
{
    const int64_t sw = int64_t(src.right) - src.left, sh = int64_t(src.bottom) - src.top;
    const int64_t dw = int64_t(dst.right) - dst.left, dh = int64_t(dst.bottom) - dst.top;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || w <= 0 || h <= 0) return false;
    TRectIG dentro;
    if (!TRectIG::Interseccion(src, TRectIG(0, 0, w, h), dentro) || dentro.Width() <= 0 || dentro.Height() <= 0)
        return false;
    const TRectIG d = dst;
    dst.left = int(d.left + (dentro.left - src.left) * dw / sw);
    dst.right = int(d.left + (dentro.right - src.left) * dw / sw);
    dst.top = int(d.top + (dentro.top - src.top) * dh / sh);
    dst.bottom = int(d.top + (dentro.bottom - src.top) * dh / sh);
    src = dentro;
    return dst.Width() > 0 && dst.Height() > 0;
}

// A 16-bit 565 image the rasteriser can read.
bool Es_565(const TDibIG& image) { return image.Bits_Per_Pixel() == 16 && image.GetPixelFormat() == 565; }

// The source rectangle in the platform's picture rows: mirrored for a bottom-up image.
TRectIG Filas_Plataforma(const TRectIG& src, const TDibIG& image)
{
    TRectIG s = src;
    if (image.Height() > 0) s.FlipaY(image.Height());
    return s;
}

// The image's pixels and alpha plane wrapped for the rasteriser's stretch in the platform's
// picture rows: a bottom-up image is walked from its last stored row up, so that a source
// rectangle mirrored by Filas_Plataforma gives the rasteriser the pixels the platform copies.
class TRasterFuente {
public:
    explicit TRasterFuente(const TDibIG& image) : plano(image.alpha)
    {
        raster.Inicializa(image.Width(), image.AHeight(), TAdvRenderizer::kFormato565, static_cast<uint16_t*>(image.GetBits()));
        if (image.Height() > 0) {
            const std::ptrdiff_t ultima = std::ptrdiff_t(raster.alto - 1) * raster.stride;
            raster.pixels += ultima;
            if (plano != nullptr) plano += ultima;
            raster.stride = -raster.stride;
        }
    }
    TAdvRenderizer raster;
    const uint8_t* plano;  // the alpha plane in the same rows, or null
};

// A forward matrix of source rectangle src in stored rows moved onto the same rectangle in the
// picture rows of Filas_Plataforma, so that a bottom-up image is mapped upright.
TMatriz3 Matriz_Filas_Plataforma(const TMatriz3& m, const TRectIG& src, const TDibIG& image)
{
    TMatriz3 r = m;
    if (image.Height() > 0) {
        // Picture row y stands where the caller's row y + d would.
        const double d = double(src.top) + src.bottom - image.Height();
        for (int i = 0; i < 3; ++i) r.m[i][2] += d * m.m[i][1];
    }
    return r;
}

}  // namespace

void IDC::BitBlt(const TRectIG& dst, const TImagenIG& image, const TPointIG& src, int)
{
    if (!image.Existe()) return;
    plat::BitBlt(hdc, dst.left, dst.top, dst.Width(), dst.Height(), image.RetornaHDC(), src.x, src.y, plat::SRCCOPY);
}

bool IDC::StretchBlt(const TRectIG& dst, const TRectIG& src, TImagenIG& image, int rop)
{
    if (!image.Existe()) return false;
    return plat::StretchBlt(hdc, dst.left, dst.top, dst.Width(), dst.Height(), image.RetornaHDC(), src.left, src.top,
                            src.Width(), src.Height(), uint32_t(rop));
}

bool IDC::StretchDIBits(const TRectIG& dst_pedido, const TRectIG& src_pedido, const TDibIG& image, int rop)
{
    TRectIG dst = dst_pedido, src = src_pedido;
    if (image.GetBits() == nullptr || !Recorta_Fuente(dst, src, image.Width(), image.AHeight())) return false;
    const TRectIG s = Filas_Plataforma(src, image);
    if (renderizador && Es_565(image)) {
        TRasterFuente fuente(image);
        return renderizador->StretchDIBits(dst, s, fuente.raster, fuente.plano);
    }
    // The memory device is the image's cache of its bitmap's selection; the pixels stay as they are.
    plat::HDC m = const_cast<TDibIG&>(image).Get_memDC(hdc);
    return m != nullptr && plat::StretchBlt(hdc, dst.left, dst.top, dst.Width(), dst.Height(), m, s.left, s.top, s.Width(),
                                            s.Height(), uint32_t(rop));
}

bool IDC::StretchDIBits_Transparent(const TRectIG& dst_pedido, const TRectIG& src_pedido, TDibIG& image,
                                    const TColorIG* transparent)
{
    // Through OpenGL the picture's transparency is its alpha alone.
    if (OpenGL_Activo()) return opengl->DrawImage(dst_pedido, src_pedido, image);
    TRectIG dst = dst_pedido, src = src_pedido;
    if (image.GetBits() == nullptr || !Recorta_Fuente(dst, src, image.Width(), image.AHeight())) return false;
    if (renderizador && (image.Bits_Per_Pixel() == 32 || (Es_565(image) && image.alpha != nullptr))) {
        // Converted once, in place, so that later draws of the picture go straight through.
        if (image.Bits_Per_Pixel() == 32) image.ConvertDIB_16xAlpha(true);
        if (!Es_565(image) || image.GetBits() == nullptr) return false;
        TRasterFuente fuente(image);
        return renderizador->StretchDIBits(dst, Filas_Plataforma(src, image), fuente.raster, fuente.plano);
    }
    if (transparent == nullptr) return StretchDIBits(dst, src, image, int(plat::SRCCOPY));
    const TRectIG s = Filas_Plataforma(src, image);
    // The platform knows no alpha plane: a copy whose fully transparent pixels (black in the
    // 16-bit-plus-alpha form) take the key colour leaves them out.
    TDibIG con_clave;
    if (image.alpha != nullptr && image.Bits_Per_Pixel() == 16 && con_clave.Asigna(image)) {
        const int w = image.Width(), h = image.AHeight(), fila = TDibIG::ScanBytes(w, 16) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (image.alpha[x + fila * y] == kTransparenteTotal) con_clave.SetPixel(x, y, *transparent, -1);
    }
    plat::HDC m = (con_clave.GetBits() != nullptr ? con_clave : image).Get_memDC(hdc);
    return m != nullptr && plat::TransparentImage(hdc, dst.left, dst.top, dst.Width(), dst.Height(), m, s.left, s.top,
                                                  s.Width(), s.Height(), transparent->color);
}

bool IDC::StretchDIBits_Mask(const TRectIG& dst, const TRectIG& src, TDibIGyMask& picture)
{
    return StretchDIBits_Transparent(dst, src, picture.imagen, &picture.color_transparente);
}

bool IDC::StretchDIBits_Adv(const TRectIG& dst_pedido, const TRectIG& src_pedido, TDibIG& image,
                            TAdvStetchDIBitsData* data)
{
    if (OpenGL_Activo() && data != nullptr && data->matriz != nullptr)
        return opengl->DrawImageTransformed(dst_pedido, src_pedido, image, *data->matriz);
    if (data == nullptr || data->flags == 0) return StretchDIBits(dst_pedido, src_pedido, image, int(plat::SRCCOPY));
    if (data->flags == TAdvStetchDIBitsData::kColorTransparente && image.Bits_Per_Pixel() != 32)
        return StretchDIBits_Transparent(dst_pedido, src_pedido, image, &data->transparente);
    if (data->matriz == nullptr || renderizador == nullptr)
        return StretchDIBits(dst_pedido, src_pedido, image, int(plat::SRCCOPY));
    // The transform places image pixels wherever the source rectangle is cut, so the clipped
    // rectangle maps as the whole one would.
    TRectIG dst = dst_pedido, src = src_pedido;
    if (image.GetBits() == nullptr || !Recorta_Fuente(dst, src, image.Width(), image.AHeight())) return false;
    // Made 565 in place, once: 32 bits keep their alpha, 555 words are widened as such.
    if (image.Bits_Per_Pixel() == 32) {
        image.ConvertDIB_16xAlpha(true);
    } else if (image.Bits_Per_Pixel() == 16 && !Es_565(image)) {
        image.ConvertDIB_16_24(555);
        image.ConvertDIB_24_16(565);
    } else {
        image.ConvertDIB_Bits(16, 565);
    }
    if (!Es_565(image) || image.GetBits() == nullptr) return false;
    const int32_t alpha = (data->flags & TAdvStetchDIBitsData::kAlpha) ? data->alpha : 255;
    TRasterFuente fuente(image);
    return renderizador->StretchMatrix(dst_pedido, Filas_Plataforma(src, image), fuente.raster,
                                       Matriz_Filas_Plataforma(*data->matriz, src, image), fuente.plano, data->modo,
                                       alpha);
}
