// The spoken-message sound pack: OGG files in a gzip-compressed tar archive per language and
// voice (symbols\sounds\store\<language><voice>.tar), installed once as WAVE files into
// symbols\sounds\current, whose current.ini names the pack installed there.
#pragma once

#include "base/DString.h"

class TMonitorProc;

// Progress steps of an installation.
constexpr int kPasosPaqueteSonidos = 37;

// The key of the pack the settings choose: the language's short name, a backslash and
// General/voice ("en\1").
DString Clave_Paquete_Sonidos();
// Installs the chosen pack unless current.ini's first line already names it: runs
// Process_Current_Sound as a slow process with progress. True when the pack is in place
// afterwards; a failure is logged and tried again at the next start.
bool Instala_Paquete_Sonidos();
// The slow task: empties the current folder, extracts the pack (the English first voice when the
// chosen one is missing), converts every OGG file into a WAVE file of the same name, and writes
// the key into current.ini last. False, with the reason in error and no current.ini, when there
// is no pack, the archive is damaged, a conversion fails (its WAVE file is deleted) or the
// monitor asks to stop. The context is not used.
bool Process_Current_Sound(void* contexto, DString& error, TMonitorProc* monitor);
