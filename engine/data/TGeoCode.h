// TGeoCode: a located address or place, and its one-line texts.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "geodesy/TPuntoCoord.h"

// What a geocode stands for; other values are the caller's own.
enum TGeoCodeKind : int32_t {
    GEOCODE_POSICION_ACTUAL = 0,  // the current position
    GEOCODE_HOME = 5,             // the home address
    GEOCODE_DESTINO_MOVIL = 6,    // the destination of the selected mobile
};

// The label of the home entry.
inline constexpr char kEtiquetaHome[] = "HOME";

// A position with the texts and numbers of an address. A plain value: copying copies every field.
class TGeoCode {
public:
    // Every text empty, no position, the numbers at their Vacia values.
    TGeoCode();

    // True when both coordinates differ by less than 0.000001 degrees; nothing else compared.
    bool operator==(const TGeoCode& o) const;
    // Resets every field but the position, postcode and extra2.
    void Vacia();

    // The street text when set; else prefix, street_short and suffix joined by blanks; else empty.
    void GetCompleteStreet(DString& out) const;
    // The kilometre point: "12+045" from pk and the metres, or the metres as kilometres; false,
    // empty, when there is neither.
    bool A_StrPk(DString& out) const;
    // The one-line address text (with the house-number range when range is set); false when empty.
    bool A_StrTot(DString& out, bool range) const;
    // A_StrTot without the number range.
    bool A_StrCurt(DString& out) const;
    // Reads one .gwpt line of exactly 13 fields; false, the geocode unchanged, for a line that does
    // not hold them, a field 2 or 12 that is not a decimal integer or a position that does not read.
    bool Lee_Str_wptg(const char* line);
    // Appends the 13 fields of a .gwpt line, each followed by "|", without the line end. A "|" in
    // a text becomes "/", a carriage return or line feed a blank, so the line reads back whole.
    void Guarda_Str_wptg(DString& out) const;
    // Reads the address from key=value entries separated by ";", CR or LF; the position stays.
    void Lee_StrParams(const DString& text);

    TPuntoCoord posicion;   // the place, in the current datum
    int32_t tipo;           // TGeoCodeKind or the caller's own value
    DString country;        // country
    DString city;           // city or town
    DString street;         // complete street text
    DString postcode;       // postal code
    DString prefix;         // street-type word before the name
    DString street_short;   // street name alone
    DString suffix;         // text after the street name
    DString extra;          // shown after the address
    DString extra2;         // stored, never shown
    DString extra3;         // copied, neither shown nor stored
    DString label;          // the entry's label
    int32_t road_segment;   // first value of the house-number range found
    int32_t city_index;     // city entry in the vector map's address index
    int32_t pk;             // kilometre point, whole kilometres
    int32_t streetnum;      // house number
    int32_t number_first;   // lowest house number of the street found
    int32_t number_last;    // highest house number of the street found
    double pk_metres;       // metres of the kilometre point
    double reservado1;      // copied with the record, otherwise untouched
    double reservado2;      // copied with the record, otherwise untouched
};
