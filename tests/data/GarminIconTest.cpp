// The symbol table's lookups: first match in table order, case rules, defaults.
#include <gtest/gtest.h>

#include <string>

#include "data/GarminIcon.h"

// Lookups return the first match in row order, so the first and last rows are pinned as well as
// the count. The pointer is asserted first because everything after it reads through it.
TEST(GarminIcon, TableLoadedWithEveryRow)
{
    ASSERT_NE(Tabla_Garmin_Icons, nullptr);
    EXPECT_EQ(Tabla_Garmin_Icons->Num(), kNum_Garmin_Icons);
    const TGarminIcon& primera = (*Tabla_Garmin_Icons)[0];
    EXPECT_STREQ(primera.simbolo, "Marina");
    EXPECT_STREQ(primera.display, "Marina");  // no display name of its own: the symbol name
    const TGarminIcon& ultima = (*Tabla_Garmin_Icons)[kNum_Garmin_Icons - 1];
    EXPECT_STREQ(ultima.simbolo, "am");
    // -1 marks a row without a Garmin number.
    EXPECT_EQ(ultima.garmin, -1);
}

// A name that is not in the table, or an empty one, gets the values of Waypoint: 18, 0, 53 and
// "ai". A known name without an MLR number gives -1 instead, as Marina does.
TEST(GarminIcon, NamesToNumbers)
{
    struct Caso {
        const char* nombre;
        int garmin, d103, mlr;
        const char* magellan;
    } casos[] = {
        {"Marina", 0, 6, -1, "w"},         // first of its two rows
        {"Navaid-White-Green", 34, 0, -1, "ai"},
        {"cEMENTERY", 8235, 0, -1, "m"},    // any case
        {"Waypoint", 18, 0, 53, "ai"},
        {"a", -1, 0, 65, "a"},             // the row "A" comes first for MLR
        {"d", -1, 0, -1, "d"},
        {"Not a symbol", 18, 0, 53, "ai"},
        {"", 18, 0, 53, "ai"},
        {"TrackBack Point", 8196, 15, -1, "ai"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(TGarminIcon::Busca_Numero(c.nombre), c.garmin);
        EXPECT_EQ(TGarminIcon::Busca_Numero_D103(c.nombre), c.d103);
        EXPECT_EQ(TGarminIcon::Busca_Numero_MLR(c.nombre), c.mlr);
        EXPECT_STREQ(TGarminIcon::Busca_Letra_Magellan(c.nombre), c.magellan);
    }
}

// These lookups do not simply undo the ones by name: Marina gives 0, yet 191 also gives Marina,
// from its second row. Several numbers may share one name, as Ozi 97 and 104 do.
TEST(GarminIcon, NumbersToNames)
{
    EXPECT_STREQ(TGarminIcon::Busca_Nombre(191).c_str(), "Marina");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre(34).c_str(), "Navaid-Green-White");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre(181).c_str(), "Residence 2");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre(16).c_str(), "Red Square");
    // An unknown Garmin number is kept inside a made-up name, sign included, so it is not lost.
    // The D103, Ozi and MLR lookups return an empty string for theirs.
    EXPECT_STREQ(TGarminIcon::Busca_Nombre(9999).c_str(), "_garminID9999");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre(-5).c_str(), "_garminID-5");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_D103(0), "Waypoint");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_D103(9), "Skull and Crossbones");  // before "Danger Area"
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_D103(16), "");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_Ozi(70), "Waypoint");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_Ozi(34), "Man Overboard");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_Ozi(17), "Controlled Area");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_Ozi(97), "Navaid-Green-White");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_Ozi(104), "Navaid-Green-White");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_Ozi(500), "");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_MLR(65), "A");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_MLR(53), "Waypoint");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_MLR(1), "");
    // Letter codes must match in case, unlike symbol names. A null code gives the empty string,
    // not a null pointer, so the result can be used directly.
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_Magellan("ai"), "Waypoint");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_Magellan("AI"), "");  // exact comparison
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_Magellan(nullptr), "");
}

// Turns the display name found in a GPX file into the table's symbol name, in any case: Square,
// Red becomes Red Square. The spelling Cementery is the table's own key, so correcting it in one
// place would break the match.
TEST(GarminIcon, DisplayNamesOfGpxFiles)
{
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_Garmin("Cemetery").c_str(), "Cementery");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_Garmin("geocache").c_str(), "Closed Box");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_Garmin("Square, Red").c_str(), "Red Square");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_Garmin("Waypoint").c_str(), "Waypoint");
    EXPECT_STREQ(TGarminIcon::Busca_Nombre_Garmin("My Own Symbol").c_str(), "My Own Symbol");  // passes through
}
