// The coordinates page (TCoordsManager): a position shown and edited in a chosen coordinate
// system, datum and latitude/longitude format, as fields 2502 to 2515. One engine-wide instance,
// bound to a position by Get_Manager just before the page is shown.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "data/TManagerUnico.h"
#include "geodesy/TProyeccion.h"
#include "geodesy/TPuntoCoord.h"

class TCoordsManager : public TManagerUnico {
public:
    // Not editable, no point, latitude/longitude on datum 0, format 0, no projection.
    TCoordsManager();
    TCoordsManager(const TCoordsManager&) = delete;
    TCoordsManager& operator=(const TCoordsManager&) = delete;

    // Binds the instance to point (not owned) and owner with the coordinate settings of the
    // moment, the projected point computed from it; the instance, null before the library is
    // loaded. Without a point the page is unbound.
    static TCoordsManager* Get_Manager(TPuntoCoord* point, TElementoGPS* owner, bool editable);

    // Unbinds the page when the owner dies.
    void Suelta(const TElementoGPS& dying) override;
    // Unbinds the page: no point, no owner.
    void Desvincula();

    // The fields shown in the coordinate system: 2504, 2505, 2515, 2502, 2503, 2506, 2507,
    // 2508, 2509, 2514, each when it applies.
    void Obten_Campos_Props(TCampos& fields) override;
    // The value of a field; false, the value empty, for another field or without a point. The
    // projected fields show the projected point of the last binding or change.
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit) override;
    // Changes a field, then computes the projected point again; false for another field, without
    // a point, for a latitude or longitude that does not parse, or for grid numbers that give no
    // position (the point and the page then unchanged).
    bool Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString& error) override;
    // Editable, and not the datum.
    bool Campo_Global_Editable(TEnumCampo field) const override;
    // The choices of 2504 (projections), 2505 (datums, by name), 2507 (hemispheres) and 2515
    // (formats); false for any other field or without a point.
    bool Get_Lista_Campo(IDCcoord* view, TEnumCampo field, VectorP<TValCampo>& list) override;

    // The name of latitude/longitude format 0 to 3; empty for any other.
    static DString Nombre_Formato(int format);

    bool editable;
    // The position shown, not owned; may be null.
    TPuntoCoord* punto;
    // The position in the coordinate system, with its zone text and hemisphere.
    TPuntoProyZona proyectado;
    // A projection type identifier (1 latitude and longitude).
    int32_t sistema;
    // The datum index.
    int32_t datum;
    // The latitude/longitude format, 0 to 3.
    int32_t formato;
    // The projection of the coordinate system.
    TProyeccion proyeccion;
    // The point is set and the projected point was computed from it.
    bool proyectado_valido;
    // What the user typed while the projected point is not valid.
    DString texto_este;
    DString texto_norte;

private:
    // The projection of the coordinate system, its zone from the point or the zone text.
    void Prepara_Proyeccion();
    // The projected point from the point; sets proyectado_valido.
    void Calcula_Proyectado();
    // The point from the projected point; false, the point unchanged, when it does not convert.
    bool Calcula_Punto();
    // Calcula_Punto; false when it fails for a point that is set (one not yet set may stay so
    // while the user types the grid numbers).
    bool Recalcula_Punto();
    // Changes a field of a bound page (Modifica_Campo_Global2 without the recomputation).
    bool Cambia(TEnumCampo field, TValCampo& value, DString& error);
    // The zone of the zone text.
    TZonaUTM Zona_Texto() const;
    // The text of the hemisphere flag.
    static DString Texto_Hemisferio(bool north);
};

// The coordinates page: created at library load, deleted at unload.
extern TCoordsManager* Coords_Manager;
