// The waypoint (TBaliza): a named position with comment, date, symbol, display style, link,
// proximity radius and attachments, an element of the element tree of object type 2. It answers
// and sets its fields, builds its hint, and writes and reads its GPX item.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TTemps.h"
#include "data/Contenedor.h"
#include "data/TElementoGPS.h"
#include "geodesy/TPuntoCoord.h"

class TFicheroOLM;
class TFontIG;
class TItemXML;
struct TRegistroBalizaExterno;

class TBaliza : public TElementoGPS {
public:
    // Style bits: what is shown.
    static constexpr uint32_t kVerNombre = 1;       // name in the label (field 718)
    static constexpr uint32_t kVerComentario = 2;   // comment in the label (719)
    static constexpr uint32_t kVerSimbolo = 4;      // symbol (721)
    static constexpr uint32_t kVerAltitud = 8;      // altitude in the label (720)
    static constexpr uint32_t kVerLink = 16;        // link in the label (723)
    static constexpr uint32_t kZonaProximidad = 32; // proximity zone active (724)
    // The default style, bits 0, 1, 2 and 5.
    static constexpr uint32_t kEstiloDefecto = 39;

    // A waypoint of parent with the style of the settings.
    explicit TBaliza(TElementoGPS* parent);
    TBaliza(const TBaliza&) = delete;
    TBaliza& operator=(const TBaliza&) = delete;
    // Deletes the extra element, the attachments and the font.
    ~TBaliza() override;

    // The default style bits of the settings into style (bits above 5 kept when the setting is
    // negative, else the low byte replaced by the setting).
    static void Estilo_Defecto(uint32_t& style);
    // True unless bits 0 to 5 are exactly the default.
    bool Estilo_Modificado() const;
    // Copies other's data, attachments and font (link and extra element excepted).
    void Asigna(const TBaliza& other);
    // Takes the style of a template, its comment when this one has none, and its attachments.
    void Copia_Estilo(const TBaliza& style);
    // Deletes the extra element.
    void Elimina_Extra();
    // Attaches the file of an attachment line; the result of the container's reader.
    bool Anyade_Fichero(const char* line);
    // The name or comment upper-cased, characters above 127 removed.
    DString Nombre_Mayusculas() const;
    DString Comentario_Mayusculas() const;
    // The symbol's picture: from the icon cache, else as a file beside the parent's file (".bmp"
    // added to a name without extension); a failure is remembered until the symbol changes.
    bool Carga_Icono();
    // Fills the external record: WGS 84 position, altitude, zeroed reserve, pointers to name,
    // comment and symbol (valid while the waypoint lives); true.
    bool Obten_Coords_Grados(TRegistroBalizaExterno& record) const;
    // Takes the record's position into the current datum, then altitude, name, comment and
    // symbol; false, nothing changed, when the shift fails.
    bool Asigna_Coords_Grados(const TRegistroBalizaExterno& record);
    // The effective proximity radius in metres.
    double Radio_Proximidad() const;
    // The altitude in the user's unit: one decimal (cut) up to 10, else the integer part of the
    // value plus 0.1; no unit.
    void Texto_Altura(DString& text) const;
    // Appends the GPX element (name element_name) to parent; true.
    bool Graba_GPX(TItemXML& parent, const char* element_name, DString& error) const;
    // Takes one child of a GPX "wpt" or KML "Placemark"; found gets 1 (name), 2 (lat), 4 (lon).
    void Lee_Item_GPX(const TItemXML& item, int& found, int spare);

    // ---- Text waypoint files (TBalizasTexto.cpp) ----
    // The W line and, when extended, the style and font lines, in coordinate mode mode; a datum
    // of 0 or more shifts the written position from the current datum to it.
    void Linea_WPT(DString& text, int mode, int datum, bool extended) const;
    // Writes the lines of Linea_WPT and, when extended, the attachment lines.
    void Graba_WPT(TFicheroOLM& file, int mode, int datum, bool extended) const;
    // Reads a W line in the file's datum (-1 current) and mode; false, "Error in WPT file" in
    // error, for fewer than 7 words; false alone when the position cannot be read.
    bool Lee_Linea_WPT(const DString& line, int datum, DString& error, int mode);
    // Reads a style line ("w ...").
    void Lee_Linea_Simbolo(const DString& line);
    // Reads an m line (comma form); false as Lee_Linea_WPT.
    bool Lee_Linea_WPT_Ext(const DString& line, int datum, DString& error, int mode);
    // Reads an OziExplorer waypoint line in the file's datum; false, "Error in OziExplorer
    // waypoint format", for fewer than 4 fields or a position that cannot be read.
    bool Lee_Linea_Ozi(const DString& line, int datum, DString& error);
    // The style bits of an OziExplorer display code.
    static uint32_t Estilo_Ozi(int code);

    // ---- Drawing (TBalizaPinta.cpp) ----
    // The zoom-limit test at scale pixels per metre.
    bool Visible_Escala(double scale) const;
    // Draws the waypoint when it passes the zoom limit and lies in view.
    void Pinta(IDCcoord& dc, bool names, bool texts, int flags, bool detail);
    // Draws the waypoint at a device point; circle (pixels) above 1 allows the proximity circle;
    // flags 1 the selection rings, 2 the highlight dot; detail false one black pixel.
    void Pinta_Simbolo_Texto(IDCcoord& dc, const TPointIG& point, int circle, bool names, bool texts, int flags,
                             bool detail);
    // The symbol picture centred on point; true when drawn.
    bool Pinta_Simbolo(IDCcoord& dc, const TPointIG& point);
    // The symbol as an upright flag of the 3D view; true when drawn.
    bool Pinta_Simbolo_3D(IDCcoord& dc);
    // The proximity circle.
    void Pinta_Circulo(IDCcoord& dc);
    // The label box of size w x h beside point in mode (0: the setting Balizas/TextPos).
    static void Rect_Etiqueta(int mode, TRectIG& rect, const TPointIG& point, int w, int h, int gap);

    // Slots of the element tree.
    // Draws the waypoint with name and texts, full detail.
    void Pinta_Elemento(IDCcoord& dc, int mode, int64_t time, TParamsSubTDib* params) override;
    void Hint_Elemento(DString& text, int64_t time, TPuntoCoord* position) override;
    void Nom__Elemento(DString& text) override;
    TContenedor* GetContenedor(int create) override;
    bool CreateContenedor() override;
    void Vacia() override;
    bool Valida(DString& error) override;
    void Cambia_Datums_Todo(int from, int to) override;
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit) override;
    // The page of a field: 705 the coordinates page of the position, 717 the attachments page,
    // "Wpt:View" the display sub-fields; null for any other field.
    TElementoGPS* Retorna_Val_Campo_Elemento(TEnumCampo field) override;
    bool Incre_Extremos(TRectCoord& rect) override;
    bool Clonate(TTipoObjetoGPS type, void* out) const override;
    TDibIGyMask* GetIcon(int& index, TStringNomFitx& file) override;
    void Obten_Campos_Props(TCampos& fields) override;
    void Obten_Campos_Listas(TCampos& fields) override;
    bool Campo_Global_Editable(TEnumCampo field) const override;
    bool Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString& error) override;
    bool Get_Lista_Campo(IDCcoord* view, TEnumCampo field, VectorP<TValCampo>& list) override;
    bool Hay_Lista_Campo(TEnumCampo field) override;
    TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo field) override;
    int Dragable(int kind) const override;
    bool Aceptas_Drag(TElementoGPS& dragged, bool drop) override;
    void Desplaza_a(TPuntoCoord& position, int kind) override;
    // A one-pixel line in the device's own pen from the waypoint's screen point to point.
    void Pinta_Drag(IDCcoord& dc, const TPointIG& point, int kind) override;
    bool Inserta_Hijo(TElementoGPS& child, TElementoGPS* before, DString& error) override;
    int PuedeCopiarCortarPegarBorrar() override;
    bool PuedePredeterminar() const override;
    void Predeterminar() override;
    TPuntoCoord* CoordPtr(int index) override;
    // The context menu: open, close, the link, the attachment, fit and send.
    bool SetMenuPopup(TVectorComandas& menu, bool flag_a, bool flag_b, int kind) override;

    // The data, in order.
    DString nombre_baliza;
    DString comentario;
    TPuntoCoord posicion;
    TTempsUTC fecha;
    int32_t limite_simbolo;
    DString simbolo;
    TDibIGyMask* icono;
    uint8_t sin_icono;
    int32_t pos_texto;
    float limite_zoom;
    uint32_t color_fondo;
    uint32_t color_texto;
    uint8_t texto_transparente;
    uint32_t estilo;
    DString link;
    TElementoGPS* extra;
    float radio;
    TContenedor* contenedor;
    TFontIG* fuente;
    float numero_a;
    float numero_b;
    // The manoeuvre code of a route point (0 nothing to announce, 1 not yet classified, 100 and
    // up the guidance's turns); 0 for a waypoint.
    int32_t maniobra = 0;
    // The symbol's name as a GPX or KML file gave it, written back while it still reads as the
    // symbol; empty when the symbol came from elsewhere.
    DString simbolo_gpx;

private:
    // Copies symbol clamp, symbol, text position, zoom limit, colours, transparency, style bits
    // and radius; the icon is looked up again.
    void Copia_Aspecto(const TBaliza& o);
};
