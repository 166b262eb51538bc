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
    uint32_t id;
    uint32_t thread;   // the thread that started it
    uint32_t interval;
    int64_t due;       // monotonic milliseconds of the next expiry
    TimerProc proc;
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

Timer* Find(TimerList& list, uint32_t id)
{
    for (Timer& t : list.timers)
        if (t.id == id) return &t;
    return nullptr;
}

}  // namespace

uint32_t SetTimer(uint32_t interval, TimerProc proc)
{
    if (proc == nullptr) return 0;
    TimerList& list = List();
    const int64_t now = CurrentClock().MonotonicMilliseconds();
    std::lock_guard<std::mutex> hold(list.lock);
    uint32_t id = list.lastId;
    do {
        ++id;
    } while (id == 0 || Find(list, id) != nullptr);
    list.lastId = id;
    list.timers.push_back(Timer{id, CurrentThreadId(), interval, now + interval, proc});
    return id;
}

bool KillTimer(uint32_t id)
{
    TimerList& list = List();
    std::lock_guard<std::mutex> hold(list.lock);
    for (auto it = list.timers.begin(); it != list.timers.end(); ++it) {
        if (it->id == id) {
            list.timers.erase(it);
            return true;
        }
    }
    return false;
}

int DispatchTimers()
{
    TimerList& list = List();
    const uint32_t thread = CurrentThreadId();
    const int64_t now = CurrentClock().MonotonicMilliseconds();
    std::vector<uint32_t> expired;
    {
        std::lock_guard<std::mutex> hold(list.lock);
        for (const Timer& t : list.timers)
            if (t.thread == thread && t.due <= now) expired.push_back(t.id);
    }
    int run = 0;
    for (uint32_t id : expired) {
        TimerProc proc = nullptr;
        {
            std::lock_guard<std::mutex> hold(list.lock);
            Timer* t = Find(list, id);
            if (t == nullptr) continue;
            t->due = now + t->interval;
            proc = t->proc;
        }
        proc(id);
        ++run;
    }
    return run;
}

}  // namespace plat
