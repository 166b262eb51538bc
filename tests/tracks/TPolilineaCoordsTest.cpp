// The polyline of coordinates as an element: construction, caches, editing, parts, its binary
// block (fixtures of polilinea_fixtures.py), the element overrides, and its lengths beside geod.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/TFicheroOLM.h"
#include "base/TUnidades.h"
#include "geodesy/DatumActualFixture.h"
#include "geodesy/ProyeccionPrueba.h"
#include "geodesy/TRectCoordProy.h"
#include "support/Azar.h"
#include "support/Puntos.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"
#include "tracks/TPolilineaCoords.h"
#include "tracks/TRuta.h"

namespace {

TPuntoCoord Pos(double lon, double lat, float alt = 0) { return Coord(lon, lat, alt); }

void Pon(TPolilineaCoords& p, const std::vector<TPuntoCoord>& v)
{
    for (const TPuntoCoord& c : v) p.puntos.Anyade() = c;
}

std::vector<TPuntoCoord> Puntos(const TPolilineaCoords& p)
{
    std::vector<TPuntoCoord> v;
    for (int i = 0; i < p.puntos.Num(); ++i) v.push_back(p.puntos[i]);
    return v;
}

// The registry index of a flat grid x = longitude, y = latitude (scaled), failing on demand.
// Each scale has its own type, so that the registry tells them apart.
uint16_t Id_Plana(double escala)
{
    TProyeccion p;
    auto* grid = new TProyeccionPrueba(900 + int(escala));
    grid->escala = escala;
    p.proyeccion = grid;
    p.propia = true;
    return p.Registra();
}

class Polilinea : public DatumActualFixture {};

// A polyline that the test names, as the readers do.
class Linea : public TPolilineaCoords {
public:
    void Nombra(const char* n) { nombre = n; }
};

// A parent that keeps its children's changes itself.
class Padre : public TElementoGPS {
public:
    Padre() : TElementoGPS(TOG_GENERICO, nullptr) {}
    bool SaveElement(TElementoGPS*) override { return guarda; }
    bool guarda = true;
};

TEST_F(Polilinea, NewPolylineAndUnsetAttributes)
{
    Linea p;
    EXPECT_EQ(p.Tipo_Obj(), TOG_POLILINEA);
    EXPECT_EQ(p.Get_Flags(), TElementoGPS::kFlagVisible);
    EXPECT_EQ(p.tipo, 0);
    EXPECT_EQ(p.atributos, nullptr);
    EXPECT_EQ(p.partes, nullptr);
    EXPECT_EQ(p.byte_a, 255);
    EXPECT_EQ(p.byte_b, 0);
    EXPECT_FALSE(p.extremos.Valido());
    EXPECT_TRUE(p.puntos.Es_Bloque());
    EXPECT_TRUE(p.puntos_proy.Es_Bloque());
    EXPECT_EQ(p.Altitud(), 0);
    p.Nombra("Camino");
    DString hint;
    p.Hint_Elemento(hint, 0, nullptr);
    EXPECT_STREQ(hint.c_str(), "Camino");

    p.Crea_Atributos();
    const TAtributosPolilinea& a = *p.atributos;
    EXPECT_EQ(a.color.color, 0xFFFFFFFFu);
    EXPECT_EQ(a.color2.color, 0xFFFFFFFFu);
    EXPECT_EQ(a.estilo_relleno, -1);
    EXPECT_EQ(a.estilo_pen, -1);
    EXPECT_EQ(a.alpha, -1);
    EXPECT_EQ(a.ancho_min, -1);
    EXPECT_EQ(a.ancho, -1.0f);
    EXPECT_EQ(a.icono, nullptr);
    EXPECT_EQ(a.escala_max, 0);
    EXPECT_EQ(a.altitud, -9999);
    EXPECT_EQ(a.reserva, -9999);
    TAtributosPolilinea* mismo = p.atributos;
    p.Crea_Atributos();
    EXPECT_EQ(p.atributos, mismo);
}

// The hint shows the altitude when a point or an attribute block gives one above -0.5.
TEST_F(Polilinea, HintAltitudeFromThePointOrTheAttributes)
{
    const double user = Unidades ? Unidades->Convierte_a_Usuario(850, TM_ALTURA) : 850;
    std::string unidad = Unidades ? Unidades->Nombre_Unidad_Mag(TM_ALTURA) : "m";
    Linea curva;
    curva.Nombra("Cota");
    curva.tipo = TPL_RUTA;
    Pon(curva, {Pos(1, 1, 5), Pos(2, 2)});
    curva.Crea_Atributos();
    DString hint;
    curva.Hint_Elemento(hint, 0, nullptr);
    EXPECT_STREQ(hint.c_str(), "Cota");  // altitude unset: -9999
    curva.atributos->altitud = 850;
    curva.Hint_Elemento(hint, 0, nullptr);
    EXPECT_EQ(std::string(hint.c_str()), "Cota  " + std::to_string(int64_t(std::trunc(user))) + " " + unidad);
    // Kind 0 takes the first point's altitude; without a name no blanks lead.
    TPolilineaCoords linea;
    Pon(linea, {Pos(1, 1, 850), Pos(2, 2)});
    linea.Hint_Elemento(hint, 0, nullptr);
    EXPECT_EQ(std::string(hint.c_str()), std::to_string(int64_t(std::trunc(user))) + " " + unidad);
    DString nom;
    curva.Nom__Elemento(nom);
    EXPECT_STREQ(nom.c_str(), "Cota");
}

TEST_F(Polilinea, AppendDropsTheJunctionInsertKeepsItAndBothMeasure)
{
    TPolilineaCoords a, b;
    Pon(a, {Pos(1, 40), Pos(1.01, 40)});
    Pon(b, {Pos(1.0100000005, 40), Pos(1.02, 40)});
    a.Anyade_Polilinea(b);
    ASSERT_EQ(a.puntos.Num(), 3);
    EXPECT_NEAR(a.longitud, Pos(1, 40).Distancia(Pos(1.02, 40), 1), 0.01);
    EXPECT_NEAR(a.extremos.lon_max, 1.02f, 1e-6);

    TPolilineaCoords vacia;
    vacia.Anyade_Polilinea(b);
    EXPECT_EQ(vacia.puntos.Num(), 2);
    EXPECT_GT(vacia.longitud, 800);

    // In front every point stays, and the length follows the new points.
    TPolilineaCoords c;
    Pon(c, {Pos(1.02, 40), Pos(1.03, 40)});
    c.Inserta_Polilinea(b);
    const auto v = Puntos(c);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].longitud, 1.0100000005);
    EXPECT_EQ(v[1].longitud, 1.02);
    EXPECT_EQ(v[2].longitud, 1.02);
    EXPECT_NEAR(c.longitud, Pos(1.01, 40).Distancia(Pos(1.03, 40), 1), 0.01);
    EXPECT_NEAR(c.extremos.lon_min, 1.01f, 1e-6);

    // With itself: on a copy.
    TPolilineaCoords d;
    Pon(d, {Pos(1, 1), Pos(2, 2)});
    d.Anyade_Polilinea(d);
    EXPECT_EQ(d.puntos.Num(), 4);
    d.Inserta_Polilinea(d);
    EXPECT_EQ(d.puntos.Num(), 8);
}

// Every operation that replaces, moves, reorders or removes points deletes the distances.
TEST_F(Polilinea, EveryEditDeletesTheDistances)
{
    TPolilineaCoords otra;
    Pon(otra, {Pos(3, 3), Pos(4, 4)});
    TRuta ruta;
    auto* w = new TBaliza(nullptr);
    w->posicion = Pos(5, 5, 7);
    ruta.Anyade_Baliza(w, -1, false);
    const std::vector<std::pair<const char*, std::function<void(TPolilineaCoords&)>>> casos = {
        {"Copia", [&](TPolilineaCoords& p) { p.Copia(otra); }},
        {"Invierte", [](TPolilineaCoords& p) { p.Invierte(); }},
        {"Set_Puntos_Ruta", [&](TPolilineaCoords& p) { p.Set_Puntos_Ruta(ruta); }},
        {"Cambia_Datums_Todo", [&](TPolilineaCoords& p) { p.Cambia_Datums_Todo(0, ed50); }},
        {"Vacia", [](TPolilineaCoords& p) { p.Vacia(); }},
        {"Densifica", [](TPolilineaCoords& p) { p.Densifica(1000); }},
        {"Anyade_Polilinea", [&](TPolilineaCoords& p) { p.Anyade_Polilinea(otra); }},
        {"Inserta_Polilinea", [&](TPolilineaCoords& p) { p.Inserta_Polilinea(otra); }},
        {"TeModifique", [](TPolilineaCoords& p) { p.TeModifique(); }},
    };
    for (const auto& caso : casos) {
        TPolilineaCoords p;
        Pon(p, {Pos(1, 40), Pos(1.1, 40.1), Pos(1.2, 40)});
        p.Calcula_Distancias(0);
        ASSERT_NE(p.distancias, nullptr);
        caso.second(p);
        EXPECT_EQ(p.distancias, nullptr) << caso.first;
    }
    // A densification that inserts nothing keeps them.
    TPolilineaCoords p;
    Pon(p, {Pos(1, 40), Pos(1.0001, 40)});
    p.Calcula_Distancias(0);
    p.Densifica(1000);
    EXPECT_NE(p.distancias, nullptr);
}

TEST_F(Polilinea, RoutePointsInOrder)
{
    TRuta ruta;
    for (int i = 0; i < 3; ++i) {
        auto* w = new TBaliza(nullptr);
        w->posicion = Pos(i, 10 + i, float(100 * i));
        ruta.Anyade_Baliza(w, -1, false);
    }
    TPolilineaCoords p;
    Pon(p, {Pos(9, 9)});
    p.Set_Puntos_Ruta(ruta);
    const auto v = Puntos(p);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[2].longitud, 2);
    EXPECT_EQ(v[2].latitud, 12);
    EXPECT_EQ(v[2].altitud, 200);
}

// The projected cache: built once, a failed build not retried until an edit, the length
// written only by a build in which every point projects.
TEST_F(Polilinea, ProjectedCacheFailureLengthAndRepair)
{
    const uint16_t id = Id_Plana(100);
    TPolilineaCoords p;
    Pon(p, {Pos(1, 40), Pos(1.01, 40), Pos(1.02, 40)});
    EXPECT_FALSE(p.Proyecta(0, false));
    ASSERT_TRUE(p.Proyecta(id, false));
    EXPECT_EQ(p.proy_cache, id);
    ASSERT_EQ(p.puntos_proy.Num(), 3);
    EXPECT_DOUBLE_EQ(p.puntos_proy[1].x, 101);
    EXPECT_DOUBLE_EQ(p.puntos_proy[1].y, 4000);
    EXPECT_NEAR(p.longitud, Pos(1, 40).Distancia(Pos(1.02, 40), 2), 0.01);
    EXPECT_TRUE(p.extremos.Valido());
    const float largo = p.longitud;

    // A point moved out of range: the build fails, the length stays.
    p.puntos[1].longitud = 500;
    p.TeModifique();
    EXPECT_FALSE(p.Proyecta(id, false));
    EXPECT_EQ(p.cache_fallida, 1);
    EXPECT_EQ(p.puntos_proy.Num(), 0);
    EXPECT_EQ(p.longitud, largo);
    p.puntos[1].longitud = 1.01;
    EXPECT_FALSE(p.Proyecta(id, false));  // not retried
    // Mended and announced: drawn again.
    p.TeModifique();
    EXPECT_EQ(p.cache_fallida, 0);
    EXPECT_EQ(p.proy_cache, 0);
    EXPECT_TRUE(p.Proyecta(id, false));

    // Non-finite coordinates fail as an invalid point does.
    TPolilineaCoords nan;
    Pon(nan, {Pos(1, 40), Pos(std::nan(""), 40)});
    EXPECT_FALSE(nan.Proyecta(id, false));
    EXPECT_EQ(nan.cache_fallida, 1);

    // Raw: longitude and latitude.
    ASSERT_TRUE(p.Proyecta(7, true));
    EXPECT_EQ(p.puntos_proy[2].x, 1.02);
    EXPECT_EQ(p.proy_cache, 7);

    // The distances of a projection come from the same build.
    TPolilineaCoords q;
    Pon(q, {Pos(1, 40), Pos(1.01, 40), Pos(1.02, 40)});
    q.Calcula_Distancias(id);
    ASSERT_EQ(q.distancias->Num(), 3);
    EXPECT_NEAR((*q.distancias)[2], q.longitud, 1e-3);
    EXPECT_NEAR(q.Distancia_Entre(1, 2), Pos(1.01, 40).Distancia(Pos(1.02, 40), 2), 0.01);
    EXPECT_EQ(q.Distancia_Entre(0, 3), 0);
}

TEST_F(Polilinea, EmptyingClearsPointsCachesBoxAndLengthKeepsPartsAndAttributes)
{
    const uint16_t id = Id_Plana(1);
    TPolilineaCoords p;
    Pon(p, {Pos(1, 40), Pos(1.01, 40), Pos(1.02, 40)});
    p.Cierra_Parte();
    p.Crea_Atributos();
    ASSERT_TRUE(p.Proyecta(id, false));
    p.Vacia();
    EXPECT_EQ(p.puntos.Num(), 0);
    EXPECT_EQ(p.puntos_proy.Num(), 0);
    EXPECT_EQ(p.proy_cache, 0);
    EXPECT_FALSE(p.extremos.Valido());
    EXPECT_EQ(p.longitud, 0);
    EXPECT_NE(p.partes, nullptr);
    EXPECT_NE(p.atributos, nullptr);
    TRectCoord r;
    EXPECT_FALSE(p.Incre_Extremos(r));
}

// The projected extent is the union of every element's, unprojectable points left out.
TEST_F(Polilinea, ProjectedExtentGrowsAndSkipsUnprojectablePoints)
{
    TRectCoordProy r;
    auto* grid = new TProyeccionPrueba(902);
    r.proyeccion.proyeccion = grid;
    r.proyeccion.propia = true;
    TPolilineaCoords p;
    Pon(p, {Pos(2, 41), Pos(3, 40), Pos(std::nan(""), 45)});
    ASSERT_TRUE(p.Incre_Extremos2(r));
    EXPECT_TRUE(r.proy_definido);
    EXPECT_EQ(r.rect_proy.left, 2);
    EXPECT_EQ(r.rect_proy.right, 3);
    EXPECT_EQ(r.rect_proy.top, 40);
    EXPECT_EQ(r.rect_proy.bottom, 41);
    TPolilineaCoords q;
    Pon(q, {Pos(10, 39)});
    ASSERT_TRUE(q.Incre_Extremos2(r));
    EXPECT_EQ(r.rect_proy.left, 2);
    EXPECT_EQ(r.rect_proy.right, 10);
    EXPECT_EQ(r.rect_proy.top, 39);
    EXPECT_EQ(r.rect_proy.bottom, 41);
    EXPECT_TRUE(r.rect.valido);
    TPolilineaCoords vacia;
    EXPECT_FALSE(vacia.Incre_Extremos2(r));
}

TEST_F(Polilinea, DensifyInThirdsInDegreesAndLeavesBadSegments)
{
    // 250 m of mode 5 along a meridian: 2 points at a third and two thirds, altitude 0.
    const double grado = 111194.92664455874;
    TPolilineaCoords p;
    Pon(p, {Pos(1, 40, 5), Pos(1, 40 + 250 / grado, 9)});
    p.Densifica(100);
    const auto v = Puntos(p);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[1].latitud, 40 + 250 / grado / 3, 1e-12);
    EXPECT_NEAR(v[2].latitud, 40 + 2 * 250 / grado / 3, 1e-12);
    EXPECT_EQ(v[1].altitud, 0);
    EXPECT_EQ(v[3].altitud, 9);

    TPolilineaCoords exacto;
    Pon(exacto, {Pos(1, 40), Pos(1, 40 + 100 / grado)});
    exacto.Densifica(100.0000001);
    EXPECT_EQ(exacto.puntos.Num(), 2);
    exacto.Densifica(0.5);
    EXPECT_EQ(exacto.puntos.Num(), 2);

    // Non-finite ends, and a segment that would need more points than a polyline holds.
    TPolilineaCoords malo;
    Pon(malo, {Pos(1, 40), Pos(std::nan(""), 41), Pos(1, 40), Pos(179, -80), Pos(179, -79.999)});
    malo.Densifica(1);
    EXPECT_EQ(malo.puntos.Num(), 5 + 111);
}

TEST_F(Polilinea, RingsAndClosedParts)
{
    TPolilineaCoords area;
    area.tipo = TPL_AREA;
    // One closed ring: no part list.
    Pon(area, {Pos(0, 0), Pos(1, 0), Pos(1, 1), Pos(0, 0)});
    area.Calcula_Partes();
    EXPECT_EQ(area.partes, nullptr);
    // Rings of 5 and 4 points.
    area.Vacia();
    Pon(area, {Pos(0, 0), Pos(4, 0), Pos(4, 4), Pos(0, 4), Pos(0, 0), Pos(1, 1), Pos(2, 1), Pos(2, 2), Pos(1, 1)});
    area.Calcula_Partes();
    ASSERT_NE(area.partes, nullptr);
    ASSERT_EQ(area.partes->num, 2);
    EXPECT_EQ(area.partes->tamanyos[0], 5);
    EXPECT_EQ(area.partes->tamanyos[1], 4);
    EXPECT_EQ(area.partes->modo, TPartesPolilinea::kModoAnillos);
    // A ring of 3 points is not split off.
    area.Vacia();
    Pon(area, {Pos(0, 0), Pos(4, 0), Pos(0, 0), Pos(1, 1), Pos(2, 1), Pos(2, 2), Pos(1, 1)});
    area.Calcula_Partes();
    EXPECT_EQ(area.partes, nullptr);

    // Closed parts: only a positive size is appended.
    TPolilineaCoords p;
    Pon(p, {Pos(0, 0), Pos(1, 0), Pos(1, 1)});
    p.Cierra_Parte();
    Pon(p, {Pos(2, 2), Pos(3, 3)});
    p.TeModifique();  // mode 1: closes the new points
    ASSERT_EQ(p.partes->num, 2);
    EXPECT_EQ(p.partes->tamanyos[1], 2);
    p.puntos.Delete(4);
    p.puntos.Delete(3);
    p.Cierra_Parte();
    EXPECT_EQ(p.partes->num, 2);
    EXPECT_FALSE(p.partes->Cabe_En(p.puntos.Num()));
}

TEST_F(Polilinea, CopyRangeAttributesAndBadRange)
{
    Linea a;
    Pon(a, {Pos(0, 0, 1), Pos(1, 1, 2), Pos(2, 2, 3), Pos(3, 3, 4)});
    a.tipo = TPL_CONTORNO;
    a.Nombra("A");
    a.Cierra_Parte();
    a.Crea_Atributos();
    a.atributos->color = TColorIG(0x123456);
    a.byte_a = 7;
    a.Calcula_Extremos();
    a.Calcula_Longitud();
    TPolilineaCoords b;
    b.Copia(a, 1, 2);
    const auto v = Puntos(b);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].altitud, 2);
    EXPECT_EQ(b.tipo, TPL_CONTORNO);
    EXPECT_STREQ(b.Get_Nombre().c_str(), "A");
    EXPECT_EQ(b.atributos->color.color, 0x123456u);
    EXPECT_EQ(b.byte_a, 7);
    EXPECT_EQ(b.longitud, a.longitud);
    ASSERT_NE(b.partes, nullptr);
    EXPECT_EQ(b.partes->tamanyos[0], 4);  // the whole list, unfit for two points
    EXPECT_FALSE(b.partes->Cabe_En(b.puntos.Num()));

    // A range beyond the other's points throws and changes nothing.
    TPolilineaCoords c;
    Pon(c, {Pos(9, 9)});
    EXPECT_ANY_THROW(c.Copia(a, 0, 9));
    EXPECT_EQ(c.puntos.Num(), 1);
}

TEST_F(Polilinea, ReverseAndParentKeepsTheChange)
{
    const uint16_t id = Id_Plana(1);
    TPolilineaCoords p;
    Pon(p, {Pos(0, 1), Pos(1, 1), Pos(2, 1)});
    ASSERT_TRUE(p.Proyecta(id, false));
    p.Invierte();
    EXPECT_EQ(Puntos(p)[0].longitud, 2);
    EXPECT_EQ(p.proy_cache, 0);
    ASSERT_TRUE(p.Proyecta(id, false));
    EXPECT_EQ(p.puntos_proy[0].x, 2);

    Padre padre;
    TPolilineaCoords hijo(&padre);
    Pon(hijo, {Pos(0, 1)});
    hijo.TeModifique();
    EXPECT_EQ(hijo.Get_Flags() & TElementoGPS::kFlagModificado, 0u);
    EXPECT_TRUE(hijo.extremos.Valido());
    padre.guarda = false;
    hijo.TeModifique();
    EXPECT_NE(hijo.Get_Flags() & TElementoGPS::kFlagModificado, 0u);
}

// ---- Binary block

class PolilineaBinaria : public Polilinea {
protected:
    void SetUp() override
    {
        Polilinea::SetUp();
        RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tests/tracks/polilinea_fixtures.py " + Host("root"));
    }
    // Reads the fixture's block into p; with version the file begins with its version.
    bool Lee(const char* name, TPolilineaCoords& p, bool degrees, bool version = false)
    {
        TFicheroOLM f;
        EXPECT_TRUE(f.Abre((std::string("\\") + name).c_str(), kFichLee | kFichBinario | (version ? kFichVersion : 0)));
        return p.Lee_Binario(f, degrees);
    }
    // Writes p's block, after the version when given, and answers the file's bytes.
    std::string Escribe(const TPolilineaCoords& p, bool degrees, int version = -1)
    {
        {
            TFicheroOLM f;
            EXPECT_TRUE(f.Abre("\\out.bin", kFichEscribe | kFichBinario));
            if (version >= 0) f.SetVersion(version);
            EXPECT_TRUE(p.Guarda_Binario(f, degrees));
            EXPECT_TRUE(f.Cierra());
        }
        return Read("root/out.bin");
    }
};

TEST_F(PolilineaBinaria, DegreesAndUTMFormsRoundTrip)
{
    TPolilineaCoords p;
    ASSERT_TRUE(Lee("grados.bin", p, true));
    EXPECT_EQ(p.tipo, TPL_CONTORNO);
    const auto v = Puntos(p);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].longitud, 2.5);
    EXPECT_EQ(v[0].latitud, 41.25);
    EXPECT_EQ(v[1].altitud, -3.25f);
    EXPECT_TRUE(p.puntos.Es_Bloque());
    EXPECT_FALSE(p.extremos.Valido());  // the map reader computes it
    EXPECT_EQ(Escribe(p, true), Read("root/grados.bin"));

    TPolilineaCoords u;
    ASSERT_TRUE(Lee("utm.bin", u, false));
    ASSERT_EQ(u.puntos.Num(), 2);
    TPuntoUTM g;
    ASSERT_TRUE(u.puntos[0].A_UTM(g));
    EXPECT_NEAR(g.x, 431000, 1e-4);
    EXPECT_NEAR(g.y, 4581000, 1e-4);
    EXPECT_EQ(u.puntos[1].altitud, 260.5f);
    // Back through latitude and longitude: the same tokens, the coordinates within the 0.1 mm of
    // the UTM formulas' round trip.
    const std::string escrito = Escribe(u, false);
    const std::string fixture = Read("root/utm.bin");
    ASSERT_EQ(escrito.size(), fixture.size());
    EXPECT_EQ(escrito.substr(0, 8), fixture.substr(0, 8));
    for (int k = 0; k < 2; ++k) {
        const size_t at = 8 + 22 * size_t(k);
        for (int c = 0; c < 2; ++c) {
            double a = 0, b = 0;
            std::memcpy(&a, escrito.data() + at + 8 * c, 8);
            std::memcpy(&b, fixture.data() + at + 8 * c, 8);
            EXPECT_NEAR(a, b, 1e-4);
        }
        EXPECT_EQ(escrito.substr(at + 16, 6), fixture.substr(at + 16, 6));
    }
}

TEST_F(PolilineaBinaria, ExtraIntAfterEachPointFromVersion21)
{
    for (int version : {20, 21}) {
        const std::string nombre = "version" + std::to_string(version) + ".bin";
        TPolilineaCoords p;
        p.formato_extra = 2;
        ASSERT_TRUE(Lee(nombre.c_str(), p, true, true)) << version;
        ASSERT_EQ(p.puntos.Num(), 2) << version;
        EXPECT_EQ(p.puntos[1].latitud, 41.5);
        EXPECT_EQ(Escribe(p, true, version), Read("root/" + nombre)) << version;
    }
}

TEST_F(PolilineaBinaria, BadCountsAppendNothing)
{
    for (const char* nombre : {"negativo.bin", "grande.bin"}) {
        TPolilineaCoords p;
        EXPECT_FALSE(Lee(nombre, p, true)) << nombre;
        EXPECT_EQ(p.puntos.Num(), 0) << nombre;
    }
    // Three points of the degrees form are bytes enough for three of the UTM form.
    TPolilineaCoords u;
    EXPECT_TRUE(Lee("grados.bin", u, false));
    EXPECT_EQ(u.puntos.Num(), 3);
}

// ---- Lengths beside geod on a sphere of 6,371,000 m

TEST_F(Polilinea, LengthAndDistancesMatchGeod)
{
    if (!ToolExists("geod")) GTEST_SKIP() << "geod (proj-bin) is not installed";
    Azar azar(27);
    TPolilineaCoords p;
    Pon(p, {Pos(-3.7, 40.4)});
    std::ostringstream entrada;
    entrada.precision(17);
    // Segments from 10 m to 100 km in every direction.
    for (int i = 0; i < 60; ++i) {
        const TPuntoCoord& a = p.puntos[p.puntos.Num() - 1];
        const double largo = std::pow(10.0, 1 + 4 * azar());
        const double rumbo = 2 * M_PI * azar();
        const double dlat = largo * std::cos(rumbo) / 111195.0;
        const double dlon = largo * std::sin(rumbo) / (111195.0 * std::cos(a.latitud * M_PI / 180));
        const TPuntoCoord b = Pos(a.longitud + dlon, a.latitud + dlat);
        entrada << a.latitud << " " << a.longitud << " " << b.latitud << " " << b.longitud << "\n";
        p.puntos.Anyade() = b;
    }
    const auto salida = RunTool("geod -I -f %.6f +a=6371000 +b=6371000", entrada.str());
    ASSERT_EQ(salida.size(), 60u);
    p.Calcula_Longitud();
    p.Calcula_Distancias(0);
    double suma = 0;
    for (size_t i = 0; i < salida.size(); ++i) {
        std::istringstream l(salida[i]);
        double az1, az2, d;
        l >> az1 >> az2 >> d;
        suma += d;
        EXPECT_NEAR((*p.distancias)[int(i) + 1], suma, suma * 1e-6) << i;
    }
    EXPECT_NEAR(p.longitud, suma, suma * 1e-6);
}

}  // namespace
