#include "gps/TProtocolo.h"

#include <memory>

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

// Appends a new protocol of that position to the list.
void Anyade(VectorP<TProtocolo>& lista, const TProtocoloLista& p)
{
    std::unique_ptr<TProtocolo> protocolo(Verifica_Ptr(new (std::nothrow) TProtocolo(p.nombre, p.id)));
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
