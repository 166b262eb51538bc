// The dialogs: a registry of open dialogs, each a window of the dialog class with its items, and
// the nested loop of DialogBoxParamW.
#include "platform/window/Dialog.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/codepage/Utf8.h"

namespace plat {
namespace {

// One item of a dialog. Its state lives here and not in a window of its own; painting, taps and
// item messages all work on these fields.
struct Item {
    int id;
    int kind;
    RECT rect;
    std::u16string text;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    int minimum = 0, maximum = 100, position = 0;  // progress
    std::vector<std::u16string> list;               // combo entries
    int selection = -1;                             // combo selection
};

// An open dialog, in the registry from just after its window is created until its loop ends. focus
// is an item id, 0 until a tap or SetDlgItemFocus sets it; ended is what stops the loop.
struct Dialog {
    int id;
    DialogProc procedure;
    std::vector<Item> items;
    std::u16string title;
    int focus = 0;
    bool ended = false;
    intptr_t result = 0;
};

// Guards the registry and the items in it. The dialog procedures are called with it released.
std::recursive_mutex mutex;
std::map<HWND, Dialog>& Dialogs()
{
    static std::map<HWND, Dialog> dialogs;
    return dialogs;
}
DialogHook* hook = nullptr;
constexpr char16_t kClassName[] = u"OrvexDialog";

// Call with the mutex held, and drop the pointer when releasing it, because DialogBoxParamW erases
// the entry at the end. Opening another dialog does not move this one: a map keeps its nodes in
// place.
Dialog* Find(HWND dialog)
{
    auto it = Dialogs().find(dialog);
    return it == Dialogs().end() ? nullptr : &it->second;
}

// Null for an unknown dialog as well as an unknown item; the first match wins if a template
// repeats an id. Needs the mutex held, like Find.
Item* FindItem(HWND dialog, int id)
{
    Dialog* d = Find(dialog);
    if (!d) return nullptr;
    for (Item& item : d->items)
        if (item.id == id) return &item;
    return nullptr;
}

// Paints every visible item through the drawing service: texts and buttons with their text,
// the edit and the list framed, the bar filled to its position, a check mark as a filled square.
void Paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(window, &paint);
    if (!hdc) return;
    RECT all;
    GetClientRect(window, &all);
    HBRUSH fondo = CreateSolidBrush(RGB(255, 255, 255));
    HBRUSH tinta = CreateSolidBrush(RGB(0, 0, 128));
    FillRect(hdc, &all, fondo);
    SetBkMode(hdc, TRANSPARENT);
    // Held while the items are drawn, so that another thread cannot change texts or lists halfway
    // through a paint.
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (Dialog* d = Find(window)) {
        for (const Item& item : d->items) {
            if (!item.visible) continue;
            RECT r = item.rect;
            SetTextColor(hdc, item.enabled ? RGB(0, 0, 0) : RGB(128, 128, 128));
            switch (item.kind) {
            case kItemButton:
            case kItemEdit:
            case kItemCombo:
                Rectangle(hdc, r.left, r.top, r.right, r.bottom);
                break;
            case kItemProgress: {
                Rectangle(hdc, r.left, r.top, r.right, r.bottom);
                // A bar 200 wide with range 0 to 100 at position 25 fills 200 * 25 / 100 = 50
                // pixels; the product is taken in 64 bits. An empty or reversed range fills
                // nothing, which also avoids a division by zero.
                const int ancho = item.maximum > item.minimum
                                      ? int(int64_t(r.right - r.left) * (item.position - item.minimum) /
                                            (item.maximum - item.minimum))
                                      : 0;
                RECT lleno{r.left, r.top, r.left + ancho, r.bottom};
                FillRect(hdc, &lleno, tinta);
                // Goes on to the next item, not just out of the switch: a bar draws no text.
                continue;
            }
            case kItemRadio:
            case kItemCheck: {
                // The mark is a square with the shorter side of the item, at its left. An item 100
                // by 12 gets a square of 12, and its text starts 12 + 4 + 2 = 18 pixels from the
                // left edge.
                const int lado = std::max(0, std::min(r.bottom - r.top, r.right - r.left));
                Rectangle(hdc, r.left, r.top, r.left + lado, r.top + lado);
                if (item.checked) {
                    RECT marca{r.left + 2, r.top + 2, r.left + lado - 2, r.top + lado - 2};
                    FillRect(hdc, &marca, tinta);
                }
                r.left += lado + 4;
                break;
            }
            default:
                break;
            }
            const uint32_t formato = DT_SINGLELINE | DT_VCENTER | (item.kind == kItemButton ? DT_CENTER : DT_LEFT);
            r.left += item.kind == kItemButton ? 0 : 2;
            DrawTextW(hdc, item.text.c_str(), int(item.text.size()), &r, formato);
        }
    }
    DeleteObject(fondo);
    DeleteObject(tinta);
    EndPaint(window, &paint);
}

// A tap on an item: a button or a box sends its command, a radio button or check box changes
// first, an edit takes the focus, a list steps to its next entry (its open list, in one line).
// The command to send, 0 for none.
int Tap(HWND window, int x, int y)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Dialog* d = Find(window);
    if (!d) return 0;
    for (Item& item : d->items) {
        // Left and top edges belong to the item, right and bottom do not, so adjoining items never
        // share a point. Hidden and disabled items are passed over, so a tap can reach an item
        // lying under one.
        if (!item.visible || !item.enabled || x < item.rect.left || x >= item.rect.right || y < item.rect.top ||
            y >= item.rect.bottom)
            continue;
        // Whatever is hit takes the focus, even an item that cannot be typed into; Type checks the
        // kind before it accepts a character.
        d->focus = item.id;
        switch (item.kind) {
        case kItemButton:
            return item.id;
        case kItemCheck:
            item.checked = !item.checked;
            return item.id;
        case kItemRadio:
            // Other radio buttons keep their marks here; CheckRadioButton is what clears a group.
            item.checked = true;
            return item.id;
        case kItemCombo:
            if (!item.list.empty()) {
                // No selection (-1) steps to entry 0, and the last entry wraps round: of 3
                // entries, 2 + 1 = 3 and 3 % 3 = 0.
                item.selection = int((size_t(item.selection + 1)) % item.list.size());
                item.text = item.list[size_t(item.selection)];
            }
            // No command is sent for a step in the list; the procedure can read the choice with
            // CB_GETCURSEL.
            return 0;
        default:
            return 0;
        }
    }
    return 0;
}

// A typed character for the focused edit: Back removes the last one, others below 32 are left.
bool Type(HWND window, char16_t c)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Dialog* d = Find(window);
    Item* item = d ? FindItem(window, d->focus) : nullptr;
    if (!item || item->kind != kItemEdit || !item->enabled) return false;
    if (c == 8) {
        // Back on an empty text changes nothing but still returns true, which costs only a
        // repaint.
        if (!item->text.empty()) item->text.pop_back();
    } else if (c >= 32) {
        item->text.push_back(c);
    } else {
        return false;
    }
    return true;
}

// The window procedure shared by all dialogs. The dialog's own procedure sees a message first, and
// a true result ends the handling, so a procedure that answers WM_PAINT or WM_LBUTTONDOWN replaces
// Paint or Tap.
intptr_t ClassProcedure(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Stays null for a message that comes before DialogBoxParamW has registered the window or
    // after it has erased the entry; such messages get the default handling below.
    DialogProc procedure = nullptr;
    {
        // Only the pointer is read under the lock. The procedure may open a nested dialog and so
        // run for a long time, which would block the dialogs of other threads if the lock were
        // held.
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (Dialog* d = Find(window)) procedure = d->procedure;
    }
    if (procedure && procedure(window, message, wParam, lParam)) return 1;
    switch (message) {
    case WM_CLOSE:
        // Closing a dialog cancels it, as its Cancel button does.
        if (procedure) procedure(window, WM_COMMAND, 2, 0);
        // The window is not destroyed here: the dialog stays open unless the procedure answers
        // that command with EndDialog.
        return 0;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_LBUTTONDOWN: {
        const int id = Tap(window, PointLParamX(lParam), PointLParamY(lParam));
        InvalidateRect(window, nullptr, true);
        // Posted rather than called, so the command comes back through the message loop once this
        // click is finished. By then a check mark has already changed, and the procedure reads its
        // new state.
        if (id != 0) PostMessageW(window, WM_COMMAND, uintptr_t(id), 0);
        return 0;
    }
    case WM_CHAR:
        // wParam is a cp1252 byte; the edits hold the characters below 128 and Latin-1's as such.
        if (Type(window, char16_t(wParam & 0xFF))) InvalidateRect(window, nullptr, true);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// However many dialogs open, the class is registered once. Threads opening their first dialogs
// together wait here until it is done, so none creates a window of a class not yet registered.
void RegisterClassOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WindowClass record{0, ClassProcedure, kClassName};
        RegisterClassW(&record);
    });
}

}  // namespace

// Blocks in its own message loop until the dialog ends. Gives -1 without a template, a procedure
// or a window, otherwise the value passed to EndDialog, or 0 if the loop stopped without one.
intptr_t DialogBoxParamW(LibraryHandle module, int id, HWND owner, DialogProc procedure, intptr_t param)
{
    // The hook is asked first, so its template wins over the module's; the module's export is
    // tried only when the hook gives none.
    const DialogTemplate* plantilla = hook ? hook->Template(module, id) : nullptr;
    if (!plantilla && module) {
        auto proc = GetProcAddressAs<DialogTemplateProc>(module, kDialogTemplateExport);
        if (proc) plantilla = proc(id);
    }
    if (!plantilla || !procedure) return -1;
    RegisterClassOnce();
    RECT area{0, 0, 0, 0};
    // The owner lends only its top left corner as the position; without an owner the dialog opens
    // at 0, 0.
    if (owner) GetWindowRect(owner, &area);
    std::u16string title = Utf8ToUtf16(plantilla->title ? plantilla->title : "");
    HWND window = CreateWindowExW(0, kClassName, title.c_str(), WS_POPUP, area.left, area.top, plantilla->cx,
                                  plantilla->cy, nullptr, nullptr, nullptr, nullptr);
    if (!window) return -1;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        // The entry must be filled before WM_INITDIALOG is sent, because the procedure may set
        // texts and fill lists by item id while handling it.
        Dialog& d = Dialogs()[window];
        d.id = id;
        d.procedure = procedure;
        d.title = title;
        for (int i = 0; i < plantilla->count; ++i) {
            const DialogItemTemplate& t = plantilla->items[i];
            Item item;
            item.id = t.id;
            item.kind = t.kind;
            // The template holds position and size, the item holds edges: x 10 with cx 50 becomes
            // left 10, right 60.
            item.rect = RECT{t.x, t.y, t.x + t.cx, t.y + t.cy};
            item.text = Utf8ToUtf16(t.text ? t.text : "");
            d.items.push_back(item);
        }
    }
    // Called before the window is shown, so the first paint has the initial values. If it already
    // calls EndDialog, the loop below leaves before waiting for any message.
    procedure(window, WM_INITDIALOG, 0, param);
    ShowWindow(window, SW_SHOW);
    if (hook) hook->Opened(id, window);
    bool quit = false;
    int quitCode = 0;
    for (;;) {
        {
            // Checked before each wait, as ended may have been set by the last message, by
            // WM_INITDIALOG or by the hook. The lock is released before GetMessageW, which can
            // block for long.
            std::lock_guard<std::recursive_mutex> lock(mutex);
            Dialog* d = Find(window);
            if (!d || d->ended) break;
        }
        MSG message;
        // With no window filter, the thread's other windows and its timers are served too while
        // the dialog is open.
        int got = GetMessageW(&message, nullptr, 0, 0);
        // 0 means WM_QUIT and a negative value an error. Both end the dialog, but only the quit is
        // passed on afterwards.
        if (got <= 0) {
            quit = got == 0;
            quitCode = int(message.wParam);
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    intptr_t result = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (Dialog* d = Find(window)) result = d->ended ? d->result : 0;
        // Erased before the window is destroyed, so messages sent during the destruction no longer
        // reach the dialog's procedure.
        Dialogs().erase(window);
    }
    DestroyWindow(window);
    // This loop swallowed a WM_QUIT meant for the whole thread. Posting it again with the same
    // code lets the enclosing loop, perhaps that of an outer dialog, end as well.
    if (quit) PostQuitMessage(quitCode);
    if (hook) hook->Ended(id, result);
    return result;
}

// Only marks the dialog: DialogBoxParamW sees the mark before its next wait and then destroys the
// window. Until then the dialog still exists, and a second call replaces the result.
bool EndDialog(HWND dialog, intptr_t result)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Dialog* d = Find(dialog);
    if (!d) return false;
    d->ended = true;
    d->result = result;
    return true;
}

bool IsDialog(HWND dialog)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return Find(dialog) != nullptr;
}

bool SetDialogTitle(HWND dialog, const char16_t* title)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Dialog* d = Find(dialog);
    if (!d) return false;
    // Changes the registry's copy, the one GetDialogTitle reads; null is stored as empty.
    d->title = title ? title : u"";
    return true;
}

std::u16string GetDialogTitle(HWND dialog)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Dialog* d = Find(dialog);
    return d ? d->title : std::u16string();
}

unsigned GetDlgItemTextW(HWND dialog, int id, char16_t* text, int room)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Item* item = FindItem(dialog, id);
    if (!text || room <= 0) return 0;
    // Written before the item is looked up, so an unknown id leaves the caller an empty string and
    // not old contents.
    text[0] = 0;
    if (!item) return 0;
    // room includes the closing zero: "Hello" with room 4 is cut to "Hel" and returns 3.
    size_t n = std::min(item->text.size(), size_t(room - 1));
    std::copy(item->text.begin(), item->text.begin() + n, text);
    text[n] = 0;
    return unsigned(n);
}

bool SetDlgItemTextW(HWND dialog, int id, const char16_t* text)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        Item* item = FindItem(dialog, id);
        if (!item) return false;
        item->text = text ? text : u"";
    }
    InvalidateRect(dialog, nullptr, true);
    return true;
}

// Works directly on the item's fields; nothing is sent to a window. The item's kind is not
// checked, and an unknown item gives 0, which for some messages is also a valid answer.
intptr_t SendDlgItemMessageW(HWND dialog, int id, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Item* item = FindItem(dialog, id);
    if (!item) return 0;
    switch (message) {
    case PBM_SETRANGE32:
        item->minimum = int(wParam);
        item->maximum = int(lParam);
        // Pulls the position into the new range: 80 becomes 50 when the range is now 0 to 50. The
        // inner max keeps the bounds in order, as std::clamp requires; a reversed range leaves the
        // position at its minimum.
        item->position = std::clamp(item->position, item->minimum, std::max(item->minimum, item->maximum));
        return 1;
    case PBM_SETPOS: {
        int previous = item->position;
        item->position = std::clamp(int(wParam), item->minimum, std::max(item->minimum, item->maximum));
        return previous;
    }
    case PBM_GETPOS:
        return item->position;
    case CB_RESETCONTENT:
        item->list.clear();
        item->selection = -1;
        return 0;
    case CB_ADDSTRING:
        // lParam carries a pointer to zero-terminated text, which is copied; the answer is the new
        // entry's index.
        item->list.push_back(lParam ? reinterpret_cast<const char16_t*>(lParam) : u"");
        return intptr_t(item->list.size() - 1);
    case CB_GETCOUNT:
        return intptr_t(item->list.size());
    case CB_GETLBTEXTLEN:
        return intptr_t(wParam) >= 0 && wParam < item->list.size() ? intptr_t(item->list[wParam].size()) : CB_ERR;
    case CB_GETLBTEXT: {
        // The size of the caller's buffer is not known here: it must hold the length from
        // CB_GETLBTEXTLEN plus one for the zero, so 6 characters for a text of 5.
        if (intptr_t(wParam) < 0 || wParam >= item->list.size() || !lParam) return CB_ERR;
        const std::u16string& entry = item->list[wParam];
        std::copy(entry.begin(), entry.end(), reinterpret_cast<char16_t*>(lParam));
        reinterpret_cast<char16_t*>(lParam)[entry.size()] = 0;
        return intptr_t(entry.size());
    }
    case CB_GETCURSEL:
        return item->selection;
    case CB_SETCURSEL: {
        int index = int(intptr_t(wParam));
        // Passing -1 to clear the selection also ends here, so CB_ERR need not mean a mistake. The
        // text shown stays as it was.
        if (index < 0 || size_t(index) >= item->list.size()) {
            item->selection = -1;
            return CB_ERR;
        }
        item->selection = index;
        // A combo is painted and read back through its text, so the chosen entry is copied there.
        item->text = item->list[size_t(index)];
        return index;
    }
    default:
        return 0;
    }
}

bool CheckRadioButton(HWND dialog, int first, int last, int check)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // An unknown check changes nothing. With first 10, last 12 and check 11, item 11 is set while
    // 10 and 12 are cleared; ids missing from the range are skipped. An existing check outside the
    // range clears the whole range.
    if (!FindItem(dialog, check)) return false;
    for (int id = first; id <= last; ++id)
        if (Item* item = FindItem(dialog, id)) item->checked = id == check;
    return true;
}

bool CheckDlgButton(HWND dialog, int id, unsigned state)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Item* item = FindItem(dialog, id);
    if (!item) return false;
    item->checked = state == BST_CHECKED;
    return true;
}

unsigned IsDlgButtonChecked(HWND dialog, int id)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Item* item = FindItem(dialog, id);
    return item && item->checked ? BST_CHECKED : BST_UNCHECKED;
}

bool EnableDlgItem(HWND dialog, int id, bool enable)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Item* item = FindItem(dialog, id);
    if (!item) return false;
    // Reports whether the item was disabled before, not whether the call worked: false comes back
    // for an item already enabled and for an unknown id.
    bool before = !item->enabled;
    item->enabled = enable;
    return before;
}

bool IsDlgItemEnabled(HWND dialog, int id)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Item* item = FindItem(dialog, id);
    return item && item->enabled;
}

bool ShowDlgItem(HWND dialog, int id, int command)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Item* item = FindItem(dialog, id);
    if (!item) return false;
    bool before = item->visible;
    // Every command but SW_HIDE shows the item. The result is its earlier visibility, so showing a
    // hidden item returns false.
    item->visible = command != SW_HIDE;
    return before;
}

bool IsDlgItemVisible(HWND dialog, int id)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Item* item = FindItem(dialog, id);
    return item && item->visible;
}

bool SetDlgItemFocus(HWND dialog, int id)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Dialog* d = Find(dialog);
    if (!d || !FindItem(dialog, id)) return false;
    // Focus is just this id, which Type looks up for each character. A disabled item may take it,
    // but Type then refuses the input.
    d->focus = id;
    return true;
}

int GetDlgFocusId(HWND dialog)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Dialog* d = Find(dialog);
    return d ? d->focus : 0;
}

// The hook is not owned, so it must outlive its installation and the dialogs using it. Returning
// the earlier one lets the caller put it back.
DialogHook* InstallDialogHook(DialogHook* nuevo)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    DialogHook* before = hook;
    hook = nuevo;
    return before;
}

}  // namespace plat
