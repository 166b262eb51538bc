// Code pages and wide strings: the loaded code-page tables, the conversions between 8-bit text
// and UTF-16 (through a loaded table, else the platform, else a last-resort byte mapping), and
// DUString, the wide form of an 8-bit text handed to the platform.
#pragma once

#include <cstdint>
#include <string>

template <class T> class Vector;

// One code-page table: the page number, then the UTF-16 unit of each byte from 128 on (unit i
// stands for byte 128 + i; the last unit is read with the table and never used).
struct TCodePageOrvex {
    int32_t codepage;
    char16_t unicode[129];
};

// The loaded tables, searched by page number (the first match wins); null reads as empty.
// Created empty at library load and written only at start-up.
extern Vector<TCodePageOrvex>* Lista_CodePages;

// Converts n bytes of text (n < 0: up to its terminator) in the given page to UTF-16 with a
// terminator. Without output (or with capacity 0) answers the units needed; otherwise writes at
// most capacity units. Returns the units written or needed, terminator counted; 0 on failure.
int CodePage_A_Unicode(const Vector<TCodePageOrvex>* lista, int codepage, const char* text, int n,
                       char16_t* out, int capacity);
// Converts n units of wide text (n < 0: up to its terminator) to the given page, with the same
// size rules and result; a unit the page lacks becomes "?".
int Unicode_A_CodePage(const Vector<TCodePageOrvex>* lista, int codepage, const char16_t* text,
                       int n, char* out, int capacity);

// For text going to an 8-bit page (any page but UTF-8; 0 is the process default): every
// surrogate pair of u becomes one "?", so that a character beyond the BMP, which no 8-bit page
// holds, reads as one "?" and not two.
void Un_Interrogante_Por_Par(std::u16string& u, int codepage);

// A NUL-terminated UTF-16 text with a fixed capacity in code units.
class DUString {
public:
    // The conversion of n bytes of text (n < 0: all of it) with capacity n + 20; code page 0
    // means the process default. A failed conversion leaves the empty text.
    DUString(const char* text, int n, int codepage);
    // An empty text with room for capacity units (none, and no buffer, for capacity <= 0).
    explicit DUString(int capacity);
    DUString(const DUString&) = delete;
    DUString& operator=(const DUString&) = delete;
    ~DUString();

    // Converts text (process default code page) and keeps at most capacity - 1 units of it.
    DUString& operator=(const char* text);
    // Units before the terminator; 0 without buffer.
    int strlen() const;
    // Capacity in code units.
    int clentot() const { return capacidad; }
    // The text; an empty text without buffer.
    const char16_t* c_str() const { return str ? str : u""; }

private:
    char16_t* str;
    int32_t capacidad;
};

// The 8-bit text (null: the empty text) as wide text through the process code page: the one step
// by which every 8-bit path or text reaches a wide platform call.
inline DUString Ancho(const char* texto) { return DUString(texto, -1, 0); }
