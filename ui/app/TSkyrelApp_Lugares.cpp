// The commands of the location pages: the map chooser to go to a point or make it the home, the
// route simulator and the points of interest, the last two only with a routing map.
#include "ui/app/TSkyrelApp.h"

#include "data/TComandasVelantis.h"
#include "ui/app/TPageMenuChooseWithMap.h"
#include "ui/app/TPageMenuPOIS.h"
#include "ui/app/TPageMessageBox.h"
#include "ui/app/TPageRouteSimulator.h"
#include "ui/framework/TPDAUIEngineCommand.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The routing maps the commands ask for.
constexpr int kRoutingCarreteras = 0;
constexpr int kRoutingPOIs = 2;

}  // namespace

bool TSkyrelApp::Comanda_Lugares(int command, TPDAUIEngineCommand* source, int& result)
{
    result = 0;
    const auto muestra = [&](TPDAUIEngineElementPage* page) {
        if (source) page->endCommand = *source;
        uiEngine->ShowPage(page);
    };
    switch (command) {
    case Command_MovingMap_Choose_With_Map:
    case Command_MovingMap_Choose_With_Map_2: {
        DString nombre;
        NomComanda(TComandasVelantis(command), nombre);
        muestra(new TPageMenuChooseWithMap(this, nombre,
                                           command == Command_MovingMap_Choose_With_Map
                                               ? TPageMenuChooseWithMap::kModoIr
                                               : TPageMenuChooseWithMap::kModoHome));
        return true;
    }
    case Command_Rutas_Simulador:
        if (Hay_Mapa_Routing(kRoutingCarreteras, TPageMessageBox::kAviso)) muestra(new TPageRouteSimulator(this));
        return true;
    case Command_MovingMap_POIs:
        if (Hay_Mapa_Routing(kRoutingPOIs, TPageMessageBox::kInformacion))
            muestra(new TPageMenuPOIS(this, DString(), TPageMenuPOIS::kModoIr));
        return true;
    default:
        return false;
    }
}
