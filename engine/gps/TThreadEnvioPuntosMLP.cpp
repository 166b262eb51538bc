#include "gps/TThreadEnvioPuntosMLP.h"

#include "base/TConfig.h"

TThreadEnvioPuntosMLP* g_ThreadEnvioPuntosMLP = nullptr;

bool TThreadEnvioPuntosMLP::Listo_Para_Enviar()
{
    if (!en_marcha.load()) return true;
    if (!esperando.load() || ocupado.load()) return false;
    const double intervalo = Config ? static_cast<int>(Config->GPRS.GPRS_Sending_Timing) : 30;
    TTempsUTC ahora;
    ahora.Set_Ahora();
    return intervalo - (ahora - ultimo_envio).seconds <= 0;
}

void TThreadEnvioPuntosMLP::Envia(const TPuntoMLP* puntos, int n)
{
    if (!puntos || n <= 0) return;
    if (static_cast<int>(pendientes.size()) + n > kMaxPuntos) pendientes.clear();
    pendientes.insert(pendientes.end(), puntos, puntos + n);
}
