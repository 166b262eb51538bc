// The routing of engine commands: the numbers the program answers with its own pages, and the
// viewer for every other.
#include "ui/app/TSkyrelApp.h"

#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "ui/app/TPageMessageBox.h"
#include "ui/app/TPageVolume.h"
#include "ui/framework/TPDAUIEngineCommand.h"
#include "ui/framework/TPDAUIEngineElement.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The engine's MovingMap line that says no routing map is loaded.
constexpr int kLineaSinMapaRouting = 105;

}  // namespace

void TSkyrelApp::Responde(TPDAUIEngineCommand* source, int result)
{
    if (source == nullptr) return;
    source->answer = uint8_t(result != 0);
    if (source->sender) source->sender->OnCommand(*source);
}

bool TSkyrelApp::Hay_Mapa_Routing(int routing, int kind)
{
    if (engine.Carga_Mapa_Vectorial_Routing(routing)) return true;
    auto* box = new TPageMessageBox(this, 0);
    box->kind = kind;
    box->text = engine.Get_Idioma_Movingmap(kLineaSinMapaRouting);
    uiEngine->ShowPage(box);
    return false;
}

int TSkyrelApp::ExecuteCommand(int command, TPDAUIEngineCommand* source, int integer, const char* text)
{
    // The program's own pages and window commands, each group answering its numbers.
    int result = 0;
    if (Comanda_Selectores(command, source, text, result) || Comanda_Lugares(command, source, result) ||
        Comanda_Direcciones(command, source, result) || Comanda_Destinos(command, source, result) ||
        Comanda_Datos(command, source, text, result) || Comanda_Ventana(command, source, result))
        return result;
    switch (command) {
    case Command_Archivo_Salir: {
        // The exit question: the page itself quits the program on yes.
        auto* page = new TPageMessageBox(this, 0);
        page->kind = TPageMessageBox::kPreguntaSalir;
        page->text = engine.Get_Idioma_GPS(2);
        uiEngine->ShowPage(page);
        return 0;
    }
    case Command_Archivo_Volumen: {
        auto* page = new TPageVolume(this);
        if (source) page->endCommand = *source;
        uiEngine->ShowPage(page);
        return 0;
    }
    default:
        break;
    }
    // With an element selected the element's command; without one the plain command, which
    // takes the menu item's text and the held time.
    TVisor_VelantisPocket* visor = engine.visor;
    result = visor ? visor->Ejecuta_Comanda_Elemento(command, visor->elemento_select, 0, text, integer) : 0;
    Responde(source, result);
    return result;
}
