// The route-leg page (TManagerTramos): one leg of a route shown as a page of fields. A free leg
// shows its point's symbol and text (the point's attachment of kind 3), its position and
// attachments as page links, and the route's own answers for the point; an on-road leg shows
// the three values of its on-road record. One engine-wide instance, bound to a route by
// Get_Manager just before the page is shown. The route reaches the page through TRutaTramos,
// which it implements.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "data/TManagerUnico.h"

class TBaliza;

// What the route-leg page asks of its route.
class TRutaTramos {
public:
    // The route as an element: the page's owner, asked for the values of a point, told of
    // changes.
    virtual TElementoGPS& Elemento_Ruta() = 0;
    // The route point at an index: its position and attachment container; null outside the
    // route.
    virtual TBaliza* Punto_Ruta(int index) = 0;
    // The index of the first point of the on-road segment that holds point index.
    virtual int Primer_Punto_Segmento(int index) = 0;
    // The on-road record's text (field 113), signed 16-bit value (160) and unsigned 32-bit value
    // (169) of the point; false when the point has no such value.
    virtual bool Texto_OnRoad(int index, DString& text) = 0;
    virtual bool Entero_OnRoad(int index, int16_t& value) = 0;
    virtual bool Numero_OnRoad(int index, uint32_t& value) = 0;
    // Sets those values; false when the point has no on-road record holding them.
    virtual bool Pon_Texto_OnRoad(int index, const char* text) = 0;
    virtual bool Pon_Entero_OnRoad(int index, int16_t value) = 0;
    virtual bool Pon_Numero_OnRoad(int index, uint32_t value) = 0;
    // Creates or updates the point's attachment of kind 3 with that file name and text; nothing
    // outside the route.
    virtual void Pon_Adjunto_Tramo(int index, const char* file, const char* text) = 0;

protected:
    ~TRutaTramos() = default;
};

class TManagerTramos : public TManagerUnico {
public:
    // The kind of the attachment that holds a leg's symbol and text.
    static constexpr int32_t kTipoAdjuntoTramo = 3;

    // No route, no leg.
    TManagerTramos();

    // Binds the instance to leg index of route (for an on-road leg, the first point of its
    // segment) and takes the leg's symbol and text as the kept values; the instance, null before
    // the library is loaded.
    static TManagerTramos* Get_Manager(TRutaTramos* route, int leg, bool on_road);

    // Unbinds the page when the route or the leg's point dies, and with the point the
    // coordinates page of its position.
    void Suelta(const TElementoGPS& dying) override;

    // On road 169, 160, 113; else 331, 97, 24, 34, 35, 717; none on an unbound page.
    void Obten_Campos_Props(TCampos& fields) override;
    // On road the on-road values; else 331 the symbol, 97 the text (both kept), 332 empty, and
    // any other field the route's answer for the point. False on an unbound page, for a field
    // not listed on road, or for an on-road value the point does not have.
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit) override;
    // Marks the route modified first; then on road the on-road values, else 97 and 331 set the
    // leg's attachment from the kept symbol and text. False on an unbound page, for another
    // field, for an on-road value the point does not have or a number outside its type.
    bool Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString& error) override;
    // False for 34 and 35.
    bool Campo_Global_Editable(TEnumCampo field) const override;
    // 24 and 717 are page links (27); else the field's own magnitude.
    TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo field) override;
    // 24 the coordinates page of the leg's position (not editable, owned by the route); 717 the
    // attachments page of the leg's point; otherwise null.
    TElementoGPS* Retorna_Val_Campo_Elemento(TEnumCampo field) override;
    // 331 the symbol images of the icon cache; other fields the base's list.
    bool Get_Lista_Campo(IDCcoord* view, TEnumCampo field, VectorP<TValCampo>& list) override;

    // The route; null on an unbound page.
    TRutaTramos* ruta;
    // The leg's route point (not owned); null outside the route.
    TBaliza* tramo;
    // The index of the leg's point in the route.
    int32_t indice_tramo;
    // The leg is an on-road leg.
    bool on_road;
    // The last symbol file name and the last text given to the leg.
    DString simbolo;
    DString texto;

private:
    // Takes the symbol and text of the leg's kind-3 attachment as the kept values.
    void Lee_Adjunto();
};

// The route-leg page: created at library load, deleted at unload.
extern TManagerTramos* Tramos_Manager;
