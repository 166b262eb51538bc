#include "ui/app/TPageMain.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/TConfigRecent.h"
#include "core/TCruzCursor.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "data/TVectorComandas.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The window messages the page receives as commands, in the order Load binds them.
struct Mensaje {
    uint32_t numero;
    const char* comando;
};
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
};
// The keys that open the context menu in arrows mode.
constexpr int32_t kTeclaEnter = 13;
constexpr int32_t kTeclaEspacio = 32;
constexpr const char* kComandoAnimacion = "VISOR2D_ANIMACION";
// The command of a recent file's item, followed by its position in the list.
constexpr char kComandoReciente[] = "openRecentFile";

// The zoom and pan commands of the skin with their engine commands and, for the zooms, the
// message a success shows.
struct Movimiento {
    const char* comando;
    int numero;
    const char* mensaje;  // null for the pans
};
const Movimiento kMovimientos[] = {
    {"zoomIn", Command_Vistas_101, "{H28}"},
    {"zoomOut", Command_Vistas_102, "{H29}"},
    {"moveMapLeft", Command_Vistas_Pan_Izquierda, nullptr},
    {"moveMapRight", Command_Vistas_Pan_Derecha, nullptr},
    {"moveMapUp", Command_Vistas_Pan_Arriba, nullptr},
    {"moveMapDown", Command_Vistas_Pan_Abajo, nullptr},
};

bool Es(const TPDAUIEngineCommand& c, const char* name) { return std::strcmp(c.name.c_str(), name) == 0; }

// The commands of the menu, data panel, satellites, map manager and warning pages, which the
// program does not have yet, and the traffic events page, which does nothing.
bool Es_De_Otra_Pagina(const TPDAUIEngineCommand& c)
{
    for (const char* n : {"showMenu", "changeView", "loadPolivalentDataFields", "showSatellitesPage", "viewMaps",
                          "showPageAdvice", "showEventsTMCPage"})
        if (Es(c, n)) return true;
    return false;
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

void TPageMain::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                     TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(engine, page, parent, node, stream);
    itemsEstado.Vacia(false);
    OpenPage(engine, this, nullptr, "pageMain");
    ctmContextMenu = dynamic_cast<TPDAUIEngineElementMenu*>(FindElement("ctmContextMenu"));
    if (ctmContextMenu) ctmContextMenu->visible = false;
    // The toolbar from the engine's main menu: icons alone where there is one, every item's
    // state refreshed from then on.
    auto* barra = dynamic_cast<TPDAUIEngineElementToolBar*>(FindElement("tlbMainToolBar"));
    if (barra && app->engine.menu) {
        TOpcionesMenu opciones;
        opciones.registrar = true;
        opciones.iconos = true;
        opciones.comando = "menuItemClicked";
        Construye_Menu(*barra, *app->engine.menu, opciones);
    }
    Refresca_Estado_Menus();
    for (const Mensaje& m : kMensajes) engine->AddNativeMessageCommand(m.numero, m.comando, this);
    engine->AddNativeTimerCommand(kTimerAnimacion, kComandoAnimacion, this);
}

void TPageMain::Detach()
{
    // The items go with the tree.
    itemsEstado.Vacia(false);
    ctmContextMenu = nullptr;
    if (engine) {
        for (const Mensaje& m : kMensajes) engine->RemoveNativeMessageCommand(m.numero, this);
        engine->RemoveNativeTimerCommand(kTimerAnimacion);
    }
    TPDAUIEngineElementPage::Detach();
}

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
        static const int kComandas[] = {Command_Vistas_Pan_Izquierda, Command_Vistas_Pan_Arriba,
                                        Command_Vistas_Pan_Derecha, Command_Vistas_Pan_Abajo};
        app->ExecuteCommand(kComandas[key - TCruzCursor::kIzquierda], nullptr);
        visor->MouseDown(x, y, 1);
        visor->MouseUp(x, y, 0);
        Invalidate();
        handled = true;
        return;
    }
    case kTeclaEnter:
    case kTeclaEspacio:
        if (auto* caja = FindElement("boxGadgetVisor2D")) {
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

bool TPageMain::Foto_View(int show, const char* file, const char* caption)
{
    if (auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(FindElement("boxMainFotoView"))) {
        caja->DeleteAllElements();
        caja->visible = show == 1;
        if (show == 1) {
            const int32_t borde = 2 * caja->borders[kNormal].width;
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
                h -= caja->font.size + caja->padding.inner;
            }
            h = std::max(0, h);
            auto* imagen = new TPDAUIEngineElementImageBox();
            imagen->imageName = file ? file : "";
            imagen->minimumWidth = imagen->maximumWidth = w;
            imagen->minimumHeight = imagen->maximumHeight = h;
            caja->AddElement(imagen, nullptr, nullptr);
        }
        Relayout();
    }
    Invalidate();
    return true;
}

void TPageMain::Mensaje_Transitorio(const char* text)
{
    auto* caja = FindElement("boxAutoHideMessage");
    auto* etiqueta = FindElement("lblAutoHideMessage");
    if (!caja || !etiqueta || !engine) return;
    etiqueta->label = engine->Translate(text);
    caja->visible = true;
    caja->StopTimer();
    caja->StartTimer(caja->timerTimeout);
    Relayout();
    Invalidate();
}

void TPageMain::Reload()
{
    TPDAUIEngine* const motor = engine;
    const int32_t l = left, t = top, w = width, h = height;
    Detach();
    Load(motor, this, nullptr, nullptr, nullptr);
    SetBounds(l, t, w, h);
    Invalidate();
}

void TPageMain::OnCommand(TPDAUIEngineCommand& c)
{
    if (engine) engine->Log(c.name.c_str(), 0);
    TVisor_VelantisPocket* visor = app->engine.visor;
    if (Es(c, "load")) {
        if (visor) visor->Carga_AutoOpen2();
    } else if (Es(c, "WM_POSTIEMPOREAL")) {
        if (visor && visor->MsgTiempoReal(c.wParam, reinterpret_cast<void*>(intptr_t(c.lParam)))) Invalidate();
    } else if (Es(c, "WM_ACTU_FRAME_GRAFICAS") || Es(c, "WM_ACTU_PINTA_POLIVALENTE")) {
        // Consumed without action.
    } else if (Es(c, "WM_CANCEL_MOVINGMAP_DEMO")) {
        if (visor && app->engine.ControlFlota_EsActivo()) {
            visor->CancelMovingMap();
            Refresca_Estado_Menus();
        }
    } else if (Es(c, "WM_CHART_REPINTAR_REMOTE")) {
        Invalidate();
    } else if (Es(c, "WM_VELANTIS_API")) {
        if (visor) visor->Ejec_Velantis_API(uint32_t(c.wParam), uint32_t(c.lParam));
    } else if (Es(c, kComandoAnimacion)) {
        if (visor) visor->Msg_Timer_Play();
        Invalidate();
    } else if (Es(c, "WM_CLOSE")) {
        app->ExecuteCommand(Command_Archivo_Salir, nullptr);
    } else if (Es(c, "refreshProgress")) {
        app->Refresca_Progreso();
    } else if (Es(c, "actuChecksGlobal")) {
        Refresca_Estado_Menus();
        Invalidate();
    } else if (Es(c, "datosModificados")) {
        Invalidate();
    } else if (Es_De_Otra_Pagina(c)) {
        // Handled by pages the program does not have yet: nothing happens.
    } else if (Es(c, "repaint")) {
        // The end of a held button: the full paint again.
        if (engine) engine->quickRepaint = false;
        Invalidate();
    } else if (const Movimiento* m = Busca_Movimiento(c)) {
        // A zoom is quick while its button is held; a pan always.
        if (engine) engine->quickRepaint = m->mensaje ? c.sender && c.sender->pressed : true;
        if (app->ExecuteCommand(m->numero, nullptr, c.elapsed) && m->mensaje) Mensaje_Transitorio(m->mensaje);
        Invalidate();
    } else if (Es(c, "hideMainFotoView")) {
        Foto_View(0, "", "");
    } else if (Es(c, "changeMovingMapArrows")) {
        HideAllPopups();
        if (visor) visor->Ejecuta_Comanda(Command_Vistas_Cursor_Teclas, 0, "", 0);
        modoFlechas = !modoFlechas;
        Mensaje_Transitorio(modoFlechas ? "{R154}" : "{R155}");
        Invalidate();
    } else if (Es(c, "showGadgetVisor2DContextMenu")) {
        // The map view's long press, at its screen point.
        Muestra_Menu_Contextual(c.lParam, c.wParam);
    } else if (Es(c, "menuItemClicked")) {
        // A menu item carrying an engine entry: its command with its parameter text, answered
        // by "menuItemClickedEnd" with the item.
        auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(c.sender);
        if (item && item->comanda) {
            TPDAUIEngineCommand fin(this, "menuItemClickedEnd", item);
            app->ExecuteCommand(item->comanda->comanda, &fin, -1, item->comanda->param.c_str());
        }
    } else if (Es(c, "menuItemClickedEnd")) {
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
            Refresca_Estado_Menus();
            Invalidate();
        }
    } else if (std::strncmp(c.name.c_str(), kComandoReciente, sizeof(kComandoReciente) - 1) == 0) {
        // The recent file at the position that follows the name: engine command 510 + N. A name
        // without a position of the list does nothing.
        const char* n = c.name.c_str() + sizeof(kComandoReciente) - 1;
        char* fin = nullptr;
        const long i = std::strtol(n, &fin, 10);
        if (*n >= '0' && *n <= '9' && *fin == 0 && i < kNumRecientes &&
            app->ExecuteCommand(Command_Archivo_Recent_0 + int(i), nullptr)) {
            Refresca_Estado_Menus();
            Invalidate();
        }
    } else if (Es(c, "quitSignal")) {
        // SIGINT or SIGTERM: the program ends through its loop, with no question.
        if (engine) engine->Quit();
    } else {
        c.handled = 0;
    }
}
