/*
 * Checks the UTM projection, whose state is a zone number, a band letter and a hemisphere flag,
 * and the automatic variant that starts with no zone. The tests set that state through the
 * constructor, text words, a zone object or a position, then send points forward and back.
 * Expected coordinates come mostly from calling the free conversion functions with the same zone,
 * so many comparisons are exact rather than approximate. A zone has to be chosen before any point
 * is projected: with zone 0 the conversions answer false.
 */
#include "geodesy/TProyeccionUTM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "AyudasProyeccion.h"
#include "IdiomaProyeccionesFixture.h"
#include "geodesy/TDatum.h"
#include "geodesy/TRectCoord.h"
#include "geodesy/UTM.h"
#include "support/Puntos.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class ProyeccionUTMTest : public IdiomaProyeccionesFixture {};

TEST_F(ProyeccionUTMTest, ConstructionNamesAndDescription)
{
    TProyeccionUTM p(31, false);
    EXPECT_EQ(p.tipo, kProyUTM);
    EXPECT_TRUE(p.metrico);
    EXPECT_EQ(p.zona.huso, 31);
    // The constructor receives no latitude, so the letter tells the hemisphere only: 'D' for south
    // and, further down, 'T' for north.
    EXPECT_EQ(p.zona.banda, 'D');
    EXPECT_FALSE(p.norte);
    EXPECT_STREQ(p.Nombre(), "UTM");
    EXPECT_STREQ(p.Nombre_Largo(), "Universal Transverse Mercator");
    EXPECT_TRUE(p.Usable_Coordenadas());
    EXPECT_TRUE(p.Admite_Uso(2));
    EXPECT_TRUE(p.Tiene_Zona());
    EXPECT_TRUE(p.Tiene_Hemisferio());
    DString d;
    EXPECT_STREQ(p.Descripcion(d).c_str(), "Universal Transverse Mercator Zone 31 South");
    TProyeccionUTM n(5, true);
    EXPECT_EQ(n.zona.banda, 'T');
    EXPECT_STREQ(n.Descripcion(d).c_str(), "Universal Transverse Mercator Zone 5");

    DString t;
    n.Parametros_a_Texto(t);
    EXPECT_STREQ(t.c_str(), "5,N,");
    // The text is appended, not replaced: t still holds "5,N," from the first call and ends as
    // "5,N,31,S,". A caller that wants one projection's text must start from an empty string.
    p.Parametros_a_Texto(t);
    EXPECT_STREQ(t.c_str(), "5,N,31,S,");

    VectorP<TParamProy> params(5, 5, true);
    p.Obten_Parametros(params, 1);
    ASSERT_EQ(params.Num(), 2);
    EXPECT_EQ(params[0].tipo, kParamByte);
    // The entries point into the projection's own fields, so whoever edits through them changes p
    // directly, and p must outlive the list.
    EXPECT_EQ(params[0].byte, &p.zona.huso);
    EXPECT_EQ(params[0].limite_inf, 1);
    EXPECT_EQ(params[0].limite_sup, 60);
    EXPECT_STREQ(params[0].nombre.c_str(), "&Zone");
    EXPECT_EQ(params[1].tipo, kParamBool);
    EXPECT_EQ(params[1].booleano, &p.norte);
    EXPECT_STREQ(params[1].nombre.c_str(), "Northern hemisphere");
}

TEST_F(ProyeccionUTMTest, ParametersFromText)
{
    TProyeccionUTM p(31, true);
    // Zone 0 keeps a zone already chosen, and its hemisphere.
    EXPECT_TRUE(p.Texto_a_Parametros(Palabras({"0", "0", "S"})));
    EXPECT_EQ(p.zona.huso, 31);
    EXPECT_TRUE(p.norte);
    // Word 0 is skipped, word 1 is the zone and word 2 the hemisphere.
    EXPECT_TRUE(p.Texto_a_Parametros(Palabras({"0", "30", "S"})));
    EXPECT_EQ(p.zona.huso, 30);
    EXPECT_FALSE(p.norte);
    // A southern zone read from text gets 'G', while the constructor gives 'D'. Code that needs
    // the hemisphere should therefore not compare against one fixed letter.
    EXPECT_EQ(p.zona.banda, 'G');
    EXPECT_TRUE(p.Texto_a_Parametros(Palabras({"0", "29", "north"})));
    EXPECT_TRUE(p.norte);
    EXPECT_EQ(p.zona.banda, 'T');
    // Without word 2 the hemisphere stays.
    EXPECT_TRUE(p.Texto_a_Parametros(Palabras({"0", "28"})));
    EXPECT_EQ(p.zona.huso, 28);
    EXPECT_TRUE(p.norte);
    // Too few words, and zones no byte of 1..60 holds: false, nothing changed.
    for (const char* z : {"61", "300", "-1", "-200"}) {
        SCOPED_TRACE(z);
        EXPECT_FALSE(p.Texto_a_Parametros(Palabras({"0", z, "S"})));
        EXPECT_EQ(p.zona.huso, 28);
        EXPECT_TRUE(p.norte);
    }
    EXPECT_FALSE(p.Texto_a_Parametros(Palabras({"0"})));
    EXPECT_TRUE(p.Texto_a_Parametros(Palabras({"0", "60", "s"})));
    EXPECT_EQ(p.zona.huso, 60);
    EXPECT_FALSE(p.norte);

    // Zone 0 stays valid for an object that has none.
    TProyeccionDefault a;
    // Unlike the object above that already had zone 31, this one has nothing to keep, so the S is
    // taken although the zone stays 0.
    EXPECT_TRUE(a.Texto_a_Parametros(Palabras({"19", "0", "S"})));
    EXPECT_EQ(a.zona.huso, 0);
    EXPECT_FALSE(a.norte);
}

TEST_F(ProyeccionUTMTest, ProjectsInItsZoneAndBand)
{
    TProyeccionUTM p(31, true);
    p.Inicializa();
    vector3D v(0, 0, 77);
    // A point west of the zone stays in zone 31.
    ASSERT_TRUE(p.Grados_a_Proy(Grados(-1, 45), v, 0));
    TPuntoUTM u;
    DString error;
    const TZonaUTM z31(31, 'T');
    ASSERT_TRUE(Grados_a_UTM(Grados(-1, 45), u, 0, 0, error, &z31));
    EXPECT_EQ(v.x, u.x);
    EXPECT_EQ(v.y, u.y);
    // The forward step writes x and y; z keeps the 77 it held before the call.
    EXPECT_EQ(v.z, 77);

    TPuntoGrados g = Grados(0, 0, 123);
    ASSERT_TRUE(p.Proy_a_Grados(v, g, 0));
    EXPECT_NEAR(g.x, -1, 1e-7);
    EXPECT_NEAR(g.y, 45, 1e-7);
    // The UTM point has no altitude; the caller's is kept.
    EXPECT_EQ(g.altitud, 123);

    // The southern hemisphere carries the false northing.
    TProyeccionUTM s(31, false);
    s.Inicializa();
    ASSERT_TRUE(s.Grados_a_Proy(Grados(3, -10), v, 0));
    // Ten degrees south is roughly 1,100 km from the equator, so with the 10,000,000 m false
    // northing y comes out near 8,900,000. Without it y would be negative.
    EXPECT_GT(v.y, 8000000);
    ASSERT_TRUE(s.Proy_a_Grados(v, g, 0));
    EXPECT_NEAR(g.y, -10, 1e-8);

    // On the datum given: no datum shift.
    ASSERT_TRUE(p.Grados_a_Proy(Grados(2, 45), v, ed50));
    // Source and target datum are both ed50, so the expected value contains no shift either.
    ASSERT_TRUE(Grados_a_UTM(Grados(2, 45), u, ed50, ed50, error, &z31));
    EXPECT_EQ(v.y, u.y);

    // No zone, no projection.
    TProyeccionUTM sin(0, true);
    // Both directions must refuse zone 0, since there is no central meridian to measure from.
    EXPECT_FALSE(sin.Grados_a_Proy(Grados(2, 45), v, 0));
    EXPECT_FALSE(sin.Proy_a_Grados(vector3D(500000, 5000000, 0), g, 0));
    EXPECT_FALSE(p.Grados_a_Proy(Grados(kNaN, 45), v, 0));
}

TEST_F(ProyeccionUTMTest, ZonesAndBands)
{
    TProyeccionUTM p(31, true);
    // Setting a zone object keeps its letter as given and derives the hemisphere from it: 'H'
    // comes before 'N', so norte turns false.
    p.Set_Zona(TZonaUTM(20, 'H'));
    EXPECT_EQ(p.zona.huso, 20);
    EXPECT_EQ(p.zona.banda, 'H');
    EXPECT_FALSE(p.norte);
    TZonaUTM z;
    p.Get_Zona(z);
    EXPECT_EQ(z.huso, 20);
    EXPECT_EQ(z.banda, 'H');
    // A band byte of 0 reads as 'T' or 'D' by hemisphere.
    p.zona.banda = 0;
    p.Get_Zona(z);
    EXPECT_EQ(z.banda, 'D');
    p.norte = true;
    p.Get_Zona(z);
    EXPECT_EQ(z.banda, 'T');

    // Longitude comes first. (2.35 + 180) / 6 is 30.39, which gives zone 31, and latitude 48.85
    // lies in band U, from 48 to 56. The second place works the same way: 121.6 / 6 is 20.27, so
    // zone 21, and -34.6 lies in H.
    p.Set_Zona_Auto(Coord(2.35, 48.85));
    EXPECT_EQ(p.zona.huso, 31);
    EXPECT_EQ(p.zona.banda, 'U');
    EXPECT_TRUE(p.norte);
    p.Set_Zona_Auto(Coord(-58.4, -34.6));
    EXPECT_EQ(p.zona.huso, 21);
    EXPECT_EQ(p.zona.banda, 'H');
    EXPECT_FALSE(p.norte);
    // A position that does not convert changes nothing.
    p.Set_Zona_Auto(Coord(kNaN, 10));
    EXPECT_EQ(p.zona.huso, 21);

    // The band of a projected point follows its northing and the hemisphere.
    TPuntoProy q;
    // p is southern with zone 21 at this point, left so by the calls above. Northing 6,000,000
    // then means 4,000,000 m south of the equator, not 6,000,000 m north of it.
    ASSERT_TRUE(p.Proy_a_PuntoProy(vector3D(400000, 6000000, 12), q, 0));
    EXPECT_EQ(q.tipo, kProyUTM);
    EXPECT_EQ(q.zona.huso, 21);
    TZonaUTM banda;
    banda.Set_Banda_Norte(6000000, false);
    EXPECT_EQ(q.zona.banda, banda.banda);
    EXPECT_EQ(q.x, 400000);
    EXPECT_EQ(q.y, 6000000);
    EXPECT_EQ(q.altitud, 12);

    TRectCoord r;
    TPuntoCoord a = Coord(-170, 10), b = Coord(170, 20);
    r.p1 = TPuntoProy(a);
    r.p2 = TPuntoProy(b);
    r.valido = 1;
    TProyeccionUTM z31(31, true);
    // Zone 31 has its central meridian at 31 * 6 - 183 = 3 degrees. The rectangle is cut to 90.5
    // degrees on each side: 3 - 90.5 = -87.5 and 3 + 90.5 = 93.5.
    z31.Recorta_Rect(r);
    EXPECT_EQ(r.p1.x, -87.5);
    EXPECT_EQ(r.p2.x, 93.5);
}

TEST_F(ProyeccionUTMTest, GridReferences)
{
    TProyeccionUTM p(31, true);
    p.Inicializa();
    TPuntoProyZona ref;
    ASSERT_TRUE(p.Proy_a_Referencia(vector3D(430000, 4580000, 9), ref));
    EXPECT_EQ(ref.x, 430000);
    EXPECT_EQ(ref.y, 4580000);
    EXPECT_STREQ(ref.zona.c_str(), "31T");
    EXPECT_TRUE(ref.norte);

    // The object's zone and hemisphere: copied.
    ref.z = 44;
    vector3D v;
    ASSERT_TRUE(p.Referencia_a_Proy(ref, v));
    EXPECT_EQ(v.x, 430000);
    EXPECT_EQ(v.y, 4580000);
    EXPECT_EQ(v.z, 44);

    // Another zone: re-expressed in the object's.
    ref.zona = "30T";
    ref.x = 700000;
    ASSERT_TRUE(p.Referencia_a_Proy(ref, v));
    TPuntoUTM u = Utm(700000, 4580000, 30, 'T');
    DString error;
    ASSERT_TRUE(TPuntoUTM::Cambia_Zona(u, TZonaUTM(31, 'T'), error));
    EXPECT_EQ(v.x, u.x);
    EXPECT_EQ(v.y, u.y);
    // The point lies 200 km east of zone 30's meridian at -3, which is still west of zone 31's
    // meridian at 3. Its easting in zone 31 is therefore below the 500,000 of the central
    // meridian.
    EXPECT_LT(v.x, 500000);

    // The other hemisphere of the same zone: the northing in the object's form.
    ref.zona = "31G";
    ref.norte = false;
    ref.x = 430000;
    ref.y = 9000000;
    ASSERT_TRUE(p.Referencia_a_Proy(ref, v));
    EXPECT_EQ(v.x, 430000);
    // A northern object counts from the equator without the false northing: 9,000,000 - 10,000,000
    // = -1,000,000. The negative value keeps the axis continuous across the equator.
    EXPECT_EQ(v.y, -1000000);
}

TEST_F(ProyeccionUTMTest, UTMPointsOnTheCurrentDatumSkipLatitudeAndLongitude)
{
    TProyeccionUTM p(31, true);
    p.Inicializa();
    TPuntoProy q;
    q.Set_UTM(Utm(700000, 4580000, 30, 'T'));
    vector3D v(0, 0, 5);
    // Datum -1 selects the current datum, which allows the direct change of zone. The result must
    // match Cambia_Zona exactly.
    ASSERT_TRUE(p.PuntoProy_a_Proy(q, v, -1));
    TPuntoUTM u = Utm(700000, 4580000, 30, 'T');
    DString error;
    ASSERT_TRUE(TPuntoUTM::Cambia_Zona(u, TZonaUTM(31, 'T'), error));
    EXPECT_EQ(v.x, u.x);
    EXPECT_EQ(v.y, u.y);

    // Its own zone is copied, the northing in the object's form.
    q.Set_UTM(Utm(430000, 4580000, 31, 'T'));
    ASSERT_TRUE(p.PuntoProy_a_Proy(q, v, -1));
    EXPECT_EQ(v.x, 430000);
    EXPECT_EQ(v.y, 4580000);
    q.Set_UTM(Utm(430000, 9000000, 31, 'K'));
    ASSERT_TRUE(p.PuntoProy_a_Proy(q, v, -1));
    // Band 'K' is southern and p is northern, so the same subtraction of 10,000,000 applies.
    EXPECT_EQ(v.y, -1000000);

    // Another datum goes through latitude/longitude, and zone 0 refuses the shortcut.
    q.Set_UTM(Utm(430000, 4580000, 31, 'T'));
    ASSERT_TRUE(p.PuntoProy_a_Proy(q, v, 0));
    // The trip to degrees and back rounds, hence a tolerance of a millimetre instead of equality.
    EXPECT_NEAR(v.x, 430000, 1e-3);
    EXPECT_NEAR(v.y, 4580000, 1e-3);
    TProyeccionUTM sin(0, true);
    EXPECT_FALSE(sin.PuntoProy_a_Proy(q, v, -1));

    // Latitude/longitude points go through slot 5.
    TPuntoProy g(Coord(-1, 45));
    ASSERT_TRUE(p.PuntoProy_a_Proy(g, v, -1));
    vector3D w;
    ASSERT_TRUE(p.Grados_a_Proy(Grados(-1, 45), w, -1));
    EXPECT_EQ(v.x, w.x);
}

TEST_F(ProyeccionUTMTest, ClonesKeepTheZoneAndHemisphere)
{
    TProyeccionUTM p(31, true);
    p.Set_Zona(TZonaUTM(33, 'H'));
    std::unique_ptr<TProyeccionVirtual> c(p.Clona());
    auto* u = dynamic_cast<TProyeccionUTM*>(c.get());
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->tipo, kProyUTM);
    EXPECT_EQ(u->zona.huso, 33);
    // The letter is not carried over: p has 'H', but the copy gets the 'D' that the constructor
    // gives a southern zone. Mismos_Parametros still finds them equal, as zone number and
    // hemisphere agree.
    EXPECT_EQ(u->zona.banda, 'D');
    EXPECT_FALSE(u->norte);
    EXPECT_TRUE(TProyeccionVirtual::Mismos_Parametros(p, *u));
    TProyeccionUTM z30(30, true), z31(31, true);
    EXPECT_FALSE(TProyeccionVirtual::Mismos_Parametros(z30, z31));
}

class ProyeccionDefaultTest : public IdiomaProyeccionesFixture {};

TEST_F(ProyeccionDefaultTest, AUTMWhoseZoneItsUserSets)
{
    TProyeccionDefault p;
    EXPECT_EQ(p.tipo, kProyDefault);
    EXPECT_EQ(p.zona.huso, 0);
    EXPECT_TRUE(p.norte);
    EXPECT_STREQ(p.Nombre(), "Automatic");
    EXPECT_STREQ(p.Nombre_Largo(), "Automatic UTM");
    EXPECT_FALSE(p.Usable_Coordenadas());
    EXPECT_TRUE(p.Admite_Uso(0));
    EXPECT_FALSE(p.Admite_Uso(1));
    VectorP<TParamProy> params(5, 5, true);
    // Mode 1 lists nothing and mode 0 lists zone and hemisphere, in step with Admite_Uso, which
    // accepts 0 and refuses 1.
    p.Obten_Parametros(params, 1);
    EXPECT_EQ(params.Num(), 0);
    p.Obten_Parametros(params, 0);
    EXPECT_EQ(params.Num(), 2);

    // (151.2 + 180) / 6 is 55.2, so zone 56. This call must come before the projection below,
    // because the object was built with zone 0.
    p.Set_Zona_Auto(Coord(151.2, -33.9));
    EXPECT_EQ(p.zona.huso, 56);
    EXPECT_FALSE(p.norte);
    vector3D v;
    ASSERT_TRUE(p.Grados_a_Proy(Grados(151.2, -33.9), v, -1));
    EXPECT_GT(v.y, 6000000);

    // The copy keeps the zone and the hemisphere, so that it projects as the original does.
    std::unique_ptr<TProyeccionVirtual> c(p.Clona());
    auto* d = dynamic_cast<TProyeccionDefault*>(c.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->tipo, kProyDefault);
    EXPECT_EQ(d->zona.huso, 56);
    EXPECT_FALSE(d->norte);
    // The letter is checked as well as the flag, since the two are stored separately and must
    // agree.
    EXPECT_TRUE(d->zona.Es_Sur());
    vector3D w;
    ASSERT_TRUE(d->Grados_a_Proy(Grados(151.2, -33.9), w, -1));
    EXPECT_EQ(w.y, v.y);
    EXPECT_TRUE(TProyeccionVirtual::Mismos_Parametros(p, *d));
}

}  // namespace
