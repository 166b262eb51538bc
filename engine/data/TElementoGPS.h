// The base class of every element of the engine's data tree (TElementoGPS): file name, object
// type, the reader and writer counts of the element guard, single-bit flags and a parent pointer,
// and 85 virtual operations whose defaults are harmless, so that a derived class overrides only
// what it supports. Children are owned by the derived classes and reached through the virtual
// operations only.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "base/TUnidades.h"
#include "base/Vector.h"
#include "data/TEnumCampo.h"

class IDC;
class IDCcoord;
class TAltServer;
class TCampos;
class TContenedor;
class TDibIGyMask;
class TFicheroOLM;
class TMonitorProc;
struct TParamsSubTDib;
class TProyeccion;
class TPuntoCoord;
class TRectCoord;
class TRectCoordProy;
class TThreadBlockElem;
class TValCampo;
class TVectorComandas;
struct TColorIG;
struct TPointIG;
struct TRectIG;

// The object type codes stored in every element, one byte.
enum TTipoObjetoGPS : uint8_t {
    TOG_TRACK = 0,              // track or flight
    TOG_RUTA = 1,               // route
    TOG_BALIZA = 2,             // waypoint
    TOG_BALIZAS = 3,            // waypoint file
    TOG_LISTA_PUNTOS = 5,       // waypoint file in its point-list mode
    TOG_RELIEVE = 6,            // relief
    TOG_POLILINEA = 7,          // polyline
    TOG_MAPA = 8,               // raster map
    TOG_MOVIL = 12,             // moving-map data of one mobile
    TOG_POLAR = 13,             // glide polar
    TOG_CAPA_POLILINEAS = 18,   // polyline layer
    TOG_MAPA_VECTORIAL = 20,    // vector map
    TOG_INDICE_MAPAS = 21,      // map index
    TOG_DEM = 23,               // elevation model
    TOG_VISOR = 24,             // the map viewer
    TOG_CJTO_MAPAS = 25,        // set of maps
    TOG_VEC_VUELOS = 26,        // track list of the document
    TOG_VEC_BALIZAS = 27,       // waypoint-file list of the document
    TOG_VEC_RUTAS = 28,         // route list of the document
    TOG_RELIEVES = 29,          // relief list
    TOG_FLOTA = 30,             // fleet of mobiles
    TOG_CAPAS = 31,             // layer set
    TOG_PUNTO_TRACK = 33,       // track point (owner type of run-time fields)
    TOG_FICHERO = 36,           // file entry whose name is the path of a file
    TOG_ELEMENTO_41 = 41,       // a further kind that the track list accepts by drag and drop
    TOG_GENERICO = 255,         // no type of its own; also -1 stored in the byte
};

// The answer of Tipo_Obj_Hijo for an element without a child type: -1 stored in the byte.
constexpr TTipoObjetoGPS kSinTipoHijo = static_cast<TTipoObjetoGPS>(255);

class TElementoGPS {
public:
    // Flag bits.
    static constexpr uint32_t kFlagNoGuardado = 1;    // bit 0: no file to write back to
    static constexpr uint32_t kFlagVisible = 4;       // bit 2: drawn on the map
    static constexpr uint32_t kFlagModificado = 32;   // bit 5: modified since the last load or save

    // Empty name, the type and parent given, both counts 0, only the shown bit set.
    TElementoGPS(TTipoObjetoGPS type, TElementoGPS* parent);
    // A copy of name, type, flags and parent; a new element is held by no guard.
    TElementoGPS(const TElementoGPS& other);
    // Copies name, type, flags and parent; the counts stay this element's own, since the guards
    // that hold this element (or the other) are not copied with it.
    TElementoGPS& operator=(const TElementoGPS& other);

    // The object type.
    TTipoObjetoGPS Tipo_Obj() const { return tipo; }
    // The parent, null for a root.
    TElementoGPS* GetPadre() { return padre; }
    const TElementoGPS* GetPadre() const { return padre; }
    // Sets the parent pointer only; the parent's child list is not touched.
    void SetPadre(TElementoGPS* parent) { padre = parent; }
    // True while a guard holds the element; read without the guard's lock, a hint only.
    bool Blockeado() const { return num_block_w.load(std::memory_order_relaxed) != 0 || num_block_r.load(std::memory_order_relaxed) != 0; }
    // The writer and reader counts (read without the guard's lock).
    uint8_t Num_Block_W() const { return num_block_w.load(std::memory_order_relaxed); }
    uint8_t Num_Block_R() const { return num_block_r.load(std::memory_order_relaxed); }
    // The element's file name (or plain name).
    const TStringNomFitx& Get_Nombre() const { return nombre; }
    // Sets the element's file name (or plain name).
    void Set_Nombre(const TStringNomFitx& name) { nombre = name; }
    // Sets flag bit 0: the element has no file to write back to.
    void Marca_No_Guardado() { flags |= kFlagNoGuardado; }
    // The flag word.
    uint32_t Get_Flags() const { return flags; }
    // Replaces the flag word.
    void Set_Flags(uint32_t f) { flags = f; }
    // From this element up to the root, the first of type t; null when none.
    TElementoGPS* GetPadreTipo(TTipoObjetoGPS t);
    // The root of the tree (this element when it has no parent).
    TElementoGPS* GetMain();
    // Names the element after pattern filled with the process-wide counter (see the source);
    // false when the pattern holds no "%d" or no free name turns up, the name then unchanged.
    bool SetNewNameAutoNumeric(const TStringNomFitx& pattern);
    // The sibling before (-1) or after (1), wrapping around; null for any other step, for a root,
    // or when the parent does not list this element.
    TElementoGPS* Siguiente_Elem(int step);
    // Appends "position/count" of this element among its siblings and sets both flags; false,
    // nothing touched, for a root, fewer than two siblings or an element its parent does not list.
    bool Siguientes_Info(DString& text, bool& previous, bool& next);
    // Sorts the list in place by the stored names, byte by byte (unsigned, case-sensitive).
    static void Ordena_Por_Nombre(VectorP<TElementoGPS>& list);
    // One line of the fields of the set: name (abbreviation when abbreviated), ": ", the value's
    // display text and two blanks for every field. The password field shows "****".
    void Obten_String_Campos(DString& text, const TCampos& fields, bool abbreviated);
    // Fills value's text (and unit) from its number after the display rules of the field.
    static void Prepara_String_Campo(TEnumCampo field, TValCampo& value, bool keep_units, bool with_unit);

    // The classic partition quicksort of positions lo to hi of v, in place; less(a, b) tells
    // whether element a sorts before element b.
    template <class T, class Less>
    static void Quicksort(VectorI<T>& v, int lo, int hi, Less less);

    // A listener of deletions: every element's destructor calls each listener with its context
    // and the dying element (whose derived parts are gone already: compare its address only),
    // so that whatever refers to it lets it go.
    using TAvisoBorrado = void (*)(void* contexto, const TElementoGPS& element);
    // Adds a listener (the same pair twice is called twice), and removes one pair added.
    static void Anyade_Aviso_Borrado(TAvisoBorrado hook, void* contexto);
    static void Quita_Aviso_Borrado(TAvisoBorrado hook, void* contexto);

    // Slot 0: calls the deletion hook, then releases the name.
    virtual ~TElementoGPS();
    // Slot 1: draws the element; nothing.
    virtual void Pinta_Elemento(IDCcoord& dc, int mode, int64_t time, TParamsSubTDib* params);
    // Slot 2: the hint text; empty.
    virtual void Hint_Elemento(DString& text, int64_t time, TPuntoCoord* position);
    // Slot 3: the display name; the file name with its extension, without its folder.
    virtual void Nom__Elemento(DString& text);
    // Slot 4: the attachment container; null.
    virtual TContenedor* GetContenedor(int create);
    // Slot 5: makes the attachment container; false.
    virtual bool CreateContenedor();
    // Slot 6: empties the element: sets unsaved, clears modified.
    virtual void Vacia();
    // Slot 7: saves under the element's own name through GravateComo.
    virtual bool GravateI(DString& error, TMonitorProc* monitor);
    // Slot 8: saves under a name; "Save: Command not implemented", false.
    virtual bool GravateComo(const TStringNomFitx& name, DString& error, TMonitorProc* monitor);
    // Slot 9: loads a file; "Load: Command not implemented", false.
    virtual bool Lee(const TStringNomFitx& name, DString& error, TMonitorProc* monitor);
    // Slot 10: Lee with the first three arguments. hint is the loader hint: a file-type id that
    // chooses the reader, -1 to choose it by the file's extension.
    virtual bool LeeEx(const TStringNomFitx& name, DString& error, TMonitorProc* monitor, bool flag, const char* extra,
                       int hint = -1);
    // Slot 11: writes into an open token file; false.
    virtual bool GravaStream(TFicheroOLM& file, const char* format, DString& error, TMonitorProc* monitor, const char* extra);
    // Slot 12: reads from an open token file; false.
    virtual bool LeeStream(TFicheroOLM& file, const char* format, DString& error, TMonitorProc* monitor);
    // Slot 13: true when empty; false.
    virtual bool Es_Vacio() const;
    // Slot 14: checks the content; true.
    virtual bool Valida(DString& error);
    // Slot 15: the name offered for "save as"; a copy of the name.
    virtual TStringNomFitx Get_Nom_Guardar_Como();
    // Slot 16: moves every position between datums; nothing.
    virtual void Cambia_Datums_Todo(int from, int to);
    // Slot 17: the value of a field; false.
    virtual bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit);
    // Slot 18: the value of a field at a point; false.
    virtual bool Retorna_Val_Campo_Punto(TEnumCampo field, int point, TValCampo& value, bool keep_internal_units, bool with_unit);
    // Slot 19: the element a field refers to; null.
    virtual TElementoGPS* Retorna_Val_Campo_Elemento(TEnumCampo field);
    // Slot 20: whether the property page may go to the parent; false.
    virtual bool PropsGotoParentOk();
    // Slot 21: grows the rectangle by the element's extent; false.
    virtual bool Incre_Extremos(TRectCoord& rect);
    // Slot 22: Incre_Extremos on the coordinate rectangle inside the argument.
    virtual bool Incre_Extremos2(TRectCoordProy& rect);
    // Slot 23: the position of a child; -1.
    virtual int BuscaPosHijo(const TElementoGPS* child) const;
    // Slot 24: a copy of another type; false.
    virtual bool Clonate(TTipoObjetoGPS type, void* out) const;
    // Slot 25: appends the children (the list does not own them); nothing.
    virtual void ObtenHijos(VectorP<TElementoGPS>& list);
    // Slot 26: ObtenHijos.
    virtual void ObtenHijos_Adv(VectorP<TElementoGPS>& list, bool flag);
    // Slot 27: ObtenHijos.
    virtual void ObtenHijos_Export(VectorP<TElementoGPS>& list);
    // Slot 28: the selected child; null.
    virtual TElementoGPS* ObtenHijoSelect();
    // Slot 29: whether there are children; 0.
    virtual int TieneHijos() const;
    // Slot 30: the element's icon; index -1, file empty, null.
    virtual TDibIGyMask* GetIcon(int& index, TStringNomFitx& file);
    // Slot 31: true.
    virtual bool NombreElemNatural() const;
    // Slot 32: whether opening the file needs a projection from the user; false.
    virtual bool RequierePreguntarProy(const TStringNomFitx& name) const;
    // Slot 33: the fields of the property page; nothing.
    virtual void Obten_Campos_Props(TCampos& fields);
    // Slot 34: Obten_Campos_Props.
    virtual void Obten_Campos_Listas(TCampos& fields);
    // Slot 35: false.
    virtual bool Campo_Global_Editable(TEnumCampo field) const;
    // Slot 36: changes a field; false.
    virtual bool Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString& error);
    // Slot 37: 0.
    virtual int Tipo_Firma() const;
    // Slot 38: true.
    virtual bool Cancela_Firma(int kind);
    // Slot 39: moves a child in the order; false.
    virtual bool Desplaza_Orden_hijo(TElementoGPS* child, int step);
    // Slot 40: the value list of a scale or colour field; false for any other.
    virtual bool Get_Lista_Campo(IDCcoord* view, TEnumCampo field, VectorP<TValCampo>& list);
    // Slot 41: whether Get_Lista_Campo answers for the field.
    virtual bool Hay_Lista_Campo(TEnumCampo field);
    // Slot 42: the field's magnitude from the global table.
    virtual TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo field);
    // Slot 43: 1.
    virtual int GetComandaCampo(TEnumCampo field);
    // Slot 44: false.
    virtual bool Mantiene_Archivos_Abiertos(const TStringNomFitx& name) const;
    // Slot 45: false.
    virtual bool Visible_Modificable();
    // Slot 46: nothing.
    virtual void Visible_Modificado();
    // Slot 47: nothing.
    virtual void Set_Default_New_Name();
    // Slot 48: false.
    virtual bool Busca_Elemento_GPS(const TElementoGPS& element) const;
    // Slot 49: the parent's SaveElement; false for a root.
    virtual bool SaveElement(TElementoGPS* child);
    // Slot 50: the parent's DeleteElement; false for a root.
    virtual bool DeleteElement(TElementoGPS* child);
    // Slot 51: null.
    virtual TElementoGPS* LoadElement(TStringNomFitx& name);
    // Slot 52: marks this element modified, then the parent through its own TeModifique.
    virtual void TeModifique();
    // Slot 53: the modified bit.
    virtual bool Modificado() const;
    // Slot 54: clears unsaved and modified.
    virtual void TeGuarde();
    // Slot 55: nothing.
    virtual void Deselecciona();
    // Slot 56: 0.
    virtual int Dragable(int kind) const;
    // Slot 57: false.
    virtual bool Aceptas_Drag(TElementoGPS& dragged, bool drop);
    // Slot 58: nothing.
    virtual void Desplaza_a(TPuntoCoord& position, int kind);
    // Slot 59: nothing.
    virtual void Pinta_Drag(IDCcoord& dc, const TPointIG& point, int kind);
    // Slot 60: text empty; false.
    virtual bool Click_Edit(TPuntoCoord& position, int64_t& time, TElementoGPS* element, DString& text, uint16_t keys);
    // Slot 61: false.
    virtual bool Inserta_Hijo(TElementoGPS& child, TElementoGPS* before, DString& error);
    // Slot 62: takes a child out without deleting it; false.
    virtual bool Saca_Hijo(TElementoGPS& child);
    // Slot 63: false.
    virtual bool Color_Campo_en_Lista(TEnumCampo field, TColorIG& text, TColorIG& background);
    // Slot 64: null.
    virtual TElementoGPS* CreaElementoToCopy(const char* kind);
    // Slot 65: the type of the children; kSinTipoHijo.
    virtual TTipoObjetoGPS Tipo_Obj_Hijo();
    // Slot 66: the clipboard operations allowed (copy 1, cut 2, paste 4, delete 8); 0.
    virtual int PuedeCopiarCortarPegarBorrar();
    // Slot 67: false.
    virtual bool PuedePredeterminar() const;
    // Slot 68: nothing.
    virtual void Predeterminar();
    // Slot 69: true.
    virtual bool LeeImagen(TMonitorProc* monitor);
    // Slot 70: false.
    virtual bool GetProyeccion(TProyeccion& projection);
    // Slot 71: null.
    virtual TPuntoCoord* CoordPtr(int index);
    // Slot 72: false.
    virtual bool SetMenuPopup(TVectorComandas& menu, bool flag_a, bool flag_b, int kind);
    // Slot 73: false.
    virtual bool Localiza_SubObjeto(const TPointIG& point, IDCcoord& dc, int& index);
    // Slot 74: false.
    virtual bool Elimina_SubObjeto(int index);
    // Slot 75: -1.
    virtual int Indice_Subobjeto(const TElementoGPS* element) const;
    // Slot 76: the parent's GetPathIcons; null for a root.
    virtual const char* GetPathIcons();
    // Slot 77: paints a colour value as a swatch, or a symbol value as its picture and name, into
    // rect; false for any other field, or when the element gives no value.
    virtual bool PintaPropiedad(IDC& dc, TRectIG& rect, TColorIG& background, TEnumCampo field, TValCampo* value);
    // Slot 78: true for fields of magnitude 14 (colour) or 19 (symbol).
    virtual bool HayPintaPropiedad(TEnumCampo field);
    // Slot 79: false.
    virtual bool PropiedadDeleteable(TEnumCampo field);
    // Slot 80: true.
    virtual bool BitsLoaded();
    // Slot 81: false.
    virtual bool OpenBits(DString& error, TMonitorProc* monitor, const char* extra);
    // Slot 82: nothing.
    virtual void CloseBits();
    // Slot 83: nothing.
    virtual void ApoyaSuelo(TAltServer& relief);

protected:
    // Slot 84: nothing.
    virtual void Modifica_Campo_Global(TEnumCampo field, int kind, const char* text, double number);

    // The file name with its folder, or a plain name.
    TStringNomFitx nombre;
    // The object type.
    TTipoObjetoGPS tipo;

private:
    friend class TThreadBlockElem;
    // Guards holding the element for writing and for reading; changed only by TThreadBlockElem
    // under its lock.
    std::atomic<uint8_t> num_block_w;
    std::atomic<uint8_t> num_block_r;

protected:
    // Single-bit flags (kFlag...); bits 1, 3 and 4 belong to the derived classes.
    uint32_t flags;
    // The element that holds this one; not owned.
    TElementoGPS* padre;
};

template <class T, class Less>
void TElementoGPS::Quicksort(VectorI<T>& v, int lo, int hi, Less less)
{
    while (lo < hi) {
        T* pivote = &v[(lo + hi) / 2];
        int i = lo;
        int j = hi;
        while (i <= j) {
            while (less(v[i], *pivote)) ++i;
            while (less(*pivote, v[j])) --j;
            if (i <= j) {
                v.Intercambia(i, j);
                ++i;
                --j;
            }
        }
        if (lo < j) Quicksort(v, lo, j, less);
        lo = i;
    }
}
