/*
 * Keeps a counter's value in step with its stored total. Inicializa picks the counter and loads
 * its total, and Guarda writes it back through the same indice, so Inicializa must come first.
 */
#include "core/TDistanceCounter.h"

#include "base/TConfig.h"

TDistanceCounter::TDistanceCounter() : indice(0), valor(0), valor_guardado(0), acumulado(0), cuenta_atras(0) {}

void TDistanceCounter::Inicializa(int i)
{
    indice = i;
    valor = 0;
    acumulado = 0;
    cuenta_atras = 0;
    inicio = TTempsUTC();
    if (Config && i == 1) valor = static_cast<float>(static_cast<double>(Config->TiempoReal.Total_Odometer));
    if (Config && i == 2) valor = static_cast<float>(static_cast<double>(Config->TiempoReal.Total_Odometro_B));
    valor_guardado = valor;
}

void TDistanceCounter::Reset()
{
    // The saved value and the setting stay as they were, so a cleared odometer reaches its setting
    // at the next Guarda.
    valor = 0;
    acumulado = 0;
    inicio = TTempsUTC();
}

void TDistanceCounter::Guarda()
{
    valor_guardado = valor;
    if (Config == nullptr) return;
    if (indice == 1) Config->TiempoReal.Total_Odometer = valor;
    if (indice == 2) Config->TiempoReal.Total_Odometro_B = valor;
}
