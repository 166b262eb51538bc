// What the route-leg page asks of a route: its points by index and by flat vertex index, a
// point's field values, the modified mark and the leg's attachment; then the page over a route.
#include <gtest/gtest.h>

#include "data/Contenedor.h"
#include "data/DatosFixture.h"
#include "data/PaginasFixture.h"
#include "data/PaginasPrueba.h"
#include "data/TManagerTramos.h"
#include "tracks/TPolilineaCoords.h"
#include "tracks/TRuta.h"

namespace {

using paginas::Campos;
using paginas::Lee;
using paginas::Pon;

// A route of three points; point 1 carries a leg geometry of vertices vertices.
void Llena(TRuta& r, int vertices)
{
    for (int i = 0; i < 3; ++i) {
        TBaliza* b = new TBaliza(nullptr);
        b->nombre_baliza = i == 0 ? "A" : i == 1 ? "B" : "C";
        r.Anyade_Baliza(b, -1, false);
    }
    auto* leg = new TPolilineaCoords(&r[1]);
    for (int i = 0; i < vertices; ++i) leg->puntos.Anyade();
    r[1].extra = leg;
}

using RutaTramosTest = DatosFixture;

TEST_F(RutaTramosTest, FlatVertexIndexToPointAndVertex)
{
    TRuta r;
    Llena(r, 3);  // point 0: 1, point 1: 1 + 3, point 2: 1; flat indexes 0 to 5
    struct Caso {
        int k;
        bool ok;
        int p;
        int v;
    };
    const Caso casos[] = {{0, true, 0, 0}, {1, true, 1, 0}, {2, true, 1, 1}, {4, true, 1, 3},
                          {5, true, 2, 0}, {6, false, -7, -7}, {-1, false, -7, -7}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.k);
        int p = -7;
        int v = -7;
        EXPECT_EQ(r.Leg_Of_Point(c.k, p, v), c.ok);
        EXPECT_EQ(p, c.p);
        EXPECT_EQ(v, c.v);
    }
    int p = -7;
    int v = -7;
    TRuta vacia;
    EXPECT_FALSE(vacia.Leg_Of_Point(0, p, v));
}

TEST_F(RutaTramosTest, PointsFieldsModifiedMarkAndLegAttachment)
{
    TRuta r;
    Llena(r, 0);
    EXPECT_EQ(r.Punto_Ruta(2), &r[2]);
    EXPECT_EQ(r.Punto_Ruta(3), nullptr);
    EXPECT_EQ(r.Punto_Ruta(-1), nullptr);
    EXPECT_EQ(r.Primer_Punto_Segmento(2), 2);
    TValCampo v;
    v.texto = "stale";
    ASSERT_TRUE(r.Retorna_Val_Campo_Punto(701, 1, v, false, true));
    EXPECT_STREQ(v.texto.c_str(), "B");
    v.texto = "stale";
    EXPECT_FALSE(r.Retorna_Val_Campo_Punto(701, 3, v, false, true));
    EXPECT_TRUE(v.texto.IsEmpty());
    DString texto;
    int16_t entero = 0;
    uint32_t numero = 0;
    EXPECT_FALSE(r.Texto_OnRoad(0, texto));
    EXPECT_FALSE(r.Entero_OnRoad(0, entero));
    EXPECT_FALSE(r.Numero_OnRoad(0, numero));

    r.terrain_pending = 0;
    r.TeModifique();
    EXPECT_TRUE(r.Get_Flags() & TElementoGPS::kFlagModificado);
    EXPECT_EQ(r.terrain_pending, 1);

    // The leg's attachment: created with its container, then updated in place.
    r.Pon_Adjunto_Tramo(0, "flag.bmp", "Start here");
    ASSERT_NE(r[0].contenedor, nullptr);
    EXPECT_EQ(r[0].contenedor->propietario, &r[0]);
    ASSERT_EQ(r[0].contenedor->ficheros.Num(), 1);
    r.Pon_Adjunto_Tramo(0, "arrow.bmp", "Turn");
    ASSERT_EQ(r[0].contenedor->ficheros.Num(), 1);
    const TFitxCont& f = r[0].contenedor->ficheros[0];
    EXPECT_STREQ(f.Get_Nombre().c_str(), "arrow.bmp");
    EXPECT_STREQ(f.descripcion.c_str(), "Turn");
    EXPECT_EQ(f.tipo_fichero, 3);
    r.Pon_Adjunto_Tramo(9, "x.bmp", "");  // no such point: nothing
}

TEST_F(RutaTramosTest, LegPageOverARoute)
{
    TRuta r;
    Llena(r, 0);
    TManagerTramos* m = TManagerTramos::Get_Manager(&r, 1, false);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetPadre(), &r);
    ASSERT_TRUE(Pon(*m, 97, "Bridge"));
    EXPECT_TRUE(r.Get_Flags() & TElementoGPS::kFlagModificado);
    ASSERT_NE(r[1].contenedor, nullptr);
    EXPECT_STREQ(r[1].contenedor->ficheros[0].descripcion.c_str(), "Bridge");
    EXPECT_STREQ(Lee(*m, 701).texto.c_str(), "B");  // the point's own answer
    // An on-road page of a route without on-road data reads and changes nothing.
    TManagerTramos::Get_Manager(&r, 1, true);
    bool ok = true;
    Lee(*m, 113, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Pon(*m, 160, "", 3));
}

}  // namespace
