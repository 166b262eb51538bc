// The entry of the main program: the run options of the host (the window or none, a picture of
// the main page, the demonstration's replay) taken off the arguments, the rest joined into the
// handheld's one wide command line, and the entry point that runs the application object on it.
#pragma once

#include <string>
#include <vector>

// What the arguments ask for.
struct TOpcionesArranque {
    bool headless = false;        // --headless: no window shown (no SDL)
    int seconds = 5;              // --seconds N: how long a headless run lasts
    std::string png;              // --png FILE: where a headless run leaves the main page
    bool replay = false;          // --replay: the first track replays once the main page is up
    std::vector<std::string> files;  // the rest, files to open (host paths)
};

// The options read from argv[1..argc-1] into out; false with a one-line reason in error for an
// unknown option, a missing or bad value, or an option without --headless that needs it.
bool Lee_Opciones_Arranque(int argc, const char* const* argv, TOpcionesArranque& out, std::string& error);
// The files as the handheld's command line: each through the viewer's argument conversion (a
// host path becomes its engine path), joined by blanks.
std::u16string Linea_Comandos(const std::vector<std::string>& files);

// The handheld's entry point: the application object on the command line, Init, then Run when
// Init succeeded. 0 after a run and when another instance was brought forward; 1 after a failed
// start-up, whose text went to standard error after "start-up failed: ".
int WinMain(void* instance, void* previous, const char16_t* commandLine, int show);
// The whole program: the options, the window layer (SDL unless headless; without a display the
// start-up fails with "no display; use --headless"), the quit signals, the options' timers, then
// WinMain. The exit status.
int Programa_Skyrel(int argc, const char* const* argv);
