#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/IDCOpenGL.h"
#include "graphics/TElementoQuads.h"
#include "graphics/TObjeto3D.h"
#include "graphics/TTextura3Di.h"
#include "platform/MountFixture.h"

namespace {

void ExpectNear(const vector3D& a, const vector3D& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A closed unit square in the plane z = 0, counter-clockwise seen from +z.
const std::vector<vector3D> kCuadrado = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};

TEST(SurfaceGridTest, SquareSweptAlongThreeRoutePointsGivesFifteenPointsAndEightQuads)
{
    const std::vector<vector3D> ruta = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
    const std::vector<double> valores = {1, 1, 1};
    const TSecciones secciones = Secciones_Xtrusion(vector3D(), kCuadrado, ruta, valores);
    TMallaQuads malla;
    Construye_Quads(malla, secciones, false, nullptr, nullptr);
    ASSERT_EQ(malla.puntos.size(), 15u);
    ASSERT_EQ(malla.quads.size(), 8u);
    ASSERT_EQ(malla.normales.size(), 15u);
    EXPECT_TRUE(malla.texturas.empty());
    // Quad (j, i) joins points i, i + 1 of section j with the same of section j + 1.
    const TQuadExtr& q = malla.quads[5];  // section 1, point 1
    EXPECT_EQ(q.v[0], 6);
    EXPECT_EQ(q.v[1], 7);
    EXPECT_EQ(q.v[2], 12);
    EXPECT_EQ(q.v[3], 11);
    ExpectNear(malla.puntos[12], vector3D(1, 1, 2));
    // The first face (y = 0 wall, walked +x then +z) faces -y; vertex normals are unit vectors.
    // The corner (1, 0, 0) is shared with the x = 1 wall, which faces +x.
    ExpectNear(malla.normales[1], vector3D(M_SQRT1_2, -M_SQRT1_2, 0));
    for (const vector3D& n : malla.normales) EXPECT_NEAR(n.Length(), 1.0, 1e-9);
    // The middle of the first wall's edge meets only that wall's two quads.
    const TSecciones solo_pared = Secciones_Xtrusion(vector3D(), {{0, 0, 0}, {1, 0, 0}}, ruta, valores);
    Construye_Quads(malla, solo_pared, false, nullptr, nullptr);
    ASSERT_EQ(malla.quads.size(), 2u);
    ExpectNear(malla.normales[2], vector3D(0, -1, 0));
    Construye_Quads(malla, solo_pared, true, nullptr, nullptr);
    ExpectNear(malla.normales[2], vector3D(0, 1, 0));
}

TEST(SurfaceGridTest, SectionsAreScaledMovedAndCollapsedByTheirRouteValues)
{
    const std::vector<vector3D> ruta = {{5, 0, 0}, {5, 0, 3}};
    const TSecciones s = Secciones_Xtrusion(vector3D(1, 1, 1), kCuadrado, ruta, {2.0, 0.0});
    ASSERT_EQ(s.size(), 2u);
    ExpectNear(s[0][2], vector3D(1 + 2 + 5, 1 + 2, 1));
    // A value of 0 puts every point of the section on origin + route point.
    for (const vector3D& p : s[1]) ExpectNear(p, vector3D(6, 1, 4));
}

TEST(SurfaceGridTest, FlipFollowsTheSectionTurnAgainstTheRoute)
{
    std::vector<vector3D> contrario(kCuadrado.rbegin(), kCuadrado.rend());
    const std::vector<vector3D> arriba = {{0, 0, 0}, {0, 0, 1}};
    const std::vector<vector3D> abajo = {{0, 0, 0}, {0, 0, -1}};
    EXPECT_FALSE(Flip_Xtrusion(kCuadrado, arriba));
    EXPECT_TRUE(Flip_Xtrusion(contrario, arriba));
    EXPECT_TRUE(Flip_Xtrusion(kCuadrado, abajo));
    // A section through the origin along a line has no turn: flipped.
    EXPECT_TRUE(Flip_Xtrusion({{0, 0, 0}, {1, 0, 0}}, arriba));
}

TEST(SurfaceGridTest, RevolutionOfTwoPointsGivesSeventeenSectionsBackOnTheFirst)
{
    const std::vector<vector3D> perfil = {{1, 0, 0}, {1, 0, 2}};
    const TSecciones s = Secciones_Revolution(vector3D(0, 0, 0), vector3D(0, 0, 1), perfil);
    ASSERT_EQ(s.size(), 17u);
    TMallaQuads malla;
    Construye_Quads(malla, s, false, nullptr, nullptr);
    EXPECT_EQ(malla.puntos.size(), 34u);
    EXPECT_EQ(malla.quads.size(), 16u);
    ExpectNear(s[16][0], s[0][0]);
    ExpectNear(s[16][1], s[0][1]);
    // Section 4 is a quarter turn about +z; every point keeps its distance from the axis.
    ExpectNear(s[4][0], vector3D(0, 1, 0), 1e-12);
    for (const std::vector<vector3D>& sec : s) {
        for (const vector3D& p : sec) EXPECT_NEAR(Distancia_Eje(p, vector3D(), vector3D(0, 0, 1)), 1.0, 1e-12);
    }
    // Turned counter-clockwise about +z, a profile walked upwards faces the axis.
    ExpectNear(malla.normales[8], vector3D(0, -1, 0));

    const std::vector<vector3D> ruta = Ruta_Revolution();
    ASSERT_EQ(ruta.size(), 17u);
    ExpectNear(ruta[16], vector3D(16, 0, 0));
}

TEST(SurfaceGridTest, TextureCoordinatesAreFractionsAlongRouteAndProfile)
{
    const std::vector<vector3D> perfil = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
    const std::vector<vector3D> ruta = {{0, 0, 0}, {0, 0, 1}, {0, 0, 4}};
    const TSecciones s = Secciones_Xtrusion(vector3D(), perfil, ruta, {1, 1, 1});
    TMallaQuads malla;
    Construye_Quads(malla, s, false, &perfil, &ruta);
    ASSERT_EQ(malla.texturas.size(), 9u);
    EXPECT_DOUBLE_EQ(malla.texturas[0].x, 0.0);
    EXPECT_DOUBLE_EQ(malla.texturas[4].x, 0.25);  // section 1: 1 of 4 along the route
    EXPECT_DOUBLE_EQ(malla.texturas[4].y, 1.0 / 3);
    EXPECT_DOUBLE_EQ(malla.texturas[8].x, 1.0);
    EXPECT_DOUBLE_EQ(malla.texturas[8].y, 1.0);
    // A route without length gives 0 rather than a division by zero.
    const std::vector<vector3D> quieta = {{0, 0, 0}, {0, 0, 0}};
    Construye_Quads(malla, Secciones_Xtrusion(vector3D(), perfil, quieta, {1, 1}), false, &perfil, &quieta);
    for (const vector2D& t : malla.texturas) EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.y));
}

TEST(SurfaceGridTest, RefinaRutaInsertsPointsWhereValuesDifferMuch)
{
    struct Caso {
        const char* nombre;
        std::vector<double> valores;
        size_t puntos;  // after refining
    };
    // Route (0,0,0) (10,0,0) (20,0,0): total 20, m = 0.2 * 20 / 2 = 2, len / m - 1 = 4.
    const Caso casos[] = {
        {"ratio 0.1: limit 5, four fit", {1, 0.1, 0.1}, 7},
        {"ratio 0.5: limit 2", {1, 0.5, 0.5}, 5},
        {"ratio 0.65: limit 1", {1, 0.65, 0.65}, 4},
        {"ratio 0.7: nothing", {1, 0.7, 0.7}, 3},
        {"low value 0.001: nothing", {1, 0.001, 0.001}, 3},
        {"both segments", {1, 0.1, 1}, 11},
    };
    for (const Caso& c : casos) {
        std::vector<vector3D> p = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
        std::vector<double> v = c.valores;
        Refina_Ruta(p, v);
        EXPECT_EQ(p.size(), c.puntos) << c.nombre;
        EXPECT_EQ(v.size(), p.size()) << c.nombre;
    }
    std::vector<vector3D> p = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    std::vector<double> v = {1, 0.1, 0.1};
    Refina_Ruta(p, v);
    ExpectNear(p[1], vector3D(2, 0, 0));
    ExpectNear(p[4], vector3D(8, 0, 0));
    ExpectNear(p[5], vector3D(10, 0, 0));
    EXPECT_NEAR(v[1], 0.82, 1e-12);
    EXPECT_NEAR(v[4], 0.28, 1e-12);
    // A polyline without length is left alone.
    std::vector<vector3D> q = {{1, 1, 1}, {1, 1, 1}};
    std::vector<double> w = {1, 0.1};
    Refina_Ruta(q, w);
    EXPECT_EQ(q.size(), 2u);
}

TEST(SurfaceGridTest, InsertaPuntosSplitsTheSegmentAndItsLength)
{
    std::vector<vector3D> p = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}};
    std::vector<double> v = {0, 3, 3};
    std::vector<double> len;
    Longitudes_Polilinea(p, len);
    Inserta_Puntos(p, v, 1, 2, &len);
    ASSERT_EQ(p.size(), 5u);
    ExpectNear(p[1], vector3D(1, 0, 0));
    ExpectNear(p[2], vector3D(2, 0, 0));
    EXPECT_DOUBLE_EQ(v[2], 2.0);
    ASSERT_EQ(len.size(), 5u);
    EXPECT_DOUBLE_EQ(len[0], 1.0);
    EXPECT_DOUBLE_EQ(len[2], 1.0);
    EXPECT_DOUBLE_EQ(len[3], 3.0);
    EXPECT_DOUBLE_EQ(len[4], 0.0);
}

// The value text of n points "[i,0,0]" separated by ":".
std::string Puntos(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? ":[" : "[") + std::to_string(i) + ",0,0]";
    return s;
}

// A route of n pairs "[0,0,k]:1".
std::string Ruta(int n)
{
    std::string s;
    for (int k = 0; k < n; ++k) s += (k ? ":[0,0," : "[0,0,") + std::to_string(k) + "]:1";
    return s;
}

const char kSeccion[] = "[0,0,0]:[1,0,0]:[1,1,0]:[0,1,0]:[0,0,0]";

TEST(SurfaceElementTest, XtrusionValues)
{
    struct Caso {
        const char* nombre;
        std::string valor;
        const char* error;
        size_t puntos;
        size_t quads;
        bool flip;
    };
    const std::string base = std::string("[0,0,0]|") + kSeccion + "|[0,0,0]:1:[0,0,1]:1:[0,0,2]:1";
    const Caso casos[] = {
        {"square along three points", base, "", 15, 8, false},
        {"fourth part 0 flips", base + "|0", "", 15, 8, true},
        {"fourth part 1 does not", base + "|1", "", 15, 8, false},
        {"section turned against the route", std::string("[0,0,0]|[0,0,0]:[0,1,0]:[1,1,0]:[1,0,0]|") + Ruta(2), "", 8, 3, true},
        {"two parts", std::string("[0,0,0]|") + kSeccion, "XTRUSION: Needs three fields separated by | \r\n", 0, 0, false},
        {"one part", "[0,0,0]", "XTRUSION: Needs three fields separated by | \r\n", 0, 0, false},
        {"section of one point", "[0,0,0]|[1,0,0]|" + Ruta(2), "Error reading POLYLINE \r\n", 0, 0, false},
        {"route of one pair", std::string("[0,0,0]|") + kSeccion + "|[0,0,0]:1",
         "Error reading POLYLINE Number \r\nRoute poliline too short.", 0, 0, false},
        {"grid of 1000 x 1001 points", "[0,0,0]|" + Puntos(1000) + "|" + Ruta(1001), "Surface too large\r\n", 0, 0, true},
    };
    TObjeto3D objeto;
    for (const Caso& c : casos) {
        TElementoXtrusion e(&objeto);
        DString error;
        e.Lee(c.valor.c_str(), error);
        EXPECT_STREQ(error.c_str(), c.error) << c.nombre;
        EXPECT_EQ(e.malla.puntos.size(), c.puntos) << c.nombre;
        EXPECT_EQ(e.malla.quads.size(), c.quads) << c.nombre;
        EXPECT_EQ(e.flip, c.flip) << c.nombre;
        EXPECT_TRUE(e.malla.texturas.empty()) << c.nombre;
    }
    // The origin moves every section; route values scale them.
    TElementoXtrusion e(&objeto);
    DString error;
    e.Lee("[5,0,0]|[1,0,0]:[0,1,0]|[0,0,0]:2:[0,0,3]:0", error);
    ASSERT_EQ(e.malla.puntos.size(), 4u);
    ExpectNear(e.malla.puntos[0], vector3D(7, 0, 0));
    ExpectNear(e.malla.puntos[2], vector3D(5, 0, 3));
    ExpectNear(e.malla.puntos[3], vector3D(5, 0, 3));
    // A malformed point ends the reading of the file.
    for (const char* v : {"[0,0]|[0,0,0]:[1,0,0]|[0,0,0]:1:[0,0,1]:1", "[0,0,0]|[0,0,0]:x|[0,0,0]:1:[0,0,1]:1",
                          "[0,0,0]|[0,0,0]:[1,0,0]|[0,0,0]:1:(0,0,1):1"}) {
        TElementoXtrusion x(&objeto);
        EXPECT_THROW(x.Lee(v, error), const char*) << v;
    }
}

TEST(SurfaceElementTest, RevolutionValues)
{
    struct Caso {
        const char* nombre;
        std::string valor;
        const char* error;
        size_t puntos;
    };
    const Caso casos[] = {
        {"two-point profile", "[0,0,0]|[0,0,1]|[1,0,0]:[1,0,2]", "", 34},
        {"two parts", "[0,0,0]|[0,0,1]", "REVOLUTION: Needs three fields separated by | \r\n", 0},
        {"profile of one point", "[0,0,0]|[0,0,1]|[1,0,0]", "Error reading POLYLINE \r\n", 0},
        {"17 x 58,824 points", "[0,0,0]|[0,0,1]|" + Puntos(58824), "Surface too large\r\n", 0},
    };
    TObjeto3D objeto;
    for (const Caso& c : casos) {
        TElementoRevolution e(&objeto);
        DString error;
        e.Lee(c.valor.c_str(), error);
        EXPECT_STREQ(error.c_str(), c.error) << c.nombre;
        EXPECT_EQ(e.malla.puntos.size(), c.puntos) << c.nombre;
        EXPECT_FALSE(e.flip) << c.nombre;
    }
    TElementoRevolution e(&objeto);
    DString error;
    e.Lee("[0,0,0]|[0,0,1]|[1,0,0]:[1,0,2]", error);
    ASSERT_EQ(e.malla.quads.size(), 16u);
    ExpectNear(e.malla.puntos[32], e.malla.puntos[0]);
    ExpectNear(e.malla.puntos[33], e.malla.puntos[1]);
    ExpectNear(e.eje_b, vector3D(0, 0, 1));
}

TEST(SurfaceElementTest, TexturedSurfacesRefineAndGetCoordinates)
{
    TObjeto3D objeto;
    TTextura3Di textura;
    // A cone-like profile from the axis outwards: the values (distances from the axis) differ much
    // between its first two points, so points go in between.
    TElementoRevolution r(&objeto);
    r.textura = &textura;
    DString error;
    r.Lee("[0,0,0]|[0,0,1]|[0.1,0,0]:[1,0,0]:[1,0,1]", error);
    ASSERT_STREQ(error.c_str(), "");
    EXPECT_GT(r.perfil.num_puntos, 3);
    EXPECT_EQ(r.malla.puntos.size(), size_t(17 * r.perfil.num_puntos));
    ASSERT_EQ(r.malla.texturas.size(), r.malla.puntos.size());
    EXPECT_DOUBLE_EQ(r.malla.texturas.back().x, 1.0);
    EXPECT_DOUBLE_EQ(r.malla.texturas.back().y, 1.0);

    TElementoXtrusion x(&objeto);
    x.textura = &textura;
    x.Lee((std::string("[0,0,0]|") + kSeccion + "|[0,0,0]:1:[0,0,10]:0.1").c_str(), error);
    ASSERT_STREQ(error.c_str(), "");
    EXPECT_EQ(x.ruta.num_puntos, 6);  // four points inserted along the narrowing route
    EXPECT_EQ(x.valores.size(), 6u);
    EXPECT_EQ(x.malla.puntos.size(), 30u);
    EXPECT_EQ(x.malla.texturas.size(), 30u);
}

// A driver that records what the surfaces ask of it, without GL.
class Registro : public IDCOpenGL {
public:
    void SetColor(const TColorIG& c) override { log += "color " + std::to_string(c.color & 0xFFFFFF) + ";"; }
    void Fan3D(const vector3D*, int n) override { log += "fan " + std::to_string(n) + ";"; }
    void Line3D(const vector3D&, const vector3D&) override { ++lineas; }
    void Polyline3D(const vector3D*, int n) override { log += "strip " + std::to_string(n) + ";"; }
    std::string log;
    int lineas = 0;
};

TEST(SurfaceElementTest, SurfacesDrawInTheirOwnColourSelectedOrNot)
{
    TObjeto3D objeto;
    TElementoXtrusion x(&objeto);
    DString error;
    x.Lee("[0,0,0]|[0,0,0]:[1,0,0]|[0,0,0]:1:[0,0,1]:1", error);
    x.color = TColorIG(0x0000FF);
    Registro d;
    x.Pinta(d, false, -1);
    EXPECT_EQ(d.log, "color 255;fan 4;");
    EXPECT_EQ(d.lineas, 0);
    d.log.clear();
    x.Pinta(d, true, -1);
    // Selected: the vertex normals in white, then section and route in black.
    EXPECT_EQ(d.log, "color 255;fan 4;color 16777215;color 0;strip 2;strip 2;");
    EXPECT_EQ(d.lineas, 4);

    TElementoRevolution r(&objeto);
    r.Lee("[0,0,0]|[0,0,1]|[1,0,0]:[1,0,2]", error);
    r.color = TColorIG(0x00FF00);
    Registro e;
    r.Pinta(e, true, -1);
    EXPECT_EQ(e.lineas, 16 * 4 + 1);  // the normals of every quad vertex and the axis
    EXPECT_EQ(e.log.substr(0, 12), "color 65280;");
}

class SurfaceCommands : public MountFixture {
protected:
    bool Lee(TObjeto3D& o, const std::string& text, DString& error)
    {
        Write("data/s.3di", text);
        return o.Lee(TStringNomFitx("\\OrvexSkyrel\\s.3di"), error);
    }
};

// Through the command file: a faulty surface is dropped with its line's message and the reading
// goes on; the messages of several lines accumulate; the colour before a surface is its colour.
TEST_F(SurfaceCommands, FaultySurfacesAreDroppedWithTheirLineAndReadingGoesOn)
{
    TObjeto3D o;
    DString error;
    EXPECT_FALSE(Lee(o,
                     "COLOR=(255,0,0)\n"
                     "XTRUSION=[0,0,0]|[1,0,0]\n"
                     "REVOLUTION=[0,0,0]|[0,0,1]|[1,0,0]:[1,0,2]\n"
                     "xtrusion=[0,0,0]|[0,0,0]:[1,0,0]|[0,0,0]:1\n"
                     "XTRUSION=[0,0,0]|[0,0,0]:[1,0,0]|[0,0,0]:1:[0,0,1]:1\n"
                     "LINE=[0,0,0]:[1,1,1]\n",
                     error));
    EXPECT_STREQ(error.c_str(),
                 "2: XTRUSION: Needs three fields separated by | \r\n"
                 "4: Error reading POLYLINE Number \r\nRoute poliline too short.\r\n");
    ASSERT_EQ(o.Num(), 3);
    auto* r = dynamic_cast<TElementoRevolution*>(&o[0]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->linea, 3);
    EXPECT_EQ(r->color.color, TColorIG(255, 0, 0).color);
    EXPECT_EQ(r->malla.quads.size(), 16u);
    auto* x = dynamic_cast<TElementoXtrusion*>(&o[1]);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->linea, 5);
    EXPECT_EQ(x->malla.quads.size(), 1u);

    // A malformed point ends the reading; what was read stays.
    EXPECT_FALSE(Lee(o, "LINE=[0,0,0]:[1,1,1]\nREVOLUTION=[0,0,0]|[0,0,1]|[1,0,0]:[1,0]\nLINE=[0,0,0]:[1,1,1]\n", error));
    EXPECT_STREQ(error.c_str(), "2: Error reading coord\r\n");
    EXPECT_EQ(o.Num(), 1);
}

// A grid of 1000 x 1001 points built through definitions is refused on its line.
TEST_F(SurfaceCommands, SurfaceTooLargeThroughDefinitions)
{
    std::string diez_puntos = "[0,0,0]", diez_pares = "[0,0,0]:1";
    for (int i = 1; i < 10; ++i) diez_puntos += ":[0,0,0]", diez_pares += ":[0,0,0]:1";
    const std::string texto = "#define pa=" + diez_puntos + "\n#define pb=pa:pa:pa:pa:pa:pa:pa:pa:pa:pa\n"
                              "#define pc=pb:pb:pb:pb:pb:pb:pb:pb:pb:pb\n#define ra=" + diez_pares +
                              "\n#define rb=ra:ra:ra:ra:ra:ra:ra:ra:ra:ra\n#define rc=rb:rb:rb:rb:rb:rb:rb:rb:rb:rb\n"
                              "LINE=[0,0,0]:[1,1,1]\nXTRUSION=[0,0,0]|pc|rc:[0,0,1]:1\nXTRUSION=[0,0,0]|pc|rc\n";
    TObjeto3D o;
    DString error;
    EXPECT_FALSE(Lee(o, texto, error));
    EXPECT_STREQ(error.c_str(), "8: Surface too large\r\n");
    ASSERT_EQ(o.Num(), 2);
    auto* x = dynamic_cast<TElementoXtrusion*>(&o[1]);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->malla.puntos.size(), 1000000u);  // 1000 x 1000: at the bound, built
}

}  // namespace
