// OrvexPlugIn_TIFF: the raster plug-in that reads TIFF images through libtiff. It declares the
// type list "1|TIFF image|tif|1|TIFF image|tiff|" and serves zones of an image at any size by
// nearest-pixel sampling, decoding only the strips or tiles that the zone's pixels fall in. It
// reads 8-bit grey (black or white as zero), 8-bit palette and 8-bit RGB with or without an alpha
// sample (which is left out), in one plane or separate planes, any compression libtiff decodes
// (JPEG-compressed YCbCr as RGB); other images are refused with a text. Zones come out top-down,
// 8 bits with a grey palette for grey images and 24-bit B, G, R for the others. Every failure
// answers false or 0 with a text "TIFF: ..." (libtiff's message where it failed); libtiff's
// errors reach this plug-in's handler of the open file, never the process's streams.
#pragma once

#include "maps/TPlugInPeticion.h"

#define ORVEX_PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" {
// The interface version: 4.
ORVEX_PLUGIN_EXPORT int OrvexPlugIn_Version();
// The plug-in's name with the libtiff version it runs with.
ORVEX_PLUGIN_EXPORT const char* OrvexPlugIn_VersionStr();
// Accepts the host: true.
ORVEX_PLUGIN_EXPORT bool OrvexPlugIn_Init(int* valor);
// Nothing to release.
ORVEX_PLUGIN_EXPORT void OrvexPlugIn_Close();
// "1|TIFF image|tif|1|TIFF image|tiff|".
ORVEX_PLUGIN_EXPORT const char* OrvexPlugIn_GetTipoArchivos();
// Opens the named image (the engine's file form) and reads its first directory into the raster
// record: width, height negative (rows top-down), bits per pixel 8 (grey) or 24, small below
// 1,100 a side.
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
