/*
 * Stores the default colour cycle and fills it from comma-separated text.
 */
#include "graphics/TColoresIG.h"

#include "base/DString.h"

TColorIG TColoresIG::predeterminados[kMaxPredeterminados];
int TColoresIG::num_colores_predeterminados = 0;
int TColoresIG::num_predeterminado_select = 0;

void TColoresIG::Lee_Predeterminados(const char* texto)
{
    const CDString lista(texto);
    const int largo = lista.strlen();
    int n = 0;
    for (int inicio = 0; inicio < largo && n < kMaxColoresLeidos;) {
        int fin = lista.strchr(inicio, ',');
        if (fin < 0) fin = largo;
        // "FF,,FF00" gives two colours, 0xFF and 0xFF00: the empty part between the commas takes
        // no slot.
        if (fin > inicio) predeterminados[n++] = TColorIG(lista.SubString(inicio, fin).ahextoi());
        inicio = fin + 1;
    }
    num_colores_predeterminados = n;
}
