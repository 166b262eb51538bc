// The main page's menus built from command vectors: separators tidied, icons from the command
// strip, icon-only toolbar buttons, tick marks, sub-menus, the stateful items and the recent
// files' sub-menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PaginasFixture.h"
#include "base/TConfig.h"
#include "base/TStringNomFitx.h"
#include "data/TVectorComandas.h"
#include "ui/app/TPageMain.h"
#include "ui/app/TPageMenuMapManager.h"
#include "ui/app/TPageSatellites.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementSeparator.h"

namespace {

class MainPageMenus : public PaginasFixture {
protected:
    void SetUp() override
    {
        PaginasFixture::SetUp();
        TStringNomFitx::DeleteGlobals();
        pagina = std::make_unique<TPageMain>(&App());
        Muestra(*pagina);
        barra = new TPDAUIEngineElementToolBar();
        pagina->AddElement(barra, nullptr, nullptr);
    }
    void TearDown() override
    {
        App().engine.config = nullptr;
        Solo_Fondo();
        Suelta_Pagina();
        config.reset();
        TStringNomFitx::DeleteGlobals();
        PaginasFixture::TearDown();
    }
    // The page of SetUp unbound from the engine and deleted.
    void Suelta_Pagina()
    {
        if (pagina) pagina->Detach();
        pagina.reset();
    }
    // A vector of plain items with those commands, in order.
    static std::unique_ptr<TVectorComandas> Menu(std::initializer_list<int> comandas)
    {
        auto m = std::make_unique<TVectorComandas>();
        for (int c : comandas) m->Anyade_Comanda(TComandasVelantis(c), false);
        return m;
    }
    // Each child of the box: "s" a visible separator, "i" a visible item, "-" a hidden child.
    static std::string Visibles(TPDAUIEngineElementBox& box)
    {
        std::string s;
        for (int i = 0; i < box.children.Num(); ++i) {
            TPDAUIEngineElement& e = box.children[i];
            s += !e.visible ? '-' : dynamic_cast<TPDAUIEngineElementSeparator*>(&e) ? 's' : 'i';
        }
        return s;
    }
    static TPDAUIEngineElementMenuItem& Item(TPDAUIEngineElementBox& box, int i)
    {
        return dynamic_cast<TPDAUIEngineElementMenuItem&>(box.children[i]);
    }
    TOpcionesMenu Barra() const
    {
        TOpcionesMenu o;
        o.registrar = true;
        o.iconos = true;
        o.comando = "menuItemClicked";
        return o;
    }

    std::unique_ptr<TPageMain> pagina;
    TPDAUIEngineElementToolBar* barra = nullptr;  // owned by the page
    std::unique_ptr<TConfig> config;
};

// Consecutive separators leave one, a trailing one is hidden, a leading one stays (unless it is
// also the last visible child); hidden children between them do not count.
TEST_F(MainPageMenus, SeparatorsAreTidied)
{
    struct Caso {
        std::initializer_list<int> comandas;
        const char* visibles;
    };
    for (const Caso& c : {Caso{{120, 10, 10, 119, 10}, "is-i-"}, Caso{{10, 120}, "si"}, Caso{{10, 10}, "--"},
                          Caso{{120, 10, 10, 10, 119}, "is--i"}, Caso{{120}, "i"}, Caso{{}, ""}}) {
        barra->DeleteAllElements();
        auto m = Menu(c.comandas);
        pagina->Construye_Menu(*barra, *m, Barra());
        EXPECT_EQ(Visibles(*barra), c.visibles) << c.visibles;
    }
    // A separator after a hidden item and a separator counts as following that separator.
    barra->DeleteAllElements();
    auto m = Menu({120, 10, 119, 10, 121});
    pagina->Construye_Menu(*barra, *m, Barra());
    barra->children[2].visible = false;
    TPageMain::Ordena_Separadores(*barra);
    EXPECT_EQ(Visibles(*barra), "is--i");
}

// The separator takes the parent's foreground and margins of 22 and 8 times the scale.
TEST_F(MainPageMenus, SeparatorLook)
{
    barra->foregrounds[TPDAUIEngineElement::kNormal] = TColorIG(0x123456);
    auto m = Menu({120, 10, 119});
    pagina->Construye_Menu(*barra, *m, Barra());
    const TPDAUIEngineElement& s = barra->children[1];
    EXPECT_EQ(s.foregrounds[TPDAUIEngineElement::kNormal].color, 0x123456u);
    EXPECT_EQ(s.margin.left, 22 * Escala_Skin());
    EXPECT_EQ(s.margin.right, 8 * Escala_Skin());
}

// Icons: the strip's cell of the command; none for -1 or the text "AAA"; alone on a toolbar
// button only at depth 0 with the icons flag.
TEST_F(MainPageMenus, IconsAndTexts)
{
    struct Caso {
        int comanda;
        const char* nombre;
        bool iconos;
        int profundidad;
        const char* texto;
        const char* imagen;
    };
    for (const Caso& c : {
             Caso{120, nullptr, true, 0, "", "toolbar_orvex_sk[162,16,16]"},
             Caso{120, nullptr, false, 0, "Zoom 100%", "toolbar_orvex_sk[162,16,16]"},
             Caso{120, nullptr, true, 1, "Zoom 100%", "toolbar_orvex_sk[162,16,16]"},
             Caso{119, nullptr, true, 0, "Zoom 200%", ""},
             Caso{120, "AAA", true, 0, "AAA", ""},
             Caso{119, "&open file", true, 0, "Open file", ""},
         }) {
        barra->DeleteAllElements();
        TVectorComandas m;
        m.Anyade_Comanda(TComandasVelantis(c.comanda), false, c.nombre);
        TOpcionesMenu o = Barra();
        o.iconos = c.iconos;
        o.profundidad = c.profundidad;
        pagina->Construye_Menu(*barra, m, o);
        ASSERT_EQ(barra->children.Num(), 1);
        TPDAUIEngineElementMenuItem& item = Item(*barra, 0);
        EXPECT_EQ(std::string(item.label.c_str()), c.texto) << c.comanda;
        EXPECT_EQ(std::string(item.imageName.c_str()), c.imagen) << c.comanda;
        EXPECT_EQ(std::string(item.onCommand.c_str()), "menuItemClicked");
        EXPECT_EQ(item.comanda, &m[0]);
    }
}

// At depth 0 only the context menu's items keep their tick; the look comes from the parent.
TEST_F(MainPageMenus, TicksAndLook)
{
    auto* contexto = new TPDAUIEngineElementMenu();
    pagina->AddElement(contexto, nullptr, nullptr);
    pagina->ctmContextMenu = contexto;
    barra->font.size = 17;
    barra->backgrounds[TPDAUIEngineElement::kHover].colour = TColorIG(0xABCDEF);
    auto m = Menu({120});
    pagina->Construye_Menu(*barra, *m, Barra());
    pagina->Construye_Menu(*contexto, *m, Barra());
    EXPECT_FALSE(Item(*barra, 0).showcheck);
    EXPECT_TRUE(Item(*contexto, 0).showcheck);
    EXPECT_EQ(Item(*barra, 0).font.size, 17);
    EXPECT_EQ(Item(*barra, 0).backgrounds[TPDAUIEngineElement::kHover].colour.color, 0xABCDEFu);
}

// A sub-menu becomes a hidden menu under its item, built one level deeper with solid borders;
// an empty sub-menu adds nothing. Every item built with the register flag is a stateful item.
TEST_F(MainPageMenus, SubMenusAndStatefulItems)
{
    TVectorComandas m;
    m.Anyade_Popup("&views", Menu({120, 10, 119}).release());
    m.Anyade_Popup("empty", new TVectorComandas());
    barra->padding.left = 3;
    pagina->Construye_Menu(*barra, m, Barra());
    TPDAUIEngineElementMenuItem& vistas = Item(*barra, 0);
    EXPECT_EQ(std::string(vistas.label.c_str()), "Views");
    ASSERT_NE(vistas.SubMenu(), nullptr);
    auto& sub = dynamic_cast<TPDAUIEngineElementMenu&>(*vistas.SubMenu());
    EXPECT_FALSE(sub.visible);
    EXPECT_EQ(sub.borders[TPDAUIEngineElement::kNormal].style, TPDAUIEngineBorder::kSolid);
    EXPECT_EQ(sub.padding.left, 3);
    EXPECT_EQ(Visibles(sub), "isi");
    // One level deeper the icon shows with its text, and the tick stays.
    EXPECT_EQ(std::string(Item(sub, 0).label.c_str()), "Zoom 100%");
    EXPECT_TRUE(Item(sub, 0).showcheck);
    EXPECT_EQ(Item(*barra, 1).SubMenu(), nullptr);
    EXPECT_EQ(pagina->itemsEstado.Num(), 4);
    // A parent padding of 10 or more is not passed on.
    barra->DeleteAllElements();
    barra->padding.left = 10;
    pagina->Construye_Menu(*barra, m, Barra());
    EXPECT_NE(dynamic_cast<TPDAUIEngineElementMenu&>(*Item(*barra, 0).SubMenu()).padding.left, 10);
}

// Large menus: 1,000 entries and 40 levels deep build without fault.
TEST_F(MainPageMenus, LargeAndDeepMenus)
{
    auto ancho = std::make_unique<TVectorComandas>();
    for (int i = 0; i < 1000; ++i) ancho->Anyade_Comanda(TComandasVelantis(i % 2 ? 10 : 120), false);
    pagina->Construye_Menu(*barra, *ancho, Barra());
    EXPECT_EQ(barra->children.Num(), 1000);
    EXPECT_FALSE(barra->children[999].visible);  // the trailing separator

    barra->DeleteAllElements();
    pagina->itemsEstado.Vacia(false);
    auto hondo = Menu({119});
    for (int i = 0; i < 40; ++i) {
        auto arriba = std::make_unique<TVectorComandas>();
        arriba->Anyade_Popup("level", hondo.release());
        hondo = std::move(arriba);
    }
    pagina->Construye_Menu(*barra, *hondo, Barra());
    TPDAUIEngineElement* e = barra;
    int niveles = 0;
    while (auto* box = dynamic_cast<TPDAUIEngineElementBox*>(e)) {
        if (box->children.Num() == 0) break;
        e = &box->children[0];
        niveles += dynamic_cast<TPDAUIEngineElementMenuItem*>(e) != nullptr;
    }
    EXPECT_EQ(niveles, 41);
    EXPECT_EQ(pagina->itemsEstado.Num(), 41);
}

// Command 509 carries an empty "mnuRecentFiles"; the refresh fills it from the recent files,
// skipping empty entries but keeping their numbers; ten empty entries leave it empty and hidden.
TEST_F(MainPageMenus, RecentFiles)
{
    Write("data/gps.ini", "");
    config = std::make_unique<TConfig>();
    config->Inicializa();
    App().engine.config = config.get();
    auto m = Menu({509, 509});
    pagina->Construye_Menu(*barra, *m, Barra());
    auto* recientes = dynamic_cast<TPDAUIEngineElementMenu*>(pagina->FindElement("mnuRecentFiles"));
    ASSERT_NE(recientes, nullptr);
    EXPECT_EQ(recientes->children.Num(), 0);

    for (int i = 0; i < kNumRecientes; ++i) config->Recent.Set(i, "");
    pagina->Refresca_Estado_Menus();
    EXPECT_EQ(recientes->children.Num(), 0);
    EXPECT_FALSE(recientes->visible);

    config->Recent.Set(0, "\\docs\\track.trk");
    config->Recent.Set(2, "\\docs\\ruta.gpx");
    pagina->Refresca_Estado_Menus();
    pagina->Refresca_Estado_Menus();  // a second refresh replaces the items
    ASSERT_EQ(recientes->children.Num(), 2);
    const std::vector<std::pair<std::string, std::string>> esperado = {{"1 track.trk", "openRecentFile0"},
                                                                       {"3 ruta.gpx", "openRecentFile2"}};
    for (int i = 0; i < 2; ++i) {
        TPDAUIEngineElementMenuItem& item = Item(*recientes, i);
        EXPECT_EQ(std::string(item.label.c_str()), esperado[i].first);
        EXPECT_EQ(std::string(item.onCommand.c_str()), esperado[i].second);
        EXPECT_EQ(item.comanda, nullptr);
        EXPECT_FALSE(item.showcheck);
        EXPECT_FALSE(item.checked);
        EXPECT_FALSE(item.iconColumn);
    }
}

// Without command 509 the refresh skips the recent files.
TEST_F(MainPageMenus, NoRecentFilesMenu)
{
    auto m = Menu({120});
    pagina->Construye_Menu(*barra, *m, Barra());
    pagina->Refresca_Estado_Menus();
    EXPECT_EQ(pagina->FindElement("mnuRecentFiles"), nullptr);
    EXPECT_EQ(barra->children.Num(), 1);
}

// Load builds tlbMainToolBar from the engine's main menu and hides the context menu; a second
// Load starts the stateful items afresh.
TEST_F(MainPageMenus, LoadBuildsTheToolbar)
{
    Solo_Fondo();
    Suelta_Pagina();
    Skin_Con("pageMain", "<page id=\"pageMain\" layout=\"Vertical\"><toolbar id=\"tlbMainToolBar\" />"
                         "<menu id=\"ctmContextMenu\" /></page>");
    auto menu = Menu({120, 10, 119, 10});
    TVectorComandas* antes = App().engine.menu;
    App().engine.menu = menu.get();
    TPageMain p(&App());
    Muestra(p);
    App().engine.menu = antes;
    auto* barra = Elemento<TPDAUIEngineElementToolBar>(p, "tlbMainToolBar");
    ASSERT_NE(barra, nullptr);
    EXPECT_EQ(Visibles(*barra), "isi-");
    EXPECT_EQ(std::string(Item(*barra, 0).label.c_str()), "");
    EXPECT_EQ(std::string(Item(*barra, 2).label.c_str()), "Zoom 200%");
    EXPECT_EQ(p.itemsEstado.Num(), 2);
    ASSERT_NE(p.ctmContextMenu, nullptr);
    EXPECT_FALSE(p.ctmContextMenu->visible);

    // Reload: the toolbar built once more, its items the only stateful ones, the bounds kept and
    // requests of other programs still bound once.
    App().engine.menu = menu.get();
    p.SetBounds(3, 4, 200, 300);
    p.Reload();
    App().engine.menu = antes;
    barra = Elemento<TPDAUIEngineElementToolBar>(p, "tlbMainToolBar");
    ASSERT_NE(barra, nullptr);
    EXPECT_EQ(Visibles(*barra), "isi-");
    EXPECT_EQ(p.itemsEstado.Num(), 2);
    EXPECT_EQ(&p.itemsEstado[0], &Item(*barra, 0));
    EXPECT_EQ(p.left, 3);
    EXPECT_EQ(p.top, 4);
    EXPECT_EQ(p.width, 200);
    EXPECT_EQ(p.height, 300);
    int api = 0;
    for (int i = 0; i < motor->nativeMessages.Num(); ++i) api += motor->nativeMessages[i].message == TPageMain::kMsgVelantisAPI;
    EXPECT_EQ(api, 1);
    p.Detach();
    EXPECT_EQ(p.itemsEstado.Num(), 0);
    EXPECT_EQ(p.ctmContextMenu, nullptr);
    Solo_Fondo();
}

// The answer of an item's command: a failure changes nothing, the engine's quit closes the page
// with 1, a success otherwise refreshes the states (the page stays).
TEST_F(MainPageMenus, MenuItemCommandAnswer)
{
    auto m = Menu({120});
    pagina->Construye_Menu(*barra, *m, Barra());
    struct Caso {
        uint8_t respuesta;
        bool salir;
        uint8_t cierra;
    };
    for (const Caso& c : {Caso{0, true, 0}, Caso{1, true, 1}, Caso{1, false, 0}, Caso{0, false, 0}}) {
        pagina->closing = 0;
        pagina->resultCode = 0;
        motor->quit = c.salir;
        TPDAUIEngineCommand fin(pagina.get(), "menuItemClickedEnd", &Item(*barra, 0));
        fin.answer = c.respuesta;
        pagina->OnCommand(fin);
        EXPECT_EQ(pagina->closing, c.cierra) << int(c.respuesta) << c.salir;
        EXPECT_EQ(pagina->resultCode, c.cierra);
        EXPECT_EQ(fin.handled, 1);
    }
    motor->quit = false;
    // A sender that is no item of the engine's menu runs nothing.
    TPDAUIEngineCommand suelto(barra, "menuItemClicked");
    pagina->OnCommand(suelto);
    EXPECT_EQ(suelto.handled, 1);
}

// The context menu ends inside the screen, never below 0, at most the page's size.
TEST(MainPageContextMenu, PlacedInsideTheScreen)
{
    struct Caso {
        int32_t x, y, w, h;
        TRectIG esperado;
    };
    // Screen 240 x 320, page 240 x 300.
    for (const Caso& c : {Caso{10, 20, 100, 50, TRectIG(10, 20, 110, 70)},
                          Caso{200, 300, 100, 50, TRectIG(140, 270, 240, 320)},
                          Caso{-5, -7, 100, 50, TRectIG(0, 0, 100, 50)},
                          Caso{100, 100, 1000, 2000, TRectIG(0, 20, 240, 320)},
                          Caso{5, 5, 0, 0, TRectIG(5, 5, 5, 5)},
                          Caso{5, 5, -3, -4, TRectIG(5, 5, 5, 5)}}) {
        const TRectIG r = TPageMain::Rect_Menu_Contextual(c.x, c.y, c.w, c.h, 240, 320, 240, 300);
        EXPECT_EQ(r.left, c.esperado.left) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(r.top, c.esperado.top);
        EXPECT_EQ(r.right, c.esperado.right);
        EXPECT_EQ(r.bottom, c.esperado.bottom);
    }
    // A page larger than the screen: the menu is still no larger than the screen.
    const TRectIG r = TPageMain::Rect_Menu_Contextual(50, 60, 1000, 2000, 240, 320, 480, 640);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
}

// The map view's long press opens ctmContextMenu as a popup inside the screen, its items
// raising "menuItemClicked" with their ticks kept; without the menu nothing happens.
TEST_F(MainPageMenus, ContextMenuOpensAtThePen)
{
    TPDAUIEngineCommand sin(nullptr, "showGadgetVisor2DContextMenu", 10, 10);
    pagina->OnCommand(sin);
    EXPECT_EQ(sin.handled, 1);

    Solo_Fondo();
    Suelta_Pagina();
    Skin_Con("pageMain", "<page id=\"pageMain\" layout=\"Vertical\"><menu id=\"ctmContextMenu\" /></page>");
    TPageMain p(&App());
    Muestra(p);
    ASSERT_NE(p.ctmContextMenu, nullptr);
    for (int vez = 0; vez < 2; ++vez) {
        TPDAUIEngineCommand c(nullptr, "showGadgetVisor2DContextMenu", 230, 315);
        p.OnCommand(c);
        EXPECT_TRUE(p.ctmContextMenu->IsPopup());
        const TPDAUIEngineElementMenu& m = *p.ctmContextMenu;
        EXPECT_GE(m.left, 0);
        EXPECT_GE(m.top, 0);
        EXPECT_LE(m.left + m.width, 240);
        EXPECT_LE(m.top + m.height, 320);
        EXPECT_EQ(m.children.Num() > 0, p.comandasContexto.Num() > 0);
        for (int i = 0; i < m.children.Num(); ++i)
            if (auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(&m.children[i])) {
                EXPECT_EQ(std::string(item->onCommand.c_str()), "menuItemClicked");
                EXPECT_TRUE(item->showcheck);
            }
        EXPECT_EQ(p.itemsEstado.Num(), 0);
        p.HidePopup(p.ctmContextMenu);
    }
    p.Detach();
    Solo_Fondo();
}

// The arrow keys move the map only after "changeMovingMapArrows" switched arrows mode on, and
// Enter and Space then open the context menu; the switch shows its message each way.
TEST_F(MainPageMenus, ArrowsMode)
{
    Solo_Fondo();
    Suelta_Pagina();
    Skin_Con("pageMain",
             "<page id=\"pageMain\" layout=\"Vertical\"><menu id=\"ctmContextMenu\" />"
             "<autohidebox id=\"boxAutoHideMessage\"><label id=\"lblAutoHideMessage\" /></autohidebox>"
             "<box id=\"boxGadgetVisor2D\" flex=\"1\" /></page>");
    TPageMain p(&App());
    Muestra(p);
    auto* caja = p.FindElement("boxAutoHideMessage");
    auto* etiqueta = p.FindElement("lblAutoHideMessage");
    ASSERT_NE(caja, nullptr);
    ASSERT_NE(etiqueta, nullptr);
    struct Caso {
        int32_t tecla;
        bool consumida;  // in arrows mode
        bool menu;       // opens the context menu
    };
    const Caso kCasos[] = {{37, true, false}, {38, true, false}, {39, true, false}, {40, true, false},
                           {13, true, true},  {32, true, true},  {65, false, false}};
    for (const Caso& c : kCasos) {
        // Arrows mode off: the key is the page's; the menu stays shut.
        bool consumida = false;
        p.OnKeyDown(c.tecla, consumida);
        EXPECT_FALSE(p.ctmContextMenu->IsPopup()) << c.tecla;
    }
    TPDAUIEngineCommand on(nullptr, "changeMovingMapArrows");
    p.OnCommand(on);
    EXPECT_TRUE(p.modoFlechas);
    EXPECT_TRUE(caja->visible);
    EXPECT_EQ(std::string(etiqueta->label.c_str()), motor->Translate("{R154}").c_str());
    for (const Caso& c : kCasos) {
        bool consumida = false;
        p.OnKeyDown(c.tecla, consumida);
        if (c.consumida) {
            EXPECT_TRUE(consumida) << c.tecla;
        }
        EXPECT_EQ(p.ctmContextMenu->IsPopup(), c.menu) << c.tecla;
        p.HideAllPopups();
    }
    TPDAUIEngineCommand off(nullptr, "changeMovingMapArrows");
    p.OnCommand(off);
    EXPECT_FALSE(p.modoFlechas);
    EXPECT_EQ(std::string(etiqueta->label.c_str()), motor->Translate("{R155}").c_str());
    p.Detach();
    Solo_Fondo();
}

// The photo view: the caption over the picture inside the box's inner size; hidden and empty for
// any other show value and by "hideMainFotoView".
TEST_F(MainPageMenus, PhotoView)
{
    Solo_Fondo();
    Suelta_Pagina();
    Skin_Con("pageMain", "<page id=\"pageMain\" layout=\"Vertical\"><box id=\"boxMainFotoView\" "
                         "layout=\"Vertical\" width=\"100\" height=\"80\" padding=\"3\" /></page>");
    TPageMain p(&App());
    Muestra(p);
    auto* caja = Elemento<TPDAUIEngineElementBox>(p, "boxMainFotoView");
    ASSERT_NE(caja, nullptr);
    caja->SetBounds(0, 0, 100, 80);
    EXPECT_TRUE(p.Foto_View(1, "\\nowhere\\photo.jpg", "My photo"));
    EXPECT_TRUE(caja->visible);
    ASSERT_EQ(caja->children.Num(), 2);
    EXPECT_EQ(std::string(caja->children[0].label.c_str()), "My photo");
    const int32_t s = Escala_Skin();
    EXPECT_EQ(caja->children[1].maximumWidth, 100 - 6 * s);
    EXPECT_EQ(caja->children[1].maximumHeight, 80 - 6 * s - caja->font.size - 3 * s);
    // Without a caption the picture alone; a box smaller than its padding gives a picture of 0.
    EXPECT_TRUE(p.Foto_View(1, "photo.jpg", ""));
    ASSERT_EQ(caja->children.Num(), 1);
    caja->SetBounds(0, 0, 2, 2);
    EXPECT_TRUE(p.Foto_View(1, "photo.jpg", "x"));
    EXPECT_EQ(caja->children[1].maximumWidth, 0);
    EXPECT_EQ(caja->children[1].maximumHeight, 0);
    for (int show : {0, 2, -1}) {
        EXPECT_TRUE(p.Foto_View(show, "photo.jpg", "x"));
        EXPECT_FALSE(caja->visible) << show;
        EXPECT_EQ(caja->children.Num(), 0);
    }
    p.Foto_View(1, "photo.jpg", "x");
    TPDAUIEngineCommand ocultar(nullptr, "hideMainFotoView");
    p.OnCommand(ocultar);
    EXPECT_FALSE(caja->visible);
    EXPECT_EQ(caja->children.Num(), 0);
    p.Detach();
    Solo_Fondo();
}

// Held zoom buttons and the pans set the quick-repaint flag, a released zoom button clears it,
// and the skin's end command "repaint" clears it.
TEST_F(MainPageMenus, QuickRepaintFlag)
{
    auto* boton = new TPDAUIEngineElementButton();
    pagina->AddElement(boton, nullptr, nullptr);
    struct Caso {
        const char* comando;
        bool pulsado;
        bool rapido;
    };
    for (const Caso& c : {Caso{"zoomIn", true, true}, Caso{"zoomOut", true, true}, Caso{"zoomIn", false, false},
                          Caso{"moveMapLeft", false, true}, Caso{"moveMapRight", false, true},
                          Caso{"moveMapUp", false, true}, Caso{"moveMapDown", false, true},
                          Caso{"repaint", true, false}}) {
        motor->quickRepaint = !c.rapido;
        boton->pressed = c.pulsado;
        TPDAUIEngineCommand orden(boton, c.comando);
        orden.elapsed = 100;
        pagina->OnCommand(orden);
        EXPECT_EQ(orden.handled, 1) << c.comando;
        EXPECT_EQ(motor->quickRepaint, c.rapido) << c.comando << " " << c.pulsado;
    }
    motor->quickRepaint = false;
}

// The commands of the pages the program does not have yet are handled and open nothing; a name
// the page does not know is returned unhandled.
TEST_F(MainPageMenus, CommandsOfLaterPagesDoNothing)
{
    const int paginas = motor->pageStack.Num();
    for (const char* nombre : {"showEventsTMCPage", "actuChecksGlobal", "datosModificados"}) {
        TPDAUIEngineCommand c(nullptr, nombre);
        pagina->OnCommand(c);
        EXPECT_EQ(c.handled, 1) << nombre;
        EXPECT_EQ(motor->pageStack.Num(), paginas) << nombre;
    }
    TPDAUIEngineCommand otro(nullptr, "noSuchCommand");
    pagina->OnCommand(otro);
    EXPECT_EQ(otro.handled, 0);
}

// "showSatellitesPage" shows the satellites page over the main page without a loop; its end
// command names the main page and "showSatellitesPageEnd".
TEST_F(MainPageMenus, ShowSatellitesPageOpensItOverTheMainPage)
{
    const int paginas = motor->pageStack.Num();
    TPDAUIEngineCommand c(nullptr, "showSatellitesPage");
    pagina->OnCommand(c);
    EXPECT_EQ(c.handled, 1);
    ASSERT_EQ(motor->pageStack.Num(), paginas + 1);
    auto* satelites = dynamic_cast<TPageSatellites*>(&motor->pageStack[paginas]);
    ASSERT_NE(satelites, nullptr);
    EXPECT_EQ(satelites->endCommand.sender, pagina.get());
    EXPECT_STREQ(satelites->endCommand.name.c_str(), "showSatellitesPageEnd");
    EXPECT_EQ(satelites->closing, 0);
    motor->pageStack.Elimina(paginas);
    delete satelites;
}

// "viewMaps" shows the map manager over the main page without a loop, ending with "refresh".
TEST_F(MainPageMenus, ViewMapsOpensTheMapManager)
{
    const int paginas = motor->pageStack.Num();
    TPDAUIEngineCommand c(nullptr, "viewMaps");
    pagina->OnCommand(c);
    EXPECT_EQ(c.handled, 1);
    ASSERT_EQ(motor->pageStack.Num(), paginas + 1);
    auto* mapas = dynamic_cast<TPageMenuMapManager*>(&motor->pageStack[paginas]);
    ASSERT_NE(mapas, nullptr);
    EXPECT_EQ(mapas->endCommand.sender, pagina.get());
    EXPECT_STREQ(mapas->endCommand.name.c_str(), "refresh");
    EXPECT_EQ(mapas->closing, 0);
    motor->pageStack.Elimina(paginas);
    delete mapas;
}

// Names of recent files outside the list's positions are handled and do nothing.
TEST_F(MainPageMenus, RecentFileCommandNames)
{
    for (const char* nombre : {"openRecentFile", "openRecentFile10", "openRecentFile-1", "openRecentFilex",
                               "openRecentFile1x", "openRecentFile99999999999999999999", "openRecentFile3"}) {
        TPDAUIEngineCommand c(nullptr, nombre);
        pagina->OnCommand(c);
        EXPECT_EQ(c.handled, 1) << nombre;
    }
}

}  // namespace
