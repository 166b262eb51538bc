/*
 * Keeps one callback, its context and the times of repeated events in a single state under a
 * mutex, and passes events on from a copy taken under it.
 */
#include "tracks/Trace_Event.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "platform/clock/Clock.h"

namespace {

struct Traza {
    std::mutex m;
    TTraceCallback callback = nullptr;
    void* contexto = nullptr;
    std::map<std::pair<int, int>, int64_t> ultimos;  // (code, kind) -> when last passed, ms
};

Traza& Estado()
{
    // Built on first use, so an event from another file's static constructor finds it ready.
    static Traza t;
    return t;
}

}  // namespace

TTraceCallback Set_Trace_Callback(TTraceCallback callback, void* context)
{
    Traza& t = Estado();
    std::lock_guard<std::mutex> l(t.m);
    TTraceCallback anterior = t.callback;
    t.callback = callback;
    t.contexto = context;
    t.ultimos.clear();
    return anterior;
}

void Trace_Event(int code, const char* text, int kind)
{
    Traza& t = Estado();
    TTraceCallback callback;
    void* contexto;
    {
        std::lock_guard<std::mutex> l(t.m);
        if (!t.callback) return;
        if (kind == kTraceKindRepetido1 || kind == kTraceKindRepetido2) {
            const int64_t ahora = plat::CurrentClock().MonotonicMilliseconds();
            auto it = t.ultimos.find({code, kind});
            // A dropped repeat does not renew the time: of events at 0, 6 and 12 s, the first and
            // last pass.
            if (it != t.ultimos.end() && ahora - it->second < kTraceRepeticionMs) return;
            t.ultimos[{code, kind}] = ahora;
        }
        callback = t.callback;
        contexto = t.contexto;
    }
    // Called with the mutex released, so the callback may itself trace or install another.
    callback(contexto, code, text ? text : "", kind);
}
