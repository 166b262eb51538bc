/*
 * Buffers positions handed over by a caller and sends them to a server from a worker thread, as
 * binary TCP frames or as text in a web query. Envia appends to pendientes, starts the thread on
 * first use and signals despierta; Run then wakes, logs in while id_emisor is 0, and has Transmite
 * send batches through Envia_Lote. A failed login stops the sender for good, while a failed send
 * leaves its points for the next wake. The mutex m guards buffer, texts and stop request, and is
 * released during network calls so that Para can break in. It is not recursive: Pon_Estado,
 * Error_Envio and Para must be called without holding it.
 */
#include "gps/TThreadEnvioPuntosMLP.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TMonitorProc.h"
#include "base/TSocketTCP.h"
#include "base/TextoURL.h"
#include "platform/device/DeviceId.h"
#include "platform/threads/Thread.h"

TThreadEnvioPuntosMLP* g_ThreadEnvioPuntosMLP = nullptr;

namespace {

constexpr char kSinPuntos[] = "Information without localization data";
constexpr char kTramaGrande[] = "Maximum paquet size overflow.";
constexpr char kLoginIlegible[] = "Error parsing Velantis login.";
// The most bytes of a server's error text kept.
constexpr int kMaxTextoError = 255;
// Bytes of a frame around its points, and of one point.
constexpr int kCabeceraTrama = 10;
// Time, latitude and longitude take 4 bytes each and altitude 2. sizeof(TPuntoMLP) would not do
// here, since alignment can pad the struct beyond 14.
constexpr int kBytesPunto = 14;
// A frame stays below this size.
constexpr int kMaxTrama = 1024;

// Appends v to trama in the service's byte order (big-endian).
template <typename T>
void Pon(std::vector<uint8_t>& trama, T v)
{
    // The value goes through a byte copy, and the first byte of a 16-bit 1 tells whether the
    // machine is little-endian; then the copy is reversed. So uint16_t 19 is appended as 00 13 on
    // either kind of machine.
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    const uint16_t uno = 1;
    if (*reinterpret_cast<const uint8_t*>(&uno) == 1) Invierte_Bytes(b, int(sizeof(T)));
    trama.insert(trama.end(), b, b + sizeof(T));
}

// The seconds since last until now (a null last: very long ago).
double Segundos_Desde(const TTempsUTC& last)
{
    TTempsUTC ahora;
    ahora.Set_Ahora();
    return (ahora - last).seconds;
}

// In seconds; 30 when no configuration is loaded.
int Intervalo_Envio()
{
    return Config ? Config->GPRS.GPRS_Sending_Timing.GetValor() : 30;
}

}  // namespace

// Swaps from both ends towards the middle, so 1 2 3 4 becomes 4 3 2 1; an odd middle byte stays,
// and n of 0 or 1 changes nothing.
void Invierte_Bytes(void* datos, int n)
{
    uint8_t* b = static_cast<uint8_t*>(datos);
    for (int i = 0, j = n - 1; i < j; ++i, --j) {
        const uint8_t t = b[i];
        b[i] = b[j];
        b[j] = t;
    }
}

// The trama is cleared first, so a refused call leaves it empty and not with an earlier frame.
bool genera_trama_MLP(const TPuntoMLP* puntos, int n, uint32_t id_emisor, std::vector<uint8_t>& trama, DString& error)
{
    trama.clear();
    if (puntos == nullptr || n <= 0) {
        error = kSinPuntos;
        return false;
    }
    // Both limits agree: 72 points make 10 + 14 * 72 = 1018 bytes, while 73 would make 1032.
    if (n > kMaxPuntosTrama || kCabeceraTrama + kBytesPunto * n >= kMaxTrama) {
        error = kTramaGrande;
        return false;
    }
    trama.reserve(size_t(kCabeceraTrama + kBytesPunto * n));
    trama.push_back(0x01);
    // The length counts what lies between itself and the control byte: the 0x02, the 4 bytes of
    // the sender id and the points. One point gives 14 + 5 = 19.
    Pon(trama, uint16_t(kBytesPunto * n + 5));
    trama.push_back(0x02);
    Pon(trama, id_emisor);
    for (int i = 0; i < n; ++i) {
        // The wire order puts latitude before longitude, the reverse of the fields in TPuntoMLP,
        // so the struct cannot be copied in one piece.
        Pon(trama, puntos[i].tiempo);
        Pon(trama, puntos[i].latitud);
        Pon(trama, puntos[i].longitud);
        Pon(trama, puntos[i].altitud);
    }
    uint8_t control = 0;
    // XOR of everything after the leading 0x01, from the length to the last point; it must be
    // computed before the control byte and the closing 0x0F are appended.
    for (size_t i = 1; i < trama.size(); ++i) control ^= trama[i];
    trama.push_back(control);
    trama.push_back(0x0F);
    return true;
}

DString Genera_Query_MLP(const TPuntoMLP* puntos, int n, uint32_t id_emisor)
{
    DString q("dtp=");
    for (int i = 0; puntos && i < n; ++i) {
        const TPuntoMLP& p = puntos[i];
        // Widened to 64 bits because negating the lowest int32_t would overflow.
        const long long lat = p.latitud, lon = p.longitud;
        char texto[64];
        // The sign becomes a letter and the digits are zero-padded. Sender 7, time 100, latitude
        // 4150000, longitude -200000 and altitude 35 give
        // "00000000070000000100N4150000W00200000+0035". Even extreme values need at most 48
        // characters, which fits in texto.
        std::snprintf(texto, sizeof texto, "%010u%010u%c%07lld%c%08lld%s%04d", unsigned(id_emisor), unsigned(p.tiempo),
                      lat >= 0 ? 'N' : 'S', lat >= 0 ? lat : -lat, lon >= 0 ? 'E' : 'W', lon >= 0 ? lon : -lon,
                      p.altitud >= 0 ? "+" : "", int(p.altitud));
        q << texto;
        if (n > 1) q << '|';
    }
    return q;
}

// The words are taken in order and a later one can overturn an earlier: ERROR withdraws an
// acceptance, and a following "id", "login" or readable "imei" grants it again. Words that
// Clave_Valor rejects are skipped.
bool Lee_Login_MLP(const char* respuesta, uint32_t& id_emisor, DString& error)
{
    id_emisor = 0;
    bool aceptada = false;
    DString texto_error;
    Vector<DString> palabras;
    Corta_Palabras(respuesta, "&\r\n", palabras);
    for (int i = 0; i < palabras.Num(); ++i) {
        DString clave, valor_texto;
        if (!Clave_Valor(palabras[i].c_str(), clave, valor_texto)) continue;
        const char* valor = valor_texto.c_str();
        if (clave == "ERROR") {
            texto_error = Texto_Remoto(valor, kMaxTextoError);
            aceptada = false;
        } else if (clave == "imei") {
            uint32_t id = 0;
            if (!Lee_Natural32(valor, id)) continue;
            id_emisor = id;
            aceptada = true;
        } else if (clave == "id" || clave == "login") {
            aceptada = true;
        }
    }
    // An acceptance through "id" or "login" alone returns true with id_emisor 0. Run then sends
    // nothing, keeps the points and logs in again at the next wake.
    if (aceptada) return true;
    id_emisor = 0;
    error = texto_error.IsEmpty() ? DString(kLoginIlegible) : texto_error;
    return false;
}

TThreadEnvioPuntosMLP::TThreadEnvioPuntosMLP()
    : TThreadOLM("TThreadEnvioPuntosMLP"), estado("Off"), cliente(nullptr)
{
}

// The wait matters: the thread uses the mutex, buffer and clients of this object, so it must have
// ended before they are destroyed.
TThreadEnvioPuntosMLP::~TThreadEnvioPuntosMLP()
{
    Para(true);
}

void TThreadEnvioPuntosMLP::Texto_Estado(DString& out)
{
    std::lock_guard<std::mutex> l(m);
    out = estado;
    // restante is not computed here but is the value left by the last Listo_Para_Enviar, so the
    // countdown moves only as often as that is called. The fraction is cut: 12.7 shows as 12.
    if (esperando.load()) {
        out << ' ';
        out << int(restante);
    }
}

DString TThreadEnvioPuntosMLP::Texto_Error()
{
    std::lock_guard<std::mutex> l(m);
    return error;
}

std::vector<TPuntoMLP> TThreadEnvioPuntosMLP::Pendientes()
{
    std::lock_guard<std::mutex> l(m);
    return pendientes;
}

// Also refreshes the countdown shown by Texto_Estado: with an interval of 30 and 12 seconds
// elapsed, restante is 18 and the answer false. Once the thread has ended, en_marcha stays true
// and esperando false, so the answer remains false.
bool TThreadEnvioPuntosMLP::Listo_Para_Enviar()
{
    std::lock_guard<std::mutex> l(m);
    if (!en_marcha.load()) return true;
    if (!esperando.load() || ocupado.load()) return false;
    restante = Intervalo_Envio() - Segundos_Desde(ultimo_envio);
    return restante <= 0;
}

void TThreadEnvioPuntosMLP::Envia(const TPuntoMLP* puntos, int n)
{
    if (puntos == nullptr || n <= 0) return;
    int paso = 1;
    try {
        bool arrancar = false;
        {
            std::lock_guard<std::mutex> l(m);
            // A batch larger than the whole buffer is cut to its newest 999 points by moving the
            // start pointer forward.
            if (n > kMaxPuntos) {
                puntos += n - kMaxPuntos;
                n = kMaxPuntos;
            }
            // The excess to drop from the front: with 990 points buffered and 20 arriving, 11 go
            // and the buffer ends at exactly 999.
            const size_t sobran = pendientes.size() + size_t(n) > size_t(kMaxPuntos)
                                      ? pendientes.size() + size_t(n) - size_t(kMaxPuntos)
                                      : 0;
            if (sobran > 0) {
                pendientes.erase(pendientes.begin(), pendientes.begin() + long(sobran));
                DString linea("MLP buffer full: the ");
                linea << int(sobran) << " oldest points dropped";
                RegistraComun(linea.c_str(), true);
            }
            pendientes.insert(pendientes.end(), puntos, puntos + n);
            // en_marcha is raised under the lock before the thread exists, so a second Envia at
            // the same moment cannot start it twice. After a stop request the points are still
            // buffered but no thread is started.
            if (!en_marcha.load() && !parar) {
                en_marcha = true;
                esperando = true;
                arrancar = true;
            }
        }
        paso = 7;
        // Done after the lock is released, because Error_Envio locks m itself.
        if (arrancar && !Start()) {
            terminado = true;
            Error_Envio("Start error");
            return;
        }
        paso = 9;
        despierta.Set();
    } catch (...) {
        DString linea("Undef err in TThreadEnvioPuntosMLP::Envia, tr=");
        linea << paso;
        RegistraComun(linea.c_str(), true);
    }
}

// May be called repeatedly and from several threads. It covers the places where the sender can be
// blocked: a TCP transfer, an HTTP request and the wait for points.
void TThreadEnvioPuntosMLP::Para(bool espera)
{
    {
        std::lock_guard<std::mutex> l(m);
        parar = true;
        // Interrupted under the lock because Envia_Lote clears socket_activo under the same lock
        // before it closes the socket.
        if (socket_activo) socket_activo->Interrumpe();
    }
    monitor_http.Cancelar();
    // Comes after parar is set, so that the woken Run finds the request and leaves its loop.
    despierta.Set();
    // Error_Envio reaches this on the sending thread itself, which would deadlock if it joined
    // itself; there the request alone is enough, and Run ends at its next check.
    if (!espera || plat::CurrentThreadId() == thread_id) return;
    plat::ThreadHandle h = nullptr;
    {
        std::lock_guard<std::mutex> l(m);
        // The handle is taken out under the lock so that one caller joins it; a later call finds
        // null and skips the join.
        h = handle;
        handle = nullptr;
    }
    if (h) plat::JoinThread(h);
}

void TThreadEnvioPuntosMLP::Pon_Estado(const char* texto)
{
    std::lock_guard<std::mutex> l(m);
    estado = texto;
}

// One turn of the loop handles one wake. paso records the step reached, so that the log line of
// the catch block tells where an exception came from.
int TThreadEnvioPuntosMLP::Run()
{
    int paso = 0;
    try {
        {
            std::lock_guard<std::mutex> l(m);
            estado = "Thr";
            error = "";
        }
        fallos = 0;
        terminado = false;
        en_marcha = true;
        for (;;) {
            paso = 10;
            {
                std::lock_guard<std::mutex> l(m);
                // Tested before waiting as well as after, since a failed Login or a Para during
                // the send sets parar while the thread is not waiting.
                if (parar) break;
                esperando = true;
            }
            despierta.Wait(plat::kWaitInfinite);
            {
                std::lock_guard<std::mutex> l(m);
                // Both flags change under one lock, so Listo_Para_Enviar, which reads them under
                // it, does not see a thread that is neither waiting nor busy in between.
                ocupado = true;
                esperando = false;
                if (parar) break;
            }
            if (id_emisor.load() == 0) {
                Pon_Estado("Log..");
                Login();
            }
            paso = 20;
            bool parado;
            {
                std::lock_guard<std::mutex> l(m);
                parado = parar;
            }
            // Checked again because Login may have left the id at 0 or a stop may have arrived
            // meanwhile.
            if (id_emisor.load() != 0 && !parado) {
                {
                    std::lock_guard<std::mutex> l(m);
                    estado = "Snd:";
                    estado << int(pendientes.size());
                    error = "";
                }
                DString causa;
                const bool ok = Transmite(causa);
                paso = ok ? 251 : 255;
                Pon_Estado(ok ? "Ok" : "Err");
                paso = 26;
                fallos = ok ? 0 : fallos + 1;
                paso = 27;
                {
                    std::lock_guard<std::mutex> l(m);
                    // Set after failures too, so a failed send is also followed by the full
                    // interval. The points it kept go out when the next Envia wakes the thread.
                    ultimo_envio.Set_Ahora();
                }
                paso = 28;
                if (!ok) {
                    DString linea("Tcp error: ");
                    linea << Oculta_Sesion(causa.c_str());
                    RegistraComun(linea.c_str(), true);
                }
            }
            ocupado = false;
        }
        ocupado = false;
        esperando = false;
    } catch (...) {
        Pon_Estado("Undef.Err");
        DString linea("Undef. Error in TThreadEnvioPuntosMLP::Run tr=");
        linea << paso;
        RegistraComun(linea.c_str(), true);
        ocupado = false;
        esperando = false;
    }
    terminado = true;
    return 0;
}

// Any failure here, a network one included, goes to Error_Envio and ends live sending for the run,
// unlike a failed send, which is tried again.
void TThreadEnvioPuntosMLP::Login()
{
    std::string id;
    if (!plat::DeviceIdentifier(id)) {
        Error_Envio("No device identifier");
        return;
    }
    DString url, fallo;
    if (!Url_Host(Config ? Config->Servidor_Broadcast.c_str() : "", url, fallo)) {
        Error_Envio(fallo.c_str());
        return;
    }
    url << "/loginbroad.php?id=";
    Codifica_URL(id.c_str(), url);
    DString respuesta;
    cliente.limite_bytes = kMaxRespuestaMLP;
    if (!cliente.Get(url.c_str(), respuesta, fallo, &monitor_http)) {
        Error_Envio(fallo.c_str());
        return;
    }
    uint32_t nuevo = 0;
    if (!Lee_Login_MLP(respuesta.c_str(), nuevo, fallo)) {
        Error_Envio(fallo.c_str());
        return;
    }
    id_emisor = nuevo;
}

// Sends until the buffer is empty, including points that arrive meanwhile: 150 points go as 70, 70
// and 10, and the empty read after them returns true. An empty buffer on the first read is an
// error instead. A stop between batches also returns true, with the remaining points still
// buffered.
bool TThreadEnvioPuntosMLP::Transmite(DString& causa)
{
    bool primero = true;
    for (;;) {
        std::vector<TPuntoMLP> lote;
        {
            std::lock_guard<std::mutex> l(m);
            if (parar && !primero) return true;
            const size_t k = pendientes.size() < size_t(kPuntosPorEnvio) ? pendientes.size() : size_t(kPuntosPorEnvio);
            // The batch is copied so that the lock can be released during the send, while Envia
            // may change the buffer.
            lote.assign(pendientes.begin(), pendientes.begin() + long(k));
        }
        if (lote.empty()) {
            if (!primero) return true;
            causa = kSinPuntos;
            return false;
        }
        primero = false;
        if (!Envia_Lote(lote.data(), int(lote.size()), causa)) return false;
        std::lock_guard<std::mutex> l(m);
        // Envia may have dropped some of the oldest points while this batch went out: only the
        // sent ones still at the front go.
        size_t quita = 0;
        while (quita < lote.size() && quita < pendientes.size() &&
               std::memcmp(&pendientes[quita], &lote[quita], sizeof(TPuntoMLP)) == 0)
            ++quita;
        pendientes.erase(pendientes.begin(), pendientes.begin() + long(quita));
    }
}

bool TThreadEnvioPuntosMLP::Envia_Lote(const TPuntoMLP* puntos, int n, DString& causa)
{
    const uint32_t id = id_emisor.load();
    const char* host = Config ? Config->Servidor_Broadcast.c_str() : "";
    // Web mode: success means that the request itself succeeded; the reply text is not examined.
    if (Config && Config->GPRS.GPRS_Envia_por_web.GetValor() == 1) {
        DString url;
        if (!Url_Host(host, url, causa)) return false;
        url << "/importtxt.php?" << Genera_Query_MLP(puntos, n, id);
        cliente.modo_socket = std::strncmp(url.c_str(), "http://", 7) == 0;
        cliente.limite_bytes = kMaxRespuestaMLP;
        DString respuesta;
        return cliente.Get(url.c_str(), respuesta, causa, &monitor_http);
    }
    std::vector<uint8_t> trama;
    try {
        if (!genera_trama_MLP(puntos, n, id, trama, causa)) return false;
    } catch (...) {
        causa = "Undef Error in genera_trama_MLP";
        return false;
    }
    if (Config) {
        if (Config->GPRS.GPRS_Sending_PointsPerPacket.GetValor() > kPuntosPorEnvio)
            Config->GPRS.GPRS_Sending_PointsPerPacket = kPuntosPorEnvio;
        if (Config->GPRS.GPRS_Kbyte_reconnect.GetValor() > kMaxKbyteReconnect)
            Config->GPRS.GPRS_Kbyte_reconnect = kMaxKbyteReconnect;
    }
    DString nombre;
    if (!Nombre_Host(host, nombre, causa)) return false;
    TSocketTCP* s;
    {
        // The socket is published in socket_activo before connecting, so that Para can interrupt
        // the connection attempt as well as the transfer. The object is kept for later batches,
        // but each frame gets its own connection.
        std::lock_guard<std::mutex> l(m);
        if (!socket) socket = std::make_unique<TSocketTCP>();
        s = socket.get();
        s->host = nombre;
        s->puerto = puerto_tcp;
        socket_activo = s;
    }
    bool ok = s->Conecta(causa);
    if (ok) {
        // A stop may have come while connecting; this check keeps the frame from being sent after
        // it.
        std::lock_guard<std::mutex> l(m);
        if (parar) {
            causa = "Stopped";
            ok = false;
        }
    }
    if (ok) ok = s->Envia(reinterpret_cast<const char*>(trama.data()), int(trama.size()), causa);
    if (ok) {
        // The answer is read to its end and not examined.
        DString respuesta;
        int total = 0;
        // A failure while reading the answer counts as a failed send, so the batch stays in the
        // buffer.
        ok = s->RecibeTodo(respuesta, total, causa);
    }
    {
        // Withdrawn before Cierra, so that Para cannot interrupt a socket that is being closed.
        std::lock_guard<std::mutex> l(m);
        socket_activo = nullptr;
    }
    s->Cierra();
    return ok;
}

// Runs on the sending thread after a failed login, or on the caller's thread when Envia could not
// start it. The text is copied to linea under the lock so that logging happens outside it, and m
// must be free again for Para.
void TThreadEnvioPuntosMLP::Error_Envio(const char* texto)
{
    if (Config) Config->GPRS.GPRS_Sending_Enabled = false;
    DString linea;
    {
        std::lock_guard<std::mutex> l(m);
        estado = "Log Err.";
        error = "MLP sending err: ";
        error << (texto ? texto : "");
        linea = error;
    }
    RegistraComun(Oculta_Sesion(linea.c_str()).c_str(), true);
    hay_error = true;
    Para(true);
}
