/*
 * Serves EGL calls from plain fields instead of a driver. A test fills the list of configurations
 * and may name one call to fail; the calls then answer from these fields and record what they were
 * given for the test to inspect. Creating the object puts it in place of the installed EGL and
 * destroying it puts the earlier one back, so nested fakes have to end in reverse order of
 * creation.
 */
#include "platform/egl/EglFake.h"

namespace plat {

EglFake::EglFake() : anterior(InstallEgl(this)) {}

EglFake::~EglFake() { InstallEgl(anterior); }

EGLDisplay EglFake::GetDisplay(EGLNativeDisplayType)
{
    // Displays, surfaces and contexts all share the address of marca, which serves only as a
    // handle that is not null.
    return Falla("eglGetDisplay") ? EGL_NO_DISPLAY : static_cast<EGLDisplay>(&marca);
}

EGLBoolean EglFake::Initialize(EGLDisplay, EGLint*, EGLint*)
{
    if (Falla("eglInitialize")) return EGL_FALSE;
    // Counted only on success, so a failed call needs no Terminate to bring the count back to 0.
    ++initialized;
    return EGL_TRUE;
}

EGLBoolean EglFake::Terminate(EGLDisplay)
{
    --initialized;
    return EGL_TRUE;
}

// Answers the count alone; the array is left unfilled even when one is passed.
EGLBoolean EglFake::GetConfigs(EGLDisplay, EGLConfig*, EGLint, EGLint* n)
{
    if (Falla("eglGetConfigs")) return EGL_FALSE;
    *n = EGLint(configs.size());
    return EGL_TRUE;
}

EGLBoolean EglFake::ChooseConfig(EGLDisplay, const EGLint* attributes, EGLConfig* out, EGLint size, EGLint* n)
{
    // The list is recorded before the failure test, so it can be inspected even when this call is
    // the one that fails.
    chosen.clear();
    for (const EGLint* a = attributes; *a != EGL_NONE; ++a) chosen.push_back(*a);
    chosen.push_back(EGL_NONE);
    if (Falla("eglChooseConfig")) return EGL_FALSE;
    // The attributes filter nothing: configurations are handed out in list order up to size. A
    // handle is the index plus one, so the first configuration is 1 and not a null handle.
    EGLint k = 0;
    for (; k < size && k < EGLint(configs.size()); ++k)
        out[k] = reinterpret_cast<EGLConfig>(static_cast<intptr_t>(k + 1));
    *n = k;
    return EGL_TRUE;
}

EGLBoolean EglFake::GetConfigAttrib(EGLDisplay, EGLConfig config, EGLint attribute, EGLint* value)
{
    // Undoes the plus one; a null handle becomes -1 and is refused below.
    const intptr_t i = reinterpret_cast<intptr_t>(config) - 1;
    if (i < 0 || i >= intptr_t(configs.size())) return EGL_FALSE;
    const Config& c = configs[size_t(i)];
    switch (attribute) {
    case EGL_SURFACE_TYPE: *value = c.surface_type; break;
    case EGL_BUFFER_SIZE: *value = c.buffer; break;
    case EGL_RED_SIZE: *value = c.red; break;
    case EGL_GREEN_SIZE: *value = c.green; break;
    case EGL_BLUE_SIZE: *value = c.blue; break;
    case EGL_DEPTH_SIZE: *value = c.depth; break;
    default: return EGL_FALSE;
    }
    return EGL_TRUE;
}

EGLSurface EglFake::Superficie(const char* call, EGLConfig config)
{
    // Call and configuration are noted before the outcome is decided, so a failed creation leaves
    // its record too.
    surface_call = call;
    chosen_config = int(reinterpret_cast<intptr_t>(config) - 1);
    return Falla(call) ? EGL_NO_SURFACE : static_cast<EGLSurface>(&marca);
}

EGLSurface EglFake::CreateWindowSurface(EGLDisplay, EGLConfig config, HWND, const EGLint*)
{
    return Superficie("eglCreateWindowSurface", config);
}

EGLSurface EglFake::CreatePbufferSurface(EGLDisplay, EGLConfig config, const EGLint* attributes)
{
    pbuffer.clear();
    for (const EGLint* a = attributes; *a != EGL_NONE; ++a) pbuffer.push_back(*a);
    pbuffer.push_back(EGL_NONE);
    return Superficie("eglCreatePbufferSurface", config);
}

EGLSurface EglFake::CreatePixmapSurface(EGLDisplay, EGLConfig config, HBITMAP, const EGLint*)
{
    return Superficie("eglCreatePixmapSurface", config);
}

EGLContext EglFake::CreateContext(EGLDisplay, EGLConfig, EGLContext, const EGLint*)
{
    return Falla("eglCreateContext") ? EGL_NO_CONTEXT : static_cast<EGLContext>(&marca);
}

EGLBoolean EglFake::MakeCurrent(EGLDisplay, EGLSurface draw, EGLSurface, EGLContext)
{
    // Only binding a surface can fail; releasing the context with no surface succeeds even while
    // "eglMakeCurrent" is set to fail.
    return draw != EGL_NO_SURFACE && Falla("eglMakeCurrent") ? EGL_FALSE : EGL_TRUE;
}

EGLBoolean EglFake::DestroySurface(EGLDisplay, EGLSurface) { return EGL_TRUE; }
EGLBoolean EglFake::DestroyContext(EGLDisplay, EGLContext) { return EGL_TRUE; }
EGLBoolean EglFake::SwapBuffers(EGLDisplay, EGLSurface) { return EGL_TRUE; }
EGLBoolean EglFake::CopyBuffers(EGLDisplay, EGLSurface, HBITMAP) { return Falla("eglCopyBuffers") ? EGL_FALSE : EGL_TRUE; }
EGLBoolean EglFake::WaitGL() { return EGL_TRUE; }
void EglFake::LoadPixmap(EGLSurface) {}
// Depends on whether a failure is configured, not on whether that call has been made yet.
EGLint EglFake::GetError() { return failing.empty() ? EGL_SUCCESS : EGL_BAD_ALLOC; }

}  // namespace plat
