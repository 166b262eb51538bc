// Mesa's EGL on its surfaceless display. Every surface is a pbuffer: a window surface is read back
// into the window's client surface when it is swapped, a pixmap surface into its bitmap when the
// drawing is waited for, and a pbuffer into the bitmap it is copied to.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdint>
#include <cstdlib>
#include <atomic>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

#include "platform/egl/Egl.h"
#include "platform/gdi/Gdi.h"

namespace plat {

namespace {

// What a surface stands for.
struct Superficie {
    int kind;       // 1 window, 2 pixmap, 3 pbuffer
    HWND window;    // kind 1
    HBITMAP bitmap; // kind 2
    int width;
    int height;
};

// The 565 word of an RGBA byte pixel, each component truncated.
uint16_t A565(const uint8_t* p) { return uint16_t((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3); }

// The current read buffer as 565 words, top row first.
std::vector<uint16_t> LeeBuffer(int w, int h)
{
    std::vector<uint16_t> out(size_t(w) * size_t(h));
    GLint formato = 0, tipo = 0;
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT_OES, &formato);
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE_OES, &tipo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint16_t> filas(out.size());
    if (formato == GL_RGB && tipo == GL_UNSIGNED_SHORT_5_6_5) {
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, filas.data());
    } else {
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (size_t i = 0; i < filas.size(); ++i) filas[i] = A565(&rgba[i * 4]);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out[size_t(y) * w + x] = filas[size_t(h - 1 - y) * w + x];
    return out;
}

// The stored row of picture row y of a DIB section (top row 0).
uint8_t* Fila(const DIBSECTION& ds, int y)
{
    const int fila = ds.dsBmih.biHeight < 0 ? y : ds.dsBm.bmHeight - 1 - y;
    return static_cast<uint8_t*>(ds.dsBm.bmBits) + size_t(fila) * size_t(ds.dsBm.bmWidthBytes);
}

// The description of a 16-bit DIB section of w x h; false for any other bitmap.
bool Dib16(HBITMAP bitmap, int w, int h, DIBSECTION& ds)
{
    if (GetObjectW(bitmap, sizeof ds, &ds) != int(sizeof ds)) return false;
    return ds.dsBm.bmBits && ds.dsBm.bmBitsPixel == 16 && ds.dsBm.bmWidth == w && ds.dsBm.bmHeight == h;
}

// Copies the current read buffer into a 16-bit DIB section of its size.
void ABitmap(const DIBSECTION& ds, int w, int h)
{
    const std::vector<uint16_t> px = LeeBuffer(w, h);
    for (int y = 0; y < h; ++y) {
        uint16_t* fila = reinterpret_cast<uint16_t*>(Fila(ds, y));
        for (int x = 0; x < w; ++x) fila[x] = px[size_t(y) * w + x];
    }
}

// Copies the current read buffer onto a window's client area.
void AVentana(HWND window, int w, int h)
{
    struct {
        BITMAPINFOHEADER header;
        uint32_t masks[3];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = w;
    info.header.biHeight = -h;
    info.header.biPlanes = 1;
    info.header.biBitCount = 16;
    info.header.biCompression = BI_BITFIELDS;
    info.masks[0] = 0xF800;
    info.masks[1] = 0x07E0;
    info.masks[2] = 0x001F;
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (b == nullptr) return;
    DIBSECTION ds;
    if (Dib16(b, w, h, ds)) {
        ABitmap(ds, w, h);
        HDC mem = CreateCompatibleDC(nullptr);
        HBITMAP antes = SelectObject(mem, b);
        HDC dc = GetDC(window);
        BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
        ReleaseDC(window, dc);
        SelectObject(mem, antes);
        DeleteDC(mem);
    }
    DeleteObject(b);
}

// The smallest power of two not below n.
int Potencia(int n)
{
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

// Draws a 16-bit DIB section over the whole current buffer as one 565 texture, with depth, blend
// and fog off; the state the drawing touches is put back, texture 0 stays bound.
void CargaBitmap(const DIBSECTION& ds, int w, int h)
{
    const int pw = Potencia(w), ph = Potencia(h);
    std::vector<uint16_t> texels(size_t(pw) * size_t(ph));
    for (int y = 0; y < h; ++y) {
        const uint16_t* fila = reinterpret_cast<const uint16_t*>(Fila(ds, y));
        for (int x = 0; x < w; ++x) texels[size_t(y) * pw + x] = fila[x];
    }
    const GLenum estados[] = {GL_DEPTH_TEST, GL_BLEND, GL_FOG, GL_TEXTURE_2D, GL_CULL_FACE};
    GLboolean antes[5];
    for (int i = 0; i < 5; ++i) antes[i] = glIsEnabled(estados[i]);
    const GLboolean array_color = glIsEnabled(GL_COLOR_ARRAY), array_tex = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    const GLboolean array_vert = glIsEnabled(GL_VERTEX_ARRAY);
    GLint modo = 0;
    glGetIntegerv(GL_MATRIX_MODE, &modo);
    GLfloat color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, pw, ph, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, texels.data());
    const GLenum pilas[] = {GL_PROJECTION, GL_TEXTURE, GL_MODELVIEW};
    for (GLenum p : pilas) {
        glMatrixMode(p);
        glPushMatrix();
        glLoadIdentity();
    }
    const float u = float(w) / float(pw), v = float(h) / float(ph);
    // The texture's first row is the picture's top row.
    const GLfloat vertices[] = {-1, 1, -1, -1, 1, 1, 1, -1};
    const GLfloat coords[] = {0, 0, 0, v, u, 0, u, v};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    for (GLenum p : pilas) {
        glMatrixMode(p);
        glPopMatrix();
    }
    glMatrixMode(GLenum(modo));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &tex);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glColor4f(color[0], color[1], color[2], color[3]);
    for (int i = 0; i < 5; ++i)
        if (antes[i]) glEnable(estados[i]); else glDisable(estados[i]);
    if (!array_tex) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (!array_vert) glDisableClientState(GL_VERTEX_ARRAY);
    if (array_color) glEnableClientState(GL_COLOR_ARRAY);
}

class EglMesa : public Egl {
public:
    EGLDisplay GetDisplay(EGLNativeDisplayType) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (display != EGL_NO_DISPLAY) return display;
        auto obten = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (obten == nullptr) return EGL_NO_DISPLAY;
        // Software rendering unless the user chose a driver: the same pixels on every machine.
        setenv("GALLIUM_DRIVER", "llvmpipe", 0);
        display = obten(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        return display;
    }
    EGLBoolean Initialize(EGLDisplay d, EGLint* major, EGLint* minor) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (d != display || d == EGL_NO_DISPLAY) return eglInitialize(d, major, minor);
        if (iniciados == 0 && !eglInitialize(d, major, minor)) return EGL_FALSE;
        if (iniciados == 0) eglBindAPI(EGL_OPENGL_ES_API);
        ++iniciados;
        return EGL_TRUE;
    }
    EGLBoolean Terminate(EGLDisplay d) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (d != display || iniciados == 0) return eglTerminate(d);
        // The last user keeps the display open: ending it unloads Mesa's driver, and a later
        // set-up would load it again.
        --iniciados;
        return EGL_TRUE;
    }
    EGLBoolean GetConfigs(EGLDisplay d, EGLConfig* c, EGLint size, EGLint* n) override
    {
        return eglGetConfigs(d, c, size, n);
    }
    EGLBoolean ChooseConfig(EGLDisplay d, const EGLint* attributes, EGLConfig* c, EGLint size, EGLint* n) override
    {
        // Every surface is a pbuffer, and only OpenGL ES 1 contexts are made.
        std::vector<EGLint> lista;
        for (const EGLint* a = attributes; a && *a != EGL_NONE; a += 2) {
            if (a[0] == EGL_SURFACE_TYPE) continue;
            if (a[0] == EGL_BUFFER_SIZE && a[1] == -1) continue;
            lista.push_back(a[0]);
            lista.push_back(a[1]);
        }
        const EGLint extra[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_NONE};
        lista.insert(lista.end(), std::begin(extra), std::end(extra));
        return eglChooseConfig(d, lista.data(), c, size, n);
    }
    EGLBoolean GetConfigAttrib(EGLDisplay d, EGLConfig c, EGLint attribute, EGLint* value) override
    {
        return eglGetConfigAttrib(d, c, attribute, value);
    }
    EGLSurface CreateWindowSurface(EGLDisplay d, EGLConfig c, HWND window, const EGLint*) override
    {
        RECT r{};
        if (!GetClientRect(window, &r) || r.right < 1 || r.bottom < 1) return Falla(EGL_BAD_NATIVE_WINDOW);
        return Crea(d, c, {1, window, nullptr, r.right, r.bottom});
    }
    EGLSurface CreatePbufferSurface(EGLDisplay d, EGLConfig c, const EGLint* attributes) override
    {
        Superficie s{3, nullptr, nullptr, 0, 0};
        for (const EGLint* a = attributes; a && *a != EGL_NONE; a += 2) {
            if (a[0] == EGL_WIDTH) s.width = a[1];
            if (a[0] == EGL_HEIGHT) s.height = a[1];
        }
        return Crea(d, c, s);
    }
    EGLSurface CreatePixmapSurface(EGLDisplay d, EGLConfig c, HBITMAP bitmap, const EGLint*) override
    {
        BITMAP bm{};
        if (GetObjectW(bitmap, sizeof bm, &bm) != int(sizeof bm)) return Falla(EGL_BAD_NATIVE_PIXMAP);
        DIBSECTION ds;
        if (!Dib16(bitmap, bm.bmWidth, bm.bmHeight, ds)) return Falla(EGL_BAD_NATIVE_PIXMAP);
        return Crea(d, c, {2, nullptr, bitmap, bm.bmWidth, bm.bmHeight});
    }
    EGLContext CreateContext(EGLDisplay d, EGLConfig c, EGLContext share, const EGLint*) override
    {
        const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
        return eglCreateContext(d, c, share, version);
    }
    EGLBoolean MakeCurrent(EGLDisplay d, EGLSurface draw, EGLSurface read, EGLContext c) override
    {
        return eglMakeCurrent(d, draw, read, c);
    }
    EGLBoolean DestroySurface(EGLDisplay d, EGLSurface s) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            superficies.erase(s);
        }
        return eglDestroySurface(d, s);
    }
    EGLBoolean DestroyContext(EGLDisplay d, EGLContext c) override { return eglDestroyContext(d, c); }
    EGLBoolean SwapBuffers(EGLDisplay d, EGLSurface s) override
    {
        Superficie sup{};
        if (!Busca(s, sup)) return eglSwapBuffers(d, s);
        if (sup.kind == 1 && eglGetCurrentSurface(EGL_DRAW) == s) {
            glFinish();
            AVentana(sup.window, sup.width, sup.height);
        }
        return EGL_TRUE;
    }
    EGLBoolean CopyBuffers(EGLDisplay, EGLSurface s, HBITMAP bitmap) override
    {
        Superficie sup{};
        if (!Busca(s, sup) || eglGetCurrentSurface(EGL_READ) != s) return Falla(EGL_BAD_SURFACE), EGL_FALSE;
        DIBSECTION ds;
        if (!Dib16(bitmap, sup.width, sup.height, ds) || ds.dsBitfields[1] != 0x07E0)
            return Falla(EGL_BAD_NATIVE_PIXMAP), EGL_FALSE;
        ABitmap(ds, sup.width, sup.height);
        return EGL_TRUE;
    }
    EGLBoolean WaitGL() override
    {
        const EGLBoolean ok = eglWaitClient();
        Superficie sup{};
        const EGLSurface s = eglGetCurrentSurface(EGL_DRAW);
        DIBSECTION ds;
        if (Busca(s, sup) && sup.kind == 2 && Dib16(sup.bitmap, sup.width, sup.height, ds))
            ABitmap(ds, sup.width, sup.height);
        return ok;
    }
    void LoadPixmap(EGLSurface s) override
    {
        Superficie sup{};
        DIBSECTION ds;
        if (Busca(s, sup) && sup.kind == 2 && eglGetCurrentSurface(EGL_DRAW) == s &&
            Dib16(sup.bitmap, sup.width, sup.height, ds))
            CargaBitmap(ds, sup.width, sup.height);
    }
    EGLint GetError() override
    {
        if (error != EGL_SUCCESS) {
            const EGLint e = error;
            error = EGL_SUCCESS;
            eglGetError();
            return e;
        }
        return eglGetError();
    }

private:
    // Records a failure of this layer; null surface.
    EGLSurface Falla(EGLint e)
    {
        error = e;
        return EGL_NO_SURFACE;
    }
    // A pbuffer standing for s.
    EGLSurface Crea(EGLDisplay d, EGLConfig c, const Superficie& s)
    {
        const EGLint tam[] = {EGL_WIDTH, s.width, EGL_HEIGHT, s.height, EGL_NONE};
        const EGLSurface p = eglCreatePbufferSurface(d, c, tam);
        if (p == EGL_NO_SURFACE) return p;
        std::lock_guard<std::mutex> lock(mutex);
        superficies[p] = s;
        return p;
    }
    // What surface s stands for; false for an unknown one.
    bool Busca(EGLSurface s, Superficie& out)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = superficies.find(s);
        if (it == superficies.end()) return false;
        out = it->second;
        return true;
    }

    std::mutex mutex;
    EGLDisplay display = EGL_NO_DISPLAY;
    int iniciados = 0;
    std::map<EGLSurface, Superficie> superficies;
    static thread_local EGLint error;
};

thread_local EGLint EglMesa::error = EGL_SUCCESS;

EglMesa& Mesa()
{
    static EglMesa* mesa = new EglMesa;  // lives as long as the process, like the display
    return *mesa;
}

std::atomic<Egl*> instalado{nullptr};

}  // namespace

Egl& EglService()
{
    Egl* e = instalado.load(std::memory_order_acquire);
    return e ? *e : Mesa();
}

Egl* InstallEgl(Egl* egl) { return instalado.exchange(egl, std::memory_order_acq_rel); }

}  // namespace plat
