#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/messages/Messages.h"
#include "platform/threads/Thread.h"
#include "platform/window/WindowQueue.h"

namespace plat {
namespace {

// One thread's queue. Every field is guarded by the service's one lock.
struct Queue {
    std::deque<MSG> messages;
    std::condition_variable arrived;  // a message was posted or the quit asked for
    bool quit = false;                // PostQuitMessage was called and not yet answered
    int exitCode = 0;                 // its code
    bool ended = false;               // the thread has ended: nothing more is queued
    bool woken = false;               // something other than a post came for the thread
    uint32_t thread = 0;              // the thread's id
};

// The queues of the windows. One lock guards the map and every queue, so that a post, a check
// and a window's destruction never interleave.
struct Service {
    std::mutex mutex;
    std::unordered_map<HWND, std::shared_ptr<Queue>> windows;
};

Service& TheService()
{
    // Never destroyed: threads may still post while statics are torn down at exit.
    static Service* s = new Service;
    return *s;
}

// The calling thread's queue, made on first use and marked ended when the thread ends.
class ThreadQueue {
public:
    ThreadQueue() : queue(std::make_shared<Queue>()) { queue->thread = CurrentThreadId(); }
    ~ThreadQueue()
    {
        std::lock_guard<std::mutex> lock(TheService().mutex);
        queue->ended = true;
        queue->messages.clear();
    }
    std::shared_ptr<Queue> queue;
};

const std::shared_ptr<Queue>& Mine()
{
    thread_local ThreadQueue mine;
    return mine.queue;
}

// The queue the window's messages go to, under the lock; null for an unknown window or one
// whose thread has ended.
Queue* QueueOf(Service& s, HWND window)
{
    const auto it = s.windows.find(window);
    if (it == s.windows.end() || it->second->ended) return nullptr;
    return it->second.get();
}

bool Matches(const MSG& m, HWND window, uint32_t first, uint32_t last)
{
    if (window != nullptr && m.hwnd != window) return false;
    return (first == 0 && last == 0) || (first <= m.message && m.message <= last);
}

// Takes (or copies) the first message of q that matches into *out, else the quit message.
bool Take(Queue& q, MSG* out, HWND window, uint32_t first, uint32_t last, bool remove)
{
    const auto it = std::find_if(q.messages.begin(), q.messages.end(),
                                 [&](const MSG& m) { return Matches(m, window, first, last); });
    if (it != q.messages.end()) {
        *out = *it;
        if (remove) q.messages.erase(it);
        return true;
    }
    if (!q.quit) return false;
    *out = MSG{nullptr, WM_QUIT, uintptr_t(q.exitCode), 0};
    if (remove) q.quit = false;
    return true;
}

// Appends (or with front, prepends) a message and wakes the thread; the thread's id, for the
// back end's wake-up once the lock is released.
uint32_t Append(Queue& q, HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam, bool front = false)
{
    const MSG m{window, message, wParam, lParam};
    if (front)
        q.messages.push_front(m);
    else
        q.messages.push_back(m);
    q.arrived.notify_all();
    return q.thread;
}

// Posts under the lock as post(queue) decides, then wakes the back end's wait of that thread.
template <class F>
bool Post(HWND window, F post)
{
    Service& s = TheService();
    uint32_t thread = 0;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        Queue* q = QueueOf(s, window);
        if (q == nullptr) return false;
        thread = post(*q);
    }
    if (thread != 0) window::WakeBackend(thread);
    return true;
}

}  // namespace

bool PostMessageW(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return Post(window, [&](Queue& q) { return Append(q, window, message, wParam, lParam); });
}

bool PostMessageNext(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return Post(window, [&](Queue& q) { return Append(q, window, message, wParam, lParam, true); });
}

namespace {

// Appends the message to q unless one that matches waits there for the window already.
template <typename Matches>
unsigned AppendUnlessQueued(Queue& q, HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                            Matches matches)
{
    const bool queued = std::any_of(q.messages.begin(), q.messages.end(),
                                    [&](const MSG& m) { return m.hwnd == window && matches(m); });
    return queued ? 0u : Append(q, window, message, wParam, lParam);
}

}  // namespace

bool PostMessageUnlessQueued(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return Post(window, [&](Queue& q) {
        return AppendUnlessQueued(q, window, message, wParam, lParam,
                                  [&](const MSG& m) { return m.message == message; });
    });
}

bool PostMessageUnlessQueuedParam(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return Post(window, [&](Queue& q) {
        return AppendUnlessQueued(q, window, message, wParam, lParam,
                                  [&](const MSG& m) { return m.message == message && m.wParam == wParam; });
    });
}

bool PeekMessageW(MSG* out, HWND window, uint32_t first, uint32_t last, unsigned remove)
{
    if (out == nullptr) return false;
    Queue& q = *Mine();
    {
        std::lock_guard<std::mutex> lock(TheService().mutex);
        if (Take(q, out, window, first, last, remove == PM_REMOVE)) return true;
    }
    return window::TakeLayerMessage(out, window, first, last, remove == PM_REMOVE);
}

int GetMessageW(MSG* out, HWND window, uint32_t first, uint32_t last)
{
    if (out == nullptr) return -1;
    Queue& q = *Mine();
    std::mutex& mutex = TheService().mutex;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (Take(q, out, window, first, last, true)) break;
            // What wakes the thread from here on is seen by the wait below.
            q.woken = false;
        }
        if (window::TakeLayerMessage(out, window, first, last, true)) break;
        const int64_t timeout = window::MillisecondsToLayerMessage(window, first, last);
        if (window::WaitForBackendEvents(timeout)) continue;
        std::unique_lock<std::mutex> lock(mutex);
        const auto ready = [&] { return q.woken || Take(q, out, window, first, last, true); };
        const bool got = timeout < 0 ? (q.arrived.wait(lock, ready), true)
                                     : q.arrived.wait_for(lock, std::chrono::milliseconds(timeout), ready);
        if (got && !q.woken) break;
    }
    return out->message == WM_QUIT ? 0 : 1;
}

void PostQuitMessage(int exitCode)
{
    Queue& q = *Mine();
    std::lock_guard<std::mutex> lock(TheService().mutex);
    q.quit = true;
    q.exitCode = exitCode;
    q.arrived.notify_all();
}

uint32_t WindowThreadId(HWND window)
{
    Service& s = TheService();
    std::lock_guard<std::mutex> lock(s.mutex);
    const Queue* q = QueueOf(s, window);
    return q ? q->thread : 0;
}

void WakeWindowQueue(HWND window)
{
    Post(window, [](Queue& q) {
        q.woken = true;
        q.arrived.notify_all();
        return q.thread;
    });
}

void AttachWindowQueue(HWND window)
{
    if (window == nullptr) return;
    const std::shared_ptr<Queue>& mine = Mine();
    Service& s = TheService();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.windows[window] = mine;
}

void DetachWindowQueue(HWND window)
{
    Service& s = TheService();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto it = s.windows.find(window);
    if (it == s.windows.end()) return;
    auto& m = it->second->messages;
    m.erase(std::remove_if(m.begin(), m.end(), [&](const MSG& x) { return x.hwnd == window; }), m.end());
    s.windows.erase(it);
}

}  // namespace plat
