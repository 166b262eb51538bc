// The parameter text of the conic projections on two standard parallels (Lambert 2SP and
// Albers): the first and second standard parallels, the latitude of origin and the central
// meridian in degrees, then the false easting and the false northing in metres.
#pragma once

#include "base/DString.h"
#include "base/Vector.h"

// Appends lat1, lat2, lat0, lon0, FE and FN, each followed by ",".
void Conica2P_a_Texto(DString& out, double lat1, double lat2, double lat0, double lon0, double falso_este,
                      double falso_norte);
// Reads lat1, lat2, lat0, lon0, FE and FN from words 1 to 6 of at least 7 words; false, nothing
// changed, with fewer.
bool Texto_a_Conica2P(const Vector<DString>& words, double& lat1, double& lat2, double& lat0, double& lon0,
                      double& falso_este, double& falso_norte);
