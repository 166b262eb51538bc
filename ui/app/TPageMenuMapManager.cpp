/*
 * Lists the viewer's maps and runs commands on them. Lista asks the viewer for maps and fields and
 * clones one row per map; the table mapas ties each row to its map, and Mapa_De uses it to get
 * from a command's sender back to the map. Menus are filled from comandas, whose entries the menu
 * items point into, so the items have to be deleted before the commands are emptied. After a
 * change the whole list is built again, which makes earlier row pointers invalid. A deletion
 * listener clears the maps that die in between.
 */
#include "ui/app/TPageMenuMapManager.h"

#include <algorithm>

#include "base/TStringNomFitx.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TCampos.h"
#include "data/TComandasVelantis.h"
#include "data/TElementoGPS.h"
#include "data/TValCampo.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/MenuComandas.h"
#include "ui/app/TPageListas.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"

namespace {

// The viewer's list kind of the maps and elevation models.
constexpr int kListaMapas = 0;
// The element flag of a loaded map.
constexpr uint32_t kFlagCargado = 0x40;
// The engine commands that show all indexed maps, or only those under the view.
constexpr int kVerTodosMapas = Command_Mapas_344;
constexpr int kNoVerTodosMapas = Command_Mapas_345;
// The skin units a map's menu ends inside the screen, and the general menu.
constexpr int32_t kMargenMenuMapa = 2;
constexpr int32_t kMargenMenuGeneral = 10;

bool Cargado(const TElementoGPS& e) { return (e.Get_Flags() & kFlagCargado) != 0; }

// The screen's size, the page's when no skin settings are known.
int32_t Ancho_Pantalla(const TPDAUIEngineElementPage& p)
{
    return PDAUISkinSettings ? PDAUISkinSettings->screenWidth : p.width;
}
int32_t Alto_Pantalla(const TPDAUIEngineElementPage& p)
{
    return PDAUISkinSettings ? PDAUISkinSettings->screenHeight : p.height;
}

// v within [lo, hi], lo winning when the range is empty.
int64_t Entre(int64_t v, int64_t lo, int64_t hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

TPageMenuMapManager::TPageMenuMapManager(TSkyrelApp* app) : TPDAUIEngineElementPage(app->uiEngine), app(app)
{
    // Registered with this page as context, so the destructor has to remove the same pair;
    // otherwise a later deletion would call into a page that is gone.
    TElementoGPS::Anyade_Aviso_Borrado(&TPageMenuMapManager::Aviso_Borrado, this);
}

TPageMenuMapManager::~TPageMenuMapManager()
{
    TElementoGPS::Quita_Aviso_Borrado(&TPageMenuMapManager::Aviso_Borrado, this);
    // Members are destroyed before the base class and its children, so items left in the menu
    // would outlive comandas. After Detach the pointer is null and there is nothing to empty.
    if (ctmContextMenu) ctmContextMenu->DeleteAllElements();
}

void TPageMenuMapManager::Detach()
{
    TPDAUIEngineElementPage::Detach();
    // The keys are the rows that the base call has just removed, so they go as well.
    mapas.clear();
    lblTitle = nullptr;
    boxElements = nullptr;
    boxElementTemplate = nullptr;
    ctmContextMenu = nullptr;
    chkViewAllMaps = nullptr;
    btnCancel = nullptr;
}

void TPageMenuMapManager::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                               TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageMenuMapManager");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    boxElements = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxElements");
    boxElementTemplate = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxElementTemplate");
    ctmContextMenu = Elemento_Pagina<TPDAUIEngineElementMenu>(*this, "ctmContextMenu");
    chkViewAllMaps = Elemento_Pagina<TPDAUIEngineElementCheckBox>(*this, "chkViewAllMaps");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    ctmContextMenu->visible = false;
    // The template is only there to be cloned; Anyade_Fila makes each copy visible.
    boxElementTemplate->visible = false;
    const TVisor_VelantisPocket* visor = app->engine.visor;
    // Without a viewer the box is left unticked.
    chkViewAllMaps->checked = visor && visor->ver_todos_mapas != 0;
    Lista();
    // Lista has already put the focus on the first row if there is one, so only the empty list is
    // dealt with here.
    if (mapas.empty()) SetFocus(btnCancel);
}

// The row stays on screen until the next Lista, but Mapa_De now gives null for it, so its commands
// do nothing.
void TPageMenuMapManager::Aviso_Borrado(void* contexto, const TElementoGPS& muerto)
{
    auto* p = static_cast<TPageMenuMapManager*>(contexto);
    for (auto& fila : p->mapas)
        if (fila.second == &muerto) fila.second = nullptr;
}

DString TPageMenuMapManager::Descripcion(const Vector<DString>& textos)
{
    DString out;
    // Starts at 1 because text 0 is the row's title. The texts "Spain", "", "Roads", "12 MB" give
    // "Roads, 12 MB".
    for (int i = 1; i < textos.Num(); ++i) {
        if (textos[i].IsEmpty()) continue;
        if (!out.IsEmpty()) out += ", ";
        out += textos[i];
    }
    return out;
}

// Builds the list from nothing each time, so the focus returns to the first row. Code called from
// a row's command must not use that row or its children after this call, since they are deleted
// here. Without a viewer the list ends up empty.
void TPageMenuMapManager::Lista()
{
    TVisor_VelantisPocket* visor = app->engine.visor;
    TCampos campos;
    DString titulo;
    VectorP<TElementoGPS> lista;
    if (visor) {
        visor->Get_Lista_Elems_Campos(kListaMapas, campos, titulo);
        visor->Get_Lista_Elems(kListaMapas, lista);
    }
    // The table is cleared together with the rows, whose addresses are its keys.
    mapas.clear();
    boxElements->DeleteAllElements();
    // The placeholder that stands for no map while the view is empty is no map of the user's.
    for (int i = 0; i < lista.Num(); ++i)
        if (lista.Existe(i) && !lista[i].Es_Vacio()) Anyade_Fila(lista[i], campos);
    if (boxElements->children.Num() > 0) SetFocus(&boxElements->children[0]);
    Relayout();
    Invalidate();
}

void TPageMenuMapManager::Anyade_Fila(TElementoGPS& mapa, const TCampos& campos)
{
    // If the copy is not a box, the map gets no row and no entry in mapas.
    auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(boxElementTemplate->Clone());
    if (fila == nullptr) return;
    // A row is found through its address in mapas, not by id, so it does not keep the template's.
    fila->id = "";
    fila->visible = true;
    boxElements->AddElement(fila, nullptr, nullptr);
    mapas[fila] = &mapa;

    const bool cargado = Cargado(mapa);
    // Loaded or not, a row raises the same command; OnCommand looks at the map's flag to choose
    // between menu and loading.
    fila->onCommand = "showContextMenu";
    fila->onCommandSound = cargado && PDAUISkinSettings ? PDAUISkinSettings->soundButton : DString();
    // A row that is not loaded shows no change when pressed, and has no sound either.
    if (!cargado) fila->backgrounds[kPressed] = fila->backgrounds[kNormal];

    Vector<DString> textos;
    for (int f = 0; f < campos.Num(); ++f) {
        TValCampo valor;
        // One text per field, empty ones included, so that a text's index stays equal to its
        // field's index and text 0 remains the title.
        mapa.Retorna_Val_Campo_Global(campos[f].campo, valor, true, false);
        textos.Insert(valor.texto);
    }
    // Each child is looked up by name and skipped if absent, so a template may leave out any of
    // them.
    if (auto* img = dynamic_cast<TPDAUIEngineElementImageBox*>(fila->FindElement("imgElementImage")))
        img->image = TPageListas::Icono(mapa, resources);
    if (auto* titulo = dynamic_cast<TPDAUIEngineElementLabel*>(fila->FindElement("lblElementTitle"))) {
        titulo->label = textos.Num() > 0 ? textos[0] : DString();
        // A map whose first field is empty, or a layout without fields, gets a title made from the
        // element's own name.
        if (titulo->label.IsEmpty()) {
            DString nombre;
            mapa.Nom__Elemento(nombre);
            titulo->label = TStringNomFitx(nombre.c_str()).nom_fitx_sinext();
        }
    }
    if (auto* descripcion = dynamic_cast<TPDAUIEngineElementLabel*>(fila->FindElement("lblElementDescription")))
        descripcion->label = Descripcion(textos);
    if (auto* boton = dynamic_cast<TPDAUIEngineElementButton*>(fila->FindElement("btnLoadUnload"))) {
        boton->imageName = "commonCheckBox";
        boton->imagePressed = "commonCheckBoxChecked";
        boton->image = resources.GetImage(boton->imageName.c_str());
        boton->pressedImage = resources.GetImage(boton->imagePressed.c_str());
        boton->down = cargado;
        // The button starts down for a loaded map, and its command names the opposite of the
        // present state.
        boton->onCommand = cargado ? "unloadMap" : "loadMap";
    }
    fila->PrepareFonts();
}

// Climbs from the element through its parents until one is a listed row, so a tap on the button
// inside a row finds the row's map. The menu and other elements outside the rows reach the top and
// give null.
TElementoGPS* TPageMenuMapManager::Mapa_De(const TPDAUIEngineElement* e) const
{
    for (; e != nullptr; e = e->parent) {
        const auto it = mapas.find(e);
        if (it != mapas.end()) return it->second;
    }
    return nullptr;
}

// Needs comandas filled beforehand, as the new items point into it. Items that are all hidden
// count as no menu, and the callers then show nothing.
bool TPageMenuMapManager::Construye_Menu()
{
    ctmContextMenu->DeleteAllElements();
    FillMenuFromCommands(*app, *ctmContextMenu, comandas, "menuItemClicked", true);
    for (int i = 0; i < ctmContextMenu->children.Num(); ++i)
        if (ctmContextMenu->children[i].visible) return true;
    return false;
}

void TPageMenuMapManager::Muestra_Menu(const TRectIG& r)
{
    ctmContextMenu->visible = true;
    ctmContextMenu->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    ShowPopup(ctmContextMenu);
    Invalidate();
}

// Makes the map the viewer's selected element before asking for its commands. The height is
// measured for the preferred width, so the order of the two measurements matters.
void TPageMenuMapManager::Menu_Mapa(TElementoGPS& mapa, int32_t x, int32_t y)
{
    TVisor_VelantisPocket* visor = app->engine.visor;
    if (visor == nullptr) return;
    visor->elemento_select = &mapa;
    // The items point into the commands: they go first.
    ctmContextMenu->DeleteAllElements();
    comandas.Vacia(true);
    visor->Get_Context_Menu_List(kListaMapas, &mapa, comandas);
    if (!Construye_Menu()) return;
    const int32_t w = ctmContextMenu->GetPreferredWidth(-1);
    const int32_t h = ctmContextMenu->GetPreferredHeight(w);
    Muestra_Menu(Rect_Menu_Mapa(x, y, w, h, Ancho_Pantalla(*this), Alto_Pantalla(*this), width, height,
                                kMargenMenuMapa * Escala_Skin()));
}

// Same steps as Menu_Mapa, but with no selected element, so the viewer is asked for the commands
// of the list as a whole.
void TPageMenuMapManager::Menu_General()
{
    TVisor_VelantisPocket* visor = app->engine.visor;
    if (visor == nullptr) return;
    // Clears a map left selected by an earlier Menu_Mapa.
    visor->elemento_select = nullptr;
    ctmContextMenu->DeleteAllElements();
    comandas.Vacia(true);
    visor->Get_Context_Menu_List(kListaMapas, nullptr, comandas);
    if (!Construye_Menu()) return;
    const int32_t w = ctmContextMenu->GetPreferredWidth(-1);
    const int32_t h = ctmContextMenu->GetPreferredHeight(w);
    Muestra_Menu(Rect_Menu_General(w, h, Ancho_Pantalla(*this), Alto_Pantalla(*this), width, height,
                                   kMargenMenuGeneral * Escala_Skin()));
}

// With page and screen both 240 by 320, a 100 by 80 menu at (200, 280) and margin 2: 280 + 80
// passes 320, so the top becomes 320 - 2 - 80 = 238; 200 + 100 passes 240, so the left becomes 240
// - 2 - 100 = 138. The result is (138, 238, 238, 318).
TRectIG TPageMenuMapManager::Rect_Menu_Mapa(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pantalla_w,
                                            int32_t pantalla_h, int32_t pagina_w, int32_t pagina_h, int32_t margen)
{
    // The size is limited first, a negative one becoming 0, since the position is worked out from
    // it. The sums are 64-bit so that a corner near the 32-bit limit cannot overflow.
    const int64_t ancho = Entre(w, 0, std::min(pagina_w, pantalla_w));
    const int64_t alto = Entre(h, 0, std::min(pagina_h, pantalla_h));
    int64_t l = x, t = y;
    if (t + alto > pagina_h) t = int64_t(pantalla_h) - margen - alto;
    if (l + ancho > pagina_w) l = int64_t(pantalla_w) - margen - ancho;
    // Covers what the shifts leave open: a negative corner moves to 0, and so does a menu that
    // fills the screen and was shifted by the margin.
    l = Entre(l, 0, pantalla_w - ancho);
    t = Entre(t, 0, pantalla_h - alto);
    return TRectIG(int32_t(l), int32_t(t), int32_t(l + ancho), int32_t(t + alto));
}

// With page and screen both 240 by 320, a 100 by 80 menu gets left (240 - 100) / 2 = 70 and top
// (320 - 80) / 2 = 120, that is (70, 120, 170, 200). A centred menu cannot pass a page as large as
// the screen, so the corrections matter only for a smaller page.
TRectIG TPageMenuMapManager::Rect_Menu_General(int32_t w, int32_t h, int32_t pantalla_w, int32_t pantalla_h,
                                               int32_t pagina_w, int32_t pagina_h, int32_t margen)
{
    const int64_t tope_w = std::max(0, std::min(pagina_w, pantalla_w));
    int64_t ancho = Entre(w, 0, tope_w);
    const int64_t alto = Entre(h, 0, std::min(pagina_h, pantalla_h));
    int64_t l = (int64_t(pantalla_w) - ancho) / 2;
    int64_t t = (int64_t(pantalla_h) - alto) / 2;
    if (t + alto > pagina_h) t = int64_t(pantalla_h) - margen - alto;
    if (l + ancho > pagina_w) {
        ancho = Entre(int64_t(pantalla_w) - margen, 0, tope_w);
        l = (int64_t(pantalla_w) - ancho) / 2;
    }
    l = Entre(l, 0, pantalla_w - ancho);
    t = Entre(t, 0, pantalla_h - alto);
    return TRectIG(int32_t(l), int32_t(t), int32_t(l + ancho), int32_t(t + alto));
}

// lParam carries x and wParam y. Without a sender or a parent there is nothing to convert from,
// and the numbers are returned as they came.
TPointIG TPageMenuMapManager::Punto_Pagina(const TPDAUIEngineCommand& c) const
{
    TPDAUIEngineElement* e = c.sender;
    if (e == nullptr || e->parent == nullptr) return TPointIG(c.lParam, c.wParam);
    TRectIG r;
    e->GetAbsoluteRect(r);
    // A key raises the command without a point: the element's corner.
    if (c.lParam == 0 && c.wParam == 0) return TPointIG(r.left, r.top);
    // Taking off the element's own offset makes the point relative to the element, and its
    // absolute corner is then added. With an absolute left of 30, a left of 10 in the parent and
    // lParam 15, x is 30 + 15 - 10 = 35.
    return TPointIG(int32_t(int64_t(r.left) + c.lParam - e->left), int32_t(int64_t(r.top) + c.wParam - e->top));
}

void TPageMenuMapManager::OnCommand(TPDAUIEngineCommand& c)
{
    TVisor_VelantisPocket* visor = app->engine.visor;
    // Accepted without action, because Load has already filled the list; without this branch the
    // command would be marked as not handled.
    if (c.name == "load") {
    } else if (c.name == "showContextMenu") {
        TElementoGPS* mapa = Mapa_De(c.sender);
        // A null map also means one deleted since the list was built.
        if (mapa == nullptr || visor == nullptr) return;
        if (Cargado(*mapa)) {
            const TPointIG punto = Punto_Pagina(c);
            Menu_Mapa(*mapa, punto.x, punto.y);
        } else {
            visor->Load_Unload_Element(kListaMapas, mapa);
            Lista();
        }
    } else if (c.name == "loadMap" || c.name == "unloadMap") {
        TElementoGPS* mapa = Mapa_De(c.sender);
        if (mapa == nullptr || visor == nullptr) return;
        // Both names make the same call, which is not told whether to load or unload.
        visor->Load_Unload_Element(kListaMapas, mapa);
        Lista();
    } else if (c.name == "moveUpMap" || c.name == "moveDownMap") {
        TElementoGPS* mapa = Mapa_De(c.sender);
        if (mapa == nullptr || visor == nullptr) return;
        // The step is -1 for up and 1 for down in the viewer's order, which the rebuilt list then
        // follows.
        visor->Desplaza_Orden_Elements(kListaMapas, mapa, c.name == "moveUpMap" ? -1 : 1);
        Lista();
    } else if (c.name == "showContextMenuElements") {
        Menu_General();
    } else if (c.name == "menuItemClicked") {
        auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(c.sender);
        // Only a menu item with a command behind it can be run; any other sender is ignored.
        if (item == nullptr || item->comanda == nullptr) return;
        // The menu closes before the command runs, so it does not stay over a page that the
        // command may open.
        HideAllPopups();
        // The item may go with a refill: its command and text are taken first.
        const int comanda = int(item->comanda->comanda);
        const DString param = item->comanda->param;
        TPDAUIEngineCommand fin(this, "menuItemClickedEnd");
        // Set only while the call runs. An answer that arrives during it is ignored by
        // "menuItemClickedEnd", and the return value decides on the refill, so the list is not
        // built twice for one command.
        ejecutando = true;
        const int hecho = app->ExecuteCommand(comanda, &fin, -1, param.c_str());
        ejecutando = false;
        if (hecho) Lista();
    } else if (c.name == "menuItemClickedEnd") {
        // A page the command opened answers later; an immediate answer is the command's return.
        if (!ejecutando && c.answer != 0) Lista();
    } else if (c.name == "checkUncheckViewAlMaps") {
        // Read from the check box as it stands when the command arrives: ticked asks for all maps,
        // unticked for those under the view.
        app->ExecuteCommand(chkViewAllMaps->checked ? kVerTodosMapas : kNoVerTodosMapas, nullptr);
        Lista();
    } else if (c.name == "cancel") {
        // The page has no result to hand back, so it closes with 0 here.
        Close(0);
    } else {
        c.handled = 0;
    }
}
