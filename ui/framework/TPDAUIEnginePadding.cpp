/*
 * Stores the spaces around and inside an element as one byte per value, divided by the screen
 * scale on writing and multiplied by the current scale on reading. The padding record is the
 * margin's four sides with the inner space appended, and reading must follow that order.
 */
#include "TPDAUIEnginePadding.h"

#include "BytesCompilados.h"
#include "base/DString.h"

void TPDAUIEngineMargin::Guarda_Lados(TFicheroOLM& f, const char* owner, const char* record) const
{
    const int32_t escala = Escala_Skin();
    // This is the order LoadCompiled reads. At scale 2 a left of 10 is stored as 5.
    const int32_t lados[] = {left, top, right, bottom};
    const char* nombres[] = {" left", " top", " right", " bottom"};
    for (int i = 0; i < 4; ++i) Guarda_Byte_Compilado(f, lados[i], escala, owner, (DString(record) + nombres[i]).c_str());
}

void TPDAUIEngineMargin::SaveCompiled(TFicheroOLM& f, const char* owner) const { Guarda_Lados(f, owner, "margin"); }

void TPDAUIEngineMargin::LoadCompiled(TFicheroOLM& f)
{
    const int32_t escala = Escala_Skin();
    left = Lee_Byte_Compilado(f, escala);
    top = Lee_Byte_Compilado(f, escala);
    right = Lee_Byte_Compilado(f, escala);
    bottom = Lee_Byte_Compilado(f, escala);
}

void TPDAUIEnginePadding::SaveCompiled(TFicheroOLM& f, const char* owner) const
{
    Guarda_Lados(f, owner, "padding");
    Guarda_Byte_Compilado(f, inner, Escala_Skin(), owner, "padding inner");
}

void TPDAUIEnginePadding::LoadCompiled(TFicheroOLM& f)
{
    TPDAUIEngineMargin::LoadCompiled(f);
    inner = Lee_Byte_Compilado(f, Escala_Skin());
}
