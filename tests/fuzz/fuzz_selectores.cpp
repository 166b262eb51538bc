// The field selector pages over the settings they read: byte 0 chooses the page (bit 7: the single
// layout's, else the data panels' with the rest of the byte as the initial panel); the bytes after
// it up to the first NUL are the setting (the panels' text of gps.ini, or the layout's field
// list), and each byte after the NUL is one edit: the command (its value modulo 5: tick, untick,
// up, down, the next panel) on the row of the rest of the byte. Nothing may break the page;
// "ok" writes a panel setting that reads back to as many panels as the page showed, each list
// as the page left it, or a layout that reads back to the fields the page chose.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "PaginasFuzz.h"
#include "base/TConfig.h"
#include "ui/app/PanelesDatos.h"
#include "ui/app/TPageSelectorCampos.h"
#include "ui/app/TPageSelectorPolivalentDataFields.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"

namespace {

// The pages' application, once per process; its engine never starts and its message boxes
// answer at once.
class AppFuzz : public fuzz::AppPaginas {
public:
    int ShowMessageBox(const char*, const char*, int, int) override { return 1; }
};


// The row template both pages share, as the shipped skin gives it.
constexpr char kPagina[] =
    "<page id=\"%s\" layout=\"Vertical\"><combobox id=\"cbbPanels\" onCommand=\"panelChanged\" />"
    "<box id=\"boxElements\" layout=\"VerticalScroll\" flex=\"1\" />"
    "<box id=\"boxElementTemplate\" layout=\"Horizontal\" visible=\"false\"><checkbox id=\"chkElement\" />"
    "<button id=\"btnMoveUp\" onCommand=\"moveUp\" /><button id=\"btnMoveDown\" onCommand=\"moveDown\" /></box></page>";

const char* const kOrdenes[] = {"fieldChecked", "fieldUnchecked", "moveUp", "moveDown"};

// The page file of that name.
void Escribe_Pagina(const char* nombre)
{
    std::string xml(kPagina);
    xml.replace(xml.find("%s"), 2, nombre);
    fuzz::Escribe((std::string("skins\\default\\") + nombre + ".xml").c_str(),
                  reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
}

// The element of row i of the page's list for the command: its check box, or a button.
TPDAUIEngineElement* Elemento_Fila(TPageSelectorFilas& p, size_t i, const char* orden)
{
    if (p.boxElements == nullptr || p.boxElements->children.Num() == 0) return nullptr;
    auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(&p.boxElements->children[int(i % size_t(p.boxElements->children.Num()))]);
    if (fila == nullptr) return nullptr;
    const std::string o(orden);
    return fila->FindElement(o == "moveUp" ? "btnMoveUp" : o == "moveDown" ? "btnMoveDown" : "chkElement");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size < 1) return 0;
    static AppFuzz* app = new AppFuzz();
    static auto* motor = new fuzz::MotorPaginas();
    app->uiEngine = motor;
    motor->skinsFolder = fuzz::Nombre("skins").c_str();
    motor->skinName = "default";
    motor->defaultSkinName = "default";
    const bool disposicion = (data[0] & 0x80) != 0;
    size_t fin = 1;
    while (fin < size && data[fin] != 0) ++fin;
    const std::string ajuste(reinterpret_cast<const char*>(data) + 1, fin - 1);
    if (disposicion)
        Config->TiempoReal.Campos_Status_MovingMap2_Land = ajuste.c_str();
    else
        Config->TiempoReal.Campos_Status_MovingMap_OnOffRoad = ajuste.c_str();
    Escribe_Pagina(disposicion ? "pageSelectorCampos" : "pageSelectorPolivalentDataFields");

    fuzz::PaginaFondo fondo(motor);
    motor->pageStack.Inserta_En(&fondo);
    std::unique_ptr<TPageSelectorFilas> page;
    if (disposicion)
        page = std::make_unique<TPageSelectorCampos>(app, 2);
    else
        page = std::make_unique<TPageSelectorPolivalentDataFields>(app, data[0] & 0x7F);
    motor->ShowPage(page.get());
    auto* paneles = dynamic_cast<TPageSelectorPolivalentDataFields*>(page.get());
    for (size_t i = fin + 1; i < size; ++i) {
        const int orden = data[i] % 5;
        if (orden == 4) {
            if (paneles && paneles->cbbPanels->list->items.Num() > 0) {
                paneles->cbbPanels->SetSelectedIndex((paneles->cbbPanels->GetSelectedIndex() + 1) %
                                                     paneles->cbbPanels->list->items.Num());
                paneles->RaiseCommand("panelChanged");
            }
            continue;
        }
        TPDAUIEngineElement* e = Elemento_Fila(*page, data[i] / 5, kOrdenes[orden]);
        TPDAUIEngineCommand c(e, kOrdenes[orden]);
        page->OnCommand(c);
    }
    std::vector<std::string> listas;
    if (paneles)
        for (int i = 0; i < paneles->cbbPanels->list->items.Num(); ++i)
            listas.push_back(paneles->cbbPanels->list->items[i].description.c_str());
    std::vector<TEnumCampo> elegidos;
    if (auto* campos = dynamic_cast<TPageSelectorCampos*>(page.get()))
        for (int i = 0; i < campos->selected.Num(); ++i) elegidos.push_back(campos->selected[i].campo);
    page->RaiseCommand("ok");
    if (paneles) {
        const std::vector<TPanelDatos> leidos =
            Lee_Paneles(DString(Config->TiempoReal.Campos_Status_MovingMap_OnOffRoad).c_str());
        // A piece of a name alone reads as no panel; every item the page showed held a list.
        size_t con_lista = 0;
        for (const TPanelDatos& p : leidos) con_lista += p.conLista;
        if (leidos.size() != listas.size() || con_lista != listas.size()) __builtin_trap();
        for (size_t i = 0; i < listas.size(); ++i)
            if (leidos[i].lista != listas[i]) __builtin_trap();
    } else {
        TCampos leidos;
        app->engine.GetCamposData(leidos, 2);
        // A layout left empty reads as the single field 3.
        if (elegidos.empty()) elegidos.push_back(3);
        if (leidos.Num() != int(elegidos.size())) __builtin_trap();
        for (size_t i = 0; i < elegidos.size(); ++i)
            if (leidos[int(i)].campo != elegidos[i]) __builtin_trap();
    }
    motor->pageStack.Vacia(false);
    page.reset();
    fuzz::Vacia();
    return 0;
}
