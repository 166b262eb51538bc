// A calibrated map (TMapa, element type 8): a raster image, a vector map or both, tied to the
// earth by calibration points through an affine transformation fitted in the map's projection.
// TChartBase holds the calibration; TMapa adds what a shown map needs. A map calibrated over an
// extent and a size, with no image, is the empty placeholder the viewer shows without maps.
// The calibration file (IMP, tagged and untagged) is read and written in TMapa_IMP.cpp.
#pragma once

#include <cstdint>

#include "base/TMatriz.h"
#include "base/TTemps.h"
#include "base/vector2D.h"
#include "data/TElementoGPS.h"
#include "geodesy/TProyeccion.h"
#include "geodesy/TPuntoCoord.h"
#include "tracks/TPolilineaCoords.h"

class IDCcoord;
class TCjtoCharts;
class TDibIG;
class TDibIGformat;
class TFicheroOLM;
class TMapa;
class TMapaVectorialBase;
class TMonitorProc;
class TRectCoord;
class TVectorComandas;
struct TParamsSubTDib;
struct TRectIG;
struct TRectIGd;

// One calibration point.
struct TPuntoUnion {
    vector2D pixel{-1, -1};          // pixel position (x right, y down)
    vector2D pixel_ajuste{0, 0};     // (pixel x, -pixel y), filled by the fit
    TPuntoProy coordenadas;          // the position as stated, in the map's datum and coordinate kind
    TPuntoProy coordenadas_w;        // the same converted to the display datum
    vector2D proyectado{0, 0};       // the working coordinates projected with the map projection
    vector2D proyectado_raw{-1, -1}; // projected values given directly (raw calibration)
    uint8_t valido = 1;              // the point is in use

    // In use, with both pixel coordinates at least -0.5.
    bool Usable() const { return valido != 0 && pixel.x >= -0.5 && pixel.y >= -0.5; }
};

// The calibration points of a map (owning).
using TPuntosUnion = VectorP<TPuntoUnion>;

// What a map set saved as one map holds: its submaps, then its other elements (waypoint files,
// tracks), both owning.
struct TSubMapas {
    VectorP<TMapa> mapas{10, 10, true};
    VectorP<TElementoGPS> elementos{3, 10, true};
};

// The calibration of a map.
class TChartBase : public TElementoGPS {
public:
    // Type bits of a map.
    static constexpr int kTipoNoBit1 = 2;     // set whenever bit value 1 is clear
    static constexpr int kTipoVectorial = 4;  // a vector map is named or loaded
    static constexpr int kTipoImagen = 8;     // an image is named or open
    static constexpr int kTipoRemoto = 64;    // the image comes from a remote source

    TChartBase(TTipoObjetoGPS type, TElementoGPS* parent);
    ~TChartBase() override;

    // The calibration points (two fresh ones after construction).
    TPuntosUnion& Puntos() { return puntos; }
    const TPuntosUnion& Puntos() const { return puntos; }
    // Bitmap width and height in pixels; -1 when unknown.
    int Ancho() const { return ancho; }
    int Alto() const { return alto; }
    void Set_Tamanyo(int width, int height) { ancho = width; alto = height; }
    // The datum of the calibration points (-1: the configured datum).
    int Datum() const { return datum; }
    void Set_Datum(int index) { datum = index; }
    // The projection in which the transformation is fitted.
    TProyeccion& Proyeccion() { return proyeccion; }
    const TProyeccion& Proyeccion() const { return proyeccion; }
    // The projection the map is preferably shown in; null when none.
    const TProyeccion* Proyeccion_Vista_Propia() const { return proyeccion_vista; }
    // The image file name.
    const TStringNomFitx& Nombre_Imagen() const { return nombre_imagen; }
    void Set_Nombre_Imagen(const TStringNomFitx& name) { nombre_imagen = name; }
    // The vector map file name.
    const TStringNomFitx& Nombre_Vectorial() const { return nombre_vectorial; }
    void Set_Nombre_Vectorial(const TStringNomFitx& name) { nombre_vectorial = name; }
    // The main polygon in positions (display datum) and in pixels.
    TPolilineaCoords& Poligono_Coords() { return poligono_coords; }
    VectorP<vector2D>& Poligono_Bitmap() { return poligono_bitmap; }
    // 1 when the bitmap polygon came from the file, 0 when made from the image corners.
    int Poligono_Dado() const { return poligono_dado; }
    // Bits per pixel of the image; 0 when not known.
    int Bits_Pixel() const { return bits_pixel; }
    void Set_Bits_Pixel(int bits) { bits_pixel = bits; }
    // Two-point fits keep independent x and y scales.
    bool Ajuste_Ejes() const { return ajuste_ejes != 0; }
    void Set_Ajuste_Ejes(bool on) { ajuste_ejes = on ? 1 : 0; }
    // The shift added to the projected calibration points before the fit (projection units).
    void Set_Offset(const vector2D& offset) { this->offset = offset; }
    const vector2D& Get_Offset() const { return offset; }
    // The marked flag that the map set asks about.
    bool Marcado() const { return marcado; }
    void Set_Marcado(bool marked) { marcado = marked; }
    // The submaps and other elements; null until a reader makes them.
    TSubMapas* SubMapas() const { return submapas; }
    // The holder, made on first use.
    TSubMapas& Crea_SubMapas();
    // The type bits.
    int Tipo_Bits() const { return tipo_bits; }
    void Set_Tipo_Bits(int bits) { tipo_bits = bits; }
    // The date of the map file as catalogued.
    TTempsUTC& Fecha() { return fecha; }
    // Declared memory use in bytes; -1: estimate it.
    int Memoria_Declarada() const { return memoria; }
    void Set_Memoria_Declarada(int bytes) { memoria = bytes; }
    // The image comes from a remote source.
    bool Remoto() const { return remoto; }
    void Set_Remoto(bool on) { remoto = on; }
    // The fitted transformations: projected position (+ offset) to pixel (x, -y), and back.
    const TMatriz3& Matriz_Coords_a_Pixel() const { return coords_a_pixel; }
    const TMatriz3& Matriz_Pixel_a_Coords() const { return pixel_a_coords; }
    // Mean calibration error relative to the map size (Calcula_Residuo).
    double Residuo() const { return residuo; }
    // The map spans the whole globe.
    bool Mundo_Entero() const { return mundo_entero != 0; }

protected:
    TStringNomFitx nombre_imagen;
    TStringNomFitx nombre_vectorial;
    TPuntosUnion puntos;
    int32_t ancho = -1;
    int32_t alto = -1;
    int32_t datum = 0;                   // -1: the configured datum
    TProyeccion proyeccion;              // type 19: automatic UTM zone
    TProyeccion* proyeccion_vista = nullptr;  // owned; null when none
    TPolilineaCoords poligono_coords;    // main polygon in positions (display datum)
    VectorP<vector2D> poligono_bitmap;   // main polygon in pixels (owning)
    int32_t poligono_dado = 0;           // 1: the bitmap polygon came from the file
    int32_t bits_pixel = 0;              // of the image; 0 when not known
    int32_t ajuste_ejes = 0;             // two-point fits keep independent x and y scales
    uint8_t campo_806 = 0;               // shown as field 806
    vector2D offset{0, 0};
    bool marcado = false;
    TSubMapas* submapas = nullptr;       // owned; null until a reader makes it
    int32_t tipo_bits = 0;
    TTempsUTC fecha;                     // of the map file as catalogued
    int32_t memoria = -1;                // declared memory use in bytes; -1: estimate it
    bool remoto = false;
    TMatriz3 coords_a_pixel;             // projected position (+ offset) to pixel (x, -y)
    TMatriz3 pixel_a_coords;             // its inverse
    double residuo = 0;
    uint8_t mundo_entero = 0;
};

// Told of the progress of a zone read while the map is painted; set by painting.
using TFuncProgresoMapa = void (*)(void* context, double fraction);

// A calibrated map.
class TMapa : public TChartBase {
public:
    // A map of the map set (which may be null); type 8, every field at its construction value.
    explicit TMapa(TCjtoCharts* charts);
    ~TMapa() override;

    // ---- Calibration ----
    // Projects the calibration points into the map's projection (the zone of an automatic UTM
    // projection chosen from them); false, with a text when points are wrong.
    bool Prepara_Calibracion(DString& error);
    // Fits the transformation from the usable calibration points; false with fewer than two, or
    // when the fit fails or cannot be inverted (the previous transformation then kept).
    bool Calcula_Matriz();
    // Calibrates a read map: its submaps, raw projected points converted, the calibration
    // prepared and an automatic zone chosen by the smallest residual.
    bool Calibra(DString& error);
    // The residual of the points from the third on (true without computing below 3 points).
    bool Calcula_Residuo(DString& error);
    // Calibrates the map so that the rectangle fills width x height pixels (its wider side) in
    // a copy of projection; without one, or with Mercator near a pole (a UTM northing beyond
    // 8,000,000 m), latitude/longitude near a pole and Mercator elsewhere. The map becomes an
    // empty placeholder unless it holds submaps. False when the rectangle cannot be projected or is too small.
    bool Calibra_Punto_Escala(const TRectCoord& rect, int width, int height, const TProyeccion* projection);
    // Refreshes the whole-world flag from the corners (geographic projections only).
    void Calcula_Mundo_Entero();

    // ---- Conversions ----
    // Position to bitmap pixel; false when the projection cannot convert.
    bool Coords_a_Pixel(const TPuntoCoord& position, vector2D& pixel) const;
    // Bitmap pixel to a position, as a point of the map's projection; false when it cannot
    // convert.
    bool Pixel_a_Coords(const vector2D& pixel, TPuntoProy& out) const;
    // The same, as a position on the display datum.
    bool Pixel_a_Coords(const vector2D& pixel, TPuntoCoord& out) const;
    // A screen point back to a position through the context, then to a pixel.
    bool Pantalla_a_Pixel(IDCcoord& dc, const TPointIG& point, vector2D& pixel) const;
    // The bitmap corners (0,0), (w,0), (w,h), (0,h) as clamped projected points.
    bool Get_Esquinas(TPuntoProy corners[4]) const;
    // The side middles (w/2,0), (w,h/2), (w/2,h), (0,h/2) likewise.
    bool Get_Centros_Lados(TPuntoProy middles[4]) const;
    // Whether the map covers the position: one of its submaps does, or the four bitmap corners,
    // projected, enclose it.
    bool Contains(const TPuntoCoord& position, int option = 0) const;
    // Pixels per metre (a larger value is a more detailed map); 0 when unknown.
    double Get_Pixeles_Metro() const;
    // The same as painting reads it (a unit scale instead of 0).
    double Get_Pixeles_Metro_Vista(int flag) const;
    // Metres per pixel.
    double Get_Metros_Pixel() const;
    // Metres per pixel, as the map set reads it.
    double GetEscalaMPix() const { return Get_Metros_Pixel(); }
    // The coordinates-to-pixel matrix after a mirror of y, and its rotation in radians.
    bool Calcula_Rotacion(TMatriz3& matrix, double& angle) const;
    // Whether the map is shown at the zoom (world units per screen pixel) and view rotation.
    bool Visible_Zoom(double zoom, double rotation) const;

    // ---- Kinds, memory ----
    // The type bits recomputed from the image and vector map names.
    int Calcula_Tipo();
    int Get_Type() { return Calcula_Tipo(); }
    // The kind of source: the image reader's, 2 remote, 3 an image read over "http://", 0 local.
    int Get_Tipo_Origen() const;
    // ---- The vector map ----
    // Whether a vector map is loaded.
    bool Es_Vectorial() const { return vectorial != nullptr; }
    // The loaded vector map (owned); null when none.
    TMapaVectorialBase* Mapa_Vectorial() const { return vectorial; }
    // Takes map (may be null) as the vector map, deleting any earlier one.
    void Set_Mapa_Vectorial(TMapaVectorialBase* map);
    // ---- end of the vector map ----
    // Bits per pixel from the image or the image file's extension; false when unknown.
    bool Determina_Bits(int argument);
    // The map's image; null while not open.
    TDibIGformat* Imagen() const { return imagen; }
    // Whether the map holds an open image.
    bool Tiene_Imagen() const { return imagen != nullptr; }
    // The memory of the map's image in bytes: 0 for a placeholder, else the declared figure, or
    // width x height x bits per pixel / 8 (24 bits when unknown).
    int64_t Memoria_Imagen() const;
    // The memory of the map in bytes; the unopened image counted when asked.
    int64_t Memoria_Total(bool count_image) const;
    // The projection to view when set, else the map projection.
    const TProyeccion& Get_Proyeccion_Vista() const;
    // The submap equal to the element, or null.
    TMapa* Busca_Submapa(const TElementoGPS& element) const;
    // Whether both maps name the same file.
    bool Mismo_Nombre(const TMapa& other) const { return nombre == other.nombre; }
    // Drawing options for the map set.
    void Opciones_Dibujo(bool& transparent, bool& vector, bool& third, int& opacity) const;
    // The bitmap polygon rebuilt from the coordinate polygon.
    void Poligono_a_Pixeles();
    // The coordinate polygon rebuilt from the bitmap polygon (no vector map file named).
    void Poligono_a_Coords();
    // The image corners as the bitmap polygon when none was given.
    void Poligono_Por_Defecto();
    // Clears the image, vector map and submaps; marks the map saved.
    void Reset();

    // ---- Display settings ----
    bool Transparente() const { return transparente != 0; }
    int Color_Transparente() const { return color_transparente; }
    int Tolerancia_Transparente() const { return tol_transparente; }
    int Opacidad() const { return opacidad; }
    double Intervalo_Recarga() const { return recarga; }
    bool Calibracion_Raw() const { return calibracion_raw != 0; }
    bool Sintetico() const { return sintetico != 0; }
    float Zoom_Maximo() const { return zoom_max; }
    float Zoom_Minimo() const { return zoom_min; }
    void Set_Zoom(float minimum, float maximum) { zoom_min = minimum; zoom_max = maximum; }
    float Orientacion() const { return orientacion; }
    float Rango_Orientacion() const { return rango_orientacion; }
    void Set_Orientacion(float angle, float half_range) { orientacion = angle; rango_orientacion = half_range; }
    const DString& Nombre_Visible() const { return nombre_visible; }
    // The extra context-menu commands (owned), made on first use.
    TVectorComandas& Menu_Extra();

    // ---- The calibration file (TMapa_IMP.cpp) ----
    // Reads an IMP file of either variant.
    bool Lee_IMP(const TStringNomFitx& name, DString& error);
    // The tagged reader over an open token file after its first line; name resolves relative
    // paths. usable is cleared when a projection or datum is not accepted.
    bool Lee_IMP2(const TStringNomFitx& name, TFicheroOLM& file, DString& error, bool& usable);
    // The untagged reader over an open token file at its start.
    bool Lee_IMP_Antiguo(const TStringNomFitx& name, TFicheroOLM& file, DString& error);
    // The tagged reader over a text in memory; on success the file name becomes name.
    bool Lee_IMP_Texto(const TStringNomFitx& name, const char* text, DString& error, bool& usable);
    // The calibration text a plug-in makes for the file, read as an IMP text.
    bool Lee_Calibracion_PlugIn(const TStringNomFitx& name, DString& error, bool& usable);
    // Writes the map as a tagged IMP text; always true.
    bool Graba_IMP2(TFicheroOLM& file, DString& error);

    // ---- Element operations, in slot order ----
    void Nom__Elemento(DString& text) override;
    bool GravateComo(const TStringNomFitx& name, DString& error, TMonitorProc* monitor) override;
    bool Lee(const TStringNomFitx& name, DString& error, TMonitorProc* monitor) override;
    bool Es_Vacio() const override;
    TStringNomFitx Get_Nom_Guardar_Como() override;
    // Recalibrates the map on the new display datum.
    void Cambia_Datums_Todo(int from, int to) override;
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit) override;
    // Adds the map's area; a placeholder adds nothing and answers true.
    bool Incre_Extremos(TRectCoord& rect) override;
    TDibIGyMask* GetIcon(int& index, TStringNomFitx& file) override;
    bool NombreElemNatural() const override;
    void Obten_Campos_Props(TCampos& fields) override;
    bool Desplaza_Orden_hijo(TElementoGPS* child, int step) override;
    bool Busca_Elemento_GPS(const TElementoGPS& element) const override;
    bool Aceptas_Drag(TElementoGPS& dragged, bool drop) override;
    bool Saca_Hijo(TElementoGPS& child) override;
    int PuedeCopiarCortarPegarBorrar() override;
    bool OpenBits(DString& error, TMonitorProc* monitor, const char* extra) override;
    bool GetProyeccion(TProyeccion& projection) override;
    bool SetMenuPopup(TVectorComandas& menu, bool flag_a, bool flag_b, int kind) override;
    const char* GetPathIcons() override;

    // ---- Map file formats, opening and painting (TMapa_Formatos.cpp, TMapa_Abre.cpp, TMapa_Pinta.cpp) ----
    // The binary record of the map index (version 9) with its submaps; false with a text (none
    // for an old version or a bad count).
    bool Lee_IMP_Binario(TFicheroOLM& file, DString& error);
    // Writes the binary record with its submaps; false when a write fails.
    bool Graba_IMP_Binario(TFicheroOLM& file, DString& error);
    // An OziExplorer ".MAP" calibration file.
    bool Lee_OziExplorer(const TStringNomFitx& name, DString& error);
    // One "Point" line of an OziExplorer file (its comma fields), scaled by the magnification;
    // false when the line is skipped.
    bool Lee_Punto_Ozi(const Vector<DString>& fields, double magnification, TPuntoUnion& point) const;
    // A packed map container: its member "mainfile.imp".
    bool Lee_HMAP(const TStringNomFitx& name, DString& error);
    // A vector map file: the vector map object (made when missing) reads it; the map takes its
    // kind and marked flag and calibrates itself over its extent. A failed read deletes it.
    bool Lee_Vectorial(const TStringNomFitx& name, DString& error);
    // Calibrates the map from three positions and their pixels in a copy of projection; the
    // bitmap becomes 299 x 299 with no image file.
    bool Calibra_Tres_Puntos(const TPuntoCoord& p1, const TPointIG& x1, const TPuntoCoord& p2, const TPointIG& x2,
                             const TPuntoCoord& p3, const TPointIG& x3, const TProyeccion& projection);
    // The image path to open; false without an image file name.
    bool Ruta_Imagen(TStringNomFitx& path) const;
    // A name resolved against the map file's folder.
    TStringNomFitx Resuelve_Ruta(const TStringNomFitx& name) const;
    // Opens the image file; not_found is set when the file is missing.
    bool Abre_Imagen(int flags, DString& error, bool background, bool& not_found, TParamsSubTDib* zone,
                     const char* extra);
    // Opens the vector map file (its datum must be the display datum): makes the vector map
    // object when missing, then loads it (Carga_Vectorial) through the slow-process runner, or
    // directly with the title in monitor when one is given.
    bool Abre_Vectorial(int flags, DString& error, bool background, TMonitorProc* monitor, bool report_empty);
    // Loads the vector map: its layer file (the map file's ".rlay", else "default.rlay" beside
    // it, else that in the program folder), its calibration from its extent when it asks for one
    // (failing with "Error, the vector map has no elements" when report_empty), its name.
    bool Carga_Vectorial(DString& error, bool report_empty);
    // Calibrates the map over the vector map's extent (at least 50 m a side) at its metres per
    // pixel, in the projection to view or else the vector map's; the file name is kept.
    bool Calibra_Desde_Vectorial();
    // The display image for a view rotation: the image itself when upright, a rotated copy made
    // for that rotation otherwise; null when there is none.
    TDibIG* Imagen_Vista(double rotation);
    // Paints the map into the context: raster, other elements of the submap holder; false when
    // nothing was painted.
    bool Pinta(IDCcoord& dc, const TParamsSubTDib* zone, bool halftone, bool high_quality);
    // The raster part of Pinta.
    bool Pinta_Raster(IDCcoord& dc, const TParamsSubTDib* zone, bool halftone, bool high_quality);
    // The map's outline: light red with flag bit 0, light blue with bit 1, else the frame colour.
    void Pinta_Marco(IDCcoord& dc, int flags);
    // Whether the map covers the whole view.
    bool Cubre_Vista(IDCcoord& dc);
    // The screen positions of the image corners widened by margin pixels; false when one does
    // not convert.
    bool Esquinas_Pantalla(IDCcoord& dc, TPointIG out[4], int margin) const;
    // Four screen points back to pixels; false when one does not convert.
    bool Pantalla_a_Pixeles(IDCcoord& dc, const TPointIG points[4], vector2D pixels[4]) const;
    // The rotation of the image's top edge on the screen, radians; 0 below 0.001.
    double Rotacion_Pantalla(IDCcoord& dc) const;
    // The source (image pixels) and destination (screen) rectangles of painting; false when the
    // map does not meet the view. In the terrain view with its ground polygon, the source is the
    // polygon's box in image pixels and the destination the whole view.
    bool Rect_Zona(IDCcoord& dc, TRectIG& source, TRectIG& destination) const;
    // The terrain view's image-pixel-to-device chain as a 4 x 4 matrix: the spatial matrix after
    // the pixel-to-world matrix on the ground (z = 0); false when the view has no projection or
    // the projections do not convert.
    bool Matriz_Pixel_Dispositivo3D(IDCcoord& dc, TMatriz4& out);
    // The projected extent of the image (pixels (0,0) and (w,h) through the transformation).
    bool Rect_Proyectado(TRectIGd& rect);
    // The zone reader's progress: stores the fraction and tells the load listener.
    void Progreso_Zona(double fraction);
    // The listener told of load progress (code 4 and the fraction); null: none.
    void Set_Oyente_Carga(void (*listener)(void* context, int code, double fraction), void* context);
    // The load fraction (1.0 when complete).
    double Fraccion_Carga() const { return fraccion_carga; }
    // Takes image as the map's own image (a map with no file, such as a base raster).
    void Set_Imagen(TDibIGformat* image);
    // ---- end of map file formats, opening and painting ----

    // ---- Operations the map adds ----
    // Reads the file; when that succeeds, opens the map with the flags.
    virtual bool Lee_y_Abre(const TStringNomFitx& name, DString& error, int flags);
    // Opens what the map shows: its submaps, image and vector map. Flag value 4 marks the map
    // opened with it; not_found (may be null) tells a missing file from a failed one.
    virtual bool Abre(int flags, DString& error, bool* not_found = nullptr, bool background = false,
                      TParamsSubTDib* zone = nullptr, const char* extra = nullptr);

    // The map set the map was made for; null for maps of other owners.
    TCjtoCharts* Charts() const { return charts; }

protected:
    // A map of another element type (reliefs, index entries) under any parent.
    TMapa(TTipoObjetoGPS type, TElementoGPS* parent);

private:
    // ---- Map file formats ----
    // The binary record at a nesting level of submaps.
    bool Lee_IMP_Binario_Nivel(TFicheroOLM& file, DString& error, int level);
    // The vector map object for a file, from the one factory of vector maps; false with
    // "Format not supported: " and the name when no reader takes it.
    bool Crea_Vectorial(const TStringNomFitx& name, DString& error);
    // The pixel-to-screen matrix of the view (image pixels, y down); false when the view has
    // no projection or the projections do not convert.
    bool Matriz_Pixel_Pantalla(IDCcoord& dc, TMatriz3& out);
    // The pixel-to-view-world matrix: the projection change over the visible part of the image
    // after the pixel-to-coordinates matrix (image pixels, y down); false as above.
    bool Matriz_Pixel_Mundo(IDCcoord& dc, TMatriz3& out);
    // ---- end of map file formats ----
    // The perspective view's ground polygon (far-left, far-right, near-right, near-left) in
    // image pixels; false outside the terrain view (mode 2), without its polygon or when a point
    // does not convert.
    bool Poligono_Vista_Pixeles(IDCcoord& dc, vector2D pixels[4]) const;
    // The four bitmap corners as points of the map's projection plane.
    bool Esquinas_Proyectadas(vector2D corners[4]) const;
    // Pixels per metre of the raster calibration (whole-world span or points 0 and 1), unrounded.
    double Pixeles_Metro_Raster() const;
    // Converts pixels to clamped projected points.
    bool Pixeles_a_Proy(const vector2D pixel[4], TPuntoProy out[4]) const;
    // The tagged reader's key handling and its special sections.
    class LectorIMP;
    friend class LectorIMP;

    TCjtoCharts* charts;
    uint8_t transparente = 0;
    int32_t color_transparente = 0x894317;  // -1: none
    uint8_t tol_transparente = 0;
    int32_t opacidad = 255;
    double recarga = 0;                     // reload interval of remote maps, seconds
    TTempsUTC ultima_carga;                 // when the image was last opened
    TDibIGformat* imagen = nullptr;         // owned
    TMapaVectorialBase* vectorial = nullptr;  // owned
    TDibIG* imagen_vista = nullptr;         // a rotated copy for painting, or the image itself
    double angulo_vista = 0;                // the view rotation the display image was made for
    uint8_t no_automatico = 0;              // the map index may pass over the map
    int32_t calibracion_raw = 0;            // the points were given as raw projected values
    void* oyente_carga = nullptr;           // told of load progress while painting; not owned
    double fraccion_carga = 1.0;            // 1.0 when complete
    double valor2_zona = -1.0;              // the zone reader's second value while painting
    uint8_t sintetico = 0;                  // calibrated from a rectangle, not read
    TVectorComandas* menu_extra = nullptr;  // owned
    float zoom_max = -1;                    // below -0.1: none
    float zoom_min = -1;
    float orientacion = -1;                 // radians; below -0.5: none
    float rango_orientacion = -1;           // half range, radians
    DString nombre_visible;                 // the "Name" key
    uint8_t abierto_flag4 = 0;              // opened with open flag 4
    TFuncProgresoMapa progreso = nullptr;   // set while painting reads a zone
    void* progreso_contexto = nullptr;
    // ---- Opening and painting ----
    void (*oyente_funcion)(void*, int, double) = nullptr;  // told of load progress with oyente_carga
    // ---- end of opening and painting ----
};
