/*
 * Reads and writes NMEA sentences. Lee cuts a line into fields and checks its checksum; the reader
 * of each sentence type then takes its values from those fields, so it works on whatever the last
 * Lee left. Field 0 is the address, and the data starts at field 1. Knots are stored as metres per
 * second, feet as metres and Celsius as kelvin. For output the Genera_ methods put fields into
 * Campos_Salida, and Genera_Sentencia joins them and adds the checksum.
 */
#include "gps/TMensajeNMEA.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "data/Baliza.h"
#include "geodesy/TDatum.h"
#include "geodesy/TPuntoCoord.h"
#include "geodesy/TextosCoord.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"

namespace {

constexpr double kNudoMs = 1852.0 / 3600.0;  // one knot in m/s
constexpr double kPieMetros = 0.3048;        // one foot in metres
constexpr double kGradoRad = M_PI / 180.0;
constexpr double kCeroCelsius = 273.15;      // 0 degrees Celsius in kelvin
constexpr char kErrorDolar[] = "Wrong NMEA message. ($ symbol not found)";
constexpr char kErrorChecksum[] = "Error in NMEA message in checksum section";
// Digits of a minute fraction that are read; more lie below a double's precision.
constexpr int kMaxCifrasFraccion = 15;
// The altitude of a position without one.
constexpr float kSinAltitud = -9999;

// The number of a field; 0 for an empty or unreadable one, and for one that reads as no finite
// number.
double Numero(const char* campo)
{
    const double v = CDString(campo).atof(false);
    return std::isfinite(v) ? v : 0.0;
}

// A value for a field the record keeps as a float: sin_valor when a float cannot hold it.
float Real(double v, float sin_valor = 0.0f)
{
    // Casting a double that is out of a float's range is undefined, hence the test first. A NaN
    // fails the comparison as well and gives sin_valor.
    return std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v) : sin_valor;
}

int Entero(const char* campo)
{
    return CDString(campo).atoi();
}

// The decimal number of the characters [from, from + n) of text; false when one is no digit.
bool Digitos(const char* text, int from, int n, int& out)
{
    out = 0;
    for (int i = from; i < from + n; ++i) {
        // A text that ends early gives false too, since its terminator is no digit. The callers
        // here ask for at most 5 digits, so out cannot overflow.
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// The fraction that the digits at text stand for after a decimal point, up to the first other
// character.
double Fraccion(const char* text)
{
    double cifras = 0, escala = 1;
    for (int i = 0; i < kMaxCifrasFraccion && text[i] >= '0' && text[i] <= '9'; ++i) {
        // "345" becomes 345 / 1000 = 0.345. Up to 15 digits both numbers are exact in a double, so
        // only the one division rounds. No digit at all gives 0 / 1 = 0.
        cifras = cifras * 10 + (text[i] - '0');
        escala *= 10;
    }
    return cifras / escala;
}

// Accepts the letter in either case; an empty field does not match.
bool Empieza_Por(const char* campo, char mayuscula)
{
    return campo[0] == mayuscula || campo[0] == std::tolower(static_cast<unsigned char>(mayuscula));
}

// The receiver datum of the port record; -1 (no shift) without a record.
int Datum_Receptor(const TConfigPuerto* puerto)
{
    return puerto ? puerto->Datum : -1;
}

// An angle field in degrees read as radians in 0..2 pi, turned negative first when the side
// field begins with "L" (a wind from the left).
float Angulo_Viento(const char* angulo, const char* lado)
{
    double a = Numero(angulo) * kGradoRad;
    if (lado[0] == 'L') a = -a;
    // 30 degrees from the left become -30 and then 330, in radians.
    if (a < 0) a += 2 * M_PI;
    return Real(a);
}

}  // namespace

TMensajeNMEA::TMensajeNMEA() : Campos_Salida(20, 20) {}

// Adds the address, such as GPWPL for "WPL", as the next output field. Campos_Salida must be empty
// at this point for the address to come first.
void TMensajeNMEA::TMensajeNMEA_GP(const char* tipo)
{
    Tipo = tipo;
    Campos_Salida.Insert(DString("GP") + tipo);
}

void TMensajeNMEA::TMensajeNMEA_PBR(const char* tipo)
{
    Tipo = tipo;
    Campos_Salida.Insert(DString("PBR") + tipo);
}

// A field that is not there reads as an empty text, never as null, so the readers can take its
// first character or its length without a check. The pointer is into Campos and must not be kept
// across the next Lee.
const char* TMensajeNMEA::Campo(int n) const
{
    return n >= 0 && n < Campos.Num() ? Campos[n].c_str() : "";
}

// XOR of the characters, the NMEA checksum: "GP" gives 0x47 ^ 0x50 = 0x17. A negative count means
// the whole text, and a terminator ends it early in either case.
int32_t TMensajeNMEA::Checksum(const char* text, int count)
{
    if (!text) return 0;
    const size_t n = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
    uint8_t x = 0;
    for (size_t i = 0; i < n && text[i]; ++i) x ^= static_cast<uint8_t>(text[i]);
    return x;
}

// Fails only for a line without "$" or with an asterisk that does not close a body with two
// characters. A missing or wrong checksum still returns true, with Checksum_Valido false, so a
// caller that insists on the checksum must look at that flag. Building the error also logs it.
bool TMensajeNMEA::Lee(const char* linea, TErrorPr& error)
{
    Campos.Vacia();
    const char* dolar = linea ? std::strchr(linea, '$') : nullptr;
    if (!dolar) {
        error = TErrorPr(1, kErrorDolar, linea ? linea : "");
        return false;
    }
    // Whatever comes before the "$", such as the tail of a sentence cut short, is dropped.
    Texto = dolar + 1;
    const char* texto = Texto.c_str();
    // The sentence ends at the first CR or LF, whichever comes first; without either, at the end
    // of the text.
    size_t largo = std::strcspn(texto, "\r");
    largo = std::min(largo, std::strcspn(texto, "\n"));
    Texto_Checksum = "";
    const char* asterisco = static_cast<const char*>(std::memchr(texto, '*', largo));
    if (asterisco && asterisco > texto) {
        // Takes at most two characters, and fewer when the line ends before them: "*4" leaves one
        // and is refused further down.
        Texto_Checksum.strncpy(asterisco + 1, std::min<int>(2, static_cast<int>(texto + largo - asterisco - 1)));
        largo = static_cast<size_t>(asterisco - texto);
    }
    // The split works on a copy that stops before the asterisk, so the last field carries no
    // checksum and Texto stays whole for the records that keep it.
    Texto_Trabajo.strncpy(texto, static_cast<int>(largo));
    campos_texto = Texto_Trabajo;
    Campos.Lee(campos_texto, ",", 0, true);
    Direccion = Campos[0];
    // Drops the two letters of the talker: "GPGGA" gives "GGA". An address under 4 characters is
    // kept whole.
    Tipo = Direccion.strlen() >= 4 ? DString(Direccion.c_str() + 2) : Direccion;
    Checksum_Valido = false;
    if (!asterisco) return true;
    if (asterisco > texto && Texto_Checksum.strlen() == 2) {
        const char* hex = Texto_Checksum.c_str();
        // A checksum that is no hexadecimal number matches nothing.
        if (!std::isxdigit(static_cast<unsigned char>(hex[0])) || !std::isxdigit(static_cast<unsigned char>(hex[1]))) {
            return true;
        }
        Checksum_Calculado = Checksum(texto, static_cast<int>(asterisco - texto));
        Checksum_Valido = CDString(hex).ahextoi() == Checksum_Calculado;
        return true;
    }
    error = TErrorPr(1, kErrorChecksum, linea);
    return false;
}

// Reads degrees and minutes written together, the last two digits before the point being minutes:
// "4130.500" gives n = 4130, 41 degrees and 30.5 minutes, so 41.50833. The point is required, with
// 1 to 5 digits before it. On failure grados is not touched.
bool TMensajeNMEA::Lee_Coordenada(const char* valor, const char* hemisferio, double& grados)
{
    const char* punto = valor ? std::strchr(valor, '.') : nullptr;
    if (!punto) return false;
    int n = 0;
    const int cifras = static_cast<int>(punto - valor);
    if (cifras == 0 || cifras > 5 || !Digitos(valor, 0, cifras, n)) return false;
    const int g = n / 100;
    const double minutos = (n - 100 * g) + Fraccion(punto + 1);
    double v = g + minutos / 60.0;
    if (hemisferio && (hemisferio[0] == 'S' || hemisferio[0] == 'W')) v = -v;
    grados = v;
    return true;
}

// Writes the position only when both coordinates have been read and lie in range, so a failure
// leaves the old one whole. The altitude is the caller's to set.
bool TMensajeNMEA::Lee_Posicion(const char* lat, const char* ns, const char* lon, const char* ew,
                                TPuntoCoord& position, int datum)
{
    double la = 0, lo = 0;
    if (!Lee_Coordenada(lat, ns, la) || !Lee_Coordenada(lon, ew, lo)) return false;
    // A coordinate off the globe is no position.
    if (std::fabs(la) > 90 || std::fabs(lo) > 180) return false;
    position.latitud = la;
    position.longitud = lo;
    // A datum of 0 or more is shifted from the receiver's to the internal -1, the opposite way to
    // Texto_Posicion; a negative one means no shift.
    if (datum >= 0) position.Cambia_Datum(datum, -1);
    return true;
}

void TMensajeNMEA::Texto_Posicion(const TPuntoCoord& position, DString& lat, char& ns, DString& lon, char& ew,
                                  int datum, int decimales)
{
    // The shift is made on this copy, so the caller's position stays as it is. Here x is the
    // longitude and y the latitude.
    TPuntoGrados g;
    g.x = position.longitud;
    g.y = position.latitud;
    DString error;
    if (datum >= 0) Transforma_Grados_Datum(g, -1, datum, error);
    Texto_Coordenada(g.y, lat, ns, true, decimales);
    Texto_Coordenada(g.x, lon, ew, false, decimales);
}

void TMensajeNMEA::Texto_Coordenada(double grados, DString& out, char& letra, bool latitud, int decimales)
{
    if (decimales < 0) decimales = 3;
    if (decimales > 9) decimales = 9;
    // The letter carries the sign, and the digits are made from the absolute value.
    letra = grados < 0 ? (latitud ? 'S' : 'W') : (latitud ? 'N' : 'E');
    const double a = std::fabs(grados);
    int g = static_cast<int>(a);
    DString minutos;
    int arrastre = 0;
    // Minutes that round up to 60 come back as 00 with a carry for the degrees: 41 degrees 59.9999
    // minutes at 3 decimals become 42 degrees 00.000.
    Texto_Fraccion(minutos, (a - g) * 60.0, decimales, 60, arrastre);
    out = "";
    out.Dsprintf(latitud ? "%02d" : "%03d", g + arrastre);
    out += minutos;
}

// Reads hhmmss with an optional fraction, so "123519.25" is 12:35:19.25. An empty time gives the
// present time and counts as read. Without a date field the date already in hora stays. On failure
// hora is unchanged, because the new values are gathered in a copy first.
bool TMensajeNMEA::Lee_Hora(TTempsUTC& hora, const char* campo_hora, const char* campo_fecha)
{
    if (!campo_hora || !*campo_hora) {
        hora.Set_Ahora();
        return true;
    }
    int h = 0, mi = 0;
    if (std::strlen(campo_hora) < 6 || !Digitos(campo_hora, 0, 2, h) || !Digitos(campo_hora, 2, 2, mi)) return false;
    const double s = Numero(campo_hora + 4);
    // Seconds go up to just under 61, which lets a leap second through.
    if (h > 23 || mi > 59 || s < 0 || s >= 61) return false;
    TTempsUTC nueva = hora;
    if (campo_fecha && *campo_fecha) {
        int d = 0, mo = 0, y = 0;
        const int largo = static_cast<int>(std::strlen(campo_fecha));
        if (largo < 6 || largo > 8 || !Digitos(campo_fecha, 0, 2, d) || !Digitos(campo_fecha, 2, 2, mo) ||
            !Digitos(campo_fecha, 4, largo - 4, y))
            return false;
        if (d < 1 || d > 31 || mo < 1 || mo > 12) return false;
        nueva.day = d;
        nueva.month = mo;
        nueva.year = 2000 + y;
    }
    nueva.hour = h;
    nueva.minute = mi;
    nueva.seconds = Real(s);
    hora = nueva;
    return true;
}

void TMensajeNMEA::Texto_Hora(const TTempsUTC& hora, DString& out)
{
    out = "";
    // Two digits each for hour and minute, then seconds padded to six characters: 9:05:07.5 gives
    // "090507.500".
    out.Dsprintf("%02d%02d%06.3f", hora.hour, hora.minute, static_cast<double>(hora.seconds));
}

// A polynomial of degree 6 in the scaled pressure, limited to -300..9999. At 260 hPa t is 0 and
// the sum is 10107, which is cut to 9999; at 1051 hPa t is 1 and the sum is -310, which is raised
// to -300.
double Altitud_Presion(double hpa)
{
    const float t = Real((hpa - 260) / 791);
    const double primero = Real(3746 * t);
    const double h = (((((primero - 15261) * t + 26848) * t - 28086) * t + 21997) * t - 19661) * t + 10107;
    // Written as a negated comparison so that a NaN ends here as well.
    if (!(h <= 9999)) return 9999;
    if (h < -300) return -300;
    return h;
}

// Returns true also for a sentence without a fix: Fix is then false and the position keeps its old
// value. False means too few fields or a position that cannot be read.
bool TMensajeNMEA::Lee_GGA(TDatosGPSActual& record, const TConfigPuerto* puerto)
{
    const int n = Num_Campos();
    if (n < 7) return false;
    // The sentence has no date and Lee_Hora keeps the one in the record, so an unset time is first
    // filled from the clock.
    if (record.Hora.is_NULL()) record.Hora.Set_Ahora();
    record.Texto_Posicion = Texto;
    Lee_Hora(record.Hora, Campo(1), nullptr);
    const DString calidad = Campo(6);
    record.Fix = calidad != "0";
    record.DGPS = calidad == "2";
    if (n > 7) record.Satelites = Entero(Campo(7));
    if (!record.Fix || std::strlen(Campo(2)) <= 2) {
        record.Fix = false;
        return true;
    }
    if (!Lee_Posicion(Campo(2), Campo(3), Campo(4), Campo(5), record.Posicion, Datum_Receptor(puerto))) return false;
    record.Posicion.altitud = kSinAltitud;
    if (n > 10) {
        record.HDOP = Real(Numero(Campo(8)));
        double a = Numero(Campo(9));
        // An altitude of practically zero counts as not given, and the mark for no altitude set
        // above stays.
        if (std::fabs(a) >= 0.001) {
            double g = Numero(Campo(11));
            // The unit letter of the altitude is applied to the geoid separation too, so both are
            // in metres before they are combined.
            if (Empieza_Por(Campo(10), 'F')) {
                a *= kPieMetros;
                g *= kPieMetros;
            }
            double altitud = (puerto ? puerto->Campo7 : 0.0) + a;
            // The record's flag asks for the geoid separation to be taken off.
            if (puerto && puerto->Activo) {
                // A separation that is missing or zero is worked out from the position. With
                // altitude 100, separation 50 and Campo7 at 0 the record gets 50.
                if (std::fabs(g) < 0.001) g = Altura_Geoide(record.Posicion);
                altitud -= g;
            }
            record.Posicion.altitud = Real(altitud, kSinAltitud);
        }
    }
    record.Fix = true;
    return true;
}

bool TMensajeNMEA::Lee_RMC(TDatosGPSActual& record, const TConfigPuerto* puerto)
{
    const int n = Num_Campos();
    if (n < 7) return false;
    record.Texto_Posicion = Texto;
    // With a date field the sentence sets the full date; without one the clock gives it first and
    // the sentence only the time of day.
    if (n > 9) {
        Lee_Hora(record.Hora, Campo(1), Campo(9));
    } else {
        record.Hora.Set_Ahora();
        Lee_Hora(record.Hora, Campo(1), nullptr);
    }
    record.Fix = DString(Campo(2)) == "A";
    if (record.Fix && std::strlen(Campo(3)) > 2) {
        if (!Lee_Posicion(Campo(3), Campo(4), Campo(5), Campo(6), record.Posicion, Datum_Receptor(puerto)))
            return false;
        // This sentence carries no altitude, so one from an earlier sentence must not stay beside
        // the new position.
        record.Posicion.altitud = kSinAltitud;
        record.Fix = true;
    } else {
        record.Fix = false;
    }
    if (n > 7) record.Velocidad = Real(Numero(Campo(7)) * kNudoMs);
    if (n > 8) record.Rumbo = Real(Numero(Campo(8)) * kGradoRad);
    if (n > 11) {
        double v = Numero(Campo(10));
        // West counts as negative: course 90 with a variation of 3 W gives a corrected course of
        // 87 degrees, stored in radians. When the variation fields are missing, -1 marks it as
        // unknown.
        if (Empieza_Por(Campo(11), 'W')) v = -v;
        record.Rumbo_Corregido = Real(v * kGradoRad + record.Rumbo);
    } else {
        record.Rumbo_Corregido = -1;
    }
    return true;
}

bool TMensajeNMEA::Lee_GLL(TDatosGPSActual& record, const TConfigPuerto* puerto)
{
    const int n = Num_Campos();
    if (n < 5) return false;
    record.Texto_Posicion = Texto;
    // The status field is optional. Without it Fix keeps the value the record had, and that
    // decides whether the position is read.
    if (n > 6) record.Fix = Empieza_Por(Campo(6), 'A');
    if (record.Fix && std::strlen(Campo(1)) > 2) {
        if (!Lee_Posicion(Campo(1), Campo(2), Campo(3), Campo(4), record.Posicion, Datum_Receptor(puerto)))
            return false;
        record.Fix = true;
        record.Posicion.altitud = kSinAltitud;
    } else {
        record.Fix = false;
    }
    record.Hora.Set_Ahora();
    // The record always gets the present time, but it is marked valid only when field 5 holds a
    // time that could be read.
    record.Hora_Valida = false;
    if (n >= 6 && *Campo(5)) record.Hora_Valida = Lee_Hora(record.Hora, Campo(5), nullptr);
    return true;
}

// Adds field 11 to field 9, each converted by its own unit letter: 100 M and 50 M give 150.
double TMensajeNMEA::Altitud_GGAM() const
{
    double a = Numero(Campo(9));
    if (Empieza_Por(Campo(10), 'F')) a *= kPieMetros;
    double g = Numero(Campo(11));
    if (Empieza_Por(Campo(12), 'F')) g *= kPieMetros;
    return a + g;
}

bool TMensajeNMEA::Lee_GGAM(TDatosGPSActual& record, const TConfigPuerto* puerto)
{
    const int n = Num_Campos();
    if (n < 13) return false;
    // Without a configuration the checksum is required.
    const bool exige_suma = !Config || static_cast<bool>(Config->TiempoReal.Use_Checksum_NMEA);
    if (!Checksum_Valido && exige_suma) return false;
    record.Hora.Set_Ahora();
    record.Texto_Posicion = Texto;
    Lee_Hora(record.Hora, Campo(1), nullptr);
    record.Fix = DString(Campo(6)) != "0";
    record.Estado = 1;
    record.Satelites = Entero(Campo(7));
    if (!record.Fix || std::strlen(Campo(2)) <= 2) {
        record.Fix = false;
        // Here -1 stands for an unknown speed or course, the same value that Genera_GGA writes out
        // for them.
        record.Velocidad = -1;
        record.Rumbo = -1;
        return true;
    }
    if (!Lee_Posicion(Campo(2), Campo(3), Campo(4), Campo(5), record.Posicion, Datum_Receptor(puerto))) return false;
    record.HDOP = Real(Numero(Campo(8)));
    record.Posicion.altitud = Real(Altitud_GGAM(), kSinAltitud);
    record.Fix = true;
    // Speed (knots) and course (degrees) are converted as they are read, so that a record
    // keeping the values of an earlier sentence is not converted twice.
    if (n > 15 && *Campo(15)) {
        const double v = Numero(Campo(15));
        // A value below -0.5 is the sender's mark for unknown and is stored as it came; converted,
        // -1 would turn into about -0.51. The course below follows the same rule.
        record.Velocidad = Real(v >= -0.5 ? v * kNudoMs : v);
    }
    if (n > 16 && *Campo(16)) {
        const double r = Numero(Campo(16));
        record.Rumbo = Real(r >= -0.5 ? r * kGradoRad : r);
    }
    // From here on an empty field leaves what the record had from earlier sentences.
    if (n > 17 && *Campo(17)) record.Nombre_Movil = Campo(17);
    if (n > 18 && *Campo(18)) record.Texto_Extra1 = Campo(18);
    if (n > 19 && *Campo(19)) record.Hora.Set_Ahora();
    if (n > 20 && *Campo(20)) record.Texto_Extra2 = Campo(20);
    return true;
}

bool TMensajeNMEA::Lee_WPL(TPuntoCoord& position, DString& nombre, const TConfigPuerto* puerto)
{
    if (Num_Campos() < 6) return false;
    if (!Lee_Posicion(Campo(1), Campo(2), Campo(3), Campo(4), position, Datum_Receptor(puerto))) return false;
    nombre = Campo(5);
    return true;
}

bool TMensajeNMEA::Lee_WPL_Dato(TDatosGPSActual& record, const TConfigPuerto* puerto)
{
    record.Fix = Lee_WPL(record.Posicion, record.Nombre_Movil, puerto);
    // The name is kept even when the position could not be read, as Lee_WPL sets it only after a
    // good position.
    if (!record.Fix && Num_Campos() >= 6) record.Nombre_Movil = Campo(5);
    record.Hora.Set_Ahora();
    return record.Fix;
}

bool TMensajeNMEA::Lee_VTG(TDatosGPSActual& record)
{
    if (Num_Campos() < 7) return false;
    record.Velocidad = Real(Numero(Campo(5)) * kNudoMs);
    record.Rumbo = Real(Numero(Campo(1)) * kGradoRad);
    return true;
}

bool TMensajeNMEA::Lee_HDT(TDatosGPSActual& record)
{
    // A sentence that is too short clears the flag but leaves the old value, so readers must look
    // at the flag first. Lee_MTW and Lee_VHW work the same way.
    record.Hay_Rumbo_Verdadero = Num_Campos() >= 3;
    if (record.Hay_Rumbo_Verdadero) record.Rumbo_Verdadero = Real(Numero(Campo(1)) * kGradoRad);
    return record.Hay_Rumbo_Verdadero;
}

bool TMensajeNMEA::Lee_Viento(TDatosGPSActual& record)
{
    const bool leido = Num_Campos() >= 5;
    const float angulo = leido ? Angulo_Viento(Campo(1), Campo(2)) : 0;
    // This may be read before the length is checked, since a missing field counts as 0.
    const float velocidad = Real(Numero(Campo(3)) * kNudoMs);
    // A VWT sentence fills the Viento_ fields; any other type fills the relative ones, each set
    // with its own flag.
    if (Tipo == "VWT") {
        record.Hay_Viento = leido;
        if (!leido) return false;
        record.Viento_Direccion = angulo;
        record.Viento_Velocidad = velocidad;
    } else {
        record.Hay_Viento_Relativo = leido;
        if (!leido) return false;
        record.Viento_Relativo_Angulo = angulo;
        record.Viento_Relativo_Velocidad = velocidad;
    }
    return true;
}

bool TMensajeNMEA::Lee_MTW(TDatosGPSActual& record)
{
    record.Hay_Temperatura_Agua = Num_Campos() >= 3;
    if (record.Hay_Temperatura_Agua) record.Temperatura_Agua = Real(Numero(Campo(1)) + kCeroCelsius);
    return record.Hay_Temperatura_Agua;
}

bool TMensajeNMEA::Lee_VHW(TDatosGPSActual& record)
{
    record.Hay_Velocidad_Agua = Num_Campos() >= 7;
    if (record.Hay_Velocidad_Agua) record.Velocidad_Agua = Real(Numero(Campo(5)) * kNudoMs);
    return record.Hay_Velocidad_Agua;
}

bool TMensajeNMEA::Lee_DBT(double& profundidad) const
{
    if (Num_Campos() < 3) return false;
    profundidad = Numero(Campo(1));
    // 10 with "f" becomes 3.048 metres.
    if (Empieza_Por(Campo(2), 'F')) profundidad *= kPieMetros;
    return true;
}

bool TMensajeNMEA::Lee_D(TDatosGPSActual& record)
{
    if (Num_Campos() < 13) return false;
    // Field i read into value when it is given; the result is whether it was.
    const auto lee = [this](int i, float& valor, double factor, double suma) {
        if (!*Campo(i)) return false;
        valor = Real(Numero(Campo(i)) * factor + suma);
        return true;
    };
    // Field 1 counts in tenths: 25 gives 2.5.
    record.Hay_Vario = lee(1, record.Vario, 0.1, 0);
    record.Hay_Altitud_Baro = *Campo(2) != 0;
    // The field is in pascals and the formula takes hPa: 101325 becomes 1013.25.
    if (record.Hay_Altitud_Baro) record.Altitud_Baro = Real(Altitud_Presion(Numero(Campo(2)) * 0.01));
    record.Valor_Instrumento1 = Real(Numero(Campo(3)));
    record.Hay_Velocidad_Aire = lee(4, record.Velocidad_Aire, 1, 0);
    record.Hay_Temperatura = lee(5, record.Temperatura, 1, kCeroCelsius);
    record.Valor_Instrumento2 = Real(Numero(Campo(6)));
    record.Valor_Instrumento3 = Real(Numero(Campo(7)) / 3.6);
    record.Valor_Instrumento4 = Real(Numero(Campo(8)));
    // Dividing by 3.6 turns km/h into m/s: 36 becomes 10.
    record.Hay_Viento = lee(9, record.Viento_Velocidad, 1 / 3.6, 0);
    if (record.Hay_Viento) record.Viento_Direccion = Real(Numero(Campo(10)));
    record.Hay_Instrumento6 = lee(12, record.Valor_Instrumento6, 1 / 3.6, 0);
    return true;
}

bool TMensajeNMEA::Lee_D_Vario(TDatosGPSActual& record)
{
    if (Num_Campos() < 2) return false;
    record.Hay_Vario = *Campo(1) != 0;
    if (record.Hay_Vario) record.Vario = Real(Numero(Campo(1)) * 0.1);
    return record.Hay_Vario;
}

bool TMensajeNMEA::Lee_VABD(TDatosGPSActual& record)
{
    const int n = Num_Campos();
    if (n < 13) return false;
    // Only the altitude of the position is written; latitude and longitude stay from earlier
    // sentences.
    record.Posicion.altitud = Real(Numero(Campo(1)));
    record.Altitud_Baro = Real(Numero(Campo(3)));
    record.Vario = Real(Numero(Campo(5)));
    record.Velocidad_Aire = Real(Numero(Campo(9)));
    record.Temperatura = Real(Numero(Campo(11)) + kCeroCelsius);
    if (n > 13) {
        record.Valor_Instrumento5 = Real(Numero(Campo(13)));
        record.Hay_Instrumento5 = true;
    }
    // The flags are set together without a look at the single fields, so an empty field counts as
    // a reading of 0.
    record.Hay_Vario = record.Hay_Altitud_Baro = record.Hay_Velocidad_Aire = record.Hay_Temperatura = true;
    return true;
}

// Without a configuration or a chosen sentence every type passes; otherwise only the chosen one
// does.
bool TMensajeNMEA::Sentencia_Permitida(const char* tipo)
{
    if (!Config) return true;
    const DString elegida = Config->TiempoReal.Comanda_NMEA_MovingMap;
    return elegida.IsEmpty() || elegida == tipo;
}

// Sends the sentence to the reader of its type. True means that a position sentence was accepted,
// even one without a fix. Satellite sentences only leave their text in the record and give false.
bool TMensajeNMEA::Trata_Sentencia(TDatosGPSActual& record, const TConfigPuerto* puerto, const char* anterior)
{
    if (Tipo == "GGA") return Sentencia_Permitida("GGA") && Lee_GGA(record, puerto);
    if (Tipo == "RMC") return Sentencia_Permitida("RMC") && Lee_RMC(record, puerto);
    if (Tipo == "GGAM") return Lee_GGAM(record, puerto);
    if (Tipo == "GSV") {
        // Satellite data can come as several GSV sentences in a row. Only the first of a run
        // clears the text, and the others are added to it, so anterior must be the type of the
        // sentence just before.
        if (DString(anterior) != "GSV") record.Texto_Satelites = "";
        record.Texto_Satelites << "$" << Texto;
        return false;
    }
    if (Tipo == "GSA") {
        record.Texto_GSA = DString("$") + Texto;
        return false;
    }
    return false;
}

// Fills Campos_Salida afresh in the field order that Lee_GGA and Lee_GGAM expect. The position
// goes out without a datum shift.
void TMensajeNMEA::Genera_GGA(const char* tipo, const TDatosGPSActual& record, int decimales)
{
    const bool extendida = DString(tipo) == "GGAM";
    Campos_Salida.Vacia(true);
    DString t, lat, lon;
    Campos_Salida.Insert(DString(extendida ? "GPGGAM" : "GPGGA"));
    Texto_Hora(record.Hora, t);
    Campos_Salida.Insert(t);
    char ns = 'N', ew = 'E';
    Texto_Posicion(record.Posicion, lat, ns, lon, ew, -1, decimales);
    Campos_Salida.Insert(lat);
    Campos_Salida.Insert(DString("") + ns);
    Campos_Salida.Insert(lon);
    Campos_Salida.Insert(DString("") + ew);
    // Fields 6 to 8, read back as quality, satellites and HDOP, are fixed values and do not come
    // from the record.
    for (const char* c : {"1", "5", "0"}) Campos_Salida.Insert(DString(c));
    t = "";
    t << record.Posicion.altitud;
    Campos_Salida.Insert(t);
    // Fields 10 to 14. Their number matters: it puts speed, course and name at 15, 16 and 17,
    // where Lee_GGAM looks for them.
    for (const char* c : {"M", "0", "M", "0", "0"}) Campos_Salida.Insert(DString(c));
    if (!extendida) return;
    // The speed goes out in knots, as every NMEA speed, so that the reader takes it back.
    t = "";
    // An unknown speed stays "-1" and is not converted, so that the reader recognises it; the
    // course does the same.
    if (record.Velocidad < 0) t << "-1"; else t << record.Velocidad / kNudoMs;
    Campos_Salida.Insert(t);
    t = "";
    if (record.Rumbo < 0) t << "-1"; else t << record.Rumbo / kGradoRad;
    Campos_Salida.Insert(t);
    Campos_Salida.Insert(record.Nombre_Movil);
}

// Adds fields 1 to 5 in the order Lee_WPL reads them. Nothing is cleared here, so the address must
// already be in Campos_Salida, and only the address.
void TMensajeNMEA::Genera_WPL(const TBaliza& baliza)
{
    DString lat, lon;
    char ns = 'N', ew = 'E';
    Texto_Posicion(baliza.posicion, lat, ns, lon, ew, -1, 3);
    Campos_Salida.Insert(lat);
    Campos_Salida.Insert(DString("") + ns);
    Campos_Salida.Insert(lon);
    Campos_Salida.Insert(DString("") + ew);
    Campos_Salida.Insert(baliza.Nombre_Mayusculas());
}

void TMensajeNMEA::Genera_Sentencia(DString& out) const
{
    DString cuerpo;
    for (int i = 0; i < Campos_Salida.Num(); ++i) {
        if (i > 0) cuerpo += ",";
        cuerpo += Campos_Salida[i];
    }
    out = "$";
    out += cuerpo;
    DString suma;
    // The checksum covers the text between "$" and "*", the same stretch that Lee checks, as two
    // capital hexadecimal digits.
    suma.Dsprintf("*%02X\r\n", static_cast<unsigned>(Checksum(cuerpo.c_str(), -1)));
    out += suma;
}
