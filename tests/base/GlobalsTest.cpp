#include "base/Globals.h"

#include <gtest/gtest.h>

#include "base/CodePage.h"
#include "base/TMonitorProc.h"
#include "base/TStringNomFitx.h"
#include "base/TThreadOLM.h"
#include "base/Vector.h"
#include "data/TCampoRegistrado.h"
#include "data/TContenedorManager.h"
#include "data/TCoordsManager.h"
#include "data/TElementoSubCampos.h"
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
