/*
 * Listens to a SiRF binary stream on a serial port and turns it into position records, sending
 * nothing. Lee_Paquete does the consuming of bytes: it finds the start pair, checks length, end
 * bytes and checksum, and hands out the payload. Connecting and identifying need just one good
 * packet, while the position request reads on, letting tracker packets fill the last record's
 * satellites until a navigation packet completes it. Bytes received but not yet used wait in the
 * port's Recibido between calls. Callers preset the error to code 1, because several failures of
 * Lee_Paquete change only its message.
 */
#include "gps/TProtocolo_Sirf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TMonitorProc.h"
#include "base/TTemps.h"
#include "core/TEventoGPS.h"
#include "geodesy/TProyeccionECEF.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocoloNMEA.h"
#include "gps/TPuertoCom.h"
#include "platform/clock/Clock.h"
#include "platform/sound/MessageBeep.h"

namespace {

constexpr unsigned char kInicio1 = 0xA0;
constexpr unsigned char kInicio2 = 0xA2;
constexpr unsigned char kFin1 = 0xB0;
constexpr unsigned char kFin2 = 0xB3;
constexpr int kIdNavegacion = 2;
constexpr int kIdSatelites = 4;
// The fields taken from the payload end at byte 27, so this minimum keeps those reads inside it.
constexpr int kMinNavegacion = 41;
// The last of the 12 channels starts at 8 + 11 * 15 = 173 and is read up to byte 177, within this
// minimum.
constexpr int kMinSatelites = 185;
constexpr int kCanales = 12;
constexpr int kTamanyoCanal = 15;
// The tracking state of a channel with every tracking bit set.
constexpr int kSeguimientoCompleto = 0xBF;
// Packet reads of Identifica, of one position request, and the tries of one read there.
constexpr int kPaquetesIdentifica = 4;
constexpr int kPaquetesPosicion = 50;
constexpr int kIntentosLectura = 3;

// The start of GPS time (1980-01-06) in seconds since 1970, and one GPS week in seconds.
constexpr double kInicioGPS = 315964800.0;
constexpr double kSegundosSemana = 604800.0;
// The 10-bit week counter's era length, and the first week a lower week may stand for
// (2019-04-07, the second rollover).
constexpr uint32_t kSemanasEra = 1024;
constexpr uint32_t kPrimeraSemanaCorta = 2048;

// GPS minus UTC from each UTC moment (seconds since 1970) on.
struct TSaltoIntercalar {
    double desde;
    int segundos;
};
// Must stay in ascending order: Segundos_Intercalares walks the whole table and keeps the last
// step reached.
constexpr TSaltoIntercalar kSaltos[] = {
    {362793600, 1},  {394329600, 2},  {425865600, 3},  {489024000, 4},  {567993600, 5},  {631152000, 6},
    {662688000, 7},  {709948800, 8},  {741484800, 9},  {773020800, 10}, {820454400, 11}, {867715200, 12},
    {915148800, 13}, {1136073600, 14}, {1230768000, 15}, {1341100800, 16}, {1435708800, 17}, {1483228800, 18},
};

constexpr char kTimeoutInicio[] = "Timeout error in start byte";
constexpr char kNoSirf[] = "Error, received data is not SIRF protocol!";
constexpr char kTimeoutInicio2[] = "Timeout error in start byte 2";
constexpr char kTimeoutLongitud[] = "Error tout in 2 len bytes";
constexpr char kTamanyoPaquete[] = "Error in packet size.";
constexpr char kErrorDatos[] = "Error in lendata.";
constexpr char kErrorFin1[] = "Error last bytes 1";
constexpr char kErrorFin2[] = "Error last bytes 2";
constexpr char kErrorSuma[] = "Error in checksum.";
constexpr char kSinNavegacion[] = "Sirf error: No position messages received!";

// Makes sure n bytes wait in the port's receive buffer, reading once for the missing ones: the
// count that waits, at most n. Port errors throw.
size_t Pide(TPuertoCom& puerto, size_t n)
{
    // Only the missing bytes are asked for and they join those already waiting, so calling again
    // after a short read continues it.
    if (puerto.Recibido.size() < n)
        puerto.Lee(TProtocolo_Sirf::kTimeoutLectura, puerto.Recibido, static_cast<int>(n - puerto.Recibido.size()),
                   true);
    return std::min(n, puerto.Recibido.size());
}

// Takes the first byte of the receive buffer.
unsigned char Toma(TPuertoCom& puerto)
{
    // Where char is signed, 0xA0 would read as -96 and not equal kInicio1. The buffer must hold a
    // byte, which callers ensure with Pide.
    const auto b = static_cast<unsigned char>(puerto.Recibido[0]);
    puerto.Recibido.erase(0, 1);
    return b;
}

const unsigned char* Bytes(const TPaqueteSirf& p) { return reinterpret_cast<const unsigned char*>(p.Datos.c_str()); }

int32_t Entero32(const unsigned char* b)
{
    // Big-endian two's complement: FF FF FF FE gives -2. The bytes are widened to unsigned first,
    // because shifting 0x80 or more by 24 does not fit a signed int.
    return static_cast<int32_t>((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]);
}

uint16_t Entero16(const unsigned char* b) { return static_cast<uint16_t>((b[0] << 8) | b[1]); }

// Whether the packet is message id with at least minimo bytes.
bool Es_Mensaje(const TPaqueteSirf& p, int id, int minimo)
{
    // The length is tested first, so byte 0 of an empty payload is not looked at.
    return p.Longitud >= minimo && Bytes(p)[0] == id;
}

// The current UTC time in seconds since 1970.
double Ahora_UTC()
{
    TTemps t;
    t.Set_Calendario(plat::CurrentClock().UtcNow());
    return t.Get_Seconds();
}

}  // namespace

TProtocolo_Sirf::TProtocolo_Sirf() : TProtocolo("Sirf", "Sirf") {}

bool TProtocolo_Sirf::Lee_Paquete(TPuertoCom& puerto, TPaqueteSirf& paquete, TErrorPr& error)
{
    // Emptied here and filled only after the last check, so a failed read leaves length 0, which
    // Es_Mensaje rejects.
    paquete.Longitud = 0;
    paquete.Datos = "";
    // The start pair A0 A2; every other byte is foreign.
    for (int saltados = 0;;) {
        if (Pide(puerto, 1) < 1) {
            error = TErrorPr(1, kTimeoutInicio, "");
            return false;
        }
        if (Toma(puerto) == kInicio1) {
            if (Pide(puerto, 1) < 1) {
                error.Mensaje = kTimeoutInicio2;
                return false;
            }
            // The second byte is only looked at until it proves to be A2. In A0 A0 A2 the second
            // A0 therefore stays in the buffer and is tried as a start of its own.
            if (static_cast<unsigned char>(puerto.Recibido[0]) == kInicio2) {
                Toma(puerto);
                break;
            }
        }
        if (++saltados >= kMaxSaltados) {
            error = TErrorPr(0, kNoSirf, "");
            return false;
        }
    }
    if (Pide(puerto, 2) < 2) {
        error.Mensaje = kTimeoutLongitud;
        return false;
    }
    const uint16_t longitud = Entero16(reinterpret_cast<const unsigned char*>(puerto.Recibido.data()));
    puerto.Recibido.erase(0, 2);
    if (longitud > kMaxLongitud) {
        error.Mensaje = kTamanyoPaquete;
        return false;
    }
    // The second call gives a payload still arriving one more time-out for the bytes that are
    // missing.
    if (Pide(puerto, longitud) < longitud && Pide(puerto, longitud) < longitud) {
        error.Mensaje = kErrorDatos;
        return false;
    }
    std::string datos = puerto.Recibido.substr(0, longitud);
    puerto.Recibido.erase(0, longitud);
    if (Pide(puerto, 4) < 4) {
        error.Mensaje = kErrorFin1;
        return false;
    }
    const auto* cola = reinterpret_cast<const unsigned char*>(puerto.Recibido.data());
    const uint16_t suma_recibida = Entero16(cola);
    const bool fin_correcto = cola[2] == kFin1 && cola[3] == kFin2;
    // Taken out before the checks, so a frame with a bad end or checksum is consumed whole and the
    // next read starts behind it.
    puerto.Recibido.erase(0, 4);
    if (!fin_correcto) {
        error.Mensaje = kErrorFin2;
        return false;
    }
    uint32_t suma = 0;
    for (unsigned char c : datos) suma += c;
    // Only 15 bits of the sum travel in the frame. The largest payload, 500 bytes of 255, sums to
    // 127500, which is sent as 29196.
    if ((suma & 0x7FFF) != suma_recibida) {
        error.Mensaje = kErrorSuma;
        return false;
    }
    paquete.Longitud = longitud;
    paquete.Datos.memcat(0, datos.data(), static_cast<int>(datos.size()));
    return true;
}

// The last step reached wins. The final one, 18 s from 1483228800, applies from GPS second
// 1483228818; one second earlier the result is still 17.
int TProtocolo_Sirf::Segundos_Intercalares(double segundos_gps)
{
    int s = 0;
    // Each step takes effect at its UTC moment, which is GPS time minus the count so far.
    for (const TSaltoIntercalar& salto : kSaltos)
        if (segundos_gps - salto.segundos >= salto.desde) s = salto.segundos;
    return s;
}

// A short week moves up by eras while that brings it nearer to ahora: with the present in week
// 2900, week 10 becomes 2058, then 3082, and stays, as 4106 would be farther. Week 2048 at second
// 0 gives 1554595200 in GPS time and 1554595182 in UTC.
double TProtocolo_Sirf::Segundos_UTC(uint32_t semana, double segundos_semana, double ahora)
{
    if (semana < kSemanasEra) {
        const double semana_ahora = (ahora - kInicioGPS) / kSegundosSemana;
        uint32_t completa = semana + kPrimeraSemanaCorta;
        while (std::fabs(completa + kSemanasEra - semana_ahora) < std::fabs(completa - semana_ahora))
            completa += kSemanasEra;
        semana = completa;
    }
    const double gps = kInicioGPS + semana * kSegundosSemana + segundos_semana;
    return gps - Segundos_Intercalares(gps);
}

bool TProtocolo_Sirf::Lee_Navegacion(const TPaqueteSirf& paquete, VectorP<TDatosGPSActual>& lista)
{
    if (!Es_Mensaje(paquete, kIdNavegacion, kMinNavegacion) || lista.Num() == 0) return false;
    const unsigned char* b = Bytes(paquete);
    // The last record is the one being filled; the index counts from First_Index, which need not
    // be 0.
    TDatosGPSActual& r = lista[lista.First_Index() + lista.Num() - 1];
    TProyeccionECEF ecef;
    const vector3D xyz(Entero32(b + 1), Entero32(b + 5), Entero32(b + 9));
    TPuntoGrados g;
    const bool convertido = ecef.Proy_a_Grados(xyz, g, 0);
    // When the conversion fails the old position stays and the fix is cleared below, but the time
    // is still taken and the message counts as read.
    if (convertido) {
        r.Posicion.Set_Grados(g);
        r.Posicion.Cambia_Datum(0, -1);
    }
    // Mode 1 is a bit field: its low three bits give the kind of fix, bit 7 a differential one.
    r.Fix = convertido && (b[19] & 0x07) > 0;
    r.DGPS = r.Fix && (b[19] & 0x80) != 0;
    // HDOP comes in fifths: a byte of 7 means 1.4.
    r.HDOP = static_cast<float>(b[20] / 5.0);
    const uint16_t semana = Entero16(b + 22);
    // The time of week comes in hundredths of a second: 12345 is 123.45 s.
    const double tiempo = static_cast<uint32_t>(Entero32(b + 24)) * 0.01;
    r.Hora.Set_Seconds(Segundos_UTC(semana, tiempo, Ahora_UTC()));
    r.Hora_Valida = true;
    r.Id_Origen = "Sirf";
    return true;
}

bool TProtocolo_Sirf::Lee_Satelites(const TPaqueteSirf& paquete, VectorP<TDatosGPSActual>& lista)
{
    if (!Es_Mensaje(paquete, kIdSatelites, kMinSatelites) || lista.Num() == 0) return false;
    const unsigned char* b = Bytes(paquete);
    TDatosGPSActual& r = lista[lista.First_Index() + lista.Num() - 1];
    // Starts the satellite line anew with the count from the message, before the channels are
    // added to it.
    r.Inicia_Satelites(b[7]);
    for (int i = 0; i < kCanales; ++i) {
        const unsigned char* c = b + 8 + i * kTamanyoCanal;
        // No measured strength is used: the signal is one of two fixed levels, the high one only
        // when the state equals the full value exactly.
        const float senyal = Entero16(c + 3) == kSeguimientoCompleto ? 0.8f : 0.2f;
        // Byte 2 counts half units and byte 1 units of one and a half: 90 becomes 45 and 120
        // becomes 180.
        r.Anyade_Satelite(c[0], c[2] * 0.5f, c[1] * 1.5f, senyal, true);
    }
    return true;
}

bool TProtocolo_Sirf::ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto,
                               const std::atomic<bool>* parar, int /*operacion*/, bool insistir, TErrorPr& error)
{
    const auto parado = [&] { return parar && parar->load(); };
    TPaqueteSirf paquete;
    for (int rotos = 0;;) {
        // A fresh error each round, so a code or message of an earlier failure cannot decide this
        // one.
        TErrorPr e(1, "", "");
        if (Lee_Paquete(puerto, paquete, e)) break;
        if (e.Codigo == 0) {
            error = e;
            return false;
        }
        // A broken frame of a SiRF stream is read past, a few in a row; a silent line, or more
        // broken frames, count as a time-out.
        const bool tiempo = e.Mensaje == kTimeoutInicio || ++rotos >= kPaquetesIdentifica;
        // Three broken frames in a row are passed over and the fourth is treated like silence; the
        // count then starts again.
        if (tiempo) {
            rotos = 0;
            if (puerto.Estado_Registro) {
                *puerto.Estado_Registro = 0;
                if (poster) poster->Envia_Mensaje_Unico_Param(WM_POSTIEMPOREAL, kTiempoReal_Datos, 0);
            }
        }
        // The stop flag is looked at only after a failed read, so a cancel can wait for the read's
        // time-outs.
        if (parado()) {
            error = TErrorPr(0, Texto_Idioma_GPS(kIdiConexionCancelada), "");
            return false;
        }
        if (tiempo && !insistir) {
            error = e;
            return false;
        }
    }
    producto = "Sirf";
    return true;
}

void TProtocolo_Sirf::Identifica(TEventoGPS* /*poster*/, DString& producto, TPuertoCom& puerto,
                                 const std::atomic<bool>* /*parar*/, bool insistir)
{
    if (insistir) {
        producto = "Sirf";
        return;
    }
    TPaqueteSirf paquete;
    // Shared by the four reads, so what is thrown at the end tells of the last failure.
    TErrorPr error(1, "", "");
    for (int i = 0; i < kPaquetesIdentifica; ++i) {
        if (Lee_Paquete(puerto, paquete, error)) {
            producto = "Sirf";
            return;
        }
    }
    plat::MessageBeep(0xFFFFFFFF);
    error.Lanza();
}

bool TProtocolo_Sirf::Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto,
                                            TMonitorProc* /*monitor*/, bool /*espera*/, TErrorPr& error,
                                            TEventoGPS* /*poster*/)
{
    TPaqueteSirf paquete;
    for (int n = 0; n < kPaquetesPosicion; ++n) {
        // Counted per packet: each good packet gives the next one three tries again.
        int intentos = 0;
        TErrorPr e(1, "", "");
        while (!Lee_Paquete(puerto, paquete, e)) {
            if (++intentos >= kIntentosLectura) {
                error = e;
                return false;
            }
        }
        if (Lee_Navegacion(paquete, lista)) return true;
        // Satellites that arrive before the navigation message land in the same record; packets of
        // other kinds change nothing but use up one of the 50 reads.
        Lee_Satelites(paquete, lista);
    }
    error = TErrorPr(1, kSinNavegacion, "");
    return false;
}

int32_t TProtocolo_Sirf::Velocidad(TPuertoCom& /*puerto*/, int /*operacion*/) const { return -1; }

void TProtocolo_Sirf::Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const
{
    // Asks a temporary NMEA protocol, so both receivers offer the same speeds from one list.
    TProtocoloNMEA().Velocidades(lista, defecto, nota);
}

bool TProtocolo_Sirf::Admite_Tiempo_Real() const { return true; }
bool TProtocolo_Sirf::Admite_Posicion(TPuertoCom& /*puerto*/) const { return true; }
bool TProtocolo_Sirf::Tracks_Con_Balizas() const { return true; }
