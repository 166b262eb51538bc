// Drawing a polyline through a real coordinate context (a flat grid, device point = longitude,
// latitude) onto the recording drawing service: lines, outlines, areas, quadrilaterals and
// single points in the three states, thinning, the 3D paths and the OpenGL strip.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "geodesy/DatumActualFixture.h"
#include "geodesy/ProyeccionPrueba.h"
#include "graphics/DibIGyMask.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/IDCcoord.h"
#include "graphics/TImagenIG.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiRecordFake.h"
#include "support/EscribeBMP.h"
#include "support/Puntos.h"
#include "tracks/TPolilineaCoords.h"
#include "vector/TCapaPolilineas.h"

namespace {

using Kind = plat::DrawnCall::Kind;

// A 200 x 160 view on a flat grid x = longitude, y = latitude, with the identity transform, so
// that a position's device point is (longitude, latitude); the scale is the test's.
class Vista : public IDCcoord {
public:
    Vista()
    {
        TProyeccion p;
        p.proyeccion = new TProyeccionPrueba(940);
        p.propia = true;
        Set_Proyeccion(&p);
    }
    ~Vista() override { opengl = nullptr; }
    bool Obten_Tamany_View(int& w, int& h) const override
    {
        w = 200;
        h = 160;
        return true;
    }
    double Escala() override { return escala; }
    // Attaches a driver that the test owns, drawing.
    void Pon_Driver(IDCOpenGL* d)
    {
        opengl = d;
        opengl_activo = 1;
    }
    // The texts drawn in this painting level.
    int Etiquetas() const { return etiquetas.Num(); }

    double escala = 1;
};

// A driver that keeps the vertex arrays it is handed.
class DriverVertices : public IDCOpenGL {
public:
    void DrawArrays(const float* v, int n, int mode) override
    {
        vertices.assign(v, v + 3 * n);
        modo = mode;
    }
    void SetColor(const TColorIG&) override {}
    std::vector<float> vertices;
    int modo = -1;
};

// A polyline that the test names and hides, as readers and the document do.
class Linea : public TPolilineaCoords {
public:
    void Nombra(const char* n) { nombre = n; }
    void Oculta() { flags &= ~kFlagVisible; }
};

// One recorded call: its kind, pen, brush and points.
std::string Texto(const plat::DrawnCall& c)
{
    static const char* const nombres[] = {"SetPixel", "Polyline", "Polygon", "Rectangle", "RoundRect",
                                          "FillRect", "BitBlt", "StretchBlt", "TransparentImage"};
    char cabeza[96];
    std::snprintf(cabeza, sizeof cabeza, "%s pen %06X/%d/%d brush %06X", nombres[int(c.kind)], unsigned(c.penColour),
                  c.penWidth, c.penStyle, unsigned(c.brushColour));
    std::string s = cabeza;
    for (const plat::POINT& p : c.points) s += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    return s;
}

class PintaPolilinea : public DatumActualFixture {
protected:
    void SetUp() override
    {
        DatumActualFixture::SetUp();
        imagen.CreaCompatible(200, -160, 16);
        dc.BeginPaint(imagen);
    }
    void TearDown() override
    {
        dc.EndPaint();
        DatumActualFixture::TearDown();
    }
    // The calls of one paint, each as Texto.
    std::vector<std::string> Pinta(TPolilineaCoords& p, int mode, const TAtributosPolilinea* style = nullptr)
    {
        dc.RestoreAll();
        plat::GdiRecordFake grabacion;
        p.Pinta(dc, mode, 0, style, true);
        std::vector<std::string> out;
        for (const auto& c : grabacion.calls) out.push_back(Texto(c));
        return out;
    }
    // The recorded calls of one paint.
    std::vector<plat::DrawnCall> Llamadas(TPolilineaCoords& p, int mode, const TAtributosPolilinea* style = nullptr)
    {
        dc.RestoreAll();
        plat::GdiRecordFake grabacion;
        p.Pinta(dc, mode, 0, style, true);
        return grabacion.calls;
    }

    TImagenIG imagen;
    Vista dc;
};

void Pon(TPolilineaCoords& p, const std::vector<TPuntoCoord>& v)
{
    for (const TPuntoCoord& c : v) p.puntos.Anyade() = c;
}

// The states and attributes of lines and areas, with what each paint asks of the device.
TEST_F(PintaPolilinea, StatesAndAttributes)
{
    struct Caso {
        const char* nombre;
        std::function<void(Linea&, TAtributosPolilinea&)> prepara;
        int mode;
        bool con_estilo;
        std::vector<std::string> esperado;
    };
    const std::vector<TPuntoCoord> tres = {Coord(10, 20), Coord(50, 20), Coord(50, 60)};
    TCapaPolilineas capa;
    capa.estilo.color = TColorIG(0x00FFFF);
    capa.estilo.ancho_min = 3;
    const std::vector<TPuntoCoord> cuadro = {Coord(10, 10), Coord(90, 10), Coord(90, 90), Coord(10, 90), Coord(10, 10)};
    const std::vector<Caso> casos = {
        {"no attributes: black, solid, width 1", [&](Linea& p, TAtributosPolilinea&) { Pon(p, tres); }, 0, false,
         {"Polyline pen 000000/1/0 brush FFFFFF 10,20 50,20 50,60"}},
        {"selected: minimum width + 2", [&](Linea& p, TAtributosPolilinea&) { Pon(p, tres); }, 1, false,
         {"Polyline pen 000000/3/0 brush FFFFFF 10,20 50,20 50,60"}},
        {"highlighted: width 1, colour's negative", [&](Linea& p, TAtributosPolilinea&) {
             Pon(p, tres);
             p.Crea_Atributos();
             p.atributos->color = TColorIG(0x0000FF);
             p.atributos->ancho_min = 6;
         }, 2, false, {"Polyline pen FFFF00/1/0 brush FFFFFF 10,20 50,20 50,60"}},
        {"hidden: nothing (normal)", [&](Linea& p, TAtributosPolilinea&) {
             Pon(p, tres);
             p.Oculta();
         }, 0, false, {}},
        {"hidden: nothing (selected)", [&](Linea& p, TAtributosPolilinea&) {
             Pon(p, tres);
             p.Oculta();
         }, 1, false, {}},
        {"hidden: nothing (highlighted)", [&](Linea& p, TAtributosPolilinea&) {
             Pon(p, tres);
             p.Oculta();
         }, 2, false, {}},
        {"the style fills what the block leaves unset", [&](Linea& p, TAtributosPolilinea& s) {
             Pon(p, tres);
             p.Crea_Atributos();
             p.atributos->ancho_min = 2;
             s.color = TColorIG(0x00FF00);
             s.ancho_min = 5;
             s.ancho = 4;
         }, 0, true, {"Polyline pen 00FF00/4/0 brush FFFFFF 10,20 50,20 50,60"}},
        {"the layer's style when none is given", [&](Linea& p, TAtributosPolilinea&) {
             Pon(p, tres);
             p.capa = &capa;
         }, 0, false, {"Polyline pen 00FFFF/3/0 brush FFFFFF 10,20 50,20 50,60"}},
        {"double line below 3 pixels: solid in the second colour", [&](Linea& p, TAtributosPolilinea&) {
             Pon(p, tres);
             p.Crea_Atributos();
             p.atributos->estilo_pen = 6;
             p.atributos->ancho_min = 2;
             p.atributos->color2 = TColorIG(0x0000FF);
         }, 0, false, {"Polyline pen 0000FF/2/0 brush FFFFFF 10,20 50,20 50,60"}},
        {"double line with a white inside: the first colour", [&](Linea& p, TAtributosPolilinea&) {
             Pon(p, tres);
             p.Crea_Atributos();
             p.atributos->estilo_pen = 6;
             p.atributos->ancho_min = 2;
             p.atributos->color = TColorIG(0x808080);
             p.atributos->color2 = TColorIG(0xFFFFFF);
         }, 0, false, {"Polyline pen 808080/2/0 brush FFFFFF 10,20 50,20 50,60"}},
        {"closed outline", [&](Linea& p, TAtributosPolilinea&) {
             Pon(p, tres);
             p.tipo = TPL_CONTORNO;
         }, 0, false, {"Polyline pen 000000/1/0 brush FFFFFF 10,20 50,20 50,60 10,20"}},
        {"area in mode 1: the closed outline, no fill, width + 2", [&](Linea& p, TAtributosPolilinea&) {
             Pon(p, cuadro);
             p.tipo = TPL_AREA;
         }, 1, false, {"Polyline pen 000000/3/0 brush FFFFFF 10,10 90,10 90,90 10,90 10,10 10,10"}},
        {"opaque area: filled in white, outlined in the unset colour as it is", [&](Linea& p, TAtributosPolilinea&) {
             Pon(p, cuadro);
             p.tipo = TPL_AREA;
         }, 0, false, {"Polygon pen FFFFFF/1/0 brush FFFFFF 10,10 90,10 90,90 10,90 10,10"}},
        {"translucent area: blended (rasteriser only), then outlined in the minimum width",
         [&](Linea& p, TAtributosPolilinea&) {
             Pon(p, cuadro);
             p.tipo = TPL_AREA;
             p.Crea_Atributos();
             p.atributos->alpha = 128;
             p.atributos->ancho_min = 3;
             p.atributos->color = TColorIG(0x0000FF);
             p.atributos->color2 = TColorIG(0x00FF00);
         }, 0, false, {"Polyline pen 0000FF/3/0 brush 00FF00 10,10 90,10 90,90 10,90 10,10"}},
        {"area of two rings: one polygon call, the hole in white", [&](Linea& p, TAtributosPolilinea&) {
             Pon(p, cuadro);
             Pon(p, {Coord(30, 30), Coord(60, 30), Coord(60, 60), Coord(30, 30)});
             p.tipo = TPL_AREA;
             p.Crea_Atributos();
             p.atributos->alpha = 255;
             p.atributos->color = TColorIG(0);
             p.atributos->color2 = TColorIG(0x00FF00);
             p.Calcula_Partes();
         }, 0, false,
         {"Polygon pen 000000/1/0 brush 00FF00 10,10 90,10 90,90 10,90 10,10",
          "Polygon pen 000000/1/0 brush FFFFFF 30,30 60,30 60,60 30,30"}},
        {"area without fill: the outline", [&](Linea& p, TAtributosPolilinea&) {
             Pon(p, cuadro);
             p.tipo = TPL_AREA;
             p.Crea_Atributos();
             p.atributos->estilo_relleno = 1;
         }, 0, false, {"Polyline pen 000000/1/0 brush FFFFFF 10,10 90,10 90,90 10,90 10,10 10,10"}},
        {"parts that do not fit the points: one line", [&](Linea& p, TAtributosPolilinea&) {
             Pon(p, tres);
             p.partes = new TPartesPolilinea(TPartesPolilinea::kModoCerradas);
             p.partes->Anyade(2);
             p.partes->Anyade(5);
         }, 0, false, {"Polyline pen 000000/1/0 brush FFFFFF 10,20 50,20 50,60"}},
        {"closed parts drawn apart", [&](Linea& p, TAtributosPolilinea&) {
             Pon(p, tres);
             p.Cierra_Parte();
             Pon(p, {Coord(70, 70), Coord(80, 80)});
             p.Cierra_Parte();
         }, 0, false,
         {"Polyline pen 000000/1/0 brush FFFFFF 10,20 50,20 50,60", "Polyline pen 000000/1/0 brush FFFFFF 70,70 80,80"}},
    };
    for (const Caso& caso : casos) {
        Linea p;
        TAtributosPolilinea estilo;
        caso.prepara(p, estilo);
        EXPECT_EQ(Pinta(p, caso.mode, caso.con_estilo ? &estilo : nullptr), caso.esperado) << caso.nombre;
    }
}

TEST_F(PintaPolilinea, QuadrilateralsDrawWhileFourPointsRemain)
{
    for (int n : {3, 4, 8, 9}) {
        Linea p;
        p.tipo = TPL_CUADRILATEROS;
        for (int i = 0; i < n; ++i) p.puntos.Anyade() = Coord(10 + 10 * i, 20 + (i % 4 < 2 ? 0 : 10));
        p.Crea_Atributos();
        p.atributos->color2 = TColorIG(0x0000FF);
        const auto llamadas = Llamadas(p, 0);
        const int cuadros = n / 4;
        ASSERT_EQ(int(llamadas.size()), cuadros) << n;
        for (const auto& c : llamadas) {
            EXPECT_EQ(c.kind, Kind::Polygon);
            EXPECT_EQ(c.points.size(), 4u);
            EXPECT_EQ(c.brushColour, 0x0000FFu);
        }
    }
}

// Every 16th point and the last of a dense line; every point when selected; every second point
// of a long line of long segments.
TEST_F(PintaPolilinea, ThinningOfDenseAndLongLines)
{
    Linea densa;
    for (int i = 0; i < 10000; ++i) densa.puntos.Anyade() = Coord(10 + i * 1e-5, 20);
    ASSERT_TRUE(densa.Proyecta(dc.Id_Proyeccion(), false));
    dc.escala = 0.1249 / (densa.longitud / 10000);  // mean segment just under 0.125 pixel
    auto l = Llamadas(densa, 0);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].points.size(), 626u);  // 0, 16, ..., 9984 and 9999
    l = Llamadas(densa, 1);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].points.size(), 10000u);

    Linea larga;
    for (int i = 0; i < 6000; ++i) larga.puntos.Anyade() = Coord(10 + (i % 100), 20 + i / 100);
    dc.escala = 1;
    l = Llamadas(larga, 0);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].points.size(), 3001u);
    EXPECT_EQ(l[0].points.back().x, 10 + 99);
}

// A maximum scale of 50 units per pixel in a view of 100: not in mode 0, in mode 1.
TEST_F(PintaPolilinea, ScaleLimitAppliesToTheNormalStateOnly)
{
    Linea p;
    Pon(p, {Coord(10, 20), Coord(50, 20)});
    p.Crea_Atributos();
    p.atributos->escala_max = 50;
    dc.escala = 0.01;
    EXPECT_FALSE(p.Es_Visible(dc));
    EXPECT_TRUE(Pinta(p, 0).empty());
    EXPECT_EQ(Pinta(p, 1), std::vector<std::string>{"Polyline pen 000000/3/0 brush FFFFFF 10,20 50,20"});
    dc.escala = 0.03;
    EXPECT_TRUE(p.Es_Visible(dc));
    // Unchecked, the cache must already match the points.
    Linea q;
    Pon(q, {Coord(10, 20), Coord(50, 20)});
    plat::GdiRecordFake grabacion;
    q.Pinta(dc, 0, 0, nullptr, false);
    EXPECT_TRUE(grabacion.calls.empty());
    ASSERT_TRUE(q.Proyecta(dc.Id_Proyeccion(), false));
    q.Pinta(dc, 0, 0, nullptr, false);
    EXPECT_EQ(grabacion.calls.size(), 1u);
}

TEST_F(PintaPolilinea, SinglePointLabelCrossAndIcon)
{
    const plat::HDC hdc = dc.Obten_hdc();
    Linea p;
    Pon(p, {Coord(40, 50)});
    p.Nombra("Cima");
    p.Crea_Atributos();
    p.atributos->color = TColorIG(0x0000FF);
    // The name at the point in the line colour, on a transparent background.
    EXPECT_TRUE(Pinta(p, 0).empty());
    EXPECT_EQ(dc.Etiquetas(), 1);
    EXPECT_EQ(plat::GetTextColor(hdc), 0x0000FFu);
    EXPECT_EQ(plat::GetBkMode(hdc), 1);
    EXPECT_EQ(plat::GetTextAlign(hdc), 24u);
    // Selected: on yellow, and a light-red circle of radius 5 round the point.
    dc.ClearLabels();
    const auto l = Llamadas(p, 1);
    EXPECT_EQ(dc.Etiquetas(), 1);
    EXPECT_EQ(plat::GetBkMode(hdc), 2);
    EXPECT_EQ(plat::GetBkColor(hdc), 0x00FFFFu);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].kind, Kind::Polyline);
    EXPECT_EQ(l[0].penColour, 0x0000FFu);
    EXPECT_EQ(l[0].penWidth, 2);
    int radio = 0;
    for (const auto& q : l[0].points) radio = std::max(radio, int(std::lround(std::hypot(q.x - 40, q.y - 50))));
    EXPECT_EQ(radio, 5);

    // A layer that hides the names: the cross in mode 0, the name when selected.
    TCapaPolilineas capa;
    capa.mostrar_nombre = 0;
    p.capa = &capa;
    dc.ClearLabels();
    EXPECT_EQ(Pinta(p, 0).size(), 3u);
    EXPECT_EQ(dc.Etiquetas(), 0);
    Pinta(p, 1);
    EXPECT_EQ(dc.Etiquetas(), 1);
    p.capa = nullptr;

    // No name, no icon: a cross of 10 and a small black square.
    Linea cruz;
    Pon(cruz, {Coord(40, 50)});
    EXPECT_EQ(Pinta(cruz, 0), (std::vector<std::string>{"Polyline pen 000000/1/0 brush FFFFFF 30,50 50,50",
                                                          "Polyline pen 000000/1/0 brush FFFFFF 40,40 40,60",
                                                          "Rectangle pen 000000/1/0 brush 000000 38,48 43,53"}));

    // A label font of 2 units at 2 pixels per unit is 6.4 -> 6 points: no label, no cross.
    dc.ClearLabels();
    p.fuente = new TFuentePolilinea();
    p.fuente->Set_Nombre("Arial");
    p.fuente->tamanyo = 2;
    dc.escala = 2;
    EXPECT_TRUE(Pinta(p, 0).empty());
    EXPECT_EQ(dc.Etiquetas(), 0);

    // An icon of 4 x 6 centred on the point; the label starts right of its centre.
    Write("root/i.bmp", EscribeBMP(4, 6, 24, {}, [](int x, int) { return x == 3 ? 0xFF00FFu : 0x00FF00u; }));
    TDibIGyMask icono;
    DString error;
    ASSERT_TRUE(icono.Lee("\\i.bmp", error)) << error.c_str();
    Linea marca;
    Pon(marca, {Coord(40, 50)});
    TAtributosPolilinea estilo;
    estilo.icono = &icono;
    const auto llamadas = Llamadas(marca, 0, &estilo);
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_NE(llamadas[0].kind, Kind::Polyline);
    ASSERT_GE(llamadas[0].points.size(), 2u);
    EXPECT_EQ(llamadas[0].points[0].x, 38);
    EXPECT_EQ(llamadas[0].points[0].y, 47);
    EXPECT_EQ(llamadas[0].points[1].x, 42);
    EXPECT_EQ(llamadas[0].points[1].y, 53);
}

// On the rasteriser of a back buffer an opaque area is filled in its second colour and a
// translucent one blended over what lies below it.
TEST_F(PintaPolilinea, AreaFillsOnTheRasteriser)
{
    Vista raster;
    raster.BeginPaintDib(TRectIG(0, 0, 200, 160), nullptr, -1, 0);
    for (int alpha : {255, 128}) {
        raster.Clear(TColoresIG::F_White());
        Linea p;
        Pon(p, {Coord(10, 10), Coord(90, 10), Coord(90, 90), Coord(10, 90), Coord(10, 10)});
        p.tipo = TPL_AREA;
        p.Crea_Atributos();
        p.atributos->alpha = int16_t(alpha);
        p.atributos->color = TColorIG(0);
        p.atributos->color2 = TColorIG(0x00FF00);
        p.Pinta_Elemento(raster, 0, 0, nullptr);
        const TColorIG c = raster.GetPixel(TPointIG(50, 50));
        EXPECT_GT(c.Green(), 240) << alpha;
        if (alpha == 255) {
            EXPECT_LT(c.Red(), 16);
        } else {
            // Half of the white below shows through.
            EXPECT_GT(c.Red(), 80);
            EXPECT_LT(c.Red(), 180);
        }
        EXPECT_EQ(raster.GetPixel(TPointIG(150, 120)).color, TColoresIG::F_White().color & 0xF8FCF8u);
    }
    raster.EndPaint();
}

// The element slot: flags bit 0 selects, bit 1 highlights.
TEST_F(PintaPolilinea, ElementSlotStates)
{
    Linea p;
    Pon(p, {Coord(10, 20), Coord(50, 20)});
    for (const auto& caso : std::vector<std::pair<int, int>>{{0, 1}, {1, 3}, {2, 1}, {3, 3}}) {
        dc.RestoreAll();
        plat::GdiRecordFake grabacion;
        p.Pinta_Elemento(dc, caso.first, 0, nullptr);
        ASSERT_EQ(grabacion.calls.size(), 1u);
        EXPECT_EQ(grabacion.calls[0].penWidth, caso.second) << caso.first;
        EXPECT_EQ(grabacion.calls[0].penColour, caso.first == 2 ? 0x777777u : 0u) << caso.first;
    }
}

// The perspective paths: points behind the viewer cut onto twice the bottom of the view, wide
// lines as trapezoids, and the OpenGL strip of projected x, y and altitude.
TEST_F(PintaPolilinea, HiddenPointsWideLinesAndTheOpenGLStrip)
{
    Linea p;
    Pon(p, {Coord(10, 20, 3), Coord(50, 20), Coord(50, 80, 7)});
    // A plane projective transform whose W falls to 0 at y = 60: the last point lies behind.
    dc.modo = 1;
    dc.m2.m[2][1] = -1.0 / 60;
    dc.m2.m[2][2] = 1;
    auto l = Llamadas(p, 0);
    ASSERT_EQ(l.size(), 1u);
    ASSERT_EQ(l[0].points.size(), 3u);
    EXPECT_EQ(l[0].points[2].y, 2 * 160);
    // A closed outline whose first point lies behind: its closing point, behind too, is cut.
    Linea contorno;
    contorno.tipo = TPL_CONTORNO;
    Pon(contorno, {Coord(50, 80), Coord(10, 20), Coord(50, 20)});
    l = Llamadas(contorno, 0);
    ASSERT_EQ(l.size(), 1u);
    ASSERT_EQ(l[0].points.size(), 4u);
    EXPECT_EQ(l[0].points[0].y, 2 * 160);
    EXPECT_EQ(l[0].points[3].y, 2 * 160);
    // A width in metres: trapezoids instead of one line, the hidden end on the limit too.
    p.Crea_Atributos();
    p.atributos->ancho = 2;
    l = Llamadas(p, 0);
    ASSERT_GT(l.size(), 1u);
    bool al_limite = false;
    for (const auto& c : l) {
        EXPECT_EQ(c.points.size(), 2u);
        for (const auto& q : c.points) al_limite = al_limite || q.y == 2 * 160;
    }
    EXPECT_TRUE(al_limite);

    DriverVertices gl;
    dc.modo = 2;
    dc.Pon_Driver(&gl);
    plat::GdiRecordFake grabacion;
    p.Pinta(dc, 0, 0, nullptr, true);
    EXPECT_TRUE(grabacion.calls.empty());
    EXPECT_EQ(gl.modo, 3);
    EXPECT_EQ(gl.vertices, (std::vector<float>{10, 20, 3, 50, 20, 0, 50, 80, 7}));
}

}  // namespace
