// The menu page: pages of cells with the next-page cell, sub-menus and their titles, the way back
// with its focus, the commands' outcomes, the cells' texts and states, the on-road switch and the
// main page's "showMenu", driven by pen and keys through the window.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PaginasFixture.h"
#include "base/TConfig.h"
#include "base/TStringNomFitx.h"
#include "core/TDatos_Velantis.h"
#include "data/TVectorComandas.h"
#include "ui/app/TPageMain.h"
#include "ui/app/TPageMenu.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineShortcut.h"

namespace {

// A command that neither closes the menu nor has a state rule of its own beyond a plain action.
constexpr int kNoCierra = Command_MovingMap_202;
// A command that closes the menu.
constexpr int kCierra = Command_General_11;
// The root menu's title as the test engine shows it: it has no translation hook.
constexpr char kRaiz[] = "{H163}";

class MenuPage : public PaginasFixture {
protected:
    void SetUp() override
    {
        PaginasFixture::SetUp();
        TStringNomFitx::DeleteGlobals();
        antes = Config;
        config = std::make_unique<TConfig>();
        config->Init();
        Config = config.get();
        Config->TiempoReal.OffRoadOnRoadMode = 0;
        App().engine.menu2 = &raiz;
        App().respondeOrigen = true;
        App().responde = [this](int c) {
            if (c == Command_MovingMap_OnRoad_OffRoad && respuesta)
                Config->TiempoReal.OffRoadOnRoadMode = 1 - Config->TiempoReal.OffRoadOnRoadMode.GetValor();
            return respuesta;
        };
        App().ejecutadas.clear();
    }
    void TearDown() override
    {
        Solo_Fondo();
        pagina.reset();
        App().engine.menu2 = nullptr;
        App().engine.datos = nullptr;
        App().responde = nullptr;
        App().ejecutadas.clear();
        if (doc) visor->Set_Documento(nullptr);
        doc.reset();
        Config = antes;
        config.reset();
        TStringNomFitx::DeleteGlobals();
        PaginasFixture::TearDown();
    }
    // The root menu with those commands, each named "c<number>".
    void Raiz(const std::vector<int>& comandas)
    {
        for (int c : comandas) raiz.Anyade_Comanda(TComandasVelantis(c), false, ("c" + std::to_string(c)).c_str());
    }
    TPageMenu& Abre()
    {
        pagina = std::make_unique<TPageMenu>(&App());
        return Muestra(*pagina);
    }
    // Each child of boxMenuItems: the entry's command, "." for padding and ">" for the next-page
    // cell; "-" before a hidden one.
    std::vector<std::string> Celdas() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < pagina->boxMenuItems->children.Num(); ++i) {
            const TPDAUIEngineElement& e = pagina->boxMenuItems->children[i];
            const TItemComanda* entrada = pagina->entradas[size_t(i)];
            std::string s = e.visible ? "" : "-";
            s += entrada ? std::to_string(int(entrada->comanda)) : e.onCommand == "showNextPage" ? ">" : ".";
            out.push_back(s);
        }
        return out;
    }
    std::string Titulo() const { return pagina->lblTitle->label.c_str(); }
    // The cell holding the command's entry; null when none is shown.
    TPDAUIEngineElementBox* Celda(int comanda) const
    {
        for (size_t i = 0; i < pagina->entradas.size(); ++i)
            if (pagina->entradas[i] && int(pagina->entradas[i]->comanda) == comanda)
                return Caja(int(i));
        return nullptr;
    }
    TPDAUIEngineElementBox* Caja(int i) const
    {
        return dynamic_cast<TPDAUIEngineElementBox*>(&pagina->boxMenuItems->children[i]);
    }
    TPDAUIEngineElement* Siguiente() const
    {
        auto& hijos = pagina->boxMenuItems->children;
        return hijos.Num() > 0 && hijos.Ultimo().onCommand == "showNextPage" ? &hijos.Ultimo() : nullptr;
    }
    // Whether the page is still open (a closed page leaves the stack with the next message loop).
    bool Encima() const { return pagina->closing == 0; }

    TVectorComandas raiz;
    std::unique_ptr<TPageMenu> pagina;
    std::unique_ptr<TConfig> config;
    TConfig* antes = nullptr;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    int respuesta = 1;
};

std::vector<std::string> Lista(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

// The page count: one page while the entries fit, else pages of p - 1 entries; no cap, and a
// table of fewer than two cells counts as two.
TEST(MenuPaginas, PageCount)
{
    struct Caso {
        int n, p, paginas;
    } const casos[] = {
        {0, 9, 1},  {1, 9, 1},   {9, 9, 1},     {10, 9, 2},      {16, 9, 2},   {17, 9, 3}, {25, 9, 4},
        {33, 9, 5}, {34, 9, 5},  {1000, 9, 125}, {2, 1, 1},      {3, 1, 3},    {3, 0, 3},  {3, -5, 3},
        {3, 2, 3},  {3, 3, 1},   {4, 3, 2},     {5, 3, 3},       {2147483647, 2, 2147483647},
    };
    for (const Caso& c : casos) EXPECT_EQ(TPageMenu::Paginas(c.n, c.p), c.paginas) << c.n << " in " << c.p;
}

// With 9 cells a page: 9 entries take one page; 10 take two (8 and the next-page cell, then 2,
// six padding cells and the next-page cell); 17 and 1,000 are all reached, the next page after
// the last is the first again, and no page holds more cells than the table.
TEST_F(MenuPage, PagesOfNineCells)
{
    struct Caso {
        int n;
        std::vector<std::vector<std::string>> paginas;  // the first pages' cells, in order
        int total;
    };
    auto rango = [](int desde, int hasta, int relleno) {
        std::vector<std::string> v;
        for (int i = desde; i < hasta; ++i) v.push_back(std::to_string(1000 + i));
        for (int i = 0; i < relleno; ++i) v.push_back(".");
        v.push_back(">");
        return v;
    };
    std::vector<std::string> nueve;
    for (int i = 0; i < 9; ++i) nueve.push_back(std::to_string(1000 + i));
    const Caso casos[] = {
        {9, {nueve}, 1},
        {10, {rango(0, 8, 0), rango(8, 10, 6)}, 2},
        {17, {rango(0, 8, 0), rango(8, 16, 0), rango(16, 17, 7)}, 3},
        {1000, {rango(0, 8, 0)}, 125},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.n);
        raiz.Vacia(true);
        std::vector<int> comandas;
        for (int i = 0; i < c.n; ++i) comandas.push_back(1000 + i);
        Raiz(comandas);
        Abre();
        EXPECT_EQ(pagina->itemsPorPagina, 9);
        EXPECT_EQ(pagina->numPaginas, c.total);
        std::vector<int> vistas;
        for (int k = 0; k < c.total; ++k) {
            EXPECT_EQ(pagina->paginaActual, k);
            if (size_t(k) < c.paginas.size()) {
                EXPECT_EQ(Celdas(), c.paginas[size_t(k)]) << "page " << k;
            }
            EXPECT_LE(pagina->boxMenuItems->children.Num(), 9);
            for (const TItemComanda* e : pagina->entradas)
                if (e) vistas.push_back(int(e->comanda));
            if (c.total > 1) {
                EXPECT_EQ(Titulo(), kRaiz + std::string(" [") + std::to_string(k + 1) + "/" + std::to_string(c.total) + "]");
                Toca(Siguiente());
            }
        }
        // Every entry once, in order, then the first page again.
        ASSERT_EQ(vistas.size(), size_t(c.n));
        for (int i = 0; i < c.n; ++i) EXPECT_EQ(vistas[size_t(i)], 1000 + i);
        EXPECT_EQ(pagina->paginaActual, 0);
        if (c.total == 1) {
            EXPECT_EQ(Titulo(), kRaiz);
        }
        Solo_Fondo();
    }
}

// A table of one cell counts as two: one entry and the next-page cell a page; an empty menu shows
// no cell and leaves the focus alone.
TEST_F(MenuPage, TinyTablesAndEmptyMenus)
{
    Skin_Con("pageMenu",
             "<page id=\"pageMenu\" layout=\"Vertical\"><label id=\"lblTitle\" /><box id=\"boxOnRoadOffRoad\">"
             "<button id=\"btnOnRoad\" /><button id=\"btnOffRoad\" /></box>"
             "<box id=\"boxMenuItems\" layout=\"Table\" layoutRows=\"1\" layoutColumns=\"1\" flex=\"1\" />"
             "<box id=\"boxMenuItemTemplate\"><label id=\"lblLabel\" /></box>"
             "<button id=\"btnCancel\" onCommand=\"cancel\" /><button id=\"btnMap\" onCommand=\"returnToMap\" /></page>");
    Abre();
    EXPECT_TRUE(Celdas().empty());
    EXPECT_EQ(pagina->focusedElement, nullptr);
    Solo_Fondo();
    Raiz({1000, 1001, 1002});
    Abre();
    EXPECT_EQ(pagina->itemsPorPagina, 1);
    EXPECT_EQ(pagina->numPaginas, 3);
    for (const char* primera : {"1000", "1001", "1002", "1000"}) {
        EXPECT_EQ(Celdas(), Lista({primera, ">"}));
        pagina->RaiseCommand("showNextPage");
    }
    // The cells have no images in this skin: nothing is missing but the pictures.
    EXPECT_TRUE(motor->cajas.empty());
}

// A page file without the menu's elements: each is reported once at load, and the page still
// shows its menu and walks its pages.
TEST_F(MenuPage, MissingElementsAreReportedOnce)
{
    Skin_Con("pageMenu", "<page id=\"pageMenu\" layout=\"Vertical\" />");
    Raiz({1000, 1001, 1002, 1003, 1004});
    Abre();
    std::vector<std::string> esperadas;
    for (const char* id : {"lblTitle", "boxOnRoadOffRoad", "btnOnRoad", "btnOffRoad", "boxMenuItems",
                           "boxMenuItemTemplate", "btnCancel", "btnMap"})
        esperadas.push_back(std::string(": Element '") + id + "' not found in xml");
    EXPECT_EQ(motor->cajas, esperadas);
    // The stand-in table has its default four by four cells.
    EXPECT_EQ(pagina->numPaginas, 1);
    pagina->RaiseCommand("datosModificados");
    pagina->RaiseCommand("showNextPage");
    EXPECT_EQ(motor->cajas.size(), esperadas.size());
}

// Sub-menus: the title path, Back in place of the on-road switch, the way back focusing the
// entry that opened each level on its parent's first page; 40 levels show six titles, and the
// last Back closes the page with code 0.
TEST_F(MenuPage, SubMenusAndTheWayBack)
{
    Raiz({kNoCierra});
    auto* ayuda = new TVectorComandas();
    ayuda->Anyade_Comanda(TComandasVelantis(1509), false, "About");
    ayuda->Anyade_Comanda(TComandasVelantis(1504), false, "Web");
    raiz.Anyade_Popup("Help", ayuda);
    Abre();
    EXPECT_TRUE(pagina->boxOnRoadOffRoad->visible);
    EXPECT_FALSE(pagina->btnCancel->visible);
    Toca(Celda(-1));
    EXPECT_EQ(Celdas(), Lista({"1509", "1504"}));
    EXPECT_EQ(Titulo(), std::string(kRaiz) + " > Help");
    EXPECT_FALSE(pagina->boxOnRoadOffRoad->visible);
    EXPECT_TRUE(pagina->btnCancel->visible);
    EXPECT_EQ(pagina->focusedElement, Celda(1509));
    Tecla(27);  // Escape: "cancel"
    EXPECT_EQ(Celdas(), Lista({std::to_string(kNoCierra).c_str(), "-1"}));
    EXPECT_EQ(pagina->focusedElement, Celda(-1));
    EXPECT_EQ(pagina->elegidas.Num(), 0);
    EXPECT_TRUE(App().ejecutadas.empty());

    // Forty levels, the way in by keys.
    Solo_Fondo();
    raiz.Vacia(true);
    TVectorComandas* nivel = &raiz;
    for (int i = 0; i < 40; ++i) {
        nivel->Anyade_Comanda(TComandasVelantis(kNoCierra), false, "x");
        auto* sub = new TVectorComandas();
        nivel->Anyade_Popup(("L" + std::to_string(i)).c_str(), sub);
        nivel = sub;
    }
    nivel->Anyade_Comanda(TComandasVelantis(kCierra), false, "fondo");
    Abre();
    for (int i = 0; i < 40; ++i) {
        pagina->SetFocus(Celda(-1));
        Tecla(13);
    }
    EXPECT_EQ(pagina->menus.Num(), 41);
    EXPECT_EQ(Titulo(), std::string(kRaiz) + " > L0 > L1 > L2 > L3 > L4");
    EXPECT_EQ(Celdas(), Lista({std::to_string(kCierra).c_str()}));
    for (int i = 0; i < 40; ++i) pagina->RaiseCommand("cancel");
    EXPECT_EQ(pagina->menus.Num(), 1);
    EXPECT_EQ(pagina->focusedElement, Celda(-1));
    EXPECT_TRUE(Encima());
}

TEST_F(MenuPage, BackAtTheRootAndMapClose)
{
    Raiz({kNoCierra});
    for (const char* orden : {"cancel", "returnToMap"}) {
        SCOPED_TRACE(orden);
        Abre();
        if (std::string(orden) == "cancel")
            Tecla(27);
        else
            Toca(pagina->btnMap);
        EXPECT_FALSE(Encima());
        EXPECT_EQ(pagina->resultCode, 0);
        Solo_Fondo();
    }
}

// A command's outcome: one that does not close the menu brings the focus back to its cell; a
// refused one leaves the menu as it was; a closing one closes the page with code 1; "quit" asks
// the exit question. The chosen-command stack is popped every time.
TEST_F(MenuPage, CommandOutcomes)
{
    Raiz({1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, kNoCierra, kCierra});
    struct Caso {
        int comanda;
        int respuesta;
        bool cierra;
    } const casos[] = {{kNoCierra, 1, false}, {kNoCierra, 0, false}, {kCierra, 0, false}, {kCierra, 1, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.comanda) + " answered " + std::to_string(c.respuesta));
        App().ejecutadas.clear();
        respuesta = c.respuesta;
        Abre();
        Toca(Siguiente());  // the commands lie on page 2
        ASSERT_NE(Celda(c.comanda), nullptr);
        Toca(Celda(c.comanda));
        EXPECT_EQ(App().ejecutadas, std::vector<int>{c.comanda});
        EXPECT_EQ(pagina->elegidas.Num(), 0);
        EXPECT_EQ(Encima(), !c.cierra);
        if (c.cierra) {
            EXPECT_EQ(pagina->resultCode, 1);
        } else {
            EXPECT_EQ(pagina->paginaActual, 1);
            EXPECT_EQ(pagina->focusedElement, Celda(c.comanda));
        }
        Solo_Fondo();
    }
    App().ejecutadas.clear();
    Abre();
    pagina->RaiseCommand("quit");
    EXPECT_EQ(App().ejecutadas, std::vector<int>{Command_Archivo_Salir});
    EXPECT_TRUE(Encima());
}

// Enter, Space and the action key raise the focused cell's command once; another key does not.
TEST_F(MenuPage, ActionKeysRaiseTheFocusedCell)
{
    Raiz({1000, kNoCierra});
    Abre();
    struct Caso {
        int tecla;
        bool ejecuta;
    } const casos[] = {{13, true}, {32, true}, {int(VK_PANE1), true}, {'A', false}, {40, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecla);
        App().ejecutadas.clear();
        pagina->SetFocus(Celda(kNoCierra));
        Tecla(c.tecla);
        EXPECT_EQ(App().ejecutadas, c.ejecuta ? std::vector<int>{kNoCierra} : std::vector<int>{});
        EXPECT_TRUE(Encima());
    }
}

// The on-road switch: the pressed button follows the setting; a refused switch changes nothing.
// Day/night and on-road from the menu reload the page, which keeps its sub-menu.
TEST_F(MenuPage, OnRoadSwitchAndReload)
{
    Raiz({Command_Vistas_Night_Day});
    Abre();
    EXPECT_TRUE(pagina->btnOffRoad->pressed);
    EXPECT_FALSE(pagina->btnOnRoad->pressed);
    Toca(pagina->btnOnRoad);
    EXPECT_EQ(App().ejecutadas, std::vector<int>{Command_MovingMap_OnRoad_OffRoad});
    EXPECT_FALSE(pagina->btnOffRoad->pressed);
    EXPECT_TRUE(pagina->btnOnRoad->pressed);
    respuesta = 0;
    pagina->RaiseCommand("changeOnRoadOffRoad");
    EXPECT_TRUE(pagina->btnOnRoad->pressed);

    respuesta = 1;
    auto* sub = new TVectorComandas();
    sub->Anyade_Comanda(Command_Vistas_Night_Day, false, "night");
    raiz.Anyade_Popup("Views", sub);
    pagina->RaiseCommand("datosModificados");
    Toca(Celda(-1));
    TPDAUIEngineElement* antesCelda = Celda(Command_Vistas_Night_Day);
    auto* antesTitulo = pagina->lblTitle;
    Toca(antesCelda);
    EXPECT_NE(pagina->lblTitle, antesTitulo);  // reloaded
    EXPECT_EQ(Titulo(), std::string(kRaiz) + " > Views");
    EXPECT_EQ(pagina->focusedElement, Celda(Command_Vistas_Night_Day));
    EXPECT_TRUE(Encima());
}

// A cell's text: "&" and ">" shown as blanks, blanks trimmed at both ends and kept inside.
TEST_F(MenuPage, CellTexts)
{
    struct Caso {
        const char* nombre;
        const char* texto;
    } const casos[] = {
        {"&File", "File"}, {"a>b", "a b"}, {"  x & y  ", "x   y"}, {"&>&", ""}, {"Save  as", "Save  as"},
    };
    for (const Caso& c : casos) raiz.Anyade_Comanda(TComandasVelantis(kNoCierra), false, c.nombre);
    Abre();
    ASSERT_EQ(pagina->boxMenuItems->children.Num(), int(std::size(casos)));
    for (int i = 0; i < int(std::size(casos)); ++i) {
        auto* l = dynamic_cast<TPDAUIEngineElementLabel*>(Caja(i)->FindElement("lblLabel"));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(std::string(l->label.c_str()), casos[i].texto) << casos[i].nombre;
    }
}

// The engine's states: a command with a tick shows the tick or the empty box, a hidden command
// hides its cell, a command without a state rule shows neither image.
TEST_F(MenuPage, CommandStates)
{
    doc = std::make_unique<TDatos_Velantis_Pocket>(visor.get());
    doc->visor = visor.get();
    visor->Set_Documento(doc.get());
    App().engine.datos = doc.get();
    Raiz({Command_Vistas_Night_Day, Command_Vistas_152, 12345});
    for (bool noche : {false, true}) {
        SCOPED_TRACE(noche);
        Config->Windows.Vision_Nocturna = noche;
        Abre();
        EXPECT_EQ(Celdas(), Lista({"129", "-152", "12345"}));
        auto visible = [&](int comanda, const char* id) { return Celda(comanda)->FindElement(id)->visible; };
        EXPECT_EQ(visible(Command_Vistas_Night_Day, "imgImageCheck"), noche);
        EXPECT_EQ(visible(Command_Vistas_Night_Day, "imgImageUncheck"), !noche);
        EXPECT_FALSE(visible(12345, "imgImageCheck"));
        EXPECT_FALSE(visible(12345, "imgImageUncheck"));
        EXPECT_TRUE(Celda(12345)->enabled);
        Solo_Fondo();
    }
}

// The shipped second menu: every cell of every level shows its icon from the default skin.
TEST_F(MenuPage, ShippedMenuHasEveryIcon)
{
    std::filesystem::create_directories(Host("root/menus"));
    std::filesystem::copy_file(ORVEX_SOURCE_DIR "/data/SkMenuPPC2.cxml", Host("root/menus/SkMenuPPC2.cxml"));
    DString error;
    ASSERT_TRUE(raiz.Lee(TStringNomFitx("\\menus\\SkMenuPPC2.cxml"), error)) << error.c_str();
    Abre();
    std::set<int> vistas;  // the commands of the cells shown so far
    auto iconos = [&] {
        for (int i = 0; i < pagina->boxMenuItems->children.Num(); ++i) {
            // The last page's empty boxes only keep the next-page cell in its place.
            if (Caja(i)->children.Num() == 0) continue;
            TPDAUIEngineElement* img = Caja(i)->FindElement("imgImage");
            ASSERT_NE(img, nullptr);
            EXPECT_NE(img->image, nullptr) << img->imageName.c_str();
            if (pagina->entradas[size_t(i)]) vistas.insert(int(pagina->entradas[size_t(i)]->comanda));
        }
    };
    iconos();
    // Painted on the window, the options cell shows its icon unscaled: the first of its bars in
    // the command's colour (tools/draw_skin_images.py), the face below them.
    motor->Repaint(1);
    TRectIG r;
    Celda(501)->FindElement("imgImage")->GetAbsoluteRect(r);
    // Its box pads the picture evenly on every side.
    const int margen = (r.right - r.left - 40) / 2;
    ASSERT_GE(margen, 0);
    ASSERT_EQ(r.bottom - r.top, r.right - r.left);
    const int x = r.left + margen, y = r.top + margen;
    EXPECT_EQ(Pixel(motor->mainWindow, x + 20, y + 8), Palabra(0x51, 0x67, 0x65));
    EXPECT_EQ(Pixel(motor->mainWindow, x + 20, y + 30), Palabra(0xF2, 0xF2, 0xF2));
    EXPECT_EQ(Pixel(motor->mainWindow, x, y + 20), Palabra(0x40, 0x40, 0x40));
    // The next-page cell's command walks every page of cells, each showing its icons; together
    // they hold every entry of the top level, the program's own pages among them.
    for (int paginas = 1; paginas < pagina->numPaginas; ++paginas) {
        pagina->RaiseCommand("showNextPage");
        iconos();
    }
    for (int comanda : {273, 274, 501, 275, 279, 807, 2508, 272, 278, 2519, 342, 147, 128, 564, -1, 10, 506})
        EXPECT_EQ(vistas.count(comanda), 1u) << comanda;
    // The help cell may lie on another page: the walk goes on round to it.
    for (int paginas = 0; Celda(-1) == nullptr && paginas < 10; ++paginas) pagina->RaiseCommand("showNextPage");
    Toca(Celda(-1));
    EXPECT_EQ(pagina->menus.Num(), 2);
    iconos();
}

// "showMenu" on the main page opens the menu page, which hands "refresh" back on closing.
TEST_F(MenuPage, MainPageOpensTheMenu)
{
    Raiz({kNoCierra});
    TPageMain principal(&App());
    Muestra(principal);
    principal.RaiseCommand("showMenu");
    auto* menu = dynamic_cast<TPageMenu*>(&motor->pageStack.Ultimo());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(std::string(menu->endCommand.name.c_str()), "refresh");
    EXPECT_EQ(menu->endCommand.sender, &principal);
    EXPECT_EQ(menu->boxMenuItems->children.Num(), 1);
    Toca(menu->btnMap);
    EXPECT_EQ(menu->closing, 1);
    EXPECT_EQ(menu->resultCode, 0);
    ASSERT_TRUE(motor->ClosePage(menu, true));
    EXPECT_EQ(&motor->pageStack.Ultimo(), &principal);
    Solo_Fondo();
    principal.Detach();
}

}  // namespace
