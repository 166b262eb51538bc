/*
 * Checks how a file request is filled from a file kind, handed to the installed chooser and read
 * back into the caller's name and type. Some cases call Rellena_Peticion and look at the request
 * itself; the others go through Elige_Fichero, mostly with Selector installed as the global hook,
 * which notes what it was shown and then answers. The hook, the remembered folders and the
 * configuration are shared state, so the fixture sets or clears them around each case.
 */
#include "core/Elige_Fichero.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "core/Tipos_Fichero.h"
#include "platform/ui/MessageBoxFake.h"
#include "support/ConfigPropia.h"

namespace {

// The main program's chooser: records the request and answers as the test says.
struct Selector {
    // Left empty, the request goes back as it came, which is how the cancelled case is played.
    std::function<void(TOpenFileNameOrvex&)> responde;
    int llamadas = 0;
    uint8_t motor = 0;
    std::string filtro;
    int32_t indice = -1;

    static int Llamada(void* ctx, TOpenFileNameOrvex& r)
    {
        auto* s = static_cast<Selector*>(ctx);
        ++s->llamadas;
        // Noted before the answer runs, because an answer overwrites indice_tipo in the same
        // request.
        s->motor = r.peticion_motor;
        s->filtro = r.filtro.c_str();
        s->indice = r.indice_tipo;
        if (s->responde) s->responde(r);
        // A cancelled request returns 1 as well and Elige_Fichero still answers false, so
        // acceptance depends on aceptado.
        return 1;
    }
};

class EligeFichero : public ::testing::Test {
protected:
    void SetUp() override
    {
        config.Pon();
        // The folder that kinds 13 and 43 are expected to start in, shown as "\\Sets" in the
        // tables.
        config->Directorios.Perfiles = "\\Sets";
        Olvida_Carpetas();
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture's selector, so it must be cleared before the
        // fixture is destroyed.
        Gancho_Selector_Ficheros = TGanchoSelectorFicheros{};
        Olvida_Carpetas();
        config.Quita();
    }
    void Instala() { Gancho_Selector_Ficheros = TGanchoSelectorFicheros{Selector::Llamada, &selector}; }

    ConfigPropia config;
    Selector selector;
};

TEST_F(EligeFichero, ASaveOfARouteAsGpxPreselectsItsTypeAndDropsTheExtension)
{
    TOpenFileNameOrvex r;
    ASSERT_TRUE(Rellena_Peticion(r, 5, "\\Data\\route.gpx", 3, "Save", nullptr, -1));
    ASSERT_EQ(r.tipos.Num(), 2);
    EXPECT_EQ(r.tipos[0].id, 800);
    EXPECT_EQ(r.tipos[1].id, 803);
    // The index counts from 1: 2 is tipos[1], id 803, picked by the gpx extension since the id
    // passed is -1. An index of 0 means no preselection.
    EXPECT_EQ(r.indice_tipo, 2);
    EXPECT_STREQ(r.fichero.c_str(), "route");
    EXPECT_STREQ(r.extension_defecto.c_str(), "gpx");
    EXPECT_STREQ(r.carpeta_inicial.c_str(), "\\Data");
    EXPECT_EQ(r.modo, 3);
    EXPECT_STREQ(r.titulo.c_str(), "Save");
    const std::string rutas = config->Directorios.Rutas.c_str();
    EXPECT_EQ(r.carpetas_tipos.c_str(), rutas + "||");
}

TEST_F(EligeFichero, PreselectionByIdThenByExtensionThenTheKindsOwn)
{
    struct Caso {
        int32_t clase;
        const char* fichero;
        int32_t modo;
        int32_t tipo_id;
        int ultimo_formato;
        int32_t indice;
        const char* carpeta;  // the start folder, when the case fixes one
    };
    // A matching id decides first: 11 is the third type of kind 0. With -1 the extension decides,
    // so t.igc gives 2 in mode 2 but 0 in mode 0, and t.zzz gives 0. Kind 43 uses the last format:
    // 3 is kept, while 99 and -1 give 0.
    const Caso casos[] = {
        {0, "", 3, 11, 2, 3, nullptr},
        {0, "t.igc", 2, -1, 2, 2, nullptr},
        {0, "t.zzz", 4, -1, 2, 0, nullptr},
        {0, "t.igc", 0, -1, 2, 0, nullptr},
        {0, "", 0, 999, 2, 0, nullptr},
        {13, "", 1, 1200, 2, 2, "\\Sets"},
        {43, "", 0, -1, 3, 3, "\\Sets"},
        {43, "", 0, -1, 99, 0, nullptr},
        {43, "", 0, -1, -1, 0, nullptr},
        {43, "", 0, INT_MIN, 0, 0, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.clase) + " " + c.fichero + " " + std::to_string(c.tipo_id));
        config->Windows.Last_Open_Format = c.ultimo_formato;
        TOpenFileNameOrvex r;
        ASSERT_TRUE(Rellena_Peticion(r, c.clase, c.fichero, c.modo, nullptr, "\\Given", c.tipo_id));
        EXPECT_EQ(r.indice_tipo, c.indice);
        // Kind 13, and kind 43 with a usable last format, replace the caller's folder.
        EXPECT_STREQ(r.carpeta_inicial.c_str(), c.carpeta ? c.carpeta : "\\Given");
    }
}

TEST_F(EligeFichero, UnknownKindsFillNothing)
{
    for (int32_t clase : {-1, 57, INT_MAX, INT_MIN}) {
        TOpenFileNameOrvex r;
        EXPECT_FALSE(Rellena_Peticion(r, clase, "a.trk", 3, "", nullptr, 0)) << clase;
        EXPECT_EQ(r.tipos.Num(), 0);
        EXPECT_EQ(r.indice_tipo, 0);
        EXPECT_TRUE(r.filtro.IsEmpty());
    }
}

TEST_F(EligeFichero, WithoutACallbackOnlyAnUnknownKindShowsItsBox)
{
    plat::MessageBoxFake cajas;
    TStringNomFitx f("a.trk");
    // A known kind without a hook just answers false; the three unknown kinds below show one box
    // each.
    EXPECT_FALSE(Elige_Fichero(0, f, 0, "t", nullptr, nullptr));
    EXPECT_TRUE(cajas.Boxes().empty());
    for (int32_t clase : {-1, 57, INT_MAX}) EXPECT_FALSE(Elige_Fichero(clase, f, 0, "t", nullptr, nullptr));
    ASSERT_EQ(cajas.Boxes().size(), 3u);
    EXPECT_EQ(cajas.Boxes()[0].caption, u"Unknown extension ");
    EXPECT_EQ(cajas.Boxes()[0].text, u"");
    EXPECT_STREQ(f.c_str(), "a.trk");
}

TEST_F(EligeFichero, ACancelledRequestChangesNothing)
{
    Instala();
    TStringNomFitx f("\\Data\\keep.rte");
    int32_t tipo = 800;
    EXPECT_FALSE(Elige_Fichero(5, f, 3, "Save", nullptr, &tipo));
    EXPECT_EQ(selector.llamadas, 1);
    EXPECT_EQ(selector.motor, 1);
    EXPECT_EQ(selector.indice, 1);
    EXPECT_STREQ(f.c_str(), "\\Data\\keep.rte");
    EXPECT_EQ(tipo, 800);
    // A folder is remembered on acceptance, so cancelling leaves none for kind 5.
    EXPECT_TRUE(Carpeta_Recordada(5).IsEmpty());
}

TEST_F(EligeFichero, TheChoiceComesBackWithItsExtensionFolderAndType)
{
    Instala();
    struct Caso {
        int32_t clase;
        int32_t modo;
        const char* elegido;
        int32_t indice;
        const char* fichero;
        int32_t tipo;
        bool reciente;  // the recent list leaves out text files and names without extension
    };
    // Kind 5 has two types, so indexes 2 and 1 give 803 and 800 and complete a bare name with GPX
    // or RTE, while trip.txt keeps its extension. Indexes 0, 7 and -3 match no type: the id comes
    // back as -1 and the name still takes RTE.
    const Caso casos[] = {
        {5, 3, "\\Out\\trip", 2, "\\Out\\trip.GPX", 803, true},
        {5, 3, "\\Out\\trip", 1, "\\Out\\trip.RTE", 800, true},
        {5, 3, "\\Out\\trip.txt", 2, "\\Out\\trip.txt", 803, false},
        {5, 3, "\\Out\\trip", 0, "\\Out\\trip.RTE", -1, true},
        {5, 3, "\\Out\\trip", 7, "\\Out\\trip.RTE", -1, true},
        {5, 3, "\\Out\\trip", -3, "\\Out\\trip.RTE", -1, true},
        {1, 0, "\\Out\\any", 3, "\\Out\\any", 1000, false},
        {13, 0, "\\Sets\\w", 1, "\\Sets\\w.CJT", -1, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.elegido) + " " + std::to_string(c.indice));
        selector.responde = [&c](TOpenFileNameOrvex& r) {
            r.aceptado = 1;
            r.fichero = c.elegido;
            r.indice_tipo = c.indice;
        };
        TStringNomFitx f("trip");
        // A value no row expects, so a type left unwritten would show.
        int32_t tipo = 12345;
        ASSERT_TRUE(Elige_Fichero(c.clase, f, c.modo, "", nullptr, &tipo));
        EXPECT_STREQ(f.c_str(), c.fichero);
        EXPECT_EQ(tipo, c.tipo);
        EXPECT_STREQ(Carpeta_Recordada(c.clase).c_str(), TStringNomFitx(c.fichero).npath().c_str());
        if (c.reciente) {
            EXPECT_STREQ(config->Recent.Get(0).c_str(), c.fichero);
        }
    }
}

TEST_F(EligeFichero, TheOpenAnythingKindKeepsTheChosenFormat)
{
    Instala();
    config->Windows.Last_Open_Format = 2;
    selector.responde = [](TOpenFileNameOrvex& r) {
        r.aceptado = 1;
        r.fichero = "\\Maps\\x.rte";
        r.indice_tipo = 7;
    };
    TStringNomFitx f;
    ASSERT_TRUE(Elige_Fichero(43, f, 0, "", nullptr, nullptr));
    EXPECT_EQ(selector.indice, 2);
    EXPECT_EQ(int(config->Windows.Last_Open_Format), 7);
    selector.responde = [](TOpenFileNameOrvex& r) {
        r.aceptado = 1;
        r.fichero = "\\Maps\\y.rte";
        r.indice_tipo = 40;
    };
    ASSERT_TRUE(Elige_Fichero(43, f, 0, "", nullptr, nullptr));
    // Index 40 is accepted as an answer but not stored, so the 7 of the first choice stays.
    EXPECT_EQ(int(config->Windows.Last_Open_Format), 7);
}

}  // namespace
