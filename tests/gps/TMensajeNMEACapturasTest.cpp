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
#include "support/RunCommand.h"

namespace {

const std::string kGpsd = ORVEX_TESTDATA_DIR "/gpsd";

std::vector<std::string> Lineas(const std::string& fichero)
{
    std::ifstream in(fichero, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) {
        while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
        out.push_back(l);
    }
    return out;
}

// The capture's sentences when it is plain NMEA: every line past the "#" header begins with "$"
// and is printable; empty otherwise.
std::vector<std::string> Sentencias(const std::string& fichero)
{
    std::vector<std::string> out;
    for (const std::string& l : Lineas(fichero)) {
        if (l.empty() || (out.empty() && l[0] == '#')) continue;
        if (l[0] != '$') return {};
        for (unsigned char c : l)
            if (c < 32 || c > 126) return {};
        out.push_back(l);
    }
    return out;
}

// The plain-NMEA captures that have a gpsd report.
std::vector<std::string> Capturas()
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(kGpsd)) {
        const std::string p = e.path().string();
        if (e.path().extension() == ".log" && std::filesystem::exists(p + ".chk") && !Sentencias(p).empty())
            out.push_back(p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The number of key in a JSON report line; false when it has none.
bool Numero_Json(const std::string& l, const char* key, double& v)
{
    const std::string k = std::string("\"") + key + "\":";
    const size_t i = l.find(k);
    if (i == std::string::npos) return false;
    v = std::strtod(l.c_str() + i + k.size(), nullptr);
    return true;
}

// The time of a report: "2022-10-18T11:32:58.000Z".
bool Hora_Json(const std::string& l, int& y, int& mo, int& d, int& h, int& mi, double& s)
{
    const size_t i = l.find("\"time\":\"");
    return i != std::string::npos && std::sscanf(l.c_str() + i + 8, "%d-%d-%dT%d:%d:%lfZ", &y, &mo, &d, &h, &mi, &s) == 6;
}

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
    const std::vector<std::string> capturas = Capturas();
    ASSERT_GE(capturas.size(), 15u) << capturas.size();
    int comparados = 0;
    for (const std::string& captura : capturas) {
        SCOPED_TRACE(captura);
        const std::vector<std::string> informe = Lineas(captura + ".chk");
        Receptor receptor(puerto);
        bool con_fecha = false;  // an RMC gave the record its date
        size_t siguiente = 0;    // the first report line not yet matched
        size_t cursor = 0;       // the report line of the sentence gpsd echoed last
        for (const std::string& linea : Sentencias(captura)) {
            // gpsd echoes the sentences it reported on, in order.
            size_t eco = siguiente;
            while (eco < informe.size() && (informe[eco].empty() || informe[eco][0] != '$')) ++eco;
            const bool reportada = eco < informe.size() && informe[eco] == linea;
            if (reportada) {
                cursor = eco;
                siguiente = eco + 1;
            }
            DString tipo;
            const bool completa = receptor.Aplica(linea, tipo);
            if (tipo == "RMC" && completa && receptor.record.Hora.year >= 2000) con_fecha = true;
            if (!completa || !reportada) continue;
            // The first TPV that gpsd gave on this sentence.
            std::string tpv;
            for (size_t i = cursor + 1; i < informe.size() && (informe[i].empty() || informe[i][0] != '$'); ++i)
                if (informe[i].find("\"class\":\"TPV\"") != std::string::npos) {
                    tpv = informe[i];
                    break;
                }
            if (tpv.empty()) continue;
            SCOPED_TRACE(linea);
            const TDatosGPSActual& r = receptor.record;
            double modo = 0, v = 0;
            Numero_Json(tpv, "mode", modo);
            if (modo == 1) {
                // gpsd takes a GGA that claims a fix with no satellite in use for none; the fix of
                // a GGA is its quality field alone.
                EXPECT_TRUE(!r.Fix || (tipo == "GGA" && r.Satelites == 0));
                continue;
            }
            ++comparados;
            if (r.Fix && Numero_Json(tpv, "lat", v)) {
                EXPECT_NEAR(r.Posicion.latitud, v, 1e-7);
                ASSERT_TRUE(Numero_Json(tpv, "lon", v));
                EXPECT_NEAR(r.Posicion.longitud, v, 1e-7);
            }
            int y, mo, d, h, mi;
            double s;
            if (Hora_Json(tpv, y, mo, d, h, mi, s)) {
                EXPECT_EQ(r.Hora.hour, h);
                EXPECT_EQ(r.Hora.minute, mi);
                EXPECT_NEAR(r.Hora.seconds, s, 0.0005);
                if (con_fecha) {
                    EXPECT_EQ(r.Hora.year, y);
                    EXPECT_EQ(r.Hora.month, mo);
                    EXPECT_EQ(r.Hora.day, d);
                }
            }
            if (tipo == "RMC") {
                // RMC carries speed and course; its altitude is none (-9999), where gpsd keeps the
                // last GGA's.
                if (Numero_Json(tpv, "speed", v)) {
                    EXPECT_NEAR(r.Velocidad, v, 0.001);
                }
                if (Numero_Json(tpv, "track", v)) {
                    EXPECT_NEAR(r.Rumbo * 180 / M_PI, v, 0.01);
                }
            }
            if (tipo == "GGA" && r.Fix && r.Posicion.altitud != -9999 && Numero_Json(tpv, "altMSL", v)) {
                EXPECT_NEAR(r.Posicion.altitud, v, 0.001 + std::fabs(v) * 1e-7);
            }
        }
    }
    EXPECT_GT(comparados, 350);
}

TEST_F(TMensajeNMEACapturasTest, EightDecimalsOfMinutes)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    const std::vector<std::string> lineas = Sentencias(kGpsd + "/nmea-fuzzy-cases.log");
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
    const std::vector<std::string> capturas = Capturas();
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
        for (const std::string& l : Sentencias(c)) {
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
    for (const std::string& l : Lineas(ORVEX_TESTDATA_DIR "/gpsbabel/testsupplementalplane.nmea")) {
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
