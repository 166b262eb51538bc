// What the Garmin tests share: the settings, protocol list and language tables of
// PuertoNMEAFixture, port 400 opened on the pseudo-terminal at 9600 bit/s for the Garmin
// protocol, reads without the handheld's pause, and frames built by hand.
#pragma once

#include <string>
#include <vector>

#include "gps/TPaqueteRx.h"
#include "gps/TProtocoloGarmin.h"
#include "gps/TPuertoCom.h"
#include "PuertoNMEAFixture.h"
#include "support/DatumsEnviados.h"

// The stuffed frame of a packet, as the receiver sends it.
inline std::string Trama(uint16_t id, const std::vector<uint8_t>& datos)
{
    std::vector<uint8_t> t;
    TPaqueteRx(id, datos).Crea_Trama(t);
    TProtocoloGarmin::Dobla_DLE(t);
    return std::string(t.begin(), t.end());
}

// The bytes as "10 06 02 ..." in hexadecimal.
inline std::string Hex(const std::string& b)
{
    std::string out;
    char x[4];
    for (unsigned char c : b) {
        std::snprintf(x, sizeof x, "%02X ", c);
        out += x;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

class GarminFixture : public PuertoNMEAFixture {
protected:
    // The shipped datum table, which the track statistics need.
    static void SetUpTestSuite()
    {
        DString error;
        ASSERT_TRUE(Carga_Datums_Enviados(error)) << error.c_str();
    }
    void SetUp() override
    {
        PuertoNMEAFixture::SetUp();
        pausa = TRscombase::Pausa_Entre_Lecturas.load();
        TRscombase::Pausa_Entre_Lecturas = false;
        Config->Com.Comm_Timeout_Chars2 = 20;
        Config->Com.Comm_Timeout_Garmin = 300;
        TConfigPuerto& registro = Config->Puertos.Get_Puerto(0);
        registro.Nombre_Protocolo = "Garmin";
        ASSERT_TRUE(puerto.Abre(9600, 400, registro));
    }
    void TearDown() override
    {
        puerto.Cierra();
        TRscombase::Pausa_Entre_Lecturas = pausa;
        PuertoNMEAFixture::TearDown();
    }

    TPuertoCom puerto;
    bool pausa = true;
};
