// The commands of the destination pages: the recent destinations, the saved destinations and,
// with a routing map, their manager.
#include "ui/app/TSkyrelApp.h"

#include "data/TComandasVelantis.h"
#include "ui/app/TPageMenuHistoric.h"
#include "ui/app/TPageMenuMyDestinations.h"
#include "ui/app/TPageMenuMyDestinationsManager.h"
#include "ui/app/TPageMessageBox.h"
#include "ui/framework/TPDAUIEngineCommand.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The routing map the manager asks for.
constexpr int kRoutingCarreteras = 0;

}  // namespace

bool TSkyrelApp::Comanda_Destinos(int command, TPDAUIEngineCommand* source, int& result)
{
    result = 0;
    TPDAUIEngineElementPage* page = nullptr;
    switch (command) {
    case Command_MovingMap_Historico:
        page = new TPageMenuHistoric(this, TPageMenuHistoric::kModoIr);
        break;
    case Command_MovingMap_MyDestinations:
        page = new TPageMenuMyDestinations(this, TPageMenuMyDestinations::kModoIr);
        break;
    case Command_MovingMap_MyDestinations_Manager:
        if (!Hay_Mapa_Routing(kRoutingCarreteras, TPageMessageBox::kAviso)) return true;
        page = new TPageMenuMyDestinationsManager(this);
        break;
    default:
        return false;
    }
    if (source) page->endCommand = *source;
    uiEngine->ShowPage(page);
    return true;
}
