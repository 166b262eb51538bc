#include "graphics/IDCOpenGL.h"

#include <GLES/gl.h>

#include <atomic>
#include <cmath>
#include <exception>

#include "graphics/TFuenteGL.h"
#include "graphics/TexturasPendientes.h"
#include "platform/egl/Egl.h"
#include "platform/library/Library.h"

namespace {

// The serial of the next context set up.
std::atomic<uint32_t> siguiente_serial{1};

// The probe of the OpenGL ES library: its handle, and whether loading it failed.
std::atomic<plat::LibraryHandle> biblioteca_gl{nullptr};
std::atomic<bool> fallo_gl{false};

// A colour component as GL's float: the byte over 256, so that 255 gives 0.996.
float Componente(uint32_t byte) { return float(byte & 255u) / 256.0f; }

// One stage of the set-up reached, for the exception texts.
enum Etapa { kEtapaEgl = 40, kEtapaEstado = 70, kEtapaViewport = 80 };

}  // namespace

// ---- TLuz3D ----

TLuz3D::TLuz3D()
{
    const double az = -90.0 * M_PI / 180.0, el = 45.0 * M_PI / 180.0;
    direccion = vector3D(std::cos(az) * std::cos(el), std::sin(az) * std::cos(el), std::sin(el));
    direccion.Normalize();
}

void TLuz3D::Ilumina(TColorIG& colour, const vector3D& normal, bool two_sided) const
{
    double d = difusa * vector3D::Dot(normal, direccion);
    if (d < 0 && two_sided) d = -d;
    double f = ambiente + (1 - ambiente) * d;
    if (f < 0) f = 0;
    colour.MultiplicaPor(f);
}

// ---- Set-up and release ----

IDCOpenGL::IDCOpenGL() : cliente(0, 0, 0, 0) {}

IDCOpenGL::~IDCOpenGL()
{
    ReleaseEGL();
}

uint32_t IDCOpenGL::Siguiente_Serial() { return siguiente_serial.load(); }

bool IDCOpenGL::OpenGL_Disponible()
{
    if (fallo_gl.load()) return false;
    if (biblioteca_gl.load() != nullptr) return true;
    plat::LibraryHandle h = plat::LoadLibrary(u"libGLES_CM_NoE.dll");
    if (h == nullptr) {
        fallo_gl = true;
        return false;
    }
    // Looked up as the handheld checked the library; not called through the table.
    (void)plat::GetProcAddress(h, "glEnableClientState");
    biblioteca_gl = h;
    return true;
}

bool IDCOpenGL::SetDC(void* handle, int* bits, TColorIG background, const TRectIG& client, int max_texture,
                      DString& error, int kind)
{
    int etapa = kEtapaEgl;
    try {
        return Prepara(handle, bits, background, client, max_texture, error, kind, etapa);
    } catch (...) {
        error.Dsprintf("Error: Exception in IDCOpenGL::SetDC tr=%d", etapa);
        return false;
    }
}

bool IDCOpenGL::SetWindow(plat::HWND window, int* bits, TColorIG background, const TRectIG& client,
                          int max_texture, DString& error)
{
    int etapa = kEtapaEgl;
    try {
        ReleaseEGL();
        nativo = window;
        return Prepara(window, bits, background, client, max_texture, error, 1, etapa);
    } catch (...) {
        error.Dsprintf("Error: Exception in IDCOpenGL::SetWindow tr=%d", etapa);
        return false;
    }
}

bool IDCOpenGL::Prepara(void* handle, int* bits, TColorIG background, const TRectIG& client, int max_texture,
                        DString& error, int kind, int& stage)
{
    stage = kEtapaEgl;
    if (!OpenGL_Disponible()) return false;
    plat::Egl& egl = plat::EglService();
    // A second set-up ends the first context.
    if (pantalla != EGL_NO_DISPLAY) ReleaseEGL();
    nativo = handle;
    tipo = kind;

    pantalla = egl.GetDisplay(EGL_DEFAULT_DISPLAY);
    if (pantalla == EGL_NO_DISPLAY) {
        error = "eglGetDisplay failed";
        return false;
    }
    if (!egl.Initialize(pantalla, nullptr, nullptr)) {
        pantalla = EGL_NO_DISPLAY;
        error = "eglInitialize failed";
        return false;
    }
    EGLint n = 0;
    if (!egl.GetConfigs(pantalla, nullptr, 0, &n)) {
        error = "eglGetConfigs failed";
        ReleaseEGL();
        return false;
    }
    std::vector<EGLConfig> configs(size_t(n > 0 ? n : 1));
    const EGLint profundidad = bits == nullptr || *bits == -1 ? EGL_DONT_CARE : *bits;
    const EGLint tipo_superficie = kind == 3 ? EGL_PBUFFER_BIT : kind == 2 ? EGL_PIXMAP_BIT : EGL_WINDOW_BIT;
    const EGLint lista_dc[] = {EGL_LEVEL, 0, EGL_SURFACE_TYPE, tipo_superficie, EGL_BUFFER_SIZE, profundidad,
                               EGL_RED_SIZE, 5, EGL_GREEN_SIZE, 6, EGL_BLUE_SIZE, 5, EGL_DEPTH_SIZE, 16, EGL_NONE};
    const EGLint lista_ventana[] = {EGL_BUFFER_SIZE, profundidad, EGL_DEPTH_SIZE, 16, EGL_NONE};
    EGLint encontradas = 0;
    if (!egl.ChooseConfig(pantalla, kind == 1 ? lista_ventana : lista_dc, configs.data(), n, &encontradas)) {
        error = "eglChooseConfig failed";
        ReleaseEGL();
        return false;
    }
    if (encontradas == 0) {
        error = "eglChooseConfig fail: numOfConfigs==0";
        ReleaseEGL();
        return false;
    }
    EGLConfig config = configs[0];
    if (kind != 1) {
        for (EGLint i = 0; i < encontradas; ++i) {
            EGLint v[6] = {};
            const EGLint nombres[6] = {EGL_SURFACE_TYPE, EGL_BUFFER_SIZE, EGL_RED_SIZE,
                                       EGL_GREEN_SIZE,   EGL_BLUE_SIZE,   EGL_DEPTH_SIZE};
            for (int k = 0; k < 6; ++k) egl.GetConfigAttrib(pantalla, configs[size_t(i)], nombres[k], &v[k]);
            if (v[1] == 16 && v[2] == 5 && v[3] == 6 && v[4] == 5 && v[5] == 16) {
                config = configs[size_t(i)];
                break;
            }
        }
    }
    if (kind == 1) {
        superficie = egl.CreateWindowSurface(pantalla, config, static_cast<plat::HWND>(handle), nullptr);
    } else if (kind == 3) {
        const EGLint tam[] = {EGL_WIDTH, client.right - client.left, EGL_HEIGHT, client.bottom - client.top, EGL_NONE};
        superficie = egl.CreatePbufferSurface(pantalla, config, tam);
    } else {
        superficie = egl.CreatePixmapSurface(pantalla, config, static_cast<plat::HBITMAP>(handle), nullptr);
    }
    if (superficie == EGL_NO_SURFACE) {
        egl.GetError();
        error = "eglCreateWindowSurface failed";
        ReleaseEGL();
        return false;
    }
    contexto = egl.CreateContext(pantalla, config, EGL_NO_CONTEXT, nullptr);
    if (contexto == EGL_NO_CONTEXT) {
        error = "eglCreateContext failed";
        ReleaseEGL();
        return false;
    }
    if (!egl.MakeCurrent(pantalla, superficie, superficie, contexto)) {
        error = "eglMakeCurrent failed";
        ReleaseEGL();
        return false;
    }

    stage = kEtapaEstado;
    SetClearColor(background);
    serial = siguiente_serial.fetch_add(1);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    max_textura = max_texture;
    cliente = client;
    stage = kEtapaViewport;
    glViewport(0, 0, cliente.right, cliente.bottom);
    if (cliente.bottom < 1) {
        error = "Error in IDCOpenGL::SetWindow, minimized window!";
        return false;
    }
    if (perspectiva) {
        SetPerspective(float(fov), float(cliente.right) / float(cliente.bottom), float(cerca), float(lejos));
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    } else {
        glMatrixMode(GL_MODELVIEW);
    }
    if (kind == 1) glDepthFunc(GL_LEQUAL);
    textura_activa = -1;
    return true;
}

void IDCOpenGL::ReleaseEGL()
{
    if (Texturas_Pendientes && serial != 0) Texturas_Pendientes->Descarta(serial);
    if (pantalla != EGL_NO_DISPLAY) {
        plat::Egl& egl = plat::EglService();
        // The font's texture is deleted in its own context.
        if (contexto != EGL_NO_CONTEXT && egl.MakeCurrent(pantalla, superficie, superficie, contexto)) {
            delete fuente;
            fuente = nullptr;
            blit.Release();
        }
        egl.MakeCurrent(pantalla, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (superficie != EGL_NO_SURFACE) egl.DestroySurface(pantalla, superficie);
        if (contexto != EGL_NO_CONTEXT) egl.DestroyContext(pantalla, contexto);
        egl.Terminate(pantalla);
    }
    pantalla = EGL_NO_DISPLAY;
    superficie = EGL_NO_SURFACE;
    contexto = EGL_NO_CONTEXT;
    // Nothing is current now: these calls delete no name of another context.
    delete fuente;
    fuente = nullptr;
    blit.Release();
    fuente_leida = false;
    nativo = nullptr;
}

// ---- Frame and matrices ----

void IDCOpenGL::BeginFrame()
{
    glClear(tipo == 1 ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    if (Texturas_Pendientes) Texturas_Pendientes->Borra(serial);
}

void IDCOpenGL::SetViewport(int width, int height)
{
    cliente.right = width;
    cliente.bottom = height;
    glViewport(0, 0, width, height);
}

void IDCOpenGL::Set2D(bool y_up)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float w = float(cliente.right - cliente.left), h = float(cliente.bottom - cliente.top);
    if (y_up)
        glOrthof(0, w, 0, h, -1, 1);
    else
        glOrthof(0, w, h, 0, -1, 1);
}

void IDCOpenGL::SetPerspective(float fov_deg, float aspect, float near_plane, float far_plane)
{
    const float ymax = near_plane * std::tan(fov_deg * float(M_PI) / 360.0f);
    const float xmax = ymax * aspect;
    glFrustumf(-xmax, xmax, -ymax, ymax, near_plane, far_plane);
}

void IDCOpenGL::SetMatrices(const TMatriz4& model, const TMatriz4& projection, bool multiply, bool with_perspective)
{
    modelo = model;
    float f[16];
    if (!perspectiva) {
        glMatrixMode(GL_MODELVIEW);
        if (!multiply) glLoadIdentity();
        modelo = projection.Multiply(model);
        modelo.GetFloatsGL(f);
        if (multiply)
            glMultMatrixf(f);
        else
            glLoadMatrixf(f);
        glMatrixMode(GL_PROJECTION);
        if (!multiply) glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        return;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    projection.GetFloatsGL(f);
    glLoadMatrixf(f);
    if (with_perspective && cliente.bottom != 0)
        SetPerspective(float(fov), float(cliente.right) / float(cliente.bottom), float(cerca), float(lejos));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    model.GetFloatsGL(f);
    glLoadMatrixf(f);
}

void IDCOpenGL::PushMatrix() { glPushMatrix(); }

void IDCOpenGL::PushMatrix(const TMatriz4& m)
{
    glPushMatrix();
    float f[16];
    m.GetFloatsGL(f);
    glMultMatrixf(f);
}

void IDCOpenGL::PopMatrix() { glPopMatrix(); }

void IDCOpenGL::SwapBuffers()
{
    if (pantalla != EGL_NO_DISPLAY) plat::EglService().SwapBuffers(pantalla, superficie);
    textura_activa = -1;
}

void IDCOpenGL::Finish()
{
    glFlush();
    glFinish();
    if (pantalla != EGL_NO_DISPLAY) plat::EglService().WaitGL();
}

int IDCOpenGL::CopyToBitmap(plat::HBITMAP bitmap)
{
    if (pantalla == EGL_NO_DISPLAY) return EGL_NOT_INITIALIZED;
    plat::Egl& egl = plat::EglService();
    egl.WaitGL();
    if (!egl.CopyBuffers(pantalla, superficie, bitmap)) return egl.GetError();
    return 0;
}

void IDCOpenGL::LoadPixmap()
{
    if (pantalla == EGL_NO_DISPLAY || tipo != 2) return;
    plat::EglService().LoadPixmap(superficie);
    textura_activa = -1;
}

// ---- State ----

void IDCOpenGL::SetClearColor(const TColorIG& c)
{
    glClearColor(Componente(c.color), Componente(c.color >> 8), Componente(c.color >> 16), 0);
}

void IDCOpenGL::SetColor(const TColorIG& c)
{
    glColor4f(Componente(c.color), Componente(c.color >> 8), Componente(c.color >> 16), Componente(c.color >> 24));
}

void IDCOpenGL::SetLineWidth(double width) { glLineWidth(float(width)); }

void IDCOpenGL::SetBlend(bool on)
{
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void IDCOpenGL::SetDepthTest(bool on)
{
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

void IDCOpenGL::ClearDepth() { glClear(GL_DEPTH_BUFFER_BIT); }

void IDCOpenGL::SetDepthMask(bool on) { glDepthMask(on ? GL_TRUE : GL_FALSE); }

void IDCOpenGL::SetCullFace(int mode)
{
    if (mode == 0) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(mode > 0 ? GL_FRONT : GL_BACK);
}

void IDCOpenGL::SetFog(bool on, const TNieblaIG& fog)
{
    if (!on) {
        glDisable(GL_FOG);
        return;
    }
    if (fog.fin * 0.9999 <= fog.inicio) return;
    static const GLenum kModos[] = {GL_EXP, GL_EXP2, GL_LINEAR};
    const uint32_t c = fog.color.color;
    glClearColor(Componente(c), Componente(c >> 8), Componente(c >> 16), 0);
    const int m = fog.modo >= 0 && fog.modo <= 2 ? fog.modo : TNieblaIG::kLineal;
    glFogf(GL_FOG_MODE, float(kModos[m]) + 0.00001f);
    const GLfloat color[4] = {Componente(c), Componente(c >> 8), Componente(c >> 16), 1.0f};
    glFogfv(GL_FOG_COLOR, color);
    glFogf(GL_FOG_DENSITY, float(fog.densidad));
    glFogf(GL_FOG_START, float(fog.inicio));
    glFogf(GL_FOG_END, float(fog.fin));
    glEnable(GL_FOG);
}

void IDCOpenGL::DisableTexture()
{
    textura_activa = -1;
    glDisable(GL_TEXTURE_2D);
}

// ---- Text ----

TFuenteGL* IDCOpenGL::GetFont()
{
    if (!fuente_leida) {
        fuente_leida = true;
        fuente = new TFuenteGL;
        fuente->Lee("verdana");
    }
    return fuente;
}

TSizeIG IDCOpenGL::GetTextExtent(const char* text)
{
    TFuenteGL* f = GetFont();
    if (f == nullptr || !f->Cargada()) return TSizeIG(100, 16);
    int w = 0, h = 0;
    f->GetTextExtent(text, &w, &h);
    return TSizeIG(w, h);
}

void IDCOpenGL::TextOut(const vector3D& position, const char* text)
{
    TFuenteGL* f = GetFont();
    if (f == nullptr || !f->Cargada()) return;
    f->Begin(color_texto);
    f->TextOut(text, int(position.x), int(position.y));
    f->End();
}
