// The alarm page ("pageAlarm"): a confirmation whose content is the skin's, OK closing with 1
// and Cancel with 0, so that the page that raised the alarm command learns the answer.
#pragma once

#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;
class TPDAUIEngineElementButton;

class TPageAlarm : public TPDAUIEngineElementPage {
public:
    explicit TPageAlarm(TSkyrelApp* app);
    // Slot 1: opens "pageAlarm" and looks up its two buttons.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 27: "ok" closes with 1, "cancel" with 0, "load" does nothing; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // Fields, in order.
    TSkyrelApp* app;                               // not owned
    TPDAUIEngineElementButton* btnOk = nullptr;    // the elements, looked up at load
    TPDAUIEngineElementButton* btnCancel = nullptr;
};
