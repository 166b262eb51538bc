// Loads the datum table the build ships (datumsb.dat of the build's data folder) into the engine's
// table before the first test of the program it is built into (the geodesy, tracks, vector and
// GPS tests), as the engine's start-up does, so that every test finds datum 0 and the shipped
// datums in place.
#include <gtest/gtest.h>

#include "support/DatumsEnviados.h"

namespace {

class DatumsEnviados : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_NE(Lista_Datums, nullptr);
        DString error;
        ASSERT_TRUE(Carga_Datums_Enviados(error)) << error.c_str();
    }
};

[[maybe_unused]] ::testing::Environment* const kDatumsEnviados =
        ::testing::AddGlobalTestEnvironment(new DatumsEnviados);

}  // namespace
