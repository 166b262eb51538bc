// TPDAUIEngineXml: the skin engine's own small XML reader. It reads skin.xml, page files and skin
// lists, as 8-bit bytes without encodings, into a tree of nodes; each attribute is kept as one raw
// string "name=value". Queries pick one of up to four comma-separated variants of a value by the
// skin mode (0 day, 1 night, 2 off-road, 3 off-road night).
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"

class TPDAUIEngineXml {
public:
    // Levels of nesting the parser reads; the nodes below them are dropped.
    static constexpr int kMaxNiveles = 256;

    // An empty node: no name, no attributes, no children, no parent.
    TPDAUIEngineXml();
    TPDAUIEngineXml(const TPDAUIEngineXml&) = delete;
    TPDAUIEngineXml& operator=(const TPDAUIEngineXml&) = delete;
    // Deletes the attributes and, recursively, the children.
    ~TPDAUIEngineXml();

    // Fills this node from the first element of the NUL-terminated text; false, and the node
    // left as it was, when the text holds no element.
    bool Parse(const char* text);
    // The same over the first length bytes of text (NUL bytes included).
    bool Parse(const char* text, int32_t length);

    // The value of the first attribute "name=..." (case matters), the whole of it with variant
    // -1 or the word of the skin mode 0 to 3; def when the attribute is missing, empty when its
    // value is empty. The text is returned as stored, blanks included.
    DString GetAttribute(const char* name, const char* def = "", int variant = -1) const;
    // The attribute's decimal integer prefix (blanks around it trimmed, 0 when there is none)
    // times multiplier, saturated at the 32-bit limits; def, not multiplied, when the chosen
    // text is empty or missing.
    int32_t GetAttributeInt(const char* name, int32_t def, int32_t multiplier = 1, int variant = 0) const;
    // "True" or "true" (blanks around it trimmed) gives true, any other text false; def when
    // the chosen text is empty or missing.
    bool GetAttributeBool(const char* name, bool def, int variant = 0) const;
    // The first child of exactly that name, or null.
    TPDAUIEngineXml* FindChild(const char* name) const;
    // GetAttribute of the first child of that name; def when there is no such child.
    DString GetChildAttribute(const char* child, const char* name, const char* def = "", int variant = -1) const;
    // Removes the first attribute of that name and appends "name=value" at the end.
    void SetAttribute(const char* name, const char* value);
    // Appends the name of every attribute (the text before its first "="), in order.
    void GetAttributeNames(Vector<DString>& names) const;

    // The word of value for the skin mode (0 to 3; any other variant gives the whole value):
    // day word 1; night word 2, else 1; off-road word 3, else 1; off-road night word 4, else 2,
    // else 1. Words are split at "," with empty ones kept.
    static DString Variante(const char* value, int variant);

    // Fields, in order.
    DString name;                           // the tag; empty in a fresh node
    Vector<DString> attributes;             // "name=value", in document order
    VectorP<TPDAUIEngineXml> children;      // owned child elements, in document order
    TPDAUIEngineXml* parent;                // the enclosing node; null for the root

private:
    // Fills this node from the element between start and end (the index of its last byte) of
    // text; level is this node's nesting level (1 for the root). False when no element starts
    // there.
    bool Parse_Elemento(const char* text, int32_t start, int32_t end, int level);
    // The index of the attribute "name=...", or -1.
    int Busca_Atributo(const char* name) const;
};
