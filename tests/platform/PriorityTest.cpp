// Thread priority, best effort, and the system version the engine sees.
#include "platform/threads/Priority.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/log/PlatformLog.h"

namespace {

// Atomic because the sink may run on the threads that the test starts.
std::atomic<int> lineas_prioridad{0};

void Cuenta(const char* line)
{
    // rfind at position 0 tests for a prefix, so other log lines are not counted.
    if (std::string(line).rfind("SetThreadPriority", 0) == 0) ++lineas_prioridad;
}

TEST(PlatPriority, ARaiseIsBestEffortAndARefusalIsLoggedOnce)
{
    const plat::LogSink anterior = plat::InstallLogSink(&Cuenta);
    bool primero = false, segundo = false;
    // On threads of their own, so that this one keeps its priority.
    std::thread([&] { primero = plat::SetThreadPriority(plat::kThreadPriorityAboveNormal); }).join();
    // Whether the raise is granted depends on the host, so the test only asks that both tries
    // agree and that two refusals log at most one line.
    std::thread([&] { segundo = plat::SetThreadPriority(plat::kThreadPriorityAboveNormal); }).join();
    plat::InstallLogSink(anterior);
    EXPECT_EQ(primero, segundo);
    EXPECT_LE(lineas_prioridad.load(), 1);
    if (primero) {
        EXPECT_EQ(lineas_prioridad.load(), 0);
    }
    bool normal = false;
    std::thread([&] { normal = plat::SetThreadPriority(plat::kThreadPriorityNormal); }).join();
    EXPECT_TRUE(normal) << "normal priority is always granted";
}

// Pins the major version at 5 and the refusal of a null record.
TEST(PlatPriority, TheVersionTakesThePrioritizedPath)
{
    plat::OsVersionInfo v{};
    ASSERT_TRUE(plat::GetVersionEx(&v));
    EXPECT_EQ(v.major, 5u);
    EXPECT_FALSE(plat::GetVersionEx(nullptr));
}

}  // namespace
