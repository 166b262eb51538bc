// The page: the top-level element that the interface engine shows. It owns the image cache of
// its elements, the list of popups, the keyboard focus and the element that holds the pen, and
// ends the bubbling of commands. What the elements ask of their page is here; the page's
// children, layout and loading from a skin come with the boxes.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"
#include "ui/framework/TPDAUIEngineCommand.h"
#include "ui/framework/TPDAUIEngineElement.h"
#include "ui/framework/TPDAUIEngineResources.h"

class TPDAUIEngine;

class TPDAUIEngineElementPage : public TPDAUIEngineElement {
public:
    // A page of the engine: its own page, tag "page", full-screen, on the engine's grey.
    explicit TPDAUIEngineElementPage(TPDAUIEngine* engine);

    // Slot 40: called with the newly focused element; nothing here.
    virtual void OnFocusChanged(TPDAUIEngineElement* element);

    // Gives the keyboard focus to the element of the page with that element's number, or takes
    // it away (none); nothing while the page is closing.
    void SetFocus(TPDAUIEngineElement* element);

    // Fields, in order.
    DString skinNameAtLoad;
    int32_t skinModeAtLoad = 0;
    uint8_t landscapeAtLoad = 0;
    TPDAUIEngineResources resources;                 // the images of the page's elements
    TPDAUIEngineElement* pressedElement = nullptr;   // got the last pen-down; not owned
    TPDAUIEngineElement* focusedElement = nullptr;   // has the keyboard focus; not owned
    VectorP<TPDAUIEngineElement> popups{5, 5, false};  // shown over the page, topmost last
    uint8_t modal = 0;
    uint8_t resultCode = 0;
    uint8_t closing = 0;
    uint8_t fullScreen = 1;
    uint8_t arrowKeysChangeFocus = 0;
    TPDAUIEngineCommand endCommand;                  // delivered to the page below on closing
};
