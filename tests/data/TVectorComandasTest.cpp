#include "data/TVectorComandas.h"

#include <gtest/gtest.h>

namespace {

// A menu file's name is kept, or takes the letter L before its extension.
TEST(TVectorComandasTest, TheFileNameTakesAnLBeforeItsExtensionUnlessKept)
{
    struct Caso {
        const char* nombre;
        bool conserva;
        const char* esperado;
    };
    const Caso casos[] = {
        {"SkMenuPPC.rkd", true, "SkMenuPPC.rkd"},
        {"SkMenuPPC.rkd", false, "SkMenuPPCL.rkd"},
        {"SkMenuPPC2.a.rkd", false, "SkMenuPPC2.aL.rkd"},
        {"menu", false, "menuL"},
        {nullptr, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        const TVectorComandas menu(c.nombre, c.conserva);
        EXPECT_STREQ(menu.Nombre_Fichero().c_str(), c.esperado);
        EXPECT_EQ(menu.Num(), 0);
    }
    EXPECT_STREQ(TVectorComandas().Nombre_Fichero().c_str(), "");
}

}  // namespace
