// The main map page over its skin page file: byte 0 chooses on-road or off-road (bit 0) and
// navigation (bit 1); byte 1 the screen's height in steps of 8 pixels; the rest is pageMain's XML,
// written as the default skin's page file. Whatever the file lacks or holds, every required
// element the page works with is on the page (a stand-in when the skin has none of its class) and
// an optional one is on the page or absent; the gadgets sit in their boxes; then the status is
// refreshed, the page's commands run, it is laid out at sizes from none to 4,000 pixels, painted,
// and reloaded.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "../graphics/IDCPrueba.h"
#include "FuzzSupport.h"
#include "PaginasFuzz.h"
#include "base/TConfig.h"
#include "ui/app/TGadgetCartelIndicador.h"
#include "ui/app/TGadgetEscalaMapa.h"
#include "ui/app/TGadgetVisor2D.h"
#include "ui/app/TPageMain.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"
#include "ui/framework/TPDAUIEngineElementSliderBox.h"

namespace {


// The main page with navigation chosen by the input.
class PaginaFuzz : public TPageMain {
public:
    using TPageMain::TPageMain;
    bool navegando = false;

protected:
    bool Navegando() override { return navegando; }
};


void Comprueba(TPageMain& p)
{
    const TElementosMain& e = p.el;
    for (const TPDAUIEngineElement* x :
         {static_cast<const TPDAUIEngineElement*>(e.btnZoomIn), static_cast<const TPDAUIEngineElement*>(e.btnZoomOut),
          static_cast<const TPDAUIEngineElement*>(e.btn3D), static_cast<const TPDAUIEngineElement*>(e.btnMute),
          static_cast<const TPDAUIEngineElement*>(e.btnChangeView), static_cast<const TPDAUIEngineElement*>(e.btnViewMaps),
          static_cast<const TPDAUIEngineElement*>(p.ctmContextMenu), static_cast<const TPDAUIEngineElement*>(e.boxGadgets),
          static_cast<const TPDAUIEngineElement*>(e.boxPolivalentDataTemplate),
          static_cast<const TPDAUIEngineElement*>(e.boxAutoHideMessage),
          static_cast<const TPDAUIEngineElement*>(e.boxNavigationNextDistance),
          static_cast<const TPDAUIEngineElement*>(e.boxMainFotoView), static_cast<const TPDAUIEngineElement*>(e.boxSatellites),
          static_cast<const TPDAUIEngineElement*>(e.boxNavigation), static_cast<const TPDAUIEngineElement*>(e.boxNavigationHead),
          static_cast<const TPDAUIEngineElement*>(e.boxValues), static_cast<const TPDAUIEngineElement*>(e.boxValuesTemplate),
          static_cast<const TPDAUIEngineElement*>(e.boxMenu), static_cast<const TPDAUIEngineElement*>(e.lblAutoHideMessage),
          static_cast<const TPDAUIEngineElement*>(e.lblCurrentName),
          static_cast<const TPDAUIEngineElement*>(e.lblNavigationNextDistance),
          static_cast<const TPDAUIEngineElement*>(e.lblNavigationNextDistanceUnits),
          static_cast<const TPDAUIEngineElement*>(e.lblVisorStatus), static_cast<const TPDAUIEngineElement*>(e.pgbLevelSatellite),
          static_cast<const TPDAUIEngineElement*>(e.pgbLevelBattery),
          static_cast<const TPDAUIEngineElement*>(e.pgbVisorLoadingProgress),
          static_cast<const TPDAUIEngineElement*>(e.imgSatellite), static_cast<const TPDAUIEngineElement*>(e.imgBattery),
          static_cast<const TPDAUIEngineElement*>(e.imgBatteryAC), static_cast<const TPDAUIEngineElement*>(e.tlbMainToolBar),
          static_cast<const TPDAUIEngineElement*>(e.sliderBox)})
        fuzz::En_Pagina(x, p);
    if (e.btnAutoCenter) fuzz::En_Pagina(e.btnAutoCenter, p);
    if (e.boxNextManuobreContainer) fuzz::En_Pagina(e.boxNextManuobreContainer, p);
    // Each gadget inside its box.
    if (e.gadgetVisor2D == nullptr || e.gadgetVisor2D->parent != e.boxGadgetVisor2D) __builtin_trap();
    if (e.gadgetEscalaMapa == nullptr || e.gadgetEscalaMapa->parent != e.boxGadgetEscalaMapa) __builtin_trap();
    if (e.gadgetCartelIndicador == nullptr || e.gadgetCartelIndicador->parent != e.boxGadgetCartelIndicador)
        __builtin_trap();
    fuzz::En_Pagina(e.gadgetVisor2D, p);
    fuzz::En_Pagina(e.boxMaxVelocity, p);
    fuzz::En_Pagina(e.boxNextManuobre, p);
    const int32_t satelites = e.pgbLevelSatellite->value, bateria = e.pgbLevelBattery->value;
    if (satelites < 0 || satelites > 100 || bateria < 0 || bateria > 100) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size < 2) return 0;
    static auto* app = new fuzz::AppPaginas();
    static auto* motor = new fuzz::MotorPaginas();
    app->uiEngine = motor;
    motor->skinsFolder = fuzz::Nombre("skins").c_str();
    motor->skinName = "default";
    motor->defaultSkinName = "default";
    motor->screenHeight = 8 * (1 + data[1]);
    Config->TiempoReal.OffRoadOnRoadMode = data[0] & 1;
    fuzz::Escribe("skins\\default\\pageMain.xml", data + 2, size - 2);

    fuzz::PaginaFondo fondo(motor);
    motor->pageStack.Inserta_En(&fondo);
    auto page = std::make_unique<PaginaFuzz>(app);
    page->navegando = (data[0] & 2) != 0;
    motor->ShowPage(page.get());
    for (int vez = 0; vez < 2; ++vez) {
        Comprueba(*page);
        for (bool navegando : {page->navegando, !page->navegando}) {
            page->navegando = navegando;
            page->Refresca_Estado();
            Comprueba(*page);
        }
        for (const char* c : {"refresh", "repaint", "changeMovingMapArrows", "changeMovingMapArrows", "muteOnOff",
                              "hideMainFotoView", "showGadgetVisor2DContextMenu"}) {
            TPDAUIEngineCommand orden(nullptr, c);
            page->OnCommand(orden);
        }
        page->Foto_View(1, "photo.jpg", "caption");
        for (const auto& [w, h] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{240, 320}, std::pair{480, 4000},
                                   std::pair{4000, 1}})
            page->SetBounds(0, 0, w, h);
        page->SetBounds(0, 0, 120, 160);
        LienzoPrueba lienzo(false, 120, 160);
        page->Paint(lienzo.dc, 0, 0);
        if (vez == 0) page->Reload();
    }
    page->HideAllPopups();
    page->Detach();
    motor->pageStack.Vacia(false);
    page.reset();
    fuzz::Vacia();
    return 0;
}
