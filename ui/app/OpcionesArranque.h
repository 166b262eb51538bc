// The run options of the host taken off the main program's arguments (the window or none, a
// picture of the main page, the demonstration's replay), the rest joined into the handheld's one
// wide command line.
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
