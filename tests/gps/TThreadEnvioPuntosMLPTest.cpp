// The live position sender's hand-over and readiness.
#include "gps/TThreadEnvioPuntosMLP.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock/ClockFake.h"

namespace {

TEST(TThreadEnvioPuntosMLPTest, HandOverKeepsThePointsUntilTheBufferWouldOverflow)
{
    TThreadEnvioPuntosMLP emisor;
    const TPuntoMLP p[2] = {{10, 200000, 4100000, 12}, {11, 200001, 4100002, -3}};
    emisor.Envia(p, 2);
    emisor.Envia(p, 0);
    emisor.Envia(nullptr, 5);
    ASSERT_EQ(emisor.Pendientes().size(), 2u);
    EXPECT_EQ(emisor.Pendientes()[1].latitud, 4100002);
    EXPECT_EQ(emisor.Pendientes()[1].altitud, -3);
    std::vector<TPuntoMLP> muchos(998, p[0]);
    emisor.Envia(muchos.data(), 998);  // 1,000 would not fit: the unsent ones go first
    EXPECT_EQ(emisor.Pendientes().size(), 998u);
}

TEST(TThreadEnvioPuntosMLPTest, ReadyBeforeStartingThenOnlyWhenIdleAndDue)
{
    plat::ClockFake reloj;
    reloj.SetUnixMilliseconds(int64_t(1700000000) * 1000);
    TThreadEnvioPuntosMLP emisor;
    EXPECT_TRUE(emisor.Listo_Para_Enviar());
    emisor.en_marcha = true;
    EXPECT_FALSE(emisor.Listo_Para_Enviar()) << "not waiting";
    emisor.esperando = true;
    emisor.ocupado = true;
    EXPECT_FALSE(emisor.Listo_Para_Enviar()) << "busy";
    emisor.ocupado = false;
    emisor.ultimo_envio.Set_Ahora();
    reloj.Advance(29000);
    EXPECT_FALSE(emisor.Listo_Para_Enviar()) << "the default interval is 30 s";
    reloj.Advance(1000);
    EXPECT_TRUE(emisor.Listo_Para_Enviar());
}

}  // namespace
