/*
 * Checks TProyeccion, which holds one concrete projection plus a TAjusteProy of units, scale and
 * offset applied around it. Set_Tipo and Set_TM fill it, Copia clones it, and the conversions run
 * degrees through the projection and then through the adjustment, or the reverse. Get_Indice
 * stores distinct combinations in a shared registry, from which TProyeccionStock borrows without
 * owning. Calcula_Matriz_Proyecciones builds on those conversions to relate two grids. The fixture
 * swaps in its own projection list, but Registro_Proyecciones stays shared, so its tests avoid
 * assuming exact indexes for new entries.
 */
#include "geodesy/TProyeccion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DatumActualFixture.h"
#include "ProyeccionPrueba.h"
#include "base/Globals.h"
#include "base/RecordingLog.h"
#include "base/TUnidades.h"
#include "geodesy/TListaProyecciones.h"
#include "geodesy/TProyeccionGeografica.h"
#include "geodesy/TProyeccionMercator.h"
#include "geodesy/TProyeccionTransversalMercator.h"
#include "geodesy/TProyeccionUTM.h"
#include "geodesy/TRectCoord.h"
#include "support/RunTool.h"
#include "support/Puntos.h"

namespace {

// The identifier of the test grid standing in for a user projection file.
constexpr int kTipoUsuario = 100;

// The argument order is left, right, bottom, top, which differs from the left, bottom, right, top
// order of the TRectCoord rectangles in the neighbouring tests.
TRectIGd Rect(double left, double right, double bottom, double top)
{
    TRectIGd r;
    r.left = left;
    r.right = right;
    r.bottom = bottom;
    r.top = top;
    return r;
}

// An unchecked cast: the caller must already know that p holds a transverse Mercator.
TProyeccionTransversalMercator* TM(TProyeccion& p) { return static_cast<TProyeccionTransversalMercator*>(p.proyeccion); }

// An active transformation in metres with an offset.
void Offset(TProyeccion& p, double x, double y)
{
    // Writing the offset does not switch the adjustment on by itself; Calcula_Activo has to
    // follow, or the conversions ignore it.
    p.ajuste.offset = vector3D(x, y, 0);
    p.ajuste.Calcula_Activo();
}

// Compares exactly, with no tolerance, so that a fitted matrix that is merely close to the
// identity does not pass for one.
bool Es_Identidad(const TMatriz3& m)
{
    const TMatriz3 id;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (m.m[i][j] != id.m[i][j]) return false;
    return true;
}

// The current datum chosen per test, and a projection list of its own in place of the engine's:
// the real built-in classes and one test grid as a user file (type 100).
class Proyeccion : public DatumActualFixture {
protected:
    void SetUp() override
    {
        DatumActualFixture::SetUp();
        // Saved so that TearDown can put the engine's list back.
        previa = Lista_Proyecciones;
        lista = std::make_unique<TListaProyecciones>();
        // The built-in classes are kept, and the null last field means that no user files are
        // read.
        const TFabricasProyecciones sin_ficheros = {Fabricas_Proyecciones.clases, Fabricas_Proyecciones.num_clases,
                                                    nullptr};
        lista->Inicializa(sin_ficheros);
        usuario = new TProyeccionPrueba(kTipoUsuario, "User TM", "User TM");
        lista->Inserta_En(usuario);
        // Published last, once the list is filled. Set_Tipo looks through this global for the
        // listed types.
        Lista_Proyecciones = lista.get();
    }
    void TearDown() override
    {
        // The global goes back to the previous list before this one is destroyed, so it never
        // points at freed memory. The base fixture is undone last, in the reverse order of SetUp.
        Lista_Proyecciones = previa;
        lista.reset();
        DatumActualFixture::TearDown();
    }

    TListaProyecciones* previa = nullptr;
    std::unique_ptr<TListaProyecciones> lista;
    TProyeccionPrueba* usuario = nullptr;  // owned by lista
};

// ---- Factory, copy and state

TEST_F(Proyeccion, SetTipoMakesEveryBuiltInAndListedType)
{
    struct Caso {
        int id;
        int tipo;     // what Get_Tipo reports
        bool lista;   // a clone of the listed object
    };
    // Type 17 is the one that reports another number, 1. Types 21, 25 and 100 come from the list
    // and the rest from the built-in classes.
    const Caso casos[] = {{0, 0, false},   {1, 1, false},   {2, 2, false},   {3, 3, false},    {4, 4, false},
                          {5, 5, false},   {6, 6, false},   {7, 7, false},   {8, 8, false},    {9, 9, false},
                          {10, 10, false}, {11, 11, false}, {12, 12, false}, {14, 14, false},  {17, 1, false},
                          {18, 18, false}, {19, 19, false}, {21, 21, true},  {23, 23, false},  {24, 24, false},
                          {25, 25, true},  {kTipoUsuario, kTipoUsuario, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        TProyeccion p;
        ASSERT_TRUE(p.Set_Tipo(c.id));
        EXPECT_EQ(p.Get_Tipo(), c.tipo);
        EXPECT_TRUE(p.propia);
        if (c.lista) {
            // The instance gets a clone, so changing its parameters leaves the listed object
            // alone.
            EXPECT_NE(p.proyeccion, lista->Busca_Tipo(c.id));
            EXPECT_TRUE(TProyeccionVirtual::Mismos_Parametros(*p.proyeccion, *lista->Busca_Tipo(c.id)));
        }
    }
    const TProyeccionUTM* utm = nullptr;
    TProyeccion u;
    u.Set_Tipo(0);
    utm = static_cast<const TProyeccionUTM*>(u.proyeccion);
    EXPECT_EQ(utm->zona.huso, 0);
    EXPECT_TRUE(utm->norte);

    for (int id : {13, 15, 99, 101, -1}) {
        SCOPED_TRACE(id);
        TProyeccion p;
        // Starts from a valid type to show that a failed Set_Tipo empties the instance instead of
        // keeping the old projection.
        p.Set_Tipo(3);
        EXPECT_FALSE(p.Set_Tipo(id));
        EXPECT_TRUE(p.Vacia());
        EXPECT_EQ(p.Get_Tipo(), -1);
    }
}

TEST_F(Proyeccion, SetTipoKeepsAnObjectOfThatTypeAndReplacesTheTwinEachTime)
{
    TProyeccion p;
    EXPECT_EQ(p.Get_Tipo(), -1);
    // Get_Tipo never answers 17, so a request for 17 never matches the held object and builds a
    // new one each time.
    ASSERT_TRUE(p.Set_Tipo(17));
    EXPECT_EQ(p.Get_Tipo(), 1);
    p.Set_Metros(true);
    EXPECT_TRUE(p.En_Metros());
    ASSERT_TRUE(p.Set_Tipo(17));  // a new object: the metres option is gone
    EXPECT_FALSE(p.En_Metros());
    p.Set_Metros(true);
    const TProyeccionVirtual* antes = p.proyeccion;
    ASSERT_TRUE(p.Set_Tipo(1));  // the twin reports type 1 and is kept
    EXPECT_EQ(p.proyeccion, antes);
    EXPECT_TRUE(p.En_Metros());

    ASSERT_TRUE(p.Set_Tipo(3));
    TM(p)->param.lon0 = 10;
    antes = p.proyeccion;
    ASSERT_TRUE(p.Set_Tipo(3));
    // Asking again for the type already held keeps the same object, and with it the meridian set
    // above.
    EXPECT_EQ(p.proyeccion, antes);
    EXPECT_EQ(TM(p)->param.lon0, 10);
}

TEST_F(Proyeccion, SetTMGivesTheDefaultGridOnTheMeridian)
{
    TProyeccion p;
    // Starts as UTM so that Set_TM has to replace the object and not just set a field.
    p.Set_Tipo(kProyUTM);
    p.Set_TM(-3.5);
    ASSERT_EQ(p.Get_Tipo(), kProyTransversalMercator);
    EXPECT_EQ(TM(p)->param.lon0, -3.5);
    EXPECT_EQ(TM(p)->param.k0, 0.9996);
    EXPECT_EQ(TM(p)->param.falso_este, 500000);
}

TEST_F(Proyeccion, CopiaClonesAndRecomputesTheActiveFlag)
{
    TProyeccion a;
    a.Set_TM(9);
    a.ajuste.offset = vector3D(0.0005, 0, 0);
    // Set by hand to a value that the offset does not justify: 0.0005 is under the 0.001
    // threshold. The copy must work the flag out again and get false, while keeping the offset
    // itself.
    a.ajuste.activo = true;
    a.indice = 7;
    TProyeccion b;
    b.Copia(&a);
    ASSERT_FALSE(b.Vacia());
    EXPECT_NE(b.proyeccion, a.proyeccion);
    EXPECT_EQ(TM(b)->param.lon0, 9);
    EXPECT_FALSE(b.ajuste.activo);
    EXPECT_EQ(b.ajuste.offset.x, 0.0005);
    // The registry index 7 is not copied; the copy starts at 0 and looks up its own when asked.
    EXPECT_EQ(b.indice, 0);
    EXPECT_TRUE(TProyeccion::Igual(a, b));

    // Without a check for itself, Copia would release the object it is about to clone.
    b.Copia(&b);  // copying itself keeps it
    EXPECT_EQ(TM(b)->param.lon0, 9);
    const TProyeccion vacia;
    b.Copia(&vacia);
    EXPECT_TRUE(b.Vacia());
    a.Copia(nullptr);
    EXPECT_TRUE(a.Vacia());
}

TEST_F(Proyeccion, AnEmptyInstanceAnswersItsDefaults)
{
    TProyeccion p;
    // Starts filled in, so the zeros below show that an empty instance clears the zone instead of
    // leaving it alone.
    TZonaUTM z(30, 'T');
    p.Get_Zona(z);
    EXPECT_EQ(z.huso, 0);
    EXPECT_EQ(z.banda, 0);
    p.Set_Zona(TZonaUTM(31, 'T'));
    p.Set_Zona_Auto(Coord(3, 40));
    p.Set_Metros(true);
    // The setters have nothing to act on and do not create a projection.
    EXPECT_TRUE(p.Vacia());
    EXPECT_TRUE(p.En_Metros());
    double kx = 0, ky = 0;
    p.Factor_Escala(Coord(3, 40), kx, ky);
    EXPECT_EQ(kx, 1);
    EXPECT_EQ(ky, 1);
    DString d("old");
    EXPECT_STREQ(p.Descripcion(d, 0).c_str(), "");
    EXPECT_EQ(p.Get_Indice(), 0);
}

TEST(TAjusteProy, ActiveAndEqualWithinAThousandth)
{
    TAjusteProy a;
    EXPECT_FALSE(a.Calcula_Activo());
    struct Caso {
        int unidad, unidad2;
        double escala, ox, oy;
        bool activo;
    };
    const Caso casos[] = {{10, 10, 1, 0, 0, false},      {10, 10, 1.0009, 0.0009, -0.0009, false},
                          {14, 10, 1, 0, 0, true},       {10, 14, 1, 0, 0, true},
                          {10, 10, 1.002, 0, 0, true},   {10, 10, 1, 0.002, 0, true},
                          {10, 10, 1, 0, -0.002, true}};
    for (const Caso& c : casos) {
        TAjusteProy t;
        t.unidad = c.unidad;
        t.unidad2 = c.unidad2;
        t.escala = c.escala;
        // The z offset is 5 in every case, including the inactive ones, so it has no say in the
        // flag. Differences up to 0.0009 are ignored and 0.002 counts.
        t.offset = vector3D(c.ox, c.oy, 5);
        EXPECT_EQ(t.Calcula_Activo(), c.activo) << c.unidad << " " << c.escala << " " << c.ox;
        EXPECT_EQ(t.activo, c.activo);
    }

    TAjusteProy b, c;
    b.offset = vector3D(1000, 2000, 0);
    // The flag must be current before comparing: Igual goes by it first and looks at the values of
    // active adjustments.
    b.Calcula_Activo();
    c = b;
    c.offset = vector3D(1000.0009, 2000, 99);  // z is not compared
    EXPECT_TRUE(TAjusteProy::Igual(b, c));
    c.offset.y = 2000.002;
    EXPECT_FALSE(TAjusteProy::Igual(b, c));
    // One active and one inactive adjustment are never equal.
    EXPECT_FALSE(TAjusteProy::Igual(b, TAjusteProy()));
    // Puts back the matching values, so that the unit alone explains the next difference.
    c = b;
    c.unidad = 14;
    EXPECT_FALSE(TAjusteProy::Igual(b, c));
    TAjusteProy inactivas1, inactivas2;
    inactivas2.offset.x = 0.0005;  // neither active: equal whatever they hold
    EXPECT_TRUE(TAjusteProy::Igual(inactivas1, inactivas2));
}

// ---- Conversions

TEST_F(Proyeccion, AnEmptyInstanceConvertsNothing)
{
    const TProyeccion p;
    vector3D v;
    vector2D v2;
    TPuntoCoord c;
    TPuntoProy pp;
    TPuntoProyZona z;
    TRectCoord r;
    EXPECT_FALSE(p.Coord_a_Proy(Coord(3, 40), v, 0));
    EXPECT_FALSE(p.Coord_a_Proy2D(Coord(3, 40), v2, 0));
    EXPECT_FALSE(p.PuntoProy_a_Proy(TPuntoProy(Coord(3, 40)), v, 0));
    EXPECT_FALSE(p.Proy_a_Coord(vector3D(1, 2, 3), c, 0));
    EXPECT_FALSE(p.Proy2D_a_Coord(vector2D(1, 2), c, 0));
    EXPECT_FALSE(p.Proy_a_PuntoProy(vector3D(1, 2, 3), pp, 0));
    EXPECT_FALSE(p.Coord_a_Texto(Coord(3, 40), z, 0));
    EXPECT_FALSE(p.Texto_a_Coord(z, c, 0));
    EXPECT_FALSE(p.RectProy_a_RectCoord(Rect(0, 1, 0, 1), r));
}

TEST_F(Proyeccion, OffsetsAreSubtractedAndAddedBack)
{
    TProyeccion sin;
    sin.Set_TM(-3);
    TProyeccion con;
    con.Set_TM(-3);
    Offset(con, 1000, 2000);
    ASSERT_TRUE(con.ajuste.activo);

    const TPuntoCoord c = Coord(-2.5, 40.25, 650);
    vector3D bruto, v;
    ASSERT_TRUE(sin.Coord_a_Proy(c, bruto, 0));
    ASSERT_TRUE(con.Coord_a_Proy(c, v, 0));
    // The adjustment subtracts the offset after projecting, and the way back adds it before
    // unprojecting. A raw x of 542500 would read 541500.
    EXPECT_DOUBLE_EQ(v.x, bruto.x - 1000);
    EXPECT_DOUBLE_EQ(v.y, bruto.y - 2000);
    EXPECT_DOUBLE_EQ(v.z, 650);
    TPuntoCoord vuelta;
    ASSERT_TRUE(con.Proy_a_Coord(v, vuelta, 0));
    EXPECT_NEAR(vuelta.longitud, c.longitud, 1e-9);
    EXPECT_NEAR(vuelta.latitud, c.latitud, 1e-9);
    EXPECT_FLOAT_EQ(vuelta.altitud, 650);

    vector2D v2;
    ASSERT_TRUE(con.Coord_a_Proy2D(c, v2, 0));
    EXPECT_EQ(v2.x, v.x);
    EXPECT_EQ(v2.y, v.y);
    ASSERT_TRUE(con.Proy2D_a_Coord(v2, vuelta, 0));
    EXPECT_NEAR(vuelta.latitud, c.latitud, 1e-9);
    // A 2D point carries no height, so the way back gives zero and not the 650 of the original.
    EXPECT_EQ(vuelta.altitud, 0);

    // A point of another system goes through the same transformation.
    TPuntoProy pp(c);
    ASSERT_TRUE(con.PuntoProy_a_Proy(pp, v, 0));
    EXPECT_NEAR(v.x, bruto.x - 1000, 1e-6);
    EXPECT_NEAR(v.y, bruto.y - 2000, 1e-6);
    TPuntoProy atras;
    ASSERT_TRUE(con.Proy_a_PuntoProy(v, atras, 0));
    // Points come back as latitude/longitude, whatever grid they were read from.
    EXPECT_EQ(atras.tipo, kProyLatLon);
    EXPECT_NEAR(atras.x, c.longitud, 1e-9);
    EXPECT_NEAR(atras.y, c.latitud, 1e-9);
}

TEST_F(Proyeccion, TheScaleAppliesToAltitudesBothWays)
{
    TProyeccion p;
    p.Set_Tipo(kProyLatLon);
    // The scale multiplies heights on the way out and divides them on the way back: 100 becomes
    // 200 and then 100 again.
    p.ajuste.escala = 2;
    p.ajuste.Calcula_Activo();
    vector3D v;
    ASSERT_TRUE(p.Coord_a_Proy(Coord(3, 40, 100), v, 0));
    EXPECT_EQ(v.z, 200);
    TPuntoCoord c;
    ASSERT_TRUE(p.Proy_a_Coord(v, c, 0));
    EXPECT_EQ(c.altitud, 100);

    TPuntoProy pp(Coord(3, 40, 100));
    ASSERT_TRUE(p.PuntoProy_a_Proy(pp, v, 0));
    EXPECT_EQ(v.z, 200);
    TPuntoProy atras;
    ASSERT_TRUE(p.Proy_a_PuntoProy(v, atras, 0));
    EXPECT_EQ(atras.altitud, 100);

    // An inactive transformation scales nothing.
    p.ajuste.escala = 1.0005;
    p.ajuste.Calcula_Activo();
    ASSERT_TRUE(p.Coord_a_Proy(Coord(3, 40, 100), v, 0));
    EXPECT_EQ(v.z, 100);
}

TEST_F(Proyeccion, AUnitThatIsNoDistanceConvertsNothing)
{
    for (int unidad : {0, 20, 40, 99}) {
        SCOPED_TRACE(unidad);
        TProyeccion p;
        p.Set_TM(3);
        p.ajuste.unidad = unidad;
        // Changing one unit is enough to make the adjustment active, which is why the conversions
        // get as far as the unit and fail on it. The flag alone does not mean that the adjustment
        // is usable.
        ASSERT_TRUE(p.ajuste.Calcula_Activo());
        vector3D v;
        TPuntoCoord c;
        EXPECT_FALSE(p.Coord_a_Proy(Coord(3, 40), v, 0));
        EXPECT_FALSE(p.Proy_a_Coord(vector3D(500000, 4400000, 0), c, 0));
    }
}

TEST_F(Proyeccion, GridReferencesIgnoreTheTransformation)
{
    TProyeccion p;
    p.Set_Tipo(kProyUTM);
    p.Set_Zona(TZonaUTM(30, 'T'));
    Offset(p, 1000, 2000);
    const TPuntoCoord c = Coord(-3.7, 40.4);
    TPuntoProyZona ref;
    ASSERT_TRUE(p.Coord_a_Texto(c, ref, 0));
    vector3D bruto;
    TPuntoGrados g;
    c.A_Grados(g);
    // Calls the held projection directly, which bypasses the adjustment and gives the plain grid
    // values. The reference must match these and not the ones lowered by 1000 and 2000.
    ASSERT_TRUE(p.proyeccion->Grados_a_Proy(g, bruto, 0));
    EXPECT_NEAR(ref.x, bruto.x, 1e-6);
    EXPECT_NEAR(ref.y, bruto.y, 1e-6);
    EXPECT_TRUE(ref.norte);
    TPuntoCoord vuelta;
    // The reading direction skips the offset too; otherwise the point would come back more than 2
    // km away.
    ASSERT_TRUE(p.Texto_a_Coord(ref, vuelta, 0));
    EXPECT_NEAR(vuelta.longitud, c.longitud, 1e-8);
    EXPECT_NEAR(vuelta.latitud, c.latitud, 1e-8);
}

// A TM in feet with an offset of (1000, 2000) ft is PROJ's tmerc in feet with the false easting
// and northing lowered by 304.8 m and 609.6 m.
TEST_F(Proyeccion, FeetAndOffsetAgreeWithProj)
{
    // A machine without the tool fails the test instead of skipping it.
    if (!ToolExists("proj")) FAIL() << "proj is missing: install the Debian package proj-bin";
    TProyeccion p;
    p.Set_TM(-3.5);
    p.ajuste.unidad = UNI_PIE;
    p.ajuste.unidad2 = UNI_PIE;
    p.ajuste.offset = vector3D(1000, 2000, 0);
    ASSERT_TRUE(p.ajuste.Calcula_Activo());

    // PROJ receives the axis and flattening of datum 0, so both sides work on the same ellipsoid.
    const TDatum& d = *Lista_Datums->GetDatum(0);
    char op[300];
    // PROJ takes x_0 and y_0 in metres even when the output is in feet, hence 500000 - 304.8 =
    // 499695.2 for the 1000 ft offset.
    std::snprintf(op, sizeof op,
                  "+proj=tmerc +lat_0=0 +lon_0=-3.5 +k_0=0.9996 +x_0=%.1f +y_0=%.1f +units=ft +a=%.4f +rf=%.9f",
                  500000 - 304.8, -609.6, d.a, d.inv_f);
    const double puntos[][2] = {{-3.5, 40}, {-2.1, 43.2}, {-5.9, 36.5}, {-4.25, 0.5}, {-1, 55}};
    std::string entrada;
    for (const auto& q : puntos) entrada += std::to_string(q[0]) + " " + std::to_string(q[1]) + "\n";
    const std::vector<std::string> salida = RunTool(std::string("proj -f %.6f ") + op, entrada);
    // The loop pairs output lines with points by position, so the counts must agree before any
    // indexing.
    ASSERT_EQ(salida.size(), sizeof puntos / sizeof puntos[0]);
    for (size_t i = 0; i < salida.size(); ++i) {
        SCOPED_TRACE(salida[i]);
        double x = 0, y = 0;
        ASSERT_EQ(std::sscanf(salida[i].c_str(), "%lf %lf", &x, &y), 2);
        const TPuntoCoord c = Coord(puntos[i][0], puntos[i][1]);
        vector3D v;
        ASSERT_TRUE(p.Coord_a_Proy(c, v, 0));
        EXPECT_NEAR(v.x, x, 0.01);  // feet
        EXPECT_NEAR(v.y, y, 0.01);
        TPuntoCoord vuelta;
        ASSERT_TRUE(p.Proy_a_Coord(v, vuelta, 0));
        EXPECT_NEAR(vuelta.longitud, c.longitud, 1e-8);  // about 1 mm: the series' round trip
        EXPECT_NEAR(vuelta.latitud, c.latitud, 1e-8);
    }
}

// ---- Comparison and registry

TEST_F(Proyeccion, IgualComparesTypesAndParametersButNotTransformations)
{
    TProyeccion a, b, vacia1, vacia2;
    EXPECT_TRUE(TProyeccion::Igual(vacia1, vacia2));
    a.Set_TM(3);
    // An empty instance equals another empty one but no filled one, whichever side it is on.
    EXPECT_FALSE(TProyeccion::Igual(a, vacia1));
    EXPECT_FALSE(TProyeccion::Igual(vacia1, a));
    b.Set_TM(3);
    Offset(b, 1000, 2000);
    EXPECT_TRUE(TProyeccion::Igual(a, b));
    b.Set_TM(9);  // the central meridian is a parameter
    EXPECT_FALSE(TProyeccion::Igual(a, b));
    b.Set_Tipo(kProyMercator);
    EXPECT_FALSE(TProyeccion::Igual(a, b));
    TProyeccion bng1, bng2;  // fixed grids compare by type
    bng1.Set_Tipo(kProyTM_BNG);
    bng2.Set_Tipo(kProyTM_BNG);
    EXPECT_TRUE(TProyeccion::Igual(bng1, bng2));
}

TEST_F(Proyeccion, TheRegistryHandsOutOneIndexPerDistinctProjection)
{
    // A registry of its own, so the exact indexes below do not depend on what other tests have
    // registered.
    TRegistroProyecciones r;
    ASSERT_EQ(r.Num(), 3);
    EXPECT_EQ(r[0].proyeccion->tipo, kProyLatLon);
    EXPECT_EQ(r[1].proyeccion->tipo, kProyLatLon);
    EXPECT_EQ(r[2].proyeccion->tipo, kProyMercator);
    EXPECT_EQ(r.Capacity(), 5);
    EXPECT_EQ(r.Growth(), 5);

    TProyeccion latlon, merc, utm30, utm31, tm3, tm9, tm9_offset, usuario_tm;
    latlon.Set_Tipo(kProyLatLon);
    merc.Set_Tipo(kProyMercator);
    utm30.Set_Tipo(kProyUTM);
    utm30.Set_Zona(TZonaUTM(30, 'T'));
    utm31.Set_Tipo(kProyUTM);
    utm31.Set_Zona(TZonaUTM(31, 'T'));
    tm3.Set_TM(3);
    tm9.Set_TM(9);
    tm9_offset.Set_TM(9);
    Offset(tm9_offset, 1000, 2000);
    usuario_tm.Set_Tipo(kTipoUsuario);

    // Entry 0 is latitude/longitude too, but the search answers 1, which leaves 0 free to mean
    // none.
    EXPECT_EQ(r.Busca_o_Anyade(latlon.proyeccion, &latlon.ajuste), 1);
    EXPECT_EQ(r.Busca_o_Anyade(merc.proyeccion, nullptr), 2);
    EXPECT_EQ(r.Busca_o_Anyade(utm30.proyeccion, &utm30.ajuste), 3);  // the first one registered
    EXPECT_EQ(r.Busca_o_Anyade(utm31.proyeccion, &utm31.ajuste), 4);
    EXPECT_EQ(r.Busca_o_Anyade(utm31.proyeccion, &utm31.ajuste), 4);
    EXPECT_EQ(r.Busca_o_Anyade(tm3.proyeccion, &tm3.ajuste), 5);
    EXPECT_EQ(r.Busca_o_Anyade(tm9.proyeccion, &tm9.ajuste), 6);  // another central meridian
    // The same meridian as tm9 with an active offset is another entry, because the registry
    // compares adjustments while TProyeccion::Igual does not.
    EXPECT_EQ(r.Busca_o_Anyade(tm9_offset.proyeccion, &tm9_offset.ajuste), 7);
    EXPECT_EQ(r.Busca_o_Anyade(usuario_tm.proyeccion, nullptr), 8);
    // A null adjustment counts as an inactive one, so this finds the plain entry 6 and not 7.
    EXPECT_EQ(r.Busca_o_Anyade(tm9.proyeccion, nullptr), 6);
    EXPECT_EQ(r.Busca_o_Anyade(nullptr, nullptr), 0);
    ASSERT_EQ(r.Num(), 9);

    // Entries hold clones with the transformation and the parameter text.
    EXPECT_NE(r[6].proyeccion, tm9.proyeccion);
    EXPECT_EQ(r[7].ajuste.offset.x, 1000);
    EXPECT_TRUE(r[7].ajuste.activo);
    DString texto;
    tm9.proyeccion->Parametros_a_Texto(texto);
    EXPECT_TRUE(r[6].parametros == texto);

    // A null projection is refused and adds no entry.
    EXPECT_FALSE(r.Anyade(nullptr, nullptr));
    EXPECT_EQ(r.Num(), 9);
}

TEST_F(Proyeccion, GetIndiceRegistersOnceInTheEngineRegistry)
{
    ASSERT_NE(Registro_Proyecciones, nullptr);
    TProyeccion latlon;
    latlon.Set_Tipo(kProyLatLon);
    EXPECT_EQ(latlon.Get_Indice(), 1);
    EXPECT_EQ(latlon.indice, 1);

    TProyeccion tm;
    tm.Set_TM(-71.25);
    const uint16_t i = tm.Get_Indice();
    // The engine registry is shared by the tests of the program, so the exact index is unknown. It
    // cannot be below 3, since 0 to 2 are the built-in entries.
    EXPECT_GE(i, 3);
    const int num = Registro_Proyecciones->Num();
    EXPECT_EQ(tm.Get_Indice(), i);
    TProyeccion otra;
    otra.Set_TM(-71.25);
    EXPECT_EQ(otra.Get_Indice(), i);
    // An equal projection built separately gets the existing index, so the registry has not grown
    // since num was read.
    EXPECT_EQ(Registro_Proyecciones->Num(), num);

    // A new zone is another projection: the stored index is forgotten.
    TProyeccion utm;
    utm.Set_Tipo(kProyUTM);
    utm.Set_Zona(TZonaUTM(30, 'T'));
    const uint16_t i30 = utm.Get_Indice();
    utm.Set_Zona(TZonaUTM(30, 'T'));
    // Setting the zone it already has is no change, so the stored index is kept. A different zone
    // resets it to 0, and the next Get_Indice searches again.
    EXPECT_EQ(utm.indice, i30);
    utm.Set_Zona(TZonaUTM(31, 'T'));
    EXPECT_EQ(utm.indice, 0);
    const uint16_t i31 = utm.Get_Indice();
    EXPECT_NE(i31, i30);
    utm.Set_Zona_Auto(Coord(-3.7, 40.4));  // zone 30
    EXPECT_EQ(utm.Get_Indice(), i30);

    TProyeccion grados;
    grados.Set_Tipo(kProyLatLon);
    EXPECT_EQ(grados.Get_Indice(), 1);
    grados.Set_Metros(true);
    // Switching to metres makes it a different projection from entry 1, so the old index must be
    // dropped.
    EXPECT_EQ(grados.indice, 0);
    EXPECT_GE(grados.Get_Indice(), 3);

    // Copies and Libera do not carry the index.
    TProyeccion copia;
    copia.Copia(&tm);
    // The copy does not take the index, even though it equals tm and would find the same entry.
    EXPECT_EQ(copia.indice, 0);
    tm.Libera();
    EXPECT_EQ(tm.indice, 0);
}

TEST_F(Proyeccion, AStockInstanceBorrowsARegistryEntry)
{
    TProyeccion utm;
    utm.Set_Tipo(kProyUTM);
    utm.Set_Zona(TZonaUTM(33, 'T'));
    Offset(utm, 10, 20);
    const uint16_t n = utm.Get_Indice();
    ASSERT_GE(n, 3);
    // Kept to compare pointers: the borrower must use this very object and leave it alive
    // afterwards.
    TProyeccionVirtual* entrada = (*Registro_Proyecciones)[n].proyeccion;
    {
        TProyeccionStock s(n);
        EXPECT_EQ(s.proyeccion, entrada);
        // Not owned, so the destructor must not delete the object; the registry still holds it.
        EXPECT_FALSE(s.propia);
        EXPECT_EQ(s.indice, n);
        EXPECT_EQ(s.Get_Indice(), n);
        EXPECT_TRUE(TAjusteProy::Igual(s.ajuste, utm.ajuste));
        EXPECT_TRUE(s.ajuste.activo);
        vector3D a, b;
        ASSERT_TRUE(s.Coord_a_Proy(Coord(15, 45), a, 0));
        ASSERT_TRUE(utm.Coord_a_Proy(Coord(15, 45), b, 0));
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
    }  // the entry's object survives its borrower

    // A setter works on a clone of its own: the registry object never changes.
    TProyeccionStock s(n);
    // Writing to the borrowed object would change the entry for each holder of index n. The setter
    // clones first and takes ownership of the clone, which the zone 33 read from entrada confirms.
    s.Set_Zona(TZonaUTM(34, 'T'));
    EXPECT_TRUE(s.propia);
    EXPECT_NE(s.proyeccion, entrada);
    TZonaUTM z;
    entrada->Get_Zona(z);
    EXPECT_EQ(z.huso, 33);
    // The changed clone is registered as a projection of its own.
    EXPECT_NE(s.Get_Indice(), n);

    TProyeccionStock cero(0);
    EXPECT_EQ(cero.Get_Tipo(), kProyLatLon);
    // Num() is one past the last entry; indexes outside the registry throw instead of giving an
    // empty instance.
    EXPECT_ANY_THROW(TProyeccionStock(Registro_Proyecciones->Num()));
    EXPECT_ANY_THROW(TProyeccionStock(-1));
}

TEST_F(Proyeccion, AFullRegistryAppendsNothingAndLogsOnce)
{
    RecordingLog log;
    TRegistroProyecciones r;
    TProyeccion utm;
    utm.Set_Tipo(kProyUTM);
    utm.Set_Zona(TZonaUTM(30, 'T'));
    ASSERT_EQ(r.Busca_o_Anyade(utm.proyeccion, nullptr), 3);
    // Anyade does not look for duplicates, so clones of one projection are enough to fill the
    // registry.
    const TProyeccionLatLon latlon;
    while (r.Num() < kMaxRegistroProyecciones) ASSERT_TRUE(r.Anyade(latlon.Clona(), nullptr));
    // On success the registry takes over the object, but on failure it stays with the caller, who
    // has to delete it.
    TProyeccionVirtual* sobra = latlon.Clona();
    EXPECT_FALSE(r.Anyade(sobra, nullptr));
    delete sobra;

    TProyeccion tm;
    tm.Set_TM(3);
    // When there is no room the answer is 0, the same as for a null projection. Callers cannot
    // tell the two apart by the index.
    EXPECT_EQ(r.Busca_o_Anyade(tm.proyeccion, nullptr), 0);
    EXPECT_EQ(r.Busca_o_Anyade(tm.proyeccion, nullptr), 0);
    EXPECT_EQ(r.Num(), kMaxRegistroProyecciones);
    // Two refused searches and one refused append leave a single log entry.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text, kRegistroProyeccionesLleno);
    // What is registered is still found.
    EXPECT_EQ(r.Busca_o_Anyade(utm.proyeccion, nullptr), 3);
}

TEST_F(Proyeccion, ThreadsRegisteringTogetherAgreeOnTheIndexes)
{
    TRegistroProyecciones r;
    constexpr int kHilos = 4;
    constexpr int kGrids = 40;
    // Sized before the threads start, so each one writes to its own row and the rows need no lock.
    std::vector<std::vector<uint16_t>> indices(kHilos, std::vector<uint16_t>(kGrids));
    std::vector<std::thread> hilos;
    for (int h = 0; h < kHilos; ++h) {
        hilos.emplace_back([&r, &indices, h] {
            for (int i = 0; i < kGrids; ++i) {
                // Thread 1 begins at 7 and thread 3 at 21, and each goes through the 40 meridians
                // once. The threads thus meet both new and already registered grids.
                const int k = (i + h * 7) % kGrids;  // each thread in another order
                TProyeccionTransversalMercator tm;
                tm.param.lon0 = k;
                // Passing the address of a local works because the registry stores a clone and not
                // the pointer.
                indices[h][k] = r.Busca_o_Anyade(&tm, nullptr);
                TProyeccionVirtual* p = nullptr;
                TAjusteProy t;
                // Reads the entry while other threads may be appending. The pointer obtained
                // belongs to the registry and must not be deleted here.
                r.Lee_Entrada(indices[h][k], p, t);
                EXPECT_EQ(static_cast<TProyeccionTransversalMercator*>(p)->param.lon0, k);
            }
        });
    }
    for (std::thread& t : hilos) t.join();
    // 3 + 40 = 43 entries: a search and append that were not one step would let two threads add
    // the same meridian twice.
    EXPECT_EQ(r.Num(), 3 + kGrids);
    for (int h = 1; h < kHilos; ++h) EXPECT_EQ(indices[h], indices[0]);
}

TEST(ProyeccionGlobales, TheRegistryIsRowNineteen)
{
    const TPasoGlobal* fila = nullptr;
    // The row is found by its paso number, so its position in the table may change.
    for (int i = 0; i < Num_Pasos_Globales; ++i)
        if (Tabla_Globales[i].paso == 19) fila = &Tabla_Globales[i];
    ASSERT_NE(fila, nullptr);
    EXPECT_NE(fila->fin, nullptr);
    EXPECT_EQ(fila->salida, nullptr);
    ASSERT_NE(Registro_Proyecciones, nullptr);
    ASSERT_GE(Registro_Proyecciones->Num(), 3);
    EXPECT_EQ((*Registro_Proyecciones)[0].proyeccion->tipo, kProyLatLon);
    EXPECT_EQ((*Registro_Proyecciones)[1].proyeccion->tipo, kProyLatLon);
    EXPECT_EQ((*Registro_Proyecciones)[2].proyeccion->tipo, kProyMercator);
}

// ---- Between projections

TEST_F(Proyeccion, EqualProjectionsOnOneDatumGiveTheIdentity)
{
    TProyeccion a, b;
    a.Set_TM(3);
    b.Set_TM(3);
    const TRectIGd r = Rect(400000, 600000, 4400000, 4600000);
    TMatriz3 m;
    // Spoils the matrix first, so that the identity has to be written and cannot be the one left
    // by the constructor.
    m.m[0][2] = 5;
    ASSERT_TRUE(Calcula_Matriz_Proyecciones(r, a, 0, b, 0, m));
    EXPECT_TRUE(Es_Identidad(m));
    // The current datum and its own index are one datum.
    Actual(ed50);
    m.m[0][2] = 5;
    // Datum -1 must be resolved to the current index before the comparison; -1 and ed50 differ as
    // numbers but are the same datum here.
    ASSERT_TRUE(Calcula_Matriz_Proyecciones(r, a, -1, b, ed50, m));
    EXPECT_TRUE(Es_Identidad(m));
}

TEST_F(Proyeccion, AnotherTransformationOrDatumIsFitted)
{
    TProyeccion a, b;
    a.Set_TM(3);
    b.Set_TM(3);
    Offset(b, 1000, 2000);
    const TRectIGd r = Rect(400000, 600000, 4400000, 4600000);
    TMatriz3 m;
    ASSERT_TRUE(Calcula_Matriz_Proyecciones(r, a, 0, b, 0, m));
    EXPECT_FALSE(Es_Identidad(m));
    // The fitted matrix has to carry out the offset: 450000 - 1000 = 449000 and 4500000 - 2000 =
    // 4498000.
    const vector2D q = m * vector2D(450000, 4500000);
    EXPECT_NEAR(q.x, 449000, 1e-4);
    EXPECT_NEAR(q.y, 4498000, 1e-4);

    // The same grid on two datums: the corners move by the datum shift.
    TMatriz3 d;
    ASSERT_TRUE(Calcula_Matriz_Proyecciones(r, a, 0, a, ed50, d));
    EXPECT_FALSE(Es_Identidad(d));
    TPuntoCoord c;
    ASSERT_TRUE(a.Proy2D_a_Coord(vector2D(400000, 4400000), c, 0));
    // Works out the expected corner separately: degrees on datum 0, a shift to ed50, then the same
    // grid on ed50.
    c.Cambia_Datum(0, ed50);
    vector2D esperado;
    ASSERT_TRUE(a.Coord_a_Proy2D(c, esperado, ed50));
    const vector2D obtenido = d * vector2D(400000, 4400000);
    EXPECT_NEAR(obtenido.x, esperado.x, 1e-3);
    EXPECT_NEAR(obtenido.y, esperado.y, 1e-3);
    // The shift exceeds 50 m, so a matrix that ignored the datums could not pass the millimetre
    // checks above.
    EXPECT_GT(std::hypot(esperado.x - 400000, esperado.y - 4400000), 50);
}

TEST_F(Proyeccion, TwoCentralMeridiansGetAFittedMatrix)
{
    TProyeccion a, b;
    a.Set_TM(3);
    b.Set_TM(4);
    const TRectIGd r = Rect(400000, 600000, 4400000, 4600000);
    TMatriz3 m;
    ASSERT_TRUE(Calcula_Matriz_Proyecciones(r, a, 0, b, 0, m));
    EXPECT_FALSE(Es_Identidad(m));
    // Three corners are compared; the fourth, (600000, 4600000), is not, so this test promises
    // nothing about the accuracy there.
    for (const vector2D& e : {vector2D(400000, 4400000), vector2D(600000, 4400000), vector2D(400000, 4600000)}) {
        TPuntoCoord c;
        ASSERT_TRUE(a.Proy2D_a_Coord(e, c, 0));
        vector2D esperado;
        ASSERT_TRUE(b.Coord_a_Proy2D(c, esperado, 0));
        const vector2D q = m * e;
        EXPECT_NEAR(q.x, esperado.x, 1e-3);
        EXPECT_NEAR(q.y, esperado.y, 1e-3);
    }
}

TEST_F(Proyeccion, ACornerThatDoesNotConvertLeavesTheMatrix)
{
    TProyeccion a, b;
    a.Set_TM(3);
    b.Set_TM(4);
    TMatriz3 m;
    // A recognisable value, so that the byte comparison with antes shows up even a partial write
    // to the matrix after a failure.
    m.m[0][2] = 123;
    const TMatriz3 antes = m;
    // The second corner (right, bottom) lies beyond any grid.
    EXPECT_FALSE(Calcula_Matriz_Proyecciones(Rect(400000, 1e300, 4400000, 4600000), a, 0, b, 0, m));
    EXPECT_TRUE(std::memcmp(&m, &antes, sizeof m) == 0);
    // So does a target that cannot project.
    TProyeccion falla;
    falla.proyeccion = new TProyeccionPrueba(kTipoUsuario);
    // The source rectangle is one that converts in the earlier tests, so the failure comes from
    // the target projection.
    static_cast<TProyeccionPrueba*>(falla.proyeccion)->fallar = true;
    EXPECT_FALSE(Calcula_Matriz_Proyecciones(Rect(400000, 600000, 4400000, 4600000), a, 0, falla, 0, m));
    EXPECT_TRUE(std::memcmp(&m, &antes, sizeof m) == 0);
}

TEST_F(Proyeccion, RectProyARectCoordTakesTheFourCorners)
{
    TProyeccion p;
    p.Set_Tipo(kProyLatLon);
    TRectCoord r;
    ASSERT_TRUE(p.RectProy_a_RectCoord(Rect(-3, 2, 40, 43), r));
    ASSERT_TRUE(r.valido);
    // Puts the corners in order, so p1 can be checked as the lower left and p2 as the upper right.
    r.Normaliza();
    EXPECT_EQ(r.p1.x, -3);
    EXPECT_EQ(r.p1.y, 40);
    EXPECT_EQ(r.p2.x, 2);
    EXPECT_EQ(r.p2.y, 43);

    // The second corner (right, bottom) fails: false, the first corner kept.
    TProyeccion tm;
    tm.Set_TM(3);
    // Starts as a valid rectangle with other values. After the failure it no longer holds them: it
    // has shrunk to the one corner that was converted, so callers must check the result before
    // using it.
    TRectCoord parcial(Coord(10, 10), Coord(20, 20));
    EXPECT_FALSE(tm.RectProy_a_RectCoord(Rect(500000, 1e300, 4400000, 4600000), parcial));
    ASSERT_TRUE(parcial.valido);
    // The first corner has x = 500000, the false easting, and therefore lies on the central
    // meridian, longitude 3.
    EXPECT_NEAR(parcial.p1.x, 3, 1e-9);
    EXPECT_EQ(parcial.p1.x, parcial.p2.x);
    EXPECT_EQ(parcial.p1.y, parcial.p2.y);
}

}  // namespace
