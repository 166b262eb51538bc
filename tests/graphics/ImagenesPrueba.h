// What the image-file tests share: files written by the python fixture writers or ImageMagick
// into the mounted program folder, and pixels read back as 0xRRGGBB.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/DibIG.h"
#include "platform/MountFixture.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"

// ImageMagick 6 itself (not a wrapper found earlier on PATH).
constexpr char kConvert[] = "/usr/bin/convert-im6.q16";

class ImagenesFixture : public MountFixture {
protected:
    // Writes data/<name> with the fixture writer of kind (bmp, gif, rbmp) from a JSON description of the image.
    void Escribe(const std::string& kind, const std::string& name, const std::string& json) const
    {
        RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/write_images.py " + kind + " '" + Host("data/" + name) +
                   "' '" + json + "'");
    }
    // The engine path of data/<name>.
    static std::string Ruta(const std::string& name) { return "\\OrvexSkyrel\\" + name; }
    // Runs ImageMagick with the arguments (host paths via Host); its output.
    std::string Convert(const std::string& args) const { return RunCommand(std::string(kConvert) + " " + args); }
    // The reference pixels of a host file's first image, top row first, as 0xRRGGBB.
    std::vector<uint32_t> Referencia(const std::string& rel) const
    {
        const std::string rgb = Convert("'" + Host(rel) + "[0]' -alpha off -depth 8 rgb:-");
        std::vector<uint32_t> out;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            out.push_back(uint32_t(uint8_t(rgb[i])) << 16 | uint32_t(uint8_t(rgb[i + 1])) << 8 | uint8_t(rgb[i + 2]));
        return out;
    }
};

// The colour of a pixel as 0xRRGGBB.
inline uint32_t Rgb(const TDibIG& d, int x, int y)
{
    const TColorIG c = d.GetPixel(x, y);
    return uint32_t(c.Red()) << 16 | uint32_t(c.Green()) << 8 | uint32_t(c.Blue());
}

// The picture's pixels top row first, whatever the row order.
inline std::vector<uint32_t> Pixeles(const TDibIG& d)
{
    std::vector<uint32_t> out;
    const int h = d.AHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < d.Width(); ++x) out.push_back(Rgb(d, x, d.Height() < 0 ? y : h - 1 - y));
    return out;
}

// Skips the test when ImageMagick is not installed.
#define REQUIERE_CONVERT()                                                     \
    do {                                                                       \
        if (!ToolExists(kConvert)) GTEST_SKIP() << kConvert << " not installed"; \
    } while (0)
