// The pieces that the GPX writers and readers of single elements and of whole files share: the
// gpx root's attributes, its metadata, the time text, a point's position attributes and the
// XML-safe text. Positions in the files are WGS 84 degrees; in memory they are in the current
// datum.
#pragma once

#include "base/DString.h"
#include "base/TTemps.h"

class TItemXML;
class TPuntoCoord;

// The GPX namespace, the schema instance namespace and the schema's address, as the standard
// gives them.
extern const char kGPX_Namespace[];
extern const char kGPX_XSI[];
extern const char kGPX_Esquema[];

// The five attributes of the "gpx" root, in order.
void Pon_Atributos_GPX(TItemXML& root);
// The root's attributes and its "metadata" (link, time, bounds); bounds in degrees: minimum
// longitude, maximum longitude, maximum latitude, minimum latitude.
void Guarda_Metadata_GPX(TItemXML& root, const TTemps& time, const double bounds[4]);
// The GPX time text, e.g. 2008-05-01T10:20:30Z (fraction dropped).
DString Tiempo_a_Texto_GPX(const TTemps& time);
// Reads a GPX time: date "T" time with an optional fraction, then "Z", nothing (both UTC) or a
// "+hh:mm" / "-hh:mm" offset, converted to UTC. False, time untouched, for any other text or a
// date or time out of range.
bool Lee_Tiempo_GPX(const char* text, TTemps& time);
// Whether a time has its fields in range (seconds below 60, the day within its month), in any
// year: what Lee_Tiempo_GPX gives and the GPX writers write.
bool Tiempo_GPX_Valido(const TTemps& time);
// The "lat" and "lon" attributes of a GPX point element: the position in WGS 84, 6 decimals.
void Pon_Posicion_GPX(TItemXML& node, const TPuntoCoord& position);

// The text with a blank for each character below 0x20 but tab, CR and LF, which XML 1.0 does not
// allow; every text the GPX and KML writers put into a document goes through it.
DString Texto_XML(const DString& text);
