#include "gps/TPuertoCom.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "base/TConfig.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocolo.h"
#include "platform/codepage/Utf8.h"
#include "platform/serial/SerialDevices.h"

namespace {

// The receive size of one read.
constexpr int kTamanyoLectura = 25500;
// The speed when neither the protocol nor the port record names one.
constexpr int32_t kVelocidadDefecto = 4800;

const char* Texto_Tipo(int tipo)
{
    switch (tipo) {
    case TXErrorRScom::kYaConectado: return "Ya conectado";
    case TXErrorRScom::kNoAbre: return "";
    case TXErrorRScom::kSistema: return "Error de Windows:";
    case TXErrorRScom::kRecepcion: return "Error en la recepcion";
    case TXErrorRScom::kCerrado: return "Error, puerto cerrado!";
    case TXErrorRScom::kTransmision: return "Error, en la transmision!";
    default: return "Error default";
    }
}

// The host path of the port's device, with the further devices of the settings.
bool Dispositivo(int32_t puerto, std::string& ruta)
{
    const DString extra = Config ? DString(Config->Puertos.Serial_Devices_Extra) : DString();
    const std::u16string extra16 = plat::Utf8ToUtf16(extra.c_str());
    plat::SerialDevice d;
    if (!plat::FindSerialDevice(puerto, extra16.c_str(), d)) return false;
    ruta = d.path;
    return true;
}

}  // namespace

void TXErrorRScom::Texto_Error(DString& out) const
{
    out = Texto_Tipo(Tipo);
    if (!Texto.IsEmpty()) {
        if (!out.IsEmpty()) out += " ";
        out += Texto;
    }
    if (Error_Windows != 0) {
        out += " lasterror= ";
        out.strcatnum(Error_Windows);
    }
}

bool TRscombase::Abre(int32_t puerto, int32_t velocidad, bool lanzar)
{
    if (Abierto()) throw TXErrorRScom(TXErrorRScom::kYaConectado, "");
    Puerto = puerto;
    if (puerto == kPuertoSinDispositivoCom) return false;
    std::string ruta;
    const bool hay = Dispositivo(puerto, ruta);
    if (!hay || !linea.Open(ruta.c_str(), velocidad)) {
        const int e = hay ? errno : ENOENT;
        if (lanzar) {
            DString texto("COM");
            texto.strcatnum(puerto + 1);
            throw TXErrorRScom(TXErrorRScom::kNoAbre, texto.c_str(), e);
        }
        return false;
    }
    Velocidad = velocidad;
    return true;
}

void TRscombase::Cierra()
{
    linea.Close();
}

bool TRscombase::SetVelocidad(int32_t velocidad)
{
    if (!linea.SetSpeed(velocidad)) return false;
    Velocidad = velocidad;
    return true;
}

bool TRscombase::Envia(const char* datos, int n, bool lanzar)
{
    if (!Abierto()) throw TXErrorRScom(TXErrorRScom::kCerrado, "");
    const size_t largo = n < 0 ? (datos ? std::strlen(datos) : 0) : static_cast<size_t>(n);
    if (largo == 0) return true;
    if (linea.Write(datos, largo)) return true;
    if (lanzar) throw TXErrorRScom(TXErrorRScom::kTransmision, "", errno);
    return false;
}

int TRscombase::Lee(int timeout_ms, std::string& out, int max, bool lanzar)
{
    if (!Abierto()) throw TXErrorRScom(TXErrorRScom::kCerrado, "");
    if (max < 0) max = kTamanyoLectura;
    using Reloj = std::chrono::steady_clock;
    const Reloj::time_point fin = Reloj::now() + std::chrono::milliseconds(timeout_ms > 0 ? timeout_ms : 0);
    Num_Lecturas = 0;
    int total = 0;
    char bloque[4096];
    while (total < max) {
        const auto queda = std::chrono::duration_cast<std::chrono::milliseconds>(fin - Reloj::now()).count();
        const uint32_t espera = queda > 0 ? static_cast<uint32_t>(queda) : 0;
        const size_t pide = std::min(sizeof bloque, static_cast<size_t>(max - total));
        const int n = linea.Read(bloque, pide, espera);
        ++Num_Lecturas;
        if (n < 0) {
            if (lanzar) throw TXErrorRScom(TXErrorRScom::kRecepcion, "", errno);
            return -1;
        }
        out.append(bloque, static_cast<size_t>(n));
        total += n;
        if (n == 0 && espera == 0) break;
        if (n > 0 && Reloj::now() >= fin) break;
    }
    return total;
}

void TRscombase::Purga()
{
    linea.DiscardInput();
}

bool TPuertoCom::Abre(int32_t velocidad, int32_t puerto, const TConfigPuerto& registro)
{
    Puerto = puerto;
    Config_Puerto = registro;
    Recibido.clear();
    if (puerto == kPuertoUSB || Abierto()) return true;
    return TRscombase::Abre(puerto, velocidad, false);
}

void TPuertoCom::Cierra()
{
    TRscombase::Cierra();
    Recibido.clear();
}

bool Abre_Puerto_Protocolo(TProtocolo* protocolo, TEventoGPS* poster, DString& producto,
                           const std::atomic<bool>* parar, int operacion, int indice, TPuertoCom& puerto,
                           TErrorPr& error)
{
    if (!protocolo) protocolo = Protocolo_Puerto(indice);
    if (!protocolo) {
        error = TErrorPr(0, "No GPS protocol is configured", "");
        return false;
    }
    TConfigPuerto registro(nullptr);
    if (Config && indice >= 0 && indice < kMaxPuertos) registro = Config->Puertos.Get_Puerto(indice);
    int32_t velocidad = protocolo->Velocidad(puerto, operacion);
    if (velocidad == -1) velocidad = registro.Velocidad;
    if (velocidad == -1) velocidad = kVelocidadDefecto;

    if (registro.Puerto == kPuertoBusqueda) {
        error = TErrorPr(0, "Scanning the ports for a device is not available; choose a port", "");
        return false;
    }
    if (registro.Puerto == kPuertoUSB && !protocolo->Admite_USB()) {
        error = TErrorPr(0, "This protocol does not admit USB connections. Try a serial COM port connection.", "");
        protocolo->Desconecta(puerto);
        return false;
    }
    try {
        if (protocolo->Usa_Puerto()) {
            if (!puerto.Abre(velocidad, registro.Puerto, registro)) {
                DString texto("Cannot open the port COM");
                texto.strcatnum(registro.Puerto + 1);
                error = TErrorPr(1, texto.c_str(), "");
                return false;
            }
        } else {
            puerto.Puerto = registro.Puerto;
            puerto.Config_Puerto = registro;
        }
        if (parar && parar->load()) {
            error = TErrorPr(0, "Operation cancelled", "");
            protocolo->Desconecta(puerto);
            return false;
        }
        if (protocolo->ConectaP(poster, puerto, producto, parar, operacion, true, error)) {
            puerto.Identificacion = producto;
            return true;
        }
    } catch (const TXErrorRScom& e) {
        DString texto;
        e.Texto_Error(texto);
        error = TErrorPr(1, texto.c_str(), "");
    } catch (const TErrorPr& e) {
        error = e;
    }
    protocolo->Desconecta(puerto);
    return false;
}
