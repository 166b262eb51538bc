#include "gps/DialogosDispositivo.h"

namespace {

TFuncDosValores funcion_dos_valores = nullptr;
TFuncEligeCanal funcion_elige_canal = nullptr;

}  // namespace

bool Dialogo_Dos_Valores(TDosValores& valores)
{
    if (funcion_dos_valores == nullptr) return false;
    TDosValores copia = valores;
    if (!funcion_dos_valores(copia)) return false;
    valores = copia;
    return true;
}

int Dialogo_Elige_Canal(const Vector<DString>& items, const char* prompt, const char* titulo, int defecto)
{
    if (funcion_elige_canal == nullptr) return -1;
    const int i = funcion_elige_canal(items, prompt ? prompt : "", titulo ? titulo : "", defecto);
    return i >= 0 && i < items.Num() ? i : -1;
}

void Pon_Dialogos_Dispositivo(TFuncDosValores dos_valores, TFuncEligeCanal elige_canal)
{
    funcion_dos_valores = dos_valores;
    funcion_elige_canal = elige_canal;
}
