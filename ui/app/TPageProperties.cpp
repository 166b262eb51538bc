/*
 * Shows the fields of an element as rows of widgets and writes each change back to it at once.
 * Reconstruye is the centre: it removes the rows, refreshes the header, reads the fields into
 * campos and has Fila build a widget for each. A widget's id carries its field number; OnCommand
 * recovers it through Campo_De and passes the new value to Escribe, which rebuilds the rows.
 * Aviso_Borrado sets elemento to null when the element is deleted, which a write or a command may
 * cause, so it is tested again after them.
 */
#include "ui/app/TPageProperties.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/TStringNomFitx.h"
#include "core/TOpenFileNameOrvex.h"
#include "data/TElementoGPS.h"
#include "data/TValCampo.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TGadgetElementoGPSAutoPintable.h"
#include "ui/app/TPageFileOpen.h"
#include "ui/app/TPageFolderOpen.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"

namespace {

constexpr int32_t kTeclaTab = 9;
constexpr int32_t kTeclaIzquierda = 37;
constexpr int32_t kTeclaArriba = 38;
constexpr int32_t kTeclaDerecha = 39;
constexpr int32_t kTeclaAbajo = 40;

// The magnitudes that choose a widget.
constexpr int32_t kMagCarpeta = 28;
constexpr int32_t kMagFichero = 29;
constexpr int32_t kMagDialogo = 18;
constexpr int32_t kMagDialogo2 = 25;
constexpr int32_t kMagElemento = 27;
constexpr int32_t kMagElemento2 = 30;
constexpr int32_t kMagAccion = 26;
constexpr int32_t kMagBooleano = 22;
// The field's user data in every widget: a small record the page owns, its field.
constexpr char kPrefijoCampo[] = "field:";

// The text trimmed of blanks and tabs at both ends.
DString Recorta(const DString& t)
{
    std::string s = t.c_str();
    const size_t a = s.find_first_not_of(" \t");
    // An empty text ends here as well as one of blanks only.
    if (a == std::string::npos) return DString("");
    const size_t b = s.find_last_not_of(" \t");
    // For "  12 " a is 2 and b is 3, so the two characters "12" are taken.
    return DString(s.substr(a, b - a + 1).c_str());
}

// The look a widget takes from the row's value box.
void Copia_Aspecto(TPDAUIEngineElement& w, const TPDAUIEngineElement& de)
{
    // The colours are copied for every state, so that the widget matches its box in whichever
    // state it is drawn.
    for (int i = 0; i < TPDAUIEngineElement::kNumStates; ++i) {
        w.foregrounds[i] = de.foregrounds[i];
        w.borders[i] = de.borders[i];
    }
    w.padding = de.padding;
    w.margin = de.margin;
    w.font = de.font;
}

// The id that names the field in a widget, and the field of an id; -1 for none.
DString Id_Campo(TEnumCampo campo)
{
    // Field 12 gives "field:12", which Campo_Id turns back into 12.
    DString id(kPrefijoCampo);
    id << int(campo);
    return id;
}
TEnumCampo Campo_Id(const DString& id)
{
    const std::string s = id.c_str();
    const std::string p = kPrefijoCampo;
    // Only the length of the prefix is compared, so the digits behind it do not matter here; an
    // empty id or "del:12" gives -1.
    if (s.compare(0, p.size(), p) != 0) return -1;
    return TEnumCampo(std::atoi(s.c_str() + p.size()));
}

}  // namespace

TPageProperties::TPageProperties(TSkyrelApp* app, TElementoGPS* element, int32_t mode)
    : TPDAUIEngineElementPage(app->uiEngine), app(app), elemento(element), mode(mode)
{
    // The notice is not tied to one element, so Aviso_Borrado compares addresses. The destructor
    // removes it with the same function and context; otherwise a later deletion would call into a
    // page that no longer exists.
    TElementoGPS::Anyade_Aviso_Borrado(&TPageProperties::Aviso_Borrado, this);
}

TPageProperties::~TPageProperties() { TElementoGPS::Quita_Aviso_Borrado(&TPageProperties::Aviso_Borrado, this); }

void TPageProperties::Detach() { TPDAUIEngineElementPage::Detach(); }

bool TPageProperties::Lee_Numero(const char* text, double& number)
{
    if (text == nullptr) return false;
    while (*text == ' ' || *text == '\t') ++text;
    if (*text == 0) return false;
    char* fin = nullptr;
    // strtod reports a result out of range through errno but never clears it, so an old error
    // would make a good number fail.
    errno = 0;
    const double v = std::strtod(text, &fin);
    // fin still at text means that no number was found. "1e999" fails by ERANGE, and "inf" and
    // "nan", which strtod accepts, fail the finite test.
    if (fin == text || errno == ERANGE || !std::isfinite(v)) return false;
    while (*fin == ' ' || *fin == '\t') ++fin;
    // Only blanks and tabs may follow: "12 " is a number, "12 km" is not.
    if (*fin != 0) return false;
    // Set only on success; after any refusal the caller's variable keeps what it had.
    number = v;
    return true;
}

void TPageProperties::Aviso_Borrado(void* contexto, const TElementoGPS& muerto)
{
    auto* p = static_cast<TPageProperties*>(contexto);
    if (&muerto != p->elemento) return;
    // Cleared before anything else, so that nothing called from here on reaches the dying element;
    // Termina then passes null to the engine. The rows go too, since the self-painting gadgets
    // were given the element.
    p->elemento = nullptr;
    if (p->boxFields) p->boxFields->DeleteAllElements();
    // A page that is already closing must not be ended a second time.
    if (p->closing == 0) p->Termina(0);
}

void TPageProperties::Termina(int respuesta)
{
    // This is the element shown now, which differs from the one the page was opened with once the
    // user has moved to a sibling, a parent or a child.
    app->engine.EndProperties(elemento, respuesta);
    Close(uint8_t(respuesta));
}

void TPageProperties::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                           TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageProperties");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    boxHead = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxHead");
    btnElementPrevious = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnElementPrevious");
    lblElementTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblElementTitle");
    btnElementNext = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnElementNext");
    boxFields = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxFields");
    boxFieldTemplate = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxFieldTemplate");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    btnOk = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnOk");
    boxFooter = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxFooter");
    // The template leaves the scrolling box: its clones are the rows.
    boxFieldTemplate->visible = false;
    if (mode == 0) {
        // One button: Cancel with OK's look and key.
        btnOk->visible = false;
        btnCancel->visible = true;
        // Only the look and the shortcut are copied, not onCommand, so the button goes on sending
        // its own command.
        btnCancel->label = btnOk->label;
        btnCancel->imageName = btnOk->imageName;
        btnCancel->image = btnOk->image;
        btnCancel->shortcut = btnOk->shortcut;
    } else {
        btnOk->visible = true;
        btnCancel->visible = true;
    }
    // No field is asked for, and the focus that this call chooses is replaced below by the button
    // that closes the page.
    Reconstruye(-1);
    if (btnOk->visible)
        SetFocus(btnOk);
    else if (btnCancel->visible)
        SetFocus(btnCancel);
}

void TPageProperties::Reconstruye(TEnumCampo foco)
{
    if (boxFields == nullptr) return;
    // 1. The rows go, the scroll position kept.
    const int32_t scroll = boxFields->scrollBar ? boxFields->scrollBar->position : 0;
    // Backwards, because each deletion moves the later children down one place. The template is
    // spared, as Fila clones it for the rows.
    for (int i = boxFields->children.Num() - 1; i >= 0; --i)
        if (&boxFields->children[i] != boxFieldTemplate) boxFields->DeleteElement(&boxFields->children[i]);
    if (elemento == nullptr) return;

    // 2. Among the siblings.
    DString posicion;
    bool anterior = false, siguiente = false;
    const bool hermanos = app->engine.ElementoGPS_Siguientes_Info(elemento, posicion, anterior, siguiente);
    // Both buttons show or hide together; at either end of the siblings the one that leads nowhere
    // stays visible but disabled.
    btnElementPrevious->visible = btnElementNext->visible = hermanos;
    btnElementPrevious->enabled = hermanos && anterior;
    btnElementNext->enabled = hermanos && siguiente;

    // 3. The header.
    DString cabecera;
    // With the parent "Route", the element "Stop" and the position "2/5" the header reads "Route >
    // Stop [2/5]". The position is left out when the element has no name.
    if (TElementoGPS* padre = elemento->GetPadre()) {
        DString nombre;
        padre->Nom__Elemento(nombre);
        if (!nombre.IsEmpty()) cabecera << nombre << " > ";
    }
    DString nombre;
    elemento->Nom__Elemento(nombre);
    if (!nombre.IsEmpty()) {
        cabecera << nombre;
        if (!posicion.IsEmpty()) cabecera << " [" << posicion << "]";
    }
    lblElementTitle->label = cabecera;

    // 4. The fields.
    campos.Vacia();
    elemento->Obten_Campos_Props(campos);
    campos.Cancela_Forma_Arbol();

    // 5. A row each.
    for (int i = 0; i < campos.Num(); ++i) Fila(i);

    // 6. Header and footer.
    boxHead->visible = btnElementPrevious->visible || !cabecera.IsEmpty();
    boxFooter->visible = btnOk->visible || btnCancel->visible;
    Relayout();

    // 7. The focus.
    TPDAUIEngineElement* destino = nullptr;
    // The widget that had the focus was deleted with its row, so its successor is found by the
    // same id.
    if (foco >= 0) destino = boxFields->FindElement(Id_Campo(foco).c_str());
    if (destino) {
        // Restored only when the field still has a row, so that a change far down a long list does
        // not lose the user's place.
        if (boxFields->scrollBar) boxFields->scrollBar->position = scroll;
        SetFocus(destino);
    } else if (btnElementNext->visible) {
        SetFocus(btnElementNext);
    } else if (boxFields->children.Num() > 0 && campos.Num() > 0) {
        SetFocus(boxFields->FindElement(Id_Campo(campos[0].campo).c_str()));
    } else {
        if (boxFields->scrollBar) boxFields->scrollBar->position = 0;
        SetFocus(boxFields);
    }
    Invalidate();
}

void TPageProperties::Fila(int32_t indice)
{
    const TEnumCampo campo = campos[indice].campo;
    TValCampo valor;
    elemento->Retorna_Val_Campo_Global(campo, valor, false, true);
    DString titulo;
    Nombre_Campo(campo, titulo, false);
    const bool editable = elemento->Campo_Global_Editable(campo);
    const bool borrable = elemento->PropiedadDeleteable(campo);
    const int32_t magnitud = int32_t(elemento->Magnitud_Campo(campo));
    // Bit 0 of the screen mode selects the night images.
    const bool noche = (engine->screenMode & 1) != 0;
    const DString id = Id_Campo(campo);

    // The full-row buttons replace the row.
    if (magnitud == kMagElemento || magnitud == kMagElemento2 || magnitud == kMagAccion) {
        auto* b = new TPDAUIEngineElementButton();
        b->id = id;
        b->label = titulo;
        b->imageName = noche ? "commonButtonNight" : "commonButton";
        b->imagePressed = noche ? "commonButtonPressedNight" : "commonButtonPressed";
        b->flex = 1;
        b->onCommand = magnitud == kMagAccion ? "ejecutaAccion" : "showElement";
        b->enabled = editable;
        b->isFocusable = true;
        boxFields->AddElement(b, nullptr, nullptr);
        b->PrepareFonts();
        return;
    }

    auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(boxFieldTemplate->Clone());
    if (fila == nullptr) return;
    fila->visible = true;
    fila->enabled = true;
    // The clone brings the template's id along; it is cleared so that a search by id does not
    // confuse rows and template.
    fila->id = "";
    boxFields->AddElement(fila, nullptr, nullptr);
    if (auto* t = dynamic_cast<TPDAUIEngineElementLabel*>(fila->FindElement("lblFieldTitle"))) t->label = titulo;
    auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(fila->FindElement("boxFieldValue"));
    // A skin whose template has no "boxFieldValue" still works: the widget then goes straight into
    // the row.
    if (caja == nullptr) caja = fila;
    caja->id = "";

    TPDAUIEngineElement* w = nullptr;
    bool etiqueta = false;
    // The first match decides. Folder, file and dialog fields get a combo box even when they have
    // a list of values, a self-painting field comes before a plain list, and a text box is left
    // for editable fields that match nothing earlier.
    if (magnitud == kMagCarpeta || magnitud == kMagFichero || magnitud == kMagDialogo || magnitud == kMagDialogo2) {
        auto* c = new TPDAUIEngineElementComboBox();
        c->value = valor.texto;
        // The command opens a page or runs a command and answers 0, so these combo boxes are never
        // given a list of their own.
        c->beforeShowListCommand = magnitud == kMagCarpeta   ? "showFolderOpen"
                                   : magnitud == kMagFichero ? "showFileOpen"
                                                             : "showEjecutaDialogPropiedad";
        w = c;
    } else if (magnitud == kMagBooleano) {
        auto* c = new TPDAUIEngineElementCheckBox();
        c->checked = valor.numero != 0;
        c->onCommand = "checkBoxValueChanged";
        w = c;
    } else if (elemento->HayPintaPropiedad(campo)) {
        auto* c = new TGadgetElementoGPSAutoPintable(app, elemento, campo);
        c->value = valor.texto;
        c->beforeShowListCommand = "fillElementFieldOptionsComboAutoPintable";
        c->onCommand = "comboBoxValueChanged";
        w = c;
    } else if (elemento->Hay_Lista_Campo(campo)) {
        auto* c = new TPDAUIEngineElementComboBox();
        c->value = valor.texto;
        c->beforeShowListCommand = "fillElementFieldOptionsCombo";
        c->onCommand = "comboBoxValueChanged";
        w = c;
    } else if (editable) {
        auto* t = new TPDAUIEngineElementTextBox();
        t->text = Recorta(valor.texto);
        t->caret = t->text.strlen();
        t->onCommand = "textBoxValueChanged";
        w = t;
    } else {
        auto* l = new TPDAUIEngineElementLabel();
        l->label = Recorta(valor.texto);
        l->wordBreak = true;
        w = l;
        etiqueta = true;
    }
    w->id = id;
    w->flex = 1;
    caja->AddElement(w, nullptr, nullptr);
    Copia_Aspecto(*w, *caja);
    // Last, because the font has only just been copied from the box.
    w->PrepareFonts();
    if (etiqueta) {
        // A read-only value can still take the focus, so the arrow keys stop at it; without an
        // onCommand it changes nothing.
        w->enabled = true;
        w->isFocusable = true;
    } else {
        w->enabled = editable;
        // A disabled widget hands its id and its place in the focus order to the box around it.
        // Reconstruye then finds an element that can take the focus, and the id stays unique in
        // the row.
        if (!editable) {
            caja->isFocusable = true;
            caja->id = id;
            w->id = "";
        }
    }
    if (borrable && editable) {
        caja->layout = TPDAUIEngineElementBox::kHorizontal;
        auto* x = new TPDAUIEngineElementButton();
        x->label = "X";
        // The different prefix keeps this button out of the search for "field:" ids, so the focus
        // returns to the value and not to the X; Campo_De understands both forms.
        x->id = DString("del:") << int(campo);
        x->onCommand = "eliminaPropiedad";
        const int32_t lado = 20 * Escala_Skin();
        // Equal minimum and maximum with flex 0 keep the button square however wide the row is; at
        // a skin scale of 2 each side is 40.
        x->minimumWidth = x->maximumWidth = lado;
        x->minimumHeight = x->maximumHeight = lado;
        x->flex = 0;
        caja->AddElement(x, nullptr, nullptr);
        x->PrepareFonts();
    }
}

TEnumCampo TPageProperties::Campo_De(const TPDAUIEngineCommand& c) const
{
    if (c.sender == nullptr) return -1;
    const std::string id = c.sender->id.c_str();
    // 4 is the length of "del:", so "del:12" gives field 12.
    if (id.compare(0, 4, "del:") == 0) return TEnumCampo(std::atoi(id.c_str() + 4));
    TEnumCampo campo = Campo_Id(c.sender->id);
    // A sender without a field id may sit in the box that took the id over, as Fila arranges for
    // widgets that are not editable.
    if (campo < 0 && c.sender->parent) campo = Campo_Id(c.sender->parent->id);
    return campo;
}

void TPageProperties::Escribe(TEnumCampo campo, TValCampo& valor, bool informa)
{
    if (elemento == nullptr) return;
    DString error;
    // With informa false a refusal shows no message; the rebuild below is then the only sign, as
    // it brings the old value back.
    if (!elemento->Modifica_Campo_Global2(campo, valor, error) && informa) {
        DString texto(kErrorPropiedad);
        texto << error;
        engine->MessageBox(texto, lblTitle ? lblTitle->label : DString(""));
    }
    // Tested again because the write may have deleted the element. The rebuild follows a refusal
    // too, so the widget shows what the element really holds.
    if (elemento) Reconstruye(campo);
}

void TPageProperties::Accion(TEnumCampo campo, bool siempre)
{
    if (elemento == nullptr || campo < 0) return;
    // The action is a program command that the element attaches to the field; what the page does
    // afterwards is only to show its effect.
    const int comanda = elemento->GetComandaCampo(campo);
    // Without a command of its own the field has no action this program performs.
    if (comanda == -1) return;
    app->ExecuteCommand(comanda, nullptr, -1, nullptr);
    (void)siempre;
    // The command may have deleted the element, in which case Aviso_Borrado has already cleared
    // the pointer and the rows.
    if (elemento) Reconstruye(campo);
}

void TPageProperties::OnKeyDown(int32_t key, bool& handled)
{
    const bool shift = engine && engine->shiftDown;
    if (key == kTeclaArriba) {
        FocusPrevious();
    } else if (key == kTeclaAbajo) {
        FocusNext();
    } else if (key == kTeclaTab) {
        if (shift)
            FocusPrevious();
        else
            FocusNext();
    } else if ((key == kTeclaIzquierda && btnElementPrevious && btnElementPrevious->visible) ||
               (key == kTeclaDerecha && btnElementNext && btnElementNext->visible)) {
    } else {
        // The base class decides about these keys and sets handled itself, so the return must skip
        // the assignment at the end.
        TPDAUIEngineElementPage::OnKeyDown(key, handled);
        return;
    }
    handled = true;
}

void TPageProperties::OnCommand(TPDAUIEngineCommand& c)
{
    // Worked out before any branch runs, because a rebuild deletes the sender together with its
    // id. It is -1 for commands that do not come from a field.
    const TEnumCampo campo = Campo_De(c);
    if (c.name == "load" || c.name == "sizeChanged") {
    } else if (elemento == nullptr) {
        // Close alone, without Termina: when the element of an open page is deleted, Aviso_Borrado
        // reports the end to the engine.
        if (c.name == "cancel" || c.name == "ok") Close(0);
    } else if (c.name == "showElementPrevious" || c.name == "showElementNext") {
        const bool atras = c.name == "showElementPrevious";
        if (TElementoGPS* otro = app->engine.ElementoGPS_Siguiente_Elem(elemento, atras ? -1 : 1)) {
            elemento = otro;
            Reconstruye(-1);
            // Reconstruye(-1) prefers the next button, so the one just pressed gets the focus back
            // and can be pressed again to keep moving in the same direction.
            TPDAUIEngineElement* boton = atras ? btnElementPrevious : btnElementNext;
            if (boton->visible) SetFocus(boton);
        }
    } else if (c.name == "showElementParent") {
        if (elemento->PropsGotoParentOk() && elemento->GetPadre()) {
            elemento = elemento->GetPadre();
            Reconstruye(-1);
        }
    } else if (c.name == "showElement") {
        // A field that holds no element at the moment gives null, and the page stays where it is.
        if (TElementoGPS* hijo = campo >= 0 ? elemento->Retorna_Val_Campo_Elemento(campo) : nullptr) {
            elemento = hijo;
            Reconstruye(-1);
        }
    } else if (c.name == "eliminaPropiedad") {
        // A property is removed by writing a zero number and an empty text over it.
        TValCampo vacio(0.0, "", nullptr);
        if (campo >= 0) Escribe(campo, vacio, false);
    } else if (c.name == "ejecutaAccion") {
        Accion(campo, true);
    } else if (c.name == "showEjecutaDialogPropiedad") {
        c.answer = 0;
        Accion(campo, false);
    } else if (c.name == "showFileOpen") {
        c.answer = 0;
        auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(c.sender);
        if (combo == nullptr || campo < 0) return;
        TPageFileOpen::TPeticion r;
        r.llamanteLee = true;
        r.modo = 0;
        DString titulo;
        Nombre_Campo(campo, titulo, false);
        r.titulo = titulo;
        // The picker starts in the folder of the file that the field names now.
        r.carpeta = TStringNomFitx(combo->value.c_str()).npath();
        r.filtro = "*.*|*.*";
        auto* picker = new TPageFileOpen(app, r);
        // The field travels in the command, because the sender of the end command is the picker,
        // which has no field id for Campo_De to read.
        picker->endCommand = TPDAUIEngineCommand(this, "showFileOpenEnd", campo, 0);
        engine->ShowPage(picker);
    } else if (c.name == "showFolderOpen") {
        c.answer = 0;
        auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(c.sender);
        if (combo == nullptr || campo < 0) return;
        auto* picker = new TPageFolderOpen(app, combo->value.c_str());
        picker->endCommand = TPDAUIEngineCommand(this, "showFolderOpenEnd", campo, 0);
        engine->ShowPage(picker);
    } else if (c.name == "showFileOpenEnd" || c.name == "showFolderOpenEnd") {
        // Any answer but 1 leaves the field as it was.
        if (c.answer != 1) return;
        DString ruta;
        // Both pickers end here, and the type of the sender tells which one it was; only the cast
        // that succeeds sets the path.
        if (auto* f = dynamic_cast<TPageFileOpen*>(c.sender)) ruta = f->Ruta();
        if (auto* f = dynamic_cast<TPageFolderOpen*>(c.sender)) ruta = f->Carpeta();
        TValCampo v(0.0, ruta.c_str(), nullptr);
        Escribe(TEnumCampo(c.lParam), v, false);
    } else if (c.name == "fillElementFieldOptionsCombo") {
        auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(c.sender);
        if (combo == nullptr || campo < 0) return;
        // Filled anew each time the list is about to open, so it follows values that depend on
        // other fields.
        combo->list->ClearItems();
        VectorP<TValCampo> lista(10, 10, true);
        elemento->Get_Lista_Campo(nullptr, campo, lista);
        int32_t elegido = -1;
        for (int i = 0; i < lista.Num(); ++i) {
            combo->list->AddItem().text = lista[i].texto;
            // The first equal text wins when there are duplicates; a value that is not in the list
            // selects nothing.
            if (elegido < 0 && lista[i].texto == combo->value.c_str()) elegido = i;
        }
        combo->list->selectedIndex = elegido;
        c.answer = 1;
    } else if (c.name == "fillElementFieldOptionsComboAutoPintable") {
        auto* combo = dynamic_cast<TGadgetElementoGPSAutoPintable*>(c.sender);
        if (combo == nullptr || campo < 0) return;
        // Filled once for each gadget, which keeps the values themselves and not just their texts.
        // A rebuild makes a new gadget, so the list is read again after a change.
        if (combo->values.Num() == 0) {
            elemento->Get_Lista_Campo(nullptr, campo, combo->values);
            combo->list->ClearItems();
            int32_t elegido = -1;
            for (int i = 0; i < combo->values.Num(); ++i) {
                combo->list->AddItem().text = combo->values[i].texto;
                if (elegido < 0 && combo->values[i].texto == combo->value.c_str()) elegido = i;
            }
            combo->list->selectedIndex = elegido;
        }
        c.answer = combo->values.Num() > 0 ? 1 : 0;
    } else if (c.name == "comboBoxValueChanged") {
        auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(c.sender);
        if (combo == nullptr || campo < 0) return;
        VectorP<TValCampo> lista(10, 10, true);
        // The drop-down rows hold only texts, so the list is fetched again for the number behind
        // the chosen row. The index is checked against this new list, which may be shorter than
        // the one shown.
        elemento->Get_Lista_Campo(nullptr, campo, lista);
        const int32_t i = combo->GetSelectedIndex();
        if (i < 0 || i >= lista.Num()) return;
        TValCampo v(lista[i].numero, combo->list->items[i].text.c_str(), nullptr);
        Escribe(campo, v, false);
    } else if (c.name == "checkBoxValueChanged") {
        auto* check = dynamic_cast<TPDAUIEngineElementCheckBox*>(c.sender);
        if (check == nullptr || campo < 0) return;
        TValCampo v(check->checked ? 1.0 : 0.0, "", nullptr);
        v.SetDouble(check->checked ? 1.0 : 0.0);
        Escribe(campo, v, true);
    } else if (c.name == "textBoxValueChanged") {
        auto* texto = dynamic_cast<TPDAUIEngineElementTextBox*>(c.sender);
        if (texto == nullptr || campo < 0) return;
        const int32_t magnitud = int32_t(::Magnitud_Campo(campo));
        TValCampo v;
        // These fields hold text, so what was typed is written as it stands, without the number
        // test below.
        if (magnitud == 0 || magnitud == kMagDialogo2 || magnitud == kMagCarpeta || magnitud == kMagFichero) {
            v.SetString(texto->text.c_str());
            Escribe(campo, v, true);
            return;
        }
        double numero = 0;
        if (!Lee_Numero(texto->text.c_str(), numero)) {
            // Not a finite number: refused before it reaches the element, which keeps its value.
            DString mensaje(kErrorPropiedad);
            mensaje << "\"" << texto->text << "\"";
            engine->MessageBox(mensaje, lblTitle->label);
            // Puts the element's own value back into the text box in place of the refused text.
            Reconstruye(campo);
            return;
        }
        v.SetDouble(numero);
        // The typed text goes along with the number, so the element receives both forms.
        v.texto = texto->text;
        Escribe(campo, v, true);
    } else if (c.name == "actuChecksGlobal") {
        Reconstruye(-1);
    } else if (c.name == "ok") {
        // Nothing is left to store, since each change was written when it was made; the 1 only
        // tells the engine how the page ended.
        Termina(1);
    } else if (c.name == "cancel") {
        // Cancel first goes up to the parent where the element allows it, and ends the page only
        // when it cannot. Changes already written stay in the element.
        if (elemento->PropsGotoParentOk() && elemento->GetPadre()) {
            elemento = elemento->GetPadre();
            Reconstruye(-1);
        } else {
            Termina(0);
        }
    } else {
        c.handled = 0;
    }
}
