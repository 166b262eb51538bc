// NMEA sentences against gpsd's reading of real receivers: the plain-NMEA captures of the shared
// test data with gpsd's report (.chk) beside them go line by line through TMensajeNMEA, as a
// receiver that fills one record does, and each record that a sentence completes equals the TPV
// report gpsd gave on that sentence. Python's checksum of every line agrees with ours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"
#include "platform/MountFixture.h"
#include "support/ConfigPropia.h"
#include "support/DatosPrueba.h"
#include "support/LecturaGpsd.h"
#include "support/RunCommand.h"

namespace {

// One receiver's record: GGA, RMC and GGAM complete it through the short dispatcher; GLL
// completes it until one of those did (the receiver's rule); checksums are required.
class Receptor {
public:
    explicit Receptor(const TConfigPuerto& puerto) : puerto(puerto) {}
    // Whether the line completed the record; tipo takes the sentence's type.
    bool Aplica(const std::string& linea, DString& tipo)
    {
        TMensajeNMEA m;
        TErrorPr error;
        if (!m.Lee(linea.c_str(), error) || !m.Checksum_Valido) return false;
        tipo = m.Tipo;
        bool completa = false;
        if (m.Tipo == "GLL") {
            completa = gll && m.Lee_GLL(record, &puerto);
        } else {
            completa = m.Trata_Sentencia(record, &puerto, anterior.c_str());
            if (completa) gll = false;
        }
        anterior = m.Tipo;
        return completa;
    }
    TDatosGPSActual record;

private:
    const TConfigPuerto& puerto;
    bool gll = true;
    DString anterior;
};

class TMensajeNMEACapturasTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        config.Pon();
        puerto.Activo = false;  // the altitude is the sentence's, above mean sea level
        puerto.Datum = -1;
        puerto.Campo7 = 0;
    }
    void TearDown() override
    {
        config.Quita();
        MountFixture::TearDown();
    }
    ConfigPropia config;
    TConfigPuerto puerto{nullptr};
};

TEST_F(TMensajeNMEACapturasTest, RecordsEqualGpsdReports)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    const std::vector<std::string> capturas = Capturas_Gpsd();
    ASSERT_GE(capturas.size(), 15u) << capturas.size();
    int comparados = 0;
    for (const std::string& captura : capturas) {
        SCOPED_TRACE(captura);
        const LecturaGpsd lectura = Lee_Lectura_Gpsd(captura);
        Receptor receptor(puerto);
        bool con_fecha = false;  // an RMC gave the record its date
        for (size_t i = 0; i < lectura.sentencias.size(); ++i) {
            DString tipo;
            const bool completa = receptor.Aplica(lectura.sentencias[i], tipo);
            if (tipo == "RMC" && completa && receptor.record.Hora.year >= 2000) con_fecha = true;
            if (!completa || lectura.tpv[i].empty()) continue;
            SCOPED_TRACE(lectura.sentencias[i]);
            if (Compara_Con_TPV(receptor.record, tipo.c_str(), lectura.tpv[i], con_fecha)) ++comparados;
        }
    }
    EXPECT_GT(comparados, 350);
}

TEST_F(TMensajeNMEACapturasTest, EightDecimalsOfMinutes)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    const std::vector<std::string> lineas = Sentencias_Captura(kCapturasGpsd + "/nmea-fuzzy-cases.log");
    ASSERT_FALSE(lineas.empty());
    for (const std::string& linea : lineas) {
        SCOPED_TRACE(linea);
        TMensajeNMEA m;
        TErrorPr error;
        ASSERT_TRUE(m.Lee(linea.c_str(), error));
        ASSERT_TRUE(m.Checksum_Valido);
        TDatosGPSActual r;
        ASSERT_TRUE(m.Trata_Sentencia(r, &puerto, ""));
        const int lat = m.Tipo == "GGA" ? 2 : 3;
        // ddmm.mmmmmmmm read exactly: the degrees from the text with a decimal library.
        const std::string la = m.Campo(lat), lo = m.Campo(lat + 2);
        const double esperada_la = std::stoi(la.substr(0, 2)) + std::stod(la.substr(2)) / 60;
        const double esperada_lo = std::stoi(lo.substr(0, 3)) + std::stod(lo.substr(3)) / 60;
        EXPECT_NEAR(r.Posicion.latitud, esperada_la, 1e-12);
        EXPECT_NEAR(r.Posicion.longitud, -esperada_lo, 1e-12);
    }
}

TEST_F(TMensajeNMEACapturasTest, ChecksumsAgreeWithPython)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    const std::vector<std::string> capturas = Capturas_Gpsd();
    const std::string guion = std::filesystem::temp_directory_path() / "orvex_nmea_checksum.py";
    {
        std::ofstream py(guion);
        py << "import sys, functools\n"
              "for name in sys.argv[1:]:\n"
              "    for raw in open(name, 'rb').read().split(b'\\n'):\n"
              "        line = raw.rstrip(b'\\r')\n"
              "        if not line.startswith(b'$'): continue\n"
              "        body, star, rest = line[1:].partition(b'*')\n"
              "        ok = bool(star) and len(rest) >= 2 and "
              "rest[:2].upper() == (b'%02X' % functools.reduce(lambda a, c: a ^ c, body, 0))\n"
              "        print(1 if ok else 0)\n";
    }
    std::string orden = "python3 " + guion;
    for (const std::string& c : capturas) orden += " '" + c + "'";
    const std::string salida = RunCommand(orden);
    std::filesystem::remove(guion);
    size_t k = 0, validas = 0;
    for (const std::string& c : capturas)
        for (const std::string& l : Sentencias_Captura(c)) {
            ASSERT_LT(k, salida.size());
            TMensajeNMEA m;
            TErrorPr error;
            const bool leida = m.Lee(l.c_str(), error);
            EXPECT_EQ(leida && m.Checksum_Valido, salida[k] == '1') << l;
            validas += salida[k] == '1';
            k += 2;
        }
    EXPECT_EQ(k, salida.size());
    EXPECT_GT(validas, 1000u);
}

TEST_F(TMensajeNMEACapturasTest, Utf16TextCompletesNothing)
{
    SALTA_SIN_DATOS_PRUEBA("gpsbabel");
    // UTF-16 waypoint lines: each byte line stops at its first NUL, the "$" and nothing after it.
    int lineas = 0;
    Receptor receptor(puerto);
    for (const std::string& l : Lineas_Fichero(ORVEX_TESTDATA_DIR "/gpsbabel/testsupplementalplane.nmea")) {
        DString tipo;
        EXPECT_FALSE(receptor.Aplica(l, tipo));
        TMensajeNMEA m;
        TErrorPr error;
        if (m.Lee(l.c_str(), error)) {
            EXPECT_LE(m.Num_Campos(), 1);
            EXPECT_FALSE(m.Lee_WPL_Dato(receptor.record, &puerto));
        }
        ++lineas;
    }
    EXPECT_GT(lineas, 5);
}

}  // namespace
