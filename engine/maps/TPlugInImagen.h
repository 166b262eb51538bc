// The entry points that every image reader plug-in of this system (PNG, JPEG, TIFF) exports:
// the interface version, the type list, and rasters opened, read zone by zone and closed. Each
// plug-in's header says what it reads and how deep its zones are.
#pragma once

#include "maps/TPlugInPeticion.h"

#define ORVEX_PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" {
// The interface version: 4.
ORVEX_PLUGIN_EXPORT int OrvexPlugIn_Version();
// The plug-in's name with the version of the library it reads through.
ORVEX_PLUGIN_EXPORT const char* OrvexPlugIn_VersionStr();
// Accepts the host: true.
ORVEX_PLUGIN_EXPORT bool OrvexPlugIn_Init(int* valor);
// Nothing to release.
ORVEX_PLUGIN_EXPORT void OrvexPlugIn_Close();
// The declared raster types.
ORVEX_PLUGIN_EXPORT const char* OrvexPlugIn_GetTipoArchivos();
// Opens the named image (the engine's file form) and reads its header into the raster record:
// width, height negative (rows top-down), bits per pixel, small below 1,100 a side.
ORVEX_PLUGIN_EXPORT bool OrvexPlugIn_Abre_Raster(const char* nombre, TPlugInRaster* raster, TPlugInTexto* error);
// Reads the source rectangle (edges included; clipped to the image) at *ancho x *alto pixels
// (scaled down with the clipping, written back) into the image the zone record's callback
// makes, top-down, by nearest-pixel sampling, asking the progress object to stop before every
// row: 1 done, 2 the rectangle lies outside the image, 0 failure or stop.
ORVEX_PLUGIN_EXPORT int OrvexPlugIn_Abre_Zona(TPlugInRaster* raster, int izquierda, int derecha, int arriba, int abajo,
                                              int* ancho, int* alto, TPlugInZona* zona, TPlugInTexto* error,
                                              TMonitorProcessPlugIn* progreso);
// Frees what Abre_Raster kept.
ORVEX_PLUGIN_EXPORT void OrvexPlugIn_Cierra_Raster(TPlugInRaster* raster);
}
