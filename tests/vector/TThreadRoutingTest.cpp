/*
 * Checks the life of a routing request: Pide_Ruta takes or refuses it, the calculator runs on
 * another thread, and Recoge_Ruta hands the changed route back once. Holding CalculadorPrueba
 * keeps a request busy for as long as a test needs; releasing or stopping it lets the request end.
 * RegistroSaltos replaces the global log to count the lines about refused requests. The tests poll
 * with Espera because results arrive at no fixed moment.
 */
#include "vector/TThreadRouting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/RegistraComun.h"
#include "data/Baliza.h"
#include "tracks/TRuta.h"
#include "vector/TRouteRequest.h"

namespace {

// A log that keeps the lines holding "skip ThreadRouting".
class RegistroSaltos : public TRegistraBase {
public:
    // The earlier log is kept and put back by the destructor; declaring this one ahead of the
    // thread object keeps it in place until that object is gone.
    RegistroSaltos() : anterior(Get_Registro_Global()) { Set_Registro_Global(this); }
    ~RegistroSaltos() { Set_Registro_Global(anterior); }
    TRegistraBase& Registra(const char* text, bool) override
    {
        std::lock_guard<std::mutex> l(m);
        if (std::string(text).find("skip ThreadRouting ") == 0) ++saltos;
        return *this;
    }
    int Saltos()
    {
        std::lock_guard<std::mutex> l(m);
        return saltos;
    }

private:
    TRegistraBase* anterior;
    std::mutex m;
    int saltos = 0;
};

// A calculator that builds a straight route from start to destination; while held it waits for
// release (or for the request's monitor to stop it).
class CalculadorPrueba : public TCalculadorRuta {
public:
    bool Calcula_Ruta(TRouteRequest& p) override
    {
        // Counted before the wait, so a test can tell that a held calculation has begun.
        ++llamadas;
        rumbo = p.rumbo;
        {
            // Only Suelta notifies cv; a stop raised through the monitor is noticed when the 5 ms
            // timeout ends.
            std::unique_lock<std::mutex> l(m);
            while (retenido && !(p.monitor && p.monitor->HayStop())) cv.wait_for(l, std::chrono::milliseconds(5));
        }
        if (fallar) {
            p.error = "no road";
            return false;
        }
        for (const TPuntoCoord* q : {&p.inicio, &p.destino}) {
            auto* b = new TBaliza(p.ruta);
            b->posicion = *q;
            p.ruta->Anyade_Baliza(b);
        }
        return true;
    }
    void Suelta()
    {
        std::lock_guard<std::mutex> l(m);
        retenido = false;
        cv.notify_all();
    }

    std::atomic<int> llamadas{0};
    std::atomic<bool> fallar{false};
    std::atomic<float> rumbo{0};
    // Guarded by m once the thread runs; the tests set it before they create the TThreadRouting.
    bool retenido = false;
    std::mutex m;
    std::condition_variable cv;
};

TPuntoCoord P(double lon, double lat)
{
    TPuntoCoord p;
    p.longitud = lon;
    p.latitud = lat;
    return p;
}

// A route of n points along the equator.
void Llena(TRuta& r, int n)
{
    for (int i = 0; i < n; ++i) {
        auto* b = new TBaliza(&r);
        b->posicion = P(i * 0.01, 0);
        r.Anyade_Baliza(b);
    }
}

template <typename F>
bool Espera(F condicion)
{
    // Up to 2000 sleeps of 2 ms, at least 4 s in all, before giving up. The condition is evaluated
    // again for the return value, so it must bear repeated asking: Hay_Resultado does, Recoge_Ruta
    // gives the route once.
    for (int i = 0; i < 2000 && !condicion(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return condicion();
}

TEST(TThreadRouting, RoundTripGivesTheNewPointsOnceKeepingColourAndWidth)
{
    CalculadorPrueba calc;
    TThreadRouting hilo(calc);
    TRuta ruta;
    Llena(ruta, 3);
    ruta.colour = 0x123456;
    ruta.ancho_linea = 8;
    EXPECT_EQ(hilo.Recoge_Ruta(), nullptr);
    ASSERT_TRUE(hilo.Pide_Ruta(&ruta, P(5, 5), 1.5));
    ASSERT_TRUE(Espera([&] { return hilo.Hay_Resultado(); }));
    EXPECT_FLOAT_EQ(calc.rumbo.load(), 1.5f);
    EXPECT_EQ(hilo.Recoge_Ruta(), &ruta);
    EXPECT_EQ(hilo.Recoge_Ruta(), nullptr);
    ASSERT_EQ(ruta.Num_Balizas(), 2);
    EXPECT_DOUBLE_EQ(ruta[0].posicion.longitud, 5);
    EXPECT_DOUBLE_EQ(ruta[1].posicion.longitud, 0.02);  // the old last point is the destination
    EXPECT_EQ(ruta[0].GetPadre(), &ruta);
    EXPECT_EQ(ruta.colour, 0x123456);
    EXPECT_FLOAT_EQ(ruta.ancho_linea, 8);
}

TEST(TThreadRouting, DropsShortRoutesAndLogsEveryTenthSkipFromTheTwentieth)
{
    RegistroSaltos log;
    CalculadorPrueba calc;
    calc.retenido = true;
    TThreadRouting hilo(calc);
    TRuta corta;
    Llena(corta, 1);
    EXPECT_FALSE(hilo.Pide_Ruta(&corta, P(1, 1), -1));
    EXPECT_FALSE(hilo.Pide_Ruta(nullptr, P(1, 1), -1));
    EXPECT_TRUE(hilo.Saltado());
    EXPECT_EQ(calc.llamadas.load(), 0);

    TRuta ruta;
    Llena(ruta, 2);
    ASSERT_TRUE(hilo.Pide_Ruta(&ruta, P(1, 1), -1));
    // Taking a request clears the count and the flag, so the two refusals above do not count
    // towards the twentieth.
    EXPECT_EQ(hilo.Saltos(), 0);
    EXPECT_FALSE(hilo.Saltado());
    // While busy: the 1st to 19th skips write nothing, the 20th, 30th and 40th one line each.
    std::vector<int> lineas;
    for (int i = 1; i <= 45; ++i) {
        EXPECT_FALSE(hilo.Pide_Ruta(&ruta, P(1, 1), -1));
        lineas.push_back(log.Saltos());
    }
    // lineas[k] is the log count after skip k + 1: index 19 is the 20th skip, index 29 the 30th,
    // and index 44, the 45th, includes the line of the 40th.
    EXPECT_EQ(lineas[18], 0);
    EXPECT_EQ(lineas[19], 1);
    EXPECT_EQ(lineas[28], 1);
    EXPECT_EQ(lineas[29], 2);
    EXPECT_EQ(lineas[44], 3);
    calc.Suelta();
    ASSERT_TRUE(Espera([&] { return hilo.Hay_Resultado(); }));
    // A waiting result refuses a new request until it is collected.
    EXPECT_FALSE(hilo.Pide_Ruta(&ruta, P(1, 1), -1));
    EXPECT_EQ(hilo.Recoge_Ruta(), &ruta);
    EXPECT_TRUE(hilo.Pide_Ruta(&ruta, P(2, 2), -1));
}

TEST(TThreadRouting, FailureLeavesTheRouteAndTheErrorText)
{
    CalculadorPrueba calc;
    calc.fallar = true;
    TThreadRouting hilo(calc);
    TRuta ruta;
    Llena(ruta, 3);
    ASSERT_TRUE(hilo.Pide_Ruta(&ruta, P(1, 1), -1));
    // A failed calculation gives no result to wait for, so the test waits for the work to end
    // instead.
    ASSERT_TRUE(Espera([&] { return !hilo.Ocupado(); }));
    EXPECT_EQ(hilo.Recoge_Ruta(), nullptr);
    EXPECT_EQ(ruta.Num_Balizas(), 3);
    EXPECT_STREQ(hilo.Error().c_str(), "no road");
    // The next request is taken.
    calc.fallar = false;
    EXPECT_TRUE(hilo.Pide_Ruta(&ruta, P(1, 1), -1));
}

TEST(TThreadRouting, StopAndDestructionEndARunningCalculation)
{
    CalculadorPrueba calc;
    // Nothing releases this calculator, so its wait can end only through the request's monitor.
    calc.retenido = true;
    TRuta ruta;
    Llena(ruta, 2);
    {
        TThreadRouting hilo(calc);
        ASSERT_TRUE(hilo.Pide_Ruta(&ruta, P(1, 1), -1));
        hilo.Para_Ruta();
        EXPECT_FALSE(hilo.Ocupado());
        EXPECT_EQ(hilo.Recoge_Ruta(), nullptr);
        EXPECT_EQ(ruta.Num_Balizas(), 2);
    }
    const auto t0 = std::chrono::steady_clock::now();
    {
        TThreadRouting hilo(calc);
        ASSERT_TRUE(hilo.Pide_Ruta(&ruta, P(1, 1), -1));
        // The first block made call 1, so 2 means that this block's calculation has begun and the
        // destructor at the closing brace meets it running.
        ASSERT_TRUE(Espera([&] { return calc.llamadas.load() == 2; }));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
}

}  // namespace
