/*
 * Writes and reads the parts of GPX documents that do not depend on the kind of element. On the
 * way out, the root gets its attributes first and then the metadata, with times and coordinates
 * turned into text. On the way in, a time text is parsed, checked and moved to UTC on a local
 * copy. The functions keep no state between calls.
 */
#include "data/GPX_Comun.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/TItemXML.h"
#include "geodesy/TPuntoCoord.h"
#include "platform/clock/FileTime.h"

const char kGPX_Namespace[] = "http://www.topografix.com/GPX/1/1";
const char kGPX_XSI[] = "http://www.w3.org/2001/XMLSchema-instance";
const char kGPX_Esquema[] = "http://www.topografix.com/GPX/1/1/gpx.xsd";

namespace {

// The maker's address and company name of the GPX metadata link.
constexpr char kEnlaceHref[] = "https://www.example.org/";
constexpr char kEnlaceTexto[] = "OrvexSkyrel";
// The GPX root's creator.
constexpr char kCreador[] = "Velantis";
// Seconds of a day.
constexpr int64_t kSegundosDia = 86400;

}  // namespace

DString Texto_XML(const DString& s)
{
    DString r(s);
    for (int i = 0; i < r.strlen(); ++i) {
        // The cast keeps bytes from 0x80 up out of the test where char is signed, so accented
        // letters are not blanked.
        const unsigned char c = static_cast<unsigned char>(r[i]);
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') r[i] = ' ';
    }
    return r;
}

void Pon_Atributos_GPX(TItemXML& root)
{
    root.Inserta_Hijo("xmlns", kGPX_Namespace, true);
    root.Inserta_Hijo("creator", kCreador, true);
    root.Inserta_Hijo("version", "1.1", true);
    root.Inserta_Hijo("xmlns:xsi", kGPX_XSI, true);
    DString esquema(kGPX_Namespace);
    esquema << " " << kGPX_Esquema;
    root.Inserta_Hijo("xsi:schemaLocation", esquema.c_str(), true);
}

void Guarda_Metadata_GPX(TItemXML& root, const TTemps& time, const double bounds[4])
{
    Pon_Atributos_GPX(root);
    TItemXML* meta = root.Nuevo_Hijo("metadata");
    TItemXML* link = meta->Nuevo_Hijo("link");
    link->Inserta_Hijo("href", kEnlaceHref, true);
    link->Inserta_Hijo("text", kEnlaceTexto, false);
    meta->Inserta_Hijo("time", Tiempo_a_Texto_GPX(time).c_str(), false);
    TItemXML* b = meta->Nuevo_Hijo("bounds");
    // The order differs from that of bounds: {-1, 2, 43, 41} gives maxlat 43, maxlon 2, minlat 41
    // and minlon -1.
    const double valores[4] = {bounds[2], bounds[1], bounds[3], bounds[0]};
    const char* const nombres[4] = {"maxlat", "maxlon", "minlat", "minlon"};
    for (int i = 0; i < 4; ++i) {
        DString n;
        n.Dsprintf("%.6f", valores[i]);
        b->Inserta_Hijo(nombres[i], n.c_str(), true);
    }
}

DString Tiempo_a_Texto_GPX(const TTemps& t)
{
    DString s;
    // Seconds are cut, not rounded: 59.7 is written as 59, where rounding would give an invalid
    // 60.
    s.Dsprintf("%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour, t.minute,
               static_cast<int>(std::floor(t.seconds)));
    return s;
}

bool Lee_Tiempo_GPX(const char* text, TTemps& time)
{
    if (!text) return false;
    TTemps t;
    if (!t.Parse_DateTime(text, "TZ:-")) return false;
    // What follows the whole seconds: the fraction, then the zone.
    const char* p = std::strchr(text, 'T');
    if (!p) return false;
    for (int campos = 0; campos < 3; ++campos) {
        // Steps over the T on the first pass and over a colon on the other two; at least one digit
        // has to follow.
        ++p;
        if (!(*p >= '0' && *p <= '9')) return false;
        while (*p >= '0' && *p <= '9') ++p;
        if (campos < 2 && *p != ':') return false;
    }
    double fraccion = 0;
    if (*p == '.') {
        const char* inicio = p;
        ++p;
        while (*p >= '0' && *p <= '9') ++p;
        fraccion = std::atof(std::string(inicio, static_cast<size_t>(p - inicio)).c_str());
    }
    int desfase = 0;
    if (*p == 'Z') {
        ++p;
    } else if (*p == '+' || *p == '-') {
        const int signo = *p == '-' ? -1 : 1;
        ++p;
        int hh = 0, mm = 0;
        if (!(p[0] >= '0' && p[0] <= '9' && p[1] >= '0' && p[1] <= '9')) return false;
        hh = (p[0] - '0') * 10 + (p[1] - '0');
        p += 2;
        if (*p == ':') ++p;
        if (!(p[0] >= '0' && p[0] <= '9' && p[1] >= '0' && p[1] <= '9')) return false;
        mm = (p[0] - '0') * 10 + (p[1] - '0');
        p += 2;
        if (hh > 23 || mm > 59) return false;
        desfase = signo * (hh * 3600 + mm * 60);
    }
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    if (*p != '\0') return false;
    t.seconds += static_cast<float>(fraccion);
    // The date has to be valid before the shift below counts days from it.
    if (!Tiempo_GPX_Valido(t)) return false;
    if (desfase != 0) {
        // The zone moves the time by less than a day, in the calendar of any year (a time
        // difference reaches back to 1601 only).
        int64_t segundo = int64_t(t.hour) * 3600 + int64_t(t.minute) * 60 - desfase;
        int64_t dia = plat::DaysFrom1601(t.year, t.month, t.day);
        // At most one day is crossed, as the offset stays below 24 hours. 00:30+02:00 gives 1800 -
        // 7200 = -5400, which becomes second 81000 of the day before, 22:30. Seconds need no
        // change because offsets are whole minutes.
        if (segundo < 0) {
            segundo += kSegundosDia;
            --dia;
        } else if (segundo >= kSegundosDia) {
            segundo -= kSegundosDia;
            ++dia;
        }
        int64_t year = 0;
        int month = 0, day = 0;
        plat::DateFrom1601(dia, year, month, day);
        if (year > INT32_MAX) return false;
        t.year = int32_t(year);
        t.month = month;
        t.day = day;
        t.hour = int32_t(segundo / 3600);
        t.minute = int32_t(segundo / 60 % 60);
    }
    time = t;
    return true;
}

bool Tiempo_GPX_Valido(const TTemps& t)
{
    // The month is tested before Days_In_Month is called with it. A NaN in seconds fails its
    // comparisons and is refused.
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.seconds >= 0 && t.seconds < 60.0f &&
           t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= TTemps::Days_In_Month(t.month, t.year);
}

void Pon_Posicion_GPX(TItemXML& node, const TPuntoCoord& position)
{
    // The datum change works on a copy, so the caller's point stays in the current datum.
    TPuntoCoord p = position;
    p.Cambia_Datum(-1, 0);
    DString n;
    n.Dsprintf("%.6f", p.latitud);
    node.Inserta_Hijo("lat", n.c_str(), true);
    n.Dsprintf("%.6f", p.longitud);
    node.Inserta_Hijo("lon", n.c_str(), true);
}
