#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/DatumsEnviados.h"
#include "geodesy/ProyeccionPrueba.h"
#include "graphics/AyudasTransformada.h"
#include "graphics/IDCcoord.h"
#include "support/RunTool.h"

namespace {

// A coordinate context over a view of a fixed size and scale.
class Contexto : public IDCcoord {
public:
    int ancho = 100, alto = 80;
    double escala = 1;
    bool Obten_Tamany_View(int& w, int& h) const override
    {
        w = ancho;
        h = alto;
        return true;
    }
    double Escala() override { return escala; }
};

// A flat metric grid: x = (longitude - meridiano) x escala, y = latitude x escala.
TProyeccion* Plana(double meridiano = 0, double escala = 1)
{
    auto* p = new TProyeccion;
    auto* grid = new TProyeccionPrueba(900);
    grid->meridiano = meridiano;
    grid->escala = escala;
    p->proyeccion = grid;
    p->propia = true;
    return p;
}

// A position of longitude and latitude.
TPuntoCoord Pos(double lon, double lat, float alt = 0)
{
    TPuntoCoord c;
    c.longitud = lon;
    c.latitud = lat;
    c.altitud = alt;
    return c;
}

TEST(IDCcoord, WithoutProjectionConversionsFailWithTheSentinel)
{
    Contexto dc;
    EXPECT_EQ(dc.Proyeccion(), nullptr);
    EXPECT_EQ(dc.Id_Proyeccion(), 0);
    EXPECT_FLOAT_EQ(dc.dist_visible, 1000);
    vector2D d;
    EXPECT_FALSE(dc.cvar(Pos(1, 1), d));
    EXPECT_EQ(d.x, -10000);
    EXPECT_EQ(d.y, -10000);
    vector3D h;
    EXPECT_FALSE(dc.cvar3D(Pos(1, 1), h));
    EXPECT_EQ(h.x, -10000);
    EXPECT_EQ(h.z, 1);
    TPointIG p(7, 8);
    EXPECT_FALSE(dc.cvar_Punto(Pos(1, 1), p));
    EXPECT_EQ(p.x, 7);  // unchanged
    TPuntoCoord c = Pos(5, 5);
    EXPECT_FALSE(dc.cvar_inv(vector2D(3, 4), c));
    EXPECT_FLOAT_EQ(c.altitud, -9999);  // reset through UTM (0, 0), zone 0
    EXPECT_FALSE(dc.Calcula_Rect_Visible());
    EXPECT_FALSE(dc.Ajusta_Rect_Visible(0, 10));
    TPuntoProy pp;
    EXPECT_FALSE(dc.cvar_Grados(pp, d));
    EXPECT_EQ(d.x, -10000);
}

TEST(IDCcoord, FlatProjectionConversionsBothWays)
{
    Contexto dc;
    std::unique_ptr<TProyeccion> plana(Plana());
    dc.Set_Proyeccion(plana.get());
    ASSERT_NE(dc.Proyeccion(), nullptr);
    EXPECT_NE(dc.Proyeccion(), plana.get());  // a copy
    TPointIG p;
    EXPECT_TRUE(dc.cvar_Punto(Pos(12.9, -3.7), p));
    EXPECT_EQ(p.x, 12);  // truncated toward zero, no half pixel
    EXPECT_EQ(p.y, -3);
    vector2D d;
    EXPECT_FALSE(dc.cvar(TPuntoCoord(), d));  // not a set position
    EXPECT_EQ(d.x, -10000);
    vector3D h;
    EXPECT_TRUE(dc.cvar3D(Pos(2, 3, 40), h));
    EXPECT_EQ(h.x, 2);
    EXPECT_EQ(h.z, 1);
    TPuntoCoord c;
    EXPECT_TRUE(dc.cvar_inv_Punto(TPointIG(20, 30), c));
    EXPECT_DOUBLE_EQ(c.longitud, 20);
    EXPECT_DOUBLE_EQ(c.latitud, 30);
    EXPECT_FALSE(dc.cvar_inv(vector2D(0, 0), c));  // (0, 0) is not a valid position
    TPuntoProy pp(Pos(4, 5));
    EXPECT_TRUE(dc.cvar_Grados(pp, d));
    EXPECT_DOUBLE_EQ(d.y, 5);
    TRectIG r(0, 0, 0, 0);
    EXPECT_TRUE(dc.cvar_Rect(TRectCoord(Pos(30, 20), Pos(10, 40)), r));
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, 40);
    EXPECT_FALSE(dc.cvar_Rect(TRectCoord(), r));
    static_cast<TProyeccionPrueba*>(dc.Proyeccion()->proyeccion)->lanzar = true;
    EXPECT_FALSE(dc.cvar_Rect(TRectCoord(Pos(30, 20), Pos(10, 40)), r));  // the throw is caught
    dc.Libera_Proyeccion();
    EXPECT_EQ(dc.Proyeccion(), nullptr);
}

// The same projection keeps the current object; eleven changes keep ten previous ones, and a
// projection still held by a painter outlives its place in the list.
TEST(IDCcoord, PreviousProjectionsAreKeptAndSharedWithTheirHolders)
{
    Contexto dc;
    std::unique_ptr<TProyeccion> p0(Plana(0));
    dc.Set_Proyeccion(p0.get());
    TProyeccion* actual = dc.Proyeccion();
    std::unique_ptr<TProyeccion> igual(Plana(0));
    dc.Set_Proyeccion(igual.get());
    EXPECT_EQ(dc.Proyeccion(), actual);
    EXPECT_EQ(dc.Num_Proyecciones_Previas(), 0);
    std::shared_ptr<TProyeccion> guardada = dc.Proyeccion_Compartida();
    std::weak_ptr<TProyeccion> segunda;
    for (int i = 1; i <= 11; ++i) {
        std::unique_ptr<TProyeccion> p(Plana(i));
        dc.Set_Proyeccion(p.get());
        if (i == 1) segunda = dc.Proyeccion_Compartida();
    }
    EXPECT_EQ(dc.Num_Proyecciones_Previas(), 10);
    vector3D w;
    EXPECT_TRUE(guardada->Coord_a_Proy(Pos(5, 1), w, -1));  // dropped from the list, still held
    EXPECT_DOUBLE_EQ(w.x, 5);
    EXPECT_FALSE(segunda.expired());  // the first change is the oldest kept
    std::unique_ptr<TProyeccion> p12(Plana(12));
    dc.Set_Proyeccion(p12.get());
    EXPECT_TRUE(segunda.expired());
    EXPECT_EQ(dc.Num_Proyecciones_Previas(), 10);
}

TEST(IDCcoord, RectVisibleInThePlaneAffineModeAndInPerspective)
{
    Contexto dc;  // client (0, 0, 100, 80)
    std::unique_ptr<TProyeccion> plana(Plana());
    dc.Set_Proyeccion(plana.get());
    struct Caso {
        double x1, y1, x2, y2;
        bool visible;
    } casos[] = {
        {100, 10, 100, 20, false},  // every x on the right edge
        {99, 10, 100, 20, true},    // one pixel inside
        {-5, 10, 0, 20, false},     // every x on or left of the left edge
        {10, 80, 20, 90, false},    // below
        {10, -9, 20, 0, false},     // above
        {-50, -50, 150, 150, true}, // around the view
    };
    for (const Caso& c : casos)
        EXPECT_EQ(dc.Rect_Visible(TRectCoord(Pos(c.x1, c.y1), Pos(c.x2, c.y2))), c.visible) << c.x1 << "," << c.y1;
    EXPECT_FALSE(dc.Rect_Visible(TRectCoord()));
    dc.modo = 1;  // outside the affine mode: any corner that converts
    EXPECT_TRUE(dc.Rect_Visible(TRectCoord(Pos(150, 10), Pos(160, 20))));
}

TEST(IDCcoord, PerPointScales)
{
    Contexto dc;
    dc.escala = 0.5;
    int shift = 0;
    EXPECT_EQ(dc.Escala_Punto(10), 0.5);  // reference scale not above 0.0001: Escala
    dc.escala_ref = 2;
    dc.escala_pendiente = 0.25;
    EXPECT_EQ(dc.Escala_Punto(10), 2);
    EXPECT_EQ(dc.Unidades_Por_Pixel(1, 2, 3, 10, shift), 128);
    EXPECT_EQ(shift, 8);
    dc.modo = 1;
    EXPECT_EQ(dc.Escala_Punto(10), 4.5);
    EXPECT_EQ(dc.Escala_Punto3D(0, 0, 0, 10), 4.5);
    EXPECT_DOUBLE_EQ(dc.Escala_Inversa(), 2);
    dc.escala = 1e-6;
    EXPECT_EQ(dc.Escala_Inversa(), 0);

    // Spatial: depth d = z, focal -200 (points in front have negative depth).
    dc.modo = 2;
    dc.focal = -200;
    dc.focal_inv = -1.0f / 200;
    dc.focal_inv_entera = -327;
    struct Caso {
        int z;
        double escala;
    } casos[] = {{10, 1e-6}, {0, 1e-6}, {-1, 3}, {-100, 2}, {-400, 0.5}};
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(dc.Escala_Punto3D(0, 0, c.z, 0), c.escala) << c.z;
    EXPECT_EQ(dc.Unidades_Por_Pixel(0, 0, -100, 0, shift), 128);  // 256 / 2, no fixed-point row
    dc.profundidad_entera[2] = 256;
    dc.profundidad_entera_valida = 1;
    struct Entero {
        int z, unidades;
    } enteros[] = {{-1, 1}, {-1000, 1277}, {0, 0}, {5, 1}, {INT32_MIN, INT32_MAX}};
    for (const Entero& e : enteros) EXPECT_EQ(dc.Unidades_Por_Pixel(0, 0, e.z, 0, shift), e.unidades) << e.z;
}

// 1 pixel is 100 m in mode 1 without perspective: the 8,000 m sides are cut to 20 x 100 m.
TEST(IDCcoord, VisibleAreaAndTheDistanceLimit)
{
    Contexto dc;
    std::unique_ptr<TProyeccion> plana(Plana(0, 1000));
    dc.Set_Proyeccion(plana.get());
    dc.modo = 1;
    Pon_M2(dc, TMatriz3::Scaling(0.01));
    dc.ojo = vector3D(5000, 9000, 50);
    ASSERT_TRUE(dc.Calcula_Rect_Visible());
    EXPECT_DOUBLE_EQ(dc.quad[0].y, 0);  // far-left
    EXPECT_DOUBLE_EQ(dc.quad[2].x, 10000);  // near-right
    EXPECT_DOUBLE_EQ(dc.quad[3].y, 8000);  // near-left
    EXPECT_DOUBLE_EQ(dc.quad_ajustado[0].y, 6000);
    EXPECT_DOUBLE_EQ(dc.quad_ajustado[1].y, 6000);
    EXPECT_DOUBLE_EQ(dc.quad_ajustado[1].x, 10000);
    EXPECT_FLOAT_EQ(dc.dist_visible, 2000);
    EXPECT_DOUBLE_EQ(dc.rect_mundo.right, 10000);
    EXPECT_DOUBLE_EQ(dc.rect_mundo_ajustado.left, 0);
    ASSERT_TRUE(dc.rect_geo.Valido());
    EXPECT_FLOAT_EQ(dc.rect_geo.lat_max, 8);
    EXPECT_FLOAT_EQ(dc.rect_geo_ajustado.lat_min, 6);
    EXPECT_FLOAT_EQ(dc.rect_geo_ajustado.lon_max, 10);
    // The camera distance lengthens the visible distance.
    dc.dist_camara = 3000;
    dc.Limita_Rect_Visible(0);
    EXPECT_FLOAT_EQ(dc.dist_visible, 6000);
    // The plane affine mode keeps the whole ground quadrilateral.
    dc.modo = 0;
    ASSERT_TRUE(dc.Calcula_Rect_Visible());
    EXPECT_DOUBLE_EQ(dc.quad_ajustado[0].y, 0);
}

// Rows above the ground: the start row moves down 10 pixels until both sides reach it.
TEST(IDCcoord, VisibleAreaSkipsRowsAboveTheHorizon)
{
    Contexto dc;
    std::unique_ptr<TProyeccion> plana(Plana());
    dc.Set_Proyeccion(plana.get());
    dc.modo = 1;
    // W = y - 25: rows up to 25 are at or beyond the horizon.
    TPar_Matriz2D par;
    par.inv.SetRow(2, vector3D(0, 1, -25));
    ASSERT_TRUE(par.inv.Invert(par.m));
    dc.Set_Matriz2D(par);
    ASSERT_TRUE(dc.Calcula_Rect_Visible());
    EXPECT_DOUBLE_EQ(dc.quad[0].y, 30.0 / 5);  // row 30: y / W
    dc.alto = 20;  // every row above the horizon
    EXPECT_FALSE(dc.Calcula_Rect_Visible());
    dc.alto = 80;
    dc.fila_horizonte = 500;  // below the bottom: starts 10 rows above it
    ASSERT_TRUE(dc.Calcula_Rect_Visible());
    EXPECT_DOUBLE_EQ(dc.quad[0].y, 70.0 / 45);
}

TEST(IDCcoord, ReliefAdjustmentIntersectsTheEyeRays)
{
    Contexto dc;
    std::unique_ptr<TProyeccion> plana(Plana(0, 1000));
    dc.Set_Proyeccion(plana.get());
    dc.modo = 2;
    dc.ojo = vector3D(0, 0, 1000);
    dc.quad[0] = vector2D(-1000, 1000);
    dc.quad[1] = vector2D(1000, 1000);
    dc.quad[2] = vector2D(100, 100);
    dc.quad[3] = vector2D(-100, 100);
    dc.alt_terreno = 0;
    ASSERT_TRUE(dc.Ajusta_Rect_Visible(100, 300));
    EXPECT_NEAR(dc.quad_ajustado[0].x, -900, 1e-9);  // far: plane at 100
    EXPECT_NEAR(dc.quad_ajustado[2].x, 85, 1e-9);    // near: plane at (0 + 300) / 2
    EXPECT_NEAR(dc.quad_ajustado[3].y, 85, 1e-9);
    ASSERT_TRUE(dc.Ajusta_Rect_Visible(100, -5));  // high not above the terrain: high itself
    EXPECT_NEAR(dc.quad_ajustado[2].x, 100.5, 1e-9);
    dc.ojo.z = 0;  // rays along the planes keep the ground corners
    ASSERT_TRUE(dc.Ajusta_Rect_Visible(0, 0));
    EXPECT_DOUBLE_EQ(dc.quad_ajustado[1].x, 1000);
    EXPECT_DOUBLE_EQ(dc.quad_ajustado[3].x, -100);
}

// A recording context of graph values: x doubled, y tripled.
class Grafica : public IDCvector2D {
public:
    struct Llamada {
        bool polygon;
        std::vector<TPointIG> pixels;  // n + 1
        const TColorIG* colours;
        int arg;
    };
    std::vector<Llamada> llamadas;

    bool Obten_Tamany_View(int& w, int& h) const override
    {
        w = h = 10;
        return true;
    }
    double Escala() override { return 0; }
    bool Valor_a_Dispositivo(const vector2D& v, vector2D& out) override
    {
        out = vector2D(2 * v.x, 3 * v.y);
        return true;
    }
    bool Valor_a_Pixel(const vector2D& v, TPointIG& out) override
    {
        out = TPointIG(int(2 * v.x), int(3 * v.y));
        return true;
    }
    bool Pixel_a_Valor(const TPointIG& p, vector2D& out) override
    {
        out = vector2D(p.x / 2.0, p.y / 3.0);
        return true;
    }

protected:
    void Polyline_Pixels(const TPointIG* p, int n, const TColorIG* colours, int arg) override
    {
        llamadas.push_back({false, std::vector<TPointIG>(p, p + n + 1), colours, arg});
    }
    void Polygon_Pixels(const TPointIG* p, int n) override
    {
        llamadas.push_back({true, std::vector<TPointIG>(p, p + n + 1), nullptr, 0});
    }
};

TEST(IDCvector2D, PolylinesAndPolygonsGoOutAsPixels)
{
    Grafica g;
    EXPECT_FALSE(g.Inicia_Frame_3D(1.0f));
    g.Acaba_Frame_3D();
    const vector2D pts[3] = {vector2D(1, 1), vector2D(2, 0.5), vector2D(-1, 2)};
    g.Polygon(pts, 0);
    g.Polyline(pts, 0, nullptr, 0);
    g.Polyline(pts, -1, nullptr, 0);
    EXPECT_TRUE(g.llamadas.empty());
    const TColorIG colores[3];
    g.Polyline(pts, 3, colores, 7);
    g.Polygon(pts, 2);
    ASSERT_EQ(g.llamadas.size(), 2u);
    const Grafica::Llamada& l = g.llamadas[0];
    EXPECT_FALSE(l.polygon);
    ASSERT_EQ(l.pixels.size(), 4u);
    EXPECT_EQ(l.pixels[0], TPointIG(2, 3));
    EXPECT_EQ(l.pixels[1], TPointIG(4, 1));
    EXPECT_EQ(l.pixels[2], TPointIG(-2, 6));
    EXPECT_EQ(l.pixels[3], l.pixels[2]);  // the last point repeated
    EXPECT_EQ(l.colours, colores);
    EXPECT_EQ(l.arg, 7);
    EXPECT_TRUE(g.llamadas[1].polygon);
    EXPECT_EQ(g.llamadas[1].pixels[2], TPointIG(4, 1));
}

// UTM zone 31 against PROJ's cs2cs: cvar is the affine M2 applied to the projected coordinates,
// and cvar_inv gives the positions back within 1e-7 degrees.
TEST(IDCcoord, UtmPositionsFollowCs2cs)
{
    if (!ToolExists("cs2cs")) FAIL() << "cs2cs is missing: install the Debian package proj-bin";
    const double puntos[][2] = {{3.0, 0.5}, {2.1734, 41.3851}, {0.5, 52.25}, {5.9, 60.1}, {1.25, -33.8}, {4.2, 10.0}};
    std::string entrada;
    for (const auto& p : puntos) {
        char linea[64];
        std::snprintf(linea, sizeof linea, "%.10f %.10f\n", p[0], p[1]);
        entrada += linea;
    }
    const std::vector<std::string> utm = RunTool("cs2cs -f %.6f +proj=longlat +ellps=WGS84 +to +proj=utm +zone=31 +ellps=WGS84", entrada);
    ASSERT_EQ(utm.size(), std::size(puntos));

    DString error;  // the current datum, WGS 84, and its ellipsoid
    ASSERT_TRUE(Carga_Datums_Enviados(error)) << error.c_str();
    Contexto dc;
    TProyeccion utm31;
    ASSERT_TRUE(utm31.Set_Tipo(0));
    utm31.Set_Zona(TZonaUTM(31, 'T'));
    dc.Set_Proyeccion(&utm31);
    ASSERT_NE(dc.Proyeccion(), nullptr);
    const TMatriz3 m2 = Matriz(0.002, 0.0005, -700.25, 0.0003, -0.002, 9000.5);
    Pon_M2(dc, m2);
    for (size_t i = 0; i < std::size(puntos); ++i) {
        SCOPED_TRACE(utm[i]);
        double x = 0, y = 0;
        std::istringstream(utm[i]) >> x >> y;
        const vector2D esperado = m2 * vector2D(x, y);
        vector2D d;
        ASSERT_TRUE(dc.cvar(Pos(puntos[i][0], puntos[i][1]), d));
        EXPECT_NEAR(d.x, esperado.x, 1e-5);  // PROJ prints micrometres
        EXPECT_NEAR(d.y, esperado.y, 1e-5);
        TPointIG p;
        ASSERT_TRUE(dc.cvar_Punto(Pos(puntos[i][0], puntos[i][1]), p));
        EXPECT_EQ(p.x, static_cast<int>(std::trunc(esperado.x)));
        EXPECT_EQ(p.y, static_cast<int>(std::trunc(esperado.y)));
        TPuntoCoord c;
        ASSERT_TRUE(dc.cvar_inv(d, c));
        EXPECT_NEAR(c.longitud, puntos[i][0], 1e-7);
        EXPECT_NEAR(c.latitud, puntos[i][1], 1e-7);
    }
}

}  // namespace
