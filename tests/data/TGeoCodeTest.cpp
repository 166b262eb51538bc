// Geocodes: equality, the address and kilometre-point texts, the key=value reader, and the .gwpt
// address lists (round trip, line rules, sorting, the home entry).
#include <gtest/gtest.h>

#include <string>

#include "DatosFixture.h"
#include "data/TGeoCode.h"
#include "data/TListaGeoCodes.h"

namespace {

using TGeoCodeTest = DatosFixture;

std::string Tot(const TGeoCode& g, bool range = false)
{
    DString s;
    g.A_StrTot(s, range);
    return s.c_str();
}

// Takes longitude first, the reverse of the line form, which writes latitude first.
TGeoCode En(double lon, double lat)
{
    TGeoCode g;
    g.posicion.longitud = lon;
    g.posicion.latitud = lat;
    return g;
}

// Coordinates match within a small tolerance: a difference of 0.0000005 degrees still counts as
// equal and 0.000002 does not. Other fields are ignored, so code that needs them equal must
// compare them itself.
TEST_F(TGeoCodeTest, EqualityComparesThePositionAlone)
{
    TGeoCode a = En(2.25, 41.5), b = En(2.2500005, 41.5), c = En(2.250002, 41.5);
    b.city = "Elsewhere";
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
}

// Goes through what the text is built from: nothing at all gives false and an empty text, while a
// label alone or a position alone is enough to produce one.
TEST_F(TGeoCodeTest, AddressTexts)
{
    TGeoCode g;
    DString s;
    EXPECT_FALSE(g.A_StrTot(s, false));
    EXPECT_EQ(std::string(s.c_str()), "");

    g.label = "Work";
    EXPECT_EQ(Tot(g), "Work");
    g.label = "";
    g.posicion.longitud = 2.25;
    g.posicion.latitud = 41.5;
    EXPECT_FALSE(Tot(g).empty());

    TGeoCode r;
    r.city = "Town";
    r.prefix = "Carrer";
    r.street_short = "Major";
    r.number_first = 10;
    r.number_last = 20;
    // With range set and no house number yet, the first and last numbers stand in for it; once
    // streetnum is 7, that number replaces the brackets. The short text leaves the numbers out.
    EXPECT_EQ(Tot(r, true), "Town  Carrer Major  [10-20]  ");
    DString curt;
    r.A_StrCurt(curt);
    EXPECT_EQ(std::string(curt.c_str()), "Town  Carrer Major  ");
    r.streetnum = 7;
    r.extra = "floor 2";
    EXPECT_EQ(Tot(r, true), "Town  Carrer Major  7   floor 2");

    TGeoCode k;
    k.pk = 12;
    k.pk_metres = 45.9;
    DString pk;
    EXPECT_TRUE(k.A_StrPk(pk));
    // Metres are cut, not rounded, and padded to three digits, so 45.9 becomes 045. Without a
    // kilometre point, the metres are shown as kilometres with one decimal: 1234 gives 1.2.
    EXPECT_EQ(std::string(pk.c_str()), "12+045");
    k.pk = -1;
    k.pk_metres = 1234;
    EXPECT_TRUE(k.A_StrPk(pk));
    EXPECT_EQ(std::string(pk.c_str()), "1.2");
    k.street = "N-II";
    EXPECT_EQ(Tot(k), "N-II  1.2");
}

// Reading replaces the whole geocode instead of merging into it: the label set before is gone, and
// pk is back at -1 because the text does not mention it.
TEST_F(TGeoCodeTest, KeyValueParameters)
{
    TGeoCode g;
    g.city = "Old";
    g.label = "L";
    g.Lee_StrParams(DString("city=Town;streetnum=12"));
    EXPECT_EQ(std::string(g.city.c_str()), "Town");
    EXPECT_EQ(g.streetnum, 12);
    EXPECT_EQ(g.pk, -1);
    EXPECT_TRUE(g.label.IsEmpty());
    EXPECT_TRUE(g.country.IsEmpty());

    // The decimal reader stops at an exponent or a word; nothing reads out of range.
    const std::pair<const char*, int> casos[] = {{"pk=1e999", 1}, {"pk=-1e999", -1}, {"pk=nan", 0},
                                                 {"pk=99999999999999999999", -1}, {"=x;;city", -1}, {"city=A;city=B", -1}};
    for (const auto& [text, pk] : casos) {
        // A fresh object for each case, so that a pk from one text cannot pass for the result of
        // the next.
        TGeoCode h;
        h.Lee_StrParams(DString(text));
        EXPECT_EQ(h.pk, pk) << text;
    }
    TGeoCode h;
    // Spaces around keys and values are dropped, line ends separate pairs just as semicolons do,
    // and 12,7 gives 12.
    h.Lee_StrParams(DString(" pk = 12,7 \r\n street = Major "));
    EXPECT_EQ(h.pk, 12);
    EXPECT_EQ(std::string(h.street.c_str()), "Major");
}

TEST_F(TGeoCodeTest, LineFormAndItsRefusals)
{
    TGeoCode home = En(2.25, 41.5);
    home.tipo = GEOCODE_HOME;
    home.streetnum = -1;
    home.label = "HOME";
    DString linea;
    home.Guarda_Str_wptg(linea);
    // The literal is split before E because E is a hexadecimal digit and would otherwise be read
    // as part of the \xBA escape.
    EXPECT_EQ(std::string(linea.c_str()), "A 41.50000000\xBAN 2.25000000\xBA" "E|5||||||||||-1|HOME|");

    TGeoCode leido;
    ASSERT_TRUE(leido.Lee_Str_wptg(linea.c_str()));
    // Equality looks at the position only, so the type needs its own check.
    EXPECT_TRUE(leido == home);
    EXPECT_EQ(leido.tipo, 5);

    // Texts holding the field separator or line ends keep the line whole.
    TGeoCode raro = En(-3.5, -20.25);
    raro.city = "A|B";
    raro.extra = "one\r\ntwo";
    DString l2;
    raro.Guarda_Str_wptg(l2);
    TGeoCode r2;
    ASSERT_TRUE(r2.Lee_Str_wptg(l2.c_str()));
    EXPECT_EQ(std::string(r2.city.c_str()), "A/B");
    EXPECT_EQ(std::string(r2.extra.c_str()), "one  two");
    EXPECT_NEAR(r2.posicion.longitud, -3.5, 1e-8);
    EXPECT_NEAR(r2.posicion.latitud, -20.25, 1e-8);

    const std::string bien = "A 41.50000000\xBAN 2.25000000\xBA" "E|0|c|Town||Carrer|Major||08001|x|y|7|L|";
    TGeoCode g;
    ASSERT_TRUE(g.Lee_Str_wptg(bien.c_str()));
    // The line carries prefix and short street name as separate fields, and reading joins them
    // into street.
    EXPECT_EQ(std::string(g.street.c_str()), "Carrer Major");
    EXPECT_EQ(g.streetnum, 7);

    // A complete line has thirteen fields, as bien does; this one has twelve, and forty adds 27
    // more to reach 40. The other refusals include a house number in words, an unreadable position
    // and a type beyond the 32-bit range.
    const std::string twelve = "A 41.5\xBAN 2.25\xBA" "E|0|||||||||||";
    std::string forty = bien;
    for (int i = 0; i < 27; ++i) forty += "z|";
    for (const std::string& bad :
         {twelve, forty, std::string("A 41.5\xBAN 2.25\xBA" "E|x|||||||||7||"), std::string("A 41.5\xBAN 2.25\xBA" "E|0||||||||||seven||"),
          std::string("nowhere|0||||||||||7||"), std::string("A 41.5\xBAN 2.25\xBA" "E|99999999999||||||||||7||")}) {
        TGeoCode b = En(1, 1);
        b.city = "kept";
        EXPECT_FALSE(b.Lee_Str_wptg(bad.c_str())) << bad;
        // A refused line must leave the target as it was, so nothing may be stored before the
        // whole line has proved readable.
        EXPECT_EQ(std::string(b.city.c_str()), "kept");
    }
}

TEST_F(TGeoCodeTest, ListsSaveLoadSortAndKeepOneHome)
{
    TListaGeoCodes lista;
    for (int i = 0; i < 3; ++i) {
        auto* g = new TGeoCode(En(1.0 + i * 0.123456789, 40.0 - i));
        g->city = i == 1 ? "Alpha" : "Beta";
        g->street_short = "Major";
        g->prefix = "Carrer";
        g->streetnum = 10 + i;
        g->label = "";
        lista.lista.Inserta_En(g);
    }
    auto* casa = new TGeoCode(En(2.25, 41.5));
    lista.Anyade_Home(*casa);
    auto* otra = new TGeoCode(En(3, 42));
    // A second home takes the place of the first, so the count is three addresses plus one home.
    // The list keeps the very object passed in, which is why it is created with new and not
    // deleted here.
    lista.Anyade_Home(*otra);
    ASSERT_EQ(lista.lista.Num(), 4);
    EXPECT_EQ(lista.GetHome(), otra);
    EXPECT_EQ(&lista.lista[0], otra);

    DString error;
    const TStringNomFitx nombre("\\My Documents\\MyDestinations.gwpt");
    ASSERT_TRUE(lista.GravateComo(nombre, error, nullptr)) << error.c_str();
    // A name with another extension is refused before any file is created.
    EXPECT_FALSE(lista.GravateComo(TStringNomFitx("\\My Documents\\x.txt"), error, nullptr));
    EXPECT_FALSE(std::filesystem::exists(Host("docs/x.txt")));

    // Empty lines and unreadable lines are skipped; the rest is read (CR LF, LF or CR ends).
    std::string texto = Read("docs/MyDestinations.gwpt");
    // The extra lines go in after the first one. The line of 30000 characters shows that a very
    // long line is skipped without losing those that follow.
    texto.insert(texto.find("\r\n") + 2, "\r\n\r\ngarbage|line\n" + std::string(30000, 'x') + "\r");
    Write("docs/MyDestinations.gwpt", texto);

    TListaGeoCodes leida;
    ASSERT_TRUE(leida.Lee(nombre, error, nullptr)) << error.c_str();
    ASSERT_EQ(leida.lista.Num(), 4);
    for (int i = 0; i < 4; ++i) {
        // Positions are saved with eight decimals, so 1.123456789 returns as 1.12345679, well
        // within the tolerance of the equality.
        EXPECT_TRUE(leida.lista[i] == lista.lista[i]) << i;
        EXPECT_EQ(leida.lista[i].tipo, lista.lista[i].tipo);
        EXPECT_EQ(leida.lista[i].streetnum, lista.lista[i].streetnum);
        EXPECT_EQ(std::string(leida.lista[i].street.c_str()), i == 0 ? "" : "Carrer Major");
    }

    // Puts the home last and changes the order of the two Betas, so the house numbers run 12, 10,
    // 11 and then the home. After sorting by city they run home, 11 (Alpha), 12, 10; an unstable
    // sort could swap the last two.
    leida.lista.Intercambia(0, 3);
    leida.SortBy(0);
    EXPECT_EQ(leida.lista[0].tipo, GEOCODE_HOME);
    EXPECT_EQ(std::string(leida.lista[1].city.c_str()), "Alpha");
    // Ties keep their order.
    EXPECT_EQ(leida.lista[2].streetnum, 12);
    EXPECT_EQ(leida.lista[3].streetnum, 10);

    EXPECT_FALSE(leida.Lee(TStringNomFitx("\\My Documents\\missing.gwpt"), error, nullptr));
    // The error text names the file that could not be read.
    EXPECT_NE(std::string(error.c_str()).find("missing.gwpt"), std::string::npos);
}

}  // namespace
