// Loads the datum table the build ships (datumsb.dat of the build's data folder) into the engine's
// table before the first test of this program, as the engine's start-up does, so that every
// geodesy test finds datum 0 and the shipped datums in place.
#include <gtest/gtest.h>

#include "base/TStringNomFitx.h"
#include "geodesy/TDatum.h"
#include "platform/files/Mounts.h"

namespace {

class DatumsEnviados : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_NE(Lista_Datums, nullptr);
        if (Lista_Datums->Num() > 0) return;
        plat::SetMounts({{u"\\OrvexSkyrel", ORVEX_SHIPPED_DATA_DIR, "", false}});
        TStringNomFitx::Set_Path_Exe("\\OrvexSkyrel\\orvex.exe");
        DString error;
        const bool ok = Lista_Datums->Carga(error);
        TStringNomFitx::DeleteGlobals();
        plat::ResetMounts();
        ASSERT_TRUE(ok) << error.c_str();
    }
};

[[maybe_unused]] ::testing::Environment* const kDatumsEnviados =
        ::testing::AddGlobalTestEnvironment(new DatumsEnviados);

}  // namespace
