// Threads over pthreads; ids are the kernel's thread ids.
#include "platform/threads/Thread.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <new>

#include <limits.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include "platform/files/FaultHook.h"

namespace plat {

struct ThreadObject {
    pthread_t thread;
};

namespace {

// What the creator hands to the new thread; lives on the creator's stack until `ready` is posted.
struct StartBlock {
    ThreadRoutine routine;
    void* arg;
    ThreadHandle self;
    ThreadHandle* handle;
    uint32_t* id;
    sem_t ready;
};

void* Trampoline(void* p) {
    StartBlock* block = static_cast<StartBlock*>(p);
    const ThreadRoutine routine = block->routine;
    void* const arg = block->arg;
    *block->handle = block->self;
    *block->id = CurrentThreadId();
    // The block is gone once the creator sees this post.
    sem_post(&block->ready);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(routine(arg)));
}

std::size_t RoundedStackSize(std::size_t size) {
    const long page = sysconf(_SC_PAGESIZE);
    const std::size_t pageSize = page > 0 ? static_cast<std::size_t>(page) : 4096;
    const std::size_t least = static_cast<std::size_t>(PTHREAD_STACK_MIN);
    if (size < least) size = least;
    return (size + pageSize - 1) / pageSize * pageSize;
}

}  // namespace

bool CreateThread(ThreadRoutine routine, void* arg, std::size_t stackSize, ThreadHandle* handle,
                  uint32_t* id) {
    if (TakeFault(Fault::ThreadCreate)) return false;
    ThreadObject* object = new (std::nothrow) ThreadObject;
    if (object == nullptr) return false;
    StartBlock block{routine, arg, object, handle, id, {}};
    if (sem_init(&block.ready, 0, 0) != 0) {
        delete object;
        return false;
    }
    pthread_attr_t attr;
    bool created = false;
    if (pthread_attr_init(&attr) == 0) {
        created = pthread_attr_setstacksize(&attr, RoundedStackSize(stackSize)) == 0 &&
                  pthread_create(&object->thread, &attr, Trampoline, &block) == 0;
        pthread_attr_destroy(&attr);
    }
    if (created) {
        // glibc's sem_post touches the semaphore no more once a waiter has returned, so the
        // block may go as soon as this wait ends.
        while (sem_wait(&block.ready) != 0 && errno == EINTR) {
        }
    } else {
        delete object;
    }
    sem_destroy(&block.ready);
    return created;
}

bool JoinThread(ThreadHandle handle, uint32_t* exitCode) {
    if (handle == nullptr) return false;
    void* result = nullptr;
    if (pthread_join(handle->thread, &result) != 0) return false;
    if (exitCode != nullptr) *exitCode = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(result));
    delete handle;
    return true;
}

bool DetachThread(ThreadHandle handle) {
    if (handle == nullptr) return false;
    pthread_detach(handle->thread);
    delete handle;
    return true;
}

uint32_t CurrentThreadId() {
    return static_cast<uint32_t>(gettid());
}

namespace {

// The host's sleep: nanosleep, resumed after a signal.
class HostSleeper final : public Sleeper {
public:
    constexpr HostSleeper() = default;

    void Sleep(uint32_t ms) override {
        timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
};

HostSleeper hostSleeper;
std::atomic<Sleeper*> installedSleeper{nullptr};

}  // namespace

void Sleep(uint32_t ms) {
    Sleeper* sleeper = installedSleeper.load();
    (sleeper != nullptr ? *sleeper : static_cast<Sleeper&>(hostSleeper)).Sleep(ms);
}

Sleeper* InstallSleeper(Sleeper* sleeper) {
    return installedSleeper.exchange(sleeper);
}

}  // namespace plat
