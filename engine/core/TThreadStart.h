// TThreadStart: the thread of the viewer's start-up loading ("ThreadStartSkyrel"). It scans the
// maps and prepares the routing map with its own progress monitor beside the user interface, and
// sets its finished flag when that is done.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/TMonitorProc.h"
#include "base/TThreadOLM.h"

class TVisor_VelantisPocket;

class TThreadStart : public TThreadOLM {
public:
    // The viewer whose start-up loading it runs (not owned); not finished.
    explicit TThreadStart(TVisor_VelantisPocket* visor);
    // Cancels the monitor, then waits until the run has finished and the thread no longer uses
    // this object (a thread that never started is not waited for), logging one line once 4 s
    // passed; then the thread ends.
    ~TThreadStart() override;

    // Starts the thread; false when it cannot be made (then nothing is waited for).
    bool Arranca();
    // The viewer's start-up loading with the monitor, then the finished flag.
    int Run() override;
    // The run has finished.
    bool Terminado() const { return terminado.load(); }

    // Pauses of the destructor's wait before its log line, and the pause in milliseconds.
    static constexpr int kEsperasAntesDeAviso = 40;
    static constexpr uint32_t kPausaEspera = 100;

    TMonitorProc monitor;              // progress and cancel of the run
    std::atomic<bool> terminado{false};  // the run has finished
    TVisor_VelantisPocket* visor;      // not owned

private:
    bool arrancado = false;            // the thread was made
};
