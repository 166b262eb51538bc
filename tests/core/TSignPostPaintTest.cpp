// The sign-post value: empty when new; copies and assignments keep lines of their own, share the
// picture, and may be destroyed in any order.
#include <gtest/gtest.h>

#include <memory>

#include "core/TSignPostPaint.h"
#include "graphics/DibIG.h"

namespace {

// A sign as its preparation leaves it: text, lines, picture, size, layout values and font.
void Prepara(TSignPostPaint& s, TDibIG* imagen, const char* texto)
{
    s.texto = texto;
    s.Parte_Lineas();
    s.imagen = imagen;
    s.tamanyo = TSizeIG(120, 48);
    s.ancho_imagen = 32;
    s.alto_imagen = 30;
    s.ancho_dibujo = 16;
    s.alto_dibujo = 15;
    s.alto_linea = 14;
    s.fuente.Create("Arial", 14, 0, true, 1.0);
    s.fuente_creada = 1;
}

void Comprueba(const TSignPostPaint& s, TDibIG* imagen)
{
    ASSERT_EQ(s.lineas.Num(), 3);
    EXPECT_STREQ(s.lineas[0].c_str(), "6right");
    EXPECT_STREQ(s.lineas[1].c_str(), "BA-7");
    EXPECT_STREQ(s.lineas[2].c_str(), "GValencia");
    EXPECT_STREQ(s.texto.c_str(), "6right~BA-7\xACGValencia");
    EXPECT_EQ(s.imagen, imagen);
    EXPECT_EQ(s.Size(), TSizeIG(120, 48));
    EXPECT_EQ(s.alto_linea, 14);
    EXPECT_EQ(s.fuente_creada, 1);
}

TEST(TSignPostPaint, NewSignIsEmpty)
{
    TSignPostPaint s;
    EXPECT_EQ(s.Size(), TSizeIG(0, 0));
    EXPECT_EQ(s.imagen, nullptr);
    EXPECT_EQ(s.fuente_creada, 0);
    EXPECT_EQ(s.lineas.Num(), -1);
    EXPECT_TRUE(s.texto.IsEmpty());
    const TSignPostPaint copia(s);
    EXPECT_EQ(copia.lineas.Num(), -1);
}

TEST(TSignPostPaint, CopiesOutliveTheirSourceInAnyOrder)
{
    TDibIG imagen;
    auto original = std::make_unique<TSignPostPaint>();
    Prepara(*original, &imagen, "6right~BA-7\xACGValencia");
    auto copia = std::make_unique<TSignPostPaint>(*original);
    TSignPostPaint asignada;
    asignada = *original;
    original.reset();  // the copies' lines must not point into it
    Comprueba(*copia, &imagen);
    Comprueba(asignada, &imagen);
    const TSignPostPaint& misma = asignada;
    asignada = misma;
    Comprueba(asignada, &imagen);
    // Assigning over a prepared sign replaces its lines.
    TSignPostPaint otra;
    Prepara(otra, &imagen, "Fone");
    otra = *copia;
    copia.reset();
    Comprueba(otra, &imagen);
}

}  // namespace
