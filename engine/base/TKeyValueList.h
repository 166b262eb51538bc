// The lists of key=value pairs read from parameter texts.
#pragma once

#include "base/DString.h"
#include "base/Vector.h"

// One key=value pair.
class TItemDicc {
public:
    DString key;
    DString value;
};

// The pairs of a key=value text, in the order of the text; owns its pairs.
class TKeyValueList : public VectorP<TItemDicc> {
public:
    TKeyValueList() : VectorP<TItemDicc>(0, 10, true) {}

    // Replaces the pairs with those of text, split into words at any of seps (null: CR and
    // LF). A word gives a pair when it has an "=" after at least one character and its key,
    // trimmed of blanks and tabs, is not empty; the value is kept as it stands.
    void Parse(const char* text, const char* seps = nullptr);
    // The value of the first pair with exactly this key; false, value untouched, when none.
    bool Get(const char* key, DString& value) const;
    // The value of the first pair with this key; empty when none.
    DString Get(const char* key) const;
};
