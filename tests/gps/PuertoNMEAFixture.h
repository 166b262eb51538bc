// What the tests of the communications thread and of the NMEA receiver's operations share:
// settings of their own with the engine's protocol list and the shipped language tables, port
// record 0 the NMEA receiver on a pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/DString.h"
#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "base/TIdiomaDefGPS.h"
#include "gps/TProtocolo.h"
#include "platform/MountFixture.h"
#include "support/ConfigPropia.h"
#include "support/PseudoTerminal.h"

// The line of the loaded tables; a line missing there fails the test.
inline std::string Linea(const TLineaIdioma& l)
{
    const std::string texto = Texto_Idioma_GPS(l);
    EXPECT_NE(texto, kLineaInexistente) << l.seccion << l.linea;
    EXPECT_FALSE(texto.empty()) << l.seccion << l.linea;
    return texto;
}

class PuertoNMEAFixture : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        config.Pon();
        std::filesystem::copy_file(std::string(ORVEX_SHIPPED_DATA_DIR) + "/idioma.def", Host("shipped/idioma.def"));
        DString error;
        ASSERT_TRUE(idioma.Init2(0, error, -1)) << error.c_str();
        idioma_motor = Idioma_GPS;
        Idioma_GPS = &idioma;
        lista_motor = Lista_Protocolos;
        lista = std::make_unique<VectorP<TProtocolo>>(5, 5, true);
        Crea_Lista_Protocolos(*lista);
        Lista_Protocolos = lista.get();
        ASSERT_TRUE(pty.Abierto());
        Config->Puertos.Serial_Devices_Extra = pty.Ruta().c_str();
        Config->Com.Comm_NNEA_Timeout = 300;
        TConfigPuerto& nmea = Config->Puertos.Get_Puerto(0);
        nmea.Puerto = 400;
        nmea.Nombre_Protocolo = "NMEA";
        nmea.Datum = -1;
        nmea.Activo = false;
    }
    void TearDown() override
    {
        Lista_Protocolos = lista_motor;
        lista.reset();
        Idioma_GPS = idioma_motor;
        config.Quita();
        MountFixture::TearDown();
    }

    ConfigPropia config;
    TIdiomaDefGPS idioma;
    TIdiomaDefGPS* idioma_motor = nullptr;
    std::unique_ptr<VectorP<TProtocolo>> lista;
    VectorP<TProtocolo>* lista_motor = nullptr;
    PseudoTerminal pty;
};
