#include "gps/TMensajeNMEA.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "geodesy/TDatum.h"
#include "geodesy/TPuntoCoord.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"

namespace {

constexpr double kNudoMs = 1852.0 / 3600.0;  // one knot in m/s
constexpr double kPieMetros = 0.3048;        // one foot in metres
constexpr double kGradoRad = M_PI / 180.0;
constexpr char kErrorDolar[] = "Wrong NMEA message. ($ symbol not found)";
constexpr char kErrorChecksum[] = "Error in NMEA message in checksum section";

// The number of a field; 0 for an empty or unreadable one, and for one that reads as no finite
// number.
double Numero(const char* campo)
{
    const double v = CDString(campo).atof(false);
    return std::isfinite(v) ? v : 0.0;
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
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// The position-sentence setting: empty accepts GGA and RMC, else only the one it names.
bool Sentencia_Permitida(const char* tipo)
{
    if (!Config) return true;
    const DString elegida = Config->TiempoReal.Comanda_NMEA_MovingMap;
    return elegida.IsEmpty() || elegida == tipo;
}

// The receiver datum of the port record; -1 (no shift) without a record.
int Datum_Receptor(const TConfigPuerto* puerto)
{
    return puerto ? puerto->Datum : -1;
}

}  // namespace

TMensajeNMEA::TMensajeNMEA() : Campos_Salida(20, 20), Campos(20, 20) {}

const char* TMensajeNMEA::Campo(int n) const
{
    return n >= 0 && n < Campos.Num() ? Campos[n].c_str() : "";
}

int32_t TMensajeNMEA::Checksum(const char* text, int count)
{
    if (!text) return 0;
    const size_t n = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
    uint8_t x = 0;
    for (size_t i = 0; i < n && text[i]; ++i) x ^= static_cast<uint8_t>(text[i]);
    return x;
}

bool TMensajeNMEA::Lee(const char* linea, TErrorPr& error)
{
    Campos.Vacia(true);
    const char* dolar = linea ? std::strchr(linea, '$') : nullptr;
    if (!dolar) {
        error = TErrorPr(1, kErrorDolar, linea ? linea : "");
        return false;
    }
    Texto = dolar + 1;
    std::string trabajo(Texto.c_str());
    trabajo = trabajo.substr(0, trabajo.find('\r'));
    trabajo = trabajo.substr(0, trabajo.find('\n'));
    Texto_Checksum = "";
    const size_t asterisco = trabajo.find('*');
    if (asterisco != std::string::npos && asterisco > 0) {
        Texto_Checksum = trabajo.substr(asterisco + 1, 2).c_str();
        trabajo.resize(asterisco);
    }
    Texto_Trabajo = trabajo.c_str();
    size_t inicio = 0;
    for (;;) {
        const size_t coma = trabajo.find(',', inicio);
        Campos.Insert(DString(trabajo.substr(inicio, coma - inicio).c_str()));
        if (coma == std::string::npos) break;
        inicio = coma + 1;
    }
    Direccion = Campos[0];
    Tipo = Direccion.strlen() >= 4 ? DString(Direccion.c_str() + 2) : Direccion;
    Checksum_Valido = false;
    if (asterisco == std::string::npos) return true;
    if (asterisco > 0 && Texto_Checksum.strlen() == 2) {
        const char* hex = Texto_Checksum.c_str();
        if (!std::isxdigit(static_cast<unsigned char>(hex[0])) || !std::isxdigit(static_cast<unsigned char>(hex[1]))) {
            return true;
        }
        const int32_t leido = static_cast<int32_t>(std::strtol(hex, nullptr, 16));
        Checksum_Calculado = Checksum(Texto.c_str(), static_cast<int>(asterisco));
        Checksum_Valido = leido == Checksum_Calculado;
        return true;
    }
    error = TErrorPr(1, kErrorChecksum, linea);
    return false;
}

bool TMensajeNMEA::Lee_Coordenada(const char* valor, const char* hemisferio, double& grados)
{
    const char* punto = valor ? std::strchr(valor, '.') : nullptr;
    if (!punto) return false;
    int n = 0;
    const int cifras = static_cast<int>(punto - valor);
    if (cifras == 0 || cifras > 5 || !Digitos(valor, 0, cifras, n)) return false;
    const int g = n / 100;
    const double minutos = (n - 100 * g) + Numero((std::string("0.") + (punto + 1)).c_str());
    double v = g + minutos / 60.0;
    if (!std::isfinite(v)) return false;
    if (hemisferio && (hemisferio[0] == 'S' || hemisferio[0] == 'W')) v = -v;
    grados = v;
    return true;
}

bool TMensajeNMEA::Lee_Posicion(const char* lat, const char* ns, const char* lon, const char* ew,
                                TPuntoCoord& position, int datum)
{
    double la = 0, lo = 0;
    if (!Lee_Coordenada(lat, ns, la) || !Lee_Coordenada(lon, ew, lo)) return false;
    position.latitud = la;
    position.longitud = lo;
    if (datum >= 0) position.Cambia_Datum(datum, -1);
    return true;
}

void TMensajeNMEA::Texto_Coordenada(double grados, DString& out, char& letra, bool latitud, int decimales)
{
    if (decimales < 0) decimales = 3;
    if (decimales > 9) decimales = 9;
    letra = grados < 0 ? (latitud ? 'S' : 'W') : (latitud ? 'N' : 'E');
    const double a = std::fabs(grados);
    int g = static_cast<int>(a);
    const double m = (a - g) * 60.0;
    int enteros = static_cast<int>(m);
    const double escala = std::pow(10.0, decimales);
    long long fraccion = static_cast<long long>((m - enteros) * escala + 0.5);
    if (fraccion >= static_cast<long long>(escala)) {
        fraccion = 0;
        ++enteros;
    }
    if (enteros >= 60) {
        enteros = 0;
        ++g;
    }
    out = "";
    out.Dsprintf(latitud ? "%02d%02d" : "%03d%02d", g, enteros);
    if (decimales > 0) {
        DString f;
        f.Dsprintf(".%0*lld", decimales, fraccion);
        out += f;
    }
}

bool TMensajeNMEA::Lee_Hora(TTempsUTC& hora, const char* campo_hora, const char* campo_fecha)
{
    if (!campo_hora || !*campo_hora) {
        hora.Set_Ahora();
        return true;
    }
    int h = 0, mi = 0;
    if (std::strlen(campo_hora) < 6 || !Digitos(campo_hora, 0, 2, h) || !Digitos(campo_hora, 2, 2, mi)) return false;
    const double s = Numero(campo_hora + 4);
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
    nueva.seconds = static_cast<float>(s);
    hora = nueva;
    return true;
}

void TMensajeNMEA::Texto_Hora(const TTempsUTC& hora, DString& out)
{
    out = "";
    out.Dsprintf("%02d%02d%06.3f", hora.hour, hora.minute, static_cast<double>(hora.seconds));
}

bool TMensajeNMEA::Lee_GGA(TDatosGPSActual& record, const TConfigPuerto* puerto)
{
    const int n = Campos.Num();
    if (n < 7) return false;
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
    record.Posicion.altitud = -9999;
    if (n > 10) {
        record.HDOP = static_cast<float>(Numero(Campo(8)));
        double a = Numero(Campo(9));
        if (std::fabs(a) >= 0.001) {
            double g = Numero(Campo(11));
            if (Campo(10)[0] == 'f' || Campo(10)[0] == 'F') {
                a *= kPieMetros;
                g *= kPieMetros;
            }
            double altitud = (puerto ? puerto->Campo7 : 0.0) + a;
            // The record's flag asks for the geoid separation to be taken off.
            if (puerto && puerto->Activo) {
                if (std::fabs(g) < 0.001) g = Altura_Geoide(record.Posicion);
                altitud -= g;
            }
            record.Posicion.altitud = static_cast<float>(altitud);
        }
    }
    record.Fix = true;
    return true;
}

bool TMensajeNMEA::Lee_RMC(TDatosGPSActual& record, const TConfigPuerto* puerto)
{
    const int n = Campos.Num();
    if (n < 7) return false;
    record.Texto_Posicion = Texto;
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
        record.Posicion.altitud = -9999;
        record.Fix = true;
    } else {
        record.Fix = false;
    }
    if (n > 7) record.Velocidad = static_cast<float>(Numero(Campo(7)) * kNudoMs);
    if (n > 8) record.Rumbo = static_cast<float>(Numero(Campo(8)) * kGradoRad);
    if (n > 11) {
        double v = Numero(Campo(10));
        if (Campo(11)[0] == 'W' || Campo(11)[0] == 'w') v = -v;
        record.Rumbo_Corregido = static_cast<float>(v * kGradoRad + record.Rumbo);
    } else {
        record.Rumbo_Corregido = -1;
    }
    return true;
}

bool TMensajeNMEA::Trata_Sentencia(TDatosGPSActual& record, const TConfigPuerto* puerto, const char* anterior)
{
    if (Tipo == "GGA") return Sentencia_Permitida("GGA") && Lee_GGA(record, puerto);
    if (Tipo == "RMC") return Sentencia_Permitida("RMC") && Lee_RMC(record, puerto);
    if (Tipo == "GSV") {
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

void TMensajeNMEA::Genera_GGA(const TDatosGPSActual& record, int decimales)
{
    Campos_Salida.Vacia(true);
    DString t;
    Campos_Salida.Insert(DString("GPGGA"));
    Texto_Hora(record.Hora, t);
    Campos_Salida.Insert(t);
    char letra = 'N';
    Texto_Coordenada(record.Posicion.latitud, t, letra, true, decimales);
    Campos_Salida.Insert(t);
    Campos_Salida.Insert(DString(std::string(1, letra).c_str()));
    Texto_Coordenada(record.Posicion.longitud, t, letra, false, decimales);
    Campos_Salida.Insert(t);
    Campos_Salida.Insert(DString(std::string(1, letra).c_str()));
    for (const char* c : {"1", "5", "0"}) Campos_Salida.Insert(DString(c));
    t = "";
    t << record.Posicion.altitud;
    Campos_Salida.Insert(t);
    for (const char* c : {"M", "0", "M", "0", "0"}) Campos_Salida.Insert(DString(c));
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
    suma.Dsprintf("*%02X\r\n", static_cast<unsigned>(Checksum(cuerpo.c_str(), -1)));
    out += suma;
}
