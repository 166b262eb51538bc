// The benchmark scene's pixels, pinned by the MD5 of the frame: no change of speed may change them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/MD5.h"
#include "support/EscenaRaster.h"

namespace {

std::string Md5Escena(bool antialias)
{
    const EscenaRaster e = GeneraEscena();
    std::vector<uint16_t> px(static_cast<size_t>(EscenaRaster::kAncho * EscenaRaster::kAlto));
    TAdvRenderizer r;
    r.Inicializa(EscenaRaster::kAncho, EscenaRaster::kAlto, TAdvRenderizer::kFormato565, px.data());
    DibujaEscena(r, e, antialias);
    uint8_t d[16];
    MD5Digest(px.data(), static_cast<int32_t>(px.size() * 2), d);
    std::string s;
    char h[3];
    for (uint8_t b : d) {
        std::snprintf(h, sizeof h, "%02x", b);
        s += h;
    }
    return s;
}

TEST(TAdvRenderizerScene, FramePixelsArePinned)
{
    EXPECT_EQ(Md5Escena(false), "9500487630a520b29a8be16e24807330");
    EXPECT_EQ(Md5Escena(true), "5bc88abb487e4cf1d3627def87ffdbe9");
}

}  // namespace
