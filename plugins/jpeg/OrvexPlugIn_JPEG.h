// OrvexPlugIn_JPEG: the raster plug-in that reads JPEG images through libjpeg-turbo. It declares
// the type list "1|JPEG image|jpg|1|JPEG image|jpeg|" and serves zones of an image at any size by
// nearest-pixel sampling: a zone is decoded at the coarsest DCT scale (eighths) whose pixels are
// still at least as many as asked, and only the rows and the columns (to the next block) it
// meets. Zones come out top-down, 8 bits with a grey palette for grey images and 24-bit B, G, R
// for the others. Every failure answers false or 0 with a text "JPEG: ..." (the library's
// message where it failed); the library's errors come back through a jump, never an exit.
#pragma once

#include "maps/TPlugInImagen.h"
