// Conversions and the IGC form against real tools, run at test time on seeded random positions:
// PROJ's `proj +proj=utm` (+south for the bands 'A' to 'M') for A_UTM, Set_UTM and the field
// form, and GPSBabel's IGC writer for Set_IGC and Texto_IGC. A missing tool fails the test with
// the Debian package to install.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "DatumActualFixture.h"
#include "geodesy/TPuntoCoord.h"
#include "support/RunTool.h"

namespace {

constexpr double kGradARad = 0.017453292519943295;
constexpr double kMetrosGrado = 111319.49079327357;  // on the WGS 84 equator
constexpr double kToleranciaUTM = 0.002;              // metres

// A temporary file with content; removed with the object.
class Temporal {
public:
    explicit Temporal(const std::string& contenido)
    {
        char n[] = "/tmp/orvex-conv-XXXXXX";
        const int fd = mkstemp(n);
        EXPECT_GE(fd, 0);
        if (fd >= 0) close(fd);
        nombre = n;
        std::ofstream(nombre) << contenido;
    }
    ~Temporal() { std::remove(nombre.c_str()); }
    std::string nombre;
};

std::vector<std::string> Lineas(const std::string& texto)
{
    std::vector<std::string> v;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// Ground metres between two positions given in degrees.
double Metros(double lon1, double lat1, double lon2, double lat2)
{
    const double dy = (lat1 - lat2) * kMetrosGrado;
    const double dx = std::remainder(lon1 - lon2, 360.0) * kMetrosGrado * std::cos(lat1 * kGradARad);
    return std::hypot(dx, dy);
}

using ConversionesHerramientas = DatumActualFixture;

// A_UTM and Set_UTM in the automatic zone on WGS 84 agree with PROJ within 2 mm; the field form
// carries PROJ's southern northing plus 10,000,000 and reads back.
TEST_F(ConversionesHerramientas, UtmAgainstProj)
{
    if (!ToolExists("proj")) FAIL() << "proj not found: install the Debian package proj-bin";
    Actual(0);
    std::mt19937_64 azar(20240811);
    std::uniform_real_distribution<double> lon(-180, 180), lat(-80, 84);
    std::vector<TPuntoCoord> puntos;
    for (int k = 0; k < 600; ++k) {
        TPuntoCoord p;
        p.longitud = lon(azar);
        p.latitud = lat(azar);
        puntos.push_back(p);
    }
    // Near the equator and the zone edges.
    for (double l : {0.0, -0.0000001, 0.0000001, 83.99, -79.99})
        for (double m : {-180.0, -177.0000001, 2.9999999, 3.0, 179.9999}) {
            TPuntoCoord p;
            p.longitud = m;
            p.latitud = l;
            puntos.push_back(p);
        }

    // Grouped by PROJ system: zone and hemisphere of the automatic UTM point.
    std::map<std::pair<int, bool>, std::vector<int>> grupos;
    std::vector<TPuntoUTM> utm(puntos.size());
    for (size_t i = 0; i < puntos.size(); ++i) {
        ASSERT_TRUE(puntos[i].A_UTM(utm[i], -1));
        grupos[{utm[i].zona.huso, utm[i].zona.Es_Sur()}].push_back(static_cast<int>(i));
    }
    double peor_directa = 0, peor_inversa = 0, peor_campo = 0;
    for (const auto& [sistema, indices] : grupos) {
        std::ostringstream entrada;
        entrada.precision(17);
        for (int i : indices) entrada << puntos[i].longitud << " " << puntos[i].latitud << "\n";
        const Temporal f(entrada.str());
        const std::string orden = "proj -f %.6f +proj=utm +zone=" + std::to_string(sistema.first) +
                                  (sistema.second ? " +south" : "") + " +ellps=WGS84 < " + f.nombre;
        const std::vector<std::string> salida = Lineas(RunCommand(orden));
        ASSERT_EQ(salida.size(), indices.size()) << orden;
        for (size_t k = 0; k < indices.size(); ++k) {
            const int i = indices[k];
            SCOPED_TRACE(std::to_string(puntos[i].longitud) + " " + std::to_string(puntos[i].latitud));
            double e = 0, n = 0;
            ASSERT_EQ(std::sscanf(salida[k].c_str(), "%lf %lf", &e, &n), 2) << salida[k];
            const double d = std::hypot(utm[i].x - e, utm[i].y - n);
            peor_directa = std::fmax(peor_directa, d);
            EXPECT_LT(d, kToleranciaUTM);

            TPuntoUTM u;
            u.x = e;
            u.y = n;
            u.zona = utm[i].zona;
            TPuntoCoord c;
            c.Set_UTM(u);
            const double g = Metros(c.longitud, c.latitud, puntos[i].longitud, puntos[i].latitud);
            peor_inversa = std::fmax(peor_inversa, g);
            EXPECT_LT(g, kToleranciaUTM);

            DString zona;
            double x = 0, y = 0;
            ASSERT_TRUE(puntos[i].Get_Sistema(0, zona, x, y));
            EXPECT_STREQ(zona.c_str(), utm[i].zona.Texto().c_str());
            const double esperado = sistema.second ? n + 10000000 : n;
            peor_campo = std::fmax(peor_campo, std::hypot(x - e, y - esperado));
            EXPECT_LT(std::hypot(x - e, y - esperado), kToleranciaUTM);
            TPuntoCoord leido;
            ASSERT_TRUE(leido.Set_Sistema(0, zona.c_str(), e, esperado));
            EXPECT_LT(Metros(leido.longitud, leido.latitud, puntos[i].longitud, puntos[i].latitud), kToleranciaUTM);
        }
    }
    std::printf("worst against proj: A_UTM %.3g m, Set_UTM %.3g m, field form %.3g m (%zu points)\n",
                peor_directa, peor_inversa, peor_campo, puntos.size());
}

// Set_IGC of GPSBabel's B records gives the value the text states; Texto_IGC of the same points
// states GPSBabel's value or one thousandth of a minute less (GPSBabel rounds, Texto_IGC cuts).
TEST_F(ConversionesHerramientas, IgcAgainstGpsbabel)
{
    if (!ToolExists("gpsbabel")) FAIL() << "gpsbabel not found: install the Debian package gpsbabel";
    std::mt19937_64 azar(77031);
    std::uniform_real_distribution<double> lon(-180, 180), lat(-89.9, 89.9);
    std::vector<std::pair<double, double>> puntos;  // latitude, longitude as the GPX states them
    for (int k = 0; k < 500; ++k) puntos.push_back({lat(azar), lon(azar)});
    for (double v : {46.9999999, 45.1234567, -33.5, 10.9999999, 0.0000001, -0.0000001, 59.99999})
        puntos.push_back({v, -v * 2});

    std::ostringstream gpx;
    gpx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"orvex\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
           "<trk><name>T</name><trkseg>\n";
    char texto[200];
    for (size_t i = 0; i < puntos.size(); ++i) {
        std::snprintf(texto, sizeof texto, "%.9f", puntos[i].first);
        puntos[i].first = std::strtod(texto, nullptr);
        gpx << "<trkpt lat=\"" << texto << "\" ";
        std::snprintf(texto, sizeof texto, "%.9f", puntos[i].second);
        puntos[i].second = std::strtod(texto, nullptr);
        std::snprintf(texto + 100, 100, "2020-01-01T%02zu:%02zu:%02zuZ", i / 3600, i / 60 % 60, i % 60);
        gpx << "lon=\"" << texto << "\"><ele>10</ele><time>" << texto + 100 << "</time></trkpt>\n";
    }
    gpx << "</trkseg></trk></gpx>\n";
    const Temporal f(gpx.str());
    const std::vector<std::string> salida = Lineas(RunCommand("gpsbabel -i gpx -f " + f.nombre + " -o igc -F -"));
    std::vector<std::string> registros;
    for (const std::string& l : salida)
        if (l.size() >= 24 && l[0] == 'B') registros.push_back(l.substr(7, 17));
    ASSERT_EQ(registros.size(), puntos.size());

    // The signed value of a text in thousandths of a minute: latitude and longitude.
    auto milesimas = [](const std::string& t, int inicio, int cifras_grado, char positivo) {
        const long g = std::stol(t.substr(inicio, cifras_grado));
        const long m = std::stol(t.substr(inicio + cifras_grado, 5));
        const long v = g * 60000 + m;
        return t[inicio + cifras_grado + 5] == positivo ? v : -v;
    };
    int iguales = 0, una_menos = 0;
    for (size_t i = 0; i < puntos.size(); ++i) {
        const std::string& r = registros[i];
        SCOPED_TRACE(r);
        TPuntoGrados g;
        ASSERT_TRUE(g.Set_IGC(r.c_str()));
        EXPECT_NEAR(g.y, milesimas(r, 0, 2, 'N') / 60000.0, 1e-12);
        EXPECT_NEAR(g.x, milesimas(r, 8, 3, 'E') / 60000.0, 1e-12);

        TPuntoGrados p;
        p.y = puntos[i].first;
        p.x = puntos[i].second;
        DString nuestro;
        p.Texto_IGC(nuestro);
        ASSERT_EQ(nuestro.strlen(), 17);
        const std::string n = nuestro.c_str();
        for (auto [inicio, cifras, positivo] : {std::tuple{0, 2, 'N'}, std::tuple{8, 3, 'E'}}) {
            const long suyo = milesimas(r, inicio, cifras, positivo);
            const long mio = milesimas(n, inicio, cifras, positivo);
            const long diferencia = std::labs(suyo) - std::labs(mio);
            EXPECT_TRUE(diferencia == 0 || diferencia == 1) << n;
            if (std::labs(suyo) > 1) {
                EXPECT_EQ(suyo < 0, mio < 0) << n;
            }
            (diferencia == 0 ? iguales : una_menos)++;
        }
    }
    std::printf("IGC against gpsbabel: %d values equal, %d one thousandth of a minute less (%zu points)\n",
                iguales, una_menos, puntos.size());
}

}  // namespace
