/*
 * Asks a yes-or-no question through a page: Load opens it and finds its buttons, and OnCommand
 * turns "ok" and "cancel" into the results 1 and 0.
 */
#include "ui/app/TPageAlarm.h"

#include "ui/app/ElementosPagina.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementButton.h"

TPageAlarm::TPageAlarm(TSkyrelApp* app) : TPDAUIEngineElementPage(app->uiEngine), app(app) {}

void TPageAlarm::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                      TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    // A call that brings a node or a stream belongs to the base class; only one with neither opens
    // the page by name.
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageAlarm");
    btnOk = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnOk");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
}

void TPageAlarm::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load") return;
    if (c.name == "ok")
        Close(1);
    else if (c.name == "cancel")
        Close(0);
    else
        c.handled = 0;
}
