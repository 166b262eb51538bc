#include "base/Globals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "base/CodePage.h"
#include "base/ProcesosLentos.h"
#include "base/TConfig.h"
#include "base/TUnidades.h"
#include "base/TMonitorProc.h"
#include "base/TStringNomFitx.h"
#include "base/TThreadOLM.h"
#include "base/Vector.h"
#include "data/TVectorComandas.h"
#include "data/TCampoRegistrado.h"
#include "data/TContenedorManager.h"
#include "data/TCoordsManager.h"
#include "data/TElementoSubCampos.h"
#include "data/TManagerTramos.h"
#include "graphics/IDC.h"
#include "base/TColoresIG.h"
#include "platform/threads/Thread.h"
#include "data/TThreadBlockElem.h"
#include "RecordingLog.h"
#include "data/TValCampo.h"
#include "platform/log/PlatformLog.h"

namespace {

// The row of a step, or null.
const TPasoGlobal* Paso(int paso)
{
    for (int i = 0; i < Num_Pasos_Globales; ++i)
        if (Tabla_Globales[i].paso == paso) return &Tabla_Globales[i];
    return nullptr;
}

TEST(GlobalsTest, TheTableRunsInStepOrder)
{
    for (int i = 0; i < Num_Pasos_Globales; ++i) {
        EXPECT_NE(Tabla_Globales[i].crea, nullptr);
        if (i > 0) {
            EXPECT_LT(Tabla_Globales[i - 1].paso, Tabla_Globales[i].paso);
        }
    }
    // The code pages end with the facade, the lock and the pages at unload, the folder texts with
    // both.
    struct Caso {
        int paso;
        bool fin;
        bool salida;
    };
    const Caso casos[] = {{3, true, false},  {10, false, true}, {20, false, true}, {21, false, true},
                          {22, false, true}, {37, true, false}, {47, false, true}, {51, true, true},
                          {52, true, true},  {53, true, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.paso);
        const TPasoGlobal* fila = Paso(c.paso);
        ASSERT_NE(fila, nullptr);
        EXPECT_EQ(fila->fin != nullptr, c.fin);
        EXPECT_EQ(fila->salida != nullptr, c.salida);
    }
}

TEST(GlobalsTest, GlobalsExistAfterLoad)
{
    ASSERT_NE(Lista_CodePages, nullptr);
    EXPECT_EQ(Lista_CodePages->Num(), 0);
    ASSERT_NE(Campos_Registrados, nullptr);
    EXPECT_EQ(Campos_Registrados->Num(), 0);
    EXPECT_NE(Cerrojo_Elementos, nullptr);
    EXPECT_NE(Contenedor_Manager, nullptr);
    EXPECT_NE(Coords_Manager, nullptr);
    EXPECT_NE(SubCampos_Manager, nullptr);
    ASSERT_NE(CS_Monitores, nullptr);
    TLock lock(CS_Monitores, true);
    EXPECT_TRUE(lock.TryLock());
    for (DString* texto : {TStringNomFitx::Path_Exe, TStringNomFitx::Path_AppData,
                           TStringNomFitx::Path_Docs}) {
        ASSERT_NE(texto, nullptr);
        EXPECT_TRUE(texto->IsEmpty());
    }
}

TEST(GlobalsTest, FieldValuesTakeTheirSymbolsFromTheIconCache)
{
    const TBuscaIconoSimbolo instalada = Set_Busca_Icono_Simbolo(nullptr);
    Set_Busca_Icono_Simbolo(instalada);
    ASSERT_NE(instalada, nullptr);
    EXPECT_EQ(instalada("no such symbol"), nullptr);
}

TEST(GlobalsTest, PlatformLinesGoToTheEngineLog)
{
    RecordingLog log;
    plat::LogLine("no font file");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text, "no font file");
    EXPECT_TRUE(log.entries[0].with_time);
}

TEST(GlobalsTest, TheFacadeEndEmptiesTheFolderTexts)
{
    TStringNomFitx::Set_Path_Exe("\\A\\prog.exe");
    ASSERT_STREQ(TStringNomFitx::Ret_Path_Exe().c_str(), "\\A");
    Paso(51)->fin();
    EXPECT_STREQ(TStringNomFitx::Ret_Path_Exe().c_str(), "");
    EXPECT_NE(TStringNomFitx::Path_Exe, nullptr);
}

}  // namespace

namespace {

// Every row present stands at its step with the end the engine gives it: the facade's
// destructor, an exit handler at unload, both, or neither (never).
TEST(GlobalsTest, EachPresentRowHasItsEnd)
{
    enum Fin { kFachada, kSalida, kAmbos, kNunca };
    // Steps whose objects the engine holds by now.
    const std::pair<int, Fin> esperados[] = {
        {2, kFachada},  {3, kFachada},  {6, kFachada},  {9, kFachada},  {10, kSalida}, {12, kFachada},
        {13, kSalida},  {15, kFachada}, {16, kFachada}, {18, kFachada}, {19, kFachada}, {20, kSalida},
        {21, kSalida},  {22, kSalida},  {23, kSalida},  {26, kSalida},  {29, kFachada}, {32, kFachada},
        {33, kFachada}, {34, kFachada}, {35, kFachada},
        {37, kFachada}, {38, kNunca},   {39, kAmbos},   {43, kNunca},   {44, kNunca},   {45, kFachada},
        {47, kSalida},  {48, kFachada}, {51, kAmbos},   {52, kAmbos},   {53, kAmbos},   {54, kSalida},
        {5, kFachada},  {25, kFachada}, {28, kFachada},
    };
    for (const auto& [paso, fin] : esperados) {
        SCOPED_TRACE(paso);
        const TPasoGlobal* fila = Paso(paso);
        ASSERT_NE(fila, nullptr);
        EXPECT_EQ(fila->fin != nullptr, fin == kFachada || fin == kAmbos);
        EXPECT_EQ(fila->salida != nullptr, fin == kSalida || fin == kAmbos);
        EXPECT_EQ(fila->salida_al_final, paso == 47);
    }
    EXPECT_EQ(Paso(1), nullptr);  // steps whose subsystems are not built yet stay absent
    for (int i = 0; i < Num_Pasos_Globales; ++i) {
        EXPECT_GE(Tabla_Globales[i].paso, 1);
        EXPECT_LE(Tabla_Globales[i].paso, 54);
    }
    // The pages and the zeroed tables exist after load.
    EXPECT_NE(Tramos_Manager, nullptr);
    EXPECT_EQ(TColoresIG::predeterminados[TColoresIG::kMaxPredeterminados - 1].color, 0u);
    EXPECT_EQ(IDC::defaultFontCharSizesArial28px[255].cx, 0);
}

// The facade's pass ends its rows in the facade destructor's order, not in reverse step order,
// and every row the facade ends is in that order.
TEST(GlobalsTest, TheFacadeEndsItsRowsInTheDestructorsOrder)
{
    // Language tables, run-time fields, containers, datums, settings, raster cells, vector cells,
    // units, projections, registry, file loader, plug-ins, image caches, log, sound thread, folder
    // texts, menus, protocols, Garmin symbols, colour scale, viewer options, capabilities, serial
    // ports, layers, OpenGL, code pages, string pool.
    const int destructor[] = {15, 3,  48, 9,  6,  28, 24, 32, 18, 19, 11, 25, 2,  29, 31,
                              51, 52, 53, 33, 34, 35, 16, 13, 5,  14, 1,  12, 4,  45, 37, 39};
    std::vector<int> esperado;
    for (int paso : destructor) {
        const TPasoGlobal* fila = Paso(paso);
        if (fila && fila->fin) esperado.push_back(paso);
    }
    int pasos[64];
    const int n = Pasos_Fin_Fachada(pasos, 64);
    EXPECT_EQ(std::vector<int>(pasos, pasos + n), esperado);
    int con_fin = 0;
    for (int i = 0; i < Num_Pasos_Globales; ++i) con_fin += Tabla_Globales[i].fin != nullptr;
    EXPECT_EQ(n, con_fin);
    EXPECT_EQ(Pasos_Fin_Fachada(pasos, 2), 2);
}

// The menus exist after load with their file names, nothing read.
TEST(GlobalsTest, TheMenusCarryTheirFileNames)
{
    const std::pair<TVectorComandas*, const char*> menus[] = {
        {Menu_Comandas2, "SkMenuPPC2.rkd"}, {Menu_Comandas, "SkMenuPPC.rkd"}, {Teclas_Comandas, "SkKeysPPC.rkd"}};
    for (const auto& [menu, nombre] : menus) {
        ASSERT_NE(menu, nullptr);
        EXPECT_STREQ(menu->Nombre_Fichero().c_str(), nombre);
        EXPECT_EQ(menu->Num(), 0);
    }
}

// Unload runs the exit handlers latest first, the monitors' lock after the slow-process slot at
// the very end.
TEST(GlobalsTest, ExitHandlersRunLatestFirstAndTheMonitorsLockLast)
{
    int pasos[64];
    const int n = Pasos_Salida(pasos, 64);
    std::vector<int> orden(pasos, pasos + n);
    std::vector<int> esperado;
    for (int i = Num_Pasos_Globales - 1; i >= 0; --i)
        if (Tabla_Globales[i].salida && Tabla_Globales[i].paso != 47) esperado.push_back(Tabla_Globales[i].paso);
    esperado.push_back(47);
    EXPECT_EQ(orden, esperado);
    EXPECT_EQ(orden.front(), 54);  // the data connection, released first
}

// A task that blocks until it is cancelled.
bool Hasta_Cancelar(void* contexto, DString&, TMonitorProc* monitor)
{
    static_cast<std::atomic<bool>*>(contexto)->store(true);
    while (!monitor->HayStop()) plat::Sleep(5);
    return false;
}

// A display that gives the task up at once, leaving its worker running.
bool Abandona(void*, TMonitorProc&, const char*, const char*, bool& no_responde, EModoProcesosLentos)
{
    no_responde = true;
    return true;
}

// The unload entry in a child process: it must end without a crash or a leak report, whatever
// runs at the time.
TEST(GlobalsDeathTest, UnloadWithAHeldTaskAndARunningWorker)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The shared slot holds a task that never started, and an abandoned worker still runs.
    EXPECT_EXIT(
        {
            static std::atomic<bool> empezada{false};
            Slot_Procesos_Lentos->tarea = new TTareaProcesosLentos(Hasta_Cancelar, &empezada, Slot_Procesos_Lentos->monitor);
            SetCallbackProcesosLentos(Abandona, nullptr);
            DString error;
            std::atomic<bool> corre{false};
            const bool r = Ejecuta_Proceso_Lento(Hasta_Cancelar, &corre, error, "t", "x", true, nullptr, true, true);
            if (r || Num_Procesos_Abandonados() != 1) std::_Exit(2);
            while (!corre) plat::Sleep(1);
            Descarga_Globales();
            std::_Exit(Slot_Procesos_Lentos == nullptr && CS_Monitores == nullptr && Num_Procesos_Abandonados() == 0 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    // No facade ever made: unload runs the facade's pass itself, once.
    EXPECT_EXIT(
        {
            Fin_Globales_Fachada();
            if (Config != nullptr || Unidades != nullptr) std::_Exit(2);
            Descarga_Globales();
            std::_Exit(Tramos_Manager == nullptr && Contenedor_Manager == nullptr ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
