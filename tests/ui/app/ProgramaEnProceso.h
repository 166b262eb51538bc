// The application object in process over a program folder of its own: what the tests of the
// application and of the demonstration's picture share.
#pragma once

#include <fstream>
#include <string>

#include "core/FachadaFixture.h"
#include "platform/ui/MessageBoxFake.h"
#include "support/ScopedEnv.h"
#include "ui/app/TPageMain.h"
#include "ui/app/TSkyrelAppWinCE.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

// The program's folder with its settings and the PNG reader the engine needs, a runtime folder of
// its own, the message boxes recorded, and the application object over them.
struct Programa {
    // propios: the settings are the whole file, without the default skin and warning lines first.
    explicit Programa(const std::string& ajustes = "", const char16_t* linea = u"", bool propios = false)
        : runtime("XDG_RUNTIME_DIR", entorno.top.c_str())
    {
        entorno.Pon_Modulo(ORVEX_TEST_PLUGINS_DIR "/OrvexPlugIn_PNG.so");
        std::ofstream ini(entorno.top + "/data/gps.ini", std::ios::binary);
        if (!propios) ini << "[Windows]\r\nUISkin_Name=default\r\nShow_Warning=0\r\n";
        ini << ajustes;
        ini.close();
        app = new TSkyrelAppWinCE(nullptr, linea);
    }
    ~Programa() { delete app; }
    // The main page on the stack as the main loop holds it, without running the loop.
    void Pon_Pagina_Principal()
    {
        app->uiEngine->pageStack.Inserta_En(app->mainPage);
        app->mainPage->Load(app->uiEngine, nullptr, nullptr, nullptr, nullptr);
    }
    TPDAUIEngineElementPage* Arriba() const
    {
        VectorP<TPDAUIEngineElementPage>& pila = app->uiEngine->pageStack;
        return pila.Num() ? &pila[pila.Num() - 1] : nullptr;
    }

    Entorno entorno;
    ScopedEnv runtime;
    plat::MessageBoxFake cajas;
    TSkyrelAppWinCE* app = nullptr;
};
