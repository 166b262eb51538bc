// The single-byte code pages converted through tables (generated into CodePageTables.cpp).
#pragma once

#include <cstdint>

namespace plat {

// One code unit of a page with the byte that stands for it.
struct CodePageByte {
    char16_t unit;
    uint8_t byte;
};

// A single-byte page whose bytes 00-7F are ASCII.
struct CodePageTable {
    int32_t codepage;
    char16_t to_unicode[128];        // unit of byte 80 + i; U+FFFD where the page has none
    int32_t byte_count;              // entries used in from_unicode
    CodePageByte from_unicode[128];  // defined bytes, sorted by unit
};

// Every page with a table.
extern const CodePageTable kCodePageTables[];
// Number of entries of kCodePageTables.
extern const int kCodePageTableCount;

}  // namespace plat
