// The settings and language tables of the data-model tests: a settings object of its own over
// gps.ini in a temporary program folder and the English tables of the shipped idioma.def, both
// standing in for the engine's while a test runs; the registered-field list starts empty.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TStringNomFitx.h"
#include "data/TCampoRegistrado.h"
#include "platform/MountFixture.h"
#include "support/DatumsEnviados.h"

class DatosFixture : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        TStringNomFitx::DeleteGlobals();
        config_motor = Config;
        config = std::make_unique<TConfig>();
        config->Init();
        Config = config.get();
        std::filesystem::copy_file(std::string(ORVEX_SHIPPED_DATA_DIR) + "/idioma.def", Host("shipped/idioma.def"));
        DString error;
        ASSERT_TRUE(idioma.Init2(0, error, -1)) << error.c_str();
        idioma_motor = Idioma_GPS;
        Idioma_GPS = &idioma;
        campos_motor = Campos_Registrados;
        Campos_Registrados = &campos;
    }
    void TearDown() override
    {
        Campos_Registrados = campos_motor;
        Idioma_GPS = idioma_motor;
        Config = config_motor;
        config.reset();
        TStringNomFitx::DeleteGlobals();
        MountFixture::TearDown();
    }

    std::unique_ptr<TConfig> config;
    TConfig* config_motor = nullptr;
    TIdiomaDefGPS idioma;
    TIdiomaDefGPS* idioma_motor = nullptr;
    VectorP<TCampoRegistrado> campos{0, 10, true};
    VectorP<TCampoRegistrado>* campos_motor = nullptr;
};

// DatosFixture with the shipped datum table loaded once for the suite.
class DatosDatumsFixture : public DatosFixture {
protected:
    static void SetUpTestSuite()
    {
        DString error;
        ASSERT_TRUE(Carga_Datums_Enviados(error)) << error.c_str();
    }
};
