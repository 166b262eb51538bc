// The document's three element lists: the waypoint files' child count and their setting field,
// drops on the route and track lists, deleting the navigation route and the tracks not kept,
// the track search by name, the date of the first track and the sums of the track list.
#include <gtest/gtest.h>

#include <cmath>

#include "data/Baliza.h"
#include "data/BalizasFixture.h"
#include "data/TCampos.h"
#include "data/TValCampo.h"
#include "data/TVecBalizas.h"
#include "tracks/TRuta.h"
#include "tracks/TVecRutas.h"
#include "tracks/TVecVuelos.h"
#include "tracks/TVolGPS.h"

namespace {

using TVecListasTest = BalizasFixture;  // the datum table and WGS 84 current

// Returns a heap object without a parent. The test that asks for it hands it to a list or deletes
// it itself.
TBalizas* Fichero(const char* name)
{
    auto* f = new TBalizas(nullptr);
    f->Set_Nombre(name);
    return f;
}

// The navigation argument goes straight into ruta_navegacion. Its default of 0 leaves the file
// name as the only thing that can single out a route.
TRuta* Ruta(const char* name, int32_t navigation = 0)
{
    auto* r = new TRuta(nullptr);
    r->Set_Nombre(name);
    r->ruta_navegacion = navigation;
    return r;
}

// A track of name whose points lie 0.001 degrees of latitude (about 111 m) and a minute apart,
// with the altitudes given, starting at minute start of 2024-03-10 08:00 UTC.
TVolGPS* Track(const char* name, std::initializer_list<float> altitudes, int start = 0)
{
    auto* t = new TVolGPS(nullptr);
    t->Set_Nombre(name);
    int i = 0;
    for (float alt : altitudes) {
        // Anyade returns the new point inside the track's own vector, so the fields are filled in
        // place. Recalculate is not called here, so the tests expect right answers without it.
        TPuntVol& p = t->puntos.Anyade();
        p.posicion.longitud = 2.0;
        // Only the latitude moves, so the legs between neighbouring points have the same
        // horizontal length.
        p.posicion.latitud = 41.0 + 0.001 * i;
        p.Set_Altitudes(alt);
        p.tiempo = TTempsUTC(2024, 3, 10, 8, start + i, 0);
        ++i;
    }
    return t;
}

// At most one file is left out of the count: both rows with two files still expect 1, not 0 or 2.
TEST_F(TVecListasTest, WaypointFileListCountsNoChildForTheUnnamedDefaultFile)
{
    struct Caso {
        std::initializer_list<const char*> names;
        int children;
    };
    const Caso casos[] = {
        {{}, 0},
        {{""}, 0},
        {{"\\My Documents\\a.wpt"}, 1},
        {{"", ""}, 1},
        {{"", "\\My Documents\\a.wpt"}, 1},
    };
    for (const Caso& c : casos) {
        TVecBalizas lista;
        for (const char* n : c.names) lista.elementos.Inserta_En(Fichero(n));
        EXPECT_EQ(lista.TieneHijos(), c.children) << c.names.size() << " files";
    }

    TVecBalizas lista;
    TBalizas* a = Fichero("a.wpt");
    lista.elementos.Inserta_En(a);
    lista.elementos.Inserta_En(Fichero("b.wpt"));
    VectorP<TElementoGPS> hijos;
    lista.ObtenHijos(hijos);
    ASSERT_EQ(hijos.Num(), 2);
    // The children are the list's own objects in order of insertion, not copies, hence the
    // comparison of addresses.
    EXPECT_EQ(&hijos[0], a);
    // Taking a file out leaves it alive for its new owner.
    EXPECT_TRUE(lista.Saca_Hijo(*a));
    // A second removal finds nothing and returns false, and the count stays at the one remaining
    // file.
    EXPECT_FALSE(lista.Saca_Hijo(*a));
    EXPECT_EQ(lista.elementos.Num(), 1);
    EXPECT_EQ(a->Get_Nombre(), "a.wpt");
    // The list gave the file up above, so the test has to delete it.
    delete a;
    TPuntoCoord p;
    // The file still in the list has no waypoints, so there is nothing to be near and the answer
    // is null.
    EXPECT_EQ(lista.Calcula_Proximidades(p), nullptr);
    lista.Vacia();
    EXPECT_EQ(lista.TieneHijos(), 0);
}

// Field 1801 has no copy in the list: it reads and writes the flag in Config directly, as a number
// that is 1 or 0.
TEST_F(TVecListasTest, WaypointFileListFieldIsTheSeveralFilesSetting)
{
    TVecBalizas lista;
    TValCampo v;
    DString error;
    Config->Balizas.Multiples_WaypointFiles = true;
    ASSERT_TRUE(lista.Retorna_Val_Campo_Global(1801, v, false, false));
    EXPECT_EQ(v.numero, 1);
    v.SetDouble(0);
    EXPECT_TRUE(lista.Modifica_Campo_Global2(1801, v, error));
    EXPECT_FALSE(static_cast<bool>(Config->Balizas.Multiples_WaypointFiles));
    ASSERT_TRUE(lista.Retorna_Val_Campo_Global(1801, v, false, false));
    EXPECT_EQ(v.numero, 0);
    // The 7 is a leftover planted on purpose. The refused read of field 1802 has to replace it
    // with 0 and clear the text, so a caller that ignores the false result does not see an old
    // value.
    v.SetDouble(7);
    EXPECT_FALSE(lista.Modifica_Campo_Global2(1802, v, error));
    EXPECT_FALSE(lista.Retorna_Val_Campo_Global(1802, v, false, false));
    EXPECT_EQ(v.numero, 0);
    EXPECT_TRUE(v.texto.IsEmpty());
}

// The answer depends on the dragged type, on the drop argument and, for the route list, on how
// many routes it holds. A waypoint is taken with 0 or 1 routes and refused with 2, whether drop is
// true or false.
TEST_F(TVecListasTest, DropsOnTheRouteAndTrackLists)
{
    TBaliza waypoint(nullptr);
    TVolGPS track(nullptr);
    TRuta route(nullptr);
    // These are plain elements with just a type number, so the lists have to decide by Tipo_Obj
    // and not by data of a derived class.
    TElementoGPS layer(TOG_CAPA_POLILINEAS, nullptr);
    TElementoGPS kind41(TOG_ELEMENTO_41, nullptr);
    TElementoGPS map(TOG_MAPA, nullptr);
    struct Caso {
        int routes;
        TElementoGPS* dragged;
        bool drop;
        bool routes_accept;
        bool tracks_accept;
    };
    // The two layer rows differ only in drop: the track list refuses the layer with false and
    // takes it with true.
    const Caso casos[] = {
        {0, &waypoint, false, true, false}, {1, &waypoint, true, true, false},
        {2, &waypoint, true, false, false}, {2, &waypoint, false, false, false},
        {0, &track, false, false, false},   {2, &track, true, true, false},
        {0, &route, false, false, true},    {0, &layer, false, false, false},
        {0, &layer, true, false, true},     {0, &kind41, true, false, true},
        {0, &map, true, false, false},
    };
    for (const Caso& c : casos) {
        // Both lists are rebuilt for each case, because the number of routes is part of the rule.
        // Only the question is asked here; the dragged elements remain locals of the test.
        TVecRutas rutas;
        for (int i = 0; i < c.routes; ++i) rutas.Anyade(Ruta("r.rte"));
        TVecVuelos vuelos(nullptr);
        const int tipo = c.dragged->Tipo_Obj();
        EXPECT_EQ(rutas.Aceptas_Drag(*c.dragged, c.drop), c.routes_accept) << tipo << " on " << c.routes;
        EXPECT_EQ(vuelos.Aceptas_Drag(*c.dragged, c.drop), c.tracks_accept) << tipo;
    }
}

TEST_F(TVecListasTest, NavigationRouteGoesByFlagOrExactFileName)
{
    TVecRutas lista;
    EXPECT_EQ(lista.nombre_ruta_navegacion, "NavigationRoute.rte");
    TRuta* guardada = Ruta("\\Storage Card\\trips\\NavigationRoute.rte");
    TRuta* otra_caja = Ruta("\\My Documents\\navigationroute.rte");
    TRuta* marcada = Ruta("\\My Documents\\today.rte", 1);
    TRuta* normal = Ruta("\\My Documents\\NavigationRoute.rte.bak");
    for (TRuta* r : {guardada, otra_caja, marcada, normal}) lista.Anyade(r);
    // The flagged route wins although the route with the exact file name stands before it in the
    // list.
    EXPECT_EQ(lista.Ruta_Navegacion(), marcada);
    EXPECT_EQ(guardada->GetPadre(), nullptr);  // the route list leaves the parent alone
    // Both the flagged route and the one with the exact file name go, so 4 routes become 2. A name
    // that differs in case or has a suffix stays. The pointers guardada and marcada must not be
    // used from here on.
    lista.Elimina_Ruta_Navegacion();
    ASSERT_EQ(lista.TieneHijos(), 2);
    EXPECT_EQ(&lista.elementos[0], otra_caja);
    EXPECT_EQ(&lista.elementos[1], normal);
    EXPECT_EQ(lista.Ruta_Navegacion(), nullptr);
    lista.Anyade(Ruta("first.rte"), 0);
    // An index past the end appends: with 3 routes in the list, 99 puts this one at index 3.
    lista.Anyade(Ruta("far.rte"), 99);
    EXPECT_EQ(lista.elementos[0].Get_Nombre(), "first.rte");
    EXPECT_EQ(lista.elementos[3].Get_Nombre(), "far.rte");
    EXPECT_EQ(lista.TieneHijos(), 4);
}

// The search compares the whole path without regard to case, so the bare file name gives -1.
TEST_F(TVecListasTest, TrackSearchIgnoresCaseAndNotKeptTracksLeave)
{
    TVecVuelos lista(nullptr);
    EXPECT_EQ(lista.grabados.nombre_mostrado, "Recorded");
    EXPECT_EQ(lista.grabados.GetPadre(), &lista);
    EXPECT_FALSE(lista.Visible_Modificable());
    const char* nombres[] = {"\\Tracks\\Morning.igc", "\\Tracks\\evening.trk", "\\Tracks\\Night.gpx", "\\Tracks\\noon.igc"};
    for (const char* n : nombres) lista.Anyade(Track(n, {}));
    EXPECT_EQ(lista.elementos[2].GetPadre(), &lista);
    EXPECT_TRUE(lista.Visible_Modificable());
    struct Caso {
        const char* name;
        int index;
    };
    const Caso casos[] = {{"\\Tracks\\Morning.igc", 0}, {"\\TRACKS\\MORNING.IGC", 0}, {"\\tracks\\EVENING.trk", 1},
                          {"\\Tracks\\night.GPX", 2},   {"Night.gpx", -1},             {"", -1}};
    for (const Caso& c : casos) EXPECT_EQ(lista.Busca_Por_Nombre(c.name), c.index) << c.name;

    lista.elementos[1].no_conservar = 1;
    lista.elementos[3].no_conservar = 1;
    int marcados = 0;
    for (int i = 0; i < lista.elementos.Num(); ++i) marcados += lista.elementos[i].no_conservar ? 1 : 0;
    // Num_Tracks leaves out the marked tracks while TieneHijos still counts them: 2 + 2 = 4. After
    // the removal both give 2.
    EXPECT_EQ(lista.Num_Tracks() + marcados, lista.TieneHijos());
    lista.Elimina_Marcados();
    EXPECT_EQ(lista.Num_Tracks(), lista.TieneHijos());
    ASSERT_EQ(lista.TieneHijos(), 2);
    // The track moves from index 2 to 1 because the one at index 1 was removed, so indexes kept
    // from before Elimina_Marcados are stale.
    EXPECT_EQ(lista.Busca_Por_Nombre("\\tracks\\night.gpx"), 1);
}

// A track counts when it has points and the low byte of its width is not 0. The two earlier
// candidates, January and 08:00, each fail one condition, so 08:10 wins, though it was added after
// 08:30.
TEST_F(TVecListasTest, FirstTrackDateTakesTheEarliestDrawnTrackWithPoints)
{
    TVecVuelos vacia(nullptr);
    EXPECT_EQ(vacia.Fecha_Primer_Track().year, 0);
    EXPECT_EQ(vacia.Fecha_Primer_Track().month, 0);

    TVecVuelos lista(nullptr);
    TVolGPS* sin_puntos = Track("a.trk", {});
    sin_puntos->inicio = TTempsUTC(2024, 1, 1, 0, 0, 0);
    TVolGPS* ancho_256 = Track("b.trk", {100}, 0);   // 08:00, width whose low byte is 0
    ancho_256->ancho = 0x100;
    TVolGPS* tarde = Track("c.trk", {100}, 30);      // 08:30
    TVolGPS* temprano = Track("d.trk", {100}, 10);   // 08:10
    for (TVolGPS* t : {sin_puntos, ancho_256, tarde, temprano}) lista.Anyade(t);
    EXPECT_TRUE(lista.Fecha_Primer_Track() == TTempsUTC(2024, 3, 10, 8, 10, 0));

    // No track qualifies: the first track's start.
    TVecVuelos ninguno(nullptr);
    TVolGPS* oculto = Track("e.trk", {100}, 20);
    oculto->ancho = 0;
    ninguno.Anyade(Track("f.trk", {}, 0));
    // The start is set by hand because this track has no points to take it from. It is still the
    // answer, as the only track with points has width 0.
    ninguno.elementos[0].inicio = TTempsUTC(2025, 6, 1, 12, 0, 0);
    ninguno.Anyade(oculto);
    EXPECT_TRUE(ninguno.Fecha_Primer_Track() == TTempsUTC(2025, 6, 1, 12, 0, 0));
}

TEST_F(TVecListasTest, TrackListSumsTheStatisticsOfItsTracks)
{
    TVecVuelos lista(nullptr);
    TCampos campos;
    lista.Obten_Campos_Props(campos);
    ASSERT_EQ(campos.Num(), 4);
    // Up 20, down 10, up 20 with the 5 m threshold: 40 m of ascent and 10 m of descent.
    lista.Anyade(Track("a.trk", {100, 120, 110, 130}));
    lista.Anyade(Track("b.trk", {500, 500}));
    lista.Anyade(Track("c.trk", {}));
    TValCampo v;
    struct Caso {
        TEnumCampo field;
        double sum;
    };
    // Field 1901 counts tracks, the empty one included, and 1902 counts points: 4 + 2 + 0 = 6. The
    // flat track adds nothing to 124 and 186.
    const Caso casos[] = {{1901, 3}, {1902, 6}, {124, 40}, {186, 10}};
    for (const Caso& c : casos) {
        ASSERT_TRUE(lista.Retorna_Val_Campo_Global(c.field, v, true, false)) << c.field;
        EXPECT_NEAR(v.numero, c.sum, 1e-9) << c.field;
    }
    // The total distance counts the climb of each leg beside its horizontal length.
    const TVolGPS& a = lista.elementos[0];
    const TVolGPS& b = lista.elementos[1];
    ASSERT_TRUE(lista.Retorna_Val_Campo_Global(153, v, true, false));
    const double tramo = b.Distance_2D();
    EXPECT_GT(tramo, 100);
    EXPECT_NEAR(a.Distance_2D(), 3 * tramo, 0.5);
    // The legs of the first track climb or fall 20, 10 and 20 m; the second track has one flat
    // leg. With legs of about 111.2 m this gives about 448.8 m against 444.8 m measured flat, a
    // gap well above the tolerance.
    EXPECT_NEAR(v.numero, 2 * std::hypot(tramo, 20.0) + std::hypot(tramo, 10.0) + tramo, 0.5);
    EXPECT_FALSE(lista.Retorna_Val_Campo_Global(112, v, true, false));
    EXPECT_EQ(v.numero, 0);
    EXPECT_TRUE(v.texto.IsEmpty());
    // This ends the use of the references a and b, whose tracks leave the list. The count field
    // still answers on an empty list, with 0.
    lista.Vacia();
    ASSERT_TRUE(lista.Retorna_Val_Campo_Global(1901, v, true, false));
    EXPECT_EQ(v.numero, 0);
}

}  // namespace
