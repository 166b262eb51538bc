/*
 * Lists the entries of the skins folder whose extension is rskin and whose skin.xml declares the
 * version the engine requires, and switches the program to the one picked. Fill walks the folder
 * and builds the list rows and names side by side, so a row index from the list is also an index
 * into names; Elige relies on that. A pick goes from OnCommand to Elige, which has the engine take
 * the skin, stores its name in the configuration and reloads the page. Load must have looked up
 * the elements before Fill or OnCommand runs.
 */
#include "ui/app/TPageMenuSkinManager.h"

#include <cstring>

#include "base/TConfig.h"
#include "base/TFicheroOLM.h"
#include "base/TStringNomFitx.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

// What a compiled skin's skin.xml says of it.
struct Descripcion {
    DString title, description, image, extension;
    int32_t version = 0;
};

// The description file of the entry; version 0 when it does not open.
Descripcion Lee_Descripcion(const TStringNomFitx& entry, const DString& extension_actual)
{
    Descripcion d;
    d.extension = extension_actual;
    DString ruta(entry.c_str());
    ruta << "\\skin.xml";
    TFicheroOLM f;
    DString texto;
    // Either failure returns the defaults: no texts, version 0 and the extension of the skin in
    // use.
    if (!f.Abre(TStringNomFitx(ruta.c_str()), kFichLee | kFichTexto) || !f.Lee_Todo_Str(texto)) return d;
    TPDAUIEngineXml raiz;
    raiz.Parse(texto.c_str());
    d.title = raiz.GetAttribute("title", "");
    d.description = raiz.GetAttribute("description", "");
    d.version = raiz.GetAttributeInt("version", 0);
    d.image = raiz.GetAttribute("image", "");
    d.extension = raiz.GetChildAttribute("bitmapExtension", "value", extension_actual.c_str());
    return d;
}

// A preview image name is a plain file name of the entry: no folder, drive or parent step.
bool Nombre_Simple(const DString& name)
{
    if (name.IsEmpty()) return false;
    const char* s = name.c_str();
    // "preview" and "a.png" pass; "..\a.png", "c:a" and "img/a" do not. Two dots in a row are
    // refused wherever they stand, so "a..b" fails too.
    return std::strpbrk(s, "\\/:") == nullptr && std::strstr(s, "..") == nullptr;
}

// The entry's extension is "rskin", whatever its case.
bool Es_Rskin(const TStringNomFitx& entry)
{
    DString ext(entry.extension().c_str());
    ext.A_Minusculas(true);
    return ext == "rskin";
}

}  // namespace

TPageMenuSkinManager::TPageMenuSkinManager(TSkyrelApp* app) : TPDAUIEngineElementPage(app->uiEngine), app(app) {}

TPageMenuSkinManager::~TPageMenuSkinManager() = default;

void TPageMenuSkinManager::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                                TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageMenuSkinManager");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    lstItems = Elemento_Pagina<TPDAUIEngineElementListBox>(*this, "lstItems");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    Fill();
    if (lstItems->items.Num() == 0) SetFocus(btnCancel);
}

void TPageMenuSkinManager::Fill()
{
    lstItems->ClearItems();
    lstItems->selectedIndex = -1;
    names.Vacia(true);
    if (engine == nullptr) return;
    DString patron(engine->skinsFolder.c_str());
    patron << "\\*";
    TIteradorFitx entries{TStringNomFitx(patron.c_str())};
    while (entries.Siguiente()) {
        const DString nombre(entries.Actual.nom_fitx_ext().c_str());
        if (nombre == "." || nombre == ".." || nombre == ".svn" || !Es_Rskin(entries.Actual)) continue;
        const Descripcion d = Lee_Descripcion(entries.Actual, engine->bitmapExtension);
        // The version has to match exactly; an older and a newer skin are both left out.
        if (d.version != engine->requiredSkinVersion) continue;
        TPDAUIEngineElementListBox::ListBoxItem& row = lstItems->AddItem();
        row.text = d.title;
        row.description = d.description;
        row.description << " (compiled)";
        // The image name comes from the skin's own description, so it is checked before it is
        // joined to the path. With the entry blue.rskin, the image "preview" and the extension
        // "png" the path ends in blue.rskin\preview.png; a name with its own extension is kept as
        // it is.
        if (Nombre_Simple(d.image)) {
            DString imagen(entries.Actual.c_str());
            imagen << "\\" << d.image;
            if (TStringNomFitx(d.image.c_str()).extension().IsEmpty()) imagen << "." << d.extension;
            row.image = resources.GetImage(imagen.c_str());
        }
        row.checked = nombre == engine->skinName;
        if (row.checked) lstItems->selectedIndex = lstItems->items.Num() - 1;
        // Inserted only here, after every continue, so that a skipped entry cannot shift names
        // against the rows.
        names.Insert(nombre);
    }
    // The list takes the focus only when the skin in use is among its rows.
    if (lstItems->selectedIndex >= 0) SetFocus(lstItems);
    Relayout();
}

void TPageMenuSkinManager::Elige(int32_t row)
{
    if (engine == nullptr || row < 0 || row >= names.Num()) return;
    // A copy, because the name is read back after SetSkin as that of the skin really taken, while
    // the entry in names must go on matching its row.
    DString nombre = names[row];
    // The setting keeps the skin that was taken, which is the default one when the chosen one
    // was refused; a skin that could not be taken changes nothing.
    if (!engine->SetSkin(nombre, engine->screenMode)) return;
    if (Config) Config->Windows.UISkin_Name = nombre.c_str();
    Reload();
    lstItems->EnsureItemVisible(row);
}

void TPageMenuSkinManager::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load") {
        lstItems->EnsureItemVisible(lstItems->SelectedItem());
        Invalidate();
    } else if (c.name == "listBoxElementSelected") {
        Elige(lstItems->SelectedItem());
    } else if (c.name == "cancel") {
        Close(0);
    } else {
        c.handled = 0;
    }
}
