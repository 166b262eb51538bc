// File names as the handheld's file system compares them: ASCII letters ignore case, every other
// unit is itself.
#pragma once

#include <string>

namespace plat {

// Lower case of an ASCII letter; every other unit unchanged.
char16_t FoldName(char16_t c);
// The name with every ASCII letter in lower case.
std::u16string FoldName(const std::u16string& name);
// True when both names are equal ignoring ASCII case.
bool SameName(const std::u16string& a, const std::u16string& b);
// Listing order: ignoring ASCII case, ties by code units; <0, 0 or >0.
int CompareNames(const std::u16string& a, const std::u16string& b);
// True when name matches pattern: "*" any run of units, "?" exactly one unit, every other unit
// itself ignoring ASCII case; a pattern ending in ".*" also matches the name without that part,
// so "*.*" matches every name. Work is bounded by name length x pattern length (no exponential
// backtracking). Null reads as the empty text.
bool WildcardMatch(const char16_t* name, const char16_t* pattern);

}  // namespace plat
