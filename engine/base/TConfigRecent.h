// The recent-file lists of section Files: ten entries, newest first, shown as commands of a menu;
// and the engine's form for opened data files, which skips files of some types and those of
// the temporary folder and remembers the last track, waypoint and map files.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TVecConfig.h"
#include "base/Vector.h"
#include "base/TConfiguracion.h"
#include "platform/menu/Menu.h"

// Entries of a recent list.
constexpr int kNumRecientes = 10;

class TConfigRecent : public TVecConfig<DString> {
public:
    // The list of Files/clave (a constant text, not owned) of store; the flag is not used.
    TConfigRecent(bool ligar, const char* clave, TConfiguracion* store);

    // Reads the stored list into the shown list once.
    void ReadRecents();
    // True when shown entry i exists and is not empty.
    bool ItemVisible(int i);
    // True for every index.
    bool Existe(int i) const;
    // Puts the file first (an entry equal to it, ignoring case, moves to the front; otherwise
    // the oldest entry drops out), saves the list and rebuilds the menu.
    void Nuevo_Archivo(const char* archivo);
    // Removes the last entry equal to the file, ignoring case, leaving an empty entry at the end;
    // saves the list and rebuilds the menu.
    void Saca_Archivo(const char* archivo);
    // Attaches the menu whose commands primer_id + i show the entries (the int is not used) and
    // rebuilds it.
    void SetMenu1(plat::HMENU menu, int, int primer_id);

private:
    // Fills the shown list from the stored entries once.
    void ReadRecents2();
    // Rebuilds the commands of the attached menu.
    void Actu_Menu();
    // Writes every shown entry.
    void Guarda_Lista();
    // Moves shown entry i to the front; the entries before it move down one place.
    void Pon_Delante(int i);
    // Index of the shown entry equal to the file ignoring case, searched from the front or the
    // back; -1 when none.
    int Busca(const char* archivo, bool desde_final) const;

    Vector<DString> mostrada;  // the shown list
    plat::HMENU menu;          // null until attached
    int32_t primer_id;         // command id of entry 0
};

// The recent files of the engine (key Recent) and the last files opened of each kind.
class TConfigRecentGPS : public TConfigRecent {
public:
    explicit TConfigRecentGPS(TConfiguracion* store);

    // Records a data file that has been opened: nothing for an empty name, an excluded type or a
    // file inside the temporary folder (Directorios/Temporal); otherwise the file goes first and
    // a track, waypoint or map file also becomes the last of its kind.
    void Nuevo_Archivo(const char* archivo);

    // The last track, waypoint and map files opened.
    TstringConfig Last_Track;
    TstringConfig Last_Marks;
    TstringConfig Last_Maps;
};
