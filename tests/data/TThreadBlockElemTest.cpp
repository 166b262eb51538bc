/*
 * Checks a scoped read/write lock on one element: readers share it, a writer shuts out other
 * threads, and a thread already inside may enter again. A test holds guards on its own thread and
 * on helper threads, then reads the element's counts and polls until the helper gets in. The
 * fixture shortens the wait after which a blocked guard logs and captures the global log, so tests
 * can tell a reported wait from a silent one. The last test drops the helpers and runs eight
 * threads against three elements.
 */
#include "data/TThreadBlockElem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/RegistraComun.h"
#include "data/TElementoGPS.h"

namespace {

// A log that keeps its entries, written from any thread, and is the global log while it lives.
class LogHilos : public TRegistraBase {
public:
    LogHilos() : previo(Get_Registro_Global()) { Set_Registro_Global(this); }
    ~LogHilos() { Set_Registro_Global(previo); }
    TRegistraBase& Registra(const char* text, bool with_time) override
    {
        // Entries come from the blocked thread while the test thread polls the list, so both sides
        // take the mutex.
        std::lock_guard<std::mutex> l(m);
        entradas.push_back(text);
        // Sticky: a single entry without the time turns it false for good.
        con_hora = con_hora && with_time;
        return *this;
    }
    std::vector<std::string> Entradas()
    {
        // Returns a copy, so the caller can index it after the lock is gone.
        std::lock_guard<std::mutex> l(m);
        return entradas;
    }

    bool con_hora = true;

private:
    std::mutex m;
    std::vector<std::string> entradas;
    TRegistraBase* previo;
};

// Waits (at most 20 s) until cond holds.
template <class Cond>
bool Espera(Cond cond)
{
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > fin) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class TThreadBlockElemTest : public ::testing::Test {
protected:
    // The setting is static and outlives the fixture, so TearDown sets it to 0 for whatever runs
    // next.
    void SetUp() override { TThreadBlockElem::Set_Aviso_Espera_Ms(200); }
    void TearDown() override { TThreadBlockElem::Set_Aviso_Espera_Ms(0); }

    TElementoGPS e{TOG_TRACK, nullptr};
    LogHilos log;
};

// A guard taken on its own thread, held until Suelta.
class Guardia {
public:
    Guardia(TElementoGPS* e, bool escritura)
        : hilo([this, e, escritura] {
              TThreadBlockElem g(e, escritura);
              dentro = true;
              w = e->Num_Block_W();
              r = e->Num_Block_R();
              while (!soltar) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          })
    {
    }
    ~Guardia()
    {
        // Without the release the thread would loop forever and join would never return. Once the
        // destructor ends, the guard is gone too.
        Suelta();
        hilo.join();
    }
    void Suelta() { soltar = true; }

    std::atomic<bool> dentro{false};
    std::atomic<bool> soltar{false};
    std::atomic<int> w{-1};
    std::atomic<int> r{-1};

private:
    // Declared last so that the flags and counts the thread uses are initialised before it starts.
    std::thread hilo;
};

}  // namespace

TEST_F(TThreadBlockElemTest, TwoReaders)
{
    const TThreadBlockElem a(&e, false);
    Guardia b(&e, false);
    ASSERT_TRUE(Espera([&] { return b.dentro.load(); }));
    EXPECT_EQ(b.r, 2);
    EXPECT_EQ(b.w, 0);
    EXPECT_TRUE(e.Blockeado());
    b.Suelta();
}

TEST_F(TThreadBlockElemTest, WriterBehindAReaderLogsAndWaits)
{
    auto lector = std::make_unique<Guardia>(&e, false);
    ASSERT_TRUE(Espera([&] { return lector->dentro.load(); }));
    Guardia escritor(&e, true);
    ASSERT_TRUE(Espera([&] { return log.Entradas().size() == 1; }));
    // The counts in the text are those of the holder: the waiting writer is not in nblw.
    EXPECT_EQ(log.Entradas()[0], "Block W error in TThreadBlockElem nblw=0 nblr=1\r\n");
    EXPECT_TRUE(log.con_hora);
    // Logging does not end the wait; the writer stays out until the reader goes.
    EXPECT_FALSE(escritor.dentro);
    EXPECT_EQ(e.Num_Block_R(), 1);
    EXPECT_EQ(e.Num_Block_W(), 0);
    lector.reset();
    ASSERT_TRUE(Espera([&] { return escritor.dentro.load(); }));
    EXPECT_EQ(escritor.w, 1);
    EXPECT_EQ(escritor.r, 0);
}

TEST_F(TThreadBlockElemTest, ReaderBehindAWriterLogsAndWaits)
{
    auto escritor = std::make_unique<Guardia>(&e, true);
    ASSERT_TRUE(Espera([&] { return escritor->dentro.load(); }));
    Guardia lector(&e, false);
    ASSERT_TRUE(Espera([&] { return log.Entradas().size() == 1; }));
    EXPECT_EQ(log.Entradas()[0], "Block R error in TThreadBlockElem nblw=1 nblr=0\r\n");
    EXPECT_FALSE(lector.dentro);
    escritor.reset();
    ASSERT_TRUE(Espera([&] { return lector.dentro.load(); }));
    EXPECT_EQ(lector.w, 0);
    EXPECT_EQ(lector.r, 1);
}

TEST_F(TThreadBlockElemTest, TheHoldingThreadEntersAtOnce)
{
    // Long enough that the 50 ms wait below logs nothing, which the final check on the log relies
    // on.
    TThreadBlockElem::Set_Aviso_Espera_Ms(60000);
    auto w = std::make_unique<TThreadBlockElem>(&e, true);
    {
        const TThreadBlockElem r(&e, false);
        EXPECT_EQ(e.Num_Block_W(), 1);
        EXPECT_EQ(e.Num_Block_R(), 1);
        const TThreadBlockElem w2(&e, true);
        EXPECT_EQ(e.Num_Block_W(), 2);
    }
    EXPECT_EQ(e.Num_Block_W(), 1);
    EXPECT_EQ(e.Num_Block_R(), 0);
    // Another thread still waits for the writer.
    Guardia otro(&e, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(otro.dentro);
    {
        // The holder enters again even with another thread queued; if it had to queue behind that
        // thread, neither could go on.
        const TThreadBlockElem r(&e, false);
        EXPECT_EQ(e.Num_Block_R(), 1);
    }
    w.reset();
    ASSERT_TRUE(Espera([&] { return otro.dentro.load(); }));
    EXPECT_EQ(otro.w, 0);
    otro.Suelta();
    EXPECT_TRUE(log.Entradas().empty());
}

TEST_F(TThreadBlockElemTest, AReaderBecomingWriterWaitsForTheOtherReaders)
{
    auto otro = std::make_unique<Guardia>(&e, false);
    ASSERT_TRUE(Espera([&] { return otro->dentro.load(); }));
    std::atomic<bool> escribe{false};
    std::thread t([&] {
        const TThreadBlockElem r(&e, false);
        // Only the other thread's read may hold this back. If the thread's own read counted
        // against it, the join below would never return.
        const TThreadBlockElem w(&e, true);
        escribe = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(escribe);
    otro.reset();
    t.join();
    EXPECT_TRUE(escribe);
    EXPECT_FALSE(e.Blockeado());
}

TEST_F(TThreadBlockElemTest, NullElementAndFullCount)
{
    {
        const TThreadBlockElem nada(nullptr, true);
        const TThreadBlockElem nada2(nullptr, false);
    }
    std::vector<std::unique_ptr<TThreadBlockElem>> lectores;
    // 255 readers fill the count, so one more has to wait. Dropping one gives 254, and the waiting
    // reader brings it back to 255.
    for (int i = 0; i < 255; ++i) lectores.push_back(std::make_unique<TThreadBlockElem>(&e, false));
    EXPECT_EQ(e.Num_Block_R(), 255);
    Guardia otro(&e, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(otro.dentro);
    lectores.pop_back();
    ASSERT_TRUE(Espera([&] { return otro.dentro.load(); }));
    EXPECT_EQ(otro.r, 255);
    otro.Suelta();
}

TEST_F(TThreadBlockElemTest, EightThreadsNeverHoldInConflictingModes)
{
    TElementoGPS elementos[3] = {{TOG_TRACK, nullptr}, {TOG_RUTA, nullptr}, {TOG_BALIZAS, nullptr}};
    struct Estado {
        std::atomic<int> lectores{0};
        std::atomic<int> escritores{0};
        long datos = 0;
    } estados[3];
    std::atomic<int> errores{0};
    std::vector<std::thread> hilos;
    for (int h = 0; h < 8; ++h) {
        // h is captured by value because the loop changes it while the threads run.
        hilos.emplace_back([&, h] {
            for (int i = 0; i < 2000; ++i) {
                const int k = (h + i) % 3;
                Estado& s = estados[k];
                // With h = 1 and i = 7 the sum is 8: element 2, as a writer, and since 7 % 7 is 0
                // also with a nested read.
                if ((h + i) % 4 == 0) {
                    const TThreadBlockElem g(&elementos[k], true);
                    // fetch_add returns the earlier value, so anything but 0 means another writer
                    // is inside.
                    if (s.escritores.fetch_add(1) != 0 || s.lectores.load() != 0) ++errores;
                    // A plain long on purpose: only the guard keeps the threads' accesses apart.
                    ++s.datos;
                    if (i % 7 == 0) {
                        const TThreadBlockElem dentro(&elementos[k], false);
                        ++s.datos;
                    }
                    // Lowered while the guard is still held; otherwise the next thread in could
                    // count a writer that has already finished.
                    s.escritores.fetch_sub(1);
                } else {
                    const TThreadBlockElem g(&elementos[k], false);
                    s.lectores.fetch_add(1);
                    if (s.escritores.load() != 0) ++errores;
                    volatile long leido = s.datos;
                    (void)leido;
                    s.lectores.fetch_sub(1);
                }
            }
        });
    }
    for (std::thread& t : hilos) t.join();
    EXPECT_EQ(errores, 0);
    for (TElementoGPS& el : elementos) EXPECT_FALSE(el.Blockeado());
    EXPECT_TRUE(log.Entradas().empty());
}
