/*
 * Holds the single definitions of the shared handles, null before any constructor runs.
 */
#include "base/Ventanas.h"

void* hWndPrincipal = nullptr;
void* hWndPadreDialogos = nullptr;
void* hWndDispositivos = nullptr;
void* hModuloRecursos = nullptr;
