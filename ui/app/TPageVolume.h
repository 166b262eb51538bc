// The volume page ("pageVolume"): the sound volume and its mute through the interface engine's
// volume operations, which keep them; the page keeps no state of its own.
#pragma once

#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementLabel;
class TPDAUIEngineElementProgressBar;

class TPageVolume : public TPDAUIEngineElementPage {
public:
    explicit TPageVolume(TSkyrelApp* app);
    // Slot 1: opens "pageVolume", looks up its five elements and refreshes.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 27: "mute" flips the mute, "volumeUp" and "volumeDown" move the volume by the bar's
    // increment within 0 to 100, "cancel" closes with 0, "load" does nothing more; others are
    // not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // Fields, in order.
    TSkyrelApp* app;                          // not owned
    TPDAUIEngineElementLabel* lblTitle = nullptr;     // the elements, looked up at load
    TPDAUIEngineElementButton* btnVolumeUp = nullptr;
    TPDAUIEngineElementButton* btnVolumeDown = nullptr;
    TPDAUIEngineElementButton* btnVolumeIcon = nullptr;
    TPDAUIEngineElementProgressBar* pgbVolumne = nullptr;

private:
    // The bar, the icon's text and pressed look, and the buttons from the engine's volume.
    void Refresca();
};
