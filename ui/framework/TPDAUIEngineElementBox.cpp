/*
 * Holds child elements and arranges them by one of twelve layouts, with a scroll bar of its own
 * for the scrolling one. Load reads the box's fields from the compiled stream or the page's XML
 * and then makes the children. Sizes run in two directions: preferred sizes are asked up from the
 * children, and SetBounds stores the box's bounds and places the children inside, where each child
 * box does the same. Paint and HitTest share the children's box-relative coordinates and the
 * scroll offset. Elements deleted while a Despacho object lives are freed when the outermost one
 * ends. The active clip rectangle is shared by scrolling boxes and TPDAUIEngineClip, which must be
 * undone in the reverse order of their making.
 */
#include "ui/framework/TPDAUIEngineElementBox.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/TFicheroOLM.h"
#include "base/TFicheroOLMdatos.h"
#include "base/TPointIG.h"
#include "graphics/IDC.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineElementVScrollBar.h"
#include "ui/framework/TPDAUIEngineXml.h"
#include "ui/framework/TextosSkin.h"

namespace {

// Keys that press a box with a command.
constexpr int32_t kEnter = 13;
constexpr int32_t kSpace = 32;
// Line step of a scrolling box's bar.
constexpr int32_t kPasoScroll = 10;
// The scroll bar's timer period is scrollTimeout times this many milliseconds.
constexpr int32_t kMsPorScrollTimeout = 25;

// Layout sums run in 64 bits so that no size of a page overflows; Sat holds one in 32 bits.
constexpr auto& Sat = Satura_Int32;

// The rectangle of a place and size, its corners held within the 32-bit range.
TRectIG Rect(int64_t x, int64_t y, int64_t w, int64_t h)
{
    // The far corners are added in 64 bits before being held, so a huge width stops at the limit
    // instead of wrapping round to a negative edge.
    return TRectIG(Sat(x), Sat(y), Sat(x + w), Sat(y + h));
}

// max(v, minimum), replaced by maximum when that is maximum or more: the maximum wins.
int32_t Clamp(int64_t v, int32_t minimum, int32_t maximum)
{
    if (v < minimum) v = minimum;
    // With v 30, minimum 50 and maximum 40, v becomes 50 and then 40.
    if (v >= maximum) v = maximum;
    return Sat(v);
}

// A child's share of free room: flex below 0 counts as none.
int64_t Flex(const TPDAUIEngineElement& c) { return c.flex > 0 ? c.flex : 0; }

// The clip rectangle a scrolling box has selected while its children paint; nested scrolling
// boxes clip to the overlap and give the outer rectangle back when they end.
const TRectIG* clip_activo = nullptr;

// The fewest bytes a child's record can take: the marker, an empty tag and the element record
// with every string empty. A child count that the bytes left cannot hold is damage.
int32_t Bytes_Minimos_Hijo()
{
    // Measured once by saving a real element, so the figure follows the record format when fields
    // are added to it. The font name is emptied because a default name would make the measure too
    // large.
    static const int32_t bytes = [] {
        TPDAUIEngineElement vacio;
        vacio.font.name = "";
        TFicheroOLMdatos f(kFichEscribe | kFichBinario, 256);
        vacio.SaveCompiled(f);
        return int32_t(f.Len());
    }();
    return bytes;
}

// Leaves the stream at its end, so that every read after it fails.
void Al_Final(TFicheroOLM& f) { f.Posicionate(int32_t(f.FileSize())); }

}  // namespace

// The position of a name is the layout value it stands for, because Load_Box_Xml stores the index
// found as the layout. The order must stay that of the layout constants.
const char* const TPDAUIEngineElementBox::kLayoutNames[kNumLayouts] = {
    "Vertical", "VerticalInverted", "Horizontal", "HorizontalInverted", "Flow", "Absolute",
    "Stack", "VerticalScroll", "Table", "CardVertical", "CardHorizontal", "Auto"};

int32_t TPDAUIEngineElementBox::LayoutFromName(const char* name)
{
    return Indice_Palabra(kLayoutNames, kNumLayouts, name);
}

// Stretched alignment gives children the whole space across a line. Stretched packing adds no
// offset along it, as Pack_Libre answers 0 for it, so children begin at the start.
TPDAUIEngineElementBox::TPDAUIEngineElementBox()
{
    tag = "box";
    align = kStretch;
    pack = kStretch;
    backgrounds[kNormal].Clear();
}

// The box owns its children and its bar. The bar is not in the child list, so it is freed
// separately.
TPDAUIEngineElementBox::~TPDAUIEngineElementBox()
{
    children.Vacia(true);
    delete scrollBar;
}

// ---- Loading ----

void TPDAUIEngineElementBox::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                                  TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    // The base goes first because it binds engine, page and parent, which the children and the bar
    // are then given from the members.
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    // The stream wins when both sources are given. With neither, the box is only bound and makes
    // no children.
    if (stream) Load_Box_Compiled(*stream);
    else if (node) Load_Box_Xml(*node);
}

void TPDAUIEngineElementBox::Load_Box_Xml(TPDAUIEngineXml& node)
{
    const int modo = engine ? engine->skinMode : 0;
    const int32_t modo_layout = LayoutFromName(Texto_Recortado(node.GetAttribute("layout", "", -1).c_str()).c_str());
    // An unknown name gives a negative index and leaves the layout as it was. The layout must be
    // settled before the children are read, since AddElement places them by it.
    if (modo_layout >= 0) layout = modo_layout;
    if (layout == kTable) {
        rows = node.GetAttributeInt("layoutRows", rows, 1, modo);
        columns = node.GetAttributeInt("layoutColumns", columns, 1, modo);
    }
    if (layout == kCardVertical || layout == kCardHorizontal)
        cardIndex = node.GetAttributeInt("layoutCardIndex", cardIndex, 1, modo);
    if (layout == kVerticalScroll)
        floatingScrollBar = node.GetAttributeBool("showVerticalScrollBarFloating", floatingScrollBar, modo);

    // Without an engine no child can be made, and a node whose name the engine makes no element
    // for is skipped together with its whole subtree.
    for (int i = 0; i < node.children.Num(); ++i) {
        TPDAUIEngineXml& hijo = node.children[i];
        TPDAUIEngineElement* e = engine ? engine->CreateElement(hijo.name.c_str()) : nullptr;
        if (e) AddElement(e, &hijo, nullptr);
    }

    if (layout != kVerticalScroll) return;
    TPDAUIEngineElementVScrollBar* barra = Nueva_Barra();
    barra->trackVisible = node.GetAttributeBool("scrollTrackVisible", barra->trackVisible, modo);
    // The timer period is replaced only when the attribute is present, so the bar's own default
    // survives otherwise. A scrollTimeout of 4 gives 4 * 25 = 100 milliseconds.
    if (!node.GetAttribute("scrollTimeout", "", modo).IsEmpty())
        barra->timerTimeout = Sat(int64_t(node.GetAttributeInt("scrollTimeout", 0, 1, modo)) * kMsPorScrollTimeout);
    barra->repeat = true;
    barra->smooth = node.GetAttributeBool("smothScroll", barra->smooth, modo);
    const int32_t modo_barra = TPDAUIEngineElementVScrollBar::ModeFromName(
        Texto_Recortado(node.GetAttribute("scrollmode", "", modo).c_str()).c_str());
    if (modo_barra >= 0) barra->scrollMode = modo_barra;
    // Loaded last with neither node nor stream, which binds the bar to this box as its parent once
    // its settings are in place.
    barra->Load(engine, page, this, nullptr, nullptr);
}

// Reads in exactly the order in which SaveCompiled writes: the box's fields, the child count, the
// bar's five fields when the box scrolls, then the children. A change to one of the two methods
// needs the same change in the other.
void TPDAUIEngineElementBox::Load_Box_Compiled(TFicheroOLM& f)
{
    int32_t modo = 0, n = 0;
    bool flotante = false;
    f >> modo >> columns >> rows >> cardIndex >> flotante >> n;
    // Stored children are already in display order. Keeping an inverted mode would make AddElement
    // put each one at the front and so reverse them.
    if (modo == kVerticalInverted) modo = kVertical;
    if (modo == kHorizontalInverted) modo = kHorizontal;
    if (modo >= 0 && modo < kNumLayouts) layout = modo;
    floatingScrollBar = flotante;
    if (layout == kVerticalScroll) {
        TPDAUIEngineElementVScrollBar* barra = Nueva_Barra();
        f >> barra->trackVisible >> barra->timerTimeout >> barra->repeat >> barra->smooth >> barra->scrollMode;
        barra->Load(engine, page, this, nullptr, nullptr);
    }

    // Every child needs at least its marker, tag and element record: a count beyond what the
    // bytes left can hold is refused before any child is made.
    const int64_t quedan = int64_t(f.FileSize()) - f.PosActual();
    // The product is taken in 64 bits so that a large count cannot wrap below the bytes left. If a
    // record needed at least 30 bytes and 40 were left, a count of 2 would ask for 60 and be
    // refused.
    if (f.eof() || n < 0 || int64_t(n) * Bytes_Minimos_Hijo() > quedan) {
        Al_Final(f);
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        char marca = 0;
        DString etiqueta;
        f >> marca >> etiqueta;
        // The marker and tag are consumed here to choose the class, so the child's Load starts at
        // the field after them.
        TPDAUIEngineElement* e =
            marca == kRecordMarker && engine && !f.eof() ? engine->CreateElement(etiqueta.c_str()) : nullptr;
        if (!e) {
            // No record length is read here, so an element that cannot be made cannot be stepped
            // over. Going to the end also stops the loops of the enclosing boxes.
            Al_Final(f);
            return;
        }
        AddElement(e, nullptr, &f);
        // A child that ran out of data, or moved the stream to its end over damage, ends this loop
        // too. The children made so far stay in the box.
        if (f.eof()) return;
    }
}

// Replaces an earlier bar, so loading again does not leak it, but pointers to the old bar become
// invalid. The box keeps ownership of the one returned.
TPDAUIEngineElementVScrollBar* TPDAUIEngineElementBox::Nueva_Barra()
{
    delete scrollBar;
    scrollBar = new TPDAUIEngineElementVScrollBar;
    return scrollBar;
}

// The base writes the marker, tag and common fields first, which is where the reader of the
// enclosing box looks for them.
void TPDAUIEngineElementBox::SaveCompiled(TFicheroOLM& f)
{
    TPDAUIEngineElement::SaveCompiled(f);
    // The children are stored in display order, so the inverted modes are stored plain.
    const int32_t modo = layout == kVerticalInverted ? kVertical : layout == kHorizontalInverted ? kHorizontal : layout;
    f << modo << columns << rows << cardIndex << floatingScrollBar << int32_t(children.Num());
    if (layout == kVerticalScroll) {
        // The loader reads five bar fields whenever the stored mode scrolls, so a box without a
        // bar writes those of a fresh one to keep the stream in step.
        const TPDAUIEngineElementVScrollBar defecto;
        const TPDAUIEngineElementVScrollBar& b = scrollBar ? *scrollBar : defecto;
        f << b.trackVisible << b.timerTimeout << b.repeat << b.smooth << b.scrollMode;
    }
    for (int i = 0; i < children.Num(); ++i) children[i].SaveCompiled(f);
}

// ---- Children ----

void TPDAUIEngineElementBox::AddElement(TPDAUIEngineElement* child, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    // Inverted layouts are ordinary lines whose children are held in reverse: adding A, B and C
    // leaves C, B, A. The layout code therefore treats both directions alike.
    const bool al_frente = (layout == kVerticalInverted || layout == kHorizontalInverted) && children.Num() > 0;
    children.Inserta_En(child, al_frente ? 0 : -1);
    // The child already belongs to the box's list when it loads, and from then on the box owns it.
    child->Load(engine, page, this, node, stream);
}

// Places a child at an exact display position, without the reversal of AddElement. In a box of
// three children an index of -5 becomes 0 and one of 99 becomes 3.
void TPDAUIEngineElementBox::InsertElement(TPDAUIEngineElement* child, int32_t index, TPDAUIEngineXml* node,
                                           TFicheroOLM* stream)
{
    index = std::max(0, std::min(index, int32_t(children.Num())));
    children.Inserta_En(child, index);
    // A box not yet bound to an engine only holds the child, which stays unbound.
    if (engine) child->Load(engine, page, this, node, stream);
}

namespace {

// The depth of the dispatches running, and the elements deleted during them.
int Profundidad_Despacho = 0;
// Made on the first deferred deletion and dropped by the outermost Despacho. Neither this list nor
// the depth is locked, so dispatching and deleting must happen on one thread.
std::vector<std::unique_ptr<TPDAUIEngineElement>>* Borrados_Pendientes = nullptr;

// Frees the element now, or when the dispatch running ends.
void Libera(TPDAUIEngineElement* e)
{
    // With no dispatch running, nothing on the stack is expected to be inside the element. During
    // one, the deletion may come from a handler of that very element, which must outlive its own
    // call.
    if (Profundidad_Despacho == 0) {
        delete e;
        return;
    }
    if (Borrados_Pendientes == nullptr) Borrados_Pendientes = new std::vector<std::unique_ptr<TPDAUIEngineElement>>();
    Borrados_Pendientes->emplace_back(e);
}

}  // namespace

// While an object of this type lives, Libera holds deletions back. Objects may nest, and only the
// depth is counted.
TPDAUIEngineElementBox::Despacho::Despacho() { ++Profundidad_Despacho; }

TPDAUIEngineElementBox::Despacho::~Despacho()
{
    // An inner dispatch that takes the depth from 2 to 1 frees nothing, because the outer one may
    // still be using the elements.
    if (--Profundidad_Despacho > 0 || Borrados_Pendientes == nullptr) return;
    // Freeing may run destructors that delete further elements: those go at once (depth 0).
    std::vector<std::unique_ptr<TPDAUIEngineElement>>* pendientes = Borrados_Pendientes;
    // The shared pointer is cleared before the list is destroyed, so nothing can be appended to a
    // list that is being torn down.
    Borrados_Pendientes = nullptr;
    delete pendientes;
}

// Removes and frees one direct child. A null pointer or an element that is not a direct child is
// ignored.
void TPDAUIEngineElementBox::DeleteElement(TPDAUIEngineElement* child)
{
    const int32_t i = IndexOfElement(child);
    if (i < 0) return;
    // Detach needs the engine and page to drop the popup entry, timer and references, so it must
    // come before the pointers are cleared.
    child->Detach();
    child->engine = nullptr;
    child->page = nullptr;
    child->parent = nullptr;
    // The index found counts from First_Index, which is taken off to get the position RemoveAt
    // wants. From here Libera is responsible for the element.
    children.RemoveAt(i - children.First_Index());
    Libera(child);
}

void TPDAUIEngineElementBox::DeleteAllElements()
{
    // Every child is detached while the list is still whole. A child that is itself a box deletes
    // its own children in this step.
    for (int i = 0; i < children.Num(); ++i) children[i].Detach();
    // The children keep their pointers up the tree until they are freed, as a handler that is
    // still running may use them.
    std::vector<TPDAUIEngineElement*> hijos;
    for (int i = 0; i < children.Num(); ++i) hijos.push_back(&children[i]);
    // The list is emptied without freeing, and the local copy keeps the pointers. No destructor
    // can then meet a list that still holds half-freed children.
    children.Vacia(false);
    for (TPDAUIEngineElement* e : hijos) Libera(e);
}

int32_t TPDAUIEngineElementBox::IndexOfElement(const TPDAUIEngineElement* child) const
{
    return child ? children.Busca(child) : -1;
}

// Searches depth first in display order and gives the first match, the box itself before its
// descendants. The scroll bar is not searched.
TPDAUIEngineElement* TPDAUIEngineElementBox::FindElement(const char* id)
{
    if (this->id == id) return this;
    for (int i = 0; i < children.Num(); ++i) {
        TPDAUIEngineElement& c = children[i];
        // A child box compares its own id within the recursive call, so only other elements are
        // compared here.
        if (auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(&c)) {
            if (TPDAUIEngineElement* e = caja->FindElement(id)) return e;
        } else if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

TPDAUIEngineElement* TPDAUIEngineElementBox::FindElementByNumber(int32_t number)
{
    if (this->number == number) return this;
    // The bar is outside the child list and has to be asked separately. The number also serves as
    // the timer id, so a bar left out could not be found for its timer.
    if (scrollBar)
        if (TPDAUIEngineElement* e = scrollBar->FindElementByNumber(number)) return e;
    for (int i = 0; i < children.Num(); ++i)
        if (TPDAUIEngineElement* e = children[i].FindElementByNumber(number)) return e;
    return nullptr;
}

// Lists each element before its descendants, leaving out the box itself and its bar. The list
// receives the children themselves, which the box goes on owning.
void TPDAUIEngineElementBox::CollectElements(VectorP<TPDAUIEngineElement>& list, bool onlyVisibleEnabled)
{
    for (int i = 0; i < children.Num(); ++i) {
        TPDAUIEngineElement& c = children[i];
        // A hidden or disabled box takes its whole subtree out of the list, even children that are
        // visible and enabled themselves.
        if (onlyVisibleEnabled && (!c.visible || !c.enabled)) continue;
        list.Inserta_En(&c);
        c.CollectElements(list, onlyVisibleEnabled);
    }
}

// Detaching a box also empties it, so a box with its contents cannot be moved elsewhere through
// this call. The base comes last, when the children and the bar have already let go of the page.
void TPDAUIEngineElementBox::Detach()
{
    DeleteAllElements();
    if (scrollBar) scrollBar->Detach();
    TPDAUIEngineElement::Detach();
}

void TPDAUIEngineElementBox::CopyFrom(const TPDAUIEngineElement& other)
{
    TPDAUIEngineElement::CopyFrom(other);
    // A source that is not a box gives only the common fields.
    const auto* fuente = dynamic_cast<const TPDAUIEngineElementBox*>(&other);
    if (!fuente) return;
    layout = fuente->layout;
    // Appended in the source's order, so that the copy of an inverted box shows the same order.
    for (int i = 0; i < fuente->children.Num(); ++i)
        if (TPDAUIEngineElement* c = fuente->children[i].Clone()) InsertElement(c, children.Num(), nullptr, nullptr);
}

void TPDAUIEngineElementBox::PrepareFonts()
{
    TPDAUIEngineElement::PrepareFonts();
    for (int i = 0; i < children.Num(); ++i) children[i].PrepareFonts();
}

void TPDAUIEngineElementBox::TranslateTexts()
{
    TPDAUIEngineElement::TranslateTexts();
    for (int i = 0; i < children.Num(); ++i) children[i].TranslateTexts();
}

// ---- Events ----

void TPDAUIEngineElementBox::GetAbsoluteRect(TRectIG& r)
{
    // The scroll is taken off so that the rectangle serves as the origin of the children. With the
    // box at 100 and scrolled by 30 the top becomes 70, and a child whose top is 50 comes to 120,
    // where Paint draws it.
    TPDAUIEngineElement::GetAbsoluteRect(r);
    r.Offset(0, -Desplazamiento_Scroll());
}

void TPDAUIEngineElementBox::GetAbsoluteRectForPopup(TRectIG& r)
{
    TPDAUIEngineElement::GetAbsoluteRectForPopup(r);
    r.Offset(0, -Desplazamiento_Scroll());
}

// A hidden bar counts as no scroll, whatever position it holds, so painting, hit tests and
// absolute rectangles agree.
int32_t TPDAUIEngineElementBox::Desplazamiento_Scroll() const
{
    return layout == kVerticalScroll && scrollBar && scrollBar->visible ? scrollBar->position : 0;
}

// A scrolling box hands the wheel to its bar even when the bar is hidden. Other boxes let the base
// pass it up to the parent.
void TPDAUIEngineElementBox::OnMouseWheel(int32_t x, int32_t y, int32_t delta)
{
    if (layout == kVerticalScroll && scrollBar) scrollBar->OnMouseWheel(x, y, delta);
    else TPDAUIEngineElement::OnMouseWheel(x, y, delta);
}

// Enter or space only marks the box as pressed, and the command waits for OnKeyUp. A box without a
// command lets its parent have the key.
void TPDAUIEngineElementBox::OnKeyDown(int32_t key, bool& handled)
{
    if ((key == kEnter || key == kSpace) && !onCommand.IsEmpty()) {
        pressed = true;
        handled = true;
        Invalidate();
    } else {
        TPDAUIEngineElement::OnKeyDown(key, handled);
    }
}

void TPDAUIEngineElementBox::OnKeyUp(int32_t key, bool& handled)
{
    if ((key == kEnter || key == kSpace) && !onCommand.IsEmpty()) {
        pressed = false;
        handled = true;
        Invalidate();
        // Raised last, after the state is reset and the repaint asked for, because the command's
        // handler may delete elements, this box included.
        RaiseCommand(onCommand.c_str(), 0, 0, true);
    } else {
        TPDAUIEngineElement::OnKeyUp(key, handled);
    }
}

// ---- Painting and hit tests ----

void TPDAUIEngineElementBox::Paint(IDC& dc, int32_t ox, int32_t oy)
{
    const int64_t x0 = int64_t(left) + ox, y0 = int64_t(top) + oy;
    const TRectIG r = Rect(x0, y0, width, height);
    const State estado = PaintState();
    // In the normal state the background stays inside the border, while in the others it fills the
    // whole rectangle and the border is painted over it.
    TRectIG fondo = r;
    if (estado == kNormal) borders[kNormal].DeflateRect(fondo);
    backgrounds[estado].Paint(dc, fondo);
    borders[estado].Paint(dc, r);

    if (layout != kVerticalScroll) {
        for (int i = 0; i < children.Num(); ++i)
            if (children[i].visible) children[i].Paint(dc, Sat(x0), Sat(y0));
        return;
    }

    // The normal border's width is used in every state, as in the layout, so the content does not
    // shift when the box is pressed or focused.
    const int64_t B = borders[kNormal].width;
    TRectIG clip = Rect(x0 + B + padding.left, y0 + B + padding.top, int64_t(width) - 2 * B - padding.left - padding.right,
                        int64_t(height) - 2 * B - padding.top - padding.bottom);
    // Padding or borders wider than the box leave nothing to paint into.
    clip.right = std::max(clip.right, clip.left);
    clip.bottom = std::max(clip.bottom, clip.top);
    const TRectIG* fuera = clip_activo;
    // A box wholly outside the outer clip gets an empty rectangle at the outer corner, so its
    // children paint nothing.
    if (fuera && !TRectIG::Interseccion(*fuera, clip, clip)) clip = TRectIG(fuera->left, fuera->top, fuera->left, fuera->top);
    dc.SelectClipRect(clip);
    // Points at a local variable, so it must be put back before this method returns.
    clip_activo = &clip;
    const bool barra = scrollBar && scrollBar->visible;
    const int64_t pos = Desplazamiento_Scroll();
    // Children outside the visible band are skipped. At position 100 with a page of 200 the band
    // ends at 300: a child from 290 to 330 is painted, one from 50 to 90 is not.
    const int64_t banda = barra ? pos + scrollBar->pageSize : 0;
    for (int i = 0; i < children.Num(); ++i) {
        TPDAUIEngineElement& c = children[i];
        if (!c.visible) continue;
        if (barra && !(c.top <= banda && pos <= int64_t(c.top) + c.height)) continue;
        c.Paint(dc, Sat(x0), Sat(y0 - pos));
    }
    clip_activo = fuera;
    if (fuera) dc.SelectClipRect(*fuera);
    else dc.Fin_SelectClipRgn();
    // Painted after the clip is given back and without the scroll offset, since the bar stays
    // still and can lie in the padding that the clip excludes.
    if (barra) scrollBar->Paint(dc, Sat(x0), Sat(y0));
}

TPDAUIEngineElement* TPDAUIEngineElementBox::HitTest(int32_t x, int32_t y)
{
    // The point is in the parent's coordinates, like left and top. It is then moved into the box's
    // own for the children.
    if (!Rect(left, top, width, height).Contains(TPointIG(x, y))) return nullptr;
    const int32_t bx = Sat(int64_t(x) - left), by = Sat(int64_t(y) - top);
    switch (layout) {
    case kVerticalScroll: {
        // The bar is asked first with the unscrolled point, because a floating bar lies over the
        // children and would otherwise lose its taps to them.
        if (scrollBar && scrollBar->visible)
            if (TPDAUIEngineElement* e = scrollBar->HitTest(bx, by)) return e;
        // Children keep their unscrolled positions, so a tap at 40 in a box scrolled by 100 looks
        // for a child at 140.
        const int32_t sy = Sat(int64_t(by) + Desplazamiento_Scroll());
        for (int i = 0; i < children.Num(); ++i)
            if (children[i].visible)
                if (TPDAUIEngineElement* e = children[i].HitTest(bx, sy)) return e;
        return isClickable ? this : nullptr;
    }
    case kAbsolute:
    case kStack:
        // Children may overlap here and later ones are painted on top, so the search runs
        // backwards to find the topmost.
        for (int i = children.Num() - 1; i >= 0; --i)
            if (children[i].visible) {
                TPDAUIEngineElement* e = children[i].HitTest(bx, by);
                if (e && e->visible) return e;
            }
        // An empty spot of these layouts is not a hit on the box, so the point can reach an
        // element lying under it.
        return nullptr;
    default:
        for (int i = 0; i < children.Num(); ++i)
            if (children[i].visible)
                if (TPDAUIEngineElement* e = children[i].HitTest(bx, by)) return e;
        // A box without a normal background is not hit either, even when it is clickable.
        return isClickable && backgrounds[kNormal].kind != TPDAUIEngineBackground::kNone ? this : nullptr;
    }
}

// ---- Preferred sizes ----

int32_t TPDAUIEngineElementBox::GetPreferredHeight(int32_t W)
{
    const int64_t B = borders[kNormal].width;
    // With padding of 4 above and below, a border of 1 and content of 50, the height is 4 + 2 + 4
    // + 50 = 60 before the limits are applied.
    return Clamp(int64_t(padding.top) + 2 * B + padding.bottom + Contenido(true, W), minimumHeight, maximumHeight);
}

int32_t TPDAUIEngineElementBox::GetPreferredWidth(int32_t H)
{
    const int64_t B = borders[kNormal].width;
    return Clamp(int64_t(padding.left) + 2 * B + padding.right + Contenido(false, H), minimumWidth, maximumWidth);
}

// Measures the content along one axis: a column adds up heights and takes the widest child, a row
// does the opposite. The medida is the size given for the other axis.
int64_t TPDAUIEngineElementBox::Contenido(bool alto, int32_t medida)
{
    // Each visible child's size with its margins, along the asked axis.
    const auto talla = [&](TPDAUIEngineElement& c) {
        return alto ? int64_t(c.GetPreferredHeight(medida)) + c.margin.top + c.margin.bottom
                    : int64_t(c.GetPreferredWidth(medida)) + c.margin.left + c.margin.right;
    };
    bool suma;  // the sizes add up (with the inner padding after each), else the largest counts
    switch (layout) {
    case kVertical:
    case kVerticalInverted:
        suma = alto;
        break;
    case kHorizontal:
    case kHorizontalInverted:
    case kCardHorizontal:
        suma = !alto;
        break;
    case kFlow:
        return alto ? Alto_Flow(medida) : 0;
    // Only the card at cardIndex counts, unlike kCardHorizontal, which measures its visible
    // children.
    case kCardVertical: {
        TPDAUIEngineElement* c = Carta();
        return c ? talla(*c) : 0;
    }
    // The remaining layouts claim no room for their content, so their size comes from padding,
    // borders, the limits, or flex in the parent.
    default:
        return 0;
    }
    int64_t contenido = 0;
    for (int i = 0; i < children.Num(); ++i) {
        TPDAUIEngineElement& c = children[i];
        if (!c.visible) continue;
        // Children of 20 and 30 with an inner padding of 5 give 20 + 5 + 30 + 5 = 60. Coloca_Linea
        // takes the last 5 back, so a column at exactly this height has 5 pixels to pack or share
        // out.
        contenido = suma ? contenido + talla(c) + padding.inner : std::max(contenido, talla(c));
    }
    return contenido;
}

// None when cardIndex is out of range or that card is hidden, and the content then measures 0.
TPDAUIEngineElement* TPDAUIEngineElementBox::Carta() const
{
    if (cardIndex < 0 || cardIndex >= children.Num()) return nullptr;
    TPDAUIEngineElement& c = children[cardIndex];
    return c.visible ? &c : nullptr;
}

// Shared by Alto_Flow and Coloca_Flow so that both see the same child sizes. The width is asked
// with the box's current height, so the result depends on the bounds stored last.
void TPDAUIEngineElementBox::Mide_Flow(TPDAUIEngineElement& c, int32_t w, int32_t& cw, int32_t& ch)
{
    const int64_t B = borders[kNormal].width;
    const TPDAUIEngineMargin& m = c.margin;
    cw = c.GetPreferredWidth(Sat(int64_t(height) - 2 * B - m.bottom - m.top - padding.bottom - padding.top));
    ch = c.GetPreferredHeight(Sat(int64_t(w) - 2 * B - m.right - m.left - padding.right - padding.left));
}

// Goes through the rows without placing anything. Its wrapping test must stay equal to the one in
// Coloca_Flow, or the height asked for would not match the rows made.
int64_t TPDAUIEngineElementBox::Alto_Flow(int32_t W)
{
    const int64_t PL = padding.left, PR = padding.right, PI = padding.inner;
    int64_t x = PL, y = 0, r = 0;
    for (int i = 0; i < children.Num(); ++i) {
        TPDAUIEngineElement& c = children[i];
        if (!c.visible) continue;
        const TPDAUIEngineMargin& m = c.margin;
        int32_t cw, ch;
        Mide_Flow(c, W, cw, ch);
        // A child that would exactly reach the limit wraps too. With no padding or margins and a
        // width of 100, three children of 40 by 20 make two rows and a height of 40. The test on r
        // keeps a first child that is too wide from wrapping.
        if (x + m.left + m.right + cw >= W - PR - PL && r != 0) {
            y += PI + r;
            x = PL;
        }
        r = std::max(r, int64_t(ch) + m.top + m.bottom);
        x += int64_t(m.left) + m.right + PI + cw;
    }
    return y + r;
}

// ---- Layout ----

void TPDAUIEngineElementBox::SetBounds(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // The bounds must be stored first, because the layouts below read width and height from the
    // members.
    TPDAUIEngineElement::SetBounds(x, y, w, h);
    switch (layout) {
    case kVertical:
    case kVerticalInverted:
        Coloca_Linea(true);
        break;
    case kHorizontal:
    case kHorizontalInverted:
        Coloca_Linea(false);
        break;
    case kFlow:
        Coloca_Flow();
        break;
    case kAbsolute:
        for (int i = 0; i < children.Num(); ++i) {
            TPDAUIEngineElement& c = children[i];
            // The child's own bounds are set again unchanged so that a child box lays out its
            // contents.
            if (c.visible) c.SetBounds(c.left, c.top, c.width, c.height);
        }
        break;
    case kStack:
        Coloca_Stack();
        break;
    case kVerticalScroll:
        Coloca_Scroll();
        break;
    case kTable:
    case kAuto:
        Coloca_Tabla();
        break;
    case kCardVertical:
    case kCardHorizontal:
        Coloca_Cartas();
        break;
    default:
        break;
    }
}

// Moves the child by (dx, dy) without laying it out again.
static void Mueve(TPDAUIEngineElement& c, int64_t dx, int64_t dy)
{
    // Nothing below the child needs touching, since its descendants are placed relative to it.
    c.left = Sat(c.left + dx);
    c.top = Sat(c.top + dy);
}

void TPDAUIEngineElementBox::Mueve_Visibles(int from, int to, int64_t dx, int64_t dy)
{
    for (int i = from; i < to; ++i)
        if (children[i].visible) Mueve(children[i], dx, dy);
}

// Of 10 free pixels kEnd gives 10, kCenter 5 and the other values 0. A negative amount, from
// content longer than the line, moves children back past the start.
int64_t TPDAUIEngineElementBox::Pack_Libre(int64_t R) const
{
    return pack == kEnd ? R : pack == kCenter ? R / 2 : 0;
}

void TPDAUIEngineElementBox::Coloca_Linea(bool vertical)
{
    // Every child's place is found first and set once at the end, so that a child box that flex
    // grows is laid out once, not once before and once after growing.
    struct Sitio {
        TPDAUIEngineElement* c;
        int64_t x, y, w, h;
    };
    std::vector<Sitio> sitios;
    sitios.reserve(size_t(children.Num()));
    // Along the line (down a column, or right along a row) and across it.
    const int64_t B = borders[kNormal].width;
    const TPDAUIEnginePadding& p = padding;
    // The room across the line, inside borders and padding but before each child's margins.
    const int64_t cruz = vertical ? int64_t(width) - 2 * B - p.left - p.right : int64_t(height) - 2 * B - p.top - p.bottom;
    int64_t P = B + (vertical ? p.top : p.left), F = 0;
    for (int i = 0; i < children.Num(); ++i) {
        TPDAUIEngineElement& c = children[i];
        if (!c.visible) continue;
        const TPDAUIEngineMargin& m = c.margin;
        const int64_t antes = vertical ? m.top : m.left, despues = vertical ? m.bottom : m.right;
        const int64_t lado = vertical ? m.left : m.top, otro_lado = vertical ? m.right : m.bottom;
        const int64_t base = B + (vertical ? p.left : p.top) + lado;
        const int32_t libre = Sat(cruz - lado - otro_lado);
        int64_t largo = vertical ? c.GetPreferredHeight(libre) : c.GetPreferredWidth(libre);
        // A child that is not stretched is asked for its size across the line at the length it has
        // just been given.
        int64_t ancho = align == kStretch ? libre : vertical ? c.GetPreferredWidth(Sat(largo)) : c.GetPreferredHeight(Sat(largo));
        // The right or bottom margin is not deducted at End.
        const int64_t d = align == kCenter ? cruz / 2 - ancho / 2 : align == kEnd ? cruz - ancho : 0;
        // As SetBounds stores them: a negative size gives 0 by 0.
        if (largo < 0 || ancho < 0) largo = ancho = 0;
        if (vertical) sitios.push_back({&c, base + d, P + antes, ancho, largo});
        else sitios.push_back({&c, P + antes, base + d, largo, ancho});
        P += antes + largo + despues + p.inner;
        F += Flex(c);
    }
    // P ends one inner padding past the last child, which is taken back here. The result is
    // negative when the children do not fit.
    const int64_t R = (vertical ? int64_t(height) - p.bottom : int64_t(width) - p.right) - (P - p.inner) - B;
    if (F == 0) {
        for (Sitio& s : sitios) (vertical ? s.y : s.x) += Pack_Libre(R);
    } else if (R != 0) {
        // Flex weights share R; later children move by what earlier ones grew, except popups of
        // the page in a column. The remainder of the division is not given out.
        const int64_t u = R / F;
        // With 100 free pixels and weights 1 and 2 the unit is 33: the children grow by 33 and 66,
        // the second moves by 33 and one pixel stays unused. With negative room the same steps
        // shrink the flexible children.
        int64_t desplazado = 0;
        for (Sitio& s : sitios) {
            if (!(vertical && s.c->IsPopup())) (vertical ? s.y : s.x) += desplazado;
            const int64_t mas = u * Flex(*s.c);
            (vertical ? s.h : s.w) += mas;
            desplazado += mas;
        }
    }
    for (const Sitio& s : sitios) s.c->SetBounds(Sat(s.x), Sat(s.y), Sat(s.w), Sat(s.h));
}

void TPDAUIEngineElementBox::Coloca_Flow()
{
    const int64_t PL = padding.left, PR = padding.right, PT = padding.top, PI = padding.inner;
    const int64_t w = width;
    int64_t X = PL, Y = PT, r = 0;
    int inicio = 0;
    // Moves the row from its first child up to (not including) the child end by pack.
    const auto cierra_fila = [&](int end) {
        const int64_t libre = w - X - PR - PL;
        if ((pack == kEnd || pack == kCenter) && libre > 0) Mueve_Visibles(inicio, end, Pack_Libre(libre), 0);
    };
    for (int i = 0; i < children.Num(); ++i) {
        TPDAUIEngineElement& c = children[i];
        if (!c.visible) continue;
        const TPDAUIEngineMargin& m = c.margin;
        int32_t cw, ch;
        Mide_Flow(c, width, cw, ch);
        // The test on r lets the first child stay in its row however wide it is.
        if (!(X + m.left + cw + m.right < w - PR - PL || r == 0)) {
            // The row is closed before X is reset, because the lambda works out the free room from
            // the current X.
            cierra_fila(i);
            X = PL;
            Y += r + PI;
            inicio = i;
        }
        c.SetBounds(Sat(X + m.left), Sat(Y + m.top), cw, ch);
        // The stored height is used rather than the measured one, since SetBounds may have changed
        // it, for instance by making a negative size 0.
        r = std::max(r, int64_t(m.top) + c.height + m.bottom);
        X += int64_t(m.left) + c.width + m.right + PI;
    }
    // No later child wraps after the last row, so it has to be closed here.
    cierra_fila(children.Num());
}

void TPDAUIEngineElementBox::Coloca_Stack()
{
    const int64_t B = borders[kNormal].width;
    for (int i = 0; i < children.Num(); ++i) {
        TPDAUIEngineElement& c = children[i];
        if (!c.visible) continue;
        const TPDAUIEngineMargin& m = c.margin;
        // Visible children all fill the same inner area, each less its own margins, and so lie
        // over one another.
        c.SetBounds(Sat(B + padding.left + m.left), Sat(B + padding.top + m.top),
                    Sat(int64_t(width) - 2 * B - padding.left - padding.right - m.left - m.right),
                    Sat(int64_t(height) - 2 * B - padding.top - padding.bottom - m.top - m.bottom));
    }
}

// Stacks the visible children from the top at the inner width less reduce, and answers the
// position after the last one, including one inner padding. Heights are asked again at that width,
// so a narrower column may come out taller.
int64_t TPDAUIEngineElementBox::Coloca_Columna(int64_t reduce)
{
    const int64_t B = borders[kNormal].width;
    const int64_t dentro = int64_t(width) - 2 * B - padding.left - padding.right - reduce;
    int64_t Y = B + padding.top;
    for (int i = 0; i < children.Num(); ++i) {
        TPDAUIEngineElement& c = children[i];
        if (!c.visible) continue;
        const TPDAUIEngineMargin& m = c.margin;
        const int32_t ch = c.GetPreferredHeight(Sat(dentro - m.left - m.right));
        c.SetBounds(Sat(B + padding.left + m.left), Sat(Y + m.top), Sat(dentro - m.left - m.right), ch);
        Y += int64_t(m.bottom) + m.top + c.height + padding.inner;
    }
    return Y;
}

void TPDAUIEngineElementBox::Coloca_Scroll()
{
    // The first pass uses the full width to learn whether the content fits without a bar.
    int64_t Y = Coloca_Columna(0);
    if (!scrollBar) return;
    TPDAUIEngineElementVScrollBar& b = *scrollBar;
    if (Y <= height) {
        // Nothing is left to scroll back with: the content stands at the top.
        b.visible = false;
        b.position = 0;
        return;
    }
    const int64_t B = borders[kNormal].width;
    b.SetBounds(Sat(int64_t(width) - b.minimumWidth - B), Sat(B), b.minimumWidth, Sat(int64_t(height) - 2 * B));
    // Each layout that needs the bar sends the content back to the top.
    b.position = 0;
    b.step = kPasoScroll;
    b.visible = true;
    b.isFocusable = b.effectiveMode == TPDAUIEngineElementVScrollBar::kSimple && children.Num() < 2;
    // A bar that does not float takes its width from the children, so they are laid out again and
    // Y is replaced. The width comes from the SetBounds call above, which must run first.
    if (!floatingScrollBar) Y = Coloca_Columna(b.width);
    // For Y 500, inner padding 5 and top padding 10 the total is 485. A box 300 high with a border
    // of 1 and padding of 10 above and below has a page of 278.
    b.total = Sat(Y - padding.inner - padding.top);
    b.pageSize = Sat(int64_t(height) - 2 * B - padding.bottom - padding.top);
}

void TPDAUIEngineElementBox::Coloca_Tabla()
{
    const int n = children.Num();
    if (layout == kAuto) {
        // Columns and rows by the number of children, 1 to 6; any other number 3 by 3.
        static const int32_t kRejilla[7][2] = {{3, 3}, {1, 1}, {1, 2}, {2, 2}, {2, 2}, {2, 3}, {2, 3}};
        // Hidden children count towards the grid's shape. Two children give one column of two
        // rows, three or four a 2 by 2 grid. The result replaces the columns and rows fields,
        // which SaveCompiled writes.
        const int k = n >= 1 && n <= 6 ? n : 0;
        columns = kRejilla[k][0];
        rows = kRejilla[k][1];
    }
    // Fewer than one column or row counts as one, so that the cells are defined.
    const int64_t Nc = std::max(columns, 1), Nr = std::max(rows, 1);
    const int64_t B = borders[kNormal].width;
    const double PI = padding.inner;
    // Cells keep their fractions so that rounding does not build up: a width of 100 in three
    // columns gives 33.33, and the cells start at 0, 33 and 66.
    const double CW = double(int64_t(width) - 2 * B - (Nc - 1) * padding.inner - padding.left - padding.right) / Nc;
    const double CH = double(int64_t(height) - 2 * B - (Nr - 1) * padding.inner - padding.top - padding.bottom) / Nr;
    const double x0 = double(B + padding.left);
    double x = x0, y = double(B + padding.top);
    int64_t columna = 0;
    for (int i = 0; i < n; ++i) {
        TPDAUIEngineElement& c = children[i];
        if (!c.visible) continue;
        const TPDAUIEngineMargin& m = c.margin;
        // Auto's last child runs on to the end of its row.
        const double cw = layout == kAuto && i == n - 1
                              ? double(int64_t(width) - 2 * B - padding.right - padding.left) - x + padding.right
                              : CW - m.left - m.right;
        // With three children in Auto the third stands alone in the second row and spans both
        // columns.
        c.SetBounds(Trunca_Int32(x + m.left), Trunca_Int32(y + m.top), Trunca_Int32(cw),
                    Trunca_Int32(CH - m.top - m.bottom));
        x += CW + PI;
        // Only visible children take a cell. Rows go on past the row count when there are more
        // children than cells.
        if (++columna == Nc) {
            x = x0;
            y += CH + PI;
            columna = 0;
        }
    }
}

// Places each visible child on the same area, not just the one at cardIndex. What shows is decided
// by the visible flags, as Paint does not look at the index.
void TPDAUIEngineElementBox::Coloca_Cartas()
{
    const int64_t B = borders[kNormal].width;
    const int64_t IW = int64_t(width) - 2 * B - padding.left - padding.right;
    const int64_t alto = int64_t(height) - 2 * B - padding.top - padding.bottom;
    for (int i = 0; i < children.Num(); ++i) {
        TPDAUIEngineElement& c = children[i];
        if (!c.visible) continue;
        const TPDAUIEngineMargin& m = c.margin;
        const int64_t x = B + padding.left + m.left, y = B + padding.top + m.top;
        if (layout == kCardVertical) {
            const int64_t cw = c.flex != 0 ? IW - m.left - m.right : c.GetPreferredWidth(Sat(alto - m.bottom - m.top));
            c.SetBounds(Sat(x), Sat(y), Sat(cw), Sat(alto - m.top - m.bottom));
            // The child is moved after being laid out, which leaves its contents intact. With 200
            // inside, a card of 120 and no margins, centring moves it by 40, while a card with
            // flex fills the width and stays put.
            Mueve(c, Pack_Libre(IW - cw - m.left - m.right), 0);
        } else {
            const int64_t ch = c.flex != 0 ? alto - m.top - m.bottom : c.GetPreferredHeight(Sat(IW - m.left - m.right));
            c.SetBounds(Sat(x), Sat(y), Sat(IW - m.left - m.right), Sat(ch));
        }
    }
}

// ---- The auto-hiding box ----

TPDAUIEngineElementAutoHideBox::TPDAUIEngineElementAutoHideBox()
{
    // The box starts hidden, with a timeout of one second.
    tag = "autohidebox";
    visible = false;
    timerTimeout = 1000;
}

// Hides the box on the first tick. The timer is stopped at once so that it does not tick again,
// and the repaint comes after the flag changes so that the box is gone from it.
void TPDAUIEngineElementAutoHideBox::OnTimer()
{
    StopTimer();
    visible = false;
    Invalidate();
}

// ---- The clip of a list ----

TPDAUIEngineClip::TPDAUIEngineClip(IDC& dc, const TRectIG& r) : dc(dc), clip(r), outer(clip_activo)
{
    // An inverted rectangle becomes an empty one, the same rule that the box's Paint applies to
    // its own clip.
    clip.right = std::max(clip.right, clip.left);
    clip.bottom = std::max(clip.bottom, clip.top);
    if (outer && !TRectIG::Interseccion(*outer, clip, clip)) clip = TRectIG(outer->left, outer->top, outer->left, outer->top);
    dc.SelectClipRect(clip);
    // The shared pointer now refers to a member of this object, so the object must stay where it
    // is and end before any clip that was active when it was made.
    clip_activo = &clip;
}

// Gives back the clip that was active at construction, or ends clipping when there was none.
TPDAUIEngineClip::~TPDAUIEngineClip()
{
    clip_activo = outer;
    if (outer) dc.SelectClipRect(*outer);
    else dc.Fin_SelectClipRgn();
}
