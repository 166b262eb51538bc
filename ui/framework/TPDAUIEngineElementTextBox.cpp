/*
 * Edits one line of text with a caret, a selection and sideways scrolling. The state is three byte
 * indices into the text: the caret, the first visible character and the anchor, where -1 means no
 * selection and otherwise the selection lies between anchor and caret. Pen and key handlers clamp
 * these indices before using them, change text or caret, and ask for a repaint; Paint draws from
 * the first visible index. Edits raise onCommandValueChanged as they happen, while the changed
 * flag holds onCommand back until the focus is lost. The same handlers show and hide the virtual
 * keyboard when it is in use.
 */
#include "ui/framework/TPDAUIEngineElementTextBox.h"

#include <algorithm>

#include "base/TFicheroOLM.h"
#include "base/TPointIG.h"
#include "graphics/IDC.h"
#include "platform/gdi/GdiTypes.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

constexpr int32_t kVkBackspace = 8;
constexpr int32_t kVkEnter = 13;
// OnChar takes this code as a request to raise onCommandValueChanged without an edit.
constexpr int32_t kCodeValueChanged = 19;
constexpr int32_t kVkEnd = 35;
constexpr int32_t kVkHome = 36;
constexpr int32_t kVkLeft = 37;
constexpr int32_t kVkRight = 39;
constexpr int32_t kVkDelete = 46;
constexpr int32_t kVkKeyC = 67;
constexpr int32_t kVkKeyV = 86;
constexpr int32_t kMaxMeasure = 10000;
// Each tick toggles the caret, so a full on and off cycle lasts 700 ms.
constexpr int32_t kBlinkMs = 350;
// The text is drawn vertically centred and left-aligned.
constexpr int32_t kTextFlags = plat::DT_VCENTER;
// The selection's fill, 0x00BBGGRR 0xC67110.
const TColorIG kSelection(16, 113, 198);

}  // namespace

TPDAUIEngineElementTextBox::TPDAUIEngineElementTextBox()
{
    tag = "textbox";
    pack = kCenter;
    align = kStart;
    isFocusable = true;
    // At a scale of 2, border and padding together take 4 pixels on each side.
    const int32_t s = Escala_Skin();
    backgrounds[kNormal].kind = TPDAUIEngineBackground::kSolid;
    backgrounds[kNormal].colour = TColoresIG::F_White();
    borders[kNormal].width = s;
    borders[kNormal].style = TPDAUIEngineBorder::kRound;
    borders[kNormal].colour = TColorIG(100, 100, 100);
    padding.left = padding.top = padding.right = padding.bottom = s;
}

void TPDAUIEngineElementTextBox::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                      TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    // The fields are read in the order SaveCompiled writes them; a change to one needs the same
    // change in the other.
    if (stream) {
        *stream >> text >> onCommandValueChanged >> showVirtualKeyboard >> showVirtualKeyboardOnlyOnClick >>
            onlyAllowAppend >> onlyAcceptKeyCharNumbers;
    } else if (node) {
        const int modo = engine ? engine->skinMode : 0;
        text = node->GetAttribute("value", text.c_str(), modo);
        showVirtualKeyboard = node->GetAttributeBool("showVirtualKeyboard", showVirtualKeyboard, modo);
        showVirtualKeyboardOnlyOnClick =
            node->GetAttributeBool("showVirtualKeyboardOnlyOnClick", showVirtualKeyboardOnlyOnClick, modo);
        onlyAllowAppend = node->GetAttributeBool("onlyAllowAppend", onlyAllowAppend, modo);
        onlyAcceptKeyCharNumbers = node->GetAttributeBool("onlyAcceptKeyCharNumbers", onlyAcceptKeyCharNumbers, modo);
        onCommandValueChanged = node->GetAttribute("onCommandValueChanged", onCommandValueChanged.c_str(), modo);
        // An append-only box keeps no selection, so the anchor starts cleared.
        if (onlyAllowAppend) anchor = -1;
    }
}

void TPDAUIEngineElementTextBox::SaveCompiled(TFicheroOLM& stream)
{
    TPDAUIEngineElement::SaveCompiled(stream);
    stream << text.c_str() << onCommandValueChanged.c_str() << showVirtualKeyboard << showVirtualKeyboardOnlyOnClick
           << onlyAllowAppend << onlyAcceptKeyCharNumbers;
}

// ---- Measuring ----

int32_t TPDAUIEngineElementTextBox::Ancho_Texto(const char* s)
{
    // Without an engine all widths count as 0, and the searches built on them still end.
    if (!engine || !*s) return 0;
    int32_t w = 0, h = 0;
    engine->MeasureText(font, s, kMaxMeasure, w, h);
    return w;
}

// Width of the bytes from a up to, but not including, b. Both must lie within the text, as the
// piece is copied straight from its buffer; callers clamp the indices first.
int32_t TPDAUIEngineElementTextBox::Ancho(int32_t a, int32_t b)
{
    if (b <= a) return 0;
    const std::string pieza(text.c_str() + a, size_t(b - a));
    return Ancho_Texto(pieza.c_str());
}

// Brings the indices back into range after the text has changed under them. Caret and first
// visible move to the nearest valid place, but a stale anchor drops the selection: when 8
// characters shrink to 3, a caret of 8 becomes 3 and an anchor of 8 becomes -1.
void TPDAUIEngineElementTextBox::Acota_Indices()
{
    const int32_t n = text.strlen();
    caret = std::max(0, std::min(caret, n));
    firstVisible = std::max(0, std::min(firstVisible, n));
    if (anchor < -1 || anchor > n) anchor = -1;
}

int32_t TPDAUIEngineElementTextBox::GetPreferredHeight(int32_t)
{
    int32_t w = 0, h = 0;
    // One sample letter gives the line height, so an empty box is as high as a filled one.
    if (engine) engine->MeasureText(font, "A", 1024, w, h);
    return Acota_Alto(int64_t(h) + padding.top + 2 * int64_t(borders[kNormal].width) + padding.bottom);
}

int32_t TPDAUIEngineElementTextBox::GetPreferredWidth(int32_t)
{
    int32_t w = 0, h = 0;
    if (engine) engine->MeasureText(font, text.c_str(), -1, w, h);
    return Acota_Ancho(int64_t(w) + padding.left + 2 * int64_t(borders[kNormal].width) + padding.right);
}

// Prefix widths grow with the length of the prefix, so each search below halves its range where
// the plain description steps one character at a time; both give the same index.
void TPDAUIEngineElementTextBox::ScrollToCaret()
{
    Acota_Indices();
    const int32_t n = text.strlen();
    // Room for text between the borders and the padding, less one more pixel on each side.
    const int64_t visible =
        int64_t(width) - 2 * (int64_t(borders[kNormal].width) + 1) - padding.left - padding.right;
    // A caret left of the view becomes the first visible character, and nothing else needs
    // adjusting.
    if (caret < firstVisible) {
        firstVisible = caret;
        return;
    }
    if (firstVisible < caret && Ancho(firstVisible, caret) > visible) {
        // The first start, from the first visible on, whose piece up to the caret fits.
        int32_t lo = firstVisible + 1, hi = caret;
        // With characters 10 wide, a view of 35, first visible 0 and the caret at 6, the search
        // tries 3 (30 fits), then 2 (40 does not), and settles on 3.
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            if (Ancho(mid, caret) > visible) lo = mid + 1;
            else hi = mid;
        }
        firstVisible = lo;
    }
    // With the caret at the end, text hidden on the left is brought back when there is room, as
    // after deletions. With 4 characters 10 wide, a view of 35 and first visible 3, start 0 gives
    // 40, which is too wide, so the view starts at 1.
    if (firstVisible > 0 && caret == n) {
        // Back while the piece to the end is narrower than the view, then one right again: one
        // past the last start at or before the first visible whose piece is at least as wide.
        int32_t lo = -1, hi = firstVisible;
        while (lo < hi) {
            // Rounds up, so mid is never lo: the range shrinks even when two values are left, and
            // the -1 that stands for no such start is never measured.
            const int32_t mid = hi - (hi - lo) / 2;
            if (Ancho(mid, n) < visible) hi = mid - 1;
            else lo = mid;
        }
        firstVisible = std::min(lo + 1, n);
    }
}

int32_t TPDAUIEngineElementTextBox::CharIndexAtX(int32_t x)
{
    Acota_Indices();
    const int32_t n = text.strlen();
    // Adds the width scrolled off to the left, so the search can work on prefixes measured from
    // the start of the text.
    const int64_t xp = int64_t(x) + Ancho(0, firstVisible);
    if (xp < 0) return 0;
    // The first prefix at least x' wide.
    int32_t lo = 0, hi = n;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (Ancho(0, mid) >= xp) hi = mid;
        else lo = mid + 1;
    }
    // With 5 characters 10 wide and nothing scrolled, x = 25 finds prefix 3 and gives index 2, the
    // character under the point. The search also ends at n when the last character is hit, so the
    // full width decides: 45 gives 4, 60 gives 5.
    int32_t i;
    if (lo < n) i = lo - 1;
    else i = Ancho(0, n) <= xp ? n : n - 1;
    return std::max(0, std::min(i, n));
}

// ---- Painting ----

void TPDAUIEngineElementTextBox::Paint(IDC& dc, int32_t x, int32_t y)
{
    // The text pointer below is offset by the first visible index, which must therefore be in
    // range before anything is drawn.
    Acota_Indices();
    // 1. The state's look, colour and pen.
    const TRectIG R = Rect_En(x, y);
    const bool foco = HasFocus();
    const State estado = !enabled ? kDisabled : foco ? kFocus : hover ? kHover : kNormal;
    Pinta_Estado(dc, R, estado);
    const TColorIG& color = foregrounds[estado];
    dc.SetPen(color, 1, 0);
    TRectIG T = Rect_Interior(R);

    // 2. The visible text.
    const char* visible = text.c_str() + firstVisible;
    Pinta_Texto(dc, visible, T, kTextFlags, color);

    // 3. The selection, drawn over the text in the normal background's colour.
    if (enabled && foco && anchor != -1) {
        // Offsets from the first visible character, with the part scrolled off cut to 0: anchor 2,
        // caret 9 and first visible 4 give 0 and 5. A selection wholly to the left gives 0 and 0
        // and is not drawn.
        const int32_t a = std::max(0, std::min(anchor, caret) - firstVisible);
        const int32_t b = std::max(0, std::max(anchor, caret) - firstVisible);
        if (a != b) {
            const int64_t l = int64_t(T.left) + Ancho(firstVisible, firstVisible + a);
            // A selection running past the view is filled up to the edge of the text area.
            const int64_t r = std::min<int64_t>(T.right, int64_t(T.left) + Ancho(firstVisible, firstVisible + b));
            TRectIG sel(Satura_Int32(l), T.top, Satura_Int32(r), T.bottom);
            dc.SetBrush(kSelection);
            dc.Rectangle(sel);
            dc.RestoreBrush();
            const std::string pieza(visible + a, size_t(b - a));
            Pinta_Texto(dc, pieza.c_str(), sel, kTextFlags, backgrounds[kNormal].colour);
        }
    }

    // 4. The caret.
    if (enabled && foco && caretShown) {
        const int64_t cx = int64_t(T.left) + Ancho(0, caret) - Ancho(0, firstVisible);
        dc.SetPen(foregrounds[kNormal], 2, 0);
        dc.Line(Satura_Int32(cx), T.top, Satura_Int32(cx), T.bottom - 1);
        dc.RestorePen();
        // Counts caret paints since the focus came; OnMouseDown uses it to tell the tap that gave
        // the focus from later ones.
        ++tapCounter;
    }
    // Pairs with the SetPen at the start; the caret's own pen is set and restored inside it.
    dc.RestorePen();
}

// ---- Focus and timer ----

bool TPDAUIEngineElementTextBox::Usa_Panel() const
{
    // True implies an engine, and the callers rely on that: they use engine without a test of
    // their own after this check.
    return showVirtualKeyboard && engine && !engine->IsSquareScreen();
}

void TPDAUIEngineElementTextBox::OnGotFocus()
{
    if (!enabled) return TPDAUIEngineElement::OnGotFocus();
    // Starts the count over, so the tap that brings the focus is recognised again.
    tapCounter = 0;
    caret = text.strlen();
    // Selects the whole text, so that the first character typed replaces it; an append-only box
    // just gets the caret at the end.
    anchor = onlyAllowAppend ? -1 : 0;
    if (Usa_Panel() && !showVirtualKeyboardOnlyOnClick) engine->ShowVirtualKeyboard();
    caretShown = true;
    StartTimer(kBlinkMs);
    Invalidate();
}

void TPDAUIEngineElementTextBox::OnLostFocus()
{
    if (!enabled) return TPDAUIEngineElement::OnLostFocus();
    anchor = -1;
    StopTimer();
    Invalidate();
    if (Usa_Panel() && engine->IsVirtualKeyboardVisible()) engine->HideVirtualKeyboard();
    // The flag is cleared before the command is raised, so a handler that causes another loss of
    // focus does not raise it twice. The command comes last, once timer, selection and panel are
    // settled.
    if (changed) {
        changed = false;
        if (!onCommand.IsEmpty()) RaiseCommand(onCommand.c_str(), 0, 0, false);
    }
}

void TPDAUIEngineElementTextBox::OnTimer()
{
    // A box disabled while it has the focus stops blinking at the next tick.
    if (!enabled) return StopTimer();
    caretShown = !caretShown;
    Invalidate();
}

void TPDAUIEngineElementTextBox::Detach()
{
    // The panel is dealt with before the element's Detach, so focus and engine are asked while
    // still untouched by it.
    if (HasFocus() && Usa_Panel() && engine->IsVirtualKeyboardVisible()) engine->HideVirtualKeyboard();
    TPDAUIEngineElement::Detach();
}

// ---- Pen ----

void TPDAUIEngineElementTextBox::OnMouseDown(int32_t x, int32_t, int32_t flags)
{
    if (!enabled || flags != 0) return;
    Acota_Indices();
    selecting = true;
    caret = onlyAllowAppend ? text.strlen() : CharIndexAtX(x);
    // A press drops the old selection; the first OnMouseMove anchors the new one at the caret
    // placed here.
    anchor = -1;
    ScrollToCaret();
    Invalidate();
    if (!Usa_Panel()) return;
    // In click-only mode the panel toggles: after the tap that gives the focus, the next tap shows
    // it and the one after hides it. Otherwise each press asks for it.
    if (!showVirtualKeyboardOnlyOnClick) {
        engine->ShowVirtualKeyboard();
    } else if (tapCounter < 1) {
        // The tap that gives the focus comes before any caret paint: it does not open the panel.
        tapCounter = 1;
    } else if (engine->IsVirtualKeyboardVisible()) {
        engine->HideVirtualKeyboard();
    } else {
        engine->ShowVirtualKeyboard();
    }
}

void TPDAUIEngineElementTextBox::OnMouseMove(int32_t x, int32_t, int32_t flags)
{
    if (!enabled || !selecting || flags != 0) return;
    Acota_Indices();
    if (onlyAllowAppend) {
        Solo_Anyadir();
    } else {
        // Just the first move of a drag sets the anchor, which then stays put while the caret
        // follows the pen.
        if (anchor == -1) anchor = caret;
        caret = CharIndexAtX(x);
    }
    ScrollToCaret();
    Invalidate();
}

void TPDAUIEngineElementTextBox::OnMouseUp(int32_t, int32_t, int32_t flags, bool&)
{
    if (!enabled || flags != 0) return;
    // Ends the drag but leaves anchor and caret alone, so the selection remains for the keys to
    // act on.
    selecting = false;
    Invalidate();
}

// ---- Editing ----

void TPDAUIEngineElementTextBox::Solo_Anyadir()
{
    // With the caret at the end and no selection, Backspace can take just the last character and
    // Delete finds nothing to remove.
    anchor = -1;
    caret = text.strlen();
}

void TPDAUIEngineElementTextBox::Avisa_Cambio()
{
    if (!onCommandValueChanged.IsEmpty()) RaiseCommand(onCommandValueChanged.c_str(), 0, 0, false);
}

// Removes the selected bytes and tells whether there were any, so callers know whether to delete a
// single character instead. In "abcdef" with anchor 5 and caret 2, "cde" goes, leaving "abf" with
// the caret at 2. An empty selection is cleared too.
bool TPDAUIEngineElementTextBox::Borra_Seleccion()
{
    if (anchor == -1 || anchor == caret) {
        anchor = -1;
        return false;
    }
    const int32_t a = std::min(anchor, caret), b = std::max(anchor, caret);
    std::string t(text.c_str());
    t.erase(size_t(a), size_t(b - a));
    text = t.c_str();
    caret = a;
    anchor = -1;
    return true;
}

// Inserts at the caret and moves it past the new bytes. The caret must not exceed the length, as
// std::string::insert throws beyond it. The selection is not touched, so callers remove it first.
void TPDAUIEngineElementTextBox::Inserta(const std::string& s)
{
    std::string t(text.c_str());
    t.insert(size_t(caret), s);
    text = t.c_str();
    caret += int32_t(s.size());
}

bool TPDAUIEngineElementTextBox::Acepta(int32_t code) const
{
    // Judges the low byte alone. The digit rule refuses signs and decimal points as well; the
    // general rule refuses codes 0 to 29, among them backspace, tab and escape.
    const unsigned c = unsigned(code) & 0xFFu;
    return onlyAcceptKeyCharNumbers ? ('0' <= c && c <= '9') : c >= 30;
}

// Moves to the start of the word at the left. In "uno dos" a caret at 7 goes back to the space at
// 3 and steps to 4; from 4 it first crosses that space and ends at 0.
void TPDAUIEngineElementTextBox::Palabra_Izquierda()
{
    const char* t = text.c_str();
    if (caret > 0 && t[caret - 1] == ' ') --caret;
    do {
        if (caret > 0) --caret;
    } while (caret > 0 && t[caret] != ' ');
    if (caret > 0 && t[caret] == ' ') ++caret;
}

// Moves past the current word and one space after it: in "uno dos" from 0 to 4, then from 4 to the
// end at 7.
void TPDAUIEngineElementTextBox::Palabra_Derecha()
{
    const char* t = text.c_str();
    const int32_t n = text.strlen();
    if (caret < n && t[caret] == ' ') ++caret;
    do {
        if (caret < n) ++caret;
    } while (caret < n && t[caret] != ' ');
    if (caret < n && t[caret] == ' ') ++caret;
}

void TPDAUIEngineElementTextBox::OnKeyDown(int32_t key, bool& handled)
{
    if (!enabled) return TPDAUIEngineElement::OnKeyDown(key, handled);
    Acota_Indices();
    if (onlyAllowAppend) anchor = -1;
    const bool ctrl = engine && engine->ctrlDown;
    const int32_t n = text.strlen();
    switch (key) {
    case kVkLeft:
    case kVkRight:
    case kVkHome:
    case kVkEnd:
        // With Shift the anchor is fixed at the caret before it moves, so the selection grows from
        // the old position; without Shift the move drops the selection.
        if (engine && engine->shiftDown) {
            if (anchor == -1) anchor = caret;
        } else {
            anchor = -1;
        }
        if (key == kVkLeft) {
            if (ctrl) Palabra_Izquierda();
            else if (caret > 0) --caret;
        } else if (key == kVkRight) {
            if (ctrl) Palabra_Derecha();
            else if (caret < n) ++caret;
        } else {
            caret = key == kVkHome ? 0 : n;
        }
        // Shows the caret at once in its new place instead of waiting for the blink.
        caretShown = true;
        // Undoes the move in an append-only box: the key is still consumed, but the caret returns
        // to the end.
        if (onlyAllowAppend) Solo_Anyadir();
        ScrollToCaret();
        Invalidate();
        handled = true;
        return;
    case kVkBackspace:
        if (onlyAllowAppend) Solo_Anyadir();
        // Removing a selection is the whole effect of the key; the character before the caret goes
        // only when nothing was selected.
        if (!Borra_Seleccion() && caret > 0) {
            std::string t(text.c_str());
            t.erase(size_t(caret - 1), 1);
            text = t.c_str();
            --caret;
            ScrollToCaret();
        }
        caretShown = true;
        changed = true;
        Avisa_Cambio();
        Invalidate();
        handled = true;
        return;
    case kVkDelete: {
        if (onlyAllowAppend) Solo_Anyadir();
        bool borrado = Borra_Seleccion();
        // Deleting forwards leaves the caret where it is, since the following text moves up to it.
        if (!borrado && caret < text.strlen()) {
            std::string t(text.c_str());
            t.erase(size_t(caret), 1);
            text = t.c_str();
            ScrollToCaret();
            borrado = true;
        }
        if (borrado) changed = caretShown = true;
        Avisa_Cambio();
        Invalidate();
        handled = true;
        return;
    }
    // Consumed here without effect; OnChar does the work when the same key arrives as a character.
    case kVkEnter:
        handled = true;
        return;
    default:
        break;
    }
    if (ctrl && key == kVkKeyC) {
        if (onlyAllowAppend) Solo_Anyadir();
        if (anchor != -1 && anchor != caret) {
            const int32_t a = std::min(anchor, caret), b = std::max(anchor, caret);
            const std::string pieza(text.c_str() + a, size_t(b - a));
            if (engine) engine->CopyToClipboard(pieza.c_str());
        }
        handled = true;
        return;
    }
    if (ctrl && key == kVkKeyV) {
        if (onlyAllowAppend) Solo_Anyadir();
        const DString portapapeles = engine ? engine->PasteFromClipboard() : DString();
        // The clipboard is read first, then the selection gives way, so the pasted text lands
        // where the selection began.
        Borra_Seleccion();
        // Pasted text passes the typing rule character by character, like typed text.
        std::string pegado;
        for (const char* p = portapapeles.c_str(); *p; ++p)
            if (Acepta(static_cast<unsigned char>(*p))) pegado += *p;
        Inserta(pegado);
        ScrollToCaret();
        Avisa_Cambio();
        changed = true;
        Invalidate();
        handled = true;
        return;
    }
    TPDAUIEngineElement::OnKeyDown(key, handled);
}

void TPDAUIEngineElementTextBox::OnChar(int32_t character, bool& handled)
{
    if (!enabled) return TPDAUIEngineElement::OnChar(character, handled);
    Acota_Indices();
    // Set before the character is judged, so refused characters are consumed as well.
    handled = true;
    if (character == kVkEnter) {
        // Cleared before the command is raised, so losing the focus afterwards does not raise
        // onCommand again for the same edits.
        changed = false;
        if (!Usa_Panel()) {
            if (!onCommand.IsEmpty()) RaiseCommand(onCommand.c_str(), 0, 0, false);
        } else if (showVirtualKeyboardOnlyOnClick) {
            // In click-only mode Enter closes an open panel and raises the command; with the panel
            // closed it just opens it.
            if (engine->IsVirtualKeyboardVisible()) {
                engine->HideVirtualKeyboard();
                if (!onCommand.IsEmpty()) RaiseCommand(onCommand.c_str(), 0, 0, false);
            } else {
                engine->ShowVirtualKeyboard();
            }
        }
        return;
    }
    if (character == kCodeValueChanged) {
        // The text is put back after the command, so changes the handler makes to it do not last;
        // the indices are clamped again because they may have moved meanwhile.
        const DString guardado = text;
        Avisa_Cambio();
        text = guardado;
        Acota_Indices();
        return;
    }
    // The line names the event only: the characters typed (a password, say) stay out of the log.
    if (engine) engine->Log("OnKeyChar", 0);
    if (Acepta(character)) {
        changed = true;
        // Removal leaves the caret at the start of the selection, where the character goes in:
        // typing 7 over a fully selected "1234" gives "7" with the caret at 1.
        Borra_Seleccion();
        Inserta(std::string(1, static_cast<char>(character & 0xFF)));
        Avisa_Cambio();
        // Runs after the command and clamps the indices itself, so it also copes with a handler
        // that shortened the text.
        ScrollToCaret();
        Invalidate();
    }
    if (onlyAllowAppend) Solo_Anyadir();
}
