// Joining polyline pieces end to end into the first piece of a list, nearest piece first.
#include "tracks/TPolilineaCoords.h"

namespace {

// How a piece meets the growing line: which of its ends touches which end of the line.
enum TUnion {
    kInicioInicio = 0,  // line start, piece start: the piece reversed goes in front
    kInicioFin = 1,     // line start, piece end: the piece goes in front
    kFinFin = 2,        // line end, piece end: the piece reversed goes behind
    kFinInicio = 3,     // line end, piece start: the piece goes behind
};

// The smallest of the four end-to-end distances between the line (ends s and e) and the piece,
// and in `how` the first case that has it.
double Distancia_Pieza(const TPuntoCoord& s, const TPuntoCoord& e, const TPolilineaCoords& piece, int& how)
{
    const TPuntoCoord& cs = piece.puntos[0];
    const TPuntoCoord& ce = piece.puntos[piece.puntos.Num() - 1];
    const double d[4] = {s.Distancia(cs, 1), s.Distancia(ce, 1), e.Distancia(ce, 1), e.Distancia(cs, 1)};
    how = kInicioInicio;
    for (int k = 1; k < 4; ++k)
        if (d[k] < d[how]) how = k;
    return d[how];
}

// Puts the piece in front of the line; the piece's last point goes when it equals the line's old
// first point, so that the junction is not doubled.
void Une_Delante(TPolilineaCoords& base, const TPolilineaCoords& piece)
{
    const int m = piece.puntos.Num();
    const bool habia = base.puntos.Num() > 0;
    base.Inserta_Polilinea(piece);
    if (habia && base.puntos[m - 1] == base.puntos[m]) {
        base.puntos.Delete(m - 1);
        base.Calcula_Extremos();
        base.Calcula_Longitud();
    }
}

}  // namespace

int Une_Polilineas(VectorP<TPolilineaCoords>& pieces)
{
    const int first = pieces.First_Index();
    if (!pieces.Existe(first)) return 0;
    TPolilineaCoords& base = pieces[first];
    VectorP<TPolilineaCoords> pendientes(100, 100, false);
    for (int k = first + 1; k < first + pieces.Num(); ++k) {
        if (!pieces.Existe(k)) continue;
        TPolilineaCoords* c = &pieces[k];
        if (c == &base || c->puntos.Num() == 0 || pendientes.Busca(c) >= 0) continue;
        pendientes.Inserta_En(c);
    }
    while (pendientes.Num() > 0) {
        int elegida = 0;
        int how = kFinInicio;
        if (base.puntos.Num() > 0) {
            const TPuntoCoord s = base.puntos[0];
            const TPuntoCoord e = base.puntos[base.puntos.Num() - 1];
            double mejor = 0;
            for (int j = 0; j < pendientes.Num(); ++j) {
                int caso = 0;
                const double d = Distancia_Pieza(s, e, pendientes[j], caso);
                if (j == 0 || d < mejor) {
                    elegida = j;
                    mejor = d;
                    how = caso;
                }
            }
        }
        TPolilineaCoords& c = pendientes[elegida];
        switch (how) {
        case kInicioInicio:
            c.Invierte();
            Une_Delante(base, c);
            break;
        case kInicioFin:
            Une_Delante(base, c);
            break;
        case kFinFin:
            c.Invierte();
            base.Anyade_Polilinea(c);
            break;
        default:
            base.Anyade_Polilinea(c);
            break;
        }
        pendientes.RemoveAt(elegida);
    }
    return 0;
}
