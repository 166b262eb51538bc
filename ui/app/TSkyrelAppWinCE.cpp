#include "ui/app/TSkyrelAppWinCE.h"

#include <string>

#include "base/DString.h"
#include "base/TConfig.h"
#include "platform/gdi/Gdi.h"
#include "platform/window/SingleInstance.h"
#include "platform/window/Window.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The interface engine of the application: every message box it shows is noted first, so that a
// failed start-up can name what it told the user.
class TMotorUIAplicacion final : public TPDAUIEngineWinCE {
public:
    TMotorUIAplicacion(TSkyrelApp* app, void* instance, int32_t mode, int32_t scale, int32_t width, int32_t height)
        : TPDAUIEngineWinCE(instance, TSkyrelApp::kClaseVentana, TSkyrelApp::kTituloVentana, mode, false, scale,
                            width, height),
          app(app)
    {
    }
    bool MessageBox(DString text, DString caption) override
    {
        app->Anota_Mensaje(text.c_str());
        return TPDAUIEngineWinCE::MessageBox(text, caption);
    }

private:
    TSkyrelApp* app;
};

// The class name as the window layer takes it.
std::u16string Clase() { return std::u16string(u"ROZOZEVIVORODAZA"); }

// Brings the other instance's window forward (with its owned windows: the handle's lowest bit).
bool Trae_Otra_Instancia()
{
    plat::HWND otra = plat::FindWindowW(Clase().c_str(), nullptr);
    if (otra == nullptr) return false;
    plat::SetForegroundWindow(reinterpret_cast<plat::HWND>(reinterpret_cast<uintptr_t>(otra) | 1));
    return true;
}

}  // namespace

TSkyrelAppWinCE::TSkyrelAppWinCE(void* instance, const char16_t* commandLine) : TSkyrelApp(instance, commandLine) {}

TSkyrelAppWinCE::~TSkyrelAppWinCE()
{
    if (instanceHeld) plat::ReleaseWindowClass(Clase().c_str());
}

bool TSkyrelAppWinCE::Init()
{
    // 2. One instance: another start brings the running window forward and ends.
    if (Trae_Otra_Instancia()) {
        otherInstance = true;
        return false;
    }
    // 3. The skin switch; the whole command line goes to the viewer later.
    const bool compila_skins =
        commandLine != nullptr && std::u16string(commandLine).find(u"/compileskins") != std::u16string::npos;
    // 4-5.
    engine.Inicializa0();
    const int32_t modo = int(Config->Windows.WindowsMaximizeMode);
    const int32_t escala = int(Config->Windows.WindowsScale);
    const int32_t ancho = int(Config->Windows.WindowsForcedWidth);
    const int32_t alto = int(Config->Windows.WindowsForcedHeight);
    // The host has no screen of the handheld's size: a forced size is the screen the window opens
    // on, in every mode.
    if (ancho > 0 && alto > 0) plat::SetScreenSize(ancho, alto);
    // 6-7.
    uiEngine = new TMotorUIAplicacion(this, instance, modo, escala, ancho, alto);
    mainWindow = uiEngine->mainWindow;
    if (mainWindow == nullptr) {
        Anota_Mensaje("the main window could not be made");
        return false;
    }
    // Two starts at once: the one that does not get the class brings the other forward.
    if (!plat::ClaimWindowClass(Clase().c_str(), mainWindow)) {
        otherInstance = Trae_Otra_Instancia();
        if (!otherInstance) Anota_Mensaje("the single-instance lock could not be had");
        return false;
    }
    instanceHeld = true;
    // The handheld's system tells a new window its size; the host's window layer does not, so the
    // interface engine takes the screen's size from the window here.
    plat::RECT r{};
    plat::GetClientRect(mainWindow, &r);
    plat::SendMessageW(mainWindow, plat::WM_SIZE, 0, plat::MakePointLParam(r.right - r.left, r.bottom - r.top));
    engine.Inicializa2_hWnd(mainWindow, instance, mainWindow);
    // 8.
    if (compila_skins) {
        uiEngine->checkVersion = false;
        skinOverride = "default";
    }
    return TSkyrelApp::Init();
}

void TSkyrelAppWinCE::OnQuit() {}
