// The plug-in host's raster wrappers over the raster test module (plugins/RasterPrueba.cpp): open,
// zones by result, zone files inside and outside the temporary folder, close, calibrations, place
// names and chooser filters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ListaPlugInsFixture.h"
#include "base/CodePage.h"
#include "geodesy/TPuntoCoord.h"
#include "graphics/DibIGformat.h"
#include "graphics/TParamsSubTDib.h"
#include "maps/TParamsRasterPlugIn.h"
#include "maps/TProveedorRastersMapas.h"
#include "platform/files/DownloadFolder.h"
#include "platform/files/Mounts.h"

namespace {

namespace fs = std::filesystem;

// The zone cases of the test module, by the zone's left edge.
enum Caso {
    kImagen = 0,
    kSinDatos = 1,
    kFichero = 2,
    kFicheroOpcion = 3,
    kNombreLargo = 4,
    kAnchoNegativo = 5,
    kAltoEnorme = 6,
    kCreacionFallida = 7,
    kResultado7 = 8,
    kExcepcion = 9,
    kHtml = 10,
    kError = 11,
};

class RasterPlugIn : public TListaMapasPlugInTest {
protected:
    void SetUp() override
    {
        TListaMapasPlugInTest::SetUp();
        Instala("Raster");
        DString error;
        ASSERT_TRUE(lista.Init_PlugIns(error)) << error.c_str();
        ASSERT_EQ(lista.Num_PlugIns(), 1);
        TListaMapasPlugIn::Inicia_Raster(raster);
    }
    void TearDown() override
    {
        lista.Cierra_Raster(raster);
        TListaMapasPlugInTest::TearDown();
    }
    // Opens "a.ok.trs" with the option text.
    void Abre(const char* opciones = nullptr)
    {
        DString error;
        ASSERT_TRUE(lista.Abre_Raster("a.ok.trs", raster, params, error, opciones)) << error.c_str();
    }
    // One zone of case caso at 5 x -6.
    bool Zona(int caso, int& ancho, int& alto)
    {
        ancho = 5;
        alto = -6;
        zona.dib = &dib;
        return lista.Abre_Zona(raster, TRectIG(caso, 0, caso + 9, 9), ancho, alto, zona);
    }
    bool Zona(int caso)
    {
        int w, h;
        return Zona(caso, w, h);
    }
    // The files of a host folder.
    static int Ficheros(const std::string& carpeta)
    {
        int n = 0;
        for (const auto& e : fs::directory_iterator(carpeta)) n += e.path().filename() != "plugin_calls.txt";
        return n;
    }
    // Writes a one-pixel BMP at a host path.
    static void BMP(const std::string& path)
    {
        const unsigned char b[58] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1,
                                     0,   0,   0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                     0,   0,   0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0};
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b), sizeof b);
    }

    TPlugInRaster raster{};
    TParamsRasterPlugIn params;
    TDibIGformat dib;
    TParamsSubTDib zona;
};

// Opening fills the handle, keeps the parameters text and clears the receiver; refusals give
// their texts.
TEST_F(RasterPlugIn, OpensThroughTheDeclaringPlugIn)
{
    Abre("opts");
    EXPECT_EQ(raster.indice, 0);
    EXPECT_EQ(raster.ancho, 40);
    EXPECT_EQ(raster.alto, -30);
    EXPECT_EQ(raster.bits, 24);
    EXPECT_EQ(raster.pequena, 1);
    EXPECT_NE(raster.datos, nullptr);
    EXPECT_EQ(raster.parametros, nullptr);
    EXPECT_EQ(raster.lista, &lista);
    EXPECT_STREQ(raster.opciones, "opts");
    ASSERT_NE(raster.callback, nullptr);
    EXPECT_EQ(raster.callback(&raster, 1, 2), 0);
    EXPECT_TRUE(params.cachea);
    EXPECT_EQ(params.ancho_celda, 256);
    EXPECT_EQ(params.concurrente, 3);
    EXPECT_EQ(params.escalas_capas, (std::vector<double>{1.5, 3.0}));

    struct Caso {
        const char* nombre;
        const char* error;
    };
    const Caso casos[] = {
        {"a.jpg", "There is No plugIn for this extension"},
        {"a.tmap", "There is No plugIn for this extension"},  // a map type only
        {"none.trs", "cannot open"},
        {"throw.TRS", "Exception in OrvexPlugIn_Abre_Raster"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TPlugInRaster r;
        TListaMapasPlugIn::Inicia_Raster(r);
        DString error;
        EXPECT_FALSE(lista.Abre_Raster(c.nombre, r, params, error, nullptr));
        EXPECT_STREQ(error.c_str(), c.error);
        EXPECT_EQ(r.parametros, nullptr);
        lista.Cierra_Raster(r);
    }
}

// The zone results: an image the host created, no data as a grey 16 x -16 565 image, failures
// with the plug-in's text, a failed creation answered 1 as a failure, result 7 and an exception.
TEST_F(RasterPlugIn, ZonesAnswerByResult)
{
    Abre();
    int w, h;
    ASSERT_TRUE(Zona(kImagen, w, h)) << zona.error.c_str();
    EXPECT_EQ(dib.Width(), 5);
    EXPECT_EQ(dib.Height(), -6);
    EXPECT_EQ(dib.Bits_Per_Pixel(), 24);
    EXPECT_EQ(dib.GetPixel(3, 4).color, (3u | 4u << 8 | 7u << 16));
    EXPECT_FLOAT_EQ(float(zona.escala_fuente), 0.5f);

    ASSERT_TRUE(Zona(kSinDatos, w, h));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, -16);
    EXPECT_EQ(dib.Width(), 16);
    EXPECT_EQ(dib.Height(), -16);
    EXPECT_EQ(dib.Bits_Per_Pixel(), 16);
    EXPECT_EQ(dib.GetPixelIndex(15, 15), dib.GetPixelIndex(0, 0));
    EXPECT_GT(dib.GetPixel(7, 7).color, 0x808080u);
    EXPECT_FLOAT_EQ(float(zona.escala_fuente), 0.25f);

    struct Fallo {
        int caso;
        const char* error;
    };
    const Fallo fallos[] = {
        {kAnchoNegativo, "creation failed"},
        {kAltoEnorme, "creation failed"},
        {kCreacionFallida, "Error: the plug-in delivered no image"},
        {kResultado7, "seven"},
        {kExcepcion, "Exception in AbreZona"},
        {kError, "zone failed"},
    };
    for (const Fallo& f : fallos) {
        SCOPED_TRACE(f.caso);
        zona.escala_fuente = 9.0;
        EXPECT_FALSE(Zona(f.caso));
        EXPECT_STREQ(zona.error.c_str(), f.error);
        EXPECT_EQ(zona.escala_fuente, 9.0);
    }
    // A handle without a plug-in reads nothing.
    TPlugInRaster cerrado;
    TListaMapasPlugIn::Inicia_Raster(cerrado);
    zona.dib = &dib;
    w = 5;
    h = 5;
    EXPECT_FALSE(lista.Abre_Zona(cerrado, TRectIG(0, 0, 9, 9), w, h, zona));
}

// A zone file inside the temporary folder is read as the image and deleted, or kept under the
// name asked; the name counts to byte 511 when the plug-in leaves out its zero.
TEST_F(RasterPlugIn, ZoneFilesInsideTheTemporaryFolderAreReadAndDeleted)
{
    Abre();
    int w, h;
    ASSERT_TRUE(Zona(kFichero, w, h)) << zona.error.c_str();
    EXPECT_EQ(dib.Width(), 4);
    EXPECT_EQ(dib.Height(), -3);  // height field -1: top-down
    EXPECT_EQ(dib.GetPixel(2, 1).color, (20u | 20u << 8 | 99u << 16));
    EXPECT_FLOAT_EQ(float(zona.escala_fuente), 2.0f);
    EXPECT_EQ(Ficheros(top + "/temp"), 0);

    ASSERT_TRUE(Zona(kNombreLargo)) << zona.error.c_str();
    EXPECT_EQ(dib.Width(), 4);
    EXPECT_EQ(Ficheros(top + "/temp"), 0);

    fs::create_directory(top + "/keep");
    TStringNomFitx guardar(DString(plat::HostToEnginePath(top + "/keep/tile.xyz").c_str()).c_str());
    zona.guardar_como = &guardar;
    ASSERT_TRUE(Zona(kFichero)) << zona.error.c_str();
    EXPECT_EQ(zona.guardado, 1);
    EXPECT_TRUE(guardar.es_extension("bmp"));
    EXPECT_TRUE(fs::exists(top + "/keep/tile.bmp")) << guardar.c_str();
    EXPECT_EQ(Ficheros(top + "/temp"), 0);
}

// A zone file elsewhere, reached through "..", or through a link leading out, is refused and
// left alone.
TEST_F(RasterPlugIn, ZoneFilesOutsideTheTemporaryFolderAreRefusedAndKept)
{
    BMP(top + "/outside.bmp");
    fs::create_symlink(top + "/outside.bmp", top + "/temp/link.bmp");
    const std::string nombres[] = {top + "/outside.bmp", top + "/temp/../outside.bmp", top + "/temp/link.bmp",
                                   "/etc/passwd", "relative.bmp"};
    for (const std::string& n : nombres) {
        SCOPED_TRACE(n);
        TPlugInRaster r;
        TListaMapasPlugIn::Inicia_Raster(r);
        DString error;
        ASSERT_TRUE(lista.Abre_Raster("a.ok.trs", r, params, error, n.c_str()));
        zona.dib = &dib;
        int w = 5, h = 5;
        EXPECT_FALSE(lista.Abre_Zona(r, TRectIG(kFicheroOpcion, 0, 9, 9), w, h, zona));
        EXPECT_STREQ(zona.error.c_str(), "Error: zone file outside the temporary folder");
        lista.Cierra_Raster(r);
    }
    fs::remove("relative.bmp");
    EXPECT_TRUE(fs::exists(top + "/outside.bmp"));
    EXPECT_TRUE(fs::is_symlink(top + "/temp/link.bmp"));
    EXPECT_TRUE(fs::exists("/etc/passwd"));
    // Inside, the same case reads the file and deletes it.
    BMP(top + "/temp/inside.bmp");
    TPlugInRaster r;
    TListaMapasPlugIn::Inicia_Raster(r);
    DString error;
    const std::string dentro = top + "/temp/inside.bmp";
    ASSERT_TRUE(lista.Abre_Raster("a.ok.trs", r, params, error, dentro.c_str()));
    int w = 5, h = 5;
    EXPECT_TRUE(lista.Abre_Zona(r, TRectIG(kFicheroOpcion, 0, 9, 9), w, h, zona)) << zona.error.c_str();
    EXPECT_EQ(dib.GetPixel(0, 0).color, (3u | 2u << 8 | 1u << 16));
    EXPECT_FALSE(fs::exists(dentro));
    lista.Cierra_Raster(r);
}

// An HTML page in place of the image gives its text after 6 + 8 bytes, bytes outside printable
// ASCII as "?", and is deleted.
TEST_F(RasterPlugIn, AnHtmlPageGivesItsTextPrintable)
{
    Abre();
    EXPECT_FALSE(Zona(kHtml));
    // "<HTML>" + "\n<body>E" skipped, then 40 bytes.
    EXPECT_STREQ(zona.error.c_str(), "html error: rror 404: the tile ?? is not here, sorry");
    EXPECT_EQ(Ficheros(top + "/temp"), 0);
}

// The temporary folder given to plug-ins: the setting's host path; "." is the private download
// folder, never the working directory.
TEST_F(RasterPlugIn, TheTemporaryFolderIsTheSettingOrTheDownloadFolder)
{
    EXPECT_EQ(fs::path(TListaMapasPlugIn::Carpeta_Temporal()), fs::path(top + "/temp"));
    Config->Directorios.Temporal = ".";
    plat::HostEntry e;
    ASSERT_TRUE(plat::ResolvePath(plat::DownloadFolder().c_str(), plat::Access::Write, e));
    EXPECT_EQ(TListaMapasPlugIn::Carpeta_Temporal(), e.path);
    EXPECT_NE(fs::path(TListaMapasPlugIn::Carpeta_Temporal()), fs::current_path());
}

// Closing frees the plug-in's data once; an exception the plug-in throws is swallowed.
TEST_F(RasterPlugIn, ClosingIsOnceAndSwallowsExceptions)
{
    Abre();
    lista.Cierra_Raster(raster);
    EXPECT_EQ(raster.indice, -1);
    EXPECT_EQ(raster.datos, nullptr);
    lista.Cierra_Raster(raster);
    DString error;
    ASSERT_TRUE(lista.Abre_Raster("closethrow.trs", raster, params, error, nullptr));
    lista.Cierra_Raster(raster);
    EXPECT_EQ(raster.indice, -1);
}

// The calibration wrapper: map types first, then images; the plug-in's texts or the host's.
TEST_F(RasterPlugIn, CalibrationsByTable)
{
    struct Caso {
        const char* nombre;
        bool ok;
        const char* calibracion;
        const char* error;
    };
    const Caso casos[] = {
        {"m.tmap", true, "cal:m.tmap", ""},
        {"i.trs", true, "cal:i.trs", ""},
        {"err.tmap", false, "", "bad map"},
        {"silent.tmap", false, "", "Error in OrvexPlugIn_Lee_Calibracion"},
        {"throw.tmap", false, "", "Exception in OrvexPlugIn_Lee_Calibracion"},
        {"x.map", false, "", "There is No plugIn for this extension"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DString calibracion, error;
        EXPECT_EQ(lista.Lee_Calibracion(c.nombre, calibracion, error), c.ok);
        EXPECT_STREQ(calibracion.c_str(), c.calibracion);
        EXPECT_STREQ(error.c_str(), c.error);
    }
}

// Place names: the plug-in's text, "Err1 " and its error, "Err2 ..." after an exception; nothing
// without an open raster.
TEST_F(RasterPlugIn, PlaceNamesByTable)
{
    Abre();
    struct Caso {
        double lon, lat;
        bool ok;
        const char* texto;
    };
    const Caso casos[] = {
        {6.125, 49.5, true, "Place 6.125 49.500"},
        {-3.0, 40.0, false, "Err1 no place"},
        {150.0, 0.0, false, "Err2 T-PlugIn::Coords_a_Geocode"},
    };
    for (const Caso& c : casos) {
        TPuntoCoord p;
        TPuntoGrados g;
        g.x = c.lon;
        g.y = c.lat;
        p.Set_Grados(g);
        DString texto;
        EXPECT_EQ(lista.Coords_a_Geocode(raster, p, texto), c.ok);
        EXPECT_STREQ(texto.c_str(), c.texto);
        EXPECT_EQ(raster.localizacion, nullptr);
    }
    TPlugInRaster cerrado;
    TListaMapasPlugIn::Inicia_Raster(cerrado);
    DString texto("kept");
    EXPECT_FALSE(lista.Coords_a_Geocode(cerrado, TPuntoCoord(), texto));
    EXPECT_STREQ(texto.c_str(), "kept");
}

// Entry points the host never calls are bound and stored all the same.
TEST_F(RasterPlugIn, StoresTheEntryPointsItDoesNotCall)
{
    const TFormatMapaPlugIn& p = lista.PlugIn(0);
    EXPECT_TRUE(p.Exporta("OrvexPlugIn_Read_Track"));
    EXPECT_TRUE(p.Exporta("OrvexPlugIn_GetLocalizacion"));
    EXPECT_TRUE(p.Exporta("OrvexPlugIn_Lee_Calibracion"));
    EXPECT_FALSE(p.Exporta("OrvexPlugIn_Lee_DEM"));
    EXPECT_FALSE(p.Exporta("OrvexPlugIn_Read_Wpts"));
    EXPECT_FALSE(p.Exporta("NoSuchName"));
}

// Chooser filters by kind: one entry per declared type, flagged images alone when asked; map
// types start in the first map folder.
TEST_F(RasterPlugIn, FiltersByKind)
{
    EXPECT_STREQ(lista.Filtro(PLUGIN_RASTER).c_str(),
                 "Test raster (*.trs)|*.trs|Flagged raster (*.trf)|*.trf");
    EXPECT_STREQ(lista.Filtro(PLUGIN_RASTER, true).c_str(), "Flagged raster (*.trf)|*.trf");
    EXPECT_STREQ(lista.Filtro(PLUGIN_MAPA).c_str(), "Test map (*.tmap)|*.tmap");
    EXPECT_STREQ(lista.Filtro(PLUGIN_WPTS).c_str(), "");
    const bool habia = Config->Carpetas_Mapas.Num() > 0;
    if (!habia) {
        Config->Carpetas_Mapas.Insert(DString("\\Maps"));
    }
    EXPECT_STREQ(TListaMapasPlugIn::Carpeta_Tipos(PLUGIN_MAPA).c_str(), Config->Carpetas_Mapas[0].c_str());
    EXPECT_STREQ(TListaMapasPlugIn::Carpeta_Tipos(PLUGIN_RASTER).c_str(), "");
    if (!habia) {
        Config->Carpetas_Mapas.Vacia(true);
    }
}

// The installed provider answers the host for any declared kind and makes no reader yet.
TEST_F(RasterPlugIn, TheProviderAnswersTheHost)
{
    ASSERT_NE(Proveedor_Rasters_Mapas, nullptr);
    EXPECT_EQ(Proveedor_Rasters(), static_cast<TProveedorRasters*>(Proveedor_Rasters_Mapas));
    TListaMapasPlugIn* antes = Lista_PlugIns;
    Lista_PlugIns = &lista;
    EXPECT_TRUE(Proveedor_Rasters_Mapas->Hay_PlugIn("a.TRS"));
    EXPECT_TRUE(Proveedor_Rasters_Mapas->Hay_PlugIn("a.tmap"));
    EXPECT_FALSE(Proveedor_Rasters_Mapas->Hay_PlugIn("a.png"));
    TDibIGformat d;
    DString error;
    EXPECT_FALSE(d.Lee(TStringNomFitx("\\OrvexSkyrel\\a.trs"), error, nullptr, nullptr));
    EXPECT_STREQ(error.c_str(), "Velantis Pocket cannot open files with this extension: trs");
    Lista_PlugIns = antes;
    EXPECT_EQ(Proveedor_Rasters_Mapas->Nuevo_Visor_PlugIn(), nullptr);
    EXPECT_EQ(Proveedor_Rasters_Mapas->Nuevo_Visor_Velantis(), nullptr);
}

}  // namespace
