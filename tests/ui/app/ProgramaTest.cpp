// The program as a user starts it: its options, the failed start-ups with their status and
// standard-error line, a headless run with its picture, a second start while one runs, the quit
// signal, and the run command with its demonstration.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Programa.h"
#include "support/Xvfb.h"
#include "ui/app/WinMain.h"

namespace fs = std::filesystem;

namespace {

// The dimensions of a PNG file as pypng reads it, "W H"; empty when it does not read.
std::string Tamanyo_PNG(const std::string& ruta)
{
    Proceso p({"/usr/bin/python3", "-c",
               "import png,sys\nw,h,rows,info=png.Reader(filename=sys.argv[1]).asRGB8()\nlist(rows)\nprint(w,h)",
               ruta},
              {});
    const Resultado r = p.Espera(20000);
    return r.estado == 0 ? r.salida : std::string();
}

// True once the engine's log in the data folder says the engine started, and a moment more for
// the main page to come up.
bool Espera_Motor(const std::string& datos)
{
    const bool ok = Proceso::Espera_Hasta(
        [&] {
            std::ifstream in(datos + "/velantis_log.txt");
            std::stringstream s;
            s << in.rdbuf();
            return s.str().find("Inicializa2-1") != std::string::npos;
        },
        90000);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return ok;
}

// A data folder holding the demonstration's settings.
void Pon_Demo(const std::string& datos)
{
    fs::create_directories(datos + "/docs");
    fs::copy_file(ORVEX_SOURCE_DIR "/data/demo/gps.ini", datos + "/gps.ini");
}

}  // namespace

TEST(ProgramaOpciones, TheRunOptionsComeOffTheArgumentsAndTheRestAreFiles)
{
    struct Caso {
        std::vector<const char*> args;
        bool ok;
        bool headless;
        int seconds;
        const char* png;
        bool replay;
        std::vector<std::string> files;
        const char* error;  // a part of the reason
    };
    const Caso casos[] = {
        {{}, true, false, 5, "main-page.png", false, {}, ""},
        {{"a.gpx", "--replay", "b.gpx"}, true, false, 5, "main-page.png", true, {"a.gpx", "b.gpx"}, ""},
        {{"--headless", "--seconds", "0", "--png", "/tmp/x.png"}, true, true, 0, "/tmp/x.png", false, {}, ""},
        {{"--headless", "--", "--replay", "-"}, true, true, 5, "main-page.png", false, {"--replay", "-"}, ""},
        {{"/compileskins"}, true, false, 5, "main-page.png", false, {"/compileskins"}, ""},
        {{"--bogus"}, false, false, 0, "", false, {}, "unknown option --bogus"},
        {{"-x"}, false, false, 0, "", false, {}, "unknown option -x"},
        {{"--headless", "--seconds"}, false, false, 0, "", false, {}, "--seconds needs a value"},
        {{"--headless", "--seconds", "-3"}, false, false, 0, "", false, {}, "--seconds takes"},
        {{"--headless", "--seconds", "5s"}, false, false, 0, "", false, {}, "--seconds takes"},
        {{"--headless", "--seconds", "86401"}, false, false, 0, "", false, {}, "--seconds takes"},
        {{"--headless", "--png", ""}, false, false, 0, "", false, {}, "--png needs a file name"},
        {{"--png", "x.png"}, false, false, 0, "", false, {}, "--png needs --headless"},
        {{"--seconds", "2"}, false, false, 0, "", false, {}, "--seconds needs --headless"},
    };
    for (const Caso& c : casos) {
        std::vector<const char*> argv{"OrvexSkyrel"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string traza;
        for (const char* a : c.args) traza += std::string(" [") + a + "]";
        TOpcionesArranque o;
        std::string error;
        ASSERT_EQ(Lee_Opciones_Arranque(int(argv.size()), argv.data(), o, error), c.ok) << traza << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << traza << ": " << error;
            continue;
        }
        EXPECT_EQ(o.headless, c.headless) << traza;
        EXPECT_EQ(o.seconds, c.seconds) << traza;
        EXPECT_EQ(o.png, c.png) << traza;
        EXPECT_EQ(o.replay, c.replay) << traza;
        EXPECT_EQ(o.files, c.files) << traza;
    }
}

TEST(ProgramaOpciones, AnUnknownOptionIsNamedShortEvenWhenItIsLong)
{
    const std::string largo = "--" + std::string(100000, 'x');
    const char* argv[] = {"OrvexSkyrel", largo.c_str()};
    TOpcionesArranque o;
    std::string error;
    ASSERT_FALSE(Lee_Opciones_Arranque(2, argv, o, error));
    EXPECT_LT(error.size(), 100u);
}

TEST(ProgramaOpciones, TheFilesBecomeOneCommandLineOfEnginePathsSeparatedByBlanks)
{
    EXPECT_EQ(Linea_Comandos({}), u"");
    EXPECT_EQ(Linea_Comandos({"", "/compileskins", ""}), u"/compileskins");
    const std::u16string dos = Linea_Comandos({"/tmp/a.gpx", "/tmp/b.gpx"});
    const size_t blanco = dos.find(u' ');
    ASSERT_NE(blanco, std::u16string::npos);
    EXPECT_EQ(dos.substr(0, blanco), Linea_Comandos({"/tmp/a.gpx"}));
    EXPECT_EQ(dos.substr(blanco + 1), Linea_Comandos({"/tmp/b.gpx"}));
    // A 100,000-character name is kept whole.
    const std::string largo = "/tmp/" + std::string(100000, 'n') + ".gpx";
    EXPECT_GE(Linea_Comandos({largo}).size(), 100000u);
}

// Each failed start-up ends with a status that says so and one line on standard error.
TEST(ProgramaArranque, FailedStartUpsExitNonZeroWithTheirReasonOnStandardError)
{
    CarpetaTemporal runtime, datos;
    const std::vector<std::string> env = Entorno_Run(runtime.ruta, datos.ruta);
    struct Caso {
        std::vector<std::string> args;
        std::vector<std::string> quitar;  // environment left out
        int estado;
        std::string linea;  // the beginning of standard error
    };
    std::vector<Caso> casos = {
        {{"--bogus"}, {}, 2, "OrvexSkyrel: unknown option --bogus\n"},
        {{"--png", "x.png"}, {}, 2, "OrvexSkyrel: --png needs --headless\n"},
        // No display and no --headless.
        {{}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, 1, "start-up failed: no display; use --headless\n"},
    };
    // Without a PNG reader the engine refuses to start (its plug-in comes with the engine's
    // library folder once built).
    if (!Hay_PlugIn_PNG())
        casos.push_back({{"--headless", "--seconds", "60"}, {}, 1, "start-up failed: Error Inicializa2\n"});
    for (const Caso& c : casos) {
        std::vector<std::string> argv{ORVEX_PROGRAM};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Proceso p(argv, env, c.quitar);
        ASSERT_TRUE(p.Iniciado());
        const Resultado r = p.Espera(60000);
        EXPECT_EQ(r.estado, c.estado) << c.linea << r.errores;
        EXPECT_EQ(r.errores.compare(0, c.linea.size(), c.linea), 0) << "[" << r.errores << "][" << r.salida << "]";
    }
}

// The demonstration headless: its picture of the main page, 800 x 480, and status 0; a missing
// file and a 100,000-character name on the command line leave the start-up going.
TEST(ProgramaArranque, AHeadlessRunWritesItsPictureAndEndsWithZero)
{
    if (!Hay_PlugIn_PNG()) GTEST_SKIP() << "no PNG reader plug-in beside the engine (" ORVEX_ENGINE_DIR ")";
    const std::string largo = "/tmp/" + std::string(100000, 'n') + ".gpx";
    const std::vector<std::vector<std::string>> ficheros = {
        {ORVEX_SOURCE_DIR "/data/demo/demo.gpx", "--replay"}, {"/nonexistent/missing.gpx"}, {largo}};
    for (const auto& f : ficheros) {
        CarpetaTemporal runtime, datos;
        Pon_Demo(datos.ruta);
        const std::string png = datos.ruta + "/main.png";
        std::vector<std::string> argv{ORVEX_PROGRAM, "--headless", "--seconds", "1", "--png", png};
        argv.insert(argv.end(), f.begin(), f.end());
        Proceso p(argv, Entorno_Run(runtime.ruta, datos.ruta));
        const Resultado r = p.Espera(90000);
        EXPECT_EQ(r.estado, 0) << r.errores;
        EXPECT_EQ(r.salida, "main page: " + png + "\n");
        EXPECT_EQ(Tamanyo_PNG(png), "800 480\n");
    }
}

// While one runs a second start brings it forward and ends at once with 0; the first ends with 0
// on SIGTERM, asking nothing.
TEST(ProgramaArranque, ASecondStartEndsWithZeroAndTheFirstEndsWithZeroOnSigterm)
{
    if (!Hay_PlugIn_PNG()) GTEST_SKIP() << "no PNG reader plug-in beside the engine (" ORVEX_ENGINE_DIR ")";
    CarpetaTemporal runtime, datos, datos2;
    Pon_Demo(datos.ruta);
    Pon_Demo(datos2.ruta);
    Proceso primero({ORVEX_PROGRAM, "--headless", "--seconds", "600", "--png", datos.ruta + "/x.png"},
                    Entorno_Run(runtime.ruta, datos.ruta));
    const std::string socket = runtime.ruta + "/ROZOZEVIVORODAZA.sock";
    ASSERT_TRUE(Proceso::Espera_Hasta([&] { return fs::exists(socket); }, 60000)) << primero.Errores();
    Proceso segundo({ORVEX_PROGRAM, "--headless", "--seconds", "600"}, Entorno_Run(runtime.ruta, datos2.ruta));
    const Resultado r2 = segundo.Espera(30000);
    EXPECT_EQ(r2.estado, 0) << r2.errores;
    EXPECT_EQ(r2.errores, "");
    EXPECT_FALSE(fs::exists(datos2.ruta + "/velantis_log.txt")) << "the second start touches no engine";
    ASSERT_TRUE(Espera_Motor(datos.ruta)) << primero.Errores();
    primero.Senyal(SIGTERM);
    const Resultado r1 = primero.Espera(30000);
    EXPECT_EQ(r1.estado, 0) << r1.errores;
    EXPECT_FALSE(fs::exists(datos.ruta + "/x.png")) << "ended by the signal, before its picture";
    EXPECT_FALSE(fs::exists(socket)) << "the ended program gives the class up";
}

// The run command, on the build it is in: headless it ends with 0 and leaves an 800 x 480 picture.
TEST(RunCommand, HeadlessTheDemonstrationEndsWithZeroAndAPicture)
{
    if (!Hay_PlugIn_PNG()) GTEST_SKIP() << "no PNG reader plug-in beside the engine (" ORVEX_ENGINE_DIR ")";
    CarpetaTemporal runtime, carpeta;
    const std::string png = carpeta.ruta + "/main-page.png";
    // Each test that runs the demonstration gives it a data directory of its own.
    Proceso p({ORVEX_SOURCE_DIR "/scripts/run", "--headless", "--seconds", "2", "--png", png},
              {"XDG_RUNTIME_DIR=" + runtime.ruta, "ORVEX_BUILD_DIR=" ORVEX_BUILD_DIR, "SDL_AUDIODRIVER=dummy",
               "ORVEX_DEMO_DIR=" + carpeta.ruta + "/demo"});
    const Resultado r = p.Espera(120000);
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.salida, "main page: " + png + "\n");
    EXPECT_EQ(Tamanyo_PNG(png), "800 480\n");
}

TEST(RunCommand, UnknownOptionsAreRefusedBeforeAnythingRuns)
{
    Proceso p({ORVEX_SOURCE_DIR "/scripts/run", "--replay"}, {"ORVEX_BUILD_DIR=/nonexistent"});
    const Resultado r = p.Espera(20000);
    EXPECT_EQ(r.estado, 2);
    EXPECT_EQ(r.errores.rfind("scripts/run: unknown option --replay\n", 0), 0u) << r.errores;
}

// Under the tests' own X server the run command opens its window and ends with 0 on SIGTERM.
TEST(RunCommand, UnderAnXServerItOpensItsWindowAndEndsWithZeroOnSigterm)
{
    if (!Hay_PlugIn_PNG()) GTEST_SKIP() << "no PNG reader plug-in beside the engine (" ORVEX_ENGINE_DIR ")";
    if (!Xvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    Xvfb servidor;
    ASSERT_FALSE(servidor.Display().empty());
    CarpetaTemporal runtime, demo;
    Proceso p({ORVEX_SOURCE_DIR "/scripts/run"},
              {"DISPLAY=" + servidor.Display(), "XDG_RUNTIME_DIR=" + runtime.ruta, "ORVEX_BUILD_DIR=" ORVEX_BUILD_DIR,
               "SDL_AUDIODRIVER=dummy", "ORVEX_DEMO_DIR=" + demo.ruta},
              {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    // The class is claimed once the window exists; the engine is up once the main page shows.
    const std::string socket = runtime.ruta + "/ROZOZEVIVORODAZA.sock";
    ASSERT_TRUE(Proceso::Espera_Hasta([&] { return fs::exists(socket); }, 90000)) << p.Errores();
    ASSERT_TRUE(Espera_Motor(demo.ruta)) << p.Errores();
    p.Senyal(SIGTERM);
    const Resultado r = p.Espera(30000);
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.errores.find("start-up failed"), std::string::npos) << r.errores;
}

// The demonstration's track is valid GPX 1.1.
TEST(Demo, TheTrackValidatesAgainstTheGpxSchema)
{
    const std::string xsd = ORVEX_TESTDATA_DIR "/gpx/gpx.xsd";
    if (!fs::exists(xsd)) GTEST_SKIP() << "the shared test data's GPX schema " << xsd << " is absent";
    Proceso p({"/usr/bin/xmllint", "--noout", "--schema", xsd, ORVEX_SOURCE_DIR "/data/demo/demo.gpx"}, {});
    const Resultado r = p.Espera(30000);
    EXPECT_EQ(r.estado, 0) << r.errores;
}
