// A real receiver's binary output (gpsd's capture of a Garmin 18x: 29 satellite and 29 PVT
// packets) played by the scripted receiver when PVT starts, read through Pide_PVT and checked
// against gpsd's reports of the same capture. The times lie 1,024 weeks before gpsd's: the
// receiver's week-rollover fault, which gpsd corrects; the day count is read as the standard
// defines it.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "gps/TDatosGPSActual.h"
#include "gps/TProtCaps.h"
#include "GarminFixture.h"
#include "support/Captura.h"
#include "support/DatosPrueba.h"
#include "support/DispositivoGarmin.h"
#include "support/LecturaGpsd.h"

namespace {

using CapturaGarmin = GarminFixture;

// The satellites of one SKY report: PRN, elevation, azimuth, used.
struct Satelite {
    int prn;
    double el, az;
    bool usado;
};

std::vector<Satelite> Satelites_Json(const std::string& l)
{
    std::vector<Satelite> out;
    for (size_t i = l.find("{\"PRN\":"); i != std::string::npos; i = l.find("{\"PRN\":", i + 1)) {
        const std::string s = l.substr(i, l.find('}', i) - i);
        Satelite x{};
        double v = 0;
        Numero_Json(s, "PRN", v);
        x.prn = static_cast<int>(v);
        Numero_Json(s, "el", x.el);
        Numero_Json(s, "az", x.az);
        x.usado = s.find("\"used\":true") != std::string::npos;
        out.push_back(x);
    }
    return out;
}

// Our satellite text "$OLMSIRFGSV,0,12,id,el,az,signal,used,..." as satellites.
std::vector<Satelite> Satelites_Texto(const std::string& t)
{
    std::vector<std::string> campos;
    std::stringstream ss(t);
    for (std::string c; std::getline(ss, c, ',');) campos.push_back(c);
    std::vector<Satelite> out;
    for (size_t i = 3; i + 4 < campos.size() + 1 && i + 4 <= campos.size(); i += 5)
        out.push_back({std::stoi(campos[i]), std::stod(campos[i + 1]), std::stod(campos[i + 2]), campos[i + 4] == "1"});
    return out;
}

TEST_F(CapturaGarmin, EveryRecordAgreesWithGpsd)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    const std::string captura = Cuerpo_Captura("gpsd/garmin18x-bin.log");
    ASSERT_FALSE(captura.empty());
    std::vector<std::string> tpv, sky;
    for (const std::string& l : Lineas_Fichero(kCapturasGpsd + "/garmin18x-bin.log.chk")) {
        if (l.find("\"class\":\"TPV\"") != std::string::npos) tpv.push_back(l);
        if (l.find("\"class\":\"SKY\"") != std::string::npos) sky.push_back(l);
    }
    ASSERT_EQ(tpv.size(), 29u);
    ASSERT_FALSE(sky.empty());

    Config->Coordenadas.Datum = 0;
    DispositivoGarmin::Perfil perfil;
    perfil.protocolos = {{'L', 1}, {'A', 10}, {'A', 800}, {'D', 800}};
    DispositivoGarmin d(pty, perfil);
    d.captura = captura;
    d.Empieza();
    TProtocoloGarmin garmin;
    DString producto;
    garmin.Identifica(nullptr, producto, puerto, nullptr, false);
    ASSERT_EQ(TProtocoloGarmin::Caps(puerto).D_PVT, 800);
    size_t n_tpv = 0;
    std::vector<std::vector<Satelite>> nuestros;  // the satellite packets read
    for (int i = 0; i < 58; ++i) {
        TDatosGPSActual r;
        garmin.Pide_PVT(r, puerto, nullptr);
        if (!r.Texto_Satelites.IsEmpty()) {
            nuestros.push_back(Satelites_Texto(r.Texto_Satelites.c_str()));
            continue;
        }
        ASSERT_LT(n_tpv, tpv.size());
        SCOPED_TRACE("TPV " + std::to_string(n_tpv));
        const std::string& l = tpv[n_tpv++];
        double lat, lon, alt, speed, track;
        ASSERT_TRUE(Numero_Json(l, "lat", lat) && Numero_Json(l, "lon", lon) && Numero_Json(l, "altMSL", alt) &&
                    Numero_Json(l, "speed", speed) && Numero_Json(l, "track", track));
        EXPECT_NEAR(r.Posicion.latitud, lat, 1e-9);
        EXPECT_NEAR(r.Posicion.longitud, lon, 1e-9);
        EXPECT_NEAR(r.Posicion.altitud, alt, 0.01);
        EXPECT_NEAR(r.Velocidad, speed, 0.001);
        EXPECT_NEAR(r.Rumbo * 57.29577951308232, track, 0.01);
        EXPECT_TRUE(r.Fix);
        int y, mo, dd, h, mi;
        double s;
        ASSERT_TRUE(Hora_Json(l, y, mo, dd, h, mi, s));
        const TTempsUTC gpsd(y, mo, dd, h, mi, static_cast<float>(s));
        EXPECT_NEAR(gpsd.Get_Seconds() - r.Hora.Get_Seconds(), 1024 * 7 * 86400.0, 0.01);
    }
    EXPECT_EQ(n_tpv, 29u);
    ASSERT_EQ(nuestros.size(), 29u);
    // gpsd reports the sky when it changes: every report is one of the packets read.
    for (size_t k = 0; k < sky.size(); ++k) {
        bool hallado = false;
        for (const std::vector<Satelite>& paquete : nuestros) {
            bool todos = true;
            for (const Satelite& g : Satelites_Json(sky[k])) {
                bool uno = false;
                for (const Satelite& x : paquete)
                    uno = uno || (x.prn == g.prn && x.el == g.el && x.az == g.az && x.usado == g.usado);
                todos = todos && uno;
            }
            hallado = hallado || todos;
        }
        EXPECT_TRUE(hallado) << "SKY " << k;
    }
}

}  // namespace
