/*
 * Checks the memory layout, zero start and ordering of a rectangle of four doubles.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "base/TRectIGd.h"

namespace {

TEST(TRectIGd, FourDoublesInOrderAndZeroWhenMade)
{
    static_assert(sizeof(TRectIGd) == 4 * sizeof(double), "four doubles");
    static_assert(offsetof(TRectIGd, left) == 0 && offsetof(TRectIGd, right) == 8 &&
                      offsetof(TRectIGd, bottom) == 16 && offsetof(TRectIGd, top) == 24,
                  "left, right, bottom, top");
    const TRectIGd r;
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);
    EXPECT_EQ(r.top, 0);
}

// Normalize leaves left <= right and top <= bottom, so top is the smaller of its pair: bottom 1
// and top 7 come out as top 1 and bottom 7.
TEST(TRectIGd, NormalizeOrdersEachPair)
{
    TRectIGd r;
    r.left = 5;
    r.right = -2;
    r.bottom = 1;
    r.top = 7;
    r.Normalize();
    EXPECT_EQ(r.left, -2);
    EXPECT_EQ(r.right, 5);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.bottom, 7);
    // Already ordered: unchanged.
    r.Normalize();
    EXPECT_EQ(r.left, -2);
    EXPECT_EQ(r.right, 5);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.bottom, 7);
}

}  // namespace
