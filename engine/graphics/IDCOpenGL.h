// IDCOpenGL: the OpenGL ES 1 driver a drawing context owns while it draws through OpenGL; TLuz3D,
// the flat-shading light of the 3D drawing; TNieblaIG, the fog record. The driver wraps one EGL
// display, surface and context (platform/egl/Egl.h) and offers the drawing context and the 3D code
// its state, matrix, frame and primitive operations. The calls the drawing context and the
// moving-map context make are virtual so that tests can record them.
#pragma once

#include <EGL/egl.h>

#include <cstdint>
#include <vector>

#include "base/DString.h"
#include "base/TColoresIG.h"
#include "base/TMatriz.h"
#include "base/TRectIG.h"
#include "base/TSizeIG.h"
#include "graphics/TTexturaIG.h"
#include "platform/gdi/GdiTypes.h"

class TDibIG;
class TFuenteGL;

// Distance fog of the perspective view.
struct TNieblaIG {
    // Fog modes.
    enum Modo : int32_t { kExponencial = 0, kExponencial2 = 1, kLineal = 2 };

    int32_t modo = kLineal;                   // how the fog grows with the distance
    TColorIG color = TColoresIG::F_Gray();    // the colour far objects fade into
    double densidad = 0.35;                   // density of the exponential modes
    double inicio = 1.0;                      // distance where the linear fog starts
    double fin = 5.0;                         // distance where it is complete
};

// The light of the flat shading: ambient share, diffuse strength and the direction it comes from.
struct TLuz3D {
    TLuz3D();
    // The colour lit on a face of that normal (two_sided: faces turned away are lit as well).
    void Ilumina(TColorIG& colour, const vector3D& normal, bool two_sided) const;

    double ambiente = 0.2;  // share of the light every face gets
    double difusa = 1.2;    // strength of the directed light
    vector3D direccion;     // unit vector: azimuth -90 degrees, elevation 45
};

// One triangle of a polygon's cut, as three vertex indices.
struct TTrianguloIndices {
    int a, b, c;
};

// The cut of a polygon of n (x, y) 16-bit pairs into triangles (the driver's polygon filler,
// without GL): the triangles in drawing order; concave is set when a concave corner was met.
// Three vertices or fewer give one fan (0, 1, 2...) as triangles.
std::vector<TTrianguloIndices> Corta_Poligono(const int16_t* xy, int stride, int n, bool& concave);

class IDCOpenGL {
public:
    IDCOpenGL();
    IDCOpenGL(const IDCOpenGL&) = delete;
    IDCOpenGL& operator=(const IDCOpenGL&) = delete;
    // Releases EGL.
    virtual ~IDCOpenGL();

    // ---- Set-up and release.
    // Sets up EGL on a pixmap (kind 2: handle is a 16-bit DIB section) or pbuffer (kind 3: of
    // the client rectangle's size) surface, or on a window (kind 1, through SetWindow). bits is
    // the colour depth (-1: any). False with the reason in error; no text when OpenGL ES is absent.
    bool SetDC(void* handle, int* bits, TColorIG background, const TRectIG& client, int max_texture,
               DString& error, int kind);
    // Releases EGL, then sets up a window surface on window.
    bool SetWindow(plat::HWND window, int* bits, TColorIG background, const TRectIG& client, int max_texture,
                   DString& error);
    // Ends the context: queued deletions forgotten, surface, context and display released.
    void ReleaseEGL();
    // Whether OpenGL ES can be loaded (asked once per process).
    static bool OpenGL_Disponible();

    // ---- Frame and matrices.
    // Clears the frame and deletes the queued textures of this context.
    virtual void BeginFrame();
    // The viewport (0, 0, width, height).
    virtual void SetViewport(int width, int height);
    // The 2D pixel projection of the client rectangle (y_up: y grows upwards).
    virtual void Set2D(bool y_up);
    // glFrustumf of a vertical field of view in degrees.
    void SetPerspective(float fov_deg, float aspect, float near_plane, float far_plane);
    // Loads the model and projection matrices (multiply: onto the current ones; with_perspective:
    // the driver's own frustum of its field of view, near and far planes as well).
    virtual void SetMatrices(const TMatriz4& model, const TMatriz4& projection, bool multiply, bool with_perspective);
    // Pushes the model-view matrix.
    virtual void PushMatrix();
    // Pushes the model-view matrix, then multiplies m onto it.
    virtual void PushMatrix(const TMatriz4& m);
    // Pops the model-view matrix.
    virtual void PopMatrix();
    // Presents a window surface.
    virtual void SwapBuffers();
    // Waits until the queued drawing is done.
    virtual void Finish();
    // Copies the off-screen buffer into a bitmap; 0 on success, else the EGL error.
    virtual int CopyToBitmap(plat::HBITMAP bitmap);
    // Loads a pixmap surface's bitmap into the buffer, so that GL draws over its pixels.
    virtual void LoadPixmap();

    // ---- State.
    // The colour the next frame is cleared with.
    virtual void SetClearColor(const TColorIG& colour);
    // The current colour, alpha in the top byte (components / 256).
    virtual void SetColor(const TColorIG& colour);
    // Width of lines.
    virtual void SetLineWidth(double width);
    // Blending of source alpha over the destination on or off.
    virtual void SetBlend(bool on);
    // Switches the depth test.
    virtual void SetDepthTest(bool on);
    // Clears the depth buffer.
    void ClearDepth();
    // Writing into the depth buffer on or off.
    void SetDepthMask(bool on);
    // 0: no culling; positive: front faces culled; negative: back faces.
    void SetCullFace(int mode);
    // Switches the fog on with the record, or off.
    virtual void SetFog(bool on, const TNieblaIG& fog);
    // Texturing off.
    void DisableTexture();

    // ---- Primitives.
    // One line segment from a to b.
    virtual void Line3D(const vector3D& a, const vector3D& b);
    // One line strip through n points.
    virtual void Polyline3D(const vector3D* points, int n);
    // One triangle fan over n points in the current colour.
    virtual void Fan3D(const vector3D* points, int n);
    // One triangle fan over n points with (u, v) texture coordinates each, in white modulated by
    // the made texture (blended when it has alpha); texturing is ended afterwards.
    virtual void Fan3D_Textura(const vector3D* points, const vector2D* uv, int n, TTexturaIG& texture);
    // Two triangles (0, 1, 2) and (0, 2, 3) of four (x, y, z) 16-bit vertices.
    void DrawQuadShort(const int16_t* vertices);
    // n vertices of (x, y) 16-bit pairs drawn as primitive mode (GL's codes; 6 a triangle fan).
    virtual void DrawArraysShort(const int16_t* vertices, int n, int mode);
    // n vertices of three floats drawn as mode.
    virtual void DrawArrays(const float* vertices, int n, int mode);
    // n (x, y, z) 16-bit vertices with RGBA bytes each.
    void DrawArraysColored(const int16_t* vertices, const uint8_t* rgba, int n, int mode);
    // n (x, y, z) 16-bit vertices with (u, v) texture coordinates.
    void DrawArraysTextured(const int16_t* vertices, const float* uv, int n, int mode);
    // n (x, y, z) 16-bit vertices with texture coordinates and RGBA bytes.
    void DrawArraysColoredTextured(const int16_t* vertices, const float* uv, const uint8_t* rgba, int n, int mode);
    // Fills a polygon of n (x, y, z) 16-bit vertices (uv: their texture coordinates, or null);
    // true when a concave corner was met.
    bool Polygon(const int16_t* vertices, int n, const float* uv);
    // A sphere of 2n bands of 4n quads.
    void Esfera(const vector3D& centre, double radius, TColorIG colour, int n);
    // An ellipsoid of radii a, b, c (textured: no faces).
    void Elipsoide(const vector3D& centre, const vector3D& p1, const vector3D& p2, double a, double b, double c,
                   TColorIG colour, TTexturaIG* texture, int n);
    // A 16-sided cone frustum from base to tip (textured: no faces).
    void Cono(const vector3D& base, const vector3D& tip, double r0, double r1, TColorIG colour, TTexturaIG* texture);
    // The X, Y and Z axes from origin, length long.
    void DrawAxes(const vector3D& origin, double length);
    // r / 255, g / 255, b / 255.
    static void ColorToFloats(const TColorIG& colour, float out[3]);
    // The sphere point of latitude and longitude (radians).
    static vector3D SpherePoint(double lat, double lon, double r);
    // The ellipsoid point of latitude and longitude (radians).
    static vector3D EllipsoidPoint(double lat, double lon, double a, double b, double c);

    // ---- Textures.
    // Whether a rectangle is a texture's: both sides at least 16 and max halved zero or more times.
    static bool IsTextureSize(const TRectIG& r, int max);
    // Makes tex a texture of the source rectangle of image (null: all of it) at bpp (-1: the
    // display's depth): uploaded directly when the rectangle is a texture size, else resampled
    // into a power-of-two square. False with the reason in error.
    bool CreaTextura(TDibIG& image, const TRectIG* source, TTexturaIG& tex, int bpp, DString& error,
                     bool prepare_mipmaps);
    // Gives a power-of-two image its own texture of this context (free_pixels: the pixels go
    // after the upload; keep_alpha: its alpha plane is kept). False for another image.
    bool CreaTexturaDib(TDibIG& image, bool free_pixels, bool keep_alpha);
    // Binds the image's own texture, made or re-made for this context as needed (blend: alpha
    // blending for images with alpha). False when it has none.
    bool Activa_Textura(TDibIG& image, bool free_pixels, bool blend);
    // Draws the source rectangle of image onto the destination rectangle.
    bool DrawImage(const TRectIG& dst, const TRectIG& src, TDibIG& image);
    // Draws the source rectangle's corners through a 2D matrix.
    bool DrawImageTransformed(const TRectIG& dst, const TRectIG& src, TDibIG& image, const TMatriz3& m);
    // The waypoint flag: a pole and the image as a banner, at a position, size and angle.
    void DrawFlag(const vector3D& position, double size, double angle, TDibIG& image);
    // Ends drawing with a texture record: texturing off (and for an alpha texture blending off,
    // depth test on).
    void DesactivaTextura(TTexturaIG& texture);
    // Texture coordinates 0..1 address the quadtree tile at depth levels (1..20) whose row bits
    // are a's and column bits b's.
    void PushTextureTile(int levels, int a, int b);
    // Ends PushTextureTile of that many levels.
    void PopTextureTile(int levels);

    // ---- Text (texture font).
    // The driver's font, made and loaded ("verdana") on first use; a failed load is not retried.
    TFuenteGL* GetFont();
    // The text's size in the font, 100 x 16 without a font.
    TSizeIG GetTextExtent(const char* text);
    // Draws text from the position's x and y downwards, in the text colour.
    void TextOut(const vector3D& position, const char* text);

    // The context serial of this driver's context (0 before set-up).
    uint32_t Serial() const { return serial; }
    // Whether a context is set up.
    bool Activo() const { return contexto != EGL_NO_CONTEXT; }
    // The surface kind.
    int Tipo() const { return tipo; }
    // The native handle given at set-up.
    void* Nativo() const { return nativo; }
    // The client rectangle.
    const TRectIG& Cliente() const { return cliente; }
    // The next context serial the process hands out.
    static uint32_t Siguiente_Serial();

    TRectIG cliente;             // client rectangle; the viewport is (0, 0, right, bottom)
    TLuz3D luz;                  // flat-shading light
    bool perspectiva = false;    // the frame shows the 3D view
    int32_t tipo = 1;            // 1 window, 2 pixmap, 3 pbuffer surface
    double fov = 60.0;           // vertical field of view, degrees
    double cerca = 0.01;         // near plane
    double lejos = 1000.0;       // far plane
    void* nativo = nullptr;      // the window, the bitmap or the device context of the set-up
    uint32_t serial = 0;         // context serial
    TMatriz4 modelo;             // last model matrix given to SetMatrices
    int32_t max_textura = 0;     // largest texture side (0 or less: GL's limit)
    int32_t textura_activa = -1; // GL texture last bound, -1 for none
    TColorIG color_texto;        // colour of TextOut

protected:
    // The set-up of SetDC; stage is the stage reached.
    bool Prepara(void* handle, int* bits, TColorIG background, const TRectIG& client, int max_texture,
                 DString& error, int kind, int& stage);
    // Loads a picture whose sides are not powers of two into the blit texture: a power-of-two
    // RGBA copy padded with transparent texels, bound and blended; false without pixels. w and h
    // become the padded sides, by which texture coordinates are divided.
    bool Carga_Blit(const TDibIG& image, float& w, float& h);
    // Sets vertex pointer of 3 floats and draws.
    void Dibuja_Floats(const vector3D* points, int n, int mode);

    TTexturaIG blit;                        // the texture of pictures that are not powers of two
    TFuenteGL* fuente = nullptr;            // texture font, made on first text use
    bool fuente_leida = false;              // the font was made (loaded or not: not retried)
    EGLDisplay pantalla = EGL_NO_DISPLAY;  // EGL display
    EGLSurface superficie = EGL_NO_SURFACE; // EGL surface
    EGLContext contexto = EGL_NO_CONTEXT;   // EGL context
};
