// A calibrated map (TMapa, element type 8): a raster image, a vector map or both, tied to the
// earth by calibration points through an affine transformation fitted in the map's projection.
// TChartBase holds the calibration; TMapa adds what a shown map needs. A map calibrated over an
// extent and a size, with no image, is the empty placeholder the viewer shows without maps.
#pragma once

#include <cstdint>

#include "base/TMatriz.h"
#include "base/vector2D.h"
#include "data/TElementoGPS.h"
#include "geodesy/TProyeccion.h"
#include "geodesy/TPuntoCoord.h"

class IDCcoord;
class TCjtoCharts;
class TRectCoord;

// One calibration point.
struct TPuntoUnion {
    vector2D pixel{-1, -1};        // pixel position (x right, y down)
    vector2D pixel_ajuste{0, 0};   // (pixel x, -pixel y), filled by the fit
    TPuntoCoord coordenadas;       // the position as stated, in the map's datum
    TPuntoCoord coordenadas_w;     // the same on the display datum
    vector2D proyectado{0, 0};     // the working position projected with the map's projection
    bool valido = true;            // the point is in use

    // In use, with both pixel coordinates at least -0.5.
    bool Usable() const { return valido && pixel.x >= -0.5 && pixel.y >= -0.5; }
};

// The calibration of a map.
class TChartBase : public TElementoGPS {
public:
    // Type bits of a map.
    static constexpr int kTipoVectorial = 4;  // a vector map is named or loaded
    static constexpr int kTipoImagen = 8;     // an image is named or open
    static constexpr int kTipoRemoto = 64;    // the image comes from a remote source

    TChartBase(TTipoObjetoGPS type, TElementoGPS* parent);
    ~TChartBase() override;

    // The calibration points (two fresh ones after construction).
    VectorP<TPuntoUnion>& Puntos() { return puntos; }
    // Bitmap width and height in pixels; -1 when unknown.
    int Ancho() const { return ancho; }
    int Alto() const { return alto; }
    void Set_Tamanyo(int width, int height) { ancho = width; alto = height; }
    // The projection in which the transformation is fitted.
    TProyeccion& Proyeccion() { return proyeccion; }
    const TProyeccion& Proyeccion() const { return proyeccion; }
    // The image file name.
    const TStringNomFitx& Nombre_Imagen() const { return nombre_imagen; }
    void Set_Nombre_Imagen(const TStringNomFitx& name) { nombre_imagen = name; }
    // The shift added to the projected calibration points before the fit (projection units).
    void Set_Offset(const vector2D& offset) { this->offset = offset; }
    const vector2D& Get_Offset() const { return offset; }
    // The marked flag that the map set asks about.
    bool Marcado() const { return marcado; }
    void Set_Marcado(bool marked) { marcado = marked; }
    // The type bits.
    int Tipo_Bits() const { return tipo_bits; }
    void Set_Tipo_Bits(int bits) { tipo_bits = bits; }

protected:
    TStringNomFitx nombre_imagen;
    TStringNomFitx nombre_vectorial;
    VectorP<TPuntoUnion> puntos;
    int ancho = -1;
    int alto = -1;
    int datum = 0;                  // -1: the configured datum
    TProyeccion proyeccion;
    bool ajuste_ejes = false;       // two-point fits keep independent x and y scales
    vector2D offset{0, 0};
    bool marcado = false;
    int tipo_bits = 0;
    TMatriz3 coords_a_pixel;        // projected position (+ offset) to pixel (x, -y)
    TMatriz3 pixel_a_coords;        // its inverse
};

// A calibrated map.
class TMapa : public TChartBase {
public:
    // A map of the map set (which may be null); type 8, every field at its construction value.
    explicit TMapa(TCjtoCharts* charts);
    ~TMapa() override;

    // Projects the calibration points into the map's projection (the zone of an automatic UTM
    // projection chosen from them); false, with a text when points are wrong.
    bool Prepara_Calibracion(DString& error);
    // Fits the transformation from the usable calibration points; false with fewer than two, or
    // when the fit fails or cannot be inverted (the previous transformation then kept).
    bool Calcula_Matriz();
    // Calibrates the map so that the rectangle fills width x height pixels (its wider side) in
    // a copy of projection; without one, or with Mercator near a pole (a UTM northing beyond
    // 8,000,000 m), latitude/longitude near a pole and Mercator elsewhere. The map becomes an
    // empty placeholder. False when the rectangle cannot be projected or is too small.
    bool Calibra_Punto_Escala(const TRectCoord& rect, int width, int height, const TProyeccion* projection);

    // Position to bitmap pixel; false when the projection cannot convert.
    bool Coords_a_Pixel(const TPuntoCoord& position, vector2D& pixel) const;
    // Bitmap pixel to a position, as a point of the map's projection; false when it cannot
    // convert.
    bool Pixel_a_Coords(const vector2D& pixel, TPuntoProy& out) const;
    // The same, as a position on the display datum.
    bool Pixel_a_Coords(const vector2D& pixel, TPuntoCoord& out) const;
    // Whether the map covers the position: the four bitmap corners, projected, enclose it.
    bool Contains(const TPuntoCoord& position, int option = 0) const;
    // Pixels per metre (a larger value is a more detailed map); 0 when unknown.
    double Get_Pixeles_Metro() const;
    // Metres per pixel.
    double Get_Metros_Pixel() const;
    // Metres per pixel, as the map set reads it.
    double GetEscalaMPix() const { return Get_Metros_Pixel(); }
    // The type bits recomputed from the image and vector map names.
    int Get_Type();
    // The kind of source: 0 local, 2 remote.
    int Get_Tipo_Origen() const;
    // Whether a vector map is loaded; never yet.
    bool Es_Vectorial() const { return false; }
    // Opens what the map shows (its image); a map without an image file opens nothing and
    // answers true.
    virtual bool Abre(int flags, DString& error);
    // Whether the map holds an open image.
    bool Tiene_Imagen() const { return false; }
    // The memory of the map's image in bytes: 0 for a placeholder, else the declared figure, or
    // width x height x bits per pixel / 8 (3 bits when unknown).
    int64_t Memoria_Imagen() const;
    // The memory of the map in bytes; the unopened image counted when asked.
    int64_t Memoria_Total(bool count_image) const;

    // Element operations.
    bool Es_Vacio() const override;
    // Recalibrates the map on the new display datum.
    void Cambia_Datums_Todo(int from, int to) override;
    // Adds the corners of the bitmap; a placeholder adds nothing and answers true.
    bool Incre_Extremos(TRectCoord& rect) override;
    bool GetProyeccion(TProyeccion& projection) override;
    bool Busca_Elemento_GPS(const TElementoGPS& element) const override;

    // The map set the map was made for; null for maps of other owners.
    TCjtoCharts* Charts() const { return charts; }

protected:
    // A map of another element type (reliefs, index entries) under any parent.
    TMapa(TTipoObjetoGPS type, TElementoGPS* parent);

private:
    // The four bitmap corners (0,0), (w,0), (w,h), (0,h) as points of the map's projection.
    bool Esquinas_Proyectadas(vector2D corners[4]) const;

    TCjtoCharts* charts;
    bool sintetico = false;          // calibrated from a rectangle, not read
    bool remoto = false;
    int bits_pixel = 0;              // of the image; 0 when not known
    int memoria = -1;                // declared memory use in bytes; -1: estimate it
};
