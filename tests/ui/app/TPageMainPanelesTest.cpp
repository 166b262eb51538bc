// The main page's data panels over the default skin: the strip and the cards built from the
// panel setting by mode, the reset of a bad setting, the data items' content and values, their
// field menu opened by the pen, the menu's choices and the change of view.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "GadgetsFixture.h"
#include "PaginasFixture.h"
#include "base/TConfig.h"
#include "data/TComandasVelantis.h"
#include "data/TVectorComandas.h"
#include "ui/app/PanelesDatos.h"
#include "ui/app/TGadgetCompas.h"
#include "ui/app/TGadgetEscalaMapa.h"
#include "ui/app/TGadgetGrafica.h"
#include "ui/app/TGadgetPolivalentDataItem.h"
#include "ui/app/TPageMain.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"
#include "ui/framework/TPDAUIEngineElementSliderBox.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

class MainPanels : public PaginasFixture {
protected:
    void SetUp() override
    {
        PaginasFixture::SetUp();
        config.Pon();
        visor = std::make_unique<VisorCampos>();
        campos = static_cast<VisorCampos*>(visor.get());
        App().engine.visor = visor.get();
    }
    void TearDown() override
    {
        if (pagina) pagina->Detach();
        Solo_Fondo();
        pagina.reset();
        App().responde = nullptr;
        App().ejecutadas.clear();
        App().textos.clear();
        App().dataPanelsChanged = false;
        config.Quita();
        PaginasFixture::TearDown();
    }
    // The page loaded in the mode (1 on-road, 0 off-road) with the setting.
    TPageMain& Abre(int modo, const char* ajuste = kPanelesPorDefecto)
    {
        config->TiempoReal.OffRoadOnRoadMode = modo;
        config->TiempoReal.Campos_Status_MovingMap_OnOffRoad = ajuste;
        if (pagina) pagina->Detach();
        Solo_Fondo();
        pagina = std::make_unique<TPageMain>(&App());
        Muestra(*pagina);
        return *pagina;
    }
    std::string Ajuste() { return DString(config->TiempoReal.Campos_Status_MovingMap_OnOffRoad).c_str(); }
    // The data items under the box, in order.
    static std::vector<TGadgetPolivalentDataItem*> Items(TPDAUIEngineElement& e)
    {
        std::vector<TGadgetPolivalentDataItem*> v;
        if (auto* i = dynamic_cast<TGadgetPolivalentDataItem*>(&e)) v.push_back(i);
        if (auto* b = dynamic_cast<TPDAUIEngineElementBox*>(&e))
            for (int k = 0; k < b->children.Num(); ++k)
                for (auto* i : Items(b->children[k])) v.push_back(i);
        return v;
    }
    // The fields of the data items under the box, as a list text.
    static std::string Campos(TPDAUIEngineElement& e)
    {
        std::vector<int32_t> v;
        for (auto* i : Items(e)) v.push_back(i->campo);
        return Escribe_Campos(v);
    }
    // The fields of each generated card of the slider, joined by "|".
    std::string Tarjetas()
    {
        TPDAUIEngineElementSliderBox& s = *pagina->el.sliderBox;
        std::string r;
        for (int i = s.IndexOfElement(pagina->el.boxPolivalentDataTemplate) + 1; i < s.children.Num(); ++i)
            r += (r.empty() ? "" : "|") + std::string(s.children[i].id.c_str()) + "=" + Campos(s.children[i]);
        return r;
    }
    // The command chosen from a data item's menu: an item of the engine command with the text.
    void Elige(TEnumCampo campo, int comanda, const char* texto = "")
    {
        TItemComanda entrada{TComandasVelantis(comanda)};
        entrada.param = texto;
        TPDAUIEngineElementMenuItem item;
        item.comanda = &entrada;
        TPDAUIEngineCommand c(&item, (std::string(TPageMain::kComandoCampoElegido) + std::to_string(campo)).c_str());
        pagina->OnCommand(c);
    }
    // The pen down and up at the element's centre.
    void Toca(TPDAUIEngineElement& e)
    {
        TRectIG r;
        e.GetAbsoluteRect(r);
        motor->Pen(plat::WM_LBUTTONDOWN, (r.left + r.right) / 2, (r.top + r.bottom) / 2, 1);
        motor->Pen(plat::WM_LBUTTONUP, (r.left + r.right) / 2, (r.top + r.bottom) / 2, 0);
    }

    ConfigPropia config;
    VisorCampos* campos = nullptr;
    std::unique_ptr<TPageMain> pagina;
};

// The default builds the strip of three and, on-road, one card of four; off-road a second card
// of five. A setting of another panel count is reset; a panel without ":" builds no card.
TEST_F(MainPanels, PanelsFollowTheSettingAndTheMode)
{
    struct Caso {
        int modo;
        const char* ajuste;
        const char* tira;
        const char* tarjetas;
        const char* guardado;
    } casos[] = {
        {1, kPanelesPorDefecto, "21,301,305", "boxPolivalentData1=41,303,65,86", kPanelesPorDefecto},
        {0, kPanelesPorDefecto, "21,301,305", "boxPolivalentData1=41,303,65,86|boxPolivalentData2=64,65,59,47,339",
         kPanelesPorDefecto},
        {1, "A:1;B:2", "21,301,305", "boxPolivalentData1=41,303,65,86", kPanelesPorDefecto},
        {1, "", "21,301,305", "boxPolivalentData1=41,303,65,86", kPanelesPorDefecto},
        {1, ";;;", "21,301,305", "boxPolivalentData1=41,303,65,86", kPanelesPorDefecto},
        {0, "A:;B:;C:", "", "boxPolivalentData1=|boxPolivalentData2=", "A:;B:;C:"},
        {0, "A:5;sin;C:x,7,,99999999999", "5", "boxPolivalentData2=7", "A:5;sin;C:x,7,,99999999999"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste);
        TPageMain& p = Abre(c.modo, c.ajuste);
        EXPECT_EQ(Campos(*p.el.boxValues), c.tira);
        EXPECT_EQ(Tarjetas(), c.tarjetas);
        EXPECT_EQ(Ajuste(), c.guardado);
        EXPECT_FALSE(p.el.boxPolivalentDataTemplate->visible);
        EXPECT_FALSE(p.el.boxValuesTemplate->visible);
        // A rebuild replaces the cards and rows rather than adding more.
        p.Manda("loadPolivalentDataFields");
        EXPECT_EQ(Campos(*p.el.boxValues), c.tira);
        EXPECT_EQ(Tarjetas(), c.tarjetas);
    }
}

// The items' content by field, the strip's items opening their menu on a long press only, and
// the titles the short names.
TEST_F(MainPanels, ItemsHoldTheirFieldsContent)
{
    TPageMain& p = Abre(0, "A:98,21;B:47,805;C:339,2103");
    for (TGadgetPolivalentDataItem* i : Items(*p.el.boxValues)) EXPECT_FALSE(i->tapOpensMenu) << i->campo;
    for (TGadgetPolivalentDataItem* i : Items(*p.el.sliderBox)) {
        EXPECT_TRUE(i->tapOpensMenu) << i->campo;
        const int n = i->children.Num();
        switch (i->campo) {
        case 47: EXPECT_TRUE(n == 1 && dynamic_cast<TGadgetCompas*>(&i->children[0])); break;
        case 805: EXPECT_TRUE(n == 1 && dynamic_cast<TGadgetEscalaMapa*>(&i->children[0])); break;
        case 339: {
            auto* g = n == 1 ? dynamic_cast<TGadgetGraficaRuta*>(&i->children[0]) : nullptr;
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->flex, 1);
            EXPECT_EQ(g->foregrounds[TPDAUIEngineElement::kNormal].color,
                      i->foregrounds[TPDAUIEngineElement::kNormal].color);
            break;
        }
        case 2103: EXPECT_TRUE(i->lblValor && i->barra); break;
        default: ADD_FAILURE() << i->campo;
        }
    }
    // A new item's border is solid of width 1 until the page gives it the skin's.
    TGadgetPolivalentDataItem nuevo(&App(), 21);
    EXPECT_EQ(nuevo.borders[TPDAUIEngineElement::kNormal].style, TPDAUIEngineBorder::kSolid);
    EXPECT_EQ(nuevo.borders[TPDAUIEngineElement::kNormal].width, 1);
    auto tira = Items(*p.el.boxValues);
    ASSERT_EQ(tira.size(), 2u);
    EXPECT_TRUE(tira[0]->barra != nullptr);
    EXPECT_TRUE(tira[1]->lblValor != nullptr && tira[1]->barra == nullptr);
    DString corto;
    Abreviacion_Campo(21, corto);
    auto* titulo = dynamic_cast<TPDAUIEngineElementBox*>(tira[1]->parent)->FindElement("lblPolivalentDataItemTitle");
    ASSERT_NE(titulo, nullptr);
    EXPECT_STREQ(titulo->label.c_str(), corto.c_str());
}

// Field 98's value as text and its number on the bar, rounded towards zero with no overflow.
TEST_F(MainPanels, BatteryShowsTextAndBar)
{
    TPageMain& p = Abre(1, "A:21;B:98;C:");
    TGadgetPolivalentDataItem* b = Items(*p.el.sliderBox).at(0);
    ASSERT_TRUE(b->barra && b->lblValor);
    struct Caso {
        double numero;
        int barra;
    } casos[] = {{57.9, 57}, {-12.5, 0}, {kNaN, 0}, {kInf, 100}, {-kInf, 0}, {1e30, 100},
                 {double(std::numeric_limits<int32_t>::min()), 0}};
    for (const Caso& c : casos) {
        campos->campos[98] = TValCampo(c.numero, "57 %", nullptr);
        LienzoPrueba lienzo(false, p.width, p.height);
        p.Paint(lienzo.dc, 0, 0);
        EXPECT_EQ(std::clamp(b->barra->value, 0, 100), c.barra) << c.numero;
        EXPECT_STREQ(b->lblValor->label.c_str(), "57 %");
    }
}

// A tap on a card's item opens the field menu with the field's command; on a strip item only a
// long press does.
TEST_F(MainPanels, ATapOnACardItemOpensTheFieldMenu)
{
    TPageMain& p = Abre(1);
    // The strip shows while navigating.
    p.el.boxValues->visible = true;
    p.Relayout();
    TGadgetPolivalentDataItem* tira = Items(*p.el.boxValues).at(0);
    Toca(*tira);
    EXPECT_EQ(p.popups.Num(), 0);
    // A long press on it opens the menu of its field.
    TRectIG r;
    tira->GetAbsoluteRect(r);
    motor->Pen(plat::WM_LBUTTONDOWN, (r.left + r.right) / 2, (r.top + r.bottom) / 2, 1);
    Pasa(TPDAUIEngineWinCE::kLongPressMs + 10);
    ASSERT_EQ(p.popups.Num(), 1);
    EXPECT_STREQ(dynamic_cast<TPDAUIEngineElementMenuItem&>(p.ctmContextMenu->children[0]).onCommand.c_str(),
                 "polivalentDataMenuItemClicked21");
    p.HideAllPopups();
    TGadgetPolivalentDataItem* item = Items(*p.el.sliderBox).at(2);
    ASSERT_EQ(item->campo, 65);
    Toca(*item);
    ASSERT_EQ(p.popups.Num(), 1);
    EXPECT_EQ(&p.popups[0], p.ctmContextMenu);
    EXPECT_GT(item->width, 0);
    EXPECT_GT(item->height, 0);
    bool quita = false;
    for (int i = 0; i < p.ctmContextMenu->children.Num(); ++i) {
        auto* m = dynamic_cast<TPDAUIEngineElementMenuItem*>(&p.ctmContextMenu->children[i]);
        if (!m) continue;
        EXPECT_STREQ(m->onCommand.c_str(), "polivalentDataMenuItemClicked65");
        quita |= m->comanda && m->comanda->comanda == 240;
    }
    EXPECT_TRUE(quita);
}

// 240 removes the field from every panel and rebuilds; 234 does nothing; 230 opens the selector
// at the last panel listing the field, its index as text; others run with the item's text.
TEST_F(MainPanels, MenuChoicesEditTheSettingOrRunTheCommand)
{
    TPageMain& p = Abre(0);
    App().responde = [](int) { return 1; };
    Elige(65, 240);
    EXPECT_EQ(Ajuste(), "Navigation panel:21,301,305;Data bar:41,303,86;Data Page:64,59,47,339");
    EXPECT_EQ(Tarjetas(), "boxPolivalentData1=41,303,86|boxPolivalentData2=64,59,47,339");
    Elige(86, 240);
    Elige(41, 240);
    Elige(303, 240);
    EXPECT_EQ(Ajuste(), "Navigation panel:21,301,305;Data bar:;Data Page:64,59,47,339");
    EXPECT_EQ(Tarjetas(), "boxPolivalentData1=|boxPolivalentData2=64,59,47,339");
    Elige(21, 234);
    EXPECT_TRUE(App().ejecutadas.empty());

    struct Caso {
        TEnumCampo campo;
        int comanda;
        const char* texto;
        const char* enviado;
    } casos[] = {{21, 230, "", "0"}, {59, 230, "", "2"}, {12345, 230, "", "0"}, {21, 238, "t", "t"}};
    for (const Caso& c : casos) {
        App().ejecutadas.clear();
        App().textos.clear();
        Elige(c.campo, c.comanda, c.texto);
        ASSERT_EQ(App().ejecutadas.size(), 1u) << c.campo;
        EXPECT_EQ(App().ejecutadas[0], c.comanda);
        EXPECT_EQ(App().textos[0], c.enviado) << c.campo;
    }
    // A name without a whole field number does nothing.
    App().ejecutadas.clear();
    for (const char* n : {"polivalentDataMenuItemClicked", "polivalentDataMenuItemClickedx", "polivalentDataMenuItemClicked1,2"}) {
        TItemComanda entrada{Command_MovingMap_240};
        TPDAUIEngineElementMenuItem item;
        item.comanda = &entrada;
        TPDAUIEngineCommand c(&item, n);
        p.OnCommand(c);
    }
    EXPECT_EQ(Ajuste(), "Navigation panel:21,301,305;Data bar:;Data Page:64,59,47,339");
}

// The flag of a stored selection rebuilds once at the next refresh and is cleared, so that the
// slider's card is kept by later refreshes.
TEST_F(MainPanels, RefreshRebuildsOnceWhenTheFlagIsSet)
{
    TPageMain& p = Abre(1);
    config->TiempoReal.Campos_Status_MovingMap_OnOffRoad = "A:1;B:2,3;C:4";
    App().dataPanelsChanged = true;
    p.Manda("refresh");
    EXPECT_FALSE(App().dataPanelsChanged);
    EXPECT_EQ(Campos(*p.el.boxValues), "1");
    EXPECT_EQ(Tarjetas(), "boxPolivalentData1=2,3");
    config->TiempoReal.Campos_Status_MovingMap_OnOffRoad = "A:9;B:9;C:9";
    p.Manda("refresh");
    EXPECT_EQ(Campos(*p.el.boxValues), "1");
}

// Off-road the change of view walks the cards, hides the navigation panel on the last and shows
// it again at the first card; on-road it only walks the cards.
TEST_F(MainPanels, ChangeViewWalksTheCards)
{
    struct Paso {
        int tarjeta;
        bool navegacion;
        const char* boton;
    };
    struct Caso {
        int modo;
        std::vector<Paso> pasos;
    } casos[] = {
        {0, {{2, true, "2/5"}, {1, false, "5/5"}, {1, true, "1/5"}, {2, true, "2/5"}}},
        {1, {{1, true, ""}, {1, true, ""}}},
    };
    for (const Caso& c : casos) {
        TPageMain& p = Abre(c.modo);
        TPDAUIEngineElementSliderBox& s = *p.el.sliderBox;
        for (size_t i = 0; i < c.pasos.size(); ++i) {
            SCOPED_TRACE(std::to_string(c.modo) + " step " + std::to_string(i));
            p.Manda("changeView");
            s.StopSlide();
            EXPECT_EQ(s.cardIndex, c.pasos[i].tarjeta);
            EXPECT_EQ(p.el.boxNavigation->visible, c.pasos[i].navegacion);
            EXPECT_EQ(p.el.boxNavigationHead->visible, c.pasos[i].navegacion);
            EXPECT_EQ(s.visible, c.pasos[i].navegacion);
            EXPECT_STREQ(p.el.btnChangeView->label.c_str(), c.pasos[i].boton);
        }
    }
}

}  // namespace
