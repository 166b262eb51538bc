/*
 * Gives skin elements their common behaviour: loading from an XML node or a compiled record, size
 * limits, events, commands, timers and the choice of paint state. Load binds the element to its
 * engine, page and parent before it reads anything, because reading needs the skin mode and the
 * page's images. Input and commands that an element does not take climb the parent chain. Mouse
 * events carry points relative to the element, so each step up adds left and top; HitTest instead
 * takes a point in the parent's coordinates. Engine, page and parent may each be null, and the
 * methods test for that.
 */
#include "ui/framework/TPDAUIEngineElement.h"

#include "base/TFicheroOLM.h"
#include "base/TPointIG.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineElementVScrollBar.h"
#include "ui/framework/TPDAUIEngineXml.h"
#include "ui/framework/TextosSkin.h"

#include <initializer_list>
#include <utility>

namespace {

// v times the scale, held within the 32-bit range (a compiled value is outside data).
int32_t Por_Escala(int32_t v, int32_t scale)
{
    return Satura_Int32(int64_t(v) * scale);
}

// The placement word of pack and align; -1 for any other text.
int32_t Colocacion(const char* text)
{
    // The position of the word is the number stored in pack and align, so this order fixes what
    // the values mean, in compiled records too.
    static const char* const kNombres[] = {"Start", "Center", "End", "Stretch"};
    return Indice_Palabra(kNombres, 4, Texto_Recortado(text).c_str());
}

}  // namespace

TPDAUIEngineElement::TPDAUIEngineElement()
{
    // The limits are scaled like every other length, so SaveCompiled writes 5000 for an untouched
    // limit whatever the scale.
    const int32_t limite = 5000 * Escala_Skin();
    maximumHeight = limite;
    maximumWidth = limite;
    foregrounds[kDisabled] = TColoresIG::F_Gray();
}

TPDAUIEngineElement::~TPDAUIEngineElement()
{
    // Must come before engine is cleared, since StopTimer needs it to kill the timer.
    StopTimer();
    engine = nullptr;
    page = nullptr;
}

// ---- Loading ----

void TPDAUIEngineElement::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                               TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    this->engine = engine;
    this->page = page;
    this->parent = parent;
    // A counter raised to 7 gives number 1007. CopyFrom does not copy this number.
    if (engine) number = ++engine->elementCounter + 1000;
    // Background records bring only image names, so their images are looked up here. On the XML
    // path Background::Parse has already done it. A null node leaves the defaults in place, and
    // the font is still created.
    if (stream) {
        Load_Compiled(*stream);
        if (page)
            for (TPDAUIEngineBackground& b : backgrounds)
                if (!b.imageName.IsEmpty()) b.image = Imagen_Pagina(b.imageName);
    } else {
        if (node) Load_Xml(*node);
        font.CreateFont();
    }
    if (!imageName.IsEmpty()) image = Imagen_Pagina(imageName);
}

TDibIG* TPDAUIEngineElement::Imagen_Pagina(const DString& name) const
{
    return page ? page->resources.GetImage(name.c_str()) : nullptr;
}

void TPDAUIEngineElement::Load_Xml(TPDAUIEngineXml& node)
{
    const int modo = engine ? engine->skinMode : 0;
    const int32_t escala = Escala_Skin();
    const auto texto = [&](const char* name, const char* def) { return node.GetAttribute(name, def, modo); };
    // The field's present value serves as the default, so a value set before loading survives a
    // missing attribute.
    const auto entero = [&](const char* name, int32_t& field, int32_t multiplier) {
        field = node.GetAttributeInt(name, field, multiplier, modo);
    };
    const auto booleano = [&](const char* name, bool def) { return node.GetAttributeBool(name, def, modo); };
    // -1 (unscaled) leaves every field of the group as it is.
    const auto grupo = [&](const char* name, std::initializer_list<int32_t*> fields) {
        // The test reads the value unscaled because a scaled -1 would be -2 at scale 2 and would
        // no longer match. The second read applies the scale.
        if (node.GetAttributeInt(name, -1, 1, modo) == -1) return;
        const int32_t v = node.GetAttributeInt(name, 0, escala, modo);
        for (int32_t* f : fields) *f = v;
    };

    // Read with mode 0 whatever the skin mode is, so the id does not depend on it.
    id = node.GetAttribute("id", id.c_str(), 0);
    entero("left", left, escala);
    entero("top", top, escala);
    entero("width", width, escala);
    entero("height", height, escala);

    // The group comes before the single sides so that they can override it: padding 4 with
    // paddingTop 10 gives 10 at the top and 4 elsewhere, before scaling.
    grupo("padding", {&padding.left, &padding.top, &padding.right, &padding.bottom, &padding.inner});
    entero("paddingTop", padding.top, escala);
    entero("paddingLeft", padding.left, escala);
    entero("paddingRight", padding.right, escala);
    entero("paddingBottom", padding.bottom, escala);
    entero("paddingInner", padding.inner, escala);
    grupo("margin", {&margin.left, &margin.top, &margin.right, &margin.bottom});
    entero("marginTop", margin.top, escala);
    entero("marginLeft", margin.left, escala);
    entero("marginRight", margin.right, escala);
    entero("marginBottom", margin.bottom, escala);

    // Each state's border starts as the normal one (hover as the focus one), then reads its own.
    borders[kNormal].Parse(texto("border", "").c_str());
    const struct {
        const char* name;
        State state;
        State from;
    } kBordes[] = {{"borderDisabled", kDisabled, kNormal},
                   {"borderPressed", kPressed, kNormal},
                   {"borderFocus", kFocus, kNormal},
                   {"borderHover", kHover, kFocus}};
    // Order matters: hover copies the focus border, so focus must be finished first. A missing
    // attribute arrives as an empty text, which Parse ignores, and the copied border stays.
    for (const auto& b : kBordes) {
        borders[b.state] = borders[b.from];
        borders[b.state].Parse(texto(b.name, "").c_str());
    }

    // Colours are always decoded: what a node does not set is black.
    TColorIG color;
    color.DecodeFromString(texto("foreground", "").c_str());
    for (TColorIG& c : foregrounds) c = color;
    const struct {
        const char* name;
        State state;
    } kFrentes[] = {{"foregroundDisabled", kDisabled},
                    {"foregroundPressed", kPressed},
                    {"foregroundFocus", kFocus},
                    {"foregroundHover", kHover}};
    for (const auto& f : kFrentes) foregrounds[f.state].DecodeFromString(texto(f.name, "").c_str());

    // Without a page there are no resources, and Parse then keeps the image name with a null
    // image.
    TPDAUIEngineResources* recursos = page ? &page->resources : nullptr;
    backgrounds[kNormal].Parse(texto("background", "").c_str(), recursos);
    const struct {
        const char* name;
        State state;
        State from;
    } kFondos[] = {{"backgroundPressed", kPressed, kNormal},
                   {"backgroundDisabled", kDisabled, kNormal},
                   {"backgroundFocus", kFocus, kNormal},
                   {"backgroundHover", kHover, kFocus}};
    // As with the borders, focus must be read before hover, which starts from it.
    for (const auto& f : kFondos) {
        backgrounds[f.state] = backgrounds[f.from];
        backgrounds[f.state].Parse(texto(f.name, "").c_str(), recursos);
    }

    shortcut.Parse(texto("shortcut", "").c_str());
    visible = booleano("visible", visible);
    enabled = booleano("enabled", enabled);
    isFocusable = booleano("isFocusable", isFocusable);
    isClickable = booleano("isClickable", isClickable);
    entero("minimumHeight", minimumHeight, escala);
    entero("minimumWidth", minimumWidth, escala);
    entero("maximumHeight", maximumHeight, escala);
    entero("maximumWidth", maximumWidth, escala);
    entero("flex", flex, 1);
    for (const auto& p : {std::make_pair("align", &align), std::make_pair("pack", &pack)}) {
        // A missing or unknown word gives -1, and the field keeps its value.
        const int32_t v = Colocacion(texto(p.first, "").c_str());
        if (v >= 0) *p.second = v;
    }
    label = texto("label", label.c_str());
    onCommand = texto("onCommand", onCommand.c_str());
    onCommandSound = texto("onCommandSound", onCommandSound.c_str());
    onContextMenuCommand = texto("onContextMenuCommand", onContextMenuCommand.c_str());
    entero("timerTimeout", timerTimeout, 1);
    font.bold = booleano("fontBold", font.bold != 0);
    font.italic = booleano("fontItalic", font.italic != 0);
    font.underline = booleano("fontUnderline", font.underline != 0);
    font.name = texto("fontName", font.name.c_str());
    entero("fontSize", font.size, 1);
    imageName = Texto_Recortado(texto("image", imageName.c_str()).c_str());
}

// ---- The compiled record ----

void TPDAUIEngineElement::Load_Compiled(TFicheroOLM& f)
{
    const int32_t escala = Escala_Skin();
    // SaveCompiled writes a marker and the tag ahead of the id. Reading starts at the id, so those
    // two must already have been taken from the stream.
    f >> id;
    for (int32_t* v : {&left, &top, &width, &height, &minimumHeight, &minimumWidth, &maximumHeight, &maximumWidth}) {
        int32_t x = 0;
        f >> x;
        *v = Por_Escala(x, escala);
    }
    // Nothing in the record names its parts, so each read from here on must keep the order and
    // width used in SaveCompiled. One field out of step would shift all that follow.
    for (TPDAUIEngineBorder& b : borders) b.LoadCompiled(f);
    padding.LoadCompiled(f);
    margin.LoadCompiled(f);
    for (TColorIG& c : foregrounds) {
        uint32_t word = 0;
        f >> word;
        c.color = word;
    }
    for (TPDAUIEngineBackground& b : backgrounds) b.LoadCompiled(f);
    // A placement byte outside the four values leaves the field.
    for (int32_t* v : {&pack, &align}) {
        const int32_t b = Lee_Byte_Compilado(f, 1);
        if (b <= kStretch) *v = b;
    }
    font.LoadCompiled(f);
    shortcut.LoadCompiled(f);
    visible = Lee_Byte_Compilado(f, 1) != 0;
    enabled = Lee_Byte_Compilado(f, 1) != 0;
    flex = Lee_Byte_Compilado(f, 1);
    f >> imageName >> label >> onCommand >> onCommandSound >> onContextMenuCommand;
    // Taken as it is, matching the multiplier of 1 in Load_Xml.
    f >> timerTimeout;
    f >> isFocusable >> isClickable;
}

void TPDAUIEngineElement::SaveCompiled(TFicheroOLM& f)
{
    const int32_t escala = Escala_Skin();
    const char* duenyo = id.c_str();
    f << kRecordMarker << tag.c_str() << id.c_str();
    // Lengths are written without the scale, so the record can be loaded at another one. The
    // division drops the remainder: 7 at scale 2 is written as 3 and comes back as 6.
    for (int32_t v : {left, top, width, height, minimumHeight, minimumWidth, maximumHeight, maximumWidth})
        f << int32_t(v / escala);
    for (const TPDAUIEngineBorder& b : borders) b.SaveCompiled(f, duenyo);
    padding.SaveCompiled(f, duenyo);
    margin.SaveCompiled(f, duenyo);
    for (const TColorIG& c : foregrounds) f << uint32_t(c.color);
    for (const TPDAUIEngineBackground& b : backgrounds) b.SaveCompiled(f);
    Guarda_Byte_Compilado(f, pack, 1, duenyo, "pack");
    Guarda_Byte_Compilado(f, align, 1, duenyo, "align");
    font.SaveCompiled(f, duenyo);
    shortcut.SaveCompiled(f);
    f << static_cast<unsigned char>(visible) << static_cast<unsigned char>(enabled);
    Guarda_Byte_Compilado(f, flex, 1, duenyo, "flex");
    f << Nombre_Imagen_Compilada(imageName).c_str() << label.c_str() << onCommand.c_str() << onCommandSound.c_str()
      << onContextMenuCommand.c_str();
    f << timerTimeout;
    f << isFocusable << isClickable;
}

// ---- Sizes and places ----

int32_t TPDAUIEngineElement::GetPreferredHeight(int32_t)
{
    // Paddings of 4 and 4 with a border of 1 give 10, which is then held within the limits. The
    // maximum is applied last, so it wins if it is below the minimum.
    int32_t h = padding.top + 2 * borders[kNormal].width + padding.bottom;
    if (h < minimumHeight) h = minimumHeight;
    if (h > maximumHeight) h = maximumHeight;
    return h;
}

int32_t TPDAUIEngineElement::GetPreferredWidth(int32_t)
{
    int32_t w = padding.left + 2 * borders[kNormal].width + padding.right;
    if (w < minimumWidth) w = minimumWidth;
    if (w > maximumWidth) w = maximumWidth;
    return w;
}

void TPDAUIEngineElement::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    this->left = left;
    this->top = top;
    // One negative side collapses both, so the element has no area rather than a strip. The place
    // is still stored.
    if (width < 0 || height < 0) width = height = 0;
    this->width = width;
    this->height = height;
}

void TPDAUIEngineElement::Paint(IDC&, int32_t, int32_t) {}

// Neither enabled nor visible is tested, so a disabled element can still be hit, and OnMouseEnter
// then passes the event to its parent. With left 10 and width 20, x from 10 to 30 counts as
// inside.
TPDAUIEngineElement* TPDAUIEngineElement::HitTest(int32_t x, int32_t y)
{
    // The rectangle test, borders inside, in 64 bits: bounds read from a page may lie anywhere.
    const bool dentro = left <= x && x <= int64_t(left) + width && top <= y && y <= int64_t(top) + height;
    return isClickable && dentro ? this : nullptr;
}

TPDAUIEngineElement* TPDAUIEngineElement::FindElementByNumber(int32_t number)
{
    return this->number == number ? this : nullptr;
}

void TPDAUIEngineElement::CollectElements(VectorP<TPDAUIEngineElement>&, bool) {}

void TPDAUIEngineElement::GetAbsoluteRect(TRectIG& r)
{
    r = TRectIG(left, top, left + width, top + height);
    // The place of a popup is taken as absolute, so the walk up stops there. Otherwise the
    // parents' offsets add up: an element at 10, 5 in a parent at 100, 50 starts at 110, 55.
    if (!parent || IsPopup()) return;
    TRectIG arriba;
    parent->GetAbsoluteRect(arriba);
    r.Offset(arriba.left, arriba.top);
}

// The same sum as GetAbsoluteRect, but each parent is asked through this method, so the two walks
// stay separate.
void TPDAUIEngineElement::GetAbsoluteRectForPopup(TRectIG& r)
{
    r = TRectIG(left, top, left + width, top + height);
    if (!parent || IsPopup()) return;
    TRectIG arriba;
    parent->GetAbsoluteRectForPopup(arriba);
    r.Offset(arriba.left, arriba.top);
}

// ---- Events ----

void TPDAUIEngineElement::OnMouseEnter(int32_t x, int32_t y, int32_t flags)
{
    // The hover goes to the first element up the chain that is both enabled and focusable.
    if (enabled && isFocusable) {
        hover = true;
        Invalidate();
    } else if (parent) {
        parent->OnMouseEnter(x + left, y + top, flags);
    }
}

void TPDAUIEngineElement::OnMouseDown(int32_t x, int32_t y, int32_t flags)
{
    // Asked for before the press is assigned, so an element without a command takes the focus too
    // while the press moves on to its parent.
    if (isFocusable && page) page->SetFocus(this);
    if (!onCommand.IsEmpty() && flags == 0) {
        pressed = true;
        Invalidate();
    } else if (parent) {
        parent->OnMouseDown(x + left, y + top, flags);
    }
}

void TPDAUIEngineElement::OnMouseMove(int32_t x, int32_t y, int32_t flags)
{
    if (parent) parent->OnMouseMove(x + left, y + top, flags);
}

void TPDAUIEngineElement::OnMouseWheel(int32_t x, int32_t y, int32_t delta)
{
    if (parent) parent->OnMouseWheel(x + left, y + top, delta);
}

void TPDAUIEngineElement::OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& handled)
{
    // While the page has a popup open, a release raises no command here and goes to the parent
    // instead.
    const bool popup_abierto = page && page->popups.Num() > 0;
    if (!onCommand.IsEmpty() && flags == 0 && !popup_abierto) {
        // Cleared for a release outside too, so dragging off the element cancels the command. It
        // precedes RaiseCommand because the receiver's code runs inside that call.
        pressed = false;
        Invalidate();
        // The right edge lies outside, the bottom edge inside.
        if (0 <= x && x < width && 0 <= y && y <= height) RaiseCommand(onCommand.c_str(), left + x, top + y, true);
    } else if (parent) {
        parent->OnMouseUp(x + left, y + top, flags, handled);
    }
}

void TPDAUIEngineElement::OnMouseLeave(int32_t x, int32_t y, int32_t flags)
{
    // Testing hover as well lets an element that was disabled while under the mouse still drop its
    // highlight, instead of passing the event on and staying lit.
    if ((!enabled || !isFocusable) && !hover) {
        if (parent) parent->OnMouseLeave(x + left, y + top, flags);
    } else {
        hover = false;
        Invalidate();
    }
}

void TPDAUIEngineElement::OnContextMenu(int32_t x, int32_t y)
{
    if (!onContextMenuCommand.IsEmpty()) {
        TRectIG r;
        GetAbsoluteRect(r);
        // The point is absolute here, while OnMouseUp gives one in the parent's coordinates.
        RaiseCommand(onContextMenuCommand.c_str(), r.left + x, r.top + y, true);
    } else if (parent) {
        parent->OnContextMenu(x + left, y + top);
    }
}

// The base class leaves handled untouched, so the flag keeps the caller's value unless an element
// further up changes it.
void TPDAUIEngineElement::OnKeyDown(int32_t key, bool& handled)
{
    if (parent) parent->OnKeyDown(key, handled);
}

void TPDAUIEngineElement::OnChar(int32_t character, bool& handled)
{
    if (parent) parent->OnChar(character, handled);
}

void TPDAUIEngineElement::OnKeyUp(int32_t key, bool& handled)
{
    if (parent) parent->OnKeyUp(key, handled);
}

// Activates the element without a mouse point or a sound. The pressed state stays until Release or
// a mouse release clears it, and neither Press nor Release asks for a repaint.
void TPDAUIEngineElement::Press()
{
    pressed = true;
    RaiseCommand(onCommand.c_str(), 0, 0, false);
}

void TPDAUIEngineElement::Release() { pressed = false; }

void TPDAUIEngineElement::OnGotFocus() { Invalidate(); }

void TPDAUIEngineElement::OnLostFocus() { Invalidate(); }

void TPDAUIEngineElement::OpenFilesAt(int32_t x, int32_t y, Vector<DString>& files)
{
    if (parent) parent->OpenFilesAt(x, y, files);
}

void TPDAUIEngineElement::OnTimer() {}

void TPDAUIEngineElement::OnCommand(TPDAUIEngineCommand& command)
{
    // The same record travels up by reference, so an answer set by an element above gets back to
    // RaiseCommand. A command without a name stops here.
    if (!command.name.IsEmpty() && parent) parent->OnCommand(command);
}

bool TPDAUIEngineElement::RaiseCommand(const char* name, int32_t x, int32_t y, bool playSound)
{
    // Without a parent the result is true. With one it depends on the receiver: the answer starts
    // at 0, so a command nobody answers returns false.
    if (!parent) return true;
    TPDAUIEngineCommand orden(this, name, x, y);
    if (timerRunning && engine) {
        const uint32_t ahora = engine->GetTickCount();
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // gives 32.
        orden.elapsed = static_cast<int32_t>(ahora - lastTick);
        lastTick = ahora;
    }
    if (engine) {
        DString linea("******** ");
        linea << id << ".RaiseCommand (" << name << ")";
        engine->Log(linea.c_str(), 0);
        if (playSound && !onCommandSound.IsEmpty()) engine->PlaySound(onCommandSound.c_str());
    }
    // After this call only the local record is read. Keep it so, because the receiver's code runs
    // in between and may change the element or its page.
    parent->OnCommand(orden);
    return orden.answer != 0;
}

// ---- Binding ----

void TPDAUIEngineElement::Detach()
{
    // page must still be set here, since IsPopup searches its list. Clearing the pressed and
    // focused pointers keeps the page from referring to an element that has left it.
    if (page) {
        if (IsPopup()) page->popups.Vacia(false);
        if (page->pressedElement == this) page->pressedElement = nullptr;
        if (page->focusedElement == this) page->focusedElement = nullptr;
    }
    // Needs engine, so it precedes the two assignments below.
    StopTimer();
    engine = nullptr;
    page = nullptr;
}

// Copies the settings but not the parent, the number, or the hover, pressed and timer states. The
// copy needs a parent before its commands can reach anyone.
void TPDAUIEngineElement::CopyFrom(const TPDAUIEngineElement& o)
{
    id = o.id;
    engine = o.engine;
    page = o.page;
    left = o.left;
    top = o.top;
    width = o.width;
    height = o.height;
    minimumHeight = o.minimumHeight;
    minimumWidth = o.minimumWidth;
    maximumHeight = o.maximumHeight;
    maximumWidth = o.maximumWidth;
    flex = o.flex;
    pack = o.pack;
    align = o.align;
    visible = o.visible;
    enabled = o.enabled;
    label = o.label;
    onCommand = o.onCommand;
    onCommandSound = o.onCommandSound;
    onContextMenuCommand = o.onContextMenuCommand;
    timerTimeout = o.timerTimeout;
    // The pointer is copied, not the pixels, so both elements refer to the same image.
    image = o.image;
    imageName = o.imageName;
    isFocusable = o.isFocusable;
    isClickable = o.isClickable;
    font = o.font;
    padding = o.padding;
    margin = o.margin;
    for (int s = 0; s < kNumStates; ++s) {
        foregrounds[s] = o.foregrounds[s];
        backgrounds[s] = o.backgrounds[s];
        borders[s] = o.borders[s];
    }
    shortcut = o.shortcut;
    focusBeforePopup = 0;
}

void TPDAUIEngineElement::PrepareFonts()
{
    if (engine) engine->PrepareFont(font, this);
}

// Goes through SetBounds rather than touching the fields, so the rule for negative sizes applies
// again.
void TPDAUIEngineElement::Relayout() { SetBounds(left, top, width, height); }

void TPDAUIEngineElement::EnsureVisible()
{
    // The position of a scrolling box's bar, kept within its range.
    const auto pon = [](TPDAUIEngineElementVScrollBar& b, int64_t v) {
        b.position = v < 0 ? 0 : v > b.Range() ? b.Range() : int32_t(v);
    };
    TPDAUIEngineElement* hijo = this;
    // hijo is the direct child of arriba at each step, because top is relative to that box. Boxes
    // that do not scroll vertically are passed over, and so is a box reached from its own scroll
    // bar, which does not move with the content.
    for (TPDAUIEngineElement* arriba = parent; arriba; hijo = arriba, arriba = arriba->parent) {
        auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(arriba);
        if (!caja || caja->layout != TPDAUIEngineElementBox::kVerticalScroll || !caja->scrollBar ||
            hijo == caja->scrollBar)
            continue;
        TPDAUIEngineElementVScrollBar& barra = *caja->scrollBar;
        const int64_t PT = caja->padding.top;
        // Above the view: a child at 40 with padding 5 and the bar at 100 moves the bar to 35, and
        // the walk goes on outward. Below it: a child at 300, 20 high, with a page of 200, padding
        // 5 and the bar at 0 moves the bar to 115, if its range allows.
        if (hijo->top < barra.position) {
            pon(barra, int64_t(hijo->top) - PT);
        } else if (barra.pageSize != 0 &&
                   int64_t(hijo->top) + hijo->height > int64_t(barra.position) + barra.pageSize + PT) {
            // The walk stops at the first box that must scroll down.
            pon(barra, int64_t(hijo->top) + hijo->height - barra.pageSize - PT);
            if (engine) engine->InvalidateElement(caja);
            return;
        }
    }
}

void TPDAUIEngineElement::TranslateTexts()
{
    // Replaces the label itself, so a second call would look up the text already translated.
    if (page && engine) label = engine->Translate(label);
}

// ---- Further operations ----

void TPDAUIEngineElement::StartTimer(int32_t milliseconds)
{
    // A running timer keeps its interval, so call StopTimer first to change it.
    if (timerRunning || !engine) return;
    // Both ticks start equal, so the first command reports the time since the timer started.
    timerStartTick = lastTick = engine->GetTickCount();
    timerRunning = true;
    engine->SetTimer(this, milliseconds);
}

void TPDAUIEngineElement::StopTimer()
{
    // This early return lets Detach and the destructor both call StopTimer without killing the
    // timer twice.
    if (!timerRunning) return;
    if (engine) engine->KillTimer(this);
    timerRunning = false;
    timerStartTick = lastTick = 0;
}

void TPDAUIEngineElement::Invalidate()
{
    if (engine) engine->InvalidateElement(this);
}

bool TPDAUIEngineElement::HasFocus() const { return page && page->focusedElement == this; }

// Decided by the page's list and not by a flag, so the answer changes as soon as that list is
// emptied.
bool TPDAUIEngineElement::IsPopup() const { return page && page->popups.Busca(this) >= 0; }

TPDAUIEngineElement* TPDAUIEngineElement::Clone() const
{
    // Creating by tag gives the copy the class the engine registers for it, and CopyFrom then
    // fills it in. Without an engine the result is null, which callers must expect.
    TPDAUIEngineElement* copia = engine ? engine->CreateElement(tag.c_str()) : nullptr;
    if (copia) copia->CopyFrom(*this);
    return copia;
}

void TPDAUIEngineElement::PaintBackground(IDC& dc, int32_t x, int32_t y)
{
    // x and y are the origin of the parent on the target, added to the element's own place.
    const TRectIG r(left + x, top + y, left + x + width, top + y + height);
    backgrounds[kNormal].Paint(dc, r);
    // Painted after the background, so its lines stay on top.
    borders[kNormal].Paint(dc, r);
}

TPDAUIEngineElement::State TPDAUIEngineElement::PaintState() const
{
    // The order is the priority when several states hold: a pressed element that also has the
    // focus gives kPressed, and a disabled one gives kDisabled whatever else is set.
    if (!enabled) return kDisabled;
    if (pressed) return kPressed;
    if (HasFocus()) return kFocus;
    if (hover) return kHover;
    return kNormal;
}
