// The projection value the engine holds (TProyeccion): one projection object with a small user
// transformation (a unit for x and y, an offset of the grid origin and a vertical scale), its
// factory by type identifier, its conversions both ways, and its index in the shared registry of
// distinct projections (TRegistroProyecciones), through which projected points and polylines name
// their projection in 16 bits and TProyeccionStock borrows it back. Also the affine matrix
// between two projections over a rectangle. The descriptions (Graba_Parametros, Set_Por_Nombre
// and the readers of other programs' projection texts) are defined in their own source file.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TMatriz.h"
#include "base/TRectIGd.h"
#include "base/TStringNomFitx.h"
#include "base/TThreadOLM.h"
#include "base/Vector.h"
#include "base/vector2D.h"
#include "geodesy/TProyeccionVirtual.h"
#include "geodesy/TPuntoCoord.h"

class TRectCoord;

// Largest difference at which two transformation values (scale, offsets) count as equal, and
// beyond which the scale or an offset makes a transformation active.
constexpr double kAjusteTolerancia = 0.001;

// The user transformation of a projection. Units are TUnidades codes (10 metres); offsets are in
// the unit.
class TAjusteProy {
public:
    // Units 10 and 10, offset 0, scale 1, inactive.
    TAjusteProy() : unidad(10), unidad2(10), escala(1), activo(false) {}

    // Sets and returns the active flag: either unit is not 10, or the scale differs from 1, or
    // offset x or y from 0, by more than kAjusteTolerancia.
    bool Calcula_Activo();
    // True when neither is active; otherwise both units equal and scale, offset x and offset y
    // each within kAjusteTolerancia (offset z is not compared).
    static bool Igual(const TAjusteProy& a, const TAjusteProy& b);

    int32_t unidad;   // unit of the projected x and y
    int32_t unidad2;  // a second unit, kept and compared with the first, applied to nothing
    vector3D offset;  // x and y subtracted from projected coordinates after the unit; z kept only
    double escala;    // factor applied to altitudes
    bool activo;      // the transformation differs from the identity
};

// A projection with its transformation. An instance is empty until Set_Tipo, Set_TM, Copia or a
// description reader gives it a projection; it belongs to one thread at a time. Every conversion
// answers false on an empty instance.
class TProyeccion {
public:
    // Default transformation, owning, not registered, empty.
    TProyeccion();
    TProyeccion(const TProyeccion&) = delete;
    TProyeccion& operator=(const TProyeccion&) = delete;
    // Libera.
    virtual ~TProyeccion();

    // Deletes an owned projection; then owning, empty, not registered.
    void Libera();
    // True when there is no projection.
    bool Vacia() const { return proyeccion == nullptr; }
    // Libera, then (src not null) a clone of src's projection and its transformation, whose
    // active flag is recomputed. The registry index is not copied.
    void Copia(const TProyeccion* src);

    // A new projection of type identifier id: true and nothing changed when the projection is
    // already of that type; else the built-in classes directly (0 UTM zone 0 north, 1, 2, 3, 4,
    // 5, 6, 7, 8 to 12, 14, 17 the latitude/longitude twin, 18, 19, 23, 24) and any other id as
    // a clone of the listed projection of that type. False, the instance empty, when none.
    bool Set_Tipo(int id);
    // A new Transverse Mercator of default parameters with central meridian lon0 (degrees).
    void Set_TM(double lon0);
    // The projection's type identifier; -1 when empty.
    int Get_Tipo() const;
    // out = the projection's description (slot 10), or empty; arg is not read. Returns out.
    DString& Descripcion(DString& out, int arg) const;
    // Sets the zone (slot 15); nothing when empty.
    void Set_Zona(const TZonaUTM& zona);
    // out = zone 0, band 0, then the projection's zone (slot 16) when not empty.
    void Get_Zona(TZonaUTM& out) const;
    // Chooses the zone from a position (slot 26); nothing when empty.
    void Set_Zona_Auto(const TPuntoCoord& p);
    // The metres option (slot 17) of a latitude/longitude projection; nothing for other types.
    void Set_Metros(bool metros);
    // False only for a latitude/longitude projection in degrees.
    bool En_Metros() const;
    // The scale factors at p (slot 24); kx = ky = 1 when empty.
    void Factor_Escala(const TPuntoCoord& p, double& kx, double& ky) const;
    // True when both hold the same object (also both empty); false when one is empty or the
    // types differ; otherwise TProyeccionVirtual::Mismos_Parametros. Transformations are not
    // compared.
    static bool Igual(const TProyeccion& a, const TProyeccion& b);

    // The registry index: the stored one, else Registra. 0 when the registry cannot take it.
    uint16_t Get_Indice();
    // Looks the projection and transformation up in the registry, appending them when new;
    // stores and returns the index (0 when empty or when the registry is full).
    uint16_t Registra();

    // Position c to projected coordinates: slot 5, then (active) z scaled, x and y converted
    // from metres to the unit and the offset subtracted. False when the projection fails.
    bool Coord_a_Proy(const TPuntoCoord& c, vector3D& out, int datum) const;
    // Coord_a_Proy, x and y taken.
    bool Coord_a_Proy2D(const TPuntoCoord& c, vector2D& out, int datum) const;
    // A point of any coordinate system to projected coordinates (slot 12), transformed as
    // Coord_a_Proy.
    bool PuntoProy_a_Proy(const TPuntoProy& p, vector3D& out, int datum) const;
    // The inverse of Coord_a_Proy (slot 6): offset added, unit to metres, altitude unscaled.
    bool Proy_a_Coord(const vector3D& v, TPuntoCoord& out, int datum) const;
    // Proy_a_Coord of (v.x, v.y, 0).
    bool Proy2D_a_Coord(const vector2D& v, TPuntoCoord& out, int datum) const;
    // The inverse of PuntoProy_a_Proy (slot 13), the altitude unscaled.
    bool Proy_a_PuntoProy(const vector3D& v, TPuntoProy& out, int datum) const;
    // The grid reference of c (slots 12 and 20); the transformation is not applied.
    bool Coord_a_Texto(const TPuntoCoord& c, TPuntoProyZona& out, int datum) const;
    // The position of a grid reference (slots 21 and 13); the transformation is not applied.
    bool Texto_a_Coord(const TPuntoProyZona& ref, TPuntoCoord& out, int datum) const;
    // out = the rectangle of the corners (left, bottom), (right, bottom), (right, top),
    // (left, top) of r, converted on the current datum. False at the first corner that fails
    // (out then holds the corners before it).
    bool RectProy_a_RectCoord(const TRectIGd& r, TRectCoord& out) const;

    // The descriptions, in their own source file.
    // Appends the description line; nothing when empty.
    void Graba_Parametros(DString& out) const;
    // A projection known by name: the projection list's, else the table of other programs'
    // names. False, the instance empty, when none.
    bool Set_Por_Nombre(const DString& name);
    // Reads a description written by Graba_Parametros; err the user's text on failure.
    bool Lee_IMP(const DString& text, DString& err);
    // Reads the "Map Projection," and "Projection Setup," lines of an OziExplorer MAP file.
    bool Lee_MAP(const DString& projection_line, const DString& setup_line, DString& err);
    // A projection named in an ECW header; err empty on success.
    bool Lee_Proyeccion_ECW(const DString& name, DString& err);
    // A projection named in an elevation model header; err untouched on success.
    bool Lee_Proyeccion_DEM(const DString& name, DString& err);
    // Reads the key/value form of a PRJ file: the projection, and the datum index into datum.
    bool Lee_PRJ(const TStringNomFitx& file, DString& err, int& datum);

    TAjusteProy ajuste;               // the user transformation
    bool propia;                      // the projection object is deleted with the instance
    uint16_t indice;                  // registry index; 0 not registered yet
    TProyeccionVirtual* proyeccion;   // null: empty

private:
    // Before a setter changes the projection object: a borrowed object is replaced by a clone
    // of its own (registry objects never change).
    void Propia();
};

// An instance borrowing the projection and transformation of a registry entry.
class TProyeccionStock : public TProyeccion {
public:
    // Index n, the projection (not cloned) and transformation of registry entry n, not owning.
    // An n outside the registry is a container error.
    explicit TProyeccionStock(int n);
};

// A registry entry.
struct TProyeccionVirtualyOffset {
    TProyeccionVirtual* proyeccion = nullptr;  // belongs to the registry
    TAjusteProy ajuste;
    DString parametros;              // the projection's parameter text (slot 1), kept to compare
};

// Entries the registry can hold: every 16-bit index.
constexpr int kMaxRegistroProyecciones = 65536;

// The registry of distinct projections (capacity 5, growth 5). Entries are only appended, and
// their projection objects never change, so a borrower reads them without a lock; appending and
// reading an entry take the registry's lock. Its destructor deletes the entries' projections.
class TRegistroProyecciones : public Vector<TProyeccionVirtualyOffset> {
public:
    // The three pre-filled entries, default transformation: 0 and 1 latitude/longitude,
    // 2 Mercator. Index 0 is never found by a search.
    TRegistroProyecciones();
    ~TRegistroProyecciones() override;

    // Appends an entry that takes p and t's transformation (t null: the default); true. False,
    // nothing appended and p not taken, for a null p or a full registry.
    bool Anyade(TProyeccionVirtual* p, const TAjusteProy* t);
    // The index of the first entry from 1 on with p's type, parameters and text and a
    // transformation TAjusteProy::Igual to t (t null: the default); else a clone of p appended
    // with t. 0 for a null p, and when the registry is full (logged once).
    uint16_t Busca_o_Anyade(const TProyeccionVirtual* p, const TAjusteProy* t);
    // The projection and transformation of entry n; an n outside the registry is a container
    // error.
    void Lee_Entrada(int n, TProyeccionVirtual*& p, TAjusteProy& t) const;

private:
    mutable TCriticalSection cs;
    bool lleno_registrado;  // the full registry has been logged
};

// The engine's registry: created at library load, deleted by the facade.
extern TRegistroProyecciones* Registro_Proyecciones;

// The log line of a full registry.
inline constexpr char kRegistroProyeccionesLleno[] = "Projection registry full: projection not registered\r\n";

// m = the affine map from p1's coordinates on datum d1 to p2's on d2 over r (left, right, bottom,
// top in p1's coordinates): the identity when the datums resolve to one, the projections are
// Igual and their transformations too; else fitted to the corners (left, bottom),
// (right, bottom), (left, top). False, m unchanged, when a corner does not convert or the fit
// fails.
bool Calcula_Matriz_Proyecciones(const TRectIGd& r, const TProyeccion& p1, int d1, const TProyeccion& p2, int d2,
                                 TMatriz3& m);
