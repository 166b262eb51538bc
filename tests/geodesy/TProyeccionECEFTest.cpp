/*
 * Checks the conversion between geographic degrees and Earth-centred XYZ metres, on the WGS 84
 * ellipsoid and on its sphere variant. Points built with Grados go through Grados_a_Proy and come
 * back through Proy_a_Grados, and are compared with an axis length or with the starting point. The
 * poles have cases of their own because the distance to the axis vanishes there. Each test makes
 * its own projection object.
 */
#include "geodesy/TProyeccionECEF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "AyudasProyeccion.h"
#include "IdiomaProyeccionesFixture.h"
#include "geodesy/TDatum.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kA = 6378137;  // WGS 84, datum 0
constexpr double kRf = 298.257223563;

class ProyeccionECEFTest : public IdiomaProyeccionesFixture {};

TEST_F(ProyeccionECEFTest, TheEllipsoidOfDatum0WhateverTheArgument)
{
    TProyeccionECEF p;
    EXPECT_EQ(p.tipo, kProyECEF);
    EXPECT_TRUE(p.metrico);
    EXPECT_FALSE(p.esfera);
    EXPECT_STREQ(p.Nombre(), "ECEF");
    EXPECT_STREQ(p.Nombre_Largo(), "Earth Centered Proyection, XYZ");
    EXPECT_TRUE(p.Usable_Coordenadas());
    EXPECT_TRUE(p.Admite_Uso(1));

    vector3D v;
    // Longitude 0, latitude 0 lies on the X axis, so x is the semi-major axis itself. Getting WGS
    // 84's value although ed50 was passed shows the datum argument has no effect.
    ASSERT_TRUE(p.Grados_a_Proy(Grados(0, 0, 0), v, ed50));
    EXPECT_EQ(v.x, kA);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.z, 0);
    // Starts at 5 in the three fields, so the zeros below show that each was written. Index 999 is
    // accepted for the same reason as ed50 above.
    TPuntoGrados g = Grados(5, 5, 5);
    ASSERT_TRUE(p.Proy_a_Grados(v, g, 999));
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(g.altitud, 0);

    TProyeccionECEF s(true);
    EXPECT_EQ(s.tipo, kProyECEF_Esfera);
    // On the sphere the pole is a full kA from the centre; the ellipsoid would give about 6356752
    // m. The cosine of 90 degrees is not quite zero in doubles, hence the tolerance on x.
    ASSERT_TRUE(s.Grados_a_Proy(Grados(30, 90, 0), v, 0));
    EXPECT_EQ(v.z, kA);
    EXPECT_NEAR(v.x, 0, 1e-6);

    std::unique_ptr<TProyeccionVirtual> c(s.Clona());
    EXPECT_EQ(c->tipo, kProyECEF_Esfera);
    EXPECT_TRUE(static_cast<TProyeccionECEF*>(c.get())->esfera);
}

TEST_F(ProyeccionECEFTest, HeightsNearAndAtThePoles)
{
    // The polar semi-axis, a * (1 - 1/rf), about 6356752.3 m. A point at this z on the axis has
    // height zero.
    const double b = kA * (1 - 1 / kRf);
    TProyeccionECEF p;
    struct Caso {
        double x, y, z;
        double lat;
    };
    const Caso casos[] = {
        {0, 0, b, 90},
        {0, 0, -b, -90},
        {0.001, 0, b, 90},
        {0, -0.001, -b, -90},
    };
    // With x and y both zero, the distance to the axis is zero and cannot serve as a divisor; the
    // cases 1 mm away test the neighbourhood of that limit.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.z);
        TPuntoGrados g;
        ASSERT_TRUE(p.Proy_a_Grados(vector3D(c.x, c.y, c.z), g, 0));
        // 1 mm from the axis is 9e-9 degrees from the pole.
        EXPECT_NEAR(g.y, c.lat, 1e-8);
        EXPECT_NEAR(g.altitud, 0, 1e-4);
    }
    // Both ways, on either side of 45 degrees.
    for (double lat : {44.9, 45.0, 45.1, 89.99999})
        for (double h : {-100.0, 0.0, 20000.0}) {
            SCOPED_TRACE(testing::Message() << lat << " " << h);
            vector3D v;
            // Latitude 89.99999 is about 1.1 m from the pole, and -100 puts the point below the
            // ellipsoid. The 1e-9 degree tolerance is about 0.1 mm on the ground.
            ASSERT_TRUE(p.Grados_a_Proy(Grados(-70, lat, h), v, 0));
            TPuntoGrados g;
            ASSERT_TRUE(p.Proy_a_Grados(v, g, 0));
            EXPECT_NEAR(g.x, -70, 1e-9);
            EXPECT_NEAR(g.y, lat, 1e-9);
            EXPECT_NEAR(g.altitud, h, 1e-4);
        }
}

TEST_F(ProyeccionECEFTest, NonFiniteValuesAnswerFalse)
{
    TProyeccionECEF p;
    vector3D v;
    TPuntoGrados g;
    EXPECT_FALSE(p.Grados_a_Proy(Grados(kNaN, 0), v, 0));
    // The height enters the XYZ values here, so a NaN height makes the whole conversion fail.
    EXPECT_FALSE(p.Grados_a_Proy(Grados(0, 0, kNaN), v, 0));
    EXPECT_FALSE(p.Proy_a_Grados(vector3D(kNaN, 0, 0), g, 0));
    EXPECT_FALSE(p.Proy_a_Grados(vector3D(1e6, 0, std::numeric_limits<double>::infinity()), g, 0));
}

}  // namespace
