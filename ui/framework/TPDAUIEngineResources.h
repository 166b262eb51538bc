// TPDAUIEngineResources: what a page reads from the skin: its text files, its compiled form and
// the images its elements ask for, cut from strips when the name says so, each loaded once and
// cached until the page is detached. Look-ups go to the current skin's folder, then to the
// default skin's; a compiled skin (".rskin") is a folder or a packed container alike.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "base/Vector.h"

class TDibIG;
class TDibIGformat;
class TFicheroOLM;
class TPDAUIEngine;

// One cached image under the name it was asked for.
class TPDAUIEngineResource {
public:
    TPDAUIEngineResource(const char* name, TDibIGformat* image) : name(name), image(image) {}
    TPDAUIEngineResource(const TPDAUIEngineResource&) = delete;
    TPDAUIEngineResource& operator=(const TPDAUIEngineResource&) = delete;
    // Deletes the image.
    ~TPDAUIEngineResource();

    DString name;
    TDibIGformat* image;  // owned
};

class TPDAUIEngineResources {
public:
    // The suffixes of compiled page names by skin mode.
    static const char* const kModeSuffixes[4];

    // The cache of a page of engine's.
    explicit TPDAUIEngineResources(TPDAUIEngine* engine);
    TPDAUIEngineResources(const TPDAUIEngineResources&) = delete;
    TPDAUIEngineResources& operator=(const TPDAUIEngineResources&) = delete;

    // The whole text of a skin text file: an absolute name (or one beginning with a backslash)
    // as given, else the landscape form then the name itself in the skin's folder, then the same
    // in the default skin's folder when the skin is another; empty when none opens.
    DString FindPageFile(const char* name) const;
    // The compiled page of the skin mode, opened for binary tokens (2-byte string lengths) and
    // owned by the caller: page, mode suffix, then "Landscape.rpage" (in landscape) or ".rpage",
    // in the skin's folder then the default skin's; null when none opens.
    TFicheroOLM* OpenCompiledPage(const char* page) const;
    // The image of a skin image name ("base[index,w,h]" a strip cell), cached; null when it
    // cannot be had.
    TDibIG* GetImage(const char* name);
    // Cell index (from 0) of w by h pixels of the strip image base, cached as "base_index";
    // null for a negative index, a w or h below 1, a missing strip or a cell left of which the
    // strip ends. The part of the cell beyond the strip stays 0.
    TDibIG* GetSubImage(const char* base, int32_t index, int32_t w, int32_t h);
    // Deletes every cached image.
    void Clear() { resources.Vacia(true); }

    // The folder of a skin under the engine's skins folder.
    TStringNomFitx Carpeta_Skin(const char* skin) const;

    // Fields, in order.
    TPDAUIEngine* engine;                          // the engine the page belongs to
    VectorP<TPDAUIEngineResource> resources;       // owned cache entries

private:
    // The cached image under name, or null.
    TDibIG* Busca(const char* name) const;
    // Caches image under name and returns it.
    TDibIG* Guarda(const char* name, TDibIGformat* image);
};
