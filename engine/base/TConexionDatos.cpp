/*
 * Shares one connection among many users by counting references. Abre and Libera first go through
 * Enlaza, then change the count and the handle under the same lock; without a manager both leave
 * them alone. Each successful Abre is to be matched by one Libera, while Cierra drops the
 * connection whatever the count.
 */
#include "base/TConexionDatos.h"

#include <cstring>

TConexionDatos* Conexion_Datos = nullptr;

namespace {

// The manager's Internet destination, IID_DestNetInternet {436EF144-B4FB-4863-A041-8F905A62C572},
// in the memory order of a GUID.
constexpr uint8_t kDestinoInternet[16] = {0x44, 0xF1, 0x6E, 0x43, 0xFB, 0xB4, 0x63, 0x48,
                                          0xA0, 0x41, 0x8F, 0x90, 0x5A, 0x62, 0xC5, 0x72};
constexpr uint32_t kParamDestino = 1;           // CONNMGR_PARAM_GUIDDESTNET
constexpr uint32_t kPrioridadUsuario = 0x8000;  // CONNMGR_PRIORITY_USERINTERACTIVE
constexpr int32_t kGuardaEnCache = 1;
constexpr int32_t kExito = 0;                   // S_OK

}  // namespace

TConexionDatos::TConexionDatos() : conexion(Ninguna()) {}

TConexionDatos::~TConexionDatos()
{
    // Cierra calls into the library, so it must run before the library is freed.
    Cierra();
    plat::FreeLibrary(biblioteca);
}

bool TConexionDatos::Enlaza()
{
    TLock lock(&cs, true);
    if (enlazada) return !no_disponible;
    // Set before loading, so a failed attempt is also remembered and never repeated.
    enlazada = true;
    biblioteca = plat::LoadLibrary(u"cellcore.dll");
    if (biblioteca) {
        establece = plat::GetProcAddressAs<FuncEstablece>(biblioteca, "ConnMgrEstablishConnectionSync");
        libera = plat::GetProcAddressAs<FuncLibera>(biblioteca, "ConnMgrReleaseConnection");
    }
    no_disponible = establece == nullptr || libera == nullptr;
    return !no_disponible;
}

bool TConexionDatos::Abre(DString& error)
{
    if (!Enlaza()) return true;
    // Held through the synchronous call below, which may last up to 20 seconds; a second user
    // waits here and then joins the connection.
    TLock lock(&cs, true);
    if (usuarios >= 1) {
        ++usuarios;
        return true;
    }
    TInfoConexion info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.dwParams = kParamDestino;
    info.dwPriority = kPrioridadUsuario;
    std::memcpy(info.guidDestNet, kDestinoInternet, sizeof kDestinoInternet);
    uint32_t estado = 0;
    HCONEXION c = Ninguna();
    // On failure the count stays 0 and no handle is stored, so the next Abre tries again.
    if (establece(&info, &c, kEsperaMs, &estado) != kExito) {
        error = "Error In Establish Connection";
        return false;
    }
    conexion = c;
    usuarios = 1;
    return true;
}

void TConexionDatos::Libera()
{
    if (!Enlaza()) return;
    TLock lock(&cs, true);
    if (--usuarios < 1 && conexion != Ninguna()) {
        libera(conexion, 0);
        conexion = Ninguna();
    }
    // A Libera arriving after Cierra takes the count from 0 to -1; this puts it back to 0, so the
    // next Abre still counts as the first user.
    if (usuarios < 0) usuarios = 0;
}

void TConexionDatos::Cierra()
{
    TLock lock(&cs, true);
    if (conexion != Ninguna() && libera) libera(conexion, kGuardaEnCache);
    conexion = Ninguna();
    usuarios = 0;
}

int TConexionDatos::Usuarios() const
{
    TLock lock(&cs, true);
    return usuarios;
}

bool TConexionDatos::Conectada() const
{
    TLock lock(&cs, true);
    return conexion != Ninguna();
}
