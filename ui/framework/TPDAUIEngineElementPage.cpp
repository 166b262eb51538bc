/*
 * Builds the top-level box of a screen from a compiled record or XML, places it by the screen
 * size, its maximum size and its margins, and keeps its focus and popups. OpenPage picks the
 * source and hands it to Load, which resets the state, notes the skin, reads the tree and ends in
 * Dimensiona; texts and fonts follow. SetFocus notifies losing and gaining elements, and the focus
 * moves and ShowPopup go through it. Elements are remembered by number across callbacks and popups
 * and looked up again. Reload detaches before it loads, so that the old tree is gone when the new
 * one is read.
 */
#include "ui/framework/TPDAUIEngineElementPage.h"

#include <cstdlib>

#include "base/TColoresIG.h"
#include "base/TFicheroOLM.h"
#include "base/TFicheroOLMdatos.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementVScrollBar.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

// The key that pages treat like Escape.
constexpr int32_t kVkPane2 = 0x99998;
constexpr int32_t kVkEscape = 27;

// Saturates instead of wrapping, so that the 64-bit sums of Dimensiona give a usable coordinate
// even with extreme margins.
int32_t Limita(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v); }

}  // namespace

TPDAUIEngineElementPage::TPDAUIEngineElementPage(TPDAUIEngine* engine) : resources(engine)
{
    // The parameter hides the member of the same name, hence the explicit this.
    this->engine = engine;
    page = this;
    tag = "page";
    backgrounds[kNormal].kind = TPDAUIEngineBackground::kSolid;
    backgrounds[kNormal].colour = TColoresIG::F_Gray();
}

TPDAUIEngineElementPage::~TPDAUIEngineElementPage() = default;

// The result can be null when there is neither an engine nor current settings; callers test it
// before use.
const TPDAUIEngineSkinSettings* TPDAUIEngineElementPage::Ajustes() const
{
    return engine ? engine : PDAUISkinSettings;
}

// ---- Loading ----

void TPDAUIEngineElementPage::OpenPage(TPDAUIEngine* engine, TPDAUIEngineElementPage*, TPDAUIEngineElement*,
                                       const char* name)
{
    TFicheroOLM* f = resources.OpenCompiledPage(name);
    // The limit is 64 << 20 = 67108864 bytes, and a file of exactly that size is still read.
    // Setting f to null after deleting it sends the code below to the XML branch.
    if (f && f->FileSize64() > kMaxCompiledPage) {
        DString linea("Compiled page too large, read from XML: ");
        linea << name;
        if (engine) engine->Log(linea.c_str(), 0);
        delete f;
        f = nullptr;
    }
    if (f) {
        // Ownership of f passes to Lee_Compilada, so it must not be touched after this call.
        Lee_Compilada(engine, f);
    } else {
        DString fichero(name);
        fichero << ".xml";
        const DString texto = resources.FindPageFile(fichero.c_str());
        if (texto.IsEmpty()) {
            if (engine) engine->MessageBox(DString("Error opening page, cannot load file ") + fichero, "Open page");
        } else {
            TPDAUIEngineXml raiz;
            raiz.Parse(texto.c_str(), texto.strlen());
            // The style sheet works on the parsed nodes, so it has to run before Load reads their
            // attributes.
            if (engine) engine->styleSheet.Apply(raiz);
            Load(engine, this, nullptr, &raiz, nullptr);
        }
    }
    // Reached after a failed open too; the message box does not end the method.
    TranslateTexts();
    PrepareFonts();
}

void TPDAUIEngineElementPage::Lee_Compilada(TPDAUIEngine* motor, TFicheroOLM* f)
{
    const auto log = [motor](const char* text, int32_t indent) {
        if (motor) motor->Log(text, indent);
    };
    log("OnLoad {", 1);
    const int64_t tamanyo = f->FileSize64();
    const int32_t size = tamanyo > 0 ? int32_t(tamanyo) : 0;
    // The extra zeroed byte makes even an empty file ask for one byte. If the allocation fails,
    // the stream below is given length 0 and nothing is copied from the file.
    char* buffer = static_cast<char*>(std::calloc(size_t(size) + 1, 1));
    if (buffer) f->LeeTokenBin(buffer, size);
    DString leidos("bytes readed ");
    leidos << size;
    log(leidos.c_str(), 0);
    {
        // The braces end the life of datos before the buffer it was given is freed.
        TFicheroOLMdatos datos(kFichLee | kFichBinario, buffer, buffer ? size : 0);
        datos.Set_Long_Str_Bin(2);
        log("OnLoad {", 1);
        Load(motor, this, nullptr, nullptr, &datos);
        log("}", -1);
        f->Cierra();
        delete f;
        datos.Cierra();
    }
    std::free(buffer);
    log("}", -1);
}

void TPDAUIEngineElementPage::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                                   TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    // 1. The state of the last load goes.
    layout = kVertical;
    resources.engine = engine;
    // Pointers into the previous tree are dropped before the box reads a new one.
    pressedElement = nullptr;
    focusedElement = nullptr;
    resultCode = 0;
    closing = 0;
    margin.left = margin.top = margin.right = margin.bottom = 0;
    padding.left = padding.top = padding.right = padding.bottom = 0;

    // 2. The skin it is loaded for.
    this->engine = engine;
    if (const TPDAUIEngineSkinSettings* s = Ajustes()) {
        skinNameAtLoad = s->skinName;
        skinModeAtLoad = s->skinMode;
        landscapeAtLoad = s->landscape;
    }

    // 3. The tree and the page's own fields.
    if (stream) {
        // The leading mark and tag are taken off the stream here and not used, which leaves it
        // where the box's Load starts reading.
        char marca = 0;
        DString etiqueta;
        *stream >> marca >> etiqueta;
        TPDAUIEngineElementBox::Load(engine, page, parent, nullptr, stream);
        // Same order as SaveCompiled writes them: the flag, then '_'. Reading another end
        // character means that reader and record disagree on the layout.
        bool flechas = false;
        char fin = 0;
        *stream >> flechas >> fin;
        arrowKeysChangeFocus = flechas;
        if (fin != '_' && engine) engine->MessageBox("Error opening page, last byte must be '_'.", "Open page");
    } else if (node) {
        TPDAUIEngineElementBox::Load(engine, page, parent, node, nullptr);
        // The current value is passed as the fallback for a node without the attribute.
        arrowKeysChangeFocus =
            node->GetAttributeBool("arrowKeysChangeFocus", arrowKeysChangeFocus != 0, engine ? engine->skinMode : 0);
    } else {
        TPDAUIEngineElementBox::Load(engine, page, parent, nullptr, nullptr);
    }

    // 4. On the screen.
    Dimensiona();
}

// Each axis is worked out alone, but both share fullScreen: a maximum below 2048 or a nonzero
// margin on either axis clears it.
void TPDAUIEngineElementPage::Dimensiona()
{
    const TPDAUIEngineSkinSettings* s = Ajustes();
    const int32_t pantalla_w = s ? s->screenWidth : 0;
    const int32_t pantalla_h = s ? s->screenHeight : 0;
    fullScreen = 1;
    // One axis: its start and size from the screen size, the maximum and the two margins.
    const auto eje = [this](int32_t screen, int32_t maximum, int32_t before, int32_t after, int32_t& start,
                            int32_t& size) {
        // With a screen of 480, a maximum of 300 and margins of 10 and 20, the start is 240 - 150
        // = 90 and the size 300; the first margin makes them 100 and 290, the second makes the
        // size 270.
        int64_t a = 0, n = screen;
        if (maximum < 2048) {
            n = maximum;
            a = screen / 2 - maximum / 2;
            fullScreen = 0;
        }
        if (before) {
            a += before;
            n -= before;
            fullScreen = 0;
        }
        if (after) {
            n -= after;
            fullScreen = 0;
        }
        start = Limita(a);
        size = Limita(n);
    };
    eje(pantalla_w, maximumWidth, margin.left, margin.right, left, width);
    eje(pantalla_h, maximumHeight, margin.top, margin.bottom, top, height);
}

void TPDAUIEngineElementPage::SaveCompiled(TFicheroOLM& f)
{
    TPDAUIEngineElementBox::SaveCompiled(f);
    // A field added here must be read at the same place in Load, before the end byte.
    f << (arrowKeysChangeFocus != 0) << '_';
}

void TPDAUIEngineElementPage::Reload()
{
    // Taken before Detach, so that Load gets the same engine whatever detaching does to the
    // member.
    TPDAUIEngine* const motor = engine;
    Detach();
    Load(motor, this, nullptr, nullptr, nullptr);
    TranslateTexts();
    TPDAUIEngineCommand load(nullptr, "load");
    OnCommand(load);
    SetBounds(left, top, width, height);
    Invalidate();
}

bool TPDAUIEngineElementPage::IsOutdated() const
{
    const TPDAUIEngineSkinSettings* s = Ajustes();
    // Without settings there is nothing to compare with, so the page counts as current.
    if (!s) return false;
    return s->skinName != skinNameAtLoad || s->skinMode != skinModeAtLoad || s->landscape != (landscapeAtLoad != 0);
}

bool TPDAUIEngineElementPage::IsOrdinaryPage() { return true; }

void TPDAUIEngineElementPage::Detach()
{
    // The focus goes first, while the focused element still exists to be told. The images go last,
    // after the elements that use them.
    SetFocus(nullptr);
    TPDAUIEngineElementBox::Detach();
    resources.Clear();
}

// ---- Commands and keys ----

bool TPDAUIEngineElementPage::RaiseCommand(const char* name, int32_t, int32_t, bool)
{
    TPDAUIEngineCommand orden(this, name);
    if (engine) {
        DString linea("******** ");
        linea << id << ".RaiseCommand (" << name << ")";
        engine->Log(linea.c_str(), 0);
    }
    OnCommand(orden);
    // The answer is read from the command after OnCommand has run, so the handler sets it on the
    // object it receives.
    return orden.answer != 0;
}

void TPDAUIEngineElementPage::OnKeyDown(int32_t key, bool& handled)
{
    if (key != kVkEscape && key != kVkPane2) return;
    TPDAUIEngineCommand cancel(this, "cancel");
    OnCommand(cancel);
    // Replaces the caller's flag with the command's; for other keys the flag is left as it came.
    handled = cancel.handled != 0;
}

void TPDAUIEngineElementPage::Close(uint8_t result)
{
    // From here on SetFocus returns at once, so the focus no longer moves through it.
    closing = 1;
    resultCode = result;
    Invalidate();
}

// ---- Focus and popups ----

void TPDAUIEngineElementPage::OnFocusChanged(TPDAUIEngineElement*) {}

void TPDAUIEngineElementPage::SetFocus(TPDAUIEngineElement* element)
{
    if (closing) return;
    // The number is kept instead of the pointer because OnLostFocus may run code that changes the
    // tree; the element is looked up again afterwards.
    const int32_t n = element ? element->number : -1;
    if (TPDAUIEngineElement* antes = focusedElement) {
        // Cleared before the callback, so that a nonnull value after it can come only from a
        // nested SetFocus. That inner choice then wins and the requested element is dropped.
        focusedElement = nullptr;
        if (antes->engine == engine) {
            antes->OnLostFocus();
            // The element that lost the focus gave it to another.
            if (focusedElement) {
                OnFocusChanged(focusedElement);
                return;
            }
        }
    }
    focusedElement = FindElementByNumber(n);
    if (focusedElement) {
        focusedElement->OnGotFocus();
        focusedElement->EnsureVisible();
        OnFocusChanged(focusedElement);
    }
}

void TPDAUIEngineElementPage::ShowPopup(TPDAUIEngineElement* element)
{
    if (!element) return;
    popups.Inserta_En(element);
    // 0 records that nothing had the focus; HidePopup then looks for no element to return to.
    element->focusBeforePopup = focusedElement ? focusedElement->number : 0;
    if (element->isFocusable) {
        SetFocus(element);
    } else {
        VectorP<TPDAUIEngineElement> dentro(10, 10, false);
        // When no element inside qualifies, primero stays null and SetFocus takes the focus away
        // from the page below the popup.
        element->CollectElements(dentro, true);
        TPDAUIEngineElement* primero = nullptr;
        for (int i = 0; i < dentro.Num() && !primero; ++i)
            if (dentro[i].isFocusable && dentro[i].visible && dentro[i].enabled) primero = &dentro[i];
        SetFocus(primero);
    }
    Invalidate();
}

void TPDAUIEngineElementPage::HidePopup(TPDAUIEngineElement* element)
{
    bool devuelto = false;
    const int i = element ? popups.Busca(element) : -1;
    if (i >= 0) {
        popups.Elimina(i);
        if (element->focusBeforePopup != 0)
            if (TPDAUIEngineElement* antes = FindElementByNumber(element->focusBeforePopup)) {
                SetFocus(antes);
                devuelto = true;
            }
    }
    Invalidate();
    // Reached also for an element that is not in the list. The pointer is cleared directly, so
    // OnLostFocus is not called here.
    if (!devuelto) focusedElement = nullptr;
}

// Going from the last popup to the first undoes the focus changes in reverse order, each popup
// handing back to what had the focus before it.
void TPDAUIEngineElementPage::HideAllPopups()
{
    while (popups.Num() > 0) HidePopup(&popups[popups.Num() - 1]);
}

// The scroll bar replaces its box only while it is not focused itself; otherwise the next move
// would land on the same bar again.
TPDAUIEngineElement* TPDAUIEngineElementPage::Candidato(TPDAUIEngineElement* e) const
{
    if (auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(e))
        if (caja->layout == kVerticalScroll && caja->scrollBar && caja->scrollBar->visible &&
            caja->scrollBar->isFocusable && focusedElement != caja->scrollBar)
            return caja->scrollBar;
    return e->isFocusable && e->visible ? e : nullptr;
}

// With 5 elements, the last one focused and step +1, desde is 5 and the indexes tried are 0, 1, 2
// and 3. From the first with step -1, desde is -1, which the double modulo turns into 4.
void TPDAUIEngineElementPage::Mueve_Foco(int step)
{
    VectorP<TPDAUIEngineElement> lista(10, 10, false);
    CollectElements(lista, true);
    const int n = lista.Num();
    if (n == 0) return;
    // A focused element that is not in the list gives a negative index; the search then starts at
    // the first element going forward, at the last going back.
    const int actual = lista.Busca(focusedElement);
    // Every element but the focused one, once, from the one beside it.
    const int desde = actual >= 0 ? actual + step : step > 0 ? 0 : n - 1;
    const int vueltas = actual >= 0 ? n - 1 : n;
    for (int k = 0; k < vueltas; ++k) {
        const int i = ((desde + step * k) % n + n) % n;
        if (TPDAUIEngineElement* c = Candidato(&lista[i])) {
            SetFocus(c);
            return;
        }
    }
}

void TPDAUIEngineElementPage::Foco_Al_Ultimo()
{
    VectorP<TPDAUIEngineElement> lista(10, 10, false);
    CollectElements(lista, true);
    for (int i = lista.Num() - 1; i >= 1; --i)
        if (lista[i].isFocusable) {
            SetFocus(&lista[i]);
            return;
        }
}

void TPDAUIEngineElementPage::FocusNext()
{
    if (focusedElement) return Mueve_Foco(+1);
    VectorP<TPDAUIEngineElement> lista(10, 10, false);
    CollectElements(lista, true);
    for (int i = 0; i < lista.Num(); ++i)
        if (lista[i].isFocusable) {
            SetFocus(&lista[i]);
            return;
        }
}

void TPDAUIEngineElementPage::FocusPrevious()
{
    if (focusedElement) return Mueve_Foco(-1);
    Foco_Al_Ultimo();
}

// Needs a focused element; FocusUp and FocusDown check it. With 3 columns and 8 children, index 4
// goes up to 1 and down to 7, while 2 has no row above and 5 + 3 = 8 is past the end.
bool TPDAUIEngineElementPage::Mueve_En_Tabla(int step)
{
    auto* tabla = dynamic_cast<TPDAUIEngineElementBox*>(focusedElement->parent);
    if (!tabla || tabla->layout != kTable) return false;
    // Fewer than one column counts as one.
    const int32_t c = tabla->columns < 1 ? 1 : tabla->columns;
    const int32_t i = tabla->IndexOfElement(focusedElement);
    if (i < 0) return false;
    const int64_t destino = int64_t(i) + int64_t(step) * c;
    if (step < 0 ? i / c < 1 : destino >= tabla->children.Num()) return false;
    TPDAUIEngineElement& e = tabla->children[int32_t(destino)];
    // An unusable cell ends the try without looking further along the column; the caller then
    // falls back to the previous or next element.
    if (!(e.visible && e.isFocusable && e.enabled)) return false;
    SetFocus(&e);
    return true;
}

void TPDAUIEngineElementPage::FocusUp()
{
    if (!focusedElement) return Foco_Al_Ultimo();
    if (!Mueve_En_Tabla(-1)) FocusPrevious();
}

// Without a focus both directions start from the last focusable element.
void TPDAUIEngineElementPage::FocusDown()
{
    if (!focusedElement) return Foco_Al_Ultimo();
    if (!Mueve_En_Tabla(+1)) FocusNext();
}
