/*
 * Exercises threads, a re-entrant mutex and auto-reset events through real concurrency. Routines
 * take a void pointer to state on the test's stack, so a test must join the thread, or wait for
 * its effect, before that state goes away. Results are mostly read after a join, which also orders
 * the memory accesses; counters watched while threads still run are atomic. Time limits come from
 * a steady clock.
 */
#include <atomic>
#include <chrono>
#include <cstdint>

#include <gtest/gtest.h>

#include "platform/threads/Event.h"
#include "platform/threads/Mutex.h"
#include "platform/threads/Thread.h"

namespace {

using Clock = std::chrono::steady_clock;

// The cast drops fractions, so 19.9 ms counts as 19. A result of at least 20 therefore means 20
// full milliseconds have passed.
int64_t MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Waits (briefly sleeping) until pred holds or a second has gone by.
template <class Pred>
bool Eventually(Pred pred) {
    const Clock::time_point start = Clock::now();
    while (!pred()) {
        // The limit is looked at only after pred has failed, so a condition that already holds
        // succeeds at once, without a sleep.
        if (MsSince(start) > 1000) return false;
        plat::Sleep(1);
    }
    return true;
}

// What a started thread saw of itself.
struct Seen {
    plat::ThreadHandle handle = nullptr;
    uint32_t id = 0;
    uint32_t ownId = 0;
    bool idKnownAtStart = false;
    bool handleKnownAtStart = false;
};

// Compares the id and handle that CreateThread wrote into the shared Seen with what the thread
// finds itself. The reads come first thing in the routine, so they hold only if both values were
// stored before it began. The 7 is an arbitrary exit code for the join to return.
uint32_t RecordSelf(void* arg) {
    Seen* seen = static_cast<Seen*>(arg);
    seen->ownId = plat::CurrentThreadId();
    seen->idKnownAtStart = seen->id == seen->ownId;
    seen->handleKnownAtStart = seen->handle != nullptr;
    return 7;
}

TEST(PlatThreads, IdAndHandleAreStoredBeforeTheRoutineRunsAndJoinGivesTheExitCode) {
    Seen seen;
    ASSERT_TRUE(plat::CreateThread(RecordSelf, &seen, plat::kThreadStackSize, &seen.handle,
                                   &seen.id));
    EXPECT_NE(seen.id, 0u);
    EXPECT_NE(seen.id, plat::CurrentThreadId());
    uint32_t code = 0;
    ASSERT_TRUE(plat::JoinThread(seen.handle, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(seen.ownId, seen.id);
    EXPECT_TRUE(seen.idKnownAtStart);
    EXPECT_TRUE(seen.handleKnownAtStart);
}

// Overflows unless the thread really has the stack it asked for: 768 KiB of the 1 MiB are used.
// The buffer is volatile so that the writes are not optimised away.
uint32_t UseDeepStack(void* arg) {
    // Most of the stack constant, touched from end to end.
    volatile char buffer[768 * 1024];
    for (std::size_t i = 0; i < sizeof(buffer); i += 4096) buffer[i] = static_cast<char>(i);
    // The last index, 786431, is not a multiple of 4096, so the loop missed it. The sum is then 0
    // + 1 = 1, because 4096 cut down to a char is 0.
    buffer[sizeof(buffer) - 1] = 1;
    *static_cast<int*>(arg) = buffer[4096] + buffer[sizeof(buffer) - 1];
    return 0;
}

TEST(PlatThreads, ThreadGetsTheRequestedStack) {
    static_assert(plat::kThreadStackSize == 1024 * 1024, "engine threads get 1 MiB");
    int result = 0;
    plat::ThreadHandle handle = nullptr;
    uint32_t id = 0;
    ASSERT_TRUE(plat::CreateThread(UseDeepStack, &result, plat::kThreadStackSize, &handle, &id));
    ASSERT_TRUE(plat::JoinThread(handle));
    EXPECT_EQ(result, 1);
}

uint32_t CountUp(void* arg) {
    ++*static_cast<std::atomic<int>*>(arg);
    return 0;
}

TEST(PlatThreads, TinyStackRequestIsRaisedAndDetachedThreadRunsOn) {
    std::atomic<int> runs{0};
    plat::ThreadHandle handle = nullptr;
    uint32_t id = 0;
    // 5000 bytes is tiny beside the 1 MiB used elsewhere and is not a multiple of 4096, yet the
    // creation has to succeed.
    ASSERT_TRUE(plat::CreateThread(CountUp, &runs, 5000, &handle, &id));
    EXPECT_TRUE(plat::DetachThread(handle));
    // A detached thread cannot be joined, so its effect is polled instead. The wait also keeps
    // runs alive until the thread has counted.
    EXPECT_TRUE(Eventually([&] { return runs == 1; }));
}

struct SelfJoin {
    plat::ThreadHandle handle = nullptr;
    uint32_t id = 0;
    bool refused = false;
};

uint32_t JoinSelf(void* arg) {
    SelfJoin* self = static_cast<SelfJoin*>(arg);
    // Reading the handle here relies on its being stored before the routine starts. The outcome is
    // kept in the struct and checked by the creating thread after its own join.
    self->refused = !plat::JoinThread(self->handle);
    return 0;
}

TEST(PlatThreads, NullHandlesAndSelfJoinFail) {
    EXPECT_FALSE(plat::JoinThread(nullptr));
    EXPECT_FALSE(plat::DetachThread(nullptr));
    SelfJoin self;
    ASSERT_TRUE(plat::CreateThread(JoinSelf, &self, plat::kThreadStackSize, &self.handle,
                                   &self.id));
    EXPECT_TRUE(plat::JoinThread(self.handle)) << "the handle survives the refused self-join";
    EXPECT_TRUE(self.refused);
}

TEST(PlatThreads, SleepWaitsAtLeastTheTime) {
    const Clock::time_point start = Clock::now();
    plat::Sleep(20);
    EXPECT_GE(MsSince(start), 20);
}

// Runs fn on a joined helper thread.
template <class Fn>
void OnOtherThread(Fn fn) {
    // CreateThread wants a plain function, which a capturing lambda is not, so Run gets the
    // callable's address and casts it back. The callable lives in this frame, and the join keeps
    // the frame alive until the call is over.
    struct Call {
        static uint32_t Run(void* p) {
            (*static_cast<Fn*>(p))();
            return 0;
        }
    };
    plat::ThreadHandle handle = nullptr;
    uint32_t id = 0;
    ASSERT_TRUE(plat::CreateThread(Call::Run, &fn, plat::kThreadStackSize, &handle, &id));
    ASSERT_TRUE(plat::JoinThread(handle));
}

TEST(PlatMutex, OwnerReentersWhileOthersCannotUntilEveryEntryIsLeft) {
    plat::Mutex mutex;
    mutex.Lock();
    // A successful TryLock by the owner counts as an entry like Lock does, so three entries are
    // held after the next line and three Unlock calls are needed.
    EXPECT_TRUE(mutex.TryLock());
    mutex.Lock();
    bool othersGot = true;
    OnOtherThread([&] { othersGot = mutex.TryLock(); });
    EXPECT_FALSE(othersGot);
    mutex.Unlock();
    mutex.Unlock();
    OnOtherThread([&] { othersGot = mutex.TryLock(); });
    EXPECT_FALSE(othersGot) << "one entry is still held";
    mutex.Unlock();
    OnOtherThread([&] {
        othersGot = mutex.TryLock();
        // Ownership belongs to the helper thread, so it has to release the mutex itself before it
        // ends.
        if (othersGot) mutex.Unlock();
    });
    EXPECT_TRUE(othersGot);
}

class PlatEvent : public ::testing::Test {
protected:
    void SetUp() override { event = plat::CreateEvent(); ASSERT_NE(event, nullptr); }
    void TearDown() override { EXPECT_TRUE(plat::CloseEvent(event)); }
    plat::EventHandle event = nullptr;
};

TEST_F(PlatEvent, AutoResetsAndKeepsOneSetPending) {
    struct Step {
        int sets;
        uint32_t ms;
        uint32_t expected;
    };
    const Step steps[] = {
        {0, 0, plat::kWaitTimeout},    // not signalled at first: a poll answers at once
        {1, 0, plat::kWaitSignalled},  // a set with no waiter stays pending
        {0, 0, plat::kWaitTimeout},    // and the wait took it
        {2, 0, plat::kWaitSignalled},  // two sets leave one signal
        {0, 0, plat::kWaitTimeout},
        {1, plat::kWaitInfinite, plat::kWaitSignalled},  // a pending set ends a wait forever
        {1, 50, plat::kWaitSignalled},
    };
    // The steps share one event and depend on their order: each starts from the signal state the
    // previous one left behind.
    for (const Step& s : steps) {
        for (int i = 0; i < s.sets; ++i) ASSERT_TRUE(plat::SetEvent(event));
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(plat::WaitEvent(event, s.ms), s.expected) << s.sets << " sets, " << s.ms << " ms";
        // 40 is below the 50 ms of the last step, so a wait that missed its pending signal and ran
        // to its timeout would fail here too.
        EXPECT_LT(MsSince(start), 40) << "answered without waiting";
    }
}

TEST_F(PlatEvent, TimesOutAfterTheGivenTime) {
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(plat::WaitEvent(event, 60), plat::kWaitTimeout);
    EXPECT_GE(MsSince(start), 60);
}

TEST_F(PlatEvent, EachSetReleasesOneWaiter) {
    std::atomic<int> released{0};
    std::atomic<int> failures{0};
    struct Waiter {
        plat::EventHandle event;
        std::atomic<int>* released;
        std::atomic<int>* failures;
        static uint32_t Run(void* p) {
            Waiter* w = static_cast<Waiter*>(p);
            // Both threads share this one Waiter, hence the atomic counters. A failed wait still
            // counts as released, so failures are counted apart and checked at the end.
            if (plat::WaitEvent(w->event, plat::kWaitInfinite) != plat::kWaitSignalled) ++*w->failures;
            ++*w->released;
            return 0;
        }
    } waiter{event, &released, &failures};
    plat::ThreadHandle handles[2] = {};
    uint32_t ids[2] = {};
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(plat::CreateThread(Waiter::Run, &waiter, plat::kThreadStackSize, &handles[i],
                                       &ids[i]));
    plat::Sleep(20);  // let both reach their wait
    ASSERT_TRUE(plat::SetEvent(event));
    EXPECT_TRUE(Eventually([&] { return released == 1; }));
    // Gives a second waiter, if the single set had wrongly woken it, time to show up in the count.
    plat::Sleep(30);
    EXPECT_EQ(released, 1) << "one set released more than one waiter";
    ASSERT_TRUE(plat::SetEvent(event));
    for (plat::ThreadHandle h : handles) ASSERT_TRUE(plat::JoinThread(h));
    EXPECT_EQ(released, 2);
    EXPECT_EQ(failures, 0);
    // Two sets met two waiters, so no signal may be left over.
    EXPECT_EQ(plat::WaitEvent(event, 0), plat::kWaitTimeout);
}

TEST(PlatEventNull, NullEventFails) {
    EXPECT_FALSE(plat::SetEvent(nullptr));
    EXPECT_EQ(plat::WaitEvent(nullptr, 0), plat::kWaitFailed);
    // Even a wait without limit has to return at once with a failure here; otherwise the test
    // would hang.
    EXPECT_EQ(plat::WaitEvent(nullptr, plat::kWaitInfinite), plat::kWaitFailed);
    EXPECT_FALSE(plat::CloseEvent(nullptr));
}

}  // namespace
