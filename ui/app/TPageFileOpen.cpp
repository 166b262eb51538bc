/*
 * Lets the user pick a file to open or a name to save under, working on a request held in
 * peticion. The page's state is the current folder, carpeta, kept with a final backslash; changes
 * of folder or type end in Refresca, which rebuilds the list from disk. Row i of the list and
 * nombres[i] name the same entry, and the handlers rely on that. Acepta checks the typed name
 * against the mode, writes the full path into the request and closes with 1. The engine is told of
 * the end only when the caller does not read the request itself.
 */
#include "ui/app/TPageFileOpen.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/FormatoIdioma.h"
#include "core/TOpenFileNameOrvex.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"

namespace {

constexpr int32_t kTeclaRetroceso = 8;
constexpr int32_t kTeclaEnter = 13;
constexpr int32_t kTeclaAccion = 0x99999;

// The words of text between the separators, empty ones kept.
std::vector<std::string> Palabras(const char* text, char separador)
{
    // Starting with one empty word means the result is never empty, so front() and back() are
    // valid even for an empty text.
    std::vector<std::string> out(1);
    for (const char* p = text; *p; ++p) {
        if (*p == separador)
            out.emplace_back();
        else
            out.back() += *p;
    }
    return out;
}

std::string Minusculas(std::string s)
{
    // The cast matters: tolower is undefined for the negative values a plain char can hold.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The extension of a file name: the text after its last "." when that lies in the name.
std::string Extension(const std::string& nombre)
{
    // "track.trk" gives "trk"; in "a.b\c" a separator follows the last point, so there is no
    // extension.
    const size_t punto = nombre.rfind('.');
    if (punto == std::string::npos || nombre.find_first_of("\\/", punto) != std::string::npos) return "";
    return nombre.substr(punto + 1);
}

// The path names an existing folder.
bool Es_Carpeta(const char* path) { return TStringNomFitx(path).Verifica_Existencia_Carpeta(false); }

// The path names an existing file or folder.
bool Existe(const char* path) { return Es_Carpeta(path) || TStringNomFitx(path).Verifica_Existencia_Archivo(); }

// A drive name of three characters: a letter, ":" and "\".
bool Es_Unidad(const DString& nombre) { return nombre.strlen() == 3 && nombre[1] == ':' && nombre[2] == '\\'; }

}  // namespace

TPageFileOpen::TPageFileOpen(TSkyrelApp* app, const TOpenFileNameOrvex& r)
    : TPDAUIEngineElementPage(app->uiEngine), app(app)
{
    // With llamanteLee set, neither Acepta nor "cancel" calls EndFileOpen.
    peticion.llamanteLee = r.peticion_motor != 0;
    peticion.modo = r.modo;
    peticion.fichero = r.fichero;
    peticion.titulo = r.titulo;
    peticion.carpeta = r.carpeta_inicial;
    peticion.filtro = r.filtro;
    peticion.carpetasTipos = r.carpetas_tipos;
    peticion.indiceTipo = r.indice_tipo;
    peticion.gancho = r.callback;
    peticion.contextoGancho = r.contexto_callback;
}

TPageFileOpen::TPageFileOpen(TSkyrelApp* app, const TPeticion& r)
    : TPDAUIEngineElementPage(app->uiEngine), app(app), peticion(r)
{
}

TPageFileOpen::~TPageFileOpen() = default;

void TPageFileOpen::Tipos_Filtro(const DString& filtro, Vector<DString>& descripciones, Vector<DString>& patrones)
{
    descripciones.Vacia(true);
    patrones.Vacia(true);
    std::vector<std::string> w = Palabras(filtro.c_str(), '|');
    // A closing "|" leaves an empty last word, which is no type: "Tracks|*.trk|" splits into three
    // words and gives one type. An empty filter gives none. A last description without patterns is
    // kept, with empty patterns.
    if (w.size() % 2 == 1 && w.back().empty()) w.pop_back();
    for (size_t i = 0; i < w.size(); i += 2) {
        descripciones.Insert(DString(w[i].c_str()));
        patrones.Insert(DString(i + 1 < w.size() ? w[i + 1].c_str() : ""));
    }
}

bool TPageFileOpen::Cumple_Patrones(const DString& nombre, const DString& patrones)
{
    const std::string ext = Minusculas(Extension(nombre.c_str()));
    for (const std::string& p : Palabras(patrones.c_str(), ';')) {
        if (p == "*.*") return true;
        // Compared without case, so "*.TRK" accepts "a.trk". Only the part after the last point of
        // the name is compared, so a pattern with two points, such as "*.a.b", matches nothing,
        // and neither does an empty pattern list.
        if (p.size() > 2 && p.compare(0, 2, "*.") == 0 && Minusculas(p.substr(2)) == ext && !ext.empty()) return true;
    }
    return false;
}

DString TPageFileOpen::Aplica_Extension(const DString& nombre, const DString& patrones)
{
    // The first pattern decides: "*.trk;*.gpx" gives "trk", while "*.*" gives "*" and leaves the
    // name unchanged.
    const std::string primero = Palabras(patrones.c_str(), ';').front();
    const size_t punto = primero.find('.');
    if (punto == std::string::npos) return nombre;
    const std::string ext = Minusculas(primero.substr(punto + 1));
    // Wildcards, and separators that would make the extension a path, leave the name alone.
    if (ext.empty() || ext.find_first_of("*?\\/") != std::string::npos) return nombre;
    TStringNomFitx f(nombre.c_str());
    f.Cambia_Ext(ext.c_str());
    return f.nom_fitx_ext();
}

TStringNomFitx TPageFileOpen::Con_Barra(const DString& carpeta)
{
    TStringNomFitx out(carpeta.c_str());
    // An empty folder becomes the root "\". Names can be appended directly to the result.
    if (out.IsEmpty() || out.Ultimo_Caracter() != '\\') out += "\\";
    return out;
}

TStringNomFitx TPageFileOpen::Carpeta_Padre(const TStringNomFitx& c)
{
    std::string s = Con_Barra(c).c_str();
    // The final backslash is dropped first, so that the search finds the one before the last
    // folder: "\a\b\" gives "\a\". Both "\a\" and "\" give "\", so going up from the root stays
    // there.
    s.pop_back();
    const size_t barra = s.rfind('\\');
    s = barra == std::string::npos ? std::string() : s.substr(0, barra + 1);
    return TStringNomFitx(s.empty() ? "\\" : s.c_str());
}

int32_t TPageFileOpen::Tipo_Elegido() const { return peticion.indiceTipo; }

void TPageFileOpen::Anota_Tipo()
{
    const int32_t i = cbbFileType->GetSelectedIndex();
    // Types are counted from 1, with 0 for no selection: combo row 2 is stored as 3.
    peticion.indiceTipo = i < 0 ? 0 : i + 1;
}

void TPageFileOpen::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                         TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageFileOpen");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    txtFolder = Elemento_Pagina<TPDAUIEngineElementTextBox>(*this, "txtFolder");
    txtFile = Elemento_Pagina<TPDAUIEngineElementTextBox>(*this, "txtFile");
    cbbFileType = Elemento_Pagina<TPDAUIEngineElementComboBox>(*this, "cbbFileType");
    lstElements = Elemento_Pagina<TPDAUIEngineElementListBox>(*this, "lstElements");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    btnOk = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnOk");
    btnOpenFolderParent = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnOpenFolderParent");

    Vector<DString> descripciones, patrones;
    Tipos_Filtro(peticion.filtro, descripciones, patrones);
    cbbFileType->list->ClearItems();
    for (int i = 0; i < descripciones.Num(); ++i) cbbFileType->list->AddItem().text = descripciones[i];
    txtFile->text = TStringNomFitx(peticion.fichero.c_str()).nom_fitx_ext();
    txtFile->caret = txtFile->text.strlen();
    const int32_t item = peticion.indiceTipo - 1;
    // A stored type outside the filter falls back to the first one, or to no selection when the
    // filter is empty. Anota_Tipo then writes the corrected number back into the request.
    cbbFileType->SetSelectedIndex(item >= 0 && item < descripciones.Num() ? item : (descripciones.Num() > 0 ? 0 : -1));
    Anota_Tipo();
    lblTitle->label = peticion.titulo;
    carpeta = Con_Barra(peticion.carpeta.IsEmpty() ? DString("\\") : peticion.carpeta);
    // The type must already be selected here, because the extension is taken from the patterns of
    // the combo's current row. The list itself is filled later, on "load".
    if (TOpenFileNameOrvex::Modo_Guardar(peticion.modo) && !txtFile->text.IsEmpty()) {
        SetFocus(btnOk);
        Aplica_Extension_Tipo();
    } else {
        SetFocus(lstElements);
    }
}

DString TPageFileOpen::Patrones() const
{
    Vector<DString> descripciones, patrones;
    Tipos_Filtro(peticion.filtro, descripciones, patrones);
    // Without a valid selection the patterns are empty, and the list then shows folders but no
    // files.
    const int32_t i = cbbFileType ? cbbFileType->GetSelectedIndex() : -1;
    return i >= 0 && i < patrones.Num() ? patrones[i] : DString("");
}

void TPageFileOpen::Aplica_Extension_Tipo()
{
    txtFile->text = Aplica_Extension(txtFile->text, Patrones());
    txtFile->caret = txtFile->text.strlen();
}

void TPageFileOpen::Llena_Lista()
{
    nombres.Vacia(true);
    lstElements->ClearItems();
    lstElements->selectedIndex = -1;
    const DString patrones = Patrones();
    txtFolder->text = carpeta;

    // The names, then one sort in the file system's order (ASCII case ignored, ties by bytes),
    // which is the order an insertion in order would give.
    std::vector<std::string> lista;
    // Remembers the folders in lower case, because the sort and the hook work on bare names that
    // do not say what they are.
    std::unordered_set<std::string> carpetas;
    // The root has no parent, so it gets no ".." row.
    if (!(carpeta == "\\")) {
        lista.emplace_back("..");
        carpetas.insert("..");
    }
    TStringNomFitx patron = carpeta;
    patron += "*";
    TIteradorFitx it(patron);
    while (it.Siguiente()) {
        const DString nombre = it.Actual.nom_fitx_ext();
        if (nombre == "." || nombre == "..") continue;
        if (it.Es_Carpeta) {
            carpetas.insert(Minusculas(nombre.c_str()));
            lista.emplace_back(nombre.c_str());
        } else if (Cumple_Patrones(nombre, patrones)) {
            lista.emplace_back(nombre.c_str());
        }
    }
    std::sort(lista.begin(), lista.end(), [](const std::string& a, const std::string& b) {
        const int c = Dstrcmpi(a.c_str(), b.c_str());
        return c != 0 ? c < 0 : a < b;
    });
    for (const std::string& n : lista) nombres.Insert(DString(n.c_str()));
    // The hook gets the names before the rows are built, so the rows follow whatever nombres holds
    // after the call.
    if (peticion.gancho) peticion.gancho(peticion.contextoGancho, nombres);

    for (int i = 0; i < nombres.Num(); ++i) {
        TPDAUIEngineElementListBox::ListBoxItem& fila = lstElements->AddItem();
        fila.text = nombres[i];
        fila.userFlag = carpetas.count(Minusculas(nombres[i].c_str())) ? 1 : 0;
        fila.image = resources.GetImage(fila.userFlag ? kIconoCarpeta : kIconoFichero);
    }
    // The first row is selected; an empty list keeps the -1 set above.
    if (nombres.Num() > 0) lstElements->selectedIndex = 0;
}

bool TPageFileOpen::Fila_Es_Carpeta(int32_t fila) const
{
    const TPDAUIEngineElementListBox::ListBoxItem* item = lstElements->Item(fila);
    return item && item->userFlag != 0;
}

void TPageFileOpen::Refresca()
{
    Llena_Lista();
    btnOpenFolderParent->enabled = !(carpeta == "\\");
    lstElements->EnsureItemVisible(lstElements->SelectedItem());
    // When saving, a refresh must not replace the name to save under with that of the row it has
    // just selected.
    if (!TOpenFileNameOrvex::Modo_Guardar(peticion.modo)) Seleccion_Cambiada();
    Relayout();
    Invalidate();
}

void TPageFileOpen::OnKeyDown(int32_t key, bool& handled)
{
    teclaConsumida = true;
    // In the two text boxes the key goes to the base class instead, so that it can edit the text.
    if (key == kTeclaRetroceso && focusedElement != txtFile && focusedElement != txtFolder) {
        RaiseCommand("openFolderParent");
    } else if (key == kTeclaEnter || key == kTeclaAccion) {
        RaiseCommand("ok");
    } else {
        teclaConsumida = false;
        TPDAUIEngineElementPage::OnKeyDown(key, handled);
        return;
    }
    handled = true;
}

void TPageFileOpen::OnKeyUp(int32_t key, bool& handled)
{
    // The release of a key that this page consumed is swallowed too; the flag is cleared so that
    // it covers one release only.
    if (teclaConsumida) {
        teclaConsumida = false;
        handled = true;
        return;
    }
    TPDAUIEngineElementPage::OnKeyUp(key, handled);
}

void TPageFileOpen::Elemento_Elegido()
{
    const int32_t fila = lstElements->SelectedItem();
    if (fila < 0) return;
    const DString nombre = nombres[fila];
    if (nombre == "..") {
        RaiseCommand("openFolderParent");
    } else if (!Fila_Es_Carpeta(fila)) {
        txtFile->text = nombre;
        txtFile->caret = nombre.strlen();
        // When opening, choosing a file also accepts it; otherwise the name is only filled in and
        // the user still has to confirm.
        if (TOpenFileNameOrvex::Modo_Abrir(peticion.modo))
            RaiseCommand("ok");
        else
            Invalidate();
    } else {
        // The typed name survives a change of folder only when the request came with a file name.
        if (peticion.fichero.IsEmpty()) txtFile->text = "";
        TStringNomFitx nueva = carpeta;
        nueva += nombre;
        carpeta = Con_Barra(nueva);
        Refresca();
        // From now on a change of type no longer moves the user to that type's own folder.
        carpetaCambiada = true;
    }
}

void TPageFileOpen::Seleccion_Cambiada()
{
    const int32_t fila = lstElements->SelectedItem();
    // Once the user has left the name box after a change, moving through the list no longer
    // overwrites the name.
    if (nombreEscrito || fila < 0) return;
    const DString nombre = nombres[fila];
    if (!(nombre == "..") && !Es_Unidad(nombre) && !Fila_Es_Carpeta(fila)) {
        txtFile->text = nombre;
        txtFile->caret = nombre.strlen();
    }
    Invalidate();
}

void TPageFileOpen::Acepta()
{
    ruta = carpeta;
    ruta += txtFile->text;
    // A typed folder name is a way to navigate: the page goes into that folder and stays open.
    if (!txtFile->text.IsEmpty() && Es_Carpeta(ruta.c_str())) {
        carpeta = Con_Barra(ruta);
        Refresca();
        return;
    }
    const DString nombre = ruta.nom_fitx_ext();
    // An empty name would leave just the folder's path, so it is refused like a file that does not
    // exist, and the page stays open.
    if (TOpenFileNameOrvex::Modo_Abrir(peticion.modo) && (txtFile->text.IsEmpty() || !Existe(ruta.c_str()))) {
        DString texto("{E50}");
        app->engine.Sustituye_Id_Idioma(texto);
        app->ShowMessageBox(Formatea_Idioma(texto.c_str(), {nombre}).c_str(), lblTitle->label.c_str(), 0, 0);
        return;
    }
    if (TOpenFileNameOrvex::Modo_Guardar(peticion.modo)) {
        if (txtFile->text.IsEmpty()) return;
        if (Existe(ruta.c_str())) {
            DString texto("{E14}");
            app->engine.Sustituye_Id_Idioma(texto);
            const int r = app->ShowMessageBox(Formatea_Idioma(texto.c_str(), {nombre}).c_str(),
                                              app->messageCaption.c_str(), 4, 0);
            // An existing target needs the answer 6; any other leaves the page open with the name
            // untouched.
            if (r != 6) return;
        }
    }
    // The request is updated before Close, so that a caller that reads it finds the full path.
    peticion.fichero = ruta;
    if (!peticion.llamanteLee) app->engine.EndFileOpen(1, ruta.c_str(), peticion.indiceTipo);
    Close(1);
}

void TPageFileOpen::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load") {
        Refresca();
    } else if (c.name == "fileTypeChanged") {
        const int32_t i = cbbFileType->GetSelectedIndex();
        cbbFileType->SetSelectedIndex(i);
        Anota_Tipo();
        if (!carpetaCambiada && i >= 0) {
            const std::vector<std::string> carpetas = Palabras(peticion.carpetasTipos.c_str(), '|');
            // Folders are matched to types by position: with "\a||\c" the second type has an empty
            // entry and keeps the current folder, as does a type beyond the end of the list.
            if (size_t(i) < carpetas.size() && !carpetas[size_t(i)].empty())
                carpeta = Con_Barra(DString(carpetas[size_t(i)].c_str()));
        }
        // Done before the refresh, with the new type already selected, so the name takes that
        // type's first extension.
        if (TOpenFileNameOrvex::Modo_Guardar(peticion.modo)) Aplica_Extension_Tipo();
        Refresca();
    } else if (c.name == "openFolderParent") {
        carpeta = Carpeta_Padre(carpeta);
        Refresca();
        carpetaCambiada = true;
    } else if (c.name == "listBoxElementSelected") {
        Elemento_Elegido();
    } else if (c.name == "listBoxElementSelectedChanged") {
        Seleccion_Cambiada();
    } else if (c.name == "folderNameChanged") {
        // A text that names no existing folder changes nothing; carpeta keeps its last valid
        // value.
        if (Es_Carpeta(txtFolder->text.c_str())) {
            ruta = txtFolder->text.c_str();
            carpeta = Con_Barra(txtFolder->text);
            SetFocus(txtFile);
            Refresca();
        }
    } else if (c.name == "fileNameChanged") {
        Invalidate();
    } else if (c.name == "fileNameChangedAndLeaved") {
        nombreEscrito = true;
    } else if (c.name == "ok") {
        Acepta();
    } else if (c.name == "cancel") {
        if (!peticion.llamanteLee) app->engine.EndFileOpen(0, "", 0);
        Close(0);
    } else {
        c.handled = 0;
    }
}
