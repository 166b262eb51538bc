// Text extents of the drawing context against the font's own tables, read by fontTools: the
// summed rounded advances and the rounded ascent plus descent of Liberation Sans (Arial's
// stand-in), regular and bold, accents of code page 1252 included.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "IDCPrueba.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"

namespace {

// Prints "width height" for each "bold height hexbytes" line of its input: the text is the
// bytes read in code page 1252, each advance scaled to the cell height and rounded half up.
const char* const kScript = R"(
import subprocess, sys, math
from fontTools.ttLib import TTFont
fonts = {}
for line in sys.stdin:
    bold, height, hexbytes = line.split()
    bold, height = bold == '1', int(height)
    if bold not in fonts:
        path = subprocess.check_output(['fc-match', '-f', '%{file}', 'Liberation Sans:bold' if bold else 'Liberation Sans']).decode()
        fonts[bold] = TTFont(path)
    f = fonts[bold]
    cell = f['OS/2'].usWinAscent + f['OS/2'].usWinDescent
    r = lambda v: int(math.floor(v * height / cell + 0.5))
    cmap = f.getBestCmap()
    text = bytes.fromhex(hexbytes).decode('cp1252')
    width = sum(r(f['hmtx'][cmap.get(ord(c), '.notdef')][0]) for c in text)
    print(width, r(f['OS/2'].usWinAscent) + r(f['OS/2'].usWinDescent))
)";

std::string Hex(const std::string& s)
{
    static const char* d = "0123456789abcdef";
    std::string h;
    for (unsigned char c : s) {
        h += d[c >> 4];
        h += d[c & 15];
    }
    return h;
}

TEST(FontMetricsTest, ExtentsMatchTheFontTables)
{
    if (std::system("/usr/bin/python3 -c 'import fontTools' 2>/dev/null") != 0 || !ToolExists("fc-match"))
        GTEST_SKIP() << "python3-fonttools or fontconfig is not installed";
    // Code page 1252 bytes: plain text, accented letters, the euro sign and quotes.
    const std::string textos[] = {"Hello, World", "\xC0\xC9\xCE\xF5\xFC \xE7\xF1 \x80 \x93q\x94", "0123456789",
                                  "Wj|_%"};
    const int alturas[] = {11, 14, 16, 28};

    std::ostringstream entrada;
    for (int bold = 0; bold < 2; ++bold)
        for (int h : alturas)
            for (const std::string& t : textos) entrada << bold << " " << h << " " << Hex(t) << "\n";
    const std::string script = "/tmp/orvex-font-metrics.py";
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(kScript, f);
        std::fclose(f);
    }
    const std::vector<std::string> esperado = RunTool("/usr/bin/python3 " + script, entrada.str());
    std::remove(script.c_str());

    const CodePageDefecto occidental(1252);
    PintaImagen p;
    IDCPrueba& dc = p.dc;
    size_t n = 0;
    for (int bold = 0; bold < 2; ++bold)
        for (int h : alturas) {
            dc.SetFont("Arial", h, 0, 0, 0, bold ? 700 : 0, false, false, 0.0);
            for (const std::string& t : textos) {
                ASSERT_LT(n, esperado.size());
                std::istringstream linea(esperado[n++]);
                int w = 0, alto = 0;
                linea >> w >> alto;
                const TSizeIG s = dc.GetTextExtent(t.c_str(), -1);
                EXPECT_EQ(s.cx, w) << "height " << h << " bold " << bold << " text " << Hex(t);
                EXPECT_EQ(s.cy, alto) << "height " << h << " bold " << bold;
            }
        }
}

}  // namespace
