// The byte fields and image names of compiled skin records: a value that does not fit its byte
// is refused rather than written wrapped, so that a compiled page never lays out differently
// from its XML.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TColoresIG.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"

class TFicheroOLM;

// Writes value / divisor (integer division; divisor below 1 read as 1) as one byte. A result
// outside 0..255 writes 0 instead, sets the file's write-error flag (so the file fails to close
// and an older one stays in place) and logs one line naming owner and field; false then.
bool Guarda_Byte_Compilado(TFicheroOLM& f, int32_t value, int32_t divisor, const char* owner, const char* field);
// Reads one byte times multiplier; 0 when the byte is missing.
int32_t Lee_Byte_Compilado(TFicheroOLM& f, int32_t multiplier);
// The screen scale of the current skin settings; 1 when there are none or it is below 1.
int32_t Escala_Skin();
// The colour that image drawing leaves out: the current skin's, magenta without skin settings.
TColorIG Transparente_Skin();
// The name of one of the skin's common images in the current mode's form; its default name
// without skin settings.
DString Imagen_Comun(TPDAUICommonImage which);
// The name of an image as a compiled skin holds it: ".bmp" becomes ".rbmp".
DString Nombre_Imagen_Compilada(const DString& name);
