/*
 * Tests a Transverse Mercator grid whose name, parameters, preferred datum and aliases are read
 * from a text file of KEY=value lines. The object starts with default values, and reading replaces
 * those that the file mentions. The fixture writes each file into the projections folder and reads
 * it back through the program's own path. The last test writes several files first and then fills
 * the projection list, which appends the readable ones after the built-in classes and logs the
 * others.
 */
#include "geodesy/TProyeccion_TM_File.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "IdiomaProyeccionesFixture.h"
#include "base/RecordingLog.h"
#include "geodesy/TDatum.h"
#include "geodesy/TListaProyecciones.h"

namespace {

// The file of the worked example, its lines ended as given.
std::string Ejemplo(const char* fin = "\r\n", const char* proyeccion = "Transveral Mercator")
{
    // The default PROJECTION value, spelled "Transveral", is the text the reader matches letter
    // for letter. The tests below show that the usual spelling and a change of case are both
    // refused, so it must not be tidied up here.
    const std::string lineas[] = {"VERSION=1",      std::string("PROJECTION=") + proyeccion,
                                  "NAME=Local Grid", "LON_ORIGIN=-3.5",
                                  "LAT_ORIGIN=40",  "SCALE_FACTOR=1",
                                  "FN=0",           "FE=200000",
                                  "OTHER_NAMES=LG"};
    std::string t;
    for (const std::string& l : lineas) t += l + fin;
    return t;
}

// Gives the tests a projections folder to write into and a log that records messages. Lee writes
// and reads in one step, and Fichero only writes, for tests in which the list does the reading.
class ProyeccionTMFicheroTest : public IdiomaProyeccionesFixture {
protected:
    // Writes a file of the projections folder and reads it into p.
    bool Lee(const std::string& contenido, TProyeccion_TM_File& p, const std::string& nombre = "OrvexTMProy_x.dat")
    {
        Fichero(nombre, contenido);
        // The backslash path the program uses leads to the data/projections folder that Fichero
        // has just written.
        return p.Lee(TStringNomFitx(("\\OrvexSkyrel\\projections\\" + nombre).c_str()));
    }
    bool Acepta(const std::string& contenido)
    {
        // A new object for each text keeps values read in one case from reaching the next.
        TProyeccion_TM_File p(100);
        return Lee(contenido, p);
    }
    void Fichero(const std::string& nombre, const std::string& contenido)
    {
        MakeDir("data/projections");
        Write("data/projections/" + nombre, contenido);
    }

    RecordingLog log;
};

TEST_F(ProyeccionTMFicheroTest, ConstructionGivesTheDefaultGrid)
{
    TProyeccion_TM_File p(104);
    EXPECT_EQ(p.tipo, 104);
    EXPECT_TRUE(p.metrico);
    // These defaults matter beyond construction: a key that the file leaves out keeps its value
    // from here.
    EXPECT_EQ(p.param.lon0, 5.38763);
    EXPECT_EQ(p.param.lat0, 0);
    EXPECT_EQ(p.param.falso_norte, -5316592);
    EXPECT_EQ(p.param.falso_este, 155000);
    EXPECT_EQ(p.param.k0, 0.9999079);
    EXPECT_EQ(p.datum_preferido, -1);
    EXPECT_TRUE(p.alias.IsEmpty());
    EXPECT_STREQ(p.Nombre(), "");
    EXPECT_STREQ(p.Nombre_Largo(), "");
    EXPECT_TRUE(p.Usable_Coordenadas());
}

TEST_F(ProyeccionTMFicheroTest, TheWorkedExampleIsRead)
{
    TProyeccion_TM_File p(100);
    const std::string t = Ejemplo() + "PREFERED_DATUM=European 1950\r\nOTHER_NAMES=Local\r\n";
    ASSERT_TRUE(Lee(t, p));
    EXPECT_STREQ(p.Nombre(), "Local Grid");
    EXPECT_STREQ(p.Nombre_Largo(), "Local Grid");
    EXPECT_EQ(p.param.lon0, -3.5);
    EXPECT_EQ(p.param.lat0, 40);
    EXPECT_EQ(p.param.k0, 1);
    EXPECT_EQ(p.param.falso_norte, 0);
    EXPECT_EQ(p.param.falso_este, 200000);
    EXPECT_EQ(p.datum_preferido, ed50);
    // A repeated OTHER_NAMES adds an alias instead of replacing the first one, and each alias ends
    // with a semicolon.
    EXPECT_STREQ(p.alias.c_str(), "LG;Local;");

    // It projects as the Transverse Mercator grid of its parameters.
    TProyeccionTransversalMercator tm;
    // Copying the parameters into a plain Transverse Mercator object gives the reference result.
    // Both should run the same formula, so equality is exact.
    tm.param = p.param;
    TPuntoGrados g;
    g.x = -3;
    g.y = 41;
    vector3D a, b;
    ASSERT_TRUE(p.Grados_a_Proy(g, a, 0));
    ASSERT_TRUE(tm.Grados_a_Proy(g, b, 0));
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);

    // Its parameters live in the file only.
    DString texto;
    p.Parametros_a_Texto(texto);
    EXPECT_TRUE(texto.IsEmpty());
    Vector<DString> palabras;
    for (const char* w : {"100", "1", "2", "3", "4", "5"}) palabras.Insert(DString(w));
    // Both readers answer true yet ignore the words. If they were applied, the 1 to 5 given here
    // would show up in the parameters checked below.
    EXPECT_TRUE(p.Texto_a_Parametros(palabras));
    EXPECT_TRUE(p.Lee_Parametros_MAP(palabras));
    EXPECT_EQ(p.param.lon0, -3.5);
    EXPECT_EQ(p.param.k0, 1);
}

TEST_F(ProyeccionTMFicheroTest, AnUnknownDatumNameLeavesNoPreferredDatum)
{
    TProyeccion_TM_File p(100);
    // The second datum line resets the preference to -1 rather than keeping European 1950. FE=1 is
    // there because a file with nothing but datum and alias lines is refused.
    ASSERT_TRUE(Lee("PREFERED_DATUM=European 1950\nPREFERED_DATUM=No such datum\nFE=1\n", p));
    EXPECT_EQ(p.datum_preferido, -1);
}

TEST_F(ProyeccionTMFicheroTest, FilesThatAreRefused)
{
    struct Caso {
        const char* porque;
        std::string texto;
    };
    // One bad line is enough to refuse a whole file, even next to good ones. Keys are compared
    // with their blanks, so "NAME " is not NAME. Datum and alias lines alone do not make a grid,
    // and a scale must be above 0.
    const Caso casos[] = {
        {"the correct spelling", Ejemplo("\r\n", "Transverse Mercator")},
        {"another case", Ejemplo("\r\n", "transveral mercator")},
        {"version 2", "VERSION=2\nNAME=A\n"},
        {"a line without =", "NAME=A\nFE 100\n"},
        {"a line starting with =", "NAME=A\n=100\n"},
        {"a key not listed", "NAME=A\nDATUM=WGS 84\n"},
        {"blanks around =", "NAME = Local Grid\n"},
        {"an empty file", ""},
        {"blank lines only", "\r\n\r\n\n"},
        {"no flagged key", "PREFERED_DATUM=WGS 84\nOTHER_NAMES=X\n"},
        {"scale 0", "NAME=A\nSCALE_FACTOR=0\n"},
        {"negative scale", "NAME=A\nSCALE_FACTOR=-0.9996\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porque);
        EXPECT_FALSE(Acepta(c.texto));
    }
    TProyeccion_TM_File p(100);
    // A file that does not exist gives the same false as one with bad content.
    EXPECT_FALSE(p.Lee(TStringNomFitx("\\OrvexSkyrel\\projections\\missing.dat")));
}

TEST_F(ProyeccionTMFicheroTest, FilesThatAreAccepted)
{
    struct Caso {
        const char* porque;
        std::string texto;
    };
    // CRLF, LF and CR all end a line, empty lines are skipped, and the last line needs no ending.
    // The VERSION and PROJECTION lines may be absent. Keys ignore case, whereas the PROJECTION
    // value does not.
    const Caso casos[] = {
        {"LF line ends", Ejemplo("\n")},
        {"CR line ends", Ejemplo("\r")},
        {"blank lines", "\r\n\n" + Ejemplo("\n\n")},
        {"no line end at the end", "NAME=Local Grid"},
        {"keys in lower case", "name=Local Grid\nVersion=1\n"},
        {"no PROJECTION line", "VERSION=1\nNAME=Local Grid\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porque);
        TProyeccion_TM_File p(100);
        ASSERT_TRUE(Lee(c.texto, p));
        EXPECT_STREQ(p.Nombre(), "Local Grid");
    }
}

TEST_F(ProyeccionTMFicheroTest, ValuesAsWritten)
{
    TProyeccion_TM_File p(100);
    // A comma is a decimal point; a later line overrides; a value keeps its blanks.
    ASSERT_TRUE(Lee("LON_ORIGIN=-3,5\nFN=1\nFN=2.5\nNAME= Grid \nscale_factor=0,9996\n", p));
    EXPECT_EQ(p.param.lon0, -3.5);
    EXPECT_EQ(p.param.falso_norte, 2.5);
    EXPECT_EQ(p.param.k0, 0.9996);
    EXPECT_STREQ(p.Nombre(), " Grid ");

    // Only FE: every other value stays the default.
    TProyeccion_TM_File q(100);
    // The second read uses its own object, since p already holds values from the first file that
    // would hide the defaults.
    ASSERT_TRUE(Lee("FE=100000\n", q));
    EXPECT_EQ(q.param.falso_este, 100000);
    EXPECT_EQ(q.param.lon0, 5.38763);
    EXPECT_EQ(q.param.lat0, 0);
    EXPECT_EQ(q.param.falso_norte, -5316592);
    EXPECT_EQ(q.param.k0, 0.9999079);
    EXPECT_STREQ(q.Nombre(), "");
}

TEST_F(ProyeccionTMFicheroTest, ClonesKeepNameParametersAndDatumButNotTheAliases)
{
    TProyeccion_TM_File p(103);
    ASSERT_TRUE(Lee(Ejemplo() + "PREFERED_DATUM=European 1950\n", p));
    // The caller owns the copy, hence the unique_ptr. The cast below checks that the copy is of
    // the file class and not of its base.
    std::unique_ptr<TProyeccionVirtual> c(p.Clona());
    auto* f = dynamic_cast<TProyeccion_TM_File*>(c.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->tipo, 103);
    EXPECT_STREQ(f->Nombre(), "Local Grid");
    EXPECT_EQ(f->param.lon0, -3.5);
    EXPECT_EQ(f->param.lat0, 40);
    EXPECT_EQ(f->param.falso_este, 200000);
    EXPECT_EQ(f->datum_preferido, ed50);
    // The aliases stay with the original, so a copy cannot be found by its alternative names.
    EXPECT_TRUE(f->alias.IsEmpty());
    EXPECT_TRUE(f->metrico);
}

TEST_F(ProyeccionTMFicheroTest, TheEngineListHoldsTheBuiltInClassesThenTheUserFiles)
{
    // Sorted ignoring case: a, B, c, D, e; B cannot be read, D has a scale of 0.
    Fichero("OrvexTMProy_c.dat", "NAME=Grid C\nOTHER_NAMES=Third\n");
    Fichero("OrvexTMProy_B.dat", "NAME=Grid B\nWRONG=1\n");
    Fichero("OrvexTMProy_a.dat", Ejemplo());
    Fichero("OrvexTMProy_D.dat", "NAME=Grid D\nSCALE_FACTOR=0\n");
    Fichero("OrvexTMProy_e.dat", "NAME=Grid E\n");
    TListaProyecciones lista;
    // The files must exist before this call, which is where the folder is read.
    lista.Inicializa();

    // The order matters as much as the contents, because each identifier is compared with the
    // entry at the same position.
    const int32_t ids[] = {kProyDefault,     kProyUTM,          kProyLatLon,        kProyMercator,
                           kProyTransversalMercator, kProyLambert_2SP, kProyLambert_1SP, kProyTM_BNG,
                           kProyTM_Irish,    kProyLambert_I,    kProyLambert_II,    kProyLambert_III,
                           kProyLambert_IV,  kProyLambert_II_etendu, kProySuiza,   kProyLambert_Alps,
                           kProyPolyconic,   kProyAlbers};
    const int n = sizeof(ids) / sizeof(ids[0]);
    ASSERT_EQ(n, 18);
    ASSERT_EQ(lista.Num(), n + 3);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lista.Tipo(i), ids[i]);
        EXPECT_EQ(lista[i].tipo, ids[i]);
        EXPECT_TRUE(lista[i].Admite_Uso(0));
    }
    // The UTM entry has no zone yet and is northern.
    TZonaUTM z(7, 'X');
    lista.Busca_Tipo(kProyUTM)->Get_Zona(z);
    EXPECT_EQ(z.huso, 0);
    EXPECT_EQ(z.banda, 'T');

    const char* nombres[] = {"Local Grid", "Grid C", "Grid E"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Identifiers run from 100 over the files that were accepted: a gets 100, c 101 and e 102.
        // B and D use up no number, so repairing B would move c to 102.
        EXPECT_EQ(lista.Tipo(n + k), 100 + k);
        EXPECT_STREQ(lista.Nombre_Largo(n + k), nombres[k]);
        EXPECT_TRUE(lista.Usable_Coordenadas(n + k));
    }
    // Comparing pointers shows that alias and name lead to the same entry of the list. Both
    // searches ignore case, as "lg" finds LG.
    EXPECT_EQ(lista.Busca_Nombre(DString("lg")), lista.Busca_Tipo(100));
    EXPECT_EQ(lista.Busca_Nombre(DString("local grid")), lista.Busca_Tipo(100));
    EXPECT_EQ(lista.Busca_Nombre(DString("THIRD")), lista.Busca_Tipo(101));
    EXPECT_EQ(lista.Busca_Nombre(DString("Latitude/Longitude")), lista.Busca_Tipo(kProyLatLon));
    EXPECT_EQ(lista.Busca_Tipo(103), nullptr);

    // The count is asserted so that the indexing below cannot run past the end. Each refused file
    // leaves one message, in sorted order, and the files after it are still read.
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].text, "Error reading TM proy:  \\OrvexSkyrel\\projections\\OrvexTMProy_B.dat\r\n");
    EXPECT_EQ(log.entries[1].text, "Error reading TM proy:  \\OrvexSkyrel\\projections\\OrvexTMProy_D.dat\r\n");
}

}  // namespace
