// The input boxes: the text box's answers with the current text, its keyboard and focus, the
// options box's checks, OK state and answers up to a thousand options, the skin's own title,
// the copies of the opener's texts that a Reload reads, and the report of missing elements.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PaginasFixture.h"
#include "ui/app/TPageInputBox.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementRadioButton.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"

namespace {

using Lines = std::vector<std::string>;

std::string S(const DString& d) { return d.c_str(); }

class InputBoxPage : public PaginasFixture {
protected:
    // The option texts into v.
    static void Opciones(Vector<DString>& v, std::initializer_list<const char*> textos)
    {
        for (const char* t : textos) v.Insert(DString(t));
    }
    // The radio buttons the options box made.
    static std::vector<TPDAUIEngineElementRadioButton*> Radios(TPageInputOptionsBox& p)
    {
        std::vector<TPDAUIEngineElementRadioButton*> out;
        for (int i = 0; i < p.boxOptions->children.Num(); ++i)
            out.push_back(dynamic_cast<TPDAUIEngineElementRadioButton*>(&p.boxOptions->children[i]));
        return out;
    }
};

// OK hands the typed text to the engine with 1 and closes with 1; Cancel hands the current text
// with 0 and closes with 0; "load" focuses the text box, whose keyboard shows with the focus.
TEST_F(InputBoxPage, TheTextBoxAnswersWithTheCurrentTextEitherWay)
{
    for (const char* orden : {"ok", "cancel"}) {
        SCOPED_TRACE(orden);
        Pendiente();
        TPageInputBox p(&App(), "Name", "Type a name", "old");
        Muestra(p);
        EXPECT_EQ(S(p.lblTitle->label), "Name");
        EXPECT_EQ(S(p.lblMessage->label), "Type a name");
        EXPECT_EQ(S(p.txtValue->text), "old");
        EXPECT_EQ(p.focusedElement, p.txtValue);
        EXPECT_TRUE(p.txtValue->showVirtualKeyboard);
        EXPECT_FALSE(p.txtValue->showVirtualKeyboardOnlyOnClick);
        p.txtValue->text = "older";  // as typed
        TPDAUIEngineCommand otro(nullptr, "zoomIn");
        p.OnCommand(otro);
        EXPECT_EQ(otro.handled, 0);
        p.RaiseCommand(orden);
        EXPECT_TRUE(Respondido());
        EXPECT_EQ(p.closing, 1);
        EXPECT_EQ(p.resultCode, std::string(orden) == "ok" ? 1 : 0);
        EXPECT_EQ(S(p.result), std::string(orden) == "ok" ? "older" : "");
        Solo_Fondo();
    }
}

// The boxes copy the opener's texts and options: a Reload after the opener freed them shows
// the same texts.
TEST_F(InputBoxPage, BothBoxesKeepTheirOwnTextsForAReload)
{
    auto titulo = std::make_unique<std::string>("Title");
    auto mensaje = std::make_unique<std::string>("Message");
    auto valor = std::make_unique<std::string>("Value");
    TPageInputBox texto(&App(), titulo->c_str(), mensaje->c_str(), valor->c_str());
    auto opciones = std::make_unique<Vector<DString>>();
    Opciones(*opciones, {"one", "two"});
    TPageInputOptionsBox radio(&App(), titulo->c_str(), mensaje->c_str(), opciones.get(), 1);
    Muestra(texto);
    titulo->assign(titulo->size(), '#');
    mensaje.reset();
    valor.reset();
    opciones.reset();
    texto.Reload();
    EXPECT_EQ(S(texto.lblTitle->label), "Title");
    EXPECT_EQ(S(texto.lblMessage->label), "Message");
    EXPECT_EQ(S(texto.txtValue->text), "Value");
    Muestra(radio);
    radio.Reload();
    EXPECT_EQ(S(radio.lblTitle->label), "Title");
    const auto r = Radios(radio);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(S(r[1]->label), "two");
    EXPECT_TRUE(r[1]->checked);
    // Null texts and options are empty ones.
    TPageInputBox vacio(&App(), nullptr, nullptr, nullptr);
    Muestra(vacio);
    EXPECT_EQ(S(vacio.txtValue->text), "");
    TPageInputOptionsBox ninguna(&App(), nullptr, nullptr, nullptr, 0);
    Muestra(ninguna);
    EXPECT_TRUE(Radios(ninguna).empty());
    EXPECT_FALSE(ninguna.btnOk->enabled);
}

// The initial option is checked and enables OK; outside the options none is, and checking one
// enables OK. OK answers the checked option's index, Cancel (0, 0).
TEST_F(InputBoxPage, TheOptionsBoxChecksTheInitialOptionAndAnswersTheCheckedOne)
{
    struct Caso {
        int32_t initial;
        int toca;          // the option the user checks, -1 none
        bool okAlInicio;
        int32_t respuesta;
    };
    const Caso casos[] = {{1, -1, true, 1}, {-1, -1, false, -1}, {-1, 2, false, 2}, {3, 0, false, 0}, {0, 2, true, 2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.initial * 10 + c.toca);
        Vector<DString> o;
        Opciones(o, {"a", "b", "c"});
        TPageInputOptionsBox p(&App(), "T", "M", &o, c.initial);
        Muestra(p);
        const auto r = Radios(p);
        ASSERT_EQ(r.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(r[i]->checked, i == c.initial);
            EXPECT_TRUE(r[i]->visible);
            EXPECT_EQ(r[i]->font.size, 13);
            EXPECT_EQ(S(r[i]->onCommand), "optionSelected");
        }
        EXPECT_FALSE(p.rbtTemplate->visible);
        EXPECT_EQ(p.focusedElement, r[0]);
        EXPECT_EQ(p.btnOk->enabled, c.okAlInicio);
        if (c.toca >= 0) r[c.toca]->Check();
        EXPECT_EQ(p.btnOk->enabled, c.okAlInicio || c.toca >= 0);
        EXPECT_EQ(p.Opcion_Marcada(), c.respuesta);
        Pendiente();
        p.RaiseCommand("ok");
        EXPECT_TRUE(Respondido());
        EXPECT_EQ(p.resultCode, 1);
        Solo_Fondo();
    }
    Vector<DString> o;
    Opciones(o, {"a"});
    TPageInputOptionsBox p(&App(), "T", "M", &o, 0);
    Muestra(p);
    TPDAUIEngineCommand load(nullptr, "load");
    p.OnCommand(load);
    EXPECT_EQ(load.handled, 0);
    Pendiente();
    p.RaiseCommand("cancel");
    EXPECT_TRUE(Respondido());
    EXPECT_EQ(p.resultCode, 0);
}

// A thousand options load into the scrolling box and the last one answers its index.
TEST_F(InputBoxPage, AThousandOptionsLoadAndTheLastOneAnswers)
{
    Vector<DString> o;
    for (int i = 0; i < 1000; ++i) o.Insert(DString("option ") + DString(std::to_string(i).c_str()));
    TPageInputOptionsBox p(&App(), "T", "M", &o, 999);
    Muestra(p);
    const auto r = Radios(p);
    ASSERT_EQ(r.size(), 1000u);
    EXPECT_EQ(S(r[999]->label), "option 999");
    EXPECT_EQ(p.Opcion_Marcada(), 999);
    r[500]->Check();
    EXPECT_EQ(p.Opcion_Marcada(), 500);
}

// A skin title stays; missing elements are reported in the box's order, "txtValue" under the
// name "txtText", and stood in for.
TEST_F(InputBoxPage, TheSkinsTitleStaysAndMissingElementsAreReported)
{
    Skin_Con("pageInputBox", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                             "<page id=\"pageInputBox\" layout=\"Vertical\">\n"
                             "  <label id=\"lblTitle\" label=\"Skin title\" />\n</page>\n");
    TPageInputBox p(&App(), "Name", "Message", "v");
    Muestra(p);
    EXPECT_EQ(S(p.lblTitle->label), "Skin title");
    EXPECT_EQ(motor->cajas, (Lines{": Element 'imgIcon' not found in xml", ": Element 'lblMessage' not found in xml",
                                   ": Element 'txtText' not found in xml", ": Element 'btnOk' not found in xml",
                                   ": Element 'btnCancel' not found in xml"}));
    EXPECT_EQ(S(p.txtValue->text), "v");
    Pendiente();
    p.RaiseCommand("ok");
    EXPECT_EQ(S(p.result), "v");
    EXPECT_TRUE(Respondido());

    motor->cajas.clear();
    Skin_Con("pageInputOptionsBox", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                                    "<page id=\"pageInputOptionsBox\" layout=\"Vertical\">\n"
                                    "  <label id=\"lblTitle\" label=\"Skin title\" />\n</page>\n");
    Vector<DString> o;
    Opciones(o, {"a", "b"});
    TPageInputOptionsBox q(&App(), "T", "M", &o, 1);
    Muestra(q);
    EXPECT_EQ(S(q.lblTitle->label), "Skin title");
    EXPECT_EQ(motor->cajas, (Lines{": Element 'imgIcon' not found in xml", ": Element 'lblMessage' not found in xml",
                                   ": Element 'boxOptions' not found in xml", ": Element 'rbtTemplate' not found in xml",
                                   ": Element 'btnOk' not found in xml", ": Element 'btnCancel' not found in xml"}));
    EXPECT_EQ(q.Opcion_Marcada(), 1);
}

}  // namespace
