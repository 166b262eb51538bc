// Angle helpers on doubles in radians, shared by geodesy, routing, the maps and the viewer.
#pragma once

// pi/2 - a: an angle counter-clockwise from the x axis as the same direction clockwise from
// north (a bearing), and a bearing back as such an angle.
double AngleCompl_PI2(double a);
// a brought into 0..2pi: an angle outside that range is first reduced by fmod, then 2pi is added
// to a negative remainder; angles inside it (2pi included) are returned unchanged. A non-finite
// angle gives NaN.
double AngleNorm_2PI(double a);
// a - b brought into -pi..pi by adding or subtracting 2pi; a non-finite difference gives NaN.
double AngleDiff_PI(double a, double b);
