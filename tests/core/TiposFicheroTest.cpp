/*
 * Pins down what a file dialog is offered: for a numeric kind and an open or save flag, a filter
 * string, a default extension, a start folder and a list of types. The tests call Prepara, which
 * leaves all of these in the fixture, then look entries up by id, by extension or by filter
 * position. The configuration, language pointer, remembered folders and plug-in list live outside
 * the fixtures, so SetUp replaces or clears them and TearDown undoes it.
 */
#include "core/Tipos_Fichero.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "base/TIdiomaDefGPS.h"
#include "maps/TListaMapasPlugIn.h"
#include "platform/library/LibrarySwitchFake.h"
#include "support/ConfigPropia.h"

namespace {

// The type ids a list offers, in order.
std::vector<int32_t> Ids(const TVecDatosSubtipo& tipos)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < tipos.Num(); ++i) ids.push_back(tipos[i].id);
    return ids;
}

// The language tables are not loaded: descriptions that come from them are empty, the fixed texts
// and the patterns stay.
class TiposFichero : public ::testing::Test {
protected:
    void SetUp() override
    {
        config.Pon();
        // The filters expected below, such as "|*.RTE||*.GPX", have empty descriptions only while
        // this pointer is null.
        idioma = Idioma_GPS;
        Idioma_GPS = nullptr;
        // A remembered folder wins over the configured one and outlives a test, so the memory is
        // cleared on both sides of each.
        Olvida_Carpetas();
        config->Directorios.Perfiles = "\\Sets";
        config->Directorios.Fotos = "\\Photos";
    }
    void TearDown() override
    {
        Olvida_Carpetas();
        Idioma_GPS = idioma;
        config.Quita();
    }
    // Prepares a kind; the answer of Prepara_Tipos_Fichero.
    bool Prepara(int32_t clase, bool guardar, const char* fichero = "")
    {
        // Every call overwrites the same members, so a test that needs two results copies the
        // first before asking again.
        return Prepara_Tipos_Fichero(clase, filtro, extension, carpeta, guardar, TStringNomFitx(fichero), tipos, &ultimo);
    }

    ConfigPropia config;
    TIdiomaDefGPS* idioma = nullptr;
    DString filtro, extension, carpeta;
    TVecDatosSubtipo tipos;
    int32_t ultimo = -7;
};

TEST_F(TiposFichero, KindsOfferTheirTypesInOrderForOpenAndSave)
{
    struct Caso {
        int32_t clase;
        bool guardar;
        std::vector<int32_t> ids;
        const char* extension;
        std::string carpeta;
    };
    // The waypoint and route folders follow the track folder unless set.
    const std::string vuelos = config->Directorios.Vuelos.c_str(), relieves = config->Directorios.Relieves.c_str();
    const std::string mapas = config->Carpetas_Mapas.Num() > 0 ? config->Carpetas_Mapas[0].c_str() : "";
    // An id of -1 is the combined entry that gathers the extensions of the types after it. Kind 56
    // joins two others: opening gives -1, then kind 5's 800, 802, 803, then kind 0's list without
    // its own -1. Kinds 32 and 41 succeed with no types, so an empty list is not a failure.
    const Caso casos[] = {
        {0, true, {0, 1, 11}, "TRK", vuelos},
        {0, false, {-1, 0, 1, 11, 13, 3, 5, 7, 8, 12, 9}, "TRK", vuelos},
        {1, false, {10, 1001, 1000}, "", ""},
        {2, true, {-1, 193}, "", mapas},
        {2, false, {-1, 193, 202, 211, 192, 197}, "", mapas},
        {4, true, {700, 705}, "WPT", vuelos},
        {4, false, {-1, 700, 705}, "WPT", vuelos},
        {5, true, {800, 803}, "RTE", vuelos},
        {5, false, {800, 802, 803}, "RTE", vuelos},
        {13, true, {1200, 1201, 1202}, "CJT", "\\Sets"},
        {13, false, {-1, 1200, 1201, 1202}, "CJT", "\\Sets"},
        {23, false, {502}, "", relieves},
        {30, true, {14, 15, 16}, "", ""},
        {30, false, {-1, 14, 15, 16, 24}, "", ""},
        {31, false, {14, 15, 16, 17, 26, 202}, "BMP", mapas},
        {43, false, {-1, 602, 1200, 600, 700, 709, 800, 502}, "", vuelos},
        {52, false, {15}, "PHOTO", "\\Photos"},
        {56, true, {-1, 800, 803, 0, 1, 11}, "RTE", vuelos},
        {56, false, {-1, 800, 802, 803, 0, 1, 11, 13, 3, 5, 7, 8, 12, 9}, "RTE", vuelos},
        {32, false, {}, "", mapas},
        {41, false, {}, "EXE", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.clase) + (c.guardar ? " save" : " open"));
        // The list still holds the previous kind's types here, so the call has to replace them,
        // not append.
        ASSERT_TRUE(Prepara(c.clase, c.guardar));
        EXPECT_EQ(Ids(tipos), c.ids);
        EXPECT_STREQ(extension.c_str(), c.extension);
        EXPECT_EQ(carpeta.c_str(), c.carpeta);
    }
}

TEST_F(TiposFichero, FiltersListEveryTypeAndTheGroupInFront)
{
    // The filter alternates description and patterns, separated by bars: an empty description,
    // *.RTE, an empty description, *.GPX.
    ASSERT_TRUE(Prepara(5, true));
    EXPECT_STREQ(filtro.c_str(), "|*.RTE||*.GPX");
    ASSERT_TRUE(Prepara(13, false));
    EXPECT_STREQ(filtro.c_str(), " (*.cjt,*.gpx,*.kmz,*.kml)|*.CJT;*.GPX;*.KMZ;*.KML||*.CJT||*.GPX|"
                                 "Google Earth Files (*.kmz)|*.KMZ;*.KML");
    EXPECT_EQ(tipos[0].extensiones.Num(), 4);
    EXPECT_STREQ(tipos[3].carpeta.c_str(), "\\Sets");
    ASSERT_TRUE(Prepara(1, false));
    EXPECT_STREQ(filtro.c_str(), "Text Format Tracks (*.txt)|*.TXT|CSV File|*.CSV;*.CVS|All files (*.*)|*.*");
    ASSERT_TRUE(Prepara(41, false));
    EXPECT_STREQ(filtro.c_str(), "Executable files (*.EXE)|*.EXE");
    EXPECT_EQ(tipos.Num(), 0);
}

TEST_F(TiposFichero, TheTrackKindTakesTheFilesOwnExtension)
{
    // The extension keeps the case it has in the name; a name that ends in a dot has none, so the
    // default TRK returns.
    ASSERT_TRUE(Prepara(0, true, "\\a\\flight.igc"));
    EXPECT_STREQ(extension.c_str(), "igc");
    ASSERT_TRUE(Prepara(0, true, "flight."));
    EXPECT_STREQ(extension.c_str(), "TRK");
}

TEST_F(TiposFichero, UnknownKindsFailWithEverythingEmpty)
{
    for (int32_t clase : {-1, 6, 7, 57, 58, 59, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(clase);
        // Old contents are planted first, to prove that a failed call clears its outputs and does
        // not merely leave them alone.
        tipos.Inserta_En(new TDatosSubtipo);
        filtro = "left over";
        EXPECT_FALSE(Prepara(clase, false));
        EXPECT_EQ(tipos.Num(), 0);
        EXPECT_TRUE(filtro.IsEmpty() && extension.IsEmpty() && carpeta.IsEmpty());
        EXPECT_EQ(ultimo, 0);
    }
}

TEST_F(TiposFichero, TheOpenAnythingKindPreselectsTheLastFormatWithinTheList)
{
    struct Caso {
        int guardado;
        int32_t esperado;
    };
    // The kind lists 8 entries and the saved number counts from one, so 8 is kept and 9 falls back
    // to 0, as do negative values.
    for (const Caso& c : {Caso{2, 2}, Caso{8, 8}, Caso{9, 0}, Caso{0, 0}, Caso{-5, 0}, Caso{INT_MAX, 0}}) {
        SCOPED_TRACE(c.guardado);
        config->Windows.Last_Open_Format = c.guardado;
        ASSERT_TRUE(Prepara(43, false));
        EXPECT_EQ(ultimo, c.esperado);
    }
    ASSERT_TRUE(Prepara(0, false));
    EXPECT_EQ(ultimo, 0);
}

TEST_F(TiposFichero, RememberedFoldersComeFirstAndStayInTheTable)
{
    Recuerda_Carpeta(5, "\\Chosen");
    // Kinds outside the table are dropped on writing and read back as empty text, without touching
    // what kind 5 remembers.
    for (int32_t clase : {-1, 59, INT_MAX, INT_MIN}) Recuerda_Carpeta(clase, "\\Nowhere");
    ASSERT_TRUE(Prepara(5, false));
    EXPECT_STREQ(carpeta.c_str(), "\\Chosen");
    ASSERT_TRUE(Prepara(13, false));
    EXPECT_STREQ(carpeta.c_str(), "\\Sets");
    for (int32_t clase : {-1, 59, INT_MAX, INT_MIN}) EXPECT_TRUE(Carpeta_Recordada(clase).IsEmpty());
    EXPECT_STREQ(Carpeta_Recordada(58).c_str(), "");
}

TEST_F(TiposFichero, LookUpsByIdAndByExtension)
{
    ASSERT_TRUE(Prepara(56, false));
    EXPECT_EQ(Busca_Subtipo_Id(tipos, 803), 3);
    EXPECT_EQ(Busca_Subtipo_Id(tipos, 4), -1);
    struct Caso {
        const char* fichero;
        int indice;
    };
    // The combined entry in front lists every extension.
    const Caso casos[] = {{"r.rte", 0}, {"\\x\\T.Gpx", 0}, {"noext", -1}, {"a.", -1}, {"a.zzz", -1}, {"", -1}};
    // The first match wins and case is ignored: GPX also belongs to type 803 at index 3, yet T.Gpx
    // gives 0.
    for (const Caso& c : casos) EXPECT_EQ(Busca_Subtipo_Ext(tipos, TStringNomFitx(c.fichero)), c.indice) << c.fichero;
    ASSERT_TRUE(Prepara(5, true));
    EXPECT_EQ(Busca_Subtipo_Ext(tipos, TStringNomFitx("route.gpx")), 1);
    EXPECT_EQ(Busca_Subtipo_Ext(tipos, TStringNomFitx("route.txt")), -1);
}

TEST_F(TiposFichero, AnUnknownIdAddsNothing)
{
    for (int32_t id : {-1, 2, 999, INT_MAX, INT_MIN}) Anyade_Subtipo(tipos, id, filtro);
    EXPECT_EQ(tipos.Num(), 0);
    EXPECT_TRUE(filtro.IsEmpty());
}

// The type index counts from 1: index i names word 2 (i - 1) + 1 of the filter.
TEST_F(TiposFichero, ExtensionFromTheFilterCountsTypesFromOne)
{
    ASSERT_TRUE(Prepara(5, true));
    const std::string rutas = filtro.c_str();
    ASSERT_TRUE(Prepara(13, false));
    const std::string conjuntos = filtro.c_str();
    struct Caso {
        std::string filtro;
        int32_t indice;
        const char* extension;
    };
    // Words count from 0, so index 2 of rutas is word 2 * 1 + 1 = 3, *.GPX. Of several patterns
    // the first is taken: entry 4 of conjuntos, *.KMZ;*.KML, gives KMZ. A pattern of *.* gives no
    // extension, and INT_MAX gives empty text although doubling it would overflow 32 bits.
    const Caso casos[] = {
        {rutas, 1, "RTE"},
        {rutas, 2, "GPX"},
        {rutas, 3, ""},
        {rutas, 0, ""},
        {rutas, -1, ""},
        {rutas, INT_MAX, ""},
        {rutas, INT_MIN, ""},
        {conjuntos, 1, "CJT"},
        {conjuntos, 4, "KMZ"},
        {"All files (*.*)|*.*", 1, ""},
        {"Sounds|*.WAV|Executable files (*.EXE)|*.EXE", 2, "EXE"},
        {"no bar at all", 1, ""},
        {"", 1, ""},
        {"text|", 1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filtro + " " + std::to_string(c.indice));
        EXPECT_STREQ(Extension_De_Filtro(c.filtro.c_str(), c.indice).c_str(), c.extension);
    }
    EXPECT_TRUE(Extension_De_Filtro(nullptr, 1).IsEmpty());
}

TEST(NombresConParametros, ProgramsAndLibrariesAfterTheQuotedSplit)
{
    struct Caso {
        const char* nombre;
        bool programa;
        const char* fichero;
        const char* parametros;
    };
    // Quotes set the file name apart from its parameters, and a blank after the closing quote
    // stays with the parameters. Only the name decides the answer, so "a.txt"b.exe is no program.
    // An empty pair of quotes or a single quoted letter is left whole. A dot in a folder name does
    // not count, nor does an inner .exe, as in prog.exe.txt.
    const Caso casos[] = {
        {"prog.exe", true, "prog.exe", ""},
        {"\\Windows\\LIB.Dll", true, "\\Windows\\LIB.Dll", ""},
        {"\"prog.dll\"Run 12 34", true, "prog.dll", "Run 12 34"},
        {"\"prog.dll\" Run 12 34", true, "prog.dll", " Run 12 34"},
        {"\"a.txt\"b.exe", false, "a.txt", "b.exe"},
        {"\"ab\"x.exe", false, "ab", "x.exe"},
        {"\"", false, "\"", ""},
        {"\"\"", false, "\"\"", ""},
        {"\"a\"x", false, "\"a\"x", ""},
        {"a.", false, "a.", ""},
        {"   ", false, "   ", ""},
        {"", false, "", ""},
        {"prog.exe.txt", false, "prog.exe.txt", ""},
        {"fooexe", false, "fooexe", ""},
        {"\\dir.exe\\file", false, "\\dir.exe\\file", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Es_Programa_O_Libreria(c.nombre), c.programa);
        TStringNomFitx fichero;
        // Filled beforehand because a name without parameters has to come back with this emptied.
        DString parametros("left over");
        Separa_Parametros(c.nombre, fichero, parametros);
        EXPECT_STREQ(fichero.c_str(), c.fichero);
        EXPECT_STREQ(parametros.c_str(), c.parametros);
    }
    EXPECT_FALSE(Es_Programa_O_Libreria(nullptr));
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// The plug-in host over the test modules (tests/maps/plugins) in a library folder of its own,
// made the engine's plug-in list while a test runs.
class TiposFicheroPlugIns : public TiposFichero {
protected:
    void SetUp() override
    {
        // The base goes first: it puts in place the configuration that receives the temporary
        // folder below.
        TiposFichero::SetUp();
        char plantilla[] = "/tmp/orvex-filetypes-XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        top = plantilla;
        fs::create_directory(top + "/lib");
        fs::create_directory(top + "/temp");
        config->Directorios.Temporal = (top + "/temp").c_str();
        for (const char* m : {"Mixto", "PNG"})
            fs::copy_file(std::string(ORVEX_TEST_PLUGINS_DIR) + "/OrvexPlugIn_" + m + ".so",
                          top + "/lib/OrvexPlugIn_" + m + ".so");
        // The folder is set before the plug-ins are loaded; the count of 2 confirms that just the
        // copied modules were found.
        plat::SetLibraryFolder(top + "/lib");
        DString error;
        lista.Init_PlugIns(error);
        ASSERT_EQ(lista.Num_PlugIns(), 2) << error.c_str();
        antes = Lista_PlugIns;
        Lista_PlugIns = &lista;
    }
    void TearDown() override
    {
        // The global pointer leaves lista before it closes, the modules close before their files
        // are deleted, and the base restores the configuration last.
        Lista_PlugIns = antes;
        lista.Cierra_Todos();
        plat::SetLibraryFolder("");
        fs::remove_all(top);
        TiposFichero::TearDown();
    }

    std::string top;
    TListaMapasPlugIn lista;
    TListaMapasPlugIn* antes = nullptr;
};

// Mixto declares maps "rwms", images "rwms" and "til" and waypoints "pts"; PNG an image "png".
TEST_F(TiposFicheroPlugIns, KindsOfferTheDeclaredTypesOfTheirFamilies)
{
    config->Carpetas_Mapas.Vacia(true);
    config->Carpetas_Mapas.Insert(DString("\\Maps"));
    ASSERT_TRUE(Prepara(2, true));
    // Plug-in types follow the built-in ones and join the combined entry.
    EXPECT_EQ(Ids(tipos), (std::vector<int32_t>{-1, 193, 20000}));
    EXPECT_STREQ(tipos[2].extensiones[0].c_str(), "RWMS");
    EXPECT_STREQ(tipos[2].carpeta.c_str(), "\\Maps");  // map types start in the first map folder
    EXPECT_STREQ(filtro.c_str(), " (*.imp,*.rwms)|*.IMP;*.RWMS| (*.IMP)|*.IMP|Remote maps (*.rwms)|*.rwms");
    ASSERT_TRUE(Prepara(4, false));
    // 20000 was the rwms map type above and is the pts waypoint type here, so an id has meaning
    // only within its list.
    EXPECT_EQ(Ids(tipos), (std::vector<int32_t>{-1, 700, 705, 20000}));
    EXPECT_STREQ(tipos[3].carpeta.c_str(), "");
    EXPECT_EQ(Busca_Subtipo_Ext(tipos, TStringNomFitx("a.pts")), 0);
    ASSERT_TRUE(Prepara(31, false));
    // Six built-in types plus the three declared images, rwms, til and png, make nine.
    EXPECT_EQ(tipos.Num(), 9);
    ASSERT_TRUE(Prepara(0, true));
    // Neither module declares a track type, so this list is the same as without plug-ins.
    EXPECT_EQ(Ids(tipos), (std::vector<int32_t>{0, 1, 11}));
}

}  // namespace
