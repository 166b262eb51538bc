#include "data/Object_Type_From_Extension.h"

#include <gtest/gtest.h>

#include "base/TStringNomFitx.h"

namespace {

TEST(ObjectTypeFromExtension, EachFamilyInAnyCase)
{
    struct Caso {
        const char* fichero;
        int32_t tipo;
    };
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

}  // namespace
