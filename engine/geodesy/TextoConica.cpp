/*
 * Writes the six parameters of a two-parallel conic as comma-ended text and reads them back in the
 * same order, so both functions must change together.
 */
#include "geodesy/TextoConica.h"

void Conica2P_a_Texto(DString& out, double lat1, double lat2, double lat0, double lon0, double falso_este,
                      double falso_norte)
{
    out << lat1 << ',' << lat2 << ',' << lat0 << ',' << lon0 << ',' << falso_este << ',' << falso_norte << ',';
}

bool Texto_a_Conica2P(const Vector<DString>& words, double& lat1, double& lat2, double& lat0, double& lon0,
                      double& falso_este, double& falso_norte)
{
    if (words.Num() < 7) return false;
    // Offsets count from First_Index, and the word at offset 0 is passed over.
    const int w = words.First_Index();
    lat1 = words[w + 1].atof(false);
    lat2 = words[w + 2].atof(false);
    lat0 = words[w + 3].atof(false);
    lon0 = words[w + 4].atof(false);
    falso_este = words[w + 5].atof(false);
    falso_norte = words[w + 6].atof(false);
    return true;
}
