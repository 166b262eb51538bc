/*
 * Converts between UTF-8 and UTF-16 by way of single code points: each direction decodes one code
 * point from its input, puts U+FFFD in place of what is malformed, and appends the result in the
 * other encoding. Malformed input therefore never stops a conversion; only the UTF-8 reader can
 * report it, through its optional flag.
 */
#include "platform/codepage/Utf8.h"

#include <cstdint>

namespace plat {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Picks the shortest form for the value, six bits per trailing byte: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // What remains fits in 20 bits, ten for each surrogate: U+1F600 leaves F600, which gives
        // D83D DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // Only a starting size, as one unit can need three bytes.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // The low half has been consumed with the high one; without this step it would be read
            // again as a lone surrogate.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text, bool* valid) {
    std::u16string out;
    // Enough for any input, since no sequence gives more units than it has bytes: four bytes give
    // two units, and a replacement stands for at least one byte.
    out.reserve(text.size());
    bool ok = true;
    size_t i = 0;
    while (i < text.size()) {
        const uint8_t lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        // Sequence length and the range allowed for the second byte (the rest are 80..BF), which
        // excludes overlong forms, surrogates and values above U+10FFFF.
        int length = 0;
        uint8_t low = 0x80, high = 0xBF;
        char32_t c = 0;
        // A lead byte outside these three ranges, such as a stray 80 or C0, keeps length 0 and is
        // replaced on its own.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        // Starts past the lead byte, so the outer loop advances even when nothing else is
        // accepted.
        size_t next = i + 1;
        bool complete = length > 0;
        for (int k = 1; k < length; ++k, ++next) {
            const uint8_t b = next < text.size() ? static_cast<uint8_t>(text[next]) : 0;
            if (next >= text.size() || b < low || b > high) {
                complete = false;
                break;
            }
            c = (c << 6) | (b & 0x3F);
            // The narrowed range applies to the second byte only.
            low = 0x80;
            high = 0xBF;
        }
        // In E2 82 41 the byte 41 breaks the sequence: E2 82 gives one U+FFFD and 41 is then read
        // as "A".
        if (complete) {
            AppendUtf16(out, c);
        } else {
            // One replacement for the maximal subpart; the byte that broke it starts the next one.
            out += static_cast<char16_t>(kReplacement);
            ok = false;
        }
        i = next;
    }
    // A correctly encoded U+FFFD in the input does not count as an error.
    if (valid) *valid = ok;
    return out;
}

}  // namespace plat
