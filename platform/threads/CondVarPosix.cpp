// The plain mutex and the condition variable over pthreads, the condition on the monotonic clock.
#include "platform/threads/CondVar.h"

#include <new>

#include <pthread.h>

#include "platform/threads/Deadline.h"

namespace plat {

namespace {

static_assert(sizeof(pthread_mutex_t) <= 64, "the record holds a pthread mutex");
static_assert(sizeof(pthread_cond_t) <= 64, "the record holds a pthread condition");

pthread_mutex_t* Native_Mutex(unsigned char* record) {
    return std::launder(reinterpret_cast<pthread_mutex_t*>(record));
}

pthread_cond_t* Native_Cond(unsigned char* record) {
    return std::launder(reinterpret_cast<pthread_cond_t*>(record));
}

}  // namespace

PlainMutex::PlainMutex() {
    // A default mutex allocates nothing: this cannot fail.
    pthread_mutex_init(new (record) pthread_mutex_t, nullptr);
}

PlainMutex::~PlainMutex() {
    pthread_mutex_destroy(Native_Mutex(record));
}

void PlainMutex::Lock() {
    pthread_mutex_lock(Native_Mutex(record));
}

void PlainMutex::Unlock() {
    pthread_mutex_unlock(Native_Mutex(record));
}

CondVar::CondVar() {
    pthread_cond_t* cond = new (record) pthread_cond_t;
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    // A process-private condition allocates nothing: this cannot fail.
    pthread_cond_init(cond, &attr);
    pthread_condattr_destroy(&attr);
}

CondVar::~CondVar() {
    pthread_cond_destroy(Native_Cond(record));
}

bool CondVar::Wait(PlainMutex& mutex, uint32_t ms) {
    const timespec t = DeadlineAfter(ms);
    return pthread_cond_timedwait(Native_Cond(record), Native_Mutex(mutex.record), &t) == 0;
}

void CondVar::Wake_One() {
    pthread_cond_signal(Native_Cond(record));
}

void CondVar::Wake_All() {
    pthread_cond_broadcast(Native_Cond(record));
}

}  // namespace plat
