// OrvexPlugIn_PNG: the raster plug-in that reads PNG images through libpng. It declares the type
// list "1|PNG image|png|" and serves zones of an image at any size by nearest-pixel sampling,
// streaming the rows of the file so that a zone never needs the whole image in memory (an
// interlaced image, which cannot be read by rows, is read only while it is small). Zones come
// out top-down as 24-bit B, G, R pixels, or 32-bit B, G, R, A with straight alpha when the image
// has an alpha channel or a transparent colour. Every failure answers false or 0 with a text
// "PNG: ..." through the error receiver; nothing is thrown to the host.
#pragma once

#include "maps/TPlugInImagen.h"
