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

// The routing maps the commands ask for, and the engine's line that says none is loaded.
constexpr int kRoutingCarreteras = 0;
constexpr int kRoutingPOIs = 2;
constexpr int kLineaSinRouting = 105;

}  // namespace

bool TSkyrelApp::Comanda_Lugares(int command, TPDAUIEngineCommand* source, int& result)
{
    result = 0;
    const auto muestra = [&](TPDAUIEngineElementPage* page) {
        if (source) page->endCommand = *source;
        uiEngine->ShowPage(page);
    };
    // The page when the routing map is there, else the engine's message of that kind.
    const auto con_routing = [&](int routing, int kind, TPDAUIEngineElementPage* (*crea)(TSkyrelApp*)) {
        if (engine.Carga_Mapa_Vectorial_Routing(routing)) {
            muestra(crea(this));
            return;
        }
        auto* box = new TPageMessageBox(this, 0);
        box->kind = kind;
        box->text = engine.Get_Idioma_Movingmap(kLineaSinRouting);
        uiEngine->ShowPage(box);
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
        con_routing(kRoutingCarreteras, TPageMessageBox::kAviso, [](TSkyrelApp* app) -> TPDAUIEngineElementPage* {
            return new TPageRouteSimulator(app);
        });
        return true;
    case Command_MovingMap_POIs:
        con_routing(kRoutingPOIs, TPageMessageBox::kInformacion, [](TSkyrelApp* app) -> TPDAUIEngineElementPage* {
            return new TPageMenuPOIS(app, DString(), TPageMenuPOIS::kModoIr);
        });
        return true;
    default:
        return false;
    }
}
