#include "core/EngineInterface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FachadaFixture.h"
#include "base/CodePage.h"
#include "base/ProcesosLentos.h"
#include "base/TMonitorProc.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TRegistra.h"
#include "base/TStringNomFitx.h"
#include "base/TUnidades.h"
#include "core/TColasAPI.h"
#include "core/TEventoGPS.h"
#include "base/TPantallaEnergia.h"
#include "data/TVectorComandas.h"
#include "base/Ventanas.h"
#include "geodesy/TDatum.h"
#include "geodesy/TListaProyecciones.h"
#include "gps/TProtocolo.h"
#include "maps/TCjtoCharts.h"
#include "maps/TListaMapasPlugIn.h"
#include "maps/TRelieves.h"
#include "platform/clock/ClockFake.h"
#include "platform/files/Mounts.h"
#include "platform/gdi/Gdi.h"
#include "platform/library/Library.h"
#include "platform/library/LibrarySwitchFake.h"
#include "platform/power/PowerRequirement.h"
#include "platform/threads/Thread.h"
#include "platform/messages/Messages.h"
#include "platform/ui/MessageBoxFake.h"
#include "support/ClienteAPI.h"
#include "support/ScopedEnv.h"

namespace {

// Whether the lines hold these ones in this order (others between them allowed).
bool En_Orden(const std::vector<std::string>& lineas, const std::vector<std::string>& esperadas)
{
    size_t i = 0;
    for (const std::string& l : lineas)
        if (i < esperadas.size() && l == esperadas[i]) ++i;
    return i == esperadas.size();
}

// The engine's globals the facade ends are gone.
bool Globales_Terminados()
{
    return Config == nullptr && Registro_GPS == nullptr && Idioma_GPS == nullptr && Unidades == nullptr &&
           Lista_Datums == nullptr && Lista_Protocolos == nullptr && Menu_Comandas == nullptr &&
           Menu_Comandas2 == nullptr && Teclas_Comandas == nullptr && Lista_CodePages == nullptr &&
           Engine_Interface == nullptr;
}

TEST(EngineInterfaceTest, TheFacadeIsFifteenWordsWithTheRecordedSizesInPlace)
{
    EXPECT_EQ(sizeof(TVelantisEngineInterface), 15 * sizeof(void*));
    EXPECT_EQ(offsetof(TVelantisEngineInterface, config), 3 * sizeof(void*));
    EXPECT_EQ(offsetof(TVelantisEngineInterface, unidades), 8 * sizeof(void*));
    EXPECT_EQ(offsetof(TVelantisEngineInterface, tamanyo_datos), 9 * sizeof(void*));
    EXPECT_EQ(offsetof(TVelantisEngineInterface, tamanyo_config), 13 * sizeof(void*));
    EXPECT_EQ(offsetof(TVelantisEngineInterface, hWndVista), 14 * sizeof(void*));
    EN_HIJO({
        TVelantisEngineInterface motor;
        EXIGE(Engine_Interface == &motor);
        EXIGE(motor.config == Config && motor.registro == Registro_GPS && motor.unidades == Unidades);
        EXIGE(motor.menu2 == Menu_Comandas2 && motor.menu == Menu_Comandas && motor.teclas == Teclas_Comandas);
        EXIGE(motor.tamanyo_datos == intptr_t(sizeof(TDatos_Velantis)));
        EXIGE(motor.tamanyo_visor == intptr_t(sizeof(TVisor_VelantisPocket)));
        EXIGE(motor.tamanyo_interfaz == intptr_t(sizeof(TVelantisEngineInterface)));
        EXIGE(motor.tamanyo_temps_utc == intptr_t(sizeof(TTempsUTC)));
        EXIGE(motor.tamanyo_config == intptr_t(sizeof(TConfig)));
        EXIGE(!motor.visor && !motor.datos && !motor.reservado && !motor.hWndVista);
    });
}

// A viewer size recorded 4 bytes short: one log line with the time, the error text, and nothing
// created.
TEST(EngineInterfaceTest, ASizeMismatchLogsOneLineAndStartsNothing)
{
    EN_HIJO({
        Entorno entorno;
        TVelantisEngineInterface motor;
        const intptr_t visor = sizeof(TVisor_VelantisPocket);
        motor.Set_Tamanyo_Visor_Pruebas(visor - 4);
        motor.Inicializa0();
        DString error;
        EXIGE(!motor.Inicializa(error));
        EXIGE(error == "sizeof error dll");
        EXIGE(!motor.visor && !motor.datos);
        const std::string esperada = "Error sizeof dll visor: " + std::to_string(visor - 4) + ":" + std::to_string(visor);
        int vistas = 0;
        for (const std::string& l : entorno.Lineas_Log()) {
            if (l.find("Error sizeof") == std::string::npos) continue;
            ++vistas;
            // "YYYY-MM-DD HH:MM:SS  " in front.
            EXIGE(l.size() == 21 + esperada.size() && l.compare(21, std::string::npos, esperada) == 0);
        }
        EXIGE(vistas == 1);
    });
}

// A facade that never got past its constructor frees the engine's globals only.
TEST(EngineInterfaceTest, DestroyingAnUnstartedFacadeEndsTheGlobals)
{
    EN_HIJO({
        {
            TVelantisEngineInterface motor;
            EXIGE(Config && Idioma_GPS && Unidades);
        }
        EXIGE(Globales_Terminados());
    });
}

// What the slow task saw once it was cancelled: the settings and the document still there.
std::atomic<int> Visto_Al_Cancelar{-1};

// A slow task that runs until cancelled, then looks at what it reads.
bool Hasta_Cancelar(void* corre, DString&, TMonitorProc* monitor)
{
    static_cast<std::atomic<bool>*>(corre)->store(true);
    while (!monitor->HayStop()) plat::Sleep(5);
    Visto_Al_Cancelar = Config != nullptr && Engine_Interface && Engine_Interface->datos != nullptr;
    return false;
}

// A progress display that gives the task up at once, leaving its worker running.
bool Abandona(void*, TMonitorProc&, const char*, const char*, bool& no_responde, EModoProcesosLentos)
{
    no_responde = true;
    return true;
}

// The destructor cancels and joins a slow-process worker still running before it deletes the
// document and the settings that the worker reads.
TEST(EngineInterfaceTest, TheDestructorStopsTheSlowWorkersFirst)
{
    EN_HIJO({
        Entorno entorno;
        {
            Arranque a;
            EXIGE(a.Inicia());
            SetCallbackProcesosLentos(Abandona, nullptr);
            std::atomic<bool> corre{false};
            EXIGE(!Ejecuta_Proceso_Lento(Hasta_Cancelar, &corre, a.error, "t", "x", true, nullptr, true, true));
            EXIGE(Num_Procesos_Abandonados() == 1);
            while (!corre) plat::Sleep(1);
        }
        EXIGE(Visto_Al_Cancelar == 1);
    });
}

// The whole start-up without a PNG reader: every step logged in order, the viewer and the
// document linked, the windows bound, and start-up stopped by the PNG box; then Close twice and
// the destructor.
TEST(EngineInterfaceTest, StartsUpAndStopsWithoutAPngReader)
{
    EN_HIJO({
        Entorno entorno;
        {
            Arranque a;
            EXIGE(Config->General.num_idioma == -1);
            EXIGE(a.Inicia());
            EXIGE(Config->General.num_idioma == 0);
            EXIGE(a.motor.visor && a.motor.datos);
            EXIGE(a.motor.visor->Documento() == a.motor.datos && a.motor.datos->visor == a.motor.visor);
            EXIGE(hWndPrincipal == a.ventana && hWndPadreDialogos == a.ventana && a.motor.hWndVista == a.ventana);
            EXIGE(hModuloRecursos && hModuloRecursos != reinterpret_cast<void*>(0x400000));
            EXIGE(std::string(DString(Config->General.Path_EXE).c_str()).rfind("\\OrvexSkyrel\\test_core", 0) == 0);
            EXIGE(Lista_Datums->Num() > 0 && Lista_Proyecciones->Num() > 0);
            EXIGE(std::string(a.motor.datos->vuelos.Get_Nombre().c_str()) == "Tracks");
            EXIGE(std::string(a.motor.datos->Charts().Get_Nombre().c_str()) == "Maps");
            EXIGE(std::string(a.motor.datos->balizas.Get_Nombre().c_str()) == "Waypoints");
            EXIGE(std::string(a.motor.datos->rutas.Get_Nombre().c_str()) == "Routes");
            EXIGE(std::string(a.motor.datos->Relieves().Get_Nombre().c_str()) == "Reliefs");
            EXIGE(std::string(a.motor.datos->flota.Get_Nombre().c_str()) == "Fleet");

            EXIGE(!a.motor.Inicializa2());
            EXIGE(a.motor.datos->hWnd == a.ventana && a.motor.datos->hInstRecursos == hModuloRecursos);
            const TEventoGPShWin* evento = dynamic_cast<const TEventoGPShWin*>(a.motor.datos->Evento());
            EXIGE(evento && evento->hWnd == a.ventana);
            EXIGE(a.motor.visor->dc_vista.Ventana() == a.ventana && a.motor.visor->hWnd_principal == a.ventana);
            EXIGE(hWndDispositivos == a.ventana);
            EXIGE(Lista_Protocolos->Num() > 0);
            const std::vector<plat::RecordedBox> boxes = a.cajas.Boxes();
            EXIGE(boxes.size() == 1);
            EXIGE(boxes[0].text == u"Error: OrvexPlugIn_PNG file not loaded");
            EXIGE(boxes[0].caption == u"Velantis Skyrel" && boxes[0].owner == nullptr);
            EXIGE((boxes[0].flags & plat::MB_ICONMASK) == plat::MB_ICONHAND);
            EXIGE(En_Orden(entorno.Lineas_Log(), {"Inicializa2_hWnd-1", "Inicializa1-1", "Inicializa1-2", "Inicializa2-1"}));

            // Close twice: the backlight requirement released once, the plug-in list empty.
            const int antes = plat::HeldPowerRequirements();
            Energia_Pantalla.Requiere_Backlight(true);
            EXIGE(plat::HeldPowerRequirements() == antes + 1);
            a.motor.Close();
            EXIGE(Energia_Pantalla.requisito_backlight == 0 && plat::HeldPowerRequirements() == antes);
            a.motor.Close();
            EXIGE(plat::HeldPowerRequirements() == antes && Lista_PlugIns->Num_PlugIns() == 0);
        }
        EXIGE(Globales_Terminados() && hModuloRecursos == nullptr);
    });
}

// With a PNG reader start-up completes; a refused plug-in is named in one box and start-up goes on.
TEST(EngineInterfaceTest, StartsUpWithAPngReaderWhateverOtherPlugInsDo)
{
    struct Caso {
        const char* otro;      // the module beside the PNG reader
        int cargados;          // plug-ins loaded
        const char16_t* caja;  // what the one box names; null for no box
    };
    const Caso casos[] = {
        {"OrvexPlugIn_Nada.so", 2, nullptr},
        {"OrvexPlugIn_Version5.so", 1, u"OrvexPlugIn_Version5"},
    };
    const std::string plugins = ORVEX_TEST_PLUGINS_DIR;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.otro);
        EN_HIJO({
            Entorno entorno;
            entorno.Pon_Modulo(plugins + "/OrvexPlugIn_PNG.so");
            entorno.Pon_Modulo(plugins + "/" + c.otro);
            Arranque a;
            EXIGE(a.Inicia());
            EXIGE(a.motor.Inicializa2());
            EXIGE(Lista_PlugIns->Num_PlugIns() == c.cargados);
            const std::vector<plat::RecordedBox> boxes = a.cajas.Boxes();
            EXIGE(boxes.size() == (c.caja ? 1u : 0u));
            if (c.caja) {
                EXIGE(boxes[0].text.rfind(u"Error reading plugin: ", 0) == 0);
                EXIGE(boxes[0].text.find(c.caja) != std::u16string::npos);
                EXIGE(boxes[0].caption == u"Velantis Skyrel" && boxes[0].owner == nullptr);
                EXIGE((boxes[0].flags & plat::MB_ICONMASK) == plat::MB_ICONHAND);
            }
            a.motor.Close();
            EXIGE(Lista_PlugIns->Num_PlugIns() == 0);
        });
    }
}

// From the second step on, another program's notice reaches the main window as "WM_VELANTIS_API";
// after the close, nothing listens.
TEST(EngineInterfaceTest, OtherProgramsNoticesReachTheMainWindowUntilTheClose)
{
    EN_HIJO({
        Entorno entorno;
        ScopedEnv runtime("XDG_RUNTIME_DIR", entorno.top.c_str());
        entorno.Pon_Modulo(std::string(ORVEX_TEST_PLUGINS_DIR) + "/OrvexPlugIn_PNG.so");
        Arranque a;
        EXIGE(a.Inicia());
        EXIGE(a.motor.Inicializa2());
        const std::string ruta = ColasAPI->Ruta_Avisos();
        EXIGE(ruta == entorno.top + "/" + TColasAPI::kSocketAvisos);
        ClienteAPI cliente(1);
        EXIGE(cliente.Conecta_Avisos(ruta));
        EXIGE(cliente.Aviso(kVelantisAPI_Peticion, 4));
        plat::MSG m{};
        for (int i = 0; i < 2000 && !plat::PeekMessageW(&m, a.ventana, WM_VELANTIS_API, WM_VELANTIS_API, plat::PM_REMOVE); ++i)
            plat::Sleep(1);
        EXIGE(m.message == WM_VELANTIS_API && m.wParam == kVelantisAPI_Peticion && m.lParam == 4);
        a.motor.Close();
        EXIGE(ColasAPI->Ruta_Avisos().empty());
        ClienteAPI tarde(1);
        EXIGE(!tarde.Conecta_Avisos(ruta));
    });
}

// Without the resource module the viewer and the document exist and the resource handle is null;
// without the shipped language or datum files nothing is created. Both give the start-up's text.
TEST(EngineInterfaceTest, MissingFilesStopTheSecondStep)
{
    EN_HIJO({
        Entorno entorno(false);
        Arranque a;
        EXIGE(!a.Inicia());
        EXIGE(a.error == "Error loading OrvexResources.dll");
        EXIGE(a.motor.visor && a.motor.datos && hModuloRecursos == nullptr);
        const std::vector<std::string> lineas = entorno.Lineas_Log();
        EXIGE(En_Orden(lineas, {"Inicializa1-1"}) && !En_Orden(lineas, {"Inicializa1-2"}));
    });
    // No shipped data: the language file is missing.
    EN_HIJO({
        Entorno entorno(true, false);
        Arranque a;
        EXIGE(!a.Inicia());
        EXIGE(!a.error.IsEmpty() && a.error != "Error loading OrvexResources.dll");
        EXIGE(!a.motor.visor && !a.motor.datos);
    });
    // The language file but no datum table.
    EN_HIJO({
        Entorno entorno(true, false);
        fs::copy_file(std::string(ORVEX_SHIPPED_DATA_DIR) + "/idioma.def", entorno.top + "/data/idioma.def");
        Arranque a;
        EXIGE(!a.Inicia());
        EXIGE(std::string(a.error.c_str()).rfind("Error reading file DATUMSB.DAT", 0) == 0);
        EXIGE(!a.motor.visor && !a.motor.datos);
    });
}

// The offset from UTC that `date +%z` gives at an instant under a zone, in seconds east.
bool Desfase_Date(const char* zona, int64_t instante, long& segundos)
{
    const std::string orden = std::string("TZ=") + zona + " date -d @" + std::to_string(instante) + " +%z";
    FILE* p = popen(orden.c_str(), "r");
    if (!p) return false;
    char texto[16] = {};
    const bool leido = std::fgets(texto, sizeof texto, p) != nullptr;
    pclose(p);
    int hhmm = 0;
    char signo = 0;
    if (!leido || std::sscanf(texto, "%c%d", &signo, &hhmm) != 2 || (signo != '+' && signo != '-')) return false;
    segundos = (signo == '-' ? -1 : 1) * ((hhmm / 100) * 3600L + (hhmm % 100) * 60L);
    return true;
}

// After Inicializa1 the time-zone bias is UTC minus local time, as `date` gives the zone's offset,
// in winter and in summer, a half-hour zone among them.
TEST(EngineInterfaceTest, TheBiasAfterStartUpIsMinusTheZonesOffset)
{
    const char* const zonas[] = {"Europe/Madrid", "America/St_Johns", "UTC"};
    const int64_t instantes[] = {1705320000, 1721044800};  // 2024-01-15 and 2024-07-15, 12:00 UTC
    for (const char* zona : zonas) {
        for (int64_t instante : instantes) {
            SCOPED_TRACE(std::string(zona) + " " + std::to_string(instante));
            long desfase = 0;
            if (!Desfase_Date(zona, instante, desfase)) GTEST_SKIP() << "date(1) gives no offset for " << zona;
            EN_HIJO({
                setenv("TZ", zona, 1);
                tzset();
                plat::ClockFake reloj;
                reloj.SetUnixMilliseconds(instante * 1000);
                Entorno entorno;
                Arranque a;
                EXIGE(a.Inicia());
                EXIGE(TimeZone_Bias.seconds == double(-desfase));
            });
        }
    }
}

}  // namespace
