/*
 * Converts text between 8-bit pages and UTF-16, through the UTF-8 functions for page 65001 and
 * through lookup tables for the others. Both directions take the same path: the arguments are
 * checked, page numbers 0 and 1 are replaced by the pages currently set, and then either the whole
 * text is converted into a string that is measured and copied out, or a table page is converted
 * unit by unit straight into the caller's buffer. The two current pages are shared by the whole
 * process and held in atomics.
 */
#include "platform/codepage/CodePageConv.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/codepage/CodePageTables.h"
#include "platform/codepage/Utf8.h"

namespace plat {

namespace {

std::atomic<int> ansi_codepage{1252};
std::atomic<int> oem_codepage{437};

const CodePageTable* FindTable(int codepage) {
    for (int i = 0; i < kCodePageTableCount; ++i) {
        if (kCodePageTables[i].codepage == codepage) return &kCodePageTables[i];
    }
    return nullptr;
}

// The concrete page a page number converts with.
int Resolve(int codepage) {
    if (codepage == kCodePageAnsi) return ansi_codepage.load();
    if (codepage == kCodePageOem) return oem_codepage.load();
    return codepage;
}

// The number is looked up as given, without Resolve, so a setter judges the page itself and not
// what 0 or 1 currently stand for.
bool Convertible(int codepage) { return codepage == kCodePageUtf8 || FindTable(codepage); }

char ToByte(const CodePageTable& table, char16_t unit) {
    if (unit < 0x80) return static_cast<char>(unit);
    const CodePageByte* first = table.from_unicode;
    const CodePageByte* last = first + table.byte_count;
    // The search relies on from_unicode being sorted by unit. For a missing unit it stops at the
    // next greater entry or at the end, so both must be ruled out before the byte is used.
    const CodePageByte* it = std::lower_bound(
            first, last, unit, [](const CodePageByte& e, char16_t u) { return e.unit < u; });
    return it != last && it->unit == unit ? static_cast<char>(it->byte) : '?';
}

// Checks shared by both directions; false when the call is malformed.
bool ValidCall(const void* text, int n, const void* out, int capacity) {
    return text && n != 0 && capacity >= 0 && (capacity == 0 || out);
}

// Hands a converted text to the caller by the size rules.
template <class Char>
int Deliver(const std::basic_string<Char>& converted, Char* out, int capacity) {
    // Checked before the cast, since a larger size would not fit the int result.
    if (converted.size() > static_cast<size_t>(INT_MAX)) return 0;
    const int size = static_cast<int>(converted.size());
    if (capacity == 0) return size;
    // Five units for a capacity of 4 give 0 and leave the buffer untouched.
    if (size > capacity) return 0;
    std::copy(converted.begin(), converted.end(), out);
    return size;
}

}  // namespace

int GetAnsiCodePage() { return ansi_codepage.load(); }

bool SetAnsiCodePage(int codepage) {
    if (!Convertible(codepage)) return false;
    ansi_codepage.store(codepage);
    return true;
}

int GetOemCodePage() { return oem_codepage.load(); }

bool SetOemCodePage(int codepage) {
    if (!Convertible(codepage)) return false;
    oem_codepage.store(codepage);
    return true;
}

int MultiByteToWide(int codepage, const char* text, int n, char16_t* out, int capacity) {
    if (!ValidCall(text, n, out, capacity)) return 0;
    codepage = Resolve(codepage);
    // With n = -1, "abc" has length 4, the terminator included.
    const size_t length = n < 0 ? std::strlen(text) + 1 : static_cast<size_t>(n);
    if (codepage == kCodePageUtf8) {
        return Deliver(Utf8ToUtf16(std::string_view(text, length)), out, capacity);
    }
    const CodePageTable* table = FindTable(codepage);
    if (!table || length > static_cast<size_t>(INT_MAX)) return 0;
    const int size = static_cast<int>(length);
    // One byte gives exactly one unit in a table page, so the size is known without converting.
    if (capacity == 0) return size;
    if (size > capacity) return 0;
    for (int i = 0; i < size; ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // The table starts at byte 80, so byte E9 reads entry 69 (hexadecimal).
        out[i] = b < 0x80 ? b : table->to_unicode[b - 0x80];
    }
    return size;
}

int WideToMultiByte(int codepage, const char16_t* text, int n, char* out, int capacity) {
    if (!ValidCall(text, n, out, capacity)) return 0;
    codepage = Resolve(codepage);
    const size_t length =
            n < 0 ? std::char_traits<char16_t>::length(text) + 1 : static_cast<size_t>(n);
    if (codepage == kCodePageUtf8) {
        return Deliver(Utf16ToUtf8(std::u16string_view(text, length)), out, capacity);
    }
    const CodePageTable* table = FindTable(codepage);
    if (!table || length > static_cast<size_t>(INT_MAX)) return 0;
    const int size = static_cast<int>(length);
    if (capacity == 0) return size;
    if (size > capacity) return 0;
    // Each unit is looked up alone, so the two halves of a surrogate pair take two bytes of
    // output.
    for (int i = 0; i < size; ++i) out[i] = ToByte(*table, text[i]);
    return size;
}

}  // namespace plat
