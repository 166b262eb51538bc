/*
 * Owns an off-screen bitmap selected into its own memory device context. It is either a DIB
 * section, whose pixels are reachable through bitmap.bits, or a device bitmap, which leaves bits
 * null. Creating one first frees the one held before. CreaCompatibleSiCambia keeps a bitmap of
 * unchanged size and ties a renderer to the pixels when the depth is 16.
 */
#include "graphics/TImagenIG.h"

#include <cstdlib>
#include <cstring>

#include "platform/gdi/Gdi.h"

namespace {

// A bitmap header with room for the three masks of 16 bits or a full colour table.
struct TInfoDIB {
    plat::BITMAPINFOHEADER header;
    union {
        uint32_t masks[3];
        plat::RGBQUAD colors[256];
    };
};

}  // namespace

TImagenIG::TImagenIG() : rect(0, 0, 0, 0), bitmap{nullptr, nullptr, nullptr, 0, 0}, renderizador(nullptr) {}

TImagenIG::~TImagenIG()
{
    // The renderer goes first because it works on the pixels that Libera frees.
    Borra_AdvRenderizer(renderizador);
    Libera();
}

void TImagenIG::Libera()
{
    // The context goes before the bitmap, since GDI does not delete a bitmap still selected into a
    // context.
    if (bitmap.hdc) plat::DeleteDC(bitmap.hdc);
    if (bitmap.hbmp) plat::DeleteObject(bitmap.hbmp);
    bitmap.hdc = nullptr;
    bitmap.hbmp = nullptr;
    bitmap.bits = nullptr;
}

bool TImagenIG::CreaCompatible(int width, int height, int bits)
{
    Libera();
    bitmap.width = width;
    bitmap.height = height;
    plat::HDC pantalla = plat::GetWindowDC(nullptr);
    bitmap.hdc = plat::CreateCompatibleDC(pantalla);
    if (bitmap.hdc == nullptr) {
        plat::ReleaseDC(nullptr, pantalla);
        return false;
    }
    if (bits < 1) bits = plat::GetDeviceCaps(pantalla, plat::BITSPIXEL);

    // The colour table of a depth of 8 bits or less is left black.
    TInfoDIB info;
    std::memset(&info, 0, sizeof info);
    info.header.biSize = sizeof(plat::BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<uint16_t>(bits);
    if (bits == 16) {
        // Without masks, 16-bit BI_RGB means five bits per colour; these give green six.
        info.header.biCompression = plat::BI_BITFIELDS;
        info.masks[0] = 0xF800;
        info.masks[1] = 0x07E0;
        info.masks[2] = 0x001F;
    } else {
        info.header.biCompression = plat::BI_RGB;
    }
    // Rows are padded to 32 bits: 5 pixels of 16 bits are 80 bits, rounded up to 96, so 12 bytes.
    // The height may be negative, which in a DIB means top-down rows, hence the absolute value.
    const int64_t fila = ((int64_t(width) * bits + 31) & ~int64_t(31)) / 8;
    info.header.biSizeImage = static_cast<uint32_t>(fila * std::llabs(int64_t(height)));

    void* pixeles = nullptr;
    bitmap.hbmp = plat::CreateDIBSection(pantalla, reinterpret_cast<const plat::BITMAPINFO*>(&info),
                                         plat::DIB_RGB_COLORS, &pixeles, nullptr, 0);
    if (bitmap.hbmp == nullptr) {
        plat::ReleaseDC(nullptr, pantalla);
        return false;
    }
    bitmap.bits = pixeles;
    plat::SelectObject(bitmap.hdc, bitmap.hbmp);
    plat::ReleaseDC(nullptr, pantalla);
    return true;
}

bool TImagenIG::CreaCompatible(plat::HDC hdc, int width, int height)
{
    Libera();
    Borra_AdvRenderizer(renderizador);
    renderizador = nullptr;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.hdc = plat::CreateCompatibleDC(hdc);
    // Made from hdc, not from the new memory context, which starts with a monochrome bitmap and
    // would yield another.
    bitmap.hbmp = plat::CreateCompatibleBitmap(hdc, width, height);
    if (bitmap.hdc == nullptr || bitmap.hbmp == nullptr) return false;
    plat::SelectObject(bitmap.hdc, bitmap.hbmp);
    return true;
}

bool TImagenIG::CreaCompatibleSiCambia(int width, int height, int bits, int)
{
    const bool mismo = bitmap.hbmp && bitmap.hdc && bitmap.width == width && bitmap.height == height;
    const bool ok = mismo || CreaCompatible(width, height, bits);
    if (ok && bitmap.bits) {
        const int depth = bits > 0 ? bits : plat::GetDeviceCaps(bitmap.hdc, plat::BITSPIXEL);
        if (depth == 16) {
            const int filas = static_cast<int>(std::llabs(int64_t(height)));
            renderizador = Enlaza_AdvRenderizer(renderizador, bitmap.bits, width, filas);
            return ok;
        }
    }
    // Reached when creation failed, there are no direct pixels or the depth is not 16; a renderer
    // from an earlier call must not survive then.
    Borra_AdvRenderizer(renderizador);
    renderizador = nullptr;
    return ok;
}
