/*
 * Exchanges tracks, waypoints and routes with a family of GPS receivers and loggers, by two kinds
 * of traffic on one port. Text sentences run at kVelocidadNormal; tracks and waypoints can also
 * come as binary packets, which TDatoMLR::Lee takes apart. A binary download goes through
 * Modo_Normal, a command that selects a speed, Cambia_Velocidad, Espera_Inicio and then packet
 * after packet until FIN, and it returns through Modo_Normal even after a TErrorPr. Bytes read
 * ahead wait in puerto.Recibido, so it is cleared at a change of mode. The logger classes at the
 * end mainly adjust speeds, point counts and listing.
 */
#include "gps/TProtocoloMLR.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/LineasIdioma.h"
#include "base/RegistraComun.h"
#include "base/TIdiomaDefGPS.h"
#include "core/TEventoGPS.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "data/TThreadBlockElem.h"
#include "geodesy/TDatum.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"
#include "gps/TPuertoCom.h"
#include "platform/serial/SerialPort.h"
#include "platform/threads/Thread.h"
#include "tracks/TPuntVol.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

using Reloj = std::chrono::steady_clock;

// The last four digits are what Checksum_MLR gives for the text before them: the characters up to
// the last comma add up to 681, which is 02A9. A changed command needs a new sum.
constexpr char kModoNormal[] = "$PMLR,06,00,02A9";
constexpr char kPeticionId[] = "$PMLR,26,01,01,0339";
constexpr char kBorraLogger[] = "$PMLR,99,00,02B5";
constexpr unsigned char kInicioPaquete = 0x8B;
// Pauses (ms).
constexpr uint32_t kPausaVelocidad = 100;
constexpr uint32_t kPausaModoNormal = 150;
constexpr uint32_t kPausaSeleccion = 200;
constexpr uint32_t kPausaLinea = 500;
constexpr uint32_t kPausaLogger = 50;
// Lines without "TR" before a text track download gives up; identification lines shown with the
// first text before the second.
constexpr int kMaxSinTR = 10;
constexpr int kAvisosId = 20;
constexpr int kVacias = 8;
// The source device whose clock runs 13 s ahead.
constexpr char kDispositivo13s[] = "MLR  SP24XC 2.70  VL1  21/01/02   VOL LIBRE";
// Seconds from 1970-01-01 to 1980-01-06, the start of the devices' time.
constexpr double kEpocaGPS = 315964800.0;
// Degrees of one unit of a binary position.
constexpr double kUnidadGrados = 180.0 / 2147483648.0;

[[noreturn]] void Falla(const char* mensaje, const std::string& detalle = "")
{
    Lanza_ErrorPr(1, mensaje, detalle.c_str());
}

// The bytes as hexadecimal pairs, for an error's detail.
std::string Hex(const std::string& bytes)
{
    std::string out;
    char t[4];
    for (unsigned char c : bytes) {
        std::snprintf(t, sizeof t, "%02X ", c);
        out += t;
    }
    return out;
}

// Up to n bytes within ms: the port's kept bytes first.
std::string Lee_Bytes(TPuertoCom& puerto, size_t n, int ms)
{
    // One deadline serves the whole request, so a trickle of bytes cannot stretch the wait. After
    // a time-out the result is shorter than n, and a caller that needs all of it must test the
    // size. Bytes beyond n stay in Recibido for the next call.
    const Reloj::time_point fin = Reloj::now() + std::chrono::milliseconds(ms);
    while (puerto.Recibido.size() < n) {
        const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(fin - Reloj::now()).count();
        if (resto <= 0) break;
        puerto.Lee(static_cast<int>(resto), puerto.Recibido, static_cast<int>(n - puerto.Recibido.size()), true);
    }
    const std::string out = puerto.Recibido.substr(0, n);
    puerto.Recibido.erase(0, out.size());
    return out;
}

// High byte first: 01 2C gives 300. The caller must make sure that at + n lies within r and that n
// is at most 4, or the first bytes are shifted out.
uint32_t Be(const std::string& r, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(r[at + i]);
    return v;
}

// A 24-bit altitude in tenths of a metre, negative with bit 19 set.
float Altitud_24(const std::string& r, size_t at)
{
    // FFFFF6 becomes -10 and gives -1.0 m; 0030D4 is 12500 and gives 1250.0 m.
    uint32_t v = Be(r, at, 3);
    if (v & 0x80000u) v |= 0xFF000000u;
    return static_cast<float>(static_cast<int32_t>(v)) / 10.0f;
}

// A binary position on datum 0 into the current datum; false for a latitude off the globe and
// when the shift refuses it.
bool Posicion(const std::string& r, size_t at, TPuntoCoord& p)
{
    TPuntoGrados g;
    // The cast to a signed number comes before the scaling, so that south and west turn out
    // negative; 0x40000000 is 90 degrees.
    g.y = static_cast<int32_t>(Be(r, at, 4)) * kUnidadGrados;
    g.x = static_cast<int32_t>(Be(r, at + 4, 4)) * kUnidadGrados;
    // The 32 bits reach 180 degrees either way, twice the range of a latitude, so a damaged record
    // can show itself here.
    if (std::fabs(g.y) > 90) return false;
    DString error;
    if (!Transforma_Grados_Datum(g, 0, -1, error)) return false;
    p.latitud = g.y;
    p.longitud = g.x;
    return true;
}

// The track command of a binary speed.
DString Comando_Track(int32_t velocidad)
{
    // 38400 has no case of its own and takes the default. Another unlisted speed would get the
    // same command, so the caller passes the speed through Verifica_Velocidad first.
    switch (velocidad) {
    case 4800: return Comando_MLR("$PMLR,24,02,0110,");
    case 19200: return Comando_MLR("$PMLR,24,02,0100,");
    case 57600: return Comando_MLR("$PMLR,24,02,0102,");
    case 115200: return Comando_MLR("$PMLR,24,02,0103,");
    default: return Comando_MLR("$PMLR,24,02,0101,");
    }
}

void Texto_Velocidad(TEventoGPS* poster, const char* tipo, int32_t ms)
{
    DString t(Texto_Idioma_GPS(kIdiVelocidadCambiada));
    t << tipo << static_cast<int>(ms);
    TProtocolo_Terminal::Avisa_Texto(poster, t.c_str());
}

// Reads and parses one line (lanzar: an empty read throws); false when nothing came.
bool Lee_Linea_Mensaje(const TProtocolo_Terminal& p, TPuertoCom& puerto, TMensajeNMEA& m, bool lanzar, bool segundo,
                 int vacias)
{
    std::string linea;
    p.Lee_Linea(puerto, linea, segundo, lanzar, vacias);
    if (linea.empty()) return false;
    TErrorPr error;
    // A line that came but does not parse throws even with lanzar false. Recibe_Rutas counts on
    // that to tell a bad line from silence.
    if (!m.Lee(linea.c_str(), error)) error.Lanza();
    return true;
}

}  // namespace

DString Checksum_MLR(const char* texto)
{
    // The dollar sign and the last comma count too, and the sum is kept to 16 bits.
    unsigned suma = 0;
    for (const char* c = texto; *c; ++c) suma += static_cast<unsigned char>(*c);
    DString t;
    t.Dsprintf("%04X", suma & 0xFFFFu);
    return t;
}

DString Comando_MLR(const char* texto)
{
    // The checksum goes directly behind the text, which must therefore bring its own final comma.
    DString t(texto);
    t += Checksum_MLR(texto);
    return t;
}

// ---- TDatoMLR ----

void TDatoMLR::Lee(TPuertoCom& puerto, const std::atomic<bool>* parar, bool primero)
{
    // A packet starts with six bytes: the start byte, the packet number, the kind T, W or R, the
    // mode, and two bytes that are either the first letters of DEBUT or FIN or, for data, a byte
    // that is zero for T and W and the record count. tipoMsg ends as 1 for DEBUT, 2 for data and 3
    // for FIN. A short read or a value out of place throws with the bytes in hexadecimal.
    std::string h;
    for (;;) {
        if (TProtocolo_Terminal::Parado(parar)) TProtocolo_Terminal::Lanza_Cancelada(0);
        h = Lee_Bytes(puerto, 6, kEsperaLectura);
        if (h.size() < 6) Falla("Error MLR-2", Hex(h));
        if (static_cast<unsigned char>(h[0]) == kInicioPaquete) break;
        // Only the first packet may be out of step. The permission is used up by the first miss,
        // so a second one throws and the search cannot go on for ever.
        if (!primero) Falla("Error MLR-1", Hex(h));
        primero = false;
        // With the start byte found at position 2, four bytes are kept and two more read, which
        // makes six again. Without one, the next six bytes must start a packet.
        const size_t k = h.find(static_cast<char>(kInicioPaquete), 1);
        if (k == std::string::npos) continue;
        h = h.substr(k) + Lee_Bytes(puerto, k, kEsperaLectura);
        if (h.size() == 6) break;
    }
    // Emptied for each packet, since callers use one object for a whole download.
    Datos.clear();
    npaq = static_cast<unsigned char>(h[1]);
    TX = h[2];
    Modo = static_cast<unsigned char>(h[3]);
    if (TX != 'T' && TX != 'W' && TX != 'R') {
        DString e("Error MLR-3 (TW car: '");
        e << TX << "')";
        Falla(e.c_str(), Hex(h));
    }
    if (Modo != 1 && Modo != 2) Falla("Error MLR-4", Hex(h));
    if (h[4] == 'D' || h[4] == 'F') {
        const char* palabra = h[4] == 'D' ? "DEBUT" : "FIN";
        if (h[5] != palabra[1]) Falla("error MLR-7", Hex(h));
        // Two letters are already in h, so three remain of DEBUT and one of FIN.
        const size_t resto = std::strlen(palabra) - 2;
        const std::string r = Lee_Bytes(puerto, resto, kEsperaLectura);
        if (r.size() < resto) Falla("error MLR-8", Hex(h + r));
        if (r != palabra + 2) Falla("error MLR-9", Hex(h + r));
        tipoMsg = h[4] == 'D' ? 1 : 3;
        return;
    }
    if (TX != 'R' && h[4] != 0) Falla("Error MLR-5", Hex(h));
    const size_t n = static_cast<unsigned char>(h[5]);
    const size_t tam = TX == 'T' ? kRegistroTrack : kRegistroBaliza;
    // The count is one byte, so there are at most 255 records. The four bytes behind them are
    // taken along so that the next read begins at a packet start; they do not go into Datos.
    const std::string d = Lee_Bytes(puerto, n * tam + 4, kEsperaLectura);
    if (d.size() < n * tam + 4) Falla("Error MLR-10", Hex(d));
    for (size_t i = 0; i < n; ++i) Datos.push_back(d.substr(i * tam, tam));
    tipoMsg = 2;
}

DString TDatoMLR::Texto() const
{
    DString t("npaq=");
    t << static_cast<int>(npaq) << " TX=" << TX << " tipoMsg=" << static_cast<int>(tipoMsg)
      << " numdatos=" << static_cast<int>(Datos.size());
    return t;
}

// ---- TProtocolo_MLR_Nmea ----

TProtocolo_MLR_Nmea::TProtocolo_MLR_Nmea()
{
    Nombre_Protocolo = "MLR nmea mode";
    Id_Protocolo = "MLR";
}

bool TProtocolo_MLR_Nmea::ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto,
                                   const std::atomic<bool>* parar, int operacion, bool insistir, TErrorPr& error)
{
    return TProtocolo::ConectaP(poster, puerto, producto, parar, operacion, insistir, error);
}

void TProtocolo_MLR_Nmea::Envia_Comando(TPuertoCom& puerto, const DString& comando)
{
    DString t(comando);
    t << "\r\n";
    puerto.Envia(t.c_str(), t.strlen(), true);
}

// The port goes back first, so that the command leaves at the normal speed. The purge comes after
// the pause and throws away what the device was still sending, so the next reader starts with an
// empty buffer.
void TProtocolo_MLR_Nmea::Modo_Normal(TPuertoCom& puerto) const
{
    if (puerto.Velocidad != kVelocidadNormal) {
        puerto.Reabre(kVelocidadNormal, true);
        puerto.Funcion_Escape(plat::kSerialSetDtr);
        plat::Sleep(kPausaVelocidad);
    }
    Envia_Comando(puerto, kModoNormal);
    plat::Sleep(kPausaModoNormal);
    puerto.Purga();
    puerto.Recibido.clear();
}

void TProtocolo_MLR_Nmea::Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto,
                                     const std::atomic<bool>* parar, bool insistir)
{
    puerto.Funcion_Escape(plat::kSerialSetDtr);
    Modo_Normal(puerto);
    Envia_Comando(puerto, kPeticionId);
    producto = "";
    int otras = 0;
    // Sentences of other kinds may arrive before the answer and are skipped, with a different text
    // from the 21st on. Silence throws; a stop request leaves producto empty, and the port still
    // goes back to normal below.
    for (bool primera = true; !Parado(parar); primera = false) {
        TMensajeNMEA m;
        Lee_Linea_Mensaje(*this, puerto, m, true, primera, insistir ? kVacias : 1);
        if (m.Direccion != "PMLR") {
            Avisa_Texto(poster, Texto_Idioma_GPS(++otras <= kAvisosId ? kIdiMensajeInesperado : kIdiEsperandoIdMLR));
            continue;
        }
        if (DString(m.Campo(1)) != "IDGPS") Falla("Error MLR-16", m.Texto.c_str());
        // Field 3 is read next, so four fields are needed; fields 6 and 7 are added only when
        // present.
        if (m.Num_Campos() < 4) {
            DString e("Error MLR-18 > ");
            e << m.Num_Campos();
            Falla(e.c_str(), m.Texto.c_str());
        }
        producto = m.Campo(3);
        if (m.Num_Campos() > 6) producto << " " << m.Campo(6);
        if (m.Num_Campos() > 7) producto << " " << m.Campo(7);
        break;
    }
    Modo_Normal(puerto);
}

// The track comes as numbered waypoint sentences. Points are taken from the first TR0000 up to the
// next number 0, which shows that the device has started its list again.
void TProtocolo_MLR_Nmea::Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                        const std::atomic<bool>* parar, bool, int)
{
    if (!tracks.Existe(tracks.First_Index())) tracks.Inserta_En(new TVolGPS(nullptr));
    TVolGPS& track = tracks[tracks.First_Index()];
    Modo_Normal(puerto);
    Avisa(poster, kMensajeInicioProgreso, 1000, 0);
    {
        // The lock lasts for the emptying only and is released before the long wait for the
        // device.
        TThreadBlockElem lock(&track, true);
        track.puntos.Vacia();
    }
    Avisa_Texto(poster, "Waiting for paquete TR0000");
    bool en_track = false;
    int sin_tr = 0;
    for (;;) {
        if (Parado(parar)) Lanza_Cancelada(1);
        TMensajeNMEA m;
        Lee_Mensaje(puerto, m, kVacias);
        if (m.Tipo != "WPL") continue;
        if (!en_track) {
            TBaliza b(nullptr);
            m.Lee_WPL_MLR(b);
            if (b.nombre_baliza == "TR0000") {
                en_track = true;
            } else {
                // Other TR names mean that the device is in the middle of its list, and they are
                // passed over without counting. Of the names without TR, the eleventh ends the
                // download.
                if (b.nombre_baliza.strncmp("TR", 2) != 0 && ++sin_tr > kMaxSinTR)
                    Falla("No TR points received.", m.Texto.c_str());
                continue;
            }
        }
        // The sentence named TR0000 also gets here and becomes point 0.
        TPuntVol p;
        int numero = 0;
        m.Lee_WPWPL(p, numero);
        if (numero == 0 && track.Num_Points() > 0) break;
        // The number must equal the points held: with 0 to 4 stored, 5 must follow. A lost line
        // therefore throws instead of leaving a gap.
        if (numero != track.Num_Points()) Falla("Error en el número de punto del track", m.Texto.c_str());
        track.Add_Point(p, false);
        Avisa(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
    }
    track.Recalculate(1, false);
}

void TProtocolo_MLR_Nmea::Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                                         const std::atomic<bool>* parar)
{
    // Emptied first, because the end is recognised by a name already in the list; an old entry
    // would end the download too early.
    lista.Vacia();
    Avisa(poster, kMensajeInicioProgreso, 1000, 0);
    for (;;) {
        if (Parado(parar)) Lanza_Cancelada(0);
        TMensajeNMEA m;
        Lee_Mensaje(puerto, m, kVacias);
        if (m.Tipo != "WPL") continue;
        // Owned here until the list takes it, so the repeated waypoint that ends the loop is
        // freed.
        std::unique_ptr<TBaliza> b(new TBaliza(&lista));
        m.Lee_WPL_MLR(*b);
        // The device repeats its list.
        if (lista.Busca_Por_Nombre(b->nombre_baliza.c_str()) >= 0) return;
        lista.Anyade_Baliza(b.release());
        Avisa(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
    }
}

void TProtocolo_MLR_Nmea::Recibe_Rutas(TEventoGPS*, VectorP<TRuta>&, TPuertoCom&, const std::atomic<bool>*) {}

void TProtocolo_MLR_Nmea::Envia_WPL(TPuertoCom& puerto, const TBaliza& baliza)
{
    TMensajeNMEA m;
    m.TMensajeNMEA_GP("WPL");
    m.Genera_WPL_MLR(baliza);
    Escribe_Sentencia(puerto, m);
    // With this pause 50 waypoints take at least 25 seconds.
    plat::Sleep(kPausaLinea);
}

void TProtocolo_MLR_Nmea::Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                                        const std::atomic<bool>* parar)
{
    Avisa(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(lista.Num_Balizas()), 0);
    for (int i = 0; i < lista.Num_Balizas(); ++i) {
        Envia_WPL(puerto, lista[i]);
        Avisa(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
        if (Parado(parar)) Lanza_Cancelada(0);
    }
}

void TProtocolo_MLR_Nmea::Envia_Tracks(TEventoGPS*, VectorP<TVolGPS>&, TPuertoCom&, const std::atomic<bool>*) {}

void TProtocolo_MLR_Nmea::Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                                      const std::atomic<bool>* parar)
{
    for (int r = rutas.First_Index(); r < rutas.First_Index() + rutas.Num(); ++r) {
        if (!rutas.Existe(r) || rutas[r].Num_Balizas() == 0) continue;
        const TRuta& ruta = rutas[r];
        const int n = ruta.Num_Balizas();
        // One sentence for each started group of five: 10 waypoints need 2, 11 need 3. An empty
        // route would still give 1, so it is skipped above.
        const int lineas = (n - 1) / 5 + 1;
        Avisa(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(n + lineas), 0);
        for (int i = 0; i < n; ++i) {
            Envia_WPL(puerto, ruta[i]);
            Avisa(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
            if (Parado(parar)) Lanza_Cancelada(0);
        }
        for (int i = 0; i < lineas; ++i) {
            TMensajeNMEA m;
            m.TMensajeNMEA_GP("RTE");
            m.Genera_GPRTE(ruta, lineas, i);
            Escribe_Sentencia(puerto, m);
            Avisa(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
            plat::Sleep(kPausaLinea);
            if (Parado(parar)) Lanza_Cancelada(0);
        }
    }
}

void TProtocolo_MLR_Nmea::Apaga_GPS(TPuertoCom&) {}

void TProtocolo_MLR_Nmea::Get_Flags(bool& flag1, bool& flag2)
{
    flag1 = true;
    flag2 = false;
}

int32_t TProtocolo_MLR_Nmea::Velocidad(TPuertoCom&, int) const { return kVelocidadNormal; }

void TProtocolo_MLR_Nmea::Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString&) const
{
    lista.Insert(kVelocidadNormal);
    defecto = kVelocidadNormal;
}

bool TProtocolo_MLR_Nmea::Texto_Preparacion(TPuertoCom&, int operacion, DString& texto) const
{
    if (operacion == 3 || operacion == 16)
        texto = Texto_Idioma_GPS(kIdiPreparaBalizasMLR);
    else if (operacion == 7)
        texto = Texto_Idioma_GPS(kIdiPreparaRutasMLR);
    else
        texto = Texto_Idioma_GPS(kIdiPreparaMLR);
    return true;
}

bool TProtocolo_MLR_Nmea::Texto_Aviso(TPuertoCom&, int operacion, DString& texto) const
{
    if (operacion != 3 && operacion != 16) return false;
    texto = Texto_Idioma_GPS(kIdiPreparaBalizasMLR);
    return true;
}

// Descarga_Track uses the result as the maximum of its progress, so fixed figures do when the
// device is not asked. A number below 1 asks for one total, a higher one for the points of that
// flight.
int TProtocolo_MLR_Nmea::Puntos_Track(TPuertoCom* puerto, int numero)
{
    if (!Cuenta_Puntos) return 8000;
    if (!puerto) return 32000;
    TMensajeNMEA m;
    if (numero < 1) {
        Envia_Comando(*puerto, Comando_MLR("$PMLR,58,00,"));
        // Sentences already on their way may come before the answer. m is used again, so its
        // fields are emptied on each turn.
        do {
            m.Campos.Vacia();
            Lee_Linea_Mensaje(*this, *puerto, m, true, false, 1);
        } while (m.Direccion != "PMLR");
        if (DString(m.Campo(1)) != "NUMTRACKPOINTS") Falla("Error MLR-76", m.Texto.c_str());
        if (m.Num_Campos() < 3) {
            DString e("Error MLR-78 > ");
            e << m.Num_Campos();
            Falla(e.c_str(), m.Texto.c_str());
        }
        const int n = CDString(m.Campo(2)).atoi();
        Modo_Normal(*puerto);
        return n;
    }
    DString c;
    c.Dsprintf("$PMLR,58,02,%04d,", numero);
    Envia_Comando(*puerto, Comando_MLR(c.c_str()));
    Lee_Linea_Mensaje(*this, *puerto, m, true, false, 1);
    if (m.Direccion != "PMLR" || m.Num_Campos() < 5) Falla("Error MLR-79", m.Texto.c_str());
    return CDString(m.Campo(3)).atoi();
}

// ---- TProtocoloMLR ----

TProtocoloMLR::TProtocoloMLR()
{
    Nombre_Protocolo = "MLR";
}

void TProtocoloMLR::Verifica_Velocidad(int32_t& velocidad) const
{
    // A speed that is not admitted is replaced without notice, so the speeds offered in
    // Velocidades must also be accepted here.
    if (velocidad != 19200 && velocidad != 38400) velocidad = 38400;
}

void TProtocoloMLR::Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString&) const
{
    lista.Insert(19200);
    lista.Insert(38400);
    defecto = 38400;
}

// To be called after the device got the command for the new speed. What arrived during the change
// is thrown away, and ms returns how long it took.
void TProtocoloMLR::Cambia_Velocidad(TPuertoCom& puerto, int32_t velocidad, int32_t& ms) const
{
    const Reloj::time_point inicio = Reloj::now();
    if (velocidad != kVelocidadNormal) {
        puerto.Reabre(velocidad, true);
        puerto.Funcion_Escape(plat::kSerialSetDtr);
    }
    puerto.Purga();
    puerto.Recibido.clear();
    ms = static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now() - inicio).count());
}

// Drops packets until the DEBUT of the wanted kind comes. Only the first read may look for the
// start byte; later ones must be in step.
void TProtocoloMLR::Espera_Inicio(TDatoMLR& dato, TPuertoCom& puerto, char tipo, const std::atomic<bool>* parar) const
{
    for (bool primero = true;; primero = false) {
        if (Parado(parar)) Lanza_Cancelada(0);
        dato.Lee(puerto, parar, primero);
        if (dato.tipoMsg == 1 && dato.TX == tipo) break;
    }
    // More bytes follow this DEBUT, 12 for R and 4 otherwise. Left unread, they would be taken for
    // the next packet.
    Lee_Bytes(puerto, tipo == 'R' ? 12 : 4, TDatoMLR::kEsperaLectura);
    if (Parado(parar)) Lanza_Cancelada(0);
}

void TProtocoloMLR::Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                  const std::atomic<bool>* parar, bool, int indice)
{
    if (!tracks.Existe(tracks.First_Index())) tracks.Inserta_En(new TVolGPS(nullptr));
    TVolGPS& track = tracks[tracks.First_Index()];
    // The device has to leave binary mode whether or not the download succeeded. After a failure
    // the track is not recalculated.
    try {
        Descarga_Track(poster, track, puerto, parar, indice);
    } catch (const TErrorPr&) {
        Modo_Normal(puerto);
        throw;
    }
    Modo_Normal(puerto);
    track.Recalculate(1, false);
}

void TProtocoloMLR::Descarga_Track(TEventoGPS* poster, TVolGPS& track, TPuertoCom& puerto,
                                   const std::atomic<bool>* parar, int indice)
{
    const int numero = indice > 0 ? indice : 0;
    Modo_Normal(puerto);
    plat::Sleep(kPausaSeleccion);
    Avisa(poster, kMensajeInicioProgreso, static_cast<uintptr_t>(Puntos_Track(&puerto, numero)), 0);
    if (numero > 0) {
        DString c;
        c.Dsprintf("$PMLR,58,03,%d,", numero);
        Envia_Comando(puerto, Comando_MLR(c.c_str()));
        plat::Sleep(kPausaSeleccion);
    }
    int32_t velocidad = puerto.Config_Puerto.Velocidad;
    Verifica_Velocidad(velocidad);
    // The command goes out at the old speed, and the pause lets it leave before the port is opened
    // at the new one.
    Envia_Comando(puerto, Comando_Track(velocidad));
    plat::Sleep(kPausaVelocidad);
    puerto.Recibido.clear();
    int32_t ms = 0;
    Cambia_Velocidad(puerto, velocidad, ms);
    Texto_Velocidad(poster, " (trk) ", ms);
    TDatoMLR dato;
    Espera_Inicio(dato, puerto, 'T', parar);
    {
        // Emptied only when DEBUT has come, so a device that stays silent leaves the old points in
        // place.
        TThreadBlockElem lock(&track, true);
        track.puntos.Vacia();
    }
    for (;;) {
        dato.Lee(puerto, parar, false);
        if (dato.tipoMsg == 3) break;
        if (dato.tipoMsg != 2 || dato.TX != 'T') {
            DString e("Error MLR-12 ");
            e << dato.Texto();
            Falla(e.c_str());
        }
        // Bytes 2 to 5 of a record hold the time, 6 to 13 the position, 14 to 16 the altitude and
        // 17 the satellites and a break mark. A record whose position is refused is dropped and
        // the others go on.
        for (const std::string& r : dato.Datos) {
            TPuntVol p;
            if (!Posicion(r, 6, p.posicion)) continue;
            TTempsUTC t;
            t.Set_Seconds(kEpocaGPS + Be(r, 2, 4));
            p.tiempo = t;
            const float alt = Altitud_24(r, 14);
            if (Altitud_Barometrica)
                p.altitud_baro = alt;
            else
                p.altitud_gps = alt;
            p.posicion.altitud = alt;
            const unsigned char f = static_cast<unsigned char>(r[17]);
            // The upper four bits count satellites and a nonzero lower half marks a break: 0x71
            // means 7 satellites and sets continua_tramo to 0.
            p.satelites = static_cast<int8_t>(f >> 4);
            if (f & 0x0F) p.continua_tramo = 0;
            track.Add_Point(p, false);
            if (track.Num_Points() % 20 == 0) Avisa(poster, kMensajePasoProgreso, 3, track.Num_Points());
        }
    }
    if (track.Num_Points() == 0) RegistraComun("Reading Track from MLR with 0 points", true);
    if (track.dispositivo == kDispositivo13s) track.Corrige_Hora_13s();
}

void TProtocoloMLR::Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                                   const std::atomic<bool>* parar)
{
    try {
        Modo_Normal(puerto);
        Avisa(poster, kMensajeInicioProgreso, 10, 0);
        int32_t velocidad = puerto.Config_Puerto.Velocidad;
        Verifica_Velocidad(velocidad);
        // Only two waypoint commands follow, so a speed let through by a wider Verifica_Velocidad
        // stops here.
        if (velocidad != 19200 && velocidad != 38400) Falla("Error MLR-13");
        Envia_Comando(puerto, Comando_MLR(velocidad == 19200 ? "$PMLR,24,02,0300," : "$PMLR,24,02,0301,"));
        plat::Sleep(kPausaVelocidad);
        puerto.Recibido.clear();
        int32_t ms = 0;
        Cambia_Velocidad(puerto, velocidad, ms);
        Texto_Velocidad(poster, " (wpt) ", ms);
        const Reloj::time_point inicio = Reloj::now();
        TDatoMLR dato;
        Espera_Inicio(dato, puerto, 'W', parar);
        DString t("Init ok...");
        t << static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now() - inicio).count());
        Avisa_Texto(poster, t.c_str());
        for (;;) {
            dato.Lee(puerto, parar, false);
            if (dato.tipoMsg == 3) break;
            if (dato.tipoMsg != 2) {
                DString e("Error MLR-15 ");
                e << dato.Texto();
                Falla(e.c_str());
            }
            for (const std::string& r : dato.Datos) {
                // Bytes 0 to 5 hold the name, 10 to 17 the position and 18 to 20 the altitude. The
                // pointer frees a waypoint whose position is refused.
                std::unique_ptr<TBaliza> b(new TBaliza(&lista));
                std::string nombre = r.substr(0, 6);
                // Byte 0x19 becomes a blank before the trimming, so that such bytes at the ends of
                // a name go too.
                for (char& c : nombre)
                    if (c == 0x19) c = ' ';
                b->nombre_baliza = nombre.c_str();
                b->nombre_baliza.Saca_Espacios_AntesDespues();
                if (!Posicion(r, 10, b->posicion)) continue;
                b->posicion.altitud = Altitud_24(r, 18);
                lista.Anyade_Baliza(b.release());
                Avisa(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
            }
        }
    } catch (const TErrorPr&) {
        Modo_Normal(puerto);
        throw;
    }
    Modo_Normal(puerto);
}

// WPL lines fill a local list and RTE lines are read against it, so the waypoints have to come
// before the routes that use them. The loop ends at a repeated waypoint, at silence after
// something was received, or at a stop request.
void TProtocoloMLR::Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                                 const std::atomic<bool>* parar)
{
    Avisa(poster, kMensajeInicioProgreso, 1000, 0);
    Avisa(poster, kMensajeSinAccion2, 0, 0);
    TBalizas balizas(nullptr);
    bool recibido = false;
    try {
        for (bool primera = true; !Parado(parar); primera = false) {
            TMensajeNMEA m;
            bool leido = false;
            try {
                leido = Lee_Linea_Mensaje(*this, puerto, m, false, primera, kVacias);
            } catch (const TErrorPr&) {
                // A line that does not parse is skipped.
                recibido = true;
                continue;
            }
            // A device that sends its list once and falls silent has finished.
            if (!leido) {
                // Before the first line, silence only means more waiting, until something comes or
                // a stop is asked for.
                if (recibido) break;
                continue;
            }
            recibido = true;
            if (m.Tipo == "WPL") {
                std::unique_ptr<TBaliza> b(new TBaliza(&balizas));
                m.Lee_WPL_MLR(*b);
                if (b->nombre_baliza.strncmp("TR", 2) == 0)
                    Falla("Data not received. Put GPS in mode modo 'WPT+RUTAS'", m.Texto.c_str());
                if (balizas.Busca_Por_Nombre(b->nombre_baliza.c_str()) >= 0) break;
                balizas.Anyade_Baliza(b.release());
                Avisa(poster, kMensajePasoProgreso, kPasoProgresoEstimacion, -1);
            } else if (m.Tipo == "RTE") {
                std::unique_ptr<TRuta> ruta(new TRuta(nullptr));
                int lineas = 0, linea = 0;
                m.Lee_GPRTE(balizas, *ruta, lineas, linea);
                if (ruta->Num_Balizas() == 0) continue;
                if (linea == 1 || rutas.Num() == 0)
                    rutas.Inserta_En(ruta.release());
                else
                    rutas[rutas.First_Index() + rutas.Num() - 1].Anyade_Copias(ruta->Balizas());
            }
        }
    } catch (const TErrorPr&) {
        Modo_Normal(puerto);
        throw;
    }
    Modo_Normal(puerto);
    // Thrown after the return to text mode; the routes received so far stay in rutas.
    if (Parado(parar)) Lanza_Cancelada(0);
}

void TProtocoloMLR::Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                                  const std::atomic<bool>* parar)
{
    TProtocolo_MLR_Nmea::Envia_Balizas(poster, lista, puerto, parar);
    Verifica_Balizas(poster, lista, puerto, parar);
}

void TProtocoloMLR::Apaga_GPS(TPuertoCom&) { Lanza_ErrorPr(0, "NOP", ""); }

bool TProtocoloMLR::Admite_Recibir_Balizas(TPuertoCom* puerto) const
{
    // With no port to ask, the answer is yes; otherwise the identification must contain SP24XC.
    return !puerto || puerto->Identificacion.search("SP24XC") >= 0;
}

// ---- The loggers ----

TProtocolo_Log_It::TProtocolo_Log_It() : TProtocolo_Log_It("Log_It", false, false) {}

// cuenta says whether the logger is asked for its number of points, hasta whether 115200 is
// admitted. The plain Log_It has neither, the Muzzy Logger counts, and the GPS Tracklogger has
// both.
TProtocolo_Log_It::TProtocolo_Log_It(const char* nombre, bool cuenta, bool hasta)
    : hasta_115200(hasta)
{
    Nombre_Protocolo = nombre;
    Cuenta_Puntos = cuenta;
}

TProtocolo_MuzzyLogger::TProtocolo_MuzzyLogger() : TProtocolo_Log_It("Muzzy Logger", true, false) {}

TProtocolo_Tracklogger::TProtocolo_Tracklogger() : TProtocolo_Log_It("GPS Tracklogger", true, true) {}

void TProtocolo_Log_It::Envia_Identificador(const DString& identificador, TPuertoCom& puerto)
{
    Modo_Normal(puerto);
    DString c("$PMLR,IDGPS,01,");
    // The sentence ends in a fixed *00 and so does not pass through Comando_MLR.
    c << TMensajeNMEA::Texto_Ancho(identificador, 9) << ",-------" << ",*00";
    Envia_Comando(puerto, c);
    plat::Sleep(kPausaLogger);
}

void TProtocolo_Log_It::Borra_Tracks(TPuertoCom& puerto)
{
    Modo_Normal(puerto);
    plat::Sleep(kPausaSeleccion);
    // No answer is read; a short pause separates the command from the next one.
    Envia_Comando(puerto, kBorraLogger);
    plat::Sleep(kPausaLogger);
}

void TProtocolo_Log_It::Recibe_Balizas(TEventoGPS*, TBalizas&, TPuertoCom&, const std::atomic<bool>*)
{
    Lanza_ErrorPr(0, "NOP", "");
}

void TProtocolo_Log_It::Get_Flags(bool& flag1, bool& flag2)
{
    flag1 = false;
    flag2 = false;
}

void TProtocolo_Log_It::Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString&) const
{
    // Verifica_Velocidad admits the same speeds, and Comando_Track has a command for each. A new
    // speed has to go into all three places, or it ends up as 57600 or with the default command.
    for (int32_t v : {4800, 19200, 38400, 57600}) lista.Insert(v);
    if (hasta_115200) lista.Insert(115200);
    defecto = 57600;
}

void TProtocolo_Log_It::Verifica_Velocidad(int32_t& velocidad) const
{
    const bool admitida = velocidad == 4800 || velocidad == 19200 || velocidad == 38400 || velocidad == 57600 ||
                          (hasta_115200 && velocidad == 115200);
    if (!admitida) velocidad = 57600;
}

int TProtocolo_Log_It::Puntos_Track(TPuertoCom* puerto, int numero)
{
    return Cuenta_Puntos ? TProtocolo_MLR_Nmea::Puntos_Track(puerto, numero) : 32000;
}

// Asks first for the number of flights and then for the data of each, one question at a time, and
// inserts one entry per flight with its number.
void TProtocolo_MuzzyLogger::Lista_Tracks(TPuertoCom& puerto, TVectorTracksDisp& lista)
{
    lista.Valor = 1;
    Envia_Comando(puerto, Comando_MLR("$PMLR,58,01,0000,"));
    int n = -1;
    // Up to three lines are read, so two unrelated ones may come before the answer. An unusable
    // count ends the search at once.
    for (int i = 0; i < 3 && n < 0; ++i) {
        TMensajeNMEA m;
        Lee_Linea_Mensaje(*this, puerto, m, true, false, 1);
        if (m.Direccion == "PMLR" && m.Num_Campos() >= 3 && DString(m.Campo(1)) == "NUMTRACKS") {
            const DString campo(m.Campo(2));
            // A count the device's four digits cannot hold is no answer.
            n = campo.is_numeric() ? CDString(campo.c_str()).atoi() : -1;
            if (n > 9999) n = -1;
            if (n < 0) break;
        }
    }
    // With one flight or none there is nothing to choose, and the list gets no entries.
    if (n <= 1) return;
    for (int i = 1; i <= n; ++i) {
        DString c;
        c.Dsprintf("$PMLR,58,02,%04d,", i);
        Envia_Comando(puerto, Comando_MLR(c.c_str()));
        TMensajeNMEA m;
        Lee_Linea_Mensaje(*this, puerto, m, true, false, 1);
        // The entry is inserted with this text even when the date cannot be read, so the flight
        // keeps its place in the list.
        auto* entrada = new TTracksDisp("?????", i);
        const std::string f(m.Campo(4));
        if (m.Direccion == "PMLR" && m.Num_Campos() >= 5 && DString(m.Campo(1)) == "TRACKINFO" && f.size() >= 12) {
            // Twelve digits make six numbers: 210102093000 gives 21, 1, 2, 9, 30 and 0. A
            // character that is not a digit ends the loop, and the numbers are then not used.
            int v[6];
            bool ok = true;
            for (int k = 0; k < 6 && ok; ++k) {
                ok = f[2 * k] >= '0' && f[2 * k] <= '9' && f[2 * k + 1] >= '0' && f[2 * k + 1] <= '9';
                v[k] = ok ? (f[2 * k] - '0') * 10 + (f[2 * k + 1] - '0') : 0;
            }
            if (ok) {
                const TTemps t(v[0], v[1], v[2], v[3], v[4], static_cast<float>(v[5]));
                t.Format_DateTime_ISO(entrada->Texto);
            }
        }
        lista.Inserta_En(entrada);
    }
}

TProtocolo_Renschler::TProtocolo_Renschler()
{
    Nombre_Protocolo = "Renschler SOL";
    // Makes Descarga_Track store the altitude in altitud_baro instead of altitud_gps.
    Altitud_Barometrica = true;
}

void TProtocolo_Renschler::Recibe_Balizas(TEventoGPS*, TBalizas&, TPuertoCom&, const std::atomic<bool>*)
{
    Lanza_ErrorPr(0, "NOP", "");
}

void TProtocolo_Renschler::Get_Flags(bool& flag1, bool& flag2)
{
    flag1 = false;
    flag2 = false;
}

int TProtocolo_Renschler::Puntos_Track(TPuertoCom*, int) { return 50000; }

bool TProtocolo_Renschler::Texto_Preparacion(TPuertoCom&, int operacion, DString& texto) const
{
    if (operacion != 2 && operacion != 8 && operacion != 20) return false;
    // Added to the text the caller brings, so the result is also true when only that text is
    // there.
    texto += Texto_Idioma_GPS(kIdiPreparaRenschler);
    return !texto.IsEmpty();
}
