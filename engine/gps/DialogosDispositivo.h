// The small dialogs of the device layer that the viewer opens: the two-value offset dialog (such
// as "Desplazar Mapa") and the channel chooser. Until the device layer shows them, each answers
// cancel; an installed answerer stands in for the dialog.
#pragma once

#include "base/DString.h"
#include "base/Vector.h"

// What the offset dialog shows and gives back.
struct TDosValores {
    DString titulo;       // the dialog's title
    double valor1 = 0;    // the first value: shown, then the one typed
    double valor2 = 0;    // the second value
};

// Answers the offset dialog: true on OK, the values as the user left them.
using TFuncDosValores = bool (*)(TDosValores& valores);
// Answers the chooser: the chosen index, or -1 when cancelled.
using TFuncEligeCanal = int (*)(const Vector<DString>& items, const char* prompt, const char* titulo, int defecto);

// The offset dialog: true on OK with the two values; false (values untouched) on cancel.
bool Dialogo_Dos_Valores(TDosValores& valores);
// The chooser over items: the chosen index, or -1 when cancelled or out of range.
int Dialogo_Elige_Canal(const Vector<DString>& items, const char* prompt, const char* titulo, int defecto);
// Installs the answerers (null: the dialog answers cancel).
void Pon_Dialogos_Dispositivo(TFuncDosValores dos_valores, TFuncEligeCanal elige_canal);
