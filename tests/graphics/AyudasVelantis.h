// Helpers of the moving-map tests: a map context over a fixed view with a UTM zone 31 projection
// that counts its repaint requests, a recording OpenGL driver and a relief source of one height.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "base/TConfig.h"
#include "bench/geodesy/DatumsEnviados.h"
#include "geodesy/TProyeccion.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/IDC_Velantis.h"
#include "graphics/TAltServer.h"

// A position of longitude and latitude.
inline TPuntoCoord Posicion(double lon, double lat, float alt = 0)
{
    TPuntoCoord c;
    c.longitud = lon;
    c.latitud = lat;
    c.altitud = alt;
    return c;
}

// A map context with a fixed view of width x height, counting its repaint requests.
class Velantis : public IDC_Velantis {
public:
    explicit Velantis(int width = 240, int height = 320, bool utm = true)
    {
        usa_rect_fijo = true;
        rect_fijo = TRectIG(0, 0, width, height);
        if (utm) {
            Carga_Datums_Enviados();
            TProyeccion p;
            p.Set_Tipo(0);
            p.Set_Zona(TZonaUTM(31, 'T'));
            Set_Proyeccion(&p);
        }
    }
    ~Velantis() override { opengl = nullptr; }

    void Invalida(const TOpcionesRepintado* o) override
    {
        ++repintados;
        ultimas_opciones = o;
    }
    // Attaches a driver that the test owns (null: none).
    void Pon_Driver(IDCOpenGL* d) { opengl = d; }
    bool OpenGL_Activo() const { return opengl_activo != 0; }
    void Pon_Flag2(bool f) { opengl_flag2 = f; }
    static void Pon_Modo_OpenGL(int m) { modo_opengl = m; }

    int repintados = 0;
    const TOpcionesRepintado* ultimas_opciones = nullptr;
};

// A driver that records its calls by name.
class DriverGrabador : public IDCOpenGL {
public:
    void PushMatrix() override { llamadas.push_back("PushMatrix"); }
    void PushMatrix(const TMatriz4& m) override
    {
        llamadas.push_back("PushMatrix(m)");
        empujada = m;
    }
    void PopMatrix() override { llamadas.push_back("PopMatrix"); }
    void SetMatrices(const TMatriz4& model, const TMatriz4& projection, bool multiply, bool with_perspective) override
    {
        llamadas.push_back("SetMatrices");
        modelo = model;
        proyeccion = projection;
        multiplica = multiply;
        con_perspectiva = with_perspective;
    }
    void SetFog(bool on, const TNieblaIG& fog) override
    {
        llamadas.push_back(on ? "SetFog(on)" : "SetFog(off)");
        niebla = fog;
    }
    void Finish() override { llamadas.push_back("Finish"); }
    void Set2D(bool y_up) override { llamadas.push_back(y_up ? "Set2D(up)" : "Set2D"); }
    void SetDepthTest(bool on) override { llamadas.push_back(on ? "SetDepthTest(on)" : "SetDepthTest(off)"); }
    int CopyToBitmap(plat::HBITMAP) override
    {
        llamadas.push_back("CopyToBitmap");
        return 0;
    }
    // The drawing calls, with their points as whole numbers.
    void Line3D(const vector3D& a, const vector3D& b) override
    {
        llamadas.push_back("Line3D " + std::to_string(int(a.x)) + "," + std::to_string(int(a.y)) + " " +
                           std::to_string(int(b.x)) + "," + std::to_string(int(b.y)));
    }
    void Polyline3D(const vector3D*, int n) override { llamadas.push_back("Polyline3D " + std::to_string(n)); }
    void Fan3D(const vector3D*, int n) override { llamadas.push_back("Fan3D " + std::to_string(n)); }
    void DrawArraysShort(const int16_t* v, int n, int mode) override
    {
        std::string s = "DrawArraysShort " + std::to_string(mode);
        for (int i = 0; i < 2 * n; ++i) s += " " + std::to_string(v[i]);
        llamadas.push_back(s);
    }
    void SetBlend(bool on) override { llamadas.push_back(on ? "SetBlend(on)" : "SetBlend(off)"); }
    void SetColor(const TColorIG& c) override { llamadas.push_back("SetColor " + std::to_string(c.color)); }
    void SetClearColor(const TColorIG& c) override { llamadas.push_back("SetClearColor " + std::to_string(c.color)); }

    std::vector<std::string> llamadas;
    TMatriz4 modelo, proyeccion, empujada;
    bool multiplica = true, con_perspectiva = true;
    TNieblaIG niebla;
};

// Relief of one altitude everywhere, counting the questions.
class RelievePlano : public TAltServer {
public:
    explicit RelievePlano(double altitud) : altitud(altitud) {}
    bool Crea_Imagen_Alturas(TDibIG&, const TMatriz3&, int, int, int, uint32_t&, double&) override { return false; }
    bool Hay_Relieve() override { return true; }
    bool Malla_Alturas(int, const uint8_t*, size_t, int16_t*, size_t, const TMatriz3&, uint16_t, int, uint32_t&) override
    {
        return false;
    }
    bool Altura_En_Punto(TPuntoCoord&, uint16_t) override { return false; }
    bool Altura_En_Coords(vector3D& p, uint16_t) override
    {
        ++preguntas;
        p.z = altitud;
        return true;
    }
    double altitud;
    int preguntas = 0;
};

// The four settings the view reads, at their defaults while a test runs and after it. They live
// in the settings file that parallel test processes share, so each test sets them itself.
struct AjustesVista {
    AjustesVista() { Por_Defecto(); }
    ~AjustesVista() { Por_Defecto(); }
    static void Por_Defecto()
    {
        Config->View3D.Fov_Perspective_Angle = 60.0;
        Config->View3D.Z_Proportion = 1.0;
        Config->View3D.Use_3D_Fog = true;
        Config->TiempoReal.Time_To_Recenter = 10;
    }
};
