/*
 * Lists the subfolders along a path as rows of an indented tree and lets the user move through it.
 * The current folder is the one state that matters: a tapped row or the parent command replaces
 * it, and Refresca then rebuilds the label, the rows and the selection from it. Arbol calls itself
 * once for each level and adds a path to rutas with every list row, so the two share their indexes
 * and must be emptied together.
 */
#include "ui/app/TPageFolderOpen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/app/ElementosPagina.h"
#include "ui/app/TPageFileOpen.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"

int32_t Filas_Que_Caben(const TPDAUIEngineElementListBox& l)
{
    // The border is taken off twice, for top and bottom. With height 200, border 1, paddings of 4
    // and rows of 32, the interior is 190 and 5 whole rows fit; a list too low for one row still
    // counts as 1.
    const TPDAUIEngineBorder& b = l.borders[TPDAUIEngineElement::kNormal];
    const int64_t interior = int64_t(l.height) - 2 * int64_t(b.width) - l.padding.top - l.padding.bottom;
    return int32_t(std::max<int64_t>(1, interior / l.Row()));
}

int32_t Ultima_Fila_Hija(const TPDAUIEngineElementListBox& l, int32_t fila)
{
    const int32_t caben = Filas_Que_Caben(l);
    const int32_t nivel = l.items[fila].indent;
    // The limit keeps the parent row on show after scrolling to the result: from row 3 with 5 rows
    // fitting, it goes no further than row 6. The first row that is not deeper than the parent
    // ends the run sooner.
    int32_t ultima = fila;
    while (ultima + 1 < l.items.Num() && l.items[ultima + 1].indent > nivel && ultima + 1 < fila + caben - 1) ++ultima;
    return ultima;
}

TPageFolderOpen::TPageFolderOpen(TSkyrelApp* app, const char* folder)
    : TPDAUIEngineElementPage(app->uiEngine), app(app)
{
    // Either text may lack the closing "\", which Refresca adds before the path is used.
    if (folder == nullptr || *folder == 0)
        carpeta = TStringNomFitx::Ret_Path_Exe().c_str();
    else
        carpeta = folder;
}

TPageFolderOpen::~TPageFolderOpen() = default;

void TPageFolderOpen::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                           TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageFolderOpen");
    lblFolder = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblFolder");
    lstItems = Elemento_Pagina<TPDAUIEngineElementListBox>(*this, "lstItems");
    btnOk = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnOk");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    btnOpenFolderParent = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnOpenFolderParent");
    Refresca();
}

void TPageFolderOpen::Arbol(int32_t nivel)
{
    // The folder of this level: the first n + 1 parts of the current folder.
    std::string base;
    {
        const std::string c = carpeta.c_str();
        size_t pos = 0;
        // For "\A\B\" level 0 gives "\", level 1 "\A\" and level 2 "\A\B\". Level 3 finds no
        // further "\" and returns, which ends the recursion.
        for (int32_t i = 0; i <= nivel; ++i) {
            const size_t barra = c.find('\\', pos);
            if (barra == std::string::npos) return;
            base = c.substr(0, barra + 1);
            pos = barra + 1;
        }
    }
    std::vector<std::string> hijas;
    TStringNomFitx patron(base.c_str());
    patron += "*";
    TIteradorFitx it(patron);
    while (it.Siguiente())
        if (it.Es_Carpeta) hijas.emplace_back(it.Actual.nom_fitx_ext().c_str());
    std::stable_sort(hijas.begin(), hijas.end(),
                     [](const std::string& a, const std::string& b) { return Dstrcmpi(a.c_str(), b.c_str()) < 0; });
    for (const std::string& h : hijas) {
        if (h == "." || h == "..") continue;
        TPDAUIEngineElementListBox::ListBoxItem& fila = lstItems->AddItem();
        fila.text = h.c_str();
        fila.indent = nivel;
        fila.image = resources.GetImage(TPageFileOpen::kIconoCarpeta);
        auto* ruta = new TStringNomFitx(TPageFileOpen::Con_Barra((base + h).c_str()));
        rutas.Inserta_En(ruta);
        int n = 0;
        // The recursion comes right after the row is added, so the deeper rows follow their
        // parent. A deeper match sets selectedIndex again, which leaves the selection on the
        // deepest folder of the path.
        if (*ruta == carpeta || (ruta->Es_Archivo_Hijo(carpeta, n) && n < carpeta.strlen())) {
            lstItems->selectedIndex = lstItems->items.Num() - 1;
            Arbol(nivel + 1);
        }
    }
}

void TPageFolderOpen::Refresca()
{
    lstItems->ClearItems();
    rutas.Vacia(true);
    lstItems->selectedIndex = -1;
    // The closing "\" is needed before Arbol runs: it cuts the path at each "\" and compares it
    // with row paths that end with one.
    carpeta = TPageFileOpen::Con_Barra(carpeta);
    lblFolder->label = carpeta;
    Arbol(0);
    btnOpenFolderParent->enabled = !(carpeta == "\\");
    // The layout comes before the scrolling because Filas_Que_Caben reads the height of the list.
    Relayout();
    const int32_t fila = lstItems->SelectedItem();
    lstItems->EnsureItemVisible(fila);
    if (fila >= 0) lstItems->EnsureItemVisible(Ultima_Fila_Hija(*lstItems, fila));
    Invalidate();
}

void TPageFolderOpen::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load") {
    } else if (c.name == "listBoxElementSelected") {
        const int32_t fila = lstItems->SelectedItem();
        if (fila >= 0 && fila < rutas.Num()) {
            // The path is copied before Refresca empties rutas, where it comes from.
            carpeta = rutas[fila];
            Refresca();
        }
    } else if (c.name == "openFolderParent") {
        carpeta = TPageFileOpen::Carpeta_Padre(carpeta);
        Refresca();
    } else if (c.name == "ok") {
        Close(1);
    } else if (c.name == "cancel") {
        Close(0);
    } else {
        c.handled = 0;
    }
}
