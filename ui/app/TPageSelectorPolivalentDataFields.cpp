/*
 * Edits the field lists of several panels, with the combo box items as the working copy. Load
 * splits the setting into items; each edit takes the selected item's list from Lista, changes it
 * and hands it to Pon_Lista, which stores it and rebuilds the rows. On "ok" Ajuste joins the items
 * into one text again. Rows are tagged with the field itself, not its position, and piezas leads
 * from an item back to its panel's index in the setting, which differs once a panel without a list
 * has been skipped.
 */
#include "ui/app/TPageSelectorPolivalentDataFields.h"

#include <algorithm>
#include <limits>

#include "base/TConfig.h"
#include "data/TCampos.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/PanelesDatos.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The language texts the first three panels show under, whatever their stored names.
const char* const kNombresPaneles[] = {"{R161}", "{R137}", "{R138}"};

// The last position of the field in the list; -1 when absent.
int32_t Ultima_Posicion(const std::vector<int32_t>& campos, int32_t campo)
{
    // The test compares i and then lowers it, so the body runs from size - 1 down to 0 and an
    // empty list is never entered. In 5, 7, 5 the field 5 gives 2.
    for (size_t i = campos.size(); i-- > 0;)
        if (campos[i] == campo) return int32_t(i);
    return -1;
}

}  // namespace

TPageSelectorPolivalentDataFields::TPageSelectorPolivalentDataFields(TSkyrelApp* app, int32_t initialPanel)
    : TPageSelectorFilas(app), initialPanel(initialPanel)
{
}

int32_t TPageSelectorPolivalentDataFields::Panel_De_Texto(const char* text)
{
    if (text == nullptr || *text == 0) return 0;
    int64_t n = 0;
    for (const char* c = text; *c; ++c) {
        // One character that is not a digit rejects the whole text: "12a" gives 0, not 12.
        if (*c < '0' || *c > '9') return 0;
        n = n * 10 + (*c - '0');
        // Testing after each digit keeps n well inside 64 bits however long the text is:
        // "2147483647" is accepted, "2147483648" gives 0.
        if (n > std::numeric_limits<int32_t>::max()) return 0;
    }
    return int32_t(n);
}

void TPageSelectorPolivalentDataFields::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                                             TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageSelectorPolivalentDataFields");
    cbbPanels = Elemento_Pagina<TPDAUIEngineElementComboBox>(*this, "cbbPanels");
    Busca_Lista();

    // The panels with a list, each under its shown name, the list as stored.
    cbbPanels->list->ClearItems();
    piezas.clear();
    const std::vector<TPanelDatos> paneles =
        Lee_Paneles(Config ? DString(Config->TiempoReal.Campos_Status_MovingMap_OnOffRoad).c_str() : "");
    int32_t inicial = 0;
    for (size_t i = 0; i < paneles.size(); ++i) {
        if (!paneles[i].conLista) continue;
        std::string nombre = paneles[i].nombre;
        // The fixed names go by the index in the setting, not by the item's position, so a skipped
        // panel does not shift them.
        if (i < std::size(kNombresPaneles) && app->uiEngine)
            nombre = app->uiEngine->Translate(DString(kNombresPaneles[i])).c_str();
        std::replace(nombre.begin(), nombre.end(), '!', ' ');
        TPDAUIEngineElementListBox::ListBoxItem& item = cbbPanels->list->AddItem();
        item.text = nombre.c_str();
        item.description = paneles[i].lista.c_str();
        // Turns a panel index into an item position: with lists in panels 0, 1 and 3, an
        // initialPanel of 3 gives 2. A panel without a list never matches, which leaves item 0.
        if (int32_t(i) == initialPanel) inicial = int32_t(piezas.size());
        piezas.push_back(int32_t(i));
    }
    if (piezas.empty()) return;
    cbbPanels->SetSelectedIndex(inicial);
    // Called directly, so the rows are built by the time Load returns.
    TPDAUIEngineCommand cambio(this, "panelChanged");
    OnCommand(cambio);
}

std::vector<int32_t> TPageSelectorPolivalentDataFields::Lista() const
{
    const int32_t i = cbbPanels ? cbbPanels->GetSelectedIndex() : -1;
    if (i < 0) return {};
    return Lee_Campos(cbbPanels->list->items[i].description.c_str());
}

void TPageSelectorPolivalentDataFields::Pon_Lista(const std::vector<int32_t>& campos, int32_t foco)
{
    const int32_t i = cbbPanels ? cbbPanels->GetSelectedIndex() : -1;
    if (i < 0) return;
    // The item must be written first, because Muestra_Panel reads the list back from it.
    cbbPanels->list->items[i].description = Escribe_Campos(campos).c_str();
    Muestra_Panel(foco);
}

void TPageSelectorPolivalentDataFields::Muestra_Panel(int32_t foco)
{
    cbbPanels->SetSelectedIndex(cbbPanels->GetSelectedIndex());
    const std::vector<int32_t> campos = Lista();
    Vacia_Filas();
    TPDAUIEngineElementCheckBox* enfocado = nullptr;
    const int32_t n = int32_t(campos.size());
    for (int32_t i = 0; i < n; ++i) {
        // A field listed twice gives two rows with the same tag; a move then acts on its last
        // occurrence and an untick on all of them.
        TPDAUIEngineElementCheckBox* chk = Anyade_Fila(campos[i], true, i > 0, i < n - 1, campos[i]);
        // The last occurrence, the one a move moves.
        if (campos[i] == foco) enfocado = chk;
    }
    fieldCount = n;
    TCampos disponibles;
    disponibles.Set_Campos_Disponibles_MovingMap();
    disponibles.ReordenaAlpha(0, disponibles.Num() - 1);
    for (int32_t j = 0; j < disponibles.Num(); ++j) {
        const TEnumCampo campo = disponibles[j].campo;
        if (std::find(campos.begin(), campos.end(), campo) != campos.end()) continue;
        TPDAUIEngineElementCheckBox* chk = Anyade_Fila(campo, false, false, false, campo);
        if (campo == foco) enfocado = chk;
    }
    Termina_Lista(enfocado);
}

std::string TPageSelectorPolivalentDataFields::Ajuste() const
{
    std::string s;
    if (cbbPanels == nullptr) return s;
    for (int32_t i = 0; i < cbbPanels->list->items.Num(); ++i) {
        std::string nombre = cbbPanels->list->items[i].text.c_str();
        if (!nombre.empty() && nombre.back() == ' ') {
            // Several trailing blanks become a single "!". For a name of blanks only, the search
            // finds nothing, npos + 1 wraps to 0 and the whole name is erased, leaving "!".
            nombre.erase(nombre.find_last_not_of(' ') + 1);
            nombre += '!';
        }
        if (i) s += ';';
        s += nombre + ':' + cbbPanels->list->items[i].description.c_str();
    }
    return s;
}

void TPageSelectorPolivalentDataFields::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load") return;
    if (c.name == "panelChanged") {
        Muestra_Panel(-1);
        return;
    }
    if (c.name == "ok") {
        if (Config) Config->TiempoReal.Campos_Status_MovingMap_OnOffRoad = Ajuste().c_str();
        app->dataPanelsChanged = true;
        Close(1);
        return;
    }
    if (c.name == "cancel") {
        Close(0);
        return;
    }
    const bool edicion =
        c.name == "fieldChecked" || c.name == "fieldUnchecked" || c.name == "moveUp" || c.name == "moveDown";
    if (!edicion) {
        c.handled = 0;
        return;
    }
    const int32_t campo = Etiqueta(c.sender);
    const int32_t panel = cbbPanels ? cbbPanels->GetSelectedIndex() : -1;
    // A sender outside the rows has tag -1 and stops here, with the command not marked as
    // unhandled.
    if (campo <= 0 || panel < 0) return;
    std::vector<int32_t> campos = Lista();
    if (c.name == "fieldChecked") {
        // The limit belongs to panel 0 of the setting, whichever item shows it. With three fields
        // a fourth is refused, while a stored list that is already longer is left as it is.
        if (piezas[size_t(panel)] == 0 && int32_t(campos.size()) >= kMaxCamposTira) {
            const DString texto = app->uiEngine ? app->uiEngine->Translate(DString("{R160}")) : DString("{R160}");
            app->ShowMessageBox(texto.c_str(), "", 0, 0);
            // The tick the tap gave the row goes back.
            Muestra_Panel(campo);
            return;
        }
        campos.push_back(campo);
        Pon_Lista(campos, campo);
    } else if (c.name == "fieldUnchecked") {
        // Removes every occurrence: 5, 7, 5 without 5 leaves 7.
        campos.erase(std::remove(campos.begin(), campos.end(), campo), campos.end());
        Pon_Lista(campos, -1);
    } else {
        const int32_t p = Ultima_Posicion(campos, campo);
        const int32_t q = c.name == "moveUp" ? p - 1 : p + 1;
        // An arrow key on an unticked row gets here with p = -1. "moveDown" then makes q 0, which
        // looks valid, so p needs its own test.
        if (p < 0 || q < 0 || q >= int32_t(campos.size())) return;
        std::swap(campos[size_t(p)], campos[size_t(q)]);
        Pon_Lista(campos, campo);
    }
}
