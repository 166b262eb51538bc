// Limits of the images read from outside files.
#pragma once

// The largest width or height, in pixels, of an image read from a BMP, RBMP or GIF file.
constexpr int kLadoMaxImagen = 16384;
