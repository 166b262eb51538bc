// The satellites page ("pageSatellites"): the sky plot, twelve signal bars with the satellite
// numbers, the GPS state with its picture, the precision, the position in the user's format and
// the battery, refreshed every second from the fleet's last record; buttons connect or disconnect
// the GPS, open its settings and close the page.
#pragma once

#include <cstdint>

#include "core/TMapaSatelites.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;
class TDatosGPSActual;
class TGadgetMapaSatelites;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementImageBox;
class TPDAUIEngineElementLabel;
class TPDAUIEngineElementProgressBar;

class TPageSatellites : public TPDAUIEngineElementPage {
public:
    // The signal bars and their labels.
    static constexpr int kNumBarras = 12;
    // The refresh period, ms.
    static constexpr int32_t kPeriodoMs = 1000;

    explicit TPageSatellites(TSkyrelApp* app);
    ~TPageSatellites() override;
    // Opens "pageSatellites", looks up its elements, puts the sky gadget in "boxSky" with the
    // box's look, focuses "btnCancel", refreshes and starts the timer.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Every tick refreshes the page.
    void OnTimer() override;
    // "load" nothing more, "cancel" closes with 0, "connectGPS" runs engine command 201,
    // "settingsGPS" engine command 1013; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // Refreshes from the copy of the fleet's last record.
    void Refresca();
    // Refreshes every value with the satellites of record.
    void Refresca(const TDatosGPSActual& record);

    TSkyrelApp* app;                                       // not owned
    TMapaSatelites mapa;                                   // the satellites of the last refresh
    TGadgetMapaSatelites* gadget = nullptr;                // owned by boxSky
    TPDAUIEngineElementProgressBar* pgbBatteryProgressBar = nullptr;  // the elements, looked up at load
    TPDAUIEngineElementLabel* lblBattery = nullptr;
    TPDAUIEngineElementImageBox* imgBatteryAC = nullptr;
    TPDAUIEngineElementProgressBar* pgbLevel[kNumBarras] = {};
    TPDAUIEngineElementLabel* lblLevel[kNumBarras] = {};
    TPDAUIEngineElementBox* boxSky = nullptr;
    TPDAUIEngineElementImageBox* imgStatusSatellite = nullptr;
    TPDAUIEngineElementLabel* lblStatusConnected = nullptr;
    TPDAUIEngineElementLabel* lblStatusPrecision = nullptr;
    TPDAUIEngineElementLabel* lblStatusPrecisionValue = nullptr;
    TPDAUIEngineElementLabel* lblPositionTitle = nullptr;
    TPDAUIEngineElementLabel* lblPositionVariable1Name = nullptr;
    TPDAUIEngineElementLabel* lblPositionVariable1Value = nullptr;
    TPDAUIEngineElementLabel* lblPositionVariable2Name = nullptr;
    TPDAUIEngineElementLabel* lblPositionVariable2Value = nullptr;
    TPDAUIEngineElementButton* btnConnectGPS = nullptr;
    TPDAUIEngineElementButton* btnSettingsGPS = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;
};
