/*
 * Loads a picture from a file, from a zip archive or from an open BMP stream, then derives its
 * transparency from its own pixels. Both readers end in Prepara_Transparencia, which stores the
 * key colour in color_transparente for Genera_Mascara to use. A 32-bit picture skips both the key
 * and the mask.
 */
#include "graphics/DibIGyMask.h"

#include <utility>

#include "base/DString.h"
#include "base/TZipTempFile.h"
#include "graphics/DibIGformat.h"

namespace {

constexpr char kArchivoNavegacion[] = "navigation.zip";

}  // namespace

TDibIGyMask::TDibIGyMask() : color_transparente(0, 0, 0), nombre(""), de_navegacion(false) {}

TDibIGyMask::~TDibIGyMask() { imagen.Deletea(); }

int TDibIGyMask::Width() const { return imagen.Width(); }

int TDibIGyMask::Height() const { return imagen.AHeight(); }

bool TDibIGyMask::Lee(const TStringNomFitx& nombre_pedido, DString& error)
{
    nombre = nombre_pedido;
    // Reading goes into temporal, so a failed read leaves imagen and its alpha as they were;
    // nombre has already changed by then.
    TDibIGformat temporal;
    bool ok = false;
    if (nombre.Verifica_Existencia_Archivo()) {
        ok = temporal.Lee(nombre, error, nullptr, nullptr);
    } else {
        TZipTempFile zip(nombre, true);
        if (zip.Extraido) {
            ok = temporal.Lee(zip.Nombre_Temporal, error, nullptr, nullptr);
            if (Dstrcmpi(zip.Nombre_Zip.c_str(), kArchivoNavegacion) == 0) de_navegacion = true;
        } else {
            error = "Error: File not found: ";
            error << nombre.c_str();
        }
    }
    if (!ok) return false;
    // The alpha plane goes with the pixels it belongs to.
    imagen.Swap(temporal);
    std::swap(imagen.alpha, temporal.alpha);
    Prepara_Transparencia();
    return true;
}

bool TDibIGyMask::Lee_BMP(TFicheroOLM& f)
{
    DString error;
    if (!imagen.Read_BMP_FicheroOLM(f, true, error, nullptr)) return false;
    Prepara_Transparencia();
    return true;
}

void TDibIGyMask::Prepara_Transparencia()
{
    if (imagen.Bits_Per_Pixel() == 32) return;
    // The key is read before Genera_Mascara converts the picture and changes its row order. A 16
    // by 16 icon is keyed by pixel (15, 15).
    color_transparente = imagen.GetPixel(imagen.Width() - 1, imagen.AHeight() - 1);
    Genera_Mascara();
}

bool TDibIGyMask::Genera_Mascara()
{
    // A 555 picture is widened as 555, so its colours stay those GetPixel reads.
    imagen.ConvertDIB_Bits(24, imagen.GetPixelFormat() == 555 ? 555 : -1);
    if (imagen.Bits_Per_Pixel() != 24) return false;
    imagen.SetYDirection(false);
    return imagen.ConvertDIB_16xAlpha_conColTransp(color_transparente, 255);
}
