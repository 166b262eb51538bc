// The files page (TManagerFiles): the files of one element type on the device shown as a tree of
// folders and files, one node per folder or file. A folder is listed when first opened; a folder
// of more than ten such files and no sub-folder is split into year, month and day groups by the
// dates their names begin with. Ticking a file loads it into the document, unticking unloads it.
// The element's name is the node's full path; the shown tick (the visible bit) tells whether the
// file is loaded.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"
#include "data/TElementoGPS.h"

class TManagerFiles : public TElementoGPS {
public:
    // Most files a folder lists flat; more (and no sub-folder) are grouped by date, and a date
    // group with more is split at the next level.
    static constexpr int kMaxPlano = 10;
    // Date group levels.
    static constexpr int32_t kNivelAnyo = 0;
    static constexpr int32_t kNivelMes = 1;
    static constexpr int32_t kNivelDia = 2;
    // Icons of a folder and of a file.
    static constexpr int kIconoCarpeta = 9;
    static constexpr int kIconoFichero = 3;

    // A node of owner listing files of the wanted element type: name and display name empty,
    // no children, not listed, not loaded, no date group, not ticked. The caller sets the path
    // (the element's name), the display name and the folder flag.
    TManagerFiles(TElementoGPS* owner, int32_t wanted_type);
    TManagerFiles(const TManagerFiles&) = delete;
    TManagerFiles& operator=(const TManagerFiles&) = delete;

    // Sets the node's full path (the element's name).
    void Set_Path(const char* path) { nombre = path; }

    // Lists the folder on first use, then appends every child (not owned by the list).
    void ObtenHijos(VectorP<TElementoGPS>& list) override;
    // 1 for a folder not yet listed; else the number of children.
    int TieneHijos() const override;
    // Icon 9 for a folder, 3 for a file; no icon path, no image.
    TDibIGyMask* GetIcon(int& index, TStringNomFitx& file) override;
    // True for a file.
    bool Visible_Modificable() override;
    // Unloads a loaded file or loads one that is not, through the top element of the tree; the
    // tick then shows whether a loaded element is held. Nothing for a node without a parent.
    void Visible_Modificado() override;
    // The display name.
    void Nom__Elemento(DString& text) override;

    // The entries of the folder (skipping names that begin with "." and files of another
    // element type), each a child; then the date grouping when it applies. Once per node; only
    // a folder lists anything.
    void Lista();
    // Moves the children whose display names carry a positive date number of the level into
    // group nodes, placed first; a group of more than kMaxPlano children below the day level is
    // split at the next level.
    void Agrupa_Fecha(int32_t level);

    // The file name with extension, a date group's name, or a caption.
    DString nombre_mostrado;
    // The node is a folder (or a date group).
    bool es_carpeta;
    // The child nodes, owned.
    VectorP<TManagerFiles> hijos;
    // The element this file was loaded as (not owned); null when not loaded.
    TElementoGPS* cargado;
    // The element type whose files are listed.
    int32_t tipo_buscado;
    // The folder has been listed.
    bool listado;
    // The number of a date group; 0 otherwise.
    int32_t valor_fecha;
    // The level of a date group (kNivelAnyo, kNivelMes, kNivelDia); -1 for any other node.
    int32_t nivel_fecha;

private:
    // The date number of the level read from the start of a display name ("yyyy-mm-dd"); 0 when
    // those characters are not all digits.
    static int32_t Numero_Fecha(const DString& name, int32_t level);
};
