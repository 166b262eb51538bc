/*
 * Turns text lines from an APRS terminal node controller into position records.
 * Pregunta_Datos_Actual takes a line from the port and hands it to Lee_Linea_APRS, which splits it
 * into source call, path and information field and picks a position reader by the field's first
 * character. The reader fills a copy of the record, and the copy replaces the caller's record only
 * when the line gives a position on the globe. These line readers are static and keep nothing
 * between lines. Transfers and switching off are refused with an exception.
 */
#include "gps/TProtocolo_APRS.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/LineasIdioma.h"
#include "base/TConfigPuertos.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TMonitorProc.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"
#include "gps/TPuertoCom.h"
#include "platform/serial/SerialPort.h"

namespace {

// The controller's line speeds (bit/s) and the default.
constexpr int32_t kVelocidadesAPRS[] = {1200, 2400, 4800, 9600};
constexpr int32_t kVelocidadDefecto = 4800;
// The read interval of the controller's port (ms).
constexpr int kIntervaloAPRS = 300;
// A line reaches a report only above this many characters.
constexpr size_t kMinLinea = 6;
// Most empty reads and bytes of one line.
constexpr int kMaxVacias = 8;
constexpr int kMaxBytesLinea = 1000;
// An object's name: its length in the information field.
constexpr size_t kLongitudObjeto = 9;
// Below this (degrees) a latitude and longitude together are taken for no fix.
constexpr double kSinFixPlana = 0.0001;
constexpr double kSinFixMicE = 0.000001;

[[noreturn]] void Lanza_NOP() { Lanza_ErrorPr(0, "NOP", ""); }

// At most TProtocolo_APRS::kMaxTexto bytes of texto with its control characters left out.
DString Texto_Limpio(const std::string& texto)
{
    std::string limpio;
    for (char c : texto) {
        // The limit counts the bytes kept, so control characters dropped on the way do not use it
        // up.
        if (limpio.size() >= TProtocolo_APRS::kMaxTexto) break;
        // Through unsigned char, bytes from 0x80 up compare as large values and are kept; as a
        // signed char they would be negative.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) limpio += c;
    }
    return DString(limpio.c_str());
}

// The number of digits texto[i .. i + n) holds, blanks (position ambiguity) read as 0; false when
// another character stands there.
bool Lee_Digitos(const char* texto, int i, int n, int& valor)
{
    // The caller must make sure that i + n characters exist. "4 " gives 40, and on failure valor
    // holds whatever was gathered so far.
    valor = 0;
    for (int k = i; k < i + n; ++k) {
        const char c = texto[k];
        if (c == ' ') {
            valor *= 10;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            valor = valor * 10 + (c - '0');
        } else {
            return false;
        }
    }
    return true;
}

// Minutes "MM.mm" at texto[i]: false when they are not of that form or not below 60.
bool Lee_Minutos(const char* texto, int i, double& minutos)
{
    int enteros = 0;
    int centesimas = 0;
    if (texto[i + 2] != '.' || !Lee_Digitos(texto, i, 2, enteros) || !Lee_Digitos(texto, i + 3, 2, centesimas))
        return false;
    // "03.50" gives 3 + 50 / 100 = 3.5; blanked minutes "  .  " give 0.
    minutos = enteros + centesimas / 100.0;
    return minutos < 60.0;
}

// Four base-91 characters from texto[i]; false for a character outside "!" to "{".
bool Lee_Base91(const char* texto, int i, double& valor)
{
    // The result runs from 0 to 91^4 - 1 = 68574960, which a double holds exactly.
    valor = 0;
    for (int k = i; k < i + 4; ++k) {
        const int c = static_cast<unsigned char>(texto[k]) - 33;
        if (c < 0 || c > 90) return false;
        valor = valor * 91 + c;
    }
    return true;
}

// Whether c lies in "P"-"Z".
bool Entre_P_Z(char c) { return c >= 'P' && c <= 'Z'; }

// The text with its leading and trailing blanks removed.
std::string Recorta(const std::string& texto)
{
    const size_t a = texto.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    const size_t b = texto.find_last_not_of(' ');
    return texto.substr(a, b - a + 1);
}

}  // namespace

TProtocolo_APRS::TProtocolo_APRS() : TProtocolo_Terminal("APRS", 0, 500) {}

bool TProtocolo_APRS::ConectaP(TEventoGPS* /*poster*/, TPuertoCom& puerto, DString& /*producto*/,
                               const std::atomic<bool>* /*parar*/, int /*operacion*/, bool /*insistir*/,
                               TErrorPr& /*error*/)
{
    // Nothing is asked of the device, so true does not tell that a controller is listening.
    puerto.SetIntervalo(kIntervaloAPRS);
    puerto.Funcion_Escape(plat::kSerialSetDtr);
    puerto.Funcion_Escape(plat::kSerialSetRts);
    return true;
}

void TProtocolo_APRS::Identifica(TEventoGPS*, DString&, TPuertoCom&, const std::atomic<bool>*, bool) {}

bool TProtocolo_APRS::Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto,
                                            TMonitorProc* monitor, bool /*espera*/, TErrorPr& error,
                                            TEventoGPS* /*poster*/)
{
    if (lista.Num() == 0) lista.Inserta_En(Verifica_Ptr(new (std::nothrow) TDatosGPSActual()));
    // The same last record is updated by successive calls; fields a new line does not set keep
    // their earlier value.
    TDatosGPSActual& record = lista.Ultimo();
    for (;;) {
        std::string linea;
        Lee_Hasta_Fin(puerto, linea, false, kMaxVacias, kMaxBytesLinea);
        if (linea.size() > kMinLinea) {
            // Set before the line is parsed, so the user also sees lines that give no position.
            Ultimo_Texto = Texto_Limpio(linea);
            // A line that gives no position, an embedded sentence that does not frame among them,
            // is kept for the user and reading goes on.
            TErrorPr no_leida;
            // The parse error goes to a local that is dropped, so an unreadable line leaves the
            // caller's error untouched.
            if (Lee_Linea_APRS(linea.c_str(), record, &puerto.Config_Puerto, no_leida)) {
                record.Id_Origen = Id_Datos(puerto);
                return true;
            }
            Ultimo_Texto_Erroneo = Ultimo_Texto;
        }
        // Looked at after each read, an empty one included, so a silent port can still be
        // cancelled. A line that gives a position returns before this check.
        if (monitor && monitor->HayStop()) {
            error = TErrorPr(1, Texto_Idioma_GPS(kIdiConexionCancelada), "");
            return false;
        }
    }
}

bool TProtocolo_APRS::Indicativo_Valido(const std::string& texto)
{
    // The empty test comes first because front() and back() need at least one character.
    // "N0CALL-11" just fits with its 9 characters.
    if (texto.empty() || texto.size() > 9 || texto.front() == '-' || texto.back() == '-') return false;
    int guiones = 0;
    for (char c : texto) {
        if (c == '-') {
            ++guiones;
        } else if (!std::isalnum(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return guiones <= 1;
}

bool TProtocolo_APRS::Lee_Linea_APRS(const char* linea, TDatosGPSActual& record, const TConfigPuerto* puerto,
                                     TErrorPr& error)
{
    if (!linea) return false;
    std::string texto(linea);
    const size_t a = texto.find_first_not_of("\r\n");
    if (a == std::string::npos) return false;
    // The search from the end cannot fail here, since a already found a character that is no line
    // end.
    texto = texto.substr(a, texto.find_last_not_of("\r\n") - a + 1);

    // The first ">" ends the source and the first ":" after it ends the path, so later ones belong
    // to the information field. "N0CALL>APRS,WIDE1-1:!4903.50N/..." gives origen "N0CALL", destino
    // "APRS,WIDE1-1" and info from "!" on.
    const size_t mayor = texto.find('>');
    if (mayor == std::string::npos) return false;
    const std::string origen = texto.substr(0, mayor);
    const std::string resto = texto.substr(mayor + 1);
    const size_t dos_puntos = resto.find(':');
    if (dos_puntos == std::string::npos || !Indicativo_Valido(origen)) return false;
    const std::string destino = resto.substr(0, dos_puntos);
    // Calls in the path hold no ">" either.
    if (destino.find('>') != std::string::npos) return false;
    const std::string info = resto.substr(dos_puntos + 1);
    if (info.empty()) return false;

    // Work goes on in a copy, so a line refused at any later step leaves record as it was.
    TDatosGPSActual leido(record);
    leido.Nombre_Movil = origen.c_str();
    leido.Hora.Set_Ahora();
    const int datum = puerto ? puerto->Datum : 0;
    bool fix = false;
    bool posicion = false;
    switch (info[0]) {
    case '!':
    case '=':
        posicion = Lee_Posicion_Plana(info.c_str(), leido, fix, datum);
        break;
    case '@':
        // A time fills characters 1-7, so the latitude starts at 8. Passing info + 7 lets the
        // time's last character stand as the character 0 that the reader skips.
        posicion = info.size() > 7 && Lee_Posicion_Plana(info.c_str() + 7, leido, fix, datum);
        break;
    case ';': {
        // Layout: ";" at 0, the name at 1-9, the marker at 10, the time at 11-17 and the latitude
        // from 18, hence the + 17 below. The length test keeps these indexes inside the text.
        if (info.size() < 20 || (info[10] != '*' && info[10] != '_')) return false;
        const std::string nombre = info.substr(1, kLongitudObjeto);
        // An unprintable character refuses the whole line here instead of being left out, because
        // the name identifies the mobile.
        for (char c : nombre)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
        const std::string recortado = Recorta(nombre);
        if (recortado.empty()) return false;
        leido.Nombre_Movil = recortado.c_str();
        posicion = Lee_Posicion_Plana(info.c_str() + 17, leido, fix, datum);
        break;
    }
    case '`':
    case '\'':
        // Only the destination call, up to the first comma, carries Mic-E digits; without a comma
        // the whole of destino is taken.
        posicion = Lee_Posicion_MicE(info.c_str(), destino.substr(0, destino.find(',')).c_str(), leido, fix);
        break;
    case '$': {
        TMensajeNMEA m;
        if (!m.Lee(texto.c_str(), error)) return false;
        posicion = m.Trata_Sentencia(leido, puerto, "");
        // Picked up from the copy, because the common assignment after the switch writes fix back
        // into it.
        fix = leido.Fix;
        break;
    }
    default:
        posicion = Lee_Posicion_Comprimida(info.c_str(), leido, fix);
        break;
    }
    // An embedded sentence's reader takes latitudes up to 100 degrees: nothing off the globe
    // becomes a mobile.
    if (!posicion || std::fabs(leido.Posicion.latitud) > 90.0 || std::fabs(leido.Posicion.longitud) > 180.0)
        return false;
    leido.Fix = fix;
    // An uncompressed position that starts at character 1 ends at 18: 8 characters of latitude,
    // the table and 9 of longitude. A field of 19 characters or fewer leaves the text empty.
    leido.Texto_Extra1 = info.size() > 19 ? Texto_Limpio(info.substr(19)) : DString();
    leido.Texto_Posicion = Texto_Limpio(texto);
    record = leido;
    return true;
}

bool TProtocolo_APRS::Lee_Posicion_Plana(const char* texto, TDatosGPSActual& record, bool& fix, int origen)
{
    // Character 18, the east or west letter, is the last one read, so 19 characters cover all the
    // fixed indexes below.
    if (!texto || std::strlen(texto) < 19) return false;
    if (texto[9] != '/' && texto[9] != '\\') return false;
    int grados_lat = 0;
    int grados_lon = 0;
    double minutos_lat = 0;
    double minutos_lon = 0;
    if (!Lee_Digitos(texto, 1, 2, grados_lat) || !Lee_Minutos(texto, 3, minutos_lat)) return false;
    if (!Lee_Digitos(texto, 10, 3, grados_lon) || !Lee_Minutos(texto, 13, minutos_lon)) return false;
    // "4903.50N" gives 49 + 3.5 / 60 = 49.0583 degrees; the hemisphere letter then sets the sign.
    double lat = grados_lat + minutos_lat / 60.0;
    double lon = grados_lon + minutos_lon / 60.0;
    switch (texto[8]) {
    case 'N': case 'n': break;
    case 'S': case 's': lat = -lat; break;
    default: return false;
    }
    switch (texto[18]) {
    case 'E': break;
    case 'W': case 'w': lon = -lon; break;
    default: return false;
    }
    // Checked before record is touched: the digits alone would allow 99 degrees of latitude.
    if (std::fabs(lat) > 90.0 || std::fabs(lon) > 180.0) return false;
    record.Posicion.latitud = lat;
    record.Posicion.longitud = lon;
    record.Posicion.Cambia_Datum(origen, -1);
    // Judged on the coordinates as sent, not on the shifted ones, since a datum shift would move
    // 0/0 off zero. One step of 0.01 minute is 0.000167 degrees, so only an exact 0/0 counts as no
    // fix.
    fix = !(std::fabs(lat) < kSinFixPlana && std::fabs(lon) < kSinFixPlana);
    return true;
}

int TProtocolo_APRS::Digito_MicE(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'J') return c - 'A';
    if (c >= 'P' && c <= 'Y') return c - 'P';
    // "K", "L" and "Z", which Mic-E uses for a blanked digit, end here too and count as 0.
    return 0;
}

bool TProtocolo_APRS::Lee_Posicion_MicE(const char* info, const char* destino, TDatosGPSActual& record, bool& fix)
{
    if (!info || !destino || std::strlen(destino) < 6 || std::strlen(info) < 4) return false;
    int d[6];
    for (int i = 0; i < 6; ++i) d[i] = Digito_MicE(destino[i]);
    // Digits 4 0 2 6 5 1 give 40 + 26 / 60 + 51 / 6000 = 40.4418 degrees.
    double lat = 10 * d[0] + d[1] + (10 * d[2] + d[3]) / 60.0 + (10 * d[4] + d[5]) / 6000.0;
    // Besides its digit, a destination character carries a flag by its range. "P"-"Z" means north
    // in the fourth, 100 degrees more in the fifth and west in the sixth.
    if (!Entre_P_Z(destino[3])) lat = -lat;

    int grados = static_cast<unsigned char>(info[1]) - 28;
    if (Entre_P_Z(destino[4])) grados += 100;
    // Folds the two ends of the range back: byte 108 with the flag gives 80 + 100 = 180, read as
    // 100 degrees, and byte 118 gives 190, read as 0.
    if (grados >= 180 && grados <= 189) {
        grados -= 80;
    } else if (grados >= 190 && grados <= 199) {
        grados -= 190;
    }
    int minutos = static_cast<unsigned char>(info[2]) - 28;
    // Minutes 0-9 arrive as 60-69: byte 88 gives 60, read as 0.
    if (minutos >= 60) minutos -= 60;
    const int centesimas = static_cast<unsigned char>(info[3]) - 28;
    // Bytes below 28 give negative values and are refused before anything is written.
    if (grados < 0 || minutos < 0 || centesimas < 0) return false;
    double lon = grados + minutos / 60.0 + centesimas / 6000.0;
    if (Entre_P_Z(destino[5])) lon = -lon;
    if (std::fabs(lat) > 90.0 || std::fabs(lon) > 180.0) return false;
    record.Posicion.latitud = lat;
    record.Posicion.longitud = lon;
    fix = !(std::fabs(lat) <= kSinFixMicE && std::fabs(lon) <= kSinFixMicE);
    return true;
}

bool TProtocolo_APRS::Lee_Posicion_Comprimida(const char* texto, TDatosGPSActual& record, bool& fix)
{
    if (!texto || std::strlen(texto) < 14 || texto[13] != '}') return false;
    double y = 0;
    double x = 0;
    if (!Lee_Base91(texto, 1, y) || !Lee_Base91(texto, 5, x)) return false;
    // The value 0 stands for 90 degrees north and 180 west. The largest, 68574960, would give
    // -90.02 and 180.04, so the range check below can refuse text that is valid base 91.
    const double lat = 90.0 - y / 380926.0;
    const double lon = -180.0 + x / 190463.0;
    if (std::fabs(lat) > 90.0 || std::fabs(lon) > 180.0) return false;
    record.Posicion.latitud = lat;
    record.Posicion.longitud = lon;
    // These steps are finer than the limit: 0.0001 degrees is about 38 steps of latitude, so
    // values close to 0/0 also count as no fix.
    fix = !(std::fabs(lat) < kSinFixPlana && std::fabs(lon) < kSinFixPlana);
    return true;
}

void TProtocolo_APRS::Recibe_Tracks(TEventoGPS*, VectorP<TVolGPS>&, TPuertoCom&, const std::atomic<bool>*, bool, int)
{
    Lanza_NOP();
}
void TProtocolo_APRS::Envia_Balizas(TEventoGPS*, TBalizas&, TPuertoCom&, const std::atomic<bool>*) { Lanza_NOP(); }
void TProtocolo_APRS::Recibe_Balizas(TEventoGPS*, TBalizas&, TPuertoCom&, const std::atomic<bool>*) { Lanza_NOP(); }
void TProtocolo_APRS::Envia_Rutas(TEventoGPS*, VectorP<TRuta>&, TPuertoCom&, const std::atomic<bool>*) { Lanza_NOP(); }
void TProtocolo_APRS::Recibe_Rutas(TEventoGPS*, VectorP<TRuta>&, TPuertoCom&, const std::atomic<bool>*) { Lanza_NOP(); }
void TProtocolo_APRS::Apaga_GPS(TPuertoCom&) { Lanza_NOP(); }

void TProtocolo_APRS::Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& /*nota*/) const
{
    // Adds to what lista already holds; nothing is cleared first.
    for (int32_t v : kVelocidadesAPRS) lista.Insert(v);
    defecto = kVelocidadDefecto;
}

int32_t TProtocolo_APRS::Velocidad(TPuertoCom&, int) const { return -1; }

void TProtocolo_APRS::Get_Flags(bool& flag1, bool& flag2)
{
    flag1 = true;
    flag2 = false;
}

bool TProtocolo_APRS::Admite_Tiempo_Real() const { return true; }
bool TProtocolo_APRS::Tracks_Con_Balizas() const { return true; }
bool TProtocolo_APRS::Admite_Poner_Hora() const { return false; }
