// Binding of the software rasteriser to the 16-bit images of the drawing context.
#include "graphics/TAdvRenderizer.h"
#include "graphics/TImagenIG.h"

TAdvRenderizer* Enlaza_AdvRenderizer(TAdvRenderizer* r, void* pixels, int width, int height)
{
    if (r == nullptr) r = new TAdvRenderizer;
    r->Inicializa(width, height, TAdvRenderizer::kFormato565, static_cast<uint16_t*>(pixels));
    return r;
}

void Borra_AdvRenderizer(TAdvRenderizer* r) { delete r; }
