#include "gps/TProtocolo.h"

#include <memory>
#include <string_view>

#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocoloNMEA.h"

VectorP<TProtocolo>* Lista_Protocolos = nullptr;

namespace {

// One position of the protocol list: its name and short id.
struct TProtocoloLista {
    const char* nombre;
    const char* id;
};

// The built-in protocols in the order of the protocol choice. The sources that plug-ins declare
// follow them, then the two live-tracking services.
constexpr TProtocoloLista kProtocolos[] = {
    {"Auto-Detect", "Auto"},
    {"Garmin", "GAR"},
    {"MLR", "MLR"},
    {"Magellan", "MAG"},
    {"NMEA", "NMEA"},
    {"Sirf", "Sirf"},
    {"Muzzy Logger", "MLR"},
    {"GPS Tracklogger", "MLR"},
    {"Aircotec TOP Navigator TNCOM", "ATN"},
    {"Aircotec Top Navigator PWC", "ATN"},
    {"Aircotec XC Trainer MXP", "ATN"},
    {"Log_It", "MLR"},
    {"Renschler SOL", "MLR"},
    {"Brauniger IQ-Compeo", "BRA"},
    {"Flytech 5030", "BRA"},
    {"Digifly", "DGR"},
    {"APRS", "XXX"},
    {"MLR nmea mode", "MLR"},
    {"Kenwood nmea", "NMEA"},
};

// The live-tracking services, after the plug-in sources.
constexpr TProtocoloLista kProtocolosSeguimiento[] = {
    {"Orvex-Friends", "Friends"},
    {"Orvex-Broadcast", "Brod"},
};

// A new protocol of that position of the list: the NMEA receivers read sentences, the others
// are the base so far.
TProtocolo* Nuevo_Protocolo(const TProtocoloLista& p)
{
    if (std::string_view(p.nombre) == "NMEA") return new (std::nothrow) TProtocoloNMEA();
    return new (std::nothrow) TProtocolo(p.nombre, p.id);
}

// Appends a new protocol of that position to the list.
void Anyade(VectorP<TProtocolo>& lista, const TProtocoloLista& p)
{
    std::unique_ptr<TProtocolo> protocolo(Verifica_Ptr(Nuevo_Protocolo(p)));
    lista.Inserta_En(protocolo.get());
    protocolo.release();
}

}  // namespace

TProtocolo::TProtocolo(const char* nombre, const char* id)
    : Nombre_Protocolo(nombre), Id_Protocolo(id ? id : kIdProtocoloDefecto)
{
}

TProtocolo::~TProtocolo() = default;

bool TProtocolo::Es_Seleccionable() const { return true; }

void TProtocolo::Velocidades(Vector<int32_t>& /*lista*/, int32_t& defecto, DString& /*nota*/) const
{
    defecto = 0;
}

bool TProtocolo::ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto, const std::atomic<bool>* parar,
                          int /*operacion*/, bool insistir, TErrorPr& error)
{
    int fallos = 0;
    for (;;) {
        try {
            Identifica(poster, producto, puerto, parar, insistir);
            fallos = 0;
            if (!producto.IsEmpty() || (parar && parar->load()) || !insistir) break;
        } catch (const TErrorPr& e) {
            ++fallos;
            if (fallos <= 4 && e.Codigo != 0 && !(parar && parar->load())) continue;
            error = e;
            return false;
        }
    }
    if (parar && parar->load()) {
        error = TErrorPr(0, "Operation cancelled", "");
        return false;
    }
    return true;
}

void TProtocolo::Desconecta(TPuertoCom& /*puerto*/) {}

void TProtocolo::Identifica(TEventoGPS* /*poster*/, DString& producto, TPuertoCom& /*puerto*/,
                            const std::atomic<bool>* /*parar*/, bool /*insistir*/)
{
    producto = "!!!!";
}

bool TProtocolo::Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& /*lista*/, TPuertoCom& /*puerto*/,
                                       TMonitorProc* /*monitor*/, bool /*espera*/, TErrorPr& /*error*/,
                                       TEventoGPS* /*poster*/)
{
    return false;
}

int32_t TProtocolo::Velocidad(TPuertoCom& /*puerto*/, int /*operacion*/) const { return -1; }

bool TProtocolo::Usa_Puerto() const { return true; }

bool TProtocolo::Admite_USB() const { return false; }

bool TProtocolo::Admite_Tiempo_Real() const { return false; }

bool TProtocolo::Puede_Identificar() const { return false; }

bool TProtocolo::Puede_Recibir_Tracks() const { return false; }

bool TProtocolo::Puede_Enviar_Tracks() const { return false; }

bool TProtocolo::Puede_Enviar_Balizas() const { return false; }

bool TProtocolo::Puede_Recibir_Balizas() const { return false; }

bool TProtocolo::Puede_Borrar_Tracks() const { return false; }

bool TProtocolo::Puede_Borrar_Balizas() const { return false; }

bool TProtocolo::Puede_Borrar_Rutas() const { return false; }

bool TProtocolo::Puede_Listar_Tracks() const { return false; }

bool TProtocolo::Puede_Apagar() const { return false; }

bool TProtocolo::Puede_Enviar_Rutas() const { return false; }

bool TProtocolo::Puede_Recibir_Rutas() const { return false; }

bool TProtocolo::Capacidad_Extra() const { return false; }

bool TProtocolo::Capacidad_Extra2() const { return false; }

bool TProtocolo::Puede_Poner_Hora() const { return false; }

DString TProtocolo::Id_Datos() const { return Id_Protocolo; }

TProtocolo* Protocolo_Puerto(int indice)
{
    if (!Lista_Protocolos) return nullptr;
    int buscado = 0;
    if (Config && indice >= 0 && indice < kMaxPuertos && Config->Puertos.Existe(indice)) {
        const TConfigPuerto& registro = Config->Puertos.Get_Puerto(indice);
        buscado = registro.Nombre_Protocolo.IsEmpty()
                      ? registro.Indice_Protocolo
                      : Busca_Protocolo(*Lista_Protocolos, registro.Nombre_Protocolo.c_str());
    }
    if (Lista_Protocolos->Existe(buscado)) return &(*Lista_Protocolos)[buscado];
    return Lista_Protocolos->Existe(0) ? &(*Lista_Protocolos)[0] : nullptr;
}

TProtocolo* Protocolo_Activo()
{
    return Protocolo_Puerto(0);
}

void Crea_Lista_Protocolos(VectorP<TProtocolo>& lista)
{
    if (lista.Num() > 0) return;
    for (const TProtocoloLista& p : kProtocolos) Anyade(lista, p);
    for (const TProtocoloLista& p : kProtocolosSeguimiento) Anyade(lista, p);
}

DString Nombre_Protocolo_Lista(int indice)
{
    if (!Lista_Protocolos || !Lista_Protocolos->Existe(indice)) return DString();
    return (*Lista_Protocolos)[indice].Nombre_Protocolo;
}

int Busca_Protocolo(const VectorP<TProtocolo>& lista, const char* nombre)
{
    for (int i = lista.First_Index(); i < lista.First_Index() + lista.Num(); ++i)
        if (lista.Existe(i) && Dstrcmpi(lista[i].Nombre_Protocolo.c_str(), nombre ? nombre : "") == 0) return i;
    return -1;
}
