// Field sets (TCampos): ordered entries of field numbers (TDatosCampo), the content of a data
// panel, a property page or an element list, kept in the settings in a short text form
// ("21,41:3,300,"), optionally shown as a tree.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"
#include "data/TEnumCampo.h"

class TCampos;

// One entry of a field set.
class TDatosCampo {
public:
    // The field, display words 0, option -1, no children.
    explicit TDatosCampo(TEnumCampo field);
    // Copies field, display words and option; the copy gets no children of its own.
    TDatosCampo(const TDatosCampo& other);
    TDatosCampo& operator=(const TDatosCampo& other);
    // Deletes the children.
    ~TDatosCampo();

    // The children, created empty on first use.
    TCampos& GetCampos();
    // The children, or null when none were ever added.
    TCampos* Hijos() const { return hijos; }
    // Appends a child entry of the field and returns it.
    TDatosCampo& Anyade(TEnumCampo field);

    TEnumCampo campo;
    // Carried along with the entry; not read by the engine.
    int32_t presentacion1;
    int32_t presentacion2;
    // A per-entry value kept in the text form; -1 when none.
    int32_t opcion;

private:
    friend class TCampos;
    TCampos* hijos;
};

class TCampos {
public:
    // An empty set.
    TCampos();
    TCampos(const TCampos&) = delete;
    // Deletes every entry.
    ~TCampos();

    // Number of entries.
    int Num() const { return entradas.Num(); }
    // The entry at a position (a bad position is the container's error).
    TDatosCampo& operator[](int i) const { return entradas[i]; }

    // Appends a new entry of the field and returns it.
    TDatosCampo& Anyade(TEnumCampo field);
    // The position of the first entry of the field; -1 when none.
    int Busca(TEnumCampo field) const;
    // Deletes the first entry of the field, if any.
    void Elimina(TEnumCampo field);
    // Exchanges the entries at two positions; nothing unless both lie inside the set.
    void Swap(int a, int b);
    // Sorts the entries from first to last by their fields' long names, byte by byte; nothing
    // unless both lie inside the set and first is not after last.
    void ReordenaAlpha(int first, int last);
    // Flattens the tree: every entry's children, at every depth, follow it in order.
    void Cancela_Forma_Arbol();
    // Empties the set and appends an entry of the field of every entry of other, in order;
    // options and children are not copied.
    TCampos& operator=(const TCampos& other);
    // Appends the entries of a text form: words split at ",", each "field" or "field:option";
    // empty words and negative fields skipped, a non-number read as field 0.
    TCampos& operator<<(const char* text);
    // Appends the text form: "field," or "field:option," for an option above 0.
    const TCampos& operator>>(DString& text) const;
    // Empties the set and fills it with the fields a data panel of the moving map can show.
    void Set_Campos_Disponibles_MovingMap();
    // Empties the set and fills it with the race-task fields.
    void Set_Campos_Orvex_Carrera();
    // Deletes every entry.
    void Vacia() { entradas.Vacia(true); }
    // Forgets every entry without deleting it (their owner is now another set).
    void Suelta();

private:
    // Empties the set and appends the fields of a list.
    void Rellena(const TEnumCampo* fields, int n);

    VectorP<TDatosCampo> entradas;
};
