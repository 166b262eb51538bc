// The installed plug-in host.
#include "data/PlugInInterfaz.h"

#include <atomic>

namespace {
std::atomic<TServidorPlugIns*> servidor{nullptr};
}  // namespace

TServidorPlugIns* Servidor_PlugIns()
{
    return servidor.load();
}

TServidorPlugIns* Instala_Servidor_PlugIns(TServidorPlugIns* host)
{
    // The swap is one atomic step, so concurrent installs each get back the host they replaced.
    return servidor.exchange(host);
}
