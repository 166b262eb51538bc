// The window procedure of the interface engine: pen, right button, wheel, keys, characters,
// timers, the input panel, size, activation, paint and the native message table.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/DString.h"
#include "base/TColoresIG.h"
#include "platform/gdi/Gdi.h"
#include "platform/timers/Timers.h"
#include "platform/window/DropFiles.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"
#include "ui/framework/IDCPantallaUI.h"
#include "ui/framework/TPDAUIEngineElement.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// Two numbers the system sends that the window procedure answers without doing anything (as it
// does the command message, which only wakes the message loop).
constexpr uint32_t kQuietA = 976;
constexpr uint32_t kQuietB = 977;

// One range test is enough because the Windows codes of the four arrows are consecutive: left 37,
// up 38, right 39, down 40.
bool Es_Flecha(int32_t key) { return key >= plat::VK_LEFT && key <= plat::VK_DOWN; }

// The point relative to the element's absolute rectangle.
void Local(TPDAUIEngineElement* e, int32_t x, int32_t y, int32_t& lx, int32_t& ly)
{
    // With the element's rectangle at left 40, top 100, the point 55,130 becomes 15,30. A point
    // left of or above the element gives negative values, which a captured pen can produce.
    TRectIG r;
    e->GetAbsoluteRect(r);
    lx = x - r.left;
    ly = y - r.top;
}

// The element's shortcut is that key.
bool Atajo(const TPDAUIEngineElement& e, int32_t key) { return e.shortcut.key != 0 && int64_t(e.shortcut.key) == key; }

// The element can be pressed through its shortcut.
bool Puede_Pulsarse(const TPDAUIEngineElement& e) { return e.visible && e.enabled && !e.onCommand.IsEmpty(); }

}  // namespace

// The page that receives input, the last one of the stack, or null while the stack is empty.
// Handlers call it again after running element code, since that code may have opened or closed
// pages.
TPDAUIEngineElementPage* TPDAUIEngineWinCE::Top() const
{
    return pageStack.Num() > 0 ? &pageStack.Ultimo() : nullptr;
}

// The result is never null for a valid top, so the key handlers call it directly. The page itself
// takes the keys while nothing has the focus.
TPDAUIEngineElement* TPDAUIEngineWinCE::Key_Target(TPDAUIEngineElementPage* top)
{
    return top->focusedElement ? top->focusedElement : top;
}

void TPDAUIEngineWinCE::Log_Keys()
{
    DString linea("keysPressed = ");
    linea << keysPressed.Num();
    Log(linea.c_str(), 0);
}

// longPressTimer is both the timer's id and the mark that it runs, so a second call does nothing.
void TPDAUIEngineWinCE::Stop_Long_Press()
{
    if (longPressTimer == 0) return;
    plat::KillTimer(mainWindow, kLongPressTimer);
    longPressTimer = 0;
}

// Coordinates arrive packed in lParam and are unpacked here. A message with a case of its own does
// not reach the native message table, so an entry for such a number has no effect.
intptr_t TPDAUIEngineWinCE::MessageHandler(plat::HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // This local lives until the handler returns, so it spans whatever element code the message
    // runs, including every early return below.
    const TPDAUIEngineElementBox::Despacho despacho;
    switch (message) {
    case plat::WM_LBUTTONDOWN:
        Pen_Down(plat::PointLParamX(lParam), plat::PointLParamY(lParam));
        return 0;
    case plat::WM_MOUSEMOVE:
        Pen_Move(plat::PointLParamX(lParam), plat::PointLParamY(lParam), static_cast<int32_t>(wParam));
        return 0;
    case plat::WM_LBUTTONUP:
        Pen_Up(plat::PointLParamX(lParam), plat::PointLParamY(lParam));
        return 0;
    case plat::WM_RBUTTONDOWN:
        Right_Down(plat::PointLParamX(lParam), plat::PointLParamY(lParam));
        return 0;
    case plat::WM_RBUTTONUP:
        Right_Up(plat::PointLParamX(lParam), plat::PointLParamY(lParam));
        return 0;
    case plat::WM_MOUSEWHEEL:
        Wheel(wParam, lParam);
        return 0;
    case plat::WM_DROPFILES:
        Drop_Files(wParam);
        return 0;
    case plat::WM_TIMER:
        Timer(static_cast<uint32_t>(wParam));
        return 0;
    // Both results end the message here. DefWindowProcW does not see these keys, so its own
    // handling of them, such as closing the window on Alt+F4, does not take place.
    case plat::WM_KEYDOWN:
    case plat::WM_SYSKEYDOWN:
        return Key_Down(static_cast<int32_t>(wParam), lParam) ? 1 : 0;
    case plat::WM_CHAR:
        Character(static_cast<int32_t>(wParam));
        return 0;
    case plat::WM_KEYUP:
    case plat::WM_SYSKEYUP:
        return Key_Up(static_cast<int32_t>(wParam)) ? 1 : 0;
    case kMsgPanelShown:
        Panel_Shown();
        return 0;
    case kMsgPanelHidden:
        Panel_Hidden();
        return 0;
    case plat::WM_SIZE:
        Size();
        return 0;
    case plat::WM_ACTIVATE:
        Activate(wParam);
        return 0;
    case plat::WM_PAINT:
        Paint();
        return 0;
    // Answering the erase message here keeps DefWindowProcW from filling the background before
    // Paint draws from its buffer.
    case plat::WM_ERASEBKGND:
    case plat::WM_COMMAND:
    case kQuietA:
    case kQuietB:
        return 0;
    case plat::WM_DESTROY:
        Log("WM_DESTROY", 0);
        plat::PostQuitMessage(0);
        return 0;
    default:
        // The table is asked first; the system's default handling runs when no entry has this
        // message number.
        if (Native_Message(message, wParam, lParam)) return 0;
        return plat::DefWindowProcW(window, message, wParam, lParam);
    }
}

// ---- Dropped files ----

void TPDAUIEngineWinCE::Drop_Files(uintptr_t handle)
{
    const plat::HDROP drop = reinterpret_cast<plat::HDROP>(handle);
    plat::POINT p{0, 0};
    plat::DragQueryPoint(drop, &p);
    const uint32_t n = plat::DragQueryFileW(drop, plat::kDragQueryCount, nullptr, 0);
    Vector<DString> files(int(n) + 1, 4);
    for (uint32_t i = 0; i < n; ++i) {
        // Asked without a buffer, DragQueryFileW gives the length without the terminator, hence
        // the + 1. A name of 8 units gets a buffer of 9, and the second call returns 8, which
        // trims the terminator off again.
        std::u16string name(plat::DragQueryFileW(drop, i, nullptr, 0) + 1, u'\0');
        name.resize(plat::DragQueryFileW(drop, i, name.data(), uint32_t(name.size())));
        if (!name.empty()) files.Insert(DString(name.c_str()));
    }
    // This frees the system's drop memory, so it comes after the point and the names have been
    // copied, and before the early return below so that the handle is released on that path too.
    plat::DragFinish(drop);
    DString linea("WM_DROPFILES ");
    linea << p.x << "," << p.y << " " << files.Num();
    Log(linea.c_str(), 0);
    TPDAUIEngineElementPage* top = Top();
    if (top == nullptr || files.Num() == 0) return;
    TPDAUIEngineElement* hit = top->HitTest(p.x, p.y);
    if (hit == nullptr) hit = top;
    int32_t lx, ly;
    Local(hit, p.x, p.y, lx, ly);
    hit->OpenFilesAt(lx, ly, files);
}

// ---- Pen ----

void TPDAUIEngineWinCE::Press_At(TPDAUIEngineElementPage* top, int32_t x, int32_t y, int32_t flags)
{
    // Finds the element under the point, gives it the focus if it can take it, and makes it the
    // pressed element. Pen and right button share these steps and differ in flags.
    TPDAUIEngineElement* hit = top->HitTest(x, y);
    if (hit && hit->isFocusable && !hit->HasFocus()) {
        top->SetFocus(hit);
        // A different focus after SetFocus means the first hit can no longer be trusted, so the
        // point is tested again.
        if (top->focusedElement != hit) {
            // Focusing changed the layout: what lies under the pen now.
            hit = top->HitTest(x, y);
            // The focus is cleared first so that SetFocus starts from none. The new hit may be
            // null, and then the press falls to the page below.
            top->focusedElement = nullptr;
            top->SetFocus(hit);
        }
    }
    if (!hit) hit = top;
    // Set before OnMouseDown, so a change that handler makes to pressedElement remains. Pen_Down
    // reads the field afterwards to decide on the long press.
    top->pressedElement = hit;
    int32_t lx, ly;
    Local(hit, x, y, lx, ly);
    hit->OnMouseDown(lx, ly, flags);
}

// Offers the press to the popups, then to the page, and finally starts the long press timer. A
// press taken by a popup returns early, without the wake-up hook or the timer.
void TPDAUIEngineWinCE::Pen_Down(int32_t x, int32_t y)
{
    DString linea("WM_LBUTTONDOWN ");
    linea << x << "," << y;
    Log(linea.c_str(), 1);
    penDownX = x;
    penDownY = y;
    // With the capture, moves and the release keep coming here when the pen leaves the window.
    // Pen_Up gives it back.
    plat::SetCapture(mainWindow);
    penDown = penCaptured = true;

    TPDAUIEngineElementPage* top = Top();
    if (top) {
        // Popups first, the topmost down.
        for (int i = top->popups.Num() - 1; i >= 0; --i) {
            // The list can have empty slots, so each index is checked before it is used.
            if (!top->popups.Existe(i)) continue;
            TPDAUIEngineElement* hit = top->popups[i].HitTest(x, y);
            if (!hit) continue;
            top->pressedElement = hit;
            int32_t lx, ly;
            Local(hit, x, y, lx, ly);
            hit->OnMouseDown(lx, ly, 0);
            // Closes the log level that the "WM_LBUTTONDOWN" line opened with 1; each way out of
            // this method needs it.
            Log("}", -1);
            return;
        }
        // The pen hit no popup: they are dismissed and the same press goes on to the page, so one
        // tap both closes them and acts on what lies beneath.
        top->popups.Vacia(false);
        // The old pressed element may belong to a popup just removed, so it is forgotten before
        // Press_At runs focus code.
        top->pressedElement = nullptr;
        top->Invalidate();
        Press_At(top, x, y, 0);
    }
    if (hooks.wakeUp) hooks.wakeUp(hooks.context);

    // The page is read again because OnMouseDown or the hook may have changed the stack.
    top = Top();
    if (top) {
        const TPDAUIEngineElement* p = top->pressedElement;
        // Elements tagged "button" or "vscrollbar" get no long press, so holding them does not
        // open a context menu.
        if (!p || !(p->tag == "button" || p->tag == "vscrollbar")) {
            Stop_Long_Press();
            longPressTimer = plat::SetTimer(mainWindow, kLongPressTimer, kLongPressMs);
        }
    }
    Log("}", -1);
}

void TPDAUIEngineWinCE::Pen_Move(int32_t x, int32_t y, int32_t flags)
{
    // The distance is measured from the point of the press, not from the last move, and on each
    // axis by itself. A shift of exactly kLongPressSlop still counts as holding still.
    if (longPressTimer != 0 && (std::abs(x - penDownX) > kLongPressSlop || std::abs(y - penDownY) > kLongPressSlop))
        Stop_Long_Press();
    TPDAUIEngineElementPage* top = Top();
    if (!top) return;
    TPDAUIEngineElement* e = top->pressedElement;
    // A pressed element that was detached from this engine or belongs to another page gets no
    // moves. Release_Target leaves pressedElement set, so moves also arrive after the release;
    // flags carries the button state.
    if (!e || e->engine != this || e->page != top) return;
    int32_t lx, ly;
    Local(e, x, y, lx, ly);
    e->OnMouseMove(lx, ly, flags);
}

// Chooses who receives a release: the pressed element, or the page when there is none or it left
// this engine. The choice is written back so that Right_Up can tell whether OnMouseUp changed it.
TPDAUIEngineElement* TPDAUIEngineWinCE::Release_Target(TPDAUIEngineElementPage* top)
{
    TPDAUIEngineElement* e = top->pressedElement;
    top->pressedElement = nullptr;
    if (!e || e->engine != this) e = top;
    top->pressedElement = e;
    return e;
}

void TPDAUIEngineWinCE::Pen_Up(int32_t x, int32_t y)
{
    DString linea("WM_LBUTTONUP ");
    linea << x << "," << y;
    Log(linea.c_str(), 1);
    // The pen state, the timer and the capture are cleared before OnMouseUp, so code run by the
    // release already finds the pen up.
    penDown = false;
    Stop_Long_Press();
    plat::ReleaseCapture();
    penCaptured = false;
    if (TPDAUIEngineElementPage* top = Top()) {
        TPDAUIEngineElement* e = Release_Target(top);
        int32_t lx, ly;
        Local(e, x, y, lx, ly);
        bool handled = false;
        e->OnMouseUp(lx, ly, 0, handled);
    }
    Log("}", -1);
}

void TPDAUIEngineWinCE::Right_Down(int32_t x, int32_t y)
{
    DString linea("WM_RBUTTONDOWN ");
    linea << x << "," << y;
    Log(linea.c_str(), 0);
    // The flag 1 marks the right button, where the pen passes 0; Right_Up passes the same 1 on
    // release.
    if (TPDAUIEngineElementPage* top = Top()) Press_At(top, x, y, 1);
}

void TPDAUIEngineWinCE::Right_Up(int32_t x, int32_t y)
{
    DString linea("WM_RBUTTONUP ");
    linea << x << "," << y;
    Log(linea.c_str(), 0);
    TPDAUIEngineElementPage* top = Top();
    if (!top) return;
    TPDAUIEngineElement* e = Release_Target(top);
    int32_t lx, ly;
    Local(e, x, y, lx, ly);
    bool handled = false;
    e->OnMouseUp(lx, ly, 1, handled);
    // The menu opens if the release was not handled, the same page is still on top and the pressed
    // element is unchanged. Otherwise e may no longer be the right target, or may be gone.
    if (!handled && Top() == top && top->pressedElement == e) e->OnContextMenu(lx, ly);
}

void TPDAUIEngineWinCE::Wheel(uintptr_t wParam, intptr_t lParam)
{
    TPDAUIEngineElementPage* top = Top();
    if (!top) return;
    plat::POINT p{plat::PointLParamX(lParam), plat::PointLParamY(lParam)};
    // Wheel messages carry screen coordinates, unlike the button and move messages, so they are
    // converted to the window's.
    plat::ScreenToClient(mainWindow, &p);
    const int32_t delta = plat::WheelDelta(wParam);
    TPDAUIEngineElement* e = top;
    // The position does not choose the receiver: the last popup comes first, then the focused
    // element, then the page.
    if (top->popups.Num() > 0 && top->popups.Existe(top->popups.Num() - 1)) {
        e = &top->popups.Ultimo();
        top->pressedElement = e;
    } else if (top->focusedElement) {
        e = top->focusedElement;
    }
    // The sign is turned round: one notch forward, 120 from the system, arrives as -120. The point
    // stays relative to the window and does not pass through Local.
    e->OnMouseWheel(p.x, p.y, -delta);
}

// ---- Timers ----

void TPDAUIEngineWinCE::Timer(uint32_t id)
{
    Log_Keys();
    if (id == kLongPressTimer) {
        // System timers repeat until they are killed, so without this a held pen would ask for the
        // menu again and again.
        plat::KillTimer(mainWindow, kLongPressTimer);
        longPressTimer = 0;
        TPDAUIEngineElementPage* top = Top();
        if (!top) return;
        if (TPDAUIEngineElement* e = top->pressedElement) {
            int32_t lx, ly;
            // The menu belongs to where the pen went down, not to where it has drifted since
            // within the slop.
            Local(e, penDownX, penDownY, lx, ly);
            e->OnContextMenu(lx, ly);
        }
        // With the press forgotten, the pen up that follows goes to the page and not to the
        // element whose menu was just opened. If the page is no longer on top it is left
        // untouched, as it may have been closed.
        if (Top() == top) top->pressedElement = nullptr;
        return;
    }
    // The table may change while its commands run: each entry is looked at once, by index.
    for (int i = 0; i < nativeTimers.Num(); ++i) {
        if (!nativeTimers.Existe(i)) continue;
        NativeTimerMessageCommand& t = nativeTimers[i];
        TPDAUIEngineElementPage* top = Top();
        // A command runs while its page is on top; ticks for covered pages are dropped, not kept
        // for later. The page is read in each round because an earlier command may have changed
        // it.
        if (t.timer != id || !top || t.target != top) continue;
        TPDAUIEngineCommand orden(nullptr, t.command.c_str());
        t.target->OnCommand(orden);
    }
    // The same id may also be an element's number, so one tick can run both a table command and an
    // element's OnTimer.
    if (TPDAUIEngineElementPage* top = Top())
        if (TPDAUIEngineElement* e = top->FindElementByNumber(static_cast<int32_t>(id))) e->OnTimer();
}

// ---- Keys ----

bool TPDAUIEngineWinCE::Key_Down(int32_t key, intptr_t lParam)
{
    // A hook that returns true swallows the key: neither the modifiers nor the list of pressed
    // keys see it.
    if (hooks.wakeUp && hooks.wakeUp(hooks.context)) return true;
    DString linea("WM_KEYDOWN ");
    linea << key << "," << static_cast<int64_t>(lParam);
    Log(linea.c_str(), 0);
    switch (key) {
    // The assignment's value is the result, so each modifier answers true. Modifiers are kept in
    // these flags and do not enter keysPressed.
    case plat::VK_SHIFT: return shiftDown = true;
    case plat::VK_CONTROL: return ctrlDown = true;
    case plat::VK_MENU: return altDown = true;
    case plat::VK_F11:
        // F11 switches between modes 3 and 1; from any other mode it goes to 3.
        SetScreenMode(screenMode != 3 ? 3 : 1);
        return true;
    default: break;
    }
    // A held key repeats its key down message, so the code is stored once per hold. The steps
    // below still run for each repeat.
    bool nueva = true;
    for (int i = 0; i < keysPressed.Num(); ++i) nueva = nueva && keysPressed[i] != key;
    if (nueva) {
        keysPressed.Insert(key);
        Log_Keys();
    }
    TPDAUIEngineElementPage* top = Top();
    if (!top) return false;

    // 1. The focused element, else the page; what it declines climbs to the page.
    keyDownPage = pageStack.Num() - 1;
    bool handled = false;
    Key_Target(top)->OnKeyDown(key, handled);
    // If the handler changed the page on top, top may be gone, so nothing more is done with it.
    if (handled || Top() != top) return false;

    // 2. Focus keys.
    if (top->arrowKeysChangeFocus && Es_Flecha(key)) {
        // The arrow range was tested above, so the last branch can only be the down key.
        if (key == plat::VK_LEFT) top->FocusPrevious();
        else if (key == plat::VK_RIGHT) top->FocusNext();
        else if (key == plat::VK_UP) top->FocusUp();
        else top->FocusDown();
        return false;
    }
    if (key == plat::VK_TAB) {
        if (shiftDown) top->FocusPrevious();
        else top->FocusNext();
        return false;
    }

    // 3. Shortcuts: the first element with that key and these modifiers.
    VectorP<TPDAUIEngineElement> todos(50, 50, false);
    top->CollectElements(todos, false);
    for (int i = 0; i < todos.Num(); ++i) {
        if (!todos.Existe(i)) continue;
        TPDAUIEngineElement& e = todos[i];
        // The modifiers must match exactly. A shortcut with ctrl set fires with Ctrl alone held;
        // Ctrl and Shift together do not match it.
        if (!Atajo(e, key) || (e.shortcut.ctrl != 0) != ctrlDown || (e.shortcut.alt != 0) != altDown ||
            (e.shortcut.shift != 0) != shiftDown || !Puede_Pulsarse(e))
            continue;
        // Set before Press, so code run by the press already sees it. Until the key up, Character
        // drops the character that the same key produces, and Key_Up withholds OnKeyUp.
        shortcutConsumed = true;
        e.Press();
        break;
    }
    return false;
}

void TPDAUIEngineWinCE::Character(int32_t character)
{
    DString linea("WM_CHAR ");
    linea << character;
    Log(linea.c_str(), 0);
    if (shortcutConsumed) return;
    TPDAUIEngineElementPage* top = Top();
    if (!top) return;
    bool handled = false;
    Key_Target(top)->OnChar(character, handled);
}

bool TPDAUIEngineWinCE::Key_Up(int32_t key)
{
    DString linea("WM_KEYUP ");
    linea << key;
    Log(linea.c_str(), 0);
    switch (key) {
    // The assignment gives false and its negation true, so the modifier is cleared and the key
    // reported as taken in one step.
    case plat::VK_SHIFT: return !(shiftDown = false);
    case plat::VK_CONTROL: return !(ctrlDown = false);
    case plat::VK_MENU: return !(altDown = false);
    default: break;
    }
    // Going backwards keeps the indices still to be visited valid after a removal.
    for (int i = keysPressed.Num() - 1; i >= 0; --i)
        if (keysPressed[i] == key) keysPressed.Elimina(i);
    Log_Keys();
    // A key up may come with no key down before it, for instance when the key was pressed in
    // another window. The page on top then stands in.
    if (keyDownPage < 0) keyDownPage = pageStack.Num() - 1;
    TPDAUIEngineElementPage* top = Top();
    if (!top) return false;

    // 1. The key up, unless a shortcut took the key or an arrow moves the focus.
    bool handled = false;
    if (!shortcutConsumed && !(top->arrowKeysChangeFocus && Es_Flecha(key))) Key_Target(top)->OnKeyUp(key, handled);

    // 2. The shortcut elements of the page of the key down are released, whatever the modifiers.
    if (!handled && keyDownPage >= 0 && keyDownPage < pageStack.Num()) {
        // The page is kept as an index and checked against the stack's size, since pages may have
        // been closed while the key was held.
        TPDAUIEngineElementPage& pagina = pageStack[keyDownPage];
        // The list borrows the elements and does not own them (false), so its end leaves them
        // alive.
        VectorP<TPDAUIEngineElement> todos(50, 50, false);
        pagina.CollectElements(todos, false);
        for (int i = 0; i < todos.Num(); ++i) {
            if (!todos.Existe(i)) continue;
            TPDAUIEngineElement& e = todos[i];
            // The modifiers are ignored because Ctrl may be let go before the letter. Top is
            // compared in each round, as a Release may open or close a page, after which no
            // further element is released.
            if (!Atajo(e, key) || !Puede_Pulsarse(e) || Top() != &pagina) continue;
            pagina.Invalidate();
            e.Release();
        }
    }
    // 3.
    shortcutConsumed = false;
    return false;
}

// ---- Input panel ----

void TPDAUIEngineWinCE::Panel_Shown()
{
    Log("WM_USER_VIRTUALKEYBOARDSHOWED", 0);
    Sip_Preference(0);
    Full_Screen(kFullScreenShowSipButton);
    TPDAUIEngineElementPage* top = Top();
    // A repeated message must not get past this test: the page is already reduced, and its
    // rectangle would overwrite the saved one that Panel_Hidden restores.
    if (!top || !top->engine || panelShown) return;
    panelShown = true;
    const int32_t arriba = Panel_Top();
    top->GetAbsoluteRect(savedPageRect);
    panelRect = TRectIG(0, arriba, screenWidth, screenHeight);
    if (top->fullScreen) {
        top->height = arriba;
    } else {
        // The page moves up by what the panel would cover, no higher than 0, and what still
        // overlaps is cut. With the panel at 400, a page at 200 of height 300 moves to 100 and
        // keeps its height; one at 100 of height 450 moves to 0 and is cut to 400.
        const int32_t debajo = top->top + top->height - arriba;
        if (debajo > 0) top->top = std::max(0, top->top - debajo);
        if (top->top + top->height > arriba) top->height = arriba - top->top;
    }
    // The layout comes first, since EnsureVisible has to work with the new positions.
    top->Relayout();
    if (top->focusedElement) top->focusedElement->EnsureVisible();
    top->Invalidate();
}

void TPDAUIEngineWinCE::Panel_Hidden()
{
    Log("WM_USER_VIRTUALKEYBOARDHIDDED", 0);
    TPDAUIEngineElementPage* top = Top();
    if (!panelShown || !top || !top->engine) return;
    panelShown = false;
    // The saved rectangle holds edges, while SetBounds takes a width and a height, hence the
    // differences.
    const TRectIG& r = savedPageRect;
    top->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    top->Relayout();
    if (top->focusedElement) top->focusedElement->EnsureVisible();
    top->Invalidate();
}

// ---- Size, activation, paint ----

void TPDAUIEngineWinCE::Size()
{
    plat::RECT r{0, 0, 0, 0};
    plat::GetClientRect(mainWindow, &r);
    if (forcedScale != 0) {
        scale = forcedScale;
    } else {
        plat::HDC pantalla = plat::GetDC(nullptr);
        // The division is whole: 192 dpi gives 2, while 120 and 144 dpi both give 1.
        scale = plat::GetDeviceCaps(pantalla, plat::LOGPIXELSX) / 96;
        plat::ReleaseDC(nullptr, pantalla);
    }
    // Below 96 dpi the quotient is 0, which would make every skin length 0.
    scale = std::max(scale, 1);
    // The factor, the screen size and the orientation are all set before any page is laid out
    // below.
    dc->Set_Factor(scale);
    screenWidth = forcedScreenWidth != 0 ? forcedScreenWidth : r.right - r.left;
    screenHeight = forcedScreenHeight != 0 ? forcedScreenHeight : r.bottom - r.top;
    // A square screen counts as portrait.
    landscape = screenHeight < screenWidth;
    for (int i = 0; i < pageStack.Num(); ++i) {
        if (!pageStack.Existe(i) || !pageStack[i].fullScreen) continue;
        pageStack[i].width = screenWidth;
        pageStack[i].height = screenHeight;
        pageStack[i].Relayout();
    }
    TPDAUIEngineElementPage* top = Top();
    if (!top) return;
    if (top->popups.Num() > 0) {
        top->popups.Vacia(false);
        top->Invalidate();
    }
    // An outdated page is reloaded before the layout, so that the layout works on its new content.
    if (top->IsOutdated()) top->Reload();
    top->Relayout();
    top->Invalidate();
}

void TPDAUIEngineWinCE::Activate(uintptr_t wParam)
{
    // Zero means the window is being deactivated, which needs no work here.
    if (wParam == 0) return;
    if (screenMode == 4) {
        SetScreenMode(previousScreenMode);
    } else if (screenMode == 3) {
        // Full screen is applied again.
        screenMode = 0;
        // The mode was set to 0 just before, so SetScreenMode does not find 3 as the current mode.
        SetScreenMode(3);
    }
}

void TPDAUIEngineWinCE::Paint()
{
    startTick = GetTickCount();
    plat::PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even without a page: they validate the window's region, and
    // without them the system would keep sending the paint message.
    plat::HDC hdc = plat::BeginPaint(mainWindow, &ps);
    if (TPDAUIEngineElementPage* top = Top()) {
        IDC& c = *dc;
        dc->Pon_Tamanyo(screenWidth, screenHeight);
        c.BeginPaintDBuffer(hdc, mainWindow, paintOption);
        top->Paint(c, 0, 0);
        bool huecos = false;
        // One empty slot in the list leaves the popups out of this paint altogether, since the
        // loop below indexes without checking.
        for (int i = 0; i < top->popups.Num(); ++i) huecos = huecos || !top->popups.Existe(i);
        if (!huecos)
            for (int i = 0; i < top->popups.Num(); ++i) top->popups[i].Paint(c, 0, 0);
        // Drawn last, so the panel's area covers both page and popups. The night modes 1 and 3
        // have the low bit set and give black; 0 and 2 give white.
        if (panelShown) {
            const TColorIG fondo = (skinMode & 1) ? TColoresIG::F_Black() : TColoresIG::F_White();
            c.SetPen(fondo, 1, 0);
            c.SetBrush(fondo);
            c.Rectangle(panelRect);
        }
        TRectIG todo(0, 0, screenWidth, screenHeight);
        c.EndPaintDBuffer(&todo);
    }
    plat::EndPaint(mainWindow, &ps);
}

// Runs the command of each entry with this message number, in table order, and tells whether there
// was one. While no page exists the answer is false and the system's default handling applies.
bool TPDAUIEngineWinCE::Native_Message(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (pageStack.Num() == 0) return false;
    bool alguno = false;
    for (int i = 0; i < nativeMessages.Num(); ++i) {
        if (!nativeMessages.Existe(i) || nativeMessages[i].message != message) continue;
        // An entry without a target also counts, so it silences the message without running a
        // command.
        alguno = true;
        NativeMessageCommand& m = nativeMessages[i];
        // lParam is passed first and wParam second, both cut to 32 bits.
        TPDAUIEngineCommand orden(nullptr, m.command.c_str(), static_cast<int32_t>(lParam), static_cast<int32_t>(wParam));
        if (m.target) m.target->OnCommand(orden);
    }
    return alguno;
}
