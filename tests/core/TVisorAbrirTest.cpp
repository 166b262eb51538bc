// Opening files into the view: names with parameters, programs and libraries named as files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <thread>

#include "FlotaFixture.h"
#include "VisorFixture.h"
#include "base/RecordingLog.h"
#include "core/Elige_Fichero.h"
#include "core/TCargador.h"
#include "core/TConjuntoFicheros.h"
#include "core/TOpenFileNameOrvex.h"
#include "core/Tipos_Fichero.h"
#include "data/TBalizas.h"
#include "data/TComandasVelantis.h"
#include "maps/TCjtoCharts.h"
#include "maps/TMapa.h"
#include "maps/TRelieves.h"
#include "platform/shell/ShellOpenerFake.h"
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

constexpr TVisor_Velantis_Comun::TOrigenApertura kUsuario = TVisor_Velantis_Comun::kAperturaUsuario;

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

    EXPECT_FALSE(visor->Abre_Archivo(TStringNomFitx("\"\\My Documents\\prog.dll\"Run 12 34"), true, -1, nullptr, kUsuario));
    EXPECT_STREQ(ultimo(), "12 34");
    EXPECT_EQ(llamadas(), 1);
    EXPECT_TRUE(preguntas.empty());

    EXPECT_FALSE(visor->Abre_Archivo(TStringNomFitx("\"prog.dll\"Run"), true, -1, nullptr, kUsuario));
    EXPECT_STREQ(ultimo(), "");
    EXPECT_EQ(llamadas(), 2);

    EXPECT_FALSE(visor->Abre_Archivo(TStringNomFitx("\"prog.dll\" Run 12 34"), true, -1, nullptr, kUsuario));
    EXPECT_EQ(llamadas(), 2);
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0], "Cannot Load DLL function:  Run 12 34");
    EXPECT_EQ(estilos[0], 16);

    // A copy of the module in the data folder, under another name, is not loaded.
    std::filesystem::copy_file(Host("lib/prog.so"), Host("data/other.dll"));
    EXPECT_FALSE(visor->Abre_Archivo(TStringNomFitx("\"\\OrvexSkyrel\\other.dll\"Run x"), true, -1, nullptr, kUsuario));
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
    EXPECT_FALSE(visor->Abre_Archivo(TStringNomFitx("\"\\OrvexSkyrel\\stub.exe\"-a \"b c\" $x;y"), true, -1, nullptr, kUsuario));
    for (int i = 0; i < 500 && !std::filesystem::exists(salida); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Read("args.txt"), "[-a][b c][$x;y]");
    EXPECT_TRUE(preguntas.empty());
}

namespace {

// The view of the workspace tests: 2.0 to 2.3 E, 41.3 to 41.5 N.
TRectCoord Vista_Prueba()
{
    TPuntoGrados sw, ne;
    sw.x = 2.0;
    sw.y = 41.3;
    ne.x = 2.3;
    ne.y = 41.5;
    TPuntoCoord a, b;
    a.Set_Grados(sw);
    b.Set_Grados(ne);
    return TRectCoord(a, b);
}

}  // namespace

// The workspace holds the view and the tracks with a file of their own; without a view nothing
// is written.
TEST_F(VisorAbrirTest, TheWorkspaceKeepsTheViewAndTheFilesOfTheDocument)
{
    DString error;
    const TRectCoord vista = Vista_Prueba();
    visor->Mapa_Vacio_Extension(vista, nullptr);
    dc->Ajusta_A_Rectangulo(vista, false);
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

// Emptied on exit with Windows/Cargar_Ultimos_Objetos on, the viewer writes the workspace to its
// file first; emptied otherwise, or with the setting off, it writes none; a file that cannot be
// written is told in the log.
TEST_F(VisorAbrirTest, EmptyingOnExitWritesTheWorkspace)
{
    const TRectCoord vista = Vista_Prueba();
    struct Caso {
        bool saliendo, ajuste;
        const char* fichero;
        bool escrito;
    } casos[] = {
        {false, true, "\\w1.cjt", false},
        {true, false, "\\w2.cjt", false},
        {true, true, "\\w3.cjt", true},
        {true, true, "\\missing\\w4.cjt", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        visor->Mapa_Vacio_Extension(vista, nullptr);
        dc->Ajusta_A_Rectangulo(vista, false);
        Write("root/kept.trk");
        Track("\\kept.trk", false, true);
        Config->Windows.Cargar_Ultimos_Objetos = c.ajuste;
        visor->nombre_conjunto = TStringNomFitx(c.fichero);
        RegistroPrueba registro;
        visor->Vacia_Todo(c.saliendo);
        EXPECT_EQ(doc->vuelos.elementos.Num(), 0);
        DString error;
        TConjuntoFicheros leido;
        EXPECT_EQ(leido.Lee(visor->nombre_conjunto, error), c.escrito) << error.c_str();
        if (c.escrito) {
            ASSERT_EQ(leido.tracks.Num(), 1);
            EXPECT_STREQ(leido.tracks[0].c_str(), "\\kept.trk");
            EXPECT_TRUE(leido.estado_vista);
        }
        if (c.fichero[1] == 'm') EXPECT_GE(registro.Cuenta("w4.cjt"), 1);
        else EXPECT_EQ(registro.Cuenta(".cjt"), 0);
    }
}

namespace {

// The chooser's answer of the command tests: a file, or cancel for an empty name.
std::string eleccion;
std::vector<int32_t> clases_pedidas;

int Elige(void*, TOpenFileNameOrvex& p)
{
    clases_pedidas.push_back(p.modo);
    p.aceptado = eleccion.empty() ? 0 : 1;
    p.fichero = eleccion.c_str();
    return 1;
}

}  // namespace

// Command 902 saves the view as a workspace in the file chosen; without a view nothing is asked,
// and a file that cannot be written is shown.
TEST_F(VisorAbrirTest, SavingTheViewAsAWorkspaceWritesTheChosenFile)
{
    const TGanchoSelectorFicheros anterior = Gancho_Selector_Ficheros;
    Gancho_Selector_Ficheros.callback = Elige;
    clases_pedidas.clear();
    dc->Libera_Proyeccion();
    visor->Ejecuta_Comanda(Command_General_902, 0, "", 0);
    EXPECT_TRUE(clases_pedidas.empty());

    const TRectCoord vista = Vista_Prueba();
    visor->Mapa_Vacio_Extension(vista, nullptr);
    dc->Ajusta_A_Rectangulo(vista, false);
    eleccion = "\\view.cjt";
    EXPECT_EQ(visor->Ejecuta_Comanda(Command_General_902, 0, "", 0), 1);
    ASSERT_EQ(clases_pedidas.size(), 1u);
    EXPECT_EQ(clases_pedidas[0], TOpenFileNameOrvex::kModoGuardar);
    TConjuntoFicheros leido;
    DString error;
    EXPECT_TRUE(leido.Lee(TStringNomFitx("\\view.cjt"), error)) << error.c_str();
    EXPECT_TRUE(leido.estado_vista);
    EXPECT_TRUE(preguntas.empty());

    eleccion = "\\missing\\view.cjt";
    visor->Ejecuta_Comanda(Command_General_902, 0, "", 0);
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_NE(preguntas[0].find("view.cjt"), std::string::npos) << preguntas[0];
    EXPECT_EQ(estilos[0], 16);
    eleccion = "";
    visor->Ejecuta_Comanda(Command_General_902, 0, "", 0);
    EXPECT_EQ(preguntas.size(), 1u);
    Gancho_Selector_Ficheros = anterior;
}

// Command 407 opens the save dialog of the current waypoint list with the waypoint types.
TEST_F(VisorAbrirTest, SavingTheWaypointsAsOpensTheirSaveDialog)
{
    visor->Set_Callback_Abre_Fichero(Fichero, this);
    TBalizas* lista = doc->Get_Balizas_Usuario();
    EXPECT_EQ(visor->Ejecuta_Comanda(Command_Waypoints_407, 0, "", 0), 1);
    EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaGuardar);
    EXPECT_EQ(visor->elemento_dialogo, lista);
    ASSERT_EQ(filtros.size(), 1u);
    EXPECT_NE(filtros[0].find("*.WPT"), std::string::npos) << filtros[0];
}

namespace {

// A map whose read calibrates it over a fixed extent; a file whose name begins with "bad" fails
// with a text of its own.
class MapaPrueba : public TMapa {
public:
    MapaPrueba(TCjtoCharts* charts, const TRectCoord& r) : TMapa(charts), extension(r) {}
    bool LeeEx(const TStringNomFitx& name, DString& error, TMonitorProc*, bool, const char*, int) override
    {
        if (std::strncmp(name.nom_fitx_ext().c_str(), "bad", 3) == 0) {
            error = "bad map";
            return false;
        }
        const TStringNomFitx propio = name;
        const bool ok = Calibra_Punto_Escala(extension, 400, 300, nullptr);
        Set_Tamanyo(400, 300);
        Set_Nombre(propio);
        return ok;
    }
    bool Abre(int, DString&, bool*, bool, TParamsSubTDib*, const char*) override { return true; }
    bool Es_Vacio() const override { return false; }
    TRectCoord extension;
};

TRectCoord Rectangulo(double lon1, double lat1, double lon2, double lat2)
{
    TPuntoGrados sw, ne;
    sw.x = lon1;
    sw.y = lat1;
    ne.x = lon2;
    ne.y = lat2;
    TPuntoCoord a, b;
    a.Set_Grados(sw);
    b.Set_Grados(ne);
    return TRectCoord(a, b);
}

// The viewer whose maps read as MapaPrueba over the extent the test sets, counting the lists it
// shows.
class VisorMapas : public VisorPrueba {
public:
    using VisorPrueba::VisorPrueba;
    TMapa* Nuevo_Mapa() override { return new MapaPrueba(&Documento()->Charts(), extension); }
    void Muestra_Lista_Balizas() override { listas.push_back(25); }
    void Muestra_Lista_Rutas() override { listas.push_back(26); }
    void Muestra_Lista_Tracks() override { listas.push_back(27); }
    TRectCoord extension = Rectangulo(2.0, 41.3, 2.3, 41.5);
    std::vector<int> listas;
};

const char kWpt[] = "U  1\r\nW  A A 41\xBAN 2\xBA" "E 01-JAN-2020 10:00:00 1\r\n";

// The handheld's context: its scale is its zoom, which a reported scale does not change.
class ContextoMano : public ContextoVisor {
public:
    double Escala() override { return double(escala_zoom) * factor_pantalla; }
    void Set_Escala(double) override {}
};

// The opening tests: the handheld's context, the viewer above, a loader of their own, the user's waypoint list modified
// when asked, the file dialog recorded.
class VisorAbrirFicheros : public VisorFixture {
protected:
    void SetUp() override
    {
        VisorFixture::SetUp();
        visor.reset();
        dc = std::make_unique<ContextoMano>();
        visor = std::make_unique<VisorMapas>(dc.get(), doc.get());
        previo = Cargador;
        Cargador = &cargador;
    }
    void TearDown() override
    {
        Cargador = previo;
        VisorFixture::TearDown();
    }
    VisorMapas& Visor() { return static_cast<VisorMapas&>(*visor); }
    // The maps read, the empty placeholder aside.
    int Mapas() const
    {
        int n = 0;
        for (int i = 0; i < doc->Charts().Mapas().Num(); ++i) n += doc->Charts().Mapas()[i].Es_Vacio() ? 0 : 1;
        return n;
    }
    static int Dialogo(void* ctx, TOpenFileNameOrvex& r)
    {
        auto* f = static_cast<VisorAbrirFicheros*>(ctx);
        f->clases_filtro.push_back(r.filtro.c_str());
        f->titulos.push_back(r.titulo.c_str());
        f->num_tipos.push_back(r.tipos.Num());
        f->leen_registro.push_back(r.peticion_motor);
        f->filtros_tras_callback.push_back(r.filtro.c_str());
        return 0;
    }
    // A modified waypoint list with no file of its own.
    TBalizas* Lista_Modificada()
    {
        TBalizas* l = doc->Get_Balizas_Usuario();
        TPuntoGrados g;
        g.x = 2.1;
        g.y = 41.4;
        auto* b = new TBaliza(l);
        b->posicion.Set_Grados(g);
        l->Anyade_Baliza(b);
        return l;
    }
    TCargador cargador;
    TCargador* previo = nullptr;
    std::vector<std::string> clases_filtro, titulos, filtros_tras_callback;
    std::vector<int> leen_registro;  // the requests' caller-reads-the-record flags
    std::vector<int> num_tipos;
};

}  // namespace

// Each type goes to its own opening; what no reader takes leaves nothing, and only the user's
// choice starts a program or calls a library.
TEST_F(VisorAbrirFicheros, FilesOpenByTheirType)
{
    Write("docs/a.wpt", kWpt);
    Write("docs/x.txt", "text");
    Write("docs/t.trk", "not read yet");
    Write("docs/h.3dr", "not read yet");
    Write("docs/r.rte", "not a route");
    struct Caso {
        const char* fichero;
        bool abierto;
        int mapas, listas, tracks;
    } casos[] = {
        {"\\My Documents\\x.txt", false, 0, 0, 0},
        {"\\My Documents\\f.jpg", false, 0, 0, 0},
        {"\\My Documents\\t.trk", false, 0, 0, 0},       // no track reader yet: nothing stays
        {"\\My Documents\\bad.imp", false, 0, 0, 0},     // the map's reader fails: nothing stays
        {"\\My Documents\\h.3dr", false, 0, 0, 0},       // no elevation-model reader yet
        {"\\My Documents\\r.rte", false, 0, 0, 0},       // a route that does not read
        {"\\My Documents\\a.wpt", true, 0, 1, 0},
        {"\\My Documents\\a.wpt", false, 0, 1, 0},       // open already: not again
        {"\\My Documents\\m.imp", true, 1, 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        EXPECT_EQ(visor->Abre_Archivo(TStringNomFitx(c.fichero), true), c.abierto);
        EXPECT_EQ(Mapas(), c.mapas);
        EXPECT_EQ(doc->balizas.elementos.Num(), c.listas);
        EXPECT_EQ(Num_Tracks(), c.tracks);
        EXPECT_EQ(doc->rutas.elementos.Num(), 0);
        EXPECT_EQ(doc->Relieves().Num_Dems(), 0);
    }
    // The map's loader error shows only when asked (no loader hint), the elevation model's always.
    ASSERT_EQ(preguntas.size(), 2u);
    EXPECT_EQ(preguntas[0], "bad map");
    EXPECT_EQ(preguntas[1], "Load: Command not implemented");
    EXPECT_EQ(estilos[0], 16);
    EXPECT_EQ(visor->Abre_Mapa(TStringNomFitx("\\My Documents\\bad2.imp"), 1, false), nullptr);
    EXPECT_EQ(preguntas.size(), 2u);
}

TEST_F(VisorAbrirFicheros, ProgramsAndLibrariesStartOnlyWhenTheUserChoseThem)
{
    std::filesystem::create_directory(Host("lib"));
    std::filesystem::copy_file(std::string(ORVEX_TEST_PLUGINS_DIR) + "/prog.so", Host("lib/prog.so"));
    plat::SetLibraryFolder(Host("lib"));
    const plat::LibraryHandle propia = plat::LoadLibrary(u"prog.dll");
    ASSERT_NE(propia, nullptr);
    const auto llamadas = plat::GetProcAddressAs<int (*)()>(propia, "Llamadas");
    const int antes = llamadas();
    {
        RecordingLog log;
        plat::ShellOpenerFake shell;
        EXPECT_FALSE(visor->Abre_Archivo(TStringNomFitx("\"prog.dll\"Run 1"), true));
        EXPECT_FALSE(visor->Abre_Archivo(TStringNomFitx("\\OrvexSkyrel\\stub.exe"), true));
        // The map change opens catalogued names: never a program.
        EXPECT_FALSE(visor->Abre_Archivo(TStringNomFitx("\"prog.DLL\"Run 2"), true, -1, nullptr,
                                         TVisor_Velantis_Comun::kAperturaOtros));
        EXPECT_EQ(llamadas(), antes);
        EXPECT_EQ(log.entries.size(), 3u);
        // The shell's opener is never handed a program or a library.
        Write("data/doc.pdf", "x");
        Write("data/p.exe", "x");
        EXPECT_FALSE(TVisor_Velantis_Comun::Abre_Con_Shell(TStringNomFitx("\\OrvexSkyrel\\p.exe")));
        EXPECT_FALSE(TVisor_Velantis_Comun::Abre_Con_Shell(TStringNomFitx("\"\\OrvexSkyrel\\p.exe\"x")));
        EXPECT_TRUE(TVisor_Velantis_Comun::Abre_Con_Shell(TStringNomFitx("\\OrvexSkyrel\\doc.pdf")));
        ASSERT_EQ(shell.Opened().size(), 1u);
        EXPECT_EQ(shell.Opened()[0], Host("data/doc.pdf"));
    }
    // The recent list is the user's choice.
    Config->Recent.Set(0, "\"prog.dll\"Run 3");
    visor->Abre_Reciente(1);
    EXPECT_EQ(llamadas(), antes + 1);
    plat::FreeLibrary(propia);
    plat::SetLibraryFolder("");
}

// The first map of an empty document fits the view to it, a second keeps the view, and a map
// open already only comes to the end of the map list.
TEST_F(VisorAbrirFicheros, MapsFitTheFirstKeepTheViewAfterAndComeToTheEndWhenOpen)
{
    TMapa* a = visor->Abre_Mapa(TStringNomFitx("\\My Documents\\a.imp"), 1, true);
    ASSERT_NE(a, nullptr);
    TPuntoCoord centro;
    ASSERT_TRUE(visor->Posicion_Centro(centro));
    EXPECT_TRUE(Rectangulo(2.0, 41.3, 2.3, 41.5).Contiene(centro));
    TEstadoVista antes;
    ASSERT_TRUE(visor->Estado_Vista(antes));

    Visor().extension = Rectangulo(3.0, 42.0, 3.2, 42.2);
    TMapa* b = visor->Abre_Mapa(TStringNomFitx("\\My Documents\\b.imp"), 1, true);
    ASSERT_NE(b, nullptr);
    TEstadoVista despues;
    ASSERT_TRUE(visor->Estado_Vista(despues));
    // The same centre (the restored scale is the view rectangle's fit, see Ajusta_A_Rectangulo).
    EXPECT_NEAR(despues.rect.p1.x + despues.rect.p2.x, antes.rect.p1.x + antes.rect.p2.x, 0.002);
    EXPECT_NEAR(despues.rect.p1.y + despues.rect.p2.y, antes.rect.p1.y + antes.rect.p2.y, 0.002);
    EXPECT_EQ(doc->Charts().Get_Last_Map(), b);

    EXPECT_EQ(visor->Abre_Mapa(TStringNomFitx("\\My Documents\\A.imp"), 1, true), a);
    EXPECT_EQ(Mapas(), 2);
    EXPECT_EQ(doc->Charts().Get_Last_Map(), a);

    // Moving to the end and removing keep the view; the map at the focus point goes.
    visor->Mapa_Al_Final(b);
    EXPECT_EQ(doc->Charts().Get_Last_Map(), b);
    visor->Quita_Mapa(b);
    EXPECT_EQ(Mapas(), 1);
    visor->punto_foco = TPointIG{200, 150};
    visor->Quita_Mapa_En_Punto(nullptr);
    EXPECT_EQ(Mapas(), 0);
}

TEST_F(VisorAbrirFicheros, GpxAndKmlElementsGoToTheDocument)
{
    Write("docs/one.gpx",
          "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\"><trk><name>T</name><trkseg>"
          "<trkpt lat=\"41.1\" lon=\"2.1\"/><trkpt lat=\"41.2\" lon=\"2.2\"/></trkseg></trk></gpx>");
    std::string kml = "<?xml version=\"1.0\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>";
    for (int i = 0; i < 3; ++i)
        kml += "<Folder><name>F" + std::to_string(i) + "</name><Placemark><name>P</name><Point><coordinates>2." +
               std::to_string(i) + ",41.0</coordinates></Point></Placemark></Folder>";
    kml += "</Document></kml>";
    Write("docs/three.kml", kml);
    Write("docs/broken.gpx", "<gpx><trk>");

    EXPECT_TRUE(visor->Abre_Conjunto(TStringNomFitx("\\My Documents\\one.gpx"), true, false, true));
    ASSERT_EQ(Num_Tracks(), 1);
    EXPECT_STREQ(doc->vuelos.elementos[0].Get_Nombre().c_str(), "\\My Documents\\one.gpx");

    EXPECT_TRUE(visor->Abre_Conjunto(TStringNomFitx("\\My Documents\\three.kml"), true, false, true));
    int listas = 0;
    for (int i = 0; i < doc->balizas.elementos.Num(); ++i)
        if (doc->balizas.elementos[i].Get_Flags() & TElementoGPS::kFlagNoGuardado) ++listas;
    EXPECT_EQ(listas, 3);

    const int antes = doc->balizas.elementos.Num();
    EXPECT_FALSE(visor->Abre_Conjunto(TStringNomFitx("\\My Documents\\broken.gpx"), true, false, true));
    EXPECT_EQ(preguntas.size(), 1u);
    EXPECT_FALSE(visor->Abre_Conjunto(TStringNomFitx("\\My Documents\\broken.gpx"), false, false, true));
    EXPECT_EQ(preguntas.size(), 1u) << "no report asked";
    EXPECT_EQ(doc->balizas.elementos.Num(), antes);
    EXPECT_EQ(Num_Tracks(), 1);
}

// A workspace opened over a document whose close must ask opens after the answers; a cancel
// opens nothing and leaves the document as it was.
TEST_F(VisorAbrirFicheros, AWorkspaceOpensAfterTheCloseQuestions)
{
    Write("docs/a.wpt", kWpt);
    {
        TConjuntoFicheros c;
        c.balizas.Inserta_En(new TStringNomFitx("\\My Documents\\a.wpt"));
        DString error;
        ASSERT_TRUE(c.Guarda(TStringNomFitx("\\My Documents\\w.cjt"), error)) << error.c_str();
    }
    for (int r : {TVisor_Velantis_Comun::kRespuestaCancelar, TVisor_Velantis_Comun::kRespuestaNo}) {
        SCOPED_TRACE(r);
        Lista_Modificada();
        respuesta = 0;  // the answer comes later
        preguntas.clear();
        EXPECT_FALSE(visor->Abre_Archivo(TStringNomFitx("\\My Documents\\w.cjt"), true));
        ASSERT_EQ(preguntas.size(), 1u);
        EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaPreguntarGuardar);
        visor->Fin_Pregunta_Guardar(r, 0);
        EXPECT_TRUE(Cadena_Terminada());
        ASSERT_EQ(doc->balizas.elementos.Num(), 1);
        if (r == TVisor_Velantis_Comun::kRespuestaCancelar) {
            EXPECT_TRUE(doc->balizas.elementos[0].Modificado()) << "the modified list stays";
            visor->Ejecuta_Pila();
            EXPECT_TRUE(doc->balizas.elementos[0].Modificado()) << "nothing waits to open";
            doc->balizas.Vacia();
        } else {
            EXPECT_STREQ(doc->balizas.elementos[0].Get_Nombre().c_str(), "\\My Documents\\a.wpt");
            EXPECT_EQ(doc->balizas.elementos[0].Num_Balizas(), 1);
        }
    }
    // Over an empty document the set opens at once and nothing waits on the stack.
    preguntas.clear();
    EXPECT_FALSE(visor->Abre_Archivo(TStringNomFitx("\\My Documents\\w.cjt"), true));
    EXPECT_TRUE(preguntas.empty());
    EXPECT_TRUE(Cadena_Terminada());
    ASSERT_EQ(doc->balizas.elementos.Num(), 1);
}

// With one waypoint list only, a modified list is asked about first and the file opens after the
// answer.
TEST_F(VisorAbrirFicheros, ASingleModifiedWaypointListIsAskedAboutFirst)
{
    Config->Balizas.Multiples_WaypointFiles = false;
    Write("docs/a.wpt", kWpt);
    Lista_Modificada();
    EXPECT_EQ(visor->Abre_Balizas(TStringNomFitx("\\My Documents\\a.wpt")), nullptr);
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_TRUE(doc->balizas.elementos[0].Modificado());
    visor->Fin_Pregunta_Guardar(TVisor_Velantis_Comun::kRespuestaNo, 0);
    ASSERT_EQ(doc->balizas.elementos.Num(), 1);
    EXPECT_STREQ(doc->balizas.elementos[0].Get_Nombre().c_str(), "\\My Documents\\a.wpt");
    EXPECT_FALSE(doc->balizas.elementos[0].Modificado());
    EXPECT_TRUE(Cadena_Terminada());
}

// The file dialog: each open command asks for its kind with its title, the type-list callback
// drops the types marked "*", the answer opens the file (28 to 30 then show their list), and an
// answer with nothing pending, of another kind or twice opens nothing.
TEST_F(VisorAbrirFicheros, TheFileDialogAndItsAnswer)
{
    visor->Set_Callback_Abre_Fichero(Dialogo, this);
    Write("docs/a.wpt", kWpt);
    EXPECT_FALSE(visor->Abre_Archivo_Dialogo(nullptr, TVisor_Velantis_Comun::kClaseBalizas, "Open waypoints",
                                             TVisor_Velantis_Comun::kDialogoAbrirBalizas));
    ASSERT_EQ(titulos.size(), 1u);
    EXPECT_EQ(titulos[0], "Open waypoints");
    EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kDialogoAbrirBalizas);
    visor->Fin_Abrir_Archivo(1, "\\My Documents\\a.wpt", 1);
    EXPECT_EQ(Visor().listas, (std::vector<int>{25}));
    EXPECT_EQ(doc->balizas.elementos.Num(), 1);
    EXPECT_EQ(int(Config->Windows.Last_Open_Format), 1);
    EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaNada);
    // Twice, with nothing pending, or cancelled: nothing opens.
    visor->Fin_Abrir_Archivo(1, "\\My Documents\\a.wpt", 1);
    EXPECT_EQ(Visor().listas.size(), 1u);
    visor->tipo_dialogo = TVisor_Velantis_Comun::kDialogoFiltro;
    visor->Fin_Abrir_Archivo(1, "\\My Documents\\m.imp", 1);
    EXPECT_EQ(Mapas(), 0);
    EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaNada);
    EXPECT_FALSE(visor->Abre_Archivo_Dialogo("", TVisor_Velantis_Comun::kClaseMapas, nullptr));
    EXPECT_EQ(titulos.back(), "Open file");
    visor->Fin_Abrir_Archivo(2, "\\My Documents\\m.imp", 1);
    EXPECT_EQ(Mapas(), 0);
    // A name given opens at once.
    EXPECT_TRUE(visor->Abre_Archivo_Dialogo("\\My Documents\\m.imp", TVisor_Velantis_Comun::kClaseMapas, nullptr));
    EXPECT_EQ(Mapas(), 1);
    // An unknown kind asks nothing.
    const size_t pedidos = titulos.size();
    EXPECT_FALSE(visor->Abre_Archivo_Dialogo(nullptr, 57, nullptr));
    EXPECT_FALSE(visor->Abre_Archivo_Dialogo(nullptr, -1, nullptr));
    EXPECT_EQ(titulos.size(), pedidos);
}

TEST(FiltraTiposPeticion, TypesMarkedWithAnAsteriskAreDropped)
{
    TOpenFileNameOrvex p;
    p.filtro = "Maps|*.imp|*Index|*.idx|Tracks|*.trk|";
    for (int i = 0; i < 3; ++i) p.tipos.Inserta_En(new TDatosSubtipo);
    p.tipos[2].id = 7;
    TVisor_Velantis_Comun::Filtra_Tipos_Peticion(p);
    EXPECT_STREQ(p.filtro.c_str(), "Maps|*.imp|Tracks|*.trk|");
    ASSERT_EQ(p.tipos.Num(), 2);
    EXPECT_EQ(p.tipos[1].id, 7);
    TOpenFileNameOrvex sin_barra;
    sin_barra.filtro = "no bar";
    TVisor_Velantis_Comun::Filtra_Tipos_Peticion(sin_barra);
    EXPECT_STREQ(sin_barra.filtro.c_str(), "");
}

// Save as: a name without extension takes the chosen type's from the filter; a cancel ends the
// chain so that nothing of it runs later.
TEST_F(VisorAbrirFicheros, SaveAsTakesTheTypesExtensionAndACancelEndsTheChain)
{
    TBalizas* l = Lista_Modificada();
    visor->tipo_dialogo = TVisor_Velantis_Comun::kPilaGuardar;
    visor->elemento_dialogo = l;
    visor->texto_dialogo = "Waypoints|*.wpt|Routes|*.rte|";
    visor->Fin_Abrir_Archivo(1, "\\My Documents\\saved", 1);
    EXPECT_STREQ(l->Get_Nombre().c_str(), "\\My Documents\\saved.wpt");
    EXPECT_TRUE(Exists("docs/saved.wpt"));
    EXPECT_TRUE(Cadena_Terminada());

    visor->pila.Inserta_En(new TVisor_Velantis_Comun::TElemPilaDlgStats(TVisor_Velantis_Comun::kPilaCerrarTodo, nullptr));
    visor->tipo_dialogo = TVisor_Velantis_Comun::kPilaGuardarComoYCerrar;
    visor->elemento_dialogo = l;
    visor->Fin_Abrir_Archivo(2, "", 0);
    EXPECT_TRUE(Cadena_Terminada());
    EXPECT_EQ(doc->balizas.elementos.Num(), 1) << "the close that waited does not run";

    // The save-as request waits for EndFileOpen too: it does not ask the chooser to wait.
    visor->Set_Callback_Abre_Fichero(Dialogo, this);
    visor->Guarda_Como(l);
    ASSERT_EQ(leen_registro.size(), 1u);
    EXPECT_EQ(leen_registro[0], 0);
    visor->Fin_Abrir_Archivo(1, "\\My Documents\\again", 1);
    EXPECT_TRUE(Exists("docs/again.WPT"));
}

// The open commands ask for their kinds with their titles; the fit and the map rows.
TEST_F(VisorAbrirFicheros, TheOpenCommandsAndTheFacadesAnswer)
{
    visor->Set_Callback_Abre_Fichero(Dialogo, this);
    for (int c : {301, 402, 701, 801, 554}) EXPECT_EQ(visor->Ejecuta_Comanda(c, 0, "", 0), 1) << c;
    EXPECT_EQ(titulos, (std::vector<std::string>{"Open map", "Open waypoints", "Open track", "Open route", "Open file"}));
    // The viewer waits for EndFileOpen: no request asks the chooser to wait for the record.
    EXPECT_EQ(leen_registro, std::vector<int>(5, 0));
    EXPECT_EQ(visor->Ejecuta_Comanda(554, 0, "\\My Documents\\m.imp", 0), 1);
    ASSERT_EQ(Mapas(), 1);
    TMapa* m = doc->Charts().Get_Last_Map();
    EXPECT_EQ(visor->TVisor_Velantis_Comun::Ejecuta_Comanda_Elemento(355, m, 0), 1);
    EXPECT_EQ(visor->TVisor_Velantis_Comun::Ejecuta_Comanda_Elemento(353, m, 0), 1);
    EXPECT_EQ(Mapas(), 0);
    TMapa suelto(nullptr);
    suelto.Set_Nombre(TStringNomFitx("\\My Documents\\n.imp"));
    EXPECT_EQ(visor->TVisor_Velantis_Comun::Ejecuta_Comanda_Elemento(361, &suelto, 0), 1);
    EXPECT_EQ(Mapas(), 1);
    EXPECT_STREQ(Config->Recent.Get(0).c_str(), "\\My Documents\\n.imp");
    dc->Zoom_Factor(4.0, nullptr, false);
    EXPECT_EQ(visor->Ejecuta_Comanda(106, 0, "", 0), 1);
    TPuntoCoord centro;
    ASSERT_TRUE(visor->Posicion_Centro(centro));
    EXPECT_TRUE(Rectangulo(2.0, 41.3, 2.3, 41.5).Contiene(centro));

}
