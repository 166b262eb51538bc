/*
 * Fits plane transforms to point pairs by solving a small linear system on normalised copies of
 * the points and folding both normalisations back into the answer. Fit_Transform picks a fit by n;
 * the fits normalise, run one of the solvers Similarity, AxisScale, Affine or LeastSquares, then
 * compose. Solvers fill a local matrix and the caller's out is assigned only as the last act of
 * Compone, so a failed fit can be followed by another into the same out. The shape tests look at
 * the raw points, not the normalised ones.
 */
#include "base/Fit_Transform.h"

#include <cmath>
#include <vector>

#include "base/TMatrizNM.h"
#include "base/vectorN.h"

namespace {

// Both point sets of a fit, each moved to its centroid and divided by its RMS spread (one
// factor for both axes, so the similarity and axis-scale models keep their form).
class TParesNormalizados {
public:
    // False for n < 1, a null array, a non-finite point or a set with no spread.
    bool Normaliza(int n, const vector2D* src, const vector2D* dst)
    {
        // The test of n comes first because the overload divides by it. When the target set fails,
        // the source set is already stored, so the object may be used only after a true result.
        return n >= 1 && src && dst && Normaliza(n, src, fuente, a_fuente) &&
               Normaliza(n, dst, destino, a_destino);
    }

    // Points into this object's vector: valid while the object lives and is not normalised again.
    const vector2D* Src() const { return fuente.data(); }
    const vector2D* Dst() const { return destino.data(); }

    // out = (target normalisation)^-1 · fit · (source normalisation): the fit of the
    // normalised points expressed on the raw ones. False, out unchanged, when an element is
    // not finite.
    bool Compone(const TMatriz3& fit, TMatriz3& out) const
    {
        // The rightmost factor acts first: subtract the centroid, then divide by the spread. With
        // centroid 10 and spread 2, x = 14 becomes 2.
        const TMatriz3 desde = TMatriz3::Scaling(1.0 / a_fuente.escala)
                                   .Multiply(TMatriz3::Translation(vector2D::Negate(a_fuente.centro)));
        // The inverse order for the target: multiply by the spread, then add the centroid. With
        // spread 5 and centroid 100, 2 becomes 110.
        const TMatriz3 hacia =
            TMatriz3::Translation(a_destino.centro).Multiply(TMatriz3::Scaling(a_destino.escala));
        const TMatriz3 total = hacia.Multiply(fit).Multiply(desde);
        // Row 2 needs no test: the solvers set it to (0, 0, 1) and scalings and translations keep
        // it so.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                if (!std::isfinite(total.m[r][c])) return false;
        out = total;
        return true;
    }

private:
    struct TAjuste {
        vector2D centro;
        double escala = 1;
    };

    // Takes the spread as the root of the mean squared distance to the centroid. Points (0,0) and
    // (6,8) have centroid (3,4) and spread 5, and become (-0.6,-0.8) and (0.6,0.8).
    static bool Normaliza(int n, const vector2D* p, std::vector<vector2D>& out, TAjuste& ajuste)
    {
        double sx = 0;
        double sy = 0;
        for (int i = 0; i < n; ++i) {
            if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return false;
            sx += p[i].x;
            sy += p[i].y;
        }
        const vector2D centro(sx / n, sy / n);
        double s2 = 0;
        for (int i = 0; i < n; ++i) s2 += (p[i] - centro).Length2();
        const double escala = std::sqrt(s2 / n);
        // Written as a negation so that NaN fails too. Zero means that the points coincide, as a
        // single point does; an infinite spread comes from sums or squares that overflow.
        if (!(escala > 0) || !std::isfinite(escala)) return false;
        out.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = (p[i] - centro) / escala;
        ajuste.centro = centro;
        ajuste.escala = escala;
        return true;
    }

    std::vector<vector2D> fuente;
    std::vector<vector2D> destino;
    TAjuste a_fuente;
    TAjuste a_destino;
};

// Solves the 4x4 system of rows a for the right-hand side rhs; false when it is singular.
bool Resuelve4(const double a[4][4], const double rhs[4], double sol[4])
{
    TMatriz4 m;
    for (int r = 0; r < 4; ++r) m.SetRow(r, a[r]);
    TMatriz4 inv;
    if (!m.Invert(inv)) return false;
    inv.Transform4(rhs, sol);
    return true;
}

// Unknowns are a, b, c, d of the header's formula: two equations for x', then two for y'. Sources
// (-1,0), (1,0) with targets (0,-1), (0,1) give a = 0, b = 1, c = d = 0, a quarter turn.
bool Similarity(const vector2D* p, const vector2D* q, TMatriz3& out)
{
    const double a[4][4] = {{p[0].x, -p[0].y, 1, 0},
                            {p[1].x, -p[1].y, 1, 0},
                            {p[0].y, p[0].x, 0, 1},
                            {p[1].y, p[1].x, 0, 1}};
    const double rhs[4] = {q[0].x, q[1].x, q[0].y, q[1].y};
    double s[4];
    if (!Resuelve4(a, rhs, s)) return false;
    out.SetIdentity();
    out.SetRow(0, vector3D(s[0], -s[1], s[2]));
    out.SetRow(1, vector3D(s[1], s[0], s[3]));
    return true;
}

// Unknowns are sx, sy, tx, ty. The x and y equations share none of them, so the system is singular
// when the two sources have the same x or the same y.
bool AxisScale(const vector2D* p, const vector2D* q, TMatriz3& out)
{
    const double a[4][4] = {
        {p[0].x, 0, 1, 0}, {p[1].x, 0, 1, 0}, {0, p[0].y, 0, 1}, {0, p[1].y, 0, 1}};
    const double rhs[4] = {q[0].x, q[1].x, q[0].y, q[1].y};
    double s[4];
    if (!Resuelve4(a, rhs, s)) return false;
    out.SetIdentity();
    out.SetRow(0, vector3D(s[0], 0, s[2]));
    out.SetRow(1, vector3D(0, s[1], s[3]));
    return true;
}

// Each row (x, y, 1) times a row of the map gives one target coordinate, so a single inverse
// serves both x' and y'. Collinear sources make it singular.
bool Affine(const vector2D* p, const vector2D* q, TMatriz3& out)
{
    TMatriz3 m;
    for (int i = 0; i < 3; ++i) m.SetRow(i, p[i], 1);
    TMatriz3 inv;
    if (!m.Invert(inv)) return false;
    out.SetRow(0, inv.Transform3(vector3D(q[0].x, q[1].x, q[2].x)));
    out.SetRow(1, inv.Transform3(vector3D(q[0].y, q[1].y, q[2].y)));
    out.SetRow(2, vector3D(0, 0, 1));
    return true;
}

// Solves (At A) u = At b once for x' and once for y', where the rows of A are (x, y, 1).
bool LeastSquares(const vector2D* p, const vector2D* q, int n, TMatriz3& out)
{
    TMatrizNM a(n, 3);
    for (int i = 0; i < n; ++i) a.SetFila(i, p[i], 1);
    TMatrizNM at(3, n);
    a.Transpuesta(at);
    double nv[9];
    (at * a).A_Matriz3(nv);
    TMatriz3 normal;
    for (int r = 0; r < 3; ++r) normal.SetRow(r, vector3D(nv[3 * r], nv[3 * r + 1], nv[3 * r + 2]));
    // Solved as the mean of the equations: the same solution, and for normalised points a
    // determinant between 0 and 1/4 whatever n is, so collinear points are singular for
    // every n.
    const double media = 1.0 / n;
    TMatriz3 inv;
    if (!normal.MultiplyScalar(media).Invert(inv)) return false;

    vectorN bx(n);
    vectorN by(n);
    for (int i = 0; i < n; ++i) {
        bx[i] = q[i].x;
        by[i] = q[i].y;
    }
    vector3D ux;
    vector3D uy;
    (at * bx).Asigna_A(ux);
    (at * by).Asigna_A(uy);
    // The right-hand side takes the same factor 1/n as the matrix; scaling only one of them would
    // change the solution by a factor of n.
    out.SetRow(0, inv.Transform3(ux * media));
    out.SetRow(1, inv.Transform3(uy * media));
    out.SetRow(2, vector3D(0, 0, 1));
    return true;
}

// Runs fit on the normalised pairs and stores its result, expressed on the raw points, in out.
template <class Fit>
bool Ajusta(int n, const vector2D* src, const vector2D* dst, TMatriz3& out, Fit fit)
{
    TParesNormalizados pares;
    if (!pares.Normaliza(n, src, dst)) return false;
    TMatriz3 normalizado;
    return fit(pares.Src(), pares.Dst(), normalizado) && pares.Compone(normalizado, out);
}

bool Finitos(int n, const vector2D* p)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return false;
    return true;
}

}  // namespace

bool Fit_Transform(int n, const vector2D* src, const vector2D* dst, bool no_rotation, TMatriz3& out)
{
    // Every point is checked here because the fallback for n = 3 reads only the first two pairs
    // and would otherwise accept a non-finite third one.
    if (n < 1 || !src || !dst || !Finitos(n, src) || !Finitos(n, dst)) return false;
    const auto dos = [&](TMatriz3& m) {
        return no_rotation ? Fit2_AxisScale(src, dst, m) : Fit2_Similarity(src, dst, m);
    };
    if (n == 2) return dos(out);
    if (n == 3) return Fit3_Affine(src, dst, out) || dos(out);
    // n = 1 also arrives here and fails in the normalisation, having no spread.
    return FitN_LeastSquares(src, dst, out, n);
}

bool Fit2_Similarity(const vector2D src[2], const vector2D dst[2], TMatriz3& out)
{
    return Ajusta(2, src, dst, out, Similarity);
}

bool Fit2_AxisScale(const vector2D src[2], const vector2D dst[2], TMatriz3& out)
{
    TParesNormalizados pares;
    if (!pares.Normaliza(2, src, dst)) return false;
    // A source pair along an axis leaves the other axis's scale undetermined, and such a target
    // pair would flatten the map.
    if (IsNearlyAxisAligned(src) || IsNearlyAxisAligned(dst)) return Fit2_Similarity(src, dst, out);
    TMatriz3 normalizado;
    return AxisScale(pares.Src(), pares.Dst(), normalizado) && pares.Compone(normalizado, out);
}

bool Fit3_Affine(const vector2D src[3], const vector2D dst[3], TMatriz3& out)
{
    TParesNormalizados pares;
    if (!pares.Normaliza(3, src, dst)) return false;
    // The target is tested as well, since a collinear one would give a map that cannot be
    // inverted.
    if (!IsGoodTriangle(src) || !IsGoodTriangle(dst)) return false;
    TMatriz3 normalizado;
    return Affine(pares.Src(), pares.Dst(), normalizado) && pares.Compone(normalizado, out);
}

bool FitN_LeastSquares(const vector2D* src, const vector2D* dst, TMatriz3& out, int n)
{
    return Ajusta(n, src, dst, out, [n](const vector2D* p, const vector2D* q, TMatriz3& m) {
        return LeastSquares(p, q, n, m);
    });
}

bool IsGoodTriangle(const vector2D p[3])
{
    if (!p) return false;
    const vector2D d1 = p[0] - p[1];
    const vector2D d2 = p[1] - p[2];
    const vector2D d3 = p[0] - p[2];
    const double l1 = d1.Length();
    const double l2 = d2.Length();
    const double mayor = std::fmax(l1, std::fmax(l2, d3.Length()));
    // Must precede the divisions by mayor. The limit is absolute, in the units of the raw points.
    if (!(mayor >= 1e-9)) return false;
    if (l1 / mayor < 0.001 || l2 / mayor < 0.001) return false;
    return std::fabs(vector2D::Cross(d1 / l1, d2 / l2)) >= 0.001;
}

bool IsNearlyAxisAligned(const vector2D p[2])
{
    if (!p) return false;
    vector2D d = p[0] - p[1];
    if (!d.Normalize()) return true;
    // The product is half the sine of twice the angle: 0.5 at 45 degrees. A difference of (100,1)
    // gives 0.009999 and counts as aligned; (50,1) gives about 0.02 and does not.
    return std::fabs(d.x * d.y) < 0.01;
}
