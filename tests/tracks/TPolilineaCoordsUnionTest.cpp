// Joining polyline pieces end to end: which end meets which, the reversed pieces, the junction
// point kept once, the length of the joined line, and the slots that are skipped.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geodesy/DatumActualFixture.h"
#include "tracks/PolilineaAzar.h"
#include "tracks/TPolilineaCoords.h"

using namespace polilinea_azar;

namespace {

// Positions of the tests, about 1 km apart.
const Pos a0{2.00, 41.0, 1}, a1{2.01, 41.0, 2}, b0{1.99, 41.0, 3}, b1{2.02, 41.0, 4}, d1{2.03, 41.0, 5};

// The length of the positions on the great circle.
double Longitud(const std::vector<Pos>& v)
{
    auto l = Linea(v);
    double s = 0;
    for (int i = 1; i < l->puntos.Num(); ++i) s += l->puntos[i - 1].Distancia(l->puntos[i], 1);
    return s;
}

void Igual(const std::vector<Pos>& got, const std::vector<Pos>& want, const char* what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].lon, want[i].lon) << what << " point " << i;
        EXPECT_EQ(got[i].lat, want[i].lat) << what << " point " << i;
    }
}

class Union : public DatumActualFixture {};

}  // namespace

TEST_F(Union, JoinsEachPieceByItsNearestEnd)
{
    struct Caso {
        const char* what;
        std::vector<std::vector<Pos>> pieces;
        std::vector<Pos> joined;
        std::vector<Pos> second_after;  // the second piece as the join leaves it
    };
    const Caso casos[] = {
        {"continues the end", {{a0, a1}, {a1, b1}}, {a0, a1, b1}, {a1, b1}},
        {"ends at the end: reversed", {{a0, a1}, {b1, a1}}, {a0, a1, b1}, {a1, b1}},
        {"ends at the start: in front, the junction once", {{a0, a1}, {b0, a0}}, {b0, a0, a1}, {b0, a0}},
        {"starts at the start: reversed in front", {{a0, a1}, {a0, b0}}, {b0, a0, a1}, {b0, a0}},
        {"a gap: every point kept", {{a0, a1}, {b1, d1}}, {a0, a1, b1, d1}, {b1, d1}},
        {"the nearer piece first", {{a0, a1}, {b1, d1}, {a1, b1}}, {a0, a1, b1, d1}, {b1, d1}},
        {"a single piece", {{a0, a1}}, {a0, a1}, {}},
    };
    for (const Caso& c : casos) {
        std::vector<std::unique_ptr<TPolilineaCoords>> owned;
        VectorP<TPolilineaCoords> pieces;
        for (const auto& p : c.pieces) {
            owned.push_back(Linea(p));
            pieces.Inserta_En(owned.back().get());
        }
        owned[0]->Calcula_Longitud();
        EXPECT_EQ(Une_Polilineas(pieces), 0);
        Igual(Posiciones(*owned[0]), c.joined, c.what);
        if (owned.size() > 1) Igual(Posiciones(*owned[1]), c.second_after, c.what);
        EXPECT_EQ(pieces.Num(), static_cast<int>(c.pieces.size())) << c.what;
        EXPECT_NEAR(owned[0]->longitud, Longitud(c.joined), 0.01) << c.what;
        // The distances follow the joined points.
        owned[0]->Calcula_Distancias(0);
        ASSERT_NE(owned[0]->distancias, nullptr);
        EXPECT_EQ(owned[0]->distancias->Num(), static_cast<int>(c.joined.size())) << c.what;
    }
}

TEST_F(Union, EquallyNearEndsJoinAtTheStart)
{
    // The piece starts on the equator half-way between the line's ends (north and south of it).
    auto base = Linea({{10.0, -0.001, 0}, {10.0, 0.001, 0}});
    auto piece = Linea({{10.001, 0.0, 0}, {10.01, 0.0, 0}});
    ASSERT_EQ(base->puntos[0].Distancia(piece->puntos[0], 1), base->puntos[1].Distancia(piece->puntos[0], 1));
    VectorP<TPolilineaCoords> pieces;
    pieces.Inserta_En(base.get());
    pieces.Inserta_En(piece.get());
    Une_Polilineas(pieces);
    Igual(Posiciones(*base), {{10.01, 0.0, 0}, {10.001, 0.0, 0}, {10.0, -0.001, 0}, {10.0, 0.001, 0}}, "start first");
}

TEST_F(Union, SkipsEmptySlotsEmptyPiecesRepeatsAndTheBase)
{
    auto base = Linea({a0, a1});
    auto next = Linea({a1, b1});
    TPolilineaCoords empty;
    VectorP<TPolilineaCoords> pieces;
    pieces.Inserta_En(base.get());
    pieces.Inserta_En(&empty, 2);  // slot 1 stays empty
    pieces.Inserta_En(next.get());
    pieces.Inserta_En(base.get());
    pieces.Inserta_En(next.get());
    ASSERT_FALSE(pieces.Existe(1));
    EXPECT_EQ(Une_Polilineas(pieces), 0);
    Igual(Posiciones(*base), {a0, a1, b1}, "joined once");
    Igual(Posiciones(*next), {a1, b1}, "left as it was");
    EXPECT_EQ(empty.puntos.Num(), 0);

    // A list whose first slot is empty changes nothing.
    VectorP<TPolilineaCoords> hueco;
    hueco.Inserta_En(next.get(), 1);
    EXPECT_EQ(Une_Polilineas(hueco), 0);
    Igual(Posiciones(*next), {a1, b1}, "no base");
}
