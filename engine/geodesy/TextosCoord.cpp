// The text forms of positions: latitude/longitude in the five formats, UTM and projected texts,
// the IGC form, the field form of the text files, and the reading of typed coordinates.
#include "geodesy/TextosCoord.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/TPalabrasStr.h"
#include "base/TConfig.h"
#include "geodesy/TListaProyecciones.h"
#include "geodesy/TProyeccionVirtual.h"
#include "geodesy/TPuntoCoord.h"
#include "platform/crt/Crt.h"

namespace {

// The degree sign of the 8-bit code page.
constexpr char kGrado[] = "\xBA";
// Degrees to grads, and the Paris meridian from which grads of longitude count.
constexpr double kGradosAGrad = 1.1111111111111112;
constexpr double kMeridianoParis = 2.337229166666667;
// Minutes and seconds to degrees.
constexpr double kMinutoAGrado = 0.016666666666666666;
constexpr double kSegundoAGrado = 0.0002777777777777778;
// Largest angle, in degrees, split into whole degrees, minutes and seconds.
constexpr double kMaxGradosPartes = 1e9;
// The characters typed degrees, minutes and seconds are split at: blank, the bytes 0xB0 and
// 0xBA, apostrophe, TAB and double quote.
constexpr char kSeparadoresGrados[] = " \260\272'\t\"";

constexpr char kErrorFormato[] = "Error in format lat/lon ";
constexpr char kErrorCuadrante[] = "NO quadrant leter found: (N,S,E,W)";
constexpr char kErrorZona[] = "Error in the UTM zome. It must be a value between 1 and 60";
constexpr char kErrorY[] = "Error in the Y Coordinate";
constexpr char kErrorX[] = "Error in the X Coordinate: In UTM, the x value must be between 100 000 and 900 000";
// The accepted eastings (wider than the message says).
constexpr double kMinEsteTecleado = 50000;
constexpr double kMaxEsteTecleado = 950000;

// The configured settings; their defaults without a settings object.
int Sistema_Actual() { return Config != nullptr ? int(Config->Coordenadas.Sistema) : 1; }
// Without settings: latitude/longitude, degrees with decimal minutes, and whole metres.
int Formato_Actual() { return Config != nullptr ? int(Config->Coordenadas.Modo_Grados_Min_Seg) : 1; }
int Precision_Actual() { return Config != nullptr ? int(Config->Coordenadas.Precision_Display) : 0; }

// A negative format stands for the configured one, which is why the point texts below pass -1.
int Formato_Efectivo(int format) { return format < 0 ? Formato_Actual() : format; }

// Appends a whole-valued v as an integer of at least width digits (zero-padded); nothing when v
// is not finite. Printed from the double, so no value is narrowed into an integer type.
void Anyade_Entero(DString& out, double v, int width)
{
    if (!std::isfinite(v)) return;
    DString t;
    t.Dsprintf("%0*.0f", width, v + 0.0);  // + 0.0: no "-0"
    out << t;
}

// The whole metre nearest v.
double Redondea(double v) { return std::floor(v + 0.5); }

// The separator text of the tabbed and the spaced forms.
const char* Separador(bool tabs, const char* spaced) { return tabs ? "\t" : spaced; }

bool Tiene_Digito(const char* s)
{
    for (; *s; ++s)
        if (Disdigit(*s)) return true;
    return false;
}

// The zone word and the two numbers of the field form, from words first to first + 2 (an absent
// word counts as empty).
template <class Palabras>
bool Lee_Campos(TPuntoCoord& p, const Palabras& words, int num, int first, int system)
{
    // The count covers the whole list, not the words from first on, so first + 2 can still lie
    // past the end; palabra then gives an empty word instead of indexing there.
    if (num < 3) return false;
    auto palabra = [&](int i) -> CDString { return i >= 0 && i < num ? CDString(words[i]) : CDString(); };
    const CDString zona = palabra(first);
    const CDString w1 = palabra(first + 1);
    const CDString w2 = palabra(first + 2);
    const double a = Valor_Palabra(w1);
    const double b = Valor_Palabra(w2);
    const char* t = w1.c_str();
    // Set_Sistema takes x before y, so an N or S in the first number's word means latitude came
    // first and the two are swapped: "45.5N" and "3.5W" give x = -3.5, y = 45.5. The empty test
    // keeps t + 1 inside the text.
    const bool latitud_primero = t[0] != '\0' && std::strpbrk(t + 1, "NS") != nullptr;
    if (latitud_primero) return p.Set_Sistema(system, zona.c_str(), b, a);
    return p.Set_Sistema(system, zona.c_str(), a, b);
}

}  // namespace

// ---- Angle texts

void Texto_Fraccion(DString& out, double value, int digits, int limit, int& carry)
{
    carry = 0;
    out = "";
    // The negated comparison also turns away NaN. The bounds keep both the whole part and escala
    // (at most 10^9) within an int; a rejected value leaves out empty and carry 0.
    if (!(std::fabs(value) < kMaxGradosPartes) || digits < 0 || digits > 9) return;
    int escala = 1;
    for (int k = 0; k < digits; ++k) escala *= 10;
    int i = static_cast<int>(std::trunc(value));
    // Half a unit is added here and the truncation at the end completes the rounding. With value
    // 59.9996, 3 digits and limit 60, r is 1000.1, so i goes from 59 to 60, meets the limit and
    // the result is "00.000" with carry 1.
    double r = (value - i) * escala + 0.5;
    if (r >= escala) {
        ++i;
        r = 0;
        if (i == limit) {
            carry = 1;
            i = 0;
        }
    }
    out.Dsprintf("%02d.%0*d", i, digits, static_cast<int>(std::trunc(r)));
}

void Partes_Grados(bool latitude, double value, DString& degrees, DString& minutes, DString& seconds,
                   int format)
{
    degrees = "";
    minutes = "";
    seconds = "";
    if (!std::isfinite(value)) return;
    format = Formato_Efectivo(format);
    const double v = std::fabs(value);
    switch (format) {
    case 0:
        degrees.Dsprintf("%0.7f", v);
        return;
    case 3: {
        // Only the longitude needs the sign of value, since the Paris meridian is subtracted
        // before the magnitude is taken; a latitude of 90 degrees gives 100 grads.
        const double g = latitude ? v * kGradosAGrad : (value - kMeridianoParis) * kGradosAGrad;
        degrees.Dsprintf("%.7f", std::fabs(g));
        return;
    }
    case 4:
        degrees.Dsprintf("%.7f", value);
        return;
    case 1:
    case 2:
        break;
    default:
        return;
    }
    // Only formats 1 and 2 get this far. The limit protects the conversion to int, and a larger
    // angle leaves all three texts empty.
    if (v >= kMaxGradosPartes) return;
    int d = static_cast<int>(std::trunc(v));
    const double m = (v - d) * 60;
    int carry = 0;
    if (format == 1) {
        // Minutes that round up to 60 come back as "00.000" and their carry raises the degrees, so
        // "60.000" is never shown.
        Texto_Fraccion(minutes, m, 3, 60, carry);
        d += carry;
    } else {
        // Seconds are rounded first because their carry can run through the minutes into the
        // degrees. For 45.99999 degrees, m is 59.9994 and s is 59.964, which rounds to "00.0" with
        // carry 1; m2 is then 60.9994, so the minutes become "00" and the degrees 46.
        const double s = (m - std::trunc(m)) * 60;
        Texto_Fraccion(seconds, s, 1, 60, carry);
        const double m2 = m + carry;
        if (m2 > 60) {
            minutes = "00";
            ++d;
        } else {
            minutes.Dsprintf("%02d", static_cast<int>(std::trunc(m2)));
        }
    }
    // Latitudes are padded to two digits and longitudes to three, after the carries have been
    // added.
    if (latitude) degrees.Dsprintf("%02d", d);
    else degrees.Dsprintf("%03d", d);
}

void Texto_Grados(bool latitude, DString& out, double value, char letter, int format)
{
    format = Formato_Efectivo(format);
    const double v = std::fabs(value);
    // The sign is rebuilt from the letter, whatever sign value came with, because format 4 and the
    // longitudes of format 3 depend on it.
    const double con_signo = (letter == 'S' || letter == 'W') ? -v : v;
    DString d, m, s;
    Partes_Grados(latitude, con_signo, d, m, s, format);
    switch (format) {
    case 0:
        if (!d.IsEmpty()) out << d << kGrado << letter;
        break;
    case 1:
        if (!d.IsEmpty()) out << d << kGrado << m << "'" << letter;
        break;
    case 2:
        if (!d.IsEmpty()) out << d << kGrado << m << "'" << s << '"' << letter;
        break;
    case 3:
        // The letter of a longitude may differ from the one passed in: longitude 0 with 'E' lies
        // west of Paris and gives "2.5969213gr W".
        out = d;
        if (!d.IsEmpty()) {
            // Grads of longitude count from the Paris meridian, their letter from it too.
            const char l = latitude ? letter : ((con_signo - kMeridianoParis) >= 0 ? 'E' : 'W');
            out << "gr " << l;
        }
        break;
    case 4:
        out = d;
        break;
    default:
        break;
    }
}

// ---- Typed coordinates

bool Lee_Grados(const char* text, bool& latitude, double& value, DString& error)
{
    // A null text is read as empty and so fails for want of a letter. Every failure returns before
    // latitude and value are assigned, so they keep what they held.
    DString t(text != nullptr ? text : "");
    t.Saca_EspaciosTabs_AntesDespues();
    DString limpio;
    bool n = false, s = false, e = false, w = false;
    // The letters are gathered in either case and at any position, then left out of limpio, so
    // "N45 30" and "45 30n" read alike. An E is always the quadrant, never an exponent: "1e5E"
    // leaves "15".
    for (const char* p = t.c_str(); *p; ++p) {
        const char c = static_cast<char>(plat::AsciiUpper(static_cast<unsigned char>(*p)));
        n |= c == 'N';
        s |= c == 'S';
        e |= c == 'E';
        w |= c == 'W';
        if (c != 'N' && c != 'S' && c != 'E' && c != 'W') limpio << c;
    }
    if (!(n || s || e || w)) {
        error = kErrorFormato;
        error << kErrorCuadrante;
        return false;
    }
    // Without this test a lone letter such as "N" would go on to the number reading with no number
    // in it.
    if (!Tiene_Digito(limpio.c_str())) {
        error = kErrorFormato;
        return false;
    }
    // Degrees, minutes and seconds: one word is a decimal number of degrees.
    TPalabrasStr palabras(limpio, kSeparadoresGrados, 3, false);
    const int num = palabras.Num();
    // Parts not typed stay 0, so "45 30" is 45 + 30/60 = 45.5 and a single word is plain decimal
    // degrees.
    double partes[3] = {0, 0, 0};
    for (int k = 0; k < num && k < 3; ++k) partes[k] = Datof(palabras[k], false);
    const double v = partes[0] + partes[1] * kMinutoAGrado + partes[2] * kSegundoAGrado;
    if (!std::isfinite(v)) {
        error = kErrorFormato;
        return false;
    }
    // N or S decides for latitude even if E or W is present too, while either S or W makes the
    // value negative.
    latitude = n || s;
    value = (w || s) ? -v : v;
    return true;
}

// Only capitals count. Taking the magnitude first keeps "-3.5W" at -3.5 instead of turning it
// positive, and the empty test keeps t + 1 inside the word.
double Valor_Palabra(const CDString& word)
{
    const char* t = word.c_str();
    const double v = Datof(t, false);
    if (t[0] != '\0' && std::strpbrk(t + 1, "SW") != nullptr) return -std::fabs(v);
    return v;
}

// ---- TPuntoGrados

char TPuntoGrados::Letra_NS() const { return y >= 0 ? 'N' : 'S'; }

// Zero counts as east, just as a latitude of 0 counts as north.
char TPuntoGrados::Letra_EW() const { return x >= 0 ? 'E' : 'W'; }

double TPuntoGrados::Minutos_Lat() const
{
    // The whole degrees are taken off after scaling to minutes: 45.5 gives 2730 - 2700 = 30. The
    // sign is dropped, as Letra_NS carries it.
    const double a = std::fabs(y);
    return a * 60 - std::trunc(a) * 60;
}

double TPuntoGrados::Minutos_Lon() const
{
    const double a = std::fabs(x);
    return a * 60 - std::trunc(a) * 60;
}

void TPuntoGrados::Texto_Lat(DString& out, int format) const
{
    // Texto_Grados replaces its output in formats 3 and 4, so the angle is built in a local text
    // and then appended; otherwise Texto would lose the latitude when it adds the longitude.
    DString t;
    Texto_Grados(true, t, std::fabs(y), Letra_NS(), format);
    out << t;
}

void TPuntoGrados::Texto_Lon(DString& out, int format) const
{
    DString t;
    Texto_Grados(false, t, std::fabs(x), Letra_EW(), format);
    out << t;
}

void TPuntoGrados::Texto(DString& out, bool tabs, int format) const
{
    Texto_Lat(out, format);
    out << (tabs ? '\t' : ' ');
    Texto_Lon(out, format);
}

void TPuntoGrados::Texto_IGC(DString& out) const
{
    out = "";
    // Outside these ranges, or with NaN, the text stays empty; larger degrees would not fit the
    // fixed columns that Set_IGC reads.
    if (!(std::fabs(y) <= 90 && std::fabs(x) <= 180)) return;
    // Whole degrees, whole minutes and thousandths of a minute, cut (not rounded); a minute
    // that reaches 60 goes into the degrees.
    auto partes = [](double v, double minutos, int& d, int& m, int& mil) {
        d = static_cast<int>(std::trunc(std::fabs(v)));
        // The small addition lifts a value that floating point left just under a whole thousandth,
        // so 29.9999999999 minutes gives 30000 and not 29999. It can also lift 59.9999995 to
        // 60000, hence the step into the degrees below.
        const int64_t t = static_cast<int64_t>(std::trunc(minutos * 1000 + 0.001));
        m = static_cast<int>(t / 1000);
        mil = static_cast<int>(t % 1000);
        if (m >= 60) {
            m -= 60;
            ++d;
        }
    };
    int dy, my, ky, dx, mx, kx;
    partes(y, Minutos_Lat(), dy, my, ky);
    partes(x, Minutos_Lon(), dx, mx, kx);
    // Seven digits and a letter, then eight digits and a letter: latitude 45.5 and longitude -3.25
    // give "4530000N00315000W".
    out.Dsprintf("%02d%02d%03d%c%03d%02d%03d%c", dy, my, ky, Letra_NS(), dx, mx, kx, Letra_EW());
}

bool TPuntoGrados::Set_IGC(const char* text)
{
    if (text == nullptr) return false;
    int cifras[17];
    // The end of the text is tested before anything else at each position, so a short text is
    // never read past its end. Positions 7 and 16 hold the letters and leave their cifras unset;
    // numero must not span them. Characters after the 17th are ignored.
    for (int k = 0; k < 17; ++k) {
        if (text[k] == '\0') return false;
        if (k == 7 || k == 16) continue;
        if (!Disdigit(text[k])) return false;
        cifras[k] = text[k] - '0';
    }
    auto numero = [&](int from, int to) {
        int v = 0;
        for (int k = from; k <= to; ++k) v = v * 10 + cifras[k];
        return v;
    };
    // The five minute digits are thousandths of a minute, 60000 to the degree: "4530000" gives
    // 30000 / 60000 + 45 = 45.5.
    const double lat = numero(2, 6) / 60000.0 + numero(0, 1);
    const double lon = numero(11, 15) / 60000.0 + numero(8, 10);
    // Any letter other than 'N' counts as south, and any other than 'E' as west. The point is
    // changed only here, once all the digits have passed.
    y = text[7] == 'N' ? lat : -lat;
    x = text[16] == 'E' ? lon : -lon;
    return true;
}

// ---- TPuntoUTM

void TPuntoUTM::Texto_X(DString& out) const
{
    if (!std::isfinite(x)) return;
    // Precision 2 shows centimetres; every other setting shows the nearest whole metre.
    if (Precision_Actual() == 2) {
        DString t;
        t.Dsprintf("%.2f", x);
        out << t;
    } else {
        Anyade_Entero(out, Redondea(x), 1);
    }
}

void TPuntoUTM::Texto_Y(DString& out) const
{
    if (!std::isfinite(y)) return;
    if (Precision_Actual() == 2) {
        DString t;
        t.Dsprintf("%.2f", y);
        out << t;
    } else {
        Anyade_Entero(out, Redondea(y), 1);
    }
}

bool TPuntoUTM::Set_Textos(const DString& tx, const DString& ty, int zone, char hemisphere)
{
    x = Datof(tx, false);
    y = Datof(ty, false);
    zona.huso = static_cast<int8_t>(zone);
    zona.Set_Banda_Hemisferio(hemisphere);
    return true;
}

bool TPuntoUTM::Set_Textos_Validados(const DString& tx, const DString& ty, const char* zone, DString& error)
{
    // The point is filled before it is checked, so after a false result it holds the rejected
    // values. The zone is reset first so that nothing of the former one remains.
    x = Datof(tx, false);
    y = Datof(ty, false);
    zona = TZonaUTM();
    zona.Set(zone);
    if (zona.banda < 'A' || zona.banda > 'Z' || zona.huso < 1 || zona.huso > 60) {
        error = kErrorZona;
        return false;
    }
    // The zone has to pass first, because its band decides the false northing from which y is
    // measured. Like the easting test below, the comparison is negated so that NaN fails.
    const double fn = zona.Es_Sur() ? kFalsoNorteSur : 0;
    if (!(std::fabs(y - fn) <= kMaxNorteUTM)) {
        error = kErrorY;
        error << "(" << y << ")";
        return false;
    }
    if (!(x >= kMinEsteTecleado && x <= kMaxEsteTecleado)) {
        error = kErrorX;
        return false;
    }
    return true;
}

// ---- TPuntoCoord

void TPuntoCoord::Texto(DString& out, bool tabs) const { Texto_Sistema(Sistema_Actual(), out, tabs); }

void TPuntoCoord::Texto_Sistema(int system, DString& out, bool tabs) const
{
    // System 0 is UTM, 1 is latitude/longitude, and any other number is looked up in the
    // projection list. An undefined point, or one that A_UTM cannot convert, leaves the text
    // empty.
    out = "";
    if (!Definido()) return;
    if (system == 0) {
        TPuntoUTM u;
        if (!A_UTM(u, -1)) return;
        out = u.zona.Texto();
        out << Separador(tabs, "  x=");
        u.Texto_X(out);
        out << Separador(tabs, "  y=");
        u.Texto_Y(out);
        return;
    }
    if (system == 1) {
        TPuntoGrados g;
        A_Grados(g);
        g.Texto(out, tabs, -1);
        return;
    }
    // The conversion works on a copy, so this const point stays as it is.
    TPuntoProy p(*this);
    TProyeccionVirtual* proy = Lista_Proyecciones != nullptr ? Lista_Proyecciones->Busca_Tipo(system) : nullptr;
    TPuntoProyZona ref;
    // The order matters: the projection must exist, and p must already be converted, before its x
    // and y are passed on as projected coordinates.
    if (proy == nullptr || !p.Cambia_Tipo(system, true, -1) ||
        !proy->Proy_a_Referencia(vector3D(p.x, p.y, p.altitud), ref)) {
        out = "---";
        return;
    }
    if (!ref.zona.IsEmpty()) out << ref.zona << Separador(tabs, "  ");
    if (!tabs) out << "x=";
    // Projected coordinates are shown in whole metres whatever the display precision.
    Anyade_Entero(out, Redondea(ref.x), 1);
    out << Separador(tabs, "  y=");
    Anyade_Entero(out, Redondea(ref.y), 1);
}

void TPuntoCoord::Texto_X(DString& out) const
{
    // Every system but UTM, projections included, shows the longitude here and the latitude in
    // Texto_Y.
    if (Sistema_Actual() != 0) {
        TPuntoGrados g;
        A_Grados(g);
        g.Texto_Lon(out, -1);
        return;
    }
    TPuntoUTM u;
    if (!A_UTM(u, -1)) return;
    DString t;
    t.Dsprintf("%02d  ", int(u.zona.huso));
    out << t;
    // The easting is cut, not rounded as in TPuntoUTM::Texto_X: 500123.9 in zone 30 gives "30
    // 500123".
    Anyade_Entero(out, std::trunc(u.x), 6);
}

void TPuntoCoord::Texto_Y(DString& out) const
{
    if (Sistema_Actual() != 0) {
        TPuntoGrados g;
        A_Grados(g);
        g.Texto_Lat(out, -1);
        return;
    }
    // The UTM form replaces the text in out, while the latitude above is appended to it.
    out = "";
    TPuntoUTM u;
    if (!A_UTM(u, -1)) return;
    Anyade_Entero(out, std::trunc(u.y), 7);
}

void TPuntoCoord::Graba_Texto(DString& out, const char* separator, int system) const
{
    DString zona;
    double x = 0, y = 0;
    // When the point cannot be given in the system, nothing is appended, not even separators.
    if (!Get_Sistema(system, zona, x, y)) return;
    // Only the first character of separator is used; null or empty means a blank.
    const char sep = (separator != nullptr && separator[0] != '\0') ? separator[0] : ' ';
    DString t;
    // The precision is set on a local text, so the number formatting of the caller's out is not
    // altered.
    t.SetPrecision_Floats(system == 1 ? 8 : 1);
    if (system == 1) {
        // Latitude goes first here but x goes first in other systems; the N or S after the number
        // is what lets Lee_Campos put the pair back in order.
        t << std::fabs(y) << kGrado << (y >= 0 ? 'N' : 'S') << sep << std::fabs(x) << kGrado << (x >= 0 ? 'E' : 'W');
    } else {
        t << x << sep << y;
    }
    out << zona << sep << t;
}

bool TPuntoCoord::Set_Palabras(const TPalabrasStr& words, int first, int system)
{
    // Both overloads share Lee_Campos, so the two kinds of word list follow the same rules.
    return Lee_Campos(*this, words, words.Num(), first, system);
}

bool TPuntoCoord::Set_Palabras(const VecDString& words, int first, int system)
{
    return Lee_Campos(*this, words, words.Num(), first, system);
}

bool TPuntoCoord::Set_Texto(const char* text, const char* separators, int system)
{
    // A null text is treated as empty; too few words make Set_Palabras return false.
    DString t(text != nullptr ? text : "");
    TPalabrasStr palabras(t, separators, 3, false);
    return Set_Palabras(palabras, 0, system);
}
