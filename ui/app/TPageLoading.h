// The loading page ("pageLoading"): the progress of a slow process of the engine, read from its
// progress monitor four times a second: a title, a fixed message, the current step's text, a
// progress bar and a cancel button. Opened modally it closes itself when the process ends.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TMonitorProc;
class TSkyrelApp;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementLabel;
class TPDAUIEngineElementProgressBar;

class TPageLoading : public TPDAUIEngineElementPage {
public:
    // How often the page reads the monitor.
    static constexpr int32_t kPeriodoMs = 250;

    // A page that closes with 1 by itself when the monitor reports the end, when asked.
    TPageLoading(TSkyrelApp* app, bool closeWhenFinished);
    // Sets what the page shows: the monitor (not owned, required before the page is shown) and
    // the two texts, copied (null or empty: none; the title then is the application's caption).
    void Pon_Proceso(TMonitorProc* monitor, const char* title, const char* message);
    // Slot 1: opens "pageLoading", looks up its five elements, refreshes once and starts the
    // 250 ms timer.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 26: one refresh.
    void OnTimer() override;
    // Slot 27: "cancel" cancels the monitor and disables the button for good; others are not
    // handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // Fields, in order.
    TSkyrelApp* app;                          // not owned
    TMonitorProc* monitor = nullptr;          // the process's, not owned
    DString message;                          // the fixed message; empty for none
    DString title;                            // empty: the application's message caption
    bool cancelled = false;                   // the user asked to cancel
    bool closeWhenFinished;                   // closes by itself at the end
    TPDAUIEngineElementLabel* lblTitle = nullptr;     // the elements, looked up at load
    TPDAUIEngineElementLabel* lblMessage = nullptr;
    TPDAUIEngineElementLabel* lblMessageVariable = nullptr;
    TPDAUIEngineElementProgressBar* pgbProgressBar = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;

private:
    // Title, message, step text and bar from the monitor; laid out and repainted; closed with 1
    // at the end when the page closes by itself.
    void Refresca();
};
