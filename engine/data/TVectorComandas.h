// Menus (TVectorComandas): ordered lists of command items (TItemComanda) that context menus are
// built of; the command numbering (TComandasVelantis) names what each item asks of the engine.
// Here are the items, the building of a menu and its look-ups; menu files are not read yet.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"
#include "data/TComandasVelantis.h"

class TVectorComandas;

// One menu item.
class TItemComanda {
public:
    // Command -1, everything else empty or 0.
    TItemComanda() = default;
    // The same with that command.
    explicit TItemComanda(TComandasVelantis command) : comanda(command) {}
    TItemComanda(const TItemComanda&) = delete;
    TItemComanda& operator=(const TItemComanda&) = delete;
    // Deletes the sub-menu.
    virtual ~TItemComanda();

    // The command; -1 for a pure sub-menu entry.
    TComandasVelantis comanda = Command_Ninguna;
    // The hardware-key code bound to the command; 0 when none.
    int32_t tecla = 0;
    // The caption; empty: the command's own text.
    DString nombre;
    // A parameter text handed with the command.
    DString param;
    // The default item of its menu.
    bool defecto = false;
    // A further value of the menu files.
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
    ~TVectorComandas() override = default;

    // The menu file's name; empty for a menu built in code.
    const DString& Nombre_Fichero() const { return fichero; }

    // Appends an item; a default one clears the default mark of the items before it. Null texts
    // leave the fields empty.
    void Anyade_Comanda(TComandasVelantis command, bool is_default, const char* name = nullptr,
                        const char* param = nullptr, const char* icon = nullptr);
    // Appends a sub-menu entry (command -1) with that caption; the item takes the sub-menu.
    void Anyade_Popup(const char* caption, TVectorComandas* submenu);
    // The index of the first item with that command; -1 when none.
    int Busca(TComandasVelantis command) const;
    // The command of the first default item; -1 when none.
    TComandasVelantis GetComandaDefault() const;

private:
    DString fichero;  // the menu file's name
};

// The menu files of the skin.
inline constexpr char kFicheroMenu2[] = "SkMenuPPC2.rkd";
inline constexpr char kFicheroMenu[] = "SkMenuPPC.rkd";
inline constexpr char kFicheroTeclas[] = "SkKeysPPC.rkd";

// The engine's second menu, main menu and key assignments: created at library load with their
// file names (nothing read), ended by the facade.
extern TVectorComandas* Menu_Comandas2;
extern TVectorComandas* Menu_Comandas;
extern TVectorComandas* Teclas_Comandas;
