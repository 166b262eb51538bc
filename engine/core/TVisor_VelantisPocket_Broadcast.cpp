// The handheld viewer's live broadcast: the broadcast source of the fleet (its service 2 on port
// record 2) switched on and off, and the channel list: downloaded, offered in the list choice and
// the chosen channel (or the private channel's password) handed to the broadcast client. The
// address of the list and the password are never written to the log.
#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "core/ListaCanales.h"
#include "core/TControlFlota.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "gps/DialogosDispositivo.h"
#include "gps/TProtocolo.h"
#include "gps/TProtocolo_ZPL.h"

namespace {

// The fleet's service of the broadcast, its port record and port number.
constexpr int kServicioBroadcast = 2;
constexpr int kRegistroBroadcast = 2;
constexpr int32_t kPuertoBroadcast = -103;
constexpr char kProtocoloBroadcast[] = "Orvex-Broadcast";
// The private entry of the channel list (developer mode).
constexpr char kCanalPrivado[] = "Private Channels";
constexpr char kPromptCanal[] = "Seleccione Canal:";

}  // namespace

void TVisor_VelantisPocket::Conmuta_Broadcast(int modo)
{
    if (datos == nullptr || Config == nullptr) return;
    if (modo != 1 && modo != 2) {
        Config->GPRS.GPRS_Sending_Enabled = true;
        Pide_Repintado(nullptr);
        Actualiza_Checks(0, 0);
    }
    if (datos->flota.EsActivo_Servicio(kServicioBroadcast)) {
        datos->Cancela_Moving_Map(kServicioBroadcast, false);
        Config->GPRS.GPRS_Sending_Enabled = false;
        Pide_Repintado(nullptr);
        return;
    }
    TConfigPuerto& registro = Config->Puertos.Get_Puerto(kRegistroBroadcast);
    registro.Nombre_Protocolo = kProtocoloBroadcast;
    registro.Puerto = kPuertoBroadcast;
    registro.Guarda(kRegistroBroadcast);
    datos->Activa_Moving_Map_Movil(kServicioBroadcast, nullptr);
    Pide_Repintado(nullptr);
    Actualiza_Checks(0, 0);
}

void TVisor_VelantisPocket::Lista_Canales_Broadcast()
{
    if (datos == nullptr || Config == nullptr) return;
    if (datos->flota.EsActivo_Servicio(kServicioBroadcast)) {
        Conmuta_Broadcast(1);
        Actualiza_Checks(0, 0);
        return;
    }
    DString url, error;
    TListaCanales lista;
    if (!Url_Lista_Canales(Config->GPRS.Broadcast_Host.c_str(), Config->GPRS.Password_Private_Channel.c_str(), url,
                           error) ||
        !Descarga_Lista_Canales(url.c_str(), lista, error)) {
        datos->MessageBox(error.c_str(), Texto_Idioma_GPS(kIdiNombreProducto), kEstiloError, 0);
        return;
    }
    if (Modo_Desarrollador()) {
        lista.ids.Insert(DString(kIdCanalPrivado));
        lista.nombres.Insert(DString(kCanalPrivado));
    }
    const int i = Elige_Opcion_Lista(lista.nombres, kPromptCanal, Texto_Idioma_GPS(kIdiNombreProducto), -1);
    if (i >= 0) Elige_Canal_Broadcast(lista.ids[i]);
}

void TVisor_VelantisPocket::Sigue_Canal_Broadcast(const char* canal)
{
    if (datos == nullptr || Config == nullptr) return;
    Config->TiempoReal.CambioMapa_MovingMap = 0;
    Config->TiempoReal.Usar_Linea_Proa = false;
    if (auto* cliente = dynamic_cast<TProtocolo_ZPL*>(Protocolo_Seguimiento_Difusion)) cliente->Set_X611(canal);
    if (!datos->flota.EsActivo_Servicio(kServicioBroadcast)) Conmuta_Broadcast(2);
    Actualiza_Checks(0, 0);
}
