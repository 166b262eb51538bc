// The main page over a test skin's pageMain at scales 1 and 2: its elements and their
// stand-ins, the gadgets in their boxes, the status refresh from the engine's fields, the
// viewer's progress, the bound window messages and the timer, and the commands' engine calls.
#include "ui/app/TPageMain.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "GadgetsFixture.h"
#include "data/TComandasVelantis.h"
#include "data/TVectorComandas.h"
#include "ui/app/TGadgetCartelIndicador.h"
#include "ui/app/TGadgetEscalaMapa.h"
#include "ui/app/TGadgetMaxVelocity.h"
#include "ui/app/TGadgetNextManuobre.h"
#include "ui/app/TGadgetVisor2D.h"
#include "ui/framework/TPDAUIEngineResources.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"
#include "ui/framework/TPDAUIEngineElementSliderBox.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A viewer whose fields are the test's and whose real-time answer is too.
class VisorMain : public VisorCampos {
public:
    bool MsgTiempoReal(int, void*) override
    {
        ++avisos;
        return acepta;
    }
    void Texto(TEnumCampo campo, const std::string& texto) { campos[campo].SetString(texto.c_str()); }
    bool acepta = false;  // what MsgTiempoReal answers
    int avisos = 0;       // MsgTiempoReal calls
};

// The page with navigation switched by the test.
class PaginaMain : public TPageMain {
public:
    using TPageMain::TPageMain;
    bool navegando = false;

protected:
    bool Navegando() override { return navegando; }
};

// The test skin's pageMain: every element of the page in the plain layout these tests probe (the
// default skin's own page is checked by PageMainSkinTest).
std::string Pagina_Prueba()
{
    std::ifstream f(ORVEX_SOURCE_DIR "/tests/ui/app/pageMainPrueba.xml");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The page with the element of that id renamed, so that the page does not find it.
std::string Sin(std::string xml, const std::string& id)
{
    const std::string buscado = "id=\"" + id + "\"";
    const size_t i = xml.find(buscado);
    if (i != std::string::npos) xml.replace(i, buscado.size(), "id=\"x" + id + "\"");
    return xml;
}

class MainPage : public PaginasFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        escala = GetParam();
        PaginasFixture::SetUp();
        Skin_Con("pageMain", Pagina_Prueba());
        config.Pon();
        visor = std::make_unique<VisorMain>();
        campos = static_cast<VisorMain*>(visor.get());
        App().engine.visor = visor.get();
    }
    void TearDown() override
    {
        if (pagina) pagina->Detach();
        Solo_Fondo();
        pagina.reset();
        App().responde = nullptr;
        App().ejecutadas.clear();
        config.Quita();
        PaginasFixture::TearDown();
    }
    // The page loaded over the bottom page from the skin's pageMain (the default one unless
    // Skin_Con gave another), laid out on the screen.
    PaginaMain& Abre()
    {
        if (pagina) pagina->Detach();
        Solo_Fondo();
        pagina = std::make_unique<PaginaMain>(&App());
        Muestra(*pagina);
        return *pagina;
    }
    // The page's own command.
    TPDAUIEngineCommand Orden(const char* nombre, TPDAUIEngineElement* sender = nullptr)
    {
        TPDAUIEngineCommand c(sender, nombre);
        pagina->OnCommand(c);
        return c;
    }
    int S() const { return GetParam(); }
    std::string T(const char* ref) { return motor->Translate(ref).c_str(); }
    // The message boxes shown so far that name the element.
    int Avisos(const std::string& id)
    {
        int n = 0;
        for (const std::string& c : motor->cajas) n += c == ": Element '" + id + "' not found in xml";
        return n;
    }

    ConfigPropia config;
    VisorMain* campos = nullptr;
    std::unique_ptr<PaginaMain> pagina;
};

// The test skin's page loads without a message; without btnAutoCenter and
// boxNextManuobreContainer as well; a missing or mistyped required element is reported once and
// stood in for by a hidden element of its class, also across a Reload.
TEST_P(MainPage, MissingElementsAreReportedOnceAndStoodInFor)
{
    Abre();
    EXPECT_TRUE(motor->cajas.empty()) << motor->cajas.front();

    Skin_Con("pageMain", Sin(Sin(Pagina_Prueba(), "btnAutoCenter"), "boxNextManuobreContainer"));
    Abre();
    EXPECT_TRUE(motor->cajas.empty());
    EXPECT_EQ(pagina->el.btnAutoCenter, nullptr);
    EXPECT_EQ(pagina->el.boxNextManuobreContainer, nullptr);
    pagina->navegando = true;
    pagina->Refresca_Estado();  // the optional ones are not needed

    struct Caso {
        const char* id;
        std::function<TPDAUIEngineElement*(TElementosMain&)> elemento;
        std::string xml;
    } casos[] = {
        {"btnZoomIn", [](TElementosMain& e) { return e.btnZoomIn; }, Sin(Pagina_Prueba(), "btnZoomIn")},
        {"sliderBox", [](TElementosMain& e) { return e.sliderBox; }, Sin(Pagina_Prueba(), "sliderBox")},
        // A label where a progress bar belongs.
        {"pgbLevelSatellite", [](TElementosMain& e) { return e.pgbLevelSatellite; }, [] {
             std::string x = Pagina_Prueba();
             const std::string p = "<progressbar id=\"pgbLevelSatellite\"";
             x.replace(x.find(p), p.size(), "<label id=\"pgbLevelSatellite\"");
             return x;
         }()},
    };
    for (const Caso& c : casos) {
        motor->cajas.clear();
        Skin_Con("pageMain", c.xml);
        PaginaMain& p = Abre();
        EXPECT_EQ(Avisos(c.id), 1) << c.id;
        EXPECT_EQ(motor->cajas.size(), 1u) << c.id;
        TPDAUIEngineElement* e = c.elemento(p.el);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_STREQ(e->id.c_str(), c.id);
        EXPECT_FALSE(e->visible) << c.id;
        p.Refresca_Estado();
        p.Reload();
        EXPECT_EQ(Avisos(c.id), 2) << c.id;  // one per load
    }
}

// Load: the gadgets in their boxes with the boxes' looks; the toolbar only off-road; the context
// menu and the photo view hidden; the mute button from its setting; the 1,000 ms timer.
TEST_P(MainPage, LoadPlacesTheGadgets)
{
    std::string xml = Pagina_Prueba();
    auto pon = [&xml](const std::string& de, const std::string& a) { xml.replace(xml.find(de), de.size(), a); };
    pon("<box id=\"boxGadgetEscalaMapa\" layout=\"Vertical\" flex=\"1\" />",
        "<box id=\"boxGadgetEscalaMapa\" layout=\"Vertical\" flex=\"1\" padding=\"3\" background=\"#FF0000\" "
        "foreground=\"#0000FF\" />");
    pon("<box id=\"boxGadgetCartelIndicador\" layout=\"Vertical\" />",
        "<box id=\"boxGadgetCartelIndicador\" layout=\"Vertical\" minimumHeight=\"20\" minimumWidth=\"30\" "
        "background=\"#00FF00\" />");
    Skin_Con("pageMain", xml);
    for (int modo : {0, 1}) {
        for (bool mudo : {false, true}) {
            config->TiempoReal.OffRoadOnRoadMode = modo;
            config->Vistas.Volumen_Mute = mudo;
            motor->timers.clear();
            PaginaMain& p = Abre();
            TElementosMain& e = p.el;
            EXPECT_EQ(e.tlbMainToolBar->visible, modo == 0);
            EXPECT_FALSE(p.ctmContextMenu->visible);
            EXPECT_FALSE(e.boxMainFotoView->visible);
            EXPECT_EQ(e.btnMute->down, mudo);
            EXPECT_NE(std::find(motor->timers.begin(), motor->timers.end(), "set pageMain 1000"), motor->timers.end());

            ASSERT_NE(e.gadgetVisor2D, nullptr);
            EXPECT_EQ(e.gadgetVisor2D->parent, e.boxGadgetVisor2D);
            EXPECT_EQ(e.gadgetVisor2D->flex, 1);
            EXPECT_STREQ(e.gadgetVisor2D->onContextMenuCommand.c_str(), "showGadgetVisor2DContextMenu");
            // The scale bar draws the box's look, and the box nothing.
            ASSERT_NE(e.gadgetEscalaMapa, nullptr);
            EXPECT_EQ(e.gadgetEscalaMapa->parent, e.boxGadgetEscalaMapa);
            EXPECT_EQ(e.gadgetEscalaMapa->flex, 1);
            EXPECT_EQ(e.gadgetEscalaMapa->padding.left, 3 * S());
            EXPECT_EQ(e.boxGadgetEscalaMapa->padding.left, 0);
            EXPECT_EQ(e.gadgetEscalaMapa->backgrounds[0].kind, TPDAUIEngineBackground::kSolid);
            EXPECT_EQ(e.boxGadgetEscalaMapa->backgrounds[0].kind, TPDAUIEngineBackground::kNone);
            EXPECT_EQ(e.gadgetEscalaMapa->foregrounds[0].color, e.boxGadgetEscalaMapa->foregrounds[0].color);
            // The sign post with the box's sizes and background, at its own width.
            ASSERT_NE(e.gadgetCartelIndicador, nullptr);
            EXPECT_EQ(e.gadgetCartelIndicador->parent, e.boxGadgetCartelIndicador);
            EXPECT_EQ(e.gadgetCartelIndicador->flex, 0);
            EXPECT_EQ(e.gadgetCartelIndicador->minimumHeight, 20 * S());
            EXPECT_EQ(e.gadgetCartelIndicador->minimumWidth, 30 * S());
            EXPECT_EQ(e.gadgetCartelIndicador->backgrounds[0].kind, TPDAUIEngineBackground::kSolid);
            EXPECT_EQ(e.boxGadgetCartelIndicador->backgrounds[0].kind, TPDAUIEngineBackground::kNone);
            ASSERT_EQ(e.boxMaxVelocity->children.Num(), 1);
            EXPECT_NE(dynamic_cast<TGadgetMaxVelocity*>(&e.boxMaxVelocity->children[0]), nullptr);
            ASSERT_EQ(e.boxNextManuobre->children.Num(), 1);
            EXPECT_NE(dynamic_cast<TGadgetNextManuobre*>(&e.boxNextManuobre->children[0]), nullptr);
            EXPECT_EQ(e.boxNextManuobre->children[0].flex, 1);
        }
    }
    // A Reload places each gadget once more, not twice.
    PaginaMain& p = Abre();
    p.Reload();
    EXPECT_EQ(p.el.boxGadgetVisor2D->children.Num(), 1);
    EXPECT_EQ(p.el.boxMaxVelocity->children.Num(), 1);
}

// The current place, the navigation state and the distance to the next manoeuvre.
TEST_P(MainPage, NavigationTexts)
{
    PaginaMain& p = Abre();
    const std::string largo(10000, 'x');
    struct Caso {
        bool navegando;
        std::string lugar;
        double estado;
        std::string distancia;
        std::string nombre, numero, unidad;
    } casos[] = {
        {true, "", 6, "1.2 km", T("{E217}") + ": Simulating", "1.2", "km"},
        {true, "", 0, "300 m", T("{E217}") + ": " + T("{E225}"), "300", "m"},
        {true, "", 1, "300", T("{E217}") + ": " + T("{E225}"), "300", ""},
        {true, "", 2, " km", T("{E217}") + ": " + T("{E221}"), "", "km"},
        {true, "", 3, "", T("{E217}") + ": " + T("{E219}"), "", ""},
        {true, "", 4, "1 2 3", T("{E217}") + ": " + T("{R61}"), "1", "2 3"},
        {true, "", 5, "", T("{E217}") + ": " + T("{Q3}"), "", ""},
        {true, "", 7, "", T("{E217}") + ": ", "", ""},
        {true, "", kNaN, "", T("{E217}") + ": " + T("{E225}"), "", ""},
        {true, "", -kInf, "", T("{E217}") + ": ", "", ""},
        {true, "Carrer Major", 6, largo, "Carrer Major", largo, ""},
        {true, largo, 1, "", largo, "", ""},
    };
    for (const Caso& c : casos) {
        p.navegando = c.navegando;
        campos->Texto(46, c.lugar);
        campos->Pon(330, c.estado);
        campos->Texto(300, c.distancia);
        p.Refresca_Estado();
        EXPECT_TRUE(p.el.lblCurrentName->visible);
        EXPECT_EQ(p.el.lblCurrentName->label.c_str(), c.nombre) << c.estado;
        EXPECT_EQ(p.el.lblNavigationNextDistance->label.c_str(), c.numero) << c.distancia;
        EXPECT_EQ(p.el.lblNavigationNextDistanceUnits->label.c_str(), c.unidad) << c.distancia;
        EXPECT_TRUE(p.el.boxNavigationNextDistance->visible);
        EXPECT_FALSE(p.el.boxMenu->visible);
        EXPECT_TRUE(p.el.boxNextManuobre->visible);
        EXPECT_TRUE(p.el.boxNextManuobreContainer->visible);
        EXPECT_TRUE(p.el.boxValues->visible);
    }
    // Not navigating: the name hidden, the distance empty and hidden, the menu back.
    p.navegando = false;
    p.Refresca_Estado();
    EXPECT_FALSE(p.el.lblCurrentName->visible);
    EXPECT_STREQ(p.el.lblNavigationNextDistance->label.c_str(), "");
    EXPECT_STREQ(p.el.lblNavigationNextDistanceUnits->label.c_str(), "");
    EXPECT_FALSE(p.el.boxNavigationNextDistance->visible);
    EXPECT_TRUE(p.el.boxMenu->visible);
    EXPECT_FALSE(p.el.boxNextManuobre->visible);
    EXPECT_FALSE(p.el.boxNextManuobreContainer->visible);
    EXPECT_FALSE(p.el.boxValues->visible);
}

// The satellites' and the battery's levels and pictures, and the speed limit's box, over
// ordinary and bad values.
TEST_P(MainPage, LevelsAndSpeedLimit)
{
    PaginaMain& p = Abre();
    struct Satelites {
        double campo;
        int nivel;
    } satelites[] = {{0, 0}, {1, 16}, {3, 50}, {5.9, 83}, {6, 100}, {12, 100}, {-1, 0},
                     {kNaN, 0}, {kInf, 100}, {-kInf, 0}, {1e30, 100}};
    for (const Satelites& c : satelites) {
        campos->Pon(90, c.campo);
        p.Refresca_Estado();
        EXPECT_EQ(p.el.pgbLevelSatellite->value, c.nivel) << c.campo;
    }
    struct Bateria {
        double campo;
        int nivel;
        bool externa;
    } baterias[] = {{-40, 40, true}, {55.7, 55, false}, {0, 0, true}, {100, 100, false}, {kNaN, 0, true},
                    {kInf, 100, false}, {-kInf, 100, true}, {-1e30, 100, true}, {0.5, 0, false}};
    for (const Bateria& c : baterias) {
        campos->Pon(98, c.campo);
        p.Refresca_Estado();
        EXPECT_EQ(p.el.pgbLevelBattery->value, c.nivel) << c.campo;
        EXPECT_EQ(p.el.imgBatteryAC->visible, c.externa) << c.campo;
        EXPECT_EQ(p.el.imgBattery->visible, !c.externa) << c.campo;
    }
    struct Limite {
        int modo, alerta;
        double limite;
        bool visible;
    } limites[] = {{1, 2, 50, true},  {1, 2, 1.0, true},  {1, 2, 0.99, false}, {0, 2, 50, false},
                   {1, 0, 50, false}, {1, 1, 50, true},   {1, 2, kNaN, false}, {1, 2, kInf, true},
                   {1, 2, -kInf, false}, {7, 2, 1e30, true}};
    for (const Limite& c : limites) {
        config->TiempoReal.OffRoadOnRoadMode = c.modo;
        config->TiempoReal.SpeedAlertType = c.alerta;
        campos->Pon(99, c.limite);
        p.Refresca_Estado();
        EXPECT_EQ(p.el.boxMaxVelocity->visible, c.visible) << c.modo << " " << c.alerta << " " << c.limite;
    }
}

// The satellite state picture: the cell of the strip that field 330 numbers, as large as the
// element at scale 1; none for a cell the strip lacks. A visibility change relays the page out.
TEST_P(MainPage, SatellitePictureAndRelayout)
{
    PaginaMain& p = Abre();
    auto* tira = new TDibIGformat();
    // Four cells of 16 pixels, the skin's size of the element; the third one red.
    Imagen_De(*tira, 64, 16, 0xFFFFFF, 0xFFFFFF);
    for (int y = 0; y < 16; ++y)
        for (int x = 32; x < 48; ++x) tira->SetPixel(x, y, TColorIG(255, 0, 0), -1);
    p.resources.resources.Inserta_En(new TPDAUIEngineResource("pageMainSatelliteImageListSmall", tira));
    p.Refresca_Estado();
    struct Caso {
        double estado;
        bool imagen;
        bool rojo;
    } casos[] = {{2, true, true}, {1, true, false}, {3, true, false}, {2.9, true, true}, {4, false, false},
                 {-1, false, false}, {kNaN, true, false}, {1e30, false, false}};
    for (const Caso& c : casos) {
        p.el.imgSatellite->SetBounds(0, 0, 16 * S(), 16 * S());
        campos->Pon(330, c.estado);
        p.Refresca_Estado();
        TDibIG* celda = p.el.imgSatellite->image;
        ASSERT_EQ(celda != nullptr, c.imagen) << c.estado;
        if (!celda) continue;
        EXPECT_EQ(celda->Width(), 16) << c.estado;
        EXPECT_EQ(celda->AHeight(), 16) << c.estado;
        EXPECT_EQ(celda->GetPixel(5, 5).Red() == 255 && celda->GetPixel(5, 5).Green() == 0, c.rojo) << c.estado;
    }
    // The speed limit's box shown and hidden: the scale bar beside it gets its room back.
    config->TiempoReal.OffRoadOnRoadMode = 1;
    campos->Pon(99, 50);
    p.Refresca_Estado();
    ASSERT_TRUE(p.el.boxMaxVelocity->visible);
    const int32_t estrecha = p.el.boxGadgetEscalaMapa->width;
    campos->Pon(99, 0);
    p.Refresca_Estado();
    ASSERT_FALSE(p.el.boxMaxVelocity->visible);
    EXPECT_GT(p.el.boxGadgetEscalaMapa->width, estrecha);
}

// The viewer's status, the mode's buttons, the scale bar's setting, the data card's number and the
// gadgets' box.
TEST_P(MainPage, StatusOfTheViewerModeAndCards)
{
    PaginaMain& p = Abre();
    struct Estado {
        double bits;
        std::string texto, etiqueta;
        bool visible;
    } estados[] = {{4, "Loading", T("{J27}"), true}, {7, "", T("{J27}"), true}, {3, "Loading", "Loading", true},
                   {0, "", "", false},               {kNaN, "x", "x", true},   {-kInf, "", "", false}};
    for (const Estado& c : estados) {
        campos->Pon(2205, c.bits);
        campos->Texto(2206, c.texto);
        p.Refresca_Estado();
        EXPECT_EQ(p.el.lblVisorStatus->label.c_str(), c.etiqueta) << c.bits;
        EXPECT_EQ(p.el.lblVisorStatus->visible, c.visible) << c.bits;
    }

    // Cards: six of the test's own in place of the template and the panels' cards, the second
    // hidden.
    TPDAUIEngineElementSliderBox& tarjetas = *p.el.sliderBox;
    tarjetas.DeleteAllElements();
    for (int i = 0; i < 6; ++i) tarjetas.AddElement(new TPDAUIEngineElementBox(), nullptr, nullptr);
    tarjetas.children[1].visible = false;
    struct Tarjeta {
        int modo, tarjeta;
        bool navegacion;
        const char* texto;
        bool gadgets;
    } casos[] = {{0, 0, true, "1/5", true},  {0, 1, true, "2/5", true},  {0, 2, true, "2/5", true},
                 {0, 3, true, "3/5", true},  {0, 4, true, "4/5", false}, {0, 2, false, "5/5", true},
                 {0, 0, false, "5/5", true}, {1, 3, true, "", true},     {1, 5, false, "", false}};
    for (const Tarjeta& c : casos) {
        config->TiempoReal.OffRoadOnRoadMode = c.modo;
        tarjetas.cardIndex = c.tarjeta;
        p.el.boxNavigation->visible = c.navegacion;
        p.Refresca_Estado();
        EXPECT_STREQ(p.el.btnChangeView->label.c_str(), c.texto) << c.modo << " " << c.tarjeta << c.navegacion;
        EXPECT_EQ(p.el.boxGadgets->visible, c.gadgets) << c.tarjeta;
        EXPECT_EQ(p.el.btnViewMaps->visible, c.modo == 0);
        EXPECT_EQ(p.el.btnMute->visible, c.modo != 0);
    }
    for (bool regla : {false, true}) {
        config->Vistas.Map_Scale_Roler = regla;
        for (bool continuo : {false, true}) {
            config->Vistas.Continuous_Zoom = continuo;
            p.Refresca_Estado();
            EXPECT_EQ(p.el.gadgetEscalaMapa->visible, regla);
            EXPECT_EQ(p.el.btnZoomIn->raiseMultipleCommandsWhenPressed, continuo);
            EXPECT_EQ(p.el.btnZoomOut->raiseMultipleCommandsWhenPressed, continuo);
        }
    }
}

// The progress while painting: the loading progress first, else the viewer's own, the bar
// hidden at 0 and 100; the page paints with bad values in every field it reads.
TEST_P(MainPage, ProgressWhilePaintingAndBadFields)
{
    PaginaMain& p = Abre();
    struct Caso {
        double carga;
        std::string texto_carga;
        double visor;
        std::string texto_visor;
        bool visible;
        int valor;
        std::string etiqueta;
    } casos[] = {
        {40, "Maps", 0, "", true, 40, "Maps"},     {0, "", 30.5, "Busy", true, 30, "Busy"},
        {100, "x", 70, "View", true, 70, "View"},  {0, "", 100, "", false, 0, ""},
        {100, "", 0, "", false, 0, ""},            {-5, "Neg", 0, "", true, 0, "Neg"},
        {1e30, "Big", 0, "", true, 100, "Big"},    {kNaN, "", kInf, "Inf", true, 100, "Inf"},
    };
    for (const Caso& c : casos) {
        campos->campos[2103] = TValCampo(c.carga, c.texto_carga.c_str(), nullptr);
        campos->campos[2206] = TValCampo(c.visor, c.texto_visor.c_str(), nullptr);
        LienzoPrueba lienzo(false, p.width, p.height);
        p.Paint(lienzo.dc, 0, 0);
        EXPECT_EQ(p.el.pgbVisorLoadingProgress->visible, c.visible) << c.carga << " " << c.visor;
        if (c.visible) {
            EXPECT_EQ(p.el.pgbVisorLoadingProgress->value, c.valor) << c.carga << " " << c.visor;
            EXPECT_EQ(p.el.lblVisorStatus->label.c_str(), c.etiqueta);
        }
    }
    const std::string largo(10000, 'W');
    for (double v : {kNaN, kInf, -kInf, 1e30, -1e30}) {
        for (TEnumCampo f : {313, 47, 99, 21, 90, 98, 330, 2103, 2205, 2206})
            campos->campos[f] = TValCampo(v, largo.c_str(), nullptr);
        for (TEnumCampo f : {46, 300, 318}) campos->Texto(f, largo);
        for (bool navegando : {false, true}) {
            p.navegando = navegando;
            p.Refresca_Estado();
            LienzoPrueba lienzo(false, p.width, p.height);
            p.Paint(lienzo.dc, 0, 0);
        }
    }
}

// Elements of size 0 or negative in the skin: the page loads, refreshes and paints.
TEST_P(MainPage, ElementsOfSizeZeroOrNegative)
{
    for (const char* atributos : {" maximumWidth=\"0\" maximumHeight=\"0\"", " width=\"-5\" height=\"-7\"",
                                  " minimumWidth=\"-100\" minimumHeight=\"-100\""}) {
        std::string xml = Pagina_Prueba();
        for (const char* id : {"boxGadgetVisor2D", "boxGadgetEscalaMapa", "imgSatellite", "boxMaxVelocity"}) {
            const std::string buscado = std::string("id=\"") + id + "\"";
            xml.insert(xml.find(buscado) + buscado.size(), atributos);
        }
        Skin_Con("pageMain", xml);
        PaginaMain& p = Abre();
        campos->Pon(330, 2);
        p.navegando = true;
        p.Refresca_Estado();
        LienzoPrueba lienzo(false, p.width, p.height);
        p.Paint(lienzo.dc, 0, 0);
        EXPECT_GE(p.el.gadgetVisor2D->width, 0) << atributos;
        EXPECT_GE(p.el.gadgetVisor2D->height, 0) << atributos;
        // The state picture, when the layout gave its element room, is a cell no larger than it.
        if (const TDibIG* celda = p.el.imgSatellite->image) {
            EXPECT_GT(celda->Width(), 0) << atributos;
            EXPECT_LE(celda->Width(), std::max<int32_t>(1, p.el.imgSatellite->width)) << atributos;
        }
    }
}

// Requests of other programs through the window: one Ejec_Velantis_API per message, also after
// a Reload; a real-time notice the viewer does not take refreshes and repaints nothing; one it
// takes does both; 6103 and 6114 are consumed; 6102 is not bound.
TEST_P(MainPage, WindowMessages)
{
    PaginaMain& p = Abre();
    auto peticiones = [this] { return motor->Lines("WM_VELANTIS_API").size(); };
    motor->Send(TPageMain::kMsgVelantisAPI, 2, 0);
    EXPECT_EQ(peticiones(), 1u);
    p.Reload();
    motor->Send(TPageMain::kMsgVelantisAPI, 2, 0);
    EXPECT_EQ(peticiones(), 2u);
    p.Reload();
    p.Reload();
    motor->Send(TPageMain::kMsgVelantisAPI, 2, 0);
    EXPECT_EQ(peticiones(), 3u);

    for (bool acepta : {false, true}) {
        campos->acepta = acepta;
        campos->Pon(90, acepta ? 6 : 3);
        const int repintados = motor->repintados, avisos = campos->avisos, antes = p.el.pgbLevelSatellite->value;
        motor->Send(TPageMain::kMsgTiempoReal, 4, 0);
        EXPECT_EQ(campos->avisos, avisos + 1);
        EXPECT_EQ(motor->repintados > repintados, acepta);
        EXPECT_EQ(p.el.pgbLevelSatellite->value, acepta ? 100 : antes);
    }
    for (uint32_t m : {TPageMain::kMsgActuFrameGraficas, TPageMain::kMsgActuPintaPolivalente}) {
        const int repintados = motor->repintados;
        motor->Send(m, 0, 0);
        EXPECT_EQ(motor->repintados, repintados) << m;
    }
    EXPECT_EQ(motor->Lines("WM_ACTU_FRAME_GRAFICAS").size(), 1u);
    EXPECT_EQ(motor->Lines("WM_ACTU_PINTA_POLIVALENTE").size(), 1u);
    const size_t lineas = motor->lines.size();
    motor->Send(6102, 0, 0);
    EXPECT_EQ(motor->lines.size(), lineas);
    // 4 repaints the map view.
    const int repintados = motor->repintados;
    motor->Send(TPageMain::kMsgRepintarRemote, 0, 0);
    EXPECT_EQ(motor->repintados, repintados + 1);
    // WM_CLOSE asks the exit command.
    App().responde = [](int) { return 0; };
    motor->Send(TPageMain::kMsgClose, 0, 0);
    EXPECT_EQ(App().ejecutadas, std::vector<int>{Command_Archivo_Salir});
}

// The page's timer refreshes the status every second by the clock and repaints.
TEST_P(MainPage, StatusRefreshEverySecond)
{
    PaginaMain& p = Abre();
    campos->Pon(90, 6);
    Pasa(500);
    EXPECT_EQ(p.el.pgbLevelSatellite->value, 0);
    const int repintados = motor->repintados;
    Pasa(500);
    EXPECT_EQ(p.el.pgbLevelSatellite->value, 100);
    EXPECT_GT(motor->repintados, repintados);
    campos->Pon(90, 3);
    Pasa(1000);
    EXPECT_EQ(p.el.pgbLevelSatellite->value, 50);
    // Detached, the timer no longer runs.
    p.Detach();
    campos->Pon(90, 0);
    Pasa(2000);
    EXPECT_EQ(p.el.pgbLevelSatellite, nullptr);
    pagina.reset();
}

// The commands that run one engine command: what they run, and on success the message, the
// refresh and the repaint; on failure nothing. Every name is logged first.
TEST_P(MainPage, EngineCommands)
{
    PaginaMain& p = Abre();
    struct Caso {
        const char* comando;
        std::vector<int> ejecuta;
        const char* mensaje;  // on success; null for none
    } casos[] = {
        {"zoomIn", {Command_Vistas_101}, "{H28}"},
        {"zoomOut", {Command_Vistas_102}, "{H29}"},
        {"moveMapLeft", {Command_Vistas_Pan_Izquierda}, nullptr},
        {"zoomCenter", {Command_Vistas_Zoom_Center}, nullptr},
        {"change3Dmode", {Command_MovingMap_269}, "{G134}"},
        {"changePanningRotating", {Command_Vistas_105}, "{H170}"},
        {"changePanning", {Command_Vistas_105}, "{H170}"},
        {"changeRotating", {Command_Vistas_Giro3D_Mouse}, "{H169}"},
        {"changeAutoCenter", {Command_MovingMap_Recenter_Map}, "{R153}"},
        {"goHome", {Command_MovingMap_271}, "{R109}"},
        {"stopNavigation", {Command_MovingMap_235}, "{R38}"},
        {"openRecentFile3", {Command_Archivo_Recent_0 + 3}, nullptr},
    };
    for (int respuesta : {0, 1}) {
        App().responde = [respuesta](int) { return respuesta; };
        for (const Caso& c : casos) {
            App().ejecutadas.clear();
            motor->lines.clear();
            p.el.boxAutoHideMessage->visible = false;
            p.el.lblAutoHideMessage->label = "";
            campos->Pon(90, respuesta ? 6 : 3);
            p.el.pgbLevelSatellite->value = -1;
            const TPDAUIEngineCommand r = Orden(c.comando);
            EXPECT_EQ(r.handled, 1) << c.comando;
            ASSERT_FALSE(motor->lines.empty());
            EXPECT_EQ(motor->lines.front(), c.comando);
            EXPECT_EQ(App().ejecutadas, c.ejecuta) << c.comando;
            const bool mensaje = respuesta && c.mensaje;
            EXPECT_EQ(p.el.boxAutoHideMessage->visible, mensaje) << c.comando << " " << respuesta;
            if (mensaje) {
                EXPECT_EQ(p.el.lblAutoHideMessage->label.c_str(), T(c.mensaje)) << c.comando;
            }
            // The pans refresh nothing; the others refresh the status on success only.
            const bool refresca = respuesta && std::string(c.comando) != "moveMapLeft";
            EXPECT_EQ(p.el.pgbLevelSatellite->value, refresca ? 100 : -1) << c.comando << " " << respuesta;
        }
    }
    // A failed day/night or mode change does not reload; a success does, keeping the bounds.
    for (const char* comando : {"changeNightDay", "changeOnRoadOffRoad"}) {
        App().responde = [](int) { return 0; };
        TGadgetVisor2D* vista = p.el.gadgetVisor2D;
        Orden(comando);
        EXPECT_EQ(p.el.gadgetVisor2D, vista) << comando;
        App().responde = [](int) { return 1; };
        const int32_t w = p.width, h = p.height;
        Orden(comando);
        EXPECT_NE(p.el.gadgetVisor2D, nullptr) << comando;
        EXPECT_EQ(p.width, w);
        EXPECT_EQ(p.height, h);
    }
    // The mode's message shows on the reloaded page.
    for (int modo : {0, 1}) {
        config->TiempoReal.OffRoadOnRoadMode = modo;
        Orden("changeOnRoadOffRoad");
        EXPECT_TRUE(p.el.boxAutoHideMessage->visible);
        EXPECT_EQ(p.el.lblAutoHideMessage->label.c_str(), T(modo == 0 ? "{G167}" : "{G166}"));
    }
}

// Holding btnZoomIn repeats "zoomIn" with the quick-repaint flag set, by the clock; letting go
// raises the skin's "repaint", which clears it. Without continuous zoom a press zooms once, at
// the pen-up.
TEST_P(MainPage, HeldZoomButtonRepeatsQuicklyAndEndsWithAFullRepaint)
{
    PaginaMain& p = Abre();
    App().responde = [](int) { return 1; };
    TPDAUIEngineElementButton& boton = *p.el.btnZoomIn;
    EXPECT_TRUE(boton.raiseMultipleCommandsWhenPressed);
    boton.timerTimeout = 200;  // the repeat period, whatever the skin gives
    bool manejado = false;
    boton.OnMouseDown(1, 1, 0);
    Pasa(200);
    Pasa(200);
    Pasa(200);
    EXPECT_TRUE(motor->quickRepaint);
    EXPECT_EQ(App().ejecutadas, std::vector<int>(3, Command_Vistas_101));
    boton.OnMouseUp(1, 1, 0, manejado);
    EXPECT_FALSE(motor->quickRepaint);
    EXPECT_EQ(motor->Lines("repaint").size(), 1u);
    EXPECT_EQ(App().ejecutadas.size(), 3u);

    config->Vistas.Continuous_Zoom = false;
    p.Refresca_Estado();
    App().ejecutadas.clear();
    boton.OnMouseDown(1, 1, 0);
    Pasa(600);
    EXPECT_TRUE(App().ejecutadas.empty());
    boton.OnMouseUp(1, 1, 0, manejado);
    EXPECT_EQ(App().ejecutadas, std::vector<int>{Command_Vistas_101});
    EXPECT_FALSE(motor->quickRepaint);
}

// Mute, refresh and the answers of the later pages' ends.
TEST_P(MainPage, MuteRefreshAndPageEnds)
{
    PaginaMain& p = Abre();
    motor->mudo = false;
    Orden("muteOnOff");
    EXPECT_TRUE(motor->mudo);
    EXPECT_TRUE(p.el.btnMute->down);
    EXPECT_EQ(p.el.lblAutoHideMessage->label.c_str(), T("{G156}"));
    Orden("muteOnOff");
    EXPECT_FALSE(motor->mudo);
    EXPECT_FALSE(p.el.btnMute->down);
    EXPECT_EQ(p.el.lblAutoHideMessage->label.c_str(), T("{G157}"));

    for (const char* comando : {"refresh", "showSatellitesPageEnd", "showEventsTMCEnd", "actuChecksGlobal",
                                "datosModificados"}) {
        campos->Pon(90, 6);
        p.el.pgbLevelSatellite->value = -1;
        Orden(comando);
        EXPECT_EQ(p.el.pgbLevelSatellite->value, 100) << comando;
        EXPECT_EQ(p.closing, 0) << comando;
    }
    // "refresh" after the engine quit closes the page with 1.
    motor->quit = true;
    Orden("refresh");
    EXPECT_EQ(p.closing, 1);
    EXPECT_EQ(p.resultCode, 1);
    motor->quit = false;
    p.closing = 0;
    p.resultCode = 0;
    // The warning page accepted (1): nothing; declined (0): the viewer is asked (it agrees without
    // a document), the engine quits and the page closes with 1.
    TPDAUIEngineCommand aceptado(nullptr, "showPageAdviceEnd");
    aceptado.answer = 1;
    p.OnCommand(aceptado);
    EXPECT_EQ(p.closing, 0);
    const int salidas = motor->salidas;
    TPDAUIEngineCommand rechazado(nullptr, "showPageAdviceEnd");
    rechazado.answer = 0;
    p.OnCommand(rechazado);
    EXPECT_EQ(motor->salidas, salidas + 1);
    EXPECT_EQ(p.closing, 1);
}

// A menu item's success on a page the night flag, the screen mode or the skin outdated reloads it
// once the tap has been handled (the item and its toolbar live until then), and only then; the
// animation timer's command refreshes the status.
TEST_P(MainPage, MenuItemEndReloadsAnOutdatedPageAfterTheTap)
{
    PaginaMain& p = Abre();
    TVectorComandas menu;
    menu.Anyade_Comanda(TComandasVelantis(120), false);
    TOpcionesMenu opciones;
    opciones.comando = "menuItemClicked";
    p.Construye_Menu(*p.el.tlbMainToolBar, menu, opciones);
    auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(&p.el.tlbMainToolBar->children[0]);
    ASSERT_NE(item, nullptr);
    auto vacia_cola = [] {
        plat::MSG m;
        while (plat::PeekMessageW(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageW(&m);
    };
    vacia_cola();
    struct Caso {
        const char* cambio;
        std::function<void()> aplica;
        bool recarga;
    } casos[] = {
        {"none", [] {}, false},
        {"night", [this] { motor->skinMode ^= 1; }, true},
        {"screen", [this] { motor->screenMode += 1; }, true},
        {"skin", [this] { motor->skinName = "otra"; }, true},
    };
    for (const Caso& c : casos) {
        c.aplica();
        TGadgetVisor2D* vista = p.el.gadgetVisor2D;
        TPDAUIEngineCommand fin(&p, "menuItemClickedEnd", item);
        fin.answer = 1;
        p.OnCommand(fin);
        EXPECT_EQ(p.el.gadgetVisor2D, vista) << c.cambio;  // not yet
        vacia_cola();
        EXPECT_EQ(p.el.gadgetVisor2D != vista, c.recarga) << c.cambio;
        if (c.recarga) {
            p.Construye_Menu(*p.el.tlbMainToolBar, menu, opciones);
            item = dynamic_cast<TPDAUIEngineElementMenuItem*>(&p.el.tlbMainToolBar->children[0]);
        }
    }
    // The animation's tick.
    campos->Pon(90, 3);
    Orden("VISOR2D_ANIMACION");
    EXPECT_EQ(p.el.pgbLevelSatellite->value, 50);
}

INSTANTIATE_TEST_SUITE_P(Escalas, MainPage, ::testing::Values(1, 2));

}  // namespace
