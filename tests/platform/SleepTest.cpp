/*
 * Checks two test switches of the thread layer: a fake that takes over the sleep calls while it
 * lives, and a fault that makes one thread creation fail. The fake records calls and times without
 * waiting, and its destruction brings the real sleep back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/files/FaultSwitchFake.h"
#include "platform/threads/SleepFake.h"
#include "platform/threads/Thread.h"

namespace {

TEST(SleepTest, AnInstalledSleeperTakesTheCallsUntilItGoes)
{
    std::vector<int> vistas;
    {
        plat::SleepFake sueno([&](int call, uint32_t ms) { vistas.push_back(call * 1000 + int(ms)); });
        const auto antes = std::chrono::steady_clock::now();
        plat::Sleep(5000);
        plat::Sleep(7);
        EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::seconds(4));
        EXPECT_EQ(sueno.Calls(), 2);
        EXPECT_EQ(sueno.TotalMilliseconds(), 5007u);
    }
    // The callback packs call number and time into one value, with calls counted from 1: 1 * 1000
    // + 5000 is 6000 and 2 * 1000 + 7 is 2007.
    EXPECT_EQ(vistas, (std::vector<int>{6000, 2007}));
    const auto antes = std::chrono::steady_clock::now();
    plat::Sleep(20);
    EXPECT_GE(std::chrono::steady_clock::now() - antes, std::chrono::milliseconds(20)) << "the host's sleep again";
}

uint32_t Nada(void*)
{
    return 7;
}

TEST(SleepTest, AnArmedCreationFaultFailsTheNextThreadOnly)
{
    plat::ThreadHandle handle = nullptr;
    uint32_t id = 0;
    plat::ArmThreadCreationFault();
    EXPECT_FALSE(plat::CreateThread(Nada, nullptr, plat::kThreadStackSize, &handle, &id));
    EXPECT_EQ(handle, nullptr);
    ASSERT_TRUE(plat::CreateThread(Nada, nullptr, plat::kThreadStackSize, &handle, &id));
    uint32_t code = 0;
    EXPECT_TRUE(plat::JoinThread(handle, &code));
    EXPECT_EQ(code, 7u);
}

}  // namespace
