// TVelantisEngineInterface: the one object through which the main program drives the engine. The
// main program holds it by value for the whole run and calls, in this order: the constructor,
// Inicializa0, Inicializa2_hWnd, Inicializa, Inicializa2, its callback installers, normal use,
// Close and the destructor. Both the engine and the main program compile this header, and the
// main program reads the size words directly, so the fifteen words keep their order and width.
#pragma once

#include <cstdint>
#include <string>

#include "base/DString.h"
#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TTemps.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TGeoCode.h"
#include "platform/library/Library.h"

class TBaliza;
class TCampos;
class TDatos_Velantis_Pocket;
class TListaGeoCodes;
class TRegistraGPS;
class TValCampo;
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
    // Start-up step 3: binds the document and the viewer to the windows, has other programs'
    // notices reach the main window, loads the colour scale, the plug-ins and the GPS protocols;
    // false after a message box when no plug-in reads PNG.
    bool Inicializa2();
    // Loads the plug-in libraries of the library folder; the refused ones are named in one
    // message box. Start-up goes on in any case.
    void InitPlugIns();
    // Releases the backlight requirement when one is held, stops other programs' notices, then
    // closes every plug-in.
    void Close();

    // ---- Callbacks of the main program (installed after Inicializa2; null: not installed) ----
    // The message box: kept by the document and by the file loader.
    void SetCallbackMessageBox(TCallbackMessageBox f, void* contexto);
    // Kept by the viewer.
    void SetCallbackProperties(TVisor_VelantisPocket::TCallbackPropiedades f, void* contexto);
    void SetCallbackListas(TVisor_VelantisPocket::TCallbackListas f, void* contexto);
    // The file dialog: kept by the viewer and by the file chooser's hook.
    void SetCallbackFileOpen(TVisor_Velantis_Comun::TCallbackAbreFichero f, void* contexto);
    void SetCallbackInputText(TVisor_Velantis_Comun::TCallbackPideTexto f, void* contexto);
    void SetCallbackAskRadio(TVisor_VelantisPocket::TCallbackAskRadio f, void* contexto);
    void SetCallbackAskGeoCode(TVisor_VelantisPocket::TCallbackAskGeoCode f, void* contexto);
    void SetCallbackActuScreen(TVisor_VelantisPocket::TCallbackActuScreen f, void* contexto);
    // The repaint request: kept by the viewer's drawing context.
    void SetCallbackInvalidate(TCallbackInvalida f, void* contexto);
    void SetCallbackQuit(TVisor_Velantis_Comun::TCallbackSalir f, void* contexto);
    void SetCallbackDatosModif(TVisor_VelantisPocket::TCallbackDatosModif f, void* contexto);
    void SetCallbackClosePage(TVisor_VelantisPocket::TCallbackClosePage f, void* contexto);
    void SetCallbackActuChecks(TVisor_VelantisPocket::TCallbackActuChecks f, void* contexto);
    void SetCallbackFotoViews(TVisor_VelantisPocket::TCallbackFotoViews f, void* contexto);

    // ---- Dialog answers, handed to the viewer's pending-dialog handler ----
    void EndMessageBox(int respuesta);
    void EndProperties(TElementoGPS* elemento, int respuesta);
    void EndLists(TElementoGPS* lista, int respuesta, TElementoGPS* elegido);
    // The file dialog's answer goes to the viewer (Fin_Abrir_Archivo).
    void EndFileOpen(int respuesta, const char* fichero, int indice_tipo);
    void EndInputText(int respuesta, const char* texto);
    void EndAskRadio(int respuesta, int indice);
    void EndAskGeoCode(int respuesta, TGeoCode& geocode);

    // ---- Forwarders (after Inicializa1; each answers its receiver's answer) ----
    // Some loaded vector map answers address searches.
    bool HayMapasGeocodes();
    // The user waypoint list.
    TElementoGPS& GetWaypointsUser();
    // The viewer's global field value.
    bool Retorna_Val_Campo_Global(TEnumCampo campo, TValCampo& valor, bool unidades_internas, bool con_unidad);
    // The own position in the user's coordinate format: title, two names and two values.
    void GetStringCoords(DString& titulo, DString& nombre1, DString& nombre2, DString& valor1, DString& valor2);
    // The fleet's history and saved destinations, and saving them.
    TListaGeoCodes* GetListaBalizasHistorics();
    TListaGeoCodes* GetMyDestinations();
    bool SaveMyDestinations(DString& error);
    // The wheel zoom about the point (TVisor_Velantis_Comun::ZoomWheel); nothing without a viewer.
    void ZoomWheel(int pasos, const TPointIG& centro);
    // An arrow key without a held time (TVisor_Velantis_Comun::CursorFlechas_KeyUp); nothing
    // without a viewer.
    void CursorFlechas_KeyUp(int tecla);
    // Opens every file of the list into the view (TVisor_Velantis_Comun::Abre_Archivos, by the
    // extension), as files the user did not pick in a chooser: a program or library among them
    // is refused. The point and the flag are not used. True.
    bool Abre_Archivos(Vector<TStringNomFitx>& ficheros, TPointIG* punto, bool flag);
    // Abre_Archivos of a list of the one file.
    bool Abre_Archivo(TStringNomFitx& fichero, TPointIG* punto, bool flag);
    // The fleet shows some mobile or runs some source.
    bool ControlFlota_EsActivo();
    // A copy of the fleet's last record, taken under the fleet's lock; a fresh record without a
    // document.
    TDatosGPSActual Ultimo_Registro();
    // The viewer's repaint throttle (TVisor_Velantis_Comun::IsOkToRepaint); true without a viewer.
    bool IsOkToRepaint();
    // The element's next or previous sibling, and the texts of both; null or false without one.
    TElementoGPS* ElementoGPS_Siguiente_Elem(TElementoGPS* elemento, int direccion);
    bool ElementoGPS_Siguientes_Info(TElementoGPS* elemento, DString& texto, bool& anterior, bool& siguiente);
    // A tap: the screen's activity time, switching it back on; whether it was off.
    bool WakeUpClick();
    // The wave volume in percent, from the left channel's gain, rounded to the nearest.
    int GetSoundVolume();
    // Clamps volume to 0..100, sets both channels' gain to it and stores it in Vistas/Volumen.
    void SetSoundVolume(int volume);
    // Vistas/Volumen_Mute: while set, no new sound is queued.
    bool GetSoundMute();
    void SetSoundMute(bool mute);
    // Queues the file on the sound thread, without repeat.
    void PlaySoundW(const TStringNomFitx& file);
    // The address search abilities of the routing map, its keyboard and its countries.
    int GetAdvGeocodingCaps();
    std::u16string GetCountryKeyboard();
    bool GetCountryList(Vector<DString>& lista, int& indice);
    // No effect; false.
    bool SetDefaultCountry(DString& pais);
    // No effect.
    void Moving_Map_Center_TMC_Event(int evento);
    // The viewer's navigation (false, nothing done, without a viewer): whether the map set offers
    // routing (geocodes: address search too), the points of interest around a centre, goto a
    // geocode or a waypoint, the simulator's route and its stored geocodes, the home position.
    bool Carga_Mapa_Vectorial_Routing(int geocodes);
    // The address search of the map set's vector maps, in drawing order, stopping at the first
    // that finds (TCjtoCharts::Busca_Direccion): up to max candidates appended to results (the
    // caller owns them) and the letters that can follow the typed text in next; false when no
    // map finds any or without a document.
    bool Geocode_a_Coords(TGeoCode& query, VectorP<TGeoCode>& results, int flags, int max, DString& next);
    // Ends an address search: the vector maps free what the search cached.
    void Cierra_Busqueda_Calles();
    bool GetProximityPOIS(int n, TElementoGPS* categoria, int modo, TGeoCode& geocode,
                          VectorP<TElementoGPS>& elementos, Vector<TGeoCode>& geocodes);
    void Moving_Map_Goto_Geocode(const TGeoCode& geocode);
    void Moving_Map_Goto_Waypoint(TBaliza& baliza);
    bool Simulate(TGeoCode& inicio, TGeoCode& fin);
    bool GetLastSimulateGeocodes(TGeoCode& inicio, TGeoCode& fin);
    void SetHomePosition(const TGeoCode& home, bool anunciar);
    // The selected mobile follows a route or has a target; false when none is selected.
    bool Navegacion_Activada();
    // The geocode of kind: 0 the selected mobile's position, 5 the home, 6 its destination (the
    // end of the route it follows, else its target waypoint, with its name as label); the kind is
    // stored in the geocode first. False for any other kind or without a position.
    bool GetGeocode(TGeoCode& geocode, TGeoCodeKind tipo);
    // A scale bar between two screen points: false when they lie 0.0001 m apart or less (or off
    // the view's projection); else texto the round length with its unit, longitud that length
    // in metres, and p2.x moved so that p1..p2 spans it.
    bool DatosEscala(TPointIG& p1, TPointIG& p2, DString& texto, double& longitud);
    // The language tables: language ids replaced in the text; the short language code; a line
    // of the "MovingMap" and of the "DivazAZA" section.
    void Sustituye_Id_Idioma(DString& texto);
    const char* NomCurtIdioma2();
    const char* Get_Idioma_Movingmap(int linea);
    const char* Get_Idioma_GPS(int linea);
    // Metres per pixel of the view.
    double GetEscalaMPix();
    // The mobile cursor's screen points, north up and track up.
    void SetPixelPosMobile(TPointIG& norte, TPointIG& rumbo);
    // A log line.
    void Log(const char* texto, bool con_hora);
    // The viewer's context menu of the view (slot 7, never without the point) for the element
    // under the pen; nothing before Inicializa1.
    void GetContextMenuMapa(TVectorComandas& menu, bool solo_elemento, TElementoGPS* elemento);
    // The viewer's context menu of a data field; nothing before Inicializa1.
    void GetContextMenuPolivData(TVectorComandas& menu, TEnumCampo campo);
    // A gadget's field list kept as its text in the setting of the layout (2: the land panel,
    // any other: the status panel). Get empties the list, reads the setting, and gives field 3
    // when nothing was read.
    void SetCamposData(TCampos& campos, int disposicion);
    void GetCamposData(TCampos& campos, int disposicion);
    // Shows the help page of the language in the program's "help" folder through the shell, or
    // a message that it is missing.
    void Muestra_Ayuda();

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
