/*
 * Exchanges data with Aircotec instruments in two forms: flights arrive as text lines of
 * hexadecimal and decimal fields, while waypoints and routes travel as binary @@WP and @@RT
 * messages answered with @@OK. In a flight download the header fills a TEstadoDescargaTOP with
 * date, datum and running clock, and the position lines depend on it, so the header has to come
 * first. TProtocoloTOP tells its lines apart by length alone; TProtocoloTOP_Rapido reads a header
 * that announces the number of lines and then that many positions. Both end in Termina_Vuelo,
 * which recalculates the flight. The XC MXP class reuses the fast download with a wider version
 * field.
 */
#include "gps/TProtocoloTOP.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TTemps.h"
#include "core/TEventoGPS.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "geodesy/TDatum.h"
#include "gps/TErrorPr.h"
#include "gps/TPuertoCom.h"
#include "platform/threads/Priority.h"
#include "platform/threads/Thread.h"
#include "tracks/TPuntVol.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// The operations that download tracks, and the waypoint transfers.
constexpr int kOpEnviaBalizas = 1;
constexpr int kOpRecibeBalizas = 5;
// These operations also decide the line speed in Velocidad and the instrument's text in
// Texto_Preparacion.
bool Es_Descarga(int operacion) { return operacion == 2 || operacion == 8 || operacion == 20; }

// Line lengths of the TOP's download.
constexpr size_t kCabeceraTOP = 78;
constexpr size_t kCabeceraTOP2 = 79;
constexpr size_t kPaquetePosicion = 31;
constexpr size_t kPaqueteHora = 15;
constexpr size_t kFinVuelo = 5;
// Flight header lengths of the PWC and XC MXP, and their shortest position line.
constexpr size_t kCabeceraPWC = 33;
constexpr size_t kCabeceraPWC2 = 38;
constexpr size_t kCabeceraPWC3 = 39;
constexpr size_t kMinPosicionPWC = 23;
constexpr size_t kFormaLargaPWC = 25;
// The most bytes a download line takes.
constexpr int kMaxLinea = 1000;
// How long one waypoint's answer is awaited (ms), and the attempt that shows the waiting text.
constexpr int kEsperaRespuesta = 1000;
constexpr int kIntentoAviso = 5;
// Steps of the running time of a download (s).
constexpr double kPasoTOP = 1.0;
// Used only for the short position lines, which carry no time; the long ones bring their own.
constexpr double kPasoPWC = 10.0;
// 1/100 and 1/400 minute of degree, in degrees.
constexpr double kCentesimaMinuto = 1.0 / 6000.0;
// There are 24,000 of these units in a degree, so a raw value of 1,128,000 is 47 degrees.
constexpr double kCuatrocientosMinuto = 1.0 / 24000.0;
constexpr double kKmhAMs = 1.0 / 3.6;

constexpr char kWP[] = "@@WP";
constexpr char kOK[] = "@@OK\x04\r\n";
// Counts @@OK, the 0x04 byte, CR and LF, without the closing zero; it has to change together with
// kOK.
constexpr int kLongitudOK = 7;

const char* Linea_Texto(const TLineaIdioma& l) { return Texto_Idioma_GPS(l); }

[[noreturn]] void Lanza_NOP() { Lanza_ErrorPr(0, "NOP", ""); }
[[noreturn]] void Lanza_Cancelado() { Lanza_ErrorPr(0, Linea_Texto(kIdiConexionCancelada), ""); }


void Envia(TEventoGPS* poster, uint32_t mensaje, uintptr_t w, intptr_t l)
{
    if (poster) poster->Envia_Mensaje(mensaje, w, l);
}

// Posts a text message; the text is the receiver's.
void Envia_Texto(TEventoGPS* poster, uint32_t mensaje, const char* texto)
{
    if (!poster) return;
    auto* t = new (std::nothrow) DString(texto);
    // A result of 0 means the message was not taken, so the text is freed here; otherwise it
    // belongs to the receiver, which must delete it.
    if (t && poster->Envia_Mensaje(mensaje, reinterpret_cast<uintptr_t>(t), 0) == 0) delete t;
}

// A line of unknown length or with a field that is not hexadecimal.
[[noreturn]] void Lanza_Linea_Desconocida(const std::string& linea, bool con_longitud)
{
    DString texto(Linea_Texto(kIdiLongitudDesconocida));
    if (con_longitud) texto << "\r\n Len: " << static_cast<int>(linea.size());
    texto << "\r\n Data: ";
    if (con_longitud) {
        texto << linea.c_str();
    } else {
        texto << static_cast<int>(linea.size());
    }
    Lanza_ErrorPr(1, texto.c_str(), "");
}

// The hexadecimal field of the line, signed or unsigned; a field that does not read makes the
// line unreadable.
int32_t Hex(const std::string& linea, size_t desde, size_t n, bool sin_signo)
{
    int32_t valor = 0;
    // The added zeros keep the top bit of the field from being read as a sign: "FF" gives 255
    // unsigned and -1 signed. They count towards the eight digits Hex_A_Entero accepts, so an
    // unsigned field can have six at most.
    const std::string campo = (sin_signo ? "00" : "") + linea.substr(desde, n);
    // substr shortens a field that runs past the end without complaint, so the length is compared
    // as well.
    if (desde + n > linea.size() || !TProtocoloTOP::Hex_A_Entero(campo, valor)) {
        DString texto(Linea_Texto(kIdiLongitudDesconocida));
        texto << "\r\n Data: " << linea.c_str();
        Lanza_ErrorPr(1, texto.c_str(), "");
    }
    return valor;
}

// The decimal field of the line; -1 when it is not made of digits.
int Decimal(const std::string& linea, size_t desde, size_t n)
{
    if (desde + n > linea.size()) return -1;
    int valor = 0;
    for (size_t i = desde; i < desde + n; ++i) {
        // Signs and spaces are refused too. A -1 in a month, day or time field is later turned
        // away by the range tests of Fecha_Cabecera.
        if (linea[i] < '0' || linea[i] > '9') return -1;
        valor = valor * 10 + (linea[i] - '0');
    }
    return valor;
}

// A two-digit year of a flight header.
int Anyo(int yy) { return yy < 91 ? 2000 + yy : 1900 + yy; }

// A date and time of a header; a field that does not read or a date that does not exist throws.
TTempsUTC Fecha_Cabecera(int anyo, int mes, int dia, int hora, int minuto, int segundo, const std::string& linea)
{
    TTempsUTC t;
    t.year = anyo;
    t.month = mes;
    t.day = dia;
    t.hour = hora;
    t.minute = minuto;
    t.seconds = static_cast<float>(segundo);
    // The order matters: Days_In_Month is reached only after the month has passed the earlier
    // tests. It catches dates such as 30 February, whose fields are each within range.
    if (mes < 1 || dia < 1 || hora < 0 || minuto < 0 || segundo < 0 || !t.Is_Valid() ||
        dia > TTemps::Days_In_Month(mes, anyo)) {
        DString texto(Linea_Texto(kIdiLongitudDesconocida));
        texto << "\r\n Data: " << linea.c_str();
        Lanza_ErrorPr(1, texto.c_str(), "");
    }
    return t;
}

// The datum of a header's code: the table's datum of that code, else, as the instrument's
// two-digit codes name no EPSG datum, the table's datum of that number (0 is WGS 84). An unknown
// code throws texto and the code.
int Datum_Codigo(int codigo, const char* texto)
{
    int datum = Lista_Datums ? Lista_Datums->Busca_Codigo(codigo) : -1;
    // The second attempt takes the code as a position in the table: code 5, if no datum has it as
    // its code, selects entry 5 when the table has more than five entries. Without a table the
    // result stays -1 and the code is reported as unknown.
    if (datum < 0 && Lista_Datums && codigo >= 0 && codigo < Lista_Datums->Num()) datum = codigo;
    if (datum < 0) {
        DString mensaje(texto);
        mensaje << " " << codigo;
        Lanza_ErrorPr(1, mensaje.c_str(), "");
    }
    return datum;
}

// The point's position from lat, lon (degrees, datum origen) on the current datum. A position off
// the globe makes the line unreadable; the shift's failure throws its text.
void Pon_Posicion(TPuntVol& punto, double lat, double lon, float altitud, int origen, const std::string& linea)
{
    // Tested before the datum shift, so that the shift is only given coordinates on the globe.
    if (std::fabs(lat) > 90.0 || std::fabs(lon) > 180.0) {
        DString texto(Linea_Texto(kIdiLongitudDesconocida));
        texto << "\r\n Data: " << linea.c_str();
        Lanza_ErrorPr(1, texto.c_str(), "");
    }
    TPuntoGrados g;
    g.x = lon;
    g.y = lat;
    g.altitud = altitud;
    DString error;
    if (!Transforma_Grados_Datum(g, origen, -1, error)) Lanza_ErrorPr(1, error.c_str(), "");
    punto.posicion.Set_Grados(g);
    // Written after Set_Grados so that the instrument's own altitude is kept, whatever the shift
    // did to the one in g.
    punto.posicion.altitud = altitud;
    punto.Set_Altitudes(altitud);
    punto.flags |= 3;
}

// The first track of the list; a new one when it has none.
TVolGPS& Primer_Track(VectorP<TVolGPS>& tracks)
{
    if (tracks.Num() == 0) tracks.Inserta_En(Verifica_Ptr(new (std::nothrow) TVolGPS(nullptr)));
    return tracks[tracks.First_Index()];
}

// The flight's columns and recalculation at the end of a download.
void Termina_Vuelo(TVolGPS& vuelo)
{
    vuelo.campos_extra.Parse_I_Record(TProtocoloTOP::kRegistroI);
    vuelo.registro_i = DString(TProtocoloTOP::kRegistroI) + "\r\n";
    vuelo.Recalculate(0, true);
}

// The version, serial number and datum common to the headers.
void Pon_Dispositivo(TVolGPS& vuelo, const TProtocolo& p, const std::string& version, int32_t serie)
{
    char numero[16];
    // Sixteen bytes are enough for any 32-bit value: at most eleven characters and the closing
    // zero.
    std::snprintf(numero, sizeof numero, "%d", static_cast<int>(serie));
    const DString ver = DString("Ver:") + version.c_str();
    vuelo.Set_Source_Device(p.Nombre_Protocolo.c_str(), ver.c_str(), numero, "", p.Id_Protocolo.c_str());
}

// An error of the waypoint exchange: line 1 as its message, texto and the bytes as its detail.
[[noreturn]] void Lanza_WP(const char* texto, const std::string& bytes)
{
    std::string detalle(texto);
    detalle += ' ';
    // Control bytes become dots so that a binary message can be shown as text. The cast is needed
    // because char may be signed, and bytes such as 0xC1 would then compare as less than 0x20.
    for (char c : bytes) detalle += (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) ? c : '.';
    Lanza_ErrorPr(1, Linea_Texto(kIdiErrorRecepcion), detalle.c_str());
}

// Takes what the port holds into datos and reads once more (at most max bytes) up to vacias
// times while nothing comes: the count added. Port failures are left to the caller.
int Lee_Mas(TPuertoCom& puerto, std::string& datos, int timeout, int max, int vacias)
{
    const size_t antes = datos.size();
    // Bytes left over from an earlier read go first and are returned at once, without touching the
    // port and without applying max.
    if (!puerto.Recibido.empty()) {
        datos += puerto.Recibido;
        puerto.Recibido.clear();
        return static_cast<int>(datos.size() - antes);
    }
    // Ends at the first read that brings something, so the result can still be an incomplete
    // message; callers repeat the call until they have enough.
    for (int i = 0; i < vacias && datos.size() == antes; ++i) puerto.Lee(timeout, datos, max, true);
    return static_cast<int>(datos.size() - antes);
}

}  // namespace

TProtocoloTOP::TProtocoloTOP() : TProtocoloTOP("Aircotec TOP Navigator TNCOM") {}

TProtocoloTOP::TProtocoloTOP(const char* nombre) : TProtocolo_Terminal(nombre, 0, 600, "ATN") {}

bool TProtocoloTOP::Hex_A_Entero(const std::string& texto, int32_t& valor)
{
    valor = 0;
    // Eight digits fill the 32 bits of the result. Lower-case digits are refused below, and on
    // failure valor is left at 0.
    if (texto.empty() || texto.size() > 8) return false;
    uint32_t v = 0;
    for (char c : texto) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return false;
        }
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    const size_t bits = texto.size() * 4;
    // The width of the text decides where the sign bit is: "FFFF" has 16 bits with the top one set
    // and becomes -1, while "0FFFF" is 65535. Eight digits need no extension, and excluding them
    // avoids a shift by 32, which is undefined.
    if (bits < 32 && (v >> (bits - 1)) & 1u) v |= ~((1u << bits) - 1u);
    valor = static_cast<int32_t>(v);
    return true;
}

std::string TProtocoloTOP::Mensaje_WP(const char* nombre, double altitud, double lat, double lon)
{
    // Layout, which Recibe_WP reads back by the same offsets: 0-3 the mark, 4 the byte 0xC1, 5-6
    // altitude, 7-17 name, 18-21 fixed bytes, 22-24 latitude, 25-27 longitude, 28 the XOR, 29-30
    // CR and LF.
    std::string m(kWP);
    m += static_cast<char>(0xC1);
    // The altitude has two unsigned bytes, high byte first: zero, negative and non-finite values
    // go as 0, and anything above 65535 as 65535. 1500 is sent as 05 DC.
    const int alt = altitud <= 0 || !std::isfinite(altitud) ? 0 : altitud > 65535 ? 65535 : static_cast<int>(altitud);
    m += static_cast<char>((alt >> 8) & 0xFF);
    m += static_cast<char>(alt & 0xFF);
    std::string n;
    // Bytes from 128 up are dropped, not replaced, and do not count towards the eleven. Shorter
    // names are padded with spaces below, which keeps the offsets after them fixed.
    for (const char* p = nombre ? nombre : ""; *p && n.size() < 11; ++p)
        if (static_cast<unsigned char>(*p) < 128) n += *p;
    n.resize(11, ' ');
    m += n;
    // The length is given explicitly because the text contains a zero byte, at which a plain
    // literal would end.
    m += std::string("DE\x04\x00", 4);
    for (double grados : {lat, lon}) {
        // Hundredths of a minute, cut towards zero, in three bytes with the low byte first, the
        // reverse of the altitude. 47.5 degrees is 285000, or 0x045948, sent as 48 59 04; negative
        // values go in two's complement.
        const int32_t v = static_cast<int32_t>(grados * 60.0 * 100.0);
        m += static_cast<char>(v & 0xFF);
        m += static_cast<char>((v >> 8) & 0xFF);
        m += static_cast<char>((v >> 16) & 0xFF);
    }
    uint8_t x = 0;
    // Covers from the W of the mark to the last longitude byte; the two @ are left out, as in the
    // route message of Envia_Rutas.
    for (int i = 2; i <= 27; ++i) x ^= static_cast<uint8_t>(m[i]);
    m += static_cast<char>(x);
    m += "\r\n";
    return m;
}

void TProtocoloTOP::Identifica(TEventoGPS*, DString&, TPuertoCom&, const std::atomic<bool>*, bool) { Lanza_NOP(); }
void TProtocoloTOP::Apaga_GPS(TPuertoCom&) { Lanza_NOP(); }

void TProtocoloTOP::Envia_Tracks(TEventoGPS*, VectorP<TVolGPS>&, TPuertoCom&, const std::atomic<bool>*)
{
    Lanza_ErrorPr(0, Linea_Texto(kIdiNoEnviaTracks), "");
}

// Downloads leave the speed to the port's configuration; the other operations fix it at 9600.
int32_t TProtocoloTOP::Velocidad(TPuertoCom&, int operacion) const { return Es_Descarga(operacion) ? -1 : 9600; }
bool TProtocoloTOP::Admite_Recibir_Tracks() const { return true; }
bool TProtocoloTOP::Admite_Enviar_Balizas() const { return true; }
bool TProtocoloTOP::Admite_Recibir_Balizas(TPuertoCom*) const { return true; }
bool TProtocoloTOP::Admite_Enviar_Rutas() const { return true; }
bool TProtocoloTOP::Admite_Recibir_Rutas() const { return true; }

void TProtocoloTOP::Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString&) const
{
    lista.Insert(9600);
    lista.Insert(57600);
    defecto = 9600;
}

const TLineaIdioma* TProtocoloTOP::Linea_Preparacion_Instrumento() const { return &kIdiPreparaDescargaTOP; }

bool TProtocoloTOP::Texto_Preparacion(TPuertoCom&, int operacion, DString& texto) const
{
    if (operacion == kOpEnviaBalizas) {
        texto = Linea_Texto(kIdiPreparaEnviar);
    } else if (operacion == kOpRecibeBalizas) {
        texto = Linea_Texto(kIdiPreparaRecibir);
    } else if (Es_Descarga(operacion)) {
        // The second line comes from a virtual method, so a derived class changes the instrument's
        // instructions without repeating this choice.
        texto = DString(Linea_Texto(kIdiPreparaDescarga)) + "\r\n" + Linea_Texto(*Linea_Preparacion_Instrumento());
    } else {
        // For other operations texto is left as it was, and false says that there is nothing to
        // show.
        return false;
    }
    return true;
}

std::string TProtocoloTOP::Envia_Hasta_Respuesta(TEventoGPS* poster, const std::string& mensaje, TPuertoCom& puerto,
                                                 const std::atomic<bool>* parar)
{
    // There is no limit of attempts: the message is repeated until something answers or the stop
    // throws.
    for (int intento = 1;; ++intento) {
        if (Parado(parar)) Lanza_Cancelado();
        std::string respuesta;
        // Drops bytes kept from an earlier exchange, which could otherwise pass for the answer to
        // this message.
        puerto.Recibido.clear();
        // The size is passed explicitly because the message can contain zero bytes. A result of
        // zero or less counts as silence and leads to another attempt.
        if (puerto.Pregunta(mensaje.data(), respuesta, kEsperaRespuesta, static_cast<int>(mensaje.size()), -1) > 0)
            return respuesta;
        // Equality, not a minimum, so the waiting text is posted once, after about five seconds
        // without an answer.
        if (intento == kIntentoAviso) Envia_Texto(poster, kMensajeTextoEspera, Linea_Texto(kIdiEsperandoInstrumento));
    }
}

void TProtocoloTOP::Envia_Lista(TEventoGPS* poster, TBalizasBase& lista, TPuertoCom& puerto,
                                const std::atomic<bool>* parar)
{
    Envia(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(lista.Num_Balizas()), 0);
    // A stop seen here ends the upload quietly, whereas one seen while waiting for an answer
    // throws from Envia_Hasta_Respuesta.
    for (int i = 0; i < lista.Num_Balizas() && !Parado(parar); ++i) {
        const TBaliza& b = lista[i];
        TPuntoGrados g;
        b.posicion.A_Grados(g);
        DString error;
        // From the current datum (-1) to table entry 0, the reverse of what Recibe_WP does. Only
        // latitude and longitude are taken from g; the altitude sent is the stored one.
        if (!Transforma_Grados_Datum(g, -1, 0, error)) Lanza_ErrorPr(1, "errutm", "");
        const std::string m = Mensaje_WP(b.nombre_baliza.c_str(), b.posicion.altitud, g.y, g.x);
        const std::string respuesta = Envia_Hasta_Respuesta(poster, m, puerto, parar);
        // An answer shorter than four bytes also compares as different, so it is reported like a
        // wrong one.
        if (respuesta.compare(0, 4, "@@OK") != 0)
            Lanza_WP("Error en la recepción 0x1B al enviar balizas.", respuesta);
        Envia(poster, kMensajePasoProgreso, 0, i + 1);
    }
}

void TProtocoloTOP::Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                                  const std::atomic<bool>* parar)
{
    Envia_Lista(poster, lista, puerto, parar);
}

// Returns true only with baliza filled and the OK sent. A false result with fin unchanged means
// nothing usable came and the caller may try again; fin is set when a message began but its rest
// never arrived. It is never cleared here, so the caller must start it at false.
bool TProtocoloTOP::Recibe_WP(TBaliza& baliza, TPuertoCom& puerto, const std::atomic<bool>* parar, bool esperar,
                              bool& fin)
{
    // The message is binary: its bytes are read as they come, not as a line.
    std::string datos;
    for (;;) {
        // A port failure while waiting for the first bytes is treated as silence; with esperar
        // set, the wait goes on until data or a stop.
        try {
            Lee_Mas(puerto, datos, Timeout_Linea, kLongitudWP - 1, 4);
        } catch (...) {
        }
        if (!datos.empty()) break;
        if (!esperar || Parado(parar)) return false;
    }
    if (Parado(parar)) return false;
    for (int i = 0; i < 10 && datos.size() < static_cast<size_t>(kMinimoWP); ++i) {
        // A message that has begun but brings nothing more in two reads is taken as the end of the
        // transmission, not as an error.
        if (Lee_Mas(puerto, datos, Timeout_Linea, kLongitudWP, 2) == 0) {
            fin = true;
            return false;
        }
    }
    if (datos.size() < static_cast<size_t>(kMinimoWP)) Lanza_WP("Mensaje de balizas corto", datos);
    // Bytes ahead of the mark are discarded so that the fixed offsets below count from it. The
    // length is then completed and tested again, as the message may have become too short.
    const size_t inicio = datos.find(kWP);
    if (inicio == std::string::npos) return false;
    datos.erase(0, inicio);
    for (int i = 0; i < 2 && datos.size() < static_cast<size_t>(kLongitudWP); ++i)
        Lee_Mas(puerto, datos, Timeout_Linea, kLongitudWP, 2);
    if (datos.size() < static_cast<size_t>(kMinimoWP)) Lanza_WP("Mensaje de balizas corto (2)", datos);
    if (datos.compare(1, 3, "@WP") != 0) Lanza_WP("Mensaje de balizas erroneo, no empieza por @@WP", datos);

    // Goes through an unsigned type so that bytes from 0x80 up do not spread a sign into the
    // shifts.
    const auto byte = [&datos](int i) { return static_cast<uint8_t>(datos[static_cast<size_t>(i)]); };
    const auto coordenada = [&byte](int i) {
        int32_t v = byte(i) | (byte(i + 1) << 8) | (byte(i + 2) << 16);
        // Extends the sign of the 24-bit value: FF FF FF is 16777215, which becomes -1, one
        // hundredth of a minute south or west.
        if (v & 0x800000) v -= 0x1000000;
        return v * kCentesimaMinuto;
    };
    const double altitud = (byte(5) << 8) | byte(6);
    std::string nombre = datos.substr(7, 11);
    // Removes the padding. For a name made only of spaces find_last_not_of gives npos, adding 1
    // wraps to 0, and the name ends up empty.
    nombre.erase(nombre.find_last_not_of(' ') + 1);
    const double lat = coordenada(22);
    const double lon = coordenada(25);
    if (std::fabs(lat) > 90.0 || std::fabs(lon) > 180.0) Lanza_WP("Wrong coordinates received. y>90º ! ", datos);
    TPuntoGrados g;
    g.x = lon;
    g.y = lat;
    DString error;
    if (!Transforma_Grados_Datum(g, 0, -1, error)) Lanza_WP(error.c_str(), datos);
    baliza.posicion.Set_Grados(g);
    baliza.posicion.altitud = static_cast<float>(altitud);
    baliza.nombre_baliza = nombre.c_str();
    // What came after the message waits for the next one.
    if (datos.size() > static_cast<size_t>(kLongitudWP)) puerto.Recibido = datos.substr(kLongitudWP);

    puerto.Purga();
    puerto.Recibido.clear();
    // The OK goes out only after the coordinates have been checked and the waypoint filled; a
    // message that fails earlier throws without being confirmed.
    puerto.Envia(kOK, kLongitudOK, true);
    return true;
}

void TProtocoloTOP::Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                                   const std::atomic<bool>* parar)
{
    bool fin = false;
    while (!fin && !Parado(parar)) {
        std::unique_ptr<TBaliza> b(Verifica_Ptr(new (std::nothrow) TBaliza(nullptr)));
        // A name already in the list is dropped although the instrument has had its OK; otherwise
        // the same point would appear twice. The unique_ptr frees the waypoint on both kinds of
        // skip.
        if (!Recibe_WP(*b, puerto, parar, true, fin) || lista.Busca_Baliza_Nombre(*b)) continue;
        lista.Anyade_Baliza(b.release());
        Envia(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, lista.Num_Balizas());
        Envia(poster, kMensajeSinAccion1, 0, 0);
    }
    // A stop after at least one waypoint keeps what was received and returns normally; only an
    // empty list turns it into a cancellation.
    if (lista.Num_Balizas() == 0 && Parado(parar)) Lanza_Cancelado();
}

void TProtocoloTOP::Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                                const std::atomic<bool>* parar)
{
    if (rutas.Num() == 0) return;
    // Only the first route of the list is sent.
    TRuta& ruta = rutas[rutas.First_Index()];
    // The message has a single byte for the number of waypoints, hence the limit of 255.
    const int n = ruta.Num_Balizas() > 255 ? 255 : ruta.Num_Balizas();
    std::string m("@@RT");
    m += static_cast<char>(n);
    // XOR of R, T and the count: for three waypoints 0x52 ^ 0x54 ^ 0x03 is 0x05.
    m += static_cast<char>(m[2] ^ m[3] ^ m[4]);
    m += "\r\n";
    // The instrument has to accept the route message before the waypoints follow, each one with an
    // answer of its own.
    const std::string respuesta = Envia_Hasta_Respuesta(poster, m, puerto, parar);
    if (respuesta.compare(0, 4, "@@OK") != 0) Lanza_WP("Error en la recepción de OK al enviar ruta.", respuesta);
    Envia_Lista(poster, ruta, puerto, parar);
}

void TProtocoloTOP::Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                                 const std::atomic<bool>* parar)
{
    // The route message is binary too (its count may be a line feed).
    std::string m;
    // Waits without a time limit, taking port failures as silence, since the user starts the
    // transmission on the instrument. The loop therefore ends with data or with a stop.
    while (m.empty() && !Parado(parar)) {
        try {
            Lee_Mas(puerto, m, Timeout_Linea, 8, 8);
        } catch (...) {
        }
    }
    if (m.empty()) return;
    // Five bytes are enough: the @@RT mark and the count. The rest of the message is purged below
    // so that it is not read as part of a waypoint.
    if (m.size() < 5) Lee_Mas(puerto, m, Timeout_Linea, 8, 2);
    if (m.size() < 5) Lanza_WP("Short route message", m);
    if (m.compare(0, 4, "@@RT") != 0) Lanza_WP("Wrong route message, not starting with @@WP", m);
    const int n = static_cast<uint8_t>(m[4]);
    puerto.Purga();
    puerto.Recibido.clear();
    plat::Sleep(50);
    puerto.Envia(kOK, kLongitudOK, true);
    plat::Sleep(100);
    puerto.Purga();
    puerto.Recibido.clear();
    for (int i = 0; i < n; ++i) {
        if (Parado(parar)) Lanza_Cancelado();
        std::unique_ptr<TBaliza> b(Verifica_Ptr(new (std::nothrow) TBaliza(nullptr)));
        bool fin = false;
        // A waypoint that does not arrive still uses up one of the n turns, so the loop ends even
        // if the instrument sends fewer than it announced.
        if (!Recibe_WP(*b, puerto, parar, false, fin)) continue;
        // The route is created with its first waypoint, so a transfer that brings none leaves the
        // list as it was.
        if (rutas.Num() == 0) rutas.Inserta_En(Verifica_Ptr(new (std::nothrow) TRuta(nullptr)));
        TRuta& ruta = rutas[rutas.First_Index()];
        ruta.Anyade_Baliza(b.release());
        Envia(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, ruta.Num_Balizas());
        Envia(poster, kMensajeSinAccion1, 0, 0);
    }
    if (Parado(parar)) Lanza_Cancelado();
}

void TProtocoloTOP::Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                  const std::atomic<bool>* parar, bool /*peticion*/, int /*indice*/)
{
    plat::SetThreadPriority(plat::kThreadPriorityHighest);
    TEstadoDescargaTOP estado;
    estado.vuelo = &Primer_Track(tracks);
    std::string recibido;
    for (;;) {
        std::string linea;
        Lee_Hasta_Fin(puerto, linea, true, 8, kMaxLinea);
        // An empty line means nothing came during the wait. A normal download never gets here,
        // because the closing line ends the loop first.
        if (linea.empty()) Lanza_ErrorPr(1, Linea_Texto(kIdiLineaVacia), recibido.c_str());
        // Kept only as the detail of the error above; text is no longer added once 4096 characters
        // are reached, which bounds its size on long flights.
        if (recibido.size() < 4096) recibido += linea + "\n";
        if (!Lee_Linea_TOP(linea, estado, poster)) break;
        if (Parado(parar)) Lanza_Cancelado();
    }
    Termina_Vuelo(*estado.vuelo);
}

bool TProtocoloTOP::Lee_Linea_TOP(const std::string& linea, TEstadoDescargaTOP& estado, TEventoGPS* poster) const
{
    TVolGPS& vuelo = *estado.vuelo;
    const TDifTemps desfase = TimeZone_Bias;
    const size_t n = linea.size();
    const bool primera = estado.primera;
    // Cleared before the line is examined, so only the first call can accept a header, and
    // positions or times before one are refused.
    estado.primera = false;
    if (n == kCabeceraTOP || n == kCabeceraTOP2) {
        if (!primera) Lanza_ErrorPr(1, " Header recibido no en primer lugar", "");
        const int32_t serie = Hex(linea, 5, 4, true);
        const std::string version = linea.substr(9, 2);
        vuelo.top_byte = Hex(linea, 13, 2, true);
        const int yy = Decimal(linea, 15, 2);
        estado.fecha = Fecha_Cabecera(Anyo(yy), Decimal(linea, 17, 2), Decimal(linea, 19, 2), Decimal(linea, 21, 2),
                                      Decimal(linea, 23, 2), 0, linea);
        // The header gives only an hour and minute for the end, so it is placed on the start date.
        const TTempsUTC fin = Fecha_Cabecera(estado.fecha.year, estado.fecha.month, estado.fecha.day,
                                             Decimal(linea, 25, 2), Decimal(linea, 27, 2), 0, linea);
        estado.datum = Datum_Codigo(Hex(linea, 29, 2, true), "Datum No reconocido por Orvex-GPS");
        std::string sitio = linea.substr(31, 12);
        // The search starts at the second character so that the name is never cut to nothing.
        // "Site.0" is shortened to "Site".
        const size_t corte = sitio.find(".0", 1);
        if (corte != std::string::npos) sitio.resize(corte);
        vuelo.top_valor = Hex(linea, 54, 4, true);
        vuelo.top_decimas_1 = Hex(linea, 66, 2, true) * 0.1;
        vuelo.top_decimas_2 = Hex(linea, 68, 2, true) * 0.1;
        Pon_Dispositivo(vuelo, *this, version, serie);
        vuelo.desfase_utc = desfase.seconds / 3600.0;
        // The clock is shifted by the zone offset, but estado.fecha is not: the time packets take
        // their date from it and add the offset themselves.
        estado.corriente = estado.fecha + desfase;
        estado.comienzo = estado.corriente;
        vuelo.inicio = estado.corriente;
        vuelo.fin_vuelo = fin + desfase;
        vuelo.nombre_despegue = sitio.c_str();
        const double duracion = (vuelo.fin_vuelo - vuelo.inicio).seconds;
        // Positions come one per second, so the duration approximates the number of points: an
        // hour gives a total of 3960 with the ten per cent margin. An end earlier than the start
        // gives 0, as a negative value cannot be converted to the unsigned total.
        Envia(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(duracion > 0 ? duracion * 1.1 : 0), 0);
    } else if (n == kPaquetePosicion) {
        if (primera) Lanza_ErrorPr(1, "Paquete de posición recibido el primero", "");
        TPuntVol p;
        // A position line carries no time. The point takes the running clock, which then advances
        // one second until a time packet sets it again.
        p.tiempo = estado.corriente;
        estado.corriente = estado.corriente + TDifTemps(kPasoTOP);
        // Signed six-digit fields in hundredths of a minute: "045948" is 285000, which is 47.5
        // degrees.
        const double lat = Hex(linea, 0, 6, false) * kCentesimaMinuto;
        const double lon = Hex(linea, 6, 6, false) * kCentesimaMinuto;
        Pon_Posicion(p, lat, lon, static_cast<float>(Hex(linea, 12, 4, false)), estado.datum, linea);
        const double vario = Hex(linea, 16, 2, true) * 0.1;
        // The value itself has no sign; it comes from a bit in the code of character 29. '2'
        // (0x32) has the bit and keeps the vario positive, '0' (0x30) lacks it and makes it
        // negative.
        p.vario = static_cast<float>((static_cast<unsigned char>(linea[29]) & 2) ? vario : -vario);
        p.velocidad_aire = static_cast<float>(Hex(linea, 18, 2, true) * 0.5 * kKmhAMs);
        const int32_t suelo = Hex(linea, 20, 2, true);
        // The scale has two parts, in km/h before the conversion to m/s: steps of 0.5 below 128
        // and of 1 from there on. 127 is 63.5, 128 is 65 and 255 is 192.
        p.velocidad_suelo = static_cast<float>((suelo < 128 ? suelo * 0.5 : suelo - 63) * kKmhAMs);
        p.rumbo = static_cast<float>(Hex(linea, 24, 3, true) * 2);
        vuelo.Add_Point(p, false);
        const int puntos = vuelo.Num_Points();
        if (puntos % 20 == 0) Envia(poster, kMensajePasoProgreso, puntos < 181 ? 0 : 3, puntos);
    } else if (n == kPaqueteHora) {
        if (primera) Lanza_ErrorPr(1, "Paquete de hora & viento recibido el primero", "");
        const int h = Decimal(linea, 0, 2);
        const int mi = Decimal(linea, 2, 2);
        const int s = Decimal(linea, 4, 2);
        if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) Lanza_Linea_Desconocida(linea, false);
        // Sets the clock again from the header's date, so the next position starts at exactly this
        // time and the error of the one-second steps does not accumulate.
        estado.corriente = TTempsUTC(estado.fecha.year, estado.fecha.month, estado.fecha.day, h, mi,
                                     static_cast<float>(s)) + desfase;
        const int puntos = vuelo.Num_Points();
        if (puntos > 0) {
            TPuntVol& ultimo = vuelo.puntos[puntos - 1];
            // The wind belongs to the last point already stored; without points it is dropped and
            // its fields are not read.
            ultimo.velocidad_viento = static_cast<float>(Hex(linea, 6, 2, true) * 0.5 * kKmhAMs);
            ultimo.direccion_viento = Hex(linea, 8, 2, true) * 2;
        }
        // Points whose estimated time ran ahead of the packet are pulled back, so that the times
        // do not decrease. With a packet at 10:00:59, points at 10:01:00 and 10:01:01 both become
        // 10:00:59. Only the last six are examined.
        for (int i = puntos - 1; i >= 0 && i >= puntos - 6; --i)
            if (vuelo.puntos[i].tiempo > estado.corriente) vuelo.puntos[i].tiempo = estado.corriente;
    } else if (n == kFinVuelo && !primera) {
        // The five-character line closes the flight and ends the caller's loop; as a first line it
        // is reported as unknown instead.
        return false;
    } else {
        Lanza_Linea_Desconocida(linea, false);
    }
    return true;
}

TProtocoloTOP_Rapido::TProtocoloTOP_Rapido() : TProtocoloTOP_Rapido("Aircotec Top Navigator PWC", 3) {}

TProtocoloTOP_Rapido::TProtocoloTOP_Rapido(const char* nombre, int ancho_version)
    : TProtocoloTOP(nombre), Ancho_Version(ancho_version)
{
}

const TLineaIdioma* TProtocoloTOP_Rapido::Linea_Preparacion_Instrumento() const { return &kIdiPreparaDescargaPWC; }

void TProtocoloTOP_Rapido::Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString&) const
{
    lista.Insert(19200);
    lista.Insert(57600);
    lista.Insert(115200);
    defecto = 19200;
}

void TProtocoloTOP_Rapido::Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                         const std::atomic<bool>* parar, bool /*peticion*/, int /*indice*/)
{
    TEstadoDescargaTOP estado;
    estado.vuelo = &Primer_Track(tracks);
    std::string cabecera;
    Lee_Hasta_Fin(puerto, cabecera, true, 8, kMaxLinea);
    // Has to run before anything else is read: it gives the number of lines that drives both the
    // loop and the progress.
    Lee_Cabecera_PWC(cabecera, estado);
    Envia(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(estado.lineas), 0);
    for (int32_t i = 0; i < estado.lineas && !Parado(parar); ++i) {
        std::string linea;
        Lee_Hasta_Fin(puerto, linea, false, 8, kMaxLinea);
        if (linea.empty()) {
            // Silence is accepted only near the end. With 100 lines announced, a gap at index 89
            // throws, while one at index 90 ends the flight with what has come.
            if (i < estado.lineas - 10)
                Lanza_ErrorPr(1, Linea_Texto(kIdiErrorRecepcion), " Se han dejado de recibir paquetes");
            break;
        }
        Lee_Posicion_PWC(linea, estado);
        if (i % 5 == 0) Envia(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, i);
    }
    // Throws before Termina_Vuelo, so a cancelled flight keeps its points but is not recalculated.
    if (Parado(parar)) Lanza_Cancelado();
    Termina_Vuelo(*estado.vuelo);
}

void TProtocoloTOP_Rapido::Lee_Cabecera_PWC(const std::string& cabecera, TEstadoDescargaTOP& estado) const
{
    TVolGPS& vuelo = *estado.vuelo;
    const size_t n = cabecera.size();
    // Fixed lengths are what make the column reads below valid, so another length is refused
    // before any field is read.
    if (n != kCabeceraPWC && n != kCabeceraPWC2 && n != kCabeceraPWC3) Lanza_Linea_Desconocida(cabecera, true);
    const bool tn = cabecera.compare(0, 3, "@tn") == 0;
    if (!tn && cabecera.compare(0, 3, "@xc") != 0) Lanza_ErrorPr(1, "Error en el inicio del header", "");
    // The two longer headers have one more character ahead of the serial number, which moves the
    // columns from there on: the serial starts at 6 in the 33-character form and at 7 in the
    // others.
    const size_t s = n == kCabeceraPWC ? 0 : 1;
    const std::string version = cabecera.substr(3, static_cast<size_t>(Ancho_Version));
    const int32_t serie = Hex(cabecera, 6 + s, 4, true);
    const int yy = Decimal(cabecera, 12 + s, 2);
    const TTempsUTC inicio = Fecha_Cabecera(Anyo(yy), Decimal(cabecera, 14 + s, 2), Decimal(cabecera, 16 + s, 2),
                                            Decimal(cabecera, 18 + s, 2), Decimal(cabecera, 20 + s, 2),
                                            Decimal(cabecera, 22 + s, 2), cabecera);
    estado.datum = Datum_Codigo(Hex(cabecera, 24 + s, 2, true), Linea_Texto(kIdiDatumNoEncontrado));
    // Four unsigned hexadecimal digits, so at most 65535 position lines.
    estado.lineas = Hex(cabecera, 26 + s, 4, true);
    Pon_Dispositivo(vuelo, *this, version, serie);
    vuelo.desfase_utc = TimeZone_Bias.seconds / 3600.0;
    estado.fecha = inicio;
    // Only the @tn header has its time shifted by the zone offset; the time of an @xc header is
    // taken as it stands.
    estado.corriente = tn ? inicio + TimeZone_Bias : inicio;
    estado.comienzo = estado.corriente;
    vuelo.inicio = estado.comienzo;
    estado.primera = false;
}

void TProtocoloTOP_Rapido::Lee_Posicion_PWC(const std::string& linea, TEstadoDescargaTOP& estado) const
{
    if (linea.size() < kMinPosicionPWC) Lanza_ErrorPr(1, "Error en la longitud del paquete", linea.c_str());
    const bool larga = linea.size() > kFormaLargaPWC;
    // A long line carries six more characters ahead of the coordinates, four of them its time, so
    // the later columns move by six.
    const size_t t = larga ? 6 : 0;
    // 20 + t is where the altitude field ends: 20 characters in the short form, 26 in the long
    // one.
    if (linea.size() < kMinPosicionPWC - 3 + t) Lanza_ErrorPr(1, "Error en la longitud del paquete", linea.c_str());
    const double escala = larga ? kCuatrocientosMinuto : kCentesimaMinuto;
    TPuntVol p;
    if (larga) {
        // Seconds since the start of the flight: "0E10" is 3600, one hour after it. The running
        // clock is neither used nor advanced.
        p.tiempo = estado.comienzo + TDifTemps(Hex(linea, 4, 4, true));
    } else {
        // The first short line falls on the start time and each one after it 10 s later, so the
        // third is at 20 s.
        p.tiempo = estado.corriente;
        estado.corriente = estado.corriente + TDifTemps(kPasoPWC);
    }
    Pon_Posicion(p, Hex(linea, 4 + t, 6, false) * escala, Hex(linea, 10 + t, 6, false) * escala,
                 static_cast<float>(Hex(linea, 16 + t, 4, false)), estado.datum, linea);
    estado.vuelo->Add_Point(p, false);
}

TProtocoloAircotec_XC_MXP::TProtocoloAircotec_XC_MXP() : TProtocoloTOP_Rapido("Aircotec XC Trainer MXP", 4) {}

void TProtocoloAircotec_XC_MXP::Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString&) const
{
    lista.Insert(19200);
    lista.Insert(57600);
    defecto = 19200;
}

bool TProtocoloAircotec_XC_MXP::Texto_Preparacion(TPuertoCom& puerto, int operacion, DString& texto) const
{
    // Downloads report success without writing to texto; the waypoint operations keep the base
    // class's texts.
    if (Es_Descarga(operacion)) return true;
    return TProtocoloTOP::Texto_Preparacion(puerto, operacion, texto);
}
