#include "platform/files/Names.h"

namespace plat {

namespace {

// Matches name[0, nameLen) against pattern[0, patLen). A "*" only ever needs to be retried from
// the last star seen: whatever an earlier star swallowed, a later one can swallow as well, so one
// backtrack point suffices.
bool Match(const char16_t* name, int nameLen, const char16_t* pattern, int patLen)
{
    int n = 0;
    int p = 0;
    int starP = -1;
    int starN = 0;
    while (n < nameLen) {
        if (p < patLen && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < patLen &&
                   (pattern[p] == u'?' || FoldName(pattern[p]) == FoldName(name[n]))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < patLen && pattern[p] == u'*') ++p;
    return p == patLen;
}

int Length(const char16_t* s)
{
    int n = 0;
    if (s)
        while (s[n]) ++n;
    return n;
}

}  // namespace

char16_t FoldName(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

std::u16string FoldName(const std::u16string& name)
{
    std::u16string folded(name);
    for (char16_t& c : folded) c = FoldName(c);
    return folded;
}

bool SameName(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldName(a[i]) != FoldName(b[i])) return false;
    return true;
}

int CompareNames(const std::u16string& a, const std::u16string& b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t fa = FoldName(a[i]);
        const char16_t fb = FoldName(b[i]);
        if (fa != fb) return fa < fb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

bool WildcardMatch(const char16_t* name, const char16_t* pattern)
{
    const int nameLen = Length(name);
    const int patLen = Length(pattern);
    if (Match(name, nameLen, pattern, patLen)) return true;
    // "x.*" also stands for "x": the extension may be missing together with its dot.
    return patLen >= 2 && pattern[patLen - 2] == u'.' && pattern[patLen - 1] == u'*' &&
           Match(name, nameLen, pattern, patLen - 2);
}

}  // namespace plat
