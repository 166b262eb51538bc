// The process-wide trace: events that parts of the engine report (a code, a text and a kind) go
// to the trace callback a host installs; without one they are dropped.
#pragma once

// The trace callback: context, code, text, kind.
using TTraceCallback = void (*)(void* context, int code, const char* text, int kind);

// Kinds whose repeats from the same code are dropped within kTraceRepeticionMs.
constexpr int kTraceKindRepetido1 = 3;
constexpr int kTraceKindRepetido2 = 4;
constexpr int kTraceRepeticionMs = 10000;

// Installs the callback and its context (null: none) and forgets the repeats seen so far;
// answers the callback it replaces.
TTraceCallback Set_Trace_Callback(TTraceCallback callback, void* context);
// Passes the event to the callback when one is installed; an event of kind 3 or 4 whose code was
// passed with that kind less than 10 s before (by the platform's monotonic clock) is dropped.
// Safe from any thread; text may be null.
void Trace_Event(int code, const char* text, int kind);
