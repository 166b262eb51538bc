#include "base/ClienteHTTP.h"

#include <cstring>
#include <string>

#include "base/CabecerasHTTP.h"
#include "base/TConexionDatos.h"
#include "base/TFicheroOLM.h"
#include "base/TMonitorProc.h"
#include "base/TSocketTCP.h"
#include "base/TStringNomFitx.h"
#include "platform/clock/Clock.h"
#include "platform/http/Http.h"
#include "platform/net/Net.h"

namespace {

constexpr int kFlagsEscrituraBin = 18;  // write | binary tokens
constexpr int kBytesKb = 1000;
// Status codes from this one on answer an error page, not the resource (the Internet path).
constexpr long kPrimerEstadoError = 400;
// The socket path reads the header in pieces of this many bytes and the body in pieces of at most
// the second.
constexpr int kPiezaCabecera = 400;
constexpr int kPiezaCuerpo = 65535;
constexpr int kPuertoHttp = 80;
// The agent the socket path names, whatever the client's agent name.
constexpr const char* kAgenteSocket = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 1.1.4322)";

// The numbers of the Internet handles opened in this process; 0 is no handle.
std::atomic<uint32_t> Ultima_Sesion{0};

// Where the body goes and who watches.
struct TDescarga {
    TFicheroOLM* fichero;  // file mode
    std::string* texto;    // text mode
    TMonitorProc* monitor;
    const std::atomic<uint32_t>* internet;  // the client's Internet handle
    uint32_t sesion;                        // the handle the transfer runs on
    bool cerrada = false;                   // the handle was closed under the transfer
};

bool Escribe(void* contexto, const void* datos, size_t n)
{
    TDescarga& d = *static_cast<TDescarga*>(contexto);
    if (d.texto) {
        d.texto->append(static_cast<const char*>(datos), n);
        return true;
    }
    return d.fichero->PonTokenBin(datos, int32_t(n));
}

// Keeps the header lines of the last answer (a redirect's are dropped at the next status line).
bool Cabecera(void* contexto, const char* linea, size_t n)
{
    std::string& c = *static_cast<std::string*>(contexto);
    if (n >= 5 && std::strncmp(linea, "HTTP/", 5) == 0) c.clear();
    c.append(linea, n);
    return true;
}

// Progress in the monitor: steps are bytes, the text "%d Kb / %d Kb transferred"; false once the
// monitor is stopped or the Internet handle closed.
bool Progreso(void* contexto, uint64_t recibidos, uint64_t total)
{
    TDescarga& d = *static_cast<TDescarga*>(contexto);
    TMonitorProc* m = d.monitor;
    // A monitor's cancel stops it before it closes the handle.
    if (m && m->HayStop()) return false;
    if (d.internet->load() != d.sesion) {
        d.cerrada = true;
        return false;
    }
    if (m == nullptr) return true;
    m->Set_NumPasos(int32_t(total));
    m->SetNpasos(int32_t(recibidos));
    DString texto;
    texto << int(recibidos / kBytesKb) << " Kb / " << int(total / kBytesKb) << " Kb transferred";
    m->Set_Texto(texto.c_str());
    return !m->HayStop();
}

// The error of a transfer that read something and failed.
void Error_Lectura(const plat::HttpResult& r, const TDescarga& d, DString& error)
{
    if (d.cerrada) {
        error = "Error reading HTTP ";
        error << plat::kHttpErrorCancelled;
    } else if (r.error == plat::kHttpErrorCancelled) {
        error = "Operation Canceled";
    } else if (r.error == plat::kHttpErrorConnectionAborted) {
        error = "Error reading HTTP : incomplete body";
    } else {
        error = "Error reading HTTP ";
        error << r.error;
    }
}

// An http:// address taken apart for the socket path.
struct TUrlSocket {
    std::string host;    // as written, with its ":port"
    std::string nombre;  // the host without the port
    int puerto = kPuertoHttp;
    std::string camino;  // from the first "/" on, query included; "/" when none
};

// Takes url apart: an optional leading "http://", the host up to the first "/", the path after.
// False with the text in error for an https:// address, which the socket path never serves, a
// port that is no number from 1 to 65535, or a character that would break the request line.
bool Separa_Url(const char* url, TUrlSocket& u, DString& error)
{
    std::string resto(url ? url : "");
    if (resto.compare(0, 8, "https://") == 0) {
        error = "Error opening URL: https is not served by the socket connection";
        return false;
    }
    if (resto.compare(0, 7, "http://") == 0) resto.erase(0, 7);
    for (const char c : resto)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) {
            error = "Error opening URL: a blank or control character in the address";
            return false;
        }
    const size_t barra = resto.find('/');
    u.host = resto.substr(0, barra);
    u.camino = barra == std::string::npos ? "/" : resto.substr(barra);
    u.nombre = u.host;
    const size_t dos_puntos = u.host.rfind(':');
    if (dos_puntos != std::string::npos && u.host.find(']', dos_puntos) == std::string::npos) {
        u.nombre = u.host.substr(0, dos_puntos);
        const std::string cifras = u.host.substr(dos_puntos + 1);
        long puerto = 0;
        bool valido = !cifras.empty() && cifras.size() <= 5;
        for (const char c : cifras) {
            valido = valido && c >= '0' && c <= '9';
            puerto = puerto * 10 + (c - '0');
        }
        if (!valido || puerto < 1 || puerto > 65535) {
            error = "Error opening URL: bad port in ";
            error << u.host.c_str();
            return false;
        }
        u.puerto = int(puerto);
    }
    if (u.nombre.size() > 2 && u.nombre.front() == '[' && u.nombre.back() == ']')
        u.nombre = u.nombre.substr(1, u.nombre.size() - 2);
    if (u.nombre.empty()) {
        error = "Error: Host not found er=";
        error << int(plat::kTcpErrorHostNotFound);
        return false;
    }
    return true;
}

// Where the socket path puts the body: a text or an open file, within a byte limit.
class TDestinoSocket {
public:
    TDestinoSocket(std::string* texto, TFicheroOLM* fichero, uint64_t limite)
        : texto(texto), fichero(fichero), limite(limite) {}
    // Takes n bytes; false with the text in error past the limit or when the file refuses them.
    bool Pon(const char* datos, size_t n, DString& error)
    {
        if (n == 0) return true;
        if (recibidos + n > limite) {
            error = "Error reading HTTP ";
            error << plat::kHttpErrorTooLarge;
            return false;
        }
        recibidos += n;
        if (texto) {
            texto->append(datos, n);
            return true;
        }
        if (fichero->PonTokenBin(datos, int32_t(n))) return true;
        error = "Error writing the downloaded file";
        return false;
    }
    uint64_t Recibidos() const { return recibidos; }
    // True when n bytes in all stay within the limit.
    bool Cabe(uint64_t n) const { return n <= limite; }

private:
    std::string* texto;
    TFicheroOLM* fichero;
    uint64_t limite;
    uint64_t recibidos = 0;
};

// Receives the header block (up to CR LF CR LF) into cabecera and the bytes behind it into
// resto.
bool Recibe_Cabecera(TSocketTCP& s, std::string& cabecera, std::string& resto, DString& error)
{
    DString pieza;
    std::string todo;
    size_t fin = std::string::npos;
    while (fin == std::string::npos) {
        int n = kPiezaCabecera;
        if (!s.Recibe(pieza, n, error)) return false;
        if (n == 0) break;
        todo.append(pieza.c_str(), size_t(n));
        fin = todo.find("\r\n\r\n");
        if (fin == std::string::npos && todo.size() > size_t(TClienteHTTP::kMaxCabeceras)) break;
    }
    if (fin == std::string::npos || fin + 4 > size_t(TClienteHTTP::kMaxCabeceras)) {
        error = "Error receiving http header";
        return false;
    }
    cabecera = todo.substr(0, fin + 4);
    resto = todo.substr(fin + 4);
    return true;
}

// Receives the body behind the header block into destino: by chunks, by the announced length or
// up to the peer's close.
bool Recibe_Cuerpo(TSocketTCP& s, const std::string& cabecera, const std::string& primeros, TDestinoSocket& destino,
                   DString& error)
{
    uint64_t longitud = 0;
    const TLongitudHTTP anunciada = Longitud_HTTP(cabecera.c_str(), longitud);
    const bool chunked = Es_Chunked(cabecera.c_str());
    if (!chunked && anunciada == TLongitudHTTP::Erronea) {
        error = "Error reading HTTP : bad Content-Length";
        return false;
    }
    const bool con_longitud = !chunked && anunciada == TLongitudHTTP::Valida;
    TDecodificadorChunked chunks;
    std::string decodificado;
    // Hands n received bytes on; false on an error.
    auto Pon = [&](const char* datos, size_t n) {
        if (!chunked) {
            if (con_longitud) n = size_t(std::min<uint64_t>(n, longitud - destino.Recibidos()));
            return destino.Pon(datos, n, error);
        }
        decodificado.clear();
        if (!chunks.Decodifica(datos, n, decodificado)) {
            error = "Error reading HTTP : bad chunk";
            return false;
        }
        return destino.Pon(decodificado.data(), decodificado.size(), error);
    };
    auto Completo = [&] { return chunked ? chunks.Terminado() : con_longitud && destino.Recibidos() >= longitud; };
    if (con_longitud && !destino.Cabe(longitud)) {
        error = "Error reading HTTP ";
        error << plat::kHttpErrorTooLarge;
        return false;
    }
    if (!Pon(primeros.data(), primeros.size())) return false;
    DString pieza;
    while (!Completo()) {
        int n = kPiezaCuerpo;
        if (con_longitud) n = int(std::min<uint64_t>(uint64_t(kPiezaCuerpo), longitud - destino.Recibidos()));
        if (!s.Recibe(pieza, n, error)) return false;
        if (n == 0) break;
        if (!Pon(pieza.c_str(), size_t(n))) return false;
    }
    if ((chunked || con_longitud) && !Completo()) {
        error = "Error reading HTTP : incomplete body";
        return false;
    }
    return true;
}

// Closes the file of a download (null in text mode), deleting it when the download failed or the
// close did; the download's outcome.
bool Termina_Descarga(bool ok, TFicheroOLM* fichero, const TStringNomFitx* local, DString& error)
{
    if (fichero == nullptr) return ok;
    if (!fichero->Cierra() && ok) {
        error = "Error writing the downloaded file";
        ok = false;
    }
    if (!ok) local->Borrate();
    return ok;
}

// Removes the cancel callback a request installed.
void Quita_Cancel(TMonitorProc* monitor)
{
    if (monitor && monitor->VersionFuncCancel() > 0) monitor->Set_FuncCancel(nullptr, nullptr);
}

}  // namespace

TClienteHTTP::TClienteHTTP(plat::HWND ventana_propietaria) : agente("Velantis"), ventana(ventana_propietaria) {}

TClienteHTTP::~TClienteHTTP()
{
    internet.store(0);
    if (tiene_conexion && Conexion_Datos) Conexion_Datos->Libera();
}

void TClienteHTTP::Cierra_Sesion_Internet(void* handle)
{
    if (handle) static_cast<std::atomic<uint32_t>*>(handle)->store(0);
}

bool TClienteHTTP::Get_Fichero(const char* url, const TStringNomFitx& local, DString& error, TMonitorProc* monitor,
                               DString* nombre_sugerido, DString* tipo_contenido)
{
    return Peticion(url, nullptr, &local, error, monitor, nombre_sugerido, tipo_contenido);
}

bool TClienteHTTP::Get(const char* url, DString& cuerpo, DString& error, TMonitorProc* monitor)
{
    return Peticion(url, &cuerpo, nullptr, error, monitor, nullptr, nullptr);
}

bool TClienteHTTP::Peticion(const char* url, DString* cuerpo, const TStringNomFitx* local, DString& error,
                            TMonitorProc* monitor, DString* nombre_sugerido, DString* tipo_contenido)
{
    const bool seguro = url && std::strncmp(url, "https", 5) == 0;
    // An https address never goes by the socket path, which would send it in the clear.
    if (modo_socket && !seguro) return Get_Socket(url, cuerpo, local, error);
    uint32_t sesion = internet.load();
    if (sesion == 0) {
        if (!tiene_conexion) {
            if (Conexion_Datos && !Conexion_Datos->Abre(error)) return false;
            tiene_conexion = Conexion_Datos != nullptr;
        }
        sesion = ++Ultima_Sesion;
        internet.store(sesion);
    }
    if (monitor && monitor->VersionFuncCancel() > 0) {
        monitor->Set_NumPasos(1);
        monitor->SetNpasos(0);
        monitor->Set_FuncCancel(Cierra_Sesion_Internet, &internet);
    }
    TFicheroOLM fichero;
    if (local && !fichero.Abre(*local, kFlagsEscrituraBin)) {
        error = "Error opening the local file for HTTP download:  \"";
        error << local->c_str() << "\"";
        Quita_Cancel(monitor);
        return false;
    }
    std::string texto, cabeceras;
    if (cuerpo) cuerpo->Deletea();
    const bool quiere_cabeceras = nombre_sugerido || tipo_contenido;
    TDescarga d{local ? &fichero : nullptr, cuerpo ? &texto : nullptr, monitor, &internet, sesion};
    plat::HttpLimits limites;
    limites.maxBytes = limite_bytes;
    limites.maxHeaderBytes = kMaxCabeceras;
    plat::HttpOptions opciones;
    opciones.userAgent = agente.c_str();
    if (quiere_cabeceras) {
        opciones.header = Cabecera;
        opciones.headerContext = &cabeceras;
    }
    const uint32_t inicio = plat::CurrentClock().TickCount();
    const plat::HttpResult r = plat::HttpGet(url, limites, Escribe, &d, Progreso, &d, opciones);
    bool ok = r.ok;
    if (!r.ok && !r.answered && !d.cerrada) {
        error = "Error opening URL ";
        error << r.error;
        if (r.error == plat::kHttpErrorCannotConnect && !seguro) {
            // The socket path writes the file anew, over what this request opened.
            if (local) fichero.Cierra();
            DString error_socket;
            if (Get_Socket(url, cuerpo, local, error_socket)) {
                modo_socket = true;
                error = "";
                Quita_Cancel(monitor);
                return true;
            }
            error << " Verify your PC Internet connection.";
        }
        if (r.error == plat::kHttpErrorTimeout)
            error << " TimeOUT Error " << " tout=" << int(plat::CurrentClock().TickCount() - inicio);
        if (r.error == plat::kHttpErrorNameNotResolved) error << " The server name could not be resolved";
    } else if (!r.ok) {
        Error_Lectura(r, d, error);
    } else if (r.status >= kPrimerEstadoError) {
        error = "Error reading HTTP : status ";
        error << int(r.status);
        ok = false;
    } else if (r.bytes == 0) {
        error = "Error reading HTTP : no response";
        ok = false;
    }
    Quita_Cancel(monitor);
    ok = Termina_Descarga(ok, local ? &fichero : nullptr, local, error);
    if (ok && cuerpo) *cuerpo = texto.c_str();
    if (ok && nombre_sugerido) *nombre_sugerido = Nombre_Sugerido(cabeceras.c_str());
    if (ok && tipo_contenido) {
        DString tipo;
        Valor_Cabecera(cabeceras.c_str(), "Content-Type:", tipo);
        *tipo_contenido = tipo;
    }
    return ok;
}

bool TClienteHTTP::Get_Socket(const char* url, DString* cuerpo, const TStringNomFitx* local, DString& error)
{
    if (cuerpo) cuerpo->Deletea();
    TUrlSocket u;
    if (!Separa_Url(url, u, error)) return false;
    std::string peticion = "GET " + u.camino + " HTTP/1.1\r\n";
    peticion += std::string("User-Agent: ") + kAgenteSocket + "\r\n";
    peticion += "Host: " + u.host + "\r\n";
    peticion += "Connection: Keep-Alive\r\n\r\n";
    TSocketTCP s;
    s.host = u.nombre.c_str();
    s.puerto = u.puerto;
    if (!s.Conecta(error) || !s.Envia(peticion.data(), int(peticion.size()), error)) return false;
    std::string cabecera, primeros;
    if (!Recibe_Cabecera(s, cabecera, primeros, error)) return false;
    const int estado = Estado_HTTP(cabecera.c_str());
    if (estado < 0) {
        error = "Error receiving http header";
        return false;
    }
    if (estado < 200 || estado > 299) {
        error = "Error reading HTTP : status ";
        error << estado;
        return false;
    }
    TFicheroOLM fichero;
    if (local && !fichero.Abre(*local, kFlagsEscrituraBin)) {
        error = "Error creating file to download";
        return false;
    }
    std::string texto;
    TDestinoSocket destino(cuerpo ? &texto : nullptr, local ? &fichero : nullptr, limite_bytes);
    bool ok = Recibe_Cuerpo(s, cabecera, primeros, destino, error);
    s.Cierra();
    ok = Termina_Descarga(ok, local ? &fichero : nullptr, local, error);
    if (ok && cuerpo) *cuerpo = texto.c_str();
    return ok;
}
