// Rectangles of coordinates: TRectCoord, two corners of any coordinate system with a valid flag
// (the extents of elements, maps, tracks, routes and views), and TRectCoordf, the compact float
// rectangle of longitudes and latitudes that polylines keep.
#pragma once

#include <cstdint>

#include "geodesy/TPuntoCoord.h"

class TRectCoordf;
struct TRectIGd;

// Two corners and a valid flag. Once normalised, corner 1 holds the minimum x and y (south-west
// for latitude/longitude) and the minimum altitude, corner 2 the maximum; corner 1's type is the
// rectangle's.
class TRectCoord {
public:
    // Empty, both corners default (type 1, no position).
    TRectCoord() : valido(0) {}
    TRectCoord(const TRectCoord&) = default;
    // Valid, the corners from a and b as type-1 points in that order, each with Limita_Y.
    TRectCoord(const TPuntoCoord& a, const TPuntoCoord& b);
    TRectCoord& operator=(const TRectCoord&) = default;

    // Empties the rectangle; the corners are kept.
    void Vacia() { valido = 0; }

    // Grows the rectangle to hold p (an empty one becomes the point p, as latitude/longitude),
    // p converted into corner 1's type. A margin of 0.1 m or more grows it by the margin on each
    // side in UTM, and the rectangle is UTM from then on. Corner altitudes take p's when it lies
    // outside them. With strict set, a position that is not Valido is refused and the corners
    // pass Limita_Y. False, nothing changed, when refused or a conversion fails.
    bool Incluye(const TPuntoCoord& p, double margin, bool strict);
    // The same for a point of any system, taken as a position on the current datum; false when
    // it does not convert.
    bool Incluye(const TPuntoProy& p, double margin, bool strict);
    // Includes other's corners (margin 0, strict) when it is valid; other's valid flag.
    bool Incluye_Rect(const TRectCoord& other);
    // Includes the minimum and maximum corners of a float rectangle (margin 0, strict); false
    // when it is empty.
    bool Incluye_Rectf(const TRectCoordf& other);
    // True when p lies inside or on the border; false for an empty rectangle. Corners of one UTM
    // zone compare in UTM, any other rectangle through TPuntoProy::Compara_X / Compara_Y.
    bool Contiene(const TPuntoCoord& p) const;
    // True when both are valid and they overlap or touch, other converted into this
    // rectangle's type; false when that conversion fails.
    bool Intersecta(const TRectCoord& other) const;
    // Puts the minimum x and y into corner 1: a UTM rectangle not measured in degrees exchanges
    // whole corners by zone and easting, then the northings; any other exchanges x and y
    // separately. Both corners then pass Limita_Y.
    void Normaliza();
    // The centre as a position (altitude 0): the mean of the UTM corners in corner 1's zone, or
    // of the longitudes and latitudes; false when empty or a conversion fails.
    bool Centro(TPuntoCoord& out) const;
    // Width in metres: UTM corners by their eastings in corner 1's zone; otherwise the longitude
    // span on the current datum's semi-major axis at the corner latitude nearer the equator (0
    // when they lie on both sides). -1 when a conversion fails.
    double Ancho() const;
    // Height in metres between the corners' UTM northings (no false northing); 0 when empty.
    double Alto() const;
    // The larger of width and height; 0 when empty.
    double Tamanyo() const;
    // Valid, with width and height both below 50 m.
    bool Es_Pequenyo() const;
    // |altitude of corner 1 - altitude of corner 2|, taken in single precision.
    double Desnivel() const;
    // True when corner 1 is latitude/longitude or the corners' zone numbers differ by 3 or more.
    bool Usa_Grados() const;
    // Moves corner 1 down and corner 2 up by d metres in x and y (by d / 6,300,000 m as an angle
    // in degrees for corners not in UTM); both corners then pass Limita_Y.
    void Amplia(double d);
    // Both corners as latitude/longitude with their latitudes clamped into low..high; false,
    // nothing changed, when a conversion fails.
    bool Limita_Latitud(double low, double high);
    // Both corners as latitude/longitude with their longitudes clamped into low..high; false,
    // nothing changed, when a conversion fails.
    bool Limita_Longitud(double low, double high);
    // The four corners as positions (altitude 0): (x1, y1), (x2, y1), (x2, y2), (x1, y2), x the
    // longitude and y the latitude.
    void Esquinas(TPuntoCoord out[4]) const;
    // Valid, corners from WGS 84 longitudes and latitudes shifted into the current datum, as
    // latitude/longitude corners in the order given.
    void Set_Grados(double lon1, double lat1, double lon2, double lat2);
    // The corners as positions shifted from the current datum into WGS 84; all 0 when empty.
    void Get_Grados(double& lon1, double& lat1, double& lon2, double& lat2) const;
    // The same as left = lon1, right = lon2, bottom = lat2, top = lat1.
    void Get_Grados(TRectIGd& out) const;
    // left = corner 1 x, right = corner 2 x, bottom = corner 2 y, top = corner 1 y, normalised.
    void Get_RectIGd(TRectIGd& out) const;

    TPuntoProy p1;   // corner 1
    TPuntoProy p2;   // corner 2
    uint8_t valido;  // 0: empty
};

// Longitudes and latitudes in degrees, in single precision. Empty while the minimum latitude is
// -200 or below: a new rectangle holds -1000 everywhere and emptying writes -200.
class TRectCoordf {
public:
    // Empty: all four -1000.
    TRectCoordf() : lon_min(-1000), lat_min(-1000), lon_max(-1000), lat_max(-1000) {}

    // True when not empty (minimum latitude above -200).
    bool Valido() const { return lat_min > kVaciaf; }
    // From a rectangle's corners narrowed to float (no conversion of type); an empty rectangle
    // empties this one.
    void Set(const TRectCoord& r);
    // True when min - margin < coordinate < max + margin for longitude and latitude; false for
    // an empty rectangle. Inline: map paints call it per point.
    bool Contiene(const TPuntoCoord& p, double margin) const
    {
        // Emptying leaves the other bounds as they were: they hold nothing.
        if (!Valido()) return false;
        return lon_min - margin < p.longitud && p.longitud < lon_max + margin && lat_min - margin < p.latitud &&
               p.latitud < lat_max + margin;
    }
    // Widens the bounds to hold p; an empty rectangle becomes the single point p.
    void Incluye(const TPuntoCoord& p);
    // The midpoint of the bounds (in float) into out's longitude and latitude, its altitude
    // untouched; false when empty.
    bool Centro(TPuntoCoord& out) const;
    // (minimum longitude, minimum latitude), altitude 0.
    TPuntoCoord Esquina_Min() const;
    // (maximum longitude, maximum latitude), altitude 0.
    TPuntoCoord Esquina_Max() const;
    // False when either is empty or one lies wholly left, right, below or above the other;
    // touching counts as meeting.
    bool Intersecta(const TRectCoordf& o) const;

    float lon_min;
    float lat_min;
    float lon_max;
    float lat_max;

private:
    // The minimum latitude that marks an empty rectangle, written by emptying.
    static constexpr float kVaciaf = -200;
};
