/*
 * Keeps an address with its position, turns it into display text and converts it to and from a
 * line of 13 fields separated by bars. Lee_Str_wptg and Guarda_Str_wptg must agree on the order of
 * those fields. The numbers use -1 or 0 for "not known", set alike by the constructor and Vacia,
 * and the text methods test for them. A street is held whole or as prefix, name and suffix, and
 * GetCompleteStreet joins the parts when the whole is empty.
 */
#include "data/TGeoCode.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/TKeyValueList.h"
#include "base/Vector.h"

namespace {

// Fields of a .gwpt line.
constexpr int kCamposWptg = 13;
// Coordinates closer than this many degrees make one place.
constexpr double kToleranciaIgual = 0.000001;

// A decimal integer that fits 32 bits: an optional sign and digits, nothing else.
bool Lee_Entero(const DString& s, int32_t& out)
{
    const char* p = s.c_str();
    if (*p == '\0') return false;
    char* fin = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    const long long v = std::strtoll(p, &fin, 10);
    // strtoll skips leading blanks, so the first character is tested separately: " 5" fails here,
    // as do "12a" and a lone "-".
    if (errno != 0 || *fin != '\0' || fin == p || (*p != '-' && *p != '+' && (*p < '0' || *p > '9'))) return false;
    // 3000000000 fits a long long and gets this far, but not an int32_t.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// Appends a text as a field: "|" becomes "/", CR and LF a blank, so the line keeps its fields.
void Campo(DString& out, const DString& text)
{
    for (const char* p = text.c_str(); *p; ++p) {
        const char c = *p;
        out << (c == '|' ? '/' : (c == '\r' || c == '\n') ? ' ' : c);
    }
    out << '|';
}

// Appends part and two blanks when part is not empty.
void Parte(DString& out, const DString& part)
{
    if (part.IsEmpty()) return;
    out << part << "  ";
}

}  // namespace

TGeoCode::TGeoCode()
    : tipo(0),
      road_segment(-1),
      city_index(-1),
      pk(-1),
      streetnum(-1),
      number_first(0),
      number_last(0),
      pk_metres(-1.0),
      reservado1(-1.0),
      reservado2(-1.0)
{
}

// Each axis is compared on its own and the match does not carry over: longitudes 0, 0.0000008 and
// 0.0000016 match pairwise in sequence, yet the first and last differ.
bool TGeoCode::operator==(const TGeoCode& o) const
{
    return std::fabs(posicion.longitud - o.posicion.longitud) < kToleranciaIgual &&
           std::fabs(posicion.latitud - o.posicion.latitud) < kToleranciaIgual;
}

// Keep these values equal to the constructor's, as both stand for an address with nothing known.
void TGeoCode::Vacia()
{
    tipo = 0;
    country = "";
    city = "";
    street = "";
    prefix = "";
    street_short = "";
    suffix = "";
    extra = "";
    extra3 = "";
    label = "";
    road_segment = -1;
    city_index = -1;
    pk = -1;
    streetnum = -1;
    number_first = 0;
    number_last = 0;
    pk_metres = -1.0;
    reservado1 = -1.0;
    reservado2 = -1.0;
}

void TGeoCode::GetCompleteStreet(DString& out) const
{
    out = "";
    if (!street.IsEmpty()) {
        out = street;
        return;
    }
    // Prefix and suffix count only beside a name; without street_short the result stays empty.
    if (street_short.IsEmpty()) return;
    if (!prefix.IsEmpty()) out << prefix << ' ';
    out << street_short;
    if (!suffix.IsEmpty()) out << ' ' << suffix;
}

bool TGeoCode::A_StrPk(DString& out) const
{
    out = "";
    if (pk > 0) {
        const double metros = std::isfinite(pk_metres) ? std::trunc(pk_metres) : 0.0;
        // The limits keep the conversion to int defined; absent, negative or huge metres count as
        // 0. With pk 12, 45.9 metres give "12+045", and the initial -1 gives "12+000". Metres from
        // 1000 up are not carried into pk.
        const int m = metros > 0 && metros < 1e9 ? static_cast<int>(metros) : 0;
        out << pk << '+';
        if (m < 100) out << '0';
        if (m < 10) out << '0';
        out << m;
        return true;
    }
    // Reached when pk is 0 or negative: 450 metres are written as 0.45 kilometres.
    if (pk_metres > 0.0001) {
        out << pk_metres * 0.001;
        return true;
    }
    return false;
}

bool TGeoCode::A_StrTot(DString& out, bool range) const
{
    out = "";
    Parte(out, country);
    Parte(out, city);
    DString calle;
    GetCompleteStreet(calle);
    Parte(out, calle);
    if (streetnum >= 1) {
        out << streetnum << "  ";
    } else if (range && number_first >= 1) {
        // The range stands in for a missing house number, as in "[1-25]".
        out << '[' << number_first << '-' << number_last << "]  ";
    }
    // Tests the street member, not the joined text, so an address that has just street_short shows
    // no kilometre point.
    if (!(pk < 0 && pk_metres <= -0.5) && !street.IsEmpty()) {
        DString texto_pk;
        if (A_StrPk(texto_pk)) out << texto_pk;
    }
    if (!extra.IsEmpty()) {
        if (!out.IsEmpty()) out << ' ';
        out << extra;
    }
    // The label, and after it the coordinates, are used when the address gave no text at all.
    if (out.IsEmpty()) out = label;
    if (out.IsEmpty() && posicion.Definido()) posicion.Texto(out, false);
    return !out.IsEmpty();
}

bool TGeoCode::A_StrCurt(DString& out) const { return A_StrTot(out, false); }

bool TGeoCode::Lee_Str_wptg(const char* line)
{
    DString texto(line != nullptr ? line : "");
    texto.Saca_Returns_AntesDespues();
    Vector<DString> campos(16, 16);
    texto.Separa_En_Palabras("|\r\n", campos, -1, true);
    if (campos.Num() != kCamposWptg) return false;

    // Position and numbers are read into locals first, so a line refused here has changed no
    // member. An empty position field is accepted and leaves the default point.
    TPuntoCoord p;
    if (!campos[0].IsEmpty() && !p.Set_Texto(campos[0].c_str(), " ", 1)) return false;
    int32_t kind = 0, number = 0;
    if (!Lee_Entero(campos[1], kind) || !Lee_Entero(campos[11], number)) return false;

    // Members with no field in the line, such as pk and extra3, keep their earlier values.
    posicion = p;
    tipo = kind;
    country = campos[2];
    city = campos[3];
    street = campos[4];
    prefix = campos[5];
    street_short = campos[6];
    suffix = campos[7];
    postcode = campos[8];
    extra = campos[9];
    extra2 = campos[10];
    streetnum = number;
    label = campos[12];
    // Guarda_Str_wptg leaves the whole street out when there is a short name, so it is rebuilt
    // here; A_StrTot needs it to show a kilometre point.
    if (street.IsEmpty() && !street_short.IsEmpty()) {
        DString completa;
        GetCompleteStreet(completa);
        street = completa;
    }
    return true;
}

// Adds to the text without emptying it, which lets TListaGeoCodes::GravateComo gather all its
// lines in one string.
void TGeoCode::Guarda_Str_wptg(DString& out) const
{
    DString pos;
    posicion.Graba_Texto(pos, " ", 1);
    Campo(out, pos);
    out << tipo << '|';
    Campo(out, country);
    Campo(out, city);
    Campo(out, street_short.IsEmpty() ? street : DString());
    Campo(out, prefix);
    Campo(out, street_short);
    Campo(out, suffix);
    Campo(out, postcode);
    Campo(out, extra);
    Campo(out, extra2);
    out << streetnum << '|';
    Campo(out, label);
}

void TGeoCode::Lee_StrParams(const DString& text)
{
    TKeyValueList pares;
    pares.Parse(text.c_str(), ";\r\n");
    Vacia();
    const auto valor = [&pares](const char* key) {
        DString v = pares.Get(key);
        v.Saca_EspaciosTabs_AntesDespues();
        return v;
    };
    country = valor("country");
    city = valor("city");
    postcode = valor("postcode");
    street = valor("street");
    prefix = valor("prefix");
    street_short = valor("street_short");
    suffix = valor("suffix");
    const DString texto_pk = valor("pk");
    if (!texto_pk.IsEmpty()) {
        // A value that is not a finite number of 32-bit range leaves no kilometre point.
        const double v = std::trunc(texto_pk.atof(true));
        // The range must be checked before the cast, which is undefined for a value that doesn't
        // fit. "12.7" gives 12, and a refused value leaves the -1 set by Vacia.
        if (std::isfinite(v) && v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
            pk = static_cast<int32_t>(v);
        }
    }
    streetnum = valor("streetnum").atoi();
}
