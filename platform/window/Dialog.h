// Modal dialogs over the window layer (window/Window.h), in the manner of the handheld: a dialog
// is a top-level window made from a template of a resource module, its controls are items known by
// id, and DialogBoxParamW runs a nested message loop on the calling thread's queue until the
// dialog's procedure calls EndDialog; other windows' posts and timers go on meanwhile. Templates
// are records that the resource module exports through kDialogTemplateExport; a dialog hook (the
// test library's DialogFake) may answer templates by id instead and watch dialogs open.
#pragma once

#include <cstdint>
#include <string>

#include "platform/library/Library.h"
#include "platform/window/Window.h"

namespace plat {

// ---- Templates: the resource module's records (plain C layout, shared with the module).
// Kinds of an item.
constexpr int kItemStatic = 0;    // a text
constexpr int kItemButton = 1;    // a push button; a tap sends WM_COMMAND with its id
constexpr int kItemEdit = 2;      // a one-line edit; typed characters reach it while focused
constexpr int kItemProgress = 3;  // a progress bar
constexpr int kItemCombo = 4;     // a drop-down list
constexpr int kItemRadio = 5;     // a radio button
constexpr int kItemCheck = 6;     // a check box

// One control of a template.
struct DialogItemTemplate {
    int id;              // the item's id
    int kind;            // kItem*
    int x, y, cx, cy;    // its rectangle in the dialog's client area
    const char* text;    // its initial text (UTF-8); null for none
};

// One dialog.
struct DialogTemplate {
    int id;                           // the template's id
    int cx, cy;                       // the dialog's size
    const char* title;                // its title (UTF-8)
    int count;                        // number of items
    const DialogItemTemplate* items;  // the items
};

// The module's export: the template of that id, null when it has none.
using DialogTemplateProc = const DialogTemplate* (*)(int id);
constexpr char kDialogTemplateExport[] = "OrvexResources_Plantilla";

// ---- Messages and answers.
constexpr uint32_t WM_INITDIALOG = 0x0110;   // sent once the items exist; lParam the parameter
constexpr uint32_t PBM_SETRANGE32 = 0x0406;  // progress range wParam to lParam
constexpr uint32_t PBM_SETPOS = 0x0402;      // progress position wParam; answers the previous
constexpr uint32_t PBM_GETPOS = 0x0408;      // answers the progress position
constexpr uint32_t CB_ADDSTRING = 0x0143;    // appends the text lParam (const char16_t*); answers its index
constexpr uint32_t CB_RESETCONTENT = 0x014B; // empties the list
constexpr uint32_t CB_GETCURSEL = 0x0147;    // answers the selected index, CB_ERR when none
constexpr uint32_t CB_SETCURSEL = 0x014E;    // selects index wParam (-1: none); CB_ERR outside the list
constexpr uint32_t CB_GETCOUNT = 0x0146;     // answers the number of entries
constexpr uint32_t CB_GETLBTEXTLEN = 0x0149; // answers the length of entry wParam, CB_ERR outside the list
constexpr uint32_t CB_GETLBTEXT = 0x0148;    // copies entry wParam with its terminator to lParam (room for
                                             // CB_GETLBTEXTLEN + 1); answers its length, CB_ERR outside
constexpr intptr_t CB_ERR = -1;
constexpr unsigned BST_UNCHECKED = 0;
constexpr unsigned BST_CHECKED = 1;

// A dialog procedure: true when it handled the message.
using DialogProc = intptr_t (*)(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Runs a modal dialog of template id of module (through the dialog hook first), owned by owner:
// makes the window and its items, sends WM_INITDIALOG with param, loops until EndDialog and
// destroys the window. The result given to EndDialog; -1 when the template is unknown or the
// window cannot be made, 0 when the loop got the quit message (posted again for the outer loop).
intptr_t DialogBoxParamW(LibraryHandle module, int id, HWND owner, DialogProc procedure, intptr_t param);
// Ends the dialog's loop with result; false when dialog is not an open dialog.
bool EndDialog(HWND dialog, intptr_t result);
// True while dialog is an open dialog.
bool IsDialog(HWND dialog);
// Sets the dialog's title (the template's at first); false when dialog is no open dialog.
bool SetDialogTitle(HWND dialog, const char16_t* title);
// The dialog's title; empty for no open dialog.
std::u16string GetDialogTitle(HWND dialog);
// The item's text into text (room characters with the terminator); its length, 0 when none.
unsigned GetDlgItemTextW(HWND dialog, int id, char16_t* text, int room);
// Sets the item's text; false when the dialog has no such item.
bool SetDlgItemTextW(HWND dialog, int id, const char16_t* text);
// Sends an item message (PBM_*, CB_*) to the item; its answer, 0 for an unknown item or message.
intptr_t SendDlgItemMessageW(HWND dialog, int id, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Checks radio button check and unchecks the others of first to last; false when check is missing.
bool CheckRadioButton(HWND dialog, int first, int last, int check);
// Checks or unchecks a radio button or check box; false when the item is missing.
bool CheckDlgButton(HWND dialog, int id, unsigned state);
// BST_CHECKED or BST_UNCHECKED.
unsigned IsDlgButtonChecked(HWND dialog, int id);
// Items are records of the dialog, not windows: the handheld's EnableWindow, ShowWindow and
// SetFocus over GetDlgItem are these calls by id.
// Enables or disables the item; true when it was disabled before.
bool EnableDlgItem(HWND dialog, int id, bool enable);
// True while the item exists and is enabled.
bool IsDlgItemEnabled(HWND dialog, int id);
// Shows (SW_SHOW*) or hides (SW_HIDE) the item; true when it was visible before.
bool ShowDlgItem(HWND dialog, int id, int command);
// True while the item exists and is visible.
bool IsDlgItemVisible(HWND dialog, int id);
// Gives the item the keyboard focus; false when it is missing.
bool SetDlgItemFocus(HWND dialog, int id);
// The focused item's id; 0 when none.
int GetDlgFocusId(HWND dialog);

// What a dialog hook sees; installed by tests (window/DialogFake.h).
class DialogHook {
public:
    // The template of id for module, or null to ask the module.
    virtual const DialogTemplate* Template(LibraryHandle module, int id) = 0;
    // The dialog of template id has been initialised; called inside its loop, before any message.
    virtual void Opened(int id, HWND dialog) = 0;
    // The dialog of template id ended with result.
    virtual void Ended(int id, intptr_t result) = 0;

protected:
    ~DialogHook() = default;
};
// Installs hook (null: none); the hook installed before.
DialogHook* InstallDialogHook(DialogHook* hook);

}  // namespace plat
