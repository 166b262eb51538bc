// The splash page ("pageSplash"), shown modally while the engine starts: the splash picture kept
// in its proportions and the program's version. Its first timer tick runs the engine's
// initialisation; then it queues the command line's files in the viewer and closes with 1, or
// with 0 when the engine did not start.
#pragma once

#include <cstdint>

#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementLabel;

class TPageSplash : public TPDAUIEngineElementPage {
public:
    // The timer's period until its first tick.
    static constexpr int32_t kPeriodoMs = 100;

    explicit TPageSplash(TSkyrelApp* app);
    // Slot 0: the timer stops with the element.
    ~TPageSplash() override;
    // Slot 1: opens "pageSplash"; a "boxImage" without a background of its own gets the
    // application's splash picture, stretched; "lblVersion" shows "v. " and the version.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 4: "boxImage" held at the largest size of its picture's proportions that the page's
    // width and height allow, then the page's layout.
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    // Slot 26: the first tick runs the engine's initialisation (closing with 0 when it fails),
    // stops the timer and raises "loadEnd".
    void OnTimer() override;
    // Slot 27: "load" starts the timer; "loadEnd" hands the command line to the viewer and
    // closes with 1; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // Fields, in order.
    TSkyrelApp* app;                          // not owned
    bool initialisationPending = false;       // set by "load", cleared at the first tick
    bool engineReady = false;                 // the engine's initialisation succeeded
    TPDAUIEngineElementBox* boxImage = nullptr;       // none when the skin has none
    TPDAUIEngineElementLabel* lblVersion = nullptr;
};
