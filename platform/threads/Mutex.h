// The handheld's critical section: a re-entrant mutex with a try-enter.
#pragma once

#include <cstddef>

namespace plat {

// Re-entrant mutex: the owning thread may lock it again and must unlock it as many times.
class Mutex {
public:
    // An unlocked mutex.
    Mutex();
    // Destroys the mutex; it must not be locked.
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // Waits until the calling thread owns the mutex, or enters it once more when it already does.
    void Lock();
    // Like Lock without waiting: true when entered, false when another thread owns it.
    bool TryLock();
    // Leaves one entry of the calling thread, which must own the mutex.
    void Unlock();

private:
    // Room for the backend's mutex record, which lives here in place.
    alignas(std::max_align_t) unsigned char record[64];
};

}  // namespace plat
