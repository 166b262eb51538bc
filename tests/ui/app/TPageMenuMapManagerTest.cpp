// The map manager page: rows of the viewer's maps with their titles, descriptions and load
// buttons, loading, unloading and ordering, a map gone between the listing and a tap, the
// context and general menus and where they go, the show-all box, the menu commands and the
// elements a skin page lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LugaresFixture.h"
#include "data/TCampos.h"
#include "data/TComandasVelantis.h"
#include "data/TVectorComandas.h"
#include "maps/TMapa.h"
#include "ui/app/MenuComandas.h"
#include "ui/app/TPageMenuMapManager.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementSeparator.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"

namespace {

using Lines = std::vector<std::string>;

// A map calibrated over an extent that stands for a map file: not the set's placeholder.
class MapaPrueba : public TMapa {
public:
    using TMapa::TMapa;
    bool Es_Vacio() const override { return false; }
};

class MapManager : public LugaresFixture {
protected:
    void SetUp() override
    {
        LugaresFixture::SetUp();
        // The placeholder map of the area goes: the tests' maps are the only ones.
        TCjtoCharts& charts = doc->Charts();
        while (charts.Mapas().Num() > 0) charts.Quita_Mapa(&charts.Mapas()[0]);
        config->Mapa.MapsMaxNumber = 2000;
    }
    // A map over a part of the test's area, calibrated over its extent and loaded.
    TMapa* Mapa(const std::string& file, double lon = 2.1)
    {
        auto* m = new MapaPrueba(&doc->Charts());
        EXPECT_TRUE(m->Calibra_Punto_Escala(TRectCoord(Punto(lon, 41.35), Punto(lon + 0.1, 41.45)), 200, 200, nullptr));
        m->Set_Nombre(TStringNomFitx(file.c_str()));
        DString mensaje;
        bool cancelado = false;
        EXPECT_TRUE(doc->Charts().Anyade_Mapa(m, 0, mensaje, cancelado)) << mensaje.c_str();
        return m;
    }
    static TPDAUIEngineElementBox& Fila(TPageMenuMapManager& p, int i)
    {
        return dynamic_cast<TPDAUIEngineElementBox&>(p.boxElements->children[i]);
    }
    template <class T>
    static T* En(TPDAUIEngineElementBox& fila, const char* id)
    {
        return dynamic_cast<T*>(fila.FindElement(id));
    }
    // The rows' titles.
    static Lines Titulos(TPageMenuMapManager& p)
    {
        Lines out;
        for (int i = 0; i < p.boxElements->children.Num(); ++i)
            out.push_back(En<TPDAUIEngineElementLabel>(Fila(p, i), "lblElementTitle")->label.c_str());
        return out;
    }
    // The visible items of the menu ("-" a separator).
    static Lines Menu(const TPDAUIEngineElementBox& m)
    {
        Lines out;
        for (int i = 0; i < m.children.Num(); ++i) {
            const TPDAUIEngineElement& e = m.children[i];
            if (!e.visible) continue;
            out.push_back(dynamic_cast<const TPDAUIEngineElementSeparator*>(&e) ? "-" : e.label.c_str());
        }
        return out;
    }
    static void Orden(TPageMenuMapManager& p, TPDAUIEngineElement* sender, const char* name, int x = 0, int y = 0)
    {
        TPDAUIEngineCommand c(sender, name, x, y);
        p.OnCommand(c);
    }
};

// With no maps the list is empty and Cancel has the focus; the show-all box follows the viewer.
// The placeholder map of an empty view is no row either.
TEST_F(MapManager, NoMapsLeaveTheListEmpty)
{
    visor->Mapa_Vacio_Extension(TRectCoord(Punto(2.0, 41.3), Punto(2.3, 41.5)), nullptr);
    ASSERT_EQ(doc->Charts().Mapas().Num(), 1);
    for (uint8_t todos : {0, 1}) {
        visor->ver_todos_mapas = todos;
        TPageMenuMapManager p(&App());
        Muestra(p);
        EXPECT_TRUE(motor->cajas.empty());
        EXPECT_EQ(p.boxElements->children.Num(), 0);
        EXPECT_FALSE(p.boxElementTemplate->visible);
        EXPECT_FALSE(p.ctmContextMenu->visible);
        EXPECT_EQ(p.focusedElement, p.btnCancel);
        EXPECT_EQ(p.chkViewAllMaps->checked, todos != 0);
        Solo_Fondo();
    }
}

// Each loaded map is a row: its name as the title (the layout's first field), the further fields
// as the description, the element icon, the pressed check box raising "unloadMap", the skin's
// button sound; the first row has the focus.
TEST_F(MapManager, LoadedMapsAreRowsWithTheirFields)
{
    Mapa("\\maps\\Alpha.map", 2.0);
    Mapa("\\maps\\Beta.map", 2.15);
    TPageMenuMapManager p(&App());
    Muestra(p);
    EXPECT_TRUE(motor->cajas.empty());
    ASSERT_EQ(p.boxElements->children.Num(), 2);
    Lines titulos = Titulos(p);
    std::sort(titulos.begin(), titulos.end());
    EXPECT_EQ(titulos, (Lines{"Alpha.map", "Beta.map"}));
    for (int i = 0; i < 2; ++i) {
        TPDAUIEngineElementBox& f = Fila(p, i);
        EXPECT_TRUE(f.visible);
        EXPECT_EQ(std::string(f.onCommand.c_str()), "showContextMenu");
        EXPECT_EQ(std::string(f.onCommandSound.c_str()), PDAUISkinSettings->soundButton.c_str());
        auto* boton = En<TPDAUIEngineElementButton>(f, "btnLoadUnload");
        ASSERT_NE(boton, nullptr);
        EXPECT_TRUE(boton->down);
        EXPECT_EQ(std::string(boton->onCommand.c_str()), "unloadMap");
        EXPECT_EQ(boton->image, p.resources.GetImage("commonCheckBox"));
        EXPECT_EQ(boton->pressedImage, p.resources.GetImage("commonCheckBoxChecked"));
        EXPECT_NE(boton->image, nullptr);
        // The folder is the description (the scale, a number, shows as its text when it has one).
        const std::string d = En<TPDAUIEngineElementLabel>(f, "lblElementDescription")->label.c_str();
        EXPECT_NE(d.find("\\maps"), std::string::npos) << d;
        EXPECT_EQ(p.Mapa_De(En<TPDAUIEngineElement>(f, "lblElementTitle")), p.Mapa_De(&f));
        EXPECT_NE(p.Mapa_De(&f), nullptr);
    }
    EXPECT_EQ(p.focusedElement, &Fila(p, 0));
    EXPECT_EQ(p.Mapa_De(p.btnCancel), nullptr);
    EXPECT_EQ(p.Mapa_De(nullptr), nullptr);
}

// The description leaves out empty texts and joins the rest with ", ".
TEST_F(MapManager, DescriptionJoinsTheFurtherFields)
{
    struct Caso {
        std::vector<const char*> textos;
        const char* esperado;
    } casos[] = {
        {{}, ""},
        {{"title"}, ""},
        {{"title", "a"}, "a"},
        {{"title", "a", "b", "c"}, "a, b, c"},
        {{"title", "", "b"}, "b"},
        {{"title", "a", "", "c"}, "a, c"},
        {{"", "", ""}, ""},
    };
    for (const Caso& c : casos) {
        Vector<DString> v;
        for (const char* t : c.textos) v.Insert(DString(t));
        EXPECT_STREQ(TPageMenuMapManager::Descripcion(v).c_str(), c.esperado);
    }
}

// The row's button unloads its map, and the list is built again without it; a tap on a row
// whose map went since the listing, or a command of another element, does nothing.
TEST_F(MapManager, UnloadAndAMapGoneBeforeTheTap)
{
    TMapa* a = Mapa("\\maps\\Alpha.map", 2.0);
    Mapa("\\maps\\Beta.map", 2.15);
    TPageMenuMapManager p(&App());
    Muestra(p);
    ASSERT_EQ(p.boxElements->children.Num(), 2);
    int fila_a = p.Mapa_De(&Fila(p, 0)) == a ? 0 : 1;
    Orden(p, En<TPDAUIEngineElement>(Fila(p, fila_a), "btnLoadUnload"), "unloadMap");
    ASSERT_EQ(p.boxElements->children.Num(), 1);
    EXPECT_EQ(Titulos(p), Lines{"Beta.map"});

    // The other map goes under the page: its row stays until the next listing, a dead one.
    TPDAUIEngineElementBox& muerta = Fila(p, 0);
    TMapa* b = doc->Charts().Mapas().Num() > 0 ? &doc->Charts().Mapas()[0] : nullptr;
    ASSERT_NE(b, nullptr);
    doc->Charts().Quita_Mapa(b);
    EXPECT_EQ(p.Mapa_De(&muerta), nullptr);
    for (const char* orden : {"showContextMenu", "loadMap", "unloadMap", "moveUpMap", "moveDownMap"}) {
        Orden(p, &muerta, orden, 10, 10);
        EXPECT_EQ(p.boxElements->children.Num(), 1) << orden;
        EXPECT_EQ(&Fila(p, 0), &muerta) << orden;
        EXPECT_FALSE(p.ctmContextMenu->IsPopup()) << orden;
    }
    Orden(p, p.btnCancel, "unloadMap");
    Orden(p, nullptr, "showContextMenu");
    EXPECT_EQ(&Fila(p, 0), &muerta);
    Orden(p, nullptr, "noSuchCommand");
    TPDAUIEngineCommand otro(nullptr, "noSuchCommand");
    p.OnCommand(otro);
    EXPECT_EQ(otro.handled, 0);
}

// Moving a map moves it in the map set's drawing order, one place; the first up and the last
// down keep it; the rows are built again each time.
TEST_F(MapManager, MovingChangesTheOrder)
{
    Mapa("\\maps\\Alpha.map", 2.0);
    Mapa("\\maps\\Beta.map", 2.15);
    TPageMenuMapManager p(&App());
    Muestra(p);
    ASSERT_EQ(p.boxElements->children.Num(), 2);
    auto orden = [&] {
        Lines out;
        const VectorP<TMapa>& o = doc->Charts().Orden();
        for (int i = 0; i < o.Num(); ++i) out.push_back(o[i].Get_Nombre().nom_fitx_ext().c_str());
        return out;
    };
    const Lines antes = orden();
    ASSERT_EQ(antes.size(), 2u);
    // The row of the map drawn first or last.
    auto fila_de = [&](const std::string& nombre) -> TPDAUIEngineElement* {
        for (int i = 0; i < p.boxElements->children.Num(); ++i)
            if (p.Mapa_De(&Fila(p, i))->Get_Nombre().nom_fitx_ext().c_str() == nombre) return &Fila(p, i);
        return nullptr;
    };
    struct Caso {
        const char* orden;
        int cual;        // the map of that place in the drawing order before
        bool cambia;
    } casos[] = {{"moveUpMap", 0, false}, {"moveDownMap", 1, false}, {"moveDownMap", 0, true}, {"moveUpMap", 1, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.orden) + " " + std::to_string(c.cual));
        const Lines ahora = orden();
        TPDAUIEngineElement* fila = fila_de(ahora[size_t(c.cual)]);
        ASSERT_NE(fila, nullptr);
        Orden(p, fila, c.orden);
        EXPECT_EQ(orden(), c.cambia ? (Lines{ahora[1], ahora[0]}) : ahora);
        EXPECT_EQ(p.boxElements->children.Num(), 2);
    }
    EXPECT_EQ(orden(), antes);
}

// A loaded map's row opens its context menu from the viewer at the row's point, inside the
// screen; an item runs its command with its text, the list built again when it ran.
TEST_F(MapManager, ContextMenuRunsTheViewersCommands)
{
    Mapa("\\maps\\Alpha.map", 2.0);
    TPageMenuMapManager p(&App());
    Muestra(p);
    ASSERT_EQ(p.boxElements->children.Num(), 1);
    TPDAUIEngineElementBox* fila = &Fila(p, 0);
    Orden(p, fila, "showContextMenu", 230, 315);
    ASSERT_TRUE(p.ctmContextMenu->IsPopup());
    EXPECT_EQ(visor->elemento_select, p.Mapa_De(fila));
    ASSERT_GT(p.comandas.Num(), 0);
    const Lines items = Menu(*p.ctmContextMenu);
    ASSERT_FALSE(items.empty());
    EXPECT_NE(items.back(), "-");
    TRectIG r;
    p.ctmContextMenu->GetAbsoluteRect(r);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, PDAUISkinSettings->screenWidth);
    EXPECT_LE(r.bottom, PDAUISkinSettings->screenHeight);

    TPDAUIEngineElementMenuItem* item = nullptr;
    for (int i = 0; i < p.ctmContextMenu->children.Num() && !item; ++i)
        item = dynamic_cast<TPDAUIEngineElementMenuItem*>(&p.ctmContextMenu->children[i]);
    ASSERT_NE(item, nullptr);
    const int numero = int(item->comanda->comanda);
    for (int respuesta : {0, 1}) {
        App().responde = [&](int) { return respuesta; };
        App().respondeOrigen = true;
        App().ejecutadas.clear();
        fila = &Fila(p, 0);
        TPDAUIEngineCommand c(item, "menuItemClicked");
        p.OnCommand(c);
        EXPECT_EQ(App().ejecutadas, std::vector<int>{numero});
        EXPECT_FALSE(p.ctmContextMenu->IsPopup());
        // Not run: the rows stay; run: they are built again.
        EXPECT_EQ(&Fila(p, 0) == fila, respuesta == 0) << respuesta;
    }
    // A page's later answer lists again when it is yes.
    fila = &Fila(p, 0);
    TPDAUIEngineCommand no(nullptr, "menuItemClickedEnd");
    no.answer = 0;
    p.OnCommand(no);
    EXPECT_EQ(&Fila(p, 0), fila);
    TPDAUIEngineCommand si(nullptr, "menuItemClickedEnd");
    si.answer = 1;
    p.OnCommand(si);
    EXPECT_NE(&Fila(p, 0), fila);
    Orden(p, nullptr, "menuItemClicked");
    Orden(p, p.btnCancel, "menuItemClicked");
    App().responde = nullptr;
}

// Through the window: a tap on a loaded map's row opens its menu, a tap on its box unloads it;
// with the map gone under the page a tap on its row does nothing.
TEST_F(MapManager, TapsThroughTheWindow)
{
    Mapa("\\maps\\Alpha.map", 2.0);
    Mapa("\\maps\\Beta.map", 2.15);
    TPageMenuMapManager p(&App());
    Muestra(p);
    ASSERT_EQ(p.boxElements->children.Num(), 2);
    TRectIG r;
    En<TPDAUIEngineElement>(Fila(p, 0), "lblElementTitle")->GetAbsoluteRect(r);
    Toca(r);
    ASSERT_TRUE(p.ctmContextMenu->IsPopup());
    // The menu's corner is the pen's point on the page, where the menu fits there.
    TRectIG m;
    p.ctmContextMenu->GetAbsoluteRect(m);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    if (x + (m.right - m.left) <= p.width) {
        EXPECT_EQ(m.left, x);
    }
    if (y + (m.bottom - m.top) <= p.height) {
        EXPECT_EQ(m.top, y);
    }
    p.HideAllPopups();
    Toca(En<TPDAUIEngineElement>(Fila(p, 0), "btnLoadUnload"));
    ASSERT_EQ(p.boxElements->children.Num(), 1);
    EXPECT_EQ(doc->Charts().Mapas().Num(), 1);
    // The last map goes under the page; its row's tap finds no map.
    doc->Charts().Quita_Mapa(&doc->Charts().Mapas()[0]);
    TPDAUIEngineElement* fila = &Fila(p, 0);
    En<TPDAUIEngineElement>(Fila(p, 0), "lblElementTitle")->GetAbsoluteRect(r);
    Toca(r);
    Toca(En<TPDAUIEngineElement>(Fila(p, 0), "btnLoadUnload"));
    EXPECT_FALSE(p.ctmContextMenu->IsPopup());
    ASSERT_EQ(p.boxElements->children.Num(), 1);
    EXPECT_EQ(&Fila(p, 0), fila);
    EXPECT_EQ(p.closing, 0);
}

// The show-all box runs 344 when ticked and 345 when not, and the maps are listed again; the
// general menu without entries is not shown; cancel closes with 0.
TEST_F(MapManager, ShowAllGeneralMenuAndCancel)
{
    Mapa("\\maps\\Alpha.map", 2.0);
    TPageMenuMapManager p(&App());
    Muestra(p);
    App().responde = [](int) { return 1; };
    for (bool marcado : {true, false}) {
        App().ejecutadas.clear();
        TPDAUIEngineElementBox* fila = &Fila(p, 0);
        p.chkViewAllMaps->checked = marcado;
        Orden(p, p.chkViewAllMaps, "checkUncheckViewAlMaps");
        EXPECT_EQ(App().ejecutadas, std::vector<int>{marcado ? Command_Mapas_344 : Command_Mapas_345});
        EXPECT_NE(&Fila(p, 0), fila);
    }
    App().responde = nullptr;
    // Outside the developer mode the viewer offers nothing for the whole list.
    Orden(p, nullptr, "showContextMenuElements");
    EXPECT_FALSE(p.ctmContextMenu->IsPopup());
    Orden(p, p.btnCancel, "cancel");
    EXPECT_EQ(p.closing, 1);
    EXPECT_EQ(p.resultCode, 0);
}

// A row of a map that is not loaded says so (no sound, its pressed background the normal one,
// the empty box raising "loadMap"); its tap loads the map at once, without a menu, and the list
// is built again.
TEST_F(MapManager, RowsOfMapsNotLoaded)
{
    TPageMenuMapManager p(&App());
    Muestra(p);
    p.boxElementTemplate->backgrounds[TPDAUIEngineElement::kPressed].kind = TPDAUIEngineBackground::kSolid;
    p.boxElementTemplate->backgrounds[TPDAUIEngineElement::kNormal].kind = TPDAUIEngineBackground::kNone;
    MapaPrueba suelto(&doc->Charts());
    suelto.Set_Nombre(TStringNomFitx("\\maps\\Gamma.map"));
    suelto.Set_Flags(suelto.Get_Flags() & ~0x40u);
    TCampos campos;
    DString titulo;
    visor->Get_Lista_Elems_Campos(0, campos, titulo);
    p.Anyade_Fila(suelto, campos);
    ASSERT_EQ(p.boxElements->children.Num(), 1);
    TPDAUIEngineElementBox& f = Fila(p, 0);
    EXPECT_TRUE(f.onCommandSound.IsEmpty());
    EXPECT_EQ(f.backgrounds[TPDAUIEngineElement::kPressed].kind, TPDAUIEngineBackground::kNone);
    auto* boton = En<TPDAUIEngineElementButton>(f, "btnLoadUnload");
    ASSERT_NE(boton, nullptr);
    EXPECT_FALSE(boton->down);
    EXPECT_EQ(std::string(boton->onCommand.c_str()), "loadMap");
    EXPECT_EQ(p.Mapa_De(&f), &suelto);
    // The file does not open here; what counts is that no menu shows and the rows are new.
    motor->cajas.clear();
    Orden(p, &f, "showContextMenu", 10, 10);
    EXPECT_FALSE(p.ctmContextMenu->IsPopup());
    EXPECT_EQ(p.boxElements->children.Num(), 0);
}

// Where the menus go: inside the screen, never left of or above 0, never larger than the page
// or the screen, the map's menu 2 units and the general one 10 units inside the screen's edges
// when they pass the page.
TEST_F(MapManager, MenuPlacement)
{
    struct Caso {
        int x, y, w, h;
        TRectIG mapa, general;
    } casos[] = {
        {10, 20, 100, 50, TRectIG(10, 20, 110, 70), TRectIG(70, 135, 170, 185)},
        {200, 300, 100, 50, TRectIG(138, 268, 238, 318), TRectIG(70, 135, 170, 185)},
        {-50, -50, 100, 50, TRectIG(0, 0, 100, 50), TRectIG(70, 135, 170, 185)},
        {0, 0, 1000, 2000, TRectIG(0, 0, 240, 320), TRectIG(0, 0, 240, 320)},
        {100, 100, 240, 320, TRectIG(0, 0, 240, 320), TRectIG(0, 0, 240, 320)},
        {5, 5, 0, 0, TRectIG(5, 5, 5, 5), TRectIG(120, 160, 120, 160)},
        {5, 5, -3, -4, TRectIG(5, 5, 5, 5), TRectIG(120, 160, 120, 160)},
        {2147483647, 2147483647, 2147483647, 2147483647, TRectIG(0, 0, 240, 320), TRectIG(0, 0, 240, 320)},
        {-2147483647, 10, 239, 10, TRectIG(0, 10, 239, 20), TRectIG(0, 155, 239, 165)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.w) + "x" +
                     std::to_string(c.h));
        const TRectIG m = TPageMenuMapManager::Rect_Menu_Mapa(c.x, c.y, c.w, c.h, 240, 320, 240, 320, 2);
        EXPECT_EQ(m.left, c.mapa.left);
        EXPECT_EQ(m.top, c.mapa.top);
        EXPECT_EQ(m.right, c.mapa.right);
        EXPECT_EQ(m.bottom, c.mapa.bottom);
        const TRectIG g = TPageMenuMapManager::Rect_Menu_General(c.w, c.h, 240, 320, 240, 320, 10);
        EXPECT_EQ(g.left, c.general.left);
        EXPECT_EQ(g.top, c.general.top);
        EXPECT_EQ(g.right, c.general.right);
        EXPECT_EQ(g.bottom, c.general.bottom);
    }
    // A page smaller than the screen bounds the size; pages of 0 or 1 pixel give nothing larger.
    for (int lado : {0, 1, 100}) {
        const TRectIG m = TPageMenuMapManager::Rect_Menu_Mapa(50, 50, 500, 500, 240, 320, lado, lado, 2);
        EXPECT_LE(m.right - m.left, lado);
        EXPECT_LE(m.bottom - m.top, lado);
        EXPECT_GE(m.left, 0);
        EXPECT_GE(m.top, 0);
        const TRectIG g = TPageMenuMapManager::Rect_Menu_General(500, 500, 240, 320, lado, lado, 10);
        EXPECT_LE(g.right - g.left, lado);
        EXPECT_LE(g.bottom - g.top, lado);
        EXPECT_GE(g.left, 0);
        EXPECT_GE(g.top, 0);
    }
}

// A menu of 1,000 items or of 40 levels is built whole, one separator of a run and none at the
// end, each sub-menu hidden and bordered in the menu's foreground colour; placed, it ends inside
// the screen.
TEST_F(MapManager, LargeAndDeepMenus)
{
    TPageMenuMapManager p(&App());
    Muestra(p);
    TVectorComandas ancho;
    for (int i = 0; i < 1000; ++i) ancho.Anyade_Comanda(i % 7 == 1 || i % 7 == 2 ? Command_General_10 : Command_Vistas_Skins, false);
    ancho.Anyade_Comanda(Command_General_10, false);
    FillMenuFromCommands(App(), *p.ctmContextMenu, ancho, "menuItemClicked");
    const Lines items = Menu(*p.ctmContextMenu);
    EXPECT_EQ(p.ctmContextMenu->children.Num(), 1001);
    ASSERT_FALSE(items.empty());
    EXPECT_NE(items.front(), "-");
    EXPECT_NE(items.back(), "-");
    for (size_t i = 1; i < items.size(); ++i) EXPECT_FALSE(items[i] == "-" && items[i - 1] == "-") << i;
    const int32_t w = p.ctmContextMenu->GetPreferredWidth(-1);
    const int32_t h = p.ctmContextMenu->GetPreferredHeight(w);
    EXPECT_GT(h, PDAUISkinSettings->screenHeight);
    for (bool general : {false, true}) {
        const TRectIG r = general ? TPageMenuMapManager::Rect_Menu_General(w, h, PDAUISkinSettings->screenWidth,
                                                                           PDAUISkinSettings->screenHeight, p.width,
                                                                           p.height, 10)
                                  : TPageMenuMapManager::Rect_Menu_Mapa(30, 40, w, h, PDAUISkinSettings->screenWidth,
                                                                        PDAUISkinSettings->screenHeight, p.width,
                                                                        p.height, 2);
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, PDAUISkinSettings->screenWidth);
        EXPECT_LE(r.bottom, PDAUISkinSettings->screenHeight);
        EXPECT_LE(r.bottom - r.top, p.height);
    }
    p.ctmContextMenu->DeleteAllElements();

    // Forty levels, each a sub-menu under the previous one's only item, hidden and bordered.
    TVectorComandas hondo;
    TVectorComandas* nivel = &hondo;
    for (int i = 0; i < 40; ++i) {
        nivel->Anyade_Comanda(Command_Vistas_Skins, false);
        (*nivel)[nivel->Num() - 1].submenu = new TVectorComandas();
        nivel = (*nivel)[nivel->Num() - 1].submenu;
    }
    nivel->Anyade_Comanda(Command_Programa_Acerca_De, false);
    FillMenuFromCommands(App(), *p.ctmContextMenu, hondo, "menuItemClicked", true);
    const TPDAUIEngineElementBox* e = p.ctmContextMenu;
    int niveles = 0;
    while (e->children.Num() > 0) {
        const auto* item = dynamic_cast<const TPDAUIEngineElementBox*>(&e->children[0]);
        if (item == nullptr || item->children.Num() == 0) break;
        const auto& sub = dynamic_cast<const TPDAUIEngineElementMenu&>(item->children[0]);
        EXPECT_FALSE(sub.visible);
        const TPDAUIEngineBorder& borde = sub.borders[TPDAUIEngineElement::kNormal];
        EXPECT_EQ(borde.style, TPDAUIEngineBorder::kSolid);
        EXPECT_EQ(borde.width, 1);
        EXPECT_EQ(borde.colour.color, p.ctmContextMenu->foregrounds[TPDAUIEngineElement::kNormal].color);
        e = &sub;
        ++niveles;
    }
    EXPECT_EQ(niveles, 40);
    p.ctmContextMenu->DeleteAllElements();
}

// A thousand maps are a thousand rows, in the viewer's order.
TEST_F(MapManager, AThousandMaps)
{
    for (int i = 0; i < 1000; ++i) Mapa("\\maps\\m" + std::to_string(1000 + i) + ".map", 2.0 + i * 1e-5);
    ASSERT_EQ(doc->Charts().Mapas().Num(), 1000);
    TPageMenuMapManager p(&App());
    Muestra(p);
    EXPECT_EQ(p.boxElements->children.Num(), 1000);
    for (int i = 0; i < 1000; ++i) EXPECT_NE(p.Mapa_De(&Fila(p, i)), nullptr);
}

// Each element the skin page lacks is reported in order, and the page goes on.
TEST_F(MapManager, MissingElementsAreReported)
{
    Skin_Con("pageMenuMapManager", "<page id=\"pageMenuMapManager\" layout=\"Vertical\"></page>");
    Mapa("\\maps\\Alpha.map", 2.0);
    TPageMenuMapManager p(&App());
    Muestra(p);
    Lines esperado;
    for (const char* id : {"lblTitle", "boxElements", "boxElementTemplate", "ctmContextMenu", "chkViewAllMaps",
                           "btnCancel"})
        esperado.push_back(std::string(": Element '") + id + "' not found in xml");
    EXPECT_EQ(motor->cajas, esperado);
    Orden(p, nullptr, "showContextMenuElements");
    Orden(p, p.btnCancel, "cancel");
    EXPECT_EQ(p.closing, 1);
    EXPECT_EQ(p.resultCode, 0);
}

}  // namespace
