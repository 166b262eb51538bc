// The data panels' field selector over the default skin: the setting's panels in the combo box
// under their language names, the shown panel's fields edited by pen and keys, the strip's limit
// of three fields, "ok" writing the setting back, bad settings, and the commands 230 and 2509
// through the application's ExecuteCommand (230 also from a data item's menu on the main page).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "SelectoresFixture.h"
#include "base/TConfig.h"
#include "data/TComandasVelantis.h"
#include "data/TVectorComandas.h"
#include "platform/window/VirtualKeys.h"
#include "ui/app/PanelesDatos.h"
#include "ui/app/TGadgetPolivalentDataItem.h"
#include "ui/app/TPageMain.h"
#include "ui/app/TPageSelectorCampos.h"
#include "ui/app/TPageSelectorPolivalentDataFields.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementSliderBox.h"

namespace {

// A language of the test's own for the panels' names.
const std::map<std::string, std::string> kIdioma = {
    {"{R161}", "Tira"}, {"{R137}", "Barra"}, {"{R138}", "Hoja"}, {"{R160}", "Tres como mucho"}};

void Traduce(void*, DString& texto)
{
    const auto it = kIdioma.find(texto.c_str());
    if (it != kIdioma.end()) texto = it->second.c_str();
}

class SelectorPaneles : public SelectoresFixture {
protected:
    void SetUp() override
    {
        SelectoresFixture::SetUp();
        motor->hooks.translate = &Traduce;
    }
    void Pon_Ajuste(const std::string& texto) { config->TiempoReal.Campos_Status_MovingMap_OnOffRoad = texto.c_str(); }
    std::string Ajuste() { return DString(config->TiempoReal.Campos_Status_MovingMap_OnOffRoad).c_str(); }
    // The combo box's items: "name=list" joined by "|".
    static std::string Items(TPageSelectorPolivalentDataFields& p)
    {
        std::string s;
        for (int i = 0; i < p.cbbPanels->list->items.Num(); ++i)
            s += (i ? "|" : "") + std::string(p.cbbPanels->list->items[i].text.c_str()) + "=" +
                 p.cbbPanels->list->items[i].description.c_str();
        return s;
    }
    // The page's combo box set to the item and the list rebuilt, as picking it does.
    static void Elige_Panel(TPageSelectorPolivalentDataFields& p, int i)
    {
        p.cbbPanels->SetSelectedIndex(i);
        p.RaiseCommand("panelChanged");
    }
    // The row of the field; it must be shown.
    static const Fila& Fila_De(TPageSelectorPolivalentDataFields& p, TEnumCampo campo, std::vector<Fila>& filas)
    {
        filas = Filas(p);
        const Fila* f = Busca(filas, campo);
        EXPECT_NE(f, nullptr) << campo;
        static Fila vacia;
        return f ? *f : vacia;
    }
};

// The default setting gives three panels under the language's names, the initial one shown
// (the first when out of range): its fields ticked with the field as tag, then the other fields.
// "ok" writes the language's names back.
TEST_F(SelectorPaneles, PanelsShowUnderTheLanguagesNames)
{
    struct Caso {
        int32_t inicial;
        int32_t elegido;
        std::vector<TEnumCampo> campos;
    } casos[] = {{0, 0, {21, 301, 305}}, {1, 1, {41, 303, 65, 86}}, {2, 2, {64, 65, 59, 47, 339}},
                 {3, 0, {21, 301, 305}}, {-1, 0, {21, 301, 305}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.inicial);
        Pon_Ajuste(kPanelesPorDefecto);
        TPageSelectorPolivalentDataFields p(&App(), c.inicial);
        Muestra(p);
        EXPECT_EQ(Items(p), "Tira=21,301,305|Barra=41,303,65,86|Hoja=64,65,59,47,339");
        EXPECT_EQ(p.cbbPanels->GetSelectedIndex(), c.elegido);
        EXPECT_STREQ(p.cbbPanels->value.c_str(), kIdioma.at(std::vector<const char*>{"{R161}", "{R137}", "{R138}"}
                                                                .at(size_t(c.elegido))).c_str());
        EXPECT_EQ(Marcadas(p), Escribe_Campos(c.campos));
        EXPECT_EQ(p.fieldCount, int32_t(c.campos.size()));
        const std::vector<Fila> filas = Filas(p);
        for (size_t i = 0; i < c.campos.size(); ++i) {
            EXPECT_EQ(filas[i].etiqueta, c.campos[i]);
            EXPECT_EQ(filas[i].arriba, i > 0);
            EXPECT_EQ(filas[i].abajo, i + 1 < c.campos.size());
        }
        for (size_t i = c.campos.size(); i < filas.size(); ++i) {
            EXPECT_EQ(filas[i].comando, "fieldChecked");
            EXPECT_GT(filas[i].etiqueta, 0);
        }
        Solo_Fondo();
    }
    TPageSelectorPolivalentDataFields p(&App(), 0);
    Muestra(p);
    Toca(Elemento<TPDAUIEngineElement>(p, "btnOk"));
    EXPECT_EQ(p.resultCode, 1);
    EXPECT_TRUE(App().dataPanelsChanged);
    EXPECT_EQ(Ajuste(), "Tira:21,301,305;Barra:41,303,65,86;Hoja:64,65,59,47,339");
}

// A "!" in a stored name shows as a blank; a name ending in a blank is written with the "!".
// Lists are kept as stored, however long, until edited.
TEST_F(SelectorPaneles, NamesAndListsTravelBackAsStored)
{
    std::string larga;
    for (int i = 1; i <= 400; ++i) larga += (i > 1 ? "," : "") + std::to_string(i);
    ASSERT_GT(larga.size(), 1000u);
    struct Caso {
        std::string ajuste;
        std::string items;
        std::string guardado;
    } casos[] = {
        {"A:1;B:2;C:3;Otro!:4;a!b:x,5,,6", "Tira=1|Barra=2|Hoja=3|Otro =4|a b=x,5,,6",
         "Tira:1;Barra:2;Hoja:3;Otro!:4;a b:x,5,,6"},
        {"A:1;B:2;C:3;Larga:" + larga, "Tira=1|Barra=2|Hoja=3|Larga=" + larga,
         "Tira:1;Barra:2;Hoja:3;Larga:" + larga},
    };
    for (const Caso& c : casos) {
        Pon_Ajuste(c.ajuste);
        TPageSelectorPolivalentDataFields p(&App(), 3);
        Muestra(p);
        EXPECT_EQ(Items(p), c.items);
        EXPECT_EQ(p.cbbPanels->GetSelectedIndex(), 3);
        p.RaiseCommand("ok");
        EXPECT_EQ(Ajuste(), c.guardado);
        Solo_Fondo();
    }
    // The long list edited: every field but the one removed, none cut.
    Pon_Ajuste("A:1;B:2;C:3;Larga:" + larga);
    TPageSelectorPolivalentDataFields p(&App(), 3);
    Muestra(p);
    EXPECT_EQ(p.fieldCount, 400);
    std::vector<Fila> filas;
    Manda(p, Fila_De(p, 21, filas).chk, "fieldUnchecked");
    EXPECT_EQ(p.fieldCount, 399);
    p.RaiseCommand("ok");
    const std::vector<TPanelDatos> paneles = Lee_Paneles(Ajuste().c_str());
    ASSERT_EQ(paneles.size(), 4u);
    EXPECT_EQ(paneles[3].campos.size(), 399u);
    EXPECT_EQ(paneles[3].campos.back(), 400);
}

// The strip takes three fields at most: a fourth shows the language's refusal and changes
// nothing; the second panel takes a fourth. A field listed twice goes entirely with one untick;
// a move moves its last occurrence; the first row up and the last row down do nothing.
TEST_F(SelectorPaneles, ThePenEditsTheShownPanel)
{
    Pon_Ajuste("A:21,301,305;B:5,7,5,9;C:");
    TPageSelectorPolivalentDataFields p(&App(), 0);
    Muestra(p);
    std::vector<Fila> filas;
    Pulsa(Fila_De(p, 41, filas).chk);
    EXPECT_EQ(App().preguntas, std::vector<std::string>{": Tres como mucho"});
    EXPECT_EQ(Marcadas(p), "21,301,305");
    EXPECT_FALSE(Fila_De(p, 41, filas).marcada);
    EXPECT_EQ(Items(p), "Tira=21,301,305|Barra=5,7,5,9|Hoja=");

    Elige_Panel(p, 1);
    EXPECT_EQ(p.fieldCount, 4);
    struct Caso {
        const char* orden;
        TEnumCampo campo;
        const char* lista;
    } casos[] = {
        {"moveUp", 5, "5,5,7,9"},   {"moveDown", 5, "5,7,5,9"}, {"moveDown", 5, "5,7,9,5"},
        {"moveDown", 5, "5,7,9,5"}, {"moveUp", 9, "5,9,7,5"},   {"fieldUnchecked", 5, "9,7"},
        {"moveUp", 9, "9,7"},       {"moveDown", 7, "9,7"},     {"fieldChecked", 41, "9,7,41"},
        {"fieldChecked", 98, "9,7,41,98"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.orden) + " " + std::to_string(c.campo));
        const Fila& f = Fila_De(p, c.campo, filas);
        TPDAUIEngineElement* sender = f.chk;
        if (std::string(c.orden) == "moveUp") sender = f.btnArriba;
        if (std::string(c.orden) == "moveDown") sender = f.btnAbajo;
        Manda(p, sender, c.orden);
        EXPECT_STREQ(p.cbbPanels->list->items[1].description.c_str(), c.lista);
    }
    EXPECT_EQ(Marcadas(p), "9,7,41,98");
    // Through the pen: the second row up, the first unticked.
    Pulsa(Fila_De(p, 7, filas).btnArriba);
    EXPECT_STREQ(p.cbbPanels->list->items[1].description.c_str(), "7,9,41,98");
    Pulsa(Fila_De(p, 7, filas).chk);
    EXPECT_STREQ(p.cbbPanels->list->items[1].description.c_str(), "9,41,98");
    // Tags of no field, and elements without one, are ignored.
    TPDAUIEngineElement* nueve = Fila_De(p, 9, filas).chk;
    for (int32_t t : {0, -1, -7}) {
        p.Pon_Etiqueta(nueve, t);
        Manda(p, nueve, "fieldUnchecked");
        EXPECT_STREQ(p.cbbPanels->list->items[1].description.c_str(), "9,41,98");
    }
    Manda(p, &p, "moveDown");
    EXPECT_STREQ(p.cbbPanels->list->items[1].description.c_str(), "9,41,98");
    // Nothing reaches the setting before "ok"; "cancel" drops it all.
    EXPECT_EQ(Ajuste(), "A:21,301,305;B:5,7,5,9;C:");
    Toca(Elemento<TPDAUIEngineElement>(p, "btnCancel"));
    EXPECT_EQ(p.resultCode, 0);
    EXPECT_EQ(Ajuste(), "A:21,301,305;B:5,7,5,9;C:");
    EXPECT_FALSE(App().dataPanelsChanged);
}

// Left and right move the focused row in the panel too; on a focused button they are consumed
// and do nothing.
TEST_F(SelectorPaneles, ArrowKeysMoveTheFocusedRow)
{
    Pon_Ajuste(kPanelesPorDefecto);
    TPageSelectorPolivalentDataFields p(&App(), 1);
    Muestra(p);
    std::vector<Fila> filas;
    p.SetFocus(Fila_De(p, 65, filas).chk);
    Tecla(plat::VK_LEFT);
    EXPECT_STREQ(p.cbbPanels->list->items[1].description.c_str(), "41,65,303,86");
    EXPECT_EQ(p.focusedElement, Fila_De(p, 65, filas).chk);
    Tecla(plat::VK_RIGHT);
    Tecla(plat::VK_RIGHT);
    EXPECT_STREQ(p.cbbPanels->list->items[1].description.c_str(), "41,303,86,65");
    TPDAUIEngineElement* boton = Fila_De(p, 303, filas).btnArriba;
    p.SetFocus(boton);
    for (int tecla : {plat::VK_LEFT, plat::VK_RIGHT}) {
        Tecla(tecla);
        EXPECT_STREQ(p.cbbPanels->list->items[1].description.c_str(), "41,303,86,65");
        EXPECT_EQ(p.focusedElement, boton);
    }
}

// Bad settings give panels of the pieces read, or none, and never an error.
TEST_F(SelectorPaneles, BadSettingsGiveWhatCanBeRead)
{
    std::string muchos;
    for (int i = 0; i < 10000; ++i) muchos += "P" + std::to_string(i) + ":" + std::to_string(i % 50) + ";";
    struct Caso {
        std::string ajuste;
        int items;
        std::string marcadas;
        std::string guardado;
    } casos[] = {
        {"", 0, "", ""},
        {";;;", 0, "", ""},
        {":", 1, "", "Tira:"},
        {"sin dos puntos", 0, "", ""},
        {"a:1,,2", 1, "1,2", "Tira:1,,2"},
        {"x:-1,99999999999", 1, "-1", "Tira:-1,99999999999"},
        {"a:b:1,2", 1, "2", "Tira:b:1,2"},
        {muchos, 10000, "0", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste.substr(0, 40));
        Pon_Ajuste(c.ajuste);
        TPageSelectorPolivalentDataFields p(&App(), 0);
        Muestra(p);
        EXPECT_EQ(p.cbbPanels->list->items.Num(), c.items);
        EXPECT_EQ(Marcadas(p), c.marcadas);
        p.RaiseCommand("ok");
        if (!c.guardado.empty() || c.items == 0) {
            EXPECT_EQ(Ajuste(), c.guardado);
        }
        Solo_Fondo();
    }
}

// A skin whose page lacks the combo box, the list and its template reports the three and still
// opens with the panels of the setting.
TEST_F(SelectorPaneles, MissingElementsAreReported)
{
    Skin_Con("pageSelectorPolivalentDataFields",
             "<page id=\"pageSelectorPolivalentDataFields\" layout=\"Vertical\"><label id=\"x\" /></page>");
    Pon_Ajuste(kPanelesPorDefecto);
    motor->cajas.clear();
    TPageSelectorPolivalentDataFields p(&App(), 1);
    Muestra(p);
    EXPECT_EQ(motor->cajas, (std::vector<std::string>{": Element 'cbbPanels' not found in xml",
                                                      ": Element 'boxElements' not found in xml",
                                                      ": Element 'boxElementTemplate' not found in xml"}));
    EXPECT_EQ(p.cbbPanels->GetSelectedIndex(), 1);
    EXPECT_TRUE(Filas(p).empty());
    p.RaiseCommand("ok");
    EXPECT_EQ(Ajuste(), "Tira:21,301,305;Barra:41,303,65,86;Hoja:64,65,59,47,339");
}

// Engine commands 230 and 2509 open the selectors through ExecuteCommand: 230 at the panel its
// text names in whole decimal (else the first), 2509 on layout 2; the source command is the
// page's end command.
TEST_F(SelectorPaneles, CommandsOpenTheSelectors)
{
    Pon_Ajuste(kPanelesPorDefecto);
    struct Caso {
        const char* texto;
        int32_t panel;
    } casos[] = {{"2", 2}, {"1", 1}, {"0", 0}, {"5", 0}, {"", 0}, {nullptr, 0}, {"x", 0}, {"-1", 0},
                 {"1 ", 0}, {"+1", 0}, {"99999999999", 0}, {"01", 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto ? c.texto : "(none)");
        TPDAUIEngineCommand fin(fondo.get(), "fin");
        EXPECT_EQ(App().ExecuteCommand(Command_MovingMap_Campos_Polivalentes, &fin, -1, c.texto), 0);
        auto* p = dynamic_cast<TPageSelectorPolivalentDataFields*>(Cima());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->cbbPanels->GetSelectedIndex(), c.panel);
        EXPECT_STREQ(p->endCommand.name.c_str(), "fin");
        ASSERT_TRUE(motor->ClosePage(p, true));
    }
    config->TiempoReal.Campos_Status_MovingMap2_Land = "64,65";
    fondo->comandos.clear();
    TPDAUIEngineCommand fin(fondo.get(), "fin");
    EXPECT_EQ(App().ExecuteCommand(Command_MovingMap_Selector_Campos, &fin), 0);
    auto* campos = dynamic_cast<TPageSelectorCampos*>(Cima());
    ASSERT_NE(campos, nullptr);
    EXPECT_EQ(campos->layout, 2);
    EXPECT_EQ(Marcadas(*campos), "64,65");
    campos->RaiseCommand("ok");
    ASSERT_TRUE(motor->ClosePage(campos, true));
    EXPECT_EQ(std::count(fondo->comandos.begin(), fondo->comandos.end(), "fin"), 1);
    EXPECT_TRUE(App().dataPanelsChanged);
}

// From a data item's menu on the main page, the pen's 230 opens the selector at the last panel
// listing the field; "ok" there sends the main page "refresh", which builds the panels anew.
TEST_F(SelectorPaneles, TheDataItemsMenuOpensTheSelector)
{
    config->TiempoReal.OffRoadOnRoadMode = 0;
    Pon_Ajuste(kPanelesPorDefecto);
    TPageMain main(&App());
    Muestra(main);
    // The data items under the element, in order.
    const auto items = [](TPDAUIEngineElement& e) {
        std::vector<TGadgetPolivalentDataItem*> v;
        const auto junta = [&](TPDAUIEngineElement& x, auto&& self) -> void {
            if (auto* i = dynamic_cast<TGadgetPolivalentDataItem*>(&x)) v.push_back(i);
            if (auto* b = dynamic_cast<TPDAUIEngineElementBox*>(&x))
                for (int k = 0; k < b->children.Num(); ++k) self(b->children[k], self);
        };
        junta(e, junta);
        return v;
    };
    TPDAUIEngineElement* tarjeta = main.el.sliderBox->FindElement("boxPolivalentData1");
    ASSERT_NE(tarjeta, nullptr);
    TGadgetPolivalentDataItem* item = nullptr;
    for (TGadgetPolivalentDataItem* i : items(*tarjeta))
        if (i->campo == 65) item = i;
    ASSERT_NE(item, nullptr);
    Toca(*item);
    ASSERT_EQ(main.popups.Num(), 1);
    auto* opcion = dynamic_cast<TPDAUIEngineElementMenuItem*>(&main.ctmContextMenu->children[0]);
    ASSERT_TRUE(opcion && opcion->comanda);
    ASSERT_EQ(opcion->comanda->comanda, Command_MovingMap_Campos_Polivalentes);
    Toca(*opcion);
    auto* p = dynamic_cast<TPageSelectorPolivalentDataFields*>(Cima());
    ASSERT_NE(p, nullptr);
    // 65 is listed by the data bar and, last, by the data page.
    EXPECT_EQ(p->cbbPanels->GetSelectedIndex(), 2);
    std::vector<Fila> filas;
    Pulsa(Fila_De(*p, 65, filas).chk);
    Toca(Elemento<TPDAUIEngineElement>(*p, "btnOk"));
    EXPECT_EQ(p->resultCode, 1);
    ASSERT_TRUE(motor->ClosePage(p, true));
    EXPECT_EQ(Ajuste(), "Tira:21,301,305;Barra:41,303,65,86;Hoja:64,59,47,339");
    EXPECT_FALSE(App().dataPanelsChanged);
    tarjeta = main.el.sliderBox->FindElement("boxPolivalentData2");
    ASSERT_NE(tarjeta, nullptr);
    std::vector<int32_t> campos;
    for (TGadgetPolivalentDataItem* i : items(*tarjeta)) campos.push_back(i->campo);
    EXPECT_EQ(Escribe_Campos(campos), "64,59,47,339");
    main.Detach();
    Solo_Fondo();
}

}  // namespace

namespace {

// Painted on the window, a check box shows its tick as the row's state says: the row refused on
// the full strip paints like every other unticked row, an added one like the ticked rows.
TEST_F(SelectorPaneles, TheRowsPaintTheirTicks)
{
    Pon_Ajuste("A:21,301,305;B:;C:");
    TPageSelectorPolivalentDataFields p(&App(), 0);
    Muestra(p);
    // The window's words over the square at the left of the field's check box, unfocused.
    const auto firma = [&](TEnumCampo campo) {
        std::vector<Fila> filas;
        TPDAUIEngineElement* chk = Fila_De(p, campo, filas).chk;
        std::vector<uint16_t> v;
        if (chk == nullptr) return v;
        chk->EnsureVisible();
        p.SetFocus(nullptr);
        p.Relayout();
        motor->Repaint(1);
        TRectIG r;
        chk->GetAbsoluteRect(r);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.left + (r.bottom - r.top); ++x) v.push_back(Pixel(motor->mainWindow, x, y));
        return v;
    };
    std::vector<Fila> filas;
    const std::vector<Fila> todas = Filas(p);
    const TEnumCampo libre = todas.at(3).campo, otra = todas.at(4).campo;
    const std::vector<uint16_t> marcada = firma(301), sin_marcar = firma(otra);
    ASSERT_FALSE(marcada.empty());
    EXPECT_NE(marcada, sin_marcar);
    Pulsa(Fila_De(p, libre, filas).chk);
    EXPECT_EQ(App().preguntas.size(), 1u);
    EXPECT_EQ(firma(libre), sin_marcar);
    // Added to the second panel, both rows paint ticked alike.
    Elige_Panel(p, 1);
    Pulsa(Fila_De(p, libre, filas).chk);
    Pulsa(Fila_De(p, otra, filas).chk);
    EXPECT_EQ(std::string(p.cbbPanels->list->items[1].description.c_str()),
              std::to_string(libre) + "," + std::to_string(otra));
    EXPECT_NE(firma(libre), sin_marcar);
    EXPECT_EQ(firma(otra), firma(libre));
}

}  // namespace
