// TPalabrasStr: splits a string in place into word views.
#pragma once

#include <cstdint>

#include "base/DString.h"

// The words of a text split at a set of separator characters. The separators are overwritten
// with NULs and each word is a pointer into the text, which must outlive the splitter and stay
// unchanged. Up to 50 words live inline; more take a heap array.
class TPalabrasStr {
public:
    // Words held without a heap array.
    static constexpr int kPalabrasFijas = 50;

    // No split yet: count -1.
    TPalabrasStr();
    // Splits text at once (see Lee).
    TPalabrasStr(DString& text, const char* seps, int max, bool keep_empty);
    TPalabrasStr(const TPalabrasStr&) = delete;
    TPalabrasStr& operator=(const TPalabrasStr&) = delete;
    ~TPalabrasStr();

    // Splits text in place at any character of seps; max > 0 limits the count, the last word then
    // keeping the rest; without keep_empty leading and repeated separators give no empty words.
    // Returns the word count.
    int Lee(DString& text, const char* seps, int max, bool keep_empty);
    // Word i; an index outside the count raises container error 7.
    CDString operator[](int i) const;
    // The word count of the last split (-1 before the first).
    int Num() const { return num; }
    // Count 0; the heap array is freed.
    void Vacia();

private:
    int32_t num;
    char* palabras[kPalabrasFijas];
    char** palabras_heap;
};
