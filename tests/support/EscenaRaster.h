// The map-like scene of the rasteriser's benchmark and of its checksum test: an 800 × 480 frame
// of filled star polygons, random-walk road polylines of widths 1-12 by road class and
// variable-width polylines, made once from a fixed seed with integer arithmetic only.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "graphics/TAdvRenderizer.h"

struct EscenaRaster {
    static constexpr int kAncho = 800;
    static constexpr int kAlto = 480;

    struct Poligono {
        std::vector<TPointIG> puntos;
        uint32_t color;
    };
    struct Polilinea {
        std::vector<TPointIG> puntos;
        int32_t ancho;
        uint32_t color;
    };
    struct Trapecios {
        std::vector<TPointIG> puntos;
        std::vector<int32_t> anchos;
        uint32_t color;
    };

    uint32_t fondo = 0xE8F0F4;
    std::vector<Poligono> poligonos;
    std::vector<Polilinea> polilineas;
    std::vector<Trapecios> trapecios;
};

// lo .. hi from the generator, by our own mapping (the standard distributions differ by library).
inline int32_t EnRango(std::mt19937& g, int32_t lo, int32_t hi)
{
    return lo + static_cast<int32_t>(g() % static_cast<uint32_t>(hi - lo + 1));
}

// 300 stars of 20 points (radii 10-80), 1,500 roads of 20 points (steps 5-40) and 200
// variable-width polylines of 20 points (widths 2-12).
inline EscenaRaster GeneraEscena(uint32_t semilla = 480800)
{
    // cos and sin × 1000 of the 20 star directions and of the 16 walking directions.
    static const int32_t kEstrella[20][2] = {
        {1000, 0},   {951, 309},   {809, 588},   {588, 809},   {309, 951},  {0, 1000},  {-309, 951},
        {-588, 809}, {-809, 588},  {-951, 309},  {-1000, 0},   {-951, -309}, {-809, -588}, {-588, -809},
        {-309, -951}, {0, -1000},  {309, -951},  {588, -809},  {809, -588},  {951, -309}};
    static const int32_t kRumbo[16][2] = {
        {1000, 0},  {924, 383},   {707, 707},   {383, 924},   {0, 1000},  {-383, 924}, {-707, 707}, {-924, 383},
        {-1000, 0}, {-924, -383}, {-707, -707}, {-383, -924}, {0, -1000}, {383, -924}, {707, -707}, {924, -383}};
    static const uint32_t kColoresArea[4] = {0x9EC8A0, 0xE0D0C0, 0xA0B0E0, 0xC8C8C8};  // words BBGGRR
    static const int32_t kAnchoClase[10] = {1, 1, 1, 2, 3, 4, 6, 8, 10, 12};
    static const uint32_t kColorClase[10] = {0x808080, 0x808080, 0x808080, 0xFFFFFF, 0xFFFFFF,
                                             0x80E0FF, 0x40C0FF, 0x3090F0, 0x2060E0, 0x1040C0};
    std::mt19937 g(semilla);
    EscenaRaster e;
    for (int i = 0; i < 300; ++i) {
        EscenaRaster::Poligono p;
        const int32_t cx = EnRango(g, 0, EscenaRaster::kAncho - 1), cy = EnRango(g, 0, EscenaRaster::kAlto - 1);
        const int32_t exterior = EnRango(g, 10, 80), interior = exterior * EnRango(g, 35, 60) / 100;
        for (int k = 0; k < 20; ++k) {
            const int32_t radio = k % 2 == 0 ? exterior : interior;
            p.puntos.emplace_back(cx + kEstrella[k][0] * radio / 1000, cy + kEstrella[k][1] * radio / 1000);
        }
        p.color = kColoresArea[g() % 4];
        e.poligonos.push_back(std::move(p));
    }
    const auto camino = [&g](std::vector<TPointIG>& puntos) {
        int32_t x = EnRango(g, 0, EscenaRaster::kAncho - 1), y = EnRango(g, 0, EscenaRaster::kAlto - 1);
        int rumbo = EnRango(g, 0, 15);
        for (int k = 0; k < 20; ++k) {
            puntos.emplace_back(x, y);
            rumbo = (rumbo + EnRango(g, -2, 2) + 16) % 16;
            const int32_t paso = EnRango(g, 5, 40);
            x += kRumbo[rumbo][0] * paso / 1000;
            y += kRumbo[rumbo][1] * paso / 1000;
        }
    };
    for (int i = 0; i < 1500; ++i) {
        EscenaRaster::Polilinea l;
        camino(l.puntos);
        const int clase = EnRango(g, 0, 9);
        l.ancho = kAnchoClase[clase];
        l.color = kColorClase[clase];
        e.polilineas.push_back(std::move(l));
    }
    for (int i = 0; i < 200; ++i) {
        EscenaRaster::Trapecios t;
        camino(t.puntos);
        for (int k = 0; k < 20; ++k)
            t.anchos.push_back(EnRango(g, 2, 12));
        t.color = g() % 2 == 0 ? 0x2040FF : 0xFF3020;
        e.trapecios.push_back(std::move(t));
    }
    return e;
}

// Draws the scene: clear, the polygons, the roads and the variable-width polylines, plain or
// antialiased, with solid pens and brushes.
inline void DibujaEscena(TAdvRenderizer& r, const EscenaRaster& e, bool antialias)
{
    r.Clear(TColorIG(static_cast<int>(e.fondo)));
    r.brush_style = 1;
    for (const EscenaRaster::Poligono& p : e.poligonos) {
        const uint16_t color = TColorIG(static_cast<int>(p.color)).Col16bits_565();
        if (antialias)
            r.PolygonAA(p.puntos.data(), static_cast<int32_t>(p.puntos.size()), color);
        else
            r.Polygon(p.puntos.data(), static_cast<int32_t>(p.puntos.size()), color, false);
    }
    for (const EscenaRaster::Polilinea& l : e.polilineas) {
        r.SetPenColor(TColorIG(static_cast<int>(l.color)));
        r.SetPenWidth(l.ancho);
        r.SetPenStyle(0);
        if (antialias)
            r.PolylineAA(l.puntos.data(), static_cast<int32_t>(l.puntos.size()));
        else
            r.Polyline(l.puntos.data(), static_cast<int32_t>(l.puntos.size()));
    }
    for (const EscenaRaster::Trapecios& t : e.trapecios) {
        r.SetPenColor(TColorIG(static_cast<int>(t.color)));
        r.SetPenStyle(0);
        if (antialias)
            r.PolylineTrapzAA(t.puntos.data(), t.anchos.data(), static_cast<int32_t>(t.puntos.size()));
        else
            r.PolylineTrapz(t.puntos.data(), t.anchos.data(), static_cast<int32_t>(t.puntos.size()));
    }
}
