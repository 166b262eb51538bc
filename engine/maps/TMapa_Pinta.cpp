// Painting a calibrated map into a coordinate drawing context: its image warped from pixels to
// the screen through the map's transformation and the change from the map projection to the
// view projection, the other elements of its submap holder, its frame, and whether it covers
// the whole view.
#include <algorithm>
#include <cmath>
#include <memory>

#include "base/TConfig.h"
#include "base/TRectIGd.h"
#include "geodesy/TProyeccionVirtual.h"
#include "graphics/DibIGformat.h"
#include "graphics/IDCcoord.h"
#include "graphics/TParamsSubTDib.h"
#include "maps/TMapa.h"

namespace {

// Below this angle (radians) a map stands upright on the screen.
constexpr double kRotacionMinima = 0.001;
// The frame colours of marked maps.
constexpr uint32_t kRojoClaro = 0x8080FF;
constexpr uint32_t kAzulClaro = 0xFF8080;

// The zone reader's hook: the map it paints.
void Progreso_Mapa(void* context, double fraction)
{
    // Pinta_Raster stores its own `this` as the context beside this hook, so the cast gets back
    // the pointer type that went in.
    static_cast<TMapa*>(context)->Progreso_Zona(fraction);
}

// The bounding box of points.
TRectIG Caja(const TPointIG* p, int n)
{
    // Starting at the first point rather than at zero keeps the origin out of the box, so n must
    // be at least 1. Points (5, 9) and (2, 12) give left 2, top 9, right 5, bottom 12.
    TRectIG r(p[0].x, p[0].y, p[0].x, p[0].y);
    for (int i = 1; i < n; ++i) {
        r.left = std::min(r.left, p[i].x);
        r.top = std::min(r.top, p[i].y);
        r.right = std::max(r.right, p[i].x);
        r.bottom = std::max(r.bottom, p[i].y);
    }
    return r;
}

}  // namespace

// Gives the image corners on the screen, from the top left through the top right and bottom right
// to the bottom left. The margin pushes them outwards in image pixels: a 100 x 50 image with
// margin 10 starts at (-10, -10) and ends its diagonal at (110, 60). On false, out may be only
// partly filled.
bool TMapa::Esquinas_Pantalla(IDCcoord& dc, TPointIG out[4], int margin) const
{
    const double m = margin, w = ancho, h = alto;
    const vector2D esquinas[4] = {{-m, -m}, {w + m, -m}, {w + m, h + m}, {-m, h + m}};
    for (int i = 0; i < 4; ++i) {
        TPuntoCoord c;
        if (!Pixel_a_Coords(esquinas[i], c) || !dc.cvar_Punto(c, out[i])) return false;
    }
    return true;
}

bool TMapa::Pantalla_a_Pixeles(IDCcoord& dc, const TPointIG points[4], vector2D pixels[4]) const
{
    for (int i = 0; i < 4; ++i)
        if (!Pantalla_a_Pixel(dc, points[i], pixels[i])) return false;
    return true;
}

// Takes the direction of the image's top edge on the screen, in radians. Zero also stands for
// corners that could not be converted, so callers cannot tell that case from an upright map.
double TMapa::Rotacion_Pantalla(IDCcoord& dc) const
{
    TPointIG e[4];
    if (!Esquinas_Pantalla(dc, e, 0)) return 0;
    const double dx = double(e[1].x) - e[0].x, dy = double(e[1].y) - e[0].y;
    if (std::fabs(dx) < 0.0001 && std::fabs(dy) < 0.0001) return 0;
    const double a = std::atan2(dy, dx);
    // A top edge running 1000 across and 1 down gives just under 0.001 and counts as upright; 2
    // down is kept as a rotation.
    return std::fabs(a) < kRotacionMinima ? 0 : a;
}

// Takes the four ground corners of the view back through its projection to coordinates, and from
// there to image pixels. False outside mode 2, without a projection or with an empty ground
// rectangle; Rect_Zona then falls back to the screen corners. The pixels are not clipped and may
// lie outside the image.
bool TMapa::Poligono_Vista_Pixeles(IDCcoord& dc, vector2D pixels[4]) const
{
    const TProyeccion* vista = dc.Proyeccion();
    const TRectIGd& suelo = dc.rect_mundo_ajustado;
    if (dc.modo != 2 || vista == nullptr || !(suelo.right > suelo.left && suelo.top != suelo.bottom)) return false;
    for (int i = 0; i < 4; ++i) {
        TPuntoCoord c;
        if (!vista->Proy2D_a_Coord(dc.quad_ajustado[i], c, -1) || !Coords_a_Pixel(c, pixels[i])) return false;
    }
    return true;
}

bool TMapa::Rect_Zona(IDCcoord& dc, TRectIG& source, TRectIG& destination) const
{
    // The perspective view's ground polygon: the zone is the part of the image under it.
    vector2D poligono[4];
    if (Poligono_Vista_Pixeles(dc, poligono)) {
        double l = poligono[0].x, t = poligono[0].y, r = l, b = t;
        for (const vector2D& v : poligono) {
            l = std::min(l, v.x);
            t = std::min(t, v.y);
            r = std::max(r, v.x);
            b = std::max(b, v.y);
        }
        // Rounding outwards keeps partly covered pixels: 10.2 to 20.7 becomes 10 to 21.
        source = TRectIG(int(std::floor(l)), int(std::floor(t)), int(std::ceil(r)), int(std::ceil(b)));
        destination = dc.GetClientRect();
        return true;
    }
    const int w = ancho, h = std::abs(alto);
    if (w < 0 || h <= 0) return false;
    const bool avanzado = dc.AdvRenderizer_Enabled();
    TPointIG p[4];
    TPuntoCoord c;
    // Opposite corners come first, so the first two are enough for the box when the advanced
    // renderer is off; with it on, all four count, because the image may be turned.
    const vector2D pixeles[4] = {{0, 0}, {double(w), double(h)}, {double(w), 0}, {0, double(h)}};
    const int n = avanzado ? 4 : 2;
    for (int i = 0; i < n; ++i)
        if (!Pixel_a_Coords(pixeles[i], c) || !dc.cvar_Punto(c, p[i])) return false;
    destination = Caja(p, n);
    // In the 3D view the sky above the horizon shows no map.
    const bool tres_d = dc.modo == 2;
    TRectIG vista = dc.GetClientRect();
    // The horizon row is held inside the client area: with rows 0 to 600, a horizon at 200 gives
    // 200, one at -50 gives 0 and one at 700 gives 600, which leaves no height.
    if (tres_d) vista.top = std::min(vista.bottom, std::max(vista.top, int(dc.fila_horizonte)));
    const TPointIG esquinas[4] = {{vista.left, vista.top}, {vista.right, vista.top}, {vista.right, vista.bottom},
                                  {vista.left, vista.bottom}};
    vector2D px[4];
    if (!Pantalla_a_Pixeles(dc, esquinas, px)) return false;
    double l = px[0].x, t = px[0].y, r = px[0].x, b = px[0].y;
    for (const vector2D& v : px) {
        l = std::min(l, v.x);
        t = std::min(t, v.y);
        r = std::max(r, v.x);
        b = std::max(b, v.y);
    }
    // The view's corners may fall outside the image, so the zone is cut to it: on an image 1000
    // wide, -50 to 400.3 becomes 0 to 400.3, then 0 to 401 after rounding.
    l = std::max(l, 0.0);
    t = std::max(t, 0.0);
    r = std::min(r, double(w));
    b = std::min(b, double(h));
    // The negated form also rejects bounds that are not numbers, before they are converted to int.
    if (!(l < r && t < b)) return false;
    source = TRectIG(int(std::floor(l)), int(std::floor(t)), int(std::ceil(r)), int(std::ceil(b)));
    const bool en_vista = destination.right > vista.left && destination.left < vista.right &&
                          destination.bottom > vista.top && destination.top < vista.bottom;
    // In mode 2 the box of the image corners does not decide; a non-empty source zone is enough.
    return tres_d || en_vista;
}

bool TMapa::Rect_Proyectado(TRectIGd& rect)
{
    // The calibration is prepared on first use, so callers may rely on proyeccion and
    // pixel_a_coords once this has returned true.
    if (proyeccion.Vacia()) {
        DString error;
        if (!Prepara_Calibracion(error) || !Calcula_Matriz()) return false;
    }
    const vector2D a = pixel_a_coords * vector2D(0, 0) - offset;
    // The calibration matrix takes rows as negative y, hence the minus sign; Matriz_Pixel_Mundo
    // does the same with its mirror matrix. The offset is taken off in both places and must stay
    // consistent between them.
    const vector2D b = pixel_a_coords * vector2D(double(ancho), -double(std::abs(alto))) - offset;
    rect = TRectIGd::TRectIGd_Puntos(a, b);
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
}

bool TMapa::Matriz_Pixel_Pantalla(IDCcoord& dc, TMatriz3& out)
{
    TMatriz3 mundo;
    if (!Matriz_Pixel_Mundo(dc, mundo)) return false;
    TPar_Matriz2D par;
    dc.Get_Matriz2D(par);
    // The right factor acts first: image pixel to the view's projection plane, then to the screen.
    out = par.m.Multiply(mundo);
    return true;
}

bool TMapa::Matriz_Pixel_Dispositivo3D(IDCcoord& dc, TMatriz4& out)
{
    TMatriz3 mundo;
    if (!Matriz_Pixel_Mundo(dc, mundo)) return false;
    // The plane chain on the ground (z = 0) of the spatial matrix.
    TMatriz4 suelo;
    // The plane matrix keeps its translation in column 2, the spatial one in column 3. Only the
    // first two rows are carried over, so the chain is treated as affine.
    for (int i = 0; i < 2; ++i) {
        suelo.m[i][0] = mundo.m[i][0];
        suelo.m[i][1] = mundo.m[i][1];
        suelo.m[i][3] = mundo.m[i][2];
    }
    out = dc.m4.Multiply(suelo);
    return true;
}

bool TMapa::Matriz_Pixel_Mundo(IDCcoord& dc, TMatriz3& out)
{
    const TProyeccion* vista = dc.Proyeccion();
    TRectIGd extension;
    // Rect_Proyectado has to come before the corner loop, since it prepares the projection used
    // there.
    if (vista == nullptr || !Rect_Proyectado(extension)) return false;
    // The part of the image the view shows, in the map projection.
    const TRectIG cliente = dc.GetClientRect();
    const TPointIG esquinas[4] = {{cliente.left, cliente.top}, {cliente.right, cliente.top},
                                  {cliente.right, cliente.bottom}, {cliente.left, cliente.bottom}};
    int convertidas = 0;
    TRectIGd visible;
    for (const TPointIG& e : esquinas) {
        TPuntoCoord c;
        vector2D v;
        // A view corner with no valid position is skipped instead of failing the whole matrix.
        if (!dc.cvar_inv_Punto(e, c) || !proyeccion.Coord_a_Proy2D(c, v, -1)) continue;
        const TRectIGd punto = TRectIGd::TRectIGd_Puntos(v, v);
        visible = convertidas == 0 ? punto : TRectIGd::TRectIGd_Puntos(vector2D(std::min(visible.left, v.x), std::min(visible.bottom, v.y)),
                                                                       vector2D(std::max(visible.right, v.x), std::max(visible.top, v.y)));
        ++convertidas;
    }
    TRectIGd area = extension;
    // With fewer than three converted corners the visible box is not relied on and the whole map
    // extent is used.
    if (convertidas >= 3) {
        area.left = std::max(extension.left, visible.left);
        area.right = std::min(extension.right, visible.right);
        area.bottom = std::max(extension.bottom, visible.bottom);
        area.top = std::min(extension.top, visible.top);
        // No overlap also falls back to the whole extent: a map from 0 to 100 with a view from 120
        // to 150 would give left 120 and right 100, an empty area.
        if (!(area.left < area.right && area.bottom < area.top)) area = extension;
    }
    TMatriz3 cambio;
    const int datum_vista = Config ? int(Config->Coordenadas.Datum) : 0;
    // Both sides get the same datum, so the matrix expresses only the change of projection.
    if (!Calcula_Matriz_Proyecciones(area, proyeccion, datum_vista, *vista, datum_vista, cambio)) return false;
    TMatriz3 sin_offset;
    sin_offset.m[0][2] = -offset.x;
    sin_offset.m[1][2] = -offset.y;
    TMatriz3 espejo;
    espejo.m[1][1] = -1;
    // Read from right to left: flip the row sign, calibrate, take off the offset, change
    // projection. Pixel (10, 20) enters the calibration as (10, -20). Another order gives another
    // result.
    out = cambio.Multiply(sin_offset).Multiply(pixel_a_coords).Multiply(espejo);
    return true;
}

bool TMapa::Pinta_Raster(IDCcoord& dc, const TParamsSubTDib* zone, bool halftone, bool)
{
    if (imagen == nullptr || (nombre_imagen.IsEmpty() && !nombre.IsEmpty())) return false;
    const double rotacion = Rotacion_Pantalla(dc);
    const bool avanzado = dc.AdvRenderizer_Enabled();
    // Every context with the advanced renderer draws the image itself at any rotation.
    TDibIG* vista = avanzado ? imagen : Imagen_Vista(rotacion);
    if (vista == nullptr) return false;
    TRectIG fuente, destino;
    if (!Rect_Zona(dc, fuente, destino)) return false;
    dc.SetHalftoneMode(halftone);
    TParamsSubTDib params;
    if (zone != nullptr) params = *zone;
    params.alpha = opacidad;
    params.dib = nullptr;
    progreso = Progreso_Mapa;
    progreso_contexto = this;
    TMatriz3 matriz;
    // Without this matrix the image is drawn as a plain stretch from source to destination.
    const bool con_matriz = avanzado && Matriz_Pixel_Pantalla(dc, matriz);
    // The terrain view: the reader gets the 4 x 4 chain, the viewer and the ground polygon in
    // image pixels, and how much finer the view is than the map.
    TMatriz4 matriz_3d;
    params.modo = dc.modo;
    if (dc.modo == 2 && avanzado && Matriz_Pixel_Dispositivo3D(dc, matriz_3d)) {
        // The reader gets a pointer to a local matrix, which is declared outside this block so
        // that it is still alive when Genera_SubTdib2 runs.
        params.transformacion = &matriz_3d;
        params.perspectiva = 1;
        TPuntoCoord ojo;
        vector2D poligono[4];
        // Slot 0 of the polygon holds the viewer and slots 1 to 4 the ground corners, which are
        // copied only if every conversion works.
        if (dc.Proyeccion()->Proy2D_a_Coord(vector2D(dc.ojo.x, dc.ojo.y), ojo, -1) &&
            Coords_a_Pixel(ojo, params.poligono_vista[0]) && Poligono_Vista_Pixeles(dc, poligono))
            std::copy(poligono, poligono + 4, params.poligono_vista + 1);
        const double metro_mapa = Get_Pixeles_Metro_Vista(0);
        if (metro_mapa > 0) params.escala_3d = float(dc.Escala_Inversa() / metro_mapa);
    }
    TDibIG* dibujo = vista;
    std::unique_ptr<TDibIGformat> producida;
    if (vista->EsDinamico()) {
        // The reader gives the zone at about the size it takes on the screen.
        producida.reset(new TDibIGformat());
        params.dib = producida.get();
        params.resultado = 0;
        // The reader's zone has inclusive edges: a source from 0 to 256 is asked for as 0 to 255.
        TRectIG zona(fuente.left, fuente.top, fuente.right - 1, fuente.bottom - 1);
        const TRectIG vista_dc = dc.GetClientRect();
        // The request is capped at twice the view and is at least 1: on a view 800 wide, a
        // destination of 10000 asks for 1600, one of 300 asks for 300.
        const int dw = std::max(1, std::min(destino.Width(), 2 * vista_dc.Width()));
        const int dh = std::max(1, std::min(destino.Height(), 2 * vista_dc.Height()));
        TRectIG salida(0, 0, dw, dh);
        const bool leida = vista->Genera_SubTdib2(zona, salida, params);
        // If the reader put another image in params.dib, ownership of ours is given up without
        // deleting it. This must precede the early returns, where the unique_ptr would delete it.
        // The null test below then ends the drawing, unless the result is 2.
        if (params.dib != producida.get()) producida.release();
        if (!leida) return false;
        fraccion_carga = params.calidad;
        valor2_zona = params.escala_fuente;
        // Result 2 counts as painted, with nothing left to draw here.
        if (params.resultado == 2) return true;
        if (producida == nullptr || producida->GetBits() == nullptr || salida.Width() < 1 || salida.Height() < 1)
            return false;
        // The produced image's pixels stand for the source rectangle.
        TMatriz3 escala;
        // For a source 1000 wide starting at 200 and an output 500 wide, the scale is 2 and output
        // pixel 100 stands for image pixel 2 * 100 + 200 = 400. Multiplied on the right, this step
        // acts before the image-to-screen matrix.
        escala.m[0][0] = double(fuente.Width()) / salida.Width();
        escala.m[1][1] = double(fuente.Height()) / salida.Height();
        escala.m[0][2] = fuente.left;
        escala.m[1][2] = fuente.top;
        matriz = matriz.Multiply(escala);
        dibujo = producida.get();
        // From here on the source is measured in pixels of the produced image.
        fuente = salida;
    }
    TAdvStetchDIBitsData mezcla;
    if (zone != nullptr && zone->transparente != nullptr) {
        mezcla.flags |= TAdvStetchDIBitsData::kColorTransparente;
        mezcla.transparente = *zone->transparente;
    }
    mezcla.alpha = 255;
    // Declared outside the condition because mezcla keeps a pointer to it until the final draw
    // call.
    TMatriz3RodAdv transformada(destino, fuente, 0);
    if (con_matriz) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) transformada.m[i][j] = matriz.m[i][j];
        mezcla.flags |= TAdvStetchDIBitsData::kTransformacion;
        mezcla.matriz = &transformada;
    }
    return dc.StretchDIBits_Adv(destino, fuente, *dibujo, &mezcla);
}

bool TMapa::Pinta(IDCcoord& dc, const TParamsSubTDib* zone, bool halftone, bool high_quality)
{
    if ((Get_Flags() & kFlagVisible) == 0) return false;
    if (!Visible_Zoom(dc.Escala_Inversa(), dc.Angulo_Rotacion())) return false;
    if (submapas != nullptr && submapas->mapas.Num() > 0) return false;
    if (Tipo_Obj() == TOG_RELIEVE && Config && !Config->DEM.Pintar_Grid_Todo__DEM) return false;
    const bool raster = Pinta_Raster(dc, zone, halftone, high_quality);
    // Elements go over the image, from the last index to the first, so the first ends on top. They
    // are painted even if the image failed.
    if (submapas != nullptr)
        for (int i = submapas->elementos.Num() - 1; i >= 0; --i)
            if (submapas->elementos.Existe(i)) submapas->elementos[i].Pinta_Elemento(dc, 0, -1, nullptr);
    return raster || Es_Vectorial();
}

void TMapa::Pinta_Marco(IDCcoord& dc, int flags)
{
    if (dc.modo == 2) return;
    uint32_t color = Config ? uint32_t(Config->Colores.Color_Marco_Mapas) : 0x505050;
    // Bit 1 wins over bit 2: flags 3 gives the red frame.
    if (flags & 1) color = kRojoClaro;
    else if (flags & 2) color = kAzulClaro;
    dc.SetPen(TColorIG(int(color)), 1, 0);
    if (poligono_coords.puntos.Num() == 0 && nombre_vectorial.IsEmpty()) {
        Poligono_Por_Defecto();
        poligono_bitmap.Vacia(true);
    }
    if (poligono_coords.puntos.Num() == 0) {
        TPointIG e[4];
        if (!Esquinas_Pantalla(dc, e, 0)) return;
        // Starting at the last corner lets four lines close the frame.
        dc.MoveTo(e[3]);
        for (const TPointIG& q : e) dc.LineTo(q);
        return;
    }
    // The outline is closed: back to the first point.
    const int n = poligono_coords.puntos.Num();
    bool hay = false;
    // Counting up to n with the modulo returns to the start: four points are visited as 0, 1, 2,
    // 3, 0.
    for (int k = 0; k <= n; ++k) {
        TPointIG p;
        if (!dc.cvar_Punto(poligono_coords.puntos[k % n], p)) {
            // A point that cannot be converted breaks the line, and the next good one starts a new
            // stroke. If point 2 of four fails, only 0-1 and 3-0 are drawn.
            hay = false;
            continue;
        }
        if (hay) dc.LineTo(p);
        else dc.MoveTo(p);
        hay = true;
    }
}

bool TMapa::Cubre_Vista(IDCcoord& dc)
{
    if (Sintetico() || Transparente()) return false;
    TPointIG e[4];
    if (!Esquinas_Pantalla(dc, e, 0)) return false;
    const TRectIG caja = Caja(e, 4);
    const TRectIG vista = dc.GetClientRect();
    // In mode 2 the rows above the horizon need no cover: with the view's top at 0 and the horizon
    // at 200, a box starting at 150 passes the top test.
    const int arriba = dc.modo == 2 ? dc.fila_horizonte : 0;
    return caja.left <= vista.left && caja.right >= vista.right && caja.top <= std::max(vista.top, arriba) &&
           caja.bottom >= vista.bottom;
}
