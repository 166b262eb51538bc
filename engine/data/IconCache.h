// The symbol icon cache (TIconCache): every symbol picture loaded for waypoints, attachments,
// tracks and layers, decoded once per run, from plain files or from the zip archives of the
// program's "symbols" folder, which are indexed by icon name on first use. One lock guards every
// lookup, load and index rebuild, since drawing and list threads use the cache at once; a picture
// handed out stays valid until the cache is deleted. Look-ups go through hash indexes kept in step
// with the archive index, the entries, the preferred archive setting and the program folder.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "base/TThreadOLM.h"
#include "base/Vector.h"
#include "graphics/DibIGyMask.h"

class TValCampo;

// One cached picture.
class TElemDibCache {
public:
    // The full file name of the picture without its extension.
    TStringNomFitx clave;
    // The picture, which also keeps its file name.
    TDibIGyMask dib;
    // The file name without folder and extension.
    DString nombre;
};

// One index entry: a member of a symbols archive.
class TIndexBMP {
public:
    // The member's file name without folder and extension, upper case.
    DString icono;
    // The archive's file name with extension, upper case.
    DString archivo;
};

class TIconCache {
public:
    // An empty cache, the index not built.
    TIconCache();
    TIconCache(const TIconCache&) = delete;
    TIconCache& operator=(const TIconCache&) = delete;
    // Deletes every entry and index entry.
    ~TIconCache();

    // The picture of a file, loaded and cached when needed (a name without extension tries
    // ".png", then ".bmp"); null when it cannot be read.
    TDibIGyMask* Busca_Icono(const char* name);
    // The picture of a symbol name or an absolute file name, through the archive index: the
    // preferred archive first, then any; null when none is found.
    TDibIGyMask* Carga_Icono(const char* name);
    // Carga_Icono of a UTF-16 name.
    TDibIGyMask* Carga_Icono_Wide(const char16_t* name);
    // The shortcut overlay of the program's symbols ("symbols\internal\shortcut.bmp").
    TDibIGyMask* Icono_Acceso_Directo();
    // The path of a symbols archive: the name with extension "zip" in the program's "symbols".
    static TStringNomFitx Ruta_Zip_Simbolos(const char* name);
    // The picture of a member of a symbols archive.
    TDibIGyMask* Carga_Icono_Zip(const char* archive, const char* icon);
    // Rebuilds the index from every ".zip" of the program's "symbols" folder.
    void Indexa_Simbolos();
    // Adds one index entry per member of the archive.
    void Indexa_Zip(const TStringNomFitx& archive);
    // Loads every member of a symbols archive at once, unless pictures of it are cached already.
    void Lee_Zip_Simbolos(const char* name);
    // Decodes a member held in memory as a BMP picture and caches it under folder and name;
    // false, nothing cached, when it cannot be decoded.
    bool Carga_Icono_Memoria(const char* folder, const char* name, uint32_t size, const uint8_t* data);
    // Appends one value per member of the archive named archive_setting (number from 1, text the
    // full path inside the archive when full, else the name without extension); the members.
    int Lista_Iconos(const char* archive_setting, VectorP<TValCampo>& list, bool full);
    // The value list of the waypoint symbol: "no symbol" (0), then the waypoint symbols archive;
    // the members plus one.
    int Lista_Iconos_Balizas(VectorP<TValCampo>& list, bool full);
    // Lista_Iconos of the moving-map and of the track icon archives.
    int Carga_Icono_Config(VectorP<TValCampo>& list, bool full);
    int Carga_Icono_Config2(VectorP<TValCampo>& list, bool full);

    // The number of cached pictures.
    int Num_Entradas() const;

private:
    // What the archive index holds for one upper-case icon name.
    struct TIconoIndexado {
        // The position in indice of its first entry.
        int primero = -1;
        // The position of its first entry in the preferred archive; -1 when none.
        int preferido = -1;
        // The picture Carga_Icono answered for it; null until one was found.
        TDibIGyMask* dib = nullptr;
    };

    // The cached picture of key; null when none. Called under the lock.
    TDibIGyMask* Busca_Clave(const TStringNomFitx& key) const;
    // Appends an entry to entradas and to its key index. Called under the lock.
    void Anyade_Entrada(TElemDibCache* e);
    // Adds index entry i to por_icono. Called under the lock.
    void Indexa_Entrada(int i);
    // Follows a change of the preferred archive setting or of the program folder: the preferred
    // entries found again and the answers forgotten. Called under the lock.
    void Revisa_Preferido();

    VectorP<TElemDibCache> entradas;
    VectorP<TIndexBMP> indice;
    bool indexado;
    // entradas by key folded to lower case (the keys compare ignoring case); the first of a key.
    std::unordered_map<std::string, TElemDibCache*> por_clave;
    // The archive index by upper-case icon name.
    std::unordered_map<std::string, TIconoIndexado> por_icono;
    // The preferred archive setting and program folder por_icono's answers were found for.
    std::string ajuste_preferido;
    std::string carpeta_programa;
    bool preferido_revisado = false;
    // The preferred archive's file name with extension, upper case.
    DString archivo_preferido;
    // The icon name of the look-up in hand, kept to reuse its buffer.
    std::string icono_buscado;
    mutable TCriticalSection cs;
};

// The engine's icon cache: created at library load, deleted by the facade.
extern TIconCache* Icon_Cache;
