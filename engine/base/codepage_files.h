// Code-page table files: codepage<n>.dat in the program folder, read into the table list that
// the conversions use before the platform.
#pragma once

#include "base/CodePage.h"
#include "base/TStringNomFitx.h"

// Reads the table file name (binary tokens: the text "Velantis-codepage table file", version 1,
// the page number, 128 twice, then 129 code units) into table; true only when every check passes.
bool Lee_Tabla_CodePage(TCodePageOrvex& table, const TStringNomFitx& name);
// The start-up load: when "codepage1256.dat" exists in the program folder, its table is appended
// to list; when it cannot be read the whole list is emptied. True when the table was loaded.
bool Carga_Tablas_CodePage(Vector<TCodePageOrvex>* list);
