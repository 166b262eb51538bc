/*
 * Runs the main map page: it builds the skin's page around the map view and its gadgets, and turns
 * commands from buttons, menus, window messages and timers into engine commands. Load finds the
 * elements, places the gadgets, binds the messages and starts the status timer; Detach undoes the
 * bindings and drops the pointers, and Reload runs one after the other. Nearly all control passes
 * through OnCommand, which matches a command by its name, runs it through the application or the
 * viewer, and then refreshes the menus, the status and the picture as needed. Pages opened from
 * here report back with an end command sent to this page.
 */
#include "ui/app/TPageMain.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/TConfig.h"
#include "base/TConfigRecent.h"
#include "core/Obten_Estado_Boton.h"
#include "core/TCruzCursor.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "data/TVectorComandas.h"
#include "platform/messages/Messages.h"
#include "platform/window/WindowBackend.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TGadgetCartelIndicador.h"
#include "ui/app/TGadgetEscalaMapa.h"
#include "ui/app/TGadgetMaxVelocity.h"
#include "ui/app/TGadgetNextManuobre.h"
#include "ui/app/TGadgetVisor2D.h"
#include "ui/app/TPageAdvice.h"
#include "ui/app/TPageMenu.h"
#include "ui/app/TPageMenuMapManager.h"
#include "ui/app/TPageSatellites.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"
#include "ui/framework/TPDAUIEngineElementSliderBox.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The window messages the page receives as commands, in the order Load binds them.
struct Mensaje {
    uint32_t numero;
    const char* comando;
};
// Load binds each row and Detach unbinds the same rows, so the two stay paired through this table.
// Each name also needs its branch in OnCommand, or the message ends there as not handled.
const Mensaje kMensajes[] = {
    {TPageMain::kMsgTiempoReal, "WM_POSTIEMPOREAL"},
    {TPageMain::kMsgActuFrameGraficas, "WM_ACTU_FRAME_GRAFICAS"},
    {TPageMain::kMsgActuPintaPolivalente, "WM_ACTU_PINTA_POLIVALENTE"},
    {TPageMain::kMsgCancelMovingMapDemo, "WM_CANCEL_MOVINGMAP_DEMO"},
    {TPageMain::kMsgRepintarRemote, "WM_CHART_REPINTAR_REMOTE"},
    {TPageMain::kMsgVelantisAPI, "WM_VELANTIS_API"},
    {TPageMain::kMsgClose, "WM_CLOSE"},
    // The program's own: a progress refresh posted from another thread, and a quit signal.
    {TSkyrelApp::kMsgProgreso, "refreshProgress"},
    {TPageMain::kMsgSenyalSalida, "quitSignal"},
    {TPageMain::kMsgRecarga, "reloadPage"},
    {TSkyrelApp::kMsgChecks, "refreshChecks"},
};
// The keys that open the context menu in arrows mode.
constexpr int32_t kTeclaEnter = 13;
constexpr int32_t kTeclaEspacio = 32;
constexpr const char* kComandoAnimacion = "VISOR2D_ANIMACION";
// The period of the status refresh, in milliseconds.
constexpr int32_t kPeriodoEstado = 1000;
// The command of a recent file's item, followed by its position in the list.
constexpr char kComandoReciente[] = "openRecentFile";

// The zoom and pan commands of the skin with their engine commands and, for the zooms, the
// message a success shows.
struct Movimiento {
    const char* comando;
    int numero;
    const char* mensaje;  // null for the pans
};
// The message does double duty: OnCommand also takes a row with one as a zoom and a row without
// one as a pan when it chooses between the quick and the full repaint.
const Movimiento kMovimientos[] = {
    {"zoomIn", Command_Vistas_101, "{H28}"},
    {"zoomOut", Command_Vistas_102, "{H29}"},
    {"moveMapLeft", Command_Vistas_Pan_Izquierda, nullptr},
    {"moveMapRight", Command_Vistas_Pan_Derecha, nullptr},
    {"moveMapUp", Command_Vistas_Pan_Arriba, nullptr},
    {"moveMapDown", Command_Vistas_Pan_Abajo, nullptr},
};

// The skin's commands that run one engine command and, when it succeeds, show a message (when
// given), refresh the menus' states (when asked), the status and the page.
struct Accion {
    const char* comando;
    int numero;
    const char* mensaje;
    bool menus;
};
// OnCommand looks here only after its earlier named branches, so a row with a name already matched
// there would not be reached. When the engine command fails, neither the message nor the refreshes
// happen.
const Accion kAcciones[] = {
    {"zoomCenter", Command_Vistas_Zoom_Center, nullptr, true},
    {"changePanning", Command_Vistas_105, "{H170}", false},
    {"changeRotating", Command_Vistas_Giro3D_Mouse, "{H169}", false},
    {"changeAutoCenter", Command_MovingMap_Recenter_Map, "{R153}", false},
    {"goHome", Command_MovingMap_271, "{R109}", true},
    {"stopNavigation", Command_MovingMap_235, "{R38}", true},
};

// Compares the whole name, case included. Commands that carry a position or other text after their
// name are therefore matched by prefix in OnCommand instead.
bool Es(const TPDAUIEngineCommand& c, const char* name) { return std::strcmp(c.name.c_str(), name) == 0; }

// The command of the traffic events page, which does nothing.
bool Es_De_Otra_Pagina(const TPDAUIEngineCommand& c) { return Es(c, "showEventsTMCPage"); }

// The action of the command's name; null for another.
const Accion* Busca_Accion(const TPDAUIEngineCommand& c)
{
    for (const Accion& a : kAcciones)
        if (Es(c, a.comando)) return &a;
    return nullptr;
}

// The zoom or pan of the command's name; null for another.
const Movimiento* Busca_Movimiento(const TPDAUIEngineCommand& c)
{
    for (const Movimiento& m : kMovimientos)
        if (Es(c, m.comando)) return &m;
    return nullptr;
}

}  // namespace

TPageMain::TPageMain(TSkyrelApp* app) : TPDAUIEngineElementPage(app->uiEngine), app(app) {}

// The order matters: the elements must be found before the gadgets go into their boxes, and the
// toolbar must be built before the first refresh of the menu states. It runs again on every
// Reload, so whatever it sets up has to be undone by Detach.
void TPageMain::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                     TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    // A call that brings a node or a stream is left to the base class; only a call with neither
    // builds the page.
    if (node || stream) return TPDAUIEngineElementPage::Load(engine, page, parent, node, stream);
    itemsEstado.Vacia(false);
    OpenPage(engine, this, nullptr, "pageMain");
    // These three values record what the page was built with. Desactualizada compares them with
    // the engine's current ones to tell whether a reload is due.
    carga.skin = engine->skinName;
    carga.modoPantalla = engine->screenMode;
    carga.modoSkin = engine->skinMode;
    Busca_Elementos();
    // The toolbar shows only for mode 0, and not at all without a configuration. As this is
    // decided at load, changeOnRoadOffRoad reloads the page to bring it up to date.
    el.tlbMainToolBar->visible = Config != nullptr && Config->TiempoReal.OffRoadOnRoadMode.GetValor() == 0;
    ctmContextMenu->visible = false;
    el.boxMainFotoView->visible = false;
    Coloca_Gadgets();
    for (const Mensaje& m : kMensajes) engine->AddNativeMessageCommand(m.numero, m.comando, this);
    engine->AddNativeTimerCommand(kTimerAnimacion, kComandoAnimacion, this);
    el.btnMute->down = Config != nullptr && bool(Config->Vistas.Volumen_Mute);
    // The toolbar from the engine's main menu: icons alone where there is one, every item's
    // state refreshed from then on.
    if (app->engine.menu) {
        // Each item built here sends menuItemClicked when tapped, and OnCommand then runs the
        // engine entry the item carries.
        TOpcionesMenu opciones;
        opciones.registrar = true;
        opciones.iconos = true;
        opciones.comando = "menuItemClicked";
        Construye_Menu(*el.tlbMainToolBar, *app->engine.menu, opciones);
    }
    Refresca_Estado_Menus();
    Refresca_Estado();
    TPDAUIEngineCommand datos(nullptr, "loadPolivalentDataFields");
    OnCommand(datos);
    StartTimer(kPeriodoEstado);
}

// Puts the program's own drawn gadgets into the boxes the skin reserves for them, so it needs the
// pointers set by Busca_Elementos. The gadgets are created anew at each load and take their
// colours from the box, which lets the skin style them. Only the map view, the scale bar and the
// sign post are kept in el; the other two are not needed by pointer here.
void TPageMain::Coloca_Gadgets()
{
    using E = TPDAUIEngineElement;
    // The map view fills its box and opens the map's context menu on a long press.
    auto* visor = new TGadgetVisor2D(app);
    visor->foregrounds[E::kNormal] = el.boxGadgetVisor2D->foregrounds[E::kNormal];
    el.boxGadgetVisor2D->AddElement(visor, nullptr, nullptr);
    visor->onContextMenuCommand = "showGadgetVisor2DContextMenu";
    visor->flex = 1;
    el.gadgetVisor2D = visor;

    // The scale bar takes its box's look, which the box then leaves to it.
    TPDAUIEngineElementBox& caja = *el.boxGadgetEscalaMapa;
    auto* escala = new TGadgetEscalaMapa(app);
    escala->font = caja.font;
    // Each state's look is copied before it is cleared on the box; the other way round the gadget
    // would get the cleared one. Of the box's border only the style is reset, so its other values
    // stay.
    for (int i = 0; i < E::kNumStates; ++i) {
        escala->backgrounds[i] = caja.backgrounds[i];
        escala->borders[i] = caja.borders[i];
        caja.backgrounds[i] = TPDAUIEngineBackground();
        caja.borders[i].style = TPDAUIEngineBorder::kNone;
    }
    escala->padding = caja.padding;
    // The padding now belongs to the gadget. Left on the box as well it would count twice: a
    // padding of 4 would inset the scale by 8.
    caja.padding.left = caja.padding.top = caja.padding.right = caja.padding.bottom = 0;
    escala->isClickable = caja.isClickable;
    escala->foregrounds[E::kNormal] = caja.foregrounds[E::kNormal];
    el.boxGadgetEscalaMapa->AddElement(escala, nullptr, nullptr);
    escala->flex = 1;
    el.gadgetEscalaMapa = escala;

    // The sign post takes its box's look and sizes, and the box draws nothing of its own.
    TPDAUIEngineElementBox& marco = *el.boxGadgetCartelIndicador;
    auto* cartel = new TGadgetCartelIndicador(app);
    marco.AddElement(cartel, nullptr, nullptr);
    for (int i = 0; i < E::kNumStates; ++i) {
        cartel->borders[i] = marco.borders[i];
        cartel->backgrounds[i] = marco.backgrounds[i];
        cartel->foregrounds[i] = marco.foregrounds[i];
        marco.borders[i] = TPDAUIEngineBorder();
        marco.backgrounds[i] = TPDAUIEngineBackground();
    }
    cartel->font = marco.font;
    cartel->minimumHeight = marco.minimumHeight;
    cartel->minimumWidth = marco.minimumWidth;
    // Unlike the map view and the scale bar, the sign post does not stretch to fill its box, which
    // is why it also takes over the box's minimum sizes.
    cartel->flex = 0;
    el.gadgetCartelIndicador = cartel;

    auto* limite = new TGadgetMaxVelocity(app);
    limite->foregrounds[E::kNormal] = el.boxMaxVelocity->foregrounds[E::kNormal];
    el.boxMaxVelocity->AddElement(limite, nullptr, nullptr);

    auto* maniobra = new TGadgetNextManuobre(app);
    maniobra->flex = 1;
    maniobra->foregrounds[E::kNormal] = el.boxNextManuobre->foregrounds[E::kNormal];
    el.boxNextManuobre->AddElement(maniobra, nullptr, nullptr);
}

// Fills the pointers in el and the context menu pointer. They are valid until the next Detach, so
// code that runs across a reload must read them again from el rather than keep a copy.
void TPageMain::Busca_Elementos()
{
    el.btnZoomIn = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnZoomIn");
    el.btnZoomOut = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnZoomOut");
    el.btn3D = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btn3D");
    // A plain lookup and cast, like the one for boxNextManuobreContainer: the result is null when
    // the skin has no such element or has it with another type, so every use must test it.
    el.btnAutoCenter = dynamic_cast<TPDAUIEngineElementButton*>(FindElement("btnAutoCenter"));
    el.btnMute = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnMute");
    el.btnChangeView = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnChangeView");
    ctmContextMenu = Elemento_Pagina<TPDAUIEngineElementMenu>(*this, "ctmContextMenu");
    el.boxGadgets = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxGadgets");
    el.boxGadgetVisor2D = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxGadgetVisor2D");
    el.boxPolivalentDataTemplate = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxPolivalentDataTemplate");
    el.boxGadgetEscalaMapa = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxGadgetEscalaMapa");
    el.boxGadgetCartelIndicador = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxGadgetCartelIndicador");
    el.boxAutoHideMessage = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxAutoHideMessage");
    el.lblAutoHideMessage = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblAutoHideMessage");
    el.tlbMainToolBar = Elemento_Pagina<TPDAUIEngineElementToolBar>(*this, "tlbMainToolBar");
    el.lblCurrentName = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblCurrentName");
    el.btnViewMaps = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnViewMaps");
    el.lblNavigationNextDistance = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblNavigationNextDistance");
    el.lblNavigationNextDistanceUnits =
        Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblNavigationNextDistanceUnits");
    el.boxNavigationNextDistance = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxNavigationNextDistance");
    el.pgbLevelSatellite = Elemento_Pagina<TPDAUIEngineElementProgressBar>(*this, "pgbLevelSatellite");
    el.imgSatellite = Elemento_Pagina<TPDAUIEngineElementImageBox>(*this, "imgSatellite");
    el.imgBattery = Elemento_Pagina<TPDAUIEngineElementImageBox>(*this, "imgBattery");
    el.imgBatteryAC = Elemento_Pagina<TPDAUIEngineElementImageBox>(*this, "imgBatteryAC");
    el.pgbLevelBattery = Elemento_Pagina<TPDAUIEngineElementProgressBar>(*this, "pgbLevelBattery");
    el.boxMainFotoView = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxMainFotoView");
    el.boxSatellites = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxSatellites");
    el.boxNavigation = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxNavigation");
    el.boxNavigationHead = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxNavigationHead");
    el.boxMaxVelocity = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxMaxVelocity");
    el.boxValues = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxValues");
    el.boxValuesTemplate = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxValuesTemplate");
    el.boxMenu = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxMenu");
    el.sliderBox = Elemento_Pagina<TPDAUIEngineElementSliderBox>(*this, "sliderBox");
    el.lblVisorStatus = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblVisorStatus");
    el.pgbVisorLoadingProgress = Elemento_Pagina<TPDAUIEngineElementProgressBar>(*this, "pgbVisorLoadingProgress");
    el.boxNextManuobre = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxNextManuobre");
    el.boxNextManuobreContainer = dynamic_cast<TPDAUIEngineElementBox*>(FindElement("boxNextManuobreContainer"));
}

// Clears the pointers first, then unbinds the messages and the animation timer while the engine
// pointer can still be used, and leaves the tree to the base class last. The arrows mode and the
// first-load flag are not reset here, so both survive a Reload.
void TPageMain::Detach()
{
    // The items and elements go with the tree.
    itemsEstado.Vacia(false);
    el = TElementosMain();
    ctmContextMenu = nullptr;
    if (engine) {
        for (const Mensaje& m : kMensajes) engine->RemoveNativeMessageCommand(m.numero, this);
        engine->RemoveNativeTimerCommand(kTimerAnimacion);
    }
    TPDAUIEngineElementPage::Detach();
}

// Acts only in arrows mode and with a viewer; otherwise, and for other keys, the base class gets
// the key. Arrows pan the map, Enter and Space open the context menu at the centre cross.
void TPageMain::OnKeyDown(int32_t key, bool& handled)
{
    TVisor_VelantisPocket* visor = app->engine.visor;
    if (!modoFlechas || !visor) return TPDAUIEngineElementPage::OnKeyDown(key, handled);
    // The centre cross on the screen: the viewer's point inside the map view's box.
    int32_t x = visor->Cruz_Centro().x, y = visor->Cruz_Centro().y;
    switch (key) {
    case TCruzCursor::kIzquierda:
    case TCruzCursor::kArriba:
    case TCruzCursor::kDerecha:
    case TCruzCursor::kAbajo: {
        // Indexed by the key's distance from kIzquierda: left is 0, up 1, right 2 and down 3. The
        // table must keep the order of the key constants, which have to be consecutive.
        static const int kComandas[] = {Command_Vistas_Pan_Izquierda, Command_Vistas_Pan_Arriba,
                                        Command_Vistas_Pan_Derecha, Command_Vistas_Pan_Abajo};
        app->ExecuteCommand(kComandas[key - TCruzCursor::kIzquierda], nullptr);
        // After the pan the viewer gets a press and a release at the cross, as if the user had
        // tapped the point now under it. The coordinates are the viewer's own, without the box's
        // offset.
        visor->MouseDown(x, y, 1);
        visor->MouseUp(x, y, 0);
        Invalidate();
        handled = true;
        return;
    }
    case kTeclaEnter:
    case kTeclaEspacio:
        // The menu needs page coordinates while the cross is relative to the map's box, so the
        // box's corner is added: a cross at (120, 160) in a box at (0, 40) gives (120, 200).
        if (auto* caja = el.boxGadgetVisor2D) {
            TRectIG r;
            caja->GetAbsoluteRect(r);
            x += r.left;
            y += r.top;
        }
        Muestra_Menu_Contextual(x, y);
        handled = true;
        return;
    default:
        return TPDAUIEngineElementPage::OnKeyDown(key, handled);
    }
}

// Rebuilds the photo box from nothing on each call. With show equal to 1 it gets an optional
// caption and the image; any other value leaves it empty and hidden. The result is true in every
// case, also when the page has no such box.
bool TPageMain::Foto_View(int show, const char* file, const char* caption)
{
    if (auto* caja = el.boxMainFotoView) {
        caja->DeleteAllElements();
        caja->visible = show == 1;
        if (show == 1) {
            const int32_t borde = 2 * caja->borders[kNormal].width;
            // The room inside the border and the padding, not below zero: a box 240 wide with a
            // border of 2 and a padding of 5 on each side leaves 240 - 4 - 10 = 226.
            const int32_t w = std::max(0, caja->width - borde - caja->padding.left - caja->padding.right);
            int32_t h = caja->height - borde - caja->padding.top - caja->padding.bottom;
            if (caption && *caption) {
                auto* etiqueta = new TPDAUIEngineElementLabel();
                etiqueta->label = caption;
                etiqueta->font.name = caja->font.name;
                etiqueta->font.size = caja->font.size;
                etiqueta->font.bold = caja->font.bold;
                etiqueta->foregrounds[kNormal] = caja->foregrounds[kNormal];
                caja->AddElement(etiqueta, nullptr, nullptr);
                // The caption takes one line of the font plus the inner gap from the image's
                // height. A null or empty caption takes nothing.
                h -= caja->font.size + caja->padding.inner;
            }
            // Clamped only here, because the caption's share may also push the height of a small
            // box below zero.
            h = std::max(0, h);
            auto* imagen = new TPDAUIEngineElementImageBox();
            imagen->imageName = file ? file : "";
            // Equal minimum and maximum pin the image to the computed size, whatever the size of
            // the picture itself.
            imagen->minimumWidth = imagen->maximumWidth = w;
            imagen->minimumHeight = imagen->maximumHeight = h;
            caja->AddElement(imagen, nullptr, nullptr);
        }
        Relayout();
    }
    Invalidate();
    return true;
}

// Shows a short message in its own box; the text is a key such as {H28} that the engine
// translates. Without the box, the label or an engine it does nothing, which covers the time after
// Detach.
void TPageMain::Mensaje_Transitorio(const char* text)
{
    auto* caja = el.boxAutoHideMessage;
    auto* etiqueta = el.lblAutoHideMessage;
    if (!caja || !etiqueta || !engine) return;
    etiqueta->label = engine->Translate(text);
    caja->visible = true;
    // The timer is stopped before it is started again, so a message that replaces another stays
    // for its full time instead of the remainder of the first one's.
    caja->StopTimer();
    caja->StartTimer(caja->timerTimeout);
    Relayout();
    Invalidate();
}

// Builds the page again in place, for a change of skin or mode. The engine and the bounds are
// copied before Detach so that they are at hand for Load and SetBounds afterwards. The old
// elements are gone after this call, along with any pointer to them.
void TPageMain::Reload()
{
    TPDAUIEngine* const motor = engine;
    const int32_t l = left, t = top, w = width, h = height;
    Detach();
    Load(motor, this, nullptr, nullptr, nullptr);
    SetBounds(l, t, w, h);
    Invalidate();
}

// Runs the command at once, before returning, and not through the message queue. It has no sender,
// which matters to branches that look at one.
void TPageMain::Manda(const char* comando)
{
    TPDAUIEngineCommand c(nullptr, comando);
    OnCommand(c);
}

void TPageMain::Refresca_Todo()
{
    Refresca_Estado_Menus();
    Refresca_Estado();
    Invalidate();
}

// Only the lowest bit of the skin mode counts: going from 0 to 1 asks for a reload, going from 0
// to 2 does not.
bool TPageMain::Desactualizada() const
{
    return !engine || std::strcmp(engine->skinName.c_str(), carga.skin.c_str()) != 0 ||
           engine->screenMode != carga.modoPantalla || (engine->skinMode & 1) != (carga.modoSkin & 1);
}

void TPageMain::OnTimer()
{
    Refresca_Estado();
    // The status is refreshed on every tick, but the repaint waits for a tick at which the engine
    // allows it.
    if (app->engine.IsOkToRepaint()) Invalidate();
}

// The progress is brought up to date before the base class draws, so this same paint already shows
// it.
void TPageMain::Paint(IDC& dc, int32_t x, int32_t y)
{
    Refresca_Progreso_Visor();
    TPDAUIEngineElementPage::Paint(dc, x, y);
}

// The first branch that matches the name takes the command. Only the last branch clears handled,
// so a command that is recognised but does nothing still counts as handled. Many branches test the
// viewer and the engine, as either may be null.
void TPageMain::OnCommand(TPDAUIEngineCommand& c)
{
    if (engine) engine->Log(c.name.c_str(), 0);
    TVisor_VelantisPocket* visor = app->engine.visor;
    if (Es(c, "load")) {
        // The start-up work happens once in the life of the page; a load command after that, also
        // following a Reload, does nothing.
        if (primeraCarga) return;
        primeraCarga = true;
        // Without a configuration the advice is shown. When it is turned off, the viewer goes
        // straight to its automatic opening.
        if (Config == nullptr || bool(Config->Windows.Show_Warning))
            Manda("showPageAdvice");
        else if (visor)
            visor->Carga_AutoOpen2();
    } else if (Es(c, "showPageAdvice")) {
        // Nobody could read or answer the advice: it is taken as accepted, as a box without a
        // window answers its default button.
        if (!plat::ShowsWindows()) {
            std::fprintf(stderr, "advice: accepted, as no window shows it\n");
            if (visor) visor->Carga_AutoOpen2();
            return;
        }
        auto* aviso = new TPageAdvice(app);
        aviso->endCommand = TPDAUIEngineCommand(this, "showPageAdviceEnd");
        if (engine) engine->ShowPage(aviso);
    } else if (Es(c, "WM_POSTIEMPOREAL")) {
        // The status and the picture are renewed only when the viewer answers that the message
        // changed something for it, which spares repaints while such messages stream in.
        if (visor && visor->MsgTiempoReal(c.wParam, reinterpret_cast<void*>(intptr_t(c.lParam)))) {
            Refresca_Estado();
            Invalidate();
        }
    } else if (Es(c, "WM_ACTU_FRAME_GRAFICAS") || Es(c, "WM_ACTU_PINTA_POLIVALENTE")) {
        // Consumed without action.
    } else if (Es(c, "WM_CANCEL_MOVINGMAP_DEMO")) {
        if (visor && app->engine.ControlFlota_EsActivo()) {
            visor->CancelMovingMap();
            Refresca_Estado_Menus();
        }
    } else if (Es(c, "WM_CHART_REPINTAR_REMOTE")) {
        if (el.gadgetVisor2D) el.gadgetVisor2D->Invalidate();
    } else if (Es(c, "WM_VELANTIS_API")) {
        if (visor) visor->Ejec_Velantis_API(uint32_t(c.wParam), uint32_t(c.lParam));
    } else if (Es(c, kComandoAnimacion)) {
        if (visor) visor->Msg_Timer_Play();
        Refresca_Estado();
        Invalidate();
    } else if (Es(c, "WM_CLOSE")) {
        app->ExecuteCommand(Command_Archivo_Salir, nullptr);
    } else if (Es(c, "refreshProgress")) {
        app->Refresca_Progreso();
    } else if (Es(c, "refreshChecks")) {
        app->Refresca_Checks();
    } else if (Es(c, "actuChecksGlobal")) {
        Refresca_Todo();
    } else if (Es(c, "datosModificados")) {
        Refresca_Estado();
        Invalidate();
    } else if (Es(c, "refresh")) {
        Refresca_Estado();
        // This is also where the menu and the map manager pages end, so a quit asked for there
        // closes this page before anything else is rebuilt.
        if (engine && engine->quit) {
            Close(1);
            return;
        }
        // The data panels are rebuilt only when they were marked as changed, while the menus, the
        // status and the picture are renewed on each refresh.
        if (app->dataPanelsChanged) Manda("loadPolivalentDataFields");
        Refresca_Todo();
    } else if (Es(c, "showSatellitesPage")) {
        auto* satelites = new TPageSatellites(app);
        satelites->endCommand = TPDAUIEngineCommand(this, "showSatellitesPageEnd", 0, 0);
        if (engine) engine->ShowPage(satelites);
    } else if (Es(c, "viewMaps")) {
        auto* mapas = new TPageMenuMapManager(app);
        mapas->endCommand = TPDAUIEngineCommand(this, "refresh");
        if (engine) engine->ShowPage(mapas);
    } else if (Es(c, "showMenu")) {
        auto* menu = new TPageMenu(app);
        menu->endCommand = TPDAUIEngineCommand(this, "refresh");
        if (engine) engine->ShowPage(menu);
    } else if (Es(c, "showSatellitesPageEnd") || Es(c, "showEventsTMCEnd")) {
        Manda("refresh");
    } else if (Es(c, "showPageAdviceEnd")) {
        // The warning declined: the program ends when the viewer agrees.
        if (c.answer == 0 && visor && visor->Pide_Salir(true)) {
            // Reached only with the answer 0 and the viewer's consent. If the viewer refuses, the
            // page simply stays open.
            if (engine) engine->Quit();
            Close(1);
        }
    } else if (Es(c, "loadPolivalentDataFields")) {
        Carga_Paneles_Datos();
    } else if (Es(c, "changeView")) {
        Cambia_Vista();
    } else if (std::strncmp(c.name.c_str(), kComandoCampoElegido, sizeof(kComandoCampoElegido) - 1) == 0) {
        Campo_Elegido(c);
    } else if (Es_De_Otra_Pagina(c)) {
        // Handled by pages the program does not have yet: nothing happens.
    } else if (Es(c, "repaint")) {
        // The end of a held button: the full paint again.
        if (engine) engine->quickRepaint = false;
        Invalidate();
    } else if (const Movimiento* m = Busca_Movimiento(c)) {
        // A zoom is quick while its button is held; a pan always.
        if (engine) engine->quickRepaint = m->mensaje ? c.sender && c.sender->pressed : true;
        // Only a zoom that succeeded shows its message and refreshes the status; the repaint below
        // happens even when the command failed.
        if (app->ExecuteCommand(m->numero, nullptr, c.elapsed) && m->mensaje) {
            Mensaje_Transitorio(m->mensaje);
            Refresca_Estado();
        }
        Invalidate();
    } else if (const Accion* accion = Busca_Accion(c)) {
        if (app->ExecuteCommand(accion->numero, nullptr)) {
            if (accion->mensaje) Mensaje_Transitorio(accion->mensaje);
            if (accion->menus) Refresca_Estado_Menus();
            Refresca_Estado();
            Invalidate();
        }
    } else if (Es(c, "change3Dmode")) {
        if (app->ExecuteCommand(Command_MovingMap_269, nullptr)) {
            Refresca_Estado();
            // The button is read after the status refresh, so that the message follows the state
            // the command left behind and not the one before it.
            Mensaje_Transitorio(el.btn3D && el.btn3D->down ? "{R156}" : "{G134}");
            Invalidate();
        }
    } else if (Es(c, "changeNightDay")) {
        if (app->ExecuteCommand(Command_Vistas_Night_Day, nullptr)) Reload();
    } else if (Es(c, "changeOnRoadOffRoad")) {
        if (app->ExecuteCommand(Command_MovingMap_OnRoad_OffRoad, nullptr)) {
            // The message goes on the reloaded page, which would otherwise drop it.
            const bool fuera = Config != nullptr && Config->TiempoReal.OffRoadOnRoadMode.GetValor() == 0;
            // The mode is read once, after the command has changed it; 0 is the same value that
            // makes Load show the toolbar.
            Reload();
            Mensaje_Transitorio(fuera ? "{G167}" : "{G166}");
        }
    } else if (Es(c, "changePanningRotating")) {
        // Rotating while panning is ticked, panning otherwise.
        int tipo = 0;
        // The defaults hold when there is no viewer or no data: nothing is ticked, so the command
        // becomes changePanning.
        bool marcado = false, visible = true, activo = true;
        if (visor && app->engine.datos)
            Obten_Estado_Boton(Command_Vistas_105, tipo, marcado, visible, activo, *visor, *app->engine.datos, nullptr);
        Manda(marcado ? "changeRotating" : "changePanning");
    } else if (Es(c, "muteOnOff")) {
        if (engine) {
            // The new state is the opposite of the engine's, not of the button's, so a button that
            // had fallen out of step is corrected by the same tap.
            const bool mudo = !engine->GetSoundMute();
            engine->SetSoundMute(mudo);
            if (el.btnMute) el.btnMute->down = mudo;
            Mensaje_Transitorio(mudo ? "{G156}" : "{G157}");
        }
        Refresca_Todo();
    } else if (Es(c, "hideMainFotoView")) {
        Foto_View(0, "", "");
    } else if (Es(c, "changeMovingMapArrows")) {
        HideAllPopups();
        if (visor) visor->Ejecuta_Comanda(Command_Vistas_Cursor_Teclas, 0, "", 0);
        // OnKeyDown reads this flag. The focus then goes to the map view, away from whichever
        // button had it.
        modoFlechas = !modoFlechas;
        Mensaje_Transitorio(modoFlechas ? "{R154}" : "{R155}");
        if (el.gadgetVisor2D) SetFocus(el.gadgetVisor2D);
        Invalidate();
    } else if (Es(c, "showGadgetVisor2DContextMenu")) {
        // The map view's long press, at its screen point.
        Muestra_Menu_Contextual(c.lParam, c.wParam);
    } else if (Es(c, "menuItemClicked")) {
        // A menu item carrying an engine entry: its command with its parameter text, answered
        // by "menuItemClickedEnd" with the item.
        auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(c.sender);
        if (item && item->comanda) {
            // The item travels in the end command's data, so the end branch knows which entry ran.
            // Items without an engine entry are ignored.
            TPDAUIEngineCommand fin(this, "menuItemClickedEnd", item);
            app->ExecuteCommand(item->comanda->comanda, &fin, -1, item->comanda->param.c_str());
        }
    } else if (Es(c, "menuItemClickedEnd")) {
        // The cast is unchecked and relies on menuItemClicked being what puts an item in the data
        // of this command.
        const auto* item = static_cast<const TPDAUIEngineElementMenuItem*>(c.data);
        if (!c.answer) {
            // The command failed: nothing changes.
        } else if (engine && engine->quit) {
            Close(1);
        } else if (item && item->comanda && item->comanda->comanda == Command_Archivo_Salir) {
            if (visor && visor->Pide_Salir(true)) {
                if (engine) engine->Quit();
                Close(1);
            }
        } else {
            // The reload waits for the queue: the item and the toolbar it lies in are still
            // handling the tap, and a reload deletes them.
            Refresca_Estado_Menus();
            Refresca_Estado();
            auto* ventana = dynamic_cast<TPDAUIEngineWinCE*>(engine);
            // One reload message at most waits in the queue, and reloadPage tests again when it
            // arrives, so several quick changes do not rebuild the page more than needed.
            if (Desactualizada() && ventana && ventana->mainWindow)
                plat::PostMessageUnlessQueued(ventana->mainWindow, kMsgRecarga, 0, 0);
            Invalidate();
        }
    } else if (std::strncmp(c.name.c_str(), kComandoReciente, sizeof(kComandoReciente) - 1) == 0) {
        // The recent file at the position that follows the name: engine command 510 + N. A name
        // without a position of the list does nothing.
        const char* n = c.name.c_str() + sizeof(kComandoReciente) - 1;
        char* fin = nullptr;
        const long i = std::strtol(n, &fin, 10);
        // The digit test refuses what strtol would accept, such as an empty rest, a sign or a
        // leading blank, and the end test refuses trailing text like 3x. So openRecentFile3 runs
        // Command_Archivo_Recent_0 + 3, while a number too large for the list, even one that
        // strtol clips, fails the upper bound.
        if (*n >= '0' && *n <= '9' && *fin == 0 && i < kNumRecientes &&
            app->ExecuteCommand(Command_Archivo_Recent_0 + int(i), nullptr))
            Refresca_Todo();
    } else if (Es(c, "reloadPage")) {
        // Tested again on arrival, since the page may have been reloaded between the posting and
        // now.
        if (Desactualizada()) Reload();
    } else if (Es(c, "quitSignal")) {
        // SIGINT or SIGTERM: the program ends through its loop, with no question.
        if (engine) engine->Quit();
    } else {
        c.handled = 0;
    }
}
