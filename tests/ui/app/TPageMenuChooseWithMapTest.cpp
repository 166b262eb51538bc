#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LugaresFixture.h"
#include "core/TCruzCursor.h"
#include "data/TComandasVelantis.h"
#include "ui/app/TGadgetVisor2D.h"
#include "ui/app/TPageMenuChooseWithMap.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

namespace {

class ChooseWithMapPage : public LugaresFixture {};

// Load: the title, the map view inside its box, OK disabled, the viewer picking positions over
// a flat map with the key cursor on; cancel puts the cursor, the state and the tilted view back
// as they were, for each of the four starting states.
TEST_F(ChooseWithMapPage, TheKeyCursorAndTheTiltComeBackAsTheyWere)
{
    for (const bool cursor : {false, true}) {
        for (const bool inclinada : {false, true}) {
            SCOPED_TRACE(std::to_string(cursor) + " " + std::to_string(inclinada));
            if (cursor) visor->Cruz_Centro().Centra(visor->dc_vista);
            else visor->Cruz_Centro().valido = 0;
            ASSERT_EQ(visor->Cruz_Centro().valido != 0, cursor);
            visor->dc_vista.modo = inclinada ? 1 : 0;
            App().ejecutadas.clear();
            App().responde = [](int) { return 1; };
            TPageMenuChooseWithMap p(&App(), DString("Pick"), TPageMenuChooseWithMap::kModoDevuelve);
            Muestra(p);
            EXPECT_STREQ(p.lblTitle->label.c_str(), "Pick");
            ASSERT_NE(p.visor2D, nullptr);
            EXPECT_EQ(p.visor2D->parent, p.boxGadgetVisor2D);
            EXPECT_EQ(p.visor2D->flex, 1);
            EXPECT_FALSE(p.btnOk->enabled);
            EXPECT_EQ(p.vistaInclinadaAlCargar, inclinada);
            EXPECT_EQ(visor->estado, kEstadoEligePosicion);
            EXPECT_EQ(visor->dc_vista.modo, 0) << "the picking state shows a flat map";
            EXPECT_TRUE(visor->Cruz_Centro().valido);
            EXPECT_TRUE(motor->cajas.empty());
            Tecla(27);
            EXPECT_EQ(p.closing, 1);
            EXPECT_EQ(p.resultCode, 0);
            EXPECT_EQ(visor->estado, kEstadoNormal);
            EXPECT_EQ(visor->Cruz_Centro().valido != 0, cursor);
            EXPECT_EQ(App().ejecutadas, inclinada ? std::vector<int>{Command_MovingMap_269} : std::vector<int>{});
            App().responde = nullptr;
            Cierra_Pendientes(&p);
        }
    }
}

// The picked point's address: the street, then ", " and the house number unless it is -1;
// without a position OK stays disabled and the label as it was.
TEST_F(ChooseWithMapPage, ThePickedPointShowsItsStreetAndNumber)
{
    TPageMenuChooseWithMap p(&App(), DString(), TPageMenuChooseWithMap::kModoDevuelve);
    Muestra(p);
    struct Caso {
        bool posicion;
        const char* calle;
        int numero;
        const char* esperado;
        bool ok;
    };
    const Caso casos[] = {
        {true, "Carrer Major", 12, "Carrer Major, 12", true},
        {true, "Carrer Major", -1, "Carrer Major", true},
        {true, "Carrer Major", 0, "Carrer Major, 0", true},
        {true, "", -1, "", true},
        {false, "Ignored", 5, "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        p.lblPosition->label = DString();
        visor->geocode_elegido = TGeoCode();
        visor->geocode_elegido.street = c.calle;
        visor->geocode_elegido.streetnum = c.numero;
        visor->posicion_elegida = c.posicion ? Punto(2.1, 41.4) : TPuntoCoord();
        if (!c.posicion) visor->posicion_elegida.latitud = 1000;
        p.RaiseCommand("coordSelected");
        EXPECT_STREQ(p.lblPosition->label.c_str(), c.esperado);
        EXPECT_EQ(p.btnOk->enabled, c.ok);
    }
}

// A pan runs the engine's pan with the elapsed time, marks the repaint quick and picks the
// point under the key cursor, which enables OK; a zoom runs the engine's zoom.
TEST_F(ChooseWithMapPage, PansPickThePointUnderTheCursor)
{
    struct Caso {
        const char* comando;
        int numero;
        bool elige;
    };
    const Caso casos[] = {
        {"moveMapLeft", Command_Vistas_Pan_Izquierda, true}, {"moveMapRight", Command_Vistas_Pan_Derecha, true},
        {"moveMapUp", Command_Vistas_Pan_Arriba, true},      {"moveMapDown", Command_Vistas_Pan_Abajo, true},
        {"zoomIn", Command_Vistas_101, false},               {"zoomOut", Command_Vistas_102, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comando);
        App().ejecutadas.clear();
        App().responde = [](int) { return 1; };
        TPageMenuChooseWithMap p(&App(), DString(), TPageMenuChooseWithMap::kModoDevuelve);
        Muestra(p);
        motor->quickRepaint = false;
        p.RaiseCommand(c.comando);
        EXPECT_EQ(App().ejecutadas, std::vector<int>{c.numero});
        EXPECT_EQ(motor->quickRepaint, c.elige);
        EXPECT_EQ(p.btnOk->enabled, c.elige);
        if (c.elige) {
            EXPECT_NEAR(p.direccion.posicion.longitud, visor->Cruz_Centro().posicion.longitud, 1e-9);
            EXPECT_NEAR(p.direccion.posicion.latitud, visor->Cruz_Centro().posicion.latitud, 1e-9);
        }
        App().responde = nullptr;
        p.RaiseCommand("cancel");
        Cierra_Pendientes(&p);
    }
}

// OK by mode: 0 goes to the point, 1 makes it the home, 2 leaves it to the opener; the point is
// of kind 2 and the page closes with 1.
TEST_F(ChooseWithMapPage, OkActsByMode)
{
    Posicion(Punto(2.05, 41.35));
    // The home comes last: it stays.
    for (const int modo : {2, 0, 1}) {
        SCOPED_TRACE(modo);
        TPageMenuChooseWithMap p(&App(), DString(), modo);
        Muestra(p);
        visor->MouseDown(120, 120, 1);
        visor->MouseUp(120, 120, 0);
        p.RaiseCommand("coordSelected");
        ASSERT_TRUE(p.btnOk->enabled);
        Toca(p.btnOk);
        EXPECT_EQ(p.closing, 1);
        EXPECT_EQ(p.resultCode, 1);
        EXPECT_EQ(p.direccion.tipo, 2);
        TGeoCode casa;
        const bool hay_casa = App().engine.GetGeocode(casa, GEOCODE_HOME);
        EXPECT_EQ(hay_casa, modo == 1);
        if (hay_casa) {
            EXPECT_NEAR(casa.posicion.longitud, p.direccion.posicion.longitud, 1e-9);
        }
        EXPECT_EQ(App().engine.Navegacion_Activada(), modo == 0);
        EXPECT_EQ(visor->estado, kEstadoNormal);
        Cierra_Pendientes(&p);
        visor->Cancela_Navegacion();
    }
}

}  // namespace
