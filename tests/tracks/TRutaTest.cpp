// The route element as the lower subsystems see it: an element of type 1 whose waypoints are its
// route points, in the route colour of the settings.
#include <gtest/gtest.h>

#include "base/TConfig.h"
#include "data/DatosFixture.h"
#include "tracks/TRuta.h"

using RutaTest = DatosFixture;

TEST_F(RutaTest, IsAnUnsavedType1ListOfItsOwnRoutePoints)
{
    Config->Colores.Rutas = 0x123456;
    TRuta r;
    EXPECT_EQ(r.Tipo_Obj(), TOG_RUTA);
    EXPECT_EQ(r.GetPadre(), nullptr);
    EXPECT_NE(r.Get_Flags() & TElementoGPS::kFlagNoGuardado, 0u);
    EXPECT_NE(r.Get_Flags() & TElementoGPS::kFlagVisible, 0u);
    EXPECT_EQ(r.route_points_owner, &r);
    EXPECT_EQ(r.colour, 0x123456);
    EXPECT_EQ(r.terrain_pending, 1);
    EXPECT_EQ(r.Num_Balizas(), 0);

    TBaliza* b = new TBaliza(nullptr);
    r.Anyade_Baliza(b, -1, false);
    EXPECT_EQ(&r[0], b);
    EXPECT_EQ(b->GetPadre(), &r);
}

TEST(Ruta, WithoutSettingsTakesTheDefaultColour)
{
    TConfig* motor = Config;
    Config = nullptr;
    TRuta r;
    Config = motor;
    EXPECT_EQ(r.colour, 0xFF0000);
}
