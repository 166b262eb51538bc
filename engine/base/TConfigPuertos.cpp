/*
 * Keeps the port records of section Com in memory and converts each one to and from a
 * comma-separated line under config0, config1 and so on. TConfigPuertos::Lee builds records from
 * the stored lines and Guarda writes them back slot by slot, through the store that the set hands
 * to its records. Get_Puerto creates a missing record on demand, so a caller gets a usable
 * reference for a valid index. The display text takes names from function pointers that stay null
 * until Set_Nombres_GPS installs them.
 */
#include "base/TConfigPuertos.h"

#include <memory>

#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TConfig.h"

namespace {

// The section of the port settings.
constexpr char kSeccionCom[] = "Com";
// Fields of a record without its protocol name and flag, and with them.
constexpr int kCamposMinimos = 8;
constexpr int kCamposCompletos = 10;

// The key of record index: "config" and the index.
DString Clave(int index)
{
    DString clave("config");
    clave << index;
    return clave;
}

// The names installed by the GPS code.
TNombresGPS Nombres_GPS = {nullptr, nullptr};

}  // namespace

void Set_Nombres_GPS(const TNombresGPS& nombres) { Nombres_GPS = nombres; }

// ---- TConfigPuerto

TConfigPuerto::TConfigPuerto() : TConfigPuerto(Config) {}

TConfigPuerto::TConfigPuerto(TConfiguracion* store)
    : store(store), Puerto(0), Indice_Protocolo(0), Puerto_Encontrado(-1), Velocidad(-1), Campo4(-2), Campo5(-2),
      Datum(0), Campo7(0.0), Nombre_Protocolo("NMEA"), Activo(true)
{
}

bool TConfigPuerto::Lee(int index)
{
    const DString clave = Clave(index);
    DString texto;
    {
        // The temporary setting is on the store's list just for this read; its destructor takes it
        // off at the closing brace. It keeps the pointer from clave.c_str(), so clave has to
        // outlive it.
        TstringConfig ajuste(true, kSeccionCom, clave.c_str(), store, "");
        texto = ajuste;
    }
    if (texto.IsEmpty()) return false;
    Vector<DString> campos(kCamposCompletos, 5);
    texto.Separa_En_Palabras(",", campos, -1, false);
    if (campos.Num() < kCamposMinimos) return false;
    // Field 0 is the constant "1" that Texto writes, and it is not examined here.
    Puerto = campos[1].atoi();
    Indice_Protocolo = campos[2].atoi();
    Puerto_Encontrado = Puerto;
    Velocidad = campos[3].atoi();
    Campo4 = campos[4].atoi();
    Campo5 = campos[5].atoi();
    Datum = campos[6].atoi();
    Campo7 = campos[7].atof(false);
    // With eight or nine fields the name and flag keep their earlier values, "NMEA" and true in a
    // new record. With all ten the name identifies the protocol, so the index read above is
    // dropped.
    if (campos.Num() >= kCamposCompletos) {
        Nombre_Protocolo = campos[8];
        Activo = campos[9].atoi() != 0;
        Indice_Protocolo = 0;
    }
    return true;
}

DString TConfigPuerto::Texto() const
{
    DString texto("1");
    // The order must match the field numbers in Lee. A new record begins "1,0,0,-1,-2,-2,0," and
    // ends ",NMEA,1". Puerto_Encontrado is left out; Lee sets it to the configured port.
    texto << "," << Puerto << "," << Indice_Protocolo << "," << Velocidad << "," << Campo4 << "," << Campo5
          << "," << Datum << "," << Campo7 << "," << Nombre_Protocolo << "," << (Activo ? 1 : 0);
    return texto;
}

void TConfigPuerto::Guarda(int index)
{
    if (store) store->WritePrivateProfileString2(kSeccionCom, Clave(index).c_str(), Texto().c_str());
}

DString TConfigPuerto::Descripcion() const
{
    DString protocolo = Nombre_Protocolo;
    if (protocolo.IsEmpty() && Nombres_GPS.Protocolo) protocolo = Nombres_GPS.Protocolo(Indice_Protocolo);
    const char* formato = Idioma_GPS ? Idioma_GPS->Texto(kIdiProtocoloEnPuerto) : "%s";
    DString texto = Formatea_Idioma(formato, {protocolo});
    texto << " ";
    switch (Puerto) {
    case kPuertoUSB: texto << "USB"; break;
    case kPuertoBusqueda: texto << Texto_Idioma_GPS(kIdiPuertoBusqueda); break;
    case kPuertoInternet: texto << "Internet"; break;
    default:
        if (Nombres_GPS.Puerto) texto << Nombres_GPS.Puerto(Puerto);
        break;
    }
    return texto;
}

// ---- TConfigPuertos

TConfigPuertos::TConfigPuertos(TConfiguracion* store)
    : Num_Puerto_Extra(true, kSeccionCom, "Num_Puerto_Extra", store, -1),
      ActivateMovingMap_at_Start(true, kSeccionCom, "ActivateMovingMap_at_Start", store, false), store(store),
      total_puertos(true, kSeccionCom, "total_puertos", store, 1), registros(5, 5, true),
      Serial_Devices_Extra(true, kSeccionCom, "Serial_Devices_Extra", store, "")
{
}

void TConfigPuertos::Verifica_Indice(int index) const
{
    if (index < 0 || index >= kMaxPuertos) Error_Vectores_DG_x(7, "", registros.Num(), index);
}

std::unique_ptr<TConfigPuerto> TConfigPuertos::Nuevo_Registro() const
{
    return std::unique_ptr<TConfigPuerto>(Verifica_Ptr(new (std::nothrow) TConfigPuerto(store)));
}

void TConfigPuertos::Coloca(std::unique_ptr<TConfigPuerto> registro, int index)
{
    if (!registro) return;
    if (registros.Existe(index)) {
        // Copying the values into the existing object keeps references handed out earlier by
        // Get_Puerto valid. The given record is freed on return.
        registros[index] = *registro;
        return;
    }
    // Ownership is released after the insertion, so a throw in between still frees the record.
    registros.Inserta_En(registro.get(), index);
    registro.release();
}

TConfigPuerto& TConfigPuertos::Get_Puerto(int index)
{
    Verifica_Indice(index);
    if (!registros.Existe(index)) Coloca(Nuevo_Registro(), index);
    return registros[index];
}

void TConfigPuertos::Guarda()
{
    // The total counts empty slots too, so that Lee gets past gaps. With records at 0 and 2 in
    // three slots, 3 is stored and config1 is written empty; Lee then rejects config1 and leaves
    // its slot without a record.
    total_puertos = registros.Num();
    for (int i = 0; i < registros.Num(); ++i) {
        if (registros.Existe(i)) {
            // Assigning a record copies its store pointer as well, so a record that came from
            // elsewhere is pointed back at the set's store before it is written.
            registros[i].store = store;
            registros[i].Guarda(i);
        } else if (store) {
            store->WritePrivateProfileString2(kSeccionCom, Clave(i).c_str(), "");
        }
    }
}

void TConfigPuertos::Inserta(TConfigPuerto* registro, int index)
{
    // A record of the set itself is copied, never deleted.
    const bool propio = registro && registros.Busca(registro) >= 0;
    // Ownership is taken before the index check, so that the record is freed if the check raises
    // its error.
    std::unique_ptr<TConfigPuerto> nuevo(propio ? nullptr : registro);
    Verifica_Indice(index);
    if (propio) {
        TConfigPuerto& destino = Get_Puerto(index);
        if (&destino != registro) destino = *registro;
    } else {
        // A null record is ignored by Coloca, and the call then just saves the set.
        Coloca(std::move(nuevo), index);
    }
    Guarda();
}

void TConfigPuertos::Lee()
{
    const int total = total_puertos;
    // A stored total of 100 is cut to 64. Zero or a negative total reads nothing, and record 0 is
    // then made from the defaults below.
    const int n = total < kMaxPuertos ? total : kMaxPuertos;
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<TConfigPuerto> registro = Nuevo_Registro();
        if (registro->Lee(i)) Coloca(std::move(registro), i);
    }
    if (!registros.Existe(0)) Get_Puerto(0);
}
