// The position record: its defaults, its copy into a track point, the satellite line, and the
// owning list of records that a source hands on.
#include <gtest/gtest.h>

#include <memory>

#include "gps/TDatosGPSActual.h"
#include "tracks/TPuntVol.h"

namespace {

TEST(TDatosGPSActualTest, NewRecordHoldsNoValues)
{
    std::unique_ptr<TDatosGPSActual> r(TDatosGPSActual::GetDatosGPSActual());
    ASSERT_NE(r, nullptr);
    // A longitude of 200 lies outside the range of -180 to 180 and so marks the missing position.
    EXPECT_DOUBLE_EQ(r->Posicion.longitud, 200);
    EXPECT_FALSE(r->Fix);
    EXPECT_EQ(r->Satelites, -1);
    EXPECT_EQ(r->Velocidad, -1);
    EXPECT_EQ(r->Rumbo, -1);
    EXPECT_EQ(r->Rumbo_Corregido, -1);
    EXPECT_EQ(r->Rumbo_Verdadero, -1);
    EXPECT_EQ(r->Estado, 2);
    EXPECT_TRUE(r->Propio);
    EXPECT_TRUE(r->Hora_Valida);
}

TEST(TDatosGPSActualTest, CopyIntoATrackPoint)
{
    TDatosGPSActual r;
    TPuntVol p;
    p.rumbo = 1.5f;
    // Without a position the copy returns false. The unknown course of -1 leaves the point's 1.5
    // alone, while the unknown satellite count of -1 shows up as 255 in the point's byte.
    EXPECT_FALSE(r.Copia_A_Punto(p));
    EXPECT_EQ(p.altitud_baro, -1000);
    EXPECT_EQ(static_cast<uint8_t>(p.satelites), 255);
    EXPECT_EQ(p.rumbo, 1.5f);
    EXPECT_EQ(p.velocidad_suelo, -1);

    r.Posicion.longitud = 2;
    r.Posicion.latitud = 41;
    r.Posicion.altitud = 300;
    r.Hora = TTempsUTC(2024, 3, 10, 10, 0, 5);
    r.Satelites = 9;
    r.Velocidad = 12;
    // 0 is a real course, due north, and must replace the 1.5; a test for values above zero would
    // lose it.
    r.Rumbo = 0;
    r.Hay_Altitud_Baro = true;
    r.Altitud_Baro = 512;
    r.Vario = 2;  // not valid: the point keeps its own
    p.vario = -1000;
    r.Hay_Velocidad_Aire = true;
    r.Velocidad_Aire = 20;
    r.Hay_Temperatura = true;
    r.Temperatura = 290;
    EXPECT_TRUE(r.Copia_A_Punto(p));
    EXPECT_DOUBLE_EQ(p.posicion.latitud, 41);
    EXPECT_TRUE(p.tiempo == r.Hora);
    EXPECT_EQ(p.satelites, 9);
    EXPECT_EQ(p.velocidad_suelo, 12);
    EXPECT_EQ(p.rumbo, 0);
    EXPECT_EQ(p.altitud_baro, 512);
    // The GPS altitude comes from the position, 300, and stays apart from the barometric 512.
    EXPECT_EQ(p.altitud_gps, 300);
    EXPECT_EQ(p.vario, -1000);
    EXPECT_EQ(p.velocidad_aire, 20);
    EXPECT_EQ(p.temperatura, 290);
}

TEST(TDatosGPSActualTest, SatelliteLine)
{
    TDatosGPSActual r;
    r.Texto_GSA = "$GPGSA,A,3";
    r.Inicia_Satelites();
    // The second call must start the line again and not append another header; it also empties the
    // GSA text.
    r.Inicia_Satelites();
    EXPECT_STREQ(r.Texto_Satelites.c_str(), "$OLMSIRFGSV,0,12,");
    EXPECT_TRUE(r.Texto_GSA.IsEmpty());
    r.Anyade_Satelite(7, 45, 180, 38, true);
    r.Anyade_Satelite(12, 5.5f, 0, 0, false);
    EXPECT_STREQ(r.Texto_Satelites.c_str(), "$OLMSIRFGSV,0,12,7,45,180,38,1,12,5.5,0,0,0,");
}

TEST(TDatosGPSActualTest, ListStartsWithOneRecord)
{
    VectorDatosGPSActual lista;
    ASSERT_EQ(lista.Num(), 1);
    // The address is kept to show later that the first record survives as the same object and is
    // not replaced by a new one.
    TDatosGPSActual* primero = &lista[0];
    for (int i = 0; i < 4; ++i) lista.Inserta_En(new TDatosGPSActual());
    // With five records the valid indexes are 0 to 4, so 5 and -1 must change nothing.
    lista.Borra(5);
    lista.Borra(-1);
    EXPECT_EQ(lista.Num(), 5);
    lista.Borra(2);
    EXPECT_EQ(lista.Num(), 4);
    lista.Borra_Excepto_Primero();
    ASSERT_EQ(lista.Num(), 1);
    EXPECT_EQ(&lista[0], primero);
    lista.Vacia();
    EXPECT_EQ(lista.Num(), 0);
}

}  // namespace
