#include "data/TVectorComandas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "base/LineasIdioma.h"
#include "base/TArchivoMultipleRead.h"
#include "base/TIdiomaDefGPS.h"
#include "data/DatosFixture.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"

namespace {

TComandasVelantis C(int32_t n) { return static_cast<TComandasVelantis>(n); }

// The items of a menu, one line each in file order, in the form the menu writer's --dump prints:
// depth|command|key|param|name|default|extra|icon.
void Vuelca(const TVectorComandas& m, int depth, std::string& out)
{
    for (int i = 0; i < m.Num(); ++i) {
        const TItemComanda& it = m[i];
        out += std::to_string(depth) + "|" + std::to_string(it.comanda) + "|" + std::to_string(it.tecla) + "|" +
               it.param.c_str() + "|" + it.nombre.c_str() + "|" + (it.defecto ? "1" : "0") + "|" +
               std::to_string(it.extra) + "|" + it.icono.c_str() + "\n";
        if (it.submenu) Vuelca(*it.submenu, depth + 1, out);
    }
}

std::string Vuelca(const TVectorComandas& m)
{
    std::string out;
    Vuelca(m, 0, out);
    return out;
}

// The menu writer's sample: a sub-menu, a default item, keys, extra values and icons.
TVectorComandas* Muestra()
{
    auto* m = new TVectorComandas();
    auto* sub = new TVectorComandas();
    sub->Anyade_Comanda(C(401), false, "Open", nullptr, "open");
    sub->Anyade_Comanda(Command_General_10, false);
    m->Anyade_Popup("Files", sub);
    m->Anyade_Comanda(C(117), true, nullptr, "x y", "ico");
    (*m)[1].tecla = 113;
    (*m)[1].extra = -7;
    return m;
}

class MenusTest : public DatosFixture {
protected:
    // Writes data/<rel> (a file of the program folder) with the menu writer and its arguments;
    // answers what --dump printed.
    std::string Escribe_Menu(const std::string& rel, const std::string& args)
    {
        return RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/write_menu.py " + Host("data/" + rel) + " " +
                          args + " --dump");
    }
    // Reads the program folder's file rel into m.
    static bool Lee(TVectorComandas& m, const std::string& rel, DString& error)
    {
        return m.Lee(TStringNomFitx(("\\OrvexSkyrel\\" + rel).c_str()), error);
    }
};

// ---- building menus in code

TEST_F(MenusTest, ItemsAddCopyAndLookUpAsMenusExpect)
{
    TVectorComandas m;
    m.Anyade_Comanda(C(301), true);
    m.Anyade_Comanda(C(302), true, "Second");
    m.Anyade_Comanda_norep(C(301));
    m.Anyade_Comanda_norep(C(303));
    EXPECT_EQ(Vuelca(m), "0|301|0|||0|0|\n0|302|0||Second|1|0|\n0|303|0|||0|0|\n");
    EXPECT_EQ(m.GetComandaDefault(), C(302));
    EXPECT_EQ(TVectorComandas().GetComandaDefault(), Command_Ninguna);
    m[2].tecla = 0x2071;
    EXPECT_EQ(m.Busca_Tecla_Comm(C(303)), 0x2071);
    EXPECT_EQ(m.Busca_Tecla_Comm(C(999)), 0);
    EXPECT_EQ(m.Busca(C(999)), -1);

    // A caption wins; without one the command's own text shows, empty for a command without text.
    EXPECT_STREQ(m[1].Nombre().c_str(), "Second");
    DString propio;
    NomComanda(C(301), propio);
    EXPECT_STREQ(m[0].Nombre().c_str(), propio.c_str());
    EXPECT_STREQ(TItemComanda(C(307)).Nombre().c_str(), "");
}

TEST_F(MenusTest, ACommandSetGoesAfterASeparatorUnlessAllAreThere)
{
    TVectorComandas m;
    for (int c : {301, 302, 303}) m.Anyade_Comanda(C(c), false);
    TVectorComandas presentes;
    for (int c : {303, 301}) presentes.Anyade_Comanda(C(c), false);
    EXPECT_FALSE(m.Anyade_Cjto_Comandas(presentes));
    EXPECT_EQ(Vuelca(m), "0|301|0|||0|0|\n0|302|0|||0|0|\n0|303|0|||0|0|\n");

    TVectorComandas nuevos;
    for (int c : {304, 301}) nuevos.Anyade_Comanda(C(c), false);
    EXPECT_TRUE(m.Anyade_Cjto_Comandas(nuevos));
    EXPECT_EQ(Vuelca(m), "0|302|0|||0|0|\n0|303|0|||0|0|\n0|10|0|||0|0|\n0|304|0|||0|0|\n0|301|0|||0|0|\n");
}

TEST_F(MenusTest, AssignmentAppendsDeepCopiesAndAsignaLeavesExtraAndIcon)
{
    std::unique_ptr<TVectorComandas> muestra(Muestra());
    TVectorComandas copia("SkMenuPPC.rkd", false);
    copia.Anyade_Comanda(C(506), false);
    copia = *muestra;
    // The item held before stays in front; the name and flags are the other's.
    EXPECT_EQ(Vuelca(copia), "0|506|0|||0|0|\n" + Vuelca(*muestra));
    EXPECT_STREQ(copia.Nombre_Fichero().c_str(), "");
    EXPECT_FALSE(copia.Conserva_Nombre());
    // The copy's sub-menu is its own.
    ASSERT_NE(copia[1].submenu, nullptr);
    EXPECT_NE(copia[1].submenu, (*muestra)[0].submenu);
    (*muestra)[0].submenu->Vacia(true);
    EXPECT_EQ(copia[1].submenu->Num(), 2);

    // A vector copied onto itself copies its items once.
    TVectorComandas solo;
    solo.Anyade_Comanda(C(301), false);
    const TVectorComandas& misma = solo;
    solo = misma;
    EXPECT_EQ(solo.Num(), 2);

    std::unique_ptr<TVectorComandas> otra(Muestra());
    TVectorComandas asignada;
    asignada.Anyade_Comanda(C(506), false);
    asignada.Asigna(*otra);
    EXPECT_EQ(Vuelca(asignada), "0|-1|0||Files|0|0|\n1|401|0||Open|0|0|\n1|10|0|||0|0|\n0|117|113|x y||1|0|\n");
}

// ---- key files

TEST_F(MenusTest, KeysOfDigitsLettersPadDigitsAndF1AreRefused)
{
    const struct {
        int32_t tecla;
        bool ok;
    } casos[] = {
        {0, true},       {47, true},   {48, false},         {57, false},         {58, true},     {64, true},
        {65, false},     {90, false},  {91, true},          {95, true},          {96, false},    {105, false},
        {106, true},     {111, true},  {112, false},        {113, true},         {0x2000 | 65, false},
        {0x2000 | 112, false},         {0x2000 | 113, true}, {-1, true},         {INT_MAX, true}, {0x2000, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecla);
        TVectorComandas m;
        m.Anyade_Comanda(C(301), false);
        m[0].tecla = c.tecla;
        DString error("before");
        EXPECT_EQ(m.Verifica_Teclas_Ok(error), c.ok);
        if (c.ok) {
            EXPECT_STREQ(error.c_str(), "before");
        }
    }
}

TEST_F(MenusTest, AKeyFileWithBadKeysNamesTheLastOffendingCommand)
{
    Escribe_Menu("SkKeysPPC.rkd", "--version 6 --keys " + std::to_string(0x2000 | 65) + ",113,-1,2147483647,49");
    TVectorComandas teclas(kFicheroTeclas, true);
    DString error;
    // Reading takes any key; the check refuses 0x2000|65 (command 101) and 49 (command 105).
    ASSERT_TRUE(Lee(teclas, "SkKeysPPC.rkd", error)) << error.c_str();
    EXPECT_EQ(teclas.Busca_Tecla_Comm(C(102)), 113);
    EXPECT_EQ(teclas.Busca_Tecla_Comm(C(104)), INT_MAX);
    EXPECT_FALSE(teclas.Verifica_Teclas_Ok(error));
    DString texto;
    NomComanda(C(105), texto);
    EXPECT_EQ(std::string(error.c_str()), std::string(kErrorTeclas) + texto.c_str());
}

// ---- binary menus

TEST_F(MenusTest, EveryBinaryVersionReadsTheWritersItems)
{
    for (int version = -1; version <= kVersionMenuMax; ++version) {
        SCOPED_TRACE(version);
        const std::string esperado = Escribe_Menu("m.rkd", "--version " + std::to_string(version) + " --header 77");
        TVectorComandas m;
        DString error;
        ASSERT_TRUE(Lee(m, "m.rkd", error)) << error.c_str();
        EXPECT_EQ(Vuelca(m), esperado);
        // Only versions 5 and 6 carry the header value before the count.
        EXPECT_EQ(m.Valor_Cabecera(), version >= 5 ? 77 : 0);
        EXPECT_FALSE(m.Modificado());
    }
    // A version 1 file has no names: items show their commands' own texts.
    Escribe_Menu("v1.rkd", "--version 1");
    TVectorComandas v1;
    DString error;
    ASSERT_TRUE(Lee(v1, "v1.rkd", error));
    DString propio;
    NomComanda(C(117), propio);
    EXPECT_STREQ(v1[1].Nombre().c_str(), propio.c_str());
    // 2^31 is a negative version: the oldest form.
    const std::string viejo = Escribe_Menu("big.rkd", "--version 2147483648");
    TVectorComandas grande;
    ASSERT_TRUE(Lee(grande, "big.rkd", error)) << error.c_str();
    EXPECT_EQ(Vuelca(grande), viejo);
}

TEST_F(MenusTest, ANewerVersionIsRefusedAndTheItemsStay)
{
    Escribe_Menu("v7.rkd", "--version 7");
    TVectorComandas m;
    m.Anyade_Comanda(C(506), false);
    DString error;
    EXPECT_FALSE(Lee(m, "v7.rkd", error));
    EXPECT_EQ(std::string(error.c_str()),
              std::string("\\OrvexSkyrel\\v7.rkd v1 ") + Texto_Idioma_GPS(kIdiVersionDesconocida));
    EXPECT_EQ(Vuelca(m), "0|506|0|||0|0|\n");
    EXPECT_TRUE(m.Modificado());
}

TEST_F(MenusTest, DamagedBinaryMenusFailAsUndefinedErrors)
{
    const std::string casos[] = {"--count -1", "--count 1001", "--string-past-end", "--cut 3", "--cut 0"};
    for (const std::string& args : casos) {
        SCOPED_TRACE(args);
        Escribe_Menu("bad.rkd", "--version 6 " + args);
        TVectorComandas m;
        DString error;
        EXPECT_FALSE(Lee(m, "bad.rkd", error));
        EXPECT_STREQ(error.c_str(), kErrorLeeMenu);
        EXPECT_EQ(m.Num(), 0);
    }
    // Any non-zero has-submenu byte is true.
    const std::string esperado = Escribe_Menu("two.rkd", "--version 6 --submenu-byte 2");
    TVectorComandas m;
    DString error;
    ASSERT_TRUE(Lee(m, "two.rkd", error)) << error.c_str();
    EXPECT_EQ(Vuelca(m), esperado);
}

// A file cut anywhere fails, keeping the whole items read before the cut.
TEST_F(MenusTest, AMenuCutAtAnyByteKeepsTheItemsReadBeforeIt)
{
    const std::string esperado = Escribe_Menu("full.rkd", "--version 6 --header 5");
    const std::string entero = Read("data/full.rkd");
    ASSERT_GT(entero.size(), 100u);
    size_t previos = 0;
    for (size_t n = 0; n < entero.size(); ++n) {
        SCOPED_TRACE(n);
        Write("data/cut.rkd", entero.substr(0, n));
        TVectorComandas m;
        DString error;
        ASSERT_FALSE(Lee(m, "cut.rkd", error));
        ASSERT_STREQ(error.c_str(), kErrorLeeMenu);
        const std::string leido = Vuelca(m);
        ASSERT_EQ(esperado.compare(0, leido.size(), leido), 0) << leido;
        ASSERT_GE(size_t(m.Num()), previos);
        previos = size_t(m.Num());
    }
    EXPECT_EQ(previos, 3u);  // the last of the four items is the one cut
}

TEST_F(MenusTest, SubMenusNestDeeperThan32LevelsAreRefused)
{
    const std::string esperado = Escribe_Menu("d32.rkd", "--version 6 --depth 32");
    TVectorComandas m;
    DString error;
    ASSERT_TRUE(Lee(m, "d32.rkd", error)) << error.c_str();
    EXPECT_EQ(Vuelca(m), esperado);
    // 33 levels, and a megabyte of nesting that would exhaust the stack.
    for (const char* depth : {"33", "60000"}) {
        SCOPED_TRACE(depth);
        Escribe_Menu("deep.rkd", std::string("--version 6 --depth ") + depth + " > /dev/null");
        TVectorComandas d;
        EXPECT_FALSE(Lee(d, "deep.rkd", error));
        EXPECT_STREQ(error.c_str(), kErrorLeeMenu);
        EXPECT_EQ(d.Num(), 0);
    }
    // Read straight from the file, the vector's own error is thrown.
    Escribe_Menu("d33.rkd", "--version 3 --depth 33");
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\OrvexSkyrel\\d33.rkd", kFichLee | kFichBinario | kFichVersion));
    TVectorComandas d;
    try {
        d.Lee_Vector(f);
        ADD_FAILURE() << "not thrown";
    } catch (const char* e) {
        EXPECT_STREQ(e, kErrorLeeVector);
    }
}

// ---- XML menus

TEST_F(MenusTest, XmlMenusReadElementsAndAttributesAlike)
{
    std::filesystem::copy_file(ORVEX_SOURCE_DIR "/tests/data/menus/forms.cxml", Host("data/forms.CXML"));
    TVectorComandas m;
    DString error;
    // The extension is told without case.
    ASSERT_TRUE(Lee(m, "forms.CXML", error)) << error.c_str();
    EXPECT_EQ(Vuelca(m),
              "0|402|0|a|b||0|0|open\n"
              "0|-1|0||Tools|0|0|\n"
              "1|301|0||Maps & more|0|0|\n"
              "1|0|0|||0|0|\n"
              "1|-1|0||Deeper|0|0|\n"
              "2|2147483647|0|||0|0|\n"
              "0|-1|0||Empty caption|0|0|\n");
    EXPECT_FALSE(m.Modificado());
}

TEST_F(MenusTest, MalformedXmlMenusFail)
{
    const struct {
        const char* texto;
        const char* error;
    } casos[] = {
        {"<Menu><Item command=\"301\"></Menu>", "Err4"},
        {"<Menu><Item command=\"301\"/>", "EOF"},
        {"<Menus><Item command=\"301\"/></Menus>", "The root element is not Menu: Menus"},
        {"", "EOF"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        Write("data/bad.cxml", c.texto);
        TVectorComandas m;
        DString error;
        EXPECT_FALSE(Lee(m, "bad.cxml", error));
        EXPECT_NE(std::string(error.c_str()).find(c.error), std::string::npos) << error.c_str();
        EXPECT_TRUE(m.Modificado());
    }
}

// ---- finding the menu file

class MenusBusquedaTest : public MenusTest {
protected:
    void SetUp() override
    {
        MenusTest::SetUp();
        MakeDir("data/symbols/skins/default.rskin");
        TArchivoMultipleReadR::Crea_Global();
    }
    void TearDown() override
    {
        // The reader and its list go as the facade ends them; the list is made again as at load.
        TArchivoMultipleReadR::Destruye_Global();
        for (int i = 0; i < Num_Pasos_Globales; ++i)
            if (Tabla_Globales[i].paso == 48) Tabla_Globales[i].crea();
        MenusTest::TearDown();
    }
    // A one-item XML menu of that command.
    static std::string Xml(int command) { return "<Menu><Item command=\"" + std::to_string(command) + "\"/></Menu>"; }
    // The commands of the menu, in order.
    static std::vector<int> Comandas(const TVectorComandas& m)
    {
        std::vector<int> out;
        for (int i = 0; i < m.Num(); ++i) out.push_back(m[i].comanda);
        return out;
    }
};

TEST_F(MenusBusquedaTest, TheSkinFolderComesFirstThenXmlThenBinaryForms)
{
    using V = std::vector<int>;
    Escribe_Menu("SkMenuPPC.rkm", "--version 6 --keys 0 > /dev/null");  // command 101
    Escribe_Menu("SkMenuPPC.rkd", "--version 6 --keys 0,0 > /dev/null");  // 101, 102
    Write("data/SkMenuPPC.cxml", Xml(301));
    Escribe_Menu("symbols/skins/default.rskin/SkMenuPPC.rkd", "--version 2 --keys 0,0,0 > /dev/null");
    const struct {
        const char* quita;  // removed before the read
        V comandas;
    } pasos[] = {
        {nullptr, V{101, 102, 103}},
        {"data/symbols/skins/default.rskin/SkMenuPPC.rkd", V{301}},
        {"data/SkMenuPPC.cxml", V{101, 102}},
        {"data/SkMenuPPC.rkd", V{101}},
    };
    for (const auto& p : pasos) {
        if (p.quita) std::filesystem::remove(Host(p.quita));
        SCOPED_TRACE(p.comandas.size());
        TVectorComandas m(kFicheroMenu, true);
        DString error;
        ASSERT_TRUE(m.Lee(error)) << error.c_str();
        EXPECT_EQ(Comandas(m), p.comandas);
        EXPECT_STREQ(m.Nombre_Fichero().c_str(), "\\OrvexSkyrel\\SkMenuPPC.rkd");
        EXPECT_FALSE(m.Modificado());
    }
    // Nothing left: the last attempt's error.
    std::filesystem::remove(Host("data/SkMenuPPC.rkm"));
    TVectorComandas m(kFicheroMenu, true);
    DString error;
    EXPECT_FALSE(m.Lee(error));
    EXPECT_STREQ(error.c_str(), Mensaje_Fichero(kIdiNoSeAbreFichero, "\\OrvexSkyrel\\SkMenuPPC.rkm").c_str());
    EXPECT_TRUE(m.Modificado());
}

TEST_F(MenusBusquedaTest, APackedSkinIsReadLikeAFolder)
{
    const std::string esperado = Escribe_Menu("packed-menu.rkd", "--version 5 --header 3");
    RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/write_container.py " +
               Host("data/symbols/skins/packed.rskin") + " --file SkMenuPPC2.rkd " + Host("data/packed-menu.rkd") +
               " --text skin.xml '<skin/>'");
    Write("data/SkMenuPPC2.cxml", Xml(301));
    config->Windows.UISkin_Name = "packed.rskin";
    TVectorComandas m(kFicheroMenu2, true);
    DString error;
    ASSERT_TRUE(m.Lee(error)) << error.c_str();
    EXPECT_EQ(Vuelca(m), esperado);
    EXPECT_EQ(m.Valor_Cabecera(), 3);
}

// ---- the shipped menus

// The main menu and the second menu that the program ships load into the engine's menus from
// the program folder; every item names a command of the command table.
TEST_F(MenusTest, TheShippedMenusLoadIntoTheEnginesMenus)
{
    for (const char* f : {"SkMenuPPC.cxml", "SkMenuPPC2.cxml"})
        std::filesystem::copy_file(std::string(ORVEX_SHIPPED_DATA_DIR) + "/" + f, Host(std::string("shipped/") + f));
    DString error;
    ASSERT_TRUE(Menu_Comandas->Lee(error)) << error.c_str();
    ASSERT_TRUE(Menu_Comandas2->Lee(error)) << error.c_str();
    // The four map commands that the off-road toolbar shows as icons, then the sub-menus.
    std::vector<int> comandas;
    std::vector<std::string> titulos;
    for (int i = 0; i < Menu_Comandas->Num(); ++i) {
        const TItemComanda& it = (*Menu_Comandas)[i];
        if (it.comanda == Command_Ninguna)
            titulos.push_back(it.nombre.c_str());
        else
            comandas.push_back(it.comanda);
    }
    EXPECT_EQ(comandas, (std::vector<int>{101, 102, 106, 105}));
    EXPECT_EQ(titulos, (std::vector<std::string>{"Files", "View", "Moving map", "Maps", "Data"}));
    // The second menu: the recent and saved destinations, then the options, which open the
    // shipped options definition.
    EXPECT_EQ(Menu_Comandas2->Busca(Command_MovingMap_Historico), 0);
    EXPECT_EQ(Menu_Comandas2->Busca(Command_MovingMap_MyDestinations), 1);
    EXPECT_EQ(Menu_Comandas2->Busca(Command_Archivo_Opciones), 2);
    EXPECT_STREQ((*Menu_Comandas2)[2].param.c_str(), "options.cxml");
    EXPECT_EQ(Menu_Comandas2->Busca(Command_Archivo_Salir), Menu_Comandas2->Num() - 1);
    // Every command is one the table knows.
    std::function<void(const TVectorComandas&)> revisa = [&](const TVectorComandas& m) {
        for (int i = 0; i < m.Num(); ++i) {
            if (m[i].submenu) {
                revisa(*m[i].submenu);
                continue;
            }
            DString texto;
            NomComanda(m[i].comanda, texto);
            EXPECT_STRNE(texto.c_str(), "!!!!") << m[i].comanda;
        }
    };
    revisa(*Menu_Comandas);
    revisa(*Menu_Comandas2);
    Menu_Comandas->Vacia(true);
    Menu_Comandas2->Vacia(true);
}

TEST(MenusXmlTest, TheShippedMenusAndTheFixturesAreWellFormedForXmllint)
{
    if (!ToolExists("xmllint")) GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(RunCommand("xmllint --noout " ORVEX_SOURCE_DIR "/data/SkMenuPPC.cxml " ORVEX_SOURCE_DIR
                         "/data/SkMenuPPC2.cxml " ORVEX_SOURCE_DIR "/tests/data/menus/forms.cxml 2>&1"),
              "");
}

// A menu file's name is kept, or takes the letter L before its extension.
TEST(TVectorComandasTest, TheFileNameTakesAnLBeforeItsExtensionUnlessKept)
{
    struct Caso {
        const char* nombre;
        bool conserva;
        const char* esperado;
    };
    const Caso casos[] = {
        {"SkMenuPPC.rkd", true, "SkMenuPPC.rkd"},
        {"SkMenuPPC.rkd", false, "SkMenuPPCL.rkd"},
        {"SkMenuPPC2.a.rkd", false, "SkMenuPPC2.aL.rkd"},
        {"menu", false, "menuL"},
        {nullptr, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        const TVectorComandas menu(c.nombre, c.conserva);
        EXPECT_STREQ(menu.Nombre_Fichero().c_str(), c.esperado);
        EXPECT_EQ(menu.Num(), 0);
        EXPECT_EQ(menu.Conserva_Nombre(), c.conserva);
    }
    EXPECT_STREQ(TVectorComandas().Nombre_Fichero().c_str(), "");
}

}  // namespace
