// An IGC file whose L records describe run-time fields through Linea_IGC, one with commas in its
// key and name, converts with GPSBabel with its fixes intact, and its L records read back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "DatosFixture.h"
#include "data/TCampoRegistrado.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"

namespace {

using CamposIgcGpsbabel = DatosFixture;

}  // namespace

// Registers two fields, writes their L records between the header and the fixes of an IGC file,
// and compares the points gpsbabel extracts. The field list is then emptied, so reading the lines
// back cannot lean on the first registration.
TEST_F(CamposIgcGpsbabel, LRecordsLeaveTheFixesIntact)
{
    if (!ToolExists("gpsbabel")) FAIL() << "gpsbabel not found: install the Debian package gpsbabel";
    const TEnumCampo pulso = TCampoRegistrado::Registra("TrkPnt:hr,bpm", "Heart, rate", 20);
    const TEnumCampo extra = TCampoRegistrado::Registra("TrkPnt:extra", "{B4}", 1);
    std::vector<std::string> lineas;
    for (TEnumCampo c : {pulso, extra}) {
        DString l;
        TCampoRegistrado::Linea_IGC(c, l);
        lineas.push_back(l.c_str());
    }
    // Commas separate key, name and number, so the comma in the key is written as a semicolon. The
    // one in the name stays, as the key ends at the first comma and the number follows the last.
    EXPECT_EQ(lineas[0], "LXKR FIELD:TrkPnt:hr;bpm,Heart, rate,20");
    // The name {B4} is written as its text in the English language table.
    EXPECT_EQ(lineas[1], "LXKR FIELD:TrkPnt:extra,Close,1");
    const std::string igc = Host("t.igc");
    {
        // Binary mode keeps the CR LF pairs as written, and the enclosing block closes the file
        // before gpsbabel opens it.
        std::ofstream f(igc, std::ios::binary);
        f << "AXXX001\r\nHFDTE150715\r\n";
        for (const std::string& l : lineas) f << l << "\r\n";
        // Positions are degrees and thousandths of minutes: 4530600N is 45 degrees 30.600 minutes,
        // or 45.51. The two altitudes after the A are pressure, 100 m, and GNSS, 200 m.
        f << "B1200004530000N00630000EA0010000200\r\n"
             "B1200104530600N00631200EA0010100201\r\n"
             "B1200204531200N00632400EA0010200202\r\n";
    }
    const std::string gpx = RunCommand("gpsbabel -i igc -f " + igc + " -o gpx -F -");
    std::vector<std::string> fijos;
    for (size_t i = gpx.find("<trkpt "); i != std::string::npos; i = gpx.find("<trkpt ", i + 1)) {
        const size_t fin = gpx.find("</trkpt>", i);
        ASSERT_NE(fin, std::string::npos);
        const std::string p = gpx.substr(i, fin - i);
        // The text between two marks of p.
        auto entre = [&p](const std::string& a, const std::string& b) {
            // A missing start mark gives "?", so the comparison fails with a readable value.
            const size_t x = p.find(a);
            if (x == std::string::npos) return std::string("?");
            const size_t y = p.find(b, x + a.size());
            return p.substr(x + a.size(), y - x - a.size());
        };
        fijos.push_back(entre("lat=\"", "\"") + " " + entre("lon=\"", "\"") + " " + entre("<ele>", "<") + " " +
                        entre("<time>", "<"));
    }
    // Three fixes give six points because gpsbabel writes one track per altitude kind: pressure
    // first, 100 to 102 m, then GNSS, 200 to 202 m.
    EXPECT_EQ(fijos, (std::vector<std::string>{
                         "45.500000000 6.500000000 100.000 2015-07-15T12:00:00Z",
                         "45.510000000 6.520000000 101.000 2015-07-15T12:00:10Z",
                         "45.520000000 6.540000000 102.000 2015-07-15T12:00:20Z",
                         "45.500000000 6.500000000 200.000 2015-07-15T12:00:00Z",
                         "45.510000000 6.520000000 201.000 2015-07-15T12:00:10Z",
                         "45.520000000 6.540000000 202.000 2015-07-15T12:00:20Z",
                     }))
        << gpx;

    // A later run reads the lines back to the same fields.
    campos.Vacia(true);
    // Numbers are given in order of registration from 10000 in the emptied list, so the lines must
    // be read in this order.
    EXPECT_EQ(TCampoRegistrado::Lee_Linea_IGC(lineas[0].c_str()), 10000);
    EXPECT_EQ(TCampoRegistrado::Lee_Linea_IGC(lineas[1].c_str()), 10001);
    // The key is found in its comma form although the line carries a semicolon.
    EXPECT_EQ(TCampoRegistrado::Busca("TrkPnt:hr,bpm"), 10000);
    EXPECT_EQ(Magnitud_Campo(10000), 20);
    DString n;
    Nombre_Campo(10000, n, false);
    EXPECT_STREQ(n.c_str(), "Heart, rate");
}
