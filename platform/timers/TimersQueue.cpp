// The timers of every thread in one list under a lock; the procedures run outside it, so that they
// may start and kill timers.
#include <mutex>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/threads/Thread.h"
#include "platform/timers/Timers.h"

namespace plat {

namespace {

struct Timer {
    HWND window;       // its window; null for a window-less timer
    uint32_t id;
    uint32_t thread;   // the thread it belongs to
    uint32_t interval;
    int64_t due;       // monotonic milliseconds of the next expiry
    TimerProc proc;    // the procedure of a window-less timer
};

struct TimerList {
    std::mutex lock;
    std::vector<Timer> timers;
    uint32_t lastId = 0;
};

// Never destroyed, so that a timer killed while the process ends still finds it.
TimerList& List()
{
    static TimerList* list = new TimerList;
    return *list;
}

Timer* Find(TimerList& list, HWND window, uint32_t id)
{
    for (Timer& t : list.timers)
        if (t.window == window && t.id == id) return &t;
    return nullptr;
}

bool Remove(TimerList& list, HWND window, uint32_t id)
{
    for (auto it = list.timers.begin(); it != list.timers.end(); ++it) {
        if (it->window == window && it->id == id) {
            list.timers.erase(it);
            return true;
        }
    }
    return false;
}

int64_t Now() { return CurrentClock().MonotonicMilliseconds(); }

// The calling thread's timer of window (null filter: any) due soonest; null when it has none.
// Called with the list's lock held.
Timer* Soonest(TimerList& list, HWND window)
{
    const uint32_t thread = CurrentThreadId();
    Timer* soonest = nullptr;
    for (Timer& t : list.timers)
        if (t.thread == thread && (window == nullptr || t.window == window) && (!soonest || t.due < soonest->due))
            soonest = &t;
    return soonest;
}

}  // namespace

uint32_t SetTimer(uint32_t interval, TimerProc proc)
{
    if (proc == nullptr) return 0;
    TimerList& list = List();
    const int64_t now = Now();
    std::lock_guard<std::mutex> hold(list.lock);
    uint32_t id = list.lastId;
    do {
        ++id;
    } while (id == 0 || Find(list, nullptr, id) != nullptr);
    list.lastId = id;
    list.timers.push_back(Timer{nullptr, id, CurrentThreadId(), interval, now + interval, proc});
    return id;
}

bool KillTimer(uint32_t id)
{
    TimerList& list = List();
    std::lock_guard<std::mutex> hold(list.lock);
    return Remove(list, nullptr, id);
}

int DispatchTimers()
{
    TimerList& list = List();
    const uint32_t thread = CurrentThreadId();
    const int64_t now = Now();
    std::vector<uint32_t> expired;
    {
        std::lock_guard<std::mutex> hold(list.lock);
        for (const Timer& t : list.timers)
            if (t.window == nullptr && t.thread == thread && t.due <= now) expired.push_back(t.id);
    }
    int run = 0;
    for (uint32_t id : expired) {
        TimerProc proc = nullptr;
        {
            std::lock_guard<std::mutex> hold(list.lock);
            Timer* t = Find(list, nullptr, id);
            if (t == nullptr) continue;
            t->due = now + t->interval;
            proc = t->proc;
        }
        proc(id);
        ++run;
    }
    return run;
}

uint32_t SetTimer(HWND window, uint32_t id, uint32_t interval)
{
    const uint32_t thread = WindowThreadId(window);
    if (window == nullptr || id == 0 || thread == 0) return 0;
    TimerList& list = List();
    {
        const int64_t now = Now();
        std::lock_guard<std::mutex> hold(list.lock);
        if (Timer* t = Find(list, window, id)) {
            t->interval = interval;
            t->due = now + interval;
        } else {
            list.timers.push_back(Timer{window, id, thread, interval, now + interval, nullptr});
        }
    }
    // A thread waiting in its message loop waits again for the soonest timer.
    WakeWindowQueue(window);
    return id;
}

bool KillTimer(HWND window, uint32_t id)
{
    if (window == nullptr) return false;
    TimerList& list = List();
    std::lock_guard<std::mutex> hold(list.lock);
    return Remove(list, window, id);
}

void KillWindowTimers(HWND window)
{
    if (window == nullptr) return;
    TimerList& list = List();
    std::lock_guard<std::mutex> hold(list.lock);
    auto& t = list.timers;
    for (auto it = t.begin(); it != t.end();) it = it->window == window ? t.erase(it) : it + 1;
}

bool TakeTimerMessage(MSG* out, HWND window, bool remove)
{
    TimerList& list = List();
    const int64_t now = Now();
    std::lock_guard<std::mutex> hold(list.lock);
    Timer* t = Soonest(list, window);
    if (t == nullptr || t->due > now) return false;
    *out = MSG{t->window, 0x0113, t->id, 0};  // WM_TIMER
    if (remove) t->due = now + t->interval;
    return true;
}

int64_t MillisecondsToNextTimer(HWND window)
{
    TimerList& list = List();
    const int64_t now = Now();
    std::lock_guard<std::mutex> hold(list.lock);
    const Timer* t = Soonest(list, window);
    return t == nullptr ? -1 : t->due > now ? t->due - now : 0;
}

bool RunTimerProc(uint32_t id)
{
    TimerList& list = List();
    TimerProc proc = nullptr;
    {
        std::lock_guard<std::mutex> hold(list.lock);
        const Timer* t = Find(list, nullptr, id);
        if (t == nullptr || t->thread != CurrentThreadId()) return false;
        proc = t->proc;
    }
    proc(id);
    return true;
}

}  // namespace plat
