/*
 * Draws and drives drop-down menus, the tool bar that opens them, and the items both contain. An
 * item's sub-menu is its first child, which the page shows as a popup; an item without children
 * raises its command instead. A pen release drives both cases, and an action key follows the same
 * path by calling the release handler on key down. Opening a sub-menu places it first, then
 * collects the enclosing menus through the parent links, then hides every popup and shows the
 * chain again from the outside in. Whether an item belongs to a tool bar is settled when it loads,
 * and changes its look, its size and the side on which its drop-down opens.
 */
#include "ui/framework/TPDAUIEngineElementMenu.h"

#include <algorithm>
#include <vector>

#include "base/TFicheroOLM.h"
#include "base/TPointIG.h"
#include "graphics/DibIG.h"
#include "graphics/IDC.h"
#include "platform/gdi/GdiTypes.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineShortcut.h"
#include "ui/framework/TPDAUIEngineXml.h"
#include "ui/framework/TextosSkin.h"

namespace {

constexpr int32_t kTab = 9;
constexpr int32_t kEnter = 13;
constexpr int32_t kEscape = 27;
constexpr int32_t kSpace = 32;
constexpr int32_t kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
// The width limit of an item's label measurement.
constexpr int32_t kAnchoEtiqueta = 10000;
// Screen lines above which a drop-down opens below its tool bar.
constexpr int64_t kLineaMedia = 50;
// The label that draws an arrow instead of its text.
const char* const kFlecha = "AAA";

bool Es_Tecla_Accion(int32_t key) { return key == kEnter || key == kSpace || uint32_t(key) == VK_PANE1; }
bool Es_Tecla_Salida(int32_t key) { return key == kEscape || uint32_t(key) == VK_PANE2; }

// A filled triangle in the pen's and brush's colour.
void Triangulo(IDC& dc, const TColorIG& color, const TPointIG& a, const TPointIG& b, const TPointIG& c)
{
    const TPointIG p[3] = {a, b, c};
    dc.SetPen(color, 1, 0);
    dc.SetBrush(color);
    dc.Polygon(p, 3);
    dc.RestoreBrush();
    dc.RestorePen();
}

// Callers compute in 64 bits; the coordinates are narrowed here by saturation, so an extreme
// position sticks at the limit instead of wrapping.
TPointIG Punto(int64_t x, int64_t y) { return TPointIG(Satura_Int32(x), Satura_Int32(y)); }

}  // namespace

// ---- Menu ----

TPDAUIEngineElementMenu::TPDAUIEngineElementMenu()
{
    tag = "menu";
    layout = kVertical;
    const int32_t s = Escala_Skin();
    padding.left = padding.top = padding.right = padding.inner = 0;
    padding.bottom = 2 * s;
    margin.left = margin.top = margin.right = margin.bottom = 0;
    borders[kNormal].style = TPDAUIEngineBorder::kSolid;
    borders[kNormal].width = s;
    borders[kPressed].Clear();
    backgrounds[kNormal].kind = TPDAUIEngineBackground::kSolid;
    backgrounds[kNormal].colour = TColoresIG::F_White();
}

void TPDAUIEngineElementMenu::Paint(IDC& dc, int32_t x, int32_t y)
{
    PaintBackground(dc, x, y);
    // The open drop-down and its tool bar button look joined.
    const auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(parent);
    if (item && item->toolbarItem) {
        TRectIG r;
        parent->GetAbsoluteRect(r);
        // The line is one pixel thick in the menu's background colour and leaves out the button's
        // first and last columns. It lies on the row that drop-down and button share: for a button
        // at rows 150 to 169 and a menu opened above it at top 91, that is row 150; for a menu
        // opened below a button at rows 0 to 19, it is row 19.
        const int32_t linea = int64_t(top) + y >= kLineaMedia ? r.top : Satura_Int32(int64_t(r.bottom) - 1);
        dc.SetPen(backgrounds[kNormal].colour, 1, 0);
        dc.Line(Satura_Int32(int64_t(r.left) + 1), linea, Satura_Int32(int64_t(r.right) - 1), linea);
        dc.RestorePen();
    }
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(foregrounds[kNormal]);
    dc.SetPen(foregrounds[kNormal], 1, 0);
    // Children are placed relative to the menu, so the offset they receive is the menu's own
    // corner plus the offset given to it.
    const int32_t ox = Satura_Int32(int64_t(left) + x), oy = Satura_Int32(int64_t(top) + y);
    for (int i = 0; i < children.Num(); ++i)
        if (children[i].visible) children[i].Paint(dc, ox, oy);
    dc.RestorePen();
}

void TPDAUIEngineElementMenu::OnKeyDown(int32_t key, bool& handled)
{
    // Consumed without effect, so the box's key handling does not see them while the menu itself
    // holds the focus.
    if (key == kLeft || key == kRight || key == kTab || key == kUp || key == kDown) handled = true;
    else TPDAUIEngineElementBox::OnKeyDown(key, handled);
}

void TPDAUIEngineElementMenu::OnKeyUp(int32_t key, bool& handled)
{
    if (Es_Tecla_Accion(key)) {
        handled = true;
    } else if (Es_Tecla_Salida(key)) {
        // The popup closes on the release of the key; the press goes through OnKeyDown to the box.
        if (page && IsPopup()) page->HidePopup(this);
        handled = true;
    } else {
        TPDAUIEngineElementBox::OnKeyUp(key, handled);
    }
}

// ---- Tool bar ----

TPDAUIEngineElementToolBar::TPDAUIEngineElementToolBar()
{
    tag = "toolbar";
    layout = kHorizontal;
    borders[kNormal].width = 0;
    borders[kNormal].Clear();
}

// ---- Menu item ----

TPDAUIEngineElementMenuItem::TPDAUIEngineElementMenuItem()
{
    tag = "menuitem";
    backgrounds[kNormal].kind = TPDAUIEngineBackground::kSolid;
    backgrounds[kNormal].colour = TColoresIG::F_White();
    borders[kNormal].Clear();
    borders[kPressed].Clear();
    pack = kCenter;
    align = kStart;
    const int32_t s = Escala_Skin();
    padding.left = padding.top = padding.right = padding.bottom = padding.inner = s;
    isFocusable = true;
    foregrounds[kDisabled] = TColoresIG::F_LtGray();
    // Without skin settings the sound keeps its default, and OnMouseDown plays nothing when the
    // name is empty.
    if (PDAUISkinSettings) onCommandSound = PDAUISkinSettings->soundClick;
}

TPDAUIEngineElement* TPDAUIEngineElementMenuItem::SubMenu() const
{
    // The first child alone counts as the sub-menu; a null result marks an item that raises a
    // command.
    return children.Num() > 0 ? &children[0] : nullptr;
}

void TPDAUIEngineElementMenuItem::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                       TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElementBox::Load(engine, page, parent, node, stream);
    // The fields must be read in the order in which SaveCompiled writes them, after the box's own
    // part, or everything that follows in the stream is misread.
    if (stream) {
        *stream >> toolbarItem >> checked >> showcheck >> iconColumn >> imagePressed;
    } else if (node) {
        const int modo = engine ? engine->skinMode : 0;
        checked = node->GetAttributeBool("checked", checked, modo);
        showcheck = node->GetAttributeBool("showcheck", showcheck, modo);
        imagePressed = Texto_Recortado(node->GetAttribute("imagePressed", imagePressed.c_str(), modo).c_str());
    }
    // Resolved after either source has supplied the name, because only the name is stored; the
    // pointer belongs to the running page.
    pressedImage = imagePressed.IsEmpty() ? nullptr : Imagen_Pagina(imagePressed);
    // The parent's type decides, overriding the flag just read from the stream.
    if (dynamic_cast<TPDAUIEngineElementToolBar*>(parent)) {
        toolbarItem = true;
        align = kCenter;
    } else {
        toolbarItem = false;
        // Replaces the left padding that the box loaded, so it has to come after the box's Load.
        // It keeps the text clear of the icon; at scale 2 the text starts 44 pixels in.
        if (iconColumn) padding.left = 22 * Escala_Skin();
    }
}

int32_t TPDAUIEngineElementMenuItem::GetPreferredHeight(int32_t)
{
    int32_t w = 0, h = 0;
    if (engine) engine->MeasureText(font, label.c_str(), kAnchoEtiqueta, w, h);
    int64_t contenido = h;
    // Text and icon share the row, so the taller one decides. With text 14, icon 16, scale 1,
    // paddings of 1 and a border of 1, the height before limiting is 16 + 1 + 2 + 1 = 20.
    if (image) contenido = std::max<int64_t>(contenido, int64_t(image->AHeight()) * Escala_Skin());
    return Acota_Alto(contenido + padding.top + 2 * int64_t(borders[kNormal].width) + padding.bottom);
}

int32_t TPDAUIEngineElementMenuItem::GetPreferredWidth(int32_t)
{
    const int64_t s = Escala_Skin();
    const int64_t icono = image ? int64_t(image->Width()) * s : 0;
    int32_t w = 0, h = 0;
    int64_t contenido;
    if (label.IsEmpty()) {
        contenido = icono;
    } else if (label == kFlecha) {
        // An arrow item is sized from a single letter plus a margin, not from its three-letter
        // marker, which is never drawn.
        if (engine) engine->MeasureText(font, "A", kAnchoEtiqueta, w, h);
        contenido = w + 4 * s;
    } else {
        if (engine) engine->MeasureText(font, label.c_str(), kAnchoEtiqueta, w, h);
        // The wider of text and icon counts, not their sum, since an icon column is already
        // covered by the left padding. In a drop-down at scale 1, text 50 and icon 16 with a
        // sub-menu give 50 + 8 for the arrow + 8 = 66 before paddings and borders.
        contenido = std::max<int64_t>(w, icono);
        if (SubMenu()) contenido += 8 * s;
        if (!toolbarItem) contenido += 8;
    }
    return Acota_Ancho(contenido + padding.left + 2 * int64_t(borders[kNormal].width) + padding.right);
}

DString TPDAUIEngineElementMenuItem::ShownLabel(IDC& dc, const TRectIG& inner, int32_t format)
{
    const int64_t disponible = Ancho_De(inner);
    dc.SetFont(font.font);
    const auto mide = [&](const char* texto) {
        // A copy, because DT_CALCRECT draws nothing and writes the measured size into the
        // rectangle it is given.
        TRectIG caja = inner;
        dc.DrawTextW(texto, -1, caja, format | int32_t(plat::DT_CALCRECT));
        return Ancho_De(caja);
    };
    // The ellipsis itself has three characters, so shortening such a label could not gain
    // anything.
    if (label.strlen() <= 3) return label;
    // The longest prefix with "..." that fits; "..." alone when not even one character does.
    const DString cortado = TPDAUIEngineElementLabel::Texto_Con_Puntos(
        label, Satura_Int32(disponible), [&](const char* texto) { return Satura_Int32(mide(texto)); });
    if (!(cortado == label) && mide(cortado.c_str()) > disponible) return DString("...");
    return cortado;
}

void TPDAUIEngineElementMenuItem::Paint(IDC& dc, int32_t x, int32_t y)
{
    // 1. The look of the state.
    const TRectIG R = Rect_En(x, y);
    const TPDAUIEngineElement* S = SubMenu();
    const bool abierto = S && S->IsPopup();
    // Background and text states are kept apart because a tool bar item under the pen changes its
    // background while its text stays normal.
    State fondo = kNormal, texto = kNormal;
    bool con_borde = true;
    if (!enabled) {
        fondo = texto = kDisabled;
        con_borde = false;
    } else if (toolbarItem) {
        // A checked button looks pressed while at rest; putting the pen down on it switches its
        // text back to the normal colour, so the tap is still visible. An open drop-down keeps the
        // full pressed look throughout.
        if (abierto || (!pressed && checked)) fondo = texto = kPressed;
        else if (pressed) fondo = kPressed;
        else if (hover) fondo = texto = kHover;
        else con_borde = false;
    } else {
        // Pressed or open wins over focus, and focus over hover. OnMouseEnter gives an enabled
        // item the focus, so the item under the pointer normally takes the focus look.
        if (pressed || abierto) fondo = texto = kPressed;
        else if (HasFocus()) fondo = texto = kFocus;
        else if (hover) fondo = texto = kHover;
        else con_borde = false;
    }
    TRectIG area = R;
    // With a border the background fills only the area inside it; without one it fills the whole
    // rectangle.
    if (con_borde) borders[fondo].DeflateRect(area);
    backgrounds[fondo].Paint(dc, area);
    if (con_borde) borders[fondo].Paint(dc, R);
    const TColorIG& color = foregrounds[texto];
    const TRectIG C = Rect_Interior(R);
    const int64_t s = Escala_Skin();

    if (label == kFlecha) {
        // 2. An arrow in a box of 8 by 4 units near the inner top-left corner, pointing to where
        // the drop-down opens: left near the right edge, down near the top, else up.
        const int64_t bx = int64_t(C.left) + s, by = int64_t(C.top) + 2 * s, bw = 8 * s, bh = 4 * s;
        if (x > 200) Triangulo(dc, color, Punto(bx, by + bh / 2), Punto(bx + bw, by - 2), Punto(bx + bw, by + bh + 2));
        else if (y < kLineaMedia) Triangulo(dc, color, Punto(bx, by), Punto(bx + bw, by), Punto(bx + bw / 2, by + bh));
        else Triangulo(dc, color, Punto(bx, by + bh), Punto(bx + bw, by + bh), Punto(bx + bw / 2, by));
    } else if (!label.IsEmpty()) {
        // 3. The label, shortened to the inner width, from the inner top-left corner.
        const DString mostrado = ShownLabel(dc, C, Formato_Texto());
        TRectIG caja = C;
        Pinta_Texto(dc, mostrado.c_str(), caja, 0, color);
    }

    // 4. The sub-menu's arrow at the inner right edge.
    if (S && !toolbarItem) {
        // Centred vertically: with an inner height of 20 at scale 1 it starts 6 below the top and
        // is 8 high. GetPreferredWidth reserves room for it.
        const int64_t bx = int64_t(C.right) - 6 * s, by = int64_t(C.top) + (Alto_De(C) - 8 * s) / 2;
        Triangulo(dc, color, Punto(bx, by), Punto(bx, by + 8 * s), Punto(bx + 4 * s, by + 4 * s));
    }

    // 5. The check mark in the square at the item's left edge.
    if (showcheck && checked) {
        const TRectIG cuadro(R.left, R.top, Satura_Int32(int64_t(R.left) + Alto_De(R)), R.bottom);
        TDibIG* marca = Imagen_Pagina(Imagen_Comun(kCommonCheck));
        // When an icon occupies the same square, a filled frame is drawn instead of the mark, and
        // the icon is painted over it in the next step.
        if (marca && !(iconColumn && image)) {
            Pinta_Imagen(dc, cuadro, *marca);
        } else {
            dc.SetPen(color, 1, 0);
            dc.SetBrush(backgrounds[kPressed].colour);
            dc.Rectangle(cuadro);
            dc.RestoreBrush();
            dc.RestorePen();
        }
    }

    // 6. The icon at the top-left inside the border: grey when disabled, the pressed image on an
    // open drop-down's button.
    if (iconColumn && image) {
        // Declared outside the branch because icono may point to it until the image has been
        // painted.
        TDibIG gris;
        TDibIG* icono = image;
        if (!enabled) {
            image->ConvertDIB_Grises(gris);
            icono = &gris;
        } else if (toolbarItem && abierto && pressedImage) {
            icono = pressedImage;
        }
        const int64_t B = borders[kNormal].width;
        const int64_t l = R.left + B, t = R.top + B;
        const TRectIG destino(Satura_Int32(l), Satura_Int32(t), Satura_Int32(l + int64_t(icono->Width()) * s + 2),
                              Satura_Int32(t + int64_t(icono->AHeight()) * s + 2));
        Pinta_Imagen(dc, destino, *icono);
    }
}

TPDAUIEngineElement* TPDAUIEngineElementMenuItem::HitTest(int32_t x, int32_t y)
{
    // Uses the plain element's test rather than the box's, as the child is a popup with its own
    // place on the page and not content inside the item.
    return TPDAUIEngineElement::HitTest(x, y);
}

void TPDAUIEngineElementMenuItem::OnMouseEnter(int32_t, int32_t, int32_t)
{
    // Focus follows the pointer, so the keys continue from the item last entered.
    if (enabled && page) page->SetFocus(this);
}

void TPDAUIEngineElementMenuItem::OnMouseLeave(int32_t, int32_t, int32_t)
{
    if (page) page->SetFocus(nullptr);
}

void TPDAUIEngineElementMenuItem::OnMouseDown(int32_t, int32_t, int32_t)
{
    if (!enabled) return;
    pressed = true;
    // The sound comes with the press; the command or sub-menu waits for the release.
    if (engine && !onCommandSound.IsEmpty()) engine->PlaySound(onCommandSound.c_str());
    Invalidate();
}

void TPDAUIEngineElementMenuItem::Coloca_Submenu(TPDAUIEngineElement& S, int32_t y)
{
    // 1. Beside the item's screen rectangle, at the sub-menu's preferred size.
    TRectIG R;
    GetAbsoluteRect(R);
    const int64_t w = S.GetPreferredWidth(page ? page->height : 0);
    const int64_t h = S.GetPreferredHeight(Satura_Int32(w));
    int64_t l = int64_t(R.left) - 2, t = int64_t(R.top) + 2;
    int64_t b = t + h, r = l + w;
    // 2. A drop-down opens above a tool bar tapped in the lower screen, else below it; a
    // sub-menu opens to the right of its item.
    if (toolbarItem) {
        if (int64_t(R.top) + y >= kLineaMedia) {
            // The menu's last row coincides with the item's first: with the item at 150 and a
            // height of 60 it runs from 91 to 151, the end excluded. Paint draws its joining line
            // on such a shared row.
            t = int64_t(R.top) - h + 1;
            b = int64_t(R.top) + 1;
        } else {
            // Undoes the initial shift to the left and overlaps the item's last row: for an item
            // at top 0 with height 20, t becomes 2 + 17 = 19.
            l += 2;
            r += 2;
            t += int64_t(height) - 3;
            b += int64_t(height) - 3;
        }
    } else {
        l = int64_t(R.right) - 2;
        r = l + w - 2;
    }
    // 3. Kept inside the page.
    const int64_t PW = page ? page->width : 0, PH = page ? page->height : 0;
    // Moves the menu up whole, keeping its height: on a page 160 high, 100 to 180 becomes 79 to
    // 159. If that pushes the top below zero, the next steps move it down again and cut it at the
    // page's edge, so a menu that is too tall loses its lower end.
    if (b > PH) {
        t -= b - (PH - 1);
        b = PH - 1;
    }
    if (r > PW) {
        l -= r - (PW - 1);
        r = PW - 1;
    }
    if (l < 0) l = 0;
    if (t < 0) {
        b -= t;
        t = 0;
    }
    r = std::min(r, PW);
    b = std::min(b, PH);
    S.SetBounds(Satura_Int32(l), Satura_Int32(t), Satura_Int32(std::max<int64_t>(0, r - l)),
                Satura_Int32(std::max<int64_t>(0, b - t)));
}

void TPDAUIEngineElementMenuItem::OnMouseUp(int32_t, int32_t y, int32_t, bool&)
{
    // A disabled item takes the pen and does nothing.
    if (!enabled) return;
    pressed = false;
    Invalidate();
    TPDAUIEngineElement* S = SubMenu();
    if (!S) {
        // Hidden before the command is raised, so a popup that the command opens is not closed
        // again by this release.
        if (page) page->HideAllPopups();
        if (!onCommand.IsEmpty()) RaiseCommand(onCommand.c_str(), 0, 0, false);
        return;
    }
    if (!page) return;
    Coloca_Submenu(*S, y);

    // 4. The chain: the sub-menu and every enclosing menu up to the tool bar's item.
    std::vector<TPDAUIEngineElement*> cadena{S};
    // Each menu found goes in front, so the outermost ends up first. For an item in menu M, itself
    // opened from the tool bar, the chain is M, then S; for the tool bar's own item the loop stops
    // at once and leaves S alone.
    for (TPDAUIEngineElement* e = this; e; e = e->parent) {
        const auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(e);
        if (item && item->toolbarItem) break;
        if (dynamic_cast<TPDAUIEngineElementMenu*>(e) && !dynamic_cast<TPDAUIEngineElementToolBar*>(e))
            cadena.insert(cadena.begin(), e);
    }

    // 5. The sub-menu takes the focus itself only when it is this item's one child and offers
    // nothing enabled but separators; otherwise its first focusable entry does.
    bool sin_entradas = true;
    // Stops at the first enabled child that is not a separator; a sub-menu without children keeps
    // the flag true.
    if (const auto* caja = dynamic_cast<const TPDAUIEngineElementBox*>(S))
        for (int i = 0; i < caja->children.Num() && sin_entradas; ++i)
            sin_entradas = !caja->children[i].enabled || caja->children[i].tag == "separator";
    S->isFocusable = children.Num() == 1 && sin_entradas;

    // 6. Shown again from the outermost menu, the new sub-menu on top.
    page->HideAllPopups();
    for (TPDAUIEngineElement* e : cadena) page->ShowPopup(e);
}

void TPDAUIEngineElementMenuItem::Foco_Hermano(int step)
{
    const auto* caja = dynamic_cast<const TPDAUIEngineElementBox*>(parent);
    if (!caja || !page) return;
    // Skips siblings that cannot take the focus and does not wrap: from item 0 with item 1
    // disabled, Down reaches item 2, and at either end the focus stays where it is.
    for (int i = caja->IndexOfElement(this) + step; i >= 0 && i < caja->children.Num(); i += step) {
        TPDAUIEngineElement& h = caja->children[i];
        if (h.isFocusable && h.visible && h.enabled) {
            page->SetFocus(&h);
            return;
        }
    }
}

void TPDAUIEngineElementMenuItem::OnKeyDown(int32_t key, bool& handled)
{
    if (key == kLeft || key == kRight || key == kTab) {
        handled = true;
    } else if (key == kUp || key == kDown) {
        Foco_Hermano(key == kUp ? -1 : 1);
        handled = true;
    } else if (Es_Tecla_Accion(key)) {
        bool h = false;
        // Position 0 makes the item's top alone decide whether a drop-down opens above or below.
        // The flag is a dummy that OnMouseUp ignores, and the press sound is not played on this
        // path.
        OnMouseUp(0, 0, 0, h);
        handled = true;
    } else if (Es_Tecla_Salida(key) && parent && parent->IsPopup()) {
        handled = true;
    } else {
        TPDAUIEngineElementBox::OnKeyDown(key, handled);
    }
}

void TPDAUIEngineElementMenuItem::OnKeyUp(int32_t key, bool& handled)
{
    // The press has already acted, so its release is swallowed. It may arrive at an entry of the
    // sub-menu just opened, which must not be chosen by the same keystroke.
    if (Es_Tecla_Accion(key)) {
        handled = true;
    } else if (Es_Tecla_Salida(key) && parent && parent->IsPopup()) {
        page->HidePopup(parent);
        handled = true;
    } else {
        TPDAUIEngineElementBox::OnKeyUp(key, handled);
    }
}

void TPDAUIEngineElementMenuItem::CopyFrom(const TPDAUIEngineElement& other)
{
    TPDAUIEngineElementBox::CopyFrom(other);
    // A source of another type contributes only its box part. The pressed image is copied as a
    // pointer, so both items then refer to the same image.
    if (const auto* o = dynamic_cast<const TPDAUIEngineElementMenuItem*>(&other)) {
        toolbarItem = o->toolbarItem;
        pressed = o->pressed;
        checked = o->checked;
        showcheck = o->showcheck;
        iconColumn = o->iconColumn;
        imagePressed = o->imagePressed;
        pressedImage = o->pressedImage;
        comanda = o->comanda;
    }
}

void TPDAUIEngineElementMenuItem::SaveCompiled(TFicheroOLM& stream)
{
    TPDAUIEngineElementBox::SaveCompiled(stream);
    // The order is fixed by the reads in Load; a new field has to be added at the same place in
    // both.
    stream << toolbarItem << checked << showcheck << iconColumn << Nombre_Imagen_Compilada(imagePressed).c_str();
}
