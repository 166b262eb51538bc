// The engine's threads, critical sections, scoped locks and events.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/DString.h"
#include "platform/threads/Event.h"
#include "platform/threads/Mutex.h"
#include "platform/threads/Thread.h"

// Base of every engine thread: derived classes supply Run, which runs once on a thread of its own.
class TThreadOLM {
public:
    // Stores the name; no thread yet, running 1.
    explicit TThreadOLM(const char* name);
    TThreadOLM(const TThreadOLM&) = delete;
    TThreadOLM& operator=(const TThreadOLM&) = delete;
    // Waits for a started thread to end; called on that thread itself, lets it end unattended.
    virtual ~TThreadOLM();
    // The thread's body; an exception leaving it is dropped (each Run logs its own failures).
    virtual int Run() = 0;
    // Runs on the thread after Run has returned or thrown (unless Run deleted the object);
    // nothing in the base.
    virtual void Stopped();

    // Creates the thread running Run; false when the platform cannot create it or while an
    // earlier run is still executing. After an earlier run has ended, that thread is joined
    // first, so one object runs again.
    bool Start();
    // 1 from construction and while Run executes; 0 once Run has returned or thrown.
    int32_t Get_Running() const { return running.load(); }
    // The kernel id of the thread, 0 until started.
    uint32_t Get_ThreadId() const { return thread_id; }
    // The name given at construction.
    const DString& Get_Name() const { return name; }

protected:
    DString name;
    // The thread, null until started.
    plat::ThreadHandle handle;
    uint32_t thread_id;
    // Written by the thread, read by its owner.
    std::atomic<int32_t> running;

private:
    // The start routine of every engine thread.
    static uint32_t Entrada(void* self);
};

// A critical section: re-entrant for the thread that holds it; entered only through TLock.
class TCriticalSection {
public:
    TCriticalSection() = default;
    TCriticalSection(const TCriticalSection&) = delete;
    TCriticalSection& operator=(const TCriticalSection&) = delete;

private:
    friend class TLock;
    plat::Mutex record;
};

// Scoped lock on a TCriticalSection; leaves, when it ends, exactly the entries it made.
class TLock {
public:
    // Holds cs (may be null) and enters it when lock is set.
    TLock(TCriticalSection* cs, bool lock);
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;
    // Unlock.
    ~TLock();

    // Enters the held section once more; nothing when there is none.
    void Lock();
    // Enters the held section without waiting: true when entered or when there is no section.
    bool TryLock();
    // Leaves every entry made through this lock and forgets the section.
    void Unlock();

private:
    // The held section, null when none.
    TCriticalSection* section;
    // Entries made through this lock and not yet left.
    int32_t entries;
};

// An auto-reset event, not signalled at first: a Set releases one waiter or stays pending.
class TEvent {
public:
    TEvent();
    TEvent(const TEvent&) = delete;
    TEvent& operator=(const TEvent&) = delete;
    // Closes the event when still open.
    ~TEvent();

    // Signals the event; false when it is closed.
    bool Set();
    // Waits at most ms milliseconds (plat::kWaitInfinite: forever): plat::kWaitSignalled or
    // plat::kWaitTimeout; plat::kWaitFailed when the event is closed.
    uint32_t Wait(uint32_t ms);
    // Takes back a pending signal, so that the next wait waits; false when it is closed.
    bool Reset();
    // Closes the event; later calls fail.
    void Close();

private:
    plat::EventHandle handle;
};
