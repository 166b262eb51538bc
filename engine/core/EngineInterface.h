// TVelantisEngineInterface: the one object through which the main program drives the engine. The
// main program holds it by value for the whole run and calls, in this order: the constructor,
// Inicializa0, Inicializa2_hWnd, Inicializa, Inicializa2, its callback installers, normal use,
// Close and the destructor. Both the engine and the main program compile this header, and the
// main program reads the size words directly, so the fifteen words keep their order and width.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TTemps.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "platform/library/Library.h"

class TDatos_Velantis_Pocket;
class TRegistraGPS;
class TUnidades;
class TVectorComandas;

// The build-option mask of the engine, which the main program's copy of Inicializa compares.
constexpr int kMaskDefineC = 282;
// The resource module, loaded from the installed library folder.
inline constexpr char kModuloRecursos[] = "OrvexResources.dll";

class TVelantisEngineInterface {
public:
    // Copies the pointers of the engine's settings, log, three menus and units, becomes the
    // global facade, records the five sizes, and makes the registered packed-file reader.
    TVelantisEngineInterface();
    TVelantisEngineInterface(const TVelantisEngineInterface&) = delete;
    TVelantisEngineInterface& operator=(const TVelantisEngineInterface&) = delete;
    // Stops the engine's worker threads, deletes the document and the viewer, then ends the
    // engine's globals in the facade's order; stops being the global facade.
    ~TVelantisEngineInterface();

    // Start-up step 1: starts the log and loads the settings.
    void Inicializa0();
    // Binds the window handles: the main window (also the dialogs' parent), the program
    // instance (the resource module until the resource library loads) and the view window.
    void Inicializa2_hWnd(void* principal, void* instancia, void* vista);
    // Start-up step 2: when the five recorded sizes and the engine's mask equal those this
    // header compiles to, Inicializa1; otherwise one log line with the time, the error text
    // "sizeof error dll" and false.
    bool Inicializa(DString& error);
    // Start-up step 3: binds the document and the viewer to the windows, loads the colour scale,
    // the plug-ins and the GPS protocols; false after a message box when no plug-in reads PNG.
    bool Inicializa2();
    // Loads the plug-in libraries of the library folder; the refused ones are named in one
    // message box. Start-up goes on in any case.
    void InitPlugIns();
    // Releases the backlight requirement when one is held, then closes every plug-in.
    void Close();

    // For tests: replaces the recorded viewer size.
    void Set_Tamanyo_Visor_Pruebas(intptr_t bytes) { tamanyo_visor = bytes; }

    // ---- The fifteen words, in order ----
    TVisor_VelantisPocket* visor;     // the viewer, owned; null before Inicializa1
    TDatos_Velantis_Pocket* datos;    // the document, owned; null before Inicializa1
    void* reservado;                  // not used by the engine; null
    TConfig* config;                  // the engine's settings
    TRegistraGPS* registro;           // the engine's log
    TVectorComandas* menu2;           // the second menu ("SkMenuPPC2.rkd")
    TVectorComandas* menu;            // the main menu ("SkMenuPPC.rkd")
    TVectorComandas* teclas;          // the key assignments ("SkKeysPPC.rkd")
    TUnidades* unidades;              // the units
    intptr_t tamanyo_datos;           // recorded sizes: the document's base class,
    intptr_t tamanyo_visor;           // the viewer,
    intptr_t tamanyo_interfaz;        // this facade,
    intptr_t tamanyo_temps_utc;       // TTempsUTC,
    intptr_t tamanyo_config;          // and the settings object
    void* hWndVista;                  // the view window; null until Inicializa2_hWnd

private:
    // The engine's build-option mask: kMaskDefineC.
    int CalcMaskDefineC();
    // Start-up step 2 proper: language and datum tables, projections, folders, colours, the
    // time-zone bias, the viewer and the document, Path_EXE and the resource library.
    bool Inicializa1(DString& error);
};

static_assert(sizeof(TVelantisEngineInterface) == 15 * sizeof(void*), "the facade is fifteen pointer-sized words");

// The module the engine's resources come from: the program instance, then the resource library.
extern void* hModuloRecursos;
// The facade being built or in use; null before the first and after its destruction.
extern TVelantisEngineInterface* Engine_Interface;

inline bool TVelantisEngineInterface::Inicializa(DString& error)
{
    struct Tamanyo {
        const char* etiqueta;
        intptr_t grabado;
        intptr_t esperado;
    };
    const Tamanyo tamanyos[] = {
        {"datos: ", tamanyo_datos, intptr_t(sizeof(TDatos_Velantis))},
        {"visor: ", tamanyo_visor, intptr_t(sizeof(TVisor_VelantisPocket))},
        {"engineinterface: ", tamanyo_interfaz, intptr_t(sizeof(TVelantisEngineInterface))},
        {"temps utc: ", tamanyo_temps_utc, intptr_t(sizeof(TTempsUTC))},
        {"config: ", tamanyo_config, intptr_t(sizeof(TConfig))},
    };
    const int mask = CalcMaskDefineC();
    bool iguales = mask == kMaskDefineC;
    for (const Tamanyo& t : tamanyos) iguales = iguales && t.grabado == t.esperado;
    if (iguales) return Inicializa1(error);
    DString texto("Error sizeof dll ");
    for (const Tamanyo& t : tamanyos)
        if (t.grabado != t.esperado) texto << t.etiqueta << long(t.grabado) << ":" << long(t.esperado);
    if (mask != kMaskDefineC) texto << "mask 1:" << kMaskDefineC << " 2: " << mask;
    RegistraComun(texto.c_str(), true);
    error = "sizeof error dll";
    return false;
}
