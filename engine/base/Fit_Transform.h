// Plane transforms fitted to control points: n pairs of a source point src[i] and its target
// dst[i]. Every fit returns the transform carrying each source onto its target, with row 2
// (0, 0, 1); on false, out is left unchanged. The fits work on the point sets moved to their
// centroids and divided by their RMS spreads, so coordinates in degrees or large grid values
// fit as well as pixels.
#pragma once

#include "base/TMatriz.h"
#include "base/vector2D.h"

// Two pairs: the axis-scale fit when no_rotation is set, the similarity otherwise. Three: the
// affine map, else the two-point fit of the first two pairs. Any other n: least squares.
// False for n < 1, a null array, a non-finite point or a degenerate point set.
bool Fit_Transform(int n, const vector2D* src, const vector2D* dst, bool no_rotation, TMatriz3& out);
// Two pairs: rotation, uniform scale and translation (x' = a x - b y + c, y' = b x + a y + d).
bool Fit2_Similarity(const vector2D src[2], const vector2D dst[2], TMatriz3& out);
// Two pairs: scale per axis and translation (x' = sx x + tx, y' = sy y + ty); the similarity
// when either pair is nearly axis-aligned.
bool Fit2_AxisScale(const vector2D src[2], const vector2D dst[2], TMatriz3& out);
// Three pairs: the exact affine map; false unless both triangles are good.
bool Fit3_Affine(const vector2D src[3], const vector2D dst[3], TMatriz3& out);
// n pairs: the least-squares affine map (normal equations).
bool FitN_LeastSquares(const vector2D* src, const vector2D* dst, TMatriz3& out, int n);
// True when the triangle is large enough (longest side at least 1e-9), sides a-b and b-c are
// each at least 0.001 of the longest and the sine of the angle at b is at least 0.001.
bool IsGoodTriangle(const vector2D p[3]);
// True when p[0] - p[1] is shorter than 1e-9 or lies within about half a degree of an axis
// (|ux uy| < 0.01 for its unit direction u).
bool IsNearlyAxisAligned(const vector2D p[2]);
