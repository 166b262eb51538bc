// Menus (TVectorComandas): ordered lists of command items (TItemComanda) that context menus are
// built of; the command numbering (TComandasVelantis) names what each item asks of the engine.
// Here are the items, the building of a menu and its look-ups; menu files are not read yet.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"

// The engine's commands; the numbers are stable (menu files and other programs store them).
enum TComandasVelantis : int32_t {
    Command_Ninguna = -1,               // a pure sub-menu entry
    Command_General_10 = 10,            // separator
    Command_Vistas_123 = 123,           // fits the view to the element
    Command_Vistas_150 = 150,           // opens the element's attachments
    Command_Vistas_151 = 151,
    Command_MovingMap_235 = 235,        // cancels the navigation
    Command_MovingMap_247 = 247,
    Command_MovingMap_280 = 280,        // selects the mobile
    Command_MovingMap_282 = 282,
    Command_MovingMap_286 = 286,
    Command_Mapas_329 = 329,            // map frames on or off
    Command_Waypoints_402 = 402,
    Command_Waypoints_403 = 403,
    Command_Waypoints_404 = 404,
    Command_Waypoints_405 = 405,
    Command_Waypoints_406 = 406,
    Command_Waypoints_407 = 407,
    Command_Waypoints_408 = 408,
    Command_Waypoints_413 = 413,
    Command_Waypoints_414 = 414,        // closes the waypoint files
    Command_Waypoints_418 = 418,
    Command_Waypoints_450 = 450,        // a new waypoint at the tapped point
    Command_Waypoints_451 = 451,
    Command_Waypoints_452 = 452,
    Command_Waypoints_453 = 453,
    Command_Waypoints_454 = 454,        // sends the element to the GPS device
    Command_Waypoints_455 = 455,
    Command_Archivo_583 = 583,          // opens the element's link
    Command_Vuelos_701 = 701,
    Command_Vuelos_709 = 709,           // closes the tracks
    Command_Rutas_805 = 805,            // back to the normal state
    Command_Rutas_806 = 806,            // closes the routes
    Command_Rutas_868 = 868,            // a new route from the waypoint or the tapped point
    Command_Lista_2000 = 2000,
    Command_Lista_Quitar = 2001,
    Command_Popup_Vuelos_2214 = 2214,   // a new track from the tapped point
};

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
