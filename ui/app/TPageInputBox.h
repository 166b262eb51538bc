// The input boxes that ask the user a value for the engine: TPageInputBox a text, with the
// on-screen keyboard ("pageInputBox"), and TPageInputOptionsBox one option of several as radio
// buttons ("pageInputOptionsBox"). Both copy what the opener gives at construction, so that a
// later Reload of an open box reads its own texts; they answer the engine through the facade's
// EndInputText and EndAskRadio when they close.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementImageBox;
class TPDAUIEngineElementLabel;
class TPDAUIEngineElementRadioButton;
class TPDAUIEngineElementTextBox;

class TPageInputBox : public TPDAUIEngineElementPage {
public:
    // The box for the texts given (null: empty), copied here.
    TPageInputBox(TSkyrelApp* app, const char* title, const char* message, const char* value);
    // Slot 0: the texts and the result go with the page.
    ~TPageInputBox() override;
    // Slot 1: opens "pageInputBox" and looks up its six elements; the title into an empty
    // "lblTitle", the message, and the initial value into "txtValue", whose keyboard shows as
    // soon as it has the focus.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 27: "load" focuses "txtValue"; "ok" answers (1, text) and closes with 1; "cancel"
    // answers (0, current text) and closes with 0; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // Fields, in order.
    TSkyrelApp* app;                          // not owned
    DString title;                            // the opener's texts, copied
    DString message;
    DString value;
    DString result;                           // the accepted text
    TPDAUIEngineElementImageBox* imgIcon = nullptr;   // the elements, looked up at load
    TPDAUIEngineElementLabel* lblTitle = nullptr;
    TPDAUIEngineElementLabel* lblMessage = nullptr;
    TPDAUIEngineElementTextBox* txtValue = nullptr;
    TPDAUIEngineElementButton* btnOk = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;
};

class TPageInputOptionsBox : public TPDAUIEngineElementPage {
public:
    // The box for the texts and options given (null: none), copied here; the initial option is
    // checked at the start, none when it is outside the options.
    TPageInputOptionsBox(TSkyrelApp* app, const char* title, const char* message, const Vector<DString>* options,
                         int32_t initial);
    // Slot 1: opens "pageInputOptionsBox" and looks up its seven elements; hides the template,
    // sets title and message, and adds one clone of "rbtTemplate" per option to "boxOptions";
    // "btnOk" is enabled only while an option is checked; the focus to the first option.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 27: "optionSelected" enables "btnOk"; "ok" answers (1, the checked option's index,
    // -1 for none) and closes with 1; "cancel" answers (0, 0) and closes with 0; others, "load"
    // included, are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;
    // The index of the last checked option, -1 when none is checked.
    int32_t Opcion_Marcada() const;

    // Fields, in order.
    TSkyrelApp* app;                          // not owned
    DString title;                            // the opener's texts and options, copied
    DString message;
    Vector<DString> options;
    int32_t initial;                          // index of the option checked at the start
    TPDAUIEngineElementImageBox* imgIcon = nullptr;   // the elements, looked up at load
    TPDAUIEngineElementLabel* lblTitle = nullptr;
    TPDAUIEngineElementLabel* lblMessage = nullptr;
    TPDAUIEngineElementBox* boxOptions = nullptr;
    TPDAUIEngineElementRadioButton* rbtTemplate = nullptr;
    TPDAUIEngineElementButton* btnOk = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;

private:
    // Where the options begin among the children of "boxOptions".
    int32_t primera = 0;
};
