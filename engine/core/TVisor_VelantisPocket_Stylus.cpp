// The handheld viewer's stylus: the interaction states, what a pen stroke does in each of them,
// selection under a point and the chosen position.
#include "core/TVisor_VelantisPocket.h"

#include <cstdlib>

#include "base/LineasIdioma.h"
#include "base/RegistraComun.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TPantallaEnergia.h"
#include "core/TDatos_Velantis.h"
#include "core/TEventoGPS.h"
#include "data/TBalizasBase.h"
#include "maps/TCjtoCharts.h"
#include "tracks/TVolGPS.h"

namespace {

// A dragged element moves only when the pen went at least this far in x or in y.
constexpr int kMinimoArrastre = 11;
// Tap tolerances of a pan stroke: state 0, and every other state.
constexpr int kToleranciaNormal = 0;
constexpr int kToleranciaEstados = 8;
// Pen-move flags of the 3D view: turn and tilt together, or follow only.
constexpr int kFlagsGiraInclina = 2;
constexpr int kFlagsSigue = 16;
// Pen-up flags that never edit.
constexpr int kFlagsSinEdicion = 1;
// The rotation the choose-a-position state leaves the view in, radians.
constexpr float kRotacionEligePosicion = 0.01f;
// The title of the tapped position's box.
constexpr char kTituloCoordenadas[] = "!!!";
// A latitude that marks a position undefined.
constexpr double kLatitudIndefinida = 100.0;

// Editing is locked: the edit lock and an edit mode are both set.
bool Edicion_Bloqueada(const TVisor_Velantis_Comun& v) { return v.bloqueo_edicion != 0 && v.modo_edicion != 0; }

// The sub-index still names a point of the element (a track's or a list's; -1 and segments name
// the element itself): the element may have shrunk since the pen went down.
bool Sub_Indice_Valido(TElementoGPS* e, int64_t sub)
{
    // Valid indices run from 0 to the count less one: with 5 points, 4 passes and 5 does not. Any
    // negative value passes, as it does not name a point.
    if (sub < 0) return true;
    if (auto* track = dynamic_cast<TVolGPS*>(e)) return sub < track->Num_Points();
    if (auto* lista = dynamic_cast<TBalizasBase*>(e)) return sub < lista->Num_Balizas();
    return true;
}

}  // namespace

// Each change of state drops the previously chosen position, because a latitude of 100 lies
// outside the -90 to 90 range. GetSelectedPos then reports that nothing is chosen until the next
// valid tap.
void TVisor_VelantisPocket::SetEstado(EEstadoVisor2D nuevo)
{
    estado = nuevo;
    posicion_elegida.latitud = kLatitudIndefinida;
    if (nuevo != kEstadoEligePosicion) return;
    dc_vista.modo_base = TZoomScrolls::kModoPan;
    // 0.01 radians is about 0.57 degrees, so the map ends up practically north up.
    dc_vista.SetEstado(kRotacionEligePosicion);
    dc_vista.Aplana_Vista();
    dc_vista.Zoom(1.0, nullptr);
    Pide_Repintado(OpcionesVisor);
    Actualiza_Checks(0, 0);
}

void TVisor_VelantisPocket::MouseDown(int x, int y, int /*flags*/)
{
    Energia_Pantalla.Actividad_Usuario();
    const TPointIG p(x, y);
    // MouseUp measures the length of a drag from this point, so it must be stored before any of
    // the early returns below.
    punto_pulsado = p;
    pen_pulsado = 1;

    if (estado == kEstadoEligePosicion) {
        TPuntoCoord posicion;
        // A tap that cannot be turned into a coordinate leaves the earlier choice in place.
        if (dc_vista.cvar_inv_Punto(p, posicion) && posicion.Valido()) {
            posicion_elegida = posicion;
            geocode_elegido = TGeoCode();
            if (datos != nullptr) datos->Coords_a_Geocode(posicion, geocode_elegido);
            // Written after the lookup, so the geocode carries the tapped position whether or not
            // there was a document to look it up in.
            geocode_elegido.posicion = posicion;
            Pide_Repintado(nullptr);
        }
        dc_vista.Pulsa(p);
        return;
    }

    if (estado == kEstadoMoverElementos) {
        SetFocus_Objeto_Coords(p, false);
        // SetFocus_Objeto_Coords has just updated the selection, so the question is put to the
        // element now selected under the current state and edit lock.
        if (elemento_select != nullptr && elemento_select->Dragable(int(sub_select)) != 0) {
            elemento_drag = elemento_select;
            sub_drag = -1;
            punto_drag = p;
        }
        return;
    }

    if (estado == kEstadoEdicion && elemento_select != nullptr) {
        int64_t sub = -1;
        TElementoGPS* tocado = Elemento_En_Punto(p, sub, false);
        // A touched child, such as a waypoint of a route, is selected by its position in the
        // parent, but it is dragged as an element of its own, hence sub_drag -1. A point of the
        // selected element itself is dragged through that element with its sub-index.
        const int hijo = tocado != nullptr && tocado != elemento_select ? elemento_select->BuscaPosHijo(tocado) : -1;
        if (hijo >= 0) {
            if (hijo != sub_select) {
                sub_select = hijo;
                Pide_Repintado(OpcionesVisor);
            }
            elemento_drag = tocado;
            sub_drag = -1;
            punto_drag = p;
            return;
        }
        if (tocado != nullptr && tocado == elemento_select && sub >= 0) {
            if (sub != sub_select) {
                sub_select = sub;
                Pide_Repintado(OpcionesVisor);
            }
            elemento_drag = elemento_select;
            sub_drag = sub;
            punto_drag = p;
            return;
        }
        dc_vista.Pulsa(p);
        return;
    }

    SetFocus_Objeto_Coords(p, true);
    // The old hint goes on each press that gets this far, even if no new one follows.
    texto_hint = "";
    if (dc_vista.modo != 2 && elemento_hover != nullptr) {
        TPuntoCoord posicion;
        dc_vista.cvar_inv_Punto(p, posicion);
        DString hint;
        elemento_hover->Hint_Elemento(hint, sub_hover, &posicion);
        if (!hint.IsEmpty() && posicion.Valido()) {
            texto_hint = hint;
            posicion_hint = posicion;
        }
    }
    dc_vista.Pulsa(p);
}

void TVisor_VelantisPocket::MouseMove(int x, int y, int flags)
{
    const TPointIG p(x, y);
    if (flags & (kFlagsGiraInclina | kFlagsSigue)) {
        if (dc_vista.modo == 0) return;
        dc_vista.Mueve(p, true, (flags & kFlagsGiraInclina) ? TZoomScrolls::kModoGiraInclina : TZoomScrolls::kModoSigue);
        return;
    }
    // A move with no flags is the pen passing without a stroke.
    if (flags == 0) return;
    if (elemento_drag != nullptr) {
        punto_drag = p;
        // Invalida is called directly because Pide_Repintado would also mark the map as changed,
        // and during a drag just the dragged shape moves.
        dc_vista.Invalida(nullptr);
        return;
    }
    dc_vista.Mueve(p, true, TZoomScrolls::kModoNinguno);
}

void TVisor_VelantisPocket::MouseUp(int x, int y, int flags)
{
    // A release with no press before it is ignored; clearing the mark makes a second release do
    // nothing.
    if (!pen_pulsado) return;
    pen_pulsado = 0;
    const TPointIG p(x, y);

    if (elemento_drag != nullptr) {
        // From a press at (100, 100), a release at (110, 110) is no move, while (111, 100) is one.
        // The difference is taken in 64 bits so extreme coordinates cannot overflow.
        const bool movido = std::abs(int64_t(x) - punto_pulsado.x) >= kMinimoArrastre ||
                            std::abs(int64_t(y) - punto_pulsado.y) >= kMinimoArrastre;
        TPuntoCoord posicion;
        if (movido && Sub_Indice_Valido(elemento_drag, sub_drag) && dc_vista.cvar_inv_Punto(p, posicion) &&
            posicion.Valido()) {
            elemento_drag->Desplaza_a(posicion, int(sub_drag));
            Pide_Repintado(OpcionesVisor);
        }
        // The drag ends here even when it was too short or the position was invalid; otherwise the
        // next release would be taken as the end of the same drag.
        elemento_drag = nullptr;
        sub_drag = -1;
        return;
    }

    const int tolerancia = estado == kEstadoNormal ? kToleranciaNormal : kToleranciaEstados;
    // When the view reports the stroke as handled, it is not treated as a tap below.
    if (dc_vista.Suelta(p, tolerancia)) return;

    // A tap on the map.
    if (datos == nullptr || !datos->Charts().HayMapas()) return;
    TPuntoCoord posicion;
    if (!dc_vista.cvar_inv_Punto(p, posicion) || !posicion.Valido()) return;

    if (estado == kEstadoVerCoordenadas) {
        DString texto;
        posicion.Texto(texto, false);
        datos->MessageBox(texto.c_str(), kTituloCoordenadas, 0, 0);
        return;
    }

    if (estado == kEstadoEdicion && elemento_select != nullptr && !Edicion_Bloqueada(*this) && flags != kFlagsSinEdicion) {
        int64_t sub_tocado = -1;
        TElementoGPS* tocado = Elemento_En_Punto(p, sub_tocado, false);
        posicion.altitud = datos->Altura_Relieves(posicion, -1.0);
        // The selected point may be gone by now; -1 then stands for the element as a whole.
        int64_t sub = Sub_Indice_Valido(elemento_select, sub_select) ? sub_select : -1;
        DString mensaje;
        const bool cambio = elemento_select->Click_Edit(posicion, sub, tocado, mensaje, dc_vista.Id_Proyeccion());
        // Click_Edit works on the local sub, and its value afterwards becomes the selection.
        sub_select = sub;
        if (cambio) Pide_Repintado(OpcionesVisor);
        if (!mensaje.IsEmpty()) datos->MessageBox(mensaje.c_str(), Texto_Idioma_GPS(kIdiNombreProducto), 0, 0);
        dc_vista.Envia_Mensaje(WM_ACTU_PINTA_POLIVALENTE, 0);
        RegistraComun("edit4", true);
    }
}

bool TVisor_VelantisPocket::SetFocus_Objeto_Coords(const TPointIG& punto, bool solo_mapas)
{
    int64_t sub = -1;
    TElementoGPS* tocado = Elemento_En_Punto(punto, sub, solo_mapas);
    // The hover element is updated before the lock is checked, so hints still follow the pen while
    // editing is locked.
    elemento_hover = tocado;
    sub_hover = sub;
    if (Edicion_Bloqueada(*this) && tocado != elemento_select) return false;
    if (tocado == elemento_select && sub == sub_select) return false;
    TElementoGPS* const antes = elemento_select;
    const int64_t sub_antes = sub_select;
    if (bloqueo_edicion != 0 && tocado != nullptr && tocado->Tipo_Obj() == TOG_POLILINEA) {
        elemento_select = tocado;
        sub_select = sub;
    }
    // In the edit state a touch does not change the selected element, except for the polyline case
    // above.
    if (estado != kEstadoEdicion) {
        elemento_select = tocado;
        sub_select = sub;
    }
    punto_foco = punto;
    if (elemento_select != antes || sub_select != sub_antes) Pide_Repintado(OpcionesVisor);
    // True means that the touch hit something other than the current selection; in the edit state
    // the selection may still be unchanged.
    return true;
}

bool TVisor_VelantisPocket::GetSelectedPos(TGeoCode& geocode)
{
    geocode = geocode_elegido;
    return posicion_elegida.Definido();
}
