/*
 * Finds what a page needs in the folders of the current and the default skin and hands it over as
 * text, an open compiled file or an image. Each look-up tries its paths in a fixed order and takes
 * the first that can be read, using the engine's skin names and landscape flag as they are at that
 * moment. Images alone are kept: GetImage passes strip cells to GetSubImage, which asks GetImage
 * for the whole strip, and both look in the cache before they load or cut.
 */
#include "TPDAUIEngineResources.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "TextosSkin.h"
#include "base/TFicheroOLM.h"
#include "graphics/DibIGformat.h"
#include "ui/framework/TPDAUIEngine.h"

const char* const TPDAUIEngineResources::kModeSuffixes[4] = {"", "Night", "OffRoad", "OffRoadNight"};

namespace {

// name cut into the part before its extension's point and the extension; ext is empty, and the
// point absent, for a name without one.
void Separa_Extension(const char* name, DString& base, DString& ext)
{
    const char* punto = std::strrchr(name, '.');
    const char* barra = std::strrchr(name, '\\');
    // A point before the last backslash belongs to a folder: "a.b\c" has no extension.
    if (!punto || (barra && punto < barra)) {
        base = name;
        ext = "";
        return;
    }
    base = CDString(name).SubString(0, static_cast<int>(punto - name));
    ext = punto + 1;
}

// base + "Landscape." + ext (no point without an extension).
DString Nombre_Landscape(const DString& base, const DString& ext)
{
    DString n(base);
    n << "Landscape";
    if (!ext.IsEmpty()) n << "." << ext;
    return n;
}

// name without any "Landscape".
DString Sin_Landscape(const char* name)
{
    DString n(name);
    n.Sustituye("Landscape", "", false);
    return n;
}

// True when the file opens for reading, through a packed container too.
bool Abre(const TStringNomFitx& path)
{
    TFicheroOLM f;
    return f.Abre(path, kFichLee | kFichBinario);
}

// folder + name, one separator between them.
TStringNomFitx En_Carpeta(const TStringNomFitx& folder, const char* name)
{
    TStringNomFitx path;
    path.Set_Path_y_Fitx(folder.c_str(), name);
    return path;
}

}  // namespace

TPDAUIEngineResource::~TPDAUIEngineResource() { delete image; }

TPDAUIEngineResources::TPDAUIEngineResources(TPDAUIEngine* engine) : engine(engine), resources(20, 20, true) {}

TStringNomFitx TPDAUIEngineResources::Carpeta_Skin(const char* skin) const
{
    return En_Carpeta(TStringNomFitx(engine->skinsFolder.c_str()), skin);
}

DString TPDAUIEngineResources::FindPageFile(const char* name) const
{
    Vector<TStringNomFitx> candidatos(4, 4);
    const TStringNomFitx nombre(name);
    // Such a name is the only candidate: it gets neither a landscape form nor a second try in the
    // default skin.
    if (nombre.Path_Absoluto() || name[0] == '\\') {
        candidatos.Insert(nombre);
    } else {
        DString base, ext;
        Separa_Extension(name, base, ext);
        const DString landscape = Nombre_Landscape(base, ext);
        // Outside landscape, "mainLandscape.xml" therefore opens "main.xml".
        const DString normal = Sin_Landscape(name);
        // When the current skin is the default one, the second pair of paths would only repeat the
        // first.
        const bool otra = engine->skinName != engine->defaultSkinName;
        const TStringNomFitx skin = Carpeta_Skin(engine->skinName.c_str());
        const TStringNomFitx defecto = Carpeta_Skin(engine->defaultSkinName.c_str());
        if (engine->landscape) candidatos.Insert(En_Carpeta(skin, landscape.c_str()));
        candidatos.Insert(En_Carpeta(skin, normal.c_str()));
        if (otra && engine->landscape) candidatos.Insert(En_Carpeta(defecto, landscape.c_str()));
        if (otra) candidatos.Insert(En_Carpeta(defecto, normal.c_str()));
    }
    DString texto;
    for (int i = 0; i < candidatos.Num(); ++i) {
        TFicheroOLM f;
        // The first file that opens ends the search, even if it turns out to be empty.
        if (!f.Abre(candidatos[i], kFichLee | kFichTexto)) continue;
        f.Lee_Todo_Str(texto);
        break;
    }
    return texto;
}

TFicheroOLM* TPDAUIEngineResources::OpenCompiledPage(const char* page) const
{
    // A mode outside 0..3 is taken as day, which keeps the index inside kModeSuffixes.
    const int modo = engine->skinMode >= 0 && engine->skinMode <= 3 ? engine->skinMode : 0;
    DString nombre(page);
    nombre << kModeSuffixes[modo];
    const DString landscape = nombre + "Landscape.rpage";
    const DString normal = nombre + ".rpage";
    const char* carpetas[] = {engine->skinName.c_str(), engine->defaultSkinName.c_str()};
    // One file object serves all the tries; it goes to the caller on success and is deleted here
    // when none opens.
    TFicheroOLM* f = new TFicheroOLM();
    for (const char* carpeta : carpetas) {
        const TStringNomFitx skin = Carpeta_Skin(carpeta);
        // The landscape test comes first and short-circuits, so the plain page is tried only
        // outside landscape or when the landscape page does not open. Page "main" in mode 1 gives
        // "mainNightLandscape.rpage", then "mainNight.rpage".
        if ((engine->landscape && f->Abre(En_Carpeta(skin, landscape.c_str()), kFichLee | kFichBinario)) ||
            f->Abre(En_Carpeta(skin, normal.c_str()), kFichLee | kFichBinario)) {
            f->Set_Long_Str_Bin(2);
            return f;
        }
    }
    delete f;
    return nullptr;
}

TDibIG* TPDAUIEngineResources::Busca(const char* name) const
{
    for (int i = 0; i < resources.Num(); ++i)
        if (resources.Existe(i) && resources[i].name == name) return resources[i].image;
    return nullptr;
}

TDibIG* TPDAUIEngineResources::Guarda(const char* name, TDibIGformat* image)
{
    // The entry now owns the image. Callers get a borrowed pointer, which they must not delete or
    // use after Clear.
    resources.Inserta_En(new TPDAUIEngineResource(name, image));
    return image;
}

TDibIG* TPDAUIEngineResources::GetImage(const char* pedido)
{
    const DString name = Texto_Recortado(pedido);
    if (name.IsEmpty()) return nullptr;
    const int corchete = name.strchr('[');
    if (corchete >= 0) {
        // A cell of a strip: base[index,w,h].
        Vector<DString> numeros;
        // The last character is taken to be the closing bracket and left out. "icons[2,16,16]"
        // asks for cell 2, 16 by 16 pixels, of "icons"; fewer than three numbers give null. The
        // factor passed below is 1, not the screen scale.
        name.SubString(corchete + 1, name.strlen() - 1).Separa_En_Palabras(",", numeros, -1, true);
        if (numeros.Num() < 3) return nullptr;
        const DString base = Texto_Recortado(name.SubString(0, corchete).c_str());
        return GetSubImage(base.c_str(), Entero_Escalado(numeros[0].c_str(), 1), Entero_Escalado(numeros[1].c_str(), 1),
                           Entero_Escalado(numeros[2].c_str(), 1));
    }
    // The key is the trimmed name as asked, not the path found, so after a change of skin or
    // orientation the earlier image is still returned until Clear.
    if (TDibIG* cached = Busca(name.c_str())) return cached;

    const TStringNomFitx skin = Carpeta_Skin(engine->skinName.c_str());
    const TStringNomFitx defecto = Carpeta_Skin(engine->defaultSkinName.c_str());
    const TStringNomFitx pedido_nombre(name.c_str());
    const bool absoluto = pedido_nombre.Path_Absoluto();
    TStringNomFitx path = absoluto ? pedido_nombre : En_Carpeta(skin, name.c_str());
    path.Anyade_Ext_sinohay(engine->bitmapExtension.c_str());
    if (engine->landscape) {
        // The landscape form of the image, in this skin or the default one.
        const DString fichero = Nombre_Landscape(path.nom_fitx_sinext(), path.extension());
        const TStringNomFitx aqui = name[0] == '\\' ? pedido_nombre : En_Carpeta(skin, fichero.c_str());
        const TStringNomFitx alli = En_Carpeta(defecto, fichero.c_str());
        // These opens only probe. The default skin's landscape image wins over the current skin's
        // plain one, unlike in FindPageFile; if neither opens, path stays the plain form.
        if (Abre(aqui))
            path = aqui;
        else if (Abre(alli))
            path = alli;
    }
    TDibIGformat* image = new TDibIGformat();
    DString error;
    if (!image->Lee(path, error, nullptr, nullptr)) {
        bool leida = false;
        // Only the plain name is left to try here, as the default skin's landscape form was probed
        // above.
        if (!absoluto && engine->skinName != engine->defaultSkinName) {
            TStringNomFitx otro = En_Carpeta(defecto, name.c_str());
            otro.Anyade_Ext_sinohay(engine->bitmapExtension.c_str());
            leida = image->Lee(otro, error, nullptr, nullptr);
        }
        if (!leida) {
            // A failure is not cached, so the next request for this name tries the files again.
            delete image;
            return nullptr;
        }
    }
    return Guarda(name.c_str(), image);
}

TDibIG* TPDAUIEngineResources::GetSubImage(const char* base, int32_t index, int32_t w, int32_t h)
{
    if (index < 0 || w <= 0 || h <= 0) return nullptr;
    DString clave(base);
    clave << "_" << index;
    if (TDibIG* cached = Busca(clave.c_str())) return cached;
    // The strip is cached under its own name too, so further cells are cut without reading the
    // file again.
    TDibIG* strip = GetImage(base);
    if (strip == nullptr) return nullptr;
    const int64_t ancho = strip->Width(), alto = strip->AHeight();
    // The index and width can come from skin text, and their product may not fit 32 bits.
    const int64_t izquierda = int64_t(index) * w;
    // A cell left of which the strip ends holds nothing of it; one larger than the whole strip
    // is refused before it is made.
    if (izquierda >= ancho || int64_t(w) * h > ancho * alto) return nullptr;
    TDibIGformat* cell = new TDibIGformat();
    // The sign of a bitmap's height tells its row order, so the cell takes the strip's sign.
    if (!cell->Crea(w, strip->Height() < 0 ? -h : h, strip->Bits_Per_Pixel(), 0, nullptr)) {
        delete cell;
        return nullptr;
    }
    // The part of the cell that lies on the strip; the rest stays 0.
    const int derecha = static_cast<int>(std::min<int64_t>(izquierda + w, ancho));
    const int abajo = static_cast<int>(std::min<int64_t>(h, alto));
    const int x = static_cast<int>(izquierda);
    // Both rectangles have the same size, so the pixels are copied without stretching.
    cell->StretchDIBits(TRectIG(0, 0, derecha - x, abajo), TRectIG(x, 0, derecha, abajo), *strip);
    return Guarda(clave.c_str(), cell);
}
