// The container of the interface: a box owns child elements and places them inside itself by one
// of twelve layout modes, measures its preferred size from them, paints them (clipped and
// scrolled when it scrolls), answers hit tests over them, passes keys and the wheel on, and loads
// them from page XML or from a compiled page. Pages, menus, tool bars and the keyboard box derive
// from it. TPDAUIEngineElementAutoHideBox hides itself when its timer fires.
#pragma once

#include <cstdint>

#include "base/Vector.h"
#include "ui/framework/TPDAUIEngineElement.h"

class IDC;
class TPDAUIEngineElementVScrollBar;

class TPDAUIEngineElementBox : public TPDAUIEngineElement {
public:
    // Layout modes, by the value of the attribute layout.
    enum Layout : int32_t {
        kVertical, kVerticalInverted, kHorizontal, kHorizontalInverted, kFlow, kAbsolute, kStack,
        kVerticalScroll, kTable, kCardVertical, kCardHorizontal, kAuto, kNumLayouts
    };
    // The names of the modes, indexed by Layout.
    static const char* const kLayoutNames[kNumLayouts];
    // The mode of that name (exact); -1 for another text.
    static int32_t LayoutFromName(const char* name);

    // Tag "box", Vertical, 4 by 4, card 0; align and pack Stretch and no normal background.
    TPDAUIEngineElementBox();
    // Deletes the children and the scroll bar.
    ~TPDAUIEngineElementBox() override;

    // Slot 1: the element's Load, then the box's own attributes or record and its children.
    // A damaged compiled record stops the reading: the stream is left at its end, so that the
    // boxes above read nothing more and the page finds no end byte.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slots 2-3: the preferred size from the visible children by mode, within the size limits.
    int32_t GetPreferredHeight(int32_t width) override;
    int32_t GetPreferredWidth(int32_t height) override;
    // Slot 4: the box's bounds, then its children placed by mode.
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    // Slot 5: the state's background and border, then the visible children (clipped and
    // scrolled in VerticalScroll, with the scroll bar over them).
    void Paint(IDC& dc, int32_t x, int32_t y) override;
    // Slot 6: the child under the point (parent coordinates), by mode; the box itself where a
    // mode allows it; none outside the box.
    TPDAUIEngineElement* HitTest(int32_t x, int32_t y) override;
    // Slot 7: the box, its scroll bar, then each child's own search, in order.
    TPDAUIEngineElement* FindElementByNumber(int32_t number) override;
    // Slot 8: every child (visible and enabled only when asked), a box's children after it.
    void CollectElements(VectorP<TPDAUIEngineElement>& list, bool onlyVisibleEnabled) override;
    // Slots 9-10: the element's rectangle, moved up by the scroll position in VerticalScroll.
    void GetAbsoluteRect(TRectIG& r) override;
    void GetAbsoluteRectForPopup(TRectIG& r) override;
    // Slot 14: to the scroll bar in VerticalScroll, else to the parent.
    void OnMouseWheel(int32_t x, int32_t y, int32_t delta) override;
    // Slots 18 and 20: Enter and Space press and release a box with onCommand (the release raises
    // it); other keys go to the parent.
    void OnKeyDown(int32_t key, bool& handled) override;
    void OnKeyUp(int32_t key, bool& handled) override;
    // Slot 28: detaches and deletes the children, then the element's Detach.
    void Detach() override;
    // Slot 29: the element's copy, the layout mode and clones of the source's children.
    void CopyFrom(const TPDAUIEngineElement& other) override;
    // Slot 31: the element record, the box's fields and every child's record.
    void SaveCompiled(TFicheroOLM& stream) override;
    // Slots 32 and 35: the element's own, then every child's.
    void PrepareFonts() override;
    void TranslateTexts() override;
    // Slot 36: the element of that id at any depth, the box itself first; none when absent.
    virtual TPDAUIEngineElement* FindElement(const char* id);

    // Puts the child at the end (at the front in an inverted mode when the box holds children)
    // and loads it from the node or stream with the box's engine and page, the box as parent.
    // The box owns it from then on.
    void AddElement(TPDAUIEngineElement* child, TPDAUIEngineXml* node, TFicheroOLM* stream);
    // Inserts the child at the index (kept within 0 .. number of children) and loads it when the
    // box has an engine.
    void InsertElement(TPDAUIEngineElement* child, int32_t index, TPDAUIEngineXml* node, TFicheroOLM* stream);
    // Detaches, unbinds and deletes the child, when it is one of the box's.
    void DeleteElement(TPDAUIEngineElement* child);
    // Detaches every child, then deletes them all.
    void DeleteAllElements();

    // While one lives, the interface engine is dispatching an input or timer message: children a
    // box deletes leave it at once but are freed when the outermost dispatch ends, so that an
    // element whose own command deleted it (a page rebuilding its rows) returns from its handler
    // through live memory. User-interface thread only.
    class Despacho {
    public:
        Despacho();
        ~Despacho();
        Despacho(const Despacho&) = delete;
        Despacho& operator=(const Despacho&) = delete;
    };
    // The child's position in the list; -1 when it is not a child.
    int32_t IndexOfElement(const TPDAUIEngineElement* child) const;
    // How far the children are scrolled up: the scroll bar's position in VerticalScroll while the
    // bar is shown, else 0 (a box whose content fits is not scrolled).
    int32_t Desplazamiento_Scroll() const;

    // Fields, in order.
    int32_t layout = kVertical;
    int32_t columns = 4;                                  // layoutColumns
    int32_t rows = 4;                                     // layoutRows
    int32_t cardIndex = 0;                                // layoutCardIndex
    VectorP<TPDAUIEngineElement> children{10, 10, true};  // owned, in display order
    TPDAUIEngineElementVScrollBar* scrollBar = nullptr;   // owned; only in VerticalScroll
    bool floatingScrollBar = false;                       // showVerticalScrollBarFloating

private:
    // The box's attributes and children from the node; in VerticalScroll its scroll bar.
    void Load_Box_Xml(TPDAUIEngineXml& node);
    // The box's record after the element's: fields, scroll bar and children.
    void Load_Box_Compiled(TFicheroOLM& f);
    // A new scroll bar in place of the old one.
    TPDAUIEngineElementVScrollBar* Nueva_Barra();
    // The visible child at the card index; none when it is absent or invisible.
    TPDAUIEngineElement* Carta() const;
    // The content of the preferred height (alto) for a width, or of the preferred width for a
    // height, by mode.
    int64_t Contenido(bool alto, int32_t medida);
    // A child's preferred width (for the box's height) and height (for the width w) in Flow.
    void Mide_Flow(TPDAUIEngineElement& c, int32_t w, int32_t& cw, int32_t& ch);
    // The content height of the Flow mode for the width.
    int64_t Alto_Flow(int32_t width);
    // Moves the visible children from index from up to (not including) to.
    void Mueve_Visibles(int from, int to, int64_t dx, int64_t dy);
    // The part of free room that pack moves the children by: all for End, half for Center.
    int64_t Pack_Libre(int64_t free) const;
    // The placing of each mode; Vertical and Horizontal share one line with the axes exchanged.
    void Coloca_Linea(bool vertical);
    void Coloca_Flow();
    void Coloca_Stack();
    void Coloca_Scroll();
    void Coloca_Tabla();
    void Coloca_Cartas();
    // VerticalScroll's column with every width reduced by reduce; the Y below the last child.
    int64_t Coloca_Columna(int64_t reduce);
};

// A box that starts invisible and hides itself one timer period (1,000 ms unless set) after
// whoever shows it starts its timer.
class TPDAUIEngineElementAutoHideBox : public TPDAUIEngineElementBox {
public:
    // Tag "autohidebox", invisible, timerTimeout 1,000 ms.
    TPDAUIEngineElementAutoHideBox();
    // Slot 26: stops the timer, hides the box and asks for a repaint.
    void OnTimer() override;
};

// The clip of a list's content while it paints: the rectangle cut to the clip of the scrolling
// box painting around it (nothing is drawn outside that box), selected while this lives; the
// outer clip, or none, is selected again at its end.
class TPDAUIEngineClip {
public:
    TPDAUIEngineClip(IDC& dc, const TRectIG& r);
    ~TPDAUIEngineClip();
    TPDAUIEngineClip(const TPDAUIEngineClip&) = delete;
    TPDAUIEngineClip& operator=(const TPDAUIEngineClip&) = delete;

private:
    IDC& dc;
    TRectIG clip;               // the rectangle selected
    const TRectIG* outer;       // the clip it replaced; none outside a scrolling box
};
