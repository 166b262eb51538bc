/*
 * Tests the datum table from end to end: reading binary datum files, finding datums by name or
 * code, deriving the ellipsoid constants, following the current datum, shifting positions between
 * datums and interpolating geoid heights. Files are built byte by byte, written to a temporary
 * data folder and read back through the table. Results are held against the text source, fixed
 * values and PROJ tools, whose printed numbers are parsed into rows. The current datum is one
 * setting in Config, which a lookup may itself rewrite, so tests set it again before each path
 * they check.
 */
#include "geodesy/TDatum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "base/TStringNomFitx.h"
#include "base/TFicheroOLM.h"
#include "geodesy/TPuntoCoord.h"
#include "geodesy/DatumActualFixture.h"
#include "platform/MountFixture.h"
#include "support/RunCommand.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;
constexpr char kSqrt[] = "Error de sqrt en TDatum::Calcula()";

// ---- Datum files written byte by byte

std::string LE(uint64_t v, int n)
{
    // Lowest byte first whatever the host's order: LE(1001, 2) gives E9 03.
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A negative number keeps its two's complement bits: -1 becomes FF FF FF FF, which the count
// limits below rely on.
std::string Int(int32_t v) { return LE(static_cast<uint32_t>(v), 4); }

std::string Double(double v)
{
    uint64_t u;
    // Copies the bit pattern; a cast to uint64_t would convert the value and drop its fraction.
    std::memcpy(&u, &v, sizeof u);
    return LE(u, 8);
}

// The length does not count the closing zero byte: "D0" is written as 02 00 44 30 00, five bytes.
std::string Texto(const std::string& s) { return LE(s.size(), 2) + s + '\0'; }

// The defaults are the numbers of the European 1950 row, a valid ellipsoid, so a test sets just
// the fields it looks at.
struct Fila {
    std::string nombre;
    std::string alias;
    std::string nombre2;
    int32_t codigo = 6230;
    double inv_f = 297;
    double a = 6378388;
    double dx = -87, dy = -98, dz = -121;
};

std::string Registro(const Fila& f, int version)
{
    // The inverse flattening comes before the semi-major axis, and the second name exists from
    // version 2 on. A record named D0 with empty texts takes 52 bytes in version 1 and 55 in
    // version 2.
    std::string r = Texto(f.nombre) + Int(f.codigo) + Double(f.inv_f) + Double(f.a) + Double(f.dx) +
                    Double(f.dy) + Double(f.dz) + Texto(f.alias);
    if (version >= 2) r += Texto(f.nombre2);
    return r;
}

// A datum file of that version and count holding the records (which need not match the count).
std::string Fichero(int32_t version, int32_t num, const std::vector<Fila>& filas)
{
    std::string s = Int(version) + Int(num);
    for (const Fila& f : filas) s += Registro(f, version);
    return s;
}

// Rows named D0, D1, ... on the International ellipsoid.
std::vector<Fila> Filas(int n)
{
    std::vector<Fila> filas(n);
    for (int i = 0; i < n; ++i) filas[i].nombre = "D" + std::to_string(i);
    return filas;
}

// ---- Reference tools

// Whether a tool is installed; the failure names the Debian package that brings it.
::testing::AssertionResult Herramienta(const std::string& tool, const std::string& paquete)
{
    if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << tool << " not found: install the Debian package " << paquete;
}

// The lines of numbers a command prints.
std::vector<std::vector<double>> Numeros(const std::string& salida)
{
    std::vector<std::vector<double>> filas;
    std::istringstream in(salida);
    for (std::string linea; std::getline(in, linea);) {
        std::istringstream campos(linea);
        std::vector<double> fila;
        // Reading stops at the first word that is not a number, and a line that starts with one
        // gives no row. Callers therefore compare the row count with the points they sent before
        // using an index.
        for (double v; campos >> v;) fila.push_back(v);
        if (!fila.empty()) filas.push_back(fila);
    }
    return filas;
}

std::string G17(double v)
{
    char buf[40];
    // Seventeen significant digits bring a double back unchanged, so PROJ works on the same value
    // as the engine.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// The cells of the rows of the datum table's text source.
std::vector<std::vector<std::string>> Filas_Fuente()
{
    std::ifstream in(ORVEX_SOURCE_DIR "/data/datums.txt");
    std::vector<std::vector<std::string>> filas;
    for (std::string linea; std::getline(in, linea);) {
        // Blank lines and lines whose first visible character is # carry no datum.
        if (linea.find_first_not_of(" \t") == std::string::npos || linea[linea.find_first_not_of(" \t")] == '#')
            continue;
        std::vector<std::string> celdas;
        std::istringstream campos(linea);
        for (std::string c; std::getline(campos, c, '|');) {
            const size_t i = c.find_first_not_of(' '), j = c.find_last_not_of(' ');
            // Cells lose their outer spaces, and a blank cell between two bars stays as an empty
            // string, so the later columns keep their numbers. A bar at the very end of a line
            // adds no cell.
            celdas.push_back(i == std::string::npos ? "" : c.substr(i, j - i + 1));
        }
        filas.push_back(celdas);
    }
    return filas;
}

// The program folder "\OrvexSkyrel" over a temporary data folder, a settings object of the
// test's own, and the engine's datum table holding the shipped datums.
class DatumTest : public DatumActualFixture {
protected:
    void SetUp() override
    {
        DatumActualFixture::SetUp();
        TStringNomFitx::Set_Path_Exe("\\OrvexSkyrel\\orvex.exe");
    }

    // Writes the bytes as data\<name> and reads them into lista.
    bool Lee(TListaDatums& lista, const std::string& nombre, const std::string& bytes, DString& error)
    {
        Write("data/" + nombre, bytes);
        return lista.Lee_Fichero(("\\OrvexSkyrel\\" + nombre).c_str(), error);
    }

    // Number of a shipped datum.
    static int Numero(const char* nombre)
    {
        const int i = Lista_Datums->Busca_Nombre(nombre);
        // An ASSERT cannot stand in a function that returns a value. A missing name is reported
        // and -1 goes back, which the table would take as the current datum.
        EXPECT_GE(i, 0) << nombre;
        return i;
    }

    // Runs cct with the operation on the lines of input and answers its numbers.
    std::vector<std::vector<double>> Cct(const std::string& operacion, const std::string& entrada)
    {
        Write("cct.txt", entrada);
        return Numeros(RunCommand("cct -d 12 " + operacion + " < " + Host("cct.txt")));
    }
};

// ---- The shipped table

TEST_F(DatumTest, ShippedTableIsTheTextSourceRowForRow)
{
    const auto fuente = Filas_Fuente();
    ASSERT_EQ(Lista_Datums->Num(), static_cast<int>(fuente.size()));
    EXPECT_EQ(Lista_Datums->Num_Sistema(), Lista_Datums->Num());
    for (int i = 0; i < Lista_Datums->Num(); ++i) {
        SCOPED_TRACE(fuente[i][0]);
        // The checks below index up to cell 9, so a short row has to stop the test here.
        ASSERT_EQ(fuente[i].size(), 12u);
        const TDatum& d = *Lista_Datums->GetDatum(i);
        EXPECT_STREQ(d.nombre.c_str(), fuente[i][0].c_str());
        EXPECT_EQ(d.codigo, std::atoi(fuente[i][1].c_str()));
        // Exact comparison: the cell parsed by strtod must be the very double held in the table.
        EXPECT_EQ(d.a, std::strtod(fuente[i][2].c_str(), nullptr));
        EXPECT_EQ(d.inv_f, std::strtod(fuente[i][3].c_str(), nullptr));
        EXPECT_EQ(d.dx, std::strtod(fuente[i][4].c_str(), nullptr));
        EXPECT_EQ(d.dy, std::strtod(fuente[i][5].c_str(), nullptr));
        EXPECT_EQ(d.dz, std::strtod(fuente[i][6].c_str(), nullptr));
        EXPECT_STREQ(d.alias.c_str(), fuente[i][7].c_str());
        EXPECT_STREQ(d.nombre2.c_str(), fuente[i][8].c_str());
        // The code stands twice in a row, in cell 1 and again in the EPSG datum column, and both
        // must agree with the table.
        EXPECT_EQ(d.codigo, std::atoi(fuente[i][9].c_str()));
    }
    // Datum 0 is WGS 84 with its derived constants.
    const TDatum& w = *Lista_Datums->GetDatum(0);
    EXPECT_STREQ(w.nombre.c_str(), "WGS 84");
    EXPECT_EQ(w.codigo, 6326);
    EXPECT_EQ(w.dx, 0);
    EXPECT_NEAR(w.b, 6356752.314245179, 1e-6);
    EXPECT_NEAR(w.e2, 0.0066943799901413165, 1e-15);
    EXPECT_NEAR(w.e2p, 0.0067394967422764341, 1e-15);
    EXPECT_NEAR(w.e, std::sqrt(w.e2), 1e-15);
    EXPECT_NEAR(w.n, 0.0016792203863837047, 1e-15);
    EXPECT_NEAR(w.c, 6399593.6257584924, 1e-6);
    // The alias text is one string with its names separated by semicolons; the table holds them
    // split.
    ASSERT_EQ(w.aliases.Num(), 2);
    EXPECT_STREQ(w.aliases[0].c_str(), "WGS-1984");
    EXPECT_STREQ(w.aliases[1].c_str(), "WGS 1984");
}

// Every row holds EPSG's ellipsoid and translation, as PROJ's database gives them.
TEST_F(DatumTest, ShippedRowsEqualEpsgThroughProjinfo)
{
    ASSERT_TRUE(Herramienta("projinfo", "proj-bin"));
    // The script's dump gives six numbers per datum, in table order: code, a, 1/f and the three
    // translations. They are compared without tolerance.
    const auto epsg = Numeros(RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/datums_epsg.py dump " ORVEX_SOURCE_DIR
                                         "/data/datums.txt"));
    ASSERT_EQ(static_cast<int>(epsg.size()), Lista_Datums->Num());
    for (int i = 0; i < Lista_Datums->Num(); ++i) {
        const TDatum& d = *Lista_Datums->GetDatum(i);
        SCOPED_TRACE(d.nombre.c_str());
        ASSERT_EQ(epsg[i].size(), 6u);
        EXPECT_EQ(d.codigo, epsg[i][0]);
        EXPECT_EQ(d.a, epsg[i][1]);
        EXPECT_EQ(d.inv_f, epsg[i][2]);
        EXPECT_EQ(d.dx, epsg[i][3]);
        EXPECT_EQ(d.dy, epsg[i][4]);
        EXPECT_EQ(d.dz, epsg[i][5]);
    }
}

TEST_F(DatumTest, LookupByNameAliasSecondNameAndCode)
{
    const int ed79 = Numero("European 1979");
    // The datums the projections ask for by name.
    for (const char* n : {"Ord Srvy Grt Britn", "Ireland 1965", "NTF France", "CH-1903"}) Numero(n);
    // Letter case is ignored, an underscore counts as a space and outer spaces are dropped, so
    // wgs_84 finds WGS 84 and a padded ED50 finds its alias. An empty or blank name finds nothing.
    const struct {
        const char* nombre;
        int numero;
    } casos[] = {
        {"WGS 84", 0},
        {"wgs_84", 0},
        {"WGS84", 0},
        {"WGS-84", 0},
        {"World Geodetic System 1984", 0},
        {"WGS 1984", 0},
        {"wgs-1984", 0},
        {"WGS_1984", 0},
        {"  ED50 ", ed50},
        {"ed50", ed50},
        {"European Datum 1950", ed50},  // the second name
        {"european_datum_1950", ed50},
        {"Europeo 1979", ed79},
        {"ED79", ed79},
        {"", -1},
        {"   ", -1},
        {"European 1951", -1},
        {"wgs84", -1},  // the replacements are case-sensitive
    };
    for (const auto& c : casos) EXPECT_EQ(Lista_Datums->Busca_Nombre(c.nombre), c.numero) << c.nombre;
    EXPECT_EQ(Lista_Datums->Busca_Nombre(nullptr), -1);

    Actual(ed79);
    // A name that begins with Auto Shift answers the current datum, with or without text after it.
    EXPECT_EQ(Lista_Datums->Busca_Nombre("Auto Shift"), ed79);
    EXPECT_EQ(Lista_Datums->Busca_Nombre("Auto Shift (anything)"), ed79);

    EXPECT_EQ(Lista_Datums->Busca_Codigo(6326), 0);
    EXPECT_EQ(Lista_Datums->Busca_Codigo(6230), ed50);
    // 4326 is EPSG's code for the WGS 84 coordinate system; the table holds datum codes, here
    // 6326.
    EXPECT_EQ(Lista_Datums->Busca_Codigo(4326), -1);
    EXPECT_EQ(Lista_Datums->Busca_Codigo(-1), -1);
}

// A name and its aliases are tried datum by datum; second names only when no name matched.
TEST_F(DatumTest, FirstMatchInTableOrderWins)
{
    auto filas = Filas(10);
    filas[5].alias = "Otro;Madrid";
    filas[9].nombre = "Madrid";
    filas[3].nombre2 = "Comun";
    filas[7].alias = "Comun";
    filas[8].codigo = 1234;
    filas[9].codigo = 1234;
    TListaDatums lista;
    DString error;
    ASSERT_TRUE(Lee(lista, "d.dat", Fichero(2, 10, filas), error)) << error.c_str();
    // The alias at row 5 beats the name proper at row 9, because names and aliases are tried
    // together, row by row.
    EXPECT_EQ(lista.Busca_Nombre("madrid"), 5);
    // Row 3 comes earlier but has it as its second name, so the alias at row 7 wins.
    EXPECT_EQ(lista.Busca_Nombre("Comun"), 7);
    // Row 9 was renamed to Madrid, so its old name is gone.
    EXPECT_EQ(lista.Busca_Nombre("d9"), -1);
    // Rows 8 and 9 share the code; the lower one is answered.
    EXPECT_EQ(lista.Busca_Codigo(1234), 8);
}

// ---- Datum files

TEST_F(DatumTest, VersionsOneAndTwoReadTheirRecords)
{
    Fila f;
    f.nombre = "Uno";
    f.alias = "U1;Primero";
    f.nombre2 = "Segundo nombre";
    f.codigo = 42;
    f.inv_f = 298.25;
    f.a = 6378160;
    f.dx = 1.5;
    f.dy = -2.25;
    f.dz = 3.125;
    // A second record checks the reading position: its name comes out right just when the first
    // record was consumed to its last byte.
    Fila g = f;
    g.nombre = "Dos";
    g.alias = "";
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        TListaDatums lista;
        DString error;
        ASSERT_TRUE(Lee(lista, "v.dat", Fichero(version, 2, {f, g}), error)) << error.c_str();
        ASSERT_EQ(lista.Num(), 2);
        const TDatum& d = *lista.GetDatum(0);
        EXPECT_STREQ(d.nombre.c_str(), "Uno");
        EXPECT_EQ(d.codigo, 42);
        EXPECT_EQ(d.inv_f, 298.25);
        EXPECT_EQ(d.a, 6378160);
        EXPECT_EQ(d.dx, 1.5);
        EXPECT_EQ(d.dy, -2.25);
        EXPECT_EQ(d.dz, 3.125);
        EXPECT_STREQ(d.alias.c_str(), "U1;Primero");
        ASSERT_EQ(d.aliases.Num(), 2);
        EXPECT_STREQ(d.aliases[1].c_str(), "Primero");
        // Version 1 records carry no second name, so it stays empty although the row above sets
        // one.
        EXPECT_STREQ(d.nombre2.c_str(), version == 2 ? "Segundo nombre" : "");
        EXPECT_STREQ(lista.GetDatum(1)->nombre.c_str(), "Dos");
        // An empty alias text gives no aliases, not a single empty one, which would otherwise be
        // open to matching.
        EXPECT_EQ(lista.GetDatum(1)->aliases.Num(), 0);
        // The derived constants of the ellipsoid.
        const double fl = 1 / 298.25;
        // With f = 1/298.25, b is 6378160 less 6378160/298.25, about 6356774.72 m, and c = a/(1 -
        // f) is the polar radius of curvature, the same as a squared over b.
        EXPECT_NEAR(d.e2, 2 * fl - fl * fl, 1e-17);
        EXPECT_NEAR(d.b, 6378160 * (1 - fl), 1e-8);
        EXPECT_NEAR(d.c, 6378160 / (1 - fl), 1e-8);
        EXPECT_NEAR(d.n, fl / (2 - fl), 1e-16);
        EXPECT_NEAR(d.e2p, d.e2 / (1 - d.e2), 1e-16);
    }
}

TEST_F(DatumTest, CountAndVersionLimits)
{
    DString error;
    {
        TListaDatums lista;
        // 1000 is the largest count accepted; 1001 and -1 are refused below, before a record is
        // read.
        EXPECT_TRUE(Lee(lista, "mil.dat", Fichero(2, 1000, Filas(1000)), error)) << error.c_str();
        EXPECT_EQ(lista.Num(), 1000);
    }
    {
        TListaDatums lista;
        // A file with no records is valid here. Carga is the one that refuses it, because a system
        // table needs datum 0.
        EXPECT_TRUE(Lee(lista, "cero.dat", Fichero(2, 0, {}), error));
        EXPECT_EQ(lista.Num(), 0);
    }
    // Besides counts and versions out of range, headers cut inside the count or the version fail
    // with the text of the field they lack. These texts name datumsb.dat whatever file is read;
    // here it is x.dat.
    const struct {
        std::string bytes;
        const char* mensaje;
    } casos[] = {
        {Fichero(2, 1001, Filas(1001)), "n error in datumsb.dat"},
        {Fichero(2, -1, Filas(1)), "n error in datumsb.dat"},
        {Int(2) + std::string("\x01\x00", 2), "n error in datumsb.dat"},
        {Fichero(3, 1, Filas(1)), "Version error in datumsb.dat"},
        {std::string("\x02\x00\x00", 3), "Version error in datumsb.dat"},
        {"", "Version error in datumsb.dat"},
    };
    for (const auto& c : casos) {
        TListaDatums lista;
        EXPECT_FALSE(Lee(lista, "x.dat", c.bytes, error));
        EXPECT_STREQ(error.c_str(), c.mensaje);
        EXPECT_EQ(lista.Num(), 0);
    }
    TListaDatums lista;
    EXPECT_FALSE(lista.Lee_Fichero("\\OrvexSkyrel\\nada.dat", error));
    EXPECT_STREQ(error.c_str(), "Error opening nada.dat");
}

// A record cut anywhere fails with its number; the records before it stay.
TEST_F(DatumTest, TruncatedRecordKeepsTheEarlierOnes)
{
    auto filas = Filas(3);
    filas[1].alias = "A;B";
    filas[1].nombre2 = "Nombre2";
    for (int version : {1, 2}) {
        const std::string entero = Fichero(version, 3, filas);
        // Eight bytes of header, then record 0. In version 2 record 0 takes 55 bytes and record 1
        // takes 65, so the cut runs from 63 to 127 bytes.
        const size_t inicio = 8 + Registro(filas[0], version).size();
        const size_t fin = inicio + Registro(filas[1], version).size();
        // The first cut leaves nothing of record 1 and the last drops just its closing zero byte;
        // both must fail, so the terminator is required too.
        for (size_t corte = inicio; corte < fin; ++corte) {
            SCOPED_TRACE(corte);
            TListaDatums lista;
            DString error;
            EXPECT_FALSE(Lee(lista, "corto.dat", entero.substr(0, corte), error));
            EXPECT_STREQ(error.c_str(), "Error reading datum 1 in corto.dat");
            ASSERT_EQ(lista.Num(), 1);
            EXPECT_STREQ(lista.GetDatum(0)->nombre.c_str(), "D0");
        }
    }
}

TEST_F(DatumTest, AnEllipsoidThatCannotBeIsRefusedWithTheSqrtText)
{
    // A usable ellipsoid needs a finite positive a and a finite 1/f above 1. With b = a(1 - f), a
    // 1/f of 1 gives b = 0 and 0.5 gives f = 2 and a negative b; -298 makes e2 = 2f - f*f
    // negative. An infinite 1/f, which would be a sphere, is refused as well.
    const struct {
        double a, inv_f;
    } casos[] = {{6378137, -298}, {6378137, 1}, {6378137, 0.5}, {6378137, 0}, {0, 298}, {-1, 298},
                 {kNaN, 298},     {6378137, kNaN}, {kInf, 298}, {6378137, kInf}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.inv_f);
        auto filas = Filas(3);
        filas[1].a = c.a;
        filas[1].inv_f = c.inv_f;
        TListaDatums lista;
        DString error;
        EXPECT_FALSE(Lee(lista, "malo.dat", Fichero(2, 3, filas), error));
        EXPECT_STREQ(error.c_str(), kSqrt);
        // Row 0 stays, the bad row 1 is not added, and row 2 is not reached.
        EXPECT_EQ(lista.Num(), 1);
        TDatum d;
        d.a = c.a;
        d.inv_f = c.inv_f;
        // Called directly, Calcula throws a C string; through the reader the same row gives a
        // false answer and an error text, with no exception reaching the caller.
        EXPECT_THROW(d.Calcula(), const char*);
    }
}

TEST_F(DatumTest, CargaReadsTheSystemFileThenTheUserFile)
{
    auto sistema = Filas(2);
    sistema[0].nombre = "WGS 84";
    auto usuario = Filas(3);
    usuario[0].nombre = "Mio";
    usuario[1].nombre = "Mio 2";
    DString error;
    {
        // No system file at all.
        TListaDatums lista;
        EXPECT_FALSE(lista.Carga(error));
        EXPECT_STREQ(error.c_str(), "Error reading file DATUMSB.DAT Error opening datumsb.dat");
    }
    {
        // A system file without datum 0.
        Write("data/datumsb.dat", Fichero(2, 0, {}));
        TListaDatums lista;
        EXPECT_FALSE(lista.Carga(error));
        EXPECT_STREQ(error.c_str(), "Error reading file DATUMSB.DAT n error in datumsb.dat");
    }
    {
        // A bad system file keeps what it read.
        Write("data/datumsb.dat", Fichero(2, 2, sistema).substr(0, 20 + Registro(sistema[0], 2).size()));
        TListaDatums lista;
        EXPECT_FALSE(lista.Carga(error));
        EXPECT_STREQ(error.c_str(), "Error reading file DATUMSB.DAT Error reading datum 1 in datumsb.dat");
        EXPECT_EQ(lista.Num(), 1);
    }
    Write("data/datumsb.dat", Fichero(2, 2, sistema));
    {
        // No user file.
        TListaDatums lista;
        // Emptied because the blocks above left a message in it; a missing user file is no error
        // and must leave none.
        error = "";
        EXPECT_TRUE(lista.Carga(error));
        EXPECT_STREQ(error.c_str(), "");
        EXPECT_EQ(lista.Num(), 2);
        EXPECT_EQ(lista.Num_Sistema(), 2);
    }
    {
        // The user's datums follow the system's.
        Write("data/datumsbp.dat", Fichero(1, 2, {usuario[0], usuario[1]}));
        TListaDatums lista;
        EXPECT_TRUE(lista.Carga(error));
        EXPECT_EQ(lista.Num(), 4);
        EXPECT_EQ(lista.Num_Sistema(), 2);
        // Two system datums take 0 and 1, so the second user datum is number 3.
        EXPECT_EQ(lista.Busca_Nombre("Mio 2"), 3);
    }
    {
        // A failing user file leaves its message, keeps its first records, and loading succeeds.
        const std::string entero = Fichero(2, 3, usuario);
        // Without its last byte record 2 fails, so two user datums join the two of the system.
        Write("data/datumsbp.dat", entero.substr(0, entero.size() - 1));
        TListaDatums lista;
        EXPECT_TRUE(lista.Carga(error));
        EXPECT_STREQ(error.c_str(), "Error reading datum 2 in datumsbp.dat");
        EXPECT_EQ(lista.Num(), 4);
        // The system count stays at 2: it marks where the user's datums begin, even after a
        // partial read.
        EXPECT_EQ(lista.Num_Sistema(), 2);
    }
}

// ---- The generator of the shipped table

// The generator on a text source: its exit status and what it printed.
struct Generado {
    // The wait status from pclose, or -1 if the command could not be started. The tests rely just
    // on 0 meaning success.
    int estado;
    std::string salida;
};

class GenDatumsTest : public MountFixture {
protected:
    Generado Genera(const std::string& fuente)
    {
        Write("datums.txt", fuente);
        // Error output is joined to the normal one, so the refusal messages can be searched in
        // salida.
        const std::string orden = "/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/gen_datums.py " + Host("datums.txt") + " " +
                                  Host("data/datumsb.dat") + " 2>&1";
        Generado g{-1, ""};
        FILE* pipe = popen(orden.c_str(), "r");
        if (pipe == nullptr) return g;
        char buf[4096];
        // Reads to the end before pclose; closing the pipe early could break the generator off
        // while it still prints.
        for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) g.salida.append(buf, n);
        g.estado = pclose(pipe);
        return g;
    }
};

// Columns: name, code, a, 1/f, three translations, aliases, second name, then the EPSG datum,
// ellipsoid and transformation. WGS 84 may have none as its transformation, since its translation
// is zero; another row with none is refused below.
constexpr char kFilaWgs84[] = "WGS 84 | 6326 | 6378137 | 298.257223563 | 0 | 0 | 0 | WGS-1984 | World | 6326 | 7030 | none\n";

std::string Fila_Ed50(const std::string& nombre = "European 1950", const std::string& alias = "ED50")
{
    return nombre + " | 6230 | 6378388 | 297 | -87 | -98 | -121 | " + alias + " | European Datum 1950 | 6230 | 7022 | 1133\n";
}

TEST_F(GenDatumsTest, WritesVersionTwoThatLoadsBack)
{
    std::string fuente = std::string("# comment\n\n") + kFilaWgs84 + Fila_Ed50("European 1950", "ED50;ED 50");
    // Together with the two rows above this makes 1000, the largest table the reader accepts.
    for (int i = 2; i < 1000; ++i) fuente += Fila_Ed50("D" + std::to_string(i), "");
    const Generado g = Genera(fuente);
    ASSERT_EQ(g.estado, 0) << g.salida;
    const std::string bytes = Read("data/datumsb.dat");
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(0, 8), Int(2) + Int(1000));
    // This fixture sets no program path of its own, so the test supplies it before Carga and
    // releases it afterwards.
    TStringNomFitx::Set_Path_Exe("\\OrvexSkyrel\\orvex.exe");
    TListaDatums lista;
    DString error;
    ASSERT_TRUE(lista.Carga(error)) << error.c_str();
    TStringNomFitx::DeleteGlobals();
    ASSERT_EQ(lista.Num(), 1000);
    const TDatum& d = *lista.GetDatum(1);
    EXPECT_STREQ(d.nombre.c_str(), "European 1950");
    EXPECT_EQ(d.codigo, 6230);
    EXPECT_EQ(d.a, 6378388);
    EXPECT_EQ(d.inv_f, 297);
    EXPECT_EQ(d.dz, -121);
    EXPECT_STREQ(d.alias.c_str(), "ED50;ED 50");
    EXPECT_STREQ(d.nombre2.c_str(), "European Datum 1950");
    EXPECT_EQ(lista.Busca_Nombre("ed 50"), 1);
    EXPECT_STREQ(lista.GetDatum(0)->nombre2.c_str(), "World");
}

TEST_F(GenDatumsTest, RefusesABadSource)
{
    // WGS 84 and 1000 more rows: 1001, one over the limit.
    std::string mil = kFilaWgs84;
    for (int i = 1; i <= 1000; ++i) mil += Fila_Ed50("D" + std::to_string(i), "");
    // Repeated names are judged the way the lookup compares them: european 1950 clashes with
    // European 1950, ed50 with the alias ED50, and WGS_84 with the name WGS 84. Two such rows
    // would leave the second one out of reach by that name.
    const struct {
        const char* caso;
        std::string fuente;
    } casos[] = {
        {"WGS 84 not first", Fila_Ed50() + kFilaWgs84},
        {"no rows", "# nothing\n"},
        {"missing EPSG datum", std::string(kFilaWgs84) + "X | 1 | 6378388 | 297 | 1 | 2 | 3 |  | Y |  | 7022 | 1133\n"},
        {"missing EPSG ellipsoid", std::string(kFilaWgs84) + "X | 1 | 6378388 | 297 | 1 | 2 | 3 |  | Y | 6230 |  | 1133\n"},
        {"missing EPSG transformation", std::string(kFilaWgs84) + "X | 1 | 6378388 | 297 | 1 | 2 | 3 |  | Y | 6230 | 7022 | none\n"},
        {"a of 0", std::string(kFilaWgs84) + "X | 1 | 0 | 297 | 1 | 2 | 3 |  | Y | 6230 | 7022 | 1133\n"},
        {"negative a", std::string(kFilaWgs84) + "X | 1 | -6378388 | 297 | 1 | 2 | 3 |  | Y | 6230 | 7022 | 1133\n"},
        {"1/f of 1", std::string(kFilaWgs84) + "X | 1 | 6378388 | 1 | 1 | 2 | 3 |  | Y | 6230 | 7022 | 1133\n"},
        {"1/f not a number", std::string(kFilaWgs84) + "X | 1 | 6378388 | nan | 1 | 2 | 3 |  | Y | 6230 | 7022 | 1133\n"},
        {"non-ASCII", std::string(kFilaWgs84) + Fila_Ed50("Bogot\xc3\xa1 1975")},
        {"a name twice", std::string(kFilaWgs84) + Fila_Ed50() + Fila_Ed50("european 1950", "")},
        {"an alias twice", std::string(kFilaWgs84) + Fila_Ed50() + Fila_Ed50("Other", "ed50")},
        {"an alias equal to a name", std::string(kFilaWgs84) + Fila_Ed50() + Fila_Ed50("Other", "WGS_84")},
        {"a missing cell", std::string(kFilaWgs84) + "X | 1 | 6378388 | 297 | 1 | 2 | 3 |  | Y | 6230 | 7022\n"},
        {"over 1,000 rows", mil},
    };
    for (const auto& c : casos) {
        const Generado g = Genera(c.fuente);
        EXPECT_NE(g.estado, 0) << c.caso;
        EXPECT_NE(g.salida.find("datums.txt"), std::string::npos) << c.caso << ": " << g.salida;
        // A refused source must leave no table behind. Nothing is removed between cases, so a file
        // written in one would fail the following ones too.
        EXPECT_FALSE(Exists("data/datumsb.dat")) << c.caso;
    }
}

// ---- The current datum

TEST_F(DatumTest, NegativeArgumentsAreTheCurrentDatum)
{
    Actual(ed50);
    EXPECT_EQ(Resuelve_Datum(-1), ed50);
    EXPECT_EQ(Resuelve_Datum(-2), ed50);
    // Zero and positive numbers pass through unchanged; negative ones stand for the setting.
    EXPECT_EQ(Resuelve_Datum(3), 3);
    EXPECT_EQ(Lista_Datums->GetDatum(-2), Lista_Datums->GetDatum(ed50));
    EXPECT_EQ(Lista_Datums->DatumActual(), Lista_Datums->GetDatum(ed50));
    EXPECT_STREQ(Lista_Datums->NombreActual().c_str(), "European 1950");
    DString nombre;
    Lista_Datums->GetNombre(nombre, -1);
    EXPECT_STREQ(nombre.c_str(), "European 1950");
    Lista_Datums->GetNombre(nombre, 0);
    EXPECT_STREQ(nombre.c_str(), "WGS 84");

    // The datum line of the text waypoint and track files.
    {
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\OrvexSkyrel\\linea.txt", kFichEscribe | kFichTexto));
        Lista_Datums->Graba_Linea_Datum(f);
        ASSERT_TRUE(f.Cierra());
    }
    EXPECT_EQ(Read("data/linea.txt"), "G  European 1950\r\n");
}

// A setting that names no datum is reset to 0 by the first use, so nothing raises a container
// error; before a table is loaded the setting is kept.
TEST_F(DatumTest, ASettingNamingNoDatumBecomesZero)
{
    // Num() is the first number past the end. Negative settings need the reset as well: a negative
    // argument means the setting, so a negative setting would refer to itself.
    for (int malo : {Lista_Datums->Num(), 999, -1, -7}) {
        SCOPED_TRACE(malo);
        Actual(malo);
        EXPECT_EQ(Lista_Datums->DatumActual(), Lista_Datums->GetDatum(0));
        EXPECT_EQ(static_cast<int>(Config->Coordenadas.Datum), 0);

        // DatumActual has just rewritten the setting, so the bad value is put back to try the
        // other way in, through the shift.
        Actual(malo);
        TPuntoGrados p;
        p.x = 10;
        p.y = 50;
        DString error;
        EXPECT_TRUE(Transforma_Grados_Datum(p, -1, 0, error));
        // Both arguments now mean datum 0, so the point does not move.
        EXPECT_EQ(p.x, 10);
        EXPECT_EQ(static_cast<int>(Config->Coordenadas.Datum), 0);
    }
    TListaDatums vacia;
    Actual(7);
    // A list without datums answers 0 and leaves the 7 in place, so the user's choice survives
    // until a table is loaded.
    EXPECT_EQ(vacia.Resuelve(-1), 0);
    EXPECT_EQ(static_cast<int>(Config->Coordenadas.Datum), 7);
}

// ---- The datum shift

TEST_F(DatumTest, ShiftEdgeCases)
{
    const int nad83 = Numero("North American 1983");
    const int etrs = Numero("ETRS89");
    DString error;
    auto Punto = [](double lon, double lat) {
        TPuntoGrados p;
        p.x = lon;
        p.y = lat;
        p.altitud = 123;
        return p;
    };

    // Beyond 89.9999 degrees, or between one datum and itself, nothing moves.
    for (double lat : {89.99995, -89.99995, 90.0}) {
        TPuntoGrados p = Punto(10, lat);
        EXPECT_TRUE(Transforma_Grados_Datum(p, ed50, 0, error));
        EXPECT_EQ(p.x, 10);
        EXPECT_EQ(p.y, lat);
    }
    // The limit itself is still shifted; the point is left alone just beyond it.
    TPuntoGrados p = Punto(10, 89.9999);
    EXPECT_TRUE(Transforma_Grados_Datum(p, ed50, 0, error));
    EXPECT_NE(p.y, 89.9999);
    p = Punto(10, 50);
    EXPECT_TRUE(Transforma_Grados_Datum(p, ed50, ed50, error));
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 50);

    // Two datums with equal parameters: unchanged up to rounding.
    p = Punto(-100, 40);
    EXPECT_TRUE(Transforma_Grados_Datum(p, nad83, etrs, error));
    EXPECT_NEAR(p.x, -100, 1e-12);
    EXPECT_NEAR(p.y, 40, 1e-12);

    // -1 is the current datum; -1 and -2 agree; the altitude is not touched.
    Actual(ed50);
    TPuntoGrados q = Punto(10, 50), r = Punto(10, 50), s = Punto(10, 50);
    EXPECT_TRUE(Transforma_Grados_Datum(q, ed50, 0, error));
    EXPECT_TRUE(Transforma_Grados_Datum(r, -1, 0, error));
    EXPECT_TRUE(Transforma_Grados_Datum(s, -2, 0, error));
    EXPECT_EQ(q.x, r.x);
    EXPECT_EQ(q.y, r.y);
    EXPECT_EQ(q.x, s.x);
    EXPECT_EQ(q.altitud, 123);
    TPuntoGrados t = Punto(10, 50);
    // -1 and -2 both resolve to the current datum, so this is a shift from a datum to itself.
    EXPECT_TRUE(Transforma_Grados_Datum(t, -1, -2, error));
    EXPECT_EQ(t.x, 10);

    // The shifted longitude is not wrapped into -180..180.
    p = Punto(179.9999, 0);
    EXPECT_TRUE(Transforma_Grados_Datum(p, ed50, 0, error));
    EXPECT_GT(p.x, 180);
    p = Punto(-179.9999, 0);
    EXPECT_TRUE(Transforma_Grados_Datum(p, 0, ed50, error));
    EXPECT_LT(p.x, -180);

    // Bad input fails and leaves the point as it was.
    for (auto [lon, lat] : {std::pair{kNaN, 50.0}, {10.0, kNaN}, {kInf, 0.0}, {0.0, -kInf}}) {
        TPuntoGrados m = Punto(lon, lat);
        // Emptied each time, so the check that follows sees the message of this call and not an
        // older one.
        error = "";
        EXPECT_FALSE(Transforma_Grados_Datum(m, ed50, 0, error));
        EXPECT_FALSE(error.IsEmpty());
        // A NaN is not equal to itself, so an unchanged NaN has to be tested with isnan.
        EXPECT_TRUE(std::isnan(lon) ? std::isnan(m.x) : m.x == lon);
        EXPECT_TRUE(std::isnan(lat) ? std::isnan(m.y) : m.y == lat);
    }
    p = Punto(10, 50);
    // A destination one past the end of the table is refused, and the point keeps its values.
    EXPECT_FALSE(Transforma_Grados_Datum(p, 0, Lista_Datums->Num(), error));
    EXPECT_EQ(p.x, 10);
}

// The standard (not abridged) Molodensky formulas at height 0, both ways between ED50 and WGS 84,
// against PROJ's molodensky operation with the two rows' parameters.
TEST_F(DatumTest, MolodenskyEqualsProjOverTheGlobe)
{
    ASSERT_TRUE(Herramienta("cct", "proj-bin"));
    for (auto [from, to] : {std::pair{ed50, 0}, {0, ed50}}) {
        const TDatum& o = *Lista_Datums->GetDatum(from);
        const TDatum& d = *Lista_Datums->GetDatum(to);
        // PROJ takes the source ellipsoid, the translation as source minus target, and da and df
        // as target minus source. From ED50 to WGS 84 that is dx = -87 and da = 6378137 - 6378388
        // = -251.
        const std::string operacion = "+proj=molodensky +a=" + G17(o.a) + " +rf=" + G17(o.inv_f) + " +dx=" +
                                      G17(o.dx - d.dx) + " +dy=" + G17(o.dy - d.dy) + " +dz=" + G17(o.dz - d.dz) +
                                      " +da=" + G17(d.a - o.a) + " +df=" + G17(1 / d.inv_f - 1 / o.inv_f);
        std::string entrada;
        std::vector<TPuntoGrados> puntos;
        for (int lat = -89; lat <= 89; lat += 4)
            for (int lon = -180; lon <= 180; lon += 9) {
                // The offsets keep the points off the poles: latitudes run from -88.5 to 87.5 and
                // longitudes from -179.75 to 180.25. The last meridian lies past 180, one reason
                // to compare longitudes modulo 360.
                TPuntoGrados p;
                p.x = lon + 0.25;
                p.y = lat + 0.5;
                puntos.push_back(p);
                entrada += G17(p.x) + " " + G17(p.y) + " 0 0\n";
            }
        const auto proj = Cct(operacion, entrada);
        ASSERT_EQ(proj.size(), puntos.size());
        double peor = 0;
        for (size_t i = 0; i < puntos.size(); ++i) {
            TPuntoGrados p = puntos[i];
            DString error;
            ASSERT_TRUE(Transforma_Grados_Datum(p, from, to, error));
            // PROJ wraps the longitude into -180..180; the shift here does not.
            peor = std::fmax(peor, std::fmax(std::fabs(std::remainder(p.x - proj[i][0], 360)),
                                             std::fabs(p.y - proj[i][1])));
        }
        // 1e-9 degrees is about 0.1 mm on the ground.
        EXPECT_LE(peor, 1e-9);
        std::cout << "Molodensky " << from << " -> " << to << " against cct: worst " << peor << " deg\n";
    }
}

// The table end to end: ED50 to WGS 84 against EPSG's own transformation (EPSG:1133, a geocentric
// translation), to 3 cm up to 85 degrees of latitude.
TEST_F(DatumTest, Ed50ToWgs84MatchesEpsg1133)
{
    ASSERT_TRUE(Herramienta("projinfo", "proj-bin"));
    ASSERT_TRUE(Herramienta("cct", "proj-bin"));
    std::string pipeline = RunCommand("projinfo -k operation EPSG:1133 -o PROJ -q --single-line");
    while (!pipeline.empty() && (pipeline.back() == '\n' || pipeline.back() == '\r')) pipeline.pop_back();
    // Confirms that EPSG's operation uses the translation of the ED50 row, so what remains is the
    // difference between the two methods and not between their parameters.
    ASSERT_NE(pipeline.find("+proj=helmert +x=-87 +y=-98 +z=-121"), std::string::npos) << pipeline;
    std::string entrada;
    std::vector<TPuntoGrados> puntos;
    for (int lat = -85; lat <= 85; lat += 5)
        for (int lon = -180; lon < 180; lon += 10) {
            TPuntoGrados p;
            // Longitudes run from -179.7 to 170.3, far enough from 180 for the shift not to cross
            // it, so the plain difference below needs no wrapping.
            p.x = lon + 0.3;
            p.y = lat;
            puntos.push_back(p);
            entrada += G17(p.y) + " " + G17(p.x) + " 0 0\n";  // the pipeline takes latitude first
        }
    const auto epsg = Cct(pipeline, entrada);
    ASSERT_EQ(epsg.size(), puntos.size());
    double peor60 = 0, peor = 0;
    for (size_t i = 0; i < puntos.size(); ++i) {
        TPuntoGrados p = puntos[i];
        // Taken before the shift changes p.y, so the bands and the cosine use the grid latitude.
        const double lat = p.y;
        DString error;
        ASSERT_TRUE(Transforma_Grados_Datum(p, ed50, 0, error));
        // Metres per degree on a mean sphere, about 111.2 km.
        const double m = 6371000 * kPi / 180;
        const double d = std::hypot((p.y - epsg[i][0]) * m, (p.x - epsg[i][1]) * m * std::cos(lat * kPi / 180));
        peor = std::fmax(peor, d);
        // The figure within 60 degrees is printed for information; the limit is checked on the
        // overall worst.
        if (std::fabs(lat) <= 60) peor60 = std::fmax(peor60, d);
    }
    EXPECT_LE(peor, 0.03);
    std::cout << "ED50 -> WGS 84 against EPSG:1133: worst " << peor60 * 1000 << " mm within 60 deg, "
              << peor * 1000 << " mm to 85 deg\n";
}

// ---- The geoid

double Geoide(double lon, double lat)
{
    TPuntoCoord p;
    p.longitud = lon;
    p.latitud = lat;
    return Altura_Geoide(p);
}

TEST(AlturaGeoideTest, NodesCellsAndLimits)
{
    // Heights between nodes are interpolated linearly. Latitude 0 has 18 at longitude 0, 12 at 10
    // east and 20 at 10 west, which gives 15 and 19 halfway.
    const struct {
        double lon, lat, altura;
    } casos[] = {
        {70, -20, -20},     // the node whose sign is mended
        {10, -20, 23},      {80, 40, -48},   {100, 0, -9}, {-70, -10, 32}, {-30, 70, 50},
        {0, 0, 18},
        {15, -15, 13.75},   // the mean of the four nodes of latitudes -10 and -20
        {-15, -15, 7.75},   // the same cell of the west table
        {5, 0, 15},         // halfway between longitude 0 and 10 east
        {-5, 0, 19},        // and west
    };
    for (const auto& c : casos) EXPECT_NEAR(Geoide(c.lon, c.lat), c.altura, 1e-9) << c.lon << " " << c.lat;
    // The edges of the grid are read a hair inside it.
    EXPECT_NEAR(Geoide(-180, -80), -53, 1e-3);
    EXPECT_NEAR(Geoide(180, 60), 2, 1e-3);
    // Beyond the grid, the value at its edge.
    EXPECT_EQ(Geoide(30, 85), Geoide(30, 79.9999));
    EXPECT_EQ(Geoide(30, -89), Geoide(30, -79.9999));
    EXPECT_EQ(Geoide(200, 10), Geoide(179.9999, 10));
    // Infinity is not clamped to the edge as 200 degrees is: a position that is not finite answers
    // 0.
    for (auto [lon, lat] : {std::pair{kNaN, 0.0}, {0.0, kNaN}, {kInf, 10.0}, {10.0, -kInf}})
        EXPECT_EQ(Geoide(lon, lat), 0);
}

// The node heights, row by row from latitude 80 down: their sums catch a slip in a table.
TEST(AlturaGeoideTest, RowSums)
{
    // One sum for each 10 degree row from 80 to -80, over the 19 nodes from longitude 0 to 180.
    // The node at longitude 0 counts in both tables.
    const int este[17] = {174, 93, 44, 18, 4, 8, -43, -26, 11, 73, 173, 189, 171, 200, 6, -167, -353};
    const int oeste[17] = {232, 216, 173, 110, -62, -200, -197, -109, 14, 55, 135, 136, 74, -8, -136, -396, -588};
    for (int r = 0; r < 17; ++r) {
        long se = 0, so = 0;
        for (int k = 0; k <= 18; ++k) {
            // Longitude 0 itself belongs to the west table; a hair east of it reads the east one.
            se += std::lround(Geoide(k == 0 ? 1e-9 : 10 * k, 80 - 10 * r));
            so += std::lround(Geoide(-10 * k, 80 - 10 * r));
        }
        EXPECT_EQ(se, este[r]) << "east, latitude " << 80 - 10 * r;
        EXPECT_EQ(so, oeste[r]) << "west, latitude " << 80 - 10 * r;
    }
}

// Every node lies within 11 m of EGM96 (PROJ's egm96_15.gtx grid).
TEST_F(DatumTest, GeoidNodesAgainstEgm96)
{
    ASSERT_TRUE(Herramienta("cct", "proj-bin"));
    ASSERT_TRUE(std::ifstream("/usr/share/proj/egm96_15.gtx").good())
            << "egm96_15.gtx not found: install the Debian package proj-data";
    std::vector<std::pair<double, double>> nodos;
    std::string entrada;
    for (int r = 0; r < 17; ++r)
        for (int k = -18; k <= 18; ++k) {
            // The meridian at 180 is drawn in to 179.9999, where the height function reads its
            // edge as well, so both sides look at the same place.
            const double lon = std::fmin(std::fmax(10.0 * k, -179.9999), 179.9999);
            const double lat = 80 - 10 * r;
            nodos.push_back({lon, lat});
            entrada += G17(lon) + " " + G17(lat) + " 0 0\n";
        }
    // With a multiplier of 1 PROJ adds the grid value to the height; the heights sent are 0, so
    // the third number is the geoid height itself.
    const auto egm = Cct("+proj=vgridshift +grids=egm96_15.gtx +multiplier=1", entrada);
    ASSERT_EQ(egm.size(), nodos.size());
    double peor = 0;
    for (size_t i = 0; i < nodos.size(); ++i) {
        const double d = std::fabs(Geoide(nodos[i].first, nodos[i].second) - egm[i][2]);
        EXPECT_LE(d, 11) << nodos[i].first << " " << nodos[i].second;
        peor = std::fmax(peor, d);
    }
    std::cout << "Geoid nodes against EGM96: worst " << peor << " m\n";
}

}  // namespace
