/*
 * Checks the latitude/longitude projection in its two modes: degrees passed through unchanged, or
 * metres on an equirectangular grid once Set_Metros(true) is called. The mode is held in metrico,
 * which changes the conversions, the scale factors and the parameter comparison. A second class,
 * TProyeccionLatLonGrados, reports the same type and clones into the plain one. The tests switch
 * modes on one object, so the order of the calls within a test matters.
 */
#include "geodesy/TProyeccionGeografica.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "AyudasProyeccion.h"
#include "IdiomaProyeccionesFixture.h"
#include "geodesy/TDatum.h"
#include "support/Puntos.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class ProyeccionLatLonTest : public IdiomaProyeccionesFixture {};

TEST_F(ProyeccionLatLonTest, DegreesPassThroughAndMetresAreAnEquirectangularGrid)
{
    TProyeccionLatLon p;
    EXPECT_EQ(p.tipo, kProyLatLon);
    EXPECT_FALSE(p.metrico);
    EXPECT_STREQ(p.Nombre(), "Lat/Long");
    EXPECT_STREQ(p.Nombre_Largo(), "Latitude/Longitude");
    EXPECT_TRUE(p.Usable_Coordenadas());
    EXPECT_TRUE(p.Admite_Uso(3));
    DString d;
    EXPECT_STREQ(p.Descripcion(d).c_str(), "Latitude/Longitude degrees");

    vector3D v;
    ASSERT_TRUE(p.Grados_a_Proy(Grados(2.5, -41.25, 800), v, 0));
    EXPECT_EQ(v.x, 2.5);
    EXPECT_EQ(v.y, -41.25);
    EXPECT_EQ(v.z, 800);

    p.Set_Metros(true);
    EXPECT_TRUE(p.metrico);
    // One degree is 6378137 * pi / 180 = 111319.49 m on both axes: the grid does not shrink x with
    // latitude.
    ASSERT_TRUE(p.Grados_a_Proy(Grados(1, 1, 5), v, 0));
    EXPECT_NEAR(v.x, 111319.49, 0.005);
    EXPECT_NEAR(v.y, 111319.49, 0.005);
    TPuntoGrados g;
    ASSERT_TRUE(p.Proy_a_Grados(v, g, 0));
    EXPECT_DOUBLE_EQ(g.x, 1);
    EXPECT_DOUBLE_EQ(g.y, 1);
    EXPECT_EQ(g.altitud, 5);
    // On the current datum's axis.
    Actual(ed50);
    // Datum -1 stands for the current one, so Actual(ed50) must come first. The degree then
    // measures 111323.87 m, from the axis 6378388.
    ASSERT_TRUE(p.Grados_a_Proy(Grados(1, 1), v, -1));
    EXPECT_DOUBLE_EQ(v.x, 6378388 * 3.14159265358979323846 / 180);

    // The object is still in metres here, where a datum is needed for the axis length; 999 is not
    // in the table.
    EXPECT_FALSE(p.Grados_a_Proy(Grados(1, 1), v, 999));
    EXPECT_FALSE(p.Grados_a_Proy(Grados(kNaN, 1), v, 0));
    EXPECT_FALSE(p.Proy_a_Grados(vector3D(0, kNaN, 0), g, 0));
}

TEST_F(ProyeccionLatLonTest, ScaleFactors)
{
    TProyeccionLatLon p;
    double kx = 0, ky = 0;
    // In degrees mode the factors are metres per degree, with kx reduced by cos(60) = 0.5:
    // 111323.87 * 0.5 = 55661.94. In metres mode below, only the cosine is left.
    ASSERT_TRUE(p.Factor_Escala(Coord(10, 60), kx, ky));
    EXPECT_NEAR(kx, 55661.94, 0.005);
    EXPECT_EQ(ky, 111323.87156969607);
    p.Set_Metros(true);
    ASSERT_TRUE(p.Factor_Escala(Coord(10, 60), kx, ky));
    EXPECT_NEAR(kx, 0.5, 1e-15);
    EXPECT_EQ(ky, 1);
}

TEST_F(ProyeccionLatLonTest, TheTwinClonesAsTheLatLonClassAndParametersListTheMetres)
{
    TProyeccionLatLonGrados twin;
    EXPECT_EQ(twin.tipo, kProyLatLon);
    twin.Set_Metros(true);
    twin.datum_preferido = 4;
    // The clone keeps the metres option and the preferred datum but changes class. Code that holds
    // a clone therefore cannot tell the twin by dynamic_cast, nor by tipo.
    std::unique_ptr<TProyeccionVirtual> c(twin.Clona());
    EXPECT_EQ(c->tipo, kProyLatLon);
    EXPECT_EQ(dynamic_cast<TProyeccionLatLonGrados*>(c.get()), nullptr);
    ASSERT_NE(dynamic_cast<TProyeccionLatLon*>(c.get()), nullptr);
    EXPECT_TRUE(c->metrico);
    EXPECT_EQ(c->datum_preferido, 4);

    VectorP<TParamProy> params(5, 5, true);
    twin.Obten_Parametros(params, 1);
    EXPECT_EQ(params.Num(), 0);
    // The metres option is listed for argument 0 and not for 1; the first call left the list
    // empty, so the single entry comes from this one.
    twin.Obten_Parametros(params, 0);
    ASSERT_EQ(params.Num(), 1);
    EXPECT_EQ(params[0].tipo, kParamBool);
    // The entry points straight at the projection's field, so writing through it changes the
    // projection, and the list must not be used after twin is gone.
    EXPECT_EQ(params[0].booleano, &twin.metrico);
    EXPECT_STREQ(params[0].nombre.c_str(), "Meters");

    TProyeccionLatLon grados;
    // Equality follows the metres option and not the class: the two differ while only twin is in
    // metres, and match once both are.
    EXPECT_FALSE(TProyeccionVirtual::Mismos_Parametros(twin, grados));
    grados.Set_Metros(true);
    EXPECT_TRUE(TProyeccionVirtual::Mismos_Parametros(twin, grados));
}

}  // namespace
