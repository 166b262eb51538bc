/*
 * Runs engine objects on platform threads and wraps mutexes and events. Start hands the object to
 * Entrada, which calls Run and then Stopped on the new thread; a thread-local pointer tells
 * Entrada whether the object still exists. TLock counts its successful entries, and its destructor
 * works that count off.
 */
#include "base/TThreadOLM.h"

namespace {

// The engine thread whose Run executes on this thread; cleared when that object is destroyed
// from inside its own Run, so the start routine leaves it alone afterwards.
thread_local TThreadOLM* hilo_en_curso = nullptr;

}  // namespace

TThreadOLM::TThreadOLM(const char* name) : name(name), handle(nullptr), thread_id(0), running(1) {}

TThreadOLM::~TThreadOLM() {
    if (handle == nullptr) return;
    // A thread cannot join itself, so its handle is detached here; clearing the pointer keeps
    // Entrada from touching the destroyed object.
    if (hilo_en_curso == this) {
        hilo_en_curso = nullptr;
        plat::DetachThread(handle);
    } else {
        plat::JoinThread(handle);
    }
}

void TThreadOLM::Stopped() {}

bool TThreadOLM::Start() {
    if (handle != nullptr) {
        if (running.load() != 0) return false;
        plat::JoinThread(handle);
        handle = nullptr;
    }
    // Set before creation: set afterwards, it could overwrite the 0 of a thread that had already
    // finished.
    running = 1;
    if (plat::CreateThread(Entrada, this, plat::kThreadStackSize, &handle, &thread_id)) return true;
    handle = nullptr;
    running = 0;
    return false;
}

uint32_t TThreadOLM::Entrada(void* self) {
    TThreadOLM* thread = static_cast<TThreadOLM*>(self);
    hilo_en_curso = thread;
    thread->running = 1;
    try {
        thread->Run();
    } catch (...) {
    }
    if (hilo_en_curso == thread) {
        try {
            thread->Stopped();
        } catch (...) {
        }
    }
    // Checked again because Stopped may also delete the object.
    if (hilo_en_curso == thread) thread->running = 0;
    hilo_en_curso = nullptr;
    return 1;
}

TLock::TLock(TCriticalSection* cs, bool lock) : section(cs), entries(0) {
    if (lock) Lock();
}

TLock::~TLock() {
    Unlock();
}

void TLock::Lock() {
    if (section == nullptr) return;
    section->record.Lock();
    ++entries;
}

bool TLock::TryLock() {
    if (section == nullptr) return true;
    if (!section->record.TryLock()) return false;
    ++entries;
    return true;
}

void TLock::Unlock() {
    if (section != nullptr) {
        for (; entries > 0; --entries) section->record.Unlock();
    }
    section = nullptr;
    entries = 0;
}

TEvent::TEvent() : handle(plat::CreateEvent()) {}

TEvent::~TEvent() {
    Close();
}

bool TEvent::Set() {
    return plat::SetEvent(handle);
}

uint32_t TEvent::Wait(uint32_t ms) {
    return plat::WaitEvent(handle, ms);
}

bool TEvent::Reset() {
    // A zero wait consumes a pending signal; a timeout only means that none was pending, so it
    // counts as success.
    return handle != nullptr && plat::WaitEvent(handle, 0) != plat::kWaitFailed;
}

void TEvent::Close() {
    plat::CloseEvent(handle);
    handle = nullptr;
}
