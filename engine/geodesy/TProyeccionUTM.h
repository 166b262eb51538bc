// UTM as a projection (TProyeccionUTM) and the automatic projection beside it
// (TProyeccionDefault, a UTM whose zone its user chooses from a position). Neither shifts datums:
// the datum argument names the datum of the latitude and longitude.
#pragma once

#include "geodesy/TProyeccionVirtual.h"

// UTM in one zone, type 0. Zone 0 means no zone chosen yet: such an object projects nothing
// until a zone is set.
class TProyeccionUTM : public TProyeccionVirtual {
public:
    // Metric; the zone number and hemisphere given, band 'T' for north and 'D' for south.
    TProyeccionUTM(int huso, bool norte);

    // A new UTM with zone 0 in the northern hemisphere, for the projection list.
    static TProyeccionVirtual* Crea();

    // The zone number, ",", 'N' or 'S' and ",".
    void Parametros_a_Texto(DString& out) const override;
    // At least 2 words. The zone from word 1 (false outside 0..60); a zone 0 keeps a zone already
    // chosen. Word 2, when present, gives the hemisphere (south when it starts with 'S' or
    // 's'); then Inicializa; true.
    bool Texto_a_Parametros(const Vector<DString>& words) override;
    // Grados_a_UTM on datum in the object's zone and band; z untouched.
    bool Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum) override;
    // UTM_a_Grados of (x, y) in the object's zone and band on datum; the altitude untouched.
    bool Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum) override;
    // A new UTM with the same zone number and hemisphere.
    TProyeccionVirtual* Clona() const override;
    // "UTM".
    const char* Nombre() const override;
    // The language text "Mapas" 19.
    const char* Nombre_Largo() const override;
    // The long name, the zone label ("DivazAZA" 12 without its '&'), the zone number, and
    // " South" for the southern hemisphere, separated by blanks.
    DString& Descripcion(DString& out) const override;
    // The zone as a signed byte (1 to 60) and the hemisphere as a boolean, for any mode.
    void Obten_Parametros(VectorP<TParamProy>& out, int mode) override;
    // A UTM point with the current datum re-expressed in the object's zone (and northing form)
    // without going through latitude/longitude; any other point or datum as the interface does.
    bool PuntoProy_a_Proy(const TPuntoProy& p, vector3D& out, int datum) override;
    // out = the UTM point (x, y) in the object's zone, its band from the northing and the
    // hemisphere, altitude z; true.
    bool Proy_a_PuntoProy(const vector3D& v, TPuntoProy& out, int datum) override;
    // Band 'T' for north, 'G' for south; true.
    bool Inicializa() override;
    // Zone number and band from zona; north unless the band is 'A' to 'M'.
    void Set_Zona(const TZonaUTM& zona) override;
    // The zone number and band ('T' or 'D' by hemisphere when the band is 0).
    void Get_Zona(TZonaUTM& out) const override;
    // True.
    bool Usable_Coordenadas() const override;
    // True for every use.
    bool Admite_Uso(int use) const override;
    // (x, y), the zone text and the hemisphere; true.
    bool Proy_a_Referencia(const vector3D& v, TPuntoProyZona& out) const override;
    // A reference of the object's zone and hemisphere copied; one of another zone or hemisphere
    // re-expressed in the object's zone; z copied; true.
    bool Referencia_a_Proy(const TPuntoProyZona& ref, vector3D& out) const override;
    // True.
    bool Tiene_Zona() const override;
    // True.
    bool Tiene_Hemisferio() const override;
    // Longitudes clipped to the central meridian +- 90.5.
    void Recorta_Rect(TRectCoord& r) const override;
    // The automatic zone of the position on the current datum; nothing when it does not convert.
    void Set_Zona_Auto(const TPuntoCoord& p) override;

    TZonaUTM zona;  // zone number (0: none chosen) and band
    bool norte;     // the hemisphere

protected:
    TProyeccionUTM(const TProyeccionUTM&) = default;
};

// The automatic projection, type 19: a UTM whose zone the code that uses it sets (slot 15 or 26)
// before projecting.
class TProyeccionDefault : public TProyeccionUTM {
public:
    // Zone 0, northern hemisphere.
    TProyeccionDefault();

    // A new automatic projection, for the projection list.
    static TProyeccionVirtual* Crea();

    // A new automatic projection with the same zone number and hemisphere.
    TProyeccionVirtual* Clona() const override;
    // "Automatic".
    const char* Nombre() const override;
    // The language text "Mapas" 74.
    const char* Nombre_Largo() const override;
    // The UTM entries, in mode 0 only.
    void Obten_Parametros(VectorP<TParamProy>& out, int mode) override;
    // False.
    bool Usable_Coordenadas() const override;
    // True only for use 0.
    bool Admite_Uso(int use) const override;

protected:
    TProyeccionDefault(const TProyeccionDefault&) = default;
};
