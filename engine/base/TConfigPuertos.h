// The serial-port settings of section Com: the port records config0, config1, ..., each one
// comma-separated value, and the settings of the record set.
#pragma once

#include <cstdint>
#include <memory>

#include "base/DString.h"
#include "base/Vector.h"
#include "base/TConfiguracion.h"

// Records the set holds at most: config0 to config63.
constexpr int kMaxPuertos = 64;

// Port numbers with a meaning of their own.
constexpr int32_t kPuertoBusqueda = -101;  // scan the ports for a device
constexpr int32_t kPuertoUSB = -102;       // USB: the protocol talks by its own means
constexpr int32_t kPuertoInternet = -103;  // Internet

// What a port record's text needs of the GPS code, which installs it at start-up (the load table
// of the engine's globals), so that the settings do not depend on the GPS folder.
struct TNombresGPS {
    // The name of the protocol at an index of the engine's protocol list; empty when there is none.
    DString (*Protocolo)(int indice);
    // The name of a serial port number.
    DString (*Puerto)(int32_t puerto);
};

// Installs the names the port records' texts use; until then they read an empty name for both.
void Set_Nombres_GPS(const TNombresGPS& nombres);

// One port record.
class TConfigPuerto {
public:
    // The defaults, written to the engine's store.
    TConfigPuerto();
    // The defaults, written to store.
    explicit TConfigPuerto(TConfiguracion* store);

    // Parses Com/config<index> into the record; false when it is empty or has fewer than 8 fields.
    bool Lee(int index);
    // Writes the record to Com/config<index>.
    void Guarda(int index);
    // The display text: the protocol and the port.
    DString Descripcion() const;
    // The stored form: "1", port, protocol index, speed, fields 4 and 5, datum, field 7, protocol
    // name and flag, separated by commas.
    DString Texto() const;

    // Where the record is written.
    TConfiguracion* store;
    // 0-based serial port number (COM1 is 0), or kPuertoBusqueda, kPuertoUSB, kPuertoInternet.
    int32_t Puerto;
    // Index in the protocol list; used when the protocol name is empty.
    int32_t Indice_Protocolo;
    // The port that last opened successfully.
    int32_t Puerto_Encontrado;
    // Line speed in bit/s when the protocol imposes none; -1 none.
    int32_t Velocidad;
    // The auxiliary input port, whose sentences a receiver merges into its records (-2 none).
    int32_t Campo4;
    // The auxiliary output port, which repeats a receiver's sentences (-2 none).
    int32_t Campo5;
    // Index in the datum table of the data the device sends.
    int32_t Datum;
    // The altitude correction: metres added to the altitudes of received GGA sentences.
    double Campo7;
    // The protocol, by name.
    DString Nombre_Protocolo;
    // The geoid flag, edited by the option pages: the GGA reader takes the geoid separation (the
    // sentence's, else the undulation at the position) off received altitudes.
    bool Activo;
};

// The port records and the settings of the set.
class TConfigPuertos {
public:
    // The settings bound to store; no records.
    explicit TConfigPuertos(TConfiguracion* store);
    TConfigPuertos(const TConfigPuertos&) = delete;
    TConfigPuertos& operator=(const TConfigPuertos&) = delete;

    // The record at index, made with the defaults and placed there when missing. An index
    // outside 0 to kMaxPuertos - 1 raises the container error.
    TConfigPuerto& Get_Puerto(int index);
    // Writes total_puertos and every record (an empty config<i> for a missing one).
    void Guarda();
    // Puts the record at index, then Guarda. The set takes the record: when index holds one
    // already, that one takes its values and the given one is deleted (a record of the set
    // itself is only copied). An index outside 0 to kMaxPuertos - 1 raises the container error
    // and the given record is deleted.
    void Inserta(TConfigPuerto* registro, int index);
    // Reads config0 up to config<total_puertos - 1> (at most kMaxPuertos); record 0 always
    // exists afterwards.
    void Lee();
    // Number of record slots (a slot may be empty).
    int Num() const { return registros.Num(); }
    // True when the slot at index holds a record.
    bool Existe(int index) const { return registros.Existe(index); }

    // Number of the extra port; -1 none.
    TintConfig Num_Puerto_Extra;
    // Start the moving map when the program starts.
    TboolConfig ActivateMovingMap_at_Start;
    // Where the records are written.
    TConfiguracion* store;
    // Number of records stored.
    TintConfig total_puertos;

private:
    VectorP<TConfigPuerto> registros;  // owned; slot i is config<i>

public:
    // Further serial devices, as ";"-separated host paths, listed after the machine's own.
    TstringConfig Serial_Devices_Extra;

private:
    // Raises the container error for an index outside 0 to kMaxPuertos - 1.
    void Verifica_Indice(int index) const;
    // A new record with the defaults, written to the set's store.
    std::unique_ptr<TConfigPuerto> Nuevo_Registro() const;
    // Puts the record at index: its values replace those of a record already there.
    void Coloca(std::unique_ptr<TConfigPuerto> registro, int index);
};
