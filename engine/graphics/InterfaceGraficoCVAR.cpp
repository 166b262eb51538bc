/*
 * Converts points between world and device through the plane matrix M2 or, for points with a
 * height, the spatial matrix M4, dividing by W where the mode is projective. Push and pop
 * recompute the inverse that the device-to-world conversions read. Calcula_Matriz_Entera derives
 * scaled integer copies for the integer overloads. Pushing, popping or setting a matrix does not
 * refresh those copies, so it has to run again after such a change and before the integer paths
 * are used.
 */
#include "graphics/InterfaceGraficoCVAR.h"

#include <cmath>

#include "base/TLine2D.h"

namespace {

// The largest magnitude a fixed-point coefficient, and a product with the largest integer
// coordinate, may reach.
constexpr double kLimiteEntero = 1073741824.0;  // 2^30
// The largest integer coordinate for which the fixed-point products stay within 31 bits.
constexpr double kCoordMaxEntera = 4080;

bool Finitos(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// Both coordinates of a failed conversion.
template <class P>
bool Centinela(P& out)
{
    out.x = kCvarCentinela;
    out.y = kCvarCentinela;
    return false;
}

void A_Pixel(const vector2D& v, TPointIG& out, bool redondea)
{
    // When rounding, half is added before the cut toward zero, so 2.6 becomes 3 and -2.6 becomes
    // -2.
    out.x = A_Entero(v.x, redondea);
    out.y = A_Entero(v.y, redondea);
}

// The fixed-point form of the n coefficients c of a matrix with cols columns: the first shift
// from s_max down to s_min at which every scaled coefficient, the products of the largest
// integer coordinate with the four linear ones and their row sums stay within 2^30. False, out
// untouched, when no shift fits (also for a coefficient that is not a number).
bool Busca_Shift(const double* c, int n, int cols, int s_max, int s_min, int32_t* out, int32_t& shift)
{
    // Starting at the largest shift keeps the most fraction bits. With s_max 22, a translation of
    // 2000 is too large at shifts 22 to 20 and first fits at 19, where it becomes 1048576000.
    for (int s = s_max; s >= s_min; --s) {
        const double f = std::ldexp(1.0, s);
        bool acepta = true;
        // Written as an accepting comparison so that a NaN, which compares false, rejects the
        // shift.
        for (int i = 0; i < n && acepta; ++i) acepta = std::fabs(c[i] * f) <= kLimiteEntero;
        if (!acepta) continue;
        // At shift 17 the two linear coefficients of a row may add up to about 2.0 in magnitude;
        // at shift 22 only to about 0.06.
        const double a = kCoordMaxEntera * std::fabs(c[0] * f), b = kCoordMaxEntera * std::fabs(c[1] * f);
        const double d = kCoordMaxEntera * std::fabs(c[cols] * f), e = kCoordMaxEntera * std::fabs(c[cols + 1] * f);
        if (a > kLimiteEntero || b > kLimiteEntero || d > kLimiteEntero || e > kLimiteEntero) continue;
        if (a + b > kLimiteEntero || d + e > kLimiteEntero) continue;
        shift = s;
        for (int i = 0; i < n; ++i) out[i] = A_Entero(c[i] * f, true);
        return true;
    }
    return false;
}

// The integer paths' guard: both coordinates strictly between 3 and the limit.
bool En_Guarda(int64_t x, int64_t y, int limit) { return 3 < x && x < limit && 3 < y && y < limit; }

// out := (X / D, Y / D), truncated toward zero and saturated; true when D > 0. D = 0 stores X and
// Y and gives false. The sums stay below 2^63 in magnitude (coefficients within 2^30 times
// 32-bit inputs, at most three such terms).
bool Cociente(int64_t X, int64_t Y, int64_t D, TPointIG& out)
{
    // Integer division by zero has to be avoided, so the undivided sums are stored and the false
    // result marks them as no real position.
    if (D == 0) {
        out.x = Satura_Int32(X);
        out.y = Satura_Int32(Y);
        return false;
    }
    out.x = Satura_Int32(X / D);
    out.y = Satura_Int32(Y / D);
    return D > 0;
}

}  // namespace

TInterfaceGraficoCVAR::TInterfaceGraficoCVAR()
    : modo(0),
      frame_perspectiva(false),
      pila_m4(5, 5),
      pila_profundidad(5, 5),
      m2_entera{},
      m4_entera{},
      shift_m2(0),
      shift_m4(0),
      m2_entera_valida(false),
      m4_entera_valida(false),
      alturas_por_m4(false),
      profundidad_entera{},
      profundidad_entera_valida(0),
      panning(false),
      pila_m2(5, 5),
      fila_horizonte(0)
{
}

TInterfaceGraficoCVAR::~TInterfaceGraficoCVAR() = default;

// The sign of W decides the result: zero or less means the point has no proper image in front of
// the viewer. X and Y are written even then, and W = 0 leaves infinities or NaN in them, which
// A_Entero later saturates or turns into the sentinel.
bool TInterfaceGraficoCVAR::Plano(double x, double y, double& X, double& Y) const
{
    const double(&m)[3][3] = m2.m;
    X = m[0][0] * x + m[0][1] * y + m[0][2];
    Y = m[1][0] * x + m[1][1] * y + m[1][2];
    if (modo == 0) return true;
    const double w = m[2][0] * x + m[2][1] * y + m[2][2];
    X /= w;
    Y /= w;
    return w > 0;
}

double TInterfaceGraficoCVAR::M4_Dividida(double x, double y, double z, vector2D& out) const
{
    const double(&m)[4][4] = m4.m;
    const double w = m[3][0] * x + m[3][1] * y + m[3][2] * z + m[3][3];
    out.x = (m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3]) / w;
    out.y = (m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3]) / w;
    return w;
}

double TInterfaceGraficoCVAR::M2i_Dividida(double x, double y, vector2D& out) const
{
    const vector3D h = m2_inv.Transform3(vector3D(x, y, 1));
    out.x = h.x / h.z;
    out.y = h.y / h.z;
    return h.z;
}

// Unprojects the device point at depths 0 and 1 through M4i, giving two world points on the
// viewing ray, and cuts the line through them with the plane z = 0. The caller's out is written
// only after the intersection succeeds.
bool TInterfaceGraficoCVAR::Rayo_Suelo(const vector2D& d, vector2D& out) const
{
    vector3D extremo[2];
    for (int k = 0; k < 2; ++k) {
        const double in[4] = {d.x, d.y, static_cast<double>(k), 1};
        double h[4];
        m4_inv.Transform4(in, h);
        extremo[k] = vector3D(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
        // A zero h[3] shows up here as an infinity or NaN, so the division needs no test of its
        // own.
        if (!std::isfinite(extremo[k].x) || !std::isfinite(extremo[k].y) || !std::isfinite(extremo[k].z)) return false;
    }
    const TPlane3D suelo(vector3D(0, 0, 0), vector3D(0, 0, 1));
    vector3D x;
    if (!suelo.IntersectLine(extremo[0], extremo[1], x)) return false;
    out.x = x.x;
    out.y = x.y;
    return true;
}

bool TInterfaceGraficoCVAR::cvar(const vector3D& p, vector2D& out)
{
    if (modo == 2 || (frame_perspectiva && alturas_por_m4)) {
        // The height is checked only on this branch, because the plane matrix ignores it.
        if (!Finitos(p.x, p.y) || !std::isfinite(p.z)) return Centinela(out);
        return M4_Dividida(p.x, p.y, p.z, out) > 0;
    }
    if (!Finitos(p.x, p.y)) return Centinela(out);
    return Plano(p.x, p.y, out.x, out.y);
}

bool TInterfaceGraficoCVAR::cvar(const vector3D& p, TPointIG& out)
{
    if (modo == 2) {
        if (!Finitos(p.x, p.y) || !std::isfinite(p.z)) return Centinela(out);
        vector2D v;
        const double w = M4_Dividida(p.x, p.y, p.z, v);
        A_Pixel(v, out, false);
        return w > 0;
    }
    // The qualified call bypasses virtual dispatch, so a derived override of the plane conversion
    // does not alter this one.
    return TInterfaceGraficoCVAR::cvar(vector2D(p.x, p.y), out);
}

bool TInterfaceGraficoCVAR::cvar(const vector2D& p, vector2D& out)
{
    if (!Finitos(p.x, p.y)) return Centinela(out);
    return Plano(p.x, p.y, out.x, out.y);
}

bool TInterfaceGraficoCVAR::cvar(const vector2D& p, TPointIG& out)
{
    if (!Finitos(p.x, p.y)) return Centinela(out);
    double X, Y;
    const bool ok = Plano(p.x, p.y, X, Y);
    out.x = A_Entero(X, true);
    out.y = A_Entero(Y, true);
    return ok;
}

// The W test of Plano is dropped: a point behind the viewer still gives true, and only a
// non-finite input gives false.
bool TInterfaceGraficoCVAR::cvar(float x, float y, vector2D& out)
{
    if (!Finitos(x, y)) return Centinela(out);
    Plano(x, y, out.x, out.y);
    return true;
}

bool TInterfaceGraficoCVAR::cvar(float x, float y, TPointIG& out)
{
    vector2D v;
    if (!TInterfaceGraficoCVAR::cvar(x, y, v)) return Centinela(out);
    A_Pixel(v, out, true);
    return true;
}

bool TInterfaceGraficoCVAR::cvar(const TPointIG& p, TPointIG& out, int limit)
{
    const int64_t x = p.x, y = p.y;
    const int32_t* m = m2_entera;
    if (modo == 0 && m2_entera_valida) {
        // The right shift removes the scale and rounds down instead of to the nearest pixel. No
        // coordinate guard is needed, since the sums are 64-bit and the result is saturated.
        out.x = Satura_Int32((m[0] * x + m[1] * y + m[2]) >> shift_m2);
        out.y = Satura_Int32((m[3] * x + m[4] * y + m[5]) >> shift_m2);
        return true;
    }
    // Numerator and denominator carry the same power of two, which cancels in the division, so
    // shift_m2 is not used here.
    if (modo != 0 && m2_entera_valida && En_Guarda(x, y, limit))
        return Cociente(m[0] * x + m[1] * y + m[2], m[3] * x + m[4] * y + m[5], m[6] * x + m[7] * y + m[8], out);
    double X, Y;
    const bool ok = Plano(p.x, p.y, X, Y);
    out.x = A_Entero(X, true);
    out.y = A_Entero(Y, true);
    return ok;
}

bool TInterfaceGraficoCVAR::cvar_inv(const vector2D& d, vector2D& out)
{
    // Outside a perspective frame the result is always true, even when the W of the inverse is not
    // positive; the integer overload below does report that sign.
    if (frame_perspectiva) return Rayo_Suelo(d, out);
    if (modo == 0)
        out = m2_inv * d;
    else
        M2i_Dividida(d.x, d.y, out);
    return true;
}

bool TInterfaceGraficoCVAR::cvar_inv(const TPointIG& d, vector3D& out)
{
    if (modo == 0) {
        const vector2D v = m2_inv * vector2D(d.x, d.y);
        out = vector3D(v.x, v.y, 0);
        return true;
    }
    vector2D v;
    M2i_Dividida(d.x, d.y, v);
    out = vector3D(v.x, v.y, 1);
    return true;
}

bool TInterfaceGraficoCVAR::cvar_inv(const TPointIG& d, vector2D& out)
{
    if (frame_perspectiva) {
        if (modo != 0) return Rayo_Suelo(vector2D(d.x, d.y), out);
        // In mode 0 the device point is taken at depth 0 and h[3] is not divided out, which relies
        // on the last row of M4i being 0, 0, 0, 1.
        const double in[4] = {static_cast<double>(d.x), static_cast<double>(d.y), 0, 1};
        double h[4];
        m4_inv.Transform4(in, h);
        out.x = h[0];
        out.y = h[1];
        return true;
    }
    if (modo == 0) {
        out = m2_inv * vector2D(d.x, d.y);
        return true;
    }
    return M2i_Dividida(d.x, d.y, out) > 0;
}

void TInterfaceGraficoCVAR::Vacia_11() {}

double TInterfaceGraficoCVAR::Escala_Punto(int /*fila*/) { return Escala(); }

double TInterfaceGraficoCVAR::Escala_Punto3D(int /*x*/, int /*y*/, int /*z*/, int /*fila*/) { return Escala(); }

int TInterfaceGraficoCVAR::Unidades_Por_Pixel(int /*x*/, int /*y*/, int /*z*/, int /*fila*/, int& /*shift*/)
{
    // A scale of 0.3 gives 3 units per pixel; a scale above 1 gives 0, so a caller must not divide
    // by the result blindly.
    return A_Entero(1.0 / Escala(), false);
}

void TInterfaceGraficoCVAR::Vacia_16() {}

// Points are column vectors, so m x M2 applies m to the device result, while M2 x m applies m to
// the world point first. The old matrix is saved before the inverse is tried, so a push that
// returns false still needs its pop.
bool TInterfaceGraficoCVAR::Push_Matriz2D(const TMatriz3& m, bool before, bool compose)
{
    pila_m2.Insert(m2);
    if (!compose)
        m2 = m;
    else if (before)
        m2 = m.Multiply(m2);
    else
        m2 = m2.Multiply(m);
    return m2.Invert(m2_inv);
}

// The stack holds no inverses, so M2i is computed afresh. Each pop must match an earlier push, as
// the stack is not tested for being empty.
bool TInterfaceGraficoCVAR::Pop_Matriz2D()
{
    m2 = pila_m2.Ultimo();
    pila_m2.Elimina(pila_m2.Num() - 1);
    return m2.Invert(m2_inv);
}

void TInterfaceGraficoCVAR::Set_Matriz2D(const TPar_Matriz2D& par)
{
    // The pair is trusted to be mutually inverse; nothing is recomputed and the stack is left
    // alone.
    m2 = par.m;
    m2_inv = par.inv;
}

void TInterfaceGraficoCVAR::Get_Matriz2D(TPar_Matriz2D& par)
{
    par.m = m2;
    par.inv = m2_inv;
}

float TInterfaceGraficoCVAR::Angulo_Rotacion() { return 0; }

bool TInterfaceGraficoCVAR::Push_Matriz3D(const TMatriz3& m, bool before, bool compose)
{
    TMatriz4 e;
    e.SetFromMatriz3(m);
    // Both matrices go through the same steps so that their stacks stay equally deep and one pop
    // restores both.
    const auto aplica = [&](TMatriz4& actual, Vector<TMatriz4>& pila) {
        pila.Insert(actual);
        if (!compose)
            actual = e;
        else if (before)
            actual = e.Multiply(actual);
        else
            actual = actual.Multiply(e);
    };
    aplica(m4, pila_m4);
    aplica(m_profundidad, pila_profundidad);
    return m4.Invert(m4_inv);
}

void TInterfaceGraficoCVAR::Pop_Matriz3D()
{
    if (pila_m4.Num() < 1) return;
    m4 = pila_m4.Ultimo();
    pila_m4.Elimina(pila_m4.Num() - 1);
    if (pila_profundidad.Num() > 0) {
        m_profundidad = pila_profundidad.Ultimo();
        pila_profundidad.Elimina(pila_profundidad.Num() - 1);
    }
    m4.Invert(m4_inv);
}

bool TInterfaceGraficoCVAR::cvar_Puntos(const TPointIG& p, int z, TPointIG& out, int limit)
{
    // A point on the ground needs no spatial matrix; this relies on M2 agreeing with M4 at z = 0.
    // The call is virtual, so a derived override takes part.
    if (modo != 2 || z == 0) return cvar(p, out, limit);
    const int64_t x = p.x, y = p.y, zz = z;
    if (m4_entera_valida && En_Guarda(x, y, limit)) {
        const int32_t* c = m4_entera;
        // Coefficients 8 to 11, the depth row, are skipped because only X, Y and W are needed.
        return Cociente(c[0] * x + c[1] * y + c[2] * zz + c[3], c[4] * x + c[5] * y + c[6] * zz + c[7],
                        c[12] * x + c[13] * y + c[14] * zz + c[15], out);
    }
    vector2D v;
    const double w = M4_Dividida(p.x, p.y, z, v);
    A_Pixel(v, out, true);
    return w > 0;
}

bool TInterfaceGraficoCVAR::cvar_Homogeneo(const vector3D& p, vector3D& out)
{
    if (!Finitos(p.x, p.y) || (modo == 2 && !std::isfinite(p.z))) {
        // W is 1 here, so a caller that divides by it still finds the sentinel.
        out = vector3D(kCvarCentinela, kCvarCentinela, 1);
        return false;
    }
    if (modo == 0) {
        const vector2D v = m2 * vector2D(p.x, p.y);
        out = vector3D(v.x, v.y, 1);
    } else if (modo == 1 || std::fabs(p.z) < 1) {
        out = m2.Transform3(vector3D(p.x, p.y, 1));
    } else {
        const double in[4] = {p.x, p.y, p.z, 1};
        double h[4];
        m4.Transform4(in, h);
        // The third component carries W, not the depth h[2], which is dropped.
        out = vector3D(h[0], h[1], h[3]);
    }
    return true;
}

void TInterfaceGraficoCVAR::Calcula_Matriz_Entera()
{
    // When no shift fits, the flag turns false and the integer overload falls back to doubles, so
    // the old coefficients left in the array are not used.
    m2_entera_valida = Busca_Shift(&m2.m[0][0], 9, 3, 22, 17, m2_entera, shift_m2);
    // The spatial copy keeps its old state in the plane modes, where cvar_Puntos does not reach
    // it.
    if (modo != 2) return;
    m4_entera_valida = Busca_Shift(&m4.m[0][0], 16, 4, 22, 16, m4_entera, shift_m4);
    // Eight fraction bits are kept: 0.3 becomes 76, and anything smaller than 1/256 in magnitude
    // becomes 0.
    for (int i = 0; i < 4; ++i) profundidad_entera[i] = A_Entero(256 * m_profundidad.m[2][i], false);
    profundidad_entera_valida = 1;
}
