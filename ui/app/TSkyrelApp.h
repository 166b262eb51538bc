// The application object of the main program: it owns the engine facade, the interface engine of
// the program's window, the main page and, during start-up, the splash page. It starts the engine,
// installs the engine's callbacks (answering them with pages), runs the main loop and routes every
// engine command of a page, menu item or key (ExecuteCommand). TSkyrelAppWinCE adds the window's
// start-up; one instance of it lives for the whole run.
#pragma once

#include <cstdint>
#include <thread>

#include "base/DString.h"
#include "base/ProcesosLentos.h"
#include "base/TMonitorProc.h"
#include "base/Vector.h"
#include "core/EngineInterface.h"
#include "platform/gdi/GdiTypes.h"

class TElementoGPS;
class TOpenFileNameOrvex;
class TPageMain;
class TPageSplash;
class TPDAUIEngineCommand;
class TPDAUIEngineElementPage;
class TPDAUIEngineWinCE;

class TSkyrelApp {
public:
    // The window class of the main window, which a second start finds, and its title.
    static constexpr const char* kClaseVentana = "ROZOZEVIVORODAZA";
    static constexpr const char* kTituloVentana = "Skyrel";
    // The version literal; the version text is it without "_Version__".
    static constexpr const char* kVersionLiteral = "_Version__1.31";
    // Bit of the message-box flags that asks for a box without a loop of its own.
    static constexpr int kMensajeSinEspera = 0x1000;

    // Constructs the facade (which records the engine's class sizes); caption "HOLA", version
    // "1.31", no skin override, data panels unchanged. The command line is not owned.
    TSkyrelApp(void* instance, const char16_t* commandLine);
    TSkyrelApp(const TSkyrelApp&) = delete;
    TSkyrelApp& operator=(const TSkyrelApp&) = delete;

    // Slot 0: the facade's Close, then the splash page, the main page and the interface engine
    // deleted; the texts and the facade go with the object.
    virtual ~TSkyrelApp();
    // Slot 1: the interface's start-up: hooks, folders, skin, the main page, then the splash page
    // shown modally (which runs InitEngine); true when the engine started.
    virtual bool Init();
    // Slot 2: the engine's start-up: the size check and Inicializa1, Inicializa2, the callbacks
    // and the two command menus; false after a message when a step fails.
    virtual bool InitEngine();
    // Slot 3: deletes the splash page and shows the main page modally (the main loop); 0.
    virtual int Run();
    // Slot 4: the slow-process display by mode (the loading page); mode 0's answer.
    virtual bool ShowProgress(TMonitorProc& monitor, const char* title, const char* text, bool& noResponde,
                              EModoProcesosLentos mode);
    // Slot 5: the message box page; modal unless flag 0x1000: the answer code (6 yes, 7 no,
    // 2 cancel), else 0 and the answer through EndMessageBox.
    virtual int ShowMessageBox(const char* text, const char* title, int flags, int timeout);
    // Slot 6: the properties page of the element in the mode; 0.
    virtual int ShowProperties(TElementoGPS* element, int mode);
    // Slot 7: the lists page of the list element; 0.
    virtual int ShowLists(TElementoGPS* element, int integer);
    // Slot 8: the file picker for the request; 0.
    virtual int ShowFileOpen(TOpenFileNameOrvex& request);
    // Slot 9: the input box; the end command, when given, is copied into the page; 0.
    virtual int ShowInputBoxWithValue(const char* title, const char* message, const char* value,
                                      TPDAUIEngineCommand* endCommand);
    // Slot 10: the input box answering through EndInputText; 0.
    virtual int InputText(const char* title, const char* message, const char* value);
    // Slot 11: the options box answering through EndAskRadio; 0.
    virtual int AskRadio(const char* title, const char* message, Vector<DString>& options, int index);
    // Slot 12: the address or point-of-interest search by the flags; 0.
    virtual int AskGeoCode(const char* text, int flags);
    // Slot 13: the one road from a page, menu item or key to an engine command: the program's
    // own pages for its numbers, the viewer for every other; the source command, when given, is
    // answered with an immediate outcome. The outcome, 0 when a page was opened.
    virtual int ExecuteCommand(int command, TPDAUIEngineCommand* source, int integer = -1, const char* text = nullptr);
    // Slot 14: the skin with the configured mode (bit 1 off-road, bit 0 night); SetSkin's result.
    virtual bool ApplySkinMode();
    // Slot 15: the configured window mode; true.
    virtual bool UpdateScreenMode();
    // Slot 16: the interface engine's quit hook.
    virtual void OnQuit() = 0;
    // Slot 17: the splash picture of the screen's shape in the program's symbols\internal
    // folder, into out when it exists (else out is empty); out.
    virtual DString& FindSplashImage(DString& out);

    // Fields, in order.
    const char16_t* commandLine;              // as the entry point got it; not owned
    TVelantisEngineInterface engine;          // the engine facade, for the whole run
    TPDAUIEngineWinCE* uiEngine = nullptr;    // the interface engine and main window; owned
    TPageMain* mainPage = nullptr;            // owned
    TPageSplash* splashPage = nullptr;        // owned until Run starts
    DString messageCaption;                   // caption of the program's own questions: "HOLA"
    DString version;                          // "1.31"
    DString skinOverride;                     // replaces the configured skin when not empty
    bool dataPanelsChanged = false;           // set by the data-field selector pages
    void* instance;                           // the program instance
    plat::HWND mainWindow = nullptr;          // the interface engine's window
    // Beyond the handheld's fields: the last text a failed start-up showed (for the exit status
    // line of the entry point), and the thread of the interface.
    DString startupFailure;
    std::thread::id interfaceThread;

    // Notes the text of a message the start-up shows (the interface engine's boxes).
    void Anota_Mensaje(const char* text) { startupFailure = text; }
    // Mode 2 of the progress display on the interface thread: the loading page on top reads its
    // monitor again, then the screen is repainted. Posted from other threads (kMsgProgreso).
    void Refresca_Progreso();

    // Posted to the main window by a progress refresh off the interface thread; the main page
    // binds it to Refresca_Progreso.
    static constexpr uint32_t kMsgProgreso = 0x8002;
    // The check states on the interface thread: every main and properties page refreshes its
    // checks. Posted from other threads (kMsgChecks) by the engine's check-states callback.
    void Refresca_Checks();
    static constexpr uint32_t kMsgChecks = 0x8004;

protected:
    // The log operation of the interface engine with the text (nothing before it exists).
    void Log_UI(const char* text);
    // Answers the source command: its result byte set, handed back to its sender's OnCommand.
    static void Responde(TPDAUIEngineCommand* source, int result);
    // True when the routing map of that number is loaded; otherwise shows the message page of
    // that kind saying that no routing map is loaded (the engine's line 105) and answers false.
    bool Hay_Mapa_Routing(int routing, int kind);
    // Shows the page in a modal loop and takes it off the stack when the loop left it there (a
    // quit ends every loop without closing its page); its result code. The caller deletes it.
    int Muestra_Modal(TPDAUIEngineElementPage* page);
    // The data pages' commands (the data tree, the lists, the properties of the selected element
    // and of the options trees): true when the number is one of them, with its outcome.
    bool Comanda_Datos(int command, TPDAUIEngineCommand* source, const char* text, int& result);
    // The window's and the program's own pages' commands (window mode, day or night, on-road or
    // off-road, minimising, the map manager, the skin manager, the alarm and the about page):
    // true when the number is one of them, with its outcome.
    bool Comanda_Ventana(int command, TPDAUIEngineCommand* source, int& result);
    // -- The field selector pages' commands --
    // The data panels' field selector (230, the text the panel's index) and the single layout's
    // (2509): true when the number is one of them, with its outcome.
    bool Comanda_Selectores(int command, TPDAUIEngineCommand* source, const char* text, int& result);
    // ---- The address search (TSkyrelApp_Direcciones.cpp) ----
    // The address commands (272 go to an address, 278 the home address): the address page when
    // a routing map is loaded, else the message of the missing map; true when the number is one
    // of them, with its outcome.
    bool Comanda_Direcciones(int command, TPDAUIEngineCommand* source, int& result);
    // The location pages' commands (the map chooser, the route simulator, the points of
    // interest): true when the number is one of them, with its outcome.
    bool Comanda_Lugares(int command, TPDAUIEngineCommand* source, int& result);
    // Destination pages: the commands of the recent and saved destinations and of their manager;
    // true when the number is one of them, with its outcome.
    bool Comanda_Destinos(int command, TPDAUIEngineCommand* source, int& result);
    // Installs the slow-process display, and the fourteen callbacks of the facade in their order
    // (message box, properties, lists, file open, input text, radio, geocode, screen, invalidate,
    // quit, data modified, close page, check states, photo views), each with this object.
    void Instala_Callback_Procesos_Lentos();
    void Instala_Callbacks();
};
