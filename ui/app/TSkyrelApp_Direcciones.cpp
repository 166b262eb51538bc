// The address search of the application: the engine's address question and the commands that
// open the address page.
#include "ui/app/TSkyrelApp.h"

#include "data/TComandasVelantis.h"
#include "ui/app/TPageMenuAddress.h"
#include "ui/app/TPageMenuPOIS.h"
#include "ui/app/TPageMessageBox.h"
#include "ui/framework/TPDAUIEngineCommand.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The routing map the address commands need.
constexpr int kMapaRouting = 0;

}  // namespace

int TSkyrelApp::AskGeoCode(const char* text, int flags)
{
    if ((flags & 1) != 0) {
        auto* page = new TPageMenuAddress(this, DString(text ? text : ""), TPageMenuAddress::kModoRespuesta);
        uiEngine->ShowPage(page);
    } else if ((flags & 2) != 0) {
        uiEngine->ShowPage(new TPageMenuPOIS(this, DString(text ? text : ""), TPageMenuPOIS::kModoRespuesta));
    }
    return 0;
}

bool TSkyrelApp::Comanda_Direcciones(int command, TPDAUIEngineCommand* source, int& result)
{
    if (command != Command_MovingMap_Address && command != Command_MovingMap_Address_2) return false;
    result = 0;
    if (!Hay_Mapa_Routing(kMapaRouting, TPageMessageBox::kAviso)) return true;
    TPDAUIEngineElementPage* page = new TPageMenuAddress(
        this, DString(""), command == Command_MovingMap_Address ? TPageMenuAddress::kModoIrA : TPageMenuAddress::kModoHome);
    if (source) page->endCommand = *source;
    uiEngine->ShowPage(page);
    return true;
}
