/*
 * Hosts the map viewer in a canvas element, passing it the size, the paints and the pointer
 * events. SetBounds tells the facade at which pixels the vehicle sits, and Paint lends the viewer
 * the content rectangle. The moved flag spans a gesture: a press clears it, a move or the wheel
 * sets it, and the release reports and clears it. A pending toque_unico in the viewer diverts the
 * next plain press to the context menu.
 */
#include "ui/app/TGadgetVisor2D.h"

#include <cstdlib>
#include <cstring>

#include "core/Obten_Estado_Boton.h"
#include "core/TVisor_VelantisPocket.h"
#include "graphics/IDC.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementBox.h"

namespace {

// The 3D view command: its state decides which car position applies.
constexpr int kComandaVista3D = 269;

// A whole number of the text, all of it digits after an optional sign, in [-1e6, 1e6].
bool Entero(const char* s, int64_t& valor)
{
    if (s == nullptr || *s == '\0') return false;
    char* fin = nullptr;
    const long long v = std::strtoll(s, &fin, 10);
    // Rejects text without digits, trailing characters and values out of range. strtoll saturates
    // on overflow, so an overlong number fails the range test too; valor is written only on
    // success.
    if (fin == s || *fin != '\0' || v < -1000000 || v > 1000000) return false;
    valor = v;
    return true;
}

}  // namespace

TGadgetVisor2D::TGadgetVisor2D(TSkyrelApp* app) : app(app)
{
    isFocusable = true;
    onContextMenuCommand = "";
}

TGadgetVisor2D::~TGadgetVisor2D() = default;

void TGadgetVisor2D::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                          TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElementCanvas::Load(engine, page, parent, node, stream);
}

TPointIG TGadgetVisor2D::Punto_Vehiculo(const DString& setting, const TRectIG& r)
{
    // Exactly two parts: an empty part, a third part or a part that is not a number give (0, 0).
    const char* s = setting.c_str();
    const char* sep = std::strchr(s, ';');
    if (sep == nullptr || std::strchr(sep + 1, ';') != nullptr) return TPointIG(0, 0);
    const DString primera = setting.Mid(0, int(sep - s));
    int64_t px = 0, py = 0;
    if (!Entero(primera.c_str(), px) || !Entero(sep + 1, py)) return TPointIG(0, 0);
    // The parts are percentages of the rectangle: "50;75" in 320 x 240 at the origin gives (160,
    // 180). Values outside 0 to 100 are accepted and land outside it. The products need 64 bits,
    // since 4000 times 1000000 no longer fits in 32.
    const int64_t ancho = int64_t(r.right) - r.left, alto = int64_t(r.bottom) - r.top;
    return TPointIG(int32_t(r.left + ancho * px / 100), int32_t(r.top + alto * py / 100));
}

void TGadgetVisor2D::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    TPDAUIEngineElementCanvas::SetBounds(left, top, width, height);
    TRectIG r;
    GetAbsoluteRect(r);
    // The parameters hide the members of the same name, so this-> is needed to test the size the
    // element really holds after the base call.
    if (this->width < 1 || this->height < 1 || engine == nullptr || app == nullptr) return;
    TVelantisEngineInterface& fachada = app->engine;
    // Stays false without a viewer or a document, which selects the position for the flat map.
    bool vista3D = false;
    if (fachada.visor != nullptr && fachada.datos != nullptr) {
        int kind = 0;
        bool visible = false, enabled = false;
        Obten_Estado_Boton(TComandasVelantis(kComandaVista3D), kind, vista3D, visible, enabled, *fachada.visor,
                           *fachada.datos, "");
    }
    const DString& ajuste = vista3D ? engine->carMapPosition3D : engine->carMapPosition;
    TPointIG vehiculo = Punto_Vehiculo(ajuste, r);
    // Same column as the vehicle but at half height: for a vehicle at (160, 180) in 320 x 240 this
    // is (160, 120). It goes first in the call below.
    TPointIG segundo(vehiculo.x, int32_t(r.top + (int64_t(r.bottom) - r.top) / 2));
    fachada.SetPixelPosMobile(segundo, vehiculo);
}

void TGadgetVisor2D::Paint(IDC& dc, int32_t x, int32_t y)
{
    TPDAUIEngineElementCanvas::Paint(dc, x, y);
    if (engine == nullptr) return;
    const TRectIG contenido = Rect_Interior(Rect_En(x, y));
    if (app != nullptr && app->engine.visor != nullptr && Ancho_De(contenido) > 0 && Alto_De(contenido) > 0) {
        // The viewer paints its whole view: only the content rectangle is the map's.
        TPDAUIEngineClip recorte(dc, contenido);
        app->engine.visor->RepintateI(dc, &contenido, engine->quickRepaint);
    }
    // A quick repaint holds for one paint; it is reset even when the viewer had nothing to draw,
    // so the next paint is a full one unless asked again.
    engine->quickRepaint = false;
}

void TGadgetVisor2D::Abre_Menu_Contextual(int32_t x, int32_t y)
{
    TVisor_VelantisPocket* visor = app != nullptr ? app->engine.visor : nullptr;
    // Stored in element coordinates before the command is raised, so whoever handles the command
    // already finds the point; the command itself carries screen coordinates.
    if (visor != nullptr) visor->punto_tap = TPointIG(x, y);
    TRectIG r;
    GetAbsoluteRect(r);
    RaiseCommand(onContextMenuCommand.c_str(), int32_t(int64_t(x) + r.left), int32_t(int64_t(y) + r.top), false);
}

void TGadgetVisor2D::OnMouseDown(int32_t x, int32_t y, int32_t flags)
{
    // Each press starts a new gesture, also when there is no viewer.
    moved = false;
    TVisor_VelantisPocket* visor = app != nullptr ? app->engine.visor : nullptr;
    if (visor == nullptr) return;
    // A press with flags leaves the request pending and goes to the viewer as usual. A plain one
    // uses the request up, and the viewer's MouseDown is not called.
    if (flags == 0 && visor->toque_unico != 0) {
        visor->toque_unico = 0;
        Abre_Menu_Contextual(x, y);
        return;
    }
    visor->punto_tap = TPointIG(x, y);
    visor->MouseDown(x, y, flags);
    // Raised after the viewer has handled the press, so the command sees its updated state.
    if (flags == 0 && !onCommand.IsEmpty()) RaiseCommand(onCommand.c_str(), 0, 0, false);
    Invalidate();
}

void TGadgetVisor2D::OnMouseMove(int32_t x, int32_t y, int32_t flags)
{
    moved = true;
    TVisor_VelantisPocket* visor = app != nullptr ? app->engine.visor : nullptr;
    if (visor != nullptr) visor->MouseMove(x, y, flags);
    Invalidate();
}

void TGadgetVisor2D::OnMouseWheel(int32_t x, int32_t y, int32_t delta)
{
    // Turning the wheel counts as movement, so a release after it reports moved as true.
    moved = true;
    if (app != nullptr) app->engine.ZoomWheel(delta, TPointIG(x, y));
    Invalidate();
}

void TGadgetVisor2D::OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& moved)
{
    TVisor_VelantisPocket* visor = app != nullptr ? app->engine.visor : nullptr;
    if (visor != nullptr) {
        visor->punto_tap = TPointIG(x, y);
        visor->MouseUp(x, y, flags);
    }
    Invalidate();
    // The output parameter hides the member. The member is copied out first and only then cleared;
    // the other way round every gesture would report no movement.
    moved = this->moved;
    this->moved = false;
}

void TGadgetVisor2D::OnContextMenu(int32_t x, int32_t y)
{
    TVisor_VelantisPocket* visor = app != nullptr ? app->engine.visor : nullptr;
    // The menu is opening now, so a request still pending is dropped; otherwise the next press
    // would open it a second time.
    if (visor != nullptr) visor->toque_unico = 0;
    Abre_Menu_Contextual(x, y);
}

void TGadgetVisor2D::OpenFilesAt(int32_t x, int32_t y, Vector<DString>& files)
{
    if (app == nullptr) return;
    Vector<TStringNomFitx> ficheros(files.Num() + 1, 4);
    for (int i = 0; i < files.Num(); ++i) ficheros.Insert(TStringNomFitx(files[i].c_str()));
    TPointIG punto(x, y);
    // The point is a local passed by address, so it is valid only for the duration of this call.
    app->engine.Abre_Archivos(ficheros, &punto, true);
}
