// An engraved horizontal line across the element: a line in the normal foreground colour over
// one in its negative.
#pragma once

#include <cstdint>

#include "ui/framework/TPDAUIEngineElement.h"

class TPDAUIEngineElementSeparator : public TPDAUIEngineElement {
public:
    // Tag "separator"; align Start, pack Center, light grey, 5 pixels high at least (times the
    // scale).
    TPDAUIEngineElementSeparator();
    // Slot 5: the normal look, the line at the middle of the height inside the padding, and its
    // negative one pixel below.
    void Paint(IDC& dc, int32_t x, int32_t y) override;
};
