// The start-up advice ("pageAdvice"): a text of the program folder's advice file in the user's
// language, which the user accepts before the program works, with a box to stop showing it.
// Accepting opens the files queued at start-up; refusing closes with 0, which ends the program.
#pragma once

#include "base/DString.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementCheckBox;
class TPDAUIEngineElementLabel;

class TPageAdvice : public TPDAUIEngineElementPage {
public:
    // The most of an advice file that is read.
    static constexpr int32_t kMaxBytes = 64 * 1024;

    explicit TPageAdvice(TSkyrelApp* app);
    // Slot 0.
    ~TPageAdvice() override;
    // Slot 1: opens "pageAdvice", looks up its four elements, shows the advice text, ticks the
    // box when "Show_Warning" is off and focuses OK.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 27: "ok" stores "Show_Warning" as the box's opposite, opens the queued files and
    // closes with 1; "cancel" closes with 0; "load" does nothing; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // The text of "advice_<code>.txt" in the program folder (a code of letters only, else "en"),
    // that of "advice_en.txt" when it yields none; at most kMaxBytes, up to a NUL.
    static DString Texto_Aviso(const char* code);

    // Fields, in order.
    TSkyrelApp* app;                                   // not owned
    TPDAUIEngineElementLabel* lblAdvice = nullptr;     // the elements, looked up at load
    TPDAUIEngineElementCheckBox* chkCheckBox = nullptr;
    TPDAUIEngineElementButton* btnOk = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;
};
