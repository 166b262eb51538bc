/*
 * Asks the user for a text or for one option of several and passes the answer to the engine. In
 * both pages the constructor copies the texts, Load puts them into the page's elements, and
 * OnCommand reads the answer back from those elements. The engine gets its answer before the page
 * closes, on "ok" and on "cancel" alike, with 1 or 0 as the first argument to tell them apart.
 */
#include "ui/app/TPageInputBox.h"

#include "ui/app/ElementosPagina.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementRadioButton.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"

namespace {

// The font size of every option.
constexpr int32_t kTamanyoOpcion = 13;

// A copy of the opener's text; null is the empty text.
DString Copia(const char* text) { return DString(text ? text : ""); }

// The title into a "lblTitle" the skin left empty, and the message.
void Pon_Textos(TPDAUIEngineElementLabel& lblTitle, TPDAUIEngineElementLabel& lblMessage, const DString& title,
                const DString& message)
{
    // A title set by the skin wins over the opener's, while the message is replaced in any case.
    if (lblTitle.label.IsEmpty()) lblTitle.label = title;
    lblMessage.label = message;
}

}  // namespace

// ---- Text box ----

TPageInputBox::TPageInputBox(TSkyrelApp* app, const char* title, const char* message, const char* value)
    : TPDAUIEngineElementPage(app->uiEngine), app(app), title(Copia(title)), message(Copia(message)),
      value(Copia(value))
{
}

TPageInputBox::~TPageInputBox() = default;

void TPageInputBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                         TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageInputBox");
    imgIcon = Elemento_Pagina<TPDAUIEngineElementImageBox>(*this, "imgIcon");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    lblMessage = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblMessage");
    txtValue = Elemento_Pagina<TPDAUIEngineElementTextBox>(*this, "txtValue", "txtText");
    btnOk = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnOk");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    Pon_Textos(*lblTitle, *lblMessage, title, message);
    txtValue->text = value;
    // The caret goes after the last character, so typing continues the initial value: for "12.5"
    // it stands at 4.
    txtValue->caret = value.strlen();
    txtValue->showVirtualKeyboard = true;
    txtValue->showVirtualKeyboardOnlyOnClick = false;
}

void TPageInputBox::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load") {
        // The focus waits for the "load" command; Load itself only prepares the text box.
        SetFocus(txtValue);
    } else if (c.name == "ok") {
        // The accepted text is kept in the page, so it can still be read there after the engine
        // has its answer. Cancelling leaves result as it was.
        result = txtValue->text;
        app->engine.EndInputText(1, result.c_str());
        Close(1);
    } else if (c.name == "cancel") {
        app->engine.EndInputText(0, txtValue->text.c_str());
        Close(0);
    } else {
        c.handled = 0;
    }
}

// ---- Options box ----

TPageInputOptionsBox::TPageInputOptionsBox(TSkyrelApp* app, const char* title, const char* message,
                                           const Vector<DString>* options, int32_t initial)
    : TPDAUIEngineElementPage(app->uiEngine), app(app), title(Copia(title)), message(Copia(message)),
      initial(initial)
{
    // A null list leaves options empty: no button is added and "btnOk" stays disabled.
    if (options)
        for (int i = 0; i < options->Num(); ++i) this->options.Insert((*options)[i]);
}

void TPageInputOptionsBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                                TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageInputOptionsBox");
    imgIcon = Elemento_Pagina<TPDAUIEngineElementImageBox>(*this, "imgIcon");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    lblMessage = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblMessage");
    boxOptions = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxOptions");
    rbtTemplate = Elemento_Pagina<TPDAUIEngineElementRadioButton>(*this, "rbtTemplate");
    btnOk = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnOk");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    rbtTemplate->visible = false;
    Pon_Textos(*lblTitle, *lblMessage, title, message);
    // Disabled until the loop below finds the initial option. With three options and an initial
    // index of -1 or 3 none is checked, and the user has to choose one first.
    btnOk->enabled = false;

    // The box may already hold children from the skin, so the options are counted from here. With
    // 2 children before them, three options take positions 2 to 4.
    primera = boxOptions->children.Num();
    TPDAUIEngineElement* primeraOpcion = nullptr;
    for (int i = 0; i < options.Num(); ++i) {
        auto* opcion = dynamic_cast<TPDAUIEngineElementRadioButton*>(rbtTemplate->Clone());
        // A clone that is not a radio button ends the loop; the options added so far stay.
        if (opcion == nullptr) break;
        opcion->label = options[i];
        // Every option sends the same command, so OnCommand only learns that one was chosen;
        // Opcion_Marcada finds out which.
        opcion->onCommand = "optionSelected";
        // The template was hidden above, so its clones have to be made visible.
        opcion->visible = true;
        opcion->font.size = kTamanyoOpcion;
        opcion->checked = i == initial;
        boxOptions->AddElement(opcion, nullptr, nullptr);
        opcion->PrepareFonts();
        if (opcion->checked) btnOk->enabled = true;
        if (primeraOpcion == nullptr) primeraOpcion = opcion;
    }
    // The focus goes to the first option even when another one is checked.
    if (primeraOpcion) SetFocus(primeraOpcion);
}

int32_t TPageInputOptionsBox::Opcion_Marcada() const
{
    int32_t marcada = -1;
    // Child positions become option indexes by taking off primera: with primera 2, a checked
    // button at position 4 is option 2. The loop runs to the end, so the last checked one counts.
    for (int i = primera; i < boxOptions->children.Num(); ++i) {
        const auto* r = dynamic_cast<const TPDAUIEngineElementRadioButton*>(&boxOptions->children[i]);
        if (r && r->checked) marcada = i - primera;
    }
    return marcada;
}

void TPageInputOptionsBox::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "optionSelected") {
        btnOk->enabled = true;
        btnOk->Invalidate();
    } else if (c.name == "ok") {
        app->engine.EndAskRadio(1, Opcion_Marcada());
        Close(1);
    } else if (c.name == "cancel") {
        app->engine.EndAskRadio(0, 0);
        Close(0);
    } else {
        c.handled = 0;
    }
}
