// The about page ("pageHelpAbout"): the program's version over the start-up picture; any key
// release or "cancel" closes it with 1.
#pragma once

#include <cstdint>

#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementLabel;

class TPageHelpAbout : public TPDAUIEngineElementPage {
public:
    explicit TPageHelpAbout(TSkyrelApp* app);
    // Slot 1: opens "pageHelpAbout"; a "boxImage" without a background of its own gets the
    // application's splash picture in both its normal and pressed states; "lblVersion" shows
    // "v. " and the version.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 4: "boxImage" held at the largest size of its picture's proportions inside the page,
    // then the page's layout.
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    // Every key release closes the page with 1 and is consumed.
    void OnKeyUp(int32_t key, bool& handled) override;
    // Slot 27: "cancel" closes with 1; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // Fields, in order.
    TSkyrelApp* app;                                  // not owned
    TPDAUIEngineElementLabel* lblVersion = nullptr;   // the elements, looked up at load
    TPDAUIEngineElementBox* boxImage = nullptr;
};
