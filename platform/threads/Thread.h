// Threads: creation with a chosen stack size, join, detach, a replaceable sleep and the current
// thread's id.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// The stack every engine thread gets: roomy enough for the engine's frames under the sanitizers.
constexpr std::size_t kThreadStackSize = 1024 * 1024;

// A created thread; null when there is none. Freed by Join or Detach, exactly one of them.
struct ThreadObject;
using ThreadHandle = ThreadObject*;

// The body of a thread: receives the argument given at creation, returns the exit code.
using ThreadRoutine = uint32_t (*)(void* arg);

// Starts routine(arg) on a new thread with at least stackSize bytes of stack. *handle and *id
// (the kernel thread id) are stored before the routine starts and before this returns; false,
// with both left as they were, when the thread cannot be created.
bool CreateThread(ThreadRoutine routine, void* arg, std::size_t stackSize, ThreadHandle* handle,
                  uint32_t* id);
// Waits for the thread to end, stores its exit code in *exitCode (when given) and frees the
// handle; false, handle kept, when the handle is null or names the calling thread.
bool JoinThread(ThreadHandle handle, uint32_t* exitCode = nullptr);
// Lets the thread run on unattended (its resources go when it ends) and frees the handle; false
// for a null handle.
bool DetachThread(ThreadHandle handle);
// The kernel id of the calling thread.
uint32_t CurrentThreadId();
// Suspends the calling thread for at least ms milliseconds, through the installed sleeper.
void Sleep(uint32_t ms);

// What Sleep does: the host's sleep unless a test installs its own.
class Sleeper {
public:
    // Suspends the calling thread for at least ms milliseconds; may be called from any thread.
    virtual void Sleep(uint32_t ms) = 0;

protected:
    ~Sleeper() = default;
};

// Installs sleeper (null: the host's sleep again); returns the one installed before.
Sleeper* InstallSleeper(Sleeper* sleeper);

}  // namespace plat
