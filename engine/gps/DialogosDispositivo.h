// The small dialogs of the device layer that the viewer opens: the two-value offset dialog (such
// as "Desplazar Mapa") and the list choice (the live broadcast's channel chooser). Until the device layer shows them, each answers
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
// Answers the list choice: the chosen index, or -1 when cancelled.
using TFuncEligeOpcion = int (*)(const Vector<DString>& lista, const char* etiqueta, const char* titulo, int inicial);

// The offset dialog: true on OK with the two values; false (values untouched) on cancel.
bool Dialogo_Dos_Valores(TDosValores& valores);
// The list choice over lista, labelled and titled, with the initial index selected (-1: none):
// the chosen index, or -1 when cancelled or out of range.
int Elige_Opcion_Lista(const Vector<DString>& lista, const char* etiqueta, const char* titulo, int inicial);
// Installs the answerers (null: the dialog answers cancel).
void Pon_Dialogos_Dispositivo(TFuncDosValores dos_valores, TFuncEligeOpcion elige_opcion);
