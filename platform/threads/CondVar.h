// A plain mutex and a condition variable that waits on it with a time-out on the monotonic clock.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

class CondVar;

// A non-re-entrant mutex: the owning thread must not lock it again.
class PlainMutex {
public:
    // An unlocked mutex.
    PlainMutex();
    // Destroys the mutex; it must not be locked.
    ~PlainMutex();
    PlainMutex(const PlainMutex&) = delete;
    PlainMutex& operator=(const PlainMutex&) = delete;

    // Waits until the calling thread owns the mutex.
    void Lock();
    // Leaves the mutex, which the calling thread must own.
    void Unlock();

private:
    friend class CondVar;
    // Room for the backend's mutex record, which lives here in place.
    alignas(std::max_align_t) unsigned char record[64];
};

// A condition variable of PlainMutex waiters.
class CondVar {
public:
    // A condition variable without waiters.
    CondVar();
    // Destroys it; no thread may be waiting.
    ~CondVar();
    CondVar(const CondVar&) = delete;
    CondVar& operator=(const CondVar&) = delete;

    // Leaves mutex (owned by the caller), waits for a wake or at most ms milliseconds of the
    // monotonic clock, and owns mutex again: false when the time ran out. A wake may also come
    // without a call of Wake_One or Wake_All, so the caller tests its condition again.
    bool Wait(PlainMutex& mutex, uint32_t ms);
    // Wakes one waiter, if any.
    void Wake_One();
    // Wakes every waiter.
    void Wake_All();

private:
    // Room for the backend's condition record, which lives here in place.
    alignas(std::max_align_t) unsigned char record[64];
};

}  // namespace plat
