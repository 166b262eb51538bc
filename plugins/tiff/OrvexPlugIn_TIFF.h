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

#include "maps/TPlugInImagen.h"
