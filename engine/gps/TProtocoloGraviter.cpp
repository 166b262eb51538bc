/*
 * Asks flight instruments for their data over a serial port and turns the binary answers into
 * track points. Identifica sets Tipo_Modelo, which decides whether flights are refused, how much
 * memory is expected and whether a list is offered, so it has to come first. Recibe_Memoria reads
 * and checks the whole image and Lee_Memoria walks its chain of flights, while Recibe_Ultimo_Vuelo
 * works straight from the port. Both ways meet in Lee_Vuelo, which carries one TEstadoGraviter
 * through Decodifica_Registro, because a delta record has meaning only on top of the records
 * before it.
 */
#include "gps/TProtocoloGraviter.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

#include "base/LineasIdioma.h"
#include "base/RegistraComun.h"
#include "base/TFicheroTemporal.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TStringNomFitx.h"
#include "core/TEventoGPS.h"
#include "geodesy/TDatum.h"
#include "gps/TErrorPr.h"
#include "gps/TPuertoCom.h"
#include "tracks/TPuntVol.h"
#include "tracks/TVolGPS.h"

namespace {

// Identifica reads character 31 with no length test of its own, so this minimum must stay above
// 31.
constexpr int kMinIdentificacion = 42;
// Day, month, year since 2000, hour and minute lie in bytes 0 to 4, the record type in byte 7 and
// the record count in bytes 8 and 9.
constexpr int kCabeceraVuelo = 10;
constexpr int kVelocidadGraviter = 38400;
// Both sizes include the 4-byte trailer. They are upper limits, since a shorter reply passes when
// its trailer is in place.
constexpr int kMemoriaRunner = 64000;
constexpr int kMemoriaOtros = 132000;
constexpr int kBloqueLectura = 500;
// A flight read from the port does not announce its length in bytes, so this bound is used
// instead. The record count runs out first: 32767 records of 19 bytes are 622573 bytes.
constexpr int64_t kRestanteUltimo = 16777215;
constexpr double kRadAGrados = 57.295779;
constexpr double kKmhAMs = 0.2777777777777778;
constexpr double kPasoDelta = 1e-7;

[[noreturn]] void Lanza_NOP() { Lanza_ErrorPr(0, "NOP", ""); }

void Envia(TEventoGPS* poster, uint32_t mensaje, uintptr_t w, intptr_t l)
{
    if (poster) poster->Envia_Mensaje(mensaje, w, l);
}

// The text travels as a heap DString. A result of 0 means that it was not taken, so it is freed
// here; after another result it must not be touched again. A failed allocation just drops the
// text.
void Envia_Paso(TEventoGPS* poster, const char* texto)
{
    if (!poster) return;
    auto* t = new (std::nothrow) DString(texto);
    if (t && poster->Envia_Mensaje(kMensajeTextoEstado, reinterpret_cast<uintptr_t>(t), 0) == 0) delete t;
}

// The bytes as text for an error's detail.
std::string Visible(const std::string& bytes)
{
    std::string out;
    for (char c : bytes) out += (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) ? c : '.';
    return out;
}

[[noreturn]] void Lanza_Graviter(int n, const std::string& detalle = std::string())
{
    DString m("Error Graviter ");
    m << n;
    Lanza_ErrorPr(1, m.c_str(), Visible(detalle).c_str());
}

// The 3-byte address at memory byte i, high byte first; outside the image "Error Graviter 21".
int32_t Direccion(const std::string& memoria, int64_t i)
{
    if (i < 0 || i + 3 > static_cast<int64_t>(memoria.size())) Lanza_Graviter(21);
    // Without the unsigned cast a byte such as 0xA4 would be sign-extended and spoil the address.
    const auto b = [&memoria, i](int k) { return static_cast<uint8_t>(memoria[static_cast<size_t>(i + k)]); };
    return (b(0) << 16) | (b(1) << 8) | b(2);
}

// An absolute field replaces the value (negated with its sign), a delta moves it.
int16_t Aplica(int16_t valor, bool absoluto, bool negativo, uint32_t campo)
{
    // For a delta the sign belongs to the step: 10 with a negative field of 3 gives 7. For an
    // absolute field it belongs to the value: a field of 5 gives -5, whatever valor was.
    const int32_t v = absoluto ? static_cast<int32_t>(campo) : static_cast<int32_t>(valor) +
                                                                 (negativo ? -static_cast<int32_t>(campo)
                                                                           : static_cast<int32_t>(campo));
    if (absoluto) return static_cast<int16_t>(negativo ? -v : v);
    return static_cast<int16_t>(v);
}

float Aplica_Angulo(float valor, bool absoluto, bool negativo, uint32_t campo)
{
    if (absoluto) {
        float f;
        // An absolute angle is the bit pattern of a 32-bit float, so its bits are copied, not
        // converted.
        std::memcpy(&f, &campo, sizeof f);
        return negativo ? -f : f;
    }
    const double d = campo * kPasoDelta;
    return static_cast<float>(static_cast<double>(valor) + (negativo ? -d : d));
}

}  // namespace

TProtocoloGraviter::TProtocoloGraviter() : TProtocolo_Terminal("Digifly", 0, 500, "DGR") {}

bool TProtocoloGraviter::ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto,
                                  const std::atomic<bool>* parar, int operacion, bool insistir, TErrorPr& error)
{
    return TProtocolo::ConectaP(poster, puerto, producto, parar, operacion, insistir, error);
}

void TProtocoloGraviter::Identifica(TEventoGPS* /*poster*/, DString& producto, TPuertoCom& puerto,
                                    const std::atomic<bool>* parar, bool insistir)
{
    std::string r;
    // Repeats the question until an answer of full length comes. Without insistir the first short
    // answer throws error 4; with it a stop request ends the loop by the same error.
    for (;;) {
        r.clear();
        puerto.Recibido.clear();
        puerto.Pregunta("V", r, 1000, 1, -1);
        if (static_cast<int>(r.size()) >= kMinIdentificacion) break;
        if (Parado(parar) || !insistir) Lanza_Graviter(4, r);
    }
    // Fixed columns: the model up to 25, the first text in 26 to 30, a blank in 31 and the second
    // text from 32. The blank is tested before the line end is cut off, while the length is still
    // known.
    if (r[31] != ' ') Lanza_Graviter(10, r);
    const size_t cr = r.find('\r');
    if (cr != std::string::npos) r.resize(cr);
    const size_t lf = r.find('\n');
    if (lf != std::string::npos) r.resize(lf);
    // The pieces are taken from the right, each before the string is shortened past it. The length
    // tests are needed because the cut at a line end may have left fewer than 32 characters.
    Texto_Id2 = r.size() > 32 ? r.substr(32).c_str() : "";
    if (r.size() > 31) r.resize(31);
    Texto_Id1 = r.size() > 26 ? r.substr(26).c_str() : "";
    r.resize(r.size() > 25 && r[25] == ' ' ? 25 : std::min<size_t>(r.size(), 26));
    Modelo = r.c_str();
    producto = Modelo;
    Tipo_Modelo = r.compare(0, 14, "DIGIFLY RUNNER") == 0 ? 1 : r.compare(0, 13, "DIGIFLY FLYER") == 0 ? 2 : 0;
}

void TProtocoloGraviter::Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                       const std::atomic<bool>* parar, bool peticion, int indice)
{
    // A model that keeps no flights to download refuses, as other refused operations do.
    if (Tipo_Modelo == 2) Lanza_NOP();
    if (indice == 0) {
        Recibe_Memoria(poster, tracks, puerto, parar, peticion);
    } else {
        Recibe_Ultimo_Vuelo(poster, tracks, puerto, parar);
    }
}

void TProtocoloGraviter::Envia_Balizas(TEventoGPS*, TBalizas&, TPuertoCom&, const std::atomic<bool>*) { Lanza_NOP(); }
void TProtocoloGraviter::Recibe_Balizas(TEventoGPS*, TBalizas&, TPuertoCom&, const std::atomic<bool>*) { Lanza_NOP(); }
void TProtocoloGraviter::Envia_Rutas(TEventoGPS*, VectorP<TRuta>&, TPuertoCom&, const std::atomic<bool>*) { Lanza_NOP(); }
void TProtocoloGraviter::Recibe_Rutas(TEventoGPS*, VectorP<TRuta>&, TPuertoCom&, const std::atomic<bool>*) { Lanza_NOP(); }
void TProtocoloGraviter::Apaga_GPS(TPuertoCom&) { Lanza_NOP(); }

bool TProtocoloGraviter::Pregunta_Datos_Actual(VectorP<TDatosGPSActual>&, TPuertoCom&, TMonitorProc*, bool,
                                               TErrorPr&, TEventoGPS*)
{
    return false;
}

void TProtocoloGraviter::Lista_Tracks(TPuertoCom&, TVectorTracksDisp& lista)
{
    if (Tipo_Modelo != 0) return;
    lista.Vacia(true);
    lista.Inserta_En(Verifica_Ptr(new (std::nothrow) TTracksDisp(Texto_Idioma_GPS(kIdiVuelosTodaMemoria), 1)));
    lista.Inserta_En(Verifica_Ptr(new (std::nothrow) TTracksDisp(Texto_Idioma_GPS(kIdiVueloUltimo), 0)));
}

int32_t TProtocoloGraviter::Velocidad(TPuertoCom&, int) const { return kVelocidadGraviter; }

void TProtocoloGraviter::Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString&) const
{
    lista.Insert(kVelocidadGraviter);
    defecto = kVelocidadGraviter;
}

bool TProtocoloGraviter::Admite_Identifica() const { return true; }
bool TProtocoloGraviter::Admite_Recibir_Tracks() const { return true; }
bool TProtocoloGraviter::Admite_Lista_Tracks() const { return true; }
bool TProtocoloGraviter::Admite_Opcion_1020() const { return true; }
bool TProtocoloGraviter::Tracks_Con_Balizas() const { return true; }

// check goes back to the caller because the checksum of the image covers this address too. Bytes
// 00 06 A4 give 1700 and turn a check of 0 into A2.
int32_t TProtocoloGraviter::Lee_Entero_24(TPuertoCom& puerto, uint8_t& check) const
{
    std::string b;
    // A read may bring fewer bytes than asked. Asking just for the missing ones leaves the memory
    // bytes that follow for the next reader.
    while (b.size() < 3) {
        if (puerto.Lee(Timeout_Lectura, b, static_cast<int>(3 - b.size()), true) <= 0) Lanza_Graviter(7, b);
    }
    int32_t v = 0;
    for (int i = 0; i < 3; ++i) {
        const uint8_t c = static_cast<uint8_t>(b[static_cast<size_t>(i)]);
        check ^= c;
        v = (v << 8) | c;
    }
    return v;
}

int TProtocoloGraviter::Lee_Bytes(TPuertoCom* puerto, int timeout, std::string& out, const uint8_t*& datos,
                                  int64_t& restante, int n) const
{
    if (n <= 0) return 0;
    if (puerto) {
        const int leidos = puerto->Lee(timeout, out, n, true);
        restante -= leidos;
        return leidos;
    }
    // In memory restante is what is left at datos, so this limit keeps the copy inside the flight.
    const int64_t k = restante < n ? restante : n;
    if (k <= 0) return 0;
    out.append(reinterpret_cast<const char*>(datos), static_cast<size_t>(k));
    datos += k;
    restante -= k;
    return static_cast<int>(k);
}

uint32_t TProtocoloGraviter::Lee_Bits(const TEstadoGraviter& estado, int posicion, int n)
{
    if (n <= 0) return 0;
    // The length of a record is unknown until its fields are read, so each field is checked
    // against the bytes present.
    if (posicion < 0 || n > 32 || static_cast<size_t>(posicion + n) > estado.disponibles * 8) Lanza_Graviter(20);
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        const int bit = posicion + i;
        // Bit 0 is the lowest bit of byte 0. With byte 1 equal to 0x0A, the 3 bits at position 9
        // are 1, 0, 1 and give 5.
        if ((estado.registro[bit / 8] >> (bit % 8)) & 1) v |= 1u << i;
    }
    return v;
}

// Bits 0 to 3 say whether altitude, vario, air speed and heading are absolute, bits 4 to 7 carry
// their signs, and bit 8 says whether the time is absolute. In type 3, bit 9 announces a position;
// bits 11 to 13 and 14 to 16 then do the same for ground speed, latitude and longitude, and bit 17
// asks for two points. The fields follow without gaps, and the new values stay in e for the next
// record.
int TProtocoloGraviter::Decodifica_Registro(TEstadoGraviter& e, TVolGPS& track, TTempsUTC& corriente)
{
    const bool tipo3 = e.tipo == 3;
    const auto flag = [&e](int bit) { return Lee_Bits(e, bit, 1) != 0; };
    const bool con_posicion = tipo3 && flag(9);
    // The fields start after the flags: at 9, at 10 in a type 3 record without position, at 18
    // with one.
    int bit = !tipo3 ? 9 : con_posicion ? 18 : 10;
    // Each call moves bit past its field, so the calls must keep the order of the record.
    const auto campo = [&e, &bit](bool absoluto, int ancho_abs, int ancho_delta) {
        const int n = absoluto ? ancho_abs : ancho_delta;
        const uint32_t v = Lee_Bits(e, bit, n);
        bit += n;
        return v;
    };
    const bool alt_abs = flag(0);
    const uint32_t alt = campo(alt_abs, 16, 3);
    e.altitud = alt_abs ? static_cast<int16_t>(flag(4) ? -static_cast<int16_t>(alt) : static_cast<int16_t>(alt))
                        : Aplica(e.altitud, false, flag(4), alt);
    e.vario = Aplica(e.vario, flag(1), flag(5), campo(flag(1), 8, 4));
    e.velocidad_aire = Aplica(e.velocidad_aire, flag(2), flag(6), campo(flag(2), 8, 3));
    e.rumbo = Aplica(e.rumbo, flag(3), flag(7), campo(flag(3), 6, 2));
    const bool t_abs = flag(8);
    const uint32_t t = campo(t_abs, 17, 3);
    e.tiempo = t_abs ? static_cast<int32_t>(t) : static_cast<int32_t>(static_cast<uint32_t>(e.tiempo) + t);
    e.posicion = con_posicion;
    int puntos = 1;
    if (con_posicion) {
        e.velocidad_suelo = Aplica(e.velocidad_suelo, flag(11), flag(14), campo(flag(11), 8, 3));
        e.latitud = Aplica_Angulo(e.latitud, flag(12), flag(15), campo(flag(12), 32, 7));
        e.longitud = Aplica_Angulo(e.longitud, flag(13), flag(16), campo(flag(13), 32, 7));
        if (flag(17)) puntos = 2;
    }
    // Records end on whole bytes. The shortest type 3 record has 25 bits and takes 4 bytes; the
    // longest, with its values all absolute, has 18 + 127 = 145 bits and takes 19, which is
    // kMaxRegistro.
    const int longitud = (bit + 7) / 8;
    // Type 2 gives no points, but its fields had to be decoded for the length and for the later
    // deltas.
    if (e.tipo == 2) return longitud;
    for (int k = 0; k < puntos; ++k) {
        // With two points the first pass makes the one in between, while the previous values are
        // still there; the second pass makes the real one and replaces them.
        if (k == 0 && puntos == 2) {
            // The point between the previous one and this one; none after a previous time of 0.
            if (e.tiempo_anterior == 0) continue;
            e.tiempo_punto = e.tiempo_anterior + (e.tiempo - e.tiempo_anterior) / 2;
            e.latitud_punto = static_cast<float>(e.latitud_anterior + (e.latitud - e.latitud_anterior) / 2.0);
            e.longitud_punto = static_cast<float>(e.longitud_anterior + (e.longitud - e.longitud_anterior) / 2.0);
        } else {
            e.tiempo_punto = e.tiempo;
            e.latitud_punto = e.latitud;
            e.longitud_punto = e.longitud;
            e.tiempo_anterior = e.tiempo;
            e.latitud_anterior = e.latitud;
            e.longitud_anterior = e.longitud;
        }
        TPuntVol p;
        p.flags = e.posicion ? 1 : 0;
        TPuntoGrados g;
        g.x = e.longitud_punto * kRadAGrados;
        g.y = e.latitud_punto * kRadAGrados;
        g.altitud = e.altitud;
        DString error;
        // A point without a usable position is still added, for its altitude, vario and speeds.
        // Completa_Inicio recognises it by flag 0.
        if (e.posicion && Transforma_Grados_Datum(g, 0, -1, error)) {
            p.posicion.Set_Grados(g);
        } else {
            p.flags = 0;
            p.posicion = TPuntoCoord();
            p.posicion.altitud = kSinAltitudUTM;
        }
        // The 17 bits of an absolute time reach 131071, so the value is brought back to one day:
        // 131071 becomes 44671, which is 12:24:31.
        int32_t s = e.tiempo_punto % 86400;
        if (s < 0) s += 86400;
        TTempsUTC tiempo = corriente;
        tiempo.hour = s / 3600;
        tiempo.minute = (s / 60) % 60;
        tiempo.seconds = static_cast<float>(s % 60);
        // Records carry no date. The day moves on only when a time in hour 0 or 1 follows a point
        // in hour 23, as from 23:59:58 to 00:00:01; other backward steps keep the date.
        if (tiempo < corriente && tiempo.hour < 2 && corriente.hour > 22) tiempo = tiempo + TDifTemps(86400);
        corriente = tiempo;
        p.tiempo = tiempo;
        p.posicion.altitud = e.altitud;
        p.altitud_baro = e.altitud;
        p.vario = static_cast<float>(e.vario * 0.1);
        p.velocidad_aire = static_cast<float>(e.velocidad_aire * kKmhAMs);
        p.velocidad_suelo = static_cast<float>(e.velocidad_suelo * kKmhAMs);
        p.rumbo = e.rumbo;
        track.Add_Point(p, false);
    }
    return longitud;
}

void TProtocoloGraviter::Lee_Vuelo(TEventoGPS* poster, TVolGPS& track, TPuertoCom* puerto,
                                   const std::atomic<bool>* parar, int64_t restante, const uint8_t* datos) const
{
    std::string cabecera;
    while (static_cast<int>(cabecera.size()) < kCabeceraVuelo &&
           Lee_Bytes(puerto, Timeout_Lectura, cabecera, datos, restante,
                     kCabeceraVuelo - static_cast<int>(cabecera.size())) > 0) {
    }
    if (static_cast<int>(cabecera.size()) < kCabeceraVuelo) Lanza_Graviter(1, cabecera);
    const auto sb = [&cabecera](int i) { return static_cast<int8_t>(cabecera[static_cast<size_t>(i)]); };
    TTempsUTC corriente(2000 + sb(2), sb(1), sb(0), sb(3), sb(4), 0);
    // The order counts: Days_In_Month is asked last, when the month is at least 1 and the time is
    // valid. Bytes from 0x80 up are negative as signed values and fail here too.
    if (sb(2) < 0 || sb(1) < 1 || sb(0) < 1 || sb(3) < 0 || sb(4) < 0 || !corriente.Is_Valid() ||
        sb(0) > TTemps::Days_In_Month(sb(1), 2000 + sb(2)))
        Lanza_Graviter(1, cabecera);
    TEstadoGraviter e;
    e.tipo = static_cast<uint8_t>(cabecera[7]);
    // High byte first: 01 2C is 300 records. A count from 0x8000 up becomes negative and the loop
    // runs zero times.
    const int16_t registros =
        static_cast<int16_t>((static_cast<uint8_t>(cabecera[8]) << 8) | static_cast<uint8_t>(cabecera[9]));
    Envia(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(registros > 0 ? registros : 0), 0);
    // The window starts with room for the longest record and is refilled with as many bytes as the
    // last record used. Decoded bytes are removed, so each record starts at its front.
    std::string ventana;
    int m = kMaxRegistro;
    for (int k = 0; k < registros; ++k) {
        if (Parado(parar) || restante < 1) break;
        std::string nuevos;
        if (Lee_Bytes(puerto, Timeout_Lectura, nuevos, datos, restante, m) == 0) Lanza_Graviter(20);
        ventana += nuevos;
        // Appending can move the storage of the string, so the pointer is taken anew for each
        // record.
        e.registro = reinterpret_cast<const uint8_t*>(ventana.data());
        e.disponibles = ventana.size();
        m = Decodifica_Registro(e, track, corriente);
        ventana.erase(0, static_cast<size_t>(m));
        if (k % 20 == 0) Envia(poster, kMensajePasoProgreso, k > 300 ? 3 : 1, k);
    }
    Completa_Inicio(track);
    track.registro_i = DString(kRegistroI) + "\r\n";
    track.campos_extra.Parse_I_Record(kRegistroI);
    track.Recalculate(0, true);
}

void TProtocoloGraviter::Completa_Inicio(TVolGPS& track)
{
    const int n = track.Num_Points();
    int primero = -1;
    for (int i = 0; i < n && primero < 0; ++i)
        if (track.puntos[i].flags & 1) primero = i;
    // Returns both when no point has a position (-1) and when the first already has one (0). With
    // the first position at point 3, points 0 to 2 get its coordinates but keep their altitude and
    // flag.
    if (primero <= 0) return;
    const TPuntoCoord& c = track.puntos[primero].posicion;
    for (int i = 0; i < primero; ++i) {
        track.puntos[i].posicion.longitud = c.longitud;
        track.puntos[i].posicion.latitud = c.latitud;
    }
}

void TProtocoloGraviter::Recibe_Memoria(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                        const std::atomic<bool>* parar, bool uno_por_vuelo) const
{
    puerto.Recibido.clear();
    puerto.Envia("y", 1, true);
    std::string y;
    puerto.Lee(Timeout_Lectura, y, 1, true);
    if (y.size() != 1) Lanza_Graviter(5, y);
    if (y[0] != 'y') Lanza_Graviter(6, y);
    uint8_t check = 0;
    const int32_t inicio = Lee_Entero_24(puerto, check);
    const int esperado = Tipo_Modelo == 1 ? kMemoriaRunner : kMemoriaOtros;
    Envia(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(esperado), 0);
    std::string bytes;
    int ultima = 0;
    int pedido = 0;
    // Blocks of 500 bytes let progress and a stop request through between reads; 64000 bytes take
    // at least 128. A read that brings nothing ends the loop, and the trailer then decides whether
    // the image is complete.
    while (static_cast<int>(bytes.size()) < esperado && !Parado(parar)) {
        pedido = std::min(kBloqueLectura, esperado - static_cast<int>(bytes.size()));
        ultima = puerto.Lee(Timeout_Lectura, bytes, pedido, true);
        Envia(poster, kMensajePasoProgreso, bytes.size() > 4000 ? 3 : 2, static_cast<intptr_t>(bytes.size()));
        if (ultima <= 0) break;
    }
    // Tested before the trailer, since a stopped download would otherwise be reported as error 17.
    if (Parado(parar)) Lanza_ErrorPr(0, Texto_Idioma_GPS(kIdiConexionCancelada), "");
    const int64_t t = static_cast<int64_t>(bytes.size());
    // The trailer is a star, the checksum and two more bytes. It is located from the end because
    // the reply may be shorter than esperado.
    if (t < 4 || bytes[static_cast<size_t>(t - 4)] != '*') {
        DString m("Error Graviter 17 ");
        m << " n=" << ultima << " lb=" << static_cast<int>(t) << " f=" << pedido << " le=" << errno;
        Lanza_ErrorPr(1, m.c_str(), "");
    }
    // Goes on from the address bytes already in check and stops before the star.
    for (int64_t i = 0; i < t - 4; ++i) check ^= static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
    // Written before the checksum is compared, so that a refused image can still be examined.
    Guarda_Volcado(inicio, bytes);
    const uint8_t recibido = static_cast<uint8_t>(bytes[static_cast<size_t>(t - 3)]);
    if (check != recibido) {
        DString m("Error Graviter 14");
        m << " (checksum  " << static_cast<int>(check) << "," << static_cast<int>(recibido) << ")";
        Lanza_ErrorPr(1, m.c_str(), "");
    }
    Lee_Memoria(poster, tracks, inicio, bytes, parar, uno_por_vuelo);
}

void TProtocoloGraviter::Lee_Memoria(TEventoGPS* poster, VectorP<TVolGPS>& tracks, int32_t inicio,
                                     const std::string& bytes, const std::atomic<bool>* parar,
                                     bool uno_por_vuelo) const
{
    // The size of the ring without its trailer. An image of 64000 bytes leaves 63996 and allows
    // start addresses from 1700 to 65696.
    const int64_t d = static_cast<int64_t>(bytes.size()) - 4;
    if (d < 0) Lanza_Graviter(17);
    // The start must lie inside the memory.
    if (inicio > d + kBaseDirecciones || inicio < kBaseDirecciones) {
        Guarda_Volcado(inicio, bytes);
        DString m("Error Graviter 18 ");
        m << inicio;
        for (int i = 0; i < 6; ++i)
            m << "," << (i < d ? static_cast<int>(static_cast<int8_t>(bytes[static_cast<size_t>(i)])) : 0);
        Lanza_ErrorPr(1, m.c_str(), "");
    }
    Envia_Paso(poster, "pas1");
    // The ring unrolled: the wrapped part goes after the rest.
    std::string memoria = bytes.substr(0, static_cast<size_t>(d));
    // With 1000 bytes and a start at offset 900, the first 900 bytes are added behind, and a
    // flight from offset 950 to 1049 lies in one piece.
    if (inicio != kBaseDirecciones) memoria += bytes.substr(0, static_cast<size_t>(inicio - kBaseDirecciones));
    Envia_Paso(poster, "pas2");
    // Each block begins with the address of the next one, and the flight fills the space between.
    // An address below the start has wrapped and is moved up by the size of the ring.
    int64_t p = Direccion(memoria, inicio - kBaseDirecciones);
    Envia_Paso(poster, "pas3");
    if (p < inicio) p += d;
    int64_t anterior = inicio;
    int numero = 0;
    // A stop request leaves the loop without an error and keeps the tracks read so far.
    while (p < kFinCadena && !Parado(parar)) {
        // For blocks at 1700 and 1850 the flight has 150 - 3 = 147 bytes. A negative length comes
        // from a link that does not lead forward; refusing it also guarantees that the loop ends.
        const int64_t longitud = p - anterior - 3;
        if (longitud < 0) Lanza_ErrorPr(1, "Error Graviter 15", "");
        Envia_Paso(poster, "pas4");
        const int64_t desde = anterior - kBaseDirecciones + 3;
        if (desde < 0 || desde + longitud > static_cast<int64_t>(memoria.size())) Lanza_Graviter(21);
        const std::string vuelo = memoria.substr(static_cast<size_t>(desde), static_cast<size_t>(longitud));
        Envia_Paso(poster, "pas5");
        // With one track per flight numero moves on and missing tracks are made. Otherwise numero
        // stays 0 and the flights join in the first track.
        if (uno_por_vuelo && !tracks.Existe(tracks.First_Index() + numero)) {
            auto* t = Verifica_Ptr(new (std::nothrow) TVolGPS(nullptr));
            tracks.Inserta_En(t);
            t->Set_Next_Colour();
        }
        if (tracks.Num() == 0) tracks.Inserta_En(Verifica_Ptr(new (std::nothrow) TVolGPS(nullptr)));
        TVolGPS& track = tracks[tracks.First_Index() + numero];
        track.Set_Pilot_Defaults();
        Envia_Paso(poster, "pas6");
        // The null port makes Lee_Bytes take the flight from this copy, which has to live until
        // the call returns.
        Lee_Vuelo(poster, track, nullptr, parar, longitud, reinterpret_cast<const uint8_t*>(vuelo.data()));
        int64_t siguiente = Direccion(memoria, p - kBaseDirecciones);
        if (siguiente < inicio) siguiente += d;
        anterior = p;
        p = siguiente;
        if (uno_por_vuelo) ++numero;
    }
}

// The flight is decoded while it arrives, with no stored image and no checksum. Its record count
// says where it ends.
void TProtocoloGraviter::Recibe_Ultimo_Vuelo(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                             const std::atomic<bool>* parar) const
{
    puerto.Recibido.clear();
    puerto.Envia("z", 1, true);
    std::string z;
    puerto.Lee(Timeout_Lectura, z, 1, true);
    if (z.size() != 1) Lanza_Graviter(9, z);
    if (tracks.Num() == 0) tracks.Inserta_En(Verifica_Ptr(new (std::nothrow) TVolGPS(nullptr)));
    Lee_Vuelo(poster, tracks[tracks.First_Index()], &puerto, parar, kRestanteUltimo, nullptr);
}

void TProtocoloGraviter::Guarda_Volcado(int32_t inicio, const std::string& bytes)
{
    TStringNomFitx nombre("graviter.dat");
    nombre.Set_Path_AppData();
    TFicheroTemporal f(nombre);
    // The echo and the address are put back in front, so the file repeats the reply as it came
    // over the port.
    const char cabecera[4] = {'y', static_cast<char>((inicio >> 16) & 0xFF), static_cast<char>((inicio >> 8) & 0xFF),
                              static_cast<char>(inicio & 0xFF)};
    if (!f.Abierto() || !f.Escribe(cabecera, sizeof cabecera) || !f.Escribe(bytes.data(), bytes.size()) ||
        !f.Completa())
        RegistraComun("Digifly: the memory dump graviter.dat could not be written", true);
}
