// The text pieces of latitude/longitude values and the reading of typed coordinates: the
// fraction with a carry, the parts and the whole text of an angle in the five formats, one typed
// latitude or longitude, and the number of a field word.
//
// Formats: 0 decimal degrees and the letter, 1 degrees and decimal minutes, 2 degrees, minutes
// and seconds, 3 grads (longitudes from the Paris meridian), 4 signed decimal degrees; any other
// value gives empty texts. The degree sign is the byte 0xBA.
#pragma once

#include "base/DString.h"

// out = the whole part of value "%02d", a point and the fraction rounded to digits decimals;
// a fraction that rounds up to a whole carries into the whole part, and a whole part that then
// reaches limit becomes 0 with carry 1 (else carry 0).
void Texto_Fraccion(DString& out, double value, int digits, int limit, int& carry);
// The degrees, minutes and seconds texts of |value| in format (minutes and seconds only for
// formats 1 and 2); all empty for other formats or a value that is not finite.
void Partes_Grados(bool latitude, double value, DString& degrees, DString& minutes, DString& seconds,
                   int format);
// The text of an angle: formats 0 to 2 are appended to out, formats 3 and 4 replace it; value is
// the absolute value for formats 0 to 3 (the signed value for 4), letter the hemisphere letter.
// Nothing for a value that is not finite.
void Texto_Grados(bool latitude, DString& out, double value, char letter, int format);
// Reads one typed latitude or longitude ("45.5N", "45º30'N", "45 30 N", "3.5W"): latitude tells
// whether the letter was N or S, value the signed degrees. False, with error set, when the text
// has no N, S, E or W ("Error in format lat/lon NO quadrant leter found: (N,S,E,W)") or no digit
// ("Error in format lat/lon ").
bool Lee_Grados(const char* text, bool& latitude, double& value, DString& error);
// The decimal number at the start of word (Datof); negative when 'S' or 'W' occurs at its
// second character or later.
double Valor_Palabra(const CDString& word);
