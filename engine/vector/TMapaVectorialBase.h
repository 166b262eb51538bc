// TMapaVectorialBase: a vector map (element type 20), the road map behind a calibrated map. It
// owns its street index and its layer tree; the concrete file readers derive from it.
#pragma once

#include <string>

#include "base/DString.h"
#include "base/Vector.h"
#include "data/TElementoGPS.h"
#include "data/TGeoCode.h"
#include "geodesy/TRectCoord.h"
#include "vector/TCapaPolilineas.h"

class TBuscadorCalles;
class TMonitorProc;
class TProyeccion;
class TStringNomFitx;

// The name of the layer whose sub-layers are the categories of points of interest.
inline constexpr char kNombreCapaPOIs[] = "POIs";

class TMapaVectorialBase : public TElementoGPS {
public:
    // An empty map of parent: no street index, no rectangle, no layers.
    explicit TMapaVectorialBase(TElementoGPS* parent = nullptr);
    TMapaVectorialBase(const TMapaVectorialBase&) = delete;
    TMapaVectorialBase& operator=(const TMapaVectorialBase&) = delete;
    // Deletes the layers, then the street index.
    ~TMapaVectorialBase() override;

    // ---- Street index ----
    // The owned street index; null when the map has none.
    TBuscadorCalles* Indice_Calles() const { return indice_calles; }
    // Takes index (may be null) as the street index, deleting any earlier one.
    void Set_Indice_Calles(TBuscadorCalles* index);

    // ---- Rectangle and layers ----
    // The map's rectangle (on the current datum); not valid until set.
    const TRectCoord& Rectangulo() const { return rectangulo; }
    void Set_Rectangulo(const TRectCoord& rect) { rectangulo = rect; }
    // Whether the rectangle holds the position.
    bool Cubre(const TPuntoCoord& position) const;
    // The top layers of the tree (owned); each layer owns its sub-layers.
    VectorP<TCapaPolilineas>& Capas() { return capas; }
    const VectorP<TCapaPolilineas>& Capas() const { return capas; }
    // Appends a new layer named name with the type code under parent (null: a top layer) and
    // returns it; the tree owns it.
    TCapaPolilineas* Anyade_Capa(TCapaPolilineas* parent, const DString& name, int32_t type);
    // The layer of the type code anywhere in the tree (each layer before its sub-layers), or null.
    TCapaPolilineas* Busca_Capa_Tipo(int32_t type) const;
    // Appends to list every layer whose parent layer is named "POIs", walking the whole tree
    // (each layer before its sub-layers, in layer order), then sorts the list by name.
    void Lista_POIs(VectorP<TElementoGPS>& list) const;

    // ---- What the calibrated map copies from the vector map ----
    // The marked flag, copied into the calibrated map's.
    bool Marcado() const { return marcado != 0; }
    void Set_Marcado(bool marked) { marcado = marked ? 1 : 0; }
    // The index of the map's datum in the datum table; -1 until read.
    int32_t Datum() const { return datum; }
    void Set_Datum(int32_t index) { datum = index; }
    // The map kind, copied into the calibrated map's type bits; 1 when the file stores none.
    int32_t Tipo_Mapa() const { return tipo_mapa; }
    void Set_Tipo_Mapa(int32_t kind) { tipo_mapa = kind; }
    // Whether the calibrated map calibrates itself from this map's extent (true after construction).
    bool Calibra_Desde_Extension() const { return calibra_extension != 0; }
    void Set_Calibra_Desde_Extension(bool calibrate) { calibra_extension = calibrate ? 1 : 0; }

    // ---- Reading ----
    // The detail factor every concrete map floors at.
    static constexpr double kFactorDetalleMinimo = 0.45;
    // Reads the map file (only its header when header_only); the base reads no format: false
    // with "Format not supported: " and the file's name.
    virtual bool Lee_Mapa_Vectorial(const TStringNomFitx& name, DString& error, TMonitorProc* monitor, bool header_only);
    // Reads a layer-definition text file into the map's layer styles; the base holds no styles
    // and reads none: false.
    virtual bool Lee_Capas_Fichero(const TStringNomFitx& name);
    // Metres per pixel at full detail, never below kFactorDetalleMinimo; the base's is that floor.
    virtual double Get_Factor_Detalle() { return kFactorDetalleMinimo; }
    // The projection of the map's coordinates; null when the map has none (the base).
    virtual const TProyeccion* Get_Proyeccion() const { return nullptr; }

    // ---- Operations the map adds ----
    // The address search of the street index (TBuscadorCalles::Busca); false when there is none.
    virtual bool Busca_Calle(TGeoCode& query, VectorP<TGeoCode>& results, int flags, int maximum, DString& next);
    // Ends an address search: the street index frees what it cached.
    virtual void Cierra_Busqueda_Calles();
    // Whether the map holds a street index with at least one entry.
    virtual bool Tiene_Indice_Calles() const;
    // The keyboard of the address input: the street index's; empty when there is none.
    virtual std::u16string Teclado_Calles() const;
    // The number of road networks the map holds (0: none; the base holds none).
    virtual int Tiene_Red() const { return 0; }
    // The points of interest of the type code around the position, appended to results (name in
    // extra, further text in extra3, distance in metres in reservado1), and the sub-layers of that
    // type's layer to elements; the base finds nothing.
    virtual void Busca_Tipo_En_Punto(const TPuntoCoord& position, int32_t type, Vector<TGeoCode>& results,
                                     VectorP<TElementoGPS>& elements, TMonitorProc* monitor);

    // ---- Element operations ----
    // Extends rect by the map's rectangle; false when the rectangle is not set.
    bool Incre_Extremos(TRectCoord& rect) override;
    // The top layers.
    void ObtenHijos(VectorP<TElementoGPS>& list) override;
    int TieneHijos() const override;
    // Whether the element is a layer of the tree.
    bool Busca_Elemento_GPS(const TElementoGPS& element) const override;
    // A vector map is never saved.
    bool Modificado() const override { return false; }

private:
    uint8_t marcado = 0;
    int32_t datum = -1;
    int32_t tipo_mapa = 1;
    uint8_t calibra_extension = 1;
    TBuscadorCalles* indice_calles = nullptr;  // owned
    TRectCoord rectangulo;
    VectorP<TCapaPolilineas> capas;  // owning
};
