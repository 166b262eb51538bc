// The scripted receiver against gpsbabel's Garmin serial driver, over the pseudo-terminal: what
// gpsbabel uploads we download as the GPX file holds it, and what we upload gpsbabel reads back
// with the same values. Waypoints, the route and the tracks of gdb-sample.gpx.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/GarminIcon.h"
#include "data/TBalizas.h"
#include "GarminFixture.h"
#include "gps/DialogosDispositivo.h"
#include "support/DatosPrueba.h"
#include "support/DispositivoGarmin.h"
#include "support/Gpsbabel.h"
#include "support/PosterGrabador.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

bool Hay_Gpsbabel() { return std::system("gpsbabel -V > /dev/null 2>&1") == 0; }

const std::string kGpx = ORVEX_TESTDATA_DIR "/gpsbabel/gdb-sample.gpx";

// A receiver with D108 waypoints, A201 routes with D210 links and D310/D301 tracks.
DispositivoGarmin::Perfil Perfil_D108()
{
    DispositivoGarmin::Perfil p;
    p.producto = 104;
    p.protocolos = {{'L', 1}, {'A', 10}, {'A', 100}, {'D', 108}, {'A', 201}, {'D', 202}, {'D', 108}, {'D', 210},
                    {'A', 301}, {'D', 310}, {'D', 301}};
    return p;
}

// "2005/05/01" and "10:12:47" as a UTC time.
TTempsUTC Hora_Csv(const std::string& fecha, const std::string& hora)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    std::sscanf(fecha.c_str(), "%d/%d/%d", &y, &mo, &d);
    std::sscanf(hora.c_str(), "%d:%d:%d", &h, &mi, &s);
    return TTempsUTC(y, mo, d, h, mi, static_cast<float>(s));
}

class GarminGpsbabel : public GarminFixture {
protected:
    void SetUp() override
    {
        GarminFixture::SetUp();
        Config->Coordenadas.Datum = 0;
    }
    // gpsbabel's rows of the file's waypoints (-w), route (-r) or tracks (-t).
    static std::vector<std::vector<std::string>> Del_Gpx(const char* tipo) { return Filas_Gpsbabel(tipo, kGpx, "gpx"); }

    // Our waypoints against gpsbabel's rows of the file (position, symbol) and of the receiver
    // (the name as the receiver's type holds it).
    static void Compara_Balizas(const VectorP<TBaliza>& b, const std::vector<std::vector<std::string>>& filas,
                                const std::vector<std::vector<std::string>>& en_receptor)
    {
        ASSERT_EQ(b.Num(), static_cast<int>(filas.size()));
        ASSERT_EQ(b.Num(), static_cast<int>(en_receptor.size()));
        for (size_t i = 0; i < filas.size(); ++i) {
            const TBaliza& x = b[static_cast<int>(i)];
            SCOPED_TRACE(filas[i][3]);
            EXPECT_EQ(std::string(x.nombre_baliza.c_str()), en_receptor[i][3]);
            EXPECT_NEAR(x.posicion.latitud, std::stod(filas[i][1]), 1e-6);
            EXPECT_NEAR(x.posicion.longitud, std::stod(filas[i][2]), 1e-6);
            // A symbol whose display name holds a comma splits the row: those are compared by
            // the receiver's reading.
            const auto& fuente = filas[i].size() == 10 ? filas[i] : en_receptor[i];
            if (fuente.size() == 10) {
                EXPECT_EQ(TGarminIcon::Busca_Numero(x.simbolo.c_str()),
                          TGarminIcon::Busca_Numero(TGarminIcon::Busca_Nombre_Garmin(fuente[6].c_str()).c_str()));
            }
        }
    }
};

TEST_F(GarminGpsbabel, GpsbabelAndWeReadWhatTheOtherWrites)
{
    SALTA_SIN_DATOS_PRUEBA("gpsbabel");
    if (!Hay_Gpsbabel()) GTEST_SKIP() << "gpsbabel is not installed";
    DispositivoGarmin d(pty, Perfil_D108());
    d.Empieza();
    const std::string salida =
        RunCommand("timeout 120 gpsbabel -w -r -t -i gpx -f '" + kGpx + "' -o garmin -F " + pty.Ruta() + " 2>&1");
    std::string subidas;
    for (const auto& s : d.Subidas()) subidas += std::to_string(s.size()) + "(" + std::to_string(s.empty() ? 0 : s[0].id) + ") ";
    ASSERT_EQ(d.Subidas().size(), 3u) << salida << " / " << subidas;
    const auto balizas_receptor = Filas_Gpsbabel("-w", pty.Ruta(), "garmin");
    const auto ruta_receptor = Filas_Gpsbabel("-r", pty.Ruta(), "garmin");
    TProtocoloGarmin garmin;
    DString producto;
    garmin.Identifica(nullptr, producto, puerto, nullptr, false);

    TBalizas balizas(nullptr);
    garmin.Recibe_Balizas(nullptr, balizas, puerto, nullptr);
    Compara_Balizas(balizas.Balizas(), Del_Gpx("-w"), balizas_receptor);

    VectorP<TRuta> rutas(5, 5, true);
    garmin.Recibe_Rutas(nullptr, rutas, puerto, nullptr);
    ASSERT_EQ(rutas.Num(), 1);
    Compara_Balizas(rutas[0].route_points_owner->Balizas(), Del_Gpx("-r"), ruta_receptor);

    VectorP<TVolGPS> tracks(5, 5, true);
    garmin.Recibe_Tracks(nullptr, tracks, puerto, nullptr, true, 0);
    const auto filas = Del_Gpx("-t");
    size_t k = 0;
    for (int t = 0; t < tracks.Num(); ++t) {
        for (int i = 0; i < tracks[t].Num_Points() && k < filas.size(); ++i, ++k) {
            const TPuntVol& p = tracks[t].puntos[i];
            const std::vector<std::string>& f = filas[k];
            EXPECT_NEAR(p.posicion.latitud, std::stod(f[1]), 1e-6) << k;
            EXPECT_NEAR(p.posicion.longitud, std::stod(f[2]), 1e-6) << k;
            if (!f[3].empty()) {
                EXPECT_NEAR(p.posicion.altitud, std::stod(f[3]), 0.051) << k;  // unicsv rounds to one decimal
            }
            EXPECT_TRUE(p.tiempo == Hora_Csv(f[4], f[5])) << k;
        }
    }
    EXPECT_EQ(k, filas.size());
    EXPECT_EQ(tracks.Num(), 9);

    // What we upload into a fresh receiver, gpsbabel reads back with the file's values. The
    // track-name question takes the first track's own name.
    d.Para();
    DispositivoGarmin fresco(pty, Perfil_D108());
    fresco.Empieza();
    garmin.Identifica(nullptr, producto, puerto, nullptr, false);
    garmin.Envia_Balizas(nullptr, balizas, puerto, nullptr);
    garmin.Envia_Rutas(nullptr, rutas, puerto, nullptr);
    PosterGrabador poster;
    poster.Pon_Accion([](const PosterGrabador::Mensaje& m) {
        if (m.numero == kMensajePregunta) TPreguntaUsuario::Responde(m.wParam, nullptr);
    });
    TProtocoloGarmin::Dialogo_Nombre_Track = [](const TVolGPS& t, DString& nombre) {
        nombre = t.nombre_dispositivo;
        return true;
    };
    garmin.Envia_Tracks(&poster, tracks, puerto, nullptr);
    TProtocoloGarmin::Dialogo_Nombre_Track = &::Dialogo_Nombre_Track;
    ASSERT_EQ(fresco.Subidas().size(), 2u + 9u);
    const auto w = Filas_Gpsbabel("-w", pty.Ruta(), "garmin");
    const auto gpx_w = Del_Gpx("-w");
    ASSERT_EQ(w.size(), gpx_w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        EXPECT_EQ(w[i][3], balizas_receptor[i][3]);
        EXPECT_NEAR(std::stod(w[i][1]), std::stod(gpx_w[i][1]), 1e-6);
        EXPECT_NEAR(std::stod(w[i][2]), std::stod(gpx_w[i][2]), 1e-6);
    }
    const auto t = Filas_Gpsbabel("-t", pty.Ruta(), "garmin");
    ASSERT_EQ(t.size(), filas.size());
    for (size_t i = 0; i < t.size(); ++i) {
        // Six decimals either side of one semicircle, and one decimal of a float altitude.
        EXPECT_NEAR(std::stod(t[i][1]), std::stod(filas[i][1]), 1.5e-6) << i;
        EXPECT_NEAR(std::stod(t[i][2]), std::stod(filas[i][2]), 1.5e-6) << i;
        EXPECT_NEAR(std::stod(t[i][3]), std::stod(filas[i][3]), 0.11) << i;  // altitudes as they are
        EXPECT_EQ(t[i][4], filas[i][4]) << i;  // point times
        EXPECT_EQ(t[i][5], filas[i][5]) << i;
    }
}

}  // namespace
