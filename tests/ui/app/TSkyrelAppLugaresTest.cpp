/*
 * Runs application commands through ExecuteCommand and checks the page each one leaves on top. The
 * chooser test follows a command from its source, through the opened page, back to the page
 * underneath when the chooser is cancelled. The routing test depends on order: the refusals come
 * first, then the road network is loaded and one command is tried again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LugaresFixture.h"
#include "data/TComandasVelantis.h"
#include "ui/app/TPageMenuChooseWithMap.h"
#include "ui/app/TPageMenuPOIS.h"
#include "ui/app/TPageMessageBox.h"
#include "ui/app/TPageRouteSimulator.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

namespace {

class LugaresCommands : public LugaresFixture {};

// 275 and 279: the map page with the command's display name, mode 0 (go) and 1 (home), the
// source command as its end command.
TEST_F(LugaresCommands, TheMapChooserOpensWithTheCommandsName)
{
    for (const int comanda : {int(Command_MovingMap_Choose_With_Map), int(Command_MovingMap_Choose_With_Map_2)}) {
        SCOPED_TRACE(comanda);
        // The sender is the bottom page, so the end command comes back to it and can be looked up
        // in its list of received commands.
        TPDAUIEngineCommand origen(fondo.get(), "origen");
        EXPECT_EQ(App().ExecuteCommand(comanda, &origen), 0);
        auto* p = Arriba<TPageMenuChooseWithMap>();
        ASSERT_NE(p, nullptr);
        DString nombre;
        NomComanda(TComandasVelantis(comanda), nombre);
        // Without this check, two empty strings would let the title comparisons below pass.
        EXPECT_FALSE(nombre.IsEmpty());
        EXPECT_STREQ(p->title.c_str(), nombre.c_str());
        EXPECT_STREQ(p->lblTitle->label.c_str(), nombre.c_str());
        EXPECT_EQ(p->mode, comanda == Command_MovingMap_Choose_With_Map ? 0 : 1);
        EXPECT_STREQ(p->endCommand.name.c_str(), "origen");
        p->RaiseCommand("cancel");
        Cierra_Pendientes();
        EXPECT_NE(std::find(fondo->comandos.begin(), fondo->comandos.end(), "origen"), fondo->comandos.end());
        // Emptied so that the second command cannot pass on the "origen" left by the first.
        fondo->comandos.clear();
    }
}

// 807 and 2508 without a routing map show the engine's routing-map line in a message box of
// kind 1 and 0; with the road network 807 opens the simulator.
TEST_F(LugaresCommands, TheRoutingPagesNeedARoutingMap)
{
    struct Caso {
        int comanda;
        int tipo;
    };
    for (const Caso& c : {Caso{Command_Rutas_Simulador, TPageMessageBox::kAviso},
                          Caso{Command_MovingMap_POIs, TPageMessageBox::kInformacion}}) {
        SCOPED_TRACE(c.comanda);
        EXPECT_EQ(App().ExecuteCommand(c.comanda, nullptr), 0);
        auto* caja = Arriba<TPageMessageBox>();
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(caja->kind, c.tipo);
        EXPECT_STREQ(caja->text.c_str(), App().engine.Get_Idioma_Movingmap(105));
        EXPECT_EQ(Arriba<TPageRouteSimulator>(), nullptr);
        Solo_Fondo();
        // The test frees the box itself, once Solo_Fondo has run and the last check on it is done.
        delete caja;
    }
    // Must follow the loop, whose cases need the routing map to be absent.
    Con_Carreteras();
    EXPECT_EQ(App().ExecuteCommand(Command_Rutas_Simulador, nullptr), 0);
    auto* simulador = Arriba<TPageRouteSimulator>();
    ASSERT_NE(simulador, nullptr);
    Solo_Fondo();
    delete simulador;
}

}  // namespace
