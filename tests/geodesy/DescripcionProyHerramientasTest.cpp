// Key/value PRJ files read by the engine and by GDAL's gdalsrsinfo (Debian package gdal-bin):
// the projection, the zone and the hemisphere must agree, except where the engine reads the file
// as its own format does (shifts kept as offsets, tab-separated lines, well-known text left to the
// caller).
#include <gtest/gtest.h>

#include <string>

#include "DatumActualFixture.h"
#include "geodesy/TProyeccion.h"
#include "geodesy/TProyeccionUTM.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"

namespace {

// What a reader makes of a PRJ file: nothing read (empty proj), or the projection's PROJ name,
// zone and hemisphere.
struct Lectura {
    std::string proj;  // "utm", "longlat" or empty
    int zona;
    bool sur;
};

// The +proj, +zone and +south of gdalsrsinfo's PROJ.4 line; an empty proj when it refuses the file.
Lectura Gdal(const std::string& host)
{
    const std::string salida = RunCommand("gdalsrsinfo -o proj4 '" + host + "' 2>/dev/null || true");
    Lectura l{"", 0, false};
    const size_t proj = salida.find("+proj=");
    if (proj == std::string::npos) return l;
    l.proj = salida.substr(proj + 6, salida.find(' ', proj) - proj - 6);
    const size_t zona = salida.find("+zone=");
    if (zona != std::string::npos) l.zona = std::stoi(salida.substr(zona + 6));
    l.sur = salida.find("+south") != std::string::npos;
    return l;
}

class DescripcionProyHerramientas : public DatumActualFixture {
protected:
    void SetUp() override
    {
        DatumActualFixture::SetUp();
        if (!ToolExists("gdalsrsinfo")) FAIL() << "gdalsrsinfo is missing: install the Debian package gdal-bin";
    }

    // The engine's reading of the file; x the transformation's offset x.
    Lectura Motor(const std::string& file, double& x, int& datum)
    {
        TProyeccion p;
        DString err;
        Lectura l{"", 0, false};
        x = 0;
        datum = -5;
        if (!p.Lee_PRJ(TStringNomFitx(("\\OrvexSkyrel\\" + file).c_str()), err, datum)) return l;
        x = p.ajuste.offset.x;
        if (p.Get_Tipo() == kProyLatLon) l.proj = "longlat";
        if (p.Get_Tipo() == kProyUTM) {
            const auto& utm = static_cast<const TProyeccionUTM&>(*p.proyeccion);
            l.proj = "utm";
            l.zona = utm.zona.huso;
            l.sur = !utm.norte;
            EXPECT_DOUBLE_EQ(p.ajuste.offset.y, 0);
        }
        return l;
    }
};

TEST_F(DescripcionProyHerramientas, KeyValueFilesAgreeWithGdal)
{
    constexpr char kWkt[] =
        "PROJCS[\"WGS 84 / UTM zone 30N\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
        "298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"],"
        "PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_meridian\",-3],PARAMETER[\"scale_factor\",0.9996],"
        "PARAMETER[\"false_easting\",500000],PARAMETER[\"false_northing\",0],UNIT[\"metre\",1]]\n";
    struct Caso {
        const char* que;
        const char* texto;
        Lectura gdal;
        Lectura motor;
        double x;  // the engine's offset x
    };
    const Caso casos[] = {
        {"UTM", "Projection UTM\nZone 30\nDatum WGS84\nUnits METERS\n", {"utm", 30, false}, {"utm", 30, false}, 0},
        {"southern false northing", "Projection UTM\nZone 30\nDatum WGS84\nUnits METERS\nYshift 10000000\n",
         {"utm", 30, true}, {"utm", 30, true}, 0},
        {"negative southern false northing", "Projection UTM\nZone 30\nDatum WGS84\nUnits METERS\nYshift -10000000\n",
         {"utm", 30, true}, {"utm", 30, true}, 0},
        {"negative zone", "Projection UTM\nZone -30\nDatum WGS84\n", {"utm", 30, false}, {"utm", 30, false}, 0},
        {"no line end after the last line", "Projection UTM\nDatum WGS84\nZone 32", {"utm", 32, false},
         {"utm", 32, false}, 0},
        {"geographic", "Projection GEOGRAPHIC\nDatum WGS84\nUnits DD\n", {"longlat", 0, false}, {"longlat", 0, false},
         0},
        // GDAL shows no easting shift; the engine keeps it as an offset.
        {"Xshift", "Projection UTM\nZone 30\nDatum WGS84\nXshift 1000\n", {"utm", 30, false}, {"utm", 30, false}, 1000},
        // GDAL refuses tab-separated lines; the engine reads them.
        {"tabs", "Projection\tUTM\nZone\t30\nDatum\tWGS84\n", {"", 0, false}, {"utm", 30, false}, 0},
        // The engine leaves well-known text to its caller.
        {"well-known text", kWkt, {"utm", 30, false}, {"", 0, false}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Write("data/a.prj", c.texto);
        const Lectura g = Gdal(Host("data/a.prj"));
        EXPECT_EQ(g.proj, c.gdal.proj);
        EXPECT_EQ(g.zona, c.gdal.zona);
        EXPECT_EQ(g.sur, c.gdal.sur);
        double x = 0;
        int datum = -5;
        const Lectura m = Motor("a.prj", x, datum);
        EXPECT_EQ(m.proj, c.motor.proj);
        EXPECT_EQ(m.zona, c.motor.zona);
        EXPECT_EQ(m.sur, c.motor.sur);
        EXPECT_DOUBLE_EQ(x, c.x);
        if (!m.proj.empty()) {
            EXPECT_EQ(datum, 0);
        }
    }
}

}  // namespace
