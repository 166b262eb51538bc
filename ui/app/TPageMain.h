// The main map page: the bottom page of the interface engine's stack, whose modal loop is the
// program's main loop. It is the target of the window messages the engine posts to the main
// window and of the timer of the viewer's animation, and on "load" has the viewer open the files
// queued from the command line.
#pragma once

#include <cstdint>

#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;

class TPageMain : public TPDAUIEngineElementPage {
public:
    // The window messages and the timer Load binds, with the commands they become.
    static constexpr uint32_t kMsgTiempoReal = 5202;         // "WM_POSTIEMPOREAL"
    static constexpr uint32_t kMsgActuFrameGraficas = 6103;  // "WM_ACTU_FRAME_GRAFICAS"
    static constexpr uint32_t kMsgActuPintaPolivalente = 6114;  // "WM_ACTU_PINTA_POLIVALENTE"
    static constexpr uint32_t kMsgCancelMovingMapDemo = 6113;   // "WM_CANCEL_MOVINGMAP_DEMO"
    static constexpr uint32_t kMsgRepintarRemote = 4;        // "WM_CHART_REPINTAR_REMOTE"
    static constexpr uint32_t kMsgVelantisAPI = 17698;       // "WM_VELANTIS_API"
    static constexpr uint32_t kMsgClose = 16;                // "WM_CLOSE"
    static constexpr int32_t kTimerAnimacion = 1;            // "VISOR2D_ANIMACION"
    // Posted by the quit signals (SIGINT, SIGTERM): "quitSignal", the program ends.
    static constexpr uint32_t kMsgSenyalSalida = 0x8001;

    // The page of the application's interface engine.
    explicit TPageMain(TSkyrelApp* app);

    // Slot 1: opens "pageMain" and binds the window messages and the animation timer (and the
    // program's own two: the progress refresh and the quit signal), each once.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // "load" has the viewer open the queued files (Carga_AutoOpen2); the bound messages as their
    // table says; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;
    // Unbinds the messages and the timer, then the page's own Detach.
    void Detach() override;

    TSkyrelApp* app;  // not owned
};
