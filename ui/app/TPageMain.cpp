#include "ui/app/TPageMain.h"

#include <cstdint>
#include <cstring>

#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "ui/app/TSkyrelApp.h"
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
constexpr const char* kComandoAnimacion = "VISOR2D_ANIMACION";

bool Es(const TPDAUIEngineCommand& c, const char* name) { return std::strcmp(c.name.c_str(), name) == 0; }

}  // namespace

TPageMain::TPageMain(TSkyrelApp* app) : TPDAUIEngineElementPage(app->uiEngine), app(app) {}

void TPageMain::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                     TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(engine, page, parent, node, stream);
    OpenPage(engine, this, nullptr, "pageMain");
    for (const Mensaje& m : kMensajes) engine->AddNativeMessageCommand(m.numero, m.comando, this);
    engine->AddNativeTimerCommand(kTimerAnimacion, kComandoAnimacion, this);
}

void TPageMain::Detach()
{
    if (engine) {
        for (const Mensaje& m : kMensajes) engine->RemoveNativeMessageCommand(m.numero, this);
        engine->RemoveNativeTimerCommand(kTimerAnimacion);
    }
    TPDAUIEngineElementPage::Detach();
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
        if (visor && app->engine.ControlFlota_EsActivo()) visor->CancelMovingMap();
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
    } else if (Es(c, "quitSignal")) {
        // SIGINT or SIGTERM: the program ends through its loop, with no question.
        if (engine) engine->Quit();
    } else {
        c.handled = 0;
    }
}
