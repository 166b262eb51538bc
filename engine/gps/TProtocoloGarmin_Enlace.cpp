// The link layer of the Garmin serial protocol: frames stuffed and checked, packets received with
// resynchronisation, transactions and commands that wait for their ACK.
#include <algorithm>
#include <string>

#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocoloGarmin.h"
#include "gps/TPuertoCom.h"
#include "platform/threads/Thread.h"

namespace {

constexpr uint8_t kDLE = TPaqueteRx::kDLE;
constexpr uint8_t kETX = TPaqueteRx::kETX;
// The first read of a packet, and of a transaction's answer.
constexpr int kPrimeraLectura = 8;
constexpr int kPrimeraLecturaTrans = 7;
// Blocks without a DLE that a receive discards before it gives up.
constexpr int kMaxBloquesDescartados = 20;
// The pauses of a transaction and between the attempts of a command (ms).
constexpr uint32_t kPausaTransaccion = 5;
constexpr uint32_t kPausaIntentos = 200;

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The received bytes in decimal, as the detail of a short answer.
DString Detalle_Bytes(const std::string& s) { return TPaqueteRx::Volcado(Bytes(s), static_cast<int>(s.size())); }

// The data size of a stuffed frame's start: the byte after the id (after its doubled DLE).
int Tamanyo_Datos(const std::string& b)
{
    if (b.size() >= 4 && static_cast<uint8_t>(b[1]) == kDLE && static_cast<uint8_t>(b[2]) == kDLE)
        return static_cast<uint8_t>(b[3]);
    return static_cast<uint8_t>(b[2]);
}

// Reads the rest of the stuffed frame that b starts, within timeout_ms a read: false with error
// filled when a read brings nothing.
bool Completa_Trama(TPuertoCom& puerto, std::string& b, int timeout_ms, TErrorPr& error)
{
    const int n = Tamanyo_Datos(b);
    int faltan = 0;
    while (!TProtocoloGarmin::Faltan_Bytes(n, Bytes(b), static_cast<int>(b.size()), faltan)) {
        if (puerto.Lee(timeout_ms, b, faltan, true) <= 0) {
            error = TErrorPr(1, "Mensaje RX corto, en bucle Transrec", Detalle_Bytes(b).c_str());
            return false;
        }
    }
    return true;
}

// Unstuffs and checks the frame into p (throwing on a fault); false with error filled for a NAK.
bool Lee_Paquete(std::string& b, TPaqueteRx& p, TErrorPr& error)
{
    std::vector<uint8_t> trama(b.begin(), b.end());
    const int largo = TProtocoloGarmin::Quita_DLE_Dobles(trama);
    p.Lee_Trama(trama.data(), largo);
    if (p.Id != TProtocoloGarmin::kNak) return true;
    error = TErrorPr(1, Texto_Idioma_GPS(kIdiPaqueteRechazado), p.Texto().c_str());
    return false;
}

}  // namespace

int TProtocoloGarmin::Timeout_Defecto()
{
    return Config ? static_cast<int>(Config->Com.Comm_Timeout_Garmin) : 500;
}

int TProtocoloGarmin::Dobla_DLE(std::vector<uint8_t>& t)
{
    if (t.size() < 3) return static_cast<int>(t.size());
    std::vector<uint8_t> out;
    out.reserve(t.size() * 2);
    out.push_back(t[0]);
    for (size_t i = 1; i + 2 < t.size(); ++i) {
        out.push_back(t[i]);
        if (t[i] == kDLE) out.push_back(kDLE);
    }
    out.push_back(t[t.size() - 2]);
    out.push_back(t[t.size() - 1]);
    t.swap(out);
    return static_cast<int>(t.size());
}

int TProtocoloGarmin::Quita_DLE_Dobles(std::vector<uint8_t>& t)
{
    std::vector<uint8_t> out;
    out.reserve(t.size() + 1);
    const size_t n = t.size();
    for (size_t i = 0; i < n; ++i) {
        out.push_back(t[i]);
        if (t[i] == kDLE && i > 0 && i + 1 < n && t[i + 1] == kDLE) ++i;
    }
    const int largo = static_cast<int>(out.size());
    out.push_back(0);
    t.swap(out);
    return largo;
}

bool TProtocoloGarmin::Faltan_Bytes(int n, const uint8_t* b, int L, int& faltan)
{
    faltan = 0;
    int pares = 0;
    bool medio_par = false;
    for (int i = 1; i < L; ++i) {
        if (b[i] != kDLE) continue;
        if (i == L - 1) {
            // The last byte read: the final DLE or the first of a pair, which its next byte tells.
            medio_par = true;
            break;
        }
        if (b[i + 1] == kETX) {
            if (i + 2 == L) return true;
            Lanza_ErrorPr(1, "Error: Mensaje continua tras 0x10 0x03", "");
        }
        if (b[i + 1] != kDLE) Lanza_ErrorPr(1, "Error: Caracter no correcto tras 0x10", "");
        ++pares;
        ++i;
    }
    const int esperado = n + TPaqueteRx::kMarco + pares;
    faltan = esperado - L;
    if (medio_par && faltan < 1) faltan = 1;
    if (faltan < 0) {
        DString t;
        t << "No Calculo bien los faltan " << faltan << "," << esperado << "," << pares << "," << L;
        Lanza_ErrorPr(1, t.c_str(), TPaqueteRx::Volcado(b, L).c_str());
    }
    return faltan == 0;
}

void TProtocoloGarmin::Envia_Paquete(TPuertoCom& puerto, const TPaqueteRx& p, bool purga)
{
    std::vector<uint8_t> trama;
    p.Crea_Trama(trama);
    const int largo = Dobla_DLE(trama);
    if (purga) puerto.Purga();
    puerto.Envia(reinterpret_cast<const char*>(trama.data()), largo, true);
}

void TProtocoloGarmin::Envia_Ack(TPuertoCom& puerto, uint16_t id, bool nak)
{
    Envia_Paquete(puerto, TPaqueteRx(nak ? kNak : kAck, 2, static_cast<uint8_t>(id & 0xFF),
                                     static_cast<uint8_t>(id >> 8)), false);
}

bool TProtocoloGarmin::Recibe(TPuertoCom& puerto, TPaqueteRx& p, TErrorPr& error, int timeout_ms)
{
    const int T = timeout_ms >= 1 ? timeout_ms : Timeout_Defecto();
    int bloques = 0;
    int descartados = 0;
    std::string b;
    for (;;) {
        b.clear();
        const int n = puerto.Lee(T, b, kPrimeraLectura, true);
        if (n <= 0) {
            DString d;
            d << "No response TProtocoloGarmin::Recibe 1 " << bloques << " " << descartados << " " << T;
            error = TErrorPrNoResponde(d.c_str());
            return false;
        }
        if (n <= 2) {
            error = TErrorPr(1, "Mensaje RX corto", Detalle_Bytes(b).c_str());
            return false;
        }
        // The tails of earlier frames (DLE ETX) are passed over: the frame starts after them.
        size_t k = b.find(static_cast<char>(kDLE));
        while (k != std::string::npos && k + 1 < b.size() && static_cast<uint8_t>(b[k + 1]) == kETX)
            k = b.find(static_cast<char>(kDLE), k + 2);
        if (k == std::string::npos) {
            ++bloques;
            descartados += n;
            if (bloques > kMaxBloquesDescartados) {
                error = TErrorPr(1, "Wrong data received from the GPS", Detalle_Bytes(b).c_str());
                return false;
            }
            continue;
        }
        if (k > 0) {
            std::string resto;
            const int m = puerto.Lee(T, resto, static_cast<int>(k), true);
            if (m < static_cast<int>(k)) {
                error = TErrorPrNoResponde("No response TProtocoloGarmin::Recibe 2");
                return false;
            }
            b = b.substr(k) + resto;
        }
        break;
    }
    if (!Completa_Trama(puerto, b, T, error)) return false;
    return Lee_Paquete(b, p, error);
}

void TProtocoloGarmin::Recibe_o_Lanza(TPuertoCom& puerto, TPaqueteRx& p, int timeout_ms)
{
    TErrorPr error;
    if (!Recibe(puerto, p, error, timeout_ms)) throw error;
}

void TProtocoloGarmin::RecibeTrans(TPuertoCom& puerto, TPaqueteRx& p, const TPaqueteRx& envio)
{
    plat::Sleep(kPausaTransaccion);
    Envia_Paquete(puerto, envio, false);
    const int T = Timeout_Defecto();
    std::string b;
    const int n = puerto.Lee(T, b, kPrimeraLecturaTrans, true);
    if (n <= 0) throw TErrorPrNoResponde("No response TProtocoloGarmin::RecibeTrans");
    if (n <= 2) Lanza_ErrorPr(1, "Mensaje RX corto", Detalle_Bytes(b).c_str());
    if (static_cast<uint8_t>(b[0]) != kDLE)
        Lanza_ErrorPr(1, "Comunication error: A Garmin serial packet does not starts with DLE",
                      Detalle_Bytes(b).c_str());
    TErrorPr error;
    if (!Completa_Trama(puerto, b, T, error) || !Lee_Paquete(b, p, error)) throw error;
}

void TProtocoloGarmin::Transaccion(TPuertoCom& puerto, const TPaqueteRx& envio, TPaqueteRx& p)
{
    Envia_Paquete(puerto, envio, true);
    Recibe_o_Lanza(puerto, p);
}

void TProtocoloGarmin::Envia_Orden(TPuertoCom& puerto, const TPaqueteRx& p, bool salta_uno, int intentos)
{
    const TPaqueteRx esperado(kAck, 2, static_cast<uint8_t>(p.Id & 0xFF), static_cast<uint8_t>(p.Id >> 8));
    TErrorPr ultimo(1, "", "");
    for (int a = 0; a < std::max(intentos, 1); ++a) {
        if (a > 0) plat::Sleep(kPausaIntentos);
        Envia_Paquete(puerto, p, true);
        TPaqueteRx r;
        try {
            TErrorPr e;
            bool llego = Recibe(puerto, r, e);
            if (llego && r != esperado && salta_uno) llego = Recibe(puerto, r, e);
            if (llego && r == esperado) return;
        } catch (const TErrorPr&) {
            // A malformed answer fails the attempt like any other.
        }
        DString d;
        d << "No hay respuesta ACK al enviar Orden " << r.Texto();
        ultimo = TErrorPr(1, Texto_Idioma_GPS(kIdiErrorRecepcion), d.c_str());
    }
    throw ultimo;
}
