// The system's BMP loader over the bytes of a file: whatever it makes must be a DIB section whose
// every stored row can be read.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/LoadDIBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    plat::HBITMAP hb = plat::LoadDIBitmapFromMemory(data, size);
    if (hb == nullptr) return 0;
    plat::DIBSECTION ds = {};
    if (plat::GetObjectW(hb, sizeof ds, &ds) != static_cast<int>(sizeof ds) || ds.dsBm.bmBits == nullptr)
        __builtin_trap();
    // Touch every byte of the pixels: the sanitizer sees a section smaller than its rows.
    const auto* p = static_cast<const volatile uint8_t*>(ds.dsBm.bmBits);
    const size_t n = static_cast<size_t>(ds.dsBm.bmWidthBytes) * static_cast<size_t>(ds.dsBm.bmHeight);
    uint8_t suma = 0;
    for (size_t i = 0; i < n; ++i) suma = static_cast<uint8_t>(suma + p[i]);
    (void)suma;
    plat::DeleteObject(hb);
    return 0;
}
