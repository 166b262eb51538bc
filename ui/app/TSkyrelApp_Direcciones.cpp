// The address search of the application: the engine's address question and the commands that
// open the address page.
#include "ui/app/TSkyrelApp.h"

#include "base/RegistraComun.h"
#include "data/TComandasVelantis.h"
#include "ui/app/TPageMenuAddress.h"
#include "ui/app/TPageMessageBox.h"
#include "ui/framework/TPDAUIEngineCommand.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The routing map the address commands need, and the message line shown without one.
constexpr int kMapaRouting = 0;
constexpr int kIdiSinMapaRouting = 105;

}  // namespace

int TSkyrelApp::AskGeoCode(const char* text, int flags)
{
    if ((flags & 1) != 0) {
        auto* page = new TPageMenuAddress(this, DString(text ? text : ""), TPageMenuAddress::kModoRespuesta);
        uiEngine->ShowPage(page);
    } else if ((flags & 2) != 0) {
        // The points of interest page answers this question once the program has it.
        RegistraComun("AskGeoCode: no page for the points of interest yet", true);
    }
    return 0;
}

bool TSkyrelApp::Comanda_Direcciones(int command, TPDAUIEngineCommand* source, int& result)
{
    if (command != Command_MovingMap_Address && command != Command_MovingMap_Address_2) return false;
    result = 0;
    TPDAUIEngineElementPage* page = nullptr;
    if (engine.Carga_Mapa_Vectorial_Routing(kMapaRouting)) {
        page = new TPageMenuAddress(this, DString(""), command == Command_MovingMap_Address
                                                           ? TPageMenuAddress::kModoIrA
                                                           : TPageMenuAddress::kModoHome);
    } else {
        auto* mensaje = new TPageMessageBox(this, 0);
        mensaje->kind = TPageMessageBox::kAviso;
        mensaje->text = engine.Get_Idioma_Movingmap(kIdiSinMapaRouting);
        page = mensaje;
    }
    if (source) page->endCommand = *source;
    uiEngine->ShowPage(page);
    return true;
}
