// The start-up loading thread.
#include "core/TThreadStart.h"

#include "base/RegistraComun.h"
#include "core/TVisor_VelantisPocket.h"
#include "platform/threads/Thread.h"

TThreadStart::TThreadStart(TVisor_VelantisPocket* v) : TThreadOLM("ThreadStartSkyrel"), visor(v) {}

TThreadStart::~TThreadStart()
{
    monitor.Cancelar();
    if (!arrancado) return;
    // The run uses the viewer and the monitor until it sets the flag, so both must outlive it;
    // the thread leaves this object alone once it is no longer running (after Stopped).
    for (int i = 0; !terminado.load() || Get_Running() != 0; ++i) {
        if (i == kEsperasAntesDeAviso) RegistraComun("ThreadStartSkyrel: still running after 4 s, waiting for it", true);
        plat::Sleep(kPausaEspera);
    }
}

bool TThreadStart::Arranca()
{
    arrancado = Start();
    return arrancado;
}

int TThreadStart::Run()
{
    // The flag is set however the run ends, so the destructor's wait always ends.
    struct Fin {
        std::atomic<bool>& flag;
        ~Fin() { flag = true; }
    } fin{terminado};
    if (visor != nullptr) visor->Carga_Inicio(&monitor);
    return 0;
}
