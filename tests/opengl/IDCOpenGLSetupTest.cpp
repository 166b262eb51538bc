// Set-up of the OpenGL ES driver through the stand-in EGL: the texts of each failing step, the
// attribute lists and the choice of configuration.
#include <gtest/gtest.h>

#include "graphics/IDCOpenGL.h"
#include "platform/egl/EglFake.h"
#include "platform/library/Library.h"

namespace {

using Config = plat::EglFake::Config;
const Config k565{EGL_PBUFFER_BIT | EGL_PIXMAP_BIT, 16, 5, 6, 5, 16};
const Config k888{EGL_PBUFFER_BIT | EGL_PIXMAP_BIT, 32, 8, 8, 8, 24};
// Differs from k565 only in its depth of 24, to show that a deeper buffer does not count as an
// exact match.
const Config k565d24{EGL_PBUFFER_BIT | EGL_PIXMAP_BIT, 16, 5, 6, 5, 24};

// A set-up of kind on the client rectangle; its result and error text.
bool Prepara(IDCOpenGL& d, int kind, DString& error, TRectIG r = TRectIG(0, 0, 64, 48), int bits = 16)
{
    // The set-up takes the depth by pointer, so it gets a local copy.
    int b = bits;
    if (kind == 1) return d.SetWindow(nullptr, &b, TColorIG(), r, 1024, error);
    return d.SetDC(nullptr, &b, TColorIG(), r, 1024, error, kind);
}

TEST(IDCOpenGLSetup, EachFailingStepGivesItsText)
{
    const struct {
        const char* call;
        const char* text;
    } casos[] = {
        {"eglGetDisplay", "eglGetDisplay failed"},
        {"eglInitialize", "eglInitialize failed"},
        {"eglGetConfigs", "eglGetConfigs failed"},
        {"eglChooseConfig", "eglChooseConfig failed"},
        {"eglCreatePbufferSurface", "eglCreateWindowSurface failed"},
        {"eglCreateContext", "eglCreateContext failed"},
        {"eglMakeCurrent", "eglMakeCurrent failed"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.call);
        plat::EglFake egl;
        egl.configs = {k888, k565};
        egl.failing = c.call;
        IDCOpenGL d;
        DString error;
        // Kind 3 is used so that the set-up goes through eglCreatePbufferSurface, one of the steps
        // made to fail.
        EXPECT_FALSE(Prepara(d, 3, error));
        EXPECT_STREQ(error.c_str(), c.text);
        EXPECT_FALSE(d.Activo());
        EXPECT_EQ(egl.initialized, 0) << "a failed set-up ends its initialisation";
    }
}

TEST(IDCOpenGLSetup, NoConfigAndMinimisedWindow)
{
    plat::EglFake egl;
    IDCOpenGL d;
    DString error;
    // The list of configurations is still empty: the choice itself succeeds but finds nothing,
    // which has a text of its own.
    EXPECT_FALSE(Prepara(d, 2, error));
    EXPECT_STREQ(error.c_str(), "eglChooseConfig fail: numOfConfigs==0");

    egl.configs = {k565};
    IDCOpenGL minimizada;
    // A client height of 0 stands for a minimised window.
    EXPECT_FALSE(Prepara(minimizada, 1, error, TRectIG(0, 0, 64, 0)));
    EXPECT_STREQ(error.c_str(), "Error in IDCOpenGL::SetWindow, minimized window!");
    // The surface had already been requested when the set-up gave up, so the size is not rejected
    // before that step.
    EXPECT_EQ(egl.surface_call, "eglCreateWindowSurface");
}

TEST(IDCOpenGLSetup, AttributeListsOfEachKind)
{
    plat::EglFake egl;
    egl.configs = {k565};
    // Compared as a whole, so the order of the pairs and the closing EGL_NONE count too.
    const std::vector<EGLint> pixmap = {EGL_LEVEL, 0, EGL_SURFACE_TYPE, EGL_PIXMAP_BIT, EGL_BUFFER_SIZE, 16,
                                        EGL_RED_SIZE, 5, EGL_GREEN_SIZE, 6, EGL_BLUE_SIZE, 5, EGL_DEPTH_SIZE, 16,
                                        EGL_NONE};
    DString error;
    {
        // The inner scope ends the driver's life before the check that follows it.
        IDCOpenGL d;
        ASSERT_TRUE(Prepara(d, 2, error)) << error.c_str();
        EXPECT_EQ(egl.chosen, pixmap);
        EXPECT_EQ(egl.surface_call, "eglCreatePixmapSurface");
        EXPECT_EQ(egl.initialized, 1);
        EXPECT_NE(d.Serial(), 0u);
    }
    EXPECT_EQ(egl.initialized, 0) << "the destructor releases EGL";
    {
        IDCOpenGL d;
        ASSERT_TRUE(Prepara(d, 3, error, TRectIG(0, 0, 100, 60), -1));
        // The list alternates names and values, so 3 is the value of the surface type and 5 that
        // of the buffer size.
        EXPECT_EQ(egl.chosen[3], EGL_PBUFFER_BIT);
        EXPECT_EQ(egl.chosen[5], EGL_DONT_CARE) << "colour depth -1 is any";
        EXPECT_EQ(egl.pbuffer, (std::vector<EGLint>{EGL_WIDTH, 100, EGL_HEIGHT, 60, EGL_NONE}));
    }
    {
        IDCOpenGL d;
        ASSERT_TRUE(Prepara(d, 1, error));
        // A window asks only for colour and depth sizes, without a surface type or channel sizes.
        EXPECT_EQ(egl.chosen, (std::vector<EGLint>{EGL_BUFFER_SIZE, 16, EGL_DEPTH_SIZE, 16, EGL_NONE}));
    }
}

TEST(IDCOpenGLSetup, PixmapAndPbufferPreferTheFirstExact565Depth16Config)
{
    const struct {
        std::vector<Config> configs;
        int kind;
        int elegida;
    } casos[] = {
        {{k888, k565d24, k565, k565}, 3, 2},
        {{k888, k565d24, k565}, 2, 2},
        {{k888, k565d24}, 3, 0},     // none matches: the first
        {{k888, k565}, 1, 0},        // windows take the first
    };
    for (const auto& c : casos) {
        plat::EglFake egl;
        egl.configs = c.configs;
        IDCOpenGL d;
        DString error;
        ASSERT_TRUE(Prepara(d, c.kind, error)) << error.c_str();
        // The result is an index into the case's list. In the first case 0 has the wrong colours
        // and 1 the wrong depth, and 2 wins over its equal at 3.
        EXPECT_EQ(egl.chosen_config, c.elegida);
    }
}

TEST(IDCOpenGLSetup, SerialsGrowWithEachContext)
{
    plat::EglFake egl;
    egl.configs = {k565};
    IDCOpenGL a, b;
    DString error;
    ASSERT_TRUE(Prepara(a, 3, error));
    ASSERT_TRUE(Prepara(b, 3, error));
    EXPECT_LT(a.Serial(), b.Serial());
    // The next serial is one past the latest context's, so a serial tells a new context from an
    // earlier one even when texture names repeat.
    EXPECT_EQ(IDCOpenGL::Siguiente_Serial(), b.Serial() + 1);
}

TEST(IDCOpenGLSetup, TheOpenGLESLibraryIsOneMoreKnownLibrary)
{
    plat::LibraryHandle h = plat::LoadLibrary(u"\\Windows\\libGLES_CM_NoE.dll");
    ASSERT_NE(h, nullptr);
    EXPECT_NE(plat::GetProcAddress(h, "glEnableClientState"), nullptr);
    // glBegin belongs to desktop OpenGL and not to OpenGL ES, so looking it up must give null.
    EXPECT_EQ(plat::GetProcAddress(h, "glBegin"), nullptr);
    plat::FreeLibrary(h);
    EXPECT_TRUE(IDCOpenGL::OpenGL_Disponible());
}

}  // namespace
