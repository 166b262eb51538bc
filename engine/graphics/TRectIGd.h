// Rectangle of doubles: world or projected bounds, and device bounds before rounding.
#pragma once

// Four doubles in this order: left, right, bottom, top. Most uses take it in the device
// orientation, where top is the smaller vertical value.
struct TRectIGd {
    double left;
    double right;
    double bottom;
    double top;

    // All four 0.
    constexpr TRectIGd() : left(0), right(0), bottom(0), top(0) {}

    // Exchanges left and right when left is greater, and top and bottom when top is greater,
    // so that afterwards left <= right and top <= bottom.
    void Normalize()
    {
        if (left > right) {
            const double t = left;
            left = right;
            right = t;
        }
        if (top > bottom) {
            const double t = top;
            top = bottom;
            bottom = t;
        }
    }
};
