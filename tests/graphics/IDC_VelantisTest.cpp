#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "graphics/AyudasVelantis.h"
#include "platform/clock/ClockFake.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The fixture of the map view tests: the view's settings at their defaults.
class VistaMapa : public ::testing::Test {
protected:
    AjustesVista ajustes;
};

// The test view looks at 3 E 41 N (zone 31) with a scale of 2 px/m, in a mode and tilt.
void Prepara(Velantis& v, int modo, double tilt, float rot = 0)
{
    v.modo = modo;
    v.inclinacion = tilt;
    v.rotacion = rot;
    v.Centra(Posicion(3.0, 41.0), 2.0);
    v.repintados = 0;
}

// The device point of the target.
vector2D Pixel_Objetivo(Velantis& v)
{
    vector2D d;
    if (v.modo == 2)
        v.cvar(v.objetivo, d);
    else
        v.cvar(vector2D(v.objetivo.x, v.objetivo.y), d);
    return d;
}

void Iguales(const TMatriz4& a, const TMatriz4& b, double tol)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tol) << i << "," << j;
}

TEST_F(VistaMapa, ViewportRowsFollowTheCentreOfTheRectangle)
{
    const TRectIG r(0, 0, 241, 321);  // centre (120, 160), integer halves
    struct Caso {
        bool z, flip;
        double m11, m22;
    } casos[] = {{true, true, -160, 120}, {false, true, -160, 1}, {true, false, 160, 120}, {false, false, 160, 1}};
    for (const Caso& c : casos) {
        const TMatriz4 v = Matriz_Viewport(r, c.z, c.flip);
        const double esperada[4][4] = {{120, 0, 0, 120}, {0, c.m11, 0, 160}, {0, 0, c.m22, 0}, {0, 0, 0, 1}};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_EQ(v.m[i][j], esperada[i][j]) << c.z << c.flip << i << j;
    }
}

TEST_F(VistaMapa, PerspectiveIsTheFrustumShiftedOntoTheFocus)
{
    const TRectIG r(0, 0, 240, 320);
    TMatriz4 p;
    ASSERT_TRUE(Matriz_Perspectiva(p, r, 60, 2, 500));
    const double t = std::tan(30 * kPi / 180) * 2, a = 240.0 / 320;
    EXPECT_NEAR(p.m[0][0], 2 * 2 / (2 * t * a), 1e-12);
    EXPECT_NEAR(p.m[1][1], 2 * 2 / (2 * t), 1e-12);
    EXPECT_EQ(p.m[0][2], 0);
    EXPECT_EQ(p.m[1][2], 0);
    EXPECT_NEAR(p.m[2][2], -502.0 / 498, 1e-12);
    EXPECT_NEAR(p.m[2][3], -2 * 500 * 2 / 498.0, 1e-12);
    EXPECT_EQ(p.m[3][2], -1);
    EXPECT_EQ(p.m[3][3], 0);

    // The focus at the centre changes nothing; elsewhere the translation premultiplies.
    TMatriz4 c;
    const TPointIG centro(120, 160), foco(60, 200);
    ASSERT_TRUE(Matriz_Perspectiva(c, r, 60, 2, 500, &centro, 0));
    Iguales(c, p, 0);
    TMatriz4 f;
    ASSERT_TRUE(Matriz_Perspectiva(f, r, 60, 2, 500, &foco, 0.25));
    Iguales(f, TMatriz4::Translation(vector3D(2.0 * (60 - 120) / 240, 2.0 * (160 - 200) / 320, 0.25)).Multiply(p), 1e-15);

    // A near plane below 1e-6 leaves the matrix alone; a bottom of 1 or less has aspect 1.
    TMatriz4 sin;
    sin.m[0][1] = 7;
    EXPECT_FALSE(Matriz_Perspectiva(sin, r, 60, 1e-7, 500));
    EXPECT_EQ(sin.m[0][1], 7);
    ASSERT_TRUE(Matriz_Perspectiva(p, TRectIG(0, 0, 50, 1), 60, 2, 500));
    EXPECT_NEAR(p.m[0][0], p.m[1][1], 1e-12);
}

// The camera matrix is S x Rx(-T) x Rz(-r) x Translation(-eye) with the rows as written: Rx rows
// (1, 0, 0), (0, cos, -sin), (0, sin, cos); Rz rows (cos, -sin), (sin, cos); the plane matrix is the
// spatial one without its third row and column.
TEST_F(VistaMapa, CameraAndPlaneMatricesFollowTheirRows)
{
    Config->View3D.Z_Proportion = 2.5;
    Velantis v;
    Prepara(v, 2, 0.7, 0.4f);
    const double T = -0.7, r = -v.rotacion_efectiva;
    TMatriz4 s, rx, rz, tr;
    s.m[2][2] = 2.5;
    const double filas_x[3][3] = {{1, 0, 0}, {0, std::cos(T), -std::sin(T)}, {0, std::sin(T), std::cos(T)}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) rx.m[i][j] = filas_x[i][j];
    rz.m[0][0] = std::cos(r);
    rz.m[0][1] = -std::sin(r);
    rz.m[1][0] = std::sin(r);
    rz.m[1][1] = std::cos(r);
    for (int i = 0; i < 3; ++i) tr.m[i][3] = -(i == 0 ? v.ojo.x : i == 1 ? v.ojo.y : v.ojo.z);
    Iguales(v.camara, s.Multiply(rx).Multiply(rz).Multiply(tr), 1e-9);
    Iguales(v.m_profundidad, v.camara, 0);

    const int k[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(v.m2.m[i][j], v.m4.m[k[i]][k[j]]);
    // The normaliser brings W to 1 at the target.
    const double t[4] = {v.objetivo.x, v.objetivo.y, v.objetivo.z, 1};
    double h[4];
    v.m4.Transform4(t, h);
    EXPECT_NEAR(h[3], 1, 1e-9);
}

// In every mode the target shows at the focus pixel; mode 0 resets the tilt even from 0.87.
TEST_F(VistaMapa, TargetShowsAtTheFocusPixel)
{
    for (int modo = 0; modo < 3; ++modo) {
        SCOPED_TRACE(modo);
        Velantis v;
        ASSERT_DOUBLE_EQ(v.inclinacion, 0.87);
        v.modo = modo;
        v.Centra_En_Punto(Posicion(3.0, 41.0), TPointIG(50, 200), 2.0, nullptr);
        EXPECT_EQ(v.foco_x, 50);
        EXPECT_EQ(v.foco_y, 200);
        const vector2D d = Pixel_Objetivo(v);
        EXPECT_NEAR(d.x, 50, 1e-6);
        EXPECT_NEAR(d.y, 200, 1e-6);
        if (modo == 0) {
            EXPECT_EQ(v.inclinacion, 0);
        }
        vector2D p;
        ASSERT_TRUE(v.IDCcoord::cvar(Posicion(3.0, 41.0), p));
        EXPECT_NEAR(p.x, 50, 1e-5);
        EXPECT_NEAR(p.y, 200, 1e-5);
    }
}

TEST_F(VistaMapa, HorizonNeedsATiltAboveATenth)
{
    Velantis v;
    Prepara(v, 1, 0.1);
    EXPECT_EQ(v.fila_horizonte, 0);
    EXPECT_EQ(v.marca_horizonte, -100);

    Prepara(v, 1, 0.11);
    const double dist = std::max(1000.0 * v.dist_camara, 10000.0);
    vector2D lejos;
    ASSERT_TRUE(v.cvar(vector2D(v.objetivo.x, v.objetivo.y + dist), lejos));
    EXPECT_EQ(v.marca_horizonte, static_cast<int>(lejos.y) + 10);
    EXPECT_EQ(v.fila_horizonte, std::max(v.marca_horizonte, 0));

    // Tilted further, the horizon comes down into the view.
    Prepara(v, 1, 1.2);
    EXPECT_GT(v.fila_horizonte, 10);
    EXPECT_LT(v.fila_horizonte, 160);
}

TEST_F(VistaMapa, DistanceAndScaleFollowEachOther)
{
    Velantis v;
    const double t60 = std::tan(30 * kPi / 180);
    v.dist_camara = 100;
    v.Calcula_Escala();
    EXPECT_NEAR(v.escala_zoom, 160 / (t60 * 100), 1e-4);
    v.escala_zoom = 4;
    v.Calcula_Distancia();
    EXPECT_NEAR(v.dist_camara, 160 / 4 / t60, 1e-3);

    // Below 10 m the distance is raised to 10 m and the scale follows.
    v.escala_zoom = 1000;
    v.Calcula_Distancia();
    EXPECT_EQ(v.dist_camara, 10);
    EXPECT_NEAR(v.escala_zoom, 160 / (t60 * 10), 1e-3);

    // At 60.5 degrees the scale uses 60, the projection and focal length 60.5.
    Config->View3D.Fov_Perspective_Angle = 60.5;
    v.dist_camara = 100;
    v.Calcula_Escala();
    EXPECT_NEAR(v.escala_zoom, 160 / (t60 * 100), 1e-4);
    v.modo = 1;
    v.inclinacion = 0.5;
    v.Calcula_Camara();
    ASSERT_TRUE(v.Calcula_Vista3D());
    TMatriz4 p;
    const TPointIG foco(v.foco_x, v.foco_y);
    ASSERT_TRUE(Matriz_Perspectiva(p, TRectIG(0, 0, 240, 320), 60.5, v.cerca, v.lejos, &foco, 0));
    Iguales(v.proy_camara, p.Multiply(v.camara), 1e-9);
    EXPECT_NEAR(v.focal, -320 / (2 * std::tan(60.5 * kPi / 360)), 1e-3);
}

TEST_F(VistaMapa, BadSettingsAreReplaced)
{
    const double t60 = std::tan(30 * kPi / 180);
    for (double fov : {0.0, -5.0, 180.0, 400.0}) {
        Config->View3D.Fov_Perspective_Angle = fov;
        Velantis v;
        v.dist_camara = 100;
        v.Calcula_Escala();
        EXPECT_NEAR(v.escala_zoom, 160 / (t60 * 100), 1e-4) << fov;
        Prepara(v, 1, 0.8);
        EXPECT_TRUE(std::isfinite(v.m4.m[1][1])) << fov;
    }
    Config->View3D.Fov_Perspective_Angle = 170;
    Velantis v170;
    v170.dist_camara = 100;
    v170.Calcula_Escala();
    EXPECT_NEAR(v170.escala_zoom, 160 / (std::tan(85 * kPi / 180) * 100), 1e-4);

    Config->View3D.Fov_Perspective_Angle = 60;
    Config->View3D.Z_Proportion = 1;
    Velantis uno;
    Prepara(uno, 2, 0.6);
    for (double z : {0.0, -3.0}) {
        Config->View3D.Z_Proportion = z;
        Velantis v;
        Prepara(v, 2, 0.6);
        Iguales(v.camara, uno.camara, 1e-9);
    }
}

// Mode 2: the eye comes no lower than 5 m above the relief under it.
TEST_F(VistaMapa, EyeStaysFiveMetresAboveTheRelief)
{
    Velantis v;
    Prepara(v, 2, 0.5);
    for (double terreno : {100.0, 90.0}) {
        RelievePlano relieve(terreno);
        v.fuente_relieve = &relieve;
        v.objetivo.z = 100;
        v.dist_camara = 20;
        v.inclinacion = std::acos(0.1);  // the eye 2 m above the target
        v.Calcula_Camara();
        EXPECT_EQ(relieve.preguntas, 1);
        EXPECT_FLOAT_EQ(v.alt_terreno, terreno);
        EXPECT_NEAR(v.ojo.z, std::max(102.0, terreno + 5), 1e-9) << terreno;
        v.fuente_relieve = nullptr;
    }
    // Outside mode 2 the relief is not asked and the terrain is at 0.
    RelievePlano relieve(100);
    v.fuente_relieve = &relieve;
    v.modo = 1;
    v.Calcula_Camara();
    EXPECT_EQ(relieve.preguntas, 0);
    EXPECT_EQ(v.alt_terreno, 0);
    v.fuente_relieve = nullptr;
}

// One table of gestures: what each leaves of rotation, tilt, scale, flags, deadline and target;
// after each the target still shows at the focus pixel.
TEST_F(VistaMapa, GesturesLeaveAConsistentView)
{
    Config->TiempoReal.Time_To_Recenter = 10;
    plat::ClockFake reloj;
    reloj.SetUnixMilliseconds(1700000000000);
    struct Gesto {
        const char* nombre;
        int modo;
        double tilt0;
        float rot0;
        std::function<void(Velantis&)> accion;
        float rot;
        double tilt;
        float escala;
        uint32_t flags;
        double dx, dy;  // target displacement, metres
        int repintados;
    };
    const double mitad = kPi / 2;
    const Gesto gestos[] = {
        {"turn 100 px", 1, 0.87, 0, [](Velantis& v) { v.Gira_Arrastre(vector2D(100, 7)); }, 1.0f, 0.87, 2, 4, 0, 0, 1},
        {"tilt 200 px", 1, 0.87, 0, [](Velantis& v) { v.Inclina_Arrastre(vector2D(9, 200)); }, 0, 1.5700000524520874, 2, 4, 0, 0, 1},
        {"tilt back past 0", 1, 0.87, 0, [](Velantis& v) { v.Inclina_Arrastre(vector2D(0, -200)); }, 0, 0, 2, 4, 0, 0, 1},
        {"tilt in mode 0", 0, 0.87, 0, [](Velantis& v) { v.Inclina_Arrastre(vector2D(0, 50)); }, 0, 0, 2, 0, 0, 0, 0},
        {"pan 5 px", 0, 0, 0, [](Velantis& v) { v.Desplaza(vector2D(5, -5)); }, 0, 0, 2, 0, -2.5, -2.5, 1},
        {"pan 6 px", 0, 0, 0, [](Velantis& v) { v.Desplaza(vector2D(6, 0)); }, 0, 0, 2, 3, -3, 0, 1},
        {"pan 6 px down", 1, 0.5, 0, [](Velantis& v) { v.Desplaza(vector2D(0, 6)); }, 0, 0.5, 2, 3, 0, 3, 1},
        {"pan turned a quarter", 0, 0, float(mitad), [](Velantis& v) { v.Desplaza(vector2D(6, 0)); }, float(mitad), 0, 2, 3, 0, -3, 1},
        {"zoom by 10", 1, 0.6, 0, [](Velantis& v) { v.Zoom(10, nullptr); }, 0, 0.6, 20, 0, 0, 0, 1},
        {"drag ends 20 px away", 0, 0, 0, [](Velantis& v) {
             v.punto_pulsado = vector2D(100, 100);
             v.punto_ultimo = vector2D(80, 119);
             v.Fin_Arrastre(true);
         }, 0, 0, 2, 0, 0, 0, 1},
        {"drag ends 21 px away", 0, 0, 0, [](Velantis& v) {
             v.punto_pulsado = vector2D(100, 100);
             v.punto_ultimo = vector2D(100, 121);
             v.Fin_Arrastre(false);
         }, 0, 0, 2, 3, 0, 0, 0},
    };
    for (const Gesto& g : gestos) {
        SCOPED_TRACE(g.nombre);
        Velantis v;
        Prepara(v, g.modo, g.tilt0, g.rot0);
        const vector3D antes = v.objetivo;
        v.mapa_cambiado = 0;
        g.accion(v);
        EXPECT_NEAR(v.rotacion, g.rot, 1e-6);
        EXPECT_NEAR(v.inclinacion, g.tilt, 1e-12);
        EXPECT_NEAR(v.escala_zoom, g.escala, 1e-4);
        EXPECT_EQ(v.flags_vista, g.flags);
        EXPECT_NEAR(v.objetivo.x - antes.x, g.dx, 1e-6);
        EXPECT_NEAR(v.objetivo.y - antes.y, g.dy, 1e-6);
        EXPECT_EQ(v.repintados, g.repintados);
        EXPECT_EQ(v.mapa_cambiado, g.modo == 0 && g.flags == 0 && g.repintados == 0 ? 0 : 1);
        if (g.flags != 0) {
            TTempsUTC ahora;
            ahora.Set_Ahora();
            EXPECT_NEAR((v.limite_recentrado - ahora).seconds, 10, 1e-3);
        } else {
            EXPECT_TRUE(v.limite_recentrado.is_NULL());
        }
        const vector2D d = Pixel_Objetivo(v);
        EXPECT_NEAR(d.x, 120, 1e-6);
        EXPECT_NEAR(d.y, 160, 1e-6);
    }
}

TEST_F(VistaMapa, PanSetsThePanningFlagOrStoresItsOffset)
{
    Velantis v;
    Prepara(v, 0, 0);
    v.mapa_cambiado = 0;
    v.Desplaza(vector2D(2, 1));
    EXPECT_TRUE(v.panning);
    EXPECT_EQ(v.mapa_cambiado, 1);

    v.mapa_cambiado = 0;
    v.guarda_desplazamiento = 1;
    v.punto_pulsado = vector2D(10, 10);
    v.punto_ultimo = vector2D(17.9, 4.5);
    v.Desplaza(vector2D(2, 1));
    EXPECT_EQ(v.mapa_cambiado, 0);
    EXPECT_EQ(v.desplazamiento_x, 7);
    EXPECT_EQ(v.desplazamiento_y, -5);

    v.Fin_Arrastre(false);
    EXPECT_FALSE(v.panning);
    EXPECT_EQ(v.desplazamiento_x, 0);
    EXPECT_EQ(v.desplazamiento_y, 0);
    EXPECT_EQ(v.mapa_cambiado, 1);
}

// Mode 2: a pan over a target above the ground slides it along the line of sight to the ground.
TEST_F(VistaMapa, PanInModeTwoBringsTheTargetToTheGround)
{
    Velantis v;
    RelievePlano relieve(0);
    v.fuente_relieve = &relieve;
    Prepara(v, 2, 0.6);
    v.objetivo.z = 50;
    v.Calcula_Camara();
    const double ojo_z = v.ojo.z;
    v.Desplaza(vector2D(1, 0));
    EXPECT_NEAR(v.objetivo.z, 0, 1e-6);
    EXPECT_GT(v.dist_camara, 0);
    EXPECT_NEAR(v.ojo.z, ojo_z, 1e-3);  // the eye stays where it was
    v.fuente_relieve = nullptr;
}

// The scale limit of Zoom, seen in a view tall enough for 40000 px/m to stay above the 10 m
// minimum distance (a scale the minimum would otherwise bring back down).
TEST_F(VistaMapa, ZoomKeepsTheScaleWithinItsLimit)
{
    for (bool limite : {true, false}) {
        Velantis v(100, 500000, false);
        v.limita_escala = limite;
        v.escala_zoom = 4000;
        v.Zoom(10, nullptr);
        EXPECT_NEAR(v.escala_zoom, limite ? 5000 : 40000, 1e-2);
        EXPECT_NEAR(v.Escala(), v.escala_zoom, 1e-2);
    }
    Velantis v(100, 500000, false);
    v.escala_zoom = 1e-4f;
    v.Zoom(1e-3, nullptr);
    EXPECT_NEAR(v.escala_zoom, 1e-5, 1e-9);
}

TEST_F(VistaMapa, ZoomRefusesFactorsThatAreNotPositiveNumbers)
{
    Velantis v;
    Prepara(v, 1, 0.5);
    const TMatriz4 m4 = v.m4;
    for (double f : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        v.Zoom(f, nullptr);
        EXPECT_EQ(v.escala_zoom, 2) << f;
        EXPECT_EQ(v.repintados, 0) << f;
        Iguales(v.m4, m4, 0);
    }
    TOpcionesRepintado ya;
    ya.at_once = 1;
    v.Zoom(1.5, &ya);
    EXPECT_EQ(v.ultimas_opciones, &ya);
}

TEST_F(VistaMapa, FittingARectangle)
{
    Velantis v;
    Prepara(v, 0, 0);
    const vector3D antes = v.objetivo;

    // Half a metre each way: nothing happens.
    v.Ajusta_A_Rectangulo(TRectCoord(Posicion(3.0, 41.0), Posicion(3.0 + 5e-6, 41.0 + 4e-6)), false);
    EXPECT_EQ(v.escala_zoom, 2);
    EXPECT_EQ(v.objetivo.x, antes.x);
    EXPECT_EQ(v.repintados, 0);
    // An empty rectangle: nothing either.
    v.Ajusta_A_Rectangulo(TRectCoord(), true);
    EXPECT_EQ(v.escala_zoom, 2);

    // 1000 m wide and half a metre high: the width alone.
    const TRectCoord r(Posicion(3.0, 41.0), Posicion(3.0119, 41.0 + 4e-6));
    ASSERT_GT(r.Ancho(), 900);
    ASSERT_LT(r.Alto(), 1);
    for (bool margen : {false, true}) {
        v.Ajusta_A_Rectangulo(r, margen);
        EXPECT_NEAR(v.Escala(), 240 / r.Ancho() * (margen ? 0.9 : 1), 1e-6);
        TPuntoCoord c, centro;
        double s;
        ASSERT_TRUE(r.Centro(centro));
        ASSERT_TRUE(v.Centro(c, s));
        EXPECT_NEAR(c.longitud, centro.longitud, 1e-6);
        EXPECT_NEAR(c.latitud, centro.latitud, 1e-6);
        EXPECT_EQ(s, v.Escala());
    }
    // Both sides: the smaller scale.
    const TRectCoord alto(Posicion(3.0, 41.0), Posicion(3.001, 41.01));
    v.Ajusta_A_Rectangulo(alto, false);
    EXPECT_NEAR(v.Escala(), std::min(240 / alto.Ancho(), 320 / alto.Alto()), 1e-6);
}

TEST_F(VistaMapa, UserMovesSetFlagsAndDeadline)
{
    plat::ClockFake reloj;
    reloj.SetUnixMilliseconds(1700000000000);
    TTempsUTC ahora;
    ahora.Set_Ahora();
    struct Caso {
        int recentrado;
        uint32_t f;
        uint32_t flags;
        double segundos;
    } casos[] = {{10, 1, 3, 10}, {10, 2, 2, 10}, {10, 4, 4, 10}, {-1, 1, 3, 100000}, {0, 5, 5, 0}};
    for (const Caso& c : casos) {
        Config->TiempoReal.Time_To_Recenter = c.recentrado;
        Velantis v(240, 320, false);
        v.Actualiza_Vista(c.f);
        EXPECT_EQ(v.flags_vista, c.flags) << c.f;
        EXPECT_NEAR((v.limite_recentrado - ahora).seconds, c.segundos, 1e-3) << c.recentrado;
    }
    Velantis v(240, 320, false);
    v.Actualiza_Vista(1);
    v.Actualiza_Vista(4);
    EXPECT_EQ(v.flags_vista, 7u);
}

// Without ground rows below the horizon the per-row scale has no slope: painters get the zoom
// scale, never an infinite or undefined one.
TEST_F(VistaMapa, PerRowScaleWithoutGroundRowsIsTheZoomScale)
{
    Velantis v;
    v.modo = 1;
    v.inclinacion = 1.57;
    v.Centra_En_Punto(Posicion(3.0, 41.0), TPointIG(120, 318), 2.0, nullptr);
    ASSERT_GE(v.fila_horizonte, 319);
    EXPECT_EQ(v.escala_pendiente, 0);
    EXPECT_NEAR(v.escala_ref, v.escala_zoom, 1e-6);
    for (int fila : {0, 160, 319, 320}) EXPECT_NEAR(v.Escala_Punto(fila), v.escala_zoom, 1e-6);

    // With ground rows the scale grows towards the bottom.
    Prepara(v, 1, 0.9);
    ASSERT_LT(v.fila_horizonte, 300);
    EXPECT_GT(v.escala_pendiente, 0);
    EXPECT_GT(v.Escala_Punto(300), v.Escala_Punto(v.fila_horizonte));
}

// A position that does not project changes nothing and asks for no repaint.
TEST_F(VistaMapa, PositionsThatDoNotProjectChangeNothing)
{
    Velantis v;
    Prepara(v, 1, 0.5);
    const vector3D objetivo = v.objetivo, ojo = v.ojo;
    const float escala = v.escala_zoom, distancia = v.dist_camara;
    const TPuntoCoord sin_posicion;
    ASSERT_FALSE(sin_posicion.Definido());
    v.Centra_En_Punto(sin_posicion, TPointIG(10, 10), 5.0, nullptr);
    v.Centra(sin_posicion, 7.0);
    v.Situa_Camara(2, sin_posicion, Posicion(3.0, 41.0), 1.0f, 0.2f);
    v.Situa_Camara(2, Posicion(3.0, 41.0), sin_posicion, 1.0f, 0.2f);
    EXPECT_EQ(v.objetivo.x, objetivo.x);
    EXPECT_EQ(v.objetivo.y, objetivo.y);
    EXPECT_EQ(v.ojo.z, ojo.z);
    EXPECT_EQ(v.escala_zoom, escala);
    EXPECT_EQ(v.dist_camara, distancia);
    EXPECT_EQ(v.modo, 1);
    EXPECT_EQ(v.rotacion, 0);
    EXPECT_EQ(v.foco_x, 120);
    EXPECT_EQ(v.repintados, 0);

    // Without a projection nothing happens either, and the centre is not known.
    Velantis sin(240, 320, false);
    sin.Centra(Posicion(3.0, 41.0), 2.0);
    EXPECT_EQ(sin.repintados, 0);
    TPuntoCoord c;
    double s = 5;
    EXPECT_FALSE(sin.Centro(c, s));
    EXPECT_EQ(s, 0);
}

TEST_F(VistaMapa, CameraPlacementAndFlattening)
{
    Velantis v;
    Prepara(v, 0, 0);
    v.Situa_Camara(2, Posicion(3.0, 40.995, 500), Posicion(3.0, 41.0, 0), 0.3f, 0.8f);
    EXPECT_EQ(v.modo, 2);
    EXPECT_FLOAT_EQ(v.rotacion, 0.3f);
    EXPECT_NEAR(v.inclinacion, 0.8, 1e-7);
    vector3D o, t;
    ASSERT_TRUE(v.Proyecta(Posicion(3.0, 40.995, 500), o));
    ASSERT_TRUE(v.Proyecta(Posicion(3.0, 41.0, 0), t));
    EXPECT_NEAR(v.dist_camara, std::sqrt((o.x - t.x) * (o.x - t.x) + (o.y - t.y) * (o.y - t.y) + 500 * 500), 1e-2);
    EXPECT_NEAR(v.ojo.z, v.dist_camara * std::cos(0.8), 1e-3);  // placed again from the target
    EXPECT_EQ(v.repintados, 1);

    v.objetivo.z = 100;
    v.ojo.z = 300;
    v.Aplana_Vista();
    EXPECT_EQ(v.modo, 0);
    EXPECT_EQ(v.objetivo.z, 0);
    EXPECT_EQ(v.ojo.z, 200);
}

TEST_F(VistaMapa, DegenerateViewsLeaveTheMatrices)
{
    IDC_Velantis plano;  // no fixed rectangle: a 0 x 0 view
    int w = -1, h = -1;
    EXPECT_TRUE(plano.Obten_Tamany_View(w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    plano.m4.m[0][1] = 9;
    EXPECT_FALSE(plano.Calcula_Vista3D());
    EXPECT_EQ(plano.m4.m[0][1], 9);

    Velantis v(0, 0);
    v.Centra(Posicion(3.0, 41.0), 2.0);
    EXPECT_FALSE(v.Calcula_Vista3D());
    EXPECT_EQ(v.m4.m[0][0], 1);
}

// The raster renderer's off-screen view: a fixed rectangle, centred, with its visible area.
TEST_F(VistaMapa, OffScreenViewCentresAndFindsItsVisibleArea)
{
    IDC_Velantis v;
    Carga_Datums_Enviados();
    TProyeccion p;
    p.Set_Tipo(0);
    p.Set_Zona(TZonaUTM(31, 'T'));
    v.Set_Proyeccion(&p);
    v.usa_rect_fijo = true;
    v.rect_fijo = TRectIG(0, 0, 400, 200);
    v.Actualiza_Rect_Vista();
    EXPECT_EQ(v.rect_cliente.right, 400);
    v.Centra(Posicion(3.0, 41.0), 4.0);
    EXPECT_EQ(v.foco_x, 200);
    EXPECT_EQ(v.foco_y, 100);
    ASSERT_TRUE(v.Calcula_Rect_Visible());
    EXPECT_NEAR(v.rect_mundo.right - v.rect_mundo.left, 100, 0.5);
    EXPECT_NEAR(std::fabs(v.rect_mundo.bottom - v.rect_mundo.top), 50, 0.5);
    EXPECT_NEAR((v.rect_mundo.right + v.rect_mundo.left) / 2, v.objetivo.x, 0.5);
    TPuntoCoord c;
    double s;
    ASSERT_TRUE(v.Centro(c, s));
    EXPECT_NEAR(c.longitud, 3.0, 1e-7);
    EXPECT_NEAR(c.latitud, 41.0, 1e-7);
    EXPECT_EQ(s, 4.0);

    // An empty data extent leaves the device rectangle as it was.
    v.rect_extension = TRectIG(1, 2, 3, 4);
    v.Calcula_Rect_Extension();
    EXPECT_EQ(v.rect_extension.right, 3);
    // The data extent on screen spans its projected corners.
    v.extension_datos = TRectCoord(Posicion(2.9999, 40.9999), Posicion(3.0001, 41.0001));
    v.Calcula_Rect_Extension();
    EXPECT_LT(v.rect_extension.left, 200);
    EXPECT_GT(v.rect_extension.right, 200);
    EXPECT_LT(v.rect_extension.top, 100);
    EXPECT_GT(v.rect_extension.bottom, 100);
}

// ---- Perspective frames against a recording driver ----

TEST_F(VistaMapa, FramesNeedADriver)
{
    Velantis v;
    Prepara(v, 1, 0.6);
    EXPECT_FALSE(v.Inicia_Frame_3D(0.5f));
    EXPECT_EQ(v.parametro_frame, 0.5f);
    EXPECT_FALSE(v.frame_perspectiva);
    v.Acaba_Frame_3D();
    EXPECT_FALSE(v.frame_activo);
    // Matrix pushes stay 2D.
    const TMatriz3 m = TMatriz3::Translation(vector2D(5, 6));
    EXPECT_TRUE(v.Push_Matriz2D(m, false, true));
    EXPECT_EQ(v.pila_m2.Num(), 1);
    EXPECT_EQ(v.pila_m4.Num(), 0);
    EXPECT_TRUE(v.Pop_Matriz2D());
}

TEST_F(VistaMapa, FrameThroughTheDriver)
{
    Config->View3D.Use_3D_Fog = true;
    Velantis::Pon_Modo_OpenGL(1);
    Velantis v;
    DriverGrabador d;
    Prepara(v, 1, 1.2);
    ASSERT_GT(v.marca_horizonte, -10);
    v.color_niebla = TColorIG(0x123456);
    v.Pon_Driver(&d);
    ASSERT_TRUE(v.Inicia_Frame_3D(0.25f));
    EXPECT_EQ(d.llamadas, (std::vector<std::string>{"PushMatrix", "SetMatrices", "SetFog(on)"}));
    EXPECT_TRUE(d.perspectiva);
    EXPECT_EQ(d.fov, 60);
    EXPECT_EQ(d.cerca, v.cerca);
    EXPECT_EQ(d.lejos, v.lejos);
    EXPECT_FALSE(d.multiplica);
    EXPECT_FALSE(d.con_perspectiva);
    Iguales(d.modelo, v.camara, 0);
    TMatriz4 p;
    const TPointIG foco(120, 160);
    ASSERT_TRUE(Matriz_Perspectiva(p, TRectIG(0, 0, 240, 320), 60, v.cerca, v.lejos, &foco, 0.25));
    Iguales(d.proyeccion, p, 1e-12);
    Iguales(v.m4, Matriz_Viewport(TRectIG(0, 0, 240, 320), true, true).Multiply(p).Multiply(v.camara), 1e-6);
    EXPECT_EQ(d.niebla.modo, TNieblaIG::kLineal);
    EXPECT_EQ(d.niebla.color.color, 0x123456u);
    EXPECT_DOUBLE_EQ(d.niebla.inicio, 0.5 * v.lejos);
    EXPECT_DOUBLE_EQ(d.niebla.fin, v.lejos);
    EXPECT_TRUE(v.frame_perspectiva);
    EXPECT_TRUE(v.OpenGL_Activo());

    // The same parameter again: accepted as it is.
    d.llamadas.clear();
    EXPECT_TRUE(v.Inicia_Frame_3D(0.25f));
    EXPECT_TRUE(d.llamadas.empty());
    // Another one ends the frame and starts it again.
    EXPECT_TRUE(v.Inicia_Frame_3D(0.5f));
    EXPECT_EQ(d.llamadas, (std::vector<std::string>{"PopMatrix", "PushMatrix", "SetMatrices", "SetFog(on)"}));

    // A pushed plane matrix goes to the driver and composes into the spatial matrix.
    const TMatriz4 m4 = v.m4;
    const TMatriz3 m = TMatriz3::Translation(vector2D(3, -2));
    d.llamadas.clear();
    EXPECT_TRUE(v.Push_Matriz2D(m, true, true));
    TMatriz4 e;
    e.SetFromMatriz3(m);
    Iguales(d.empujada, e, 0);
    Iguales(v.m4, m4.Multiply(e), 1e-9);
    Iguales(v.m_profundidad, e.Multiply(v.camara), 1e-9);
    EXPECT_TRUE(v.Pop_Matriz2D());
    Iguales(v.m4, m4, 0);
    Iguales(v.m_profundidad, v.camara, 0);
    EXPECT_EQ(d.llamadas, (std::vector<std::string>{"PushMatrix(m)", "PopMatrix"}));

    // A window surface keeps OpenGL drawing on and goes back to 2D.
    d.llamadas.clear();
    v.Acaba_Frame_3D();
    EXPECT_EQ(d.llamadas, (std::vector<std::string>{"PopMatrix", "Finish", "Set2D", "SetDepthTest(off)"}));
    EXPECT_FALSE(v.frame_activo);
    EXPECT_FALSE(v.frame_perspectiva);
    EXPECT_TRUE(v.OpenGL_Activo());
    d.llamadas.clear();
    v.Acaba_Frame_3D();
    EXPECT_TRUE(d.llamadas.empty());
    v.Pon_Driver(nullptr);
    Velantis::Pon_Modo_OpenGL(2);
}

TEST_F(VistaMapa, FrameVariants)
{
    // Without a horizon, or with the setting off, the fog is off.
    for (bool ajuste : {true, false}) {
        Config->View3D.Use_3D_Fog = ajuste;
        Velantis v;
        DriverGrabador d;
        Prepara(v, 1, ajuste ? 0.05 : 1.2);
        v.Pon_Driver(&d);
        ASSERT_TRUE(v.Inicia_Frame_3D(0));
        EXPECT_EQ(d.llamadas.back(), "SetFog(off)");
    }
    Config->View3D.Use_3D_Fog = true;

    // Mode 0: an identity projection and no perspective.
    {
        Velantis v;
        DriverGrabador d;
        Prepara(v, 0, 0);
        v.Pon_Driver(&d);
        ASSERT_TRUE(v.Inicia_Frame_3D(0));
        Iguales(d.proyeccion, TMatriz4(), 0);
        EXPECT_FALSE(d.perspectiva);
    }
    // The second OpenGL flag turns y over in the projection and not in the viewport.
    {
        Velantis v;
        DriverGrabador d;
        Prepara(v, 2, 0.6);
        v.Pon_Driver(&d);
        v.Pon_Flag2(true);
        ASSERT_TRUE(v.Inicia_Frame_3D(0));
        TMatriz4 p;
        const TPointIG foco(120, 160);
        ASSERT_TRUE(Matriz_Perspectiva(p, TRectIG(0, 0, 240, 320), 60, v.cerca, v.lejos, &foco, 0));
        TMatriz4 flip;
        flip.m[1][1] = -1;
        Iguales(d.proyeccion, flip.Multiply(p), 1e-12);
        Iguales(v.m4, Matriz_Viewport(TRectIG(0, 0, 240, 320), true, false).Multiply(flip.Multiply(p)).Multiply(v.camara), 1e-6);
    }
    // Pixmap and off-screen surfaces switch OpenGL drawing off; off-screen copies into the back
    // buffer.
    for (int tipo : {2, 3}) {
        Velantis::Pon_Modo_OpenGL(tipo);
        Velantis v;
        DriverGrabador d;
        Prepara(v, 1, 0.6);
        ASSERT_TRUE(v.BeginPaintDib(TRectIG(0, 0, 8, 8), nullptr, 16, 0));
        v.Pon_Driver(&d);
        ASSERT_TRUE(v.Inicia_Frame_3D(0));
        d.llamadas.clear();
        v.Acaba_Frame_3D();
        if (tipo == 2)
            EXPECT_EQ(d.llamadas, (std::vector<std::string>{"PopMatrix", "Finish"}));
        else
            EXPECT_EQ(d.llamadas, (std::vector<std::string>{"PopMatrix", "Finish", "CopyToBitmap"}));
        EXPECT_FALSE(v.OpenGL_Activo());
        v.Pon_Driver(nullptr);
        v.EndPaint();
    }
    Velantis::Pon_Modo_OpenGL(2);
}

}  // namespace
