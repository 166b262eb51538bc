// The re-entrant mutex over a recursive pthread mutex kept in the object's own record.
#include "platform/threads/Mutex.h"

#include <new>

#include <pthread.h>

namespace plat {

namespace {

static_assert(sizeof(pthread_mutex_t) <= 64, "the record holds a pthread mutex");
static_assert(alignof(pthread_mutex_t) <= alignof(std::max_align_t), "the record is aligned for it");

pthread_mutex_t* Native(unsigned char* record) {
    return std::launder(reinterpret_cast<pthread_mutex_t*>(record));
}

}  // namespace

Mutex::Mutex() {
    pthread_mutex_t* mutex = new (record) pthread_mutex_t;
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    // A recursive mutex without a shared or robust attribute allocates nothing: this cannot fail.
    pthread_mutex_init(mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

Mutex::~Mutex() {
    pthread_mutex_destroy(Native(record));
}

void Mutex::Lock() {
    pthread_mutex_lock(Native(record));
}

bool Mutex::TryLock() {
    return pthread_mutex_trylock(Native(record)) == 0;
}

void Mutex::Unlock() {
    pthread_mutex_unlock(Native(record));
}

}  // namespace plat
