// The EGL calls of the OpenGL ES driver, behind one narrow interface so that tests can serve a
// chosen set of configurations or make one call fail. The program's implementation is Mesa's EGL
// on its surfaceless display (EglMesa.cpp): no display server is needed, and since Mesa cannot
// draw into a memory bitmap every surface is an off-screen buffer read back where the device
// would hold the pixels.
#pragma once

#include <EGL/egl.h>

#include "platform/gdi/GdiTypes.h"

namespace plat {

class Egl {
public:
    virtual ~Egl() = default;

    // The display; EGL_NO_DISPLAY when there is none.
    virtual EGLDisplay GetDisplay(EGLNativeDisplayType id) = 0;
    // Initialises the display; counted, so each call needs its Terminate.
    virtual EGLBoolean Initialize(EGLDisplay display, EGLint* major, EGLint* minor) = 0;
    // Ends one Initialize; the display itself ends with the last.
    virtual EGLBoolean Terminate(EGLDisplay display) = 0;
    // All configurations (null configs: only their number).
    virtual EGLBoolean GetConfigs(EGLDisplay display, EGLConfig* configs, EGLint size, EGLint* n) = 0;
    // The configurations matching an attribute list ended by EGL_NONE.
    virtual EGLBoolean ChooseConfig(EGLDisplay display, const EGLint* attributes, EGLConfig* configs,
                                    EGLint size, EGLint* n) = 0;
    // One attribute of a configuration.
    virtual EGLBoolean GetConfigAttrib(EGLDisplay display, EGLConfig config, EGLint attribute, EGLint* value) = 0;
    // A surface presented on a window's client area.
    virtual EGLSurface CreateWindowSurface(EGLDisplay display, EGLConfig config, HWND window,
                                           const EGLint* attributes) = 0;
    // An off-screen buffer of EGL_WIDTH x EGL_HEIGHT.
    virtual EGLSurface CreatePbufferSurface(EGLDisplay display, EGLConfig config, const EGLint* attributes) = 0;
    // A surface whose pixels are those of a 16-bit DIB section.
    virtual EGLSurface CreatePixmapSurface(EGLDisplay display, EGLConfig config, HBITMAP bitmap,
                                           const EGLint* attributes) = 0;
    // An OpenGL ES 1 context.
    virtual EGLContext CreateContext(EGLDisplay display, EGLConfig config, EGLContext share,
                                     const EGLint* attributes) = 0;
    // Makes the context current on the surfaces (all none: releases the current one).
    virtual EGLBoolean MakeCurrent(EGLDisplay display, EGLSurface draw, EGLSurface read, EGLContext context) = 0;
    // Destroys a surface.
    virtual EGLBoolean DestroySurface(EGLDisplay display, EGLSurface surface) = 0;
    // Destroys a context.
    virtual EGLBoolean DestroyContext(EGLDisplay display, EGLContext context) = 0;
    // Presents a window surface.
    virtual EGLBoolean SwapBuffers(EGLDisplay display, EGLSurface surface) = 0;
    // Copies a surface into a 16-bit bitmap of its size.
    virtual EGLBoolean CopyBuffers(EGLDisplay display, EGLSurface surface, HBITMAP bitmap) = 0;
    // Waits for the drawing of the current context; a pixmap surface then holds it.
    virtual EGLBoolean WaitGL() = 0;
    // Loads a pixmap surface's bitmap into its buffer (nothing for other surfaces), so that GL
    // draws over what the bitmap holds; the surface's context must be current.
    virtual void LoadPixmap(EGLSurface surface) = 0;
    // The error of the last failed call of this thread, EGL_SUCCESS when none.
    virtual EGLint GetError() = 0;
};

// The installed EGL: the program's Mesa one unless a test installed another.
Egl& EglService();
// Installs egl (null: Mesa's again); returns the one installed before (null for Mesa's).
Egl* InstallEgl(Egl* egl);

}  // namespace plat
