// Menus (TVectorComandas): ordered lists of command items (TItemComanda); the command numbering
// (TComandasVelantis) names what each item asks of the engine. Menus are built in code (context
// menus) or read from the skin's menu files: XML (".cxml") or the binary token form, versions 0
// to 6, whose items carry ever more fields.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "base/Vector.h"
#include "data/TComandasVelantis.h"

class TFicheroOLM;
class TItemXML;
class TVectorComandas;

// The newest binary menu version read; a later one is refused.
constexpr int32_t kVersionMenuMax = 6;
// The most items one binary menu (or sub-menu) may hold.
constexpr int32_t kMaxItemsMenu = 1000;
// The deepest nesting of sub-menus a binary menu may have (the menu itself is level 0).
constexpr int kProfundidadMaxMenu = 32;

// Thrown by the binary reader for a count outside 0..kMaxItemsMenu or sub-menus nested too deep.
inline constexpr char kErrorLeeVector[] = "Error en Lee_Vector";
// Thrown by the binary reader when the file ends inside a value.
inline constexpr char kErrorLeeItem[] = "Error en TItemComanda::Lee";
// The error text of a binary menu whose reading threw.
inline constexpr char kErrorLeeMenu[] = "Undef Err. TVectorComandas::Lee ";
// The error text of a refused key, followed by the offending command's text.
inline constexpr char kErrorTeclas[] = "Fast Key file with error, in this command:";
// The root element of an XML menu.
inline constexpr char kRaizMenuXML[] = "Menu";

// One menu item.
class TItemComanda {
public:
    // Command -1, everything else empty or 0.
    TItemComanda() = default;
    // The same with that command.
    explicit TItemComanda(TComandasVelantis command) : comanda(command) {}
    TItemComanda(const TItemComanda&) = delete;
    // Copies every field; the sub-menu is copied deeply into a vector of its own.
    TItemComanda& operator=(const TItemComanda& other);
    // Deletes the sub-menu.
    virtual ~TItemComanda();

    // The caption when there is one, else the command's own text (empty for a command without
    // text).
    DString Nombre() const;
    // Reads one binary item in the form of the file's version (TFicheroOLM::Get_Version) at that
    // sub-menu depth; throws kErrorLeeItem when the file ends inside it and kErrorLeeVector for a
    // bad sub-menu.
    void Lee(TFicheroOLM& file, int depth = 0);
    // Reads one XML item: its "name", "command", "param" and "icon" nodes and the items of its
    // "Submenu" nodes; false, with the error text, when its sub-menu fails.
    bool Lee_XML(const TItemXML& node, DString& error);

    // The command; -1 for a pure sub-menu entry.
    TComandasVelantis comanda = Command_Ninguna;
    // The hardware-key code bound to the command (bit 0x2000 a modifier); 0 when none.
    int32_t tecla = 0;
    // The caption; empty: the command's own text.
    DString nombre;
    // A parameter text handed with the command.
    DString param;
    // The default item of its menu.
    bool defecto = false;
    // A further value of the menu files (version 4 on), only kept and copied.
    int32_t extra = 0;
    // The sub-menu, owned; null when none.
    TVectorComandas* submenu = nullptr;
    // An icon name.
    DString icono;
};

class TVectorComandas : public VectorP<TItemComanda> {
public:
    // Empty, owning its items (room 10, growth 10), no file name.
    TVectorComandas() : VectorP<TItemComanda>(10, 10, true) {}
    // Empty, with the name of its menu file; without keep_name the letter L goes before the
    // name's extension ("SkMenuPPC.rkd" becomes "SkMenuPPCL.rkd").
    TVectorComandas(const char* name, bool keep_name);
    TVectorComandas(const TVectorComandas&) = delete;
    // Copies the file name, both flags and the header value, then appends deep copies of the
    // other's items; the items this vector held stay in front of them.
    TVectorComandas& operator=(const TVectorComandas& other);
    ~TVectorComandas() override = default;

    // The menu file's name; empty for a menu built in code.
    const TStringNomFitx& Nombre_Fichero() const { return fichero; }
    // The keep-name flag of the constructor.
    bool Conserva_Nombre() const { return conserva_nombre; }
    // True until a read of the menu file succeeds.
    bool Modificado() const { return modificado; }
    // The header value of version 5 and 6 binary files; 0 otherwise.
    int32_t Valor_Cabecera() const { return valor_cabecera; }

    // Finds the menu file and reads it, stopping at the first that reads: in the current skin's
    // folder (symbols\skins\<Windows/UISkin_Name> in the program folder, a packed ".rskin" read
    // like a folder), then in the program folder with the extension "cxml", unchanged and with
    // the extension "rkm". The file name becomes the one in the program folder. False when none
    // reads, error holding the last attempt's text.
    bool Lee(DString& error);
    // Reads one file: XML for the extension "cxml" (any case), else binary. False with the error
    // text when it cannot be opened, its version is newer than kVersionMenuMax (the items stay
    // as they were) or its reading fails (the items read so far stay).
    bool Lee(const TStringNomFitx& file, DString& error);
    // Reads a binary vector (count, then items, in the form of the file's version) in place of
    // this vector's items; throws kErrorLeeVector for a count outside 0..kMaxItemsMenu or a
    // depth beyond kProfundidadMaxMenu, and kErrorLeeItem when the file ends inside it.
    void Lee_Vector(TFicheroOLM& file, int depth = 0);
    // Appends the items of the "Item" children of node, each appended before it is read; false,
    // with the error text, when one of them fails.
    bool Lee_Vector_XML(const TItemXML& node, DString& error);
    // Parses the whole open file as XML whose root element is "Menu" and appends its items;
    // false with the parser's error text, or for another root.
    bool Lee_Vector_XML(TFicheroOLM& file, DString& error);

    // Appends an item; a default one clears the default mark of the items before it. Null texts
    // leave the fields empty.
    void Anyade_Comanda(TComandasVelantis command, bool is_default, const char* name = nullptr,
                        const char* param = nullptr, const char* icon = nullptr);
    // Appends a plain item unless an item has that command already.
    void Anyade_Comanda_norep(TComandasVelantis command);
    // Appends a sub-menu entry (command -1) with that caption; the item takes the sub-menu.
    void Anyade_Popup(const char* caption, TVectorComandas* submenu);
    // Appends deep copies of the other's items.
    void Anyade_Vector_Copia(const TVectorComandas& other);
    // When every command of set is here already: false, nothing changed. Otherwise removes the
    // items whose command is in set, appends a separator (command 10) and a plain item for each
    // command of set in its order: true.
    bool Anyade_Cjto_Comandas(const TVectorComandas& set);
    // Empties this vector, then copies command, key, name, param, default mark and (by Asigna)
    // the sub-menu of every item of the other; extra and icon are not copied.
    void Asigna(const TVectorComandas& other);

    // The index of the first item with that command; -1 when none.
    int Busca(TComandasVelantis command) const;
    // The key of the first item with that command; 0 when none.
    int32_t Busca_Tecla_Comm(TComandasVelantis command) const;
    // The command of the first default item; -1 when none.
    TComandasVelantis GetComandaDefault() const;
    // Checks every item's key: without the modifier bit 0x2000, a digit (48-57), a letter
    // (65-90), a numeric-pad digit (96-105) or F1 (112) is refused. False when one is, with
    // kErrorTeclas and the text of the last refused item's command.
    bool Verifica_Teclas_Ok(DString& error) const;

private:
    TStringNomFitx fichero;        // the menu file's name
    bool conserva_nombre = false;  // the constructor's keep-name flag
    bool modificado = true;        // not read since it was made
    int32_t valor_cabecera = 0;    // version 5 and 6 header value
};

// The menu files of the skin.
inline constexpr char kFicheroMenu2[] = "SkMenuPPC2.rkd";
inline constexpr char kFicheroMenu[] = "SkMenuPPC.rkd";
inline constexpr char kFicheroTeclas[] = "SkKeysPPC.rkd";

// The engine's second menu, main menu and key assignments: created at library load with their
// file names (nothing read), ended by the facade. The main program reads the main menu, then
// the second menu (Lee); nothing reads the key assignments.
extern TVectorComandas* Menu_Comandas2;
extern TVectorComandas* Menu_Comandas;
extern TVectorComandas* Teclas_Comandas;
