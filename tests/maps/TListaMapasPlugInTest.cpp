// The plug-in host over real plug-in modules (built beside the tests from plugins/TestPlugIn.c),
// copied into a library folder of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ListaPlugInsFixture.h"
#include "data/PlugInInterfaz.h"

namespace {

namespace fs = std::filesystem;

// A PNG reader and a module declaring nothing both load: the PNG check passes, every module gets
// the temporary folder and Init, and closing calls Close of each before unloading.
TEST_F(TListaMapasPlugInTest, LoadsThePngReaderAndAModuleDeclaringNothing)
{
    Instala("PNG");
    Instala("Nada");
    DString error("stale");
    EXPECT_TRUE(lista.Init_PlugIns(error));
    EXPECT_STREQ(error.c_str(), "");
    ASSERT_EQ(lista.Num_PlugIns(), 2);
    EXPECT_TRUE(lista.Lee_Tipo("a.png"));
    EXPECT_TRUE(lista.Lee_Tipo("\\Maps\\B.PNG"));
    EXPECT_FALSE(lista.Lee_Tipo("a.jpg"));
    EXPECT_FALSE(lista.Lee_Tipo("png"));
    const TFormatMapaPlugIn* png = lista.Busca_PlugIn(PLUGIN_RASTER, "x.png");
    ASSERT_NE(png, nullptr);
    EXPECT_STREQ(png->Nombre_Fichero().c_str(), "OrvexPlugIn_PNG.dll");
    EXPECT_STREQ(png->Version_Str().c_str(), "test PNG");
    EXPECT_EQ(png->Version_Priv(), 7);
    VectorP<TTipotFitxPlugIn> imagenes;
    lista.Tipos_Declarados(PLUGIN_RASTER, imagenes);
    ASSERT_EQ(imagenes.Num(), 1);
    EXPECT_STREQ(imagenes[0].descripcion.c_str(), "PNG image");
    EXPECT_FALSE(imagenes[0].flag);
    const std::vector<std::string> cargas = {"Nada init", "Nada temp", "PNG init", "PNG temp"};
    std::vector<std::string> vistas = Llamadas();
    std::sort(vistas.begin(), vistas.end());
    EXPECT_EQ(vistas, cargas);

    lista.Cierra_Todos();
    EXPECT_EQ(lista.Num_PlugIns(), 0);
    EXPECT_FALSE(lista.Lee_Tipo("a.png"));
    vistas = Llamadas();
    ASSERT_EQ(vistas.size(), 6u);
    EXPECT_EQ(std::count(vistas.begin() + 4, vistas.end(), "PNG close"), 1);
    EXPECT_EQ(std::count(vistas.begin() + 4, vistas.end(), "Nada close"), 1);
}

// Without a PNG reader the check fails (start-up stops on it); an empty folder loads nothing.
TEST_F(TListaMapasPlugInTest, NoPngReaderWithoutAModuleDeclaringIt)
{
    DString error;
    EXPECT_TRUE(lista.Init_PlugIns(error));
    EXPECT_EQ(lista.Num_PlugIns(), 0);
    Instala("Nada");
    EXPECT_TRUE(lista.Init_PlugIns(error));
    EXPECT_EQ(lista.Num_PlugIns(), 1);
    EXPECT_FALSE(lista.Lee_Tipo("a.png"));
}

// Each bad module gives its text, is unloaded, and the others go on loading. A module whose
// Init refused it is never closed.
TEST_F(TListaMapasPlugInTest, EachBadModuleGivesItsTextAndStartUpGoesOn)
{
    struct Caso {
        const char* nombre;
        const char* texto;
    };
    const Caso casos[] = {
        {"Basura", "Error in LoadLibrary 193"},
        {"SinFunciones", "Error: Function OrvexPlugIn_Version not found."},
        {"Version5", "Error: This PlugIn is compatible with an older version of Velantis."},
        {"InitFalla", "Error Initializing."},
        {"TiposNulos", "Error in function Ptr_OrvexPlugIn_GetTipoArchivos."},
        {"SinZona", "Error: Raster functions not found."},  // images declared, no OrvexPlugIn_Abre_Zona
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        fs::remove_all(top + "/lib");
        fs::create_directory(top + "/lib");
        if (std::string(c.nombre) == "Basura") std::ofstream(top + "/lib/OrvexPlugIn_Basura.so") << "not a module\n";
        else Instala(c.nombre);
        DString error;
        EXPECT_FALSE(lista.Init_PlugIns(error));
        EXPECT_EQ(std::string(error.c_str()), Linea(c.nombre, c.texto));
        EXPECT_EQ(lista.Num_PlugIns(), 0);
    }
    fs::remove_all(top + "/lib");
    fs::create_directory(top + "/lib");
    std::ofstream(top + "/lib/OrvexPlugIn_Basura.so") << "not a module\n";
    for (const Caso& c : casos)
        if (std::string(c.nombre) != "Basura") Instala(c.nombre);
    Instala("PNG");
    DString error;
    EXPECT_FALSE(lista.Init_PlugIns(error));
    EXPECT_EQ(lista.Num_PlugIns(), 1);
    EXPECT_TRUE(lista.Lee_Tipo("a.png"));
    const std::string todo = error.c_str();
    for (const Caso& c : casos) {
        EXPECT_NE(todo.find(Linea(c.nombre, c.texto)), std::string::npos) << todo;
    }
    EXPECT_EQ(std::count(todo.begin(), todo.end(), '\n'), 6);
    lista.Cierra_Todos();
    for (const std::string& l : Llamadas()) EXPECT_NE(l, "InitFalla close");
}

// The type list: triples only, kind = code modulo 1000, flagged for 1000 to 1999; unknown kinds,
// codes that are no number and a trailing part triple are dropped.
TEST_F(TListaMapasPlugInTest, TypeListsDeclareTypesByKind)
{
    Instala("Mixto");
    Instala("Roto");
    DString error;
    ASSERT_TRUE(lista.Init_PlugIns(error)) << error.c_str();
    ASSERT_EQ(lista.Num_PlugIns(), 2);
    EXPECT_TRUE(lista.Puede_Leer(PLUGIN_RASTER, "a.rwms", true));   // 1001: flagged raster
    EXPECT_TRUE(lista.Puede_Leer(PLUGIN_MAPA, "a.RWMS"));           // 2: map
    EXPECT_TRUE(lista.Puede_Leer(PLUGIN_RASTER, "a.til"));          // 2001: raster, not flagged
    EXPECT_FALSE(lista.Puede_Leer(PLUGIN_RASTER, "a.til", true));
    EXPECT_FALSE(lista.Puede_Leer(4, "a.ign"));                     // kind 4 is not kept
    EXPECT_EQ(lista.PlugIn(0).Tipos(4), nullptr);
    EXPECT_TRUE(lista.Puede_Leer(PLUGIN_GPS, "x.log1"));
    EXPECT_TRUE(lista.Can_Read_Wpts("a.pts"));
    const TFormatMapaPlugIn* roto = lista.Busca_PlugIn(PLUGIN_WPTS, "a.pts");
    ASSERT_NE(roto, nullptr);
    EXPECT_STREQ(roto->Nombre_Fichero().c_str(), "OrvexPlugIn_Mixto.dll");  // the first in list order
    const TFormatMapaPlugIn& r = lista.PlugIn(1);
    EXPECT_STREQ(r.Nombre_Fichero().c_str(), "OrvexPlugIn_Roto.dll");
    int declarados = 0;
    for (int kind : TFormatMapaPlugIn::kFamilias) declarados += r.Tipos(kind)->Num();
    EXPECT_EQ(declarados, 1);  // only 9|Points|pts
    EXPECT_TRUE(r.Declara(PLUGIN_WPTS, "PTS"));
    EXPECT_FALSE(r.Declara(PLUGIN_RASTER, "cut"));
}

// A module already loaded is skipped by a later scan, also under a name that differs in case.
TEST_F(TListaMapasPlugInTest, ALoadedModuleIsNotLoadedTwice)
{
    Instala("PNG");
    DString error;
    ASSERT_TRUE(lista.Init_PlugIns(error));
    Instala("PNG", "OrvexPlugIn_png.so");
    ASSERT_TRUE(lista.Init_PlugIns(error));
    EXPECT_EQ(lista.Num_PlugIns(), 1);
    const std::vector<std::string> vistas = Llamadas();
    EXPECT_EQ(std::count(vistas.begin(), vistas.end(), "PNG init"), 1);
}

// Waypoint files: the host the engine installs answers for kind 9; a plug-in without a waypoint
// entry point says so.
TEST_F(TListaMapasPlugInTest, WaypointFilesGoThroughTheInstalledHost)
{
    ASSERT_NE(Lista_PlugIns, nullptr);
    EXPECT_EQ(Servidor_PlugIns(), static_cast<TServidorPlugIns*>(Lista_PlugIns));
    Instala("Mixto");
    DString error, texto;
    ASSERT_TRUE(lista.Init_PlugIns(error));
    TPeticionPlugIn peticion{20, nullptr, nullptr};
    EXPECT_FALSE(lista.PlugIn_Lee_Wpts("a.gpx", texto, error, peticion));
    EXPECT_STREQ(error.c_str(), "There is No plugIn for this extension");
    EXPECT_FALSE(lista.PlugIn_Lee_Wpts("a.pts", texto, error, peticion));
    EXPECT_STREQ(error.c_str(), "OrvexPlugIn_Read_Wpts not present");
}

// A plug-in hands the waypoints back as text through the host's receiver (its last answer wins),
// or its error text.
TEST_F(TListaMapasPlugInTest, APlugInReadsWaypointsAsText)
{
    Instala("Puntos");
    DString error, texto;
    ASSERT_TRUE(lista.Init_PlugIns(error));
    TPeticionPlugIn peticion{20, nullptr, nullptr};
    EXPECT_TRUE(lista.PlugIn_Lee_Wpts("\\Docs\\a.pts", texto, error, peticion));
    EXPECT_STREQ(texto.c_str(), "WPTS \\Docs\\a.pts");
    texto = "";
    EXPECT_FALSE(lista.PlugIn_Lee_Wpts("b.bad", texto, error, peticion));
    EXPECT_STREQ(error.c_str(), "cannot read");
    EXPECT_STREQ(texto.c_str(), "");
}

}  // namespace
