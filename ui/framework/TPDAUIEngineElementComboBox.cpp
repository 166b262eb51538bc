/*
 * Shows one line of text with an arrow square and opens a list box of its own as a popup of the
 * page. A tap or the release of an action key leads to ShowList, which sizes the list and hands it
 * to the page; the list's command then comes back to OnCommand, which closes the popup and raises
 * the combo box's own command. The selected index is kept in the list and the shown text in value:
 * they are separate, and SetSelectedIndex is what brings them into step. The list takes its looks
 * from the combo box in Load, and its padding and normal border again at every SetBounds.
 */
#include "ui/framework/TPDAUIEngineElementComboBox.h"

#include <algorithm>

#include "base/TFicheroOLM.h"
#include "base/TPointIG.h"
#include "graphics/IDC.h"
#include "platform/gdi/GdiTypes.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkSpace = 32;
constexpr int32_t kVkEnd = 0x23;
constexpr int32_t kVkHome = 0x24;
// The device's action and back keys.
constexpr int32_t kAction = 0x99999;
constexpr int32_t kBack = 0x99998;
const char* const kListCommand = "selectedIndexChanged";

bool Es_Accion(int32_t key) { return key == kVkEnter || key == kVkSpace || key == kAction; }
bool Es_Escape(int32_t key) { return key == kVkEscape || key == kBack; }

}  // namespace

TPDAUIEngineElementComboBox::TPDAUIEngineElementComboBox() : list(new TPDAUIEngineElementListBox)
{
    tag = "combobox";
    pack = kCenter;
    align = kStart;
    isFocusable = true;
    borders[kNormal].style = TPDAUIEngineBorder::kSolid;
    borders[kNormal].width = 1;
    borders[kNormal].colour = TColorIG(255, 0, 0);
    const int32_t s = Escala_Skin();
    padding.left = padding.top = padding.right = padding.bottom = 2 * s;
    pressed = false;
    // Until Load copies the combo box's looks, the list looks the same with and without the focus,
    // which it takes when it opens.
    list->backgrounds[kFocus] = list->backgrounds[kNormal];
    list->borders[kFocus] = list->borders[kNormal];
    list->onCommand = kListCommand;
}

void TPDAUIEngineElementComboBox::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                       TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    // Without node or stream the list reads nothing of its own; its parent is the combo box, so
    // its command arrives at OnCommand. The index read below is not checked against the items, so
    // it may be set before the list is filled.
    list->Load(engine, page, this, nullptr, nullptr);
    if (stream) {
        *stream >> value >> list->selectedIndex >> beforeShowListCommand;
    } else if (node) {
        value = node->GetAttribute("value", value.c_str(), -1);
        list->selectedIndex = node->GetAttributeInt("selectedindex", list->selectedIndex, 1, -1);
        beforeShowListCommand = node->GetAttribute("beforeShowListCommand", beforeShowListCommand.c_str(), -1);
    }
    // The list dressed like the combo box.
    list->id = id;
    // The list's id derives from the combo box's: "country" gives "country__listbox".
    list->id << "__listbox";
    list->borders[kNormal] = borders[kNormal];
    list->borders[kFocus] = borders[kFocus];
    // The list's own background is the normal one in both states; the combo box's focus colours go
    // to its items instead.
    list->backgrounds[kNormal] = list->backgrounds[kFocus] = list->backgroundItem = backgrounds[kNormal];
    list->backgroundItemFocus = backgrounds[kFocus];
    list->foregroundItem = foregrounds[kNormal];
    list->foregroundItemFocus = foregrounds[kFocus];
    list->foregroundItemHover = foregrounds[kHover];
    list->font = font;
    const auto imagen = [&](TPDAUICommonImage k) {
        return Imagen_Pagina(engine ? engine->commonImages[k] : DString(TPDAUIEngineSkinSettings::kCommonImageNames[k]));
    };
    arrowImage = imagen(kCommonScrollDown);
    arrowPressedImage = imagen(kCommonScrollDownPressed);
}

void TPDAUIEngineElementComboBox::SaveCompiled(TFicheroOLM& stream)
{
    TPDAUIEngineElement::SaveCompiled(stream);
    // Load reads these three back in the same order, after the element's record; a change here
    // needs the same change there.
    stream << value.c_str() << list->selectedIndex << beforeShowListCommand.c_str();
}

int32_t TPDAUIEngineElementComboBox::GetPreferredHeight(int32_t)
{
    int32_t w = 0, h = 0;
    // Measuring a fixed letter instead of the value keeps the height the same when the value is
    // empty or changes. Without an engine only padding and borders count.
    if (engine) engine->MeasureText(font, "A", 1024, w, h);
    return Acota_Alto(int64_t(padding.top) + 2 * int64_t(borders[kNormal].width) + padding.bottom + h);
}

int32_t TPDAUIEngineElementComboBox::GetPreferredWidth(int32_t)
{
    int32_t w = 0, h = 0;
    if (engine) engine->MeasureText(font, value.c_str(), -1, w, h);
    return Acota_Ancho(int64_t(padding.left) + 2 * int64_t(borders[kNormal].width) + padding.right + w);
}

void TPDAUIEngineElementComboBox::SetBounds(int32_t l, int32_t t, int32_t w, int32_t h)
{
    // Copied at each layout, so a padding or border changed after Load reaches the list before it
    // is next opened.
    list->padding = padding;
    list->borders[kNormal] = borders[kNormal];
    TPDAUIEngineElement::SetBounds(l, t, w, h);
}

TPDAUIEngineElement* TPDAUIEngineElementComboBox::FindElementByNumber(int32_t n)
{
    if (n == number) return this;
    return list->FindElementByNumber(n);
}

void TPDAUIEngineElementComboBox::Detach()
{
    // The list goes first, while the combo box, its parent, is still attached.
    list->Detach();
    TPDAUIEngineElement::Detach();
}

void TPDAUIEngineElementComboBox::PaintItem(IDC&, int32_t, int32_t, int32_t, int32_t, int32_t, bool) {}

// ---- Selection ----

int32_t TPDAUIEngineElementComboBox::GetSelectedIndex() const { return list->SelectedItem(); }

void TPDAUIEngineElementComboBox::SetSelectedIndex(int32_t index)
{
    // With 3 items, -1 to 2 are accepted; an empty list accepts only -1, which clears the text. No
    // command is raised, so a handler of onCommand can call this without being called again.
    if (index < -1 || index >= list->items.Num()) return;
    list->selectedIndex = index;
    value = index == -1 ? DString() : list->items[index].text;
}

bool TPDAUIEngineElementComboBox::Lista_Abierta() const { return list->IsPopup(); }

void TPDAUIEngineElementComboBox::ShowList()
{
    // 1. The owner may refuse.
    if (!beforeShowListCommand.IsEmpty() && !RaiseCommand(beforeShowListCommand.c_str(), 0, 0, false)) return;
    if (!page) return;

    // 2. Below the combo box, its width, at the list's preferred height.
    TRectIG r;
    GetAbsoluteRectForPopup(r);
    const int32_t izquierda = r.left, ancho = Satura_Int32(Ancho_De(r));
    int64_t arriba = int64_t(r.bottom) + 1;
    // The height of 100 is provisional: it gives the list its place and width before its preferred
    // height is asked for, and step 3 sets the final one.
    list->SetBounds(izquierda, Satura_Int32(arriba), ancho, 100);
    int64_t alto = list->GetPreferredHeight(ancho);

    // 3. Shortened by whole rows to what fits above the screen's bottom; below n rows, n rows at
    // the bottom of the screen.
    const int64_t fila = list->Row();
    const int64_t pantalla = engine ? engine->screenHeight : 0;
    const int64_t exceso = int64_t(r.bottom) + alto - pantalla;
    // The excess is rounded up to whole rows so that no row is cut. With the combo box's bottom at
    // 200, a list of 150, rows of 20 and a screen of 320, the excess is 30, 40 is taken off and
    // 110 remains.
    if (exceso > 0) alto -= (exceso + fila - 1) / fila * fila;
    const int64_t n = std::min<int64_t>(list->items.Num(), 4);
    // At least 4 rows are kept, or all the items when there are fewer. With 4 rows of 20, a border
    // of 1 and padding of 2, a remainder under 80 becomes 80 + 2 + 4 = 86, and on a screen of 320
    // the top moves to 235, which may cover the combo box.
    if (alto < n * fila) {
        alto = n * fila + 2 * int64_t(list->borders[kNormal].width) + list->padding.top + list->padding.bottom;
        arriba = pantalla - alto + 1;
    }
    list->SetBounds(izquierda, Satura_Int32(arriba), ancho, Satura_Int32(alto));

    // 4. Shown with the selected item in view; the popup takes the focus.
    list->EnsureItemVisible(list->selectedIndex);
    // The page gets a plain pointer; the combo box still owns the list.
    page->ShowPopup(list.get());
}

// ---- Input ----

void TPDAUIEngineElementComboBox::OnMouseDown(int32_t, int32_t, int32_t flags)
{
    if (!enabled || flags != 0 || Lista_Abierta()) return;
    pressed = true;
    // The focus is taken before the list opens, because the popup then takes it over; the other
    // order would pull it back from the list.
    if (page) page->SetFocus(this);
    Invalidate();
    ShowList();
}

void TPDAUIEngineElementComboBox::OnMouseUp(int32_t, int32_t, int32_t flags, bool&)
{
    if (!enabled || flags != 0) return;
    pressed = false;
    Invalidate();
}

void TPDAUIEngineElementComboBox::OnMouseWheel(int32_t x, int32_t y, int32_t delta)
{
    if (page && page->popups.Num() > 0) return list->OnMouseWheel(x, y, delta);
    TPDAUIEngineElement::OnMouseWheel(x, y, delta);
}

void TPDAUIEngineElementComboBox::OnKeyDown(int32_t key, bool& handled)
{
    if (enabled) {
        if (key == kVkHome || key == kVkEnd) {
            // On an empty list Home asks for index 0 and is ignored, while End asks for -1 and
            // clears the value.
            SetSelectedIndex(key == kVkHome ? 0 : list->items.Num() - 1);
            handled = true;
            return;
        }
        // The press only marks the combo box; the list opens on release, in OnKeyUp. Escape is
        // taken only while the list is open, otherwise it goes on to the element's handling.
        if (Es_Accion(key) || (Es_Escape(key) && Lista_Abierta())) {
            pressed = true;
            handled = true;
            Invalidate();
            return;
        }
    }
    TPDAUIEngineElement::OnKeyDown(key, handled);
}

void TPDAUIEngineElementComboBox::OnKeyUp(int32_t key, bool& handled)
{
    if (enabled) {
        if (Es_Accion(key)) {
            pressed = false;
            handled = true;
            Invalidate();
            if (!Lista_Abierta()) ShowList();
            return;
        }
        if (Es_Escape(key) && Lista_Abierta()) {
            pressed = false;
            handled = true;
            Invalidate();
            // The page needs no null check: ShowList opens nothing without one.
            page->HideAllPopups();
            page->SetFocus(this);
            return;
        }
    }
    TPDAUIEngineElement::OnKeyUp(key, handled);
}

void TPDAUIEngineElementComboBox::OnCommand(TPDAUIEngineCommand& command)
{
    // The value is not changed here: the handler of onCommand reads GetSelectedIndex and sets the
    // text, for example through SetSelectedIndex.
    if (!(command.name == kListCommand)) return;
    // The popups close first, so that the focus stays on the combo box whoever had it before.
    if (page) {
        page->HideAllPopups();
        page->SetFocus(this);
    }
    if (!onCommand.IsEmpty()) RaiseCommand(onCommand.c_str(), 0, 0, false);
}

// ---- Painting ----

void TPDAUIEngineElementComboBox::Paint(IDC& dc, int32_t x, int32_t y)
{
    // 1. The state's look.
    const TRectIG R = Rect_En(x, y);
    // The first match wins: a disabled combo box never looks focused, and the focus hides the
    // hover look.
    const State estado = !enabled ? kDisabled : HasFocus() ? kFocus : hover ? kHover : kNormal;
    Pinta_Estado(dc, R, estado);
    dc.SetPen(foregrounds[estado], 1, 0);

    // 2. The value, by align, vertically centred on one line.
    TRectIG T = Rect_Interior(R);
    const int32_t horizontal = align == kCenter ? plat::DT_CENTER : align == kVkEnd ? plat::DT_RIGHT : plat::DT_LEFT;
    Pinta_Texto(dc, value.c_str(), T, horizontal | plat::DT_VCENTER | plat::DT_SINGLELINE, foregrounds[estado]);

    // 3. The arrow square at the right, inside the border, as high as the inside.
    if (enabled) {
        // A height of 24 with a border of 1 gives a side of 22; with the right edge at 200 the
        // square runs from 177 to 199. It is drawn after the value, so it lies over the end of a
        // long text.
        const int64_t B = borders[kNormal].width, lado = int64_t(height) - 2 * B;
        TDibIG* flecha = Lista_Abierta() ? arrowPressedImage : arrowImage;
        if (flecha && lado > 0) {
            const TRectIG cuadro(Satura_Int32(R.right - B - lado), Satura_Int32(R.top + B), Satura_Int32(R.right - B),
                                 Satura_Int32(R.bottom - B));
            Pinta_Imagen(dc, cuadro, *flecha);
        }
    }
    dc.RestorePen();
}
