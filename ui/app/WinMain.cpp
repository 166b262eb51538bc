#include "ui/app/WinMain.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/TComandasVelantis.h"
#include "platform/png/PngWrite.h"
#include "platform/signals/QuitSignals.h"
#include "platform/timers/Timers.h"
#include "platform/window/WindowBackendSdl.h"
#include "ui/app/TPageMain.h"
#include "ui/app/TSkyrelAppWinCE.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// What the options' timers reach: the running application and the options of the run.
struct Ejecucion {
    TSkyrelApp* app = nullptr;
    const TOpcionesArranque* opciones = nullptr;
    int estado_foto = 0;  // the picture's outcome: 0 none asked, 1 written, -1 failed
};
Ejecucion En_Curso;

// The headless run's end: the main page's picture, then the loop ends as on quit.
void Fin_Sin_Ventana(uint32_t id)
{
    plat::KillTimer(id);
    TSkyrelApp* app = En_Curso.app;
    if (app == nullptr || app->uiEngine == nullptr) return;
    std::string error;
    if (plat::WriteWindowPng(app->mainWindow, En_Curso.opciones->png, &error)) {
        En_Curso.estado_foto = 1;
        std::printf("main page: %s\n", En_Curso.opciones->png.c_str());
        std::fflush(stdout);
    } else {
        En_Curso.estado_foto = -1;
        std::fprintf(stderr, "the main page's picture was not written: %s\n", error.c_str());
    }
    app->uiEngine->Quit();
}

// The replay of the first track, once the main page's loop runs.
void Empieza_Replay(uint32_t id)
{
    plat::KillTimer(id);
    if (En_Curso.app) En_Curso.app->ExecuteCommand(Command_Vuelos_706, nullptr);
}

}  // namespace

int WinMain(void* instance, void*, const char16_t* commandLine, int)
{
    auto* app = new TSkyrelAppWinCE(instance, commandLine);
    En_Curso.app = app;
    // A headless run lasts its seconds from the start, so that a question of the start-up that no
    // one can answer ends with it too.
    uint32_t fin = 0;
    if (En_Curso.opciones && En_Curso.opciones->headless)
        fin = plat::SetTimer(uint32_t(En_Curso.opciones->seconds) * 1000u, &Fin_Sin_Ventana);
    int estado = 0;
    if (app->Init()) {
        if (!plat::StartQuitSignals(app->mainWindow, TPageMain::kMsgSenyalSalida))
            std::fprintf(stderr, "SIGINT and SIGTERM keep their default effect\n");
        if (En_Curso.opciones && En_Curso.opciones->replay) plat::SetTimer(0, &Empieza_Replay);
        estado = app->Run() != 0 ? 1 : 0;
        plat::StopQuitSignals();
        En_Curso.app = nullptr;
        if (En_Curso.estado_foto < 0) estado = 1;
    } else if (!app->otherInstance) {
        // Every failed start-up says why and ends with 1; a second start ends with 0.
        const char* texto = app->startupFailure.IsEmpty() ? "the engine did not start" : app->startupFailure.c_str();
        std::fprintf(stderr, "start-up failed: %s\n", texto);
        estado = 1;
    }
    if (fin) plat::KillTimer(fin);
    En_Curso.app = nullptr;
    delete app;
    return estado;
}

int Programa_Skyrel(int argc, const char* const* argv)
{
    TOpcionesArranque opciones;
    std::string error;
    if (!Lee_Opciones_Arranque(argc, argv, opciones, error)) {
        std::fprintf(stderr, "OrvexSkyrel: %s\nusage: OrvexSkyrel [--headless [--seconds N] [--png FILE]] [--replay] [FILES]\n",
                     error.c_str());
        return 2;
    }
    if (!opciones.headless && !plat::StartSdlWindowBackend()) {
        std::fprintf(stderr, "start-up failed: no display; use --headless\n");
        return 1;
    }
    const std::u16string linea = Linea_Comandos(opciones.files);
    En_Curso = Ejecucion();
    En_Curso.opciones = &opciones;
    const int estado = WinMain(nullptr, nullptr, linea.c_str(), 0);
    En_Curso.opciones = nullptr;
    if (!opciones.headless) plat::StopSdlWindowBackend();
    return estado;
}
