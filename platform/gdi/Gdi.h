// The drawing service: device contexts, pens, brushes, fonts, bitmaps and regions in the manner
// of the handheld's GDI, drawing into memory surfaces (the memory backend) with text through
// FreeType and fontconfig (the FreeType backend). The screen and windows are headless 16-bit
// surfaces until a window layer presents them. Every call may come from any thread; calls are
// serialised. Failures answer false, null, 0 or CLR_INVALID and set the last error (LastError.h).
//
// Primitives address picture rows, y = 0 the top, whatever the storage order of the bitmap.
// Coordinates are full 32-bit values; what falls outside the surface and the clip is not drawn.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/GdiTypes.h"

namespace plat {

// ---- Screen and headless windows.
// Sets the screen's size in pixels (240 x 320 until set); DCs already made keep their surface.
void SetScreenSize(int width, int height);
// Sets the pixels per inch GetDeviceCaps reports for LOGPIXELSX and LOGPIXELSY (96 until set).
void SetLogPixels(int perInchX, int perInchY);
// A window without a host window: a client area of width x height with a 16-bit 565 surface.
HWND CreateHeadlessWindow(int clientWidth, int clientHeight);
// Destroys a window; its DCs still held draw into memory nobody shows. False for a dead handle.
bool DestroyWindow(HWND window);
// The client rectangle (0, 0, width, height) of a window; false for a dead handle or null out.
bool GetClientRect(HWND window, RECT* out);
// Resizes a window's client area; the surface is cleared to black. False for a dead handle.
bool SetClientSize(HWND window, int clientWidth, int clientHeight);
// A window's pixels: 565 words, top row first, strideBytes apart.
struct WindowSurface {
    const uint16_t* pixels;  // first pixel of the top row
    int width;               // pixels per row
    int height;              // rows
    int strideBytes;         // bytes from one row to the next
};
// Fills out with the window's surface, valid until the window is resized or destroyed.
bool GetWindowSurface(HWND window, WindowSurface* out);

// ---- Device contexts.
// A DC drawing on the window's client area, or on the screen for a null window.
HDC GetDC(HWND window);
// The same as GetDC (there is no non-client area).
HDC GetWindowDC(HWND window);
// Releases a DC of GetDC/GetWindowDC; 1 when released, 0 for a dead or memory DC.
int ReleaseDC(HWND window, HDC hdc);
// A memory DC like hdc (the screen's for null) holding a 1 x 1 monochrome stock bitmap.
HDC CreateCompatibleDC(HDC hdc);
// Deletes a DC; the objects selected into it stay alive. False for a dead handle.
bool DeleteDC(HDC hdc);
// TECHNOLOGY (DT_RASDISPLAY), HORZRES, VERTRES, BITSPIXEL (16 for the screen and windows, the
// selected bitmap's for a memory DC), PLANES (1), LOGPIXELSX, LOGPIXELSY; 0 for others.
int GetDeviceCaps(HDC hdc, int index);
// A system colour from the fixed table (index with or without SYS_COLOR_INDEX_FLAG); 0 if unknown.
COLORREF GetSysColor(int index);

// ---- Objects.
// A pen of a style PS_SOLID..PS_NULL, a width (below 1 is 1) and a colour; null for another style.
HPEN CreatePen(int style, int width, COLORREF colour);
// A solid brush.
HBRUSH CreateSolidBrush(COLORREF colour);
// A solid or hollow brush from a description; null for another style.
HBRUSH CreateBrushIndirect(const LOGBRUSH* description);
// A font from a description (the face is looked up when text first needs it); null for null.
HFONT CreateFontIndirectW(const LOGFONTW* description);
// A rectangle region (the corners are put in order).
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// The same from a rectangle; null for null.
HRGN CreateRectRgnIndirect(const RECT* r);
// A bitmap of hdc's current depth (the screen's for null); its pixels are not reachable.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// A bitmap whose pixels the caller addresses through *bits: 40-byte header; 1, 4 or 8 bits with
// biClrUsed entries (0: 2^depth; at most 256); 16 bits BI_BITFIELDS 565 or 555, or BI_RGB 555;
// 24 BGR; 32 BGRX; rows padded to 4 bytes; positive height bottom-up. Null (and *bits null) for
// width <= 0, height 0, another depth, compression or usage, or more than 256 MiB of pixels.
// hdc, section and offset are not used.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, uint32_t usage, void** bits, void* section,
                         uint32_t offset);
// Replaces entries start .. start + count - 1 of the colour table of the DIB section selected into
// hdc with colours, growing the table up to 2^depth entries; what lies beyond 2^depth is left out.
// The entries set; 0 for a DC without an indexed DIB section, a start at or beyond 2^depth or null
// colours.
uint32_t SetDIBColorTable(HDC hdc, uint32_t start, uint32_t count, const RGBQUAD* colours);
// A stock object (WHITE_BRUSH..NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT); null for another number.
HGDIOBJ GetStockObject(int number);
// OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION, OBJ_DC or OBJ_MEMDC; 0 for a dead handle.
uint32_t GetObjectType(HGDIOBJ object);
// Copies the description: LOGPEN, LOGBRUSH, LOGFONTW, BITMAP, or DIBSECTION of a DIB section when
// size allows; bytes written, the size needed for a null out, 0 for a dead handle or small size.
int GetObjectW(HGDIOBJ object, int size, void* out);
// Selects a pen, brush, font or bitmap (memory DCs only, and one DC at a time) and returns the
// one it replaces; null with the last error set for a dead or wrong-kind handle.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// The pen form: returns the previous pen.
HPEN SelectObject(HDC hdc, HPEN pen);
// The brush form: returns the previous brush.
HBRUSH SelectObject(HDC hdc, HBRUSH brush);
// The font form: returns the previous font.
HFONT SelectObject(HDC hdc, HFONT font);
// The bitmap form: returns the previous bitmap.
HBITMAP SelectObject(HDC hdc, HBITMAP bitmap);
// The object of a kind (OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP) selected into hdc; null if none.
HGDIOBJ GetCurrentObject(HDC hdc, uint32_t kind);
// Deletes an object; true and nothing done for a stock object; false for a dead handle or one
// selected into a DC.
bool DeleteObject(HGDIOBJ object);

// ---- DC state. Each setter returns the previous value (CLR_INVALID or 0 for a dead DC).
// Colour of text.
COLORREF SetTextColor(HDC hdc, COLORREF colour);
// The colour of text.
COLORREF GetTextColor(HDC hdc);
// Colour behind text in OPAQUE mode.
COLORREF SetBkColor(HDC hdc, COLORREF colour);
// The background colour.
COLORREF GetBkColor(HDC hdc);
// TRANSPARENT or OPAQUE (the default); 0 for another mode.
int SetBkMode(HDC hdc, int mode);
// The background mode.
int GetBkMode(HDC hdc);
// TA_LEFT/CENTER/RIGHT | TA_TOP/BOTTOM/BASELINE (TA_LEFT | TA_TOP by default).
uint32_t SetTextAlign(HDC hdc, uint32_t flags);
// The text alignment.
uint32_t GetTextAlign(HDC hdc);
// Raster operation 1..16 of pens and brushes (R2_COPYPEN by default); 0 for another value.
int SetROP2(HDC hdc, int rop);
// The raster operation.
int GetROP2(HDC hdc);
// Origin of brush patterns; the previous one goes to previous when not null.
bool SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous);
// Clips to a copy of a rectangle region, or removes the clip for null; the region kind or RGN_ERROR.
int SelectClipRgn(HDC hdc, HRGN region);
// The rectangle drawing reaches (surface and clip); its region kind, RGN_ERROR for a dead DC.
int GetClipBox(HDC hdc, RECT* out);

// ---- Pixels and shapes, in the pen, brush and raster operation of the DC.
// Writes a pixel; the colour as stored, or CLR_INVALID outside the surface or the clip.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);
// Reads a pixel; CLR_INVALID outside the surface or the clip.
COLORREF GetPixel(HDC hdc, int x, int y);
// Moves the current point; the old one goes to previous when not null.
bool MoveToEx(HDC hdc, int x, int y, POINT* previous);
// A line from the current point to (x, y), which becomes the current point.
bool LineTo(HDC hdc, int x, int y);
// Joins count points: width <= 1 one pixel per major-axis step, the last point not drawn, styles
// 1..4 dashed 8 pixels per period on from the first point; wider pens solid with round caps and
// joins; PS_NULL nothing. False for fewer than 2 points.
bool Polyline(HDC hdc, const POINT* points, int count);
// Fills the pixels whose centres lie inside (even-odd) with the brush, then outlines it with the
// pen, closed. False for fewer than 2 points.
bool Polygon(HDC hdc, const POINT* points, int count);
// Outline in the pen and inside in the brush of [left, right) x [top, bottom); one pixel smaller
// on the right and bottom with the null pen. A wide pen's outline lies inside the rectangle.
bool Rectangle(HDC hdc, int left, int top, int right, int bottom);
// The same with corners of ellipses width x height.
bool RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
// Fills [left, right) x [top, bottom) with a brush, whatever the raster operation; 1, or 0.
int FillRect(HDC hdc, const RECT* r, HBRUSH brush);

// ---- Copies between DCs (any depths; nearest colour into palettes).
// Copies width x height from (sx, sy) of src to (x, y) of dst; rop SRCCOPY only. False for
// other rops, dead DCs or width or height below 1.
bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, uint32_t rop);
// Copies src's [sx, sx + sw) x [sy, sy + sh) onto dst's [x, x + w) x [y, y + h), each target pixel
// taking the source pixel under its centre; SRCCOPY only.
bool StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                uint32_t rop);
// As StretchBlt, leaving out source pixels of the key colour (compared as stored: exact at 24 and
// 32 bits, 565- or 555-packed at 16, the entry's colour in a palette).
bool TransparentImage(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                      COLORREF key);

// ---- Text (FreeType backend). Faces: "Arial", "Tahoma" and "MS Shell Dlg" (any case) are
// Liberation Sans, other names fontconfig's match, then DejaVu Sans; weight >= 600 is bold.
// A positive height is the cell height (winAscent + winDescent), a negative one the em height.
// Advances are unhinted and rounded, without kerning; glyphs are grey antialiased in the text
// colour, the cell filled first in OPAQUE mode; the raster operation does not apply. Width,
// angles, underline and strike-out of a description are kept but not drawn. With no font file,
// text measures 0 x 0 and one line is logged.
// Draws count units of text at (x, y) after the DC's alignment; options ETO_OPAQUE, ETO_CLIPPED
// with r; dx (optional) gives each character's advance. Null text or count 0 draws nothing.
bool ExtTextOutW(HDC hdc, int x, int y, uint32_t options, const RECT* r, const char16_t* text,
                 uint32_t count, const int* dx);
// Measures count units: size (width, cell height); fit (when not null) the characters within
// maxExtent; dx (when not null) the extent after each character.
bool GetTextExtentExPointW(HDC hdc, const char16_t* text, int count, int maxExtent, int* fit,
                           int* dx, SIZE* size);
// Measures count units into size.
bool GetTextExtentPoint32W(HDC hdc, const char16_t* text, int count, SIZE* size);
// Metrics of the selected font.
bool GetTextMetricsW(HDC hdc, TEXTMETRICW* out);
// Draws count units (-1: up to the NUL) into r with DT_* flags: lines break at CR LF or LF, and
// with DT_WORDBREAK between words; DT_CALCRECT sets r's right and bottom instead of drawing.
// Returns the height of the text, 0 on failure.
int DrawTextW(HDC hdc, const char16_t* text, int count, RECT* r, uint32_t format);

// Where the text backend finds a font file: the host path for a face (UTF-8), bold and italic;
// empty when there is none. The default asks fontconfig.
using FontFileLookup = std::string (*)(const char* face, bool bold, bool italic);
// Installs a lookup (null: fontconfig's again) and returns the previous; fonts are looked up
// again and the missing-font line is logged again.
FontFileLookup InstallFontFileLookup(FontFileLookup lookup);

// ---- Font resources: font files (engine paths) added to fontconfig's application fonts, so
// that faces of their families are found by name. Each add counts; a file goes with its last
// remove. Fonts already made look their faces up again after either.
// Adds the font file; the number of faces it holds, 0 (last error set) for a missing file or one
// that is no font.
int AddFontResourceW(const char16_t* file);
// Removes one add of the font file; false (last error set) when it was not added.
bool RemoveFontResourceW(const char16_t* file);

}  // namespace plat
