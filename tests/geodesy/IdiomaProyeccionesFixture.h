// The settings of DatumActualFixture and, standing in for the engine's, language tables read from
// the shipped idioma.def, so that the projections' language texts (long names, parameter labels)
// are the English ones.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "DatumActualFixture.h"
#include "base/TIdiomaDefGPS.h"

class IdiomaProyeccionesFixture : public DatumActualFixture {
protected:
    void SetUp() override
    {
        DatumActualFixture::SetUp();
        std::filesystem::copy_file(std::string(ORVEX_SHIPPED_DATA_DIR) + "/idioma.def", Host("shipped/idioma.def"));
        DString error;
        ASSERT_TRUE(idioma.Init2(0, error, -1)) << error.c_str();
        motor = Idioma_GPS;
        Idioma_GPS = &idioma;
    }
    void TearDown() override
    {
        Idioma_GPS = motor;
        DatumActualFixture::TearDown();
    }

    TIdiomaDefGPS idioma;
    TIdiomaDefGPS* motor = nullptr;
};
