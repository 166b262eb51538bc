/*
 * Drives the location chooser by its commands and checks how it closes and which address it leaves
 * in direccion. A successful choice closes it with resultCode 1 and a tipo telling the source: 0
 * for the current position, 6 for the destination, 2 for a point on the map. The map choice goes
 * through a second page opened above the chooser, whose answer the chooser takes over when
 * Cierra_Pendientes handles the pending closes.
 */
#include <gtest/gtest.h>

#include <string>

#include "LugaresFixture.h"
#include "ui/app/TPageChooseLocation.h"
#include "ui/app/TPageMenuChooseWithMap.h"
#include "ui/framework/TPDAUIEngineElementButton.h"

namespace {

class ChooseLocationPage : public LugaresFixture {};

// The current position and the current destination: without one the chooser stays open, with
// one it closes with 1 and hands it on with its kind.
TEST_F(ChooseLocationPage, PositionAndDestinationCloseOnlyWhenKnown)
{
    struct Caso {
        const char* comando;
        int tipo;
    };
    // This round has to run before the position and destination are set below, so that both
    // commands find nothing to hand on.
    for (const Caso& c : {Caso{"selectCurrentPosition", 0}, Caso{"selectCurrentDestination", 6}}) {
        SCOPED_TRACE(c.comando);
        TPageChooseLocation p(&App());
        Muestra(p);
        EXPECT_TRUE(p.btnCancel->HasFocus());
        p.RaiseCommand(c.comando);
        EXPECT_EQ(p.closing, 0) << "nothing known yet";
        Solo_Fondo();
    }
    // The longitudes differ, 2.05 here and 2.25 for the destination, so handing on the wrong one
    // of the two would fail the check.
    Posicion(Punto(2.05, 41.35));
    TGeoCode destino;
    destino.posicion = Punto(2.25, 41.45);
    App().engine.Moving_Map_Goto_Geocode(destino);
    for (const Caso& c : {Caso{"selectCurrentPosition", 0}, Caso{"selectCurrentDestination", 6}}) {
        SCOPED_TRACE(c.comando);
        TPageChooseLocation p(&App());
        Muestra(p);
        p.RaiseCommand(c.comando);
        EXPECT_EQ(p.closing, 1);
        EXPECT_EQ(p.resultCode, 1);
        EXPECT_EQ(p.direccion.tipo, c.tipo);
        EXPECT_NEAR(p.direccion.posicion.longitud, c.tipo == 0 ? 2.05 : 2.25, 1e-6);
        Cierra_Pendientes(&p);
    }
}

// The map page opens over the chooser in mode 2 with the title; its OK closes both with the
// point, its cancel closes both with 0.
TEST_F(ChooseLocationPage, TheMapPagesAnswerEndsTheChooser)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        TPageChooseLocation p(&App());
        Muestra(p);
        p.RaiseCommand("selectChooseByMap");
        auto* mapa = Arriba<TPageMenuChooseWithMap>();
        ASSERT_NE(mapa, nullptr);
        EXPECT_EQ(mapa->mode, TPageMenuChooseWithMap::kModoDevuelve);
        EXPECT_STREQ(mapa->title.c_str(), motor->Translate("{R144}").c_str());
        if (ok) {
            // The tap comes first to give the map page a point; "coordSelected" and "ok" then
            // confirm it.
            visor->MouseDown(100, 100, 1);
            visor->MouseUp(100, 100, 0);
            mapa->RaiseCommand("coordSelected");
            mapa->RaiseCommand("ok");
        } else {
            mapa->RaiseCommand("cancel");
        }
        // Copied while the map page is still open, as mapa is not used once the pending closes are
        // handled.
        const TGeoCode elegida = mapa->direccion;
        Cierra_Pendientes(&p);
        EXPECT_EQ(p.closing, 1);
        EXPECT_EQ(p.resultCode, ok ? 1 : 0);
        if (ok) {
            EXPECT_EQ(p.direccion.tipo, 2);
            EXPECT_TRUE(p.direccion.posicion.Valido());
            // The point depends on the map's view, so it is compared with the map page's own
            // answer and not with a fixed number; the narrow tolerance shows that it is handed on
            // unchanged.
            EXPECT_NEAR(p.direccion.posicion.longitud, elegida.posicion.longitud, 1e-12);
        }
        Solo_Fondo();
    }
}

// Only a missing title is reported.
TEST_F(ChooseLocationPage, OnlyTheTitleIsReportedMissing)
{
    // This page lacks both the title and the cancel button. The missing button is not reported and
    // btnCancel stays null, so the page has to open without giving it the focus.
    Skin_Con("pageChooseLocation", "<page id=\"pageChooseLocation\"><button id=\"x\" label=\"x\" /></page>");
    TPageChooseLocation p(&App());
    Muestra(p);
    EXPECT_EQ(motor->cajas, std::vector<std::string>{": Element 'lblTitle' not found in xml"});
    EXPECT_EQ(p.btnCancel, nullptr);
}

}  // namespace
