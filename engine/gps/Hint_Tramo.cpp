// The hint of one leg of a route.
#include "gps/Hint_Tramo.h"

#include <cmath>
#include <cstdio>

#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TUnidades.h"
#include "data/TEnumCampo.h"

namespace {

// The bearing field's number, whose short name labels the third line.
constexpr TEnumCampo kCampoRumbo = 20;

// A metric distance in the user's distance unit, four figures and the unit's short name.
DString Texto_Distancia(double metros)
{
    DString text;
    TEnumUnidades unidad{};
    Unidades->Convierte_a_Longitud_Oportuna(metros, unidad, text, false, 0, true);
    return text;
}

// The bearing's whole degrees, at least three digits; "---" for a leg without bearing.
DString Texto_Rumbo(float rumbo)
{
    DString text;
    if (rumbo == -1.0f || !std::isfinite(rumbo)) {
        text = "---";
        return text;
    }
    const double grados = Unidades->Convierte_a_Usuario(double(rumbo), TM_ANGULO);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", int(grados));
    text = digits;
    return text;
}

}  // namespace

void Hint_Tramo(const TPuntoCoord& inicio, const TPuntoCoord& fin, DString& text)
{
    try {
        const double d = inicio.Distancia(fin, 1);
        const double d3 = inicio.Distancia_3D(fin, d);
        const float rumbo = inicio.Rumbo(fin, 0);
        DString campo;
        Abreviacion_Campo(kCampoRumbo, campo);
        text << Texto_Idioma_GPS(kIdiHintDistancia) << "= " << Texto_Distancia(d) << "\r\n";
        text << Texto_Idioma_GPS(kIdiHintDistancia3D) << "= " << Texto_Distancia(d3) << "\r\n";
        text << campo << "=" << Texto_Rumbo(rumbo) << Texto_Idioma_GPS(kIdiMarcaGrados);
    } catch (...) {
        // A leg whose hint cannot be written keeps what was appended.
    }
}
