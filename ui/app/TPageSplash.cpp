#include "ui/app/TPageSplash.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "core/TVisor_VelantisPocket.h"
#include "graphics/DibIG.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

namespace {

// A size in pixels from a product or quotient of the page's sides and the picture's ratio, held
// within what an element's size holds.
int32_t Lado(double v) { return int32_t(std::min(v, double(INT32_MAX))); }

}  // namespace

TPageSplash::TPageSplash(TSkyrelApp* app) : TPDAUIEngineElementPage(app->uiEngine), app(app) {}

TPageSplash::~TPageSplash() = default;

void TPageSplash::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                       TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageSplash");
    lblVersion = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblVersion");
    boxImage = dynamic_cast<TPDAUIEngineElementBox*>(FindElement("boxImage"));
    if (boxImage && boxImage->backgrounds[kNormal].kind == TPDAUIEngineBackground::kNone) {
        DString fichero;
        app->FindSplashImage(fichero);
        if (TDibIG* imagen = fichero.IsEmpty() ? nullptr : resources.GetImage(fichero.c_str())) {
            TPDAUIEngineBackground& fondo = boxImage->backgrounds[kNormal];
            fondo.kind = TPDAUIEngineBackground::kStretched;
            fondo.imageName = fichero;
            fondo.image = imagen;
        }
    }
    lblVersion->label = DString("v. ") + app->version;
}

void TPageSplash::SetBounds(int32_t x, int32_t y, int32_t w, int32_t h)
{
    const TDibIG* imagen = boxImage ? boxImage->backgrounds[kNormal].image : nullptr;
    // A picture without rows has no proportions to keep.
    if (imagen && h > 0 && imagen->Height() != 0) {
        const float ratio = float(imagen->Width()) / float(std::abs(double(imagen->Height())));
        if (ratio > 0) {
            int32_t bw, bh;
            if (h < w) {
                bh = h;
                bw = Lado(double(h) * ratio);
                if (bw > w) {
                    bw = w;
                    bh = Lado(double(w) / ratio);
                }
            } else {
                bw = w;
                bh = Lado(double(w) / ratio);
                if (bh > h) {
                    bh = h;
                    bw = Lado(double(h) * ratio);
                }
            }
            boxImage->minimumWidth = boxImage->maximumWidth = bw;
            boxImage->minimumHeight = boxImage->maximumHeight = bh;
        }
    }
    TPDAUIEngineElementPage::SetBounds(x, y, w, h);
}

void TPageSplash::OnTimer()
{
    if (!initialisationPending) return;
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
        if (!timerRunning) StartTimer(kPeriodoMs);
    } else if (c.name == "loadEnd") {
        if (app->engine.visor) app->engine.visor->Carga_AutoOpen1(app->commandLine);
        Close(1);
    } else {
        c.handled = 0;
    }
}
