// The page: the top-level element that the interface engine shows. A box that covers the screen
// (or a centred part of it), builds its element tree from a page file of the current skin, compiled
// or XML, owns the image cache of its elements, the list of popups, the keyboard focus and the
// element that holds the pen, and ends the bubbling of commands. The application derives one
// class per page; its Load calls OpenPage with the page's name.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"
#include "ui/framework/TPDAUIEngineCommand.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineResources.h"

class TPDAUIEngine;
class TPDAUIEngineSkinSettings;

class TPDAUIEngineElementPage : public TPDAUIEngineElementBox {
public:
    // Compiled page files above this size are not read; the page is built from its XML instead.
    static constexpr int64_t kMaxCompiledPage = int64_t(64) << 20;

    // A page of the engine: its own page, tag "page", full-screen, on the engine's grey.
    explicit TPDAUIEngineElementPage(TPDAUIEngine* engine);
    // Slot 0: the popups are not deleted; the children go with the box.
    ~TPDAUIEngineElementPage() override;

    // Slot 1: resets the page's state, records the skin it is loaded for, reads the box (and the
    // page's own fields of a compiled stream or XML node) and sizes the page on the screen. A
    // compiled page without its end byte is reported and kept as read.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 18: Escape and the second pane key raise "cancel"; handled as the command says.
    void OnKeyDown(int32_t key, bool& handled) override;
    // Slot 28: no focus, the children detached and deleted, the image cache emptied.
    void Detach() override;
    // Slot 30: hands the named command to the page's own OnCommand; its answer. The point and
    // the sound are not used.
    bool RaiseCommand(const char* name, int32_t x, int32_t y, bool playSound) override;
    // Slot 31: the box's record, arrowKeysChangeFocus and the end byte '_'.
    void SaveCompiled(TFicheroOLM& stream) override;

    // Slot 37: an ordinary page (the application's main page answers false).
    virtual bool IsOrdinaryPage();
    // Slot 38: detaches the tree, loads the page again (a derived page opens its file again),
    // translates it, delivers "load" to its OnCommand, lays it out at its bounds and repaints.
    virtual void Reload();
    // Slot 39: builds the tree from the skin: the compiled page of that name when one opens,
    // else the XML page file styled by the engine's style sheet; then texts and fonts. The page
    // and parent arguments are not used.
    virtual void OpenPage(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                          const char* name);
    // Slot 40: called with the newly focused element; nothing here.
    virtual void OnFocusChanged(TPDAUIEngineElement* element);

    // RaiseCommand without a point.
    bool RaiseCommand(const char* name) { return RaiseCommand(name, 0, 0, false); }
    // The skin name, skin mode or orientation changed since the page was loaded.
    bool IsOutdated() const;
    // Ends the page with the result: the closing flag ends its modal loop at the next repaint.
    void Close(uint8_t result);
    // Gives the keyboard focus to the element of the page with that element's number, or takes
    // it away (none); nothing while the page is closing.
    void SetFocus(TPDAUIEngineElement* element);
    // Shows the element over the page and gives the focus to it or its first focusable element.
    void ShowPopup(TPDAUIEngineElement* element);
    // Removes the popup and gives the focus back to the element that had it when it was shown;
    // without one the page keeps no focus.
    void HidePopup(TPDAUIEngineElement* element);
    // Hides the popups, the topmost first.
    void HideAllPopups();
    // Focus moves over the visible and enabled elements in depth-first order: the next and the
    // previous focusable one (wrapping), and up and down a table's columns.
    void FocusNext();
    void FocusPrevious();
    void FocusUp();
    void FocusDown();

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

private:
    // The skin settings the page is loaded for: its engine's, else the current ones.
    const TPDAUIEngineSkinSettings* Ajustes() const;
    // Reads the compiled page from the opened file f (deleted here) through a memory copy.
    void Lee_Compilada(TFicheroOLM* f);
    // Puts the page on the screen by its maximum size and margins.
    void Dimensiona();
    // What a focus move enters for element e: its box's scroll bar in place of a scrolling box,
    // else e when it is focusable and visible; none otherwise.
    TPDAUIEngineElement* Candidato(TPDAUIEngineElement* e) const;
    // FocusNext (step +1) or FocusPrevious (step -1) with a focused element.
    void Mueve_Foco(int step);
    // Focus from the table the focused element sits in, by rows (step -1 up, +1 down); false
    // when there is no such move.
    bool Mueve_En_Tabla(int step);
    // Without a focused element: the last focusable element, the first one not considered.
    void Foco_Al_Ultimo();
};
