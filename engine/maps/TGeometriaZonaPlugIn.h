// What the image reader plug-ins share on their side of a zone call: the checks of the records
// the host hands over, the clipped source rectangle with the output size at the same scale, the
// nearest source pixel of each output pixel, and the zone image made through the host's callback.
// Every failure text begins with the plug-in's prefix ("PNG: ", "JPEG: ", ...).
#pragma once

#include <cstddef>
#include <cstdint>

#include "maps/TPlugInPeticion.h"

// Hands a + b to a plug-in text receiver; nothing without one.
void Texto_PlugIn(TPlugInTexto* receptor, const char* a, const char* b = "");

// True when a record's size word equals this build's sizeof; otherwise false with a text.
bool Tamanyo_PlugIn_Correcto(int32_t tamanyo, size_t propio, const char* registro, const char* prefijo,
                             TPlugInTexto* error);

// True when an Abre_Raster call has its raster record, of this build's size; otherwise false
// with a text.
bool Registro_Raster_Correcto(const TPlugInRaster* raster, const char* prefijo, TPlugInTexto* error);

// What an entry point answers: the call's result, or fallo with prefijo + "out of memory" when
// it throws (nothing is thrown to the host).
template <class R, class F>
R Llamada_Protegida_PlugIn(R fallo, const char* prefijo, TPlugInTexto* error, F&& llamada)
{
    try {
        return llamada();
    } catch (...) {
        Texto_PlugIn(error, prefijo, "out of memory");
        return fallo;
    }
}

// Frees a raster's data of type T kept by Abre_Raster; nothing for a record of another size.
template <class T>
void Cierra_Datos_PlugIn(TPlugInRaster* raster)
{
    if (raster == nullptr || raster->tamanyo != int32_t(sizeof(TPlugInRaster))) return;
    delete static_cast<T*>(raster->datos);
    raster->datos = nullptr;
}

// True when the records of an Abre_Zona call are there, of this build's sizes, the raster is open
// and the asked size is 1 to kLadoMaximo a side; otherwise false with a text.
bool Llamada_Zona_Correcta(const TPlugInRaster* raster, const TPlugInZona* zona, const int* ancho, const int* alto,
                           const char* prefijo, TPlugInTexto* error);

// The zone to produce: the source rectangle clipped to the image and the output size.
struct TGeometriaZonaPlugIn {
    // The largest side of a zone image.
    static constexpr int kLadoMaximo = 16384;

    int32_t izquierda = 0, arriba = 0;          // first source column and row
    int64_t ancho_fuente = 0, alto_fuente = 0;  // source columns and rows
    int32_t ancho = 0, alto = 0;                // of the output

    // Clips the rectangle (edges included; a right or bottom edge past the image is its last
    // pixel) to an image of w x h and scales the asked size with it; false when nothing is left.
    bool Calcula(int l, int r, int t, int b, int ancho_pedido, int alto_pedido, int64_t w, int64_t h);
    // The source row of output row j (nearest pixel).
    int64_t Fila_Fuente(int64_t j) const { return arriba + (2 * j + 1) * alto_fuente / (2 * int64_t(alto)); }
    // The source column of output column i (nearest pixel).
    int64_t Columna_Fuente(int64_t i) const { return izquierda + (2 * i + 1) * ancho_fuente / (2 * int64_t(ancho)); }
    // Makes the zone's top-down image of bits per pixel (colours and palette for 8 bits) through
    // the host's callback; false with a text when it is not made or its rows are too short.
    bool Crea_Imagen(TPlugInZona* zona, int bits, int colores, const int32_t* paleta, const char* prefijo,
                     TPlugInTexto* error) const;
};

// 256 grey levels as palette entries 0x00RRGGBB, from black.
const int32_t* Paleta_Grises_PlugIn();
