// The calibration of a map: the fit of its transformation, the calibration over a rectangle that
// makes the empty placeholder, the conversions between pixels and positions, coverage and scale.
#include "maps/TMapa.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Fit_Transform.h"
#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "geodesy/TProyeccionVirtual.h"
#include "geodesy/TRectCoord.h"
#include "maps/TCjtoCharts.h"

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

}  // namespace

TChartBase::TChartBase(TTipoObjetoGPS type, TElementoGPS* parent)
    : TElementoGPS(type, parent), puntos(2, 8, true)
{
    puntos.Inserta_En(new TPuntoUnion);
    puntos.Inserta_En(new TPuntoUnion);
}

TChartBase::~TChartBase() = default;

TMapa::TMapa(TCjtoCharts* charts) : TChartBase(TOG_MAPA, charts), charts(charts) {}

TMapa::TMapa(TTipoObjetoGPS type, TElementoGPS* parent) : TChartBase(type, parent), charts(nullptr) {}

TMapa::~TMapa() = default;

bool TMapa::Prepara_Calibracion(DString& error)
{
    const int n = puntos.Num();
    if (n < 2) return false;
    const int display = Datum_Display();
    const int tipo_proy = proyeccion.Get_Tipo();
    if (tipo_proy == kProyUTM || tipo_proy == kProyDefault) {
        TZonaUTM zona;
        proyeccion.Get_Zona(zona);
        if (zona.huso < 1) {
            double lon = 0, lat = 0;
            int usables = 0;
            for (int i = 0; i < n; ++i) {
                TPuntoGrados g;
                if (!puntos[i].Usable() || !puntos[i].coordenadas.A_Grados(g)) continue;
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
    if (tipo_proy == kProyLatLon && n == 2) ajuste_ejes = true;
    int usables = 0;
    for (int i = 0; i < n; ++i) {
        TPuntoUnion& p = puntos[i];
        p.coordenadas_w = p.coordenadas;
        if (datum >= 0 && datum != display) p.coordenadas_w.Cambia_Datum(datum, display);
        if (!p.Usable()) continue;
        if (!proyeccion.Coord_a_Proy2D(p.coordenadas_w, p.proyectado, -1)) {
            DString proy, posicion;
            proyeccion.Descripcion(proy, 0);
            p.coordenadas_w.Texto(posicion, false);
            error = "Error calculating projection point: ";
            error << i << "  Projection: " << proy << "  Point: " << posicion;
            return false;
        }
        ++usables;
    }
    if (usables < 2) {
        error = "Map with wrong calibration points";
        return false;
    }
    return true;
}

bool TMapa::Calcula_Matriz()
{
    const int n = puntos.Num();
    std::vector<vector2D> origen, destino;
    for (int i = 0; i < n; ++i) {
        TPuntoUnion& p = puntos[i];
        p.pixel_ajuste = vector2D(p.pixel.x, -p.pixel.y);
        if (!p.Usable()) continue;
        origen.push_back(p.proyectado + offset);
        destino.push_back(p.pixel_ajuste);
    }
    if (origen.size() < 2) return false;
    TMatriz3 directa, inversa;
    if (!Fit_Transform(int(origen.size()), origen.data(), destino.data(), ajuste_ejes, directa)) return false;
    if (!directa.Invert(inversa)) return false;
    coords_a_pixel = directa;
    pixel_a_coords = inversa;
    return true;
}

bool TMapa::Calibra_Punto_Escala(const TRectCoord& rect, int width, int height, const TProyeccion* projection)
{
    if (!rect.valido || width <= 0 || height <= 0) return false;
    TPuntoCoord esquina[2];
    if (!rect.p1.A_Coord(&esquina[0], -1) || !rect.p2.A_Coord(&esquina[1], -1)) return false;
    ajuste_ejes = true;
    datum = Datum_Display();
    bool polar = false;
    for (const TPuntoCoord& e : esquina) {
        TPuntoUTM u;
        if (e.A_UTM(u) && std::fabs(u.Norte_En(TZonaUTM(u.zona.huso, 'N'))) > 8000000.0) polar = true;
    }
    if (projection == nullptr || (projection->Get_Tipo() == kProyMercator && polar)) {
        if (!proyeccion.Set_Tipo(polar ? kProyLatLon : kProyMercator)) return false;
    } else {
        proyeccion.Copia(projection);
    }
    TPuntoUnion& p0 = puntos[0];
    TPuntoUnion& p1 = puntos[1];
    p0.coordenadas = esquina[0];
    p1.coordenadas = esquina[1];
    p0.pixel = vector2D(0, 0);
    p1.pixel = vector2D(0, 0);
    DString error;
    if (!Prepara_Calibracion(error)) return false;
    const double dx = std::max(0.0001f, std::fabs(float(p0.proyectado.x - p1.proyectado.x)));
    const double dy = std::max(0.0001f, std::fabs(float(p0.proyectado.y - p1.proyectado.y)));
    const double a = width / dx;
    const double b = height / dy;
    if (std::max(a, b) < 1e-8) return false;
    if (a >= b) {
        p1.pixel.x = width * b / a;
        p0.pixel.y = height;
        Set_Tamanyo(int(width * b / a), height);
    } else {
        p0.pixel.y = height * a / b;
        p1.pixel.x = width;
        Set_Tamanyo(width, int(height * a / b));
    }
    sintetico = true;
    nombre = Nombre_Mapa_Vacio();
    nombre_imagen.Vacia();
    return Calcula_Matriz();
}

bool TMapa::Coords_a_Pixel(const TPuntoCoord& position, vector2D& pixel) const
{
    vector2D v;
    if (!proyeccion.Coord_a_Proy2D(position, v, -1)) return false;
    const vector2D u = coords_a_pixel * v;
    pixel = vector2D(u.x, -u.y);
    return true;
}

bool TMapa::Pixel_a_Coords(const vector2D& pixel, TPuntoProy& out) const
{
    const vector2D v = pixel_a_coords * vector2D(pixel.x, -pixel.y);
    return proyeccion.Proy_a_PuntoProy(vector3D(v.x, v.y, 0), out, -1);
}

bool TMapa::Pixel_a_Coords(const vector2D& pixel, TPuntoCoord& out) const
{
    const vector2D v = pixel_a_coords * vector2D(pixel.x, -pixel.y);
    return proyeccion.Proy2D_a_Coord(v, out, -1);
}

bool TMapa::Esquinas_Proyectadas(vector2D corners[4]) const
{
    const double w = ancho, h = alto;
    const vector2D pixel[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i) corners[i] = pixel_a_coords * vector2D(pixel[i].x, -pixel[i].y);
    return true;
}

bool TMapa::Contains(const TPuntoCoord& position, int) const
{
    vector2D esquinas[4];
    vector2D p;
    if (!Esquinas_Proyectadas(esquinas) || !proyeccion.Coord_a_Proy2D(position, p, -1)) return false;
    for (int i = 0; i < 4; ++i) {
        const vector2D& a = esquinas[i];
        const vector2D lado = esquinas[(i + 1) % 4] - a;
        if (std::hypot(lado.x, lado.y) < 1e-5) return false;
        const vector2D d = p - a;
        if (lado.x * d.y - lado.y * d.x >= 0) return false;
    }
    return true;
}

double TMapa::Get_Pixeles_Metro() const
{
    if (puntos.Num() < 2) return 0.0;
    const TPuntoUnion& p0 = puntos[0];
    const TPuntoUnion& p1 = puntos[1];
    const vector2D dp = p0.pixel - p1.pixel;
    const vector2D dc = p0.proyectado - p1.proyectado;
    double kx = 1, ky = 1;
    proyeccion.Factor_Escala(p0.coordenadas_w, kx, ky);
    const double metros = std::max(1.0, std::hypot(dc.x, dc.y) * (kx + ky) / 2);
    const double ppm = std::hypot(dp.x, dp.y) / metros;
    return std::fabs(ppm) < 1e-7 ? 0.0 : ppm;
}

double TMapa::Get_Metros_Pixel() const
{
    double ppm = Get_Pixeles_Metro();
    if (std::fabs(ppm) < 1e-7) ppm = 1.0;
    return ppm > 1e-7 ? 1.0 / ppm : ppm;
}

int TMapa::Get_Type()
{
    tipo_bits &= ~(2 | kTipoVectorial | kTipoImagen | kTipoRemoto);
    if ((tipo_bits & 1) == 0) tipo_bits |= 2;
    if (!nombre_vectorial.IsEmpty()) tipo_bits |= kTipoVectorial;
    if (!nombre_imagen.IsEmpty() || Tiene_Imagen()) tipo_bits |= kTipoImagen;
    if (remoto) tipo_bits |= kTipoRemoto;
    return tipo_bits;
}

int TMapa::Get_Tipo_Origen() const
{
    return remoto ? 2 : 0;
}

bool TMapa::Abre(int, DString& error)
{
    if (nombre_imagen.IsEmpty() && nombre_vectorial.IsEmpty()) return true;
    const TStringNomFitx& fichero = nombre_imagen.IsEmpty() ? nombre_vectorial : nombre_imagen;
    error = Formatea_Idioma(Texto_Idioma_GPS(kIdiNoSeAbreFichero), {fichero.c_str()});
    return false;
}

bool TMapa::Es_Vacio() const
{
    if (sintetico) return true;
    if (nombre == Nombre_Mapa_Vacio()) return true;
    return nombre.IsEmpty() && nombre_imagen.IsEmpty();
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

int64_t TMapa::Memoria_Imagen() const
{
    if (Es_Vacio()) return 0;
    if (memoria >= 0) return memoria;
    const int64_t bytes = int64_t(ancho) * alto * (bits_pixel > 0 ? bits_pixel : 3) / 8;
    return bytes < 0 ? 0 : bytes;
}

int64_t TMapa::Memoria_Total(bool count_image) const
{
    int64_t bytes = 752 + 168 * int64_t(puntos.Num());
    if (count_image) bytes += Memoria_Imagen();
    return bytes;
}

void TMapa::Cambia_Datums_Todo(int, int)
{
    DString error;
    if (Prepara_Calibracion(error)) Calcula_Matriz();
}

bool TMapa::Incre_Extremos(TRectCoord& rect)
{
    if (Es_Vacio()) return true;
    const double w = ancho, h = alto;
    const vector2D pixel[8] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}};
    bool alguna = false;
    for (int i = 0; i < 8; ++i) {
        TPuntoCoord p;
        if (Pixel_a_Coords(pixel[i], p) && rect.Incluye(p, 0, true)) alguna = alguna || i < 4;
    }
    return alguna;
}
