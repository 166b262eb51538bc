/*
 * Gives storage to the engine's two shared window handles.
 */
#include "core/Ventanas.h"

void* hWndPrincipal = nullptr;
void* hWndPadreDialogos = nullptr;
