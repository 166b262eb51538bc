// The values of the drawing service: handles, colours, geometry, bitmap headers and the numbers
// of its options, laid out as the handheld's GDI lays them out, so that bitmap files and stored
// descriptions copy to and from them as plain memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/LogFont.h"

namespace plat {

// ---- Handles. Each kind is a pointer to its own opaque record, never dereferenced by callers;
// the service checks every handle it is given, so a dead or wrong-kind handle gives an error.
struct DeviceContext;
struct Window;
struct Pen;
struct Brush;
struct Bitmap;
struct Region;
using HDC = DeviceContext*;   // device context
using HWND = Window*;         // window
using HPEN = Pen*;            // pen
using HBRUSH = Brush*;        // brush
using HFONT = FontHandle;     // font (LogFont.h)
using HBITMAP = Bitmap*;      // bitmap
using HRGN = Region*;         // region
using HGDIOBJ = void*;        // any drawing object: pen, brush, font, bitmap or region

// ---- Colours: red in bits 0-7, green 8-15, blue 16-23.
using COLORREF = uint32_t;
// What GetPixel and SetPixel answer when they cannot.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
// The colour reference of red, green and blue.
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (uint32_t(b) << 16); }
// Red of a colour reference.
constexpr uint8_t GetRValue(COLORREF c) { return uint8_t(c); }
// Green of a colour reference.
constexpr uint8_t GetGValue(COLORREF c) { return uint8_t(c >> 8); }
// Blue of a colour reference.
constexpr uint8_t GetBValue(COLORREF c) { return uint8_t(c >> 16); }

// ---- Geometry, in device pixels.
struct POINT {
    int32_t x;  // column
    int32_t y;  // row, 0 the top
};
struct SIZE {
    int32_t cx;  // width
    int32_t cy;  // height
};
// Right and bottom are exclusive for fills.
struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// ---- Bitmaps.
// Compressions of a bitmap header.
constexpr uint32_t BI_RGB = 0;        // uncompressed; 16 bits are 555
constexpr uint32_t BI_BITFIELDS = 3;  // three colour masks follow the header
// How CreateDIBSection reads the colour table.
constexpr uint32_t DIB_RGB_COLORS = 0;  // RGBQUAD entries
constexpr uint32_t DIB_PAL_COLORS = 1;  // palette indices (not offered)

// The 40-byte bitmap information header.
struct BITMAPINFOHEADER {
    uint32_t biSize;          // 40
    int32_t biWidth;          // pixels per row
    int32_t biHeight;         // rows; positive bottom-up, negative top-down
    uint16_t biPlanes;        // 1
    uint16_t biBitCount;      // 1, 4, 8, 16, 24 or 32
    uint32_t biCompression;   // BI_RGB or BI_BITFIELDS
    uint32_t biSizeImage;     // bytes of the pixels (may be 0 for BI_RGB)
    int32_t biXPelsPerMeter;  // horizontal resolution
    int32_t biYPelsPerMeter;  // vertical resolution
    uint32_t biClrUsed;       // colour-table entries; 0 means 2^depth at 8 bits or less
    uint32_t biClrImportant;  // entries that matter; 0 all
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER keeps its 40-byte layout");

// A colour-table entry.
struct RGBQUAD {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;  // 0
};
static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD keeps its 4-byte layout");

// A header followed by its colour table (or, for BI_BITFIELDS, the red, green and blue masks).
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];  // the first of the entries that follow the header
};

// What GetObjectW tells of a bitmap.
struct BITMAP {
    int32_t bmType;        // 0
    int32_t bmWidth;       // pixels per row
    int32_t bmHeight;      // rows (positive)
    int32_t bmWidthBytes;  // bytes per stored row
    uint16_t bmPlanes;     // 1
    uint16_t bmBitsPixel;  // bits per pixel
    void* bmBits;          // first stored row of a DIB section; null for other bitmaps
};

// What GetObjectW tells of a DIB section when given room for it.
struct DIBSECTION {
    BITMAP dsBm;                // the bitmap
    BITMAPINFOHEADER dsBmih;    // its header as made
    uint32_t dsBitfields[3];    // red, green and blue masks at 16 and 32 bits, else 0
    void* dshSection;           // null: the memory is the service's own
    uint32_t dsOffset;          // 0
};

// ---- Pens and brushes.
// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;        // bits 0xEE per 8 pixels
constexpr int PS_DOT = 2;         // bits 0xAA
constexpr int PS_DASHDOT = 3;     // bits 0x3A
constexpr int PS_DASHDOTDOT = 4;  // bits 0xEA
constexpr int PS_NULL = 5;        // draws nothing
// Brush styles.
constexpr uint32_t BS_SOLID = 0;
constexpr uint32_t BS_NULL = 1;
constexpr uint32_t BS_HOLLOW = BS_NULL;

// What GetObjectW tells of a pen.
struct LOGPEN {
    uint32_t lopnStyle;  // PS_*
    POINT lopnWidth;     // x is the width; y unused
    COLORREF lopnColor;  // colour
};
// A brush description (CreateBrushIndirect) and what GetObjectW tells of a brush.
struct LOGBRUSH {
    uint32_t lbStyle;  // BS_SOLID or BS_NULL
    COLORREF lbColor;  // colour of a solid brush
    uintptr_t lbHatch; // unused
};

// Stock objects of GetStockObject.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Kinds of GetObjectType.
constexpr uint32_t OBJ_PEN = 1;
constexpr uint32_t OBJ_BRUSH = 2;
constexpr uint32_t OBJ_DC = 3;
constexpr uint32_t OBJ_FONT = 6;
constexpr uint32_t OBJ_BITMAP = 7;
constexpr uint32_t OBJ_REGION = 8;
constexpr uint32_t OBJ_MEMDC = 10;

// ---- Device context state.
// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
// Raster operations of pens and brushes (SetROP2); each of 1..16 is its truth table.
constexpr int R2_BLACK = 1;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_COPYPEN = 13;
constexpr int R2_WHITE = 16;
// Raster operation of BitBlt, StretchBlt: the source copied.
constexpr uint32_t SRCCOPY = 0x00CC0020;
// Text alignment.
constexpr uint32_t TA_LEFT = 0;
constexpr uint32_t TA_RIGHT = 2;
constexpr uint32_t TA_CENTER = 6;
constexpr uint32_t TA_TOP = 0;
constexpr uint32_t TA_BOTTOM = 8;
constexpr uint32_t TA_BASELINE = 24;
// Options of ExtTextOutW.
constexpr uint32_t ETO_OPAQUE = 2;   // the rectangle is filled with the background colour first
constexpr uint32_t ETO_CLIPPED = 4;  // the text is clipped to the rectangle
// Formats of DrawTextW.
constexpr uint32_t DT_LEFT = 0x0;
constexpr uint32_t DT_TOP = 0x0;
constexpr uint32_t DT_CENTER = 0x1;
constexpr uint32_t DT_RIGHT = 0x2;
constexpr uint32_t DT_VCENTER = 0x4;     // with DT_SINGLELINE only
constexpr uint32_t DT_BOTTOM = 0x8;      // with DT_SINGLELINE only
constexpr uint32_t DT_WORDBREAK = 0x10;
constexpr uint32_t DT_SINGLELINE = 0x20;
constexpr uint32_t DT_CALCRECT = 0x400;  // measures into the rectangle, draws nothing
// Region kinds answered by SelectClipRgn and GetClipBox.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

// ---- Device capabilities (GetDeviceCaps).
constexpr int TECHNOLOGY = 2;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
// Technologies.
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;

// ---- System colours (GetSysColor; the index may carry the flag).
constexpr int SYS_COLOR_INDEX_FLAG = 0x40000000;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;

// ---- Text metrics of the selected font.
struct TEXTMETRICW {
    int32_t tmHeight;            // ascent + descent
    int32_t tmAscent;            // above the baseline, rounded
    int32_t tmDescent;           // below the baseline, rounded
    int32_t tmInternalLeading;   // tmHeight minus the em height, rounded
    int32_t tmExternalLeading;   // 0
    int32_t tmAveCharWidth;      // advance of 'x'
    int32_t tmMaxCharWidth;      // largest advance of the face
    int32_t tmWeight;            // 400 or 700
    int32_t tmOverhang;          // 0
    int32_t tmDigitizedAspectX;  // 96
    int32_t tmDigitizedAspectY;  // 96
    char16_t tmFirstChar;        // 0x20
    char16_t tmLastChar;         // 0xFFFC
    char16_t tmDefaultChar;      // 0x1F
    char16_t tmBreakChar;        // 0x20
    uint8_t tmItalic;            // non-zero for italic
    uint8_t tmUnderlined;        // 0
    uint8_t tmStruckOut;         // 0
    uint8_t tmPitchAndFamily;    // 0
    uint8_t tmCharSet;           // the description's
};

// ---- Last-error codes set by the service.
constexpr uint32_t ERROR_SUCCESS = 0;
constexpr uint32_t ERROR_FILE_NOT_FOUND = 2;  // a font file that is not there
constexpr uint32_t ERROR_INVALID_HANDLE = 6;
constexpr uint32_t ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr uint32_t ERROR_INVALID_DATA = 13;  // a font file that is no font
constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
constexpr uint32_t ERROR_BUSY = 170;  // the object is selected into a device context

}  // namespace plat
