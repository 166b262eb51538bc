// The handheld viewer's painting: the double-buffered entry point and the order of one frame.
#include "core/TVisor_VelantisPocket.h"

void TVisor_VelantisPocket::RepintateI(IDC& /*dc*/, const TRectIG* /*clip*/, bool /*rapido*/) {}

void TVisor_VelantisPocket::Pinta_Vista() {}
