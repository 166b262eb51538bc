#include "gps/DialogosDispositivo.h"

namespace {

TFuncDosValores funcion_dos_valores = nullptr;
TFuncEligeOpcion funcion_elige_opcion = nullptr;

}  // namespace

bool Dialogo_Dos_Valores(TDosValores& valores)
{
    if (funcion_dos_valores == nullptr) return false;
    TDosValores copia = valores;
    if (!funcion_dos_valores(copia)) return false;
    valores = copia;
    return true;
}

int Elige_Opcion_Lista(const Vector<DString>& lista, const char* etiqueta, const char* titulo, int inicial)
{
    if (funcion_elige_opcion == nullptr) return -1;
    const int i = funcion_elige_opcion(lista, etiqueta ? etiqueta : "", titulo ? titulo : "", inicial);
    return i >= 0 && i < lista.Num() ? i : -1;
}

void Pon_Dialogos_Dispositivo(TFuncDosValores dos_valores, TFuncEligeOpcion elige_opcion)
{
    funcion_dos_valores = dos_valores;
    funcion_elige_opcion = elige_opcion;
}
