/*
 * Builds the request address of a broadcast server's channel list, downloads the list and parses
 * it into two parallel lists of ids and names. The caller first gets the address from
 * Url_Lista_Canales and hands it to Descarga_Lista_Canales, which runs Tarea_Descarga as a slow
 * process. The text comes back through the shared TTareaCanales and goes, with the current UTC
 * time, to Lee_Lista_Canales. Failures return false with a text in error.
 */
#include "core/ListaCanales.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/ClienteHTTP.h"
#include "base/ProcesosLentos.h"
#include "base/TTemps.h"
#include "base/TextoURL.h"

namespace {

constexpr char kVersion[] = "channel_list_version=2";
constexpr char kFecha[] = "fecha=";
constexpr char kRuta[] = "/broadcast/channel_embedded.php?ver=2&pw=";
constexpr char kTituloDescarga[] = "Descargando lista de Canales";

// The seconds of a "fecha=" line: a whole decimal number, nothing after it.
bool Lee_Fecha(const char* texto, double& segundos)
{
    if (*texto == 0) return false;
    char* fin = nullptr;
    errno = 0;
    const long long v = std::strtoll(texto, &fin, 10);
    // These reject a number too large for long long, a text with no digits and anything after the
    // digits.
    if (errno != 0 || fin == texto || *fin != 0) return false;
    segundos = double(v);
    return true;
}

// The first CR LF in [p, fin), or null.
const char* Busca_Salto(const char* p, const char* fin)
{
    while (p < fin) {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(fin - p)));
        if (cr == nullptr || cr + 1 >= fin) return nullptr;
        if (cr[1] == '\n') return cr;
        // A CR without LF does not end a line; the search goes on after it.
        p = cr + 1;
    }
    return nullptr;
}

// What the slow process downloads and where.
struct TTareaCanales {
    const char* url;
    DString cuerpo;
};

bool Tarea_Descarga(void* contexto, DString& error, TMonitorProc* monitor)
{
    // The context must be a TTareaCanales, as Descarga_Lista_Canales passes.
    TTareaCanales& t = *static_cast<TTareaCanales*>(contexto);
    TClienteHTTP cliente(nullptr);
    return cliente.Get(t.url, t.cuerpo, error, monitor);
}

}  // namespace

bool Url_Lista_Canales(const char* host, const char* password, DString& url, DString& error)
{
    url = "";
    if (host == nullptr || *host == 0) {
        error = "The broadcast server is not set (GPRS/Broadcast_Host)";
        return false;
    }
    if (std::strncmp(host, "https://", 8) != 0 && std::strncmp(host, "http://", 7) != 0) url = "http://";
    url << host << kRuta;
    Codifica_URL(password, url);
    return true;
}

bool Lee_Lista_Canales(const DString& cuerpo, double ahora, TListaCanales& lista, DString& error)
{
    // Emptied before any check, and entries are added only after the version and date pass, so a
    // false result leaves both lists empty.
    lista.ids.Vacia(true);
    lista.nombres.Vacia(true);
    const char* p = cuerpo.c_str();
    const char* const fin = p + std::strlen(p);
    int numero = 0;
    // With <=, an empty body still yields one empty line and fails as a wrong version.
    while (p <= fin) {
        const char* salto = Busca_Salto(p, fin);
        const char* const fin_linea = salto ? salto : fin;
        const DString linea = DString().strncpy(p, int(fin_linea - p));
        if (numero == 0 && linea != kVersion) {
            error = kErrorListaCanales;
            error << " wrong version";
            return false;
        }
        if (numero == 1) {
            double servidor = 0;
            if (std::strncmp(linea.c_str(), kFecha, sizeof kFecha - 1) != 0 ||
                !Lee_Fecha(linea.c_str() + sizeof kFecha - 1, servidor)) {
                error = kErrorListaCanales;
                error << " wrong date";
                return false;
            }
            // The clock may be off either way; the check uses the absolute difference.
            if (std::fabs(servidor - ahora) > kDesfaseMaximoCanales) {
                TTempsUTC t;
                t.Set_Seconds(servidor);
                DString texto;
                t.Format_DateTime_ISO(texto);
                error = "This PDA seems to have an incorrect time/date. The server time is this: ";
                error << texto;
                return false;
            }
        }
        if (numero >= 2) {
            const char* barra = std::strchr(linea.c_str(), '|');
            if (barra) {
                const char* otra = std::strchr(barra + 1, '|');
                const char* n = barra + 1;
                // Id and name are inserted together so that equal indexes match. "12|News|x" gives
                // "12" and "News"; a line without a bar is skipped.
                lista.ids.Insert(DString().strncpy(linea.c_str(), int(barra - linea.c_str())));
                lista.nombres.Insert(DString().strncpy(n, int(otra ? otra - n : std::strlen(n))));
            }
        }
        ++numero;
        if (!salto) break;
        p = salto + 2;
    }
    if (numero < 2) {
        error = kErrorListaCanales;
        return false;
    }
    return true;
}

bool Descarga_Lista_Canales(const char* url, TListaCanales& lista, DString& error)
{
    TTareaCanales tarea{url, DString()};
    if (!Ejecuta_Proceso_Lento(Tarea_Descarga, &tarea, error, kTituloDescarga, "", true, nullptr, false, false))
        return false;
    TTempsUTC ahora;
    // Read after the download, so its duration does not count as clock error.
    ahora.Set_Ahora();
    return Lee_Lista_Canales(tarea.cuerpo, ahora.Get_Seconds(), lista, error);
}
