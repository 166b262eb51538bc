#include "base/Globals.h"

#include <gtest/gtest.h>

#include "base/CodePage.h"
#include "base/TMonitorProc.h"
#include "base/TStringNomFitx.h"
#include "base/TThreadOLM.h"
#include "base/Vector.h"

namespace {

TEST(GlobalsTest, TheTableRunsInStepOrder)
{
    ASSERT_EQ(Num_Pasos_Globales, 5);
    const int pasos[] = {37, 47, 51, 52, 53};
    for (int i = 0; i < Num_Pasos_Globales; ++i) {
        EXPECT_EQ(Tabla_Globales[i].paso, pasos[i]);
        EXPECT_NE(Tabla_Globales[i].crea, nullptr);
    }
    // The code pages end with the facade, the lock at unload, the folder texts with both.
    EXPECT_NE(Tabla_Globales[0].fin, nullptr);
    EXPECT_EQ(Tabla_Globales[0].salida, nullptr);
    EXPECT_EQ(Tabla_Globales[1].fin, nullptr);
    EXPECT_NE(Tabla_Globales[1].salida, nullptr);
    for (int i = 2; i < 5; ++i) {
        EXPECT_NE(Tabla_Globales[i].fin, nullptr);
        EXPECT_NE(Tabla_Globales[i].salida, nullptr);
    }
}

TEST(GlobalsTest, GlobalsExistAfterLoad)
{
    ASSERT_NE(Lista_CodePages, nullptr);
    EXPECT_EQ(Lista_CodePages->Num(), 0);
    ASSERT_NE(CS_Monitores, nullptr);
    TLock lock(CS_Monitores, true);
    EXPECT_TRUE(lock.TryLock());
    for (DString* texto : {TStringNomFitx::Path_Exe, TStringNomFitx::Path_AppData,
                           TStringNomFitx::Path_Docs}) {
        ASSERT_NE(texto, nullptr);
        EXPECT_TRUE(texto->IsEmpty());
    }
}

TEST(GlobalsTest, TheFacadeEndEmptiesTheFolderTexts)
{
    TStringNomFitx::Set_Path_Exe("\\A\\prog.exe");
    ASSERT_STREQ(TStringNomFitx::Ret_Path_Exe().c_str(), "\\A");
    Tabla_Globales[2].fin();
    EXPECT_STREQ(TStringNomFitx::Ret_Path_Exe().c_str(), "");
    EXPECT_NE(TStringNomFitx::Path_Exe, nullptr);
}

}  // namespace
