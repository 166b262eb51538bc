/*
 * Tests an on-screen keyboard element whose views each fill a grid of keys, with a switch key that
 * leads from one view to the next. The fixture loads the element from XML and flattens the grid
 * into one string, so a whole view is compared at once. Pen taps go through the keys and the
 * resulting commands are read from the page's list. Other tests cover views outside the list, the
 * byte values of the non-ASCII keys, and a round trip through the compiled record.
 */
#include "ui/framework/TPDAUIEngineElementKeyboardBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AjustesSkinPrueba.h"
#include "WidgetPrueba.h"
#include "base/TFicheroOLMdatos.h"
#include "support/RunCommand.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

namespace {

using Teclado = TPDAUIEngineElementKeyboardBox;
using Lines = std::vector<std::string>;

class KeyboardBoxTest : public WidgetPrueba {
protected:
    Teclado* Hecho(const std::string& atributos)
    {
        Teclado* k = Carga<Teclado>("<keyboardbox id=\"k\" " + atributos + " />");
        k->SetBounds(0, 0, 240, 240);
        return k;
    }
    // The labels of the keys box's children, an empty cell as "_".
    static std::string Teclas(const Teclado& k)
    {
        // One character per cell holds only while key labels are a single byte; a longer label
        // would shift the rest of the string.
        std::string s;
        for (int i = 0; i < k.keysBox->children.Num(); ++i) {
            const TPDAUIEngineElement& e = k.keysBox->children[i];
            s += dynamic_cast<const TPDAUIEngineElementButton*>(&e) ? e.label.c_str() : "_";
        }
        return s;
    }
};

TEST_F(KeyboardBoxTest, ViewThreeShowsTenDigitKeys)
{
    Teclado* k = Hecho("view=\"3\"");
    EXPECT_EQ(Teclas(*k), "1234567890");
    EXPECT_EQ(k->keysBox->columns, 5);
    EXPECT_EQ(k->keysBox->rows, 2);
    EXPECT_EQ(k->keysBox->layout, TPDAUIEngineElementBox::kTable);
    EXPECT_STREQ(k->changeViewKey->label.c_str(), "%$/");
    EXPECT_STREQ(k->spaceKey->label.c_str(), "_");
    EXPECT_STREQ(k->backKey->label.c_str(), "<");
    // The keys are not counted here, because they are children of the keys box.
    EXPECT_EQ(k->children.Num(), 2);
    for (int i = 0; i < k->keysBox->children.Num(); ++i) EXPECT_FALSE(k->keysBox->children[i].isFocusable);
}

// Every view: its keys (an empty cell "_"), grid, minimum height in pixels at any scale, and the
// label of the view the switch key leads to.
TEST_F(KeyboardBoxTest, TheSixViews)
{
    // At scale 2 a scaled height would show up doubled, for example 360 instead of 180.
    AjustesSkinPrueba skin(2);
    struct Caso {
        std::string teclas;
        int columnas, filas, alto;
        const char* siguiente;
    };
    // The index is the view number, and siguiente names the next row's view, the last row wrapping
    // to view 0. A hex escape swallows every hex digit after it, so a key 0-9 or A-F straight
    // after one needs a split literal.
    const Caso casos[] = {
        {"ABCDEFGHIJKLMN\xD1OPQRSTUVWXYZ", 7, 4, 180, "QWT"},
        {"1234567890QWERTYUIOPASDFGHJKL\xD1_ZXCVBNM,.", 10, 4, 180, "ACE"},
        {"1234567890AZERTYUIOPQSDFGHJKLM_WXCVBN,.", 10, 4, 180, "123"},
        {"1234567890", 5, 2, 80, "%$/"},
        {"[]{};+-!\xA1?\xBF:\\/()<>,%*\xD1\xC7\"'.=\x80", 7, 4, 180, "1<?"},
        {"789[]{};456<>!\xA1:123?\xBF+-*(0),.\\/%", 8, 4, 180, "ABC"},
    };
    for (int v = 0; v < 6; ++v) {
        Teclado* k = Hecho("view=\"" + std::to_string(v) + "\"");
        const Caso& c = casos[v];
        EXPECT_EQ(Teclas(*k), c.teclas) << v;
        EXPECT_EQ(k->keysBox->columns, c.columnas) << v;
        EXPECT_EQ(k->keysBox->rows, c.filas) << v;
        EXPECT_EQ(k->keysBox->minimumHeight, c.alto) << v;
        EXPECT_EQ(k->bottomRow->minimumHeight, 40) << v;
        EXPECT_STREQ(k->changeViewKey->label.c_str(), c.siguiente) << v;
    }
    // View 1's fourth row begins with the empty cell.
    Teclado* k = Hecho("view=\"1\"");
    // Teclas gives "_" both for an empty cell and for a button labelled "_", so the type is
    // checked. Three rows of 10 put the fourth row's first cell at 30.
    EXPECT_NE(dynamic_cast<TPDAUIEngineElementLabel*>(&k->keysBox->children[30]), nullptr);
}

// The letters outside ASCII are the Windows-1252 bytes Python gives.
TEST_F(KeyboardBoxTest, TheKeysAreWindows1252)
{
    const std::string python =
        RunCommand("/usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(\"\\u00d1\\u00c7\\u00a1\\u00bf\\u20ac\""
                   ".encode(\"cp1252\"))'");
    // With empty output the loop below would pass without checking a single byte.
    ASSERT_EQ(python.size(), 5u);
    const std::string simbolos = Teclado::kViews[kKeyboardSymbols].keys;
    // The cast prints the byte as 209 rather than -47 for 0xD1 where char is signed.
    for (char b : python) EXPECT_NE(simbolos.find(b), std::string::npos) << int(static_cast<unsigned char>(b));
    // A to N take positions 0 to 13, so the first non-ASCII letter is at 14.
    EXPECT_EQ(std::string(Teclado::kViews[0].keys).substr(14, 1), python.substr(0, 1));
}

TEST_F(KeyboardBoxTest, ChangeViewCyclesAndKeysReachThePage)
{
    Teclado* k = Hecho("");
    const std::string primera = Teclas(*k);
    bool handled = false;
    for (int i = 0; i < 6; ++i) {
        k->changeViewKey->OnMouseDown(1, 1, 0);
        k->changeViewKey->OnMouseUp(1, 1, 0, handled);
        // The sixth tap returns to the first view, so only the first five must differ from it.
        if (i < 5) {
            EXPECT_NE(Teclas(*k), primera) << i;
        }
    }
    EXPECT_EQ(Teclas(*k), primera);
    EXPECT_EQ(k->view, 0);

    // Taken after the last view change, since changing the view refills the keys box and would
    // leave an earlier reference dangling.
    TPDAUIEngineElement& a = k->keysBox->children[0];
    a.OnMouseDown(1, 1, 0);
    a.OnMouseUp(1, 1, 0, handled);
    k->spaceKey->OnMouseDown(1, 1, 0);
    k->spaceKey->OnMouseUp(1, 1, 0, handled);
    k->backKey->OnMouseDown(1, 1, 0);
    k->backKey->OnMouseUp(1, 1, 0, handled);
    // Sent straight to the box; none of these may be passed on to the page.
    for (const char* nombre : {"keyboardShown", "changeview", ""}) {
        TPDAUIEngineCommand c(nullptr, nombre);
        k->OnCommand(c);
    }
    // The list also covers the six taps on the switch key, which must have added nothing.
    EXPECT_EQ(page.comandos, (Lines{"A", "space", "back"}));
}

// A view outside 0 .. 5 leaves the keys box empty and the grid as it was; the switch key then
// names the first view and leads to it.
TEST_F(KeyboardBoxTest, ViewsOutsideTheList)
{
    struct Caso {
        const char* atributo;
        int vista, teclas;
    };
    // Text that is not a number reads as 0, so "x" shows the full first view of 27 keys.
    const Caso casos[] = {{"-1", -1, 0}, {"6", 6, 0}, {"x", 0, 27}};
    for (const Caso& c : casos) {
        Teclado* k = Hecho(std::string("view=\"") + c.atributo + "\"");
        EXPECT_EQ(k->view, c.vista) << c.atributo;
        EXPECT_EQ(k->keysBox->children.Num(), c.teclas) << c.atributo;
        if (c.teclas == 0) {
            // No view in the list has 4 columns, so this value shows that none was applied.
            EXPECT_EQ(k->keysBox->columns, 4);
            EXPECT_STREQ(k->changeViewKey->label.c_str(), "ABC");
            TPDAUIEngineCommand orden(nullptr, "changeview");
            k->OnCommand(orden);
            // From 6, a plain (6 + 1) % 6 would give 1; both outside values must lead to 0.
            EXPECT_EQ(k->view, 0);
            EXPECT_EQ(k->keysBox->children.Num(), 27);
        }
    }
}

// The record holds the box with the page file's children and the view; read back, the keys are
// built once.
TEST_F(KeyboardBoxTest, TheRecordReadsBackWithoutDoubledKeys)
{
    Teclado* k = Carga<Teclado>("<keyboardbox id=\"k\" view=\"3\"><label id=\"title\" label=\"T\"/></keyboardbox>");
    ASSERT_EQ(k->children.Num(), 3);
    TFicheroOLMdatos out(kFichEscribe | kFichBinario, 256);
    k->SaveCompiled(out);
    // Saving must leave the live element's children in place.
    EXPECT_EQ(k->children.Num(), 3);
    int32_t n = 0;
    char* p = out.Cierra_Retornando_Ptr(n);
    // Built with an explicit size because a binary record may contain zero bytes.
    const std::string bytes(p, size_t(n));
    delete[] p;
    TFicheroOLMdatos in(kFichLee | kFichBinario, bytes.data(), int32_t(bytes.size()));
    char marca = 0;
    DString tag;
    in >> marca >> tag;
    auto* leido = new Teclado;
    page.AddElement(leido, nullptr, &in);
    EXPECT_EQ(leido->view, 3);
    // The title plus the box's own two children; storing those two in the record as well would
    // give more than three.
    ASSERT_EQ(leido->children.Num(), 3);
    EXPECT_STREQ(leido->children[0].id.c_str(), "title");
    EXPECT_EQ(Teclas(*leido), "1234567890");
}

}  // namespace
