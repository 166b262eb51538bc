// The compiled records of the text box, the combo box and the keyboard box equal the fixture
// writer's (write_skin_records.py --widget NAME), read back through the factory to the same
// fields and bytes, and read without harm when cut short.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "PaginaPrueba.h"
#include "RecordingEngine.h"
#include "base/TFicheroOLMdatos.h"
#include "platform/MountFixture.h"
#include "support/RunCommand.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"
#include "ui/framework/TPDAUIEngineElementKeyboardBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"

namespace {

class EditorRecords : public MountFixture {};

// Saves the element into an in-memory binary file and returns what was written. The string is
// built with an explicit length, so zero bytes inside a record survive and two records can be
// compared whole.
std::string Bytes(TPDAUIEngineElement& e)
{
    TFicheroOLMdatos f(kFichEscribe | kFichBinario, 256);
    e.SaveCompiled(f);
    int32_t n = 0;
    char* p = f.Cierra_Retornando_Ptr(n);
    std::string s(p, static_cast<size_t>(n));
    // The buffer belongs to the caller once the file is closed, so it is freed here, after the
    // copy.
    delete[] p;
    return s;
}

// The element of the record's tag from the factory, read from the record with the engine (which
// makes a box's children); none when the marker or the tag is not one.
std::unique_ptr<TPDAUIEngineElement> Lee(TPDAUIEngine& engine, const std::string& bytes)
{
    TFicheroOLMdatos f(kFichLee | kFichBinario, bytes.data(), static_cast<int32_t>(bytes.size()));
    char marca = 0;
    DString tag;
    // The marker and the tag are consumed here, so Load starts on the fields that follow them.
    f >> marca >> tag;
    std::unique_ptr<TPDAUIEngineElement> e;
    // The search ends at the first row that yields an element; a row without a maker is passed
    // over even when its tag matches.
    for (int i = 0; i < TPDAUIEngine::kFactoryRows && !e; ++i)
        if (tag == TPDAUIEngine::kFactory[i].tag && TPDAUIEngine::kFactory[i].maker) e.reset(TPDAUIEngine::kFactory[i].maker());
    // An element already made for a record with a wrong marker is released by the unique_ptr on
    // this return.
    if (marca != TPDAUIEngineElement::kRecordMarker || !e) return nullptr;
    e->Load(&engine, nullptr, nullptr, nullptr, &f);
    return e;
}

TEST_F(EditorRecords, AgreeWithTheFixtureWriterAndReadBack)
{
    for (int escala : {1, 2}) {
        RecordingEngine engine;
        engine.scale = escala;
        engine.fontName = "Arial";
        // Declared after the engine it points to, so it is destroyed first.
        PaginaPrueba page(&engine, "p");

        auto* t = new TPDAUIEngineElementTextBox;
        page.AddElement(t, nullptr, nullptr);
        t->id = "t";
        t->onCommand = "go";
        // The literal is split because a hex escape takes every hex digit after it: unsplit, the
        // letter a would join \xf1.
        t->text = "Ca\xf1" "a \x80";
        t->onCommandValueChanged = "vc";
        t->showVirtualKeyboard = false;
        t->onlyAllowAppend = true;

        auto* c = new TPDAUIEngineElementComboBox;
        page.AddElement(c, nullptr, nullptr);
        c->id = "cb";
        c->onCommand = "go";
        c->value = "Km";
        // No items are added to the list, so 99 selects nothing: the raw index must survive the
        // record while GetSelectedIndex answers -1.
        c->list->selectedIndex = 99;
        c->beforeShowListCommand = "ask";

        // Loaded on the page, so that its keys exist: they are never written.
        auto* k = new TPDAUIEngineElementKeyboardBox;
        page.AddElement(k, nullptr, nullptr);
        k->id = "kb";
        k->onCommand = "go";
        k->SetView(3);
        auto* titulo = new TPDAUIEngineElementLabel;
        // Index 0 puts the label ahead of the box's own children, which is why the check finds it
        // at children[0] of three.
        k->InsertElement(titulo, 0, nullptr, nullptr);
        titulo->id = "kl";
        titulo->label = "Type";
        titulo->onCommand = "go";

        // Each row joins the writer's widget name, the element built above and the checks for the
        // copy read back.
        const struct {
            const char* nombre;
            TPDAUIEngineElement* e;
            std::function<void(TPDAUIEngineElement&)> comprueba;
        } casos[] = {
            {"textbox", t,
             [&](TPDAUIEngineElement& e) {
                 auto& r = dynamic_cast<TPDAUIEngineElementTextBox&>(e);
                 EXPECT_STREQ(r.text.c_str(), "Ca\xf1" "a \x80");
                 EXPECT_STREQ(r.onCommandValueChanged.c_str(), "vc");
                 EXPECT_FALSE(r.showVirtualKeyboard);
                 // The on-click flag is not set above, so this also checks that its default of
                 // true comes back.
                 EXPECT_TRUE(r.showVirtualKeyboardOnlyOnClick && r.onlyAllowAppend);
                 EXPECT_FALSE(r.onlyAcceptKeyCharNumbers);
                 // The test sets no padding; the expected value follows the engine's scale, 1 or
                 // 2.
                 EXPECT_EQ(r.padding.left, escala);
             }},
            {"combobox", c,
             [&](TPDAUIEngineElement& e) {
                 auto& r = dynamic_cast<TPDAUIEngineElementComboBox&>(e);
                 EXPECT_STREQ(r.value.c_str(), "Km");
                 EXPECT_EQ(r.list->selectedIndex, 99);
                 EXPECT_EQ(r.GetSelectedIndex(), -1);
                 EXPECT_STREQ(r.beforeShowListCommand.c_str(), "ask");
                 EXPECT_STREQ(r.list->id.c_str(), "cb__listbox");
             }},
            {"keyboardbox", k,
             [&](TPDAUIEngineElement& e) {
                 auto& r = dynamic_cast<TPDAUIEngineElementKeyboardBox&>(e);
                 EXPECT_EQ(r.view, 3);
                 // A failed ASSERT leaves only this lambda, before children[0] is touched; the
                 // loop over the cases goes on.
                 ASSERT_EQ(r.children.Num(), 3);
                 EXPECT_STREQ(r.children[0].label.c_str(), "Type");
                 EXPECT_EQ(r.keysBox->children.Num(), 10);
             }},
        };
        for (const auto& caso : casos) {
            const std::string nuestro = Bytes(*caso.e);
            // Every case reuses the same output file, so it has to be read before the next run.
            RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/write_skin_records.py " + Host("data/w.bin") +
                       " --widget " + caso.nombre + " --scale " + std::to_string(escala));
            const std::string suyo = Read("data/w.bin");
            ASSERT_FALSE(suyo.empty()) << caso.nombre;
            EXPECT_EQ(nuestro, suyo) << caso.nombre << " at scale " << escala;
            auto leido = Lee(engine, suyo);
            ASSERT_NE(leido, nullptr) << caso.nombre;
            caso.comprueba(*leido);
            // Saving the copy again also catches differences in fields that the row's checks don't
            // name.
            EXPECT_EQ(Bytes(*leido), suyo) << caso.nombre;
            // Tries every proper prefix, from no bytes to all but the last. The result is dropped
            // because either null or a partly read element will do; each one is also destroyed at
            // once.
            for (size_t corte = 0; corte < suyo.size(); ++corte) Lee(engine, suyo.substr(0, corte));
        }
    }
}

}  // namespace
