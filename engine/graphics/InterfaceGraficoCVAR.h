// The world-to-device transform of every drawing context that knows a world coordinate system:
// a plane matrix (3x3) and, for the perspective view, a spatial matrix (4x4), each with its
// inverse and a push/pop stack, plus fixed-point copies for the integer paths of the vector-map
// painter. cvar converts world to device, cvar_inv device to world.
#pragma once

#include <cstdint>

#include "base/TMatriz.h"
#include "base/TPointIG.h"
#include "base/Vector.h"
#include "base/vector2D.h"

// Device value written by a conversion that fails on a non-finite point, and the value a
// double that is not a number converts to.
constexpr int kCvarCentinela = -10000;

// The one double-to-int conversion of the transforms: rounded (v + 0.5, then truncated toward
// zero) or truncated toward zero, saturated to the 32-bit range; kCvarCentinela for NaN.
inline int A_Entero(double v, bool redondea)
{
    if (v != v) return kCvarCentinela;
    return Trunca_Int32(redondea ? v + 0.5 : v);
}

// A plane matrix and its inverse, as Set_Matriz2D and Get_Matriz2D exchange them.
struct TPar_Matriz2D {
    TMatriz3 m;    // world to device
    TMatriz3 inv;  // device to world
};

class TInterfaceGraficoCVAR {
public:
    // Identity matrices, empty stacks, mode 0, every flag false.
    TInterfaceGraficoCVAR();
    TInterfaceGraficoCVAR(const TInterfaceGraficoCVAR&) = delete;
    TInterfaceGraficoCVAR& operator=(const TInterfaceGraficoCVAR&) = delete;
    // Slot 0: the three stacks go with their vectors.
    virtual ~TInterfaceGraficoCVAR();

    // Slot 1: mode 2, or a perspective frame with heights through M4: M4, divided; mode 0: M2
    // affine; mode 1: M2, divided. True when W > 0.
    virtual bool cvar(const vector3D& p, vector2D& out);
    // Slot 2: modes 0 and 1 as slot 1 through M2, rounded; mode 2 through M4, truncated.
    virtual bool cvar(const vector3D& p, TPointIG& out);
    // Slot 3: mode 0 M2 affine; modes 1 and 2 M2, divided.
    virtual bool cvar(const vector2D& p, vector2D& out);
    // Slot 4: slot 3, rounded.
    virtual bool cvar(const vector2D& p, TPointIG& out);
    // Slot 5: slot 3 on the widened pair; always true.
    virtual bool cvar(float x, float y, vector2D& out);
    // Slot 6: slot 5, rounded; always true.
    virtual bool cvar(float x, float y, TPointIG& out);
    // Slot 7: integer point through the fixed-point plane matrix when valid (modes 1 and 2 only
    // for 3 < x, y < limit), else through M2 in doubles, rounded.
    virtual bool cvar(const TPointIG& p, TPointIG& out, int limit);
    // Slot 8: device to world; in a perspective frame the viewing ray meets the ground z = 0
    // (false, out unchanged, when it is parallel to it).
    virtual bool cvar_inv(const vector2D& d, vector2D& out);
    // Slot 9: device to world through M2i: (x, y, 0) in mode 0, (X/W, Y/W, 1) otherwise; true.
    virtual bool cvar_inv(const TPointIG& d, vector3D& out);
    // Slot 10: device to world; in a perspective frame through M4i.
    virtual bool cvar_inv(const TPointIG& d, vector2D& out);
    // Slot 11: does nothing.
    virtual void Vacia_11();
    // Slot 12: device pixels per world unit.
    virtual double Escala() = 0;
    // Slot 13: the scale at a screen row; Escala here.
    virtual double Escala_Punto(int fila);
    // Slot 14: the scale at a world point seen at a screen row; Escala here.
    virtual double Escala_Punto3D(int x, int y, int z, int fila);
    // Slot 15: world units per pixel, 1 / Escala truncated; shift is not written here.
    virtual int Unidades_Por_Pixel(int x, int y, int z, int fila, int& shift);
    // Slot 16: does nothing.
    virtual void Vacia_16();
    // Slot 17: saves M2; M2 := m x M2 (compose, before), M2 x m (compose), m (no compose);
    // false when the new M2 is singular (M2i then kept).
    virtual bool Push_Matriz2D(const TMatriz3& m, bool before, bool compose);
    // Slot 18: M2 := the saved one; false when singular. An empty stack is a container error.
    virtual bool Pop_Matriz2D();
    // Slot 19: M2 and M2i := the pair, as they are.
    virtual void Set_Matriz2D(const TPar_Matriz2D& par);
    // Slot 20: the pair := M2 and M2i.
    virtual void Get_Matriz2D(TPar_Matriz2D& par);
    // Slot 21: rotation of the view in radians; 0 here.
    virtual float Angulo_Rotacion();
    // Slot 22: m embedded in a 4x4 matrix, composed into M4 and the depth matrix as
    // Push_Matriz2D does; false when the new M4 is singular.
    virtual bool Push_Matriz3D(const TMatriz3& m, bool before, bool compose);
    // Slot 23: M4 and the depth matrix := the saved ones; nothing on an empty stack.
    virtual void Pop_Matriz3D();

    // Integer world point with height z: in mode 2 with z != 0 through the fixed-point spatial
    // matrix (3 < x, y < limit) or M4 in doubles, rounded; otherwise slot 7.
    bool cvar_Puntos(const TPointIG& p, int z, TPointIG& out, int limit);
    // Undivided homogeneous device coordinates (X, Y, W): mode 0 (M2 affine, 1); mode 1 or mode 2
    // with |z| < 1 M2; mode 2 otherwise M4 without Z. Always true.
    bool cvar_Homogeneo(const vector3D& p, vector3D& out);
    // Derives the fixed-point plane matrix, and in mode 2 the spatial matrix and depth row.
    void Calcula_Matriz_Entera();

    int32_t modo;                     // 0 plane affine, 1 plane projective, 2 spatial
    TMatriz4 m4;                      // spatial matrix M4: world (x, y, z, 1) to device
    TMatriz4 m4_inv;                  // M4i
    TMatriz4 proy_camara;             // projection x camera, for the view set-up
    TMatriz4 camara;                  // camera matrix, for the view set-up
    TMatriz4 m_profundidad;           // camera x pushed elements; row 2 gives the depth
    bool frame_perspectiva;           // inside a perspective frame
    Vector<TMatriz4> pila_m4;         // saved spatial matrices
    Vector<TMatriz4> pila_profundidad;  // saved depth matrices
    TMatriz3 m2;                      // plane matrix M2: world (x, y, 1) to device
    TMatriz3 m2_inv;                  // M2i
    int32_t m2_entera[9];             // fixed-point M2, row by row
    int32_t m4_entera[16];            // fixed-point M4, row by row
    int32_t shift_m2;                 // fraction bits of m2_entera
    int32_t shift_m4;                 // fraction bits of m4_entera
    bool m2_entera_valida;            // m2_entera may be used
    bool m4_entera_valida;            // m4_entera may be used
    bool alturas_por_m4;              // points with a height go through M4 in the plane modes
    int32_t profundidad_entera[4];    // 256 x row 2 of the depth matrix, truncated
    int32_t profundidad_entera_valida;  // nonzero: profundidad_entera may be used
    bool panning;                     // the map is being dragged
    Vector<TMatriz3> pila_m2;         // saved plane matrices
    int32_t fila_horizonte;           // first screen row below the horizon in perspective

private:
    // X, Y := M2 (x, y): affine in mode 0 (true), else divided by W (W > 0).
    bool Plano(double x, double y, double& X, double& Y) const;
    // (X/W, Y/W) of M4 (x, y, z, 1) into out; W.
    double M4_Dividida(double x, double y, double z, vector2D& out) const;
    // out := (X/W, Y/W) of M2i (x, y, 1); W.
    double M2i_Dividida(double x, double y, vector2D& out) const;
    // The ground point under device point d through M4i; false, out unchanged, when none.
    bool Rayo_Suelo(const vector2D& d, vector2D& out) const;
};
