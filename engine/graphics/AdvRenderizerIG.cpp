// Binding of the software rasteriser to the 16-bit images of the drawing context. The engine
// has no rasteriser of its own yet: no image gets one, and painting into a back buffer goes
// through the platform's drawing functions on its memory device context.
#include "graphics/TImagenIG.h"

TAdvRenderizer* Enlaza_AdvRenderizer(TAdvRenderizer*, void*, int, int) { return nullptr; }

void Borra_AdvRenderizer(TAdvRenderizer*) {}
