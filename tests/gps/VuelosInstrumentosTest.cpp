// Real flights through the instruments' downloads: the B records of IGC files of other programs,
// turned into what a TOP, a PWC and a Digifly send (tests/support/instrumentos_vuelo.py, written
// from the instruments' tables), played on a pseudo-terminal and downloaded; the track, written
// as GPX and read by GPSBabel, agrees with GPSBabel's reading of the IGC file: times to the
// second, positions within the encoding's step, altitudes equal to the pressure altitude.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/TConfigPuertos.h"
#include "base/TStringNomFitx.h"
#include "base/TTemps.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocoloGraviter.h"
#include "gps/TProtocoloTOP.h"
#include "gps/TPuertoCom.h"
#include "PuertoNMEAFixture.h"
#include "support/DatosPrueba.h"
#include "support/DatumsEnviados.h"
#include "support/Gpsbabel.h"
#include "support/Hablador.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"
#include "tracks/TVolGPS.h"

namespace {

struct Caso {
    const char* igc;
    const char* tipo;        // the encoder's kind
    const char* protocolo;   // the protocol list's name
    double paso;             // the largest position difference the encoding allows, degrees
};

class VuelosInstrumentosTest : public PuertoNMEAFixture, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override
    {
        PuertoNMEAFixture::SetUp();
        DString error;
        ASSERT_TRUE(Carga_Datums_Enviados(error)) << error.c_str();
        bias = TimeZone_Bias;
        TimeZone_Bias = TDifTemps(0);
    }
    void TearDown() override
    {
        TimeZone_Bias = bias;
        puerto.Cierra();
        PuertoNMEAFixture::TearDown();
    }
    std::string Lee(const std::string& fichero)
    {
        std::ifstream f(fichero, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    TDifTemps bias;
    TPuertoCom puerto;
};

TEST_P(VuelosInstrumentosTest, DownloadAgreesWithGpsbabelOnTheSource)
{
    SALTA_SIN_DATOS_PRUEBA("xcsoar");
    if (!ToolExists("gpsbabel")) GTEST_SKIP() << "gpsbabel not found: install the Debian package gpsbabel";
    const Caso c = GetParam();
    const std::string igc = std::string(ORVEX_TESTDATA_DIR) + "/xcsoar/" + c.igc;
    const std::string bytes_fichero = Host("data/instrumento.bin");
    RunCommand(std::string("/usr/bin/python3 ") + ORVEX_SOURCE_DIR + "/tests/support/instrumentos_vuelo.py " + c.tipo +
               " '" + igc + "' '" + bytes_fichero + "'");
    const std::string bytes = Lee(bytes_fichero);
    ASSERT_FALSE(bytes.empty());

    TConfigPuerto& registro = Config->Puertos.Get_Puerto(0);
    registro.Nombre_Protocolo = c.protocolo;
    TProtocolo* p = Protocolo_Puerto(0);
    ASSERT_STREQ(p->Nombre_Protocolo.c_str(), c.protocolo);
    ASSERT_TRUE(puerto.Abre(38400, 400, registro));
    VectorP<TVolGPS> tracks(1, 1, true);
    try {
        if (std::string(c.tipo) == "digifly") {
            auto* d = dynamic_cast<TProtocoloGraviter*>(p);
            ASSERT_NE(d, nullptr);
            d->Tipo_Modelo = 0;
            Hablador h(pty);
            h.Responde("y", "y" + bytes);
            h.Empieza();
            p->Recibe_Tracks(nullptr, tracks, puerto, nullptr, true, 0);
            h.Para();
        } else {
            // Written beside the download: a long flight does not fit the line's buffer.
            Hablador h(pty);
            h.Envia(bytes);
            h.Empieza();
            p->Recibe_Tracks(nullptr, tracks, puerto, nullptr, false, -1);
            h.Para();
        }
    } catch (const TErrorPr& e) {
        FAIL() << e.Mensaje.c_str() << " " << e.Detalle.c_str();
    }
    ASSERT_EQ(tracks.Num(), 1);
    DString error;
    ASSERT_TRUE(tracks[0].GravateComo(TStringNomFitx("\\OrvexSkyrel\\vuelo.gpx"), error, nullptr)) << error.c_str();

    const auto nuestras = Filas_Gpsbabel("-t", Host("data/vuelo.gpx"), "gpx");
    const auto suyas = Filas_Gpsbabel("-t", igc, "igc");
    const size_t n = static_cast<size_t>(tracks[0].Num_Points());
    ASSERT_GT(n, 100u);
    ASSERT_GE(suyas.size(), n);
    ASSERT_EQ(nuestras.size(), n);
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(nuestras[i].size(), 6u);
        ASSERT_GE(suyas[i].size(), 6u);
        EXPECT_NEAR(std::atof(nuestras[i][1].c_str()), std::atof(suyas[i][1].c_str()), c.paso);
        EXPECT_NEAR(std::atof(nuestras[i][2].c_str()), std::atof(suyas[i][2].c_str()), c.paso);
        EXPECT_NEAR(std::atof(nuestras[i][3].c_str()), std::atof(suyas[i][3].c_str()), 0.5);
        EXPECT_EQ(nuestras[i][4], suyas[i][4]);
        EXPECT_EQ(nuestras[i][5], suyas[i][5]);
    }
}

// Half an encoding step, with the 6 decimals of both readings; the Digifly step is half a
// single-precision step of the angle in radians, 7e-6 degrees at 146 degrees.
INSTANTIATE_TEST_SUITE_P(Vuelos, VuelosInstrumentosTest,
                         ::testing::Values(Caso{"18BF14K1.igc", "top", "Aircotec TOP Navigator TNCOM", 1.0 / 12000 + 2e-6},
                                           Caso{"18BF14K1.igc", "pwc", "Aircotec Top Navigator PWC", 1.0 / 48000 + 2e-6},
                                           Caso{"18BF14K1.igc", "digifly", "Digifly", 1e-5},
                                           Caso{"01lz1hq1.igc", "pwc", "Aircotec Top Navigator PWC", 1.0 / 48000 + 2e-6},
                                           Caso{"01lz1hq1.igc", "digifly", "Digifly", 1e-5}),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             return std::string(info.param.tipo) + "_" + std::to_string(info.index);
                         });

}  // namespace
