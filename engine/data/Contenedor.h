// File attachments and proximity alerts of an element: the attached files (TFitxCont), each an
// element of its own so that lists and property pages show it, and the distances before the
// element at which an announcement is due (TAvisoProximidad), both held by the element's
// attachment container (TContenedor). Attachments travel as text lines: "file,0" or
// "file,1,kind,use,description" (the description is the rest of the line, commas included).
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "base/Vector.h"
#include "data/TElementoGPS.h"

class TContenedor;
class TFicheroOLM;

// One attached file; the base's name is the file name, the base's parent the container's owner.
class TFitxCont : public TElementoGPS {
public:
    // An empty entry of container, parented on parent.
    TFitxCont(TContenedor* container, TElementoGPS* parent);
    // A copy of every datum, container and parent included.
    TFitxCont(const TFitxCont& other);
    TFitxCont& operator=(const TFitxCont& other);
    ~TFitxCont() override;

    // The attachment line: the name, then ",0" when description and kind are both unset, else
    // ",1," kind "," use "," description.
    void Texto_Linea(DString& out) const;
    // Sets the attached file's name.
    void Set_Fichero(const char* name) { nombre = name; }
    // Whether the entry is of a kind: 3 a sound (WAV, OGG), 4 never, 5 always, 10 a picture (BMP,
    // PNG), any other never.
    bool Es_Tipo(int32_t kind) const;

    // The description when set, else the file name with extension.
    void Nom__Elemento(DString& text) override;
    // 2701 the file name, 2702 the description, 2801 "!!!!!!"; false for any other field.
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit) override;
    // No icon.
    TDibIGyMask* GetIcon(int& index, TStringNomFitx& file) override;
    // 2701 and 2702.
    void Obten_Campos_Props(TCampos& fields) override;
    // Only the description (2702).
    bool Campo_Global_Editable(TEnumCampo field) const override;
    // 2702 takes the value's text as description and marks the entry modified.
    bool Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString& error) override;
    // Commands 151, 2000 and 2001; true.
    bool SetMenuPopup(TVectorComandas& menu, bool flag_a, bool flag_b, int kind) override;

    // Two values copied with the entry and not otherwise used: -1 and 0 at creation.
    int32_t valor_a;
    int32_t valor_b;
    // What the file is used for: 0 at creation; 5 for the attachment field of OziExplorer lines.
    int32_t uso;
    // The kind of file: 0 unset.
    int32_t tipo_fichero;
    // Free description; empty at creation.
    DString descripcion;
    // The container that holds the entry.
    TContenedor* contenedor;
};

// A distance before the element at which an announcement is due.
struct TAvisoProximidad {
    // Metres before the element.
    double distancia = 0;
    // What the alert announces, chosen by the guidance.
    uint8_t codigo = 0;
    // Sets both.
    void Set(double distance, uint8_t code)
    {
        distancia = distance;
        codigo = code;
    }
};

class TContenedor {
public:
    // Empty lists, owned by owner.
    explicit TContenedor(TElementoGPS* owner);
    TContenedor(const TContenedor&) = delete;
    TContenedor& operator=(const TContenedor&) = delete;

    // Appends an entry with these values.
    void Anyade_Fichero(const char* name, const char* description, int32_t kind);
    // Appends copies of every file of other (not its alerts).
    void Copia(const TContenedor& other);
    // The first entry with that file name (case-insensitive); null when none.
    TFitxCont* Busca_Fichero(const char* name) const;
    // The file name of the first entry for which Es_Tipo(kind) holds; empty when none.
    DString Busca_Nombre_Tipo(int32_t kind) const;
    // The file name of the first entry of the kind's extension group; empty when none.
    DString Obten_Ficheros_Tipo(int32_t kind) const;
    // The first entry whose stored kind is kind, else by the kind's extension group; null.
    TFitxCont* Busca_Tipo(int32_t kind) const;
    // The first entry with the first extension of the ";"-separated list that any entry has.
    TFitxCont* Busca_Extensiones(const char* extensions) const;
    // Busca_Extensiones' file name; empty when none.
    DString Nombre_Extensiones(const char* extensions) const;
    // The entries' names with extension joined by ", ".
    void Lista_Nombres(DString& out) const;
    // The first non-empty description; else Lista_Nombres.
    void Texto_Descripcion(DString& out) const;
    // Adds an entry from an attachment line and locates its file; true.
    bool Lee_Linea(const char* text);
    // Lee_Linea of the text from its third character when it starts with "a"; false otherwise.
    bool Lee_Linea_a(const char* text);
    // Lee_Linea_a into container, which is made for owner first when null and deleted again when
    // the line is refused.
    static bool Anyade_Linea_a(TContenedor*& container, TElementoGPS* owner, const char* text);
    // An IGC L record ("LVELANTISTRA", "LXKR     TRA", "LXKR     TTA") or a track-file line
    // ("A ", "a "): the rest without CR and LF goes to Lee_Linea; false for any other text.
    bool Lee_IGC_L(const char* text);
    // Attachments from a split OziExplorer waypoint line: field 23 (located), field 22, field 21
    // (use 5); true when the container then holds an entry.
    bool Lee_Campos(const Vector<DString>& fields);
    // "a " and the attachment line, CR LF, for every entry.
    void Graba_WPT(TFicheroOLM& file) const;
    // "A " (flag) or "a ", the attachment line, CR LF, for every entry.
    void Graba_IGC_L(DString& out, bool flag) const;
    // "LXKR     TTA" (flag) or "LXKR     TRA" and the attachment line for every entry, joined
    // by CR LF.
    void Graba_IGC_L2(DString& out, bool flag) const;
    // The proximity-alert step at the remaining distance (see the source); false, nothing
    // changed, without alerts or for a negative or NaN distance.
    bool Calcula_Avisos(double& distance, uint8_t& code, double tolerance);
    // A missing file found again beside the reference element or among the symbols.
    void Localiza(TFitxCont& entry) const;

    // The files, owning.
    VectorP<TFitxCont> ficheros;
    // The alerts, owning, largest distance first.
    VectorP<TAvisoProximidad> avisos;
    // The element whose container this is; not owned.
    TElementoGPS* propietario;
};
