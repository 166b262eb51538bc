// Colour scales: stop order, the spread of relative stops, colours in double and integer
// precision, and the scale file read and written against a byte layout built here by hand.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/TColoresIG.h"
#include "base/TStringNomFitx.h"
#include "maps/TColorVariableParams.h"
#include "platform/files/Mounts.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kLtBlue = 0xFF0000, kLtCyan = 0xFFFF00, kYellow = 0x00FFFF, kLtRed = 0x0000FF;
constexpr uint32_t kLtGreen = 0x00FF00, kWhite = 0xFFFFFF;

// The stop colours in order.
std::vector<uint32_t> Colores(const TColorVariableParams& s)
{
    std::vector<uint32_t> c;
    for (int i = 0; i < s.Num_Stops(); ++i) c.push_back(s.Stop(i).color);
    return c;
}

// The colour halfway (t = 128) between two colours, as the scale mixes them.
uint32_t Medio(uint32_t a, uint32_t b)
{
    uint32_t c = 0;
    for (int shift : {0, 8, 16}) c |= ((((a >> shift) & 0xFF) * 128 + ((b >> shift) & 0xFF) * 128) >> 8) << shift;
    return c;
}

// Little-endian bytes of a scale file.
struct Bytes {
    std::string s;
    Bytes& I(int32_t v) { return Raw(&v, 4); }
    Bytes& D(double v) { return Raw(&v, 8); }
    Bytes& B(bool v) { return Raw(&v, 1); }
    Bytes& Raw(const void* p, size_t n) { s.append(static_cast<const char*>(p), n); return *this; }
};

// A data folder of its own, mounted as the program folder.
class EscalaFicheroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/orvex-colores-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        top = templ;
        plat::SetMounts({{u"\\OrvexSkyrel", top, "", false}});
        TStringNomFitx::Set_Path_Exe("\\OrvexSkyrel\\orvex.exe");
    }
    void TearDown() override
    {
        TStringNomFitx::DeleteGlobals();
        plat::ResetMounts();
        fs::remove_all(top);
    }
    void Escribe(const char* name, const std::string& bytes) const
    {
        std::ofstream(top + "/" + name, std::ios::binary) << bytes;
    }
    std::string Lee(const char* name) const
    {
        std::ifstream f(top + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    std::string top;
};

// The track default puts yellow before the light cyan stop of the same key; each range then
// re-sorts the stops by key, the quicksort moving stops of equal keys.
TEST(TColorVariableParamsTest, RelativeStopsFollowTheRange)
{
    TColorVariableParams s;
    s.Escala_Por_Defecto();
    EXPECT_EQ(Colores(s), (std::vector<uint32_t>{kLtBlue, kYellow, kLtCyan, kLtRed}));
    s.Set_Rango(5, -5);
    EXPECT_EQ(s.Minimo(), -5);
    EXPECT_EQ(s.Maximo(), 5);
    EXPECT_EQ(Colores(s), (std::vector<uint32_t>{kLtBlue, kLtCyan, kYellow, kLtRed}));
    EXPECT_EQ(s.Get_Color(-2.5), Medio(kLtBlue, kLtCyan));
    EXPECT_EQ(s.Get_Color(2.5), Medio(kYellow, kLtRed));

    TColorVariableParams t;
    t.Escala_Por_Defecto();
    t.Set_Rango(0, 10);
    EXPECT_EQ(Colores(t), (std::vector<uint32_t>{kLtCyan, kYellow, kLtBlue, kLtRed}));
    EXPECT_EQ(t.Get_Color(5), Medio(kLtBlue, kLtRed));
}

// The general default spreads its six relative stops evenly over the range.
TEST(TColorVariableParamsTest, TheGeneralDefaultSpreadsEvenly)
{
    TColorVariableParams s;
    ASSERT_EQ(s.Num_Stops(), 6);
    s.Set_Rango(0, 100);
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(s.Stop(i).Clave(), 20.0 * i) << i;
    EXPECT_EQ(s.Stop(4).color, 0x0096FFu);
}

// Outside the stops: the first colour below, the last from the last key on; one stop is black.
TEST(TColorVariableParamsTest, ValuesOutsideTheStops)
{
    TColorVariableHipsometrico h;
    h.Escala_Defecto();
    EXPECT_EQ(h.Get_Color(-20000), 0u);            // black, the first stop
    EXPECT_EQ(h.Get_Color(4000), kLtCyan);         // the last key
    EXPECT_EQ(h.Get_Color(1e9), kLtCyan);
    EXPECT_EQ(h.Get_Color_Int(-20000), 0u);
    EXPECT_EQ(h.Get_Color_Int(4000), kLtCyan);
    TColorVariableParams uno;
    uno.Vacia_Stops();
    auto* stop = new TColorDeg;
    stop->color = kWhite;
    uno.Anyade_Stop(stop);
    for (double v : {-1.0, 0.0, 1.0}) EXPECT_EQ(uno.Get_Color(v), 0u) << v;
    EXPECT_EQ(uno.Get_Color_Int(0), 0u);
}

// The hypsometric default in double and integer precision: 1.0 and 1.001 share the integer key
// 1, so altitude 2 lies between light green and yellow, and 0 in the light-blue segment.
TEST(TColorVariableParamsTest, TheHypsometricDefault)
{
    TColorVariableHipsometrico h;
    h.Escala_Defecto();
    ASSERT_EQ(h.Num_Stops(), 9);
    EXPECT_EQ(h.Minimo(), 0);
    EXPECT_EQ(h.Maximo(), 4000);
    EXPECT_EQ(h.Get_Color(0.5), kLtBlue);
    EXPECT_EQ(h.Get_Color(1.0005), Medio(kLtBlue, kLtGreen));
    EXPECT_EQ(h.Get_Color(3500), Medio(kWhite, kLtCyan));
    // The tables work in fixed point: a segment's colours come out a step below full.
    const auto canales = [](uint32_t c) { return std::vector<int>{int(c & 0xFF), int((c >> 8) & 0xFF), int(c >> 16)}; };
    const std::vector<int> cero = canales(h.Get_Color_Int(0));
    EXPECT_EQ(cero[0], 0);
    EXPECT_EQ(cero[1], 0);
    EXPECT_GE(cero[2], 250);  // light blue
    const std::vector<int> dos = canales(h.Get_Color_Int(2));
    EXPECT_LE(dos[0], 1);  // light green, at the start of the way to yellow
    EXPECT_GE(dos[1], 250);
    EXPECT_EQ(dos[2], 0);
    const std::vector<int> medio = canales(h.Get_Color_Int(500));
    EXPECT_NEAR(medio[0], 127, 2);  // halfway to yellow
    EXPECT_GE(medio[1], 250);
    EXPECT_EQ(medio[2], 0);
}

// The file layout: version 1, the range, the count and per stop colour, flag and both values.
TEST_F(EscalaFicheroTest, WritesAndReadsTheFileLayout)
{
    TColorVariableHipsometrico h;
    h.Escala_Defecto();
    ASSERT_TRUE(h.Guarda_Defecto());
    Bytes esperado;
    esperado.I(1).D(0).D(4000).I(9);
    for (int i = 0; i < h.Num_Stops(); ++i) {
        const TColorDeg& s = h.Stop(i);
        esperado.I(int32_t(s.color)).B(s.absoluto).D(s.valor_abs).D(s.valor_rel);
    }
    EXPECT_EQ(Lee("ipsometric_colors.dat"), esperado.s);

    // Two stops of the same key read back in the reverse order of the file.
    Bytes dos;
    dos.I(1).D(-1).D(1).I(2).I(int32_t(kLtRed)).B(true).D(7).D(0).I(int32_t(kLtBlue)).B(true).D(7).D(0);
    Escribe("ipsometric_colors.dat", dos.s);
    TColorVariableHipsometrico g;
    g.Inicializa();
    EXPECT_EQ(Colores(g), (std::vector<uint32_t>{kLtBlue, kLtRed}));
    EXPECT_EQ(g.Minimo(), -1);
    EXPECT_EQ(g.Maximo(), 1);
}

// Without a readable file, start-up takes the built-in scale; the reader's errors name the file.
TEST_F(EscalaFicheroTest, BadFilesGiveTheirTextsAndStartUpTakesTheDefault)
{
    TColorVariableHipsometrico h;
    h.Inicializa();
    EXPECT_EQ(h.Num_Stops(), 9);
    TStringNomFitx nombre("ipsometric_colors.dat");
    nombre.Set_Path_AppData();
    DString error;
    EXPECT_FALSE(h.Lee(nombre, error));
    EXPECT_STREQ(error.c_str(), "Error opening ipsometric_colors.dat");

    const double nan = std::nan("");
    struct Caso {
        const char* que;
        std::string bytes;
        const char* texto;
    };
    const Caso casos[] = {
        {"version 2", Bytes().I(2).D(0).D(1).I(0).s, "Version error in ipsometric_colors.dat"},
        {"no version", "ab", "Version error in ipsometric_colors.dat"},
        {"cut range", Bytes().I(1).D(0).s, "Error reading ipsometric_colors.dat"},
        {"count beyond the file", Bytes().I(1).D(0).D(1).I(1000).s, "Error reading ipsometric_colors.dat"},
        {"negative count", Bytes().I(1).D(0).D(1).I(-1).s, "Error reading ipsometric_colors.dat"},
        {"NaN range", Bytes().I(1).D(nan).D(1).I(0).s, "Error reading ipsometric_colors.dat"},
        {"huge value", Bytes().I(1).D(0).D(1).I(1).I(0).B(true).D(1e300).D(0).s, "Error reading ipsometric_colors.dat"},
        {"cut stop", Bytes().I(1).D(0).D(1).I(2).I(0).B(true).D(1).D(0).I(0).s, "Error reading ipsometric_colors.dat"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Escribe("ipsometric_colors.dat", c.bytes);
        EXPECT_FALSE(h.Lee(nombre, error));
        EXPECT_STREQ(error.c_str(), c.texto);
        EXPECT_EQ(h.Num_Stops(), 0);
        TColorVariableHipsometrico inicio;
        inicio.Inicializa();
        EXPECT_EQ(inicio.Num_Stops(), 9);
        EXPECT_EQ(inicio.Get_Color(3500), Medio(kWhite, kLtCyan));
    }
}

// The engine-wide scale exists from the library's load.
TEST(TColorVariableParamsTest, TheEngineHoldsOneHypsometricScale)
{
    EXPECT_NE(Colores_Hipsometricos, nullptr);
}

}  // namespace
