// The application object in process, headless: the start-up with its settings, skin modes and
// failures, the engine's callbacks as the engine calls them, and the commands the program answers.
// Every case runs in a child process of its own, since the facade ends the engine's globals.
#include "ui/app/TSkyrelApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "base/TThreadOLM.h"
#include "base/TPantallaEnergia.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "ProgramaEnProceso.h"
#include "core/FachadaFixture.h"
#include "core/TOpenFileNameOrvex.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "graphics/TOpcionesRepintado.h"
#include "tracks/TVolGPS.h"
#include "platform/clock/ClockFake.h"
#include "platform/messages/Messages.h"
#include "platform/window/DropFiles.h"
#include "platform/window/Window.h"
#include "support/ScopedEnv.h"
#include "ui/app/TGadgetVisor2D.h"
#include "ui/app/TPageInputBox.h"
#include "ui/app/TPageLoading.h"
#include "ui/app/TPageMain.h"
#include "ui/app/TPageMessageBox.h"
#include "ui/app/TPageVolume.h"
#include "ui/app/TSkyrelAppWinCE.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// An element that keeps the last command handed to it.
class Remitente : public TPDAUIEngineElement {
public:
    void OnCommand(TPDAUIEngineCommand& c) override
    {
        ++veces;
        nombre = c.name.c_str();
        respuesta = c.answer;
    }
    int veces = 0;
    std::string nombre;
    int respuesta = -1;
};

}  // namespace

TEST(TSkyrelAppTest, TheStartUpInstallsEveryCallbackAndTheMainLoopEndsOnQuit)
{
    EN_HIJO({
        Programa p;
        EXIGE(p.app->messageCaption == "HOLA" && p.app->version == "1.31");
        EXIGE(p.app->Init());
        TVisor_VelantisPocket* v = p.app->engine.visor;
        EXIGE(v != nullptr);
        EXIGE(v->cb_propiedades.funcion && v->cb_listas.funcion && v->cb_ask_radio.funcion &&
              v->cb_ask_geocode.funcion && v->cb_actu_checks.funcion && v->cb_actu_screen.funcion &&
              v->cb_datos_modif.funcion && v->cb_close_page.funcion && v->cb_foto_views.funcion);
        EXIGE(v->cb_close_page.contexto == p.app && v->cb_foto_views.contexto == p.app);
        EXIGE(Config->Windows.UISkin_Name == "default");
        EXIGE(p.app->uiEngine->pageStack.Num() == 0 && p.app->splashPage != nullptr);
        // The main page's loop ends on the quit flag after the message that follows it.
        p.app->uiEngine->Quit();
        plat::PostMessageW(p.app->mainWindow, plat::WM_USER, 0, 0);
        EXIGE(p.app->Run() == 0);
        EXIGE(p.app->splashPage == nullptr);
        // Requests of other programs (17698) are bound once, by the main page's Load; its Detach
        // takes every binding away.
        VectorP<TPDAUIEngineWinCE::NativeMessageCommand>& tabla = p.app->uiEngine->nativeMessages;
        int api = 0;
        for (int i = 0; i < tabla.Num(); ++i) api += tabla[i].message == TPageMain::kMsgVelantisAPI;
        EXIGE(api == 1 && tabla.Num() == 11);
        p.app->mainPage->Detach();
        EXIGE(tabla.Num() == 0 && p.app->uiEngine->nativeTimers.Num() == 0);
    });
}

// The skin mode from the two settings, and the interface engine's mode written back into them.
struct CasoModo {
    int carretera;  // TiempoReal/OffRoadOnRoadMode
    bool noche;     // Windows/Vision_Nocturna
    int modo;       // the skin mode
};
const CasoModo kModos[] = {{1, false, 0}, {1, true, 1}, {0, false, 2}, {0, true, 3}, {7, false, 2}, {-1, true, 3}};

TEST(TSkyrelAppTest, TheSkinModeFollowsOnRoadAndNightBothWays)
{
    EN_HIJO({
        Programa p;
        EXIGE(p.app->Init());
        for (const CasoModo& c : kModos) {
            Config->TiempoReal.OffRoadOnRoadMode = c.carretera;
            Config->Windows.Vision_Nocturna = c.noche;
            EXIGE(p.app->ApplySkinMode());
            EXIGE(p.app->uiEngine->skinMode == c.modo);
        }
        for (const CasoModo& c : kModos) {
            if (c.carretera != 0 && c.carretera != 1) continue;
            Config->TiempoReal.OffRoadOnRoadMode = 5;
            Config->Windows.Vision_Nocturna = !c.noche;
            p.app->uiEngine->skinMode = c.modo;
            p.app->uiEngine->hooks.skinMode(p.app->uiEngine->hooks.context);
            EXIGE(int(Config->TiempoReal.OffRoadOnRoadMode) == c.carretera && bool(Config->Windows.Vision_Nocturna) == c.noche);
        }
        // Any other mode changes nothing.
        p.app->uiEngine->skinMode = 4;
        p.app->uiEngine->hooks.skinMode(p.app->uiEngine->hooks.context);
        EXIGE(int(Config->TiempoReal.OffRoadOnRoadMode) == 0 && bool(Config->Windows.Vision_Nocturna));
    });
}

TEST(TSkyrelAppTest, CompileSkinsAnywhereInTheCommandLineSelectsTheDefaultSkinUnchecked)
{
    EN_HIJO({
        Programa p("[Windows]\r\nUISkin_Name=another.rskin\r\n", u"\\My Documents\\a.gpx /compileskins");
        EXIGE(p.app->Init());
        EXIGE(p.app->skinOverride == "default");
        EXIGE(!p.app->uiEngine->checkVersion);
        EXIGE(Config->Windows.UISkin_Name == "default");
    });
}

// A size the engine recorded otherwise stops the start-up with the message, which the entry point
// repeats on standard error.
TEST(TSkyrelAppTest, AnEngineOfOtherSizesStopsTheStartUpWithItsMessage)
{
    EN_HIJO({
        Programa p;
        p.app->engine.Set_Tamanyo_Visor_Pruebas(intptr_t(sizeof(TVisor_VelantisPocket)) - 4);
        EXIGE(!p.app->Init());
        EXIGE(!p.app->otherInstance);
        EXIGE(p.app->startupFailure == "Error: sizeof error dll");
        bool vista = false;
        for (const plat::RecordedBox& b : p.cajas.Boxes())
            vista = vista || (b.text == u"Error: sizeof error dll" && b.caption == u"Velantis");
        EXIGE(vista);
        EXIGE(p.app->engine.visor == nullptr);
    });
}

// The exit question and the volume page open as pages; every other number goes to the viewer and
// its source command is answered with the result.
TEST(TSkyrelAppTest, ExecuteCommandOpensTheProgramsPagesAndAnswersTheViewersCommands)
{
    EN_HIJO({
        Programa p;
        EXIGE(p.app->Init());
        p.Pon_Pagina_Principal();
        Remitente remitente;
        TPDAUIEngineCommand fuente(&remitente, "menuItemClickedEnd");

        EXIGE(p.app->ExecuteCommand(Command_Archivo_Volumen, &fuente) == 0);
        auto* volumen = dynamic_cast<TPageVolume*>(p.Arriba());
        EXIGE(volumen && volumen->endCommand.name == "menuItemClickedEnd");
        EXIGE(remitente.veces == 0);
        EXIGE(p.app->uiEngine->ClosePage(volumen, true));

        EXIGE(p.app->ExecuteCommand(Command_Archivo_Salir, &fuente) == 0);
        auto* salir = dynamic_cast<TPageMessageBox*>(p.Arriba());
        EXIGE(salir && salir->kind == TPageMessageBox::kPreguntaSalir);
        EXIGE(salir->text == p.app->engine.Get_Idioma_GPS(2));
        EXIGE(salir->endCommand.name.IsEmpty() && !salir->answerToEngine);
        EXIGE(p.app->uiEngine->ClosePage(salir, true));

        // A number the viewer does not know: false, handed back; the zoom: true.
        EXIGE(p.app->ExecuteCommand(99999, &fuente) == 0);
        EXIGE(remitente.veces == 1 && remitente.nombre == "menuItemClickedEnd" && remitente.respuesta == 0);
        EXIGE(p.app->ExecuteCommand(Command_Vistas_101, &fuente, -1, nullptr) == 1);
        EXIGE(remitente.veces == 2 && remitente.respuesta == 1);
        EXIGE(p.app->ExecuteCommand(Command_Vistas_101, nullptr) == 1);
        EXIGE(remitente.veces == 2);
    });
}

// The callbacks as the engine calls them (the edge cases of the dialog bridge).
TEST(TSkyrelAppTest, TheCallbacksActOnThePagesAsTheEngineAsks)
{
    EN_HIJO({
        Programa p;
        EXIGE(p.app->Init());
        p.Pon_Pagina_Principal();
        TVisor_VelantisPocket* v = p.app->engine.visor;
        plat::HWND w = p.app->mainWindow;
        auto invalida = [&] {
            plat::PAINTSTRUCT ps;
            if (plat::BeginPaint(w, &ps)) plat::EndPaint(w, &ps);
            TOpcionesRepintado o;
            v->dc_vista.Invalida(&o);
            return plat::PaintPending(w);
        };
        Energia_Pantalla.Pantalla_Encendida(false);

        // Close-page with depth 0 and only the main page: nothing.
        v->cb_close_page.funcion(v->cb_close_page.contexto, 0);
        EXIGE(p.app->mainPage->closing == 0);
        // The main page on top repaints.
        EXIGE(invalida());

        // A message box with bit 0x1000 answers 0 at once and stays open for a later answer.
        EXIGE(p.app->ShowMessageBox("text", "title", 0x1000 | 4, 0) == 0);
        auto* caja = dynamic_cast<TPageMessageBox*>(p.Arriba());
        EXIGE(caja && caja->answerToEngine && caja->kind == TPageMessageBox::kPregunta);
        // Another page on top: no repaint asked; mode 2 of the progress display only repaints.
        EXIGE(!invalida());
        TMonitorProc monitor;
        bool no_responde = false;
        EXIGE(!p.app->ShowProgress(monitor, "t", "x", no_responde, PL_Refresca));
        EXIGE(p.Arriba() == caja);
        // Data modified and check states reach the pages.
        v->cb_datos_modif.funcion(v->cb_datos_modif.contexto, nullptr);
        v->cb_actu_checks.funcion(v->cb_actu_checks.contexto);
        // Close-page with depth 0 and two pages: the top one closes with 1.
        v->cb_close_page.funcion(v->cb_close_page.contexto, 0);
        EXIGE(caja->closing == 1 && caja->resultCode == 1);
        v->cb_close_page.funcion(v->cb_close_page.contexto, 5);  // beyond the stack: nothing
        EXIGE(p.app->mainPage->closing == 0);
        EXIGE(p.app->uiEngine->ClosePage(caja, true));

        // A file request without the caller-reads-the-answer flag: 0 at once, the record untouched.
        TOpenFileNameOrvex peticion;
        peticion.fichero = "a.gpx";
        peticion.indice_tipo = 3;
        EXIGE(p.app->ShowFileOpen(peticion) == 0);
        EXIGE(peticion.aceptado == 0 && peticion.fichero == "a.gpx" && peticion.indice_tipo == 3);
        // The photo callback answers whether a main page exists.
        TStringNomFitx foto("x.bmp");
        EXIGE(v->cb_foto_views.funcion(v->cb_foto_views.contexto, foto, "", 1));

        // Mode 2 from another thread is posted to the interface thread; mode 0 there is refused.
        bool modal = true;
        std::thread([&] {
            p.app->ShowProgress(monitor, "t", "x", no_responde, PL_Refresca);
            modal = p.app->ShowProgress(monitor, "t", "x", no_responde, PL_Modal);
        }).join();
        EXIGE(!modal);
        plat::MSG m;
        EXIGE(plat::PeekMessageW(&m, w, TSkyrelApp::kMsgProgreso, TSkyrelApp::kMsgProgreso, plat::PM_REMOVE));
        // Check states from another thread (the engine's start-up loading) touch no page: they
        // are posted to the interface thread.
        std::thread([&] { v->cb_actu_checks.funcion(v->cb_actu_checks.contexto); }).join();
        EXIGE(plat::PeekMessageW(&m, w, TSkyrelApp::kMsgChecks, TSkyrelApp::kMsgChecks, plat::PM_REMOVE));
        // Mode 1 opens a loading page, mode 3 closes the top page with 1.
        EXIGE(!p.app->ShowProgress(monitor, "t", "x", no_responde, PL_Abre));
        auto* carga = dynamic_cast<TPageLoading*>(p.Arriba());
        EXIGE(carga != nullptr);
        EXIGE(!p.app->ShowProgress(monitor, "t", "x", no_responde, PL_Cierra));
        EXIGE(carga->closing == 1 && carga->resultCode == 1);
    });
}

// The demonstration in process: the settings of data/demo, its track on the command line, the
// replay through ExecuteCommand; after ten ticks of the replay (a second each, on the fake clock)
// the own mobile stands at the track's point of the replay clock, to the GGA's precision.
TEST(TSkyrelAppTest, TheDemonstrationsReplayMovesTheOwnMobileAlongTheTrack)
{
    EN_HIJO({
        static const std::u16string linea = u"\\OrvexSkyrel\\demo.gpx";
        std::ifstream in(ORVEX_SOURCE_DIR "/data/demo/gps.ini", std::ios::binary);
        const std::string ajustes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Programa p(ajustes, linea.c_str());
        fs::copy_file(ORVEX_SOURCE_DIR "/data/demo/demo.gpx", p.entorno.top + "/data/demo.gpx");
        EXIGE(p.app->Init());
        TDatos_Velantis_Pocket* doc = p.app->engine.datos;
        TVisor_VelantisPocket* v = p.app->engine.visor;
        EXIGE(doc->vuelos.elementos.Num() == 1);
        TVolGPS& track = doc->vuelos.elementos[0];
        EXIGE(track.Num_Points() == 600);
        plat::ClockFake reloj;
        p.Pon_Pagina_Principal();
        p.app->ExecuteCommand(Command_Vuelos_706, nullptr);
        EXIGE(v->Estado_Moving_Map() == 1);
        for (int i = 0; i < 10; ++i) {
            reloj.Advance(1000);
            v->Msg_Timer_Play();
        }
        EXIGE(std::fabs(v->reloj_replay.Get_Seconds() - track.Start_Time().Get_Seconds() - 10) < 1e-6);
        const TPuntoCoord esperado = track.puntos[10].posicion;
        // The real-time thread reads the replay port and posts its notices to the main page.
        bool llegado = false;
        for (int i = 0; i < 500 && !llegado; ++i) {
            plat::MSG m;
            while (plat::PeekMessageW(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageW(&m);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            TLock l(&doc->flota.Lock_Flota(), true);
            if (doc->flota.Num_Moviles() > 0 && doc->flota.Movil(0)->Ultimo_Punto()) {
                const TPuntoCoord q = doc->flota.Movil(0)->Ultimo_Punto()->posicion;
                llegado = std::fabs(q.latitud - esperado.latitud) < 1e-7 && std::fabs(q.longitud - esperado.longitud) < 1e-7;
            }
        }
        EXIGE(llegado);
        doc->flota.Para_Servicio(-1);
        p.app->ExecuteCommand(Command_Vuelos_708, nullptr);
    });
}

// Files dropped on the window open where they were let go: a drop on the map view opens the
// track through the map view's OpenFilesAt; the map view called directly does the same.
void Suelta_Ficheros()
{
    Programa p;
    fs::copy_file(ORVEX_SOURCE_DIR "/data/demo/demo.gpx", p.entorno.top + "/data/demo.gpx");
    fs::copy_file(ORVEX_SOURCE_DIR "/data/demo/demo.gpx", p.entorno.top + "/data/second.gpx");
    EXIGE(p.app->Init());
    p.Pon_Pagina_Principal();
    p.app->mainPage->Relayout();
    TDatos_Velantis_Pocket* doc = p.app->engine.datos;
    EXIGE(doc->vuelos.elementos.Num() == 0);
    TRectIG r;
    p.app->mainPage->el.gadgetVisor2D->GetAbsoluteRect(r);
    const plat::POINT punto{r.left + 10, r.top + 10};
    plat::HDROP drop = plat::CreateDrop({u"\\OrvexSkyrel\\demo.gpx"}, punto);
    plat::PostMessageW(p.app->mainWindow, plat::WM_DROPFILES, reinterpret_cast<uintptr_t>(drop), 0);
    plat::MSG m;
    while (plat::PeekMessageW(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageW(&m);
    EXIGE(doc->vuelos.elementos.Num() == 1);
    Vector<DString> ficheros(2, 2);
    ficheros.Insert(DString("\\OrvexSkyrel\\second.gpx"));
    p.app->mainPage->el.gadgetVisor2D->OpenFilesAt(10, 10, ficheros);
    EXIGE(doc->vuelos.elementos.Num() == 2);
}

TEST(TSkyrelAppTest, FilesDroppedOnTheMapViewOpen)
{
    EN_HIJO({ Suelta_Ficheros(); });
}

// The splash picture of the screen's shape, from symbols\internal of the program folder, only when
// that file exists.
struct CasoSplash {
    int ancho, alto;
    bool apaisado;
    const char* fichero;  // the one looked for
};
const CasoSplash kSplash[] = {{240, 240, false, "pageSplashNormalSquare.rbmp"},
                              {480, 480, true, "pageSplashNormalSquare.rbmp"},
                              {320, 240, true, "pageSplashNormalLandscape.rbmp"},
                              {240, 320, false, "pageSplashNormal.rbmp"}};

TEST(TSkyrelAppTest, TheSplashPictureFollowsTheScreensShapeWhenItExists)
{
    EN_HIJO({
        Programa p;
        EXIGE(p.app->Init());
        const std::string carpeta = p.entorno.top + "/data/symbols/internal";
        fs::create_directories(carpeta);
        for (const CasoSplash& c : kSplash) {
            p.app->uiEngine->screenWidth = c.ancho;
            p.app->uiEngine->screenHeight = c.alto;
            p.app->uiEngine->landscape = c.apaisado;
            DString ruta("x");
            EXIGE(p.app->FindSplashImage(ruta).IsEmpty() && ruta.IsEmpty());
            std::ofstream(carpeta + "/" + c.fichero) << "x";
            EXIGE(std::string(p.app->FindSplashImage(ruta).c_str()) ==
                  std::string("\\OrvexSkyrel\\symbols\\internal\\") + c.fichero);
            fs::remove(carpeta + "/" + c.fichero);
        }
    });
}

// The engine's text and option questions open the input boxes with the caption as the title and
// the prompt as the message (the engine passes the prompt first); an end command given by a page
// is kept by the box.
TEST(TSkyrelAppTest, TheQuestionsOfTheEngineOpenTheInputBoxesWithTheirTexts)
{
    EN_HIJO({
        Programa p;
        EXIGE(p.app->Init());
        p.Pon_Pagina_Principal();
        TVisor_VelantisPocket* v = p.app->engine.visor;
        EXIGE(v->callback_pide_texto(v->contexto_pide_texto, "prompt", "caption", "initial") == 0);
        auto* texto = dynamic_cast<TPageInputBox*>(p.Arriba());
        EXIGE(texto && texto->title == "caption" && texto->message == "prompt" && texto->value == "initial");
        EXIGE(texto->endCommand.name.IsEmpty());
        EXIGE(p.app->uiEngine->ClosePage(texto, true));

        Vector<DString> opciones(4, 4);
        opciones.Insert(DString("one"));
        opciones.Insert(DString("two"));
        EXIGE(v->cb_ask_radio.funcion(v->cb_ask_radio.contexto, "prompt", "caption", opciones, 1) == 0);
        auto* radio = dynamic_cast<TPageInputOptionsBox*>(p.Arriba());
        EXIGE(radio && radio->title == "caption" && radio->message == "prompt" && radio->initial == 1);
        EXIGE(radio->options.Num() == 2 && radio->options[1] == "two");
        EXIGE(p.app->uiEngine->ClosePage(radio, true));

        TPDAUIEngineCommand fin(p.app->mainPage, "askNameEnd");
        EXIGE(p.app->ShowInputBoxWithValue("t", "m", "v", &fin) == 0);
        auto* propia = dynamic_cast<TPageInputBox*>(p.Arriba());
        EXIGE(propia && propia->endCommand.name == "askNameEnd" && propia->endCommand.sender == p.app->mainPage);
    });
}
