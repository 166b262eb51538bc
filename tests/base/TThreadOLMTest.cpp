/*
 * Exercises the thread base class, the scoped lock and the event with real threads. Bodies are
 * passed as functions to FnThread, events fix the order in which two threads act, and Eventually
 * waits for a thread's running flag to drop. Captured locals are declared before the thread that
 * uses them, so they outlive it, since the destructor waits for the thread to end. Lock tests
 * probe from a second thread because a section lets its own holder in again.
 */
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "base/TThreadOLM.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock is unaffected by changes to the system time, so the measured waits cannot jump.
int64_t MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Waits (briefly sleeping) until pred holds or a second has gone by.
bool Eventually(const std::function<bool()>& pred) {
    const Clock::time_point start = Clock::now();
    while (!pred()) {
        // Turns a condition that does not come true into a test failure instead of an endless
        // wait.
        if (MsSince(start) > 1000) return false;
        plat::Sleep(1);
    }
    return true;
}

// A thread whose body is a function.
class FnThread : public TThreadOLM {
public:
    explicit FnThread(std::function<void()> body) : TThreadOLM("FnThread"), body(std::move(body)) {}
    int Run() override {
        // Nothing is caught here, so whatever the body throws leaves Run and reaches the base
        // class.
        body();
        return 1;
    }

private:
    std::function<void()> body;
};

TEST(TThreadOLM, RunSeesItsOwnThreadRunningAndTheFlagDropsAfterwards) {
    TEvent release;
    std::atomic<uint32_t> idInRun{0};
    std::atomic<int32_t> runningInRun{-1};
    FnThread* self = nullptr;
    FnThread thread([&] {
        idInRun = plat::CurrentThreadId();
        runningInRun = self->Get_Running();
        EXPECT_EQ(self->Get_ThreadId(), plat::CurrentThreadId()) << "the id is known inside Run";
        // Keeps Run open until the test has tried a second Start, which must be refused while the
        // first is active.
        release.Wait(plat::kWaitInfinite);
    });
    // Set before Start, because the body reads this pointer.
    self = &thread;
    // The flag is already 1 before Start, so it means "not ended yet". An id of 0 is what marks a
    // thread not started.
    EXPECT_EQ(thread.Get_Running(), 1);
    EXPECT_EQ(thread.Get_ThreadId(), 0u);
    EXPECT_STREQ(thread.Get_Name().c_str(), "FnThread");
    ASSERT_TRUE(thread.Start());
    EXPECT_NE(thread.Get_ThreadId(), 0u);
    EXPECT_NE(thread.Get_ThreadId(), plat::CurrentThreadId());
    EXPECT_TRUE(Eventually([&] { return idInRun != 0; }));
    EXPECT_EQ(idInRun, thread.Get_ThreadId());
    EXPECT_EQ(runningInRun, 1);
    EXPECT_FALSE(thread.Start()) << "a second Start while running";
    EXPECT_EQ(thread.Get_Running(), 1);
    release.Set();
    EXPECT_TRUE(Eventually([&] { return thread.Get_Running() == 0; }));
}

// A thread that counts its runs and its end hooks; a run may throw.
class Counting : public TThreadOLM {
public:
    Counting() : TThreadOLM("Counting") {}
    int Run() override {
        // Counted before the throw, so the hook finds the run recorded whichever way it ended.
        ++runs;
        if (throws) throw 3;
        return 1;
    }
    void Stopped() override {
        // Adds one only while the runs are ahead, so a hook that came before its run, or twice for
        // one run, would leave the count wrong or unchanged.
        hooks_after_run += runs.load() > hooks_after_run.load() ? 1 : 0;
    }
    std::atomic<bool> throws{false};
    std::atomic<int> runs{0};
    std::atomic<int> hooks_after_run{0};
};

TEST(TThreadOLM, TheEndHookFollowsEveryRunAndAnEndedThreadStartsAgain) {
    Counting thread;
    for (int i = 0; i < 4; ++i) {
        thread.throws = i % 2 == 1;  // the hook runs after an exception too
        ASSERT_TRUE(thread.Start()) << "run " << i;
        EXPECT_TRUE(Eventually([&] { return thread.Get_Running() == 0; }));
        EXPECT_EQ(thread.runs, i + 1);
        // Read as soon as the flag has dropped, so the hook has to finish before the running flag
        // is cleared.
        EXPECT_EQ(thread.hooks_after_run, i + 1);
    }
}

TEST(TThreadOLM, ExceptionsLeavingRunAreDroppedAndEndTheThread) {
    const std::function<void()> throwers[] = {
        [] { throw 7; },
        [] { throw "a character string"; },
        [] { throw std::runtime_error("a standard exception"); },
        [] { throw DString("a DString"); },
    };
    for (const auto& thrower : throwers) {
        std::atomic<bool> after{false};
        // The line after the thrower must not be reached; the flag shows whether the exception
        // really left the body.
        FnThread thread([&] {
            thrower();
            after = true;
        });
        ASSERT_TRUE(thread.Start());
        EXPECT_TRUE(Eventually([&] { return thread.Get_Running() == 0; }));
        EXPECT_FALSE(after);
    }
}

// The owners' usual pattern: Run signals its own end event as its last step and the owner deletes
// the thread as soon as it sees it; the destructor waits for the start routine to finish.
TEST(TThreadOLM, DestructorJoinsTheThread) {
    // Repeated because the outcome depends on how far the thread has got between signalling and
    // its end when the delete begins.
    for (int i = 0; i < 50; ++i) {
        TEvent done;
        FnThread* thread = new FnThread([&] { done.Set(); });
        ASSERT_TRUE(thread->Start());
        ASSERT_EQ(done.Wait(plat::kWaitInfinite), plat::kWaitSignalled);
        delete thread;
    }
    // Destroying a thread that was not started must return without waiting for anything.
    FnThread never_started([] {});
}

// A thread that owns itself and is deleted at the end of its own Run.
class SelfDeleting : public TThreadOLM {
public:
    explicit SelfDeleting(TEvent* gone) : TThreadOLM("SelfDeleting"), gone(gone) {}
    ~SelfDeleting() override { gone->Set(); }
    int Run() override {
        // The object is gone after this, so the return may not touch a member; neither may the
        // start routine once Run is back.
        delete this;
        return 0;
    }

private:
    TEvent* gone;
};

TEST(TThreadOLM, ThreadDeletedByItsOwnRunIsLeftAlone) {
    TEvent gone;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE((new SelfDeleting(&gone))->Start());
        // Taking the signal also clears it, which lets one event serve all ten rounds.
        ASSERT_EQ(gone.Wait(plat::kWaitInfinite), plat::kWaitSignalled);
    }
    plat::Sleep(20);  // the last start routines end after the deletions
}

// Whether another thread can enter cs at this moment.
bool OtherThreadCanEnter(TCriticalSection* cs) {
    std::atomic<bool> entered{false};
    {
        // The block destroys the probe, and so joins it, before the result is returned. The lock
        // inside the probe gives the section back when the body ends.
        FnThread probe([&] {
            TLock lock(cs, false);
            entered = lock.TryLock();
        });
        if (!probe.Start()) return false;
        while (probe.Get_Running() != 0) plat::Sleep(1);
    }
    return entered;
}

TEST(TLock, NestedLocksReenterTheSection) {
    TCriticalSection cs;
    {
        TLock outer(&cs, true);
        {
            TLock inner(&cs, true);
            // The inner and outer locks are both on this thread, so only a probe from another one
            // can tell whether the section is held.
            EXPECT_FALSE(OtherThreadCanEnter(&cs));
        }
        EXPECT_FALSE(OtherThreadCanEnter(&cs)) << "the outer lock still holds it";
    }
    EXPECT_TRUE(OtherThreadCanEnter(&cs));
}

TEST(TLock, UnlockLeavesEveryEntryAndForgetsTheSection) {
    TCriticalSection cs;
    TLock lock(&cs, true);
    lock.Lock();
    EXPECT_TRUE(lock.TryLock());
    EXPECT_FALSE(OtherThreadCanEnter(&cs));
    // Three entries are open by now, from the constructor, Lock and TryLock. A single Unlock must
    // leave all three, and it also drops the section, so the later Lock does nothing.
    lock.Unlock();
    EXPECT_TRUE(OtherThreadCanEnter(&cs));
    lock.Lock();
    EXPECT_TRUE(OtherThreadCanEnter(&cs)) << "a forgotten section is not entered again";
}

TEST(TLock, LeavesNothingItDidNotEnter) {
    TCriticalSection cs;
    TLock outer(&cs, true);
    {
        // This thread already holds the section through the outer lock, so a wrong leave here
        // would quietly release that entry.
        TLock unlocked(&cs, false);
    }
    EXPECT_FALSE(OtherThreadCanEnter(&cs)) << "a lock built with the flag clear left an entry";
    TLock second(&cs, false);
    second.Unlock();
    EXPECT_FALSE(OtherThreadCanEnter(&cs));

    // A failed try-enter leaves nothing either: the holder keeps the section.
    TCriticalSection held;
    TEvent entered, release;
    FnThread holder([&] {
        TLock lock(&held, true);
        entered.Set();
        release.Wait(plat::kWaitInfinite);
    });
    ASSERT_TRUE(holder.Start());
    // Waits until the holder is inside the section, otherwise the attempts below could succeed.
    ASSERT_EQ(entered.Wait(plat::kWaitInfinite), plat::kWaitSignalled);
    {
        TLock attempt(&held, false);
        EXPECT_FALSE(attempt.TryLock());
    }
    TLock again(&held, false);
    EXPECT_FALSE(again.TryLock());
    release.Set();
    EXPECT_TRUE(Eventually([&] { return holder.Get_Running() == 0; }));
    // A failed attempt does not make the lock forget its section, so the same object can enter
    // once the holder has left.
    EXPECT_TRUE(again.TryLock());
}

TEST(TLock, NullSectionNeitherLocksNorFails) {
    TLock lock(nullptr, true);
    lock.Lock();
    // With no section there is nothing to contend for, so the attempt reports success.
    EXPECT_TRUE(lock.TryLock());
    lock.Unlock();
    lock.Unlock();
}

TEST(TLock, LeavingTheScopeByAnExceptionReleases) {
    TCriticalSection cs;
    try {
        TLock lock(&cs, true);
        // A second entry, so that unwinding has to leave the section twice.
        lock.Lock();
        throw 1;
    } catch (int) {
    }
    EXPECT_TRUE(OtherThreadCanEnter(&cs));
}

TEST(TEvent, PollTimesOutThenTakesOneSetOnce) {
    TEvent event;
    EXPECT_EQ(event.Wait(0), plat::kWaitTimeout);
    EXPECT_TRUE(event.Set());
    EXPECT_EQ(event.Wait(0), plat::kWaitSignalled);
    // The successful wait consumed the signal, so one Set satisfies one wait.
    EXPECT_EQ(event.Wait(0), plat::kWaitTimeout);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(event.Wait(30), plat::kWaitTimeout);
    EXPECT_GE(MsSince(start), 30);
}

TEST(TEvent, SetFromAnotherThreadEndsAWaitForever) {
    TEvent event;
    FnThread setter([&] {
        // The pause makes it likely that the main thread is already waiting. The test holds in
        // either order, because a Set stays pending until it is taken.
        plat::Sleep(10);
        event.Set();
    });
    ASSERT_TRUE(setter.Start());
    EXPECT_EQ(event.Wait(plat::kWaitInfinite), plat::kWaitSignalled);
    EXPECT_TRUE(Eventually([&] { return setter.Get_Running() == 0; }));
}

TEST(TEvent, ResetTakesBackAPendingSet) {
    TEvent e;
    EXPECT_TRUE(e.Reset());  // nothing pending: still fine
    ASSERT_TRUE(e.Set());
    EXPECT_TRUE(e.Reset());
    EXPECT_EQ(e.Wait(0), plat::kWaitTimeout);
    e.Close();
    EXPECT_FALSE(e.Reset());
}

TEST(TEvent, ClosedEventFails) {
    TEvent event;
    event.Set();
    event.Close();
    EXPECT_FALSE(event.Set());
    // The Set made before Close is lost: the wait reports failure, not a signal. An infinite wait
    // must also return at once instead of blocking.
    EXPECT_EQ(event.Wait(0), plat::kWaitFailed);
    EXPECT_EQ(event.Wait(plat::kWaitInfinite), plat::kWaitFailed);
    event.Close();
}

}  // namespace
