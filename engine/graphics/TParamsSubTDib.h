// The parameter record of one zone read of a raster image: where the zone goes, who watches the
// read and why it failed. The raster readers add their own fields to it.
#pragma once

#include "base/DString.h"

class TDibIG;
class TMonitorProc;

struct TParamsSubTDib {
    TDibIG* dib = nullptr;             // output image; the reader fills or replaces it
    TMonitorProc* monitor = nullptr;   // progress and cancel monitor of the read, or null
    DString error;                     // error text of a failed read
};
