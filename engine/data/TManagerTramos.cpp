/*
 * Presents one leg of a route as a page of fields by translating field numbers into calls on the
 * route. Get_Manager rebinds the single instance, and the field methods then work on ruta,
 * indice_tramo and on_road until the next binding or until Suelta clears it. Reads and changes
 * split first on on_road: on-road values go straight to the route's record, while a free leg's
 * symbol and text pass through the kept copies simbolo and texto. Other free-leg reads are passed
 * to the route element, and position and attachments open further pages.
 */
#include "data/TManagerTramos.h"

#include <cstdint>

#include "data/Baliza.h"
#include "data/Contenedor.h"
#include "data/IconCache.h"
#include "data/TCampos.h"
#include "data/TContenedorManager.h"
#include "data/TCoordsManager.h"
#include "data/TValCampo.h"

TManagerTramos* Tramos_Manager = nullptr;

namespace {

// Fields of an on-road leg.
constexpr TEnumCampo kTextoOnRoad = 113;
constexpr TEnumCampo kEnteroOnRoad = 160;
constexpr TEnumCampo kNumeroOnRoad = 169;
// Fields of a free leg.
constexpr TEnumCampo kSimbolo = 331;
constexpr TEnumCampo kTexto = 97;
// Not offered by Obten_Campos_Props; a read of it on a free leg still succeeds, with empty text
// and zero.
constexpr TEnumCampo kVacio = 332;
constexpr TEnumCampo kPosicion = 24;
constexpr TEnumCampo kNoEditable1 = 34;
constexpr TEnumCampo kNoEditable2 = 35;
constexpr TEnumCampo kAdjuntos = 717;
// The magnitude of a field that leads to another page.
constexpr TEnumTipoMagnitudes kMagElemento = static_cast<TEnumTipoMagnitudes>(27);

}  // namespace

TManagerTramos::TManagerTramos() : ruta(nullptr), tramo(nullptr), indice_tramo(0), on_road(false) {}

TManagerTramos* TManagerTramos::Get_Manager(TRutaTramos* route, int leg, bool on_road)
{
    TManagerTramos* m = Tramos_Manager;
    if (!m) return nullptr;
    // The same object is rebound on each call, so a pointer obtained earlier now shows this leg
    // too.
    m->ruta = route;
    m->padre = route ? &route->Elemento_Ruta() : nullptr;
    m->on_road = on_road;
    // Must come before the point lookup and Lee_Adjunto, which depend on it. If the segment
    // holding point 7 starts at point 5, an on-road page for leg 7 is bound to point 5.
    m->indice_tramo = route && on_road ? route->Primer_Punto_Segmento(leg) : leg;
    m->tramo = route ? route->Punto_Ruta(m->indice_tramo) : nullptr;
    m->Lee_Adjunto();
    return m;
}

void TManagerTramos::Lee_Adjunto()
{
    // Cleared first, so a leg without the attachment does not keep the values of the leg shown
    // before.
    simbolo = "";
    texto = "";
    if (!tramo || !tramo->contenedor) return;
    if (const TFitxCont* f = tramo->contenedor->Busca_Tipo(kTipoAdjuntoTramo)) {
        simbolo = f->Get_Nombre();
        texto = f->descripcion;
    }
}

void TManagerTramos::Suelta(const TElementoGPS& dying)
{
    // Done while tramo is still set, because the address of its position is what identifies the
    // coordinates page to unbind.
    if (tramo == &dying && Coords_Manager && Coords_Manager->punto == &tramo->posicion) Coords_Manager->Desvincula();
    if (padre != &dying && tramo != &dying) return;
    padre = nullptr;
    // The field methods that use the route test ruta first, so clearing it is what makes the page
    // read as empty; the index and the kept texts may stay stale.
    ruta = nullptr;
    tramo = nullptr;
}

void TManagerTramos::Obten_Campos_Props(TCampos& fields)
{
    if (!ruta) return;
    if (on_road) {
        for (TEnumCampo c : {kNumeroOnRoad, kEnteroOnRoad, kTextoOnRoad}) fields.Anyade(c);
        return;
    }
    for (TEnumCampo c : {kSimbolo, kTexto, kPosicion, kNoEditable1, kNoEditable2, kAdjuntos}) fields.Anyade(c);
}

bool TManagerTramos::Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units,
                                              bool with_unit)
{
    value.texto = "";
    value.numero = 0;
    if (!ruta) return false;
    if (on_road) {
        switch (field) {
        case kTextoOnRoad: return ruta->Texto_OnRoad(indice_tramo, value.texto);
        case kEnteroOnRoad: {
            int16_t v = 0;
            if (!ruta->Entero_OnRoad(indice_tramo, v)) return false;
            // Values below 1 count as present but blank: -3 gives true with empty text and number
            // 0, while 4 gives the number 4 and the text "4".
            if (v >= 1) {
                value.SetDouble(v);
                value.texto.Dsprintf("%d", static_cast<int>(v));
            }
            return true;
        }
        case kNumeroOnRoad: {
            uint32_t v = 0;
            if (!ruta->Numero_OnRoad(indice_tramo, v)) return false;
            value.SetDouble(v);
            value.texto.Dsprintf("%u", static_cast<unsigned>(v));
            return true;
        }
        default: return false;
        }
    }
    switch (field) {
    case kSimbolo:
        // Read again from the attachment on each request, so a change made elsewhere since the
        // binding is shown.
        Lee_Adjunto();
        value.texto = simbolo;
        return true;
    case kTexto:
        Lee_Adjunto();
        value.texto = texto;
        return true;
    case kVacio: return true;
    // padre needs no test of its own: it is set and cleared together with ruta.
    default: return padre->Retorna_Val_Campo_Punto(field, indice_tramo, value, keep_internal_units, with_unit);
    }
}

bool TManagerTramos::Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString&)
{
    if (!ruta) return false;
    // Comes before the field and range checks, so a call that then returns false has marked the
    // route as well.
    padre->TeModifique();
    if (on_road) {
        switch (field) {
        case kTextoOnRoad: return ruta->Pon_Texto_OnRoad(indice_tramo, value.texto.c_str());
        case kEnteroOnRoad: {
            const double v = value.AsDouble();
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // before the cast. Fractions are cut: 12.9 is stored as 12.
            if (!(v >= INT16_MIN && v <= INT16_MAX)) return false;
            return ruta->Pon_Entero_OnRoad(indice_tramo, static_cast<int16_t>(v));
        }
        case kNumeroOnRoad: {
            const double v = value.AsDouble();
            if (!(v >= 0 && v <= UINT32_MAX)) return false;
            return ruta->Pon_Numero_OnRoad(indice_tramo, static_cast<uint32_t>(v));
        }
        default: return false;
        }
    }
    if (field != kSimbolo && field != kTexto) return false;
    (field == kSimbolo ? simbolo : texto) = value.texto;
    // The attachment takes both values at once, so the one not being changed is sent from its kept
    // copy; without that copy, editing the text would wipe the symbol.
    ruta->Pon_Adjunto_Tramo(indice_tramo, simbolo.c_str(), texto.c_str());
    return true;
}

bool TManagerTramos::Campo_Global_Editable(TEnumCampo field) const
{
    return field != kNoEditable1 && field != kNoEditable2;
}

TEnumTipoMagnitudes TManagerTramos::Magnitud_Campo(TEnumCampo field)
{
    if (field == kPosicion || field == kAdjuntos) return kMagElemento;
    return TElementoGPS::Magnitud_Campo(field);
}

TElementoGPS* TManagerTramos::Retorna_Val_Campo_Elemento(TEnumCampo field)
{
    if (!ruta || !tramo) return nullptr;
    if (field == kPosicion) return TCoordsManager::Get_Manager(&tramo->posicion, padre, false);
    // Passes the address of the container pointer, so the call can also be made for a point whose
    // container is still null.
    if (field == kAdjuntos) return TContenedorManager::Get_Manager(&tramo->contenedor, tramo);
    return nullptr;
}

bool TManagerTramos::Get_Lista_Campo(IDCcoord* view, TEnumCampo field, VectorP<TValCampo>& list)
{
    if (!ruta) return false;
    if (field == kSimbolo) {
        // Without an icon cache the list is left as it came and the answer is still true.
        if (Icon_Cache) Icon_Cache->Carga_Icono_Config2(list, true);
        return true;
    }
    return TElementoGPS::Get_Lista_Campo(view, field, list);
}
