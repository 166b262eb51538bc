// The loading page: the bar and cancel button as the monitor stands, the bar held at its
// maximum, a cancel that stays, the close at the end only for a modal page, the title written
// only into an empty label, and the refresh every 250 ms of the fake clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaginasFixture.h"
#include "base/TMonitorProc.h"
#include "ui/app/TPageLoading.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"

namespace {

using Lines = std::vector<std::string>;

std::string S(const DString& d) { return d.c_str(); }

class LoadingPage : public PaginasFixture {
protected:
    TMonitorProc monitor;
};

// Before the process starts no bar shows and cancel is disabled; then the bar follows the
// monitor's percentage rounded down, held at the bar's maximum, with cancel enabled.
TEST_F(LoadingPage, TheBarAndTheCancelButtonFollowTheMonitor)
{
    TPageLoading p(&App(), true);
    p.Pon_Proceso(&monitor, "Opening", "Big file");
    monitor.Set_Texto("reading");
    Muestra(p);
    EXPECT_FALSE(p.pgbProgressBar->visible);
    EXPECT_FALSE(p.btnCancel->enabled);
    EXPECT_EQ(S(p.lblMessageVariable->label), "reading");
    struct Paso {
        int steps, done;
        int32_t value;
    };
    for (const Paso& s : {Paso{3, 1, 33}, Paso{10, 10, 100}, Paso{10, 25, 100}, Paso{0, 0, 0}}) {
        monitor.Start(s.steps);
        monitor.Incre(s.done);
        p.OnTimer();
        EXPECT_TRUE(p.pgbProgressBar->visible);
        EXPECT_EQ(p.pgbProgressBar->value, s.value) << s.steps << " " << s.done;
        EXPECT_TRUE(p.btnCancel->enabled);
    }
    EXPECT_EQ(p.closing, 0);
}

// "cancel" stops the monitor and disables the button for good, whatever the monitor reports.
TEST_F(LoadingPage, ACancelledProcessKeepsItsButtonDisabled)
{
    TPageLoading p(&App(), true);
    p.Pon_Proceso(&monitor, nullptr, nullptr);
    monitor.Start(4);
    Muestra(p);
    EXPECT_TRUE(p.btnCancel->enabled);
    bool handled = false;
    p.OnKeyDown(27, handled);
    EXPECT_TRUE(p.cancelled);
    EXPECT_TRUE(monitor.HayStop());
    EXPECT_FALSE(p.btnCancel->enabled);
    monitor.Incre(2);
    p.OnTimer();
    EXPECT_FALSE(p.btnCancel->enabled);
    EXPECT_EQ(p.pgbProgressBar->value, 50);
    EXPECT_EQ(p.closing, 0);
    TPDAUIEngineCommand otro(nullptr, "ok");
    p.OnCommand(otro);
    EXPECT_EQ(otro.handled, 0);
}

// At the end a modal page closes with 1 at its next refresh, here the timer's tick 250 ms on;
// a page without a loop stays.
TEST_F(LoadingPage, OnlyAModalPageClosesItselfAtTheEnd)
{
    for (bool modal : {true, false}) {
        SCOPED_TRACE(modal);
        TMonitorProc m;
        TPageLoading p(&App(), modal);
        p.Pon_Proceso(&m, "T", "M");
        m.Start(2);
        motor->timers.clear();
        Muestra(p);
        EXPECT_EQ(motor->timers, (Lines{"set " + S(p.id) + " 250"}));
        m.Set_Finalizado(true);
        Pasa(249);
        EXPECT_EQ(p.closing, 0);
        Pasa(1);
        EXPECT_EQ(p.closing, modal ? 1 : 0);
        if (modal) {
            EXPECT_EQ(p.resultCode, 1);
        }
        Solo_Fondo();
    }
}

// The title goes into an empty "lblTitle" only, the application's caption standing in for none;
// the message hides its label when empty; a page given no monitor shows a process not started.
TEST_F(LoadingPage, TheTitleFillsOnlyAnEmptyLabel)
{
    TPageLoading sin(&App(), true);
    sin.Pon_Proceso(nullptr, nullptr, "");
    Muestra(sin);
    EXPECT_EQ(S(sin.lblTitle->label), "HOLA");
    EXPECT_FALSE(sin.lblMessage->visible);
    EXPECT_FALSE(sin.pgbProgressBar->visible);
    EXPECT_FALSE(sin.btnCancel->enabled);
    sin.RaiseCommand("cancel");
    EXPECT_TRUE(sin.cancelled);

    TPageLoading con(&App(), true);
    con.Pon_Proceso(&monitor, "Opening", "Big file");
    Muestra(con);
    EXPECT_EQ(S(con.lblTitle->label), "Opening");
    EXPECT_EQ(S(con.lblMessage->label), "Big file");
    EXPECT_TRUE(con.lblMessage->visible);
    // A later title does not replace the one written.
    con.title = "Other";
    con.OnTimer();
    EXPECT_EQ(S(con.lblTitle->label), "Opening");

    Skin_Con("pageLoading", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                            "<page id=\"pageLoading\" layout=\"Vertical\">\n"
                            "  <label id=\"lblTitle\" label=\"Skin title\" />\n"
                            "  <label id=\"lblMessage\" /><label id=\"lblMessageVariable\" />\n</page>\n");
    TPageLoading skin(&App(), true);
    skin.Pon_Proceso(&monitor, "Opening", nullptr);
    Muestra(skin);
    EXPECT_EQ(S(skin.lblTitle->label), "Skin title");
    EXPECT_EQ(motor->cajas,
              (Lines{": Element 'pgbProgressBar' not found in xml", ": Element 'btnCancel' not found in xml"}));
}

}  // namespace
