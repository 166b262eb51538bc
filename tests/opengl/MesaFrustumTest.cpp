// The perspective builder against Mesa's OpenGL ES 1.x: glFrustumf with the same six values gives
// the same projection matrix, read back in column order. Mesa runs in software (llvmpipe) on a
// 1 x 1 pbuffer of a surfaceless EGL display, so no display server is needed.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>

#include "graphics/IDC_Velantis.h"

namespace {

// An OpenGL ES 1 context made current for the test, or the reason it could not be made.
class ContextoGLES : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        setenv("EGL_PLATFORM", "surfaceless", 1);
        auto obten = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        ASSERT_NE(obten, nullptr) << "EGL lacks eglGetPlatformDisplayEXT: install libegl1 and libegl-mesa0";
        pantalla = obten(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        ASSERT_NE(pantalla, EGL_NO_DISPLAY) << "no surfaceless EGL display: install libegl-mesa0";
        ASSERT_TRUE(eglInitialize(pantalla, nullptr, nullptr)) << "eglInitialize: " << std::hex << eglGetError();
        ASSERT_TRUE(eglBindAPI(EGL_OPENGL_ES_API));
        const EGLint atributos[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_NONE};
        EGLConfig config;
        EGLint n = 0;
        ASSERT_TRUE(eglChooseConfig(pantalla, atributos, &config, 1, &n) && n == 1) << "no OpenGL ES 1 pbuffer config";
        const EGLint tam[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        superficie = eglCreatePbufferSurface(pantalla, config, tam);
        ASSERT_NE(superficie, EGL_NO_SURFACE);
        const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
        contexto = eglCreateContext(pantalla, config, EGL_NO_CONTEXT, version);
        ASSERT_NE(contexto, EGL_NO_CONTEXT) << "no OpenGL ES 1 context: install libgles1";
        ASSERT_TRUE(eglMakeCurrent(pantalla, superficie, superficie, contexto));
    }
    // The display stays initialised for the process: terminating it unloads Mesa's driver,
    // which leaves behind a buffer that the leak checker can no longer attribute.
    void TearDown() override
    {
        if (pantalla == EGL_NO_DISPLAY) return;
        eglMakeCurrent(pantalla, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (contexto != EGL_NO_CONTEXT) eglDestroyContext(pantalla, contexto);
        if (superficie != EGL_NO_SURFACE) eglDestroySurface(pantalla, superficie);
        eglReleaseThread();
    }

    EGLDisplay pantalla = EGL_NO_DISPLAY;
    EGLSurface superficie = EGL_NO_SURFACE;
    EGLContext contexto = EGL_NO_CONTEXT;
};

TEST_F(ContextoGLES, FrustumMatchesThePerspectiveBuilder)
{
    struct Caso {
        TRectIG r;
        double fov, cerca, lejos;
    } casos[] = {
        {{0, 0, 240, 320}, 60, 2, 1000},    {{0, 0, 320, 240}, 45, 0.5, 300},
        {{0, 0, 800, 480}, 60.5, 12.5, 50000}, {{0, 0, 100, 1}, 90, 1, 10},
        {{0, 0, 480, 640}, 20, 0.02, 5},   {{0, 0, 1, 1}, 170, 3, 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fov);
        TMatriz4 p;
        ASSERT_TRUE(Matriz_Perspectiva(p, c.r, c.fov, c.cerca, c.lejos));
        const double aspecto = c.r.bottom > 1 ? double(c.r.right) / c.r.bottom : 1.0;
        const double t = std::tan(c.fov * 0.008726646259971648) * c.cerca;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustumf(float(-t * aspecto), float(t * aspecto), float(-t), float(t), float(c.cerca), float(c.lejos));
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        GLfloat gl[16];
        glGetFloatv(GL_PROJECTION_MATRIX, gl);
        float nuestra[16];
        p.GetFloatsGL(nuestra);
        for (int i = 0; i < 16; ++i) {
            const double tolerancia = 1e-6 * std::max(1.0, std::fabs(double(gl[i])));
            EXPECT_NEAR(nuestra[i], gl[i], tolerancia) << "element " << i % 4 << "," << i / 4;
        }
    }
}

}  // namespace
