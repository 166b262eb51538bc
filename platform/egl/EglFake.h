// A stand-in EGL for tests: it serves a chosen list of configurations, fails one chosen call and
// records the attribute list and surface asked for. Its handles are not Mesa's: GL calls made
// while it is installed reach no context and draw nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/egl/Egl.h"

namespace plat {

class EglFake : public Egl {
public:
    // One configuration served: the attributes the driver asks of it.
    struct Config {
        EGLint surface_type, buffer, red, green, blue, depth;
    };

    // Installs itself; the one installed before comes back when it is destroyed.
    EglFake();
    ~EglFake() override;

    std::vector<Config> configs;   // what ChooseConfig answers, in order
    std::string failing;           // the call to fail ("eglInitialize", ...), empty for none
    std::vector<EGLint> chosen;    // the last attribute list given to ChooseConfig, with EGL_NONE
    int chosen_config = -1;        // the index of the config surfaces and contexts were made with
    std::string surface_call;      // the last surface-creating call
    std::vector<EGLint> pbuffer;   // the attribute list of the last pbuffer
    int initialized = 0;           // Initialize calls minus Terminate calls

    EGLDisplay GetDisplay(EGLNativeDisplayType id) override;
    EGLBoolean Initialize(EGLDisplay display, EGLint* major, EGLint* minor) override;
    EGLBoolean Terminate(EGLDisplay display) override;
    EGLBoolean GetConfigs(EGLDisplay display, EGLConfig* configs, EGLint size, EGLint* n) override;
    EGLBoolean ChooseConfig(EGLDisplay display, const EGLint* attributes, EGLConfig* configs, EGLint size,
                            EGLint* n) override;
    EGLBoolean GetConfigAttrib(EGLDisplay display, EGLConfig config, EGLint attribute, EGLint* value) override;
    EGLSurface CreateWindowSurface(EGLDisplay display, EGLConfig config, HWND window, const EGLint* a) override;
    EGLSurface CreatePbufferSurface(EGLDisplay display, EGLConfig config, const EGLint* attributes) override;
    EGLSurface CreatePixmapSurface(EGLDisplay display, EGLConfig config, HBITMAP bitmap, const EGLint* a) override;
    EGLContext CreateContext(EGLDisplay display, EGLConfig config, EGLContext share, const EGLint* a) override;
    EGLBoolean MakeCurrent(EGLDisplay display, EGLSurface draw, EGLSurface read, EGLContext context) override;
    EGLBoolean DestroySurface(EGLDisplay display, EGLSurface surface) override;
    EGLBoolean DestroyContext(EGLDisplay display, EGLContext context) override;
    EGLBoolean SwapBuffers(EGLDisplay display, EGLSurface surface) override;
    EGLBoolean CopyBuffers(EGLDisplay display, EGLSurface surface, HBITMAP bitmap) override;
    EGLBoolean WaitGL() override;
    void LoadPixmap(EGLSurface surface) override;
    EGLint GetError() override;

private:
    // Whether call is the one to fail.
    bool Falla(const char* call) const { return failing == call; }
    // A surface handle for the config, or none when call is to fail.
    EGLSurface Superficie(const char* call, EGLConfig config);

    Egl* anterior;
    int marca = 0;  // the object the handles point into
};

}  // namespace plat
