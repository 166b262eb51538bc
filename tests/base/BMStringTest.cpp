#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/BMString.h"

namespace {

// The smallest shift after a mismatch at j that lines the matched suffix up with an equal part of
// the pattern preceded by a different character (or with a prefix of the pattern); the pattern
// length when there is none.
int SaltoMinimo(const std::string& p, int j) {
    const int m = static_cast<int>(p.size());
    for (int s = 1; s < m; ++s) {
        bool vale = j - s < 0 || p[j - s] != p[j];
        for (int k = j + 1; vale && k < m; ++k) vale = k - s < 0 || p[k - s] == p[k];
        if (vale) return s;
    }
    return m;
}

}  // namespace

TEST(BMStringTables, KnownPattern) {
    const BMString p("ANPANMAN");
    ASSERT_EQ(p.Longitud(), 8);
    const int sufijo[] = {6, 6, 6, 6, 6, 3, 8, 1};
    for (int j = 0; j < 8; ++j) EXPECT_EQ(p.Salto_Sufijo(j), sufijo[j]) << j;
    EXPECT_EQ(p.Ultima_Aparicion('A'), 6);
    EXPECT_EQ(p.Ultima_Aparicion('N'), 4);  // the last character is not counted
    EXPECT_EQ(p.Ultima_Aparicion('P'), 2);
    EXPECT_EQ(p.Ultima_Aparicion('M'), 5);
    EXPECT_EQ(p.Ultima_Aparicion('X'), -1);
    EXPECT_EQ(p.Ultima_Aparicion(0xFF), -1);
}

TEST(BMStringTables, NullAndShortPatterns) {
    const BMString nulo(nullptr);
    EXPECT_EQ(nulo.Patron(), nullptr);
    EXPECT_EQ(nulo.Longitud(), 0);
    const BMString vacio("");
    EXPECT_EQ(vacio.Longitud(), 0);
    const BMString uno("\xC9");
    EXPECT_EQ(uno.Longitud(), 1);
    EXPECT_EQ(uno.Salto_Sufijo(0), 1);
    EXPECT_EQ(uno.Ultima_Aparicion(0xC9), -1);
}

// The good-suffix table is the strong good-suffix rule for every pattern.
TEST(BMStringTables, RandomPatternsFollowTheGoodSuffixRule) {
    std::mt19937 rng(7);
    for (int vuelta = 0; vuelta < 3000; ++vuelta) {
        std::string p;
        const int m = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < m; ++i) p += "AB\xC1"[rng() % (vuelta % 2 ? 2 : 3)];
        const BMString b(p.c_str());
        ASSERT_EQ(b.Longitud(), m);
        for (int j = 0; j < m; ++j) ASSERT_EQ(b.Salto_Sufijo(j), SaltoMinimo(p, j)) << p << " at " << j;
        for (int c = 0; c < 256; ++c) {
            const auto pos = p.substr(0, m - 1).rfind(static_cast<char>(c));
            ASSERT_EQ(b.Ultima_Aparicion(static_cast<unsigned char>(c)),
                      pos == std::string::npos ? -1 : static_cast<int>(pos));
        }
    }
}
