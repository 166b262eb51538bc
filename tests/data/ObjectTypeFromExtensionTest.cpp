/*
 * Checks the mapping from a file name's extension to a numeric object type, with -1 for names that
 * have none. The first test runs a table of names through the fixed extensions. The second
 * installs a plug-in host of its own, which adds extensions to some families, and checks which
 * family wins when both claim one. The installed host is shared state, so that test puts the
 * previous one back.
 */
#include "data/Object_Type_From_Extension.h"

#include <gtest/gtest.h>

#include "base/TStringNomFitx.h"
#include "data/PlugInInterfaz.h"

namespace {

TEST(ObjectTypeFromExtension, EachFamilyInAnyCase)
{
    struct Caso {
        const char* fichero;
        int32_t tipo;
    };
    // Only what follows the last dot of the file's own name counts: "a.gpx.bak" gives -1, as does
    // a dot in the directory. A bare ".gpx" has no type either.
    const Caso casos[] = {
        {"\\Maps\\a.imp", 8},    {"b.MPVF", 8},         {"c.vmap", 8},        {"d.Jp2", 8},
        {"w.wpt", 3},            {"w.LOC", 3},          {"r.rte", 1},         {"s.gpx", 19},
        {"s.KMZ", 19},           {"t.trk", 0},          {"t.igc", 0},         {"t.nmea", 0},
        {"t.aprs", 0},           {"z.zna", 10},         {"h.3dr", 6},         {"h.rdem", 6},
        {"f.jpg", 36},           {"v.mpeg", 37},        {"v.vob", 37},        {"g.fgrp", 35},
        {"p.pol", 13},           {"e.wrl", 45},         {"x.txt", -1},        {"noextension", -1},
        {"\\dir.gpx\\file", -1}, {".gpx", -1},          {"a.jpeg", -1},       {"a.gpx.bak", -1},
        {"2024-01-01.tRk", 0},   {"a.", -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        EXPECT_EQ(Object_Type_From_Extension(TStringNomFitx(c.fichero)), c.tipo);
    }
}

// A host whose plug-ins declare one extension per family.
class HostDeclarado : public TServidorPlugIns {
public:
    bool Can_Read_Wpts(const char*) override { return false; }
    bool PlugIn_Lee_Wpts(const char*, DString&, DString&, TPeticionPlugIn&) override { return false; }
    bool Puede_Leer(int kind, const char* name, bool) const override
    {
        const TStringNomFitx f(name);
        // These kinds are not the types returned: kind 9 (WPX) yields type 3, while kind 3 (DEX)
        // yields 6.
        switch (kind) {
        case 2: return f.es_extension("MPX");
        case 6: return f.es_extension("VEC") || f.es_extension("TRK");
        case 8: return f.es_extension("TRX") || f.es_extension("GPX");
        case 9: return f.es_extension("WPX");
        case 3: return f.es_extension("DEX");
        case 1: return f.es_extension("IMX");
        // Claimed for the remaining kinds, so "a.any" staying at -1 shows that none of them
        // supplies a type.
        default: return f.es_extension("ANY");
        }
    }
};

TEST(ObjectTypeFromExtension, PlugInTypesJoinTheirFamilyAfterItsFixedExtensions)
{
    HostDeclarado host;
    TServidorPlugIns* antes = Instala_Servidor_PlugIns(&host);
    struct Caso {
        const char* fichero;
        int32_t tipo;
    };
    // TRK declared as a vector map: the map family is tried before the tracks'. GPX declared
    // as a track stays a file set, whose fixed extensions come first.
    const Caso casos[] = {
        {"a.mpx", 8}, {"a.VEC", 8}, {"a.trk", 8},  {"a.trx", 0},  {"a.gpx", 19},
        {"a.wpx", 3}, {"a.dex", 6}, {"a.imx", -1}, {"a.any", -1}, {"a.imp", 8},
    };
    for (const Caso& c : casos) EXPECT_EQ(Object_Type_From_Extension(TStringNomFitx(c.fichero)), c.tipo) << c.fichero;
    // The host is a local object and must be uninstalled before it goes; EXPECT_EQ above lets a
    // failed case still reach this line.
    Instala_Servidor_PlugIns(antes);
}

}  // namespace
