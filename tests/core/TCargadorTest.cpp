// The file loader: the memory limit, reading with its question and failures, the save and
// save-as flow through the file chooser's hook, the save dialog kinds and titles, the question
// before a changed element is closed, and the loader's own message box.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TLimiteMemoria.h"
#include "core/TCargador.h"
#include "core/TOpenFileNameOrvex.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TElementoGPS.h"
#include "tracks/TVolGPS.h"
#include "platform/ui/MessageBoxFake.h"
#include "platform/ui/UiHooks.h"
#include "support/ConfigPropia.h"

namespace {

// An element that records its reads and writes and answers as the test sets.
class ElementoPrueba : public TElementoGPS {
public:
    // TElementoGPS with its type chosen by the test, since the loader's save dialogs and titles
    // depend on it. The results are set through the fields before the call, and the recorded ones
    // are read after it.
    explicit ElementoPrueba(TTipoObjetoGPS type = TTipoObjetoGPS(0)) : TElementoGPS(type, nullptr) {}

    bool LeeEx(const TStringNomFitx& name, DString& error, TMonitorProc*, bool flag, const char* extra,
               int hint) override
    {
        // Everything is recorded before the throw and the failure below, so a read that fails is
        // counted too.
        ++lecturas;
        leido = name.c_str();
        // A null pointer is recorded as its own text to keep it apart from empty options.
        opciones = extra ? extra : "(null)";
        pista = hint;
        bandera = flag;
        if (lanza) throw std::runtime_error("boom");
        if (!lee_bien) error = "bad file";
        return lee_bien;
    }
    bool GravateComo(const TStringNomFitx& name, DString& error, TMonitorProc*) override
    {
        // Recorded before the outcome is decided, so escrito lists attempts, including failed
        // ones.
        escrito.push_back(name.c_str());
        if (!guarda_bien) {
            error = "disk full";
            return false;
        }
        // The name is taken over only on success, as SaveAsFailureKeepsTheOldName relies on.
        Set_Nombre(name);
        return true;
    }
    bool Es_Vacio() const override { return vacio; }
    bool NombreElemNatural() const override { return natural; }
    int Tipo_Firma() const override { return firma; }
    bool Cancela_Firma(int kind) override
    {
        // Keeps the kind it was asked to cancel, which CloseQuestion compares with the expected
        // one.
        cancelada = kind;
        return true;
    }
    void TeGuarde() override { ++guardados; }

    bool lee_bien = true, lanza = false, guarda_bien = true, vacio = false, natural = true, bandera = false;
    // pista starts at -2 because -1 is what the loader passes when it has no hint.
    int lecturas = 0, pista = -2, guardados = 0, firma = 0, cancelada = 0;
    std::string leido, opciones;
    std::vector<std::string> escrito;
};

// For ASCII text only: each 16-bit unit is narrowed to one byte.
std::string Utf8(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// The main program's file chooser as a test answers it.
struct Selector {
    // acepta and fichero are the answer to give; the remaining fields record what the loader asked
    // for.
    bool acepta = true;
    std::string fichero = "/tmp/chosen.gpx";
    int llamadas = 0;
    int32_t modo = -1;
    std::string propuesto, titulo, filtro;
};
// Responde ignores its context argument and finds the test's Selector through this pointer, which
// SetUp sets and TearDown clears.
Selector* selector_activo = nullptr;

int Responde(void*, TOpenFileNameOrvex& p)
{
    Selector& s = *selector_activo;
    ++s.llamadas;
    s.modo = p.modo;
    // The proposed name has to be copied before the chosen one overwrites p.fichero a few lines
    // below.
    s.propuesto = p.fichero.c_str();
    s.titulo = p.titulo.c_str();
    s.filtro = p.filtro.c_str();
    // Whether the user accepted travels in this field; the return value is 1 for a cancelled
    // dialog too.
    p.aceptado = s.acepta ? 1 : 0;
    p.fichero = s.fichero.c_str();
    return 1;
}

class CargadorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config.Pon();
        selector_activo = &selector;
        // The chooser hook and the memory limit are globals of the whole program, so each test
        // saves them here and TearDown puts them back.
        gancho = Gancho_Selector_Ficheros;
        Gancho_Selector_Ficheros.callback = Responde;
        limite = Limite_Memoria;
    }
    void TearDown() override
    {
        Limite_Memoria = limite;
        Gancho_Selector_Ficheros = gancho;
        selector_activo = nullptr;
        config.Quita();
    }

    ConfigPropia config;
    Selector selector;
    TGanchoSelectorFicheros gancho;
    TLimiteMemoria limite;
    TCargador cargador;
    // Catches the message boxes, so that tests can read their text and flags and none waits for a
    // user.
    plat::MessageBoxFake ui;
};

TEST_F(CargadorTest, LoadSizeAllowedBySettingAndDefault)
{
    TLimiteMemoria l;
    struct Caso {
        // A size must be strictly below the limit: 8 MB is 8 * 1048576 = 8388608, so 8388607
        // passes and 8388608 does not. The default is in bytes and counts only when the setting is
        // 0; with both at 0 there is no limit. A size of -1 passes. 4096 MB is 2 to the 32nd,
        // which a 32-bit product would turn into 0.
        int megas;
        int64_t defecto, size;
        bool allowed;
    } casos[] = {
        {0, 0, INT64_MAX, true},      {8, 0, 8388607, true}, {8, 0, 8388608, false}, {8, 0, -1, true},
        {0, 1000, 999, true},         {0, 1000, 1000, false}, {8, 1000, 5000, true},  // the setting wins
        {4096, 0, (int64_t(4096) << 20) - 1, true}, {4096, 0, int64_t(4096) << 20, false},  // past 32 bits
    };
    for (const Caso& c : casos) {
        config->Mapa.Maximum_MegaRAM_for_Maps = c.megas;
        l.limite_defecto = c.defecto;
        EXPECT_EQ(Load_Size_Allowed(l, c.size), c.allowed) << c.megas << " MB, default " << c.defecto << ", " << c.size;
    }
}

TEST_F(CargadorTest, LoadSizeAllowedTotalAddsUsageIn64Bits)
{
    TLimiteMemoria l;
    int64_t uso = 0;
    // A lambda without captures converts to a plain function pointer, so the usage figure has to
    // come in through the context.
    l.uso = [](void* c) { return *static_cast<int64_t*>(c); };
    l.contexto_uso = &uso;
    config->Mapa.Maximum_MegaRAM_for_Maps = 8;
    // 8388600 + 6 is 8388606, still below 8388608; adding 8 reaches the limit exactly and is
    // refused.
    uso = 8388600;
    EXPECT_TRUE(Load_Size_Allowed_Total(l, 6));
    EXPECT_FALSE(Load_Size_Allowed_Total(l, 8));
    // Wrapped, the sum would be negative and pass as smaller than the limit.
    uso = INT64_MAX - 1;  // a sum that would wrap
    EXPECT_FALSE(Load_Size_Allowed_Total(l, 100));
    config->Mapa.Maximum_MegaRAM_for_Maps = 0;
    EXPECT_TRUE(Load_Size_Allowed_Total(l, 100));  // no limit
}

TEST_F(CargadorTest, ReadHandsHintOptionsAndFlagToTheElement)
{
    ElementoPrueba e;
    DString error;
    // The values arrive at the element unchanged: the options text, the hint 1202 and the final 1
    // as its flag.
    EXPECT_TRUE(cargador.Lee_Fichero(e, "/data/a.gpx", error, 10, false, "/nothread", true, 1202, 1));
    EXPECT_EQ(e.leido, "/data/a.gpx");
    EXPECT_EQ(e.opciones, "/nothread");
    EXPECT_EQ(e.pista, 1202);
    EXPECT_TRUE(e.bandera);
    // Through the slow-process runner, threaded, the same read.
    ElementoPrueba t;
    EXPECT_TRUE(cargador.Lee_Fichero(t, "/data/b.gpx", error, 10, true, nullptr, false));
    // Null options reach the element as an empty text, a hint left out as -1, and the runner reads
    // exactly once.
    EXPECT_EQ(t.lecturas, 1);
    EXPECT_EQ(t.pista, -1);
    EXPECT_EQ(t.opciones, "");
}

TEST_F(CargadorTest, ReadFailures)
{
    DString error;
    ElementoPrueba web;
    // The last argument chooses between reading in place and the slow-process runner; a web
    // address has to be refused on both ways.
    for (bool inline_read : {true, false}) {
        error = "";
        EXPECT_FALSE(cargador.Lee_Fichero(web, "http://host/a.gpx", error, -1, false, "", inline_read));
        // The refusal is silent: the result is false, the error stays empty and the element is not
        // asked to read.
        EXPECT_TRUE(error.IsEmpty());
    }
    EXPECT_EQ(web.lecturas, 0);

    ElementoPrueba malo;
    malo.lee_bien = false;
    EXPECT_FALSE(cargador.Lee_Fichero(malo, "/d/x.wpt", error, 1, false, "", true));
    EXPECT_STREQ(error.c_str(), "bad file");

    ElementoPrueba lanza;
    lanza.lanza = true;
    // The exception stops in the loader and becomes an error text with the full path, so callers
    // need only look at the result.
    EXPECT_FALSE(cargador.Lee_Fichero(lanza, "/d/x.wpt", error, 1, false, "", true));
    EXPECT_STREQ(error.c_str(), "Undefined Exception reading /d/x.wpt");

    // With the message, a failure shows its text with the stop icon.
    ui.Clear();
    EXPECT_FALSE(cargador.Lee_Fichero_Con_Mensaje(malo, "/d/x.wpt", 1, false, ""));
    auto boxes = ui.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Utf8(boxes[0].text), "bad file");
    EXPECT_EQ(boxes[0].flags, uint32_t(kEstiloIconoStop));
}

TEST_F(CargadorTest, SlowLoadQuestionOnlyInDeveloperModeAndNoStops)
{
    // The limit is 1 MB, so the 2 << 20 bytes of big.map exceed it and the 100 bytes of small.map
    // do not.
    config->Mapa.Maximum_MegaRAM_for_Maps = 1;
    config->General.Modo_Proto = 0;  // the settings store may keep what an earlier test set
    std::vector<std::string> textos;
    int respuesta = kRespuestaNo;
    struct Ctx {
        std::vector<std::string>* textos;
        int* respuesta;
    };
    static Ctx ctx;  // the loader outlives this scope's frame in the compiler's eyes
    ctx = {&textos, &respuesta};
    cargador.Pon_Callback_MessageBox(
        [](void* c, const char* text, const char*, int style, int param) {
            auto& x = *static_cast<Ctx*>(c);
            x.textos->push_back(text);
            // The question has yes and no buttons and the information icon.
            EXPECT_EQ(style, kEstiloSiNo | kEstiloIconoInfo);
            EXPECT_EQ(param, 0);
            return *x.respuesta;
        },
        &ctx);
    DString error;
    ElementoPrueba e;
    // Not in developer mode: no question, the read goes on.
    EXPECT_TRUE(cargador.Lee_Fichero(e, "/d/big.map", error, 2 << 20, false, "", true));
    EXPECT_TRUE(textos.empty());

    config->General.Modo_Proto = kModoDesarrollador;
    // The file name contains %s on purpose: it must appear in the question as it stands and not be
    // taken for a format. The question also shows the name without its folder.
    EXPECT_FALSE(cargador.Lee_Fichero(e, "/d/100%s big.map", error, 2 << 20, false, "", true));
    ASSERT_EQ(textos.size(), 1u);
    EXPECT_EQ(textos[0], "The operation of loading 100%s big.map can be very slou due to memory lack. Continue?");
    EXPECT_EQ(e.lecturas, 1);  // only the first read
    // 6 is the yes answer, and with it the read goes ahead.
    respuesta = 6;
    EXPECT_TRUE(cargador.Lee_Fichero(e, "/d/big.map", error, 2 << 20, false, "", true));
    EXPECT_EQ(e.lecturas, 2);
    EXPECT_TRUE(cargador.Lee_Fichero(e, "/d/small.map", error, 100, false, "", true));  // within the limit
    // Still two questions, so the small file asked nothing.
    EXPECT_EQ(textos.size(), 2u);
}

// A user interface whose box asks the loader for another box while it shows.
class UiReentrante : public plat::UiHooks {
public:
    // InstallUiHooks returns the hooks that were active. They are kept and put back by the
    // destructor, so the fixture's fake works again when this object goes.
    explicit UiReentrante(TCargador& c) : cargador(c) { previo = plat::InstallUiHooks(this); }
    ~UiReentrante() { plat::InstallUiHooks(previo); }
    int MessageBox(void*, const char16_t*, const char16_t*, uint32_t) override
    {
        // Has to be read here, since the flag is true only while the outer box is up.
        mostrando = TCargador::Mostrando_Mensaje();
        // If the loader passed this inner call on to the hooks, it would come back into this
        // method and recurse without end.
        interior = cargador.MessageBox("inner", "c", 0);
        // Differs from the 1 of the refused inner box, so the test can tell the two answers apart.
        return 6;
    }
    void SetWaitCursor(bool) override {}

    TCargador& cargador;
    plat::UiHooks* previo;
    bool mostrando = false;
    int interior = 0;
};

TEST_F(CargadorTest, OwnBoxAnswersOneWhileShowing)
{
    UiReentrante r(cargador);
    EXPECT_EQ(cargador.MessageBox("outer", "c", kEstiloSiNo), 6);
    EXPECT_TRUE(r.mostrando);
    EXPECT_EQ(r.interior, 1);
    // The flag must fall again after the box closes, or every later message would be answered with
    // 1 and not shown.
    EXPECT_FALSE(TCargador::Mostrando_Mensaje());
}

TEST_F(CargadorTest, SaveGoesToItsOwnFileOrAsks)
{
    ElementoPrueba vacio;
    // An empty element counts as saved without anything being written.
    vacio.vacio = true;
    EXPECT_TRUE(cargador.Guarda(vacio));
    EXPECT_TRUE(vacio.escrito.empty());

    ElementoPrueba e;
    e.Set_Nombre("/d/own.gpx");
    EXPECT_TRUE(cargador.Guarda(e));
    EXPECT_EQ(e.escrito, std::vector<std::string>{"/d/own.gpx"});
    // The loader itself tells the element that it was saved, once for each successful save.
    EXPECT_EQ(e.guardados, 1);
    EXPECT_EQ(selector.llamadas, 0);

    // Without a file to write back to: the chooser in save mode, with the track's title.
    e.Marca_No_Guardado();
    EXPECT_TRUE(cargador.Guarda(e));
    EXPECT_EQ(selector.llamadas, 1);
    EXPECT_EQ(selector.modo, TOpenFileNameOrvex::kModoGuardar);
    EXPECT_EQ(selector.propuesto, "own");  // the chooser proposes the bare name
    DString titulo;
    TCargador::Titulo_Guardar(e, titulo);
    EXPECT_EQ(selector.titulo, titulo.c_str());
    EXPECT_NE(selector.filtro.find("*.GPX"), std::string::npos) << selector.filtro;  // the track kind's types
    EXPECT_EQ(e.escrito.back(), "/tmp/chosen.gpx");
    // After saving through the chooser the element goes by the chosen name.
    EXPECT_STREQ(e.Get_Nombre().c_str(), "/tmp/chosen.gpx");
}

TEST_F(CargadorTest, SaveAsFailureKeepsTheOldName)
{
    ElementoPrueba e;
    e.Set_Nombre("/d/old.gpx");
    // Bit 2 is set beforehand so that the check below can show that a failed save clears it.
    e.Set_Flags(e.Get_Flags() | 2);
    e.guarda_bien = false;
    ui.Clear();
    EXPECT_FALSE(cargador.Guarda_Como(e, -1));
    EXPECT_STREQ(e.Get_Nombre().c_str(), "/d/old.gpx");
    EXPECT_EQ(e.Get_Flags() & 2u, 0u);
    auto boxes = ui.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Utf8(boxes[0].text), "disk full");

    // A track whose file cannot be made keeps its own name.
    TVolGPS track(nullptr);
    track.Set_Nombre("\\My Documents\\old.trk");
    selector.fichero = "\\no-such-folder-of-orvex\\new.trk";
    ui.Clear();
    EXPECT_FALSE(cargador.Guarda_Como(track, -1));
    EXPECT_STREQ(track.Get_Nombre().c_str(), "\\My Documents\\old.trk");
    EXPECT_EQ(ui.Boxes().size(), 1u);
    selector.fichero = "/tmp/chosen.gpx";

    // A name the element refuses after saving goes back too; nothing chosen saves nothing.
    ElementoPrueba n;
    n.Set_Nombre("/d/old.dxf");
    // The save itself succeeds and the result is true, yet the element goes back to its .dxf name.
    n.natural = false;
    EXPECT_TRUE(cargador.Guarda_Como(n, 0));
    EXPECT_STREQ(n.Get_Nombre().c_str(), "/d/old.dxf");
    selector.acepta = false;
    EXPECT_FALSE(cargador.Guarda_Como(n, 0));
    // Only the first save reached the element; the cancelled one wrote nothing.
    EXPECT_EQ(n.escrito.size(), 1u);
    // With no chooser installed there is no way to ask for a name, so saving fails.
    Gancho_Selector_Ficheros.callback = nullptr;
    EXPECT_FALSE(cargador.Guarda_Como(n, 0));
}

TEST_F(CargadorTest, SaveDialogKindsAndTitles)
{
    struct Caso {
        int tipo;
        const char* nombre;
        // For types 6 and 8 the kind depends on the extension as well: r.3DR gives 15 and r.hgt
        // 16, m.map 2 and m.MPV 25. A result of -1 means the type has no save dialog.
        int kind;
    } casos[] = {
        {0, "a.gpx", 0},   {1, "", 5},       {2, "", 51},      {4, "", 51},  {7, "", 51},  {9, "", 51},
        {39, "", 51},      {3, "", 4},       {5, "", 20},      {6, "r.3DR", 15}, {6, "r.hgt", 16}, {8, "m.map", 2},
        {8, "m.MPV", 25},  {10, "", 21},     {11, "", 7},      {13, "", 35}, {15, "", 38}, {20, "", 25},
        {23, "", 16},      {31, "", 55},     {36, "", 52},     {12, "", -1}, {40, "", -1}, {255, "", -1},
    };
    for (const Caso& c : casos) {
        ElementoPrueba e{TTipoObjetoGPS(c.tipo)};
        e.Set_Nombre(c.nombre);
        EXPECT_EQ(TCargador::Tipo_Dialogo_Guardar(e), c.kind) << c.tipo << " " << c.nombre;
    }
    // The title starts with a known text, because a type without a title of its own must leave it
    // as it was.
    DString t = "keep";
    TCargador::Titulo_Guardar(ElementoPrueba{TTipoObjetoGPS(1)}, t);
    EXPECT_STREQ(t.c_str(), "keep");
    TCargador::Titulo_Guardar(ElementoPrueba{TTipoObjetoGPS(3)}, t);
    EXPECT_STREQ(t.c_str(), Texto_Idioma_GPS(kIdiComanda407));
    TCargador::Titulo_Guardar(ElementoPrueba{TTipoObjetoGPS(8)}, t);
    EXPECT_STREQ(t.c_str(), Texto_Idioma_GPS(kIdiGuardarMapaComo));
    TCargador::Titulo_Guardar(ElementoPrueba{TTipoObjetoGPS(0)}, t);
    // An ampersand marks the shortcut letter in a menu text, so it must not reach a window title.
    EXPECT_EQ(std::string(t.c_str()).find('&'), std::string::npos);
}

TEST_F(CargadorTest, CloseQuestion)
{
    int respuesta = kRespuestaNo;
    std::string pregunta;
    struct Ctx {
        int* respuesta;
        std::string* pregunta;
    };
    // Static, so that the loader's context pointer still points to a living object after the test
    // body ends.
    static Ctx ctx;  // the loader outlives this scope's frame in the compiler's eyes
    ctx = {&respuesta, &pregunta};
    cargador.Pon_Callback_MessageBox(
        [](void* c, const char* text, const char*, int, int) {
            auto& x = *static_cast<Ctx*>(c);
            *x.pregunta = text;
            return *x.respuesta;
        },
        &ctx);
    struct Caso {
        // With firma 0 nothing is asked. With 1 the question comes only when the flag is true,
        // with 2 also when it is false. A no gives false and cancels nothing; the answers 6 and 2
        // both go on. What is cancelled then follows the flag and not firma: true cancels kind 1
        // and false kind 2, as the two rows with firma 2 show.
        int firma;
        bool flag;
        int respuesta;
        bool asked, result;
        int cancelada;
    } casos[] = {
        {0, true, kRespuestaNo, false, true, 0}, {1, false, kRespuestaNo, false, true, 0},
        {1, true, kRespuestaNo, true, false, 0}, {1, true, 6, true, true, 1},
        {2, false, 6, true, true, 2},            {2, true, 2, true, true, 1},
    };
    for (const Caso& c : casos) {
        ElementoPrueba e;
        e.Set_Nombre("/d/f1.igc");
        e.firma = c.firma;
        respuesta = c.respuesta;
        // Emptied for each case, so that a text in it afterwards proves that the question was
        // asked.
        pregunta.clear();
        EXPECT_EQ(cargador.Confirma_Guardar(e, c.flag), c.result) << c.firma << c.flag;
        EXPECT_EQ(!pregunta.empty(), c.asked);
        EXPECT_EQ(e.cancelada, c.cancelada);
        if (c.asked) {
            // The question starts with the file's bare name, without the folder.
            EXPECT_EQ(pregunta, std::string("f1.igc: ") + Texto_Idioma_GPS(kIdiGuardarElemento));
        }
    }
}

// Pins the number, so raising the version means changing this test too.
TEST(CargadorVersion, VersionNumber) { EXPECT_EQ(Get_Version_Number(), 272); }

}  // namespace
