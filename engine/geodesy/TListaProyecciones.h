// The list of available projections (TListaProyecciones): one object of each built-in class,
// then the user Transverse Mercator files "projections\OrvexTMProy_*.dat" of the program folder
// with identifiers from 100 up. The engine's one list is filled once at start-up and only read
// afterwards; it hands out pointers to its own objects, which callers that keep or change a
// projection copy with Clona.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "base/Vector.h"
#include "geodesy/TProyeccionVirtual.h"

// Makes a new object of a built-in class with its default parameters; null when it cannot be had.
using TCreaProyeccion = TProyeccionVirtual* (*)();
// Reads a user projection file into a new object of type identifier id; null when the file
// cannot be read (the object it made is deleted).
using TLeeProyeccionFichero = TProyeccionVirtual* (*)(const TStringNomFitx& file, int32_t id);

// One projection class of the engine.
struct TClaseProyeccion {
    int32_t id;            // the type identifier
    TCreaProyeccion crea;  // makes an object with the default parameters
    int32_t lista;         // its place in the projection list; -1: not listed
    bool directa;          // TProyeccion::Set_Tipo builds it directly (else it clones the list's entry)
};

// The engine's projection classes, by identifier: the one table from which both the projection
// list and TProyeccion::Set_Tipo take them.
extern const TClaseProyeccion Clases_Proyecciones[];
// Entries of Clases_Proyecciones.
extern const int32_t Num_Clases_Proyecciones;

// Where the list takes its projections from.
struct TFabricasProyecciones {
    const TCreaProyeccion* clases;  // the built-in classes, in list order
    int32_t num_clases;             // entries of clases
    TLeeProyeccionFichero lector;   // the user-file reader; null: no user files are read
};

// The built-in classes and the user-file reader of the engine.
extern const TFabricasProyecciones Fabricas_Proyecciones;

// The log line of a user projection file that cannot be read, before its name.
inline constexpr char kErrorFicheroProy[] = "Error reading TM proy: ";

// An owning vector of projections (capacity 20, growth 20); positions count from its first
// index, and a position outside the list is a container error.
class TListaProyecciones : public VectorP<TProyeccionVirtual> {
public:
    // Empty.
    TListaProyecciones();

    // Fills the list from the engine's factories (Fabricas_Proyecciones); called once.
    void Inicializa();
    // Fills the list from f: one object of each built-in class in table order, then one per file
    // matching "projections\OrvexTMProy_*.dat" in the program folder, in the order the folder
    // listing gives them, numbered from 100. A file that cannot be read takes no number and
    // writes the log line kErrorFicheroProy, a blank, its name and CR LF.
    void Inicializa(const TFabricasProyecciones& f);

    // Type identifier of the entry at position.
    int Tipo(int position) const;
    // Long name of the entry at position.
    const char* Nombre_Largo(int position) const;
    // Whether positions may be shown in the entry at position.
    bool Usable_Coordenadas(int position) const;

    // The first entry of type identifier id; null when none.
    TProyeccionVirtual* Busca_Tipo(int id) const;
    // The position of Busca_Tipo's entry; -1 when none.
    int Indice_Tipo(int id) const;
    // The entry of the setting Coordenadas/Sistema, read now (1 without settings); null when
    // none.
    TProyeccionVirtual* Actual() const;
    // The first entry whose short or long name equals name ignoring case, or whose alias list
    // holds name as a part (upper-cased and accent-folded on both sides); null when none, and
    // for an empty name.
    TProyeccionVirtual* Busca_Nombre(const DString& name) const;
};

// The engine's projection list: created at library load (empty), filled at start-up, deleted
// by the facade.
extern TListaProyecciones* Lista_Proyecciones;
