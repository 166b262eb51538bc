// What the fuzz targets share: a private work folder per process (in TMPDIR, else /dev/shm),
// mounted as the program folder (with the build's shipped data behind it), "\My Documents" and
// the root, so that no engine path reaches the host's own folders; the engine's globals set up
// once; and the listing that lets a target check where a reader wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/TStringNomFitx.h"

namespace fuzz {

// What a target needs of the engine's globals, or-ed together for Inicia.
constexpr unsigned kDatums = 0x1;        // the shipped datum table, loaded
constexpr unsigned kIdioma = 0x2;        // the language tables, read from the shipped idioma.def
constexpr unsigned kProyecciones = 0x4;  // the projection list, filled (needs the datums)

// Once per process: creates the work folder and its mount table, sets the program folder, starts
// the settings and sets up what needs asks for. Later calls do nothing.
void Inicia(unsigned needs);
// Removes every file and folder the last input left in the work folder.
void Vacia();

// The host path of the program folder "\OrvexSkyrel".
const std::string& Carpeta_Host();
// The engine path of rel (backslashes) inside the program folder.
TStringNomFitx Nombre(const char* rel);
// Writes n bytes at data to rel inside the program folder (its folders are created); the
// engine path.
TStringNomFitx Escribe(const char* rel, const uint8_t* data, size_t n);
// Creates the folder rel (and those above it) inside the program folder; its engine path.
TStringNomFitx Crea_Carpeta(const char* rel);
// Every file, folder and link in the work folder (program folder, documents and root), as paths
// relative to the work folder ("data/...", "docs/...", "root/..."), sorted.
std::vector<std::string> Lista_Trabajo();
// Aborts, naming the entry, when the work folder holds anything that is neither one of allowed
// nor below one of the folders allowed_folders (both relative to the work folder). Used after a
// reader that writes files, to prove it wrote nowhere else.
void Comprueba_Escrito(const std::vector<std::string>& allowed, const std::vector<std::string>& allowed_folders);

}  // namespace fuzz
