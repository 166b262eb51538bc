/*
 * Gets one location from one of four sources and leaves it in the member direccion. The current
 * position and destination come straight from the engine through Desde_Motor. The map and address
 * pages are opened on top and report back through an end command, which OnCommand handles like any
 * other. The opener may rely on direccion only after a result of 1.
 */
#include "ui/app/TPageChooseLocation.h"

#include "ui/app/DireccionElegida.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TPageMenuAddress.h"
#include "ui/app/TPageMenuChooseWithMap.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

TPageChooseLocation::TPageChooseLocation(TSkyrelApp* app) : TPDAUIEngineElementPage(app->uiEngine), app(app) {}

void TPageChooseLocation::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                               TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageChooseLocation");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    // Only the title is reported missing; without the cancel button no focus is given.
    btnCancel = dynamic_cast<TPDAUIEngineElementButton*>(FindElement("btnCancel"));
    if (btnCancel) SetFocus(btnCancel);
}

void TPageChooseLocation::Desde_Motor(TGeoCodeKind kind)
{
    // Without a geocode the page stays open, so the user can pick another source.
    if (app->engine.GetGeocode(direccion, kind)) Close(1);
}

void TPageChooseLocation::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load") return;
    if (c.name == "selectCurrentPosition") {
        Desde_Motor(GEOCODE_POSICION_ACTUAL);
    } else if (c.name == "selectCurrentDestination") {
        Desde_Motor(GEOCODE_DESTINO_MOVIL);
    } else if (c.name == "selectChooseByMap") {
        auto* mapa = new TPageMenuChooseWithMap(app, engine->Translate("{R144}"), TPageMenuChooseWithMap::kModoDevuelve);
        // The end command must be set before the page is shown; it is what brings the answer back
        // to this page.
        mapa->endCommand = TPDAUIEngineCommand(this, "selectChooseByMapEnd");
        engine->ShowPage(mapa);
    } else if (c.name == "selectAddress") {
        // This local page pointer hides the member direccion inside the branch.
        auto* direccion = new TPageMenuAddress(app, engine->Translate("{R144}"), TPageMenuAddress::kModoDevuelve);
        direccion->endCommand = TPDAUIEngineCommand(this, "selectAddressEnd");
        engine->ShowPage(direccion);
    } else if (c.name == "selectAddressEnd" || c.name == "selectChooseByMapEnd") {
        // Only an answer of 1 with an address behind it counts. The address is copied before
        // closing; anything else closes this page with 0 as well, without a return to the choice.
        const TGeoCode* elegida = c.answer == 1 ? Direccion_Elegida(c.sender) : nullptr;
        if (elegida) direccion = *elegida;
        Close(elegida ? 1 : 0);
    } else if (c.name == "cancel") {
        Close(0);
    } else {
        c.handled = 0;
    }
}
