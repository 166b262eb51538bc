// The map set's vector maps: the address search in drawing order stopping at the first map that
// finds, bounded candidates, street queries going to the map that offered the city, the end of
// a search, the routing and address queries, and the points of interest of the maps covering a
// position; the vector map's own layer tree and street index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maps/TCjtoCharts.h"
#include "maps/TMapa.h"
#include "vector/TBuscadorCalles.h"
#include "vector/TMapaVectorialFake.h"

namespace {

TPuntoCoord P(double lon, double lat)
{
    TPuntoCoord p;
    p.longitud = lon;
    p.latitud = lat;
    return p;
}

std::vector<std::string> Ciudades(const VectorP<TGeoCode>& r)
{
    std::vector<std::string> out;
    for (int i = 0; i < r.Num(); ++i) out.push_back(r[i].city.c_str());
    return out;
}

std::vector<std::string> Nombres(const VectorP<TElementoGPS>& r)
{
    std::vector<std::string> out;
    for (int i = 0; i < r.Num(); ++i) out.push_back(r[i].Get_Nombre().c_str());
    return out;
}

// A stand-in that answers more candidates than asked for.
class MapaGeneroso : public TMapaVectorialFake {
public:
    bool Tiene_Indice_Calles() const override { return true; }
    bool Busca_Calle(TGeoCode& q, VectorP<TGeoCode>& results, int, int, DString& next) override
    {
        for (int i = 0; i < 25; ++i) {
            auto* g = new TGeoCode(q);
            g->city = ("X" + std::to_string(i)).c_str();
            results.Inserta_En(g);
        }
        next = "Y";
        return true;
    }
};

class VectorialesTest : public ::testing::Test {
protected:
    // A map of the set carrying the vector map (named, as a map read from a file is); drawn
    // after the maps added before it.
    template <class M = TMapaVectorialFake>
    M& Anyade()
    {
        auto* mapa = new TMapa(&charts);
        mapa->Set_Nombre(("map" + std::to_string(++numero) + ".mpvf").c_str());
        auto* v = new M();
        mapa->Set_Mapa_Vectorial(v);
        DString mensaje;
        bool cancelado = false;
        EXPECT_TRUE(charts.Anyade_Mapa(mapa, 0, mensaje, cancelado));
        return *v;
    }

    int numero = 0;
    TCjtoCharts charts{nullptr};
    VectorP<TGeoCode> resultados{0, 10, true};
    DString next;
};

TEST_F(VectorialesTest, TheAddressSearchStopsAtTheFirstMapThatFinds)
{
    TGeoCode q;
    EXPECT_FALSE(charts.Busca_Direccion(q, resultados, 0, 10, next));
    EXPECT_FALSE(charts.HayMapasGeocodes());
    TMapaVectorialFake& a = Anyade();
    TMapaVectorialFake& b = Anyade();
    EXPECT_EQ(&charts.Orden()[0].Mapa_Vectorial()[0], &a);
    a.Anyade_Ciudad("Girona", P(2.82, 41.98));
    const int bcn = b.Anyade_Ciudad("Barcelona", P(2.17, 41.38));
    b.Anyade_Ciudad("Girona", P(2.82, 41.98));
    b.Anyade_Calle(bcn, "BALMES", 1, 99, P(2.15, 41.39), P(2.14, 41.41));
    EXPECT_TRUE(charts.HayMapasGeocodes());
    EXPECT_EQ(charts.Get_Mapa_Geocodes()->Mapa_Vectorial(), &a);

    q.city = "GIR";
    ASSERT_TRUE(charts.Busca_Direccion(q, resultados, 0, 10, next));
    EXPECT_EQ(Ciudades(resultados), std::vector<std::string>{"Girona"});
    EXPECT_EQ(std::string(next.c_str()), "O");
    EXPECT_EQ(a.Num_Busquedas(), 1);
    EXPECT_EQ(b.Num_Busquedas(), 0);

    resultados.Vacia(true);
    q.city = "BAR";
    ASSERT_TRUE(charts.Busca_Direccion(q, resultados, 0, 10, next));
    EXPECT_EQ(Ciudades(resultados), std::vector<std::string>{"Barcelona"});
    EXPECT_EQ(a.Num_Busquedas(), 2);
    EXPECT_EQ(b.Num_Busquedas(), 1);

    // The street query of Barcelona's entry goes to the map that offered it, though the first
    // map of the drawing order has an index too.
    TGeoCode calle = resultados[0];
    calle.street = "BAL";
    resultados.Vacia(true);
    ASSERT_TRUE(charts.Busca_Direccion(calle, resultados, 0, 10, next));
    ASSERT_EQ(resultados.Num(), 1);
    EXPECT_EQ(std::string(resultados[0].street.c_str()), "BALMES");
    EXPECT_EQ(a.Num_Busquedas(), 2);
    EXPECT_EQ(b.Num_Busquedas(), 2);

    // Nothing found anywhere: false, no candidates, no letters.
    resultados.Vacia(true);
    q.city = "ZZ";
    EXPECT_FALSE(charts.Busca_Direccion(q, resultados, 0, 10, next));
    EXPECT_EQ(resultados.Num(), 0);
    EXPECT_EQ(std::string(next.c_str()), "");

    charts.Cierra_Busqueda_Calles();
    EXPECT_EQ(a.Num_Cierres(), 1);
    EXPECT_EQ(b.Num_Cierres(), 1);
}

TEST_F(VectorialesTest, CandidatesAreBoundedByTheMaximum)
{
    Anyade<MapaGeneroso>();
    TGeoCode q;
    q.city = "X";
    for (int maximo : {0, 1, 10}) {
        SCOPED_TRACE(maximo);
        resultados.Vacia(true);
        ASSERT_TRUE(charts.Busca_Direccion(q, resultados, 0, maximo, next));
        EXPECT_EQ(resultados.Num(), maximo);
    }
}

TEST_F(VectorialesTest, RoutingAndAddressQueries)
{
    struct Caso {
        int redes;
        bool indice;
        bool routing0, routing2;
    };
    for (const Caso& c : {Caso{0, false, false, false}, Caso{1, false, true, false}, Caso{0, true, false, true},
                          Caso{2, true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.redes) + (c.indice ? " index" : ""));
        charts.Vacia();
        TMapaVectorialFake& v = Anyade();
        v.Set_Redes(c.redes);
        if (c.indice) v.Anyade_Ciudad("Vic", P(2.25, 41.93));
        EXPECT_TRUE(charts.Hay_Mapa_Vectorial());
        EXPECT_EQ(charts.Hay_Routing(0), c.routing0);
        EXPECT_EQ(charts.Hay_Routing(2), c.routing2);
        EXPECT_FALSE(charts.Hay_Routing(1));
        EXPECT_EQ(charts.Get_Mapa_Routing() != nullptr, c.redes > 0);
        EXPECT_EQ(charts.HayMapasGeocodes(), c.indice);
    }
}

// The POI categories are the layers under "POIs", every depth walked, sorted by name; the POIs
// of a category come from the maps covering the position, nearest first.
TEST_F(VectorialesTest, PointsOfInterestOfTheMapsCoveringThePosition)
{
    TMapaVectorialFake& a = Anyade();
    TCapaPolilineas* comer = a.Anyade_Categoria(nullptr, "Restaurants", 100);
    a.Anyade_Categoria(comer, "Pizza", 101);
    a.Anyade_Categoria(nullptr, "Fuel", 200);
    a.Anyade_Categoria(nullptr, "POI no seleccionable", 300);
    TCapaPolilineas* carreteras = a.Anyade_Capa(nullptr, "Roads", 1);
    TCapaPolilineas* pois_bajo = a.Anyade_Capa(carreteras, "POIs", 2);
    a.Anyade_Capa(pois_bajo, "Bridges", 3);
    a.Anyade_POI(100, "Far", "", P(2.30, 41.40));
    a.Anyade_POI(100, "Near", "open late", P(2.171, 41.381));
    a.Anyade_POI(200, "Station", "", P(2.17, 41.38));

    VectorP<TElementoGPS> lista;
    a.Lista_POIs(lista);
    EXPECT_EQ(Nombres(lista), (std::vector<std::string>{"Bridges", "Fuel", "POI no seleccionable", "Restaurants"}));
    EXPECT_EQ(a.Busca_Capa_Tipo(101)->Get_Nombre(), "Pizza");
    EXPECT_EQ(a.Busca_Capa_Tipo(999), nullptr);
    EXPECT_TRUE(a.Busca_Elemento_GPS(*a.Busca_Capa_Tipo(101)));

    // A second map away from the position adds nothing.
    TMapaVectorialFake& b = Anyade();
    b.Set_Rectangulo(TRectCoord(P(10, 10), P(11, 11)));
    b.Anyade_Categoria(nullptr, "Hotels", 400);
    b.Anyade_POI(100, "Elsewhere", "", P(10.5, 10.5));

    VectorP<TElementoGPS> categorias;
    charts.Busca_En_Vectoriales(P(2.17, 41.38), categorias);
    EXPECT_EQ(Nombres(categorias), (std::vector<std::string>{"Bridges", "Fuel", "POI no seleccionable", "Restaurants"}));
    Vector<TGeoCode> pois;
    VectorP<TElementoGPS> subcategorias;
    charts.Vectoriales_En_Punto(*comer, P(2.17, 41.38), pois, subcategorias, nullptr);
    ASSERT_EQ(pois.Num(), 2);
    EXPECT_EQ(std::string(pois[0].extra.c_str()), "Near");
    EXPECT_EQ(std::string(pois[0].extra3.c_str()), "open late");
    EXPECT_EQ(std::string(pois[1].extra.c_str()), "Far");
    EXPECT_LT(pois[0].reservado1, pois[1].reservado1);
    // The great circle on the sphere of 6,371,000 m, as python's haversine gives it.
    EXPECT_NEAR(pois[1].reservado1, 11070.45, 0.5);
    EXPECT_EQ(Nombres(subcategorias), std::vector<std::string>{"Pizza"});
    // An element that is not a layer asks nothing.
    Vector<TGeoCode> ninguno;
    charts.Vectoriales_En_Punto(charts, P(2.17, 41.38), ninguno, subcategorias, nullptr);
    EXPECT_EQ(ninguno.Num(), 0);
}

// The map owns its vector map: a new one replaces the old, Reset takes it away. The base map
// without a street index finds nothing and offers no keyboard.
TEST_F(VectorialesTest, TheMapOwnsItsVectorMap)
{
    TMapa mapa(&charts);
    EXPECT_FALSE(mapa.Es_Vectorial());
    mapa.Set_Mapa_Vectorial(new TMapaVectorialFake());
    EXPECT_TRUE(mapa.Es_Vectorial());
    mapa.Set_Mapa_Vectorial(new TMapaVectorialFake());
    mapa.Reset();
    EXPECT_FALSE(mapa.Es_Vectorial());
    mapa.Set_Mapa_Vectorial(new TMapaVectorialBase());

    TMapaVectorialBase base;
    EXPECT_EQ(base.Tipo_Obj(), TOG_MAPA_VECTORIAL);
    EXPECT_FALSE(base.Tiene_Indice_Calles());
    EXPECT_EQ(base.Tiene_Red(), 0);
    EXPECT_TRUE(base.Teclado_Calles().empty());
    TGeoCode q;
    q.city = "A";
    EXPECT_FALSE(base.Busca_Calle(q, resultados, 0, 10, next));
    base.Cierra_Busqueda_Calles();
    TRectCoord r;
    EXPECT_FALSE(base.Incre_Extremos(r));
    // An index without records counts as none.
    base.Set_Indice_Calles(new TBuscadorCalles(nullptr, 1252));
    EXPECT_FALSE(base.Tiene_Indice_Calles());
    EXPECT_FALSE(base.Teclado_Calles().empty());
}

}  // namespace
