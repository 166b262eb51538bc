/*
 * Shows the progress of a running process, polled from its monitor. Load opens the skin page,
 * finds its elements, refreshes once and starts the timer; each tick then runs Refresca, which
 * rewrites the texts, the bar and the button from the monitor's current state. Since Load already
 * refreshes, Pon_Proceso belongs before it. Cancelling is only a request to the monitor: the page
 * stays open until the monitor reports the end, and closes itself then only when built to do so.
 */
#include "ui/app/TPageLoading.h"

#include <algorithm>

#include "base/TMonitorProc.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"

TPageLoading::TPageLoading(TSkyrelApp* app, bool closeWhenFinished)
    : TPDAUIEngineElementPage(app->uiEngine), app(app), closeWhenFinished(closeWhenFinished)
{
}

void TPageLoading::Pon_Proceso(TMonitorProc* m, const char* t, const char* msg)
{
    monitor = m;
    title = t ? t : "";
    message = msg ? msg : "";
}

void TPageLoading::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                        TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageLoading");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    lblMessage = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblMessage");
    lblMessageVariable = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblMessageVariable");
    pgbProgressBar = Elemento_Pagina<TPDAUIEngineElementProgressBar>(*this, "pgbProgressBar");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    Refresca();
    StartTimer(kPeriodoMs);
}

void TPageLoading::Refresca()
{
    // A title already on the label stays, so the texts given here only fill an empty one, and a
    // later refresh does not replace it.
    if (lblTitle->label.IsEmpty()) lblTitle->label = title.IsEmpty() ? app->messageCaption : title;
    lblMessage->label = message;
    lblMessage->visible = !message.IsEmpty();
    // Without a monitor the page shows a process that has not started.
    lblMessageVariable->label = monitor ? monitor->Texto_Proceso() : DString();
    if (monitor == nullptr || monitor->Get_Paso() < 0) {
        pgbProgressBar->visible = false;
        btnCancel->enabled = false;
    } else {
        pgbProgressBar->visible = true;
        const double porcentaje = monitor->Porcentaje();
        // With a maximum of 100, 99.9 shows as 99, 130 as 100 and -5 as 0.
        const double tope = pgbProgressBar->maximum;
        // Rounded towards zero within the bar's range.
        pgbProgressBar->value = int32_t(std::max(0.0, std::min(porcentaje, tope)));
        // Every tick rewrites this state, so the flag is what keeps the button disabled after a
        // cancel.
        btnCancel->enabled = !cancelled;
    }
    Relayout();
    Invalidate();
    // The close comes last, once the final state has been put on the elements.
    if (monitor && monitor->Get_Finalizado() && closeWhenFinished) Close(1);
}

void TPageLoading::OnTimer() { Refresca(); }

void TPageLoading::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "cancel") {
        cancelled = true;
        if (monitor) monitor->Cancelar();
        btnCancel->enabled = false;
        btnCancel->Invalidate();
    } else {
        c.handled = 0;
    }
}
