// Conversion between 8-bit code pages and UTF-16, with the handheld's conventions: n < 0 reads
// the source through its terminator (which is then converted and counted), n > 0 converts exactly
// n units and adds no terminator; capacity 0 asks for the size without writing; the result is the
// number of units (or bytes) written or needed, 0 on failure, and nothing is written past the
// capacity (nor anything at all when the result is 0). A page without conversion fails.
#pragma once

namespace plat {

// The page number that stands for the ANSI page.
constexpr int kCodePageAnsi = 0;
// The page number that stands for the OEM page.
constexpr int kCodePageOem = 1;
// UTF-8.
constexpr int kCodePageUtf8 = 65001;

// The page page 0 converts with (1252 until set).
int GetAnsiCodePage();
// Makes page 0 convert with the given page; false, and no change, for a page without conversion.
bool SetAnsiCodePage(int codepage);
// The page page 1 converts with (437 until set).
int GetOemCodePage();
// Makes page 1 convert with the given page; false, and no change, for a page without conversion.
bool SetOemCodePage(int codepage);

// 8-bit text to UTF-16; undefined bytes and each maximal invalid UTF-8 subpart give U+FFFD.
int MultiByteToWide(int codepage, const char* text, int n, char16_t* out, int capacity);
// UTF-16 to 8-bit text; a unit the page lacks gives "?", a lone surrogate EF BF BD in UTF-8.
int WideToMultiByte(int codepage, const char16_t* text, int n, char* out, int capacity);

}  // namespace plat
