#include "gps/TProtocolo.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(TProtocoloTest, TheListHoldsEveryProtocolInTheOrderOfTheChoice)
{
    VectorP<TProtocolo> lista(5, 5, true);
    Crea_Lista_Protocolos(lista);
    const std::vector<std::pair<std::string, std::string>> esperados = {
        {"Auto-Detect", "Auto"},
        {"Garmin", "GAR"},
        {"MLR", "MLR"},
        {"Magellan", "MAG"},
        {"NMEA", "NMEA"},
        {"Sirf", "Sirf"},
        {"Muzzy Logger", "MLR"},
        {"GPS Tracklogger", "MLR"},
        {"Aircotec TOP Navigator TNCOM", "ATN"},
        {"Aircotec Top Navigator PWC", "ATN"},
        {"Aircotec XC Trainer MXP", "ATN"},
        {"Log_It", "MLR"},
        {"Renschler SOL", "MLR"},
        {"Brauniger IQ-Compeo", "BRA"},
        {"Flytech 5030", "BRA"},
        {"Digifly", "DGR"},
        {"APRS", "XXX"},
        {"MLR nmea mode", "MLR"},
        {"Kenwood nmea", "NMEA"},
        {"Orvex-Friends", "Friends"},
        {"Orvex-Broadcast", "Brod"},
    };
    ASSERT_EQ(lista.Num(), int(esperados.size()));
    for (int i = 0; i < lista.Num(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(lista[i].Nombre_Protocolo.c_str(), esperados[size_t(i)].first.c_str());
        EXPECT_STREQ(lista[i].Id_Protocolo.c_str(), esperados[size_t(i)].second.c_str());
        EXPECT_TRUE(lista[i].Ultimo_Texto.IsEmpty());
        EXPECT_TRUE(lista[i].Ultimo_Texto_Erroneo.IsEmpty());
    }

    // A list that holds protocols is left alone.
    TProtocolo* primero = &lista[0];
    Crea_Lista_Protocolos(lista);
    EXPECT_EQ(lista.Num(), int(esperados.size()));
    EXPECT_EQ(&lista[0], primero);
}

TEST(TProtocoloTest, AProtocolWithoutIdGetsTheDefaultId)
{
    const TProtocolo p("Test");
    EXPECT_STREQ(p.Id_Protocolo.c_str(), "XXX");
    const TProtocolo q("Test", "TST");
    EXPECT_STREQ(q.Id_Protocolo.c_str(), "TST");
}

TEST(TProtocoloTest, ProtocolsAreFoundByNameIgnoringCase)
{
    VectorP<TProtocolo> lista(5, 5, true);
    EXPECT_EQ(Busca_Protocolo(lista, "NMEA"), -1);
    Crea_Lista_Protocolos(lista);
    const std::vector<std::pair<const char*, int>> casos = {
        {"Auto-Detect", 0}, {"garmin", 1}, {"NMEA", 4}, {"nmea", 4}, {"KENWOOD NMEA", 18},
        {"Orvex-Broadcast", 20}, {"NMEA ", -1}, {"", -1}, {nullptr, -1}, {"Unknown", -1},
    };
    for (const auto& [nombre, indice] : casos)
        EXPECT_EQ(Busca_Protocolo(lista, nombre), indice) << (nombre ? nombre : "null");
}

// Made at library load; the start-up fills it.
TEST(TProtocoloTest, TheEngineListExistsFromLoad)
{
    ASSERT_NE(Lista_Protocolos, nullptr);
    EXPECT_TRUE(Lista_Protocolos->Owns());
    EXPECT_EQ(Lista_Protocolos->Growth(), 5);
}

}  // namespace
