// The platform's logical font description: what a font is made from, laid out as the handheld's
// GDI lays it out (92 bytes), so descriptions copy to and from it as plain memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// Units of the face name, its terminating NUL included.
constexpr int kLfFaceSize = 32;

// A logical font description.
struct LOGFONTW {
    int32_t lfHeight;                  // character height in logical units; 0 the default
    int32_t lfWidth;                   // average character width; 0 follows the height
    int32_t lfEscapement;              // angle of the text line, tenths of a degree
    int32_t lfOrientation;             // angle of each character, tenths of a degree
    int32_t lfWeight;                  // 0 default, 400 normal, 700 bold
    uint8_t lfItalic;                  // non-zero for italic
    uint8_t lfUnderline;               // non-zero for underlined
    uint8_t lfStrikeOut;               // non-zero for struck out
    uint8_t lfCharSet;                 // character set
    uint8_t lfOutPrecision;            // output precision
    uint8_t lfClipPrecision;           // clipping precision
    uint8_t lfQuality;                 // output quality
    uint8_t lfPitchAndFamily;          // pitch and family
    char16_t lfFaceName[kLfFaceSize];  // face name, UTF-16, NUL-terminated
};

static_assert(sizeof(LOGFONTW) == 92, "LOGFONTW must keep the handheld's 92-byte layout");
static_assert(offsetof(LOGFONTW, lfItalic) == 20, "LOGFONTW: the byte fields follow five longs");
static_assert(offsetof(LOGFONTW, lfFaceName) == 28, "LOGFONTW: the face name follows eight bytes");

// Weights of a description.
constexpr int32_t FW_DONTCARE = 0;
constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_SEMIBOLD = 600;  // this weight and above draw bold
constexpr int32_t FW_BOLD = 700;
// The default character set.
constexpr uint8_t DEFAULT_CHARSET = 1;

// A platform font made from a description (CreateFontIndirectW of gdi/Gdi.h) and released with
// DeleteObject; only the drawing code makes and releases them.
struct Font;
// Handle of a platform font; null when none is held.
using FontHandle = Font*;

}  // namespace plat
