// The FreeType text backend of the drawing service: faces found through fontconfig, metrics from
// the fonts' own tables, unhinted advances rounded to pixels, grey antialiased glyphs.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/codepage/Utf8.h"
#include "platform/crt/Crt.h"
#include "platform/error/LastError.h"
#include "platform/files/Mounts.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiMemory.h"
#include "platform/log/PlatformLog.h"

namespace plat {

namespace gdi {

namespace {

// The largest height in pixels a font is made at.
constexpr double kMaxPixelHeight = 4096;
// The em height of a description of height 0.
constexpr double kDefaultEmHeight = 12;

// A grey glyph image: coverage 0..255, placed relative to the pen position on the baseline.
struct Glyph {
    int left = 0, top = 0;  // offset of the image's top-left from the pen position (y up)
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
};

// A font file opened once.
struct FaceFile {
    FT_Face face = nullptr;
    FT_F26Dot6 setSize = 0;  // the size the face is set to now
    std::unordered_map<uint32_t, FT_Fixed> advances;  // font units per glyph index
};

using GlyphCache = std::unordered_map<uint32_t, Glyph>;

// What a face at its height keeps of a code point once it is first met: its glyph, its rounded
// advance and, once drawn, its image.
struct CharInfo {
    uint32_t glyph = 0;
    int advance = 0;
    const Glyph* image = nullptr;  // in the face's GlyphCache, whose entries never move
    bool known = false;            // glyph and advance are filled
};

// The code points below this are kept in a table; the others in a hash.
constexpr uint32_t kTableChars = 256;

}  // namespace

struct TextFace {
    FaceFile* file;     // the font file
    double scale;       // pixels per font unit
    int ascent;         // rounded winAscent in pixels
    int descent;        // rounded winDescent in pixels
    double ppem;        // em height in pixels
    FT_F26Dot6 size;    // ppem in 26.6
    bool bold, italic;  // what was asked for
    bool emboldens, slants;  // synthesised where the file lacks the style
    GlyphCache* glyphs; // images at this size
    // The characters met, filled on first use under the drawing service's lock.
    mutable std::array<CharInfo, kTableChars> table{};      // the code points below kTableChars
    mutable std::unordered_map<uint32_t, CharInfo> others;  // the code points met from kTableChars up
    int weight;         // FW_NORMAL or FW_BOLD
    uint8_t charSet;    // the description's
};

namespace {

// The backend's state; used with the drawing service's lock held.
struct TextState {
    FT_Library library = nullptr;
    FontFileLookup lookup = nullptr;   // null: fontconfig
    bool missingLogged = false;
    std::map<std::string, FaceFile> files;  // by host path; a failed open keeps a null face
    std::map<std::tuple<FaceFile*, FT_F26Dot6, bool, bool>, GlyphCache> glyphs;
    std::map<std::string, int> appFonts;  // host paths of the added font files, with their adds
};

TextState& Text()
{
    static TextState* state = new TextState;
    return *state;
}

// Fontconfig's configuration with the system's fonts and the added ones; null when it fails.
FcConfig* Fontconfig()
{
    static FcConfig* config = FcInitLoadConfigAndFonts();
    return config;
}

std::string FontconfigLookup(const char* face, bool bold, bool italic)
{
    FcConfig* config = Fontconfig();
    if (!config) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

FaceFile* OpenFile(TextState& t, const std::string& path)
{
    if (path.empty()) return nullptr;
    if (!t.library && FT_Init_FreeType(&t.library) != 0) {
        t.library = nullptr;
        return nullptr;
    }
    auto it = t.files.find(path);
    if (it == t.files.end()) {
        it = t.files.emplace(path, FaceFile{}).first;
        FT_Face face = nullptr;
        if (FT_New_Face(t.library, path.c_str(), 0, &face) == 0) {
            if (FT_IS_SCALABLE(face)) it->second.face = face;
            else FT_Done_Face(face);
        }
    }
    return it->second.face ? &it->second : nullptr;
}

// The family a face name stands for.
std::string FamilyOf(const LOGFONTW& lf)
{
    std::u16string name;
    for (int i = 0; i < kLfFaceSize && lf.lfFaceName[i]; ++i) name.push_back(lf.lfFaceName[i]);
    const std::string utf8 = Utf16ToUtf8(name);
    for (const char* alias : {"arial", "tahoma", "ms shell dlg"})
        if (StrCmpI(utf8.c_str(), alias) == 0) return "Liberation Sans";
    return utf8.empty() ? "sans-serif" : utf8;
}

std::shared_ptr<TextFace> Resolve(const LOGFONTW& lf)
{
    TextState& t = Text();
    const FontFileLookup lookup = t.lookup ? t.lookup : FontconfigLookup;
    const bool bold = lf.lfWeight >= FW_SEMIBOLD, italic = lf.lfItalic != 0;
    const std::string family = FamilyOf(lf);
    FaceFile* file = OpenFile(t, lookup(family.c_str(), bold, italic));
    if (!file) file = OpenFile(t, lookup("DejaVu Sans", bold, italic));
    if (!file) {
        if (!t.missingLogged) {
            t.missingLogged = true;
            LogLine(("No font file serves the face \"" + family + "\"; its text measures 0 x 0").c_str());
        }
        return nullptr;
    }
    FT_Face face = file->face;
    double winAscent = face->ascender, winDescent = -face->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
    }
    const double em = face->units_per_EM ? face->units_per_EM : 2048;
    double scale = kDefaultEmHeight / em;
    if (lf.lfHeight > 0 && winAscent + winDescent > 0) scale = lf.lfHeight / (winAscent + winDescent);
    else if (lf.lfHeight < 0) scale = -double(lf.lfHeight) / em;
    scale = std::min(scale, kMaxPixelHeight / em);
    auto made = std::make_shared<TextFace>();
    made->file = file;
    made->scale = scale;
    made->ascent = int(std::lround(winAscent * scale));
    made->descent = int(std::lround(winDescent * scale));
    made->ppem = scale * em;
    made->size = std::max<FT_F26Dot6>(1, FT_F26Dot6(std::lround(made->ppem * 64)));
    made->bold = bold;
    made->italic = italic;
    made->emboldens = bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    made->slants = italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    made->glyphs = &t.glyphs[std::make_tuple(file, made->size, made->emboldens, made->slants)];
    made->weight = bold ? FW_BOLD : FW_NORMAL;
    made->charSet = lf.lfCharSet;
    return made;
}

// The face of the DC's font; null when no font file serves it.
TextFace* FaceOf(State& s, Dc& dc)
{
    Object& font = Selected(s, dc.font);
    if (!font.faceResolved) {
        font.faceResolved = true;
        font.face = Resolve(font.font);
    }
    return font.face.get();
}

// Glyph index and rounded advance of a code point.
uint32_t GlyphOf(const TextFace& f, uint32_t codePoint) { return FT_Get_Char_Index(f.file->face, codePoint); }

int AdvanceOf(const TextFace& f, uint32_t glyph)
{
    auto& cache = f.file->advances;
    auto it = cache.find(glyph);
    if (it == cache.end()) {
        FT_Fixed units = 0;
        if (FT_Get_Advance(f.file->face, glyph, FT_LOAD_NO_SCALE, &units) != 0) units = 0;
        it = cache.emplace(glyph, units).first;
    }
    return int(std::lround(double(it->second) * f.scale));
}

const Glyph& ImageOf(const TextFace& f, uint32_t glyph)
{
    auto it = f.glyphs->find(glyph);
    if (it != f.glyphs->end()) return it->second;
    Glyph made;
    FT_Face face = f.file->face;
    if (f.file->setSize != f.size && FT_Set_Char_Size(face, 0, f.size, 72, 72) == 0) f.file->setSize = f.size;
    if (f.file->setSize == f.size && FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        FT_GlyphSlot slot = face->glyph;
        if (f.emboldens) FT_GlyphSlot_Embolden(slot);
        if (f.slants) FT_GlyphSlot_Oblique(slot);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const FT_Bitmap& b = slot->bitmap;
            made.left = slot->bitmap_left;
            made.top = slot->bitmap_top;
            made.width = int(b.width);
            made.height = int(b.rows);
            made.alpha.resize(size_t(made.width) * size_t(made.height));
            for (int y = 0; y < made.height; ++y)
                std::copy_n(b.buffer + y * b.pitch, made.width, made.alpha.begin() + ptrdiff_t(y) * made.width);
        }
    }
    return f.glyphs->emplace(glyph, std::move(made)).first->second;
}

// The face's entry for a code point, its glyph and advance filled on first use.
CharInfo& CharOf(const TextFace& f, uint32_t codePoint)
{
    CharInfo& c = codePoint < kTableChars ? f.table[codePoint] : f.others[codePoint];
    if (!c.known) {
        c.glyph = GlyphOf(f, codePoint);
        c.advance = AdvanceOf(f, c.glyph);
        c.known = true;
    }
    return c;
}

// The image of a character, rendered on its first drawing.
const Glyph& ImageOf(const TextFace& f, CharInfo& c)
{
    if (!c.image) c.image = &ImageOf(f, c.glyph);
    return *c.image;
}

// One character of a text: its face's entry, its advance and the unit it ends after.
struct Placed {
    CharInfo* info;
    int advance;
    int lastUnit;
};

// The characters of count units of text (surrogate pairs joined); dx replaces the advances.
std::vector<Placed> Layout(const TextFace& f, const char16_t* text, int count, const int* dx)
{
    std::vector<Placed> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const int first = i;
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        CharInfo& info = CharOf(f, cp);
        int advance = info.advance;
        if (dx) {
            advance = 0;
            for (int k = first; k <= i; ++k) advance += dx[k];
        }
        out.push_back(Placed{&info, advance, i});
    }
    return out;
}

int WidthOf(const std::vector<Placed>& run, size_t a, size_t z)
{
    int64_t w = 0;
    for (size_t i = a; i < z; ++i) w += run[i].advance;
    return int(std::clamp<int64_t>(w, INT32_MIN, INT32_MAX));
}

Box Intersect(Box a, const Box& b)
{
    a.left = std::max(a.left, b.left);
    a.top = std::max(a.top, b.top);
    a.right = std::min(a.right, b.right);
    a.bottom = std::min(a.bottom, b.bottom);
    return a;
}

Box BoxOf(const RECT& r) { return Box{r.left, r.top, r.right, r.bottom}; }

void Fill(Surface& s, const Box& clip, Box area, COLORREF colour)
{
    area = Intersect(area, clip);
    const Target t{&s, area, R2_COPYPEN};
    const uint32_t raw = s.Encode(colour);
    for (int64_t y = area.top; y < area.bottom; ++y) Span(t, y, area.left, area.right, raw);
}

// Blends a glyph image with its top-left at (gx, gy) into the surface in the ink colour, inside
// the clip. 565 surfaces, the back buffers, are blended in place.
void BlendGlyph(Surface& s, const Box& clip, const Glyph& g, int64_t gx, int64_t gy, COLORREF ink, uint32_t inkRaw)
{
    const int c0 = int(std::max<int64_t>(0, clip.left - gx)), c1 = int(std::min<int64_t>(g.width, clip.right - gx));
    const int r0 = int(std::max<int64_t>(0, clip.top - gy)), r1 = int(std::min<int64_t>(g.height, clip.bottom - gy));
    const uint32_t ir = GetRValue(ink), ig = GetGValue(ink), ib = GetBValue(ink);
    // The ink over the colour under it at coverage a (1 .. 254).
    const auto blend = [ir, ig, ib](uint32_t a, COLORREF under) {
        auto mix = [a](uint32_t fg, uint32_t bg) { return uint8_t((fg * a + bg * (255 - a) + 127) / 255); };
        return RGB(mix(ir, GetRValue(under)), mix(ig, GetGValue(under)), mix(ib, GetBValue(under)));
    };
    for (int row = r0; row < r1; ++row) {
        const int y = int(gy + row);
        const uint8_t* cover = g.alpha.data() + size_t(row) * size_t(g.width);
        if (s.format == Format::Rgb565) {
            uint16_t* row565 = reinterpret_cast<uint16_t*>(s.Row(y));
            for (int col = c0; col < c1; ++col) {
                const uint32_t a = cover[col];
                uint16_t& p = row565[gx + col];
                if (a == 255) p = uint16_t(inkRaw);
                else if (a != 0) p = uint16_t(Encode565(blend(a, Decode565(p))));
            }
            continue;
        }
        for (int col = c0; col < c1; ++col) {
            const uint32_t a = cover[col];
            if (a == 0) continue;
            const int x = int(gx + col);
            s.Write(x, y, a == 255 ? inkRaw : s.Encode(blend(a, s.Decode(s.Read(x, y)))));
        }
    }
}

// Draws characters [a, z) of run with the cell's top-left at (left, top): the cell filled first
// in OPAQUE mode, then each glyph blended in the text colour.
void DrawRun(Dc& dc, const Box& clip, const TextFace& f, const std::vector<Placed>& run, size_t a, size_t z,
             int64_t left, int64_t top)
{
    Surface& s = *dc.surface;
    if (dc.bkMode == OPAQUE)
        Fill(s, clip, Box{left, top, left + WidthOf(run, a, z), top + f.ascent + f.descent}, dc.bkColour);
    const COLORREF ink = dc.textColour;
    const uint32_t inkRaw = s.Encode(ink);
    const int64_t baseline = top + f.ascent;
    int64_t pen = left;
    for (size_t i = a; i < z; ++i) {
        const Glyph& g = ImageOf(f, *run[i].info);
        const int64_t gx = pen + g.left, gy = baseline - g.top;
        pen += run[i].advance;
        if (gx >= clip.right || gy >= clip.bottom || gx + g.width <= clip.left || gy + g.height <= clip.top) continue;
        BlendGlyph(s, clip, g, gx, gy, ink, inkRaw);
    }
}

// The lines of DrawTextW: ranges of characters of the layout.
struct Line {
    size_t a, z;  // characters [a, z)
    int width;    // pixels
};

bool IsBlank(const char16_t* text, const Placed& p) { return text[p.lastUnit] == u' '; }

// Breaks characters [a, z) into lines no wider than limit, between words; a word wider than the
// limit stands alone on its line.
void WrapParagraph(const char16_t* text, const std::vector<Placed>& run, size_t a, size_t z, int64_t limit,
                   std::vector<Line>& lines)
{
    size_t pos = a;
    do {
        const size_t start = pos;
        int64_t x = 0;
        size_t afterBlank = start, end = z, next = z;
        for (size_t i = start; i < z; ++i) {
            if (x + run[i].advance > limit && i > start) {
                if (afterBlank > start) {
                    end = next = afterBlank;
                } else {
                    size_t j = i;
                    while (j < z && !IsBlank(text, run[j])) ++j;
                    end = next = j;
                }
                break;
            }
            x += run[i].advance;
            if (IsBlank(text, run[i])) afterBlank = i + 1;
        }
        while (end > start && IsBlank(text, run[end - 1])) --end;
        lines.push_back(Line{start, end, WidthOf(run, start, end)});
        pos = next;
        while (pos < z && IsBlank(text, run[pos])) ++pos;
    } while (pos < z);
}

}  // namespace

}  // namespace gdi

using namespace gdi;

bool ExtTextOutW(HDC hdc, int x, int y, uint32_t options, const RECT* r, const char16_t* text, uint32_t count,
                 const int* dx)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    Dc* dc = FindDc(s, hdc);
    if (!dc) return false;
    Box clip = ClipOf(*dc);
    if (r && (options & ETO_OPAQUE)) Fill(*dc->surface, clip, BoxOf(*r), dc->bkColour);
    if (r && (options & ETO_CLIPPED)) clip = Intersect(clip, BoxOf(*r));
    if (!text || count == 0) return true;
    const TextFace* f = FaceOf(s, *dc);
    if (!f) return true;
    const int n = int(std::min<uint32_t>(count, INT32_MAX));
    const std::vector<Placed> run = Layout(*f, text, n, dx);
    const int64_t width = WidthOf(run, 0, run.size());
    int64_t left = x, top = y;
    if ((dc->align & TA_CENTER) == TA_CENTER) left -= width / 2;
    else if (dc->align & TA_RIGHT) left -= width;
    if ((dc->align & TA_BASELINE) == TA_BASELINE) top -= f->ascent;
    else if (dc->align & TA_BOTTOM) top -= f->ascent + f->descent;
    DrawRun(*dc, clip, *f, run, 0, run.size(), left, top);
    return true;
}

bool GetTextExtentExPointW(HDC hdc, const char16_t* text, int count, int maxExtent, int* fit, int* dx, SIZE* size)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    Dc* dc = FindDc(s, hdc);
    if (!dc) return false;
    if (count < 0 || (count > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const TextFace* f = FaceOf(s, *dc);
    std::vector<Placed> run;
    if (f) run = Layout(*f, text, count, nullptr);
    int64_t extent = 0;
    int fitting = 0;
    size_t k = 0;
    for (int i = 0; i < count; ++i) {
        if (k < run.size() && run[k].lastUnit < i) ++k;
        if (k < run.size() && run[k].lastUnit == i) extent += run[k].advance;
        if (dx) dx[i] = int(std::min<int64_t>(extent, INT32_MAX));
        if (extent <= maxExtent) fitting = i + 1;
    }
    if (fit) *fit = fitting;
    if (size) *size = f ? SIZE{int32_t(std::min<int64_t>(extent, INT32_MAX)), f->ascent + f->descent} : SIZE{0, 0};
    return true;
}

bool GetTextExtentPoint32W(HDC hdc, const char16_t* text, int count, SIZE* size)
{
    return GetTextExtentExPointW(hdc, text, count, 0, nullptr, nullptr, size);
}

bool GetTextMetricsW(HDC hdc, TEXTMETRICW* out)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    Dc* dc = FindDc(s, hdc);
    if (!dc || !out) return false;
    *out = TEXTMETRICW{};
    const TextFace* f = FaceOf(s, *dc);
    if (!f) return true;
    out->tmHeight = f->ascent + f->descent;
    out->tmAscent = f->ascent;
    out->tmDescent = f->descent;
    out->tmInternalLeading = out->tmHeight - int(std::lround(f->ppem));
    out->tmAveCharWidth = AdvanceOf(*f, GlyphOf(*f, 'x'));
    out->tmMaxCharWidth = int(std::lround(f->file->face->max_advance_width * f->scale));
    out->tmWeight = f->weight;
    out->tmDigitizedAspectX = 96;
    out->tmDigitizedAspectY = 96;
    out->tmFirstChar = 0x20;
    out->tmLastChar = 0xFFFC;
    out->tmDefaultChar = 0x1F;
    out->tmBreakChar = 0x20;
    out->tmItalic = f->italic ? 1 : 0;
    out->tmCharSet = f->charSet;
    return true;
}

int DrawTextW(HDC hdc, const char16_t* text, int count, RECT* r, uint32_t format)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    Dc* dc = FindDc(s, hdc);
    if (!dc || !r || (count != 0 && !text)) {
        if (dc) SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (count < 0) count = int(std::char_traits<char16_t>::length(text));
    const TextFace* f = FaceOf(s, *dc);
    if (count == 0 || !f) return 0;
    const std::vector<Placed> run = Layout(*f, text, count, nullptr);
    const bool single = format & DT_SINGLELINE;
    std::vector<Line> lines;
    size_t a = 0;
    for (size_t i = 0; i <= run.size(); ++i) {
        const bool lineEnd = i == run.size() || (!single && text[run[i].lastUnit] == u'\n');
        if (!lineEnd) continue;
        size_t z = i;
        if (!single && z > a && text[run[z - 1].lastUnit] == u'\r') --z;
        if (format & DT_WORDBREAK && !single) WrapParagraph(text, run, a, z, int64_t(r->right) - r->left, lines);
        else lines.push_back(Line{a, z, WidthOf(run, a, z)});
        a = i + 1;
    }
    const int lineHeight = f->ascent + f->descent;
    const int64_t total = int64_t(lineHeight) * int64_t(lines.size());
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines) widest = std::max(widest, line.width);
        r->right = int32_t(std::clamp<int64_t>(int64_t(r->left) + widest, INT32_MIN, INT32_MAX));
        r->bottom = int32_t(std::clamp<int64_t>(int64_t(r->top) + total, INT32_MIN, INT32_MAX));
        return int(std::min<int64_t>(total, INT32_MAX));
    }
    int64_t top = r->top;
    if (single && (format & DT_VCENTER)) top = r->top + (int64_t(r->bottom) - r->top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM)) top = int64_t(r->bottom) - lineHeight;
    const Box clip = Intersect(ClipOf(*dc), BoxOf(*r));
    for (size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        int64_t left = r->left;
        if (format & DT_CENTER) left += (int64_t(r->right) - r->left - line.width) / 2;
        else if (format & DT_RIGHT) left = int64_t(r->right) - line.width;
        DrawRun(*dc, clip, *f, run, line.a, line.z, left, top + int64_t(k) * lineHeight);
    }
    const int64_t height = (top - r->top) + total;
    return int(std::clamp<int64_t>(height, 0, INT32_MAX));
}

namespace {

// Makes every font look its face up again; under the drawing service's lock.
void ForgetFaces(State& s)
{
    for (auto& [id, o] : s.objects) {
        if (o.kind != Kind::Font) continue;
        o.faceResolved = false;
        o.face.reset();
    }
}

// The host path of a font file's engine path; empty (last error set) when it is no file.
std::string FontFileHost(const char16_t* file)
{
    HostEntry entry;
    if (!file || !*file || !ResolvePath(file, Access::Read, entry) || !entry.exists || entry.folder) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return {};
    }
    return entry.path;
}

}  // namespace

FontFileLookup InstallFontFileLookup(FontFileLookup lookup)
{
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    TextState& t = Text();
    const FontFileLookup previous = t.lookup;
    t.lookup = lookup;
    t.missingLogged = false;
    ForgetFaces(s);
    return previous;
}

int AddFontResourceW(const char16_t* file)
{
    const std::string path = FontFileHost(file);
    if (path.empty()) return 0;
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    TextState& t = Text();
    // A file FreeType cannot open as a scalable face is no font here.
    if (!t.library && FT_Init_FreeType(&t.library) != 0) t.library = nullptr;
    FT_Face probe = nullptr;
    if (!t.library || FT_New_Face(t.library, path.c_str(), -1, &probe) != 0) {
        SetLastError(ERROR_INVALID_DATA);
        return 0;
    }
    const int faces = int(probe->num_faces);
    FT_Done_Face(probe);
    FcConfig* config = Fontconfig();
    int& adds = t.appFonts[path];
    if (adds == 0 && (!config || !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())))) {
        t.appFonts.erase(path);
        SetLastError(ERROR_INVALID_DATA);
        return 0;
    }
    ++adds;
    ForgetFaces(s);
    return faces;
}

bool RemoveFontResourceW(const char16_t* file)
{
    const std::string path = FontFileHost(file);
    if (path.empty()) return false;
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    TextState& t = Text();
    const auto it = t.appFonts.find(path);
    if (it == t.appFonts.end()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    if (--it->second == 0) {
        // Fontconfig forgets application fonts all at once: the others are added again.
        t.appFonts.erase(it);
        FcConfig* config = Fontconfig();
        FcConfigAppFontClear(config);
        for (const auto& [other, adds] : t.appFonts)
            FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(other.c_str()));
    }
    ForgetFaces(s);
    return true;
}

}  // namespace plat
