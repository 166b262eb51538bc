// The base class of every widget, box, page and gadget of the interface: identity, bounds and
// size limits, the styles of its five states, padding, margin, font, shortcut, flags, command
// names and a timer. It reads the common attributes from a page's XML node or from a compiled
// page, writes its compiled record, and passes every input event it does not handle to its
// parent, so that events bubble from the element under the pen up to the page.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TColoresIG.h"
#include "base/TRectIG.h"
#include "base/Vector.h"
#include "ui/framework/TPDAUIEngineBackground.h"
#include "ui/framework/TPDAUIEngineBorder.h"
#include "ui/framework/TPDAUIEngineCommand.h"
#include "ui/framework/TPDAUIEngineFont.h"
#include "ui/framework/TPDAUIEnginePadding.h"
#include "ui/framework/TPDAUIEngineShortcut.h"

class IDC;
class TDibIG;
class TFicheroOLM;
class TPDAUIEngine;
class TPDAUIEngineElementPage;
class TPDAUIEngineXml;

class TPDAUIEngineElement {
public:
    // The five states, indexing the borders, foregrounds and backgrounds.
    enum State : int32_t { kNormal, kPressed, kDisabled, kFocus, kHover, kNumStates };
    // Values of pack and align.
    enum Placement : int32_t { kStart, kCenter, kEnd, kStretch };
    // The marker that opens an element's compiled record.
    static constexpr char kRecordMarker = '*';

    // Limits of 5000 pixels times the screen scale; grey when disabled, black otherwise.
    TPDAUIEngineElement();
    TPDAUIEngineElement(const TPDAUIEngineElement&) = delete;
    TPDAUIEngineElement& operator=(const TPDAUIEngineElement&) = delete;

    // Slot 0: stops a running timer through the engine.
    virtual ~TPDAUIEngineElement();
    // Slot 1: binds the element to engine, page and parent, numbers it, and reads its common
    // attributes from the compiled stream (after its marker and tag) or else the XML node.
    virtual void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                      TPDAUIEngineXml* node, TFicheroOLM* stream);
    // Slots 2-3: padding and two normal border widths, within the size limits.
    virtual int32_t GetPreferredHeight(int32_t width);
    virtual int32_t GetPreferredWidth(int32_t height);
    // Slot 4: stores the bounds; a negative width or height makes both 0.
    virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    // Slot 5: nothing here; every widget paints itself.
    virtual void Paint(IDC& dc, int32_t x, int32_t y);
    // Slot 6: this element when it is clickable and its rectangle holds the point (parent
    // coordinates).
    virtual TPDAUIEngineElement* HitTest(int32_t x, int32_t y);
    // Slot 7: this element when its number is that one.
    virtual TPDAUIEngineElement* FindElementByNumber(int32_t number);
    // Slot 8: nothing here; boxes add their descendants.
    virtual void CollectElements(VectorP<TPDAUIEngineElement>& list, bool onlyVisibleEnabled);
    // Slot 9: the rectangle in page coordinates.
    virtual void GetAbsoluteRect(TRectIG& r);
    // Slot 10: the same through the parents' slot 10, to place a popup beside the element.
    virtual void GetAbsoluteRectForPopup(TRectIG& r);
    // Slots 11-20: pointer and key events, in the receiver's coordinates; what the element does
    // not handle goes to the parent, the point moved by the element's left and top.
    virtual void OnMouseEnter(int32_t x, int32_t y, int32_t flags);
    virtual void OnMouseDown(int32_t x, int32_t y, int32_t flags);
    virtual void OnMouseMove(int32_t x, int32_t y, int32_t flags);
    virtual void OnMouseWheel(int32_t x, int32_t y, int32_t delta);
    virtual void OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& handled);
    virtual void OnMouseLeave(int32_t x, int32_t y, int32_t flags);
    virtual void OnContextMenu(int32_t x, int32_t y);
    virtual void OnKeyDown(int32_t key, bool& handled);
    virtual void OnChar(int32_t character, bool& handled);
    virtual void OnKeyUp(int32_t key, bool& handled);
    // Slot 21: pressed, and onCommand raised without sound.
    virtual void Press();
    // Slot 22: no longer pressed.
    virtual void Release();
    // Slots 23-24: a repaint.
    virtual void OnGotFocus();
    virtual void OnLostFocus();
    // Slot 25: the parent's, unchanged.
    virtual void OpenFilesAt(int32_t x, int32_t y, Vector<DString>& files);
    // Slot 26: nothing here.
    virtual void OnTimer();
    // Slot 27: a named command goes on to the parent.
    virtual void OnCommand(TPDAUIEngineCommand& command);
    // Slot 28: unbinds the element from its page and engine (popup list, timer, references).
    virtual void Detach();
    // Slot 29: the common fields of other (not tag, number, parent or timer state).
    virtual void CopyFrom(const TPDAUIEngineElement& other);
    // Slot 30: hands the command name to the parent with the point (x, y); the answer.
    virtual bool RaiseCommand(const char* name, int32_t x, int32_t y, bool playSound);
    // Slot 31: writes the compiled record, marker and tag first.
    virtual void SaveCompiled(TFicheroOLM& stream);
    // Slot 32: the engine prepares the element's font.
    virtual void PrepareFonts();
    // Slot 33: SetBounds with the current bounds.
    virtual void Relayout();
    // Slot 34: scrolls the scrolling boxes above the element so that it shows.
    virtual void EnsureVisible();
    // Slot 35: the label translated, on a page.
    virtual void TranslateTexts();

    // Starts the engine's timer for the element unless it runs; both ticks become now.
    void StartTimer(int32_t milliseconds);
    // Stops a running timer; both ticks become 0.
    void StopTimer();
    // Asks the engine to repaint the element, when bound to one.
    void Invalidate();
    // The element is its page's focused element.
    bool HasFocus() const;
    // The element is one of its page's popups.
    bool IsPopup() const;
    // A new element of the same tag from the engine's factory with this element's fields; none
    // without an engine or a class for the tag. The caller owns it.
    TPDAUIEngineElement* Clone() const;
    // Paints the normal background, then the normal border, over the bounds moved by (x, y).
    void PaintBackground(IDC& dc, int32_t x, int32_t y);
    // The state the element paints in: disabled, pressed, focused, hover, else normal.
    State PaintState() const;

    // Fields, in order.
    TPDAUIEngine* engine = nullptr;
    TPDAUIEngineElementPage* page = nullptr;
    TPDAUIEngineElement* parent = nullptr;                // the enclosing box; none for a page
    DString tag;                                          // set by each widget's constructor
    DString id;
    int32_t number = 0;                                   // unique above 1000; the timer id
    int32_t left = 0, top = 0, width = 0, height = 0;     // relative to the parent
    int32_t minimumHeight = 0, minimumWidth = 0;
    int32_t maximumHeight, maximumWidth;
    TPDAUIEngineBorder borders[kNumStates];
    TPDAUIEnginePadding padding;
    TPDAUIEngineMargin margin;
    TColorIG foregrounds[kNumStates];
    TPDAUIEngineBackground backgrounds[kNumStates];
    int32_t pack = kStart;
    int32_t align = kStart;
    TPDAUIEngineFont font;
    TPDAUIEngineShortcut shortcut;
    bool visible = true;
    bool enabled = true;
    int32_t flex = 0;                                     // share of a box's free space
    TDibIG* image = nullptr;                              // of the page's resources, not owned
    DString imageName;
    DString label;
    DString onCommand;                                    // raised by a tap
    DString onCommandSound;                               // played with it
    DString onContextMenuCommand;                         // raised by a long press
    int32_t timerTimeout = 0;
    uint32_t timerStartTick = 0;                          // of StartTimer
    uint32_t lastTick = 0;                                // of the last command
    bool isFocusable = false;
    bool isClickable = true;                              // HitTest finds only these
    int32_t focusBeforePopup = 0;                         // shown as a popup: who had the focus
    bool timerRunning = false;
    bool pressed = false;
    bool hover = false;

protected:
    // Reads the common attributes of the node for the current skin mode.
    void Load_Xml(TPDAUIEngineXml& node);
    // Reads the record after its marker and tag.
    void Load_Compiled(TFicheroOLM& stream);
    // The image of that name in the page's resources; none without a page.
    TDibIG* Imagen_Pagina(const DString& name) const;
};
