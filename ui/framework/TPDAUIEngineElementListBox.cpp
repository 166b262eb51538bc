/*
 * Shows a scrolling list of items with at most one selected, and turns pen and key input into
 * commands. Load takes the look from XML or from the record that SaveCompiled writes; the items
 * are added afterwards through InsertItem or AddItem. SetBounds measures the item height and gives
 * the scroll bar its total, page size and position, and painting, hit tests and EnsureItemVisible
 * work from these, so it has to run first and again when the number of items changes. A selection
 * change stores the index before its command is raised; onCommand waits for the pen or key to be
 * released.
 */
#include "ui/framework/TPDAUIEngineElementListBox.h"

#include <algorithm>

#include "base/TFicheroOLM.h"
#include "base/TPointIG.h"
#include "graphics/DibIG.h"
#include "graphics/IDC.h"
#include "platform/gdi/GdiTypes.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"
#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineShortcut.h"
#include "ui/framework/TPDAUIEngineXml.h"
#include "ui/framework/TextosSkin.h"

namespace {

constexpr int32_t kIntro = 13, kEspacio = 32, kRePag = 33, kAvPag = 34;
constexpr int32_t kIzquierda = 37, kArriba = 38, kDerecha = 39, kAbajo = 40;
// The item height is measured on this text, at most this wide.
constexpr const char* kTextoMedida = "A";
constexpr int32_t kAnchoMedida = 100;
// One line, vertically centred.
constexpr int kFormatoTexto = int(plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_VCENTER);

// Callers add up coordinates in 64 bits and narrow them only here, so a sum that leaves the 32-bit
// range does not wrap on the way.
TRectIG Caja(int64_t l, int64_t t, int64_t r, int64_t b)
{
    return TRectIG(Satura_Int32(l), Satura_Int32(t), Satura_Int32(r), Satura_Int32(b));
}

// The text drawn in its rectangle, on one line, vertically centred.
void Texto(IDC& dc, const DString& text, const TRectIG& r)
{
    // DrawTextW takes the rectangle by non-const reference, hence the copy.
    TRectIG caja = r;
    dc.DrawTextW(text.c_str(), -1, caja, kFormatoTexto);
}

}  // namespace

TPDAUIEngineElementListBox::TPDAUIEngineElementListBox()
    : foregroundItem(TColoresIG::F_Black()),
      foregroundItemFocus(TColoresIG::F_White()),
      foregroundItemHover(TColoresIG::F_White()),
      foregroundItemDescription(TColoresIG::F_Gray()),
      foregroundItemFocusDescription(TColoresIG::F_Gray()),
      foregroundItemHoverDescription(TColoresIG::F_Gray())
{
    tag = "listbox";
    backgrounds[kNormal].kind = TPDAUIEngineBackground::kSolid;
    backgrounds[kNormal].colour = TColoresIG::F_White();
    borders[kNormal].Clear();
    borders[kFocus].Clear();
    isFocusable = true;
    // Without skin settings the list keeps the command sound it got from the element.
    if (PDAUISkinSettings) onCommandSound = PDAUISkinSettings->soundClick;
    for (TPDAUIEngineBackground* b : {&backgroundItem, &backgroundItemFocus, &backgroundItemHover}) {
        b->kind = TPDAUIEngineBackground::kSolid;
        b->colour = TColoresIG::F_Black();
    }
    // Set after the loop, which has just made all three item backgrounds black.
    backgroundItemHover.colour = TColoresIG::F_Brown();
}

// ---- Loading ----

void TPDAUIEngineElementListBox::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                      TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    // The element's part comes first because SaveCompiled writes it first; the list's own fields
    // follow it in the stream.
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    if (stream) {
        Load_Lista_Compiled(*stream);
        // The record is read without the page's resources, so images named by the item backgrounds
        // are looked up here. The XML path hands the resources to Parse instead.
        if (page)
            for (TPDAUIEngineBackground* b : {&backgroundItem, &backgroundItemFocus, &backgroundItemHover})
                if (!b->imageName.IsEmpty()) b->image = Imagen_Pagina(b->imageName);
    } else if (node) {
        Load_Lista_Xml(*node);
    }
    // The bar gets neither node nor stream: its settings are attributes and record fields of the
    // list, already read above.
    scrollBar.Load(engine, page, this, nullptr, nullptr);
    // The engine's image names win; without an engine the skin's default names are used.
    const auto imagen = [&](TPDAUICommonImage k) {
        return Imagen_Pagina(engine ? engine->commonImages[k] : DString(TPDAUIEngineSkinSettings::kCommonImageNames[k]));
    };
    checkBoxImage = imagen(kCommonCheckBox);
    checkBoxCheckedImage = imagen(kCommonCheckBoxChecked);
}

void TPDAUIEngineElementListBox::Load_Lista_Xml(TPDAUIEngineXml& node)
{
    const int modo = engine ? engine->skinMode : 0;
    const auto texto = [&](const char* name) { return node.GetAttribute(name, "", modo); };
    // A colour the node does not set keeps its default.
    const struct {
        const char* name;
        TColorIG* field;
    } kColores[] = {{"foregroundItem", &foregroundItem},
                    {"foregroundItemFocus", &foregroundItemFocus},
                    {"foregroundItemHover", &foregroundItemHover},
                    {"foregroundItemDescription", &foregroundItemDescription},
                    {"foregroundItemFocusDescription", &foregroundItemFocusDescription},
                    {"foregroundItemHoverDescription", &foregroundItemHoverDescription}};
    for (const auto& c : kColores) {
        // The text is trimmed first, so an attribute of blanks alone counts as not set.
        const DString v = Texto_Recortado(texto(c.name).c_str());
        if (!v.IsEmpty()) c.field->DecodeFromString(v.c_str());
    }
    TPDAUIEngineResources* recursos = page ? &page->resources : nullptr;
    // Unlike the colours, backgrounds and borders go to Parse even when the attribute is missing,
    // as an empty text.
    backgroundItem.Parse(texto("backgroundItem").c_str(), recursos);
    backgroundItemFocus.Parse(texto("backgroundItemFocus").c_str(), recursos);
    backgroundItemHover.Parse(texto("backgroundItemHover").c_str(), recursos);
    borderItem.Parse(texto("borderItem").c_str());
    borderItemFocus.Parse(texto("borderItemFocus").c_str());
    borderItemHover.Parse(texto("borderItemHover").c_str());
    scrollBar.trackVisible = node.GetAttributeBool("scrollTrackVisible", scrollBar.trackVisible, modo);
    showDescription = node.GetAttributeBool("showDescription", showDescription, modo);
    showCheckBox = node.GetAttributeBool("showCheckBox", showCheckBox, modo);
    onSelectedIndexChangedCommand =
        node.GetAttribute("onSelectedIndexChangedCommand", onSelectedIndexChangedCommand.c_str(), modo);
    // A negative result means the name gave no mode, and the bar keeps the one it has.
    const int32_t m = TPDAUIEngineElementVScrollBar::ModeFromName(Texto_Recortado(texto("scrollmode").c_str()).c_str());
    if (m >= 0) scrollBar.scrollMode = m;
}

// Reads the fields in exactly the order SaveCompiled writes them. The record has no field names,
// so a field added, removed or moved in one method must change in the other, or every later read
// is shifted.
void TPDAUIEngineElementListBox::Load_Lista_Compiled(TFicheroOLM& f)
{
    const auto colores = [&f](std::initializer_list<TColorIG*> cs) {
        for (TColorIG* c : cs) {
            uint32_t word = 0;
            f >> word;
            c->color = word;
        }
    };
    // The record carries the selected index but no items. An index of 2 therefore reads as no
    // selection through SelectedItem until the list holds three items.
    f >> selectedIndex >> ownerDrawn >> showDescription >> showCheckBox;
    colores({&foregroundItem, &foregroundItemFocus, &foregroundItemHover});
    for (TPDAUIEngineBackground* b : {&backgroundItem, &backgroundItemFocus, &backgroundItemHover}) b->LoadCompiled(f);
    for (TPDAUIEngineBorder* b : {&borderItem, &borderItemFocus, &borderItemHover}) b->LoadCompiled(f);
    colores({&foregroundItemDescription, &foregroundItemFocusDescription, &foregroundItemHoverDescription});
    f >> onSelectedIndexChangedCommand;
    f >> scrollBar.trackVisible >> scrollBar.timerTimeout >> scrollBar.smooth >> scrollBar.repeat >>
        scrollBar.scrollMode;
}

void TPDAUIEngineElementListBox::SaveCompiled(TFicheroOLM& f)
{
    TPDAUIEngineElement::SaveCompiled(f);
    const char* duenyo = id.c_str();
    f << selectedIndex << ownerDrawn << showDescription << showCheckBox;
    // The cast fixes the written width at the 32-bit word that the loader reads back.
    for (const TColorIG* c : {&foregroundItem, &foregroundItemFocus, &foregroundItemHover}) f << uint32_t(c->color);
    for (const TPDAUIEngineBackground* b : {&backgroundItem, &backgroundItemFocus, &backgroundItemHover})
        b->SaveCompiled(f);
    for (const TPDAUIEngineBorder* b : {&borderItem, &borderItemFocus, &borderItemHover}) b->SaveCompiled(f, duenyo);
    for (const TColorIG* c : {&foregroundItemDescription, &foregroundItemFocusDescription, &foregroundItemHoverDescription})
        f << uint32_t(c->color);
    f << onSelectedIndexChangedCommand.c_str();
    f << scrollBar.trackVisible << scrollBar.timerTimeout << scrollBar.smooth << scrollBar.repeat << scrollBar.scrollMode;
}

// ---- Items ----

TPDAUIEngineElementListBox::ListBoxItem& TPDAUIEngineElementListBox::InsertItem(int32_t index)
{
    auto* item = new ListBoxItem;
    // An index out of range is moved to the nearest end: with 4 items, -3 inserts at 0 and 99
    // appends at 4. The selected index does not follow: if it was 2, an insertion at 0 leaves it
    // at 2, which now names the item that was at 1.
    items.Inserta_En(item, std::clamp(index, 0, items.Num()));
    return *item;
}

TPDAUIEngineElementListBox::ListBoxItem& TPDAUIEngineElementListBox::AddItem() { return InsertItem(items.Num()); }

void TPDAUIEngineElementListBox::RemoveItem(int32_t index)
{
    // An index that names no item is ignored. The selected index and the bar's total stay as they
    // were.
    if (index >= 0 && index < items.Num()) items.Elimina(index);
}

// selectedIndex survives the clearing, so a list filled again shows the old index as selected
// unless the owner resets it.
void TPDAUIEngineElementListBox::ClearItems() { items.Vacia(true); }

TPDAUIEngineElementListBox::ListBoxItem* TPDAUIEngineElementListBox::Item(int32_t index)
{
    return index >= 0 && index < items.Num() ? &items[index] : nullptr;
}

int32_t TPDAUIEngineElementListBox::SelectedItem() const
{
    // The owner may have removed items since the index was set.
    return selectedIndex >= 0 && selectedIndex < items.Num() ? selectedIndex : -1;
}

// The distance from one item's top to the next: with an item height of 20 and an inner padding of
// 2 it is 22, the last 2 pixels being a gap. Layout, painting, hit tests and scrolling must all
// use this value to agree on where an item is.
int32_t TPDAUIEngineElementListBox::Row() const
{
    // A negative inner padding or an empty font would make the row 0, and pages divide by it.
    return std::max<int32_t>(1, Satura_Int32(int64_t(itemHeight) + padding.inner));
}

// ---- Sizes ----

void TPDAUIEngineElementListBox::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    TPDAUIEngineElement::SetBounds(left, top, width, height);
    // Without an engine nothing can be measured and the previous item height stays.
    if (engine) {
        int32_t w = 0, h = 0;
        engine->MeasureText(font, kTextoMedida, kAnchoMedida, w, h);
        // With descriptions an item has two lines, the text above and the description below.
        itemHeight = showDescription ? Satura_Int32(int64_t(h) * 2) : h;
    }
    const int64_t b = borders[kNormal].width;
    TPDAUIEngineElementVScrollBar& barra = scrollBar;
    // The bar stands inside the right border, one pixel short of it. In a list of 200 by 100 with
    // a border of 1 and a bar 16 wide, its left is 182, its top 1 and its height 97.
    barra.SetBounds(Satura_Int32(int64_t(this->width) - barra.minimumWidth - b - 1), Satura_Int32(b),
                    barra.minimumWidth, Satura_Int32(int64_t(this->height) - 2 * b - 1));
    const int64_t fila = Row();
    // The bar works in pixels, not items: 10 rows of 22 make a total of 220, and against a page of
    // 98 the bar is shown. One step is one row.
    barra.total = Satura_Int32(fila * items.Num());
    barra.pageSize = Satura_Int32(int64_t(this->height) - 2 * b - padding.top - padding.bottom);
    barra.step = Satura_Int32(fila);
    barra.visible = barra.total > barra.pageSize;
    // Fewer items or a taller list may leave the old position out of range.
    barra.position = barra.Limitada(barra.position);
}

int32_t TPDAUIEngineElementListBox::GetPreferredHeight(int32_t)
{
    // The row depends on the item height that SetBounds measured, so the result follows the latest
    // measurement.
    const int64_t h = int64_t(Row()) * items.Num() + 2 * int64_t(borders[kNormal].width) + padding.top + padding.bottom;
    // The maximum is tested first and wins if the two limits contradict each other.
    if (h >= maximumHeight) return maximumHeight;
    if (h <= minimumHeight) return minimumHeight;
    return int32_t(h);
}

// ---- Painting ----

void TPDAUIEngineElementListBox::Paint(IDC& dc, int32_t x, int32_t y)
{
    const int64_t x0 = int64_t(left) + x, y0 = int64_t(top) + y;
    // Disabled takes precedence over focus.
    const State estado = !enabled ? kDisabled : HasFocus() ? kFocus : kNormal;
    const TRectIG r = Caja(x0, y0, x0 + width, y0 + height);
    backgrounds[estado].Paint(dc, r);
    borders[estado].Paint(dc, r);

    // The normal border's width is used in every state, as in SetBounds, so the contents do not
    // move when the focus changes.
    const int64_t b = borders[kNormal].width;
    const int64_t cl = x0 + b + padding.left, ct = y0 + b + padding.top;
    const int64_t cr = x0 + width - b - padding.right, cb = y0 + height - b - padding.bottom;
    {
        // Items cut by the top or bottom edge must not draw over the border. The clip lives until
        // the end of this block, so the bar, which lies outside the padded area, is painted after
        // it.
        TPDAUIEngineClip clip(dc, Caja(cl, ct, cr, cb));
        dc.SetFont(font.font);
        dc.SetBkMode(plat::TRANSPARENT);
        // The description font: the element's at its size less the screen scale, at least 1.
        TFontIG pequenya;
        if (showDescription) {
            const int64_t tam = std::max<int64_t>(1, int64_t(font.size) - Escala_Skin());
            pequenya.Create(font.name.c_str(), int32_t(tam), 0, font.bold != 0, 1.0);
            pequenya.lf.lfItalic = font.italic;
            pequenya.lf.lfUnderline = font.underline;
        }
        const int64_t fila = Row(), pos = scrollBar.position;
        const int64_t derecha = cr - (scrollBar.visible ? scrollBar.width : 0);
        // The first item whose bottom may reach the view; the tops grow with the index.
        const int64_t primero = std::max<int64_t>(0, (pos - std::max(itemHeight, 0)) / fila);
        // With rows of 22, items of 20 and a position of 50, the loop starts at item 1. That one
        // ends 8 pixels above the view and is skipped; item 2 starts 6 pixels above it and is
        // drawn in part. Only the items near the view are visited, however long the list.
        for (int64_t i = primero; i < items.Num(); ++i) {
            const int64_t arriba = fila * i - pos + ct, abajo = arriba + itemHeight;
            if (arriba >= cb) break;
            if (abajo <= ct) continue;
            Pinta_Item(dc, int32_t(i), cl, arriba, derecha, abajo, pequenya);
        }
        // Done before the block ends, because the description font is destroyed there.
        dc.RestoreFont();
    }
    // The bar's bounds are relative to the list, so it gets the list's origin.
    if (scrollBar.visible) scrollBar.Paint(dc, Satura_Int32(x0), Satura_Int32(y0));
}

void TPDAUIEngineElementListBox::Pinta_Item(IDC& dc, int32_t i, int64_t left, int64_t top, int64_t right,
                                            int64_t bottom, TFontIG& small)
{
    const ListBoxItem& item = items[i];
    // Selection and focus are separate here: the background and the text colour need both, while
    // the border and the description colour follow the selection alone.
    const bool elegido = i == SelectedItem(), foco = elegido && HasFocus();
    const TRectIG r = Caja(left, top, right, bottom);
    (foco ? backgroundItemFocus : backgroundItem).Paint(dc, r);
    const TPDAUIEngineBorder& borde = elegido ? borderItemFocus : borderItem;
    TRectIG marco = r;
    // The frame grows by the border's width so that the border lies around the item and not over
    // its contents.
    marco.Inflate(borde.width, borde.width);
    borde.Paint(dc, marco);
    dc.SetTextColor(foco ? foregroundItemFocus : foregroundItem);

    // Each indent level is a square of the item's height: at height 20, an indent of 2 moves the
    // contents 40 pixels right.
    if (item.indent > 0) left += (bottom - top) * item.indent;
    if (showCheckBox || item.hasCheckBox) {
        // A missing image draws nothing and takes no space.
        if (TDibIG* marca = item.checked ? checkBoxCheckedImage : checkBoxImage) {
            Pinta_Imagen(dc, Caja(left, top, left + marca->Width(), top + marca->AHeight()), *marca);
            left += marca->Width();
        }
    }
    // An owner-drawn list draws the frames; its contents are the combo box's.
    if (ownerDrawn) {
        // The combo box gets the left edge after the indent and the check box. Under any other
        // parent the item has no text or icon.
        if (auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(parent))
            combo->PaintItem(dc, Satura_Int32(left), Satura_Int32(top), Satura_Int32(right), Satura_Int32(bottom), i,
                             elegido);
        return;
    }
    const int64_t s = Escala_Skin();
    if (item.image) {
        // At font size 12 and scale 2, without descriptions, the square is 24: the icon runs from
        // 4 to 20 and left advances by 20 plus the left padding. With descriptions the square and
        // that padding are doubled.
        const int64_t lado = (showDescription ? 2 : 1) * int64_t(font.size) * s;
        const TRectIG icono = Caja(left + 2 * s, top + 2 * s, left + lado - 2 * s, top + lado - 2 * s);
        Pinta_Imagen(dc, icono, *item.image);
        left += lado - 4 * s + (showDescription ? 2 : 1) * int64_t(padding.left) + 2 * s;
    }
    if (!showDescription) {
        Texto(dc, item.text, Caja(left + padding.inner, top, right, bottom));
        return;
    }
    // An odd height gives its extra pixel to the description: 41 is split into 20 and 21.
    const int64_t mitad = top + (bottom - top) / 2;
    Texto(dc, item.text, Caja(left, top, right, mitad));
    dc.SetFont(small);
    dc.SetTextColor(elegido ? foregroundItemFocusDescription : foregroundItemDescription);
    Texto(dc, item.description, Caja(left, mitad, right, bottom));
    // Paint selects the list's font once, before its loop, so the next item relies on finding it
    // again.
    dc.SetFont(font.font);
}

// ---- Pen ----

bool TPDAUIEngineElementListBox::En_Barra(int32_t x) const
{
    // A hidden bar takes no taps: the items reach the list's right edge then.
    return scrollBar.visible && x > scrollBar.left;
}

// Converts y to a distance from the top of the first item and compares it with the row, gap
// included. Both ends count: with rows of 22, a distance of 44 lies on items 1 and 2 alike.
bool TPDAUIEngineElementListBox::Sobre_Item(int32_t i, int32_t y) const
{
    const int64_t fila = Row(), yy = int64_t(y) - (int64_t(padding.top) - scrollBar.position);
    return fila * i <= yy && yy <= fila * (int64_t(i) + 1);
}

int32_t TPDAUIEngineElementListBox::Item_En(int32_t y) const
{
    const int64_t n = items.Num(), yy = int64_t(y) - (int64_t(padding.top) - scrollBar.position);
    // A tap in the padding above the first item hits nothing.
    if (n == 0 || yy < 0) return -1;
    // The later item owns the boundary pixel: the first row at or above yy.
    const int64_t i = std::min(yy / Row(), n - 1);
    // The index was limited to the last item, so this test rejects taps below it. With 3 rows of
    // 22, distance 66 still gives item 2, and 67 gives -1.
    return Sobre_Item(int32_t(i), y) ? int32_t(i) : -1;
}

void TPDAUIEngineElementListBox::OnMouseDown(int32_t x, int32_t y, int32_t flags)
{
    if (En_Barra(x)) {
        // From here until the pen is lifted, moves and the release go to the bar even when the pen
        // leaves it.
        scrollBarCaptured = true;
        scrollBar.OnMouseDown(Satura_Int32(int64_t(x) - scrollBar.left), Satura_Int32(int64_t(y) - scrollBar.top),
                              flags);
        return;
    }
    const int32_t i = Item_En(y);
    if (i < 0) return;
    // The selection changes on the press. onCommand is left to OnMouseUp, which checks that the
    // pen is still on this item.
    selectedIndex = i;
    Avisa_Seleccion();
    Invalidate();
}

void TPDAUIEngineElementListBox::OnMouseMove(int32_t x, int32_t y, int32_t flags)
{
    if (En_Barra(x) || scrollBarCaptured)
        scrollBar.OnMouseMove(Satura_Int32(int64_t(x) - scrollBar.left), Satura_Int32(int64_t(y) - scrollBar.top),
                              flags);
}

void TPDAUIEngineElementListBox::OnMouseWheel(int32_t x, int32_t y, int32_t delta)
{
    scrollBar.OnMouseWheel(x, y, delta);
}

void TPDAUIEngineElementListBox::OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& handled)
{
    const int32_t bx = Satura_Int32(int64_t(x) - scrollBar.left), by = Satura_Int32(int64_t(y) - scrollBar.top);
    // Comes before the position tests, so a press begun on the bar also ends there and never
    // activates the item under the pen.
    if (scrollBar.upPressed || scrollBar.downPressed || scrollBarCaptured) {
        scrollBarCaptured = false;
        scrollBar.OnMouseUp(bx, by, flags, handled);
        return;
    }
    if (En_Barra(x)) {
        scrollBar.OnMouseUp(bx, by, flags, handled);
        return;
    }
    if (flags != 0) return;
    scrollBarCaptured = false;
    const int32_t elegido = SelectedItem();
    // Pressing item 2 and lifting over item 4 raises nothing, because the press selected 2.
    if (elegido < 0 || !Sobre_Item(elegido, y) || onCommand.IsEmpty()) return;
    TRectIG r;
    // The command carries the pen's position in absolute coordinates, hence the list's absolute
    // origin is added.
    GetAbsoluteRect(r);
    RaiseCommand(onCommand.c_str(), Satura_Int32(int64_t(r.left) + x), Satura_Int32(int64_t(r.top) + y), true);
}

// ---- Keys ----

void TPDAUIEngineElementListBox::Avisa_Seleccion()
{
    if (!onSelectedIndexChangedCommand.IsEmpty()) RaiseCommand(onSelectedIndexChangedCommand.c_str(), 0, 0, false);
}

void TPDAUIEngineElementListBox::Selecciona(int32_t i)
{
    // The index and the scroll position are both in place before the command is raised, so its
    // handler sees the new state.
    selectedIndex = i;
    EnsureItemVisible(i);
    Avisa_Seleccion();
    Invalidate();
}

void TPDAUIEngineElementListBox::OnKeyDown(int32_t key, bool& handled)
{
    if (!enabled) {
        TPDAUIEngineElement::OnKeyDown(key, handled);
        return;
    }
    const int32_t n = items.Num(), elegido = SelectedItem();
    switch (key) {
    case kArriba:
        // From the first item, or with none selected, Up leaves the list for the previous focus.
        // In a popup it stays and does nothing.
        if (elegido >= 1) {
            Selecciona(elegido - 1);
        } else if (!IsPopup() && page) {
            page->FocusUp();
            Invalidate();
        }
        handled = true;
        return;
    case kAbajo:
        // With no selection the index is -1, so Down selects item 0. In an empty list the test is
        // -1 < -1, and the focus moves on.
        if (elegido < n - 1) {
            Selecciona(elegido + 1);
        } else if (!IsPopup() && page) {
            page->FocusDown();
            Invalidate();
        }
        handled = true;
        return;
    case kRePag:
    case kAvPag:
        // An empty list would give the clamp below an upper limit of -1, under its lower one.
        if (itemHeight >= 1 && n >= 1) {
            // A page is the number of whole rows in the list's height: 100 over 22 gives 4. Of 10
            // items, Page Down moves from 3 to 7, and Page Up from 3 to 0. If the index does not
            // change, no command is raised.
            const int64_t salto = height / Row();
            const int64_t destino = int64_t(elegido) + (key == kRePag ? -salto : salto);
            const int32_t i = int32_t(std::clamp<int64_t>(destino, 0, n - 1));
            if (i != elegido) Selecciona(i);
        }
        handled = true;
        return;
    case kIzquierda:
    case kDerecha:
        // A popup keeps the sideways arrows to itself; elsewhere the element handles them.
        if (IsPopup()) handled = true;
        else TPDAUIEngineElement::OnKeyDown(key, handled);
        return;
    case kIntro:
    case int32_t(VK_PANE1):
        // Only marked as handled here; OnKeyUp raises the command.
        handled = true;
        return;
    default:
        TPDAUIEngineElement::OnKeyDown(key, handled);
    }
}

void TPDAUIEngineElementListBox::OnKeyUp(int32_t key, bool& handled)
{
    if (key != kIntro && key != kEspacio && key != int32_t(VK_PANE1)) {
        if (!handled) TPDAUIEngineElement::OnKeyUp(key, handled);
        return;
    }
    // A key has no position, so 0, 0 is sent. Unlike a tap, it does not require a selected item.
    if (!onCommand.IsEmpty()) RaiseCommand(onCommand.c_str(), 0, 0, true);
    handled = true;
}

// ---- Scrolling ----

void TPDAUIEngineElementListBox::EnsureItemVisible(int32_t index)
{
    TPDAUIEngineElementVScrollBar& barra = scrollBar;
    // An index that names no item (none, or stale after a removal) scrolls to the top.
    if (index < 0 || index >= items.Num()) {
        barra.position = 0;
        return;
    }
    const int64_t fila = Row(), b = borders[kNormal].width, cuenta = items.Num();
    // The whole rows that fit. It is 0 when the view is lower than one row; j is then index + 1,
    // and the test j < cuenta keeps it from going past the last item.
    const int64_t n = (int64_t(height) - 2 * b - padding.bottom - padding.top) / fila;
    // The first item of a view of n rows that ends with this one.
    const int64_t j = std::max<int64_t>(0, index - n + 1);
    int64_t pos = barra.position;
    // An item above the view is put at its top, one below it at its bottom. With rows of 22, items
    // of 20, a page of 98 and position 0, item 5 ends at 130, beyond 98; n is 4 and j is 2, so the
    // position becomes 44 and the item lies at 66 to 86.
    if (fila * index < pos) pos = fila * index;
    else if (fila * index > pos - itemHeight + barra.pageSize && j < cuenta) pos = fila * j;
    // Keeps n rows from running past the last item: with 10 rows of 22 and n = 4, a position above
    // 132 is replaced by the top of item j.
    if (n <= cuenta && pos + fila * n > fila * cuenta) pos = fila * j;
    barra.position = barra.Limitada(pos);
}

// ---- Binding ----

TPDAUIEngineElement* TPDAUIEngineElementListBox::FindElementByNumber(int32_t number)
{
    // The bar is a member with a number of its own, so it is asked when the list's does not match.
    return this->number == number ? this : scrollBar.FindElementByNumber(number);
}

void TPDAUIEngineElementListBox::Detach()
{
    // The bar was loaded with this list as its parent, so it is detached before the list itself.
    scrollBar.Detach();
    items.Vacia(true);
    TPDAUIEngineElement::Detach();
}
