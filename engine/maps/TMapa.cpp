// The calibrated map: the fit of its transformation, the calibration of a read map with its
// automatic zone, the calibration over a rectangle that makes the empty placeholder, the
// conversions between pixels and positions, coverage, scale, rotation, memory, and how the map
// shows itself in lists, property pages and context menus.
#include "maps/TMapa.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/Fit_Transform.h"
#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "data/TCampos.h"
#include "data/TValCampo.h"
#include "data/TVectorComandas.h"
#include "geodesy/Angulos.h"
#include "geodesy/TDatum.h"
#include "geodesy/TProyeccionVirtual.h"
#include "geodesy/TRectCoord.h"
#include "graphics/DibIGformat.h"
#include "graphics/IDCcoord.h"
#include "graphics/TVisorGrandesBitmaps.h"
#include "maps/TCjtoCharts.h"
#include "vector/TMapaVectorialBase.h"

namespace {

// The datum positions are shown on.
int Datum_Display()
{
    return Config ? int(Config->Coordenadas.Datum) : 0;
}

// The name of the empty placeholder map.
const char* Nombre_Mapa_Vacio()
{
    return Texto_Idioma_GPS(kIdiMapaVacio);
}

// The position of a point given in any coordinate kind, on a datum (-1 the configured one).
bool A_Posicion(const TPuntoProy& p, int datum, TPuntoCoord& out)
{
    return p.A_Coord(&out, datum);
}

// The largest image memory figure: far beyond any device, well inside 64 bits when summed.
constexpr double kMemoriaMaxima = 1e15;

// Zone numbers wrap around the globe.
int Huso_Vecino(int huso, int paso)
{
    // Adding 60 before the modulo keeps the dividend from going negative for the neighbours asked
    // for here, since % in C++ keeps the sign. Zone 60 with step 1 gives 120 % 60 + 1 = 1, and
    // zone 1 with step -1 gives 59 % 60 + 1 = 60.
    return (huso - 1 + paso + 60) % 60 + 1;
}

}  // namespace

// ---- TChartBase ----

TChartBase::TChartBase(TTipoObjetoGPS type, TElementoGPS* parent)
    : TElementoGPS(type, parent), puntos(2, 8, true), poligono_coords(this), poligono_bitmap(4, 10, true)
{
    // A chart starts with two points in place, and Calibra_Punto_Escala depends on it: it writes
    // to puntos[0] and puntos[1] without checking the count.
    puntos.Inserta_En(new TPuntoUnion);
    puntos.Inserta_En(new TPuntoUnion);
}

TChartBase::~TChartBase()
{
    delete proyeccion_vista;
    delete submapas;
}

// Creates the container on first use. Call it only when submaps are really wanted, because
// Es_Vacio and Nom__Elemento test the pointer and not the number of submaps, so even an empty
// container changes their answers.
TSubMapas& TChartBase::Crea_SubMapas()
{
    if (submapas == nullptr) submapas = new TSubMapas;
    return *submapas;
}

// ---- Construction ----

TMapa::TMapa(TCjtoCharts* charts) : TChartBase(TOG_MAPA, charts), charts(charts) {}

TMapa::TMapa(TTipoObjetoGPS type, TElementoGPS* parent) : TChartBase(type, parent), charts(nullptr) {}

TMapa::~TMapa()
{
    // imagen_vista may be the same object as imagen. The comparison has to come before imagen is
    // deleted, and without it a shared image would be deleted twice.
    if (imagen_vista != imagen) delete imagen_vista;
    delete imagen;
    delete vectorial;
    delete menu_extra;
}

TVectorComandas& TMapa::Menu_Extra()
{
    if (menu_extra == nullptr) menu_extra = new TVectorComandas;
    return *menu_extra;
}

// Drops the names, images, vector map, submaps and offset. The calibration points, the projection,
// both matrices and the sintetico mark are not touched in this body, so code that reuses the
// object must set them again itself.
void TMapa::Reset()
{
    nombre_imagen.Vacia();
    nombre_vectorial.Vacia();
    nombre.Vacia();
    if (imagen_vista != imagen) delete imagen_vista;
    imagen_vista = nullptr;
    delete imagen;
    imagen = nullptr;
    Set_Mapa_Vectorial(nullptr);
    delete submapas;
    submapas = nullptr;
    abierto_flag4 = 0;
    offset = vector2D(0, 0);
    remoto = false;
    TeGuarde();
}

// ---- Calibration ----

bool TMapa::Prepara_Calibracion(DString& error)
{
    // Brings each usable point to the state the fit needs: the position moved to the display datum
    // in coordenadas_w, and its plane coordinates in proyectado. Calcula_Matriz and
    // Calcula_Residuo read those two fields, so this step comes first. A failure partway leaves
    // the earlier points already updated.
    const int n = puntos.Num();
    if (n < 2) return false;
    const int display = Datum_Display();
    const int tipo_proy = proyeccion.Get_Tipo();
    if (tipo_proy == kProyUTM || tipo_proy == kProyDefault) {
        TZonaUTM zona;
        proyeccion.Get_Zona(zona);
        // Only a missing zone is worked out, from the mean position of the usable points:
        // longitudes -3 and -1 give -2. A zone already set stays, which lets Calibra put a
        // neighbouring zone in and call this method again without having it replaced.
        if (zona.huso < 1) {
            double lon = 0, lat = 0;
            int usables = 0;
            for (int i = 0; i < n; ++i) {
                TPuntoGrados g;
                if (!puntos[i].Usable() || !puntos[i].coordenadas.A_Grados(g, -1)) continue;
                lon += g.x;
                lat += g.y;
                ++usables;
            }
            if (usables > 1) {
                TPuntoCoord media;
                media.longitud = lon / usables;
                media.latitud = lat / usables;
                proyeccion.Set_Zona_Auto(media);
            }
        }
    }
    // Two points give four equations, while a general affine transformation has six unknowns, so
    // this case switches the mode passed to Fit_Transform. The setting stays on afterwards, as
    // nothing here puts it back to 0.
    if (tipo_proy == kProyLatLon && n == 2) ajuste_ejes = 1;
    int usables = 0;
    for (int i = 0; i < n; ++i) {
        TPuntoUnion& p = puntos[i];
        // The datum change works on a fresh copy and coordenadas keeps the position as given.
        // Repeated calls, such as the zone trials or a change of display datum, therefore never
        // add one shift on top of another.
        p.coordenadas_w = p.coordenadas;
        if (datum >= 0 && datum != display) p.coordenadas_w.Cambia_Datum(datum, display);
        // An unusable point still gets its coordenadas_w, but its proyectado keeps the old value.
        // Loops that use proyectado for the fit must repeat this test.
        if (!p.Usable()) continue;
        vector3D v;
        // A projection can return infinity or NaN for a position outside its domain. One such
        // value would spoil the whole fit, so it ends the calibration with the number of the point
        // in the message.
        if (!proyeccion.PuntoProy_a_Proy(p.coordenadas_w, v, -1) || !std::isfinite(v.x) || !std::isfinite(v.y)) {
            DString proy, posicion;
            proyeccion.Descripcion(proy, 0);
            TPuntoCoord c;
            A_Posicion(p.coordenadas_w, -1, c);
            c.Texto(posicion, false);
            error = "Error calculating projection point: ";
            error << i << "  Projection: " << proy << "  Point: " << posicion;
            return false;
        }
        p.proyectado = vector2D(v.x, v.y);
        ++usables;
    }
    if (usables < 2) {
        error = "Map with wrong calibration points";
        return false;
    }
    return true;
}

// Fits the projected plane to the pixels and keeps the transformation in both directions. It needs
// the proyectado values left by Prepara_Calibracion and must run again whenever they, the pixels
// or the offset change.
bool TMapa::Calcula_Matriz()
{
    const int n = puntos.Num();
    std::vector<vector2D> origen, destino;
    for (int i = 0; i < n; ++i) {
        TPuntoUnion& p = puntos[i];
        // Pixel rows grow downwards and projected northings upwards, so the fit uses the negated
        // row: pixel (100, 50) becomes (100, -50). Both matrices live in this flipped space, and
        // each conversion that uses them has to flip y as well.
        p.pixel_ajuste = vector2D(p.pixel.x, -p.pixel.y);
        if (!p.Usable()) continue;
        // The offset is added only to the coordinates handed to the fit. It ends up inside the
        // matrices and proyectado stays unshifted, so a new offset has no effect until the next
        // fit.
        origen.push_back(p.proyectado + offset);
        destino.push_back(p.pixel_ajuste);
    }
    if (origen.size() < 2) return false;
    TMatriz3 directa, inversa;
    if (!Fit_Transform(int(origen.size()), origen.data(), destino.data(), ajuste_ejes != 0, directa)) return false;
    if (!directa.Invert(inversa)) return false;
    // The two matrices are replaced together, and only after both the fit and the inversion have
    // succeeded. A failed attempt leaves the previous pair, which still belong to each other.
    coords_a_pixel = directa;
    pixel_a_coords = inversa;
    return true;
}

// Measures how well the points after the first two agree with the fit: each pixel is converted to
// a position and its distance to the stated position is averaged. It reads coordenadas_w and the
// inverse matrix, so it must follow Prepara_Calibracion and Calcula_Matriz. With fewer than three
// points residuo keeps its former value.
bool TMapa::Calcula_Residuo(DString& error)
{
    const int n = puntos.Num();
    if (n < 3) return true;
    const int display = Datum_Display();
    double suma = 0;
    for (int i = 2; i < n; ++i) {
        const TPuntoUnion& p = puntos[i];
        if (!p.Usable()) continue;
        TPuntoCoord c, w;
        if (!Pixel_a_Coords(p.pixel, c) || !A_Posicion(p.coordenadas_w, display, w)) {
            error = "Error in the projection calculations. (proy=>coords)";
            return false;
        }
        suma += c.Distancia(w, 1);
    }
    const double media = suma / (n - 2);
    const double ppm = Get_Pixeles_Metro();
    // The longer side in metres, which turns the mean error into a fraction of the map's size. A
    // map 10000 pixels wide at 0.5 pixels per metre measures 20000 m, so a mean error of 30 m
    // gives a residuo of 0.0015.
    const double lado = ppm > 0 ? std::max(ancho, alto) / ppm : 0.0;
    // A map of unknown size has no size to compare with: its mean error in metres stands.
    residuo = lado > 0 && std::isfinite(lado) ? media / lado : media;
    return true;
}

bool TMapa::Calibra(DString& error)
{
    // A map with submaps has its calibration in them, and its own points are not used. The loop
    // goes on after a failure so that the remaining submaps still get calibrated, and the result
    // is true only if all of them succeeded.
    if (submapas != nullptr && submapas->mapas.Num() > 0) {
        bool todos = true;
        for (int i = 0; i < submapas->mapas.Num(); ++i) {
            TMapa& m = submapas->mapas[i];
            m.oyente_carga = oyente_carga;
            if (!m.Calibra(error)) todos = false;
        }
        return todos;
    }
    // Here the points came as projected coordinates. They are turned into positions first, because
    // Prepara_Calibracion starts from coordenadas and projects them again.
    if (calibracion_raw != 0) {
        for (int i = 0; i < puntos.Num(); ++i) {
            TPuntoUnion& p = puntos[i];
            if (!p.Usable()) continue;
            // Kept as degrees of the map's datum, the kind the writer states for them.
            const vector3D v(p.proyectado_raw.x, p.proyectado_raw.y, 0);
            TPuntoCoord c;
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !proyeccion.Proy_a_Coord(v, c, datum) ||
                !std::isfinite(c.longitud) || !std::isfinite(c.latitud)) {
                error = "Error calculating coordinate point: ";
                error << i;
                return false;
            }
            p.coordenadas.Set_Coord(c);
        }
    }
    if (!Prepara_Calibracion(error)) return false;
    // The mean longitude can pick the wrong zone near a zone boundary, so a poor fit tries both
    // neighbours: from zone 30 it tests 29 and 31. The order inside the condition matters, since
    // each call uses what the one before it computed.
    if (proyeccion.Get_Tipo() == kProyDefault && Calcula_Matriz() && Calcula_Residuo(error) && residuo > 1e-6) {
        TZonaUTM actual;
        proyeccion.Get_Zona(actual);
        TZonaUTM mejor = actual;
        double minimo = residuo;
        for (int paso = -1; paso <= 1; ++paso) {
            if (paso == 0) continue;
            TZonaUTM z(Huso_Vecino(actual.huso, paso), actual.banda);
            proyeccion.Set_Zona(z);
            // The trials write to a string of their own, so a neighbour that cannot be projected
            // leaves no message in the caller's error.
            DString e;
            // The comparison is strict, so on a tie the zone found earlier stays, beginning with
            // the original one.
            if (Prepara_Calibracion(e) && Calcula_Matriz() && Calcula_Residuo(e) && residuo < minimo) {
                minimo = residuo;
                mejor = z;
            }
        }
        // The last trial left the points projected in its own zone, whichever zone won. The best
        // zone is set and the points are projected again, and the fit below then rebuilds the
        // matrices to match.
        proyeccion.Set_Zona(mejor);
        if (!Prepara_Calibracion(error)) return false;
    }
    // A read map converts at once: a set of points that fits nothing is no calibration.
    if (!Calcula_Matriz()) {
        error = "Map with wrong calibration points";
        return false;
    }
    // The residual only informs about quality, so its failure does not undo the calibration. It
    // may leave a text in error although the method returns true, so callers should go by the
    // return value.
    Calcula_Residuo(error);
    // This needs the new inverse matrix, since it looks at where the image corners fall.
    Calcula_Mundo_Entero();
    return true;
}

// Builds a map without an image that covers the rectangle and fits inside width by height pixels
// with one scale for both axes. The two corners become the only two points set here, and the
// normal preparation and fit do the rest.
bool TMapa::Calibra_Punto_Escala(const TRectCoord& rect, int width, int height, const TProyeccion* projection)
{
    if (!rect.valido || width <= 0 || height <= 0) return false;
    TPuntoCoord esquina[2];
    if (!rect.p1.A_Coord(&esquina[0], -1) || !rect.p2.A_Coord(&esquina[1], -1)) return false;
    ajuste_ejes = 1;
    datum = Datum_Display();
    bool polar = false;
    for (const TPuntoCoord& e : esquina) {
        TPuntoUTM u;
        // Forcing the north band measures the northing from the equator, so southern corners come
        // out negative and fabs treats both hemispheres alike. 8000000 m lies at roughly 72
        // degrees of latitude.
        if (e.A_UTM(u) && std::fabs(u.Norte_En(TZonaUTM(u.zona.huso, 'N'))) > 8000000.0) polar = true;
    }
    // Mercator stretches without limit towards the poles, so a rectangle reaching that far gets
    // latitude and longitude instead, even if the caller asked for Mercator. Other projections
    // passed in are respected.
    if (projection == nullptr || (projection->Get_Tipo() == kProyMercator && polar)) {
        if (!proyeccion.Set_Tipo(polar ? kProyLatLon : kProyMercator)) return false;
    } else {
        proyeccion.Copia(projection);
    }
    TPuntoUnion& p0 = puntos[0];
    TPuntoUnion& p1 = puntos[1];
    p0.coordenadas.Set_Coord(esquina[0]);
    p1.coordenadas.Set_Coord(esquina[1]);
    // Both pixels start at zero because the branches below fill only one coordinate of each. The
    // first corner ends at the lower left, (0, height), and the second at the upper right, (width,
    // 0).
    p0.pixel = vector2D(0, 0);
    p1.pixel = vector2D(0, 0);
    DString error;
    if (!Prepara_Calibracion(error)) return false;
    // The floor avoids a division by zero when both corners share a projected coordinate, as in a
    // rectangle without width.
    const double dx = std::max(0.0001f, std::fabs(float(p0.proyectado.x - p1.proyectado.x)));
    const double dy = std::max(0.0001f, std::fabs(float(p0.proyectado.y - p1.proyectado.y)));
    const double a = width / dx;
    const double b = height / dy;
    if (std::max(a, b) < 1e-8) return false;
    // The smaller of the two scales is applied to both axes, and the other side shrinks. A
    // rectangle of 2000 by 1000 units in 800 by 600 pixels gives a = 0.4 and b = 0.6, so the
    // height becomes 600 * 0.4 / 0.6 = 400 and the map measures 800 by 400.
    if (a >= b) {
        p1.pixel.x = width * b / a;
        p0.pixel.y = height;
        Set_Tamanyo(int(width * b / a), height);
    } else {
        p0.pixel.y = height * a / b;
        p1.pixel.x = width;
        Set_Tamanyo(width, int(height * a / b));
    }
    sintetico = 1;
    nombre = Nombre_Mapa_Vacio();
    nombre_imagen.Vacia();
    return Calcula_Matriz();
}

// Marks a map whose corners come close to both date line sides and both high latitudes. All four
// conditions are needed, though different corners may meet them: corners at longitudes ±179 and
// latitudes ±80 qualify. Pixeles_Metro_Raster then measures along the equator instead of between
// the calibration points.
void TMapa::Calcula_Mundo_Entero()
{
    mundo_entero = 0;
    const int tipo_proy = proyeccion.Get_Tipo();
    if (tipo_proy != 1 && tipo_proy != 2) return;
    TPuntoProy esquinas[4];
    if (!Get_Esquinas(esquinas)) return;
    bool oeste = false, este = false, sur = false, norte = false;
    for (const TPuntoProy& e : esquinas) {
        TPuntoGrados g;
        if (!e.A_Grados(g, -1)) continue;
        oeste = oeste || g.x < -175;
        este = este || g.x > 175;
        sur = sur || g.y < -70;
        norte = norte || g.y > 70;
    }
    if (oeste && este && sur && norte) mundo_entero = 1;
}

// ---- Conversions ----

bool TMapa::Coords_a_Pixel(const TPuntoCoord& position, vector2D& pixel) const
{
    // The position is projected, passed through the matrix and flipped back to downward rows. The
    // result is not limited to the image, so a position off the map gives a negative or oversized
    // pixel. On failure pixel is left as it was.
    vector2D v;
    if (!proyeccion.Coord_a_Proy2D(position, v, -1)) return false;
    const vector2D u = coords_a_pixel * v;
    pixel = vector2D(u.x, -u.y);
    return true;
}

bool TMapa::Pixel_a_Coords(const vector2D& pixel, TPuntoProy& out) const
{
    // The row is negated before the matrix is applied because the inverse was fitted with upward
    // rows.
    const vector2D v = pixel_a_coords * vector2D(pixel.x, -pixel.y);
    return proyeccion.Proy_a_PuntoProy(vector3D(v.x, v.y, 0), out, -1);
}

bool TMapa::Pixel_a_Coords(const vector2D& pixel, TPuntoCoord& out) const
{
    const vector2D v = pixel_a_coords * vector2D(pixel.x, -pixel.y);
    return proyeccion.Proy2D_a_Coord(v, out, -1);
}

bool TMapa::Pantalla_a_Pixel(IDCcoord& dc, const TPointIG& point, vector2D& pixel) const
{
    TPuntoCoord posicion;
    return dc.cvar_inv_Punto(point, posicion) && Coords_a_Pixel(posicion, pixel);
}

bool TMapa::Pixeles_a_Proy(const vector2D pixel[4], TPuntoProy out[4]) const
{
    // Stops at the first pixel that cannot be converted, with the entries before it already
    // written. The output is usable only when the result is true.
    for (int i = 0; i < 4; ++i) {
        if (!Pixel_a_Coords(pixel[i], out[i])) return false;
        out[i].Limita_Y();
        out[i].Limita_X();
    }
    return true;
}

bool TMapa::Get_Esquinas(TPuntoProy corners[4]) const
{
    // The order runs clockwise on the image from the upper left. The far corners use the full
    // width and height, so they mark the outer edge and not the centre of the last pixel.
    const double w = ancho, h = alto;
    const vector2D pixel[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    return Pixeles_a_Proy(pixel, corners);
}

bool TMapa::Get_Centros_Lados(TPuntoProy middles[4]) const
{
    const double w = ancho, h = alto;
    const vector2D pixel[4] = {{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}};
    return Pixeles_a_Proy(pixel, middles);
}

bool TMapa::Esquinas_Proyectadas(vector2D corners[4]) const
{
    // These corners stay in the projected plane, where the image sides are straight lines.
    // Contains needs that for its side test, and the cyclic order must be kept for the same
    // reason.
    const double w = ancho, h = alto;
    const vector2D pixel[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i) corners[i] = pixel_a_coords * vector2D(pixel[i].x, -pixel[i].y);
    return true;
}

// With submaps present the answer comes from them alone, and the first that contains the position
// settles it. Otherwise the position is projected and tested against the four sides of the image,
// not against the map's polygon.
bool TMapa::Contains(const TPuntoCoord& position, int option) const
{
    if (submapas != nullptr && submapas->mapas.Num() > 0) {
        for (int i = 0; i < submapas->mapas.Num(); ++i)
            if (submapas->mapas[i].Contains(position, option)) return true;
        return false;
    }
    vector2D esquinas[4];
    vector2D p;
    if (!Esquinas_Proyectadas(esquinas) || !proyeccion.Coord_a_Proy2D(position, p, -1)) return false;
    for (int i = 0; i < 4; ++i) {
        const vector2D& a = esquinas[i];
        const vector2D lado = esquinas[(i + 1) % 4] - a;
        if (lado.Length() < 1e-5) return false;
        // With the corners clockwise, an inside point lies to the right of each side and the cross
        // product is negative. For the side (100, 0) from the origin and the point (50, -20) it is
        // 100 * -20 = -2000. A point exactly on a side gives 0 and counts as outside, and the
        // negated form also rejects NaN.
        if (!(vector2D::Cross(lado, p - a) < 0)) return false;
    }
    return true;
}

double TMapa::Pixeles_Metro_Raster() const
{
    // On a world map the scale is taken along the equator: from longitude -90 to 90 is half the
    // circumference, pi times the semi-major axis. With an axis of 6378137 m, 1024 pixels between
    // the two positions give about 0.0000511 pixels per metre.
    if (mundo_entero != 0 && Lista_Datums != nullptr) {
        TPuntoCoord a, b;
        a.longitud = -90;
        a.latitud = 0;
        b.longitud = 90;
        b.latitud = 0;
        vector2D pa, pb;
        const TDatum* d = Lista_Datums->GetDatum(0);
        if (d != nullptr && Coords_a_Pixel(a, pa) && Coords_a_Pixel(b, pb)) return (pa - pb).Length() / (M_PI * d->a);
    }
    if (puntos.Num() < 2) return 0.0;
    const TPuntoUnion& p0 = puntos[0];
    const TPuntoUnion& p1 = puntos[1];
    double metros = (p0.proyectado - p1.proyectado).Length();
    // A projected length differs from the ground length by the local scale, so it is corrected
    // with the mean of the two axis factors at the first point. If that position cannot be
    // obtained, the factors stay at 1.
    if (mundo_entero == 0) {
        double kx = 1, ky = 1;
        TPuntoCoord c;
        if (A_Posicion(p0.coordenadas_w, -1, c)) proyeccion.Factor_Escala(c, kx, ky);
        metros *= (kx + ky) / 2;
    }
    // Points that coincide, or a NaN length, count as one metre apart, which keeps the division
    // below defined.
    if (!(metros >= 1.0)) metros = 1.0;
    return (p0.pixel - p1.pixel).Length() / metros;
}

// Returns 0 for a scale too small to use, which callers read as unknown: they must test it before
// dividing, as Calcula_Residuo does.
double TMapa::Get_Pixeles_Metro() const
{
    const double ppm = Pixeles_Metro_Raster();
    return std::fabs(ppm) < 1e-7 ? 0.0 : ppm;
}

// The same scale for callers that divide by it or multiply with it directly: an unusable value
// becomes 1 instead of 0.
double TMapa::Get_Pixeles_Metro_Vista(int) const
{
    const double ppm = Pixeles_Metro_Raster();
    return std::fabs(ppm) < 1e-7 ? 1.0 : ppm;
}

double TMapa::Get_Metros_Pixel() const
{
    const double ppm = Get_Pixeles_Metro_Vista(0);
    return ppm > 1e-7 ? 1.0 / ppm : ppm;
}

// Gives the transformation with downward rows and the angle of the projected x axis as seen on the
// image. Subtracting the transformed origin removes the translation and leaves only the direction.
// A unit axis with a y component of 0.5 gives asin(0.5), about 0.524 radians or 30 degrees. An
// axis of no length gives angle 0.
bool TMapa::Calcula_Rotacion(TMatriz3& matrix, double& angle) const
{
    TMatriz3 espejo;
    espejo.m[1][1] = -1;
    matrix = espejo.Multiply(coords_a_pixel);
    vector2D eje = coords_a_pixel * vector2D(1, 0) - coords_a_pixel * vector2D(0, 0);
    angle = 0;
    if (!eje.Normalize()) return true;
    const double s = vector2D::Cross(vector2D(1, 0), eje);
    if (std::fabs(s) < 1) angle = std::asin(s);
    return true;
}

bool TMapa::Visible_Zoom(double zoom, double rotation) const
{
    if ((flags & kFlagVisible) == 0) return false;
    // Negative values switch the orientation test off, and it applies only when both the
    // orientation and its range are set. Both are in radians.
    if (orientacion > -0.5f && rango_orientacion > -0.5f) {
        // A non-finite orientation gives NaN, which is never inside the range.
        const double d = std::fabs(AngleDiff_PI(rotation, orientacion));
        if (!(d < rango_orientacion)) return false;
    }
    if (zoom_max < -0.1f && zoom_min < -0.1f) return true;
    // Each limit counts only when it is above zero, so one can be set without the other. With
    // zoom_min 2 and zoom_max 0, a zoom of 1 hides the map and a zoom of 50 shows it.
    if (zoom_max > 1e-6f && zoom > zoom_max) return false;
    if (zoom_min > 1e-6f && zoom_min > zoom) return false;
    return true;
}

// ---- Kinds, memory ----

int TMapa::Calcula_Tipo()
{
    // The derived bits are cleared first so that a kind which no longer applies disappears. A file
    // name is enough for the vector and image bits, so a map that has been read but not opened
    // already shows its kind.
    tipo_bits &= ~(kTipoNoBit1 | kTipoVectorial | kTipoImagen | kTipoRemoto);
    if ((tipo_bits & 1) == 0) tipo_bits |= kTipoNoBit1;
    if (!nombre_vectorial.IsEmpty() || Es_Vectorial()) tipo_bits |= kTipoVectorial;
    if (!nombre_imagen.IsEmpty() || Tiene_Imagen()) tipo_bits |= kTipoImagen;
    if (remoto) tipo_bits |= kTipoRemoto;
    return tipo_bits;
}

int TMapa::Get_Tipo_Origen() const
{
    // The value 3 needs a loaded image as well as the web name. Before loading, the same map
    // answers 2 or 0 according to remoto.
    if (imagen != nullptr && std::strncmp(nombre_imagen.c_str(), "http://", 7) == 0) return 3;
    return remoto ? 2 : 0;
}

bool TMapa::Determina_Bits(int)
{
    if (imagen != nullptr) {
        bits_pixel = imagen->Bits_Per_Pixel();
        return true;
    }
    if (nombre_imagen.es_extension("JPG")) {
        bits_pixel = 24;
        return true;
    }
    if (nombre_imagen.es_extension("GIF")) {
        bits_pixel = 8;
        return true;
    }
    // A file that exists but whose depth is not known from its extension succeeds with bits_pixel
    // unchanged. Only a missing file or name resets it to 0, which Memoria_Imagen treats as 24
    // bits.
    if (!nombre_imagen.IsEmpty() && nombre_imagen.Verifica_Existencia_Archivo()) return true;
    bits_pixel = 0;
    return false;
}

int64_t TMapa::Memoria_Imagen() const
{
    if (Es_Vacio()) return 0;
    // A figure already stored in memoria wins, and a negative one means that it must be estimated
    // from the size. An image of 4000 by 3000 pixels at 24 bits gives 36000000 bytes.
    if (memoria >= 0) return memoria;
    const TStringNomFitx& fichero = nombre_imagen.IsEmpty() ? nombre : nombre_imagen;
    for (const char* e : {"ECW", "SID", "JP2", "RMAP"})
        if (fichero.es_extension(e)) return 0;
    // An image of unknown depth counts as true colour, the depth most images have.
    // In double: a size read from a file may be any pair of 32-bit numbers (and depth).
    const double bytes = double(ancho) * alto * (bits_pixel > 0 ? bits_pixel : 24) / 8;
    // The negated test also catches NaN. The cap below matters because converting a double beyond
    // the range of int64_t is undefined behaviour.
    if (!(bytes > 0)) return 0;
    return bytes < kMemoriaMaxima ? int64_t(bytes) : int64_t(kMemoriaMaxima);
}

int64_t TMapa::Memoria_Total(bool count_image) const
{
    int64_t bytes = 752 + 24 * int64_t(poligono_bitmap.Num()) + 24 * int64_t(poligono_coords.puntos.Num()) +
                    168 * int64_t(puntos.Num());
    if (imagen != nullptr) {
        bytes += imagen->MemoriaUsada();
        // When both pointers name the same image it is counted once, just as it is deleted once.
        if (imagen_vista != nullptr && imagen_vista != imagen) bytes += imagen_vista->MemoriaUsada();
    } else if (count_image) {
        bytes += Memoria_Imagen();
    }
    return bytes;
}

const TProyeccion& TMapa::Get_Proyeccion_Vista() const
{
    return proyeccion_vista != nullptr ? *proyeccion_vista : proyeccion;
}

TMapa* TMapa::Busca_Submapa(const TElementoGPS& element) const
{
    if (submapas == nullptr) return nullptr;
    for (int i = 0; i < submapas->mapas.Num(); ++i)
        if (&submapas->mapas[i] == &element) return &submapas->mapas[i];
    return nullptr;
}

void TMapa::Opciones_Dibujo(bool& transparent, bool& vector, bool& third, int& opacity) const
{
    // A vector map is always reported as transparent, but as vector only while its own
    // transparente setting is off.
    transparent = transparente != 0 || Es_Vectorial();
    vector = transparente == 0 && Es_Vectorial();
    third = false;
    opacity = opacidad;
}

// ---- Polygons ----

void TMapa::Poligono_a_Pixeles()
{
    // Without geographic points the pixel polygon is kept as it is. Points that cannot be
    // converted are left out, so the pixel polygon may end up with fewer points than the
    // geographic one.
    if (poligono_coords.puntos.Num() == 0) return;
    poligono_bitmap.Vacia(true);
    for (int i = 0; i < poligono_coords.puntos.Num(); ++i) {
        vector2D pixel;
        if (Coords_a_Pixel(poligono_coords.puntos[i], pixel)) poligono_bitmap.Inserta_En(new vector2D(pixel));
    }
}

void TMapa::Poligono_a_Coords()
{
    if (!nombre_vectorial.IsEmpty() || poligono_bitmap.Num() == 0) return;
    poligono_coords.puntos.Vacia();
    for (int i = 0; i < poligono_bitmap.Num(); ++i) {
        TPuntoCoord c;
        if (!Pixel_a_Coords(poligono_bitmap[i], c)) {
            // Here one failed point discards the whole polygon, because a partial outline would
            // give wrong extremes. With the polygon empty, Incre_Extremos falls back to the image
            // corners.
            poligono_coords.puntos.Vacia();
            return;
        }
        c.altitud = -1;
        poligono_coords.puntos.Anyade() = c;
    }
    poligono_coords.Calcula_Extremos();
}

void TMapa::Poligono_Por_Defecto()
{
    // Without a polygon the image outline is used, and poligono_dado records whether the points
    // were already there. The size and the matrices must be set beforehand, since the corners come
    // from them and are converted right away.
    if (poligono_bitmap.Num() == 0) {
        const double w = ancho, h = alto;
        for (const vector2D& v : {vector2D(0, 0), vector2D(w, 0), vector2D(w, h), vector2D(0, h)})
            poligono_bitmap.Inserta_En(new vector2D(v));
        poligono_dado = 0;
    } else {
        poligono_dado = 1;
    }
    Poligono_a_Coords();
}

// ---- Element operations ----

void TMapa::Nom__Elemento(DString& text)
{
    if (!nombre_visible.IsEmpty()) {
        text = nombre_visible;
        return;
    }
    DString ruta = nombre.npath();
    const int largo = int(std::strlen(ruta.c_str()));
    // The trailing backslash is removed so that the folder itself can be read as a file name. For
    // a map with submaps stored as Alps.hmap\mainfile.imp the name shown is then Alps.hmap, not
    // the same mainfile.imp for each map.
    if (largo > 0 && ruta[largo - 1] == '\\') ruta = ruta.Mid(0, largo - 1);
    const TStringNomFitx carpeta(ruta.c_str());
    if (submapas != nullptr && Dstrcmpi(nombre.nom_fitx_ext().c_str(), "mainfile.imp") == 0 && carpeta.es_extension("hmap")) {
        text = carpeta.nom_fitx_ext();
        return;
    }
    text = nombre.nom_fitx_ext();
}

bool TMapa::Lee_y_Abre(const TStringNomFitx& name, DString& error, int flags)
{
    return Lee(name, error, nullptr) && Abre(flags, error);
}

bool TMapa::Abre(int, DString& error)
{
    // No format is opened at this level. A map that names no file has nothing to open and
    // succeeds; otherwise the message names the image, or the vector file if there is no image.
    if (nombre_imagen.IsEmpty() && nombre_vectorial.IsEmpty()) return true;
    const TStringNomFitx& fichero = nombre_imagen.IsEmpty() ? nombre_vectorial : nombre_imagen;
    error = Formatea_Idioma(Texto_Idioma_GPS(kIdiNoSeAbreFichero), {fichero.c_str()});
    return false;
}

bool TMapa::OpenBits(DString& error, TMonitorProc*, const char*)
{
    return Abre(1, error);
}

bool TMapa::Es_Vacio() const
{
    // The order decides: a synthetic map is empty whatever its name, and after that a submap
    // container makes it non-empty even without names. Only then are the names examined.
    if (sintetico != 0) return true;
    if (submapas != nullptr) return false;
    if (nombre == Nombre_Mapa_Vacio()) return true;
    return nombre.IsEmpty() && nombre_imagen.IsEmpty();
}

TStringNomFitx TMapa::Get_Nom_Guardar_Como()
{
    return nombre;
}

bool TMapa::GetProyeccion(TProyeccion& projection)
{
    projection.Copia(&proyeccion);
    return true;
}

bool TMapa::Busca_Elemento_GPS(const TElementoGPS& element) const
{
    return &element == this;
}

void TMapa::Cambia_Datums_Todo(int, int)
{
    // The parameters are not used: Prepara_Calibracion reads the display datum from the
    // configuration, so that must be changed before this call. The polygon follows from its pixels
    // through the new matrix. If the preparation fails, the old matrices stay in use.
    DString error;
    if (Prepara_Calibracion(error)) Calcula_Matriz();
    Poligono_a_Coords();
}

bool TMapa::Incre_Extremos(TRectCoord& rect)
{
    // An empty map adds nothing to the rectangle, yet this counts as success. Otherwise the
    // polygon has priority over the image outline.
    if (Es_Vacio() && submapas == nullptr) return true;
    if (poligono_coords.puntos.Num() > 0) return poligono_coords.Incre_Extremos(rect);
    TPuntoProy esquinas[4], lados[4];
    if (!Get_Esquinas(esquinas)) return false;
    for (const TPuntoProy& e : esquinas) rect.Incluye(e, 0, true);
    // A straight image side can be curved in geographic coordinates and reach beyond its two
    // corners, so the middles of the sides are included too. If they cannot be converted, the
    // corners alone are enough.
    if (Get_Centros_Lados(lados))
        for (const TPuntoProy& l : lados) rect.Incluye(l, 0, true);
    return true;
}

TDibIGyMask* TMapa::GetIcon(int& index, TStringNomFitx& file)
{
    file.Vacia();
    if (nombre.es_extension("rdem") || nombre.es_extension("hdr")) {
        index = 1;
        return nullptr;
    }
    // A map directly under a DEM element shows the icon of that element's own parent. The file
    // name is cleared again afterwards, so only the index is passed on.
    if (padre != nullptr && padre->Tipo_Obj() == TOG_DEM && padre->GetPadre() != nullptr) {
        padre->GetPadre()->GetIcon(index, file);
        file.Vacia();
        return nullptr;
    }
    if (Es_Vectorial() || !nombre_vectorial.IsEmpty()) index = 24;
    else index = Get_Tipo_Origen() != 0 ? 13 : 2;
    return nullptr;
}

bool TMapa::NombreElemNatural() const
{
    for (const char* e : {"DGN", "DXF", "DWG", "SHP", "MP", "JPG", "PNG", "BMP"})
        if (nombre.es_extension(e)) return false;
    return true;
}

bool TMapa::Desplaza_Orden_hijo(TElementoGPS* child, int step)
{
    if (submapas == nullptr) return false;
    VectorP<TMapa>& lista = submapas->mapas;
    // A step of 0 moves nothing and only asks whether reordering makes sense, which takes at least
    // two submaps.
    if (step == 0) return lista.Num() >= 2;
    for (int i = 0; i < lista.Num(); ++i) {
        if (&lista[i] != child) continue;
        const int destino = i + step;
        if (destino < 0 || destino >= lista.Num()) return false;
        // Moving by swaps of neighbours keeps the relative order of the others. In A B C D, moving
        // A by 2 gives B A C D and then B C A D.
        for (int k = i; k != destino; k += step > 0 ? 1 : -1) lista.Intercambia(k, step > 0 ? k + 1 : k - 1);
        return true;
    }
    return false;
}

bool TMapa::Aceptas_Drag(TElementoGPS& dragged, bool drop)
{
    const int t = dragged.Tipo_Obj();
    // Without a drop only the type is checked, so even an empty map can answer true. The tests on
    // the map's own content apply to the actual drop.
    if (!drop) return t == 35;
    if (Es_Vacio()) return false;
    if (Es_Vectorial()) return t == 0 || t == 1 || t == 2 || t == 3 || t == 17;
    return t == 0 || t == 2 || t == 3 || t == 35;
}

bool TMapa::Saca_Hijo(TElementoGPS& child)
{
    if (submapas == nullptr) return false;
    VectorP<TElementoGPS>& lista = submapas->elementos;
    for (int i = lista.Num() - 1; i >= 0; --i) {
        if (&lista[i] != &child) continue;
        lista.RemoveAt(i);
        return true;
    }
    return false;
}

int TMapa::PuedeCopiarCortarPegarBorrar()
{
    return 15;
}

const char* TMapa::GetPathIcons()
{
    return nullptr;
}

bool TMapa::SetMenuPopup(TVectorComandas& menu, bool flag_a, bool flag_b, int)
{
    menu.Anyade_Comanda(Command_Mapas_354, false);
    DString nom;
    Nom__Elemento(nom);
    // A submap gets no entry with its name, and neither does the placeholder or a map without a
    // name.
    const bool padre_mapa = padre != nullptr && padre->Tipo_Obj() == TOG_MAPA;
    if (!nom.IsEmpty() && nom != Nombre_Mapa_Vacio() && !padre_mapa) {
        DString titulo = Texto_Idioma_GPS(kIdiComanda353);
        if (!flag_b) titulo << "  (" << nom << ")";
        menu.Anyade_Comanda(Command_Mapas_353, false, titulo.c_str());
        if (Get_Tipo_Origen() == 3) menu.Anyade_Comanda(Command_Mapas_368, false);
    }
    menu.Anyade_Comanda(Command_General_10, false);
    if (!flag_a) menu.Anyade_Comanda(Command_Mapas_329, false);
    if (flag_b) menu.Anyade_Comanda(Command_Vistas_123, false);
    menu.Anyade_Comanda(Command_General_10, false);
    if (!flag_a) {
        if (!Es_Vectorial()) {
            auto* ventanas = new TVectorComandas;
            ventanas->Anyade_Comanda(Command_Mapas_365, false);
            menu.Anyade_Popup(Texto_Idioma_GPS(kIdiMenuVistaMapa), ventanas);
        }
        auto* orden = new TVectorComandas;
        orden->Anyade_Comanda(Command_Mapas_358, false);
        orden->Anyade_Comanda(Command_Mapas_357, false);
        orden->Anyade_Comanda(Command_General_10, false);
        menu.Anyade_Popup(Texto_Idioma_GPS(kIdiMenuOrdenMapa), orden);
    }
    // The extra commands are added as a copy, so menu_extra remains the map's own and can serve
    // the next menu.
    if (menu_extra != nullptr) menu.Anyade_Vector_Copia(*menu_extra);
    return true;
}

void TMapa::Obten_Campos_Props(TCampos& fields)
{
    if (sintetico == 0) fields.Anyade(801);
    for (TEnumCampo f : {811, 805, 806, 812}) fields.Anyade(f);
    if (Es_Vectorial()) fields.Anyade(843);
    fields.Anyade(815);
    fields.Anyade(816);
    // The placeholder has no file or image to describe, so its list ends here. A synthetic map
    // without a vector map shows just 811, 805, 806, 812, 815 and 816.
    if (sintetico != 0) return;
    fields.Anyade(807);
    if (!Es_Vectorial()) {
        for (TEnumCampo f : {810, 813, 814, 817}) fields.Anyade(f);
        if (Get_Tipo_Origen() == 3) fields.Anyade(828);
    } else {
        for (TEnumCampo f : {819, 821, 822, 835}) fields.Anyade(f);
    }
    for (TEnumCampo f : {833, 834, 845, 820, 825, 840, 841, 842, 839, 844}) fields.Anyade(f);
}

bool TMapa::Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit)
{
    // The caller may reuse the same value for several fields, so the remains of the previous
    // answer are cleared first.
    value.texto.Deletea();
    value.numero = 0;
    value.objeto = nullptr;
    bool numero = false;  // the answer is a number, which the element base formats
    try {
        switch (field) {
        case 801: value.texto = nombre.c_str(); break;
        case 802:
            if (!nombre_visible.IsEmpty()) value.texto = nombre_visible;
            else value.texto = nombre.nom_fitx_ext();
            break;
        case 805: value.numero = Get_Metros_Pixel(); numero = true; break;
        case 806: value.numero = campo_806; numero = true; break;
        case 807: {
            char texto[32];
            std::snprintf(texto, sizeof texto, "%.1f Mb", double(Memoria_Total(false)) / 1048576.0);
            value.texto = texto;
            break;
        }
        case 808: break;
        case 809: value.texto = "!!!"; break;
        case 810: value.texto = nombre_imagen.c_str(); break;
        case 811:
            if (Es_Vacio()) value.texto = Nombre_Mapa_Vacio();
            else value.texto = Es_Vectorial() ? "Vector Map" : "Raster Map";
            break;
        case 812:
            proyeccion.Descripcion(value.texto, 0);
            // This points to the map's own projection, not to a copy, so it must not be used after
            // the map is gone.
            value.objeto = &proyeccion;
            break;
        case 813: value.texto << ancho << " x " << alto; break;
        case 814:
            if (imagen != nullptr) value.texto << imagen->Bits_Per_Pixel();
            break;
        case 815: {
            const double ppm = Get_Pixeles_Metro();
            // An unknown scale leaves the text empty instead of dividing by zero. With 4000 pixels
            // at 0.5 pixels per metre the width is shown as 8000m.
            if (ppm > 1e-5) value.texto << ancho / ppm << "m x " << alto / ppm << "m";
            break;
        }
        case 816:
            if (Lista_Datums != nullptr) Lista_Datums->GetNombre(value.texto, datum);
            break;
        case 817: value.numero = puntos.Num(); numero = true; break;
        case 825:
            if (imagen != nullptr) value.texto = imagen->Height() < 0 ? "Y down" : "Y up";
            else value.texto = "--";
            break;
        case 826: value.texto = nombre.npath(); break;
        case 827:
            if (color_transparente == -1) {
                value.texto = Texto_Idioma_GPS(kIdiSinColorTransparente);
                return true;
            }
            value.numero = color_transparente;
            numero = true;
            break;
        case 828: value.numero = recarga; numero = true; break;
        case 830: value.numero = tol_transparente; numero = true; break;
        case 833:
        case 834: {
            const float z = field == 833 ? zoom_min : zoom_max;
            if (z < 0.0001f) {
                // The text is complete although the result is false, as it is for field 845, so a
                // false result does not mean there is nothing to show. The early return also skips
                // the number formatting at the end.
                value.texto = Texto_Idioma_GPS(kIdiSinEscala);
                return false;
            }
            value.numero = z;
            numero = true;
            break;
        }
        case 842: return true;  // the vector map's icon path: none without a vector map
        case 843:
            if (proyeccion_vista != nullptr) {
                proyeccion_vista->Descripcion(value.texto, 0);
                value.objeto = proyeccion_vista;
            } else {
                value.texto = "..";
            }
            break;
        case 845: {
            // The stored radians, shown in degrees.
            char texto[64];
            // The degree mark is a single Latin-1 byte, not UTF-8. The space after it ends the
            // hexadecimal escape.
            std::snprintf(texto, sizeof texto, "%.1f\xBA %.1f", orientacion * 180.0 / M_PI,
                          rango_orientacion * 180.0 / M_PI);
            value.texto = texto;
            return false;
        }
        default:
            value.texto = "Internal Error";
            return false;
        }
    } catch (...) {
        value.texto = "Undef. error in TMapa::Retorna_Val_Campo_Global";
        return false;
    }
    // Numeric fields are formatted in this one place, so a new one only has to set value.numero
    // and numero and leave the switch with break.
    if (numero) Prepara_String_Campo(field, value, keep_internal_units, with_unit);
    return true;
}
