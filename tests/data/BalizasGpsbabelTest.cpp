// The OziExplorer and LOC readers against GPSBabel: a GPX fixture converted by gpsbabel to both
// formats reads back with the count, names, positions, altitudes and comments of gpsbabel's own
// unicsv listing of the source.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "BalizasFixture.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"

namespace {

using BalizasGpsbabel = BalizasFixture;

// The fields of one CSV line, double quotes honoured.
std::vector<std::string> Campos_CSV(const std::string& line)
{
    // Starts with one empty field, so out.back() is valid from the first character and an empty
    // line gives one empty field, not none.
    std::vector<std::string> out(1);
    bool comillas = false;
    for (char c : line) {
        // A quote switches the state and is not copied, so a comma between quotes stays text:
        // 7,"a, b" gives the two fields 7 and a, b.
        if (c == '"') comillas = !comillas;
        else if (c == ',' && !comillas) out.emplace_back();
        else if (c != '\r') out.back() += c;
    }
    return out;
}

// altura counts only when con_altura is true: an empty column also converts to 0, which is a valid
// altitude.
struct Fila {
    std::string nombre, descripcion;
    double lat, lon;
    bool con_altura;
    double altura;
};

// gpsbabel's unicsv listing of a file: one row per waypoint.
std::vector<Fila> Unicsv(const std::string& gpx)
{
    std::istringstream in(RunCommand("gpsbabel -i gpx -f " + gpx + " -o unicsv -F -"));
    std::string line;
    // The header has to be taken off first. Columns are then found by name, because gpsbabel
    // writes a unicsv column only when the data has something for it, which moves the others.
    std::getline(in, line);
    const std::vector<std::string> cabecera = Campos_CSV(line);
    auto col = [&cabecera](const char* name) {
        for (size_t i = 0; i < cabecera.size(); ++i)
            if (cabecera[i] == name) return i;
        // The failure is recorded without stopping the lambda, which must still return an index.
        // Column 0 exists in any header, since Campos_CSV gives at least one field.
        ADD_FAILURE() << "no column " << name;
        return size_t(0);
    };
    const size_t lat = col("Latitude"), lon = col("Longitude"), nombre = col("Name"), alt = col("Altitude"),
                 desc = col("Description");
    std::vector<Fila> filas;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const std::vector<std::string> c = Campos_CSV(line);
        // The values follow the declaration order of Fila, latitude before longitude; two doubles
        // swapped here would still compile.
        Fila f{c[nombre], c[desc], std::atof(c[lat].c_str()), std::atof(c[lon].c_str()), !c[alt].empty(),
               std::atof(c[alt].c_str())};
        filas.push_back(f);
    }
    return filas;
}

TEST_F(BalizasGpsbabel, OziExplorerAndLocMatchTheSource)
{
    if (!ToolExists("gpsbabel")) FAIL() << "gpsbabel not found: install the Debian package gpsbabel";
    const std::string gpx = Host("docs/src.gpx");
    // The four named points cover both hemispheres, values next to zero and the 180 degree
    // meridian, a negative altitude and a missing one. The single quotes keep the shell from
    // touching the JSON.
    const std::string cmd = "/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/write_waypoints.py gpx " + gpx +
                            " '{\"waypoints\": ["
                            "{\"name\": \"ALPHA\", \"lat\": 41.123456, \"lon\": 2.654321, \"ele\": 123.4, "
                            "\"time\": \"2020-05-06T07:08:09Z\", \"cmt\": \"first one\", \"sym\": \"Flag\"},"
                            "{\"name\": \"BETA\", \"lat\": -33.5, \"lon\": 151.25},"
                            "{\"name\": \"GAMMA\", \"lat\": 0.000001, \"lon\": -0.000002, \"ele\": -12.7, "
                            "\"cmt\": \"low point\"},"
                            "{\"name\": \"DELTA\", \"lat\": 89.5, \"lon\": -179.999999, \"ele\": 4807.2, "
                            "\"time\": \"1999-12-31T23:59:59Z\"}], \"count\": 20}'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::vector<Fila> fuente = Unicsv(gpx);
    // Four named points and the 20 asked for by count. Without this check an empty listing would
    // let the loop below pass having compared nothing.
    ASSERT_EQ(fuente.size(), 24u);
    RunCommand("gpsbabel -i gpx -f " + gpx + " -o ozi -F " + Host("docs/ozi.wpt"));
    RunCommand("gpsbabel -i gpx -f " + gpx + " -o geo -F " + Host("docs/geo.loc"));

    TBalizas ozi(nullptr);
    DString error;
    ASSERT_TRUE(ozi.Lee(Doc("ozi.wpt"), error, nullptr)) << error.c_str() << Read("docs/ozi.wpt");
    EXPECT_TRUE(ozi.De_Ozi());
    TBalizas loc(nullptr);
    ASSERT_TRUE(loc.Lee(Doc("geo.loc"), error, nullptr)) << error.c_str();
    ASSERT_EQ(ozi.Num_Balizas(), static_cast<int>(fuente.size()));
    ASSERT_EQ(loc.Num_Balizas(), static_cast<int>(fuente.size()));
    // Rows are matched by position, so both readers must keep the file's order. For the altitude
    // tolerance, half a foot is 0.1524 m: ALPHA's 123.4 m is 404.86 feet, kept as 405, which reads
    // back as 123.444 m.
    for (size_t i = 0; i < fuente.size(); ++i) {
        const Fila& f = fuente[i];
        const int k = static_cast<int>(i);
        for (TBalizas* file : {&ozi, &loc}) {
            const TBaliza& b = (*file)[k];
            EXPECT_EQ(b.nombre_baliza.c_str(), f.nombre) << i;
            // 1e-6 degrees is about 0.11 m of latitude, and tight enough for GAMMA: a lost sign
            // there would be off by at least 2e-6.
            EXPECT_NEAR(b.posicion.latitud, f.lat, 1e-6) << f.nombre;
            EXPECT_NEAR(b.posicion.longitud, f.lon, 1e-6) << f.nombre;
            EXPECT_EQ(b.comentario.c_str(), f.descripcion) << f.nombre;
        }
        // OziExplorer keeps whole feet: within 0.16 m; no altitude is -777 feet, read as none.
        if (f.con_altura) EXPECT_NEAR(ozi[k].posicion.altitud, f.altura, 0.16) << f.nombre;
        else EXPECT_FLOAT_EQ(ozi[k].posicion.altitud, -9999) << f.nombre;
    }
}

}  // namespace
