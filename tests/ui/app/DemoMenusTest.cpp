// The demonstration's menus in process: the entries of the shipped main menu's Data and Files
// sub-menus, run through ExecuteCommand over the demo GPX as the run command opens it, each open
// the page it names with what it should show; a new element saved through the picker page,
// driven by pen and keys, whose file the engine writes; and the second menu's destination pages
// over the demo's destinations.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ProgramaEnProceso.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "data/TComandasVelantis.h"
#include "data/TListaGeoCodes.h"
#include "data/TVectorComandas.h"
#include "platform/messages/Messages.h"
#include "platform/window/Window.h"
#include "tracks/TVolGPS.h"
#include "ui/app/TPageArbolDeDatos.h"
#include "ui/app/TPageFileOpen.h"
#include "ui/app/TPageListas.h"
#include "ui/app/TPageMenuHistoric.h"
#include "ui/app/TPageMenuMyDestinations.h"
#include "ui/app/TPageProperties.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"

namespace {

// The program over the demonstration's settings with the demo GPX open, the main page on the
// stack, its track selected as a tap on it would.
struct Demo : Programa {
    static std::string Ajustes()
    {
        std::ifstream in(ORVEX_SOURCE_DIR "/data/demo/gps.ini", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    Demo() : Programa(Ajustes(), u"\\OrvexSkyrel\\demo.gpx", true)
    {
        std::filesystem::copy_file(ORVEX_SOURCE_DIR "/data/demo/demo.gpx", entorno.top + "/data/demo.gpx");
    }
    void Arranca()
    {
        EXIGE(app->Init());
        EXIGE(app->engine.datos->vuelos.elementos.Num() == 1);
        Pon_Pagina_Principal();
        app->mainPage->Relayout();
        app->engine.visor->elemento_select = &app->engine.datos->vuelos.elementos[0];
    }
    // The item of the shipped main menu with that command, in any sub-menu; null when none.
    static const TItemComanda* Item(const TVectorComandas& m, int comanda)
    {
        for (int i = 0; i < m.Num(); ++i) {
            if (m[i].submenu) {
                if (const TItemComanda* it = Item(*m[i].submenu, comanda)) return it;
            } else if (m[i].comanda == comanda) {
                return &m[i];
            }
        }
        return nullptr;
    }
    // Runs the menu item's command as the main page's menu does, with its text.
    void Ejecuta(int comanda)
    {
        const TItemComanda* it = Item(*Menu_Comandas, comanda);
        EXIGE(it != nullptr);
        app->ExecuteCommand(comanda, nullptr, -1, it->param.c_str());
    }
    // The page on top, closed by its "cancel" command and taken off the stack.
    void Cierra(TPDAUIEngineElementPage* page)
    {
        page->RaiseCommand("cancel");
        EXIGE(page->closing);
        EXIGE(app->uiEngine->ClosePage(page, true));
        EXIGE(Arriba() == app->mainPage);
    }
    void Envia(uint32_t mensaje, uintptr_t w = 0, intptr_t l = 0) { plat::SendMessageW(app->mainWindow, mensaje, w, l); }
    // A tap at the centre of the element.
    void Toca(TPDAUIEngineElement& e)
    {
        TRectIG r;
        e.GetAbsoluteRect(r);
        const intptr_t punto = plat::MakePointLParam((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Envia(plat::WM_LBUTTONDOWN, 1, punto);
        Envia(plat::WM_LBUTTONUP, 0, punto);
    }
    // A tap at the centre of row i of the list, scrolled to it first.
    void Toca_Fila(TPDAUIEngineElementListBox& l, int i)
    {
        l.EnsureItemVisible(i);
        TRectIG r;
        l.GetAbsoluteRect(r);
        const int y = r.top + l.padding.top - l.scrollBar.position + i * l.Row() + l.Row() / 2;
        Envia(plat::WM_LBUTTONDOWN, 1, plat::MakePointLParam(r.left + 10, y));
        Envia(plat::WM_LBUTTONUP, 0, plat::MakePointLParam(r.left + 10, y));
    }
    void Tecla(int key)
    {
        Envia(plat::WM_KEYDOWN, uintptr_t(key));
        Envia(plat::WM_KEYUP, uintptr_t(key));
    }
};

std::string S(const DString& d) { return d.c_str(); }

bool Tiene(const std::vector<std::string>& filas, const std::string& texto)
{
    return std::find(filas.begin(), filas.end(), texto) != filas.end();
}

// One menu entry: its command and what the page it opens must show.
struct CasoMenu {
    int comanda;
    std::function<bool(TPDAUIEngineElementPage&, Demo&)> muestra;
};

// The lists page of the document's list with that many rows, in mode 0 without end command.
std::function<bool(TPDAUIEngineElementPage&, Demo&)> Lista(int32_t kind, int filas)
{
    return [=](TPDAUIEngineElementPage& page, Demo& d) {
        auto* l = dynamic_cast<TPageListas*>(&page);
        return l && l->kind == kind && l->mode == 0 && l->endCommand.name.IsEmpty() && l->lstItems &&
               l->lstItems->items.Num() == filas && l->hijos.Num() == filas &&
               (filas == 0 || &l->hijos[0] == &d.app->engine.datos->vuelos.elementos[0]);
    };
}

// The options of options.cxml: a properties page in mode 0 over the options tree, with rows.
bool Opciones(TPageProperties* p, Demo& d)
{
    return p && p->mode == 0 && p->elemento == d.app->engine.visor->arbol_opciones.get() && p->campos.Num() > 0;
}

// Each entry in turn: the page it opens is on top showing what it should, and closes.
void Recorre_Menus()
{
    Demo d;
    d.Arranca();
    TElementoGPS* track = &d.app->engine.datos->vuelos.elementos[0];
    const CasoMenu casos[] = {
        // The data tree of the viewer: the root row, expanded, and the demo track somewhere below.
        {Command_Vistas_Arbol_Datos,
         [&](TPDAUIEngineElementPage& page, Demo& dm) {
             auto* a = dynamic_cast<TPageArbolDeDatos*>(&page);
             if (!a || a->root != static_cast<TElementoGPS*>(dm.app->engine.visor)) return false;
             if (a->lstItems->items.Num() < 2 || a->lstItems->items[0].userData != a->root) return false;
             // Expanding the track's ancestors from the root down reaches its row.
             std::vector<TElementoGPS*> arriba;
             for (TElementoGPS* e = track->GetPadre(); e && e != a->root; e = e->GetPadre()) arriba.insert(arriba.begin(), e);
             for (TElementoGPS* e : arriba) a->Expand(e);
             return a->Fila_De(track) > 0;
         }},
        {Command_Vuelos_702, Lista(1, 1)},
        {Command_Rutas_802, Lista(3, 0)},
        {Command_Waypoints_405, Lista(2, 0)},
        // The selected row's properties: the track's own fields, mode 0, its name in the header.
        {Command_Vistas_151,
         [&](TPDAUIEngineElementPage& page, Demo&) {
             auto* p = dynamic_cast<TPageProperties*>(&page);
             TCampos propios;
             track->Obten_Campos_Props(propios);
             return p && p->mode == 0 && p->elemento == track && p->campos.Num() == propios.Num() &&
                    !p->lblElementTitle->label.IsEmpty();
         }},
        {Command_Archivo_Opciones,
         [](TPDAUIEngineElementPage& page, Demo& dm) { return Opciones(dynamic_cast<TPageProperties*>(&page), dm); }},
        {Command_Archivo_561,
         [](TPDAUIEngineElementPage& page, Demo& dm) { return Opciones(dynamic_cast<TPageProperties*>(&page), dm); }},
        // The GPS options: the tree's first page.
        {Command_GPS_Opciones,
         [](TPDAUIEngineElementPage& page, Demo& dm) {
             auto* p = dynamic_cast<TPageProperties*>(&page);
             return p && p->mode == 0 && p->elemento != nullptr && p->campos.Num() > 0 &&
                    dm.app->engine.visor->arbol_opciones != nullptr;
         }},
        // The open picker: Backspace up to the root, a tap on the program folder's row and on its
        // "demo" folder's, and the GPX type chosen, list the demo GPX there.
        {Command_Archivo_554,
         [](TPDAUIEngineElementPage& page, Demo& dm) {
             auto* f = dynamic_cast<TPageFileOpen*>(&page);
             if (!f) return false;
             for (int i = 0; i < 4 && S(f->Carpeta()) != "\\"; ++i) dm.Tecla(8);
             const auto filas = [f] {
                 std::vector<std::string> nombres;
                 for (int i = 0; i < f->Nombres().Num(); ++i) nombres.push_back(S(f->Nombres()[i]));
                 return nombres;
             };
             for (const char* carpeta : {"OrvexSkyrel", "demo"}) {
                 const std::vector<std::string> ahora = filas();
                 const auto fila = std::find(ahora.begin(), ahora.end(), carpeta);
                 if (fila == ahora.end()) return false;
                 dm.Toca_Fila(*f->lstElements, int(fila - ahora.begin()));
             }
             Vector<DString> descripciones, patrones;
             TPageFileOpen::Tipos_Filtro(f->peticion.filtro, descripciones, patrones);
             int gpx = -1;
             for (int i = 0; i < patrones.Num() && gpx < 0; ++i)
                 if (S(patrones[i]).find("*.GPX") != std::string::npos) gpx = i;
             if (gpx < 0) return false;
             f->cbbFileType->SetSelectedIndex(gpx);
             f->RaiseCommand("fileTypeChanged");
             return S(f->Carpeta()) == "\\OrvexSkyrel\\demo\\" && Tiene(filas(), "demo.gpx");
         }},
        // Save as of the selected track: the picker in a save mode with the track's name.
        {Command_Archivo_582,
         [](TPDAUIEngineElementPage& page, Demo&) {
             auto* f = dynamic_cast<TPageFileOpen*>(&page);
             return f && f->txtFile && S(f->txtFile->text).find("demo") == 0;
         }},
    };
    for (const CasoMenu& c : casos) {
        d.Ejecuta(c.comanda);
        TPDAUIEngineElementPage* page = d.Arriba();
        EXIGE(page != d.app->mainPage);
        if (!c.muestra(*page, d)) {
            std::fprintf(stderr, "command %d: not the page it should open\n", c.comanda);
            std::_Exit(1);
        }
        d.Cierra(page);
    }
    EXIGE(d.cajas.Boxes().empty());
}

TEST(DemoMenus, TheDataAndFilesEntriesOpenTheirPages)
{
    EN_HIJO({ Recorre_Menus(); });
}

// A new waypoint list has no file: saving it asks its name through the picker page, which the
// user answers by typing a name and tapping OK; the engine, waiting for the answer (the request
// left the caller-reads flag 0), writes the file and ends its pending save.
TEST(DemoMenus, ANewElementIsSavedThroughThePicker)
{
    EN_HIJO({
        Demo d;
        d.Arranca();
        TBalizas* lista = d.app->engine.datos->Get_Balizas_Usuario();
        auto* b = new TBaliza(lista);
        lista->Anyade_Baliza(b);
        lista->Nombre_Auto(*b);
        lista->TeModifique();
        EXIGE(!lista->Es_Vacio());
        d.app->ExecuteCommand(Command_Waypoints_406, nullptr);
        auto* f = dynamic_cast<TPageFileOpen*>(d.Arriba());
        EXIGE(f != nullptr && f->txtFile && f->btnOk);
        EXIGE(d.app->engine.visor->tipo_dialogo != TVisor_Velantis_Comun::kPilaNada);
        // The proposed name cleared and "mine" typed into the name box, then OK tapped.
        d.Toca(*f->txtFile);
        d.Tecla(35);  // End
        for (int i = f->txtFile->text.strlen(); i > 0; --i) d.Tecla(8);
        EXIGE(f->txtFile->text.IsEmpty());
        for (char c : std::string("mine")) d.Envia(plat::WM_CHAR, uintptr_t(c));
        d.Toca(*f->btnOk);
        EXIGE(f->closing == 1);
        // The engine adds the type's extension to a name given without one.
        EXIGE(S(f->Ruta()) == "\\My Documents\\orvex-data\\mine");
        EXIGE(d.app->uiEngine->ClosePage(f, true));
        EXIGE(d.app->engine.visor->tipo_dialogo == TVisor_Velantis_Comun::kPilaNada);
        EXIGE(std::filesystem::exists(d.entorno.top + "/docs/orvex-data/mine.WPT"));
        EXIGE(!lista->Modificado());
        std::ifstream in(d.entorno.top + "/docs/orvex-data/mine.WPT", std::ios::binary);
        const std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXIGE(!b->nombre_baliza.IsEmpty() && texto.find(b->nombre_baliza.c_str()) != std::string::npos);
    });
}

// The second menu's destination entries over the demo's saved and recent destinations, copied
// into the data folder as the run command copies them: the history lists the three recent places
// newest first, the saved destinations the home first and the three others; a tap on a saved one
// goes there, which puts it at the top of the history.
TEST(DemoMenus, TheSecondMenuOpensTheDemosDestinations)
{
    EN_HIJO({
        Demo d;
        for (const char* f : {"MyDestinations.gwpt", "historics.gwpt"})
            std::filesystem::copy_file(std::string(ORVEX_SOURCE_DIR "/data/demo/") + f, d.entorno.top + "/data/" + f);
        d.Arranca();
        EXIGE(d.app->engine.menu2 != nullptr);
        for (int comanda : {Command_MovingMap_Historico, Command_MovingMap_MyDestinations}) {
            const TItemComanda* it = Demo::Item(*d.app->engine.menu2, comanda);
            EXIGE(it != nullptr);
            d.app->ExecuteCommand(comanda, nullptr, -1, it->param.c_str());
        }
        auto* favoritos = dynamic_cast<TPageMenuMyDestinations*>(d.Arriba());
        EXIGE(favoritos != nullptr && favoritos->lstItems->items.Num() == 4);
        EXIGE(favoritos->lstItems->items[0].image == favoritos->resources.GetImage("commonHome"));
        EXIGE(S(favoritos->lstItems->items[1].text) == "Car park");
        d.Toca_Fila(*favoritos->lstItems, 2);
        EXIGE(favoritos->closing == 1 && S(favoritos->elegido.label) == "Mountain hut");
        EXIGE(d.app->uiEngine->ClosePage(favoritos, true));
        auto* historia = dynamic_cast<TPageMenuHistoric*>(d.Arriba());
        EXIGE(historia != nullptr && historia->lstItems->items.Num() == 3);
        EXIGE(S(historia->lstItems->items[0].text).find("Start of the walk") != std::string::npos);
        TListaGeoCodes* recientes = d.app->engine.GetListaBalizasHistorics();
        EXIGE(recientes->lista.Num() == 3 && S(recientes->lista[0].label) == "Mountain hut");
        d.Cierra(historia);
        EXIGE(d.cajas.Boxes().empty());
    });
}

}  // namespace
