// The style sheet of the current skin: rules of a small CSS-like language that add attributes to
// the XML tree of a page before its elements are built from it. A rule's selector matches nodes by
// tag, class, id, ancestors and screen orientation; the page file's own attributes win unless a
// declaration is marked "@important", and among the sheet's rules the heaviest wins.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"

class TPDAUIEngineXml;

class TPDAUIEngineStyleSheet {
public:
    // One simple selector; empty fields match any node.
    struct SelectorItem {
        DString id;              // after "#"
        DString tag;             // in lower case
        DString className;       // after "."
        bool landscape = false;  // carried ":Landscape": matches only in landscape

        // Every non-empty field equals the node's and, when asked, the screen is in landscape.
        bool Matches(const TPDAUIEngineXml& node) const;
    };

    // A selector (the last item matching the node itself, the others its ancestors in turn) with
    // the declarations it gives.
    struct Rule {
        Vector<SelectorItem> items{4, 4};  // in the order written
        DString properties;                // "name: value; ..." trimmed
        int32_t weight = 0;                // the items' weights added up, held at the 32-bit limit

        // The last item matches the node, and each earlier one, from the last but one back, the
        // nearest ancestor above the one last matched.
        bool Matches(const TPDAUIEngineXml& node) const;
    };

    // No rules.
    TPDAUIEngineStyleSheet() = default;
    TPDAUIEngineStyleSheet(const TPDAUIEngineStyleSheet&) = delete;
    TPDAUIEngineStyleSheet& operator=(const TPDAUIEngineStyleSheet&) = delete;

    // Replaces every rule by those of the whole text of a sheet file. Never fails: what does not
    // form a rule is ignored, a comment without an end cuts the rest of the text.
    void Parse(const char* text);
    // Styles the node and, recursively, its descendants, by the rules in ascending weight (rules
    // of equal weight in the order written, so that the later one wins).
    void Apply(TPDAUIEngineXml& node) const;

    // Owned rules in ascending order of weight.
    VectorP<Rule> rules{100, 10, true};
};
