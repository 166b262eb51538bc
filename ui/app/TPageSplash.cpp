/*
 * Starts the engine from a timer tick instead of from Load. "load" sets initialisationPending and
 * starts the timer, the first tick runs InitEngine, and success leads through "loadEnd" to closing
 * with 1.
 */
#include "ui/app/TPageSplash.h"

#include "core/TVisor_VelantisPocket.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/ImagenArranque.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

TPageSplash::TPageSplash(TSkyrelApp* app) : TPDAUIEngineElementPage(app->uiEngine), app(app) {}

TPageSplash::~TPageSplash() = default;

void TPageSplash::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                       TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageSplash");
    lblVersion = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblVersion");
    boxImage = dynamic_cast<TPDAUIEngineElementBox*>(FindElement("boxImage"));
    // The picture box is optional, so it is looked up with a plain cast that gives null when it is
    // absent or of another type.
    if (boxImage) Pon_Imagen_Arranque(*app, resources, *boxImage, false);
    lblVersion->label = DString("v. ") + app->version;
}

void TPageSplash::SetBounds(int32_t x, int32_t y, int32_t w, int32_t h)
{
    Ajusta_Imagen_Arranque(boxImage, w, h);
    TPDAUIEngineElementPage::SetBounds(x, y, w, h);
}

void TPageSplash::OnTimer()
{
    if (!initialisationPending) return;
    // Cleared before InitEngine runs, so a tick arriving during the start returns at once and does
    // not start the engine a second time.
    initialisationPending = false;
    engineReady = app->InitEngine();
    StopTimer();
    if (!engineReady) {
        Close(0);
        return;
    }
    RaiseCommand("loadEnd");
}

void TPageSplash::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load") {
        initialisationPending = true;
        // A repeated "load" sets the flag again but leaves a running timer alone.
        if (!timerRunning) StartTimer(kPeriodoMs);
    } else if (c.name == "loadEnd") {
        if (app->engine.visor) app->engine.visor->Carga_AutoOpen1(app->commandLine);
        Close(1);
    } else {
        c.handled = 0;
    }
}
