/*
 * Checks how TDibIGformat turns a file name or an http address into an image, either read whole or
 * left behind a reader that supplies zones on request. Fake raster readers, handed out by a fake
 * provider, append their opens, closes, zone reads and deletes to one shared log, and the raster
 * tests compare that log with the exact order of calls expected. The archive and download tests
 * also look at the disk, because temporary copies must be gone after a read, whether it worked or
 * not.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/TMonitorProc.h"
#include "base/TStringNomFitx.h"
#include "graphics/DibIGformat.h"
#include "graphics/ImagenesPrueba.h"
#include "graphics/TFiltroDib.h"
#include "graphics/TParamsSubTDib.h"
#include "graphics/TProveedorRasters.h"
#include "graphics/TVisorGrandesBitmaps.h"
#include "platform/files/DownloadFolder.h"
#include "platform/http/HttpFake.h"
#include "support/ServidorHTTP.h"

namespace {

// A raster reader whose size is set by the test; its zones are grey images of the asked size.
class VisorFake : public TVisorGrandesBitmaps {
public:
    // Keeps a reference to the log, so the log must outlive the reader. The size reaches the
    // base's ancho and alto only when Abre succeeds.
    VisorFake(int w, int h, std::vector<std::string>& log, const char* tipo) : w(w), h(h), log(log), tipo(tipo) {}
    ~VisorFake() override { log.push_back(std::string("delete ") + tipo); }
    void Cierra() override { log.push_back(std::string("close ") + tipo); }
    bool Abre(const char* nombre, DString& error, int, const char* opciones) override
    {
        log.push_back(std::string("open ") + tipo + (opciones ? std::string(" ") + opciones : ""));
        if (std::string(nombre).find("bad") != std::string::npos) {
            error = "cannot open";
            return false;
        }
        ancho = w, alto = h;
        return true;
    }
    bool Lee_Zona(TRectIG& zona, TRectIG& destino, TParamsSubTDib& p) override
    {
        log.push_back("zone " + std::to_string(zona.right) + "x" + std::to_string(zona.bottom) + " -> " +
                      std::to_string(destino.right) + "x" + std::to_string(destino.bottom));
        // A height of 13 is the tests' switch for a zone that fails after its file has opened
        // normally.
        if (h == 13) {
            p.error = "zone failed";
            return false;
        }
        return p.dib->Crea(destino.right, -destino.bottom, 24, 0, nullptr);
    }
    int Bits_Per_Pixel() override { return 24; }
    int w, h;
    std::vector<std::string>& log;
    const char* tipo;
};

// The cell cache wraps a source it owns.
class CacheFake : public VisorFake {
public:
    CacheFake(TVisorGrandesBitmaps* fuente, std::vector<std::string>& log) : VisorFake(0, 0, log, "cache"), fuente(fuente) {}
    // This body runs before the base destructor, so the source's delete is logged first and
    // "delete cache" second.
    ~CacheFake() override { delete fuente; }
    bool Abre(const char* nombre, DString& error, int flag, const char* opciones) override
    {
        // The source is opened first because its size becomes the cache's, which gives "open
        // tiled" and then "open cache". If the source fails, its error text stands and the cache
        // logs nothing.
        if (!fuente->Abre(nombre, error, flag, opciones)) return false;
        w = fuente->ancho, h = fuente->alto;
        return VisorFake::Abre(nombre, error, flag, opciones);
    }
    TVisorGrandesBitmaps* fuente;
};

// Hands out the fakes and holds the log they write to. Tiled and plug-in readers take w and h as
// they stand when made, so a test sets them before the read. The caller owns the readers returned.
class ProveedorFake : public TProveedorRasters {
public:
    TVisorGrandesBitmaps* Nuevo_Visor_Velantis() override { return new VisorFake(w, h, log, "tiled"); }
    void Celdas_Visor_Velantis(TVisorGrandesBitmaps*, int& a, int& b) override { a = b = 128; }
    void Limpia_Flag_Velantis(TVisorGrandesBitmaps*) override { log.push_back("flag cleared"); }
    TVisorGrandesBitmaps* Nuevo_Visor_Cache(TVisorGrandesBitmaps* fuente, const TParamsCacheRaster& c) override
    {
        // std::to_string writes six decimals, so 0.75 gives "0.750000", cut here to "0.75".
        log.push_back("cache " + std::to_string(c.ancho_celda) + " " + std::to_string(c.calidad).substr(0, 4));
        return new CacheFake(fuente, log);
    }
    TVisorGrandesBitmaps* Nuevo_Visor_PlugIn() override { return new VisorFake(w, h, log, "plugin"); }
    bool Cache_PlugIn(TVisorGrandesBitmaps*, TParamsCacheRaster& c) override
    {
        c.ancho_celda = 256;
        return cache_plugin;
    }
    bool Hay_PlugIn(const char* nombre) override { return TStringNomFitx(nombre).es_extension("ECW"); }
    int w = 0, h = 0;
    bool cache_plugin = false;
    std::vector<std::string> log;
};

class DibIGformat : public ImagenesFixture {
protected:
    void SetUp() override
    {
        ImagenesFixture::SetUp();
        std::filesystem::create_directories(Host("data/temp"));
        // Set before the download folder is dropped, so that the test's downloads land under the
        // root that Descargas_Restantes walks.
        setenv("TMPDIR", Host("root").c_str(), 1);
        plat::RemoveDownloadFolder();
    }
    void TearDown() override
    {
        // The providers are locals of the test bodies and no longer exist here, so the installed
        // pointer must be cleared.
        Instala_Proveedor_Rasters(nullptr);
        plat::RemoveDownloadFolder();
        unsetenv("TMPDIR");
        ImagenesFixture::TearDown();
    }
    bool Lee(TDibIGformat& d, const std::string& nombre, DString& error, const char* opciones = nullptr,
             TMonitorProc* monitor = nullptr)
    {
        return d.Lee(TStringNomFitx(nombre.c_str()), error, monitor, opciones);
    }
    // The files left in the private download folder.
    int Descargas_Restantes() const
    {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(Host("root"))) {
            std::error_code ec;
            // Looks one level below the root. An entry that is not a folder sets ec and is
            // skipped, and an empty download folder adds 0.
            for (auto it = std::filesystem::directory_iterator(e.path(), ec); !ec && it != std::filesystem::directory_iterator(); ++it)
                ++n;
        }
        return n;
    }
    // Table entry 0 is 16711680 = 0xFF0000 and entry 1 is 255 = 0x0000FF, the value the tests
    // expect at (1, 1).
    const std::string gif = R"({"width":3,"height":2,"table":[16711680,255],"pixels":[[0,1,0],[1,0,1]]})";
};

// The reader is chosen by the extension, in any case; unknown ones are named in the text.
TEST_F(DibIGformat, ChoosesTheReaderByExtension)
{
    Escribe("bmp", "a.Bmp", R"({"width":2,"height":1,"bpp":24,"pixels":[[1,2]]})");
    Escribe("gif", "b.gIf", gif);
    Escribe("rbmp", "c.RBMP", R"({"width":2,"height":1,"pixels":[[31,63488]]})");
    TDibIGformat d;
    DString error;
    ASSERT_TRUE(Lee(d, Ruta("a.Bmp"), error)) << error.c_str();
    EXPECT_EQ(Pixeles(d), (std::vector<uint32_t>{1, 2}));
    ASSERT_TRUE(Lee(d, Ruta("b.gIf"), error)) << error.c_str();
    EXPECT_EQ(Rgb(d, 1, 1), 0x0000FFu);
    ASSERT_TRUE(Lee(d, Ruta("c.RBMP"), error));
    EXPECT_EQ(d.Bits_Per_Pixel(), 16);
    EXPECT_FALSE(d.EsDinamico());
    // No provider is installed in this test, so the raster extensions rmap and ecw are refused
    // like jpg and png. n + 2 skips "x." and leaves the extension.
    for (const char* n : {"x.jpg", "x.png", "x.rmap", "x.ecw"}) {
        EXPECT_FALSE(Lee(d, Ruta(n), error));
        EXPECT_EQ(std::string(error.c_str()), "Velantis Pocket cannot open files with this extension: " + std::string(n + 2));
    }
    EXPECT_FALSE(Lee(d, Ruta("noext"), error));
    EXPECT_STREQ(error.c_str(), "Velantis Pocket cannot open files with this extension: ");
    EXPECT_FALSE(Lee(d, Ruta("none.rbmp"), error));
    EXPECT_STREQ(error.c_str(), "Error: \\OrvexSkyrel\\none.rbmp File not found");  // no language tables loaded
    int w, h, b;
    EXPECT_FALSE(TDibIGformat::Lee_Cabecera_File(TStringNomFitx(Ruta("b.gIf").c_str()), w, h, b));
    EXPECT_FALSE(TDibIGformat::Lee_Cabecera_File(TStringNomFitx(Ruta("x.png").c_str()), w, h, b));
    ASSERT_TRUE(TDibIGformat::Lee_Cabecera_File(TStringNomFitx(Ruta("a.Bmp").c_str()), w, h, b));
    // Checks width and depth at once: 2 * 100 + 24 = 224.
    EXPECT_EQ(w * 100 + b, 224);
    EXPECT_FALSE(d.Guarda(TStringNomFitx(Ruta("a.bmp").c_str()), error, nullptr));
}

// A BMP missing from its folder is read from the archive named like the folder; the first
// attempt's text stays.
TEST_F(DibIGformat, BmpFromTheFoldersArchive)
{
    // Only symbols is created, not symbols/icons, so the read has to fall back on
    // symbols/icons.zip.
    std::filesystem::create_directories(Host("data/symbols"));
    Escribe("bmp", "a.bmp", R"({"width":2,"height":1,"bpp":24,"pixels":[[5,6]]})");
    RunCommand("cd '" + Host("data") + "' && /usr/bin/python3 -c 'import zipfile; z=zipfile.ZipFile(\"symbols/icons.zip\",\"w\"); "
               "z.write(\"a.bmp\"); z.close()'");
    TDibIGformat d;
    DString error;
    ASSERT_TRUE(Lee(d, Ruta("symbols\\icons\\a.bmp"), error));
    EXPECT_EQ(Pixeles(d), (std::vector<uint32_t>{5, 6}));
    // The read succeeded although error holds a text, so callers must go by the returned bool.
    EXPECT_STREQ(error.c_str(), "Error: File not found: \\OrvexSkyrel\\symbols\\icons\\a.bmp");
    EXPECT_FALSE(Lee(d, Ruta("symbols\\icons\\b.bmp"), error));
    EXPECT_TRUE(std::filesystem::is_empty(Host("data/temp")));  // the extracted copy is gone
}

// Small tiled rasters are read whole; large ones keep their (cached) reader and read zones.
TEST_F(DibIGformat, TiledRastersThroughTheProvider)
{
    // Declared before d and so destroyed after it: readers that d still holds can log to p until
    // the end.
    ProveedorFake p;
    Instala_Proveedor_Rasters(&p);
    TDibIGformat d;
    DString error;
    p.w = 1000, p.h = -1000;
    ASSERT_TRUE(Lee(d, Ruta("small.rmap"), error));
    EXPECT_FALSE(d.EsDinamico());
    EXPECT_EQ(d.Width(), 1000);
    EXPECT_EQ(d.GetInfo()->biXPelsPerMeter, 7874);
    // The file is opened once for its size, closed, and opened again for the single zone that
    // covers it. The reader is then deleted, as the image holds the pixels itself.
    EXPECT_EQ(p.log, (std::vector<std::string>{"open tiled", "close tiled", "open tiled", "zone 999x999 -> 1000x1000",
                                                "delete tiled"}));
    p.log.clear();
    // These 960,000 pixels are fewer than the 1,000,000 read whole above, so a lower pixel count
    // alone does not make an image be read whole.
    p.w = 1200, p.h = 800;
    ASSERT_TRUE(Lee(d, Ruta("big.RDEM"), error));
    EXPECT_TRUE(d.EsDinamico());
    EXPECT_EQ(d.Width(), 1200);
    EXPECT_EQ(d.Height(), 800);
    EXPECT_EQ(d.Bits_Per_Pixel(), 24);
    // The cache is put around the reader after the first close, so the second open goes through
    // it, source first. The 128 comes from Celdas_Visor_Velantis.
    EXPECT_EQ(p.log, (std::vector<std::string>{"open tiled", "close tiled", "flag cleared", "cache 128 0.75", "open tiled",
                                                "open cache"}));
    // Zones are never enlarged.
    TDibIGformat zona;
    TParamsSubTDib params;
    params.dib = &zona;
    // The zone is larger than the 200x200 destination on both sides, so that size stays, but the
    // rectangle moves to the origin. The 100x50 zone further down shrinks its destination to
    // 100x50 instead.
    TRectIG z(0, 0, 400, 300), dest(10, 10, 210, 210);
    ASSERT_TRUE(d.Genera_SubTdib2(z, dest, params));
    EXPECT_EQ(dest, TRectIG(0, 0, 200, 200));
    EXPECT_EQ(zona.Width(), 200);
    TRectIG z2(0, 0, 100, 50), dest2(0, 0, 200, 200);
    ASSERT_TRUE(d.Genera_SubTdib2(z2, dest2, params));
    EXPECT_EQ(dest2, TRectIG(0, 0, 100, 50));
    TRectIG vacia(0, 0, 0, 10);
    EXPECT_FALSE(d.Genera_SubTdib2(vacia, dest2, params));
    // Header only: the plain reader, no cache.
    p.log.clear();
    // The previous reader and its cache are deleted before the new open. The option is not passed
    // on, since the log shows a bare "open tiled".
    ASSERT_TRUE(Lee(d, Ruta("big.rmapf"), error, "/OnlyHeader"));
    EXPECT_TRUE(d.EsDinamico());
    EXPECT_EQ(p.log, (std::vector<std::string>{"delete tiled", "delete cache", "open tiled", "close tiled", "open tiled"}));
    d.Deletea();
    EXPECT_FALSE(d.EsDinamico());
    EXPECT_FALSE(d.Genera_SubTdib2(z, dest, params));
    // Failures: the reader's text, and the zone's.
    EXPECT_FALSE(Lee(d, Ruta("bad.rmap"), error));
    EXPECT_STREQ(error.c_str(), "cannot open");
    // At 10x13 the image is small enough to be read whole, so Lee itself reaches the zone call
    // that fails.
    p.w = 10, p.h = 13;
    EXPECT_FALSE(Lee(d, Ruta("z.rmap"), error));
    EXPECT_STREQ(error.c_str(), "zone failed");
    EXPECT_FALSE(d.EsDinamico());
}

// An extension a plug-in declared goes to the plug-in reader, cached when the plug-in asks.
TEST_F(DibIGformat, PlugInRasters)
{
    ProveedorFake p;
    Instala_Proveedor_Rasters(&p);
    TDibIGformat d;
    DString error;
    p.w = 5000, p.h = 5000;
    // The options reach the first open only; the second entry in the log has none.
    ASSERT_TRUE(Lee(d, Ruta("m.ECW"), error, "opt"));
    EXPECT_EQ(p.log, (std::vector<std::string>{"open plugin opt", "open plugin"}));
    p.cache_plugin = true;
    p.log.clear();
    ASSERT_TRUE(Lee(d, Ruta("m.ecw"), error));
    EXPECT_EQ(p.log, (std::vector<std::string>{"delete plugin", "open plugin", "cache 256 0.75", "open plugin", "open cache"}));
    // A filter goes to the reader; an image read whole is not filtered.
    class Filtro : public TFiltroDib {
        // Its 8-bit result would show if it ran on an image: the depth of 24 at the end proves
        // that it did not.
        bool Aplica(const TDibIG&, TDibIG& destino, int, double, int) override { return destino.Crea(1, 1, 8, 0, nullptr); }
        int Bits_Salida(const TDibIG&) override { return 8; }
    } filtro;
    d.Aplica_Filtro(&filtro);
    // The reader holds the filter's address, not a copy, so the filter must live as long as the
    // reader uses it.
    EXPECT_EQ(d.visor->filtro, &filtro);
    Escribe("bmp", "w.bmp", R"({"width":2,"height":1,"bpp":24,"pixels":[[1,2]]})");
    ASSERT_TRUE(Lee(d, Ruta("w.bmp"), error));
    d.Aplica_Filtro(&filtro);
    EXPECT_EQ(d.Bits_Per_Pixel(), 24);
}

// "http://" addresses are downloaded into the private folder under a name of their own, read,
// and deleted; "HTTP://" is a local name.
TEST_F(DibIGformat, DownloadsHttpAddresses)
{
    std::filesystem::create_directories(Host("web/dir"));
    Escribe("gif", "pic.gif", gif);
    // Moved out of the program folder, so a successful read can only come from the server.
    std::filesystem::rename(Host("data/pic.gif"), Host("web/dir/pic.GIF"));
    ServidorHTTP servidor(Host("web"));
    ASSERT_NE(servidor.Puerto(), 0);
    TDibIGformat d;
    DString error;
    // The extension is taken from the path, GIF, and not from the ".bmp" in the query.
    ASSERT_TRUE(Lee(d, servidor.Url("/dir/pic.GIF?x=1.bmp#f"), error)) << error.c_str();
    EXPECT_EQ(Rgb(d, 1, 1), 0x0000FFu);
    EXPECT_EQ(Descargas_Restantes(), 0);
    EXPECT_FALSE(std::filesystem::exists(Host("data/pic.GIF")));  // nothing in the program folder
    // A 404 answer is no download: nothing is read.
    EXPECT_FALSE(Lee(d, servidor.Url("/dir/none.gif"), error));
    EXPECT_STREQ(error.c_str(), "Error reading HTTP : status 404");
    EXPECT_EQ(Descargas_Restantes(), 0);
    // A cross-protocol redirect and a refused connection leave no file.
    EXPECT_FALSE(Lee(d, servidor.Url("/redirect?to=https://127.0.0.1/x.gif&y=.gif"), error));
    EXPECT_EQ(Descargas_Restantes(), 0);
    EXPECT_FALSE(Lee(d, "http://127.0.0.1:1/x.gif", error));
    EXPECT_STREQ(error.c_str(), "Error opening URL 12029 Verify your PC Internet connection.");
    EXPECT_EQ(Descargas_Restantes(), 0);
    // No last element, or no usable extension: nothing is downloaded.
    EXPECT_FALSE(Lee(d, servidor.Url(""), error));
    EXPECT_STREQ(error.c_str(), "Velantis Pocket cannot open files with this extension: ");
    EXPECT_FALSE(Lee(d, servidor.Url("/dir/pic.g-f"), error));
    // The prefix is compared with its case, so this is tried as a local gif and gets the text of a
    // failed file open.
    EXPECT_FALSE(Lee(d, "HTTP://127.0.0.1/dir/pic.gif", error));
    EXPECT_STREQ(error.c_str(), "Error opening gif:HTTP://127.0.0.1/dir/pic.gif");
}

// A cancel through the monitor stops the download and leaves no file.
TEST_F(DibIGformat, CancelledDownload)
{
    plat::HttpFake red;
    red.Serve("http://h/p.gif", std::string(50000, 'x'), 1000);
    class Monitor : public TMonitorProc {
    public:
        void SetNpasos(int paso) override
        {
            TMonitorProc::SetNpasos(paso);
            // The step count is in bytes: the cancel at 3000 of 50,000 leaves "3 Kb / 50 Kb", so a
            // Kb is 1000 bytes here.
            if (paso >= 3000) Cancelar();
        }
    } monitor;
    TDibIGformat d;
    DString error;
    EXPECT_FALSE(Lee(d, "http://h/p.gif", error, nullptr, &monitor));
    EXPECT_STREQ(error.c_str(), "Operation Canceled");
    EXPECT_EQ(monitor.Texto_Proceso().Strcmp("3 Kb / 50 Kb transferred"), 0) << monitor.Texto_Proceso().c_str();
    EXPECT_EQ(Descargas_Restantes(), 0);
    red.Fail("http://h/t.gif", plat::kHttpErrorTimeout);
    EXPECT_FALSE(Lee(d, "http://h/t.gif", error));
    // rfind from position 0 compares only the start, because the text goes on with a timeout
    // value.
    EXPECT_EQ(std::string(error.c_str()).rfind("Error opening URL 12002 TimeOUT Error  tout=", 0), 0u) << error.c_str();
    red.Fail("http://h/n.gif", plat::kHttpErrorNameNotResolved);
    EXPECT_FALSE(Lee(d, "http://h/n.gif", error));
    EXPECT_STREQ(error.c_str(), "Error opening URL 12007 The server name could not be resolved");
    red.Fail("http://h/c.gif", plat::kHttpErrorTooLarge, "abc", 3);
    EXPECT_FALSE(Lee(d, "http://h/c.gif", error));
    EXPECT_STREQ(error.c_str(), "Error reading HTTP 12031");
    // An answer without a body counts as a failed read, even though no error code was raised.
    red.Serve("http://h/e.gif", "");
    EXPECT_FALSE(Lee(d, "http://h/e.gif", error));
    EXPECT_STREQ(error.c_str(), "Error reading HTTP : no response");
    EXPECT_EQ(Descargas_Restantes(), 0);
}

}  // namespace
