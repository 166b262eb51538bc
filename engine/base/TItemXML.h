// The XML tree: one TItemXML per element, attribute or text, attributes and elements both being
// child nodes with a name and a text, so that a reader asks for the value of a child without
// caring how it was written; TItemsGPX is a node's owning list of children.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"

class TItemXML;

// The name after a namespace prefix ("gpx:wpt" is "wpt"); the name itself without one.
const char* Nombre_Sin_Prefijo(const char* name);

// The children of a node, in their order of reading or insertion (attributes first, in the
// order of the start tag); deleting the list deletes them.
class TItemsGPX : public VectorP<TItemXML> {
public:
    // Room for 20 children, growing by 1,000; the list owns its nodes.
    TItemsGPX() : VectorP<TItemXML>(20, 1000, true) {}
};

// One node. A node without children of its own is written as an attribute while its attribute
// flag is set.
class TItemXML {
public:
    // A node of that name (null: empty): empty text, attribute flag set, no children, handle 0.
    explicit TItemXML(const char* name);
    TItemXML(const TItemXML&) = delete;
    TItemXML& operator=(const TItemXML&) = delete;
    // Deletes the children and their subtrees.
    ~TItemXML();

    // Deletes the children; name, text and handle cleared, attribute flag set, declaration
    // flag cleared.
    void Vacia();
    // The number of children (0 without a list).
    int Num_Hijos() const;
    // True when a child stands at index i.
    bool Hijo(int i) const;
    // The child at index i; the container error 7 outside the list (also without one), 8 for an
    // empty slot.
    TItemXML& operator[](int i) const;
    // Appends a new child with that name, text and attribute flag; returns its index.
    int Inserta_Hijo(const char* name, const char* text, bool attribute);
    // Appends node, which the list then owns.
    void Anyade_Hijo(TItemXML* node);
    // Creates a child of that name, appends it and returns it.
    TItemXML* Nuevo_Hijo(const char* name);
    // The text of the first child whose name equals name exactly; empty when there is none.
    DString Valor_Hijo(const char* name) const;

    DString nombre;           // element or attribute name as read; empty for a text node
    DString texto;            // text or attribute value, in the engine's default code page
    uint8_t es_atributo;      // written as an attribute while the node has no children
    uint8_t es_declaracion;   // read from a processing instruction ("<?" ... "?>")
    TItemsGPX* hijos;         // null until the first child is added
    intptr_t handle;          // what the element callback returned for this element; 0 for none

private:
    // The list, created on the first child.
    TItemsGPX& Lista();
};
