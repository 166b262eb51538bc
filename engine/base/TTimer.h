// One window-less system timer whose expiries call back into an engine object. Each running
// timer is listed under its id, so that every expiry reaches the timer it belongs to. Timers are
// started, killed and destroyed on the thread whose message loop runs them.
#pragma once

#include <cstdint>

class TTimer {
public:
    // Called at each expiry with the context given to Start and the timer.
    using FuncTimer = void (*)(void* context, TTimer* timer);

    // Idle: id 0, no callback.
    TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;
    // Kills the timer when it runs.
    ~TTimer();

    // Kills the timer when it runs, stores callback and context and starts a system timer of
    // interval milliseconds; returns and keeps its new id (0 when the system gives none).
    uint32_t Start(uint32_t interval, FuncTimer callback, void* context);
    // Kills the running system timer; the id stays. Nothing when it does not run.
    void Kill();
    // The id of the last start; 0 before the first.
    uint32_t Get_Id() const { return id; }

private:
    // The procedure of every timer: calls the callback of the running timer of that id.
    static void Procedimiento(uint32_t id);
    // Takes this timer out of the list of running timers; false when it was not in it.
    bool Quita();

    FuncTimer callback;
    void* contexto;
    uint32_t id;
    // The next running timer in the engine's list.
    TTimer* siguiente;
};
