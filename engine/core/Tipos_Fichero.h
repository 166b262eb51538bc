// The file types that file choosers offer: the table of types by id, the dialog kinds that
// assemble a list of types, a filter text, a default extension and a start folder, the look-ups in
// a list of types, the extension that a filter's entry gives, and the names that are programs or
// libraries.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "core/TOpenFileNameOrvex.h"

// The dialog kinds run from 0 to kNumClasesDialogo - 1; the remembered folders hold one per kind.
inline constexpr int32_t kNumClasesDialogo = 59;

// Appends the type of that id to the list and its entry ("description|*.A;*.B") to the filter;
// an unknown id adds nothing.
void Anyade_Subtipo(TVecDatosSubtipo& tipos, int32_t id, DString& filtro);
// Puts a combined entry of every type in the list in front of the list (id -1) and of the filter
// ("name (*.a,*.b)|*.A;*.B").
void Anyade_Grupo(TVecDatosSubtipo& tipos, const char* nombre, DString& filtro);
// The index of the entry with that type id, or -1.
int Busca_Subtipo_Id(const TVecDatosSubtipo& tipos, int32_t id);
// The index of the first entry that lists the file's extension (case ignored), or -1; -1 for a
// file without extension.
int Busca_Subtipo_Ext(const TVecDatosSubtipo& tipos, const TStringNomFitx& fichero);

// Fills the types, filter, default extension and start folder of a dialog kind (the remembered
// folder of the kind first); ultimo_tipo, when given, receives the type index that the kind
// preselects by itself (1-based, 0 for none). False, with everything empty, for an unknown kind.
bool Prepara_Tipos_Fichero(int32_t clase, DString& filtro, DString& extension, DString& carpeta, bool guardar,
                           const TStringNomFitx& fichero, TVecDatosSubtipo& tipos, int32_t* ultimo_tipo = nullptr);

// The extension of type index i (1-based, as a request counts) taken from a filter text: the first
// pattern of the type's entry without "*" and "."; empty for "*.*", an index below 1 or past the
// filter.
DString Extension_De_Filtro(const char* filtro, int32_t indice);

// The remembered folder of the last file chosen in a dialog kind during this run (never saved);
// empty at start and for a kind outside the table.
const DString& Carpeta_Recordada(int32_t clase);
// Sets the remembered folder of a kind; a kind outside the table changes nothing.
void Recuerda_Carpeta(int32_t clase, const char* carpeta);
// Empties every remembered folder.
void Olvida_Carpetas();

// Splits a name that carries parameters: when it begins with a double quote and has a second one
// past position 2, the file is the text between them and the parameters what follows; otherwise
// the whole name is the file and there are no parameters.
void Separa_Parametros(const char* nombre, TStringNomFitx& fichero, DString& parametros);
// Whether the name, its parameters split off, is a program or a library (extension EXE or DLL,
// case ignored).
bool Es_Programa_O_Libreria(const char* nombre);
