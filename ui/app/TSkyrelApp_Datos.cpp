// The commands of the data pages: the data tree of the viewer, the lists of the document's
// tracks, routes, waypoints and fleet, and the properties of the selected element and of the
// options trees.
#include "ui/app/TSkyrelApp.h"

#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "ui/app/TPageArbolDeDatos.h"
#include "ui/app/TPageListas.h"
#include "ui/app/TPageProperties.h"
#include "ui/framework/TPDAUIEngineCommand.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The list kinds of the application's list commands.
constexpr int32_t kListaVuelos = 1;
constexpr int32_t kListaBalizas = 2;
constexpr int32_t kListaRutas = 3;
constexpr int32_t kListaFlota = 4;

}  // namespace

bool TSkyrelApp::Comanda_Datos(int command, TPDAUIEngineCommand* source, const char* text, int& result)
{
    result = 0;
    TVisor_VelantisPocket* visor = engine.visor;
    TDatos_Velantis_Pocket* doc = engine.datos;
    // A list page of the application: mode 0 (rows open their menus); the source command is its
    // end command only where given.
    const auto lista = [&](TElementoGPS* e, int32_t kind, TPDAUIEngineCommand* fin) {
        if (e == nullptr) return;
        auto* page = new TPageListas(this, e, kind, 0);
        if (fin) page->endCommand = *fin;
        uiEngine->ShowPage(page);
    };
    // The properties of an element, mode 0.
    const auto propiedades = [&](TElementoGPS* e) {
        if (e == nullptr) return;
        auto* page = new TPageProperties(this, e, 0);
        if (source) page->endCommand = *source;
        uiEngine->ShowPage(page);
    };
    switch (command) {
    case Command_Vistas_151:
    case Command_Mapas_354:
    case Command_Waypoints_451:
    case Command_Vuelos_751:
    case Command_Rutas_851:
        if (visor) propiedades(visor->elemento_select);
        return true;
    case Command_Archivo_Opciones:
    case Command_Archivo_561:
    case Command_GPS_Opciones: {
        if (visor == nullptr) return true;
        DString nombre(text ? text : "");
        if (TElementoGPS* opciones = visor->GetConfigManager(nombre, command)) {
            propiedades(opciones);
            return true;
        }
        result = uiEngine->MessageBox(nombre, engine.Get_Idioma_GPS(1)) ? 1 : 0;
        return true;
    }
    case Command_Vistas_Arbol_Datos:
        if (visor) {
            auto* page = new TPageArbolDeDatos(this, static_cast<TElementoGPS*>(visor));
            if (source) page->endCommand = *source;
            uiEngine->ShowPage(page);
        }
        return true;
    case Command_MovingMap_247:
        if (doc) lista(&doc->flota, kListaFlota, nullptr);
        return true;
    case Command_Waypoints_405:
        if (doc) lista(doc->Get_Balizas_Usuario(), kListaBalizas, nullptr);
        return true;
    case Command_Vuelos_702:
        if (doc) lista(&doc->vuelos, kListaVuelos, nullptr);
        return true;
    case Command_Rutas_802:
        if (doc) lista(&doc->rutas, kListaRutas, nullptr);
        return true;
    case Command_Rutas_870:
        if (visor) lista(visor->elemento_select, kListaBalizas, source);
        return true;
    default:
        return false;
    }
}
