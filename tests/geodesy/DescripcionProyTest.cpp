/*
 * Exercises the text forms a projection is written to and read from: the engine's comma-separated
 * description, bare names as ECW and DEM headers give them, MAP header lines and key/value PRJ
 * files. Tests feed a reader one text at a time and check the resulting type, parameters,
 * transformation (ajuste) and error text; the round trip also writes the result back out and
 * compares. Name lookup goes through the global Lista_Proyecciones, which the fixture replaces
 * with a list of its own for the length of a test. A test that adds user projection files must
 * write them first and then call Llena, because the list reads them only while it is being filled.
 */
#include "geodesy/DescripcionProy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "IdiomaProyeccionesFixture.h"
#include "base/RecordingLog.h"
#include "base/TUnidades.h"
#include "geodesy/TDatum.h"
#include "geodesy/TProyeccionAlbers.h"
#include "geodesy/TProyeccionLambert.h"
#include "geodesy/TProyeccionPolyconic.h"
#include "geodesy/TProyeccionSuiza.h"
#include "geodesy/TProyeccionTransversalMercator.h"
#include "geodesy/TProyeccionUTM.h"

namespace {

// A user Transverse Mercator file of name and other names.
std::string Fichero_TM(const std::string& name, const std::string& other_names)
{
    // The parameters are the same for every file, so the tests tell user projections apart by name
    // and type number, not by geometry.
    std::string t = "VERSION=1\nPROJECTION=Transveral Mercator\nNAME=" + name +
                    "\nLON_ORIGIN=-3.5\nLAT_ORIGIN=40\nSCALE_FACTOR=1\nFN=0\nFE=200000\n";
    if (!other_names.empty()) t += "OTHER_NAMES=" + other_names + "\n";
    return t;
}

// A projection list of its own in place of the engine's, filled as the engine fills its list:
// from the engine's classes and the user files of the program folder.
class DescripcionProyTest : public IdiomaProyeccionesFixture {
protected:
    // The base goes first, since Llena needs the program folder to be in place. The engine's list
    // pointer is saved before Llena overwrites it.
    void SetUp() override
    {
        IdiomaProyeccionesFixture::SetUp();
        previa = Lista_Proyecciones;
        Llena();
    }
    // The global goes back to the engine's list before this one is freed, so it is not left
    // pointing at a destroyed list while the base tears down.
    void TearDown() override
    {
        Lista_Proyecciones = previa;
        lista.reset();
        IdiomaProyeccionesFixture::TearDown();
    }

    // Fills a new list, after user files were written.
    void Llena()
    {
        // Assigning frees the previous list, so a pointer obtained from it must not be kept across
        // a call. SetUp has already filled a list once, before the test body could write any file.
        lista = std::make_unique<TListaProyecciones>();
        lista->Inicializa();
        Lista_Proyecciones = lista.get();
    }
    // A user projection file in the program folder's projections folder.
    void Usuario(const std::string& file, const std::string& content)
    {
        // Only writes the file; the projection stays unknown to lookups until the next Llena.
        MakeDir("data/projections");
        Write("data/projections/" + file, content);
    }
    // A file in the program folder; its engine name.
    DString Prj(const std::string& file, const std::string& content)
    {
        // The file is written on the host under data/ and returned by its mounted name, so "a.prj"
        // comes back as \OrvexSkyrel\a.prj, the form the readers open.
        Write("data/" + file, content);
        return DString(("\\OrvexSkyrel\\" + file).c_str());
    }

    // The cast is unchecked: callers must first make sure that Get_Tipo gives kProyUTM.
    static const TProyeccionUTM& UTM(const TProyeccion& p) { return static_cast<const TProyeccionUTM&>(*p.proyeccion); }

    // The engine's own list, kept only to be put back; the fixture does not own it.
    TListaProyecciones* previa = nullptr;
    std::unique_ptr<TListaProyecciones> lista;
    // Collects log lines for the whole life of the fixture, including any written while a list is
    // filled, so a test that counts entries clears it first.
    RecordingLog log;
};

// The description of p alone: Graba_Parametros appends to its argument, so it is given a fresh
// string here.
std::string Graba(const TProyeccion& p)
{
    DString out;
    p.Graba_Parametros(out);
    return out.c_str();
}

// A projection with no type set writes nothing at all, which is why "kept" must come back
// unchanged before the first Set_Tipo.
TEST_F(DescripcionProyTest, GrabaParametrosWritesTypeNameParametersAndAnActiveTransformation)
{
    TProyeccion p;
    DString out("kept");
    p.Graba_Parametros(out);
    EXPECT_STREQ(out.c_str(), "kept");

    ASSERT_TRUE(p.Set_Tipo(kProyUTM));
    // The zone's letter is a latitude band: T lies north of the equator, so the description
    // carries N and not the letter itself.
    p.Set_Zona(TZonaUTM(31, 'T'));
    EXPECT_EQ(Graba(p), "0,UTM,31,N,");

    // Changing the offsets is not enough; Calcula_Activo decides whether the transformation
    // counts. Once active, it follows a "|" as two units, scale, x and y, with eight decimals for
    // the numbers.
    p.ajuste.offset.x = 100;
    p.ajuste.offset.y = 200;
    ASSERT_TRUE(p.ajuste.Calcula_Activo());
    EXPECT_EQ(Graba(p), "0,UTM,31,N,|m,m,1.00000000,100.00000000,200.00000000");

    TProyeccion lambert;
    ASSERT_TRUE(lambert.Set_Tipo(kProyLambert_II));
    // This Lambert zone has fixed parameters, so its type and name are the whole description.
    EXPECT_EQ(Graba(lambert), "9,France Lambert II,");
    // The text is appended, and the caller's string keeps its own precision.
    out = "x;";
    lambert.Graba_Parametros(out);
    out << 0.5;
    EXPECT_STREQ(out.c_str(), "x;9,France Lambert II,0.5");
}

// Crosses seven projections with four transformations, 28 round trips in all. Each is written from
// p, read into a fresh q and compared both field by field and by writing q again.
TEST_F(DescripcionProyTest, LeeIMPRestoresWhatGrabaParametrosWrote)
{
    struct Caso {
        const char* que;
        int tipo;
        // Called after Set_Tipo has created the object of that type, which is what makes the
        // static casts in these functions valid.
        void (*prepara)(TProyeccion&);
    };
    // Band G is south of the equator, so the first case must come back as a southern zone. The
    // parameters elsewhere mix signs and fractions, so that a lost sign, a dropped decimal or two
    // swapped fields would show in the comparison.
    const Caso casos[] = {
        {"UTM 33 south", kProyUTM, [](TProyeccion& p) { p.Set_Zona(TZonaUTM(33, 'G')); }},
        {"Transverse Mercator", kProyTransversalMercator,
         [](TProyeccion& p) {
             auto& tm = static_cast<TProyeccionTransversalMercator&>(*p.proyeccion);
             tm.param = {-9.25, 39.5, -300000.125, 150000.5, 0.99985};
         }},
        {"Lambert 2SP", kProyLambert_2SP,
         [](TProyeccion& p) {
             auto& l = static_cast<TProyeccionLambert_2SP&>(*p.proyeccion);
             l.lat1 = 33;
             l.lat2 = 45;
             l.lat0 = 23;
             l.lon0 = -96;
             l.falso_este = 1000;
             l.falso_norte = 2000;
             // Inicializa must follow the parameters, as it checks them and prepares the cone from
             // them. A failing ASSERT here leaves only this function; the test itself goes on with
             // the next step.
             ASSERT_TRUE(l.Inicializa());
         }},
        {"Albers", kProyAlbers,
         [](TProyeccion& p) {
             auto& a = static_cast<TProyeccionAlbers&>(*p.proyeccion);
             a.lat1 = 29.5;
             a.lat2 = 45.5;
             a.lon0 = -96;
             ASSERT_TRUE(a.Inicializa());
         }},
        {"polyconic", kProyPolyconic,
         [](TProyeccion& p) { static_cast<TProyeccionPolyconic&>(*p.proyeccion).lon0 = -54; }},
        {"Swiss grid", kProySuiza, [](TProyeccion&) {}},
        {"latitude/longitude", kProyLatLon, [](TProyeccion&) {}},
    };
    struct Ajuste {
        TEnumUnidades unidad;
        TEnumUnidades unidad2;
        double escala;
        double x;
        double y;
    };
    // The first row is the identity, which is inactive and so writes no "|" part. The third
    // differs from it by its units alone and the last by a single offset, so each of these must be
    // enough to have the transformation written.
    const Ajuste ajustes[] = {
        {UNI_METRO, UNI_METRO, 1, 0, 0},
        {UNI_PIE, UNI_METRO, 2.5, 1000.5, -2000.25},
        {UNI_KM, UNI_BRAZA, 1, 0, 0},
        {UNI_METRO, UNI_METRO, 1, 0, 250000},
    };
    for (const Caso& c : casos) {
        for (const Ajuste& a : ajustes) {
            SCOPED_TRACE(std::string(c.que) + ", unit " + std::to_string(a.unidad));
            TProyeccion p;
            ASSERT_TRUE(p.Set_Tipo(c.tipo));
            c.prepara(p);
            p.ajuste.unidad = a.unidad;
            p.ajuste.unidad2 = a.unidad2;
            p.ajuste.escala = a.escala;
            p.ajuste.offset.x = a.x;
            p.ajuste.offset.y = a.y;
            // The result is not asserted because it is legitimately false for the identity row;
            // the flag is compared with q's further down.
            p.ajuste.Calcula_Activo();
            const std::string texto = Graba(p);

            TProyeccion q;
            // A successful read must leave the caller's error text alone, which only a non-empty
            // starting text can show.
            DString err("untouched");
            ASSERT_TRUE(q.Lee_IMP(DString(texto.c_str()), err)) << texto << ": " << err.c_str();
            EXPECT_STREQ(err.c_str(), "untouched");
            EXPECT_EQ(q.Get_Tipo(), c.tipo);
            EXPECT_TRUE(TProyeccion::Igual(p, q)) << texto;
            // Writing q again catches a difference that Igual might tolerate but that would change
            // the stored text.
            EXPECT_EQ(Graba(q), texto);
            EXPECT_EQ(q.ajuste.unidad, a.unidad);
            EXPECT_EQ(q.ajuste.unidad2, a.unidad2);
            EXPECT_DOUBLE_EQ(q.ajuste.escala, a.escala);
            EXPECT_DOUBLE_EQ(q.ajuste.offset.x, a.x);
            EXPECT_DOUBLE_EQ(q.ajuste.offset.y, a.y);
            EXPECT_EQ(q.ajuste.activo, p.ajuste.activo);
            EXPECT_TRUE(TAjusteProy::Igual(p.ajuste, q.ajuste));
        }
    }
}

// A number with nothing after it is accepted as a type and selects the projection without name or
// parameters. The other texts must be refused, with an error that tells what was taken as the
// name.
TEST_F(DescripcionProyTest, LeeIMPOfATypeAloneAndOfTextsThatNameNothing)
{
    TProyeccion p;
    DString err("untouched");
    ASSERT_TRUE(p.Lee_IMP(DString("19"), err));
    EXPECT_EQ(p.Get_Tipo(), kProyDefault);
    EXPECT_STREQ(err.c_str(), "untouched");

    struct Caso {
        const char* texto;
        const char* error;
    };
    // After a numeric type the error quotes the second word, so "0,No such projection,31,N,"
    // reports "No such projection"; otherwise it quotes the first word. The shorter message "Error
    // reading IMP file: UTM" means that the name was found but its parameters were refused.
    // 99999999999 does not fit in 32 bits and must not wrap round to some valid type.
    const Caso casos[] = {
        {"", "Projection not found"},
        {"|m,m,1,0,0", "Error reading IMP file, projection not accepted: |m"},
        // A leading separator stays with the first word.
        {",,,", "Error reading IMP file, projection not accepted: ,"},
        {",UTM,31,N,", "Error reading IMP file, projection not accepted: ,UTM"},
        // A type alone that neither the classes nor the list know.
        {"13", "Error reading IMP file, projection not accepted: 13"},
        {"99999999999", "Error reading IMP file, projection not accepted: 99999999999"},
        {"0,No such projection,31,N,", "Error reading IMP file, projection not accepted: No such projection"},
        // The table's names are exact.
        {"3,transverse mercator,", "Error reading IMP file, projection not accepted: transverse mercator"},
        {"\x01\xFF\x7F,\x80", "Error reading IMP file, projection not accepted: \x01\xFF\x7F"},
        // Parameters the class refuses: a zone beyond 60, too few words.
        {"0,UTM,61,N,", "Error reading IMP file: UTM"},
        {"4,Lambert 2SP,10,20,", "Error reading IMP file: Lambert 2SP"},
        // Parallels symmetric about the equator make no cone.
        {"4,Lambert 2SP,-20,20,0,0,0,0,", "Error reading IMP file: Lambert 2SP"},
        {"25,Albers,-30,30,0,0,0,0,", "Error reading IMP file: Albers"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        TProyeccion q;
        DString e;
        EXPECT_FALSE(q.Lee_IMP(DString(c.texto), e));
        EXPECT_STREQ(e.c_str(), c.error);
    }
}

// A transformation is refused as a whole: one bad unit, scale or number makes the entire read
// fail, even though the projection before the "|" is good.
TEST_F(DescripcionProyTest, LeeIMPReadsUnitsAndScaleAndRefusesThoseThatCannotApply)
{
    struct Caso {
        const char* transformacion;
        bool ok;
        bool activo;
    };
    // Any one departure from "m,m,1,0,0" makes the transformation active. An empty word at the end
    // does not count, so "m,m,1,0," has four words and is ignored, while the empty scale in
    // "m,m,,0,0" does count and is refused. Units are case-sensitive, hence "M" fails where "m"
    // passes. Signs are accepted in offsets, exponents such as 1e5 are not.
    const Caso casos[] = {
        {"ft,m,1,0,0", true, true},
        {"Mi,nm,1,0,0", true, true},
        {"m,m,0.5,0,0", true, true},
        {"m,m,1,-12.5,+7", true, true},
        {"m,m,1,0,0", true, false},
        // Fewer than five words: ignored.
        {"ft,ft,2", true, false},
        {"m,m,1,0,", true, false},
        {"", true, false},
        // Not distance units.
        {"km/h,m,1,0,0", false, false},
        {"m,\xBA,1,0,0", false, false},
        {"furlong,m,1,0,0", false, false},
        {",m,1,0,0", false, false},
        {"M,m,1,0,0", false, false},
        // Scales not above 0, and numbers the engine does not read.
        {"m,m,0,0,0", false, false},
        {"m,m,-2,0,0", false, false},
        {"m,m,,0,0", false, false},
        {"m,m,abc,0,0", false, false},
        {"m,m,1,1e5,0", false, false},
        {"m,m,1,0,12x", false, false},
        {"m,m,1,0,1.5.5", false, false},
        {"m,m,1,,0", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.transformacion);
        TProyeccion p;
        DString err;
        // The projection in front is the same valid one each time, so a failure can only come from
        // the transformation.
        const std::string texto = std::string("0,UTM,31,N,|") + c.transformacion;
        EXPECT_EQ(p.Lee_IMP(DString(texto.c_str()), err), c.ok);
        EXPECT_STREQ(err.c_str(), c.ok ? "" : "Error reading IMP file: UTM");
        // Checked after failures too: a refused transformation must not be left active.
        EXPECT_EQ(p.ajuste.activo, c.activo);
    }
    TProyeccion p;
    DString err;
    // Five different values, so that two fields read in the wrong order would be noticed.
    ASSERT_TRUE(p.Lee_IMP(DString("0,UTM,31,N,|ft,km,3,10,20"), err));
    EXPECT_EQ(p.ajuste.unidad, UNI_PIE);
    EXPECT_EQ(p.ajuste.unidad2, UNI_KM);
    EXPECT_DOUBLE_EQ(p.ajuste.escala, 3);
    EXPECT_DOUBLE_EQ(p.ajuste.offset.x, 10);
    EXPECT_DOUBLE_EQ(p.ajuste.offset.y, 20);
}

// Reading into an object that already holds a transformation must not let the old one survive,
// whichever text follows. Otherwise coordinates of the new projection would be shifted and scaled
// by values belonging to the earlier one.
TEST_F(DescripcionProyTest, ReadersStartFromTheIdentityTransformation)
{
    TProyeccion p;
    DString err;
    ASSERT_TRUE(p.Lee_IMP(DString("0,UTM,31,N,|ft,ft,2,100,200"), err));
    ASSERT_TRUE(p.ajuste.activo);
    ASSERT_NE(p.Get_Indice(), 0);

    // No "|" part means the identity, not "leave as it is"; units and offsets return to their
    // defaults along with the flag.
    ASSERT_TRUE(p.Lee_IMP(DString("0,UTM,31,N,"), err));
    EXPECT_FALSE(p.ajuste.activo);
    EXPECT_TRUE(TAjusteProy::Igual(p.ajuste, TAjusteProy()));
    EXPECT_EQ(p.ajuste.unidad, UNI_METRO);
    EXPECT_DOUBLE_EQ(p.ajuste.offset.x, 0);

    // The same type alone keeps the object, but not the transformation nor the registry index.
    ASSERT_TRUE(p.Lee_IMP(DString("0,UTM,31,N,|ft,ft,2,100,200"), err));
    const uint16_t con_ajuste = p.Get_Indice();
    // The address is kept to prove reuse: reading the type the object already has must not replace
    // it with another.
    const TProyeccionVirtual* objeto = p.proyeccion;
    ASSERT_TRUE(p.Lee_IMP(DString("0"), err));
    EXPECT_EQ(p.proyeccion, objeto);
    EXPECT_FALSE(p.ajuste.activo);
    // The index obtained with the transformation in force no longer describes this projection, so
    // a different one has to be given.
    EXPECT_NE(p.Get_Indice(), con_ajuste);

    ASSERT_TRUE(p.Lee_IMP(DString("0,UTM,31,N,|ft,ft,2,100,200"), err));
    // The MAP reader is held to the same rule as the IMP reader, and a copy taken afterwards must
    // be inactive as well.
    ASSERT_TRUE(p.Lee_MAP(DString("Map Projection,Latitude/Longitude,PolyCal,No"), DString("Projection Setup,,,,,,,,"), err));
    EXPECT_TRUE(TAjusteProy::Igual(p.ajuste, TAjusteProy()));
    TProyeccion copia;
    copia.Copia(&p);
    EXPECT_FALSE(copia.ajuste.activo);
}

// The type number of a user file depends on the list it was loaded into, so a stored description
// has to be resolved by its name.
TEST_F(DescripcionProyTest, UserFilesAreFoundByNameWhateverTheIdentifier)
{
    Usuario("OrvexTMProy_a.dat", Fichero_TM("Local Grid", "LG"));
    Llena();
    // The only user file gets type 100 here, which the checks below rely on.
    ASSERT_NE(Lista_Proyecciones->Busca_Tipo(100), nullptr);
    // The number is wrong in two ways: 3 belongs to the built-in Transverse Mercator and 250 to
    // nothing in this list. The last text has no number. All must lead to the same user
    // projection.
    for (const char* texto : {"100,Local Grid,", "3,Local Grid,", "250,Local Grid,", "Local Grid"}) {
        SCOPED_TRACE(texto);
        TProyeccion p;
        DString err;
        ASSERT_TRUE(p.Lee_IMP(DString(texto), err)) << err.c_str();
        EXPECT_EQ(p.Get_Tipo(), 100);
        EXPECT_STREQ(p.proyeccion->Nombre(), "Local Grid");
        // The projection holds an object distinct from the list's entry, so changing its
        // parameters does not alter the list.
        EXPECT_NE(p.proyeccion, Lista_Proyecciones->Busca_Tipo(100));
        // Only type and name are written, not the origin or scale; reading the text back therefore
        // needs a list that holds a user file of that name.
        EXPECT_EQ(Graba(p), "100,Local Grid,");
    }
}

// Each name is resolved either by the list, which ignores case, or by a table of exact names and
// prefixes. The cases pin down which spellings reach which projection.
TEST_F(DescripcionProyTest, SetPorNombreTriesTheListThenTheTableInOrder)
{
    struct Caso {
        const char* nombre;
        int tipo;  // -1: not accepted
        int zona;  // UTM: the zone
        bool norte;
    };
    // NUTM takes a northern zone from the digits after it, SUTM and MGA a southern one, within 1
    // to 60: MGA55 is zone 55 south, while MGA94 and NUTM61 are refused. A plain "UTM" leaves zone
    // 0 for the caller to set. Names that start with a parenthesis are matched up to the ")", so
    // "(BNG) OSGB 1936" is looked up as "(BNG)". "Geographic" fails although "geographic" and
    // "GEOGRAPHIC" pass, because the table holds just those spellings.
    const Caso casos[] = {
        {"NUTM32", kProyUTM, 32, true},
        {"NUTM1", kProyUTM, 1, true},
        {"MGA55", kProyUTM, 55, false},
        {"SUTM19", kProyUTM, 19, false},
        {"SUTM60", kProyUTM, 60, false},
        {"NUTM", -1, 0, true},
        {"NUTM0", -1, 0, true},
        {"NUTM61", -1, 0, true},
        {"MGA94", -1, 0, true},
        {"SUTM-5", -1, 0, true},
        {"UTM", kProyUTM, 0, true},
        {"Universal Transverse Mercator", kProyUTM, 0, true},
        {"(UTM) Universal Transverse Mercator", kProyUTM, 0, true},
        {"(UTM) WGS 84 zone", kProyUTM, 0, true},
        {"geographic", kProyLatLon, 0, true},
        {"GEOGRAPHIC", kProyLatLon, 0, true},
        {"GEODETIC", kProyLatLon, 0, true},
        {"Latitude/Longitude", kProyLatLon, 0, true},
        {"Geographic", -1, 0, true},
        {"Geodetic", -1, 0, true},
        {"MERCATOR", kProyMercator, 0, true},
        {"Transverse Mercator", kProyTransversalMercator, 0, true},
        {"TRANSVERSE MERCATOR", kProyTransversalMercator, 0, true},
        {"transverse mercator", -1, 0, true},
        {"LAMBERT CONFORMAL CONIC", kProyLambert_2SP, 0, true},
        {"(IG) Irish Grid", kProyTM_Irish, 0, true},
        {"(IG)", kProyTM_Irish, 0, true},
        {"(BNG) British National Grid", kProyTM_BNG, 0, true},
        {"(BNG) OSGB 1936", kProyTM_BNG, 0, true},
        {"TMOSGB", kProyTM_BNG, 0, true},
        {"(SUI) CH1903", kProySuiza, 0, true},
        {"Polyconic (American)", kProyPolyconic, 0, true},
        {"(I) Lambert I Nord", kProyLambert_I, 0, true},
        {"(II) Lambert II Carto", kProyLambert_II, 0, true},
        {"(II)", kProyLambert_II, 0, true},
        {"LM2FRANC", kProyLambert_II, 0, true},
        {"LM1FRE2D", kProyLambert_II, 0, true},
        {"LM1FRA2D", kProyLambert_II, 0, true},
        {"(III) Sud", kProyLambert_III, 0, true},
        {"(IV) Corse", kProyLambert_IV, 0, true},
        // The cut is after the first ")", and only when that is not the first character.
        {"(II", -1, 0, true},
        {")(II)", -1, 0, true},
        {"(IIII) x", -1, 0, true},
        {"(ii) x", -1, 0, true},
        {"", -1, 0, true},
        {" ", -1, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TProyeccion p;
        // Starting from a valid projection shows that a refused name clears it: the type must
        // become -1 and not stay Mercator.
        ASSERT_TRUE(p.Set_Tipo(kProyMercator));
        EXPECT_EQ(p.Set_Por_Nombre(DString(c.nombre)), c.tipo >= 0);
        EXPECT_EQ(p.Get_Tipo(), c.tipo);
        if (c.tipo == kProyUTM) {
            EXPECT_EQ(UTM(p).zona.huso, c.zona);
            EXPECT_EQ(UTM(p).norte, c.norte);
        }
    }

    // Names of the list, in any case, give a clone of its entry.
    TProyeccion p;
    ASSERT_TRUE(p.Set_Por_Nombre(DString("lambert conformal conic")));
    EXPECT_EQ(p.Get_Tipo(), kProyLambert_2SP);
    EXPECT_NE(p.proyeccion, Lista_Proyecciones->Busca_Tipo(kProyLambert_2SP));
    // The clone belongs to p, as propia records; the list keeps its own entry.
    EXPECT_TRUE(p.propia);
    ASSERT_TRUE(p.Set_Por_Nombre(DString("lat/long")));
    EXPECT_EQ(p.Get_Tipo(), kProyLatLon);
    EXPECT_FALSE(p.proyeccion->metrico);
}

// Both readers accept the same names but treat the error text differently: on success the ECW
// reader empties it and the DEM reader leaves it as it was.
TEST_F(DescripcionProyTest, ECWAndDEMNames)
{
    // A user file whose other names hold a blank: a blank name must not find it.
    Usuario("OrvexTMProy_a.dat", Fichero_TM("Local Grid", "Local grid of the valley"));
    Llena();
    // "grid of the" is only the middle of the user file's other name, yet it finds type 100: part
    // of a name is enough for the list.
    const struct {
        const char* nombre;
        int tipo;
    } aceptados[] = {
        {"NUTM32", kProyUTM}, {"SUTM33", kProyUTM}, {"MGA56", kProyUTM}, {"GEODETIC", kProyLatLon},
        {"LM1FRA2D", kProyLambert_II}, {"TMOSGB", kProyTM_BNG}, {"geographic", kProyLatLon}, {"grid of the", 100},
    };
    for (const auto& c : aceptados) {
        SCOPED_TRACE(c.nombre);
        TProyeccion p;
        DString err("old");
        ASSERT_TRUE(p.Lee_Proyeccion_ECW(DString(c.nombre), err));
        EXPECT_EQ(p.Get_Tipo(), c.tipo);
        EXPECT_STREQ(err.c_str(), "");
        err = "old";
        ASSERT_TRUE(p.Lee_Proyeccion_DEM(DString(c.nombre), err));
        EXPECT_EQ(p.Get_Tipo(), c.tipo);
        EXPECT_STREQ(err.c_str(), "old");
    }
    // Blank names are the risky ones, since a single space occurs inside the user file's other
    // name and a partial match would accept it. NUTM99 has a known prefix but an impossible zone.
    for (const char* nombre : {"", " ", "  \t", "RAW", "NUTM99", "RIVER"}) {
        SCOPED_TRACE(nombre);
        TProyeccion p;
        DString err;
        EXPECT_FALSE(p.Lee_Proyeccion_ECW(DString(nombre), err));
        // The refused name is quoted exactly, blanks and tabs included.
        EXPECT_EQ(std::string(err.c_str()), std::string("Error reading ECW, projection not accepted: ") + nombre);
        EXPECT_TRUE(p.Vacia());
        // err still holds the ECW message here, so this also shows that the DEM reader replaces
        // the text and does not append to it.
        EXPECT_FALSE(p.Lee_Proyeccion_DEM(DString(nombre), err));
        EXPECT_EQ(std::string(err.c_str()), std::string("Error reading DEM, projection not accepted: ") + nombre);
    }
}

// The first line names the projection and the second gives its parameters by position: latitude
// and longitude of origin, scale, false easting, false northing and the two parallels.
TEST_F(DescripcionProyTest, LeeMAP)
{
    TProyeccion p;
    DString err;
    // The numbers are padded with blanks, as in real MAP files, and must be read despite the
    // padding.
    ASSERT_TRUE(p.Lee_MAP(DString("Map Projection,Transverse Mercator,PolyCal,No,AutoCalOnly,No,BSBUseWPX,No"),
                          DString("Projection Setup,     0.000000000,     9.000000000,     0.999600000,       500000.00,"
                                  "            0.00,,,,,"),
                          err));
    ASSERT_EQ(p.Get_Tipo(), kProyTransversalMercator);
    const TParamTM& tm = static_cast<const TProyeccionTransversalMercator&>(*p.proyeccion).param;
    EXPECT_DOUBLE_EQ(tm.lat0, 0);
    EXPECT_DOUBLE_EQ(tm.lon0, 9);
    EXPECT_DOUBLE_EQ(tm.k0, 0.9996);
    EXPECT_DOUBLE_EQ(tm.falso_este, 500000);
    EXPECT_DOUBLE_EQ(tm.falso_norte, 0);

    // The empty first and third fields are the latitude of origin and the scale; leaving them out
    // must not make the read fail.
    ASSERT_TRUE(p.Lee_MAP(DString("Map Projection,Lambert Conformal Conic,PolyCal,No"),
                          DString("Projection Setup,,-96,,1000,2000,33,45,,,"), err));
    ASSERT_EQ(p.Get_Tipo(), kProyLambert_2SP);
    const auto& lcc = static_cast<const TProyeccionLambert_2SP&>(*p.proyeccion);
    EXPECT_DOUBLE_EQ(lcc.lon0, -96);
    EXPECT_DOUBLE_EQ(lcc.lat1, 33);
    EXPECT_DOUBLE_EQ(lcc.lat2, 45);
    EXPECT_DOUBLE_EQ(lcc.falso_este, 1000);

    // An entirely empty setup line is accepted for UTM, whose zone is not among these fields, so
    // only the type can be checked.
    ASSERT_TRUE(p.Lee_MAP(DString("Map Projection,(UTM) Universal Transverse Mercator,PolyCal,No"),
                          DString("Projection Setup,,,,,,,,,,"), err));
    EXPECT_EQ(p.Get_Tipo(), kProyUTM);

    struct Caso {
        const char* proyeccion;
        const char* setup;
        const char* error;
    };
    // A missing or empty name gives the short message, an unknown one is quoted. A known
    // projection whose setup line ends too early, or whose parallels are -20 and 20, falls back to
    // the short message.
    const Caso casos[] = {
        {"Map Projection", "Projection Setup,,,,,,,,,,", "Error reading MAP file."},
        {"Map Projection,,,", "Projection Setup,,,,,,,,,,", "Error reading MAP file."},
        {"", "", "Error reading MAP file."},
        {"Map Projection,Van der Grinten,PolyCal,No", "Projection Setup,,,,,,,,,,",
         "Error reading MAP file: projection not compatible with Velantis: Van der Grinten"},
        {"Map Projection,\x01\x02\xFF", "", "Error reading MAP file: projection not compatible with Velantis: \x01\x02\xFF"},
        // Setup lines the class cannot read.
        {"Map Projection,Lambert Conformal Conic", "Projection Setup,,-96", "Error reading MAP file."},
        {"Map Projection,Lambert Conformal Conic", "Projection Setup,,0,,0,0,-20,20,,,", "Error reading MAP file."},
        {"Map Projection,Transverse Mercator", "Projection Setup,0,9", "Error reading MAP file."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.proyeccion);
        TProyeccion q;
        DString e;
        EXPECT_FALSE(q.Lee_MAP(DString(c.proyeccion), DString(c.setup), e));
        EXPECT_STREQ(e.c_str(), c.error);
    }
}

// Lines are applied in file order, key first and value to the end of the line. Both a projection
// and a datum must be found for the read to succeed.
TEST_F(DescripcionProyTest, LeePRJReadsTheKeyValueForm)
{
    struct Caso {
        const char* que;
        std::string texto;
        int tipo;
        int zona;
        bool norte;
        double x;  // offsets of the transformation
        double y;
    };
    // A Yshift within a metre of 10,000,000, of either sign, is the southern false northing:
    // 9999999.2 is 0.8 off, so it selects the south and leaves no offset. 9999998.5 is 1.5 off and
    // stays an ordinary offset in the north. A zone given before the projection is lost, hence
    // zone 0. The sign of a zone is dropped. The Projection value may also be a whole description,
    // including hemisphere and transformation.
    const Caso casos[] = {
        {"UTM", "Projection UTM\nZone 30\nDatum WGS84\nUnits METERS\n", kProyUTM, 30, true, 0, 0},
        {"CR LF and blanks", "Projection    UTM \r\n  Zone 30\r\n\r\nDatum  WGS84\r\n", kProyUTM, 30, true, 0, 0},
        {"southern false northing", "Projection UTM\nZone 30\nDatum WGS84\nYshift 10000000\n", kProyUTM, 30, false, 0, 0},
        {"negative southern false northing", "Projection UTM\nZone 30\nDatum WGS84\nYshift -10000000.0\n", kProyUTM, 30,
         false, 0, 0},
        {"within a metre", "Projection UTM\nZone 30\nDatum WGS84\nYshift 9999999.2\n", kProyUTM, 30, false, 0, 0},
        {"beyond a metre", "Projection UTM\nZone 30\nDatum WGS84\nYshift 9999998.5\n", kProyUTM, 30, true, 0, 9999998.5},
        {"Xshift", "Projection UTM\nZone 30\nDatum WGS84\nXshift 1000\n", kProyUTM, 30, true, 1000, 0},
        {"Xshift kept in the south", "Projection UTM\nZone 30\nDatum WGS84\nXshift 1000\nYshift 10000000\n", kProyUTM,
         30, false, 1000, 0},
        {"negative zone", "Projection UTM\nZone -30\nDatum WGS84\n", kProyUTM, 30, true, 0, 0},
        {"no line end after the zone", "Projection UTM\nDatum WGS84\nZone 32", kProyUTM, 32, true, 0, 0},
        {"no line end after the datum", "Projection UTM\nZone 32\nDatum WGS84", kProyUTM, 32, true, 0, 0},
        {"tabs", "Projection\tUTM\nZone\t30\nDatum\tWGS84\n", kProyUTM, 30, true, 0, 0},
        {"zone before the projection", "Zone 30\nProjection UTM\nDatum WGS84\n", kProyUTM, 0, true, 0, 0},
        {"feet ignored", "Projection UTM\nZone 30\nDatum WGS84\nZunits NO\nUnits FEET\nSpheroid WGS84\nParameters\n",
         kProyUTM, 30, true, 0, 0},
        {"geographic", "Projection GEOGRAPHIC\nDatum WGS84\nUnits DD\nXshift 0.0\nYshift 0.0\n", kProyLatLon, 0, true, 0,
         0},
        {"a description", "Projection 0,UTM,31,S,|m,m,1,5,6\nDatum WGS84\n", kProyUTM, 31, false, 5, 6},
        {"a long comment line",
         "Comment " + std::string(30000, 'x') + "\nProjection UTM\nZone 30\nDatum WGS84\n", kProyUTM, 30, true,
         0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        TProyeccion p;
        // A transformation of an earlier read does not stay.
        p.ajuste.offset.x = 77;
        // Makes the leftover offset of 77 active, so that a reader which did not reset it would
        // fail the offset checks below.
        p.ajuste.Calcula_Activo();
        DString err("untouched");
        // A value no successful read returns, so a datum of 0 afterwards proves that the reader
        // set it.
        int datum = -5;
        ASSERT_TRUE(p.Lee_PRJ(TStringNomFitx(Prj("a.prj", c.texto)), err, datum)) << err.c_str();
        EXPECT_STREQ(err.c_str(), "untouched");
        EXPECT_EQ(datum, 0);
        ASSERT_EQ(p.Get_Tipo(), c.tipo);
        if (c.tipo == kProyUTM) {
            EXPECT_EQ(UTM(p).zona.huso, c.zona);
            EXPECT_EQ(UTM(p).norte, c.norte);
        }
        EXPECT_DOUBLE_EQ(p.ajuste.offset.x, c.x);
        EXPECT_DOUBLE_EQ(p.ajuste.offset.y, c.y);
        EXPECT_EQ(p.ajuste.activo, c.x != 0 || c.y != 0);
    }

    TProyeccion p;
    DString err;
    int datum = -5;
    // The datum's name contains a blank, so the value must run to the end of the line. The
    // expected number comes from the fixture's lookup by name and not from a fixed position in the
    // table.
    ASSERT_TRUE(p.Lee_PRJ(TStringNomFitx(Prj("b.prj", "Projection UTM\nZone 31\nDatum European 1950\n")), err, datum));
    EXPECT_EQ(datum, ed50);
}

// Well-known text is the special failure: the read returns false with the error text untouched,
// which lets the caller tell a different format from a broken file.
TEST_F(DescripcionProyTest, LeePRJFailures)
{
    struct Caso {
        const char* que;
        std::string texto;
        const char* error;  // null: the error text stays as it was
    };
    // The messages reveal the path taken: a plain name is passed to the DEM reader, a value with
    // commas to the IMP reader, and their errors come through unchanged. A zone or shift that
    // cannot be used counts as data not found. The junk text is built with an explicit length of
    // 27 because its NUL bytes would otherwise end it early.
    const Caso casos[] = {
        {"well-known text", "PROJCS[\"WGS 84 / UTM zone 30N\",GEOGCS[\"WGS 84\"]]\n", nullptr},
        {"well-known text after blanks", "\n  GEOGCS[\"WGS 84\"]", nullptr},
        {"empty", "", "Data not found in PRJ file."},
        {"no datum", "Projection UTM\nZone 30\nUnits METERS\n", "Data not found in PRJ file."},
        {"no projection", "Zone 30\nDatum WGS84\n", "Data not found in PRJ file."},
        {"zone 0", "Projection UTM\nZone 0\nDatum WGS84\n", "Data not found in PRJ file."},
        {"zone 61", "Projection UTM\nZone 61\nDatum WGS84\n", "Data not found in PRJ file."},
        {"zone not a number", "Projection UTM\nZone abc\nDatum WGS84\n", "Data not found in PRJ file."},
        {"zone beyond 32 bits", "Projection UTM\nZone -99999999999\nDatum WGS84\n", "Data not found in PRJ file."},
        {"shift not a number", "Projection UTM\nZone 30\nDatum WGS84\nXshift 1e5\n", "Data not found in PRJ file."},
        {"unknown datum", "Projection UTM\nZone 30\nDatum Pangaea 1900\n", "Datum not found: Pangaea 1900"},
        {"unknown projection", "Projection TRANSVERSE\nDatum WGS84\n",
         "Error reading DEM, projection not accepted: TRANSVERSE"},
        {"a description that is not", "Projection 0,Nowhere,31,N,\nDatum WGS84\n",
         "Error reading IMP file, projection not accepted: Nowhere"},
        {"a projection line beyond the line limit", "Projection " + std::string(30000, 'U') + "\nDatum WGS84\n",
         nullptr},
        {"binary junk", std::string("\x00\x01\xFF\xFE\x7FProjection\x00UTM\xC0\x80\r\r\n\x1A\x00\x00", 27),
         "Data not found in PRJ file."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        TProyeccion p;
        DString err("untouched");
        int datum = -5;
        EXPECT_FALSE(p.Lee_PRJ(TStringNomFitx(Prj("a.prj", c.texto)), err, datum));
        // Two kinds of case have a null error. The size separates them: short well-known text must
        // leave the error alone, while the 30,000-character line has its expected text built
        // below.
        if (c.error != nullptr) EXPECT_STREQ(err.c_str(), c.error);
        else if (c.texto.size() < 1000) EXPECT_STREQ(err.c_str(), "untouched");
        else {
            // The line is cut at the token file's limit of 19,999 characters.
            const std::string esperado = "Error reading DEM, projection not accepted: " + std::string(19999 - 11, 'U');
            // "Projection " takes 11 of the 19,999 characters kept, which leaves 19,988 letters U
            // in the message. Comparing to a bool keeps a failure from printing both long strings;
            // the length is shown instead.
            EXPECT_TRUE(esperado == err.c_str()) << "length " << err.strlen();
        }
    }

    // A file that cannot be opened; a '%' in its name prints as itself.
    TProyeccion p;
    DString err;
    int datum = 0;
    EXPECT_FALSE(p.Lee_PRJ(TStringNomFitx("\\OrvexSkyrel\\100%s%d.prj"), err, datum));
    EXPECT_STREQ(err.c_str(), "The file \\OrvexSkyrel\\100%s%d.prj cannot be opened");
}

// Because the list matches parts of names and is asked before the table, a user file can take over
// a name that the table would have resolved to a built-in projection.
TEST_F(DescripcionProyTest, UserFilesWhoseNamesTakeANameOfTheTableAreLogged)
{
    Usuario("OrvexTMProy_a.dat", Fichero_TM("Local Grid", "Transverse Mercator of the valley"));
    Usuario("OrvexTMProy_b.dat", Fichero_TM("Harmless", "HG;Harmless grid"));
    // Built-in names are found before any user file: no capture.
    Usuario("OrvexTMProy_c.dat", Fichero_TM("Mercator grid", "Mercator;Swiss Grid"));
    // Two names of the table taken: one line.
    Usuario("OrvexTMProy_d.dat", Fichero_TM("TMOSGB", "NUTM32 local"));
    Llena();
    // Drops whatever filling the lists may have logged, so that the count below covers the
    // warnings alone.
    log.entries.clear();
    Avisa_Nombres_Capturados(*Lista_Proyecciones);
    // File a contains "Transverse Mercator" in its other name. File d takes both TMOSGB and NUTM
    // but gets one line, which reports NUTM. Files b and c add nothing.
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].text, "Warning, user projection takes a known projection name: Local Grid (Transverse Mercator)\r\n");
    EXPECT_FALSE(log.entries[0].with_time);
    EXPECT_EQ(log.entries[1].text, "Warning, user projection takes a known projection name: TMOSGB (NUTM)\r\n");

    // What the warning is about.
    TProyeccion p;
    // Without the user file this name gives the built-in Transverse Mercator; with it, the user's
    // grid is returned. "Mercator" still gives the built-in projection although file c claims it
    // too.
    ASSERT_TRUE(p.Set_Por_Nombre(DString("Transverse Mercator")));
    EXPECT_STREQ(p.proyeccion->Nombre(), "Local Grid");
    ASSERT_TRUE(p.Set_Por_Nombre(DString("Mercator")));
    EXPECT_EQ(p.Get_Tipo(), kProyMercator);
}

}  // namespace
