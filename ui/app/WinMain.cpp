#include "ui/app/WinMain.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "platform/png/PngWrite.h"
#include "platform/signals/QuitSignals.h"
#include "platform/timers/Timers.h"
#include "platform/window/WindowBackendSdl.h"
#include "ui/app/TPageMain.h"
#include "ui/app/TSkyrelAppWinCE.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The longest headless run, in seconds.
constexpr int kSegundosMax = 86400;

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

// A whole number from 0 to max; false for anything else.
bool Entero(const char* texto, int max, int& out)
{
    if (texto == nullptr || *texto < '0' || *texto > '9') return false;
    char* fin = nullptr;
    errno = 0;
    const long v = std::strtol(texto, &fin, 10);
    if (errno != 0 || *fin != 0 || v < 0 || v > max) return false;
    out = int(v);
    return true;
}

}  // namespace

bool Lee_Opciones_Arranque(int argc, const char* const* argv, TOpcionesArranque& out, std::string& error)
{
    out = TOpcionesArranque();
    bool seconds = false, png = false, solo_ficheros = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i] ? argv[i] : "";
        if (solo_ficheros || a.empty() || a[0] != '-' || a == "-") {
            out.files.push_back(a);
        } else if (a == "--") {
            solo_ficheros = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--replay") {
            out.replay = true;
        } else if (a == "--seconds" || a == "--png") {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            const char* valor = argv[++i];
            if (a == "--png") {
                if (valor == nullptr || *valor == 0) {
                    error = "--png needs a file name";
                    return false;
                }
                out.png = valor;
                png = true;
            } else {
                if (!Entero(valor, kSegundosMax, out.seconds)) {
                    error = "--seconds takes a whole number of seconds from 0 to " + std::to_string(kSegundosMax);
                    return false;
                }
                seconds = true;
            }
        } else {
            error = "unknown option " + a.substr(0, 64);
            return false;
        }
    }
    if ((seconds || png) && !out.headless) {
        error = std::string(png ? "--png" : "--seconds") + " needs --headless";
        return false;
    }
    if (out.png.empty()) out.png = "main-page.png";
    return true;
}

std::u16string Linea_Comandos(const std::vector<std::string>& files)
{
    std::u16string linea;
    for (const std::string& f : files) {
        const std::u16string a = TVisor_VelantisPocket::Argumento_Linea_Comandos(f.c_str());
        if (a.empty()) continue;
        if (!linea.empty()) linea += u' ';
        linea += a;
    }
    return linea;
}

int WinMain(void* instance, void*, const char16_t* commandLine, int)
{
    auto* app = new TSkyrelAppWinCE(instance, commandLine);
    int estado = 0;
    if (app->Init()) {
        En_Curso.app = app;
        if (!plat::StartQuitSignals(app->mainWindow, TPageMain::kMsgSenyalSalida))
            std::fprintf(stderr, "SIGINT and SIGTERM keep their default effect\n");
        if (En_Curso.opciones && En_Curso.opciones->replay) plat::SetTimer(0, &Empieza_Replay);
        if (En_Curso.opciones && En_Curso.opciones->headless)
            plat::SetTimer(uint32_t(En_Curso.opciones->seconds) * 1000u, &Fin_Sin_Ventana);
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
