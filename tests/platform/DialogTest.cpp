// The dialog service headless: the nested loop and its ends, items by id, and the resource
// module's templates.
#include "platform/window/Dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/codepage/Utf8.h"
#include "platform/library/Library.h"
#include "platform/window/DialogFake.h"
#include "platform/window/Window.h"

namespace {

using namespace plat;

// The items are stacked in steps of 10, and the tap test relies on it: y = 45 falls in the second
// radio button, y = 65 in the button at the bottom.
const DialogItemTemplate kItems[] = {
    {10, kItemEdit, 0, 0, 50, 10, "start"}, {11, kItemCombo, 0, 10, 50, 10, nullptr},
    {12, kItemProgress, 0, 20, 50, 10, nullptr}, {13, kItemRadio, 0, 30, 50, 10, nullptr},
    {14, kItemRadio, 0, 40, 50, 10, nullptr}, {15, kItemCheck, 0, 50, 50, 10, nullptr},
    {2, kItemButton, 0, 60, 50, 10, "Cancel"},
};
const DialogTemplate kPlantilla{500, 120, 80, "Test", int(sizeof kItems / sizeof kItems[0]), kItems};

intptr_t param_visto = 0;
int comandos = 0;
// Ends the dialog on a command with 100 added to wParam, so the dialog's result tells which
// command arrived: 7 gives 107.
intptr_t Procedimiento(HWND d, uint32_t m, uintptr_t w, intptr_t l)
{
    if (m == WM_INITDIALOG) {
        param_visto = l;
        return 1;
    }
    if (m == WM_COMMAND) {
        ++comandos;
        EndDialog(d, intptr_t(w) + 100);
        return 1;
    }
    return 0;
}

int otros = 0;
intptr_t Otra(HWND w, uint32_t m, uintptr_t wp, intptr_t lp)
{
    if (m == WM_USER + 1) ++otros;
    return DefWindowProcW(w, m, wp, lp);
}

TEST(DialogTest, LoopRunsUntilEndDialogAndOtherWindowsGoOn)
{
    DialogFake fake;
    fake.Pon_Plantilla(&kPlantilla);
    WindowClass clase{0, Otra, u"DialogTestOther"};
    RegisterClassW(&clase);
    HWND otra = CreateWindowExW(0, u"DialogTestOther", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(otra, nullptr);
    HWND visto = nullptr;
    fake.Al_Abrir(500, [&](HWND d) {
        visto = d;
        EXPECT_TRUE(IsDialog(d));
        EXPECT_EQ(Utf16ToUtf8(GetDialogTitle(d)), "Test");
        // Both messages are posted, not sent, so they wait in the queue until the dialog's own
        // loop takes them. The other window's goes first, since the command after it ends the
        // loop.
        PostMessageW(otra, WM_USER + 1, 0, 0);
        PostMessageW(d, WM_COMMAND, 7, 0);
    });
    // The counters are globals shared between tests, so they must start from zero here.
    comandos = otros = 0;
    EXPECT_EQ(DialogBoxParamW(nullptr, 500, otra, Procedimiento, 77), 107);
    EXPECT_EQ(param_visto, 77);
    EXPECT_EQ(comandos, 1);
    EXPECT_EQ(otros, 1) << "the other window's post was dispatched inside the loop";
    EXPECT_FALSE(IsDialog(visto));
    EXPECT_FALSE(IsWindow(visto)) << "the dialog's window is destroyed";
    ASSERT_EQ(fake.Records().size(), 1u);
    EXPECT_EQ(fake.Records()[0].result, 107);
    EXPECT_FALSE(EndDialog(visto, 1)) << "a closed dialog";
    // The window goes first: by the Win32 rules a class cannot be unregistered while a window of
    // it exists.
    DestroyWindow(otra);
    UnregisterClassW(u"DialogTestOther");
}

TEST(DialogTest, UnknownTemplateAndQuitMessage)
{
    DialogFake fake;
    fake.Pon_Plantilla(&kPlantilla);
    // An unknown template and a missing procedure both give -1, which keeps a dialog that did not
    // open apart from one that ended with 0.
    EXPECT_EQ(DialogBoxParamW(nullptr, 501, nullptr, Procedimiento, 0), -1);
    EXPECT_EQ(DialogBoxParamW(nullptr, 500, nullptr, nullptr, 0), -1);
    // The quit ends the dialog's loop without a call to EndDialog, and the result is 0. The loop
    // has to pass the message on, or the outer GetMessageW would not see it and the exit code 3
    // would be lost.
    fake.Al_Abrir(500, [](HWND) { PostQuitMessage(3); });
    EXPECT_EQ(DialogBoxParamW(nullptr, 500, nullptr, Procedimiento, 0), 0);
    MSG m;
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), 0) << "the quit goes on to the outer loop";
    EXPECT_EQ(m.wParam, 3u);
}

TEST(DialogTest, ItemsById)
{
    DialogFake fake;
    fake.Pon_Plantilla(&kPlantilla);
    fake.Al_Abrir(500, [](HWND d) {
        // Room for five characters and the terminator: "start" just fits.
        char16_t b[6];
        EXPECT_EQ(GetDlgItemTextW(d, 10, b, 6), 5u);
        EXPECT_EQ(std::u16string(b), u"start");
        EXPECT_TRUE(SetDlgItemTextW(d, 10, u"a longer text"));
        EXPECT_EQ(GetDlgItemTextW(d, 10, b, 6), 5u) << "cut to the room";
        EXPECT_EQ(std::u16string(b), u"a lon");
        EXPECT_FALSE(SetDlgItemTextW(d, 99, u"x"));
        // For an unknown item the buffer is emptied, so the text of the earlier call cannot be
        // taken for this item's.
        EXPECT_EQ(GetDlgItemTextW(d, 99, b, 6), 0u);
        EXPECT_EQ(b[0], 0);

        // Filled with x so that only a terminator written by the combo can end the string; "one"
        // and its terminator take exactly these four units.
        char16_t entrada[4] = {u'x', u'x', u'x', u'x'};
        struct Envio {
            int id;
            uint32_t mensaje;
            uintptr_t w;
            intptr_t l;
            intptr_t respuesta;
        };
        // The rows run in order on one dialog, so each depends on the state left by those before
        // it. An index out of range answers CB_ERR and also clears the combo's selection, as the
        // row after -5 shows. PBM_SETPOS answers with the position before it: 60 is held to the
        // top of the range 0 to 50, so the next call returns 50, and -3 is held to 0.
        const Envio envios[] = {
            {11, CB_GETCURSEL, 0, 0, CB_ERR},
            {11, CB_ADDSTRING, 0, intptr_t(u"one"), 0},
            {11, CB_ADDSTRING, 0, intptr_t(u"two"), 1},
            {11, CB_SETCURSEL, 1, 0, 1},
            {11, CB_GETCURSEL, 0, 0, 1},
            {11, CB_SETCURSEL, uintptr_t(-5), 0, CB_ERR},
            {11, CB_GETCURSEL, 0, 0, CB_ERR},
            {11, CB_SETCURSEL, 2, 0, CB_ERR},
            {11, CB_GETLBTEXTLEN, 1, 0, 3},
            {11, CB_GETLBTEXTLEN, 2, 0, CB_ERR},
            {11, CB_GETLBTEXTLEN, uintptr_t(-1), 0, CB_ERR},
            {11, CB_GETLBTEXT, 0, intptr_t(entrada), 3},
            {11, CB_GETLBTEXT, 2, intptr_t(entrada), CB_ERR},
            {11, CB_GETLBTEXT, 1, 0, CB_ERR},
            {11, CB_RESETCONTENT, 0, 0, 0},
            {11, CB_GETCOUNT, 0, 0, 0},
            {12, PBM_SETRANGE32, 0, 50, 1},
            {12, PBM_SETPOS, 60, 0, 0},
            {12, PBM_GETPOS, 0, 0, 50},
            {12, PBM_SETPOS, uintptr_t(-3), 0, 50},
            {12, PBM_GETPOS, 0, 0, 0},
            {99, PBM_GETPOS, 0, 0, 0},
        };
        for (const Envio& e : envios)
            EXPECT_EQ(SendDlgItemMessageW(d, e.id, e.mensaje, e.w, e.l), e.respuesta)
                << e.id << " " << e.mensaje << " " << intptr_t(e.w);
        EXPECT_EQ(std::u16string(entrada), u"one") << "an entry's text with its terminator";

        // Checking one button of the group 13 to 14 must clear the other, in both directions.
        EXPECT_TRUE(CheckRadioButton(d, 13, 14, 14));
        EXPECT_EQ(IsDlgButtonChecked(d, 13), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, 14), BST_CHECKED);
        EXPECT_TRUE(CheckRadioButton(d, 13, 14, 13));
        EXPECT_EQ(IsDlgButtonChecked(d, 14), BST_UNCHECKED);
        EXPECT_FALSE(CheckRadioButton(d, 13, 14, 99));
        EXPECT_TRUE(CheckDlgButton(d, 15, BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(d, 15), BST_CHECKED);

        // The result tells whether the item was disabled before, as with EnableWindow, and not
        // whether the call worked: disabling an enabled item gives false, enabling it again gives
        // true.
        EXPECT_FALSE(EnableDlgItem(d, 2, false));
        EXPECT_FALSE(IsDlgItemEnabled(d, 2));
        EXPECT_TRUE(EnableDlgItem(d, 2, true));
        EXPECT_TRUE(ShowDlgItem(d, 12, SW_HIDE));
        EXPECT_FALSE(IsDlgItemVisible(d, 12));
        EXPECT_TRUE(SetDlgItemFocus(d, 10));
        EXPECT_EQ(GetDlgFocusId(d), 10);
        EXPECT_FALSE(SetDlgItemFocus(d, 99));
        EndDialog(d, 1);
    });
    EXPECT_EQ(DialogBoxParamW(nullptr, 500, nullptr, Procedimiento, 0), 1);
}

// What the user does: characters reach the focused edit only, a tap on a radio button checks it
// and sends its command; a tap on a disabled item or on nothing does nothing; painting runs.
TEST(DialogTest, TapsAndTypedCharacters)
{
    DialogFake fake;
    fake.Pon_Plantilla(&kPlantilla);
    comandos = 0;
    fake.Al_Abrir(500, [](HWND d) {
        char16_t b[32];
        SendMessageW(d, WM_CHAR, 'x', 0);
        GetDlgItemTextW(d, 10, b, 32);
        EXPECT_EQ(std::u16string(b), u"start") << "no item has the focus";
        ASSERT_TRUE(SetDlgItemFocus(d, 10));
        // 8 is backspace and 13 is return: the backspace takes away the y and the return adds
        // nothing, which leaves "startx".
        for (uintptr_t c : {uintptr_t('x'), uintptr_t('y'), uintptr_t(8), uintptr_t(13)}) SendMessageW(d, WM_CHAR, c, 0);
        GetDlgItemTextW(d, 10, b, 32);
        EXPECT_EQ(std::u16string(b), u"startx");
        EnableDlgItem(d, 2, false);
        // The first tap lands on the disabled button. The second, at x = 110, is right of the
        // items, which end at 50, but still inside the 120 by 80 dialog.
        SendMessageW(d, WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(5, 65));
        SendMessageW(d, WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(110, 75));
        SendMessageW(d, WM_PAINT, 0, 0);
        EXPECT_EQ(comandos, 0);
        // y = 45 lies in radio button 14, whose command carries its id, so the dialog ends with 14
        // + 100 = 114.
        SendMessageW(d, WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(5, 45));
        EXPECT_EQ(IsDlgButtonChecked(d, 14), BST_CHECKED);
    });
    EXPECT_EQ(DialogBoxParamW(nullptr, 500, nullptr, Procedimiento, 0), 114) << "the tap's command ended it";
    EXPECT_EQ(comandos, 1);
}

// The resource module's templates: the transfer dialog's and the small dialogs' items.
TEST(DialogTest, ResourceModuleTemplates)
{
    LibraryHandle modulo = LoadLibrary(u"OrvexResources.dll");
    // The skip also returns from the test, so the code below can rely on a loaded module.
    if (!modulo) GTEST_SKIP() << "OrvexResources.so is not beside the engine library in this build";
    auto plantilla = GetProcAddressAs<DialogTemplateProc>(modulo, kDialogTemplateExport);
    ASSERT_NE(plantilla, nullptr);
    struct Caso {
        int id;
        std::vector<int> items;
    };
    const Caso casos[] = {
        {108, {1001, 1002, 1003, 1004, 1005, 1006, 1094, 2}},
        {159, {1046, 1053, 1, 2}},
        {160, {1116, 1117, 1118, 1, 2}},
        {187, {1017, 1039, 1, 2}},
    };
    // The rows name items a template must have; further items in it are allowed, and their order
    // does not matter.
    for (const Caso& c : casos) {
        const DialogTemplate* t = plantilla(c.id);
        ASSERT_NE(t, nullptr) << c.id;
        for (int id : c.items) {
            bool hay = false;
            for (int i = 0; i < t->count; ++i) hay = hay || t->items[i].id == id;
            EXPECT_TRUE(hay) << c.id << " lacks " << id;
        }
    }
    EXPECT_EQ(plantilla(1), nullptr);
    // plantilla points into the module's code, so it must not be called after this.
    FreeLibrary(modulo);
}

}  // namespace
