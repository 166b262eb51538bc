// The routing of engine commands as one table: every number the program answers itself with the
// page it puts on top (or its window action), what the call returns, whether the page hands the
// source command back when it closes or the call answers it at once, and for the rows that need
// a routing map the message page's kind without one; then the viewer's fallback for any other
// number, and the odd inputs of commands, texts and sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "LugaresFixture.h"
#include "base/TConfig.h"
#include "data/TComandasVelantis.h"
#include "maps/TMapa.h"
#include "ui/app/TPageAlarm.h"
#include "ui/app/TPageArbolDeDatos.h"
#include "ui/app/TPageHelpAbout.h"
#include "ui/app/TPageListas.h"
#include "ui/app/TPageMenuAddress.h"
#include "ui/app/TPageMenuChooseWithMap.h"
#include "ui/app/TPageMenuHistoric.h"
#include "ui/app/TPageMenuMyDestinations.h"
#include "ui/app/TPageMenuMyDestinationsManager.h"
#include "ui/app/TPageMenuPOIS.h"
#include "ui/app/TPageMenuSkinManager.h"
#include "ui/app/TPageMessageBox.h"
#include "ui/app/TPageProperties.h"
#include "ui/app/TPageRouteSimulator.h"
#include "ui/app/TPageSelectorCampos.h"
#include "ui/app/TPageSelectorPolivalentDataFields.h"
#include "ui/app/TPageVolume.h"
#include "vector/TMapaVectorialFake.h"

namespace {

// Whether the page is a P.
template <class P>
bool Es(TPDAUIEngineElementPage* p)
{
    return dynamic_cast<P*>(p) != nullptr;
}

// What a row does with its source command.
enum class Fuente {
    kFin,        // the page keeps it as its end command and hands it back on closing
    kSinFin,     // the page keeps none
    kRespuesta,  // the call answers it at once
};

struct Fila {
    int comando;
    bool (*pagina)(TPDAUIEngineElementPage*);  // the page on top; null: none opens
    Fuente fuente;
    int resultado;        // what the call returns
    int tipoSinRouting;   // the message page's kind without a routing map; -1 no map needed
    const char* texto;    // the menu item's text
};

// The 34 numbers with a page or an action of their own, the map manager's 342 aside.
const Fila kFilas[] = {
    {Command_Vistas_Arbol_Datos, &Es<TPageArbolDeDatos>, Fuente::kFin, 0, -1, nullptr},
    {Command_Vistas_FullScreen, nullptr, Fuente::kRespuesta, 1, -1, nullptr},
    {Command_Vistas_Night_Day, nullptr, Fuente::kRespuesta, 1, -1, nullptr},
    {Command_MovingMap_OnRoad_OffRoad, nullptr, Fuente::kRespuesta, 1, -1, nullptr},
    {Command_Vistas_Skins, &Es<TPageMenuSkinManager>, Fuente::kFin, 0, -1, nullptr},
    {Command_Vistas_151, &Es<TPageProperties>, Fuente::kFin, 0, -1, nullptr},
    {Command_Mapas_354, &Es<TPageProperties>, Fuente::kFin, 0, -1, nullptr},
    {Command_Waypoints_451, &Es<TPageProperties>, Fuente::kFin, 0, -1, nullptr},
    {Command_Vuelos_751, &Es<TPageProperties>, Fuente::kFin, 0, -1, nullptr},
    {Command_Rutas_851, &Es<TPageProperties>, Fuente::kFin, 0, -1, nullptr},
    {Command_MovingMap_Campos_Polivalentes, &Es<TPageSelectorPolivalentDataFields>, Fuente::kFin, 0, -1, "1"},
    {Command_MovingMap_Alarmas, &Es<TPageAlarm>, Fuente::kFin, 0, -1, nullptr},
    {Command_MovingMap_247, &Es<TPageListas>, Fuente::kSinFin, 0, -1, nullptr},
    {Command_MovingMap_Address, &Es<TPageMenuAddress>, Fuente::kFin, 0, TPageMessageBox::kAviso, nullptr},
    {Command_MovingMap_Address_2, &Es<TPageMenuAddress>, Fuente::kFin, 0, TPageMessageBox::kAviso, nullptr},
    {Command_MovingMap_Historico, &Es<TPageMenuHistoric>, Fuente::kFin, 0, -1, nullptr},
    {Command_MovingMap_MyDestinations, &Es<TPageMenuMyDestinations>, Fuente::kFin, 0, -1, nullptr},
    {Command_MovingMap_Choose_With_Map, &Es<TPageMenuChooseWithMap>, Fuente::kFin, 0, -1, nullptr},
    {Command_MovingMap_Choose_With_Map_2, &Es<TPageMenuChooseWithMap>, Fuente::kFin, 0, -1, nullptr},
    {Command_Waypoints_405, &Es<TPageListas>, Fuente::kSinFin, 0, -1, nullptr},
    {Command_Archivo_Opciones, &Es<TPageProperties>, Fuente::kFin, 0, -1, "\\My Documents\\opciones.cxml"},
    {Command_Archivo_561, &Es<TPageProperties>, Fuente::kFin, 0, -1, "\\My Documents\\opciones.cxml"},
    {Command_GPS_Opciones, &Es<TPageProperties>, Fuente::kFin, 0, -1, "\\My Documents\\opciones.cxml"},
    {Command_Archivo_Salir, &Es<TPageMessageBox>, Fuente::kSinFin, 0, -1, nullptr},
    {Command_Archivo_Volumen, &Es<TPageVolume>, Fuente::kFin, 0, -1, nullptr},
    {Command_Archivo_Volver, nullptr, Fuente::kRespuesta, 1, -1, nullptr},
    {Command_Vuelos_702, &Es<TPageListas>, Fuente::kSinFin, 0, -1, nullptr},
    {Command_Rutas_802, &Es<TPageListas>, Fuente::kSinFin, 0, -1, nullptr},
    {Command_Rutas_Simulador, &Es<TPageRouteSimulator>, Fuente::kFin, 0, TPageMessageBox::kAviso, nullptr},
    {Command_Rutas_870, &Es<TPageListas>, Fuente::kFin, 0, -1, nullptr},
    {Command_Programa_Acerca_De, &Es<TPageHelpAbout>, Fuente::kFin, 0, -1, nullptr},
    {Command_MovingMap_POIs, &Es<TPageMenuPOIS>, Fuente::kFin, 0, TPageMessageBox::kInformacion, nullptr},
    {Command_MovingMap_Selector_Campos, &Es<TPageSelectorCampos>, Fuente::kFin, 0, -1, nullptr},
    {Command_MovingMap_MyDestinations_Manager, &Es<TPageMenuMyDestinationsManager>, Fuente::kFin, 0,
     TPageMessageBox::kAviso, nullptr},
};

// The list kind each list row asks for.
struct TipoLista {
    int comando;
    int32_t kind;
};
const TipoLista kTiposLista[] = {{Command_MovingMap_247, 4},
                                 {Command_Waypoints_405, 2},
                                 {Command_Vuelos_702, 1},
                                 {Command_Rutas_802, 3},
                                 {Command_Rutas_870, 2}};

class ComandasRouting : public LugaresFixture {
protected:
    void SetUp() override
    {
        LugaresFixture::SetUp();
        Write("docs/opciones.cxml", R"(<TConfigManager name="Top">
  <TConfigManager name="First"/>
</TConfigManager>)");
        visor->elemento_select = &doc->vuelos;
        fondo->comandos.clear();
    }
    void TearDown() override
    {
        visor->elemento_select = nullptr;
        Cierra_Todo();
        LugaresFixture::TearDown();
    }
    // How many times the bottom page heard the source command back.
    int Devueltos() const { return int(std::count(fondo->comandos.begin(), fondo->comandos.end(), "fromMenu")); }
    // Closes and deletes every page above the bottom page, each with code 0.
    void Cierra_Todo()
    {
        for (int i = 0; i < 8 && Cima() != nullptr && Cima() != fondo.get(); ++i) {
            TPDAUIEngineElementPage* top = Cima();
            top->Close(0);
            ASSERT_TRUE(motor->ClosePage(top, true));
        }
    }
    // The road network and a vector map with an address index, so that every routing row opens
    // its page.
    void Con_Mapas_Routing()
    {
        Con_Carreteras();
        auto* mapa = new TMapa(&doc->Charts());
        mapa->Set_Nombre("calles.mpvf");
        auto* v = new TMapaVectorialFake();
        v->Anyade_Ciudad("Barcelona", Punto(2.17, 41.38));
        mapa->Set_Mapa_Vectorial(v);
        DString mensaje;
        bool cancelado = false;
        ASSERT_TRUE(doc->Charts().Anyade_Mapa(mapa, 0, mensaje, cancelado)) << mensaje.c_str();
    }
    // Runs the row with a source command whose sender is the bottom page, and checks the page
    // on top, the result and the source's way back.
    void Comprueba(const Fila& f)
    {
        SCOPED_TRACE(f.comando);
        fondo->comandos.clear();
        visor->elemento_select = &doc->vuelos;
        TPDAUIEngineCommand fuente(fondo.get(), "fromMenu");
        fuente.answer = 7;
        const int antes = motor->pageStack.Num();
        EXPECT_EQ(App().ExecuteCommand(f.comando, &fuente, -1, f.texto), f.resultado);
        if (f.pagina == nullptr) {
            EXPECT_EQ(motor->pageStack.Num(), antes);
        } else {
            ASSERT_EQ(motor->pageStack.Num(), antes + 1);
            ASSERT_TRUE(f.pagina(Cima())) << "another page on top";
        }
        if (f.fuente == Fuente::kRespuesta) {
            EXPECT_EQ(Devueltos(), 1);
            EXPECT_EQ(int(fuente.answer), f.resultado);
            return;
        }
        EXPECT_EQ(Devueltos(), 0) << "a page's source is not answered before it closes";
        const bool fin = !Cima()->endCommand.name.IsEmpty();
        EXPECT_EQ(fin, f.fuente == Fuente::kFin);
        for (const TipoLista& t : kTiposLista) {
            if (t.comando == f.comando) {
                auto* lista = dynamic_cast<TPageListas*>(Cima());
                ASSERT_NE(lista, nullptr);
                EXPECT_EQ(lista->kind, t.kind);
            }
        }
        Cierra_Todo();
        EXPECT_EQ(Devueltos(), f.fuente == Fuente::kFin ? 1 : 0);
    }
};

// Every row with its routing maps present: the page on top or the window action, the result and
// the source's way back.
TEST_F(ComandasRouting, EveryNumberOpensItsPageOrActsOnTheWindow)
{
    Con_Mapas_Routing();
    Config->Windows.WindowsMaximizeMode = 1;
    for (const Fila& f : kFilas) Comprueba(f);
    // 128 once: windowed became full screen, stored; 564 minimised after it.
    EXPECT_EQ(int(Config->Windows.WindowsMaximizeMode), 3);
    EXPECT_EQ(motor->screenMode, 4);
}

// What each page is given: its mode, the element it shows and, for the map chooser, the
// command's display name as its title.
TEST_F(ComandasRouting, ThePagesGetTheirModesAndElements)
{
    Con_Mapas_Routing();
    TElementoGPS* vuelos = &doc->vuelos;
    struct Caso {
        int comando;
        int32_t mode;
        TElementoGPS* elemento;  // the page's element, where it has one
    };
    const Caso casos[] = {
        {Command_Vistas_151, 0, vuelos},           {Command_Rutas_851, 0, vuelos},
        {Command_MovingMap_Address, TPageMenuAddress::kModoIrA, nullptr},
        {Command_MovingMap_Address_2, TPageMenuAddress::kModoHome, nullptr},
        {Command_MovingMap_Historico, 0, nullptr}, {Command_MovingMap_MyDestinations, 0, nullptr},
        {Command_MovingMap_Choose_With_Map, TPageMenuChooseWithMap::kModoIr, nullptr},
        {Command_MovingMap_Choose_With_Map_2, TPageMenuChooseWithMap::kModoHome, nullptr},
        {Command_MovingMap_POIs, TPageMenuPOIS::kModoIr, nullptr},
        {Command_Vuelos_702, 0, vuelos},           {Command_Rutas_870, 0, vuelos},
        {Command_Rutas_802, 0, &doc->rutas},       {Command_MovingMap_247, 0, &doc->flota},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comando);
        visor->elemento_select = vuelos;
        App().ExecuteCommand(c.comando, nullptr);
        TPDAUIEngineElementPage* top = Cima();
        int32_t mode = -1;
        TElementoGPS* elemento = nullptr;
        if (auto* q = dynamic_cast<TPageProperties*>(top)) {
            mode = q->mode;
            elemento = q->elemento;
        } else if (auto* l = dynamic_cast<TPageListas*>(top)) {
            mode = l->mode;
            elemento = l->elemento;
        } else if (auto* a = dynamic_cast<TPageMenuAddress*>(top)) {
            mode = a->mode;
            EXPECT_TRUE(a->title.IsEmpty());
        } else if (auto* h = dynamic_cast<TPageMenuHistoric*>(top)) {
            mode = h->mode;
        } else if (auto* d = dynamic_cast<TPageMenuMyDestinations*>(top)) {
            mode = d->mode;
        } else if (auto* m = dynamic_cast<TPageMenuChooseWithMap*>(top)) {
            mode = m->mode;
            DString nombre;
            NomComanda(TComandasVelantis(c.comando), nombre);
            EXPECT_STREQ(m->title.c_str(), nombre.c_str());
            EXPECT_FALSE(m->title.IsEmpty());
        } else if (auto* poi = dynamic_cast<TPageMenuPOIS*>(top)) {
            mode = poi->mode;
        }
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(elemento, c.elemento);
        Cierra_Todo();
    }
    // The data tree's root is the viewer; the single field selector edits layout 2; the options
    // rows show the options tree in mode 0.
    App().ExecuteCommand(Command_Vistas_Arbol_Datos, nullptr);
    auto* arbol = dynamic_cast<TPageArbolDeDatos*>(Cima());
    ASSERT_NE(arbol, nullptr);
    EXPECT_EQ(arbol->root, static_cast<TElementoGPS*>(visor.get()));
    Cierra_Todo();
    App().ExecuteCommand(Command_MovingMap_Selector_Campos, nullptr);
    auto* campos = dynamic_cast<TPageSelectorCampos*>(Cima());
    ASSERT_NE(campos, nullptr);
    EXPECT_EQ(campos->layout, 2);
    Cierra_Todo();
    App().ExecuteCommand(Command_Archivo_Opciones, nullptr, -1, "\\My Documents\\opciones.cxml");
    auto* opciones = dynamic_cast<TPageProperties*>(Cima());
    ASSERT_NE(opciones, nullptr);
    EXPECT_EQ(opciones->mode, 0);
    EXPECT_EQ(opciones->elemento, visor->arbol_opciones.get());
}

// Without routing maps each routing row shows the engine's routing-map line in a message page of
// its kind and opens nothing else; the source command is neither kept nor answered.
TEST_F(ComandasRouting, TheRoutingRowsShowTheMessageWithoutARoutingMap)
{
    for (const Fila& f : kFilas) {
        if (f.tipoSinRouting < 0) continue;
        SCOPED_TRACE(f.comando);
        TPDAUIEngineCommand fuente(fondo.get(), "fromMenu");
        EXPECT_EQ(App().ExecuteCommand(f.comando, &fuente, -1, f.texto), 0);
        ASSERT_EQ(motor->pageStack.Num(), 2);
        auto* caja = dynamic_cast<TPageMessageBox*>(Cima());
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(caja->kind, f.tipoSinRouting);
        EXPECT_STREQ(caja->text.c_str(), App().engine.Get_Idioma_Movingmap(105));
        Cierra_Todo();
        EXPECT_EQ(Devueltos(), 0);
    }
    // Only a road network: the points of interest still need the address index.
    Con_Carreteras();
    EXPECT_EQ(App().ExecuteCommand(Command_MovingMap_POIs, nullptr), 0);
    auto* caja = dynamic_cast<TPageMessageBox*>(Cima());
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->kind, TPageMessageBox::kInformacion);
    Cierra_Todo();
    EXPECT_EQ(App().ExecuteCommand(Command_MovingMap_Address, nullptr), 0);
    EXPECT_TRUE(Es<TPageMenuAddress>(Cima()));
}

// Every row without a source command: the same page or action, and nothing to answer.
TEST_F(ComandasRouting, EveryNumberWithoutASourceCommand)
{
    Con_Mapas_Routing();
    for (const Fila& f : kFilas) {
        SCOPED_TRACE(f.comando);
        visor->elemento_select = &doc->vuelos;
        const int antes = motor->pageStack.Num();
        EXPECT_EQ(App().ExecuteCommand(f.comando, nullptr, -1, f.texto), f.resultado);
        if (f.pagina) {
            ASSERT_EQ(motor->pageStack.Num(), antes + 1);
            EXPECT_TRUE(f.pagina(Cima()));
            EXPECT_TRUE(Cima()->endCommand.name.IsEmpty());
        } else {
            EXPECT_EQ(motor->pageStack.Num(), antes);
        }
        Cierra_Todo();
        EXPECT_EQ(Devueltos(), 0);
    }
}

// The rows that need a selection or a document do nothing without one, and return 0.
TEST_F(ComandasRouting, WithoutASelectionOrADocumentTheirRowsOpenNothing)
{
    visor->elemento_select = nullptr;
    for (int c : {Command_Vistas_151, Command_Mapas_354, Command_Waypoints_451, Command_Vuelos_751, Command_Rutas_851,
                  Command_Rutas_870}) {
        TPDAUIEngineCommand fuente(fondo.get(), "fromMenu");
        EXPECT_EQ(App().ExecuteCommand(c, &fuente), 0) << c;
        EXPECT_EQ(motor->pageStack.Num(), 1) << c;
        EXPECT_EQ(Devueltos(), 0) << c;
    }
    App().engine.datos = nullptr;
    for (int c : {Command_MovingMap_247, Command_Waypoints_405, Command_Vuelos_702, Command_Rutas_802}) {
        EXPECT_EQ(App().ExecuteCommand(c, nullptr), 0) << c;
        EXPECT_EQ(motor->pageStack.Num(), 1) << c;
    }
    App().engine.datos = doc.get();
}

// The options rows without an options definition: the name in the engine's message box titled
// with the GPS line 1, whose answer the call returns; no page opens.
TEST_F(ComandasRouting, TheOptionsRowsWithoutADefinitionAskTheMessageBox)
{
    const std::string largo(10000, 'n');
    for (int c : {Command_Archivo_Opciones, Command_Archivo_561, Command_GPS_Opciones}) {
        for (const char* texto : {static_cast<const char*>(nullptr), "", "\\My Documents\\missing.cxml", largo.c_str()}) {
            motor->cajas.clear();
            EXPECT_EQ(App().ExecuteCommand(c, nullptr, -1, texto), 1) << c;
            EXPECT_EQ(motor->pageStack.Num(), 1) << c;
            ASSERT_EQ(motor->cajas.size(), 1u) << c;
            EXPECT_EQ(motor->cajas[0], std::string(App().engine.Get_Idioma_GPS(1)) + ": " + (texto ? texto : "")) << c;
        }
    }
}

// The panel text of 230: digits name the panel, anything else (letters, a sign, null, a very
// long text) the first one; the page opens each time.
TEST_F(ComandasRouting, ThePanelTextOfTheFieldSelector)
{
    const std::string largo(10000, '9');
    struct Caso {
        const char* texto;
        int32_t panel;
    } casos[] = {{"1", 1}, {"abc", 0}, {"-1", 0}, {"99", 99}, {nullptr, 0}, {largo.c_str(), 0}};
    for (const Caso& c : casos) {
        EXPECT_EQ(App().ExecuteCommand(Command_MovingMap_Campos_Polivalentes, nullptr, -1, c.texto), 0);
        auto* page = dynamic_cast<TPageSelectorPolivalentDataFields*>(Cima());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->initialPanel, c.panel) << (c.texto ? c.texto : "null");
        Cierra_Todo();
    }
}

// Any other number goes to the viewer with the selected element: its answer is returned and
// handed to the source command; nothing opens. Out-of-range numbers answer false.
TEST_F(ComandasRouting, AnyOtherNumberGoesToTheViewerAndAnswersTheSource)
{
    const std::string largo(10000, 'x');
    struct Caso {
        int comando;
        const char* texto;
        int resultado;
    } casos[] = {{-1, nullptr, 0}, {0, "", 0}, {INT_MAX, largo.c_str(), 0}, {Command_Mapas_Map_Manager + 1, nullptr, 0},
                   {Command_Vistas_Zoom_200, nullptr, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comando);
        fondo->comandos.clear();
        TPDAUIEngineCommand fuente(fondo.get(), "fromMenu");
        fuente.answer = 7;
        EXPECT_EQ(App().ExecuteCommand(c.comando, &fuente, -1, c.texto), c.resultado);
        EXPECT_EQ(motor->pageStack.Num(), 1);
        EXPECT_EQ(Devueltos(), 1);
        EXPECT_EQ(int(fuente.answer), c.resultado);
        EXPECT_EQ(App().ExecuteCommand(c.comando, nullptr, 5000, c.texto), c.resultado);
    }
}

}  // namespace
