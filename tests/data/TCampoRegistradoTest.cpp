/*
 * Checks the registry that gives text keys field numbers from 10000 upwards. The tests register
 * keys, read back their number, owner type, name and magnitude, look them up by key, and pass them
 * through the text line that Linea_IGC writes and Lee_Linea_IGC reads. Numbers follow the order of
 * registration within a test, so a registration added in the middle shifts the numbers expected
 * after it.
 */
#include "data/TCampoRegistrado.h"

#include <gtest/gtest.h>

#include <string>

#include "DatosFixture.h"

namespace {

using TCampoRegistradoTest = DatosFixture;

std::string Nombre(TEnumCampo c)
{
    DString t;
    Nombre_Campo(c, t, false);
    return t.c_str();
}

}  // namespace

TEST_F(TCampoRegistradoTest, RegistersFrom10000AndKeepsTheNumber)
{
    EXPECT_EQ(Nombre(12345), "Error");
    const TEnumCampo a = TCampoRegistrado::Registra("TrkPnt:Heart", "Heart rate", 20);
    EXPECT_EQ(a, 10000);
    EXPECT_EQ(TCampoRegistrado::Registra("TrkPnt:Heart", "Another name", 20), 10000);
    EXPECT_EQ(TCampoRegistrado::Del_Numero(a)->Get_Tipo_Propietario(), 33);
    EXPECT_EQ(Magnitud_Campo(a), 20);
    // Another magnitude keeps the number and the name, and stores the magnitude.
    EXPECT_EQ(TCampoRegistrado::Registra("TrkPnt:Heart", "x", 3), 10000);
    EXPECT_EQ(Magnitud_Campo(a), 3);
    EXPECT_EQ(Nombre(a), "Heart rate");
    EXPECT_STREQ(TCampoRegistrado::Nombre(a).c_str(), "TrkPnt:Heart");

    // The owner type comes from the whole prefix before the colon. "TrkPntX" merely starts like a
    // known prefix and gets -1, as do an unknown prefix and a key without a colon.
    const struct {
        const char* clave;
        int32_t tipo;
    } duenos[] = {{"Wpt:View", 2}, {"Trk:Extra", 0}, {"Rte:Extra", -1}, {"nocolon", -1}, {"TrkPntX:y", -1}};
    for (const auto& d : duenos) {
        const TEnumCampo c = TCampoRegistrado::Registra(d.clave, "n", 0);
        EXPECT_EQ(TCampoRegistrado::Del_Numero(c)->Get_Tipo_Propietario(), d.tipo) << d.clave;
        EXPECT_EQ(TCampoRegistrado::Busca(d.clave), c);
    }
    // TrkPnt:Heart holds 10000 and the loop took 10001 to 10005. "nocolon" was its fourth key, so
    // registering it again returns 10004.
    EXPECT_EQ(TCampoRegistrado::Registra("nocolon", "n", 0), 10004);
    EXPECT_EQ(TCampoRegistrado::Busca("unknown"), -1);
    EXPECT_EQ(TCampoRegistrado::Busca("trkpnt:heart"), -1);
    EXPECT_TRUE(TCampoRegistrado::Nombre(10999).IsEmpty());
}

TEST_F(TCampoRegistradoTest, LanguageIdNamesAreTranslatedAndRetranslated)
{
    const TEnumCampo c = TCampoRegistrado::Registra("Wpt:View", "{B4}", 0);
    EXPECT_EQ(Nombre(c), "Close");
    idioma.Windows.Modifica_Linea(4, "&Shut");
    // The text was taken from the language line at registration, so a changed line shows only
    // after Actualiza_Idioma.
    EXPECT_EQ(Nombre(c), "Close");
    TCampoRegistrado::Actualiza_Idioma();
    EXPECT_EQ(Nombre(c), "Shut");
}

TEST_F(TCampoRegistradoTest, IgcLineReadsBackWithCommasInKeyAndName)
{
    const TEnumCampo c = TCampoRegistrado::Registra("TrkPnt:a,b", "Rate, per minute", 20);
    EXPECT_EQ(TCampoRegistrado::Busca("TrkPnt:a,b"), c);
    // A comma in a key is stored as a semicolon, because the comma separates the parts of the
    // line. The name may keep its commas.
    EXPECT_EQ(TCampoRegistrado::Busca("TrkPnt:a;b"), c);
    DString linea;
    TCampoRegistrado::Linea_IGC(c, linea);
    EXPECT_STREQ(linea.c_str(), "LXKR FIELD:TrkPnt:a;b,Rate, per minute,20");
    EXPECT_EQ(TCampoRegistrado::Lee_Linea_IGC(linea.c_str()), c);

    // In a fresh run the line registers the same key, name and magnitude.
    campos.Vacia(true);
    EXPECT_EQ(TCampoRegistrado::Lee_Linea_IGC(linea.c_str()), 10000);
    EXPECT_EQ(Nombre(10000), "Rate, per minute");
    EXPECT_EQ(Magnitud_Campo(10000), 20);
    EXPECT_EQ(TCampoRegistrado::Busca("TrkPnt:a,b"), 10000);
    // The string still holds the earlier line, so this also shows that an unknown number empties
    // it.
    TCampoRegistrado::Linea_IGC(12345, linea);
    EXPECT_TRUE(linea.IsEmpty());
}

TEST_F(TCampoRegistradoTest, BadIgcLines)
{
    for (const char* l : {"", "LXKR FIELD", "LXKR FIELD:", "LXKR FIELD:key", "LXKR FIELD:key,name"})
        EXPECT_EQ(TCampoRegistrado::Lee_Linea_IGC(l), -1) << l;
    EXPECT_EQ(TCampoRegistrado::Lee_Linea_IGC(nullptr), -1);
    EXPECT_EQ(campos.Num(), 0);
    // A magnitude that is no number counts as 0 and the field is still registered, while a line
    // lacking a part registers nothing.
    const TEnumCampo c = TCampoRegistrado::Lee_Linea_IGC("LXKR FIELD:k,n,abc");
    EXPECT_EQ(c, 10000);
    EXPECT_EQ(Magnitud_Campo(c), 0);
    EXPECT_EQ(TCampoRegistrado::Lee_Linea_IGC("LXKR FIELD:e,,7"), 10001);
    EXPECT_EQ(Nombre(10001), "");
    const std::string larga(10000, 'k');
    const TEnumCampo d = TCampoRegistrado::Lee_Linea_IGC(("LXKR FIELD:" + larga + ",n,1").c_str());
    EXPECT_STREQ(TCampoRegistrado::Nombre(d).c_str(), larga.c_str());
}
