// The commands the program answers about its window and with its own small pages: the window
// mode, day or night and on-road or off-road with the skin applied again, minimising, and the
// map manager, skin manager, alarm and about pages.
#include "ui/app/TSkyrelApp.h"

#include "base/TConfig.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "ui/app/TPageAlarm.h"
#include "ui/app/TPageHelpAbout.h"
#include "ui/app/TPageMenuMapManager.h"
#include "ui/app/TPageMenuSkinManager.h"
#include "ui/framework/TPDAUIEngineCommand.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The window modes of command 128: windowed and full screen; 4 minimises.
constexpr int32_t kModoVentana = 1;
constexpr int32_t kModoPantallaCompleta = 3;
constexpr int32_t kModoMinimizado = 4;

}  // namespace

bool TSkyrelApp::Comanda_Ventana(int command, TPDAUIEngineCommand* source, int& result)
{
    TPDAUIEngineElementPage* page = nullptr;
    switch (command) {
    case Command_Vistas_FullScreen: {
        const int32_t modo =
            Config && int32_t(Config->Windows.WindowsMaximizeMode) == kModoPantallaCompleta ? kModoVentana
                                                                                            : kModoPantallaCompleta;
        uiEngine->SetScreenMode(modo);
        if (Config) Config->Windows.WindowsMaximizeMode = modo;
        result = 1;
        Responde(source, result);
        return true;
    }
    case Command_Archivo_Volver:
        uiEngine->SetScreenMode(kModoMinimizado);
        result = 1;
        Responde(source, result);
        return true;
    case Command_Vistas_Night_Day:
    case Command_MovingMap_OnRoad_OffRoad: {
        TVisor_VelantisPocket* visor = engine.visor;
        result = visor ? visor->Ejecuta_Comanda_Elemento(command, visor->elemento_select, 0, nullptr, -1) : 0;
        // The new look shows before the sender hears the answer.
        if (result) ApplySkinMode();
        Responde(source, result);
        return true;
    }
    case Command_Mapas_Map_Manager:
        page = new TPageMenuMapManager(this);
        break;
    case Command_Vistas_Skins:
        page = new TPageMenuSkinManager(this);
        break;
    case Command_MovingMap_Alarmas:
        page = new TPageAlarm(this);
        break;
    case Command_Programa_Acerca_De:
        page = new TPageHelpAbout(this);
        break;
    default:
        return false;
    }
    if (source) page->endCommand = *source;
    uiEngine->ShowPage(page);
    result = 0;
    return true;
}
