#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LugaresFixture.h"
#include "base/TConfig.h"
#include "data/TListaGeoCodes.h"
#include "ui/app/TPageMenuChooseWithMap.h"
#include "ui/app/TPageMenuHistoric.h"
#include "ui/app/TPageMenuMyDestinations.h"
#include "ui/app/TPageMenuPOIS.h"
#include "ui/app/TPageProperties.h"
#include "ui/app/TPageRouteSimulator.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"

namespace {

class RouteSimulatorPage : public LugaresFixture {
protected:
    // Picks the combo box's item at the position as the user does: the list's choice raises
    // the combo box's command.
    void Elige(TPDAUIEngineElementComboBox& combo, int posicion)
    {
        combo.SetSelectedIndex(posicion);
        combo.RaiseCommand(combo.onCommand.c_str(), 0, 0, false);
    }
    // The map page on top picks the point at (x, y) and answers OK, or cancels.
    void Mapa_Responde(bool ok)
    {
        auto* mapa = Arriba<TPageMenuChooseWithMap>();
        ASSERT_NE(mapa, nullptr);
        EXPECT_EQ(mapa->mode, TPageMenuChooseWithMap::kModoDevuelve);
        if (ok) {
            visor->MouseDown(60, 60, 1);
            visor->MouseUp(60, 60, 0);
            mapa->RaiseCommand("coordSelected");
            mapa->RaiseCommand("ok");
        } else {
            mapa->RaiseCommand("cancel");
        }
    }
};

// The seven sources in order, with their kinds and images, in both combo boxes; without a last
// simulation both show the current position, both labels are hidden and OK is disabled.
TEST_F(RouteSimulatorPage, WithoutALastSimulationBothStartAtThePosition)
{
    TPageRouteSimulator p(&App());
    Muestra(p);
    EXPECT_TRUE(motor->cajas.empty());
    const int tipos[] = {0, 1, 2, 3, 4, 5, 8};
    const char* textos[] = {"{J41}", "{O8}", "{R114}", "{R115}", "{R110}", "{R109}", "{R141}"};
    for (TPDAUIEngineElementComboBox* combo : {p.cbbFrom, p.cbbTo}) {
        ASSERT_EQ(combo->list->items.Num(), 7);
        for (int i = 0; i < 7; ++i) {
            const auto* item = combo->list->Item(i);
            EXPECT_EQ(intptr_t(item->userData), tipos[i]) << i;
            EXPECT_STREQ(item->text.c_str(), motor->Translate(textos[i]).c_str()) << i;
        }
        // The four icons this page brings are in the skin.
        for (int i = 0; i < 4; ++i) EXPECT_NE(combo->list->Item(i)->image, nullptr) << i;
        EXPECT_EQ(combo->GetSelectedIndex(), 0);
    }
    EXPECT_FALSE(p.lblFrom->visible);
    EXPECT_FALSE(p.lblTo->visible);
    EXPECT_FALSE(p.btnOk->enabled);
    EXPECT_TRUE(p.btnCancel->HasFocus());
    EXPECT_EQ(p.inicio.tipo, 0);
    EXPECT_EQ(p.fin.tipo, 0);
}

// The label of an address by its source.
TEST(RouteSimulatorLabel, NameStreetNumberAndCityOnTheirLines)
{
    struct Caso {
        int tipo;
        const char* nombre;
        const char* lugar;
        const char* calle;
        int numero;
        const char* ciudad;
        const char* esperado;
    };
    const Caso casos[] = {
        {8, "Casa Pepe", "ignored", "Carrer Major", 12, "Castello", "Casa Pepe\nCarrer Major, 12\nCastello"},
        {8, "", "", "Carrer Major", 12, "", "Carrer Major, 12"},
        {5, "ignored", "ignored", "Carrer Major", 0, "Castello", "Home\nCarrer Major\nCastello"},
        {1, "ignored", "", "Carrer Major", -1, "Castello", "Carrer Major\nCastello"},
        {3, "", "Museu", "", 7, "", "Museu, 7"},
        {2, "", "", "", 0, "Castello", "Castello"},
        {4, "", "", "", 0, "", ""},
    };
    for (const Caso& c : casos) {
        TGeoCode g;
        g.tipo = c.tipo;
        g.label = c.nombre;
        g.extra = c.lugar;
        g.street = c.calle;
        g.streetnum = c.numero;
        g.city = c.ciudad;
        EXPECT_STREQ(TPageRouteSimulator::Texto_Direccion(g, DString("Home")).c_str(), c.esperado) << c.esperado;
    }
}

// The end from the map: OK enabled and only the end's label shown; the map page cancelled then
// leaves cbbTo showing the source still in force. The home without one leaves the start alone.
TEST_F(RouteSimulatorPage, SourcesThatAnswerAndSourcesThatDoNot)
{
    TPageRouteSimulator p(&App());
    Muestra(p);
    Elige(*p.cbbTo, 2);
    Mapa_Responde(true);
    Cierra_Pendientes(&p);
    EXPECT_EQ(p.fin.tipo, 2);
    EXPECT_TRUE(p.fin.posicion.Valido());
    EXPECT_TRUE(p.btnOk->enabled);
    EXPECT_FALSE(p.lblFrom->visible);
    EXPECT_TRUE(p.lblTo->visible);
    EXPECT_EQ(p.cbbTo->GetSelectedIndex(), 2);
    // The start: the map page cancelled, the combo box back at the current position.
    Elige(*p.cbbFrom, 2);
    Mapa_Responde(false);
    Cierra_Pendientes(&p);
    EXPECT_EQ(p.inicio.tipo, 0);
    EXPECT_EQ(p.cbbFrom->GetSelectedIndex(), 0);
    // No home: the start stays; a home: it becomes the start, with the home's text.
    Elige(*p.cbbFrom, 5);
    EXPECT_EQ(p.inicio.tipo, 0);
    EXPECT_EQ(p.cbbFrom->GetSelectedIndex(), 0);
    TGeoCode casa;
    casa.posicion = Punto(2.2, 41.4);
    casa.street = "Avinguda";
    App().engine.SetHomePosition(casa, false);
    Elige(*p.cbbFrom, 5);
    EXPECT_EQ(p.inicio.tipo, 5);
    EXPECT_EQ(p.cbbFrom->GetSelectedIndex(), 5);
    EXPECT_TRUE(p.lblFrom->visible);
    EXPECT_STREQ(p.lblFrom->label.c_str(), (std::string(motor->Translate("{R109}").c_str()) + "\nAvinguda").c_str());
    // The current position again: only the kind changes.
    Elige(*p.cbbFrom, 0);
    EXPECT_EQ(p.inicio.tipo, 0);
    EXPECT_STREQ(p.inicio.street.c_str(), "Avinguda");
    EXPECT_FALSE(p.lblFrom->visible);
    // The points of interest open in mode 2 with the title.
    Elige(*p.cbbTo, 3);
    auto* pois = Arriba<TPageMenuPOIS>();
    ASSERT_NE(pois, nullptr);
    EXPECT_EQ(pois->mode, TPageMenuPOIS::kModoDevuelve);
    EXPECT_STREQ(pois->title.c_str(), motor->Translate("{R144}").c_str());
    pois->RaiseCommand("cancel");
    Cierra_Pendientes(&p);
    EXPECT_EQ(p.cbbTo->GetSelectedIndex(), 2) << "the map's point is still the end";
}

// A start from the saved destinations shows the name, then the street with its number, then
// the city; an end from the recent destinations shows its street. Each page opens in mode 1.
TEST_F(RouteSimulatorPage, SavedAndRecentDestinationsAsSources)
{
    auto* favorito = new TGeoCode();
    favorito->label = "Casa Pepe";
    favorito->street = "Carrer Major";
    favorito->streetnum = 12;
    favorito->city = "Castello";
    favorito->posicion = Punto(2.15, 41.45);
    App().engine.GetMyDestinations()->lista.Inserta_En(favorito);
    auto* reciente = new TGeoCode();
    reciente->street = "Carrer Nou";
    reciente->posicion = Punto(2.25, 41.35);
    App().engine.GetListaBalizasHistorics()->lista.Inserta_En(reciente, 0);
    TPageRouteSimulator p(&App());
    Muestra(p);
    struct Caso {
        TPDAUIEngineElementComboBox* combo;
        int posicion;
        TPDAUIEngineElementLabel* label;
        int tipo;
        const char* texto;
    };
    for (const Caso& c : {Caso{p.cbbFrom, 6, p.lblFrom, 8, "Casa Pepe\nCarrer Major, 12\nCastello"},
                          Caso{p.cbbTo, 4, p.lblTo, 4, "Carrer Nou"}}) {
        SCOPED_TRACE(c.texto);
        Elige(*c.combo, c.posicion);
        TPDAUIEngineElementPage* fuente = Cima();
        if (c.tipo == 8) {
            auto* f = dynamic_cast<TPageMenuMyDestinations*>(fuente);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->mode, TPageMenuMyDestinations::kModoElegir);
        } else {
            auto* h = dynamic_cast<TPageMenuHistoric*>(fuente);
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(h->mode, TPageMenuHistoric::kModoElegir);
        }
        auto* lista = Elemento<TPDAUIEngineElementListBox>(*fuente, "lstItems");
        ASSERT_NE(lista, nullptr);
        ASSERT_GT(lista->items.Num(), 0);
        lista->selectedIndex = 0;
        fuente->RaiseCommand("listBoxElementSelected");
        Cierra_Pendientes(&p);
        EXPECT_EQ(Cima(), &p);
        EXPECT_EQ(c.combo->GetSelectedIndex(), c.posicion);
        EXPECT_TRUE(c.label->visible);
        EXPECT_STREQ(c.label->label.c_str(), c.texto);
        EXPECT_EQ((c.tipo == 8 ? p.inicio : p.fin).tipo, c.tipo);
    }
    EXPECT_TRUE(p.btnOk->enabled);
}

// The whole flow to a started drive: from the current position to a point of the map, the road
// calculator's route, the route's properties over the page, the page closing once it is on top
// again, the drive along the route, and the pair stored for the next run of the page.
TEST_F(RouteSimulatorPage, SimulateStartsTheDriveAfterTheRoutesProperties)
{
    Con_Carreteras();
    Posicion(Punto(2.05, 41.35));
    auto* p = new TPageRouteSimulator(&App());
    Muestra(*p);
    Elige(*p->cbbTo, 2);
    Mapa_Responde(true);
    Cierra_Pendientes();
    ASSERT_TRUE(p->btnOk->enabled);
    // A failing calculation leaves the page open with its choices.
    calculador.fallar = true;
    Toca(p->btnOk);
    EXPECT_EQ(calculador.llamadas, 1);
    EXPECT_EQ(p->closing, 0);
    EXPECT_EQ(Arriba<TPageRouteSimulator>(), p);
    calculador.fallar = false;
    Toca(p->btnOk);
    EXPECT_EQ(calculador.llamadas, 2);
    EXPECT_EQ(p->closing, 1);
    auto* propiedades = Arriba<TPageProperties>();
    ASSERT_NE(propiedades, nullptr) << "the route's properties show over the page";
    ASSERT_EQ(doc->rutas.elementos.Num(), 1);
    TElementoGPS* ruta = &doc->rutas.elementos[0];
    EXPECT_EQ(propiedades->elemento, ruta);
    const DString guardado = Config->Rutas.Simulator_Ends;
    EXPECT_FALSE(guardado.IsEmpty());
    EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kDialogoSimulacion);
    propiedades->RaiseCommand("ok");
    Cierra_Pendientes();
    EXPECT_EQ(Cima(), fondo.get()) << "the simulator closed once on top again";
    TDatosMovilMovingMap* movil = doc->flota.Movil_Select();
    ASSERT_NE(movil, nullptr);
    EXPECT_EQ(static_cast<TElementoGPS*>(movil->ruta), ruta) << "the drive follows the route";
    // The next page starts from the pair just simulated.
    TPageRouteSimulator q(&App());
    Muestra(q);
    EXPECT_EQ(q.inicio.tipo, 0);
    EXPECT_EQ(q.fin.tipo, 2);
    EXPECT_EQ(q.cbbTo->GetSelectedIndex(), 2);
    EXPECT_TRUE(q.btnOk->enabled);
    EXPECT_TRUE(q.lblTo->visible);
}

// Each missing element is reported by name; the page goes on.
TEST_F(RouteSimulatorPage, MissingElementsAreReported)
{
    Skin_Con("pageRouteSimulator", "<page id=\"pageRouteSimulator\"><label id=\"lblTitle\" label=\"\" /></page>");
    TPageRouteSimulator p(&App());
    Muestra(p);
    std::vector<std::string> esperadas;
    for (const char* id : {"cbbFrom", "lblFrom", "cbbTo", "lblTo", "btnOk", "btnCancel"})
        esperadas.push_back(std::string(": Element '") + id + "' not found in xml");
    EXPECT_EQ(motor->cajas, esperadas);
    p.RaiseCommand("refreshButtons");
    EXPECT_FALSE(p.btnOk->enabled);
}

}  // namespace
