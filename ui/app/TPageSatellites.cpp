/*
 * Shows the GPS reception as it changes: battery, satellites, signal bars, receiver state,
 * precision and position. Load finds the elements, puts a satellite gadget into boxSky, fills the
 * page once and starts a timer whose ticks call Refresca. That method takes the engine's latest
 * record and has mapa parse it. The gadget, the bars and the precision all draw on mapa, so the
 * parsing must come before the steps that read it. The buttons only pass commands to the
 * application.
 */
#include "ui/app/TPageSatellites.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/EngineInterface.h"
#include "data/TComandasVelantis.h"
#include "data/TValCampo.h"
#include "graphics/DibIG.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/EstadoGPS.h"
#include "ui/app/TGadgetMapaSatelites.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"
#include "ui/framework/TPDAUIEngineResources.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

constexpr TEnumCampo kCampoBateria = 98;      // per cent; zero or below on external power
constexpr TEnumCampo kCampoEstadoGPS = 330;   // the GPS state, 0 to 6
constexpr char kTiraEstados[] = "pageMainSatelliteImageList";
// The plus-minus sign of the single-byte code page.
constexpr char kMasMenos = char(0xB1);

// The field's number; NaN when the engine has none.
double Numero_Campo(TSkyrelApp& app, TEnumCampo campo)
{
    // NaN stands for "no number" and the callers turn it into their own default: battery level 0,
    // state -1.
    TValCampo valor;
    if (!app.engine.Retorna_Val_Campo_Global(campo, valor, false, false)) return std::nan("");
    return valor.AsDouble();
}

// The battery level rounded towards zero and held within +-INT32_MAX; 0 for no number.
int32_t Nivel_Bateria(double v)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    if (v >= double(INT32_MAX)) return INT32_MAX;
    // The lower limit is -INT32_MAX, not INT32_MIN, so that Refresca can negate the level without
    // overflow.
    if (v <= -double(INT32_MAX)) return -INT32_MAX;
    return int32_t(v);
}

// The GPS state rounded towards zero; -1, a state of no text, for what is no state.
int32_t Estado(double v) { return v >= 0 && v < 100 ? int32_t(v) : -1; }

// A signal strength as the bar's value: rounded towards zero within 0 to 100.
int32_t Valor_Barra(double intensidad)
{
    // Written as a negation so that NaN also gives 0. Examples: 42.7 gives 42, 0.5 gives 0, 130
    // gives 100.
    if (!(intensidad > 0)) return 0;
    return intensidad >= 100 ? 100 : int32_t(intensidad);
}

}  // namespace

TPageSatellites::TPageSatellites(TSkyrelApp* app) : TPDAUIEngineElementPage(app->uiEngine), app(app) {}

TPageSatellites::~TPageSatellites() = default;

void TPageSatellites::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                           TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    // A node or a stream is left to the base; the gadget and the timer below are then not set up
    // here.
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageSatellites");
    pgbBatteryProgressBar = Elemento_Pagina<TPDAUIEngineElementProgressBar>(*this, "pgbBatteryProgressBar");
    lblBattery = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblBattery");
    imgBatteryAC = Elemento_Pagina<TPDAUIEngineElementImageBox>(*this, "imgBatteryAC");
    for (int i = 0; i < kNumBarras; ++i) {
        char id[24];
        // The ids count from 1 while the arrays count from 0: pgbLevel[0] is "pgbLevel1".
        std::snprintf(id, sizeof id, "pgbLevel%d", i + 1);
        pgbLevel[i] = Elemento_Pagina<TPDAUIEngineElementProgressBar>(*this, id);
        std::snprintf(id, sizeof id, "lblLevel%d", i + 1);
        lblLevel[i] = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, id);
    }
    boxSky = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxSky");
    imgStatusSatellite = Elemento_Pagina<TPDAUIEngineElementImageBox>(*this, "imgStatusSatellite");
    lblStatusConnected = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblStatusConnected");
    lblStatusPrecision = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblStatusPrecision");
    lblStatusPrecisionValue = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblStatusPrecisionValue");
    lblPositionTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblPositionTitle");
    lblPositionVariable1Name = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblPositionVariable1Name");
    lblPositionVariable1Value = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblPositionVariable1Value");
    lblPositionVariable2Name = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblPositionVariable2Name");
    lblPositionVariable2Value = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblPositionVariable2Value");
    btnConnectGPS = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnConnectGPS");
    btnSettingsGPS = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnSettingsGPS");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");

    // The gadget takes over the box's look, so that only it draws the picture and the paddings.
    gadget = new TGadgetMapaSatelites(app);
    // The gadget reads the page's own mapa through this pointer, so refilling mapa in Refresca is
    // enough to change its picture.
    gadget->mapa = &mapa;
    boxSky->AddElement(gadget, nullptr, nullptr);
    gadget->font = boxSky->font;
    gadget->foregrounds[kNormal] = boxSky->foregrounds[kNormal];
    gadget->backgrounds[kNormal] = boxSky->backgrounds[kNormal];
    gadget->image = boxSky->image;
    gadget->padding = boxSky->padding;
    // Cleared only after the copies above, which read them.
    boxSky->image = nullptr;
    boxSky->padding = TPDAUIEnginePadding();
    // 64-bit, so that the products below cannot overflow before they are compared with the limit;
    // a scale under 1 counts as 1.
    const int64_t escala = e != nullptr ? std::max<int64_t>(1, e->scale) : 1;
    if (gadget->image != nullptr && gadget->image->Width() * escala < INT32_MAX / 4 &&
        gadget->image->AHeight() * escala < INT32_MAX / 4) {
        // The picture's size in scaled pixels: 200 wide at scale 2 asks for 400.
        gadget->minimumWidth = int32_t(gadget->image->Width() * escala);
        gadget->minimumHeight = int32_t(gadget->image->AHeight() * escala);
    } else {
        // With no picture, or one too large, there is no size to ask for, so the gadget gets a
        // flexible share instead.
        gadget->flex = 1;
    }

    SetFocus(btnCancel);
    // Run once before the timer starts, so the page has values without waiting for the first tick.
    Refresca();
    StartTimer(kPeriodoMs);
}

void TPageSatellites::OnTimer() { Refresca(); }

void TPageSatellites::Refresca() { Refresca(app->engine.Ultimo_Registro()); }

void TPageSatellites::Refresca(const TDatosGPSActual& r)
{
    // The scale and the translations below come from the engine, so without one nothing is
    // updated.
    if (engine == nullptr) return;
    // 1: the battery, external power at 0 and below.
    const int32_t bateria = Nivel_Bateria(Numero_Campo(*app, kCampoBateria));
    // The sign only tells the power source: -80 shows a bar of 80, "80%" and the external power
    // picture. A missing number shows 0% with that picture.
    const int32_t nivel = bateria < 0 ? -bateria : bateria;
    pgbBatteryProgressBar->value = nivel;
    lblBattery->label = DString();
    lblBattery->label << nivel << "%";
    imgBatteryAC->visible = bateria <= 0;

    // 2: the satellites of the record: in view, then the GSA sentence.
    DString textos = r.Texto_Satelites;
    textos += r.Texto_GSA;
    // Refills mapa from both texts joined; steps 3 and 5 and the gadget use the result.
    mapa.Lee_Satelites(textos, r.Fix, r.Estado == 1, r.HDOP);

    // 3: the bars of the first twelve.
    for (int i = 0; i < kNumBarras; ++i) {
        // Bars beyond the satellite count are emptied, so nothing stays from an earlier record:
        // with five satellites, bars 6 to 12 show 0 and no number.
        const bool hay = i < mapa.Num_Satelites();
        pgbLevel[i]->value = hay ? Valor_Barra(mapa.Satelite(i).intensidad) : 0;
        lblLevel[i]->label = DString();
        if (hay) lblLevel[i]->label << mapa.Satelite(i).PRN;
    }

    // 4: the state's picture and text; an unknown state leaves the text and the button.
    const int32_t estado = Estado(Numero_Campo(*app, kCampoEstadoGPS));
    const int32_t escala = std::max<int32_t>(1, engine->scale);
    // The element's minimum size is in scaled pixels and the strip is cut in unscaled ones: 96 at
    // scale 2 asks for a piece 48 wide.
    imgStatusSatellite->image = resources.GetSubImage(kTiraEstados, estado, imgStatusSatellite->minimumWidth / escala,
                                                      imgStatusSatellite->minimumHeight / escala);
    // Tested first because simulation has a fixed text of its own and always shows the button
    // pressed.
    if (estado == kEstadoGPSSimulando) {
        lblStatusConnected->label = "Simulating";
        btnConnectGPS->down = true;
    } else if (*Texto_Estado_GPS(estado)) {
        lblStatusConnected->label = engine->Translate(Texto_Estado_GPS(estado));
        // The button follows the state, not the click: state 1 shows it up, 2 and above pressed.
        btnConnectGPS->down = estado >= 2;
    }

    // 5: the precision's integer part after the sign and a blank.
    const double hdop = mapa.HDOP;
    DString precision;
    precision << kMasMenos << " ";
    // The bound keeps the cast within int64_t. 1.8 is shown as 1; a value that is not finite
    // leaves just the sign and the blank.
    if (std::isfinite(hdop) && std::fabs(hdop) < 1e15) precision << int64_t(hdop);
    lblStatusPrecisionValue->label = precision;

    // 6: the position in the user's format.
    DString titulo, nombre1, nombre2, valor1, valor2;
    app->engine.GetStringCoords(titulo, nombre1, nombre2, valor1, valor2);
    lblPositionTitle->label = titulo;
    lblPositionVariable1Name->label = nombre1 + ":";
    lblPositionVariable2Name->label = nombre2 + ":";
    lblPositionVariable1Value->label = valor1;
    lblPositionVariable2Value->label = valor2;

    // 7.
    Relayout();
    Invalidate();
}

void TPageSatellites::OnCommand(TPDAUIEngineCommand& c)
{
    // Accepted with nothing to do, since Load has already filled the page.
    if (c.name == "load") return;
    if (c.name == "cancel") {
        Close(0);
    } else if (c.name == "connectGPS") {
        // The button is not touched here; a later tick sets it from the state the engine then
        // reports.
        app->ExecuteCommand(Command_MovingMap_201, nullptr);
    } else if (c.name == "settingsGPS") {
        app->ExecuteCommand(Command_GPS_Opciones, nullptr);
    } else {
        c.handled = 0;
    }
}
