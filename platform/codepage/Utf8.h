// UTF-8 <-> UTF-16 conversion for host names and text crossing the platform edge.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD (EF BF BD).
std::string Utf16ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16, one U+FFFD per maximal invalid subpart; *valid: whether it was well-formed.
std::u16string Utf8ToUtf16(std::string_view text, bool* valid = nullptr);

}  // namespace plat
