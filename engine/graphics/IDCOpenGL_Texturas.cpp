// Textures of the OpenGL ES driver: the texture record, the texture-size rule, the end of
// textured drawing and the texture matrix of quadtree tiles.
#include <GLES/gl.h>

#include "graphics/IDCOpenGL.h"
#include "graphics/TTexturaIG.h"

void TTexturaIG::Release()
{
    if (lado >= 0 && nombre > 0) {
        const GLuint n = nombre;
        glDeleteTextures(1, &n);
    }
    lado = -1;
    nombre = 0;
    sello = -1;
    tipo = kNinguna;
}

bool IDCOpenGL::IsTextureSize(const TRectIG& r, int max)
{
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w < 16 || h < 16) return false;
    auto mitad = [max](int lado) {
        for (int m = max; m > 0; m /= 2)
            if (m == lado) return true;
        return false;
    };
    return mitad(w) && mitad(h);
}

void IDCOpenGL::DesactivaTextura(TTexturaIG& t)
{
    if (t.tipo == TTexturaIG::kCreaTextura) {
        glDisable(GL_TEXTURE_2D);
        if (t.alpha) {
            glDisable(GL_BLEND);
            glEnable(GL_DEPTH_TEST);
        }
    }
    textura_activa = -1;
}

void IDCOpenGL::PushTextureTile(int levels, int a, int b)
{
    if (levels <= 0 || levels > 20) return;
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    int bits_a[20], bits_b[20];
    for (int i = 0; i < levels; ++i) {
        bits_a[i] = a % 2;
        bits_b[i] = b % 2;
        a >>= 1;
        b >>= 1;
    }
    for (int i = levels - 1; i >= 0; --i) {
        glScalef(0.5f, 0.5f, 1.0f);
        glTranslatef(float(bits_b[i]), float(bits_a[i]), 0.0f);
    }
    glMatrixMode(GL_MODELVIEW);
}

void IDCOpenGL::PopTextureTile(int levels)
{
    if (levels <= 0 || levels > 20) return;
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
