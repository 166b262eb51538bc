// The panel setting of the main page read, written back and edited: bad texts give skipped
// pieces, and removing a field takes every occurrence out of every panel.
#include <gtest/gtest.h>

#include <string>

#include "ui/app/PanelesDatos.h"

namespace {

// Each panel as "name:list" ("name" alone without a colon), joined by "|".
std::string Resumen(const char* texto)
{
    std::string s;
    for (const TPanelDatos& p : Lee_Paneles(texto)) {
        if (!s.empty()) s += '|';
        s += p.nombre + (p.conLista ? ":" + Escribe_Campos(p.campos) : "");
    }
    return s;
}

TEST(PanelesDatos, ReadsPanelsSkippingEmptyAndBadPieces)
{
    struct Caso {
        const char* texto;
        const char* panels;
    } casos[] = {
        {kPanelesPorDefecto, "Navigation panel:21,301,305|Data bar:41,303,65,86|Data Page:64,65,59,47,339"},
        {"", ""},
        {";;;", ""},
        {":", ":"},
        {"a:1,,2;", "a:1,2"},
        {"x:-1,99999999999,2147483648,-2147483648,7", "x:-1,-2147483648,7"},
        {"a:1x,+3, 4,0x10,", "a:3,4"},
        {"n:a:1;sin;b!:5", "n:|sin|b!:5"},
        {"Name with blank!:1,1,1", "Name with blank!:1,1,1"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Resumen(c.texto), c.panels) << c.texto;
}

// The removal from the default and from a panel it empties; the names kept as stored, every
// occurrence gone, nothing trailing.
TEST(PanelesDatos, RemovingAFieldTakesEveryOccurrenceAndAddsNothing)
{
    struct Caso {
        const char* texto;
        int campo;
        const char* resultado;
    } casos[] = {
        {kPanelesPorDefecto, 65, "Navigation panel:21,301,305;Data bar:41,303,86;Data Page:64,59,47,339"},
        {"A:7;B:1;C:2", 7, "A:;B:1;C:2"},
        {"A:7,7,3,7;B!:7;C:77,17,7", 7, "A:3;B!:;C:77,17"},
        {"A:1;B:2;C:3", 9, "A:1;B:2;C:3"},
        {"A:1;B:2;C:3;", 3, "A:1;B:2;C:"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Quita_Campo(c.texto, c.campo), c.resultado) << c.texto << " - " << c.campo;
    // Removing twice changes nothing more.
    const std::string una = Quita_Campo(kPanelesPorDefecto, 65);
    EXPECT_EQ(Quita_Campo(una.c_str(), 65), una);
}

TEST(PanelesDatos, PanelOfAFieldIsTheLastListingIt)
{
    const auto paneles = Lee_Paneles(kPanelesPorDefecto);
    struct Caso {
        int campo, panel;
    } casos[] = {{21, 0}, {41, 1}, {65, 2}, {339, 2}, {12345, 0}, {-1, 0}};
    for (const Caso& c : casos) EXPECT_EQ(Panel_De_Campo(paneles, c.campo), c.panel) << c.campo;
}

// Ten thousand panels and fields are read whole, with no cut.
TEST(PanelesDatos, LongSettingsAreReadWhole)
{
    std::string campos, paneles;
    for (int i = 1; i <= 10000; ++i) campos += std::to_string(i) + ",";
    for (int i = 0; i < 10000; ++i) paneles += "p:" + std::to_string(i) + ";";
    const auto uno = Lee_Paneles(("a:" + campos).c_str());
    ASSERT_EQ(uno.size(), 1u);
    ASSERT_EQ(uno[0].campos.size(), 10000u);
    EXPECT_EQ(uno[0].campos.back(), 10000);
    EXPECT_EQ(Lee_Paneles(paneles.c_str()).size(), 10000u);
}

}  // namespace
