// The engine's callbacks: each forwards to a virtual operation of the application object, to the
// interface engine or to the pages of its stack; the dialog operations open the pages that answer
// the engine.
#include "ui/app/TSkyrelApp.h"

#include "base/RegistraComun.h"
#include "core/TOpenFileNameOrvex.h"
#include "platform/messages/Messages.h"
#include "ui/app/TPageFileOpen.h"
#include "ui/app/TPageInputBox.h"
#include "ui/app/TPageListas.h"
#include "ui/app/TPageLoading.h"
#include "ui/app/TPageMain.h"
#include "ui/app/TPageMessageBox.h"
#include "ui/app/TPageProperties.h"
#include "ui/framework/TPDAUIEngineCommand.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

TSkyrelApp* App(void* context) { return static_cast<TSkyrelApp*>(context); }

bool Cb_Procesos_Lentos(void* context, TMonitorProc& monitor, const char* title, const char* text, bool& noResponde,
                        EModoProcesosLentos mode)
{
    return App(context)->ShowProgress(monitor, title, text, noResponde, mode);
}

int Cb_MessageBox(void* context, const char* text, const char* caption, int style, int timeout)
{
    return App(context)->ShowMessageBox(text, caption, style, timeout);
}

int Cb_Properties(void* context, TElementoGPS* element, int mode) { return App(context)->ShowProperties(element, mode); }

int Cb_Listas(void* context, TElementoGPS* list, int integer) { return App(context)->ShowLists(list, integer); }

int Cb_FileOpen(void* context, TOpenFileNameOrvex& request) { return App(context)->ShowFileOpen(request); }

// The engine passes the prompt first and the caption second.
int Cb_InputText(void* context, const char* prompt, const char* title, const char* initial)
{
    return App(context)->InputText(title, prompt, initial);
}

int Cb_AskRadio(void* context, const char* prompt, const char* title, Vector<DString>& options, int selected)
{
    return App(context)->AskRadio(title, prompt, options, selected);
}

int Cb_AskGeoCode(void* context, const char* text, int flags) { return App(context)->AskGeoCode(text, flags); }

void Cb_ActuScreen(void* context) { App(context)->UpdateScreenMode(); }

// Only the main page (and the satellites page, which this program does not have yet) shows the
// map that asks for the repaint.
void Cb_Invalidate(void* context, bool now)
{
    TSkyrelApp* app = App(context);
    if (app->uiEngine == nullptr || app->uiEngine->pageStack.Num() == 0) return;
    TPDAUIEngineElementPage* top = &app->uiEngine->pageStack[app->uiEngine->pageStack.Num() - 1];
    if (dynamic_cast<TPageMain*>(top) == nullptr) return;
    app->uiEngine->Repaint(now ? 1 : 0);
}

void Cb_Quit(void* context)
{
    if (App(context)->uiEngine) App(context)->uiEngine->Quit();
}

// Every page of the stack, bottom first, receives the command; only_main limits it to the main page
// and the properties pages.
void A_Las_Paginas(TSkyrelApp* app, const char* command, bool only_main)
{
    if (app->uiEngine == nullptr) return;
    VectorP<TPDAUIEngineElementPage>& pila = app->uiEngine->pageStack;
    for (int i = 0; i < pila.Num(); ++i) {
        TPDAUIEngineElementPage* p = &pila[i];
        if (only_main && dynamic_cast<TPageMain*>(p) == nullptr && dynamic_cast<TPageProperties*>(p) == nullptr)
            continue;
        TPDAUIEngineCommand c(nullptr, command);
        p->OnCommand(c);
    }
}

void Cb_DatosModif(void* context, TElementoGPS*) { A_Las_Paginas(App(context), "datosModificados", false); }

// The page n levels below the top closes with 1; the bottom (main) page never closes so.
void Cb_ClosePage(void* context, int depth)
{
    TSkyrelApp* app = App(context);
    if (app->uiEngine == nullptr || depth < 0) return;
    const int c = app->uiEngine->pageStack.Num();
    if (c <= depth + 1) return;
    app->uiEngine->pageStack[c - depth - 1].Close(1);
}

// The engine's start-up thread runs check states too: pages live on the interface thread, so
// there it is posted.
void Cb_ActuChecks(void* context)
{
    TSkyrelApp* app = App(context);
    if (std::this_thread::get_id() != app->interfaceThread) {
        if (app->mainWindow) plat::PostMessageUnlessQueued(app->mainWindow, TSkyrelApp::kMsgChecks, 0, 0);
        return;
    }
    app->Refresca_Checks();
}

// The main page's photo view; false without a main page.
bool Cb_FotoViews(void* context, TStringNomFitx& file, const char* caption, int show)
{
    TPageMain* page = App(context)->mainPage;
    return page && page->Foto_View(show, file.c_str(), caption);
}

}  // namespace

void TSkyrelApp::Instala_Callback_Procesos_Lentos() { SetCallbackProcesosLentos(&Cb_Procesos_Lentos, this); }

void TSkyrelApp::Instala_Callbacks()
{
    engine.SetCallbackMessageBox(&Cb_MessageBox, this);
    engine.SetCallbackProperties(&Cb_Properties, this);
    engine.SetCallbackListas(&Cb_Listas, this);
    engine.SetCallbackFileOpen(&Cb_FileOpen, this);
    engine.SetCallbackInputText(&Cb_InputText, this);
    engine.SetCallbackAskRadio(&Cb_AskRadio, this);
    engine.SetCallbackAskGeoCode(&Cb_AskGeoCode, this);
    engine.SetCallbackActuScreen(&Cb_ActuScreen, this);
    engine.SetCallbackInvalidate(&Cb_Invalidate, this);
    engine.SetCallbackQuit(&Cb_Quit, this);
    engine.SetCallbackDatosModif(&Cb_DatosModif, this);
    engine.SetCallbackClosePage(&Cb_ClosePage, this);
    engine.SetCallbackActuChecks(&Cb_ActuChecks, this);
    engine.SetCallbackFotoViews(&Cb_FotoViews, this);
}

int TSkyrelApp::ShowMessageBox(const char* text, const char* title, int flags, int timeout)
{
    auto* page = new TPageMessageBox(this, timeout);
    page->title = title ? title : "";
    page->text = text ? text : "";
    const bool modal = (flags & kMensajeSinEspera) == 0;
    page->kind = TPageMessageBox::Tipo_De_Flags(uint32_t(flags));
    if (modal) {
        Muestra_Modal(page);
        const int result = page->result;
        delete page;
        return result;
    }
    page->answerToEngine = true;
    uiEngine->ShowPage(page);
    return 0;
}

void TSkyrelApp::Refresca_Checks() { A_Las_Paginas(this, "actuChecksGlobal", true); }

bool TSkyrelApp::ShowProgress(TMonitorProc& monitor, const char* title, const char* text, bool& noResponde,
                              EModoProcesosLentos mode)
{
    (void)noResponde;  // the loading page gives no task up: it cancels through the monitor
    if (std::this_thread::get_id() != interfaceThread) {
        // Pages live on the interface thread: a refresh is posted to it, anything else refused.
        if (mode == PL_Refresca && mainWindow) {
            plat::PostMessageUnlessQueued(mainWindow, kMsgProgreso, 0, 0);
            return false;
        }
        DString linea("Progress display off the interface thread refused, mode ");
        linea << int(mode);
        RegistraComun(linea.c_str(), true);
        return false;
    }
    switch (mode) {
    case PL_Modal: {
        auto* page = new TPageLoading(this, true);
        page->Pon_Proceso(&monitor, title, text);
        const int code = Muestra_Modal(page);
        delete page;
        return code != 0;
    }
    case PL_Abre: {
        auto* page = new TPageLoading(this, false);
        page->Pon_Proceso(&monitor, title, text);
        uiEngine->ShowPage(page);
        uiEngine->Repaint(2);
        return false;
    }
    case PL_Refresca:
        Refresca_Progreso();
        return false;
    case PL_Cierra: {
        const int n = uiEngine->pageStack.Num();
        if (n > 0) uiEngine->pageStack[n - 1].Close(1);
        uiEngine->Repaint(2);
        return false;
    }
    }
    return false;
}

void TSkyrelApp::Refresca_Progreso()
{
    if (uiEngine == nullptr) return;
    const int n = uiEngine->pageStack.Num();
    if (n > 0)
        if (auto* loading = dynamic_cast<TPageLoading*>(&uiEngine->pageStack[n - 1])) loading->OnTimer();
    uiEngine->Repaint(2);
}

int TSkyrelApp::ShowProperties(TElementoGPS* element, int mode)
{
    if (element) uiEngine->ShowPage(new TPageProperties(this, element, mode));
    return 0;
}

int TSkyrelApp::ShowLists(TElementoGPS* element, int integer)
{
    if (element) uiEngine->ShowPage(new TPageListas(this, element, 0, integer));
    return 0;
}

int TSkyrelApp::ShowFileOpen(TOpenFileNameOrvex& request)
{
    auto* page = new TPageFileOpen(this, request);
    if (request.peticion_motor == 0) {
        uiEngine->ShowPage(page);
        return 0;
    }
    // The caller reads the record when this returns.
    const int code = Muestra_Modal(page);
    request.aceptado = uint8_t(code == 1);
    if (code == 1) {
        request.fichero = page->Ruta();
        request.indice_tipo = page->Tipo_Elegido();
    }
    delete page;
    return 0;
}


int TSkyrelApp::ShowInputBoxWithValue(const char* title, const char* message, const char* value,
                                      TPDAUIEngineCommand* endCommand)
{
    auto* page = new TPageInputBox(this, title, message, value);
    if (endCommand) page->endCommand = *endCommand;
    uiEngine->ShowPage(page);
    return 0;
}

int TSkyrelApp::InputText(const char* title, const char* message, const char* value)
{
    return ShowInputBoxWithValue(title, message, value, nullptr);
}

int TSkyrelApp::AskRadio(const char* title, const char* message, Vector<DString>& options, int index)
{
    uiEngine->ShowPage(new TPageInputOptionsBox(this, title, message, &options, index));
    return 0;
}
