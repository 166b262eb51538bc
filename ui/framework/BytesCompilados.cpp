/*
 * Packs the integers of a skin page into the single bytes of its compiled record and reads them
 * back. The remaining functions answer from the global PDAUISkinSettings, each with a fixed
 * default while that pointer is null.
 */
#include "BytesCompilados.h"

#include "base/DString.h"
#include "base/RegistraComun.h"
#include "base/TFicheroOLM.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"

bool Guarda_Byte_Compilado(TFicheroOLM& f, int32_t value, int32_t divisor, const char* owner, const char* field)
{
    // The division drops the remainder: 481 with divisor 2 is stored as 240, and reading with
    // multiplier 2 gives 480.
    const int32_t v = value / (divisor > 1 ? divisor : 1);
    if (v >= 0 && v <= 255) {
        f << static_cast<unsigned char>(v);
        return true;
    }
    // The zero still takes up the field's place, so the fields written after it keep their
    // offsets.
    f << static_cast<unsigned char>(0);
    f.Marca_Error_Escritura();
    DString linea;
    linea << "Compiled page, element " << (owner ? owner : "") << ": " << field << " " << value
          << " does not fit its byte";
    RegistraComun(linea.c_str(), true);
    return false;
}

int32_t Lee_Byte_Compilado(TFicheroOLM& f, int32_t multiplier)
{
    unsigned char b = 0;
    f >> b;
    return static_cast<int32_t>(b) * multiplier;
}

int32_t Escala_Skin()
{
    return PDAUISkinSettings && PDAUISkinSettings->scale > 1 ? PDAUISkinSettings->scale : 1;
}

TColorIG Transparente_Skin()
{
    return PDAUISkinSettings ? PDAUISkinSettings->transparentColor : TColoresIG::F_Magenta();
}

DString Imagen_Comun(TPDAUICommonImage which)
{
    return PDAUISkinSettings ? PDAUISkinSettings->commonImages[which]
                             : DString(TPDAUIEngineSkinSettings::kCommonImageNames[which]);
}

DString Nombre_Imagen_Compilada(const DString& name)
{
    DString compilado(name);
    compilado.Sustituye(".bmp", ".rbmp", false);
    return compilado;
}
