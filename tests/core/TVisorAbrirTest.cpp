// Opening files into the view: names with parameters, programs and libraries named as files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "VisorFixture.h"
#include "core/TConjuntoFicheros.h"
#include "core/Tipos_Fichero.h"
#include "platform/library/Library.h"
#include "platform/library/LibrarySwitchFake.h"

namespace {

struct Partes {
    const char* texto;
    const char* nombre;
    const char* parametros;
};

}  // namespace

TEST(SeparaParametrosTest, QuotedNamesCarryTheirParameters)
{
    const Partes casos[] = {
        {"\"prog.dll\"Run 12 34", "prog.dll", "Run 12 34"},
        {"\"prog.dll\" Run 12 34", "prog.dll", " Run 12 34"},
        {"\"a b.exe\"", "a b.exe", ""},
        {"\"a\"x", "\"a\"x", ""},
        {"\"ab\"x", "ab", "x"},
        {"\"\"", "\"\"", ""},
        {"\"", "\"", ""},
        {"plain.gpx", "plain.gpx", ""},
        {"x\"y.dll\"z", "x\"y.dll\"z", ""},
        {"", "", ""},
    };
    for (const Partes& c : casos) {
        TStringNomFitx nombre;
        DString parametros;
        Separa_Parametros(c.texto, nombre, parametros);
        EXPECT_STREQ(nombre.c_str(), c.nombre) << c.texto;
        EXPECT_STREQ(parametros.c_str(), c.parametros) << c.texto;
    }
    const Partes funciones[] = {
        {"Run 12 34", "Run", "12 34"},
        {" Run 12 34", " Run 12 34", ""},
        {"Run", "Run", ""},
        {"Run ", "Run", ""},
        {"", "", ""},
    };
    for (const Partes& c : funciones) {
        DString funcion, argumento;
        TVisor_Velantis_Comun::Separa_Funcion(DString(c.texto), funcion, argumento);
        EXPECT_STREQ(funcion.c_str(), c.nombre) << c.texto;
        EXPECT_STREQ(argumento.c_str(), c.parametros) << c.texto;
    }
}

class VisorAbrirTest : public VisorFixture {
protected:
    void SetUp() override
    {
        VisorFixture::SetUp();
        std::filesystem::create_directory(Host("lib"));
        std::filesystem::copy_file(std::string(ORVEX_TEST_PLUGINS_DIR) + "/prog.so", Host("lib/prog.so"));
        plat::SetLibraryFolder(Host("lib"));
    }
    void TearDown() override
    {
        plat::SetLibraryFolder("");
        VisorFixture::TearDown();
    }
};

// A library named as a file is the installed module of that name, whatever folder the name
// gives; its function gets the argument text; a module elsewhere under another name is refused.
TEST_F(VisorAbrirTest, LibrariesNamedAsFilesCallTheirFunction)
{
    // The test holds the module loaded, so that what its function kept can be read afterwards.
    const plat::LibraryHandle propia = plat::LoadLibrary(u"prog.dll");
    ASSERT_NE(propia, nullptr);
    const auto ultimo = plat::GetProcAddressAs<const char* (*)()>(propia, "Ultimo");
    const auto llamadas = plat::GetProcAddressAs<int (*)()>(propia, "Llamadas");
    ASSERT_NE(ultimo, nullptr);

    EXPECT_FALSE(visor->Abre_Archivo(TStringNomFitx("\"\\My Documents\\prog.dll\"Run 12 34"), true, -1, nullptr, TVisor_Velantis_Comun::kAperturaUsuario));
    EXPECT_STREQ(ultimo(), "12 34");
    EXPECT_EQ(llamadas(), 1);
    EXPECT_TRUE(preguntas.empty());

    EXPECT_FALSE(visor->Abre_Archivo(TStringNomFitx("\"prog.dll\"Run"), true, -1, nullptr, TVisor_Velantis_Comun::kAperturaUsuario));
    EXPECT_STREQ(ultimo(), "");
    EXPECT_EQ(llamadas(), 2);

    EXPECT_FALSE(visor->Abre_Archivo(TStringNomFitx("\"prog.dll\" Run 12 34"), true, -1, nullptr, TVisor_Velantis_Comun::kAperturaUsuario));
    EXPECT_EQ(llamadas(), 2);
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0], "Cannot Load DLL function:  Run 12 34");
    EXPECT_EQ(estilos[0], 16);

    // A copy of the module in the data folder, under another name, is not loaded.
    std::filesystem::copy_file(Host("lib/prog.so"), Host("data/other.dll"));
    EXPECT_FALSE(visor->Abre_Archivo(TStringNomFitx("\"\\OrvexSkyrel\\other.dll\"Run x"), true, -1, nullptr, TVisor_Velantis_Comun::kAperturaUsuario));
    ASSERT_EQ(preguntas.size(), 2u);
    EXPECT_EQ(preguntas[1], "Cannot Load DLL: \\OrvexSkyrel\\other.dll");
    EXPECT_EQ(llamadas(), 2);
    plat::FreeLibrary(propia);
}

// A program named as a file is started with its parameter text split into arguments.
TEST_F(VisorAbrirTest, ProgramsNamedAsFilesStartWithTheirParameters)
{
    const std::string salida = Host("args.txt");
    {
        std::ofstream script(Host("data/stub.exe"));
        script << "#!/bin/sh\nprintf '[%s]' \"$@\" > '" << salida << ".tmp'\nmv '" << salida << ".tmp' '" << salida
               << "'\n";
    }
    chmod(Host("data/stub.exe").c_str(), 0755);
    EXPECT_FALSE(visor->Abre_Archivo(TStringNomFitx("\"\\OrvexSkyrel\\stub.exe\"-a \"b c\" $x;y"), true, -1, nullptr, TVisor_Velantis_Comun::kAperturaUsuario));
    for (int i = 0; i < 500 && !std::filesystem::exists(salida); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Read("args.txt"), "[-a][b c][$x;y]");
    EXPECT_TRUE(preguntas.empty());
}

// The workspace holds the view and the tracks with a file of their own; without a view nothing
// is written.
TEST_F(VisorAbrirTest, TheWorkspaceKeepsTheViewAndTheFilesOfTheDocument)
{
    DString error;
    TPuntoGrados sw, ne;
    sw.x = 2.0;
    sw.y = 41.3;
    ne.x = 2.3;
    ne.y = 41.5;
    TPuntoCoord a, b;
    a.Set_Grados(sw);
    b.Set_Grados(ne);
    visor->Mapa_Vacio_Extension(TRectCoord(a, b), nullptr);
    dc->Ajusta_A_Rectangulo(TRectCoord(a, b), false);
    Write("root/kept.trk");
    Write("root/unsaved.trk");
    Track("\\kept.trk", false, true);
    Track("\\unsaved.trk", false, true)->Marca_No_Guardado();
    ASSERT_TRUE(visor->Guarda_Conjunto(TStringNomFitx("\\w.cjt"), error)) << error.c_str();

    TConjuntoFicheros c;
    ASSERT_TRUE(c.Lee(TStringNomFitx("\\w.cjt"), error)) << error.c_str();
    ASSERT_EQ(c.tracks.Num(), 1);
    EXPECT_STREQ(c.tracks[0].c_str(), "\\kept.trk");
    EXPECT_EQ(c.mapas.Num(), 0) << "the empty placeholder map is no file";
    EXPECT_EQ(c.modo_3d, 0);
    ASSERT_TRUE(c.estado_vista);
    TPuntoCoord centro;
    ASSERT_TRUE(visor->Posicion_Centro(centro));
    EXPECT_TRUE(c.rect_vista.Contiene(centro));

    std::filesystem::remove(Host("root/w.cjt"));
    dc->Libera_Proyeccion();
    EXPECT_FALSE(visor->Guarda_Conjunto(TStringNomFitx("\\w.cjt"), error));
    EXPECT_FALSE(std::filesystem::exists(Host("root/w.cjt")));
}
