/*
 * Defines the one global chooser hook, with no callback installed at start.
 */
#include "core/TOpenFileNameOrvex.h"

TGanchoSelectorFicheros Gancho_Selector_Ficheros;
