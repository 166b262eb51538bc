// The GPX 1.1 and KML exchange files: reading a whole file into new waypoint files, tracks and
// routes (GPX as a stream through the XML reader's callbacks, KML as a tree) and writing a list of
// them; the pieces that the single-element GPX writers and readers share are in GPX_Comun.h.
// Positions in the files are WGS 84 degrees; in memory they are in the current datum.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TTemps.h"
#include "base/Vector.h"
#include "data/GPX_Comun.h"

class TBaliza;
class TBalizas;
class TElementoGPS;
class TItemXML;
class TMonitorProc;
class TParserXML;
class TPuntoCoord;
class TPuntoGrados;
class TPuntVol;
class TStringNomFitx;
class TVolGPS;

// The KML 2.2 namespace.
extern const char kKML_Namespace[];

// The state of one GPX read, handed to the XML reader's callbacks.
struct TContextoGPX {
    // Output list set, everything else empty.
    explicit TContextoGPX(VectorP<TElementoGPS>& out) : salida(&out), balizas(nullptr), punto(nullptr), encontrados(0), nuevo_tramo(0) {}

    VectorP<TElementoGPS>* salida;   // the caller's list; new elements are appended to it
    TBalizas* balizas;               // the waypoint file of the "wpt" elements; none until the first
    TPuntVol* punto;                 // the track point whose children are being read
    uint32_t encontrados;            // found flags of the waypoint or track point being read
    uint8_t nuevo_tramo;             // a "trkseg" opened on a track that already has points
};

// Reads a ".gpx" or ".kml" file (extension in any case) and appends the new elements to out; the
// monitor (may be null) goes to the XML reader. False with the reader's message, with "Velantis
// could not read any usefull data from " and the name when a GPX file gave nothing, with "Error in
// <coordinates> tag" for a bad KML tuple; false without a message for ".kmz".
bool Lee_GPX_KML(TParserXML& parser, const TStringNomFitx& name, VectorP<TElementoGPS>& out, DString& error,
                 TMonitorProc* monitor);
// Writes the list as GPX (extension "gpx") or KML ("kml"); any other extension writes nothing and
// returns false.
bool Guarda_GPX_KML(TParserXML& parser, const TStringNomFitx& name, VectorP<TElementoGPS>& list, DString& error);
// The GPX writer: every waypoint file's "wpt" first, then every route's "rte", then every track's
// "trk", each group in list order; false with the message when a waypoint cannot be written or
// the file cannot.
bool Guarda_GPX(TParserXML& parser, const TStringNomFitx& name, VectorP<TElementoGPS>& list, DString& error);
// The KML writer; a monitor stopped while a track is written abandons the write (false).
bool Guarda_KML(TParserXML& parser, const TStringNomFitx& name, VectorP<TElementoGPS>& list, DString& error,
                TMonitorProc* monitor);
// One KML coordinate tuple of the position: WGS 84 longitude and latitude with 15 decimals, the
// altitude as a whole number.
DString Coordenadas_KML(const TPuntoCoord& position);
// Appends one waypoint's Placemark to parent.
void Guarda_Baliza_KML(TItemXML& parent, const TBaliza& waypoint);
// Reads a KML Document or Folder: its point placemarks into one new waypoint file named name, its
// line placemarks into tracks, then its folders, recursively.
bool Lee_Carpeta_KML(TParserXML& parser, const TItemXML& node, VectorP<TElementoGPS>& out, const char* name,
                     DString& error);
// Reads one Placemark: a track (its LineStrings) or else a waypoint (its Point), or neither; the
// caller owns what comes back.
bool Lee_Placemark_KML(TParserXML& parser, const TItemXML& node, TBaliza*& waypoint, TVolGPS*& track,
                       DString& error);
// Appends the tuples of a KML coordinates text to points; false with "Error in <coordinates> tag"
// for a tuple of fewer than two numbers.
bool Lee_Coordenadas_KML(const char* text, Vector<TPuntoGrados>& points, DString& error);

// The GPX reader's callbacks (see TParserXML).
intptr_t GPX_Inicio_Elemento(void* context, intptr_t parent, const char* name);
void GPX_Hijo_Leido(void* context, intptr_t object, TItemXML& node);
void GPX_Fin_Elemento(void* context, intptr_t object);
