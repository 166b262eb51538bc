/*
 * Checks the queue of texture names paired with serials: the global instance exists along with its
 * row in the table of global steps, entries come back in the order they were added, and adding
 * from several threads at once loses nothing. The last two tests each fill a queue of their own,
 * so they leave the global one alone.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "base/Globals.h"
#include "graphics/TexturasPendientes.h"

namespace {

TEST(TTexturasPendientes, MadeByTheLoadTableAndEndedByTheFacade)
{
    ASSERT_NE(Texturas_Pendientes, nullptr);
    const TPasoGlobal* fila = nullptr;
    for (int i = 0; i < Num_Pasos_Globales; ++i)
        if (Tabla_Globales[i].paso == 45) fila = &Tabla_Globales[i];
    ASSERT_NE(fila, nullptr);
    EXPECT_NE(fila->fin, nullptr);
    EXPECT_EQ(fila->salida, nullptr);
}

// Past the first allocation and several growths every entry stays, in order, with its serial.
TEST(TTexturasPendientes, KeepsEveryNameWithItsSerialInOrder)
{
    TTexturasPendientes cola;
    // The serial cycles through 1000, 1001 and 1002, so a name paired with its neighbour's serial
    // would show.
    for (uint32_t i = 1; i <= 180; ++i) cola.Anyade(i, 1000 + i % 3);
    ASSERT_EQ(cola.Num(), 180);
    for (int i = 0; i < 180; ++i) {
        const TTexturaPendiente e = cola.Entrada(i);
        EXPECT_EQ(e.nombre, uint32_t(i + 1));
        EXPECT_EQ(e.serial, uint32_t(1000 + (i + 1) % 3));
    }
    EXPECT_EQ(cola.Entrada(180).nombre, 0u);
    EXPECT_EQ(cola.Entrada(-1).nombre, 0u);
}

TEST(TTexturasPendientes, ImagesFreedOnSeveralThreadsLoseNoName)
{
    TTexturasPendientes cola;
    std::vector<std::thread> hilos;
    for (uint32_t h = 0; h < 4; ++h)
        hilos.emplace_back([&cola, h] {
            // Each thread has its own block of names, so name / 1000 must give back the serial.
            for (uint32_t i = 0; i < 300; ++i) cola.Anyade(h * 1000 + i, h);
        });
    for (std::thread& t : hilos) t.join();
    ASSERT_EQ(cola.Num(), 1200);
    std::set<std::pair<uint32_t, uint32_t>> vistos;
    for (int i = 0; i < cola.Num(); ++i) {
        const TTexturaPendiente e = cola.Entrada(i);
        EXPECT_EQ(e.nombre / 1000, e.serial);
        vistos.insert({e.nombre, e.serial});
    }
    EXPECT_EQ(vistos.size(), 1200u);
}

}  // namespace
