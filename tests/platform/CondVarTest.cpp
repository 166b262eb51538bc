/*
 * Checks the condition variable's timed wait, which reports a timeout as false, and its two wakes,
 * using waiters that test a counter again under the mutex.
 */
#include "platform/threads/CondVar.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

TEST(PlatCondVar, TimesOutOnTheMonotonicClockWithTheMutexHeld)
{
    plat::PlainMutex m;
    plat::CondVar c;
    m.Lock();
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(c.Wait(m, 60));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(ms, 60);
    m.Unlock();
}

TEST(PlatCondVar, WakeOneAndWakeAll)
{
    plat::PlainMutex m;
    plat::CondVar c;
    int turno = 0;
    std::atomic<int> despiertos{0};
    std::vector<std::thread> hilos;
    for (int i = 0; i < 3; ++i) {
        hilos.emplace_back([&] {
            m.Lock();
            while (turno == 0) c.Wait(m, 10000);
            --turno;
            ++despiertos;
            m.Unlock();
        });
    }
    m.Lock();
    // One token lets one waiter through: it takes turno back to 0, so a waiter that wakes late or
    // spuriously waits again. The later 2 serves the other two.
    turno = 1;
    c.Wake_One();
    m.Unlock();
    while (despiertos < 1) std::this_thread::yield();
    m.Lock();
    turno = 2;
    c.Wake_All();
    m.Unlock();
    for (std::thread& t : hilos) t.join();
    EXPECT_EQ(despiertos, 3);
}
