/*
 * Checks the records a host hands to an image reader plug-in, works out which source pixels a zone
 * covers and at what output size, and has the host allocate the image. Calcula fills the geometry,
 * and Crea_Imagen and the nearest-pixel functions then work from those members, so they need a
 * Calcula that returned true. The record checks and Crea_Imagen send a text through Texto_PlugIn
 * when they fail; Calcula has no receiver and only returns false.
 */
#include "maps/TGeometriaZonaPlugIn.h"

#include <algorithm>
#include <string>

void Texto_PlugIn(TPlugInTexto* receptor, const char* a, const char* b)
{
    if (receptor == nullptr || receptor->funcion == nullptr) return;
    const std::string texto = std::string(a) + b;
    receptor->funcion(receptor, texto.c_str());
}

bool Tamanyo_PlugIn_Correcto(int32_t tamanyo, size_t propio, const char* registro, const char* prefijo,
                             TPlugInTexto* error)
{
    if (tamanyo == int32_t(propio)) return true;
    const std::string texto = std::string("the ") + registro + " record's size " + std::to_string(tamanyo) +
                              " is not this plug-in's " + std::to_string(propio);
    Texto_PlugIn(error, prefijo, texto.c_str());
    return false;
}

bool Registro_Raster_Correcto(const TPlugInRaster* raster, const char* prefijo, TPlugInTexto* error)
{
    if (raster == nullptr) {
        Texto_PlugIn(error, prefijo, "no raster record");
        return false;
    }
    return Tamanyo_PlugIn_Correcto(raster->tamanyo, sizeof(TPlugInRaster), "raster", prefijo, error);
}

bool Llamada_Zona_Correcta(const TPlugInRaster* raster, const TPlugInZona* zona, const int* ancho, const int* alto,
                           const char* prefijo, TPlugInTexto* error)
{
    if (raster == nullptr || zona == nullptr || ancho == nullptr || alto == nullptr) {
        Texto_PlugIn(error, prefijo, "a zone call without its records");
        return false;
    }
    // Both sizes are compared before any other field is read, because a record of another layout
    // could hold something else at the place of datos. The first mismatch ends the test, so only
    // one text is sent.
    if (!Tamanyo_PlugIn_Correcto(raster->tamanyo, sizeof(TPlugInRaster), "raster", prefijo, error) ||
        !Tamanyo_PlugIn_Correcto(zona->tamanyo, sizeof(TPlugInZona), "zone", prefijo, error))
        return false;
    if (raster->datos == nullptr) {
        Texto_PlugIn(error, prefijo, "the raster is not open");
        return false;
    }
    const int lado = TGeometriaZonaPlugIn::kLadoMaximo;
    if (*ancho < 1 || *alto < 1 || *ancho > lado || *alto > lado) {
        const std::string texto = "a zone is 1 to " + std::to_string(lado) + " pixels a side, not " +
                                  std::to_string(*ancho) + " x " + std::to_string(*alto);
        Texto_PlugIn(error, prefijo, texto.c_str());
        return false;
    }
    return true;
}

bool TGeometriaZonaPlugIn::Calcula(int l, int r, int t, int b, int ancho_pedido, int alto_pedido, int64_t w, int64_t h)
{
    // The edges are widened to 64 bits before subtracting, since r - l + 1 can overflow an int for
    // extreme edges.
    const int64_t fuente_w = int64_t(r) - l + 1, fuente_h = int64_t(b) - t + 1;
    const int64_t l2 = std::max<int64_t>(l, 0), r2 = std::min<int64_t>(r, w - 1);
    const int64_t t2 = std::max<int64_t>(t, 0), b2 = std::min<int64_t>(b, h - 1);
    // An inverted rectangle or one wholly outside the image leaves the members as they were.
    if (fuente_w < 1 || fuente_h < 1 || l2 > r2 || t2 > b2) return false;
    izquierda = int32_t(l2);
    arriba = int32_t(t2);
    ancho_fuente = r2 - l2 + 1;
    alto_fuente = b2 - t2 + 1;
    // A clipped rectangle keeps the scale of the one asked for.
    ancho = int32_t(std::max<int64_t>(1, (int64_t(ancho_pedido) * ancho_fuente + fuente_w / 2) / fuente_w));
    // Rounded to nearest, and at least 1 so that Fila_Fuente never divides by zero. With h 1000,
    // rows 900 to 1099 and 100 rows asked, 100 of 200 source rows remain: (100 * 100 + 100) / 200
    // gives 50.
    alto = int32_t(std::max<int64_t>(1, (int64_t(alto_pedido) * alto_fuente + fuente_h / 2) / fuente_h));
    return true;
}

bool TGeometriaZonaPlugIn::Crea_Imagen(TPlugInZona* zona, int bits, int colores, const int32_t* paleta,
                                       const char* prefijo, TPlugInTexto* error) const
{
    zona->ancho = ancho;
    // The negative height marks the rows as top-down; the member alto itself stays positive.
    zona->alto = -alto;
    zona->bits = bits;
    zona->formato = colores;
    zona->paleta = paleta;
    // Cleared first, so that a callback that returns true without setting the pixels is still
    // caught below.
    zona->pixeles = nullptr;
    if (zona->crea == nullptr || !zona->crea(zona) || zona->pixeles == nullptr ||
        int64_t(zona->bytes_fila) < int64_t(ancho) * (bits / 8)) {
        Texto_PlugIn(error, prefijo, "the zone image could not be made");
        return false;
    }
    return true;
}

const int32_t* Paleta_Grises_PlugIn()
{
    static const struct Tabla {
        Tabla()
        {
            // The product repeats the level in all three colour bytes: 128 becomes 0x808080.
            for (int32_t i = 0; i < 256; ++i) e[i] = i * 0x010101;
        }
        int32_t e[256];
    } tabla;
    return tabla.e;
}
