// The device layer's small dialogs: cancel until something answers them; an installed answerer
// gives OK with its two values, or a choice inside the list.
#include <gtest/gtest.h>

#include "gps/DialogosDispositivo.h"

namespace {

bool Desplaza(TDosValores& v)
{
    EXPECT_STREQ(v.titulo.c_str(), "Desplazar Mapa");
    v.valor1 = 12.5;
    v.valor2 = -3;
    return true;
}

int Elige(const Vector<DString>& items, const char*, const char*, int)
{
    return items.Num();  // one past the end: refused
}

int Elige_Segundo(const Vector<DString>&, const char*, const char*, int) { return 1; }

TEST(DialogosDispositivo, CancelUntilAnAnswererIsInstalled)
{
    TDosValores v;
    v.titulo = "Desplazar Mapa";
    v.valor1 = 1;
    Vector<DString> canales(2, 2);
    canales.Insert(DString("a"));
    canales.Insert(DString("b"));
    Pon_Dialogos_Dispositivo(nullptr, nullptr);
    EXPECT_FALSE(Dialogo_Dos_Valores(v));
    EXPECT_EQ(v.valor1, 1);
    EXPECT_EQ(Elige_Opcion_Lista(canales, "p", "t", -1), -1);

    Pon_Dialogos_Dispositivo(Desplaza, Elige);
    EXPECT_TRUE(Dialogo_Dos_Valores(v));
    EXPECT_EQ(v.valor1, 12.5);
    EXPECT_EQ(v.valor2, -3);
    EXPECT_EQ(Elige_Opcion_Lista(canales, nullptr, nullptr, 0), -1);
    Pon_Dialogos_Dispositivo(Desplaza, Elige_Segundo);
    EXPECT_EQ(Elige_Opcion_Lista(canales, "p", "t", -1), 1);
    Pon_Dialogos_Dispositivo(nullptr, nullptr);
}

}  // namespace
