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

void TSkyrelApp::Responde(TPDAUIEngineCommand* source, int result)
{
    if (source == nullptr) return;
    source->answer = uint8_t(result != 0);
    if (source->sender) source->sender->OnCommand(*source);
}

int TSkyrelApp::ExecuteCommand(int command, TPDAUIEngineCommand* source, int integer, const char* text)
{
    int datos = 0;
    if (Comanda_Lugares(command, source, datos)) return datos;
    if (Comanda_Destinos(command, source, datos)) return datos;
    if (Comanda_Datos(command, source, text, datos)) return datos;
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
    TVisor_VelantisPocket* visor = engine.visor;
    int result = 0;
    if (visor) {
        // With an element selected the element's command; without one the plain command, which
        // takes the menu item's text and the held time.
        TElementoGPS* seleccionado = visor->elemento_select;
        if (seleccionado)
            result = visor->Ejecuta_Comanda_Elemento(command, seleccionado, 0);
        else
            result = visor->Ejecuta_Comanda(command, 0, text ? text : "", integer < 0 ? 0u : uint32_t(integer));
    }
    Responde(source, result);
    return result;
}
