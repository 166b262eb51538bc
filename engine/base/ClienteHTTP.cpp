#include "base/ClienteHTTP.h"

#include <string>

#include "base/TFicheroOLM.h"
#include "base/TMonitorProc.h"
#include "base/TStringNomFitx.h"
#include "platform/clock/Clock.h"
#include "platform/http/Http.h"

namespace {

constexpr int kFlagsEscrituraBin = 18;  // write | binary tokens
constexpr int kBytesKb = 1000;
// Status codes from this one on answer an error page, not the resource.
constexpr long kPrimerEstadoError = 400;

// Where the body goes and who watches.
struct TDescarga {
    TFicheroOLM* fichero;  // file mode
    std::string* texto;    // text mode
    TMonitorProc* monitor;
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

// Progress in the monitor: steps are bytes, the text "%d Kb / %d Kb transferred"; false once the
// monitor is stopped.
bool Progreso(void* contexto, uint64_t recibidos, uint64_t total)
{
    TMonitorProc* m = static_cast<TDescarga*>(contexto)->monitor;
    if (m == nullptr) return true;
    m->Set_NumPasos(int32_t(total));
    m->SetNpasos(int32_t(recibidos));
    DString texto;
    texto << int(recibidos / kBytesKb) << " Kb / " << int(total / kBytesKb) << " Kb transferred";
    m->Set_Texto(texto.c_str());
    return !m->HayStop();
}

// One GET into the download's sink; false with the error text on any failure.
bool Descarga(const char* url, TDescarga& descarga, DString& error)
{
    if (descarga.monitor) {
        descarga.monitor->Set_NumPasos(1);
        descarga.monitor->SetNpasos(0);
    }
    const uint32_t inicio = plat::CurrentClock().TickCount();
    const plat::HttpResult r = plat::HttpGet(url, plat::HttpLimits(), Escribe, &descarga, Progreso, &descarga);
    if (!r.ok && !r.answered) {
        error = "Error opening URL ";
        error << r.error;
        if (r.error == plat::kHttpErrorTimeout) error << " TimeOUT Error " << " tout=" << int(plat::CurrentClock().TickCount() - inicio);
        if (r.error == plat::kHttpErrorNameNotResolved) error << " The server name could not be resolved";
        return false;
    }
    if (!r.ok && r.error == plat::kHttpErrorCancelled) {
        error = "Operation Canceled";
        return false;
    }
    if (!r.ok) {
        error = "Error reading HTTP ";
        error << r.error;
        return false;
    }
    if (r.status >= kPrimerEstadoError) {
        error = "Error reading HTTP : status ";
        error << int(r.status);
        return false;
    }
    if (r.bytes == 0) {
        error = "Error reading HTTP : no response";
        return false;
    }
    return true;
}

}  // namespace

TClienteHTTP::TClienteHTTP(plat::HWND ventana_propietaria) : agente("Velantis"), ventana(ventana_propietaria) {}

TClienteHTTP::~TClienteHTTP() = default;

bool TClienteHTTP::Get_Fichero(const char* url, const TStringNomFitx& local, DString& error, TMonitorProc* monitor,
                               DString* /*nombre_sugerido*/, DString* /*tipo_contenido*/)
{
    TFicheroOLM fichero;
    if (!fichero.Abre(local, kFlagsEscrituraBin)) {
        error = "Error opening the local file for HTTP download:  \"";
        error << local.c_str() << "\"";
        return false;
    }
    TDescarga descarga{&fichero, nullptr, monitor};
    bool ok = Descarga(url, descarga, error);
    if (!fichero.Cierra()) ok = false;
    if (!ok) local.Borrate();
    return ok;
}

bool TClienteHTTP::Get(const char* url, DString& cuerpo, DString& error, TMonitorProc* monitor)
{
    cuerpo.Deletea();
    std::string texto;
    TDescarga descarga{nullptr, &texto, monitor};
    if (!Descarga(url, descarga, error)) return false;
    cuerpo = texto.c_str();
    return true;
}
