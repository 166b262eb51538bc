// OrvexPlugIn_JPEG: the raster plug-in that reads JPEG images through libjpeg-turbo. It declares
// the type list "1|JPEG image|jpg|1|JPEG image|jpeg|" and serves zones of an image at any size by
// nearest-pixel sampling: a zone is decoded at the coarsest DCT scale (eighths) whose pixels are
// still at least as many as asked, and only the rows and the columns (to the next block) it
// meets. Zones come out top-down, 8 bits with a grey palette for grey images and 24-bit B, G, R
// for the others. Every failure answers false or 0 with a text "JPEG: ..." (the library's
// message where it failed); the library's errors come back through a jump, never an exit.
#pragma once

#include "maps/TPlugInPeticion.h"

#define ORVEX_PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" {
// The interface version: 4.
ORVEX_PLUGIN_EXPORT int OrvexPlugIn_Version();
// The plug-in's name with the libjpeg-turbo version it was built with.
ORVEX_PLUGIN_EXPORT const char* OrvexPlugIn_VersionStr();
// Accepts the host: true.
ORVEX_PLUGIN_EXPORT bool OrvexPlugIn_Init(int* valor);
// Nothing to release.
ORVEX_PLUGIN_EXPORT void OrvexPlugIn_Close();
// "1|JPEG image|jpg|1|JPEG image|jpeg|".
ORVEX_PLUGIN_EXPORT const char* OrvexPlugIn_GetTipoArchivos();
// Opens the named image (the engine's file form) and reads its header into the raster record:
// width, height negative (rows top-down), bits per pixel 8 (grey) or 24, small below 1,100 a side.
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
