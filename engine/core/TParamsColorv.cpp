/*
 * Fills the colouring parameters of one data field from a comma-separated settings value.
 */
#include "core/TParamsColorv.h"

#include "base/TConfig.h"
#include "base/Vector.h"

void TParamsColorv::Lee(int field)
{
    // The field number changes even when nothing can be read.
    campo = field;
    if (!Config) return;
    DString clave;
    clave << field;
    DString valor;
    if (!Config->GetPrivateProfileString2(valor, seccion.c_str(), clave.c_str()) || valor.IsEmpty()) return;
    Vector<DString> w(10, 10);
    valor.Separa_En_Palabras(",", w, -1, true);
    // Word 0 is not used: "x,1,2.5,0,9" gives flag1 1, valor1 2.5, flag2 0, valor2 9.
    if (w.Num() < 5) return;
    flag1 = w[1].atoi() != 0;
    valor1 = w[2].atof(false);
    flag2 = w[3].atoi() != 0;
    valor2 = w[4].atof(false);
    if (w.Num() >= 7) {
        flag3 = w[5].atoi();
        texto = w[6];
    } else {
        flag3 = 0;
    }
}
