// The saved and recent destinations pages: the rows (home first, descriptions, icons), the filter
// in capitals without accents (checked against Python's Unicode decomposition), picking to go or
// to hand back, the manager's context menu, renaming, deleting and adding through the naming page,
// failed saves, large and odd lists, the history page, and the commands that open them.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PaginasFixture.h"
#include "core/TDatos_Velantis.h"
#include "data/TComandasVelantis.h"
#include "data/TListaGeoCodes.h"
#include "maps/TCjtoCharts.h"
#include "support/RunCommand.h"
#include "ui/app/TPageInputBox.h"
#include "ui/app/TPageMenuHistoric.h"
#include "ui/app/TPageMenuMyDestinations.h"
#include "ui/app/TPageMenuMyDestinationsManager.h"
#include "ui/app/TPageMessageBox.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementRadioButton.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"
#include "vector/TRouteRequest.h"

namespace {

using Lines = std::vector<std::string>;

std::string S(const DString& d) { return d.c_str(); }

// A route calculator that never routes: its presence is the map set's routing map.
class CalculadorPrueba : public TCalculadorRuta {
public:
    bool Calcula_Ruta(TRouteRequest&) override { return false; }
};

class Destinos : public PaginasFixture {
protected:
    void SetUp() override
    {
        PaginasFixture::SetUp();
        doc = std::make_unique<TDatos_Velantis_Pocket>(visor.get());
        doc->visor = visor.get();
        visor->Set_Documento(doc.get());
        App().engine.datos = doc.get();
        motor->cajas.clear();
    }
    void TearDown() override
    {
        Solo_Fondo();
        App().engine.datos = nullptr;
        doc->Charts().Set_Calculador_Ruta(nullptr);
        visor->Set_Documento(nullptr);
        doc.reset();
        PaginasFixture::TearDown();
    }
    VectorP<TGeoCode>& Lista() { return App().engine.GetMyDestinations()->lista; }
    VectorP<TGeoCode>& Historia() { return App().engine.GetListaBalizasHistorics()->lista; }
    // A destination appended to the engine's list.
    TGeoCode& Anyade(const char* label, const char* city = "", const char* extra = "", double lon = 2,
                     double lat = 41, int32_t tipo = 8)
    {
        auto* g = new TGeoCode();
        g->label = label;
        g->city = city;
        g->extra = extra;
        g->posicion.longitud = lon;
        g->posicion.latitud = lat;
        g->tipo = tipo;
        Lista().Inserta_En(g);
        return *g;
    }
    static Lines Filas(const TPDAUIEngineElementListBox& l)
    {
        Lines out;
        for (int i = 0; i < l.items.Num(); ++i) out.push_back(S(l.items[i].text));
        return out;
    }
    // Taps row i of the list through the window.
    void Toca_Fila(TPDAUIEngineElementListBox& l, int i)
    {
        const TRectIG r = Rect_Fila(l, i);
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        motor->Pen(plat::WM_LBUTTONDOWN, x, y, 1);
        motor->Pen(plat::WM_LBUTTONUP, x, y, 0);
    }
    // Types the text into the focused element through the window.
    void Escribe(const std::string& texto)
    {
        for (char c : texto) motor->Send(plat::WM_CHAR, uintptr_t(static_cast<unsigned char>(c)));
    }
    // The page on top of the stack as a P, or null.
    template <class P>
    P* Arriba()
    {
        const int n = motor->pageStack.Num();
        return n > 0 ? dynamic_cast<P*>(&motor->pageStack[n - 1]) : nullptr;
    }
    // The saved file of the destinations, read back into a new list.
    std::unique_ptr<TListaGeoCodes> Leida()
    {
        auto l = std::make_unique<TListaGeoCodes>();
        DString error;
        EXPECT_TRUE(l->Lee(TStringNomFitx("\\OrvexSkyrel\\MyDestinations.gwpt"), error, nullptr)) << error.c_str();
        return l;
    }

    std::unique_ptr<TDatos_Velantis_Pocket> doc;
};

// The home first with its translated text and icon, the others by name; each description and
// each row's index in the sorted list.
TEST_F(Destinos, RowsListTheHomeFirstThenByName)
{
    TGeoCode& oficina = Anyade("Office", "Malaga");
    oficina.street = "Calle Larios";
    oficina.streetnum = 7;
    Anyade("Beach", "", "Playa de la Malagueta");
    TGeoCode& sin = Anyade("Cafe", "Ronda");
    sin.street = "Plaza";
    Anyade("Alone");
    Anyade("HOME", "Granada", "", 3, 37, GEOCODE_HOME);
    TPageMenuMyDestinations p(&App(), TPageMenuMyDestinations::kModoIr);
    Muestra(p);
    const std::string home = S(motor->Translate("{R109}"));
    EXPECT_EQ(Filas(*p.lstItems), (Lines{home, "Alone", "Beach", "Cafe", "Office"}));
    const Lines descripciones = {"Granada", "", "Playa de la Malagueta", "Ronda, Plaza", "Malaga, Calle Larios, 7"};
    TDibIG* casa = p.resources.GetImage("commonHome");
    TDibIG* bandera = p.resources.GetImage("commonMyDestination");
    ASSERT_NE(casa, nullptr);
    ASSERT_NE(bandera, nullptr);
    for (int i = 0; i < p.lstItems->items.Num(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(S(p.lstItems->items[i].description), descripciones[size_t(i)]);
        EXPECT_EQ(p.lstItems->items[i].image, i == 0 ? casa : bandera);
        EXPECT_EQ(TPageMenuMyDestinations::Indice_Fila(*p.lstItems, i), i);
    }
    EXPECT_EQ(p.lstItems->SelectedItem(), 0);
    EXPECT_EQ(p.focusedElement, p.lstItems);
    // Painted, the home row shows the house's colour at its left and no flag; the others the
    // flag's and no house.
    motor->Repaint(1);
    const uint16_t tejado = Palabra(0xC0, 0x50, 0x18), bandera_verde = Palabra(0x1A, 0x7F, 0x2E);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TRectIG r = Rect_Fila(*p.lstItems, i);
        r.right = r.left + r.bottom - r.top;
        EXPECT_EQ(Cuenta_Color(r, tejado) > 20, i == 0);
        EXPECT_EQ(Cuenta_Color(r, bandera_verde) > 20, i == 1);
    }
}

// The filter, typed through the window, in capitals; a destination is listed when its name, city
// or place field holds it, accents folded on both sides.
TEST_F(Destinos, TheFilterMatchesNameCityOrPlaceWithoutAccents)
{
    Anyade("Office", "Malaga");
    Anyade("Shop", "Sevilla", "Plaza Mayor");
    Anyade("Caf\xE9 Nu\xF1o");
    Anyade("Work", "Le\xF3n");
    TPageMenuMyDestinations p(&App(), TPageMenuMyDestinations::kModoIr);
    Muestra(p);
    p.SetFocus(p.txtFilter);
    Escribe("ma");
    EXPECT_EQ(S(p.txtFilter->text), "ma");
    EXPECT_EQ(Filas(*p.lstItems), (Lines{"Office", "Shop"}));
    struct Caso {
        const char* filtro;
        Lines filas;
    };
    const Caso casos[] = {
        {"", {"Caf\xE9 Nu\xF1o", "Office", "Shop", "Work"}},
        {"cafe", {"Caf\xE9 Nu\xF1o"}},
        {"NU\xD1O", {"Caf\xE9 Nu\xF1o"}},
        {"le\xF3n", {"Work"}},
        {"leon", {"Work"}},
        {"zz", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filtro);
        p.txtFilter->text = c.filtro;
        TPDAUIEngineCommand refresca(p.txtFilter, "refresh");
        p.OnCommand(refresca);
        EXPECT_EQ(Filas(*p.lstItems), c.filas);
        EXPECT_EQ(p.lstItems->SelectedItem(), c.filas.empty() ? -1 : 0);
    }
}

// Every letter of code page 1252 that Unicode decomposes into a letter and marks is found by
// the plain letter, as Python's folding (the marks dropped) finds it.
TEST_F(Destinos, TheFilterFoldsAsPythonsDecomposition)
{
    const std::string pares = RunCommand(
        "python3 -c \"import unicodedata\n"
        "for b in range(128, 256):\n"
        "    try: c = bytes([b]).decode('cp1252')\n"
        "    except UnicodeDecodeError: continue\n"
        "    d = unicodedata.normalize('NFD', c)\n"
        "    if len(d) > 1 and d[0].isascii() and d[0].isalpha() and all(unicodedata.combining(m) for m in d[1:]):\n"
        "        print(b, d[0])\"");
    std::istringstream in(pares);
    int byte = 0;
    std::string base;
    std::vector<std::pair<std::string, std::string>> casos;
    while (in >> byte >> base) {
        casos.push_back({std::string("Q") + char(byte) + "Q", "q" + base + "q"});
        Anyade(casos.back().first.c_str());
    }
    ASSERT_GE(casos.size(), 50u);
    TPageMenuMyDestinations p(&App(), TPageMenuMyDestinations::kModoIr);
    Muestra(p);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.second);
        p.txtFilter->text = c.second.c_str();
        TPDAUIEngineCommand refresca(p.txtFilter, "refresh");
        p.OnCommand(refresca);
        bool listado = false;
        for (const std::string& fila : Filas(*p.lstItems)) listado |= fila == c.first;
        EXPECT_TRUE(listado);
        // The folded letter is the only one of its kind found by that filter.
        for (const std::string& fila : Filas(*p.lstItems)) {
            TGeoCode g;
            g.label = fila.c_str();
            EXPECT_TRUE(TPageMenuMyDestinations::Pasa_Filtro(g, TPageMenuMyDestinations::Filtro(*p.txtFilter)));
        }
    }
}

// A tap on a row of a filtered list picks the destination the row shows, as kind 8: mode 0 goes
// there (the engine puts it at the top of the history) and closes with 1, mode 1 only closes.
TEST_F(Destinos, PickingARowOfAFilteredListChoosesItsDestination)
{
    Anyade("Alpha", "", "", 1, 40);
    Anyade("Beta", "Malaga", "", 2, 41);
    Anyade("Gamma", "Madrid", "", 3, 42);
    for (int32_t modo : {TPageMenuMyDestinations::kModoIr, TPageMenuMyDestinations::kModoElegir}) {
        SCOPED_TRACE(modo);
        Historia().Vacia(true);
        TPageMenuMyDestinations p(&App(), modo);
        Muestra(p);
        p.txtFilter->text = "ma";
        TPDAUIEngineCommand refresca(p.txtFilter, "refresh");
        p.OnCommand(refresca);
        ASSERT_EQ(Filas(*p.lstItems), (Lines{"Beta", "Gamma"}));
        Toca_Fila(*p.lstItems, 1);
        EXPECT_EQ(p.closing, 1);
        EXPECT_EQ(p.resultCode, 1);
        EXPECT_EQ(S(p.elegido.label), "Gamma");
        EXPECT_EQ(p.elegido.tipo, 8);
        EXPECT_EQ(Lista()[2].tipo, 8);
        if (modo == TPageMenuMyDestinations::kModoIr) {
            ASSERT_EQ(Historia().Num(), 1);
            EXPECT_EQ(S(Historia()[0].label), "Gamma");
        } else {
            EXPECT_EQ(Historia().Num(), 0);
        }
        motor->ClosePage(&p, false);
    }
}

// No destination: an empty list, Cancel focused, the list command does nothing and Cancel
// closes with 0. A missing element is reported and the page goes on.
TEST_F(Destinos, AnEmptyListAndMissingElements)
{
    TPageMenuMyDestinations p(&App(), TPageMenuMyDestinations::kModoIr);
    Muestra(p);
    EXPECT_EQ(p.lstItems->items.Num(), 0);
    EXPECT_EQ(p.focusedElement, p.btnCancel);
    TPDAUIEngineCommand elegir(p.lstItems, "listBoxElementSelected");
    p.OnCommand(elegir);
    EXPECT_EQ(p.closing, 0);
    Toca(p.btnCancel);
    EXPECT_EQ(p.closing, 1);
    EXPECT_EQ(p.resultCode, 0);
    motor->ClosePage(&p, false);

    Skin_Con("pageMenuMyDestinations", "<page id=\"pageMenuMyDestinations\"><listbox id=\"lstItems\" /></page>");
    Anyade("Alpha");
    TPageMenuMyDestinations q(&App(), TPageMenuMyDestinations::kModoIr);
    Muestra(q);
    EXPECT_EQ(motor->cajas, (std::vector<std::string>{": Element 'txtFilter' not found in xml",
                                                       ": Element 'btnCancel' not found in xml"}));
    EXPECT_EQ(Filas(*q.lstItems), (Lines{"Alpha"}));
}

// Each page reports every element its skin page lacks, in the order it looks them up, and goes on.
TEST_F(Destinos, ThePagesReportTheirMissingElements)
{
    Anyade("Alpha");
    const auto faltan = [](std::vector<const char*> ids) {
        std::vector<std::string> out;
        for (const char* id : ids) out.push_back(std::string(": Element '") + id + "' not found in xml");
        return out;
    };
    Skin_Con("pageMenuMyDestinationsManager", "<page id=\"pageMenuMyDestinationsManager\" />");
    TPageMenuMyDestinationsManager gestor(&App());
    Muestra(gestor);
    EXPECT_EQ(motor->cajas, faltan({"lblTitle", "txtFilter", "lstItems", "btnAdd", "btnCancel", "ctmContextMenu"}));
    EXPECT_EQ(Filas(*gestor.lstItems), (Lines{"Alpha"}));
    motor->ClosePage(&gestor, false);

    motor->cajas.clear();
    Skin_Con("pageMenuMyDestinationsManagerNew", "<page id=\"pageMenuMyDestinationsManagerNew\" />");
    TGeoCode g;
    g.city = "Ronda";
    TPageMenuMyDestinationsManagerNew nueva(&App(), g);
    Muestra(nueva);
    EXPECT_EQ(motor->cajas, faltan({"rdbIsHome", "rdbIsOther", "boxName", "txtName", "btnOk", "btnCancel"}));
    EXPECT_EQ(S(nueva.txtName->text), "Ronda");
    motor->ClosePage(&nueva, false);

    motor->cajas.clear();
    Skin_Con("pageMenuHistoric", "<page id=\"pageMenuHistoric\" />");
    TPageMenuHistoric historia(&App(), TPageMenuHistoric::kModoIr);
    Muestra(historia);
    EXPECT_EQ(motor->cajas, faltan({"lblTitle", "lstItems", "btnCancel"}));
}

// Lists of 10,000 entries and names holding "|", CR or LF: listed, filtered, and saved so that
// the file reads back with as many entries.
TEST_F(Destinos, LargeListsAndNamesWithSeparators)
{
    for (int i = 0; i < 10000; ++i) Anyade(("P" + std::to_string(i)).c_str(), i % 2 ? "Malaga" : "Sevilla");
    Anyade("a|b\r\nc");
    TPageMenuMyDestinationsManager p(&App());
    Muestra(p);
    EXPECT_EQ(p.lstItems->items.Num(), 10001);
    p.txtFilter->text = "mala";
    TPDAUIEngineCommand refresca(p.txtFilter, "refresh");
    p.OnCommand(refresca);
    EXPECT_EQ(p.lstItems->items.Num(), 5000);
    DString error;
    ASSERT_TRUE(App().engine.SaveMyDestinations(error)) << error.c_str();
    const auto leida = Leida();
    ASSERT_EQ(leida->lista.Num(), 10001);
    int separador = 0;
    for (int i = 0; i < leida->lista.Num(); ++i) separador += S(leida->lista[i].label) == "a/b  c";
    EXPECT_EQ(separador, 1);
}

class Gestor : public Destinos {
protected:
    void SetUp() override
    {
        Destinos::SetUp();
        Anyade("Alpha", "", "", 1, 40);
        Anyade("Beta", "", "", 2, 41);
        Anyade("Gamma", "", "", 3, 42);
        pagina = std::make_unique<TPageMenuMyDestinationsManager>(&App());
        Muestra(*pagina);
    }
    void TearDown() override
    {
        Solo_Fondo();
        pagina.reset();
        App().respuestaCaja = -1;
        App().preguntas.clear();
        Destinos::TearDown();
    }
    // The item of the context menu with that command.
    void Menu(const char* command)
    {
        for (int i = 0; i < pagina->ctmContextMenu->children.Num(); ++i) {
            TPDAUIEngineElement& item = pagina->ctmContextMenu->children[i];
            if (item.onCommand == command) {
                Toca(item);
                return;
            }
        }
        ADD_FAILURE() << "no item " << command;
    }
    std::unique_ptr<TPageMenuMyDestinationsManager> pagina;
};

// A tap on a row opens the context menu at the pen; Enter on the selection opens it a quarter of
// the screen across at the row's top. Its items go, rename and delete.
TEST_F(Gestor, TheContextMenuOpensAtThePenOrAtTheRow)
{
    TPageMenuMyDestinationsManager& p = *pagina;
    EXPECT_EQ(p.focusedElement, p.lstItems);
    EXPECT_FALSE(p.ctmContextMenu->visible);
    const TRectIG fila = Rect_Fila(*p.lstItems, 1);
    Toca_Fila(*p.lstItems, 1);
    ASSERT_EQ(p.popups.Num(), 1);
    EXPECT_EQ(&p.popups[0], p.ctmContextMenu);
    TRectIG r;
    p.ctmContextMenu->GetAbsoluteRect(r);
    EXPECT_EQ(r.left, (fila.left + fila.right) / 2);
    EXPECT_EQ(r.top, (fila.top + fila.bottom) / 2);
    Lines items;
    for (int i = 0; i < p.ctmContextMenu->children.Num(); ++i) items.push_back(S(p.ctmContextMenu->children[i].onCommand));
    EXPECT_EQ(items, (Lines{"go", "rename", "delete"}));
    p.HideAllPopups();

    p.SetFocus(p.lstItems);
    Tecla(13);
    ASSERT_EQ(p.popups.Num(), 1);
    p.ctmContextMenu->GetAbsoluteRect(r);
    const int32_t ancho = PDAUISkinSettings ? PDAUISkinSettings->screenWidth : p.width;
    EXPECT_EQ(r.left, ancho / 4);
    EXPECT_EQ(r.top, fila.top);
    Menu("go");
    EXPECT_EQ(p.popups.Num(), 0);
    EXPECT_EQ(p.closing, 1);
    EXPECT_EQ(p.resultCode, 1);
    ASSERT_EQ(Historia().Num(), 1);
    EXPECT_EQ(S(Historia()[0].label), "Beta");
}

// Rename asks through the input box with the name as value; its OK renames, saves and selects
// the renamed destination (listed again by its new name); its Cancel changes nothing.
TEST_F(Gestor, RenameThroughTheInputBox)
{
    TPageMenuMyDestinationsManager& p = *pagina;
    for (bool acepta : {false, true}) {
        SCOPED_TRACE(acepta);
        p.lstItems->selectedIndex = 0;
        TPDAUIEngineCommand renombra(nullptr, "rename");
        p.OnCommand(renombra);
        TPageInputBox* caja = Arriba<TPageInputBox>();
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(S(caja->title), S(App().messageCaption));
        EXPECT_EQ(S(caja->message), S(motor->Translate("{R147}")));
        EXPECT_EQ(S(caja->txtValue->text), "Alpha");
        caja->txtValue->text = "Zeta|1\r\n";
        Toca(caja->FindElement(acepta ? "btnOk" : "btnCancel"));
        ASSERT_TRUE(motor->ClosePage(caja, true));
    }
    EXPECT_EQ(Filas(*p.lstItems), (Lines{"Beta", "Gamma", "Zeta|1\r\n"}));
    EXPECT_EQ(p.lstItems->SelectedItem(), 2);
    const auto leida = Leida();
    ASSERT_EQ(leida->lista.Num(), 3);
    // The separator and the line ends become a "/" and blanks in the file.
    EXPECT_EQ(S(leida->lista[0].label), "Zeta/1  ");
}

// Delete asks yes or no with lblTitle's text as title; yes removes and saves, selecting the row
// now at the deleted one's place, or the new last row after the last was deleted; no keeps all.
TEST_F(Gestor, DeleteAsksAndSelectsTheNextOrTheNewLast)
{
    TPageMenuMyDestinationsManager& p = *pagina;
    const std::string titulo = S(p.lblTitle->label);
    struct Caso {
        int respuesta;
        int fila;
        Lines filas;
        int seleccion;
    };
    const Caso casos[] = {
        {7, 0, {"Alpha", "Beta", "Gamma"}, 0},
        {6, 2, {"Alpha", "Beta"}, 1},
        {6, 0, {"Beta"}, 0},
        {6, 0, {}, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filas.size());
        App().respuestaCaja = c.respuesta;
        App().preguntas.clear();
        p.lstItems->selectedIndex = c.fila;
        TPDAUIEngineCommand borra(nullptr, "delete");
        p.OnCommand(borra);
        EXPECT_EQ(App().preguntas, (std::vector<std::string>{titulo + ": " + S(motor->Translate("{R150}"))}));
        EXPECT_EQ(Filas(*p.lstItems), c.filas);
        EXPECT_EQ(p.lstItems->SelectedItem(), c.seleccion);
        if (c.respuesta == 6) {
            EXPECT_EQ(Leida()->lista.Num(), int(c.filas.size()));
        }
    }
    // Without a selection the commands need one and do nothing.
    App().preguntas.clear();
    for (const char* nombre : {"go", "rename", "delete"}) {
        TPDAUIEngineCommand c(nullptr, nombre);
        p.OnCommand(c);
    }
    EXPECT_TRUE(App().preguntas.empty());
    EXPECT_EQ(p.closing, 0);
    EXPECT_EQ(Arriba<TPageMenuMyDestinationsManager>(), &p);
}

// A save that fails (the folder of the file is gone) shows the engine's text with an empty title;
// the list in memory keeps the change and the rows show it.
TEST_F(Gestor, AFailedSaveShowsItsTextAndKeepsTheChange)
{
    TPageMenuMyDestinationsManager& p = *pagina;
    App().engine.GetMyDestinations()->Set_Nombre(TStringNomFitx("\\OrvexSkyrel\\missing\\MyDestinations.gwpt"));
    App().respuestaCaja = 6;
    p.lstItems->selectedIndex = 1;
    TPDAUIEngineCommand borra(nullptr, "delete");
    p.OnCommand(borra);
    ASSERT_EQ(motor->cajas.size(), 1u);
    EXPECT_EQ(motor->cajas[0].substr(0, 2), ": ");
    EXPECT_GT(motor->cajas[0].size(), 2u);
    EXPECT_EQ(Lista().Num(), 2);
    EXPECT_EQ(Filas(*p.lstItems), (Lines{"Alpha", "Gamma"}));
    EXPECT_EQ(p.lstItems->SelectedItem(), 1);
}

// The naming page proposes a name from the address.
TEST(NombreDestino, TheProposedNameJoinsStreetNumberAndCity)
{
    struct Caso {
        const char* street;
        int32_t numero;
        const char* city;
        const char* extra;
        const char* nombre;
    };
    const Caso casos[] = {
        {"Main St", 0, "Springfield", "", "Main St, Springfield"},
        {"Main St", 12, "Springfield", "", "Main St, 12, Springfield"},
        {"Main St", 12, "", "", "Main St, 12"},
        {"", 12, "Springfield", "Park", "Springfield"},
        {"", 0, "", "Park", "Park"},
        {"", 0, "", "", ""},
    };
    for (const Caso& c : casos) {
        TGeoCode g;
        g.street = c.street;
        g.streetnum = c.numero;
        g.city = c.city;
        g.extra = c.extra;
        EXPECT_EQ(S(TPageMenuMyDestinationsManagerNew::Nombre_Propuesto(g)), c.nombre) << c.nombre;
    }
}

// The naming page: the other destination checked with the proposed name; a name of blanks keeps
// OK disabled; the home hides the name and enables OK.
TEST_F(Gestor, TheNamingPageEnablesOkByItsChoice)
{
    TGeoCode g;
    g.street = "Main St";
    g.city = "Springfield";
    pagina->Nombra_Destino(g);
    auto* n = Arriba<TPageMenuMyDestinationsManagerNew>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(S(n->txtName->text), "Main St, Springfield");
    EXPECT_TRUE(n->rdbIsOther->checked);
    EXPECT_TRUE(n->boxName->visible);
    EXPECT_TRUE(n->btnOk->enabled);
    EXPECT_EQ(n->focusedElement, n->txtName);
    n->txtName->text = "";
    Escribe(" \t ");
    EXPECT_FALSE(n->btnOk->enabled);
    Toca(n->rdbIsHome);
    EXPECT_TRUE(n->rdbIsHome->checked);
    EXPECT_FALSE(n->boxName->visible);
    EXPECT_TRUE(n->btnOk->enabled);
    Toca(n->rdbIsOther);
    EXPECT_TRUE(n->boxName->visible);
    EXPECT_FALSE(n->btnOk->enabled);
    TPDAUIEngineCommand ok(n->btnOk, "ok");
    n->OnCommand(ok);
    EXPECT_EQ(n->closing, 0);
    Toca(n->btnCancel);
    EXPECT_EQ(n->resultCode, 0);
    ASSERT_TRUE(motor->ClosePage(n, true));
    EXPECT_EQ(Lista().Num(), 3);
}

// Adding: another destination by its typed name, selected; the home replaces any earlier home and
// is listed first; a name typed "###HOME" is an ordinary destination and leaves the home alone.
TEST_F(Gestor, AddingDestinationsAndTheHome)
{
    TPageMenuMyDestinationsManager& p = *pagina;
    struct Caso {
        bool home;
        const char* nombre;
        double lon;
    };
    const Caso casos[] = {{false, "  Work  ", 5}, {true, "", 6}, {true, "", 7}, {false, "###HOME", 8}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lon);
        TGeoCode g;
        g.city = "Springfield";
        g.posicion.longitud = c.lon;
        g.posicion.latitud = 40;
        p.Nombra_Destino(g);
        auto* n = Arriba<TPageMenuMyDestinationsManagerNew>();
        ASSERT_NE(n, nullptr);
        if (c.home) {
            Toca(n->rdbIsHome);
        } else {
            n->txtName->text = c.nombre;
        }
        Toca(n->btnOk);
        ASSERT_TRUE(motor->ClosePage(n, true));
        const int32_t sel = TPageMenuMyDestinations::Indice_Fila(*p.lstItems, p.lstItems->SelectedItem());
        ASSERT_GE(sel, 0);
        EXPECT_DOUBLE_EQ(Lista()[sel].posicion.longitud, c.lon);
    }
    const std::string home = S(motor->Translate("{R109}"));
    EXPECT_EQ(Filas(*p.lstItems), (Lines{home, "###HOME", "Alpha", "Beta", "Gamma", "Work"}));
    ASSERT_NE(App().engine.GetMyDestinations()->GetHome(), nullptr);
    EXPECT_DOUBLE_EQ(App().engine.GetMyDestinations()->GetHome()->posicion.longitud, 7);
    const auto leida = Leida();
    ASSERT_EQ(leida->lista.Num(), 6);
    int homes = 0;
    for (int i = 0; i < leida->lista.Num(); ++i) homes += leida->lista[i].tipo == GEOCODE_HOME;
    EXPECT_EQ(homes, 1);
}

// The history page: each address's full text without the number range and the history icon;
// a pick goes there (moving it to the top of the history) as kind 4, or hands it back in mode
// 1; other modes do nothing; an empty history focuses Cancel.
TEST_F(Destinos, TheHistoryPageListsAndPicksRecentDestinations)
{
    for (const char* nombre : {"Gamma", "Beta", "Alpha"}) {
        TGeoCode g;
        g.label = nombre;
        g.city = "Ronda";
        g.posicion.longitud = nombre[0] == 'A' ? 1 : nombre[0] == 'B' ? 2 : 3;
        g.posicion.latitud = 40;
        App().engine.datos->flota.Historicos_Anyade(g);
    }
    struct Caso {
        int32_t modo;
        bool cierra;
        const char* primero;
    };
    const Caso casos[] = {{2, false, "Alpha"}, {TPageMenuHistoric::kModoElegir, true, "Alpha"},
                          {TPageMenuHistoric::kModoIr, true, "Gamma"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        TPageMenuHistoric p(&App(), c.modo);
        Muestra(p);
        ASSERT_EQ(p.lstItems->items.Num(), 3);
        for (int i = 0; i < 3; ++i) {
            DString texto;
            Historia()[i].A_StrTot(texto, false);
            EXPECT_EQ(S(p.lstItems->items[i].text), S(texto));
            EXPECT_EQ(p.lstItems->items[i].image, p.resources.GetImage("commonHistoric"));
        }
        EXPECT_EQ(p.lstItems->SelectedItem(), 0);
        EXPECT_EQ(p.focusedElement, p.lstItems);
        Toca_Fila(*p.lstItems, 2);
        EXPECT_EQ(p.closing, c.cierra ? 1 : 0);
        if (c.cierra) {
            EXPECT_EQ(p.resultCode, 1);
            EXPECT_EQ(S(p.elegido.label), "Gamma");
            EXPECT_EQ(p.elegido.tipo, 4);
        }
        EXPECT_EQ(S(Historia()[0].label), c.primero);
        motor->ClosePage(&p, false);
    }
    Historia().Vacia(true);
    TPageMenuHistoric vacia(&App(), TPageMenuHistoric::kModoIr);
    Muestra(vacia);
    EXPECT_EQ(vacia.lstItems->items.Num(), 0);
    EXPECT_EQ(vacia.focusedElement, vacia.btnCancel);
    TPDAUIEngineCommand elegir(vacia.lstItems, "listBoxElementSelected");
    vacia.OnCommand(elegir);
    EXPECT_EQ(vacia.closing, 0);
    Tecla(27);
    EXPECT_EQ(vacia.closing, 1);
    EXPECT_EQ(vacia.resultCode, 0);
}

// Commands 273 and 274 open their pages in mode 0 with the source command as end command; 2519
// opens the manager only with a routing map, else the engine's routing-map message of kind 1.
TEST_F(Destinos, TheCommandsOpenThePages)
{
    TPDAUIEngineCommand origen(fondo.get(), "fromMenu");
    EXPECT_EQ(App().ExecuteCommand(Command_MovingMap_Historico, &origen), 0);
    auto* h = Arriba<TPageMenuHistoric>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->mode, TPageMenuHistoric::kModoIr);
    EXPECT_EQ(S(h->endCommand.name), "fromMenu");
    ASSERT_TRUE(motor->ClosePage(h, true));

    EXPECT_EQ(App().ExecuteCommand(Command_MovingMap_MyDestinations, &origen), 0);
    auto* d = Arriba<TPageMenuMyDestinations>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->mode, TPageMenuMyDestinations::kModoIr);
    EXPECT_EQ(S(d->endCommand.name), "fromMenu");
    ASSERT_TRUE(motor->ClosePage(d, true));

    EXPECT_EQ(App().ExecuteCommand(Command_MovingMap_MyDestinations_Manager, &origen), 0);
    auto* caja = Arriba<TPageMessageBox>();
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->kind, TPageMessageBox::kAviso);
    EXPECT_EQ(S(caja->text), App().engine.Get_Idioma_Movingmap(105));
    EXPECT_EQ(Arriba<TPageMenuMyDestinationsManager>(), nullptr);
    ASSERT_TRUE(motor->ClosePage(caja, true));

    CalculadorPrueba calculador;
    doc->Charts().Set_Calculador_Ruta(&calculador);
    EXPECT_EQ(App().ExecuteCommand(Command_MovingMap_MyDestinations_Manager, &origen), 0);
    auto* g = Arriba<TPageMenuMyDestinationsManager>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(S(g->endCommand.name), "fromMenu");
    ASSERT_TRUE(motor->ClosePage(g, true));
}

}  // namespace
