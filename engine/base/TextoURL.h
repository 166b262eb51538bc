// Texts of web requests: the percent-encoding of a query value, the hexadecimal copy of a text,
// the base address of a configured host and its bare name, and the one redactor that hides
// session ids in every text written to a log.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"

// Appends texto percent-encoded: A-Z, a-z, 0-9 and "-._~" as they are, every other byte "%XX"
// (capital hexadecimal digits).
void Codifica_URL(const char* texto, DString& out);
// Appends every byte of texto as two capital hexadecimal digits, high digit first.
void Texto_Hexadecimal(const char* texto, DString& out);
// The base address of a configured host: "https://" and "http://" kept, a bare host (a name or
// address, ":port" allowed) gets "http://"; a trailing "/" is dropped. False with "No host
// configured" for an empty host.
bool Url_Host(const char* host, DString& base, DString& error);
// The name or address of a configured host, without its scheme, port or path; false with "No
// host configured" when nothing is left.
bool Nombre_Host(const char* host, DString& nombre, DString& error);
// texto with the value of every "sid=" and "SESSION_ID=" (at the start or after a character
// that is no letter, digit or "_") cut to its last four characters behind "***"; a value ends
// at "&", a blank, CR or LF.
DString Oculta_Sesion(const char* texto);
// Cuts a service's answer into words at every character of separadores, skipping empty pieces.
void Corta_Palabras(const char* texto, const char* separadores, Vector<DString>& palabras);
// A word's key and value: blanks, tabs, CR and LF removed at both ends, then split at the first
// "="; false, both emptied, when there is no "=".
bool Clave_Valor(const char* palabra, DString& clave, DString& valor);
// A whole unsigned 32-bit decimal: digits only, within range; false, v untouched, otherwise.
bool Lee_Natural32(const char* texto, uint32_t& v);
// A text a remote service sent, as the engine keeps it: control characters removed, at most max
// bytes.
DString Texto_Remoto(const char* texto, int max);
