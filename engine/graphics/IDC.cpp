/*
 * Moves one drawing surface between a window's device, memory images and metafiles by stacking
 * painting levels. BeginPaint saves the current device context in pila_dc and EndPaint brings it
 * back, so the calls must be paired. A double-buffered paint opens two levels, the outer on the
 * target and the inner on back_buffer; EndPaintDBuffer closes the inner one, copies the image and
 * closes the outer. An OpenGL driver can join such a paint, and its surface kind, modo_opengl, is
 * shared by all contexts.
 */
#include "graphics/IDC.h"

#include <algorithm>
#include <climits>

#include "base/DString.h"
#include "base/RegistraComun.h"
#include "base/TContadoresIG.h"
#include "graphics/DibIG.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/TAdvRenderizer.h"
#include "graphics/TMetafileIG.h"
#include "graphics/TRegionIG.h"
#include "platform/gdi/Gdi.h"

const int IDC::charset_idc = plat::DEFAULT_CHARSET;
int IDC::modo_opengl = 2;
int IDC::num_errores_swap = 0;

namespace {

// Copies of the back buffer that fail are logged while the count stays below this.
constexpr int kMaxErroresSwapLog = 100;

// A scratch buffer of at least n elements: the buffer kept when it holds n, else a new one of
// n + 10 value-initialised elements (n taken within 0..INT_MAX - 10), its capacity recorded.
template <class T>
T* Buffer_Con_Holgura(T*& buffer, int32_t& capacidad, int n)
{
    // Growing drops the old contents and frees the old block, so pointers from an earlier call
    // become invalid. Asking for 20 makes room for 30; a later 25 reuses it, while 31 allocates
    // 41.
    if (buffer && n > capacidad) {
        delete[] buffer;
        buffer = nullptr;
    }
    if (buffer == nullptr) {
        // Clamping before the addition keeps n + 10 from overflowing, and a negative n still
        // yields 10 elements.
        capacidad = std::min(std::max(n, 0), INT_MAX - 10) + 10;
        buffer = new T[static_cast<size_t>(capacidad)]();
    }
    return buffer;
}

}  // namespace

IDC::IDC() : etiquetas(10, 10), pila_dc(10, 10) { InitNULL(); }

IDC::~IDC() { Cerrar(); }

// Overwrites the pointers without freeing anything, so it may run only on a new object or after
// Cerrar has released what they held.
void IDC::InitNULL()
{
    factor = 1;
    over1 = nullptr;
    punto_actual_d = vector2D();
    estilo_pen_ext = 0;
    punto_actual = TPointIG();
    color_brush = color_pen = estilo_pen = ancho_pen = -1;
    hdc = hdc_bound = nullptr;
    hwnd = nullptr;
    pen_previo = brush_previo = font_previo = nullptr;
    pen_sel = nullptr;
    brush_sel = nullptr;
    font_sel = nullptr;
    pen_propio = nullptr;
    brush_propio = nullptr;
    font_propio = nullptr;
    opengl = nullptr;
    opengl_activo = 0;
    opengl_flag2 = 0;
    back_buffer = nullptr;
    buffer_points = nullptr;
    buffer_aux = nullptr;
    buffer_points3d = nullptr;
    cap_points = cap_aux = cap_points3d = 0;
    renderizador = nullptr;
    contador_tick = 0;
}

void IDC::Cerrar()
{
    Borra_Over1();
    delete opengl;
    opengl = nullptr;
    delete back_buffer;
    back_buffer = nullptr;
    // The rasteriser belongs to the image just deleted, so the pointer must not outlive it.
    renderizador = nullptr;
    // The device gets its own objects back while hdc is still valid, which means before ReleaseDC.
    RestoreFont();
    RestorePen();
    RestoreBrush();
    // Only a context obtained from a window is released here; one passed to Set_hDC has no hwnd
    // and stays with its giver.
    if (hdc && hwnd) {
        plat::ReleaseDC(hwnd, hdc);
        hwnd = nullptr;
        hdc = nullptr;
    }
    delete[] buffer_points;
    delete[] buffer_aux;
    delete[] buffer_points3d;
    etiquetas.Vacia(true);
    pila_dc.Vacia(true);
    // Nulls the freed pointers, so the destructor can run Cerrar again after an explicit call.
    InitNULL();
}

void IDC::Set_hDC(plat::HDC h) { hdc = hdc_bound = h; }

void IDC::Set_hDC_WIN(plat::HWND window)
{
    hwnd = window;
    hdc = hdc_bound = plat::GetDC(window);
}

bool IDC::IsPrinter() const { return plat::GetDeviceCaps(hdc, plat::TECHNOLOGY) == plat::DT_RASPRINTER; }

double IDC::Get_PPMM() const
{
    // At 96 pixels per inch on both axes this gives 96 and a result of about 3.78 pixels per
    // millimetre.
    const int ppp = (plat::GetDeviceCaps(hdc, plat::LOGPIXELSX) + plat::GetDeviceCaps(hdc, plat::LOGPIXELSY)) / 2;
    return ppp * 0.03937007874015748;
}

void IDC::GetIDCResourcesS(DString& out)
{
    out << "(" << int(TContadoresIG::fonts) << "+" << 0 << "+" << int(TContadoresIG::pens) << "+"
        << int(TContadoresIG::brushes);
}

// ---- Painting levels ----

void IDC::BeginPaint(plat::HDC h)
{
    // The restores come before hdc changes, because the selected objects belong to the device
    // being left.
    RestorePen();
    RestoreBrush();
    RestoreFont();
    ClearLabels();
    pila_dc.Insert(hdc);
    hdc = h;
}

void IDC::BeginPaint(TImagenIG& image)
{
    BeginPaint(image.RetornaHDC());
    renderizador = image.renderizador;
}

void IDC::EndPaint()
{
    renderizador = nullptr;
    RestorePen();
    RestoreBrush();
    RestoreFont();
    ClearLabels();
    const int ultimo = pila_dc.Num() - 1;
    hdc = pila_dc[ultimo];
    pila_dc.Elimina(ultimo);
}

void IDC::RestoreAll()
{
    RestorePen();
    RestoreBrush();
    RestoreFont();
    ClearLabels();
}

void IDC::Swap(IDC& other, bool)
{
    // The devices change hands but the records of selected pens, brushes and fonts do not, so both
    // sides must deselect first.
    RestoreAll();
    other.RestoreAll();
    std::swap(opengl, other.opengl);
    std::swap(opengl_activo, other.opengl_activo);
    std::swap(opengl_flag2, other.opengl_flag2);
    std::swap(hdc, other.hdc);
    std::swap(back_buffer, other.back_buffer);
    std::swap(renderizador, other.renderizador);
    std::swap(factor, other.factor);
}

void IDC::Graba_en_Metafile(TMetafileIG& m) { BeginPaint(m.hdc); }

void IDC::Fin_Grabacion_Metafile(TMetafileIG&) { EndPaint(); }

// ---- Double buffer ----

void IDC::BeginPaintDBuffer(plat::HDC h, plat::HWND window, int mode)
{
    BeginPaint(h);
    const TRectIG r = GetClientRect();
    BeginPaintDib(r, window, -1, 0);
    if (mode >= 2 && mode <= 4) Crea_OpenGl_Driver(mode, window);
}

void IDC::EndPaintDBuffer(TRectIG* area)
{
    // With surface kind 1 the driver draws on the window itself, so swapping its buffers shows the
    // frame and no back buffer copy is made. Both levels still have to be closed.
    if (opengl && opengl_activo && modo_opengl == 1) {
        opengl->SwapBuffers();
        opengl_activo = 0;
        EndPaint();
        EndPaint();
        renderizador = nullptr;
        return;
    }
    EndPaint();
    // The target is current again here, and a clip region left on it would cut the copy.
    Fin_SelectClipRgn();
    if (back_buffer) Repon_Imagen(*back_buffer, area ? *area : back_buffer->rect);
    EndPaint();
    renderizador = nullptr;
}

bool IDC::BeginPaintDib(const TRectIG& area, plat::HWND, int bits, int)
{
    if (bits == -1) bits = 16;
    if (back_buffer == nullptr) back_buffer = new TImagenIG;
    // The height top - bottom is negative: the image is stored top-down.
    const bool ok = back_buffer->CreaCompatibleSiCambia(area.right - area.left, area.top - area.bottom, bits, 0);
    // Remembered as the default destination when EndPaintDBuffer gets no area.
    back_buffer->rect = area;
    BeginPaint(*back_buffer);
    return ok;
}

bool IDC::EndPaintDib(TDibIG& image, bool flag)
{
    if (back_buffer == nullptr) return false;
    // Ending the level first leaves the image's device and detaches its rasteriser before the
    // image is used and deleted.
    EndPaint();
    const bool ok = image.Crea_de_Bitmap(back_buffer->bitmap, false, flag);
    delete back_buffer;  // its rasteriser goes with it
    back_buffer = nullptr;
    return ok;
}

bool IDC::EndPaintDib(IDC& target, TRectIG& area)
{
    if (back_buffer == nullptr) return false;
    EndPaint();
    const bool ok = target.Repon_Imagen(*back_buffer, area);
    delete back_buffer;
    back_buffer = nullptr;
    return ok;
}

bool IDC::Repon_Imagen(const TImagenIG& image, const TRectIG& area)
{
    if (!image.Existe()) return false;
    if (plat::BitBlt(hdc, area.left, area.top, area.Width(), area.Height(), image.RetornaHDC(), 0, 0, plat::SRCCOPY))
        return true;
    // The failed frame is marked with its diagonal.
    plat::MoveToEx(hdc, area.left, area.top, nullptr);
    plat::LineTo(hdc, area.right, area.bottom);
    if (++num_errores_swap < kMaxErroresSwapLog) RegistraComun("Error in win32 BltBlt buffer swap", false);
    return false;
}

void IDC::Grava_Imangen(TImagenIG& image, const TRectIG& area)
{
    // Keeping the rectangle in the image lets the one-argument Repon_Imagen put the pixels back
    // where they came from.
    image.rect = area;
    image.rect.Normalize();
    const int w = image.rect.Width(), h = image.rect.Height();
    image.CreaCompatible(hdc, w, h);
    plat::BitBlt(image.RetornaHDC(), 0, 0, w, h, hdc, image.rect.left, image.rect.top, plat::SRCCOPY);
}

TRectIG IDC::GetClientRect() const
{
    int w = 0, h = 0;
    if (!Obten_Tamany_View(w, h) && renderizador) return TRectIG(0, 0, renderizador->ancho, renderizador->alto);
    return TRectIG(0, 0, w, h);
}

bool IDC::Punto_Visible(TPointIG& p, double margin) const
{
    // Points exactly margin away still count as visible: with margin 5 and a view 100 wide, x from
    // -5 to 105 passes and 106 fails.
    if (p.x + margin < 0 || p.y + margin < 0) return false;
    int w = 0, h = 0;
    Obten_Tamany_View(w, h);
    return !(p.x - margin > w || p.y - margin > h);
}

// ---- OpenGL ----

void IDC::Crea_OpenGl_Driver(int mode, plat::HWND window)
{
    // The caller's mode is not the surface kind: 2 stays 2, 3 becomes 1 and 4 becomes 3.
    switch (mode) {
    case 2: modo_opengl = 2; break;
    case 3: modo_opengl = 1; break;
    case 4: modo_opengl = 3; break;
    default: return;
    }
    const TRectIG r = GetClientRect();
    void* destino = hdc;
    if (modo_opengl == 2) destino = back_buffer ? back_buffer->bitmap.hbmp : nullptr;
    // A driver of type 2 is bound to one native surface, so it is rebuilt when that surface
    // changes, for example when the back buffer gets another bitmap.
    if (opengl && opengl->Tipo() == 2 && opengl->Nativo() != destino) {
        delete opengl;
        opengl = nullptr;
    }
    if (opengl) {
        const TRectIG& c = opengl->Cliente();
        // Comparing right and bottom is enough while the client rectangle starts at (0, 0); an
        // unchanged size keeps the viewport.
        if (c.right != r.right || c.bottom != r.bottom) {
            opengl->SetViewport(r.right, r.bottom);
            opengl->PopMatrix();
            opengl->Set2D(false);
        }
        opengl->BeginFrame();
        return;
    }
    IDCOpenGL* d = new IDCOpenGL;
    opengl_flag2 = 0;
    DString error;
    // Kind 2 draws into the back buffer's bitmap, which BeginPaintDBuffer makes with 16 bits.
    int bits = modo_opengl == 2 ? 16 : -1;
    const bool ok = modo_opengl == 1 ? d->SetWindow(window, &bits, TColorIG(), r, 1024, error)
                                     : d->SetDC(destino, &bits, TColorIG(), r, 1024, error, modo_opengl);
    if (!ok) {
        // A driver without a context draws nothing: the paint goes on with the rasteriser.
        if (error.strlen() > 0) RegistraComun(error.c_str(), true);
        delete d;
        return;
    }
    opengl = d;
    opengl->SetDepthTest(false);
    opengl->Set2D(false);
    // A new driver starts inactive, so OpenGL_Activo stays false and drawing keeps to the
    // rasteriser or the device until the flag is set.
    opengl_activo = 0;
    opengl->BeginFrame();
}

void IDC::Flush()
{
    if (OpenGL_Activo()) opengl->Finish();
}

void IDC::SwapOpenGL_To_Rasterizer()
{
    // Only kind 3 has a separate off-screen buffer whose pixels must be brought into the bitmap.
    if (modo_opengl == 3 && opengl != nullptr && back_buffer != nullptr) opengl->CopyToBitmap(back_buffer->bitmap.hbmp);
}

bool IDC::AdvRenderizer_Enabled() const { return (opengl != nullptr && opengl_activo) || renderizador != nullptr; }

int IDC::SetHalftoneMode(bool on)
{
    if (renderizador == nullptr) return 0;
    renderizador->halftone = on ? 1 : 0;
    return 1;
}

// ---- Clipping ----

void IDC::SelectClipRect(const TRectIG& r)
{
    // The rasteriser keeps its own clip rectangle, so it has to be told as well as the device.
    if (renderizador) renderizador->SelectClipRect(r);
    plat::HRGN region = plat::CreateRectRgn(r.left, r.top, r.right, r.bottom);
    plat::SelectClipRgn(hdc, region);
    // The device works with its own copy of the region, so the handle can be deleted at once.
    plat::DeleteObject(region);
}

void IDC::SelectClipRgn(TRegionIG& region) { plat::SelectClipRgn(hdc, region.hrgn); }

void IDC::Fin_SelectClipRgn()
{
    if (renderizador) renderizador->Fin_SelectClipRgn();
    if (hdc) plat::SelectClipRgn(hdc, nullptr);
}

// ---- Overlay layer ----

void IDC::Init_Over1()
{
    // Frees an earlier record, so repeated calls do not leak.
    Borra_Over1();
    over1 = new TOver1IG{nullptr, 0};
    BeginPaint(over1->hdc);
    // In this mode drawing the same shape twice restores the pixels beneath it.
    plat::SetROP2(hdc, plat::R2_NOTXORPEN);
}

void IDC::Init_Over1(TMetafileIG& m)
{
    BeginPaint(m.hdc);
    plat::SetROP2(hdc, plat::R2_NOTXORPEN);
}

void IDC::Fin_Over1()
{
    // The pen mode belongs to the overlay's device, so it is reset before EndPaint switches away.
    // The over1 record stays until Borra_Over1.
    plat::SetROP2(hdc, plat::R2_COPYPEN);
    EndPaint();
}

void IDC::Fin_Over1(TMetafileIG&) { Fin_Over1(); }

void IDC::Deletea_Over1() { Borra_Over1(); }

void IDC::Borra_Over1()
{
    delete over1;
    over1 = nullptr;
}

// ---- Scratch buffers ----

TPointIG* IDC::SetBufferPoints(int n) { return Buffer_Con_Holgura(buffer_points, cap_points, n); }

// Each buffer has its own capacity, so points, bytes and space points can be in use together; only
// a larger request for the same kind invalidates its pointer.
char* IDC::SetBufferAuxW(int n) { return Buffer_Con_Holgura(buffer_aux, cap_aux, n); }

vector3D* IDC::SetBufferPointsW(int n) { return Buffer_Con_Holgura(buffer_points3d, cap_points3d, n); }
