// A watch on the drawing service's primitives: an installed observer hears of every pixel,
// line, polygon and rectangle call and every copy between DCs that reaches a live DC, with the
// pen and brush it draws with.
// Tests install a recorder (GdiRecordFake.h) to see what a painter asked for.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace plat {

// One primitive as the drawing service received it.
struct DrawnCall {
    // SetPixel, Polyline (LineTo included), Polygon, Rectangle, RoundRect or FillRect; BitBlt,
    // StretchBlt or TransparentImage (their destination corners; TransparentImage its key).
    enum class Kind : uint8_t { SetPixel, Polyline, Polygon, Rectangle, RoundRect, FillRect, BitBlt, StretchBlt, TransparentImage };
    Kind kind;
    HDC hdc;                    // the DC drawn on
    std::vector<POINT> points;  // the points; rectangles: (left, top), (right, bottom) and for
                                // RoundRect (width, height) of the corners; SetPixel: the pixel
    COLORREF colour;            // SetPixel's colour; FillRect's brush colour; TransparentImage's key
    COLORREF penColour;         // the DC's pen
    int penWidth;
    int penStyle;
    COLORREF brushColour;       // the DC's brush
    uint32_t brushStyle;
};

// Hears the primitives; called with the drawing service locked, so it must not call the service.
class DrawObserver {
public:
    virtual void Drawn(const DrawnCall& call) = 0;

protected:
    ~DrawObserver() = default;
};

// Installs observer (null: none) and returns the one installed before.
DrawObserver* InstallDrawObserver(DrawObserver* observer);

}  // namespace plat
