// What the document's element lists share (TVecElementos): an element of the data tree that owns
// an ordered list of elements of one kind, hands them out as its children, deletes them when it
// is emptied or destroyed, shows a fixed icon and allows pasting into it.
#pragma once

#include "base/TStringNomFitx.h"
#include "base/Vector.h"
#include "data/TElementoGPS.h"

template <class T>
class TVecElementos : public TElementoGPS {
public:
    // An empty list of the type, parent and name given, whose children are of child_type and
    // whose icon is icon; the list starts with room for capacity elements and grows by as many.
    TVecElementos(TTipoObjetoGPS type, TElementoGPS* parent, const char* name, TTipoObjetoGPS child_type, int icon,
                  int capacity)
        : TElementoGPS(type, parent), elementos(capacity, capacity, true), tipo_hijo(child_type), icono(icon)
    {
        nombre = name;
    }
    TVecElementos(const TVecElementos&) = delete;
    TVecElementos& operator=(const TVecElementos&) = delete;
    // Deletes the elements.
    ~TVecElementos() override = default;

    // Empties the list, deleting the elements, then the element's own Vacia.
    void Vacia() override
    {
        elementos.Vacia(true);
        TElementoGPS::Vacia();
    }
    // Appends every element, in order.
    void ObtenHijos(VectorP<TElementoGPS>& list) override
    {
        for (int i = 0; i < elementos.Num(); ++i)
            if (elementos.Existe(i)) list.Inserta_En(&elementos[i]);
    }
    // The number of elements.
    int TieneHijos() const override { return elementos.Num(); }
    // The list's own icon; no icon file, no picture.
    TDibIGyMask* GetIcon(int& index, TStringNomFitx& file) override
    {
        index = icono;
        file.Vacia();
        return nullptr;
    }
    // The kind of the elements.
    TTipoObjetoGPS Tipo_Obj_Hijo() override { return tipo_hijo; }
    // Paste only (4).
    int PuedeCopiarCortarPegarBorrar() override { return 4; }

    // The elements, owned.
    VectorP<T> elementos;

protected:
    // Inserts element at position (-1, or a position past the end: at the end); nothing for a
    // null element.
    void Inserta(T* element, int position)
    {
        if (element) elementos.Inserta_En(element, position > elementos.Num() ? -1 : position);
    }

private:
    TTipoObjetoGPS tipo_hijo;
    int icono;
};
