// The lists page and the data tree page: rows from the children's fields and icons, the modes of a
// tap, the context menus built from the engine's commands and placed inside the screen, the ends
// through EndLists, elements deleted under the pages, the tree's expanding, collapsing and scroll
// rule, and the application's commands that open them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ElementoGPSPrueba.h"
#include "base/TConfig.h"
#include "data/TBalizas.h"
#include "support/DatosPrueba.h"
#include "support/RunCommand.h"
#include "PaginasFixture.h"
#include "data/TComandasVelantis.h"
#include "ui/app/TPageArbolDeDatos.h"
#include "ui/app/TPageFolderOpen.h"
#include "ui/app/TPageListas.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementSeparator.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"

namespace {

using Lines = std::vector<std::string>;

std::string S(const DString& d) { return d.c_str(); }

// The list kind whose context menu the viewer asks of the element itself (the fleet's).
constexpr int32_t kMenuPropio = 4;

class Listas : public PaginasFixture {
protected:
    void SetUp() override
    {
        PaginasFixture::SetUp();
        raiz = std::make_unique<ElementoGPSPrueba>("\\datos\\Root.gpx");
    }
    void TearDown() override
    {
        Solo_Fondo();
        raiz.reset();
        PaginasFixture::TearDown();
    }
    // The rows' texts (indented by level for the tree).
    static Lines Filas(const TPDAUIEngineElementListBox& l)
    {
        Lines out;
        for (int i = 0; i < l.items.Num(); ++i)
            out.push_back(std::string(size_t(l.items[i].indent), ' ') + S(l.items[i].text));
        return out;
    }
    // The visible items' texts of a menu ("-" a separator).
    static Lines Menu(const TPDAUIEngineElementMenu& m)
    {
        Lines out;
        for (int i = 0; i < m.children.Num(); ++i) {
            const TPDAUIEngineElement& e = m.children[i];
            if (!e.visible) continue;
            out.push_back(dynamic_cast<const TPDAUIEngineElementSeparator*>(&e) ? "-" : S(e.label));
        }
        return out;
    }
    // A command of the list at the screen point.
    static void Orden(TPDAUIEngineElementPage& p, TPDAUIEngineElement* sender, const char* name, int x = 0, int y = 0)
    {
        TPDAUIEngineCommand c(sender, name, x, y);
        p.OnCommand(c);
    }

    std::unique_ptr<ElementoGPSPrueba> raiz;
};

// Each child is a row: its first list field the text, the others the description joined with
// ", "; its icon a cell of the element strip, a skin image by name, or none.
TEST_F(Listas, RowsComeFromTheChildrensFieldsAndIcons)
{
    struct Caso {
        std::vector<std::string> textos;
        int icono;
        const char* fichero;
        const char* texto;
        const char* descripcion;
        bool imagen;
    };
    const std::vector<Caso> casos = {
        {{"one", "two", "three", "four"}, 8, "", "one", "two, three, four", true},
        {{"alone"}, 9, "", "alone", "", true},
        {{}, -1, "", "", "", false},
        {{"named", "x"}, -1, "commonCheck", "named", "x", true},
        {{"bad", ""}, -5, "", "bad", "", false},
        {{"far"}, 10000, "", "far", "", false},
    };
    for (const Caso& c : casos) {
        ElementoGPSPrueba& h = raiz->Hijo("child");
        h.textos = c.textos;
        h.icono = c.icono;
        h.ficheroIcono = c.fichero;
    }
    TPageListas p(&App(), raiz.get(), 0, 0);
    Muestra(p);
    EXPECT_EQ(S(p.lblTitle->label), "Root.gpx");
    ASSERT_EQ(p.lstItems->items.Num(), int(casos.size()));
    for (size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& fila = p.lstItems->items[int(i)];
        EXPECT_EQ(S(fila.text), casos[i].texto);
        EXPECT_EQ(S(fila.description), casos[i].descripcion);
        EXPECT_EQ(fila.image != nullptr, casos[i].imagen);
        EXPECT_EQ(fila.userData, raiz->hijos[i].get());
    }
    EXPECT_EQ(p.lstItems->items[0].image, p.resources.GetSubImage("toolbar_orvex_sk2", 8, 32, 32));
    EXPECT_EQ(p.lstItems->SelectedItem(), 0);
    EXPECT_EQ(p.focusedElement, p.lstItems);
}

// An element without children shows an empty list with the focus on Cancel; Cancel ends the page
// through EndLists with 0.
TEST_F(Listas, AnEmptyListFocusesCancel)
{
    Pendiente();
    TPageListas p(&App(), raiz.get(), 0, 0);
    Muestra(p);
    EXPECT_EQ(p.lstItems->items.Num(), 0);
    EXPECT_EQ(p.focusedElement, p.btnCancel);
    EXPECT_TRUE(p.btnCancel->visible);
    motor->Send(plat::WM_KEYDOWN, 27);
    EXPECT_TRUE(Respondido());
    EXPECT_EQ(p.closing, 1);
    EXPECT_EQ(p.resultCode, 0);
}

// Modes 1 to 3 hand the tapped row's element back and close with 1; mode 0 opens the row's menu
// at the tap; other modes do nothing.
TEST_F(Listas, ATapChoosesOrOpensTheMenuByMode)
{
    raiz->Hijo("a").textos = {"a"};
    raiz->Hijo("b").textos = {"b"};
    raiz->hijos[1]->menu = {Command_MovingMap_202};
    for (int modo : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(modo);
        Pendiente();
        TPageListas p(&App(), raiz.get(), kMenuPropio, modo);
        Muestra(p);
        p.lstItems->selectedIndex = 1;
        Orden(p, p.lstItems, "listBoxElementSelected", 30, 40);
        const bool elige = modo >= 1 && modo <= 3;
        EXPECT_EQ(Respondido(), elige);
        EXPECT_EQ(p.closing != 0, elige);
        if (elige) {
            EXPECT_EQ(p.resultCode, 1);
        }
        EXPECT_EQ(p.ctmContextMenu->visible, modo == 0);
        if (modo == 0) {
            EXPECT_EQ(p.ctmContextMenu->left, 30);
            EXPECT_EQ(p.ctmContextMenu->top, 40);
            EXPECT_EQ(visor->elemento_select, raiz->hijos[1].get());
        }
        visor->elemento_select = nullptr;
        Solo_Fondo();
    }
}

// The menu: items with text, an icon where the command has one, separators tidied (two in a row
// show as one, none at the end), placed so that it ends inside the screen; an empty menu is not
// shown.
TEST_F(Listas, TheContextMenuIsTidiedAndPlacedInsideTheScreen)
{
    ElementoGPSPrueba& h = raiz->Hijo("a");
    h.textos = {"a"};
    h.menu = {Command_MovingMap_202, Command_General_10, Command_General_10, Command_Vistas_Skins, Command_General_10};
    TPageListas p(&App(), raiz.get(), kMenuPropio, 0);
    Muestra(p);
    Orden(p, p.lstItems, "listBoxElementSelected", 10000, 10000);
    ASSERT_TRUE(p.ctmContextMenu->visible);
    const Lines items = Menu(*p.ctmContextMenu);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1], "-");
    EXPECT_FALSE(items[0].empty());
    auto& primero = dynamic_cast<TPDAUIEngineElementMenuItem&>(p.ctmContextMenu->children[0]);
    EXPECT_EQ(S(primero.imageName), "toolbar_orvex_sk[19,16,16]");
    EXPECT_EQ(S(primero.onCommand), "menuItemClicked");
    const TPDAUIEngineSkinSettings* a = PDAUISkinSettings;
    EXPECT_LE(p.ctmContextMenu->left + p.ctmContextMenu->width, a->screenWidth);
    EXPECT_LE(p.ctmContextMenu->top + p.ctmContextMenu->height, a->screenHeight);
    EXPECT_GT(p.ctmContextMenu->width, 0);

    // A child with no menu: none shown.
    h.menu.clear();
    p.HideAllPopups();
    p.ctmContextMenu->visible = false;
    Orden(p, p.lstItems, "showContextMenu", 5, 5);
    EXPECT_FALSE(p.ctmContextMenu->visible);
    EXPECT_EQ(p.popups.Num(), 0);
}

// The answer of a menu command: 0 does nothing; a command that keeps menus open refills the list;
// one that closes them ends the page with EndLists and close code 1.
TEST_F(Listas, AMenuCommandsAnswerRefillsOrEnds)
{
    ASSERT_FALSE(ComandaCierraMenu(Command_MovingMap_202));
    ASSERT_TRUE(ComandaCierraMenu(Command_General_11));
    raiz->Hijo("a").textos = {"a"};
    TPageListas p(&App(), raiz.get(), 0, 0);
    Muestra(p);
    raiz->Hijo("b").textos = {"b"};
    TPDAUIEngineCommand fin(&p, "menuItemClickedEnd");
    fin.lParam = Command_MovingMap_202;
    p.OnCommand(fin);
    EXPECT_EQ(p.lstItems->items.Num(), 1) << "a result of 0 refills nothing";
    fin.answer = 1;
    p.OnCommand(fin);
    EXPECT_EQ(p.lstItems->items.Num(), 2);
    EXPECT_EQ(p.closing, 0);
    Pendiente();
    fin.lParam = Command_General_11;
    p.OnCommand(fin);
    EXPECT_TRUE(Respondido());
    EXPECT_EQ(p.resultCode, 1);
}

// Elements deleted under the page: a child loses its row; the listed element itself ends the page
// with EndLists and nothing of it is touched again.
TEST_F(Listas, DeletedElementsLeaveThePage)
{
    for (const char* n : {"a", "b", "c"}) raiz->Hijo(n).textos = {n};
    TPageListas p(&App(), raiz.get(), 0, 0);
    Muestra(p);
    p.lstItems->selectedIndex = 2;
    raiz->Borra_Hijo(2);
    EXPECT_EQ(Filas(*p.lstItems), (Lines{"a", "b"}));
    EXPECT_EQ(p.lstItems->SelectedItem(), 1);
    Orden(p, p.lstItems, "listBoxElementSelected", 5, 5);  // b's (empty) menu
    Pendiente();
    raiz.reset();
    EXPECT_TRUE(Respondido());
    EXPECT_EQ(p.closing, 1);
    EXPECT_EQ(p.elemento, nullptr);
    EXPECT_EQ(p.lstItems->items.Num(), 0);
    p.RaiseCommand("datosModificados");
}

// Ten thousand children and a thousand-entry menu.
TEST_F(Listas, LargeListsAndMenusWork)
{
    for (int i = 0; i < 10000; ++i) raiz->Hijo("x").textos = {std::to_string(i)};
    raiz->hijos[5]->menu.assign(1000, Command_MovingMap_202);
    TPageListas p(&App(), raiz.get(), kMenuPropio, 0);
    Muestra(p);
    EXPECT_EQ(p.lstItems->items.Num(), 10000);
    p.lstItems->selectedIndex = 5;
    Orden(p, p.lstItems, "showContextMenu", 0, 0);
    EXPECT_EQ(p.ctmContextMenu->children.Num(), 1000);
    EXPECT_LE(p.ctmContextMenu->height, p.height);
}

// The waypoint list of real GPX files shows, in number and order, the names that xmllint finds
// in their wpt elements.
TEST_F(Listas, WaypointRowsAreTheNamesXmllintFinds)
{
    SALTA_SIN_DATOS_PRUEBA("gpsbabel");
    TConfig* antes = Config;
    auto config = std::make_unique<TConfig>();
    config->Init();
    Config = config.get();
    MakeDir("root/gpx");
    int leidos = 0;
    for (const auto& entrada : std::filesystem::directory_iterator(ORVEX_TESTDATA_DIR "/gpsbabel")) {
        const std::string ruta = entrada.path().string();
        if (entrada.path().extension() != ".gpx") continue;
        const std::string salida = RunCommand("xmllint --xpath \"//*[local-name()='wpt']/*[local-name()='name']\" '" +
                                              ruta + "' 2>/dev/null || true");
        Lines nombres;
        for (size_t a = salida.find("<name>"); a != std::string::npos; a = salida.find("<name>", a)) {
            a += 6;
            const size_t b = salida.find("</name>", a);
            if (b == std::string::npos) break;
            // The engine's XML reader folds runs of blanks inside a text into one.
            std::string n;
            for (size_t i = a; i < b; ++i)
                if (salida[i] != ' ' || n.empty() || n.back() != ' ') n += salida[i];
            nombres.push_back(n);
            a = b;
        }
        const std::string cuenta =
            RunCommand("xmllint --xpath \"count(//*[local-name()='wpt'])\" '" + ruta + "' 2>/dev/null || true");
        if (nombres.empty() || std::atoi(cuenta.c_str()) != int(nombres.size()) || nombres.size() > 2000) continue;
        // Names with entities or beyond ASCII (which the engine holds in its 8-bit code page) are
        // left to the XML reader's own tests.
        bool simples = true;
        for (const std::string& n : nombres)
            for (unsigned char c : n) simples = simples && c != '&' && c < 0x80;
        if (!simples) continue;
        SCOPED_TRACE(ruta);
        const std::string nombreFichero = entrada.path().filename().string();
        std::filesystem::copy_file(ruta, Host("root/gpx/" + nombreFichero), std::filesystem::copy_options::overwrite_existing);
        TBalizas lista(nullptr);
        DString error;
        ASSERT_TRUE(lista.Lee_GPX(TStringNomFitx(("\\gpx\\" + nombreFichero).c_str()), error)) << error.c_str();
        TPageListas p(&App(), &lista, 2, 0);
        Muestra(p);
        const Lines filas = Filas(*p.lstItems);
        EXPECT_EQ(filas.size(), nombres.size());
        for (size_t i = 0; i < std::min(filas.size(), nombres.size()); ++i)
            if (filas[i] != nombres[i]) {
                ADD_FAILURE() << "row " << i << ": \"" << filas[i] << "\" against \"" << nombres[i] << "\"";
                break;
            }
        Solo_Fondo();
        ++leidos;
    }
    Config = antes;
    EXPECT_GT(leidos, 0);
}

// ---- The data tree ----

class Arbol : public Listas {
protected:
    // root: a (a1, a2), b (unnamed, shown), c.
    void Arma()
    {
        ElementoGPSPrueba& a = raiz->Hijo("a");
        a.Hijo("a1").Hijo("a1x");
        a.Hijo("a2");
        ElementoGPSPrueba& b = raiz->Hijo("");
        b.visibleModificable = true;
        raiz->Hijo("c").visibleModificable = true;
        raiz->hijos[2]->Set_Flags(0);
    }
};

// "load" shows the root expanded one level: unnamed children as "****", check marks where the
// visibility can be switched, ticked by the shown flag; an unnamed root shows "***".
TEST_F(Arbol, TheRootOpensExpandedOneLevel)
{
    Arma();
    TPageArbolDeDatos p(&App(), raiz.get());
    Muestra(p);
    EXPECT_EQ(Filas(*p.lstItems), (Lines{"Root.gpx", " a", " ****", " c"}));
    EXPECT_EQ(p.focusedElement, p.btnCancel);
    EXPECT_FALSE(p.lstItems->items[1].hasCheckBox);
    EXPECT_TRUE(p.lstItems->items[2].hasCheckBox);
    EXPECT_TRUE(p.lstItems->items[2].checked);
    EXPECT_TRUE(p.lstItems->items[3].hasCheckBox);
    EXPECT_FALSE(p.lstItems->items[3].checked);
    Solo_Fondo();

    ElementoGPSPrueba sinNombre("");
    TPageArbolDeDatos q(&App(), &sinNombre);
    Muestra(q);
    EXPECT_EQ(Filas(*q.lstItems), (Lines{"***"}));
}

// Closing the pages as the engine does (their children detached, then the pages deleted) leaves
// nothing that reads the freed menu, also with its items shown.
TEST_F(Arbol, ClosingTheTreeAndListsPagesFreesThemWhole)
{
    Arma();
    auto* arbol = new TPageArbolDeDatos(&App(), raiz.get());
    Muestra(*arbol);
    EXPECT_TRUE(motor->ClosePage(arbol, true));
    auto* lista = new TPageListas(&App(), raiz.get(), 0, 0);
    Muestra(*lista);
    EXPECT_TRUE(motor->ClosePage(lista, true));
    EXPECT_EQ(motor->pageStack.Num(), 1);
}

// Taps expand and collapse; collapsing removes the whole expanded subtree; an element without
// children is marked expanded and the next tap collapses it.
TEST_F(Arbol, TapsExpandAndCollapseWholeSubtrees)
{
    Arma();
    TPageArbolDeDatos p(&App(), raiz.get());
    Muestra(p);
    p.lstItems->selectedIndex = 1;
    Orden(p, p.lstItems, "listBoxElementSelected");
    p.lstItems->selectedIndex = 2;
    Orden(p, p.lstItems, "listBoxElementSelected");
    EXPECT_EQ(Filas(*p.lstItems), (Lines{"Root.gpx", " a", "  a1", "   a1x", "  a2", " ****", " c"}));
    p.lstItems->selectedIndex = 1;
    Orden(p, p.lstItems, "listBoxElementSelected");
    EXPECT_EQ(Filas(*p.lstItems), (Lines{"Root.gpx", " a", " ****", " c"}));
    p.lstItems->selectedIndex = 3;
    Orden(p, p.lstItems, "listBoxElementSelected");
    EXPECT_EQ(p.lstItems->items[3].userFlag, 1);
    EXPECT_EQ(p.lstItems->items.Num(), 4);
    Orden(p, p.lstItems, "listBoxElementSelected");
    EXPECT_EQ(p.lstItems->items[3].userFlag, 0);
}

// Expanding a row with more children than fit shows the child (fitting rows - 2) rows below the
// tapped row, and no row further down.
TEST_F(Arbol, ExpandingScrollsToTheFittingChildren)
{
    for (int i = 0; i < 60; ++i) raiz->Hijo(("r" + std::to_string(i)).c_str());
    for (int i = 0; i < 100; ++i) raiz->hijos[39]->Hijo(("n" + std::to_string(i)).c_str());
    TPageArbolDeDatos p(&App(), raiz.get());
    Muestra(p);
    const int caben = Filas_Que_Caben(*p.lstItems);
    ASSERT_GT(caben, 3);
    ASSERT_LT(caben, 40);
    p.lstItems->selectedIndex = 40;  // r39
    Orden(p, p.lstItems, "listBoxElementSelected");
    const int fila = p.lstItems->Row();
    const int interior = caben * fila;
    const int desde = p.lstItems->scrollBar.position, hasta = desde + interior;
    const auto visible = [&](int i) { return i * fila >= desde && (i + 1) * fila <= hasta + fila - 1; };
    EXPECT_TRUE(visible(40));
    EXPECT_TRUE(visible(40 + caben - 2));
    EXPECT_FALSE(visible(40 + caben)) << "no row further down";
}

// A deleted element loses its row and its subtree; the menus of kind -1 are the element's.
TEST_F(Arbol, DeletedElementsAndMenus)
{
    Arma();
    raiz->hijos[0]->menu = {Command_MovingMap_202};
    TPageArbolDeDatos p(&App(), raiz.get());
    Muestra(p);
    p.lstItems->selectedIndex = 1;
    Orden(p, p.lstItems, "listBoxElementSelected");
    Orden(p, p.lstItems, "showContextMenu", 20, 20);
    EXPECT_TRUE(p.ctmContextMenu->visible);
    EXPECT_EQ(visor->elemento_select, raiz->hijos[0].get());
    p.HideAllPopups();
    visor->elemento_select = nullptr;
    raiz->Borra_Hijo(0);
    EXPECT_EQ(Filas(*p.lstItems), (Lines{"Root.gpx", " ****", " c"}));
    p.lstItems->selectedIndex = -1;
    p.ctmContextMenu->visible = false;
    Orden(p, p.lstItems, "showContextMenu", 20, 20);
    EXPECT_FALSE(p.ctmContextMenu->visible) << "no row selected, no menu";
    raiz.reset();
    EXPECT_EQ(p.lstItems->items.Num(), 0);
    p.RaiseCommand("cancel");
    EXPECT_EQ(p.resultCode, 0);
}

// A tree a hundred deep expands level by level.
TEST_F(Arbol, DeepTreesExpand)
{
    ElementoGPSPrueba* e = raiz.get();
    for (int i = 0; i < 100; ++i) e = &e->Hijo(std::to_string(i).c_str());
    TPageArbolDeDatos p(&App(), raiz.get());
    Muestra(p);
    for (int i = 1; i <= 100; ++i) {
        p.lstItems->selectedIndex = i;
        Orden(p, p.lstItems, "listBoxElementSelected");
    }
    EXPECT_EQ(p.lstItems->items.Num(), 101);
    EXPECT_EQ(p.lstItems->items[100].indent, 100);
    p.lstItems->selectedIndex = 1;
    Orden(p, p.lstItems, "listBoxElementSelected");
    EXPECT_EQ(p.lstItems->items.Num(), 2);
}

// ---- The application's commands ----

// 126 opens the data tree of the viewer; 870 the lists of the selected element, handing the
// source command back; without an element nothing opens; the engine's lists callback opens
// kind 0 with the integer as mode.
TEST_F(Listas, TheApplicationsCommandsOpenThePages)
{
    const int antes = motor->pageStack.Num();
    EXPECT_EQ(App().ExecuteCommand(Command_Vistas_Arbol_Datos, nullptr), 0);
    ASSERT_EQ(motor->pageStack.Num(), antes + 1);
    auto* arbol = dynamic_cast<TPageArbolDeDatos*>(&motor->pageStack[antes]);
    ASSERT_NE(arbol, nullptr);
    EXPECT_EQ(arbol->root, static_cast<TElementoGPS*>(visor.get()));
    Solo_Fondo();
    delete arbol;

    visor->elemento_select = nullptr;
    EXPECT_EQ(App().ExecuteCommand(Command_Rutas_870, nullptr), 0);
    EXPECT_EQ(motor->pageStack.Num(), antes);
    visor->elemento_select = raiz.get();
    TPDAUIEngineCommand fuente(fondo.get(), "menuItemClickedEnd");
    EXPECT_EQ(App().ExecuteCommand(Command_Rutas_870, &fuente), 0);
    ASSERT_EQ(motor->pageStack.Num(), antes + 1);
    auto* lista = dynamic_cast<TPageListas*>(&motor->pageStack[antes]);
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->kind, 2);
    EXPECT_EQ(lista->mode, 0);
    EXPECT_EQ(S(lista->endCommand.name), "menuItemClickedEnd");
    visor->elemento_select = nullptr;
    Solo_Fondo();
    delete lista;

    EXPECT_EQ(App().ShowLists(nullptr, 1), 0);
    EXPECT_EQ(motor->pageStack.Num(), antes);
    EXPECT_EQ(App().ShowLists(raiz.get(), 3), 0);
    lista = dynamic_cast<TPageListas*>(&motor->pageStack[antes]);
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->kind, 0);
    EXPECT_EQ(lista->mode, 3);
    Solo_Fondo();
    delete lista;
}

}  // namespace
