// The drawing context's OpenGL switch: a paint in mode 2 gets a driver on the back buffer's
// bitmap, kept while the size stays; a failed set-up leaves the paint to the rasteriser.
#include <gtest/gtest.h>

#include "graphics/IDCOpenGL.h"
#include "graphics/IDCPrueba.h"
#include "graphics/TImagenIG.h"
#include "platform/egl/EglFake.h"
#include "platform/gdi/Gdi.h"

namespace {

class Contexto : public IDCPrueba {
public:
    using IDCPrueba::IDCPrueba;
    IDCOpenGL* Driver() const { return opengl; }
};

TEST(CreaDriver, ModeTwoDrawsOnTheBackBufferAndKeepsTheDriver)
{
    plat::HWND ventana = plat::CreateHeadlessWindow(48, 32);
    ASSERT_NE(ventana, nullptr);
    plat::HDC dc = plat::GetDC(ventana);
    Contexto c(48, 32);
    c.BeginPaintDBuffer(dc, ventana, 2);
    IDCOpenGL* d = c.Driver();
    ASSERT_NE(d, nullptr) << "no OpenGL ES 1 on Mesa";
    EXPECT_EQ(d->Tipo(), 2);
    EXPECT_EQ(d->Nativo(), c.Back_Buffer()->bitmap.hbmp);
    EXPECT_EQ(IDC::GetOpenGL_Mode(), 2);
    c.EndPaintDBuffer();
    c.BeginPaintDBuffer(dc, ventana, 2);
    EXPECT_EQ(c.Driver(), d) << "same size: the driver stays";
    c.EndPaintDBuffer();
    plat::ReleaseDC(ventana, dc);
    plat::DestroyWindow(ventana);
}

TEST(CreaDriver, AFailedSetUpLeavesNoDriver)
{
    plat::EglFake egl;
    egl.failing = "eglInitialize";
    plat::HWND ventana = plat::CreateHeadlessWindow(48, 32);
    plat::HDC dc = plat::GetDC(ventana);
    Contexto c(48, 32);
    c.BeginPaintDBuffer(dc, ventana, 4);
    EXPECT_EQ(c.Driver(), nullptr) << "the paint goes on with the rasteriser";
    EXPECT_EQ(IDC::GetOpenGL_Mode(), 3);
    c.EndPaintDBuffer();
    plat::ReleaseDC(ventana, dc);
    plat::DestroyWindow(ventana);
}

}  // namespace
