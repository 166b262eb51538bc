// The settings pages: options.cxml in the program folder describes a tree of pages
// (TConfigManager), each with its fields (TCampoConfigBase), every field naming the setting it
// shows and edits. A page is an element of the data tree, so the main program shows it through
// the element-properties protocol; a read goes to the settings store and a change is written at
// once, so nothing is kept to save or cancel.
//
// The pages live in the data folder, not with the settings, because they are elements of the data
// tree and name their fields through the run-time field list; the port fields reach the protocol
// list and the serial-port list of the GPS folder through its two service headers.
//
// Built and used on the user-interface thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "base/DString.h"
#include "base/TUnidades.h"
#include "base/Vector.h"
#include "data/TElementoGPS.h"
#include "data/TEnumCampo.h"
#include "data/TValCampo.h"

class TConfigPuerto;
class TItemXML;

// The file of the page tree, in the program folder.
inline constexpr char kFicheroOpciones[] = "options.cxml";
// What a field bound to a password shows while the password is set.
inline constexpr char kTextoSecreto[] = "********";

// Special ids of TCampoConfigRaro (the "extype" attribute).
enum TEspecialConfig : int32_t {
    CNF_PUERTO = 24,             // serial port of a port record
    CNF_PROTOCOLO = 25,          // protocol of a port record
    CNF_VELOCIDAD = 26,          // line speed of a port record
    CNF_DATUM_PUERTO = 27,       // datum of a port record
    CNF_SISTEMA = 29,            // coordinate system (Coordenadas/Sistema)
    CNF_DATUM = 30,              // current datum (Coordenadas/Datum)
    CNF_IDIOMA = 31,             // language (General/num_idioma)
    CNF_VOCES = 32,              // voices: a fixed text
    CNF_CURSOR = 33,             // moving-map cursor image (TiempoReal/Nom_Bitmap_MovingMap)
    CNF_FLAG_PUERTO = 34,        // the switch of a port record
    CNF_ZONA_HORARIA = 42,       // the device's time zone, shown only
    CNF_CARPETA_MAPAS = 281,     // map folders 281 to 284: entries 0 to 3 of the map-folder list
    CNF_ULTIMA_CARPETA = 284,
};

// One field of a page.
class TCampoConfigBase {
public:
    // Field id, empty condition, no command.
    explicit TCampoConfigBase(TEnumCampo field);
    TCampoConfigBase(const TCampoConfigBase&) = delete;
    TCampoConfigBase& operator=(const TCampoConfigBase&) = delete;
    virtual ~TCampoConfigBase();

    // Fills number and text from the setting; false when it cannot be read.
    virtual bool Lee_Valor(TValCampo& value) = 0;
    // Writes the value to the setting; false, the setting unchanged, when it cannot be stored.
    virtual bool Guarda_Valor(TValCampo& value) = 0;
    // Appends the choices; true when the field has a list. False here.
    virtual bool Lista_Valores(VectorP<TValCampo>& list);
    // Whether the user may change the value; true here.
    virtual bool Es_Editable() const;
    // Whether the field may be shown at all; true here.
    virtual bool Es_Disponible() const;
    // Whether the user may delete the value; false here.
    virtual bool Es_Borrable() const;
    // The magnitude of the value: that of the field id here.
    virtual TEnumTipoMagnitudes Magnitud() const;
    // The command number; -1 when none.
    virtual int Comanda() const;

    // The id under which the page lists the field.
    TEnumCampo campo;
    // The visibility condition (the "visible" attribute); empty: always shown.
    DString visible;
    // The command number (the "command" attribute); -1 when none.
    int32_t comanda;
};

// A field bound to a key of the settings store, or (type 7) to the default unit of a magnitude.
class TCampoConfigAdv : public TCampoConfigBase {
public:
    // The field type and its binding; magnitude 0 takes the type's default (TCampoConfigAdv::
    // Magnitud_Defecto).
    TCampoConfigAdv(TEnumCampo field, int32_t type, const char* section, const char* key, int32_t magnitude);
    ~TCampoConfigAdv() override;

    // Type 7: the name of the magnitude's default unit. Otherwise the stored text: a choice's
    // label (magnitude 20), the number alone for the page to format (20 without label, 22, 14),
    // or the text the page shows; the number is the text read as a number, unconverted. A
    // password shows kTextoSecreto while set, else nothing, number 0.
    bool Lee_Valor(TValCampo& value) override;
    // Type 7: makes the unit named by the text the magnitude's default; false for a text that
    // names no unit of it. Otherwise stores the number as an integer (20, 14, 22), the text
    // verbatim (0, 28, 29) or the number with 6 decimals (8, 15, 31); false for any other
    // magnitude or a key the store does not hold. A password given back as kTextoSecreto
    // changes nothing and answers true.
    bool Guarda_Valor(TValCampo& value) override;
    // Type 7: the units of the magnitude (number = position). Otherwise a copy of the choices;
    // true when there is one.
    bool Lista_Valores(VectorP<TValCampo>& list) override;

    // The magnitude a field type uses without "mag": 20 for 1 and 4, 0 for 2, 3 and 5, 22 for
    // 6, 28 for 8, 29 for 9, else 0 (type 7 has none of its own).
    static int32_t Magnitud_Defecto(int32_t type);
    // The run-time field name: "CnfA::" section "/" key, or for type 7 "CnfU::" and the
    // magnitude.
    DString Nombre_Registro() const;

    // The field type, 1 to 9 (any other is a text field).
    int32_t tipo;
    // The section and key of the setting.
    DString seccion;
    DString clave;
    // The magnitude of the value.
    int32_t magnitud;
    // The choices in file order (number = "id", text = "Text"), owned.
    VectorP<TValCampo> valores;

private:
    // True when the setting is a password.
    bool Es_Secreto() const;
    // Type 7: makes the unit named by text the default; false when it names no unit of the
    // magnitude or the default did not take it.
    bool Guarda_Unidad(const DString& text) const;
};

// A field of its own kind, by special id (TEspecialConfig); aux is the port record of the port
// fields. An unknown special id reads empty, has no choices and refuses changes.
class TCampoConfigRaro : public TCampoConfigBase {
public:
    TCampoConfigRaro(TEnumCampo field, int32_t special, int32_t aux);
    ~TCampoConfigRaro() override;

    bool Lee_Valor(TValCampo& value) override;
    bool Guarda_Valor(TValCampo& value) override;
    bool Lista_Valores(VectorP<TValCampo>& list) override;
    // False for the time zone, which is the host's; true otherwise.
    bool Es_Editable() const override;
    bool Es_Disponible() const override;
    // True for the map folders 282 to 284 while that entry exists.
    bool Es_Borrable() const override;
    TEnumTipoMagnitudes Magnitud() const override;

    // The run-time field name: "CnfR::" and the special id, then aux when it is not 0.
    DString Nombre_Registro() const;
    // The magnitude the field is registered with: 19 for the cursor, 22 for the port switch,
    // else 0.
    int32_t Magnitud_Registro() const;

    // The special id.
    int32_t especial;
    // The port record of the port fields.
    int32_t aux;
    // Set once this field has refreshed the serial-port list.
    bool puertos_leidos;

private:
    // The port record aux of the engine's settings; null without settings or for a record
    // number outside the set.
    TConfigPuerto* Puerto() const;
    // Writes every port record back.
    static void Guarda_Puertos();
    // Refreshes the engine's serial-port list; false without one.
    static bool Enumera_Puertos();
    // The speed value of the record's protocol into value; false when the protocol is not listed.
    static bool Lee_Velocidad(const TConfigPuerto& record, TValCampo& value);
};

// One page: its fields and sub-pages in file order, and the display order of both.
class TConfigManager : public TElementoGPS {
public:
    // A page named "Config" under parent (null for the top page), no fields, go-up allowed.
    explicit TConfigManager(TElementoGPS* parent);
    // Deletes the order, the sub-pages and the fields.
    ~TConfigManager() override;

    // Fills the page from its element: name, then each child in order: a field ("Property") or
    // a sub-page ("TConfigManager", read the same way), each skipped unless the platform filter
    // passes it (Pasa_Filtro).
    void Lee(const TItemXML& item);
    // A page is read from its element only; loading a file is the element's default.
    using TElementoGPS::Lee;

    // True when "platform" is 0 or has bit 2 and "prodvers" is 0 or has bit 4.
    static bool Pasa_Filtro(const TItemXML& item);
    // Whether the visibility condition holds on this page (see the source).
    bool Condicion_Visible(const DString& condition);
    // The first field of that id; null when none.
    TCampoConfigBase* Busca_Campo(TEnumCampo field) const;

    // The page's fields, in file order.
    int Num_Campos() const { return campos.Num(); }
    TCampoConfigBase& Campo(int i) const { return campos[i]; }
    // The page's sub-pages, in file order.
    int Num_Paginas() const { return paginas.Num(); }
    TConfigManager& Pagina(int i) const { return paginas[i]; }
    // The run-time field id under which the parent lists this page.
    TEnumCampo Campo_Pagina() const { return campo_pagina; }

    void Obten_Campos_Props(TCampos& fields) override;
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit) override;
    bool Campo_Global_Editable(TEnumCampo field) const override;
    bool Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString& error) override;
    bool Get_Lista_Campo(IDCcoord* view, TEnumCampo field, VectorP<TValCampo>& list) override;
    TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo field) override;
    int GetComandaCampo(TEnumCampo field) override;
    bool PropiedadDeleteable(TEnumCampo field) override;
    TElementoGPS* Retorna_Val_Campo_Elemento(TEnumCampo field) override;
    void ObtenHijos(VectorP<TElementoGPS>& list) override;
    int TieneHijos() const override;
    bool PropsGotoParentOk() override;
    bool Busca_Elemento_GPS(const TElementoGPS& element) const override;

private:
    // A field from a "Property" element, registered under its run-time name unless "campo"
    // gives the id of a special field.
    static std::unique_ptr<TCampoConfigBase> Crea_Campo(const TItemXML& item);
    // Appends the field to the fields and its index to the order.
    void Anyade_Campo(std::unique_ptr<TCampoConfigBase> field);
    // Appends the sub-page read from item to the sub-pages and 1000 + its index to the order.
    void Anyade_Pagina(const TItemXML& item);

    VectorP<TCampoConfigBase> campos;   // owned, in file order
    VectorP<TConfigManager> paginas;    // owned, in file order
    Vector<int> orden;                  // below 1000: a field; 1000 + i: sub-page i
    TEnumCampo campo_pagina;            // the id under which the parent lists this page
    bool subir_ok;                      // the "upok" attribute
};

// The top page of the tree.
class TConfigManagerMain : public TConfigManager {
public:
    // A top page without parent.
    TConfigManagerMain();
};

// Builds the page tree from the file (kFicheroOpciones in the program folder when null): a new
// top page into tree. False, tree null, with the XML reader's error text when the file cannot be
// read.
bool Crea_Arbol_Opciones(std::unique_ptr<TConfigManagerMain>& tree, DString& error, const char* file = nullptr);
