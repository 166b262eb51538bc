/*
 * Destruction closes the file under its lock, which outlives the guard.
 */
#include "vector/TFicheroThreaded.h"

TFicheroThreaded::~TFicheroThreaded()
{
    TLock bloqueo(&lock, true);
    Cierra();
}
