// The interface of every map projection (TProyeccionVirtual): its fields, its operations in slot
// order with their default behaviour, and the comparison of two projections by their parameters;
// and Grados_a_Entero, the integer form of a coordinate.
//
// Geographic values are TPuntoGrados (x longitude, y latitude, degrees; altitude in metres);
// projected values are vector3D (x easting, y northing, z altitude), in metres for the metric
// classes and in degrees for the latitude/longitude ones. z passes through unless a class says
// otherwise. Datum arguments index the datum table (-1 and -2: the current datum). Forward and
// inverse operations answer true when they wrote a result; on false the output is unspecified.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"
#include "base/vector2D.h"
#include "geodesy/TParamProy.h"
#include "geodesy/TPuntoCoord.h"

class TRectCoord;

// Type identifiers of the projection classes; they are stored in settings and files.
constexpr int32_t kProyUTM = 0;
constexpr int32_t kProyLatLon = 1;
constexpr int32_t kProyMercator = 2;
constexpr int32_t kProyTransversalMercator = 3;
constexpr int32_t kProyLambert_2SP = 4;
constexpr int32_t kProyLambert_1SP = 5;
constexpr int32_t kProyTM_BNG = 6;
constexpr int32_t kProyTM_Irish = 7;
constexpr int32_t kProyLambert_I = 8;
constexpr int32_t kProyLambert_II = 9;
constexpr int32_t kProyLambert_III = 10;
constexpr int32_t kProyLambert_IV = 11;
constexpr int32_t kProyLambert_II_etendu = 12;
constexpr int32_t kProySuiza = 14;
constexpr int32_t kProyLatLonGrados = 17;
constexpr int32_t kProyPolyconic = 18;
constexpr int32_t kProyDefault = 19;
constexpr int32_t kProyLambert_Alps = 21;
constexpr int32_t kProyECEF = 23;
constexpr int32_t kProyECEF_Esfera = 24;
constexpr int32_t kProyAlbers = 25;
// The first identifier of the user projection files; each further file takes the next one.
constexpr int32_t kProyPrimerFichero = 100;

// A map projection. Objects are made with new, deleted through the destructor and copied with
// Clona; a projection carries no lock and is used by one thread at a time.
class TProyeccionVirtual {
public:
    // Type 0, not metric, no aliases, no preferred datum (-1).
    TProyeccionVirtual();
    TProyeccionVirtual& operator=(const TProyeccionVirtual&) = delete;

    // Slot 0.
    virtual ~TProyeccionVirtual();
    // Slot 1: appends the parameters, each followed by ","; nothing here.
    virtual void Parametros_a_Texto(DString& out) const;
    // Slot 2: reads the parameters from words 1, 2, ... (word 0 is not read) and initialises
    // again; here nothing is read and the answer is true.
    virtual bool Texto_a_Parametros(const Vector<DString>& words);
    // Slot 3: reads the parameters from the words of an OziExplorer MAP "Projection Setup" line;
    // here nothing is read and the answer is true.
    virtual bool Lee_Parametros_MAP(const Vector<DString>& words);
    // Slot 4: false in every class.
    virtual bool Consulta_Reservada() const;
    // Slot 5: projects in into out on datum.
    virtual bool Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum) = 0;
    // Slot 6: the inverse of slot 5.
    virtual bool Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum) = 0;
    // Slot 7: a new copy that the caller owns.
    virtual TProyeccionVirtual* Clona() const = 0;
    // Slot 8: the short name.
    virtual const char* Nombre() const = 0;
    // Slot 9: the long name.
    virtual const char* Nombre_Largo() const = 0;
    // Slot 10: out = the long name, a blank and "meters" or "degrees" by the metric flag;
    // returns out.
    virtual DString& Descripcion(DString& out) const;
    // Slot 11: appends the editable parameters (entries pointing into this object) for mode;
    // none here.
    virtual void Obten_Parametros(VectorP<TParamProy>& out, int mode);
    // Slot 12: projects a point of any coordinate system: through latitude/longitude on datum
    // (TPuntoProy::A_Grados) and slot 5, out.z the point's altitude. False when a step fails or
    // throws.
    virtual bool PuntoProy_a_Proy(const TPuntoProy& p, vector3D& out, int datum);
    // Slot 13: slot 6 of v with altitude v.z, out the resulting latitude/longitude point. False
    // when x or y is not a number or beyond 1e18 in size, or slot 6 fails.
    virtual bool Proy_a_PuntoProy(const vector3D& v, TPuntoProy& out, int datum);
    // Slot 14: precomputes the constants that follow from the parameters; true here.
    virtual bool Inicializa();
    // Slot 15: sets the zone; nothing here.
    virtual void Set_Zona(const TZonaUTM& zona);
    // Slot 16: the zone into out; here the zone number becomes 0 and the band is untouched.
    virtual void Get_Zona(TZonaUTM& out) const;
    // Slot 17: the metres option; nothing here.
    virtual void Set_Metros(bool metros);
    // Slot 18: whether positions may be shown in this projection; false here.
    virtual bool Usable_Coordenadas() const;
    // Slot 19: whether the projection serves the use; false here.
    virtual bool Admite_Uso(int use) const;
    // Slot 20: the grid-reference form of v: x and y copied (z and zone text untouched); true.
    virtual bool Proy_a_Referencia(const vector3D& v, TPuntoProyZona& out) const;
    // Slot 21: the projected point of a grid reference: x, y and z copied; true.
    virtual bool Referencia_a_Proy(const TPuntoProyZona& ref, vector3D& out) const;
    // Slot 22: whether the grid reference carries a zone or grid-letter text; false here.
    virtual bool Tiene_Zona() const;
    // Slot 23: whether the grid reference carries a north/south flag; false here.
    virtual bool Tiene_Hemisferio() const;
    // Slot 24: the scale factors at a position; here kx = ky = 1 and false.
    virtual bool Factor_Escala(const TPuntoCoord& p, double& kx, double& ky);
    // Slot 25: clips r to the area where the projection is usable; nothing here.
    virtual void Recorta_Rect(TRectCoord& r) const;
    // Slot 26: chooses the zone from a position; nothing here.
    virtual void Set_Zona_Auto(const TPuntoCoord& p);

    // True when a and b have the same type identifier, the same listed parameters (mode 0,
    // pairwise TParamProy::Igual) and the same parameter text (slot 1), so that two projections
    // that list no parameters still differ by the parameters they write.
    static bool Mismos_Parametros(const TProyeccionVirtual& a, const TProyeccionVirtual& b);

    int32_t tipo;             // type identifier
    bool metrico;             // the projected coordinates are metres (else degrees)
    DString alias;            // other names, separated by ";"
    int32_t datum_preferido;  // index in the datum table; -1 none

protected:
    // For the classes' Clona.
    TProyeccionVirtual(const TProyeccionVirtual&) = default;
};

// A coordinate in hundred-thousandths of a degree, truncated toward zero; values beyond the
// 32-bit range give its nearest end, and a value that is not a number gives 0.
int Grados_a_Entero(double degrees);
