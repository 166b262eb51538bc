#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/GdiFixture.h"
#include "platform/MountFixture.h"
#include "platform/codepage/Utf8.h"
#include "platform/error/LastError.h"
#include "platform/gdi/Gdi.h"
#include "platform/log/PlatformLog.h"
#include "support/RunCommand.h"

namespace {

using namespace plat;

constexpr const char* kLiberationDir = "/usr/share/fonts/truetype/liberation2/";

// A font of a face, a height and a weight selected into a DC for one scope.
class ScopedFont {
public:
    ScopedFont(HDC hdc, const char16_t* face, int height, int weight = FW_NORMAL, bool italic = false) : dc(hdc)
    {
        LOGFONTW lf{};
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfItalic = italic;
        std::u16string name(face);
        std::memcpy(lf.lfFaceName, name.c_str(), (name.size() + 1) * sizeof(char16_t));
        font = CreateFontIndirectW(&lf);
        old = SelectObject(dc, font);
    }
    ~ScopedFont()
    {
        SelectObject(dc, old);
        DeleteObject(font);
    }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

private:
    HDC dc;
    HFONT font;
    HFONT old;
};

SIZE Extent(HDC dc, const std::u16string& text)
{
    SIZE s{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &s));
    return s;
}

bool HaveLiberation()
{
    return access((std::string(kLiberationDir) + "LiberationSans-Regular.ttf").c_str(), R_OK) == 0;
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15]};
    return out;
}

// The extent of texts equals what fontTools reads from the installed Liberation Sans: the sum of
// the rounded advances of hmtx, and winAscent and winDescent of OS/2 each rounded, the height
// being the cell height winAscent + winDescent.
TEST(GdiTextTest, ExtentsMatchFontTools)
{
    if (!HaveLiberation()) GTEST_SKIP() << "Liberation Sans is not installed in " << kLiberationDir;
    const std::vector<std::string> texts = {
        "Hello, World", "Orvex Skyrel 0123456789", "AVAWAY To.",
        "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞß", "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ", "ŠšŽžŒœŸƒ€‚„…†‡ˆ‰‹‘’“”•–—˜™›",
    };
    Canvas c(4, 4);
    for (const char* file : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"}) {
        const bool bold = std::strstr(file, "Bold") != nullptr;
        std::string command = "/usr/bin/python3 " ORVEX_SOURCE_DIR "/tests/platform/font_reference.py " +
                              std::string(kLiberationDir) + file;
        for (const std::string& t : texts) command += " " + Hex(t);
        std::istringstream out(RunCommand(command));
        double em = 0, winAscent = 0, winDescent = 0;
        out >> em >> winAscent >> winDescent;
        ASSERT_GT(em, 0) << file;
        std::string line;
        std::getline(out, line);
        std::vector<std::vector<double>> advances;
        while (std::getline(out, line)) {
            std::istringstream in(line);
            advances.emplace_back();
            for (double a; in >> a;) advances.back().push_back(a);
        }
        ASSERT_EQ(advances.size(), texts.size());
        for (int height : {11, 14, 16, 28}) {
            const double scale = height / (winAscent + winDescent);
            ScopedFont font(c.dc, u"Arial", height, bold ? FW_BOLD : FW_NORMAL);
            for (size_t i = 0; i < texts.size(); ++i) {
                long width = 0;
                for (double a : advances[i]) width += std::lround(a * scale);
                const SIZE s = Extent(c.dc, Utf8ToUtf16(texts[i]));
                EXPECT_EQ(s.cx, width) << file << " at " << height << ": " << texts[i];
                EXPECT_EQ(s.cy, std::lround(winAscent * scale) + std::lround(winDescent * scale)) << file << height;
            }
            // A negative height is the em height.
            ScopedFont em14(c.dc, u"Arial", -height, bold ? FW_BOLD : FW_NORMAL);
            const SIZE s = Extent(c.dc, u"H");
            EXPECT_EQ(s.cx, std::lround(advances[0][0] * height / em)) << file << -height;
            EXPECT_EQ(s.cy, std::lround(winAscent * height / em) + std::lround(winDescent * height / em));
        }
    }
}

// The handheld's face names are Liberation Sans in any case; weights from 600 are bold; advances
// add up without kerning; a character the font lacks takes the .notdef glyph.
TEST(GdiTextTest, FacesWeightsAndGlyphs)
{
    if (!HaveLiberation()) GTEST_SKIP() << "Liberation Sans is not installed in " << kLiberationDir;
    Canvas c(4, 4);
    SIZE liberation{}, semibold{}, regular{};
    {
        ScopedFont f(c.dc, u"Liberation Sans", 16);
        liberation = Extent(c.dc, u"Wavy Text 123");
    }
    for (const char16_t* face : {u"Arial", u"ARIAL", u"tahoma", u"MS Shell Dlg", u"ms shell dlg"}) {
        ScopedFont f(c.dc, face, 16);
        const SIZE s = Extent(c.dc, u"Wavy Text 123");
        EXPECT_EQ(s.cx, liberation.cx) << Utf16ToUtf8(face);
        EXPECT_EQ(s.cy, liberation.cy);
    }
    {
        ScopedFont f(c.dc, u"Arial", 16, 599);
        regular = Extent(c.dc, u"Wavy Text 123");
    }
    {
        ScopedFont f(c.dc, u"Arial", 16, 600);
        semibold = Extent(c.dc, u"Wavy Text 123");
    }
    EXPECT_EQ(regular.cx, liberation.cx);
    EXPECT_GT(semibold.cx, regular.cx);

    // Italic draws slanted glyphs.
    std::string upright, slanted;
    for (bool italic : {false, true}) {
        Canvas ink(40, 40, 24);
        ScopedFont f(ink.dc, u"Arial", 32, FW_NORMAL, italic);
        SetBkMode(ink.dc, TRANSPARENT);
        SetTextColor(ink.dc, 0xFFFFFF);
        ExtTextOutW(ink.dc, 10, 0, 0, nullptr, u"l", 1, nullptr);
        (italic ? slanted : upright) = ink.Picture(0, 0, 40, 40);
    }
    EXPECT_NE(upright, slanted);

    ScopedFont f(c.dc, u"Arial", 28);
    EXPECT_EQ(Extent(c.dc, u"AV").cx, Extent(c.dc, u"A").cx + Extent(c.dc, u"V").cx);
    EXPECT_EQ(Extent(c.dc, u"To").cx, Extent(c.dc, u"T").cx + Extent(c.dc, u"o").cx);
    const SIZE missing = Extent(c.dc, u"\uE123");
    EXPECT_GT(missing.cx, 0);
    EXPECT_EQ(Extent(c.dc, u"").cx, 0);
    EXPECT_EQ(Extent(c.dc, u"").cy, missing.cy);

    int fit = -1;
    int dx[4] = {};
    SIZE s{};
    const SIZE w = Extent(c.dc, u"W");
    EXPECT_TRUE(GetTextExtentExPointW(c.dc, u"WWWW", 4, 2 * w.cx, &fit, dx, &s));
    EXPECT_EQ(fit, 2);
    EXPECT_EQ(dx[0], w.cx);
    EXPECT_EQ(dx[3], 4 * w.cx);
    EXPECT_EQ(s.cx, 4 * w.cx);
    EXPECT_FALSE(GetTextExtentExPointW(c.dc, nullptr, 2, 0, nullptr, nullptr, &s));
    EXPECT_FALSE(GetTextExtentExPointW(c.dc, u"a", -1, 0, nullptr, nullptr, &s));

    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(c.dc, &tm));
    EXPECT_EQ(tm.tmHeight, missing.cy);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
}

// Glyphs are grey antialiased in the text colour; OPAQUE fills exactly the text's cell first;
// the alignment moves that cell; nothing is drawn outside the clip or for a null text.
TEST(GdiTextTest, DrawingCellsAndAlignment)
{
    if (!HaveLiberation()) GTEST_SKIP() << "Liberation Sans is not installed in " << kLiberationDir;
    Canvas c(200, 80, 24);
    ScopedFont f(c.dc, u"Arial", -20);
    const std::u16string text = u"Mixed text";
    const SIZE s = Extent(c.dc, text);
    TEXTMETRICW tm{};
    GetTextMetricsW(c.dc, &tm);
    const COLORREF paper = RGB(0, 0, 255), ink = RGB(255, 255, 0);
    SetBkColor(c.dc, paper);
    SetTextColor(c.dc, ink);
    const struct {
        uint32_t align;
        int dx, dy;
    } cases[] = {
        {TA_LEFT | TA_TOP, 0, 0},
        {TA_CENTER | TA_TOP, -s.cx / 2, 0},
        {TA_RIGHT | TA_BOTTOM, -s.cx, -s.cy},
        {TA_LEFT | TA_BASELINE, 0, -tm.tmAscent},
    };
    for (const auto& k : cases) {
        c.Clear(0);
        SetTextAlign(c.dc, k.align);
        EXPECT_TRUE(ExtTextOutW(c.dc, 100, 40, 0, nullptr, text.c_str(), uint32_t(text.size()), nullptr));
        const RECT cell{100 + k.dx, 40 + k.dy, 100 + k.dx + s.cx, 40 + k.dy + s.cy};
        // The cell's paper shows where no glyph covers it; nothing lies outside the cell.
        RECT inked{200, 80, 0, 0};
        int full = 0, grey = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const COLORREF p = c.At(x, y);
                const bool inside = x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom;
                if (!inside) {
                    EXPECT_EQ(p, 0u) << x << ", " << y;
                    continue;
                }
                if (p == paper) continue;
                full += p == ink;
                grey += p != ink;
                inked.left = std::min<int32_t>(inked.left, x), inked.right = std::max<int32_t>(inked.right, x + 1);
            }
        }
        EXPECT_GT(full, 20) << k.align;
        EXPECT_GT(grey, 20) << k.align;
        EXPECT_EQ(c.BoundsOf(paper).left, cell.left) << k.align;
        EXPECT_EQ(c.BoundsOf(paper).top, cell.top) << k.align;
        EXPECT_EQ(c.BoundsOf(paper).bottom, cell.bottom) << k.align;
    }

    // Transparent mode leaves the ground; the options fill and clip to their rectangle.
    SetTextAlign(c.dc, TA_LEFT | TA_TOP);
    SetBkMode(c.dc, TRANSPARENT);
    c.Clear(0);
    ExtTextOutW(c.dc, 10, 10, 0, nullptr, text.c_str(), uint32_t(text.size()), nullptr);
    EXPECT_EQ(c.BoundsOf(paper), (RECT{0, 0, 0, 0}));
    EXPECT_GT(c.Count(), 40);
    c.Clear(0);
    const RECT box{10, 10, 30, 20};
    ExtTextOutW(c.dc, 10, 10, ETO_OPAQUE | ETO_CLIPPED, &box, text.c_str(), uint32_t(text.size()), nullptr);
    RECT drawn{};
    drawn = c.BoundsOf(paper);
    EXPECT_EQ(drawn, box);
    for (int x = 30; x < 200; ++x)
        for (int y = 0; y < 80; ++y) ASSERT_EQ(c.At(x, y), 0u);

    c.Clear(0);
    EXPECT_TRUE(ExtTextOutW(c.dc, 0, 0, 0, nullptr, nullptr, 5, nullptr));
    EXPECT_TRUE(ExtTextOutW(c.dc, INT_MAX - 3, INT_MIN, 0, nullptr, text.c_str(), uint32_t(text.size()), nullptr));
    EXPECT_TRUE(ExtTextOutW(c.dc, INT_MIN, INT_MAX - 3, 0, nullptr, text.c_str(), uint32_t(text.size()), nullptr));
    EXPECT_EQ(c.Count(), 0);
}

// Text lands on the same picture rows whatever the storage order, at every depth.
// Characters keep their glyph, advance and image from their first use at a face and height:
// drawn again, at heights met in turn, in a 565 and a 24-bit surface and partly off the left
// edge, they measure and paint as they did the first time.
TEST(GdiTextTest, CharactersAreTheSameFromTheirSecondUse)
{
    if (!HaveLiberation()) GTEST_SKIP() << "Liberation Sans is not installed in " << kLiberationDir;
    const std::u16string text = u"Wy\u00e9 \u03a9\u20ac\u017e \U0001F600 9";
    for (const int bpp : {16, 24}) {
        // One font object per height, used in turn: each keeps its face's characters.
        HFONT fonts[2];
        for (int i = 0; i < 2; ++i) {
            LOGFONTW lf{};
            lf.lfHeight = i == 0 ? -11 : -23;
            std::memcpy(lf.lfFaceName, u"Arial", sizeof(u"Arial"));
            fonts[i] = CreateFontIndirectW(&lf);
        }
        std::vector<std::vector<COLORREF>> rounds;
        std::vector<SIZE> extents;
        for (int round = 0; round < 2; ++round) {
            for (HFONT font : fonts) {
                Canvas c(160, 40, bpp);
                c.Clear(RGB(30, 90, 200));
                const HFONT old = SelectObject(c.dc, font);
                SetBkMode(c.dc, TRANSPARENT);
                SetTextColor(c.dc, RGB(250, 240, 10));
                extents.push_back(Extent(c.dc, text));
                EXPECT_TRUE(ExtTextOutW(c.dc, -5, 3, 0, nullptr, text.c_str(), uint32_t(text.size()), nullptr));
                std::vector<COLORREF> pixels;
                for (int y = 0; y < c.h; ++y)
                    for (int x = 0; x < c.w; ++x) pixels.push_back(c.At(x, y));
                rounds.push_back(pixels);
                SelectObject(c.dc, old);
            }
        }
        for (HFONT font : fonts) DeleteObject(font);
        EXPECT_NE(rounds[0], rounds[1]) << bpp;  // the heights differ
        EXPECT_GT(extents[1].cx, extents[0].cx) << bpp;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(rounds[size_t(i)], rounds[size_t(i + 2)]) << bpp << " bits, height " << i;
            EXPECT_EQ(extents[size_t(i)].cx, extents[size_t(i + 2)].cx) << bpp << " bits, height " << i;
            EXPECT_EQ(extents[size_t(i)].cy, extents[size_t(i + 2)].cy) << bpp << " bits, height " << i;
        }
    }
}

TEST(GdiTextTest, TextInEveryLayout)
{
    if (!HaveLiberation()) GTEST_SKIP() << "Liberation Sans is not installed in " << kLiberationDir;
    for (int bpp : {8, 16, 24, 32}) {
        std::string first;
        for (bool bottomUp : {false, true}) {
            Canvas c(60, 30, bpp, bottomUp, {0x000000, 0x808080, 0xFFFFFF});
            ScopedFont f(c.dc, u"Arial", 20);
            SetTextColor(c.dc, 0xFFFFFF);
            SetBkColor(c.dc, 0);
            ExtTextOutW(c.dc, 3, 4, 0, nullptr, u"Ag", 2, nullptr);
            const std::string picture = c.Picture(0, 0, 60, 30);
            if (first.empty()) first = picture;
            EXPECT_EQ(picture, first) << bpp;
        }
        EXPECT_NE(first.find('#'), std::string::npos) << bpp;
    }
}

// DrawTextW: lines at CR LF or LF, word breaks, the horizontal flags, the vertical ones with a
// single line only, and DT_CALCRECT measuring without drawing.
TEST(GdiTextTest, DrawTextLayout)
{
    if (!HaveLiberation()) GTEST_SKIP() << "Liberation Sans is not installed in " << kLiberationDir;
    Canvas c(240, 120, 24);
    ScopedFont f(c.dc, u"Tahoma", 16);
    const COLORREF paper = RGB(0, 0, 255);
    SetBkColor(c.dc, paper);
    const int lh = Extent(c.dc, u"x").cy;
    const int wide = Extent(c.dc, u"second line").cx;

    RECT r{5, 7, 200, 100};
    const std::u16string two = u"first\r\nsecond line";
    EXPECT_EQ(DrawTextW(c.dc, two.c_str(), -1, &r, DT_CALCRECT), 2 * lh);
    EXPECT_EQ(r, (RECT{5, 7, 5 + wide, 7 + 2 * lh}));
    EXPECT_EQ(c.Count(), 0);
    r = RECT{5, 7, 200, 100};
    const std::u16string lf = u"first\nsecond line";
    EXPECT_EQ(DrawTextW(c.dc, lf.c_str(), int(lf.size()), &r, DT_CALCRECT), 2 * lh);
    EXPECT_EQ(r.right, 5 + wide);

    // Word breaks: each word on its own line in a narrow box; a long word is not split.
    r = RECT{0, 0, Extent(c.dc, u"aaa bb").cx - 1, 100};
    const std::u16string words = u"aaa bb ccccccccccccc d";
    EXPECT_EQ(DrawTextW(c.dc, words.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK), 4 * lh);
    EXPECT_EQ(r.right, Extent(c.dc, u"ccccccccccccc").cx);

    // Drawing: the paper of each line shows where the flags put it.
    const struct {
        uint32_t format;
        RECT expected;  // the cells' extent
    } cases[] = {
        {DT_SINGLELINE, {20, 10, 20 + Extent(c.dc, u"first\r\nsecond line").cx, 10 + lh}},
        {DT_CENTER, {20 + (200 - wide) / 2, 10, 20 + (200 - wide) / 2 + wide, 10 + 2 * lh}},
        {DT_RIGHT, {220 - wide, 10, 220, 10 + 2 * lh}},
        {DT_VCENTER, {20, 10, 20 + wide, 10 + 2 * lh}},
        {DT_SINGLELINE | DT_VCENTER | DT_RIGHT,
         {220 - Extent(c.dc, u"first\r\nsecond line").cx, 10 + (100 - lh) / 2, 220, 10 + (100 - lh) / 2 + lh}},
        {DT_SINGLELINE | DT_BOTTOM, {20, 110 - lh, 20 + Extent(c.dc, u"first\r\nsecond line").cx, 110}},
    };
    for (const auto& k : cases) {
        c.Clear(0);
        RECT box{20, 10, 220, 110};
        EXPECT_GT(DrawTextW(c.dc, two.c_str(), int(two.size()), &box, k.format), 0) << k.format;
        EXPECT_EQ(c.BoundsOf(paper), k.expected) << k.format;
    }

    // Drawing is clipped to the rectangle.
    c.Clear(0);
    RECT small{10, 10, 20, 15};
    DrawTextW(c.dc, two.c_str(), -1, &small, 0);
    EXPECT_EQ(c.BoundsOf(paper), small);
    r = RECT{0, 0, 10, 10};
    EXPECT_EQ(DrawTextW(c.dc, nullptr, 3, &r, 0), 0);
    EXPECT_EQ(DrawTextW(c.dc, u"", 0, &r, DT_CALCRECT), 0);
}

std::vector<std::string> logged;

void Record(const char* line) { logged.emplace_back(line); }

std::string NoFontFile(const char*, bool, bool) { return {}; }

// With no font file for a face, text measures 0 x 0 and draws nothing, and one line is logged.
TEST(GdiTextTest, NoFontFile)
{
    Canvas c(40, 20);
    logged.clear();
    const LogSink previousSink = InstallLogSink(Record);
    const FontFileLookup previous = InstallFontFileLookup(NoFontFile);
    {
        ScopedFont f(c.dc, u"Arial", 14);
        for (int i = 0; i < 3; ++i) {
            const SIZE s = Extent(c.dc, u"Text");
            EXPECT_EQ(s.cx, 0);
            EXPECT_EQ(s.cy, 0);
        }
        EXPECT_TRUE(ExtTextOutW(c.dc, 0, 0, 0, nullptr, u"Text", 4, nullptr));
        RECT r{0, 0, 40, 20};
        EXPECT_EQ(DrawTextW(c.dc, u"Text", 4, &r, 0), 0);
        ScopedFont other(c.dc, u"Tahoma", 11);
        EXPECT_EQ(Extent(c.dc, u"Text").cx, 0);
    }
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(logged.size(), 1u);
    InstallFontFileLookup(previous);
    InstallLogSink(previousSink);

    // With the lookup back, the same font measures again.
    ScopedFont f(c.dc, u"Arial", 14);
    if (HaveLiberation()) {
        EXPECT_GT(Extent(c.dc, u"Text").cx, 0);
    }
}

// Font files added as resources: a face of their family is found by name while they stay added.
class FontResources : public MountFixture {};

TEST_F(FontResources, AddedFilesServeTheirFamilyUntilTheLastRemove)
{
    const std::string mono = std::string(kLiberationDir) + "LiberationMono-Regular.ttf";
    if (access(mono.c_str(), R_OK) != 0) GTEST_SKIP() << "Liberation Mono is not installed in " << kLiberationDir;
    // A monospaced face under a family name no installed font has.
    std::filesystem::create_directory(Host("data/fonts"));
    RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tests/platform/rename_font.py " + mono + " " +
               Host("data/fonts/probe.ttf") + " 'Orvex Probe'");
    const char16_t* file = u"\\OrvexSkyrel\\fonts\\probe.ttf";
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    {
        ScopedFont font(dc, u"Orvex Probe", 20);
        const auto monospaced = [&] { return Extent(dc, u"iiii").cx == Extent(dc, u"MMMM").cx; };
        EXPECT_FALSE(monospaced());  // another family serves the name
        EXPECT_EQ(AddFontResourceW(file), 1);
        EXPECT_TRUE(monospaced());   // the font already selected looks its face up again
        EXPECT_EQ(AddFontResourceW(file), 1);
        EXPECT_TRUE(RemoveFontResourceW(file));
        EXPECT_TRUE(monospaced());   // one add is left
        EXPECT_TRUE(RemoveFontResourceW(file));
        EXPECT_FALSE(monospaced());
        SetLastError(0);
        EXPECT_FALSE(RemoveFontResourceW(file));
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    }
    DeleteDC(dc);

    Write("data/fonts/notafont.ttf", "not a font at all");
    struct Case {
        const char16_t* file;
        uint32_t error;
    } const bad[] = {
        {u"\\OrvexSkyrel\\fonts\\missing.ttf", ERROR_FILE_NOT_FOUND},
        {u"\\OrvexSkyrel\\fonts", ERROR_FILE_NOT_FOUND},  // a folder
        {u"", ERROR_FILE_NOT_FOUND},
        {nullptr, ERROR_FILE_NOT_FOUND},
        {u"\\OrvexSkyrel\\fonts\\notafont.ttf", ERROR_INVALID_DATA},
    };
    for (const Case& c : bad) {
        SetLastError(0);
        EXPECT_EQ(AddFontResourceW(c.file), 0);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_FALSE(RemoveFontResourceW(c.file));
    }
}

}  // namespace
