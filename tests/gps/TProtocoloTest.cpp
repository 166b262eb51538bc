#include "gps/TProtocolo.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(TProtocoloTest, TheListOrderIsTheProtocolChoice)
{
    VectorP<TProtocolo> lista(5, 5, true);
    Crea_Lista_Protocolos(lista);
    // The 19 built-in protocols, no plug-in source here, then the two live-tracking services.
    ASSERT_EQ(lista.Num(), 21);

    // Entry 0 is what a port record whose protocol is missing falls back on.
    EXPECT_STREQ(lista[0].Nombre_Protocolo.c_str(), "Auto-Detect");
    EXPECT_STREQ(lista[0].Id_Protocolo.c_str(), "Auto");

    // Stored port records keep a protocol's position: the positions they name.
    const std::vector<std::pair<int, const char*>> posiciones = {
        {1, "Garmin"}, {3, "Magellan"}, {4, "NMEA"}, {5, "Sirf"}, {16, "APRS"}, {18, "Kenwood nmea"},
    };
    for (const auto& [posicion, nombre] : posiciones)
        EXPECT_STREQ(lista[posicion].Nombre_Protocolo.c_str(), nombre) << posicion;
    // The families whose constants go by position share their short id.
    const std::vector<std::pair<std::vector<int>, const char*>> familias = {
        {{2, 6, 7, 11, 12, 17}, "MLR"},  // the MLR loggers
        {{8, 9, 10}, "ATN"},             // the Aircotec instruments
        {{13, 14}, "BRA"},               // the Galileo family
    };
    for (const auto& [miembros, id] : familias)
        for (int posicion : miembros) EXPECT_STREQ(lista[posicion].Id_Protocolo.c_str(), id) << posicion;

    // The live-tracking services close the list, the broadcast one last.
    EXPECT_STREQ(lista[19].Nombre_Protocolo.c_str(), "Orvex-Friends");
    EXPECT_STREQ(lista[20].Nombre_Protocolo.c_str(), "Orvex-Broadcast");

    // Every name selects its own entry, and nothing has been received yet.
    for (int i = 0; i < lista.Num(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Busca_Protocolo(lista, lista[i].Nombre_Protocolo.c_str()), i);
        EXPECT_TRUE(lista[i].Ultimo_Texto.IsEmpty());
        EXPECT_TRUE(lista[i].Ultimo_Texto_Erroneo.IsEmpty());
    }

    // A list that holds protocols is left alone.
    TProtocolo* primero = &lista[0];
    Crea_Lista_Protocolos(lista);
    EXPECT_EQ(lista.Num(), 21);
    EXPECT_EQ(&lista[0], primero);
}

TEST(TProtocoloTest, AProtocolWithoutIdGetsTheDefaultId)
{
    const TProtocolo p("Test");
    EXPECT_STREQ(p.Id_Protocolo.c_str(), "XXX");
    const TProtocolo q("Test", "TST");
    EXPECT_STREQ(q.Id_Protocolo.c_str(), "TST");
}

TEST(TProtocoloTest, TheBaseIsOfferedWithoutSpeeds)
{
    const TProtocolo p("Base");
    EXPECT_TRUE(p.Es_Seleccionable());
    Vector<int32_t> velocidades;
    velocidades.Insert(4800);
    int32_t defecto = 7;
    DString nota("kept");
    p.Velocidades(velocidades, defecto, nota);
    EXPECT_EQ(velocidades.Num(), 1);  // nothing appended
    EXPECT_EQ(defecto, 0);
    EXPECT_STREQ(nota.c_str(), "kept");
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

// The port settings take a protocol's name by index through this.
TEST(TProtocoloTest, TheNameAtAnIndexOfTheEngineList)
{
    VectorP<TProtocolo> lista(5, 5, true);
    Crea_Lista_Protocolos(lista);
    VectorP<TProtocolo>* const motor = Lista_Protocolos;
    Lista_Protocolos = &lista;
    EXPECT_STREQ(Nombre_Protocolo_Lista(1).c_str(), "Garmin");
    EXPECT_STREQ(Nombre_Protocolo_Lista(20).c_str(), "Orvex-Broadcast");
    EXPECT_TRUE(Nombre_Protocolo_Lista(21).IsEmpty());
    EXPECT_TRUE(Nombre_Protocolo_Lista(-1).IsEmpty());
    Lista_Protocolos = nullptr;
    EXPECT_TRUE(Nombre_Protocolo_Lista(0).IsEmpty());
    Lista_Protocolos = motor;
}

// Made at library load; the start-up fills it.
TEST(TProtocoloTest, TheEngineListExistsFromLoad)
{
    ASSERT_NE(Lista_Protocolos, nullptr);
    EXPECT_TRUE(Lista_Protocolos->Owns());
    EXPECT_EQ(Lista_Protocolos->Growth(), 5);
}

}  // namespace
