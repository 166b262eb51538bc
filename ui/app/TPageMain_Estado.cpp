// The main page's status area: the refresh of its buttons, labels, levels and boxes from the
// engine's fields and settings, and the viewer's progress shown while the page paints.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/TConfig.h"
#include "core/EngineInterface.h"
#include "core/Obten_Estado_Boton.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "data/TValCampo.h"
#include "ui/app/EstadoGPS.h"
#include "ui/app/TGadgetEscalaMapa.h"
#include "ui/app/TPageMain.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"
#include "ui/framework/TPDAUIEngineElementSliderBox.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"

namespace {

// The fields the status area shows.
constexpr TEnumCampo kCampoNombreLugar = 46;       // the name of the current place
constexpr TEnumCampo kCampoSatelites = 90;         // the satellites in use
constexpr TEnumCampo kCampoBateria = 98;           // the battery level, negative on external power
constexpr TEnumCampo kCampoLimiteVelocidad = 99;   // the road's speed limit
constexpr TEnumCampo kCampoDistanciaManiobra = 300;  // the distance to the next manoeuvre
constexpr TEnumCampo kCampoEstadoNavegacion = 330;   // the navigation state
constexpr TEnumCampo kCampoProgresoCarga = 2103;     // the loading progress
constexpr TEnumCampo kCampoEstadoVisor = 2205;       // the viewer's status bits
constexpr TEnumCampo kCampoTextoVisor = 2206;        // the viewer's status text
// Bit of the viewer's status: it is busy.
constexpr int32_t kVisorOcupado = 4;
// The strip of the satellite state pictures.
constexpr char kTiraSatelite[] = "pageMainSatelliteImageListSmall";
// The data cards of the slider; from the fourth on the gadgets make room.
constexpr int32_t kNumTarjetas = 5;
constexpr int32_t kTarjetaSinGadgets = 4;

// The field's value; empty when the engine has none.
TValCampo Campo(TSkyrelApp& app, TEnumCampo campo, bool con_unidad = false)
{
    TValCampo valor;
    if (!app.engine.Retorna_Val_Campo_Global(campo, valor, false, con_unidad)) valor = TValCampo();
    return valor;
}

// Sets the visibility; cambio becomes true when it changed.
void Visible(TPDAUIEngineElement* e, bool visible, bool& cambio)
{
    if (!e || e->visible == visible) return;
    e->visible = visible;
    cambio = true;
}


bool Fuera_De_Carretera() { return Config != nullptr && Config->TiempoReal.OffRoadOnRoadMode.GetValor() == 0; }

}  // namespace

bool TPageMain::Navegando() { return app->engine.Navegacion_Activada() && app->engine.ControlFlota_EsActivo(); }

int32_t TPageMain::Nivel_Satelites(double satelites)
{
    if (!(satelites > 0)) return 0;  // NaN and below 0
    if (satelites >= 6) return 100;
    return int32_t(int64_t(satelites) * 100 / 6);
}

int32_t TPageMain::Nivel_Bateria(double bateria)
{
    if (bateria != bateria) return 0;
    const double a = std::abs(bateria);
    return a >= 100 ? 100 : int32_t(a);
}

void TPageMain::Refresca_Estado()
{
    if (!engine || !el.btnZoomIn) return;
    TSkyrelApp& a = *app;
    bool relayout = false;
    const bool navegando = Navegando();
    const bool fuera = Fuera_De_Carretera();

    // 1-2: the zoom buttons repeat while held when the zoom is continuous; the 3D and auto-centre
    // buttons follow their commands' states.
    const bool continuo = Config == nullptr || bool(Config->Vistas.Continuous_Zoom);
    el.btnZoomIn->raiseMultipleCommandsWhenPressed = el.btnZoomOut->raiseMultipleCommandsWhenPressed = continuo;
    const auto estado_boton = [&](TPDAUIEngineElementButton* b, TComandasVelantis comanda) {
        if (!b || !a.engine.visor || !a.engine.datos) return;
        int tipo = 0;
        bool marcado = b->down, visible = b->visible, activo = b->enabled;
        Obten_Estado_Boton(comanda, tipo, marcado, visible, activo, *a.engine.visor, *a.engine.datos, nullptr);
        b->down = marcado;
        b->enabled = activo;
        Visible(b, visible, relayout);
    };
    estado_boton(el.btn3D, Command_MovingMap_269);
    estado_boton(el.btnAutoCenter, Command_MovingMap_Recenter_Map);

    // 3: the speed limit on-road with an alert kind and a known limit.
    const int32_t alerta = Config != nullptr ? Config->TiempoReal.SpeedAlertType.GetValor() : 2;
    Visible(el.boxMaxVelocity, !fuera && alerta != 0 && Campo(a, kCampoLimiteVelocidad).AsDouble() >= 1.0, relayout);

    // 4: the current place, or the navigation state, while navigating.
    Visible(el.lblCurrentName, navegando, relayout);
    if (navegando) {
        DString nombre = Campo(a, kCampoNombreLugar).texto;
        if (nombre.IsEmpty()) {
            nombre = engine->Translate("{E217}");
            nombre += ": ";
            const int32_t estado = Campo(a, kCampoEstadoNavegacion).AsInteger();
            if (estado == kEstadoGPSSimulando)
                nombre += "Simulating";
            else if (*Texto_Estado_GPS(estado))
                nombre += engine->Translate(Texto_Estado_GPS(estado));
        }
        el.lblCurrentName->label = nombre;
    }

    // 5: the distance to the next manoeuvre, number and unit, in place of the menu box.
    if (navegando) {
        const DString distancia = Campo(a, kCampoDistanciaManiobra, true).texto;
        const char* texto = distancia.c_str();
        const char* blanco = std::strchr(texto, ' ');
        el.lblNavigationNextDistance->label =
            blanco ? distancia.SubString(0, int(blanco - texto)) : distancia;
        el.lblNavigationNextDistanceUnits->label = blanco ? DString(blanco + 1) : DString("");
    } else {
        el.lblNavigationNextDistance->label = "";
        el.lblNavigationNextDistanceUnits->label = "";
    }
    Visible(el.boxNavigationNextDistance, navegando, relayout);
    Visible(el.boxMenu, !navegando, relayout);

    // 6: the next manoeuvre and the value strip while navigating.
    Visible(el.boxNextManuobre, navegando, relayout);
    Visible(el.boxNextManuobreContainer, navegando, relayout);
    Visible(el.boxValues, navegando, relayout);

    // 7-8: the satellites' level and state picture.
    el.pgbLevelSatellite->value = Nivel_Satelites(Campo(a, kCampoSatelites).AsDouble());
    const int32_t escala = std::max(1, PDAUISkinSettings ? PDAUISkinSettings->scale : 1);
    el.imgSatellite->image = resources.GetSubImage(kTiraSatelite, Campo(a, kCampoEstadoNavegacion).AsInteger(),
                                                   el.imgSatellite->width / escala, el.imgSatellite->height / escala);

    // 9: the battery, or external power at 0 and below.
    const double bateria = Campo(a, kCampoBateria).AsDouble();
    el.pgbLevelBattery->value = Nivel_Bateria(bateria);
    Visible(el.imgBattery, bateria > 0, relayout);
    Visible(el.imgBatteryAC, !(bateria > 0), relayout);

    // 10-11: the scale bar by its setting, the map manager off-road, the mute button on-road.
    Visible(el.gadgetEscalaMapa, Config == nullptr || bool(Config->Vistas.Map_Scale_Roler), relayout);
    Visible(el.btnViewMaps, fuera, relayout);
    Visible(el.btnMute, !fuera, relayout);

    // 12: the viewer's status: busy, else its text.
    if (Campo(a, kCampoEstadoVisor).AsInteger() & kVisorOcupado) {
        el.lblVisorStatus->label = engine->Translate("{J27}");
        Visible(el.lblVisorStatus, true, relayout);
    } else {
        el.lblVisorStatus->label = Campo(a, kCampoTextoVisor).texto;
        Visible(el.lblVisorStatus, !el.lblVisorStatus->label.IsEmpty(), relayout);
    }

    // 13-14: the data card shown, as k/5 off-road; the gadgets make room from the fourth card on.
    const int32_t tarjeta = el.sliderBox->cardIndex;
    if (fuera) {
        int32_t k = kNumTarjetas;
        if (el.boxNavigation->visible) {
            k = 1;
            for (int32_t i = 0; i < tarjeta && i < el.sliderBox->children.Num(); ++i) k += el.sliderBox->children[i].visible;
        }
        DString texto;
        texto << k << "/" << kNumTarjetas;
        el.btnChangeView->label = texto;
    } else {
        el.btnChangeView->label = "";
    }
    Visible(el.boxGadgets, tarjeta < kTarjetaSinGadgets, relayout);

    if (relayout) Relayout();
}

void TPageMain::Refresca_Progreso_Visor()
{
    if (!el.pgbVisorLoadingProgress) return;
    // The loading progress, else the viewer's own; hidden when neither is under way.
    for (TEnumCampo campo : {kCampoProgresoCarga, kCampoTextoVisor}) {
        const TValCampo v = Campo(*app, campo);
        const double p = v.AsDouble();
        if (p != 0 && p != 100 && p == p) {
            el.pgbVisorLoadingProgress->visible = true;
            el.pgbVisorLoadingProgress->value = std::max(0, std::min(100, v.AsInteger()));
            el.lblVisorStatus->label = v.texto;
            return;
        }
    }
    el.pgbVisorLoadingProgress->visible = false;
}
