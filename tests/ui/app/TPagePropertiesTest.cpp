// The properties page: the header among siblings, the widget of each field, the writes of every
// widget (numbers only when wholly finite, refusals reported), widgets rebuilt under their own
// handlers while driven by pen and keys, the steps to children and parents, the buttons by mode,
// the element deleted under the page, large elements, and the commands that open the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ElementoGPSPrueba.h"
#include "PaginasFixture.h"
#include "data/TComandasVelantis.h"
#include "ui/app/TGadgetElementoGPSAutoPintable.h"
#include "ui/app/TPageFileOpen.h"
#include "ui/app/TPageFolderOpen.h"
#include "ui/app/TPageProperties.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"

namespace {

using Prop = ElementoGPSPrueba::Prop;
std::string S(const DString& d) { return d.c_str(); }

constexpr TEnumCampo kCampo = 91000;

// A field whose magnitude (by the global table) is numeric.
TEnumCampo Campo_Numerico()
{
    for (TEnumCampo f = 0; f < 5000; ++f)
        if (Campo_Conocido(f) && Magnitud_Campo(f) == TM_ALTURA) return f;
    return -1;
}

class Propiedades : public PaginasFixture {
protected:
    void SetUp() override
    {
        PaginasFixture::SetUp();
        raiz = std::make_unique<ElementoGPSPrueba>("\\datos\\Root.gpx");
    }
    void TearDown() override
    {
        Solo_Fondo();
        raiz.reset();
        PaginasFixture::TearDown();
    }
    static Prop Campo(TEnumCampo c, int magnitud, bool editable = true, const char* texto = "")
    {
        Prop p;
        p.campo = c;
        p.magnitud = magnitud;
        p.editable = editable;
        p.texto = texto;
        return p;
    }
    // The widget of a field (its value box when the field is not editable).
    template <class T>
    T* Widget(TPageProperties& p, TEnumCampo c)
    {
        DString id("field:");
        id << int(c);
        return dynamic_cast<T*>(p.boxFields->FindElement(id.c_str()));
    }

    std::unique_ptr<ElementoGPSPrueba> raiz;
};

// The header: an element without parent has no sibling buttons and no " > "; the second of three
// siblings ends with [2/3], and "next" on the last goes to the first.
TEST_F(Propiedades, TheHeaderNamesTheParentAndThePlaceAmongSiblings)
{
    TPageProperties solo(&App(), raiz.get(), 1);
    Muestra(solo);
    EXPECT_EQ(S(solo.lblElementTitle->label), "Root.gpx");
    EXPECT_FALSE(solo.btnElementPrevious->visible);
    EXPECT_FALSE(solo.btnElementNext->visible);
    Solo_Fondo();

    for (const char* n : {"a", "b", "c"}) raiz->Hijo(n);
    TPageProperties p(&App(), raiz->hijos[1].get(), 1);
    Muestra(p);
    EXPECT_EQ(S(p.lblElementTitle->label), "Root.gpx > b [2/3]");
    EXPECT_TRUE(p.btnElementNext->visible);
    EXPECT_EQ(p.focusedElement, p.btnOk);
    p.RaiseCommand("showElementNext");
    EXPECT_EQ(p.elemento, raiz->hijos[2].get());
    p.RaiseCommand("showElementNext");
    EXPECT_EQ(p.elemento, raiz->hijos[0].get());
    EXPECT_EQ(S(p.lblElementTitle->label), "Root.gpx > a [1/3]");
}

// The widget of each field by its magnitude and abilities, in the table's order.
TEST_F(Propiedades, EachFieldGetsTheWidgetOfItsKind)
{
    ElementoGPSPrueba hijo("child");
    raiz->props = {Campo(kCampo + 0, 28, true, "\\datos\\"), Campo(kCampo + 1, 29, true, "\\datos\\a.gpx"),
                   Campo(kCampo + 2, 18), Campo(kCampo + 3, 27), Campo(kCampo + 4, 26), Campo(kCampo + 5, 22),
                   Campo(kCampo + 6, 14), Campo(kCampo + 7, 0), Campo(kCampo + 8, 0, true, "  \ttrim me\t "),
                   Campo(kCampo + 9, 0, false, " read only "), Campo(kCampo + 10, 0, false)};
    raiz->props[5].numero = 3;
    raiz->props[7].conLista = true;
    raiz->props[10].conLista = true;
    raiz->props[8].borrable = true;
    TPageProperties p(&App(), raiz.get(), 1);
    Muestra(p);
    auto combo = [&](TEnumCampo c) { return Widget<TPDAUIEngineElementComboBox>(p, c); };
    ASSERT_NE(combo(kCampo + 0), nullptr);
    EXPECT_EQ(S(combo(kCampo + 0)->beforeShowListCommand), "showFolderOpen");
    EXPECT_EQ(S(combo(kCampo + 0)->value), "\\datos\\");
    EXPECT_EQ(S(combo(kCampo + 1)->beforeShowListCommand), "showFileOpen");
    EXPECT_EQ(S(combo(kCampo + 2)->beforeShowListCommand), "showEjecutaDialogPropiedad");
    auto* b3 = Widget<TPDAUIEngineElementButton>(p, kCampo + 3);
    ASSERT_NE(b3, nullptr);
    EXPECT_EQ(S(b3->onCommand), "showElement");
    EXPECT_EQ(S(b3->imageName), (motor->screenMode & 1) ? "commonButtonNight" : "commonButton");
    EXPECT_EQ(b3->parent, p.boxFields) << "the whole row";
    EXPECT_EQ(S(Widget<TPDAUIEngineElementButton>(p, kCampo + 4)->onCommand), "ejecutaAccion");
    auto* check = Widget<TPDAUIEngineElementCheckBox>(p, kCampo + 5);
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->checked);
    auto* pintado = Widget<TGadgetElementoGPSAutoPintable>(p, kCampo + 6);
    ASSERT_NE(pintado, nullptr) << "colour fields paint themselves";
    EXPECT_EQ(S(pintado->beforeShowListCommand), "fillElementFieldOptionsComboAutoPintable");
    EXPECT_EQ(S(combo(kCampo + 7)->beforeShowListCommand), "fillElementFieldOptionsCombo");
    auto* texto = Widget<TPDAUIEngineElementTextBox>(p, kCampo + 8);
    ASSERT_NE(texto, nullptr);
    EXPECT_EQ(S(texto->text), "trim me");
    auto* x = dynamic_cast<TPDAUIEngineElementButton*>(p.boxFields->FindElement("del:91008"));
    EXPECT_EQ(x ? x->parent : nullptr, texto->parent) << "beside the text box";
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(S(x->label), "X");
    auto* etiqueta = Widget<TPDAUIEngineElementLabel>(p, kCampo + 9);
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_EQ(S(etiqueta->label), "read only");
    EXPECT_TRUE(etiqueta->isFocusable && etiqueta->enabled);
    auto* caja = Widget<TPDAUIEngineElementBox>(p, kCampo + 10);
    ASSERT_NE(caja, nullptr) << "a read-only list: the value box takes the focus";
    EXPECT_TRUE(caja->isFocusable);
    EXPECT_FALSE(caja->children[0].enabled);
}

// The writes: "X" clears to number 0 and an empty text; a numeric field stores the number typed
// and a text field the text; a text that is not wholly a finite number is refused and the element
// keeps its value; the element's own refusal is reported with its error text.
TEST_F(Propiedades, WritesGoToTheElementAndRefusalsAreReported)
{
    const TEnumCampo numerico = Campo_Numerico();
    ASSERT_GE(numerico, 0);
    raiz->props = {Campo(numerico, 2, true, "100"), Campo(kCampo, 0, true, "old")};
    raiz->props[0].numero = 100;
    raiz->props[0].borrable = true;
    TPageProperties p(&App(), raiz.get(), 1);
    Muestra(p);
    struct Caso {
        const char* tecleado;
        bool acepta;
        double numero;
    };
    for (const Caso& c : {Caso{"12.5", true, 12.5}, Caso{" 7 ", true, 7}, Caso{"nan", false, 7},
                          Caso{"1e999", false, 7}, Caso{"abc", false, 7}, Caso{"12abc", false, 7},
                          Caso{"", false, 7}}) {
        SCOPED_TRACE(c.tecleado);
        motor->cajas.clear();
        auto* t = Widget<TPDAUIEngineElementTextBox>(p, numerico);
        ASSERT_NE(t, nullptr);
        t->text = c.tecleado;
        TPDAUIEngineCommand cambio(t, "textBoxValueChanged");
        p.OnCommand(cambio);
        EXPECT_EQ(raiz->props[0].numero, c.numero);
        EXPECT_EQ(motor->cajas.size(), c.acepta ? 0u : 1u);
        if (!c.acepta) {
            EXPECT_EQ(motor->cajas[0].find(": Error setting property:\n"), S(p.lblTitle->label).size());
        }
    }
    auto* t = Widget<TPDAUIEngineElementTextBox>(p, kCampo);
    t->text = "12.5";
    TPDAUIEngineCommand cambio(t, "textBoxValueChanged");
    p.OnCommand(cambio);
    EXPECT_EQ(raiz->props[1].texto, "12.5");

    raiz->props[1].rechaza = true;
    motor->cajas.clear();
    t = Widget<TPDAUIEngineElementTextBox>(p, kCampo);
    t->text = "new";
    TPDAUIEngineCommand otro(t, "textBoxValueChanged");
    p.OnCommand(otro);
    ASSERT_EQ(motor->cajas.size(), 1u);
    EXPECT_NE(motor->cajas[0].find("Error setting property:\nrefused"), std::string::npos);
    EXPECT_EQ(S(Widget<TPDAUIEngineElementTextBox>(p, kCampo)->text), "12.5") << "the kept value shows";

    auto* x = p.boxFields->FindElement((DString("del:") << int(numerico)).c_str());
    ASSERT_NE(x, nullptr);
    TPDAUIEngineCommand borra(x, "eliminaPropiedad");
    p.OnCommand(borra);
    EXPECT_EQ(raiz->props[0].numero, 0);
    EXPECT_EQ(raiz->props[0].texto, "");
}

// Every widget kind driven through the window rebuilds the rows under its own handler: the check
// box by the pen, the text box by typing and leaving it with Tab, the list combo by choosing an
// item with the keys. Out-of-range choices write nothing.
TEST_F(Propiedades, WidgetsRebuiltUnderTheirOwnHandlersSurvive)
{
    raiz->props = {Campo(kCampo, 22), Campo(kCampo + 1, 0, true, "ab"), Campo(kCampo + 2, 0)};
    raiz->props[2].conLista = true;
    raiz->props[2].lista = {"zero", "one", "two"};
    raiz->props[2].texto = "one";
    TPageProperties p(&App(), raiz.get(), 1);
    Muestra(p);

    Toca(*Widget<TPDAUIEngineElementCheckBox>(p, kCampo));
    EXPECT_EQ(raiz->props[0].numero, 1.0);
    EXPECT_TRUE(Widget<TPDAUIEngineElementCheckBox>(p, kCampo)->checked);
    EXPECT_EQ(p.focusedElement, Widget<TPDAUIEngineElementCheckBox>(p, kCampo));

    p.SetFocus(Widget<TPDAUIEngineElementTextBox>(p, kCampo + 1));
    motor->Send(plat::WM_CHAR, 'c');
    const std::string tecleado = S(Widget<TPDAUIEngineElementTextBox>(p, kCampo + 1)->text);
    EXPECT_NE(tecleado.find('c'), std::string::npos);
    Tecla(9);  // the focus leaves: the text is written and the rows rebuilt
    EXPECT_EQ(raiz->props[1].texto, tecleado);

    auto* combo = Widget<TPDAUIEngineElementComboBox>(p, kCampo + 2);
    TPDAUIEngineCommand llena(combo, "fillElementFieldOptionsCombo");
    p.OnCommand(llena);
    EXPECT_EQ(llena.answer, 1);
    EXPECT_EQ(combo->list->items.Num(), 3);
    EXPECT_EQ(combo->list->SelectedItem(), 1);
    p.SetFocus(combo);
    Tecla(13);  // the list opens
    Tecla(40);
    Tecla(13);  // "two" chosen
    EXPECT_EQ(raiz->props[2].texto, "two");
    EXPECT_EQ(raiz->props[2].numero, 20);

    for (int indice : {-1, 3, 10000}) {
        combo = Widget<TPDAUIEngineElementComboBox>(p, kCampo + 2);
        combo->list->selectedIndex = indice;
        const int antes = raiz->escrituras;
        TPDAUIEngineCommand cambio(combo, "comboBoxValueChanged");
        p.OnCommand(cambio);
        EXPECT_EQ(raiz->escrituras, antes) << indice;
    }
}

// A child opened through "showElement" returns to its parent on Cancel when it allows it; only
// the next Cancel ends the page. Mode 0 has one button, Cancel with OK's look, ending with 0;
// other modes show both.
TEST_F(Propiedades, CancelStepsUpAndTheButtonsFollowTheMode)
{
    ElementoGPSPrueba& hijo = raiz->Hijo("child");
    hijo.padreOk = true;
    raiz->props = {Campo(kCampo, 27)};
    raiz->props[0].abre = &hijo;
    Pendiente();
    TPageProperties p(&App(), raiz.get(), 0);
    Muestra(p);
    EXPECT_FALSE(p.btnOk->visible);
    EXPECT_TRUE(p.btnCancel->visible);
    EXPECT_EQ(S(p.btnCancel->label), "OK");
    EXPECT_EQ(p.focusedElement, p.btnCancel);
    Toca(*Widget<TPDAUIEngineElementButton>(p, kCampo));
    EXPECT_EQ(p.elemento, &hijo);
    p.RaiseCommand("cancel");
    EXPECT_EQ(p.elemento, raiz.get());
    EXPECT_FALSE(Respondido());
    p.RaiseCommand("cancel");
    EXPECT_TRUE(Respondido());
    EXPECT_EQ(p.resultCode, 0);
    Solo_Fondo();

    for (int modo : {1, 2, -1}) {
        TPageProperties q(&App(), raiz.get(), modo);
        Muestra(q);
        EXPECT_TRUE(q.btnOk->visible && q.btnCancel->visible) << modo;
        Pendiente();
        q.RaiseCommand("ok");
        EXPECT_TRUE(Respondido());
        EXPECT_EQ(q.resultCode, 1);
        Solo_Fondo();
    }
}

// File and folder fields open their pickers instead of a list (the combo's list stays shut); the
// path chosen is written to the field when the picker closes with OK, nothing on Cancel.
TEST_F(Propiedades, FileAndFolderFieldsAreChosenWithThePickers)
{
    MakeDir("root/datos/sub");
    Write("root/datos/a.gpx");
    raiz->props = {Campo(kCampo, 29, true, "\\datos\\old.gpx"), Campo(kCampo + 1, 28, true, "\\datos\\")};
    TPageProperties p(&App(), raiz.get(), 1);
    Muestra(p);
    const int base = motor->pageStack.Num();
    struct Caso {
        TEnumCampo campo;
        const char* orden;
        bool acepta;
        const char* esperado;
    };
    for (const Caso& c : {Caso{kCampo, "showFileOpen", false, "\\datos\\old.gpx"},
                          Caso{kCampo, "showFileOpen", true, "\\datos\\a.gpx"},
                          Caso{kCampo + 1, "showFolderOpen", true, "\\datos\\sub\\"}}) {
        SCOPED_TRACE(c.orden);
        auto* combo = Widget<TPDAUIEngineElementComboBox>(p, c.campo);
        ASSERT_NE(combo, nullptr);
        TPDAUIEngineCommand abre(combo, c.orden);
        p.OnCommand(abre);
        EXPECT_EQ(abre.answer, 0) << "the list stays shut";
        ASSERT_EQ(motor->pageStack.Num(), base + 1);
        TPDAUIEngineElementPage* picker = &motor->pageStack[base];
        if (auto* f = dynamic_cast<TPageFileOpen*>(picker)) {
            EXPECT_EQ(S(f->Carpeta()), "\\datos\\");
            f->txtFile->text = "a.gpx";
        } else if (auto* d = dynamic_cast<TPageFolderOpen*>(picker)) {
            d->lstItems->selectedIndex = d->lstItems->SelectedItem() + 1;  // sub, below datos
            d->RaiseCommand("listBoxElementSelected");
        }
        picker->RaiseCommand(c.acepta ? "ok" : "cancel");
        motor->ClosePage(picker, true);
        EXPECT_EQ(raiz->props[size_t(c.campo - kCampo)].texto, c.esperado);
    }
}

// The element deleted under the page ends it through EndProperties; nothing of it is read again.
TEST_F(Propiedades, TheElementDeletedUnderThePageEndsIt)
{
    raiz->Hijo("gone").props = {Campo(kCampo, 0, true, "x")};
    TPageProperties p(&App(), raiz->hijos[0].get(), 1);
    Muestra(p);
    Pendiente();
    raiz->Borra_Hijo(0);
    EXPECT_TRUE(Respondido());
    EXPECT_EQ(p.elemento, nullptr);
    EXPECT_EQ(p.closing, 1);
    p.RaiseCommand("actuChecksGlobal");
    p.RaiseCommand("ok");
}

// Elements with no fields, 500 fields, a 10,000-character text and a 10,000-entry value list.
TEST_F(Propiedades, LargeAndEmptyElements)
{
    TPageProperties vacio(&App(), raiz.get(), 1);
    Muestra(vacio);
    EXPECT_EQ(vacio.campos.Num(), 0);
    Solo_Fondo();

    for (int i = 0; i < 500; ++i) raiz->props.push_back(Campo(kCampo + i, 0, true, std::string(i == 0 ? 10000 : 5, 'w').c_str()));
    raiz->props[1].conLista = true;
    raiz->props[1].lista.assign(10000, "v");
    TPageProperties p(&App(), raiz.get(), 1);
    Muestra(p);
    EXPECT_EQ(p.campos.Num(), 500);
    EXPECT_EQ(S(Widget<TPDAUIEngineElementTextBox>(p, kCampo)->text).size(), 10000u);
    auto* combo = Widget<TPDAUIEngineElementComboBox>(p, kCampo + 1);
    TPDAUIEngineCommand llena(combo, "fillElementFieldOptionsCombo");
    p.OnCommand(llena);
    EXPECT_EQ(combo->list->items.Num(), 10000);
}

// The properties commands open the page of the selected element in mode 0 and nothing without
// one; the engine's callback opens the mode given, nothing for a null element; the refresh notice
// rebuilds the rows.
TEST_F(Propiedades, TheCommandsAndTheCallbackOpenThePage)
{
    const int antes = motor->pageStack.Num();
    visor->elemento_select = nullptr;
    for (int c : {151, 354, 451, 751, 851}) EXPECT_EQ(App().ExecuteCommand(c, nullptr), 0) << c;
    EXPECT_EQ(motor->pageStack.Num(), antes);
    visor->elemento_select = raiz.get();
    EXPECT_EQ(App().ExecuteCommand(Command_Vistas_151, nullptr), 0);
    ASSERT_EQ(motor->pageStack.Num(), antes + 1);
    auto* p = dynamic_cast<TPageProperties*>(&motor->pageStack[antes]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->mode, 0);
    EXPECT_EQ(p->elemento, raiz.get());
    visor->elemento_select = nullptr;
    Solo_Fondo();
    delete p;

    EXPECT_EQ(App().ShowProperties(nullptr, 1), 0);
    EXPECT_EQ(motor->pageStack.Num(), antes);
    EXPECT_EQ(App().ShowProperties(raiz.get(), 1), 0);
    p = dynamic_cast<TPageProperties*>(&motor->pageStack[antes]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->mode, 1);
    raiz->props = {Campo(kCampo, 0, true, "late")};
    p->RaiseCommand("actuChecksGlobal");
    EXPECT_EQ(p->campos.Num(), 1);
    Solo_Fondo();
    delete p;
}

// Painted on the window, a deletable field's "X" button lies at the right of its row, beside
// the text box, and shows its letter.
TEST_F(Propiedades, TheDeleteButtonPaintsItsLetter)
{
    raiz->props = {Campo(kCampo, 0, true, "text")};
    raiz->props[0].borrable = true;
    TPageProperties p(&App(), raiz.get(), 1);
    Muestra(p);
    motor->Repaint(1);
    TPDAUIEngineElement* x = p.boxFields->FindElement((DString("del:") << int(kCampo)).c_str());
    auto* texto = Widget<TPDAUIEngineElementTextBox>(p, kCampo);
    ASSERT_TRUE(x && texto);
    TRectIG r, t;
    x->GetAbsoluteRect(r);
    texto->GetAbsoluteRect(t);
    EXPECT_GE(r.left, t.right);
    EXPECT_GT(r.right - r.left, 4);
    // The letter's dark pixels (each channel below half), in each quarter of the button, and
    // none on its outer rows and columns.
    int cuartos[2][2] = {{0, 0}, {0, 0}}, borde = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x0 = r.left; x0 < r.right; ++x0) {
            const uint16_t w = Pixel(motor->mainWindow, x0, y);
            if ((w >> 11) >= 16 || ((w >> 5) & 63) >= 32 || (w & 31) >= 16) continue;
            ++cuartos[2 * (y - r.top) / (r.bottom - r.top)][2 * (x0 - r.left) / (r.right - r.left)];
            borde += y == r.top || y == r.bottom - 1 || x0 == r.left || x0 == r.right - 1;
        }
    for (auto& fila : cuartos)
        for (int n : fila) EXPECT_GE(n, 2) << "the X's strokes reach each quarter";
    EXPECT_EQ(borde, 0);
}

}  // namespace
