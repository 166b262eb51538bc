// The projection descriptions of TProyeccion: the engine's own one-line description
// (Graba_Parametros and Lee_IMP), the names other programs give projections (Set_Por_Nombre, with
// a table of known names tried after the projection list), and the readers of OziExplorer MAP
// projection lines, ECW and elevation-model projection names and key/value PRJ files. The members
// are declared with TProyeccion; this header adds the check of the user files' names against the
// table.
#pragma once

#include "geodesy/TListaProyecciones.h"
#include "geodesy/TProyeccion.h"

// The log line of a user projection file whose names take a name of the table, before the file's
// projection name.
inline constexpr char kAvisoNombreProyUsuario[] = "Warning, user projection takes a known projection name: ";

// Logs one line for each user projection file of lista (identifier 100 and up) that
// Busca_Nombre gives for a name of the table of known names, so that Set_Por_Nombre would give
// that file for the name: kAvisoNombreProyUsuario, the file's projection name, " (", the first
// such name, ")" and CR LF, without time.
void Avisa_Nombres_Capturados(const TListaProyecciones& lista);
