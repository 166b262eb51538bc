// The application object over the program's window: the single-instance check, the command
// line's switch, the engine's first start-up step and the interface engine with its window, then
// the base start-up.
#pragma once

#include "ui/app/TSkyrelApp.h"

class TSkyrelAppWinCE : public TSkyrelApp {
public:
    // The base object with the instance and the command line (not owned).
    TSkyrelAppWinCE(void* instance, const char16_t* commandLine);
    // Gives the window class up for other starts, then the base's shutdown.
    ~TSkyrelAppWinCE() override;

    // Another instance's window brought forward (false, nothing started); else the switch
    // "/compileskins", Inicializa0, the window settings, the interface engine and its window,
    // Inicializa2_hWnd, then TSkyrelApp::Init.
    bool Init() override;
    // Nothing.
    void OnQuit() override;

    // True once Init found another instance running and brought it forward.
    bool otherInstance = false;
    // True while this process holds the window class against other starts.
    bool instanceHeld = false;
};
