// OrvexPlugIn_PNG: the raster plug-in that reads PNG images through libpng. It declares the type
// list "1|PNG image|png|" and serves zones of an image at any size by nearest-pixel sampling,
// streaming the rows of the file so that a zone never needs the whole image in memory (an
// interlaced image, which cannot be read by rows, is read only while it is small). Zones come
// out top-down as 24-bit B, G, R pixels, or 32-bit B, G, R, A with straight alpha when the image
// has an alpha channel or a transparent colour. Every failure answers false or 0 with a text
// "PNG: ..." through the error receiver; nothing is thrown to the host.
#pragma once

#include "maps/TPlugInPeticion.h"

#define ORVEX_PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" {
// The interface version: 4.
ORVEX_PLUGIN_EXPORT int OrvexPlugIn_Version();
// The plug-in's name with the libpng version it was built with.
ORVEX_PLUGIN_EXPORT const char* OrvexPlugIn_VersionStr();
// Accepts the host: true.
ORVEX_PLUGIN_EXPORT bool OrvexPlugIn_Init(int* valor);
// Nothing to release.
ORVEX_PLUGIN_EXPORT void OrvexPlugIn_Close();
// "1|PNG image|png|".
ORVEX_PLUGIN_EXPORT const char* OrvexPlugIn_GetTipoArchivos();
// Opens the named image (the engine's file form) and reads its header into the raster record:
// width, height negative (rows top-down), bits per pixel 24 or 32, small below 1,100 a side.
ORVEX_PLUGIN_EXPORT bool OrvexPlugIn_Abre_Raster(const char* nombre, TPlugInRaster* raster, TPlugInTexto* error);
// Reads the source rectangle (edges included; clipped to the image) at *ancho x *alto pixels
// (scaled down with the clipping, written back) into the image the zone record's callback
// makes: 1 done, 2 the rectangle lies outside the image, 0 failure or stop.
ORVEX_PLUGIN_EXPORT int OrvexPlugIn_Abre_Zona(TPlugInRaster* raster, int izquierda, int derecha, int arriba, int abajo,
                                              int* ancho, int* alto, TPlugInZona* zona, TPlugInTexto* error,
                                              TMonitorProcessPlugIn* progreso);
// Frees what Abre_Raster kept.
ORVEX_PLUGIN_EXPORT void OrvexPlugIn_Cierra_Raster(TPlugInRaster* raster);
}
