// The field numbering (TEnumCampo): every value the engine shows about an element or the live
// situation is a field with a number, grouped by hundreds after the kind of element it describes;
// numbers from 10000 up are fields registered at run time (TCampoRegistrado). The free functions
// give a field's name, abbreviation, magnitude, display unit and IGC extension code.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TUnidades.h"

// A field number.
using TEnumCampo = int32_t;

// The first number of the run-time fields.
constexpr TEnumCampo kPrimerCampoRegistrado = 10000;
// The server login's password field, never shown in clear.
constexpr TEnumCampo kCampoPassword = 3004;

// True for the 464 numbers the engine knows (run-time fields excluded).
bool Campo_Conocido(TEnumCampo field);
// text = the field's long name, or with abbreviated its short form: a fixed name, a line of the
// language tables, the registered field's name, or "Error"; "&" removed, cut at a "|".
void Nombre_Campo(TEnumCampo field, DString& text, bool abbreviated);
// text = the field's abbreviation: a fixed one, else Nombre_Campo abbreviated.
void Abreviacion_Campo(TEnumCampo field, DString& text);
// The magnitude of the field's values: the table, 29 for 2851 to 2861, a registered field's own,
// 0 for any other.
TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo field);
// The name of the user's unit of the field's magnitude.
const char* Nombre_Unidad_Campo(TEnumCampo field);
// The unit the field is shown in: minutes for field 828, else the user's unit of its magnitude.
TEnumUnidades Unidad_Por_Defecto_Campo(TEnumCampo field);
// The field of a three-letter IGC extension code (upper case); -1 when unknown.
TEnumCampo Campo_IGC_desde_Codigo(const DString& code);
// code = the IGC extension code of the field; "XXX" when it has none.
void Codigo_IGC_Campo(TEnumCampo field, DString& code);
