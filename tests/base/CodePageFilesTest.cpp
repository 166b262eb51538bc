/*
 * Checks that code page tables are read from disk into a list and that conversions then use them.
 * The fixture mounts a test folder in front of the shipped one and keeps the shipped table's
 * bytes, so a test can write an altered copy that hides the original. The tests cover the shipped
 * table against Python's codec, an altered entry, damaged files that empty the list, and an absent
 * file that leaves it as it was.
 */
#include "base/codepage_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Vector.h"
#include "platform/MountFixture.h"
#include "support/RunCommand.h"

namespace {

// The program folder "\OrvexSkyrel" is the test's data folder with the build's shipped data
// folder behind it, as in the installed program.
class CodePageFilesTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        plat::SetMounts({
            {u"\\OrvexSkyrel", Host("data"), ORVEX_SHIPPED_DATA_DIR, false},
            {u"\\", Host("root"), "", false},
        });
        // Carga_Tablas_CodePage is given no folder, so the program path has to lie in the folder
        // mounted above.
        TStringNomFitx::Set_Path_Exe("\\OrvexSkyrel\\orvex.exe");
        std::ifstream in(ORVEX_SHIPPED_DATA_DIR "/codepage1256.dat", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        enviado = s.str();
    }
    void TearDown() override
    {
        TStringNomFitx::DeleteGlobals();
        MountFixture::TearDown();
    }

    // A list holding one table of another page, to see it emptied.
    void Llena(Vector<TCodePageOrvex>& lista) const
    {
        TCodePageOrvex otra{};
        otra.codepage = 437;
        lista.Insert(otra);
    }

    std::string enviado;
};

// The units of bytes 80 to FF as Python's cp1256 codec decodes them.
std::vector<char16_t> Unidades_Python()
{
    const std::string out = RunCommand(
            "/usr/bin/python3 -c \"import sys; sys.stdout.write(' '.join('%04X' % ord(bytes([b]).decode('cp1256')) "
            "for b in range(128, 256)))\"");
    std::istringstream in(out);
    std::vector<char16_t> unidades;
    // Each token is four hex digits; the caller checks that there are 128 before indexing.
    for (std::string hex; in >> hex;) unidades.push_back(static_cast<char16_t>(std::stoi(hex, nullptr, 16)));
    return unidades;
}

TEST_F(CodePageFilesTest, TheShippedTableConvertsAsPythonSays)
{
    // 563 is a 47-byte header plus 129 units of 4 bytes each.
    ASSERT_EQ(enviado.size(), 563u) << "the build copies data/ into its shipped data folder";
    Vector<TCodePageOrvex> lista(0, 10);
    ASSERT_TRUE(Carga_Tablas_CodePage(&lista));
    ASSERT_EQ(lista.Num(), 1);
    const TCodePageOrvex& t = lista[lista.First_Index()];
    EXPECT_EQ(t.codepage, 1256);
    // Entry i serves byte 80 + i, so byte FF uses entry 127 and entry 128 belongs to no byte.
    EXPECT_EQ(t.unicode[128], 0);

    const std::vector<char16_t> python = Unidades_Python();
    ASSERT_EQ(python.size(), 128u);
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char byte[2] = {static_cast<char>(b), 0};
        char16_t ancho[2] = {};
        // The result is 2 because the terminator is counted with the one converted unit.
        ASSERT_EQ(CodePage_A_Unicode(&lista, 1256, byte, 1, ancho, 2), 2);
        EXPECT_EQ(ancho[0], python[size_t(b - 0x80)]) << std::hex << b;
        EXPECT_EQ(t.unicode[b - 0x80], python[size_t(b - 0x80)]) << std::hex << b;
        char vuelta[2] = {};
        ASSERT_EQ(Unicode_A_CodePage(&lista, 1256, ancho, 1, vuelta, 2), 2);
        // Without the cast, a signed char would give byte C7 as -57 instead of 199.
        EXPECT_EQ(static_cast<unsigned char>(vuelta[0]), b);
    }
}

TEST_F(CodePageFilesTest, ALoadedTableComesBeforeThePlatform)
{
    // Byte C7 becomes a private-use unit, which only the table can give.
    std::string bytes = enviado;
    // Byte C7 is entry C7 - 80 = 47 hex, at offset 47 + 4 * 71 = 331. The low byte is stored
    // first, so 47 E0 reads as E047.
    const size_t unidad = 47 + 4 * 0x47;
    bytes[unidad] = '\x47';
    bytes[unidad + 1] = '\xE0';
    Write("data/codepage1256.dat", bytes);
    Vector<TCodePageOrvex> lista(0, 10);
    ASSERT_TRUE(Carga_Tablas_CodePage(&lista));
    char16_t ancho[2] = {};
    ASSERT_EQ(CodePage_A_Unicode(&lista, 1256, "\xC7", 1, ancho, 2), 2);
    EXPECT_EQ(ancho[0], u'\xE047');
    char vuelta[2] = {};
    ASSERT_EQ(Unicode_A_CodePage(&lista, 1256, u"\xE047", 1, vuelta, 2), 2);
    EXPECT_EQ(vuelta[0], '\xC7');
}

TEST_F(CodePageFilesTest, ADamagedTableEmptiesTheList)
{
    struct Caso { const char* que; std::string bytes; };
    // Works on a copy, so each case differs from the shipped file in a single byte.
    auto cambia = [this](size_t pos, char c) {
        std::string b = enviado;
        b[pos] = c;
        return b;
    };
    const Caso casos[] = {
        {"version 2", cambia(31, '\x02')},
        {"magic", cambia(2, 'v')},
        {"first 128", cambia(39, '\x7F')},
        {"second 128", cambia(43, '\x7F')},
        {"magic length", cambia(1, '\x7F')},
        {"last unit cut", enviado.substr(0, enviado.size() - 1)},
        {"last unit missing", enviado.substr(0, enviado.size() - 4)},
        {"header only", enviado.substr(0, 47)},
        {"empty", ""},
    };
    for (const Caso& c : casos) {
        Write("data/codepage1256.dat", c.bytes);
        Vector<TCodePageOrvex> lista(0, 10);
        // Starting from one table makes the count of 0 below prove that the failed load emptied
        // the list.
        Llena(lista);
        EXPECT_FALSE(Carga_Tablas_CodePage(&lista)) << c.que;
        EXPECT_EQ(lista.Num(), 0) << c.que;
        TCodePageOrvex t{};
        EXPECT_FALSE(Lee_Tabla_CodePage(t, "\\OrvexSkyrel\\codepage1256.dat")) << c.que;
    }
}

TEST_F(CodePageFilesTest, AMissingTableLeavesTheListAlone)
{
    // With no second folder behind data/, the shipped table can't be found either.
    plat::SetMounts({{u"\\OrvexSkyrel", Host("data"), "", false}, {u"\\", Host("root"), "", false}});
    Vector<TCodePageOrvex> lista(0, 10);
    Llena(lista);
    EXPECT_FALSE(Carga_Tablas_CodePage(&lista));
    // The earlier table survives here, whereas a damaged file brings the count to 0.
    EXPECT_EQ(lista.Num(), 1);
    EXPECT_FALSE(Carga_Tablas_CodePage(nullptr));
    TCodePageOrvex t{};
    EXPECT_FALSE(Lee_Tabla_CodePage(t, "\\OrvexSkyrel\\codepage1256.dat"));
}

}  // namespace
