/*
 * Writes and reads an element's font as a record of unnamed fields, so SaveCompiled and
 * LoadCompiled must keep the same order and widths. Loading ends by rebuilding the drawing font
 * from the fields just read.
 */
#include "TPDAUIEngineFont.h"

#include "BytesCompilados.h"
#include "base/TFicheroOLM.h"
#include "ui/framework/TPDAUIEngineSkinSettings.h"

TPDAUIEngineFont::TPDAUIEngineFont() : name(PDAUISkinSettings ? PDAUISkinSettings->fontName.c_str() : "Arial") {}

void TPDAUIEngineFont::CreateFont() { font.Create(name.c_str(), size, 0, bold != 0, 1.0); }

void TPDAUIEngineFont::SaveCompiled(TFicheroOLM& f, const char* owner) const
{
    f << name.c_str();
    Guarda_Byte_Compilado(f, size, 1, owner, "font size");
    f << (bold != 0) << (italic != 0) << (underline != 0) << static_cast<unsigned char>(extra);
}

void TPDAUIEngineFont::LoadCompiled(TFicheroOLM& f)
{
    // The flags are written as bool but kept as bytes, so they are read through bool locals.
    bool b = false, i = false, u = false;
    f >> name;
    size = Lee_Byte_Compilado(f, 1);
    f >> b >> i >> u;
    bold = b;
    italic = i;
    underline = u;
    extra = static_cast<uint8_t>(Lee_Byte_Compilado(f, 1));
    CreateFont();
}
