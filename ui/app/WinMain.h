// The entry of the main program: the handheld's entry point that runs the application object on
// the wide command line, and the whole program over the run options (OpcionesArranque.h).
#pragma once

#include "ui/app/OpcionesArranque.h"

// The handheld's entry point: the application object on the command line, Init, then Run when
// Init succeeded. 0 after a run and when another instance was brought forward; 1 after a failed
// start-up, whose text went to standard error after "start-up failed: ".
int WinMain(void* instance, void* previous, const char16_t* commandLine, int show);
// The whole program: the options, the window layer (SDL unless headless; without a display the
// start-up fails with "no display; use --headless"), the quit signals, the options' timers, then
// WinMain. The exit status.
int Programa_Skyrel(int argc, const char* const* argv);
