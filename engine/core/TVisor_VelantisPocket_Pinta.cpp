// The handheld viewer's painting: the double-buffered entry point and the order of one frame.
#include <algorithm>
#include <cstdio>

#include "base/RegistraComun.h"
#include "base/TColoresIG.h"
#include "base/TConfig.h"
#include "base/TRectIG.h"
#include "core/TCruzCursor.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "maps/TMapa.h"
#include "platform/clock/Clock.h"

namespace {

// Exceptions of the paint that are logged; later ones pass silently.
constexpr int kMaxExcepcionesRegistradas = 3;
// The chosen position's mark: a cross of this size and pen width, light red.
constexpr int kTamanyoCruzElegida = 10;
constexpr int kAnchoCruzElegida = 2;
// The fleet's status symbol: this wide from the right edge, from the top down to kAltoEstado.
constexpr int kAnchoEstado = 36;
constexpr int kAltoEstado = 42;
// The sky band's share of the view height above the horizon in the perspective view.
constexpr double kCieloPerspectiva = 0.2;
// The fade below the band of the tilted view: lines when the display factor is above kFactorFino.
constexpr int kLineasFundido = 16;
constexpr int kLineasFundidoFino = 32;
constexpr double kFactorFino = 1.9;
// The hint box: the measuring box, the measuring flags (DT_CALCRECT | DT_WORDBREAK), the drawing
// flags (DT_WORDBREAK), the fill's alpha and the frame's corner radius.
constexpr int kLadoMedidaHint = 200;
constexpr int kFlagsMedidaHint = 1040;
constexpr int kFlagsTextoHint = 16;
constexpr int kAlphaHint = 128;
constexpr int kRadioHint = 5;
// The zoom rectangle: the side from which it is filled and framed with the wide pen; its fill alpha.
constexpr int kLadoRectGrande = 20;
constexpr int kAlphaRectZoom = 51;
// The developer overlay's corner and the modulus of its tick count.
constexpr int kXDesarrollador = 5;
constexpr int kYDesarrollador = 20;
constexpr uint32_t kModuloTick = 100000;
// Background modes of the device.
constexpr int kFondoTransparente = 1;
constexpr int kFondoOpaco = 2;

bool Vision_Nocturna() { return Config != nullptr && bool(Config->Windows.Vision_Nocturna); }

}  // namespace

void TVisor_VelantisPocket::RepintateI(IDC& dc, const TRectIG* clip, bool rapido)
{
    const uint8_t rapido_previo = dc_vista.pintado_rapido;
    dc_vista.Swap(dc, true);
    try {
        if (clip != nullptr) {
            dc_vista.rect_actualizar = *clip;
            dc_vista.rect_clip = *clip;
            dc_vista.clip_activo = 1;
        }
        dc_vista.pintado_rapido = (rapido_previo || rapido) ? 1 : 0;
        Pinta_Vista();
        dc_vista.Acaba_Frame_3D();
        dc_vista.pintado_rapido = rapido_previo;
    } catch (...) {
        if (excepciones_pintado < kMaxExcepcionesRegistradas) {
            ++excepciones_pintado;
            RegistraComun("UndefException TVisor_VelantisPocket::RepintateI", true);
        }
    }
    dc_vista.Swap(dc, false);
}

void TVisor_VelantisPocket::Pinta_Vista()
{
    if (dc_vista.visor != nullptr) dc_vista.visor->ms_pintado = 0;
    dc_vista.Reinicia_Tick();
    pintado_una_vez = 1;
    dc_vista.dibujado_opengl = dc_vista.modo == 2 && dc_vista.Driver_OpenGL() != nullptr;

    const TRectIG cliente = dc_vista.GetClientRect();
    apaisado = cliente.right - cliente.left > cliente.bottom - cliente.top;
    Borra_Fondo();
    if (dc_vista.Proyeccion() == nullptr) return;

    if (dc_vista.modo == 2) {
        Pinta_Cielo();
        if (dc_vista.dibujado_opengl) dc_vista.Inicia_Frame_3D(-0.0f);
    }
    Pinta_Mapas_Elementos();
    Pinta_Seleccion();
    Cruz_Centro().Pinta(dc_vista);
    Pinta_Rect_Zoom();
    Pinta_Hint();
    if (elemento_drag != nullptr) elemento_drag->Pinta_Drag(dc_vista, punto_drag, static_cast<int>(sub_drag));
    if (dc_vista.modo != 2) Pinta_Cielo();
}

void TVisor_VelantisPocket::Pinta_Mapas_Elementos()
{
    TTickTimer cronometro;
    dc_vista.visor = this;
    const bool impresora = dc_vista.IsPrinter();
    // The new-point step of the followed mobile comes before anything is painted.
    if (datos != nullptr && datos->flota.EsActivo()) Actualiza_Movil_Seleccionado();
    if (datos != nullptr) datos->Pinta(dc_vista, impresora);

    TPointIG p;
    if (posicion_elegida.Valido() && dc_vista.cvar_Punto(posicion_elegida, p)) {
        dc_vista.SetPen(TColoresIG::F_LtRed(), kAnchoCruzElegida, 0);
        dc_vista.Cruz(p, kTamanyoCruzElegida);
        dc_vista.RestorePen();
    }
    if (datos != nullptr) {
        if (estado != kEstadoEligePosicion) datos->flota.Pinta(dc_vista);
        const TRectIG cliente = dc_vista.GetClientRect();
        datos->flota.Pinta_Estado(dc_vista, TRectIG(cliente.right - kAnchoEstado, cliente.top, cliente.right, kAltoEstado));
    }

    duracion_pintado = cronometro.Elapsed().seconds;
    tick_fin_pintado = plat::CurrentClock().TickCount();
    Pinta_Desarrollador();
    if (impresora) return;
    const bool desarrollador = Modo_Desarrollador();
    pintado_lento = !desarrollador && duracion_pintado > kLimitePintadoLento;
    dc_vista.lento = !desarrollador && duracion_pintado > kLimiteDcLento;
}

bool TVisor_VelantisPocket::Documento_Muestra(TElementoGPS* e) const
{
    if (datos == nullptr || e == nullptr) return false;
    if (e->Tipo_Obj() == TOG_MAPA) return datos->Busca_Mapa(static_cast<TMapa*>(e)) != nullptr;
    return datos->Contiene_Elemento(e);
}

void TVisor_VelantisPocket::Pinta_Seleccion()
{
    if (datos == nullptr) return;
    if (elemento_select != nullptr && !Documento_Muestra(elemento_select)) {
        elemento_select = nullptr;
        sub_select = -1;
    }
    // A route shows its edit form through its own painter, with the selected point.
    if (elemento_select != nullptr && (elemento_select->Tipo_Obj() != TOG_TRACK || estado == kEstadoEdicion))
        elemento_select->Pinta_Elemento(dc_vista, 1, sub_select, nullptr);
    if (elemento_hover != nullptr && !Documento_Muestra(elemento_hover)) {
        elemento_hover = nullptr;
        sub_hover = -1;
    }
    if (elemento_hover != nullptr && elemento_hover->Tipo_Obj() == TOG_MAPA)
        elemento_hover->Pinta_Elemento(dc_vista, 2, sub_hover, nullptr);
}

void TVisor_VelantisPocket::Pinta_Cielo()
{
    const TRectIG cliente = dc_vista.GetClientRect();
    int alto = 0;
    if (dc_vista.modo == 1) alto = dc_vista.fila_horizonte;
    else if (dc_vista.modo == 2)
        alto = dc_vista.fila_horizonte + static_cast<int>(kCieloPerspectiva * (cliente.bottom - cliente.top));
    if (alto < 1) return;
    const TColorIG cielo(kColorCielo);
    const int fin = std::min(cliente.top + alto, cliente.bottom);
    dc_vista.SetPen(cielo, 1, 0);
    dc_vista.SetBrush(cielo);
    dc_vista.Rectangle(TRectIG(cliente.left, cliente.top, cliente.right, fin));
    if (dc_vista.modo == 1) {
        const int n = dc_vista.factor_pantalla > kFactorFino ? kLineasFundidoFino : kLineasFundido;
        const int paso = 256 / n;
        for (int i = 0; i < n - 1; ++i) {
            const int y = cliente.top + alto + i;
            if (y >= cliente.top && y < cliente.bottom)
                dc_vista.LineAlpha(cliente.left, y, cliente.right, y, 255 - i * paso);
        }
    }
    dc_vista.RestorePen();
    dc_vista.RestoreBrush();
}

void TVisor_VelantisPocket::Pinta_Rect_Zoom()
{
    if (!dc_vista.Zoom_Rect_En_Curso()) return;
    TRectIG r = dc_vista.rect_zoom;
    r.Normalize();
    const bool grande = r.right - r.left >= kLadoRectGrande && r.bottom - r.top >= kLadoRectGrande;
    if (grande && dc_vista.AdvRenderizer_Enabled()) {
        dc_vista.SetBrush(TColoresIG::F_LtBlue());
        dc_vista.RectangleA(r, kAlphaRectZoom);
    }
    dc_vista.SetPen(Vision_Nocturna() ? TColoresIG::F_White() : TColoresIG::F_Black(), grande ? 2 : 1, 0);
    dc_vista.Rectangle_Vacio(r);
    dc_vista.RestorePen();
    dc_vista.RestoreBrush();
}

void TVisor_VelantisPocket::Pinta_Hint()
{
    if (dc_vista.modo == 2 || texto_hint.strlen() == 0) return;
    TPointIG p;
    if (!posicion_hint.Valido() || !dc_vista.cvar_Punto(posicion_hint, p)) return;
    const TRectIG cliente = dc_vista.GetClientRect();
    if (!cliente.Contains(p)) return;
    if (Config) dc_vista.SetFont(Config->Balizas.Fuente.f2());
    dc_vista.SetBkMode(kFondoTransparente);
    TRectIG caja(p.x, p.y, p.x + kLadoMedidaHint, p.y + kLadoMedidaHint);
    dc_vista.DrawTextW(texto_hint.c_str(), -1, caja, kFlagsMedidaHint);
    caja.Inflate(2, 1);
    dc_vista.SetBrush(TColoresIG::F_Yellow());
    dc_vista.RectangleA(caja, kAlphaHint);
    caja.Inflate(1, 1);
    dc_vista.SetPen(TColorIG(kColorMarcoHint), 1, 0);
    dc_vista.Rectangle_Arrodonit_Vacio(caja, kRadioHint);
    caja.Inflate(-1, -1);
    caja.Inflate(-2, -1);
    dc_vista.SetTextColor(TColoresIG::F_Black());
    dc_vista.DrawTextW(texto_hint.c_str(), -1, caja, kFlagsTextoHint);
    dc_vista.RestorePen();
    dc_vista.RestoreBrush();
    dc_vista.RestoreFont();
}

void TVisor_VelantisPocket::Pinta_Desarrollador()
{
    if (!Modo_Desarrollador()) return;
    char texto[96];
    std::snprintf(texto, sizeof texto, "%d,   %d,   %u", static_cast<int>(duracion_pintado * 1000),
                  static_cast<int>(duracion_busqueda * 1000), plat::CurrentClock().TickCount() % kModuloTick);
    dc_vista.SetFontStock(1);
    dc_vista.SetBkMode(kFondoOpaco);
    dc_vista.SetBkColor(TColoresIG::F_White());
    dc_vista.TextOut(kXDesarrollador, kYDesarrollador, texto);
    dc_vista.RestoreFont();
}
