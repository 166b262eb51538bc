/*
 * Starts, links and ends the engine behind one facade object. Inicializa0 starts the log and loads
 * the settings, Inicializa2_hWnd stores the window handles in globals, Inicializa1 loads the
 * tables and creates the viewer and the document, and Inicializa2 hands the stored handles to both
 * and loads the plug-ins. The order matters because each step uses what earlier ones left:
 * Inicializa1 needs Config to exist, and Inicializa2 passes over a viewer or document that is
 * still null. Close quiets the engine, and the destructor takes it apart.
 */
#include "core/EngineInterface.h"

#include <new>

#include "base/CodePage.h"
#include "base/Globals.h"
#include "base/LineasIdioma.h"
#include "base/ProcesosLentos.h"
#include "base/TArchivoMultipleRead.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TRegistra.h"
#include "base/TStringNomFitx.h"
#include "base/TUnidades.h"
#include "base/codepage_files.h"
#include "core/PaqueteSonidos.h"
#include "core/TColasAPI.h"
#include "core/TDatos_Velantis.h"
#include "core/TEventoGPS.h"
#include "base/TPantallaEnergia.h"
#include "data/TVectorComandas.h"
#include "base/Ventanas.h"
#include "base/wrappers_ansi.h"
#include "geodesy/TDatum.h"
#include "gps/TProtocolo.h"
#include "geodesy/TListaProyecciones.h"
#include "base/TColoresIG.h"
#include "maps/TCjtoCharts.h"
#include "maps/TColorVariableParams.h"
#include "maps/TListaMapasPlugIn.h"
#include "maps/TRelieves.h"
#include "platform/files/Files.h"
#include "platform/ui/UiHooks.h"

TVelantisEngineInterface* Engine_Interface = nullptr;

namespace {

// The longest module file name read.
constexpr int kMaxPath = 260;

// The resource library loaded by Inicializa1, freed by the destructor.
plat::LibraryHandle Libreria_Recursos = nullptr;

// The caption of the engine's message boxes.
const char* Titulo_Cajas() { return Texto_Idioma_GPS(kIdiNombreProducto); }

// The display name of an element list: the language line without its '&', the first letter
// capitalised when asked.
void Nombra(TElementoGPS& lista, const TLineaIdioma& linea, bool capitaliza)
{
    DString nombre(Texto_Idioma_GPS(linea));
    // The '&' goes first: in "&maps" it would otherwise be the first character, and no letter
    // would be capitalised.
    nombre.Elimina_Umpersand();
    if (capitaliza) nombre.Primera_Letra_Mayusculas();
    lista.Set_Nombre(TStringNomFitx(nombre.c_str()));
}

// The document's element lists take their display names.
void Nombra_Listas(TDatos_Velantis_Pocket& datos)
{
    Nombra(datos.Charts(), kIdiListaMapas, true);
    Nombra(datos.vuelos, kIdiListaTracks, true);
    Nombra(datos.balizas, kIdiListaBalizas, false);
    Nombra(datos.rutas, kIdiListaRutas, false);
    Nombra(datos.Relieves(), kIdiListaRelieves, false);
    Nombra(datos.flota, kIdiListaFlota, false);
}

}  // namespace

// The sizes are those this source was compiled with; Inicializa, inline in the header, compares
// them with the sizes its own caller was compiled with.
TVelantisEngineInterface::TVelantisEngineInterface()
    : visor(nullptr),
      datos(nullptr),
      reservado(nullptr),
      config(Config),
      registro(Registro_GPS),
      menu2(Menu_Comandas2),
      menu(Menu_Comandas),
      teclas(Teclas_Comandas),
      unidades(Unidades),
      tamanyo_datos(sizeof(TDatos_Velantis)),
      tamanyo_visor(sizeof(TVisor_VelantisPocket)),
      tamanyo_interfaz(sizeof(TVelantisEngineInterface)),
      tamanyo_temps_utc(sizeof(TTempsUTC)),
      tamanyo_config(sizeof(TConfig)),
      hWndVista(nullptr)
{
    Engine_Interface = this;
    TArchivoMultipleReadR::Crea_Global();
}

TVelantisEngineInterface::~TVelantisEngineInterface()
{
    // The workers read the settings, the log and the document: they end before anything goes.
    Detiene_Procesos_Lentos();
    // The document keeps a pointer to the viewer, so it is deleted first, while that pointer still
    // leads to a live object.
    delete datos;
    datos = nullptr;
    delete visor;
    visor = nullptr;
    plat::FreeLibrary(Libreria_Recursos);
    Libreria_Recursos = nullptr;
    hModuloRecursos = nullptr;
    Fin_Globales_Fachada();
    // If another facade has been built meanwhile, the global points to that one and must stay.
    if (Engine_Interface == this) Engine_Interface = nullptr;
}

// Defined here and not inline, so it returns the engine's own mask, which Inicializa checks
// against the constant compiled into the main program.
int TVelantisEngineInterface::CalcMaskDefineC() { return kMaskDefineC; }

void TVelantisEngineInterface::Inicializa0()
{
    // The log starts first, so that it is already running while the settings load.
    if (Registro_GPS) Registro_GPS->Inicia();
    if (Config) Config->Inicializa();
}

void TVelantisEngineInterface::Inicializa2_hWnd(void* principal, void* instancia, void* vista)
{
    hWndPrincipal = principal;
    hWndVista = vista;
    hModuloRecursos = instancia;
    hWndPadreDialogos = principal;
    TIdiomaDef::Set_hWnd(principal);
    RegistraComun("Inicializa2_hWnd-1", false);
}

bool TVelantisEngineInterface::Inicializa1(DString& error)
{
    RegistraComun("Inicializa1-1", false);
    // A negative language number becomes 0, in the settings too, before Init2 uses it.
    if (Config->General.num_idioma < 0) Config->General.num_idioma = 0;
    // The answer is ignored: start-up goes on without the table.
    Carga_Tablas_CodePage(Lista_CodePages);
    if (!Idioma_GPS || !Idioma_GPS->Init2(Config->General.num_idioma, error, -1)) return false;
    if (!Lista_Datums || !Lista_Datums->Carga(error)) return false;
    if (Lista_Proyecciones) Lista_Proyecciones->Inicializa();
    Config->CreaCarpetaPuntos();
    TColoresIG::Lee_Predeterminados(DString(Config->Colores.Basic__Colors).c_str());
    Read_TimeZone_Bias();

    // The viewer comes first because the document's constructor takes it; the two are then linked
    // both ways. Either may be null after a failed allocation, so later steps test for it.
    visor = new (std::nothrow) TVisor_VelantisPocket;
    datos = new (std::nothrow) TDatos_Velantis_Pocket(visor ? static_cast<TElementoGPS*>(visor) : nullptr);
    if (visor) visor->Set_Documento(datos);
    if (datos) {
        datos->visor = visor;
        Nombra_Listas(*datos);
    }

    char16_t ruta[kMaxPath + 1] = {};
    if (plat::GetModuleFileName(ruta, kMaxPath + 1) > 0) Config->General.Path_EXE = DString(ruta).c_str();

    TStringNomFitx recursos(kModuloRecursos);
    recursos.Set_Path_Exe();
    Libreria_Recursos = LoadLibrary_Ansi(recursos.c_str());
    hModuloRecursos = Libreria_Recursos;
    // A failure here leaves the viewer and the document in place; the destructor frees them.
    if (!Libreria_Recursos) {
        error = "Error loading OrvexResources.dll";
        return false;
    }
    RegistraComun("Inicializa1-2", false);
    return true;
}

bool TVelantisEngineInterface::Inicializa2()
{
    RegistraComun("Inicializa2-1", false);
    if (datos) {
        datos->hWnd = hWndPrincipal;
        datos->hInstRecursos = hModuloRecursos;
        // The event object is built on the main window, which is why Inicializa2_hWnd has to come
        // before this step.
        datos->Pon_Evento(new (std::nothrow) TEventoGPShWin(static_cast<plat::HWND>(hWndPrincipal)));
    }
    if (visor) {
        visor->hWnd_principal = static_cast<plat::HWND>(hWndPrincipal);
        visor->Set_hWnd_Vista(static_cast<plat::HWND>(hWndVista));
    }
    hWndDispositivos = hWndPrincipal;
    // Other programs' notices of a request reach the main window from now on.
    if (ColasAPI) ColasAPI->Escucha(static_cast<plat::HWND>(hWndPrincipal));
    if (Colores_Hipsometricos) Colores_Hipsometricos->Inicializa();
    // The plug-ins must be loaded before the PNG test below, which asks their list.
    InitPlugIns();
    if (Lista_Protocolos) Crea_Lista_Protocolos(*Lista_Protocolos);
    if (!Lista_PlugIns || !Lista_PlugIns->Lee_Tipo("a.png")) {
        MessageBox_Ansi(nullptr, "Error: OrvexPlugIn_PNG file not loaded", Titulo_Cajas(), plat::MB_ICONHAND);
        return false;
    }
    Instala_Paquete_Sonidos();
    return true;
}

void TVelantisEngineInterface::InitPlugIns()
{
    if (!Lista_PlugIns) return;
    DString error;
    Lista_PlugIns->Init_PlugIns(error);
    if (!error.IsEmpty()) MessageBox_Ansi(nullptr, error.c_str(), Titulo_Cajas(), plat::MB_ICONHAND);
}

void TVelantisEngineInterface::Close()
{
    Energia_Pantalla.Requiere_Backlight(false);
    // Notices stop before the plug-ins close. Nothing is deleted here, so the viewer and the
    // document live on until the destructor.
    if (ColasAPI) ColasAPI->Deja_De_Escuchar();
    if (Lista_PlugIns) Lista_PlugIns->Cierra_Todos();
}
