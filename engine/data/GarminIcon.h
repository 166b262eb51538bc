// The symbol table (TGarminIcon): one row per known waypoint symbol with every identity that
// receivers and other programs give it (Garmin symbol number, D103 number, GPX/KML display name,
// OziExplorer number, MLR number, Magellan code), and the lookups that translate among them.
// Every lookup scans the rows in table order and stops at the first match.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"

class TGarminIcon {
public:
    // A row; a null display name takes the symbol name.
    TGarminIcon(int32_t garmin, const char* simbolo, const char* display, int32_t ozi, int32_t d103,
                int32_t mlr, const char* magellan);

    // Garmin number of the symbol name (case-insensitive); -1 for a row without one; 18 when
    // the name is not in the table.
    static int32_t Busca_Numero(const char* nombre);
    // Symbol name of a Garmin number; "_garminID" and the number when none.
    static DString Busca_Nombre(int32_t numero);
    // D103 number of the symbol name; 0 when the row has none or nothing matches.
    static int32_t Busca_Numero_D103(const char* nombre);
    // Symbol name of a D103 number; empty when none.
    static const char* Busca_Nombre_D103(int32_t numero);
    // Symbol name of an OziExplorer number; empty when none.
    static const char* Busca_Nombre_Ozi(int32_t numero);
    // Symbol name of a GPX/KML display name (case-insensitive); the given text when none.
    static DString Busca_Nombre_Garmin(const char* display);
    // GPX/KML display name of the first row with that symbol name (case-insensitive); the given
    // text when none.
    static const char* Busca_Display_Garmin(const char* nombre);
    // MLR number of the symbol name; -1 for a row without one; 53 when nothing matches.
    static int32_t Busca_Numero_MLR(const char* nombre);
    // Symbol name of an MLR number; empty when none.
    static const char* Busca_Nombre_MLR(int32_t numero);
    // Magellan code of the first row with that symbol name that has one; "ai" when none.
    static const char* Busca_Letra_Magellan(const char* nombre);
    // Symbol name of a Magellan code, compared exactly; empty when none.
    static const char* Busca_Nombre_Magellan(const char* codigo);

    // Creates and fills the process-wide table (the load step).
    static void Crea_Tabla();
    // Deletes the table (its exit handler).
    static void Libera_Tabla();

    // Garmin symbol number; -1 when none.
    int32_t garmin;
    // OziExplorer symbol number; -1 when none.
    int32_t ozi;
    // MLR symbol number; -1 when none.
    int32_t mlr;
    // Garmin D103 symbol, 0 to 15; -1 when none.
    int32_t d103;
    // Name in GPX and KML files (a library constant).
    const char* display;
    // The engine's own symbol name, the picture's name (a library constant).
    const char* simbolo;
    // Magellan icon code (a library constant); null when none.
    const char* magellan;
};

// Number of rows of the table.
constexpr int kNum_Garmin_Icons = 292;

// The table, owning its rows, in table order: created at library load, kept until the process ends.
extern VectorP<TGarminIcon>* Tabla_Garmin_Icons;
