// A vector-map layer as the polyline drawing reads it: its style and its show-name flag.
#include <gtest/gtest.h>

#include "vector/TCapaPolilineas.h"

TEST(TCapaPolilineas, StartsWithTheLayerDefaults)
{
    TCapaPolilineas capa;
    EXPECT_EQ(capa.Tipo_Obj(), TOG_CAPA_POLILINEAS);
    const TAtributosPolilinea& e = capa.estilo;
    EXPECT_EQ(e.color.color, 0xFFFFFFFFu);
    EXPECT_EQ(e.color2.color, 0xFFFFFFFFu);
    EXPECT_EQ(e.estilo_relleno, -1);
    EXPECT_EQ(e.estilo_pen, 0);
    EXPECT_EQ(e.alpha, -1);
    EXPECT_EQ(e.ancho_min, 1);
    EXPECT_EQ(e.ancho, 0.0f);
    EXPECT_EQ(e.icono, nullptr);
    EXPECT_EQ(capa.mostrar_nombre, 1);
}
