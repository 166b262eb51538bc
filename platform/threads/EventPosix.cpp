// Auto-reset events over a mutex, a condition variable on the monotonic clock and a flag.
#include "platform/threads/Event.h"

#include <cerrno>
#include <new>

#include <pthread.h>

#include "platform/threads/Deadline.h"

namespace plat {

// The flag is the event's whole state and, once created, is touched under mutex; cond just wakes
// waiters to look at it again.
struct EventObject {
    pthread_mutex_t mutex;
    pthread_cond_t cond;
    bool signalled;
};

EventHandle CreateEvent() {
    EventObject* event = new (std::nothrow) EventObject;
    if (event == nullptr) return nullptr;
    event->signalled = false;
    pthread_condattr_t attr;
    bool condReady = false;
    if (pthread_condattr_init(&attr) == 0) {
        // DeadlineAfter gives CLOCK_MONOTONIC instants, so cond must measure its timed waits on
        // that same clock.
        condReady = pthread_condattr_setclock(&attr, CLOCK_MONOTONIC) == 0 &&
                    pthread_cond_init(&event->cond, &attr) == 0;
        pthread_condattr_destroy(&attr);
    }
    if (!condReady) {
        delete event;
        return nullptr;
    }
    // cond exists by now, so a failure here has to destroy it before the event is freed.
    if (pthread_mutex_init(&event->mutex, nullptr) != 0) {
        pthread_cond_destroy(&event->cond);
        delete event;
        return nullptr;
    }
    return event;
}

bool SetEvent(EventHandle event) {
    if (event == nullptr) return false;
    pthread_mutex_lock(&event->mutex);
    event->signalled = true;
    // Signalled under the mutex, so a released waiter may close the event once it has it back.
    pthread_cond_signal(&event->cond);
    pthread_mutex_unlock(&event->mutex);
    return true;
}

uint32_t WaitEvent(EventHandle event, uint32_t ms) {
    if (event == nullptr) return kWaitFailed;
    pthread_mutex_lock(&event->mutex);
    // A pending signal skips both waits, and so does ms 0, which only polls.
    if (!event->signalled && ms == kWaitInfinite) {
        while (!event->signalled) pthread_cond_wait(&event->cond, &event->mutex);
    } else if (!event->signalled && ms != 0) {
        // Computed once, so a spurious wake 30 ms into a 100 ms wait leaves 70 ms, not a fresh
        // 100.
        const timespec deadline = DeadlineAfter(ms);
        while (!event->signalled &&
               pthread_cond_timedwait(&event->cond, &event->mutex, &deadline) != ETIMEDOUT) {
        }
    }
    // The flag decides, not the wait's result: a set that lands as the time runs out still counts.
    // Clearing it under the same lock gives each signal to one waiter.
    const bool taken = event->signalled;
    event->signalled = false;
    pthread_mutex_unlock(&event->mutex);
    return taken ? kWaitSignalled : kWaitTimeout;
}

bool CloseEvent(EventHandle event) {
    if (event == nullptr) return false;
    pthread_cond_destroy(&event->cond);
    pthread_mutex_destroy(&event->mutex);
    delete event;
    return true;
}

}  // namespace plat
