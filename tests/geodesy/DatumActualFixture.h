// A settings object of its own over gps.ini in a temporary data folder, standing in for the
// engine's while a test runs, so that tests can choose the current datum (Coordenadas/Datum).
// The shipped datum table is loaded for every test of the programs that use this fixture
// (support/DatumsEnviados.cpp).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "base/TStringNomFitx.h"
#include "base/TConfig.h"
#include "geodesy/TDatum.h"
#include "platform/MountFixture.h"

class DatumActualFixture : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        TStringNomFitx::DeleteGlobals();
        previo = Config;
        config = std::make_unique<TConfig>();
        config->Init();
        Config = config.get();
        ed50 = Lista_Datums->Busca_Nombre("European 1950");
        osgb = Lista_Datums->Busca_Nombre("Ord Srvy Grt Britn");
        ASSERT_GT(ed50, 0);
        ASSERT_GT(osgb, 0);
    }
    void TearDown() override
    {
        Config = previo;
        config.reset();
        TStringNomFitx::DeleteGlobals();
        MountFixture::TearDown();
    }

    // Makes datum the current one.
    void Actual(int datum) { Config->Coordenadas.Datum = datum; }

    std::unique_ptr<TConfig> config;
    TConfig* previo = nullptr;
    int ed50 = -1;  // European 1950 (International 1924 ellipsoid)
    int osgb = -1;  // Ordnance Survey of Great Britain 1936 (Airy ellipsoid)
};
