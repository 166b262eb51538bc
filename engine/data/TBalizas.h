// The waypoint file (TBalizas): a waypoint list of object type 3 named after its file, read from
// and written to disk by extension (own text format, OziExplorer, LOC, GPX, a plug-in's), with its
// own attachment container, automatic waypoint names, the proximity search of the moving map, its
// fields, its context menu and its drawing.
#pragma once

#include <cstdint>

#include "data/TBalizasBase.h"

class TFicheroOLM;
class TMonitorProc;
struct TPeticionPlugIn;
struct TRegistroBalizaExterno;

class TBalizas : public TBalizasBase {
public:
    // An empty file of parent: shown, simple-file mode from the settings, no attachments.
    explicit TBalizas(TElementoGPS* parent);
    // Empties the file.
    ~TBalizas() override;

    // Appends copies of the waypoints of other.
    void Anyade_Balizas(const TBalizas& other);
    // Attaches the file of an attachment line to the file's own container; false when refused.
    bool Anyade_Fichero(const char* line);
    // Gives the waypoint a free automatic name: prefix (null: Balizas/Default_Wpt_Name) and a
    // process-wide counter in at least three digits; the comment is cleared.
    void Nombre_Auto(TBaliza& waypoint, const char* prefix = nullptr);
    // A new named waypoint at position with symbol (null or empty: the default), appended and
    // drawn at once.
    TBaliza* Nueva_Baliza(IDCcoord& dc, const TPuntoCoord& position, const char* symbol);
    // The waypoint whose proximity zone holds position, or null.
    TBaliza* Busca_Proximidad(const TPuntoCoord& position);
    // Every waypoint's symbol becomes name's file name without extension when a "bmp" file of
    // that name exists.
    void Asigna_Icono_Fichero(const TStringNomFitx& name);
    // The plug-in callback: a waypoint from record appended to the request's file; false, the
    // waypoint dropped, when the record does not convert.
    static bool Anyade_Registro(TPeticionPlugIn& request, const TRegistroBalizaExterno& record);

    // ---- Text files (TBalizasTexto.cpp) ----
    // Opens name as a text file and reads it (own format or OziExplorer).
    bool Abre_WPT(const TStringNomFitx& name, DString& error, TMonitorProc* monitor, bool header_only);
    // Reads an open text file; true when no waypoint line failed.
    bool Lee_WPT(TFicheroOLM& file, DString& error, TMonitorProc* monitor, bool header_only);
    // Reads an OziExplorer waypoint file whose first line was first.
    bool Lee_Ozi(const DString& first, TFicheroOLM& file, DString& error);
    // Reads a LOC file.
    bool Lee_LOC(const TStringNomFitx& name, DString& error);
    // Writes the file in the own text format; false when the monitor was cancelled.
    bool Graba_WPT(TFicheroOLM& file, DString& error, TMonitorProc* monitor);
    // Saves the file under name in the own text format, replacing the old file only when whole.
    bool Guarda_WPT(const TStringNomFitx& name, DString& error, TMonitorProc* monitor);
    // Reads the "wpt" elements of a GPX file into this file (streaming).
    bool Lee_GPX(const TStringNomFitx& name, DString& error);
    // Saves the file as GPX under its file name: metadata with the current time and the extent,
    // one "wpt" per waypoint.
    bool Guarda_GPX(DString& error);
    // Reads the file through the plug-in that declared its extension.
    bool Lee_PlugIn(const TStringNomFitx& name, DString& error, TMonitorProc* monitor);
    // Set while the file holds what an OziExplorer waypoint file gave.
    bool De_Ozi() const { return de_ozi != 0; }

    // ---- Drawing (TBalizaPinta.cpp) ----
    // Draws every waypoint of a shown file; fast draws small files only, named_only skips
    // unnamed waypoints without symbol.
    void Pinta_Todas(IDCcoord& dc, bool fast, bool named_only);

    // Slots of the element tree.
    void Pinta_Elemento(IDCcoord& dc, int mode, int64_t time, TParamsSubTDib* params) override;
    TContenedor* GetContenedor(int create) override;
    void Vacia() override;
    bool GravateComo(const TStringNomFitx& name, DString& error, TMonitorProc* monitor) override;
    bool Lee(const TStringNomFitx& name, DString& error, TMonitorProc* monitor) override;
    bool LeeEx(const TStringNomFitx& name, DString& error, TMonitorProc* monitor, bool header_only,
               const char* extra, int hint = -1) override;
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit) override;
    bool Clonate(TTipoObjetoGPS type, void* out) const override;
    TDibIGyMask* GetIcon(int& index, TStringNomFitx& file) override;
    void Obten_Campos_Props(TCampos& fields) override;
    bool Campo_Global_Editable(TEnumCampo field) const override;
    bool Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString& error) override;
    bool Visible_Modificable() override;
    void Set_Default_New_Name() override;
    bool Busca_Elemento_GPS(const TElementoGPS& element) const override;
    void TeModifique() override;
    bool Modificado() const override;
    void TeGuarde() override;
    int Dragable(int kind) const override;
    bool Aceptas_Drag(TElementoGPS& dragged, bool drop) override;
    int PuedeCopiarCortarPegarBorrar() override;
    bool SetMenuPopup(TVectorComandas& menu, bool flag_a, bool flag_b, int kind) override;
    const char* GetPathIcons() override;

    // Flag bit 1: the simple file mode held at construction.
    static constexpr uint32_t kFlagSimple = 2;

private:
    // Set while the file holds what an OziExplorer waypoint file gave.
    uint8_t de_ozi;
    // The file's own attachments, owned; null when none.
    TContenedor* contenedor;
    // The path GetPathIcons answers.
    DString ruta_iconos;
};
