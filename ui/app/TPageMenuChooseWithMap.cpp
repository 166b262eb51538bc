/*
 * Opens a page that embeds a map view and turns a spot on it into an address. Load records the
 * viewer's tilted view and puts the viewer into its picking state; the "load" command then makes
 * sure the key cursor is on. A pan, or a selection in the map view, leads to "coordSelected",
 * which copies the viewer's picked address into direccion and enables btnOk. "ok" and "cancel"
 * both close the page and then undo the viewer changes, using the two flags kept since loading.
 */
#include "ui/app/TPageMenuChooseWithMap.h"

#include <cstring>

#include "core/Obten_Estado_Boton.h"
#include "core/TCruzCursor.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TGadgetVisor2D.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

namespace {

// The zooms and pans of the page with their engine commands.
struct Movimiento {
    const char* comando;
    int numero;
    // True for the rows that shift the map under the cursor, so a new pick has to follow; a zoom
    // makes no new pick.
    bool pan;
};
const Movimiento kMovimientos[] = {
    {"zoomIn", Command_Vistas_101, false},
    {"zoomOut", Command_Vistas_102, false},
    {"moveMapLeft", Command_Vistas_Pan_Izquierda, true},
    {"moveMapRight", Command_Vistas_Pan_Derecha, true},
    {"moveMapUp", Command_Vistas_Pan_Arriba, true},
    {"moveMapDown", Command_Vistas_Pan_Abajo, true},
};

// A house number that is not known.
constexpr int32_t kSinNumero = -1;

}  // namespace

TPageMenuChooseWithMap::TPageMenuChooseWithMap(TSkyrelApp* app, const DString& title, int32_t mode)
    : TPDAUIEngineElementPage(app->uiEngine), app(app), title(title), mode(mode)
{
}

// With a node or a stream the base class does the whole load; the page's own set-up runs only when
// both are null.
void TPageMenuChooseWithMap::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                                  TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageMenuChooseWithMap");
    boxGadgetVisor2D = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxGadgetVisor2D");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    lblPosition = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblPosition");
    btnOk = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnOk");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    visor2D = new TGadgetVisor2D(app);
    boxGadgetVisor2D->AddElement(visor2D, nullptr, nullptr);
    // A selection in the map view raises the same command as a pan does, so both end in
    // Coordenada_Elegida.
    visor2D->onCommand = "coordSelected";
    visor2D->flex = 1;
    // Stays off until an address has been read, so "ok" has a point to work with.
    btnOk->enabled = false;
    lblTitle->label = title;
    TVelantisEngineInterface& fachada = app->engine;
    // Cleared first, so a load without viewer or data counts as not tilted and does not keep an
    // earlier value.
    vistaInclinadaAlCargar = false;
    if (fachada.visor && fachada.datos) {
        int kind = 0;
        bool visible = false, enabled = false;
        Obten_Estado_Boton(Command_MovingMap_269, kind, vistaInclinadaAlCargar, visible, enabled, *fachada.visor,
                           *fachada.datos, nullptr);
    }
    if (fachada.visor) fachada.visor->SetEstado(kEstadoEligePosicion);
    SetFocus(btnOk);
}

void TPageMenuChooseWithMap::OnCommand(TPDAUIEngineCommand& c)
{
    TVisor_VelantisPocket* visor = app->engine.visor;
    if (c.name == "load") {
        // A valid centre cross means the key cursor is already on. The answer is kept because
        // Restaura_Vistas may switch off only what was switched on here.
        cursorTeclasAlCargar = visor && visor->Cruz_Centro().valido;
        if (visor && !cursorTeclasAlCargar) visor->Ejecuta_Comanda(Command_Vistas_Cursor_Teclas, 0, nullptr, uint32_t(-1));
        Invalidate();
        return;
    }
    for (const Movimiento& m : kMovimientos) {
        // The names in the table are exact; a command that matches no row falls through to the
        // page's own commands below.
        if (std::strcmp(c.name.c_str(), m.comando) != 0) continue;
        if (!m.pan) {
            // A zoom repaints only if the command reports that it did something, and it leaves the
            // picked address as it was.
            if (app->ExecuteCommand(m.numero, nullptr, c.elapsed)) Invalidate();
            return;
        }
        // Set before the pan runs, so that it already holds for any repaint the pan brings about.
        if (engine) engine->quickRepaint = true;
        app->ExecuteCommand(m.numero, nullptr, c.elapsed);
        if (visor) {
            // The point under the key cursor is picked as a tap there would pick it.
            const TCruzCursor& cruz = visor->Cruz_Centro();
            // Press and release at the same spot make a complete tap, which leaves the viewer with
            // a selection for GetSelectedPos to read.
            visor->MouseDown(cruz.x, cruz.y, 1);
            visor->MouseUp(cruz.x, cruz.y, 0);
        }
        RaiseCommand("coordSelected");
        Invalidate();
        return;
    }
    if (c.name == "coordSelected") {
        Coordenada_Elegida();
    } else if (c.name == "ok") {
        // The type is set before the address is handed on, so the engine and the opener both get
        // it. With kModoDevuelve neither call below is made and direccion simply stays filled for
        // the opener.
        direccion.tipo = 2;
        if (mode == kModoHome) app->engine.SetHomePosition(direccion, true);
        else if (mode == kModoIr) app->engine.Moving_Map_Goto_Geocode(direccion);
        Close(1);
        Restaura_Vistas();
    } else if (c.name == "cancel") {
        Close(0);
        Restaura_Vistas();
    } else {
        c.handled = 0;
    }
}

// Without a viewer or a selection only btnOk changes: it goes off, while lblPosition keeps its
// last text.
void TPageMenuChooseWithMap::Coordenada_Elegida()
{
    TVisor_VelantisPocket* visor = app->engine.visor;
    const bool elegido = visor && visor->GetSelectedPos(direccion);
    if (elegido) {
        DString texto = direccion.street;
        // Street "Mayor" with number 12 reads "Mayor, 12"; with number -1 it reads just "Mayor".
        if (direccion.streetnum != kSinNumero) texto << ", " << direccion.streetnum;
        lblPosition->label = texto;
        lblPosition->Invalidate();
    }
    btnOk->enabled = elegido;
    btnOk->Invalidate();
}

// Runs after both "ok" and "cancel". Without a viewer there is nothing to put back.
void TPageMenuChooseWithMap::Restaura_Vistas()
{
    TVisor_VelantisPocket* visor = app->engine.visor;
    if (visor == nullptr) return;
    visor->SetEstado(kEstadoNormal);
    // Sent only when the cursor was off at load, the same condition under which "load" sent it, so
    // the two calls pair up.
    if (!cursorTeclasAlCargar) visor->Ejecuta_Comanda(Command_Vistas_Cursor_Teclas, 0, nullptr, uint32_t(-1));
    if (vistaInclinadaAlCargar) app->ExecuteCommand(Command_MovingMap_269, nullptr);
}
