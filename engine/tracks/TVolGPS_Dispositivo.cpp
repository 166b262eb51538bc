// What a receiver's download needs of the track: the next default colour and the filling of the
// points a receiver sent without a position or an altitude.
#include <functional>

#include "base/TColoresIG.h"
#include "data/TThreadBlockElem.h"
#include "tracks/TVolGPS.h"

namespace {

// Bits of TPuntVol::flags.
constexpr uint8_t kPosicionValida = 1;
constexpr uint8_t kAltitudValida = 2;

// Fills the points that valido rejects from the nearest points it accepts: linearly in the index
// between two of them, a copy of the nearest one before the first and after the last.
void Rellena(VectorQ<TPuntVol>& puntos, int n, const std::function<bool(const TPuntVol&)>& valido,
             const std::function<void(TPuntVol&, const TPuntVol&, const TPuntVol&, double)>& mezcla)
{
    int anterior = -1;
    for (int i = 0; i <= n; ++i) {
        if (i < n && !valido(puntos[i])) continue;
        const int desde = anterior + 1;
        for (int j = desde; j < i; ++j) {
            if (anterior < 0 && i == n) return;  // no valid point at all
            const TPuntVol& a = puntos[anterior < 0 ? i : anterior];
            const TPuntVol& b = puntos[i == n ? anterior : i];
            const double f = (anterior < 0 || i == n) ? 0.0 : double(j - anterior) / double(i - anterior);
            mezcla(puntos[j], a, b, f);
        }
        anterior = i;
    }
}

}  // namespace

void TVolGPS::Set_Next_Colour()
{
    color_linea = static_cast<int32_t>(TColoresIG::Siguiente_Color_Predeterminado().color);
}

void TVolGPS::Interpola_Huecos()
{
    {
        TThreadBlockElem lock(this, true);
        const int n = Num_Points();
        Rellena(
            puntos, n, [](const TPuntVol& p) { return (p.flags & kPosicionValida) && p.Is_Valid(); },
            [](TPuntVol& p, const TPuntVol& a, const TPuntVol& b, double f) {
                p.posicion.longitud = a.posicion.longitud + f * (b.posicion.longitud - a.posicion.longitud);
                p.posicion.latitud = a.posicion.latitud + f * (b.posicion.latitud - a.posicion.latitud);
                p.flags |= kPosicionValida;
            });
        Rellena(
            puntos, n, [](const TPuntVol& p) { return (p.flags & kAltitudValida) && p.Best_Altitude() > TPuntVol::kAltitudMinima; },
            [](TPuntVol& p, const TPuntVol& a, const TPuntVol& b, double f) {
                const float alt_a = a.Best_Altitude();
                p.Set_Altitudes(static_cast<float>(alt_a + f * (b.Best_Altitude() - alt_a)));
                p.flags |= kAltitudValida;
            });
    }
    TeModifique();
}
