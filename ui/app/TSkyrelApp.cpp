/*
 * Carries the program from start-up to shutdown around two objects, the engine facade and the
 * interface engine. Init needs uiEngine to exist already: it points the hooks at this object, sets
 * folders, skin and language, and then blocks on the splash page, whose result code becomes its
 * own answer. Run comes after that, frees the splash page and stays in the main page's loop. The
 * skin mode travels both ways between Config and the interface engine, through ApplySkinMode and
 * Hook_Modo_Skin.
 */
#include "ui/app/TSkyrelApp.h"

#include <cstring>

#include "base/RegistraComun.h"
#include "base/TStringNomFitx.h"
#include "base/TConfig.h"
#include "data/TVectorComandas.h"
#include "ui/app/TPageMain.h"
#include "ui/app/TPageSplash.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The version text: the literal without its marker.
DString Texto_Version()
{
    DString v(TSkyrelApp::kVersionLiteral);
    v.Sustituye("_Version__", "", false);
    return v;
}

TSkyrelApp* App(void* context) { return static_cast<TSkyrelApp*>(context); }

// ---- The hooks of the interface engine ----
void Hook_Traduce(void* context, DString& text) { App(context)->engine.Sustituye_Id_Idioma(text); }

void Hook_Sonido(void* context, const char* file) { App(context)->engine.PlaySoundW(TStringNomFitx(file)); }

// The interface engine's skin mode written back into the two settings.
void Hook_Modo_Skin(void* context)
{
    TSkyrelApp* app = App(context);
    if (app->uiEngine == nullptr || Config == nullptr) return;
    const int32_t modo = app->uiEngine->skinMode;
    // Two bits give 0 to 3; for any other value both settings stay as they are.
    if (modo < 0 || modo > 3) return;
    // The inverse of ApplySkinMode: mode 3 stores 0 here and true for night, mode 0 stores 1 and
    // false.
    Config->TiempoReal.OffRoadOnRoadMode = (modo & 2) ? 0 : 1;
    Config->Windows.Vision_Nocturna = (modo & 1) != 0;
}

bool Hook_Despierta(void* context) { return App(context)->engine.WakeUpClick(); }

void Hook_Salir(void* context) { App(context)->OnQuit(); }

}  // namespace

TSkyrelApp::TSkyrelApp(void* instance, const char16_t* commandLine)
    : commandLine(commandLine), messageCaption("HOLA"), version(Texto_Version()), instance(instance),
      interfaceThread(std::this_thread::get_id())
{
}

TSkyrelApp::~TSkyrelApp()
{
    // The engine closes while the pages and uiEngine still exist, because its callbacks carry this
    // object and reach both through it.
    engine.Close();
    delete splashPage;
    splashPage = nullptr;
    delete mainPage;
    mainPage = nullptr;
    delete uiEngine;
    uiEngine = nullptr;
}

void TSkyrelApp::Log_UI(const char* text)
{
    if (uiEngine) uiEngine->Log(text, 0);
}

bool TSkyrelApp::Init()
{
    // ShowProgress and Cb_ActuChecks compare their thread with this one, so it is set before the
    // progress callback is installed.
    interfaceThread = std::this_thread::get_id();
    Log_UI("Initializing uiengine ...");
    Instala_Callback_Procesos_Lentos();

    TPDAUIEngineHooks& hooks = uiEngine->hooks;
    hooks.context = this;
    hooks.translate = &Hook_Traduce;
    hooks.playSound = &Hook_Sonido;
    hooks.skinMode = &Hook_Modo_Skin;
    hooks.wakeUp = &Hook_Despierta;
    hooks.quit = &Hook_Salir;

    uiEngine->paintOption = int(Config->General.idc__driver);
    uiEngine->buttonSounds = bool(Config->Windows.Beep_on_Clicks);

    Log_UI("Initializing paths ...");
    DString skins(TStringNomFitx::Path_Exe ? TStringNomFitx::Path_Exe->c_str() : "");
    skins << "\\symbols\\skins";
    uiEngine->skinsFolder = skins;
    // Resolves to symbols\sounds, beside the skins folder.
    uiEngine->soundsFolder = skins + "\\..\\sounds";
    uiEngine->fontExtractionFolder = Config->Directorios.Temporal.c_str();

    Log_UI("Initializing skin ...");
    DString skin(Config->Windows.UISkin_Name.c_str());
    if (!skinOverride.IsEmpty()) skin = skinOverride;
    uiEngine->skinName = skin;
    // ApplySkinMode reads the name from uiEngine->skinName, so the name has to be set first; a
    // failure ends Init before a page is made.
    if (!ApplySkinMode()) return false;
    // The setting takes the name in use, so a skinOverride ends up in it too.
    Config->Windows.UISkin_Name = uiEngine->skinName;

    uiEngine->language = engine.NomCurtIdioma2();
    uiEngine->engineFacade = &engine;

    Log_UI("Initializing pageMain ...");
    mainPage = new TPageMain(this);
    // The main page's Load binds message 17698 itself: a binding here as well would run every
    // request of another program twice.

    Log_UI("Initializing pageSplash ...");
    splashPage = new TPageSplash(this);
    return Muestra_Modal(splashPage) != 0;
}

int TSkyrelApp::Muestra_Modal(TPDAUIEngineElementPage* page)
{
    const int code = uiEngine->ShowModalPage(page);
    VectorP<TPDAUIEngineElementPage>& pila = uiEngine->pageStack;
    // The loop may already have closed the page, so it is closed here only if it is still on top;
    // the count test keeps the index from becoming -1.
    if (pila.Num() > 0 && &pila[pila.Num() - 1] == page) uiEngine->ClosePage(page, false);
    return code;
}

bool TSkyrelApp::InitEngine()
{
    Log_UI("OrvexEng.Inicializa ...");
    DString error;
    if (!engine.Inicializa(error)) {
        DString texto("Error: ");
        texto << error;
        // Goes straight to the interface engine, as the message box callback is installed only
        // after both steps succeed.
        uiEngine->MessageBox(texto, "Velantis");
        return false;
    }
    Log_UI("OrvexEng.Inicializa2 ...");
    if (!engine.Inicializa2()) {
        Log_UI("OrvexEng.Error en Inicializa2 ...");
        uiEngine->MessageBox("Error Inicializa2", "Velantis");
        return false;
    }

    Log_UI("initializing callbacks ...");
    Instala_Callbacks();

    Log_UI("Initializing OrvexEng.Commands ...");
    // A missing menu file leaves its menu empty; start-up goes on.
    DString error_menus;
    if (engine.menu) engine.menu->Lee(error_menus);
    if (engine.menu2) engine.menu2->Lee(error_menus);
    return true;
}

int TSkyrelApp::Run()
{
    delete splashPage;
    // Cleared so that the destructor does not delete the page a second time.
    splashPage = nullptr;
    uiEngine->ShowModalPage(mainPage);
    return 0;
}

bool TSkyrelApp::ApplySkinMode()
{
    // On-road (1) gives 0 and any other value 2; night adds 1, so off-road at night is 3.
    int32_t modo = int(Config->TiempoReal.OffRoadOnRoadMode) == 1 ? 0 : 2;
    if (bool(Config->Windows.Vision_Nocturna)) modo += 1;
    DString nombre = uiEngine->skinName;
    const bool ok = uiEngine->SetSkin(nombre, modo);
    uiEngine->skinName = nombre;
    return ok;
}

bool TSkyrelApp::UpdateScreenMode()
{
    uiEngine->SetScreenMode(int(Config->Windows.WindowsMaximizeMode));
    return true;
}

DString& TSkyrelApp::FindSplashImage(DString& out)
{
    // Emptied first, so a missing picture leaves no earlier path in it.
    out = DString();
    DString ruta(TStringNomFitx::Path_Exe ? TStringNomFitx::Path_Exe->c_str() : "");
    ruta << "\\symbols\\internal\\pageSplash" << "Normal";
    // Equal sides are tested before landscape: 480 by 480 gives pageSplashNormalSquare.rbmp, while
    // a portrait screen adds nothing and gives pageSplashNormal.rbmp.
    if (uiEngine->screenWidth == uiEngine->screenHeight)
        ruta << "Square";
    else if (uiEngine->landscape)
        ruta << "Landscape";
    ruta << ".rbmp";
    // 0xFFFFFFFF is the Windows answer for attributes that cannot be read, as when the file does
    // not exist.
    if (GetFileAttributes_Ansi(ruta.c_str()) != 0xFFFFFFFFu) out = ruta;
    return out;
}
